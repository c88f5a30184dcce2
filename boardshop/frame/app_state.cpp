// The application state record and its sub-records (window, drawing
// attributes, settings, session, pointer, command): creation, defaults, the
// resets of File New and the importers, the design record with the editors'
// documents, and the settings-file preferences read here. Every record comes
// from the allocate-or-exit allocator, zero-filled, and lives to the end.
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "frame/neighbours.h"
#include "poly/panel_records.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

AppState* g_current = nullptr;
Design* g_design = nullptr;
char* g_program_dir_copy = nullptr;
double g_aperture_ratio = 0.75;
double g_gap_width_factor = 0.50;
double g_rect_corner_factor = 0.10;

// Database units (2 nm) per user unit.
constexpr std::int32_t kDbPerMil = 12700;
constexpr std::int32_t kDbPerMm = 500000;
constexpr std::int32_t kDbPerInch = 12700000;

constexpr int kPadstackEntries = 10000;

// Selection-filter kinds switched off in a new state.
const int kFilterKindsOff[] = {1, 5, 22, 27, 28, 29, 30, 31, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};

template <typename T>
T* zalloc()
{
    void* p = mem_alloc_or_die(sizeof(T));
    std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

// mils or mm (times 10 for tenths) to database units.
std::int32_t mils(double v) { return std::int32_t(v * kDbPerMil + (v >= 0 ? 0.5 : -0.5)); }
std::int32_t mm(double v) { return std::int32_t(v * kDbPerMm + (v >= 0 ? 0.5 : -0.5)); }


}  // namespace

AppState* app_state_current()
{
    return g_current;
}

void app_state_set_current(AppState* state)
{
    g_current = state;
}

Design* app_design()
{
    return g_design;
}

double app_aperture_ratio() { return g_aperture_ratio; }
double app_gap_width_factor() { return g_gap_width_factor; }
double app_rect_corner_factor() { return g_rect_corner_factor; }

std::int32_t* app_grid_entry(Settings* s, int editor, int grid, int unit)
{
    return &s->grid_table[2 * ((editor * kGridsPerEditor + grid) * 2 + unit)];
}

// ---- creation ---------------------------------------------------------------

AppState* app_job_create(plat::HWND main, plat::HINSTANCE instance, plat::HDC dc, plat::COLORREF background,
                         plat::COLORREF contrast)
{
    // 1-2.
    AppState* s = zalloc<AppState>();
    s->current_editor = kEditorCam;
    s->attr = zalloc<DrawAttr>();
    s->attr_ex = zalloc<DrawAttrEx>();
    s->settings = zalloc<Settings>();
    s->window = zalloc<WindowState>();
    s->session = zalloc<SessionState>();
    s->pointer = zalloc<PointerState>();
    s->command = zalloc<CommandState>();
    s->nc_drill_report = zalloc<NcDrillReportSettings>();
    s->sym_drill = zalloc<SymDrillSettings>();
    s->nc_editor = zalloc<NcEditorState>();
    s->aperture_options = zalloc<ApertureOptions>();
    s->drc = nullptr;
    s->panel = pnl_model_new(s);

    // 3.
    WindowState* w = s->window;
    w->main = main;
    w->instance = instance;
    w->dc = dc;
    w->background = background;
    w->contrast = contrast;
    for (auto& name : s->file_names)
        name[0] = '\0';

    // 4.
    app_version_defaults(s);
    if (s->settings->version == 0.0) {
        s->settings->version = 6.4999;
        str_copy_n(s->settings->version_text, "7.0", sizeof s->settings->version_text);
    }
    app_name_slots_clear(s);
    s->lists[0] = lst_new_or_die();
    s->lists[1] = lst_new_or_die();
    for (ListHead*& markers : s->marker_lists)
        markers = lst_new_or_die();
    app_lists_clear(s);

    // 5.
    s->padstack_tables[0] = pst_table_new(kPadstackEntries);
    s->padstack_tables[1] = pst_table_new(kPadstackEntries);

    // 6.
    std::memset(s->session->rel_origin, 0, sizeof s->session->rel_origin);
    std::memset(s->session->rel_origin_copy, 0, sizeof s->session->rel_origin_copy);
    std::memset(s->session->rel_origin_extra, 0, sizeof s->session->rel_origin_extra);

    // 7.
    app_job_defaults(s);
    nc_report_settings_init(s->nc_drill_report);
    nced_state_reset(s->nc_editor);
    symdrill_reset(s->sym_drill);
    aper_option_record_init(s->aperture_options);

    // 8.
    app_session_reset(s);
    app_drawattr_reset(s);
    app_drawattrex_reset(s);
    app_command_reset(s);

    // 9.
    for (auto& sel : s->session->selections)
        sel = lst_new_or_die();
    SelectionFilter* filter = edit_filter_new(s);
    s->session->filter = filter;
    if (filter) {
        edit_filter_set_all_kinds(s, filter, 1);
        for (int kind : kFilterKindsOff)
            edit_filter_set_kind(s, filter, kind, 0);
    }

    // 10.
    // The table object's size is the aperture code's own business.
    void* table_mem = aper_table_alloc(0);
    s->apertures = table_mem ? aper_table_construct(table_mem) : nullptr;
    if (s->apertures)
        aper_table_set_size(s->apertures, kApertureTableEntries);
    s->temp_apertures = zalloc<TempApertureList>();
    app_read_aperture_prefs();

    // 11.
    s->ready = 1;
    s->ready2 = 1;
    undo_set_recording(0);
    pst_reset_all(s->padstack_tables[0]);
    app_sr_clear_table();
    autofilm_reset();
    file_kind_init(s);
    path_slots_init();
    drc_passes_reset(s);
    grid_index_reset();
    s->spare[0] = s->spare[1] = s->spare[2] = 0;
    return s;
}

AppState* app_state_create(plat::HWND main, plat::HINSTANCE instance, plat::HDC dc, plat::COLORREF background,
                           plat::COLORREF contrast)
{
    AppState* s = app_job_create(main, instance, dc, background, contrast);
    app_pointer_reset(s);
    undo_set_recording(1);
    attr_lists_reset();
    autofilm_reset();
    addcomp_set_device_name_text(nullptr);
    addcomp_set_refdes_text(nullptr);
    err_free_all(s);
    return s;
}

// ---- defaults and resets -----------------------------------------------------

void app_job_defaults(AppState* state)
{
    Settings* s = state->settings;
    // Suppressed graphics are switched back on first: the box goes, and the
    // flag with it.
    if (s->graphics_off) {
        ui_graphics_off_hide(state);
        s->graphics_off = 0;
    }

    // Status texts, whole: nothing of the last job's stays behind them.
    std::memset(s->prompt, 0, sizeof s->prompt);
    std::memset(s->macro_text, 0, sizeof s->macro_text);

    // View options.
    s->fill_mode = 1;
    s->transparent = 0;

    // Text and separator options, machine offsets.
    for (auto& f : s->text_flags)
        f = 1;
    for (auto& w : s->text_words)
        w = 0;
    s->text_flags2[0] = s->text_flags2[1] = 1;
    s->separators[0] = ' ';
    s->separators[1] = '-';
    s->separators[2] = '/';
    s->text_flag3 = 1;
    s->net_name_counter = 0;
    s->ipc_cr = 1;  // IPC records end with a line end
    std::memset(s->offsets_design, 0, sizeof s->offsets_design);
    std::memset(s->offsets_panel, 0, sizeof s->offsets_panel);

    // Units and the display resolution.
    s->unit_system = 0;
    s->resolution = 10;
    for (auto& w : s->unit_words)
        w = 0;
    s->unit_words[0] = s->unit_words[1] = 1;

    // Output formats: photoplot RS274-X, the two NC outputs Excellon 2; all
    // inch, leading zeros suppressed, absolute, 2.4 digits.
    OutputFormats& f = s->formats;
    static const int kTypes[3] = {1, 5, 5};
    for (int k = 0; k < 3; ++k) {
        f.unit[k] = 0;
        f.zero[k] = 0;
        f.mode[k] = 0;
        f.type[k] = kTypes[k];
        f.integer_digits[k] = 2;
        f.decimal_digits[k] = 4;
    }
    std::memset(f.end_of_block, 0, sizeof f.end_of_block);
    f.end_of_block[0] = '*';
    f.end_of_block[1] = '\n';
    f.max_value = 25000000;
    f.ext_requested = 1;
    f.ext_effective = 1;
    f.net_extract = 0;
    f.import_polarity = 1;
    f.poly_exterior[0] = '\0';
    f.poly_interior[0] = '\0';
    for (int i = 0; i < 4; ++i) {
        s->text_bufs[i][0] = '\0';
        s->text_ptrs[i] = s->text_bufs[i];
    }

    // Grid tables, editor by editor, then the Cap editor's finer values.
    static const double kGridMils[kGridsPerEditor] = {100, 50, 25, 20, 10};
    static const double kGridMm[kGridsPerEditor] = {10, 5, 3, 2.5, 1};
    static const double kCapMils[kGridsPerEditor] = {20, 10, 8, 4, 2};
    static const double kCapMm[kGridsPerEditor] = {4, 2, 1.5, 1, 0.5};
    for (int e = 0; e < kEditorCount; ++e)
        for (int g = 0; g < kGridsPerEditor; ++g) {
            std::int32_t* en = app_grid_entry(s, e, g, 0);
            std::int32_t* me = app_grid_entry(s, e, g, 1);
            en[0] = en[1] = mils(kGridMils[g]);
            me[0] = me[1] = mm(kGridMm[g]);
        }
    for (int g = 0; g < kGridsPerEditor; ++g) {
        std::int32_t* en = app_grid_entry(s, kEditorCap, g, 0);
        std::int32_t* me = app_grid_entry(s, kEditorCap, g, 1);
        en[0] = en[1] = mils(kCapMils[g]);
        me[0] = me[1] = mm(kCapMm[g]);
    }

    // Film box and pin / drill display.
    s->film_box[0] = 0;
    s->film_box[1] = 0;
    s->film_box[2] = 24 * kDbPerInch;
    s->film_box[3] = 20 * kDbPerInch;
    s->pin_size = 635000;
    s->sym_drill_size = 635000;

    // Grid and snap per editor.
    for (int e = 0; e < kEditorCount; ++e) {
        s->grid_visible[e] = 1;
        s->grid_index[e] = e == kEditorCap ? 3 : 2;
        s->grid_snap[e] = 1;
        s->snap_pixels[e] = 10;
        s->snap_distance[e] = mils(10);
        s->object_snap[e] = 0;
        s->fixed_distance_flag[e] = 0;
    }

    // Display flags and the rest of the record.
    s->display_flag = 0;
    s->full_redraw = 0;
    s->display_word = 0;
    std::memset(s->editor_pairs, 0, sizeof s->editor_pairs);
    s->further_words[0] = s->further_words[1] = 0;
    s->further_byte = 0;
    s->status_field_mode = 0;
    s->view_word = 0;
    s->composite_view = 0;
    s->menu_locked = 0;
    static const int kViewFlags[5] = {0, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i)
        s->view_flags[i] = kViewFlags[i];
    for (int e = 0; e < kEditorCount; ++e) {
        EditorViewOptions& v = s->view_options[e];
        v.film_box = 0;
        v.circuit_images = 1;
        v.centroids = 0;
        v.merged = 1;
        v.min_repaint = 0;
        v.padstack_marks = 0;
        v.test_points[0] = v.test_points[1] = v.test_points[2] = 1;
        v.outline_top = 1;
        v.outline_bottom = 1;
    }
    s->highlight = 0;
    s->highlight_count = 1024;
    s->highlight_word = 0;
    s->text_style = TextStyle{};
    s->text_style.height = kTextDefaultHeight;
    s->text_style.tab_size = 5;
    s->text_style.x_scale = 1.0;
    s->part_name_mirror = 4;
    app_modified_clear(state);
    s->autosave_word = 1;
    s->autosave_on = 0;
    s->autosave_minutes = 10;
    s->autosave_seconds = 0;
    s->undo_on = 1;
    s->tab_spaces = 5;
    s->export_equal = 1;
    {
        s->output = OutputOptions{};
        static const std::int32_t kMillCommandDefaults[5] = {0, 32, 45, 47, 1};
        std::memcpy(s->output.mill_commands, kMillCommandDefaults, sizeof kMillCommandDefaults);
        s->output.filmbox_origin = 3;
    }
    plt_defaults(s);

    // Read or reset last.
    app_read_explode_mode(state);
    app_read_display_sizes(state);
}

void app_pointer_reset(AppState* state)
{
    PointerState* p = state->pointer;
    std::memset(p, 0, sizeof *p);
    p->reset_word = 1;
}

void app_session_reset(AppState* state)
{
    SessionState* s = state->session;
    s->feedback_kind = 0;
    s->feedback_x = s->feedback_y = 0;
    s->cursor_x = s->cursor_y = 0;
    s->last_pick_x = s->last_pick_y = 0;
    s->prev_pick_x = s->prev_pick_y = 0;
    s->ortho_mode = 2;
    // Square views of half-size 1,000 mils, 600 for the Part and Symbol
    // editors, 200 for the Cap editor, fitted to the drawing area.
    for (int e = 0; e < kEditorCount; ++e) {
        std::int32_t half = mils(1000);
        if (e == kEditorPart || e == kEditorSymbol)
            half = mils(600);
        else if (e == kEditorCap)
            half = mils(200);
        EditorView& v = s->views[e];
        v.cx = v.cy = 0;
        view_set_size(state, 2.0 * half, 2.0 * half, e);
        view_history_reset(state, e);
    }
    s->view_box[0] = -mils(1000);
    s->view_box[1] = mils(1000);
    s->view_box[2] = mils(1000);
    s->view_box[3] = -mils(1000);
    s->drawing_enabled = 1;
    s->select_mode = 1;
    s->saved_select_mode = 1;
    s->ctrl_mode = 0;
    s->current_padstack = nullptr;
    s->alt_drawing = 0;
    s->kind_masks[0] = 2015;
    s->kind_masks[1] = 1023;
    s->angles[0] = 90.0;
    s->angles[1] = 90.0;
    // one copy per click, as the copies field shows it and as a finished
    // copy command leaves it
    s->copies = 1;
    for (auto& f : s->flags)
        f = 1;
    for (auto& w : s->words)
        w = 0;
}

void app_drawattr_reset(AppState* state)
{
    DrawAttr* a = state->attr;
    a->dcode = 0;
    a->flags = 0;
    a->width = -1;
}

void app_drawattrex_reset(AppState* state)
{
    DrawAttrEx* a = state->attr_ex;
    a->layer_spec = 0;
    a->layer_type = 31;
    a->layer = nullptr;
    a->dcode = 0;
    a->flags = 0;
    a->width = -1;
}

void app_command_reset(AppState* state)
{
    CommandState* c = state->command;
    std::memset(c, 0, sizeof *c);
    c->done = 1;
    c->record_settings = 1;
    c->spare = 1;
}

void app_modified_clear(AppState* state)
{
    for (auto& m : state->settings->modified)
        m = 0;
}

void app_name_slots_clear(AppState* state)
{
    for (auto& slot : state->name_slots) {
        slot.flag = 0;
        std::memset(slot.text, 0, sizeof slot.text);
    }
}

void app_lists_clear(AppState* state)
{
    // Both lists hold layer records: nothing may keep pointing at a layer
    // once they are freed.
    if (state->attr)
        state->attr->layer = nullptr;
    if (state->attr_ex)
        state->attr_ex->layer = nullptr;
    if (state->settings)
        state->settings->top_layer = nullptr;
    ed_forget_layer_states();
    for (ListHead* list : state->lists)
        if (list)
            lyr_list_clear(state, list);
    state->current_list = state->lists[0];
}

// ---- settings-file values -----------------------------------------------------

void app_read_explode_mode(AppState* state)
{
    char value[32];
    ini_read("Preferences", "ExplodeCustomsMode", "", value, sizeof value);
    state->settings->explode_customs = value[0] == '0' ? 0 : 1;
}

namespace {

// A length in mils from the settings file, to database units; false when the
// key is missing or holds no number.
bool read_mils(const char* key, std::int32_t* out)
{
    char value[64];
    if (ini_read("Preferences", key, "", value, sizeof value) <= 0)
        return false;
    char* end = nullptr;
    double v = std::strtod(value, &end);
    if (end == value)
        return false;
    *out = mils(v);
    return true;
}

double read_double(const char* key, const char* def)
{
    char value[64];
    ini_read("Apertures", key, def, value, sizeof value);
    return std::strtod(value, nullptr);
}

}  // namespace

void app_read_display_sizes(AppState* state)
{
    read_mils("DisplayPinSize", &state->settings->pin_size);
    read_mils("DisplaySymDrillSize", &state->settings->sym_drill_size);
}

void app_read_aperture_prefs()
{
    g_aperture_ratio = read_double("InnerOuterDiamRatio", "0.75");
    g_gap_width_factor = read_double("GapWidthFactor", "0.50");
    g_rect_corner_factor = read_double("RectCornerFactor", "0.10");
}

// ---- the design record and the editors' documents ------------------------------

namespace {

// A design record's lists and records, empty, as the first design gets them.
void dsn_record_fill(AppState* state, Design* d)
{
    void** w = d->words;
    w[4] = lst_new_counted();
    w[5] = lst_new_or_die();
    w[6] = lst_new_or_die();
    w[7] = lst_new_or_die();
    w[32] = lst_new_or_die();
    w[8] = lst_new_counted();
    w[9] = lst_new_counted();
    w[23] = fp_rules_list_new();
    w[29] = lst_new_counted();
    w[30] = lst_new_counted();
    d->fixture_rule = tf_rule_new();
    tf_rule_defaults(state, d->fixture_rule);
    d->fp_rules = fp_rules_new();
    fp_rules_reset(d->fp_rules);
    d->top_fixture = tf_fixture_new();
    tf_fixture_set_side(d->top_fixture, 1);
    tf_fixture_clear(state, d->top_fixture);
    d->bottom_fixture = tf_fixture_new();
    tf_fixture_set_side(d->bottom_fixture, 2);
    tf_fixture_clear(state, d->bottom_fixture);
    w[28] = aoi_job_new();
    w[31] = lst_new_counted();
    w[0] = w[1] = w[2] = nullptr;
    for (int i = 15; i <= 20; ++i)
        w[i] = lib_scratch_new("Footprints");
    for (int i = 11; i <= 13; ++i)
        w[i] = symlist_new("Symbols");
    w[21] = cap_new("CapEd");
    w[10] = lib_fp_new_named("FpEd", 0, 0);  // the Part editor's footprint
    w[14] = symb_doc_new("SymbEd", 0, 0);
    d->composites = comp_list_new();
    w[33] = w[34] = nullptr;
    w[35] = lst_new_counted();  // the notes
    w[36] = lst_new_or_die();
    w[3] = nullptr;
    d->nc_tool_tables = lst_new_or_die();
    d->mill_tabs = lst_new_or_die();
    d->align_pins = lst_new_or_die();
}

}  // namespace

void app_editor_docs_create(AppState* state)
{
    if (g_design)
        return;  // once per run
    Design* d = zalloc<Design>();
    g_design = d;
    state->design = d;
    dsn_record_fill(state, d);
    state->selection = lst_new_or_die();
    state->drc_violations = lst_new_or_die();
    font_read_tt_tolerance();
    notes_reset(state);
}

// The Symbol editor's layer list: the second of the state's two layer lists.
ListHead* sym_layer_list(AppState* state) { return state ? state->lists[1] : nullptr; }

// ---- job reset ---------------------------------------------------------------------
//
// Every piece of state a job holds is registered once, in the tables below:
// an entry is one step of the job reset (what it clears, in the reset's
// order) together with the spans of the state it clears, which setting the
// job aside moves or copies (job_spans.h). The reset walks the tables, and so
// do app_job_set_aside, app_job_give_back and app_job_drop_aside: a state the
// reset clears cannot be left out of the job set aside. An entry without
// spans walks records an earlier entry holds, or changes only the window.

namespace {

struct JobState {
    const char* what;
    void (*reset)(AppState* state);
    void (*spans)(AppState* state, JobSpans* spans);
    // a copied span that names records of a moved one: pointed nowhere
    // (or at the new job's records) once the job is set aside, before the
    // reset walks the new job, which the span's own reset step may come too
    // late for
    void (*forget)(AppState* state) = nullptr;
};

// A module's own state, listed by the module.
template <void (*List)(JobSpans*)>
void module_spans(AppState*, JobSpans* spans)
{
    List(spans);
}

template <int Word>
void design_word_spans(AppState* s, JobSpans* spans)
{
    job_span(spans, s->design->words[Word], kJobMoved);
}

// The symbol lists of the design and the two libraries, words 11 to 13.
template <typename F>
void for_each_symbol(Design* d, F f)
{
    for (int i = 0; i < 3; ++i) {
        auto* symbols = static_cast<SymbolListHead*>(d->words[11 + i]);
        for (auto* s = symbols ? static_cast<SymbolDef*>(symbols->first) : nullptr; s; s = sym_next(s))
            f(s);
    }
}

// ---- the design's reset, in its order (1 to 8) ----

const JobState kDesignReset[] = {
    // 1-2.
    {"undo journals of every editor",
     [](AppState* state) {
         undo_set_recording(0);
         undo_journals_clear(state);
     },
     module_spans<undo_job_spans>},
    {"file names",
     [](AppState* state) {
         state->settings->reset_in_progress = 1;
         std::memset(state->file_names, 0, sizeof state->file_names);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->file_names, kJobCopied); }},
    // 3.
    {"the panel symbols' drills, while the NC layers exist",
     [](AppState* state) {
         if (state->design)
             nced_strip_all_symbol_drills(state);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->panel, kJobMoved); }},
    {"the editors' current library items among what the reset frees",
     [](AppState* state) {
         if (!state->design)
             return;
         lib_current_forget_slot(state, 2, 0);
         lib_current_forget_slot(state, 1, 0);
         for_each_symbol(state->design, [](SymbolDef* s) { lib_current_forget(s); });
     },
     module_spans<lib_items_job_spans>},
    {"the Part editor's footprint",
     [](AppState* state) {
         if (state->design)
             lib_fp_clear_part_editor(state);
     },
     design_word_spans<10>},
    {"the design's anchor",
     [](AppState* state) {
         if (Design* d = state->design)
             d->anchor_set = d->anchor_x = d->anchor_y = 0;
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->anchor_set, kJobCopied);
         job_span(spans, s->design->anchor_x, kJobCopied);
         job_span(spans, s->design->anchor_y, kJobCopied);
     }},
    {"the one-up border read with the database settings",
     [](AppState* state) {
         if (Design* d = state->design) {
             vtx_list_free(static_cast<ListHead*>(d->words[33]), 1);
             d->words[33] = nullptr;
         }
     },
     design_word_spans<33>},
    {"the Cap editor's aperture",
     [](AppState* state) {
         if (Design* d = state->design)
             cap_delete_all(state, static_cast<CapRec*>(d->words[21]));
     },
     design_word_spans<21>},
    {"the design's own custom apertures (the other two lists are libraries)",
     [](AppState* state) {
         if (state->design)
             cap_list_free_all(state, dsn_cap_list(state, 0));
     },
     design_word_spans<18>},
    {"the Symbol editor's document",
     [](AppState* state) {
         if (state->design)
             symb_doc_reset(state);
     },
     design_word_spans<14>},
    // The symbols lie on the Symbol editor's layers, which go below: the
    // design's own symbols with the design, the libraries' to be read again
    // from their file when next needed.
    {"the symbol lists",
     [](AppState* state) {
         if (Design* d = state->design) {
             for (int i = 0; i < 3; ++i)
                 sym_list_clear(state, static_cast<SymbolListHead*>(d->words[11 + i]));
             state->settings->symbols_loaded = 0;
         }
     },
     [](AppState* s, JobSpans* spans) {
         for (int w = 11; w <= 13; ++w)
             job_span(spans, s->design->words[w], kJobMoved);
     }},
    {"the drawn items",
     [](AppState* state) {
         if (Design* d = state->design) {
             lst_delete_all(state, static_cast<ListHead*>(d->words[4]));
             lst_delete_all(state, static_cast<ListHead*>(d->words[9]));
         }
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->words[4], kJobMoved);
         job_span(spans, s->design->words[9], kJobMoved);
     }},
    {"the loose pads, which leave their layers' pad references while the layers exist",
     [](AppState* state) {
         if (Design* d = state->design)
             pad_list_delete_all(state, static_cast<ListHead*>(d->words[8]), 1);
     },
     design_word_spans<8>},
    {"the loose vias",
     [](AppState* state) {
         if (Design* d = state->design)
             via_list_delete_all(state, static_cast<ListHead*>(d->words[30]));
     },
     design_word_spans<30>},
    {"the placed components, which own lists of their own",
     [](AppState* state) {
         if (Design* d = state->design)
             cmp_list_delete_all(state, static_cast<ListHead*>(d->words[5]), 1);
     },
     design_word_spans<5>},
    {"the design's footprints, once no component counts on them",
     [](AppState* state) {
         if (state->design)
             lib_fp_list_clear(state, dsn_footprint_list(state, 0));
     },
     design_word_spans<15>},
    {"the nets with their members, while the layers their items and pads use exist",
     [](AppState* state) {
         if (state->design)
             net_remove_all(state, net_list(state), 1);
     },
     design_word_spans<6>},
    {"the attribute lists",
     [](AppState* state) {
         if (Design* d = state->design) {
             att_list_clear(static_cast<ListHead*>(d->words[7]));
             lst_free_records(static_cast<ListHead*>(d->words[32]));
             att_list_clear(static_cast<ListHead*>(d->words[36]));
         }
     },
     [](AppState* s, JobSpans* spans) {
         for (int w : {7, 32, 36})
             job_span(spans, s->design->words[w], kJobMoved);
     }},
    {"the devices, and the GenCAD device commands' current device and D-code filter",
     [](AppState* state) {
         if (Design* d = state->design) {
             dev_list_clear(d->devices);
             gencad_devices_forget();
         }
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->devices, kJobMoved);
         gencad_devices_job_spans(spans);
     }},
    {"the tooling pins",
     [](AppState* state) {
         if (Design* d = state->design)
             align_pin_list_free_points(d->align_pins);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->align_pins, kJobMoved); }},
    {"the layer sets",
     [](AppState* state) {
         if (state->design)
             lyr_set_clear_all(state);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->layer_sets, kJobMoved); }},
    {"the inspection job",
     [](AppState* state) {
         if (state->design)
             dsn_list28_clear(state);
     },
     nullptr},
    {"the composites",
     [](AppState* state) {
         if (Design* d = state->design)
             comp_list_free_all(d->composites);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->composites, kJobMoved); }},
    {"the NC data and tool tables",
     [](AppState* state) {
         if (state->design) {
             nc_data_release(state);
             nc_design_reset(state);
         }
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->nc_tool_tables, kJobMoved);
         job_span(spans, s->design->mill_tabs, kJobMoved);
     }},
    // 4.
    {"the three spare words",
     [](AppState* state) { state->spare[0] = state->spare[1] = state->spare[2] = 0; },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->spare, kJobCopied); }},
    {"the fonts",
     [](AppState* state) {
         font_list_reset(state);
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->fonts, kJobMoved);
         font_list_job_spans(spans);
     }},
    {"the variable texts, and the current font set to none",
     [](AppState* state) {
         vartext_clear(state, vartext_table(state));
         state->settings->text_style.font = nullptr;
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->variable_text, kJobMoved); }},
    {"the notes",
     [](AppState* state) { notes_reset(state); },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->words[35], kJobMoved);
         notes_job_spans(spans);
     }},
    {"the first padstack table (the reset leaves the second alone)",
     [](AppState* state) { pst_reset_all(state->padstack_tables[0]); },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->padstack_tables[0], kJobMoved); }},
    {"the aperture table",
     [](AppState* state) {
         if (state->apertures)
             aper_table_reset(state->apertures);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->apertures, kJobMoved); }},
    {"autofilm",
     [](AppState*) { autofilm_reset(); },
     module_spans<afilm_job_spans>},
    {"DRC, whose passes name the design's layers, freed above",
     [](AppState* state) {
         drc_release(state);
         drc_passes_reset(state);
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->drc, kJobMoved);
         job_span(spans, s->drc_current, kJobCopied);
     },
     [](AppState* state) { state->drc_current = nullptr; }},
    {"the external library slots' references to the layers freed next, noted to be bound to the next job's",
     [](AppState* state) { lib_slot_layers_note(state); },
     nullptr},
    {"the state's layer lists and the layer states kept by editor",
     [](AppState* state) { app_lists_clear(state); },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->lists, kJobMoved);
         job_span(spans, s->current_list, kJobCopied);
         editor_switch_job_spans(spans);
     },
     [](AppState* state) { state->current_list = state->lists[0]; }},
    // 5.
    {"the job's settings",
     [](AppState* state) { app_job_defaults(state); },
     [](AppState* s, JobSpans* spans) { job_span(spans, *s->settings, kJobCopied); },
     [](AppState* state) { state->settings->top_layer = nullptr; }},
    {"the NC drill report",
     [](AppState* state) { nc_report_settings_reset(state, state->nc_drill_report); },
     [](AppState* s, JobSpans* spans) { job_span(spans, *s->nc_drill_report, kJobCopied); }},
    {"the symbol drill settings",
     [](AppState* state) { symdrill_reset(state->sym_drill); },
     [](AppState* s, JobSpans* spans) { job_span(spans, *s->sym_drill, kJobCopied); }},
    {"the aperture options",
     [](AppState* state) {
         aper_option_list_free(state->aperture_options);
         aper_option_record_init(state->aperture_options);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, *s->aperture_options, kJobMoved); }},  // owns its entries
    {"the session",
     [](AppState* state) { app_session_reset(state); },
     [](AppState* s, JobSpans* spans) {
         // the session's other fields (the window's client size among
         // them) are not the reset's
         SessionState& e = *s->session;
         job_span(spans, e.feedback_kind, kJobCopied);
         job_span(spans, e.feedback_x, kJobCopied);
         job_span(spans, e.feedback_y, kJobCopied);
         job_span(spans, e.cursor_x, kJobCopied);
         job_span(spans, e.cursor_y, kJobCopied);
         job_span(spans, e.last_pick_x, kJobCopied);
         job_span(spans, e.last_pick_y, kJobCopied);
         job_span(spans, e.prev_pick_x, kJobCopied);
         job_span(spans, e.prev_pick_y, kJobCopied);
         job_span(spans, e.ortho_mode, kJobCopied);
         job_span(spans, e.views, kJobCopied);
         job_span(spans, e.view_box, kJobCopied);
         job_span(spans, e.drawing_enabled, kJobCopied);
         job_span(spans, e.select_mode, kJobCopied);
         job_span(spans, e.saved_select_mode, kJobCopied);
         job_span(spans, e.ctrl_mode, kJobCopied);
         job_span(spans, e.current_padstack, kJobCopied);
         job_span(spans, e.alt_drawing, kJobCopied);
         job_span(spans, e.kind_masks, kJobCopied);
         job_span(spans, e.angles, kJobCopied);
         job_span(spans, e.copies, kJobCopied);
         job_span(spans, e.flags, kJobCopied);
         job_span(spans, e.words, kJobCopied);
     },
     [](AppState* state) { state->session->current_padstack = nullptr; }},
    {"the drawing attributes",
     [](AppState* state) {
         app_drawattr_reset(state);
         app_drawattrex_reset(state);
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, *s->attr, kJobCopied);
         job_span(spans, *s->attr_ex, kJobCopied);
     },
     [](AppState* state) {
         state->attr->layer = nullptr;
         state->attr_ex->layer = nullptr;
     }},
    // 6.
    {"the default font, read from its file again: a design may have brought glyphs of its own",
     [](AppState* state) {
         Settings* s = state->settings;
         s->text_style.font = font_find_simple(state);
         if (s->text_style.font) {
             font_unload(s->text_style.font);
             font_load_glyphs(state, s->text_style.font);
         }
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->text_styles, kJobMoved); }},
    {"the current selection",
     [](AppState* state) { edit_sel_clear(state, 0); },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->selection, kJobMoved); }},
    {"the design's counters",
     [](AppState* state) {
         if (state->design) {
             dsn_word37_clear(state);
             dsn_word38_clear(state);
             dsn_word39_clear(state);
             dsn_word40_clear(state);
         }
     },
     [](AppState* s, JobSpans* spans) {
         for (int w = kDsnItemIdCounter; w <= kDsnPinCounter; ++w)
             job_span(spans, s->design->words[w], kJobCopied);
     }},
    {"the name slots",
     [](AppState* state) { app_name_slots_clear(state); },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->name_slots, kJobCopied); }},
    // 7.
    {"the step-and-repeat offsets a design file read (freed, not only forgotten)",
     [](AppState*) { app_sr_free_all(); },
     module_spans<small_tables_job_spans>},
    {"autofilm, again", [](AppState*) { autofilm_reset(); }, nullptr},
    {"the panel model",
     [](AppState* state) {
         if (state->panel)
             pnl_model_reset(state->panel);
     },
     nullptr},
    {"the DRC violations and their markers",
     [](AppState* state) { drc_violations_clear(state); },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->drc_violations, kJobMoved);
         drc_markers_job_spans(spans);
     }},
    {"the error lists", [](AppState* state) { err_free_all(state); }, module_spans<err_lists_job_spans>},
    {"the acid trap, sliver and starved thermal parameters and set-ups",
     [](AppState*) {
         acid_trap_params_free();
         sliver_params_free();
         starved_params_free();
         acid_trap_reset_settings();
         sliver_reset_settings();
         starved_thermals_reset_settings();
     },
     [](AppState*, JobSpans* spans) {
         check_param_sets_job_spans(spans);
         acid_trap_job_spans(spans);
         sliver_job_spans(spans);
         starved_job_spans(spans);
     }},
    {"the part spacing rules, which name the design's footprints",
     [](AppState* state) {
         if (state->design && state->design->part_spacing_checks)
             drc_part_spacing_clear(state->design->part_spacing_checks);
     },
     [](AppState* s, JobSpans* spans) { job_span(spans, s->design->part_spacing_checks, kJobMoved); }},
    {"the layer change and bridge check parameters",
     [](AppState*) {
         chk_lyrch_free();
         chk_bridge_free();
     },
     module_spans<check_params_job_spans>},
    {"the bridge dialog", [](AppState*) { chk_bridge_dialog_reset(); }, module_spans<bridge_dialog_job_spans>},
    {"layer compare",
     [](AppState*) {
         lcmp_list_free();
         lcmp_reset_flag();
     },
     module_spans<layer_compare_job_spans>},
    {"the pin hole table",
     [](AppState*) {
         cln_pin_hole_table_clear();
         cln_pin_hole_dialog_reset();
     },
     module_spans<pin_hole_job_spans>},
    {"the two fixtures and their rules",
     [](AppState* state) {
         if (Design* d = state->design) {
             tf_fixture_clear(state, d->top_fixture);
             tf_fixture_clear(state, d->bottom_fixture);
             fp_rules_reset(d->fp_rules);
             tf_rule_defaults(state, d->fixture_rule);
         }
     },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->design->fp_rules, kJobMoved);
         job_span(spans, s->design->fixture_rule, kJobMoved);
         job_span(spans, s->design->top_fixture, kJobMoved);
         job_span(spans, s->design->bottom_fixture, kJobMoved);
     }},
    {"the flying-probe and test-fixture settings",
     [](AppState* state) { fp_settings_reset(state); },
     module_spans<probot_job_spans>},
    {"the D-code highlight", [](AppState* state) { edit_hilite_dcode_off(state); }, nullptr},
    // 8.
    {"undo recording as the settings say",
     [](AppState* state) {
         Settings* s = state->settings;
         s->reset_in_progress = 0;
         undo_set_recording(s->undo_on);
     },
     nullptr},
};

// ---- the rest of the job reset, whichever editor is current ----

const JobState kJobReset[] = {
    {"the NC editor",
     [](AppState* state) { nced_state_clear(state, state->nc_editor); },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, *s->nc_editor, kJobMoved);  // owns its texts
         nced_park_job_spans(spans);
     }},
    {"the first-use defaults of the aperture dialogs",
     [](AppState*) {
         cvd_rearm_defaults();
         anl_current_dcode_reset();
         anl_refresh_flag_a();
     },
     module_spans<aperture_defaults_job_spans>},
    {"the component placement names",
     [](AppState*) {
         addcomp_set_device_name_text(nullptr);
         addcomp_set_refdes_text(nullptr);
     },
     [](AppState*, JobSpans* spans) {
         add_part_job_spans(spans);
         add_pin_job_spans(spans);
     }},
    {"composite to layer's choices", [](AppState*) { comp_to_layer_choice_reset(); },
     module_spans<comp_to_layer_job_spans>},
    // the wire and pour net name named a net of the old design: a pour in
    // the new one (the GenCAD planes) would make that net again
    {"the wire and pour net name", [](AppState*) { ui_toolbar_keep_net_name(""); }, module_spans<toolbar_job_spans>},
    {"the film box, the panoramic window and the title",
     [](AppState* state) {
         Settings* s = state->settings;
         if (s->view_options[state->current_editor].film_box)
             s->view_options[state->current_editor].film_box = 0;
         if (state->window->panoramic)
             ui_panoramic_close(state);
         ui_title_update(state);
         if (s->composite_view)
             composite_view_off(state);
     },
     nullptr},
    {"the pointer",
     [](AppState* state) { app_pointer_reset(state); },
     [](AppState* s, JobSpans* spans) { job_span(spans, *s->pointer, kJobCopied); }},
    {"autofilm, and the window's film box check and toolbar",
     [](AppState* state) {
         autofilm_reset();
         if (state->settings->view_options[state->current_editor].film_box)
             ui_menu_check(state, 411);
         else
             ui_menu_uncheck(state, 411);
         if (state->window->toolbar)
             ui_toolbar_refresh_later(state);
     },
     nullptr},
    {"the analysis results", [](AppState*) { anl_results_reset(); }, module_spans<ana_results_job_spans>},
    {"the error lists, again", [](AppState* state) { err_free_all(state); }, nullptr},
    {"every editor's markers",
     [](AppState* state) { marker_clear_all_editors(state); },
     [](AppState* s, JobSpans* spans) {
         job_span(spans, s->marker_lists, kJobMoved);
         job_span(spans, s->current_markers, kJobCopied);
     },
     [](AppState* state) {
         for (AlignPin*& marker : state->current_markers)
             marker = nullptr;
     }},
    {"the layer bar and the views", [](AppState* state) { lyr_changed_notify(state); }, nullptr},
};

// Every registered state, in the reset's order.
template <typename F>
void job_states_walk(F f)
{
    for (const JobState& entry : kDesignReset)
        f(entry);
    for (const JobState& entry : kJobReset)
        f(entry);
}

void reset_design(AppState* state)
{
    for (const JobState& entry : kDesignReset)
        entry.reset(state);
}

// The job reset's work, whichever editor is current.
void job_reset(AppState* state)
{
    reset_design(state);
    for (const JobState& entry : kJobReset)
        entry.reset(state);
}

const JobState* job_state_at(int index)
{
    constexpr int design = int(std::size(kDesignReset));
    if (index < 0 || index >= design + int(std::size(kJobReset)))
        return nullptr;
    return index < design ? &kDesignReset[index] : &kJobReset[index - design];
}

}  // namespace

int app_job_state_count()
{
    return int(std::size(kDesignReset) + std::size(kJobReset));
}

const char* app_job_state_what(int index)
{
    const JobState* entry = job_state_at(index);
    return entry ? entry->what : nullptr;
}

int app_job_state_of_design(int index)
{
    return index >= 0 && index < int(std::size(kDesignReset)) ? 1 : 0;
}

void app_job_state_reset(AppState* state, int index)
{
    if (const JobState* entry = job_state_at(index))
        entry->reset(state);
    lib_slot_layers_bind(state);
}

void app_job_reset(AppState* state)
{
    if (!state || state->current_editor != kEditorCam)
        return;
    // the external slots' layer references the reset noted are bound by
    // the caller once the new job's layers are read (lib_slot_layers_bind)
    job_reset(state);
}

// ---- a job set aside while an import reads a new one ------------------------------

struct JobSpan {
    void* at;
    std::size_t size;
    int kind;
    void (*make)(void* spare);
    void (*swap)(int level);  // a state its module swaps itself; at is null
};

struct JobSpans {
    std::vector<JobSpan> list;
};

void job_span_bytes(JobSpans* spans, void* at, std::size_t size, int kind, void (*make)(void* spare))
{
    spans->list.push_back({at, size, kind, make, nullptr});
}

void job_span_swap(JobSpans* spans, void (*swap)(int level))
{
    spans->list.push_back({nullptr, 0, kJobMoved, nullptr, swap});
}

int app_job_state_spans(AppState* state, int index, JobStateSpan* out, int max)
{
    const JobState* entry = job_state_at(index);
    if (!entry || !entry->spans || !state)
        return 0;
    JobSpans spans;
    entry->spans(state, &spans);
    const int n = int(spans.list.size());
    for (int i = 0; i < n && i < max; ++i)
        out[i] = {spans.list[std::size_t(i)].at, spans.list[std::size_t(i)].size, spans.list[std::size_t(i)].kind};
    return n;
}

// What the set-aside job holds: every span's bytes, in the order listed,
// and which of the window's bars were open (a design read opens and closes
// them as its file says).
struct JobBars {
    bool status_bar, toolbar, layer_bar, panoramic;
};
// The view switches the set-aside turns off in the window: a check's job
// (set aside nested, given back before the check returns) puts them back
// as the user had them; an import's stays as the reset leaves it.
struct JobViews {
    bool graphics_off, composite, highlight;
    bool put_back;
};
struct JobAside {
    std::vector<unsigned char> bytes;
    JobBars bars;
    JobViews views;
    int level;  // jobs set aside before it
};

namespace {

// What the reset leaves alone is not registered and stays with the job that
// is open: the second padstack table, the shapes outside the aperture
// table, the command state, each editor's selection list of the session,
// the libraries' footprints and custom apertures (design words 16, 17, 19,
// 20) and the words no step touches. Of the window, the bars come back as
// they were (a design read sets them); the error browsers, the graphics-off
// box and a composite view the reset closes stay closed, and the job set
// aside says so.

// Every registered span of a state, in the reset's order.
JobSpans job_spans_of(AppState* state)
{
    JobSpans spans;
    job_states_walk([&](const JobState& entry) {
        if (entry.spans)
            entry.spans(state, &spans);
    });
    return spans;
}

// The spare a new job starts from: records made as the first design's, and
// what the reset left of the job set aside last. It lives to the end.
struct JobSpare {
    AppState* shell;                     // the moved records of the state record
    Design* design;
    unsigned char* modules;              // the modules' moved spans, in order; lives to the end
    std::size_t module_size;
};
// An import's job set aside, and a library check's inside the import: each
// level has a spare of its own.
constexpr int kJobAsideLevels = kJobSwapLevels;
JobSpare g_job_spares[kJobAsideLevels];
int g_jobs_aside = 0;  // jobs set aside now; the next one starts from spare [g_jobs_aside]

// The live job's spans with, for each moved one, its spare.
struct JobPair {
    JobSpan live;
    unsigned char* spare;  // null for a copied span or one its module swaps
};

// A moved span of the state or design record has its spare in the shell's
// records, at another place; a module's own state is the same for both, and
// its spare lives in the modules' block.
std::vector<JobPair> job_pairs(AppState* state, int level)
{
    const JobSpare& own = g_job_spares[level];
    const JobSpans live = job_spans_of(state);
    const JobSpans spare = job_spans_of(own.shell);
    std::vector<JobPair> pairs;
    pairs.reserve(live.list.size());
    std::size_t module_at = 0;
    for (std::size_t i = 0; i < live.list.size(); ++i) {
        const JobSpan& span = live.list[i];
        unsigned char* at = nullptr;
        if (span.at && span.kind == kJobMoved) {
            if (spare.list[i].at != span.at) {
                at = static_cast<unsigned char*>(spare.list[i].at);
            } else {
                at = own.modules ? own.modules + module_at : nullptr;
                module_at += span.size;
            }
        }
        pairs.push_back({span, at});
    }
    return pairs;
}

void job_spare_make(AppState* state, int level)
{
    JobSpare& own = g_job_spares[level];
    if (own.shell)
        return;
    AppState* shell = zalloc<AppState>();
    void* table_mem = aper_table_alloc(0);
    shell->apertures = table_mem ? aper_table_construct(table_mem) : nullptr;
    if (shell->apertures)
        aper_table_set_size(shell->apertures, kApertureTableEntries);
    shell->panel = pnl_model_new(state);  // the panel knows the state it serves
    shell->selection = lst_new_or_die();
    shell->drc_violations = lst_new_or_die();
    shell->padstack_tables[0] = pst_table_new(kPadstackEntries);
    pst_reset_all(shell->padstack_tables[0]);
    shell->lists[0] = lst_new_or_die();
    shell->lists[1] = lst_new_or_die();
    for (ListHead*& markers : shell->marker_lists)
        markers = lst_new_or_die();
    shell->nc_editor = zalloc<NcEditorState>();
    shell->aperture_options = zalloc<ApertureOptions>();
    // the settings records are copied, never moved: the shell names the live ones
    shell->settings = state->settings;
    shell->attr = state->attr;
    shell->attr_ex = state->attr_ex;
    shell->pointer = state->pointer;
    shell->nc_drill_report = state->nc_drill_report;
    shell->sym_drill = state->sym_drill;
    shell->session = state->session;
    own.shell = shell;
    own.design = zalloc<Design>();
    dsn_record_fill(state, own.design);
    shell->design = own.design;
    std::size_t size = 0;
    for (const JobPair& pair : job_pairs(state, level))
        if (pair.live.at && pair.live.kind == kJobMoved && !pair.spare)
            size += pair.live.size;
    own.modules = static_cast<unsigned char*>(mem_alloc_or_die(static_cast<std::uint32_t>(size)));
    std::memset(own.modules, 0, size);
    own.module_size = size;
}

void job_bytes_exchange(void* a, void* b, std::size_t size)
{
    auto* x = static_cast<unsigned char*>(a);
    auto* y = static_cast<unsigned char*>(b);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
}

// The live job and the set-aside one change places.
void job_exchange(AppState* state, JobAside* aside)
{
    std::size_t at = 0;
    for (const JobPair& pair : job_pairs(state, aside->level)) {
        if (pair.live.swap) {
            pair.live.swap(aside->level);
            continue;
        }
        job_bytes_exchange(pair.live.at, aside->bytes.data() + at, pair.live.size);
        at += pair.live.size;
    }
    net_index_forget();
}

// The editors' current library items among the records set aside are
// forgotten, as the reset forgets those among the records it frees.
void job_forget_current_items(AppState* state)
{
    lib_current_forget_slot(state, 2, 0);
    lib_current_forget_slot(state, 1, 0);
    for_each_symbol(state->design, [](SymbolDef* s) { lib_current_forget(s); });
}

// The window's parts after the job changed: title, menus, bars.
void job_window_refresh(AppState* state)
{
    ui_title_update(state);
    Settings* s = state->settings;
    if (s->view_options[state->current_editor].film_box)
        ui_menu_check(state, 411);
    else
        ui_menu_uncheck(state, 411);
    if (undo_can_undo(state))
        ui_menu_enable_in(state, state->current_editor, 300);
    if (undo_can_redo(state))
        ui_menu_enable_in(state, state->current_editor, 301);
    if (state->window->toolbar)
        ui_toolbar_refresh_later(state);
    lyr_changed_notify(state);
    mc_update_layerbar();
    mc_update_dcodebar(state);
}

// Sets the open job aside when fewer than `levels` jobs are aside already.
JobAside* job_set_aside(AppState* state, int levels)
{
    if (!state || !state->design || state->current_editor != kEditorCam || g_jobs_aside >= levels)
        return nullptr;
    const int level = g_jobs_aside;
    Settings* s = state->settings;
    const JobViews views{s->graphics_off != 0, s->composite_view != 0, s->highlight != 0, levels > 1};
    // What the reset switches off in the window goes first, so that the
    // job set aside says it is off.
    if (s->graphics_off) {
        ui_graphics_off_hide(state);
        s->graphics_off = 0;
    }
    edit_hilite_dcode_off(state);
    if (s->composite_view)
        composite_view_off(state);
    job_spare_make(state, level);
    g_jobs_aside = level + 1;
    auto* aside = new JobAside;
    aside->level = level;
    aside->views = views;
    const std::vector<JobPair> pairs = job_pairs(state, level);
    for (const JobPair& pair : pairs)
        if (!pair.live.swap) {
            const auto* bytes = static_cast<const unsigned char*>(pair.live.at);
            aside->bytes.insert(aside->bytes.end(), bytes, bytes + pair.live.size);
        }
    const WindowState* w = state->window;
    aside->bars = {w->status_bar != nullptr, w->toolbar != nullptr, w->layer_bar != nullptr,
                   w->panoramic != nullptr};
    job_forget_current_items(state);
    FontRec* const simple = font_find_simple(state);
    const TextStyle* const styles = state->design->text_styles;
    for (const JobPair& pair : pairs) {
        if (pair.live.swap) {
            pair.live.swap(level);
        } else if (pair.spare) {
            if (pair.live.make)
                pair.live.make(pair.spare);
            std::memcpy(pair.live.at, pair.spare, pair.live.size);
        }
    }
    net_index_forget();
    // the new job's panel serves this state
    if (state->panel)
        state->panel->state = state;
    // what still points into the records set aside points nowhere, as the
    // reset leaves it, before the reset walks the new job
    job_states_walk([&](const JobState& entry) {
        if (entry.forget)
            entry.forget(state);
    });
    // the reset keeps the simple font and its styles: the new job has copies
    // of its own, and what the reset left of an earlier job goes
    while (TextStyle* left = style_list_first(state)) {
        style_unlink(state, left);
        style_free(state, left);
    }
    if (simple)
        style_list_copy_font(state, styles, simple, font_get(state, "SIMPLE.EFN"));
    // the external slots' items keep the layers of the job set aside
    job_reset(state);
    lib_slot_layers_bind(state);
    return aside;
}

}  // namespace

JobAside* app_job_set_aside(AppState* state)
{
    return job_set_aside(state, 1);
}

JobAside* app_job_set_aside_nested(AppState* state)
{
    return job_set_aside(state, kJobAsideLevels);
}

void app_job_give_back(AppState* state, JobAside* aside)
{
    if (!aside)
        return;
    job_reset(state);
    // the window's bars as they were, before the views are laid out again
    WindowState* w = state->window;
    if ((w->status_bar != nullptr) != aside->bars.status_bar)
        ui_statbar_toggle(state, 0);
    if ((w->toolbar != nullptr) != aside->bars.toolbar)
        ui_toolbar_toggle(state, 0);
    if ((w->layer_bar != nullptr) != aside->bars.layer_bar)
        lyr_bar_toggle(state, 0);
    if ((w->panoramic != nullptr) != aside->bars.panoramic)
        ui_panoramic_toggle(state, 0);
    // a drawing area resized meanwhile keeps its new size
    EditorView areas[kEditorCount];
    std::memcpy(areas, state->session->views, sizeof areas);
    const int level = aside->level;
    std::size_t at = 0;
    for (const JobPair& pair : job_pairs(state, level)) {
        if (pair.live.swap) {
            pair.live.swap(level);
            continue;
        }
        if (pair.spare)
            std::memcpy(pair.spare, pair.live.at, pair.live.size);
        std::memcpy(pair.live.at, aside->bytes.data() + at, pair.live.size);
        at += pair.live.size;
    }
    net_index_forget();
    g_jobs_aside = level;
    // the external slots' items read into the job just reset lie on the
    // layers given back
    lib_slot_layers_bind(state);
    for (int e = 0; e < kEditorCount; ++e) {
        EditorView& view = state->session->views[e];
        const EditorView& area = areas[e];
        if (view_area_take(view, area) && area.area_w > 0 && area.area_h > 0)
            view_set_size(state, view.width, view.height, e);
    }
    // the apertures' pictures were drawn for the new job's view
    if (state->apertures)
        apt_table_view_changed(state->apertures);
    const JobViews views = aside->views;
    delete aside;
    if (views.put_back) {
        if (views.graphics_off) {
            state->settings->graphics_off = 1;
            ui_graphics_off_show(state);
        }
        if (views.composite)
            comp_show_layers(state);
        if (views.highlight)
            edit_hilite_dcode_on(state);
    }
    job_window_refresh(state);
}

void app_job_drop_aside(AppState* state, JobAside* aside)
{
    if (!aside)
        return;
    job_exchange(state, aside);
    job_reset(state);
    job_exchange(state, aside);
    // the external slots' items read into the job set aside lie on the
    // layers of the job that stays
    lib_slot_layers_bind(state);
    // what the reset left of the job set aside is the next job's spare
    const int level = aside->level;
    std::size_t at = 0;
    for (const JobPair& pair : job_pairs(state, level)) {
        if (pair.live.swap)
            continue;
        if (pair.spare)
            std::memcpy(pair.spare, aside->bytes.data() + at, pair.live.size);
        at += pair.live.size;
    }
    delete aside;
    g_jobs_aside = level;
    job_window_refresh(state);
}

// ---- information dialog ---------------------------------------------------------------

char* app_format_memory(char* dst, int size, unsigned long bytes)
{
    if (bytes < 1024)
        str_format(dst, size, "%lu", bytes);
    else if (bytes < 1024000UL)
        str_format(dst, size, "%0.0lfK", double(bytes) / 1024.0);
    else if (bytes < 1024000000UL)
        str_format(dst, size, "%0.0lfM", double(bytes) / 1048576.0);
    else
        str_format(dst, size, "%0.0lfG", double(bytes) / 1073741824.0);
    return dst;
}

// ---- kept program directory and list helpers ---------------------------------------------

void app_program_dir_keep(const char* text)
{
    if (!text)
        return;
    if (g_program_dir_copy)
        mem_free_system(g_program_dir_copy, std::uint32_t(std::strlen(g_program_dir_copy) + 1));
    std::uint32_t n = std::uint32_t(std::strlen(text) + 1);
    g_program_dir_copy = static_cast<char*>(mem_alloc_system(n));
    if (g_program_dir_copy)
        std::memcpy(g_program_dir_copy, text, n);
}

void app_program_dir_get(char* dst, int size)
{
    if (g_program_dir_copy)
        str_copy_n(dst, g_program_dir_copy, size);
}

ListHead* lst_new_or_die()
{
    auto* head = static_cast<ListHead*>(mem_alloc_or_die(sizeof(ListHead)));
    head->first = nullptr;
    head->last = nullptr;
    head->count = 0;
    return head;
}

void* rec_word0_b(const void* record)
{
    return static_cast<const ListHead*>(record)->first;
}

void* rec_word1_b(const void* record)
{
    return static_cast<const ListHead*>(record)->last;
}

int app_any_editor_modified(AppState* state)
{
    static const int kOrder[] = {kEditorCam, kEditorCap, kEditorPart, kEditorSymbol,
                                 kEditorProbe, kEditorNails, kEditorNc};
    for (int e : kOrder)
        if (state->settings->modified[e])
            return 1;
    return 0;
}
