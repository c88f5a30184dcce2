// Walking the DRC violations: the find kind (also the kind drawn) and the
// current violation; first, last, next and previous with wrapping, zooming
// to one or all, deleting one or every matching one, copying them onto a
// layer, and the find_drc*@ macro commands over them.
#include "checks/checks.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Display modes of the violation drawing.
constexpr int kFdDraw = 0;
// Equal in value to kFdGraphic but unrelated: this one is a drawing mode for draw_violation, the
// other a layer type.
constexpr int kFdHighlight = 4;
constexpr int kFdErase = 6;
constexpr int kFdUnhighlight = 15;
constexpr int kFdGraphic = 4;     // layer type of a made DRC layer
constexpr int kFdLayerName = 15;  // printable characters of its name

// Shared by all the find functions here. Whoever changes it also passes the kind to
// drc_set_draw_kind, so that what is drawn and what is walked stay the same.
std::uint32_t g_fd_kind;  // the find kind, 0 for all

bool fd_macro(AppState* app) { return app->command && app->command->macro_running; }

// Follows the `next` links to the end, so it costs a full pass; an empty list gives null.
DrcViolation* fd_last(AppState* app)
{
    DrcViolation* last = nullptr;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        last = v;
    return last;
}

// Only draws: the current violation stays set. It has to run before the current one changes, while
// the old one can still be reached.
void fd_erase_current(AppState* app)
{
    if (DrcViolation* cur = drc_current(app))
        draw_violation(app, cur, kFdErase);
}

void fd_set_current(AppState* app, DrcViolation* v) { app->drc_current = v; }

// the first matching violation walking from `from` (forward or back), up to
// and including `stop` when given
DrcViolation* fd_walk(DrcViolation* from, bool forward, DrcViolation* stop)
{
    for (DrcViolation* v = from; v; v = forward ? v->next : v->prev) {
        // The match is tested before `stop`, so `stop` itself can be the result. With A, B, C and
        // B current, a wrapped forward walk tries A and then B, and returns B if it is the only
        // match. A null `from` gives null.
        if (drc_violation_matches(v, g_fd_kind))
            return v;
        if (v == stop)
            break;
    }
    return nullptr;
}

// a box grown by dx left and right and dy up and down
Box fd_grow(const Box& b, std::int32_t dx, std::int32_t dy)
{
    return Box{b.minx - dx, b.maxy + dy, b.maxx + dx, b.miny - dy};
}

void fd_zoom_to(AppState* app, const Box& b) { view_window(app, b.minx, b.maxy, b.maxx, b.miny); }

// Empties a layer keeping it. Removing a layer's data clears the whole
// violation list, which the layer is about to receive: only the violations
// with an end on that layer go (their marker copies go with the data), the
// others are held aside meanwhile.
void fd_empty_layer(AppState* app, LayerRec* layer)
{
    // Must come first, while the real list is still in place; the list and the current violation
    // are read after it, so they no longer include what it dropped.
    drc_violations_drop_layer(app, layer);
    ListHead* kept = app->drc_violations;
    DrcViolation* current = drc_current(app);
    ListHead aside{};
    // Points at a local list, so the real one must be put back before this function returns.
    app->drc_violations = &aside;
    edit_layer_remove_quiet(app, lyr_number(layer), 1);
    app->drc_violations = kept;
    app->drc_current = current;
}

}  // namespace

std::uint32_t drc_find_kind() { return g_fd_kind; }

void drc_find_set_type(AppState* app, std::uint32_t kind)
{
    g_fd_kind = kind;
    drc_set_draw_kind(kind);
    // Erased before clearing, since nothing would know which violation to erase afterwards. Unlike
    // drc_find_type, this neither redraws the violations nor moves to a match.
    fd_erase_current(app);
    drc_current_clear(app);
}

void drc_find_first(AppState* app)
{
    fd_erase_current(app);
    fd_set_current(app, fd_walk(drc_violations_first(app), true, nullptr));
}

void drc_find_last(AppState* app)
{
    fd_erase_current(app);
    fd_set_current(app, fd_walk(fd_last(app), false, nullptr));
}

void drc_find_next(AppState* app)
{
    fd_erase_current(app);
    DrcViolation* cur = drc_current(app);
    // Without a current violation this walk already covers the whole list, so the wrap below is
    // needed only when there is one. No match at all leaves the current violation null.
    DrcViolation* found = fd_walk(cur ? cur->next : drc_violations_first(app), true, nullptr);
    if (!found && cur)
        found = fd_walk(drc_violations_first(app), true, cur);
    fd_set_current(app, found);
}

void drc_find_prev(AppState* app)
{
    fd_erase_current(app);
    DrcViolation* cur = drc_current(app);
    // Mirror image of drc_find_next: backwards from the current one, then from the end back to and
    // including it.
    DrcViolation* found = fd_walk(cur ? cur->prev : fd_last(app), false, nullptr);
    if (!found && cur)
        found = fd_walk(fd_last(app), false, cur);
    fd_set_current(app, found);
}

void drc_find_show_current(AppState* app)
{
    DrcViolation* cur = drc_current(app);
    // The current violation may be of a kind that is no longer sought; it is then dropped rather
    // than shown.
    if (cur && !drc_violation_matches(cur, g_fd_kind)) {
        drc_current_clear(app);
        cur = nullptr;
    }
    if (!cur)
        return;
    // the query window's rows of a violation highlight it as they are shown
    if (app->window && app->window->query2)
        query_drc_text(app, app->window->query2, cur);
    else
        draw_violation(app, cur, kFdHighlight);
}

int drc_find_zoom_box(AppState* app, Box* out)
{
    Box b{};
    DrcViolation* cur = drc_current(app);
    // On a 0 return `out` is left untouched, so callers must test the result before using the box.
    if (!cur || drc_violation_box(app, cur, &b) != 0)
        return 0;
    *out = fd_grow(b, (b.maxx - b.minx) / 2, (b.maxy - b.miny) / 2);
    return 1;
}

void drc_find_zoom(AppState* app)
{
    Box b{};
    if (drc_find_zoom_box(app, &b))
        fd_zoom_to(app, b);
}

int drc_find_zoom_all_box(AppState* app, Box* out)
{
    int n = 0;
    Box all{};
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next) {
        Box b{};
        if (!drc_violation_matches(v, g_fd_kind) || drc_violation_box(app, v, &b) != 0)
            continue;
        // The first box is taken as it is; merging it with the zeroed `all` would stretch the
        // result to the origin.
        all = n++ == 0 ? b
                       : Box{std::min(all.minx, b.minx), std::max(all.maxy, b.maxy), std::max(all.maxx, b.maxx),
                             std::min(all.miny, b.miny)};
    }
    if (n == 0)
        return 0;
    const std::int32_t w = all.maxx - all.minx, h = all.maxy - all.miny;
    if (n == 1) {
        *out = fd_grow(all, w / 2, h / 2);
    } else {
        // A twentieth of the shorter side goes all round: a box of 1000 by 400 gets a margin of
        // 20. A single violation is doubled instead, as in drc_find_zoom_box.
        const std::int32_t margin = std::min(w, h) / 20;
        *out = fd_grow(all, margin, margin);
    }
    return n;
}

void drc_find_zoom_all(AppState* app)
{
    drc_current_clear(app);
    Box b{};
    if (drc_find_zoom_all_box(app, &b))
        fd_zoom_to(app, b);
    else
        drc_violations_draw(app, kFdErase);
}

void drc_find_delete(AppState* app)
{
    DrcViolation* gone = drc_current(app);
    if (!gone)
        return;
    // Moves on before removing, because the step needs the links of the violation about to go. If
    // it was the only match, the search wraps back to it, and the current pointer is cleared so
    // that it does not outlive the violation.
    drc_find_next(app);
    if (drc_current(app) == gone)
        drc_current_clear(app);
    draw_violation(app, gone, kFdErase);
    drc_violation_remove(app, gone);
}

void drc_find_delete_all(AppState* app)
{
    const bool macro = fd_macro(app);
    if (macro && drc_current(app))
        draw_violation(app, drc_current(app), kFdUnhighlight);
    // The drawing is erased while the violations still exist, and the current pointer is cleared
    // before any of them is removed.
    drc_violations_draw(app, kFdErase);
    drc_current_clear(app);
    for (DrcViolation* v = drc_violations_first(app); v;) {
        // Read before the removal, after which v can no longer be followed.
        DrcViolation* next = v->next;
        if (drc_violation_matches(v, g_fd_kind))
            drc_violation_remove(app, v);
        v = next;
    }
    if (macro)
        drc_find_show_current(app);
}

int drc_find_make_layer(AppState* app, const char* name)
{
    if (!name || !name[0])
        return 0;
    // Recording stays off while the layer is made and filled. Each way out from here has to
    // restore it, including the one where no layer is available.
    const int was = undo_recording();
    undo_set_recording(0);
    LayerRec* l = lyr_find_by_name(app->current_list, name);
    if (!l) {
        l = lyr_find_free_or_new(app, app->current_list, 2, nullptr);
        if (!l) {
            // A running macro gets no message box, only the 0 result.
            if (!fd_macro(app))
                ui_message_box(app, "Cannot find an available layer", "Create DRC Layer");
            undo_set_recording(was);
            return 0;
        }
        std::string printable;
        // Characters outside 32 to 126 are skipped and do not count towards the limit of 15; a tab
        // inside a name simply disappears.
        for (const char* c = name; *c && int(printable.size()) < kFdLayerName; ++c)
            if (static_cast<unsigned char>(*c) >= 32 && static_cast<unsigned char>(*c) < 127)
                printable.push_back(*c);
        str_copy_n(l->name, printable.c_str(), int(sizeof l->name));
        l->type = kFdGraphic;
    } else {
        // This must happen before the copying. It also removes the violations with an end on this
        // layer, so those are not copied back.
        fd_empty_layer(app, l);
    }
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        if (drc_violation_matches(v, g_fd_kind))
            drc_violation_copy_to_layer(app, v, l);
    l->status = 0;
    undo_set_recording(was);
    lyr_changed_notify(app);
    ui_redraw_view(app);
    drc_find_show_current(app);
    return 1;
}

void drc_find_type(AppState* app, std::uint32_t kind)
{
    if (DrcViolation* cur = drc_current(app))
        draw_violation(app, cur, kFdUnhighlight);
    if (kind != g_fd_kind) {
        // The old kind's drawing is erased before the draw kind changes; afterwards the call would
        // work on the new kind and leave the old markers on screen.
        drc_violations_draw(app, kFdErase);
        drc_set_draw_kind(kind);
        g_fd_kind = kind;
        drc_current_clear(app);
        drc_violations_draw(app, kFdDraw);
    } else if (fd_macro(app)) {
        // Asking for the same kind again from a macro keeps the current position and only shows
        // it. Outside a macro the code goes on to the first match and zooms to it.
        drc_find_show_current(app);
        return;
    }
    if (drc_violations_count(app, kind) > 0) {
        drc_find_first(app);
        drc_find_zoom(app);
    } else if (!fd_macro(app)) {
        char text[120];
        std::snprintf(text, sizeof text, "NO %s Violations!", drc_check_report_name(kind));
        ui_message_box(app, text, "Find DRC");
    }
}

// ---- the macro commands ----------------------------------------------------------------------

int mc_find_drctype(AppState* app, int a1)
{
    // The cast keeps the bit pattern, so a kind with its top bit set, negative as an int, arrives
    // intact. The command returns 1 even if nothing was found.
    drc_find_type(app, std::uint32_t(a1));
    return 1;
}
int mc_find_drcfirst(AppState* app)
{
    drc_find_first(app);
    return 1;
}
int mc_find_drcnext(AppState* app)
{
    drc_find_next(app);
    return 1;
}
int mc_find_drcprev(AppState* app)
{
    drc_find_prev(app);
    return 1;
}
int mc_find_drcdelete(AppState* app)
{
    drc_find_delete(app);
    return 1;
}
int mc_find_drcdeleteall(AppState* app)
{
    drc_find_delete_all(app);
    return 1;
}
// Passes on the real result, 0 for an empty name or no available layer, while the other commands
// here return 1 whatever happens.
int mc_find_drcmakelayer(AppState* app, const char* text) { return drc_find_make_layer(app, text); }
int mc_find_drczoom(AppState* app)
{
    drc_find_zoom(app);
    return 1;
}
