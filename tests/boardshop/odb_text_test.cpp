// ODB++ text files: the error log, the mapped reader's line and field
// scanner (line numbers, comments, quoted fields, record names) and each
// writer primitive against its line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "odb/odb_nametab.h"
#include "odb/odb_text.h"
#include "odb_test_util.h"

namespace {

// A line file that records each record name and its line, reading the rest
// of each line with the given reader.
class OdbProbeFile : public OdbCloneable<OdbProbeFile, OdbFile> {
public:
    void Clear() override { names.clear(); }
    int Write(OdbRecordFile*) override { return 1; }
    int Read(OdbRecordFile* file, OdbName* token) override
    {
        while (!token->empty()) {
            names.push_back(token->c_str());
            lines.push_back(file->line_number());
            if (fields)
                fields(file);
            else
                file->skip_line();
            if (!file->read_record_name(token))
                break;
        }
        return 1;
    }
    std::vector<std::string> names;
    std::vector<long> lines;
    std::vector<std::string> values;
    std::function<void(OdbRecordFile*)> fields;
};

}  // namespace

// ---- error log ----------------------------------------------------------------------

TEST(OdbErrorLog, HundredErrorsAreKeptAndCounted)
{
    OdbErrorLog log;
    log.add_file_header("a/features");
    for (int i = 1; i <= 101; ++i)
        log.add_line_error(i, "Invalid name");
    log.add_file_header("b/features");  // no more headers once full
    log.add_error("late");
    EXPECT_EQ(100, log.error_count());
    EXPECT_EQ(103, log.line_count());
    EXPECT_EQ("LINE: 100; Invalid name", odb_test::log_errors(log).back());
    frame_test::TempDir dir;
    ASSERT_EQ(1, log.save(dir.file("log.txt").c_str()));
    const std::string saved = frame_test::read_file(dir.file("log.txt"));
    EXPECT_NE(std::string::npos, saved.find("\n100 error(s) detected.\n"));
    EXPECT_EQ(std::string::npos, saved.find("LINE: 101"));
    EXPECT_EQ(0, log.save(""));
    EXPECT_EQ(0, log.save(nullptr));
    EXPECT_EQ(0, log.save(dir.file("missing/dir/log.txt").c_str()));
}

TEST(OdbErrorLog, TwoFilesGiveTwoHeadersAndTheSavedText)
{
    OdbErrorLog log;
    for (const char* path : {"job/matrix/matrix", "job/steps/pcb/stephdr"}) {
        const std::string text = "BAD!\nok\n";
        std::vector<char> bytes(text.begin(), text.end());
        OdbNameEntry dummy;  // any record: the scanner reports before dispatch
        OdbRecordFile file(&dummy);
        file.open_buffer(bytes.data(), long(bytes.size()), path);
        file.set_log(&log);
        OdbName name;
        file.read_record_name(&name);
        file.read_record_name(&name);
        file.close();
    }
    frame_test::TempDir dir;
    ASSERT_EQ(1, log.save(dir.file("saved.err").c_str()));
    EXPECT_EQ("\nFILE: job/matrix/matrix\n\nLINE: 1; Invalid name\n"
              "\nFILE: job/steps/pcb/stephdr\n\nLINE: 1; Invalid name\n"
              "\n2 error(s) detected.\n",
              frame_test::read_file(dir.file("saved.err")));
    std::vector<char> buffer(size_t(log.text_size()));
    log.text(buffer.data(), log.text_size());
    EXPECT_EQ(std::string("  \r\n FILE: job/matrix/matrix \r\n  \r\n LINE: 1; Invalid name \r\n") +
                  "  \r\n FILE: job/steps/pcb/stephdr \r\n  \r\n LINE: 1; Invalid name \r\n" +
                  "  \r\n 2 error(s) detected.",
              std::string(buffer.data()));
    EXPECT_EQ(23 + 21 + 27 + 21 + 8 * 4 + 32, log.text_size());  // line lengths, 4 per line, 32
    log.clear();
    EXPECT_EQ(0, log.error_count());
    EXPECT_TRUE(log.lines().is_empty());
}

TEST(OdbErrorLog, EntryTooLongIsCut)
{
    OdbErrorLog log;
    log.add_line_error(3, std::string(800, 'x').c_str());
    ASSERT_EQ(1u, odb_test::log_errors(log).size());
    EXPECT_EQ(size_t(kOdbLogEntryMax), odb_test::log_errors(log)[0].size());
}

TEST(OdbErrorLog, PreparedPathRules)
{
    frame_test::TempDir dir;
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"ODBTemp1000/job", "ODBTemp1000/job.err"},
        {"ODBTemp1000/job.tgz", "ODBTemp1000/job.err"},
        {"temp.dir/job", "temp.err"},  // the last "." of the whole path
    };
    for (const auto& c : cases) {
        OdbErrorLog log;
        log.prepare_path((dir.path() + c.given).c_str());
        EXPECT_EQ(dir.path() + c.expected, log.log_path());
        log.prepare_path("other");  // only the first time
        EXPECT_EQ(dir.path() + c.expected, log.log_path());
    }
    frame_test::write_file(dir.file("old.err"), "stale");
    OdbErrorLog log;
    log.prepare_path(dir.file("old").c_str());
    EXPECT_FALSE(frame_test::exists(dir.file("old.err")));
}

// ---- mapped reader and scanner -----------------------------------------------------------

TEST(OdbTextFile, EmptyOrMissingFileIsMissing)
{
    frame_test::TempDir dir;
    frame_test::write_file(dir.file("empty"), "");
    frame_test::write_file(dir.file("one"), "REC a\n");
    OdbProbeFile probe;
    OdbRecordFile file(&probe);
    EXPECT_EQ(0, file.open_read(dir.file("empty").c_str()));
    EXPECT_EQ(0, file.open_read(dir.file("none").c_str()));
    EXPECT_EQ(0, file.open_read(dir.path().c_str()));
    ASSERT_EQ(1, odb_read_file(&file, dir.file("one").c_str(), nullptr));
    EXPECT_EQ(std::vector<std::string>{"REC"}, probe.names);
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(file.at_end());
}

TEST(OdbTextFile, LfAndCrlfGiveTheSameLineNumbers)
{
    const std::string lf = "REC one\n\n#comment\n   # indented comment\n\t\t REC tabbed\nbad!name two\n"
                           "REC x # not a comment\n   \n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        OdbProbeFile probe;
        OdbErrorLog log;
        EXPECT_EQ(0, odb_test::read_lines(&probe, text, &log));
        EXPECT_EQ((std::vector<std::string>{"REC", "REC", "bad!name", "REC"}), probe.names);
        EXPECT_EQ((std::vector<long>{1, 5, 6, 7}), probe.lines);
        EXPECT_EQ(std::vector<std::string>{"LINE: 6; Invalid name"}, odb_test::log_errors(log));
    }
}

TEST(OdbTextFile, OnlyBlankAndCommentLinesCallNoReader)
{
    OdbProbeFile probe;
    EXPECT_EQ(1, odb_test::read_lines(&probe, "\n   \n# one\n  #two\n\r\n", nullptr));
    EXPECT_TRUE(probe.names.empty());
    EXPECT_EQ(1, odb_test::read_lines(&probe, "", nullptr));
}

TEST(OdbTextFile, TabsWithoutADelimiterSet)
{
    // a tab-only line is a record with an empty name, which ends the file
    OdbProbeFile probe;
    OdbErrorLog log;
    EXPECT_EQ(0, odb_test::read_lines(&probe, "REC a\n \t \nREC b\n", &log));
    EXPECT_EQ(std::vector<std::string>{"REC"}, probe.names);
    EXPECT_EQ(std::vector<std::string>{"LINE: 2; Invalid name"}, odb_test::log_errors(log));
    // a keyword, a tab and a word make one field
    OdbProbeFile joined;
    OdbErrorLog log2;
    odb_test::read_lines(&joined, "REC\tword\n", &log2);
    EXPECT_EQ(std::vector<std::string>{"REC\tword"}, joined.names);
    EXPECT_EQ(std::vector<std::string>{"LINE: 1; Invalid name"}, odb_test::log_errors(log2));
}

TEST(OdbTextFile, LongRecordNameIsReportedAndDispatched)
{
    const std::string name(65, 'N');
    OdbProbeFile probe;
    OdbErrorLog log;
    odb_test::read_lines(&probe, name + " 1\nREC\n", &log);
    EXPECT_EQ((std::vector<std::string>{name, "REC"}), probe.names);
    EXPECT_EQ(std::vector<std::string>{"LINE: 1; Invalid name"}, odb_test::log_errors(log));
}

TEST(OdbTextFile, LongRecordNamesAreCutToTheScratch)
{
    const std::string name(100, 'N');
    OdbProbeFile probe;
    OdbErrorLog log;
    odb_test::read_lines(&probe, name + "\n" + name + "\n", &log);
    EXPECT_EQ((std::vector<std::string>{name.substr(0, 80), name.substr(0, 80)}), probe.names);
    EXPECT_EQ((std::vector<std::string>{"LINE: 1; Text value too long", "LINE: 1; Invalid name",
                                        "LINE: 2; Invalid name"}),
              odb_test::log_errors(log));
}

TEST(OdbTextFile, QuotedFields)
{
    OdbProbeFile probe;
    probe.fields = [&probe](OdbRecordFile* file) {
        OdbName text;
        file->read_quoted_text(&text);
        probe.values.push_back(text.c_str());
        file->skip_line();
    };
    OdbErrorLog log;
    odb_test::read_lines(&probe,
                         "Q \"double quoted\"\n"
                         "Q 'it's here'\n"
                         "Q \x91left and right\x92 tail\n"
                         "Q 'unmatched\n"
                         "Q\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"double quoted", "it's here", "left and right", "unmatched", ""}),
              probe.values);
    EXPECT_EQ((std::vector<std::string>{"LINE: 4; Unmatched quote",
    "LINE: 5; Q record: field 2: Missing text value"}),
              odb_test::log_errors(log));
}

TEST(OdbTextFile, TypedFieldReaders)
{
    OdbProbeFile probe;
    std::vector<std::string> got;
    probe.fields = [&got](OdbRecordFile* file) {
        long n = 99;
        double x = 99;
        char ch = 0;
        std::uint8_t flag = 7;
        OdbName text;
        file->get_long_field(&n);
        file->get_real_field(&x);
        file->read_char(&ch);
        file->get_flag(&flag, 'Y', 'N');
        file->read_text(&text);
        got.push_back(std::to_string(n) + "|" + std::to_string(x) + "|" + std::string(1, ch ? ch : '0') + "|" +
                      std::to_string(flag) + "|" + text.c_str());
    };
    OdbErrorLog log;
    odb_test::read_lines(&probe,
                         "R 12 1.5 a y word\n"
                         "R 12ab x bc q\n"
                         "R\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"12|1.500000|a|1|word", "99|99.000000|b|0|", "0|0.000000|0|7|"}), got);
    EXPECT_EQ((std::vector<std::string>{
                  "LINE: 2; R record: field 2 \"12ab\": Invalid integer value",
                  "LINE: 2; R record: field 3 \"x\": Invalid floating point value",
                  "LINE: 2; R record: field 4 \"bc\": Missing single character value",
                  "LINE: 2; R record: field 5 \"q\": Unexpected character value",
                  "LINE: 2; R record: field 6: Missing text value",
                  "LINE: 3; R record: field 2: Missing integer value",
                  "LINE: 3; R record: field 3: Missing floating point value",
                  "LINE: 3; R record: field 4: Missing single character value",
                  "LINE: 3; R record: field 5: Missing single character value",
                  "LINE: 3; R record: field 6: Missing text value"}),
              odb_test::log_errors(log));
}

// A number field holds the whole number and nothing else; one that cannot
// be read is reported and leaves the value as it was. An integer may be
// written as an integral real ("7.0", "1.5e3"), as writers that convert
// with %d from a real do.
TEST(OdbTextFile, NumberFieldsThatAreNotWholeNumbersAreErrors)
{
    const struct {
        const char* field;
        const char* integer_error;  // "" when it reads as an integer
        const char* real_error;     // "" when it reads as a real
    } cases[] = {
        {"12", "", ""},
        {"-3.25", "R record: field 2 \"-3.25\": Invalid integer value", ""},
        {"1.5e3", "", ""},
        {"7.0", "", ""},
        {"X.XXXX", "R record: field 2 \"X.XXXX\": Invalid integer value",
         "R record: field 3 \"X.XXXX\": Invalid floating point value"},
        {"1.2X", "R record: field 2 \"1.2X\": Invalid integer value",
         "R record: field 3 \"1.2X\": Invalid floating point value"},
        {"9223372036854775808", "R record: field 2 \"9223372036854775808\": Invalid integer value", ""},
        {"1e400", "R record: field 2 \"1e400\": Invalid integer value",
         "R record: field 3 \"1e400\": Invalid floating point value"},
        {"nan", "R record: field 2 \"nan\": Invalid integer value",
         "R record: field 3 \"nan\": Invalid floating point value"},
        {"inf", "R record: field 2 \"inf\": Invalid integer value",
         "R record: field 3 \"inf\": Invalid floating point value"},
        {"-inf", "R record: field 2 \"-inf\": Invalid integer value",
         "R record: field 3 \"-inf\": Invalid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        OdbProbeFile probe;
        long n = 99;
        double x = 99;
        probe.fields = [&](OdbRecordFile* file) {
            file->get_long_field(&n);
            file->get_real_field(&x);
        };
        OdbErrorLog log;
        odb_test::read_lines(&probe, std::string("R ") + c.field + " " + c.field + "\n", &log);
        std::vector<std::string> errors;
        for (const char* e : {c.integer_error, c.real_error})
            if (*e)
                errors.push_back(std::string("LINE: 1; ") + e);
        EXPECT_EQ(errors, odb_test::log_errors(log));
        if (!*c.integer_error)
            EXPECT_EQ(long(std::strtod(c.field, nullptr)), n);
        else
            EXPECT_EQ(99, n);
        if (!*c.real_error)
            EXPECT_EQ(std::strtod(c.field, nullptr), x);
        else
            EXPECT_EQ(99.0, x);
    }
}

// A 32-bit field beyond 32 bits, a coordinate or size whose database units
// pass the database's limit and a rotation past any sane turn are errors of
// their line; the values stay as they were.
TEST(OdbTextFile, RangedFieldsRefuseValuesBeyondTheirRange)
{
    const struct {
        const char* name;
        const char* line;
        const char* error;  // "" when accepted
    } cases[] = {
        {"int in range", "I -2147483648", ""},
        {"int beyond 32 bits", "I 4000000000",
         "I record: field 2 \"4000000000\": Integer value out of range"},
        {"coordinate in range", "C 56.29", ""},
        {"coordinate beyond the database", "C 56.31",
         "C record: field 2 \"56.31\": Coordinate or size out of range"},
        {"coordinate far beyond", "C -1e20", "C record: field 2 \"-1e20\": Coordinate or size out of range"},
        {"coordinate not finite", "C nan", "C record: field 2 \"nan\": Invalid floating point value"},
        {"rotation of a few turns", "R -1080.5", ""},
        {"rotation of 1e12", "R 1e12", "R record: field 2 \"1e12\": Rotation out of range"},
        {"rotation of -1e308", "R -1e308", "R record: field 2 \"-1e308\": Rotation out of range"},
        {"rotation infinite", "R inf", "R record: field 2 \"inf\": Invalid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbProbeFile probe;
        std::int32_t i = 7;
        double v = 7;
        probe.fields = [&](OdbRecordFile* file) {
            const std::string kind = probe.names.back();
            if (kind == "I")
                file->get_int_field(&i);
            else if (kind == "C")
                file->get_coord_field(&v);
            else
                file->get_angle_field(&v);
        };
        OdbErrorLog log;
        odb_test::read_lines(&probe, std::string(c.line) + "\n", &log);
        const std::vector<std::string> errors =
            *c.error ? std::vector<std::string>{std::string("LINE: 1; ") + c.error} : std::vector<std::string>{};
        EXPECT_EQ(errors, odb_test::log_errors(log));
        const double read = std::strtod(c.line + 2, nullptr);
        if (c.line[0] == 'I')
            EXPECT_EQ(*c.error ? 7 : std::int32_t(read), i);
        else
            EXPECT_EQ(*c.error ? 7.0 : read, v);
    }
}

// A line ends at a line feed, a carriage return or the end of the file: a
// last line without a line feed is a whole line, CR LF and a lone CR end a
// line alike, and line numbers count line feeds.
TEST(OdbTextFile, LinesEndAtCrLfOrTheEndOfTheFile)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"whole", "R 1\nR 2\n", {"R", "R"}},
        {"whole with CR LF", "R 1\r\nR 2\r\n", {"R", "R"}},
        {"trailing blank lines", "R 1\n\n  \n", {"R"}},
        {"no final line feed", "R 1\nR 2", {"R", "R"}},
        {"CR LF, no final line feed", "R 1\r\nS 2", {"R", "S"}},
        {"a comment last, no line feed", "R 1\n# a comment", {"R"}},
        {"blanks last", "R 1\n   ", {"R"}},
        {"lone CR", "R 1\rS 2\r", {"R", "S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbProbeFile probe;
        OdbErrorLog log;
        const int ok = odb_test::read_lines(&probe, c.text, &log);
        EXPECT_EQ(std::vector<std::string>{}, odb_test::log_errors(log));
        EXPECT_EQ(c.names, probe.names);
        EXPECT_EQ(1, ok);
    }
}

// ---- writer -----------------------------------------------------------------------------

TEST(OdbTextFile, WriterPrimitives)
{
    const struct {
        const char* name;
        std::function<void(OdbTextFile&)> write;
        const char* expected;
    } cases[] = {
        {"keyword", [](OdbTextFile& f) { f.write_keyword(123); }, "STEP-REPEAT"},
        {"keyword out of range", [](OdbTextFile& f) { f.write_keyword(0); f.write_keyword(148); }, ""},
        {"name", [](OdbTextFile& f) { f.write_cstr("abc"); f.write_cstr(""); }, "abc"},
        {"bare numbers", [](OdbTextFile& f) { f.write_int_bare(-12); f.write_real_bare(0.5); f.write_char_bare('Q'); },
         "-120.5Q"},
        {"text", [](OdbTextFile& f) { f.write_ctext("abc"); }, " abc"},
        {"empty text", [](OdbTextFile& f) { f.write_ctext(""); }, " \"\""},
        {"quoted plain",
         [](OdbTextFile& f) {
             OdbName s;
             s.assign("a b");
             f.write_quoted(s, 0);
         },
         " \"a b\""},
        {"quoted with a double quote",
         [](OdbTextFile& f) {
             OdbName s;
             s.assign("5\" drill");
             f.write_quoted(s, 0);
         },
         " '5\" drill'"},
        {"quoted with a quote given",
         [](OdbTextFile& f) {
             OdbName s;
             s.assign("v");
             f.write_quoted(s, '\'');
         },
         " 'v'"},
        {"quoted empty", [](OdbTextFile& f) { f.write_quoted(OdbName(), '\''); }, " \"\""},
        {"char and flags",
         [](OdbTextFile& f) {
             f.write_char('P');
             f.write_flag_char(true, 'Y', 'N', false);
             f.write_flag_char(false, 'Y', 'N', true);
         },
         " P Y n"},
        {"int", [](OdbTextFile& f) { f.write_int(-7); }, " -7"},
        {"real four decimals", [](OdbTextFile& f) { f.write_real(1.23456); f.write_real(-2.5); }, " 1.2346 -2.5000"},
        {"point", [](OdbTextFile& f) { f.write_point(1, -2.5); }, " 1.0000 -2.5000"},
        {"half of the last decimal", [](OdbTextFile& f) { f.write_point(0.00005, -0.00005); }, " 0.0001 -0.0001"},
        {"comments", [](OdbTextFile& f) { f.write_comment("Netlist points"); f.write_comment(""); f.write_comment(nullptr); },
         "#Netlist points\n#\n#\n"},
        {"line end", [](OdbTextFile& f) { f.line_end(); }, "\n"},
    };
    frame_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbTextFile file;
        ASSERT_EQ(1, file.open_write(dir.file("w").c_str()));
        EXPECT_EQ(1, file.open_write(dir.file("other").c_str()));  // already open
        c.write(file);
        file.close();
        EXPECT_EQ(c.expected, frame_test::read_file(dir.file("w")));
    }
    OdbTextFile file;
    EXPECT_EQ(0, file.open_write(dir.file("no/such/dir").c_str()));
}
