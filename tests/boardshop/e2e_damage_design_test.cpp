// The design file damaged: cut short, a record's digits turned into letters,
// values beyond the database and absurd angles. Each damaged file is opened
// over a good design in a batch run; it must either be refused with an error
// naming the file, the good design staying open as it was, or, where the
// damaged field is one the reader rightly ignores, open exactly as the
// undamaged file does. Boxes with an error or warning icon while a design
// opens fail a batch run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;
using e2e_damage::Damage;

struct DamagedFile {
    std::string label;  // what the case is, for the failure text
    std::string text;   // the damaged design file
    bool text_only;     // only digits of texts and names were damaged
    bool stroke = false;  // a font's stroke record was damaged
};

// The digits of the line all stand in quoted texts or in the name after a
// definition's head ("*FP R0805"): the damage makes other texts, which a
// reader takes as they are.
bool digits_only_in_texts(const std::string& line)
{
    static const char* const kNamed[] = {"*FP ", "*CMP ", "*CAP ", "*SYMBOL ", "*FP_LIBRARY ", "*CAP_LIBRARY ",
                                         "*SYMBOL_LIBRARY ", "*NET ", "NETNAME "};
    for (const char* head : kNamed)
        if (line.rfind(head, 0) == 0)
            return true;
    bool quoted = false;
    bool any = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!quoted)
                return false;
            any = true;
        }
    }
    return any;
}

// The saved designs differ only where a digit of `before` is an X in
// `after`, line by line.
bool differs_only_in_damaged_digits(const std::string& before, const std::string& after)
{
    const std::vector<std::string> lb = e2e_lines(before), la = e2e_lines(after);
    if (lb.size() != la.size())
        return false;
    for (std::size_t i = 0; i < lb.size(); ++i) {
        if (lb[i].size() != la[i].size())
            return false;
        for (std::size_t k = 0; k < lb[i].size(); ++k)
            if (lb[i][k] != la[i][k] && !(std::isdigit(static_cast<unsigned char>(lb[i][k])) && la[i][k] == 'X'))
                return false;
    }
    return true;
}

struct CaseResult {
    std::string label;
    std::string verdict;  // "" when the outcome is allowed
};

// The name of case i in the run folder.
std::string case_name(std::size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "case-%04zu.pcb", i);
    return name;
}

// The lines of the run's standard error that name the file.
std::string lines_naming(const std::string& said, const std::string& file)
{
    std::string kept;
    for (const std::string& line : e2e_lines(said))
        if (line.find(file) != std::string::npos)
            kept += line + "\n";
    return kept;
}

// The first line where two texts differ, as "line N: A | B".
std::string first_difference(const std::string& a, const std::string& b)
{
    const std::vector<std::string> la = e2e_lines(a), lb = e2e_lines(b);
    for (std::size_t i = 0; i < la.size() || i < lb.size(); ++i) {
        const std::string x = i < la.size() ? la[i] : "(end)", y = i < lb.size() ? lb[i] : "(end)";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": " + x + " | " + y;
    }
    return "none";
}

// One batch run over every case: the good design opened and saved, the
// damaged file opened over it and the design saved. The verdict of each.
std::vector<CaseResult> open_each(const std::string& good, const std::vector<DamagedFile>& files);

// A font's damaged stroke record refuses the file as any damaged record
// does: the case runs alone so that the run's status and output are its own.
CaseResult open_stroke_case(const std::string& good, const DamagedFile& file)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "good.pcb", good);
    frame_test::write_file(dir + "case.pcb", file.text);
    frame_test::write_file(dir + "m.mac", "setopenfile@ \"good.pcb\"\nsetsaveasfile@ \"before.pcb\"\n"
                                          "setopenfile@ \"case.pcb\"\nsetsaveasfile@ \"after.pcb\"\nend\n");
    const int status = e2e_run_program(dir, "/M m.mac good.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    e2e_damage::Outcome o{status, said, frame_test::read_file(dir + "before.pcb"),
                          frame_test::read_file(dir + "after.pcb")};
    return {file.label, e2e_damage::judge(o, "case.pcb", o.before)};
}

std::vector<CaseResult> open_each(const std::string& good, const std::vector<DamagedFile>& files)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "good.pcb", good);
    // each case: the good design opened by the macro and saved, the damaged
    // file opened over it and the design saved again
    std::string macro;
    for (std::size_t i = 0; i < files.size(); ++i) {
        frame_test::write_file(dir + case_name(i), files[i].text);
        macro += "setopenfile@ \"good.pcb\"\n";
        macro += "setsaveasfile@ \"before-" + case_name(i) + "\"\n";
        macro += "setopenfile@ \"" + case_name(i) + "\"\n";
        macro += "setsaveasfile@ \"after-" + case_name(i) + "\"\n";
    }
    macro += "end\n";
    frame_test::write_file(dir + "m.mac", macro);
    const int status = e2e_run_program(dir, "/M m.mac good.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    std::vector<CaseResult> results;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string before = frame_test::read_file(dir + "before-" + case_name(i));
        e2e_damage::Outcome o;
        const std::string named = lines_naming(said, case_name(i));
        o.status = named.empty() ? 0 : 1;
        o.said = named;
        o.before = before;
        o.after = frame_test::read_file(dir + "after-" + case_name(i));
        std::string verdict = e2e_damage::judge(o, case_name(i), before);
        // a damaged text or name opens as that text: the design differs only there
        if (!verdict.empty() && files[i].text_only && o.status == 0 &&
            differs_only_in_damaged_digits(e2e_damage::masked_design(before), e2e_damage::masked_design(o.after)))
            verdict.clear();
        if (!verdict.empty() && !o.after.empty())
            verdict += "first difference: " + first_difference(e2e_damage::masked_design(before),
                                                               e2e_damage::masked_design(o.after));
        // the damaged file itself is never written over
        if (verdict.empty() && frame_test::read_file(dir + case_name(i)) != files[i].text)
            verdict = "the damaged file was written over";
        results.push_back({files[i].label, verdict});
    }
    // a run with a refused case fails as a whole
    bool any_refused = false;
    for (std::size_t i = 0; i < files.size(); ++i)
        any_refused |= !lines_naming(said, case_name(i)).empty();
    if (any_refused && status != 1)
        results.push_back({"the run's exit status", "cases were refused but the run exited " + std::to_string(status)});
    return results;
}

void expect_allowed(const std::vector<CaseResult>& results)
{
    for (const CaseResult& r : results)
        EXPECT_EQ(r.verdict, "") << r.label;
}

// The record kind of a design-file line: its first word unless it is a
// number (a line of numbers goes on the record above).
std::string design_kind(const std::string& line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return "";
    const char c = line[at];
    if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '*'))
        return "";
    return line.substr(at, line.find_first_of(" \t\r", at) - at);
}

// ---- the sweep over real design files ------------------------------------

struct SweepFile {
    const char* source;
    // why a damage kind is not yet swept in this file (null: it is): a
    // known reader fault the sweep program lists as failing
    const char* letters_open = nullptr;
};

const SweepFile kSweepFiles[] = {
    {"examples/demo.pcb"},
    {"tests/data/design/add_draw.pcb"},
    {"tests/data/design/error_lists.pcb"},
    {"tests/data/design/fp_nc_paths.pcb"},
    {"tests/data/design/minimal.pcb"},
    {"tests/data/design/nc_sections.pcb"},
    {"tests/data/design/older.pcb"},
    {"tests/data/design/older_forms.pcb"},
    {"tests/data/design/p2p_rules.pcb"},
    {"tests/data/design/reports_dcode.pcb"},
    {"tests/data/design/symbols_markers.pcb"},
    {"tests/data/design/testfix_all.pcb"},
};

class E2eDamageDesign : public ::testing::TestWithParam<std::tuple<int, Damage>> {};

TEST_P(E2eDamageDesign, DamagedRecordIsRefusedOrIgnoredAndTheOpenDesignStays)
{
    const SweepFile& sf = kSweepFiles[std::get<0>(GetParam())];
    const Damage how = std::get<1>(GetParam());
    if (how == Damage::Letters && sf.letters_open)
        GTEST_SKIP() << "open reader fault: " << sf.letters_open;
    const std::string good = frame_test::read_file(e2e_source("") + sf.source);
    ASSERT_FALSE(good.empty()) << sf.source;
    const std::vector<std::size_t> lines = e2e_damage::places(good, 20, design_kind);
    const std::vector<std::size_t> starts = e2e_damage::line_starts(good);
    std::vector<DamagedFile> files;
    // the lines of the fonts' sections
    std::vector<bool> in_fonts(starts.size(), false);
    bool fonts = false;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::string line = e2e_damage::line_at(good, starts, i);
        if (line.rfind("*FONTS", 0) == 0)
            fonts = true;
        else if (line.rfind("*END_FONTS", 0) == 0)
            fonts = false;
        else
            in_fonts[i] = fonts;
    }
    for (std::size_t i : lines)
        files.push_back({std::string(sf.source) + " line " + std::to_string(i + 1) + " (" +
                             e2e_damage::damage_name(how) + "): " + e2e_damage::line_at(good, starts, i),
                         e2e_damage::damaged(good, i, how),
                         how == Damage::Letters && digits_only_in_texts(e2e_damage::line_at(good, starts, i)),
                         how == Damage::Letters && in_fonts[i]});
    ASSERT_GE(files.size(), std::size_t(1));
    std::vector<DamagedFile> shared;
    for (const DamagedFile& f : files) {
        if (f.stroke)
            expect_allowed({open_stroke_case(good, f)});
        else
            shared.push_back(f);
    }
    expect_allowed(open_each(good, shared));
}

std::string sweep_name(const ::testing::TestParamInfo<std::tuple<int, Damage>>& info)
{
    std::string name = kSweepFiles[std::get<0>(info.param)].source;
    name = name.substr(name.rfind('/') + 1);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + "_" + e2e_damage::damage_name(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Sweep, E2eDamageDesign,
                         ::testing::Combine(::testing::Range(0, int(std::size(kSweepFiles))),
                                            ::testing::Values(Damage::Letters, Damage::Cut)),
                         sweep_name);

// ---- values beyond the database and absurd angles --------------------------

// The demo design with the first line starting with `head` given `line`.
std::string with_line(const std::string& good, const std::string& head, const std::string& line)
{
    const std::size_t at = good.find("\n" + head);
    if (at == std::string::npos)
        return "";
    const std::size_t end = good.find('\n', at + 1);
    return good.substr(0, at + 1) + line + good.substr(end);
}

TEST(E2eDamageDesignValues, CoordinatesBeyondTheDatabaseAndAbsurdAnglesAreRefused)
{
    const std::string good = frame_test::read_file(e2e_source("examples/demo.pcb"));
    ASSERT_FALSE(good.empty());
    std::vector<DamagedFile> files;
    for (const char* v : {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf", "800000000", "-715000001"}) {
        // a line's vertex, a circle's radius, a component's place
        const std::string vertex = std::string("LINE 2 ") + v + " 0 1000 1000 0";
        files.push_back({std::string("vertex ") + v, with_line(good, "LINE ", vertex), false});
        files.push_back(
            {std::string("circle ") + v, with_line(good, "CIRC ", std::string("CIRC 0 0 ") + v + " 0"), false});
        files.push_back(
            {std::string("component place ") + v, with_line(good, "LOC ", std::string("LOC 0 ") + v), false});
    }
    for (const char* v : {"1e12", "1e308", "-1e308", "nan", "inf", "-inf"}) {
        files.push_back(
            {std::string("component rotation ") + v, with_line(good, "ANGLE ", std::string("ANGLE ") + v), false});
        files.push_back({std::string("text style rotation ") + v,
                         with_line(good, "TEXTSTYLE3 ", std::string("TEXTSTYLE3 0 1270000 0 0 ") + v + " 0.0 1.0 0 0"),
                         false});
    }
    for (const DamagedFile& f : files)
        ASSERT_FALSE(f.text.empty()) << f.label << ": the demo design has no such record";
    expect_allowed(open_each(good, files));
}

// ---- the reproducers ------------------------------------------------------

// A design cut inside a LINE record, opened from the command line: the run
// fails naming the file and the section, plays no macro, and writes nothing.
TEST(E2eDamageDesignValues, DesignCutInsideALineFailsTheRunBeforeTheMacro)
{
    const std::string good = frame_test::read_file(e2e_source("examples/demo.pcb"));
    const std::size_t line = good.find("\nLINE ", good.size() / 3);
    ASSERT_NE(line, std::string::npos);
    const std::string cut = good.substr(0, line + 12);
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "cut.pcb", cut);
    frame_test::write_file(dir + "m.mac", "setsaveasfile@ \"after.pcb\"\nsetsaveasfile@ \"cut.pcb\"\nend\n");
    const int status = e2e_run_program(dir, "/M m.mac cut.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("cut.pcb"), std::string::npos) << said;
    EXPECT_NE(said.find("*GRAPHIC"), std::string::npos) << said;
    EXPECT_EQ(frame_test::read_file(dir + "after.pcb"), "") << said;
    EXPECT_EQ(frame_test::read_file(dir + "cut.pcb"), cut) << said;
}

// Boxes while a design opens: an aperture the table refuses, a font whose
// stroke record is damaged. Each fails the batch run.
TEST(E2eDamageDesignValues, ErrorAndWarningBoxesWhileOpeningFailTheRun)
{
    struct Case {
        const char* label;
        std::string text;
        const char* said;
    };
    const std::string demo = frame_test::read_file(e2e_source("examples/demo.pcb"));
    const std::size_t apertures = demo.find("*APERTURES2 ");
    ASSERT_NE(apertures, std::string::npos);
    const std::size_t first = demo.find('\n', apertures) + 1;
    std::string spokes = demo;
    spokes.insert(first, "99  Thermal Rnd od:2200000 id:1700000 sa:45 n:5000000 g:300000 se:0 a:0.000000\n");
    // the sample's first stroke record one number short of its count
    std::string stroke = demo;
    const std::size_t fontline = stroke.find("\nFONTLINE ");
    ASSERT_NE(fontline, std::string::npos);
    const std::size_t fontline_end = stroke.find('\n', fontline + 1);
    stroke.erase(stroke.rfind(' ', fontline_end), fontline_end - stroke.rfind(' ', fontline_end));
    const Case cases[] = {
        {"thermal of 5,000,000 spokes", spokes, "Number of Spokes must be 360 or less."},
        {"damaged stroke font record", stroke, "holds fewer vertices than its count"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.label;
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "d.pcb", c.text);
        frame_test::write_file(dir + "m.mac", "end\n");
        const int status = e2e_run_program(dir, "/M m.mac d.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        EXPECT_EQ(status, 1) << c.label << ":\n" << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.label << ":\n" << said;
    }
}

}  // namespace

// The small design of the defaults tests open, the sample board refused
// (a component place made a word, a layer's colour made a word): the design
// saved after is the one saved before, byte for byte, with its view and
// without the sample board's text styles, and the run fails.
TEST(E2eDamageDesignValues, RefusedOpenKeepsTheSmallDesignWithItsViewAndStyles)
{
    const std::string good = frame_test::read_file(e2e_source("examples/demo.pcb"));
    const std::string small = frame_test::read_file(e2e_source("tests/data/defaults/minimal.pcb"));
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(small.empty());
    const std::string damaged[] = {with_line(good, "LOC ", "LOC 8000000 XQ"),
                                   with_line(good, "3 MaskTop", "3 MaskTop 11 XQ 6 0 0 0 0")};
    for (const std::string& text : damaged) {
        ASSERT_FALSE(text.empty());
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "small.pcb", small);
        frame_test::write_file(dir + "bad.pcb", text);
        frame_test::write_file(dir + "m.mac",
                               "setsaveasfile@ \"before.pcb\"\nsetopenfile@ \"bad.pcb\"\n"
                               "setsaveasfile@ \"after.pcb\"\nend\n");
        const int status = e2e_run_program(dir, "/M m.mac small.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        EXPECT_EQ(status, 1) << said;
        EXPECT_NE(said.find("bad.pcb"), std::string::npos) << said;
        std::string before = frame_test::read_file(dir + "before.pcb");
        std::string after = frame_test::read_file(dir + "after.pcb");
        ASSERT_FALSE(before.empty()) << said;
        // the saves name their own files
        const auto unnamed = [](std::string t, const char* name) {
            const std::size_t at = t.find(name);
            return at == std::string::npos ? t : t.replace(at, std::string(name).size(), "X.pcb");
        };
        EXPECT_EQ(unnamed(after, "after.pcb"), unnamed(before, "before.pcb")) << said;
    }
}
