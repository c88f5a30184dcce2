// The "*SETTINGS" section: units, per-editor view, grid and snap, screen
// furniture, current layer, D-code and text style, output formats, film box,
// undo and autosave, file-kind extensions, import and export options. The
// writer writes the records in one fixed order; the reader takes them in any
// order, with the older keywords it still accepts.
#include "design/design.h"

#include <cstring>

#include "design/dsn_load.h"
#include "display/display.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kDsetWordSize = 128;
constexpr int kDsetLineMax = 261;         // header and tools-file lines
constexpr int kDsetAddLineMax = 80;
constexpr int kDsetExtMax = 4;
// Stored view centres of editors other than the current one are held within plus and minus this
// value.
constexpr std::int32_t kDsetViewLimit = 715000000;
// the output formats' digit choices: 1 to 5 integer and 0 to 6 decimal digits
constexpr std::int32_t kDsetIntDigitsMin = 1;
constexpr std::int32_t kDsetIntDigitsMax = 5;
constexpr std::int32_t kDsetDecDigitsMax = 6;

// File kinds of "FEXT", in the order written.
struct DsetFileKind {
    // The record word that stands for the kind in the file, given as a keyword number for
    // dsn_keyword.
    int keyword;
    int kind;
};
// Serves the writer and the reader alike: a row added here is written out and also recognised when
// read.
const DsetFileKind kDsetFileKinds[] = {
    {DK_PCB, 1000}, {DK_GBR, 1001}, {DK_DPT, 1002}, {DK_ROU, 1003}, {DK_DRC, 1004}, {DK_NET, 1005},
    {DK_RPT, 1006}, {DK_ERR, 1007}, {DK_SCR, 1008}, {DK_HPG, 1009}, {DK_CLB, 1010}, {DK_PLB, 1011},
    {DK_SYMB, 1045}, {DK_IPC, 1012}, {DK_GAP, 1013}, {DK_DSN, 1014}, {DK_PAT, 1015}, {DK_LIB, 1016},
    {DK_MTB, 1017}, {DK_DTB, 1018}, {DK_HDR, 1019}, {DK_TAB_B, 1042}, {DK_NCT, 1043}, {DK_P2P, 1044},
};

// Directory kinds of the older "PATH" record.
const DsetFileKind kDsetPathKinds[] = {
    {DK_APERTURE, 1001}, {DK_CLB_B, 1006}, {DK_PLB_B, 1007}, {DK_SCRIPT, 1005}, {DK_IMPORT, 1003}, {DK_EXPORT, 1004},
};

// Picks the view and snap entry to save: the part, cap and symbol editors have their own, and the
// others share entry 0.
int dset_editor_of(AppState* app)
{
    int e = app->current_editor;
    return (e == kEditorPart || e == kEditorCap || e == kEditorSymbol) ? e : 0;
}

// These four give exactly 0 or 1, which dset_toggle_bars needs for its comparison with the wanted
// state. A missing main window counts as nothing shown.
int dset_status_shown(AppState* app) { return app->window && app->window->status_bar ? 1 : 0; }
int dset_toolbar_shown(AppState* app) { return app->window && app->window->toolbar ? 1 : 0; }
int dset_layerbar_shown(AppState* app) { return app->window && app->window->layer_bar ? 1 : 0; }
int dset_panoramic_shown(AppState* app) { return app->window && app->window->panoramic ? 1 : 0; }

// Holds a parse mode within 0 to 2; anything else becomes 1, so 5 and -1 both give 1. It is
// applied when writing as well as reading, so a bad value in memory does not reach the file.
int dset_parse_mode(int value)
{
    return value >= 0 && value <= 2 ? value : 1;
}

// ---- writer ----------------------------------------------------------------

int dset_kw_ints(std::FILE* f, int keyword, const std::int32_t* v, int n, const char* tail)
{
    // Returns nonzero on a failed write, as the other writers here do, which lets the callers
    // chain them with || and stop at the first failure. The tail goes between the last value and
    // the newline.
    if (dsn_printf(f, "%s", dsn_keyword(keyword)))
        return 1;
    for (int i = 0; i < n; ++i)
        if (dsn_printf(f, " %d", v[i]))
            return 1;
    return dsn_printf(f, "%s\n", tail);
}

// For each editor, writes a head line and then one line per preset. dset_read_grid reads the same
// number of lines, so the two must change together.
int dset_write_grids(AppState* app, std::FILE* f)
{
    const Settings* s = app->settings;
    for (int e = 0; e < kEditorCount; ++e) {
        if (dsn_printf(f, "%s %d %d %d \n", dsn_keyword(DK_GRID2), e, s->grid_visible[e], s->grid_snap[e]))
            return 1;
        for (int g = 0; g < kGridsPerEditor; ++g) {
            // The table is flat: each preset holds two pairs, first the `en` one, then the `mm`
            // one. For editor 0 and preset 1 the pairs start at index 4 and index 6.
            const std::int32_t* en = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 0)];
            const std::int32_t* mm = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 1)];
            if (dsn_printf(f, "%ld %ld %ld %ld\n", static_cast<long>(en[0]), static_cast<long>(en[1]),
                           static_cast<long>(mm[0]), static_cast<long>(mm[1])))
                return 1;
        }
    }
    return 0;
}

// Puts the three slots on one line as nine numbers: number, x and y for each slot, in the order
// the reader takes them.
int dset_write_offsets(std::FILE* f, int keyword, const MachineOffset* offsets)
{
    if (dsn_printf(f, "%s", dsn_keyword(keyword)))
        return 1;
    for (int i = 0; i < 3; ++i)
        if (dsn_printf(f, " %d %ld %ld", offsets[i].number, static_cast<long>(offsets[i].x),
                       static_cast<long>(offsets[i].y)))
            return 1;
    return dsn_printf(f, "\n");
}

int dset_write_text_style(AppState* app, std::FILE* f)
{
    const TextStyle& t = app->settings->text_style;
    // The record has a fixed count of ten fields, so a style without a font still has to put a
    // name here.
    const char* font = t.font && t.font->file_name ? t.font->file_name : "SIMPLE.EFN";
    return dsn_printf(f, "%s 0 %ld %ld %ld %lf %lf %lf %d %d %s\n", dsn_keyword(DK_TEXTSTYLE3),
                      static_cast<long>(t.height), static_cast<long>(t.char_space),
                      static_cast<long>(t.line_space), t.angle, t.slant, t.x_scale, int(t.just), int(t.flags), font);
}

int dset_write_export(AppState* app, std::FILE* f)
{
    const Settings* s = app->settings;
    const OutputOptions& o = s->output;
    // The characters go out as unsigned numbers: a byte of 0xFF is written as 255 and not as -1
    // where char is signed. dset_read_eob casts the number back.
    std::int32_t eob[3] = {static_cast<unsigned char>(s->export_eob[0]), static_cast<unsigned char>(s->export_eob[1]),
                           static_cast<unsigned char>(s->export_eob[2])};
    return dset_kw_ints(f, DK_EXP_EOB, eob, 3, "") || dset_kw_ints(f, DK_EXP_XYMODAL, s->export_modal, 3, "")
           || dset_kw_ints(f, DK_EXP_PHOTOEX, &s->export_photo_expose, 1, "")
           || dset_kw_ints(f, DK_EXP_INCLUDECR, &s->export_cr, 1, "")
           || dset_kw_ints(f, DK_EXP_GBR_INCLUDEHDR, &s->export_hdr_comments, 1, "")
           || dset_kw_ints(f, DK_EXP_GBR_USE_SR, &o.gbr_use_sr, 1, "")
           || dset_kw_ints(f, DK_EXP_DRILL_TOOL, o.drill_tool, 7, "")
           || dset_kw_ints(f, DK_EXP_MILL_TOOL, o.mill_tool, 7, "")
           || dsn_printf(f, "%s %ld\n", dsn_keyword(DK_EXP_SM_FEEDRATE), static_cast<long>(o.sm_feedrate))
           || dset_kw_ints(f, DK_EXP_INCLUDE_DRILLS, &o.include_drills, 1, "")
           || dset_kw_ints(f, DK_EXP_NC_SR, o.nc_sr, 2, "") || dset_kw_ints(f, DK_EXP_EXC_OFFSET, o.exc_offset, 2, "")
           || dset_kw_ints(f, DK_EXP_FIRESWAPAXES, &o.fire_swap_axes, 1, "")
           || dset_kw_ints(f, DK_EXP_FIRENEXTEQUALEQUAL, &s->export_equal, 1, "");
}

int dset_write_import(AppState* app, std::FILE* f)
{
    const Settings* s = app->settings;
    std::int32_t eob[3] = {static_cast<unsigned char>(s->import_eob[0]), static_cast<unsigned char>(s->import_eob[1]),
                           static_cast<unsigned char>(s->import_eob[2])};
    if (dset_kw_ints(f, DK_IMP_EOB, eob, 3, "") || dset_kw_ints(f, DK_IMP_XYMODAL, s->import_modal, 3, "")
        || dset_kw_ints(f, DK_IMP_QUADRANT, &s->import_arc_360, 1, "")
        || dset_kw_ints(f, DK_IMP_PHOTOEX, &s->import_photo_expose, 1, "")
        || dset_kw_ints(f, DK_IMP_IGNARCEND, &s->import_ignore_arcs, 1, ""))
        return 1;
    // quoted texts are escaped, so a backslash path reads back whole
    if (dsn_printf(f, "%s ", dsn_keyword(DK_IMP_POEX)) || dsn_write_quoted(f, s->formats.poly_exterior)
        || dsn_printf(f, "\n") || dsn_printf(f, "%s ", dsn_keyword(DK_IMP_POIN))
        || dsn_write_quoted(f, s->formats.poly_interior) || dsn_printf(f, "\n"))
        return 1;
    return dset_kw_ints(f, DK_IMP_DEFAULTPOLARITY, &s->formats.import_polarity, 1, "");
}

// ---- reader ----------------------------------------------------------------

void dset_read_ints(std::FILE* f, std::int32_t* out, int n)
{
    // a value that does not parse leaves its field and those after it
    for (int i = 0; i < n; ++i) {
        // Read into a local first, so a failed read cannot disturb the field. With 3 wanted and
        // only 2 that parse, the third keeps its old value.
        std::int32_t v = 0;
        if (!dsn_read_int(f, &v))
            return;
        out[i] = v;
    }
}

// The digit counts of the three output slots: a count outside the format's
// choices leaves its slot as it was (the output scale is ten to its power).
void dset_read_digits(std::FILE* f, std::int32_t* out, std::int32_t least, std::int32_t most)
{
    // Works slot by slot: with limits 1 to 5, the values 2 9 4 set the first and third slots and
    // leave the second as it was. A value that does not parse ends the loop.
    for (int i = 0; i < 3; ++i) {
        std::int32_t v = 0;
        if (!dsn_read_int(f, &v))
            return;
        if (v >= least && v <= most)
            out[i] = v;
    }
}

void dset_read_grid(AppState* app, std::FILE* f)
{
    Settings* s = app->settings;
    std::int32_t head[3];
    if (dsn_read_ints(f, head, 3) != 3)
        return;
    int e = head[0];
    // An unknown editor number does not end the read. Its preset lines are still consumed below,
    // without being stored, so that the next record starts in the right place.
    if (e < 0 || e >= kEditorCount)
        e = -1;
    for (int g = 0; g < kGridsPerEditor; ++g) {
        std::int32_t v[4];
        // A short preset line ends the record before the visible and snap flags are set, while the
        // presets already read stay stored.
        if (dsn_read_ints(f, v, 4) != 4)
            return;
        if (e < 0)
            continue;
        std::int32_t* en = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 0)];
        std::int32_t* mm = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 1)];
        en[0] = v[0];
        en[1] = v[1];
        mm[0] = v[2];
        mm[1] = v[3];
    }
    if (e < 0)
        return;
    s->grid_visible[e] = head[1];
    s->grid_snap[e] = head[2];
    // The toolbar is redrawn only when the record was for the editor on screen.
    if (e == app->current_editor && dset_toolbar_shown(app))
        ui_toolbar_invalidate(app);
}

// view flags A..H from the older view-option records; -1 marks an ignored value
void dset_read_old_view(AppState* app, std::FILE* f, const int* map, int n)
{
    // The flags go to the editor of the last "MODE" record, so that record has to come first. The
    // mask keeps the index within 0 to 7.
    EditorViewOptions& v = app->settings->view_options[dsn_load_state()->load_mode & 7];
    std::int32_t* flags[8] = {&v.film_box, &v.circuit_images, &v.centroids, &v.merged,
                              &v.min_repaint, &v.padstack_marks, &v.outline_top, &v.outline_bottom};
    // map[i] is the place in `flags` for the i-th value in the file. A value mapped to -1 is still
    // read, because the values behind it depend on the position.
    for (int i = 0; i < n; ++i) {
        std::int32_t value = 0;
        if (!dsn_read_int(f, &value))
            return;
        if (map[i] >= 0)
            *flags[map[i]] = value;
    }
}

void dset_toggle_bars(AppState* app, int keyword, int want)
{
    // Brought to 0 or 1 first; a 2 from the file would otherwise never equal the shown state, and
    // a bar that is already open would be toggled shut.
    want = want != 0;
    switch (keyword) {
    case DK_STATUSBAR:
        if (dset_status_shown(app) != want)
            ui_statbar_toggle(app, 0);
        break;
    case DK_TOOLBAR:
        // the toggle creates the bar's window; building alone fills only
        // a bar that is already open
        if (dset_toolbar_shown(app) != want)
            ui_toolbar_toggle(app, 0);
        break;
    case DK_LAYERBAR:
        if (dset_layerbar_shown(app) != want)
            lyr_bar_toggle(app, 0);
        break;
    // The panoramic window is the default case, so a new bar keyword needs a case of its own
    // above.
    default:
        if (dset_panoramic_shown(app) != want)
            ui_panoramic_toggle(app, 0);
        break;
    }
}

// "DRILL" 0, "MILL" 1, else -1 with the message titled by the word
int dset_read_kind_line(AppState* app, std::FILE* f, char (*lines)[kDsetLineMax], const char* message)
{
    char kind[kDsetWordSize];
    char line[kDsetLineMax];
    if (!dsn_read_word(f, kind, sizeof kind))
        return -1;
    // The rest of the line is taken before the kind is checked, so an unknown kind leaves nothing
    // behind to be read as the next record.
    dsn_read_line(line, sizeof line, f);
    dsn_trim(line);
    int slot = std::strcmp(kind, dsn_keyword(DK_DRILL)) == 0 ? 0 : std::strcmp(kind, dsn_keyword(DK_MILL)) == 0 ? 1 : -1;
    if (slot < 0) {
        ui_message_box(app, message, kind);
        return -1;
    }
    // Slot 0 is drill and slot 1 is mill, the same order in which dsn_write_settings writes its
    // header, tools and trailer lines.
    str_copy_n(lines[slot], line, kDsetLineMax);
    return slot;
}

void dset_read_filmbox_entry(Settings* s, std::FILE* f)
{
    std::int32_t v[4];
    if (dsn_read_ints(f, v, 4) != 4)
        return;
    // The entry's own index, v[0], is not used: entries are added in the order they stand in the
    // file.
    filmbox_history_add(s, v[1], v[2], v[3]);
}

// Fills the style of the load state, not the one in the settings. All fields are read into locals
// first, so a record that breaks off leaves the earlier style untouched.
void dset_read_text_style(AppState* app, std::FILE* f, int keyword)
{
    DsnLoadTextStyle& st = dsn_load_state()->style;
    std::int32_t number = 0;
    std::int32_t just = 0;
    std::int32_t flags = 0;
    std::int32_t height = 0;
    std::int32_t cspace = 0;
    std::int32_t lspace = 0;
    double angle = 0.0;
    double slant = 0.0;
    // The two older forms carry neither slant nor x scale, so these starting values are what they
    // end up with.
    double xscale = 1.0;
    char font[kDsetWordSize] = "";
    if (keyword == DK_TEXTSTYLE3) {
        if (!dsn_read_int(f, &number) || !dsn_read_int(f, &height) || !dsn_read_int(f, &cspace)
            || !dsn_read_int(f, &lspace) || !dsn_read_angle(f, &angle) || !dsn_read_real(f, &slant)
            || !dsn_read_real(f, &xscale) || !dsn_read_int(f, &just) || !dsn_read_int(f, &flags))
            return;
        dsn_read_word(f, font, sizeof font);
    } else {
        std::int32_t flag4 = 0;
        std::int32_t mirror = 0;
        std::int32_t fit = 0;
        // The first form starts straight with the justification; the second puts a number before
        // it and a font name at the end. The rest is the same in both.
        if (keyword == DK_TEXTSTYLE2 && !dsn_read_int(f, &number))
            return;
        if (!dsn_read_int(f, &just) || !dsn_read_int(f, &height) || !dsn_read_int(f, &cspace)
            || !dsn_read_int(f, &lspace) || !dsn_read_int(f, &flag4) || !dsn_read_angle(f, &angle)
            || !dsn_read_int(f, &mirror) || !dsn_read_int(f, &fit))
            return;
        if (keyword == DK_TEXTSTYLE2)
            dsn_read_word(f, font, sizeof font);
        // The older forms have separate on and off values where the newer one has packed bits.
        // With justification 2 and the three switches all on, the result is flags 0x05 and just
        // 0x102.
        flags = (flag4 ? 0x04 : 0) | (mirror ? 0x01 : 0);
        if (fit)
            just |= 0x100;
    }
    TextStyle& t = st.style;
    t = TextStyle{};
    t.height = height;
    t.char_space = cspace;
    t.line_space = lspace;
    t.angle = angle;
    t.slant = slant;
    t.x_scale = xscale;
    t.just = static_cast<std::uint16_t>(just);
    t.flags = static_cast<std::uint8_t>(flags);
    t.font = font[0] ? font_find_by_name(app, font) : nullptr;
    // A font that is not found leaves its name in the load state. The style itself then has a null
    // font.
    if (!t.font && font[0])
        str_copy_n(st.font_name, font, sizeof st.font_name);
    st.seen = 1;
}

// Works out the origin code from which box values are zero. The tests overlap, so their order
// counts: 0 0 100 80 gives 2, 0 20 100 0 gives 1, 50 0 100 80 gives 4, 50 20 100 0 gives 5, and 50
// 20 100 80 keeps 3.
void dset_derive_filmbox_origin(Settings* s)
{
    const std::int32_t* b = s->film_box;
    int code = 3;
    if (b[0] == 0 && b[1] == 0)
        code = 2;
    else if (b[0] == 0 && b[3] == 0)
        code = 1;
    else if (b[0] != 0 && b[2] != 0 && b[1] == 0)
        code = 4;
    else if (b[0] != 0 && b[2] != 0 && b[3] == 0)
        code = 5;
    s->output.filmbox_origin = code;
}

// The records the reader knows, in its order of comparison: the first
// kDsetCaselessRecords without regard to case, the others exactly as
// spelled; each with the fields after its keyword. A record of a kind word
// and a line of text has least -1: its text is not split, only its kind
// word must stand on the line.
constexpr int kDsetCaselessRecords = 16;
// Follows the layout of dset_write_grids: three numbers in the head and four for each preset, so
// the sum changes along with kGridsPerEditor.
constexpr int kDsetGridFields = 3 + 4 * kGridsPerEditor;  // the head, then the presets' lines
// dset_match goes by this table, so a new record needs a row here as well as a case in
// dset_read_record. A row added among the first sixteen also needs kDsetCaselessRecords raised, or
// the last of them would be compared by exact case.
const DsnRecordShape kDsetRecords[] = {
    {DK_MODE, 1, 1, 0, 0},
    {DK_UNIT, 1, 1, 0, 0},
    {DK_RESOLUTION, 1, 1, 0, 0},
    {DK_VERSION, 1, 1, 0, 0},
    {DK_WND_CENTER, 2, 2, 0, 0},
    {DK_WND_EXT, 2, 2, 0, 0},
    {DK_GRID, 4, 4, 0, 0},
    {DK_GRID1, kDsetGridFields, kDsetGridFields, 0, 1},
    {DK_GRID2, kDsetGridFields, kDsetGridFields, 0, 1},
    {DK_SNAP, 2, 2, 0, 0},
    {DK_VIEWMODE, 2, 2, 0, 0},
    {DK_VIEWOPTIONS, 7, 7, 0, 0},
    {DK_VIEWOPTIONS1, 9, 9, 0, 0},
    {DK_VIEWOPTIONS2, 10, 10, 0, 0},
    {DK_VIEWOPTIONS3, 11, 11, 0, 0},
    {DK_S_VIEWOPTIONS4, 0, 0, 0, 0},
    // exactly spelled
    {DK_COMPOSITE_VIEW, 1, 1, 0, 0},
    {DK_COMPOSITE_ID, 1, 1, 0, 0},
    {DK_STATUSBAR, 1, 1, 0, 0},
    {DK_TOOLBAR, 1, 1, 0, 0},
    {DK_LAYERBAR, 1, 1, 0, 0},
    {DK_PANORAMIC_WINDOW, 1, 1, 0, 0},
    {DK_CURRENT_LAYERID, 1, 1, 0, 0},
    {DK_CURRENT_APERID, 1, 1, 0, 0},
    {DK_IPC_CR, 1, 1, 0, 0},
    {DK_REFRESHFONTS, 1, 1, 0, 0},
    {DK_MACHINE_TYPE, 3, 3, 0, 0},
    {DK_MACHINE_INTDIGITS, 3, 3, 0, 0},
    {DK_MACHINE_DECDIGITS, 3, 3, 0, 0},
    {DK_MACHINE_ZEROS, 3, 3, 0, 0},
    {DK_MACHINE_UNIT, 3, 3, 0, 0},
    {DK_MACHINE_MODE, 3, 3, 0, 0},
    {DK_MACHINE_MODAL, 3, 3, 0, 0},
    {DK_EXCELLON_VER, 2, 2, 0, 0},
    {DK_EXCELLON_T00, 2, 2, 0, 0},
    {DK_EXP_GENERATE_HDR, 2, 2, 0, 0},
    {DK_EXP_GENERATE_TOOLS, 2, 2, 0, 0},
    {DK_EXP_PARSE_TOOLS, 2, 2, 0, 0},
    {DK_HEADER, -1, -1, 0, 0},
    {DK_EXP_TOOLS_FILE, -1, -1, 0, 0},
    {DK_MILL_COMMANDS, 5, 5, 0, 0},
    {DK_MACHINE_OFFSETS, 9, 9, 0, 0},
    {DK_PANEL_MACHINE_OFFSETS, 9, 9, 0, 0},
    {DK_MILL_ADDLINE, -1, -1, 0, 0},
    {DK_FILMBOX_SETTINGS, 4, 4, 0, 0},
    {DK_FILMBOX, 4, 4, 0, 0},
    {DK_FILMBOX_ORIGIN, 1, 1, 0, 0},
    {DK_FILL_MODE, 1, 1, 0, 0},
    {DK_SECTORIZE, 1, 1, 0, 0},
    {DK_SECT_ANGLE, 1, 1, 0, 0},
    {DK_TEXTSTYLE, 8, 8, 0, 0},
    {DK_TEXTSTYLE2, 10, 10, 0, 0},
    {DK_TEXTSTYLE3, 10, 10, 0, 0},
    {DK_UNDO, 1, 1, 0, 0},
    {DK_AUTO_BACKUP, 1, 1, 0, 0},
    {DK_BACKUP_INTERVAL, 1, 1, 0, 0},
    {DK_FEXT, 2, 2, 0, 0},
    {DK_EXP_EOB, 3, 3, 0, 0},
    {DK_EXP_XYMODAL, 3, 3, 0, 0},
    {DK_EXP_PHOTOEX, 1, 1, 0, 0},
    {DK_EXP_INCLUDECR, 1, 1, 0, 0},
    {DK_EXP_GBR_INCLUDEHDR, 1, 1, 0, 0},
    {DK_EXP_GBR_USE_SR, 1, 1, 0, 0},
    {DK_EXP_DRILL_TOOL, 7, 7, 0, 0},
    {DK_EXP_MILL_TOOL, 7, 7, 0, 0},
    {DK_EXP_SM_FEEDRATE, 1, 1, 0, 0},
    {DK_EXP_INCLUDE_DRILLS, 1, 1, 0, 0},
    {DK_EXP_NC_SR, 2, 2, 0, 0},
    {DK_EXP_EXC_OFFSET, 2, 2, 0, 0},
    {DK_EXP_FIRESWAPAXES, 1, 1, 0, 0},
    {DK_EXP_FIRENEXTEQUALEQUAL, 1, 1, 0, 0},
    {DK_IMP_EOB, 3, 3, 0, 0},
    {DK_IMP_XYMODAL, 3, 3, 0, 0},
    {DK_IMP_QUADRANT, 1, 1, 0, 0},
    {DK_IMP_PHOTOEX, 1, 1, 0, 0},
    {DK_IMP_IGNARCEND, 1, 1, 0, 0},
    {DK_IMP_POEX, 1, 1, 0, 0},
    {DK_IMP_POIN, 1, 1, 0, 0},
    {DK_IMP_DEFAULTPOLARITY, 1, 1, 0, 0},
    {DK_DRC_DELALL, 1, 1, 0, 0},
    {DK_DRC_DELFILE, 1, 1, 0, 0},
    {DK_GERBER_MODAL, 1, 1, 0, 0},
    {DK_GERBER_EOB, 1, 1, 0, 0},
    {DK_MACHINE_EOB, 3, 3, 0, 0},
    {DK_EXP_PARSE_HEADER, 2, 2, 0, 0},
    {DK_EXP_PARSE_TRAILER, 2, 2, 0, 0},
    {DK_EXP_TRAILER_FILE, -1, -1, 0, 0},
    {DK_PATH, -1, -1, 0, 0},
};

// The table's record of the word, or null (the section's end word too has none).
const DsnRecordShape* dset_match(const char* word)
{
    int i = 0;
    for (const DsnRecordShape& r : kDsetRecords) {
        const char* k = dsn_keyword(r.keyword);
        // The counter steps on every row, matched or not, since the row's position decides how it
        // is compared: rows 0 to 15 without case, from row 16 on with it.
        if (i++ < kDsetCaselessRecords ? str_icompare(word, k) == 0 : std::strcmp(word, k) == 0)
            return &r;
    }
    return nullptr;
}

int dset_is_end(const char* word)
{
    return str_icompare(word, dsn_keyword(DK_S_END_SETTINGS)) == 0;
}

// The record after its keyword against its fields: a counted record
// through the field layer, a text record with its kind word on its line.
// 0 is a fault of the load, noted.
int dset_record_fits(std::FILE* f, const char* word, const DsnRecordShape* r)
{
    if (r->least >= 0)
        return dsn_record_check_shape(f, word, r);
    // Only looks ahead: the position is kept and restored, so the record's own reader still finds
    // the kind word. The look must stop at the line's end, because a word read would run on and
    // take the next record's keyword.
    const long at = std::ftell(f);
    int c = std::fgetc(f);
    while (c == ' ' || c == '\t')
        c = std::fgetc(f);
    // The look ahead may have met the end of the file; its mark is cleared so that the stream can
    // be used again.
    std::clearerr(f);
    std::fseek(f, at, SEEK_SET);
    if (c == EOF || c == '\n' || c == '\r') {
        dsn_fault(f, "%s record: its kind word is missing", word);
        return 0;
    }
    return 1;
}

void dset_read_eob(char* eob, std::FILE* f)
{
    // Takes as many characters as were read; the places behind a short list keep their old values.
    std::int32_t v[3];
    int n = dsn_read_ints(f, v, 3);
    for (int i = 0; i < n; ++i)
        eob[i] = static_cast<char>(v[i]);
}

// One record after its keyword.
void dset_read_record(AppState* app, std::FILE* f, int k, int* mode)
{
    Settings* s = app->settings;
    SessionState* ss = app->session;
    OutputOptions& o = s->output;
    DsnLoadState* ls = dsn_load_state();
    // Records that carry no editor number, such as the view and snap ones, belong to the mode read
    // so far. An unknown mode falls back to editor 0 here, while *mode itself keeps its value.
    int e = (*mode >= 0 && *mode < kEditorCount) ? *mode : 0;
    std::int32_t v[8] = {};
    char word[kDsetWordSize];
    switch (k) {
    case DK_MODE:
        *mode = dsn_mode_of_word(f);
        // A word that is no known mode gives a negative *mode, which the callers hand back; the
        // load state gets 0 instead, since it serves as an index.
        ls->load_mode = *mode < 0 ? 0 : *mode;
        break;
    case DK_UNIT:
        dset_read_ints(f, &s->unit_system, 1);
        break;
    case DK_RESOLUTION:
        dset_read_ints(f, &s->resolution, 1);
        break;
    case DK_VERSION:
        // The version is read past and not used, so that it is not taken for a keyword.
        dsn_read_word(f, word, sizeof word);
        break;
    case DK_WND_CENTER:
        if (dsn_read_ints(f, v, 2) == 2 && ss) {
            // The current editor's centre goes through the view code. For the other editors it is
            // stored directly and so has to be limited here: 800000000 becomes 715000000.
            if (e == app->current_editor) {
                view_set_center(app, v[0], v[1]);
            } else {
                ss->views[e].cx = v[0] < -kDsetViewLimit ? -kDsetViewLimit : (v[0] > kDsetViewLimit ? kDsetViewLimit : v[0]);
                ss->views[e].cy = v[1] < -kDsetViewLimit ? -kDsetViewLimit : (v[1] > kDsetViewLimit ? kDsetViewLimit : v[1]);
            }
        }
        break;
    case DK_WND_EXT:
        // A size of zero or less is left out. The writer gives 0 0 when there is no session, and
        // such a record changes nothing here.
        if (dsn_read_ints(f, v, 2) == 2 && v[0] > 0 && v[1] > 0)
            view_set_size(app, v[0], v[1], e);
        break;
    case DK_GRID:
        // The record has four values, but two are enough: only the visible and snap flags are
        // used.
        if (dsn_read_ints(f, v, 4) >= 2) {
            s->grid_visible[e] = v[0];
            s->grid_snap[e] = v[1];
        }
        break;
    case DK_GRID1:
    case DK_GRID2:
        dset_read_grid(app, f);
        break;
    case DK_SNAP:
        if (dsn_read_ints(f, v, 2) == 2) {
            s->object_snap[e] = v[0];
            s->snap_pixels[e] = v[1];
        }
        break;
    case DK_VIEWMODE:
        if (dsn_read_ints(f, v, 2) == 2) {
            s->fill_mode = v[0];
            s->transparent = v[1];
        }
        break;
    case DK_VIEWOPTIONS: {
        // The third and sixth values of these older records are ignored. The forms differ in
        // length and in where the last flags stand, so each has its own map.
        static const int map[] = {0, 1, -1, 2, 3, -1, 4};
        dset_read_old_view(app, f, map, 7);
        break;
    }
    case DK_VIEWOPTIONS1: {
        static const int map[] = {0, 1, -1, 2, 3, -1, 4, 5, 6};
        dset_read_old_view(app, f, map, 9);
        break;
    }
    case DK_VIEWOPTIONS2: {
        static const int map[] = {0, 1, -1, 2, 3, -1, 4, 5, 6, 7};
        dset_read_old_view(app, f, map, 10);
        break;
    }
    case DK_VIEWOPTIONS3: {
        // The ninth value is ignored in this form, which moves the two outline flags to the tenth
        // and eleventh places; in the form before they were the ninth and tenth.
        static const int map[] = {0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7};
        dset_read_old_view(app, f, map, 11);
        break;
    }
    case DK_S_VIEWOPTIONS4:
        view_options_read(app, f);
        break;
    case DK_COMPOSITE_VIEW:
        dset_read_ints(f, &s->composite_view, 1);
        break;
    case DK_COMPOSITE_ID:
        dset_read_ints(f, &s->composite_id, 1);
        break;
    case DK_STATUSBAR:
    case DK_TOOLBAR:
    case DK_LAYERBAR:
    case DK_PANORAMIC_WINDOW:
        if (dsn_read_int(f, &v[0]))
            dset_toggle_bars(app, k, v[0]);
        break;
    case DK_CURRENT_LAYERID:
        // The number is the file's own, so it is put through the load's layer map. The result
        // waits in the load state and does not change the current layer here.
        if (dsn_read_int(f, &v[0]))
            ls->saved_attr.layer = dsn_map_layer(app->lists[0], v[0]);
        break;
    case DK_CURRENT_APERID:
        dset_read_ints(f, &ls->saved_attr.dcode, 1);
        break;
    case DK_IPC_CR:
        dset_read_ints(f, &s->ipc_cr, 1);
        break;
    case DK_REFRESHFONTS:
        dset_read_ints(f, &s->refresh_fonts, 1);
        break;
    case DK_MACHINE_TYPE: {
        int n = dsn_read_ints(f, v, 3);
        // The types go through fmt_set_type one slot at a time, while the digits, zeros and units
        // below are stored straight into their arrays.
        for (int i = 0; i < n; ++i)
            fmt_set_type(app, i, v[i]);
        break;
    }
    case DK_MACHINE_INTDIGITS:
        dset_read_digits(f, s->formats.integer_digits, kDsetIntDigitsMin, kDsetIntDigitsMax);
        break;
    case DK_MACHINE_DECDIGITS:
        dset_read_digits(f, s->formats.decimal_digits, 0, kDsetDecDigitsMax);
        break;
    case DK_MACHINE_ZEROS:
        dset_read_ints(f, s->formats.zero, 3);
        break;
    case DK_MACHINE_UNIT:
        dset_read_ints(f, s->formats.unit, 3);
        break;
    case DK_MACHINE_MODE:
        dset_read_ints(f, s->formats.mode, 3);
        break;
    // Two keywords for one field. The writer puts out both with the same values; if they differ in
    // a file, the later one holds.
    case DK_MACHINE_MODAL:
    case DK_EXP_XYMODAL:
        dset_read_ints(f, s->export_modal, 3);
        break;
    case DK_EXCELLON_VER:
        dset_read_ints(f, o.excellon_ver, 2);
        break;
    case DK_EXCELLON_T00:
        dset_read_ints(f, o.excellon_t00, 2);
        break;
    case DK_EXP_GENERATE_HDR:
        dset_read_ints(f, o.generate_header, 2);
        break;
    case DK_EXP_GENERATE_TOOLS:
        dset_read_ints(f, o.generate_tools, 2);
        break;
    case DK_EXP_PARSE_TOOLS: {
        int n = dsn_read_ints(f, v, 2);
        for (int i = 0; i < n; ++i)
            o.parse_tools[i] = dset_parse_mode(v[i]);
        break;
    }
    case DK_EXP_PARSE_HEADER:
    case DK_EXP_PARSE_TRAILER: {
        // the header form is for Excellon (type 5) slots, the trailer form for the others
        int n = dsn_read_ints(f, v, 2);
        // Compared with the types as they stand now, so "MACHINE_TYPE" has to come first in the
        // file. Value i belongs to format slot i + 1: with types 1 5 3, the header form sets entry
        // 0 and the trailer form entry 1.
        for (int i = 0; i < n; ++i)
            if ((s->formats.type[i + 1] == 5) == (k == DK_EXP_PARSE_HEADER))
                o.parse_tools[i] = dset_parse_mode(v[i]);
        break;
    }
    case DK_HEADER:
        dset_read_kind_line(app, f, o.header, "Header definition not recognized");
        break;
    case DK_EXP_TOOLS_FILE:
        dset_read_kind_line(app, f, o.tools_file, "Tool file definition not recognized");
        break;
    case DK_EXP_TRAILER_FILE:
        dset_read_kind_line(app, f, o.trailer_file, "Tool file definition not recognized");
        break;
    case DK_MILL_COMMANDS:
        dset_read_ints(f, o.mill_commands, 5);
        break;
    case DK_MACHINE_OFFSETS:
    case DK_PANEL_MACHINE_OFFSETS: {
        MachineOffset* off = k == DK_MACHINE_OFFSETS ? s->offsets_design : s->offsets_panel;
        for (int i = 0; i < 3; ++i) {
            // Each slot is stored only when its three numbers are all there; a short record keeps
            // the slots already filled.
            if (dsn_read_ints(f, v, 3) != 3)
                break;
            off[i].number = v[0];
            off[i].x = v[1];
            off[i].y = v[2];
        }
        break;
    }
    // The text runs to the end of the line and may hold blanks, so it is read as a line. The
    // record has no on or off value: its presence turns the added line on, and the writer leaves
    // it out when it is off.
    case DK_MILL_ADDLINE: {
        char line[kDsetLineMax];
        dsn_read_line(line, sizeof line, f);
        dsn_trim(line);
        str_copy_n(o.mill_addline, line, kDsetAddLineMax);
        o.mill_addline_on = 1;
        break;
    }
    case DK_FILMBOX_SETTINGS:
        dset_read_filmbox_entry(s, f);
        break;
    case DK_FILMBOX:
        dset_read_ints(f, s->film_box, 4);
        break;
    case DK_FILMBOX_ORIGIN:
        if (dsn_read_int(f, &v[0])) {
            o.filmbox_origin = v[0];
            ls->filmbox_origin_seen = 1;
        }
        break;
    case DK_FILL_MODE:
        dset_read_ints(f, &s->fill_mode, 1);
        break;
    case DK_SECTORIZE:
        dset_read_ints(f, &o.sectorize, 1);
        break;
    case DK_SECT_ANGLE: {
        double a = 0.0;
        if (dsn_read_angle(f, &a))
            o.sect_angle = a;
        break;
    }
    case DK_TEXTSTYLE:
    case DK_TEXTSTYLE2:
    case DK_TEXTSTYLE3:
        dset_read_text_style(app, f, k);
        break;
    case DK_UNDO:
        dset_read_ints(f, &s->undo_on, 1);
        break;
    case DK_AUTO_BACKUP:
        dset_read_ints(f, &s->autosave_on, 1);
        break;
    case DK_BACKUP_INTERVAL:
        dset_read_ints(f, &s->autosave_minutes, 1);
        break;
    case DK_FEXT: {
        char kind[kDsetWordSize];
        char ext[kDsetWordSize];
        if (!dsn_read_word(f, kind, sizeof kind) || !dsn_read_word(f, ext, sizeof ext))
            break;
        // Cuts the extension to four characters, so "gerber" becomes "gerb". The buffer is larger
        // than that, so the index is within it even for a short extension.
        ext[kDsetExtMax] = 0;
        int found = 0;
        for (const DsetFileKind& fk : kDsetFileKinds) {
            if (std::strcmp(kind, dsn_keyword(fk.keyword)) != 0)
                continue;
            found = 1;
            // the symbol-library extension is written but not taken back
            if (fk.kind != 1045)
                file_kind_set_default_ext(fk.kind, ext);
            break;
        }
        if (!found)
            ui_message_box(app, "Extension definition not recognized", kind);
        break;
    }
    case DK_EXP_EOB:
    // The older keyword fills the same three characters, each given as a character code.
    case DK_MACHINE_EOB:
        dset_read_eob(s->export_eob, f);
        break;
    case DK_EXP_PHOTOEX:
        dset_read_ints(f, &s->export_photo_expose, 1);
        break;
    case DK_EXP_INCLUDECR:
        dset_read_ints(f, &s->export_cr, 1);
        break;
    case DK_EXP_GBR_INCLUDEHDR:
        dset_read_ints(f, &s->export_hdr_comments, 1);
        break;
    case DK_EXP_GBR_USE_SR:
        // The value is kept as it is, but plot_sr follows it under a condition. Zero turns plot_sr
        // off; any other value turns it on when the first slot's type is 1 or 2 and otherwise
        // leaves it alone. The type must therefore have been read before.
        if (dsn_read_int(f, &v[0])) {
            o.gbr_use_sr = v[0];
            if (v[0] == 0)
                s->plot_sr = 0;
            else if (s->formats.type[0] == 1 || s->formats.type[0] == 2)
                s->plot_sr = 1;
        }
        break;
    case DK_EXP_DRILL_TOOL:
        dset_read_ints(f, o.drill_tool, 7);
        break;
    case DK_EXP_MILL_TOOL:
        dset_read_ints(f, o.mill_tool, 7);
        break;
    case DK_EXP_SM_FEEDRATE:
        dset_read_ints(f, &o.sm_feedrate, 1);
        break;
    case DK_EXP_INCLUDE_DRILLS:
        dset_read_ints(f, &o.include_drills, 1);
        break;
    case DK_EXP_NC_SR:
        dset_read_ints(f, o.nc_sr, 2);
        break;
    case DK_EXP_EXC_OFFSET:
        dset_read_ints(f, o.exc_offset, 2);
        break;
    case DK_EXP_FIRESWAPAXES:
        dset_read_ints(f, &o.fire_swap_axes, 1);
        break;
    case DK_EXP_FIRENEXTEQUALEQUAL:
        dset_read_ints(f, &s->export_equal, 1);
        break;
    case DK_IMP_EOB:
        dset_read_eob(s->import_eob, f);
        break;
    case DK_IMP_XYMODAL:
        dset_read_ints(f, s->import_modal, 3);
        break;
    case DK_IMP_QUADRANT:
        dset_read_ints(f, &s->import_arc_360, 1);
        break;
    case DK_IMP_PHOTOEX:
        dset_read_ints(f, &s->import_photo_expose, 1);
        break;
    case DK_IMP_IGNARCEND:
        dset_read_ints(f, &s->import_ignore_arcs, 1);
        break;
    case DK_IMP_POEX:
        dsn_read_quoted(f, s->formats.poly_exterior, sizeof s->formats.poly_exterior);
        break;
    case DK_IMP_POIN:
        dsn_read_quoted(f, s->formats.poly_interior, sizeof s->formats.poly_interior);
        break;
    case DK_IMP_DEFAULTPOLARITY:
        // Polarity is 1 or -1; any other number, 0 included, leaves the present one in place.
        if (dsn_read_int(f, &v[0]) && (v[0] == 1 || v[0] == -1))
            s->formats.import_polarity = v[0];
        break;
    case DK_DRC_DELALL:
        dset_read_ints(f, &o.drc_delete_all, 1);
        break;
    case DK_DRC_DELFILE:
        dset_read_ints(f, &o.drc_delete_file, 1);
        break;
    case DK_GERBER_MODAL:
        // This older record has one value and sets the first slot; the other two keep theirs.
        dset_read_ints(f, &s->export_modal[0], 1);
        break;
    case DK_GERBER_EOB:
        // Here the character itself stands in the file, not its code: a "*" in this record sets
        // the same byte as 42 in the first place of the newer one.
        if (dsn_read_word(f, word, sizeof word) && word[0])
            s->export_eob[0] = word[0];
        break;
    case DK_PATH: {
        char kind[kDsetWordSize];
        char line[kDsetLineMax];
        if (!dsn_read_word(f, kind, sizeof kind))
            break;
        dsn_read_line(line, sizeof line, f);
        dsn_trim(line);
        int found = -1;
        for (const DsetFileKind& pk : kDsetPathKinds)
            if (std::strcmp(kind, dsn_keyword(pk.keyword)) == 0)
                found = pk.kind;
        if (found < 0)
            ui_message_box(app, "Path definition not recognized", kind);
        else if (!path_keys_present())
            path_slot_set(file_kind_dir_slot(found, 0), line);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Returns 0 when the section was written whole and nonzero on a failed write or missing settings.
// Each group is an || chain, so nothing of a group is written after its first failure.
int dsn_write_settings(AppState* app, std::FILE* f)
{
    if (!app || !app->settings)
        return 1;
    const Settings* s = app->settings;
    const OutputOptions& o = s->output;
    int e = dset_editor_of(app);
    // Without a session the view records are still written, with zeros, so the section keeps its
    // shape.
    const EditorView* view = app->session ? &app->session->views[e] : nullptr;
    std::int32_t bars[1];
    if (dsn_write_head(f, DK_S_SETTINGS) || dset_kw_ints(f, DK_UNIT, &s->unit_system, 1, "")
        || dset_kw_ints(f, DK_RESOLUTION, &s->resolution, 1, "")
        || dsn_printf(f, "%s %ld %ld\n", dsn_keyword(DK_WND_CENTER), view ? static_cast<long>(view->cx) : 0L,
                      view ? static_cast<long>(view->cy) : 0L)
        || dsn_printf(f, "%s %ld %ld\n", dsn_keyword(DK_WND_EXT), view ? static_cast<long>(view->width) : 0L,
                      view ? static_cast<long>(view->height) : 0L)
        || dset_write_grids(app, f) || dsn_printf(f, "%s %d %d\n", dsn_keyword(DK_SNAP), s->object_snap[e], s->snap_pixels[e])
        || dsn_printf(f, "%s %d %d\n", dsn_keyword(DK_VIEWMODE), s->fill_mode, s->transparent)
        || dsn_write_head(f, DK_S_VIEWOPTIONS4) || view_options_write(app, f)
        || dsn_write_head(f, DK_S_END_VIEWOPTIONS4) || dset_kw_ints(f, DK_COMPOSITE_VIEW, &s->composite_view, 1, "")
        || dset_kw_ints(f, DK_COMPOSITE_ID, &s->composite_id, 1, ""))
        return 1;
    bars[0] = dset_status_shown(app);
    if (dset_kw_ints(f, DK_STATUSBAR, bars, 1, ""))
        return 1;
    bars[0] = dset_toolbar_shown(app);
    if (dset_kw_ints(f, DK_TOOLBAR, bars, 1, " "))
        return 1;
    bars[0] = dset_layerbar_shown(app);
    if (dset_kw_ints(f, DK_LAYERBAR, bars, 1, " "))
        return 1;
    bars[0] = dset_panoramic_shown(app);
    if (dset_kw_ints(f, DK_PANORAMIC_WINDOW, bars, 1, ""))
        return 1;
    std::int32_t layer = app->attr && app->attr->layer ? app->attr->layer->number : 0;
    std::int32_t dcode = app->attr ? app->attr->dcode : 0;
    // Both values are limited in a copy, so saving does not change the settings in memory.
    std::int32_t parse[2] = {dset_parse_mode(o.parse_tools[0]), dset_parse_mode(o.parse_tools[1])};
    if (dset_kw_ints(f, DK_CURRENT_LAYERID, &layer, 1, "") || dset_kw_ints(f, DK_CURRENT_APERID, &dcode, 1, "")
        || dset_kw_ints(f, DK_IPC_CR, &s->ipc_cr, 1, "") || dset_kw_ints(f, DK_REFRESHFONTS, &s->refresh_fonts, 1, "")
        || dset_kw_ints(f, DK_MACHINE_TYPE, s->formats.type, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_INTDIGITS, s->formats.integer_digits, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_DECDIGITS, s->formats.decimal_digits, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_ZEROS, s->formats.zero, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_UNIT, s->formats.unit, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_MODE, s->formats.mode, 3, " ")
        || dset_kw_ints(f, DK_MACHINE_MODAL, s->export_modal, 3, " ")
        || dset_kw_ints(f, DK_EXCELLON_VER, o.excellon_ver, 2, " ")
        || dset_kw_ints(f, DK_EXCELLON_T00, o.excellon_t00, 2, " ")
        || dset_kw_ints(f, DK_EXP_GENERATE_HDR, o.generate_header, 2, " ")
        || dset_kw_ints(f, DK_EXP_GENERATE_TOOLS, o.generate_tools, 2, " ")
        || dset_kw_ints(f, DK_EXP_PARSE_TOOLS, parse, 2, " "))
        return 1;
    // Index 0 is written as drill and 1 as mill. An empty name gets no record at all, since the
    // reader expects text after the kind word.
    for (int i = 0; i < 2; ++i)
        if (o.header[i][0]
            && dsn_printf(f, "%s %s %s\n", dsn_keyword(DK_HEADER), dsn_keyword(i ? DK_MILL : DK_DRILL), o.header[i]))
            return 1;
    for (int i = 0; i < 2; ++i)
        if (o.tools_file[i][0]
            && dsn_printf(f, "%s %s %s\n", dsn_keyword(DK_EXP_TOOLS_FILE), dsn_keyword(i ? DK_MILL : DK_DRILL),
                          o.tools_file[i]))
            return 1;
    for (int i = 0; i < 2; ++i)
        if (o.trailer_file[i][0]
            && dsn_printf(f, "%s %s %s\n", dsn_keyword(DK_EXP_TRAILER_FILE), dsn_keyword(i ? DK_MILL : DK_DRILL),
                          o.trailer_file[i]))
            return 1;
    if (dset_kw_ints(f, DK_MILL_COMMANDS, o.mill_commands, 5, "")
        || dset_write_offsets(f, DK_MACHINE_OFFSETS, s->offsets_design)
        || dset_write_offsets(f, DK_PANEL_MACHINE_OFFSETS, s->offsets_panel))
        return 1;
    if (o.mill_addline_on && dsn_printf(f, "%s %s\n", dsn_keyword(DK_MILL_ADDLINE), o.mill_addline))
        return 1;
    int entries = filmbox_history_count(s);
    // The history may report more entries than are saved; five is the most that go into the file.
    // The index written first is not used by the reader.
    for (int i = 0; i < entries && i < 5; ++i)
        if (dsn_printf(f, "%s %d %ld %ld %d\n", dsn_keyword(DK_FILMBOX_SETTINGS), i,
                       static_cast<long>(s->filmbox_sizes[i][0]), static_cast<long>(s->filmbox_sizes[i][1]),
                       s->filmbox_sizes[i][2]))
            return 1;
    // The status bar's state goes out a second time further down. The reader toggles only on a
    // difference, so the repeat has no effect.
    bars[0] = dset_status_shown(app);
    if (dsn_printf(f, "%s %ld %ld %ld %ld\n", dsn_keyword(DK_FILMBOX), static_cast<long>(s->film_box[0]),
                   static_cast<long>(s->film_box[1]), static_cast<long>(s->film_box[2]),
                   static_cast<long>(s->film_box[3]))
        || dset_kw_ints(f, DK_FILMBOX_ORIGIN, &o.filmbox_origin, 1, "")
        || dset_kw_ints(f, DK_FILL_MODE, &s->fill_mode, 1, "") || dset_kw_ints(f, DK_SECTORIZE, &o.sectorize, 1, " ")
        || dsn_printf(f, "%s %lf \n", dsn_keyword(DK_SECT_ANGLE), o.sect_angle)
        || dset_kw_ints(f, DK_STATUSBAR, bars, 1, " ") || dset_write_text_style(app, f)
        || dset_kw_ints(f, DK_UNDO, &s->undo_on, 1, "") || dset_kw_ints(f, DK_AUTO_BACKUP, &s->autosave_on, 1, "")
        || dset_kw_ints(f, DK_BACKUP_INTERVAL, &s->autosave_minutes, 1, ""))
        return 1;
    for (const DsetFileKind& fk : kDsetFileKinds) {
        const char* ext = file_kind_default_ext(fk.kind);
        // A kind without an extension is left out, as the record needs both of its words.
        if (ext && *ext && dsn_printf(f, "%s %s %s \n", dsn_keyword(DK_FEXT), dsn_keyword(fk.keyword), ext))
            return 1;
    }
    if (dset_write_export(app, f) || dset_write_import(app, f)
        || dset_kw_ints(f, DK_DRC_DELALL, &o.drc_delete_all, 1, "")
        || dset_kw_ints(f, DK_DRC_DELFILE, &o.drc_delete_file, 1, ""))
        return 1;
    return dsn_write_end(f, DK_S_END_SETTINGS);
}

// Returns the mode read from the file, 0 when there was no "MODE" record, a negative value for an
// unknown mode word, and -1 for a null argument. A record that does not fit is not applied, and
// the loop goes on with the next word.
int dsn_read_settings(AppState* app, std::FILE* f)
{
    if (!app || !app->settings || !f)
        return -1;
    DsnLoadState* ls = dsn_load_state();
    // Cleared first, because the load state outlives one load and a font name left from an earlier
    // file would look like one missing from this file.
    ls->style.font_name[0] = 0;
    ls->filmbox_origin_seen = 0;
    app->settings->autosave_seconds = 0;
    int mode = 0;
    char word[kDsetWordSize];
    // Tells the header's words from the section's. Before the section head, known records are
    // applied without a check of their fields and unknown words are passed over in silence; after
    // it, both are checked.
    bool inside = false;
    while (dsn_read_word(f, word, sizeof word)) {
        if (dset_is_end(word))
            return mode;
        const DsnRecordShape* r = dset_match(word);
        if (!r && str_icompare(word, dsn_keyword(DK_S_SETTINGS)) == 0) {
            inside = true;
            continue;
        }
        if (r) {
            // a record of the section that does not fit is a fault of the
            // load, which the reader goes on past (the header's words before
            // the section are the header's own, checked with it)
            if (!inside || dset_record_fits(f, word, r))
                dset_read_record(app, f, r->keyword, &mode);
        } else if (inside)
            dsn_record_unknown(f, word);
    }
    if (!ls->filmbox_origin_seen)
        dset_derive_filmbox_origin(app->settings);
    return mode;
}

// A light pass that starts where the stream stands and leaves it behind the last word read, so a
// caller who wants to read the section afterwards must set the position back. Without a "MODE"
// record the answer is 0.
int dsn_scan_mode(AppState* app, std::FILE* f)
{
    if (!app || !f)
        return -1;
    int mode = 0;
    char word[kDsetWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        if (dset_is_end(word))
            break;
        const DsnRecordShape* r = dset_match(word);
        const int k = r ? r->keyword : -1;
        // These records fill the load state (mode, saved layer and D-code, text style), not the
        // settings, so a scan leaves units, grids and formats as they are. The values of all other
        // records pass by as words that match nothing here.
        if (k == DK_MODE || k == DK_CURRENT_LAYERID || k == DK_CURRENT_APERID || k == DK_TEXTSTYLE
            || k == DK_TEXTSTYLE2 || k == DK_TEXTSTYLE3)
            dset_read_record(app, f, k, &mode);
    }
    return mode;
}
