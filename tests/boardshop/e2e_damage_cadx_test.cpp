// The DXF, GenCAD, HPGL and Board Station readers fed their real files (the
// demo's exports and the kept inputs) damaged in one line at places spread
// from start to end and in every kind of record, digits replaced by a letter
// or the file cut in the middle of the line; and fed a real file with one
// coordinate or angle set to a value no database or angle can hold. Every
// case either fails the run with a message naming the file and leaves the
// design as it was, or imports exactly as the undamaged file does. One
// program run takes every case of a file: a failed import lets the macro go
// on, and each case opens the design again before it imports.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;
using e2e_damage::Damage;

// DXF lines alternate group codes and values: a group code is its own kind.
std::string cd_dxf_kind(const std::string& line)
{
    const std::string word = e2e_damage::first_word(line);
    const bool code = !word.empty() && word.find_first_not_of("-0123456789") == std::string::npos &&
                      line.find_first_not_of(" \r") == line.find(word) &&
                      line.find_first_not_of(" \r", line.find(word) + word.size()) == std::string::npos;
    return code ? "code " + word : "";
}

// HPGL: a command per line; its mnemonic is its kind.
std::string cd_hpgl_kind(const std::string& line)
{
    const std::string word = e2e_damage::first_word(line);
    return word.size() >= 2 ? word.substr(0, 2) : "";
}

// True when a digit of the line stands in a number (a word of digits, signs,
// points and exponents) rather than only in a name: replacing the digits of
// a name ("R1", "NET1") by a letter gives another valid name, not damage.
bool cd_holds_number(const std::string& line)
{
    std::string word;
    auto number = [](const std::string& w) {
        return e2e_damage::has_digit(w) && w.find_first_not_of("0123456789+-.eE,;") == std::string::npos;
    };
    for (char c : line + " ") {
        if (c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '(' || c == ')' || c == ',') {
            if (number(word))
                return true;
            word.clear();
        } else {
            word += c;
        }
    }
    return false;
}

// HPGL commands run on without line ends; a line feed after each one makes
// every command a line of its own, which the format reads the same.
std::string cd_command_lines(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            continue;
        out += c;
        if (c == ';')
            out += '\n';
    }
    return out;
}

// Lines holding a number: `count` spread evenly from the first to the last
// and the first of every kind.
std::vector<std::size_t> cd_places(const std::string& text, int count, const e2e_damage::KindOf& kind,
                                   bool (*text_record)(const std::string&))
{
    const std::vector<std::size_t> starts = e2e_damage::line_starts(text);
    std::vector<std::size_t> numbered;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (cd_holds_number(e2e_damage::line_at(text, starts, i)) &&
            !(text_record && text_record(e2e_damage::line_at(text, starts, i))))
            numbered.push_back(i);
    std::set<std::size_t> chosen;
    if (numbered.empty())
        return {};
    for (int k = 0; k < count; ++k)
        chosen.insert(numbered[std::size_t(k) * (numbered.size() - 1) / std::size_t(count - 1)]);
    std::set<std::string> seen;
    for (std::size_t i : numbered) {
        const std::string k = kind(e2e_damage::line_at(text, starts, i));
        if (!k.empty() && seen.insert(k).second)
            chosen.insert(i);
    }
    return {chosen.begin(), chosen.end()};
}

std::string cd_gencad_kind(const std::string& line) { return e2e_damage::first_word(line); }

// GenCAD records whose fields are all names or free text by the format
// (attributes, device texts, pin names, part and shape names): another text
// there is another valid record, not damage.
bool cd_gencad_text_record(const std::string& line)
{
    static const std::set<std::string> kText = {
        "ATTRIBUTE", "PINDESC", "PINFUNCT", "PACKAGE", "TOL",   "NTOL",     "PTOL",   "VOLTS", "VALUE",
        "REVISION",  "INTERTRACK", "DRAWING", "USER", "CADID", "DESC", "PART", "TYPE", "STYLE",
        "SHEET",     "COMPONENT", "DEVICE",  "SIGNAL", "SHAPE"};
    return kText.count(e2e_damage::first_word(line)) != 0;
}

// One real file of a reader.
struct CdFile {
    const char* reader;
    const char* source;  // below the source tree: the file, or the folder of the member
    const char* member;  // the folder's file that is damaged ("" for a file)
    const char* ext;     // of each case's file
    const char* import;  // the import's macro lines; %s stands for the case's file or folder
    bool commands;       // HPGL: one command per line
    std::string (*kind)(const std::string&);
    bool (*text_record)(const std::string&);  // a record of names and texts only, or null
};

const char* const kCdGencad = "import_cad@ 11, 0, \"%s\"\n";
const char* const kCdMentor = "import_cad@ 6, 0, \"%s\"\n";
const char* const kCdDxf = "import_dxf@ 1, 0, \"%s\"\nimport_dxf_convert2cam@ \"%s\"\n";
const char* const kCdHpgl = "setlayer@ 0\nhpgl_in@ 0, 0, 0, \"%s\"\n";

// clang-format off
const CdFile kCdFiles[] = {
    {"DXF", "tests/golden/demo/demo.dxf", "", ".dxf", kCdDxf, false, cd_dxf_kind, nullptr},
    {"GenCAD", "tests/data/gencad/demo.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"GenCAD", "tests/data/gencad/small.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"GenCAD", "tests/data/gencad/parts.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"GenCAD", "tests/data/gencad/routes.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"GenCAD", "tests/data/gencad/export_src.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"GenCAD", "tests/data/gencad/units_mm.cad", "", ".cad", kCdGencad, false, cd_gencad_kind, cd_gencad_text_record},
    {"HPGL", "tests/data/hpgl/picture.plt", "", ".plt", kCdHpgl, true, cd_hpgl_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "comps", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "geoms_ascii", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "layers", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "nets", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "std", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "tech.Pcb_tech.attr", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "tech_2", "", kCdMentor, false, cd_gencad_kind, nullptr},
    {"Mentor", "tests/data/mentor/board", "traces", "", kCdMentor, false, cd_gencad_kind, nullptr},
};
// clang-format on

// A case: the name its file or folder gets and its bytes.
struct CdCase {
    std::string name;
    std::string label;  // what the case is, for a failure
    std::string bytes;
};

// Custom apertures of CAD imports are numbered by a counter of the program
// run: the same file imported as the run's second case names them on from
// the first's.
std::string cd_run_numbers_masked(std::string text)
{
    const std::string mark = "CadxCAP";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size())) {
        std::size_t end = at + mark.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        text.replace(at + mark.size(), end - at - mark.size(), "#");
    }
    return text;
}

// The macro lines importing `path`.
std::string cd_import_lines(const char* import, const std::string& path)
{
    std::string lines = import;
    for (std::size_t at; (at = lines.find("%s")) != std::string::npos;)
        lines.replace(at, 2, path);
    return lines;
}

// Lays out every case in `dir` (a copy of the folder per case for a member),
// runs one program over them, each opening the design again first, and
// judges each against the undamaged import (the case named "c000").
void cd_run_cases(const CdFile& f, const std::vector<CdCase>& cases)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    std::string macro;
    for (const CdCase& c : cases) {
        std::string path = c.name + f.ext;
        if (*f.member) {
            ASSERT_EQ(e2e_system("cp -R '" + e2e_source(f.source) + "' '" + dir + c.name + "'"), 0);
            frame_test::write_file(dir + c.name + "/" + f.member, c.bytes);
        } else {
            frame_test::write_file(dir + path, c.bytes);
        }
        macro += "setopenfile@ \"demo.pcb\"\nsetsaveasfile@ \"" + c.name + ".b.pcb\"\n" +
                 cd_import_lines(f.import, path) + "setsaveasfile@ \"" + c.name + ".a.pcb\"\n";
    }
    frame_test::write_file(dir + "sweep.mac", macro);
    e2e_run_program(dir, "/M sweep.mac demo.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    // what the run said of one case: the lines that name its file or folder,
    // but for the notes of records passed over by an import that stood
    auto said_of = [&](const std::string& name) {
        std::string lines;
        for (const std::string& line : e2e_lines(said))
            if (line.find(name) != std::string::npos && !e2e_damage::skip_note(line))
                lines += line + "\n";
        return lines;
    };
    const std::string clean = cd_run_numbers_masked(frame_test::read_file(dir + "c000.a.pcb"));
    ASSERT_EQ(said_of("c000"), "") << f.source << ": the undamaged file does not import";
    ASSERT_NE(e2e_damage::masked_design(clean),
              e2e_damage::masked_design(frame_test::read_file(dir + "c000.b.pcb")))
        << f.source << ": the undamaged import changes nothing";
    for (const CdCase& c : cases) {
        const std::string named = *f.member ? c.name + "/" : c.name + f.ext;
        const std::string lines = said_of(c.name);
        const e2e_damage::Outcome o{lines.empty() ? 0 : 1, lines,
                                    cd_run_numbers_masked(frame_test::read_file(dir + c.name + ".b.pcb")),
                                    cd_run_numbers_masked(frame_test::read_file(dir + c.name + ".a.pcb"))};
        EXPECT_EQ(e2e_damage::judge(o, named, clean), "") << f.reader << " " << f.source << " " << f.member
                                                          << ": " << c.label;
    }
}

std::string cd_real_text(const CdFile& f)
{
    const std::string path = *f.member ? std::string(f.source) + "/" + f.member : f.source;
    const std::string text = frame_test::read_file(e2e_source(path.c_str()));
    return f.commands ? cd_command_lines(text) : text;
}

// The case's bytes. A Board Station file of lines may end without a line
// feed, so one cut at a line's half and ending there is valid where the
// cut line reads whole: those files are cut at the line with the rest kept.
std::string cd_damaged(const CdFile& f, const std::string& real, std::size_t i, Damage d)
{
    const std::string member = f.member;
    const bool lines_file = std::string(f.reader) == "Mentor" &&
                            (member == "layers" || member == "comps" || member == "nets" || member == "traces");
    if (d != Damage::Cut || !lines_file)
        return e2e_damage::damaged(real, i, d);
    const std::vector<std::size_t> starts = e2e_damage::line_starts(real);
    const std::string line = e2e_damage::line_at(real, starts, i);
    return real.substr(0, starts[i] + line.size() / 2) + real.substr(starts[i] + line.size());
}

class E2eDamageCadx : public ::testing::TestWithParam<int> {};

// Each real file damaged at 20 places and once in every kind of record, in
// both ways.
TEST_P(E2eDamageCadx, EveryDamagedLineFailsTheImportOrIsOneTheReaderIgnores)
{
    const CdFile& f = kCdFiles[GetParam()];
    const std::string real = cd_real_text(f);
    ASSERT_FALSE(real.empty()) << f.source;
    std::vector<CdCase> cases{{"c000", "undamaged", real}};
    const std::vector<std::size_t> starts = e2e_damage::line_starts(real);
    std::vector<std::size_t> places = cd_places(real, 20, f.kind, f.text_record);
    std::vector<Damage> damages = {Damage::Letters, Damage::Cut};
    if (places.empty()) {
        // digits only in names: no number to spoil, but the file can be cut
        places = e2e_damage::places(real, 20, f.kind);
        damages = {Damage::Cut};
    }
    for (std::size_t i : places)
        for (Damage d : damages) {
            char name[16];
            std::snprintf(name, sizeof name, "c%03zu", cases.size());
            cases.push_back({name,
                             std::string(e2e_damage::damage_name(d)) + " at line " + std::to_string(i + 1) + " \"" +
                                 e2e_damage::line_at(real, starts, i) + "\"",
                             cd_damaged(f, real, i, d)});
        }
    ASSERT_GT(cases.size(), 1u) << f.source << ": no place to damage";
    cd_run_cases(f, cases);
}

std::string cd_file_name(const ::testing::TestParamInfo<int>& info)
{
    const CdFile& f = kCdFiles[info.param];
    std::string name = std::string(f.reader) + "_" + (*f.member ? f.member : f.source);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = std::string(f.reader) + "_" + name.substr(slash + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, E2eDamageCadx, ::testing::Range(0, int(std::size(kCdFiles))), cd_file_name);

// One field of a real file set to each value: the line that holds the field
// is the first that starts with `line_start`, and its `field`-th word
// (from 0) is replaced.
struct CdValueField {
    const char* what;
    const char* source;  // of the file in kCdFiles
    const char* member;
    const char* line_start;
    int field;
    std::vector<const char*> values;
};

std::string cd_with_field(const std::string& text, const char* line_start, int field, const char* value)
{
    const std::size_t found = text.rfind(line_start, 0) == 0 ? 0 : text.find(std::string("\n") + line_start);
    if (found == std::string::npos)
        return "";
    const std::size_t start = found == 0 ? 0 : found + 1;
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, (end == std::string::npos ? text.size() : end) - start);
    std::size_t w = 0;
    for (int k = 0;; ++k) {
        w = line.find_first_not_of(" \t", w);
        if (w == std::string::npos)
            return "";
        const std::size_t e = line.find_first_of(" \t,;", w);
        if (k == field) {
            line.replace(w, (e == std::string::npos ? line.size() : e) - w, value);
            break;
        }
        if (e == std::string::npos)
            return "";
        w = e + 1;
    }
    return text.substr(0, start) + line + (end == std::string::npos ? "" : text.substr(end));
}

TEST(E2eDamageCadxValues, CoordinatesBeyondTheDatabaseAndAbsurdAnglesFailTheImport)
{
    const std::vector<const char*> coords = {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf"};
    const std::vector<const char*> angles = {"1e12", "1e308", "-1e308", "nan", "inf"};
    std::vector<const char*> gencad_coords = coords;
    gencad_coords.push_back("99999999999999999999");
    // clang-format off
    const CdValueField fields[] = {
        {"GenCAD board line x", "tests/data/gencad/small.cad", "", "LINE ", 1, gencad_coords},
        {"GenCAD component rotation", "tests/data/gencad/small.cad", "", "ROTATION ", 1, angles},
        {"Board Station segment x", "tests/data/mentor/board", "traces", "SEG ", 1, coords},
        {"Board Station component rotation", "tests/data/mentor/board", "comps", "U2 ", 7, angles},
        {"DXF line start x", "tests/golden/demo/demo.dxf", "", " 10\n", 1, coords},
        {"HPGL pen move x", "tests/data/hpgl/picture.plt", "", "PA", 0, {"PA1e20", "PA-1e20", "PA4000000000", "PA1e308"}},
    };
    // clang-format on
    for (const CdValueField& v : fields) {
        const CdFile* found = nullptr;
        for (const CdFile& f : kCdFiles)
            if (std::string(f.source) == v.source && std::string(f.member) == v.member)
                found = &f;
        ASSERT_NE(found, nullptr) << v.source << " " << v.member;
        const CdFile& f = *found;
        const std::string real = cd_real_text(f);
        std::vector<CdCase> cases{{"c000", "undamaged", real}};
        for (const char* value : v.values) {
            std::string bytes;
            if (std::string(v.line_start) == " 10\n") {
                // a DXF value is the line after its group code
                const std::size_t at = real.find(" 10\n", real.find("ENTITIES"));
                const std::size_t end = real.find('\n', at + 4);
                bytes = real.substr(0, at + 4) + value + real.substr(end);
            } else if (std::string(v.line_start) == "PA") {
                const std::size_t at = real.find("PA", 10);
                const std::size_t end = real.find(',', at);
                bytes = real.substr(0, at) + value + real.substr(end);
            } else {
                bytes = cd_with_field(real, v.line_start, v.field, value);
            }
            ASSERT_FALSE(bytes.empty()) << v.what << " " << value;
            char name[16];
            std::snprintf(name, sizeof name, "c%03zu", cases.size());
            cases.push_back({name, std::string(v.what) + " = " + value, bytes});
        }
        SCOPED_TRACE(v.what);
        cd_run_cases(f, cases);
    }
}

// A DXF block of one line inserted turned by an angle no rotation has: the
// import fails naming the file and the line of the angle.
TEST(E2eDamageCadxValues, AnInsertTurnedByAnAbsurdAngleFailsTheImport)
{
    const std::string head = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB1\n 10\n0\n 20\n0\n  0\nLINE\n  8\n0\n"
                             " 10\n0\n 20\n0\n 11\n1\n 21\n0\n  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nINSERT\n  2\nB1\n  8\n0\n 10\n0\n 20\n0\n 50\n";
    const std::string tail = "\n  0\nENDSEC\n  0\nEOF\n";
    for (const char* angle : {"1e12", "1e308", "-1e308"}) {
        SCOPED_TRACE(angle);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir + "turned.dxf", head + angle + tail);
        frame_test::write_file(dir + "run.mac", "setsaveasfile@ \"before.pcb\"\n" + cd_import_lines(kCdDxf, "turned.dxf") +
                                                    "setsaveasfile@ \"after.pcb\"\n");
        EXPECT_EQ(e2e_run_program(dir, "/M run.mac demo.pcb"), 1);
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        EXPECT_NE(said.find("turned.dxf is damaged: the angle of group code 50 on line 44"), std::string::npos) << said;
        EXPECT_EQ(e2e_damage::masked_design(frame_test::read_file(dir + "after.pcb")),
                  e2e_damage::masked_design(frame_test::read_file(dir + "before.pcb")));
    }
}

}  // namespace
