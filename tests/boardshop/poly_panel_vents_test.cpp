// Panel vents: pattern switches, the fill settings of dot and hatch
// patterns, the vented area against shapely (images, placed symbols, the
// galvanic frame), rendering partial-free dot vents, and the "*PE_VENT"
// block read back to the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/raster_records.h"

#include "panel_fixture.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

using panel_test::kInch;

TEST(PanelVentRecord, APatternKindClearsTheFlagsItExcludes)
{
    struct Case {
        const char* name;
        int kind;
        int galvanic, offset, outline, no_partials;  // after
    };
    const Case cases[] = {
        {"solid clears the pattern flags", 0, 1, 0, 0, 0},
        {"dots clear galvanic", 1, 0, 1, 1, 1},
        {"hatch clears galvanic", 2, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        PanelVent* v = pnl_vent_new();
        ASSERT_NE(v, nullptr);
        v->galvanic = v->offset_pattern = v->outline = v->no_partials = 1;
        pnl_vent_set_pattern(v, c.kind);
        EXPECT_EQ(v->pattern, c.kind) << c.name;
        EXPECT_EQ(v->galvanic, c.galvanic) << c.name;
        EXPECT_EQ(v->offset_pattern, c.offset) << c.name;
        EXPECT_EQ(v->outline, c.outline) << c.name;
        EXPECT_EQ(v->no_partials, c.no_partials) << c.name;
        pnl_vent_destroy(v);
    }
}

TEST(PanelVentRecord, NamesAreOneWordOfAtMost79Characters)
{
    const struct {
        std::string name;
        int valid;
    } cases[] = {
        {"Vent1", 1}, {std::string(79, 'v'), 1}, {std::string(80, 'v'), 0}, {"two words", 0}, {"tab\there", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pnl_vent_name_valid(c.name.c_str()), c.valid) << c.name;
}

TEST(PanelVentRecord, HatchAnglesAreWrappedByHalfTurns)
{
    const double cases[][2] = {{270.0, 90.0}, {180.0, 180.0}, {-45.0, 135.0}, {-0.0005, -0.0005}, {540.5, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(pnl_vent_wrap_angle(c[0]), c[1], 1e-9) << c[0];
}

class PanelVents : public panel_test::PanelFixture {
protected:
    void TearDown() override
    {
        if (coupon_) {
            pnl_model_reset(panel);
            sym_delete(state, &coupon_);
        }
        panel_test::PanelFixture::TearDown();
    }
    PanelVent* vent(const char* name)
    {
        PanelVent* v = pnl_vent_new();
        pnl_vent_set_name(v, name);
        pnl_vents_append(&panel->vents, v);
        return v;
    }
    // a 1 in square symbol placed with its lower-left corner at (x, y)
    void coupon_at(std::int32_t x, std::int32_t y)
    {
        if (!coupon_) {
            coupon_ = sym_new("Coupon", 0, 0);
            const Box box{0, kInch, kInch, 0};
            sym_box_set(coupon_, &box);
        }
        sym_inst_append(panel->symbol_insts, sym_inst_new(coupon_, x, y, 0.0, nullptr));
    }
    static double area(ListHead* items)
    {
        double a = 0;
        for (Item* it = itm_first(items); it; it = itm_next(it))
            a += poly_item_area(it);
        return a;
    }
    SymbolDef* coupon_ = nullptr;
};

TEST_F(PanelVents, DotAndHatchPatternsAskForTheirAperturesAndWords)
{
    PanelVent* v = vent("Dots");
    pnl_vent_set_pattern(v, 1);
    v->dots[0] = VentDotLine{1, 1, 254000, 1270000, 0, -1};
    v->dots[1] = VentDotLine{1, 2, 381000, 1270000, 635000, -1};
    v->dot_y_step = 1100000;
    v->offset_pattern = 1;
    v->pattern_offset_x = 1000;
    v->pattern_offset_y = 2000;
    FillSettings fs{};
    int flag = -1;
    ASSERT_EQ(pnl_vent_fill_settings(v, state, &flag, &fs), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(fs.word[kFwType], kFillDcode);
    EXPECT_EQ(fs.word[kFwMethod], kFillVector);
    ASSERT_GE(v->dots[0].aperture, 0);
    ASSERT_GE(v->dots[1].aperture, 0);
    Aperture* square = apt_table_get(state->apertures, v->dots[1].aperture);
    EXPECT_EQ(apt_type(square), 2);
    EXPECT_EQ(apt_size_x(square), 381000);
    EXPECT_EQ(fs.word[6], apt_dcode_of_index(v->dots[0].aperture));
    EXPECT_EQ(fs.word[7], apt_dcode_of_index(v->dots[1].aperture));
    EXPECT_EQ(fs.word[13], 635000);
    EXPECT_EQ(fs.word[15], 1270000);
    EXPECT_EQ(fs.word[17], 1100000);
    EXPECT_EQ(fs.word[kFwFlags] & kFillFlagPhase, kFillFlagPhase);
    EXPECT_EQ(fs.word[20], 1000);
    EXPECT_EQ(fs.word[21], 2000);
    // the aperture is made once
    const int index = v->dots[0].aperture;
    pnl_vent_fill_settings(v, state, &flag, &fs);
    EXPECT_EQ(v->dots[0].aperture, index);

    PanelVent* h = vent("Hatch");
    pnl_vent_set_pattern(h, 2);
    h->hatch[0] = VentHatchLine{1, 127000, 1270000, 45.5, -1};
    h->hatch[1] = VentHatchLine{0, 127000, 1270000, 90.0, -1};
    h->hatch[2] = VentHatchLine{1, 254000, 2540000, 134.4, -1};
    ASSERT_EQ(pnl_vent_fill_settings(h, state, &flag, &fs), 1);
    EXPECT_EQ(fs.word[kFwType], kFillHatched);
    EXPECT_EQ(fs.word[9], 46);  // 45.5 degrees, half away from zero
    EXPECT_EQ(fs.word[10], 0);  // a disabled line stays out
    EXPECT_EQ(fs.word[11], 134);
    EXPECT_EQ(h->hatch[1].aperture, -1);
    EXPECT_EQ(apt_size_x(apt_table_get(state->apertures, h->hatch[2].aperture)), 254000);
    EXPECT_EQ(fs.word[17], 2540000);
    EXPECT_EQ(fs.word[kFwFlags] & kFillFlagPhase, 0);

    PanelVent* solid = vent("Solid");
    ASSERT_EQ(pnl_vent_fill_settings(solid, state, &flag, &fs), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(fs.word[kFwType], kFillSolid);
    EXPECT_EQ(fs.word[kFwMethod], kFillRaster);
}

// The vented area is the panel box less its edge offset and less the
// images' outlines and the grown boxes of the placed symbols; a galvanic
// vent keeps only the frame. Areas in square inches against shapely.
TEST_F(PanelVents, TheVentedAreaMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    panel_size(10 * kInch, 8 * kInch);
    ASSERT_NE(image_at(kInch, kInch, 2 * kInch, 2 * kInch), nullptr);
    StepImage* second = image_at(5 * kInch, 2 * kInch, 2 * kInch, 2 * kInch);
    ASSERT_NE(second, nullptr);
    coupon_at(kInch / 2, 3 * kInch);
    PanelVent* v = vent("Solid");
    v->panel_offset = kInch / 10;
    v->symbol_offset = kInch / 4;
    const double unit = double(kInch) * double(kInch) / 1e6;  // square inch in poly_item_area's units

    const std::string script = R"(
import sys
from shapely.geometry import box
from shapely.ops import unary_union
for line in open(sys.argv[1]):
    v = [float(x) for x in line.split()]
    outer = box(*v[0:4])
    holes = [box(*v[i:i + 4]) for i in range(4, len(v), 4)]
    print(outer.difference(unary_union(holes)).area)
)";
    // outer box, then the clearances: the images and the grown symbol
    const std::string images = " 1 1 3 3 5 2 7 4 0.25 2.75 1.75 4.25";
    std::ostringstream in;
    in << "0.1 0.1 9.9 7.9" << images << "\n";
    // galvanic: the frame between 0.1 and 1.1 in from the edge
    in << "0.1 0.1 9.9 7.9 1.1 1.1 8.9 6.9 0.25 2.75 1.75 4.25\n";
    // the second image moved onto the first
    in << "0.1 0.1 9.9 7.9 1 1 3 3 2 1 4 3 0.25 2.75 1.75 4.25\n";
    const std::vector<double> want = poly_test::oracle(script, in.str());
    ASSERT_EQ(want.size(), 3u);

    const double solid = area(pnl_vent_items(panel, v)) / unit;
    EXPECT_NEAR(solid, want[0], 1e-6);

    PanelVent* g = vent("Frame");
    g->panel_offset = kInch / 10;
    g->symbol_offset = kInch / 4;
    g->galvanic = 1;
    g->galvanic_width = kInch;
    EXPECT_NEAR(area(pnl_vent_items(panel, g)) / unit, want[1], 1e-6);

    // the clearances are taken afresh each time the items are asked for
    second->loc_x = 2 * kInch;
    second->loc_y = kInch;
    pnl_image_recompute_boxes(second);
    EXPECT_NEAR(area(pnl_vent_items(panel, v)) / unit, want[2], 1e-6);
}

TEST_F(PanelVents, AnImageOffsetGrowsTheBoundaryTheImagesKeepClearOf)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    panel_size(10 * kInch, 8 * kInch);
    ASSERT_NE(image_at(kInch, kInch, 2 * kInch, 2 * kInch), nullptr);
    PanelVent* v = vent("Grown");
    v->image_offset = kInch / 5;
    pnl_vents_compute_boundaries(state, panel);
    ASSERT_NE(v->boundary, nullptr);
    const double unit = double(kInch) * double(kInch) / 1e6;
    const std::vector<double> want = poly_test::oracle(R"(
from shapely.geometry import box
print(box(0, 0, 10, 8).difference(box(1, 1, 3, 3).buffer(0.2, join_style=2)).area)
)",
                                                       "");
    ASSERT_EQ(want.size(), 1u);
    // the rule library grows the outline with sharp corners
    EXPECT_NEAR(area(pnl_vent_items(panel, v)) / unit, want[0], 1e-6);
    pnl_vents_drop_boundaries(panel);
    EXPECT_EQ(v->boundary, nullptr);
}

TEST_F(PanelVents, ADotVentWithItsSecondRowLeftAtItsDefaultsFillsItsFirstRow)
{
    panel_size(4 * kInch, 3 * kInch);
    PanelVent* v = vent("Dots");
    pnl_vent_set_pattern(v, 1);
    // row 1 set as a macro sets it; row 2 as a new vent has it: enabled, size and step 0
    v->dots[0] = VentDotLine{1, 1, 508000, 1270000, 0, -1};
    v->dot_y_step = 1270000;
    ASSERT_NE(lyr_find(state->lists[0], 0), nullptr);
    ASSERT_EQ(pnl_vent_add_layer(state, v, 0), 1);
    FillSettings fs{};
    ASSERT_EQ(pnl_vent_fill_settings(v, state, nullptr, &fs), 1);
    EXPECT_EQ(fs.word[kFwLineDcode + 1], 0) << "the zero-step row is not used";
    EXPECT_EQ(v->dots[1].aperture, -1) << "and gets no aperture";
    pnl_vent_forget_area(v);
    ListHead* shown = pnl_vent_items(panel, v);
    ASSERT_NE(itm_first(shown), nullptr);
    ListHead* flashes = nullptr;
    ASSERT_EQ(poly_fill_flashes(itm_first(shown), &flashes), 0);
    ASSERT_NE(flashes, nullptr);
    // every other 100-mil row across the 4 x 3 in panel: 40 dots a row, 15 rows
    EXPECT_GE(flashes->count, 500);
}

TEST_F(PanelVents, AHatchVentWithLinesLeftAtTheirDefaultsHatchesWithItsFirstLine)
{
    panel_size(4 * kInch, 3 * kInch);
    PanelVent* v = vent("Hatch");
    pnl_vent_set_pattern(v, 2);
    // line 1 as a macro sets it (10 mil every 100 mil at 45 degrees); lines 2
    // and 3 as a new vent has them: enabled, width and spacing 0
    v->hatch[0].width = 127000;
    v->hatch[0].spacing = 1270000;
    v->hatch[0].angle = 45.0;
    ASSERT_NE(lyr_find(state->lists[0], 1), nullptr);
    ASSERT_EQ(pnl_vent_add_layer(state, v, 1), 1);
    FillSettings fs{};
    ASSERT_EQ(pnl_vent_fill_settings(v, state, nullptr, &fs), 1);
    EXPECT_NE(fs.word[kFwLineDcode], 0);
    EXPECT_EQ(fs.word[kFwLineDcode + 1], 0) << "the zero-spacing lines are not used";
    EXPECT_EQ(fs.word[kFwLineDcode + 2], 0);
    pnl_vent_forget_area(v);
    ListHead* shown = pnl_vent_items(panel, v);
    ASSERT_NE(itm_first(shown), nullptr);
    ListHead* strokes = itm_poly_fill_lines(itm_first(shown));
    ASSERT_NE(strokes, nullptr);
    // 45-degree lines 100 mil apart across a 4 x 3 in box: about 50
    EXPECT_GE(strokes->count, 40);
    EXPECT_LE(strokes->count, 80);
}

TEST_F(PanelVents, APartialFreeDotVentShowsNothingUntilItIsRendered)
{
    panel_size(4 * kInch, 3 * kInch);
    LayerRec* layer = lyr_find(state->lists[0], 0);
    ASSERT_NE(layer, nullptr);
    PanelVent* v = vent("Dots");
    pnl_vent_set_pattern(v, 1);
    v->no_partials = 1;
    v->dots[0] = VentDotLine{1, 1, 254000, 2540000, 0, -1};
    v->dots[1].enabled = 0;
    v->dot_y_step = 2540000;
    ASSERT_EQ(pnl_vent_add_layer(state, v, 0), 1);
    EXPECT_EQ(pnl_vent_add_layer(state, v, 0), 0);  // not twice
    ListHead* shown = pnl_vent_items(panel, v);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(itm_first(shown), nullptr);
    const int before = panel->items->count;
    ASSERT_EQ(pnl_render_vents(state), 1);
    ASSERT_GT(panel->items->count, before);
    int pads = 0;
    for (Item* it = itm_first(panel->items); it; it = itm_next(it)) {
        EXPECT_EQ(it->layer, layer);
        ListHead* flashes = nullptr;
        if (poly_fill_flashes(it, &flashes) == 0 && flashes)
            pads += flashes->count;
    }
    EXPECT_GT(pads, 0);
}

TEST_F(PanelVents, AnOutlinedHatchVentStrokesItsBorderAndHoles)
{
    panel_size(10 * kInch, 8 * kInch);
    ASSERT_NE(image_at(kInch, kInch, 2 * kInch, 2 * kInch), nullptr);
    PanelVent* v = vent("Hatch");
    pnl_vent_set_pattern(v, 2);
    v->outline = 1;
    v->hatch[0] = VentHatchLine{1, 127000, 2540000, 45.0, -1};
    v->hatch[1] = VentHatchLine{1, 254000, 2540000, 135.0, -1};
    v->hatch[2].enabled = 0;
    ASSERT_NE(pnl_vent_items(panel, v), nullptr);
    ListHead* lines = pnl_vent_outline_items(v);
    ASSERT_NE(lines, nullptr);
    // the border and the one hole, with the widest line's aperture
    EXPECT_EQ(lines->count, 2);
    for (Item* it = itm_first(lines); it; it = itm_next(it)) {
        EXPECT_EQ(it->aperture, v->hatch[1].aperture);
        EXPECT_EQ(it->width, -1);
    }
    v->outline = 0;
    EXPECT_EQ(pnl_vent_outline_items(v), nullptr);
}

TEST_F(PanelVents, TheVentBlockReadsBackToTheSameBytes)
{
    PanelVent* v = vent("Plating_A");
    pnl_vent_set_pattern(v, 2);
    v->panel_offset = 127000;
    v->image_offset = 254000;
    v->symbol_offset = 381000;
    v->galvanic_width = 12700000;
    v->pattern_offset_x = 10;
    v->pattern_offset_y = 20;
    v->polarity = 1;
    v->outline = 1;
    v->hatch[1] = VentHatchLine{0, 127000, 2540000, 45.5, 7};
    v->dots[1] = VentDotLine{1, 2, 254000, 1270000, 635000, 3};
    v->dot_y_step = 1270000;
    ASSERT_NE(lyr_find(state->lists[0], 0), nullptr);
    ASSERT_NE(lyr_find(state->lists[0], 2), nullptr);
    ASSERT_EQ(pnl_vent_add_layer(state, v, 0), 1);
    ASSERT_EQ(pnl_vent_add_layer(state, v, 2), 1);
    vent("Second");
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_vents_write(&panel->vents, f), 0);
    const std::string first = panel_test::stream_text(f);
    std::fclose(f);
    EXPECT_NE(first.find("*PE_VENT Plating_A\nVENTPANELOFFSET 127000\n"), std::string::npos) << first;
    EXPECT_NE(first.find("VENTDOTPATLINE 2 1 Square 254000 1270000 635000 3\n"), std::string::npos) << first;
    EXPECT_NE(first.find("VENTHATCHPATLINE 2 0 127000 2540000 45.500000 7\n"), std::string::npos) << first;
    EXPECT_NE(first.find("*PE_VENTLAYERS\nVENTLAYER 1\nVENTLAYER 3\n*END_PE_VENTLAYERS\n"), std::string::npos)
        << first;
    EXPECT_EQ(first.substr(first.size() - 14), "*END_PEVENTS\n\n") << first;

    PanelVentList read{};
    std::FILE* in = panel_test::text_stream(first);
    char word[32] = "";
    ASSERT_EQ(std::fscanf(in, "%31s", word), 1);
    ASSERT_EQ(pnl_vents_read(state, &read, in), 1);
    std::fclose(in);
    ASSERT_EQ(read.count, 2);
    std::FILE* again = std::tmpfile();
    ASSERT_EQ(pnl_vents_write(&read, again), 0);
    EXPECT_EQ(panel_test::stream_text(again), first);
    std::fclose(again);
    pnl_vents_clear(&read);
}

// Shape names of more than one word ("Thermal Round", "Thermal Sq Rnd") are
// written as they are and read back whole, the numbers after them in place;
// a one-word name followed by something that extends no name leaves the
// following keyword to the block.
TEST_F(PanelVents, DotRowsOfShapeNamesWithBlanksReadBack)
{
    const int shapes[] = {1, 5, 11, 13, 24, 26, 27};
    for (int shape : shapes) {
        PanelVent* v = vent("Rows");
        v->dots[0] = VentDotLine{1, shape, 254000, 1270000, 635000, 3};
        v->dots[1] = VentDotLine{0, 1, 127000, 2540000, 0, -1};
        v->dot_y_step = 1100000;
        std::FILE* f = std::tmpfile();
        ASSERT_EQ(pnl_vents_write(&panel->vents, f), 0);
        const std::string first = panel_test::stream_text(f);
        std::fclose(f);
        const std::string line = std::string("VENTDOTPATLINE 1 1 ") + apt_type_long_name(shape) +
                                 " 254000 1270000 635000 3\n";
        EXPECT_NE(first.find(line), std::string::npos) << first;
        PanelVentList read{};
        std::FILE* in = panel_test::text_stream(first);
        char word[32] = "";
        ASSERT_EQ(std::fscanf(in, "%31s", word), 1);
        ASSERT_EQ(pnl_vents_read(state, &read, in), 1);
        std::fclose(in);
        ASSERT_EQ(read.count, 1) << shape;
        const VentDotLine& d = read.first->dots[0];
        EXPECT_EQ(d.shape, shape);
        EXPECT_EQ(d.size, 254000) << shape;
        EXPECT_EQ(d.x_step, 1270000) << shape;
        EXPECT_EQ(d.x_offset, 635000) << shape;
        EXPECT_EQ(d.aperture, 3) << shape;
        EXPECT_EQ(read.first->dots[1].size, 127000) << shape;
        EXPECT_EQ(read.first->dot_y_step, 1100000) << shape;
        std::FILE* again = std::tmpfile();
        ASSERT_EQ(pnl_vents_write(&read, again), 0);
        EXPECT_EQ(panel_test::stream_text(again), first);
        std::fclose(again);
        pnl_vents_clear(&read);
        pnl_vents_clear(&panel->vents);
    }
    const std::string cut = "*PE_VENTS\n*PE_VENT Cut\nVENTDOTPATLINE 1 1 Thermal VENTDOTPATYSTEP 77\n"
                            "VENTDOTPATLINE 2 1 Thermal Round\n*END_PE_VENT\n*END_PEVENTS\n";
    PanelVentList read{};
    std::FILE* in = panel_test::text_stream(cut);
    char word[32] = "";
    ASSERT_EQ(std::fscanf(in, "%31s", word), 1);
    ASSERT_EQ(pnl_vents_read(state, &read, in), 1);
    std::fclose(in);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.first->dot_y_step, 77);
    EXPECT_EQ(read.first->dots[0].shape, 1);  // rows without their numbers stay as made
    EXPECT_EQ(read.first->dots[1].shape, 1);
    pnl_vents_clear(&read);
}

// Names are read within the room of the record: a longer one drops its
// block, the blocks after it are read; negative pattern offsets read as 0.
TEST_F(PanelVents, AnOverlongNameDropsItsBlock)
{
    const std::string text = "*PE_VENT " + std::string(100, 'n') +
                             "\nVENTPANELOFFSET 5\n*PE_VENTLAYERS\nVENTLAYER 1\n*END_PE_VENTLAYERS\n*END_PE_VENT\n"
                             "*PE_VENT " +
                             std::string(79, 'k') +
                             "\nVENTPATTERNOFFSET -4 9\nVENTPANELOFFSET 6\n*END_PE_VENT\n*END_PEVENTS\n";
    PanelVentList read{};
    std::FILE* in = panel_test::text_stream(text);
    ASSERT_EQ(pnl_vents_read(state, &read, in), 1);
    std::fclose(in);
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(std::string(read.first->name), std::string(79, 'k'));
    EXPECT_EQ(read.first->panel_offset, 6);
    EXPECT_EQ(read.first->pattern_offset_x, 0);
    EXPECT_EQ(read.first->pattern_offset_y, 9);
    pnl_vents_clear(&read);
}

TEST_F(PanelVents, AVentDrawnIntoABitmapFillsItsLayerAndClearsWithTheOppositePolarity)
{
    panel_size(10 * kInch, 8 * kInch);
    ASSERT_NE(image_at(kInch, kInch, 2 * kInch, 2 * kInch), nullptr);
    PanelVent* v = vent("Solid");
    v->panel_offset = kInch / 10;
    LayerRec* top = lyr_find(state->current_list, 0);
    LayerRec* other = lyr_find(state->current_list, 1);
    ASSERT_EQ(pnl_vent_add_layer(state, v, 0), 1);
    const std::int32_t p = kInch / 100;
    RasterBitmap* b = nullptr;
    ASSERT_EQ(rst_bitmap_create(&b, p, 10 * kInch, 8 * kInch), 0);
    rst_bitmap_centre(b, 5 * kInch, 4 * kInch);
    const auto at = [&](double x, double y) {
        return rst_pixel_test(b, int(rst_rdiv(p, std::int64_t(x * kInch) - b->minx)),
                              int(rst_rdiv(p, std::int64_t(y * kInch) - b->miny)));
    };
    // 9.8 x 7.8 in less the 2 x 2 in image, in 0.01 in pixels
    const double vented = (9.8 * 7.8 - 4.0) * 1e4, rim = (2 * (9.8 + 7.8) + 8) * 100;
    RasterStamp* cache = nullptr;
    EXPECT_EQ(rst_draw_vents(state, top, b, &cache, 1), 0);
    EXPECT_NEAR(double(rst_count(b)), vented, rim);
    EXPECT_EQ(at(5, 5), 1);
    EXPECT_EQ(at(2, 2), 0) << "the image is kept clear";
    EXPECT_EQ(at(0.05, 4), 0) << "the panel offset";
    // a filled bitmap drawn clear: the vent cleared, its clearance set again
    rst_bitmap_fill(b);
    const double all = double(rst_count(b));
    EXPECT_EQ(rst_draw_vents(state, top, b, &cache, -1), 0);
    EXPECT_NEAR(double(rst_count(b)), all - vented, rim);
    EXPECT_EQ(at(5, 5), 0);
    EXPECT_EQ(at(2, 2), 1);
    // on a clear bitmap only the clearance (the image's box) is set
    rst_clear_bitmap(b);
    EXPECT_EQ(rst_draw_vents(state, top, b, &cache, -1), 0);
    EXPECT_NEAR(double(rst_count(b)), 4.0 * 1e4, 8 * 100);
    EXPECT_EQ(at(2, 2), 1);
    // a layer the vent does not list draws nothing
    rst_clear_bitmap(b);
    EXPECT_EQ(rst_draw_vents(state, other, b, &cache, 1), 0);
    EXPECT_EQ(rst_count(b), 0);
    rst_free_stamps(&cache);
    rst_free_bitmap(&b);
}

}  // namespace
