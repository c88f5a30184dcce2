// The journal of the net list: a net's creation undone takes the net out of
// the list and redone puts it back, and the journal frees a creation it
// drops; removals, creations and renames undone and redone in any order give
// back the whole list as it stood at each step (random sequences against a
// model of the list); a removed net put back after the list changed behind
// the journal's back finds its place and keeps every other net. A merge
// undone gives both nets back with their members in order and redone merges
// again, so the steps before and after it replay onto the lists they were
// made on (random sequences against a model of every net and member).
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/records.h"
#include "testfix/testfix.h"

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

// What a random test keeps beside the journal: the model after each step
// the journal still holds (the newest 16) and where undo and redo stand.
template <class Model>
struct NetundoHistory {
    static constexpr std::size_t kKept = 16;
    std::vector<Model> states{Model{}};
    std::size_t at = 0;
    const Model& now() const { return states[at]; }
    // One undo (back) or redo: 1 when the journal did what the history can
    // (replayed a step, or found none), which moves along with it.
    bool replay(AppState* s, bool back)
    {
        const bool can = back ? at > 0 : at + 1 < states.size();
        const int replayed = back ? undo_replay_back(s) : undo_replay_forward(s);
        if (can)
            at = back ? at - 1 : at + 1;
        return replayed == (can ? 1 : 0);
    }
    // A new step: the undone ones go, and the oldest the journal dropped.
    void push(Model next)
    {
        states.resize(at + 1);
        states.push_back(std::move(next));
        ++at;
        if (states.size() > kKept + 1) {
            states.erase(states.begin());
            --at;
        }
    }
};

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
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        NetundoFixture f("NetundoRandom");
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto any_name = [&] { return names[pick(int(std::size(names)))]; };
        NetundoHistory<NetundoList> history;
        for (int step = 0; step < 400; ++step) {
            const int op = pick(11);
            if (op >= 8) {
                // undo (twice as often as redo)
                EXPECT_TRUE(history.replay(f.s, op < 10)) << "step " << step;
            } else {
                NetundoList now = history.now();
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
                history.push(now);
            }
            ASSERT_EQ(f.dump_list(), f.dump(history.now())) << "step " << step << " op " << op;
            ASSERT_EQ(f.lookup_disagreement(history.now(), lookups), "") << "step " << step << " op " << op;
        }
        EXPECT_EQ(f.bytes_after_all_freed(), f.data0);
    }
}

// ---- members and merges -----------------------------------------------------------

// A net's member lists, in the order the merge moves them.
enum NetmergeList { kMPads, kMVias, kMPins, kMItems, kMTestPoints, kMAttrs, kMLists };
constexpr int kMJournalled = (1 << kMAttrs) - 1;  // adding an attribute is not journalled
constexpr int kMAll = (1 << kMLists) - 1;
constexpr int kNetmergePins = 24;  // the pool of component pins a net may take

// One net as the model expects it: the record, its name and the numbers of
// its members per list, in list order.
struct NetmergeNet {
    NetRec* net;
    std::string name;
    std::array<std::vector<int>, kMLists> members{};
};

using NetmergeModel = std::vector<NetmergeNet>;

// One change; a and b are places in the model's net list as it stands.
enum NetmergeWhat { kMCreate, kMAdd, kMMerge, kMRemove };
struct NetmergeOp {
    NetmergeWhat what;
    int a = 0;  // the net (the source of a merge)
    int b = 0;  // add: the lists (bits of NetmergeList); merge: the destination; remove: with members
    const char* name = nullptr;  // create
};

// The net fixture with a copper layer and a pool of component pins; every
// member it makes gets a number, which the dumps show.
struct NetmergeFixture : NetundoFixture {
    LayerRec* top;
    ListHead pins{};
    std::vector<CompPin*> pool;
    std::map<const void*, int> ids;  // the latest number of each member's address
    int made = 0;
    long data1 = 0;  // the bytes in use with the pool made
    explicit NetmergeFixture(const char* name) : NetundoFixture(name), top(lyr_find(s->current_list, 0))
    {
        undo_push_recording(0);
        for (int i = 0; i < kNetmergePins; ++i) {
            pool.push_back(pin_create(s, &pins, nullptr, 0, 0, 1, 0, 0, std::to_string(i).c_str()));
            ids[pool.back()] = 1000 + i;
        }
        undo_pop_recording();
        data1 = mem_data_bytes();
    }
    ~NetmergeFixture()
    {
        undo_clear_all(s);
        net_remove_all(s, net_list(s), 1);
        while (pins.first)
            pin_delete(s, &pins, static_cast<CompPin*>(pins.first));
        undo_pop_recording();
    }
    int id(const void* member) const
    {
        auto at = ids.find(member);
        return at == ids.end() ? -1 : at->second;
    }
    // A new member of each list the bits name, at the end of the net's
    // lists (a pin only while the pool has one without a net).
    void add(NetmergeNet& n, int lists)
    {
        for (int l = 0; l < kMLists; ++l) {
            if (!(lists & (1 << l)))
                continue;
            const int fresh = ++made;
            const void* member = nullptr;
            switch (l) {
            case kMPads:
                member = pad_create(s, net_pads(n.net), fresh, 0, top, 0, n.net, 1);
                break;
            case kMVias:
                member = via_create(s, net_vias(n.net), fresh, 0, nullptr, n.net);
                break;
            case kMPins:
                for (CompPin* p : pool)
                    if (!pin_net(p)) {
                        pin_set_net(p, n.net);
                        ref_list_add_node(s, net_pin_refs(n.net), nullptr, p);
                        n.members[l].push_back(id(p));
                        break;
                    }
                continue;
            case kMItems: {
                DrawAttr attr{top, 0, 0, 100};
                member = itm_add_circle(s, net_items(n.net), fresh, 0, 500, &attr, n.net, 1);
                break;
            }
            case kMTestPoints: {
                TestPoint* tp = tp_new();
                tp->x = tp->obj_x = fresh;
                tp->side = 1;
                tp_set_net(tp, n.net);
                tp_add(s, net_test_points(n.net), tp);
                member = tp;
                break;
            }
            default:
                att_add(net_attributes(n.net), "NET", "Note", std::to_string(fresh).c_str());
                break;
            }
            if (member)
                ids[member] = fresh;
            n.members[l].push_back(fresh);
        }
    }
    // Makes the change to the design and to the model alike.
    void apply(const NetmergeOp& op, NetmergeModel& m)
    {
        switch (op.what) {
        case kMCreate: {
            NetRec* n = create(op.name);
            m.push_back({n, n->name});
            break;
        }
        case kMAdd:
            add(m[std::size_t(op.a)], op.b);
            break;
        case kMMerge: {
            NetmergeNet& src = m[std::size_t(op.a)];
            NetmergeNet& dst = m[std::size_t(op.b)];
            EXPECT_EQ(net_merge(s, src.net, dst.net), dst.net);
            for (int l = 0; l < kMLists; ++l)
                dst.members[l].insert(dst.members[l].end(), src.members[l].begin(), src.members[l].end());
            m.erase(m.begin() + op.a);
            break;
        }
        case kMRemove:
            net_remove(s, net_list(s), m[std::size_t(op.a)].net, op.b);
            m.erase(m.begin() + op.a);
            break;
        }
    }
    // One member list as walked (at most 1000, so a ring shows): the
    // members' numbers in order, "!" after one whose back link names another
    // net, "^" after an item whose previous link is not the one before it;
    // then "!count" or "!last" when the head disagrees with the chain.
    template <class T, class Number, class Back>
    std::string dump_chain(int list_index, ListHead* list, NetRec* net, Number number_of, Back back) const
    {
        static const char* const tags[kMLists] = {"p", "v", "r", "i", "t", "a"};
        std::string out = std::string(" ") + tags[list_index] + "[";
        if (!list)
            return out + "none]";
        T* last = nullptr;
        int n = 0;
        for (auto* r = static_cast<T*>(list->first); r && n < 1000; r = r->next, ++n) {
            out += (n ? "," : "") + std::to_string(number_of(r));
            if (back(r) != net)
                out += "!";
            if constexpr (std::is_same_v<T, Item>)
                if (r->prev != last)
                    out += "^";
            last = r;
        }
        out += "]";
        if (list->count != n)
            out += "!count" + std::to_string(list->count);
        if (list->last != last)
            out += "!last";
        return out;
    }
    std::string dump_net(NetRec* n) const
    {
        auto own = [n](const void*) { return n; };
        return "#" + std::to_string(number(n)) + ":" + n->name +
               dump_chain<PadNode>(kMPads, n->pads, n, [this](PadNode* p) { return id(p); },
                                   [](PadNode* p) { return p->net; }) +
               dump_chain<Via>(kMVias, n->vias, n, [this](Via* v) { return id(v); },
                               [](Via* v) { return v->net; }) +
               dump_chain<PinRefNode>(kMPins, n->pin_refs, n, [this](PinRefNode* r) { return id(r->pin); },
                                      [](PinRefNode* r) { return pin_net(r->pin); }) +
               dump_chain<Item>(kMItems, n->items, n, [this](Item* it) { return id(it); },
                                [](Item* it) { return static_cast<NetRec*>(itm_owner(it)); }) +
               dump_chain<TestPoint>(kMTestPoints, n->test_points, n, [this](TestPoint* tp) { return id(tp); },
                                     [](TestPoint* tp) { return tp->net; }) +
               dump_chain<AttrRec>(kMAttrs, n->attributes, n, [](AttrRec* a) { return std::atoi(a->value); },
                                   own);
    }
    // Every net of the list with its members, and the list's count and last.
    std::string dump_nets() const
    {
        ListHead* list = net_list(s);
        std::string out;
        int walked = 0;
        for (auto* n = static_cast<NetRec*>(list->first); n && walked < 1000; n = n->next, ++walked)
            out += dump_net(n) + " ";
        return out + "| count " + std::to_string(list->count) + " last #" +
               std::to_string(list->last ? number(static_cast<NetRec*>(list->last)) : -1);
    }
    std::string dump(const NetmergeModel& m) const
    {
        static const char* const tags[kMLists] = {"p", "v", "r", "i", "t", "a"};
        std::string out;
        for (const NetmergeNet& n : m) {
            out += "#" + std::to_string(number(n.net)) + ":" + n.name;
            for (int l = 0; l < kMLists; ++l) {
                out += std::string(" ") + tags[l] + "[";
                for (std::size_t i = 0; i < n.members[l].size(); ++i)
                    out += (i ? "," : "") + std::to_string(n.members[l][i]);
                out += "]";
            }
            out += " ";
        }
        return out + "| count " + std::to_string(m.size()) + " last #" +
               std::to_string(m.empty() ? -1 : number(m.back().net));
    }
    std::string lookup_disagreement(const NetmergeModel& m)
    {
        NetundoList list;
        for (const NetmergeNet& n : m)
            list.push_back({n.net, n.name});
        return NetundoFixture::lookup_disagreement(list, {"A", "b", "C", "D"});
    }
};

// Two nets merged in one step: undo gives both their members back in
// order, each pointing at its own net again, and redo merges them again;
// an undone merge the journal drops leaves nothing behind.
TEST(ChecksNetUndo, MergeUndoneGivesBothNetsTheirMembersBackInOrderRedoMergesAgain)
{
    constexpr int kSome = (1 << kMPads) | (1 << kMPins) | (1 << kMAttrs);
    constexpr int kOthers = (1 << kMVias) | (1 << kMItems) | (1 << kMTestPoints);
    struct Case {
        const char* name;
        int src, dst;  // of A, B, C, b
        int src_lists, dst_lists;
    };
    const Case cases[] = {
        {"source after the destination", 1, 0, kMAll, kMAll},
        {"source before the destination", 0, 2, kMAll, kMAll},
        {"into an empty destination", 2, 1, kMAll, 0},
        {"an empty source", 0, 1, 0, kMAll},
        {"some lists each", 1, 2, kSome, kOthers},
        {"into a namesake after it", 1, 3, kMAll, kSome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetmergeFixture f("NetmergeUndo");
        NetmergeModel before;
        for (const char* name : {"A", "B", "C", "b"})
            f.apply({kMCreate, 0, 0, name}, before);
        for (int twice = 0; twice < 2; ++twice) {
            f.apply({kMAdd, c.src, c.src_lists}, before);
            f.apply({kMAdd, c.dst, c.dst_lists}, before);
        }
        f.clear_journal();
        ASSERT_EQ(f.dump_nets(), f.dump(before));
        undo_begin_step(f.s);
        NetmergeModel merged = before;
        f.apply({kMMerge, c.src, c.dst}, merged);
        ASSERT_EQ(f.dump_nets(), f.dump(merged));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(undo_replay_back(f.s), 1);
            EXPECT_EQ(f.dump_nets(), f.dump(before));
            EXPECT_EQ(f.lookup_disagreement(before), "");
            EXPECT_EQ(undo_replay_forward(f.s), 1);
            EXPECT_EQ(f.dump_nets(), f.dump(merged));
            EXPECT_EQ(f.lookup_disagreement(merged), "");
        }
        undo_replay_back(f.s);
        undo_begin_step(f.s);
        EXPECT_EQ(f.dump_nets(), f.dump(before));
        EXPECT_EQ(f.bytes_after_all_freed(), f.data1);
    }
}

// Steps before and after a merge, undone one by one down to the start and
// redone up again: each gives back every net and member list of its time,
// so a member added before the merge is taken out of its own net's list.
TEST(ChecksNetUndo, StepsAroundAMergeUndoneAndRedoneInOrderKeepEveryListWhole)
{
    constexpr int kJ = kMJournalled;
    struct Case {
        const char* name;
        std::vector<std::vector<NetmergeOp>> steps;  // on A, B, C with members
    };
    const Case cases[] = {
        {"members added to the source, then merged", {{{kMAdd, 1, kJ}}, {{kMMerge, 1, 0}}}},
        {"added to both, merged, added to the survivor",
         {{{kMAdd, 0, kJ}, {kMAdd, 1, kJ}}, {{kMMerge, 1, 0}}, {{kMAdd, 0, kJ}}}},
        {"merged twice", {{{kMAdd, 1, kJ}}, {{kMMerge, 1, 0}}, {{kMAdd, 1, kJ}}, {{kMMerge, 0, 1}}}},
        {"merged, then the survivor removed with its members",
         {{{kMAdd, 1, kJ}}, {{kMMerge, 1, 0}}, {{kMRemove, 0, 1}}}},
        {"added and merged in one step", {{{kMAdd, 1, kJ}, {kMMerge, 1, 2}, {kMAdd, 1, kJ}}}},
        {"made, filled and merged in one step", {{{kMCreate, 0, 0, "D"}, {kMAdd, 3, kJ}, {kMMerge, 3, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetmergeFixture f("NetmergeSteps");
        NetmergeModel start;
        for (const char* name : {"A", "B", "C"})
            f.apply({kMCreate, 0, 0, name}, start);
        for (int k = 0; k < 3; ++k)
            f.apply({kMAdd, k, kMAll}, start);
        f.clear_journal();
        std::vector<NetmergeModel> history{start};
        for (const std::vector<NetmergeOp>& step : c.steps) {
            undo_begin_step(f.s);
            NetmergeModel now = history.back();
            for (const NetmergeOp& op : step)
                f.apply(op, now);
            history.push_back(now);
        }
        ASSERT_EQ(f.dump_nets(), f.dump(history.back()));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (std::size_t at = history.size() - 1; at-- > 0;) {
                EXPECT_EQ(undo_replay_back(f.s), 1);
                EXPECT_EQ(f.dump_nets(), f.dump(history[at])) << "undone to " << at;
                EXPECT_EQ(f.lookup_disagreement(history[at]), "") << "undone to " << at;
            }
            for (std::size_t at = 1; at < history.size(); ++at) {
                EXPECT_EQ(undo_replay_forward(f.s), 1);
                EXPECT_EQ(f.dump_nets(), f.dump(history[at])) << "redone to " << at;
                EXPECT_EQ(f.lookup_disagreement(history[at]), "") << "redone to " << at;
            }
        }
        EXPECT_EQ(f.bytes_after_all_freed(), f.data1);
    }
}

// Random creations (some with an attribute), members added, merges and
// removals, several in one step at times, with undo and redo between them;
// after every one each net and member list is the model's of that point of
// the history (the newest 16 steps), and the journal frees all it dropped.
TEST(ChecksNetUndo, RandomEditsWithMergesUndoneAndRedoneGiveEveryNetAndMemberOfEachStep)
{
    const char* const names[] = {"A", "a", "b", "C", "D", "Z"};
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        NetmergeFixture f("NetmergeRandom");
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        NetundoHistory<NetmergeModel> history;
        for (int step = 0; step < 300; ++step) {
            const int op = pick(12);
            if (op >= 9) {
                // undo (twice as often as redo)
                EXPECT_TRUE(history.replay(f.s, op < 11)) << "step " << step;
            } else {
                NetmergeModel now = history.now();
                undo_begin_step(f.s);
                const int changes = op == 8 ? 2 + pick(3) : 1;
                for (int i = 0; i < changes; ++i) {
                    const int what = op == 8 ? pick(8) : op;
                    const int nets = int(now.size());
                    if (what <= 1 || nets == 0) {
                        f.apply({kMCreate, 0, 0, names[pick(int(std::size(names)))]}, now);
                        // an attribute made with the net comes and goes with it
                        if (what == 1)
                            f.add(now.back(), 1 << kMAttrs);
                    } else if (what <= 4) {
                        f.apply({kMAdd, pick(nets), 1 + pick(kMJournalled)}, now);
                    } else if (what <= 6) {
                        if (nets >= 2) {
                            const int src = pick(nets);
                            const int dst = (src + 1 + pick(nets - 1)) % nets;
                            f.apply({kMMerge, src, dst}, now);
                        }
                    } else {
                        // without members only when it has none: their
                        // callers move the members away first
                        const int k = pick(nets);
                        bool empty = true;
                        for (const std::vector<int>& l : now[std::size_t(k)].members)
                            empty = empty && l.empty();
                        f.apply({kMRemove, k, empty ? pick(2) : 1}, now);
                    }
                }
                history.push(now);
            }
            ASSERT_EQ(f.dump_nets(), f.dump(history.now())) << "step " << step << " op " << op;
            ASSERT_EQ(f.lookup_disagreement(history.now()), "") << "step " << step << " op " << op;
        }
        EXPECT_EQ(f.bytes_after_all_freed(), f.data1);
    }
}

}  // namespace
