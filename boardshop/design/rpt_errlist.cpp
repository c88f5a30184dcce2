// Error-list reports: the findings of one error list (acid traps, slivers,
// solder bridges ... pin holes) with the layer or composite they lie on,
// their number and box, filtered by layer or composite; one text layout,
// one pair of macro commands per list and one window for all of them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

// Plain data without constructors, since rpt_errlist_rows takes the array from rpt_alloc and
// clears it with memset. The texts are formatted once, when the list is read, so a later change of
// units or of a layer's name does not reach rows already built.
struct ErrorListRow {
    std::int32_t number;     // layer or composite number
    std::int32_t composite;  // 1 on a composite
    char name[80];
    // Room for nine characters and the ending zero, the width of the Id Number column; snprintf
    // cuts a longer number.
    char id[10];
    char lower_left[36];
    char upper_right[36];
};

namespace {

// The index of an entry is its kind, which is also the list number given to err_set_list.
// count_line is a printf format and must keep exactly one %d.
struct ErlKind {
    const char* caption;
    const char* title;
    const char* count_line;
    int print_id;
    int save_id;
};

// Position matters: the cmd_report functions pass these indexes as fixed numbers. Each caption
// must begin with "Report ", because rpt_errlist_show skips those seven characters for the status
// line.
const ErlKind kErlKinds[kErrlistReportKinds] = {
    {"Report Acid Traps", "Acid Trap Report", "Acid Traps Listed: %d", 10595, 10596},
    {"Report Slivers", "Sliver Report", "Slivers Listed: %d", 10597, 10598},
    {"Report Solder Bridges", "Solder Bridge Report", "Solder Bridges Listed: %d", 10626, 10627},
    {"Report Layer Compare", "Layer Compare Report", "Layer Compare Errors Listed: %d", 10630, 10631},
    {"Report Starved Thermals", "Starved Thermals Report", "Starved Thermal Errors Listed: %d", 10690, 10691},
    {"Report Drill Errors", "Drill Error Report", "Drill Errors Listed: %d", 10882, 10883},
    {"Report Mill Errors", "Mill Error Report", "Mill Errors Listed: %d", 10903, 10904},
    {"Report Silkscreen Errors", "Silkscreen Error Report", "Silkscreen Errors Listed: %d", 11001, 11002},
    {"Report Solder Mask Errors", "Solder Mask Error Report", "Solder Mask Errors Listed: %d", 11003, 11004},
    {"Report Part to Part Errors", "Part to Part Error Report", "Part to Part Errors Listed: %d", 10999, 11000},
    {"Report Pin Holes", "Pin Hole Report", "Pin Holes Listed: %d", 11066, 11067},
};

// The columns are 21, 9, 20 and 20 wide with one blank between them; kErlRule and the row format
// in rpt_errlist_lines repeat these widths and must change with them. rpt_rule_from_header could
// not derive the rule, as it joins groups that stand a single blank apart.
const char* const kErlHeader = "Layer Id              Id Number Lower Left (X:Y)     Upper Right (X:Y)";
const char* const kErlRule = "===================== ========= ==================== ====================";

// The kind's list is made current while a report reads it; the list the
// error panel stood on is current again afterwards.
struct ErlListScope {
    // Negative when no list was current; the destructor then clears the index instead of setting
    // one.
    int previous;
    // The old index is read in the initializer, before err_set_list replaces it.
    explicit ErlListScope(int kind) : previous(err_current_index()) { err_set_list(kind); }
    ~ErlListScope()
    {
        if (previous >= 0)
            err_set_list(previous);
        else
            err_clear_current_index();
    }
    // A copy would restore the index a second time, possibly over a list set in between.
    ErlListScope(const ErlListScope&) = delete;
    ErlListScope& operator=(const ErlListScope&) = delete;
};

// Mode 0 is absent because rpt_errlist_filter handles it itself; here it would reject the row. A
// layer and a composite may share a number, so modes 4 and 5 test the flag too: with number 3,
// mode 4 takes layer 3 and leaves composite 3 out.
bool erl_row_passes(AppState* app, const ErrorListRow& r, int mode, int number)
{
    switch (mode) {
    case 1: return !r.composite;
    case 2: {
        if (r.composite)
            return false;
        // The layer is looked up afresh, so its status counts as of the filtering, not of the
        // reading of the list. A layer that no longer exists fails.
        LayerRec* layer = lyr_find_existing(app->current_list, r.number);
        return layer && lyr_status(layer) == 0;
    }
    case 3: return r.composite != 0;
    case 4: return !r.composite && r.number == number;
    case 5: return r.composite && r.number == number;
    default: return false;
    }
}

}  // namespace

const char* rpt_errlist_caption(int kind)
{
    return kind >= 0 && kind < kErrlistReportKinds ? kErlKinds[kind].caption : "";
}

// Reads whichever list is current, so the caller must hold an ErlListScope. An empty list gives
// null and a count of 0, a failed allocation null and -1, which lets callers tell an empty report
// from an error.
ErrorListRow* rpt_errlist_rows(AppState* app, int* count)
{
    *count = err_count_current();
    if (*count <= 0) {
        *count = 0;
        return nullptr;
    }
    auto* rows = static_cast<ErrorListRow*>(rpt_alloc(std::uint32_t(sizeof(ErrorListRow) * *count)));
    if (!rows) {
        *count = -1;
        return nullptr;
    }
    std::memset(rows, 0, sizeof(ErrorListRow) * *count);
    ErrorRec* entry = nullptr;
    int n = 0;
    for (; n < *count; ++n) {
        ErrorListRow& r = rows[n];
        int owner = 0, composite = 0, number = 0;
        std::int32_t min_x = 0, max_x = 0, max_y = 0, min_y = 0;
        // The box arrives as min_x, max_x, max_y, min_y, not in corner pairs. entry starts null
        // and carries the position from one call to the next, so it has to live outside the loop.
        if (!err_report_next(app, &entry, &owner, &composite, &number, &min_x, &max_x, &max_y, &min_y))
            break;
        r.number = owner;
        r.composite = composite;
        // Stays empty when the layer or composite is not found; the finding is still listed, with
        // a blank name.
        char label[128] = "";
        if (composite) {
            if (Composite* c = comp_find(comp_list(app), owner))
                comp_label(c, label);
        } else if (LayerRec* layer = lyr_find_existing(app->current_list, owner)) {
            lyr_label(layer, label);
        }
        rpt_copy(r.name, int(sizeof r.name), label);
        std::snprintf(r.id, sizeof r.id, "%d", int(number));
        rpt_copy(r.lower_left, int(sizeof r.lower_left), rpt_xy_text(app, min_x, min_y));
        rpt_copy(r.upper_right, int(sizeof r.upper_right), rpt_xy_text(app, max_x, max_y));
    }
    *count = n;
    return rows;
}

void rpt_errlist_free(ErrorListRow* rows, int count)
{
    if (rows && count > 0)
        mem_free(rows, std::uint32_t(sizeof(ErrorListRow) * count));
}

// out receives pointers into rows, so the array must outlive it. The vector is emptied first and
// can be reused from call to call.
int rpt_errlist_filter(AppState* app, const ErrorListRow* rows, int count, int mode, int number,
                       std::vector<const ErrorListRow*>* out)
{
    out->clear();
    // A list holding layer 5, composite 2, layer 1 comes out as layer 5, layer 1, composite 2.
    if (mode == 0) {
        // the layers' rows first, then the composites', each in entry order
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i)
                if ((rows[i].composite != 0) == (pass == 1))
                    out->push_back(&rows[i]);
    } else {
        for (int i = 0; i < count; ++i)
            if (erl_row_passes(app, rows[i], mode, number))
                out->push_back(&rows[i]);
    }
    return int(out->size());
}

// The first failed rpt_add clears t.ok and turns the later ones into no-ops, so a single result at
// the end is enough. The kind is not checked here; the caller must have done so.
int rpt_errlist_lines(AppState* app, int kind, TextLineList* lines, const std::vector<const ErrorListRow*>& rows)
{
    ReportHead head{};
    rpt_head_fill(app, &head);
    RptText t{lines, 1};
    rpt_add(&t, kErlKinds[kind].title);
    // rpt_head_lines starts an RptText of its own with ok set, so it has to be held back after a
    // failure and its result carried into t by hand.
    if (t.ok)
        t.ok = rpt_head_lines(lines, &head);
    rpt_add(&t, "");
    rpt_add(&t, kErlHeader);
    rpt_add(&t, kErlRule);
    // The widths pad but do not cut: a name of 25 characters pushes the rest of its line four
    // places to the right.
    for (const ErrorListRow* r : rows)
        rpt_addf(&t, "%-21s %-9s %-20s %-20s", r->name, r->id, r->lower_left, r->upper_right);
    rpt_add(&t, "");
    rpt_addf(&t, kErlKinds[kind].count_line, int(rows.size()));
    return t.ok;
}

// An empty list still gives a full report with a count of 0. A result of 0 means a bad kind or
// mode, or a lack of memory.
int rpt_errlist_build(AppState* app, int kind, TextLineList* lines, int mode, int number)
{
    if (kind < 0 || kind >= kErrlistReportKinds || mode < 0 || mode > 5)
        return 0;
    // Stands after the range check because it hands the kind straight to err_set_list; the returns
    // below it all restore the previous list.
    ErlListScope scope(kind);
    int count = 0;
    ErrorListRow* rows = rpt_errlist_rows(app, &count);
    if (count < 0)
        return 0;
    std::vector<const ErrorListRow*> filtered;
    rpt_errlist_filter(app, rows, count, mode, number, &filtered);
    const int ok = rpt_errlist_lines(app, kind, lines, filtered);
    // filtered points into rows, so they may go only once the lines are made.
    rpt_errlist_free(rows, count);
    return ok;
}

int mc_report_errors_save(AppState* app, int mode, int number, int kind, const char* path)
{
    // Tested here as well as in rpt_errlist_build, because the caption is read from the table
    // before the build runs. A bad mode is left for the build to refuse.
    if (kind < 0 || kind >= kErrlistReportKinds)
        return 0;
    return rpt_save_built(app, path, kErlKinds[kind].caption,
                          [&](TextLineList* l) { return rpt_errlist_build(app, kind, l, mode, number); });
}

int mc_report_errors_print(AppState* app, int mode, int number, int kind)
{
    if (kind < 0 || kind >= kErrlistReportKinds)
        return 0;
    return rpt_print_built(app, kErlKinds[kind].title, [&](TextLineList* l, char* header, char* rule) {
        // The headings are also in the built text; this separate pair has the form rpt_print_lines
        // takes to repeat them on later pages.
        std::strcpy(header, kErlHeader);
        std::strcpy(rule, kErlRule);
        return rpt_errlist_build(app, kind, l, mode, number);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

constexpr int kErlFilter = kRptLayers;
constexpr int kErlCount = 1014;

// What one filter entry stands for, in the terms of rpt_errlist_filter; number is 0 where the mode
// does not use it.
struct ErlChoice {
    int mode;
    int number;
};

struct ErlWindow {
    AppState* app = nullptr;
    int kind = 0;
    // Owned by the window and released in erl_forget.
    ErrorListRow* rows = nullptr;
    int count = 0;
    // Pointers into rows, to be cleared whenever rows is freed.
    std::vector<const ErrorListRow*> shown;
    // Matched to the combo box by index, which holds only while the box keeps its entries in the
    // order they were added, that is, unsorted.
    std::vector<ErlChoice> choices;
    ErlChoice chosen{0, 0};
    RptView view{};
};

ErlWindow g_erl;

// Ignores the record argument and reads g_erl. rpt_view_show asks only for rows below view.rows,
// which erl_show sets to the size of shown, and the four cells match the column count given there.
const char* erl_cell(void*, int row, int column)
{
    const ErrorListRow& r = *g_erl.shown[std::size_t(row)];
    const char* const cells[] = {r.name, r.id, r.lower_left, r.upper_right};
    return cells[column];
}

void erl_show(HWND dialog)
{
    rpt_errlist_filter(g_erl.app, g_erl.rows, g_erl.count, g_erl.chosen.mode, g_erl.chosen.number, &g_erl.shown);
    g_erl.view = RptView{int(g_erl.shown.size()), 0, 0, 4, erl_cell, nullptr, nullptr};
    // Sets max and the scroll range from the number of visible rows, so the window's own values
    // must come after it.
    rpt_view_reset(dialog, &g_erl.view);
    // this window scrolls until its last row stands at the top
    g_erl.view.max = int(g_erl.shown.size()) - 1;
    // With 25 rows the range is 0 to 24; with none max is -1 and the range becomes 0 to 0.
    SetScrollRange(GetDlgItem(dialog, kRptScroll), SB_CTL, 0, g_erl.view.max > 0 ? g_erl.view.max : 0, TRUE);
    char text[96];
    std::snprintf(text, sizeof text, kErlKinds[g_erl.kind].count_line, int(g_erl.shown.size()));
    SetDlgItemText(dialog, kErlCount, text);
}

void erl_add_choice(HWND list, const char* text, int mode, int number)
{
    SendMessage(list, CB_ADDSTRING, 0, LPARAM(text));
    g_erl.choices.push_back(ErlChoice{mode, number});
}

// Offers only choices that match at least one row. A finding whose layer is gone gets no entry of
// its own but still shows under the entries for all layers.
void erl_fill_filter(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kErlFilter);
    bool layers = false, composites = false;
    // The conditional picks which of the two flags is set.
    for (int i = 0; i < g_erl.count; ++i)
        (g_erl.rows[i].composite ? composites : layers) = true;
    if (layers && composites)
        erl_add_choice(list, "All Composites & Layers", 0, 0);
    if (layers) {
        erl_add_choice(list, "All Layers", 1, 0);
        erl_add_choice(list, "All On Layers", 2, 0);
    }
    if (composites)
        erl_add_choice(list, "All Composites", 3, 0);
    auto has_rows = [](int composite, int number) {
        for (int i = 0; i < g_erl.count; ++i)
            if (g_erl.rows[i].composite == composite && g_erl.rows[i].number == number)
                return true;
        return false;
    };
    for (LayerRec* l = lyr_first(g_erl.app->current_list); l; l = lyr_next(l))
        if (has_rows(0, lyr_number(l))) {
            char label[128] = "";
            lyr_label(l, label);
            erl_add_choice(list, label, 4, lyr_number(l));
        }
    for (Composite* c = comp_first(g_erl.app); c; c = comp_next(c))
        if (has_rows(1, comp_number(c))) {
            char label[128] = "";
            comp_label(c, label);
            erl_add_choice(list, label, 5, comp_number(c));
        }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so erl_init has to call erl_show itself.
    if (!g_erl.choices.empty())
        SendMessage(list, CB_SETCURSEL, 0, 0);
}

// Runs before the dialog ends; shown goes together with rows because it points into them.
void erl_forget()
{
    rpt_errlist_free(g_erl.rows, g_erl.count);
    g_erl.rows = nullptr;
    g_erl.count = 0;
    g_erl.shown.clear();
    g_erl.choices.clear();
}

void erl_init(HWND dialog)
{
    ui_window_center(dialog);
    SetWindowText(dialog, kErlKinds[g_erl.kind].caption);
    g_erl.choices.clear();
    // Mode 0 also fits a list with layers only or composites only, where the first filter entry
    // has mode 1 or 3: both give the same rows in the same order.
    g_erl.chosen = ErlChoice{0, 0};
    {
        // The inner block gives the error panel its list back before the window starts to work.
        ErlListScope scope(g_erl.kind);
        rpt_memory_reset();
        g_erl.rows = rpt_errlist_rows(g_erl.app, &g_erl.count);
    }
    if (g_erl.count < 0) {
        // The count of -1 must not stay behind, as the loops and erl_forget work from it.
        g_erl.count = 0;
        rpt_window_refuse(g_erl.app, dialog, nullptr, kErlKinds[g_erl.kind].caption);
        return;
    }
    ReportHead head{};
    rpt_head_fill(g_erl.app, &head);
    SetDlgItemText(dialog, kRptProject, head.project);
    SetDlgItemText(dialog, kRptDate, head.date);
    erl_fill_filter(dialog);
    erl_show(dialog);
}

void erl_choose(HWND dialog)
{
    const LRESULT i = SendDlgItemMessage(dialog, kErlFilter, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR || std::size_t(i) >= g_erl.choices.size())
        return;
    g_erl.chosen = g_erl.choices[std::size_t(i)];
    erl_show(dialog);
}

LRESULT erl_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        erl_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        rpt_view_scroll(dialog, &g_erl.view, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const ErlKind& k = kErlKinds[g_erl.kind];
        // Save and print pass on the mode and number, not the rows on display, so the report is
        // filtered anew by the same choice. The filter box is looked at only when no shared button
        // took the command.
        if (rpt_window_buttons(dialog, LOWORD(wp),
                               RptButtons{g_erl.app, k.save_id, k.print_id, g_erl.chosen.mode, g_erl.chosen.number, 0,
                                          true, erl_forget}))
            return TRUE;
        if (LOWORD(wp) == kErlFilter && HIWORD(wp) == CBN_SELCHANGE)
            erl_choose(dialog);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int rpt_errlist_show(AppState* app, int kind)
{
    if (kind < 0 || kind >= kErrlistReportKinds)
        return 0;
    // Set before the dialog opens, since erl_proc receives no pointer to its data and
    // WM_INITDIALOG already needs both.
    g_erl.app = app;
    g_erl.kind = kind;
    char status[64];
    // "Report Slivers" becomes "REPORT: Slivers...".
    std::snprintf(status, sizeof status, "REPORT: %s...", kErlKinds[kind].caption + std::strlen("Report "));
    return rpt_command(app, status, "REPORT_ATSLIV_DLG", erl_proc);
}

// The numbers from here on are indexes into kErlKinds and must follow its order.
int cmd_report_acidtraps(AppState* app) { return rpt_errlist_show(app, 0); }
int cmd_report_slivers(AppState* app) { return rpt_errlist_show(app, 1); }
int cmd_report_solderbridges(AppState* app) { return rpt_errlist_show(app, 2); }
int cmd_report_layercompare(AppState* app) { return rpt_errlist_show(app, 3); }
int cmd_report_starved_thermals(AppState* app) { return rpt_errlist_show(app, 4); }
int cmd_report_drill_errors(AppState* app) { return rpt_errlist_show(app, 5); }
int cmd_report_mill_errors(AppState* app) { return rpt_errlist_show(app, 6); }
int cmd_report_silkerrs(AppState* app) { return rpt_errlist_show(app, 7); }
int cmd_report_solderrs(AppState* app) { return rpt_errlist_show(app, 8); }
int cmd_report_part2part(AppState* app) { return rpt_errlist_show(app, 9); }
int cmd_report_pinholes(AppState* app) { return rpt_errlist_show(app, 10); }
