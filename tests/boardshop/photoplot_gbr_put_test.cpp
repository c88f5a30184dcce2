// The photoplot writers' CR LF line output: texts, single characters, a
// formatted piece longer than the stack buffer, an error already recorded,
// and a stream that refuses what is written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_ui_fixture.h"
#include "photoplot/gbr_put.h"

namespace {

// A stream into memory and what was written to it.
struct GbrPutMemory {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);
    ~GbrPutMemory()
    {
        if (file)
            std::fclose(file);
        std::free(data);
    }
    std::string written()
    {
        std::fflush(file);
        return std::string(data, size);
    }
};

using GbrPutFailures = frame_ui::Fixture;

TEST(GbrPut, EveryLineFeedGetsACarriageReturn)
{
    const struct {
        const char* name;
        const char* text;
        const char* written;
    } cases[] = {
        {"empty", "", ""},
        {"no line feed", "G04 x*", "G04 x*"},
        {"one line", "M02*\n", "M02*\r\n"},
        {"blank lines", "\n\n", "\r\n\r\n"},
        {"a carriage return of its own is kept", "a\r\n", "a\r\r\n"},
        {"bytes above 127 pass", "\xe9\n", "\xe9\r\n"},
    };
    for (const auto& c : cases) {
        GbrPutMemory text, characters;
        ASSERT_NE(text.file, nullptr);
        ASSERT_NE(characters.file, nullptr);
        EXPECT_EQ(gbr_puts_crlf(c.text, text.file), 0) << c.name;
        EXPECT_EQ(text.written(), c.written) << c.name;
        for (const char* p = c.text; *p; ++p)
            EXPECT_EQ(gbr_putc_crlf(static_cast<unsigned char>(*p), characters.file), 0) << c.name;
        EXPECT_EQ(characters.written(), c.written) << c.name << ", by character";
    }
}

TEST(GbrPut, FormattedPiecesOfAnyLength)
{
    GbrPutMemory out;
    ASSERT_NE(out.file, nullptr);
    int error = 0;
    gbr_printf_crlf(out.file, &error, "%%AM%s%c\n", "PAD", '*');
    EXPECT_EQ(error, 0);
    EXPECT_EQ(out.written(), "%AMPAD*\r\n");

    // longer than the buffer on the stack: formatted again into memory
    const std::string row(300, '7');
    gbr_printf_crlf(out.file, &error, "%s\n%s\n", row.c_str(), row.c_str());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(out.written(), "%AMPAD*\r\n" + row + "\r\n" + row + "\r\n");

    // an error already recorded: nothing more is written
    error = 5;
    gbr_printf_crlf(out.file, &error, "G04 late*\n");
    EXPECT_EQ(error, 5);
    EXPECT_EQ(out.written().size(), 9 + 2 * 302u);
}

TEST_F(GbrPutFailures, RefusedWritesAreReportedOnce)
{
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(gbr_putc_crlf('\n', full), EOF);
    EXPECT_EQ(gbr_puts_crlf("G04*\n", full), EOF);
    int error = 0;
    plat::expect_box("Error writing the Gerber output file.", plat::IDOK);
    gbr_printf_crlf(full, &error, "%d\n", 1);
    EXPECT_EQ(error, 1);
    // the error stays; no second box
    gbr_printf_crlf(full, &error, "%d\n", 2);
    EXPECT_EQ(error, 1);
    std::fclose(full);
}

}  // namespace
