// The DRC command and its run: the two corners of the area, every pass run
// as its own macro command (so a recording replays without the dialog), the
// pass runner calling the enabled checks in their fixed order, the nets and
// negative-plane images a run needs, and what every check shares: the area,
// cancel, the progress meter, candidate collection and the question about
// an undefined drill tool.
#include "checks/checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"

namespace {

int drc_run_dialog_real(AppState* app) { return drc_dialog_open(app); }
int drc_run_browser_real(AppState* app) { return cmd_find_drc(app); }
int drc_run_extract_real(AppState* app, LayerRec* layer) { return net_extract_layer_once(app, layer); }
int drc_run_explode_real(AppState* app)
{
    net_explode_all(app);
    return 1;
}
int drc_run_planes_real(AppState* app, LayerRec* layer) { return net_plane_polygons_refresh(app, layer); }
int drc_run_histo_real(AppState* app) { return drc_histo_dialog_open(app); }

const DrcRunServices kDrcRunReal = {drc_run_dialog_real, drc_run_browser_real, drc_run_extract_real,
                                    drc_run_explode_real, drc_run_planes_real, drc_run_histo_real};
const DrcRunServices* g_drc_run = &kDrcRunReal;

// The area phase of the command (0 waiting for the first corner, 1 for the
// second) and the pointer's selection mode saved while it picks corners.
int g_drc_phase;
std::uint8_t g_drc_saved_select_mode;
// A played run of a design without nets has them extracted at its second
// corner, as the run it was recorded from did before its passes, and
// dropped again when it ends.
bool g_drc_played_nets;

// window picking while the corners are picked
constexpr std::uint8_t kDrcAreaSelectMode = 128;
// layer types the pass runner looks for
constexpr int kDrcBorderType = 6;
constexpr int kDrcNegPlaneType = 2;
constexpr int kDrcNcDataType = 21;

bool drc_macro_running(AppState* app) { return app->command && app->command->macro_running; }

void drc_run_feedback_box(AppState* app)
{
    const std::int32_t first[2] = {app->command->p1x, app->command->p1y};
    ui_feedback_set(app, 2, first, nullptr);
}

void drc_run_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

// The layers of one selector chain, each layer added to `out` once.
void drc_add_resolved(AppState* app, const DrcSelChain* chain, std::vector<LayerRec*>* out)
{
    DrcSelChain resolved = drc_resolve_layers(app, chain);
    for (DrcLayerSel* s = resolved.first; s; s = s->next)
        if (std::find(out->begin(), out->end(), s->layer) == out->end())
            out->push_back(s->layer);
    drc_layer_sel_list_free(&resolved);
}

std::vector<LayerRec*> drc_resolved_of(AppState* app, DrcLayerSel* sel)
{
    std::vector<LayerRec*> out;
    DrcSelChain one = drc_sel_as_chain(sel);
    drc_add_resolved(app, &one, &out);
    return out;
}

LayerRec* drc_first_layer_of_type(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->type == type)
            return l;
    return nullptr;
}

// ---- the checks of one layer, in the order a pass runs them ------------------------

void drc_run_outline(AppState* app, DrcPass* p, int layer)
{
    LayerRec* border = drc_first_layer_of_type(app, kDrcBorderType);
    if (!border || lyr_number(border) == layer) {
        drc_message(app, "No Border layer in job", "DRC - Outline");
        return;
    }
    drc_check_outline(app, p->pass_id, layer, lyr_number(border), p->outline, "");
}

struct DrcLayerCheck {
    std::uint32_t bit;
    void (*run)(AppState* app, DrcPass* pass, int layer);
};
const DrcLayerCheck kDrcLayerChecks[] = {
    {DRCF_TRKTRK, [](AppState* a, DrcPass* p, int l) { drc_check_trktrk(a, p->pass_id, l, p->trk2trk, p->t2t_filter); }},
    {DRCF_TRKPAD, [](AppState* a, DrcPass* p, int l) { drc_check_trkpad(a, p->pass_id, l, p->trk2pad, p->t2p_filter); }},
    {DRCF_PADPAD, [](AppState* a, DrcPass* p, int l) { drc_check_padpad(a, p->pass_id, l, p->pad2pad, p->p2p_filter); }},
    {DRCF_OUTLINE, drc_run_outline},
    {DRCF_MINTRK,
     [](AppState* a, DrcPass* p, int l) { drc_check_mintrk(a, p->pass_id, l, p->min_trk, p->min_trk_filter); }},
    {DRCF_MINPAD,
     [](AppState* a, DrcPass* p, int l) { drc_check_minpad(a, p->pass_id, l, p->min_pad, p->min_pad_filter); }},
    {DRCF_REDUNPAD, [](AppState* a, DrcPass* p, int l) { drc_check_redunpad(a, p->pass_id, l, ""); }},
};

// every drill layer of one selector against every layer of another
template <typename Run>
void drc_run_pairs(AppState* app, DrcLayerSel* outer, DrcLayerSel* inner, Run run)
{
    const std::vector<LayerRec*> a = drc_resolved_of(app, outer);
    const std::vector<LayerRec*> b = drc_resolved_of(app, inner);
    for (LayerRec* x : a)
        for (LayerRec* y : b)
            run(lyr_number(x), lyr_number(y));
}

}  // namespace

const DrcRunServices* drc_run_services() { return g_drc_run; }

const DrcRunServices* drc_set_run_services(const DrcRunServices* services)
{
    const DrcRunServices* was = g_drc_run;
    g_drc_run = services ? services : &kDrcRunReal;
    return was;
}

// ---- shared conventions ------------------------------------------------------------

Box drc_area(AppState* app)
{
    const CommandState* c = app->command;
    return Box{std::min(c->p1x, c->p2x), std::max(c->p1y, c->p2y), std::max(c->p1x, c->p2x),
               std::min(c->p1y, c->p2y)};
}

int drc_cancelled(AppState* app)
{
    DrcState* st = drc_state(app);
    return st ? st->cancelled : 1;
}

int drc_set_cancelled(AppState* app, int flag)
{
    DrcState* st = drc_state(app);
    if (!st)
        return 1;
    if (st->cancelled == 0)
        st->cancelled = flag;
    return st->cancelled;
}

void drc_progress_open(const char* caption) { ui_progress(caption, 0); }

void drc_progress_close(AppState* app)
{
    // a Cancel pressed after the last step still ends the run
    if (!ui_progress(nullptr, -1))
        drc_set_cancelled(app, 1);
}

void drc_progress_at(AppState* app, long counter, long total)
{
    const long percent = total > 0 ? std::min(counter / total, 100L) : 100L;
    if (!ui_progress(nullptr, int(percent < 1 ? 1 : percent)))
        drc_set_cancelled(app, 1);
}

void drc_progress_step(AppState* app, long* counter, long total)
{
    // the meter (and the message pump that lets a cancel in) only when the
    // shown percentage moves, and at the first step: not once an object
    const long before = *counter;
    *counter += 100;
    if (before == 0 || total <= 0 || std::min(before / total, 100L) != std::min(*counter / total, 100L))
        drc_progress_at(app, *counter, total);
}

void drc_message(AppState* app, const char* text, const char* title)
{
    if (!drc_macro_running(app))
        ui_message_box_style(app, text, title, plat::MB_OK);
}

int drc_undefined_drill(AppState* app, std::int32_t size)
{
    DrcState* st = drc_state(app);
    if (!st)
        return 0;
    if (!st->drill_default_asked && !drc_macro_running(app)) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "An undefined drill has been found!\nEither the default size, %s %s, can be used or DRC "
                      "can be cancelled.\n\nUse default tool size?",
                      unit_format_db_cur_trimmed(app, size), unit_name_cur(app));
        if (ui_message_box_style(app, text, "DRC Warning", plat::MB_OKCANCEL) != plat::IDOK)
            drc_set_cancelled(app, 1);
    }
    st->drill_default_asked = 1;
    return st->cancelled ? 0 : 1;
}

// ---- candidates --------------------------------------------------------------------

namespace {

void drc_filter_flash_group(AppState* app, SelectionFilter* f)
{
    for (int k : {12, 13, 14, 23, 24, 25, 26, 32, 33, 34})
        edit_filter_set_kind(app, f, k, 1);
    for (int k : {23, 13, 33})
        edit_filter_set_kind(app, f, k, 0);
}

void drc_filter_nc_group(AppState* app, SelectionFilter* f)
{
    edit_filter_set_kind(app, f, 56, 1);  // with 57-64
    edit_filter_set_kind(app, f, 66, 1);
}

void drc_filter_draws(AppState* app, SelectionFilter* f, int except)
{
    edit_filter_set_kind(app, f, 11, 1);  // with 1-10, 27 and 28
    edit_filter_set_kind(app, f, 35, 1);
    edit_filter_set_kind(app, f, except, 0);
}

void drc_filter_kinds(AppState* app, SelectionFilter* f, std::uint32_t kind, int layer_type)
{
    edit_filter_set_all_kinds(app, f, 0);
    switch (kind) {
    case DRCF_TRKTRK:
        drc_filter_draws(app, f, 10);
        break;
    case DRCF_MINTRK:
        drc_filter_draws(app, f, 7);
        break;
    case DRCF_OUTLINE:
        drc_filter_draws(app, f, 10);
        drc_filter_flash_group(app, f);
        break;
    case DRCF_DRILLMASK:
    case DRCF_DRILLPAD:
    case DRCF_DRILLWOPAD:
    case DRCF_PADWODRILL:
        if (layer_type == kDrcNcDataType)
            drc_filter_nc_group(app, f);
        else
            drc_filter_flash_group(app, f);
        break;
    case DRCF_PLDRILLCOP:
    case DRCF_UPLDRILLCOP:
        if (layer_type == kDrcNegPlaneType) {
            edit_filter_set_kind(app, f, 11, 1);
            edit_filter_set_kind(app, f, 35, 1);
            for (int k : {27, 28, 1, 2, 3, 5, 6, 8, 9})
                edit_filter_set_kind(app, f, k, 0);
        } else if (layer_type == kDrcNcDataType) {
            drc_filter_nc_group(app, f);
        } else {
            drc_filter_draws(app, f, 10);
            drc_filter_flash_group(app, f);
        }
        break;
    default:  // pad-pad, track-pad's flashes, minimum pad, redundant pads, pad-to-mask
        drc_filter_flash_group(app, f);
        break;
    }
}

}  // namespace

ListHead* drc_collect(AppState* app, const Box* box, int layer, std::uint32_t kind, const char* filter, int pick_mode)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    LayerRec* on = layer >= 0 ? lyr_find_existing(app->current_list, layer) : nullptr;
    if (!str_is_blank(filter))
        edit_filter_parse_dcodes(app, f, filter);
    if (layer >= 0) {
        edit_filter_reset_layers(app, f, 0);
        if (on) {
            edit_filter_set_draw_layer(app, f, on, 1);
            edit_filter_set_flash_layer(app, f, on, 1);
        }
    } else {
        edit_filter_reset_layers(app, f, 1);
    }
    drc_filter_kinds(app, f, kind, on ? on->type : -1);
    ListHead* refs = (layer < 0 || on)
                         ? pick_items_in_area(app, box->minx, box->maxy, box->maxx, box->miny, pick_mode, f)
                         : nullptr;
    edit_filter_free(app, f);
    if (refs && !refs->first) {
        lst_free_head(refs);
        return nullptr;
    }
    return refs;
}

void drc_refs_free(ListHead* refs)
{
    if (!refs)
        return;
    ref_release_list(refs);
    lst_free_head(refs);
}

// ---- nets and negative planes for a run --------------------------------------------

namespace {

// the layers a pass's checks look at for nets: its layers to test, the mask
// layers of the drill ring checks and the copper of the special checks
void drc_pass_net_layers(AppState* app, DrcPass* p, std::vector<LayerRec*>* out)
{
    drc_add_resolved(app, &p->layers, out);
    if (p->ring_checks & (DRCF_DRILLMASK | DRCF_DRILLPAD)) {
        DrcSelChain one = drc_sel_as_chain(&p->drill2mask_mask_lyr);
        drc_add_resolved(app, &one, out);
    }
    if (p->special_checks & (DRCF_DRILLWOPAD | DRCF_PADWODRILL | DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP)) {
        DrcSelChain one = drc_sel_as_chain(&p->spchk_copper_lyr);
        drc_add_resolved(app, &one, out);
    }
}

}  // namespace

void drc_extract_nets(AppState* app)
{
    ui_status_message(app, "DRC - Extracting netlist...");
    std::vector<LayerRec*> done;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next) {
        std::vector<LayerRec*> used;
        drc_pass_net_layers(app, p, &used);
        for (LayerRec* l : used) {
            if (std::find(done.begin(), done.end(), l) != done.end())
                continue;
            done.push_back(l);
            if (l->type != kDrcNegPlaneType)
                g_drc_run->extract_layer(app, l);
        }
    }
    ui_status_message(app, "Running DRC...");
}

void drc_refresh_neg_planes(AppState* app)
{
    ui_status_message(app, "DRC - Refreshing negative plane images...");
    std::vector<LayerRec*> done;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next) {
        if (!(p->special_checks & (DRCF_PLDRILLCOP | DRCF_UPLDRILLCOP)))
            continue;
        for (LayerRec* l : drc_resolved_of(app, &p->spchk_copper_lyr)) {
            if (std::find(done.begin(), done.end(), l) != done.end())
                continue;
            done.push_back(l);
            // only a negative plane has plane areas to rebuild
            if (l->type == kDrcNegPlaneType)
                g_drc_run->refresh_planes(app, l);
        }
    }
    ui_status_message(app, "Running DRC...");
}

int mc_drc_refreshnegplanes(AppState* app)
{
    drc_refresh_neg_planes(app);
    return 1;
}

// ---- passes ------------------------------------------------------------------------

int drc_run_pass(AppState* app, int id)
{
    DrcPass* p = drc_pass_find(app, id);
    if (!p)
        return 0;
    // the pass's violations are drawn layer by layer, not one by one
    struct DeferredDraw {
        AppState* app;
        explicit DeferredDraw(AppState* a) : app(a) { drc_draw_defer_begin(app); }
        ~DeferredDraw() { drc_draw_defer_end(app); }
        DeferredDraw(const DeferredDraw&) = delete;
        DeferredDraw& operator=(const DeferredDraw&) = delete;
    } deferred(app);
    DrcSelChain layers = drc_resolve_layers(app, &p->layers);
    for (DrcLayerSel* s = layers.first; s; s = s->next) {
        const int n = lyr_number(s->layer);
        // the three clearance checks come first and share their objects;
        // the sharing ends before any other check runs
        drc_shared_open(app);
        bool shared = true;
        for (const DrcLayerCheck& check : kDrcLayerChecks) {
            if (shared && !(check.bit & (DRCF_TRKTRK | DRCF_TRKPAD | DRCF_PADPAD))) {
                drc_shared_close(app);
                shared = false;
            }
            // each check looks its pass up again: a check may store its value
            DrcPass* now = drc_pass_find(app, id);
            if (now && (now->checks & check.bit) && !drc_cancelled(app))
                check.run(app, now, n);
        }
        if (shared)
            drc_shared_close(app);
        drc_draw_deferred(app);
    }
    drc_layer_sel_list_free(&layers);

    p = drc_pass_find(app, id);
    if (!p)
        return 1;
    if (p->ring_checks & DRCF_PADMASK_TOP)
        drc_check_padmask_top(app, p->pad2mask_top, p->ar_dcode_filter);
    if (p->ring_checks & DRCF_PADMASK_BOT)
        drc_check_padmask_bot(app, p->pad2mask_bot, p->ar_dcode_filter);
    if (p->ring_checks & DRCF_DRILLMASK)
        drc_run_pairs(app, &p->drill2mask_drill_lyr, &p->drill2mask_mask_lyr, [&](int d, int m) {
            drc_check_drillmask(app, p->drill2mask, d, m, p->ar_dcode_filter, p->ar_drill_filter);
        });
    if (p->ring_checks & DRCF_DRILLPAD)
        drc_run_pairs(app, &p->drill2pad_drill_lyr, &p->drill2pad_pad_lyr, [&](int d, int m) {
            drc_check_drillpad(app, p->drill2pad, d, m, p->ar_dcode_filter, p->ar_drill_filter);
        });

    DrcLayerSel* drills = &p->spchk_drill_lyr;
    DrcLayerSel* copper = &p->spchk_copper_lyr;
    if (p->special_checks & DRCF_DRILLWOPAD)
        drc_run_pairs(app, drills, copper, [&](int d, int c) { drc_check_drillwopad(app, d, c); });
    if (p->special_checks & DRCF_PADWODRILL)
        drc_run_pairs(app, copper, drills, [&](int c, int d) { drc_check_padwodrill(app, c, d); });
    if (p->special_checks & DRCF_PLDRILLCOP)
        drc_run_pairs(app, drills, copper,
                      [&](int d, int c) { drc_check_pldrillcop(app, d, c, p->drills2copper); });
    if (p->special_checks & DRCF_UPLDRILLCOP)
        drc_run_pairs(app, drills, copper,
                      [&](int d, int c) { drc_check_upldrillcop(app, d, c, p->upl_drills2copper); });
    return 1;
}

void drc_run_all(AppState* app)
{
    if (*drc_delete_old(app))
        cmd_macro_post(app, 10207, 0, 0, 0, 0, 0, "");
    const bool extracted = net_first(app) == nullptr;
    if (extracted)
        drc_extract_nets(app);
    // one recorded line per pass; the ids are taken first, as a pass run
    // may not change the list but a replayed one could
    std::vector<int> ids;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next)
        ids.push_back(p->pass_id);
    for (int id : ids)
        cmd_macro_post(app, 11157, id, 0, 0, 0, 0, "");
    if (extracted)
        g_drc_run->explode_all(app);
    cmd_event(app, 0, 0, kEventEnd);
}

// ---- the command -------------------------------------------------------------------

namespace {

void drc_run_start(AppState* app)
{
    CommandState* c = app->command;
    DrcState* st = drc_state(app);
    ui_error_browsers_close(app);
    c->done = 0;
    if (st) {
        st->cancelled = 0;
        st->drill_default_asked = 0;
    }
    drc_current_clear(app);
    edit_sel_clear(app, 1);
    // kept whatever the dialog answers: the end of the command restores it
    g_drc_saved_select_mode = app->session->select_mode;
    if (!drc_macro_running(app)) {
        ui_status_message(app, "DRC...");
        if (g_drc_run->dialog(app)) {
            app->session->select_mode = kDrcAreaSelectMode;
            ui_cursor_kind_update(app);
        } else {
            if (*drc_delete_old(app))
                cmd_macro_post(app, 10207, 0, 0, 0, 0, 0, "");
            c->p1x = c->p1y = c->p2x = c->p2y = 0;
            g_drc_phase = 0;
            cmd_event(app, 0, 0, kEventEnd);
            return;
        }
    }
    c->p1x = c->p1y = c->p2x = c->p2y = 0;
    g_drc_phase = 0;
}

void drc_run_point(AppState* app, int x, int y)
{
    CommandState* c = app->command;
    if (g_drc_phase == 0) {
        c->p1x = x;
        c->p1y = y;
        drc_run_feedback_box(app);
        g_drc_phase = 1;
        return;
    }
    c->p2x = x;
    c->p2y = y;
    drc_run_feedback_off(app);
    ui_status_message(app, "Running DRC...");
    drc_report_open(app);
    if (!drc_macro_running(app)) {
        drc_run_all(app);
    } else if (!g_drc_played_nets && net_first(app) == nullptr) {
        // the passes follow as the macro's own lines
        drc_extract_nets(app);
        g_drc_played_nets = true;
    }
}

// the nets a played run extracted, dropped again
void drc_run_drop_played_nets(AppState* app)
{
    if (!g_drc_played_nets)
        return;
    g_drc_played_nets = false;
    g_drc_run->explode_all(app);
}

}  // namespace

int drc_run(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    if (event != kEventSuspend)
        ui_feedback_erase(app);
    switch (event) {
    case 0:
        drc_run_start(app);
        break;
    case 1:
        drc_run_point(app, x, y);
        break;
    case kEventEnd:
        if (c->done)
            return 1;
        drc_run_drop_played_nets(app);
        drc_report_close(app);
        c->done = 1;
        drc_run_feedback_off(app);
        g_drc_run->browser_open(app);
        break;
    case kEventBack:
        if (g_drc_phase == 0) {
            c->done = 1;
        } else {
            g_drc_phase = 0;
            drc_run_feedback_off(app);
        }
        break;
    case kEventSuspend:
        drc_run_feedback_off(app);
        return 1;
    case kEventResume:
        app->session->select_mode = kDrcAreaSelectMode;
        ui_cursor_kind_update(app);
        if (g_drc_phase == 1)
            drc_run_feedback_box(app);
        break;
    default:
        break;
    }
    if (!c->done) {
        ui_status_message(app, g_drc_phase == 0 ? "Select First Corner of DRC Area..."
                                                : "Select Second Corner of DRC Area...");
    } else {
        drc_run_drop_played_nets(app);
        app->session->select_mode = g_drc_saved_select_mode;
        ui_cursor_kind_update(app);
    }
    ui_feedback_redraw(app);
    return 1;
}
