// Opening one design after another: the job reset between them frees what the
// first design owned (loose pads, vias, footprints, custom apertures,
// components, items), so the second holds exactly what its file holds, and
// the built-in stroke font comes back from its own file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/font.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"

namespace {

// A small second board: two layers, a footprint with one placed component,
// a via and two loose pads.
const char* const kDresetSecond = R"(*STATUSB
MODE Cam
DATABASE second.pcb
VERSION 7.0
DBVERSION 6.499900
DB_EXT -12700000 -12700000 12700000 12700000
*END_STATUS

*SETTINGS
UNIT 1
*END_SETTINGS

*LAYERSWID4
0 Top 0  2  2 0 0 0 0
1 Bottom 3  4  4 0 0 0 0
*END_LAYERS

*APERTURES2 2
10  Round d:254000
13  Square s:1600000 a:0.000000
*END_APERTURES

*PADSTKS
PSTK_TOOLTBL 0
*PADSTACK2 0 2 "VIA" 0
0 10 1 10 
*PSTKPARMS2 0 0 1 0 0 0
*END_PADSTKS

*GRAPHIC
LAYER 0
WIDTH 254000
APERID 10
FILL 0
GR_ID 0
LINE 2 0 0 1000000 0 0
*END_GRAPHIC

*FP_LIBRARY Footprints
*FP SMALL
ANCHOR 0 0
*PINS3 1
0 0 1 -1 0 13 1 0 ?
*END_PINS

*END_FP

*END_FP_LIBRARY

*CMP_LIST
*CMP SMALL
LOC 1000000 1000000
ANGLE 0.000000
FLIP 0
STEP&REPEAT 0
*REFDES_STR "X1"
*DEVNAME_STR "PART"
*END_CMP

*END_CMP_LIST

*VIAS1 1
5000000 5000000 0 0 1
*END_VIAS

*PADS1 2
2000000 2000000 0 13 0 1
3000000 2000000 1 13 0 2
*END_PADS
)";

// A board whose font section brings its own, one-glyph "SIMPLE.EFN".
const char* const kDresetOwnFont = R"(*STATUSB
MODE Cam
DATABASE font.pcb
VERSION 7.0
DBVERSION 6.499900
DB_EXT -12700000 -12700000 12700000 12700000
*END_STATUS

*SETTINGS
UNIT 1
*END_SETTINGS

*FONTS
FONTHEADER2 7500 2500 65 65 65 ASCII SIMPLE.EFN "Simple"
FONTCHAR 65 5000
FONTLINE 2 0 0 0 5000 7500 0
*END_FONTS
)";

// One tally per kind of object a design owns. The zero defaults let DresetCounts{} stand for an
// empty job, which is what a bare reset has to leave behind.
struct DresetCounts {
    int items = 0, pads = 0, vias = 0, footprints = 0, caps = 0, components = 0;
    bool operator==(const DresetCounts& o) const
    {
        return items == o.items && pads == o.pads && vias == o.vias && footprints == o.footprints &&
               caps == o.caps && components == o.components;
    }
};

// googletest finds this overload through the type's own namespace, so a failed comparison prints
// the six counts by name instead of raw bytes.
void PrintTo(const DresetCounts& c, std::ostream* os)
{
    *os << "{items " << c.items << ", pads " << c.pads << ", vias " << c.vias << ", footprints " << c.footprints
        << ", caps " << c.caps << ", components " << c.components << "}";
}

// Walks each list to its end rather than reading a stored total, so an object left over from an
// earlier design is counted if it is still linked.
DresetCounts dreset_counts(AppState* s)
{
    DresetCounts c;
    for (Item* i = itm_first(dsn_item_list(s)); i; i = itm_next(i))
        ++c.items;
    // The pad and via lists may have no head at all; that counts as zero, the same as an empty
    // list.
    if (ListHead* pads = dsn_pad_list(s))
        for (auto* p = static_cast<PadNode*>(pads->first); p; p = pad_next_raw(p))
            ++c.pads;
    if (ListHead* vias = dsn_via_list(s))
        for (auto* v = static_cast<Via*>(vias->first); v; v = via_next(v))
            ++c.vias;
    for (FootprintDef* f = lib_fp_first(dsn_footprint_list(s, 0)); f; f = lib_fp_next(f))
        ++c.footprints;
    for (CapRec* cap = cap_first(dsn_cap_list(s, 0)); cap; cap = cap->next)
        ++c.caps;
    for (Component* k = cmp_first(s); k; k = cmp_next(k))
        ++c.components;
    return c;
}

class DesignReset : public design_test::StartedDesign {
protected:
    // File Open's order: reset the job, then read the design.
    void open_text(const std::string& text)
    {
        // The reset has to come before the read, because the tests below count what the job holds
        // after both.
        app_job_reset(state);
        std::FILE* f = design_test::stream_of(text);
        // A fatal assertion leaves only this helper, which keeps a null stream away from dsn_read
        // and fclose; the calling test itself goes on.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
    // The path is joined without a separator, so the directory macro must end in a slash.
    void open_demo() { open_text(frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb")); }
};

TEST_F(DesignReset, SecondDesignHoldsOnlyItsOwnData)
{
    // Read into a job with no design before it, the small board gives the baseline. Its two PADS1
    // entries are the whole pad count: the one pin of footprint SMALL is not counted as a loose
    // pad.
    open_text(kDresetSecond);
    const DresetCounts alone = dreset_counts(state);
    EXPECT_EQ(alone.items, 1);
    EXPECT_EQ(alone.pads, 2);
    EXPECT_EQ(alone.vias, 1);
    EXPECT_EQ(alone.footprints, 1);
    EXPECT_EQ(alone.components, 1);

    open_demo();
    const DresetCounts demo = dreset_counts(state);
    // The demo must own something of each kind checked here, or the last comparison could not show
    // that the reset freed that kind.
    EXPECT_GT(demo.pads, 0);
    EXPECT_GT(demo.footprints, 1);
    EXPECT_GT(demo.caps, 0);
    EXPECT_GT(demo.components, 1);
    EXPECT_GT(demo.items, 0);

    open_text(kDresetSecond);
    // Comparing the whole struct also covers caps, which has no expected number of its own above.
    EXPECT_EQ(dreset_counts(state), alone);
}

TEST_F(DesignReset, SameDesignOpenedTwiceHoldsItOnce)
{
    open_demo();
    const DresetCounts once = dreset_counts(state);
    open_demo();
    // Anything the reset missed would be counted twice here, once from each reading of the same
    // file.
    EXPECT_EQ(dreset_counts(state), once);
    // A reset with no read after it must leave all six counts at zero.
    app_job_reset(state);
    EXPECT_EQ(dreset_counts(state), DresetCounts{});
}

TEST_F(DesignReset, BuiltInFontComesBackFromItsFile)
{
    FontRec* simple = font_find_simple(state);
    ASSERT_NE(simple, nullptr);
    // The range is noted now because the next design overwrites it in the same record. It must
    // span more than one character, so that the change to 65..65 can be seen.
    const std::uint32_t first = simple->first_char, last = simple->last_char;
    ASSERT_LT(first, last);

    open_text(kDresetOwnFont);
    // The design's SIMPLE.EFN refills the existing record instead of adding another, so pointers
    // to the font stay valid while its glyph range shrinks to the single code 65.
    ASSERT_EQ(font_find_simple(state), simple);
    EXPECT_EQ(simple->first_char, 65u);
    EXPECT_EQ(simple->last_char, 65u);

    app_job_reset(state);
    ASSERT_EQ(font_find_simple(state), simple);
    // The text style holds a plain pointer to this record, so the reset must reload the font in
    // place and leave the style pointing at it.
    EXPECT_EQ(state->settings->text_style.font, simple);
    EXPECT_EQ(simple->first_char, first);
    EXPECT_EQ(simple->last_char, last);
}

}  // namespace
