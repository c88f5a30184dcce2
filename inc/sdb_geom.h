// Geometry records of the database: the header (`DBD_GeomHdr`) in a header
// page of its layer's geometry control, its data block (`DBD_GeomData`) of
// 12-byte items, and the auxiliary arc and mark records hung on points. A
// header owns its current block and the misc records of its points; a block
// the undo log recorded belongs to the log once the header copied it away.
#pragma once

#include <cstdint>

#include "sdb_ctl.h"
#include "sysgeom.h"

class DBL_Layer;
class DBS_Database;
class SFM_File;
class SYS_Transform;
class DB_RulesItem;
class ODB_Container;

// Header flag word.
enum : uint32_t {
    DBD_GH_TEMP = 0x10,
    DBD_GH_CLOCKWISE = 0x20,
    DBD_GH_ARCS = 0x40,
    DBD_GH_FILLED = 0x80,
    DBD_GH_SKETCH = 0x300,
    DBD_GH_SCANNED = 0x400,
    DBD_GH_TEXT = 0x800,
    DBD_GH_NETCOLOURED = 0x4000,
    DBD_GH_LIGHTED = 0x8000,
    DBD_GH_SELECTED = 0x10000,
    DBD_GH_PART_SELECTED = 0x20000,
    DBD_GH_ERASED = 0x40000,
    DBD_GH_PART_ERASED = 0x80000,
    DBD_GH_HIGHLIGHTED = 0x100000,
    DBD_GH_PART_HIGHLIGHTED = 0x200000,
    DBD_GH_GLUED = 0x400000,
    DBD_GH_CONTAINER_SELECTED = 0x800000,
    DBD_GH_GRA_SUMMARY = 0x2A0000,  // the three "some point is marked" flags
};

// Data flag word of a block (the low four bits are the node type).
enum : uint32_t {
    DBD_GD_SAS_HIDE = 0x10,
    DBD_GD_SAS_DELETE = 0x20,
    DBD_GD_SDB_DELETE = 0x40,
    DBD_GD_SAS_MARK = 0x80,
};

// Mark bits of a point's mark record.
enum : uint32_t {
    DBD_MARK_SELECT = 0x3,
    DBD_MARK_ERASE = 0xC,
    DBD_MARK_HIGHLIGHT = 0x30,
    DBD_MARK_MITRE = 0x40,
    DBD_MARK_ALL = 0x3F,
};

constexpr uint32_t DBD_NO_GRA_LINK = 256;  // an arc record's link when the point has no marks

// {centre x, centre y, signed radius}: an arc from its point to the next
// (positive runs toward increasing angle), or a circle item.
struct DBD_GeomArc {
    int32_t x;
    int32_t y;
    int32_t radius;
    SYS_Point GetCenter() const { return SYS_Point(x, y); }
};
using DBD_GeomCircle = DBD_GeomArc;
static_assert(sizeof(DBD_GeomArc) == 12);

// A point of a polygon; `misc` names its arc or mark record (0 for none).
struct DBD_GeomPoint {
    int32_t x;
    int32_t y;
    SYS_Ref misc;
    SYS_Point Get() const { return SYS_Point(x, y); }
};
static_assert(sizeof(DBD_GeomPoint) == 12);

// A view of a misc record by its first word: above 255 an arc record (the
// word links the point's mark record, or is 256), else a mark record.
class DBD_MiscGeomData {
public:
    DBD_MiscGeomData() = delete;
    int IsArc() const { return m_first > 255; }
    DBD_MiscArcData* GetArcPtr() { return IsArc() ? reinterpret_cast<DBD_MiscArcData*>(this) : nullptr; }
    DBD_GeomArc* GetArc()
    {
        return IsArc() ? reinterpret_cast<DBD_GeomArc*>(reinterpret_cast<uint32_t*>(this) + 1) : nullptr;
    }
    DBD_MiscGraData* GetGraPtr()
    {
        if (!IsArc())
            return reinterpret_cast<DBD_MiscGraData*>(this);
        return m_first == DBD_NO_GRA_LINK ? nullptr : DBM_Addr<DBD_MiscGraData>(m_first & ~DBM_FREE_MARK);
    }

private:
    uint32_t m_first;
};

class DBD_GeomHdr;

// The data block: a 40-byte head, then `allocCount` 12-byte items.
class DBD_GeomData : public DBD_FlexData {
public:
    DBD_GeomData() = delete;
    DBD_GeomData(const DBD_GeomData&) = delete;
    DBD_GeomData& operator=(const DBD_GeomData&) = delete;

    int32_t GetAllocCount() const { return m_capacity; }
    int32_t GetUsedCount() const { return m_used; }
    void SetUsedCount(int32_t n) { m_used = n; }
    long GetAllocSize() const { return static_cast<long>(m_capacity) * 12; }
    long GetUsedSize() const { return static_cast<long>(m_used) * 12; }
    static long Size2Count(long bytes) { return bytes / 12; }
    static long Count2Size(long n) { return n * 12; }
    static long GetItemSize() { return 12; }

    int32_t GetWidth() const { return width; }
    DBD_GeomHdr* GetHeader() const { return DBM_Addr<DBD_GeomHdr>(header); }
    uint32_t GetFlags() const { return dataFlags; }
    int GetType() const { return static_cast<int>(dataFlags & 0xF); }
    void SetType(int t) { dataFlags |= static_cast<uint32_t>(t) & 0xF; }
    int IsCircle() const { return (dataFlags & 0x1) != 0; }
    int IsPoly() const { return (dataFlags & 0x2) != 0; }
    int IsSASHideFlag() const { return (dataFlags & DBD_GD_SAS_HIDE) != 0; }
    int IsSASDeleteFlag() const { return (dataFlags & DBD_GD_SAS_DELETE) != 0; }
    int IsSDBDeleteFlag() const { return (dataFlags & DBD_GD_SDB_DELETE) != 0; }
    int IsSASMarkFlag() const { return (dataFlags & DBD_GD_SAS_MARK) != 0; }
    void SetSASHideFlag(int on) { SetBit(DBD_GD_SAS_HIDE, on); }
    void SetSASDeleteFlag(int on) { SetBit(DBD_GD_SAS_DELETE, on); }
    void SetSDBDeleteFlag(int on) { SetBit(DBD_GD_SDB_DELETE, on); }
    void SetSASMarkFlag(int on) { SetBit(DBD_GD_SAS_MARK, on); }

    char* GetItems() { return reinterpret_cast<char*>(this) + 40; }
    const char* GetItems() const { return reinterpret_cast<const char*>(this) + 40; }
    DBD_GeomPoint* GetPoints() { return reinterpret_cast<DBD_GeomPoint*>(GetItems()); }
    const DBD_GeomPoint* GetPoints() const { return reinterpret_cast<const DBD_GeomPoint*>(GetItems()); }

    // The database and layer of the block's control; the layer is null for a
    // loose block.
    DBS_Database* GetDB() const;
    DBL_Layer* GetLayer() const;
    // Gives the block back to its layer.
    void DeleteData();
    // "s%d u%d w%d " and the names of the set flags, no line end.
    void Dump(SFM_File* file) const;
    // Releases the misc records of every used item (not for a circle).
    void DeleteMiscData();
    // Takes the 40-byte head and `itemBytes` item bytes of another block,
    // keeping its own capacity.
    void CopyFrom(const DBD_GeomData* src, long itemBytes);

    int32_t width;            // geometry width
    SYS_Ref header;           // owning header, 0 for a loose block
    uint32_t dataFlags;       // type and flags above
    uint32_t spare;           // y-band mask while loaded in a scanner
    SYS_Point workPoints[2];  // kept for the record's users

private:
    void SetBit(uint32_t b, int on) { dataFlags = on ? dataFlags | b : dataFlags & ~b; }
};
static_assert(sizeof(DBD_GeomData) == 40);

// The geometry header: 24 bytes in a fixed slot of a layer page.
class DBD_GeomHdr {
public:
    DBD_GeomHdr() = delete;
    DBD_GeomHdr(const DBD_GeomHdr&) = delete;
    DBD_GeomHdr& operator=(const DBD_GeomHdr&) = delete;

    // Creation through the default database.
    static DBD_GeomHdr* Create(long size, long layer, SGN_Type type, long depth);
    static DBD_GeomHdr* Create(long size, long usedBytes, long layer, const SYS_Point* points, SGN_Type type,
                               long depth);
    static DBD_GeomHdr* Create(const DBD_GeomHdr* src, long layer, long width, SGN_Type type, long depth);
    static DBD_GeomHdr* CreateTemp(long size, SGN_Type type);

    // Reading.
    long GetType() const { return DBM_TYPE_GEOMHDR; }
    SYS_String GetTypeTitle() const { return SYS_String("Geometry"); }
    DBD_GeomData* GetData() const { return DBM_Addr<DBD_GeomData>(m_data); }
    SYS_Ref GetDataRef() const { return m_data; }
    void SetDataRef(SYS_Ref r) { m_data = r; }
    char* GetDataPtr() const { return GetData()->GetItems(); }
    DBD_GeomPoint* GetFirstPoint() const { return GetData()->GetPoints(); }
    DBD_GeomPoint* GetPoint(long n) const { return GetData()->GetPoints() + n; }
    DBD_GeomPoint* GetLastPoint() const { return GetPoint(GetPointCount() - 1); }
    long GetPointCount() const { return GetData()->GetUsedCount(); }
    long GetWidth() const { return GetData()->GetWidth(); }
    DBD_GeomArc* GetArc(long n) const;
    long GetArcCount() const;
    long GetGraCount(uint32_t mask) const;
    long GetSelectedCount() const { return GetGraCount(DBD_MARK_SELECT); }
    long GetErasedCount() const { return GetGraCount(DBD_MARK_ERASE); }
    long GetHighlightedCount() const { return GetGraCount(DBD_MARK_HIGHLIGHT); }
    double GetLength() const;
    long GetParentType() const;
    DBC_Ctl* GetParentCtl() const;
    DB_RulesItem* const& GetRulesIndex() const;
    long GetRuleClear(const DBD_GeomHdr& other) const;

    uint32_t GetFlags() const { return m_flags & ~DBM_FREE_MARK; }
    void SetFlags(uint32_t f) { m_flags = f; }
    int IsTempGeom() const { return (m_flags & DBD_GH_TEMP) != 0; }
    int IsClockwise() const { return (m_flags & DBD_GH_CLOCKWISE) != 0; }
    int HasArcs() const { return (m_flags & DBD_GH_ARCS) != 0; }
    int IsFilled() const { return (m_flags & DBD_GH_FILLED) != 0; }
    int IsSketch() const { return (m_flags & DBD_GH_SKETCH) != 0; }
    int IsDBGeom() const { return (m_flags & DBD_GH_SCANNED) != 0; }
    int IsText() const { return (m_flags & DBD_GH_TEXT) != 0; }
    int IsViewNetColored() const { return (m_flags & DBD_GH_NETCOLOURED) != 0; }
    int IsLighted() const { return (m_flags & DBD_GH_LIGHTED) != 0; }
    int IsSelected() const { return (m_flags & DBD_GH_SELECTED) != 0; }
    int IsErased() const { return (m_flags & DBD_GH_ERASED) != 0; }
    int IsPartErased() const { return (m_flags & DBD_GH_PART_ERASED) != 0; }
    int IsHighlighted() const { return (m_flags & DBD_GH_HIGHLIGHTED) != 0; }
    int IsGlued() const { return (m_flags & DBD_GH_GLUED) != 0; }
    int HasGra() const { return (m_flags & DBD_GH_GRA_SUMMARY) != 0; }
    int HasMisc() const { return (m_flags & (DBD_GH_GRA_SUMMARY | DBD_GH_ARCS)) != 0; }
    void SetFilledFlag(int on) { SetBit(DBD_GH_FILLED, on); }
    void SetClockwiseFlag(int on) { SetBit(DBD_GH_CLOCKWISE, on); }

    SYS_GeomNode& GetNode() { return m_node; }
    const SYS_GeomNode& GetNode() const { return m_node; }
    SGN_Type GetNodeType() const { return m_node.GetGeomType(); }
    // The header whose node this is.
    static DBD_GeomHdr* FromNode(const SYS_GeomNode* n)
    {
        return reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<char*>(const_cast<SYS_GeomNode*>(n)) - 8);
    }
    // The owner node (type 4) on the node's ring; null without owner.
    SYS_GeomNode* GetOwnerNode() const;
    // Asks the owner's control to fill a container for the owner; 1 when
    // the geometry has an owner.
    int GetParentContainer(ODB_Container* container) const;
    SYS_Ref GetScanPrevRef() const { return m_scanPrev; }
    SYS_Ref GetScanNextRef() const { return m_scanNext; }
    void SetScanPrevRef(SYS_Ref r) { m_scanPrev = r; }
    void SetScanNextRef(SYS_Ref r) { m_scanNext = r; }

    // Changing; each change passes the undo hook first.
    void SetWidth(long w);
    void Insert(long bytePos, long n, const void* src);
    void InsertEmpty(long bytePos, long n);
    void Delete(long pos, long count);
    void DeleteWithOutMisc(long pos, long count);
    void DeleteBytes(long bytePos, long n);
    void DeleteAllMiscData(long from, long to);
    void DeleteMiscArcData(long from, long to);
    void DeleteMiscGraData(uint32_t mask, long from, long to);
    void SetMiscArcData(int n, int on) { SetMiscArcData(GetPoint(n), on); }
    void SetMiscArcData(DBD_GeomPoint* p, int on);
    void SetMiscGraData(int n, uint32_t mask, int on) { SetMiscGraData(GetPoint(n), mask, on); }
    void SetMiscGraData(DBD_GeomPoint* p, uint32_t mask, int on);
    int CopyMiscData(int arcsOnly, long from, long to);
    void CopyData(long size);
    void CopyDataFrom(const DBD_GeomData* block);
    void MoveData(long size);
    void MoveTempData(long size);
    DBD_GeomHdr* Copy(DBD_GeomHdr* target) const;
    void UpdateAllMiscFlags();
    void UpdateMiscArcFlags();
    void UpdateMiscGraFlags(uint32_t mask);
    void UneraseAll();
    void UnhighlightAll();
    void UnselectAll();
    void UnglueAll() { UnhighlightAll(); }
    int SetGraFlag(uint32_t mask, int on);
    int RecordModifyData(long newSize);
    void Delete();
    void DeleteWithOutMisc();

    // Scanner, sketches and drawing.
    void ScanInsert();
    void ScanModify();
    void ScanSetUpdate();
    void AddSketch();
    void AddXORSketch();
    void RemoveSketch();
    void DrawXORSketch();
    // Appends the geometry (transformed when a transform is given) to its
    // layer's draw buffer for the owner's object type.
    void AddToDrawGeomBuffer(const SYS_Transform* transform);
    void UpdatePointers(DBM_AddressTable* table);
    void Dump(SFM_File* file) const { GetData()->Dump(file); }

    // The control of the header's page.
    DBC_GeomCtl* GetGeomCtl() const { return static_cast<DBC_GeomCtl*>(DBM_Page::Of(this)->GetCtl()); }
    DBS_Database* GetDB() const;

protected:
    void SetBit(uint32_t b, int on) { m_flags = on ? m_flags | b : m_flags & ~b; }
    // The point's mark record (own or linked from its arc); null for none.
    static DBD_MiscGraData* GraOf(const DBD_GeomPoint* p);
    // Drops one reference of a mark record, freeing it at 0.
    void ReleaseGra(DBD_MiscGraData* g) const;
    // A new block of `size` bytes (the current capacity for 0) holding the
    // current head and items; null when no block could be had.
    DBD_GeomData* NewBlockCopy(long size) const;
    // Re-bases a point pointer after the block moved.
    DBD_GeomPoint* Rebase(DBD_GeomPoint* p, const DBD_GeomData* old) const;
    // The block's items as a group's (type 6) entries: the group code runs
    // the same call on every entry.
    int IsGroup() const { return GetNodeType() == SGN_GROUP; }
    int IsCircleGeom() const { return GetData()->IsCircle(); }

    uint32_t m_flags;       // header flag word
    SYS_Ref m_data;         // current data block
    SYS_GeomNode m_node;    // ring link, node type, index
    SYS_Ref m_scanPrev;     // layer scanner list
    SYS_Ref m_scanNext;
};
static_assert(sizeof(DBD_GeomHdr) == 24);

class DB_GeomGroup;

// Item 0 of a group: the group holding it as a sub-group (null at the top),
// its entry number there (-1 without parent) and the group's misc record.
struct DBD_GGParentData {
    SYS_Ref parent;
    int32_t index;
    SYS_Ref misc;
    DB_GeomGroup* GetParent() const { return DBM_Addr<DB_GeomGroup>(parent); }
};
static_assert(sizeof(DBD_GGParentData) == 12);

// An entry: a member geometry's node, a sub-group, or both, and a misc record.
struct DBD_GGroupData {
    SYS_Ref geom;
    SYS_Ref child;
    SYS_Ref misc;
    SYS_GeomNode* GetGeom() const { return DBM_Addr<SYS_GeomNode>(geom); }
    DB_GeomGroup* GetChild() const { return DBM_Addr<DB_GeomGroup>(child); }
};
static_assert(sizeof(DBD_GGroupData) == 12);

// A group of geometries (SGN type 6): item 0 is the parent entry, items 1
// onward the entries. Entry numbers are 0-based; entry k is item k + 1.
class DB_GeomGroup : public DBD_GeomHdr {
public:
    // A group on the layer (depth 0) with n zero entries and room for
    // `extra` more; parent entry {null, -1, null}.
    static DB_GeomGroup* Create(long n, long layer, long extra);
    static DB_GeomGroup* CreateTemp(long n, long extra);
    // Deep copy of a group onto a layer: member geometries and sub-groups
    // are copied too; the copy keeps the source's parent entry.
    static DB_GeomGroup* Create(const DBD_GeomHdr* src, long layer);

    DBD_GGParentData* GetParentDataPtr() const { return reinterpret_cast<DBD_GGParentData*>(GetDataPtr()); }
    DBD_GGroupData* GetItmDataPtr() const { return reinterpret_cast<DBD_GGroupData*>(GetDataPtr()) + 1; }
    long GetItmCount() const { return GetPointCount() - 1; }
    // The group as a group header; null for another node type.
    static DB_GeomGroup* Of(DBD_GeomHdr* h)
    {
        return h && h->GetNodeType() == SGN_GROUP ? static_cast<DB_GeomGroup*>(h) : nullptr;
    }

    // Inserts an entry as entry n (a sub-group that has a parent leaves it
    // first); later sub-groups are renumbered.
    void InsertItm(long n, const DBD_GGroupData& item);
    void AddItm(const DBD_GGroupData& item) { InsertItm(GetItmCount(), item); }
    // Removes entry n without deleting what it names.
    void ExcludeItm(long n);
    // Deletes the group, its member geometries and its sub-groups.
    void Delete();
    // Links every member geometry (through sub-groups too) to the owner
    // node and enters it into its layer scanner.
    void ScanInsert(SYS_GeomNode* owner);
    // The number of entries kept in the node index once installed.
    void SetEntryIndex() { GetNode().SetIndex(static_cast<int16_t>(GetItmCount())); }

private:
    // Deletion without leaving the parent: a sub-group deleted with its
    // parent.
    void DeleteTree(int leaveParent);
    // Adds `delta` to the index of every sub-group of entries from `from`.
    void Renumber(long from, int delta);
    // Copies the entries' geometries and sub-groups of `src` into this
    // group, whose block already holds `src`'s entries.
    void CopyMembers(long layer);
};
