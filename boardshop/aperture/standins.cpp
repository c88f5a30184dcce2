// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "aperture/aperture.h"

#include "plat/standin.h"

void anl_current_dcode_reset() { STANDIN(); }
void anl_refresh_flag_a() { STANDIN(); }
void anl_refresh_flag_b() { STANDIN(); }
int aper_option_list_free(ApertureOptions*) { STANDIN(); return 0; }
int aper_option_record_init(ApertureOptions*) { STANDIN(); return 0; }
void* aper_table_alloc(std::size_t) { STANDIN(); return nullptr; }
ApertureTable* aper_table_construct(void*) { STANDIN(); return nullptr; }
int aper_table_reset(ApertureTable*) { STANDIN(); return 0; }
int aper_table_set_size(ApertureTable*, int) { STANDIN(); return 0; }
ApertureIter* apt_iter_bind(ApertureIter*, ApertureTable*)
{
    STANDIN();
    return nullptr;
}
ApertureIter* apt_iter_set_filter(ApertureIter*, int, int)
{
    STANDIN();
    return nullptr;
}
int apt_iter_next(ApertureIter*) { STANDIN(); return -1; }
std::int32_t apt_size_x(Aperture*) { STANDIN(); return 0; }
int apt_table_entry_is_type(ApertureTable*, int, int) { STANDIN(); return 0; }
int apt_table_entry_type(ApertureTable*, int) { STANDIN(); return 0; }
int apt_table_entry_undefined(ApertureTable*, int) { STANDIN(); return 0; }
Aperture* apt_table_get(ApertureTable*, int) { STANDIN(); return nullptr; }
int apt_table_highest(ApertureTable*) { STANDIN(); return -1; }
int apt_table_is_used(ApertureTable*, int) { STANDIN(); return 0; }
int apt_table_label(ApertureTable*, int, char*, int, int)
{
    STANDIN();
    return 0;
}
int apt_table_listable(ApertureTable*, int) { STANDIN(); return 0; }
int apt_table_valid_index(ApertureTable*, int) { STANDIN(); return 0; }
int apt_table_view_changed(ApertureTable*) { STANDIN(); return 0; }
int backup_files_flag() { STANDIN(); return 0; }
int backup_files_flag_set(int) { STANDIN(); return 0; }
int cap_delete_all(AppState*, CapRec*) { STANDIN(); return 0; }
int cap_geometry_clear(AppState*) { STANDIN(); return 0; }
CapRec* cap_new(const char*) { STANDIN(); return nullptr; }
int cmd_begin_draw2custom(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_file_export_aperture_table(AppState*) { STANDIN(); return 0; }
int cmd_nced_tables_assign_tool_table_to_layer(AppState*)
{
    STANDIN();
    return 0;
}
int cmd_style_dcode(AppState*) { STANDIN(); return 0; }
int cmd_tables_apertures(AppState*) { STANDIN(); return 0; }
int cmd_util_autodraw2flash(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_util_draw2flash(AppState*) { STANDIN(); return 0; }
int cmd_util_draw2flash1(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_add_draw2custom(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_aptable_compress(AppState*) { STANDIN(); return 0; }
int mc_aptable_remunused(ApertureTable*) { STANDIN(); return 0; }
int mc_D2fDlg_Cancel(AppState*) { STANDIN(); return 0; }
int mc_dcodescale(AppState*, ApertureTable*, int, double)
{
    STANDIN();
    return 0;
}
int mc_del_aperture(ApertureTable*, int) { STANDIN(); return 0; }
int mc_draw2flashautoentirelayer(AppState*) { STANDIN(); return 0; }
int mc_edit_aperture(AppState*, int, int, int, int, const char*, ListHead*)
{
    STANDIN();
    return 0;
}
int mc_edit_aperture_ex(ApertureTable*, int, int, int, int, double,
                        const char*, ListHead*)
{
    STANDIN();
    return 0;
}
int mc_set_aperture(AppState*, ApertureTable*, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_set_draw2flashautoparm1(int, int, int) { STANDIN(); return 0; }
int mc_set_draw2flashautoparm2(int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_set_draw2flashautoparm3(int, int, int) { STANDIN(); return 0; }
int mc_setd2foptparm(AppState*, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_setd2fparm(AppState*, int, int, int, int, int) { STANDIN(); return 0; }
int mc_setdcode(AppState*, int) { STANDIN(); return 0; }

int apt_shape_type(Aperture*)
{
    STANDIN();
    return 0;
}

Box* apt_extent_box(Aperture*, Box*)
{
    STANDIN();
    return nullptr;
}

ListHead* cap_doc_items(AppState*)
{
    STANDIN();
    return nullptr;
}

int apt_table_clear_used(ApertureTable*)
{
    STANDIN();
    return 0;
}

int apt_table_set_used(ApertureTable*, int)
{
    STANDIN();
    return 0;
}

std::int32_t apt_table_entry_max_dimension(ApertureTable*, int)
{
    STANDIN();
    return 0;
}
CapRec* cap_find(ListHead*, const char*) { STANDIN(); return nullptr; }
const char* apt_dcode_text(AppState*, int, int) { STANDIN(); return nullptr; }
int apt_table_find_or_add_shape(ApertureTable*, int, std::int32_t, std::int32_t, double, const char*, ListHead*)
{
    STANDIN();
    return -1;
}
int apt_table_entry_is_smd(ApertureTable*, int) { STANDIN(); return 0; }
