// Netlist report: every net with its members four to a row, as designator
// and pin name (with the device list before them) or as coordinates of its
// pins, pads and vias; the form dialog, text, save and print commands and
// window.
#include <cstdio>
#include <cstring>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

using namespace plat;

// Builds the netlist report as a NetlistReport, a block of fixed-size text cells, and turns it
// into lines for saving and printing or shows it in a dialog. Rows are counted first, allocated
// once and then filled, so rpt_net_count_rows and rpt_net_fill must walk a net's members by the
// same rules. rpt_net_build frees its record after writing the lines, while nl_init leaves one
// with the window, which reads it cell by cell. The form steers the count, the cell text and the
// headings.
struct NetlistRow {
    char net[16];
    char member[4][16];
};

// rows is null when count is 0. count must stay as allocated, since nl_free derives the block size
// from it; last is the index of the last filled row, -1 before filling.
struct NetlistReport {
    ReportHead head;
    int count;
    NetlistRow* rows;
    int last;
    int max;
    int top;
    int form;  // 1 designator:pin, 2 coordinates
};

namespace {

const char* const kNlHeaderPins = "Net              Refdes:Pin Refdes:Pin Refdes:Pin Refdes:Pin";
const char* const kNlRulePins = "================ ========== ========== ========== ==========";
const char* const kNlHeaderXy = "Net              X:Y              X:Y              X:Y              X:Y";
const char* const kNlRuleXy = "================ ================ ================ ================ ================";
const char* const kNlCaption = "Report Netlist";
constexpr int kNlLineLimit = 79;

// Must count what rpt_net_fill adds for the same form: pin references in both forms, pads and vias
// only in form 2. A lower count here makes the fill drop members or whole nets.
int nl_member_count(NetRec* net, int form)
{
    int n = 0;
    for (void* p = net_pin_ref_first(net); p; p = net_pin_ref_next(p))
        ++n;
    if (form == 2) {
        if (ListHead* pads = net_pads(net))
            for (auto* pad = static_cast<PadNode*>(pads->first); pad; pad = pad->next)
                ++n;
        if (ListHead* vias = net_vias(net))
            for (auto* via = static_cast<Via*>(vias->first); via; via = via->next)
                ++n;
    }
    return n;
}

}  // namespace

int rpt_net_count_rows(AppState* app, int form)
{
    int rows = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        const int n = nl_member_count(net, form);
        // Rounds up to full rows of four: 9 members give (9 + 3) / 4 = 3 rows. A net without
        // members still gets one row, so its name appears in the report.
        rows += n == 0 ? 1 : (n + 3) / 4;
    }
    return rows;
}

int rpt_net_fill(AppState* app, NetlistReport* r)
{
    int row = -1;
    for (NetRec* net = net_first(app); net && row + 1 < r->count; net = net_next(net)) {
        NetlistRow* current = &r->rows[++row];
        rpt_copy(current->net, int(sizeof current->net), net->name);
        int column = 0;
        // A new row is taken only when a fifth member arrives, so a net with exactly four members
        // stays on one row, matching the count. Continuation rows keep the empty net name that
        // nl_new's clearing gave them.
        auto add = [&](const char* text) {
            if (column == 4) {
                if (row + 1 >= r->count)
                    return;
                current = &r->rows[++row];
                column = 0;
            }
            rpt_copy(current->member[column++], 16, text);
        };
        for (void* p = net_pin_ref_first(net); p; p = net_pin_ref_next(p)) {
            Component* c = net_pin_ref_component(p);
            CompPin* pin = net_pin_ref_pin(p);
            if (r->form == 1) {
                char text[64];
                const char* refdes = c ? cmp_refdes(c) : nullptr;
                // A missing component or pin leaves its side of the colon empty, as in U1: or :3.
                std::snprintf(text, sizeof text, "%s:%s", refdes ? refdes : "", pin ? pin->name : "");
                add(text);
            } else {
                DbPoint at{pin ? pin->x : 0, pin ? pin->y : 0};
                if (c)
                    sel_component_place_point(c, &at);
                add(rpt_xy_text(app, at.x, at.y));
            }
        }
        if (r->form == 2) {
            if (ListHead* pads = net_pads(net))
                for (auto* pad = static_cast<PadNode*>(pads->first); pad; pad = pad->next)
                    add(rpt_xy_text(app, pad->x, pad->y));
            if (ListHead* vias = net_vias(net))
                for (auto* via = static_cast<Via*>(vias->first); via; via = via->next)
                    add(rpt_xy_text(app, via->x, via->y));
        }
    }
    r->last = row;
    return row + 1;
}

// Groups components by device name, ignoring case: each unmarked component opens a line and
// collects the later ones of the same device. Groups come in order of first appearance, with the
// first one's spelling. Components without a device name form a group of their own.
int rpt_net_devices(AppState* app, TextLineList* lines)
{
    RptText t{lines, 1};
    rpt_add(&t, "Devname   Refdes");
    std::vector<Component*> all;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        all.push_back(c);
    std::vector<char> marked(all.size(), 0);
    auto text_of = [](const char* s) { return s ? s : ""; };
    char line[kLineTextMax + 1];
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (marked[i])
            continue;
        marked[i] = 1;
        const char* device = text_of(cmp_device_name(all[i]));
        std::snprintf(line, sizeof line, "%7s   %s", device, text_of(cmp_refdes(all[i])));
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (marked[j] || str_icompare(text_of(cmp_device_name(all[j])), device) != 0)
                continue;
            marked[j] = 1;
            const char* refdes = text_of(cmp_refdes(all[j]));
            const std::size_t n = std::strlen(line);
            // The added comma and designator must keep the line under 79 characters. With 73
            // characters so far, R123 gives 73 + 1 + 4 = 78 and is appended; with 74 it gives 79,
            // so the line closes with a comma and R123 opens the next one.
            if (n + 1 + std::strlen(refdes) >= std::size_t(kNlLineLimit)) {
                std::strcat(line, ",");
                rpt_add(&t, line);
                std::snprintf(line, sizeof line, "          %s", refdes);
            } else {
                std::snprintf(line + n, sizeof line - n, ",%s", refdes);
            }
        }
        rpt_add(&t, line);
    }
    return t.ok;
}

namespace {

// Returns null when either block can't be allocated, freeing the first if the second fails. The
// row block is zeroed so that cells never filled read as empty strings. The caller fills the rows
// and later releases the record with nl_free.
NetlistReport* nl_new(AppState* app, int form)
{
    auto* r = static_cast<NetlistReport*>(rpt_alloc(sizeof(NetlistReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->form = form;
    r->count = rpt_net_count_rows(app, form);
    if (r->count > 0) {
        r->rows = static_cast<NetlistRow*>(rpt_alloc(std::uint32_t(sizeof(NetlistRow) * r->count)));
        if (!r->rows) {
            mem_free(r, sizeof(NetlistReport));
            return nullptr;
        }
        std::memset(r->rows, 0, sizeof(NetlistRow) * r->count);
    }
    rpt_head_fill(app, &r->head);
    r->last = -1;
    return r;
}

void nl_free(NetlistReport* r)
{
    if (!r)
        return;
    if (r->rows)
        mem_free(r->rows, std::uint32_t(sizeof(NetlistRow) * r->count));
    mem_free(r, sizeof(NetlistReport));
}

}  // namespace

// Returns 0 with no lines added when there are no nets or the record can't be allocated. form is
// both input and output: without components, or with any value but 1, it becomes 2, and a caller
// that chooses headings must read it afterwards.
int rpt_net_build(AppState* app, TextLineList* lines, int* form)
{
    if (!net_first(app))
        return 0;
    if (!cmp_first(app))
        *form = 2;
    if (*form != 1)
        *form = 2;
    NetlistReport* r = nl_new(app, *form);
    if (!r)
        return 0;
    rpt_net_fill(app, r);
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    if (*form == 1) {
        // The device list keeps its own ok flag, so its failure has to be carried over into t.
        if (t.ok && !rpt_net_devices(app, lines))
            t.ok = 0;
        rpt_add(&t, kNlHeaderPins);
        rpt_add(&t, kNlRulePins);
    } else {
        rpt_add(&t, kNlHeaderXy);
        rpt_add(&t, kNlRuleXy);
    }
    for (int i = 0; i <= r->last; ++i) {
        const NetlistRow& w = r->rows[i];
        rpt_addf(&t, *form == 1 ? "%-16s %10s %10s %10s %10s" : "%-16s %-16s %-16s %-16s %-16s", w.net, w.member[0],
                 w.member[1], w.member[2], w.member[3]);
    }
    nl_free(r);
    return t.ok;
}

int mc_report_net_save(AppState* app, const char* path, int form)
{
    return rpt_save_built(app, path, kNlCaption, [&](TextLineList* l) { return rpt_net_build(app, l, &form); });
}

int mc_report_net_print(AppState* app, int form)
{
    return rpt_print_built(app, "Netlist Report", [&](TextLineList* l, char* header, char* rule) {
        // The build comes first because it can turn form 1 into 2; the page header and rule must
        // be picked from the form the text really has.
        const int ok = rpt_net_build(app, l, &form);
        std::strcpy(header, form == 1 ? kNlHeaderPins : kNlHeaderXy);
        std::strcpy(rule, form == 1 ? kNlRulePins : kNlRuleXy);
        return ok;
    });
}

// ---- the form dialog and the window ------------------------------------------------

namespace {

constexpr int kNlFormPins = 1201;
constexpr int kNlFormXy = 1202;

// Ends with 1 or 2 for the chosen form and 0 for Cancel, the values rpt_select_form tests for.
// CheckRadioButton takes a range of IDs, so the two button IDs must stay adjacent.
LRESULT nl_form_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        CheckRadioButton(dialog, kNlFormPins, kNlFormXy, kNlFormPins);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK)
            EndDialog(dialog, IsDlgButtonChecked(dialog, kNlFormXy) == BST_CHECKED ? 2 : 1);
        else if (LOWORD(wp) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

RptWindow g_nl_window{};

// column runs from 0 to 4. The returned pointer leads into the record's rows and is valid only
// until the record is freed.
const char* nl_cell(void* record, int row, int column)
{
    const NetlistRow& w = static_cast<NetlistReport*>(record)->rows[row];
    return column == 0 ? w.net : w.member[column - 1];
}

const char* nl_name(void* record, int row)
{
    return static_cast<NetlistReport*>(record)->rows[row].net;
}

void nl_init(RptWindow* w, HWND dialog)
{
    if (!net_first(w->app)) {
        rpt_window_refuse(w->app, dialog, "No Net in this project!", kNlCaption);
        return;
    }
    // Without components coordinates are the only choice, so the form dialog is skipped.
    // Cancelling it turns form into 0, which closes the report window before a record exists.
    int form = 2;
    if (cmp_first(w->app)) {
        form = rpt_select_form(dialog, 2, &form) ? form : 0;
        if (form == 0) {
            EndDialog(dialog, 0);
            return;
        }
    }
    for (int c = 1; c <= 4; ++c)
        SetDlgItemText(dialog, kRptHeading + c, form == 1 ? "Refdes:Pin" : "X:Y");
    NetlistReport* r = nl_new(w->app, form);
    if (!r) {
        rpt_window_refuse(w->app, dialog, nullptr, kNlCaption);
        return;
    }
    w->record = r;
    rpt_net_fill(w->app, r);
    rpt_window_show(w, dialog, &r->head, RptView{r->last + 1, 0, 0, 5, nl_cell, r, nl_name}, 1);
}

void nl_free_record(void* record) { nl_free(static_cast<NetlistReport*>(record)); }

void nl_options(const RptWindow* w, int* form, int*, int*)
{
    *form = w->record ? static_cast<const NetlistReport*>(w->record)->form : 2;
}

LRESULT nl_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return rpt_window_proc(&g_nl_window, dialog, msg, wp, lp);
}

}  // namespace

// Returns 0 and leaves *form untouched on Cancel, and also when the dialog can't be opened, since
// DialogBox then returns 0 or -1.
int rpt_select_form(HWND owner, int, int* form)
{
    const LRESULT r = DialogBox(nullptr, "SELECT_REPORT_DLG", owner, nl_form_proc);
    if (r != 1 && r != 2)
        return 0;
    *form = int(r);
    return 1;
}

int cmd_report_net(AppState* app)
{
    // Set before rpt_command, because nl_proc gets no AppState and works through this global.
    g_nl_window = RptWindow{app, nullptr, {}, 10592, 10591, true, nl_init, nl_free_record, nl_options, nullptr};
    return rpt_command(app, "REPORT: Netlist...", "REPORT_NETLIST_DLG", nl_proc);
}
