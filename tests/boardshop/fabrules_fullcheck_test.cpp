// The program's copy of the record handle code carries the state checks: each
// planted fault is reported with its message and failure type, valid use
// reports nothing, and a handle the program makes still dispatches its
// virtual operations to the library's copy (argument checks only).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dff_records.h"
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"
#include "sdb_group.h"
#include "ssm.h"

#include "frame_ui_fixture.h"

namespace {

// An assertion manager that keeps every report's message and failure type.
class TypedReports {
public:
    TypedReports()
    {
        report_.Append(manager_.GetReportEvent());
        report_.seen = &seen;
    }
    struct Seen {
        std::string message;
        int type;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& r, std::ostream* os) { *os << '"' << r.message << "\" type " << r.type; }
    };
    std::vector<Seen> seen;

private:
    struct Report : SCC_EventNode<int> {
        std::vector<Seen>* seen = nullptr;
        int OnNotification(int type, int* p) override
        {
            seen->push_back({static_cast<const char*>(reinterpret_cast<SSM::AssertData*>(p)->message), type});
            return 0;
        }
    };
    SSM manager_;
    Report report_;
};

std::vector<DBR_IntNode*> RingOf(DB_DFF_Copper* r)
{
    std::vector<DBR_IntNode*> v;
    DBR_IntNode* head = r->GetIntList().GetHead();
    for (DBR_IntNode* n = head; n; n = n->GetNextNode() == head ? nullptr : n->GetNextNode())
        v.push_back(n);
    return v;
}

class RuleDbFullCheck : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        frame_ui::Fixture::TearDown();
    }
    DB_DFF_Copper* NewCopper()
    {
        ODB_DFF_Copper h;
        EXPECT_TRUE(h.Create());
        return h.GetRecord();
    }
    RuleDb* db = nullptr;
};

TEST_F(RuleDbFullCheck, ValidBindUnbindAndDestroyReportNothing)
{
    DB_DFF_Copper* r = NewCopper();
    ASSERT_NE(r, nullptr);
    TypedReports reports;
    {
        ODB_DFF_Copper a(r);
        a.Register();
        std::optional<ODB_DFF_Copper> b(std::in_place, r);
        b->Register();
        EXPECT_EQ(RingOf(r), (std::vector<DBR_IntNode*>{&a, &*b}));
        b->Unbind();
        EXPECT_FALSE(b->IsRegistered());
        EXPECT_EQ(RingOf(r), std::vector<DBR_IntNode*>{&a});
        EXPECT_TRUE(b->Rebind(r));
        b->Register();
        b.reset();  // the destructor leaves the ring
        EXPECT_EQ(RingOf(r), std::vector<DBR_IntNode*>{&a});
        ODB_GeomGroupIter it;
        a.GetGeomGroupIter(it);
        EXPECT_NE(a.GetControl(), nullptr);
    }
    EXPECT_TRUE(RingOf(r).empty());
    EXPECT_TRUE(reports.seen.empty());
}

// The handle's virtual table is the library's: through the node interface
// the group question and a missing pick point take the library's copy (no
// report; the argument check of type 2), while the program's own copy,
// called directly, makes its full checks. Both copies live side by side.
TEST_F(RuleDbFullCheck, VirtualOperationsDispatchToTheLibrarysCopy)
{
    DB_DFF_Copper* r = NewCopper();
    ODB_DFF_Copper h(r);
    h.Register();
    TypedReports reports;
    DBR_IntNode* node = &h;
    EXPECT_EQ(node->GetGroupHandle(), nullptr);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_EQ(h.ODB_DFF_Copper::Base::GetGroupHandle(), nullptr);
    EXPECT_EQ(reports.seen,
              (std::vector<TypedReports::Seen>{{"Object cannot be used as part of a group", 0}}));
    reports.seen.clear();
    try {
        h.SetPickPoint(nullptr, DFF_TYPE_COPPER);
    } catch (SSM::AssertData*) {
    }
    EXPECT_EQ(reports.seen, (std::vector<TypedReports::Seen>{{"Invalid parameter(s)", 2}}));
    h.Unbind();
}

// Each planted fault against the program's copy: its report (a state check,
// type 0) and what the operation leaves. The test's manager answers "go on".
TEST_F(RuleDbFullCheck, StateChecksReportTheirFaults)
{
    DB_DFF_Copper* r = NewCopper();
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* what;
        std::function<void()> fault;
        const char* message;
    };
    const Case cases[] = {
        {"unregistering an unbound handle",
         [] {
             ODB_DFF_Copper h;
             h.Unregister();
         },
         "Invalid object"},
        {"group iterator of an unbound handle",
         [] {
             ODB_DFF_Copper h;
             ODB_GeomGroupIter it;
             h.GetGeomGroupIter(it);
             EXPECT_FALSE(it.IsValid());
         },
         "Invalid parameter(s)"},
        {"controller of an unbound handle's record",
         [] {
             ODB_DFF_Copper h;
             EXPECT_EQ(h.GetControl(), nullptr);
         },
         "Invalid object"},
        {"registering in a ring whose first handle lost its next link",
         [r] {
             ODB_DFF_Copper first(r), second(r);
             first.Register();
             // the first handle's next link (a ring of one names itself)
             DBR_IntNode* self = &first;
             auto* bytes = reinterpret_cast<unsigned char*>(self);
             std::size_t at = sizeof(void*);
             for (; at + sizeof(void*) <= sizeof(DBR_IntNode); at += sizeof(void*)) {
                 DBR_IntNode* word;
                 std::memcpy(&word, bytes + at, sizeof word);
                 if (word == self)
                     break;
             }
             ASSERT_EQ(first.GetNextNode(), self);
             DBR_IntNode* none = nullptr;
             std::memcpy(bytes + at, &none, sizeof none);
             ASSERT_EQ(first.GetNextNode(), nullptr);
             // the report says go on: the second handle joins, which closes the ring
             second.Register();
             EXPECT_TRUE(second.IsRegistered());
             EXPECT_EQ(RingOf(r), (std::vector<DBR_IntNode*>{&first, &second}));
         },
         "Registration list is corrupted"},
        {"destroying a recorded handle without a default database",
         [this, r] {
             db->EnableDBUndo(1);
             db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
             {
                 ODB_DFF_Copper h(r);
                 h.Register();
                 h.RecordInterface(0);
                 ASSERT_TRUE(h.IsInterfaceRecorded());
                 SDB::SetDefaultDB(nullptr);
             }
             SDB::SetDefaultDB(db);
             db->EnableDBUndo(0);
         },
         "Access to deleted DB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedReports reports;
        c.fault();
        EXPECT_EQ(reports.seen, (std::vector<TypedReports::Seen>{{c.message, 0}}));
        EXPECT_TRUE(RingOf(r).empty());
    }
}

}  // namespace
