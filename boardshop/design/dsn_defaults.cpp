// The defaults file: its settings, the NC tool tables before its first layer
// section and that layer section become those of a new design; read at
// start-up, on File New and after a failed open.
#include "design/design.h"

#include <cstring>
#include <type_traits>

#include "design/dsn_load.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "plat/msgbox.h"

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
    if (dsn_faulted())
        return;
    // the end of the file before the layer section's end, or inside a line
    // before any layer section: the file was cut short
    if (form >= 0 && std::feof(f)) {
        dsn_fault_section(dsn_keyword(kDefLayerHeads[form]));
        dsn_fault(f, "the file ends inside the layer section; the rest of the defaults is missing");
    } else if (form < 0 && !dsn_stream_ends_line(f) && !dsn_stream_ends_whole(f)) {
        std::fseek(f, 0, SEEK_END);
        dsn_fault(f, "the file ends inside a line: it was cut short and the rest of the defaults is missing");
    }
}

// The settings pass; the end of the file inside the settings section is a
// fault.
void ddef_read_settings(AppState* app, std::FILE* f)
{
    dsn_fault_section(dsn_keyword(DK_S_SETTINGS));
    dsn_read_settings(app, f);
    if (dsn_faulted() || !std::feof(f))
        return;
    std::clearerr(f);
    std::rewind(f);
    char word[128];
    bool inside = false;
    while (!inside && dsn_read_word(f, word, sizeof word))
        inside = str_icompare(word, dsn_keyword(DK_S_SETTINGS)) == 0;
    std::fseek(f, 0, SEEK_END);
    if (inside)
        dsn_fault(f, "the file ends inside section %s; the rest of the defaults is missing",
                  dsn_keyword(DK_S_SETTINGS));
}

int g_ddef_damaged = 0;  // the last read of the defaults file found a fault

} // namespace

int dsn_defaults_damaged() { return g_ddef_damaged; }

int dsn_defaults_read(AppState* app)
{
    if (!app)
        return 0;
    const char* path = path_defaults_file();
    std::FILE* f = path && *path ? std::fopen(path, "r") : nullptr;
    g_ddef_damaged = 0;
    if (!f) {
        ddef_show_bars(app);
    } else {
        dsn_fault_push();
        dsn_fault_begin(f, path);
        int check = dsn_header_check(app, f);
        if (check == 0 && dsn_faulted())
            check = 1;
        if (check != 0) {
            // the file is not taken: an error of the run, naming the file and
            // where its header stops
            const long line = dsn_line_at(f);
            g_ddef_damaged = 1;
            if (!dsn_fault_end(app, "Read Defaults aborted", "The built-in defaults are used.")) {
                char text[kPathSize + 160];
                str_format(text, int(sizeof text), "%s, line %ld: %s. The built-in defaults are used.", path,
                           line > 0 ? line : 1L,
                           check == 1 ? "Default settings Database format not recognized"
                                      : "Default settings Database Version not compatible");
                ui_message_box_style(app, text, "Read Defaults aborted", plat::MB_OK | plat::MB_ICONHAND);
            }
            // as without a defaults file
            ddef_show_bars(app);
        } else {
            // a damaged record leaves the built-in defaults, whole: what the
            // read took until then goes
            static_assert(std::is_trivially_copyable_v<Settings>, "the settings are kept as bytes");
            const Settings kept = *app->settings;
            EditorView views[kEditorCount];
            if (app->session)
                std::memcpy(views, app->session->views, sizeof views);
            dsn_load_begin_sections(app);
            ddef_read_tables_and_layers(app, f);
            std::clearerr(f);
            std::rewind(f);
            if (!dsn_faulted())
                ddef_read_settings(app, f);
            dsn_load_after_settings(app);
            g_ddef_damaged = dsn_faulted();
            if (g_ddef_damaged) {
                *app->settings = kept;
                if (app->session)
                    std::memcpy(app->session->views, views, sizeof views);
                app_job_reset(app);
                ddef_show_bars(app);
            }
            dsn_fault_end(app, "Read Defaults", "The built-in defaults are used.");
            ui_toolbar_invalidate(app);
            ui_status_line_refresh(app);
        }
        dsn_fault_pop();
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
    // the paths of a damaged defaults file are not taken: the settings file
    // is left without them, so that the mended file's paths still count
    if (!had_keys && !dsn_defaults_damaged())
        path_keys_write();
    file_kind_init(app);
    path_slots_apply();
    return 1;
}
