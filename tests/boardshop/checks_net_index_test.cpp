// Net lookup by name against a plain walk of the list, after every step of
// random sequences of what changes the net list: creation, lookup-or-create,
// removal with and without members, renames (journalled, and the generated
// names renumbered), a net moved to the end, undo and redo, a second list
// beside the design's, the job reset, and a job set aside and given back.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Names that fold together, generated ones, and one longer than the field.
const char* const kNetidxNames[] = {"GND", "gnd", "Gnd", "VCC", "vcc", "N1", "n1", "$Net0", "$net1", "$NET2",
                                    "ABCDEFGHIJKLMNOPQ", "abcdefghijklmno", "Z"};

NetRec* netidx_walk(AppState* s, const char* name)
{
    for (NetRec* n = net_first(s); n; n = net_next(n))
        if (str_icompare(n->name, name) == 0)
            return n;
    return nullptr;
}

std::vector<NetRec*> netidx_nets(ListHead* list)
{
    std::vector<NetRec*> out;
    for (auto* n = list ? static_cast<NetRec*>(list->first) : nullptr; n; n = net_next(n))
        out.push_back(n);
    return out;
}

// Every name of the table and of the list, as given and upper-cased, finds
// what the walk finds; "" when so.
std::string netidx_disagreement(AppState* s)
{
    std::vector<std::string> names(std::begin(kNetidxNames), std::end(kNetidxNames));
    for (NetRec* n : netidx_nets(net_list(s))) {
        names.push_back(n->name);
        std::string upper = n->name;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(upper);
    }
    for (const std::string& name : names)
        if (net_find(s, name.c_str()) != netidx_walk(s, name.c_str()))
            return name;
    return "";
}

// The journal emptied, recording as before.
void netidx_clear_journal(AppState* s)
{
    undo_clear_all(s);
    undo_pop_recording();
}

class NetIndexTest : public design_test::StartedDesign {};

TEST_F(NetIndexTest, LookupAgreesWithTheWalkAfterEveryChange)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto any_name = [&] { return kNetidxNames[pick(int(std::size(kNetidxNames)))]; };
        ListHead other{};
        JobAside* aside = nullptr;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        for (int step = 0; step < 300; ++step) {
            const int op = pick(14);
            std::vector<NetRec*> nets = netidx_nets(net_list(state));
            NetRec* some = nets.empty() ? nullptr : nets[std::size_t(pick(int(nets.size())))];
            if (op < 8 || op > 10)
                undo_begin_step(state);
            switch (op) {
            case 0:
            case 1:
                net_create(state, net_list(state), any_name());
                break;
            case 2:
                net_find_or_create(state, any_name());
                break;
            case 3:
            case 4:
                if (some)
                    net_remove(state, net_list(state), some, pick(2));
                break;
            case 5:
                if (some) {
                    // as a rename by name does it: journalled, then written
                    const char* name = any_name();
                    const auto size = std::uint32_t(std::strlen(some->name) + 1);
                    auto* copy = static_cast<char*>(mem_alloc(size));
                    std::memcpy(copy, some->name, size);
                    if (!undo_record(state, kUndoChanged, kUndoNet, nullptr, some, copy, nullptr))
                        mem_free(copy, size);
                    str_copy_n(some->name, name, kNetNameBytes);
                    net_index_forget();
                }
                break;
            case 6:
                net_renumber_generated(state);
                break;
            case 7:
                // moved to the end as the design reader moves a net named
                // early; the journal knows nothing of it and goes first
                if (some && some != net_list(state)->last) {
                    netidx_clear_journal(state);
                    net_move_to_end(net_list(state), some);
                }
                break;
            case 8:
            case 9:
                undo_replay_back(state);
                break;
            case 10:
                undo_replay_forward(state);
                break;
            case 11:
                if (pick(2) || !other.first)
                    net_create(nullptr, &other, any_name());
                else
                    net_remove(nullptr, &other, static_cast<NetRec*>(other.first), 1);
                break;
            case 12:
                if (pick(4) == 0)
                    app_job_reset(state);
                break;
            case 13:
                if (aside) {
                    app_job_give_back(state, aside);
                    aside = nullptr;
                } else {
                    aside = app_job_set_aside(state);
                    ASSERT_NE(aside, nullptr);
                }
                break;
            }
            ASSERT_EQ(netidx_disagreement(state), "") << "step " << step << " op " << op;
        }
        if (aside)
            app_job_give_back(state, aside);
        ASSERT_EQ(netidx_disagreement(state), "");
        net_remove_all(nullptr, &other, 1);
        netidx_clear_journal(state);
        app_job_reset(state);
        undo_set_recording(0);
    }
}

}  // namespace

namespace {

// Two nets of one name: either taken out and put back by undo, with a
// lookup in between; the first in the list is found again.
TEST_F(NetIndexTest, ANetOfTheSameNamePutBackBeforeTheOtherIsFoundFirst)
{
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        undo_begin_step(state);
        NetRec* first = net_create(state, net_list(state), "GND");
        NetRec* second = net_create(state, net_list(state), "gnd");
        net_create(state, net_list(state), "VCC");
        netidx_clear_journal(state);
        undo_begin_step(state);
        net_remove(state, net_list(state), which ? second : first, 1);
        EXPECT_EQ(net_find(state, "Gnd"), which ? first : second);
        EXPECT_EQ(undo_replay_back(state), 1);
        EXPECT_EQ(net_find(state, "Gnd"), first);
        EXPECT_EQ(netidx_disagreement(state), "");
        undo_replay_forward(state);
        EXPECT_EQ(net_find(state, "Gnd"), which ? first : second);
        netidx_clear_journal(state);
        app_job_reset(state);
        undo_set_recording(0);
    }
}

}  // namespace
