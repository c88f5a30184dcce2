// Every dialog the program has, made from its template: each control's
// fixed text fits its control in the font the control is drawn in (its
// width, and its lines in its height), so that nothing the layout shows is
// cut off; and the D-code report's cells hold the sample board's values.
#include <gtest/gtest.h>

#include <sstream>
#include <strings.h>
#include <string>
#include <vector>

#include "design/report.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "plat/font.h"
#include "plat/plat.h"
#include "report_test_util.h"

namespace dialog_texts_test {

using namespace plat;

// A label's text as shown: without its mnemonic marks ("&&" is one '&').
std::string dtx_shown(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out.push_back(s[i]);
    }
    return out;
}

struct DtxFont {
    HDC dc = CreateCompatibleDC(nullptr);
    explicit DtxFont(HFONT font) { SelectObject(dc, font); }
    ~DtxFont() { DeleteDC(dc); }
    int width(const std::string& s) const
    {
        SIZE sz{};
        GetTextExtentPoint32(dc, s.c_str(), int(s.size()), &sz);
        return int(sz.cx);
    }
    int height() const
    {
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        return int(tm.tmHeight);
    }
};

// What does not fit in one control, "" when its text fits. Room each kind
// of control leaves its text: a push button its frame (2 pixels a side), a
// check box or radio button its box and the gap after it (16 pixels), a
// group box the stretch before its title (10); a label its whole width,
// each of its lines, which follow each other a text row apart.
std::string dtx_misfit(HWND c)
{
    char cls[64] = {}, raw[1024] = {};
    GetClassName(c, cls, int(sizeof cls));
    GetWindowText(c, raw, int(sizeof raw));
    const DWORD style = DWORD(GetWindowLong(c, GWL_STYLE));
    RECT r{};
    GetClientRect(c, &r);
    const int w = int(r.right), h = int(r.bottom);
    const DtxFont f(reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0)));
    const std::string name = std::string(cls) + " " + std::to_string(GetDlgCtrlID(c)) + " \"" + raw + "\"";
    // each line of a text that has line ends; they follow each other a text row apart
    auto check_lines = [&](const std::string& text, int room, int room_h, auto&& check) -> std::string {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        for (const std::string& line : lines)
            if (std::string m = check(line, room, int(lines.size()), room_h); !m.empty())
                return m;
        return "";
    };
    auto check = [&](const std::string& text, int room, int lines, int room_h) -> std::string {
        const int need = f.width(text), need_h = lines * f.height();
        if (need <= room && need_h <= room_h)
            return "";
        std::ostringstream out;
        out << name << ": needs " << need << "x" << need_h << ", has " << room << "x" << room_h;
        return out.str();
    };
    if (!*raw)
        return "";
    if (strcasecmp(cls, "BUTTON") == 0) {
        const DWORD kind = style & BS_TYPEMASK;
        const std::string label = dtx_shown(raw);
        if (kind == BS_OWNERDRAW)
            return "";
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE))
            return check(label, w - 4, 1, h);
        if (kind == BS_GROUPBOX)
            return check(label, w - 10, 1, h);
        return check_lines(label, w - 16, h, check);
    }
    if (strcasecmp(cls, "STATIC") == 0) {
        const DWORD kind = style & SS_TYPEMASK;
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_SIMPLE && kind != SS_LEFTNOWORDWRAP)
            return "";
        const std::string all = (style & SS_NOPREFIX) ? std::string(raw) : dtx_shown(raw);
        // left, centred and right labels break their lines between words
        const bool wrap = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
        std::vector<std::string> lines;
        std::istringstream in(all);
        for (std::string para; std::getline(in, para);) {
            std::istringstream words(para);
            std::string line;
            for (std::string word; words >> word;) {
                if (wrap && !line.empty() && f.width(line + " " + word) > w) {
                    lines.push_back(line);
                    line.clear();
                }
                line += (line.empty() ? "" : " ") + word;
            }
            lines.push_back(line);
        }
        for (const std::string& line : lines)
            if (std::string m = check(line, w, int(lines.size()), h); !m.empty())
                return m;
    }
    return "";
}

BOOL dtx_collect(HWND c, LPARAM lp)
{
    if (std::string m = dtx_misfit(c); !m.empty())
        reinterpret_cast<std::vector<std::string>*>(lp)->push_back(m);
    return TRUE;
}

LRESULT dtx_quiet_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class DialogTexts : public design_test::StartedDesign {};

TEST_F(DialogTexts, EveryTemplatesControlTextsFitTheirControls)
{
    const std::vector<std::string> names = dialog_template_names();
    ASSERT_GT(names.size(), 100u);  // the program's templates are registered
    std::vector<std::string> misfits;
    for (const std::string& name : names) {
        const DialogTemplate* t = find_dialog_template(name.c_str());
        ASSERT_NE(t, nullptr) << name;
        // a dialog made as its procedure would find it, before that runs
        HWND dlg = CreateDialogIndirectParam(nullptr, t, main, dtx_quiet_proc, 0);
        ASSERT_NE(dlg, nullptr) << name;
        std::vector<std::string> found;
        EnumChildWindows(dlg, dtx_collect, reinterpret_cast<LPARAM>(&found));
        for (const std::string& m : found)
            misfits.push_back(name + ": " + m);
        DestroyWindow(dlg);
    }
    std::string all;
    for (const std::string& m : misfits)
        all += m + "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:\n" << all;
}

// Every row of the sample board's D-code report (its long thermal sizes
// among them) reads whole in its cells.
TEST_F(DialogTexts, DcodeReportCellsHoldTheSampleBoardsValues)
{
    app_job_reset(state);
    rpt_test::load(state, "examples/demo.pcb");
    state->command->macro_running = 0;
    int cells = 0;
    expect_dialog("REPORT_DCODE_DLG", {ui::call([&](HWND dlg) {
                                           for (int r = 0; r < 14; ++r)
                                               for (int c = 0; c < 6; ++c)
                                                   if (HWND cell = GetDlgItem(dlg, kRptCell + 10 * r + c)) {
                                                       ++cells;
                                                       EXPECT_EQ(dtx_misfit(cell), "");
                                                   }
                                       }),
                                       ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_dcode(state), 1);
    EXPECT_EQ(cells, 14 * 6);
}

}  // namespace dialog_texts_test
