// The printer set-up files: written and read back field by field, every kind
// of damage refused with the record left as it was, and the print dialog's
// device-mode and names blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/print/prn.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "plat/commdlg.h"
#include "plat/memory.h"
#include "plat/print.h"

namespace {

// Checks the printer record in two round trips: out to a file and back, and out to the print
// dialog's two memory blocks and back. Device-mode bytes come from an installed printer and pass
// through the record by way of printer_mode_take, while damaged files are assembled byte by byte,
// so the reader also meets input that the writer did not produce. Each test gets its own temporary
// folder and one shared record, which must hold no mode before first use and is emptied at the
// end.
std::vector<std::uint8_t> pfile_mode_bytes(const char* device)
{
    std::string driver, name, port;
    plat::DEVMODE mode;
    EXPECT_TRUE(plat::GetPrinterSetup(device, &driver, &name, &port, &mode));
    std::vector<std::uint8_t> bytes(sizeof mode);
    std::memcpy(bytes.data(), &mode, sizeof mode);
    return bytes;
}

// Works out the check byte separately from printer_check_sum, so the expected value does not
// depend on the function under test. Only the low eight bits survive the cast: a total of 556
// gives 44.
std::uint8_t pfile_sum(const std::vector<std::uint8_t>& bytes)
{
    unsigned s = 0;
    for (std::uint8_t b : bytes)
        s += b;
    return std::uint8_t(s);
}

// Size and check byte are passed apart from the mode bytes, so a case can make them disagree. The
// text fields start at 0, 256 and 512, the check byte is at 768, the size at 772, and the mode
// follows the fixed record.
std::string pfile_image(const std::string& device, std::int32_t size, std::uint8_t check,
                        const std::vector<std::uint8_t>& mode)
{
    std::string out(kPrinterRecordSize, '\0');
    // The cap keeps a long name out of the driver field. A name of 256 characters or more fills
    // its field with no ending zero; a shorter one is ended by the zero fill.
    std::memcpy(&out[0], device.data(), device.size() < 256 ? device.size() : 256);
    std::memcpy(&out[256], "pagepng", 7);
    std::memcpy(&out[512], "PAGES:", 6);
    out[768] = char(check);
    std::memcpy(&out[772], &size, 4);
    out.append(reinterpret_cast<const char*>(mode.data()), mode.size());
    return out;
}

class PrinterFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any file call, so that bare names such as "plotter.dm" resolve inside the
        // temporary folder.
        setenv("KORVEL", home.path().c_str(), 1);
        path_init_program((home.path() + "boardshop").c_str());
        std::memset(&rec, 0, sizeof rec);
        // The marker is set explicitly because the zero left by memset is not "no mode": a size of
        // 0 in a file is refused.
        rec.mode_size = kPrinterNoMode;
    }
    void TearDown() override
    {
        printer_mode_drop(&rec);
        unsetenv("KORVEL");
        path_reset_for_test();
    }
    // A record already holding a printer, so that a refused file shows by
    // leaving it alone.
    void pfile_hold_previous()
    {
        std::snprintf(rec.device, sizeof rec.device, "%s", "Previous");
        std::vector<std::uint8_t> m = pfile_mode_bytes("Page Printer");
        ASSERT_TRUE(printer_mode_take(&rec, m.data(), std::int32_t(m.size())));
    }
    frame_test::TempDir home;
    PrinterSetup rec;
};

TEST_F(PrinterFile, WrittenRecordReadsBackAndHasTheFixedLayout)
{
    std::vector<std::uint8_t> mode = pfile_mode_bytes("Mono Page Printer");
    std::snprintf(rec.device, sizeof rec.device, "%s", "Mono Page Printer");
    std::snprintf(rec.driver, sizeof rec.driver, "%s", "pagepng");
    std::snprintf(rec.port, sizeof rec.port, "%s", "FILE:");
    ASSERT_TRUE(printer_mode_take(&rec, mode.data(), std::int32_t(mode.size())));
    rec.check = 0;           // recomputed on writing
    rec.mode_word = 0xDEADBEEF;  // never reaches the file
    ASSERT_EQ(printer_file_write(&rec, "plotter.dm"), 1);

    // A bare name is the settings file's folder.
    const std::string bytes = frame_test::read_file(home.file("plotter.dm"));
    ASSERT_EQ(bytes.size(), std::size_t(kPrinterRecordSize) + mode.size());
    EXPECT_STREQ(bytes.c_str(), "Mono Page Printer");
    EXPECT_STREQ(bytes.c_str() + 256, "pagepng");
    EXPECT_STREQ(bytes.c_str() + 512, "FILE:");
    EXPECT_EQ(std::uint8_t(bytes[768]), pfile_sum(mode));
    std::int32_t size = 0;
    // Starts at 1 so that the 0 expected below can only have come from the file.
    std::uint32_t word = 1;
    std::memcpy(&size, bytes.data() + 772, 4);
    std::memcpy(&word, bytes.data() + 776, 4);
    EXPECT_EQ(size, std::int32_t(mode.size()));
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(std::memcmp(bytes.data() + kPrinterRecordSize, mode.data(), mode.size()), 0);

    PrinterSetup back;
    std::memset(&back, 0, sizeof back);
    // A stale value, to show that reading replaces the word with 0.
    back.mode_word = 77;
    ASSERT_EQ(printer_file_read(&back, home.file("plotter.dm").c_str()), 1);
    EXPECT_STREQ(back.device, "Mono Page Printer");
    EXPECT_STREQ(back.port, "FILE:");
    EXPECT_EQ(back.mode_size, std::int32_t(mode.size()));
    EXPECT_EQ(back.mode_word, 0u);
    ASSERT_NE(back.mode, nullptr);
    EXPECT_EQ(std::memcmp(back.mode, mode.data(), mode.size()), 0);
    // TearDown drops only the fixture's record, so a local one has to be dropped here.
    printer_mode_drop(&back);
}

TEST_F(PrinterFile, DamagedFilesAreRefusedAndLeaveTheRecordAlone)
{
    pfile_hold_previous();
    const std::vector<std::uint8_t> mode = pfile_mode_bytes("Page Printer");
    const std::int32_t n = std::int32_t(mode.size());
    // Size and sum agree with these bytes and the front is a real device mode, which leaves the
    // upper limit as the reason to refuse it.
    std::vector<std::uint8_t> big(kPrinterModeMax + 16, 0);
    std::memcpy(big.data(), mode.data(), mode.size());
    std::vector<std::uint8_t> overstated = mode;
    plat::WORD extra = 500;
    // The header now claims 500 driver bytes that do not follow it. The sum is taken after this
    // change, so it still matches.
    std::memcpy(overstated.data() + offsetof(plat::DEVMODE, dmDriverExtra), &extra, 2);
    struct Case {
        const char* name;
        std::string image;
    };
    // Where possible the rest of an image is kept consistent, so the refusal comes from the named
    // damage: size 8 carries the sum of just those 8 bytes, and size 0 carries sum 0. The cut at
    // 700 falls inside the port field, before the check byte and size.
    const Case cases[] = {
        {"shorter than the record", pfile_image("Page Printer", n, pfile_sum(mode), mode).substr(0, 700)},
        {"size beyond the file", pfile_image("Page Printer", n + 1, pfile_sum(mode), mode)},
        {"negative size", pfile_image("Page Printer", -5, pfile_sum(mode), mode)},
        {"zero size", pfile_image("Page Printer", 0, 0, mode)},
        {"size below the device mode's header", pfile_image("Page Printer", 8, pfile_sum({mode.begin(), mode.begin() + 8}), mode)},
        {"size above 64 KB", pfile_image("Page Printer", std::int32_t(big.size()), pfile_sum(big), big)},
        {"sum that does not match", pfile_image("Page Printer", n, std::uint8_t(pfile_sum(mode) + 1), mode)},
        {"header claims more than the size", pfile_image("Page Printer", n, pfile_sum(overstated), overstated)},
    };
    for (const Case& c : cases) {
        frame_test::write_file(home.file("plotter.dm"), c.image);
        EXPECT_EQ(printer_file_read(&rec, "plotter.dm"), 0) << c.name;
        EXPECT_STREQ(rec.device, "Previous") << c.name;
        EXPECT_EQ(rec.mode_size, n) << c.name;
        ASSERT_NE(rec.mode, nullptr) << c.name;
    }
    EXPECT_EQ(printer_file_read(&rec, "missing.dm"), 0);
    EXPECT_STREQ(rec.device, "Previous");
}

TEST_F(PrinterFile, NamesWithoutEndsAreCutAndARecordWithoutModeIsKept)
{
    pfile_hold_previous();
    // Longer than the 256-byte field, so the reader must cut it to 255 characters and an ending
    // zero.
    const std::string long_name(300, 'N');
    std::string image = pfile_image(long_name, kPrinterNoMode, 0, {});
    // Fills bytes 256 to 511 and stops short of the port at 512, which must still read as
    // "PAGES:".
    std::memset(&image[256], 'D', 256);  // the driver name has no end either
    frame_test::write_file(home.file("lprint.dm"), image);
    ASSERT_EQ(printer_file_read(&rec, "lprint.dm"), 1);
    EXPECT_EQ(std::strlen(rec.device), 255u);
    EXPECT_EQ(std::strlen(rec.driver), 255u);
    EXPECT_STREQ(rec.port, "PAGES:");
    // The mode held from before must go: a file without one is accepted and replaces the record,
    // unlike a damaged file.
    EXPECT_EQ(rec.mode, nullptr);
    EXPECT_EQ(rec.mode_size, kPrinterNoMode);

    // Writing a record without a device mode removes the file.
    ASSERT_EQ(printer_file_write(&rec, "lprint.dm"), 1);
    EXPECT_FALSE(frame_test::exists(home.file("lprint.dm")));
}

TEST_F(PrinterFile, SumIsTheLowByteOfTheByteTotal)
{
    const std::uint8_t bytes[] = {200, 100, 1, 255};
    // The total is 556, which is 2 x 256 + 44, so the result is 44.
    EXPECT_EQ(printer_check_sum(bytes, 4), (200 + 100 + 1 + 255) & 0xFF);
    EXPECT_EQ(printer_check_sum(bytes, 0), 0);
    EXPECT_EQ(printer_check_sum(nullptr, 4), 0);
}

TEST_F(PrinterFile, DialogBlocksCarryTheModeAndTheNames)
{
    pfile_hold_previous();
    std::snprintf(rec.driver, sizeof rec.driver, "%s", "drv");
    std::snprintf(rec.port, sizeof rec.port, "%s", "LPT1:");
    plat::PRINTDLG pd;
    pd.hDevMode = static_cast<plat::HGLOBAL>(printer_mode_handle(&rec));
    // The null argument leaves the record's own names in use, while "FILE:" takes the place of its
    // "LPT1:".
    pd.hDevNames = static_cast<plat::HGLOBAL>(printer_names_handle(&rec, nullptr, "FILE:"));
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    // An 8-byte head of four words and three 256-byte names: 8 + 3 x 256 = 776. The names
    // therefore start at 8, 264 and 520.
    EXPECT_EQ(plat::GlobalSize(pd.hDevNames), 776u);
    const auto* names = static_cast<const char*>(plat::GlobalLock(pd.hDevNames));
    plat::DEVNAMES head;
    std::memcpy(&head, names, sizeof head);
    EXPECT_EQ(head.wDriverOffset, 8);
    EXPECT_EQ(head.wDeviceOffset, 264);
    EXPECT_EQ(head.wOutputOffset, 520);
    EXPECT_STREQ(names + 8, "drv");
    EXPECT_STREQ(names + 264, "Previous");
    EXPECT_STREQ(names + 520, "FILE:");
    plat::GlobalUnlock(pd.hDevNames);

    PrinterSetup other;
    std::memset(&other, 0, sizeof other);
    ASSERT_EQ(printer_mode_from_handle(&pd, &other), 1);
    ASSERT_EQ(printer_names_from_handle(&pd, &other), 1);
    EXPECT_EQ(other.mode_size, rec.mode_size);
    EXPECT_EQ(std::memcmp(other.mode, rec.mode, std::size_t(rec.mode_size)), 0);
    EXPECT_EQ(other.check, std::uint8_t(printer_check_sum(rec.mode, rec.mode_size)));
    EXPECT_STREQ(other.device, "Previous");
    EXPECT_STREQ(other.port, "FILE:");

    // An offset pointing past the block gives an empty name, never a read
    // beyond it.
    auto* w = static_cast<plat::WORD*>(plat::GlobalLock(pd.hDevNames));
    // The second word is the device offset; 60000 fits in a word but lies far beyond the 776
    // bytes.
    w[1] = 60000;
    plat::GlobalUnlock(pd.hDevNames);
    // The call still succeeds: the bad offset empties just the device, replacing the "Previous"
    // read earlier, and the driver is read as before.
    ASSERT_EQ(printer_names_from_handle(&pd, &other), 1);
    EXPECT_STREQ(other.device, "");
    EXPECT_STREQ(other.driver, "drv");
    printer_mode_drop(&other);
    // Both blocks belong to the test, which frees them itself once the last read is done.
    plat::GlobalFree(pd.hDevMode);
    plat::GlobalFree(pd.hDevNames);
}

}  // namespace
