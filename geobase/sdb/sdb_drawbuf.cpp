// Draw buffers of the layers: a geometry handed over for drawing becomes a
// polygon iterator in its layer's prime stack, in the list of its owner's
// object type; with a transform the iterator runs over a temporary copy
// that the buffer owns.
#include <vector>

#include "sdb_database.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "systrans.h"

struct DBL_DrawEntry {
    ODB_PolyGeomIter iter;
    DBD_GeomHdr* temp = nullptr;  // the buffer's own copy, or null
};

// One list per object type, indexed like the layer's scanners.
struct DBL_DrawBuffer {
    std::vector<std::vector<DBL_DrawEntry>> lists;
};

namespace {

void drawbuf_release(std::vector<DBL_DrawEntry>& list)
{
    for (DBL_DrawEntry& e : list)
        if (e.temp)
            e.temp->Delete();
    list.clear();
}

}  // namespace

long DBL_Layer::GetDrawBufferCount(long type) const
{
    if (!m_drawBuffer || type < 0 || type >= static_cast<long>(m_drawBuffer->lists.size()))
        return 0;
    return static_cast<long>(m_drawBuffer->lists[static_cast<size_t>(type)].size());
}

const ODB_PolyGeomIter* DBL_Layer::GetDrawBufferEntry(long type, long i) const
{
    if (i < 0 || i >= GetDrawBufferCount(type))
        return nullptr;
    return &m_drawBuffer->lists[static_cast<size_t>(type)][static_cast<size_t>(i)].iter;
}

ODB_PolyGeomIter* DBL_Layer::AddDrawBufferEntry(long type, DBD_GeomHdr* temp)
{
    if (type < 0 || type >= m_scannerCount) {
        if (temp)
            temp->Delete();
        return nullptr;
    }
    if (!m_drawBuffer)
        m_drawBuffer = new DBL_DrawBuffer;
    auto& lists = m_drawBuffer->lists;
    if (lists.size() < static_cast<size_t>(m_scannerCount))
        lists.resize(static_cast<size_t>(m_scannerCount));
    std::vector<DBL_DrawEntry>& list = lists[static_cast<size_t>(type)];
    list.push_back(DBL_DrawEntry{});
    list.back().temp = temp;
    return &list.back().iter;
}

void DBL_Layer::ClearDrawBuffer(long type)
{
    if (m_drawBuffer && type >= 0 && type < static_cast<long>(m_drawBuffer->lists.size()))
        drawbuf_release(m_drawBuffer->lists[static_cast<size_t>(type)]);
}

void DBL_Layer::DropDrawBuffers()
{
    delete m_drawBuffer;
    m_drawBuffer = nullptr;
}

void DBL_Layer::ClearDrawBuffers()
{
    if (!m_drawBuffer)
        return;
    for (std::vector<DBL_DrawEntry>& list : m_drawBuffer->lists)
        drawbuf_release(list);
    delete m_drawBuffer;
    m_drawBuffer = nullptr;
}

namespace {

// A temporary copy of g (a circle, or a polygon with its arcs) carrying g's
// filled flag and width, mapped through t; null when no copy could be had.
DBD_GeomHdr* drawbuf_transformed_copy(DBD_GeomHdr* g, const SYS_Transform& t)
{
    DBD_GeomHdr* copy = nullptr;
    if (g->GetData()->IsCircle()) {
        copy = DB_Circle::CreateTemp(static_cast<const DB_Circle*>(g));
    } else {
        DB_Poly* p = DB_Poly::CreateTemp(0, g->GetPointCount());
        if (p) {
            ODB_PolyGeomIter src(g->GetNode());
            ODB_PolyGeomIter dst(p->GetNode());
            src.GetFirst();
            dst.AddToTail(&src, -1, 0);
        }
        copy = p;
    }
    if (!copy)
        return nullptr;
    copy->SetFilledFlag(g->IsFilled());
    copy->SetWidth(g->GetWidth());
    ODB_PolyGeomIter it(copy->GetNode());
    it.LinConvGeom(t);
    return copy;
}

}  // namespace

void DBD_GeomHdr::AddToDrawGeomBuffer(const SYS_Transform* transform)
{
    DBS_Database* db = GetDB();
    DBL_MultiLayer* ml = db ? db->GetMultiLayer(DBM_Page::Of(this)->GetKindWord()) : nullptr;
    DBL_Layer* prime = ml ? ml->GetPrimeLayer() : nullptr;
    if (!prime)
        return;
    if (IsGroup()) {
        // Entries from item 1: {member node, sub-group header, misc}.
        const uint32_t* items = reinterpret_cast<const uint32_t*>(GetDataPtr());
        for (long k = 1, n = GetPointCount(); k < n; ++k) {
            if (SYS_Ref node = items[k * 3])
                FromNode(DBM_Addr<SYS_GeomNode>(node))->AddToDrawGeomBuffer(transform);
            if (SYS_Ref child = items[k * 3 + 1])
                DBM_Addr<DBD_GeomHdr>(child)->AddToDrawGeomBuffer(transform);
        }
        return;
    }
    if (GetPointCount() == 0 || IsErased())
        return;
    DBD_GeomHdr* target = this;
    DBD_GeomHdr* temp = nullptr;
    if (transform) {
        temp = drawbuf_transformed_copy(this, *transform);
        if (!temp)
            return;
        target = temp;
    }
    if (ODB_PolyGeomIter* it = prime->AddDrawBufferEntry(GetParentType(), temp)) {
        it->SetParent(&target->GetNode());
        it->GetFirst();
    }
}
