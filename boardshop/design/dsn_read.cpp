// The File Open road of a design file: header check, settings pass and
// section dispatch (dsn_dispatch.cpp), then the repairs after the load (old
// NC layer types, tool checks) and the completion of the design (undefined
// D-codes, composite view, layer numbering within type, undo recording).
#include "design/design.h"

#include "aperture/aperture.h"
#include "design/dsn_load.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

constexpr int kRdLayerTypes = 24;
constexpr int kRdTypeNcData = 21;
constexpr int kRdCompositeViewCmd = 408;
constexpr int kRdTimedSeconds = 10;

CompositeList* dread_composites(AppState* app)
{
    return comp_list(app);
}

} // namespace

// Old NC layer types (9 plated drill, 10 mill, 15 unplated drill) become NC
// data layers; every mill path is cleaned and the panel symbols' drill copies
// are added before the paths are expanded.
void dsn_read_post_nc(AppState* app, std::FILE* stream)
{
    for (LayerRec* l = lyr_nth(app->lists[0], 0); l; l = l->next)
        if (l->type == 9 || l->type == 10 || l->type == 15)
            l->type = kRdTypeNcData;
    if (nc_tables_need_link(app)) {
        long pos = std::ftell(stream);
        std::rewind(stream);
        char word[128];
        while (dsn_read_word(stream, word, sizeof word))
            if (str_icompare(word, dsn_keyword(DK_S_NC_TOOL_TBLS)) == 0)
                nc_tables_link(app, stream, nc_tbl_list(app), DK_NC_TOOL_TBL, DK_NC_TOOL);
        std::clearerr(stream);
        std::fseek(stream, pos, SEEK_SET);
    }
    nced_load_cleanup_all(app);
    // the panel symbols' drills get their copies on the NC layers (copies are
    // not saved; those already there are kept)
    nced_add_all_symbol_drills(app);
    nc_expand_all(app);
    if (!nc_paths_tools_defined(app))
        ui_message_box_timed(app, "NC Data exists which has no defined tool!", "Read PCB", 48, kRdTimedSeconds);
    if (!nc_tables_order_ok(app))
        ui_message_box_timed(app, "Invalid Tool Export Order found and reset!", "Read PCB", 48, kRdTimedSeconds);
}

namespace {

// Layers of each type numbered from 0 in list order.
void dread_number_within_types(AppState* app)
{
    for (int type = 0; type < kRdLayerTypes; ++type) {
        int n = 0;
        for (LayerRec* l = lyr_nth(app->lists[0], 0); l; l = l->next)
            if (l->type == type)
                lyr_put_type_index(l, n++);
    }
}

void dread_complete(AppState* app)
{
    dsn_delete_unused_footprints(app);
    if (app->apertures)
        apt_undefined_check(app, app->apertures, 1);
    dsn_check_composite_view(app);
    lyr_changed_notify(app);
    dread_number_within_types(app);
    undo_set_recording(app->settings ? app->settings->undo_on : 0);
}

} // namespace

int dsn_read(AppState* app, int flags, std::FILE* stream)
{
    if (!app || !stream)
        return 0;
    dsn_read_reset_running();
    dsn_sr_invalid_reset();
    if (flags == 0)
        dsn_set_load_layer_map(nullptr, 0);
    // a damaged record or a file cut short fails the load: the caller gives
    // back the design that was open
    dsn_fault_begin(stream, dsn_load_file_name());
    int check = dsn_header_check(app, stream);
    if (check == 0)
        dsn_header_fields(stream);
    if (check != 0) {
        ui_message_box(app, dsn_header_message(check), "Open File aborted");
        dsn_fault_end(app, "Read PCB", "The design was not opened.");
        pnl_import_step_repeat(app);
        return 0;
    }
    int result = 0;
    if (app->current_editor == kEditorCam) {
        undo_clear_current(app);
        result = dsn_read_sections(app, stream);
        if (flags == 0)
            dsn_free_load_maps(app);
        else
            dsn_set_load_layer_map(nullptr, 0);
        if (dsn_fault_end(app, "Read PCB", "The design was not opened.")) {
            result = 0;
        } else {
            dsn_read_post_nc(app, stream);
            dread_complete(app);
        }
    } else {
        dsn_fault_end(app, "Read PCB", "The design was not opened.");
    }
    ui_toolbar_invalidate(app);
    ui_status_line_refresh(app);
    if (dsn_sr_invalid())
        ui_message_box_timed(app, "Invalid Step && Repeat reference found and Reset", "Read PCB", 48,
                             kRdTimedSeconds);
    pnl_import_step_repeat(app);
    return result;
}

void dsn_check_composite_view(AppState* app)
{
    if (!app || !app->settings)
        return;
    CompositeList* list = dread_composites(app);
    int first = comp_first_number(list);
    if (first < 0) {
        ui_menu_gray(app, kRdCompositeViewCmd);
        return;
    }
    ui_menu_enable(app, kRdCompositeViewCmd);
    Settings* s = app->settings;
    if (s->composite_view && !comp_find(list, s->composite_id)) {
        s->composite_id = first;
        comp_view_apply(app);
        ui_menu_check(app, kRdCompositeViewCmd);
    }
}
