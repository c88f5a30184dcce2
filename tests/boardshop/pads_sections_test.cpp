// PADS ASCII import sections that draw and tie nets to planes: *LINES* with
// its pieces (lines, arcs, circles, copper polygons and cutouts), *TEXT* and
// label lines, *MISC* with part attribute values and plane nets, and the
// plane thermal step over pins and vias with the thermal sites of routes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "pads_test_util.h"
#include "poly/poly.h"

namespace {

// Design units in one mil. Positions and sizes in the files are in mils, so the checks multiply by
// this: a 10 mil line is 127000 units wide.
constexpr std::int32_t kPadssMil = 12700;

using PadssReader = pads_test::TextReader;

// Collects the list's items in list order, so that a test can address them by index. The pointers
// still belong to the list and must not be used after its items are freed or the job is reset.
std::vector<Item*> padss_items(ListHead* list)
{
    std::vector<Item*> out;
    for (Item* item = itm_first(list); item; item = itm_next(item))
        out.push_back(item);
    return out;
}

// Gives the vertices in whole mils. The division drops any fraction of a mil, so this suits
// corners that lie on whole mils and would not show an error smaller than that.
std::vector<std::pair<std::int32_t, std::int32_t>> padss_points(Item* item)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    ListHead* list = itm_vertices(item);
    const VertexNode* v = vtx_first(list);
    for (int i = 0, n = vtx_count(list); i < n; ++i, v = vtx_next(v))
        out.emplace_back(v->x / kPadssMil, v->y / kPadssMil);
    return out;
}

// Looks up the round aperture (shape 1) of this diameter without adding it. A match with an item's
// aperture therefore shows that the reader itself put that size into the table.
int padss_round(AppState* app, double mils)
{
    const auto size = static_cast<std::int32_t>(mils * kPadssMil);
    return apt_table_find_params(app->apertures, 1, size, size, 0.0, nullptr, nullptr);
}

// A text that one reader refuses (or reads) after a *PCB* section: the box
// it shows (empty: none) and its result.
struct PadssRefusal {
    // Goes into the failure messages, because all cases of a table run through the same
    // assertions.
    const char* what;
    const char* lines;
    // Part of what the box shows is enough: some cases give the whole message with its line
    // number, others only its first words.
    const char* box;
    int result;
};

// The readers work on the global g_pads and on tables outside the design, so a test would inherit
// whatever the one before it left there. SetUp puts these to known values and TearDown frees them
// again.
class PadsSectionsTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Version 0 means that no header line was read. Tests whose text starts directly with
        // *PCB* set the version themselves after this.
        g_pads.version = 0;
        g_pads.units = 0;
        g_pads.full_mode = 0;
        g_pads.layer_data_count = 0;
        // Half a mil in design units, 12700 / 2.
        g_pads.arc_tolerance = 6350.0;
        g_pads.design_text_style = state->settings->text_style;
        g_pads.text_style = state->settings->text_style;
        pads_warn_once(13);
        pads_layer_info_clear();
        for (int n = 0; n < kPadsLayerCount; ++n)
            pads_layer_info_reset(n);
        pads_plane_nets_free();
        pads_thermal_sites_free();
        pads_tables_reset();
        // as in an import: nothing journalled
        undo_push_recording(0);
    }
    void TearDown() override
    {
        // Balances the push at the end of SetUp. A test that pops the recording itself has to push
        // it again before it returns.
        undo_pop_recording();
        pads_plane_nets_free();
        pads_thermal_sites_free();
        pads_tables_free();
        // Some tests have already freed the fonts by now, so this call has to work on an empty
        // font table too.
        pads_fonts_free();
        g_pads.version = 0;
        design_test::StartedDesign::TearDown();
    }
    ListHead* layers() { return state->current_list; }
    // Design layers count from 0 and PADS levels from 1, so level 1 is layer(0) and level 26 is
    // layer(25). Gives null where the design has no such layer, as the null check in the import
    // test allows for.
    LayerRec* layer(int n) { return lyr_find_existing(layers(), n); }
    // reads the header line and *PCB*; the reader is left on the next section
    void read_pcb(PadsReader* r)
    {
        // An ASSERT in a helper returns only from the helper and the test goes on, which is why
        // the callers check the version or the next keyword afterwards.
        ASSERT_EQ(pads_next_line(r), 1);
        // Code 6 is *PCB*. Text that starts with the section itself has no header line to step
        // over, so a second line is read only when the first one was something else.
        if (pads_keyword_code(r->line) != 6) {
            ASSERT_EQ(pads_next_line(r), 1);
        }
        ASSERT_EQ(pads_keyword_code(r->line), 6);
        ASSERT_EQ(pads_read_pcb(r), 0);
    }
    // reads *PCB* from the head, then runs the read on the case's lines
    template <class Read>
    void check_refusal(const std::string& head, const PadssRefusal& c, Read read)
    {
        PadssReader t(state, head + c.lines);
        ASSERT_EQ(pads_next_line(t.reader), 1) << c.what;
        ASSERT_EQ(pads_read_pcb(t.reader), 0) << c.what;
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        // The reader's current line is now the one that ended *PCB*, the third line of the head.
        // The section readers start from that line, while the piece reader goes on to the line
        // after it.
        EXPECT_EQ(read(t.reader), c.result) << c.what;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.what;
    }
    void load_font()
    {
        // Empties the table first, so that a test can call this once for each case and the lookup
        // below finds the font just loaded.
        pads_fonts_free();
        ASSERT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
        g_pads.text_style.font = pads_font_find("ROMANSIM")->font;
    }
};

// The board outline, open lines with arcs of both senses, a LINES item's
// text, a copper shape of a net with its cutout, a stray cutout, a keepout,
// circles and a self-crossing copper outline.
TEST_F(PadsSectionsTest, LinesSectionDrawsEveryPieceKind)
{
    PadssReader t(state, frame_test::read_file(pads_test::fixture("lines_v30.asc")));
    PadsReader* r = t.reader;
    read_pcb(r);
    // Reading the header line sets the version: 5 stands for V3.0 and 3 for V2.0 throughout these
    // tests.
    ASSERT_EQ(g_pads.version, 5);
    load_font();
    ASSERT_EQ(pads_keyword_code(r->line), 9);
    // Both boxes are shown and the section still reads to its end with result 0: a piece that
    // can't be used does not stop the import.
    plat::expect_box("Piece type \"SPLINE\" is not supported and was skipped (line 21)", plat::IDOK);
    plat::expect_box("(case 233)", plat::IDOK);
    EXPECT_EQ(pads_lines_read(r), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_STREQ(r->line, "*END*") << "left on the next section";

    const std::vector<Item*> items = padss_items(dsn_item_list(state));
    // One outline, three and two items around the two arcs, a text, a circle, a copper circle and
    // the two halves of the bow tie make 11. The copper of GND is not among them, as it goes into
    // the net's own list.
    ASSERT_EQ(items.size(), 11u);
    // the board outline on the Border layer whatever its level
    LayerRec* border = lyr_first_of_type(layers(), kPadsTypeBorder);
    EXPECT_EQ(itm_kind(items[0]), kItemLine);
    EXPECT_EQ(itm_layer(items[0]), border);
    EXPECT_EQ(itm_aperture(items[0]), padss_round(state, 10));
    // The thickness is carried by the 10 mil aperture, so the item has no width of its own. A
    // decal's piece with a line style is the other way round and keeps its width.
    EXPECT_EQ(itm_width(items[0]), -1);
    EXPECT_EQ(padss_points(items[0]).size(), 5u);
    // a line to the arc's start, the counter-clockwise arc, a line on from its end
    using P = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // An arc splits the open piece into separate items. Here the line ends at (300, 200), a
    // quarter circle of radius 100 about (200, 200) leads to (200, 300), and the next line starts
    // from there.
    EXPECT_EQ(padss_points(items[1]), (P{{100, 200}, {300, 200}}));
    EXPECT_EQ(itm_layer(items[1]), layer(25));
    ASSERT_EQ(itm_kind(items[2]), kItemArc);
    const ItemArc& ccw = items[2]->u.arc;
    EXPECT_EQ(ccw.cx, 200 * kPadssMil);
    EXPECT_EQ(ccw.cy, 200 * kPadssMil);
    EXPECT_EQ(ccw.r, 100 * kPadssMil);
    EXPECT_EQ(ccw.sx, 300 * kPadssMil);
    EXPECT_EQ(ccw.sy, 200 * kPadssMil);
    EXPECT_EQ(ccw.ex, 200 * kPadssMil);
    EXPECT_EQ(ccw.ey, 300 * kPadssMil);
    EXPECT_EQ(padss_points(items[3]), (P{{200, 300}, {100, 300}}));
    // a negative sweep: start and end exchanged
    ASSERT_EQ(itm_kind(items[4]), kItemArc);
    const ItemArc& cw = items[4]->u.arc;
    // An arc item is stored counter-clockwise. The piece runs from (200, 200) to (100, 100), so
    // the stored start is the piece's end, and the line that follows starts at (100, 100), not at
    // the stored end.
    EXPECT_EQ(cw.sx, 100 * kPadssMil);
    EXPECT_EQ(cw.sy, 100 * kPadssMil);
    EXPECT_EQ(cw.ex, 200 * kPadssMil);
    EXPECT_EQ(cw.ey, 200 * kPadssMil);
    EXPECT_EQ(padss_points(items[5]), (P{{100, 100}, {150, 100}}));
    // the item's text at the item's origin, justified left and bottom
    ASSERT_EQ(itm_kind(items[6]), kItemText);
    EXPECT_STREQ(items[6]->u.text.string, "HELLO");
    EXPECT_EQ(items[6]->u.text.x, 110 * kPadssMil);
    EXPECT_EQ(items[6]->u.text.y, 220 * kPadssMil);
    // the circle: centre halfway, radius half the distance
    ASSERT_EQ(itm_kind(items[7]), kItemCircle);
    EXPECT_EQ(items[7]->u.circle.cx, 600 * kPadssMil);
    EXPECT_EQ(items[7]->u.circle.r, 100 * kPadssMil);
    // a copper circle: a polygon with the copper mark, no net
    ASSERT_EQ(itm_kind(items[8]), kItemPoly);
    // The mark stays on the copper after this section is read. The whole import clears it at its
    // end, which the drawing file test checks.
    EXPECT_TRUE(itm_is_highlighted(items[8]));
    EXPECT_EQ(itm_layer(items[8]), layer(1));
    // Eight steps of 45 degrees and the closing vertex make 9.
    EXPECT_GE(vtx_count(itm_vertices(items[8])), 9) << "steps of at most 45 degrees";
    const double mil2 = double(kPadssMil) * kPadssMil * 1e-6;  // a square mil in the area's unit
    // The 3 percent asks for more than the vertex count does: a regular octagon inscribed in the
    // circle would be about 10 percent too small. One square mil is 161.29 in the area's unit.
    EXPECT_NEAR(poly_item_area(items[8]), M_PI * 50 * 50 * mil2, 0.03 * M_PI * 50 * 50 * mil2);
    // the bow tie: two triangles of the copper mark
    for (int i : {9, 10}) {
        EXPECT_EQ(itm_kind(items[i]), kItemPoly) << i;
        EXPECT_EQ(itm_layer(items[i]), layer(3)) << i;
        EXPECT_TRUE(itm_is_highlighted(items[i])) << i;
        // The sign of the area depends on the direction of the outline, hence the absolute value.
        // Left as one outline, the two equal halves would run in opposite directions and their
        // areas would cancel to zero.
        EXPECT_NEAR(std::fabs(poly_item_area(items[i])), 2500 * mil2, 25 * mil2) << i;
    }

    // the net's copper: one polygon with its cutout, in the layer index
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> copper = padss_items(net_items(gnd));
    // The cutout must not show up as a second item. It belongs to the polygon as a void, which the
    // count of voids below confirms.
    ASSERT_EQ(copper.size(), 1u);
    EXPECT_TRUE(itm_is_highlighted(copper[0]));
    EXPECT_EQ(itm_layer(copper[0]), layer(0));
    ASSERT_EQ(itm_poly_voids(copper[0])->count, 1);
    EXPECT_NE(itm_index_prev(copper[0]), nullptr) << "registered in the layer index";
    EXPECT_EQ(itm_owner(copper[0]), gnd);
    pads_fonts_free();
}

// Text pairs: the header's fields by version, a missing text line, the
// refusals, and the layer check of decal texts.
TEST_F(PadsSectionsTest, TextHeadersByVersion)
{
    const std::string pcb = "*PCB*\nMAXIMUMLAYER 4\n*TEXT*\n";
    struct Case {
        const char* what;
        int version;
        const char* lines;
        const char* box;  // empty: none
        int result;
        int texts;
        // Only the mirror bit is compared with this, the style's other flags are masked out.
        std::uint8_t flags;
        std::uint16_t just;
    };
    // A header holds x, y, angle, level, height and line width. Before V3.0 a seventh token of any
    // accepted kind mirrors the text. From V3.0 a mirror word and two justification words must
    // follow, and the stored justification is left and bottom whatever these words said. A header
    // followed by an empty line makes no text, but the pair after it is still read. A refused
    // header ends the section with result 1.
    const Case cases[] = {
        {"V2.0, six tokens", 3, "10 20 90 26 50 5\nTEXT A\n*END*\n", "", 0, 1, 0, kJustLeft | kJustBase},
        {"V2.0, seven tokens are mirrored", 3, "10 20 0 26 50 5 M\nTEXT B\n*END*\n", "", 0, 1, kStyleMirror,
         kJustLeft | kJustBase},
        {"no version: the design's style", 0, "10 20 0 26 50 5\nPLAIN\n*END*\n", "", 0, 1, 0, kJustLeft | kJustBase},
        {"V3.0: placed, then left and bottom", 5, "10 20 0 26 50 5 Y RIGHT UP\nTEXT C\n*END*\n", "", 0, 1,
         kStyleMirror, kJustLeft | kJustBottom},
        {"an empty text line", 5, "10 20 0 26 50 5 N LEFT DOWN\n\n10 20 0 26 50 5 N LEFT DOWN\nAFTER\n*END*\n", "", 0, 1,
         0, kJustLeft | kJustBottom},
        {"a word for the angle", 3, "10 20 X 26 50 5\nTEXT\n*END*\n", "Invalid text header \"10 20 X 26 50 5\" (line 4)",
         1, 0, 0, 0},
        {"V3.0 without its justification", 5, "10 20 0 26 50 5 N\nTEXT\n*END*\n", "Invalid text header", 1, 0, 0, 0},
        {"a bad mirror word", 5, "10 20 0 26 50 5 Q LEFT DOWN\nTEXT\n*END*\n", "Invalid text header", 1, 0, 0, 0},
        {"a level of no layer", 3, "10 20 0 -3 50 5\nTEXT\n*END*\n", "names no layer", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case counts the design's items from zero, so the texts of the case before have to
        // go first.
        app_job_reset(state);
        // The text has no header line and reading *PCB* leaves the version alone, so the value set
        // here is the one the text reader sees.
        g_pads.version = c.version;
        PadssReader t(state, pcb + c.lines);
        ASSERT_EQ(pads_next_line(t.reader), 1);
        ASSERT_EQ(pads_read_pcb(t.reader), 0) << c.what;
        // Without a version the job's own font is expected, so ROMANSIM is left unloaded for that
        // case.
        if (c.version)
            load_font();
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(pads_text_read(t.reader), c.result) << c.what;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.what;
        const std::vector<Item*> items = padss_items(dsn_item_list(state));
        ASSERT_EQ(static_cast<int>(items.size()), c.texts) << c.what;
        if (!c.texts)
            continue;
        Item* text = items[0];
        const TextStyle* style = text->u.text.style;
        EXPECT_EQ(style->flags & kStyleMirror, c.flags) << c.what;
        EXPECT_EQ(style->just, c.just) << c.what;
        EXPECT_EQ(style->height, 50 * kPadssMil) << c.what;
        EXPECT_EQ(itm_layer(text), layer(25)) << c.what;
        EXPECT_EQ(itm_aperture(text), padss_round(state, 5)) << c.what;
        // Height times 5 over the height of the font's cell, in integers. The product comes first:
        // 635000 * 5 = 3175000 still fits 32 bits, while dividing first would lose the remainder
        // five times over.
        EXPECT_EQ(style->char_space, 50 * kPadssMil * 5 / (style->font->ascent + style->font->descent)) << c.what;
        const FontRec* font = c.version ? pads_font_find("ROMANSIM")->font : state->settings->text_style.font;
        EXPECT_EQ(style->font, font) << c.what;
        // From V3.0 the point is moved by the font's metrics, so only the older versions keep the
        // header's position unchanged. The next test covers the moved point.
        if (c.version < 5) {
            EXPECT_EQ(text->u.text.x, 10 * kPadssMil) << c.what;
            EXPECT_EQ(text->u.text.y, 20 * kPadssMil) << c.what;
        }
        // Comes after the last use of the font pointers above, since they point into the table
        // that is freed here.
        pads_fonts_free();
    }
}

// From V3.0 the insertion point is where the ROMANSIM placement puts the
// justified text: CENTER CENTER is the justification word 4.
TEST_F(PadsSectionsTest, CentredTextIsPlacedThroughTheFontMetrics)
{
    g_pads.version = 5;
    PadssReader t(state, "*PCB*\nMAXIMUMLAYER 2\n*TEXT*\n100 200 30 1 60 6 N CENTER CENTER\nMIDDLE\n*END*\n");
    ASSERT_EQ(pads_next_line(t.reader), 1);
    ASSERT_EQ(pads_read_pcb(t.reader), 0);
    load_font();
    EXPECT_EQ(pads_read_texts(t.reader), 0);
    const std::vector<Item*> items = padss_items(dsn_item_list(state));
    ASSERT_EQ(items.size(), 1u);
    TextStyle centred = *items[0]->u.text.style;
    // The stored style already says left and bottom, because the justification has been worked
    // into the position. To compute that position again, a copy gets the centring back and goes
    // through the same placement function.
    centred.just = kJustCentre;
    std::int32_t x = 0, y = 0;
    pads_text_origin("MIDDLE", 100 * kPadssMil, 200 * kPadssMil, &centred, &x, &y);
    // Guards the two checks below. If the placement moved nothing, x would equal the header's 100
    // mils and they would pass without showing anything.
    EXPECT_NE(x, 100 * kPadssMil);
    EXPECT_EQ(items[0]->u.text.x, x);
    EXPECT_EQ(items[0]->u.text.y, y);
    EXPECT_DOUBLE_EQ(items[0]->u.text.style->angle, 30.0);
    // This is 5 mils, which is neither the header's height of 60 nor its line width of 6.
    EXPECT_EQ(items[0]->u.text.style->line_space, 63500);
}

TEST_F(PadsSectionsTest, DecalTextsOnCopperMoveToSilk)
{
    g_pads.version = 5;
    PadssReader t(state, "*PCB*\nMAXIMUMLAYER 4\n*END*\n0 0 0 1 50 5 N LEFT DOWN\nTOP\n0 0 0 2 50 5 N LEFT DOWN\nINNER\n");
    ASSERT_EQ(pads_next_line(t.reader), 1);
    ASSERT_EQ(pads_read_pcb(t.reader), 0);
    load_font();
    g_pads.full_mode = 1;
    ListHead list{};
    // pads_read_text_lines takes the current line as its first header, so the reader has to leave
    // *END* first. The piece reader moves on by itself and is called without this step.
    ASSERT_EQ(pads_next_line(t.reader), 1);
    plat::expect_box("(case 234)", plat::IDOK);
    plat::expect_box("(case 241)", plat::IDOK);
    EXPECT_EQ(pads_read_text_lines(t.reader, &list, 0, 0, 2, 0, 1), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<Item*> items = padss_items(&list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(itm_layer(items[0]), lyr_first_of_type(layers(), kPadsTypeSilkTop));
    // Texts and pieces differ here: a piece on an inner layer is dropped by the layer check, a
    // text stays on the layer it named.
    EXPECT_EQ(itm_layer(items[1]), layer(1)) << "a refused layer keeps the text";
    // The texts went into a local list and not into the design, so no job reset would free them.
    itm_list_free_items(&list);
}

TEST_F(PadsSectionsTest, LabelLines)
{
    struct Case {
        const char* what;
        const char* lines;
        // Nonzero when no text line follows the header. The reader then gives back the header line
        // itself and reads no further.
        int no_text;
        const char* box;
        const char* result;  // null: refused
        int display, kind, h, v, rotation, mirror;
        // Shows how many lines were used up. A refused label must still take its text line with
        // it, or the caller would read that text as the next entry.
        const char* after;  // the line the next read gives
    };
    // The numbers follow the words: LEFT, CENTER, RIGHT are 1 to 3, DOWN, CENTER, UP are 1 to 3,
    // and the rotation is 1 without a word, 2 for ORTHO and 3 for ANGLED. The kind comes from the
    // text line: 1 for Ref.Des., 2 for Part Type, 3 for anything else. An unknown display word or
    // a short header refuses the label. An unknown word further on shows a box, leaves its field
    // at 0 (the rotation at 1) and the label is still read.
    const Case cases[] = {
        {"a reference designator", "VALUE 10 20 0 26 50 5 N LEFT DOWN\nRef.Des.\nNEXT\n", 0, "", "Ref.Des.", 1, 1, 1,
         1, 1, 0, "NEXT"},
        {"NONE is read", "NONE 10 20 0 26 50 5 N CENTER UP ANGLED\nPart Type\nNEXT\n", 0, "", "Part Type", 6, 2, 2,
         3, 3, 0, "NEXT"},
        {"other text", "NAME 10 20 0 26 50 5 M RIGHT CENTER ORTHO\nRES\nNEXT\n", 0, "", "RES", 3, 3, 3, 2, 2, 1,
         "NEXT"},
        {"no text line", "FULL_BOTH 10 20 0 26 50 5 Y LEFT DOWN\nNEXT\n", 1, "",
         "FULL_BOTH 10 20 0 26 50 5 Y LEFT DOWN", 4, 1, 1, 1, 1, 1, "NEXT"},
        {"unknown display word", "SHOUT 10 20 0 26 50 5 N LEFT DOWN\nRef.Des.\nNEXT\n", 0,
         "Unknown label display word", nullptr, 0, 0, 0, 0, 1, 0, "NEXT"},
        {"too few tokens", "VALUE 10 20 0 26\nRef.Des.\nNEXT\n", 0, "Invalid label header", nullptr, 1, 0, 0, 0, 1, 0,
         "NEXT"},
        {"bad mirror word", "VALUE 10 20 0 26 50 5 Q LEFT DOWN\nRef.Des.\nNEXT\n", 0, "Invalid label header",
         "Ref.Des.", 1, 1, 1, 1, 1, 0, "NEXT"},
        {"bad horizontal", "VALUE 10 20 0 26 50 5 N MIDDLE DOWN\nX\nNEXT\n", 0, "Unknown horizontal", "X", 1, 3, 0, 1,
         1, 0, "NEXT"},
        {"bad vertical", "VALUE 10 20 0 26 50 5 N LEFT SIDE\nX\nNEXT\n", 0, "Unknown vertical", "X", 1, 3, 1, 0, 1, 0,
         "NEXT"},
        {"bad rotation rule", "VALUE 10 20 0 26 50 5 N LEFT DOWN TILTED\nX\nNEXT\n", 0, "Unknown rotation rule", "X",
         1, 3, 1, 1, 1, 0, "NEXT"},
        {"an empty text line", "VALUE 10 20 0 26 50 5 N LEFT DOWN\n\nNEXT\n", 0, "", nullptr, 1, 0, 1, 1, 1, 0,
         "NEXT"},
    };
    for (const Case& c : cases) {
        PadssReader t(state, c.lines);
        ASSERT_EQ(pads_next_line(t.reader), 1);
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        // Starts from zeros, so a field the reader never reached compares as 0. The rotation is 1
        // even in refused labels, which means it gets its default before the header is checked.
        PadsLabel label{};
        const char* text = pads_read_label(t.reader, &label, c.no_text);
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.what;
        if (c.result) {
            ASSERT_NE(text, nullptr) << c.what;
            EXPECT_STREQ(text, c.result) << c.what;
        } else {
            EXPECT_EQ(text, nullptr) << c.what;
        }
        EXPECT_EQ(label.display, c.display) << c.what;
        EXPECT_EQ(label.kind, c.kind) << c.what;
        EXPECT_EQ(label.h_just, c.h) << c.what;
        EXPECT_EQ(label.v_just, c.v) << c.what;
        EXPECT_EQ(label.rotation, c.rotation) << c.what;
        EXPECT_EQ(label.mirror, c.mirror) << c.what;
        // The position, height and level are compared only for accepted labels, since a refused
        // one may have stopped before them.
        if (c.result) {
            EXPECT_EQ(label.x, 10 * kPadssMil) << c.what;
            EXPECT_EQ(label.height, 50 * kPadssMil) << c.what;
            EXPECT_EQ(label.level, 26) << c.what;
        }
        ASSERT_EQ(pads_next_line(t.reader), 1) << c.what;
        EXPECT_STREQ(t.reader->line, c.after) << c.what;
    }
    // skipping: two labels with their texts, then a line that is no label
    PadssReader t(state, "PART\nVALUE 0 0 0 1 50 5 N LEFT DOWN\nRef.Des.\nNAME 0 0 0 1 50 5 N LEFT DOWN\nPart Type\n"
                         "NEXT 1\n");
    ASSERT_EQ(pads_next_line(t.reader), 1);
    // Two labels of two lines each: the reader goes from PART over four lines and stays on the
    // last one skipped, not on the line after it.
    EXPECT_EQ(pads_skip_labels(t.reader, 2, "decal \"D\""), 0);
    EXPECT_STREQ(t.reader->line, "Part Type");
    // One more label is asked for than there is. The line that is no label gives result 1 and
    // stays the current line.
    EXPECT_EQ(pads_skip_labels(t.reader, 1, "decal \"D\""), 1);
    EXPECT_STREQ(t.reader->line, "NEXT 1");
}

}  // namespace

namespace {

// A component R1 whose pin 1 is on GND, pin 2 on VCC and pin 3 (a
// rectangular pad on the plane) on GND, a GND via, and a four-layer board.
struct PadssPlaneBoard {
    // The order matters: the padstacks need the apertures, the pins need the padstacks, and
    // cad_connect_pin finds the component by its name, so R1 must be set before the nets are
    // connected.
    explicit PadssPlaneBoard(AppState* app) : app(app)
    {
        for (int n = 0; n < 4; ++n)
            lyr_put_type(lyr_find(app->current_list, n), n == 0 ? kPadsTypeTop : n == 3 ? kPadsTypeBottom
                                                                                      : kPadsTypeInternal);
        round60 = apt_table_find_or_add_shape(app->apertures, 1, 60 * kPadssMil, 60 * kPadssMil, 0.0, nullptr, nullptr);
        rect = apt_table_find_or_add_shape(app->apertures, 3, 60 * kPadssMil, 40 * kPadssMil, 0.0, nullptr, nullptr);
        round_stack = stack("ROUND", round60);
        rect_stack = stack("RECT", rect);
        // Only patterns for cmp_create. The component has pins of its own, which pin() walks
        // later, so these are deleted right after it is made.
        ListHead pins{};
        pin_create(app, &pins, round_stack, 0, 0, 2, -1, 0, "1");
        pin_create(app, &pins, round_stack, 100 * kPadssMil, 0, 2, -1, 0, "2");
        pin_create(app, &pins, rect_stack, 200 * kPadssMil, 0, 2, -1, 0, "3");
        // The pins are placed relative to this point and end up at x = 1000, 1100 and 1200 mils, y
        // = 2000. The thermal sites of the V3.0 test use these absolute positions.
        component = cmp_create(app, dsn_component_list(app), nullptr, 1000 * kPadssMil, 2000 * kPadssMil, 0.0, 0,
                               &pins, nullptr);
        while (pins.first)
            pin_delete(app, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(component, "R1");
        gnd = net_find_or_create(app, "GND");
        vcc = net_find_or_create(app, "VCC");
        cad_connect_pin(app, gnd, "R1", "1");
        cad_connect_pin(app, vcc, "R1", "2");
        cad_connect_pin(app, gnd, "R1", "3");
        via = via_create(app, net_vias(gnd), 500 * kPadssMil, 500 * kPadssMil, round_stack, gnd);
    }
    // Builds a padstack with the same aperture on all four layers and a 36 mil drill. The template
    // is local and released at the end, while the padstack returned is the one kept by the design.
    Padstack* stack(const char* name, int dcode)
    {
        Padstack templ;
        pst_init(&templ);
        for (int n = 0; n < 4; ++n)
            pst_set_layer_dcode(&templ, lyr_find(app->current_list, n), dcode);
        pst_set_drill_size(app, 36 * kPadssMil, &templ);
        Padstack* made = pst_find_or_add(app, &templ, name);
        pst_release(&templ);
        return made;
    }
    // Counts from 0, so pin(0) is the pin named "1". Gives null when the component has fewer pins.
    CompPin* pin(int i)
    {
        CompPin* p = static_cast<CompPin*>(cmp_pins(component)->first);
        while (p && i--)
            p = pin_next(p);
        return p;
    }
    // the aperture the pin's padstack puts on design layer 1
    int inner(CompPin* p) { return pst_dcode_of_layer(pin_padstack(p), lyr_find_existing(app->current_list, 1)); }
    AppState* app;
    int round60 = -1, rect = -1;
    Padstack* round_stack = nullptr;
    Padstack* rect_stack = nullptr;
    Component* component = nullptr;
    NetRec* gnd = nullptr;
    NetRec* vcc = nullptr;
    Via* via = nullptr;
};

}  // namespace

TEST_F(PadsSectionsTest, MiscSetsAttributeValuesAndListsPlaneNets)
{
    PadssPlaneBoard board(state);
    // Values are only filled in for attributes the component already has, so two are added
    // beforehand and "Missing" is left out on purpose.
    ListHead* attrs = cmp_own_attributes(board.component);
    att_add(attrs, "", "Value", "1k");
    att_add(attrs, "", "Tolerance", "1%");
    PadssReader t(state, frame_test::read_file(pads_test::fixture("misc_v20.asc")));
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(g_pads.version, 3);
    ASSERT_EQ(pads_next_line(r), 1);
    // Code 20 is *MISC*. If the fixture had no such section, the read would fail at the end of the
    // file and the assertion would end the test instead of looping on.
    while (pads_keyword_code(r->line) != 20)
        ASSERT_EQ(pads_next_line(r), 1);
    plat::expect_box("Plane layer 5: a NET line without a net name (line 48)", plat::IDOK);
    EXPECT_EQ(pads_misc_read(r), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_STREQ(r->line, "*END*");
    // values of depth 2 only, the first word, attributes not added
    EXPECT_STREQ(att_value(att_find(attrs, "", "Value")), "10k");
    EXPECT_STREQ(att_value(att_find(attrs, "", "Tolerance")), "5%");
    EXPECT_EQ(att_find(attrs, "", "Missing"), nullptr);
    // GND and AGND on layer 2, the MIXED layer 3 without net, the NET line
    // without name on layer 5; layer 4 is no plane
    struct Pair {
        const char* net;
        int layer;
    };
    // PADS layers 2, 2, 3 and 5 as design layer numbers. A plane without a net is listed with a
    // null net, and so is the NET line that showed the box.
    const Pair expected[] = {{"GND", 1}, {"AGND", 1}, {nullptr, 2}, {nullptr, 4}};
    int i = 0;
    for (PadsPlaneNet* p = pads_plane_nets(); p; p = p->next, ++i) {
        // Keeps a list that is too long from reading past the end of the expected array.
        ASSERT_LT(i, 4);
        if (expected[i].net)
            EXPECT_STREQ(net_get_name(p->net), expected[i].net) << i;
        else
            EXPECT_EQ(p->net, nullptr) << i;
        EXPECT_EQ(p->layer->number, expected[i].layer) << i;
    }
    EXPECT_EQ(i, 4);
    // a pair already listed is not added again; layer numbers of no layer add nothing
    pads_plane_net_add(state, net_find(state, "GND"), 2);
    pads_plane_net_add(state, nullptr, -1);
    pads_plane_net_add(state, nullptr, 251);
    i = 0;
    for (PadsPlaneNet* p = pads_plane_nets(); p; p = p->next)
        ++i;
    EXPECT_EQ(i, 4);
}

// Before V3.0 every through-hole pin and via of a plane net gets a thermal
// on the plane; a rectangular pad and another net's pin keep their pads; a
// MIXED plane is left as it is.
TEST_F(PadsSectionsTest, PlaneThermalsBeforeVersionThree)
{
    PadssPlaneBoard board(state);
    g_pads.version = 3;
    // Marks PADS layer 3 as MIXED. The index counts from 1, like the layer passed to
    // pads_plane_net_add for the same plane below.
    g_pads.pads_layers[3].plane_kind = 2;
    pads_plane_net_add(state, board.gnd, 2);
    pads_plane_net_add(state, nullptr, 3);
    // The 15 mils are the difference between the thermal's two diameters: for a 60 mil pad the
    // inner one is 60 - 15 = 45.
    EXPECT_EQ(pads_plane_thermals(state, 15 * kPadssMil), 0);
    const int thermal = apt_table_find_params(state->apertures, 5, 60 * kPadssMil, 45 * kPadssMil, 0.0, nullptr,
                                              nullptr);
    ASSERT_GE(thermal, 0) << "outer 60, inner 45 mils";
    EXPECT_EQ(layer(1)->type, 2) << "a negative plane";
    EXPECT_EQ(layer(2)->type, kPadsTypeInternal) << "the MIXED plane";
    EXPECT_EQ(board.inner(board.pin(0)), thermal);
    EXPECT_EQ(pst_dcode_of_layer(pin_padstack(board.pin(0)), layer(0)), board.round60) << "other layers kept";
    // Pins 1 and 2 and the via start with the same padstack. Pin 1 must get a changed copy,
    // because a change in the shared one would put the thermal on VCC's pin as well and short
    // nothing but its own plane connection to the wrong net.
    EXPECT_EQ(board.inner(board.pin(1)), board.round60) << "VCC's pin";
    EXPECT_EQ(board.inner(board.pin(2)), board.rect) << "a rectangle gets no thermal";
    EXPECT_EQ(pst_dcode_of_layer(via_padstack(board.via), layer(1)), thermal);
    // No thermal can be made from a rectangular aperture, and this result is what leaves pin 3
    // with its pad.
    EXPECT_EQ(pads_thermal_aperture(state, board.rect, 0), -1);
}

// From V3.0 only where a route said THERMAL; a pad of size 0 on the plane
// leaves the pin without pad there.
TEST_F(PadsSectionsTest, PlaneThermalsFromVersionThreeFollowTheSites)
{
    PadssPlaneBoard board(state);
    g_pads.version = 5;
    pads_plane_net_add(state, board.gnd, 2);
    const std::int32_t x0 = 1000 * kPadssMil, y0 = 2000 * kPadssMil;
    // pin 1 with a THERMAL route end 3 units off, pin 3 with a route that said nothing
    ASSERT_NE(pads_thermal_site(0, "R1", "GND", x0 + 3, y0 - 3, 0, 1, 1), nullptr);
    ASSERT_NE(pads_thermal_site(0, "R1", "GND", x0 + 200 * kPadssMil, y0, 0, -1, 0), nullptr);
    PadsPadLayer line{};
    line.level = -2;
    line.size = 60 * kPadssMil;
    line.line_count = 1;
    // The table gets a copy because the pad line is a local variable. The site below names the via
    // in lower case and still has to be matched with this entry.
    ASSERT_NE(pads_via_add("STANDARDVIA", 36 * kPadssMil, 0, 0, pads_pad_layer_copy(line)), nullptr);
    ASSERT_NE(pads_thermal_site(1, "standardvia", "GND", 500 * kPadssMil, 500 * kPadssMil, 0, 1, 1), nullptr);
    EXPECT_EQ(pads_plane_thermals(state, 15 * kPadssMil), 0);
    const int thermal = apt_table_find_params(state->apertures, 5, 60 * kPadssMil, 45 * kPadssMil, 0.0, nullptr,
                                              nullptr);
    ASSERT_GE(thermal, 0);
    EXPECT_EQ(board.inner(board.pin(0)), thermal);
    EXPECT_EQ(board.inner(board.pin(2)), board.rect) << "no THERMAL on the route";
    EXPECT_EQ(pst_dcode_of_layer(via_padstack(board.via), layer(1)), thermal) << "the via's name ignores case";

    // a decal whose pad on the plane has size 0: the pin has no pad there
    app_job_reset(state);
    // Sites and plane nets live outside the design and survive its reset. The plane list would
    // otherwise still point to the first board's GND.
    pads_thermal_sites_free();
    pads_plane_nets_free();
    pads_tables_free();
    PadssPlaneBoard again(state);
    pads_plane_net_add(state, again.gnd, 2);
    ASSERT_NE(pads_thermal_site(0, "R1", "GND", x0, y0, 0, 1, 1), nullptr);
    // The part after the @ names the decal. The step goes from the component's name to this part,
    // from there to decal RC05, and finds the pad of size 0 for the plane's level.
    ASSERT_NE(pads_part_add("R1", "RES@RC05", 0.0), nullptr);
    PadsPadLayer hole{};
    hole.pin = 0;
    hole.line_count = 1;
    hole.level = 2;
    hole.size = 0;
    hole.drill = 36 * kPadssMil;
    ASSERT_NE(pads_decal_add("RC05", pads_pad_layer_copy(hole)), nullptr);
    EXPECT_EQ(pads_plane_thermals(state, 15 * kPadssMil), 0);
    // The route did ask for a thermal here, but size 0 wins: the pin gets neither a thermal nor
    // its old pad on the plane.
    EXPECT_EQ(again.inner(again.pin(0)), -1);
    EXPECT_EQ(pst_dcode_of_layer(pin_padstack(again.pin(0)), layer(0)), again.round60);
    EXPECT_EQ(pst_dcode_of_layer(via_padstack(again.via), layer(1)), again.round60) << "no via site";
}

TEST_F(PadsSectionsTest, ThermalSitesMergeNearbyRoutePoints)
{
    PadsThermalSite* a = pads_thermal_site(0, "U1", "N1", 1000, 2000, 3, 5, 1);
    ASSERT_NE(a, nullptr);
    // Off by 3 on each axis, which is 4.24 in a straight line and still the same site. The limit
    // of 4 is therefore applied to x and y separately.
    EXPECT_EQ(pads_thermal_site(0, "U1", "N1", 1003, 1997, 7, -1, 0), a) << "within 4 units";
    EXPECT_EQ(a->thermal, 1) << "the first point decides";
    // The first call sets layers 3 and 5, the second adds 7 to the same site. A layer of -1 sets
    // nothing.
    EXPECT_EQ(a->layer_flags[3] + a->layer_flags[5] + a->layer_flags[7], 3);
    EXPECT_EQ(a->layer_flags[0], 0);
    PadsThermalSite* b = pads_thermal_site(0, "U1", "N1", 1004, 2000, 300, -1, 0);
    EXPECT_NE(b, a) << "4 units apart is another site";
    EXPECT_EQ(pads_thermal_site(1, "U1", "N1", 1000, 2000, -1, -1, 0) == a, false) << "another kind";
    // Unlike the via names in the plane step, which are matched whatever their case.
    EXPECT_EQ(pads_find_thermal_site(0, "u1", 1000, 2000), nullptr) << "names compare exactly";
    EXPECT_EQ(pads_thermal_site_new(0, std::string(129, 'X').c_str(), "", 0, 0, 1), nullptr) << "a name too long";
}

// Pieces read straight into lists: a decal's styled pieces, the layer
// check, an arc too short to draw, and the refusals of the piece reader.
TEST_F(PadsSectionsTest, PiecesForDecalsAndTheirRefusals)
{
    g_pads.version = 5;
    const std::string pcb = "*PCB*\nMAXIMUMLAYER 4\n*END*\n";
    // A piece header holds the type, the number of corners, the width, the level and an optional
    // line style. The arc's sweep is in tenths of a degree, so 1 is 0.1 degree. With a radius of
    // 0.01 mil, or 127 units, the arc is about 0.2 units long, and its two ends fall on the same
    // point.
    PadssReader t(state, pcb + "CLOSED 3 10 1 7\n0 0\n10 0\n0 10\nCLOSED 2 10 1\n0 0\n10 0\nCIRCLE 2 10 2\n0 0\n10 0\n"
                                "OPEN 1 10 26\n0.01 0 0 1 -0.01 -0.01 0.01 0.01\n");
    ASSERT_EQ(pads_next_line(t.reader), 1);
    ASSERT_EQ(pads_read_pcb(t.reader), 0);
    ListHead outline{}, styled{};
    PadsPieceTarget target{};
    // Pieces without a line style go here, those with one go to decal_graphics.
    target.items = &outline;
    target.decal = 1;
    target.decal_graphics = &styled;
    target.origin_x = 1000 * kPadssMil;
    target.layer_check = 1;
    g_pads.full_mode = 1;
    plat::expect_box("(case 234)", plat::IDOK);
    // The result covers all four pieces: one dropped by the layer check or too short to draw does
    // not count as a failure.
    EXPECT_EQ(pads_read_pieces(t.reader, &target, 4), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // line style 7: the decal's graphics, D-code 7, the width kept, flags 129
    const std::vector<Item*> with_style = padss_items(&styled);
    ASSERT_EQ(with_style.size(), 1u);
    EXPECT_EQ(itm_aperture(with_style[0]), 7);
    EXPECT_EQ(itm_width(with_style[0]), 10 * kPadssMil);
    EXPECT_EQ(itm_flags(with_style[0]), 129);
    EXPECT_EQ(itm_layer(with_style[0]), layer(0)) << "no layer check for styled pieces";
    // without style on the top copper: moved to the silk; the circle on an
    // inner layer dropped; the arc of a tenth of a degree too short to draw
    const std::vector<Item*> plain = padss_items(&outline);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(itm_layer(plain[0]), lyr_first_of_type(layers(), kPadsTypeSilkTop));
    EXPECT_EQ(padss_points(plain[0]).front().first, 1000) << "the origin added";
    itm_list_free_items(&outline);
    itm_list_free_items(&styled);

    // A header that can't be read gives 1, since the number of corner lines to follow is then
    // unknown. Trouble with a corner, an arc or the level shows its box and still gives 0.
    const PadssRefusal cases[] = {
        {"no piece type word", "12 2 10 1\n0 0\n", "A piece type was expected in line \"12 2 10 1\" (line 4)", 1},
        {"no corner count", "OPEN X 10 1\n0 0\n", "Invalid piece header \"OPEN X 10 1\" (line 4)", 1},
        {"a copper header", "COPCLS 4 10\n", "Invalid copper piece header", 1},
        {"a missing corner", "OPEN 2 10 1\n0 0\nX\n", "Corner point missing in line \"X\" (line 6)", 0},
        {"an arc without angles", "OPEN 2 10 1\n0 0\n5 5 X 1 0 0 10 10\n", "Arc without its begin and sweep", 0},
        {"an arc without box", "OPEN 2 10 1\n0 0\n5 5 0 900 0 0\n", "Arc without its bounding box", 0},
        {"a copper arc without box", "COPCLS 3 10 1\n0 0\n5 5 0 900\n10 0\n", "Copper outline arc without its bounding box", 0},
        {"a level of no layer", "OPEN 2 10 -4\n0 0\n1 1\n", "Yikes", 0},
    };
    for (const PadssRefusal& c : cases)
        check_refusal(pcb, c, [](PadsReader* r) {
            ListHead list{};
            PadsPieceTarget plain_target{};
            // Only the item list is set, so these pieces are read as plain drawing without decal
            // graphics, origin or layer check.
            plain_target.items = &list;
            const int result = pads_read_pieces(r, &plain_target, 1);
            itm_list_free_items(&list);
            return result;
        });
}

// A piece whose level names no layer, of each kind that takes its layer
// from the level: the box "Yikes" captioned "Illegal LyrId", and nothing
// made of the piece; the piece after it is read.
TEST_F(PadsSectionsTest, APieceOnALevelOfNoLayerShowsTheYikesBoxAndIsPassedOver)
{
    g_pads.version = 5;
    const char* const pieces[] = {"OPEN 2 10 -4\n0 0\n1 1\n", "CIRCLE 2 10 -4\n0 0\n10 0\n",
                                  "COPCLS 3 10 -4\n0 0\n10 0\n0 10\n", "COPCIR 2 10 -4\n0 0\n10 0\n"};
    for (const char* piece : pieces) {
        SCOPED_TRACE(piece);
        PadssReader t(state, std::string("*PCB*\nMAXIMUMLAYER 2\n*END*\n") + piece + "OPEN 2 10 1\n0 0\n5 5\n");
        ASSERT_EQ(pads_next_line(t.reader), 1);
        ASSERT_EQ(pads_read_pcb(t.reader), 0);
        // Starts a fresh log after the setup lines are read, so that the front entry below is this
        // piece's box. The expectation has to come after it.
        plat::test_begin();
        plat::expect_box("Illegal LyrId", plat::IDOK);
        ListHead list{};
        PadsPieceTarget target{};
        target.items = &list;
        // Two pieces are asked for. The second can only be read if the corner lines of the refused
        // one were used up as well.
        EXPECT_EQ(pads_read_pieces(t.reader, &target, 2), 0);
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_FALSE(plat::ui_log().empty());
        const plat::UiLogEntry& box = plat::ui_log().front();
        EXPECT_EQ(box.kind, "box");
        EXPECT_EQ(box.caption, "Illegal LyrId");
        EXPECT_EQ(box.text, "Yikes");
        const std::vector<Item*> made = padss_items(&list);
        ASSERT_EQ(made.size(), 1u) << "only the piece after it";
        EXPECT_EQ(itm_layer(made[0]), pads_layer(state, 1));
        itm_list_free_items(&list);
    }
}

TEST_F(PadsSectionsTest, LinesSectionRefusals)
{
    // An item with zero pieces makes the next line another item header, which is why the corner in
    // the first case is refused. Keepouts are not drawn, but their pieces still need a corner
    // count, as it tells how many lines to skip.
    const PadssRefusal cases[] = {
        {"a corner where an item was due", "A LINES 0 0 0 0\n10 10\n*END*\n", "Invalid item header \"10 10\" (line 5)", 1},
        {"no piece count", "A LINES 0 0 X 0\n*END*\n", "Invalid item header", 1},
        {"an unknown item type", "A CURVES 0 0 1\n*END*\n", "Invalid item header", 1},
        {"an item word alone is passed over", "LINES\nA LINES 0 0 0 0\n*END*\n", "", 0},
        {"a keepout without corner count", "K KEEPOUT 0 0 1\nKPTCLS\n*END*\n", "Piece header without corner count", 1},
        {"a keepout is skipped", "K KEEPOUT 0 0 2\nKPTCLS 2 0 1\n0 0\n1 1\nKPTCIR 2 0 1\n0 0\n1 1\n*END*\n", "", 0},
    };
    for (const PadssRefusal& c : cases) {
        app_job_reset(state);
        check_refusal("*PCB*\nMAXIMUMLAYER 2\n*LINES*\n", c, [&](PadsReader* r) {
            const int result = pads_lines_read(r);
            // A refused section may stop anywhere, so the place of the reader and the empty design
            // are checked only for accepted cases.
            if (result == 0) {
                EXPECT_STREQ(r->line, "*END*") << c.what;
                EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr) << c.what;
            }
            return result;
        });
    }
}

// A V3.0 file of drawing, texts and a plane imports whole: the board
// outline, the net's copper, the texts, the named layers and the plane.
TEST_F(PadsSectionsTest, DrawingFileImports)
{
    // The import is to run with the recording as the application has it, so the level pushed by
    // SetUp is taken off first and put back afterwards for TearDown to pop.
    undo_pop_recording();
    // Here 1 means success, unlike the section readers, which return 0.
    EXPECT_EQ(pads_import(state, 0, 0, pads_test::fixture("drawing_v30.asc").c_str()), 1);
    undo_push_recording(0);
    LayerRec* plane = lyr_find_existing(layers(), 1);
    ASSERT_NE(plane, nullptr);
    EXPECT_STREQ(plane->name, "Ground");
    EXPECT_EQ(plane->type, 2) << "the CAM plane is a negative plane";
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> copper = padss_items(net_items(gnd));
    ASSERT_EQ(copper.size(), 1u);
    // The copper lies on the plane's own layer and belongs to GND, so it is found in the net's
    // list and not among the three drawing items below.
    EXPECT_EQ(itm_layer(copper[0]), plane);
    EXPECT_FALSE(itm_is_highlighted(copper[0])) << "the copper mark is cleared at the end";
    const std::vector<Item*> items = padss_items(dsn_item_list(state));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(itm_layer(items[0])->name, "PadsBorderLyr");
    EXPECT_STREQ(items[1]->u.text.string, "TOP COPPER");
    EXPECT_STREQ(itm_layer(items[1])->name, "Top");
    EXPECT_STREQ(items[2]->u.text.string, "ASSEMBLY NOTE");
    EXPECT_DOUBLE_EQ(items[2]->u.text.style->angle, 90.0);
    EXPECT_EQ(itm_layer(items[2])->number, 25);
    EXPECT_EQ(pads_plane_nets(), nullptr) << "freed after the import";
}
