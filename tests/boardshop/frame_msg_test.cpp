// The message file: opening and validating it, cached lookups, the reports
// of a missing or damaged file, and the file the build compiles.
#include "frame/frame.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using frame_test::TempDir;

// Builds a message file: {module, {message, help, text}} in ascending order.
struct Msg {
    std::int32_t id;
    std::int32_t help;
    // Held without its NUL. build() appends one and counts it in the stored length, so "Ready." is
    // recorded with length 7.
    std::string text;
};
using Modules = std::map<std::int32_t, std::vector<Msg>>;

// Appends v least significant byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char(v >> (8 * i)));
}

// Overwrites four bytes that are already in s, in the same byte order as put32. The string must
// reach at + 4 beforehand, which is why build() resizes for a table before filling it. The damage
// tests use it to patch a single field of a finished file.
void set32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (8 * i));
}

// Lays out a 40-byte header, a table of 16-byte module records, a table of 8-byte message records
// for each module, then the text records. Offsets count from the start of the file. For kSample
// the module table is at 40, the message tables are at 72 and 88, and the first text record is at
// 96.
std::string build(const Modules& modules, std::uint32_t major = 1, std::uint32_t minor = 0)
{
    std::string s(40, '\0');
    // The zero left at byte 6 ends the name; the script that reads the compiled file checks for it
    // too.
    s.replace(0, 6, "Korvel");
    set32(s, 12, major);
    set32(s, 16, minor);
    // Bytes 20, 24 and 28 hold the module table's offset, its size in bytes and its record count.
    // Size and count must agree, or msg_open refuses the file.
    set32(s, 20, 40);
    set32(s, 24, std::uint32_t(16 * modules.size()));
    set32(s, 28, std::uint32_t(modules.size()));
    std::size_t table = s.size();
    s.resize(s.size() + 16 * modules.size());
    // The first pass reserves all message tables and remembers where each starts. Text offsets can
    // be filled in only once the tables have their final size.
    std::vector<std::size_t> msg_tables;
    std::size_t m = 0;
    for (const auto& [id, msgs] : modules) {
        std::size_t at = s.size();
        msg_tables.push_back(at);
        s.resize(s.size() + 8 * msgs.size());
        set32(s, table + 16 * m, std::uint32_t(id));
        set32(s, table + 16 * m + 4, std::uint32_t(at));
        set32(s, table + 16 * m + 8, std::uint32_t(8 * msgs.size()));
        set32(s, table + 16 * m + 12, std::uint32_t(msgs.size()));
        ++m;
    }
    // The map is walked in the same ascending order as before, so counting from zero again pairs
    // each module with its own table.
    m = 0;
    for (const auto& [id, msgs] : modules) {
        std::size_t entry = msg_tables[m++];
        for (const auto& msg : msgs) {
            set32(s, entry, std::uint32_t(msg.id));
            // The current size is where the text record is about to start, so it has to be stored
            // before the two put32 calls grow the string.
            set32(s, entry + 4, std::uint32_t(s.size()));
            entry += 8;
            put32(s, std::uint32_t(msg.help));
            put32(s, std::uint32_t(msg.text.size() + 1));
            s += msg.text;
            s.push_back('\0');
        }
    }
    return s;
}

// Two messages in one module let a test break the order of ids, and a second module leaves one
// text readable while the other is damaged.
const Modules kSample = {
    {2, {{2, 7, "Ready."}, {9, 0, "inches"}}},
    {3, {{333, 12, "font %s missing"}}},
};

class FrameMessageFile : public plat::UiTest {
protected:
    void SetUp() override
    {
        plat::UiTest::SetUp();
        // The open message file outlives a test. One left open would make msg_open return 0
        // without looking at the file this test writes.
        msg_close();
        // Makes the temporary folder the program directory, which is where msg_open looks for the
        // bare name korvel.msg.
        path_init_program((dir.path() + "boardshop").c_str());
    }
    void TearDown() override
    {
        msg_close();
        // the paths point into the temporary folder, which goes with the test
        path_reset_for_test();
        plat::UiTest::TearDown();
    }
    void write_msg(const std::string& bytes) { frame_test::write_file(dir.file("korvel.msg"), bytes); }
    static int boxes()
    {
        int n = 0;
        for (const auto& e : plat::ui_log())
            n += e.kind == "box";
        return n;
    }
    // Joins caption and text of the newest box. The loop runs through the whole log so that a
    // later box replaces an earlier one; with no box the result is empty.
    static std::string last_box_text()
    {
        std::string text;
        for (const auto& e : plat::ui_log())
            if (e.kind == "box")
                text = e.caption + ": " + e.text;
        return text;
    }
    TempDir dir;
};

TEST_F(FrameMessageFile, LooksUpTextsAndHelpIdsAndReadsEachOnce)
{
    write_msg(build(kSample));
    ASSERT_EQ(msg_open("korvel.msg", 1, 0), 0);
    EXPECT_EQ(msg_open("korvel.msg", 1, 0), 0);  // already open
    int help = -1;
    EXPECT_STREQ(msg_lookup(2, 2, &help), "Ready.");
    EXPECT_EQ(help, 7);
    EXPECT_STREQ(msg_status_text(9), "inches");
    const char* text = nullptr;
    char* buffer = nullptr;
    EXPECT_STREQ(msg_get(3, 333, &help, &text, &buffer), "font %s missing");
    EXPECT_EQ(help, 12);
    EXPECT_STREQ(text, "font %s missing");
    // The buffer handed back is the shared one, so the caller does not own it.
    EXPECT_EQ(buffer, msg_buffer());

    // The cached text survives a change of the file under it.
    std::string changed = build(kSample);
    // Both words have six characters, so each offset and length in the changed file still holds
    // and only the text itself could reveal a second read.
    std::size_t at = changed.find("Ready.");
    changed.replace(at, 6, "Other.");
    write_msg(changed);
    EXPECT_STREQ(msg_text(2, 2), "Ready.");
    EXPECT_EQ(boxes(), 0);
}

TEST_F(FrameMessageFile, UnknownModuleOrMessageIsReportedWithMessageIdFirst)
{
    write_msg(build(kSample));
    ASSERT_EQ(msg_open("korvel.msg", 1, 0), 0);
    // The answer is queued before the lookup because the box comes up inside msg_text.
    plat::expect_box("WARNING", plat::IDOK);
    EXPECT_STREQ(msg_text(2, 99), "Error message not available");
    EXPECT_EQ(last_box_text(), "WARNING: message id 99 module id 2 not found\n");
    plat::expect_box("WARNING", plat::IDOK);
    // kSample has no module 7, so there is no message table to search and the report names the
    // module alone.
    EXPECT_STREQ(msg_text(7, 1), "Error message not available");
    EXPECT_EQ(last_box_text(), "WARNING: module id 7 not found\n");
}

TEST_F(FrameMessageFile, MissingFileGivesOneWarningAndQuietLookups)
{
    plat::expect_box("WARNING", plat::IDOK);
    EXPECT_EQ(msg_open("korvel.msg", 1, 0), 1);
    EXPECT_EQ(last_box_text(), "WARNING: cannot open message file " + dir.file("korvel.msg") + " for read\n");
    EXPECT_STREQ(msg_text(2, 2), "Error message not available");
    // Still the one box from msg_open: a lookup without an open file returns the fallback and
    // reports nothing.
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(msg_is_open(), 0);
}

TEST_F(FrameMessageFile, WrongRevisionOrNameIsRefused)
{
    plat::expect_box("WARNING", plat::IDOK);
    write_msg(build(kSample, 2, 0));
    EXPECT_EQ(msg_open("korvel.msg", 1, 0), 1);
    EXPECT_EQ(last_box_text(), "WARNING: message file korvel.msg incorrect major revision 2\n");

    plat::expect_box("WARNING", plat::IDOK);
    // The major revision matches here, so the refusal comes from the minor one: 5 in the file
    // against 0 asked for.
    write_msg(build(kSample, 1, 5));
    EXPECT_EQ(msg_open("korvel.msg", 1, 0), 1);
    EXPECT_EQ(last_box_text(), "WARNING: message file korvel.msg incorrect minor revision\n");

    plat::expect_box("WARNING", plat::IDOK);
    std::string other = build(kSample);
    // One letter in the other case is enough, as the name is compared exactly.
    other[0] = 'k';
    write_msg(other);
    EXPECT_EQ(msg_open("korvel.msg", 1, 0), 1);
    EXPECT_EQ(last_box_text(), "WARNING: message file korvel.msg not a Korvel error message file\n");
}

// A table of no records is not damage, wherever its offset points.
TEST_F(FrameMessageFile, EmptyModuleTableAnswersModuleNotFound)
{
    // With no modules the file is just the header, so 40 is its end. 0 and 12 point into the
    // header and 1 << 30 far beyond the file; none may matter when the count is zero.
    for (std::uint32_t offset : {40u, 0u, 12u, 1u << 30}) {
        SCOPED_TRACE(offset);
        // Starts the round with an empty box log; otherwise boxes() would still count the warning
        // of the round before.
        plat::test_begin();
        std::string bytes = build({});
        set32(bytes, 20, offset);
        write_msg(bytes);
        ASSERT_EQ(msg_open("korvel.msg", 1, 0), 0);
        EXPECT_EQ(boxes(), 0);
        plat::expect_box("WARNING", plat::IDOK);
        EXPECT_STREQ(msg_text(2, 2), "Error message not available");
        EXPECT_EQ(last_box_text(), "WARNING: module id 2 not found\n");
        // Without closing, the next round's msg_open would return 0 for the file already open and
        // the new offset would go untested.
        msg_close();
    }
}

TEST_F(FrameMessageFile, ModuleWithoutMessagesOpensWhereverItsTablePoints)
{
    for (std::uint32_t offset : {0u, 20u, 1u << 30}) {
        SCOPED_TRACE(offset);
        plat::test_begin();
        std::string bytes = build({{2, {}}, {3, {{333, 12, "font %s missing"}}}});
        set32(bytes, 40 + 4, offset);  // module 2's message table
        write_msg(bytes);
        ASSERT_EQ(msg_open("korvel.msg", 1, 0), 0);
        EXPECT_EQ(boxes(), 0);
        EXPECT_STREQ(msg_text(3, 333), "font %s missing");
        plat::expect_box("WARNING", plat::IDOK);
        EXPECT_STREQ(msg_text(2, 2), "Error message not available");
        // Module 2 is in the index, so the report names the message as well, unlike the empty
        // module table above.
        EXPECT_EQ(last_box_text(), "WARNING: message id 2 module id 2 not found\n");
        msg_close();
    }
}

// Damaged files: each is refused or answered with the fallback text after
// one report, never read past its end.
TEST_F(FrameMessageFile, DamagedFilesAreRefusedWithoutCrashing)
{
    const std::string good = build(kSample);
    struct Damage {
        const char* name;
        std::string bytes;
        bool opens;  // the index is sound; only a text record is damaged
    };
    std::string table_beyond_end = good;
    set32(table_beyond_end, 20, 1u << 30);
    std::string count_too_big = good;
    set32(count_too_big, 28, 1000);
    std::string message_table_outside = good;
    // Module 2's table takes 16 bytes, but only 4 are left from this offset to the end of the
    // file.
    set32(message_table_outside, 40 + 4, std::uint32_t(good.size() - 4));
    std::string text_offset_outside = good;
    // The first message table follows the header and two module records: 40 + 32 = 72.
    std::size_t first_msg_table = 40 + 16 * 2;
    set32(text_offset_outside, first_msg_table + 4, std::uint32_t(good.size() + 100));
    std::string length_too_long = good;
    // A text record has the help id and the length, four bytes each, in front of its text, so it
    // starts 8 bytes before "Ready.".
    std::size_t text_rec = length_too_long.find("Ready.") - 8;
    // The largest positive 32-bit value: adding an offset to it in signed arithmetic would
    // overflow, so a bounds check has to allow for that.
    set32(length_too_long, text_rec + 4, 0x7FFFFFFF);
    std::string unsorted = good;
    set32(unsorted, first_msg_table, 50);  // 50 before 9
    // The header is cut at 20 of its 40 bytes. Dropping 3 bytes from the end removes "ng" and the
    // NUL of the last text but leaves the index whole, so that file still opens.
    const Damage cases[] = {
        {"header cut short", good.substr(0, 20), false},
        {"module table beyond the end", table_beyond_end, false},
        {"count larger than the table", count_too_big, false},
        {"message table outside the file", message_table_outside, false},
        {"text offset outside the file", text_offset_outside, false},
        {"ids out of order", unsorted, false},
        {"text length beyond the end", length_too_long, true},
        {"truncated in a text", good.substr(0, good.size() - 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::test_begin();
        write_msg(c.bytes);
        plat::expect_box("WARNING", plat::IDOK);
        int result = msg_open("korvel.msg", 1, 0);
        if (c.opens) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(boxes(), 0);
            // Whichever text is damaged reads as the fallback after one report.
            std::string a = msg_text(2, 2), b = msg_text(3, 333);
            EXPECT_TRUE(a == "Error message not available" || b == "Error message not available");
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_STREQ(msg_text(2, 2), "Error message not available");
        }
        // One box in each case, raised by msg_open for a broken index and by the first lookup that
        // meets the damage otherwise.
        EXPECT_EQ(boxes(), 1);
        msg_close();
    }
}

TEST_F(FrameMessageFile, UnterminatedTextEndsInsideItsBlock)
{
    std::string bytes = build({{2, {{2, 0, "abc"}}}});
    std::size_t at = bytes.find("abc");
    // The stored length is 4, so the block now holds "abcd" with no room for a NUL, and it is also
    // the end of the file. The reader has to end the string itself.
    bytes[at + 3] = 'd';  // the NUL replaced
    write_msg(bytes);
    ASSERT_EQ(msg_open("korvel.msg", 1, 0), 0);
    EXPECT_STREQ(msg_text(2, 2), "abcd");
}

TEST_F(FrameMessageFile, FormattingIntoTheSharedBufferIsBounded)
{
    std::string longer(3000, 'x');
    char* out = msg_printf("%s", longer.c_str());
    // One byte of the buffer is kept for the terminating NUL.
    EXPECT_EQ(std::string(out).size(), std::size_t(kMsgBufferSize - 1));
}

TEST_F(FrameMessageFile, TraceLineGoesToStandardError)
{
    // The second argument switches the trace line on. It is switched off again below so that later
    // tests do not write to standard error.
    msg_show_setup(nullptr, 1);
    plat::expect_box("ERROR", plat::IDOK);
    testing::internal::CaptureStderr();
    msg_show("disk full", kSeverityError, 42);
    std::string err = testing::internal::GetCapturedStderr();
    msg_show_setup(nullptr, 0);
    EXPECT_NE(err.find("ERROR - - disk full helpid 42\n"), std::string::npos);
    EXPECT_EQ(last_box_text(), "ERROR: disk full");
}

// The file the build compiles beside the program, read by an independent
// reader against its readable source.
TEST(FrameMessageFileBuilt, CompiledFileHoldsEverySourceMessage)
{
    TempDir dir;
    std::string script = dir.file("read_msg.py");
    // The script shares no code with the msg_ functions, so a mistake in them cannot hide here. It
    // prints module, message, help id and text, escaping line breaks so that each message stays on
    // one line.
    frame_test::write_file(script,
        "import struct, sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "assert data[:7] == b'Korvel\\0'\n"
        "major, minor, off, size, count = struct.unpack_from('<5I', data, 12)\n"
        "assert (major, minor, size) == (1, 0, 16 * count)\n"
        "for m in range(count):\n"
        "    mid, moff, msize, mcount = struct.unpack_from('<iIII', data, off + 16 * m)\n"
        "    for i in range(mcount):\n"
        "        msg, toff = struct.unpack_from('<iI', data, moff + 8 * i)\n"
        "        help_id, length = struct.unpack_from('<iI', data, toff)\n"
        "        text = data[toff + 8: toff + 8 + length]\n"
        "        assert text.endswith(b'\\0')\n"
        "        print(mid, msg, help_id, text[:-1].decode().encode('unicode_escape').decode())\n");
    std::string out = dir.file("decoded.txt");
    ASSERT_EQ(frame_test::run(std::string(KORVEL_PYTHON) + " '" + script + "' '" KORVEL_BIN_DIR "/korvel.msg' > '" +
                              out + "'"),
              0);
    // The added line break lets the searches below start with one even for the first line, so "2
    // 2" cannot match inside "12 2".
    std::string decoded = "\n" + frame_test::read_file(out);
    EXPECT_NE(decoded.find("\n2 2 0 Ready.\n"), std::string::npos);
    EXPECT_NE(decoded.find("\n3 333 0 The default stroke font SIMPLE.EFN could not be loaded.\\nKorvel will close.\n"),
              std::string::npos);
    // Every numbered message of the source is in the file.
    std::string source = frame_test::read_file(frame_test::source_root() + "boardshop/res/korvel_msg.txt");
    std::istringstream lines(source);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string module, message;
        in >> module >> message;
        // The space after the message id keeps 33 from being found in 333.
        EXPECT_NE(decoded.find("\n" + module + " " + message + " "), std::string::npos) << line;
        ++count;
    }
    // Guards against a source that could not be read: the loop would then check nothing and the
    // test would pass.
    EXPECT_GT(count, 40);
}

}  // namespace
