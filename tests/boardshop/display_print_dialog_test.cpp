// The print dialog scripted through the test driver: All with Mirror, Fit,
// Tile, overlapping entries taken in turn, the off-page question, the right
// button cancelling a drag; and the Print command's recorded macro commands.
#include "frame_ui_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "display/print/prn.h"
#include "model/model.h"

namespace {

using namespace plat::ui;

constexpr std::int32_t kPdtInch = 12700000;

std::vector<std::string> pdt_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// The preview rectangle of an entry, as the dialog draws it.
plat::RECT pdt_entry_rect(const plat::RECT& printable, double scale, const PlotEntry* e)
{
    std::int32_t w = 0, h = 0;
    plot_scaled_size(e, &w, &h);
    auto px = [&](std::int32_t db, int corner) { return int((db / 50000) / scale + corner); };
    return plat::RECT{px(e->offset_x, printable.left), px(e->offset_y, printable.top),
                      px(e->offset_x + w, printable.left), px(e->offset_y + h, printable.top)};
}

class PrintDialogTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        prn_setup_free();
        prn_device_set("Page Printer");
        prn_port_set("PAGES:");
        plat::SetPrintOutputFolder(home.file("print").c_str());
        prn_dialog_forget_hit();
        prn_all_black_set(0);
    }
    void TearDown() override
    {
        for (Item* it : items_)
            itm_delete(state, dsn_item_list(state), it, 1);
        items_.clear();
        plot_list_free(&list_);
        prn_setup_free();
        EXPECT_EQ(plat::unexpected_report(), "");
        frame_ui::Fixture::TearDown();
    }
    int pdt_layer_with_line(int index, std::int32_t length)
    {
        if (!state->design) {
            app_editor_docs_create(state);
            state->design = app_design();
        }
        undo_set_recording(0);
        LayerRec* layer = lyr_get_by_type_index(state->current_list, 4, index);
        DrawAttr attr{layer, 2, 0, 10};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, length, length / 2, 0);
        items_.push_back(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1));
        return lyr_number(layer);
    }
    // Entries of one inch by half an inch, all selected.
    void pdt_entries(int n)
    {
        for (int i = 0; i < n; ++i)
            plot_list_add(&list_, i, "Layer", kPlotOn, kPdtInch, kPdtInch / 2, kPdtInch, kPdtInch / 2);
    }
    // The preview geometry and the rectangle of an entry, read in the dialog.
    plat::UiAction pdt_geometry(std::int32_t id)
    {
        return call([this, id](plat::HWND dlg) {
            double scale = 0.0;
            prn_preview_page(dlg, nullptr, &printable_, &scale);
            scale_ = scale;
            rect_ = pdt_entry_rect(printable_, scale, plot_find(&list_, id));
        });
    }
    // Mouse input at a point computed when the action runs.
    plat::UiAction pdt_mouse_at(plat::UINT msg, std::function<plat::POINT()> where)
    {
        return call([msg, where](plat::HWND dlg) {
            const plat::POINT p = where();
            plat::SendMessage(dlg, msg, 0, plat::LPARAM((p.y << 16) | (p.x & 0xFFFF)));
        });
    }
    plat::POINT pdt_centre() const
    {
        return plat::POINT{(rect_.left + rect_.right) / 2, (rect_.top + rect_.bottom) / 2};
    }
    static bool pdt_enabled(plat::HWND dlg, int id)
    {
        return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0;
    }
    static std::string pdt_text(plat::HWND dlg, int id)
    {
        char text[64] = {};
        plat::GetDlgItemText(dlg, id, text, sizeof text);
        return text;
    }

    PlotList list_{nullptr, nullptr};
    std::vector<Item*> items_;
    plat::RECT printable_{};
    plat::RECT rect_{};
    double scale_ = 0.0;
    std::int32_t saved_x_ = 0;
};

TEST_F(PrintDialogTest, AllWithMirrorSetsEverySelectedEntry)
{
    pdt_entries(3);
    plat::expect_dialog("GPLOTDLG", {
        click(1005),  // All off: Mirror works on the current entry only
        click(1006),
        call([this](plat::HWND) {
            EXPECT_EQ(plot_get(&list_, 0, kPlotMirror), kPlotOn);
            EXPECT_EQ(plot_get(&list_, 1, kPlotMirror), kPlotOff);
        }),
        click(1005),  // All on: one unmirrored entry mirrors all three
        click(1006),
        call([this](plat::HWND dlg) {
            for (int id = 0; id < 3; ++id)
                EXPECT_EQ(plot_get(&list_, id, kPlotMirror), kPlotOn) << id;
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1006), 1u);
            EXPECT_EQ(pdt_text(dlg, 1018), "All layers");
        }),
        click(1006),  // again: all three unmirrored
        call([this](plat::HWND) {
            for (int id = 0; id < 3; ++id)
                EXPECT_EQ(plot_get(&list_, id, kPlotMirror), kPlotOff) << id;
        }),
        click(plat::IDCANCEL),
    });
    const PlotDialogResult r = prn_dialog_run(state, &list_, 0);
    EXPECT_EQ(r.ok, 0);
}

TEST_F(PrintDialogTest, FitCentresAndLocksTheScale)
{
    pdt_entries(1);
    plat::expect_dialog("GPLOTDLG", {
        click(1005),  // All off
        click(1010),
        pdt_geometry(0),
        call([this](plat::HWND dlg) {
            const PlotEntry* e = plot_find(&list_, 0);
            EXPECT_EQ(e->fit, kPlotOn);
            EXPECT_EQ(e->centre, kPlotOn);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1008), 1u);
            EXPECT_FALSE(pdt_enabled(dlg, 1008));
            EXPECT_FALSE(pdt_enabled(dlg, 1011));
            EXPECT_FALSE(pdt_enabled(dlg, 1020));
            char want[32];
            std::snprintf(want, sizeof want, "%0.2lf", e->scale);
            EXPECT_EQ(pdt_text(dlg, 1011), want);
            // Fitted: the entry touches two opposite sides of the printable
            // area within a pixel and lies centred.
            const int pw = printable_.right - printable_.left, ph = printable_.bottom - printable_.top;
            const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
            EXPECT_TRUE(std::abs(w - pw) <= 1 || std::abs(h - ph) <= 1) << w << "x" << h << " in " << pw << "x" << ph;
            EXPECT_LE(std::abs((rect_.left - printable_.left) - (printable_.right - rect_.right)), 2);
            EXPECT_LE(std::abs((rect_.top - printable_.top) - (printable_.bottom - rect_.bottom)), 2);
            EXPECT_GT(e->scale, 1.0);
        }),
        click(1017),
    });
    EXPECT_EQ(prn_dialog_run(state, &list_, 0).ok, 1);
}

TEST_F(PrintDialogTest, TileDisablesTheOptionsAndDragging)
{
    pdt_entries(4);
    plat::expect_dialog("GPLOTDLG", {
        click(1009),
        call([](plat::HWND dlg) {
            for (int id : {1011, 1008, 1010, 1005, 1007, 1023})
                EXPECT_FALSE(pdt_enabled(dlg, id)) << id;
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1009), 1u);
        }),
        pdt_geometry(0),
        call([this](plat::HWND) { saved_x_ = plot_get(&list_, 0, kPlotOffsetX); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return plat::POINT{pdt_centre().x + 20, pdt_centre().y}; }),
        call([this](plat::HWND dlg) {
            EXPECT_EQ(plot_get(&list_, 0, kPlotOffsetX), saved_x_);
            // The tiled entries share one scale, shown in the scale box.
            char want[32];
            std::snprintf(want, sizeof want, "%0.2lf", plot_scale(&list_, 3));
            EXPECT_EQ(pdt_text(dlg, 1011), want);
            EXPECT_DOUBLE_EQ(plot_scale(&list_, 0), plot_scale(&list_, 3));
        }),
        click(1009),  // off again: Align back
        call([](plat::HWND dlg) { EXPECT_TRUE(pdt_enabled(dlg, 1023)); }),
        click(plat::IDCANCEL),
    });
    EXPECT_EQ(prn_dialog_run(state, &list_, 0).ok, 0);
}

TEST_F(PrintDialogTest, OverlappingEntriesArePickedInTurn)
{
    pdt_entries(2);
    plat::expect_dialog("GPLOTDLG", {
        click(1005),  // All off: the label names the picked entry
        pdt_geometry(0),
        // pick (first), drop in place, pick again (second)
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        call([](plat::HWND dlg) { EXPECT_EQ(pdt_text(dlg, 1018), "1:Layer"); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        call([](plat::HWND dlg) { EXPECT_EQ(pdt_text(dlg, 1018), "2:Layer"); }),
        pdt_mouse_at(plat::WM_RBUTTONDOWN, [this] { return pdt_centre(); }),
        click(plat::IDCANCEL),
    });
    EXPECT_EQ(prn_dialog_run(state, &list_, 0).ok, 0);
    EXPECT_EQ(plot_get(&list_, 0, kPlotOffsetX), 0);
    EXPECT_EQ(plot_get(&list_, 1, kPlotOffsetX), 0);
}

TEST_F(PrintDialogTest, CentredEntryCannotBePickedUp)
{
    pdt_entries(1);
    plat::expect_dialog("GPLOTDLG", {
        click(1008),
        pdt_geometry(0),
        call([this](plat::HWND) { saved_x_ = plot_get(&list_, 0, kPlotOffsetX); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return plat::POINT{pdt_centre().x + 30, pdt_centre().y}; }),
        click(1017),
    });
    EXPECT_EQ(prn_dialog_run(state, &list_, 0).ok, 1);
    EXPECT_EQ(plot_get(&list_, 0, kPlotOffsetX), saved_x_);
    EXPECT_NE(saved_x_, 0);
}

TEST_F(PrintDialogTest, RightButtonCancelsADrag)
{
    pdt_entries(1);
    plat::expect_dialog("GPLOTDLG", {
        pdt_geometry(0),
        pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return pdt_centre(); }),
        pdt_mouse_at(plat::WM_MOUSEMOVE, [this] { return plat::POINT{pdt_centre().x + 40, pdt_centre().y + 30}; }),
        pdt_mouse_at(plat::WM_RBUTTONDOWN, [this] { return plat::POINT{pdt_centre().x + 40, pdt_centre().y + 30}; }),
        // no longer dragging: this click picks the entry up again, the next drops it
        click(1017),
    });
    const PlotDialogResult r = prn_dialog_run(state, &list_, 0);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.multiple, 0);  // on the page: no question
    EXPECT_EQ(plot_get(&list_, 0, kPlotOffsetX), 0);
    EXPECT_EQ(plot_get(&list_, 0, kPlotOffsetY), 0);
}

TEST_F(PrintDialogTest, DroppingHalfOffThePageAsksForPages)
{
    const struct {
        const char* name;
        int answer;
        int ok, multiple;
    } cases[] = {
        {"yes: several pages", plat::IDYES, 1, 1},
        {"no: one page", plat::IDNO, 1, 0},
        {"cancel: back in the dialog", plat::IDCANCEL, 0, 0},
    };
    for (const auto& c : cases) {
        plot_list_free(&list_);
        pdt_entries(1);
        const std::size_t log_from = plat::ui_log().size();
        std::vector<plat::UiAction> script = {
            pdt_geometry(0),
            pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return plat::POINT{rect_.left + 1, rect_.top + 1}; }),
            // the entry's left edge goes to the printable area's last column
            pdt_mouse_at(plat::WM_LBUTTONDOWN, [this] { return plat::POINT{printable_.right, rect_.top + 1}; }),
            click(1017),
        };
        if (c.answer == plat::IDCANCEL)
            script.push_back(click(plat::IDCANCEL));
        plat::expect_dialog("GPLOTDLG", script);
        plat::expect_box("Print Warning", c.answer);
        const PlotDialogResult r = prn_dialog_run(state, &list_, 0);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.multiple, c.multiple) << c.name;
        EXPECT_GT(plot_get(&list_, 0, kPlotOffsetX), 0) << c.name;
        bool asked = false;
        for (std::size_t i = log_from; i < plat::ui_log().size(); ++i)
            if (const plat::UiLogEntry& e = plat::ui_log()[i]; e.kind == "box" && e.caption == "Print Warning") {
                asked = true;
                EXPECT_NE(e.text.find("Some of the plot data lies off the page\n"), std::string::npos);
                const auto at = e.text.find("(Pages to plot: ");
                ASSERT_NE(at, std::string::npos);
                EXPECT_GE(std::atoi(e.text.c_str() + at + 16), 2) << e.text;
            }
        EXPECT_TRUE(asked) << c.name;
        EXPECT_EQ(plat::unexpected_report(), "") << c.name;
    }
}

TEST_F(PrintDialogTest, PrintCommandWithoutDataSaysSo)
{
    plat::expect_box("There is no data to print", plat::IDOK);
    EXPECT_EQ(cmd_print_plot(state), 1);
    EXPECT_TRUE(pdt_posted().empty());
}

TEST_F(PrintDialogTest, PrintCommandRecordsTheChosenSettings)
{
    const int a = pdt_layer_with_line(44, kPdtInch);
    const int b = pdt_layer_with_line(45, kPdtInch / 2);
    prn_header_set(0);
    plat::expect_dialog("GPLOTDLG", {
        click(1006),  // all mirrored
        type(1011, "0.5"),
        key(plat::VK_RETURN),  // Enter moves the focus on: the scale is taken
        check(1021, false),
        click(1016),
        click(1017),
    });
    EXPECT_EQ(cmd_print_plot(state), 1);
    char la[16], lb[16];
    std::snprintf(la, sizeof la, "PlotLayer@ %d", a);
    std::snprintf(lb, sizeof lb, "PlotLayer@ %d", b);
    const std::vector<std::string> posted = pdt_posted();
    std::string all;
    for (const std::string& p : posted)
        all += p + "\n";
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front(), "print_SetOutputAllBlack@ No");
    EXPECT_EQ(posted.back(), "PlotSeparateSheets@ outline");
    EXPECT_NE(all.find("print_SetPlotter@ Page Printer\n"), std::string::npos) << all;
    EXPECT_NE(all.find("PlotLayerMirror@ on\n"), std::string::npos) << all;
    EXPECT_NE(all.find("PlotLayerScale@ 0.50\n"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string(la) + "\n"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string(lb) + "\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("PlotLayerComposite@"), std::string::npos) << all;
}

TEST(PrintDialogPath, LongPortsKeepTheirFirstAndLastParts)
{
    const std::string whole46(46, 'p');
    const struct {
        std::string in, want;
    } cases[] = {
        {"LPT1:", "LPT1:"},
        {whole46, whole46},
        {"\\\\printserver\\queues\\department\\floor2\\room14\\LaserQueue",
         "\\\\printserver\\...\\LaserQueue"},
        {"  \t\\\\printserver\\queues\\department\\floor2\\room14\\LaserQueue",
         "\\\\printserver\\...\\LaserQueue"},
        {std::string(60, 'q'), std::string(47, 'q')},  // one component: cut at 47
        {"\\\\s\\" + std::string(60, 'x'), ("\\\\s\\...\\" + std::string(60, 'x')).substr(0, 47)},
    };
    for (const auto& c : cases) {
        char out[64];
        prn_path_shorten(c.in.c_str(), out, sizeof out);
        EXPECT_EQ(out, c.want) << c.in;
        EXPECT_LE(std::strlen(out), 47u);
    }
}

TEST_F(PrintDialogTest, HeaderShrinksThePrintableAreaFromTheTop)
{
    pdt_entries(1);
    prn_header_set(0);
    plat::RECT before{}, after{};
    double scale = 0.0;
    plat::expect_dialog("GPLOTDLG", {
        call([&](plat::HWND dlg) {
            prn_preview_page(dlg, nullptr, &before, &scale);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1022), 0u);
            char caption[128] = {};
            plat::GetWindowText(dlg, caption, sizeof caption);
            EXPECT_STREQ(caption, "Print: Page Printer on PAGES:");
        }),
        click(1022),
        call([&](plat::HWND dlg) {
            prn_preview_page(dlg, nullptr, &after, nullptr);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1022), 1u);
        }),
        click(1017),
    });
    EXPECT_EQ(prn_dialog_run(state, &list_, 0).ok, 1);
    EXPECT_EQ(prn_header(), 1);  // PLOT! takes the header from the check box
    PaperInfo info{};
    prn_paper_info(&info);
    ASSERT_GT(info.header_height, 0);
    EXPECT_GT(after.top, before.top);
    EXPECT_EQ(after.top - before.top, int(info.header_height / scale));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(PrintDialogTest, PrintCommandWaitsWhileAnotherCommandIsBusy)
{
    pdt_layer_with_line(46, kPdtInch);
    // Add Text running and not done: no dialog, nothing posted
    const CommandState saved = *state->command;
    state->command->id = 205;
    state->command->done = 0;
    EXPECT_EQ(cmd_print_plot(state), 0);
    EXPECT_TRUE(pdt_posted().empty());
    EXPECT_EQ(plat::unexpected_report(), "");
    // the same command done: the Print command runs
    state->command->done = 1;
    plat::expect_dialog("GPLOTDLG", {click(plat::IDCANCEL)});
    EXPECT_EQ(cmd_print_plot(state), 1);
    *state->command = saved;
}

}  // namespace
