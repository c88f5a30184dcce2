// Marker points: numbered points a macro places on the screen, one list per
// editor ordered by number, with a current marker each. They live only in
// the running program and are drawn by exclusive-or, so drawing twice
// erases.
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

constexpr int kMkMarkerKind = 4;

// the lists and current markers live in the program state, one per editor
int mk_editor(AppState* app)
{
    return app && app->current_editor >= 0 && app->current_editor < kEditorCount ? app->current_editor : 0;
}

ListHead* mk_list(AppState* app, int editor) { return app ? app->marker_lists[editor] : nullptr; }

AlignPin* mk_find(ListHead* list, int number)
{
    for (auto* m = list ? static_cast<AlignPin*>(list->first) : nullptr; m; m = m->next)
        if (m->number == number)
            return m;
    return nullptr;
}

void mk_free_list(AppState* app, int editor, bool erase)
{
    ListHead* list = mk_list(app, editor);
    if (!list)
        return;
    for (auto* m = static_cast<AlignPin*>(list->first); m;) {
        AlignPin* next = m->next;
        if (erase)
            draw_marker(app, m);
        tf_free_bytes(m, sizeof(AlignPin));
        m = next;
    }
    list->first = list->last = nullptr;
    app->current_markers[editor] = nullptr;
}

}  // namespace

AlignPin* marker_add(AppState* app, int number, std::int32_t x, std::int32_t y, std::int32_t size)
{
    const int e = mk_editor(app);
    ListHead* list = mk_list(app, e);
    if (!list)
        return nullptr;
    AlignPin* m = mk_find(list, number);
    if (m) {
        draw_marker(app, m);  // erased where it stood
    } else {
        m = tf_zalloc<AlignPin>();
        m->kind = kMkMarkerKind;
        m->number = number;
        // after the last marker with a smaller number, at the head when none
        AlignPin* prev = nullptr;
        for (auto* p = static_cast<AlignPin*>(list->first); p && p->number < number; p = p->next)
            prev = p;
        slist_relink(list, m, prev, prev ? prev->next : static_cast<AlignPin*>(list->first));
    }
    m->x = x;
    m->y = y;
    m->side = size;
    app->current_markers[e] = m;
    draw_marker(app, m);
    return m;
}

int marker_delete(AppState* app, int number)
{
    const int e = mk_editor(app);
    ListHead* list = mk_list(app, e);
    AlignPin* m = mk_find(list, number);
    if (!m)
        return 0;
    AlignPin* next = m->next;
    slist_unlink_at(list, slist_prev_of(list, m), next);
    if (app->current_markers[e] == m)
        app->current_markers[e] = next ? next : static_cast<AlignPin*>(list->first);
    draw_marker(app, m);
    tf_free_bytes(m, sizeof(AlignPin));
    return 1;
}

void marker_clear_current(AppState* app) { mk_free_list(app, mk_editor(app), true); }

int marker_make_current(AppState* app, int number)
{
    const int e = mk_editor(app);
    AlignPin* m = mk_find(mk_list(app, e), number);
    if (!m)
        return 0;
    app->current_markers[e] = m;
    return 1;
}

int marker_current(AppState* app, DbPoint* out)
{
    AlignPin* m = app ? app->current_markers[mk_editor(app)] : nullptr;
    if (!m)
        return 0;
    if (out)
        *out = DbPoint{m->x, m->y};
    return 1;
}

std::int32_t marker_size(const AlignPin* point) { return point && point->kind == kMkMarkerKind ? point->side : 0; }

void marker_draw_all(AppState* app)
{
    ListHead* list = mk_list(app, mk_editor(app));
    for (auto* m = list ? static_cast<AlignPin*>(list->first) : nullptr; m; m = m->next)
        draw_marker(app, m);
}

int marker_any(AppState* app)
{
    ListHead* list = mk_list(app, mk_editor(app));
    return list && list->first ? 1 : 0;
}

ListHead* marker_list(AppState* app) { return mk_list(app, mk_editor(app)); }

void marker_clear_all_editors(AppState* app)
{
    for (int e = 0; e < kEditorCount; ++e)
        mk_free_list(app, e, false);
}

int mc_addmarker(AppState* app, int number, int x, int y, int size)
{
    return marker_add(app, number, x, y, size) ? 1 : 0;
}

int mc_delmarker(AppState* app, int number) { return marker_delete(app, number); }

int mc_clearmarkers(AppState* app)
{
    marker_clear_current(app);
    return 1;
}

int mc_currentmarker(AppState* app, int number) { return marker_make_current(app, number); }
