// The printer set-up: loading from the "Plotter" keys and plotter.dm (every
// damage falls back to the default printer without a box), saving (checked
// with Python's configparser), the paper text, the colour mode, the pen
// tables and the set-up macro commands.
#include "frame_ui_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/print/prn.h"
#include "edit/edit.h"

namespace {

std::vector<std::uint8_t> psu_mode_of(const char* device)
{
    std::string driver, name, port;
    plat::DEVMODE mode;
    EXPECT_TRUE(plat::GetPrinterSetup(device, &driver, &name, &port, &mode));
    std::vector<std::uint8_t> bytes(sizeof mode);
    std::memcpy(bytes.data(), &mode, sizeof mode);
    return bytes;
}

std::string psu_record(const char* device, std::int32_t size, std::uint8_t check, const std::vector<std::uint8_t>& mode)
{
    std::string out(kPrinterRecordSize, '\0');
    std::memcpy(&out[0], device, std::strlen(device));
    std::memcpy(&out[256], "pagepng", 7);
    std::memcpy(&out[512], "PAGES:", 6);
    out[768] = char(check);
    std::memcpy(&out[772], &size, 4);
    out.append(reinterpret_cast<const char*>(mode.data()), mode.size());
    return out;
}

std::uint8_t psu_sum(const std::vector<std::uint8_t>& bytes)
{
    unsigned s = 0;
    for (std::uint8_t b : bytes)
        s += b;
    return std::uint8_t(s);
}

class PrinterSetupTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        prn_setup_free();
    }
    void TearDown() override
    {
        prn_setup_free();
        frame_ui::Fixture::TearDown();
    }
    void psu_ini(const std::string& lines)
    {
        frame_test::write_file(path_settings_file(), "[Plotter]\r\n" + lines);
    }
    bool psu_box_shown() const
    {
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                return true;
        return false;
    }
};

TEST_F(PrinterSetupTest, NoDeviceTakesTheDefaultPrinterAndNotTheFile)
{
    const std::vector<std::uint8_t> mono = psu_mode_of("Mono Page Printer");
    frame_test::write_file(home.file("plotter.dm"),
                           psu_record("Mono Page Printer", std::int32_t(mono.size()), psu_sum(mono), mono));
    psu_ini("Device=None\r\nDmSet=1\r\n");
    prn_setup_load();
    EXPECT_STREQ(prn_device(), "Page Printer");
    ASSERT_NE(prn_setup()->mode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(prn_setup()->mode), "Page Printer");
    EXPECT_EQ(prn_never_configured(), 0);
}

TEST_F(PrinterSetupTest, DamagedPlotterFileFallsBackToTheDefaultPrinterWithoutABox)
{
    const std::vector<std::uint8_t> mono = psu_mode_of("Mono Page Printer");
    const std::int32_t n = std::int32_t(mono.size());
    std::vector<std::uint8_t> big(70000, 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* device;
    };
    const Case cases[] = {
        {"intact", psu_record("Mono Page Printer", n, psu_sum(mono), mono), "Mono Page Printer"},
        {"tampered", psu_record("Mono Page Printer", n, std::uint8_t(psu_sum(mono) ^ 1), mono), "Page Printer"},
        {"truncated", psu_record("Mono Page Printer", n, psu_sum(mono), mono).substr(0, 900), "Page Printer"},
        {"oversized", psu_record("Mono Page Printer", std::int32_t(big.size()), psu_sum(big), big), "Page Printer"},
    };
    for (const Case& c : cases) {
        frame_test::write_file(home.file("plotter.dm"), c.bytes);
        psu_ini("Device=Mono Page Printer\r\nPort=PAGES:\r\nDmSet=1\r\n");
        prn_setup_load();
        EXPECT_STREQ(prn_device(), c.device) << c.name;
        EXPECT_NE(prn_setup()->mode, nullptr) << c.name;
    }
    EXPECT_FALSE(psu_box_shown());
}

TEST_F(PrinterSetupTest, PortIsKeptWhenListedElseTheFirstPort)
{
    psu_ini("Device=Page Printer\r\nPort=file:\r\n");
    prn_setup_load();
    EXPECT_STREQ(prn_port(), "file:");
    EXPECT_EQ(prn_port_is_file(), 1);
    EXPECT_EQ(prn_never_configured(), 1);
    psu_ini("Device=Page Printer\r\nPort=LPT9:\r\n");
    prn_setup_load();
    EXPECT_STREQ(prn_port(), "PAGES:");
    EXPECT_EQ(prn_port_is_file(), 0);
}

TEST_F(PrinterSetupTest, OlderDeviceModeFileIsCheckedBySizeAndSum)
{
    std::vector<std::uint8_t> mono = psu_mode_of("Mono Page Printer");
    reinterpret_cast<plat::DEVMODE*>(mono.data())->dmFields |= plat::DM_ORIENTATION;
    reinterpret_cast<plat::DEVMODE*>(mono.data())->dmOrientation = plat::DMORIENT_LANDSCAPE;
    frame_test::write_file(home.file("devmode.dat"), std::string(mono.begin(), mono.end()));
    char keys[200];
    std::snprintf(keys, sizeof keys, "Device=Mono Page Printer\r\nDmSize=%d\r\nDmCheckSum=%d\r\n", int(mono.size()),
                  int(psu_sum(mono)));
    psu_ini(keys);
    prn_setup_load();
    EXPECT_STREQ(prn_device(), "Mono Page Printer");
    EXPECT_EQ(prn_orientation(), plat::DMORIENT_LANDSCAPE);
    // A size beyond the file: the default printer.
    std::snprintf(keys, sizeof keys, "Device=Mono Page Printer\r\nDmSize=%d\r\nDmCheckSum=%d\r\n",
                  int(mono.size()) + 4000, int(psu_sum(mono)));
    psu_ini(keys);
    prn_setup_load();
    EXPECT_STREQ(prn_device(), "Page Printer");
    EXPECT_EQ(prn_orientation(), kPrinterNoMode);
}

TEST_F(PrinterSetupTest, SaveWritesTheCurrentFormAndDropsOtherKeys)
{
    psu_ini("Device=Mono Page Printer\r\nValidatePaperSize=Off\r\nPaperSize=9\r\nDmSize=3\r\n");
    prn_setup_load();
    prn_header_set(0);
    prn_setup_save();
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser()\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1])\n"
        "print(';'.join(k+'='+v for k,v in c['Plotter'].items()))\n";
    frame_test::write_file(home.file("psu.py"), script);
    std::string cmd = "/usr/bin/python3 '" + home.file("psu.py") + "' '" + path_settings_file() + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    pclose(p);
    EXPECT_STREQ(line, "Device=Page Printer;Port=PAGES:;DmSet=1;Header=Off\n");
    EXPECT_TRUE(frame_test::exists(home.file("plotter.dm")));
    // Read back: the same printer and device mode.
    const std::vector<std::uint8_t> saved(prn_setup()->mode, prn_setup()->mode + prn_setup()->mode_size);
    prn_setup_load();
    EXPECT_STREQ(prn_device(), "Page Printer");
    EXPECT_EQ(prn_header(), 0);
    ASSERT_EQ(prn_setup()->mode_size, std::int32_t(saved.size()));
    EXPECT_EQ(std::memcmp(prn_setup()->mode, saved.data(), saved.size()), 0);
}

TEST_F(PrinterSetupTest, PaperTextInQuarterInchesOrMillimetres)
{
    struct Case {
        const char* name;
        std::int32_t w, h, unit;
        const char* want;
    };
    const Case cases[] = {
        {"letter", 2030, 2660, 1, "Letter, 8 1/2 x 11 in. [8 x 10 1/2]"},
        {"a4", 2030, 2660, 2, "Letter, 8 1/2 x 11 in. [203.0 x 266.0]"},
        {"seven eighths round up", 985, 318, 1, "Letter, 8 1/2 x 11 in. [4 x 1 1/4]"},
        {"below an eighth", 762 + 30, 762 + 95, 1, "Letter, 8 1/2 x 11 in. [3 x 3 1/4]"},
    };
    for (const Case& c : cases) {
        PaperInfo info{};
        std::snprintf(info.name, sizeof info.name, "%s", "Letter, 8 1/2 x 11 in.");
        info.printable_width = c.w;
        info.printable_height = c.h;
        info.unit = c.unit;
        char text[128];
        EXPECT_STREQ(prn_paper_text(&info, text, sizeof text), c.want) << c.name;
    }
}

TEST_F(PrinterSetupTest, PaperInfoOfTheDeviceAndTheTable)
{
    psu_ini("Device=Page Printer\r\nDmSet=1\r\n");
    prn_setup_load();
    prn_paper_size_set(plat::DMPAPER_A4);
    PaperInfo info;
    prn_paper_info(&info);
    EXPECT_STREQ(info.name, "A4, 210 x 297 mm");
    EXPECT_EQ(info.unit, 2);
    EXPECT_EQ(info.paper_width, 2100);
    EXPECT_GT(info.header_height, 0);
    // A paper the driver does not list becomes Letter.
    prn_paper_size_set(plat::DMPAPER_DSHEET);
    prn_paper_info(&info);
    EXPECT_STREQ(info.name, "Letter, 8 1/2 x 11 in.");
    EXPECT_EQ(prn_paper_size(25)->width, 5588);
    EXPECT_STREQ(prn_paper_size(48)->name, "RESERVED--DO NOT USE");
    EXPECT_STREQ(prn_paper_size(68)->name, "A3 Extra Transverse 322 x 445 mm");
    EXPECT_EQ(prn_paper_size(69), nullptr);
}

TEST_F(PrinterSetupTest, ColourModeChoosesThePenTable)
{
    struct Case {
        const char* device;
        int mode;
        std::uint32_t pen2;
    };
    const Case cases[] = {
        {"Page Printer", kPrnColourMode, 0x00FFFF},
        {"Mono Page Printer", kPrnMonoMode, 0xFFFFFF},
        {"Page Plotter", kPrnPlotterMode, 0x0000FF},
    };
    for (const Case& c : cases) {
        prn_setup_free();
        prn_pen_colours_default();
        prn_device_set(c.device);
        std::snprintf(prn_setup()->driver, 256, "%s", "pagepng");
        EXPECT_EQ(prn_colour_mode_detect(), c.mode) << c.device;
        EXPECT_EQ(prn_pen_colour(1), c.pen2) << c.device;
        EXPECT_EQ(prn_pen_colour(16), 0u);
        EXPECT_EQ(prn_pen_colour(-1), 0u);
    }
    prn_colour_mode_set(kPrnColourMode);
    clr_palette_reset_default();
    prn_pen_colours_from_palette();
    for (int i = 0; i < kPrnPens; ++i)
        EXPECT_EQ(prn_pen_colour(i), clr_palette_color(i));
    prn_colour_mode_set(kPrnPlotterMode);
    EXPECT_EQ(prn_pen_colour(5), clr_palette_color(0));
    prn_pen_colours_default();
}

TEST_F(PrinterSetupTest, NoPrinterStopsWithTheBox)
{
    prn_setup_free();
    plat::expect_box("NO PLOTTER LOCATED!", plat::kDefaultButton);
    EXPECT_EQ(prn_check_printer(main), 0);
    prn_device_set("Page Printer");
    EXPECT_EQ(prn_check_printer(main), 1);
}

TEST_F(PrinterSetupTest, SetUpMacroCommandsAndTheBackup)
{
    prn_device_set("Page Printer");
    mc_print_SetOrientation(2);
    mc_print_SetPaperSize(9);
    mc_print_SetPaperBin(7);
    mc_print_SetHeader("Off");
    EXPECT_EQ(prn_header(), 0);
    prn_setup_backup();
    mc_print_SetPlotter("Page Plotter");
    mc_print_SetHeader("anything");
    mc_print_SetOrientation(1);
    EXPECT_STREQ(prn_device(), "Page Plotter");
    EXPECT_EQ(prn_header(), 1);
    prn_setup_restore();
    EXPECT_STREQ(prn_device(), "Page Printer");
    EXPECT_EQ(prn_orientation(), 2);
    EXPECT_EQ(prn_paper_size_override(), 9);
    EXPECT_EQ(prn_paper_bin(), 7);
    EXPECT_EQ(prn_header(), 0);
    prn_setup_backup_free();
}

TEST_F(PrinterSetupTest, DeviceContextCarriesTheOverrides)
{
    psu_ini("Device=Page Printer\r\nDmSet=1\r\n");
    prn_setup_load();
    prn_orientation_set(plat::DMORIENT_LANDSCAPE);
    plat::HDC dc = prn_create_dc();
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(plat::GetDeviceCaps(dc, plat::HORZRES), plat::GetDeviceCaps(dc, plat::VERTRES));
    plat::DeleteDC(dc);
    prn_orientation_set(plat::DMORIENT_PORTRAIT);
    dc = prn_create_dc();
    ASSERT_NE(dc, nullptr);
    EXPECT_LT(plat::GetDeviceCaps(dc, plat::HORZRES), plat::GetDeviceCaps(dc, plat::VERTRES));
    plat::DeleteDC(dc);
    prn_setup_free();
    EXPECT_EQ(prn_create_dc(), nullptr);
}

}  // namespace

namespace {

using plat::ui::click;

TEST_F(PrinterSetupTest, PenColourDialogAnswersThePenOrCancel)
{
    struct Case {
        const char* name;
        std::vector<plat::UiAction> actions;
        int want;
    };
    const Case cases[] = {
        {"pen 4", {click(1003)}, 3},
        {"setup does nothing, then pen 16", {click(1016), click(1015)}, 15},
        {"cancel", {click(plat::IDCANCEL)}, -1},
    };
    for (const Case& c : cases) {
        plat::expect_dialog("GPCOLORDLG", c.actions);
        EXPECT_EQ(prn_colour_dlg(nullptr, main), c.want) << c.name;
    }
}

}  // namespace
