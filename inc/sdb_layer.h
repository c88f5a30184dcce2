// Layers of the geometry database: a layer stack (`DBL_Layer`) is the
// geometry control of one layer and depth with one scanner per object type;
// a layer (`DBL_MultiLayer`) owns the stacks that start on it, by depth, and
// lists every stack that covers it.
#pragma once

#include <cstdint>

#include "sdb_scanner.h"

class ODB_GeomIter;
class ODB_PolyGeomIter;
class SDB_Rule;
struct DBL_DrawBuffer;

class DBL_Layer : public DBC_GeomCtl {
public:
    enum : uint32_t { kVisible = 0x2, kSelectable = 0x4, kNegative = 0x8 };

    // A layer without database, scanners or rule.
    DBL_Layer();
    DBL_Layer(DBS_Database* db, long typeCount);
    DBL_Layer(const DBL_Layer&) = delete;
    DBL_Layer& operator=(const DBL_Layer&) = delete;
    ~DBL_Layer() override;

    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    DBS_Database* GetDB() override { return m_db; }
    SYS_String GetTypeTitle() override;
    void UpdatePagePointers(DBM_AddressTable* t) override;
    // Stack section: title, layer flags, scanners, geometry (sdb_persist.cpp).
    int Write(CArchive& ar, int withGarbage) override;
    int Read(CArchive& ar, unsigned short revision) override;
    int CheckLayerPointers(const DBM_AddressTable& table);
    DBL_Layer* GetLayer() override { return this; }
    long GetLayerDepth() override { return m_depth; }
    long GetLayerNumber() override { return m_number; }

    void SetLayerNumber(long n) { m_number = static_cast<int32_t>(n); }
    void SetLayerDepth(long d) { m_depth = static_cast<int32_t>(d); }
    SDB_Rule* GetRule() const { return m_rule; }
    void SetTempScanner(SAS_Scan* s) { m_tempScanner = s; }
    SAS_Scan* GetTempScanner() const { return m_tempScanner; }
    long GetScannerCount() const { return m_scannerCount; }
    // Listing of the scanners' geometry lists: every type (-1) or one;
    // nothing for empty lists (sdb_stats.cpp).
    void Dump(SFM_File* f, long type);
    // Scanner of a type; null outside the table.
    SDB_Scanner* GetScanner(long type) const;

    DBD_GeomHdr* CreateGeom(long size, SGN_Type kind) { return CreateObject(size, kind); }
    void DeleteGeom(DBD_GeomHdr* g) { DeleteObject(g); }
    DBD_GeomData* CreateGeomData(long size) { return CreateData(size); }
    void DeleteGeomData(DBD_GeomData* d) { DeleteData(d); }

    int IsLayerVisible() const { return (m_flags & kVisible) != 0; }
    int IsLayerSelectable() const { return (m_flags & kSelectable) != 0; }
    int IsLayerNegative() const { return (m_flags & kNegative) != 0; }
    void SetLayerVisible(int on);
    void SetLayerSelectable(int on) { SetFlag(kSelectable, on); }
    void SetLayerNegative(int on) { SetFlag(kNegative, on); }
    uint32_t GetLayerFlags() const { return m_flags; }

    long GetGeomColor(long type) const;
    long GetSpecialColor(long type) const;
    int IsGeomVisible(long type) const;
    void SetGeomColor(long type, long colour);
    void SetGeomVisible(long type, int on);
    void SetSpecialColor(long type, long colour);
    void SetDefaultSpecialColor();

    DBD_GeomHdr* GetNextGeom(DBD_GeomHdr* g, long type) const;
    // Sets the iterator on the geometry after its header (the first one
    // for an unbound iterator); 0, with the iterator empty, at the end or
    // at a geometry that is neither a circle nor a polygon.
    int GetNextGeomIter(ODB_GeomIter* it, long type) const;
    DBD_GeomHdr* GetNextPoly(DBD_GeomHdr* p, long type) const;

    void InsertGeomIntoScanner(DBD_GeomHdr* g, long type);
    void ModifyGeomInScanner(DBD_GeomHdr* g, long type);
    void RemoveGeomFromScanner(DBD_GeomHdr* g, long type);
    void SetScannerUpdateFlag(long type);

    void UpdateScanner();
    void InitializeScanner(int flag);
    void TerminateScanner(int flag);

    // Draw buffer: per object type, polygon iterators on the geometries
    // handed over for drawing (DBD_GeomHdr::AddToDrawGeomBuffer), in the
    // order they came. A temporary copy made for a transform belongs to the
    // buffer: cleared, the buffer deletes it; when the layer goes with its
    // database, it goes with the database's temporary pages.
    long GetDrawBufferCount(long type) const;
    // Entry i of a type's buffer; null outside the buffer.
    const ODB_PolyGeomIter* GetDrawBufferEntry(long type, long i) const;
    // Appends an entry, taking ownership of `temp` when given; null (and
    // `temp` deleted) for a type outside the scanner table.
    ODB_PolyGeomIter* AddDrawBufferEntry(long type, DBD_GeomHdr* temp);
    void ClearDrawBuffer(long type);
    void ClearDrawBuffers();

private:
    // Forgets the entries without deleting the copies: a layer goes only in
    // the database's destructor, where the controls can no longer be asked.
    void DropDrawBuffers();
    void SetFlag(uint32_t bit, int on) { m_flags = on ? m_flags | bit : m_flags & ~bit; }
    // Marks the database modified and journals one 4-byte word of this
    // layer's memory before a display change.
    void JournalWord(int32_t* word);

    SDB_Scanner* m_scanners = nullptr;  // one per object type, in the record arena
    int32_t m_number = 0;               // layer the stack starts on
    int32_t m_depth = 0;                // spans layers number .. number + depth
    uint32_t m_flags = kVisible | kSelectable;
    int32_t m_scannerCount = 0;
    DBS_Database* m_db = nullptr;
    SAS_Scan* m_tempScanner = nullptr;  // not used by the layer itself
    SDB_Rule* m_rule = nullptr;         // clearance rules of the layer
    DBL_DrawBuffer* m_drawBuffer = nullptr;  // made on the first entry
};

class DBL_MultiLayer {
public:
    DBL_MultiLayer() = default;
    DBL_MultiLayer(const DBL_MultiLayer&) = delete;
    DBL_MultiLayer& operator=(const DBL_MultiLayer&) = delete;
    virtual ~DBL_MultiLayer();

    virtual void PrintFragmentation(SFM_File* f);

    void InitiateLayerStacks(DBS_Database* db, long typeCount, long number, long layerCount);
    DBL_Layer* CreateLayerStack(long depth);
    void AddLayer(DBL_Layer* l);
    void OnCreateLayerStack(DBL_Layer* l);
    void OnCreatePrimeLayer();
    void OnDeletePrimeLayer(long) {}

    // The stack of that depth; null for a depth outside the stack table.
    DBL_Layer* GetLayerStack(long depth) const;
    DBL_Layer* GetPrimeLayer() const { return m_coverCount ? m_cover[0] : nullptr; }
    long GetAllLayers(DBL_Layer*** list) const
    {
        *list = m_cover;
        return m_coverCount;
    }
    long GetLayerNumber() const { return m_number; }
    long GetStackSlots() const { return m_slots; }
    long GetLowestDepth() const { return m_lowest; }
    long GetHighestDepth() const { return m_highest; }

    void EnableUndo(int on);
    void EnableTempCheckpoint(int on);
    void SetCheckpointStatus(int on);
    void UpdateScanner();
    void InitializeScanner(int flag);
    void TerminateScanner(int flag);
    void CollectGarbagePass1();
    void CollectGarbagePass2();
    void CollectGarbagePass3();
    void UpdatePagePointers(DBM_AddressTable* t);
    // Layer section: stack slots, then per depth a present word and the
    // stack's section (sdb_persist.cpp).
    int Write(CArchive& ar, int withGarbage);
    int Read(CArchive& ar, unsigned short revision);
    int CheckPagePointers(const DBM_AddressTable& t);
    long GetAllocatedSize();
    long GetUsedSize();
    long GetGeomCount();

    // Depth walk: depth 0, then lowest .. highest depth, existing stacks only.
    template <class F>
    void ForEachStack(F f) const
    {
        if (!m_stacks || m_highest < 0)
            return;
        if (m_stacks[0])
            f(m_stacks[0]);
        for (long d = m_lowest ? m_lowest : 1; d <= m_highest && d < m_slots; ++d)
            if (m_stacks[d])
                f(m_stacks[d]);
    }

private:
    DBS_Database* m_db = nullptr;
    long m_typeCount = 0;
    DBL_Layer** m_stacks = nullptr;  // by depth
    long m_slots = 0;                // size of the stack table
    long m_lowest = 0;               // smallest depth above 0 with a stack; 0 while none
    long m_highest = 0;              // largest depth with a stack
    long m_number = -3;              // index in the database's layer table
    DBL_Layer** m_cover = nullptr;   // every stack covering this layer; entry 0 the prime layer
    long m_coverCount = 0;
};
