// The ODB++ reader fed the sample board's own job archive with one member
// file damaged: at places spread from the file's start to its end and in
// every kind of record it holds, the digits of one line replaced by a letter
// or the line cut at its half. Every case either fails the
// import with the errors naming the damaged file (the design open before
// comes back) or, where the reader rightly ignores the damaged field,
// imports exactly as the undamaged archive does. The cases of one member
// run in one batch run: a failed import lets the macro go on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;
using namespace e2e_damage;

// A line between two cases' messages: a command that says it is not
// available, which changes nothing.
const char* const kOdbDamageMarkCommand = "util_caped@";
const char* const kOdbDamageMark = "Tools > Cap Editor: This command is not available in this program.";

// The sample board exported as an ODB++ archive by the program and unpacked
// into dir/board: the job's tree, with its EDA data and components files.
bool odb_damage_job(const std::string& dir)
{
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "export.mac", "export_odb_initinfo@ \"board.tgz\"\n");
    if (e2e_run_program(dir, "/M export.mac demo.pcb") != 0)
        return false;
    return e2e_system("cd '" + dir + "' && mkdir -p tree && tar -xzf board.tgz -C tree && test -d tree/board") == 0;
}

// The tree packed as dir/NAME.tgz, its folder renamed NAME, with the member
// holding `text` for the time of the packing.
bool odb_damage_pack(const std::string& dir, const std::string& name, const std::string& member,
                     const std::string& text)
{
    const std::string path = dir + "tree/board/" + member;
    const std::string real = frame_test::read_file(path);
    frame_test::write_file(path, text);
    const int packed = e2e_system("cd '" + dir + "tree' && tar -czf '../" + name + ".tgz' --transform 's,^board," +
                                  name + ",' board");
    frame_test::write_file(path, real);
    return packed == 0;
}

// One import of each archive in turn, each between a mark and the saves of
// the design before (bNAME.pcb) and after (aNAME.pcb); what the run said,
// one text per archive.
std::vector<std::string> odb_damage_run(const std::string& dir, const std::vector<std::string>& names, int* status)
{
    std::string macro;
    for (const std::string& n : names)
        macro += std::string(kOdbDamageMarkCommand) + "\nsetsaveasfile@ \"b" + n + ".pcb\"\nimport_odb@ \"" + n +
                 ".tgz\"\nimport_odb_convert2cam@ \"" + n + ".tgz\"\nsetsaveasfile@ \"a" + n + ".pcb\"\n";
    frame_test::write_file(dir + "damage.mac", macro);
    *status = e2e_run_program(dir, "/M damage.mac demo.pcb", "ulimit -t 120;");
    std::vector<std::string> said;
    for (const std::string& line : e2e_lines(frame_test::read_file(dir + "stderr.txt"))) {
        if (line == kOdbDamageMark)
            said.emplace_back();
        else if (!said.empty())
            said.back() += line + "\n";
    }
    said.resize(names.size());
    return said;
}

// The record kind of a line: its first word, or the key of an assignment.
std::string odb_damage_kind(const std::string& line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#')
        return "";
    const std::size_t end = line.find_first_of(" \t=", at);
    std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // a table entry ($0, @3, &1) is one kind whatever its number
    if (!word.empty() && (word[0] == '$' || word[0] == '@' || word[0] == '&'))
        word.resize(1);
    return word;
}

std::vector<std::string> odb_damage_words(const std::string& line)
{
    std::vector<std::string> words;
    for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

// The damage of the sweeps: the digits of line i made letters, or line i
// cut at its half with the rest of the file kept. (A member file has no end
// mark: one cut at a line's half and ending there holds a last line without
// a line feed, which is valid, so a cut there is told only by what the cut
// line lacks; the line cut within the file shows that at every line.)
std::string odb_damaged(const std::string& text, std::size_t i, Damage d)
{
    if (d != Damage::Cut)
        return damaged(text, i, d);
    const std::vector<std::size_t> starts = line_starts(text);
    const std::string line = line_at(text, starts, i);
    const std::size_t end = starts[i] + line.size();
    return text.substr(0, starts[i] + line.size() / 2) + text.substr(end);
}

struct OdbDamageMember {
    const char* label;  // the test's name
    const char* path;   // in the job's tree
};

const OdbDamageMember kOdbDamageMembers[] = {
    {"matrix", "matrix/matrix"},
    {"stephdr", "steps/pcbdata/stephdr"},
    {"eda_data", "steps/pcbdata/eda/data"},
    {"components_top", "steps/pcbdata/layers/comp_+_top/components"},
    {"top", "steps/pcbdata/layers/top/features"},
    {"bottom", "steps/pcbdata/layers/bottom/features"},
    {"border", "steps/pcbdata/layers/border/features"},
    {"masktop", "steps/pcbdata/layers/masktop/features"},
    {"maskbottom", "steps/pcbdata/layers/maskbottom/features"},
    {"silktop", "steps/pcbdata/layers/silktop/features"},
    {"drilldrawing", "steps/pcbdata/layers/drilldrawing/features"},
    {"ncdrill", "steps/pcbdata/layers/ncdrill/features"},
    {"ncdrill_tools", "steps/pcbdata/layers/ncdrill/tools"},
    {"ncrout_drill", "steps/pcbdata/layers/ncrout_drill/features"},
    {"ncrout_drill_tools", "steps/pcbdata/layers/ncrout_drill/tools"},
    {"ncrout_mill", "steps/pcbdata/layers/ncrout_mill/features"},
    {"ncrout_mill_tools", "steps/pcbdata/layers/ncrout_mill/tools"},
    {"symbol", "symbols/fiducial/features"},
    {"wheel", "wheels/board/dcodes"},
    {"font", "fonts/standard"},
};

class E2eDamageOdbSweep : public ::testing::TestWithParam<OdbDamageMember> {};

TEST_P(E2eDamageOdbSweep, EveryDamagedRecordFailsTheImportOrChangesNothing)
{
    const OdbDamageMember& member = GetParam();
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ASSERT_TRUE(odb_damage_job(dir)) << frame_test::read_file(dir + "stderr.txt");
    const std::string real = frame_test::read_file(dir + "tree/board/" + member.path);
    ASSERT_FALSE(real.empty()) << member.path;
    const std::vector<std::size_t> at = places(real, 20, odb_damage_kind);
    const std::vector<std::size_t> starts = line_starts(real);
    std::size_t with_digits = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
        with_digits += has_digit(line_at(real, starts, i)) ? 1 : 0;
    ASSERT_GE(at.size(), std::min<std::size_t>(20, with_digits)) << member.path;
    ASSERT_GT(at.size(), std::size_t(0)) << member.path;
    std::vector<std::string> names{"clean"};
    std::vector<std::string> what{"undamaged"};
    ASSERT_TRUE(odb_damage_pack(dir, "clean", member.path, real));
    for (std::size_t i : at)
        for (Damage d : {Damage::Letters, Damage::Cut}) {
            const std::string name = "c" + std::to_string(names.size());
            ASSERT_TRUE(odb_damage_pack(dir, name, member.path, odb_damaged(real, i, d)));
            names.push_back(name);
            what.push_back(std::string(damage_name(d)) + " at line " + std::to_string(i + 1) + " \"" +
                           line_at(real, starts, i) + "\"");
        }
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    const std::string clean = frame_test::read_file(dir + "aclean.pcb");
    ASSERT_FALSE(clean.empty()) << said[0];
    ASSERT_EQ(said[0], "") << "the undamaged job imports without a word";
    ASSERT_NE(masked_design(clean), masked_design(frame_test::read_file(dir + "bclean.pcb")));
    for (std::size_t k = 1; k < names.size(); ++k) {
        Outcome o;
        o.status = said[k].empty() ? 0 : 1;
        o.said = said[k];
        o.before = frame_test::read_file(dir + "b" + names[k] + ".pcb");
        o.after = frame_test::read_file(dir + "a" + names[k] + ".pcb");
        EXPECT_EQ(judge(o, names[k] + ".tgz, " + member.path, clean), "")
            << member.path << ", " << what[k];
    }
}

std::string odb_damage_member_name(const ::testing::TestParamInfo<OdbDamageMember>& info)
{
    return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(OdbMembers, E2eDamageOdbSweep, ::testing::ValuesIn(kOdbDamageMembers),
                         odb_damage_member_name);

// A job tree kept as text in tests/data ("==> path" before each file) laid
// out as dir/tree/board; its files' paths, in the text's order.
std::vector<std::string> odb_damage_text_tree(const std::string& dir, const char* source)
{
    std::vector<std::string> paths;
    std::string path, text;
    auto flush = [&] {
        if (path.empty())
            return;
        const std::string to = dir + "tree/board/" + path;
        e2e_system("mkdir -p \"$(dirname '" + to + "')\"");
        frame_test::write_file(to, text);
        paths.push_back(path);
    };
    for (const std::string& line : e2e_lines(frame_test::read_file(e2e_source(source)))) {
        if (line.rfind("==> ", 0) == 0) {
            flush();
            path = line.substr(4);
            text.clear();
        } else {
            text += line + "\n";
        }
    }
    flush();
    return paths;
}

// The same sweep over every file of the small job kept in tests/data, all
// in one run: each file damaged at its places, both ways.
TEST(E2eDamageOdbDataTree, EveryDamagedRecordOfTheKeptJobFailsTheImportOrChangesNothing)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::vector<std::string> members = odb_damage_text_tree(dir, "tests/data/odb_tree/board.txt");
    ASSERT_GE(members.size(), std::size_t(8));
    std::vector<std::string> names{"clean"}, what{"undamaged"}, files{""};
    const std::string first = frame_test::read_file(dir + "tree/board/" + members[0]);
    ASSERT_TRUE(odb_damage_pack(dir, "clean", members[0], first));
    for (const std::string& member : members) {
        const std::string real = frame_test::read_file(dir + "tree/board/" + member);
        const std::vector<std::size_t> starts = line_starts(real);
        for (std::size_t i : places(real, 20, odb_damage_kind))
            for (Damage d : {Damage::Letters, Damage::Cut}) {
                const std::string name = "c" + std::to_string(names.size());
                ASSERT_TRUE(odb_damage_pack(dir, name, member, odb_damaged(real, i, d)));
                names.push_back(name);
                what.push_back(member + ", " + damage_name(d) + " at line " + std::to_string(i + 1) + " \"" +
                               line_at(real, starts, i) + "\"");
                files.push_back(name + ".tgz, " + member);
            }
    }
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    const std::string clean = frame_test::read_file(dir + "aclean.pcb");
    ASSERT_FALSE(clean.empty()) << said[0];
    ASSERT_EQ(said[0], "") << "the undamaged job imports without a word";
    ASSERT_NE(masked_design(clean), masked_design(frame_test::read_file(dir + "bclean.pcb")));
    for (std::size_t k = 1; k < names.size(); ++k) {
        Outcome o;
        o.status = said[k].empty() ? 0 : 1;
        o.said = said[k];
        o.before = frame_test::read_file(dir + "b" + names[k] + ".pcb");
        o.after = frame_test::read_file(dir + "a" + names[k] + ".pcb");
        EXPECT_EQ(judge(o, files[k], clean), "") << what[k];
    }
}

// One value of a real record replaced by one far beyond the database or not
// finite, and a rotation far beyond any turn: each import fails, its errors
// name the file and the line, and the design open before comes back
// unchanged; none makes the program hang.
TEST(E2eDamageOdbValues, ValuesBeyondTheDatabaseAndAbsurdRotationsFailTheImport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ASSERT_TRUE(odb_damage_job(dir)) << frame_test::read_file(dir + "stderr.txt");
    struct Field {
        const char* label;
        const char* member;
        const char* record;  // the first line that starts so is changed
        int word;            // its word (from 0) that takes the value
        std::vector<const char*> values;
    };
    const std::vector<Field> fields = {
        {"pad x", "steps/pcbdata/layers/top/features", "P ", 1,
         {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf", "9223372036854775808"}},
        {"line end y", "steps/pcbdata/layers/silktop/features", "L ", 4,
         {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf"}},
        {"component y", "steps/pcbdata/layers/comp_+_top/components", "CMP ", 3,
         {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf", "9223372036854775808"}},
        {"component rotation", "steps/pcbdata/layers/comp_+_top/components", "CMP ", 4,
         {"1e12", "1e308", "-1e308", "nan", "inf"}},
        {"toeprint x", "steps/pcbdata/layers/comp_+_top/components", "TOP ", 2,
         {"1e20", "4000000000", "nan", "inf"}},
        {"toeprint rotation", "steps/pcbdata/layers/comp_+_top/components", "TOP ", 4,
         {"1e12", "1e308", "-1e308", "nan", "inf"}},
        {"package pin x", "steps/pcbdata/eda/data", "PIN ", 3, {"1e20", "-1e20", "4000000000", "nan", "inf"}},
        {"pad symbol number", "steps/pcbdata/layers/top/features", "P ", 3, {"4000000000", "9223372036854775808"}},
        {"plane fill size", "steps/pcbdata/eda/data", "SNT PLN ", 4, {"1e300", "-4000000000"}},
        {"package pitch", "steps/pcbdata/eda/data", "PKG ", 2, {"1e300", "-4000000000"}},
        {"package pin hole", "steps/pcbdata/eda/data", "PIN ", 5, {"1e300", "-4000000000"}},
        {"outline square half side", "steps/pcbdata/eda/data", "SQ ", 3, {"1e308", "-4000000000"}},
        {"font x size", "fonts/standard", "XSIZE ", 1, {"1e300", "-4000000000"}},
        {"font stroke width", "fonts/standard", "LINE ", 7, {"1e300", "-4000000000"}},
        {"D-code angle", "wheels/board/dcodes", "DCODE", 2, {"1e308", "-4000000000"}},
    };
    struct Case {
        std::string name, what, file;
        int line;
    };
    std::vector<Case> cases;
    for (const Field& f : fields) {
        const std::string real = frame_test::read_file(dir + "tree/board/" + f.member);
        const std::vector<std::size_t> starts = line_starts(real);
        std::size_t i = 0;
        while (i < starts.size() && line_at(real, starts, i).rfind(f.record, 0) != 0)
            ++i;
        ASSERT_LT(i, starts.size()) << f.label << ": no line starts with " << f.record;
        std::vector<std::string> words;
        for (const std::string& piece : odb_damage_words(line_at(real, starts, i)))
            words.push_back(piece);
        ASSERT_LT(std::size_t(f.word), words.size()) << f.label;
        for (const char* v : f.values) {
            std::vector<std::string> changed = words;
            changed[std::size_t(f.word)] = v;
            std::string line;
            for (const std::string& w : changed)
                line += (line.empty() ? "" : " ") + w;
            const std::size_t end = real.find('\n', starts[i]);
            const std::string text = real.substr(0, starts[i]) + line + real.substr(end);
            const std::string name = "v" + std::to_string(cases.size());
            ASSERT_TRUE(odb_damage_pack(dir, name, f.member, text));
            cases.push_back(Case{name, std::string(f.label) + " " + v, name + ".tgz, " + f.member,
                                 int(i + 1)});
        }
    }
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    EXPECT_EQ(status, 1);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        EXPECT_NE(said[k].find(c.file), std::string::npos) << said[k];
        EXPECT_NE(said[k].find("LINE: " + std::to_string(c.line) + ";"), std::string::npos) << said[k];
        const std::string before = frame_test::read_file(dir + "b" + c.name + ".pcb");
        ASSERT_FALSE(before.empty()) << said[k];
        EXPECT_EQ(masked_design(frame_test::read_file(dir + "a" + c.name + ".pcb")), masked_design(before))
            << said[k];
    }
}

}  // namespace

namespace {

// Faults found by hand in the sample board's archive, each in one run: the
// drill layer's features cut to 250 bytes (inside its third record), the y
// of component R3 beyond 64 bits, and a pad symbol that no aperture can be
// made for, which the conversion finds. Each fails the import with what is
// wrong on standard error, naming the file, and the design comes back.
TEST(E2eDamageOdbReproducers, CutDrillLayerHugeComponentAndUnknownSymbolFailTheImport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ASSERT_TRUE(odb_damage_job(dir)) << frame_test::read_file(dir + "stderr.txt");
    const auto read = [&](const char* member) { return frame_test::read_file(dir + "tree/board/" + member); };
    const std::string drill = "steps/pcbdata/layers/ncdrill/features";
    const std::string comps = "steps/pcbdata/layers/comp_+_top/components";
    const std::string top = "steps/pcbdata/layers/top/features";
    std::string components = read(comps.c_str());
    const std::size_t r3 = components.find(" 2.5197 270.0000 N R3 ");
    ASSERT_NE(r3, std::string::npos);
    components.replace(r3 + 1, 6, "9223372036854775808");
    std::string symbols = read(top.c_str());
    const std::size_t symbol = symbols.find("\n$0 r79\n");
    ASSERT_NE(symbol, std::string::npos);
    symbols.replace(symbol + 4, 3, "zz79");
    struct Case {
        std::string member, text, said;
    };
    const std::vector<Case> cases = {
        {drill, read(drill.c_str()).substr(0, 250), "; Value \"\" of attribute .drill not valid"},
        {comps, components,
         "LINE: 13; CMP record: field 4 (y) \"9223372036854775808\": Coordinate or size out of range"},
        {top, symbols, top + ": unknown symbol \"zz79\""},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        names.push_back("r" + std::to_string(names.size()));
        ASSERT_TRUE(odb_damage_pack(dir, names.back(), c.member, c.text));
    }
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    EXPECT_EQ(status, 1);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].member);
        EXPECT_NE(said[k].find(cases[k].said), std::string::npos) << said[k];
        if (k < 2)
            EXPECT_NE(said[k].find("FILE: "), std::string::npos) << said[k];
        EXPECT_NE(said[k].find(names[k] + ".tgz, "), std::string::npos) << said[k];
        const std::string before = frame_test::read_file(dir + "b" + names[k] + ".pcb");
        ASSERT_FALSE(before.empty()) << said[k];
        EXPECT_EQ(masked_design(frame_test::read_file(dir + "a" + names[k] + ".pcb")), masked_design(before))
            << said[k];
    }
}

// Damage in one field that the reader once took in part or passed over,
// each in the sample board's archive: a drill size beyond the database on a
// tool no hole uses, a rout layer's symbol line cut, the attribute list of a
// rout record with a number the table lacks, a value its attribute refuses
// or an item missing, a D-code's symbol name cut, and a CMP line lost (its
// toeprints then follow the component before). Each fails the import with
// the archive and the member named, and the design open before comes back.
TEST(E2eDamageOdbReproducers, DamagedFieldsOfToolsRoutsWheelsAndComponentsFailTheImport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ASSERT_TRUE(odb_damage_job(dir)) << frame_test::read_file(dir + "stderr.txt");
    const auto read = [&](const std::string& member) { return frame_test::read_file(dir + "tree/board/" + member); };
    // the text with its first `from` replaced by `to`
    const auto swap = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    const std::string tools = "steps/pcbdata/layers/ncrout_mill/tools";
    const std::string rout = "steps/pcbdata/layers/ncrout_mill/features";
    const std::string wheel = "wheels/board/dcodes";
    const std::string comps = "steps/pcbdata/layers/comp_+_top/components";
    struct Case {
        std::string member, text, said;
    };
    const std::vector<Case> cases = {
        {tools, swap(read(tools), "DRILL_SIZE=20\n", "DRILL_SIZE=1e300\n"), "Invalid coordinate value"},
        {rout, swap(read(rout), "\n$0 r79\n", "\n$0 r\n"), ": unknown symbol \"r\""},
        {rout, swap(read(rout), ";0=0,1=1\n", ";0=0,7=1\n"), "Attribute number 7 is not in the attribute name table"},
        {rout, swap(read(rout), ";0=0,1=1\n", ";0=0,1=X\n"), "Value \"X\" of attribute .rout_chain not valid"},
        {rout, swap(read(rout), ";0=0,1=1\n", ";0=0,,1=1\n"), "Empty attribute in the attribute list"},
        {wheel, swap(read(wheel), "DCODE15 oval189x94 ", "DCODE15 oval189 "),
         "D-code 15: no aperture can be made of the symbol \"oval189\""},
        {comps, swap(read(comps), "CMP 0 1.1024 2.5197 270.0000 N R2 10K\n", ""),
         "Toeprint of pin number 0 given twice for component R1"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.member << ": " << c.said;
        names.push_back("f" + std::to_string(names.size()));
        ASSERT_TRUE(odb_damage_pack(dir, names.back(), c.member, c.text));
    }
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    EXPECT_EQ(status, 1);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].said);
        EXPECT_NE(said[k].find(cases[k].said), std::string::npos) << said[k];
        EXPECT_NE(said[k].find(names[k] + ".tgz, " + cases[k].member), std::string::npos) << said[k];
        // the unpacked job (a temporary folder, gone after the import) is not named
        EXPECT_EQ(said[k].find("/" + names[k] + "/"), std::string::npos) << said[k];
        const std::string before = frame_test::read_file(dir + "b" + names[k] + ".pcb");
        ASSERT_FALSE(before.empty()) << said[k];
        EXPECT_EQ(masked_design(frame_test::read_file(dir + "a" + names[k] + ".pcb")), masked_design(before))
            << said[k];
    }
}

}  // namespace

namespace {

// Lines deleted or doubled that leave a file the reader once took: a
// matrix layer without its NAME or TYPE, a step without its NAME, a drill
// tool without its DRILL_SIZE or TYPE, a CMP line doubled (the part placed
// twice, the first copy without its toeprints) and a NET line doubled (the
// net's pins moved to a renamed copy). Each fails the import
// naming the archive, the member, the line, the record and the key or
// field, and the design open before comes back.
TEST(E2eDamageOdbReproducers, RequiredKeysLeftOutAndComponentsGivenTwiceFailTheImport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ASSERT_TRUE(odb_damage_job(dir)) << frame_test::read_file(dir + "stderr.txt");
    const std::string tree = dir + "tree/board/";
    const auto read = [&](const std::string& member) { return frame_test::read_file(tree + member); };
    // the text with its first `from` replaced by `to`
    const auto swap = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    const std::string matrix = "matrix/matrix";
    const std::string tools = "steps/pcbdata/layers/ncdrill/tools";
    const std::string comps = "steps/pcbdata/layers/comp_+_top/components";
    const std::string r2 = "CMP 0 1.1024 2.5197 270.0000 N R2 10K\n";
    const std::string eda = "steps/pcbdata/eda/data";
    struct Case {
        std::string member, text, said;
    };
    const std::vector<Case> cases = {
        {matrix, swap(read(matrix), "    NAME=silktop\n", ""), "LAYER record: key NAME is missing"},
        {matrix, swap(read(matrix), "    TYPE=SILK_SCREEN\n", ""), "LAYER record: key TYPE is missing"},
        {matrix, swap(read(matrix), "    NAME=pcbdata\n", ""), "STEP record: key NAME is missing"},
        {tools, swap(read(tools), "    DRILL_SIZE=40\n", ""), "TOOLS record: key DRILL_SIZE is missing"},
        {tools, swap(read(tools), "    TYPE=NON_PLATED\n", ""), "TOOLS record: key TYPE is missing"},
        {comps, swap(read(comps), r2, r2 + r2),
         "CMP record: field 7 (name) \"R2\": Component name given twice"},
        {eda, swap(read(eda), "\nNET GND\n", "\nNET GND\nNET GND\n"),
         "NET record: field 2 (name) \"GND\": Net name given twice"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty()) << c.member << ": " << c.said;
        names.push_back("k" + std::to_string(names.size()));
        ASSERT_TRUE(odb_damage_pack(dir, names.back(), c.member, c.text));
    }
    int status = 0;
    const std::vector<std::string> said = odb_damage_run(dir, names, &status);
    EXPECT_EQ(status, 1);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].said);
        EXPECT_NE(said[k].find(cases[k].said), std::string::npos) << said[k];
        EXPECT_NE(said[k].find("LINE: "), std::string::npos) << said[k];
        EXPECT_NE(said[k].find(names[k] + ".tgz, " + cases[k].member), std::string::npos) << said[k];
        const std::string before = frame_test::read_file(dir + "b" + names[k] + ".pcb");
        ASSERT_FALSE(before.empty()) << said[k];
        EXPECT_EQ(masked_design(frame_test::read_file(dir + "a" + names[k] + ".pcb")), masked_design(before))
            << said[k];
    }
}

}  // namespace
