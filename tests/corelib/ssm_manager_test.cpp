// The assertion manager: entry points without a manager, remembered checks,
// decisions of listeners, re-entry, silent mode and the thrown values.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "ssm.h"

namespace {

// Drives the assertion manager through SSM_AssertFailed and observes it from outside. In the
// manager tests a local SSM answers the free functions while it lives, and listeners appended to
// its report, decision and log events see the AssertData record of the failing check. A decision
// listener steers the outcome by writing the record's action, which the manager reads once the
// listener returns. Records are kept under file and line, so the tests use distinct line numbers
// wherever a fresh check is wanted.
const SSM_FailureType kType0 = static_cast<SSM_FailureType>(0);
const SSM_FailureType kType1 = static_cast<SSM_FailureType>(1);
const SSM_FailureType kType2 = static_cast<SSM_FailureType>(2);

// The event node is typed for int, so the record arrives as an int pointer and is cast back here.
// The call is counted before body runs, so a listener without a body still counts.
struct SsmListener : SCC_EventNode<int> {
    std::function<void(int, SSM::AssertData*)> body;
    int calls = 0;
    int OnNotification(int type, int* p) override
    {
        ++calls;
        if (body) body(type, reinterpret_cast<SSM::AssertData*>(p));
        return 0;
    }
};

TEST(SsmEntry, WithoutManagerEverythingAnswersZero)
{
    ASSERT_EQ(SSM::GetManager(), nullptr);
    // An arbitrary marker value: finding it again below shows that the calls left errno alone.
    errno = 1234;
    EXPECT_EQ(SSM_AssertFailed("x", "f.cpp", 1, kType2, 0), 0);
    EXPECT_EQ(SSM_AssertFailed(nullptr, nullptr, 0, kType0, 7), 0);
    SSM_Throw();
    EXPECT_EQ(errno, 1234);
    EXPECT_EQ(SSM::GetSilentMode(), 0);
}

TEST(SsmManager, MessagesCountsAndKeys)
{
    SSM m;
    SsmListener report;
    report.Append(m.GetReportEvent());
    SYS_String seen;
    report.body = [&](int, SSM::AssertData* d) { seen = d->message; };
    EXPECT_EQ(SSM_AssertFailed("", "a.cpp", 10, kType1, 42), 1);
    EXPECT_EQ(seen, "SSM: Assert ID #42, message not available");
    EXPECT_EQ(SSM_AssertFailed(nullptr, "a.cpp", 11, kType1, 0), 1);
    EXPECT_EQ(seen, "Message not available");
    // Same file and line as the first call, so its record is reused: count becomes 2 and the
    // message is replaced, while id 42 survives the 0 passed here. Four calls thus leave three
    // checks.
    EXPECT_EQ(SSM_AssertFailed("second", "a.cpp", 10, kType1, 0), 1);
    EXPECT_EQ(SSM_AssertFailed("other file", "b.cpp", 10, kType1, 0), 1);
    EXPECT_EQ(m.GetChecks().GetCount(), 3);
    SSM::AssertData* d = m.GetChecks().Lookup("a.cpp(10)");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 2);
    EXPECT_EQ(d->message, "second");
    EXPECT_EQ(d->id, 42);
    EXPECT_EQ(m.GetCurrent().GetData(), m.GetChecks().Lookup("b.cpp(10)"));
}

TEST(SsmManager, TypeTwoThrowsTheCheck)
{
    SSM m;
    try {
        SSM_AssertFailed("boom", "c.cpp", 5, kType2, 0);
        FAIL() << "no throw";
    } catch (SSM::AssertData* d) {
        EXPECT_EQ(d->line, 5);
        // The nesting depth is already back at its idle value of -1 when the handler runs, so a
        // throw does not leave the manager inside a check.
        EXPECT_EQ(m.GetDepth(), -1);
    }
    EXPECT_EQ(SSM_AssertFailed("quiet", "c.cpp", 6, kType0, 0), 1);
    EXPECT_EQ(SSM_AssertFailed("quiet", "c.cpp", 7, kType1, 0), 1);
    // Silent mode does not hold back the throw of type 2.
    SSM::SetSilentMode(1);
    EXPECT_THROW(SSM_AssertFailed("boom", "c.cpp", 5, kType2, 0), SSM::AssertData*);
}

TEST(SsmManager, DecisionsOfListeners)
{
    SSM m;
    SsmListener decide;
    decide.Append(m.GetDecisionEvent());
    struct Case {
        const char* name;
        int action;
        int result;
    } cases[] = {{"continue", 0, 1}, {"return failure", 1, 0}};
    int line = 100;
    for (const Case& c : cases) {
        decide.body = [&](int, SSM::AssertData* d) { d->action = static_cast<SSM::Action>(c.action); };
        EXPECT_EQ(SSM_AssertFailed("x", "d.cpp", ++line, kType1, 0), c.result) << c.name;
    }
    decide.body = [](int, SSM::AssertData* d) { d->action = SSM::ThrowData; };
    EXPECT_THROW(SSM_AssertFailed("x", "d.cpp", 200, kType1, 0), SSM::AssertData*);
    // Fatal throws a different type from ThrowData; the check itself stays reachable through
    // GetFatalCheck.
    decide.body = [](int, SSM::AssertData* d) { d->action = SSM::Fatal; };
    EXPECT_THROW(SSM_AssertFailed("x", "d.cpp", 201, kType1, 0), SSM::FatalException);
    EXPECT_EQ(m.GetFatalCheck(), m.GetChecks().Lookup("d.cpp(201)"));
    // 9 is not an accepted action: the check is thrown and remembered, and a check under the
    // manager's own key appears as well.
    decide.body = [](int, SSM::AssertData* d) { d->action = static_cast<SSM::Action>(9); };
    EXPECT_THROW(SSM_AssertFailed("x", "d.cpp", 202, kType1, 0), SSM::AssertData*);
    EXPECT_EQ(m.GetInvalidActionCheck(), m.GetChecks().Lookup("d.cpp(202)"));
    EXPECT_NE(m.GetChecks().Lookup("ssm/ssm(357)"), nullptr);
}

TEST(SsmManager, NestedFailuresAndReentry)
{
    SSM m;
    SsmListener decide;
    decide.Append(m.GetDecisionEvent());
    int nested1 = -1, nested0 = -1, again = -1;
    decide.body = [&](int, SSM::AssertData* d) {
        // The nested failures notify this same listener; without the guard they would run the body
        // again.
        if (d->line != 1) return;
        nested1 = SSM_AssertFailed("n", "e.cpp", 2, kType1, 0);
        nested0 = SSM_AssertFailed("n", "e.cpp", 3, kType0, 0);
        // Fails the check whose decision is still pending. It answers 1 and is not counted, so the
        // count below stays 1.
        again = SSM_AssertFailed("n", "e.cpp", 1, kType1, 0);
    };
    EXPECT_EQ(SSM_AssertFailed("outer", "e.cpp", 1, kType1, 0), 1);
    EXPECT_EQ(nested1, 0);
    EXPECT_EQ(nested0, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(m.GetChecks().Lookup("e.cpp(1)")->count, 1);
}

TEST(SsmManager, DisablingAndActionsOfTheHandle)
{
    SSM m;
    SsmListener decide, report, log;
    decide.Append(m.GetDecisionEvent());
    report.Append(m.GetReportEvent());
    log.Append(m.GetLogEvent());
    SSM_AssertFailed("x", "g.cpp", 1, kType1, 0);
    EXPECT_EQ(decide.calls, 1);
    EXPECT_EQ(log.calls, 1);
    SSM::AssertObj obj;
    obj.GetFirst();
    ASSERT_TRUE(obj.IsValid());
    EXPECT_EQ(obj.GetLineNo(), 1);
    // A disabled check no longer reaches the decision and log listeners, but reports go on, hence
    // 2 report calls against 1 of the others.
    obj.Disable(1);
    SSM_AssertFailed("x", "g.cpp", 1, kType1, 0);
    EXPECT_EQ(decide.calls, 1);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(report.calls, 2);
    obj.SetAction(SSM::Fatal);
    // Fatal sticks: the later, milder action is not taken over.
    obj.SetAction(SSM::ReturnFailure);
    EXPECT_EQ(obj.GetAction(), SSM::Fatal);
    SSM::AssertObj byHandle;
    byHandle.SetHandle(obj.GetHandle(), nullptr);
    EXPECT_EQ(byHandle.GetHandle(), obj.GetHandle());
    EXPECT_EQ(SSM::AssertObj::DefaultSort(5, 2), 1);
    SSM::SetSilentMode(1);
    // Enabled again, so only silent mode can explain that the decision count stays at 1.
    obj.Disable(0);
    SSM_AssertFailed("x", "g.cpp", 1, kType1, 0);
    EXPECT_EQ(decide.calls, 1);
}

}  // namespace
