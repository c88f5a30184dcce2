// Test point report: net by net, how many vias, surface pads and component
// pins the net has and how many of them carry a test point ("<-" where not
// all do), with totals; its text, save and print commands and window.
#include <cstdio>
#include <cstring>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/records.h"
#include "testfix/testfix.h"

using namespace plat;

struct TestPointRow {
    char net[21];
    char thru[13];
    char surface[13];
    char pins[13];
};

struct TestPointReport {
    ReportHead head;
    char totals[3][13];
    int nets;
    TestPointRow* rows;
};

namespace {

const char* const kTptHeader = "NetName               ThruHole          Surface Pad       Component Pin\n"
                               "                      Total-Tested      Total-Tested      Total-Tested";
const char* const kTptRule = "====================  ============      ============      ============";
const char* const kTptCaption = "Report Test Points";
constexpr int kTptObjThruPin = 1;
constexpr int kTptObjSmtPin = 2;
constexpr int kTptObjVia = 3;
constexpr int kTptObjPad = 4;

// totals and tested counts of one net: vias, pads, pins
void tpt_net_counts(NetRec* net, int total[3], int tested[3])
{
    total[0] = 0;
    if (ListHead* vias = net_vias(net))
        for (auto* v = static_cast<Via*>(vias->first); v; v = v->next)
            ++total[0];
    total[1] = 0;
    if (ListHead* pads = net_pads(net))
        for (auto* p = static_cast<PadNode*>(pads->first); p; p = p->next)
            ++total[1];
    total[2] = 0;
    for (void* r = net_pin_ref_first(net); r; r = net_pin_ref_next(r))
        ++total[2];
    tested[0] = tested[1] = tested[2] = 0;
    for (auto* tp = static_cast<TestPoint*>(net_test_point_first(net)); tp;
         tp = static_cast<TestPoint*>(net_test_point_next(tp))) {
        if (tp->objcode == kTptObjVia)
            ++tested[0];
        else if (tp->objcode == kTptObjPad)
            ++tested[1];
        else if (tp->objcode == kTptObjThruPin || tp->objcode == kTptObjSmtPin)
            ++tested[2];
    }
}

void tpt_pair(char* out, int total, int tested, bool marker)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d - %d%s", total, tested, marker && total != tested ? "<-" : "");
    rpt_copy(out, 13, text);
}

void tpt_free(TestPointReport* r)
{
    if (!r)
        return;
    if (r->rows)
        mem_free(r->rows, std::uint32_t(sizeof(TestPointRow) * r->nets));
    mem_free(r, sizeof(TestPointReport));
}

TestPointReport* tpt_new(AppState* app)
{
    auto* r = static_cast<TestPointReport*>(rpt_alloc(sizeof(TestPointReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++r->nets;
    if (r->nets > 0) {
        r->rows = static_cast<TestPointRow*>(rpt_alloc(std::uint32_t(sizeof(TestPointRow) * r->nets)));
        if (!r->rows) {
            tpt_free(r);
            return nullptr;
        }
        std::memset(r->rows, 0, sizeof(TestPointRow) * r->nets);
    }
    rpt_head_fill(app, &r->head);
    return r;
}

}  // namespace

int rpt_testpt_fill(AppState* app, TestPointReport* r)
{
    int sum_total[3] = {0, 0, 0}, sum_tested[3] = {0, 0, 0};
    int i = 0;
    for (NetRec* net = net_first(app); net && i < r->nets; net = net_next(net), ++i) {
        TestPointRow& w = r->rows[i];
        rpt_copy(w.net, int(sizeof w.net), net->name);
        int total[3], tested[3];
        tpt_net_counts(net, total, tested);
        tpt_pair(w.thru, total[0], tested[0], true);
        tpt_pair(w.surface, total[1], tested[1], true);
        tpt_pair(w.pins, total[2], tested[2], true);
        for (int k = 0; k < 3; ++k) {
            sum_total[k] += total[k];
            sum_tested[k] += tested[k];
        }
    }
    for (int k = 0; k < 3; ++k)
        tpt_pair(r->totals[k], sum_total[k], sum_tested[k], false);
    return i;
}

int rpt_testpt_all_tested(AppState* app)
{
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        int total[3], tested[3];
        tpt_net_counts(net, total, tested);
        for (int k = 0; k < 3; ++k)
            if (total[k] != tested[k])
                return 0;
    }
    return 1;
}

int rpt_testpt_build(AppState* app, TextLineList* lines)
{
    if (!net_first(app))
        return 0;
    TestPointReport* r = tpt_new(app);
    if (!r)
        return 0;
    rpt_testpt_fill(app, r);
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    rpt_add(&t, kTptHeader);
    rpt_add(&t, kTptRule);
    const char* const format = "%-20s  %-12s      %-12s      %-12s";
    for (int i = 0; i < r->nets; ++i)
        rpt_addf(&t, format, r->rows[i].net, r->rows[i].thru, r->rows[i].surface, r->rows[i].pins);
    rpt_add(&t, kTptRule);
    rpt_addf(&t, format, "Totals:", r->totals[0], r->totals[1], r->totals[2]);
    tpt_free(r);
    return t.ok;
}

int mc_report_testpt_save(AppState* app, const char* path)
{
    return rpt_save_built(app, path, kTptCaption, [&](TextLineList* l) { return rpt_testpt_build(app, l); });
}

int mc_report_testpt_print(AppState* app)
{
    return rpt_print_built(app, "Test Points Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, kTptHeader);
        std::strcpy(rule, kTptRule);
        return rpt_testpt_build(app, l);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

constexpr int kTptMessage = 1014;

AppState* g_tpt_app = nullptr;
TestPointReport* g_tpt = nullptr;
RptView g_tpt_view{};

const char* tpt_cell(void* record, int row, int column)
{
    const TestPointRow& w = static_cast<TestPointReport*>(record)->rows[row];
    const char* const cells[] = {w.net, w.thru, w.surface, w.pins};
    return cells[column];
}

void tpt_init(HWND dialog)
{
    ui_window_center(dialog);
    if (!net_first(g_tpt_app)) {
        rpt_window_refuse(g_tpt_app, dialog, "No net in this project!", kTptCaption);
        return;
    }
    g_tpt = tpt_new(g_tpt_app);
    if (!g_tpt) {
        rpt_window_refuse(g_tpt_app, dialog, nullptr, kTptCaption);
        return;
    }
    rpt_testpt_fill(g_tpt_app, g_tpt);
    SetDlgItemText(dialog, kRptProject, g_tpt->head.project);
    SetDlgItemText(dialog, kRptDate, g_tpt->head.date);
    SetDlgItemText(dialog, kTptMessage, rpt_testpt_all_tested(g_tpt_app) ? "All features are tested."
                                                                          : "Look for '<-' for features not tested.");
    for (int k = 0; k < 3; ++k)
        SetDlgItemText(dialog, kRptTotal1 + k, g_tpt->totals[k]);
    g_tpt_view = RptView{g_tpt->nets, 0, 0, 4, tpt_cell, g_tpt, nullptr};
    rpt_view_reset(dialog, &g_tpt_view);
    // this window scrolls to the nets less 13
    g_tpt_view.max = g_tpt->nets - 13 < 0 ? -1 : g_tpt->nets - 13;
    SetScrollRange(GetDlgItem(dialog, kRptScroll), SB_CTL, 0, g_tpt_view.max > 0 ? g_tpt_view.max : 0, TRUE);
}

void tpt_forget()
{
    tpt_free(g_tpt);
    g_tpt = nullptr;
}

LRESULT tpt_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tpt_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        if (g_tpt)
            rpt_view_scroll(dialog, &g_tpt_view, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        if (rpt_window_buttons(dialog, LOWORD(wp), RptButtons{g_tpt_app, 10638, 10637, 0, 0, 0, false, tpt_forget}))
            return TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_report_testpt(AppState* app)
{
    g_tpt_app = app;
    return rpt_command(app, "REPORT: Test Points...", "REPORT_TESTPT_DLG", tpt_proc);
}
