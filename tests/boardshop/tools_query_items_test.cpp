// Query rows of drawn items in the CAM editor, table-driven: a line of a
// round 10 mil D-code on layer 3 named TOP (which becomes the current layer
// and D-code), a drawn-width line, an arc with its length, a text with its
// style rows, and a polygon with two voids; font names cut as the dialog
// shows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Puts CAM items, pads, vias, component pins and design-rule violations through the query
// functions and compares the rows that land in a real query dialog. A row function writes from the
// first label id on and returns the next free id; query_finish takes that id, and the controls
// below it are then read back as label and value pairs. Three fixtures build on one another: the
// first owns the dialog and the drawn items, the second adds the combo box and placed objects, the
// third queries through a reference held in the settings. Queries may also change the current
// layer, D-code and scope, so several tests set those first.
constexpr std::int32_t kQiMil = 12700;
using QiRowList = std::vector<std::pair<std::string, std::string>>;

// Gives each test a fresh dialog, an empty item list and one known layer and aperture. Items put
// in the list are deleted in TearDown; stack objects and padstacks made by a test are its own to
// look after.
class ToolsQueryItems : public design_test::StartedDesign {
protected:
    // Layer number 2. Numbers count from 0 and labels from 1, so its rows read "L3:TOP".
    LayerRec* top = nullptr;
    // The aperture's table index, not the number 10 itself. DrawAttr, the padstack calls and
    // apt_current_dcode work with this index; -1 in its place means the item has no D-code.
    int d10 = -1;
    ListHead* items = nullptr;
    plat::HWND dialog = nullptr;
    void SetUp() override
    {
        // The base comes first because the lines below use the state and the layer list it
        // prepares.
        design_test::StartedDesign::SetUp();
        // Stays off for the whole test and is turned on again in TearDown, once the items have
        // been deleted.
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        // The expected strings are in mils or inches with two decimals, so the unit and resolution
        // are pinned here and not taken from whatever the settings hold.
        state->settings->unit_system = 0;
        state->settings->resolution = 100;
        top = lyr_find(state->current_list, 2);
        ASSERT_NE(top, nullptr);
        lyr_change_name(top, "TOP");
        lyr_put_type(top, 0);
        d10 = apt_index_of_dcode(10);
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kQiMil, 10 * kQiMil, 0.0, 0, nullptr, nullptr), 1);
        items = lst_new_counted();
        dialog = query_open_dialog(state);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp: the dialog, the items, the emptied list head,
        // then the recording switch, and the base last because the calls above still need its
        // state.
        query_close_dialog(state);
        itm_list_delete_all(state, items, 0);
        lst_free_head(items);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Makes a new vertex list for one item or void; the callers hand it on and do not free it. A
    // closed outline repeats its first point at the end, so a square takes five points and counts
    // as four sides.
    ListHead* points(const std::vector<DbPoint>& pts)
    {
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : pts)
            vtx_append(v, p.x, p.y, 0);
        return v;
    }
    // the rows shown after a query of the item
    QiRowList rows_of(Item* item, int void_kind = 0)
    {
        // The return value is one past the last label written. Three rows from 1400 on return
        // 1403, and the loop below reads 1400 to 1402.
        const int next = qry_item_rows(state, dialog, kQryFirstLabel, item, void_kind);
        query_finish(state, dialog, next);
        QiRowList out;
        for (int id = kQryFirstLabel; id < next; ++id) {
            // The dialog is reused between queries, so a hidden value control is read as an empty
            // string whatever text it may hold. Label 1402, for example, has its value in 1422.
            const bool value_shown = plat::IsWindowVisible(plat::GetDlgItem(dialog, id + kQryValueOffset)) != 0;
            out.emplace_back(frame_ui::item_text(dialog, id),
                             value_shown ? frame_ui::item_text(dialog, id + kQryValueOffset) : std::string());
        }
        return out;
    }
    std::string value(const QiRowList& rows, const std::string& label, int nth = 0)
    {
        // The counter drops only on a matching label, since && stops before nth-- otherwise. For
        // "Type: Polygon", "Type: Raster" and nth 1, the first match takes it to 0 and the second
        // is returned.
        for (const auto& r : rows)
            if (r.first == label && nth-- == 0)
                return r.second;
        return "<none>";
    }
};

TEST_F(ToolsQueryItems, LineOfATableApertureMakesItsLayerAndDcodeCurrent)
{
    // another D-code is current before the query
    const int d11 = apt_index_of_dcode(11);
    // The fixture defines only D10, so D11 needs a shape of its own here. With D11 and layer 0
    // current, the checks at the end can pass only if the query itself switched both.
    ASSERT_EQ(apt_table_define(state->apertures, d11, 1, 20 * kQiMil, 20 * kQiMil, 0.0, 0, nullptr, nullptr), 1);
    apt_set_current(state, d11);
    ASSERT_EQ(apt_current_dcode(state), d11);
    lyr_make_current(state, 0);
    ASSERT_NE(lyr_current_id(state), top);
    const DrawAttr attr{top, d10, 0x80, -1};
    // Two segments of 1000 and 500 mils, 1500 in all, give the "1.50 inches" expected below.
    Item* line = itm_add_line(state, items, points({{0, 0}, {1000 * kQiMil, 0}, {1000 * kQiMil, 500 * kQiMil}}), &attr,
                              nullptr, 0);
    const QiRowList rows = rows_of(line);
    const QiRowList expect = {
        {"Type:", "Line"},
        {"Layer:", "L3:TOP"},
        {"Layer Type:", lyr_type_name(0, top->nc_subtype)},
        {"Dcode:", "D10"},
        {"Shape:", apt_type_name(apt_table_get(state->apertures, d10))},
    };
    // Fatal on purpose: the loop and rows[5] index the vector directly. Two rows past the listed
    // five leave room for the size and the length.
    ASSERT_GE(rows.size(), expect.size() + 2);
    for (std::size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(rows[i], expect[i]) << i;
    EXPECT_EQ(rows[5].first, "Size:");
    EXPECT_EQ(value(rows, "Line Length:"), "1.50 inches");
    EXPECT_EQ(lyr_current_id(state), top);
    EXPECT_EQ(apt_current_dcode(state), d10);
}

TEST_F(ToolsQueryItems, RowsOfEachKindByTable)
{
    // No D-code, so the width comes from the last field. The query then has a "Width:" row and no
    // "Dcode:" row.
    const DrawAttr wide{top, -1, 0x80, 8 * kQiMil};
    const DrawAttr plain{top, -1, 0, 0};
    // A 300 by 400 slope is 500 mils long, hence "0.50 inches".
    Item* drawn = itm_add_line(state, items, points({{0, 0}, {300 * kQiMil, 400 * kQiMil}}), &wide, nullptr, 0);
    // The numbers run centre (0, 0), radius 100, start (100, 0), end (0, 100), as the expected
    // rows show.
    Item* arc = itm_add_arc(state, items, 0, 0, 100 * kQiMil, 100 * kQiMil, 0, 0, 100 * kQiMil, &wide, nullptr, 0);
    Item* poly = itm_add_poly(state, items, points({{0, 0}, {1000 * kQiMil, 0}, {1000 * kQiMil, 1000 * kQiMil},
                                                    {0, 1000 * kQiMil}, {0, 0}}),
                              &plain, 1, 0, nullptr, 0);
    // A triangle 200 wide and 100 high: three sides and 10,000 square mils, or 0.01 square inch.
    itm_poly_append(itm_poly_void_list(poly),
                    points({{100 * kQiMil, 100 * kQiMil}, {300 * kQiMil, 100 * kQiMil}, {300 * kQiMil, 200 * kQiMil},
                            {100 * kQiMil, 100 * kQiMil}}),
                    &plain, -1, 0);
    // A square of 100 by 100 mils, also 0.01 square inch. With the border's four sides and the
    // triangle's three, its four make the "Total Sides:" of 11.
    itm_poly_append(itm_poly_void_list(poly),
                    points({{500 * kQiMil, 500 * kQiMil}, {600 * kQiMil, 500 * kQiMil}, {600 * kQiMil, 600 * kQiMil},
                            {500 * kQiMil, 600 * kQiMil}, {500 * kQiMil, 500 * kQiMil}}),
                    &plain, -1, 0);
    const struct {
        const char* name;
        Item* item;
        int void_kind;
        QiRowList expect;  // the rows looked up by label (first of each)
    } cases[] = {
        {"drawn-width line", drawn, 0, {{"Type:", "Line"}, {"Width:", "8.00"}, {"Layer:", "L3:TOP"}, {"Line Length:", "0.50 inches"}, {"Dcode:", "<none>"}}},
        {"quarter arc",
         arc,
         0,
         {{"Type:", "Arc"}, {"Center:", "0.00:0.00"}, {"Radius:", "100.00"}, {"Start:", "100.00:0.00"}, {"End:", "0.00:100.00"},
          // a quarter of the 100 mil circle: 157.08 mils
          {"Arc Length:", "0.16 inches"}}},
        {"polygon with two voids",
         poly,
         0,
         {{"Type:", "Polygon"},
          {"Border Sides:", "4"},
          {"Total Sides:", "11"},
          {"Voids:", "2"},
          {"Layer:", "L3:TOP"},
          // 1 square inch less the two voids of 0.01
          {"Polygon Area:", "0.98 Sq inches"}}},
        {"a void alone", static_cast<Item*>(itm_poly_void_list(poly)->first), 1, {{"Type:", "Polygon Void"}, {"Border Sides:", "3"}, {"Voids:", "<none>"}}},
    };
    for (const auto& c : cases) {
        const QiRowList rows = rows_of(c.item, c.void_kind);
        for (const auto& e : c.expect)
            EXPECT_EQ(value(rows, e.first), e.second) << c.name << ": " << e.first;
    }
    // The table loop left the rows of the void in the dialog, so the polygon is queried again
    // before its second "Type:" row is read.
    const QiRowList rows = rows_of(poly);
    EXPECT_EQ(value(rows, "Type:", 1), "Raster") << "a plain polygon";
}

// The Cap editor's rows of custom aperture geometry, whole.
TEST_F(ToolsQueryItems, CapEditorRowsOfEachKind)
{
    const std::int32_t m = kQiMil;
    // With flags 0x82 the rows say "Negative" and "Rnd Cap"; with 0, as in the attribute below,
    // they say "Positive" and "No Cap".
    const DrawAttr negative_round{top, -1, 0x82, 8 * m};
    const DrawAttr plain{top, -1, 0, 4 * m};
    Item* line = itm_add_line(state, items, points({{0, 0}, {30 * m, 0}, {30 * m, 40 * m}}), &negative_round, nullptr, 0);
    Item* circle = itm_add_circle(state, items, 5 * m, 5 * m, 3 * m, &plain, nullptr, 0);
    Item* arc = itm_add_arc(state, items, 0, 0, 10 * m, 10 * m, 0, 0, 10 * m, &plain, nullptr, 0);
    Item* poly = itm_add_poly(state, items, points({{0, 0}, {10 * m, 0}, {10 * m, 10 * m}, {0, 0}}), &plain, 1, 0,
                              nullptr, 0);
    // The corners are given upper right first, (40, 30) and then (-20, -10), so the query has to
    // sort them into "LLeft:" and "URight:".
    Item* rect = itm_rect_set(itm_new(kItemRect, &negative_round), 40 * m, 30 * m, -20 * m, -10 * m);
    // itm_new is given no list, unlike the itm_add calls, so the rectangle is appended by hand;
    // TearDown then deletes it with the rest.
    itm_list_append(items, rect);
    // Holds the line's second segment, (30, 0) to (30, 40), during all the cases. Only the case
    // that passes a view expects it as "Pt:" rows, so the same line without a view must leave it
    // out.
    state->session->picked_segment[0] = 30 * m;
    state->session->picked_segment[1] = 0;
    state->session->picked_segment[2] = 30 * m;
    state->session->picked_segment[3] = 40 * m;
    const QryItemView plain_query{1, nullptr, 0, 0, 0};
    // Each list is the complete answer in order, so a new, missing or moved row fails. The polygon
    // appears twice: void_kind 34 changes its first row to "Polygon Void" and nothing else.
    const struct {
        const char* name;
        Item* item;
        int void_kind;
        QiRowList expect;
        const QryItemView* view = nullptr;
    } cases[] = {
        {"negative round-capped line", line, 0,
         {{"Type:", "Line"}, {"Width:", "8.00"}, {"Seg:", "2"}, {"Polrty:", "Negative"}, {"Cap:", "Rnd Cap"}}},
        {"the line queried with its pick", line, 0,
         {{"Type:", "Line"}, {"Width:", "8.00"}, {"Seg:", "2"}, {"Polrty:", "Negative"}, {"Cap:", "Rnd Cap"},
          {"Pt:", "30.00:0.00"}, {"Pt:", "30.00:40.00"}},
         &plain_query},
        {"rectangle, corners ordered", rect, 0,
         {{"Type:", "Rectangle"}, {"LLeft:", "-20.00:-10.00"}, {"URight:", "40.00:30.00"}, {"Width:", "8.00"},
          {"Polrty:", "Negative"}}},
        {"circle", circle, 0, {{"Type:", "Round"}, {"Center:", "5.00:5.00"}, {"Radius:", "3.00"}, {"Polrty:", "Positive"}}},
        {"arc", arc, 0,
         {{"Type:", "Arc"}, {"Width:", "4.00"}, {"Center:", "0.00:0.00"}, {"Radius:", "10.00"}, {"Start:", "10.00:0.00"},
          {"End:", "0.00:10.00"}, {"Polrty:", "Positive"}, {"Cap:", "No Cap"}}},
        {"raster polygon", poly, 0, {{"Type:", "Polygon"}, {"Type:", "Raster"}, {"Sides:", "3"}, {"Polrty:", "Positive"}}},
        {"the polygon as a void", poly, 34,
         {{"Type:", "Polygon Void"}, {"Type:", "Raster"}, {"Sides:", "3"}, {"Polrty:", "Positive"}}},
    };
    // Layer 0 is made current so that the check after the loop can tell whether a query switched
    // to the items' layer, as the CAM rows do.
    lyr_make_current(state, 0);
    for (const auto& c : cases) {
        const int next = qry_cap_item_rows(state, dialog, kQryFirstLabel, c.item, c.void_kind, c.view);
        query_finish(state, dialog, next);
        QiRowList rows;
        // Reads the value text without asking whether the control is visible, unlike rows_of.
        for (int id = kQryFirstLabel; id < next; ++id)
            rows.emplace_back(frame_ui::item_text(dialog, id), frame_ui::item_text(dialog, id + kQryValueOffset));
        EXPECT_EQ(rows, c.expect) << c.name;
    }
    EXPECT_NE(lyr_current_id(state), top) << "nothing is made current";
}

TEST_F(ToolsQueryItems, TextRowsAndFontNamesCut)
{
    // Twelve characters fit whole. A longer name is cut at a blank and given three dots, or after
    // nine characters when it has no blank, so no result in the table exceeds twelve. In "Ab Cdef
    // Ghijklmnop" the blanks are at 2 and 7, and the later one wins.
    const struct {
        const char* name;
        const char* shown;
    } fonts[] = {
        {"Short Font", "Short Font"},
        {"Twelve chars", "Twelve chars"},
        {"Abcdefg Hijklm Opqrst", "Abcdefg..."},  // blanks at 7 and 14: cut at 7
        {"AbcdefghijklmnopqrstU", "Abcdefghi..."},  // no blank: 9 characters
        {"A BcdefghijklmnopqrsT", "A..."},
        {"Ab Cdef Ghijklmnop", "Ab Cdef..."},  // the last of two blanks
    };
    for (const auto& f : fonts) {
        char out[32];
        qry_font_name_cut(f.name, out, sizeof out);
        EXPECT_STREQ(out, f.shown) << f.name;
    }
    // A private copy, so that the height, angle and justification set here do not alter the
    // settings' own style.
    TextStyle* style = tstyle_scratch_copy(&state->settings->text_style);
    style->height = 100 * kQiMil;
    style->angle = 90.0;
    style->just = kJustLeft | kJustBase;
    const DrawAttr attr{top, -1, 0, 5 * kQiMil};
    Item* text = itm_add_text(state, items, "R1", 1000 * kQiMil, 2000 * kQiMil, 1000 * kQiMil, 2000 * kQiMil, style, &attr,
                              nullptr, 0);
    // Freed before the query runs, so the rows have to come from what the text item itself holds.
    tstyle_scratch_free(style);
    ASSERT_NE(text, nullptr);
    const QiRowList rows = rows_of(text);
    EXPECT_EQ(value(rows, "Type:"), "Text");
    EXPECT_EQ(value(rows, "Layer:"), "L3:TOP");
    EXPECT_EQ(value(rows, "Dcode:"), "None");
    EXPECT_EQ(value(rows, "Dcode Size:"), "Not Applicable");
    EXPECT_EQ(value(rows, "Start:"), "1000.00:2000.00");
    EXPECT_EQ(value(rows, "Height:"), "100.00");
    EXPECT_EQ(value(rows, "Angle:"), "90.00");
    EXPECT_EQ(value(rows, "Fitted:"), "No");
    EXPECT_EQ(value(rows, "Mirror:"), "No");
    EXPECT_EQ(value(rows, "Just.:"), "LeftBaseline");
    EXPECT_EQ(value(rows, "Font:"), "Simple");
    const std::string cap = value(rows, "Cap Height:");
    EXPECT_NE(cap, "<none>");
}

}  // namespace

namespace {

// Adds what placed objects need: the lines of the combo box, where a padstack's layers are listed,
// and a reader for rows that were written by any of the row functions.
class ToolsQueryPlaced : public ToolsQueryItems {
protected:
    // Reads the lines whether or not the combo box is visible, so visibility is checked
    // separately. If the count call fails with a negative number, the loop does not run and the
    // result is empty.
    std::vector<std::string> combo_lines()
    {
        std::vector<std::string> out;
        const int n = int(plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT is not told the buffer's size, so a line with its terminator must fit
            // in these 400 bytes.
            char text[400] = "";
            plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETLBTEXT, i, reinterpret_cast<plat::LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Takes the id returned by a row function, which has therefore filled the dialog before this
    // body starts. It then fits the window and reads the rows as rows_of does.
    QiRowList shown_rows(int next)
    {
        query_finish(state, dialog, next);
        QiRowList out;
        for (int id = kQryFirstLabel; id < next; ++id) {
            const bool value_shown = plat::IsWindowVisible(plat::GetDlgItem(dialog, id + kQryValueOffset)) != 0;
            out.emplace_back(frame_ui::item_text(dialog, id),
                             value_shown ? frame_ui::item_text(dialog, id + kQryValueOffset) : std::string());
        }
        return out;
    }
};

TEST_F(ToolsQueryPlaced, PadViaAndNetWithAnOffLayer)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    ASSERT_NE(net, nullptr);
    LayerRec* l1 = lyr_find(state->current_list, 0);
    LayerRec* l2 = lyr_find(state->current_list, 1);
    LayerRec* l4 = lyr_find(state->current_list, 3);
    ASSERT_NE(l4, nullptr);
    // Turns layer 2 off. Its 500 mil trace then counts in "All Layers:" (1000 + 500 = 1.50 inches)
    // but not in "On Layers:" (1.00 inches).
    lyr_change_status(l2, 1);
    const DrawAttr on_top{top, -1, 0x80, 10 * kQiMil};
    const DrawAttr on_off{l2, -1, 0x80, 10 * kQiMil};
    itm_add_line(state, net->items, points({{0, 0}, {1000 * kQiMil, 0}}), &on_top, nullptr, 0);
    itm_add_line(state, net->items, points({{0, 0}, {0, 500 * kQiMil}}), &on_off, nullptr, 0);
    // the net's rows: the Off layer's trace counts only on all layers
    QiRowList rows = shown_rows(qry_net_rows(state, dialog, kQryFirstLabel, net));
    EXPECT_EQ(value(rows, "Type:"), "Net");
    EXPECT_EQ(value(rows, "Net:"), "N1");
    EXPECT_EQ(value(rows, "Comp Pins:"), "0");
    EXPECT_EQ(value(rows, "Vias:"), "0");
    EXPECT_EQ(value(rows, "All Layers:"), "1.50 inches");
    EXPECT_EQ(value(rows, "On Layers:"), "1.00 inches");
    EXPECT_EQ(value(rows, "No Polygons"), "");
    EXPECT_EQ(value(rows, "No Neg Polys"), "<none>") << "the design has no negative plane";
    // a via whose padstack has pads on layers 1 and 4
    Padstack* p = pst_new();
    p->layer_set = -1;
    // Shown one higher, as "Id: 5"; the padstack numbered 6 in the component test likewise reads
    // "7".
    p->number = 4;
    std::snprintf(p->name, sizeof p->name, "VIA20");
    pst_set_layer_dcode(p, l1, d10);
    pst_set_layer_dcode(p, l4, d10);
    // Lives on the stack and only points to the padstack and the net; it is not added to any list.
    // Neither trace of the net reaches (2000, 0), yet its position row is expected to read "End
    // Point".
    Via via{};
    via.x = 2000 * kQiMil;
    via.y = 0;
    via.padstack = p;
    via.net = net;
    rows = shown_rows(qry_via_rows(state, dialog, kQryFirstLabel, &via));
    const QiRowList expect = {{"Type:", "Padstack"}, {"Name:", "VIA20"},      {"At:", "2000.00:0.00"},
                              {"Id:", "5"},          {"Net:", "N1"}, {"  Position:", "End Point"}};
    EXPECT_EQ(rows, expect);
    const std::vector<std::string> lines = combo_lines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 matches only at the start of the string, so this tests the prefix and
    // leaves the rest of the line open.
    EXPECT_EQ(lines[0].rfind("L1: D10", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("L4: D10", 0), 0u) << lines[1];
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dialog, kQryCombo)));
    // Safe to free only now that the rows and combo lines have been read; the via still points to
    // it and must not be queried after this.
    pst_free(p);
    // a pad of the net where the top trace ends: one connection, an end
    PadNode* pad = pad_new_unjournalled(net->pads, 1000 * kQiMil, 0, top, d10);
    ASSERT_NE(pad, nullptr);
    pad->net = net;
    rows = shown_rows(qry_pad_rows(state, dialog, kQryFirstLabel, pad));
    EXPECT_EQ(value(rows, "Type:"), "Pad");
    EXPECT_EQ(value(rows, "At:"), "1000.00:0.00");
    EXPECT_EQ(value(rows, "Net:"), "N1");
    EXPECT_EQ(value(rows, "  Position:"), "End Point");
    EXPECT_EQ(value(rows, "Layer:"), "L3:TOP");
    EXPECT_EQ(value(rows, "Dcode:"), "D10");
    // moved to the middle of the trace: two connections
    pad->x = 500 * kQiMil;
    rows = shown_rows(qry_pad_rows(state, dialog, kQryFirstLabel, pad));
    EXPECT_EQ(value(rows, "  Position:"), "Mid Point");
    // a flash without a net
    pad->net = nullptr;
    // Without a net the same pad is called "Flash", keeps an empty "Net:" row and loses its
    // position row.
    rows = shown_rows(qry_pad_rows(state, dialog, kQryFirstLabel, pad));
    EXPECT_EQ(value(rows, "Type:"), "Flash");
    EXPECT_EQ(value(rows, "Net:"), "");
    EXPECT_EQ(value(rows, "  Position:"), "<none>");
    // The pad still sits in the net's own pad list, so its link is put back before the fixture is
    // taken down.
    pad->net = net;
}

}  // namespace

namespace {

TEST_F(ToolsQueryPlaced, ComponentPinsAndComponents)
{
    LayerRec* l1 = lyr_find(state->current_list, 0);
    LayerRec* l4 = lyr_find(state->current_list, 3);
    char refdes[] = "R1", device[] = "RES10K";
    // Has no footprint. It is placed at (100, 200) and turned by 90, so a pin that went through
    // the placement would not show its own (300, 400).
    Component comp{};
    comp.x = 100 * kQiMil;
    comp.y = 200 * kQiMil;
    comp.rotation = 90.0;
    comp.refdes = refdes;
    comp.device_name = device;
    CompPin smt{};
    std::snprintf(smt.name, sizeof smt.name, "1");
    smt.kind = 1;
    smt.smt_dcode = d10;
    smt.x = 300 * kQiMil;
    smt.y = 400 * kQiMil;
    QiRowList rows = shown_rows(qry_pin_rows(state, dialog, kQryFirstLabel, &comp, &smt));
    const QiRowList expect_smt = {{"Type:", "Cmp. Pin"}, {"At:", "300.00:400.00"}, {"Pin #:", "1"}, {"Type:", "SMT Pad"},
                                  {"Dcode:", "D10"},     {"Dev:", "RES10K"},       {"Ref:", "R1"},    {"Net:", ""}};
    EXPECT_EQ(rows, expect_smt) << "a component without a footprint places its pins as they are";
    // The combo box starts out hidden in a new dialog, and a surface pin has no padstack whose
    // layers it could list.
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dialog, kQryCombo)));
    Padstack* p = pst_new();
    p->layer_set = -1;
    p->number = 6;
    pst_set_layer_dcode(p, l1, d10);
    pst_set_layer_dcode(p, l4, d10);
    CompPin thru{};
    std::snprintf(thru.name, sizeof thru.name, "2");
    thru.kind = 2;
    thru.smt_dcode = -1;
    thru.padstack = p;
    // Layer number 3 is L4, one of the two layers on which the padstack has D10. D11 is then made
    // current, so that a return to D10 can come only from the pin query.
    lyr_make_current(state, 3);
    const int d11 = apt_index_of_dcode(11);
    ASSERT_EQ(apt_table_define(state->apertures, d11, 1, 20 * kQiMil, 20 * kQiMil, 0.0, 0, nullptr, nullptr), 1);
    apt_set_current(state, d11);
    rows = shown_rows(qry_pin_rows(state, dialog, kQryFirstLabel, &comp, &thru));
    EXPECT_EQ(value(rows, "Type:", 1), "Thru Hole");
    EXPECT_EQ(value(rows, "Pstk:"), "7");
    EXPECT_EQ(value(rows, "Dcode:"), "<none>");
    EXPECT_EQ(apt_current_dcode(state), d10) << "its D-code on the current layer became current";
    const std::vector<std::string> lines = combo_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("L1:", 0), 0u);
    EXPECT_EQ(lines[1].rfind("L4:", 0), 0u);
    // Kind stays 0, which the query calls "Unknown". Index 4 below is the row after the second
    // "Type:", where the surface pin had its D-code.
    CompPin odd{};
    std::snprintf(odd.name, sizeof odd.name, "3");
    rows = shown_rows(qry_pin_rows(state, dialog, kQryFirstLabel, &comp, &odd));
    EXPECT_EQ(value(rows, "Type:", 1), "Unknown");
    EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"", ""})) << "one empty row";
    // The through-hole pin still points to this padstack, so it must not be queried again; the
    // component query below does not use it.
    pst_free(p);
    rows = shown_rows(qry_component_rows(state, dialog, kQryFirstLabel, &comp));
    const QiRowList expect_comp = {{"Type:", "Component"}, {"At:", "100.00:200.00"}, {"Name:", ""}, {"Dev:", "RES10K"},
                                   {"Ref:", "R1"},         {"Angle:", "90.00"},     {"Mirror:", "0"}};
    EXPECT_EQ(rows, expect_comp);
}

}  // namespace

namespace {

// The rows of design-rule violations by check kind: a short (distance 0),
// a plated-drill-to-copper clearance with its two type rows, a drill
// without a pad, and an unknown pass.
TEST_F(ToolsQueryPlaced, ViolationRowsByCheckKind)
{
    LayerRec* l1 = lyr_find(state->current_list, 0);
    // Stands in as the object at the violation's ends. Its (100, 200) appears in none of the
    // expected rows, because the two points come from the violation itself.
    PadNode pad{};
    pad.x = 100 * kQiMil;
    pad.y = 200 * kQiMil;
    // Its first two fields, (300, 400), are what the "At:" row of the drill case shows in place of
    // the violation's points.
    DrcDrillMark drill{300 * kQiMil, 400 * kQiMil, 10 * kQiMil, 10 * kQiMil, nullptr};
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::int32_t value;
        QiRowList expect;
    };
    // All cases carry the same pass id, but only the first expects a "Pass:" row. The value
    // becomes "SHORT" at 0 and "5.00" at 5 mils. The plated drill names the layers of both ends,
    // first L3 and then L1; the other two name only the first end's layer.
    const std::vector<Case> cases = {
        {"short",
         4,
         0,
         {{"Pass:", "N/A"},
          {"Layer:", "L3:TOP"},
          {"Layer Type:", "Top"},
          {"Type:", "Track To Track"},
          {"Clr:", "8.00"},
          {"Dist:", "SHORT"},
          {"Pt1:", "1.00:2.00"},
          {"Pt2:", "3.00:4.00"}}},
        {"plated drill to copper",
         16384,
         5 * kQiMil,
         {{"Type:", "Pltd Drl to Cop"},
          {"Layer:", "L3:TOP"},
          {"Layer Type:", "Top"},
          {"Layer:", "L1:Layer_1"},
          {"Layer Type:", lyr_type_name(lyr_type(l1), l1->nc_subtype)},
          {"Type:", "Pltd Drl to Cop"},
          {"Clr:", "8.00"},
          {"Dist:", "5.00"},
          {"Pt1:", "1.00:2.00"},
          {"Pt2:", "3.00:4.00"}}},
        {"drill without pad", 2048, 0, {{"Type:", "Drill w/o Pad"}, {"Layer:", "L3:TOP"}, {"Layer Type:", "Top"},
                                        {"At:", "300.00:400.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrcViolation v{};
        v.kind = c.kind;
        // The required clearance, shown as "Clr: 8.00"; the measured value goes to "Dist:".
        v.rule = 8 * kQiMil;
        v.value = c.value;
        v.pass_id = 77;
        // Stored as x1, y1, x2, y2, which gives "Pt1: 1.00:2.00" and "Pt2: 3.00:4.00".
        v.where[0] = 1 * kQiMil;
        v.where[1] = 2 * kQiMil;
        v.where[2] = 3 * kQiMil;
        v.where[3] = 4 * kQiMil;
        // The object travels as a void pointer, so the number at the end has to agree with it: 46
        // goes with the drill mark and 6 with the pad. Change both together.
        v.end1 = DrcViolationEnd{top, c.kind == 2048 ? static_cast<void*>(&drill) : static_cast<void*>(&pad), nullptr,
                                 c.kind == 2048 ? 46 : 6};
        v.end2 = DrcViolationEnd{l1, &pad, nullptr, 6};
        const QiRowList rows = shown_rows(query_drc_text(state, dialog, &v));
        EXPECT_EQ(rows, c.expect);
    }
}

}  // namespace

namespace {

// Rows of the queried reference through the query text entry: what the
// dialog shows after it.
class ToolsQueryRefs : public ToolsQueryPlaced {
protected:
    // Uses up the reference it is given, so the caller makes a new one for each query. The rows
    // are read as the entry leaves them, with no query_finish here.
    QiRowList query(ItemRef* ref)
    {
        // The entry receives only the state, so the rows reach this fixture's dialog only if it is
        // the one registered in the window.
        EXPECT_EQ(state->window->query1, dialog);
        state->settings->queried_ref = ref;
        const int next = cln_query_item_text(state);
        // Cleared before the release, so that the settings do not keep a pointer to a released
        // reference.
        state->settings->queried_ref = nullptr;
        ref_release(ref);
        QiRowList out;
        for (int id = kQryFirstLabel; id < next; ++id) {
            const bool value_shown = plat::IsWindowVisible(plat::GetDlgItem(dialog, id + kQryValueOffset)) != 0;
            out.emplace_back(frame_ui::item_text(dialog, id),
                             value_shown ? frame_ui::item_text(dialog, id + kQryValueOffset) : std::string());
        }
        return out;
    }
    // Sets the picked segment, in database units, from which the "Pt:" rows are taken.
    void pick(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        std::int32_t* s = state->session->picked_segment;
        s[0] = x1;
        s[1] = y1;
        s[2] = x2;
        s[3] = y2;
    }
};

// Footprint pins of the Part editor by kind and side.
TEST_F(ToolsQueryRefs, FootprintPinsByKindAndSide)
{
    state->current_editor = kEditorPart;
    FootprintDef fp{};
    // The side is told apart for kind 1 in these rows; the through hole and the unknown kind are
    // listed with side 0 only.
    const struct {
        int kind, side;
        const char* type;
    } rows[] = {{1, 0, "SMT Pad Device Side"}, {1, 1, "SMT Pad Opp Device Side"}, {2, 0, "Thru Hole"}, {0, 0, "Unknown"}};
    for (const auto& row : rows) {
        CompPin pin{};
        std::snprintf(pin.name, sizeof pin.name, "7");
        pin.kind = std::uint8_t(row.kind);
        pin.side = std::uint8_t(row.side);
        pin.x = 1 * kQiMil;
        pin.y = 2 * kQiMil;
        const QiRowList expect = {{"Type:", "Fp.Pin"}, {"At:", "1.00:2.00"}, {"Pin #:", "7"}, {"Type:", row.type}};
        // The pin lives for one turn of the loop, and query releases the reference to it before
        // that turn ends.
        EXPECT_EQ(query(ref_make_footprint_pin(&fp, &pin)), expect) << row.type;
    }
}

// The Part editor shows a line as the CAM editor does, without the "Net:"
// row; a component text whose item is not a text shows its type row only.
TEST_F(ToolsQueryRefs, PartEditorLinesHaveNoNetRow)
{
    const DrawAttr flashed{top, d10, 0, -1};
    Item* line = itm_add_line(state, items, points({{0, 0}, {100 * kQiMil, 0}}), &flashed, nullptr, 0);
    pick(0, 0, 100 * kQiMil, 0);
    for (const int editor : {kEditorCam, kEditorPart}) {
        state->current_editor = editor;
        const QiRowList rows = query(ref_make_item(items, line));
        EXPECT_EQ(value(rows, "Type:"), "Line");
        EXPECT_EQ(value(rows, "Dcode:"), "D10");
        EXPECT_EQ(value(rows, "Net:"), editor == kEditorCam ? "" : "<none>") << editor;
    }
    state->current_editor = kEditorCam;
    Component comp{};
    const QiRowList rows = query(ref_make_comp_refdes(&comp, line));
    EXPECT_EQ(rows, (QiRowList{{"Type:", "Cmp Ref Des"}}));
}

// A component's refdes and device-name texts show their placed origin, on
// the paired layer of a mirrored component (made current); its graphics
// show the item rows on that layer without pick points, which a plain item
// query shows: both ends, or one when they meet.
TEST_F(ToolsQueryRefs, ComponentTextsAndGraphicsOnTheirPlacedSide)
{
    LayerRec* l1 = lyr_find(state->current_list, 0);
    LayerRec* l4 = lyr_find(state->current_list, 3);
    ASSERT_NE(l4, nullptr);
    // Paired in both directions, so that an item on L1 of a mirrored component shows on L4.
    lyr_put_partner(l1, l4);
    lyr_put_partner(l4, l1);
    char l1_label[64], l4_label[64];
    lyr_label(l1, l1_label);
    lyr_label(l4, l4_label);
    FootprintDef fp{};
    Component comp{};
    // The footprint is empty, but the component needs one for placement: without it, positions are
    // shown as they are, as the pin test above expects.
    comp.footprint = &fp;
    comp.x = 100 * kQiMil;
    comp.y = 200 * kQiMil;
    TextStyle* style = tstyle_scratch_copy(&state->settings->text_style);
    style->height = 50 * kQiMil;
    const DrawAttr on_l1{l1, -1, 0, 5 * kQiMil};
    Item* text = itm_add_text(state, items, "R1", 10 * kQiMil, 5 * kQiMil, 30 * kQiMil, 5 * kQiMil, style, &on_l1,
                              nullptr, 0);
    tstyle_scratch_free(style);
    Item* graphic = itm_add_line(state, items, points({{0, 0}, {40 * kQiMil, 0}}), &on_l1, nullptr, 0);
    ASSERT_NE(text, nullptr);
    // The placed origin is the anchor plus the turned or mirrored offset. Turned: (100 - 5, 200 +
    // 10) = (95, 210). Mirrored: (100 + 10, 200 - 5) = (110, 195). The kind only chooses which
    // reference is made.
    const struct {
        const char* name;
        int kind;
        double rotation;
        int mirror;
        const char* type;
        const char* layer;
        const char* start;
    } cases[] = {
        // (10, 5) turned by 90 about the anchor: (-5, 10)
        {"refdes, turned", 15, 90.0, 0, "Cmp Ref Des", l1_label, "95.00:210.00"},
        // (10, 5) mirrored by code 1: (10, -5)
        {"device name, mirrored", 16, 0.0, 1, "Cmp Dev Name", l4_label, "110.00:195.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comp.rotation = c.rotation;
        comp.mirror = c.mirror;
        // L3 is neither of the expected layers, so a query that changed nothing would fail in both
        // cases.
        lyr_make_current(state, 2);
        ItemRef* ref = c.kind == 15 ? ref_make_comp_refdes(&comp, text) : ref_make_comp_device(&comp, text);
        const QiRowList rows = query(ref);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Type:", c.type}));
        EXPECT_EQ(value(rows, "Layer:"), c.layer);
        EXPECT_EQ(value(rows, "Start:"), c.start);
        EXPECT_EQ(value(rows, "Height:"), "50.00");
        EXPECT_EQ(value(rows, "Dcode:"), "None");
        EXPECT_EQ(lyr_current_id(state), c.mirror ? l4 : l1);
    }
    // the graphic of the mirrored component
    pick(1 * kQiMil, 2 * kQiMil, 3 * kQiMil, 4 * kQiMil);
    // The component still carries mirror 1 and rotation 0 from the last table case, which is why
    // L4 is expected. Adding a case after that one would change what is tested here.
    QiRowList rows = query(ref_make_comp_graphic(&comp, graphic));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Type:", "Cmp Graphics"}));
    EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Type:", "Line"}));
    EXPECT_EQ(value(rows, "Layer:"), l4_label);
    EXPECT_EQ(value(rows, "Pt:"), "<none>");
    EXPECT_EQ(value(rows, "Line Length:"), "0.04 inches");
    // the same line queried as a plain item
    const struct {
        const char* name;
        std::int32_t x2, y2;
        QiRowList points;
    } picks[] = {
        {"two ends", 3 * kQiMil, 4 * kQiMil, {{"Pt:", "1.00:2.00"}, {"Pt:", "3.00:4.00"}}},
        {"ends that meet", 1 * kQiMil, 2 * kQiMil, {{"Pt:", "1.00:2.00"}}},
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(p.name);
        pick(1 * kQiMil, 2 * kQiMil, p.x2, p.y2);
        // A plain item reference knows no component, so the same line now shows on its own layer
        // L1 and with its pick points.
        rows = query(ref_make_item(items, graphic));
        QiRowList shown_points;
        std::size_t at = 0;
        // Gathers the pick rows and remembers where the last one is, so that the row right after
        // it can be checked. With no such row the index stays 0, and the comparison below fails
        // first.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].first == "Pt:") {
                shown_points.push_back(rows[i]);
                at = i;
            }
        EXPECT_EQ(shown_points, p.points);
        ASSERT_LT(at + 1, rows.size());
        EXPECT_EQ(rows[at + 1].first, "Line Length:") << "the pick points come before the length";
        EXPECT_EQ(value(rows, "Layer:"), l1_label);
    }
}

// The Symbol editor's rows: its layer scope in place of the layer and
// D-code group; the item's layer made current only when its scope does not
// cover the current layer; the editor's add-to scope and type taken over.
TEST_F(ToolsQueryRefs, SymbolEditorRowsShowTheLayerScope)
{
    state->current_editor = kEditorSymbol;
    // The two layer types set here decide which scopes cover which layer: this one becomes type 4,
    // and layer 0 becomes type 1, which the electrical scope covers.
    LayerRec* graphic = lyr_find(state->current_list, 4);
    ASSERT_NE(graphic, nullptr);
    lyr_put_type(graphic, 4);
    lyr_put_type(lyr_find(state->current_list, 0), 1);
    char top_label[64];
    lyr_label(top, top_label);
    const DrawAttr flashed{top, d10, 0, -1};
    const DrawAttr drawn{top, -1, 0, 4 * kQiMil};
    Item* line = itm_add_line(state, items, points({{0, 0}, {300 * kQiMil, 400 * kQiMil}}), &flashed, nullptr, 0);
    // The scope numbers and their "Add to:" texts, as the table expects them: 1 is "All Layers", 2
    // "All Electrical Layers", 3 "All Layers of Type" with the type in scope_type, and 4 "Current
    // Layer". The arc and the text are given none and expect 0, "Not Defined".
    itm_set_scope(line, 2);
    Item* rect = itm_rect_set(itm_new(kItemRect, &drawn), 0, 0, 20 * kQiMil, 10 * kQiMil);
    itm_list_append(items, rect);
    itm_set_scope(rect, 3);
    rect->scope_type = 4;
    Item* circle = itm_add_circle(state, items, 5 * kQiMil, 5 * kQiMil, 3 * kQiMil, &drawn, nullptr, 0);
    itm_set_scope(circle, 4);
    Item* arc = itm_add_arc(state, items, 0, 0, 100 * kQiMil, 100 * kQiMil, 0, 0, 100 * kQiMil, &drawn, nullptr, 0);
    Item* poly = itm_add_poly(state, items,
                              points({{0, 0}, {1000 * kQiMil, 0}, {1000 * kQiMil, 1000 * kQiMil}, {0, 1000 * kQiMil},
                                      {0, 0}}),
                              &drawn, 1, 0, nullptr, 0);
    itm_set_scope(poly, 1);
    TextStyle* style = tstyle_scratch_copy(&state->settings->text_style);
    style->height = 50 * kQiMil;
    Item* text = itm_add_text(state, items, "DATE", 0, 0, 0, 0, style, &drawn, nullptr, 0);
    tstyle_scratch_free(style);
    ASSERT_NE(text, nullptr);
    // This flag makes the first row read "Variable Text" instead of "Text".
    text->u.text.variable = 1;
    pick(0, 0, 300 * kQiMil, 400 * kQiMil);
    const std::string type_name = lyr_type_name(lyr_type(top), top->nc_subtype);
    struct Case {
        const char* name;
        Item* item;
        LayerRec* current;  // the current layer before the query
        LayerRec* after;    // and after it
        int scope, scope_type;
        QiRowList expect;   // the rows up to the first value the case leaves out
    };
    // The layer switches to the item's own in two situations: an electrical scope while the type 4
    // layer is current, and scope 0, which covers no other layer. In the remaining cases the
    // current layer is covered and stays, written either as the same layer twice or as a null
    // "after".
    const Case cases[] = {
        {"electrical scope, a graphic layer current: made current", line, graphic, top, 2, kNoLayerType,
         {{"Type:", "Line"}, {"Layer:", top_label}, {"Layer Type:", type_name}, {"Add to:", "All Electrical Layers"},
          {"Dcode:", "D10"}, {"Shape:", apt_type_name(apt_table_get(state->apertures, d10))}}},
        {"electrical scope covers an electrical layer", line, lyr_find(state->current_list, 0), nullptr, 2,
         kNoLayerType, {{"Type:", "Line"}, {"Layer:", top_label}}},
        {"scope of a type covers a layer of that type", rect, graphic, graphic, 3, 4,
         {{"Type:", "Rectangle"}, {"Layer:", top_label}, {"Layer Type:", type_name}, {"Add to:", "All Layers of Type"},
          {"LLeft:", "0.00:0.00"}, {"URight:", "20.00:10.00"}}},
        {"current layer", circle, graphic, graphic, 4, kNoLayerType,
         {{"Type:", "Circle"}, {"Layer:", top_label}, {"Layer Type:", type_name}, {"Add to:", "Current Layer"},
          {"Center:", "5.00:5.00"}, {"Radius:", "3.00"}}},
        {"own layer: another current one", arc, graphic, top, 0, kNoLayerType,
         {{"Type:", "Arc"}, {"Layer:", top_label}, {"Layer Type:", type_name}, {"Add to:", "Not Defined"},
          {"Center:", "0.00:0.00"}, {"Radius:", "100.00"}, {"Start:", "100.00:0.00"}, {"End:", "0.00:100.00"},
          {"Arc Length:", "0.16 inches"}}},
        {"polygon", poly, graphic, graphic, 1, kNoLayerType,
         {{"Type:", "Polygon"}, {"Type:", "Raster"}, {"Border Sides:", "4"}, {"Layer:", top_label},
          {"Layer Type:", type_name}, {"Add to:", "All Layers"}, {"Polygon Area:", "1.00 Sq inches"}}},
        {"variable text", text, graphic, top, 0, kNoLayerType,
         {{"Type:", "Variable Text"}, {"Layer:", top_label}, {"Layer Type:", type_name}, {"Add to:", "Not Defined"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lyr_make_current(state, lyr_number(c.current));
        // No case has scope 9, so a query that fails to take over the item's scope is caught
        // instead of passing on a value left by the case before.
        state->attr_ex->layer_spec = 9;
        state->attr_ex->layer_type = 9;
        const QiRowList rows = query(ref_make_item(items, c.item));
        // Guards the indexing below. Only the leading rows are compared, so a case may stop before
        // rows it does not care about.
        ASSERT_GE(rows.size(), c.expect.size());
        for (std::size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(rows[i], c.expect[i]) << i;
        EXPECT_EQ(lyr_current_id(state), c.after ? c.after : c.current);
        EXPECT_EQ(state->attr_ex->layer_spec, c.scope);
        EXPECT_EQ(state->attr_ex->layer_type, c.scope_type);
    }
    // the line's pick points follow its scope rows, and the D-code is current
    const QiRowList rows = query(ref_make_item(items, line));
    EXPECT_EQ(value(rows, "Pt:", 0), "0.00:0.00");
    EXPECT_EQ(value(rows, "Pt:", 1), "300.00:400.00");
    EXPECT_EQ(value(rows, "Line Length:"), "0.50 inches");
    EXPECT_EQ(value(rows, "Net:"), "<none>");
    EXPECT_EQ(apt_current_dcode(state), d10);
    const QiRowList text_rows = query(ref_make_item(items, text));
    // Index 4 is the first row after "Type:", "Layer:", "Layer Type:" and "Add to:". The start and
    // height rows of the CAM editor's text query are expected to be absent here.
    ASSERT_GT(text_rows.size(), 4u);
    EXPECT_EQ(text_rows[4].first, "Cap Height:") << "the common text rows follow the scope rows";
    EXPECT_EQ(value(text_rows, "Start:"), "<none>");
    EXPECT_EQ(value(text_rows, "Height:"), "<none>");
    EXPECT_EQ(value(text_rows, "Font:"), "Simple");
}

}  // namespace
