// The defaults file: its settings, the NC tool tables before its first layer
// section and that layer section become those of a new design; read at
// start-up, on File New and after a failed open.
#include "design/design.h"

#include "design/dsn_load.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"

namespace {

// the layer section heads, in the reader's form order
const int kDefLayerHeads[] = {DK_S_LAYERS, DK_S_LAYERSWDF, DK_S_LAYERSWID, DK_S_LAYERSWID2, DK_S_LAYERSWID3,
                              DK_S_LAYERSWID4};

} // namespace

int dsn_read_tables_and_layers(AppState* app, std::FILE* f, ListHead* layers, ListHead* tables)
{
    char word[128];
    while (dsn_read_word(f, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_NC_TOOL_TBLS)) == 0) {
            nc_tables_read(app, f, tables, DK_NC_TOOL_TBL, DK_NC_TOOL);
            continue;
        }
        for (int form = 0; form < 6; ++form) {
            if (str_icompare(word, dsn_keyword(kDefLayerHeads[form])) != 0)
                continue;
            dsn_read_layer_records(app, layers, tables, f, form);
            return form;
        }
    }
    return -1;
}

namespace {

void ddef_show_bars(AppState* app)
{
    if (!app->window)
        return;
    if (!app->window->toolbar)
        ui_toolbar_build(app);
    if (!app->window->layer_bar)
        lyr_bar_toggle(app, 0);
}

// Tool tables and the first layer section, which ends the pass.
void ddef_read_tables_and_layers(AppState* app, std::FILE* f)
{
    const int form = dsn_read_tables_and_layers(app, f, app->lists[0], nc_tbl_list(app));
    if (form >= 0 && form <= 3)
        dsn_layer_default_tool_tables(app);
}

} // namespace

int dsn_defaults_read(AppState* app)
{
    if (!app)
        return 0;
    const char* path = path_defaults_file();
    std::FILE* f = path && *path ? std::fopen(path, "r") : nullptr;
    if (!f) {
        ddef_show_bars(app);
    } else {
        int check = dsn_header_check(app, f);
        if (check != 0) {
            ui_message_box(app,
                           check == 1 ? "Default settings Database format not recognized"
                                      : "Default settings Database Version not compatible",
                           "Read Defaults aborted");
        } else {
            dsn_load_begin_sections(app);
            ddef_read_tables_and_layers(app, f);
            std::clearerr(f);
            std::rewind(f);
            dsn_read_settings(app, f);
            dsn_load_after_settings(app);
            ui_toolbar_invalidate(app);
            ui_status_line_refresh(app);
        }
        std::fclose(f);
    }
    dsn_check_composite_view(app);
    ui_toolbar_invalidate(app);
    ui_status_line_refresh(app);
    return 1;
}

int dsn_startup_defaults(AppState* app)
{
    path_keys_read();
    int had_keys = path_keys_present();
    dsn_defaults_read(app);
    if (!had_keys)
        path_keys_write();
    file_kind_init(app);
    path_slots_apply();
    return 1;
}
