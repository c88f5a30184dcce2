// DXF export: menu command 145, the export macro commands that fill the
// program-wide DxfWriter, and export_dxf@, which writes the listed layers
// as an ASCII DXF file (HEADER extents, TABLES of line types, layers and
// text styles, one BLOCK per aperture, ENTITIES) whole or not at all.
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/dxf_writer.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "tools/tools.h"

namespace {

constexpr int kDxfxFileKind = 1034;  // DXF files
constexpr int kDxfxNcData = 21;      // layer type of NC data
// Extents of a design without data: one inch each way.
constexpr std::int32_t kDxfxEmptyExtent = 12700000;
constexpr const char* kDxfxTitle = "DXF Export";

// Layers are looked up by number while the design's own list is walked. A number listed twice
// therefore still writes its layer once, and the file follows the order of the design.
bool dxfx_listed(const DxfWriter* w, int number)
{
    for (const DxfLayerNode* n = w->layers; n; n = n->next)
        if (n->number == number)
            return true;
    return false;
}

// A style counts as listed if it is in the list itself or if style_find comes up with one of the
// same values; texts with equal styles can then share one STYLE entry.
bool dxfx_style_listed(AppState* app, const TextStyle* style)
{
    for (TextStyle* s = style_list_first(app); s; s = s->next)
        if (s == style)
            return true;
    return style_find(app, style->font, style->height, style->char_space, style->line_space, style->angle,
                      style->slant, style->x_scale, style->just, style->flags) != nullptr;
}

// The styles of every text on every layer join the design's list for the
// export; the ones added are remembered to be released.
void dxfx_add_text_styles(DxfWriter* w)
{
    AppState* app = w->app;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        ItemWalk* cursor = nullptr;
        WalkDesc d{};
        for (int st = walk_items_first(app, layer, &cursor, &d); st == kWalkDelivered;
             st = walk_items_next(app, cursor, &d)) {
            if (d.kind != kItemText || !d.style || dxfx_style_listed(app, d.style))
                continue;
            // The record is allocated before the style is taken, so a style is not added without a
            // record to release it by. If either step fails the text is passed over and the export
            // goes on.
            auto* added = static_cast<DxfAddedStyle*>(mem_alloc(sizeof(DxfAddedStyle)));
            TextStyle* style = added ? style_get_from(app, d.style) : nullptr;
            if (!style) {
                if (added)
                    mem_free(added, sizeof *added);
                continue;
            }
            added->style = style;
            added->next = w->added;
            w->added = added;
        }
    }
}

// Takes each record off the list before freeing it, leaving w->added empty. It needs w->app, so
// dxf_export calls it before the writer is reset.
void dxfx_release_text_styles(DxfWriter* w)
{
    while (DxfAddedStyle* a = w->added) {
        w->added = a->next;
        style_release(w->app, a->style);
        mem_free(a, sizeof *a);
    }
}

// A line drawn with its own width may still name an aperture, whose block
// its caps insert: every aperture an exported item names gets its block.
void dxfx_mark_inserted(DxfWriter* w)
{
    AppState* app = w->app;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        // Only layers chosen for the export matter here, since caps are written for no others. The
        // marks must be set before the blocks are written, because dxfx_blocks goes by them.
        if (!dxfx_listed(w, lyr_number(layer)))
            continue;
        ItemWalk* items = nullptr;
        WalkDesc d{};
        for (int st = walk_items_first(app, layer, &items, &d); st == kWalkDelivered;
             st = walk_items_next(app, items, &d))
            if (d.aperture >= 0 && apt_table_entry_defined(app->apertures, d.aperture))
                apt_table_mark_used(app->apertures, d.aperture);
    }
}

long dxfx_meter_total(DxfWriter* w)
{
    AppState* app = w->app;
    // The starting 3 stands for the steps that dxfx_write_file takes itself: after the line types,
    // the layers and the text styles. Another step there has to be added here too.
    long total = 3;
    ApertureTable* table = app->apertures;
    for (int i = 0; i <= apt_table_last_index(table); ++i)
        if (apt_table_entry_defined(table, i) && apt_table_is_used(table, i))
            ++total;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        FlashWalk* flashes = nullptr;
        WalkFlash f{};
        for (int st = walk_flash_first(app, layer, &flashes, &f); st == kWalkDelivered;
             st = walk_flash_next(app, flashes, &f))
            ++total;
        ItemWalk* items = nullptr;
        WalkDesc d{};
        for (int st = walk_items_first(app, layer, &items, &d); st == kWalkDelivered;
             st = walk_items_next(app, items, &d))
            ++total;
    }
    return total;
}

void dxfx_section(DxfWriter* w, const char* name)
{
    dxf_put_text(w, 0, "SECTION");
    dxf_put_text(w, 2, name);
}

void dxfx_header(DxfWriter* w)
{
    Box box{};
    if (!sel_all_extents(w->app, &box))
        box = Box{-kDxfxEmptyExtent, kDxfxEmptyExtent, kDxfxEmptyExtent, -kDxfxEmptyExtent};
    dxfx_section(w, "HEADER");
    dxf_put_text(w, 9, "$EXTMIN");
    dxf_put_point(w, 10, box.minx, box.miny);
    dxf_put_text(w, 9, "$EXTMAX");
    dxf_put_point(w, 10, box.maxx, box.maxy);
    // the drawing's unit, so that a reader need not guess it (4
    // millimetres, 1 inches: mils are written as inches)
    dxf_put_text(w, 9, "$INSUNITS");
    dxf_put_int(w, 70, w->unit == 1 ? 4 : 1);
    dxf_put_text(w, 0, "ENDSEC");
}

void dxfx_line_types(DxfWriter* w)
{
    struct LineType {
        const char* name;
        const char* description;
    };
    static const LineType kTypes[] = {{"BYBLOCK", ""}, {"BYLAYER", ""}, {"CONTINUOUS", "Solid line"}};
    dxf_put_text(w, 0, "TABLE");
    dxf_put_text(w, 2, "LTYPE");
    // The number of entries in kTypes; the two have to change together.
    dxf_put_int(w, 70, 3);
    for (const LineType& t : kTypes) {
        dxf_put_text(w, 0, "LTYPE");
        dxf_put_text(w, 2, t.name);
        dxf_put_int(w, 70, 0);
        dxf_put_text(w, 3, t.description);
        // 65 is the code of the letter A, the one alignment DXF defines for line types. No dash
        // elements and a pattern length of 0 make the line unbroken.
        dxf_put_int(w, 72, 65);
        dxf_put_int(w, 73, 0);
        dxf_put_real(w, 40, 0.0);
    }
    dxf_put_text(w, 0, "ENDTAB");
}

void dxfx_layer_entry(DxfWriter* w, const char* name, int colour)
{
    dxf_put_text(w, 0, "LAYER");
    dxf_put_text(w, 2, name);
    dxf_put_int(w, 70, 0);
    dxf_put_int(w, 62, colour);
    // Must be a name that dxfx_line_types has written, as a layer refers to its line type by name.
    dxf_put_text(w, 6, "CONTINUOUS");
}

void dxfx_layers(DxfWriter* w)
{
    AppState* app = w->app;
    long count = 0;
    // DXF expects a layer named 0. It is added with colour 7 below unless a layer in use already
    // bears that name, which would otherwise appear twice.
    bool zero_held = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        ++count;
        if (!lyr_is_unused(app, l) && std::strcmp(dxf_layer_name(w, l), "0") == 0)
            zero_held = true;
    }
    dxf_put_text(w, 0, "TABLE");
    dxf_put_text(w, 2, "LAYER");
    dxf_put_int(w, 70, count);
    if (!zero_held)
        dxfx_layer_entry(w, "0", 7);
    // Layers in use are written whether or not they were chosen for the export; the choice only
    // limits the entities.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (!lyr_is_unused(app, l))
            dxfx_layer_entry(w, dxf_layer_name(w, l), dxf_layer_colour(lyr_flash_color(l)));
    dxf_put_text(w, 0, "ENDTAB");
}

// 0 when a name record could not be made.
int dxfx_styles(DxfWriter* w)
{
    AppState* app = w->app;
    // The table's size stands before its entries, so the list is gone through once just to count.
    long count = 0;
    for (TextStyle* s = style_list_first(app); s; s = s->next)
        ++count;
    dxf_put_text(w, 0, "TABLE");
    dxf_put_text(w, 2, "STYLE");
    dxf_put_int(w, 70, count);
    // Records are appended at the tail to keep the order of the styles. The writer's list must be
    // empty at this point, because the first record is stored straight into its head.
    DxfStyleName** tail = &w->styles;
    long n = 0;
    for (TextStyle* s = style_list_first(app); s; s = s->next, ++n) {
        auto* rec = static_cast<DxfStyleName*>(mem_alloc(sizeof(DxfStyleName)));
        if (!rec)
            return 0;
        rec->next = nullptr;
        rec->style = s;
        // The names are numbered from STYLE_0 in list order. They are kept in the records because
        // dxfe_style_name reads them again when the TEXT entities are written.
        str_format(rec->name, sizeof rec->name, "STYLE_%ld", n);
        *tail = rec;
        tail = &rec->next;
        const bool shape_font = s->font && (s->font->kind == kFontShx || s->font->kind == kFontShp);
        dxf_put_text(w, 0, "STYLE");
        dxf_put_text(w, 2, rec->name);
        dxf_put_int(w, 70, (s->flags & kStyleVertical) ? 4 : 0);
        // Taken from the same function as the height of a TEXT, so that table and entities agree.
        dxf_put_len(w, 40, dxf_style_text_height(s));
        dxf_put_real(w, 41, s->x_scale);
        dxf_put_real(w, 50, s->slant);
        dxf_put_int(w, 71, (s->flags & kStyleMirror) ? 2 : 0);
        dxf_put_len(w, 42, s->height);
        // Only SHX and SHP fonts are named by their file; other fonts, or none at all, are given
        // as TXT.
        dxf_put_text(w, 3, shape_font ? style_font_file_name(s) : "TXT");
    }
    dxf_put_text(w, 0, "ENDTAB");
    return 1;
}

// 0 when cancelled.
int dxfx_blocks(DxfWriter* w)
{
    ApertureTable* table = w->app->apertures;
    dxfx_section(w, "BLOCKS");
    for (int i = 0; i <= apt_table_last_index(table); ++i) {
        // Aperture 0 is written whenever it is defined, used or not; the others need their used
        // mark.
        if (!apt_table_entry_defined(table, i) || (i != 0 && !apt_table_is_used(table, i)))
            continue;
        char name[kDxfNameBytes];
        dxf_block_name(w, i, name);
        dxf_put_text(w, 0, "BLOCK");
        dxf_put_text(w, 2, name);
        dxf_put_text(w, 3, name);
        dxf_put_int(w, 70, 64);
        // The base point is the origin, so an INSERT puts the aperture's own 0,0 on the flash
        // position.
        dxf_put_point(w, 10, 0, 0);
        // Shapes inside a block belong to no layer of the design. dxf_write_items and
        // dxf_write_solid take their layer from this field, so it must not keep one from
        // elsewhere.
        w->item_layer = nullptr;
        apt_write_dxf(apt_table_get(table, i), w);
        dxf_put_text(w, 0, "ENDBLK");
        if (!dxf_meter_step(w))
            return 0;
    }
    dxf_put_text(w, 0, "ENDSEC");
    return 1;
}

// Every section; 1 when all were written (the end marker with them).
int dxfx_write_file(DxfWriter* w)
{
    // The order matters to a DXF reader: blocks name layers and entities name layers, styles and
    // blocks, so each has to be defined first. A return of 0 leaves the file without its end
    // marker, and dxf_export then does not put it in place.
    dxfx_header(w);
    dxfx_section(w, "TABLES");
    dxfx_line_types(w);
    if (!dxf_meter_step(w))
        return 0;
    dxfx_layers(w);
    if (!dxf_meter_step(w))
        return 0;
    if (!dxfx_styles(w))
        return 0;
    if (!dxf_meter_step(w))
        return 0;
    dxf_put_text(w, 0, "ENDSEC");
    if (!dxfx_blocks(w))
        return 0;
    dxfx_section(w, "ENTITIES");
    for (LayerRec* l = lyr_first(w->app->current_list); l; l = lyr_next(l)) {
        if (!dxfx_listed(w, lyr_number(l)))
            continue;
        // The layer is set just for the time its entities are written and cleared before the
        // result is looked at, so a cancel does not leave it behind.
        w->item_layer = l;
        const int done = dxf_write_layer(w, l);
        w->item_layer = nullptr;
        if (!done)
            return 0;
    }
    dxf_put_text(w, 0, "ENDSEC");
    dxf_put_text(w, 0, "EOF");
    return 1;
}

// Called with 1 before the export and with 0 after it, for the same layers both times. It finds
// them through the list in the writer, so the closing call must come before the writer is reset.
void dxfx_nc_layers(DxfWriter* w, int add)
{
    for (LayerRec* l = lyr_first(w->app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != kDxfxNcData || !dxfx_listed(w, lyr_number(l)))
            continue;
        if (add)
            nced_export_begin(w->app, l, w->app->window ? w->app->window->main : nullptr);
        else
            nced_export_end(w->app, l);
    }
}

}  // namespace

// ---- the command and the macro commands ----

int cmd_file_export_dxf(AppState* app)
{
    ui_feedback_erase(app);
    ui_status_message(app, "DXF Export: Open...");
    const char* chosen = ui_file_dialog(app, kDxfxFileKind, 1);
    if (chosen && *chosen) {
        // As large as the writer's own path, so a name that fits here fits there. The size is
        // taken without calling dxf_writer, since sizeof does not evaluate its operand.
        char path[sizeof dxf_writer()->path];
        str_copy_n(path, chosen, sizeof path);
        cmd_macro_post(app, 10799, 0, 0, 0, 0, 0, path);
        dxf_export_dialog(app);
    }
    // The command is finished even if no file was chosen.
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
    return 1;
}

int mc_export_dxf_initinfo(AppState* app, const char* text)
{
    dxf_export_init(dxf_writer(), app, text);
    return 1;
}

int mc_export_dxf_setlinemode(int a1)
{
    // Any value but 0 turns the mode on. dxfe_shape then writes lines segment by segment with caps
    // and adds caps to arcs that have a width.
    dxf_writer()->line_mode = a1 ? 1 : 0;
    return 1;
}

int mc_export_dxf_setroundasdonut(int a1)
{
    dxf_writer()->round_as_donut = a1 ? 1 : 0;
    return 1;
}

int mc_export_dxf_layer(int a1)
{
    DxfWriter* w = dxf_writer();
    auto* node = static_cast<DxfLayerNode*>(mem_alloc(sizeof(DxfLayerNode)));
    if (!node)
        return 0;
    node->next = nullptr;
    node->number = a1;
    // The new number goes to the end of the list. Numbers are not checked here, neither for
    // duplicates nor for a layer that exists; one without a layer simply matches nothing in
    // dxfx_listed.
    DxfLayerNode** tail = &w->layers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return 1;
}

int dxf_export(AppState* app)
{
    DxfWriter* w = dxf_writer();
    // An application already set in the writer wins over the parameter, and the rest of the
    // function works with that one.
    if (!w->app)
        w->app = app;
    app = w->app;
    char temp[kPathSize] = "";
    w->failed = 0;
    // Opening comes before any change to the design or the cursor, so a failure has only the
    // writer to clear up.
    w->file = out_file_open(w->path, "w", temp);
    if (!w->file) {
        ui_message_box(app, "Unable to open export file!", kDxfxTitle);
        dxf_writer_reset(w);
        return 0;
    }
    ui_cursor_wait();
    // NC data and text styles are added to the design for the time of the export. Undo is
    // suspended around this and recording resumes after they have been taken out again.
    undo_suspend_and_clear(app);
    ui_status_message(app, "DXF Export: Preparing NC Data");
    dxfx_nc_layers(w, 1);
    ui_status_message(app, kDxfxTitle);
    // Marks, NC data and styles must all be in place before the meter is opened, because its total
    // is counted from them.
    apt_table_mark_used_design(app->apertures, app);
    dxfx_mark_inserted(w);
    dxfx_add_text_styles(w);
    w->name_cached = 0;
    dxf_meter_open(w, dxfx_meter_total(w));
    const int complete = !w->meter.cancelled && dxfx_write_file(w);
    // Data still in the buffer could fail to reach the disk, so it is flushed before the error
    // state is read; a full disk then counts as a failed export.
    if (complete && std::fflush(w->file) != 0)
        w->failed = 1;
    const int written = complete && !w->failed && !std::ferror(w->file);
    // a failed or cancelled export leaves the file that was there
    const int placed = out_file_close(w->file, temp, w->path, written);
    w->file = nullptr;
    // From here on everything done for the export is taken back, whether it succeeded or not. The
    // NC data and the styles go first, while the writer still holds the lists they are found by.
    dxfx_nc_layers(w, 0);
    dxfx_release_text_styles(w);
    dxf_writer_reset(w);
    ui_progress_close();
    undo_pop_recording();
    ui_cursor_arrow();
    // An export that was cancelled ends without a message; only a complete one that could not be
    // put in place is reported.
    if (complete && !placed) {
        char text[kPathSize + 64];
        str_format(text, sizeof text, "Unable to write the export file %s", w->path);
        ui_message_box(app, text, kDxfxTitle);
    }
    return placed;
}
