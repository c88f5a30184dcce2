// Palette files and the colour picker: savecolors@ / loadcolors@ round trip
// (the file read back by Python's struct: 100 bytes, checksum of the first
// 96), refused files (version, checksum, offset, UNIX flags), a failed save
// reported, the settings keys, the distinct picks, the picker's results and
// its Save and Load (Show/Hide and Cancel waiting while their file dialogs
// are open), and File > Setup > Colors through the colour dialog.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "edit/palette/clr_custom.h"
#include "frame/cmd.h"
#include "plat/profile.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "test_tools.h"

namespace {

class EditPaletteFiles : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;

    void TearDown() override
    {
        clr_palette_reset_default();
        EXPECT_EQ(plat::unexpected_report(), "");
        design_test::StartedDesign::TearDown();
    }
    std::vector<unsigned char> bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void write(const std::string& path, const std::vector<unsigned char>& data)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
};

TEST_F(EditPaletteFiles, SavedPaletteReadsBackByStructAndLoads)
{
    KORVEL_NEED_PYTHON_MODULE("struct", "python3");
    for (int i = 0; i < 16; ++i)
        clr_palette_set(i, std::uint32_t(0x010203 * (i + 1)));
    const std::string path = dir.file("p.pal");
    cmd_macro_exec(state, 10441, 0, 0, 0, 0, 0, path.c_str());  // savecolors@
    // an independent reader: the header, the colours and the checksum
    const std::string py = dir.file("check.py");
    frame_test::write_file(py,
                           "import struct,sys\n"
                           "d=open(sys.argv[1],'rb').read()\n"
                           "name,ma,mi,off,flags,z=struct.unpack('<16sHHIII',d[:32])\n"
                           "cols=struct.unpack('<16I',d[32:96])\n"
                           "s,=struct.unpack('<I',d[96:100])\n"
                           "print(len(d),name.rstrip(b'\\0').decode(),ma,mi,off,flags,z,s==sum(d[:96]),"
                           "' '.join('%06X'%c for c in cols))\n");
    const std::string out = dir.file("out.txt");
    ASSERT_EQ(std::system(("'" + std::string(KORVEL_PYTHON) + "' '" + py + "' '" + path + "' > '" + out + "'").c_str()),
              0);
    std::string expected = "100 Color_Table 1 0 96 1 0 True";
    for (int i = 0; i < 16; ++i) {
        char c[8];
        std::snprintf(c, sizeof c, " %06X", 0x010203 * (i + 1));
        expected += c;
    }
    EXPECT_EQ(frame_test::read_file(out), expected + "\n");
    clr_palette_reset_default();
    cmd_macro_exec(state, 10440, 0, 0, 0, 0, 0, path.c_str());  // loadcolors@
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clr_palette_color(i), std::uint32_t(0x010203 * (i + 1))) << i;
    // the loaded palette went to the settings file
    char value[16] = "";
    plat::GetPrivateProfileString("Colors", "Color_15", "", value, sizeof value, path_settings_file());
    EXPECT_STREQ(value, "0F1E2D");
}

TEST_F(EditPaletteFiles, DoubtfulFilesAreIgnored)
{
    clr_palette_set(3, 0x123456);
    const std::string good = dir.file("good.pal");
    ASSERT_EQ(clr_palette_save_file(good.c_str()), 1);
    const std::vector<unsigned char> image = bytes(good);
    ASSERT_EQ(image.size(), 100u);
    clr_palette_reset_default();
    struct Case {
        const char* name;
        int at;
        unsigned char value;
        bool unix_box;
        bool truncate;
    } cases[] = {
        {"major version 2", 16, 2, false, false},
        {"colour changed, old checksum", 40, 0x77, false, false},
        {"checksum offset moved", 20, 92, false, false},
        {"flags 0", 24, 0, true, false},
        {"cut short", 0, 'C', false, true},
    };
    for (const Case& k : cases) {
        std::vector<unsigned char> bad = image;
        bad[std::size_t(k.at)] = k.value;
        if (k.truncate)
            bad.resize(98);
        if (k.at == 20) {
            // a consistent checksum at the moved offset: still not this layout
            unsigned sum = 0;
            for (int i = 0; i < 92; ++i)
                sum += bad[std::size_t(i)];
            for (int i = 0; i < 4; ++i)
                bad[std::size_t(92 + i)] = static_cast<unsigned char>(sum >> (8 * i));
        }
        const std::string path = dir.file("bad.pal");
        write(path, bad);
        if (k.unix_box)
            plat::expect_box("This Color palette file is for UNIX not Windows", plat::IDOK);
        EXPECT_EQ(clr_palette_load_file(path.c_str()), 0) << k.name;
        EXPECT_EQ(clr_palette_color(3), 0x007F00u) << k.name;
    }
}

TEST_F(EditPaletteFiles, FailedSaveKeepsTheOldFileAndSaysSo)
{
    // the target is a folder: the new file cannot take its place
    const std::string folder = dir.file("taken.pal");
    ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
    plat::expect_box("Unable to save the palette file", plat::IDOK);
    EXPECT_EQ(clr_palette_save_file(folder.c_str()), 0);
    EXPECT_EQ(std::system(("test -d '" + folder + "'").c_str()), 0);
    plat::expect_box("Unable to save the palette file", plat::IDOK);
    EXPECT_EQ(clr_palette_save_file(dir.file("no/such/dir/p.pal").c_str()), 0);
}

TEST_F(EditPaletteFiles, DistinctPicksSettingsKeysAndTitles)
{
    struct Case {
        int n, index;
    } cases[] = {{0, 0}, {16, 0}, {-16, 0}, {1, 2}, {2, 4}, {3, 12}, {4, 6}, {15, 5}, {-3, 12}};
    for (const Case& k : cases)
        EXPECT_EQ(clr_pick_distinct(k.n), k.index) << k.n;
    clr_palette_save_ini();
    char value[16] = "";
    plat::GetPrivateProfileString("Colors", "Color_15", "", value, sizeof value, path_settings_file());
    EXPECT_STREQ(value, "0080FF");
    EXPECT_STREQ(clr_layer_title(3, 1), "Colors for Draws on Layer 3");
    EXPECT_STREQ(clr_layer_title(7, 0), "Colors for Flashes on Layer 7");
    EXPECT_EQ(clr_palette_color(16), clr_palette_color(0));
    EXPECT_EQ(clr_palette_color(-1), clr_palette_color(0));
}

TEST_F(EditPaletteFiles, PickerResults)
{
    struct Case {
        const char* name;
        int show_state;
        int save, load;
        plat::UiAction action;
        int expected;
        const char* dialog;
    } cases[] = {
        {"a colour", 1, 1, 1, plat::ui::click(3005), 5, "COLOR_DLG"},
        {"hide a shown item", 1, 1, 1, plat::ui::click(2122), -2, "COLOR_DLG"},
        {"show a hidden item", 0, 1, 1, plat::ui::click(2122), -3, "COLOR_DLG"},
        {"cancel", 1, 1, 1, plat::ui::click(1999), -1, "COLOR_DLG"},
        {"plain", 3, 3, 3, plat::ui::click(3015), 15, "COLOR_DLG2"},
    };
    for (const Case& k : cases) {
        std::string label;
        plat::expect_dialog(k.dialog, {plat::ui::call([&](plat::HWND dlg) {
                                           char text[16] = "";
                                           plat::GetDlgItemText(dlg, 2122, text, sizeof text);
                                           label = text;
                                       }),
                                       k.action});
        EXPECT_EQ(clr_pick_dialog_ex(state, nullptr, nullptr, k.show_state, k.save, k.load, "T"), k.expected)
            << k.name;
        if (k.show_state != 3)
            EXPECT_EQ(label, k.show_state == 0 ? "Show" : "Hide") << k.name;
    }
}

// File > Setup > Colors: the dialog's custom colours hold the bright palette
// entries first and come back in that order; confirmed, the palette (not the
// colour chosen in the dialog) is written to the settings file; cancelled,
// nothing changes. Either way the main window is enabled and has the focus.
TEST_F(EditPaletteFiles, SetupColorsEditsThePaletteAsCustomColours)
{
    static const int kPaletteOfCustom[16] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
    for (int i = 0; i < 16; ++i)
        clr_palette_set(i, std::uint32_t(0x0A0000 + i));
    std::uint32_t custom[16];
    clr_custom_from_palette(custom);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(custom[k], std::uint32_t(0x0A0000 + kPaletteOfCustom[k])) << k;
    for (int k = 0; k < 16; ++k)
        custom[k] = std::uint32_t(0x0B0000 + k);
    clr_palette_from_custom(custom);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(clr_palette_color(kPaletteOfCustom[k]), std::uint32_t(0x0B0000 + k)) << k;

    auto key = [](int i) {
        char name[16], value[16] = "";
        std::snprintf(name, sizeof name, "Color_%02d", i + 1);
        plat::GetPrivateProfileString("Colors", name, "", value, sizeof value, path_settings_file());
        return std::string(value);
    };
    plat::WritePrivateProfileString("Colors", "Color_01", "ABCDEF", path_settings_file());
    std::uint32_t before[16];
    for (int i = 0; i < 16; ++i)
        before[i] = clr_palette_color(i);
    plat::HWND main = state->window->main;
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        bool confirm;
    } cases[] = {{"cancelled", false}, {"confirmed", true}};
    for (const Case& k : cases) {
        if (k.confirm)
            plat::expect_color("color", 0x123456);
        else
            plat::expect_cancel("color");
        const std::size_t from = plat::ui_log().size();
        cmd_start(state, 166);
        ASSERT_GT(plat::ui_log().size(), from) << k.name;
        EXPECT_EQ(plat::ui_log()[from].kind, "color") << k.name;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(clr_palette_color(i), before[i]) << k.name << " " << i;
        if (!k.confirm)
            EXPECT_EQ(key(0), "ABCDEF");
        else
            for (int i = 0; i < 16; ++i) {
                char want[16];
                std::snprintf(want, sizeof want, "%06X", unsigned(before[i]));
                EXPECT_EQ(key(i), want) << i;
            }
        EXPECT_TRUE(state->command->done) << k.name;
        EXPECT_TRUE(plat::IsWindowEnabled(main)) << k.name;
        EXPECT_EQ(plat::GetFocus(), main) << k.name;
    }
}

// The picker's Save and Load buttons: a file chosen in the save dialog is
// posted as savecolors@, one chosen in the open dialog as loadcolors@; the
// picker stays open until a colour is clicked.
TEST_F(EditPaletteFiles, PickerSavesAndLoadsThroughTheFileDialogs)
{
    const std::string path = dir.file("picked.pal");
    clr_palette_set(5, 0x445566);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("COLOR_DLG", {plat::ui::click(2123), plat::ui::call([](plat::HWND) { clr_palette_reset_default(); }),
                                      plat::ui::click(2124), plat::ui::click(3001)});
    plat::expect_file("save", {path});
    plat::expect_file("open", {path});
    EXPECT_EQ(clr_pick_dialog(state, nullptr, nullptr, 1, "T"), 1);
    std::vector<std::string> macros;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            macros.push_back(plat::ui_log()[i].text);
    EXPECT_EQ(macros, (std::vector<std::string>{"savecolors@ " + path, "loadcolors@ " + path}));
    EXPECT_EQ(clr_palette_color(5), 0x445566u);
}

}  // namespace

namespace {

// While the picker's save or load dialog is open, Show/Hide, Cancel and the
// close command reaching the picker do not end it: the chosen file is still
// posted and the picker goes on until a colour is clicked.
TEST_F(EditPaletteFiles, PickerIgnoresShowHideAndCancelWhileAFileDialogIsOpen)
{
    const std::string path = dir.file("open.pal");
    struct Row {
        const char* name;
        int file_button;  // 2123 Save, 2124 Load
        int button;       // what reaches the picker meanwhile
        int show_state;
    } rows[] = {
        {"Hide during Save", 2123, 2122, 1},
        {"Show during Load", 2124, 2122, 0},
        {"Cancel during Save", 2123, 1999, 1},
        {"close command during Load", 2124, plat::IDCANCEL, 1},
    };
    for (const Row& r : rows) {
        const bool save = r.file_button == 2123;
        if (save)
            std::remove(path.c_str());
        plat::HWND picker = nullptr;
        int delivered = 0;
        plat::expect_dialog("COLOR_DLG", {plat::ui::call([&](plat::HWND d) { picker = d; }),
                                          plat::ui::click(r.file_button), plat::ui::click(3007)});
        plat::expect_file(save ? "save" : "open", {path}, [&](plat::HWND) {
            ASSERT_NE(picker, nullptr);
            plat::SendMessage(picker, plat::WM_COMMAND, plat::MAKEWPARAM(plat::WORD(r.button), plat::BN_CLICKED),
                              plat::LPARAM(plat::GetDlgItem(picker, r.button)));
            ++delivered;
        });
        const std::size_t from = plat::ui_log().size();
        EXPECT_EQ(clr_pick_dialog(state, nullptr, nullptr, r.show_state, "T"), 7) << r.name;
        EXPECT_EQ(delivered, 1) << r.name;
        std::vector<std::string> macros;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "macro")
                macros.push_back(plat::ui_log()[i].text);
        EXPECT_EQ(macros, std::vector<std::string>{(save ? "savecolors@ " : "loadcolors@ ") + path}) << r.name;
    }
    // with no file dialog open the same buttons end the picker
    struct After {
        int button, show_state, result;
    } after[] = {{2122, 1, -2}, {2122, 0, -3}, {1999, 1, -1}, {plat::IDCANCEL, 0, -1}};
    for (const After& a : after) {
        plat::expect_dialog("COLOR_DLG", {a.button == plat::IDCANCEL ? plat::ui::key(plat::VK_ESCAPE)
                                                                      : plat::ui::click(a.button)});
        EXPECT_EQ(clr_pick_dialog(state, nullptr, nullptr, a.show_state, "T"), a.result) << a.button;
    }
}

}  // namespace
