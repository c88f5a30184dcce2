// DXF import: the menu commands Import DXF and Append DXF, the macro
// commands that read a file into the program-wide DxfModel, set its options
// and convert or discard it, and the option defaults of the settings file
// (section "DXFIMPORT").
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "cadx/cadx.h"
#include "cadx/dxf_internal.h"
#include "design/design.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

// The drawing between import_dxf@ and its conversion or roll-back.
DxfModel* g_dxf_model = nullptr;

constexpr int kDxfiFileKind = 1034;      // DXF files
constexpr int kDxfiDesignKind = 1000;    // design files
constexpr std::int32_t kDxfiDefaultDeviation = 6350;
constexpr double kDxfiDefaultAngle = 10.0;

bool dxfi_read_key(const char* key, char* value, int size)
{
    ini_read("DXFIMPORT", key, "", value, size);
    return value[0] != 0;
}

// The options of a new model: those of the model it replaces, else the
// settings keys over the reader's (unit from the drawing) and the built-in
// defaults.
void dxfi_take_options(DxfModel* m, const DxfModel* previous)
{
    if (previous) {
        m->unit = previous->unit;
        m->scale = previous->scale;
        m->fill_closed = previous->fill_closed;
        m->square_to_poly = previous->square_to_poly;
        m->explode_line_types = previous->explode_line_types;
        m->sect_by_angle = previous->sect_by_angle;
        m->compress_blocks = previous->compress_blocks;
        m->circle_threshold = previous->circle_threshold;
        m->line_width = previous->line_width;
        m->text_line_width = previous->text_line_width;
        m->flash_threshold = previous->flash_threshold;
        m->sect_angle = previous->sect_angle;
        m->sect_distance = previous->sect_distance;
        return;
    }
    m->sect_by_angle = 1;
    m->sect_angle = kDxfiDefaultAngle;
    m->sect_distance = kDxfiDefaultDeviation;
    dxf_settings_load(m);
}

// The font of the file name in the design's list, loaded; the simple font
// when there is none or it cannot be loaded.
FontRec* dxfi_font_again(AppState* app, const std::string& name)
{
    FontRec* simple = font_find_simple(app);
    if (name.empty())
        return simple;
    FontRec* f = font_get(app, name.c_str());
    if (!f || (!(f->state & kFontLoaded) && !font_load(app, f, 0)))
        return simple;
    return f;
}

}  // namespace

void dxf_message(int number, ...)
{
    int help = 0;
    const char* format = msg_get(kDxfModule, number, &help, nullptr, nullptr);
    char text[1024];
    va_list args;
    va_start(args, number);
    str_vformat(text, sizeof text, format ? format : "", args);
    va_end(args);
    msg_show(text, number == 8 || number == 10 ? kSeverityWarning : kSeverityError, help);
}

DxfModel* dxf_current_model() { return g_dxf_model; }

void dxf_settings_load(DxfModel* m)
{
    char v[64];
    struct IntKey {
        const char* key;
        int* field;
    };
    const IntKey ints[] = {
        {"DXFIN_UNIT", &m->unit},
        {"DXFIN_FILLCLOSEDPOLY", &m->fill_closed},
        {"DXFIN_SQUARELINETOPOLY", &m->square_to_poly},
        {"DXFIN_EXPLODELINETYPES", &m->explode_line_types},
        {"DXFIN_SECTORIZEBYANGLE", &m->sect_by_angle},
        {"BOARDSHOPINI_DXFIN_COMPRESSBLK", &m->compress_blocks},
    };
    // a key that is no whole number leaves the value as it was
    std::int32_t whole = 0;
    for (const IntKey& k : ints)
        if (dxfi_read_key(k.key, v, sizeof v) && field_parse_int32(v, kFieldIntegerStrict, &whole))
            *k.field = whole;
    if (m->unit < 0 || m->unit > 2)
        m->unit = 1;
    struct LongKey {
        const char* key;
        std::int32_t* field;
    };
    const LongKey longs[] = {
        {"DXFIN_CIRCLETHRESHOLD", &m->circle_threshold},
        {"DXFIN_DEFAULTLINEWIDTH", &m->line_width},
        {"DXFIN_TEXTLINEWIDTH", &m->text_line_width},
        {"DXFIN_FLASHTHRESHOLD", &m->flash_threshold},
        {"BOARDSHOPINI_DXFIN_SECTORIZEDIST", &m->sect_distance},
    };
    for (const LongKey& k : longs)
        if (dxfi_read_key(k.key, v, sizeof v) && field_parse_int32(v, kFieldIntegerStrict, &whole))
            *k.field = whole;
    double degrees = 0;
    if (dxfi_read_key("DXFIN_SECTORIZEANGLE", v, sizeof v) && field_parse_real(v, &degrees)) {
        if (degrees > -2e7 && degrees < 2e7)
            m->sect_angle = dxf_sectangle_normalise(static_cast<int>(degrees * 100)) * 0.01;
    }
}

int dxf_import_read(AppState* app, int replace, const char* path)
{
    const int lost_before = app_data_lost_boxes();
    DxfModel* model = dxf_read_file(app, path);
    if (!model)
        return 0;
    model->lost_before = lost_before;
    model->replace = replace;
    model->parts_allowed = 1;
    // the drawing's fonts start as the design's stroke font
    for (DxfFontFile* f = model->fonts; f; f = f->next) {
        f->font = font_find_simple(app);
        model->fonts_defaulted = 1;
    }
    dxfi_take_options(model, g_dxf_model);
    dxf_model_free(g_dxf_model);
    g_dxf_model = model;
    return 1;
}

// ---- menu commands 128 and 129 ----

int dxf_import_command(AppState* app, int append)
{
    ui_feedback_erase(app);
    ui_status_message(app, "IMPORT dxf: Open...");
    const char* path = ui_file_dialog(app, kDxfiFileKind, 0);
    if (path && *path && (append || ui_query_save_changes()))
        cmd_macro_post(app, 10817, append ? 0 : 1, 0, 0, 0, 0, path);
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
    return 1;
}

int cmd_file_import_dxf(AppState* app) { return dxf_import_command(app, 0); }
int cmd_file_import_append_dxf(AppState* app) { return dxf_import_command(app, 1); }

// ---- macro commands ----

int mc_import_dxf(AppState* app, int replace, const char* text)
{
    AppOpeningScope opening;
    if (!dxf_import_read(app, replace ? 1 : 0, text))
        return 0;
    if (app->command && app->command->macro_running)
        return 1;
    // interactively the options are chosen first; OK converts, Cancel drops
    char path[sizeof g_dxf_model->path];
    str_copy_n(path, text ? text : "", sizeof path);
    if (dxf_import_dialog(app, g_dxf_model))
        cmd_macro_post(app, 10818, 0, 0, 0, 0, 0, path);
    else
        cmd_macro_post(app, 10819, 0, 0, 0, 0, 0, nullptr);
    return 1;
}

int mc_import_dxf_importunit(int a1)
{
    if (g_dxf_model && a1 >= 0 && a1 <= 2) {
        g_dxf_model->unit = a1;
        g_dxf_model->unit_chosen = 1;
    }
    return 1;
}

int mc_import_dxf_importscale(int a1, int a2)
{
    if (g_dxf_model)
        g_dxf_model->scale = static_cast<double>(a1) / (a2 == 0 ? 100 : a2);
    return 1;
}

int mc_import_dxf_fillclosedpoly(int a1)
{
    if (g_dxf_model)
        g_dxf_model->fill_closed = a1;
    return 1;
}

int mc_import_dxf_squarelinetopoly(int a1)
{
    if (g_dxf_model)
        g_dxf_model->square_to_poly = a1;
    return 1;
}

int mc_import_dxf_explodelinetype(int a1)
{
    if (g_dxf_model)
        g_dxf_model->explode_line_types = a1;
    return 1;
}

int mc_import_dxf_sectbyangle(int a1)
{
    if (g_dxf_model)
        g_dxf_model->sect_by_angle = a1;
    return 1;
}

int mc_import_dxf_compressblk(int a1)
{
    if (g_dxf_model)
        g_dxf_model->compress_blocks = a1;
    return 1;
}

int mc_import_dxf_circlethreshold(int a1)
{
    if (g_dxf_model)
        g_dxf_model->circle_threshold = a1;
    return 1;
}

int mc_import_dxf_deflinewidth(int a1)
{
    if (g_dxf_model)
        g_dxf_model->line_width = a1;
    return 1;
}

int mc_import_dxf_deftextlinewidth(int a1)
{
    if (g_dxf_model)
        g_dxf_model->text_line_width = a1;
    return 1;
}

int mc_import_dxf_flashthreshold(int a1)
{
    if (g_dxf_model)
        g_dxf_model->flash_threshold = a1;
    return 1;
}

int mc_import_dxf_sectangle(int a1)
{
    if (g_dxf_model)
        g_dxf_model->sect_angle = dxf_sectangle_normalise(a1) * 0.01;
    return 1;
}

int mc_import_dxf_sectdist(int a1)
{
    if (g_dxf_model)
        g_dxf_model->sect_distance = a1;
    return 1;
}

int mc_import_dxf_rollback(AppState* app) { return dxf_import_rollback(app); }

int mc_import_dxf_convert2cam(AppState* app, const char* text)
{
    AppOpeningScope opening;
    return dxf_import_convert2cam(app, text);
}

int dxf_import_rollback(AppState*)
{
    dxf_model_free(g_dxf_model);
    g_dxf_model = nullptr;
    return 1;
}

int dxf_import_convert2cam(AppState* app, const char* text)
{
    DxfModel* model = g_dxf_model;
    if (!model)
        return 0;
    ui_cursor_wait();
    undo_push_recording(0);
    // a replaced design is set aside while the drawing converts: a
    // conversion during which a box told of data lost gives it back
    ImportGuard guard{};
    if (model->replace) {
        // the file was read whole: only now does the open design go. The
        // new job frees every font but the simple one: the fonts chosen for
        // the drawing are found again by their file names.
        std::vector<std::string> fonts;
        for (DxfFontFile* f = model->fonts; f; f = f->next)
            fonts.push_back(f->font && f->font->file_name ? f->font->file_name : "");
        if (!import_guard_begin(app, &guard, "DXF", model->path)) {
            g_dxf_model = nullptr;
            dxf_model_free(model);
            undo_pop_recording();
            ui_cursor_arrow();
            return 0;
        }
        // what the read told counts against the import as well
        guard.lost_before = model->lost_before;
        // the reset sets recording as the settings say: the conversion
        // records nothing all the same
        undo_set_recording(0);
        dsn_defaults_read(app);
        model->app = app;
        std::size_t k = 0;
        for (DxfFontFile* f = model->fonts; f; f = f->next, ++k)
            f->font = dxfi_font_again(app, fonts[k]);
    }
    // a design appended to is parked as it was saved: an append during
    // which a box told of data lost gives it back
    ParkedDesign* parked = nullptr;
    if (!model->replace) {
        parked = file_park_design(app);
        if (!parked) {
            g_dxf_model = nullptr;
            ImportFault fault{};
            import_fault(&fault, 0, "the open design cannot be kept while the drawing is appended to it");
            import_refuse("DXF", model->path, &fault);
            dxf_model_free(model);
            undo_pop_recording();
            ui_cursor_arrow();
            return 0;
        }
    }
    // after the set-aside: a design given back keeps its undo steps
    undo_clear_current(app);
    if (!model->unit_given && !model->unit_chosen) {
        // nothing said which unit the coordinates are in: say which one
        // they were read in
        static const char* const kDxfiUnitWords[] = {"mils", "millimetres", "inches"};
        dxf_message(10, model->path, kDxfiUnitWords[model->unit >= 0 && model->unit <= 2 ? model->unit : 1]);
    }
    dxf_blocks_rebase(model);
    ui_status_message(app, "IMPORT dxf: Converting...");
    dxf_import_convert(model);
    // a replaced design: the external slots' items go to the layers made
    lib_slot_layers_bind(app);
    char path[sizeof model->path];
    str_copy_n(path, model->path, sizeof path);
    const int lost_before = model->lost_before;
    g_dxf_model = nullptr;
    dxf_model_free(model);
    if (parked) {
        if (app_data_lost_boxes() > lost_before) {
            file_unpark_design(app, parked);
            ImportFault lost{};
            import_fault(&lost, 0, "data were lost while it was read, as the warnings shown say");
            import_refuse("DXF", path, &lost);
            mc_update_dcodebar(app);
            lyr_changed_notify(app);
            undo_pop_recording();
            ui_cursor_arrow();
            return 0;
        }
        file_drop_parked(parked);
    }
    if (guard.aside) {
        guard.path = path;
        if (!import_guard_end(app, &guard, kImportDone, nullptr)) {
            mc_update_dcodebar(app);
            lyr_changed_notify(app);
            undo_pop_recording();
            ui_cursor_arrow();
            return 0;
        }
    }
    if (text && *text) {
        char name[kPathSize];
        str_copy_n(name, text, sizeof name);
        path_strip_ext(name);
        path_default_ext(name, path_kind_ext(kDxfiDesignKind));
        str_copy_n(app->file_names[app->current_editor & 7], name, kPathSize);
        ui_title_update(app);
    }
    mc_update_dcodebar(app);
    lyr_changed_notify(app);
    cmd_view_all(app, 0, 0, 0);
    undo_pop_recording();
    ui_cursor_arrow();
    return 1;
}
