// Database queries over all layers: nearest polygon, the information text of
// the object under a point, segment, corner and window queries through the
// per-type layer scanners, and the container of a named record.
#include <cstring>

#include "lcc_array.h"
#include "sas_winquery.h"
#include "sdb_database.h"
#include "sdb_geomiter.h"
#include "sdb_intnode.h"
#include "sdb_scanner.h"

int DBS_SelFilter::IsTrue(intptr_t) const
{
    if (m_layer != -1 && (!m_layerSlot || !*m_layerSlot || m_layer != **m_layerSlot))
        return 0;
    if (m_type == -1)
        return 1;
    return m_typeSlot && *m_typeSlot && m_type == **m_typeSlot;
}

namespace {

long qy_layer = 0;  // layer index of the scanner being visited
long qy_type = 0;   // its object type

// Visits the scanners in the query order (layers, the stacks of each
// layer's covering list, types) that the filter accepts; the visit returns
// non-zero to end the walk, `stop` ends it before a layer, stack or type.
template <class V, class S>
int QueryWalk(const DBS_Database* db, SYS_Filter& f, long** pLayer, long** pType, V visit, S stop)
{
    // The loop variables the filter reads through the caller's pointers:
    // process-wide, saved and restored so that a filter may run a query of
    // its own.
    long& layer = qy_layer;
    long& type = qy_type;
    struct Saved {
        long l, t;
        ~Saved()
        {
            qy_layer = l;
            qy_type = t;
        }
    } saved{qy_layer, qy_type};
    layer = type = 0;
    if (pLayer)
        *pLayer = &qy_layer;
    if (pType)
        *pType = &qy_type;
    const long types = db->GetCtlCount();
    for (layer = 0; layer < db->GetLayerCount(); ++layer) {
        if (stop())
            return 0;
        DBL_MultiLayer* ml = db->GetMultiLayer(layer);
        if (!ml)
            continue;
        DBL_Layer** stacks = nullptr;
        const long n = ml->GetAllLayers(&stacks);
        for (long k = 0; k < n; ++k) {
            if (stop())
                return 0;
            DBL_Layer* stack = stacks[k];
            if (!stack)
                continue;
            for (type = 0; type < types; ++type) {
                if (stop())
                    return 0;
                SDB_Scanner* sc = stack->GetScanner(type);
                if (!sc || !f.IsTrue(0))
                    continue;
                if (visit(sc, layer, type))
                    return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int DBS_Database::GetNearPoly(SYS_Filter& f, long** pLayer, long** pType, const SYS_Point& p, long radius,
                              ODB_PolyCrossIter* it, long* outLayer, long* outType, SYS_Point* outPoint,
                              long* outDist) const
{
    long best = 1066800000L;
    long d = radius;
    DBD_GeomHdr* found = nullptr;
    SYS_Point foundPt;
    long foundLayer = 0, foundType = 0;
    QueryWalk(
        this, f, pLayer, pType,
        [&](SDB_Scanner* sc, long layer, long type) {
            SYS_Point q;
            DBD_GeomHdr* g = sc->GetNearPoly(p, &q, &d);
            if (g && d < best) {
                best = d;
                found = g;
                foundPt = q;
                foundLayer = layer;
                foundType = type;
            }
            return 0;
        },
        [&best] { return best <= 38100; });
    if (!found)
        return 0;
    if (it)
        it->SetParent(&found->GetNode());
    if (outLayer)
        *outLayer = foundLayer;
    if (outType)
        *outType = foundType;
    if (outPoint)
        *outPoint = foundPt;
    if (outDist)
        *outDist = best;
    return 1;
}

int DBS_Database::GetQueryInfo(SYS_Filter& f, long** pLayer, long** pType, const SYS_Point& p, long radius, int,
                               SYS_String* text)
{
    ODB_PolyCrossIter it;
    if (!GetNearPoly(f, pLayer, pType, p, radius, &it, nullptr, nullptr, nullptr, nullptr))
        return 0;
    DBD_GeomHdr* g = it.GetParent();
    ODB_Container c;
    if (!g || !g->GetParentContainer(&c) || !c.IsValid())
        return 0;
    if (!c->GetQueryInfo(text))
        return 0;
    ODB_Container again;
    if (g->GetParentContainer(&again) && again.IsValid() && again->IsLighted(-3))
        return 1;
    UnlightAll(1);
    c->SetLighted(1, -3);
    c->Draw(-3);
    return 1;
}

int DBS_Database::ClipSegment(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box,
                              ODB_PolyCrossIter* it) const
{
    return QueryWalk(
        this, f, pLayer, pType, [&](SDB_Scanner* sc, long, long) { return sc->ClipSegment(box, it) != 0; },
        [] { return false; });
}

int DBS_Database::ClipCorner(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box,
                             ODB_PolyCrossIter* it) const
{
    return QueryWalk(
        this, f, pLayer, pType, [&](SDB_Scanner* sc, long, long) { return sc->ClipCorner(box, it) != 0; },
        [] { return false; });
}

long DBS_Database::ClipAreaWindow(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box,
                                  LCC_Array* results) const
{
    if (!results)
        return 0;
    results->Init(static_cast<int>(sizeof(SAS_ClipResult)), 4096);
    QueryWalk(
        this, f, pLayer, pType,
        [&](SDB_Scanner* sc, long, long) {
            sc->ClipAreaWindow(box, results);
            return 0;
        },
        [] { return false; });
    return results->GetCount();
}

long DBS_Database::ClipAreaCross(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box,
                                 LCC_Array* results, unsigned long clipFlags) const
{
    if (!results)
        return 0;
    results->Init(static_cast<int>(sizeof(SAS_ClipResult)), 4096);
    const unsigned keep = GetClipFlag();
    SetClipFlag(static_cast<unsigned>(clipFlags));
    QueryWalk(
        this, f, pLayer, pType,
        [&](SDB_Scanner* sc, long, long) {
            sc->ClipAreaCross(box, results);
            return 0;
        },
        [] { return false; });
    SetClipFlag(keep);
    return results->GetCount();
}

int DBS_Database::GetContainerByName(SYS_String typeTitle, SYS_String name, ODB_Container* c)
{
    const char* want = static_cast<const char*>(typeTitle);
    for (long t = 0; t < GetCtlCount(); ++t) {
        DBC_Ctl* ctl = *GetCtlSlot(t);
        if (!ctl)
            continue;
        SYS_String title = ctl->GetTypeTitle();
        if (std::strcmp(static_cast<const char*>(title), want ? want : "") == 0)
            return ctl->GetContainer(name, c);
    }
    return 0;
}
