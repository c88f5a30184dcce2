// Add Part: placed by macro over loose pads and vias (the pins take their
// apertures, padstacks and nets, the pads and vias go), turned and
// mirrored, the next free reference designator offered, duplicates
// refused, the silkscreen texts moved to reference layers made only when
// needed; the replacing attachment (all pins or nothing, the Yes/Always/No
// question); the reference-designator and pin-name rules.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
// kApPin and kApPad get the same shape and size in SetUp, so only the number shows whether a pin
// took a pad's aperture. kApOther has a different shape, which brings up the replace question.
constexpr int kApPin = 30, kApPad = 31, kApRound = 32, kApOther = 33;

// Each test starts with a private selection list, a top and bottom layer that are partners, a
// silkscreen layer, and two library footprints: RES with surface pins and a reference text, CON
// with padstack pins and no text. Most tests lay loose pads or vias, place a footprint over them
// and check what the pins took and what is left.
class EditAddPart : public edit_add_test::Fixture {
protected:
    ListHead selection{};
    // Keeps the base fixture's list so that TearDown can put it back before the base class tears
    // down.
    ListHead* saved_selection = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* silk = nullptr;
    FootprintDef* res = nullptr;
    Padstack* stack = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        bottom = lyr_find(state->current_list, 1);
        lyr_put_type(bottom, 3);
        // named layers are never taken for the reference layers
        std::snprintf(top->name, sizeof top->name, "Top");
        std::snprintf(bottom->name, sizeof bottom->name, "Bottom");
        lyr_put_partner(top, bottom);
        lyr_put_partner(bottom, top);
        silk = lyr_find(state->current_list, 2);
        lyr_put_type(silk, 7);
        std::snprintf(silk->name, sizeof silk->name, "Silk");
        // The call returns the number it filled, so a failed assertion here stops SetUp before a
        // pin could refer to an aperture that is not in the table.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kApPin, 3, 60 * kMil, 40 * kMil, 0.0, nullptr, nullptr),
                  kApPin);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kApPad, 3, 60 * kMil, 40 * kMil, 0.0, nullptr, nullptr),
                  kApPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kApRound, 1, 50 * kMil, 0, 0.0, nullptr, nullptr),
                  kApRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kApOther, 1, 70 * kMil, 0, 0.0, nullptr, nullptr),
                  kApOther);
        // One padstack serves both the CON pins and the loose vias, with the round aperture on
        // both layers.
        stack = pst_list_append_new(state->padstack_tables[0]);
        pst_set_layer_dcode(stack, top, kApRound);
        pst_set_layer_dcode(stack, bottom, kApRound);
        // Fixed here because the tests place pins at chosen small distances from pads, such as 2
        // and 11 mils, and rely on which of them are in reach.
        app_snap_distance_set(state, 20 * kMil);
        undo_push_recording(0);
        // two surface pins 100 mil apart; the anchor away from both, so
        // that placing moves it onto pin "1"
        res = lib_fp_create(dsn_footprint_list(state, 0), "RES");
        lib_fp_set_anchor(res, -500 * kMil, 0);
        // Pin "2" is created before pin "1", so list order and name order differ. A placement that
        // put the first listed pin at the click, not pin "1", would show up as a shift of 100
        // mils.
        pin_create(state, res->pins, nullptr, 100 * kMil, 0, 1, kApPin, 0, "2");
        pin_create(state, res->pins, nullptr, 0, 0, 1, kApPin, 0, "1");
        // This text lies on the silkscreen layer, which is what makes placing RES need a reference
        // layer. Its "REF" is replaced by the part's designator when placed.
        const DrawAttr text_attr{silk, -1, 0, 0};
        itm_add_text(state, res->refdes_items, "REF", 0, 50 * kMil, 0, 50 * kMil, &state->settings->text_style,
                     &text_attr, nullptr, 0);
        // two padstack pins
        FootprintDef* con = lib_fp_create(dsn_footprint_list(state, 0), "CON");
        // A padstack pin has kind 2, a padstack and no aperture of its own (-1); the surface pins
        // above have kind 1, no padstack and an aperture number.
        pin_create(state, con->pins, stack, 0, 0, 2, -1, 0, "1");
        pin_create(state, con->pins, stack, 200 * kMil, 0, 2, -1, 0, "2");
        undo_pop_recording();
        // The question flag and the two name texts are not reached through the state, so they are
        // reset here; an "Always" answer or an offered name from one test would otherwise carry
        // into the next.
        state->part_library_slot = 0;
        add_part_ask_again();
        addcomp_set_device_name_text(nullptr);
        addcomp_set_refdes_text(nullptr);
    }
    void TearDown() override
    {
        // A command left open by a failed test is ended first, while the selection list it may use
        // is still in place.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        // The list is a member of this fixture, so it is emptied and then unhooked; the state must
        // not keep a pointer to it once the fixture is destroyed.
        state->selection = saved_selection;
        edit_add_test::Fixture::TearDown();
    }
    // Puts a pad in the net's own list, or in the design's loose list when net is null. Recording
    // is turned off around the creation so that the setup adds no undo step.
    PadNode* pad(NetRec* net, LayerRec* layer, int x_mil, int y_mil, int dcode = kApPad)
    {
        undo_push_recording(0);
        PadNode* p = pad_create(state, net ? net_pads(net) : dsn_pad_list(state), x_mil * kMil, y_mil * kMil, layer,
                                dcode, net, 1);
        undo_pop_recording();
        return p;
    }
    // Works as pad() does, with the shared padstack: the via goes to the net's list or, without a
    // net, to the design's.
    Via* via(NetRec* net, int x_mil, int y_mil)
    {
        undo_push_recording(0);
        Via* v = via_create(state, net ? net->vias : dsn_via_list(state), x_mil * kMil, y_mil * kMil, stack, net);
        undo_pop_recording();
        return v;
    }
    // the part placed by macro at a point, after the given lines
    void place(const char* part, const char* refdes, int x_mil, int y_mil, const std::string& before = "")
    {
        // The designator is set before the part is made. The extra lines in "before" run after
        // that but ahead of the point, so a turn or mirror acts on the part still being placed;
        // they must end with their own newline. The back and end lines then close the command.
        play(std::string("openlibitem@ 2, \"") + part + "\"\nadd_component@\naddcomp_refdes@ \"" + refdes +
             "\"\naddcomp_makecmp@\n" + before + "axy@ " + std::to_string(x_mil) + ", " + std::to_string(y_mil) +
             "\nback@\nback@\nend@\n");
    }
    // Lists the parts in design order, so parts().at(1) is the second one placed.
    std::vector<Component*> parts()
    {
        std::vector<Component*> out;
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            out.push_back(c);
        return out;
    }
    // Returns the first pin of that name in list order, or null. The callers use the result
    // unchecked, so they must ask for names the footprint has.
    CompPin* pin(Component* c, const char* name)
    {
        for (auto* p = static_cast<CompPin*>(cmp_pins(c)->first); p; p = p->next)
            if (std::string(pin_name(p)) == name)
                return p;
        return nullptr;
    }
    // The pin's location is relative to the footprint; the component's position, turn and
    // mirroring are applied to the copy in q, and the result is given in mils.
    DbPoint at(Component* c, CompPin* p)
    {
        DbPoint q = pin_location(p);
        sel_component_place_point(c, &q);
        return DbPoint{q.x / kMil, q.y / kMil};
    }
    // a preview of the part (not in the design) at a point, for the
    // replacing road
    Component* preview_of(FootprintDef* fp, int x_mil, int y_mil)
    {
        undo_push_recording(0);
        // The component belongs to the caller, also after cmp_create_from_preview has made a part
        // from it, so one preview can serve several attempts and must go back through
        // free_preview.
        Component* c = cmp_new(state, fp, x_mil * kMil, y_mil * kMil, 0.0, 0, fp->pins, fp->graphics);
        undo_pop_recording();
        return c;
    }
    void free_preview(Component* c)
    {
        undo_push_recording(0);
        cmp_free_unjournalled(state, c);
        undo_pop_recording();
    }
};

TEST_F(EditAddPart, PlacedOverLoosePadsThePinsTakeTheirAperturesAndNetsAndThePadsGo)
{
    NetRec* a = net_find_or_create(state, "A");
    NetRec* b = net_find_or_create(state, "B");
    pad(a, top, 1000, 1000);
    pad(b, top, 1100, 1000);
    PadNode* far = pad(nullptr, top, 3000, 3000);
    place("RES", "R9", 1000, 1000);
    const std::vector<Component*> placed = parts();
    ASSERT_EQ(placed.size(), 1u);
    Component* c = placed[0];
    EXPECT_STREQ(cmp_refdes(c), "R9");
    EXPECT_EQ(cmp_footprint(c), res);
    // pin "1" (the moved anchor) lies at the click
    EXPECT_EQ(at(c, pin(c, "1")).x, 1000);
    EXPECT_EQ(at(c, pin(c, "2")).x, 1100);
    // The component's position is that of the footprint's own anchor, which lies 500 mils left of
    // pin "1": with pin "1" at the click, 1000 - 500 = 500.
    EXPECT_EQ(c->x, 500 * kMil);
    // The pin was created with kApPin, so kApPad can only have come from the pad.
    EXPECT_EQ(pin(c, "1")->smt_dcode, kApPad);
    EXPECT_EQ(pin(c, "1")->net, a);
    EXPECT_EQ(pin(c, "2")->net, b);
    EXPECT_EQ(net_pads(a)->count, 0);
    EXPECT_EQ(net_pads(b)->count, 0);
    // The net keeps its connection: where it listed a pad, it now holds a reference to the pin.
    EXPECT_NE(net_pin_ref_find(a, pin(c, "1")), nullptr);
    EXPECT_NE(net_pin_ref_find(b, pin(c, "2")), nullptr);
    // A loose pad under no pin must survive, here one 2000 mils away.
    EXPECT_EQ(dsn_pad_list(state)->first, far);
    EXPECT_EQ(selection.first, nullptr);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    // the command ended: nothing is being placed
    EXPECT_EQ(addcomp_current_part(state), nullptr);
    EXPECT_EQ(add_part_preview(), nullptr);
}

TEST_F(EditAddPart, PadstackPinsTakeTheViasPadstacksAndNets)
{
    NetRec* c_net = net_find_or_create(state, "C");
    via(nullptr, 2000, 2000);
    via(c_net, 2200, 2000);
    place("CON", "J1", 2000, 2000);
    ASSERT_EQ(parts().size(), 1u);
    Component* c = parts()[0];
    // The first via has no net, so pin "1" stays without one, while pin "2" takes the net of the
    // via at 2200.
    EXPECT_EQ(pin(c, "1")->padstack, stack);
    EXPECT_EQ(pin(c, "1")->net, nullptr);
    EXPECT_EQ(pin(c, "2")->net, c_net);
    // Both vias are used up, whether they came from the design's loose list or from a net's.
    EXPECT_EQ(dsn_via_list(state)->count, 0);
    EXPECT_EQ(c_net->vias->count, 0);
}

TEST_F(EditAddPart, APinJustOutsideTheToleranceKeepsItsApertureAndGetsNoNet)
{
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 1000, 1000);
    // Pin "2" lands at 1100, so this pad is just out of reach: the pin stays as the footprint has
    // it, and the pad stays in its net. The part is placed all the same.
    pad(a, top, 1111, 1000);  // 11 mil off; the tolerance is 10
    place("RES", "R1", 1000, 1000);
    Component* c = parts().at(0);
    EXPECT_EQ(pin(c, "1")->net, a);
    EXPECT_EQ(pin(c, "2")->net, nullptr);
    EXPECT_EQ(pin(c, "2")->smt_dcode, kApPin);
    EXPECT_EQ(net_pads(a)->count, 1);
}

TEST_F(EditAddPart, TwoPinsOverOnePadTheFirstInListOrderTakesIt)
{
    FootprintDef* twin = lib_fp_create(dsn_footprint_list(state, 0), "TWIN");
    undo_push_recording(0);
    // The pins are 2 mils apart, so both are in reach of the pad. "B" is listed first and uses the
    // pad up, leaving none for "A"; the order of the names plays no part.
    pin_create(state, twin->pins, nullptr, 0, 0, 1, kApPin, 0, "B");
    pin_create(state, twin->pins, nullptr, 2 * kMil, 0, 1, kApPin, 0, "A");
    undo_pop_recording();
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 1000, 1000);
    place("TWIN", "U1", 1000, 1000);
    Component* c = parts().at(0);
    EXPECT_EQ(pin(c, "B")->net, a);
    EXPECT_EQ(pin(c, "A")->net, nullptr);
}

TEST_F(EditAddPart, TheNextFreeReferenceDesignatorIsOffered)
{
    place("RES", "R9", 0, 0);
    EXPECT_STREQ(addcomp_refdes_text(), "R10");
    // R10 on the board already: R11
    place("RES", "R10", 500, 0);
    // The search is started again from "R9" by hand: "R10" is now taken as well, so it must step
    // on to "R11". The buffer is changed in place.
    addcomp_set_refdes_text("R9");
    char text[32] = "R9";
    refdes_next_free(state, text);
    EXPECT_STREQ(text, "R11");
    std::vector<std::string> names;
    for (Component* c : parts())
        names.push_back(cmp_refdes(c));
    EXPECT_EQ(names, (std::vector<std::string>{"R9", "R10"}));
}

TEST_F(EditAddPart, ADuplicateReferenceDesignatorIsRefused)
{
    place("RES", "R9", 0, 0);
    // the toolbar's or a macro's name of a placed part is not taken
    play("openlibitem@ 2, \"RES\"\nadd_component@\naddcomp_makecmp@\naddcomp_refdes@ \"R9\"\naxy@ 500, 0\nback@\n"
         "back@\nend@\n");
    // Making the part already offered "R10". The later request for "R9" is turned down because a
    // placed part has that name, so the offer stands.
    ASSERT_EQ(parts().size(), 2u);
    EXPECT_STREQ(cmp_refdes(parts()[1]), "R10");
    // without digits the name stays and placing it again is refused
    place("RES", "X", 900, 0);
    place("RES", "X", 1300, 0);
    EXPECT_EQ(parts().size(), 3u);
    // The expected box must be registered before the call that opens it; the check for unused
    // expectations then proves that it was shown.
    plat::expect_box("\"X\"  Already Exists. NO Change.", plat::kDefaultButton);
    EXPECT_EQ(refdes_is_duplicate(state, "X"), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(refdes_is_duplicate(state, "Y"), 0);
}

TEST_F(EditAddPart, TurnedAndMirroredPartsLandOnTheirPads)
{
    // turned by 90 degrees: pin 2 above pin 1
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 1000, 1000);
    pad(a, top, 1000, 1100);
    // Turning by 90 degrees about pin "1" carries pin "2" from 100 mils to the right to 100 mils
    // above, from (1100, 1000) to (1000, 1100).
    place("RES", "R1", 1000, 1000, "addcomp_turn@\n");
    Component* turned = parts().at(0);
    EXPECT_DOUBLE_EQ(turned->rotation, 90.0);
    EXPECT_EQ(at(turned, pin(turned, "2")).y, 1100);
    EXPECT_EQ(pin(turned, "2")->net, a);
    EXPECT_EQ(net_pads(a)->count, 0);
    // mirrored: the surface pins' pads are looked for on the bottom layer,
    // pin 2 to the left
    NetRec* b = net_find_or_create(state, "B");
    // Mirroring flips the offset of pin "2" from +100 to -100, so it lands at 3000 - 100 = 2900.
    // The pads lie on the bottom layer, the partner of the top one.
    pad(b, bottom, 3000, 1000);
    pad(b, bottom, 2900, 1000);
    place("RES", "R2", 3000, 1000, "addcomp_mirror@\n");
    Component* mirrored = parts().at(1);
    EXPECT_EQ(mirrored->mirror, 2);
    EXPECT_EQ(at(mirrored, pin(mirrored, "2")).x, 2900);
    EXPECT_EQ(pin(mirrored, "1")->net, b);
    EXPECT_EQ(pin(mirrored, "2")->net, b);
    EXPECT_EQ(net_pads(b)->count, 0);
}

TEST_F(EditAddPart, ReferenceLayersAreMadeOnlyWhenNeeded)
{
    // no silkscreen text: no reference layer
    place("CON", "J1", 0, 0);
    EXPECT_EQ(lyr_find_type(state->current_list, 16), nullptr);
    // a silkscreen text on an unmirrored part: Ref_Top only, shown
    place("RES", "R1", 1000, 0);
    // The layer is looked up by its type, 16 for Ref_Top and 17 for Ref_Bot, so the test does not
    // depend on which free layer was picked.
    LayerRec* ref_top = lyr_find_type(state->current_list, 16);
    ASSERT_NE(ref_top, nullptr);
    EXPECT_STREQ(ref_top->name, "Ref_Top");
    EXPECT_EQ(ref_top->status, 0);
    EXPECT_EQ(lyr_find_type(state->current_list, 17), nullptr);
    Component* r1 = parts().at(1);
    // The part's text has left the silkscreen layer for the reference layer and shows the
    // designator in place of the footprint's "REF".
    EXPECT_EQ(itm_layer(itm_first(cmp_refdes_items(r1))), ref_top);
    EXPECT_STREQ(itm_text_string(itm_first(cmp_refdes_items(r1))), "R1");
    // the layer taken is none the part uses
    EXPECT_NE(ref_top, top);
    EXPECT_NE(ref_top, bottom);
    EXPECT_NE(ref_top, silk);
    // a mirrored part adds Ref_Bot, the two partners of each other
    place("RES", "R2", 2000, 0, "addcomp_mirror@\n");
    LayerRec* ref_bot = lyr_find_type(state->current_list, 17);
    ASSERT_NE(ref_bot, nullptr);
    EXPECT_STREQ(ref_bot->name, "Ref_Bot");
    // The layer made for the first part is linked to the new one, so adding the second layer must
    // also update the existing one.
    EXPECT_EQ(lyr_partner(ref_top), ref_bot);
    EXPECT_EQ(lyr_partner(ref_bot), ref_top);
}

TEST_F(EditAddPart, ReplacingAttachesAllPinsOrNothing)
{
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 1000, 1000);
    // The position given to cmp_create_from_preview counts, not the preview's own. An x of 500 is
    // that of the anchor, which puts the pins at 1000 and 1100.
    Component* preview = preview_of(res, 1000, 1000);
    // pin 2 finds no pad: nothing changes
    EXPECT_EQ(cmp_create_from_preview(state, preview, 500 * kMil, 1000 * kMil, 0.0, 0, res->pins, "U1", "", 1,
                                      nullptr),
              nullptr);
    // Pin "1" did find a pad, yet the pad is still in its net and no pin reference exists, so a
    // failed attempt must not leave one pin attached.
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(net_pads(a)->count, 1);
    EXPECT_EQ(net_pin_refs(a)->first, nullptr);
    EXPECT_EQ(selection.first, nullptr);
    // both pins find theirs (the same aperture): placed without a question
    pad(a, top, 1100, 1000, kApPin);
    pad(a, top, 1000, 2000, kApPin);
    pad(a, top, 1100, 2000, kApPin);
    Component* made = cmp_create_from_preview(state, preview, 500 * kMil, 2000 * kMil, 0.0, 0, res->pins, "U1",
                                              "", 1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(cmp_refdes(made), "U1");
    // The net had four pads; the two at y 2000 became pins, and the pair at y 1000 stays.
    EXPECT_EQ(net_pads(a)->count, 2);
    EXPECT_EQ(net_pin_ref_count(net_pin_refs(a)), 2);
    EXPECT_EQ(selection.first, nullptr);
    free_preview(preview);
}

TEST_F(EditAddPart, DifferingPadsAskYesAlwaysOrNo)
{
    NetRec* a = net_find_or_create(state, "A");
    Component* preview = preview_of(res, 0, 0);
    // Lays a fresh pair of pads in its own row and tries the part over it. With the anchor at -500
    // the pins fall on 0 and 100, right on the pads, so only the differing aperture can raise the
    // question.
    auto attempt = [&](int y_mil) {
        pad(a, top, 0, y_mil, kApOther);
        pad(a, top, 100, y_mil, kApOther);
        return cmp_create_from_preview(state, preview, -500 * kMil, y_mil * kMil, 0.0, 0, res->pins, "", "", 1,
                                       nullptr);
    };
    // No: nothing changes
    plat::expect_dialog("ADDCOMP_REPLACE_DLG", {plat::ui::click(7)});
    EXPECT_EQ(attempt(0), nullptr);
    // After "No" both pads of row 0 remain. They stay for the rest of the test, which is why the
    // later counts are 2 and not 0.
    EXPECT_EQ(net_pads(a)->count, 2);
    // Yes: replaced, and asked again next time
    plat::expect_dialog("ADDCOMP_REPLACE_DLG", {plat::ui::click(6)});
    EXPECT_NE(attempt(200), nullptr);
    EXPECT_EQ(net_pads(a)->count, 2);
    EXPECT_EQ(add_part_ask_flag(), 1);
    // Always: replaced, and no question any more
    plat::expect_dialog("ADDCOMP_REPLACE_DLG", {plat::ui::click(1003)});
    EXPECT_NE(attempt(500), nullptr);
    EXPECT_EQ(add_part_ask_flag(), 0);
    // No dialog is expected here, so the answer given for row 500 must carry over to row 1000.
    EXPECT_NE(attempt(1000), nullptr);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(net_pads(a)->count, 2);
    // One part each from rows 200, 500 and 1000; the refused row 0 gave none.
    EXPECT_EQ(parts().size(), 3u);
    add_part_ask_again();
    EXPECT_EQ(add_part_ask_flag(), 1);
    free_preview(preview);
}

TEST_F(EditAddPart, SomePinsWithoutPadsAskBeforeThePartGoesDown)
{
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 0, 0);
    Component* preview = preview_of(res, 500, 0);
    // none of the pins over a pad: no question
    EXPECT_EQ(add_part_check_pins_of(state, preview), 1);
    // Moving the anchor from 500 to -500 brings the pins from 1000 and 1100 to 0 and 100. Only pin
    // "1" then has a pad, and that mixed case is the one that asks.
    preview->x = -500 * kMil;
    plat::expect_box("Some of the pins do not have matching Vias/Pads\nOK to proceed, Cancel to not place part.",
                     plat::IDCANCEL);
    EXPECT_EQ(add_part_check_pins_of(state, preview), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // With a pad under pin "2" as well, every pin is matched and the check passes without a box.
    pad(a, top, 100, 0);
    EXPECT_EQ(add_part_check_pins_of(state, preview), 1);
    free_preview(preview);
}

// The click placement: ADD_COMP_DLG asks for the names at each click
// (white space refused), places the part there through the posted
// "addcomp_ok@" and offers the next free name at the next click.
TEST_F(EditAddPart, TheClickPlacementAsksForTheNamesAtEachClick)
{
    NetRec* a = net_find_or_create(state, "A");
    pad(a, top, 1000, 1000);
    ASSERT_EQ(mc_openlibitem(state, 2, "RES"), 1);
    // started as a replay does (no chooser), the clicks made by hand
    state->command->macro_running = 1;
    // The running flag must be set before the start to keep the chooser away, and cleared before
    // the click, since the names dialog is wanted there.
    cmd_start(state, 227);
    ASSERT_EQ(addcomp_prepare(state), 1);
    state->command->macro_running = 0;
    using plat::ui::type;
    // The first OK is refused because of the space in "10 K" and the dialog stays open, so the
    // script goes on to correct the name in the same dialog.
    plat::expect_dialog("ADD_COMP_DLG", {type(1001, "10 K"), plat::ui::click(1998), type(1001, "10K"),
                                         type(1002, "U5"), plat::ui::click(1998)});
    plat::expect_box("Spaces are Illegal", plat::kDefaultButton);
    click(1000 * kMil, 1000 * kMil, kEventPoint);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_EQ(parts().size(), 1u);
    Component* c = parts()[0];
    EXPECT_STREQ(cmp_refdes(c), "U5");
    EXPECT_STREQ(cmp_device_name(c), "10K");
    // placed with the part's own anchor at the click
    EXPECT_EQ(c->x, 1000 * kMil);
    // Unlike the macro road, the anchor is not moved onto pin "1": the pins fall on 1500 and 1600,
    // and the pad at 1000 is under neither.
    EXPECT_EQ(at(c, pin(c, "1")).x, 1500);
    // the next click offers U6; Cancel places nothing
    plat::expect_dialog("ADD_COMP_DLG", {plat::ui::call([](plat::HWND dialog) {
                                             // This step runs while the dialog is open, ahead of
                                             // the Cancel, because the offered name can only be
                                             // read then.
                                             char text[32] = "";
                                             plat::GetDlgItemText(dialog, 1002, text, sizeof text);
                                             EXPECT_STREQ(text, "U6");
                                         }),
                                         plat::ui::click(1999)});
    click(2000 * kMil, 1000 * kMil, kEventPoint);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(parts().size(), 1u);
}

TEST(EditAddPartNames, ReferenceDesignatorsIncrementTheirFirstDigitRun)
{
    struct Case {
        const char* in;
        int result;
        const char* out;
    };
    // The strings are held in named variables because the table keeps only pointers to their
    // characters.
    const std::string x29(29, 'X');
    const std::string long_ok = std::string(28, 'X') + "99";  // 30 characters
    const std::string long_no = x29 + "99";                    // 31 characters
    const std::string long_ok_out = std::string(28, 'X') + "100";
    // Only the first run of digits counts and its leading zeros are lost (007 gives 8). A name is
    // refused when it has no digits, when it is 31 characters long, or when the number would pass
    // 2147483647.
    const Case cases[] = {
        {"R9", 1, "R10"},
        {"U12A", 1, "U13A"},
        {"C1A", 1, "C2A"},
        {"R007", 1, "R8"},
        {"ABC", 0, "ABC"},
        {"", 0, ""},
        {long_ok.c_str(), 1, long_ok_out.c_str()},
        {long_no.c_str(), 0, long_no.c_str()},
        {"R2147483646", 1, "R2147483647"},
        {"R2147483647", 0, "R2147483647"},
        {"R99999999999999999999", 0, "R99999999999999999999"},
    };
    for (const Case& c : cases) {
        // Counting up can lengthen a name by one character: 28 letters and "99" become 31
        // characters, which with the terminator just fill these 32 bytes.
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        const std::string expected = c.out;
        EXPECT_EQ(refdes_increment(text), c.result) << c.in;
        // The text is compared for refused names too, since a refusal must leave it as it was.
        EXPECT_EQ(std::string(text), expected) << c.in;
    }
}

TEST(EditAddPartNames, PinNamesSortByTheirNumbersThenByBytes)
{
    // As plain text "10" would come before "2"; the numbers are compared first, so "A2" is not
    // less than "B1" either. Bytes decide only between equal numbers, and equal names are not less
    // than each other, as sorting requires.
    EXPECT_EQ(pin_name_less("2", "10"), 1);
    EXPECT_EQ(pin_name_less("10", "2"), 0);
    EXPECT_EQ(pin_name_less("A2", "B1"), 0);
    EXPECT_EQ(pin_name_less("A1", "B1"), 1);
    EXPECT_EQ(pin_name_less("A", "B"), 1);
    EXPECT_EQ(pin_name_less("B", "A1"), 0);
    EXPECT_EQ(pin_name_less("1", "1"), 0);
}

}  // namespace
