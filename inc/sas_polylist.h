// Polygon lists as the area engine and the checks exchange them (geometry
// headers linked through their list links, each outline followed by its
// voids): conversion to and from geometry groups, a box polygon, the
// simplification of a polygon, a composite layer's lists, and the walk of a
// result list outline by outline.
#pragma once

#include <cstdint>
#include <vector>

#include "sysgeom.h"

class DB_GeomGroup;
class DBD_GeomHdr;
class SAS_Scan;
class SYS_GeomNode;
struct DBD_GGroupData;

// Takes every geometry out of g and its sub-groups, in item order (each
// item's geometry, then its sub-group), into a list; the groups stay with
// empty slots. The first geometry, or none.
DBD_GeomHdr* CreateGeomList(DB_GeomGroup* g);
// An outline followed by voids as a temporary group {outline, group of the
// voids}; anything else unchanged. List links are kept.
DBD_GeomHdr* GroupVoids(DBD_GeomHdr* p);
// A list of several polygons as a temporary group: each polygon followed by
// polygons of the other clockwise state takes them as its sub-group.
DBD_GeomHdr* ListToGroup(DBD_GeomHdr* list);
// A filled counter-clockwise rectangle of the box, clamped in place to the
// coordinate range; none for an empty box.
DBD_GeomHdr* BoxToPoly(SYS_Box& box);
// Straightens arcs that bulge less than tol and removes corners within tol
// of the line through their neighbours; the number of changes.
int StraightenPoly(DBD_GeomHdr* poly, double tol);

// A group given where a list is expected: its geometries taken out into a
// list (CreateGeomList) and the emptied group deleted; anything else
// unchanged.
DBD_GeomHdr* FlattenGroupArg(DBD_GeomHdr* list);

// Loads a list into a scanner; 0 when either is missing. Flags: without 2
// a simple load (one interval per geometry); with 2 a full load swept by
// the shared engine (16: no crossings looked for; 32: slices, else 4: the
// slider's list data); 8 also relinks the scanner's geometry list in event
// order and widens its y extent by half the widest geometry. Point queries
// use 59, region queries 0.
int InitScan(SAS_Scan* scan, DBD_GeomHdr* list, unsigned long flags);
// The geometries of a scanner's insert events, each once in the order of
// its first event, marked (the SAS mark) as taken; those carrying a skip
// bit or already marked are left out.
std::vector<DBD_GeomHdr*> SAS_GeomsByInsertEvents(SAS_Scan* scan, uint32_t skip);
// The polygon whose boundary lies at or nearest below p (the scanner is
// prepared from the list when it holds no events); with stepOut, from a
// void's boundary out to the outline around it. None when nothing lies
// both below and above p.
DBD_GeomHdr* GetBoundAtPoint(SYS_Point& p, SAS_Scan* scan, DBD_GeomHdr* list, int stepOut);
// GetBoundAtPoint for n points at once, out[i] the answer for pts[i]: the
// points are taken in sweep order and the events replayed once, so a run
// costs O((n + events) log n) whatever order the points come in.
void GetBoundsAtPoints(const SYS_Point* pts, long n, SAS_Scan* scan, DBD_GeomHdr* list, int stepOut,
                       DBD_GeomHdr** out);

// The polygons and errors of one composite layer of the check section.
class ComLayer {
public:
    ComLayer() = default;
    ~ComLayer();
    ComLayer(const ComLayer&) = delete;
    ComLayer& operator=(const ComLayer&) = delete;

    void InitComLayer();
    void ClearComLayer();
    void ClearComErrors();
    void ClearScan();
    void DelAll();
    // Copies of the list's polygons go in front of geomList (a group is
    // flattened and deleted first); the new head.
    DBD_GeomHdr* CopyList(DBD_GeomHdr* list);
    DBD_GeomHdr* CopyList(ComLayer* other);
    // The list goes in front of geomList and belongs to the layer.
    DBD_GeomHdr* AddList(DBD_GeomHdr* list);
    DBD_GeomHdr* AddList(ComLayer* other);
    void Save(const char* path, int append);

    long id = 0;                   // composite layer number, from 1
    DBD_GeomHdr* geomList = nullptr;
    DBD_GeomHdr* errList = nullptr;
    SAS_Scan* scanner = nullptr;   // built from geomList by the section
};

// Walks a result list outline by outline, each followed by its voids; a
// temporary list is walked in list order, a list of database polygons
// through each outline's group of voids.
class PolyListIter {
public:
    PolyListIter() = default;
    explicit PolyListIter(DBD_GeomHdr* list) { SetParent(list); }
    PolyListIter(const PolyListIter&) = default;
    PolyListIter& operator=(const PolyListIter&) = default;

    void SetParent(DBD_GeomHdr* list);
    DBD_GeomHdr* GetFirstPoly();
    DBD_GeomHdr* GetNextPoly();
    DBD_GeomHdr* GetCurrentPoly() const { return current; }
    void GetGeomExtents(SYS_Box& box, DBD_GeomHdr* poly) const;
    void Save(const char* path);

protected:
    int GetGroupRange();

    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* current = nullptr;
    long voidCursor = 0;  // next void entry of the outline's voids group
    long voidEnd = 0;     // one past its last entry
    DB_GeomGroup* groupNode = nullptr;  // the current outline's voids group
};

// Walks the other members of the group a geometry belongs to, in slot
// order.
class IslandIter {
public:
    IslandIter() = default;
    IslandIter(const IslandIter&) = default;
    // Takes the other's group and position; the slot range is read again
    // from the group's data block.
    IslandIter& operator=(const IslandIter& o);

    // 1 when hdr is a member of a group; the walk starts before its first
    // member.
    int SetStart(DBD_GeomHdr* hdr);
    // The next member (0 for an empty slot) in *out; 0 past the last slot.
    int NextIsland(DBD_GeomHdr** out);

    DBD_GeomHdr* group = nullptr;      // the group's header
    DBD_GGroupData* first = nullptr;   // its header slot
    DBD_GGroupData* last = nullptr;    // its last item slot
    DBD_GGroupData* cursor = nullptr;  // the slot returned last
    SYS_GeomNode* node = nullptr;      // that slot's member node
};
