// Integrity test of the default database's record memory: a map of the
// pages the controls own, checks of record slots, free slots and free lists
// against the page structure, slot counters for leak detection, and the
// problem objects handed to a caller-supplied report sink. Addresses are
// record-arena references: the map and every printed address use them.
#pragma once

#include "sdb_memory.h"
#include "sysstr.h"

#include <cstdint>

class DBC_Ctl;

// A finding: severity 0 information, 1 warning, 2 error, 3 severe error.
class DBT_Problem {
public:
    DBT_Problem() = default;
    DBT_Problem(const DBT_Problem&) = default;
    DBT_Problem& operator=(const DBT_Problem&) = default;
    virtual ~DBT_Problem() = default;

    virtual int GetId() const = 0;
    int32_t GetSeverity() const { return m_severity; }
    const SYS_String& GetUserMsg() const { return m_userMsg; }
    const SYS_String& GetDevMsg() const { return m_devMsg; }

    // Default texts of this problem's severity, formatted with its id.
    SYS_String DefaultUserMsg() const;
    SYS_String DefaultDevMsg() const;

protected:
    // Sets the severity and both default texts for problem id.
    void InitAs(int32_t severity, int id);

    int32_t m_severity = 0;
    SYS_String m_userMsg;
    SYS_String m_devMsg;
};

class DBT_RepInfo : public DBT_Problem {
public:
    void Init() { InitAs(0, GetId()); }
};
class DBT_RepWarning : public DBT_Problem {
public:
    void Init() { InitAs(1, GetId()); }
};
class DBT_RepError : public DBT_Problem {
public:
    void Init() { InitAs(2, GetId()); }
};
class DBT_RepSevereError : public DBT_Problem {
public:
    void Init() { InitAs(3, GetId()); }
};

// The problems about one slot of a control's records: the user message
// gains " (title(context), slot)", the developer message the detail.
class DBT_RepSlotProblem : public DBT_RepSevereError {
protected:
    DBT_RepSlotProblem(DBC_Ctl* ctl, SYS_Ref slot, int context, int id, const char* detail);
};

#define DBT_SLOT_PROBLEM(Name, Id, Detail)                                                                   \
    class Name : public DBT_RepSlotProblem {                                                                 \
    public:                                                                                                  \
        Name(DBC_Ctl* ctl, SYS_Ref slot, int context)                                                        \
            : DBT_RepSlotProblem(ctl, slot, context, Id, Detail) {}                                          \
        int GetId() const override { return Id; }                                                            \
    };

DBT_SLOT_PROBLEM(DBT_RepFreeSlotNotInPage, 1, "%s(%s): Slot %#08x from free list isn't in DB page")
DBT_SLOT_PROBLEM(DBT_RepFreeSlotNotMarked, 2, "%s(%s): Slot %#08x from free list not marked as free in page")
DBT_SLOT_PROBLEM(DBT_RepObjNotInPage, 3, "%s(%s): Slot %#08x isn't in DB page")
DBT_SLOT_PROBLEM(DBT_RepObjWithoutData, 4, "%s(%s): Header %#08x has NULL data pointer")
DBT_SLOT_PROBLEM(DBT_RepObjBadPrev, 5, "%s(%s): Slot %#08x from free list isn't marked as free in page")
DBT_SLOT_PROBLEM(DBT_RepObjMarkedFree, 6, "%s(%s): Slot %#08x is marked as free in page")
DBT_SLOT_PROBLEM(DBT_RepIncorrectPage, 9, "%s(%s): Slot %#08x is in incorrect DB page")
DBT_SLOT_PROBLEM(DBT_RepSlotNotAligned, 10, "%s(%s): Slot %#08x isn't properly aligned in DB page")
DBT_SLOT_PROBLEM(
    DBT_RepIncorrectFreeSlotSize, 12,
    "%s(%s): Size of free slot %#08x is outsize the range required for the free list being scanned")
#undef DBT_SLOT_PROBLEM

class DBT_IntegrityTest;

// The problems about a relation object, named with the test's current
// control: " (title, object)" and the detail.
class DBT_RepBadParent : public DBT_RepSevereError {
public:
    DBT_RepBadParent(DBT_IntegrityTest& test, SYS_Ref object);
    int GetId() const override { return 7; }
};
class DBT_RepBadCount : public DBT_RepSevereError {
public:
    DBT_RepBadCount(DBT_IntegrityTest& test, SYS_Ref object);
    int GetId() const override { return 8; }
};

class DBT_RepSlotLeaks : public DBT_RepInfo {
public:
    DBT_RepSlotLeaks(DBC_Ctl* ctl, int count, int context);
    int GetId() const override { return 11; }
};

// The caller's sink; the base drops every problem.
class DBT_Reports {
public:
    DBT_Reports() = default;
    DBT_Reports(const DBT_Reports&) = default;
    DBT_Reports& operator=(const DBT_Reports&) = default;
    virtual ~DBT_Reports() = default;
    virtual void Report(DBT_Problem&) {}
};

// One bit per 64 KB page of the record arena.
class DBT_PageMap {
public:
    static constexpr int kWords = 32768;

    // Clears the map and enters the pages of every control of the default
    // database's controller table, then those of its string control.
    void Init();
    void AddPage(void* page);
    int IsDBPage(const void* p) const;
    int IsInDBPage(const void* p) const { return IsDBPage(p); }
    // The start of p's page when that page is in the map, else null.
    void* GetDBPage(const void* p) const;

private:
    uint32_t m_words[kWords] = {};
};

class DBT_IntegrityTest {
public:
    enum Context {
        FixHeader = 0,
        FixData = 1,
        FlexHeader = 2,
        FlexData = 3,
        One2One = 4,
        One = 5,
        StrongOne2Variant = 6,
        Variant = 7,
        One2Many = 8,
        Many = 9,
        StringParent = 10,
    };

    explicit DBT_IntegrityTest(DBT_Reports* sink);
    DBT_IntegrityTest(const DBT_IntegrityTest&) = delete;
    DBT_IntegrityTest& operator=(const DBT_IntegrityTest&) = delete;

    void Report(DBT_Problem& p);
    // Runs the tests of every control of the default database's controller
    // table, then of its string control.
    void TestIntegrity();

    bool TestHeader(void* object, Context context);
    bool TestHeader(DBM_FixBase* slot, long type, unsigned slotSize, Context context);
    bool TestFixData(DBM_FixBase* slot, long type, unsigned slotSize);
    bool TestFlexData(DBM_FlexBase* slot, long type, unsigned headerSize, unsigned itemSize);
    bool TestFreeSlot(DBM_FixBase* slot, long type, unsigned slotSize, Context context);
    // Checks one free list of the string control's data, given by its head,
    // whose slot sizes must lie in [minSize, maxSize).
    void TestStringFreeList(SYS_Ref head, int minSize, int maxSize);
    bool CheckFixSlotLeaks(int pageCount, unsigned slotSize, int counted, Context context);
    bool CheckFlexSlotLeaks(const DBM_LayerDataPageList& pages, unsigned headerSize, unsigned itemSize,
                            int counted, Context context);

    static bool IsAlignedSlot(const DBM_FixBase* slot, const DBM_ObjPage* page, unsigned slotSize);
    static bool IsFlexSlotInPage(const DBM_FlexBase* slot, const DBM_LayerDataPage* page, unsigned headerSize,
                                 unsigned itemSize);
    static const char* GetContextString(int context);
    static DBC_Ctl* GetController(long type);

    DBT_PageMap& GetPageMap() { return m_map; }
    DBC_Ctl* GetCurrentCtl() const { return m_ctl; }
    void SetCurrentCtl(DBC_Ctl* ctl) { m_ctl = ctl; }
    int32_t GetFixCount() const { return m_fixCount; }
    int32_t GetFlexCount() const { return m_flexCount; }
    void AddFixCount(int32_t n) { m_fixCount += n; }
    void AddFlexCount(int32_t n) { m_flexCount += n; }

private:
    // Reports a problem of kind P about a slot; false.
    template <class P>
    bool Fail(SYS_Ref slot, Context context);
    // 1 when the page of slot is owned by the control of type.
    static bool IsOwnedBy(const void* page, long type);

    DBT_PageMap m_map;
    DBT_Reports* m_sink;
    DBC_Ctl* m_ctl = nullptr;
    int32_t m_fixCount = 0;
    int32_t m_flexCount = 0;
};
