// The panel's macro commands: every change the Panel editor's dialogs make
// to the panel (size, borders, array parameters, images, symbols, vents)
// arrives here, so that a recorded macro replays it. Each does nothing
// without a panel; the symbol and vent commands work on the current
// symbol or vent and do nothing while there is none.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr char kPnlVentNameMessage[] =
    "A vent name is one word (no blanks) of at most 79 characters.";

PanelModel* pnl_present(AppState* app) { return app ? app->panel : nullptr; }

// Null without an app, a panel or its parameters, so each setter needs only one test before it
// writes.
PanelParams* pcm_params(AppState* app)
{
    PanelModel* p = pnl_present(app);
    return p ? p->params : nullptr;
}

PanelSymbol* pcm_symbol(AppState* app)
{
    PanelModel* p = pnl_present(app);
    return p ? p->current_symbol : nullptr;
}

// The current vent, its built area dropped: a changed vent is built again
// from its new settings the next time it is asked for.
PanelVent* pcm_vent(AppState* app)
{
    // Every command that fetches the vent here drops its area, even if it then rejects its
    // arguments. That costs a rebuild but cannot leave an outdated area behind.
    PanelModel* p = pnl_present(app);
    PanelVent* v = p ? p->current_vent : nullptr;
    pnl_vent_forget_area(v);
    return v;
}

// the panel's box changed: every vent is built again
void pcm_vents_forget(PanelModel* panel)
{
    for (PanelVent* v = panel ? panel->vents.first : nullptr; v; v = v->next)
        pnl_vent_forget_area(v);
}

// Ends the commands that change the panel's size, borders or minimum spacing. Besides setting the
// mark it drops the area of every vent, not only the current one.
int pcm_setup(AppState* app, PanelParams* p)
{
    p->setup_done = 1;
    pcm_vents_forget(pnl_present(app));
    return 1;
}

// Ends the commands that set array parameters. These do not touch the vents' areas, unlike
// pcm_setup.
int pcm_defaults(PanelParams* p)
{
    p->defaults_done = 1;
    return 1;
}

// the text argument without the blanks around it
void pcm_trim(const char* text, char* out, int size)
{
    out[0] = '\0';
    if (!text)
        return;
    // Leading blanks are skipped before the copy, so they do not use up room in the buffer.
    // Trailing blanks and line ends are cut afterwards: "  A B \r\n" becomes "A B". Null gives an
    // empty text, and blanks inside are kept.
    while (*text == ' ' || *text == '\t')
        ++text;
    app_copy_bounded(out, text, size);
    for (std::size_t n = std::strlen(out); n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t' ||
                                                    out[n - 1] == '\r' || out[n - 1] == '\n');
         --n)
        out[n - 1] = '\0';
}

}  // namespace

// ---- panel size and array ---------------------------------------------------------------------

int mc_set_panel_dimensions(AppState* app, int width, int height)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->width = width;
    p->height = height;
    return pcm_setup(app, p);
}

int mc_set_panel_border_spacing(AppState* app, int left, int top, int right, int bottom)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->border_left = left;
    p->border_top = top;
    p->border_right = right;
    p->border_bottom = bottom;
    p->border = left;
    // The single border value follows the left side, and this flag tells whether the other sides
    // agree with it: 500, 500, 500, 500 gives 0, and 500, 500, 500, 250 gives 1.
    p->borders_differ = !(left == top && top == right && right == bottom);
    return pcm_setup(app, p);
}

int mc_set_minimum_image_spacing(AppState* app, int x, int y)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->min_spacing_x = x;
    p->min_spacing_y = y;
    return pcm_setup(app, p);
}

int mc_set_panel_image_rotation(AppState* app, int turns)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    // Out-of-range turns are clamped and not wrapped: -1 becomes 0 and 5 becomes 3.
    p->rotation = turns < 0 ? 0 : turns > 3 ? 3 : turns;
    return pcm_defaults(p);
}

int mc_set_panel_image_spacing(AppState* app, int x, int y)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->spacing_x = x;
    p->spacing_y = y;
    return pcm_defaults(p);
}

int mc_set_panel_image_copies(AppState* app, int across, int down)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->copies_x = across;
    p->copies_y = down;
    return pcm_defaults(p);
}

int mc_set_panel_use_spacebetween(AppState* app, int flag)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->use_space_between = flag != 0;
    return pcm_defaults(p);
}

int mc_set_panel_compute_copies(AppState* app, int flag)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    p->compute_copies = flag != 0;
    return pcm_defaults(p);
}

int mc_set_panel_use_autocalc(AppState* app, int flag)
{
    PanelParams* p = pcm_params(app);
    if (!p)
        return 0;
    // The field has the opposite sense of the argument: switching autocalc on clears manual.
    p->manual = flag == 0;
    return pcm_defaults(p);
}

int mc_do_panel_autocalc(AppState* app)
{
    return pnl_present(app) ? pnl_do_autocalc(app) : 0;
}

// ---- images -------------------------------------------------------------------------------------

int mc_add_panel_image(AppState* app, int id, int x, int y, int angle100)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    StepImage* image = pnl_image_new(app);
    if (!image)
        return 0;
    // Only a positive id replaces the one the new image already has.
    if (id > 0)
        image->id = id;
    image->loc_x = x;
    image->loc_y = y;
    // Angles arrive as whole hundredths, so 9000 is stored as 90.0.
    image->angle = angle100 * 0.01;
    pnl_image_refresh_transform(image);
    Box box{};
    // A further image takes the box of the first one, and only the first has to measure the
    // design. The new image is appended after this, so it cannot be found as its own model.
    if (StepImage* first = pnl_first_image(panel))
        box = first->box;
    else
        pnl_design_extents(app, &box);
    pnl_image_set_boxes(image, &box);
    pnl_images_append(&panel->images, image);
    return 1;
}

int mc_del_panel_image(AppState* app, int id)
{
    PanelModel* panel = pnl_present(app);
    StepImage* image = panel ? pnl_image_by_id(panel, id) : nullptr;
    if (!image)
        return 0;
    pnl_image_delete(app, image);
    return 1;
}

int mc_del_all_panel_images(AppState* app)
{
    PanelModel* panel = pnl_present(app);
    return panel ? pnl_images_clear(&panel->images) : 0;
}

// Moves and turns an existing image in place; its id and its position in the list stay. Returns 0
// when no image has the id.
int mc_edit_panel_image(AppState* app, int id, int x, int y, int angle100)
{
    PanelModel* panel = pnl_present(app);
    StepImage* image = panel ? pnl_image_by_id(panel, id) : nullptr;
    if (!image)
        return 0;
    image->loc_x = x;
    image->loc_y = y;
    image->angle = angle100 * 0.01;
    return pnl_image_refresh_transform(image);
}

int mc_do_panel_renderimages(AppState* app)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    // The recomputing comes before the refresh, whose result is the one returned.
    pnl_images_recompute(&panel->images);
    return pnl_images_refresh(&panel->images);
}

// ---- symbols ------------------------------------------------------------------------------------

int mc_add_panel_symbol(AppState* app, int id, const char* text)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    char name[264];
    pcm_trim(text, name, int(sizeof name));
    // The current symbol is cleared before anything can fail. If the name is not found, the symbol
    // commands that follow in a macro then do nothing, and do not change the symbol that was
    // current before.
    panel->current_symbol = nullptr;
    SymbolDef* def = sym_find(app_symbol_list(app, 0), name);
    PanelSymbol* s = def ? pnl_symbol_new_def(def) : nullptr;
    if (!s)
        return 0;
    if (id > 0)
        s->id = id;
    pnl_symbols_append(&panel->symbols, s);
    panel->current_symbol = s;
    return 1;
}

int mc_del_panel_symbol(AppState* app, int id)
{
    PanelModel* panel = pnl_present(app);
    PanelSymbol* s = panel ? pnl_symbols_find(&panel->symbols, id) : nullptr;
    if (!s)
        return 0;
    // The pointer is cleared before the symbol is removed, so it cannot be left pointing to a
    // deleted one. Another current symbol stays current.
    if (panel->current_symbol == s)
        panel->current_symbol = nullptr;
    return pnl_symbols_remove(&panel->symbols, s);
}

int mc_del_all_panel_symbols(AppState* app)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    panel->current_symbol = nullptr;
    return pnl_symbols_clear(&panel->symbols);
}

// Selects the symbol that the later setters work on. An unknown id leaves no symbol current, so
// those setters then return 0.
int mc_edit_panel_symbol(AppState* app, int id)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    panel->current_symbol = pnl_symbols_find(&panel->symbols, id);
    return panel->current_symbol ? 1 : 0;
}

int mc_set_panel_symbol_loc(AppState* app, int x, int y, int horz, int vert)
{
    PanelSymbol* s = pcm_symbol(app);
    if (!s)
        return 0;
    s->offset_x = x;
    s->offset_y = y;
    // Two non-negative modes place the symbol relative to something, and a mode above 2 falls back
    // to 0: modes 1 and 5 are stored as 1 and 0. If either is negative, x and y are absolute and
    // both modes are reset.
    if (horz >= 0 && vert >= 0) {
        s->horz_mode = horz <= 2 ? horz : 0;
        s->vert_mode = vert <= 2 ? vert : 0;
        s->absolute = 0;
    } else {
        s->absolute = 1;
        s->horz_mode = s->vert_mode = 0;
    }
    return 1;
}

int mc_set_panel_coupoon_angle(AppState* app, int angle100)
{
    PanelSymbol* s = pcm_symbol(app);
    if (!s)
        return 0;
    s->angle = angle100 * 0.01;
    return 1;
}

int mc_set_panel_symbol_ncrank(AppState* app, int rank)
{
    PanelSymbol* s = pcm_symbol(app);
    if (!s)
        return 0;
    // The rank is reduced to two values: anything below 1 is 0, the rest is 1.
    s->nc_rank = rank < 1 ? 0 : 1;
    return 1;
}

// The dialog records it; the model has nothing to change.
int mc_place_panel_symbol(AppState*, int) { return 1; }

int mc_place_panel_symbols(AppState* app)
{
    return pnl_present(app) ? pnl_place_symbols(app) : 0;
}

// ---- vents --------------------------------------------------------------------------------------

int mc_add_panel_vent(AppState* app, const char* text)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    char name[264];
    pcm_trim(text, name, int(sizeof name));
    // A refused name returns before the panel is touched, so the vent that was current stays
    // current.
    if (!pnl_vent_name_valid(name)) {
        ui_message_box(app, kPnlVentNameMessage, "Panel Vent");
        return 0;
    }
    // Adding a name that is already there makes that vent current with its settings kept. This way
    // replaying a macro does not create a second vent of the same name.
    PanelVent* v = pnl_vents_find(&panel->vents, name);
    if (!v) {
        v = pnl_vent_new();
        if (!v)
            return 0;
        pnl_vent_set_name(v, name);
        pnl_vents_append(&panel->vents, v);
    }
    panel->current_vent = v;
    return 1;
}

int mc_del_panel_vent(AppState* app, const char* text)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    char name[264];
    pcm_trim(text, name, int(sizeof name));
    // Cleared whichever vent is named, so after this command no vent is current, even if the name
    // was not found.
    panel->current_vent = nullptr;
    PanelVent* v = pnl_vents_find(&panel->vents, name);
    return v ? pnl_vents_remove(&panel->vents, v) : 0;
}

int mc_del_all_panel_vents(AppState* app)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    // The pointer has to go before the vents do, or the next setter would reach a deleted one.
    panel->current_vent = nullptr;
    return pnl_vents_clear(&panel->vents);
}

// Makes the named vent current for the setters below. The name is trimmed as in mc_add_panel_vent,
// so both find the same vent. An unknown name leaves none current.
int mc_edit_panel_vent(AppState* app, const char* text)
{
    PanelModel* panel = pnl_present(app);
    if (!panel)
        return 0;
    char name[264];
    pcm_trim(text, name, int(sizeof name));
    panel->current_vent = pnl_vents_find(&panel->vents, name);
    return panel->current_vent ? 1 : 0;
}

// The area is dropped by pcm_vent before the layer is added, as in the two commands that remove
// layers.
int mc_add_panel_vent_layer(AppState* app, int number)
{
    PanelVent* v = pcm_vent(app);
    return v ? pnl_vent_add_layer(app, v, number) : 0;
}

int mc_del_panel_vent_layer(AppState* app, int number)
{
    PanelVent* v = pcm_vent(app);
    return v ? pnl_vent_remove_layer(v, number) : 0;
}

int mc_del_all_panel_vent_layers(AppState* app)
{
    PanelVent* v = pcm_vent(app);
    return v ? pnl_vent_clear_layers(v) : 0;
}

namespace {

// one length or flag field of the current vent
int pcm_vent_length(AppState* app, std::int32_t PanelVent::*field, int value)
{
    PanelVent* v = pcm_vent(app);
    if (!v)
        return 0;
    v->*field = value;
    return 1;
}

// Counterpart for the one-byte flags: any value other than zero is stored as 1.
int pcm_vent_flag(AppState* app, std::uint8_t PanelVent::*field, int value)
{
    PanelVent* v = pcm_vent(app);
    if (!v)
        return 0;
    v->*field = value != 0;
    return 1;
}

}  // namespace

int mc_set_panel_vent_offsetfromedge(AppState* app, int length)
{
    return pcm_vent_length(app, &PanelVent::panel_offset, length);
}

int mc_set_panel_vent_offsetfromimages(AppState* app, int length)
{
    PanelVent* v = pcm_vent(app);
    if (!v)
        return 0;
    v->image_offset = length;
    // the boundary follows the new offset when it is next computed
    vtx_list_free(v->boundary, 1);
    // The freed list must not stay reachable, and the null marks the boundary as not computed.
    v->boundary = nullptr;
    return 1;
}

int mc_set_panel_vent_offsetfromsymbols(AppState* app, int length)
{
    return pcm_vent_length(app, &PanelVent::symbol_offset, length);
}

int mc_set_panel_vent_galvanicwidth(AppState* app, int length)
{
    return pcm_vent_length(app, &PanelVent::galvanic_width, length);
}

int mc_set_panel_vent_patternoffsets(AppState* app, int x, int y)
{
    PanelVent* v = pcm_vent(app);
    if (!v)
        return 0;
    // Negative offsets are stored as 0.
    v->pattern_offset_x = x < 0 ? 0 : x;
    v->pattern_offset_y = y < 0 ? 0 : y;
    return 1;
}

int mc_set_panel_vent_galvanic(AppState* app, int flag)
{
    return pcm_vent_flag(app, &PanelVent::galvanic, flag);
}

int mc_set_panel_vent_offsetpattern(AppState* app, int flag)
{
    return pcm_vent_flag(app, &PanelVent::offset_pattern, flag);
}

int mc_set_panel_vent_outline(AppState* app, int flag)
{
    return pcm_vent_flag(app, &PanelVent::outline, flag);
}

int mc_set_panel_vent_nopartials(AppState* app, int flag)
{
    return pcm_vent_flag(app, &PanelVent::no_partials, flag);
}

int mc_set_panel_vent_polarity(AppState* app, int flag)
{
    // Polarity is a 32-bit field, so it goes through the length setter, and the flag is reduced to
    // 0 or 1 here.
    return pcm_vent_length(app, &PanelVent::polarity, flag != 0 ? 1 : 0);
}

int mc_set_panel_vent_pattern(AppState* app, int kind)
{
    PanelVent* v = pcm_vent(app);
    if (!v)
        return 0;
    // Kinds other than 1 and 2 select pattern 0. The result is kept because pnl_vent_settle still
    // has to run on the new pattern before the return.
    const int set = pnl_vent_set_pattern(v, kind == 1 || kind == 2 ? kind : 0);
    pnl_vent_settle(v, app);
    return set;
}

// Sets one of the two dot rows, 0 or 1; any other row returns 0 with the settings unchanged.
int mc_set_panel_dotpatternline(AppState* app, int row, int shape, int size, int x_step, int x_offset)
{
    PanelVent* v = pcm_vent(app);
    if (!v || row < 0 || row > 1)
        return 0;
    VentDotLine& d = v->dots[row];
    // the row's aperture is of its old shape and size: a new one makes the
    // next fill take an aperture of its own (the old one stays in the table)
    if (d.shape != shape || d.size != size)
        d.aperture = -1;
    d.shape = shape;
    d.size = size;
    d.x_step = x_step;
    d.x_offset = x_offset;
    pnl_vent_settle(v, app);
    return 1;
}

int mc_set_panel_dotpatternlineenable(AppState* app, int row, int flag)
{
    PanelVent* v = pcm_vent(app);
    if (!v || row < 0 || row > 1)
        return 0;
    // Only the switch changes; the row's sizes and aperture are kept for when it is enabled again.
    v->dots[row].enabled = flag != 0;
    pnl_vent_settle(v, app);
    return 1;
}

int mc_set_panel_dotpatternystep(AppState* app, int length)
{
    return pcm_vent_length(app, &PanelVent::dot_y_step, length);
}

// Sets one of the three hatch lines, 0 to 2. As with the dot rows, the aperture is given up only
// if the width changes; spacing and angle do not affect it.
int mc_set_panel_hatchpatternline(AppState* app, int line, int enabled, int width, int spacing, int angle100)
{
    PanelVent* v = pcm_vent(app);
    if (!v || line < 0 || line > 2)
        return 0;
    VentHatchLine& h = v->hatch[line];
    if (h.width != width)  // the line's aperture is of the old width
        h.aperture = -1;
    h.enabled = enabled != 0;
    h.width = width;
    h.spacing = spacing;
    // The angle also comes in hundredths and is wrapped after scaling: 4500 becomes 45.0 before
    // the wrap.
    h.angle = pnl_vent_wrap_angle(angle100 * 0.01);
    pnl_vent_settle(v, app);
    return 1;
}

int mc_do_panel_rendervents(AppState* app)
{
    return pnl_present(app) ? pnl_render_vents(app) : 0;
}

// ---- the panelize menu commands -----------------------------------------------------------------

// 613 is Autofilm; 612 and 614 have nothing to do here and end at once.
int cmd_panelize(AppState* app, int which)
{
    if (!app)
        return 0;
    if (which == 613)
        return afilm_command(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}
