// Events: dispatch order, priorities, and listeners that connect or
// disconnect during a dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scc.h"

namespace {

struct Recorder : SCC_EventNode<int> {
    Recorder(std::string n, std::vector<std::string>* log) : name(std::move(n)), log(log) {}
    int OnNotification(int, int*) override
    {
        log->push_back(name);
        if (action) action(this);
        return 0;
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void(Recorder*)> action;
};

struct Three : ::testing::Test {
    std::vector<std::string> log;
    SCC_Event<int> ev;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    void SetUp() override
    {
        a.Append(&ev);
        b.Append(&ev);
        c.Append(&ev);
    }
    std::string Run()
    {
        log.clear();
        ev.Notify(1, nullptr);
        std::string s;
        for (auto& x : log) s += x;
        return s;
    }
};

TEST(SccEvent, EmptyAndDisabledEventsCallNobody)
{
    SCC_Event<int> ev;
    EXPECT_EQ(ev.Notify(1, nullptr), 0);
    std::vector<std::string> log;
    Recorder a("A", &log);
    a.Append(&ev);
    ev.m_enabled = 0;
    ev.Notify(1, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Three, DisconnectDuringDispatchFollowsTheRing)
{
    struct Case {
        const char* name;
        std::function<void(Three&)> arrange;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"first removes itself", [](Three& t) { t.a.action = [](Recorder* r) { r->Disconnect(); }; }, "ABC", "BC"},
        {"last removes itself", [](Three& t) { t.c.action = [](Recorder* r) { r->Disconnect(); }; }, "ABC", "AB"},
        {"removes the next one", [](Three& t) { t.a.action = [&t](Recorder*) { t.b.Disconnect(); }; }, "AC", "AC"},
        {"disables the event", [](Three& t) { t.a.action = [&t](Recorder*) { t.ev.m_enabled = 0; }; }, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ev.DisconnectAll();
        a.action = b.action = this->c.action = nullptr;
        ev.m_enabled = 1;
        a.Append(&ev);
        b.Append(&ev);
        this->c.Append(&ev);
        c.arrange(*this);
        EXPECT_EQ(Run(), c.first);
        EXPECT_EQ(Run(), c.second);
    }
}

TEST_F(Three, AppendedListenerIsCalledInTheSameDispatch)
{
    Recorder d("D", &log);
    b.action = [&](Recorder*) { d.Append(&ev); };
    EXPECT_EQ(Run(), "ABCD");
}

TEST_F(Three, DestroyingAListenerInsideAnotherCall)
{
    auto* d = new Recorder("D", &log);
    d->Append(&ev);
    a.action = [&](Recorder*) { delete d; d = nullptr; };
    EXPECT_EQ(Run(), "ABC");
    b.action = [&](Recorder* self) { self->Disconnect(); ev.Notify(2, nullptr); };
    log.clear();
    ev.Notify(1, nullptr);  // nested dispatch: A, B, (nested A, C), C
    std::string s;
    for (auto& x : log) s += x;
    EXPECT_EQ(s, "ABACC");
}

TEST_F(Three, AListenerThatThrowsLeavesNoRunningDispatchBehind)
{
    // A nested dispatch ends by a throw from B; the outer one catches it in
    // A, then disconnects B: only the outer dispatch is still running and it
    // goes on with C.
    int depth = 0;
    a.action = [&](Recorder*) {
        if (depth++ > 0) return;
        EXPECT_THROW(ev.Notify(2, nullptr), std::runtime_error);
        b.Disconnect();
    };
    b.action = [&](Recorder*) { throw std::runtime_error("B"); };
    EXPECT_EQ(Run(), "AABC");
    // A throw from the outermost dispatch: the next dispatch starts a chain
    // of its own, and a listener that leaves during it is skipped once.
    a.action = [&](Recorder*) { throw std::runtime_error("A"); };
    EXPECT_THROW(Run(), std::runtime_error);
    a.action = [&](Recorder* self) { self->Disconnect(); };
    EXPECT_EQ(Run(), "AC");
    EXPECT_EQ(Run(), "C");
}

TEST_F(Three, MovingTheListenersAwayEndsTheRunningDispatch)
{
    // A moves every listener of ev to another event, by assignment and then
    // by copying ev, and leaves that event: the running dispatch of ev has no
    // listener left and ends, instead of going on around the other event's
    // ring (where ev never comes again) from a listener that left it.
    SCC_Event<int> other;
    std::unique_ptr<SCC_Event<int>> copy;
    int calls = 0;
    auto moveAway = [&](bool byCopy) {
        return [&, byCopy](Recorder* self) {
            if (++calls > 1) {  // a runaway dispatch stops here
                ev.Enable(0);
                return;
            }
            if (byCopy)
                copy = std::make_unique<SCC_Event<int>>(ev);
            else
                other = ev;
            self->Disconnect();
        };
    };
    for (bool byCopy : {false, true}) {
        SCOPED_TRACE(byCopy ? "copy" : "assignment");
        calls = 0;
        for (Recorder* r : {&a, &b, &c}) r->Append(&ev);
        a.action = moveAway(byCopy);
        EXPECT_EQ(Run(), "A");
        EXPECT_TRUE(ev.IsEmpty());
        ev.Enable(1);
        SCC_Event<int>& moved = byCopy ? *copy : other;
        EXPECT_EQ(b.GetOwnerEvent(), &moved);
        log.clear();
        moved.Notify(1, nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"B", "C"}));
    }
}

TEST(SccEvent, HooksInPriorityOrderNewestFirstAmongEquals)
{
    static std::vector<int> order;
    order.clear();
    SCC_Event<int> ev;
    struct Tagged : SCC_EventHook<int> {
        Tagged(int tag, int prio, SCC_Event<int>* e) : SCC_EventHook<int>(nullptr, nullptr, prio), tag(tag) { Connect(e); }
        int OnNotification(int, int*) override { order.push_back(tag); return 0; }
        int tag;
    };
    Tagged h1(1, 5, &ev), h2(2, 9, &ev), h3(3, 5, &ev);
    ev.Notify(1, nullptr);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST(SccEvent, DestroyingTheEventLeavesListenersUnconnected)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log);
    {
        SCC_Event<int> ev;
        a.Append(&ev);
        b.Append(&ev);
        EXPECT_EQ(a.GetOwnerEvent(), &ev);
    }
    EXPECT_EQ(a.GetOwnerEvent(), nullptr);
    EXPECT_EQ(b.GetOwnerEvent(), nullptr);
}

TEST(SccEvent, AssignmentMovesListenersInOrder)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log), z("Z", &log);
    SCC_Event<int> x, y;
    a.Append(&x);
    b.Append(&x);
    z.Append(&y);
    y = x;
    EXPECT_EQ(z.GetOwnerEvent(), nullptr);
    EXPECT_EQ(a.GetOwnerEvent(), &y);
    EXPECT_EQ(b.GetOwnerEvent(), &y);
    EXPECT_TRUE(x.IsEmpty());
    y.Notify(1, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST(SccEvent, ObjectHookCallsTheMember)
{
    struct Obj {
        int got = 0;
        int On(int code, int*) { got = code; return 0; }
    } o;
    SCC_Event<int> ev;
    SCC_ObjectEventHook<Obj, int> hook(&o, &Obj::On, &ev, 3);
    ev.Notify(42, nullptr);
    EXPECT_EQ(o.got, 42);
}

}  // namespace
