// Undo log: undo records and their replay, the page ring with its cursors
// (a bump allocator inside 64 KB pages that gives up the oldest steps when
// the ring is full), checkpoints and the switchable log of a database.
#include <cstring>
#include <memory>
#include <vector>

#include "sdb_database.h"
#include "sfmfile.h"
#include "sysgeom.h"

// ---------------------------------------------------------------------------
// One record.

void DBU_Data::WriteTrailer()
{
    m_flags |= DBU_HAS_DATA;
    uint32_t* t = reinterpret_cast<uint32_t*>(GetData() + Padded(m_value));
    t[0] = m_flags;
    t[1] = m_object;
    t[2] = m_value;
    t[3] = m_control;
}

void DBU_Data::EnableRecording()
{
    uint32_t kind = GetKind();
    if ((kind == DBU_MODIFY_OBJECT || kind == DBU_MODIFY_DATA) && m_control)
        GetCtl()->EnableRecording(GetObject());
}

void DBU_Data::EnableTempRecording()
{
    uint32_t kind = GetKind();
    if ((kind == DBU_MODIFY_OBJECT || kind == DBU_MODIFY_DATA) && m_control)
        GetCtl()->EnableTempRecording(GetObject());
}

void DBU_Data::RemoveUndoData()
{
    if ((GetKind() & DBU_OWNED_DATA_MASK) && m_control)
        GetCtl()->RemoveUndoData(this);
}

void DBU_Data::EnableRecordingAndRemoveUndoData()
{
    EnableRecording();
    RemoveUndoData();
}

void DBU_Data::EnableRecordingAndRemoveTempUndoData()
{
    uint32_t kind = GetKind();
    if (kind == DBU_MODIFY_OBJECT || kind == DBU_MODIFY_DATA) {
        if (m_flags & DBU_TEMP)
            EnableTempRecording();
        else
            EnableRecording();
    }
    if (m_flags & DBU_TEMP) {
        RemoveUndoData();
        m_flags = (m_flags & DBU_HAS_DATA) | DBU_NOP;
    }
}

void DBU_Data::MarkUndoData(int flag)
{
    if ((GetKind() & DBU_OWNED_DATA_MASK) && m_control)
        GetCtl()->MarkUndoData(this, flag);
}

void DBU_Data::GetExtents(SYS_Box* box)
{
    if ((m_flags & DBU_GEOM_CTL) && m_control)
        GetCtl()->GetExtents(this, box);
}

void DBU_Data::Replay(int redo)
{
    uint32_t kind = GetKind();
    if (kind == 0)
        return;
    if (!m_control) {
        // User record: exchange the memory with the saved state, so that the
        // record always holds the other one.
        if (!(m_flags & DBU_HAS_DATA)) {
            uint32_t word;
            std::memcpy(&word, GetObject(), 4);
            std::memcpy(GetObject(), &m_value, 4);
            m_value = word;
        } else {
            std::unique_ptr<char[]> buffer(new char[m_value]);
            char* mem = static_cast<char*>(GetObject());
            std::memcpy(buffer.get(), mem, m_value);
            std::memcpy(mem, GetData(), m_value);
            std::memcpy(GetData(), buffer.get(), m_value);
        }
        return;
    }
    DBU_Ctl* c = GetCtl();
    switch (kind) {
    case DBU_CREATE_OBJECT:
        redo ? c->RedoCreateObject(this) : c->UndoCreateObject(this);
        break;
    case DBU_DELETE_OBJECT:
        redo ? c->RedoDeleteObject(this) : c->UndoDeleteObject(this);
        break;
    case DBU_MODIFY_OBJECT:
        redo ? c->RedoModifyObject(this) : c->UndoModifyObject(this);
        break;
    case DBU_MODIFY_DATA:
        redo ? c->RedoModifyData(this) : c->UndoModifyData(this);
        break;
    case DBU_MODIFY_INTERFACE:
        redo ? c->RedoModifyInterface(this) : c->UndoModifyInterface(this);
        break;
    case DBU_SELECT_OBJECT:
        redo ? c->RedoSelectObject(this) : c->UndoSelectObject(this);
        break;
    case DBU_EVENT_SCAN_INSERT:
    case DBU_EVENT_SCAN_REMOVE:
        redo ? c->RedoEvent(this, kind) : c->UndoEvent(this, kind);
        break;
    default:
        break;  // two kinds at once
    }
}

void DBU_Data::Dump(SFM_File* file)
{
    if (m_flags & DBU_NOP) {
        file->Printf("NOP\n");
        return;
    }
    uint32_t kind = GetKind();
    if (kind) {
        if (m_flags & DBU_TEMP)
            file->Printf("Temp ");
        if (!m_control) {
            if (m_flags & DBU_HAS_DATA)
                file->Printf("\t\tModUsrVarDat->%8x\tsize: %8d\n", m_object, static_cast<int>(m_value));
            else
                file->Printf("\t\tModUsrFixDat->%8x\tvalue:%8x\n", m_object, m_value);
            return;
        }
        SYS_String text;
        GetCtl()->GetUndoInfo(GetObject(), &text);
        const char* t = text;
        switch (kind) {
        case DBU_CREATE_OBJECT:
            file->Printf("\t\tCreateObject->%8x\tdata->%8x\t%s\n", m_object, m_value, t);
            break;
        case DBU_DELETE_OBJECT:
            file->Printf("\t\tDeleteObject->%8x\tdata->%8x\t%s\n", m_object, m_value, t);
            break;
        case DBU_MODIFY_OBJECT:
            file->Printf("\t\tModifyObject->%8x\tsize: %8d\t%s\n", m_object, static_cast<int>(m_value), t);
            break;
        case DBU_MODIFY_DATA:
            file->Printf("\t\tModifyData  ->%8x\tdata->%8x\t%s\n", m_object, m_value, t);
            break;
        case DBU_MODIFY_INTERFACE:
            file->Printf("\t\tModifyInterface  ->%8x\tdata->%8x\t%s\n", m_object, m_value, t);
            break;
        case DBU_SELECT_OBJECT:
            file->Printf("\t\tSelectObject->%8x\tsize: %8d\t%s\n", m_object, static_cast<int>(m_value), t);
            break;
        case DBU_EVENT_SCAN_INSERT:
            file->Printf("Event\t\tDBU_EVENT_SCAN_INSERT\t\t\t%s\n", t);
            break;
        case DBU_EVENT_SCAN_REMOVE:
            file->Printf("Event\t\tDBU_EVENT_SCAN_REMOVE\t\t\t%s\n", t);
            break;
        default:
            file->Printf("UNKNOWN\n");
            break;
        }
        return;
    }
    if (!IsCheckpoint())
        return;
    if (m_flags & DBU_TEMP) {
        file->Printf("\nTemp");
        file->Printf("Checkpoint->%x\tNumber:%d\n", m_object, GetNumber());
        return;
    }
    file->Printf("\n");
    if (m_value)
        file->Printf("Checkpoint->%x\tNumber:%d\t%s\n", m_object, GetNumber(), GetData());
    else
        file->Printf("Checkpoint->%x\tNumber:%d\tName Not Set\n", m_object, GetNumber());
}

// ---------------------------------------------------------------------------
// The page ring.

int DBM_UndoPageList::Initiate(long size, SYS_Ref owner)
{
    long pages = size / static_cast<long>(DBM_PAGE_SIZE) + 1;
    int ok = 1;
    for (long i = 0; i < pages; ++i) {
        DBM_UndoPage* page = CreatePage(owner, 0);
        if (!page) {
            ok = 0;
            break;
        }
        if (!m_firstPage) {
            m_firstPage = DBM_Ref(page);
        } else {
            // Append at the end of the ring, in front of the first page.
            DBM_UndoPage* first = GetFirstPage();
            DBM_UndoPage* last = DBM_Addr<DBM_UndoPage>(first->GetPrevRef());
            page->SetNextRef(m_firstPage);
            page->SetPrevRef(DBM_Ref(last));
            last->SetNextRef(DBM_Ref(page));
            first->SetPrevRef(DBM_Ref(page));
        }
        ++m_pageCount;
    }
    if (m_firstPage) {
        m_currentPage = m_firstPage;
        m_logStart = m_logEnd = GetFirstPage()->GetFirstRecord();
    }
    return ok;
}

DBM_UndoPage* DBM_UndoPageList::CreatePage(SYS_Ref owner, long)
{
    DBM_UndoPage* page = DBM_PageAllocator<DBM_UndoPage>::NewPage(owner, DBM_PAGE_SIZE);
    if (page)
        m_allocated += DBM_PAGE_SIZE;
    return page;
}

void DBM_UndoPageList::DeletePage(DBM_UndoPage* page)
{
    SYS_Ref r = DBM_Ref(page);
    SYS_Ref next = page->GetNextRef(), prev = page->GetPrevRef();
    if (next == r) {
        m_firstPage = 0;
    } else {
        DBM_Addr<DBM_UndoPage>(prev)->SetNextRef(next);
        DBM_Addr<DBM_UndoPage>(next)->SetPrevRef(prev);
        if (m_firstPage == r)
            m_firstPage = next;
    }
    --m_pageCount;
    DBM_PageAllocator<DBM_UndoPage>::DeletePage(page);
}

void DBM_UndoPageList::DeleteAllPages()
{
    while (m_firstPage)
        DeletePage(GetFirstPage());
    m_currentPage = m_logStart = m_position = m_logEnd = 0;
    m_firstCheckpoint = m_userCheckpoint = m_tempCheckpoint = 0;
    m_lastNumber = 0;
    m_allocated = 0;
}

void DBM_UndoPageList::Disable()
{
    if (!IsActive())
        return;
    EnableRecording();
    m_position = m_firstCheckpoint;
    SetPageOf(m_position);
    RemoveUndoData(0);
    m_firstCheckpoint = m_userCheckpoint = m_tempCheckpoint = 0;
    m_lastNumber = 0;
    DeleteAllPages();
}

SYS_Ref DBM_UndoPageList::Next(SYS_Ref r)
{
    DBM_UndoPage* page = Page();
    if (r == page->GetLastRecord()) {
        m_currentPage = page->GetNextRef();
        return Page()->GetFirstRecord();
    }
    return r + Rec(r)->GetSize();
}

SYS_Ref DBM_UndoPageList::Prev(SYS_Ref r)
{
    DBM_UndoPage* page = Page();
    if (r == page->GetFirstRecord()) {
        m_currentPage = page->GetPrevRef();
        return Page()->GetLastRecord();
    }
    const uint32_t* before = static_cast<const uint32_t*>(DBM_Addr(r - 16));
    return (before[0] & DBU_HAS_DATA) ? r - (DBU_Data::Padded(before[2]) + 32) : r - 16;
}

// ---------------------------------------------------------------------------
// Opening records.

int DBM_UndoPageList::NextPageForWriting()
{
    DBM_UndoPage* current = Page();
    SYS_Ref n = current->GetNextRef();
    DBM_UndoPage* next = DBM_Addr<DBM_UndoPage>(n);
    if (m_firstCheckpoint && SYS_Arena::PageOf(m_firstCheckpoint) == n) {
        // The ring is full: give up the oldest steps up to the first user
        // checkpoint outside that page, or grow the ring when there is none.
        SYS_Ref c = Rec(m_firstCheckpoint)->GetObjectRef();
        while (c && (Rec(c)->IsTempCheckpoint() || SYS_Arena::PageOf(c) == n))
            c = Rec(c)->GetObjectRef();
        if (c) {
            ReleaseFrom(m_firstCheckpoint, Rec(c)->GetNumber());
            m_firstCheckpoint = m_logStart = c;
        } else {
            DBM_UndoPage* added = CreatePage(DBM_Ref(next->GetCtl()), 0);
            if (!added)
                return 0;
            SYS_Ref a = DBM_Ref(added);
            added->SetPrevRef(m_currentPage);
            added->SetNextRef(n);
            current->SetNextRef(a);
            next->SetPrevRef(a);
            ++m_pageCount;
            n = a;
        }
    }
    m_currentPage = n;
    Page()->SetLastRecord(Page()->GetFirstRecord());
    m_position = Page()->GetFirstRecord();
    return 1;
}

DBU_Data* DBM_UndoPageList::Open(long dataSize)
{
    if (!m_firstPage || dataSize < 0 || dataSize > static_cast<long>(kMaxData))
        return nullptr;
    uint32_t needed = dataSize ? DBU_Data::Padded(static_cast<uint32_t>(dataSize)) + 32 : 16;
    if (!m_position) {
        m_position = m_logStart;
        SetPageOf(m_position);
        // A replaced first checkpoint with a longer name may no longer fit
        // behind the log start: it opens on the next page instead.
        if (m_position - m_currentPage + needed > DBM_PAGE_SIZE) {
            SYS_Ref savedPage = m_currentPage;
            if (!NextPageForWriting()) {
                m_position = 0;
                m_currentPage = savedPage;
                return nullptr;
            }
            m_logStart = m_position;
        }
    } else {
        if (m_position != m_logEnd && IsActive())
            DropTail(0);
        SetPageOf(m_position);
        SYS_Ref candidate = m_position + Rec(m_position)->GetSize();
        if (candidate + needed <= m_currentPage + DBM_PAGE_SIZE) {
            m_position = candidate;
        } else {
            SYS_Ref saved = m_position, savedPage = m_currentPage;
            if (!NextPageForWriting()) {
                m_position = saved;
                m_currentPage = savedPage;
                return nullptr;
            }
        }
    }
    std::memset(DBM_Addr(m_position), 0, 16);
    Page()->SetLastRecord(m_position);
    m_logEnd = m_position;
    return Rec(m_position);
}

DBU_Data* DBM_UndoPageList::CreateObject(long dataSize)
{
    return IsActive() ? Open(dataSize) : nullptr;
}

int DBM_UndoPageList::Fill(DBU_Data* r, void* object, uint32_t value, DBU_Ctl* ctl, uint32_t kind)
{
    r->SetObjectRef(DBM_Ref(object));
    r->SetValue(value);
    r->SetCtlRef(DBM_Ref(ctl));
    if (ctl && ctl->IsGeomCtl())
        kind |= DBU_GEOM_CTL;
    r->SetFlags(r->GetFlags() | kind);
    return 1;
}

namespace {

// Undo records can only name arena memory: anything else is refused before
// a record is opened (the arena reports the address).
int nameable(const void* object, const DBU_Ctl* ctl)
{
    if (object && !SYS_Arena::Contains(object)) {
        SYS_Arena::ToRef(object);
        return 0;
    }
    if (ctl && !ctl->IsInArena()) {
        ctl->ArenaRef();
        return 0;
    }
    return 1;
}

}  // namespace

int DBM_UndoPageList::RecordPlain(void* object, uint32_t value, DBU_Ctl* ctl, uint32_t kind)
{
    DBU_Data* r = nameable(object, ctl) ? CreateObject(0) : nullptr;
    return r ? Fill(r, object, value, ctl, kind) : 0;
}

int DBM_UndoPageList::RecordCopy(void* object, long size, DBU_Ctl* ctl, uint32_t kind)
{
    DBU_Data* r = nameable(object, ctl) && size > 0 ? CreateObject(size) : nullptr;
    if (!r)
        return 0;
    std::memcpy(r->GetData(), object, static_cast<size_t>(size));
    Fill(r, object, static_cast<uint32_t>(size), ctl, kind);
    r->WriteTrailer();
    return 1;
}

int DBM_UndoPageList::RecordCreateObject(void* object, DBU_Ctl* ctl)
{
    return RecordPlain(object, 0, ctl, DBU_CREATE_OBJECT);
}

int DBM_UndoPageList::RecordDeleteObject(void* object, long value, DBU_Ctl* ctl)
{
    return RecordPlain(object, static_cast<uint32_t>(value), ctl, DBU_DELETE_OBJECT);
}

int DBM_UndoPageList::RecordModifyData(void* object, long value, DBU_Ctl* ctl)
{
    return RecordPlain(object, static_cast<uint32_t>(value), ctl, DBU_MODIFY_DATA);
}

int DBM_UndoPageList::RecordModifyTempData(void* object, long value, DBU_Ctl* ctl)
{
    return RecordPlain(object, static_cast<uint32_t>(value), ctl, DBU_MODIFY_DATA | DBU_TEMP);
}

int DBM_UndoPageList::RecordModifyObject(void* object, long size, DBU_Ctl* ctl)
{
    return RecordCopy(object, size, ctl, DBU_MODIFY_OBJECT);
}

int DBM_UndoPageList::RecordModifyTempObject(void* object, long size, DBU_Ctl* ctl)
{
    return RecordCopy(object, size, ctl, DBU_MODIFY_OBJECT | DBU_TEMP);
}

int DBM_UndoPageList::RecordSelection(void* object, DBU_Ctl* ctl)
{
    return RecordPlain(object, 0, ctl, DBU_SELECT_OBJECT);
}

int DBM_UndoPageList::RecordEvent(void* object, long value, DBU_Ctl* ctl, unsigned long kind)
{
    return RecordPlain(object, static_cast<uint32_t>(value), ctl, static_cast<uint32_t>(kind));
}

int DBM_UndoPageList::RecordFix(void* object, long value, DBU_Ctl* ctl)
{
    if (!IsActive() || !nameable(object, ctl))
        return 0;
    return Fill(Rec(m_position), object, static_cast<uint32_t>(value), ctl, 0);
}

int DBM_UndoPageList::RecordVar(void* address, long size, DBU_Ctl* ctl)
{
    if (!IsActive() || !nameable(address, ctl))
        return 0;
    DBU_Data* r = Rec(m_position);
    std::memcpy(r->GetData(), address, static_cast<size_t>(size));
    Fill(r, address, static_cast<uint32_t>(size), ctl, 0);
    r->WriteTrailer();
    return 1;
}

int DBM_UndoPageList::RecordUser(void* object, long size, uint32_t temp)
{
    if (!object || size < 0)
        return 0;
    if (size > 0)
        return RecordCopy(object, size, nullptr, DBU_MODIFY_OBJECT | temp);
    if (!nameable(object, nullptr))
        return 0;
    uint32_t word;
    std::memcpy(&word, object, 4);
    return RecordPlain(object, word, nullptr, DBU_MODIFY_DATA | temp);
}

DBU_Data* DBM_UndoPageList::BeginRecordingInterface()
{
    return CreateObject(0);
}

DBU_Data* DBM_UndoPageList::EndRecordingInterface(void* object, void* previous, DBU_Ctl* ctl)
{
    if (!IsActive() || !nameable(object, ctl) || !nameable(previous, nullptr))
        return nullptr;
    DBU_Data* r = Rec(m_position);
    uint32_t kind = DBU_MODIFY_INTERFACE;
    if (!ctl) {
        kind |= DBU_CHAINED;
        ctl = previous ? static_cast<DBU_Data*>(previous)->GetCtl() : nullptr;
    }
    Fill(r, object, DBM_Ref(previous), ctl, kind);
    return r;
}

DBU_Data* DBM_UndoPageList::EndRecordingInterfaceNode(void* object, uint32_t nodeName, DBU_Ctl* ctl)
{
    if (!IsActive() || !nameable(object, ctl))
        return nullptr;
    DBU_Data* r = Rec(m_position);
    Fill(r, object, nodeName, ctl, DBU_MODIFY_INTERFACE);
    return r;
}

// ---------------------------------------------------------------------------
// Walks over the log.

void DBM_UndoPageList::DropTail(long stop)
{
    SYS_Ref saved = m_position, savedPage = m_currentPage;
    DBU_Data* at = Rec(m_position);
    // The record at the position stays (it is the last applied one): only
    // its checkpoint link into the tail is cut.
    if (at->IsCheckpoint())
        at->SetObjectRef(0);
    SetPageOf(m_position);
    SYS_Ref r = m_position;
    while (r != m_logEnd) {
        SYS_Ref pageBefore = m_currentPage;
        r = Next(r);
        if (m_currentPage != pageBefore && pageBefore != savedPage)
            DBM_Addr<DBM_UndoPage>(pageBefore)->SetLastRecord(DBM_Addr<DBM_UndoPage>(pageBefore)->GetFirstRecord());
        DBU_Data* d = Rec(r);
        d->EnableRecordingAndRemoveUndoData();
        // Links from the kept checkpoints into the tail die with it.
        for (SYS_Ref keep : {m_userCheckpoint, m_tempCheckpoint})
            if (keep && Rec(keep)->GetObjectRef() == r)
                Rec(keep)->SetObjectRef(0);
        if (d->IsCheckpoint()) {
            d->SetObjectRef(0);
            if (stop && d->GetNumber() == stop)
                break;
        }
    }
    // Pages after the position's page that held only tail records are empty.
    if (m_currentPage != savedPage)
        Page()->SetLastRecord(Page()->GetFirstRecord());
    m_position = saved;
    m_currentPage = savedPage;
    Page()->SetLastRecord(m_position);
    m_logEnd = m_position;
}

void DBM_UndoPageList::ReleaseFrom(SYS_Ref r, long number)
{
    SetPageOf(r);
    for (;;) {
        DBU_Data* d = Rec(r);
        d->RemoveUndoData();
        if ((d->IsCheckpoint() && number && d->GetNumber() == number) || r == m_logEnd)
            break;
        SYS_Ref pageBefore = m_currentPage;
        r = Next(r);
        if (m_currentPage != pageBefore)
            DBM_Addr<DBM_UndoPage>(pageBefore)->SetLastRecord(DBM_Addr<DBM_UndoPage>(pageBefore)->GetFirstRecord());
    }
}

void DBM_UndoPageList::RemoveUndoData(long number)
{
    if (!IsActive())
        return;
    SetPageOf(m_position);
    SYS_Ref savedPage = m_currentPage;
    ReleaseFrom(m_position, number);
    m_currentPage = savedPage;
    m_logEnd = m_position;
}

void DBM_UndoPageList::EnableRecordingAndRemoveUndoData(long number)
{
    if (IsActive() && m_position != m_logEnd)
        DropTail(number);
}

void DBM_UndoPageList::EnableRecording()
{
    if (!IsActive() || !m_userCheckpoint)
        return;
    SYS_Ref savedPage = m_currentPage;
    SetPageOf(m_userCheckpoint);
    for (SYS_Ref r = m_userCheckpoint; r != m_logEnd;) {
        r = Next(r);
        Rec(r)->EnableRecording();
    }
    m_currentPage = savedPage;
}

void DBM_UndoPageList::EnableTempRecording()
{
    if (!IsActive() || !m_tempCheckpoint)
        return;
    SYS_Ref savedPage = m_currentPage;
    SetPageOf(m_tempCheckpoint);
    for (SYS_Ref r = m_tempCheckpoint; r != m_logEnd;) {
        r = Next(r);
        Rec(r)->EnableTempRecording();
    }
    m_currentPage = savedPage;
}

void DBM_UndoPageList::EnableRecordingAndRemoveTempUndoData(long number)
{
    if (!IsActive())
        return;
    if (m_position != m_logEnd)
        DropTail(number);
    SYS_Ref saved = m_position, savedPage = m_currentPage;
    SetPageOf(m_userCheckpoint);
    for (SYS_Ref r = m_userCheckpoint;;) {
        DBU_Data* d = Rec(r);
        int stop = d->IsCheckpoint() && number && d->GetNumber() == number;
        d->EnableRecordingAndRemoveTempUndoData();
        if (stop || r == m_logEnd)
            break;
        r = Next(r);
    }
    m_position = saved;
    m_currentPage = savedPage;
    m_logEnd = m_position;
}

void DBM_UndoPageList::MarkUndoData(int flag)
{
    if (!IsActive())
        return;
    SYS_Ref savedPage = m_currentPage;
    SetPageOf(m_logStart);
    for (SYS_Ref r = m_logStart;;) {
        DBU_Data* d = Rec(r);
        if (d->GetKind() == DBU_MODIFY_DATA && d->GetCtlRef())
            d->GetCtl()->MarkUndoData(d, flag);
        if (r == m_logEnd)
            break;
        r = Next(r);
    }
    m_currentPage = savedPage;
}

void DBM_UndoPageList::DestroyInterfaceRecords(DBU_Data* record)
{
    while (record) {
        uint32_t old = record->GetFlags();
        record->SetFlags(DBU_NOP);
        if (!(old & DBU_CHAINED))
            break;
        record = DBM_Addr<DBU_Data>(record->GetValue());
    }
}

void DBM_UndoPageList::OnBeforeDeleteDB()
{
    if (!IsActive())
        return;
    SYS_Ref savedPage = m_currentPage;
    SetPageOf(m_firstCheckpoint);
    for (SYS_Ref r = m_firstCheckpoint;;) {
        DBU_Data* d = Rec(r);
        if (d->GetKind() == DBU_MODIFY_INTERFACE && !(d->GetFlags() & DBU_CHAINED) && d->GetCtlRef())
            d->GetCtl()->OnBeforeDeleteDB(d);
        if (r == m_logEnd)
            break;
        r = Next(r);
    }
    m_currentPage = savedPage;
}

void DBM_UndoPageList::Dump(SFM_File* file)
{
    if (!IsActive())
        return;
    file->Printf("Current object:          %08x\n", m_position);
    file->Printf("Current user checkpoint: %08x\n", m_userCheckpoint);
    file->Printf("Current temp checkpoint: %08x\n", m_tempCheckpoint);
    file->Printf("Last checkpoint # used : %d\n", m_lastNumber);
    SYS_Ref savedPage = m_currentPage;
    SetPageOf(m_firstCheckpoint);
    for (SYS_Ref r = m_firstCheckpoint;;) {
        Rec(r)->Dump(file);
        if (r == m_logEnd)
            break;
        r = Next(r);
    }
    m_currentPage = savedPage;
}

// ---------------------------------------------------------------------------
// Checkpoints.

DBU_Data* DBM_UndoPageList::PreviousUserCheckpoint(SYS_Ref of) const
{
    for (SYS_Ref c = m_firstCheckpoint; c && c != of;) {
        SYS_Ref n = Rec(c)->GetObjectRef();
        if (n == of)
            return Rec(c);
        c = n;
    }
    return nullptr;
}

long DBM_UndoPageList::FinishCheckpoint(int32_t number, const SYS_String* name)
{
    DBU_Data* r = Rec(m_position);
    r->SetFlags(DBU_CHECKPOINT);
    r->SetCtlRef(static_cast<SYS_Ref>(number));
    if (name) {
        uint32_t size = static_cast<uint32_t>(name->GetLength()) + 1;
        r->SetValue(size);
        std::memcpy(r->GetData(), static_cast<const char*>(*name), size);
        r->WriteTrailer();
    }
    m_userCheckpoint = m_tempCheckpoint = m_position;
    Page()->SetLastRecord(m_position);
    m_logEnd = m_position;
    return number;
}

long DBM_UndoPageList::Checkpoint(const SYS_String* name, int sync)
{
    long nameSize = name ? name->GetLength() + 1 : 0;
    if (!m_firstPage || nameSize > static_cast<long>(kMaxData))
        return 0;
    int32_t number;
    if (!IsActive()) {
        if (!Open(nameSize))
            return 0;
        number = ++m_lastNumber;
        m_firstCheckpoint = m_position;
    } else if (m_position != m_userCheckpoint) {
        EnableRecordingAndRemoveTempUndoData(0);
        if (!Open(nameSize))
            return 0;
        number = ++m_lastNumber;
        Rec(m_userCheckpoint)->SetObjectRef(m_position);
    } else {
        // Nothing since the current user checkpoint: the new one replaces it.
        SYS_Ref old = m_userCheckpoint;
        number = sync ? Rec(old)->GetNumber() : m_lastNumber;
        if (m_position != m_logEnd)
            DropTail(0);
        DBU_Data* before = PreviousUserCheckpoint(old);
        int wasStart = old == m_logStart;
        SYS_Ref savedPage = m_currentPage;
        SetPageOf(m_position);
        if (wasStart) {
            m_position = 0;
        } else {
            m_position = Prev(m_position);
            m_logEnd = m_position;
        }
        if (!Open(nameSize)) {
            m_position = m_logEnd = old;
            m_currentPage = savedPage;
            return 0;
        }
        if (before)
            before->SetObjectRef(m_position);
        if (old == m_firstCheckpoint)
            m_firstCheckpoint = m_position;
        if (wasStart)
            m_logStart = m_position;
    }
    return FinishCheckpoint(number, name);
}

long DBM_UndoPageList::RecordCheckpoint(const SYS_String* name)
{
    return Checkpoint(name, 0);
}

long DBM_UndoPageList::SyncRecordCheckpoint()
{
    return Checkpoint(nullptr, 1);
}

long DBM_UndoPageList::RecordTempCheckpoint()
{
    if (!IsActive())
        return 0;
    if (m_position != m_tempCheckpoint)
        EnableTempRecording();
    if (!Open(0))
        return 0;
    if (m_tempCheckpoint)
        Rec(m_tempCheckpoint)->SetObjectRef(m_position);
    m_tempCheckpoint = m_position;
    DBU_Data* r = Rec(m_position);
    r->SetFlags(DBU_CHECKPOINT | DBU_TEMP);
    r->SetCtlRef(static_cast<SYS_Ref>(++m_lastNumber));
    Page()->SetLastRecord(m_position);
    m_logEnd = m_position;
    return m_lastNumber;
}

long DBM_UndoPageList::GetCheckpointNumber() const
{
    return m_userCheckpoint ? Rec(m_userCheckpoint)->GetNumber() : 0;
}

// ---------------------------------------------------------------------------
// Replay.

void DBM_UndoPageList::ReachCheckpoint(DBU_Data* r)
{
    m_tempCheckpoint = DBM_Ref(r);
    if (r->IsUserCheckpoint())
        m_userCheckpoint = m_tempCheckpoint;
}

void DBM_UndoPageList::Replay(long number, int redo)
{
    if (redo ? !IsRedoAvailable() : !IsUndoAvailable())
        return;
    const SYS_Ref stopAt = redo ? m_logEnd : m_logStart;
    SetPageOf(m_position);
    int step = number == 0;
    if (step && m_position == m_tempCheckpoint && m_position != stopAt)
        m_position = redo ? Next(m_position) : Prev(m_position);
    for (;;) {
        DBU_Data* r = Rec(m_position);
        if (!(step && r->IsUserRecord()))
            redo ? r->Redo() : r->Undo();
        if (r->IsCheckpoint()) {
            ReachCheckpoint(r);
            if ((step && r->IsUserCheckpoint()) || (!step && r->GetNumber() == number))
                break;
        }
        if (m_position == stopAt)
            break;
        m_position = redo ? Next(m_position) : Prev(m_position);
    }
}

void DBM_UndoPageList::SyncReplay(long number, int redo)
{
    if (!IsActive())
        return;
    const SYS_Ref stopAt = redo ? m_logEnd : m_logStart;
    SetPageOf(m_position);
    // The record at the position is applied already: going forward, only a
    // checkpoint there is tested.
    int first = 1;
    for (;;) {
        DBU_Data* r = Rec(m_position);
        if (r->IsCheckpoint()) {
            ReachCheckpoint(r);
            if (redo ? r->GetNumber() >= number : r->GetNumber() <= number)
                break;
        } else if (!redo) {
            r->Undo();
        } else if (!first) {
            r->Redo();
        }
        first = 0;
        if (m_position == stopAt)
            break;
        m_position = redo ? Next(m_position) : Prev(m_position);
    }
}

int DBM_UndoPageList::ShiftLeft()
{
    if (!IsActive() || m_position == m_logStart)
        return 0;
    SetPageOf(m_position);
    m_position = Prev(m_position);
    return 1;
}

int DBM_UndoPageList::ShiftRight()
{
    if (!IsActive() || m_position == m_logEnd)
        return 0;
    SetPageOf(m_position);
    m_position = Next(m_position);
    return 1;
}

// ---------------------------------------------------------------------------
// Checkpoint lists.

int DBM_UndoPageList::GetUndoCheckpointArray(SCC_Array<DBU_ChkInfo>& list)
{
    list.Clear();
    if (!IsActive())
        return 0;
    std::vector<SYS_Ref> found;
    for (SYS_Ref c = m_firstCheckpoint; c; c = Rec(c)->GetObjectRef()) {
        DBU_Data* d = Rec(c);
        if (d->IsUserCheckpoint() && d->GetValue() && !(c == m_userCheckpoint && c == m_position))
            found.push_back(c);
        if (c == m_userCheckpoint)
            break;
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        DBU_ChkInfo info;
        info.number = Rec(*it)->GetNumber();
        info.name = Rec(*it)->GetData();
        list.Add(info);
    }
    return static_cast<int>(found.size());
}

int DBM_UndoPageList::GetRedoCheckpointArray(SCC_Array<DBU_ChkInfo>& list)
{
    list.Clear();
    if (!IsActive() || !m_userCheckpoint || m_position == m_logEnd)
        return 0;
    int n = 0;
    for (SYS_Ref c = m_userCheckpoint; c && c != m_logEnd; c = Rec(c)->GetObjectRef()) {
        DBU_Data* d = Rec(c);
        if (d->IsUserCheckpoint() && d->GetValue()) {
            DBU_ChkInfo info;
            info.number = d->GetNumber();
            info.name = d->GetData();
            list.Add(info);
            ++n;
        }
    }
    return n;
}

int DBM_UndoPageList::SyncFindUndoCheckpoint(long number) const
{
    if (!IsActive())
        return 0;
    for (SYS_Ref c = m_firstCheckpoint; c; c = Rec(c)->GetObjectRef()) {
        if (Rec(c)->GetNumber() == number)
            return 1;
        if (c == m_userCheckpoint)
            break;
    }
    return 0;
}

int DBM_UndoPageList::SyncFindRedoCheckpoint(long number) const
{
    if (!IsActive())
        return 0;
    for (SYS_Ref c = m_userCheckpoint; c; c = Rec(c)->GetObjectRef()) {
        if (Rec(c)->GetNumber() == number)
            return 1;
        if (c == m_logEnd || m_position == m_logEnd)
            break;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The switchable log.

DBC_UndoCtl::~DBC_UndoCtl() = default;

int DBC_UndoCtl::InitiateUndo(long size)
{
    // The owner word names this object when it lives in the record arena.
    SYS_Ref owner = SYS_Arena::Contains(this) ? DBM_Ref(this) : 0;
    return m_log.Initiate(size ? size : 2097152, owner);
}

void DBC_UndoCtl::EnableUndo(int on)
{
    m_state = on ? m_state | 1 : m_state & ~1u;
    if (!on)
        m_log.Disable();
    else if (!m_log.GetFirstPage())
        InitiateUndo(0);
}

int DBC_UndoCtl::Record(void* object, long size)
{
    return IsUndoEnabled() ? m_log.RecordUser(object, size, 0) : 0;
}

int DBC_UndoCtl::RecordTemp(void* object, long size)
{
    return IsUndoEnabled() ? m_log.RecordUser(object, size, DBU_TEMP) : 0;
}

DBU_Data* DBC_UndoCtl::BeginRecordingInterface()
{
    return IsUndoEnabled() ? m_log.BeginRecordingInterface() : nullptr;
}

DBU_Data* DBC_UndoCtl::EndRecordingInterface(void* object, void* previous, DBU_Ctl* ctl)
{
    return IsUndoEnabled() ? m_log.EndRecordingInterface(object, previous, ctl) : nullptr;
}

DBU_Data* DBC_UndoCtl::EndRecordingInterfaceNode(void* object, uint32_t nodeName, DBU_Ctl* ctl)
{
    return IsUndoEnabled() ? m_log.EndRecordingInterfaceNode(object, nodeName, ctl) : nullptr;
}

void DBC_UndoCtl::DestroyInterfaceRecords(DBU_Data* record)
{
    if (IsUndoEnabled())
        DBM_UndoPageList::DestroyInterfaceRecords(record);
}

long DBC_UndoCtl::RecordCheckpoint(const SYS_String* name)
{
    return IsUndoEnabled() ? m_log.RecordCheckpoint(name) : 0;
}

long DBC_UndoCtl::RecordTempCheckpoint()
{
    return IsUndoEnabled() ? m_log.RecordTempCheckpoint() : 0;
}

long DBC_UndoCtl::SyncRecordCheckpoint()
{
    if (!IsUndoEnabled())
        return 0;
    long n = m_log.SyncRecordCheckpoint();
    if (n)
        SetFirstCheckpointStatus(1);
    return n;
}

namespace {

void sdb_undo_mark_default_modified()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->SetDBModified(1);
}

}  // namespace

int DBC_UndoCtl::OnRecordCreateObject(void* object, DBU_Ctl* ctl)
{
    sdb_undo_mark_default_modified();
    return m_log.RecordCreateObject(object, ctl);
}

int DBC_UndoCtl::OnRecordDeleteObject(void* object, long value, DBU_Ctl* ctl)
{
    sdb_undo_mark_default_modified();
    return m_log.RecordDeleteObject(object, value, ctl);
}

int DBC_UndoCtl::OnRecordModifyData(void* object, long value, DBU_Ctl* ctl)
{
    sdb_undo_mark_default_modified();
    return m_log.RecordModifyData(object, value, ctl);
}

int DBC_UndoCtl::OnRecordModifyObject(void* object, long size, DBU_Ctl* ctl)
{
    sdb_undo_mark_default_modified();
    return m_log.RecordModifyObject(object, size, ctl);
}
