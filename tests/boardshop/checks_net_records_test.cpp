// Net records: creation and lookup by name, generated names, merging with
// the members' back links, removal with its journal (undo puts the net and
// every member back, redo takes them out again), the empty and single-point
// tests and the clean-up after extraction.
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// A journalling state on the shared design, with a copper layer; every net
// it made is gone again when it ends.
struct NetrecFixture {
    AppState* s;
    LayerRec* top;
    // The pins belong to this list. A net merely refers to them, so they outlive its removal and
    // have to be deleted separately.
    ListHead pins{};
    // Bytes allocated once the journal is empty and before the test makes anything; the leak tests
    // must come back to this figure.
    long data0 = 0;
    explicit NetrecFixture(const char* name) : s(model_test::journal_state(name))
    {
        top = lyr_find(s->current_list, 0);
        undo_clear_all(s);
        undo_pop_recording();
        data0 = mem_data_bytes();
    }
    ~NetrecFixture()
    {
        // The journal goes first because its entries refer to the nets and members freed below.
        // The pins go last, once no net holds a reference to them.
        undo_clear_all(s);
        net_remove_all(s, net_list(s), 1);
        while (pins.first)
            pin_delete(s, &pins, static_cast<CompPin*>(pins.first));
        undo_pop_recording();
        undo_set_recording(0);
    }
    NetRec* net(const char* name) { return net_create(s, net_list(s), name); }
    CompPin* pin_in(NetRec* n, const char* name)
    {
        CompPin* p = pin_create(s, &pins, nullptr, 0, 0, 1, 0, 0, name);
        // A pin and its net are linked in both directions: the pin names its net, and the net's
        // reference list names the pin. Both must be set, as merging and removal are checked from
        // either side.
        pin_set_net(p, n);
        ref_list_add_node(s, net_pin_refs(n), nullptr, p);
        return p;
    }
    Item* item_in(NetRec* n, int x)
    {
        DrawAttr attr{top, 0, 0, 100};
        return itm_add_circle(s, net_items(n), x, 0, 500, &attr, n, 1);
    }
    PadNode* pad_in(NetRec* n, int x) { return pad_create(s, net_pads(n), x, 0, top, 0, n, 1); }
    // The via has no padstack; these tests look at its links and not at its shape.
    Via* via_in(NetRec* n, int x) { return via_create(s, net_vias(n), x, 0, nullptr, n); }
};

std::string netrec_names(AppState* s)
{
    // Each name is followed by a semicolon, so one string comparison checks the nets' order,
    // number and spelling together.
    std::string out;
    for (NetRec* n = net_first(s); n; n = net_next(n))
        out += std::string(n->name) + ";";
    return out;
}

NetRec* netrec_via_net(Via* v)
{
    DbPoint at{};
    Padstack* ps = nullptr;
    NetRec* n = nullptr;
    // via_get hands back its values through the three pointers; the position and the padstack are
    // not used here.
    via_get(v, &at, &ps, &n);
    return n;
}

// Items of a layer's index with the given owner.
int netrec_indexed(LayerRec* layer, void* owner)
{
    // The owner is just compared as a pointer and not read through, so a net that has already been
    // merged away or removed may be passed.
    int n = 0;
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node))
        if (itm_index_node_owner(node) == owner)
            ++n;
    return n;
}

TEST(ChecksNetRecords, CreateAppendsAndFindIgnoresCase)
{
    NetrecFixture f("NetrecCreate");
    NetRec* gnd = f.net("GND");
    NetRec* vcc = f.net("VCC");
    // Creation does not look for an existing name, so a net that differs only in case is added
    // beside the first. net_find_or_create is the call that avoids such a duplicate.
    NetRec* gnd2 = f.net("gnd");
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(netrec_names(f.s), "GND;VCC;gnd;");
    EXPECT_EQ(net_list(f.s)->last, gnd2);
    // lookups ignore case and return the first match
    EXPECT_EQ(net_find(f.s, "gnd"), gnd);
    EXPECT_EQ(net_find(f.s, "Vcc"), vcc);
    EXPECT_EQ(net_find(f.s, "AGND"), nullptr);
    EXPECT_EQ(net_find_or_create(f.s, "vCC"), vcc);
    NetRec* made = net_find_or_create(f.s, "CLK");
    EXPECT_EQ(net_list(f.s)->last, made);
    // every member list exists and is empty; flags clear
    EXPECT_NE(net_items(gnd), nullptr);
    EXPECT_NE(net_pads(gnd), nullptr);
    EXPECT_NE(net_vias(gnd), nullptr);
    EXPECT_NE(net_pin_refs(gnd), nullptr);
    EXPECT_NE(net_test_points(gnd), nullptr);
    EXPECT_NE(net_attributes(gnd), nullptr);
    EXPECT_EQ(net_is_empty(gnd), 1);
    EXPECT_EQ(net_is_marked(gnd), 0);
    // a name longer than the field is cut to 15 characters
    NetRec* longer = f.net("ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(net_get_name(longer), "ABCDEFGHIJKLMNO");
}

TEST(ChecksNetRecords, NamesShareOneBuffer)
{
    NetrecFixture f("NetrecNames");
    NetRec* a = f.net("A1");
    NetRec* b = f.net("B2");
    const char* first = net_get_name(a);
    const char* second = net_get_name(b);
    // The second call overwrites what the first one returned, so a caller that needs two names at
    // once has to copy the first.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "B2");
    EXPECT_EQ(net_get_name(nullptr), nullptr);
}

TEST(ChecksNetRecords, GeneratedNamesCountUpAndRenumberInListOrder)
{
    NetrecFixture f("NetrecGenerated");
    f.s->settings->net_name_counter = 0;
    EXPECT_STREQ(net_next_generated_name(f.s), "$Net0");
    EXPECT_STREQ(net_next_generated_name(f.s), "$Net1");
    EXPECT_EQ(f.s->settings->net_name_counter, 2);
    // existing names are not consulted
    f.net("$Net2");
    // The name now occurs twice in the list: the counter alone decides the next name.
    EXPECT_STREQ(net_next_generated_name(f.s), "$Net2");

    net_remove_all(f.s, net_list(f.s), 0);
    f.net("$NET7");
    f.net("VCC");
    f.net("$net2");
    // The prefix is matched without regard to case, so $NET7 and $net2 both count as generated.
    // They are numbered from 0 in list order, VCC is left alone, and the counter ends at 2, the
    // next free number.
    net_renumber_generated(f.s);
    EXPECT_EQ(netrec_names(f.s), "$Net0;VCC;$Net1;");
    EXPECT_EQ(f.s->settings->net_name_counter, 2);
}

TEST(ChecksNetRecords, MergeMovesEveryMemberAndItsBackLink)
{
    NetrecFixture f("NetrecMerge");
    NetRec* dst = f.net("DST");
    NetRec* src = f.net("SRC");
    PadNode* dpad = f.pad_in(dst, 0);
    PadNode* spad1 = f.pad_in(src, 10);
    PadNode* spad2 = f.pad_in(src, 20);
    Via* dvia = f.via_in(dst, 0);
    Via* svia = f.via_in(src, 30);
    CompPin* dpin = f.pin_in(dst, "1");
    CompPin* spin = f.pin_in(src, "2");
    Item* ditem = f.item_in(dst, 0);
    Item* sitem = f.item_in(src, 5000);
    att_add(net_attributes(dst), "NET", "Class", "Power");
    att_add(net_attributes(src), "NET", "Width", "10");

    // Merging a net with itself or with null changes nothing and answers the net that was given,
    // so both nets are still whole for the real merge below.
    EXPECT_EQ(net_merge(f.s, src, src), src);
    EXPECT_EQ(net_merge(f.s, src, nullptr), src);
    EXPECT_EQ(net_merge(f.s, nullptr, dst), dst);
    // The first net is emptied into the second. The second keeps its place in the list and is the
    // one returned.
    EXPECT_EQ(net_merge(f.s, src, dst), dst);

    EXPECT_EQ(netrec_names(f.s), "DST;");
    // pads in order, counted, pointing at the destination
    EXPECT_EQ(net_pads(dst)->first, dpad);
    EXPECT_EQ(dpad->next, spad1);
    EXPECT_EQ(spad1->next, spad2);
    EXPECT_EQ(net_pads(dst)->last, spad2);
    EXPECT_EQ(net_pads(dst)->count, 3);
    EXPECT_EQ(pad_net(spad2), dst);
    EXPECT_EQ(net_vias(dst)->last, svia);
    EXPECT_EQ(dvia->next, svia);
    EXPECT_EQ(net_vias(dst)->count, 2);
    EXPECT_EQ(netrec_via_net(svia), dst);
    EXPECT_EQ(net_pin_ref_count(net_pin_refs(dst)), 2);
    // The source's pin reference comes second, after the destination's own.
    EXPECT_EQ(net_pin_ref_pin(net_pin_ref_next(net_pin_ref_first(dst))), spin);
    EXPECT_EQ(pin_net(spin), dst);
    EXPECT_EQ(pin_net(dpin), dst);
    // items linked after the destination's last, their index nodes owned by it
    EXPECT_EQ(itm_next(ditem), sitem);
    EXPECT_EQ(itm_prev(sitem), ditem);
    EXPECT_EQ(net_items(dst)->last, sitem);
    EXPECT_EQ(net_items(dst)->count, 2);
    EXPECT_EQ(itm_owner(sitem), dst);
    EXPECT_EQ(netrec_indexed(f.top, dst), 2);
    // The index nodes carry an owner of their own beside the item's, so a merge that relinked the
    // items alone would still leave one node counted for the source.
    EXPECT_EQ(netrec_indexed(f.top, src), 0);
    // attributes appended
    ASSERT_NE(att_first(net_attributes(dst)), nullptr);
    // Class came with the destination and stays first; Width, with the value 10, follows it.
    EXPECT_STREQ(att_value(att_next(att_first(net_attributes(dst)))), "10");
}

TEST(ChecksNetRecords, RemovalWithMembersUndoesAndRedoes)
{
    NetrecFixture f("NetrecRemove");
    NetRec* before = f.net("A");
    NetRec* net = f.net("B");
    NetRec* after = f.net("C");
    Item* item = f.item_in(net, 0);
    PadNode* pad = f.pad_in(net, 10);
    Via* via = f.via_in(net, 20);
    CompPin* pin = f.pin_in(net, "7");
    att_add(net_attributes(net), "NET", "Class", "Signal");
    // Marked on purpose, so that the check after the removal shows the mark being cleared.
    net_highlight(net);
    // Taken with the net's pad in place: the count falls by one on removal and must return to this
    // value on undo.
    const int refs = lyr_pad_refs(f.top)->count;

    undo_set_recording(1);
    // The step begins after the fixture is built, so undo brings back the removed net and does not
    // go on to undo its creation.
    undo_begin_step(f.s);
    EXPECT_EQ(net_remove(f.s, net_list(f.s), net, 1), after);
    EXPECT_EQ(netrec_names(f.s), "A;C;");
    EXPECT_EQ(before->next, after);
    // The net can still be read after its removal because the journal holds on to it for undo.
    EXPECT_EQ(net_is_marked(net), 0);
    EXPECT_EQ(pin_net(pin), nullptr);
    EXPECT_EQ(netrec_indexed(f.top, net), 0);
    EXPECT_EQ(lyr_pad_refs(f.top)->count, refs - 1);

    // The second round shows that a redo leaves the journal entries fit for another undo.
    for (int round = 0; round < 2; ++round) {
        undo_replay_back(f.s);
        ASSERT_EQ(netrec_names(f.s), "A;B;C;") << round;
        EXPECT_EQ(before->next, net);
        EXPECT_EQ(net->next, after);
        EXPECT_EQ(net_items(net)->first, item);
        EXPECT_EQ(itm_owner(item), net);
        // One node, for the circle. The pad is counted through the layer's pad references instead.
        EXPECT_EQ(netrec_indexed(f.top, net), 1);
        EXPECT_EQ(net_pads(net)->first, pad);
        EXPECT_EQ(pad_net(pad), net);
        EXPECT_EQ(lyr_pad_refs(f.top)->count, refs);
        EXPECT_EQ(net_vias(net)->first, via);
        EXPECT_EQ(netrec_via_net(via), net);
        EXPECT_EQ(net_pin_ref_pin(net_pin_ref_first(net)), pin);
        EXPECT_EQ(pin_net(pin), net);
        ASSERT_NE(att_first(net_attributes(net)), nullptr);
        EXPECT_STREQ(att_value(att_first(net_attributes(net))), "Signal");

        undo_replay_forward(f.s);
        EXPECT_EQ(netrec_names(f.s), "A;C;") << round;
        EXPECT_EQ(pin_net(pin), nullptr);
        // Redo detaches the members from the net's own lists as well, although the net record
        // itself lives on in the journal.
        EXPECT_EQ(net_items(net)->first, nullptr);
        EXPECT_EQ(netrec_indexed(f.top, net), 0);
    }
}

// Removal in any order leaves the list whole: names, last and count after
// each step; a net is found only in the list that holds it; a net put back
// by Undo is removed again from its place, as is the net after it.
TEST(ChecksNetRecords, RemovalInAnyOrderKeepsTheListTrue)
{
    NetrecFixture f("NetrecOrder");
    ListHead* nets = net_list(f.s);
    // The orders take nets from the front, the back and the middle, and run until the list is
    // empty, since each position changes a different link: the list's first, its last or a
    // neighbour's next.
    const char* orders[] = {"ABCDE", "EDCBA", "CBDAE", "BDACE", "DEBCA"};
    for (const char* order : orders) {
        SCOPED_TRACE(order);
        undo_set_recording(0);
        std::string left = "ABCDE";
        for (char c : left)
            f.net(std::string(1, c).c_str());
        for (const char* c = order; *c; ++c) {
            const std::size_t at = left.find(*c);
            // The expected answer is looked up before the removal. For CBDAE, C stands at 2 in
            // ABCDE, so D is expected; B then stands at 1 in ABDE, and D is expected again. The
            // net at the end expects null.
            NetRec* expected_next = at + 1 < left.size() ? net_find(f.s, left.substr(at + 1, 1).c_str()) : nullptr;
            EXPECT_EQ(net_remove(f.s, nets, net_find(f.s, std::string(1, *c).c_str()), 0), expected_next) << *c;
            left.erase(at, 1);
            std::string names;
            for (char k : left)
                names += std::string(1, k) + ";";
            EXPECT_EQ(netrec_names(f.s), names) << *c;
            EXPECT_EQ(nets->count, std::int32_t(left.size()));
            EXPECT_EQ(nets->last, left.empty() ? nullptr : net_find(f.s, left.substr(left.size() - 1).c_str()));
        }
    }

    NetRec* a = f.net("A");
    NetRec* b = f.net("B");
    ListHead other{};
    // Null is also the answer for removing the last net, so the names are compared as well to show
    // that nothing was unlinked.
    EXPECT_EQ(net_remove(f.s, &other, b, 0), nullptr) << "not in that list";
    EXPECT_EQ(netrec_names(f.s), "A;B;");

    NetRec* c = f.net("C");
    NetRec* d = f.net("D");
    undo_set_recording(1);
    undo_begin_step(f.s);
    EXPECT_EQ(net_remove(f.s, nets, b, 0), c);
    // B and C are neighbours and leave in one step, so undo has to put C back before B can be
    // linked in front of it.
    EXPECT_EQ(net_remove(f.s, nets, c, 0), d);
    undo_replay_back(f.s);
    ASSERT_EQ(netrec_names(f.s), "A;B;C;D;");
    // The journal is emptied while the four nets are in the list, so the removals below work on
    // the links that undo restored and cannot lean on its entries.
    undo_clear_all(f.s);
    undo_set_recording(0);
    EXPECT_EQ(net_remove(f.s, nets, c, 0), d);
    EXPECT_EQ(net_remove(f.s, nets, d, 0), nullptr);
    EXPECT_EQ(nets->last, b);
    EXPECT_EQ(net_remove(f.s, nets, b, 0), nullptr);
    EXPECT_EQ(netrec_names(f.s), "A;");
    EXPECT_EQ(nets->first, a);
    EXPECT_EQ(nets->last, a);
}

// After a purge a net's counted member lists agree with their chains again.
TEST(ChecksNetRecords, RefreshRecountsTheMemberLists)
{
    NetrecFixture f("NetrecRefresh");
    undo_set_recording(0);
    NetRec* net = f.net("N");
    f.item_in(net, 0);
    f.pad_in(net, 10);
    PadNode* last_pad = f.pad_in(net, 20);
    f.via_in(net, 30);
    // The counts, and the last pointer of the pads, are made wrong by hand while the chains stay
    // intact. The refresh must find the right values by walking the chains.
    net_items(net)->count = 7;
    net_pads(net)->count = 9;
    net_pads(net)->last = net_pads(net)->first;
    net_vias(net)->count = 0;
    EXPECT_EQ(net_refresh(f.s, net), 1);
    EXPECT_EQ(net_items(net)->count, 1);
    EXPECT_EQ(net_pads(net)->count, 2);
    EXPECT_EQ(net_pads(net)->last, last_pad);
    EXPECT_EQ(net_vias(net)->count, 1);
    EXPECT_EQ(net_refresh(f.s, nullptr), 0);

    // the purge of every list refreshes each net: a removed pad leaves it
    pad_set_removed(last_pad, 1);
    pad_purge_all(f.s);
    EXPECT_EQ(net_pads(net)->count, 1);
    EXPECT_EQ(net_pads(net)->last, net_pads(net)->first);
}

TEST(ChecksNetRecords, RemovalWithoutJournalFreesEverything)
{
    NetrecFixture f("NetrecFree");
    // With recording off no journal entry keeps the removed records, so their memory is given back
    // at once.
    undo_set_recording(0);
    NetRec* net = f.net("B");
    f.item_in(net, 0);
    f.pad_in(net, 10);
    f.via_in(net, 20);
    CompPin* pin = f.pin_in(net, "7");
    att_add(net_attributes(net), "NET", "Class", "Signal");
    EXPECT_EQ(net_remove(f.s, net_list(f.s), net, 1), nullptr);
    EXPECT_EQ(net_first(f.s), nullptr);
    EXPECT_EQ(pin_net(pin), nullptr);
    // The pin is in the fixture's list and was not freed with the net, so it has to go before the
    // bytes are compared.
    pin_delete(f.s, &f.pins, pin);
    EXPECT_EQ(mem_data_bytes(), f.data0);
}

TEST(ChecksNetRecords, CreationJournalsTheAttributeList)
{
    NetrecFixture f("NetrecCreateUndo");
    undo_set_recording(1);
    undo_begin_step(f.s);
    NetRec* net = f.net("N");
    ListHead* attrs = net_attributes(net);
    undo_replay_back(f.s);
    // Undo of the creation takes the attribute list off the net, whose record can still be read.
    // Redo must bring back the same list, not a new empty one, hence the pointer comparison.
    EXPECT_EQ(net_attributes(net), nullptr);
    undo_replay_forward(f.s);
    EXPECT_EQ(net_attributes(net), attrs);
}

TEST(ChecksNetRecords, RenameRecordSwapsTheNameBothWaysAndFreesItsCopy)
{
    NetrecFixture f("NetrecRename");
    NetRec* net = f.net("OLD");
    undo_set_recording(1);
    undo_begin_step(f.s);
    // Three letters and the terminating zero. The copy is handed to the journal entry, which owns
    // it from then on: the test does not free it, and the byte count at the end shows that
    // clearing the journal does.
    auto* copy = static_cast<char*>(mem_alloc(4));
    std::memcpy(copy, "OLD", 4);
    ASSERT_EQ(undo_record(f.s, kUndoChanged, kUndoNet, net_list(f.s), net, copy, nullptr), 1);
    // The entry is recorded with the old name before the field is changed, so the first undo has
    // something to restore.
    str_copy_n(net->name, "RENAMED", kNetNameBytes);
    for (int round = 0; round < 2; ++round) {
        undo_replay_back(f.s);
        EXPECT_STREQ(net->name, "OLD") << round;
        undo_replay_forward(f.s);
        EXPECT_STREQ(net->name, "RENAMED") << round;
    }
    // The journal is cleared first, which frees the name copy, and then the net is removed with
    // recording off. Only after both can the byte count match the start.
    undo_clear_all(f.s);
    undo_pop_recording();
    undo_set_recording(0);
    net_remove_all(f.s, net_list(f.s), 1);
    EXPECT_EQ(mem_data_bytes(), f.data0);
}

TEST(ChecksNetRecords, EmptyAndSinglePointTests)
{
    NetrecFixture f("NetrecEmpty");
    NetRec* empty = f.net("E");
    NetRec* pinned = f.net("P");
    NetRec* next = f.net("Q");
    f.pin_in(pinned, "1");
    // Null counts as not empty, so a caller that removes empty nets leaves it alone.
    EXPECT_EQ(net_is_empty(nullptr), 0);
    EXPECT_EQ(net_is_empty(pinned), 0);
    EXPECT_EQ(net_is_single_point(pinned), 1);
    EXPECT_EQ(net_is_single_point(empty), 0);
    f.via_in(pinned, 0);
    // Pin and via together make two points.
    EXPECT_EQ(net_is_single_point(pinned), 0);
    f.item_in(next, 0);
    f.pad_in(next, 0);
    EXPECT_EQ(net_is_single_point(next), 0);

    // A net with members is kept and null returned. For a removed net the answer is its successor,
    // so a loop over the list can go on from there.
    EXPECT_EQ(net_remove_if_empty(f.s, pinned), nullptr);
    EXPECT_EQ(net_remove_if_empty(f.s, empty), pinned);
    EXPECT_EQ(netrec_names(f.s), "P;Q;");
}

TEST(ChecksNetRecords, PurgeSingleKeepsJoinedNetsAndLoosensLonePads)
{
    NetrecFixture f("NetrecPurge");
    undo_set_recording(0);
    NetRec* pad_and_via = f.net("PV");
    NetRec* lone_pad = f.net("P");
    NetRec* empty = f.net("E");
    NetRec* lone_via = f.net("V");
    NetRec* lone_pin = f.net("N");
    NetRec* items_only = f.net("I");
    (void)empty;
    f.pad_in(pad_and_via, 0);
    f.via_in(pad_and_via, 0);
    PadNode* pad = f.pad_in(lone_pad, 10);
    Via* via = f.via_in(lone_via, 20);
    CompPin* pin = f.pin_in(lone_pin, "1");
    Item* item = f.item_in(items_only, 0);

    ListHead* loose_pads = design_pads(f.s);
    ListHead* loose_vias = dsn_via_list(f.s);
    ListHead* loose_items = dsn_item_list(f.s);
    // PV survives because its pad and via make two points. The other five nets go, and what they
    // held moves to the design's loose lists with its net or owner cleared; the pin just loses its
    // net.
    net_purge_single(f.s, 0);
    EXPECT_EQ(netrec_names(f.s), "PV;");
    EXPECT_EQ(loose_pads->last, pad);
    EXPECT_EQ(pad_net(pad), nullptr);
    EXPECT_EQ(loose_vias->last, via);
    EXPECT_EQ(netrec_via_net(via), nullptr);
    EXPECT_EQ(pin_net(pin), nullptr);
    EXPECT_EQ(loose_items->last, item);
    EXPECT_EQ(itm_owner(item), nullptr);

    // the design's loose records are left as they were before the test
    pad_delete(f.s, loose_pads, pad, 1);
    via_delete(f.s, loose_vias, via);
    itm_delete(f.s, loose_items, item, 1);
}

TEST(ChecksNetRecords, PurgeSingleWithPadlessNetsKeepsTracksDropsPlanes)
{
    NetrecFixture f("NetrecPurgePlanes");
    undo_set_recording(0);
    NetRec* tracks = f.net("T");
    NetRec* plane = f.net("PL");
    f.item_in(tracks, 0);
    DrawAttr attr{f.top, 0, 0, 0};
    ListHead* outline = vtx_list_new();
    vtx_append(outline, 0, 0, 0);
    vtx_append(outline, 1000, 0, 0);
    vtx_append(outline, 1000, 1000, 0);
    itm_add_poly(f.s, net_items(plane), outline, &attr, 1, 2, plane, 1);
    // With 1 as the second argument a net without pads, vias or pins may stay if it holds a track,
    // as T does with its circle. PL holds nothing but a polygon, so it still goes, and its node in
    // the layer's index no longer names it as owner.
    net_purge_single(f.s, 1);
    EXPECT_EQ(netrec_names(f.s), "T;");
    EXPECT_EQ(netrec_indexed(f.top, plane), 0);
}

}  // namespace
