// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "poly/poly.h"
#include "model/model.h"

#include "plat/standin.h"
#include "frame/frame.h"
#include "design/design.h"

void autofilm_refresh() { STANDIN(); }
void autofilm_reset() { STANDIN(); }
int pnl_find_step_highlight_draw(AppState*) { STANDIN(); return 0; }
int filmbox_draw(AppState*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t)
{
    STANDIN();
    return 0;
}
int pnl_attr_prepare(AppState*, const char*) { STANDIN(); return 0; }
int cmd_panelize(AppState*, int) { STANDIN(); return 0; }
int mc_add_panel_image(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_add_panel_symbol(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_add_panel_vent(AppState*, const char*) { STANDIN(); return 0; }
int mc_add_panel_vent_layer(AppState*, int) { STANDIN(); return 0; }
int mc_del_all_panel_images(AppState*) { STANDIN(); return 0; }
int mc_del_all_panel_symbols(AppState*) { STANDIN(); return 0; }
int mc_del_all_panel_vent_layers(AppState*) { STANDIN(); return 0; }
int mc_del_all_panel_vents(AppState*) { STANDIN(); return 0; }
int mc_del_panel_image(AppState*, int) { STANDIN(); return 0; }
int mc_del_panel_symbol(AppState*, int) { STANDIN(); return 0; }
int mc_del_panel_vent(AppState*, const char*) { STANDIN(); return 0; }
int mc_del_panel_vent_layer(AppState*, int) { STANDIN(); return 0; }
int mc_do_panel_autocalc(AppState*) { STANDIN(); return 0; }
int mc_do_panel_renderimages(AppState*) { STANDIN(); return 0; }
int mc_do_panel_rendervents(AppState*) { STANDIN(); return 0; }
int mc_edit_panel_image(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_edit_panel_symbol(AppState*, int) { STANDIN(); return 0; }
int mc_edit_panel_vent(AppState*, const char*) { STANDIN(); return 0; }
int mc_panel_centerimg(int) { STANDIN(); return 0; }
int mc_panel_copies(int, int) { STANDIN(); return 0; }
int mc_panel_dimension(int, int) { STANDIN(); return 0; }
int mc_panel_mode(int) { STANDIN(); return 0; }
int mc_panel_outline(int, int, int, int) { STANDIN(); return 0; }
int mc_panel_spacing(int, int, int, int, int) { STANDIN(); return 0; }
int mc_panel_spread(int, int) { STANDIN(); return 0; }
int mc_panelization(AppState*) { STANDIN(); return 0; }
int mc_place_panel_symbol(AppState*, int) { STANDIN(); return 0; }
int mc_place_panel_symbols(AppState*) { STANDIN(); return 0; }
int mc_set_minimum_image_spacing(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_panel_border_spacing(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_compute_copies(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_coupoon_angle(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_dimensions(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_panel_dotpatternline(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_dotpatternlineenable(AppState*, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_dotpatternystep(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_hatchpatternline(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_image_copies(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_panel_image_rotation(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_image_spacing(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_panel_symbol_loc(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_symbol_ncrank(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_use_autocalc(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_use_spacebetween(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_galvanic(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_galvanicwidth(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_nopartials(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_offsetfromedge(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_offsetfromimages(AppState*, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_vent_offsetfromsymbols(AppState*, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_vent_offsetpattern(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_outline(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_pattern(AppState*, int) { STANDIN(); return 0; }
int mc_set_panel_vent_patternoffsets(AppState*, int, int)
{
    STANDIN();
    return 0;
}
int mc_set_panel_vent_polarity(AppState*, int) { STANDIN(); return 0; }
int mc_setfilmbox(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_setfilmboxorigin(AppState*, int) { STANDIN(); return 0; }

int pnl_element_set_symbol(void*, void*)
{
    STANDIN();
    return 0;
}

void* pnl_first_symbol(PanelModel*) { STANDIN(); return nullptr; }
void* pnl_symbol_next(void*) { STANDIN(); return nullptr; }
int pnl_symbol_on_layer(void*, LayerRec*) { STANDIN(); return 0; }
ListHead* pnl_symbol_items(PanelModel*, void*) { STANDIN(); return nullptr; }
ListHead* pnl_symbol_items_b(void*) { STANDIN(); return nullptr; }
ListHead* pnl_symbol_fill_items(PanelModel*, void*) { STANDIN(); return nullptr; }
int pnl_symbol_negative(void*) { STANDIN(); return 0; }
std::int32_t pnl_symbol_margin(void*) { STANDIN(); return 0; }

int pnl_refresh_model(AppState*) { STANDIN(); return 0; }
void* pnl_symbol_ref_find(PanelModel*, SymInst*) { STANDIN(); return nullptr; }
