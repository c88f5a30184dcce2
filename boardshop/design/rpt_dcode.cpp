// D-code report: for each used aperture of the D-code table, how many
// flashes and draws use it on one layer, every layer or every layer that is
// not Off (repeated over the panel's step images), with totals; its text,
// save and print commands and window.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

using namespace plat;

// Counts how often each aperture is used and turns the counts into text rows for a file, a
// printout or a window. rpt_dcode_count walks the flashes and items of the chosen layers into a
// DcodeReport, and rpt_dcode_fill then formats the entries worth showing into DcodeRow strings, so
// the count has to run before the fill. Both consumers go through dcr_recount: rpt_dcode_build,
// which makes and frees its own report, and the window, which keeps one report as its record and
// recounts it whenever a choice changes.
struct DcodeRow {
    char dcode[5];
    char type[21];
    char size[80];
    char angle[8];
    char flashes[8];
    char draws[8];
};

struct DcodeCount {
    std::int32_t flashes;
    std::int32_t draws;
};

// Its counts array makes this a large object, so dcr_new takes it from the heap and zeroes it. It
// owns rows, and dcr_free releases both blocks.
struct DcodeReport {
    ReportHead head;
    // Also gives the byte size of the rows block when it is freed, so it must not change after
    // dcr_new.
    int used;                         // rows allocated
    DcodeCount counts[9990];          // indexed like the aperture table
    std::int32_t total_flashes;
    std::int32_t total_draws;
    // Index of the last filled row, -1 when the fill produced none; loops over the rows run from 0
    // to last inclusive.
    int last;
    int max;
    int top;
    int undefined_only;
    // Consulted while layer is null; a single chosen layer is counted whatever its status.
    int all_on;
    LayerRec* layer;                  // none: every layer
    DcodeRow* rows;
};

namespace {

const char* const kDcrHeader =
    "Dcode  Type                 Size                                 Angle   Flashes    Draws";
const char* const kDcrRule =
    "=====  ==================== ===================================  ======  =======   =======";
const char* const kDcrCaption = "Report Dcode";
constexpr int kDcrStatusOff = 1;

// The entries the design uses, marked afresh: the marks are kept up to date
// only where a command asks for them.
int dcr_used_count(AppState* app, ApertureTable* table)
{
    apt_table_mark_used_design(table, app);
    int n = 0;
    const int highest = apt_table_highest(table);
    for (int i = 0; i <= highest; ++i)
        if (apt_table_is_used(table, i))
            ++n;
    return n;
}

// An index that counts: used and, with the flag, holding the undefined aperture.
int dcr_listed(const DcodeReport* r, ApertureTable* table, int index)
{
    // With undefined_only set, a used entry that has a real aperture is left out of both the rows
    // and the totals, although its uses are still counted.
    return apt_table_is_used(table, index) && (!r->undefined_only || apt_table_entry_undefined(table, index));
}

// 0 when a walk ran out of memory
int dcr_count_layer(AppState* app, DcodeReport* r, LayerRec* layer)
{
    const int highest = apt_table_highest(app->apertures);
    FlashWalk* flashes = nullptr;
    WalkFlash flash{};
    // repeated over the panel's step images; a design without images once
    const bool steps = pnl_image_count(app->panel) > 0;
    // The step and plain variants differ in how the walk starts; the same next call continues
    // either one. An aperture index outside 0 to highest has no table entry and is skipped.
    int s = steps ? walk_flash_first_steps(app, layer, &flashes, &flash) : walk_flash_first(app, layer, &flashes, &flash);
    for (; s == kWalkDelivered; s = walk_flash_next(app, flashes, &flash))
        if (flash.aperture >= 0 && flash.aperture <= highest)
            ++r->counts[flash.aperture].flashes;
    // Counts added before the failure stay in the report; the caller learns of the incomplete
    // result through the 0.
    if (s == kWalkNoMemory) {
        rpt_memory_out();
        return 0;
    }
    ItemWalk* items = nullptr;
    WalkDesc desc{};
    for (s = steps ? walk_items_first_steps(app, layer, &items, &desc) : walk_items_first(app, layer, &items, &desc);
         s == kWalkDelivered; s = walk_items_next(app, items, &desc)) {
        if (desc.aperture < 0 || desc.aperture > highest)
            continue;
        // An item counts as one draw unless it is a line or a rectangle. A line counts its
        // segments, so 5 vertices give 4 draws and a single vertex gives 0; a rectangle counts its
        // 4 edges.
        int draws = 1;
        if (desc.kind == kItemLine)
            draws = desc.vertex_count > 1 ? desc.vertex_count - 1 : 0;
        else if (desc.kind == kItemRect)
            draws = 4;
        r->counts[desc.aperture].draws += draws;
    }
    if (s == kWalkNoMemory) {
        rpt_memory_out();
        return 0;
    }
    return 1;
}

}  // namespace

// Starts from cleared counts, so it can be repeated on the same report without adding to the
// earlier result. A given layer takes precedence over r->all_on.
int rpt_dcode_count(AppState* app, LayerRec* layer, DcodeReport* r)
{
    ApertureTable* table = app->apertures;
    const int highest = apt_table_highest(table);
    for (int i = 0; i <= highest && i < 9990; ++i)
        r->counts[i] = DcodeCount{0, 0};
    int ok = 1;
    if (layer) {
        ok = dcr_count_layer(app, r, layer);
    } else {
        // The loop ends at the first layer whose walk runs out of memory, and ok carries that
        // failure to the return value.
        for (LayerRec* l = lyr_first(app->current_list); l && ok; l = lyr_next(l))
            if (!r->all_on || lyr_status(l) != kDcrStatusOff)
                ok = dcr_count_layer(app, r, l);
    }
    r->total_flashes = r->total_draws = 0;
    // Totals are summed from the finished counts through the same dcr_listed test as the rows, so
    // they agree with what the report shows when undefined_only is set.
    for (int i = 0; i <= highest && i < 9990; ++i)
        if (dcr_listed(r, table, i)) {
            r->total_flashes += r->counts[i].flashes;
            r->total_draws += r->counts[i].draws;
        }
    return ok;
}

// Formats the counts left by rpt_dcode_count and returns the number of rows written. Rows are
// packed: with uses at indexes 0 and 7 alone, they become rows 0 and 1 and last is 1.
int rpt_dcode_fill(AppState* app, DcodeReport* r)
{
    ApertureTable* table = app->apertures;
    const int highest = apt_table_highest(table);
    const int unit = app->settings->unit_system;
    const int resolution = app->settings->resolution;
    int row = 0;
    // The row limit matters because rows was sized from the used marks when the report was made;
    // should more entries qualify later, the loop stops at the end of the block.
    for (int i = 0; i <= highest && i < 9990 && row < r->used; ++i) {
        // An entry can be marked used by the design and still have no use on the chosen layers; it
        // gets no row.
        if (!dcr_listed(r, table, i) || (r->counts[i].flashes == 0 && r->counts[i].draws == 0))
            continue;
        Aperture* a = apt_table_get(table, i);
        DcodeRow& w = r->rows[row++];
        std::snprintf(w.dcode, sizeof w.dcode, "%4d", apt_dcode_of_index(i));
        rpt_copy(w.type, int(sizeof w.type), a ? apt_type_name(a) : "");
        char size[512] = "";
        // An entry without an aperture still gets a row with its D-code and counts; its type, size
        // and angle stay empty.
        if (a)
            apt_describe(a, size, unit, resolution);
        rpt_copy(w.size, int(sizeof w.size), size);
        rpt_copy(w.angle, int(sizeof w.angle), a ? unit_format_fixed(apt_rotation(a), resolution) : "");
        // The cell holds seven characters and the terminator, so 42 is stored as five spaces and
        // "42", which keeps the numbers right-aligned.
        std::snprintf(w.flashes, sizeof w.flashes, "%7d", int(r->counts[i].flashes));
        std::snprintf(w.draws, sizeof w.draws, "%7d", int(r->counts[i].draws));
    }
    r->last = row - 1;
    return row;
}

namespace {

// Returns null when either allocation fails, leaving nothing allocated. With no used aperture it
// still returns a report, with rows null. dcr_used_count has to run first because it refreshes the
// marks that dcr_listed reads later.
DcodeReport* dcr_new(AppState* app)
{
    auto* r = static_cast<DcodeReport*>(rpt_alloc(sizeof(DcodeReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->used = dcr_used_count(app, app->apertures);
    if (r->used > 0) {
        r->rows = static_cast<DcodeRow*>(rpt_alloc(std::uint32_t(sizeof(DcodeRow) * r->used)));
        if (!r->rows) {
            mem_free(r, sizeof(DcodeReport));
            return nullptr;
        }
        std::memset(r->rows, 0, sizeof(DcodeRow) * r->used);
    }
    rpt_head_fill(app, &r->head);
    r->last = -1;
    return r;
}

void dcr_free(DcodeReport* r)
{
    if (!r)
        return;
    if (r->rows)
        mem_free(r->rows, std::uint32_t(sizeof(DcodeRow) * r->used));
    mem_free(r, sizeof(DcodeReport));
}

int dcr_recount(AppState* app, DcodeReport* r)
{
    const int ok = rpt_dcode_count(app, r->layer, r);
    // The fill runs even after a failed count, so rows and last match the counts there are;
    // rpt_dcode_build then discards them, while the window displays them.
    rpt_dcode_fill(app, r);
    return ok;
}

}  // namespace

// Returns 0 without an aperture table or when memory runs out. A negative layer_number leaves the
// layer unset, and all_on then decides which layers are counted.
int rpt_dcode_build(AppState* app, TextLineList* lines, int layer_number, int all_on, int undefined_only)
{
    if (!app->apertures)
        return 0;
    DcodeReport* r = dcr_new(app);
    if (!r)
        return 0;
    r->all_on = all_on ? 1 : 0;
    r->undefined_only = undefined_only ? 1 : 0;
    if (layer_number >= 0)
        r->layer = lyr_find(app->current_list, layer_number);
    if (!dcr_recount(app, r)) {
        dcr_free(r);
        return 0;
    }
    // The result of writing the head seeds the status that is returned at the end.
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    if (r->layer)
        rpt_addf(&t, "Layer: %s", lyr_name(r->layer));
    else
        rpt_add(&t, r->all_on ? "Layer: All On Layers" : "Layer: All Layers");
    rpt_add(&t, kDcrHeader);
    rpt_add(&t, kDcrRule);
    for (int i = 0; i <= r->last; ++i) {
        const DcodeRow& w = r->rows[i];
        rpt_addf(&t, "%-4s   %-20s %-35s  %-5s  %7s  %7s", w.dcode, w.type, w.size, w.angle, w.flashes, w.draws);
    }
    rpt_add(&t, "=======================================================================  =======   =======");
    rpt_addf(&t, "                                                                Totals: %7d  %7d",
             int(r->total_flashes), int(r->total_draws));
    dcr_free(r);
    return t.ok;
}

int mc_report_dcode_save(AppState* app, const char* path, int layer, int all_on, int undefined_only)
{
    return rpt_save_built(app, path, kDcrCaption,
                          [&](TextLineList* l) { return rpt_dcode_build(app, l, layer, all_on, undefined_only); });
}

// The column header and rule are copied into the buffers the printing code hands over, besides
// standing in the built text itself.
int mc_report_dcode_print(AppState* app, int layer, int all_on, int undefined_only)
{
    return rpt_print_built(app, "Dcode Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, kDcrHeader);
        std::strcpy(rule, kDcrRule);
        return rpt_dcode_build(app, l, layer, all_on, undefined_only);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

// The window procedure has no parameter for its state, so dcr_proc passes this one object;
// cmd_report_dcode resets it before opening the dialog.
RptWindow g_dcr_window{};

const char* dcr_cell(void* record, int row, int column)
{
    const DcodeRow& w = static_cast<DcodeReport*>(record)->rows[row];
    // The order must match the six columns announced in dcr_show and the dialog's headings.
    // Neither row nor column is checked here.
    const char* const cells[] = {w.dcode, w.type, w.size, w.angle, w.flashes, w.draws};
    return cells[column];
}

// Recounts before building the view, because the row count comes from last. A count that ran out
// of memory is not treated apart: the window shows what was counted.
void dcr_show(RptWindow* w, HWND dialog)
{
    auto* r = static_cast<DcodeReport*>(w->record);
    char date[32];
    rpt_copy(r->head.date, int(sizeof r->head.date), rpt_date_text(date));
    SetDlgItemText(dialog, kRptDate, r->head.date);
    dcr_recount(w->app, r);
    w->view = RptView{r->last + 1, 0, 0, 6, dcr_cell, r, nullptr};
    rpt_view_reset(dialog, &w->view);
    char text[16];
    std::snprintf(text, sizeof text, "%7d", int(r->total_flashes));
    SetDlgItemText(dialog, kRptTotal1, text);
    std::snprintf(text, sizeof text, "%7d", int(r->total_draws));
    SetDlgItemText(dialog, kRptTotal2, text);
}

void dcr_init(RptWindow* w, HWND dialog)
{
    AppState* app = w->app;
    // Tested before dcr_new so that an empty project is refused with its own message, separate
    // from the refusal for lack of memory.
    if (!app->apertures || dcr_used_count(app, app->apertures) == 0) {
        rpt_window_refuse(app, dialog, "No Dcode in this project!", kDcrCaption);
        return;
    }
    auto* r = dcr_new(app);
    if (!r) {
        rpt_window_refuse(app, dialog, nullptr, kDcrCaption);
        return;
    }
    w->record = r;
    SetDlgItemText(dialog, kRptProject, r->head.project);
    HWND list = GetDlgItem(dialog, kRptLayers);
    // These two entries must stay at positions 0 and 1: dcr_choose_layer recognises them by
    // position and reads a layer number from the later ones.
    SendMessage(list, CB_ADDSTRING, 0, LPARAM("All Layers"));
    SendMessage(list, CB_ADDSTRING, 0, LPARAM("All On Layers"));
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_status(l) == 0) {
            char label[128] = "";
            lyr_label(l, label);
            const LRESULT i = SendMessage(list, CB_ADDSTRING, 0, LPARAM(label));
            SendMessage(list, CB_SETITEMDATA, WPARAM(i), LPARAM(l->number));
        }
    SendMessage(list, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first display has to be requested here.
    dcr_show(w, dialog);
}

void dcr_choose_layer(RptWindow* w, HWND dialog)
{
    HWND list = GetDlgItem(dialog, kRptLayers);
    const LRESULT i = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR)
        return;
    auto* r = static_cast<DcodeReport*>(w->record);
    // Both settings are rewritten on each choice, so moving from a single layer back to "All
    // Layers" leaves nothing of the old filter behind.
    r->layer = nullptr;
    r->all_on = i == 1;
    if (i >= 2)
        r->layer = lyr_find(w->app->current_list, int(SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0)));
    dcr_show(w, dialog);
}

void dcr_free_record(void* record) { dcr_free(static_cast<DcodeReport*>(record)); }

// Translates the record into the arguments rpt_dcode_build takes: -1 means no single layer.
// Without a record it yields -1, 0, 0, which is every layer and no undefined filter.
void dcr_options(const RptWindow* w, int* layer, int* all_on, int* undefined_only)
{
    const auto* r = static_cast<const DcodeReport*>(w->record);
    *layer = r && r->layer ? r->layer->number : -1;
    *all_on = r ? r->all_on : 0;
    *undefined_only = r ? r->undefined_only : 0;
}

void dcr_command(RptWindow* w, HWND dialog, int id, int notification)
{
    auto* r = static_cast<DcodeReport*>(w->record);
    if (id == kRptLayers) {
        if (r && notification == CBN_SELCHANGE)
            dcr_choose_layer(w, dialog);
    } else if (id == kRptExtra) {
        // The flag in the record is the state; the check box is set from it, and the report is
        // then recounted because the filter changes both rows and totals.
        r->undefined_only = !r->undefined_only;
        CheckDlgButton(dialog, kRptExtra, r->undefined_only ? BST_CHECKED : BST_UNCHECKED);
        dcr_show(w, dialog);
    }
}

LRESULT dcr_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return rpt_window_proc(&g_dcr_window, dialog, msg, wp, lp);
}

}  // namespace

int cmd_report_dcode(AppState* app)
{
    // The initialisers are positional, so they must follow the member order of RptWindow. The
    // record starts null and dcr_init supplies it once the dialog exists.
    g_dcr_window = RptWindow{app, nullptr, {}, 10586, 10585, true, dcr_init, dcr_free_record, dcr_options, dcr_command};
    return rpt_command(app, "REPORT: Dcode...", "REPORT_DCODE_DLG", dcr_proc);
}
