// Imports in batch runs, each importer fed an empty file, the first half of a
// real file, 64 KiB of random bytes, a real file with one record corrupted,
// a real file cut at a line end before its last record (where the format
// tells where a file ends: DXF by its EOF group, PADS by its *END* line or
// the closed layer data that ends the program's export) and the real file
// itself. The macro saves the open design before and after
// the import: a bad input fails the run (exit 1) with a message naming the
// file and leaves the design as it was; a real input imports (exit 0) and
// changes it. Commands that nothing in the program runs fail a batch run
// with a message saying so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

enum class E2iCase { Empty, Half, Random, Corrupt, Cut, Real };

const char* e2i_case_name(E2iCase c)
{
    switch (c) {
    case E2iCase::Empty: return "empty";
    case E2iCase::Half: return "half";
    case E2iCase::Random: return "random";
    case E2iCase::Corrupt: return "corrupt";
    case E2iCase::Cut: return "cut";
    case E2iCase::Real: return "real";
    }
    return "?";
}

// One importer: where its real input comes from, how a macro imports it,
// which record the corrupt case spoils, and which cases still wait for the
// importer's mend (skipped, naming the importer, until it lands).
struct E2iImporter {
    const char* name;
    const char* source;   // the real input below the source tree: a file or a folder
    const char* input;    // its name in the run folder, as the macro names it
    const char* member;   // a folder: its file the bad cases change ("": a file or a packed folder)
    bool pack;            // the folder is packed as the gzip'd tar archive `input`, which they change
    const char* added;    // a file the packed folder gets ("name\ntext"), as the program's export writes it
    const char* macro;    // the import's lines; %s stands for the input
    const char* spoil;    // the corrupt case: the first of these at or after the middle...
    const char* spoilt;   // ...becomes this (no spoil: 16 bytes from the middle are inverted)
    const char* cut;      // the cut case: the file ends just before the line that starts with the
                          // last of these (null: not tried, the format does not tell its end)
    const char* said;     // what a failure says at least ("": the bad file's name)
    bool imports;         // the real input imports (not without the outside converter)
    const char* waits;    // the cases that fail until the importer is mended
};

// clang-format off
const E2iImporter kE2iImporters[] = {
    {"DXF", "tests/golden/demo/demo.dxf", "in.dxf", "", false, "",
     "import_dxf@ 1, 0, \"%s\"\nimport_dxf_convert2cam@ \"%s\"\n", "\n 10\n", "\n 1O\n", "\n  0\nENDSEC\n", "", true, ""},
    {"CADIF", "tests/golden/demo/demo.cdf", "in.cdf", "", false, "",
     "import_cad@ 5, 0, \"%s\"\n", "\n", "\n(corrupt\n", nullptr, "korvelif please re-install", false, ""},
    {"PADS", "tests/golden/demo/demo.asc", "in.asc", "", false, "",
     "import_cad_pads@ \"%s\"\n", "\nOPEN ", "\nOPEN x ", "\nLAYER ", "", true, ""},
    {"GenCAD", "tests/data/gencad/demo.cad", "in.cad", "", false, "",
     "import_cad@ 11, 0, \"%s\"\n", "\nLINE ", "\nLINE 1e308 x ", nullptr, "", true, ""},
    {"ACCEL", "tests/data/accel/import.pcb", "in.pcb", "", false, "",
     "import_cad@ 10, 0, \"%s\"\n", "(pt ", "(pt 1e308 ", nullptr, "", true, ""},
    {"Mentor", "tests/data/mentor/board", "board", "traces", false, "",
     "import_cad@ 6, 0, \"%s\"\n", "\nVER ", "\nVER 1e308 x ", nullptr, "", true, ""},
    {"ODB++", "tests/golden/demo/odb", "in.tgz", "", true, "fonts/standard\nXSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n",
     "import_odb@ \"%s\"\nimport_odb_convert2cam@ \"%s\"\n", nullptr, nullptr, nullptr, "", true, ""},
    {"HPGL", "tests/data/hpgl/picture.plt", "in.plt", "", false, "",
     "setlayer@ 0\nhpgl_in@ 0, 0, 0, \"%s\"\n", ";", ";PA\x81\x82;", nullptr, "", true, ""},
};
// clang-format on

constexpr E2iCase kE2iCases[] = {E2iCase::Empty, E2iCase::Half, E2iCase::Random, E2iCase::Corrupt,
                                 E2iCase::Cut, E2iCase::Real};

bool e2i_waits(const E2iImporter& imp, E2iCase c)
{
    const std::string waits = std::string(" ") + imp.waits + " ";
    return waits.find(std::string(" ") + e2i_case_name(c) + " ") != std::string::npos;
}

// The bytes of one case made from the real bytes.
std::string e2i_bad_bytes(const E2iImporter& imp, E2iCase c, const std::string& real)
{
    switch (c) {
    case E2iCase::Empty: return "";
    case E2iCase::Half: return real.substr(0, real.size() / 2);
    case E2iCase::Random: {
        std::mt19937 bits(126);
        std::string out(64 * 1024, '\0');
        for (char& b : out)
            b = char(bits() & 0xFF);
        return out;
    }
    case E2iCase::Corrupt: {
        std::string out = real;
        if (!imp.spoil) {
            for (std::size_t i = out.size() / 2; i < out.size() / 2 + 16 && i < out.size(); ++i)
                out[i] = char(~out[i]);
            return out;
        }
        std::size_t at = out.find(imp.spoil, out.size() / 2);
        if (at == std::string::npos)
            at = out.find(imp.spoil);
        if (at == std::string::npos)
            return "";
        return out.replace(at, std::string(imp.spoil).size(), imp.spoilt);
    }
    case E2iCase::Cut: {
        const std::size_t at = imp.cut ? real.rfind(imp.cut) : std::string::npos;
        return at == std::string::npos ? "" : real.substr(0, at + 1);
    }
    case E2iCase::Real: return real;
    }
    return real;
}

void e2i_copy_tree(const std::string& from, const std::string& to)
{
    ASSERT_EQ(e2e_system("cp -R '" + from + "' '" + to + "'"), 0) << from;
}

// Lays the case's input out in `dir`; the name of the file a bad case
// changed, or "" when it could not.
std::string e2i_lay_out_input(const E2iImporter& imp, E2iCase c, const std::string& dir)
{
    const std::string source = e2e_source(imp.source);
    if (imp.pack) {
        // the archive holds one folder named as the archive without its extension
        std::string stem = imp.input;
        stem = stem.substr(0, stem.find('.'));
        ::mkdir((dir + "pack").c_str(), 0777);
        e2i_copy_tree(source, dir + "pack/" + stem);
        if (*imp.added) {
            const std::string added = imp.added;
            const std::string name = added.substr(0, added.find('\n'));
            const std::string path = dir + "pack/" + stem + "/" + name;
            e2e_system("mkdir -p \"$(dirname '" + path + "')\"");
            frame_test::write_file(path, added.substr(name.size() + 1));
        }
        if (e2e_system("cd '" + dir + "pack' && tar -czf '../" + imp.input + "' '" + stem + "'") != 0)
            return "";
        e2e_system("rm -rf '" + dir + "pack'");
        const std::string archive = dir + imp.input;
        frame_test::write_file(archive, e2i_bad_bytes(imp, c, frame_test::read_file(archive)));
        return imp.input;
    }
    if (*imp.member) {
        e2i_copy_tree(source, dir + imp.input);
        const std::string member = dir + imp.input + "/" + imp.member;
        const std::string real = frame_test::read_file(member);
        if (real.empty())
            return "";
        frame_test::write_file(member, e2i_bad_bytes(imp, c, real));
        return imp.member;
    }
    const std::string real = frame_test::read_file(source);
    if (real.empty())
        return "";
    const std::string bytes = e2i_bad_bytes(imp, c, real);
    if ((c == E2iCase::Corrupt || c == E2iCase::Cut) && bytes.empty())
        return "";
    frame_test::write_file(dir + imp.input, bytes);
    return imp.input;
}

// A saved design without what changes with the run and not with the data:
// the name it was saved as, the view and dates.
std::string e2i_masked_design(const std::string& text)
{
    std::string kept;
    for (const std::string& line : e2e_lines(text)) {
        const bool varying = line.rfind("DATABASE ", 0) == 0 || line.rfind("WND_CENTER ", 0) == 0 ||
                             line.rfind("WND_EXT ", 0) == 0 || line.rfind("DATE", 0) == 0;
        kept += (varying ? std::string("(masked)") : line) + "\n";
    }
    return kept;
}

// The view lines of a saved design: a failed import leaves the view as it was.
std::string e2i_view_lines(const std::string& text)
{
    std::string view;
    for (const std::string& line : e2e_lines(text))
        if (line.rfind("WND_CENTER ", 0) == 0 || line.rfind("WND_EXT ", 0) == 0)
            view += line + "\n";
    return view;
}

std::string e2i_macro(const E2iImporter& imp)
{
    std::string lines = imp.macro;
    for (std::size_t at; (at = lines.find("%s")) != std::string::npos;)
        lines.replace(at, 2, imp.input);
    return "setsaveasfile@ \"before.pcb\"\n" + lines + "setsaveasfile@ \"after.pcb\"\n";
}

class E2eImport : public ::testing::TestWithParam<std::tuple<int, E2iCase>> {};

TEST_P(E2eImport, BadInputFailsTheRunAndLeavesTheDesignRealInputImports)
{
    const E2iImporter& imp = kE2iImporters[std::get<0>(GetParam())];
    const E2iCase c = std::get<1>(GetParam());
    if (e2i_waits(imp, c))
        GTEST_SKIP() << imp.name << " import: the " << e2i_case_name(c)
                     << " case waits for the importer's mend";
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::string changed = e2i_lay_out_input(imp, c, dir);
    ASSERT_FALSE(changed.empty()) << imp.name << ": the input could not be made";
    frame_test::write_file(dir + "import.mac", e2i_macro(imp));
    const int status = e2e_run_program(dir, "/M import.mac demo.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    const std::string before = frame_test::read_file(dir + "before.pcb");
    const std::string after = frame_test::read_file(dir + "after.pcb");
    ASSERT_FALSE(before.empty()) << said;
    ASSERT_FALSE(after.empty()) << said;
    const bool good = c == E2iCase::Real && imp.imports;
    if (good) {
        EXPECT_EQ(status, 0) << said;
        EXPECT_NE(e2i_masked_design(after), e2i_masked_design(before));
        return;
    }
    EXPECT_EQ(status, 1) << said;
    const std::string named = *imp.said ? imp.said : changed;
    EXPECT_NE(said.find(named), std::string::npos) << "the message names " << named << ":\n" << said;
    EXPECT_EQ(e2i_masked_design(after), e2i_masked_design(before)) << said;
    EXPECT_NE(e2i_view_lines(before), "");
    EXPECT_EQ(e2i_view_lines(after), e2i_view_lines(before)) << said;
}

std::string e2i_test_name(const ::testing::TestParamInfo<std::tuple<int, E2iCase>>& info)
{
    std::string name = kE2iImporters[std::get<0>(info.param)].name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = 'x';
    return name + "_" + e2i_case_name(std::get<1>(info.param));
}

// every importer with every case; the cut case where the importer has one
std::vector<std::tuple<int, E2iCase>> e2i_params()
{
    std::vector<std::tuple<int, E2iCase>> params;
    for (int i = 0; i < int(std::size(kE2iImporters)); ++i)
        for (E2iCase c : kE2iCases)
            if (c != E2iCase::Cut || kE2iImporters[i].cut)
                params.emplace_back(i, c);
    return params;
}

INSTANTIATE_TEST_SUITE_P(Importers, E2eImport, ::testing::ValuesIn(e2i_params()), e2i_test_name);

// Imports that stand but told of something on the way. A warning box that
// tells of data not taken whole fails the batch run (exit 1), the design
// imported all the same; one that tells of an assumption the program made
// (a unit or a width taken) is printed and the run exits 0. The records a
// reader passes over on purpose are listed, a line a record naming the file
// and its line, with their count, and do not fail the run: they are no
// damage. Nor does the note that odd pads came in as custom pad shapes,
// which is how the program's own PADS export of such pads reads back.
TEST(E2eImportWarnings, AWarningOfDataLostFailsTheBatchRunAnAssumptionDoesNotAndEveryRecordPassedOverIsListed)
{
    struct Case {
        const char* name;
        const char* source;  // below the source tree: a file, or a folder
        const char* input;   // for a folder, "folder/file" the inserts go to; %s is the folder
        // each added text inserted after the first occurrence of its anchor
        std::vector<std::pair<const char*, const char*>> inserts;
        const char* macro;  // %s: the input
        int status;
        std::vector<std::string> said;  // lines standard error holds
    };
    const Case cases[] = {
        {"ACCEL line without a width", "tests/data/accel/board.pcb", "in.pcb", {},
         "import_cad@ 10, 0, \"%s\"\n", 0, {"WARNING: A line without a width is drawn 5 mil wide (line 103)."}},
        {"DXF R12 without a unit", "tests/data/dxf/circles_r12.dxf", "in.dxf", {},
         "import_dxf@ 1, 0, \"%s\"\nimport_dxf_convert2cam@ \"in.dxf\"\n", 0,
         {"WARNING: in.dxf does not say which unit its coordinates are in; they were read in millimetres."}},
        {"ACCEL arc without a width", "tests/data/accel/import.pcb", "in.pcb",
         {{"      (line (pt -50 -50) (pt 250 -50) (width 10))\n", "      (arc (pt 0 0) (radius 10) (startAngle 0.0) (sweepAngle 90.0))\n"}},
         "import_cad@ 10, 0, \"%s\"\n", 0, {"WARNING: An arc without a width is drawn 5 mil wide (line 43)."}},
        {"ACCEL objects the format does not know", "tests/data/accel/import.pcb", "in.pcb",
         {{"(netlist \"Netlist_1\"\n", "  (gadgetInfo (pt 1 1))\n  (widgetSet \"W\")\n"}}, "import_cad@ 10, 0, \"%s\"\n", 0,
         {"WARNING: in.pcb, line 71: the object \"gadgetInfo\", which the format does not know, was passed over.",
          "in.pcb, line 72: the object \"widgetSet\", which the format does not know, was passed over.",
          "in.pcb: 2 record(s) passed over."}},
        {"ACCEL objects the format knows but the import does not take", "tests/data/accel/import.pcb", "in.pcb",
         {{"      (line (pt -50 -50) (pt 250 -50) (width 10))\n    )\n",
           "    (polyKeepOut (pt 0 0) (pt 10 0) (pt 10 10))\n"},
          {"(width 10) (netNameRef \"GND\"))\n",
           "    (room \"R1\"\n      (pt 0 0) (pt 10 10))\n    (polyKeepOut (pt 0 0) (pt 10 0) (pt 10 10))\n"}},
         "import_cad@ 10, 0, \"%s\"\n", 0,
         {"WARNING: in.pcb, line 43: the POLYKEEPOUT object of pattern \"ABCDEFGHIJKLMN\" was passed over.",
          "in.pcb, line 103: the ROOM object was passed over.",
          "in.pcb, line 105: the POLYKEEPOUT object was passed over.", "in.pcb: 3 record(s) passed over."}},
        {"GenCAD records and sections the design has no place for", "tests/data/gencad/small.cad", "in.cad",
         {{"THICKNESS 62\n", "FILLED YES\n"},
          {"SHAPE RES0805\n", "ARTWORK a1 0 0 0 0\n"},
          {"$DEVICES\n", "PART EARLY\n"},
          {"ROUTE GND\n", "NAILLOC n1 tp1 10 10 TOP 0 0 0\nTESTPAD p_nosuch 10 10 0 0 tp1\n"},
          {"$ENDROUTES\n", "$TESTPINS\nTESTPIN t1 10 10 TOP R1 1 GND 0\n$ENDTESTPINS\n"}},
         "import_cad@ 11, 0, \"%s\"\n", 0,
         {"WARNING: in.cad, line 13: the FILLED record of $BOARD was passed over.",
          "in.cad, line 51: the ARTWORK record of $SHAPES was passed over.",
          "in.cad, line 82: the PART record of $DEVICES was passed over.",
          "in.cad, line 117: the NAILLOC record of $ROUTES was passed over.",
          "in.cad, line 118: the TESTPAD record of pad \"p_nosuch\", which $PADS lacks, was passed over.",
          "in.cad, line 135: the $TESTPINS section was passed over.", "in.cad: 6 record(s) passed over."}},
        {"PADS lines, pad lines, layers, labels, gates and signal pins the import does not take",
         "tests/data/pads/board_v30.asc", "in.asc",
         {{"MAXIMUMLAYER 2\n", "UNITS 1\nTRKCOL 1 2 3\n.REUSE. R1 R2\n*VIA*        VIA DEFINITIONS\n"
                               "STANDARDVIA 36 4\n-2 55 R\n-1 55 R\n0 55 R\n-1 70 RA\n"},
          {"*PARTDECAL*  ITEMS OF THE PART DECALS\n", "LBL I 0 0 0 0 0 0 1\nVALUE 0 0 0 26 50 5 N LEFT DOWN\nPart Type\n"},
          {"*PARTTYPE*   ITEMS OF THE PART TYPES\n", "GATED RC05 I ND 1 1 1 0 0 0\nSKIPPED LINE\nG 0 2\n1 2\nSIGPIN 1 x GND\n"},
          {"LAYER MILS\n{\n", "LAYER 0\n{\nLAYER_NAME All\n}\n"}},
         "import_cad_pads@ \"%s\"\n", 0,
         // the LAYER DATA pass, which reads the file first, meets the .REUSE. line
         {"WARNING: in.asc, line 6: a .REUSE. line was passed over.",
          "in.asc, line 44: the LAYER DATA block of layer 0, which names no PADS layer, was passed over.",
          "in.asc, line 4: the *PCB* parameter UNITS was passed over.",
          "in.asc, line 5: a TRKCOL line of 4 fields, not the 31 of the file's layers, was passed over.",
          "in.asc, line 12: an anti-pad line (RA) on level -1 was passed over.",
          "in.asc, line 15: a label of decal \"LBL\" was passed over.",
          "in.asc, line 29: a line of part type \"GATED\" that its header says to skip was passed over.",
          "in.asc, line 30: gate 1 of part type \"GATED\" (2 pin(s)) was passed over.",
          "in.asc, line 32: a SIGPIN line of part type \"GATED\" was passed over.", "in.asc: 9 record(s) passed over."}},
        {"Board Station statements, lines and net members the import does not take", "tests/data/mentor/board",
         "mb/nets", {{"U1-2 'U2-2'\n", "PART U1\nNET 'GND' U3-1\n"}}, "import_cad@ 6, 0, \"%s\"\n", 0,
         {"WARNING: mb/tech_2, line 2: the $$define_technology statement was passed over.",
          "mb/tech_2, line 9: the $$define_rule_underpad statement was passed over.",
          "mb/tech_2, line 14: the $$define_rule_board statement was passed over.",
          "mb/nets, line 4: a line that is no NET line was passed over.",
          "mb/nets, line 5: the member U3-1 of net GND, whose part is not placed, was passed over.",
          "mb/: 5 record(s) passed over."}},
        {"Board Station instances of geometries the file does not create", "tests/data/mentor/board",
         "mb/geoms_ascii",
         {{"$$create_component(\"DIP2\");\n$$page(0, 0, 0, @mils, 0, 0);\n", "$$add(\"NOPIN\", 0, 0, \"p1\");\n"},
          {"$$create_board(\"BRD\");\n$$page(0, 0, 0, @mils, 0, 0);\n",
           "$$add(\"NOSUCH\", 10, 20, \"i1\", 1);\n$$add(\"DIP2\", 500, 500, \"i2\", 1);\n"}},
         "import_cad@ 6, 0, \"%s\"\n", 0,
         {"mb/geoms_ascii, line 22: the $$add instance p1 of geometry NOPIN, which the file does not create, "
          "was passed over.",
          "mb/geoms_ascii, line 31: the $$add instance i1 of geometry NOSUCH, which the file does not create, "
          "was passed over.",
          "mb/: 5 record(s) passed over."}},
        {"PADS test point of a net the design lacks", "tests/data/pads/testpoints_v30.asc", "in.asc", {},
         "import_cad_pads@ \"%s\"\n", 0,
         {"WARNING: in.asc, line 23: the test point of net \"NOSUCH\", which the design lacks, was passed over.",
          "in.asc: 1 record(s) passed over."}},
        {"PADS short test point line, keepouts", "tests/data/pads/lines_after_pcb.asc", "in.asc",
         {{"BOARD LINES 0 0 0 0\n", "K1 KEEPOUT 0 0 1\nKPTCLS 2 0 1\n0 0\n10 10\nL1 LINES 0 0 1 0\nKPTCIR 2 0 1\n0 0\n10 10\n*TESTPOINT*\n"
         "PIN 0 0 1 GND\n"}},
         "import_cad_pads@ \"%s\"\n", 0,
         {"WARNING: in.asc, line 5: the KEEPOUT item \"K1\" of 1 piece(s) was passed over.",
          "in.asc, line 10: a keepout piece (KPTCIR) was passed over.",
          "in.asc, line 14: a TESTPOINT line of 5 fields, fewer than the 6 of a test point, was passed over.",
          "in.asc: 3 record(s) passed over."}},
        {"PADS odd pads as the export writes them", "tests/golden/demo/demo.asc", "in.asc", {},
         "import_cad_pads@ \"%s\"\n", 0,
         {"WARNING: Copper pieces drawn on pad terminals were joined to their pads as custom pad shapes."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        struct stat info {};
        const bool folder = ::stat(e2e_source(c.source).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        std::string target = c.input;
        if (folder) {
            target = target.substr(0, target.find('/'));
            ASSERT_EQ(e2e_system("cp -R '" + e2e_source(c.source) + "' '" + dir + target + "'"), 0);
        }
        std::string bytes = frame_test::read_file(folder ? dir + c.input : e2e_source(c.source));
        ASSERT_FALSE(bytes.empty());
        for (const auto& [anchor, added] : c.inserts) {
            const std::size_t at = bytes.find(anchor);
            ASSERT_NE(at, std::string::npos) << anchor;
            bytes.insert(at + std::strlen(anchor), added);
        }
        frame_test::write_file(dir + c.input, bytes);
        std::string lines = c.macro;
        lines.replace(lines.find("%s"), 2, target);
        frame_test::write_file(dir + "import.mac",
                               "setsaveasfile@ \"before.pcb\"\n" + lines + "setsaveasfile@ \"after.pcb\"\n");
        EXPECT_EQ(e2e_run_program(dir, "/M import.mac demo.pcb"), c.status);
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        const std::vector<std::string> got = e2e_lines(said);
        for (const std::string& line : c.said)
            EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line << "\nin:\n" << said;
        EXPECT_EQ(said.find("was not imported"), std::string::npos) << said;
        const std::string before = frame_test::read_file(dir + "before.pcb");
        ASSERT_FALSE(before.empty()) << said;
        EXPECT_TRUE(e2i_masked_design(frame_test::read_file(dir + "after.pcb")) != e2i_masked_design(before))
            << "the import stands";
    }
}

// Commands of the token table that nothing in the program runs, played from
// a macro: each says so, titled with its menu path or token, fails the run
// and leaves the design; the macro goes on to its end.
TEST(E2eImportNotAvailable, MacroCommandsThatNothingRunsFailTheRun)
{
    struct Case {
        const char* line;
        const char* caption;
    };
    const Case cases[] = {
        {"importgbrfile@ 0, 0, 0, \"top.gbr\"", "importgbrfile@"},
        {"drill_in@ 1, \"drill.drl\"", "drill_in@"},
        {"Auto_Import@ \"job.txt\"", "Auto_Import@"},
        {"util_caped@", "Tools > Cap Editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir + "run.mac", std::string("setsaveasfile@ \"before.pcb\"\n") + c.line +
                                                    "\nsetsaveasfile@ \"after.pcb\"\n");
        const int status = e2e_run_program(dir, "/M run.mac demo.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        EXPECT_EQ(status, 1) << said;
        EXPECT_NE(said.find(std::string(c.caption) + ": This command is not available in this program."),
                  std::string::npos)
            << said;
        const std::string before = frame_test::read_file(dir + "before.pcb");
        ASSERT_FALSE(before.empty()) << said;
        EXPECT_EQ(e2i_masked_design(frame_test::read_file(dir + "after.pcb")), e2i_masked_design(before));
    }
}

}  // namespace

// The sample board's own ODB++ archive, written and imported back by batch
// runs: its conversion succeeds (exit 0, the board comes in). The same
// archive with one package outline spoilt (a circle of no radius, which the
// conversion cannot draw) fails the run with a message naming the archive,
// and the design open before the import comes back. So does a job of two
// steps whose step dialog the batch run cancels.
TEST(E2eImportOdb, TheBoardsOwnArchiveImportsAndOneThatCannotBeConvertedFailsTheRun)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "export.mac", "export_odb_initinfo@ \"board.tgz\"\n");
    ASSERT_EQ(e2e_run_program(dir, "/M export.mac demo.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    // the spoilt copy: the fiducial's package gets an outline circle of radius 0
    ASSERT_EQ(e2e_system("cd '" + dir + "' && mkdir x && tar -xzf board.tgz -C x && "
                         "grep -q '^PKG FID ' x/*/steps/*/eda/data && "
                         "sed -i '/^PKG FID /a CR 0.5 0.5 0.0' x/*/steps/*/eda/data && "
                         "(cd x && tar -czf ../spoilt.tgz *) && rm -rf x"),
              0);
    // a job of two steps: the step dialog, which the batch run cancels
    ASSERT_EQ(e2e_system("cd '" + dir + "' && mkdir y && tar -xzf board.tgz -C y && cd y/* && "
                         "cp -R steps/pcbdata steps/second && "
                         "printf '\\nSTEP {\\n    COL=2\\n    NAME=second\\n}\\n' >> matrix/matrix && "
                         "cd .. && tar -czf ../twosteps.tgz * && cd .. && rm -rf y"),
              0);
    for (const char* archive : {"board.tgz", "spoilt.tgz", "twosteps.tgz"}) {
        SCOPED_TRACE(archive);
        const bool good = std::string(archive) == "board.tgz";
        std::remove((dir + "before.pcb").c_str());
        std::remove((dir + "after.pcb").c_str());
        frame_test::write_file(dir + "import.mac", std::string("setsaveasfile@ \"before.pcb\"\nimport_odb@ \"") +
                                                       archive + "\"\nimport_odb_convert2cam@ \"" + archive +
                                                       "\"\nsetsaveasfile@ \"after.pcb\"\n");
        const int status = e2e_run_program(dir, "/M import.mac demo.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        const std::string before_text = frame_test::read_file(dir + "before.pcb");
        const std::string after_text = frame_test::read_file(dir + "after.pcb");
        const std::string before = e2i_masked_design(before_text);
        const std::string after = e2i_masked_design(after_text);
        ASSERT_FALSE(before.empty()) << said;
        if (!good)
            EXPECT_EQ(e2i_view_lines(after_text), e2i_view_lines(before_text)) << said;
        if (good) {
            EXPECT_EQ(status, 0) << said;
            EXPECT_EQ(said, "");
            EXPECT_NE(after, before);
            EXPECT_NE(after.find("*REFDES_STR \"U1\""), std::string::npos) << "the board's components came in";
        } else if (std::string(archive) == "spoilt.tgz") {
            EXPECT_EQ(status, 1) << said;
            EXPECT_NE(said.find("The ODB++ file spoilt.tgz was not imported: its data cannot be converted."),
                      std::string::npos)
                << said;
            EXPECT_EQ(after, before) << said;
        } else {
            EXPECT_EQ(status, 1) << said;
            EXPECT_NE(said.find("ODB_IMPORT_DLG"), std::string::npos) << said;
            EXPECT_EQ(after, before) << said;
        }
    }
}
