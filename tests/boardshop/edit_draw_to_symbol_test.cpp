// Draw to Symbol: a single pick on an empty selection opens the dialog at
// once and OK copies the pick into a symbol centred on its extents, bound to
// layer types with the chosen treatment; an existing name is emptied and
// refilled; Cancel only releases; window picks collect until the right
// button; the symbol's border spacing survives a save and older records
// without it still read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design/lib_dialogs.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;
using plat::ui::check;
using plat::ui::select_text;
using plat::ui::type;

constexpr int kD2sCmd = 620;

// Gives each test a board whose layer `top` can take pads and lines. The helpers place data with
// undo recording off and go by mils, while the checks read database units, hence the `kMil`
// factors.
class EditDrawToSymbol : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        // Entry 0 of the aperture table gets a size of 10 mil because `pad` below creates its pads
        // with D-code 0. A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
        LayerSet* stackup = lyr_set_get(dsn_layer_sets(state), 1);
        ASSERT_NE(stackup, nullptr);
        stackup->type = 3;
        lyr_set_put_member(stackup, 1, top);
    }
    // Takes mils and returns the board's own pad, so a test can check later that the copy left it
    // alone. The push and pop of the recording state must stay paired around the creation.
    PadNode* pad(int x_mil, int y_mil)
    {
        undo_push_recording(0);
        PadNode* p = pad_create(state, dsn_pad_list(state), x_mil * kMil, y_mil * kMil, top, 0, nullptr, 1);
        undo_pop_recording();
        return p;
    }
    Item* line(int x1, int y1, int x2, int y2)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kMil, y1 * kMil, 0);
        vtx_append(v, x2 * kMil, y2 * kMil, 0);
        // The aperture index is -1, so the line carries its own width of 2 mil. That width and the
        // 0x80 flag are what the copy test expects to find again on the symbol's line.
        DrawAttr attr{top, -1, 0x80, 2 * kMil};
        undo_push_recording(0);
        Item* it = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return it;
    }
    // Puts the pad straight into the selection without a running command. A failed assertion only
    // leaves this helper, and the calling test goes on.
    void select_pad(PadNode* p)
    {
        ItemRef* r = ref_new(6, p, nullptr, nullptr, top);
        ASSERT_EQ(edit_sel_add(state, r), 1);
    }
    void select_item(Item* it)
    {
        // An item's reference has kind 1 with the layer before the item, whereas a pad's has kind
        // 6 with the pad first and no second object.
        ItemRef* r = ref_new(1, top, it, nullptr, top);
        ASSERT_EQ(edit_sel_add(state, r), 1);
    }
    SymbolDef* symbol(const char* name) { return sym_find(dsn_symbol_list(state, 0), name); }
    // Gives the locations in list order, so index 0 is the first pad copied. An empty vector means
    // the symbol has no pads.
    static std::vector<DbPoint> pad_points(SymbolDef* s)
    {
        std::vector<DbPoint> out;
        for (auto* p = static_cast<PadNode*>(sym_pads(s)->first); p; p = pad_next_raw(p))
            out.push_back(pad_location(p));
        return out;
    }
};

TEST_F(EditDrawToSymbol, PickedPadOpensTheDialogAndBecomesASymbolPadAtTheOrigin)
{
    PadNode* p = pad(1000, 2000);
    ASSERT_NE(p, nullptr);
    cmd_start(state, kD2sCmd);
    EXPECT_NE(status().find("Draw 2 Symbol"), std::string::npos) << status();
    // The log's length is taken before the click, so that `posted(from)` returns only what the
    // pick adds.
    const std::size_t from = plat::ui_log().size();
    // The dialog field takes text, so 5 mil is formatted in the current unit first. The dialog has
    // to read it back to exactly 5 * kMil for the spacing check below to hold.
    const std::string spacing = unit_format_db_cur_trimmed(state, 5 * kMil);
    // The answers must be queued before the click, because the pick itself opens the dialog. The
    // ticked fiducial box shows up below as symbol type 3, and "Current Layer" as scope 4.
    plat::expect_dialog("DRAW2SYMBOL_DLG", {type(kLibDlgSymbolName, "CPN"), type(kLibDlgSpacing, spacing),
                                            check(kLibDlgFiducial),
                                            select_text(kLibDlgTreatment, "Current Layer"), plat::ui::click(kLibDlgOk)});
    click(1000 * kMil, 2000 * kMil, kEventPoint);
    const auto macros = posted(from);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_NE(macros[0].find("Draw2SymDo@"), std::string::npos) << macros[0];
    SymbolDef* s = symbol("CPN");
    ASSERT_NE(s, nullptr);
    const auto pts = pad_points(s);
    ASSERT_EQ(pts.size(), 1u);
    // One pad is its own extents, so their middle is (1000, 2000) mil and moving by minus that
    // puts the pad at the origin.
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[0].y, 0);
    auto* sp = static_cast<PadNode*>(sym_pads(s)->first);
    EXPECT_EQ(pad_layer_scope(sp), 4);
    EXPECT_EQ(pad_scope_type(sp), 0);
    EXPECT_EQ(pad_dcode_raw(sp), 0);
    LayerRec* layer = pad_layer(sp);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(lyr_type(layer), 0);
    EXPECT_NE(layer, top) << "a layer of the symbol layer list";
    EXPECT_EQ(sym_type(s), 3);
    EXPECT_EQ(sym_spacing(s), 5 * kMil);
    // the selection released and unmarked, the board's pad untouched
    EXPECT_EQ(state->selection->first, nullptr);
    EXPECT_EQ(pad_is_highlighted(p), 0);
    EXPECT_EQ(pad_location(p).x, 1000 * kMil);
    EXPECT_TRUE(app_is_modified(state, kEditorCam));
    // Making a symbol does not finish the command. It takes the end event below to set `done`.
    EXPECT_EQ(state->command->done, 0) << "the command goes on";
    click(0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
}

// Items and pads are moved by minus the middle of the selection's extents
// (two equal pads span them), bound to their layer's type with the
// treatment of each run.
TEST_F(EditDrawToSymbol, CopyCentresOnTheExtentsAndKeepsTheTreatment)
{
    // The middle of pads at (1000, 2000) and (3000, 4000) is (2000, 3000). The pads therefore land
    // at (-1000, -1000) and (1000, 1000), and the line from 1500 to 2500 at y 3000 runs from -500
    // to 500 at y 0.
    PadNode* a = pad(1000, 2000);
    PadNode* b = pad(3000, 4000);
    Item* l = line(1500, 3000, 2500, 3000);
    // Each pass uses the name C1 again, so from the second pass on the symbol already exists.
    // Finding two pads and one line each time also shows that nothing is left from the pass
    // before.
    for (int treatment : {1, 2, 3, 4}) {
        select_pad(a);
        select_pad(b);
        select_item(l);
        ASSERT_EQ(cln_draw2sym_do(state, treatment, 5 * kMil, 1, "C1"), 1);
        SymbolDef* s = symbol("C1");
        ASSERT_NE(s, nullptr);
        const auto pts = pad_points(s);
        ASSERT_EQ(pts.size(), 2u) << treatment;
        EXPECT_EQ(pts[0].x, -1000 * kMil);
        EXPECT_EQ(pts[0].y, -1000 * kMil);
        EXPECT_EQ(pts[1].x, 1000 * kMil);
        EXPECT_EQ(pts[1].y, 1000 * kMil);
        for (auto* p = static_cast<PadNode*>(sym_pads(s)->first); p; p = pad_next_raw(p))
            EXPECT_EQ(pad_layer_scope(p), treatment);
        Item* copy = itm_first(sym_items(s));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(itm_next(copy), nullptr);
        EXPECT_EQ(mils(itm_vertices(copy)), (edit_add_test::Mils{{-500, 0}, {500, 0}}));
        EXPECT_EQ(itm_scope(copy), treatment);
        EXPECT_EQ(itm_scope_type(copy), 0);
        EXPECT_EQ(itm_width(copy), 2 * kMil);
        EXPECT_EQ(itm_flags(copy), 0x80);
        // Line and pads were all picked from `top`, so their copies must share one layer record of
        // the symbol's list.
        EXPECT_EQ(itm_layer(copy), pad_layer(static_cast<PadNode*>(sym_pads(s)->first)));
        EXPECT_EQ(sym_spacing(s), 5 * kMil);
    }
    // the board's data stays where it was
    EXPECT_EQ(mils(itm_vertices(l)), (edit_add_test::Mils{{1500, 3000}, {2500, 3000}}));
}

// While a macro plays no dialog opens: the recorded Draw2SymDo@ line makes
// the symbol, its spacing given in the macro's unit (mils).
// Vias and component pins give a pad for each layer that is On where they
// flash, with that layer's D-code; NC vertices give drill hits of their
// path's tool size, unplated for an unplated drill path; a component
// reference shows no flash of its own and gives nothing.
TEST_F(EditDrawToSymbol, ViasPinsAndDrillHitsAreCopiedByTheirFlashesAndTools)
{
    Padstack* thru = pst_nth(state->padstack_tables[0], 0);
    ASSERT_NE(thru, nullptr);
    LayerRec* bottom = lyr_find(state->current_list, 1);
    LayerRec* drills = lyr_find(state->current_list, 2);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(drills, nullptr);
    // Clearing the D-code on every layer first means the padstack can flash only where the lines
    // below set one.
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        pst_set_layer_dcode(thru, l, -1);
    // the padstack flashes D-code 0 on top; bottom is Off
    pst_set_layer_dcode(thru, top, 0);
    // The bottom layer gets a valid D-code as well, so its status of 1 is the only thing that
    // keeps its pads out of the symbol. With -1 here the pad count would prove nothing about
    // layers that are Off.
    pst_set_layer_dcode(thru, bottom, 0);
    lyr_put_type(bottom, 1);
    bottom->status = 1;
    lyr_put_type(drills, 21);
    drills->status = 0;

    undo_push_recording(0);
    Via* via = via_create(state, dsn_via_list(state), -200 * kMil, 0, thru, nullptr);
    FootprintDef footprint{};
    std::snprintf(footprint.name, sizeof footprint.name, "R");
    ListHead pins{};
    pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
    Component* part = cmp_create(state, dsn_component_list(state), &footprint, 200 * kMil, 0, 0.0, 0, &pins, nullptr);
    // The pins in the local list are a template and are deleted once the component exists. The
    // selection below takes its pin from `cmp_pins(part)`, not from this list.
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    // The table is taken out of the local list before the layer gets it, so that `tables` no
    // longer links to a table the layer uses.
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(drills, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 3), 20 * kMil);
    NcPath* path = nc_path_new(state, 3, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(drills), path);
    NcLoc* up = nc_drill_add_hit(state, path, 0, 300 * kMil);
    NcLoc* down = nc_drill_add_hit(state, path, 0, -300 * kMil);
    undo_pop_recording();
    ASSERT_NE(via, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);

    // A local list stands in for the session's selection, since the copy is called directly,
    // without dialog or command. The via goes in before the pin, which makes it `pts[0]` below.
    ListHead selection{};
    ref_list_append(&selection, ref_make_via(dsn_via_list(state), via));
    ref_list_append(&selection, ref_make_comp_pin(part, static_cast<CompPin*>(cmp_pins(part)->first)));
    // The component is added next to its own pin on purpose: if it gave flashes too, there would
    // be more than two pads.
    ref_list_append(&selection, ref_make_component(part));
    ref_list_append(&selection, ref_make_nc_vertex(drills, path, up));
    ref_list_append(&selection, ref_make_nc_vertex(drills, path, down));
    SymbolDef* s = sym_append_new(dsn_symbol_list(state, 0), "MIX");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(cln_draw2sym_copy(state, &selection, 2, sym_items(s), sym_pads(s), sym_drills(s)), 1);

    // the via and the pin on top only, 400 mils apart, about the centre
    const auto pts = pad_points(s);
    ASSERT_EQ(pts.size(), 2u);
    // Only distances are compared, so the check does not depend on where the centre falls. The via
    // at -200 and the pin at 200 mil are 400 apart.
    EXPECT_EQ(pts[1].x - pts[0].x, 400 * kMil);
    EXPECT_EQ(pts[0].y, pts[1].y);
    for (auto* p = static_cast<PadNode*>(sym_pads(s)->first); p; p = pad_next_raw(p)) {
        EXPECT_EQ(pad_dcode_raw(p), 0);
        EXPECT_EQ(lyr_type(pad_layer(p)), 0);
        EXPECT_EQ(pad_layer_scope(p), 2);
        EXPECT_EQ(pad_scope_type(p), 0);
    }
    // the hits: tool size, unplated, 600 mils apart, midway between the pads
    std::vector<SymDrillHit*> hits;
    for (auto* h = static_cast<SymDrillHit*>(sym_drills(s)->first); h; h = h->next)
        hits.push_back(h);
    ASSERT_EQ(hits.size(), 2u);
    for (SymDrillHit* h : hits) {
        EXPECT_EQ(h->spec.size, 20 * kMil);
        EXPECT_EQ(h->plated, 3);
        // The hits have x 0 and the via x -200 mil, so they lie 200 to the right of the first pad.
        // Their y values of 300 and -300 give the 600 below, taken as an absolute value so the
        // order of the hits does not matter.
        EXPECT_EQ(h->x - pts[0].x, 200 * kMil);
    }
    EXPECT_EQ(std::abs(hits[0]->y - hits[1]->y), 600 * kMil);

    // The references go first because they point at the path and its hits. The layer then lets go
    // of the tool table before the table is freed, so it never holds a dangling pointer.
    ref_release_list(&selection);
    undo_push_recording(0);
    nc_path_list_release(state, drills, lyr_nc_paths(drills));
    undo_pop_recording();
    lyr_put_tool_table(drills, nullptr);
    nc_tbl_free(&table);
}

TEST_F(EditDrawToSymbol, RecordedRunReplaysWithoutTheDialog)
{
    pad(1000, 2000);
    // The values follow the order of `cln_draw2sym_do`: treatment 3, spacing 10 mil, type 4, name.
    // No dialog answer is queued, and the `axy@` line picks the pad.
    play("util_draw2sym@\naxy@ 1000, 2000\nDraw2SymDo@ 3,10.0000,4,\"REPLAY\"\nend@\n");
    SymbolDef* s = symbol("REPLAY");
    ASSERT_NE(s, nullptr);
    const auto pts = pad_points(s);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[0].y, 0);
    EXPECT_EQ(pad_layer_scope(static_cast<PadNode*>(sym_pads(s)->first)), 3);
    EXPECT_EQ(sym_type(s), 4);
    EXPECT_EQ(sym_spacing(s), 10 * kMil);
    EXPECT_EQ(state->selection->first, nullptr);
}

TEST_F(EditDrawToSymbol, ExistingNameIsEmptiedAndRefilled)
{
    SymbolListHead* list = dsn_symbol_list(state, 0);
    SymbolDef* old = sym_append_new(list, "CPN");
    ASSERT_NE(old, nullptr);
    undo_push_recording(0);
    // The old symbol gets three pads, type 2 and a spacing of 7 mil, all unlike what the run gives
    // it, so any leftover would show.
    for (int i = 0; i < 3; ++i)
        pad_create(state, sym_pads(old), i * kMil, 0, top, 0, nullptr, 0);
    undo_pop_recording();
    sym_set_type(old, 2);
    sym_set_spacing(state, old, 7 * kMil);
    select_pad(pad(1000, 2000));
    ASSERT_EQ(cln_draw2sym_do(state, 2, 0, 4, "CPN"), 1);
    // The same pointer must come back: the symbol is refilled in place, so whatever refers to it
    // stays valid.
    EXPECT_EQ(symbol("CPN"), old);
    EXPECT_EQ(sym_next(old), nullptr) << "no second symbol of that name";
    ASSERT_EQ(pad_points(old).size(), 1u);
    EXPECT_EQ(pad_points(old)[0].x, 0);
    EXPECT_EQ(sym_type(old), 4);
    // A spacing of 0 is a value like any other here and has to replace the old 7 mil.
    EXPECT_EQ(sym_spacing(old), 0);
}

TEST_F(EditDrawToSymbol, CancelReleasesTheSelectionAndMakesNoSymbol)
{
    PadNode* p = pad(1000, 2000);
    cmd_start(state, kD2sCmd);
    plat::expect_dialog("DRAW2SYMBOL_DLG", {plat::ui::click(kLibDlgCancel)});
    click(1000 * kMil, 2000 * kMil, kEventPoint);
    EXPECT_EQ(state->selection->first, nullptr);
    EXPECT_EQ(pad_is_highlighted(p), 0);
    // The list is empty before the command, so a null head shows that Cancel did not even leave an
    // empty symbol behind.
    EXPECT_EQ(dsn_symbol_list(state, 0)->first, nullptr);
    // an empty selection at the right button ends the command
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(EditDrawToSymbol, WindowPicksCollectUntilTheRightButton)
{
    pad(1000, 2000);
    pad(3000, 2000);
    pad(9000, 9000);
    // Window mode is set before the start, because the sub state is checked right after it. It
    // goes from 2 to 3 at the first corner and back to 2 at the second, ready for another window.
    state->session->select_mode = 0x80;
    cmd_start(state, kD2sCmd);
    EXPECT_EQ(state->command->sub_state, 2);
    click(0, 0, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 3);
    click(5000 * kMil, 5000 * kMil, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 2);
    // The answer is queued only after both corners, as the window picks must not open the dialog.
    // The window from 0 to 5000 mil holds the pads at x 1000 and 3000 but not the one at 9000.
    plat::expect_dialog("DRAW2SYMBOL_DLG", {type(kLibDlgSymbolName, "W"), plat::ui::click(kLibDlgOk)});
    click(0, 0, kEventBack);
    SymbolDef* s = symbol("W");
    ASSERT_NE(s, nullptr);
    const auto pts = pad_points(s);
    ASSERT_EQ(pts.size(), 2u) << "the pad outside the window stays out";
    // The middle of the two pads is (2000, 2000) mil, which gives x -1000 and 1000 and y 0.
    EXPECT_EQ(pts[0].x, -1000 * kMil);
    EXPECT_EQ(pts[1].x, 1000 * kMil);
    EXPECT_EQ(pts[0].y, 0);
}

// The spacing is written with the symbol and read back; a record written
// before symbols had one reads as 0.
TEST_F(EditDrawToSymbol, SpacingSurvivesSaveAndOlderRecordsRead)
{
    struct Case {
        const char* name;
        std::int32_t spacing;
    } cases[] = {{"WITH", 25 * kMil}, {"NONE", 0}};
    for (const Case& k : cases) {
        SymbolListHead* list = dsn_symbol_list(state, 0);
        SymbolDef* s = sym_append_new(list, k.name);
        ASSERT_NE(s, nullptr);
        sym_set_type(s, 1);
        sym_set_spacing(state, s, k.spacing);
        const std::string path = dir.file(std::string(k.name) + ".sym");
        std::FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(dsn_write_symbol(state, s, 1, out), 0);
        // Closing flushes the buffered text, so it must come before the file is read back.
        std::fclose(out);
        const std::string text = frame_test::read_file(path);
        // The keyword is written only for a spacing other than 0, so the second case yields a
        // record without it, just like an older one.
        EXPECT_EQ(text.find("SYMBOL_SPACING") != std::string::npos, k.spacing != 0) << text;
        // The value 99 matches neither case. For the record without the keyword, the read must set
        // the spacing to 0 rather than leave what the symbol had.
        sym_set_spacing(state, s, 99);
        std::FILE* in = std::fopen(path.c_str(), "r");
        ASSERT_NE(in, nullptr);
        char word[64] = "";
        // The record's leading word is consumed here, since `dsn_read_symbol` is called with the
        // stream already past it. The width of 63 leaves room for the terminator.
        ASSERT_EQ(std::fscanf(in, "%63s", word), 1);
        // The name is still in the list, so the reader fills the existing symbol and returns it.
        EXPECT_EQ(dsn_read_symbol(state, 0, 1, in), s) << k.name;
        std::fclose(in);
        EXPECT_EQ(sym_spacing(s), k.spacing) << k.name;
        EXPECT_EQ(sym_type(s), 1) << k.name;
    }
}

}  // namespace
