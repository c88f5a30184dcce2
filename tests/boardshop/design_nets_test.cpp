// The "*NETS" section with real net records: nets read with their items,
// vias, pads and attributes bound to them, written back in the same form,
// empty nets dropped on saving, and the net a pin record names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "design_test_util.h"

namespace {

AppState* dnets_state(const char* name)
{
    AppState* s = cmd_test::make_state(name);
    app_editor_docs_create(s);
    s->design = app_design();
    if (!s->current_list)
        s->current_list = s->lists[0];
    undo_set_recording(0);
    dsn_item_reader_reset(s);
    dsn_item_writer_reset();
    return s;
}

// The section as the writer writes it, without its head "*NETS".
const char kDnetsSection[] =
    "\n"
    "*NET GND\n"
    "*GRAPHIC\n"
    "LAYER 0\n"
    "WIDTH 762000\n"
    "APERID 2\n"
    "FILL 0\n"
    "GR_ID 0\n"
    "LINE 2 0 0 1000 0 0\n"
    "*END_GRAPHIC\n"
    "\n"
    "*VIAS1 1\n"
    "500 0 -1 0 3\n"
    "*END_VIAS\n"
    "\n"
    "*PADS1 2\n"
    "0 0 0 4 0 11\n"
    "1000 0 0 4 0 12\n"
    "*END_PADS\n"
    "\n"
    "*ATTRIBUTES\n"
    "ATTRIBUTE \"NET\" \"Class\" \"Power\" \n"
    "*END_ATTRIBUTES\n"
    "\n"
    "*END_NET\n"
    "\n"
    "*NET $Net12\n"
    "*VIAS1 1\n"
    "2000 0 -1 0 4\n"
    "*END_VIAS\n"
    "\n"
    "*END_NET\n"
    "\n"
    "*END_NETS\n"
    "\n";

TEST(DesignNets, SectionRoundTripsWithMembersBoundToTheirNet)
{
    AppState* s = dnets_state("DnetsRoundTrip");
    s->settings->net_name_counter = 3;
    std::FILE* in = design_test::stream_of(kDnetsSection);
    ASSERT_EQ(dsn_read_nets(s, 0, nullptr, in), 1);
    std::fclose(in);

    NetRec* gnd = net_find(s, "gnd");
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(net_find(s, "$NET12"), nullptr);
    EXPECT_EQ(net_next(gnd), net_find(s, "$Net12"));
    EXPECT_EQ(s->settings->net_name_counter, 13);
    // members are the net's, each pointing back at it
    ASSERT_EQ(net_items(gnd)->count, 1);
    Item* line = itm_first(net_items(gnd));
    EXPECT_EQ(itm_owner(line), gnd);
    ASSERT_EQ(net_pads(gnd)->count, 2);
    EXPECT_EQ(pad_net(pad_first(net_pads(gnd))), gnd);
    ASSERT_EQ(net_vias(gnd)->count, 1);
    NetRec* via_net = nullptr;
    DbPoint at{};
    Padstack* ps = nullptr;
    via_get(static_cast<Via*>(net_vias(gnd)->first), &at, &ps, &via_net);
    EXPECT_EQ(via_net, gnd);
    ASSERT_NE(att_first(net_attributes(gnd)), nullptr);
    EXPECT_STREQ(att_value(att_first(net_attributes(gnd))), "Power");

    // an empty net is dropped when the design is saved
    net_create(s, net_list(s), "UNUSED");
    dsn_item_writer_reset();
    std::string saved = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_nets(s, f), 0); });
    EXPECT_EQ(saved, std::string("*NETS\n") + kDnetsSection);
    EXPECT_EQ(net_find(s, "UNUSED"), nullptr);

    net_remove_all(s, net_list(s), 1);
    EXPECT_EQ(net_first(s), nullptr);
}

TEST(DesignNets, PinRecordsNameTheirNetAndAQuestionMarkNone)
{
    AppState* s = dnets_state("DnetsPins");
    std::FILE* in = design_test::stream_of("2\n0 0 1 -1 1 5 0 21 VCC\n100 0 2 -1 1 5 0 22 ?\n*END_PINS\n");
    ListHead pins{};
    ASSERT_EQ(dsn_read_pins3(s, nullptr, &pins, 0, in), 0);
    std::fclose(in);
    NetRec* vcc = net_find(s, "VCC");
    ASSERT_NE(vcc, nullptr);
    auto* first = static_cast<CompPin*>(pins.first);
    EXPECT_EQ(pin_net(first), vcc);
    EXPECT_EQ(pin_net(pin_next(first)), nullptr);
    std::string saved = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_pins(DK_S_PINS3, &pins, f), 0); });
    EXPECT_EQ(saved, "*PINS3 2\n0 0 1 -1 1 5 0 21 VCC\n100 0 2 -1 1 5 0 22 ?\n*END_PINS\n\n");
    while (pins.first)
        pin_delete(s, &pins, static_cast<CompPin*>(pins.first));
    net_remove_all(s, net_list(s), 1);
}

// A pin given another padstack after it was made is written with that
// padstack's number, so that the design reads back with it.
TEST(DesignNets, PinGivenAnotherPadstackIsWrittenWithItsNumber)
{
    ListHead pins{};
    Padstack first{}, second{};
    pst_init(&first);
    pst_init(&second);
    first.number = 0;
    second.number = 3;
    undo_push_recording(0);
    CompPin* pin = pin_create(nullptr, &pins, &first, 10, 20, 2, -1, 0, "1");
    ASSERT_NE(pin, nullptr);
    pin_set_padstack(pin, &second);
    std::string saved = design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_pins(DK_S_PINS3, &pins, f), 0); });
    EXPECT_EQ(saved, "*PINS3 1\n10 20 1 3 2 -1 0 0 ?\n*END_PINS\n\n");
    while (pins.first)
        pin_delete(nullptr, &pins, static_cast<CompPin*>(pins.first));
    undo_pop_recording();
    pst_release(&first);
    pst_release(&second);
}

}  // namespace
