// The check section: record controls of the nine types, result and object
// lists written as records or into composite layers, layer operations of
// the check frame written back, and deletion by layer and type.
#include "dff_section.h"

#include "dff_controls.h"
#include "dff_records.h"
#include "sas_area.h"
#include "sas_boxgrid.h"
#include "sas_polylist.h"
#include "sdb_poly.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sdb_layer.h"
#include "sas_dump.h"
#include "sdb_profiler.h"
#include "sfmfile.h"
#include "systrans.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// Every record writer copies geometry with the identity transform.
const SYS_Transform dff_sec_identity;

// A polygon marked as a void (clockwise) goes with the outline before it.
int dff_sec_is_void(const DBD_GeomHdr* g)
{
    return g->GetNodeType() == SGN_POLYGON && g->IsClockwise();
}

// A new record of the handle's type holding a copy of the geometry on the
// layer; nothing for no geometry.
template <class H>
void dff_sec_write(const DBD_GeomHdr* g, long layer)
{
    if (!g)
        return;
    H h;
    if (!h.Create())
        return;
    h.SetGeometry(g, layer, dff_sec_identity);
}

// The same for an outline with the voids that follow it in its list: the
// record keeps them together. The list is left as it was.
template <class H>
void dff_sec_write_grouped(DBD_GeomHdr* p, long layer)
{
    H h;
    if (!p || !h.Create())
        return;
    DBD_GeomHdr* last = p;
    while (SAS_ListNext(last) && dff_sec_is_void(SAS_ListNext(last)))
        last = SAS_ListNext(last);
    DBD_GeomHdr* after = SAS_ListNext(last);
    DBD_GeomHdr* g = GroupVoids(p);
    h.SetGeometry(g, layer, dff_sec_identity);
    if (DB_GeomGroup* grp = g != p ? DB_GeomGroup::Of(g) : nullptr) {
        // The temporary group only named the list's polygons: they leave it
        // before it goes, and the list is joined up again.
        CreateGeomList(grp);
        grp->Delete();
        SAS_SetListNext(last, after);
    }
}

// A geometry's bounds: a circle's square, a polygon's vertices (an arc's
// bulge is not looked at: the bounds only pick candidates).
SYS_Box dff_sec_bounds(const DBD_GeomHdr* g)
{
    if (g->GetNodeType() == SGN_CIRCLE) {
        const DB_Circle* c = static_cast<const DB_Circle*>(g);
        const SYS_Point m = c->GetCenter();
        const long r = std::labs(c->GetRadius());
        return SYS_Box(SYS_Point(m.x - r, m.y - r), SYS_Point(m.x + r, m.y + r));
    }
    if (g->GetPointCount() == 0)
        return SYS_Box();
    SYS_Box b(g->GetPoint(0)->Get(), g->GetPoint(0)->Get());
    for (long k = 1, n = g->GetPointCount(); k < n; ++k) {
        const SYS_Point p = g->GetPoint(k)->Get();
        b.lowerLeft.x = std::min(b.lowerLeft.x, p.x);
        b.lowerLeft.y = std::min(b.lowerLeft.y, p.y);
        b.upperRight.x = std::max(b.upperRight.x, p.x);
        b.upperRight.y = std::max(b.upperRight.y, p.y);
    }
    return b;
}

bool dff_sec_box_holds(const SYS_Box& outer, const SYS_Box& inner)
{
    return outer.lowerLeft.x <= inner.lowerLeft.x && outer.lowerLeft.y <= inner.lowerLeft.y &&
           inner.upperRight.x <= outer.upperRight.x && inner.upperRight.y <= outer.upperRight.y;
}

// Whether the point lies inside the outline: a circle by its radius, a
// polygon by crossings of its vertex chain (arcs taken as their chords).
bool dff_sec_holds_point(const DBD_GeomHdr* g, const SYS_Point& p)
{
    if (g->GetNodeType() == SGN_CIRCLE) {
        const DB_Circle* c = static_cast<const DB_Circle*>(g);
        const double dx = double(p.x) - c->GetCenter().x, dy = double(p.y) - c->GetCenter().y;
        const double r = double(std::labs(c->GetRadius()));
        return dx * dx + dy * dy < r * r;
    }
    bool inside = false;
    const long n = g->GetPointCount();
    for (long i = 0, j = n - 1; i < n; j = i++) {
        const SYS_Point a = g->GetPoint(i)->Get(), b = g->GetPoint(j)->Get();
        if ((a.y > p.y) != (b.y > p.y) &&
            double(p.x) < (double(b.x) - a.x) * (double(p.y) - a.y) / (double(b.y) - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The polygons in an order that puts each outline before its own voids, as
// the check section reads a list: a void belongs to the innermost outline
// holding it. A layer's scan list gives the voids wherever the scan put
// them (often before their outline), and a merge's records need not group
// a void with its own outline. The voids no outline holds come first, where
// the writer, which groups an outline with the voids after it, drops them:
// after an outline they would become holes outside it in its record.
std::vector<DBD_GeomHdr*> dff_sec_outlines_first(const std::vector<DBD_GeomHdr*>& members)
{
    std::vector<SYS_Box> bounds;
    bounds.reserve(members.size());
    for (DBD_GeomHdr* g : members)
        bounds.push_back(dff_sec_bounds(g));
    // the outlines of each record: a void is looked for there first
    std::map<const SYS_GeomNode*, std::vector<size_t>> recordOutlines;
    std::vector<size_t> allOutlines;
    for (size_t k = 0; k < members.size(); ++k)
        if (!dff_sec_is_void(members[k])) {
            allOutlines.push_back(k);
            if (const SYS_GeomNode* record = members[k]->GetOwnerNode())
                recordOutlines[record].push_back(k);
        }
    SAS_BoxGrid holders;
    for (size_t o : allOutlines)
        holders.Add(double(bounds[o].lowerLeft.x), double(bounds[o].lowerLeft.y), double(bounds[o].upperRight.x),
                    double(bounds[o].upperRight.y));
    holders.Build();
    std::vector<uint32_t> cells;
    // the outline each void goes after, by index; -1 none
    std::vector<long> owner(members.size(), -1);
    std::vector<std::vector<size_t>> voids(members.size());
    for (size_t v = 0; v < members.size(); ++v) {
        if (!dff_sec_is_void(members[v]) || members[v]->GetPointCount() == 0)
            continue;
        const SYS_Point probe = members[v]->GetPoint(0)->Get();
        auto innermost = [&](const std::vector<size_t>& candidates) {
            double smallest = 0;
            for (size_t o : candidates) {
                if (!dff_sec_box_holds(bounds[o], bounds[v]))
                    continue;
                const SYS_Box& b = bounds[o];
                const double area =
                    double(b.upperRight.x - b.lowerLeft.x) * double(b.upperRight.y - b.lowerLeft.y);
                if ((owner[v] < 0 || area < smallest) && dff_sec_holds_point(members[o], probe)) {
                    owner[v] = long(o);
                    smallest = area;
                }
            }
        };
        const SYS_GeomNode* record = members[v]->GetOwnerNode();
        const auto own = record ? recordOutlines.find(record) : recordOutlines.end();
        if (own != recordOutlines.end())
            innermost(own->second);
        if (owner[v] < 0) {
            // Of all the outlines, those whose boxes can hold the void's.
            holders.At(double(bounds[v].lowerLeft.x), double(bounds[v].lowerLeft.y), &cells);
            std::vector<size_t> near;
            for (const uint32_t c : cells)
                near.push_back(allOutlines[c]);
            innermost(near);
        }
        if (owner[v] >= 0)
            voids[size_t(owner[v])].push_back(v);
    }
    // Outlines from the lower left on, as the sweep's own results come: the
    // composite layer's region loses the voids of an outline listed after
    // one that lies further up or right.
    std::vector<size_t> outlines;
    std::vector<DBD_GeomHdr*> order;
    order.reserve(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
        if (owner[k] >= 0)
            continue;
        if (dff_sec_is_void(members[k]))
            order.push_back(members[k]);
        else
            outlines.push_back(k);
    }
    std::stable_sort(outlines.begin(), outlines.end(), [&](size_t a, size_t b) {
        const SYS_Point& p = bounds[a].lowerLeft;
        const SYS_Point& q = bounds[b].lowerLeft;
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    for (size_t k : outlines) {
        order.push_back(members[k]);
        for (size_t v : voids[k])
            order.push_back(members[v]);
    }
    return order;
}

// Deletes the record geometry lists' headers and clears the list.
void dff_sec_delete(DBD_GeomHdr*& list)
{
    SAS_DeleteList(list);
    list = nullptr;
}

}  // namespace

DFF_Section::DFF_Section() = default;

// The check frame deletes what its lists still hold: a shared region once,
// never the layer's thermals.
DFF_Section::~DFF_Section()
{
    if (maskRegionList == regionList)
        maskRegionList = nullptr;
    thermalList = nullptr;
}

void DFF_Section::ConstructControllers()
{
    dff_make_layer_controls();
    dff_make_error_controls();
}

void DFF_Section::DestructControllers()
{
    DBS_Database* db = GetDB();
    if (!db)
        return;
    for (long type = DFF_TYPE_COPPER; type <= DFF_TYPE_PINHOLE; ++type)
        if (DBC_Ctl** slot = db->GetCtlSlot(type)) {
            DBC_Ctl* c = *slot;
            *slot = nullptr;
            delete c;
        }
}

namespace {

// The next record of the handle's type selected as a whole after the
// handle's record (from the list's head for an empty handle), looked for
// within the selected prefix only; the handle is moved there or emptied.
template <class H>
int dff_sec_next_selected(DBS_Database* db, H* h)
{
    using R = std::remove_pointer_t<decltype(h->GetRecord())>;
    auto* c = db ? static_cast<DBC_FixHdrCtl<R>*>(db->GetCtl(R::GetType())) : nullptr;
    R* last = c ? c->GetSelLast() : nullptr;
    R* at = h->GetRecord();
    R* found = nullptr;
    if (last && c->sel_count && c->sel_parent_count && at != last)
        for (R* r = at ? DBM_Addr<R>(at->GetNextRef()) : c->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef())) {
            if (r->GetState() & DBR_GRA_SELECTED) {
                found = r;
                break;
            }
            if (r == last)
                break;
        }
    return h->Rebind(found);
}

}  // namespace

#define DFF_SEC_NEXT_SELECTED(Name)                                                  \
    int DFF_Section::GetNextSelected(ODB_##Name* h) const                            \
    {                                                                                \
        return dff_sec_next_selected(const_cast<DFF_Section*>(this)->GetDB(), h);     \
    }
DFF_SEC_NEXT_SELECTED(DFF_Copper)
DFF_SEC_NEXT_SELECTED(DFF_Mask)
DFF_SEC_NEXT_SELECTED(DFF_ThermalTemplate)
DFF_SEC_NEXT_SELECTED(DFF_Thermal)
DFF_SEC_NEXT_SELECTED(DFF_AcidTrap)
DFF_SEC_NEXT_SELECTED(DFF_Sliver)
DFF_SEC_NEXT_SELECTED(DFF_SolderBridge)
DFF_SEC_NEXT_SELECTED(DFF_StarvedThermal)
DFF_SEC_NEXT_SELECTED(DFF_PinHole)
#undef DFF_SEC_NEXT_SELECTED

int SnapToGrid(long origin, long pitch, long value, long* out)
{
    if (pitch <= 0 || !out)
        return 0;
    const int above = value > origin;
    const long r = above ? (value - origin) % pitch : (origin - value) % pitch;
    if (r <= 5) {
        *out = above ? value - r : value + r;
        return 1;
    }
    if (pitch - r <= 5) {
        *out = above ? value + (pitch - r) : value - (pitch - r);
        return 1;
    }
    *out = r;
    return 0;
}

ComLyr* DFF_Section::LookUp(long layer)
{
    curComLyr = comDB.GetByLay(layer);
    return curComLyr;
}

DBL_Layer* DFF_Section::PrimeLayer(long layer)
{
    DBS_Database* db = GetDB();
    return db && layer >= 0 && layer < db->GetLayerCount() ? db->GetLayer(static_cast<int>(layer)) : nullptr;
}

void DFF_Section::SetNegativeLayer(long layer, int on)
{
    if (DBL_Layer* l = PrimeLayer(layer))
        l->SetLayerNegative(on);
}

int DFF_Section::IsNegativeLayer(long layer)
{
    DBL_Layer* l = PrimeLayer(layer);
    return l ? l->IsLayerNegative() : 0;
}

DBD_GeomHdr* DFF_Section::GetFirstGeom(long layer, long type)
{
    if (IsCompositeLayer(layer)) {
        ComLyr* e = LookUp(layer);
        return e ? (type < DFF_TYPE_ACIDTRAP ? e->geomList : e->errList) : nullptr;
    }
    DBL_Layer* l = PrimeLayer(layer);
    SDB_Scanner* s = l && type >= 0 && type < 10 ? l->GetScanner(type) : nullptr;
    return s ? s->GetFirstGeom() : nullptr;
}

DFF_Section::Writer DFF_Section::WriterOf(long type)
{
    switch (type) {
    case DFF_TYPE_COPPER: return &DFF_Section::WriteOneDFFCopper;
    case DFF_TYPE_MASK: return &DFF_Section::WriteOneDFFMask;
    case DFF_TYPE_ACIDTRAP: return &DFF_Section::WriteAcidTrapError;
    case DFF_TYPE_SLIVER: return &DFF_Section::WriteSliverError;
    case DFF_TYPE_SOLDERBRIDGE: return &DFF_Section::WriteSolderBridgeError;
    case DFF_TYPE_STARVEDTHERMAL: return &DFF_Section::WriteStarvedThermalError;
    case DFF_TYPE_PINHOLE: return &DFF_Section::WritePinHoleError;
    default: return nullptr;
    }
}

int DFF_Section::WriteErrors()
{
    // After a mask region alone both lists are the same.
    if (maskRegionList == regionList)
        maskRegionList = nullptr;
    dff_sec_delete(regionList);
    dff_sec_delete(maskRegionList);
    thermalList = nullptr;  // the layer's own geometry
    if (!errorList)
        return 0;
    int n = 0;
    if (IsCompositeLayer(curLayer)) {
        ComLyr* e = LookUp(curLayer);
        if (!e) {
            dff_sec_delete(errorList);
            return 0;
        }
        e->ClearComErrors();
        e->errList = errorList;
        errorList = nullptr;
        for (DBD_GeomHdr* g = e->errList; g; g = SAS_ListNext(g))
            ++n;
        return n;
    }
    for (DBD_GeomHdr* g = errorList; g;) {
        if (errorWriter)
            (this->*errorWriter)(g);
        DBD_GeomHdr* next = SAS_ListNext(g);
        g->Delete();
        g = next;
        ++n;
    }
    errorList = nullptr;
    return n;
}

int DFF_Section::WriteObjects(long layer, long type, DBD_GeomHdr* list, int replace)
{
    if (IsCompositeLayer(layer)) {
        ComLyr* e = LookUp(layer);
        list = FlattenGroupArg(list);
        if (!e) {
            SAS_DeleteList(list);
            return 0;
        }
        if (type < DFF_TYPE_ACIDTRAP) {
            if (replace) {
                e->ClearComLayer();
                e->geomList = list;
            } else {
                e->AddList(list);
            }
        } else if (replace) {
            e->ClearComErrors();
            e->errList = list;
        } else if (list) {
            DBD_GeomHdr* tail = list;
            while (SAS_ListNext(tail))
                tail = SAS_ListNext(tail);
            SAS_SetListNext(tail, e->errList);
            e->errList = list;
        }
        return 0;
    }
    if (!list)
        return 0;
    curLayer = layer;
    if (replace)
        DeleteLayType(layer, type);
    objectWriter = WriterOf(type);
    list = FlattenGroupArg(list);
    if (!objectWriter) {
        SAS_DeleteList(list);
        return 0;
    }
    for (DBD_GeomHdr* g = list; g;) {
        if (!dff_sec_is_void(g))
            (this->*objectWriter)(g);
        DBD_GeomHdr* next = SAS_ListNext(g);
        g->Delete();
        g = next;
    }
    return 1;
}

void DFF_Section::WriteOneDFFCopper(DBD_GeomHdr* p)
{
    dff_sec_write_grouped<ODB_DFF_Copper>(p, curLayer);
}

void DFF_Section::WriteOneDFFMask(DBD_GeomHdr* p)
{
    dff_sec_write_grouped<ODB_DFF_Mask>(p, curLayer);
}

void DFF_Section::WriteAcidTrapError(DBD_GeomHdr* p)
{
    dff_sec_write<ODB_DFF_AcidTrap>(p, curLayer);
}

void DFF_Section::WriteSliverError(DBD_GeomHdr* p)
{
    dff_sec_write<ODB_DFF_Sliver>(p, curLayer);
}

void DFF_Section::WriteSolderBridgeError(DBD_GeomHdr* p)
{
    dff_sec_write<ODB_DFF_SolderBridge>(p, curLayer);
}

void DFF_Section::WritePinHoleError(DBD_GeomHdr* p)
{
    dff_sec_write<ODB_DFF_PinHole>(p, curLayer);
}

void DFF_Section::WriteStarvedThermalError(DBD_GeomHdr* p)
{
    if (!p)
        return;
    ODB_DFF_StarvedThermal h;
    if (!h.Create())
        return;
    h.SetGeometry(p, curLayer, dff_sec_identity);
    // The region kept its owner: the thermal whose geometry it came from.
    SYS_GeomNode* owner = p->GetOwnerNode();
    if (owner && DBM_Page::Of(owner)->GetKindWord() == DFF_TYPE_THERMAL)
        DFF_IncludeStarved(reinterpret_cast<DB_DFF_Thermal*>(reinterpret_cast<char*>(owner) - 20), h.GetRecord());
}

void DFF_Section::Expand(long layer, long type, long grow, long shrink, int byWidth)
{
    WriteObjects(layer, type, DFF_Check::Expand(GetFirstGeom(layer, type), grow, shrink, byWidth), 1);
}

void DFF_Section::ExpandAll(long type, long grow, long shrink, int byWidth)
{
    DBS_Database* db = GetDB();
    for (long i = 0; db && i < db->GetLayerCount(); ++i)
        Expand(i, type, grow, shrink, byWidth);
    if (type != DFF_TYPE_COPPER)
        return;
    for (int k = 1; k < comDB.GetCount(); ++k)
        if (comDB.GetByLay(k)->geomList)
            Expand(-k, DFF_TYPE_COPPER, grow, shrink, byWidth);
}

void DFF_Section::Merge(long layer, long type)
{
    WriteObjects(layer, type, DFF_Check::Merge(GetFirstGeom(layer, type), nullptr), 1);
}

void DFF_Section::SubtractLayer(long a, long b, long typeB)
{
    WriteObjects(a, DFF_TYPE_COPPER, DFF_Check::Subtract(GetFirstGeom(a, DFF_TYPE_COPPER), GetFirstGeom(b, typeB)), 1);
}

void DFF_Section::Create(SYS_Box* box, long layer, long type)
{
    DBD_GeomHdr* b = box ? BoxToPoly(*box) : nullptr;
    if (!b)
        return;
    DBD_GeomHdr* rest = DFF_Check::Subtract(b, GetFirstGeom(layer, type));
    b->Delete();
    WriteObjects(layer, type, rest, 1);
}

void DFF_Section::AddLayer(long destination, long source, long type)
{
    // A record's outline with its voids is a group: its polygons are copied
    // one by one.
    std::vector<DBD_GeomHdr*> members;
    for (DBD_GeomHdr* g = GetFirstGeom(source, type); g; g = SAS_ListNext(g)) {
        ODB_GeomGroupIter it(&g->GetNode());
        for (int more = DB_GeomGroup::Of(g) ? it.GetGlobalFirstGroup() : 1; more;
             more = DB_GeomGroup::Of(g) ? it.GetGlobalNextGroup() : 0) {
            SYS_GeomNode* n = DB_GeomGroup::Of(g) ? it.GetCurentGeom() : &g->GetNode();
            if (n)
                members.push_back(DBD_GeomHdr::FromNode(n));
        }
    }
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (DBD_GeomHdr* g : dff_sec_outlines_first(members)) {
        DBD_GeomHdr* c = g->Copy(nullptr);
        if (!c)
            continue;
        SAS_SetListNext(c, nullptr);
        if (tail)
            SAS_SetListNext(tail, c);
        else
            head = c;
        tail = c;
    }
    WriteObjects(destination, DFF_TYPE_COPPER, head, 0);
}

void DFF_Section::DeleteAll(long layer)
{
    if (IsCompositeLayer(layer)) {
        if (ComLyr* e = LookUp(layer))
            e->DelAll();
        return;
    }
    DFF_DeleteOnLayer<ODB_DFF_Copper>(layer);
    DFF_DeleteOnLayer<ODB_DFF_Mask>(layer);
    DFF_DeleteOnLayer<ODB_DFF_Thermal>(layer);
    DFF_DeleteOnLayer<ODB_DFF_AcidTrap>(layer);
    DFF_DeleteOnLayer<ODB_DFF_Sliver>(layer);
    DFF_DeleteOnLayer<ODB_DFF_SolderBridge>(layer);
    DFF_DeleteOnLayer<ODB_DFF_StarvedThermal>(layer);
    // Pin holes go like the other results, so that a second pin-hole run
    // does not find the first run's records.
    DFF_DeleteOnLayer<ODB_DFF_PinHole>(layer);
    if (layer == 0)
        DFF_DeleteOnLayer<ODB_DFF_ThermalTemplate>(0);
}

void DFF_Section::DeleteLayType(long layer, long type)
{
    if (IsCompositeLayer(layer)) {
        ComLyr* e = LookUp(layer);
        if (!e)
            return;
        if (type < DFF_TYPE_ACIDTRAP)
            e->ClearComLayer();
        else
            e->ClearComErrors();
        return;
    }
    switch (type) {
    case DFF_TYPE_COPPER: DFF_DeleteOnLayer<ODB_DFF_Copper>(layer); break;
    case DFF_TYPE_MASK: DFF_DeleteOnLayer<ODB_DFF_Mask>(layer); break;
    case DFF_TYPE_ACIDTRAP: DFF_DeleteOnLayer<ODB_DFF_AcidTrap>(layer); break;
    case DFF_TYPE_SLIVER: DFF_DeleteOnLayer<ODB_DFF_Sliver>(layer); break;
    case DFF_TYPE_SOLDERBRIDGE: DFF_DeleteOnLayer<ODB_DFF_SolderBridge>(layer); break;
    case DFF_TYPE_STARVEDTHERMAL: DFF_DeleteOnLayer<ODB_DFF_StarvedThermal>(layer); break;
    case DFF_TYPE_PINHOLE: DFF_DeleteOnLayer<ODB_DFF_PinHole>(layer); break;
    default: break;
    }
}

void DFF_SectionTakeList(long layer, DBD_GeomHdr* list)
{
    if (auto* section = dynamic_cast<DFF_Section*>(SDB::GetDefaultDB()))
        section->WriteObjects(layer, DFF_TYPE_COPPER, list, 0);
    else
        SAS_DeleteList(FlattenGroupArg(list));
}

void DFF_SectionDeleteLayType(long layer, long type)
{
    if (auto* section = dynamic_cast<DFF_Section*>(SDB::GetDefaultDB()))
        section->DeleteLayType(layer, type);
}

// A check run: under its profiler sensor, with the current layer and the
// error writer set; the number of results written.
template <class F>
long DFF_Section::RunCheck(const char* sensorName, long layer, Writer writer, F run)
{
    short sensor = 0;
    Statist::Start(sensorName, sensor, 0);
    curLayer = layer;
    errorWriter = writer;
    const long n = run();
    Statist::End(sensor, 0);
    return n;
}

long DFF_Section::FindAcidTraps(long layer, SYS_Box box, long size, long angle)
{
    return RunCheck("AcidSect", layer, &DFF_Section::WriteAcidTrapError,
                    [&] { return DFF_Check::FindAcidTraps(layer, &box, size, angle); });
}

long DFF_Section::FindSlivers(long layer, SYS_Box box, long width)
{
    return RunCheck("SliverSect", layer, &DFF_Section::WriteSliverError,
                    [&] { return DFF_Check::FindSlivers(layer, &box, width); });
}

long DFF_Section::FindPinHoles(long layer, SYS_Box box, long size)
{
    return RunCheck("PinHoleSect", layer, &DFF_Section::WritePinHoleError,
                    [&] { return DFF_Check::FindPinHoles(layer, &box, size); });
}

long DFF_Section::FindSolderBridges(long copperLayer, long maskLayer, SYS_Box box, long size)
{
    return RunCheck("BridgeSect", copperLayer, &DFF_Section::WriteSolderBridgeError,
                    [&] { return DFF_Check::FindSolderBridges(copperLayer, maskLayer, &box, size); });
}

long DFF_Section::FindStarvedThermals(long layer, SYS_Box box, long minTies)
{
    return RunCheck("ThermSect", layer, &DFF_Section::WriteStarvedThermalError,
                    [&] { return DFF_Check::FindStarvedThermals(layer, &box, minTies); });
}

SAS_Scan* DFF_Section::GetScanner(long layer, long type, unsigned long flags)
{
    if (IsCompositeLayer(layer)) {
        ComLyr* e = LookUp(layer);
        if (!e)
            return nullptr;
        if (!e->scanner)
            e->scanner = new SAS_Scan(0);
        SAS_Scan* s = e->scanner;
        if ((flags & 1) && s->mode == 1)
            s->Clear();
        if (e->geomList && (!s->GetEventCount() || s->listHead != e->geomList)) {
            InitScan(s, e->geomList, flags);
            // A load in event order relinked the list: its new head.
            if ((flags & 8) && s->listHead)
                e->geomList = s->listHead;
            s->listHead = e->geomList;
        }
        return s;
    }
    DBL_Layer* l = PrimeLayer(layer);
    SDB_Scanner* entry = l && type >= 0 && type < 10 ? l->GetScanner(type) : nullptr;
    if (!entry)
        return nullptr;
    // The layer's index of the type is the scanner: made (and loaded simply)
    // when missing, none for a type that keeps no index.
    if (!entry->GetScan())
        entry->InitializeScanner(0);
    SAS_Scan* s = entry->GetScan();
    if (!s)
        return nullptr;
    if (((flags & 1) && s->mode == 1) || entry->GetUpdateFlag()) {
        s->Clear();
        entry->ClearUpdateFlag();
    }
    if (!s->GetEventCount() && entry->GetFirstGeom()) {
        InitScan(s, entry->GetFirstGeom(), flags);
        if ((flags & 8) && s->listHead) {
            // The layer's list in event order: its new ends.
            DBD_GeomHdr* last = s->listHead;
            while (SAS_ListNext(last))
                last = SAS_ListNext(last);
            entry->SetFirstGeom(s->listHead);
            entry->SetLastGeom(last);
        }
    }
    return s;
}

DBD_GeomHdr* DFF_Section::SetRegionInt(long layer, SYS_Box* box, long type, long expansion)
{
    negativeLayer = IsCompositeLayer(layer) ? 0 : IsNegativeLayer(layer);
    area.SetInput(1, 1, 1);
    area.SetInput(0, 0, 1);
    SAS_Scan* s = GetScanner(layer, type, 0);
    if (!s || !s->GetEventCount())
        return nullptr;
    auto add = [&](DBD_GeomHdr* g) {
        const long half = g->GetWidth() / 2;
        const long amount = expansion > 0 ? expansion + half : expansion < 0 ? expansion - half : half;
        area.AddPolygon(g, amount, 0, 0);
    };
    const long x0 = s->xmin, y0 = s->ymin, x1 = s->xmax, y1 = s->ymax;
    const int whole = !box || (box->lowerLeft.x <= x0 && box->lowerLeft.y <= y0 && box->upperRight.x >= x1 &&
                               box->upperRight.y >= y1);
    if (!whole) {
        if (box->lowerLeft.x > x1 || box->upperRight.x < x0 || box->lowerLeft.y > y1 || box->upperRight.y < y0) {
            regionList = nullptr;
            negativeLayer = 0;
            return nullptr;
        }
        int count = 0;
        SAS_ClipResult* it = GetIters(box, s, count);
        std::set<DBD_GeomHdr*> seen;
        for (int i = 0; i < count; ++i)
            if (it[i].geom && seen.insert(it[i].geom).second)
                add(it[i].geom);
    } else {
        for (DBD_GeomHdr* g = GetFirstGeom(layer, type); g; g = SAS_ListNext(g))
            add(g);
    }
    if (negativeLayer) {
        InverseArea(area.tempList);
        area.level0 = 1;
    }
    area.CrossArea();
    DBD_GeomHdr* result = area.resultList;
    SAS_DeleteList(area.tempList);
    area.tempList = nullptr;
    area.resultList = nullptr;
    area.level0 = 0;
    regionList = result;
    return result;
}

int DFF_Section::SetRegion(long layer, SYS_Box* box)
{
    // After a mask region the region list is the mask's: a layer without
    // copper must not leave the mask standing in for its copper.
    if (!SetRegionInt(layer, box, DFF_TYPE_COPPER, 0) && regionList == maskRegionList)
        regionList = nullptr;
    return 1;
}

int DFF_Section::SetMaskRegion(long layer, SYS_Box* box)
{
    maskRegionList = SetRegionInt(layer, box, DFF_TYPE_MASK, maskExpansion);
    return 1;
}

long DFF_Section::GetIdAtPoint(SYS_Point& p, long layer, long type)
{
    SAS_Scan* s = GetScanner(layer, type, 59);
    if (!s)
        return 0;
    return static_cast<long>(DBM_Ref(GetBoundAtPoint(p, s, GetFirstGeom(layer, type), 1)));
}

void DFF_Section::GetIdsAtPoints(const SYS_Point* pts, long n, long layer, long type, long* ids)
{
    for (long i = 0; i < n; ++i)
        ids[i] = 0;
    SAS_Scan* s = n > 0 ? GetScanner(layer, type, 59) : nullptr;
    if (!s)
        return;
    std::vector<DBD_GeomHdr*> found(static_cast<size_t>(n));
    GetBoundsAtPoints(pts, n, s, GetFirstGeom(layer, type), 1, found.data());
    for (long i = 0; i < n; ++i)
        ids[i] = static_cast<long>(DBM_Ref(found[static_cast<size_t>(i)]));
}

void DFF_Section::Save(const char* path)
{
    if (!path)
        return;
    if (FILE* f = std::fopen(path, "w"))
        std::fclose(f);
    DBS_Database* db = GetDB();
    for (long i = 0; db && i < db->GetLayerCount(); ++i)
        for (long type : {DFF_TYPE_COPPER, DFF_TYPE_MASK, DFF_TYPE_THERMAL, DFF_TYPE_ACIDTRAP, DFF_TYPE_SLIVER,
                          DFF_TYPE_SOLDERBRIDGE, DFF_TYPE_PINHOLE}) {
            DBD_GeomHdr* g = GetFirstGeom(i, type);
            DBC_Ctl* c = db->GetCtl(type);
            if (!g || !c)
                continue;
            char label[64];
            std::snprintf(label, sizeof label, "%c%ld%s", 'l', i, static_cast<const char*>(c->GetTypeTitle()));
            F_Poly(g, path, label);
        }
    for (int k = 1; k < comDB.GetCount(); ++k) {
        ComLyr* e = comDB.GetByLay(k);
        if (e->geomList || e->errList)
            e->Save(path, 1);
    }
}

void DFF_PrintDBStatistics(const char* path)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!path || !*path || !db)
        return;
    SFM_File f(path, "w");
    if (f.IsOpen())
        db->PrintDBStatistics(&f);
}

int DFF_Section::SetThermalRegions(long layer, SYS_Box* box)
{
    thermalSlot.start = 0;
    thermalSlot.count = 0;
    thermalSlot.arr = nullptr;
    thermalList = nullptr;
    DBL_Layer* l = PrimeLayer(layer);
    SDB_Scanner* entry = l ? l->GetScanner(DFF_TYPE_THERMAL) : nullptr;
    if (!entry)
        return 0;
    SAS_Scan* s = entry->GetScan();
    // A scanner whose list is gone, or changed since it was loaded, holds
    // stale entries: it is emptied.
    if (s && s->GetEventCount() && !(s->owner && !s->nested ? s->owner->GetFirstGeom() : s->listHead))
        s->Clear();
    if (s && entry->GetUpdateFlag()) {
        s->Clear();
        entry->ClearUpdateFlag();
    }
    if ((!s || !s->GetEventCount()) && entry->GetFirstGeom()) {
        if (!s) {
            entry->InitializeScanner(0);  // made and loaded simply
            s = entry->GetScan();
        } else {
            s->mode = 0;
            s->LoadSimNode(entry->GetFirstGeom());
        }
    }
    if (s && s->GetEventCount() && box) {
        const int holds = box->lowerLeft.x <= s->xmin && box->lowerLeft.y <= s->ymin &&
                          box->upperRight.x >= s->xmax && box->upperRight.y >= s->ymax;
        if (box->lowerLeft.x > s->xmax || box->upperRight.x < s->xmin || box->lowerLeft.y > s->ymax ||
            box->upperRight.y < s->ymin)
            return 0;
        if (!holds) {
            int count = 0;
            GetIters(box, s, count);
            thermalSlot = crossSlot;
            thermalSlot.count = count;
            return 1;
        }
    }
    thermalList = entry->GetFirstGeom();
    return 1;
}
