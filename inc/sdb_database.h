// The geometry database object: at once the misc geometry, undo, temporary
// geometry and string controls, a member of the process-wide database list,
// and the owner of the controller table, the layers, the visibility and
// colour tables and the two sketch lists. `SDB` is the static facade that
// keeps the list and the default database every record operation uses.
#pragma once

#include <cstdint>

#include "scc_sync.h"
#include "sdb_layer.h"
#include "sysconv.h"
#include "sysgeom.h"

class DB_RulesItem;
class GNA_InheritanceEngine;
class LCC_Array;
class ODB_Container;
class ODB_GeomIter;
class ODB_PolyCrossIter;
class SYS_Filter;
class ODB_PolyGeomIter;
class UI_DrawArea;

class DBS_Database : public DBC_MiscGeomCtl,
                     public DBC_UndoCtl,
                     public DBC_TempGeomCtl,
                     public DBC_StringCtl,
                     public SCC_DListNode<DBS_Database> {
public:
    using DBC_MiscGeomCtl::operator new;
    using DBC_MiscGeomCtl::operator delete;
    // The database answers as its misc geometry control where the control
    // parts differ.
    using DBC_MiscGeomCtl::AddToPageMap;
    using DBC_MiscGeomCtl::GetAllocatedSize;
    using DBC_MiscGeomCtl::GetObjectCount;
    using DBC_MiscGeomCtl::GetTypeTitle;
    using DBC_MiscGeomCtl::GetUsedSize;
    using DBC_MiscGeomCtl::PrintFragmentation;
    using DBC_MiscGeomCtl::Read;
    using DBC_MiscGeomCtl::TestIntegrity;
    using DBC_MiscGeomCtl::Write;
    using DBC_MiscGeomCtl::ArenaRef;
    using DBC_MiscGeomCtl::IsInArena;
    using DBC_MiscGeomCtl::GetSelectedCount;
    using DBC_TempGeomCtl::GetLayer;
    using DBC_StringCtl::GetLayer;

    DBS_Database(long typeCount, long layerCount, long colourCount);
    DBS_Database(const DBS_Database&) = delete;
    DBS_Database& operator=(const DBS_Database&) = delete;
    ~DBS_Database() override;

    // Whole-database versions of the control operations.
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    long GetHighlightedCount() const override;
    long GetLightedCount() const override;
    void OnDBActivate(int on) override;
    void RecordSelection() override;
    void UnselectAll() override;
    void UnhighlightAll() override;
    void UnlightAll(int on) override;
    void SetFirstCheckpointStatus(int on) override;

    // Hooks and display state that a derived database gives meaning.
    virtual void Draw(const ODB_PolyGeomIter&) const {}
    virtual void Draw(const ODB_GeomIter&) const {}
    virtual void Draw(SYS_Box&) {}
    virtual void DrawGrid(SYS_Box&) {}
    virtual void DrawXORSketch(DBD_GeomHdr&) {}
    virtual void EnableNotifications(int on);
    virtual void Erase(SYS_Box&) {}
    virtual long GetAnimationColor(long) const { return m_animation; }
    virtual long GetBackgroundColor(long) const { return m_background; }
    virtual long GetBottomLayerNumber() const { return 2; }
    virtual SYS_String GetDBName() const { return SYS_String("Movaneth"); }
    virtual unsigned short GetDBRevision() const { return 0; }
    virtual UI_DrawArea* GetDrawArea() { return nullptr; }
    virtual SYS_String GetFileName() const { return SYS_String("Untitled"); }
    virtual long GetForegroundColor(long) const { return m_foreground; }
    // Highlight colour i; 0 (reported) outside the table.
    virtual long GetHighlightColor(long i) const;
    virtual GNA_InheritanceEngine* GetInheritanceEngine() const { return nullptr; }
    virtual void GetLayerName(long n, SYS_String* name);
    virtual SYS_Point GetOrigin() const { return SYS_Point(m_originX, m_originY); }
    virtual int GetQueryInfo(SYS_Point&, SYS_String*) { return 0; }

    // Spatial queries over every layer stack's scanners (sdb_query.cpp).
    // The filter's IsTrue(0) decides per scanner; it reads the layer index
    // and type through *pLayer and *pType, which the query points at its
    // own loop variables while it runs.
    int GetNearPoly(SYS_Filter& f, long** pLayer, long** pType, const SYS_Point& p, long radius,
                    ODB_PolyCrossIter* it, long* outLayer, long* outType, SYS_Point* outPoint, long* outDist) const;
    int GetQueryInfo(SYS_Filter& f, long** pLayer, long** pType, const SYS_Point& p, long radius, int flag,
                     SYS_String* text);
    int ClipSegment(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box, ODB_PolyCrossIter* it) const;
    int ClipCorner(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box, ODB_PolyCrossIter* it) const;
    long ClipAreaWindow(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box, LCC_Array* results) const;
    long ClipAreaCross(SYS_Filter& f, long** pLayer, long** pType, const SYS_Box& box, LCC_Array* results,
                       unsigned long clipFlags) const;
    int GetContainerByName(SYS_String typeTitle, SYS_String name, ODB_Container* c);
    virtual DB_RulesItem* const& GetRulesIndex(const DBD_GeomHdr&) const;
    virtual long GetRuleClear(const DBD_GeomHdr&, const DBD_GeomHdr&) const { return 0; }
    virtual SCC_Notifier* GetSelChangeEvent() { return &m_SelectionChangeEvent; }
    virtual SCC_Notifier* GetUndoRedoEvent() { return &m_UndoRedoEvent; }
    virtual long GetSelectColor(long) const { return m_select; }
    virtual long GetTextLength(const SYS_String&, long) const { return 0; }
    virtual long GetTextOffset(long) const { return 0; }
    virtual long GetTextAscendingHeight() const { return 0; }
    virtual long GetTextFontHeight() const { return 0; }
    virtual long GetTopLayerNumber() const { return 1; }
    virtual SYS_UnitType GetUnitType() const { return m_unitType; }
    virtual int IsVisible(long type) const;
    virtual void NotifyAll(int code);
    virtual void NotifyAll();
    virtual int OnRead(CArchive&, SYS_String&, unsigned short, unsigned short) { return 1; }
    virtual int OnWrite(CArchive&) { return 1; }
    virtual void OnUpdatePointers() {}
    virtual int ProcessTest(SFM_File*) { return 1; }
    virtual void PutTestRecord(SYS_String, SFM_File*, const SYS_Box&, int) {}
    virtual void Redraw(SYS_Box*, int) {}
    virtual void Redraw(SYS_Box&) {}
    virtual void SendNotify();
    virtual void SetAnimationColor(long c);
    virtual void SetBackgroundColor(long c);
    virtual void SetColor(long layer, long type, long colour);
    virtual void OnSetDBModified() {}
    virtual void SetDrawArea(UI_DrawArea*) {}
    virtual void SetForegroundColor(long c);
    virtual void SetHighlightColor(long c, int i);
    virtual void SetOrigin(SYS_Point p);
    virtual void SetSelectColor(long c);
    virtual void SetRedrawBox(SYS_Box*) {}
    virtual void SetUnitType(SYS_UnitType u);
    virtual void SetVisible(long type, int on, long layer);

    // Controller table, counts and layers.
    long GetCtlCount() const { return m_typeCount; }
    int IsValidDbType(long t) const { return t >= 0 && t < m_typeCount; }
    DBC_Ctl* GetCtl(long t) const { return IsValidDbType(t) ? m_ctlTable[t] : nullptr; }
    DBC_Ctl** GetCtlSlot(long t) const { return IsValidDbType(t) ? &m_ctlTable[t] : nullptr; }
    long GetLayerCount() const { return m_layerCount; }
    DBL_Layer* GetLayer(int i) const;
    DBL_MultiLayer* GetMultiLayer(long i) const { return i >= 0 && i < m_layerCount ? m_layers[i] : nullptr; }
    void CreateAllLayers(long count);
    long CreateLayer();
    // The stack of that layer and depth, made when missing; null (reported)
    // for a layer or depth outside the tables.
    DBL_Layer* CreateLayerStack(long layer, long depth);
    // The covering list of a layer and its count; 0 and a null list outside.
    long GetAllLayers(long layer, DBL_Layer*** list) const;
    void DeleteLayer(int) {}

    long GetComplimentaryColor(long i) const;
    long GetHighlightColorCount() const { return m_highlightCount; }

    // Sketch lists: newest entry first.
    void AddSketch(DBD_GeomHdr* g);
    void AddXORSketch(DBD_GeomHdr* g);
    void RemoveSketch(DBD_GeomHdr* g);
    DBD_GeomHdr* GetNextSketch(DBD_GeomHdr* g) const;
    DBD_GeomHdr* GetNextXORSketch(DBD_GeomHdr* g) const;
    void SetSketchColor(long c) { m_sketch.SetColor(c); }
    long GetSketchColor() const { return m_sketch.GetColor(); }
    void SetXORSketchColor(long c) { m_xorSketch.SetColor(c); }
    long GetXORSketchColor() const { return m_xorSketch.GetColor(); }
    void SetSketchVisible(int on) { m_sketch.SetVisible(on); }
    int IsSketchVisible() const { return m_sketch.IsVisible(); }
    void SetXORSketchVisible(int on) { m_xorSketch.SetVisible(on); }
    int IsXORSketchVisible() const { return m_xorSketch.IsVisible(); }
    void StartXORSketch() {}
    void EndXORSketch() {}

    long GetSelectedCount() const;
    int IsEmpty() const;

    void SetDBModified(int flag);
    int IsDBModified() const { return m_modified; }
    void SetDBSelected(int flag);
    int IsDBSelected() const { return m_selected; }
    void SetAllowSaveGarbageFlag(int f) { m_allowSaveGarbage = f; }
    int GetAllowSaveGarbageFlag() const { return m_allowSaveGarbage; }

    long GetOriginX() const { return m_originX; }
    long GetOriginY() const { return m_originY; }
    void SetOriginX(long x);
    void SetOriginY(long y);

    // Records.
    DBD_GeomHdr* CreateGeom(long size, long layer, SGN_Type kind, long depth);
    void DeleteGeom(DBD_GeomHdr* g);
    DBD_GeomData* CreateGeomData(long size, long layer, long depth);
    void DeleteGeomData(DBD_GeomHdr* g);
    DBD_GeomHdr* CreateTempGeom(long size, SGN_Type kind) { return CreateTempObject(size, kind); }
    DBD_MiscArcData* CreateMiscArcData() { return CreateArcData(); }
    DBD_MiscGraData* CreateMiscGraData() { return CreateGraData(); }
    void DeleteMiscArcData(DBD_MiscArcData* d) { DeleteArcData(d); }
    void DeleteMiscGraData(DBD_MiscGraData* d) { DeleteGraData(d); }
    DBD_StringHdr* CreateString(long size) { return DBC_StringCtl::CreateObject(size); }
    DBD_StringData* CreateStringData(long size) { return DBC_StringCtl::CreateData(size); }
    void DeleteString(DBD_StringHdr* s) { DBC_StringCtl::DeleteObject(s); }
    void DeleteStringData(DBD_StringData* d) { DBC_StringCtl::DeleteData(d); }

    // Undo and checkpoints.
    void EnableDBUndo(int on);
    int IsDBUndoEnabled() const { return DBC_UndoCtl::IsUndoEnabled(); }
    int IsTempCheckpointEnabled() const { return DBC_UndoCtl::IsTempCheckpointEnabled(); }
    void EnableTempCheckpoint();
    void DisableTempCheckpoint();
    long RecordCheckpoint(const SYS_String& name);
    long RecordCheckpoint(const SYS_String* name);
    long RecordTempCheckpoint();
    void Undo(long number);
    void Redo(long number);
    void GroupUndo(long number);
    void GroupRedo(long number);
    void SyncUndo(long number);
    void SyncRedo(long number);
    using DBC_UndoCtl::OnBeforeDeleteDB;
    using DBC_MiscGeomCtl::OnBeforeDeleteDB;

    void CollectGarbage();
    // Sizes the garbage-collection tables of the database's own controls
    // and layers; 0 (none kept) when one cannot be had.
    int PrepareGarbageCollection();
    void InitializeScanner(int flag);
    void TerminateScanner(int flag);
    void UpdateScanner();

    DBM_AddressTable& GetAddressTable() { return m_addressTable; }

    // Saved database (sdb_persist.cpp).
    enum DBS_SaveMode { DBS_SAVE_COLLECT = 0, DBS_SAVE_PLAIN = 1, DBS_SAVE_GARBAGE = 2 };
    static unsigned short GetSDBRevision() { return 5; }
    // 1 when written; 0 when refused or a section failed.
    int WriteDB(CArchive& ar, DBS_SaveMode mode);
    // 1 when read; 0 when the file is refused, short or inconsistent.
    int ReadDB(CArchive& ar, int collect);
    // Relocates every control, layer and the strings through the address table.
    using DBC_MiscGeomCtl::UpdatePagePointers;
    void UpdatePagePointers();
    // Relocates one stored pointer of the derived class.
    void UpdateDBPointer(void** p);

    // Memory reports and total sizes (sdb_stats.cpp); a null file gets nothing.
    void PrintDBStatistics(SFM_File* f);
    void PrintDBFragmentation(SFM_File* f);
    long GetTotalGeomCount() const;
    long GetTotalGeomAllocatedSize() const;
    long GetTotalGeomUsedSize() const;
    long GetTotalAllocatedSize();
    long GetTotalUsedSize();

    static SYNC<SYS_Point> origin_sync;
    static SCC_Notifier m_SelectionChangeEvent;
    static SCC_Notifier m_UndoRedoEvent;

private:
    // Calls f on every registered control, in slot order.
    template <class F>
    void ForEachCtl(F f) const
    {
        for (long t = 0; t < m_typeCount; ++t)
            if (DBC_Ctl* c = m_ctlTable[t])
                f(c);
    }
    template <class F>
    void ForEachLayer(F f) const
    {
        for (long i = 0; i < m_layerCount; ++i)
            if (m_layers[i])
                f(m_layers[i]);
    }
    // The stack that holds a layer geometry; null for any other header.
    DBL_Layer* FindLayerOf(DBD_GeomHdr* g) const;
    void SetStateBit(int bit, int on);
    void StoreColour(long& field, long c, const char* message);
    void UnlinkSketch(DBD_GeomHdr* g);
    void AddToSketchList(SDB_Scanner& list, DBD_GeomHdr* g, uint32_t flag);

    DBM_AddressTable m_addressTable;       // relocation while a saved database is read
    long m_animation = 15;
    long m_background = 0;
    DBC_Ctl** m_ctlTable = nullptr;        // one slot per object type; controls not owned
    int m_modified = 0;
    int m_selected = 0;
    long m_foreground = 15;
    long m_highlightCount = 0;
    long* m_highlight = nullptr;           // null when the count is 0
    DBL_MultiLayer** m_layers = nullptr;   // one per layer
    long m_typeCount = 0;
    long m_layerCount = 0;
    long m_select = 15;
    SDB_Scanner m_sketch;                  // newest first; colour 14
    SDB_Scanner m_xorSketch;               // colour 15
    unsigned char* m_visible = nullptr;    // bit 0: objects of the type are visible
    SYS_UnitType m_unitType{};
    long m_originX = 0;
    long m_originY = 0;
    int m_allowSaveGarbage = 1;
};

typedef SCC_DNList<DBS_Database, 0> DBS_DatabaseList;

// Memory estimate of one scan index (0 for none): 1,000 bytes for the scan
// record, 18 per slot of its slider's active list (84 more per slider
// snapshot beyond the first), 16 per event, 8 per crossing point and 88 per
// segment record. The counts come from the scan-line engine.
long SDB_ScanMemorySize(long sliderSlots, long snapshots, long events, long crossPoints, long segments);
long GetScanAllocatedSize(const SAS_Scan* scan);
long GetScanUsedSize(const SAS_Scan* scan);

class SDB {
public:
    SDB();
    SDB(const SDB&) = delete;
    SDB& operator=(const SDB&) = delete;
    ~SDB();

    static DBS_Database* GetDefaultDB() { return default_db; }
    static DBS_Database* GetPrimeDB() { return prime_db; }
    static DBS_Database* GetTempDB() { return temp_db; }
    static DBS_DatabaseList& GetDBList() { return db_list; }
    static DBS_Database* GetNextDB(DBS_Database* db) { return db ? db->m_next : db_list.GetFirst(); }
    static void SetDefaultDB(DBS_Database* db);
    static void SetTempDB();
    static void SetPrimeDB();
    static void UseTempDB(DBS_Database* db);
    static void AddDB(DBS_Database* db);
    static void RemoveDB(DBS_Database* db);
    // A record control of the application enters itself at its object type
    // in the database constructed last. 0 (reported as "Bad parameter")
    // without a database or for a type outside its controller table.
    static int RegisterCtl(DBC_Ctl* ctl, long type);
    int GetDummy() const { return m_dummy; }

    static DBS_DatabaseList db_list;
    static DBS_Database* default_db;
    static DBS_Database* prime_db;
    static DBS_Database* temp_db;

private:
    int m_dummy = 0;
};

// The usual query filter: one layer, one type, or both (-1 for any).
class DBS_SelFilter : public SYS_Filter {
public:
    DBS_SelFilter() = default;
    DBS_SelFilter(long layer, long** layerSlot, long type, long** typeSlot)
        : m_layer(layer), m_type(type), m_layerSlot(layerSlot), m_typeSlot(typeSlot)
    {
    }
    int IsTrue(intptr_t) const override;

private:
    long m_layer = -1;
    long m_type = -1;
    long** m_layerSlot = nullptr;
    long** m_typeSlot = nullptr;
};
