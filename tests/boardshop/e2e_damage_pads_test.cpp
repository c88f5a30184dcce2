// The PADS ASCII and Tango PRO / ACCEL EDA readers over their real files
// (the demo's exports and the kept inputs), each damaged in one line at
// places spread from start to end and in every kind of record, by letters
// in place of the digits and by a cut in the middle of the line; and the
// same files with one number set to values beyond the database or no
// rotation at all. All the cases of a file run in one batch run: the macro
// opens the sample board, saves it, imports the case's file and saves
// again, case after case (a failed import lets the macro go on). A case
// fails (its file named on standard error) and leaves the board as it
// was, or imports exactly as the undamaged file does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;
using namespace e2e_damage;

enum class DpFormat { Pads, Accel };

struct DpSource {
    const char* path;  // below the source tree
    DpFormat format;
};

// clang-format off
const DpSource kDpSources[] = {
    {"tests/golden/demo/demo.asc", DpFormat::Pads},
    {"tests/data/pads/board_v0.asc", DpFormat::Pads},
    {"tests/data/pads/board_v20.asc", DpFormat::Pads},
    {"tests/data/pads/board_v30.asc", DpFormat::Pads},
    {"tests/data/pads/board_v40.asc", DpFormat::Pads},
    {"tests/data/pads/camdocs_plane_v30.asc", DpFormat::Pads},
    {"tests/data/pads/camdocs_v30.asc", DpFormat::Pads},
    {"tests/data/pads/decals_v30.asc", DpFormat::Pads},
    {"tests/data/pads/drawing_v30.asc", DpFormat::Pads},
    {"tests/data/pads/export_v30.asc", DpFormat::Pads},
    {"tests/data/pads/full_design_v30.asc", DpFormat::Pads},
    {"tests/data/pads/layers_v30.asc", DpFormat::Pads},
    {"tests/data/pads/lines_after_pcb.asc", DpFormat::Pads},
    {"tests/data/pads/lines_first.asc", DpFormat::Pads},
    {"tests/data/pads/lines_v30.asc", DpFormat::Pads},
    {"tests/data/pads/misc_v20.asc", DpFormat::Pads},
    {"tests/data/pads/parts_v0.asc", DpFormat::Pads},
    {"tests/data/pads/parts_v30.asc", DpFormat::Pads},
    {"tests/data/pads/pour_v30.asc", DpFormat::Pads},
    {"tests/data/pads/route_missing_pin_v30.asc", DpFormat::Pads},
    {"tests/data/pads/route_v30.asc", DpFormat::Pads},
    {"tests/data/pads/testpoints_v30.asc", DpFormat::Pads},
    {"tests/data/pads/vias_v30.asc", DpFormat::Pads},
    {"tests/golden/demo/demo-accel.pcb", DpFormat::Accel},
    {"tests/data/accel/board.pcb", DpFormat::Accel},
    {"tests/data/accel/crlf.pcb", DpFormat::Accel},
    {"tests/data/accel/import.pcb", DpFormat::Accel},
    {"tests/data/accel/tango.pcb", DpFormat::Accel},
};
// clang-format on

const char* dp_extension(DpFormat f) { return f == DpFormat::Pads ? ".asc" : ".pcb"; }

std::string dp_import_line(DpFormat f, const std::string& file)
{
    if (f == DpFormat::Pads)
        return "import_cad_pads@ \"" + file + "\"\n";
    return "import_cad@ 10, 0, \"" + file + "\"\n";
}

// The kind of a PADS line: a section or header line by its keyword, any
// other by the run of its tokens' classes (word or number), which tells the
// records of a section apart.
std::string dp_pads_kind(const std::string& line)
{
    if (!line.empty() && (line[0] == '*' || line[0] == '!')) {
        const std::size_t close = line.find(line[0], 1);
        return close == std::string::npos ? line : line.substr(0, close + 1);
    }
    std::string kind;
    bool in_token = false, number = true;
    auto end_token = [&] {
        if (in_token)
            kind += number ? 'N' : 'W';
        in_token = false;
        number = true;
    };
    for (char c : line) {
        if (c == ' ' || c == '\r') {
            end_token();
            continue;
        }
        in_token = true;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            number = false;
    }
    end_token();
    return kind;
}

// The kind of an ACCEL line: its first object keyword.
std::string dp_accel_kind(const std::string& line)
{
    const std::size_t open = line.find('(');
    if (open == std::string::npos)
        return "";
    std::size_t end = open + 1;
    while (end < line.size() && line[end] != ' ' && line[end] != ')' && line[end] != '\r')
        ++end;
    return line.substr(open, end - open);
}

// One case of a run: the bytes of its file.
struct DpCase {
    std::string label;  // where and how the file was changed
    std::string bytes;
};

std::string dp_case_file(const DpSource& s, std::size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "case-%03zu", i);
    return name + std::string(dp_extension(s.format));
}

// The lines of standard error that name the file, but for the notes of
// records passed over by an import that stood.
std::string dp_lines_naming(const std::string& said, const std::string& file)
{
    std::string out;
    for (const std::string& line : e2e_lines(said))
        if (line.find(file) != std::string::npos && !skip_note(line))
            out += line + "\n";
    return out;
}

// What one batch run over every case of a source gave.
struct DpRun {
    int status;                     // of the whole run
    std::string said;               // its standard error
    std::string clean;              // the design after the undamaged import
    bool clean_failed;              // the undamaged file was refused
    std::vector<Outcome> outcomes;  // one per case, in order
};

// Runs every case of the source in one batch run.
DpRun dp_run(const DpSource& s, const std::vector<DpCase>& cases)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "base.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::string clean_file = std::string("clean") + dp_extension(s.format);
    frame_test::write_file(dir + clean_file, frame_test::read_file(e2e_source(s.path)));
    std::string macro = dp_import_line(s.format, clean_file) + "setsaveasfile@ \"clean.pcb\"\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string file = dp_case_file(s, i);
        frame_test::write_file(dir + file, cases[i].bytes);
        char n[16];
        std::snprintf(n, sizeof n, "%03zu", i);
        macro += "setopenfile@ \"base.pcb\"\nsetsaveasfile@ \"before-" + std::string(n) + ".pcb\"\n" +
                 dp_import_line(s.format, file) + "setsaveasfile@ \"after-" + std::string(n) + ".pcb\"\n";
    }
    frame_test::write_file(dir + "damage.mac", macro);
    DpRun run;
    run.status = e2e_run_program(dir, "/M damage.mac base.pcb");
    run.said = frame_test::read_file(dir + "stderr.txt");
    run.clean = frame_test::read_file(dir + "clean.pcb");
    run.clean_failed = !dp_lines_naming(run.said, clean_file).empty();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "%03zu", i);
        Outcome o;
        o.said = dp_lines_naming(run.said, dp_case_file(s, i));
        // the run goes on after a failed import: a case failed when a line names its file
        o.status = o.said.empty() ? 0 : 1;
        o.before = frame_test::read_file(dir + "before-" + n + ".pcb");
        o.after = frame_test::read_file(dir + "after-" + n + ".pcb");
        run.outcomes.push_back(o);
    }
    return run;
}

// The sweep's judgement of every case: the failures, one per case, naming it.
std::vector<std::string> dp_run_cases(const DpSource& s, const std::vector<DpCase>& cases)
{
    const DpRun run = dp_run(s, cases);
    std::vector<std::string> failures;
    if (run.clean.empty())
        failures.push_back(std::string(s.path) + ": the undamaged import saved nothing:\n" + run.said);
    if (run.status != 0 && run.status != 1)
        failures.push_back(std::string(s.path) + ": the run ended with status " + std::to_string(run.status) +
                           ":\n" + run.said);
    // the sanitizers' reports go on without changing the status
    if (run.said.find("runtime error:") != std::string::npos)
        failures.push_back(std::string(s.path) + ": undefined behaviour:\n" + run.said);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Outcome& o = run.outcomes[i];
        const std::string file = dp_case_file(s, i);
        // a file that is refused undamaged (a fixture of a failure) is refused damaged as well
        const std::string wrong = run.clean_failed && o.status == 0 ? "the undamaged file fails but this case imported"
                                                                    : judge(o, file, run.clean);
        if (!wrong.empty())
            failures.push_back(std::string(s.path) + ", " + cases[i].label + " (" + file + "): " + wrong);
    }
    return failures;
}

// The text with every digit of line i's numbers replaced by 'X'; a number
// is a token of digits, signs and points between blanks, parentheses and
// quotes. The digits of names and texts stay: a changed name is no damage
// to a number but another valid file. "" when the line holds no number.
std::string dp_damaged_numbers(const std::string& text, const std::vector<std::size_t>& starts, std::size_t i)
{
    const std::string line = line_at(text, starts, i);
    std::string out = text;
    bool changed = false;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '(' || c == ')' || c == '"' || c == '\r'; };
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == '"') {
            // a quoted text: a name, not a number
            const std::size_t close = line.find('"', at + 1);
            at = close == std::string::npos ? line.size() : close + 1;
            continue;
        }
        if (separator(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        bool number = true, digit = false;
        for (; end < line.size() && !separator(line[end]); ++end) {
            const char c = line[end];
            digit = digit || (c >= '0' && c <= '9');
            number = number && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+');
        }
        if (number && digit) {
            for (std::size_t k = at; k < end; ++k)
                if (line[k] >= '0' && line[k] <= '9')
                    out[starts[i] + k] = 'X';
            changed = true;
        }
        at = end;
    }
    return changed ? out : "";
}

// A PADS line that holds a text or a name, not numbers: a layer's name, the
// text after a text's or a label's header line.
bool dp_pads_text_line(const std::string& text, const std::vector<std::size_t>& starts, std::size_t i)
{
    const std::string line = line_at(text, starts, i);
    if (line.rfind("LAYER_NAME", line.find_first_not_of(' ')) == line.find_first_not_of(' '))
        return true;
    if (i == 0 || dp_pads_kind(line).find('W') == std::string::npos)
        return false;
    const std::string prev = line_at(text, starts, i - 1);
    const std::string prev_kind = dp_pads_kind(prev);
    for (const char* label : {"VALUE ", "FULL_NAME ", "NAME ", "FULL_BOTH ", "BOTH ", "NONE "})
        if (prev.rfind(label, 0) == 0 && prev_kind.rfind("WNNNNNN", 0) == 0)
            return true;
    // a text's header: position, angle, layer, height and width
    return prev_kind.rfind("NNNNNN", 0) == 0;
}

std::vector<DpCase> dp_damage_cases(const DpSource& s, const std::string& real)
{
    const KindOf kind = s.format == DpFormat::Pads ? KindOf(dp_pads_kind) : KindOf(dp_accel_kind);
    const std::vector<std::size_t> starts = line_starts(real);
    std::vector<DpCase> cases;
    for (std::size_t i : places(real, 20, kind))
        for (Damage d : {Damage::Letters, Damage::Cut}) {
            // the digits of a text are its characters, not a number: no damage
            if (d == Damage::Letters && s.format == DpFormat::Pads && dp_pads_text_line(real, starts, i))
                continue;
            const std::string bytes = d == Damage::Cut ? damaged(real, i, d) : dp_damaged_numbers(real, starts, i);
            if (bytes.empty())
                continue;
            std::string label = "line " + std::to_string(i + 1) + " " + damage_name(d) + ": \"" +
                                line_at(real, starts, i).substr(0, 60) + "\"";
            cases.push_back({label, bytes});
        }
    return cases;
}

class E2eDamagePads : public ::testing::TestWithParam<int> {};

TEST_P(E2eDamagePads, EveryDamagedLineFailsNamingTheFileOrImportsAsTheWholeFile)
{
    const DpSource& s = kDpSources[GetParam()];
    const std::string real = frame_test::read_file(e2e_source(s.path));
    ASSERT_FALSE(real.empty()) << s.path;
    const std::vector<DpCase> cases = dp_damage_cases(s, real);
    ASSERT_GE(cases.size(), std::size_t(2)) << s.path;
    for (const std::string& f : dp_run_cases(s, cases))
        ADD_FAILURE() << f;
}

std::string dp_source_name(const ::testing::TestParamInfo<int>& info)
{
    std::string name = kDpSources[info.param].path;
    name = name.substr(name.rfind('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, E2eDamagePads, ::testing::Range(0, int(std::size(kDpSources))), dp_source_name);

// The first occurrence of `from` after the first of `after` replaced; ""
// when either is missing.
std::string dp_replace(const std::string& text, const std::string& after, const std::string& from,
                       const std::string& to)
{
    const std::size_t base = text.find(after);
    if (base == std::string::npos)
        return "";
    const std::size_t at = text.find(from, base + after.size());
    if (at == std::string::npos)
        return "";
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// One number of a real file set to a value no coordinate or rotation of the
// database can take (or, where the number syntax has no such value, to the
// word a damaged file would hold): each case is refused, naming the file and
// the line, and the open design stays as it was.
TEST(E2eDamagePadsValues, CoordinatesBeyondTheDatabaseAndAbsurdRotationsAreRefused)
{
    struct Spot {
        DpFormat format;
        const char* path;
        const char* after;  // the number is the first `from` after this text
        const char* from;
        std::vector<std::string> values;
    };
    const std::vector<std::string> coords = {"100000000000000000000", "-100000000000000000000", "4000000000",
                                             "1e308", "nan", "inf"};
    const std::vector<std::string> angles = {"1000000000000", "1e308", "-1e308", "nan", "inf"};
    const Spot spots[] = {
        // a decal corner, a copper line's corner, a part's position and rotation, a text's rotation
        {DpFormat::Pads, "tests/data/pads/board_v30.asc", "-100 50\n", "100", coords},
        {DpFormat::Pads, "tests/golden/demo/demo.asc", "CAM309 LINES 0 0  1 \nOPEN 2  457200  8 \n", "120000000",
         coords},
        {DpFormat::Pads, "tests/data/pads/board_v30.asc", "\nR1 RES ", "1000", coords},
        {DpFormat::Pads, "tests/data/pads/board_v30.asc", "\nR1 RES 1000 2000 ", "90", angles},
        {DpFormat::Pads, "tests/golden/demo/demo.asc", "*TEXT*       FREE TEXT\n 18928050  109500000  ", "0.0", angles},
        {DpFormat::Accel, "tests/data/accel/board.pcb", "(pad (padNum 1) (padStyleRef \"(Default)\") (pt ", "0",
         coords},
        {DpFormat::Accel, "tests/data/accel/board.pcb", "(rotation ", "0.0", angles},
    };
    for (const Spot& spot : spots) {
        const DpSource s{spot.path, spot.format};
        const std::string real = frame_test::read_file(e2e_source(spot.path));
        ASSERT_FALSE(real.empty()) << spot.path;
        std::vector<DpCase> cases;
        for (const std::string& v : spot.values) {
            const std::string bytes = dp_replace(real, spot.after, spot.from, v);
            ASSERT_FALSE(bytes.empty()) << spot.path << " after " << spot.after;
            cases.push_back({std::string(spot.path) + " " + spot.from + " -> " + v, bytes});
        }
        const DpRun run = dp_run(s, cases);
        ASSERT_FALSE(run.clean.empty()) << spot.path << ":\n" << run.said;
        ASSERT_FALSE(run.clean_failed) << spot.path << ":\n" << run.said;
        EXPECT_EQ(run.status, 1) << run.said;
        EXPECT_EQ(run.said.find("runtime error:"), std::string::npos) << run.said;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Outcome& o = run.outcomes[i];
            SCOPED_TRACE(cases[i].label);
            EXPECT_EQ(o.status, 1) << "imported without a word:\n" << run.said;
            EXPECT_NE(o.said.find("line"), std::string::npos) << "the line is not named:\n" << o.said;
            ASSERT_FALSE(o.before.empty());
            EXPECT_EQ(masked_design(o.after), masked_design(o.before)) << o.said;
        }
    }
}

}  // namespace
