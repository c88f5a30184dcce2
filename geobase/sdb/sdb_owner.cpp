// Geometry owner: installing, replacing and moving the owned geometry, its
// readers, and relinking after a read or a garbage collection.
#include "sdb_owner.h"

#include "sdb_database.h"
#include "sdb_group.h"
#include "sdb_poly.h"

namespace {

// These bits are ORed into the replacement of a temporary or relayered geometry, so a bit the
// replacement already has stays set.
constexpr uint32_t kTakenFlags = DBD_GH_CLOCKWISE | DBD_GH_ARCS | DBD_GH_FILLED;
// A copy keeps its own journalling state, temporary bit and scanner bit.
constexpr uint32_t kOwnFlags = 0x1F | DBD_GH_SCANNED;

// Leaving the scanned bit aside, to = 0x03 and from = 0x145 give 0x03 | 0x140 = 0x143: the low
// five bits stay, the rest are replaced.
void take_flags(DBD_GeomHdr* to, const DBD_GeomHdr* from)
{
    to->SetFlags((to->GetFlags() & kOwnFlags) | (from->GetFlags() & ~kOwnFlags));
}

// The layer is read from the page that holds the header, so changing it means building a copy
// elsewhere; see SetLayerNumber.
long layer_of(const DBD_GeomHdr* g)
{
    return DBM_Page::Of(g)->GetKindWord();
}

// A deep copy keeps its source's parent entry; an owner's group belongs to
// no parent group, which would not name the copy among its entries.
DB_GeomGroup* top_level(DB_GeomGroup* g)
{
    if (g) {
        g->GetParentDataPtr()->parent = 0;
        g->GetParentDataPtr()->index = -1;
    }
    return g;
}

}  // namespace

DBD_GeomParent::DBD_GeomParent()
{
    // An owner linked to itself is the empty state; UpdatePointers restores the same state when
    // its geometry is gone.
    SetRoot(this);
    SetGeomType(SGN_DBROOT);
    SetIndex(0x7fff);
}

DBD_GeomParent::~DBD_GeomParent()
{
    if (DBD_GeomHdr* g = GetGeom())
        Remove(g);
}

DBD_GeomHdr* DBD_GeomParent::GetGeom() const
{
    SYS_GeomNode* n = GetRoot();
    return n ? DBD_GeomHdr::FromNode(n) : nullptr;
}

DBS_Database* DBD_GeomParent::GetOwnerDB() const
{
    // An owner may lie outside the arena, where there is no page header to read, so containment is
    // tested before the page is looked up.
    DBC_Ctl* c = SYS_Arena::Contains(this) ? DBM_Page::Of(this)->GetCtl() : nullptr;
    DBS_Database* db = c ? c->GetDB() : nullptr;
    return db ? db : SDB::GetDefaultDB();
}

void DBD_GeomParent::Link(DBD_GeomHdr* g)
{
    SYS_GeomNode* root = GetRoot();
    // Inserts at the front: owner -> old -> owner becomes owner -> g -> old -> owner. In an empty
    // ring g points straight back to the owner.
    g->GetNode().SetRoot(root ? root : this);
    SetRoot(&g->GetNode());
}

void DBD_GeomParent::Remove(DBD_GeomHdr* g)
{
    if (DB_GeomGroup* grp = DB_GeomGroup::Of(g))
        grp->Delete();
    else
        g->Delete();
}

// On success src is deleted and callers must go on with the returned header; on failure the result
// is null and src is untouched.
DBD_GeomHdr* DBD_GeomParent::TakeOver(DBD_GeomHdr* src, long layer, long depth) const
{
    DBS_Database* db = GetOwnerDB();
    const DBD_GeomData* s = src->GetData();
    DBD_GeomHdr* n = db ? db->CreateGeom(s->GetAllocSize(), layer, src->GetNodeType(), depth) : nullptr;
    if (!n)
        return nullptr;
    DBD_GeomData* d = n->GetData();
    d->CopyFrom(s, s->GetAllocSize());
    // The data block names its header by reference, so this is set after the copy to name n and
    // not src.
    d->header = DBM_Ref(n);
    d->SetSDBDeleteFlag(1);
    n->SetFlags(n->GetFlags() | (src->GetFlags() & kTakenFlags));
    // The copy gets arc records of its own and a share of the mark records;
    // the old geometry is deleted with its own. (Handing the old records
    // over would leave the new geometry naming records that the undo log
    // frees with the old block.)
    n->CopyMiscData(0, 0, -1);
    src->Delete();
    return n;
}

// Null clears the owner, and passing the geometry already held does nothing. A temporary geom is
// replaced by a database copy, so the caller's pointer to it must not be used afterwards; any
// other geom is linked as it is.
void DBD_GeomParent::SetGeometry(DBD_GeomHdr* geom, long layer, long depth)
{
    DBD_GeomHdr* old = GetGeom();
    if (geom == old)
        return;
    if (old) {
        // Layer 0 means keep the old layer. It has to be read before Remove, since it comes from
        // the old header's page.
        if (layer == 0)
            layer = layer_of(old);
        Remove(old);
    }
    if (!geom)
        return;
    if (DB_GeomGroup* grp = DB_GeomGroup::Of(geom)) {
        if (grp->IsTempGeom()) {
            DB_GeomGroup* copy = top_level(DB_GeomGroup::Create(grp, layer));
            if (copy)
                copy->SetFlags(copy->GetFlags() | (grp->GetFlags() & kTakenFlags));
            grp->Delete();
            if (!copy)
                return;
            grp = copy;
        }
        DBC_RecordHeaderState(grp);
        Link(grp);
        grp->SetEntryIndex();
        grp->ScanInsert(this);
        return;
    }
    if (geom->IsTempGeom()) {
        geom = TakeOver(geom, layer, depth);
        if (!geom)
            return;
    }
    DBC_RecordHeaderState(geom);
    // The count is tested before the end points are compared. (0,0) (10,0) (10,10) (0,0) qualifies
    // as closed; the order is settled before ScanInsert sees the polygon.
    if (geom->GetNodeType() == SGN_POLYGON && geom->GetPointCount() >= 3 &&
        geom->GetFirstPoint()->Get() == geom->GetLastPoint()->Get())
        static_cast<DB_Poly*>(geom)->InvertCCW();
    Link(geom);
    geom->ScanInsert();
}

void DBD_GeomParent::SetLayerNumber(long layer)
{
    DBD_GeomHdr* g = GetGeom();
    if (!g || layer_of(g) == layer)
        return;
    if (DB_GeomGroup* grp = DB_GeomGroup::Of(g)) {
        // The copy is made before the old group is deleted, so a failed Create leaves the owner's
        // geometry in place.
        DB_GeomGroup* copy = top_level(DB_GeomGroup::Create(grp, layer));
        if (!copy)
            return;
        grp->Delete();
        DBC_RecordHeaderState(copy);
        Link(copy);
        copy->SetEntryIndex();
        copy->ScanInsert(this);
        return;
    }
    DBD_GeomHdr* n = TakeOver(g, layer, 0);
    if (!n)
        return;
    DBC_RecordHeaderState(n);
    Link(n);
    n->ScanInsert();
}

// The copy is complete and transformed before SetGeometry removes the old geometry, so src may be
// the geometry this owner already holds.
void DBD_GeomParent::CopyGeometry(const DBD_GeomHdr* src, const long& layer, const SYS_Transform& t, long depth)
{
    if (!src)
        return;
    DBD_GeomHdr* copy = nullptr;
    if (src->GetNodeType() == SGN_GROUP) {
        DB_GeomGroup* g = top_level(DB_GeomGroup::Create(src, layer));
        if (!g)
            return;
        take_flags(g, src);
        ODB_GeomGroupIter it(&g->GetNode());
        it.LinConvGeom(t);
        copy = g;
    } else {
        copy = DBD_GeomHdr::Create(src, layer, src->GetWidth(), src->GetNodeType(), depth);
        if (!copy)
            return;
        take_flags(copy, src);
        ODB_PolyGeomIter it(&copy->GetNode());
        it.LinConvGeom(t);
    }
    SetGeometry(copy, layer, 0);
}

void DBD_GeomParent::GetGeomIter(ODB_GeomIter& iter) const
{
    DBD_GeomHdr* g = GetGeom();
    iter.SetParent(g ? &g->GetNode() : nullptr);
}

void DBD_GeomParent::GetPolyGeomIter(ODB_PolyGeomIter& iter) const
{
    DBD_GeomHdr* g = GetGeom();
    iter.SetParent(g ? &g->GetNode() : nullptr);
}

void DBD_GeomParent::GetGeomGroupIter(ODB_GeomGroupIter& iter) const
{
    DBD_GeomHdr* g = GetGeom();
    iter.SetParent(g ? &g->GetNode() : nullptr);
}

// Resumable search: an invalid iterator starts at the geometry and tests its initial position too,
// while a valid one moves on first. Repeated calls therefore step through the marked places until
// 0 is returned.
int DBD_GeomParent::NextMarked(ODB_GeomIter* iter, uint32_t mark) const
{
    if (!iter->IsValid()) {
        GetGeomIter(*iter);
        if (!iter->IsValid())
            return 0;
        if (!iter->IsCircle() && iter->GetCurentId() >= 0 && (iter->GetGraFlag() & mark))
            return 1;
    }
    if (iter->IsCircle()) {
        // A circle yields no further match; the empty loop just runs the iterator to its end.
        while (iter->GetNext()) {
        }
        return 0;
    }
    // The last point starts no segment; it is a corner.
    while (mark == 1 ? iter->GetNextSeg() : iter->GetNext())
        if (iter->GetGraFlag() & mark)
            return 1;
    return 0;
}

int DBD_GeomParent::NextMarked(ODB_GeomGroupIter* iter, uint32_t mark) const
{
    if (!iter->IsValid()) {
        GetGeomGroupIter(*iter);
        if (iter->GetPointPtr() && (iter->GetGraFlag() & mark))
            return 1;
    }
    while (mark == 1 ? iter->GetGlobalNextGroupSeg() : iter->GetGlobalNextGroupCrn())
        if (iter->GetGraFlag() & mark)
            return 1;
    return 0;
}

long DBD_GeomParent::GetLayerNumber() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? layer_of(g) : 0;
}

DBL_Layer* DBD_GeomParent::GetLayer() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->GetGeomCtl()->GetLayer() : nullptr;
}

long DBD_GeomParent::GetLayerDepth() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->GetGeomCtl()->GetLayerDepth() : 0;
}

double DBD_GeomParent::GetLength() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->GetLength() : 0.0;
}

long DBD_GeomParent::GetSize() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->GetData()->GetAllocSize() : 0;
}

long DBD_GeomParent::GetUsed() const
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->GetData()->GetUsedSize() : 0;
}

unsigned long DBD_GeomParent::GetGraFlagGeom() const
{
    DBD_GeomHdr* g = GetGeom();
    // Keeps bits 14 to 23: flags 0x1004001 give 0x4000.
    return g ? g->GetFlags() & 0xffc000u : 0;
}

int DBD_GeomParent::SetGraFlagGeom(unsigned long mask, int on)
{
    DBD_GeomHdr* g = GetGeom();
    return g ? g->SetGraFlag(static_cast<uint32_t>(mask), on) : 0;
}

void DBD_GeomParent::DrawGeom(const SYS_Transform* transform)
{
    if (DBD_GeomHdr* g = GetGeom())
        g->AddToDrawGeomBuffer(transform);
}

void DBD_GeomParent::UpdatePointers(DBM_AddressTable* table)
{
    if (!GetGeom())
        return;
    if (table) {
        // Only the page half changes: if the table maps page 0x0012 to 0x0034, reference
        // 0x00120450 becomes 0x00340450.
        SetRoot(DBM_Addr<SYS_GeomNode>(table->GetAddressFromTable(GetNextRef())));
        return;
    }
    // A moved header's flag word holds its new address with bit 31 set.
    SYS_GeomNode* prev = this;
    // The walk ends at any root node, not just this one, so a last link naming another owner
    // address is also closed onto this owner below.
    for (SYS_GeomNode* n = DBM_Addr<SYS_GeomNode>(GetNextRef());
         n && n != this && n->GetGeomType() != SGN_DBROOT;) {
        if (n->IsGeomType()) {
            const uint32_t word = *reinterpret_cast<const uint32_t*>(DBD_GeomHdr::FromNode(n));
            if (word & DBM_FREE_MARK) {
                // A word of 0x80340450 leads to the header at 0x00340450. The predecessor is
                // relinked at once, and the walk continues from the moved node.
                n = &DBM_Addr<DBD_GeomHdr>(word & ~DBM_FREE_MARK)->GetNode();
                prev->SetRoot(n);
            }
        }
        const SYS_Ref next = n->GetNextRef();
        if (!next || next == DBM_Ref(n)) {
            // A node that left the ring: the owner holds nothing.
            SetRoot(this);
            return;
        }
        prev = n;
        n = DBM_Addr<SYS_GeomNode>(next);
    }
    prev->SetRoot(this);
}

int DBD_GeomHdr::GetParentContainer(ODB_Container* container) const
{
    SYS_GeomNode* owner = GetOwnerNode();
    if (!owner)
        return 0;
    // A page without a control leaves container unchanged, yet the result is still 1: it tells
    // only that an owner exists.
    if (DBC_Ctl* ctl = DBM_Page::Of(owner)->GetCtl())
        ctl->GetContainer(static_cast<const DBD_GeomParent*>(owner), container);
    return 1;
}
