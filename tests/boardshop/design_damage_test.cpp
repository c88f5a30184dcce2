// A small design file and a part library, each record line damaged in ten
// ways (a number made a word, a field deleted, the line cut at half, 1e300,
// -4000000000, nan, a rotation of 1e308, the line doubled, deleted, two
// lines swapped), opened the way File Open opens a design. Value damage is
// refused and the open design stays as it was; structural damage may leave
// a valid file, which then opens. A file cut at any field, or with a second
// head inside a record, is refused without a sanitizer report.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"
#include "plat/window.h"

#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"

namespace {

// A small design: settings, layers, a custom aperture's graphic, apertures,
// the graphic records (a line long enough to go on over lines), a text and
// pads.
const char* const kDdmgDesign =
    "*STATUSB\nMODE Cam\nDATABASE small.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
    "DB_EXT 0 0 12700000 12700000\n*END_STATUS\n\n"
    "*SETTINGS\nUNIT 0\nRESOLUTION 10\nWND_CENTER 0 0\nSNAP 0 10\n*END_SETTINGS\n\n"
    "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n1 Bottom 3  4  4 0 0 0 0\n2 Border 6  9  9 0 0 0 0\n*END_LAYERS\n\n"
    "*CAP_LIBRARY Footprints\n*CAP FIDUCIAL\nANCHOR 0 0\n*GRAPHIC\nLAYER 0\nWIDTH 0\nAPERID -1\nFILL 1\n"
    "GR_ID 0\nCIRC 0 0 500000 0\n*END_GRAPHIC\n\n*END_CAP\n\n*END_CAP_LIBRARY\n\n"
    "*APERTURES2 4\n10  Round d:254000\n11  Square s:1600000 a:45.000000\n"
    "12  Oblong w:2400000 h:1200000 a:90.000000\n13  Custom nm:FIDUCIAL a:0.000000\n*END_APERTURES\n\n"
    "*GRAPHIC\nLAYER 0\nWIDTH 254000\nAPERID 0\nFILL 128\nGR_ID 0\n"
    "LINE 6 1000000 1000000 2000000 1000000 3000000 2000000 4000000 2000000\n"
    " 5000000 3000000 6000000 3000000 0\n"
    "ARC 5000000 5000000 5000000 4000000 6000000 5000000 1000000 0\n"
    "CIRC 8000000 8000000 500000 0\n"
    "RECT 1000000 9000000 3000000 11000000 0\n"
    "LAYER 1\nFILL 1\n"
    "POLYGON 4 7000000 1000000 9000000 1000000 9000000 3000000 7000000 3000000 0\nPOLYTYPE 0\n"
    "TEXT2 0 2000000 6000000 4000000 7000000 \"R1\" 0\n"
    "*END_GRAPHIC\n\n"
    "*PADS1 2\n4000000 8000000 0 1 0 1\n6000000 8000000 1 2 0 2\n*END_PADS\n\n";

// DRC errors with an item, a pad and a drill as their objects' markers.
const char* const kDdmgDrc =
    "*DRC_ERRORS\n*DRC_ERROR\nDRC_POINT1 1000 2000\nDRC_POINT2 3000 4000\nDRC_TOL 127000\nDRC_DIST 101600\n"
    "DRC_TYPE 1024\nDRC_PASSID 1\n"
    "*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 1\n*DRC_ERROBJ_PTR1A\nLAYER 0\nWIDTH 254000\nAPERID 0\nFILL 128\n"
    "LINE 2 1000 2000 3000 4000 0\n*END_DRC_ERROBJ_PTR1\n\n*END_DRC_ERROBJ\n\n"
    "*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 6\n*DRC_ERROBJ_PTR1A\n3000 4000 0 1 0 17\n*END_DRC_ERROBJ_PTR1\n\n"
    "*END_DRC_ERROBJ\n\n*END_DRC_ERROR\n\n"
    "*DRC_ERROR\nDRC_POINT1 1 2\nDRC_POINT2 3 4\nDRC_TOL 1\nDRC_DIST 1\nDRC_TYPE 1024\nDRC_PASSID 1\n"
    "*DRC_ERROBJ\nDRC_OBJ_LYR 1\nDRC_OBJ_TYPE 46\n*DRC_ERROBJ_PTR1A\n*DRC_DRL\nDRC_DRL_LOC 1000 2000\n"
    "DRC_DRL_SIZE 406400 304800\n*END_DRC_DRL\n\n*END_DRC_ERROBJ_PTR1\n\n*END_DRC_ERROBJ\n\n*END_DRC_ERROR\n\n"
    "*END_DRC_ERRORS\n\n";


std::vector<std::string> ddmg_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos)
            e = text.size();
        lines.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    return lines;
}

// The fields of a line: begin and end of each run of non-blanks.
std::vector<std::pair<std::size_t, std::size_t>> ddmg_fields(const std::string& line)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        const std::size_t b = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        out.push_back({b, i});
    }
    return out;
}

bool ddmg_numeric(const std::string& field)
{
    std::size_t i = field.find(':') == std::string::npos ? 0 : field.find(':') + 1;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        ++i;
    bool digit = false;
    for (; i < field.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(field[i])))
            digit = true;
        else if (field[i] != '.')
            return false;
    }
    return digit;
}

// The last numeric field of a line (a value after "a:" counts as one), or -1.
int ddmg_last_number(const std::string& line)
{
    const auto fields = ddmg_fields(line);
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        if (ddmg_numeric(line.substr(fields[i].first, fields[i].second - fields[i].first)))
            return i;
    return -1;
}

// The line with field i's number (after a "code:" prefix) replaced.
std::string ddmg_replace_number(const std::string& line, int i, const std::string& with)
{
    const auto f = ddmg_fields(line)[std::size_t(i)];
    std::size_t b = f.first;
    const std::size_t colon = line.find(':', b);
    if (colon != std::string::npos && colon < f.second)
        b = colon + 1;
    return line.substr(0, b) + with + line.substr(f.second);
}

struct DdmgCase {
    std::string label;
    std::string text;
    bool value;  // value damage: the file must be refused
};

// The ten kinds at line n. A kind that does not apply to the line (no
// number on it) makes no case.
std::vector<DdmgCase> ddmg_cases_at(const std::vector<std::string>& lines, std::size_t n)
{
    std::vector<DdmgCase> out;
    const std::string& line = lines[n];
    const int last = ddmg_last_number(line);
    auto with_line = [&](const std::string& label, const std::string& replaced, bool value) {
        std::vector<std::string> l = lines;
        l[n] = replaced;
        out.push_back({label + " at line " + std::to_string(n + 1) + ": " + replaced, frame_test::join_lines(l), value});
    };
    if (last >= 0) {
        with_line("a number made a word", ddmg_replace_number(line, last, "abc"), true);
        const auto f = ddmg_fields(line)[std::size_t(last)];
        with_line("a field deleted", line.substr(0, f.first) + line.substr(f.second), true);
        with_line("1e300", ddmg_replace_number(line, last, "1e300"), true);
        with_line("-4000000000", ddmg_replace_number(line, last, "-4000000000"), true);
        with_line("nan", ddmg_replace_number(line, last, "nan"), true);
        with_line("a rotation of 1e308", ddmg_replace_number(line, last, "1e308"), true);
        // cut in the middle of its last number: a shorter number stands
        // there, which only the count of fields can tell when the number
        // was not the last field
        const std::size_t fields = ddmg_fields(line).size();
        if (std::size_t(last) + 1 < fields || fields > 1)
            with_line("the line cut at half", line.substr(0, line.size() / 2), false);
    }
    // structural damage: may leave a valid file
    std::vector<std::string> l = lines;
    l.insert(l.begin() + long(n), line);
    out.push_back({"the line doubled at line " + std::to_string(n + 1), frame_test::join_lines(l), false});
    l = lines;
    l.erase(l.begin() + long(n));
    out.push_back({"the line deleted at line " + std::to_string(n + 1), frame_test::join_lines(l), false});
    if (n + 1 < lines.size()) {
        l = lines;
        std::swap(l[n], l[n + 1]);
        out.push_back({"two lines swapped at line " + std::to_string(n + 1), frame_test::join_lines(l), false});
    }
    return out;
}

// The program's state as start-up leaves it (the frame's home, messages and
// templates, the polygon engine, the built-in stroke font), in batch mode.
class DesignDamage : public design_test::BatchOpenDesign {
protected:
    // The design as a save writes it, without the view's window (an open
    // shows all of the design, a design given back keeps its view).
    std::string saved()
    {
        const std::string text =
            design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "small.pcb"), 0); });
        std::string kept;
        for (const std::string& line : ddmg_lines(text))
            if (line.rfind("WND_CENTER ", 0) != 0 && line.rfind("WND_EXT ", 0) != 0)
                kept += line + "\n";
        return kept;
    }
    // Opens the text through File Open: 1 opened, 0 refused.
    int open_text(const std::string& text)
    {
        const std::string path = dir.file("case.pcb");
        frame_test::write_file(path, text);
        return file_open_design(state, path.c_str());
    }
    // The small design opened and saved until a save reads back the same;
    // that save.
    std::string open_settled()
    {
        EXPECT_EQ(open_text(kDdmgDesign), 1);
        EXPECT_EQ(open_text(saved()), 1);
        return saved();
    }
    frame_test::TempDir dir;
};

// A DRC error object without its end word and followed by an object of
// another kind: the object ends there and the file is refused; the item read
// as the first object's marker is freed as an item, once.
TEST_F(DesignDamage, DrcObjectWithoutItsEndBeforeAnObjectOfAnotherKind)
{
    EXPECT_EQ(open_text(std::string(kDdmgDesign) + kDdmgDrc), 1);
    std::string text = std::string(kDdmgDesign) + kDdmgDrc;
    const std::string end = "*END_DRC_ERROBJ_PTR1\n\n*END_DRC_ERROBJ\n\n*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 6";
    const std::size_t at = text.find(end);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, end.size(), "*END_DRC_ERROBJ_PTR1\n\n*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 6");
    EXPECT_EQ(open_text(text), 0);
    // the kind given again after the item, in the same object
    text = std::string(kDdmgDesign) + kDdmgDrc;
    text.replace(text.find(end), end.size(), "*END_DRC_ERROBJ_PTR1\nDRC_OBJ_TYPE 6\n*END_DRC_ERROBJ\n\n*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 6");
    EXPECT_EQ(open_text(text), 0);
    app_job_reset(state);
}

TEST_F(DesignDamage, EveryLineDamagedInTenWays)
{
    // the program's own save of the design reads back the same (its first
    // save adds the stroke font's aperture the text takes)
    ASSERT_EQ(open_text(std::string(kDdmgDesign) + kDdmgDrc), 1);
    ASSERT_EQ(open_text(saved()), 1);
    const std::string before = saved();
    ASSERT_EQ(open_text(before), 1);
    ASSERT_EQ(saved(), before);
    const std::vector<std::string> lines = ddmg_lines(std::string(kDdmgDesign) + kDdmgDrc);
    int refused = 0, opened = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty())
            continue;
        for (const DdmgCase& c : ddmg_cases_at(lines, n)) {
            const int ok = open_text(c.text);
            const std::string after = saved();
            if (!ok) {
                ++refused;
                EXPECT_TRUE(after == before) << "refused, yet the open design changed: " << c.label;
            } else {
                ++opened;
                EXPECT_FALSE(c.value) << "value damage taken: " << c.label;
                // a valid file opened: put the design back for the next case
                ASSERT_EQ(open_text(before), 1);
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

// The file cut after each field of each record, and a second head of each
// section standing inside each record: every partly read record is freed
// once (the sanitizers see a double free, a use after free or a leak).
TEST_F(DesignDamage, CutAtEachFieldAndASecondHeadInside)
{
    const std::string before = open_settled();
    const std::string text = kDdmgDesign;
    std::vector<std::string> heads;
    for (const std::string& line : ddmg_lines(text))
        if (!line.empty() && line[0] == '*' && line.rfind("*END", 0) != 0 && line.rfind("*STATUS", 0) != 0)
            heads.push_back(line);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '\n')
            continue;
        if (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n'))
            continue;
        // the file ends after the field: refused, or whole when cut after a
        // section's end
        if (open_text(text.substr(0, i)))
            ASSERT_EQ(open_text(before), 1);
        else
            EXPECT_TRUE(saved() == before) << "cut at " << i;
        if (text[i] != '\n')
            continue;
        for (const std::string& head : heads) {
            const std::string inserted = text.substr(0, i + 1) + head + "\n" + text.substr(i + 1);
            if (open_text(inserted))
                ASSERT_EQ(open_text(before), 1);
            else
                EXPECT_TRUE(saved() == before) << head << " after " << i;
        }
    }
}

// A small part library: text styles, apertures and one footprint with its
// graphic and pins, as the program writes them.
const char* const kDdmgParts =
    "*TSTYLE\nTEXTSTYLE3 1 1000000 100000 200000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n*END_TSTYLE\n\n"
    "*APERTURES2 3\n10  Round d:254000\n11  Square s:1600000 a:0.000000\n"
    "12  Oblong w:2400000 h:1200000 a:90.000000\n*END_APERTURES\n\n"
    "*FP_LIBRARY Footprints\n*FP R0805\nANCHOR 0 0\n*GRAPHIC\nLAYER 2\nWIDTH 152400\nAPERID 0\nFILL 128\n"
    "GR_ID 0\nLINE 5 -1800000 -900000 1800000 -900000 1800000 900000 -1800000 900000\n -1800000 -900000 0\n"
    "CIRC 0 0 500000 0\n*END_GRAPHIC\n\n"
    "*PINS3 2\n-1000000 0 1 -1 1 1 0 0 ?\n1000000 0 2 -1 1 1 0 0 ?\n*END_PINS\n\n*END_FP\n\n*END_FP_LIBRARY\n";

// The small part library and the kept custom-aperture library (a fuzz
// target's seed: its first byte chooses the reader), each line damaged in
// the ten ways and loaded into an external slot: value damage is refused
// and the slot keeps the library it held.
TEST_F(DesignDamage, LibrariesEveryLineDamagedInTenWays)
{
    const std::string caps =
        frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/library/cap-library.lib").substr(1);
    struct Lib {
        const char* name;
        std::string text;
        int kind;  // 1 custom apertures, 2 parts
    } libs[] = {{"parts", kDdmgParts, 2}, {"custom apertures", caps, 1}};
    ASSERT_EQ(open_text(kDdmgDesign), 1);
    for (const Lib& lib : libs) {
        SCOPED_TRACE(lib.name);
        const std::string path = dir.file("case.lib");
        const std::string saved_path = dir.file("saved.lib");
        auto load = [&](const std::string& text) {
            frame_test::write_file(path, text);
            return mc_lib_setextlib(state, lib.kind, 1, 0, path.c_str());
        };
        auto slot = [&]() {
            std::remove(saved_path.c_str());
            mc_saveaslib(state, lib.kind, 1, saved_path.c_str());
            return frame_test::read_file(saved_path);
        };
        ASSERT_EQ(load(lib.text), 1);
        const std::string before = slot();
        ASSERT_FALSE(before.empty());
        const std::vector<std::string> lines = ddmg_lines(lib.text);
        int refused = 0;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].empty())
                continue;
            for (const DdmgCase& c : ddmg_cases_at(lines, n)) {
                if (!load(c.text)) {
                    ++refused;
                    EXPECT_TRUE(slot() == before) << "refused, yet the slot changed: " << c.label;
                } else {
                    EXPECT_FALSE(c.value) << "value damage taken: " << c.label;
                    ASSERT_EQ(load(lib.text), 1);
                }
            }
        }
        EXPECT_GT(refused, 0);
    }
}

// A design file without its settings section is no whole design.
TEST_F(DesignDamage, ADesignWithoutItsSettingsIsRefused)
{
    const std::string before = open_settled();
    std::string text = kDdmgDesign;
    const std::size_t b = text.find("*SETTINGS");
    const std::size_t e = text.find("*END_SETTINGS\n") + std::string("*END_SETTINGS\n").size();
    text.erase(b, e - b);
    EXPECT_EQ(open_text(text), 0);
    EXPECT_TRUE(saved() == before);
}

}  // namespace

namespace {

// A stroke of the sample's font short of its vertices (a number spoilt or
// left out): the file is refused and the open design stays, where the
// stroke used to be dropped with a warning while the design opened.
TEST_F(DesignDamage, AFontStrokeShortOfItsVerticesRefusesTheFile)
{
    const std::string sample = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    const std::size_t line = sample.find("\nFONTLINE ");
    ASSERT_NE(line, std::string::npos);
    const std::size_t end = sample.find('\n', line + 1);
    const std::string record = sample.substr(line + 1, end - line - 1);
    const std::size_t last = record.rfind(' ');
    for (const std::string& damaged : {record.substr(0, last), record.substr(0, last) + " XQ"}) {
        SCOPED_TRACE(damaged);
        const std::string before = open_settled();
        std::string text = sample;
        text.replace(line + 1, record.size(), damaged);
        EXPECT_EQ(open_text(text), 0);
        EXPECT_TRUE(saved() == before);
    }
}

}  // namespace

// One damaged line of a kept design file: the text found and what stands
// there instead.
struct DdmgEdit {
    const char* file;  // below the source tree, or null for the small design
    const char* find;
    const char* with;
};

// Damage in the sections whose records were once taken as they came: the
// fabrication error lists and the fix tables beside them, a footprint's NC
// paths and their locations, and the settings' records counted by their
// table. Each refuses the file and leaves the open design as it was.
const DdmgEdit kDdmgRecordEdits[] = {
    // error lists: a record's digits made letters, a field missing, a value
    // beyond an integer, an owner no layer can be, an extra field, a
    // section head spoilt, its end word lost
    {"tests/data/design/error_lists.pcb", "ACID_TRAP 0 0 1 5 1 7 100 200 300 50", "ACID_TRAP X X X X X X XXX XXX XXX XX"},
    {"tests/data/design/error_lists.pcb", "ACID_TRAP 0 0 1 5 1 7 100 200 300 50", "ACID_TRAP 0 0 1 5 1 7 100 200 300"},
    {"tests/data/design/error_lists.pcb", "BRIDGE 0 0 2 4 2 9 -10 20 30 -40", "BRIDGE 0 0 2 4 2 9 -10 20 30 1e300"},
    {"tests/data/design/error_lists.pcb", "BRIDGE 1 1 1 4 2 9 0 3 -10 20 30 -40", "BRIDGE 1 1 1 4 2 9 0 3 -10 20 30 -4000000000"},
    {"tests/data/design/error_lists.pcb", "PIN_HOLE 1 0 2 -6 0 0 5 6 7 8", "PIN_HOLE -1 0 2 -6 0 0 5 6 7 8"},
    {"tests/data/design/error_lists.pcb", "PIN_HOLE 1 0 2 -6 0 0 5 6 7 8", "PIN_HOLE 1 0 2 -6 0 0 5 6 7 8 9"},
    {"tests/data/design/error_lists.pcb", "*ACID_TRAPS2", "*ACID_TRAPSX"},
    {"tests/data/design/error_lists.pcb", "*STARVED_THERMALS2", "*STARVED_THERMALSX"},
    {"tests/data/design/error_lists.pcb", "*END_BRIDGES\n\n*BRIDGES1", "\n*BRIDGES1"},
    {"tests/data/design/error_lists.pcb", "SLIVER 0 0 4 1 2 3 4", "SLIVER 0 0 4 1 2 3 nan"},
    {"tests/data/design/error_lists.pcb", "DRILL_ERROR 0 0 1 2 1 1 2 3 4", "DRILL_ERROR 0 0 1 2 1 1 2 3"},
    // a footprint's NC paths: a record's keyword and digits made letters, a
    // location cut short, a list's end word lost
    {"tests/data/design/fp_nc_paths.pcb", "PLATED_DRILL_PATH1 9 2 0 0 0 0 0 0 0", "PLATED_DRILL_PATHX X X X X X X X X X"},
    {"tests/data/design/fp_nc_paths.pcb", "MILL_PATH1 9 1 24000 1 0 0 1 3 0", "MILL_PATHX X X XXXXX X X X X X X"},
    {"tests/data/design/fp_nc_paths.pcb", "NC_LOC HIT 100000 200000", "NC_LOC HIT 100000"},
    {"tests/data/design/fp_nc_paths.pcb", "NC_LOC ARC 0 0 500000 0 500000 0", "NC_LOC ARC 0 0 500000 0 XQ 0"},
    {"tests/data/design/fp_nc_paths.pcb", "NC_LOC SYMBDRL_DEF 300000 100000 \nEND_NC_LOCS\n", "NC_LOC SYMBDRL_DEF 300000 100000 \n"},
    // the settings' records: a field missing or one too many
    {nullptr, "SNAP 0 10\n", "SNAP 0 10 5\n"},
    {nullptr, "UNIT 0\n", "UNIT 0 1\n"},
    {nullptr, "WND_CENTER 0 0\n", "WND_CENTER 0\n"},
    // a record stepped by a step-and-repeat the design does not have
    {nullptr, "RECT 1000000 9000000 3000000 11000000 0\n", "RECT 1000000 9000000 3000000 11000000 7\n"},
    // the layer map and the database settings: a field lost, a word that is
    // no record of the section
    {"tests/data/defaults/minimal.pcb", "FromTo 0 1 \n", "FromTo 0 \n"},
    {"tests/data/defaults/minimal.pcb", "FromTo 0 1 \n", "FromTX 0 1 \n"},
    {"tests/data/defaults/minimal.pcb", "ANCHOR 10 20\n", "ANCHOR 10\n"},
    // the sample board: an NC location, a view option, a layer set member,
    // a padstack head, a tool line, an attribute, a font character, a
    // section head and a part-to-part rule, each damaged
    {"examples/demo.pcb", "NC_LOC TAB 60500000 22500000 1\n", "NC_LOC TAB 60500000 1\n"},
    {"examples/demo.pcb", "VIEWDETAIL2  8 1 1 1 1 1 1 1 1\n", "VIEWDETAIL2  8 1 1 1 1 1 1 1 1e300\n"},
    {"examples/demo.pcb", "VIEWDETAIL2  8 1 1 1 1 1 1 1 1\n", "VIEWDETAIL2  -4000000000 1 1 1 1 1 1 1 1\n"},
    {"examples/demo.pcb", "LAYER_OF_LSET 1 0\n", "LAYER_OF\n"},
    {"examples/demo.pcb", "*PADSTACK2 1 4 \"DIL\" 0\n", "*PADSTACK2 \n"},
    {"examples/demo.pcb", "NC_TOOL 1 1 3 381000 21166666 211666666 0 60000 2000 0 1 1 1 1 381000 \n",
     "NC_TOOL 1 1 3 381000 21166666 211666666 0 60000 2000 0 1 1 1 1\n"},
    {"examples/demo.pcb", "NC_TOOL 1 1 3 381000 21166666 211666666 0 60000 2000 0 1 1 1 1 381000 \n",
     "NC_TOOL 1 1 3 381000 21166666 -4000000000 0 60000 2000 0 1 1 1 1 381000\n"},
    {"examples/demo.pcb", "ATTRIBUTE \"BOM\" \"Tolerance\" \"1%\" \n", "ATTRIBUTE \"BOM\" \"Tol\n"},
    {"examples/demo.pcb", "FONTCHAR 33 3125\n", "FONTCHAR"},
    {"examples/demo.pcb", "*COMPOSITE_STATES\n", "*COMPOSITE_STAT\n"},
    {"examples/demo.pcb", "O2O - 254000\n", "O2O - 1e300\n"},
    // a text style record cut at half (its slant, scale, flags and font
    // lost) or lost (the texts of its number would take the current
    // style), and a layer's file record cut inside its name or short of
    // its export negative flag
    {"examples/demo.pcb", "*TSTYLE\nTEXTSTYLE3 1 1000000 100000 200000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n",
     "*TSTYLE\nTEXTSTYLE3 1 1000000 100000 200000 0.000000\n"},
    {"examples/demo.pcb", "TEXTSTYLE3 2 1500000 150000 300000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n", ""},
    {"tests/data/defaults/minimal.pcb", "*FILES2\n1 top.gbr 0 0\n", "*FILES2\n1 top.\n"},
    {"tests/data/defaults/minimal.pcb", "*FILES2\n1 top.gbr 0 0\n", "*FILES2\n1 top.gbr 0\n"},
};

TEST_F(DesignDamage, DamagedRecordsOfTheErrorListsNcPathsAndSettingsAreRefused)
{
    const std::string before = open_settled();
    for (const DdmgEdit& e : kDdmgRecordEdits) {
        std::string text = e.file ? frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + e.file)
                                  : std::string(kDdmgDesign);
        SCOPED_TRACE(std::string(e.file ? e.file : "small design") + ": " + e.with);
        // the undamaged file opens
        ASSERT_EQ(open_text(text), 1);
        ASSERT_EQ(open_text(before), 1);
        const std::string kept = saved();
        const std::size_t at = text.find(e.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.find).size(), e.with);
        EXPECT_EQ(open_text(text), 0);
        EXPECT_TRUE(saved() == kept);
    }
}

// A part library loaded with its layers mapped whose header is damaged: the
// map cannot start, and the library is not loaded either; the slot keeps
// what it held.
TEST_F(DesignDamage, AMappedLibraryWithADamagedHeaderIsRefused)
{
    ASSERT_EQ(open_text(kDdmgDesign), 1);
    const std::string path = dir.file("case.lib");
    const std::string saved_path = dir.file("saved.lib");
    auto slot = [&]() {
        std::remove(saved_path.c_str());
        mc_saveaslib(state, 2, 1, saved_path.c_str());
        return frame_test::read_file(saved_path);
    };
    const std::string parts = std::string("*STATUSB\nMODE Fp\nDATABASE parts.plb\nVERSION 7.0\nDBVERSION 6.499900\n"
                                          "*END_STATUS\n\n") + kDdmgParts;
    frame_test::write_file(path, parts);
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 0, path.c_str()), 1);
    const std::string held = slot();
    const std::string design = saved();
    for (const char* head : {"*STATUSB\nMODE XQ\nDATABASE", "*STATUSB\nMODE Fp\nDATA", "*STATUSX\nMODE Fp\nDATABASE"}) {
        SCOPED_TRACE(head);
        std::string text = parts;
        text.replace(0, std::string("*STATUSB\nMODE Fp\nDATABASE").size(), head);
        frame_test::write_file(path, text);
        const int loaded = mc_lib_setextpartlib_wmap(state, 1, 0, path.c_str());
        EXPECT_EQ(loaded, 0);
        EXPECT_TRUE(slot() == held);
        EXPECT_TRUE(saved() == design);
    }
    // the undamaged library loads with its map
    frame_test::write_file(path, parts);
    EXPECT_EQ(mc_lib_setextpartlib_wmap(state, 1, 0, path.c_str()), 1);
}

// The older aperture sections in place of the small design's: each opens,
// and a line damaged in each way is refused with the open design kept.
TEST_F(DesignDamage, OlderApertureFormsOpenAndRefuseADamagedLine)
{
    struct Form {
        const char* section;
        const char* line;  // the line the cases damage
        std::vector<const char*> damaged;
    } forms[] = {
        {"*APERTURES 3\n10 Round 254000:254000 0 0\n11 Square 1600000:1600000\n12 Oblong 2400000:1200000 1\n"
         "*END_APERTURES\n",
         "11 Square 1600000:1600000",
         {"11 Square 1600000", "11 Square 1600000:XQ", "11 Square 1e300:1600000", "XQ Square 1600000:1600000",
          "11 Square", "11 Square 1600000:1600000 0 0 0", "11 Square -4000000000:1600000", "3 Square 1:1",
          "11 Square 1600000:1600000\n11 Square 1600000:1600000"}},
        {"*APERTURES1 3\n10 Round 254000:254000 0 0 Round 0:0 0.0\n"
         "11 Round 0:0 0 1 Square 1600000:1600000 45.0\n12 Oblong 2400000:1200000 0 0 Round 0:0 0.0\n"
         "*END_APERTURES\n",
         "11 Round 0:0 0 1 Square 1600000:1600000 45.0",
         {"11 Round 0:0 0 1 Square 1600000:1600000", "11 Round 0:0 0 1 Square 1600000:1600000 1e308",
          "11 Round 0:0 0 1 Square 1600000:1600000 nan", "11 Round 0:0 0 XQ Square 1600000:1600000 45.0",
          "11 Round 0:0 0 1 Square 1600000:-4000000000 45.0", "11 Round 0:0 0 1 Square 1600000 45.0",
          "11 Round 0:0 0 1 Square 1600000:1600000 45.0 7"}},
    };
    const std::string before = open_settled();
    const std::string current = kDdmgDesign;
    const std::size_t b = current.find("*APERTURES2");
    const std::size_t e = current.find("*END_APERTURES\n") + std::string("*END_APERTURES\n").size();
    for (const Form& form : forms) {
        const std::string text = current.substr(0, b) + form.section + current.substr(e);
        SCOPED_TRACE(form.section);
        ASSERT_EQ(open_text(text), 1);
        ASSERT_EQ(open_text(before), 1);
        for (const char* line : form.damaged) {
            SCOPED_TRACE(line);
            std::string damaged = text;
            damaged.replace(damaged.find(form.line), std::string(form.line).size(), line);
            EXPECT_EQ(open_text(damaged), 0);
            EXPECT_TRUE(saved() == before);
        }
    }
}

// A library file whose own section head is spoilt holds no library: the
// load is refused and the slot keeps what it held.
TEST_F(DesignDamage, ALibraryFileWithoutItsSectionIsRefused)
{
    ASSERT_EQ(open_text(kDdmgDesign), 1);
    const std::string caps =
        frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/library/cap-library.lib").substr(1);
    struct Lib {
        int kind;
        std::string text;
        const char* head;
    } libs[] = {{2, kDdmgParts, "*FP_LIBRARY"}, {1, caps, "*CAP_LIBRARY"}};
    const std::string path = dir.file("case.lib");
    const std::string saved_path = dir.file("saved.lib");
    for (const Lib& lib : libs) {
        SCOPED_TRACE(lib.head);
        frame_test::write_file(path, lib.text);
        ASSERT_EQ(mc_lib_setextlib(state, lib.kind, 1, 0, path.c_str()), 1);
        std::remove(saved_path.c_str());
        mc_saveaslib(state, lib.kind, 1, saved_path.c_str());
        const std::string held = frame_test::read_file(saved_path);
        std::string text = lib.text;
        const std::size_t at = text.find(lib.head);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(lib.head).size(), std::string(lib.head).substr(0, 7));
        frame_test::write_file(path, text);
        EXPECT_EQ(mc_lib_setextlib(state, lib.kind, 1, 0, path.c_str()), 0);
        std::remove(saved_path.c_str());
        mc_saveaslib(state, lib.kind, 1, saved_path.c_str());
        EXPECT_TRUE(frame_test::read_file(saved_path) == held);
    }
}

namespace {

// The boxes shown from entry `from` of the log on, one "caption: text" a line.
std::string ddmg_boxes(std::size_t from)
{
    std::string out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "box")
            out += log[i].caption + ": " + log[i].text + "\n";
    return out;
}

}  // namespace

// Damage the sample board's format can tell although every record left is
// whole: a custom aperture's head lost or cut (its shape goes, and the
// aperture made from it), an aperture record lost or doubled (the section
// counts its records), a component's placement record lost (every
// component is written with all of them). Each refuses the file with one box naming where, and
// the open design stays as it was; no aperture's own box is shown.
const DdmgEdit kDdmgWholeRecordEdits[] = {
    {"examples/demo.pcb", "*CAP FIDUCIAL\n", ""},
    {"examples/demo.pcb", "*CAP FIDUCIAL\n", "*CAP F\n"},
    {"examples/demo.pcb", "16  Thermal Rnd od:2200000 id:1700000 sa:45 n:4 g:300000 se:0 a:0.000000\n", ""},
    {"examples/demo.pcb", "12  Round d:762000\n", "12  Round d:762000\n12  Round d:762000\n"},
    // a component's placement records: its position, rotation and side
    {"examples/demo.pcb", "*CMP R0805\nLOC 8000000 32000000\n", "*CMP R0805\n"},
    {"examples/demo.pcb", "LOC 8000000 32000000\nANGLE 90.000000\n", "LOC 8000000 32000000\n"},
    {"examples/demo.pcb", "ANGLE 90.000000\nFLIP 0\n", "ANGLE 90.000000\n"},
};

TEST_F(DesignDamage, ALostCustomApertureHeadOrApertureRecordRefusesTheFile)
{
    // the sample board is the design kept open
    const std::string sample = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    for (const DdmgEdit& e : kDdmgWholeRecordEdits) {
        std::string text = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + e.file);
        SCOPED_TRACE(std::string(e.find) + " made \"" + e.with + "\"");
        ASSERT_EQ(open_text(sample), 1);
        const std::string kept = saved();
        const std::size_t at = text.find(e.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.find).size(), e.with);
        const std::size_t from = plat::ui_log().size();
        EXPECT_EQ(open_text(text), 0);
        EXPECT_TRUE(saved() == kept);
        const std::string boxes = ddmg_boxes(from);
        EXPECT_EQ(boxes.find("Error Creating Dcode"), std::string::npos) << boxes;
        EXPECT_NE(boxes.find("case.pcb, line "), std::string::npos) << boxes;
    }
}

// The kept libraries (fuzz seeds: the first byte chooses the reader), each
// with a record whose loss or cut the format tells: a symbol layer table's
// record cut (its layer would leave the table) or short of its subtype, a
// symbol pad lost or doubled (the section counts its pads), a symbol's,
// a custom aperture's or a footprint's head lost (its records would be
// passed over with it), a footprint's or custom aperture's anchor lost
// (each is written with one). Each load is refused and the slot keeps what it held.
struct DdmgLibEdit {
    int kind;  // 1 custom apertures, 2 parts, 3 symbols
    const char* file;
    const char* find;
    const char* with;
};

const DdmgLibEdit kDdmgLibEdits[] = {
    {3, "symbol-library.lib", "*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 3 0\n", "*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LA\n"},
    {3, "symbol-library.lib", "*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 3 0\n", "*SYM_LYRS\nSYM_LAYER 0 0\nSYM_LAYER 3\n"},
    {3, "symbol-library.lib", "30 40 6 1 21 1\n", ""},
    {3, "symbol-library.lib", "30 40 6 1 21 1\n", "30 40 6 1 21 1\n30 40 6 1 21 1\n"},
    {3, "symbol-library.lib", "30 40 6 1 21 1\n", "30 40 6 1 21\n"},
    {3, "symbol-library.lib", "*SYMBOL \"Blank name\"\n", ""},
    {1, "cap-library.lib", "*CAP FIDUCIAL\n", ""},
    {2, "part-library.lib", "*FP FID\n", ""},
    // the reference point a footprint or custom aperture is placed by
    {2, "part-library.lib", "*FP R0805\nANCHOR 0 0\n", "*FP R0805\n"},
    {1, "cap-library.lib", "*CAP FIDUCIAL\nANCHOR 0 0\n", "*CAP FIDUCIAL\n"},
};

TEST_F(DesignDamage, ALibraryRecordLostOrCutWhereTheFormatTellsIsRefused)
{
    // the sample board: it has the custom aperture the part library's
    // apertures are made from
    ASSERT_EQ(open_text(frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb")), 1);
    const std::string path = dir.file("case.lib");
    const std::string saved_path = dir.file("saved.lib");
    // the symbol slot outlives the test's design: it is given back as found
    SymbolListHead* symbols = dsn_symbol_list(state, 1);
    ASSERT_NE(symbols, nullptr);
    const std::string symbols_name = symbols->name;
    for (const DdmgLibEdit& e : kDdmgLibEdits) {
        SCOPED_TRACE(std::string(e.file) + ": " + e.find + " made \"" + e.with + "\"");
        std::string text =
            frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/library/" + e.file).substr(1);
        auto slot = [&]() {
            std::remove(saved_path.c_str());
            mc_saveaslib(state, e.kind, 1, saved_path.c_str());
            return frame_test::read_file(saved_path);
        };
        // a symbol library is loaded as the Symbol editor loads one
        auto load = [&](const std::string& t) {
            frame_test::write_file(path, t);
            const int editor = state->current_editor;
            if (e.kind == 3)
                state->current_editor = kEditorSymbol;
            const int loaded = mc_lib_setextlib(state, e.kind, 1, 0, path.c_str());
            state->current_editor = editor;
            return loaded;
        };
        ASSERT_EQ(load(text), 1);
        const std::string held = slot();
        ASSERT_FALSE(held.empty());
        const std::size_t at = text.find(e.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(e.find).size(), e.with);
        EXPECT_EQ(load(text), 0);
        EXPECT_TRUE(slot() == held);
    }
    sym_list_clear(state, symbols);
    symlist_set_name(symbols, symbols_name.c_str());
}

// A design file carries its own custom apertures: an aperture made from one
// the file does not hold cannot be made, and the open is refused (the pads
// would take another aperture) with no aperture box of its own. A part
// library file carries none, and its custom apertures are made from the
// design's own: the kept part library loads into the sample board.
TEST_F(DesignDamage, ACustomApertureWithoutItsShapeRefusesADesignNotALibrary)
{
    const std::string sample = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    const std::string before = open_settled();
    std::string text = sample;
    const std::size_t b = text.find("*CAP_LIBRARY");
    const std::size_t e = text.find("*END_CAP_LIBRARY\n") + std::string("*END_CAP_LIBRARY\n").size();
    ASSERT_LT(b, e);
    text.erase(b, e - b);
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(open_text(text), 0);
    EXPECT_TRUE(saved() == before);
    const std::string boxes = ddmg_boxes(from);
    EXPECT_EQ(boxes.find("Error Creating Dcode"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("D-code 17 cannot be made"), std::string::npos) << boxes;

    ASSERT_EQ(open_text(sample), 1);
    const std::string path = dir.file("case.lib");
    frame_test::write_file(
        path, frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/data/library/part-library.lib").substr(1));
    EXPECT_EQ(mc_lib_setextlib(state, 2, 1, 0, path.c_str()), 1);
}

// A field that is no number is named in the message as the file writes it.
TEST_F(DesignDamage, AWordWhereANumberBelongsIsNamedAsWritten)
{
    const std::string sample = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb");
    ASSERT_EQ(open_text(sample), 1);
    const std::string kept = saved();
    std::string text = sample;
    const std::string loc = "LOC 8000000 32000000\n";
    text.replace(text.find(loc), loc.size(), "LOC 8000000 XQ\n");
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(open_text(text), 0);
    EXPECT_TRUE(saved() == kept);
    const std::string boxes = ddmg_boxes(from);
    EXPECT_NE(boxes.find("LOC record, field 3 \"XQ\": is not a number"), std::string::npos) << boxes;
}
