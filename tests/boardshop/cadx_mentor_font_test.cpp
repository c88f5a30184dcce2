// Board Station stroke fonts: the search path, the font file's lines and the
// font records they fill.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/mentor_internal.h"
#include "design_fixture.h"
#include "display/text/font.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Each test gets a zeroed import over a started design, with a design folder beneath the temporary
// home. The tests then feed font lines straight to the parser, look up font files by name, or load
// whole files. A loaded font exists twice: as an entry in the importer's own table and as a font
// record in the design's font list. The two are released separately, and both before the base
// class ends the design.
class MentorFontTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        std::memset(&import, 0, sizeof import);
        import.state = state;
        dir = home.path() + "design/";
        path_create_dir(dir.c_str());
        // The trailing slash from dir is kept, as the search test expects exactly dir + "mine".
        str_copy_n(import.directory, dir.c_str(), sizeof import.directory);
    }
    void TearDown() override
    {
        mentor_fonts_free();
        for (const char* name : {"std", "mine"})
            if (FontRec* font = font_find_by_name(state, name)) {
                // Unlinked before it is freed, so the design's list never points at a freed
                // record.
                font_list_unlink(state, font);
                font_free(font);
            }
        design_test::StartedDesign::TearDown();
    }
    // the points of each stroke of a glyph
    static std::vector<std::vector<std::pair<int, int>>> strokes(FontRec* font, int code)
    {
        std::vector<std::vector<std::pair<int, int>>> out;
        FontGlyph* glyph = font_glyph(font, static_cast<std::uint32_t>(code));
        // A missing glyph yields an empty result just like a glyph without strokes, so callers
        // needing the difference must check font_glyph for null.
        for (GlyphStroke* s = glyph ? glyph->first_stroke : nullptr; s; s = s->next) {
            out.emplace_back();
            auto* first = static_cast<VertexNode*>(s->vertices->first);
            for (int i = 0; i < s->vertices->count; ++i, first = first->next)
                out.back().push_back({first->x, first->y});
        }
        return out;
    }
    std::string dir;
    MentorImport import;
};

TEST_F(MentorFontTest, LinesMakeStrokesFromTheBAndHValues)
{
    FontRec* record = mentor_font_record(&import, "mine");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(font_find_by_name(state, "mine"), record);
    EXPECT_EQ(mentor_font_record(&import, "mine"), record);  // made once
    MentorFont font{};
    font.record = record;
    struct Step {
        const char* line;
        int result;
    };
    // The order matters, as each line acts on what earlier ones left in font. A refused line
    // returns 1, yet the following lines are still taken.
    const Step steps[] = {
        {"I 1 1", 1},  // before any character: damage
        {"T 1 1", 1},
        {"# comment", 0},
        {"", 0},
        {"B 10", 0},
        {"H 100.9", 0},
        {"C 65", 0},
        {"T 1 1", 1},  // no open stroke
        {"I 3 20", 0},
        {"T 5 0", 0},
        {"I 0 0", 0},
        {"C 31", 0},   // outside 32 to 127: its strokes dropped
        {"I 2 2", 0},
        {"T 2 2", 0},
        {"C 66", 0},
        {"Q", 1},
    };
    for (const Step& s : steps)
        EXPECT_EQ(mentor_font_line(&import, s.line, &font), s.result) << s.line;
    EXPECT_EQ(font.b, 10);
    EXPECT_EQ(font.h, 100);
    using Points = std::vector<std::vector<std::pair<int, int>>>;
    EXPECT_EQ(strokes(record, 65), (Points{{{8, 10}, {10, -10}}, {{5, -10}}}));
    EXPECT_EQ(font_glyph(record, 65)->advance, 100);
    EXPECT_EQ(font_glyph(record, 66)->advance, 100);
    // Character 66 has no strokes but still gets the H value as its advance.
    EXPECT_TRUE(strokes(record, 66).empty());
    EXPECT_TRUE(strokes(record, 32).empty());
    EXPECT_EQ(font_glyph(record, 31), nullptr);
}

TEST_F(MentorFontTest, SearchPathEndsWithTheDesignAndProgramFolders)
{
    EXPECT_EQ(mentor_font_path(&import, "mine"), "");
    EXPECT_EQ(mentor_load_font(&import, "mine"), 1);
    // A font that isn't found fails the load without aborting the import, unlike a damaged file.
    EXPECT_EQ(import.abort, 0);
    frame_test::write_file(home.file("mine"), "B 0\n");
    EXPECT_EQ(mentor_font_path(&import, "mine"), home.file("mine"));
    // With the file now in both folders, the design folder wins.
    frame_test::write_file(dir + "mine", "B 0\n");
    EXPECT_EQ(mentor_font_path(&import, "mine"), dir + "mine");
}

TEST_F(MentorFontTest, LoadedFontKeepsItsValuesAndStdIsTheDefault)
{
    frame_test::write_file(home.file("std"), frame_test::read_file(frame_test::source_root() + "tests/data/mentor/board/std"));
    ASSERT_EQ(mentor_load_font(&import, "std"), 0) << import.error_text;
    EXPECT_EQ(import.current_file, nullptr);
    // Loaded as "std", so this lookup shows that case is ignored.
    MentorFont* font = mentor_font_find("STD");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(mentor_font_default(), font);
    EXPECT_EQ(font->b, 10);
    EXPECT_EQ(font->h, 100);
    FontRec* record = font_find_by_name(state, "std");
    ASSERT_EQ(font->record, record);
    EXPECT_EQ(record->max_advance, 100);
    EXPECT_EQ(strokes(record, 65).size(), 1u);

    frame_test::write_file(home.file("mine"), "B 1\nC 65\nX\n");
    EXPECT_EQ(mentor_load_font(&import, "mine"), 1);
    EXPECT_EQ(import.abort, 1);
    EXPECT_STREQ(import.error_text, "Line 3: Invalid font line\n");
    EXPECT_EQ(std::string(import.message_title), home.file("mine"));
    // A font whose file fails partway is not entered in the table.
    EXPECT_EQ(mentor_font_find("mine"), nullptr);
    // TearDown makes this call again, so it must also work on an already emptied table.
    mentor_fonts_free();
    EXPECT_EQ(mentor_font_find("std"), nullptr);
    EXPECT_EQ(mentor_font_default(), nullptr);
}

}  // namespace
