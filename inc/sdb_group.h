// The group iterator: walks a tree of group geometries entry by entry and,
// through the polygon iterator it extends, point by point; inserts and
// removes entries, and applies extents, moves, transforms and arc
// operations to a whole tree. A single geometry is walked as a tree of one
// item.
#pragma once

#include "sdb_geomiter.h"

class ODB_GeomGroupIter : public ODB_PolyGeomIter {
public:
    ODB_GeomGroupIter() = default;
    explicit ODB_GeomGroupIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_GeomGroupIter(const ODB_GeomIter& g) : ODB_PolyGeomIter(g) {}
    explicit ODB_GeomGroupIter(const ODB_PolyGeomIter& p) : ODB_PolyGeomIter(p) {}
    ODB_GeomGroupIter(const ODB_GeomGroupIter&) = default;
    ODB_GeomGroupIter& operator=(const ODB_GeomGroupIter&) = default;
    // No group; the polygon part re-bound to the source.
    ODB_GeomGroupIter& operator=(const ODB_PolyGeomIter& p);
    ODB_GeomGroupIter& operator=(const ODB_GeomIter& g);
    ODB_GeomGroupIter& operator=(const ODB_PolyCrossIter& p);
    ODB_GeomGroupIter& operator=(const ODB_GeomCrossIter& g);
    bool operator==(const ODB_GeomGroupIter& o) const
    {
        return m_parent == o.m_parent && m_cur == o.m_cur && m_top == o.m_top && m_group == o.m_group &&
               m_item == o.m_item;
    }
    bool operator!=(const ODB_GeomGroupIter& o) const { return !(*this == o); }

    // A group node: walked from its first entry, never above its own
    // parent; any other node: a tree of one geometry.
    void SetParent(const SYS_GeomNode* node);
    void SetTopGroup(DB_GeomGroup* g) { m_top = g; }
    DB_GeomGroup* GetTopGroup() const { return m_top; }
    // Puts the iterator on entry n of g (null: no group); 0 and unchanged
    // for an entry that does not exist (n = 0 of an empty group is none).
    int SetGroup(DB_GeomGroup* g, long n);
    DBD_GeomHdr* GetParent() const { return m_group ? m_group : m_parent; }
    DB_GeomGroup* GetGroup(long* n) const
    {
        if (n)
            *n = m_item;
        return m_group;
    }
    SYS_GeomNode* GetCurentGeom() const;
    DB_GeomGroup* GetCurentChild() const { return HasItem() ? Item().GetChild() : nullptr; }
    SYS_Ref GetCurentMisc() const { return HasItem() ? Item().misc : 0; }
    SYS_Ref GetGroupMisc() const { return m_group ? m_group->GetParentDataPtr()->misc : 0; }
    void ActivateCurentGeom();
    int IsValid() const { return m_group ? 1 : ODB_PolyGeomIter::IsValid(); }
    void Invalidate();
    int IsTopCorrect() const;
    void RecordModifyData();

    // Walking; 1 on success, 0 (unchanged) otherwise.
    int GetFirstGroup();
    int GetLastGroup();
    int GetNextGroup();
    int GetPrevGroup();
    int IsFirstGroup() const { return HasItem() && m_item == 0; }
    int IsLastGroup() const { return HasItem() && m_item == m_group->GetItmCount() - 1; }
    int GetFirstChildGroup() { return ToChild(0); }
    int GetLastChildGroup() { return ToChild(1); }
    int GetParentGroup() { return ToParent(0); }
    int GetNextParentGroup() { return ToParent(1); }
    int GetPrevParentGroup() { return ToParent(-1); }
    int GetFirstParentGroup() { return ToParent(2); }
    int GetLastParentGroup() { return ToParent(3); }
    int GetGlobalNextGroup();
    int GetGlobalPrevGroup();
    int GetGlobalFirstGroup();
    int GetGlobalLastGroup();
    int GetGlobalFirstGroupCrn() { return EdgeWalk(1, 0); }
    int GetGlobalLastGroupCrn() { return EdgeWalk(1, 1); }
    int GetGlobalNextGroupCrn() { return StepWalk(1, 0); }
    int GetGlobalPrevGroupCrn() { return StepWalk(1, 1); }
    int GetGlobalFirstGroupSeg() { return EdgeWalk(2, 0); }
    int GetGlobalLastGroupSeg() { return EdgeWalk(2, 1); }
    int GetGlobalNextGroupSeg() { return StepWalk(2, 0); }
    int GetGlobalPrevGroupSeg() { return StepWalk(2, 1); }

    // Editing: an entry {node, sub, misc} before or after the current one,
    // or after the last; removal of the entry before, after or at it.
    void InsGroupBefore(SYS_GeomNode* node, DB_GeomGroup* sub, SYS_Ref misc) { InsertEntry(0, node, sub, misc); }
    void InsGroupAfter(SYS_GeomNode* node, DB_GeomGroup* sub, SYS_Ref misc) { InsertEntry(1, node, sub, misc); }
    void AddGroupToTail(SYS_GeomNode* node, DB_GeomGroup* sub, SYS_Ref misc) { InsertEntry(2, node, sub, misc); }
    void ExcludeGroupBefore() { ExcludeEntry(-1); }
    void ExcludeGroupAfter() { ExcludeEntry(1); }
    void ExcludeGroup() { ExcludeEntry(0); }

    // Whole-tree operations: entries in order, each entry's sub-group after
    // its geometry; the iterator ends on the first entry.
    void GetExtents(SYS_Box* box, int flag);
    void Move(const SYS_Point& offset);
    void LinConvGeom(const SYS_Transform& t);
    void MakeAllMonoArcs();
    void ApproximateAllArcs(int mode);
    int CompareGeometry(ODB_GeomGroupIter& other, long tolerance);

private:
    int HasItem() const { return m_group && m_item >= 0; }
    const DBD_GGroupData& Item() const { return m_group->GetItmDataPtr()[m_item]; }
    long PointsOfCurrent() const { return m_parent ? m_parent->GetPointCount() : 0; }
    int ToChild(int last);
    // 0: on the naming entry; 1 / -1: after / before it; 2 / 3: first / last.
    int ToParent(int where);
    // kind 1: corners (entries with points), 2: segments (two points or more).
    int StepWalk(int kind, int back);
    int EdgeWalk(int kind, int last);
    int Fits(int kind) const { return PointsOfCurrent() >= kind; }
    void InsertEntry(int where, SYS_GeomNode* node, DB_GeomGroup* sub, SYS_Ref misc);
    void ExcludeEntry(int where);
    // Runs f on the polygon part of every geometry of the tree.
    template <class F>
    void ForEachGeom(F f);

    DB_GeomGroup* m_top = nullptr;    // never climbed above; null: no limit
    DB_GeomGroup* m_group = nullptr;  // the group walked, null for a single geometry
    long m_item = -1;                 // current entry number, -1 for none
};
