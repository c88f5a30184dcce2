// Group geometries: creation and deep copy, entry insertion and removal with
// the renumbering of later sub-groups, deletion of a whole tree, and the
// hand-over of the members to their owner and layer scanners.
#include <cstring>
#include <vector>

#include "sdb_database.h"
#include "sdb_geom.h"

namespace {

long group_bytes(long entries, long extra)
{
    // One more slot than the entries is needed for the parent data that precedes entry 0. With 3
    // entries and 2 extra the block takes (3 + 2 + 1) * 12 = 72 bytes.
    return (entries + extra + 1) * 12;
}

void init_group(DB_GeomGroup* g, long n)
{
    // The used count includes the parent slot, so entry n sits in slot n + 1.
    g->GetData()->SetUsedCount(static_cast<int32_t>(n + 1));
    DBD_GGParentData* p = g->GetParentDataPtr();
    p->parent = 0;
    p->index = -1;
    p->misc = 0;
}

}  // namespace

DB_GeomGroup* DB_GeomGroup::Create(long n, long layer, long extra)
{
    auto* g = static_cast<DB_GeomGroup*>(DBD_GeomHdr::Create(group_bytes(n, extra), layer, SGN_GROUP, 0));
    if (g)
        init_group(g, n);
    return g;
}

DB_GeomGroup* DB_GeomGroup::CreateTemp(long n, long extra)
{
    const long bytes = group_bytes(n, extra);
    auto* g = static_cast<DB_GeomGroup*>(DBD_GeomHdr::CreateTemp(bytes, SGN_GROUP));
    if (!g)
        return nullptr;
    // Clearing comes before init_group, since it would wipe the index of -1 written to the parent
    // slot.
    std::memset(g->GetDataPtr(), 0, static_cast<size_t>(bytes));
    init_group(g, n);
    return g;
}

DB_GeomGroup* DB_GeomGroup::Create(const DBD_GeomHdr* src, long layer)
{
    if (!src || src->GetNodeType() != SGN_GROUP)
        return nullptr;
    const DBD_GeomData* s = src->GetData();
    const long entries = s->GetUsedCount() - 1;
    // With 4 slots used out of 6, this asks for 3 entries and 6 - 4 + 1 = 3 extra, so the spare
    // room of the source is kept.
    DB_GeomGroup* g = Create(entries, layer, s->GetAllocCount() - s->GetUsedCount() + 1);
    if (!g)
        return nullptr;
    DBD_GeomData* d = g->GetData();
    d->CopyFrom(s, s->GetUsedSize());
    // Set after the block copy, so that the header names the new group whatever the copy brought
    // in.
    d->header = DBM_Ref(g);
    d->SetSDBDeleteFlag(1);
    g->CopyMembers(layer);
    return g;
}

// Right after the block copy the entries still refer to the members of the source. Each reference
// is replaced by one to a new copy, and sub-groups recurse through Create.
void DB_GeomGroup::CopyMembers(long layer)
{
    for (long k = 0, n = GetItmCount(); k < n; ++k) {
        const DBD_GGroupData e = GetItmDataPtr()[k];
        // A member that cannot be copied leaves 0 here, not a reference to the member of the
        // source.
        SYS_Ref geom = 0, child = 0;
        if (SYS_GeomNode* node = e.GetGeom()) {
            const DBD_GeomHdr* m = FromNode(node);
            if (DBD_GeomHdr* c = DBD_GeomHdr::Create(m, layer, m->GetWidth(), m->GetNodeType(), 0))
                geom = DBM_Ref(&c->GetNode());
        }
        if (DB_GeomGroup* sub = e.GetChild()) {
            if (DB_GeomGroup* c = Create(sub, layer)) {
                DBD_GGParentData* p = c->GetParentDataPtr();
                const DBD_GGParentData* from = sub->GetParentDataPtr();
                p->parent = DBM_Ref(this);
                p->index = from->index;
                p->misc = from->misc;
                child = DBM_Ref(c);
            }
        }
        // The copies are fresh records: the block is written without the
        // undo hook, as it was filled by the copy above.
        DBD_GGroupData& to = GetItmDataPtr()[k];
        to.geom = geom;
        to.child = child;
    }
}

// Keeps the rule that a sub-group's index equals its entry number in the parent. It runs after the
// entries have shifted, and from is the first shifted entry in the new numbering.
void DB_GeomGroup::Renumber(long from, int delta)
{
    for (long k = from, n = GetItmCount(); k < n; ++k) {
        DB_GeomGroup* sub = GetItmDataPtr()[k].GetChild();
        if (!sub)
            continue;
        sub->RecordModifyData(0);
        // The parent data is fetched after the undo hook, which may move the block.
        sub->GetParentDataPtr()->index += delta;
    }
}

// A sub-group belongs to one parent at a time, so it is taken out of its old group before it is
// linked here. With the sub-group at entry 1 of this group and n = 3, the entry goes in at 2.
void DB_GeomGroup::InsertItm(long n, const DBD_GGroupData& item)
{
    if (DB_GeomGroup* sub = item.GetChild()) {
        if (DB_GeomGroup* old = sub->GetParentDataPtr()->GetParent()) {
            const long at = sub->GetParentDataPtr()->index;
            old->ExcludeItm(at);
            // Leaving this very group moved the later entries down.
            if (old == this && at < n)
                --n;
        }
        sub->RecordModifyData(0);
        DBD_GGParentData* p = sub->GetParentDataPtr();
        p->parent = DBM_Ref(this);
        p->index = static_cast<int32_t>(n);
    }
    // The item is a reference and may lie in the block that Insert shifts, hence the local copy.
    const DBD_GGroupData copy = item;
    Insert((n + 1) * 12, 12, &copy);
    Renumber(n + 1, 1);
}

// Unlinks the entry but leaves its geometry and sub-group in existence. The sub-group ends with
// parent 0, which InsertItm reads as free to attach.
void DB_GeomGroup::ExcludeItm(long n)
{
    if (DB_GeomGroup* sub = GetItmDataPtr()[n].GetChild()) {
        if (sub->GetParentDataPtr()->parent) {
            sub->RecordModifyData(0);
            sub->GetParentDataPtr()->parent = 0;
        }
    }
    DBD_GeomHdr::Delete(n + 1, 1);
    // The former entry n + 1 now stands at n, so renumbering starts at n itself.
    Renumber(n, -1);
}

void DB_GeomGroup::Delete()
{
    DeleteTree(1);
}

// The top call passes 1 to leave the parent group. The recursion passes 0, because the parent is
// being deleted too and renumbering its entries would be wasted.
void DB_GeomGroup::DeleteTree(int leaveParent)
{
    DBC_RecordHeaderState(this);
    RecordModifyData(0);
    if (leaveParent) {
        const DBD_GGParentData p = *GetParentDataPtr();
        if (DB_GeomGroup* parent = p.GetParent()) {
            parent->RecordModifyData(0);
            parent->ExcludeItm(p.index);
        }
    }
    const long count = GetItmCount();
    // The loop runs over a private copy, so deleting members and sub-groups cannot disturb it.
    const std::vector<DBD_GGroupData> entries(GetItmDataPtr(), GetItmDataPtr() + count);
    for (const DBD_GGroupData& e : entries) {
        if (SYS_GeomNode* node = e.GetGeom())
            FromNode(node)->DBD_GeomHdr::Delete();
        if (DB_GeomGroup* sub = e.GetChild())
            sub->DeleteTree(0);
    }
    if (count > 0)
        DeleteAllMiscData(0, count);
    DBD_GeomHdr::Delete();
}

// Members at every depth get the same owner as root, not the sub-group that holds them. A null
// owner changes nothing.
void DB_GeomGroup::ScanInsert(SYS_GeomNode* owner)
{
    if (!owner)
        return;
    RecordModifyData(0);
    for (long k = 0, n = GetItmCount(); k < n; ++k) {
        const DBD_GGroupData e = GetItmDataPtr()[k];
        if (SYS_GeomNode* node = e.GetGeom()) {
            DBD_GeomHdr* m = FromNode(node);
            DBC_RecordHeaderState(m);
            m->GetNode().SetRoot(owner);
            m->DBD_GeomHdr::ScanInsert();
        }
        if (DB_GeomGroup* sub = e.GetChild()) {
            DBC_RecordHeaderState(sub);
            sub->GetNode().SetRoot(owner);
            sub->ScanInsert(owner);
        }
    }
}
