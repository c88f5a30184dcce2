// Drilled-text hits: the worked examples of both glyph sets, empty and
// missing texts, rebuilding, a zero size, and the set following the drill
// output format.
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// Keeps one text path on the current list's layer 0 and rebuilds its drilled hits under changing
// format, direction, size and text. The fixture takes the path's hit list once in SetUp, and the
// tests read that same list after each rebuild, through points() or its count. nc_text_make_hits
// works from what the path and the settings hold at the call, so format, direction and text are
// set before it.
class NcTextHits : public ::testing::Test {
  protected:
    void SetUp() override
    {
        s = model_test::journal_state("NcTextHits");
        paths = lyr_nc_paths(lyr_find(s->current_list, 0));
        text = nc_path_new(s, 4, 1, 0, 0, 0, 0, 0);
        nc_path_append(s, paths, text);
        hits = nc_path_locs(text);
    }
    void TearDown() override
    {
        undo_clear_all(s);
        nc_path_list_release(s, nullptr, paths);
        // Recording is switched without naming a state, so it is shared by the whole process and
        // would otherwise stay on for the next test.
        undo_set_recording(0);
    }
    std::vector<DbPoint> points() const
    {
        std::vector<DbPoint> out;
        // Hits are collected in list order, so a comparison with the result checks the drilling
        // order as well as the positions.
        for (auto* l = static_cast<NcLoc*>(hits->first); l; l = l->next) {
            EXPECT_EQ(l->kind, 0);
            out.push_back(DbPoint{l->x, l->y});
        }
        return out;
    }
    AppState* s = nullptr;
    ListHead* paths = nullptr;
    NcPath* text = nullptr;
    ListHead* hits = nullptr;
};

std::string ncth_test_str(const std::vector<DbPoint>& v)
{
    std::string out;
    for (DbPoint p : v)
        out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
    return out;
}

TEST_F(NcTextHits, WorkedExamplesOfBothSets)
{
    // Glyph holes lie 1.2 sizes apart, here 1524000. The Excellon '-' starts 0.6 sizes in, at
    // 762000, on the fourth row, 3 * 1524000 = 4572000. An Excellon cell is 5 pitches wide, so the
    // '-' after "x" starts at 762000 + 7620000 = 8382000. Sieb & Meyer cells take 6 pitches,
    // 9144000. Vertical text advances along Y and its rows go towards smaller X: 10000000 -
    // 4572000 = 5428000.
    const std::int32_t s100 = 1270000;  // 100 mil
    struct Case {
        const char* name;
        int format, vertical;
        std::int32_t x;
        const char* text;
        std::string hits;
    } cases[] = {
        {"Excellon '-', horizontal", 5, 0, 0, "-", "762000,4572000;2286000,4572000;3810000,4572000;"},
        {"Excellon: a lower-case letter leaves a cell", 5, 0, 0, "x-",
         "8382000,4572000;9906000,4572000;11430000,4572000;"},
        {"Sieb & Meyer '-', vertical", 6, 1, 10000000, "-",
         "5428000,0;5428000,1524000;5428000,3048000;5428000,4572000;5428000,6096000;"},
        {"Sieb & Meyer: a lower-case letter leaves a cell", 7, 1, 10000000, "a-",
         "5428000,9144000;5428000,10668000;5428000,12192000;5428000,13716000;5428000,15240000;"},
        {"'*' only with Excellon", 6, 0, 0, "*", ""},
    };
    for (const Case& c : cases) {
        // Types 5 and 6 or 7 choose the glyph set, and it is read at each rebuild, so the same
        // path can switch sets between cases.
        s->settings->formats.type[1] = c.format;
        nc_path_set_vertical(text, c.vertical);
        nc_path_set_text(text, c.text);
        EXPECT_EQ(nc_text_make_hits(s, paths, text, c.x, 0, s100), 1) << c.name;
        EXPECT_EQ(ncth_test_str(points()), c.hits) << c.name;
    }
    // the first and last hit of "1", Excellon, horizontal
    s->settings->formats.type[1] = 5;
    nc_path_set_vertical(text, 0);
    nc_path_set_text(text, "1");
    nc_text_make_hits(s, paths, text, 0, 0, s100);
    const std::vector<DbPoint> one = points();
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.front().x, 762000);
    EXPECT_EQ(one.front().y, 0);
    EXPECT_EQ(one.back().x, 3810000);
    EXPECT_EQ(one.back().y, 0);
}

TEST_F(NcTextHits, RebuildsStartEmpty)
{
    s->settings->formats.type[1] = 6;
    nc_path_set_text(text, "AB");
    ASSERT_EQ(nc_text_make_hits(s, paths, text, 0, 0, 254000), 1);
    const int once = hits->count;
    EXPECT_GT(once, 0);
    // Cleared so that the check below shows the rebuild itself marking the path as changed.
    text->changed = 0;
    // rebuilt twice: the hits of one rebuild, nothing journalled
    const int journal = undo_journal_length(s->current_editor);
    ASSERT_EQ(nc_text_make_hits(s, paths, text, 0, 0, 254000), 1);
    EXPECT_EQ(hits->count, once);
    EXPECT_EQ(undo_journal_length(s->current_editor), journal);
    EXPECT_EQ(undo_recording(), 1);
    EXPECT_EQ(text->changed, 1);
    // a zero size puts every hit on the position
    nc_text_make_hits(s, paths, text, 5, 7, 0);
    for (DbPoint p : points())
        EXPECT_TRUE(p.x == 5 && p.y == 7);
    // an empty text: no hits, result 1; no text: no hits, result 0
    EXPECT_EQ(nc_glyphs_sm_h(s, paths, hits, 0, 0, 254000, ""), 1);
    EXPECT_EQ(hits->count, 0);
    // Fills the list again, so the zero count after the null text proves that old hits are dropped
    // even when the call returns 0.
    nc_text_make_hits(s, paths, text, 0, 0, 254000);
    EXPECT_GT(hits->count, 0);
    EXPECT_EQ(nc_glyphs_exc_v(s, paths, hits, 0, 0, 254000, nullptr), 0);
    EXPECT_EQ(hits->count, 0);
    // This path never joins the list that TearDown releases, so the test frees it itself.
    NcPath* none = nc_path_new(s, 4, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(nc_text_make_hits(s, paths, none, 0, 0, 254000), 0);
    EXPECT_EQ(nc_text_make_hits(s, paths, nc_layer_first_path(nullptr), 0, 0, 254000), 0);
    nc_path_free(s, nullptr, &none);
}

}  // namespace
