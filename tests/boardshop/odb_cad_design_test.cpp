// Notes, the standard font and texts with the design: notes made into
// design notes and taken from them; the design font built from a fonts
// file (range, blank glyph, duplicates); texts imported in that font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "model/records.h"
#include "odb/odb_features.h"
#include "odb/odb_font.h"
#include "odb/odb_layermap.h"
#include "odb/odb_notes.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "design_fixture.h"
#include "odb_test_util.h"

namespace {

std::vector<std::string> note_lines(Note* note)
{
    std::vector<std::string> out;
    for (NoteLine* line = note_first_line(note); line; line = note_line_next(line))
        out.push_back(note_line_of(line));
    return out;
}

class OdbCadDesign : public design_test::StartedDesign {
protected:
    // the design font built here is the design's: the job reset frees it with its styles
    OdbFontFile font;
    OdbErrorLog log;
};

}  // namespace

TEST_F(OdbCadDesign, NoteBecomesADesignNote)
{
    OdbNotesFile notes;
    odb_test::read_lines(&notes, "0,joe,1.5,2,,,,,,first\\nsecond\n", &log);
    LayerRec* layer = lyr_new_last(state->current_list);
    lyr_change_name(layer, "top");
    ASSERT_EQ(1, notes.ImportAll(state, layer));
    Note* note = notes_first(state);
    ASSERT_NE(nullptr, note);
    const std::vector<std::string> lines = note_lines(note);
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("Time=", 0));
    EXPECT_EQ("User=joe", lines[1]);
    EXPECT_EQ("Layer=top", lines[2]);
    EXPECT_EQ("Location=(1.5, 2)", lines[3]);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ("first", lines[5]);
    EXPECT_EQ("second", lines[6]);
}

TEST_F(OdbCadDesign, DesignNotesExportAndPack)
{
    ASSERT_EQ(1, note_start(state, "SHORT"));
    for (const char* line : {"a", "b", "c", "d", "e", "f"})
        note_add_line(state, line);
    ASSERT_EQ(1, note_start(state, "FOUR"));
    for (const char* line : {"one", "two"})
        note_add_line(state, line);
    OdbNotesFile notes;
    ASSERT_EQ(1, notes.ExportDesignNotes(state));
    ASSERT_EQ(2, notes.notes.count());
    auto* first = static_cast<OdbNote*>(notes.notes.first());
    EXPECT_STREQ("Korvel SHORT", first->user.c_str());
    EXPECT_STREQ("a  b  c  d  e  f", first->text[0].c_str());  // six short lines: one part
    EXPECT_TRUE(first->text[1].empty());
    EXPECT_DOUBLE_EQ(0.0, first->x);
    auto* second = static_cast<OdbNote*>(first->next());
    EXPECT_STREQ("two", second->text[1].c_str());
    EXPECT_DOUBLE_EQ(0.012, second->x);
    // written and read back, the user with its blank stays whole
    OdbNotesFile again;
    odb_test::read_lines(&again, odb_test::write_lines(&notes), &log);
    EXPECT_STREQ("Korvel FOUR", static_cast<OdbNote*>(again.notes.last())->user.c_str());
}

TEST_F(OdbCadDesign, FontRangeFromTheLowestToTheHighestCharacter)
{
    // descending order, a character above 127, a later duplicate of "!"
    odb_test::read_lines(&font,
                         "XSIZE 0.1\nYSIZE 0.2\nOFFSET 0\n"
                         "CHAR \xe9\nLINE 0 0 0.1 0.1 P R 0.01\nECHAR\n"
                         "CHAR !\nLINE 0 0 0 0.2 P R 0.01\nECHAR\n"
                         "CHAR !\nLINE 0 0 0.1 0 P R 0.01\nLINE 0 0 0.1 0.1 P R 0.01\nECHAR\n",
                         &log);
    FontRec* f = font.DesignFont(state);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(f, font.DesignFont(state));  // built once
    EXPECT_EQ(32u, f->first_char);   // "!" (33) lowers the range to the blank
    EXPECT_EQ(0xe9u, f->last_char);
    EXPECT_STREQ("ODB++ standard", f->face_name);
    EXPECT_EQ(f, font_find_by_name(state, "ODB++ standard"));
    FontGlyph* blank = font_glyph(f, 32);
    ASSERT_NE(nullptr, blank);
    EXPECT_EQ(nullptr, blank->first_stroke);
    EXPECT_EQ(1270000, blank->advance);
    FontGlyph* accent = font_glyph(f, 0xe9);
    ASSERT_NE(nullptr, accent);
    EXPECT_NE(nullptr, accent->first_stroke);
    // the first "!" is kept: one vertical stroke
    FontGlyph* bang = font_glyph(f, '!');
    ASSERT_NE(nullptr, bang->first_stroke);
    EXPECT_EQ(nullptr, bang->first_stroke->next);
    EXPECT_EQ(2540000, vtx_location(vtx_last(bang->first_stroke->vertices)).y);
}

class OdbTextImport : public OdbCadDesign {
protected:
    void SetUp() override
    {
        OdbCadDesign::SetUp();
        map.bind(state);
        row.name.assign("silk");
        row.type = kOdbSignal;
        ASSERT_EQ(1, map.make_layer(&row));
        map.begin(row.mapping);
        cache = new OdbSymbolCache(state, state->apertures, nullptr);
        pcb = new OdbStep("pcb");
        steps.Add(pcb);
        ASSERT_EQ(1, odb_place_steps(&steps, "", 0, odb_place_targets(state), &log));
        odb_test::read_lines(&font, "XSIZE 0.1\nYSIZE 0.2\nOFFSET 0.01\nCHAR A\nLINE 0 0 0.05 0.2 P R 0.012\nECHAR\n",
                             &log);
    }
    void TearDown() override
    {
        delete cache;
        OdbCadDesign::TearDown();
    }
    int import(const char* text)
    {
        odb_test::read_lines(&features, text, &log);
        OdbImportTarget target;
        target.app = state;
        target.map = &map;
        target.entry = row.mapping;
        target.symbols = cache;
        target.placements = &pcb->placements;
        target.log = &log;
        target.font = &font;
        target.job_name = "job1";
        return features.ImportAll(target);
    }
    std::vector<Item*> items()
    {
        std::vector<Item*> out;
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
            out.push_back(i);
        return out;
    }
    OdbLayerMapList map;
    OdbMatrixLayer row;
    OdbSymbolCache* cache = nullptr;
    OdbRecordList steps;
    OdbStep* pcb = nullptr;
    OdbFeaturesFile features;
};

TEST_F(OdbTextImport, TextMadeInTheStandardFontWithItsStroke)
{
    ASSERT_EQ(1, import("T 1 1 standard P 0 0.1 0.2 2 'AA' 1\nT 1 1 standard P 0 0.1 0.1 1 '' 1\n"));
    const std::vector<Item*> made = items();
    ASSERT_EQ(1u, made.size());  // the empty text makes nothing
    EXPECT_EQ(kItemText, itm_kind(made[0]));
    EXPECT_STREQ("AA", itm_text_string(made[0]));
    EXPECT_TRUE(itm_on_layer(made[0], row.design_layer));
    // the stroke: 0.012 inch times the width factor 2, round
    Aperture* stroke = apt_table_get(state->apertures, itm_aperture(made[0]));
    ASSERT_NE(nullptr, stroke);
    EXPECT_EQ(1, apt_type(stroke));
    EXPECT_EQ(304800, apt_size_x(stroke));
    EXPECT_EQ(font.design_font, tstyle_font(itm_text_style(made[0])));
    // height (Y - w) x 3/2
    EXPECT_EQ((2540000 - 304800) * 3 / 2, itm_text_style(made[0])->height);
}

TEST_F(OdbTextImport, HeightNotAboveTheStrokeIsLoggedAndLeftOut)
{
    EXPECT_EQ(0, import("T 1 1 standard P 0 0.1 0 1 'ZERO' 1\nT 1 1 standard P 0 0.1 0.01 1 'THIN' 1\n"));
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(2, log.error_count());
    std::string text;
    OdbEach<OdbErrorLine> each(log.lines());
    while (OdbErrorLine* line = each.Next())
        text += std::string(line->text.c_str()) + "\n";
    EXPECT_NE(std::string::npos, text.find("Text \"ZERO\" at 1.0000 1.0000 left out")) << text;
    EXPECT_NE(std::string::npos, text.find("Text \"THIN\"")) << text;
}

// The stroke is the font's line width times the text's width factor: each
// may fit the database while their product does not. Such a text is left
// out with an error naming it, and no aperture clamped to the limit is made.
TEST_F(OdbTextImport, StrokeBeyondTheDatabaseIsLoggedAndLeftOut)
{
    font.Clear();
    OdbErrorLog font_log;
    odb_test::read_lines(&font, "XSIZE 0.1\nYSIZE 0.2\nOFFSET 0.01\nCHAR A\nLINE 0 0 0.05 0.2 P R 2\nECHAR\n",
                         &font_log);
    ASSERT_EQ(0, font_log.error_count());
    const std::int32_t errors = log.error_count();
    EXPECT_EQ(0, import("T 1 1 standard P 0 0.1 0.2 30 'WIDE' 1\n"));
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(errors + 1, log.error_count());
    std::string text;
    OdbEach<OdbErrorLine> each(log.lines());
    while (OdbErrorLine* line = each.Next())
        text += std::string(line->text.c_str()) + "\n";
    EXPECT_NE(std::string::npos,
              text.find("Text \"WIDE\" at 1.0000 1.0000 left out: stroke width 60.0000 out of range"))
        << text;
    EXPECT_EQ(-1, apt_table_find_params(state->apertures, 1, 715000000, 715000000, 0, nullptr, nullptr));
}

// Each orientation moves the anchor by (X/3 + w/2, Y/3) turned its way, lays
// the text out there and takes the item's two corners from the laid-out box
// {x1 min x, y1 max y, x2 max x, y2 min y}, a third of the height off it.
TEST_F(OdbTextImport, BoxCornersFollowTheOrientation)
{
    // anchor offset: x = sa.x * a + sb.x * b, y = sa.y * a + sb.y * b
    // corners: which box x (1 or 2) and y (1 or 2) and the d shift of each
    struct Corner {
        int bx, dx, by, dy;
    };
    struct Case {
        int code;
        int ax, bx, ay, by;
        Corner p, q;
        double angle;
        bool mirrored;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 1, {1, 0, 2, 1}, {2, 0, 1, 1}, 0, false},
        {1, 0, 1, -1, 0, {1, 1, 1, 0}, {2, 1, 2, 0}, 270, false},
        {2, -1, 0, 0, -1, {2, 0, 1, -1}, {1, 0, 2, -1}, 180, false},
        {3, 0, -1, 1, 0, {2, -1, 2, 0}, {1, -1, 1, 0}, 90, false},
        {4, -1, 0, 0, 1, {2, 0, 2, 1}, {1, 0, 1, 1}, 0, true},
        {5, 0, -1, -1, 0, {2, -1, 1, 0}, {1, -1, 2, 0}, 90, true},
        {6, 1, 0, 0, -1, {1, 0, 1, -1}, {2, 0, 2, -1}, 180, true},
        {7, 0, 1, 1, 0, {1, 1, 2, 0}, {2, 1, 1, 0}, 270, true},
    };
    std::string lines;
    for (const Case& c : cases)
        lines += "T 1 2 standard P " + std::to_string(c.code) + " 0.1 0.2 1 'AA' 1\n";
    ASSERT_EQ(1, import(lines.c_str()));
    const std::vector<Item*> made = items();
    ASSERT_EQ(8u, made.size());
    const double w = 0.012;  // the font's line width, width factor 1
    const double a = 0.1 / 3 + w / 2, b = 0.2 / 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Item* item = made[size_t(c.code)];
        TextStyle* style = itm_text_style(item);
        ASSERT_NE(nullptr, style);
        EXPECT_DOUBLE_EQ(c.angle, style->angle);
        EXPECT_EQ(c.mirrored, (style->flags & kStyleMirror) != 0);
        const DbPoint anchor = point_to_db(OdbPointD{1 + c.ax * a + c.bx * b, 2 + c.ay * a + c.by * b});
        Box box{};
        txt_extents(&box, "AA", style, anchor.x, anchor.y, anchor.x, anchor.y);
        const std::int32_t xs[3] = {0, box.minx, box.maxx}, ys[3] = {0, box.maxy, box.miny};
        const std::int32_t d = style->height / 3;
        const DbPoint p = itm_text_origin(item), q = itm_text_point2(item);
        EXPECT_EQ(xs[c.p.bx] + c.p.dx * d, p.x);
        EXPECT_EQ(ys[c.p.by] + c.p.dy * d, p.y);
        EXPECT_EQ(xs[c.q.bx] + c.q.dx * d, q.x);
        EXPECT_EQ(ys[c.q.by] + c.q.dy * d, q.y);
    }
}
