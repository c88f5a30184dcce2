// Integrity test of the default database's record memory.
#include "sdb_integrity.h"

#include "sdb_database.h"
#include "sfmmsgdb.h"

namespace {

// Message numbers of the default texts: user texts of severities 1-3,
// developer texts of severities 0-3.
constexpr int kUserMsg = 45065;
constexpr int kDevMsg = 45069;

SYS_String TitleOf(DBC_Ctl* ctl)
{
    return ctl ? ctl->GetTypeTitle() : SYS_String("");
}

// The bit of a reference's page.
constexpr uint32_t MapWord(SYS_Ref r)
{
    return r >> 21;
}
constexpr uint32_t MapBit(SYS_Ref r)
{
    return 1u << ((r >> 16) & 31);
}

SYS_Ref RefOf(const void* p)
{
    return SYS_Arena::Contains(p) ? DBM_Ref(p) : 0;
}

// The address of a link word's reference without reading anything; null
// for references the arena cannot name.
void* LinkAddr(SYS_Ref r)
{
    return r >= 0x10000 && r < SYS_Arena::ReservedSize() ? SYS_Arena::Base() + r : nullptr;
}

// Enters every page of both chains of a page list.
template <class P>
void AddListPages(const DBR_List<P>& list, DBT_PageMap& map)
{
    for (int chain = 0; chain < 2; ++chain)
        for (P* page = list.GetFirst(chain); page; page = DBR_List<P>::GetNext(page))
            map.AddPage(page);
}

}  // namespace

// ---------------------------------------------------------------------------
// Problems.

SYS_String DBT_Problem::DefaultUserMsg() const
{
    if (m_severity < 1 || m_severity > 3)
        return SYS_String("");
    return FormattedString(static_cast<const char*>(TR(kUserMsg + m_severity)), GetId());
}

SYS_String DBT_Problem::DefaultDevMsg() const
{
    if (m_severity < 0 || m_severity > 3)
        return SYS_String("");
    return FormattedString(static_cast<const char*>(TR(kDevMsg + m_severity)), GetId());
}

void DBT_Problem::InitAs(int32_t severity, int id)
{
    m_severity = severity;
    m_userMsg = severity >= 1 && severity <= 3
                    ? FormattedString(static_cast<const char*>(TR(kUserMsg + severity)), id)
                    : SYS_String("");
    m_devMsg = FormattedString(static_cast<const char*>(TR(kDevMsg + severity)), id);
}

DBT_RepSlotProblem::DBT_RepSlotProblem(DBC_Ctl* ctl, SYS_Ref slot, int context, int id, const char* detail)
{
    InitAs(3, id);
    SYS_String title = TitleOf(ctl);
    m_userMsg += FormattedString(" (%s(%d), %#08x)", static_cast<const char*>(title), context, slot);
    m_devMsg += FormattedString(detail, static_cast<const char*>(title),
                                DBT_IntegrityTest::GetContextString(context), slot);
}

DBT_RepBadParent::DBT_RepBadParent(DBT_IntegrityTest& test, SYS_Ref object)
{
    InitAs(3, 7);
    SYS_String title = TitleOf(test.GetCurrentCtl());
    m_userMsg += FormattedString(" (%s, %#08x)", static_cast<const char*>(title), object);
    m_devMsg +=
        FormattedString("%s(DBR_Many): Object %#08x from one2many list has incorrent parent reference",
                        static_cast<const char*>(title), object);
}

DBT_RepBadCount::DBT_RepBadCount(DBT_IntegrityTest& test, SYS_Ref object)
{
    InitAs(3, 8);
    SYS_String title = TitleOf(test.GetCurrentCtl());
    m_userMsg += FormattedString(" (%s, %#08x)", static_cast<const char*>(title), object);
    m_devMsg += FormattedString("%s(DBR_One2Many): Object %#08x  list has incorrent child count ",
                                static_cast<const char*>(title), object);
}

DBT_RepSlotLeaks::DBT_RepSlotLeaks(DBC_Ctl* ctl, int count, int context)
{
    InitAs(0, 11);
    SYS_String title = TitleOf(ctl);
    m_userMsg += FormattedString(" (%s(%d), %d)", static_cast<const char*>(title), context, count);
    m_devMsg += FormattedString("%s(%s): Memory leak of %d slots delected", static_cast<const char*>(title),
                                DBT_IntegrityTest::GetContextString(context), count);
}

// ---------------------------------------------------------------------------
// Page map.

void DBT_PageMap::Init()
{
    for (uint32_t& w : m_words)
        w = 0;
    DBS_Database* db = SDB::GetDefaultDB();
    if (!db)
        return;
    for (long t = 0; t < db->GetCtlCount(); ++t)
        if (DBC_Ctl* ctl = db->GetCtl(t))
            ctl->AddToPageMap(*this);
    static_cast<DBC_StringCtl*>(db)->AddToPageMap(*this);
}

void DBT_PageMap::AddPage(void* page)
{
    SYS_Ref r = RefOf(page);
    if (r)
        m_words[MapWord(r)] |= MapBit(r);
}

int DBT_PageMap::IsDBPage(const void* p) const
{
    SYS_Ref r = RefOf(p);
    return r && (m_words[MapWord(r)] & MapBit(r)) != 0;
}

void* DBT_PageMap::GetDBPage(const void* p) const
{
    return IsDBPage(p) ? DBM_Addr(SYS_Arena::PageOf(DBM_Ref(p))) : nullptr;
}

void DBC_GeomCtl::AddToPageMap(DBT_PageMap& map) const
{
    AddListPages(static_cast<const DBM_LayerPageList&>(*this), map);
    AddListPages(m_data.GetPages(), map);
}

void DBC_StringCtl::AddToPageMap(DBT_PageMap& map) const
{
    AddListPages(static_cast<const DBM_LayerPageList&>(*this), map);
    AddListPages(m_data.GetPages(), map);
}

// ---------------------------------------------------------------------------
// The test.

DBT_IntegrityTest::DBT_IntegrityTest(DBT_Reports* sink) : m_sink(sink)
{
    m_map.Init();
}

void DBT_IntegrityTest::Report(DBT_Problem& p)
{
    if (m_sink)
        m_sink->Report(p);
}

void DBT_IntegrityTest::TestIntegrity()
{
    m_fixCount = m_flexCount = 0;
    DBS_Database* db = SDB::GetDefaultDB();
    if (!db)
        return;
    for (long t = 0; t < db->GetCtlCount(); ++t)
        if (DBC_Ctl* ctl = db->GetCtl(t))
            ctl->TestIntegrity(*this);
    // Last: it compares the counts the other controls' relation tests
    // have added to.
    static_cast<DBC_StringCtl*>(db)->TestIntegrity(*this);
}

const char* DBT_IntegrityTest::GetContextString(int context)
{
    static const char* const names[] = {"Fix Header",   "Fix Data", "Flex Header",           "Flex Data",
                                        "DBR_One2One",  "DBR_One",  "DBR_StrongOne2Variant", "DBR_Variant",
                                        "DBR_One2Many", "DBR_Many", "DBD_StringParent"};
    return context >= 0 && context <= StringParent ? names[context] : "???";
}

DBC_Ctl* DBT_IntegrityTest::GetController(long type)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!db)
        return nullptr;
    if (type == DBM_TYPE_STRINGHDR)
        return static_cast<DBC_StringCtl*>(db);
    return db->GetCtl(type);
}

template <class P>
bool DBT_IntegrityTest::Fail(SYS_Ref slot, Context context)
{
    P p(m_ctl, slot, context);
    Report(p);
    return false;
}

bool DBT_IntegrityTest::IsOwnedBy(const void* page, long type)
{
    DBC_Ctl* ctl = GetController(type);
    return ctl && SYS_Arena::Contains(ctl) && static_cast<const DBM_Page*>(page)->GetCtlRef() == DBM_Ref(ctl);
}

bool DBT_IntegrityTest::IsAlignedSlot(const DBM_FixBase* slot, const DBM_ObjPage* page, unsigned slotSize)
{
    if (!slot || !page || !slotSize)
        return false;
    int64_t s = RefOf(slot), p = RefOf(page);
    int64_t first = p + DBM_PAGE_HEADER;
    return s >= first && s + slotSize <= p + DBM_PAGE_SIZE && (s - first) % slotSize == 0;
}

bool DBT_IntegrityTest::IsFlexSlotInPage(const DBM_FlexBase* slot, const DBM_LayerDataPage* page,
                                         unsigned headerSize, unsigned itemSize)
{
    if (!slot || !page)
        return false;
    int64_t s = RefOf(slot), p = RefOf(page);
    if (s < p + DBM_PAGE_HEADER || s + 8 > p + DBM_PAGE_SIZE)
        return false;
    // A negative capacity is no slot: it would lead a walk backwards.
    int64_t capacity = slot->GetCapacity();
    if (capacity < 0)
        return false;
    return s + capacity * itemSize + headerSize <= p + static_cast<int64_t>(page->GetSize());
}

bool DBT_IntegrityTest::TestHeader(void* object, Context context)
{
    if (!m_map.IsInDBPage(object))
        return Fail<DBT_RepObjNotInPage>(RefOf(object), context);
    if (*static_cast<const uint32_t*>(object) & DBM_FREE_MARK)
        return Fail<DBT_RepObjMarkedFree>(DBM_Ref(object), context);
    return true;
}

bool DBT_IntegrityTest::TestHeader(DBM_FixBase* slot, long type, unsigned slotSize, Context context)
{
    auto* page = static_cast<DBM_ObjPage*>(m_map.GetDBPage(slot));
    SYS_Ref r = RefOf(slot);
    if (!page)
        return Fail<DBT_RepObjNotInPage>(r, context);
    if (!IsAlignedSlot(slot, page, slotSize))
        return Fail<DBT_RepSlotNotAligned>(r, context);
    if (slot->IsFreeSlot())
        return Fail<DBT_RepObjMarkedFree>(r, context);
    if (!IsOwnedBy(page, type))
        return Fail<DBT_RepIncorrectPage>(r, context);
    return true;
}

bool DBT_IntegrityTest::TestFixData(DBM_FixBase* slot, long type, unsigned slotSize)
{
    return TestHeader(slot, type, slotSize, FixData);
}

bool DBT_IntegrityTest::TestFlexData(DBM_FlexBase* slot, long type, unsigned headerSize, unsigned itemSize)
{
    auto* page = static_cast<DBM_LayerDataPage*>(m_map.GetDBPage(slot));
    SYS_Ref r = RefOf(slot);
    if (!IsFlexSlotInPage(slot, page, headerSize, itemSize))
        return Fail<DBT_RepObjNotInPage>(r, FlexData);
    if (slot->IsFreeSlot())
        return Fail<DBT_RepObjMarkedFree>(r, FlexData);
    if (!IsOwnedBy(page, type))
        return Fail<DBT_RepIncorrectPage>(r, FlexData);
    return true;
}

bool DBT_IntegrityTest::TestFreeSlot(DBM_FixBase* slot, long type, unsigned slotSize, Context context)
{
    auto* page = static_cast<DBM_ObjPage*>(m_map.GetDBPage(slot));
    SYS_Ref r = RefOf(slot);
    if (!page)
        return Fail<DBT_RepFreeSlotNotInPage>(r, context);
    if (!IsAlignedSlot(slot, page, slotSize))
        return Fail<DBT_RepSlotNotAligned>(r, context);
    if (!slot->IsFreeSlot())
        return Fail<DBT_RepFreeSlotNotMarked>(r, context);
    if (!IsOwnedBy(page, type))
        return Fail<DBT_RepIncorrectPage>(r, context);
    return true;
}

void DBT_IntegrityTest::TestStringFreeList(SYS_Ref head, int minSize, int maxSize)
{
    DBC_Ctl* strings = GetController(DBM_TYPE_STRINGHDR);
    // A list longer than the arena has slots is a cycle: stop there.
    const uint64_t bound = SYS_Arena::ReservedSize() / 12 + 1;
    uint64_t steps = 0;
    for (SYS_Ref r = head; r && steps < bound; ++steps) {
        void* at = LinkAddr(r);
        auto* slot = static_cast<DBM_FlexBase*>(at);
        auto* page = static_cast<DBM_LayerDataPage*>(m_map.GetDBPage(slot));
        if (!IsFlexSlotInPage(slot, page, 8, 1)) {
            DBT_RepFreeSlotNotInPage p(m_ctl, r, FlexData);
            Report(p);
            // Its link word cannot be trusted (or even read): the walk of
            // this list ends here.
            return;
        }
        if (!IsOwnedBy(page, DBM_TYPE_STRINGHDR)) {
            DBT_RepIncorrectPage p(strings, r, FlexData);
            Report(p);
        } else if (!slot->IsFreeSlot()) {
            DBT_RepFreeSlotNotMarked p(m_ctl, r, FlexData);
            Report(p);
        } else if (slot->GetCapacity() < minSize || slot->GetCapacity() >= maxSize) {
            DBT_RepIncorrectFreeSlotSize p(m_ctl, r, FlexData);
            Report(p);
        } else {
            ++m_flexCount;
        }
        r = slot->GetNextFreeSlot();
    }
}

bool DBT_IntegrityTest::CheckFixSlotLeaks(int pageCount, unsigned slotSize, int counted, Context context)
{
    if (!slotSize)
        return false;
    int expected = static_cast<int>((DBM_PAGE_SIZE - DBM_PAGE_HEADER) / slotSize) * pageCount;
    if (expected == counted)
        return true;
    DBT_RepSlotLeaks p(m_ctl, expected - counted, context);
    Report(p);
    return false;
}

bool DBT_IntegrityTest::CheckFlexSlotLeaks(const DBM_LayerDataPageList& pages, unsigned headerSize,
                                           unsigned itemSize, int counted, Context context)
{
    int total = 0;
    for (int chain = 0; chain < 2; ++chain) {
        for (DBM_LayerDataPage* page = pages.GetFirst(chain); page;
             page = DBM_LayerDataPageList::GetNext(page)) {
            char* base = reinterpret_cast<char*>(page);
            char* end = base + DBM_PAGE_SIZE - headerSize;
            auto* slot = reinterpret_cast<DBM_FlexBase*>(base + DBM_PAGE_HEADER);
            while (reinterpret_cast<char*>(slot) <= end) {
                ++total;
                bool inPage = IsFlexSlotInPage(slot, page, headerSize, itemSize);
                DBM_FlexBase* next = inPage ? slot->GetNextSlot(headerSize, itemSize) : nullptr;
                if (!inPage || reinterpret_cast<char*>(next) > end) {
                    if (!inPage) {
                        DBT_RepFreeSlotNotInPage p(m_ctl, DBM_Ref(slot), FlexData);
                        Report(p);
                    }
                    break;
                }
                slot = next;
            }
        }
    }
    if (total == counted)
        return true;
    DBT_RepSlotLeaks p(m_ctl, total - counted, context);
    Report(p);
    return false;
}

void DBC_StringCtl::TestIntegrity(DBT_IntegrityTest& test)
{
    test.SetCurrentCtl(this);
    const int pageCount = GetCount(0) + GetCount(1);
    // Header free list: at most every slot of the pages, so that a cycle
    // planted in the list cannot hold the walk.
    const int bound = static_cast<int>((DBM_PAGE_SIZE - DBM_PAGE_HEADER) / 8) * pageCount + 1;
    int steps = 0;
    for (SYS_Ref r = GetFreeHead(); r && steps < bound; ++steps) {
        void* at = LinkAddr(r);
        auto* slot = static_cast<DBM_FixBase*>(at);
        if (test.TestFreeSlot(slot, DBM_TYPE_STRINGHDR, 8, DBT_IntegrityTest::FlexHeader))
            test.AddFixCount(1);
        else if (!test.GetPageMap().IsInDBPage(slot))
            break; // nothing to read the next link from
        r = slot->GetNextFreeSlot();
    }
    test.CheckFixSlotLeaks(pageCount, 8, test.GetFixCount(), DBT_IntegrityTest::FlexHeader);
    for (uint32_t i = 0; i < DBM_FlexDataList<DBD_StringData>::kExactLists; ++i)
        test.TestStringFreeList(m_data.GetExactHead(i), static_cast<int>(i), static_cast<int>(i) + 1);
    test.TestStringFreeList(m_data.GetLargeHead(), 0, 0x7FFFFFFF);
    test.CheckFlexSlotLeaks(m_data.GetPages(), 8, 1, test.GetFlexCount(), DBT_IntegrityTest::FlexData);
}
