// The Area Fill Settings dialog: an entered resolution raised to 1 mil and
// stored directly, unchanged values posting nothing, changed ones posting
// the fill macro commands that replay them.
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "frame/cmd.h"
#include "plat/image.h"
#include "poly/fill_dialogs.h"
#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

// The trace callback is a plain function without a context argument, so what it records has to
// live in static storage. The contents outlast a test, which is why SetUp clears them.
std::vector<std::pair<int, std::string>>& pfd_posted()
{
    static std::vector<std::pair<int, std::string>> posted;
    return posted;
}

void pfd_trace(AppState*, int id, int a1, const char* text)
{
    // A command's text wins over its number: a switch is recorded as "Yes", a command without text
    // as its first integer in decimal.
    pfd_posted().push_back({id, text ? text : std::to_string(a1)});
}

class PolyFillDialogs : public poly_test::Fixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lines after it write into state. The trace goes
        // in last, so a test sees only the commands it causes itself.
        poly_test::Fixture::SetUp();
        state->settings->unit_system = 0;  // mils
        fill_settings_defaults(&poly_fill_state()->current, kFillVector, 1);
        pfd_posted().clear();
        cmd_macro_set_trace(pfd_trace);
    }
    void TearDown() override
    {
        // The callback is removed before the fixture goes down, so nothing posted during the
        // teardown reaches the list.
        cmd_macro_set_trace(nullptr);
        poly_test::Fixture::TearDown();
    }
};

TEST_F(PolyFillDialogs, EnteredResolutionIsRaisedToOneMilAndStoredWithoutAMacro)
{
    // The script is queued before the dialog function is called, because that call returns only
    // once the dialog has closed. Control 1998 is the button that accepts, and 1999 in the later
    // tests the one that cancels.
    plat::expect_dialog("AFSettingsDlg",
                        {plat::ui::check(1009), plat::ui::type(1010, "0.5"), plat::ui::click(1998)});
    EXPECT_EQ(fill_area_settings_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The entered 0.5 mil would be 6350 units. The stored value is 1 mil, 12700 units.
    EXPECT_EQ(poly_fill_state()->area_fill_resolution, 12700);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(pfd_posted().empty()) << pfd_posted().front().first;
}

TEST_F(PolyFillDialogs, ChangedValuesPostTheirMacroCommands)
{
    // The layer is typed as 3 and posted as 2, since the dialog counts layers from 1 and the
    // settings from 0. The clearance goes the other way round in scale: 12 is typed in mils and
    // posted in units.
    plat::expect_dialog("AFSettingsDlg", {plat::ui::click(1013), plat::ui::type(1006, "12"), plat::ui::type(1012, "3"),
                                          plat::ui::check(1029), plat::ui::click(1033), plat::ui::check(1007),
                                          plat::ui::click(1998)});
    EXPECT_EQ(fill_area_settings_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::vector<std::pair<int, std::string>> expected = {
        {10098, std::to_string(12 * poly_test::kMil)}, {10096, "2"}, {10622, "Yes"}, {10721, "Yes"}};
    // The whole sequence is compared, so a missing, extra or reordered command fails, and so does
    // one posted for a value that was not changed.
    EXPECT_EQ(pfd_posted(), expected);
    // No resolution was entered in this run, and the field reads -1.
    EXPECT_EQ(poly_fill_state()->area_fill_resolution, -1);
    // the macro commands did the changes
    EXPECT_EQ(poly_fill_state()->current.word[kFwClearance], 12 * poly_test::kMil);
    EXPECT_EQ(poly_fill_state()->current.word[kFwLayer], 2);
    EXPECT_EQ(poly_fill_state()->fill_to_border, 1);
    EXPECT_EQ(poly_fill_state()->delete_islands, 1);
    // Cancel changes nothing
    plat::expect_dialog("AFSettingsDlg", {plat::ui::type(1006, "30"), plat::ui::click(1999)});
    // The commands of the accepted run are dropped first, otherwise the empty check after Cancel
    // would find them.
    pfd_posted().clear();
    EXPECT_EQ(fill_area_settings_dialog(state), 0);
    EXPECT_TRUE(pfd_posted().empty());
}

}  // namespace

// ---- Polygon Settings and the pattern editor ----

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::type;

std::vector<std::string> pfd_macro_lines()
{
    // Picks the macro entries out of the whole log, oldest first. A test that wants only the new
    // lines has to compare with the count taken beforehand.
    std::vector<std::string> lines;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            lines.push_back(e.text);
    return lines;
}

// the fill commands by their macro names, for replaying a logged line
struct PfdCommand {
    const char* name;
    int id;
};
// Used only for replaying. A command the dialog starts to post needs a row here, or pfd_replay
// returns false and the replay test fails.
const PfdCommand kPfdCommands[] = {
    {"polylayer@", 10096},      {"polyfilldcode@", 10097},    {"polyclearance@", 10098},
    {"polyfillpattern@", 10095}, {"polypatdcode@", 10099},    {"polypatangle@", 10100},
    {"polypatoffset@", 10101},  {"polypatstep@", 10102},      {"polyfillmethod@", 10103},
    {"polyaddtype@", 10199},    {"polyfilltoborder@", 10622}, {"polydeleteislands@", 10721},
};

bool pfd_replay(AppState* app, const std::string& line)
{
    std::istringstream in(line);
    std::string name;
    in >> name;
    for (const PfdCommand& c : kPfdCommands) {
        if (name != c.name)
            continue;
        // Words that are entirely a number become integer arguments in order, and another word
        // becomes the text. "polypatdcode@ 0 12" gives the integers 0 and 12 without a text, while
        // "polyfillmethod@ VECTOR" gives no integers and the text VECTOR.
        std::vector<int> ints;
        std::string word, text;
        while (in >> word) {
            char* end = nullptr;
            const long v = std::strtol(word.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so a word counts as a number only
            // if the end pointer has reached its terminator.
            if (*end == '\0' && !word.empty())
                ints.push_back(int(v));
            else
                text = word;
        }
        // cmd_macro_exec takes five integers whatever the command, so the missing ones are filled
        // with 0.
        ints.resize(5, 0);
        cmd_macro_exec(app, c.id, ints[0], ints[1], ints[2], ints[3], ints[4], text.empty() ? nullptr : text.c_str());
        return true;
    }
    // An unknown name is reported and not skipped, so a replay cannot pass with a command left
    // out.
    return false;
}

std::string pfd_dlg_text(plat::HWND dlg, int id)
{
    // The buffer starts as an empty string, so a control that delivers no text reads as "".
    char text[300] = "";
    plat::GetDlgItemText(dlg, id, text, int(sizeof text));
    return text;
}

class PolyPatternDialogs : public PolyFillDialogs {
protected:
    apt_test::Dir dir;
    void SetUp() override
    {
        PolyFillDialogs::SetUp();
        // D14 becomes a square 12-mil aperture. The pattern editor test relies on it not being
        // round.
        set_aperture(14, 2, 12 * poly_test::kMil);
    }
    // a hatch pattern file: line widths 8, 0 and 6 mil at 45, 0, 90 degrees
    std::string hatch_file()
    {
        FillSettings s{};
        fill_settings_defaults(&s, kFillVector, 1);
        s.word[kFwType] = kFillHatched;
        const std::int32_t widths[3] = {8 * poly_test::kMil, 0, 6 * poly_test::kMil};
        const int angles[3] = {45, 0, 90};
        for (int i = 0; i < 3; ++i) {
            // In the pattern written to the file these words hold line widths in units, 0 for an
            // unused line. In the settings behind the dialogs the same words hold D-codes, and
            // several tests below turn on that conversion. The steps come out as 20, 30 and 40
            // mil.
            s.word[kFwLineDcode + i] = widths[i];
            s.word[kFwLineAngle + i] = angles[i];
            s.word[kFwStep + i] = (20 + 10 * i) * poly_test::kMil;
        }
        const std::string path = dir.file("hatch.pat");
        // A failed write is reported with EXPECT because ASSERT would need a function returning
        // void. The path is returned either way.
        EXPECT_EQ(fill_pattern_write(state, path.c_str(), &s), 1);
        return path;
    }
};

TEST_F(PolyPatternDialogs, PolygonSettingsOkPostsTheCommandsInOrderAndTheirReplayGivesTheSameState)
{
    const std::string pattern = hatch_file();
    plat::expect_file("open", {pattern});
    plat::expect_dialog("PolygonDlgBox", {check(1017), check(1021), click(1025), click(1013), type(1012, "3"),
                                          type(1006, "12"), type(1009, "11"), check(1002), click(1033),
                                          check(1029), click(1998)});
    // This is a copy and not a reference, since the dialog changes the live settings and the
    // replay further down has to start from the old ones.
    const FillSettings before = poly_fill_state()->current;
    EXPECT_EQ(fill_polygon_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The file gives widths but the commands carry D-codes, so the round apertures of 8 and 6 mil
    // are looked up once the dialog has run. The middle line has width 0 and is expected as D-code
    // 0.
    const int d8 = apt_dcode_of_index(apt_table_find_params(state->apertures, 1, 8 * poly_test::kMil,
                                                            8 * poly_test::kMil, 0.0, nullptr, nullptr));
    const int d6 = apt_dcode_of_index(apt_table_find_params(state->apertures, 1, 6 * poly_test::kMil,
                                                            6 * poly_test::kMil, 0.0, nullptr, nullptr));
    const std::string m = std::to_string(poly_test::kMil);
    // Order matters here. Each of the three pattern lines sends its D-code, angle and step
    // together, each led by the line's index from 0 to 2.
    const std::vector<std::string> expected = {
        "polylayer@ 2",
        "polyfilldcode@ 11",
        "polyclearance@ " + std::to_string(12 * poly_test::kMil),
        "polyfillpattern@ HATCHED",
        "polypatdcode@ 0 " + std::to_string(d8),
        "polypatangle@ 0 45",
        "polypatstep@ 0 " + std::to_string(20 * poly_test::kMil),
        "polypatdcode@ 1 0",
        "polypatangle@ 1 0",
        "polypatstep@ 1 " + std::to_string(30 * poly_test::kMil),
        "polypatdcode@ 2 " + std::to_string(d6),
        "polypatangle@ 2 90",
        "polypatstep@ 2 " + std::to_string(40 * poly_test::kMil),
        "polyfillmethod@ VECTOR",
        "polyaddtype@ AREAFILL",
        "polyfilltoborder@ Yes",
        "polydeleteislands@ Yes",
    };
    const std::vector<std::string> posted = pfd_macro_lines();
    EXPECT_EQ(posted, expected);
    // Copied out because the reset below wipes the live state that the replay is compared with.
    const PolyFillState after = *poly_fill_state();
    EXPECT_EQ(after.current.word[kFwType], kFillHatched);
    EXPECT_EQ(after.current.word[kFwLayer], 2);
    EXPECT_EQ(after.add_mode, 2);

    // the same commands played on the state before give the same state
    poly_fill_state_reset();
    poly_fill_state()->current = before;
    for (const std::string& line : posted)
        EXPECT_TRUE(pfd_replay(state, line)) << line;
    const PolyFillState replayed = *poly_fill_state();
    // Comparing bytes covers the words that have no check of their own, so a setting the dialog
    // changed without posting a command shows up here.
    EXPECT_EQ(std::memcmp(&replayed.current, &after.current, sizeof after.current), 0);
    EXPECT_EQ(replayed.add_mode, after.add_mode);
    EXPECT_EQ(replayed.fill_to_border, after.fill_to_border);
    EXPECT_EQ(replayed.delete_islands, after.delete_islands);
}

TEST_F(PolyPatternDialogs, PolygonSettingsRefusalsKeepTheDialogOpenAndPostNothing)
{
    const std::string pattern = hatch_file();
    struct Case {
        const char* name;
        std::vector<plat::UiAction> before_ok;
        const char* refusal;   // the box on OK, or null
        const char* question;  // a box answered No before OK, or null
        bool zero_dcode;       // the current D-code 0 before opening
        bool opens;            // "Open..." chooses the hatch pattern
        bool ok;               // OK pressed
    };
    // The last two cases are stopped while the controls are being set, before OK is reached, so
    // they leave ok false. The others need OK to bring up their message.
    const std::vector<Case> cases = {
        {"raster solid without a D-code", {}, "Error: Solid filled vector polygons must have a Fill Dcode assigned",
         nullptr, true, false, true},
        {"outline without a D-code", {check(1016)}, "Error: Outline polygons must have an Outline Dcode assigned.",
         nullptr, true, false, true},
        {"vector solid without a D-code", {check(1017), check(1020)},
         "Error: Solid filled vector polygons must have a Fill Dcode assigned", nullptr, true, false, true},
        {"hatched without a pattern", {check(1017), check(1021)}, "You must specify a fill pattern", nullptr, false,
         false, true},
        {"a hatch pattern for D-code filling", {check(1017), check(1022), click(1025)},
         "Cannot load a Hatch pattern for Dcode filling!", nullptr, false, true, false},
        {"Hatched to Dcode answered No", {check(1017), check(1021), click(1025), check(1022)}, nullptr,
         "Hatch pattern loaded...\nUnload?", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh raster settings, so a pattern or D-code left by the case
        // before it cannot change the outcome.
        poly_fill_state_reset();
        fill_settings_defaults(&poly_fill_state()->current, kFillRaster, 1);
        poly_fill_state()->defaults_set = 1;
        if (c.zero_dcode)
            poly_fill_state()->current.word[kFwDcode] = 0;
        // The full script is the case's own actions, then OK if wanted, the check after a No, the
        // check that the window still exists, and Cancel. For "hatched without a pattern" that is
        // 1017, 1021, 1998, the window check and 1999.
        std::vector<plat::UiAction> actions = c.before_ok;
        if (c.ok)
            actions.push_back(click(1998));
        if (c.refusal)
            plat::expect_box(c.refusal, plat::IDOK);
        if (c.opens)
            plat::expect_file("open", {pattern});
        if (c.question) {
            plat::expect_box(c.question, plat::IDNO);
            // This runs inside the open dialog, after the answer No. The choice has to be back on
            // 1021 and the pattern's file name still shown.
            actions.push_back(call([&](plat::HWND dlg) {
                EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, 1021));
                EXPECT_FALSE(plat::IsDlgButtonChecked(dlg, 1022));
                EXPECT_EQ(pfd_dlg_text(dlg, 1026), "hatch.pat");
            }));
        }
        actions.push_back(call([](plat::HWND dlg) { EXPECT_TRUE(plat::IsWindow(dlg)) << "still open"; }));
        // The refused dialog is still running and has to be ended by Cancel, which is why the call
        // returns 0.
        actions.push_back(click(1999));
        plat::expect_dialog("PolygonDlgBox", actions);
        // The log is not emptied between cases, so "nothing posted" means that its count has not
        // grown.
        const std::size_t logged = pfd_macro_lines().size();
        EXPECT_EQ(fill_polygon_dialog(state), 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(pfd_macro_lines().size(), logged) << "nothing posted";
    }
}

TEST_F(PolyPatternDialogs, PatternEditorShowsHatchWidthsAndTurnsThemBackIntoRoundDcodes)
{
    FillSettings& current = poly_fill_state()->current;
    current.word[kFwType] = kFillHatched;
    // The settings hold D-codes while the editor shows widths, so 10, 0 and 14 are expected as
    // "10", "0" and "12".
    current.word[kFwLineDcode] = 10;      // round 10 mil
    current.word[kFwLineDcode + 1] = 0;
    current.word[kFwLineDcode + 2] = 14;  // square 12 mil
    current.word[kFwLineAngle] = 30;
    // Control 1012 is left with 400 in it, and typing into 1011 makes the editor test that value
    // and put 30 back. The 25 typed into 1011 is then replaced by 20, so the pattern ends as it
    // began and OK has nothing to ask.
    plat::expect_dialog("EditPolyDlgBox", {call([](plat::HWND dlg) {
                                               EXPECT_EQ(pfd_dlg_text(dlg, 1010), "10");
                                               EXPECT_EQ(pfd_dlg_text(dlg, 1013), "0");
                                               EXPECT_EQ(pfd_dlg_text(dlg, 1016), "12");
                                               EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1001)));
                                           }),
                                           type(1012, "400"), type(1011, "25"),
                                           call([](plat::HWND dlg) {
                                               EXPECT_EQ(pfd_dlg_text(dlg, 1012), "30") << "400 refused";
                                           }),
                                           type(1011, "20"), click(1998)});
    EXPECT_EQ(fill_pattern_editor(nullptr), 1);
    EXPECT_EQ(plat::unexpected_report(), "") << "unchanged: no question";
    const FillSettings& w = fill_dialog_work().work;
    EXPECT_EQ(w.word[kFwLineDcode], 10) << "the 10-mil round D-code found";
    EXPECT_EQ(w.word[kFwLineDcode + 1], 0);
    // Only the width survives the trip through the editor, so the third line does not return to
    // the square D14. Its D-code now belongs to a round aperture (type 1) of 12 mil.
    const int index = apt_index_of_dcode(w.word[kFwLineDcode + 2]);
    EXPECT_EQ(apt_table_entry_type(state->apertures, index), 1);
    EXPECT_EQ(apt_table_entry_size_x(state->apertures, index), 12 * poly_test::kMil);
    EXPECT_EQ(w.word[kFwLineAngle], 30);
}

TEST_F(PolyPatternDialogs, PatternEditorSavesUnderFullLengthNamesAndAsksNothingAfterASave)
{
    FillSettings& current = poly_fill_state()->current;
    current.word[kFwType] = kFillDcode;
    const std::string saved = dir.file("rows.pat");
    // a name of the full 260 characters, ".pat" added by the file dialog
    std::string folder = dir.file("");
    // Each pass adds 11 characters, such as "folder1000/", so a shorter start ends between 200 and
    // 210. The length is built from many short folders because a single file name may not be that
    // long on common file systems.
    for (int i = 0; folder.size() < 200; ++i)
        folder += "folder" + std::to_string(1000 + i) + "/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // The stem is filled up to exactly 256 characters, and ".pat" makes it 260. The folder must
    // not be longer than 256, or the subtraction would wrap around.
    const std::string stem = folder + std::string(256 - folder.size(), 'r');
    // Two saves are queued, each followed by its message box, to match the two clicks on 1024. The
    // first name has no ending and the second has one already.
    plat::expect_file("save", {stem});
    plat::expect_box("File Written!", plat::IDOK);
    plat::expect_file("save", {saved});
    plat::expect_box("File Written!", plat::IDOK);
    // Typing 33 alters the pattern, so only the saving explains that OK asks no question. The
    // title must follow the second save.
    plat::expect_dialog("EditPolyDlgBox", {type(1011, "33"), click(1024), click(1024),
                                           call([](plat::HWND dlg) {
                                               char title[300] = "";
                                               plat::GetWindowText(dlg, title, int(sizeof title));
                                               EXPECT_STREQ(title, "Edit Pattern - rows.pat");
                                           }),
                                           click(1998)});
    EXPECT_EQ(fill_pattern_editor(nullptr), 1);
    EXPECT_EQ(plat::unexpected_report(), "") << "saved: no question on OK";
    ASSERT_EQ((stem + ".pat").size(), 260u);
    // Reading both files back shows that the long name reached the disk uncut and that the edited
    // step, not the one before it, was written.
    for (const std::string& path : {stem + ".pat", saved}) {
        FillSettings read{};
        ASSERT_EQ(fill_pattern_read(state, path.c_str(), &read), 1) << path;
        EXPECT_EQ(read.word[kFwType], kFillDcode);
        EXPECT_EQ(read.word[kFwStep], 33 * poly_test::kMil);
    }
}

TEST_F(PolyPatternDialogs, PreviewDrawsWhiteOnBlackOnlyForAValidPattern)
{
    plat::HDC screen = plat::GetDC(nullptr);
    plat::HDC dc = plat::CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not dc, because a new memory DC holds a
    // monochrome bitmap and would give a monochrome one.
    plat::HBITMAP bitmap = plat::CreateCompatibleBitmap(screen, 120, 120);
    plat::SelectObject(dc, bitmap);
    const plat::RECT frame{0, 0, 120, 120};
    auto white = [&] {
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                n += plat::GetPixel(dc, x, y) == plat::RGB(255, 255, 255);
        return n;
    };
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillDcode;
    fill_pattern_preview(state, dc, frame, s, 0);
    const int rows = white();
    // More than 16 white pixels means that the flashes have a size and are not single dots.
    EXPECT_GT(rows, 16) << "16 flashes";
    // The same bitmap is used again, so a count of 0 also shows that the preview clears what the
    // call before it drew.
    s.word[kFwStep] = 0;  // no X step: nothing drawn
    fill_pattern_preview(state, dc, frame, s, 0);
    EXPECT_EQ(white(), 0);
    FillSettings h{};
    fill_settings_defaults(&h, kFillVector, 1);
    // For a hatch preview these words are widths in units, not D-codes. Only the first line gets
    // one, 2 mil, and a width of 0 turns the other two off.
    for (int i = 0; i < 3; ++i)
        h.word[kFwLineDcode + i] = i == 0 ? 2 * poly_test::kMil : 0;
    fill_pattern_preview(state, dc, frame, h, 1);
    const int one_line = white();
    // The frame is 120 pixels wide, so more than 120 white pixels cannot come from a single row.
    EXPECT_GT(one_line, 120) << "12 horizontal lines";
    h.word[kFwLineAngle] = 400;  // out of range: not drawn
    fill_pattern_preview(state, dc, frame, h, 1);
    EXPECT_EQ(white(), 0);
    // The DC goes first because a bitmap cannot be deleted while it is selected into one. The
    // screen DC was borrowed with GetDC, so it is released and not deleted.
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
    plat::ReleaseDC(nullptr, screen);
}

// The preview drawn into a 160-pixel frame and compared with its golden
// image (written instead with KORVEL_REGENERATE_GOLDEN set): a D-code
// pattern of a round row and a square row, and a hatch of two lines.
TEST_F(PolyPatternDialogs, PreviewMatchesItsGoldenImages)
{
    struct Case {
        const char* name;
        int hatched;
        // A plain function pointer is enough, as the lambdas below capture nothing. Each one
        // changes only some words and leaves the rest at their defaults.
        void (*set)(FillSettings&);
    };
    const Case cases[] = {
        {"dcode", 0,
         [](FillSettings& s) {
             s.word[kFwLineDcode] = 11;      // round 20 mil
             s.word[kFwLineDcode + 1] = 13;  // square 10 mil
             s.word[kFwStep] = 50 * poly_test::kMil;
             s.word[kFwStep + 1] = 50 * poly_test::kMil;
             s.word[kFwStep + 2] = 40 * poly_test::kMil;
             s.word[kFwRowOffset] = 0;
             s.word[kFwRowOffset + 1] = 25 * poly_test::kMil;
         }},
        {"hatch", 1,
         [](FillSettings& s) {
             s.word[kFwLineDcode] = 3 * poly_test::kMil;
             s.word[kFwLineDcode + 1] = 6 * poly_test::kMil;
             s.word[kFwLineDcode + 2] = 0;
             s.word[kFwLineAngle] = 45;
             s.word[kFwLineAngle + 1] = 0;
             s.word[kFwStep] = 30 * poly_test::kMil;
             s.word[kFwStep + 1] = 40 * poly_test::kMil;
         }},
    };
    // Being set at all counts, even to an empty value.
    const bool regenerate = std::getenv("KORVEL_REGENERATE_GOLDEN") != nullptr;
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/poly_pattern_preview_";
    for (const Case& c : cases) {
        plat::HDC screen = plat::GetDC(nullptr);
        plat::HDC dc = plat::CreateCompatibleDC(screen);
        plat::HBITMAP bitmap = plat::CreateCompatibleBitmap(screen, 160, 160);
        plat::SelectObject(dc, bitmap);
        FillSettings s{};
        fill_settings_defaults(&s, kFillVector, 1);
        // The defaults and the type go in before the case's own words, so that the case has the
        // last say.
        s.word[kFwType] = c.hatched ? kFillHatched : kFillDcode;
        c.set(s);
        fill_pattern_preview(state, dc, plat::RECT{0, 0, 160, 160}, s, c.hatched);
        const std::string out = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(plat::SaveBitmapPNG(bitmap, out.c_str()));
        // The new image replaces the golden one before the comparison, so a regenerating run
        // compares it with its own copy and the result has to be looked at by eye.
        if (regenerate)
            ASSERT_EQ(std::system(("cp '" + out + "' '" + golden + c.name + ".png'").c_str()), 0);
        // No tolerance is allowed: one differing pixel fails the case.
        EXPECT_EQ(frame_test::pixels_differing(out, golden + c.name + ".png"), 0) << c.name;
        plat::DeleteDC(dc);
        plat::DeleteObject(bitmap);
        plat::ReleaseDC(nullptr, screen);
    }
}

}  // namespace
