// What changes the design's composites: the six macro commands (so that a
// change made anywhere is recorded and replayed alike), clearing the list
// with the design, and switching composite view.
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kCompViewCommand = 408;     // View > Composite
constexpr int kCompRedrawCommand = 400;   // view_redraw@
constexpr int kCompPhotoplotKind = 1001;  // file kind of photoplot output

// Null and empty text count as blank too, so comp_edit keeps a composite's name unless at least
// one other character is given.
bool comp_text_blank(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    return true;
}

} // namespace

// The stored flag alone is not enough: with composite_view set, any editor other than CAM or panel
// still gives 0.
int comp_view_active(AppState* app)
{
    return app && app->settings && app->settings->composite_view
                   && (app->current_editor == kEditorCam || app->current_editor == kEditorPanel)
               ? 1
               : 0;
}

int comp_view_apply(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    Settings* s = app->settings;
    const int suspended = s->reset_in_progress;
    // The former value is kept and put back below, so a reset already running in a caller stays in
    // force.
    s->reset_in_progress = 1;  // one notice at the end, not one per layer
    lyr_all_off_keep_ref(app->current_list);
    // A current number without a composite creates one here. With no list or a negative number c
    // is null, the loop is skipped and no layer is selected again.
    Composite* c = comp_get_or_create(comp_list(app), s->composite_id);
    LayerRec* first = nullptr;
    for (CompositeLayer* e = comp_layer_first(c); e; e = e->next) {
        // An entry can outlive its layer, because comp_forget_layer clears the pointer but keeps
        // the slot.
        if (!e->layer)
            continue;
        lyr_change_status(e->layer, 0);
        if (!first)
            first = e->layer;
    }
    if (first)
        lyr_make_current(app, lyr_number(first));
    s->reset_in_progress = suspended;
    lyr_changed_notify(app);
    return 1;
}

int comp_show_layers(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    app->settings->composite_view = 1;
    ui_menu_check(app, kCompViewCommand);
    return comp_view_apply(app);
}

int comp_view_end(AppState* app) { return lyr_bar_redraw(app); }

// Only the flag and the menu mark change here; the layers keep the status comp_view_apply gave
// them.
int composite_view_off(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    app->settings->composite_view = 0;
    ui_menu_uncheck(app, kCompViewCommand);
    return 1;
}

int comp_clear_all(AppState* app)
{
    comp_list_free_all(comp_list(app));
    if (app) {
        ui_menu_uncheck(app, kCompViewCommand);
        // With no composites left there is nothing to view; comp_edit enables the item again.
        ui_menu_gray(app, kCompViewCommand);
    }
    return 1;
}

// Negative arguments mean "leave alone": a slot below 0 touches no entry, layer_number -2 keeps
// the layer, polarity -2 keeps the polarity, and a blank name keeps both names. The editor's
// rename, for example, sends slot, layer and polarity as -2 and only the text takes effect.
int comp_edit(AppState* app, int number, int slot, int layer_number, int polarity, const char* name)
{
    Composite* c = comp_get_or_create(comp_list(app), number);
    if (!app || !c)
        return 0;
    if (slot >= 0) {
        CompositeLayer* e = comp_layer_get_or_create(c, slot);
        if (layer_number != -2)
            e->layer = lyr_find(app->current_list, layer_number);
        // Layer number -1 leaves the polarity as it was. Otherwise 1 is stored as 1 and any other
        // value as -1, so 0 becomes -1.
        if (layer_number != -1 && polarity != -2)
            e->polarity = polarity == 1 ? 1 : -1;
    }
    app_mark_modified(app);
    if (!comp_text_blank(name)) {
        comp_set_name(c, name);
        char file[kPathSize];
        str_copy_n(file, name, kPathSize);
        path_default_ext(file, path_kind_ext(kCompPhotoplotKind));
        comp_set_file_name(c, file);
    }
    ui_menu_enable(app, kCompViewCommand);
    return 1;
}

int comp_set_current(AppState* app, int number)
{
    if (!app || !app->settings)
        return 0;
    Settings* s = app->settings;
    // The number is stored without looking it up; -1 means no current composite and ends the view.
    if (number != -1) {
        s->composite_id = number;
        return 1;
    }
    s->composite_view = 0;
    s->composite_id = 0;
    ui_menu_uncheck(app, kCompViewCommand);
    ui_menu_gray(app, kCompViewCommand);
    ui_title_update(app);
    lyr_bar_redraw(app);
    cmd_start(app, kCompRedrawCommand);
    lyr_changed_notify(app);
    return 1;
}

int comp_set_background(AppState* app, int number, int polarity)
{
    if (!app)
        return 0;
    app_mark_modified(app);
    // The first argument is a Composite pointer, so this picks the overload in comp_list.cpp and
    // does not recurse.
    return comp_set_background(comp_get_or_create(comp_list(app), number), polarity);
}

// Unlike the setters around it, this looks up without creating, so an unknown number returns 0 and
// leaves the design unmodified.
int comp_delete(AppState* app, int number)
{
    CompositeList* list = comp_list(app);
    Composite* c = number < 0 ? nullptr : comp_find(list, number);
    if (!c)
        return 0;
    Composite* prev = nullptr;
    // The walk needs no end test, since comp_find took c from this same list.
    for (Composite* k = list->first; k != c; k = k->next)
        prev = k;
    (prev ? prev->next : list->first) = c->next;
    if (list->last == c)
        list->last = prev;
    // The errors owned by c are removed while the pointer is still valid; the entries go before
    // the record that leads to them.
    err_remove_owner_all_lists(app, c);
    comp_free_layers(c);
    comp_free(c);
    app_mark_modified(app);
    return 1;
}

int comp_set_mirror_by_number(AppState* app, int number, int on)
{
    // A missing composite is created first, so this fails only without a list or with a negative
    // number, and then nothing is marked modified.
    if (!comp_set_mirror(comp_get_or_create(comp_list(app), number), on))
        return 0;
    app_mark_modified(app);
    return 1;
}

int comp_set_negative_by_number(AppState* app, int number, int on)
{
    if (!comp_set_negative(comp_get_or_create(comp_list(app), number), on))
        return 0;
    app_mark_modified(app);
    return 1;
}

// The macro arguments are number, slot, layer number and polarity, in the order the composite
// editor posts them.
int mc_edit_compo(AppState* app, int a1, int a2, int a3, int a4, const char* text)
{
    return comp_edit(app, a1, a2, a3, a4, text);
}
int mc_setcompo(AppState* app, int a1) { return comp_set_current(app, a1); }
int mc_edit_compo_bkg(AppState* app, int a1, int a2) { return comp_set_background(app, a1, a2); }
int mc_reset_composite(AppState* app, int a1) { return comp_delete(app, a1); }
int mc_set_compositemirrorstate(AppState* app, int a1, int a2) { return comp_set_mirror_by_number(app, a1, a2); }
int mc_set_compositenegativestate(AppState* app, int a1, int a2) { return comp_set_negative_by_number(app, a1, a2); }
