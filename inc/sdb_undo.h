// Undo log of the geometry database: a ring of 64 KB pages in the record
// arena holding variable-length undo records one after the other, divided
// into steps by checkpoint records; the abstract undo interface that every
// record control implements; and the switchable log that a database embeds.
// Every word of an undo record that names memory is a 32-bit arena
// reference, so records keep their 16-byte headers.
#pragma once

#include <cstdint>

#include "scc_arr.h"
#include "sdb_memory.h"
#include "sysstr.h"

class DBU_Ctl;
class DBU_Data;
class SFM_File;
class SYS_Box;

// Kind and state bits of an undo record's flag word.
enum : uint32_t {
    DBU_CREATE_OBJECT = 0x0001,
    DBU_DELETE_OBJECT = 0x0002,
    DBU_MODIFY_OBJECT = 0x0004,      // copy of the object's bytes; user record: plain memory
    DBU_MODIFY_DATA = 0x0008,        // old data block; user record: one saved word
    DBU_TEMP = 0x0010,               // written for a temp checkpoint span
    DBU_CHECKPOINT = 0x0020,
    DBU_HAS_DATA = 0x0040,           // data and a 16-byte trailer follow the header
    DBU_NOP = 0x0080,                // dead record
    DBU_GEOM_CTL = 0x0100,           // the control is a geometry control
    DBU_MODIFY_INTERFACE = 0x0200,
    DBU_CHAINED = 0x0400,            // value word is the node's previous interface record
    DBU_SELECT_OBJECT = 0x0800,
    DBU_EVENT_SCAN_INSERT = 0x1000,
    DBU_EVENT_SCAN_REMOVE = 0x2000,
    DBU_REPLAY_MASK = 0x3A0F,        // kinds that Undo and Redo dispatch
    DBU_OWNED_DATA_MASK = 0x020B,    // kinds whose value word may own control memory
};

// The undo interface of a record control. Controls are named by undo
// records, so they live in the record arena.
class DBU_Ctl : public DBM_ArenaObject {
public:
    enum : uint32_t { kUndoEnabled = 1, kTempCheckpoint = 2, kCheckpointSet = 4 };

    void EnableUndo(int on) { SetBit(kUndoEnabled, on); }
    int IsUndoEnabled() const { return (m_state & kUndoEnabled) != 0; }
    void EnableTempCheckpoint(int on) { SetBit(kTempCheckpoint, on); }
    int IsTempCheckpointEnabled() const { return (m_state & kTempCheckpoint) != 0; }
    void SetCheckpointStatus(int on) { SetBit(kCheckpointSet, on); }
    int IsCheckpointSet() const { return (m_state & kCheckpointSet) != 0; }
    uint32_t GetUndoState() const { return m_state; }
    void SetUndoState(uint32_t s) { m_state = s; }

    virtual void EnableRecording(void*) {}
    virtual void EnableTempRecording(void*) {}
    virtual void GetExtents(DBU_Data*, SYS_Box*) {}
    virtual int GetUndoInfo(void*, SYS_String*) { return 0; }
    virtual int IsGeomCtl() { return 0; }
    virtual void MarkUndoData(DBU_Data*, int) {}
    virtual void OnBeforeDeleteDB(DBU_Data*) {}
    virtual void RedoCreateObject(DBU_Data*) {}
    virtual void RedoDeleteObject(DBU_Data*) {}
    virtual void RedoEvent(DBU_Data*, unsigned long) {}
    virtual void RedoModifyData(DBU_Data*) {}
    virtual void RedoModifyObject(DBU_Data*) {}
    virtual void RedoModifyInterface(DBU_Data*) {}
    virtual void RedoSelectObject(DBU_Data*) {}
    virtual void RemoveUndoData(DBU_Data*) {}
    virtual void UndoCreateObject(DBU_Data*) {}
    virtual void UndoDeleteObject(DBU_Data*) {}
    virtual void UndoEvent(DBU_Data*, unsigned long) {}
    virtual void UndoModifyData(DBU_Data*) {}
    virtual void UndoModifyObject(DBU_Data*) {}
    virtual void UndoModifyInterface(DBU_Data*) {}
    virtual void UndoSelectObject(DBU_Data*) {}

protected:
    DBU_Ctl() = default;
    DBU_Ctl(const DBU_Ctl&) = default;
    DBU_Ctl& operator=(const DBU_Ctl&) = default;
    ~DBU_Ctl() = default;

private:
    void SetBit(uint32_t bit, int on) { m_state = on ? m_state | bit : m_state & ~bit; }

    uint32_t m_state = 0;  // kUndoEnabled, kTempCheckpoint, kCheckpointSet
};

// One undo record: a 16-byte header, and with DBU_HAS_DATA `value` bytes of
// data (padded to a multiple of 4) and a trailer repeating the header, so that the log can be walked
// backwards. In a checkpoint record `object` links the next checkpoint,
// `value` is the name size (0: unnamed) and `control` the number.
class DBU_Data {
public:
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t f) { m_flags = f; }
    uint32_t GetKind() const { return m_flags & DBU_REPLAY_MASK; }
    SYS_Ref GetObjectRef() const { return m_object; }
    void* GetObject() const { return DBM_Addr(m_object); }
    void SetObjectRef(SYS_Ref r) { m_object = r; }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t v) { m_value = v; }
    SYS_Ref GetCtlRef() const { return m_control; }
    DBU_Ctl* GetCtl() const { return DBM_Addr<DBU_Ctl>(m_control); }
    void SetCtlRef(SYS_Ref r) { m_control = r; }
    char* GetData() { return reinterpret_cast<char*>(this) + 16; }
    const char* GetData() const { return reinterpret_cast<const char*>(this) + 16; }

    int IsCheckpoint() const { return (m_flags & DBU_CHECKPOINT) != 0; }
    int IsTempCheckpoint() const { return IsCheckpoint() && (m_flags & DBU_TEMP); }
    int IsUserCheckpoint() const { return IsCheckpoint() && !(m_flags & DBU_TEMP); }
    // A record without a control that the user wrote over plain memory.
    int IsUserRecord() const { return m_control == 0 && GetKind() != 0; }
    int32_t GetNumber() const { return static_cast<int32_t>(m_control); }
    DBU_Data* GetNextCheckpoint() const { return DBM_Addr<DBU_Data>(m_object); }

    // Data areas are padded to whole words so that every record header and
    // trailer stays word-aligned.
    static uint32_t Padded(uint32_t n) { return (n + 3) & ~3u; }
    // 16, or the padded data size + 32.
    uint32_t GetSize() const { return (m_flags & DBU_HAS_DATA) ? Padded(m_value) + 32 : 16; }
    // Sets DBU_HAS_DATA and copies the header behind `value` data bytes.
    void WriteTrailer();

    void EnableRecording();
    void EnableTempRecording();
    void RemoveUndoData();
    void EnableRecordingAndRemoveUndoData();
    void EnableRecordingAndRemoveTempUndoData();
    void MarkUndoData(int flag);
    void GetExtents(SYS_Box* box);
    void Undo() { Replay(0); }
    void Redo() { Replay(1); }
    void Dump(SFM_File* file);

    DBU_Data& operator=(const DBU_Data&) = default;

private:
    void Replay(int redo);

    uint32_t m_flags;
    SYS_Ref m_object;
    uint32_t m_value;
    SYS_Ref m_control;
};
static_assert(sizeof(DBU_Data) == 16);

// A named checkpoint that Undo or Redo can reach.
struct DBU_ChkInfo {
    int32_t number = 0;
    SYS_String name;
};

// The log: a ring of undo pages and the cursors over it.
class DBM_UndoPageList {
public:
    static constexpr uint32_t kMaxData = DBM_PAGE_SIZE - DBM_UndoPage::kHeader - 32;  // 65,484

    DBM_UndoPageList() = default;
    DBM_UndoPageList(const DBM_UndoPageList&) = default;
    DBM_UndoPageList& operator=(const DBM_UndoPageList&) = default;
    ~DBM_UndoPageList() { DeleteAllPages(); }

    // size / 65,536 + 1 pages owned by `owner`; 1 when all were reserved.
    int Initiate(long size, SYS_Ref owner);
    DBM_UndoPage* CreatePage(SYS_Ref owner, long);
    void DeletePage(DBM_UndoPage* page);
    void DeleteAllPages();
    void Disable();

    // Recording; 0 (or null) while no first checkpoint exists.
    DBU_Data* CreateObject(long dataSize);
    int RecordCreateObject(void* object, DBU_Ctl* ctl);
    int RecordDeleteObject(void* object, long value, DBU_Ctl* ctl);
    int RecordModifyData(void* object, long value, DBU_Ctl* ctl);
    int RecordModifyTempData(void* object, long value, DBU_Ctl* ctl);
    int RecordModifyObject(void* object, long size, DBU_Ctl* ctl);
    int RecordModifyTempObject(void* object, long size, DBU_Ctl* ctl);
    int RecordSelection(void* object, DBU_Ctl* ctl);
    int RecordEvent(void* object, long value, DBU_Ctl* ctl, unsigned long kind);
    int RecordFix(void* object, long value, DBU_Ctl* ctl);
    int RecordVar(void* address, long size, DBU_Ctl* ctl);
    // A user record over arena memory (no control): size 0 saves one word.
    int RecordUser(void* object, long size, uint32_t temp);
    DBU_Data* BeginRecordingInterface();
    DBU_Data* EndRecordingInterface(void* object, void* previous, DBU_Ctl* ctl);
    // The first entry of an interface node that lives outside the arena: the
    // data field holds the node's undo name (DBR_IntNode::TakeUndoName).
    DBU_Data* EndRecordingInterfaceNode(void* object, uint32_t nodeName, DBU_Ctl* ctl);

    long RecordCheckpoint(const SYS_String* name);
    long RecordTempCheckpoint();
    long SyncRecordCheckpoint();

    void Undo(long number) { Replay(number, 0); }
    void Redo(long number) { Replay(number, 1); }
    void SyncUndo(long number) { SyncReplay(number, 0); }
    void SyncRedo(long number) { SyncReplay(number, 1); }

    int IsActive() const { return m_firstCheckpoint != 0; }
    int IsUndoAvailable() const { return IsActive() && m_position != m_logStart; }
    int IsRedoAvailable() const { return IsActive() && m_position != m_logEnd; }
    long GetCheckpointNumber() const;
    int GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& list);
    int GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& list);
    int SyncFindUndoCheckpoint(long number) const;
    int SyncFindRedoCheckpoint(long number) const;
    long GetAllocatedSize() const { return m_allocated; }
    static DBM_UndoPage* GetOwningPage(const DBU_Data* r) { return static_cast<DBM_UndoPage*>(PageOf(r)); }
    int ShiftLeft();
    int ShiftRight();

    void RemoveUndoData(long number);
    void EnableRecordingAndRemoveUndoData(long number);
    void EnableRecording();
    void EnableTempRecording();
    void EnableRecordingAndRemoveTempUndoData(long number);
    void MarkUndoData(int flag);
    static void DestroyInterfaceRecords(DBU_Data* record);
    void OnBeforeDeleteDB();
    void Dump(SFM_File* file);

    // Cursors, for tests and the writers that fill records inline.
    DBU_Data* GetPosition() const { return Rec(m_position); }
    DBU_Data* GetLogStart() const { return Rec(m_logStart); }
    DBU_Data* GetLogEnd() const { return Rec(m_logEnd); }
    DBU_Data* GetFirstCheckpoint() const { return Rec(m_firstCheckpoint); }
    DBU_Data* GetCurrentUserCheckpoint() const { return Rec(m_userCheckpoint); }
    DBU_Data* GetCurrentTempCheckpoint() const { return Rec(m_tempCheckpoint); }
    DBM_UndoPage* GetFirstPage() const { return DBM_Addr<DBM_UndoPage>(m_firstPage); }
    int32_t GetPageCount() const { return m_pageCount; }

private:
    static DBU_Data* Rec(SYS_Ref r) { return DBM_Addr<DBU_Data>(r); }
    static void* PageOf(const void* r) { return DBM_Addr(SYS_Arena::PageOf(DBM_Ref(r))); }
    DBM_UndoPage* Page() const { return DBM_Addr<DBM_UndoPage>(m_currentPage); }
    void SetPageOf(SYS_Ref r) { m_currentPage = SYS_Arena::PageOf(r); }
    // One record forward or back, moving the current page across the ring.
    SYS_Ref Next(SYS_Ref r);
    SYS_Ref Prev(SYS_Ref r);
    // Opens a record whether or not the log is active; null without a page.
    DBU_Data* Open(long dataSize);
    // Moves to the next page of the ring for a new record, giving up the
    // oldest steps or growing the ring; 0 when no page could be reserved.
    int NextPageForWriting();
    // Drops the records after the position up to the log end (the redo
    // tail), stopping after the checkpoint numbered `stop`.
    void DropTail(long stop);
    int RecordPlain(void* object, uint32_t value, DBU_Ctl* ctl, uint32_t kind);
    int RecordCopy(void* object, long size, DBU_Ctl* ctl, uint32_t kind);
    void ReachCheckpoint(DBU_Data* r);
    void Replay(long number, int redo);
    void SyncReplay(long number, int redo);
    int Fill(DBU_Data* r, void* object, uint32_t value, DBU_Ctl* ctl, uint32_t kind);
    void ReleaseFrom(SYS_Ref r, long number);
    long Checkpoint(const SYS_String* name, int sync);
    long FinishCheckpoint(int32_t number, const SYS_String* name);
    DBU_Data* PreviousUserCheckpoint(SYS_Ref of) const;

    SYS_Ref m_firstPage = 0;
    int32_t m_pageCount = 0;
    SYS_Ref m_currentPage = 0;      // the page holding the position
    SYS_Ref m_logStart = 0;         // oldest record; the first checkpoint once active
    SYS_Ref m_position = 0;         // last record applied or written
    SYS_Ref m_logEnd = 0;           // newest record
    SYS_Ref m_firstCheckpoint = 0;  // oldest user checkpoint; 0 while inactive
    SYS_Ref m_userCheckpoint = 0;   // current user checkpoint
    SYS_Ref m_tempCheckpoint = 0;   // checkpoint of either kind last recorded or reached
    int32_t m_lastNumber = 0;       // last checkpoint number used
    int32_t m_allocated = 0;        // bytes of pages created since the ring was emptied
};

// The log with its enable switch; a base of the database object.
class DBC_UndoCtl {
public:
    DBC_UndoCtl() = default;
    DBC_UndoCtl(const DBC_UndoCtl&) = default;
    DBC_UndoCtl& operator=(const DBC_UndoCtl&) = default;
    virtual ~DBC_UndoCtl();

    virtual void SetFirstCheckpointStatus(int) {}

    void EnableUndo(int on);
    int IsUndoEnabled() const { return (m_state & 1) != 0; }
    void EnableTempCheckpoint(int on) { m_state = on ? m_state | 2 : m_state & ~2u; }
    int IsTempCheckpointEnabled() const { return (m_state & 2) != 0; }
    int InitiateUndo(long size);

    int Record(void* object, long size);
    int RecordTemp(void* object, long size);
    DBU_Data* BeginRecordingInterface();
    DBU_Data* EndRecordingInterface(void* object, void* previous, DBU_Ctl* ctl);
    DBU_Data* EndRecordingInterfaceNode(void* object, uint32_t nodeName, DBU_Ctl* ctl);
    void DestroyInterfaceRecords(DBU_Data* record);
    // These four mark the default database modified before they write.
    int OnRecordCreateObject(void* object, DBU_Ctl* ctl);
    int OnRecordDeleteObject(void* object, long value, DBU_Ctl* ctl);
    int OnRecordModifyData(void* object, long value, DBU_Ctl* ctl);
    int OnRecordModifyObject(void* object, long size, DBU_Ctl* ctl);
    int OnRecordSelection(void* object, DBU_Ctl* ctl) { return m_log.RecordSelection(object, ctl); }
    int OnRecordEvent(void* object, long value, DBU_Ctl* ctl, unsigned long kind)
    {
        return m_log.RecordEvent(object, value, ctl, kind);
    }
    int OnRecordModifyTempData(void* object, long value, DBU_Ctl* ctl)
    {
        return m_log.RecordModifyTempData(object, value, ctl);
    }
    int OnRecordModifyTempObject(void* object, long size, DBU_Ctl* ctl)
    {
        return m_log.RecordModifyTempObject(object, size, ctl);
    }

    long RecordCheckpoint(const SYS_String* name);
    long RecordTempCheckpoint();
    long SyncRecordCheckpoint();

    void Undo(long number) { m_log.Undo(number); }
    void Redo(long number) { m_log.Redo(number); }
    void SyncUndo(long number) { m_log.SyncUndo(number); }
    void SyncRedo(long number) { m_log.SyncRedo(number); }
    int IsUndoAvailable() const { return m_log.IsUndoAvailable(); }
    int IsRedoAvailable() const { return m_log.IsRedoAvailable(); }
    long GetCheckpointNumber() const { return m_log.GetCheckpointNumber(); }
    int GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& l) { return m_log.GetUndoCheckpointArray(l); }
    int GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& l) { return m_log.GetRedoCheckpointArray(l); }
    int SyncFindUndoCheckpoint(long n) const { return m_log.SyncFindUndoCheckpoint(n); }
    int SyncFindRedoCheckpoint(long n) const { return m_log.SyncFindRedoCheckpoint(n); }
    long GetUndoAllocatedSize() const { return m_log.GetAllocatedSize(); }
    void OnBeforeDeleteDB() { m_log.OnBeforeDeleteDB(); }
    void DumpUndoList(SFM_File* file) { m_log.Dump(file); }
    DBM_UndoPageList& GetUndoList() { return m_log; }

private:
    DBM_UndoPageList m_log;
    uint32_t m_state = 0;  // 1 undo enabled, 2 temp checkpoints enabled
};
