// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

int attr_fkey_lookup(int, int*) { STANDIN(); return 0; }
void attr_lists_release() { STANDIN(); }
void attr_lists_reset() { STANDIN(); }
Component* cmp_create(AppState*, ListHead*, FootprintDef*, std::int32_t,
                      std::int32_t, int, int, int, int)
{
    STANDIN();
    return nullptr;
}
int cmp_delete(AppState*, ListHead*, Component*, int) { STANDIN(); return 0; }
int cmp_users_update(AppState*, FootprintDef*) { STANDIN(); return 0; }
int device_dialog_command(plat::HWND, int, plat::LPARAM, int)
{
    STANDIN();
    return 0;
}
int device_dialog_fill_list(plat::HWND, ListHead*) { STANDIN(); return 0; }
int device_dialog_limit_fields(plat::HWND) { STANDIN(); return 0; }
int device_dialog_show_device(plat::HWND, ListHead*) { STANDIN(); return 0; }
int dsn_list28_clear(AppState*) { STANDIN(); return 0; }
int fp_name_cut(char*) { STANDIN(); return 0; }
int hilite_list_draw(AppState*) { STANDIN(); return 0; }
int lyr_bar_close(AppState*) { STANDIN(); return 0; }
int lyr_bar_redraw(AppState*) { STANDIN(); return 0; }
int lyr_bar_refresh(AppState*) { STANDIN(); return 0; }
int lyr_select_dialog(AppState*, plat::HWND, int, int)
{
    STANDIN();
    return -2;
}
LayerSet* lyr_set_find_by_type(LayerSetList*, int)
{
    STANDIN();
    return nullptr;
}
void* lyr_set_first_member(LayerSet*) { STANDIN(); return nullptr; }
void* lyr_set_next_member(void*) { STANDIN(); return nullptr; }
int pst_mark_used_all(AppState*) { STANDIN(); return 0; }
int search_marker_draw(AppState*) { STANDIN(); return 0; }
int cmd_edit_layers_add_layers(AppState*) { STANDIN(); return 0; }
int cmd_edit_layers_reorder(AppState*) { STANDIN(); return 0; }
int cmd_explode_part(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_layer_sets_table(AppState*, int) { STANDIN(); return 0; }
int cmd_nced_edit_add_nc_data_layers(AppState*) { STANDIN(); return 0; }
int cmd_table_devices(AppState*) { STANDIN(); return 0; }
int cmd_tables_layers(AppState*) { STANDIN(); return 0; }
int cmd_tables_layers_mapping(AppState*) { STANDIN(); return 0; }
int cmd_util_bpart_create(AppState*, int, int, int) { STANDIN(); return 0; }
int lyr_bar_toggle(AppState*, int) { STANDIN(); return 0; }
LayerSet* lyr_set_at(LayerSetList*, int) { STANDIN(); return nullptr; }
int lyr_set_put_member(LayerSet*, int, LayerRec*) { STANDIN(); return 0; }
int lyr_set_set_name(LayerSet*, const char*) { STANDIN(); return 0; }
int mc_apply_layer_order(AppState*) { STANDIN(); return 0; }
int mc_change_layer_position(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_create_centroid_layer(AppState*, int) { STANDIN(); return 0; }
int mc_drill_assign(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_drill_assign_upl(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_edit_layerreorder(AppState*, int) { STANDIN(); return 0; }
int mc_edit_lmap(AppState*, int, int) { STANDIN(); return 0; }
int mc_edit_lmapdefaults(AppState*) { STANDIN(); return 0; }
int mc_edit_lmapreset(AppState*) { STANDIN(); return 0; }
int mc_edit_padstack(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_edit_padstack_dcode(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_edit_padstackname(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_export_cad_pads(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_import_cad_pads(AppState*, const char*) { STANDIN(); return 0; }
int mc_init_layer_reorder(AppState*) { STANDIN(); return 0; }
int mc_layer_alloff(AppState*, int) { STANDIN(); return 0; }
int mc_layer_display(AppState*, int) { STANDIN(); return 0; }
int mc_layer_kill(AppState*) { STANDIN(); return 0; }
int mc_layer_renumber(AppState*) { STANDIN(); return 0; }
int mc_layer_set(AppState*) { STANDIN(); return 0; }
int mc_layerset_add(LayerSetList*, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_layerset_delete(AppState*, int) { STANDIN(); return 0; }
int mc_layerset_view(AppState*, int) { STANDIN(); return 0; }
int mc_padstack_remunused(AppState*) { STANDIN(); return 0; }
int mc_part_backside(int) { STANDIN(); return 0; }
int mc_part_build(AppState*) { STANDIN(); return 0; }
int mc_part_cancel(AppState*) { STANDIN(); return 0; }
int mc_part_modify(AppState*, int) { STANDIN(); return 0; }
int mc_part_name(const char*) { STANDIN(); return 0; }
int mc_partname_Mirror(AppState*, int) { STANDIN(); return 0; }
int mc_partname_Turn(AppState*) { STANDIN(); return 0; }
int mc_set_pininline(AppState*) { STANDIN(); return 0; }
int mc_setpadstack(AppState*, int) { STANDIN(); return 0; }


int hilite_list_active = 0;

int pin_list_relink(ListHead*, CompPin*, CompPin*, CompPin*)
{
    STANDIN();
    return 0;
}

int pin_list_unlink_at(ListHead*, CompPin*, CompPin*, CompPin*)
{
    STANDIN();
    return 0;
}

void pin_free(CompPin*)
{
    STANDIN();
}

void* pin_change_copy_new(CompPin*)
{
    STANDIN();
    return nullptr;
}

int pin_swap_change(CompPin*, Padstack**, void*)
{
    STANDIN();
    return 0;
}

void pin_change_copy_free(void*)
{
    STANDIN();
}

Padstack* pin_padstack(CompPin*)
{
    STANDIN();
    return nullptr;
}

int cmp_list_relink(ListHead*, Component*, Component*, Component*)
{
    STANDIN();
    return 0;
}

int cmp_list_unlink_at(ListHead*, Component*, Component*, Component*)
{
    STANDIN();
    return 0;
}

void cmp_free(AppState*, Component*)
{
    STANDIN();
}

int cmp_set_list(Component*, int, ListHead*)
{
    STANDIN();
    return 0;
}

int cmp_set_attrs(Component*, ListHead*)
{
    STANDIN();
    return 0;
}

LayerIndexNode* itm_index_add(AppState*, Item*, void*)
{
    STANDIN();
    return nullptr;
}

int itm_index_remove(AppState*, Item*)
{
    STANDIN();
    return 0;
}

void* itm_index_owner(Item*)
{
    STANDIN();
    return nullptr;
}

int itm_index_relink(ListHead*, LayerIndexNode*, LayerIndexNode*, LayerIndexNode*)
{
    STANDIN();
    return 0;
}

int itm_index_unlink_at(ListHead*, LayerIndexNode*, LayerIndexNode*, LayerIndexNode*)
{
    STANDIN();
    return 0;
}

void itm_index_node_free(LayerIndexNode*)
{
    STANDIN();
}

int itm_index_free(ListHead*)
{
    STANDIN();
    return 0;
}

int lyr_bar_request_repaint(AppState*)
{
    STANDIN();
    return 0;
}

LayerRec* lyr_set_member_layer(void*)
{
    STANDIN();
    return nullptr;
}

LayerSet* lyr_set_put_type(LayerSet*, int)
{
    STANDIN();
    return nullptr;
}

LayerSet* lyr_set_put_drill_layer(LayerSet*, LayerRec*)
{
    STANDIN();
    return nullptr;
}

CompPin* pin_create(AppState*, ListHead*, Padstack*, std::int32_t, std::int32_t, int, int, int, const char*)
{
    STANDIN();
    return nullptr;
}

LayerIndexNode* itm_index_first(ListHead*)
{
    STANDIN();
    return nullptr;
}

LayerIndexNode* itm_index_next(LayerIndexNode*)
{
    STANDIN();
    return nullptr;
}

Item* itm_index_item(LayerIndexNode*)
{
    STANDIN();
    return nullptr;
}

void* itm_index_node_owner(LayerIndexNode*)
{
    STANDIN();
    return nullptr;
}

Component* cmp_first(AppState*)
{
    STANDIN();
    return nullptr;
}

Component* cmp_next(Component*)
{
    STANDIN();
    return nullptr;
}

int cmp_is_top(Component*)
{
    STANDIN();
    return 0;
}

ListHead* cmp_pins(Component*)
{
    STANDIN();
    return nullptr;
}

ListHead* cmp_graphics(Component*)
{
    STANDIN();
    return nullptr;
}

ListHead* cmp_refdes_items(Component*)
{
    STANDIN();
    return nullptr;
}

ListHead* cmp_device_items(Component*)
{
    STANDIN();
    return nullptr;
}

ListHead* cmp_pads(Component*)
{
    STANDIN();
    return nullptr;
}

int cmp_item_box_placed(AppState*, Component*, Item*, Box*)
{
    STANDIN();
    return 0;
}

LayerRec* pin_smt_layer(AppState*, Component*, CompPin*)
{
    STANDIN();
    return nullptr;
}
