// The twelve error lists of the checks: circular lists of ErrorRec under
// fixed heads, the current list, adding with the duplicate test, numbering
// per owner, removal and purging, stepping, highlight, zoom, fix states and
// the journal's hooks for entries (kind 42).
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

namespace {

// Keeps check findings in circular, doubly linked lists and lets callers add, step through,
// highlight, zoom to and remove them. Many calls work on the list chosen by err_set_list, so a
// list must be chosen first; others take an index. A new finding goes through err_add_test, which
// widens or revives a matching entry before it allocates another. Deletion has two stages: an
// entry is marked deleted, which counting and stepping skip, and a later purge unlinks and frees
// it, so a mark can be taken back until then. The journal hooks find entries again by owner and
// number, not by address.
constexpr std::int32_t kErrGrow = 63500;         // 5 mils: the grow flag's margin and the highlight's
constexpr std::int32_t kErrZoomMin = 127000;     // 10 mils: the least margin of a finding's zoom
constexpr std::int32_t kErrEmpty = 715000000;    // the empty box's magnitude

// The last entry's next is first again, and an empty list has a null first. A head's current is
// null or an entry still linked in that ring; err_unlink keeps this true.
ErrorListHead g_err_heads[kErrListCount];
int g_err_current = -1;

bool err_index_ok(int index) { return index >= 0 && index < kErrListCount; }

ErrorListHead* err_current_head() { return err_index_ok(g_err_current) ? &g_err_heads[g_err_current] : nullptr; }

// Box fields run minx, maxy, maxx, miny. The empty box is inside out, with its minimums at
// +715000000 and its maximums at -715000000, so the first std::min or std::max against a real box
// takes that box's edge. err_zoom_owner builds its union this way.
Box err_empty_box() { return Box{kErrEmpty, -kErrEmpty, -kErrEmpty, kErrEmpty}; }

Box err_box_of(const ErrorRec* e) { return Box{e->min_x, e->max_y, e->max_x, e->min_y}; }

// Walks the circular list from its first entry; f returns false to stop.
template <class F>
void err_walk(ErrorListHead* head, F f)
{
    ErrorRec* e = head->first;
    if (!e)
        return;
    do {
        ErrorRec* next = e->next;
        if (!f(e))
            return;
        e = next;
    } while (e != head->first && head->first);
}

// Links e ahead of at and moves head->first only when at is null, the empty list. A caller that
// wants e at the front must move first itself, as err_undo_restore does.
void err_link_before(ErrorListHead* head, ErrorRec* e, ErrorRec* at)
{
    if (!at) {
        e->next = e->prev = e;
        head->first = e;
        return;
    }
    e->next = at;
    e->prev = at->prev;
    at->prev->next = e;
    at->prev = e;
}

void err_append_to(ErrorListHead* head, ErrorRec* e)
{
    // In a ring the place before first is also the place after the last, so linking there without
    // moving first appends: with A, B and first at A, adding C gives A, B, C.
    err_link_before(head, e, head->first);
    if (!head->first)
        head->first = e;
}

// Takes the entry out of the ring but does not free it. If current stood on it, current becomes
// null, so stepping and highlighting cannot follow a freed entry.
void err_unlink(ErrorListHead* head, ErrorRec* e)
{
    if (e->next == e) {
        head->first = nullptr;
        head->current = nullptr;
    } else {
        e->prev->next = e->next;
        e->next->prev = e->prev;
        if (head->first == e)
            head->first = e->next;
        if (head->current == e)
            head->current = nullptr;
    }
}

ErrorRec* err_new(void* owner, std::int32_t number, std::int32_t detail, std::int32_t fix_state,
                  std::int32_t fix_target, const Box& box, std::int32_t fix_kind, std::int32_t fix_extra)
{
    auto* e = static_cast<ErrorRec*>(mem_alloc(sizeof(ErrorRec)));
    if (!e)
        return nullptr;
    *e = ErrorRec{};
    e->owner = owner;
    e->number = number;
    e->detail = detail;
    e->fix_state = fix_state;
    e->fix_target = fix_target;
    e->min_x = box.minx;
    e->max_y = box.maxy;
    e->max_x = box.maxx;
    e->min_y = box.miny;
    e->fix_kind = fix_kind;
    e->fix_extra = fix_extra;
    return e;
}

Box err_grow(Box b, std::int32_t d)
{
    return Box{b.minx - d, b.maxy + d, b.maxx + d, b.miny - d};
}

// a lies inside b, edges included
bool err_inside(const Box& a, const Box& b)
{
    return a.minx >= b.minx && a.maxy <= b.maxy && a.maxx <= b.maxx && a.miny >= b.miny;
}

// The overlap of the two boxes is more than half of the new box's area.
bool err_overlap_most(const Box& old_box, const Box& new_box)
{
    double ominx = std::max(old_box.minx, new_box.minx), omaxx = std::min(old_box.maxx, new_box.maxx);
    double ominy = std::max(old_box.miny, new_box.miny), omaxy = std::min(old_box.maxy, new_box.maxy);
    if (ominx > omaxx || ominy > omaxy)
        return false;
    double overlap = (omaxy - ominy) * (omaxx - ominx);
    double area = (double(new_box.maxy) - new_box.miny) * (double(new_box.maxx) - new_box.minx);
    // The test is one-sided and strict. A new box of 100 by 100 has area 10000: an overlap of 60
    // by 100 gives 6000 and matches, one of 50 by 100 gives exactly 5000 and does not. A new box
    // without width or height never matches.
    return overlap > area / 2;
}

// Returns 1 for a new entry and for a deleted one brought back. It returns 0 when a live entry
// absorbed the box, when no list is chosen or when memory runs out, so 0 is not by itself an
// error.
int err_add_test(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
                 const Box& box, int grow, std::int32_t fix_kind, std::int32_t fix_extra, bool overlap)
{
    ErrorListHead* head = err_current_head();
    if (!head)
        return 0;
    app_mark_modified(app);
    // The margin gives thin boxes an area for the overlap test. Two points 1000 apart in x have
    // none, but grown they are 127000 square and share 126000 by 127000, far over half.
    Box probe = grow ? err_grow(box, kErrGrow) : box;
    ErrorRec* dup = nullptr;
    // The first match ends the search. fix_state takes no part in the comparison, so an entry
    // whose state has changed since it was added still matches.
    err_walk(head, [&](ErrorRec* e) {
        if (e->owner != owner || e->detail != detail || e->fix_target != fix_target || e->fix_kind != fix_kind
            || e->fix_extra != fix_extra)
            return true;
        Box old_box = err_box_of(e);
        if (grow)
            old_box = err_grow(old_box, kErrGrow);
        bool nest = err_inside(old_box, probe) || err_inside(probe, old_box);
        if (nest || (overlap && err_overlap_most(old_box, probe))) {
            dup = e;
            return false;
        }
        return true;
    });
    if (dup) {
        // The match grows to the union with the plain box, not with the probe, so the margin does
        // not build up in stored entries over repeated runs.
        dup->min_x = std::min(dup->min_x, box.minx);
        dup->max_y = std::max(dup->max_y, box.maxy);
        dup->max_x = std::max(dup->max_x, box.maxx);
        dup->min_y = std::min(dup->min_y, box.miny);
        if (!dup->deleted)
            return 0;
        // The revived entry keeps its old number and fix_state.
        dup->deleted = 0;
        return 1;
    }
    ErrorRec* e = err_new(owner, err_next_number(owner) + 1, detail, fix_state, fix_target, box, fix_kind, fix_extra);
    if (!e)
        return 0;
    err_append_to(head, e);
    return 1;
}

// An owner is an untyped pointer to a layer or a composite. Looking for its address among the
// composites tells which one it is, and callers need that answer before they read through a cast.
bool err_owner_is_composite(AppState* app, void* owner)
{
    if (!owner)
        return false;
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (static_cast<void*>(c) == owner)
            return true;
    return false;
}

// Unlinks and frees every deleted entry in one pass round the list.
int err_purge(AppState* app, ErrorListHead* head)
{
    // The entries are counted first because unlinking can move head->first, so coming back to
    // first would not reliably mark the end of the pass.
    int entries = 0;
    err_walk(head, [&](ErrorRec*) {
        ++entries;
        return true;
    });
    int freed = 0;
    ErrorRec* e = head->first;
    for (int i = 0; i < entries; ++i) {
        ErrorRec* next = e->next;
        if (e->deleted) {
            err_unlink(head, e);
            mem_free(e, sizeof(ErrorRec));
            app_mark_modified(app);
            ++freed;
        }
        e = next;
    }
    return freed;
}

// Marks the owner's entries and then purges the whole list, so entries of other owners already
// marked deleted are freed too. The result is how many live entries the owner had, not how many
// records were freed.
int err_remove_owner(AppState* app, ErrorListHead* head, void* owner)
{
    int live = 0;
    err_walk(head, [&](ErrorRec* e) {
        if (e->owner == owner && !e->deleted) {
            e->deleted = 1;
            ++live;
        }
        return true;
    });
    err_purge(app, head);
    return live;
}

// The next (forward) or previous live entry of the owner after from, wrapping
// round; null when from is the only one.
ErrorRec* err_step(ErrorRec* from, bool forward)
{
    for (ErrorRec* e = forward ? from->next : from->prev; e != from; e = forward ? e->next : e->prev)
        if (!e->deleted && e->owner == from->owner)
            return e;
    return nullptr;
}

bool err_target_exists(AppState* app, const ErrorRec* e)
{
    switch (e->fix_kind) {
    case 1:
        return pad_find_by_id_in_editor(app, e->fix_target) != nullptr;
    case 2:
        return via_find_by_id_in_design(app, e->fix_target) != nullptr;
    case 3:
    case 4:
        return pin_find_by_id_in_design(app, e->fix_target) != nullptr;
    case 5:
        return itm_find_by_id(app, e->fix_target) != nullptr;
    case 6:
    case 7: {
        // Kinds 6 and 7 look for fix_extra in the owner layer's tool table and do not look up
        // fix_target. A null or composite owner is ruled out before the table is read.
        auto* layer = static_cast<LayerRec*>(e->owner);
        return layer && !err_owner_is_composite(app, e->owner) && nc_tool_find(layer->tool_table, e->fix_extra);
    }
    default:
        return false;
    }
}

}  // namespace

ErrorListHead* err_list_head(int index) { return err_index_ok(index) ? &g_err_heads[index] : nullptr; }

// An index out of range leaves the choice as it was, and the result is the index in force, so
// err_set_list(-1) merely asks. Going back to no list takes err_clear_current_index.
int err_set_list(int index)
{
    if (err_index_ok(index))
        g_err_current = index;
    return g_err_current;
}

int err_current_index() { return g_err_current; }

void err_clear_current_index() { g_err_current = -1; }

int err_count(int index)
{
    if (!err_index_ok(index))
        return 0;
    int n = 0;
    err_walk(&g_err_heads[index], [&](ErrorRec* e) {
        n += e->deleted ? 0 : 1;
        return true;
    });
    return n;
}

int err_count_current() { return err_count(g_err_current); }

int err_any_found()
{
    // The last list is left out; it is also the one for which err_show_panel opens no window.
    for (int i = 0; i < kErrListCount - 1; ++i)
        if (err_count(i))
            return 1;
    return 0;
}

int err_count_all_records(int index)
{
    if (!err_index_ok(index))
        return 0;
    int n = 0;
    err_walk(&g_err_heads[index], [&](ErrorRec*) {
        ++n;
        return true;
    });
    return n;
}

int err_add(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
            std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y, int grow,
            std::int32_t fix_kind, std::int32_t fix_extra)
{
    return err_add_test(app, owner, detail, fix_state, fix_target, Box{min_x, max_y, max_x, min_y}, grow, fix_kind,
                        fix_extra, false);
}

int err_add_simple(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
                   const Box* box, int grow)
{
    return err_add_test(app, owner, detail, fix_state, fix_target, *box, grow, fix_target ? 5 : 0, -1, false);
}

// Besides containment, a new box that lies more than half on an old one is merged into it.
// fix_kind is 0, so err_target_exists finds no target for these entries.
int err_add_overlap(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
                    const Box* box, int grow)
{
    return err_add_test(app, owner, detail, fix_state, fix_target, *box, grow, 0, -1, true);
}

// Stores the entry as given, with no duplicate test, no number worked out and no modified mark.
// The caller answers for the numbers, and err_undo_restore counts on an owner's numbers rising
// along the list.
int err_append(int index, void* owner, std::int32_t number, std::int32_t detail, std::int32_t fix_state,
               std::int32_t fix_target, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y,
               std::int32_t fix_kind, std::int32_t fix_extra)
{
    if (!err_index_ok(index))
        return 0;
    ErrorRec* e = err_new(owner, number, detail, fix_state, fix_target, Box{min_x, max_y, max_x, min_y}, fix_kind,
                          fix_extra);
    if (!e)
        return 0;
    err_append_to(&g_err_heads[index], e);
    return 1;
}

int err_append_current(void* owner, std::int32_t number, std::int32_t detail, std::int32_t fix_state,
                       std::int32_t fix_target, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x,
                       std::int32_t min_y, std::int32_t fix_kind, std::int32_t fix_extra)
{
    return err_append(g_err_current, owner, number, detail, fix_state, fix_target, min_x, max_y, max_x, min_y,
                      fix_kind, fix_extra);
}

// Returns the owner's highest number in use, 0 when there is none; err_add_test adds the 1.
// Deleted entries count until they are purged: with 1, 2 and a deleted 3 the next entry gets 4,
// after a purge it gets 3.
int err_next_number(void* owner)
{
    ErrorListHead* head = err_current_head();
    int high = 0;
    if (head)
        err_walk(head, [&](ErrorRec* e) {
            if (e->owner == owner)
                high = std::max(high, e->number);
            return true;
        });
    return high;
}

int err_max_detail(void* owner)
{
    ErrorListHead* head = err_current_head();
    int high = 0;
    if (head)
        err_walk(head, [&](ErrorRec* e) {
            if (e->owner == owner)
                high = std::max(high, e->detail);
            return true;
        });
    return high;
}

int err_clear_layer(AppState* app, void* owner)
{
    ErrorListHead* head = err_current_head();
    return head ? err_remove_owner(app, head, owner) : 0;
}

int err_remove_owner_all_lists(AppState* app, void* owner)
{
    int live = 0;
    for (ErrorListHead& head : g_err_heads)
        live += err_remove_owner(app, &head, owner);
    return live;
}

int err_purge_deleted(AppState* app, int index)
{
    return err_index_ok(index) ? err_purge(app, &g_err_heads[index]) : 0;
}

// A layer_number of -1 stands for every layer; live entries of composites stay even then. An
// unknown layer number removes nothing and returns 0.
int err_clear_list_layer(AppState* app, int index, int layer_number)
{
    if (!err_index_ok(index) || !app)
        return 0;
    ErrorListHead* head = &g_err_heads[index];
    ListHead* layers = app->lists[0];
    if (layer_number != -1) {
        LayerRec* layer = lyr_find_existing(layers, layer_number);
        return layer ? err_remove_owner(app, head, layer) : 0;
    }
    int live = 0;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
        live += err_remove_owner(app, head, l);
    return live;
}

// The browsers are closed before the entries go, since an open panel works on them. The chosen
// index is left as it is, and a null app merely skips the closing.
int err_free_all(AppState* app)
{
    if (app)
        ui_error_browsers_close(app);
    for (int i = 0; i < kErrListCount; ++i) {
        ErrorListHead& head = g_err_heads[i];
        while (head.first) {
            ErrorRec* e = head.first;
            err_unlink(&head, e);
            mem_free(e, sizeof(ErrorRec));
        }
        head = ErrorListHead{};
        err_panel_forget(i);
    }
    return 1;
}

Box* err_goto_first(Box* out, void* owner)
{
    *out = err_empty_box();
    // When the owner has no live entry, out stays the empty box and head->current stays where it
    // was, so current alone does not tell whether anything was found.
    ErrorListHead* head = err_current_head();
    if (!head)
        return out;
    err_walk(head, [&](ErrorRec* e) {
        if (e->deleted || e->owner != owner)
            return true;
        head->current = e;
        *out = err_box_of(e);
        return false;
    });
    return out;
}

Box* err_goto_last(Box* out, void* owner)
{
    *out = err_empty_box();
    ErrorListHead* head = err_current_head();
    if (!head)
        return out;
    ErrorRec* last = nullptr;
    err_walk(head, [&](ErrorRec* e) {
        if (!e->deleted && e->owner == owner)
            last = e;
        return true;
    });
    if (last) {
        head->current = last;
        *out = err_box_of(last);
    }
    return out;
}

// Steps within the owner of the current entry and wraps at the ends. When there is no other live
// entry, current stays put and its own box is returned; with no current entry the box is the empty
// one.
static Box* err_goto_step(Box* out, bool forward)
{
    *out = err_empty_box();
    ErrorListHead* head = err_current_head();
    if (!head || !head->current)
        return out;
    if (ErrorRec* e = err_step(head->current, forward))
        head->current = e;
    *out = err_box_of(head->current);
    return out;
}

Box* err_goto_next(Box* out) { return err_goto_step(out, true); }
Box* err_goto_prev(Box* out) { return err_goto_step(out, false); }

// A null *entry starts at the front; later calls pass the previous entry back, which must still be
// linked. The walk wraps: after the last live entry the first comes again with result 1, so the
// caller has to notice the return to its start. 0 means that no live entry was found.
int err_report_next(AppState* app, ErrorRec** entry, int* owner_number, int* is_composite, int* number,
                    std::int32_t* min_x, std::int32_t* max_x, std::int32_t* max_y, std::int32_t* min_y)
{
    ErrorListHead* head = err_current_head();
    if (!head || !head->first)
        return 0;
    ErrorRec* e = *entry ? (*entry)->next : head->first;
    ErrorRec* stop = e;
    while (e->deleted) {
        e = e->next;
        if (e == stop)
            return 0;
    }
    *entry = e;
    bool composite = err_owner_is_composite(app, e->owner);
    *is_composite = composite ? 1 : 0;
    *owner_number = composite ? comp_number(static_cast<Composite*>(e->owner))
                              : lyr_number(static_cast<LayerRec*>(e->owner));
    *number = e->number;
    *min_x = e->min_x;
    *max_x = e->max_x;
    *max_y = e->max_y;
    *min_y = e->min_y;
    return 1;
}

int err_owner_composite(AppState* app, void* owner) { return err_owner_is_composite(app, owner) ? 1 : 0; }

static void err_invert(AppState* app, const ErrorRec* e)
{
    draw_inverted_rect(app, e->min_x - kErrGrow, e->max_y + kErrGrow, e->max_x + kErrGrow, e->min_y - kErrGrow);
}

// With a current entry just that one is inverted, otherwise the live entries of shown_owner.
// Whether the highlight is on is not recorded, so taking it off has to come before shown or
// current is reset, the order ep_close keeps.
int err_toggle_highlight(AppState* app)
{
    ErrorListHead* head = err_current_head();
    if (!head || !head->shown)
        return 0;
    if (head->current) {
        err_invert(app, head->current);
        return 1;
    }
    err_walk(head, [&](ErrorRec* e) {
        if (!e->deleted && e->owner == head->shown_owner)
            err_invert(app, e);
        return true;
    });
    return 1;
}

int err_zoom_to(AppState* app, const Box* box)
{
    std::int64_t w = std::int64_t(box->maxx) - box->minx, h = std::int64_t(box->maxy) - box->miny;
    // The margin is five times the longer side, with a minimum. A finding of 100000 by 40000 gets
    // 500000 on each edge, a window of 1100000 by 1040000; one of 20000 by 10000 would get 100000
    // and is raised to 127000.
    std::int64_t d = 5 * std::max(w, h);
    if (d < kErrZoomMin)
        d = kErrZoomMin;
    view_window(app, std::int32_t(box->minx - d), std::int32_t(box->maxy + d), std::int32_t(box->maxx + d),
                std::int32_t(box->miny - d));
    return 1;
}

int err_zoom_owner(AppState* app)
{
    ErrorListHead* head = err_current_head();
    if (!head)
        return 0;
    Box u = err_empty_box();
    int n = 0;
    err_walk(head, [&](ErrorRec* e) {
        if (e->deleted || e->owner != head->shown_owner)
            return true;
        u.minx = std::min(u.minx, e->min_x);
        u.maxy = std::max(u.maxy, e->max_y);
        u.maxx = std::max(u.maxx, e->max_x);
        u.miny = std::min(u.miny, e->min_y);
        ++n;
        return true;
    });
    // Leaves before the inside-out empty box could reach the view.
    if (n == 0)
        return 0;
    if (n == 1)
        return err_zoom_to(app, &u);
    // Several findings get one fifth of the shorter side as margin: a union of 1000000 by 500000
    // is widened by 100000 on each edge.
    std::int32_t d = std::min(u.maxx - u.minx, u.maxy - u.miny) / 5;
    view_window(app, u.minx - d, u.maxy + d, u.maxx + d, u.miny - d);
    return 1;
}

// Brings fix_state in line with the target: 2 while it exists, 1 once it is gone, and back to 2 if
// it returns. Other states, and entries with fix_target 0, are left alone.
int err_refresh_fix_states(AppState* app, ErrorListHead* head)
{
    if (!head)
        return 0;
    err_walk(head, [&](ErrorRec* e) {
        if (!e->fix_target)
            return true;
        bool exists = err_target_exists(app, e);
        if (e->fix_state == 2 && !exists)
            e->fix_state = 1;
        else if (e->fix_state == 1 && exists)
            e->fix_state = 2;
        return true;
    });
    return 1;
}

// Goes further than err_refresh_fix_states: a missing target of kinds 1 to 5 is forgotten for
// good, because the refresh skips an entry once its fix_target is 0. Kinds 6 and 7 lose fix_extra
// but keep target and state.
int err_check_fix_targets(AppState* app)
{
    for (ErrorListHead& head : g_err_heads)
        err_walk(&head, [&](ErrorRec* e) {
            if (!e->fix_target || e->fix_kind < 1 || e->fix_kind > 7)
                return true;
            if (e->fix_kind <= 5) {
                if (!err_target_exists(app, e)) {
                    e->fix_target = 0;
                    e->fix_state = 1;
                }
            } else if (!err_target_exists(app, e)) {
                e->fix_extra = 0;
            }
            return true;
        });
    return 1;
}

// ---- journal hooks (kind 42) ---------------------------------------------------------

int err_undo_restore(AppState* app, void* copy, void* list_cell)
{
    auto* saved = static_cast<ErrorRec*>(copy);
    auto* cell = static_cast<std::int32_t*>(list_cell);
    if (!saved || !cell || !err_index_ok(*cell))
        return 0;
    ErrorListHead* head = &g_err_heads[*cell];
    ErrorRec* same = nullptr;
    ErrorRec* higher = nullptr;
    ErrorRec* owner_first = nullptr;
    err_walk(head, [&](ErrorRec* e) {
        if (e->owner != saved->owner)
            return true;
        if (!owner_first)
            owner_first = e;
        if (e->number == saved->number) {
            same = e;
            return false;
        }
        // The search counts on rising numbers within an owner. With 1, 2 and 4 present and 3 saved
        // it stops at 4, and the new entry is linked ahead of that one.
        if (e->number > saved->number) {
            higher = e;
            return false;
        }
        return true;
    });
    if (same) {
        // The entry has not been purged, so clearing its mark brings it back; fix_state becomes 1
        // whatever the copy holds.
        same->deleted = 0;
        same->fix_state = 1;
        err_panel_refresh_fix(app, *cell);
        return 1;
    }
    ErrorRec* e = err_new(saved->owner, saved->number, saved->detail, saved->fix_state, saved->fix_target,
                          err_box_of(saved), saved->fix_kind, saved->fix_extra);
    if (!e)
        return 0;
    e->deleted = saved->deleted;
    ErrorRec* at = higher ? higher : owner_first;
    if (at) {
        err_link_before(head, e, at);
        // err_link_before leaves first alone here, so without this step an entry placed ahead of
        // the front one would end up at the tail of the ring.
        if (head->first == at)
            head->first = e;
    } else {
        err_append_to(head, e);
    }
    return 1;
}

int err_redo_fixed(AppState* app, void* copy, void* list_cell)
{
    auto* saved = static_cast<ErrorRec*>(copy);
    auto* cell = static_cast<std::int32_t*>(list_cell);
    if (!saved || !cell || !err_index_ok(*cell))
        return 0;
    int done = 0;
    err_walk(&g_err_heads[*cell], [&](ErrorRec* e) {
        if (e->owner != saved->owner || e->number != saved->number)
            return true;
        e->fix_state = 2;
        done = 1;
        return false;
    });
    err_panel_refresh_fix(app, *cell);
    return done;
}

// mem_free is given the sizes, so the copy must have been allocated as one ErrorRec and the cell
// as one 32-bit integer.
void err_undo_free(void* copy, void* list_cell)
{
    if (copy)
        mem_free(copy, sizeof(ErrorRec));
    if (list_cell)
        mem_free(list_cell, sizeof(std::int32_t));
}

void err_lists_job_spans(JobSpans* spans) { job_span(spans, g_err_heads, kJobMoved); }
