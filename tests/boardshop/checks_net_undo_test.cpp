// The journal of the net list: a net's creation undone takes the net out of
// the list and redone puts it back, and the journal frees a creation it
// drops; removals, creations and renames undone and redone in any order give
// back the whole list as it stood at each step (random sequences against a
// model of the list); a removed net put back after the list changed behind
// the journal's back finds its place and keeps every other net.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// One net of the list as the model expects it: the record and its name.
struct NetundoEntry {
    NetRec* net;
    std::string name;
};

using NetundoList = std::vector<NetundoEntry>;

// A journalling state on the shared design with an empty net list and an
// empty journal; the bytes in use then, to compare with at the end.
struct NetundoFixture {
    AppState* s;
    long data0 = 0;
    std::vector<NetRec*> seen;  // every net made, for the numbers in dumps
    explicit NetundoFixture(const char* name) : s(model_test::journal_state(name))
    {
        clear_journal();
        data0 = mem_data_bytes();
    }
    ~NetundoFixture()
    {
        undo_clear_all(s);
        net_remove_all(s, net_list(s), 1);
        undo_pop_recording();
        undo_set_recording(0);
    }
    void clear_journal()
    {
        undo_clear_all(s);
        undo_pop_recording();
    }
    // The journal emptied and every net freed: the bytes of the start.
    long bytes_after_all_freed()
    {
        undo_clear_all(s);
        net_remove_all(s, net_list(s), 1);
        undo_pop_recording();
        return mem_data_bytes();
    }
    NetRec* create(const char* name)
    {
        NetRec* n = net_create(s, net_list(s), name);
        seen.push_back(n);
        return n;
    }
    // The net's number among those made; the latest of an address reused.
    int number(const NetRec* n) const
    {
        for (std::size_t i = seen.size(); i-- > 0;)
            if (seen[i] == n)
                return int(i);
        return -1;
    }
    // The list as walked (at most 1000 nets, so a ring shows), with the
    // count and last of its head; "!" after a net that lost a member list.
    std::string dump_list()
    {
        ListHead* list = net_list(s);
        std::string out;
        int walked = 0;
        for (auto* n = static_cast<NetRec*>(list->first); n && walked < 1000; n = n->next, ++walked) {
            out += "#" + std::to_string(number(n)) + ":" + n->name;
            if (!n->items || !n->pads || !n->vias || !n->pin_refs || !n->attributes || !n->test_points)
                out += "!";
            out += " ";
        }
        return out + "| count " + std::to_string(list->count) + " last #" +
               std::to_string(list->last ? number(static_cast<NetRec*>(list->last)) : -1);
    }
    std::string dump(const NetundoList& model) const
    {
        std::string out;
        for (const NetundoEntry& e : model)
            out += "#" + std::to_string(number(e.net)) + ":" + e.name + " ";
        return out + "| count " + std::to_string(model.size()) + " last #" +
               std::to_string(model.empty() ? -1 : number(model.back().net));
    }
    // Lookups by every given name and every name of the model find the
    // model's first namesake; the first name that does not, else "".
    std::string lookup_disagreement(const NetundoList& model, std::vector<std::string> names)
    {
        for (const NetundoEntry& e : model)
            names.push_back(e.name);
        for (const std::string& name : names) {
            NetRec* want = nullptr;
            for (const NetundoEntry& e : model)
                if (str_icompare(e.name.c_str(), name.c_str()) == 0) {
                    want = e.net;
                    break;
                }
            if (net_find(s, name.c_str()) != want)
                return name;
        }
        return "";
    }
};

// A journalled rename, as the rename by name makes it.
void netundo_rename(AppState* s, NetRec* net, const char* name)
{
    const auto size = std::uint32_t(std::strlen(net->name) + 1);
    auto* copy = static_cast<char*>(mem_alloc(size));
    std::memcpy(copy, net->name, size);
    if (!undo_record(s, kUndoChanged, kUndoNet, nullptr, net, copy, nullptr))
        mem_free(copy, size);
    str_copy_n(net->name, name, kNetNameBytes);
    net_index_forget();
}

TEST(ChecksNetUndo, CreationUndoneTakesTheNetOutRedoPutsItBackAndTheJournalFreesIt)
{
    struct Case {
        bool find_or_create;
        std::vector<const char*> before;
    };
    const Case cases[] = {
        {false, {}},
        {true, {}},
        {false, {"A"}},
        {true, {"A", "B"}},
        {false, {"N"}},  // a namesake before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.find_or_create << " after " << c.before.size());
        NetundoFixture f("NetundoCreate");
        NetundoList model;
        for (const char* name : c.before)
            model.push_back({f.create(name), name});
        f.clear_journal();
        undo_begin_step(f.s);
        NetRec* net = c.find_or_create ? net_find_or_create(f.s, "Fresh") : f.create("N");
        ASSERT_NE(net, nullptr);
        if (c.find_or_create)
            f.seen.push_back(net);
        NetundoList with = model;
        with.push_back({net, net->name});
        ASSERT_EQ(f.dump_list(), f.dump(with));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(undo_replay_back(f.s), 1);
            EXPECT_EQ(f.dump_list(), f.dump(model));
            EXPECT_EQ(f.lookup_disagreement(model, {"N", "Fresh"}), "");
            EXPECT_EQ(undo_replay_forward(f.s), 1);
            EXPECT_EQ(f.dump_list(), f.dump(with));
            EXPECT_EQ(f.lookup_disagreement(with, {"N", "Fresh"}), "");
        }
        // undone, then a new step drops the creation: the net goes with it
        undo_replay_back(f.s);
        undo_begin_step(f.s);
        EXPECT_EQ(f.dump_list(), f.dump(model));
        EXPECT_EQ(f.bytes_after_all_freed(), f.data0);
    }
}

TEST(ChecksNetUndo, RemovalAndNewerCreationsUndoneAndRedoneGiveEachListBack)
{
    // which of A, B, C is removed in the first step; how many nets the
    // second step makes (the first of them named like the removed one)
    struct Case {
        int removed;
        int created;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "removed " << c.removed << " created " << c.created);
        NetundoFixture f("NetundoRemoveCreate");
        NetundoList start;
        for (const char* name : {"A", "B", "C"})
            start.push_back({f.create(name), name});
        f.clear_journal();
        std::vector<NetundoList> steps{start};
        undo_begin_step(f.s);
        net_remove(f.s, net_list(f.s), start[std::size_t(c.removed)].net, 1);
        NetundoList removed = start;
        removed.erase(removed.begin() + c.removed);
        steps.push_back(removed);
        undo_begin_step(f.s);
        NetundoList created = removed;
        for (int i = 0; i < c.created; ++i) {
            const char* name = i == 0 ? start[std::size_t(c.removed)].name.c_str() : "D";
            NetRec* n = f.create(name);
            created.push_back({n, name});
        }
        steps.push_back(created);
        ASSERT_EQ(f.dump_list(), f.dump(created));
        const std::vector<std::string> names{"A", "B", "C", "D"};
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (int at = 1; at >= 0; --at) {
                EXPECT_EQ(undo_replay_back(f.s), 1);
                EXPECT_EQ(f.dump_list(), f.dump(steps[std::size_t(at)])) << "undone to " << at;
                EXPECT_EQ(f.lookup_disagreement(steps[std::size_t(at)], names), "") << "undone to " << at;
            }
            for (int at = 1; at <= 2; ++at) {
                EXPECT_EQ(undo_replay_forward(f.s), 1);
                EXPECT_EQ(f.dump_list(), f.dump(steps[std::size_t(at)])) << "redone to " << at;
                EXPECT_EQ(f.lookup_disagreement(steps[std::size_t(at)], names), "") << "redone to " << at;
            }
        }
        EXPECT_EQ(f.bytes_after_all_freed(), f.data0);
    }
}

// A net removed under the journal, then the list changed without it (a net
// made with recording suspended, a net moved to the end as the design
// reader moves one): undo puts the removed net back after the net that was
// before it, and the other nets stay; redo takes it out again.
TEST(ChecksNetUndo, RemovedNetPutBackAfterAnUnjournalledChangeKeepsEveryOtherNet)
{
    enum Change { kMadeUnrecorded, kMovedToEnd };
    struct Case {
        int removed;  // of A, B, C
        Change change;
        std::vector<int> after_undo;  // of A, B, C, E (E: the unrecorded net)
    };
    const Case cases[] = {
        {2, kMadeUnrecorded, {0, 1, 2, 3}},
        {1, kMadeUnrecorded, {0, 1, 2, 3}},
        {0, kMadeUnrecorded, {0, 1, 2, 3}},
        {1, kMovedToEnd, {2, 0, 1}},
        {2, kMovedToEnd, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "removed " << c.removed << " change " << c.change);
        NetundoFixture f("NetundoUnjournalled");
        NetundoList all;
        for (const char* name : {"A", "B", "C"})
            all.push_back({f.create(name), name});
        f.clear_journal();
        NetundoList removed = all;
        removed.erase(removed.begin() + c.removed);
        undo_begin_step(f.s);
        net_remove(f.s, net_list(f.s), all[std::size_t(c.removed)].net, 1);
        if (c.change == kMadeUnrecorded) {
            undo_push_recording(0);
            all.push_back({f.create("E"), "E"});
            undo_pop_recording();
            removed.push_back(all.back());
        } else {
            net_move_to_end(net_list(f.s), all[0].net);
            removed.push_back(removed.front());
            removed.erase(removed.begin());
        }
        ASSERT_EQ(f.dump_list(), f.dump(removed));
        NetundoList back;
        for (int i : c.after_undo)
            back.push_back(all[std::size_t(i)]);
        const std::vector<std::string> names{"A", "B", "C", "E"};
        EXPECT_EQ(undo_replay_back(f.s), 1);
        EXPECT_EQ(f.dump_list(), f.dump(back));
        EXPECT_EQ(f.lookup_disagreement(back, names), "");
        EXPECT_EQ(undo_replay_forward(f.s), 1);
        EXPECT_EQ(f.dump_list(), f.dump(removed));
        EXPECT_EQ(f.lookup_disagreement(removed, names), "");
        EXPECT_EQ(f.bytes_after_all_freed(), f.data0);
    }
}

// Random commands on the design's net list (creation, lookup-or-create,
// removal with and without members, a rename, several of them in one step)
// with undo and redo between them; after every one the list is the model's
// state at that point of the history, which keeps what the journal keeps
// (the newest 16 steps).
TEST(ChecksNetUndo, RandomEditsUndoneAndRedoneGiveTheListOfEachStep)
{
    const char* const names[] = {"GND", "gnd", "VCC", "N1", "n1", "$Net0", "ABCDEFGHIJKLMNOPQ", "Z"};
    const std::vector<std::string> lookups(std::begin(names), std::end(names));
    constexpr std::size_t kKept = 16;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        NetundoFixture f("NetundoRandom");
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto any_name = [&] { return names[pick(int(std::size(names)))]; };
        std::vector<NetundoList> history{NetundoList{}};
        std::size_t at = 0;
        for (int step = 0; step < 400; ++step) {
            const int op = pick(11);
            if (op >= 8) {
                // undo (twice as often as redo)
                const bool back = op < 10;
                const bool can = back ? at > 0 : at + 1 < history.size();
                EXPECT_EQ(back ? undo_replay_back(f.s) : undo_replay_forward(f.s), can ? 1 : 0)
                    << "step " << step;
                if (can)
                    at = back ? at - 1 : at + 1;
            } else {
                NetundoList now = history[at];
                undo_begin_step(f.s);
                const int changes = op == 7 ? 2 + pick(3) : 1;
                for (int i = 0; i < changes; ++i) {
                    const int what = op == 7 ? pick(7) : op;
                    if (what <= 1) {
                        const char* name = any_name();
                        NetRec* n = f.create(name);
                        now.push_back({n, n->name});
                    } else if (what == 2) {
                        const char* name = any_name();
                        NetRec* want = nullptr;
                        for (const NetundoEntry& e : now)
                            if (str_icompare(e.name.c_str(), name) == 0) {
                                want = e.net;
                                break;
                            }
                        NetRec* n = net_find_or_create(f.s, name);
                        if (want) {
                            EXPECT_EQ(n, want) << "step " << step;
                        } else {
                            f.seen.push_back(n);
                            now.push_back({n, n->name});
                        }
                    } else if (!now.empty() && what <= 5) {
                        const std::size_t k = std::size_t(pick(int(now.size())));
                        if (what == 5) {
                            netundo_rename(f.s, now[k].net, any_name());
                            now[k].name = now[k].net->name;
                        } else {
                            net_remove(f.s, net_list(f.s), now[k].net, what == 4);
                            now.erase(now.begin() + std::ptrdiff_t(k));
                        }
                    }
                }
                history.resize(at + 1);
                history.push_back(now);
                ++at;
                if (history.size() > kKept + 1) {
                    history.erase(history.begin());
                    --at;
                }
            }
            ASSERT_EQ(f.dump_list(), f.dump(history[at])) << "step " << step << " op " << op;
            ASSERT_EQ(f.lookup_disagreement(history[at], lookups), "") << "step " << step << " op " << op;
        }
        EXPECT_EQ(f.bytes_after_all_freed(), f.data0);
    }
}

}  // namespace
