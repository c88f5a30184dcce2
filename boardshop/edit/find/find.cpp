// The find commands' searches: parts by designator or device name, a net,
// the users of the current padstack, a footprint pin, the instances of a
// symbol. Every match joins the selection, highlighted, and the view moves
// so that the whole selection is in sight.
#include <cstring>
#include <strings.h>

#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

bool fd_same(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// the old result drawn normal and unmarked
void fd_begin(AppState* app)
{
    sel_apply_current(app, 0, 0);
    edit_sel_clear(app, 1);
}

// the view on the matches, then the highlight pass
void fd_end(AppState* app, bool show)
{
    if (show && app->selection && app->selection->first)
        edit_find_show_selection(app);
    sel_apply_current(app, 4, 0);
}

bool fd_empty(AppState* app) { return !app->selection || !app->selection->first; }

}  // namespace

int edit_find_show_selection(AppState* app)
{
    Box box{};
    if (!sel_selection_extents(app, &box))
        return 0;
    const EditorView& v = app->session->views[app->current_editor];
    const std::int64_t width = std::int64_t(box.maxx) - box.minx, height = std::int64_t(box.maxy) - box.miny;
    bool changed = false;
    if (v.width < width || v.height < height) {
        view_set_size(app, double(v.width < width ? width : v.width), double(v.height < height ? height : v.height),
                      app->current_editor);
        changed = true;
    }
    // halved sums rounded toward zero
    const auto cx = std::int32_t((std::int64_t(box.minx) + box.maxx) / 2);
    const auto cy = std::int32_t((std::int64_t(box.miny) + box.maxy) / 2);
    if (v.cx != cx || v.cy != cy) {
        view_set_center(app, cx, cy);
        changed = true;
    }
    if (!changed)
        return 0;
    ui_redraw_view(app);
    return 1;
}

int edit_find_part(AppState* app, int by_refdes, const char* text)
{
    fd_begin(app);
    ListHead* comps = dsn_component_list(app);
    for (auto* c = static_cast<Component*>(comps ? comps->first : nullptr); c; c = c->next) {
        const char* name = by_refdes ? cmp_refdes(c) : cmp_device_name(c);
        const bool blank = !name || !name[0] || (!by_refdes && name[std::strspn(name, " ")] == 0);
        if (blank)
            name = by_refdes ? "NOREFDES" : "NODEVNAME";
        if (fd_same(name, text))
            edit_sel_add(app, ref_make_component(c));
    }
    fd_end(app, true);
    return 1;
}

int edit_find_net(AppState* app, const char* name)
{
    NetRec* net = name ? net_find(app, name) : nullptr;
    if (!net)
        return 0;
    fd_begin(app);
    edit_sel_add(app, ref_make_net(net));
    fd_end(app, true);
    return 1;
}

int edit_find_padstack(AppState* app)
{
    Padstack* padstack = app->session->current_padstack;
    fd_begin(app);
    auto vias = [&](ListHead* list) {
        for (auto* v = static_cast<Via*>(list ? list->first : nullptr); v; v = v->next)
            if (padstack && v->padstack == padstack)
                edit_sel_add(app, ref_make_via(list, v));
    };
    vias(dsn_via_list(app));
    for (NetRec* n = net_first(app); n; n = net_next(n))
        vias(net_vias(n));
    ListHead* comps = dsn_component_list(app);
    for (auto* c = static_cast<Component*>(comps ? comps->first : nullptr); c; c = c->next)
        for (auto* p = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); p; p = p->next)
            if (padstack && pin_padstack(p) == padstack)
                edit_sel_add(app, ref_make_comp_pin(c, p));
    if (fd_empty(app))
        ui_message_box_style(app, "Padstack not used!", "Find Padstack", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    fd_end(app, true);
    return 1;
}

int edit_find_footprint_pin(AppState* app, const char* name)
{
    fd_begin(app);
    FootprintDef* fp = dsn_part_footprint(app);
    for (auto* p = static_cast<CompPin*>(fp && fp->pins ? fp->pins->first : nullptr); p; p = p->next) {
        if (fd_same(p->name, name)) {
            edit_sel_add(app, ref_make_footprint_pin(fp, p));
            break;
        }
    }
    edit_find_show_selection(app);
    sel_apply_current(app, 4, 0);
    return 1;
}

int edit_find_symbol(AppState* app, const char* name)
{
    ListHead* instances = sym_inst_list_of_panel(app);
    if (!instances || !name || !sym_inst_find(instances, name))
        return 0;
    fd_begin(app);
    for (auto* s = static_cast<SymInst*>(instances->first); s; s = sym_inst_next(s)) {
        const char* symbol = sym_name(sym_inst_symbol(s));
        if (symbol && std::strcmp(symbol, name) == 0)
            edit_sel_add(app, ref_make_symbol(instances, s));
    }
    fd_end(app, true);
    return 1;
}
