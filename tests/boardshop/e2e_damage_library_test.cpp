// The part, custom-aperture and symbol library readers and the defaults
// file fed real files (libraries the program writes from the demo design,
// the kept library inputs, the demo design and the kept defaults as
// defaults files) damaged in one line at places spread from start to end and
// in every kind of record, digits replaced by a letter or the file cut in the
// middle of the line; and fed a real file with one coordinate or angle set to
// a value no database or angle can hold. Every library case either fails the
// load with a message naming the file and leaves the design and the library
// loaded before as they were, or loads exactly as the undamaged file does.
// Every defaults case either starts with the built-in defaults, says which
// file and line is damaged and exits 1, or starts as the undamaged defaults
// do; the defaults file is never written.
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

// A record's kind: its first word, or for a line of numbers only (pin and
// point lines) "numbers".
std::string lb_kind(const std::string& line)
{
    const std::string word = e2e_damage::first_word(line);
    if (!word.empty() && word.find_first_not_of("-0123456789.") == std::string::npos)
        return "numbers";
    return word;
}

// True when a digit of the line stands in a number rather than only in a
// name or a quoted text: "R0805" spoilt to "RXXXX" is another valid name.
bool lb_holds_number(const std::string& line)
{
    std::string word;
    bool quoted = false;
    auto number = [](const std::string& w) {
        const std::size_t colon = w.find(':');
        const std::string v = colon == std::string::npos ? w : w.substr(colon + 1);
        return e2e_damage::has_digit(v) && v.find_first_not_of("0123456789+-.eE") == std::string::npos;
    };
    for (char c : line + " ") {
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == ' ' || c == '\t' || c == '\r' || c == '"') {
            if (number(word))
                return true;
            word.clear();
        } else {
            word += c;
        }
    }
    return false;
}

// Lines holding a number: `count` spread evenly from the first to the last,
// and the first of every kind among the lines before `kinds_before`.
std::vector<std::size_t> lb_places(const std::string& text, int count, std::size_t kinds_before = std::string::npos)
{
    const std::vector<std::size_t> starts = e2e_damage::line_starts(text);
    std::vector<std::size_t> numbered;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (lb_holds_number(e2e_damage::line_at(text, starts, i)))
            numbered.push_back(i);
    std::set<std::size_t> chosen;
    if (numbered.empty())
        return {};
    for (int k = 0; k < count; ++k)
        chosen.insert(numbered[std::size_t(k) * (numbered.size() - 1) / std::size_t(count - 1)]);
    std::set<std::string> seen;
    for (std::size_t i : numbered)
        if (i < kinds_before && seen.insert(lb_kind(e2e_damage::line_at(text, starts, i))).second)
            chosen.insert(i);
    return {chosen.begin(), chosen.end()};
}

// The libraries the program writes from the demo design and the kept symbol
// library, into dir: parts.plb, caps.cap, apts.gap (the aperture table file
// with the custom apertures), nosyms.smb (the symbol library before any is
// loaded) and syms.smb.
void lb_write_demo_libraries(const std::string& dir)
{
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    ASSERT_EQ(e2e_system("mkdir -p '" + dir + "symsrc'"), 0);
    frame_test::write_file(dir + "symsrc/Symbols.smb",
                           frame_test::read_file(e2e_source("tests/data/library/symbol-library.lib")));
    frame_test::write_file(dir + "prep.mac", "saveaslib@ 2, 0, \"parts.plb\"\n"
                                             "saveaslib@ 1, 0, \"caps.cap\"\n"
                                             "save_gapfile@ \"apts.gap\"\n"
                                             "saveaslib@ 3, 1, \"nosyms.smb\"\n"
                                             "setup_path@ 1008, \"symsrc\"\n"
                                             "refresh_symbols@\n"
                                             "saveaslib@ 3, 1, \"syms.smb\"\n");
    ASSERT_EQ(e2e_run_program(dir, "/M prep.mac demo.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
}

// One library file kind and how a case loads it.
struct LbKind {
    const char* name;
    int kind;     // the library commands' kind: 1 custom apertures, 2 parts, 3 symbols
    bool wmap;    // a part library read with its layers mapped
};
const LbKind kLbParts{"part library", 2, false};
const LbKind kLbPartsMapped{"part library, layers mapped", 2, true};
const LbKind kLbCaps{"custom-aperture library", 1, false};
const LbKind kLbSymbols{"symbol library", 3, false};

// The macro lines that load `file` (for symbols: the folder holding
// Symbols.smb) into the external slot.
std::string lb_load(const LbKind& k, const std::string& file)
{
    if (k.kind == 3)
        return "setup_path@ 1008, \"" + file + "\"\nrefresh_symbols@\n";
    if (k.wmap)
        return "lib_setextpartlib_wmap@ 1, 0, \"" + file + "\"\n";
    return "lib_setextlib@ " + std::to_string(k.kind) + ", 1, 0, \"" + file + "\"\n";
}

std::string lb_save(const LbKind& k, const std::string& file)
{
    return "saveaslib@ " + std::to_string(k.kind) + ", 1, \"" + file + "\"\n";
}

// One real file of a library kind, and the file loaded before it (another
// file of the kind the program writes), both in the folder of the demo
// libraries.
struct LbFile {
    const LbKind* kind;
    const char* file;  // written by lb_write_demo_libraries, or a kept input below the source tree
    const char* base;
};

// clang-format off
const LbFile kLbFiles[] = {
    {&kLbParts, "parts.plb", "tests/data/library/part-library.lib"},
    {&kLbParts, "tests/data/library/part-library.lib", "parts.plb"},
    {&kLbPartsMapped, "parts.plb", "tests/data/library/part-library.lib"},
    {&kLbCaps, "caps.cap", "tests/data/library/cap-library.lib"},
    {&kLbCaps, "apts.gap", "tests/data/library/cap-library.lib"},
    {&kLbCaps, "tests/data/library/cap-library.lib", "caps.cap"},
    {&kLbSymbols, "syms.smb", "nosyms.smb"},
    {&kLbSymbols, "tests/data/library/symbol-library.lib", "nosyms.smb"},
};
// clang-format on

// The kept library inputs are the fuzz target's seeds, whose first byte
// chooses the reader: the file is the rest.
std::string lb_real_text(const std::string& dir, const char* file)
{
    if (std::string(file).rfind("tests/", 0) != 0)
        return frame_test::read_file(dir + file);
    const std::string text = frame_test::read_file(e2e_source(file));
    return text.empty() ? text : text.substr(1);
}

struct LbCase {
    std::string name;
    std::string label;
    std::string bytes;
};

// A saved library with the case's own name (the slot's path, which the
// file's library head names) made the same for every case.
std::string lb_named_masked(std::string text, const std::string& name)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), "CASE");
    return text;
}

// Lays out every case, runs one program over them, each loading the other
// file first, and judges each: the design and the external slot's library
// saved before and after the load.
void lb_run_cases(const std::string& dir, const LbFile& f, const std::vector<LbCase>& cases, bool must_fail = false)
{
    const LbKind& k = *f.kind;
    const bool symbols = k.kind == 3;
    // nothing of an earlier run in the folder stands for this one's
    EXPECT_EQ(e2e_system("rm -rf '" + dir + "'c[0-9]*"), 0);
    auto place = [&](const std::string& name, const std::string& bytes) {
        if (symbols) {
            EXPECT_EQ(e2e_system("mkdir -p '" + dir + name + "'"), 0);
            frame_test::write_file(dir + name + "/Symbols.smb", bytes);
            return name;
        }
        frame_test::write_file(dir + name + ".lib", bytes);
        return name + ".lib";
    };
    const std::string base = place("base", lb_real_text(dir, f.base));
    std::string macro;
    for (const LbCase& c : cases) {
        const std::string file = place(c.name, c.bytes);
        macro += lb_load(k, base) + "setsaveasfile@ \"" + c.name + ".b.pcb\"\n" +
                 lb_save(k, c.name + ".b.out") + lb_load(k, file) + "setsaveasfile@ \"" + c.name + ".a.pcb\"\n" +
                 lb_save(k, c.name + ".a.out");
    }
    frame_test::write_file(dir + "sweep.mac", macro);
    const int status = e2e_run_program(dir, "/M sweep.mac demo.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    auto said_of = [&](const std::string& name) {
        std::string lines;
        for (const std::string& line : e2e_lines(said))
            if (line.find(name) != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    auto state = [&](const std::string& name, const char* when) {
        const std::string lib = frame_test::read_file(dir + name + when + ".out");
        if (lib.empty())
            return std::string();
        return frame_test::read_file(dir + name + when + ".pcb") + "\n---- library\n" +
               lb_named_masked(lib, symbols ? name + "/" : name + ".lib");
    };
    ASSERT_EQ(said_of("c000"), "") << f.file << ": the undamaged file does not load";
    const std::string clean = state("c000", ".a");
    ASSERT_NE(e2e_damage::masked_design(clean), e2e_damage::masked_design(state("c000", ".b")))
        << f.file << ": the undamaged load changes nothing";
    // a failed load is an error of the batch run
    bool failed = false;
    for (const LbCase& c : cases)
        failed = failed || !said_of(c.name).empty();
    EXPECT_EQ(status, failed ? 1 : 0) << f.file;
    for (const LbCase& c : cases) {
        const std::string lines = said_of(c.name);
        const e2e_damage::Outcome o{lines.empty() ? 0 : 1, lines, state(c.name, ".b"), state(c.name, ".a")};
        if (must_fail && c.name != "c000")
            EXPECT_EQ(o.status, 1) << k.name << " " << f.file << ": " << c.label << " loaded";
        EXPECT_EQ(e2e_damage::judge(o, symbols ? c.name + "/Symbols.smb" : c.name + ".lib", clean), "")
            << k.name << " " << f.file << ": " << c.label;
    }
}

class E2eDamageLibrary : public ::testing::TestWithParam<int> {};

// Each real library file damaged at 20 places and once in every kind of
// record, in both ways.
TEST_P(E2eDamageLibrary, EveryDamagedLineFailsTheLoadOrIsOneTheReaderIgnores)
{
    const LbFile& f = kLbFiles[GetParam()];
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    lb_write_demo_libraries(dir);
    const std::string real = lb_real_text(dir, f.file);
    ASSERT_FALSE(real.empty()) << f.file;
    std::vector<LbCase> cases{{"c000", "undamaged", real}};
    const std::vector<std::size_t> starts = e2e_damage::line_starts(real);
    for (std::size_t i : lb_places(real, 20))
        for (Damage d : {Damage::Letters, Damage::Cut}) {
            char name[16];
            std::snprintf(name, sizeof name, "c%03zu", cases.size());
            cases.push_back({name,
                             std::string(e2e_damage::damage_name(d)) + " at line " + std::to_string(i + 1) + " \"" +
                                 e2e_damage::line_at(real, starts, i) + "\"",
                             e2e_damage::damaged(real, i, d)});
        }
    ASSERT_GT(cases.size(), 20u) << f.file;
    lb_run_cases(dir, f, cases);
}

std::string lb_file_name(const ::testing::TestParamInfo<int>& info)
{
    const LbFile& f = kLbFiles[info.param];
    std::string name = std::string(f.kind->name) + "_" + f.file;
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = std::string(f.kind->name) + "_" + name.substr(slash + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, E2eDamageLibrary, ::testing::Range(0, int(std::size(kLbFiles))), lb_file_name);

// The text with the `field`-th word (from 0) of the first line that starts
// with `line_start` after `after` replaced; "" when there is none.
std::string lb_with_field(const std::string& text, const char* after, const char* line_start, int field,
                          const char* value)
{
    const std::size_t from = text.find(after);
    if (from == std::string::npos)
        return "";
    const std::size_t found = text.find(std::string("\n") + line_start, from);
    if (found == std::string::npos)
        return "";
    const std::size_t start = found + 1;
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    std::size_t w = 0;
    for (int n = 0;; ++n) {
        w = line.find_first_not_of(" \t", w);
        if (w == std::string::npos)
            return "";
        const std::size_t e = line.find_first_of(" \t", w);
        if (n == field) {
            line.replace(w, (e == std::string::npos ? line.size() : e) - w, value);
            break;
        }
        if (e == std::string::npos)
            return "";
        w = e;
    }
    return text.substr(0, start) + line + text.substr(end);
}

// A value table: one field of a real library file set to values no
// database or angle holds.
TEST(E2eDamageLibraryValues, CoordinatesBeyondTheDatabaseAndAbsurdAnglesFailTheLoad)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    lb_write_demo_libraries(dir);
    const std::vector<const char*> coords = {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf"};
    const std::vector<const char*> angles = {"1e12", "1e308", "-1e308", "nan", "inf"};
    struct Field {
        const char* what;
        int file;  // in kLbFiles
        const char* after;
        const char* line_start;
        int field;
        const std::vector<const char*>* values;
    };
    // clang-format off
    const Field fields[] = {
        {"footprint anchor x", 0, "*FP R0805", "ANCHOR ", 1, &coords},
        {"footprint line corner y", 0, "*FP R0805", "LINE ", 3, &coords},
        {"pin x", 0, "*PINS3", "-1000000 ", 0, &coords},
        {"custom aperture circle radius", 3, "*CAP FIDUCIAL", "CIRC ", 3, &coords},
        {"symbol anchor y", 6, "*SYMBOL ", "ANCHOR ", 2, &coords},
        {"text style rotation", 0, "*TSTYLE", "TEXTSTYLE3 ", 5, &angles},
    };
    // clang-format on
    // one program run a file, with every value of its fields
    for (int file : {0, 3, 6}) {
        const LbFile& f = kLbFiles[file];
        SCOPED_TRACE(f.file);
        const std::string real = lb_real_text(dir, f.file);
        std::vector<LbCase> cases{{"c000", "undamaged", real}};
        for (const Field& v : fields) {
            if (v.file != file)
                continue;
            for (const char* value : *v.values) {
                const std::string bytes = lb_with_field(real, v.after, v.line_start, v.field, value);
                ASSERT_FALSE(bytes.empty()) << v.what << " " << value;
                char name[16];
                std::snprintf(name, sizeof name, "c%03zu", cases.size());
                cases.push_back({name, std::string(v.what) + " = " + value, bytes});
            }
        }
        lb_run_cases(dir, f, cases, true);
    }
}

// A library loaded by a macro while an import holds the open job aside
// (between import_odb@ and its conversion or rollback) is checked first as
// well: a damaged file fails the load naming the file and leaves the
// external slot as it was, and the import goes on as without the load.
TEST(E2eDamageLibraryNested, ADamagedLibraryLoadedDuringAnImportLeavesTheSlotAndTheImport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    lb_write_demo_libraries(dir);
    const bool kRollback = true;
    // the files of kLbFiles: parts, parts with their layers mapped, custom
    // apertures, symbols; each cut inside its last line holding a number,
    // so that a read that is not checked first takes all records but one
    std::string macro = "export_odb_initinfo@ \"board.tgz\"\n";
    struct Nested {
        std::string name;
        const LbFile* f;
        bool rollback;
    };
    std::vector<Nested> cases;
    for (int file : {0, 2, 3, 6})
        for (bool end : {kRollback, !kRollback}) {
            const LbFile& f = kLbFiles[file];
            const LbKind& k = *f.kind;
            const std::string name = "c" + std::to_string(cases.size());
            cases.push_back({name, &f, end});
            const std::string real = lb_real_text(dir, f.file);
            const std::vector<std::size_t> places = lb_places(real, 2);
            ASSERT_FALSE(places.empty()) << f.file;
            std::string bad = name;
            if (k.kind == 3) {
                ASSERT_EQ(e2e_system("mkdir -p '" + dir + name + "'"), 0);
                bad += "/";
                frame_test::write_file(dir + bad + "Symbols.smb", e2e_damage::damaged(real, places.back(), Damage::Cut));
            } else {
                bad += ".lib";
                frame_test::write_file(dir + bad, e2e_damage::damaged(real, places.back(), Damage::Cut));
            }
            std::string base = f.base;
            if (base.rfind("tests/", 0) == 0) {
                frame_test::write_file(dir + name + "base.lib", lb_real_text(dir, f.base));
                base = name + "base.lib";
            }
            if (k.kind == 3) {
                ASSERT_EQ(e2e_system("mkdir -p '" + dir + name + "base'"), 0);
                frame_test::write_file(dir + name + "base/Symbols.smb", lb_real_text(dir, f.base));
                base = name + "base";
            }
            // the import without the damaged load, then with it; a rolled
            // back import gives back the design the base was loaded into,
            // a converted one keeps the base loaded into the import's
            const std::string import = "import_odb@ \"board.tgz\"\n";
            const std::string load = end ? lb_load(k, base) + import : import + lb_load(k, base);
            const std::string end_line = end ? "import_odb_rollback@\n" : "import_odb_convert2cam@ \"board.tgz\"\n";
            macro += load + end_line + "setsaveasfile@ \"" + name + ".r.pcb\"\n" + lb_save(k, name + ".r.out") + load +
                     lb_load(k, bad) + end_line + "setsaveasfile@ \"" + name + ".a.pcb\"\n" +
                     lb_save(k, name + ".a.out");
        }
    frame_test::write_file(dir + "nested.mac", macro);
    EXPECT_EQ(e2e_run_program(dir, "/M nested.mac demo.pcb"), 1);
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    for (const Nested& c : cases) {
        const bool symbols = c.f->kind->kind == 3;
        SCOPED_TRACE(std::string(c.f->kind->name) + (c.rollback ? ", rolled back" : ", converted"));
        const std::string file = symbols ? c.name + "/Symbols.smb" : c.name + ".lib";
        EXPECT_NE(said.find(file + ", line "), std::string::npos) << "the failed load names " << file << ":\n" << said;
        // the library file holds the design's apertures too
        const std::string without = frame_test::read_file(dir + c.name + ".r.out");
        ASSERT_FALSE(without.empty()) << said;
        EXPECT_EQ(e2e_damage::masked_design(frame_test::read_file(dir + c.name + ".a.out")),
                  e2e_damage::masked_design(without))
            << "the external slot as it was";
        const std::string reference = frame_test::read_file(dir + c.name + ".r.pcb");
        ASSERT_FALSE(reference.empty()) << said;
        EXPECT_EQ(e2e_damage::masked_design(frame_test::read_file(dir + c.name + ".a.pcb")),
                  e2e_damage::masked_design(reference))
            << "the import as without the load";
    }
}

// ---- the defaults file ---------------------------------------------------------------

// Real defaults files: the demo design (a design file serves as defaults;
// its settings, tool tables and layers are taken) and the kept defaults.
const char* const kLbDefaults[] = {"examples/demo.pcb", "tests/data/defaults/minimal.pcb",
                                   "tests/data/defaults/older_forms.pcb"};

struct LbDefaultsRun {
    int status;
    std::string said;
    std::string design;    // the new design saved at start-up
    std::string defaults;  // the defaults file after the run
};

// Every case is a program run of its own (the defaults file is read at
// start-up); one shell runs them all. Each case's home holds its korvel.cam,
// and the run saves the new design.
std::vector<LbDefaultsRun> lb_run_defaults(const std::string& dir, const std::vector<LbCase>& cases)
{
    frame_test::write_file(dir + "new.mac", "setsaveasfile@ \"new.pcb\"\n");
    std::string script;
    for (const LbCase& c : cases) {
        const std::string at = dir + c.name + "/";
        EXPECT_EQ(e2e_system("mkdir -p '" + at + "home'"), 0);
        if (c.bytes != "(none)")
            frame_test::write_file(at + "home/korvel.cam", c.bytes);
        script += "cd '" + at + "' && env -u KORVEL_PRINT_DIR KORVEL_HEADLESS=1 KORVEL='" + at + "home' '" +
                  KORVEL_BIN_DIR "/boardshop' /M ../new.mac >stdout.txt 2>stderr.txt; echo $? >status.txt\n";
    }
    frame_test::write_file(dir + "runs.sh", script);
    e2e_system("sh '" + dir + "runs.sh'");
    std::vector<LbDefaultsRun> runs;
    for (const LbCase& c : cases) {
        const std::string at = dir + c.name + "/";
        const std::string status = frame_test::read_file(at + "status.txt");
        runs.push_back({status.empty() ? -1 : std::atoi(status.c_str()), frame_test::read_file(at + "stderr.txt"),
                        frame_test::read_file(at + "new.pcb"), frame_test::read_file(at + "home/korvel.cam")});
    }
    return runs;
}

// "" when the case ran as it must: exit 1 naming the file and its line with
// the built-in defaults' design, or exit 0 with the undamaged defaults'
// design; in both the defaults file unchanged.
std::string lb_judge_defaults(const LbDefaultsRun& r, const LbCase& c, const std::string& builtin,
                              const std::string& clean)
{
    if (r.defaults != c.bytes)
        return "the defaults file was written";
    if (r.design.empty())
        return "no design saved:\n" + r.said;
    if (r.status == 1) {
        if (r.said.find("korvel.cam, line ") == std::string::npos)
            return "failed without naming the file and its line:\n" + r.said;
        if (e2e_damage::masked_design(r.design) != e2e_damage::masked_design(builtin))
            return "failed but the design is not the built-in defaults' one:\n" + r.said;
        return "";
    }
    if (r.status == 0) {
        if (!r.said.empty())
            return "exit 0 with a message:\n" + r.said;
        if (e2e_damage::masked_design(r.design) != e2e_damage::masked_design(clean))
            return "exit 0 but the design differs from the undamaged defaults' one";
        return "";
    }
    return "exit status " + std::to_string(r.status) + ":\n" + r.said;
}

void lb_check_defaults(const std::string& dir, const std::vector<LbCase>& cases, bool must_fail = false)
{
    std::vector<LbCase> all{{"none", "no defaults file", "(none)"}};
    all.insert(all.end(), cases.begin(), cases.end());
    const std::vector<LbDefaultsRun> runs = lb_run_defaults(dir, all);
    ASSERT_EQ(runs[0].status, 0) << runs[0].said;
    ASSERT_EQ(runs[1].status, 0) << runs[1].said;
    ASSERT_EQ(runs[1].said, "");
    const std::string builtin = runs[0].design, clean = runs[1].design;
    ASSERT_FALSE(builtin.empty());
    ASSERT_NE(e2e_damage::masked_design(builtin), e2e_damage::masked_design(clean))
        << "the undamaged defaults change nothing";
    for (std::size_t i = 2; i < all.size(); ++i) {
        EXPECT_EQ(lb_judge_defaults(runs[i], all[i], builtin, clean), "") << all[i].label;
        if (must_fail)
            EXPECT_EQ(runs[i].status, 1) << all[i].label << " was taken";
    }
}

class E2eDamageDefaults : public ::testing::TestWithParam<int> {};

TEST_P(E2eDamageDefaults, EveryDamagedLineStartsWithTheBuiltInDefaultsOrIsOneTheReaderIgnores)
{
    const std::string real = frame_test::read_file(e2e_source(kLbDefaults[GetParam()]));
    ASSERT_FALSE(real.empty());
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    std::vector<LbCase> cases{{"c000", "undamaged", real}};
    const std::vector<std::size_t> starts = e2e_damage::line_starts(real);
    // the reader takes the file up to the end of its first layer section: a
    // record of every kind there, and the rest at places spread through it
    std::size_t taken = 0;
    while (taken < starts.size() && e2e_damage::line_at(real, starts, taken).rfind("*LAYERS", 0) != 0)
        ++taken;
    while (taken < starts.size() && e2e_damage::line_at(real, starts, taken).rfind("*END_LAYERS", 0) != 0)
        ++taken;
    for (std::size_t i : lb_places(real, 20, taken + 1))
        for (Damage d : {Damage::Letters, Damage::Cut}) {
            char name[16];
            std::snprintf(name, sizeof name, "c%03zu", cases.size());
            cases.push_back({name,
                             std::string(e2e_damage::damage_name(d)) + " at line " + std::to_string(i + 1) + " \"" +
                                 e2e_damage::line_at(real, starts, i) + "\"",
                             e2e_damage::damaged(real, i, d)});
        }
    lb_check_defaults(dir, cases);
}

std::string lb_defaults_name(const ::testing::TestParamInfo<int>& info)
{
    std::string name = kLbDefaults[info.param];
    name = name.substr(name.rfind('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, E2eDamageDefaults, ::testing::Range(0, int(std::size(kLbDefaults))),
                         lb_defaults_name);

// Values no database or angle holds in the demo's settings: a machine
// offset and the sector angle.
TEST(E2eDamageDefaultsValues, CoordinatesBeyondTheDatabaseAndAbsurdAnglesStartWithTheBuiltInDefaults)
{
    const std::string real = frame_test::read_file(e2e_source("examples/demo.pcb"));
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    std::vector<LbCase> cases{{"c000", "undamaged", real}};
    for (const char* value : {"1e20", "-1e20", "4000000000", "1e308", "nan", "inf"}) {
        const std::string bytes = lb_with_field(real, "*SETTINGS", "MACHINE_OFFSETS", 2, value);
        ASSERT_FALSE(bytes.empty()) << value;
        cases.push_back({"c" + std::to_string(cases.size() + 100), std::string("machine offset x = ") + value, bytes});
    }
    for (const char* value : {"1e12", "1e308", "-1e308", "nan", "inf"}) {
        const std::string bytes = lb_with_field(real, "*SETTINGS", "SECT_ANGLE", 1, value);
        ASSERT_FALSE(bytes.empty()) << value;
        cases.push_back({"c" + std::to_string(cases.size() + 100), std::string("sector angle = ") + value, bytes});
    }
    lb_check_defaults(dir, cases, true);
}

}  // namespace
