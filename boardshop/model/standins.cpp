// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

void app_stub_nop() { STANDIN(); }
int app_stub_true() { STANDIN(); return 1; }
int att_list_clear(ListHead*) { STANDIN(); return 0; }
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
int drawattr_set_layer(AppState*, LayerRec*) { STANDIN(); return 0; }
int drawattrex_bind_layer(DrawAttrEx*, LayerRec*) { STANDIN(); return 0; }
int dsn_list28_clear(AppState*) { STANDIN(); return 0; }
int dsn_word37_clear(AppState*) { STANDIN(); return 0; }
int dsn_word38_clear(AppState*) { STANDIN(); return 0; }
int dsn_word39_clear(AppState*) { STANDIN(); return 0; }
int dsn_word40_clear(AppState*) { STANDIN(); return 0; }
int fp_name_cut(char*) { STANDIN(); return 0; }
void grid_index_reset() { STANDIN(); }
int hilite_list_draw(AppState*) { STANDIN(); return 0; }
int itm_attr_copy(DrawAttr*, const DrawAttr*) { STANDIN(); return 0; }
int itm_delete(AppState*, ListHead*, Item*, int) { STANDIN(); return 0; }
int lst_delete_all(AppState*, ListHead*) { STANDIN(); return 0; }
ListHead* lst_free_if_empty(ListHead*) { STANDIN(); return nullptr; }
int lst_free_records(ListHead*) { STANDIN(); return 0; }
ListHead* lst_new() { STANDIN(); return nullptr; }
ListHead* lst_new_counted() { STANDIN(); return nullptr; }
ListHead* lst_new_head() { STANDIN(); return nullptr; }
ListHead* lst_new_unchecked() { STANDIN(); return nullptr; }
int lyr_assign_tool_table(AppState*, LayerRec*, NcToolTable*)
{
    STANDIN();
    return 0;
}
int lyr_bar_close(AppState*) { STANDIN(); return 0; }
int lyr_bar_redraw(AppState*) { STANDIN(); return 0; }
int lyr_bar_refresh(AppState*) { STANDIN(); return 0; }
int lyr_change_status(LayerRec*, int) { STANDIN(); return 0; }
int lyr_changed_notify(AppState*) { STANDIN(); return 0; }
int lyr_current_id(AppState*) { STANDIN(); return -1; }
LayerRec* lyr_find(ListHead*, int) { STANDIN(); return nullptr; }
LayerRec* lyr_find_existing(ListHead*, int) { STANDIN(); return nullptr; }
LayerRec* lyr_find_or_add_typed(ListHead*, int, int)
{
    STANDIN();
    return nullptr;
}
LayerRec* lyr_find_typed(ListHead*, int, int) { STANDIN(); return nullptr; }
int lyr_label(LayerRec*, char*) { STANDIN(); return 0; }
int lyr_list_rename(ListHead*) { STANDIN(); return 0; }
int lyr_max_index_of_type(ListHead*, int) { STANDIN(); return -1; }
int lyr_nc_subtype(LayerRec*) { STANDIN(); return 0; }
LayerRec* lyr_new_last(ListHead*) { STANDIN(); return nullptr; }
LayerRec* lyr_nth(ListHead*, int) { STANDIN(); return nullptr; }
int lyr_number(LayerRec*) { STANDIN(); return -1; }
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
void* rec_word1(void*) { STANDIN(); return nullptr; }
int lyr_set_index(LayerRec*, int) { STANDIN(); return 0; }
int lyr_status(LayerRec*) { STANDIN(); return -1; }
int lyr_type(LayerRec*) { STANDIN(); return -1; }
int rec_word13(LayerRec*) { STANDIN(); return -1; }
int pad_delete(AppState*, ListHead*, PadNode*, int) { STANDIN(); return 0; }
PadNode* pad_first(ListHead*) { STANDIN(); return nullptr; }
ListHead* pad_list_of_editor(AppState*, int*) { STANDIN(); return nullptr; }
int pick_hit_point(AppState*, std::int32_t, std::int32_t, std::int32_t,
                   ItemRef*, DbPoint*)
{
    STANDIN();
    return 1;
}
int pick_snap_cursor_to_ref(AppState*, std::int32_t, std::int32_t,
                            std::int32_t, ItemRef*)
{
    STANDIN();
    return 0;
}
int pst_is_used(Padstack*) { STANDIN(); return 0; }
int pst_is_undefined(Padstack*) { STANDIN(); return 0; }
const char* pst_name(Padstack*) { STANDIN(); return nullptr; }
int pst_mark_used_all(AppState*) { STANDIN(); return 0; }
Padstack* pst_table_append(ListHead*) { STANDIN(); return nullptr; }
int pst_table_clear(ListHead*) { STANDIN(); return 0; }
void* rec_set_word0(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word1(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word2(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word3(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word4(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word5(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word6(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word7(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word8(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word9(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word10(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word11(void*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_word12(LayerRec*, std::intptr_t) { STANDIN(); return nullptr; }
void* rec_set_words3_6(void*, std::intptr_t, std::intptr_t, std::intptr_t,
                       std::intptr_t)
{
    STANDIN();
    return nullptr;
}
void* rec_set_words5_6(void*, std::intptr_t, std::intptr_t)
{
    STANDIN();
    return nullptr;
}
void* rec_word0(void*) { STANDIN(); return nullptr; }
void* rec_word5(void*) { STANDIN(); return nullptr; }
void* rec_word0_e(void*) { STANDIN(); return nullptr; }
void* rec_word17_c(void*) { STANDIN(); return nullptr; }
int rec_word2(ListHead*) { STANDIN(); return 0; }
void* rec_word9_c(void*) { STANDIN(); return nullptr; }
int redo_menu_step_off(AppState*) { STANDIN(); return 0; }
int ref_highlight(ItemRef*) { STANDIN(); return 0; }
int ref_list_highlight(ListHead*) { STANDIN(); return 0; }
ItemRef* ref_list_append(ListHead*, ItemRef*) { STANDIN(); return nullptr; }
int ref_list_append_list(ListHead*, ListHead*) { STANDIN(); return 0; }
ItemRef* ref_list_find(ListHead*, ItemRef*) { STANDIN(); return nullptr; }
ItemRef* ref_list_remove(ListHead*, ItemRef*) { STANDIN(); return nullptr; }
int ref_mark_drop(ItemRef*) { STANDIN(); return 0; }
void ref_pool_free() { STANDIN(); }
int ref_release(ItemRef*) { STANDIN(); return 0; }
int ref_release_list(ListHead*) { STANDIN(); return 0; }
int search_marker_draw(AppState*) { STANDIN(); return 0; }
int undo_clear_current(AppState*) { STANDIN(); return 0; }
int undo_clear_editor(AppState*, int) { STANDIN(); return 0; }
int undo_count(AppState*) { STANDIN(); return 0; }
int redo_count(AppState*) { STANDIN(); return 0; }
int undo_journals_clear(AppState*) { STANDIN(); return 0; }
int undo_journals_reset(AppState*) { STANDIN(); return 0; }
int undo_menu_step_off(AppState*) { STANDIN(); return 0; }
int undo_menu_step_on(AppState*) { STANDIN(); return 0; }
void undo_pop_recording() { STANDIN(); }
void undo_push_recording(int) { STANDIN(); }
void undo_set_recording(int) { STANDIN(); }
int undo_switch_editor(AppState*, int, int) { STANDIN(); return 0; }
int via_delete(AppState*, ListHead*, Via*) { STANDIN(); return 0; }
int cmd_attribute_table(AppState*, const char*) { STANDIN(); return 0; }
int cmd_edit_attributes_component(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_edit_layers_add_layers(AppState*) { STANDIN(); return 0; }
int cmd_edit_layers_reorder(AppState*) { STANDIN(); return 0; }
int cmd_explode_part(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_layer_sets_table(AppState*, int) { STANDIN(); return 0; }
int cmd_nced_edit_add_nc_data_layers(AppState*) { STANDIN(); return 0; }
int cmd_table_devices(AppState*) { STANDIN(); return 0; }
int cmd_tables_layers(AppState*) { STANDIN(); return 0; }
int cmd_tables_layers_mapping(AppState*) { STANDIN(); return 0; }
int cmd_util_bpart_create(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_view_groffon(AppState*) { STANDIN(); return 0; }
int lyr_bar_toggle(AppState*, int) { STANDIN(); return 0; }
int lyr_change_properties(AppState*, int, int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int lyr_make_current(AppState*, int) { STANDIN(); return 0; }
LayerSet* lyr_set_at(LayerSetList*, int) { STANDIN(); return nullptr; }
int lyr_set_put_member(LayerSet*, int, LayerRec*) { STANDIN(); return 0; }
int lyr_set_set_name(LayerSet*, const char*) { STANDIN(); return 0; }
int mc_Add_Attribute(AppState*, const char*) { STANDIN(); return 0; }
int mc_Add_Padstack_Attr(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_apply_layer_order(AppState*) { STANDIN(); return 0; }
int mc_Change_Attribute_Value(AppState*, const char*) { STANDIN(); return 0; }
int mc_change_layer_position(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_Change_Padstack_Attr_Value(AppState*, const char*)
{
    STANDIN();
    return 0;
}
int mc_create_centroid_layer(AppState*, int) { STANDIN(); return 0; }
int mc_Delete_Attribute(AppState*, const char*) { STANDIN(); return 0; }
int mc_Delete_Padstack_Attr(AppState*, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_drill_assign(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_drill_assign_upl(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_Edit_Attribute(AppState*, const char*) { STANDIN(); return 0; }
int mc_edit_layerreorder(AppState*, int) { STANDIN(); return 0; }
int mc_edit_lmap(AppState*, int, int) { STANDIN(); return 0; }
int mc_edit_lmapdefaults(AppState*) { STANDIN(); return 0; }
int mc_edit_lmapreset(AppState*) { STANDIN(); return 0; }
int mc_edit_padstack(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_Edit_Padstack_Attr(AppState*, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_edit_padstack_dcode(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_edit_padstackname(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_edit_sym_layer(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_export_cad_pads(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_import_cad_pads(AppState*, const char*) { STANDIN(); return 0; }
int mc_init_layer_reorder(AppState*) { STANDIN(); return 0; }
int mc_layer_alloff(AppState*, int) { STANDIN(); return 0; }
int mc_layer_display(AppState*, int) { STANDIN(); return 0; }
int mc_layer_kill(AppState*) { STANDIN(); return 0; }
int mc_layer_renumber(AppState*) { STANDIN(); return 0; }
int mc_layer_set(AppState*) { STANDIN(); return 0; }
int mc_layer_setimagepolarity(AppState*, int, int) { STANDIN(); return 0; }
int mc_layerset_add(LayerSetList*, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_layerset_delete(AppState*, int) { STANDIN(); return 0; }
int mc_layerset_view(AppState*, int) { STANDIN(); return 0; }
int mc_nc_set_layer_rank(LayerRec*, int) { STANDIN(); return 0; }
int mc_padstack_remunused(AppState*) { STANDIN(); return 0; }
int mc_part_backside(int) { STANDIN(); return 0; }
int mc_part_build(AppState*) { STANDIN(); return 0; }
int mc_part_cancel(AppState*) { STANDIN(); return 0; }
int mc_part_modify(AppState*, int) { STANDIN(); return 0; }
int mc_part_name(const char*) { STANDIN(); return 0; }
int mc_partname_Mirror(AppState*, int) { STANDIN(); return 0; }
int mc_partname_Turn(AppState*) { STANDIN(); return 0; }
int mc_set_layer_ords(AppState*) { STANDIN(); return 0; }
int mc_set_layermirrorstate(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_pininline(AppState*) { STANDIN(); return 0; }
int mc_set_undostat(AppState*, int) { STANDIN(); return 0; }
int mc_setpadstack(AppState*, int) { STANDIN(); return 0; }
int mc_settoplayer(AppState*, int) { STANDIN(); return 0; }
int mc_view_layer_draw(LayerRec*, int) { STANDIN(); return 0; }
int mc_view_layer_flash(LayerRec*, int) { STANDIN(); return 0; }
int mc_view_SuppressGrphcs(AppState*, int) { STANDIN(); return 0; }
int undo_replay_back(AppState*) { STANDIN(); return 0; }
int undo_replay_forward(AppState*) { STANDIN(); return 0; }

// Until picking is built no kind can be picked.
const PickRow pick_table[] = {{0, nullptr, nullptr}};

int hilite_list_active = 0;
