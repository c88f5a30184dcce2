// The components, fonts and notes files and the text and barcode records:
// read and written back; part names with commas; lines out of place logged
// and skipped; fonts cut short; note texts split at "\n".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "odb/odb_attr.h"
#include "odb/odb_components.h"
#include "odb/odb_features.h"
#include "odb/odb_font.h"
#include "odb/odb_notes.h"
#include "odb_test_util.h"

namespace {

template <class File>
struct OdbCadRead {
    std::unique_ptr<File> file{new File};
    OdbErrorLog log;
    explicit OdbCadRead(const std::string& text) { odb_test::read_lines(file.get(), text, &log); }
    std::vector<std::string> errors() const { return odb_test::log_errors(log); }
};

// A dictionary that knows the component attribute of the fixtures.
struct OdbCadDictionary {
    OdbCadDictionary()
    {
        odb_test::read_block(&dictionary.system_defs, "FLOAT {\n NAME=.comp_height\n}\n");
        odb_set_attr_dictionary(&dictionary);
    }
    ~OdbCadDictionary() { odb_set_attr_dictionary(nullptr); }
    OdbAttrDictionary dictionary;
};

}  // namespace

TEST(OdbComponents, ReadAndWrittenBack)
{
    OdbCadDictionary dictionary;
    const std::string text = "@0 .comp_height\n"
                             "CMP 0 1.0000 2.0000 90.0000 M R1 RES;0=0.0200\n"
                             "PRP VALUE '10K'\n"
                             "TOP 0 0.9000 2.0000 0.0000 N 3 1 a\n"
                             "TOP 1 1.1000 2.0000 0.0000 M 3 2 b\n"
                             "CMP 1 3.0000 4.0000 0.0000 N U1 IC\n";
    OdbCadRead<OdbComponentsFile> read(text);
    EXPECT_TRUE(read.errors().empty()) << odb_test::joined(read.errors());
    ASSERT_EQ(2, read.file->components.count());
    const OdbComponent* r1 = read.file->ComponentAt(0);
    EXPECT_EQ(1, r1->mirror);
    EXPECT_EQ(1, r1->attributes.count());
    EXPECT_EQ(2, r1->toeprints.count());
    EXPECT_EQ(nullptr, read.file->ComponentAt(2));
    const std::string expected = "#\n#Component attribute names\n#\n@0 .comp_height\n\n"
                                 "# CMP 0\n"
                                 "CMP 0 1.0000 2.0000 90.0000 N R1 RES;0=0.020000\n"
                                 "PRP VALUE \x92" "10K\x92\n"
                                 "TOP 0 0.9000 2.0000 0.0000 N 3 1 a\n"
                                 "TOP 1 1.1000 2.0000 0.0000 M 3 2 b\n"
                                 "#\n"
                                 "# CMP 1\n"
                                 "CMP 1 3.0000 4.0000 0.0000 N U1 IC\n"
                                 "#\n";
    const std::string written = odb_test::write_lines(read.file.get());
    EXPECT_EQ(expected, written);  // the mirror letter is kept, the line says N
    OdbCadRead<OdbComponentsFile> again(written);
    EXPECT_EQ(written, odb_test::write_lines(again.file.get()));
    long lines = 0;
    for (char c : written)
        lines += c == '\n';
    EXPECT_EQ(lines, read.file->LineCount());
}

TEST(OdbComponents, PartNamesWithCommas)
{
    struct Case {
        const char* line;
        const char* part;
    } cases[] = {
        {"CMP 0 1 1 0 N R1 RES,10K,5%\n", "RES,10K,5%"},
        {"CMP 0 1 1 0 N R1 A,-\n", "A"},
        {"CMP 0 1 1 0 N R1 A,B\n", "B"},
        {"CMP 0 1 1 0 N R1 A,\n", "A"},
        {"CMP 0 1 1 0 N R1 A,B,C,D\n", "A"},
        {"CMP 0 1 1 0 N R1 A,B;0\n", "B"},
    };
    for (const Case& c : cases) {
        OdbCadRead<OdbComponentsFile> read(std::string("@0 x\n") + c.line);
        ASSERT_EQ(1, read.file->components.count()) << c.line;
        EXPECT_STREQ(c.part, read.file->ComponentAt(0)->part.c_str()) << c.line;
    }
}

TEST(OdbComponents, LineOutOfPlaceIsLoggedAndReadingGoesOn)
{
    // a PRP after the toeprints, then an unknown line: both logged and
    // skipped; the next component is read
    OdbCadRead<OdbComponentsFile> read("CMP 0 1 1 0 N R1 RES\nTOP 0 1 1 0 N 0 0 a\nPRP LATE 'x'\nXYZ 1\n"
                                       "CMP 0 2 2 0 N R2 RES\nTOP 0 2 2 0 N 0 0 a\n");
    ASSERT_EQ(2, read.file->components.count());
    EXPECT_STREQ("R2", read.file->ComponentAt(1)->name.c_str());
    EXPECT_EQ(1, read.file->ComponentAt(1)->toeprints.count());
    EXPECT_EQ(std::vector<std::string>({"LINE: 3; Record \"PRP\" out of place: line skipped",
                                        "LINE: 4; Record \"XYZ\" out of place: line skipped"}),
              read.errors());
}

TEST(OdbTextFeatures, TextAndBarcodeWrittenBackUnchanged)
{
    const std::string text = "$0 r5\n"
                             "T 1.0000 2.0000 standard P 3 0.1000 0.2000 1.0000 'HELLO W' 1\n"
                             "B 1.0000 2.0000 UPC39 standard N 1 e 0.5000 0.2000 Y N Y N T\n"
                             "T 0.0000 0.0000 standard N 9 0.1000 0.1000 1.0000 '' 1\n";
    OdbCadRead<OdbFeaturesFile> read(text);
    EXPECT_EQ(std::vector<std::string>({"LINE: 4; T record: field 6 (orientation) \"9\": "
                                        "Invalid orientation, must be in range [0-7]"}),
              read.errors());
    ASSERT_EQ(3, read.file->FeatureCount());
    auto* t = dynamic_cast<OdbTextFeature*>(read.file->FeatureAt(0));
    ASSERT_NE(nullptr, t);
    EXPECT_STREQ("HELLO W", t->text.c_str());
    EXPECT_EQ(3, t->orientation);
    auto* b = dynamic_cast<OdbBarcodeFeature*>(read.file->FeatureAt(1));
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1, b->full_ascii);
    EXPECT_EQ(0, b->checksum);
    EXPECT_EQ(1, b->text_top);
    const std::string written = odb_test::write_lines(read.file.get());
    EXPECT_NE(std::string::npos, written.find("T 1.0000 2.0000 standard P 3 0.1000 0.2000 1.0000 'HELLO W' 1\n"));
    EXPECT_NE(std::string::npos, written.find("B 1.0000 2.0000 UPC39 standard N 1 e 0.5000 0.2000 Y N Y N T\n"));
    EXPECT_NE(std::string::npos, written.find("T 0.0000 0.0000 standard N 0 0.1000 0.1000 1.0000 '' 1\n"));
}

TEST(OdbFonts, ReadAndWrittenBack)
{
    const std::string text = "XSIZE 0.3\nYSIZE 0.4\nOFFSET 0.05\n"
                             "CHAR A\nLINE 0 0 0.1 0.3 P R 0.012\nLINE 0.1 0.3 0.2 0 P S 0.02\nECHAR\n"
                             "CHAR .\nECHAR\n";
    OdbCadRead<OdbFontFile> read(text);
    EXPECT_TRUE(read.errors().empty()) << odb_test::joined(read.errors());
    const std::string written = odb_test::write_lines(read.file.get());
    EXPECT_EQ("XSIZE 0.3000\nYSIZE 0.4000\nOFFSET 0.0500\n"
              "\nCHAR A\nLINE 0.0000 0.0000 0.1000 0.3000 P R 0.0120\nLINE 0.1000 0.3000 0.2000 0.0000 P S 0.0200\n"
              "ECHAR\n\nCHAR .\nECHAR\n",
              written);
    EXPECT_DOUBLE_EQ(0.012, read.file->LineWidth());
    long lines = 0;
    for (char c : written)
        lines += c == '\n';
    EXPECT_EQ(lines, read.file->LineCount());
}

TEST(OdbFonts, CutShortAndUnknownRecords)
{
    OdbCadRead<OdbFontFile> cut("XSIZE 0.3\nCHAR A\n");
    EXPECT_EQ(std::vector<std::string>({"LINE: 3; Missing ECHAR in font character definition"}), cut.errors());
    OdbCadRead<OdbFontFile> unknown("WIDTH 3\nCHAR A\nARC 1\nECHAR\n");
    EXPECT_EQ(std::vector<std::string>({"LINE: 1; Unknown record type \"WIDTH\"", "LINE: 3; Unknown record type \"ARC\""}),
              unknown.errors());
    OdbCadRead<OdbFontFile> bare("CHAR A\nECHAR\n");
    EXPECT_DOUBLE_EQ(0.012, bare.file->LineWidth());  // a first character without strokes
}

TEST(OdbNotes, TextSplitAndWrittenBack)
{
    OdbCadRead<OdbNotesFile> read("0,joe,1.5,2,,,,,,first\\nsecond\n"
                                  "5,ann,0,0,,,,,,a\\nb\\nc\\nd\\ne\n"
                                  "6,bob,0,0,,,,,,keep\\x whole\\nstill\n");
    EXPECT_TRUE(read.errors().empty()) << odb_test::joined(read.errors());
    ASSERT_EQ(3, read.file->notes.count());
    auto* first = static_cast<OdbNote*>(read.file->notes.first());
    EXPECT_STREQ("first", first->text[0].c_str());
    EXPECT_STREQ("second", first->text[1].c_str());
    EXPECT_DOUBLE_EQ(1.5, first->x);
    auto* second = static_cast<OdbNote*>(first->next());
    EXPECT_STREQ("c", second->text[2].c_str());
    EXPECT_STREQ("d\\ne", second->text[3].c_str());  // three splits, then the rest
    auto* third = static_cast<OdbNote*>(second->next());
    EXPECT_STREQ("keep\\x whole\\nstill", third->text[0].c_str());
    EXPECT_EQ("0,joe,1.5,2,,,,,,first\\nsecond\n5,ann,0,0,,,,,,a\\nb\\nc\\nd\\ne\n"
              "6,bob,0,0,,,,,,keep\\x whole\\nstill\n",
              odb_test::write_lines(read.file.get()));
}

TEST(OdbNotes, BadTimeReportedRestKept)
{
    OdbCadRead<OdbNotesFile> read("x,joe,1,1,,,,,,t\n");
    EXPECT_EQ(std::vector<std::string>({"LINE: 1; Missing time in note record"}), read.errors());
    auto* note = static_cast<OdbNote*>(read.file->notes.first());
    ASSERT_NE(nullptr, note);
    EXPECT_STREQ("joe", note->user.c_str());
    EXPECT_STREQ("t", note->text[0].c_str());
}

TEST(OdbNotes, UserWithABlankReadsBackWhole)
{
    // the exporter writes "Korvel NAME" as the user
    OdbCadRead<OdbNotesFile> read("7,Korvel NOTE0001,0.012,0,,,,,,text\n");
    auto* note = static_cast<OdbNote*>(read.file->notes.first());
    ASSERT_NE(nullptr, note);
    EXPECT_TRUE(read.errors().empty()) << odb_test::joined(read.errors());
    EXPECT_STREQ("Korvel NOTE0001", note->user.c_str());
    EXPECT_DOUBLE_EQ(0.012, note->x);
    EXPECT_STREQ("text", note->text[0].c_str());
}

// A reference designator names one component of its file: a CMP line given
// twice would place the part twice, the first copy without its toeprints.
// Components without toeprints (a mechanical part) of their own names read.
TEST(OdbComponents, ComponentNameGivenTwiceIsAnError)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
        int components;
    } cases[] = {
        {"CMP line doubled", "CMP 0 1 1 0 N R1 RES\nCMP 0 1 1 0 N R1 RES\nTOP 0 1 1 0 N 0 0 a\n",
         {"LINE: 2; CMP record: field 7 (name) \"R1\": Component name given twice"}, 2},
        {"same name further on", "CMP 0 1 1 0 N R1 RES\nTOP 0 1 1 0 N 0 0 a\nCMP 0 2 2 0 N R1 CAP\n",
         {"LINE: 3; CMP record: field 7 (name) \"R1\": Component name given twice"}, 2},
        {"parts without toeprints", "CMP 0 1 1 0 N MH1 HOLE\nCMP 0 2 2 0 N MH2 HOLE\n", {}, 2},
        {"names differing in case", "CMP 0 1 1 0 N r1 RES\nCMP 0 2 2 0 N R1 RES\n", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbCadRead<OdbComponentsFile> read(c.text);
        EXPECT_EQ(c.errors, read.errors());
        EXPECT_EQ(c.components, read.file->components.count());
    }
}

// A fault at a field of a line record names the record and the field (its
// number, the keyword the first, and its name) with the text found there.
TEST(OdbComponents, FieldFaultsNameTheRecordAndTheField)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"CMP 0 XQ 1 0 N R1 RES\n", "LINE: 1; CMP record: field 3 (x) \"XQ\": Invalid floating point value"},
        {"CMP 0 1 1 1e300 N R1 RES\n",
         "LINE: 1; CMP record: field 5 (rotation) \"1e300\": Rotation out of range"},
        {"CMP 0 1 1 0 Q R1 RES\n", "LINE: 1; CMP record: field 6 (mirror) \"Q\": Unexpected character value"},
        {"CMP 0 1 1 0 N\n", "LINE: 1; CMP record: field 7 (name): Missing text value"},
        {"CMP 0 1 1 0 N R1 RES\nTOP 0 1 1 0 N 0\n",
         "LINE: 2; TOP record: field 8 (subnet): Missing integer value"},
        {"CMP 0 1 1 0 N R1 RES\nTOP 0 1 -4000000000 0 N 0 0 a\n",
         "LINE: 2; TOP record: field 4 (y) \"-4000000000\": Coordinate or size out of range"},
        {"CMP -4000000000 1 1 0 N R1 RES\n",
         "LINE: 1; CMP record: field 2 (package) \"-4000000000\": Integer value out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OdbCadRead<OdbComponentsFile> read(c.text);
        ASSERT_FALSE(read.errors().empty());
        EXPECT_EQ(c.error, read.errors().front());
    }
}
