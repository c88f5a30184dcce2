// Over/Under Size: the set macros refuse what the dialog refuses; a thermal
// line becomes a Round one of its larger size plus the amount, a thermal pad
// keeps its shape; the one-mil warning shows once; pads, vias and lines are
// copied onto the target resized; a plain polygon grown by 4 mils contains
// its outline offset 2 mils round and lies within it offset square
// (Clipper); vias and pins become pads of their D-code on the template
// layer (a bottom-side part's from its footprint's other side); pattern
// fills keep their class with every fill aperture resized; SMT only copies
// surface-mount shapes and pins; the dialog refuses 100 percent and posts
// 100.5 as 10050.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "plat/testdriver.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

// Lengths are integers in database units, so sizes are written as multiples of one mil and
// compared exactly. Where a fraction is wanted the multiplication comes first: 3 * kOutMil / 2 is
// a mil and a half, while 3 / 2 * kOutMil would be one mil.
constexpr std::int32_t kOutMil = edit_add_test::kMil;

// Gives each test a private selection list, four apertures and a target layer, and runs it as
// macro playback. Tests that expect a box or the dialog clear macro_running themselves. The
// template objects go on top, from the base fixture, and the helpers select what they make, since
// cln_over_under_size works from the selection.
class ToolsOverUnder : public edit_add_test::Fixture {
protected:
    LayerRec* mask = nullptr;
    // The list head lives inside the fixture while state only points at it, so TearDown has to put
    // the saved pointer back before this object goes away.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    int round10 = -1, rect = -1, round8 = -1, small = -1;
    void SetUp() override
    {
        // The base SetUp has to come first: state, its layer list and its aperture table are used
        // from the next line on.
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        mask = lyr_find(state->current_list, 1);
        mask->status = 0;
        // These members hold aperture table indices, not D-codes. Pads and lines take the index;
        // the fill words of the pattern fill test take D-codes and need converting.
        round10 = apt_index_of_dcode(10);
        rect = apt_index_of_dcode(11);
        round8 = apt_index_of_dcode(12);
        small = apt_index_of_dcode(13);
        ASSERT_EQ(apt_table_define(state->apertures, round10, 1, 10 * kOutMil, 10 * kOutMil, 0.0, 0, nullptr, nullptr),
                  1);
        ASSERT_EQ(apt_table_define(state->apertures, rect, 3, 10 * kOutMil, 20 * kOutMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, round8, 1, 8 * kOutMil, 8 * kOutMil, 0.0, 0, nullptr, nullptr), 1);
        // At a mil and a half this one falls below the one-mil minimum when reduced by a single
        // mil, which the warning test relies on.
        ASSERT_EQ(apt_table_define(state->apertures, small, 1, 3 * kOutMil / 2, 3 * kOutMil / 2, 0.0, 0, nullptr,
                                   nullptr),
                  1);
        state->command->macro_running = 1;
        // The one-mil warning is held back once it has been shown, and two tests expect to see it.
        // Arming it before each test makes them independent of the order in which they run.
        cln_over_under_warning_rearm();
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        // The references in the selection point at the pads and items deleted below, so they are
        // dropped first, and this must happen while state->selection still is the fixture's own
        // list.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        edit_add_test::Fixture::TearDown();
    }
    // Makes a pad on the template layer and selects it. The last parameter is an aperture table
    // index in spite of its name. Tests that drive the command with a window clear the selection
    // afterwards, so that only the window decides what is copied.
    PadNode* pad(std::int32_t x, std::int32_t y, int dcode)
    {
        PadNode* p = pad_create(state, dsn_pad_list(state), x, y, top, dcode, nullptr, 1);
        edit_sel_add(state, ref_make_pad(p));
        return p;
    }
    // Makes a two-point line on the template layer and selects it. The vertex list is handed to
    // the item and not freed here; the aperture argument is again a table index.
    Item* line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int dcode)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        const DrawAttr a{top, dcode, 0, -1};
        Item* i = itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
        edit_sel_add(state, ref_make_item(dsn_item_list(state), i));
        return i;
    }
    // Originals and copies share the design's one pad list, so the layer pointer is what tells
    // them apart. The order of the result is list order, which the tests do not rely on.
    std::vector<PadNode*> pads_on(LayerRec* layer)
    {
        std::vector<PadNode*> out;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            if (p->layer == layer)
                out.push_back(p);
        return out;
    }
    std::vector<Item*> items_on(LayerRec* layer)
    {
        std::vector<Item*> out;
        for (Item* i : items())
            if (i->layer == layer)
                out.push_back(i);
        return out;
    }
    // Turns the index kept in a pad's dcode or an item's aperture field into its record, so tests
    // can compare sizes without knowing which index a resized aperture was given.
    Aperture* apt(int index) { return apt_table_get(state->apertures, index); }
};

TEST_F(ToolsOverUnder, TheSetMacrosRefuseWhatTheDialogRefuses)
{
    // This points at the record the set calls write to, so it is fetched once and shows each later
    // change.
    OverUnderParams* r = cln_over_under_params();
    // Stores known values first: template 0, target 1, two mils, reducing. The refused calls below
    // pass template 3 and target 4, so even a partly written record would show up.
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 2 * kOutMil, 1), 1);
    EXPECT_EQ(r->amount, 2 * kOutMil);
    EXPECT_EQ(r->reduce, 1);
    EXPECT_EQ(r->percent_mode, 0);
    // The percent1 setter counts in hundredths of a percent and the percent setter in whole
    // percents, so 10000 and 100 are the same refused request. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    const struct {
        const char* name;
        int (*set)(AppState*);
    } refused[] = {
        {"amount 0", [](AppState* s) { return cln_set_over_under(s, 3, 4, 0, 0); }},
        {"negative amount", [](AppState* s) { return cln_set_over_under(s, 3, 4, -5, 0); }},
        {"100.00 percent", [](AppState* s) { return cln_set_over_under_percent1(s, 3, 4, 10000); }},
        {"0 hundredths", [](AppState* s) { return cln_set_over_under_percent1(s, 3, 4, 0); }},
        {"100 percent", [](AppState* s) { return cln_set_over_under_percent(s, 3, 4, 100); }},
        {"negative percent", [](AppState* s) { return cln_set_over_under_percent(s, 3, 4, -1); }},
    };
    for (const auto& k : refused) {
        // The record is not reset between rows: each refusal has to leave the values of the
        // accepted call above, and a row that wrote anything would also fail the rows after it.
        EXPECT_EQ(k.set(state), 0) << k.name;
        EXPECT_EQ(r->template_layer, 0) << k.name << ": the record is kept";
        EXPECT_EQ(r->amount, 2 * kOutMil) << k.name;
        EXPECT_EQ(r->percent_mode, 0) << k.name;
    }
    // 10050 hundredths are stored as 100.5 percent, and percent_mode changes to 1. The whole
    // percent setter below fills the same percentage field, with 120.0 for 120.
    ASSERT_EQ(cln_set_over_under_percent1(state, 0, 1, 10050), 1);
    EXPECT_DOUBLE_EQ(r->percentage, 100.5);
    EXPECT_EQ(r->percent_mode, 1);
    ASSERT_EQ(cln_set_over_under_percent(state, 0, 1, 120), 1);
    EXPECT_DOUBLE_EQ(r->percentage, 120.0);
}

// cln_over_under_dcode takes an aperture index and returns the index of the resized aperture. Its
// last argument tells whether a line (1) or a pad (0) will use it, and for a thermal that decides
// the shape.
TEST_F(ToolsOverUnder, AThermalLineBecomesRoundAndAThermalPadKeepsItsShape)
{
    const int thermal = apt_index_of_dcode(20);
    ASSERT_EQ(apt_table_define(state->apertures, thermal, 5, 30 * kOutMil, 20 * kOutMil, 0.0, 0, nullptr, nullptr), 1);
    // In order: template 0, target 1, reduce 0, percent_mode 0, amount four mils, percentage. With
    // percent_mode 0 the amount counts, and the 100.0 has no effect.
    const OverUnderParams grow{0, 1, 0, 0, 4 * kOutMil, 100.0};
    const int as_line = cln_over_under_dcode(state, thermal, &grow, 1);
    // Stops the test before a negative index is used for a table lookup.
    ASSERT_GE(as_line, 0);
    EXPECT_EQ(apt_type(apt(as_line)), 1);
    // The thermal is 30 by 20 mils; the larger side plus the amount gives 30 + 4 = 34.
    EXPECT_EQ(apt_size_x(apt(as_line)), 34 * kOutMil) << "max(X, Y) + amount";
    const int as_pad = cln_over_under_dcode(state, thermal, &grow, 0);
    ASSERT_GE(as_pad, 0);
    EXPECT_EQ(apt_type(apt(as_pad)), 5);
    // reduced below one mil the Round one is one mil, with the warning
    const OverUnderParams shrink{0, 1, 1, 0, 40 * kOutMil, 100.0};
    // The fixture runs as macro playback; a message box is expected here, so the flag is cleared
    // first.
    state->command->macro_running = 0;
    // 30 - 40 leaves minus ten mils, far below the minimum. The expectation has to be queued
    // before the call, because it is what answers the box with OK.
    plat::expect_box("Undersizing results in dcode less than one mil, one mil used.", plat::IDOK);
    const int tiny = cln_over_under_dcode(state, thermal, &shrink, 1);
    ASSERT_GE(tiny, 0);
    EXPECT_EQ(apt_type(apt(tiny)), 1);
    EXPECT_EQ(apt_size_x(apt(tiny)), kOutMil);
    // An empty list of unused expectations proves that the box really appeared; the size checks
    // alone would pass without it.
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
}

TEST_F(ToolsOverUnder, TheOneMilWarningShowsOnce)
{
    // Both pads go from a mil and a half to half a mil when reduced by one, so each of them
    // reaches the minimum and could raise the warning.
    pad(0, 0, small);
    pad(100 * kOutMil, 0, small);
    ASSERT_EQ(cln_set_over_under(state, 0, 1, kOutMil, 1), 1);
    state->command->macro_running = 0;
    // Only one box is queued for two pads. A second one would have no expectation to meet and
    // would turn up in the unexpected report checked below.
    plat::expect_box("Undersizing results in dcode less than one mil, one mil used.", plat::IDOK);
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
    EXPECT_EQ(plat::unexpected_report(), "") << "a second box was shown";
    // The warning does not end the run: both pads are still copied to the target.
    EXPECT_EQ(pads_on(mask).size(), 2u);
}

// The amount is added once to the full size, not to each side. Growing by 4 turns the 10 mil round
// into 14 by 14, the 10 by 20 rectangle into 14 by 24 and the 8 mil line into 12.
TEST_F(ToolsOverUnder, PadsAndLinesAreCopiedResizedOntoTheTarget)
{
    PadNode* p = pad(0, 0, round10);
    pad(50 * kOutMil, 0, rect);
    line(0, 100 * kOutMil, 100 * kOutMil, 100 * kOutMil, round8);
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 4 * kOutMil, 0), 1);
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    const auto made = pads_on(mask);
    ASSERT_EQ(made.size(), 2u);
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
    for (PadNode* m : made)
        sizes.emplace_back(apt_size_x(apt(m->dcode)), apt_size_y(apt(m->dcode)));
    // Each size pair is searched for rather than expected at a position, so the order in which the
    // copies are made does not matter.
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(14 * kOutMil, 14 * kOutMil)), sizes.end());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(14 * kOutMil, 24 * kOutMil)), sizes.end());
    const auto lines = items_on(mask);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(apt_size_x(apt(lines[0]->aperture)), 12 * kOutMil);
    // the template stays
    EXPECT_EQ(p->dcode, round10);
    EXPECT_EQ(pads_on(top).size(), 2u);
    EXPECT_EQ(items_on(top).size(), 1u);
    // by percentage: 150 % of 10 mils
    ASSERT_EQ(cln_set_over_under_percent(state, 0, 1, 150), 1);
    // This runs over the same selection as before, and the first run's copies are still on the
    // target.
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    // Because the earlier copies remain, the test looks for one pad 15 mils wide instead of
    // counting. Both template pads are 10 mils wide, so either one can supply it.
    bool fifteen = false;
    for (PadNode* m : pads_on(mask))
        fifteen = fifteen || apt_size_x(apt(m->dcode)) == 15 * kOutMil;
    EXPECT_TRUE(fifteen);
}

// The command takes one window on the template layer (macro playback: no
// dialog), copies what lies in or crosses it and ends; SMT only switches the
// drawn items off.
TEST_F(ToolsOverUnder, TheCommandCopiesTheWindowOnce)
{
    // The window reaches 50 mils each way from the origin, so it holds the first pad and the line,
    // while the pad at 500 shows that objects outside are left alone.
    pad(0, 0, round10);
    pad(500 * kOutMil, 0, round10);
    line(-20 * kOutMil, 20 * kOutMil, 20 * kOutMil, 20 * kOutMil, round8);
    // The helpers selected what they made; clearing that leaves the window as the only source of
    // copies.
    edit_sel_clear(state, 1);
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 2 * kOutMil, 0), 1);
    for (int smt = 0; smt < 2; ++smt) {
        cmd_start(state, 618);
        ASSERT_FALSE(state->command->done);
        // The switch is set after the command has started and before the first click, so it is in
        // place when the window is taken.
        if (smt)
            cln_set_smt_only(state, 1);
        // The two clicks are opposite corners of the window; the second one completes it, makes
        // the copies and ends the command.
        click(-50 * kOutMil, -50 * kOutMil, kEventPoint);
        click(50 * kOutMil, 50 * kOutMil, kEventPoint);
        EXPECT_TRUE(state->command->done) << "one window per run";
        EXPECT_EQ(ref_list_count(state->selection), 0);
    }
    // the pad inside the window, once per run; with SMT only when its
    // aperture is a surface-mount shape
    const std::size_t smt = apt_is_smd(apt(round10)) ? 1 : 0;
    // The target is not emptied between the two runs, so the count adds up over both: one pad from
    // the plain run, plus one from the SMT run if the round aperture counts as a surface-mount
    // shape.
    EXPECT_EQ(pads_on(mask).size(), 1 + smt);
    EXPECT_EQ(items_on(mask).size(), 1u) << "the line only without SMT only";
    for (PadNode* m : pads_on(mask))
        EXPECT_EQ(apt_size_x(apt(m->dcode)), 12 * kOutMil);
}

// Vias and component pins: a pad on the target of the object's D-code on the
// template layer, grown. A bottom-side part's pins take their footprint's
// Top D-code for the board's Bottom and its Bottom D-code for the board's
// Top.
TEST_F(ToolsOverUnder, ViasAndPinsBecomePadsOfTheirTemplateLayerDcode)
{
    LayerRec* bottom = lyr_find(state->current_list, 2);
    ASSERT_NE(bottom, nullptr);
    lyr_put_type(bottom, 3);
    // The two layers have to name each other as partners, because a bottom-side part takes its
    // pads from the other side of its footprint.
    top->partner = bottom;
    bottom->partner = top;
    // a padstack round on Top, rectangular on Bottom
    Padstack* stack = pst_nth(state->padstack_tables[0], 1);
    ASSERT_NE(stack, nullptr);
    // The two sides get different shapes so that the made pad shows which one was used: grown by
    // 4, the Top pad is 14 by 14 and the Bottom pad 14 by 24.
    pst_set_layer_dcode(stack, top, round10);
    pst_set_layer_dcode(stack, bottom, rect);
    pst_set_name(stack, "P");
    stack->in_use = 1;
    Via* via = via_create(state, dsn_via_list(state), 0, 0, stack, nullptr);
    ASSERT_NE(via, nullptr);
    FootprintDef fp{};
    std::snprintf(fp.name, sizeof fp.name, "MIX");
    fp.pins = pin_list_new();
    // The first pin has no padstack and carries its own rectangular D-code; the second has -1
    // there and takes its D-codes from the padstack, so it has a pad on both sides.
    CompPin* smt_pin = pin_create(nullptr, fp.pins, nullptr, 0, 0, 1, rect, 0, "1");
    CompPin* thru_pin = pin_create(nullptr, fp.pins, stack, 50 * kOutMil, 0, 2, -1, 0, "2");
    ASSERT_TRUE(smt_pin && thru_pin);
    // Both parts share the one footprint and its pin list. The first is placed on the top side,
    // the second with the mirror argument set, on the bottom.
    Component* up = cmp_create(state, dsn_component_list(state), &fp, 200 * kOutMil, 0, 0.0, 0, fp.pins, nullptr);
    Component* down = cmp_create(state, dsn_component_list(state), &fp, 400 * kOutMil, 0, 0.0, 1, fp.pins, nullptr);
    ASSERT_TRUE(up && down);
    const auto select_all = [&] {
        edit_sel_clear(state, 1);
        edit_sel_add(state, ref_make_via(dsn_via_list(state), via));
        for (Component* c : {up, down})
            for (CompPin* p : {smt_pin, thru_pin})
                edit_sel_add(state, ref_make_comp_pin(c, p));
    };
    // each made pad as "x y width height" in mils
    const auto made = [&] {
        std::vector<std::string> out;
        for (PadNode* m : pads_on(mask))
            out.push_back(std::to_string(m->x / kOutMil) + " " + std::to_string(m->y / kOutMil) + " " +
                          std::to_string(apt_size_x(apt(m->dcode)) / kOutMil) + " " +
                          std::to_string(apt_size_y(apt(m->dcode)) / kOutMil));
        std::sort(out.begin(), out.end());
        // Reading also empties the design's pad list, so the next run is judged by its own pads
        // alone. A second call without a new run would return nothing.
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        return out;
    };
    // The through pin lies off the footprint's origin, so its place on the mirrored part is
    // computed by cmp_place_point. The SMT pin sits at the origin and lands on the part's own 400,
    // 0.
    const DbPoint down_thru = cmp_place_point(down, DbPoint{thru_pin->x, thru_pin->y});
    const std::string down_thru_at =
        std::to_string(down_thru.x / kOutMil) + " " + std::to_string(down_thru.y / kOutMil) + " ";
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 4 * kOutMil, 0), 1);
    select_all();
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    // Four pads from five selected objects: the bottom part's SMT pin has no pad on the board's
    // Top and gives none. Its through pin gives 14 by 24, the footprint's Bottom rectangle of 10
    // by 20 plus 4.
    std::vector<std::string> want = {"0 0 14 14", "200 0 14 24", "250 0 14 14", down_thru_at + "14 24"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(made(), want) << "from Top: the via, the top part's pins, the bottom part's through pin (its "
                               "padstack's Bottom pad)";
    // Template 2 is the board's Bottom, so the picture turns round: now the top part's SMT pin
    // drops out, and the bottom part's through pin shows the round Top pad.
    ASSERT_EQ(cln_set_over_under(state, 2, 1, 4 * kOutMil, 0), 1);
    select_all();
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    want = {"0 0 14 24", "250 0 14 24", "400 0 14 24", down_thru_at + "14 14"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(made(), want) << "from Bottom: the via, the top part's through pin, the bottom part's pins";
    // The order follows who points at whom: the selection refers to the via and pins, the
    // components use the footprint's pins, and the via uses the padstack, so each user goes before
    // what it uses.
    edit_sel_clear(state, 1);
    cmp_list_delete_all(state, dsn_component_list(state), 0);
    while (fp.pins->first)
        pin_delete(nullptr, fp.pins, static_cast<CompPin*>(fp.pins->first));
    lst_free_head(fp.pins);
    via_list_delete_all(state, dsn_via_list(state));
    pst_reset_all(state->padstack_tables[0]);
}

// Pattern-filled polygons keep their fill class on the target: hatch strokes
// and the border get the resized apertures of their old ones, a solid fill is
// made again with the resized D-code, D-code fill flashes are resized; the
// fill words name the resized D-codes and the target layer.
TEST_F(ToolsOverUnder, PatternFilledPolygonsGetResizedFillApertures)
{
    // The fill words are written in D-codes, whereas strokes and flashes carry table indices,
    // hence the conversion here and the way back in size_of_dcode.
    const int d_round10 = apt_dcode_of_index(round10), d_rect = apt_dcode_of_index(rect);
    const int d_round8 = apt_dcode_of_index(round8);
    struct Case {
        const char* name;
        int type;
        int line_dcode;  // hatch lines / D-code rows
        int fill_class;
    } cases[] = {
        {"hatched", kFillHatched, d_round8, 2},
        {"solid", kFillSolid, 0, 1},
        {"D-code", kFillDcode, d_rect, 3},
    };
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 4 * kOutMil, 0), 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The polygon is made anew for each case, 200 by 100 mils, with its first point repeated
        // at the end to close the ring.
        ListHead* ring = vtx_list_new();
        for (const auto& c : {std::pair{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}})
            vtx_append(ring, c.first * kOutMil, c.second * kOutMil, 0);
        const DrawAttr a{top, -1, 0, -1};
        Item* poly = itm_add_poly(state, dsn_item_list(state), ring, &a, 1, 0, nullptr, 1);
        ASSERT_NE(poly, nullptr);
        FillSettings fs{};
        // The defaults fill the whole record, so they have to be set before the single words
        // below, which they would otherwise overwrite.
        fill_settings_defaults(&fs, kFillVector, 1);
        fs.word[kFwType] = k.type;
        fs.word[kFwDcode] = d_round10;
        // There are three line D-code words. Hatched fills get the same D-code in all three; the
        // D-code fill uses only the first row and leaves 0 in the other two.
        for (int i = 0; i < 3; ++i)
            fs.word[kFwLineDcode + i] = k.type == kFillDcode && i > 0 ? 0 : k.line_dcode;
        if (k.type == kFillDcode) {
            // A step of 30 mils exceeds both sides of the 10 by 20 flash, so flashes do not touch,
            // and the polygon still has room for several.
            fs.word[kFwStep] = 30 * kOutMil;
            fs.word[kFwStep + 2] = 30 * kOutMil;
        }
        // The poly_fill calls return 0 on success, unlike the cln_ calls, which return 1.
        ASSERT_EQ(poly_fill_list(state, poly, &fs), 0);
        int fill_class = -1;
        ASSERT_EQ(poly_fill_class(poly, &fill_class), 0);
        ASSERT_EQ(fill_class, k.fill_class);
        edit_sel_add(state, ref_make_item(dsn_item_list(state), poly));
        ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
        edit_sel_clear(state, 1);
        const auto copies = items_on(mask);
        ASSERT_EQ(copies.size(), 1u);
        Item* copy = copies[0];
        ASSERT_EQ(poly_fill_class(copy, &fill_class), 0);
        EXPECT_EQ(fill_class, k.fill_class);
        FillSettings* got = poly_fill_settings(copy);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->word[kFwLayer], 1);
        // the D-code words name apertures 4 mils larger
        const auto size_of_dcode = [&](int dcode) { return apt_size_x(apt(apt_index_of_dcode(dcode))); };
        EXPECT_EQ(size_of_dcode(got->word[kFwDcode]), 14 * kOutMil);
        // The solid case has no line D-code, and a lookup by 0 would mean nothing there. The
        // others give 8 + 4 = 12 for the hatch lines and 10 + 4 = 14 for the flashes.
        if (k.line_dcode) {
            EXPECT_EQ(size_of_dcode(got->word[kFwLineDcode]), apt_size_x(apt(apt_index_of_dcode(k.line_dcode))) +
                                                                 4 * kOutMil);
        } else {
            EXPECT_EQ(got->word[kFwLineDcode], 0) << "no D-code stays none";
        }
        if (k.type == kFillDcode) {
            EXPECT_EQ(got->word[kFwLineDcode + 1], 0);
            ListHead* flashes = nullptr;
            ASSERT_EQ(poly_fill_flashes(copy, &flashes), 0);
            // Without this an empty flash list would let the loop below pass with nothing checked.
            ASSERT_GT(flashes->count, 0);
            for (auto* f = static_cast<PadNode*>(flashes->first); f; f = f->next) {
                EXPECT_EQ(apt_size_x(apt(f->dcode)), 14 * kOutMil);
                EXPECT_EQ(apt_size_y(apt(f->dcode)), 24 * kOutMil);
            }
        } else {
            ListHead* strokes = nullptr;
            ASSERT_EQ(poly_fill_strokes(copy, &strokes), 0);
            ListHead* before = nullptr;
            ASSERT_EQ(poly_fill_strokes(poly, &before), 0);
            ASSERT_GT(strokes->count, 0);
            std::vector<std::int32_t> want, sizes;
            // The expected widths come from the template's own strokes, each plus 4 mils, in list
            // order. For the hatched case the lists must be equal, so number and order of strokes
            // have to match too; a solid fill may end up with other strokes, so there only the
            // width is checked.
            for (Item* st = itm_first(before); st; st = itm_next(st))
                want.push_back(apt_size_x(apt(st->aperture)) + 4 * kOutMil);
            for (Item* st = itm_first(strokes); st; st = itm_next(st))
                sizes.push_back(apt_size_x(apt(st->aperture)));
            if (k.type == kFillHatched) {
                EXPECT_EQ(sizes, want) << "each stroke resized from its own aperture";
            } else {
                for (std::int32_t sz : sizes)
                    EXPECT_EQ(sz, 14 * kOutMil) << "made again with the resized D-code";
            }
        }
        // the template keeps its fill
        EXPECT_EQ(poly_fill_settings(poly)->word[kFwDcode], d_round10);
        // Polygon and copy both go, otherwise the next case would find more than one item on the
        // target.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
    }
}

// SMT only: of the flashes in the window only surface-mount shapes go over,
// and of the pins only surface-mount pins (a through pin of the same shape
// stays behind); without it both pins and every pad go over.
TEST_F(ToolsOverUnder, SmtOnlyTakesSurfaceMountShapesAndPins)
{
    // The expected lists at the end hold only if the round is not a surface-mount shape and the
    // rectangle is, so this is settled first.
    ASSERT_FALSE(apt_is_smd(apt(round10)));
    ASSERT_TRUE(apt_is_smd(apt(rect)));
    Padstack* stack = pst_nth(state->padstack_tables[0], 1);
    ASSERT_NE(stack, nullptr);
    // The through pin gets the same rectangle as the SMT pin, so that only the kind of pin, and
    // not its shape, can keep it out.
    pst_set_layer_dcode(stack, top, rect);
    pst_set_name(stack, "P");
    stack->in_use = 1;
    FootprintDef fp{};
    std::snprintf(fp.name, sizeof fp.name, "MIX");
    fp.pins = pin_list_new();
    pin_create(nullptr, fp.pins, nullptr, 0, 0, 1, rect, 0, "1");
    pin_create(nullptr, fp.pins, stack, 40 * kOutMil, 0, 2, -1, 0, "2");
    ASSERT_NE(cmp_create(state, dsn_component_list(state), &fp, 0, 60 * kOutMil, 0.0, 0, fp.pins, nullptr), nullptr);
    // Pins and pads form a 40 by 60 mil grid: pins at 0,60 and 40,60, pads at 0,0 and 40,0. The
    // position alone therefore tells which object a copy came from.
    pad(0, 0, round10);
    pad(40 * kOutMil, 0, rect);
    edit_sel_clear(state, 1);
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 2 * kOutMil, 0), 1);
    std::vector<std::vector<std::string>> runs;
    for (int smt = 0; smt < 2; ++smt) {
        cmd_start(state, 618);
        if (smt)
            cln_set_smt_only(state, 1);
        click(-50 * kOutMil, -50 * kOutMil, kEventPoint);
        click(100 * kOutMil, 100 * kOutMil, kEventPoint);
        ASSERT_TRUE(state->command->done);
        std::vector<std::string> at;
        for (PadNode* m : pads_on(mask))
            at.push_back(std::to_string(m->x / kOutMil) + "," + std::to_string(m->y / kOutMil));
        std::sort(at.begin(), at.end());
        runs.push_back(at);
        // The template pads share this list with the copies and are deleted along with them, so
        // they are made again for the second run and then deselected.
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pad(0, 0, round10);
        pad(40 * kOutMil, 0, rect);
        edit_sel_clear(state, 1);
    }
    EXPECT_EQ(runs[0], (std::vector<std::string>{"0,0", "0,60", "40,0", "40,60"}));
    EXPECT_EQ(runs[1], (std::vector<std::string>{"0,60", "40,0"})) << "the SMT pin and the rectangular pad";
    cmp_list_delete_all(state, dsn_component_list(state), 0);
    while (fp.pins->first)
        pin_delete(nullptr, fp.pins, static_cast<CompPin*>(fp.pins->first));
    lst_free_head(fp.pins);
    pst_reset_all(state->padstack_tables[0]);
}

// Template and target one layer: the resized copies join the unchanged data
// there. An empty window copies nothing and ends the command.
TEST_F(ToolsOverUnder, ASameLayerTargetAddsBesideAndAnEmptyWindowDoesNothing)
{
    PadNode* p = pad(0, 0, round10);
    edit_sel_clear(state, 1);
    ASSERT_EQ(cln_set_over_under(state, 0, 0, 2 * kOutMil, 0), 1);
    // The empty window has to come first: pads are not removed between the cases, so the counts go
    // from 1 to 2.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty window" : "window over the pad");
        cmd_start(state, 618);
        // The empty window spans 480 to 520 mils in x, well clear of the pad at the origin.
        const std::int32_t at = empty ? 500 * kOutMil : 0;
        click(at - 20 * kOutMil, -20 * kOutMil, kEventPoint);
        click(at + 20 * kOutMil, 20 * kOutMil, kEventPoint);
        EXPECT_TRUE(state->command->done);
        const auto on_top = pads_on(top);
        ASSERT_EQ(on_top.size(), empty ? 1u : 2u);
        if (!empty) {
            // With template and target on one layer only the pointer tells old from new, and the
            // list order is not assumed.
            PadNode* made = on_top[0] == p ? on_top[1] : on_top[0];
            EXPECT_EQ(made->x, 0);
            EXPECT_EQ(apt_size_x(apt(made->dcode)), 12 * kOutMil);
            EXPECT_EQ(apt_size_x(apt(p->dcode)), 10 * kOutMil) << "the template pad stays";
        }
        EXPECT_TRUE(pads_on(mask).empty());
    }
}

// Turns a vertex ring into a single Clipper path. The repeated closing point is kept; it makes an
// edge of no length, which adds nothing to out_area.
oracle::Paths out_loop(ListHead* ring)
{
    oracle::Path p;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        p.push_back({v->x, v->y});
    return {p};
}

// Adds up the signed shoelace terms of each edge, the modulo joining the last point to the first,
// and takes the absolute value only at the end, so loops wound the other way are subtracted. A
// unit square gives 0 + 0.5 + 0.5 + 0 = 1, and no loops give 0.
double out_area(const oracle::Paths& loops)
{
    double area = 0;
    for (const oracle::Path& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const oracle::IntPoint& a = loop[i];
            const oracle::IntPoint& b = loop[(i + 1) % loop.size()];
            area += (double(a.X) * double(b.Y) - double(b.X) * double(a.Y)) / 2;
        }
    return std::fabs(area);
}

TEST_F(ToolsOverUnder, APlainPolygonGrownLiesBetweenItsRoundAndSquareOffsets)
{
    KORVEL_NEED_ORACLE(Clipper, "polyclipping");
    ListHead* ring = vtx_list_new();
    // An L shape of 7600 square mils, whose inward corner at 40, 60 checks the grow at a concave
    // corner as well as at convex ones.
    const int corners[][2] = {{0, 0}, {100, 0}, {100, 60}, {40, 60}, {40, 100}, {0, 100}, {0, 0}};
    for (const auto& c : corners)
        vtx_append(ring, c[0] * kOutMil, c[1] * kOutMil, 0);
    const DrawAttr a{top, -1, 0, -1};
    Item* poly = itm_add_poly(state, dsn_item_list(state), ring, &a, 1, 0, nullptr, 1);
    ASSERT_NE(poly, nullptr);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), poly));
    const oracle::Paths original = out_loop(itm_vertices(poly));
    ASSERT_EQ(cln_set_over_under(state, 0, 1, 4 * kOutMil, 0), 1);
    ASSERT_EQ(cln_over_under_size(state, cln_over_under_params()), 1);
    const auto made = items_on(mask);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(itm_kind(made[0]), kItemPoly);
    const oracle::Paths grown = out_loop(itm_vertices(made[0]));
    // the grow cuts its round corners into chords: their vertices lie on the
    // 2-mil circle, their middles up to a tenth of a mil or so inside
    const double chords = 0.2 * kOutMil, slack = 30;
    // Growing the size by 4 mils moves each side out by 2. The inner bound is drawn at 1.8 mils,
    // giving way by the chord allowance, so that flattened corners still pass.
    const oracle::Paths round_in =
        oracle::Offset(original, 2.0 * kOutMil - chords, oracle::JoinRound, oracle::EndClosedPolygon, 2.0, 0.25);
    // Miter joins keep the corners square, which makes this the largest outline allowed; the 30
    // units of slack are a tiny part of a mil and absorb rounding.
    const oracle::Paths square_out =
        oracle::Offset(original, 2.0 * kOutMil + slack, oracle::JoinMiter, oracle::EndClosedPolygon, 10.0, 0.25);
    // The difference is what remains of the first shape outside the second, so an area of nearly
    // zero means containment. The limit is one square database unit, not one square mil.
    EXPECT_LT(out_area(oracle::Clip(round_in, grown, oracle::Difference)), 1.0) << "contains the round offset";
    EXPECT_LT(out_area(oracle::Clip(grown, square_out, oracle::Difference)), 1.0) << "within the square offset";
    EXPECT_GT(out_area(grown), out_area(original));
}

TEST_F(ToolsOverUnder, TheDialogRefusesOneHundredPercentAndPostsHundredths)
{
    state->command->macro_running = 0;
    state->attr->layer = top;
    using plat::ui::check;
    using plat::ui::type;
    const auto press = [](int id) { return plat::ui::click(id); };
    // The script presses 1011 twice: with 100 entered the dialog answers with the box and stays
    // open, and with 100.5 it accepts.
    plat::expect_dialog("OVER_UNDER_DLG", {press(1006), type(1009, "100"), press(1011), type(1009, "100.5"),
                                           press(1011)});
    plat::expect_box("Percentage must be greater or less than 100!\n100 percent is the same size.", plat::IDOK);
    // The log may already hold earlier entries, so the search starts from its length before the
    // dialog.
    const std::size_t mark = plat::ui_log().size();
    EXPECT_EQ(cln_over_under_dialog(state), 1);
    // 100.5 percent times 100 is 10050, which has to appear in the text of a macro entry, the form
    // in which the dialog passes on its values.
    bool posted = false;
    for (std::size_t i = mark; i < plat::ui_log().size(); ++i)
        posted = posted || (plat::ui_log()[i].kind == "macro" &&
                            plat::ui_log()[i].text.find("10050") != std::string::npos);
    EXPECT_TRUE(posted) << plat::ui_log_text();
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
}

}  // namespace
