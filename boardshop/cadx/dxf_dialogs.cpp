// DXF import: the DXF Import dialog, which changes the model's options only
// through the option macro commands (so a macro being recorded keeps them),
// with its layer and font mappings and the settings keys; and the Block
// List dialog, which marks each block to be exploded, flashed or made a part.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cadx/cadx.h"
#include "cadx/dxf_internal.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The import dialog's controls.
constexpr int kDxfdLayerMap = 1100, kDxfdFontMap = 1101, kDxfdBlockList = 1102, kDxfdThresholdLabel = 1103;
// CheckRadioButton takes a first and a last id, so each radio group must keep consecutive ids:
// 1107 to 1108, 1199 to 1200, 1210 to 1211, and 1213 to 1215 for mils, mm and inch.
constexpr int kDxfdFlashThreshold = 1104, kDxfdLineWidth = 1105, kDxfdLineGroup = 1106;
constexpr int kDxfdSolid = 1107, kDxfdExplodeStyles = 1108, kDxfdScaleDxf = 1116, kDxfdScaleDesign = 1117;
constexpr int kDxfdEditorName = 1115, kDxfdOffset = 1119, kDxfdFontsDefaulted = 1174, kDxfdFillClosed = 1175;
constexpr int kDxfdSquareLines = 1176, kDxfdCircleThreshold = 1177, kDxfdTextWidth = 1178, kDxfdAngle = 1181;
constexpr int kDxfdMapOne = 1185, kDxfdSaveDefaults = 1193, kDxfdLoadDefaults = 1194, kDxfdBreakDown = 1199;
constexpr int kDxfdCompress = 1200, kDxfdUnitLabel = 1204, kDxfdByDeviation = 1210, kDxfdByAngle = 1211;
constexpr int kDxfdDeviation = 1212, kDxfdMils = 1213, kDxfdMm = 1214, kDxfdInch = 1215;
constexpr int kDxfdOk = 1998, kDxfdCancel = 1999;
// The Block List's controls.
constexpr int kDxfdRows = 8;
// Each row adds its index to these bases, and a row has three radios in the order explode, flash,
// part. With 8 rows the radios run from 1150 to 1173; the flash radio of row 2 is 1150 + 3 * 2 + 1
// = 1157.
constexpr int kDxfdRowCheck = 1120, kDxfdRowName = 1130, kDxfdRowSize = 1140, kDxfdRowRadio = 1150;
constexpr int kDxfdUncheckAll = 1109, kDxfdModeAll = 1110, kDxfdPartLabel = 1118, kDxfdScroll = 2002;
// Has the same number as kDxfdFlashThreshold, but belongs to the other dialog.
constexpr int kDxfdBlockThresholdLabel = 1104;
// Fields hold at most this many characters.
constexpr int kDxfdFieldChars = 8;

// Working state shared by both dialogs. Entry k of layers and of fonts stands for the k-th node of
// the model's list, and blocks[i] goes with flags[i], so these must stay in step while the dialog
// is open. The blocks are borrowed from the model; layers and fonts are freed by
// dxf_import_dialog, and fonts is null when the model has no font files.
struct DxfImportDialogState {
    AppState* app;
    DxfModel* model;
    ImportLayerMap* layers;
    int layer_count;
    FontMapTable* fonts;
    double largest_scale;
    std::vector<DxfBlock*> blocks;
    std::vector<int> flags;
    int first_row;
    int threshold_all;
    int mode_all;
    int parts_allowed;
    ScrollBarList bars;
};

// A single instance, so only one import dialog can be open at a time.
DxfImportDialogState g_dxfd;
// The Block List's two button states, kept from one opening to the next.
int g_dxfd_saved_threshold_all = 0;
int g_dxfd_saved_mode_all = 0;

// Units are 0 for mils, 1 for mm and 2 for inch; any other value is shown as mm.
const char* dxfd_unit_name(int unit) { return unit_name(unit == 0 ? 0 : unit == 2 ? 2 : 1); }

// The field as one number: false when it holds none or more than one.
bool dxfd_field(HWND dlg, int id, double* value)
{
    // Room for the characters dxfd_init allows in the edit controls, plus the terminator.
    char text[kDxfdFieldChars + 1] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return field_parse_real(text, value);
}

// A field with nothing but spaces counts as empty. Callers need this apart from dxfd_field, which
// fails on both an empty field and a bad number: empty means "leave the option as it is".
bool dxfd_field_empty(HWND dlg, int id)
{
    char text[kDxfdFieldChars + 1] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            return false;
    return true;
}

// Reads the field in the model's current unit and gives database units. On failure *out is left
// untouched.
bool dxfd_length(HWND dlg, int id, std::int32_t* out)
{
    double v = 0;
    if (!dxfd_field(dlg, id, &v))
        return false;
    *out = unit_to_db(v, g_dxfd.model->unit);
    return true;
}

void dxfd_show_length(HWND dlg, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db_trimmed(value, g_dxfd.model->unit, g_dxfd.model->resolution));
}

void dxfd_show_scale(HWND dlg)
{
    SetDlgItemText(dlg, kDxfdScaleDxf, "1.00");
    const double s = g_dxfd.largest_scale;
    long d = 100;
    long v = static_cast<long>(std::trunc(s * d));
    // Adds decimals until a digit other than zero shows, up to five. For 0.00456, d = 100 gives 0
    // and d = 1000 gives 4, so the text is 0.004.
    while (v == 0 && d < 100000) {
        d *= 10;
        v = static_cast<long>(std::trunc(s * d));
    }
    const char* format = d == 100 ? "%4.2f" : d == 1000 ? "%4.3f" : d == 10000 ? "%4.4f" : "%4.5f";
    char text[64];
    str_format(text, sizeof text, format, static_cast<double>(v) / d);
    SetDlgItemText(dlg, kDxfdScaleDesign, text);
}

// Reads the unit back from the radio buttons, so the caller must have set them first. The lengths
// are held in database units, so a change of unit only formats them anew; text typed but not yet
// accepted is replaced by the model's values.
void dxfd_unit_refresh(HWND dlg)
{
    DxfModel* m = g_dxfd.model;
    // The unit is stored before anything else because the length formatting below reads it from
    // the model.
    m->unit = IsDlgButtonChecked(dlg, kDxfdInch) ? 2 : IsDlgButtonChecked(dlg, kDxfdMils) ? 0 : 1;
    g_dxfd.largest_scale = dxf_model_fit_scale(m);
    dxfd_show_scale(dlg);
    for (int id = 1204; id <= 1209; ++id)
        SetDlgItemText(dlg, id, dxfd_unit_name(m->unit));
    dxfd_show_length(dlg, kDxfdFlashThreshold, m->flash_threshold);
    dxfd_show_length(dlg, kDxfdLineWidth, m->line_width);
    dxfd_show_length(dlg, kDxfdCircleThreshold, m->circle_threshold);
    dxfd_show_length(dlg, kDxfdTextWidth, m->text_line_width);
    dxfd_show_length(dlg, kDxfdDeviation, m->sect_distance);
}

// Rebuilds the editable entries from the model, dropping whatever they held. Used at the start,
// and again after the mapping dialog so that a cancelled edit leaves no trace.
void dxfd_layers_from_model()
{
    int k = 0;
    for (DxfLayer* l = g_dxfd.model->layers; l && k < g_dxfd.layer_count; l = l->next, ++k) {
        ImportLayerMap* e = &g_dxfd.layers[k];
        lyr_import_map_clear(e);
        lyr_import_map_put_name(e, l->name);
        e->present = 1;
        // Keep the order of these adds: dxfd_layer_to_model takes the target at the head of the
        // entry as the layer's first and the others as further ones.
        for (DxfDesignLayer* d = l->further; d; d = d->next)
            lyr_import_map_add(e, d->layer);
        if (l->first)
            lyr_import_map_add(e, l->first);
    }
}

void dxfd_fonts_from_model()
{
    // Does nothing when there is no font table.
    int k = 0;
    for (DxfFontFile* f = g_dxfd.model->fonts; f && g_dxfd.fonts && k < g_dxfd.fonts->count; f = f->next, ++k) {
        fontmap_set_name(g_dxfd.fonts, k, f->name);
        fontmap_set_font(g_dxfd.fonts, k, f->font);
    }
}

// Sets the DXF layer's design layers to the entry's (none: a new layer named
// after it is made when converting); false when memory ran out.
bool dxfd_layer_to_model(DxfLayer* l, const ImportLayerMap* e)
{
    // The old chain is released before the new one is built; next is read first because d is gone
    // after the release.
    for (DxfDesignLayer* d = l->further; d;) {
        DxfDesignLayer* next = d->next;
        dxf_release(d);
        d = next;
    }
    l->further = nullptr;
    l->first = nullptr;
    l->mapped = e->count > 0;
    // Stays -1 when the entry has no targets.
    l->first_number = -1;
    DxfDesignLayer** tail = &l->further;
    for (ImportLayerTarget* t = e->targets; t; t = t->next) {
        // The first target goes into the layer itself; only the second and later ones need a node
        // in the further list.
        if (!l->first) {
            l->first = t->layer;
            l->first_number = lyr_number(t->layer);
            continue;
        }
        // On failure the layer keeps the targets copied so far. The node's next is not set here,
        // so the list's end relies on dxf_alloc giving it as null.
        DxfDesignLayer* d = dxf_alloc<DxfDesignLayer>();
        if (!d)
            return false;
        d->layer = t->layer;
        d->number = lyr_number(t->layer);
        *tail = d;
        tail = &d->next;
    }
    return true;
}

void dxfd_fill(HWND dlg)
{
    DxfModel* m = g_dxfd.model;
    // Must come before dxfd_unit_refresh, which takes the unit from these buttons and writes it to
    // the model.
    CheckRadioButton(dlg, kDxfdMils, kDxfdInch, m->unit == 0 ? kDxfdMils : m->unit == 2 ? kDxfdInch : kDxfdMm);
    dxfd_unit_refresh(dlg);
    CheckRadioButton(dlg, kDxfdSolid, kDxfdExplodeStyles, m->explode_line_types ? kDxfdExplodeStyles : kDxfdSolid);
    // The choice between solid and exploded line styles is enabled only if some line type has more
    // than one element.
    bool dashed = false;
    for (DxfLineType* t = m->line_types; t; t = t->next)
        dashed |= t->count > 1;
    for (int id = kDxfdLineGroup; id <= kDxfdExplodeStyles; ++id)
        if (id != kDxfdLineWidth)
            EnableWindow(GetDlgItem(dlg, id), dashed ? 1 : 0);
    CheckRadioButton(dlg, kDxfdByDeviation, kDxfdByAngle, m->sect_by_angle ? kDxfdByAngle : kDxfdByDeviation);
    CheckRadioButton(dlg, kDxfdBreakDown, kDxfdCompress, m->compress_blocks ? kDxfdCompress : kDxfdBreakDown);
    char text[64];
    str_format(text, sizeof text, "%3.2lf", m->sect_angle);
    SetDlgItemText(dlg, kDxfdAngle, text);
    CheckDlgButton(dlg, kDxfdFillClosed, m->fill_closed ? 1 : 0);
    CheckDlgButton(dlg, kDxfdSquareLines, m->square_to_poly ? 1 : 0);
    char editor[64];
    ui_title_editor_name(g_dxfd.app, editor);
    SetDlgItemText(dlg, kDxfdEditorName, editor);
    dxfd_show_scale(dlg);
    // An offset within kDxfEps of zero on both axes shows no text. From 100000 up on either axis,
    // both numbers switch to exponent form to keep the text short: 250000 becomes 2.500000E+05.
    if (std::fabs(m->offset_x) > kDxfEps || std::fabs(m->offset_y) > kDxfEps) {
        const bool big = std::fabs(m->offset_x) >= 100000 || std::fabs(m->offset_y) >= 100000;
        str_format(text, sizeof text, big ? "Data will be offset by %E:%E" : "Data will be offset by %5.2lf:%5.2lf",
                   m->offset_x, m->offset_y);
        SetDlgItemText(dlg, kDxfdOffset, text);
    } else {
        SetDlgItemText(dlg, kDxfdOffset, "");
    }
    // The flash threshold matters only to blocks, so its field and labels are disabled along with
    // the list button when no block can be listed.
    const int with_blocks = g_dxfd.blocks.empty() ? 0 : 1;
    for (int id : {kDxfdBlockList, kDxfdFlashThreshold, kDxfdThresholdLabel, kDxfdUnitLabel})
        EnableWindow(GetDlgItem(dlg, id), with_blocks);
    CheckDlgButton(dlg, kDxfdMapOne, m->map_to_one ? 1 : 0);
    // While all layers map to one, the separate layer mapping is locked; dxfd_map_to_one keeps the
    // same rule.
    EnableWindow(GetDlgItem(dlg, kDxfdLayerMap), m->map_to_one ? 0 : 1);
    // The button is disabled without a font table, which is why dxfd_font_mapping can use the
    // table unchecked.
    EnableWindow(GetDlgItem(dlg, kDxfdFontMap), g_dxfd.fonts ? 1 : 0);
    SetDlgItemText(dlg, kDxfdFontsDefaulted, m->fonts_defaulted ? "Fonts Defaulted" : "");
}

void dxfd_init(HWND dlg)
{
    for (int id : {kDxfdScaleDxf, kDxfdScaleDesign, kDxfdAngle, kDxfdDeviation, kDxfdFlashThreshold,
                   kDxfdCircleThreshold, kDxfdTextWidth, kDxfdLineWidth})
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kDxfdFieldChars, 0);
    dxfd_fill(dlg);
}

// Sends one option command through the macro layer. Only the scale command at the end of dxfd_ok
// needs the second argument.
void dxfd_post(int id, int a1, int a2 = 0)
{
    cmd_macro_post(g_dxfd.app, id, a1, a2, 0, 0, 0, nullptr);
}

// Resets the scale to the largest allowed one after a refused scale.
void dxfd_scale_refused(HWND dlg, int message, bool focus)
{
    dxf_message(message);
    if (focus)
        SetFocus(GetDlgItem(dlg, kDxfdScaleDxf));
    // This command takes the scale in hundredths, cut to a whole number: 2.54 is posted as 254.
    // The dialog stays open, since the callers return without ending it.
    dxfd_post(10804, static_cast<int>(std::trunc(g_dxfd.largest_scale * 100)));
    dxfd_show_scale(dlg);
}

// Posts the options one by one and closes the dialog only when every field was accepted. Options
// posted before a field is refused are not taken back; the next OK simply posts them all again.
void dxfd_ok(HWND dlg)
{
    DxfModel* m = g_dxfd.model;
    dxfd_post(10816, m->unit);
    dxfd_post(10805, IsDlgButtonChecked(dlg, kDxfdFillClosed) ? 1 : 0);
    dxfd_post(10806, IsDlgButtonChecked(dlg, kDxfdSquareLines) ? 1 : 0);
    dxfd_post(10807, IsDlgButtonChecked(dlg, kDxfdExplodeStyles) ? 1 : 0);
    dxfd_post(10808, IsDlgButtonChecked(dlg, kDxfdByDeviation) ? 0 : 1);
    dxfd_post(10809, IsDlgButtonChecked(dlg, kDxfdBreakDown) ? 0 : 1);
    struct Field {
        int id, command;
    };
    const Field fields[] = {{kDxfdCircleThreshold, 10810}, {kDxfdLineWidth, 10811}, {kDxfdTextWidth, 10812},
                            {kDxfdFlashThreshold, 10813},  {kDxfdAngle, 10814},     {kDxfdDeviation, 10815}};
    bool failed = false;
    for (const Field& f : fields) {
        // An empty field posts nothing, so its option keeps its present value.
        if (dxfd_field_empty(dlg, f.id))
            continue;
        double v = 0;
        // A bad number does not stop the loop at once: good fields after it are still posted, and
        // the focus ends on the last bad one.
        if (!dxfd_field(dlg, f.id, &v)) {
            SetFocus(GetDlgItem(dlg, f.id));
            failed = true;
            if (f.id == kDxfdDeviation)
                return;
            continue;
        }
        // The angle is posted in hundredths, so 22.5 becomes 2250; the other fields go out in
        // database units.
        dxfd_post(f.command, f.id == kDxfdAngle ? static_cast<int>(std::trunc(v * 100)) : unit_to_db(v, m->unit));
    }
    if (failed)
        return;
    double dxf = 0, design = 0;
    if (!dxfd_field(dlg, kDxfdScaleDxf, &dxf))
        return dxfd_scale_refused(dlg, 100, false);
    // Zero is refused here because the DXF side is the divisor below.
    if (dxf == 0)
        return dxfd_scale_refused(dlg, 101, true);
    if (!dxfd_field(dlg, kDxfdScaleDesign, &design))
        return dxfd_scale_refused(dlg, 102, false);
    // Design units per DXF unit: 1.00 to 25.4 gives 25.4. Only the ratio counts, so 2 to 50.8 is
    // the same scale.
    const double ratio = design / dxf;
    if (ratio > g_dxfd.largest_scale)
        return dxfd_scale_refused(dlg, 103, true);
    int numerator = 0, denominator = 1;
    // Macro arguments are whole numbers, so the ratio travels as a fraction; 0.254 is posted as
    // 254 and 1000.
    dxf_scale_fraction(ratio, &numerator, &denominator);
    dxfd_post(10986, numerator, denominator);
    EndDialog(dlg, 1);
}

// Takes the values from the controls rather than the model, so edits not yet confirmed with OK are
// saved too. The unit can come from the model because dxfd_unit_refresh has already stored it
// there.
void dxfd_save_defaults(HWND dlg)
{
    DxfModel* m = g_dxfd.model;
    char text[64];
    auto put_int = [&](const char* key, int v) {
        str_format(text, sizeof text, "%d", v);
        ini_write("DXFIMPORT", key, text);
    };
    put_int("DXFIN_UNIT", m->unit);
    put_int("DXFIN_FILLCLOSEDPOLY", IsDlgButtonChecked(dlg, kDxfdFillClosed) ? 1 : 0);
    put_int("DXFIN_SQUARELINETOPOLY", IsDlgButtonChecked(dlg, kDxfdSquareLines) ? 1 : 0);
    put_int("DXFIN_EXPLODELINETYPES", IsDlgButtonChecked(dlg, kDxfdSolid) ? 0 : 1);
    struct LengthKey {
        const char* key;
        int id;
    };
    const LengthKey lengths[] = {{"DXFIN_CIRCLETHRESHOLD", kDxfdCircleThreshold},
                                 {"DXFIN_DEFAULTLINEWIDTH", kDxfdLineWidth},
                                 {"DXFIN_TEXTLINEWIDTH", kDxfdTextWidth},
                                 {"DXFIN_FLASHTHRESHOLD", kDxfdFlashThreshold},
                                 {"BOARDSHOPINI_DXFIN_SECTORIZEDIST", kDxfdDeviation}};
    // Lengths are written in database units, so they do not depend on the saved unit. A field that
    // is empty or not a number is skipped and its key keeps the earlier value.
    for (const LengthKey& k : lengths) {
        std::int32_t v = 0;
        if (!dxfd_length(dlg, k.id, &v))
            continue;
        str_format(text, sizeof text, "%ld", static_cast<long>(v));
        ini_write("DXFIMPORT", k.key, text);
    }
    double angle = 0;
    // Goes through whole hundredths, the same form in which dxfd_ok posts the angle, and is
    // written back as a decimal number.
    if (dxfd_field(dlg, kDxfdAngle, &angle)) {
        str_format(text, sizeof text, "%lf",
                   dxf_sectangle_normalise(static_cast<int>(std::trunc(angle * 100))) * 0.01);
        ini_write("DXFIMPORT", "DXFIN_SECTORIZEANGLE", text);
    }
    put_int("DXFIN_SECTORIZEBYANGLE", IsDlgButtonChecked(dlg, kDxfdByDeviation) ? 0 : 1);
    put_int("BOARDSHOPINI_DXFIN_COMPRESSBLK", IsDlgButtonChecked(dlg, kDxfdBreakDown) ? 0 : 1);
    MessageBox(dlg, "Current settings are saved as defaults.", "Info", MB_OK | MB_TASKMODAL);
}

void dxfd_map_to_one(HWND dlg)
{
    DxfModel* m = g_dxfd.model;
    m->map_to_one = m->map_to_one ? 0 : 1;
    EnableWindow(GetDlgItem(dlg, kDxfdLayerMap), m->map_to_one ? 0 : 1);
    // When switched off, the model's layers keep the targets they have, and the entries are
    // refreshed from them for the mapping dialog.
    if (!m->map_to_one) {
        dxfd_layers_from_model();
        return;
    }
    // The target is the default layer of the first DXF layer, passing over layer0 when it heads
    // the list and another layer follows.
    DxfLayer* source = m->layers;
    if (source == m->layer0 && source && source->next)
        source = source->next;
    LayerRec* target = source ? lyr_find(g_dxfd.app->current_list, source->default_number) : nullptr;
    // If no target was found the entry stays empty, and every DXF layer is then left unmapped.
    ImportLayerMap one{};
    if (target)
        lyr_import_map_add(&one, target);
    for (DxfLayer* l = m->layers; l; l = l->next)
        dxfd_layer_to_model(l, &one);
    // Clearing is fine here: the model's layers took the layer pointers, not the entry's target
    // nodes.
    lyr_import_map_clear(&one);
}

// 0 when the dialog must close as cancelled.
int dxfd_layer_mapping(HWND dlg)
{
    // A null result leaves the model as it was. The result may be the array passed in or a
    // separate one, and only a separate one is freed here.
    ImportLayerMap* result =
        lyr_import_map_dialog(g_dxfd.app, "DXF", g_dxfd.layers, g_dxfd.layer_count);
    bool copied = true;
    if (result) {
        int k = 0;
        for (DxfLayer* l = g_dxfd.model->layers; l && k < g_dxfd.layer_count && copied; l = l->next, ++k)
            copied = dxfd_layer_to_model(l, &result[k]);
        if (result != g_dxfd.layers)
            lyr_import_map_free(result, g_dxfd.layer_count);
    }
    // Checked after the result is freed, so a failed copy does not leak it.
    if (!copied)
        return 0;
    dxfd_layers_from_model();
    SetFocus(GetDlgItem(dlg, kDxfdOk));
    return 1;
}

void dxfd_font_mapping(HWND dlg)
{
    // When accepted, the fonts are copied to the model by position. Otherwise the table is filled
    // again from the model, dropping the edits.
    if (font_map_dialog(g_dxfd.app, "DXF", g_dxfd.fonts)) {
        int k = 0;
        for (DxfFontFile* f = g_dxfd.model->fonts; f && k < g_dxfd.fonts->count; f = f->next, ++k)
            f->font = fontmap_font(g_dxfd.fonts, k);
    } else {
        dxfd_fonts_from_model();
    }
    SetFocus(GetDlgItem(dlg, kDxfdOk));
}

// ---- the Block List ----

double dxfd_block_size(const DxfBlock* b)
{
    // The longer side of the block's box, times the model's scale, in the model's unit; callers
    // convert it to database units.
    const double w = b->max_x - b->min_x, h = b->max_y - b->min_y;
    return (w > h ? w : h) * g_dxfd.model->scale;
}

// Chooses between explode and flash for a block that follows the threshold. Blocks without the
// threshold flag, and those set to part, are left alone.
void dxfd_evaluate(int i)
{
    int& f = g_dxfd.flags[i];
    if (!(f & kDxfModeThreshold) || !(f & (kDxfModeExplode | kDxfModeFlash)))
        return;
    const DxfBlock* b = g_dxfd.blocks[i];
    const std::int32_t size = unit_to_db(dxfd_block_size(b), g_dxfd.model->unit);
    // The comparison is strict: with a threshold of 100, a size of 99 is flashed and 100 is
    // exploded. A block on several layers is exploded whatever its size.
    const bool flash = size < g_dxfd.model->flash_threshold && !b->multi_layer;
    // Replaces only the two mode bits, so the threshold flag survives.
    f = (f & ~(kDxfModeExplode | kDxfModeFlash)) | (flash ? kDxfModeFlash : kDxfModeExplode);
}

bool dxfd_any_threshold()
{
    for (int f : g_dxfd.flags)
        if (f & kDxfModeThreshold)
            return true;
    return false;
}

// Redraws the eight visible rows from the flags. With first_row 5 and 10 blocks, rows 0 to 4 show
// blocks 5 to 9 and the last three are blank and disabled.
void dxfd_show_rows(HWND dlg)
{
    const int count = static_cast<int>(g_dxfd.blocks.size());
    for (int k = 0; k < kDxfdRows; ++k) {
        const int i = g_dxfd.first_row + k;
        const bool present = i < count;
        const int f = present ? g_dxfd.flags[i] : 0;
        const bool threshold = (f & kDxfModeThreshold) != 0;
        const bool multi = present && g_dxfd.blocks[i]->multi_layer;
        CheckDlgButton(dlg, kDxfdRowCheck + k, threshold ? 1 : 0);
        CheckDlgButton(dlg, kDxfdRowRadio + 3 * k, (f & kDxfModeExplode) ? 1 : 0);
        CheckDlgButton(dlg, kDxfdRowRadio + 3 * k + 1, (f & kDxfModeFlash) ? 1 : 0);
        CheckDlgButton(dlg, kDxfdRowRadio + 3 * k + 2, (f & kDxfModePart) ? 1 : 0);
        EnableWindow(GetDlgItem(dlg, kDxfdRowCheck + k), present ? 1 : 0);
        // A row that follows the threshold has its radios locked, because dxfd_evaluate picks the
        // mode. Flash is also locked for a block on several layers, and part when parts are not
        // allowed.
        EnableWindow(GetDlgItem(dlg, kDxfdRowRadio + 3 * k), present && !threshold ? 1 : 0);
        EnableWindow(GetDlgItem(dlg, kDxfdRowRadio + 3 * k + 1), present && !multi && !threshold ? 1 : 0);
        EnableWindow(GetDlgItem(dlg, kDxfdRowRadio + 3 * k + 2),
                     present && g_dxfd.parts_allowed && !threshold ? 1 : 0);
        SetDlgItemText(dlg, kDxfdRowName + k, present ? g_dxfd.blocks[i]->name : "");
        SetDlgItemText(dlg, kDxfdRowSize + k,
                       present ? unit_format_db_trimmed(unit_to_db(dxfd_block_size(g_dxfd.blocks[i]),
                                                                    g_dxfd.model->unit),
                                                        g_dxfd.model->unit, g_dxfd.model->resolution)
                               : "");
    }
}

// Both captions tell what the next press will do, not the present state. The mode button works
// only while threshold_all is 1, that is, after the rows have been unchecked.
void dxfd_show_buttons(HWND dlg)
{
    SetDlgItemText(dlg, kDxfdUncheckAll, g_dxfd.threshold_all ? "Check All" : "Uncheck All");
    static const char* const kModeText[3] = {"Explode All", "Flash All", "Part All"};
    SetDlgItemText(dlg, kDxfdModeAll, kModeText[g_dxfd.mode_all % 3]);
    EnableWindow(GetDlgItem(dlg, kDxfdModeAll), g_dxfd.threshold_all == 1 ? 1 : 0);
}

void dxfd_scrolled(HWND dlg, void*, int, int position, int)
{
    g_dxfd.first_row = position;
    dxfd_show_rows(dlg);
}

// Fills the working flags from the blocks' stored modes and applies the current threshold. Nothing
// reaches the blocks until dxfd_blocks_end accepts.
void dxfd_blocks_load()
{
    for (std::size_t i = 0; i < g_dxfd.blocks.size(); ++i) {
        g_dxfd.flags[i] = g_dxfd.blocks[i]->mode;
        dxfd_evaluate(static_cast<int>(i));
    }
}

void dxfd_blocks_init(HWND dlg)
{
    ui_window_center(dlg);
    // The flags must be loaded before the rows are drawn from them.
    dxfd_blocks_load();
    g_dxfd.threshold_all = g_dxfd_saved_threshold_all;
    g_dxfd.mode_all = g_dxfd_saved_mode_all;
    EnableWindow(GetDlgItem(dlg, kDxfdPartLabel), g_dxfd.parts_allowed ? 1 : 0);
    dxfd_show_buttons(dlg);
    char text[96];
    str_format(text, sizeof text, "Flash Threshold %s",
               unit_format_db_trimmed(g_dxfd.model->flash_threshold, g_dxfd.model->unit, g_dxfd.model->resolution));
    SetDlgItemText(dlg, kDxfdBlockThresholdLabel, text);
    SetDlgItemText(dlg, 1204, dxfd_unit_name(g_dxfd.model->unit));
    SetDlgItemText(dlg, 1205, dxfd_unit_name(g_dxfd.model->unit));
    // Starts at the stored first_row, so reopening the list within one import returns to the same
    // place.
    ui_scroll_register(&g_dxfd.bars, dlg, kDxfdScroll, 2, g_dxfd.first_row, kDxfdRows,
                       static_cast<int>(g_dxfd.blocks.size()), nullptr, dxfd_scrolled);
    dxfd_show_rows(dlg);
}

// Every way out of the Block List passes through here, so the scroll bars are released each time.
// Only OK writes the flags to the blocks and keeps the button states; cancel reloads the flags
// from the blocks.
void dxfd_blocks_end(HWND dlg, int ok)
{
    if (ok) {
        for (std::size_t i = 0; i < g_dxfd.blocks.size(); ++i)
            g_dxfd.blocks[i]->mode = g_dxfd.flags[i];
        g_dxfd_saved_threshold_all = g_dxfd.threshold_all;
        g_dxfd_saved_mode_all = g_dxfd.mode_all;
    } else {
        dxfd_blocks_load();
    }
    ui_scroll_free_all(&g_dxfd.bars);
    EndDialog(dlg, ok);
}

void dxfd_blocks_command(HWND dlg, int id)
{
    const int count = static_cast<int>(g_dxfd.blocks.size());
    if (id >= kDxfdRowCheck && id < kDxfdRowCheck + kDxfdRows) {
        const int i = g_dxfd.first_row + id - kDxfdRowCheck;
        if (i >= count)
            return;
        // Checking a row applies the threshold to it at once and locks the mode button. Unchecking
        // leaves the mode last chosen, and the button comes back only when no row is checked any
        // more.
        g_dxfd.flags[i] ^= kDxfModeThreshold;
        if (g_dxfd.flags[i] & kDxfModeThreshold) {
            dxfd_evaluate(i);
            EnableWindow(GetDlgItem(dlg, kDxfdModeAll), 0);
        } else if (!dxfd_any_threshold()) {
            EnableWindow(GetDlgItem(dlg, kDxfdModeAll), 1);
        }
        dxfd_show_rows(dlg);
        return;
    }
    if (id >= kDxfdRowRadio && id < kDxfdRowRadio + 3 * kDxfdRows) {
        const int i = g_dxfd.first_row + (id - kDxfdRowRadio) / 3;
        // Relies on explode, flash and part being bits 0, 1 and 2, in radio order. Id 1157 is 7
        // past the base: row 7 / 3 = 2, mode 1 << 1, flash.
        const int mode = 1 << ((id - kDxfdRowRadio) % 3);
        if (i < count && !(mode == kDxfModeFlash && g_dxfd.blocks[i]->multi_layer))
            g_dxfd.flags[i] = mode;
        // Redrawn even when the choice was refused, so the radios go back to the mode in force.
        dxfd_show_rows(dlg);
        return;
    }
    if (id == kDxfdUncheckAll) {
        for (int i = 0; i < count; ++i) {
            // threshold_all set means the button read "Check All": each row gets the flag and is
            // evaluated. Otherwise the flag is cleared and the modes stay as they are.
            if (g_dxfd.threshold_all) {
                g_dxfd.flags[i] |= kDxfModeThreshold;
                dxfd_evaluate(i);
            } else {
                g_dxfd.flags[i] &= ~kDxfModeThreshold;
            }
        }
        g_dxfd.threshold_all = g_dxfd.threshold_all ? 0 : 1;
        dxfd_show_buttons(dlg);
        dxfd_show_rows(dlg);
        return;
    }
    if (id == kDxfdModeAll) {
        static const int kModes[3] = {kDxfModeExplode, kDxfModeFlash, kDxfModePart};
        const int mode = kModes[g_dxfd.mode_all % 3];
        // Blocks on several layers are passed over by Flash All and keep their flags.
        for (int i = 0; i < count; ++i)
            if (!(mode == kDxfModeFlash && g_dxfd.blocks[i]->multi_layer))
                g_dxfd.flags[i] = mode;
        // Steps to the mode for the next press: explode, flash, part and round again, or just
        // explode and flash when parts are not allowed.
        g_dxfd.mode_all = g_dxfd.mode_all == 0 ? 1 : g_dxfd.mode_all == 1 && g_dxfd.parts_allowed ? 2 : 0;
        dxfd_show_buttons(dlg);
        dxfd_show_rows(dlg);
        return;
    }
    if (id == kDxfdOk || id == IDOK)
        dxfd_blocks_end(dlg, 1);
    else if (id == kDxfdCancel || id == IDCANCEL)
        dxfd_blocks_end(dlg, 0);
}

LRESULT dxfd_blocks_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        dxfd_blocks_init(dlg);
        return TRUE;
    case WM_VSCROLL:
        ui_scroll_message(&g_dxfd.bars, dlg, msg, wp, lp);
        return TRUE;
    // Closing the window counts as cancel and must also go through dxfd_blocks_end, which frees
    // the scroll bars.
    case WM_CLOSE:
        dxfd_blocks_end(dlg, 0);
        return TRUE;
    case WM_COMMAND:
        dxfd_blocks_command(dlg, LOWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

void dxfd_block_list(HWND dlg)
{
    if (!dxfd_field_empty(dlg, kDxfdFlashThreshold)) {
        std::int32_t v = 0;
        if (!dxfd_length(dlg, kDxfdFlashThreshold, &v)) {
            SetFocus(GetDlgItem(dlg, kDxfdFlashThreshold));
            SetFocus(GetDlgItem(dlg, kDxfdBlockList));
            return;
        }
        // Stored before the list opens, since the list decides flash or explode from the model's
        // threshold. An empty field keeps the threshold already there.
        g_dxfd.model->flash_threshold = v;
    }
    AppState* app = g_dxfd.app;
    const int ok = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "DXF_BLOCKS_DLG", dlg,
                                      dxfd_blocks_proc, 0));
    SetFocus(GetDlgItem(dlg, ok == 1 ? kDxfdOk : kDxfdBlockList));
}

LRESULT dxfd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        dxfd_init(dlg);
        return TRUE;
    }
    if (msg == WM_CLOSE) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    switch (id) {
    case kDxfdMils:
    case kDxfdMm:
    case kDxfdInch:
        // The button is set first because dxfd_unit_refresh reads the unit from it.
        CheckRadioButton(dlg, kDxfdMils, kDxfdInch, id);
        dxfd_unit_refresh(dlg);
        return TRUE;
    case kDxfdMapOne:
        dxfd_map_to_one(dlg);
        return TRUE;
    case kDxfdLayerMap:
        // A zero means the layers could not be copied, so the import ends as cancelled.
        if (!dxfd_layer_mapping(dlg))
            EndDialog(dlg, 0);
        return TRUE;
    case kDxfdFontMap:
        dxfd_font_mapping(dlg);
        return TRUE;
    case kDxfdBlockList:
        dxfd_block_list(dlg);
        return TRUE;
    case kDxfdSaveDefaults:
        dxfd_save_defaults(dlg);
        return TRUE;
    case kDxfdLoadDefaults:
        // The settings go straight into the model, then every control is filled again from it.
        dxf_settings_load(g_dxfd.model);
        dxfd_fill(dlg);
        return TRUE;
    case kDxfdOk:
    case IDOK:
        dxfd_ok(dlg);
        return TRUE;
    case kDxfdCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Turns a ratio into whole numbers by multiplying both sides by ten until the numerator is whole.
// The fraction is not reduced: 0.254 gives 254 / 1000 and 0.5 gives 5 / 10.
void dxf_scale_fraction(double ratio, int* numerator, int* denominator)
{
    double r = ratio, d = 1;
    // a hair's slack: 0.254 x 10 x 10 x 10 may come out a hair off 254
    auto whole = [](double v) { return std::fabs(v - std::round(v)) <= 1e-9 * (std::fabs(v) > 1 ? std::fabs(v) : 1); };
    // Stops before either side would outgrow an int. A ratio with no finite decimal form ends
    // there: 1/3 gives 333333333 / 1000000000.
    while (!whole(r) && r * 10 < 2147483647.0 && d * 10 < 2147483647.0) {
        r *= 10;
        d *= 10;
    }
    *numerator = static_cast<int>(whole(r) ? std::round(r) : std::trunc(r));
    *denominator = static_cast<int>(d);
}

// Runs the dialog modally and returns 1 only for OK; cancel and a failed layer table both give 0.
// The tables are built before the dialog opens and freed after it closes, so nothing in g_dxfd
// outlives the call.
int dxf_import_dialog(AppState* app, DxfModel* model)
{
    g_dxfd = DxfImportDialogState{};
    g_dxfd.app = app;
    g_dxfd.model = model;
    g_dxfd.parts_allowed = model->parts_allowed;
    for (DxfLayer* l = model->layers; l; l = l->next)
        ++g_dxfd.layer_count;
    g_dxfd.layers = lyr_import_map_new(g_dxfd.layer_count);
    if (!g_dxfd.layers)
        return 0;
    int fonts = 0;
    for (DxfFontFile* f = model->fonts; f; f = f->next)
        ++fonts;
    g_dxfd.fonts = fonts ? fontmap_table_new(fonts) : nullptr;
    // Lists only blocks that have entities and a name not starting with '*', which DXF uses for
    // anonymous blocks. The rest are not offered and keep the mode they have.
    for (DxfBlock* b = model->blocks; b; b = b->next)
        if (b->entities && b->name && b->name[0] != '*') {
            g_dxfd.blocks.push_back(b);
            g_dxfd.flags.push_back(b->mode);
        }
    // Needs the tables and layer_count from above, which bound the copying.
    dxfd_layers_from_model();
    dxfd_fonts_from_model();
    g_dxfd.largest_scale = dxf_model_fit_scale(model);
    const int ok = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "DXF_IMPORT_DLG",
                                      app->window ? app->window->main : nullptr, dxfd_proc, 0));
    lyr_import_map_free(g_dxfd.layers, g_dxfd.layer_count);
    fontmap_table_free(g_dxfd.fonts);
    // Drops the pointers to the freed tables and to the model, which belongs to the caller.
    g_dxfd = DxfImportDialogState{};
    return ok == 1 ? 1 : 0;
}
