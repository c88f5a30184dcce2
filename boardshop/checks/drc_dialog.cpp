// The DRC dialog DRC_DLG: chooses or adds a pass, edits a working copy of it
// (checks, values, D-code filters, layers), loads and saves rules files,
// names the error file and starts the run. The copy's differences from its
// stored pass go out as pass macro commands on Run, Save or a switch of
// passes, so a recorded macro replays the set-up without the dialog. Two
// small dialogs serve it: DRC_ADDPASS_DLG (a new pass name) and DRC_LYR_DLG
// (several entries chosen from a list).
#include "checks/checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/plat.h"

namespace {

enum : int {
    kDdLoad = 1001, kDdSave = 1002, kDdPassList = 1003, kDdAddPass = 1004, kDdDeletePass = 1005,
    kDdDeleteOld = 1101, kDdDeleteFile = 1102, kDdErrorFile = 1103, kDdBrowse = 1104,
    kDdClearances = 1201, kDdTrackTrack = 1202,
    kDdLayerList = 1301, kDdLayerAdd = 1302, kDdLayerDelete = 1303,
    kDdDcode = 1701, kDdTool = 1702,
    kDdPlatedCopper = 1803, kDdUnplatedCopper = 1805, kDdCopperCombo = 1808, kDdRefresh = 1809,
    kDdRun = 1901, kDdSaveClose = 1902, kDdCancel = 1903,
    kDdAddName = 2001, kDdAddOk = 2002, kDdAddCancel = 2003,
    kDdPickList = 3001, kDdPickOk = 3002, kDdPickCancel = 3003,
};
constexpr int kDdReportKind = 1004;  // "DRC Report Files"
constexpr int kDdText = 79;          // characters a value, filter or pass name keeps
constexpr int kDdFileText = 259;     // characters of the error file name
constexpr const char* kDdTitle = "DRC";
constexpr const char* kDdInvalid =
    "The pass being displayed had invalid settings for the current database.\n\n"
    "Settings have been updated for this database.";
constexpr const char* kDdSaveQuestion = "Changes have been made to the current pass.\n\nSave changes?";

// Layer types the dialog looks for.
constexpr int kDdTop = 0, kDdNegPlane = 2, kDdBottom = 3, kDdGraphic = 4, kDdBorder = 6;
constexpr int kDdMaskTop = 11, kDdMaskBot = 12, kDdNcData = 21;

// When a check can be used in the current design.
enum DdAvail { kDdAlways, kDdOutline, kDdTopMask, kDdBotMask, kDdDrillMask, kDdDrillPad, kDdSpecial };

// A check: its box, value and filter edits (0 none), enable bit and fields.
struct DdCheck {
    int box, value, filter;
    std::uint32_t DrcPass::*word;
    std::uint32_t bit;
    std::int32_t DrcPass::*field;
    char (DrcPass::*text)[kDrcTextSize];
    DdAvail avail;
};
const DdCheck kDdChecks[] = {
    {1202, 1203, 1204, &DrcPass::checks, DRCF_TRKTRK, &DrcPass::trk2trk, &DrcPass::t2t_filter, kDdAlways},
    {1205, 1206, 1207, &DrcPass::checks, DRCF_TRKPAD, &DrcPass::trk2pad, &DrcPass::t2p_filter, kDdAlways},
    {1208, 1209, 1210, &DrcPass::checks, DRCF_PADPAD, &DrcPass::pad2pad, &DrcPass::p2p_filter, kDdAlways},
    {1211, 1212, 0, &DrcPass::checks, DRCF_OUTLINE, &DrcPass::outline, nullptr, kDdOutline},
    {1213, 1214, 1215, &DrcPass::checks, DRCF_MINTRK, &DrcPass::min_trk, &DrcPass::min_trk_filter, kDdAlways},
    {1216, 1217, 1218, &DrcPass::checks, DRCF_MINPAD, &DrcPass::min_pad, &DrcPass::min_pad_filter, kDdAlways},
    {1219, 0, 0, &DrcPass::checks, DRCF_REDUNPAD, nullptr, nullptr, kDdAlways},
    {1402, 1403, 0, &DrcPass::ring_checks, DRCF_PADMASK_TOP, &DrcPass::pad2mask_top, nullptr, kDdTopMask},
    {1404, 1405, 0, &DrcPass::ring_checks, DRCF_PADMASK_BOT, &DrcPass::pad2mask_bot, nullptr, kDdBotMask},
    {1501, 1502, 0, &DrcPass::ring_checks, DRCF_DRILLMASK, &DrcPass::drill2mask, nullptr, kDdDrillMask},
    {1601, 1602, 0, &DrcPass::ring_checks, DRCF_DRILLPAD, &DrcPass::drill2pad, nullptr, kDdDrillPad},
    {1801, 0, 0, &DrcPass::special_checks, DRCF_DRILLWOPAD, nullptr, nullptr, kDdSpecial},
    {1802, 0, 0, &DrcPass::special_checks, DRCF_PADWODRILL, nullptr, nullptr, kDdSpecial},
    {1803, 1804, 0, &DrcPass::special_checks, DRCF_PLDRILLCOP, &DrcPass::drills2copper, nullptr, kDdSpecial},
    {1805, 1806, 0, &DrcPass::special_checks, DRCF_UPLDRILLCOP, &DrcPass::upl_drills2copper, nullptr, kDdSpecial},
};

// The filters shared by several checks.
struct DdFilter {
    int id;
    char (DrcPass::*text)[kDrcTextSize];
};
const DdFilter kDdFilters[] = {{kDdDcode, &DrcPass::ar_dcode_filter}, {kDdTool, &DrcPass::ar_drill_filter}};

// The layer combos: which layers they list and the check they belong to.
enum DdList { kDdDrills, kDdMasks, kDdPads };
struct DdCombo {
    int id;
    DrcLayerSel DrcPass::*sel;
    DdList list;
    DdAvail avail;
};
const DdCombo kDdCombos[] = {
    {1503, &DrcPass::drill2mask_drill_lyr, kDdDrills, kDdDrillMask},
    {1504, &DrcPass::drill2mask_mask_lyr, kDdMasks, kDdDrillMask},
    {1603, &DrcPass::drill2pad_drill_lyr, kDdDrills, kDdDrillPad},
    {1604, &DrcPass::drill2pad_pad_lyr, kDdPads, kDdDrillPad},
    {1807, &DrcPass::spchk_drill_lyr, kDdDrills, kDdSpecial},
    {kDdCopperCombo, &DrcPass::spchk_copper_lyr, kDdPads, kDdSpecial},
};

// The fixed entries after the layers of a combo: types and groups, by code.
struct DdType {
    int type, subtype;
};
const DdType kDdDrillTypes[] = {{21, 0}, {21, 1}};
const DdType kDdMaskTypes[] = {{37, 0}, {11, 0}, {12, 0}};
const DdType kDdPadTypes[] = {{32, 0}, {33, 0}, {34, 0}, {35, 0}, {36, 0}, {0, 0}, {1, 0}, {3, 0}, {14, 0}, {2, 0}};

struct DdState {
    AppState* app = nullptr;
    DrcPass* copy = nullptr;     // the working copy; keeps its stored pass's pass_id
    bool reading_value = false;  // a value edit's loss of focus is being handled
    unsigned defaulted = 0;      // combos (bit per kDdCombos entry) whose empty selector took the default
};
DdState dd;

bool dd_electrical_type(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }
bool dd_mask_type(int type) { return type == kDdMaskTop || type == kDdMaskBot; }

bool dd_has_type(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == type)
            return true;
    return false;
}

bool dd_has_electrical(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (dd_electrical_type(lyr_type(l)))
            return true;
    return false;
}

bool dd_available(AppState* app, DdAvail avail)
{
    switch (avail) {
    case kDdAlways:
        return true;
    case kDdOutline:
        return dd_has_type(app, kDdBorder);
    case kDdTopMask:
        return dd_has_type(app, kDdTop) && dd_has_type(app, kDdMaskTop);
    case kDdBotMask:
        return dd_has_type(app, kDdBottom) && dd_has_type(app, kDdMaskBot);
    case kDdDrillMask:
        if (!dd_has_type(app, kDdNcData))
            return false;
        return dd_has_electrical(app) ? dd_has_type(app, kDdMaskTop) || dd_has_type(app, kDdMaskBot)
                                      : dd_has_type(app, kDdGraphic);
    case kDdDrillPad:
    case kDdSpecial:
        return dd_has_type(app, kDdNcData) && (dd_has_electrical(app) || dd_has_type(app, kDdGraphic));
    }
    return false;
}

// the name of a type or group entry: a group's own, a type's in brackets
std::string dd_type_text(int type, int subtype)
{
    if (type >= 32 && type <= 40)
        return lyr_class_name(type);
    return std::string("[") + lyr_type_name(type, subtype) + "]";
}

std::string dd_layer_label(LayerRec* layer)
{
    char label[64] = "";
    lyr_label(layer, label);
    return label;
}

// a selector as the dialog names it; empty for an empty selector
std::string dd_sel_name(const DrcLayerSel& sel)
{
    if (sel.layer)
        return dd_layer_label(sel.layer);
    if (sel.type < 0)
        return "";
    return dd_type_text(sel.type, sel.nc_subtype);
}

// an entry's text made into a selector; false when it names nothing
bool dd_sel_from_text(AppState* app, const char* text, DrcLayerSel* sel)
{
    if (text[0] == '[') {
        int subtype = 0;
        const int type = lyr_parse_type(text, &subtype);
        if (type < 0)
            return false;
        drc_layer_sel_set(sel, nullptr, type, subtype);
        return true;
    }
    LayerRec* layer = lyr_find_by_label(app->current_list, text);
    if (!layer)
        return false;
    drc_layer_sel_set(sel, layer, -1, 0);
    return true;
}

bool dd_sel_empty(const DrcLayerSel& sel) { return !sel.layer && sel.type < 0; }

void dd_sel_clear(DrcLayerSel* sel) { drc_layer_sel_set(sel, nullptr, -1, 0); }

// A selector holds when its layer is still listed, its type or group
// matches a listed layer, or it is an entry of the layers chain without
// either.
bool dd_sel_holds(AppState* app, const DrcLayerSel& sel, bool chain_entry)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (sel.layer && sel.layer == l)
            return true;
        if (!sel.layer && sel.type >= 0 && lyr_matches(l, sel.type, sel.nc_subtype))
            return true;
    }
    return !sel.layer && sel.type < 0 && chain_entry;
}

// ---- the layers a combo lists, and its default ----------------------------------------

bool dd_lists_layer(AppState* app, DdList list, LayerRec* l)
{
    const int type = lyr_type(l);
    switch (list) {
    case kDdDrills:
        return type == kDdNcData && nc_layer_has_drills(app, l);
    case kDdMasks:
        return dd_mask_type(type) || (type == kDdGraphic && !dd_has_electrical(app));
    case kDdPads:
        return dd_electrical_type(type) || (type == kDdGraphic && !dd_has_electrical(app));
    }
    return false;
}

std::vector<std::string> dd_list_entries(AppState* app, DdList list)
{
    std::vector<std::string> out;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (dd_lists_layer(app, list, l))
            out.push_back(dd_layer_label(l));
    const DdType* first = list == kDdDrills ? kDdDrillTypes : list == kDdMasks ? kDdMaskTypes : kDdPadTypes;
    const std::size_t n = list == kDdDrills  ? std::size(kDdDrillTypes)
                          : list == kDdMasks ? std::size(kDdMaskTypes)
                                             : std::size(kDdPadTypes);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(dd_type_text(first[i].type, first[i].subtype));
    return out;
}

// the first layer of the kind that is On, else the last one that is not
LayerRec* dd_first_on_else_last(AppState* app, bool (*fits)(AppState*, LayerRec*))
{
    LayerRec* last_off = nullptr;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!fits(app, l))
            continue;
        if (l->status == 0)
            return l;
        last_off = l;
    }
    return last_off;
}

LayerRec* dd_default_layer(AppState* app, DdList list)
{
    switch (list) {
    case kDdDrills:
        return dd_first_on_else_last(
            app, [](AppState* a, LayerRec* l) { return lyr_type(l) == kDdNcData && nc_layer_has_drills(a, l) != 0; });
    case kDdMasks:
        return dd_first_on_else_last(app, [](AppState*, LayerRec* l) { return dd_mask_type(lyr_type(l)); });
    case kDdPads: {
        if (LayerRec* l = dd_first_on_else_last(
                app, [](AppState*, LayerRec* x) { return dd_electrical_type(lyr_type(x)); }))
            return l;
        LayerRec *last_on = nullptr, *last_off = nullptr;
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
            if (lyr_type(l) == kDdGraphic)
                (l->status == 0 ? last_on : last_off) = l;
        return last_on ? last_on : last_off;
    }
    }
    return nullptr;
}

// ---- small helpers on controls ---------------------------------------------------------

plat::LRESULT dd_send(plat::HWND dlg, int id, plat::UINT msg, plat::WPARAM wp = 0, plat::LPARAM lp = 0)
{
    return plat::SendDlgItemMessage(dlg, id, msg, wp, lp);
}

void dd_enable(plat::HWND dlg, int id, bool on)
{
    if (id)
        plat::EnableWindow(plat::GetDlgItem(dlg, id), on);
}

void dd_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

bool dd_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

std::string dd_text(plat::HWND dlg, int id, int keep)
{
    std::vector<char> text(std::size_t(keep) + 1, '\0');
    plat::GetDlgItemText(dlg, id, text.data(), keep + 1);
    return text.data();
}

std::string dd_combo_entry(plat::HWND dlg, int id, int at)
{
    char text[128] = "";
    if (at >= 0 && dd_send(dlg, id, plat::CB_GETLBTEXTLEN, plat::WPARAM(at)) < plat::LRESULT(sizeof text))
        dd_send(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(at), reinterpret_cast<plat::LPARAM>(text));
    return text;
}

int dd_box_style(AppState* app, const std::string& text, unsigned style)
{
    return ui_message_box_style(app, text.c_str(), kDdTitle, style);
}

// The copy differs from its stored pass by more than the defaults shown in
// selectors the pass left empty.
bool dd_changed(AppState* app)
{
    DrcPass* stored = drc_pass_find(app, dd.copy ? dd.copy->pass_id : -1);
    if (!dd.copy || !stored)
        return false;
    if (!dd.defaulted)
        return !drc_pass_equal(stored, dd.copy);
    DrcPass* shown = drc_pass_copy(stored);
    if (!shown)
        return !drc_pass_equal(stored, dd.copy);
    for (std::size_t i = 0; i < std::size(kDdCombos); ++i) {
        DrcLayerSel DrcPass::*sel = kDdCombos[i].sel;
        const DrcLayerSel& now = dd.copy->*sel;
        if ((dd.defaulted >> i & 1) && dd_sel_empty(shown->*sel))
            drc_layer_sel_set(&(shown->*sel), now.layer, now.type, now.nc_subtype);
    }
    const bool changed = !drc_pass_equal(shown, dd.copy);
    drc_pass_free(shown);
    return changed;
}

void dd_record_changes(AppState* app)
{
    if (DrcPass* stored = dd.copy ? drc_pass_find(app, dd.copy->pass_id) : nullptr)
        drc_pass_record_changes(app, stored, dd.copy);
}

void dd_ask_and_record(AppState* app)
{
    if (dd_changed(app) && dd_box_style(app, kDdSaveQuestion, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        dd_record_changes(app);
}

void dd_free_copy()
{
    drc_pass_free(dd.copy);
    dd.copy = nullptr;
    dd.defaulted = 0;
}

// ---- showing the copy -----------------------------------------------------------------------

// "Refresh negative plane image" applies to a pass that checks drills to
// copper on copper layers resolving to a negative plane.
bool dd_refresh_applies(AppState* app, DrcPass* p)
{
    if (!p || !(p->special_checks & (DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP)))
        return false;
    DrcLayerSel one = p->spchk_copper_lyr;
    one.next = nullptr;
    DrcSelChain chain = drc_sel_as_chain(&one);
    DrcSelChain layers = drc_resolve_layers(app, &chain);
    bool negative = false;
    for (DrcLayerSel* s = layers.first; s; s = s->next)
        negative = negative || lyr_type(s->layer) == kDdNegPlane;
    drc_layer_sel_list_free(&layers);
    return negative;
}

void dd_show_refresh(plat::HWND dlg)
{
    AppState* app = dd.app;
    const bool here = dd_available(app, kDdSpecial) && dd_refresh_applies(app, dd.copy);
    dd_enable(dlg, kDdRefresh, here);
    if (!dd_checked(dlg, kDdRefresh) || here)
        return;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next)
        if (dd_refresh_applies(app, p))
            return;
    dd_check(dlg, kDdRefresh, false);
}

// The check a combo's layer belongs to is on in the copy.
bool dd_combo_check_on(const DdCombo& c)
{
    constexpr std::uint32_t kSpecial = DRCF_DRILLWOPAD | DRCF_PADWODRILL | DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP;
    switch (c.avail) {
    case kDdDrillMask: return (dd.copy->ring_checks & DRCF_DRILLMASK) != 0;
    case kDdDrillPad: return (dd.copy->ring_checks & DRCF_DRILLPAD) != 0;
    default: return (dd.copy->special_checks & kSpecial) != 0;
    }
}

// Selects the selector's entry, or the default layer's (taken into the
// selector); true when the selector had to change: a layer it named is gone,
// or it was empty for a check that is on. An empty selector of a check that
// is off only shows the default, which is no fault of the pass.
bool dd_show_combo(plat::HWND dlg, const DdCombo& c)
{
    DrcLayerSel* sel = &(dd.copy->*c.sel);
    const bool was_empty = dd_sel_empty(*sel);
    const std::string name = dd_sel_name(*sel);
    const auto at = name.empty() ? plat::LRESULT(-1)
                                 : dd_send(dlg, c.id, plat::CB_FINDSTRINGEXACT, plat::WPARAM(-1),
                                           reinterpret_cast<plat::LPARAM>(name.c_str()));
    if (at >= 0) {
        dd_send(dlg, c.id, plat::CB_SETCURSEL, plat::WPARAM(at));
        return false;
    }
    LayerRec* fallback = dd_default_layer(dd.app, c.list);
    const DrcLayerSel before = *sel;
    if (fallback) {
        const std::string label = dd_layer_label(fallback);
        dd_send(dlg, c.id, plat::CB_SETCURSEL,
                plat::WPARAM(dd_send(dlg, c.id, plat::CB_FINDSTRINGEXACT, plat::WPARAM(-1),
                                     reinterpret_cast<plat::LPARAM>(label.c_str()))));
        drc_layer_sel_set(sel, fallback, -1, 0);
    } else {
        dd_send(dlg, c.id, plat::CB_SETCURSEL, plat::WPARAM(-1));
        dd_sel_clear(sel);
    }
    if (was_empty && !dd_combo_check_on(c)) {
        dd.defaulted |= 1u << (&c - kDdCombos);
        return false;
    }
    return !drc_layer_sel_equal(&before, sel);
}

void dd_show_layers(plat::HWND dlg)
{
    dd_send(dlg, kDdLayerList, plat::LB_RESETCONTENT);
    plat::HWND list = plat::GetDlgItem(dlg, kDdLayerList);
    plat::HDC dc = plat::GetDC(list);
    plat::TEXTMETRIC metrics{};
    plat::GetTextMetrics(dc, &metrics);
    int widest = 0, shown = 0;
    for (DrcLayerSel* s = dd.copy->layers.first; s; s = s->next) {
        const std::string name = dd_sel_name(*s);
        if (name.find_first_not_of(' ') == std::string::npos)
            continue;
        dd_send(dlg, kDdLayerList, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(name.c_str()));
        plat::SIZE ext{0, 0};
        plat::GetTextExtentPoint32(dc, name.c_str(), int(name.size()), &ext);
        widest = std::max(widest, int(ext.cx));
        ++shown;
    }
    plat::ReleaseDC(list, dc);
    dd_send(dlg, kDdLayerList, plat::LB_SETHORIZONTALEXTENT, plat::WPARAM(widest + int(metrics.tmAveCharWidth)));
    dd_enable(dlg, kDdLayerDelete, shown > 0);
}

// Shows the copy; true when a combo had to replace a selector.
bool dd_show(plat::HWND dlg)
{
    AppState* app = dd.app;
    DrcPass* p = dd.copy;
    for (const DdCheck& c : kDdChecks) {
        const bool available = dd_available(app, c.avail);
        const bool on = available && (p->*c.word & c.bit) != 0;
        dd_check(dlg, c.box, on);
        dd_enable(dlg, c.box, available);
        if (c.value) {
            // a check that cannot be used here shows no value
            const bool zero = !available && c.avail != kDdOutline;
            plat::SetDlgItemText(dlg, c.value, unit_format_db_cur_trimmed(app, zero ? 0 : p->*c.field));
            dd_enable(dlg, c.value, on);
        }
        if (c.filter) {
            plat::SetDlgItemText(dlg, c.filter, p->*c.text);
            dd_enable(dlg, c.filter, on);
        }
    }
    bool replaced = false;
    for (const DdCombo& c : kDdCombos) {
        const bool available = dd_available(app, c.avail);
        dd_enable(dlg, c.id, available);
        if (available)
            replaced = dd_show_combo(dlg, c) || replaced;
    }
    const bool rings = dd_available(app, kDdTopMask) || dd_available(app, kDdBotMask) ||
                       dd_available(app, kDdDrillMask) || dd_available(app, kDdDrillPad);
    plat::SetDlgItemText(dlg, kDdDcode, p->ar_dcode_filter);
    dd_enable(dlg, kDdDcode, rings);
    plat::SetDlgItemText(dlg, kDdTool, p->ar_drill_filter);
    dd_enable(dlg, kDdTool, dd_available(app, kDdDrillMask) || dd_available(app, kDdDrillPad));
    if (dd_available(app, kDdSpecial))
        dd_show_refresh(dlg);
    else
        dd_enable(dlg, kDdRefresh, false);
    const bool mm = app->settings && app->settings->unit_system == 1;
    char title[160];
    std::snprintf(title, sizeof title, mm ? "Clearances (mm) - %s" : "Clearances (mils) - %s", p->name);
    plat::SetDlgItemText(dlg, kDdClearances, title);
    dd_show_layers(dlg);
    return replaced;
}

void dd_fill_passes(plat::HWND dlg, int select_id)
{
    dd_send(dlg, kDdPassList, plat::LB_RESETCONTENT);
    int count = 0;
    // the copy's entry under the copy's name (a rules file read into it names it)
    for (DrcPass* p = drc_pass_first(dd.app); p; p = p->next, ++count) {
        const char* name = dd.copy && dd.copy->pass_id == p->pass_id ? dd.copy->name : p->name;
        dd_send(dlg, kDdPassList, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(name));
    }
    if (select_id >= 0 && select_id < count)
        dd_send(dlg, kDdPassList, plat::LB_SETCURSEL, plat::WPARAM(select_id));
    dd_enable(dlg, kDdDeletePass, count >= 2);
}

void dd_focus_first(plat::HWND dlg) { plat::SetFocus(plat::GetDlgItem(dlg, kDdTrackTrack)); }

// ---- the two small dialogs -----------------------------------------------------------------

struct DdPick {
    const char* title = "";
    std::vector<std::string> entries;
    std::vector<int> chosen;
    char name[kDrcTextSize] = "";
};
DdPick dd_pick;

plat::LRESULT dd_add_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        dd_send(dlg, kDdAddName, plat::EM_LIMITTEXT, plat::WPARAM(kDdText));
        plat::SetFocus(plat::GetDlgItem(dlg, kDdAddName));
        return 0;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = plat::LOWORD(wp);
    if (id == kDdAddOk || id == plat::IDOK) {
        std::snprintf(dd_pick.name, sizeof dd_pick.name, "%s", dd_text(dlg, kDdAddName, kDdText).c_str());
        plat::EndDialog(dlg, 1);
    } else if (id == kDdAddCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    }
    return 1;
}

plat::LRESULT dd_pick_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        plat::SetWindowText(dlg, dd_pick.title);
        for (const std::string& e : dd_pick.entries)
            dd_send(dlg, kDdPickList, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(e.c_str()));
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = plat::LOWORD(wp);
    if (id == kDdPickOk || id == plat::IDOK) {
        dd_pick.chosen.clear();
        const int n = int(dd_send(dlg, kDdPickList, plat::LB_GETCOUNT));
        for (int i = 0; i < n; ++i)
            if (dd_send(dlg, kDdPickList, plat::LB_GETSEL, plat::WPARAM(i)) > 0)
                dd_pick.chosen.push_back(i);
        plat::EndDialog(dlg, 1);
    } else if (id == kDdPickCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    }
    return 1;
}

// DRC_LYR_DLG over the entries: the indices chosen, none after Cancel
std::vector<int> dd_pick_run(plat::HWND owner, const char* title, std::vector<std::string> entries)
{
    dd_pick.title = title;
    dd_pick.entries = std::move(entries);
    dd_pick.chosen.clear();
    if (plat::DialogBoxParam(nullptr, "DRC_LYR_DLG", owner, dd_pick_proc, 0) != 1)
        dd_pick.chosen.clear();
    return dd_pick.chosen;
}

// ---- the actions ----------------------------------------------------------------------------

void dd_invalid_message() { dd_box_style(dd.app, kDdInvalid, plat::MB_OK | plat::MB_ICONWARNING); }

// Switching passes from step 3: the chosen pass validated before.
void dd_switch_to(plat::HWND dlg, DrcPass* chosen, bool valid)
{
    AppState* app = dd.app;
    if (!dd.copy || chosen->pass_id != dd.copy->pass_id) {
        dd_ask_and_record(app);
        dd_free_copy();
        dd.copy = drc_pass_copy(chosen);
        if (!dd.copy) {
            plat::EndDialog(dlg, 0);
            return;
        }
    }
    if (dd_show(dlg) || !valid)
        dd_invalid_message();
}

void dd_pass_chosen(plat::HWND dlg)
{
    const auto at = dd_send(dlg, kDdPassList, plat::LB_GETCURSEL);
    DrcPass* chosen = drc_pass_find(dd.app, at >= 0 ? int(at) : 0);
    if (!chosen)
        return;
    const bool valid = drc_pass_validate(dd.app, chosen) != 0;
    dd_switch_to(dlg, chosen, valid);
}

void dd_add_pass(plat::HWND dlg)
{
    AppState* app = dd.app;
    dd_pick.name[0] = '\0';
    if (plat::DialogBoxParam(nullptr, "DRC_ADDPASS_DLG", dlg, dd_add_proc, 0) != 1 || !dd_pick.name[0])
        return;
    const std::string name = dd_pick.name;
    if (!drc_pass_find_by_name(app, name.c_str()))
        cmd_macro_post(app, 11159, 0, 0, 0, 0, 0, name.c_str());
    DrcPass* pass = drc_pass_find_by_name(app, name.c_str());
    if (!pass)
        return;
    dd_fill_passes(dlg, pass->pass_id);
    dd_switch_to(dlg, pass, true);
}

// Deleted passes are posted one by one, highest number first, so every
// number still names its pass; the copy follows its pass's new number, or
// goes when its pass went.
void dd_delete_passes(plat::HWND dlg)
{
    AppState* app = dd.app;
    std::vector<std::string> names;
    std::vector<int> ids;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next)
        if (std::strcmp(p->name, "DEFAULT") != 0) {
            names.push_back(p->name);
            ids.push_back(p->pass_id);
        }
    const std::vector<int> chosen = dd_pick_run(dlg, "Delete Passes", names);
    if (chosen.empty())
        return;
    std::vector<int> going;
    for (int i : chosen)
        going.push_back(ids[std::size_t(i)]);
    std::sort(going.rbegin(), going.rend());
    DrcPass* mine = dd.copy ? drc_pass_find(app, dd.copy->pass_id) : nullptr;
    const bool mine_goes = dd.copy && std::find(going.begin(), going.end(), dd.copy->pass_id) != going.end();
    for (int id : going)
        cmd_macro_post(app, 11160, id, 0, 0, 0, 0, "");
    if (mine_goes || !mine)
        dd_free_copy();
    else
        dd.copy->pass_id = mine->pass_id;
    dd_fill_passes(dlg, dd.copy ? dd.copy->pass_id : 0);
    dd_pass_chosen(dlg);
}

std::vector<std::string> dd_add_layer_entries(AppState* app)
{
    std::vector<std::string> out;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        out.push_back(dd_layer_label(l));
    for (const DdType& t : kDdPadTypes)
        out.push_back(dd_type_text(t.type, t.subtype));
    return out;
}

void dd_add_layers(plat::HWND dlg)
{
    AppState* app = dd.app;
    const std::vector<std::string> entries = dd_add_layer_entries(app);
    for (int i : dd_pick_run(dlg, "Add Layers", entries)) {
        DrcLayerSel want{nullptr, nullptr, -1, 0};
        if (!dd_sel_from_text(app, entries[std::size_t(i)].c_str(), &want) ||
            drc_pass_find_same_sel(dd.copy, &want))
            continue;
        DrcLayerSel* sel = drc_layer_sel_new();
        if (!sel)
            break;
        drc_layer_sel_set(sel, want.layer, want.type, want.nc_subtype);
        drc_pass_add_layer_sel(dd.copy, sel);
    }
    dd_show_layers(dlg);
}

void dd_delete_layers(plat::HWND dlg)
{
    std::vector<std::string> names;
    std::vector<DrcLayerSel*> sels;
    for (DrcLayerSel* s = dd.copy->layers.first; s; s = s->next) {
        const std::string name = dd_sel_name(*s);
        if (name.find_first_not_of(' ') == std::string::npos)
            continue;
        names.push_back(name);
        sels.push_back(s);
    }
    for (int i : dd_pick_run(dlg, "Delete Layers", names))
        drc_pass_remove_layer_sel(dd.copy, sels[std::size_t(i)]);
    dd_show_layers(dlg);
}

// "Problem Reading DRC Rules", and where the file went wrong when a line did
std::string dd_read_problem()
{
    std::string text = "Problem Reading DRC Rules";
    const ImportFault* fault = drc_rules_fault();
    if (fault->what[0])
        text += std::string("\n") + drc_rules_fault_file() + ", line " + std::to_string(fault->line) + ": " +
                fault->what;
    return text;
}

void dd_load(plat::HWND dlg)
{
    AppState* app = dd.app;
    dd_ask_and_record(app);
    const char* chosen = ui_file_dialog(app, kDdReportKind, 0);
    const std::string path = chosen ? chosen : "";
    if (!path.empty()) {
        mac_record_comment(app, 11170, 0, 0, 0, 0, 0, path.c_str());
        const int rc = drc_rules_read(app, path.c_str(), dd.copy);
        if (rc == 3)
            dd_box_style(app, "Cannot Find : " + path, plat::MB_OK | plat::MB_ICONWARNING);
        else if (rc != 0)
            dd_box_style(app, dd_read_problem(), plat::MB_OK | plat::MB_ICONWARNING);
        else {
            dd_show(dlg);
            dd_fill_passes(dlg, dd.copy->pass_id);
        }
    }
    dd_focus_first(dlg);
}

void dd_save_file(plat::HWND dlg)
{
    AppState* app = dd.app;
    dd_record_changes(app);
    const char* chosen = ui_file_dialog(app, kDdReportKind, 1);
    const std::string path = chosen ? chosen : "";
    if (!path.empty()) {
        mac_record_comment(app, 11171, dd.copy->pass_id, 0, 0, 0, 0, path.c_str());
        if (drc_rules_write(app, path.c_str(), dd.copy) != 0)
            dd_box_style(app, "Problem Writing DRC Rules", plat::MB_OK | plat::MB_ICONWARNING);
        else
            dd_box_style(app, "Wrote DRC Rules to: " + path, plat::MB_OK | plat::MB_ICONQUESTION);
    }
    dd_focus_first(dlg);
}

void dd_run(plat::HWND dlg)
{
    AppState* app = dd.app;
    *drc_delete_old(app) = dd_checked(dlg, kDdDeleteOld) ? 1 : 0;
    const std::string file = dd_text(dlg, kDdErrorFile, kDdFileText);
    if (!file.empty()) {
        cmd_macro_post(app, 10466, 0, 0, 0, 0, 0, file.c_str());
        if (dd_checked(dlg, kDdDeleteFile))
            cmd_macro_post(app, 10467, 0, 0, 0, 0, 0, file.c_str());
    }
    const bool refresh = dd_checked(dlg, kDdRefresh) && plat::IsWindowEnabled(plat::GetDlgItem(dlg, kDdRefresh));
    dd_record_changes(app);
    dd_free_copy();
    plat::EndDialog(dlg, 1);
    if (refresh)
        cmd_macro_post(app, 11177, 0, 0, 0, 0, 0, "");
}

// A value edit left: a number in the current unit is stored; an empty edit
// keeps the value; anything else is refused and the value shown again.
void dd_value_left(plat::HWND dlg, const DdCheck& c)
{
    if (dd.reading_value)
        return;
    const std::string text = dd_text(dlg, c.value, kDdText);
    if (text.find_first_not_of(" \t") == std::string::npos)
        return;
    dd.reading_value = true;
    std::int32_t v = 0;
    const int unit = dd.app->settings ? dd.app->settings->unit_system : 0;
    if (ui_dlg_read_coord(dlg, c.value, unit, &v) == 0) {
        dd.copy->*c.field = v;
    } else {
        plat::SetDlgItemText(dlg, c.value, unit_format_db_cur_trimmed(dd.app, dd.copy->*c.field));
        dd_send(dlg, c.value, plat::EM_SETSEL, 0, plat::LPARAM(-1));
    }
    dd.reading_value = false;
}

void dd_filter_left(plat::HWND dlg, int id, char (DrcPass::*text)[kDrcTextSize])
{
    std::string typed = dd_text(dlg, id, kDdText);
    typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
    drc_text_set(dd.copy->*text, typed.c_str());
}

void dd_combo_chosen(plat::HWND dlg, const DdCombo& c)
{
    DrcLayerSel* sel = &(dd.copy->*c.sel);
    const auto at = dd_send(dlg, c.id, plat::CB_GETCURSEL);
    const std::string text = dd_combo_entry(dlg, c.id, int(at));
    if (at < 0 || !dd_sel_from_text(dd.app, text.c_str(), sel))
        dd_sel_clear(sel);
    if (c.id == kDdCopperCombo)
        dd_show_refresh(dlg);
}

// true when the command was one of a check's controls
bool dd_check_command(plat::HWND dlg, int id, int code)
{
    for (const DdCheck& c : kDdChecks) {
        if (id == c.box && code == plat::BN_CLICKED) {
            const bool on = dd_checked(dlg, id);
            if (on)
                dd.copy->*c.word |= c.bit;
            else
                dd.copy->*c.word &= ~c.bit;
            dd_enable(dlg, c.value, on);
            dd_enable(dlg, c.filter, on);
            if (id == kDdPlatedCopper || id == kDdUnplatedCopper)
                dd_show_refresh(dlg);
            return true;
        }
        if (id == c.value && c.value) {
            if (code == plat::EN_KILLFOCUS)
                dd_value_left(dlg, c);
            return true;
        }
        if (id == c.filter && c.filter) {
            if (code == plat::EN_KILLFOCUS)
                dd_filter_left(dlg, id, c.text);
            return true;
        }
    }
    for (const DdFilter& f : kDdFilters)
        if (id == f.id) {
            if (code == plat::EN_KILLFOCUS)
                dd_filter_left(dlg, id, f.text);
            return true;
        }
    for (const DdCombo& c : kDdCombos)
        if (id == c.id) {
            if (code == plat::CBN_SELCHANGE)
                dd_combo_chosen(dlg, c);
            return true;
        }
    return false;
}

void dd_command(plat::HWND dlg, int id, int code)
{
    if (!dd.copy)
        return;
    if (dd_check_command(dlg, id, code))
        return;
    switch (id) {
    case kDdPassList:
        if (code == plat::LBN_SELCHANGE)
            dd_pass_chosen(dlg);
        break;
    case kDdAddPass:
        dd_add_pass(dlg);
        break;
    case kDdDeletePass:
        dd_delete_passes(dlg);
        break;
    case kDdLayerAdd:
        dd_add_layers(dlg);
        break;
    case kDdLayerDelete:
        dd_delete_layers(dlg);
        break;
    case kDdLoad:
        dd_load(dlg);
        break;
    case kDdSave:
        dd_save_file(dlg);
        break;
    case kDdBrowse: {
        const char* chosen = ui_file_dialog(dd.app, kDdReportKind, 1);
        if (chosen && chosen[0])
            plat::SetDlgItemText(dlg, kDdErrorFile, chosen);
        break;
    }
    case plat::IDOK:  // Enter moves on
        plat::SendMessage(dlg, plat::WM_NEXTDLGCTL, 0, 0);
        break;
    case kDdRun:
        dd_run(dlg);
        break;
    case kDdSaveClose:
        dd_record_changes(dd.app);
        dd_free_copy();
        plat::EndDialog(dlg, 0);
        break;
    case kDdCancel:
    case plat::IDCANCEL:
        dd_free_copy();
        plat::EndDialog(dlg, 0);
        break;
    default:
        break;
    }
}

// errors.drc beside the design, else in the working folder
std::string dd_default_error_file()
{
    char name[kPathSize];
    std::snprintf(name, sizeof name, "errors.%s", file_kind_default_ext(kDdReportKind));
    path_beside_design(dd.app, name);
    std::error_code ec;
    const std::filesystem::path at = std::filesystem::absolute(name, ec);
    return ec ? std::string(name) : at.lexically_normal().string();
}

void dd_init(plat::HWND dlg)
{
    AppState* app = dd.app;
    ui_window_center(dlg);
    DrcPass* first = drc_pass_first(app);
    if (!first)
        first = drc_pass_make_default(app);
    dd.copy = drc_pass_copy(first);
    dd.defaulted = 0;
    if (!dd.copy) {
        plat::EndDialog(dlg, 0);
        return;
    }
    const bool valid = drc_pass_validate(app, dd.copy) != 0;
    for (const DdCombo& c : kDdCombos) {
        dd_send(dlg, c.id, plat::CB_RESETCONTENT);
        for (const std::string& e : dd_list_entries(app, c.list))
            dd_send(dlg, c.id, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(e.c_str()));
    }
    dd_fill_passes(dlg, dd.copy->pass_id);
    const bool replaced = dd_show(dlg);
    dd_check(dlg, kDdDeleteOld, *drc_delete_old(app) != 0);
    dd_check(dlg, kDdDeleteFile, *drc_delete_old_file(app) != 0);
    DrcState* st = drc_state(app);
    dd_send(dlg, kDdErrorFile, plat::EM_LIMITTEXT, plat::WPARAM(kDdFileText));
    plat::SetDlgItemText(dlg, kDdErrorFile,
                         st && st->error_file[0] ? st->error_file : dd_default_error_file().c_str());
    if (replaced || !valid)
        dd_invalid_message();
    dd_focus_first(dlg);
}

plat::LRESULT dd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        dd_init(dlg);
        return 0;
    case plat::WM_COMMAND:
        dd_command(dlg, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    default:
        return 0;
    }
}

// Resets an embedded selector that no longer holds; true when it changed.
bool dd_drop_if_gone(AppState* app, DrcLayerSel* sel)
{
    if (dd_sel_empty(*sel) || dd_sel_holds(app, *sel, false))
        return false;
    dd_sel_clear(sel);
    return true;
}

}  // namespace

int drc_pass_validate(AppState* app, DrcPass* pass)
{
    if (!app || !pass)
        return 1;
    int result = 1;
    for (DrcLayerSel* s = pass->layers.first; s;) {
        DrcLayerSel* next = s->next;
        if (!dd_sel_holds(app, *s, true)) {
            drc_pass_remove_layer_sel(pass, s);
            result = 0;
        }
        s = next;
    }
    if (!pass->layers.first)
        pass->checks = 0;
    if ((pass->checks & DRCF_OUTLINE) && !dd_has_type(app, kDdBorder))
        pass->checks &= ~std::uint32_t(DRCF_OUTLINE);
    struct MaskPair {
        std::uint32_t bit;
        int copper, mask;
    };
    for (const MaskPair m : {MaskPair{DRCF_PADMASK_TOP, kDdTop, kDdMaskTop}, MaskPair{DRCF_PADMASK_BOT, kDdBottom, kDdMaskBot}})
        if ((pass->ring_checks & m.bit) && !dd_has_type(app, m.copper) && !dd_has_type(app, m.mask)) {
            pass->ring_checks &= ~m.bit;
            result = 0;
        }
    struct SelPair {
        std::uint32_t bit;
        DrcLayerSel DrcPass::*a;
        DrcLayerSel DrcPass::*b;
    };
    for (const SelPair s : {SelPair{DRCF_DRILLMASK, &DrcPass::drill2mask_drill_lyr, &DrcPass::drill2mask_mask_lyr},
                            SelPair{DRCF_DRILLPAD, &DrcPass::drill2pad_drill_lyr, &DrcPass::drill2pad_pad_lyr}}) {
        if (dd_drop_if_gone(app, &(pass->*s.a)))
            result = 0;
        if (dd_drop_if_gone(app, &(pass->*s.b)))
            result = 0;
        if ((pass->ring_checks & s.bit) && (dd_sel_empty(pass->*s.a) || dd_sel_empty(pass->*s.b))) {
            pass->ring_checks &= ~s.bit;
            result = 0;
        }
    }
    if (dd_drop_if_gone(app, &pass->spchk_drill_lyr))
        result = 0;
    if (dd_drop_if_gone(app, &pass->spchk_copper_lyr))
        result = 0;
    constexpr std::uint32_t kSpecial = DRCF_DRILLWOPAD | DRCF_PADWODRILL | DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP;
    if ((pass->special_checks & kSpecial) && (dd_sel_empty(pass->spchk_drill_lyr) || dd_sel_empty(pass->spchk_copper_lyr))) {
        pass->special_checks = 0;
        return 0;
    }
    return result;
}

int drc_dialog_open(AppState* app)
{
    if (!app)
        return 0;
    dd.app = app;
    const auto result =
        plat::DialogBoxParam(nullptr, "DRC_DLG", app->window ? app->window->main : nullptr, dd_proc, 0);
    dd_free_copy();
    return result == 1 ? 1 : 0;
}
