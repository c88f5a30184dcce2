// A File Open the design reader refuses leaves everything that was open as
// it was: the design as a save writes it, and the tables held beside the
// design record (text styles, fonts, film-box history, NC tool tables,
// apertures, the settings) that a load sets before it can fail. Each case
// opens one sample design, then the other damaged at one place: early in the
// file, in the settings, in the tables, in the layers, in the component
// list, near the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/design.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"

#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"

namespace {

std::string dro_source(const char* rel)
{
    return frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + rel);
}

// The text with the first line that starts with `line` replaced whole.
std::string dro_replace_line(const std::string& text, const std::string& line, const std::string& with)
{
    std::size_t at = text.find("\n" + line);
    if (at == std::string::npos)
        return std::string();
    ++at;
    const std::size_t end = text.find('\n', at);
    return text.substr(0, at) + with + text.substr(end);
}

struct DroDamage {
    const char* where;
    const char* line;  // the start of the line damaged
    const char* with;  // what the line becomes
};

// The places in the sample board (examples/demo.pcb).
const DroDamage kDroDemo[] = {
    {"early, in the settings' first record", "UNIT 0", "UNIT XQ"},
    {"in the settings, after the film box and text style", "FILMBOX_ORIGIN 3", "FILMBOX_ORIGIN XQ"},
    {"in the text styles", "TEXTSTYLE3 2 1500000", "TEXTSTYLE3 2 1500000 XQ 300000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN"},
    {"in the NC tool tables", "NC_TOOL 4 4 3", "NC_TOOL 4 4 3 XQ 21166666 211666666 0 60000 2000 0 4 4 1 1 254000 "},
    {"in the layers", "3 MaskTop", "3 MaskTop 11 XQ 6 0 0 0 0"},
    {"in the component list", "LOC 8000000 32000000", "LOC 8000000 XQ"},
    {"near the end", "GRIDSIZE 76200", "GRIDSIZE XQ"},
};

// The places in the small design of the defaults tests.
const DroDamage kDroMinimal[] = {
    {"in the settings", "RESOLUTION 3", "RESOLUTION XQ"},
    {"in the layers", "1 Bottom", "1 Bottom 3 XQ 2 0 0 0 0"},
    {"near the end", "LAYER_SET_THRU_HOLE 0", "LAYER_SET_THRU_HOLE XQ"},
};

class DesignRefusedOpen : public design_test::BatchOpenDesign {
protected:
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "open.pcb"), 0); });
    }
    int open_text(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        frame_test::write_file(path, text);
        return file_open_design(state, path.c_str());
    }
    // The tables beside the design record, as text: every text style of the
    // list and the current one, the fonts, the film box and its history.
    std::string tables()
    {
        std::string out;
        auto style = [&](const TextStyle& s) {
            char line[256];
            std::snprintf(line, sizeof line, "%s %d %d %d %.6f %.6f %.6f %d %d refs %d\n",
                          s.font && s.font->file_name ? s.font->file_name : "-", s.height, s.char_space, s.line_space, s.angle,
                          s.slant, s.x_scale, int(s.just), int(s.flags), int(s.ref_count));
            out += line;
        };
        for (TextStyle* s = style_list_first(state); s; s = s->next) {
            out += "style ";
            style(*s);
        }
        out += "current ";
        style(state->settings->text_style);
        for (FontRec* f = font_list_first(state); f; f = f->next)
            out += std::string("font ") + (f->file_name ? f->file_name : "-") + "\n";
        const Settings* s = state->settings;
        out += "film box " + std::to_string(s->film_box[0]) + " " + std::to_string(s->film_box[1]) + " " +
               std::to_string(s->film_box[2]) + " " + std::to_string(s->film_box[3]) + " origin " +
               std::to_string(s->output.filmbox_origin) + "\n";
        for (int i = 0; i < s->filmbox_count; ++i)
            out += "film box used " + std::to_string(s->filmbox_sizes[i][0]) + " " +
                   std::to_string(s->filmbox_sizes[i][1]) + " " + std::to_string(s->filmbox_sizes[i][2]) + "\n";
        return out;
    }
    // Opens `first`, then `damaged` (refused), and compares.
    void refused_keeps(const std::string& first, const std::string& damaged, const std::string& label)
    {
        ASSERT_EQ(open_text("first.pcb", first), 1) << label;
        const std::string before = saved();
        const std::string tables_before = tables();
        ASSERT_FALSE(damaged.empty()) << label;
        EXPECT_EQ(open_text("damaged.pcb", damaged), 0) << label;
        EXPECT_EQ(saved(), before) << label;
        EXPECT_EQ(tables(), tables_before) << label;
    }
    frame_test::TempDir dir;
};

TEST_F(DesignRefusedOpen, SmallDesignKeptWhenTheSampleBoardIsRefused)
{
    const std::string minimal = dro_source("tests/data/defaults/minimal.pcb");
    const std::string demo = dro_source("examples/demo.pcb");
    for (const DroDamage& d : kDroDemo)
        refused_keeps(minimal, dro_replace_line(demo, d.line, d.with), std::string("demo.pcb ") + d.where);
}

TEST_F(DesignRefusedOpen, SampleBoardKeptWhenTheSmallDesignIsRefused)
{
    const std::string minimal = dro_source("tests/data/defaults/minimal.pcb");
    const std::string demo = dro_source("examples/demo.pcb");
    for (const DroDamage& d : kDroMinimal)
        refused_keeps(demo, dro_replace_line(minimal, d.line, d.with), std::string("minimal.pcb ") + d.where);
}

// The sample board open, the sample board refused: the same tables, kept.
TEST_F(DesignRefusedOpen, SampleBoardKeptWhenItselfIsRefused)
{
    const std::string demo = dro_source("examples/demo.pcb");
    for (const DroDamage& d : kDroDemo)
        refused_keeps(demo, dro_replace_line(demo, d.line, d.with), std::string("demo.pcb over itself ") + d.where);
}

// A design's path records set the program's configured paths (while the
// settings file names none): a refused design leaves them as they were.
TEST_F(DesignRefusedOpen, ConfiguredPathsKeptWhenADesignWithPathsIsRefused)
{
    const std::string minimal = dro_source("tests/data/defaults/minimal.pcb");
    const std::string demo = dro_source("examples/demo.pcb");
    const std::string with_paths =
        dro_replace_line(demo, "UNIT 0", "UNIT 0\nPATH IMPORT " + dir.file("in") + "\nPATH SCRIPT " + dir.file("mac"));
    ASSERT_FALSE(with_paths.empty());
    const int import_slot = 1003, script_slot = 1005;
    // the paths a good file gives
    ASSERT_EQ(open_text("paths.pcb", with_paths), 1);
    ASSERT_EQ(std::string(path_slot_get(import_slot)), dir.file("in"));
    path_slot_set(import_slot, "");
    path_slot_set(script_slot, "");
    for (const DroDamage& d : kDroDemo) {
        if (std::string(d.line) == "UNIT 0")
            continue;
        refused_keeps(minimal, dro_replace_line(with_paths, d.line, d.with), std::string("paths ") + d.where);
        EXPECT_EQ(std::string(path_slot_get(import_slot)), "") << d.where;
        EXPECT_EQ(std::string(path_slot_get(script_slot)), "") << d.where;
    }
}

}  // namespace
