// Pads->Padstack: stacks of coincident pads on the electrical layers become
// vias whose padstack flashes each replaced pad's aperture on its layer. Three
// ways of finding the stacks: pads of later layers around each pad, pads
// around each plated drill hit of a layer set, or pads around the openings
// of insulator layers in a stack. Reads layer pads, layer sets and NC drill
// layers; writes vias, the padstack table and nets.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kP2vDone = 0;
constexpr int kP2vCancelled = 9;
// pads whose centres lie within 2 mils of the reference point on each axis
// belong to one stack
constexpr std::int32_t kP2vWindow = 25400;
// insulator openings stacked on each other: 1 mil on each axis
constexpr std::int32_t kP2vOpeningTol = 12700;
constexpr int kP2vNegPlane = 2;
constexpr int kP2vInsulator = 18;
constexpr int kP2vPlatedDrill = 2;

// stacks of one Pads->Padstack run kept as pads for want of a padstack
long g_p2v_unconverted = 0;

bool p2v_electrical(LayerRec* l)
{
    const int t = l ? lyr_type(l) : -1;
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

bool p2v_playing(AppState* app) { return app->command && app->command->macro_running; }

bool p2v_has_pads(LayerRec* l)
{
    ListHead* refs = lyr_pad_refs(l);
    for (auto* n = refs ? static_cast<RefNode*>(refs->first) : nullptr; n; n = n->next)
        if (n->rec && !static_cast<PadNode*>(n->rec)->removed)
            return true;
    return false;
}

// Shape ranks of the pad choice: lower ranks win.
int p2v_rank(int type)
{
    static const int kRanks[][2] = {{1, 1},  {2, 2},  {8, 3},  {14, 4},  {5, 5},  {3, 6},   {13, 7},  {9, 8},
                                    {12, 9}, {6, 10}, {7, 11}, {10, 12}, {11, 13}, {16, 14}, {4, 15}};
    for (const auto& r : kRanks)
        if (r[0] == type)
            return r[1];
    return 16;
}

// the inner diameter of donuts and thermals
std::int32_t p2v_inner(Aperture* a) { return apt_size_y(a); }

// the smallest size: the diameter of round shapes, the smaller side of
// rectangles, the inner diameter of thermals and donuts
std::int32_t p2v_smallest(Aperture* a)
{
    const int t = apt_type(a);
    if (t == 5 || t == 7)
        return p2v_inner(a);
    const std::int32_t x = apt_size_x(a), y = apt_size_y(a);
    return y > 0 && y < x ? y : x;
}

// One mode run: the slots per layer position, the padstack template and the
// count of stacks left as pads for want of a padstack.
struct P2vRun {
    AppState* app;
    std::vector<PadNode*> pads{};
    std::vector<NetRec*> nets{};
    Padstack templ{};
    long unconverted = 0;
};

void p2v_clear(P2vRun& run)
{
    std::fill(run.pads.begin(), run.pads.end(), nullptr);
    std::fill(run.nets.begin(), run.nets.end(), nullptr);
    pst_clear(&run.templ);
}

void p2v_record(P2vRun& run, std::size_t position, PadNode* pad)
{
    run.pads[position] = pad;
    run.nets[position] = pad->net;
    pst_set_layer_dcode(&run.templ, pad->layer, pad->dcode);
}

// The pad choice among the layer's pads inside the window around (x, y);
// donut_limit 0: donuts are not limited.
PadNode* p2v_choose(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, std::int32_t donut_limit)
{
    const bool plane = lyr_type(layer) == kP2vNegPlane;
    PadNode* best = nullptr;
    Aperture* best_a = nullptr;
    ListHead* refs = lyr_pad_refs(layer);
    for (auto* n = refs ? static_cast<RefNode*>(refs->first) : nullptr; n; n = n->next) {
        auto* p = static_cast<PadNode*>(n->rec);
        if (!p || p->removed || std::llabs(std::int64_t(p->x) - x) > kP2vWindow ||
            std::llabs(std::int64_t(p->y) - y) > kP2vWindow)
            continue;
        Aperture* a = p->dcode >= 0 ? apt_table_get(app->apertures, p->dcode) : nullptr;
        if (!a)
            continue;
        if (!best) {
            best = p;
            best_a = a;
            continue;
        }
        const bool best_smt = apt_table_entry_is_smd(app->apertures, best->dcode) != 0;
        const bool cand_smt = apt_table_entry_is_smd(app->apertures, p->dcode) != 0;
        bool take = false;
        if (best_smt && !cand_smt)
            take = true;
        else if (best_smt != cand_smt)
            take = false;
        else if (p2v_rank(apt_type(a)) < p2v_rank(apt_type(best_a)))
            take = true;
        else
            take = apt_max_dimension(a) > apt_max_dimension(best_a) && (plane || apt_type(a) != 7);
        if (take) {
            best = p;
            best_a = a;
        }
    }
    if (best && !plane && apt_type(best_a) == 7 && donut_limit >= 1 && p2v_inner(best_a) > donut_limit)
        return nullptr;
    return best;
}

// the grid of new via positions: 1 micron in millimetres, else 0.01 mil
std::int32_t p2v_grid(AppState* app) { return app->settings && app->settings->unit_system == 1 ? 500 : 127; }

std::int32_t p2v_snap(std::int64_t v, std::int32_t g)
{
    return std::int32_t(v >= 1 ? (v + g / 2) / g * g : (v - g / 2) / g * g);
}

// the mean of the slots' pads, on the grid; (0, 0) without pads. Pads that
// all sit at one place keep it: the grid only tidies the mean of a stack
// whose pads disagree, and must not move an aligned via off its pads.
DbPoint p2v_centroid(const P2vRun& run)
{
    double sx = 0, sy = 0;
    int n = 0;
    bool aligned = true;
    const PadNode* first = nullptr;
    for (PadNode* p : run.pads) {
        if (!p)
            continue;
        if (!first)
            first = p;
        aligned = aligned && p->x == first->x && p->y == first->y;
        sx += p->x;
        sy += p->y;
        ++n;
    }
    if (n == 0)
        return DbPoint{0, 0};
    if (aligned)
        return DbPoint{first->x, first->y};
    const std::int32_t g = p2v_grid(run.app);
    return DbPoint{p2v_snap(std::int64_t(sx / n), g), p2v_snap(std::int64_t(sy / n), g)};
}

// The padstack equal to the template, else a free one made from it; null
// when the table is full.
Padstack* p2v_padstack(P2vRun& run)
{
    PadstackTable* table = run.app->padstack_tables[0];
    if (Padstack* found = pst_find_equal(table, &run.templ))
        return found;
    Padstack* blank = pst_find_blank_unused(table);
    if (!blank)
        return nullptr;
    pst_copy(blank, &run.templ);
    pst_name_from_dcode(run.app, blank);
    pst_set_used(blank, 1);
    return blank;
}

// The slots' pads become one via at the position: its padstack is found or
// taken first, so that with a full table the pads stay (false).
Via* p2v_convert(P2vRun& run, DbPoint at, int layer_set)
{
    AppState* app = run.app;
    Padstack* padstack = p2v_padstack(run);
    if (!padstack) {
        ++run.unconverted;
        p2v_clear(run);
        return nullptr;
    }
    if (layer_set != -1)
        pst_set_layer_set(padstack, layer_set);
    NetRec* merged = nullptr;
    for (std::size_t i = 0; i < run.pads.size(); ++i) {
        if (run.pads[i])
            pad_set_removed(run.pads[i], 1);
        NetRec* n = run.nets[i];
        bool seen = false;
        for (std::size_t k = 0; k < i; ++k)
            seen = seen || run.nets[k] == n;
        if (n && !seen && n != merged)
            merged = merged ? net_merge(app, n, merged) : n;
    }
    Via* via = via_create(app, merged ? net_vias(merged) : dsn_via_list(app), at.x, at.y, padstack, merged);
    p2v_clear(run);
    app_mark_modified(app);
    return via;
}

bool p2v_progress(const char* title, long done, long total)
{
    // steps of 4 percent
    const long step = total / 25 > 0 ? total / 25 : 1;
    if (done % step != 0 && done != total)
        return true;
    return ui_progress(title, int(done * 100 / (total > 0 ? total : 1))) != 0;
}

bool p2v_via_of_set_near(AppState* app, std::int32_t x, std::int32_t y, int set_number)
{
    auto near = [&](ListHead* list) {
        for (Via* v = list ? static_cast<Via*>(list->first) : nullptr; v; v = v->next)
            if (v->padstack && pst_layer_set(v->padstack) == set_number &&
                std::llabs(std::int64_t(v->x) - x) <= kP2vWindow && std::llabs(std::int64_t(v->y) - y) <= kP2vWindow)
                return true;
        return false;
    };
    if (near(dsn_via_list(app)))
        return true;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if (near(net_vias(n)))
            return true;
    return false;
}

std::vector<LayerRec*> p2v_members(LayerSet* set)
{
    std::vector<LayerRec*> out;
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
        out.push_back(m->layer);
    return out;
}

void p2v_finish(P2vRun& run)
{
    g_p2v_unconverted += run.unconverted;
    pad_purge_all(run.app);
    pst_release(&run.templ);
}

int p2v_mode1(P2vRun& run)
{
    AppState* app = run.app;
    bool has_plane = false, has_top = false, has_bottom = false;
    std::vector<LayerRec*> layers;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        layers.push_back(l);
        has_plane = has_plane || lyr_type(l) == kP2vNegPlane;
        has_top = has_top || lyr_type(l) == 0;
        has_bottom = has_bottom || lyr_type(l) == 3;
    }
    const bool both_sides = has_top && has_bottom;
    run.pads.assign(layers.size(), nullptr);
    run.nets.assign(layers.size(), nullptr);
    for (std::size_t pos = 0; pos < layers.size(); ++pos) {
        LayerRec* l = layers[pos];
        if (!p2v_electrical(l) || !p2v_has_pads(l))
            continue;
        std::vector<PadNode*> own;
        ListHead* refs = lyr_pad_refs(l);
        for (auto* n = static_cast<RefNode*>(refs->first); n; n = n->next)
            if (n->rec && !static_cast<PadNode*>(n->rec)->removed)
                own.push_back(static_cast<PadNode*>(n->rec));
        char title[64];
        std::snprintf(title, sizeof title, "Convert Pads on layer %d to Padstacks", l->number + 1);
        ui_progress(title, 0);
        long done = 0;
        for (PadNode* p : own) {
            if (p->removed)
                continue;
            p2v_clear(run);
            p2v_record(run, pos, p);
            bool plane = lyr_type(l) == kP2vNegPlane, top = lyr_type(l) == 0, bottom = lyr_type(l) == 3;
            int matched = 0;
            for (std::size_t later = pos + 1; later < layers.size(); ++later) {
                LayerRec* m = layers[later];
                if (!p2v_electrical(m))
                    continue;
                PadNode* q = p2v_choose(app, m, p->x, p->y, 0);
                if (!q)
                    continue;
                p2v_record(run, later, q);
                ++matched;
                plane = plane || lyr_type(m) == kP2vNegPlane;
                top = top || lyr_type(m) == 0;
                bottom = bottom || lyr_type(m) == 3;
            }
            if (matched > 0 && (!has_plane || plane) && (!both_sides || (top && bottom)))
                p2v_convert(run, p2v_centroid(run), -1);
            else
                p2v_clear(run);
            if (!p2v_progress(title, ++done, long(own.size()))) {
                ui_progress_close();
                return kP2vCancelled;
            }
        }
        ui_progress_close();
    }
    return kP2vDone;
}

int p2v_mode2(P2vRun& run, LayerSet* set)
{
    AppState* app = run.app;
    const std::vector<LayerRec*> members = p2v_members(set);
    LayerRec* drill = set ? set->drill : nullptr;
    if (members.empty() || !drill)
        return kP2vDone;
    run.pads.assign(members.size(), nullptr);
    run.nets.assign(members.size(), nullptr);
    long total = 0;
    for (auto* path = drill->nc_paths ? static_cast<NcPath*>(drill->nc_paths->first) : nullptr; path; path = path->next)
        if (path->kind == kP2vPlatedDrill && nc_path_locs(path))
            total += nc_path_locs(path)->count;
    char title[80];
    std::snprintf(title, sizeof title, "Convert Pads hit by Drills on layer %d to Padstacks", drill->number + 1);
    ui_progress(title, 0);
    long done = 0;
    for (auto* path = drill->nc_paths ? static_cast<NcPath*>(drill->nc_paths->first) : nullptr; path; path = path->next) {
        if (path->kind != kP2vPlatedDrill || !nc_path_locs(path))
            continue;
        NcTool* tool = nc_tool_find(drill->tool_table, path->tool);
        const std::int32_t size = tool ? nc_tool_size(tool) : 0;
        for (auto* hit = static_cast<NcLoc*>(nc_path_locs(path)->first); hit; hit = hit->next) {
            p2v_clear(run);
            run.templ.drill_tool = path->tool;
            if (size > 0)
                pst_set_drill_override(&run.templ, size);
            int matched = 0;
            for (std::size_t i = 0; i < members.size(); ++i) {
                LayerRec* m = members[i];
                if (!p2v_electrical(m) || !p2v_has_pads(m))
                    continue;
                if (PadNode* q = p2v_choose(app, m, hit->x, hit->y, size)) {
                    p2v_record(run, i, q);
                    ++matched;
                }
            }
            if (matched == 0 && p2v_via_of_set_near(app, hit->x, hit->y, set->number)) {
                p2v_clear(run);
            } else {
                const DbPoint at = matched ? p2v_centroid(run) : DbPoint{hit->x, hit->y};
                if (p2v_convert(run, at, set->number)) {
                    hit->x = at.x;
                    hit->y = at.y;
                }
            }
            if (!p2v_progress(title, ++done, total)) {
                ui_progress_close();
                return kP2vCancelled;
            }
        }
    }
    ui_progress_close();
    return kP2vDone;
}

// chooses a pad around the opening on the member at the position; true when
// found
bool p2v_choose_into(P2vRun& run, const std::vector<LayerRec*>& members, std::size_t i, PadNode* opening,
                     std::int32_t limit)
{
    if (i >= members.size() || !p2v_electrical(members[i]))
        return false;
    PadNode* q = p2v_choose(run.app, members[i], opening->x, opening->y, limit);
    if (!q)
        return false;
    p2v_record(run, i, q);
    return true;
}

// an opening pad on an insulator member within 1 mil of the point
PadNode* p2v_opening_near(AppState* app, LayerRec* l, std::int32_t x, std::int32_t y)
{
    ListHead* refs = lyr_pad_refs(l);
    for (auto* n = refs ? static_cast<RefNode*>(refs->first) : nullptr; n; n = n->next) {
        auto* p = static_cast<PadNode*>(n->rec);
        if (p && !p->removed && std::llabs(std::int64_t(p->x) - x) <= kP2vOpeningTol &&
            std::llabs(std::int64_t(p->y) - y) <= kP2vOpeningTol && p->dcode >= 0 &&
            apt_table_get(app->apertures, p->dcode))
            return p;
    }
    return nullptr;
}

int p2v_mode3(P2vRun& run, LayerSet* set)
{
    AppState* app = run.app;
    const std::vector<LayerRec*> members = p2v_members(set);
    run.pads.assign(members.size(), nullptr);
    run.nets.assign(members.size(), nullptr);
    std::size_t above = members.size();  // none yet
    for (std::size_t li = 0; li < members.size(); ++li) {
        LayerRec* l = members[li];
        if (p2v_electrical(l))
            above = li;
        if (!l || lyr_type(l) != kP2vInsulator)
            continue;
        const std::size_t below = li + 1 < members.size() && p2v_electrical(members[li + 1]) ? li + 1 : members.size();
        std::vector<PadNode*> openings;
        ListHead* refs = lyr_pad_refs(l);
        for (auto* n = refs ? static_cast<RefNode*>(refs->first) : nullptr; n; n = n->next)
            if (n->rec && !static_cast<PadNode*>(n->rec)->removed)
                openings.push_back(static_cast<PadNode*>(n->rec));
        char title[80];
        std::snprintf(title, sizeof title, "Convert Pads exposed by Pads on layer %d to Padstacks", l->number + 1);
        ui_progress(title, 0);
        long done = 0;
        for (PadNode* o : openings) {
            Aperture* a = o->dcode >= 0 ? apt_table_get(app->apertures, o->dcode) : nullptr;
            if (!o->removed && a) {
                p2v_clear(run);
                p2v_record(run, li, o);
                std::int32_t limit = p2v_smallest(a);
                bool found = false;
                if (above < members.size())
                    found = p2v_choose_into(run, members, above, o, limit) || found;
                if (below < members.size())
                    found = p2v_choose_into(run, members, below, o, limit) || found;
                // further openings stacked below, each with the layer under it
                std::size_t k = below < members.size() ? below + 1 : members.size();
                while (k < members.size() && lyr_type(members[k]) == kP2vInsulator) {
                    PadNode* next = p2v_opening_near(app, members[k], o->x, o->y);
                    if (!next)
                        break;
                    p2v_record(run, k, next);
                    limit = p2v_smallest(apt_table_get(app->apertures, next->dcode));
                    if (k + 1 < members.size() && p2v_electrical(members[k + 1])) {
                        found = p2v_choose_into(run, members, k + 1, o, limit) || found;
                        k += 2;
                    } else if (k + 1 < members.size() && lyr_type(members[k + 1]) == kP2vInsulator) {
                        k += 1;
                    } else {
                        break;
                    }
                }
                bool any_net = false;
                for (NetRec* n : run.nets)
                    any_net = any_net || n;
                if (!found && !any_net)
                    p2v_clear(run);
                else
                    p2v_convert(run, p2v_centroid(run), -1);
            }
            if (!p2v_progress(title, ++done, long(openings.size()))) {
                ui_progress_close();
                return kP2vCancelled;
            }
        }
        ui_progress_close();
    }
    return kP2vDone;
}

}  // namespace

LayerSet* lyr_set_make_through(AppState* app, LayerRec* drill_layer)
{
    if (!app)
        return nullptr;
    auto* set = static_cast<LayerSet*>(mem_alloc(sizeof(LayerSet)));
    if (!set)
        return nullptr;
    std::memset(static_cast<void*>(set), 0, sizeof(LayerSet));
    set->drill = drill_layer;
    set->number = -1;
    int order = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (p2v_electrical(l))
            lyr_set_put_member(set, ++order, l);
    if (order == 0) {
        lyr_set_free_through(set);
        return nullptr;
    }
    return set;
}

void lyr_set_free_through(LayerSet* set)
{
    if (!set)
        return;
    for (LayerSetMember* m = set->first; m;) {
        LayerSetMember* next = m->next;
        mem_free(m, sizeof(LayerSetMember));
        m = next;
    }
    mem_free(set, sizeof(LayerSet));
}

namespace {

// one mode run with its slots and template; the removed pads purged after
template <class Mode>
int p2v_run_mode(AppState* app, Mode mode)
{
    P2vRun run{app};
    pst_init(&run.templ);
    const int r = mode(run);
    p2v_finish(run);
    return r;
}

}  // namespace

int cln_p2v_by_layers(AppState* app)
{
    return p2v_run_mode(app, [](P2vRun& run) { return p2v_mode1(run); });
}

int cln_p2v_by_drills(AppState* app, LayerSet* set)
{
    return p2v_run_mode(app, [set](P2vRun& run) { return p2v_mode2(run, set); });
}

int cln_p2v_by_insulators(AppState* app, LayerSet* set)
{
    return p2v_run_mode(app, [set](P2vRun& run) { return p2v_mode3(run, set); });
}

int cln_pad_to_via(AppState* app, int use_design_drill)
{
    if (!app)
        return kP2vDone;
    undo_suspend_and_clear(app);
    bool electrical = false;
    for (LayerRec* l = lyr_first(app->current_list); l && !electrical; l = lyr_next(l))
        electrical = p2v_electrical(l);
    if (!electrical) {
        if (!p2v_playing(app))
            ui_message_box(app, "No Electrical Layers!  Use Tables->Layers to set Type", "Pad to Via");
        undo_pop_recording();
        return kP2vDone;
    }
    int blind = 0, mcm = 0, nc = 0;
    LayerRec* drill = nullptr;
    LayerSet* mcm_set = nullptr;
    pst_drill_layer_scan(app, &blind, &mcm, &nc, &drill, &mcm_set);
    if (use_design_drill) {
        LayerSetList* sets = dsn_layer_sets(app);
        drill = sets ? sets->thru_drill : nullptr;
        nc = drill ? 1 : 0;
    }
    g_p2v_unconverted = 0;
    auto through = [&]() {
        LayerSet* set = lyr_set_make_through(app, drill);
        const int r = set ? cln_p2v_by_drills(app, set) : kP2vDone;
        lyr_set_free_through(set);
        return r;
    };
    int result = kP2vDone;
    if (mcm && mcm_set) {
        result = cln_p2v_by_insulators(app, mcm_set);
    } else if (!blind) {
        result = nc ? through() : cln_p2v_by_layers(app);
    } else {
        if (nc)
            result = through();
        for (LayerSet* s = lyr_set_first_nonempty(dsn_layer_sets(app)); s && result == kP2vDone;
             s = lyr_set_next_nonempty(s))
            if (lyr_set_type(s) == 1)
                result = cln_p2v_by_drills(app, s);
    }
    if (g_p2v_unconverted > 0 && !p2v_playing(app)) {
        char text[128];
        std::snprintf(text, sizeof text, "%ld pad stacks kept as pads: the padstack table is full.",
                      g_p2v_unconverted);
        ui_message_box(app, text, "Pad to Via");
    }
    undo_pop_recording();
    return result;
}

int cln_pads_to_via_command(AppState* app)
{
    if (!app)
        return 0;
    ui_status_message(app, "UTILITIES: Pads->Via");
    ui_feedback_erase(app);
    ui_cursor_wait();
    cln_pad_removal_redundant(app, 0, "", 1);
    cln_pad_to_via(app, 0);
    ui_cursor_arrow();
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
    return 0;
}
