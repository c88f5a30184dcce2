// PADS import, *PCB* section: board parameters (hatch, thermal, reference
// text, teardrops, view), the layer list rebuilt from MAXIMUMLAYER and the
// LAYER DATA, colours, associated layers, and the fixed layers the other
// readers draw on (zero, silk, border).
#include <cstring>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

// PADS layers of the design: 31, or 251 in V4.0; the zero layer follows.
int padsp_layer_total() { return g_pads.version == 7 ? kPadsLayerCount : 31; }

// MAXIMUMLAYER: 1 to 31 copper layers (1 to 250 in V4.0).
int padsp_rebuild_layers(PadsReader* r, std::int32_t max)
{
    // Both limits depend on the version: version 7 rebuilds kPadsLayerCount layers and accepts a
    // maximum up to 250, the others rebuild 31 and accept up to 31.
    const int total = padsp_layer_total();
    // The range check stands before the first change, so a refused value leaves max_layer and the
    // layer list as they were.
    if (max < 1 || max > (g_pads.version == 7 ? 250 : 31)) {
        pads_line_message(r, 247, kSeverityError);
        return kPadsFailed;
    }
    g_pads.max_layer = max;
    // The layer list counts from 0 and pads_layers from 1, hence i for the record and i + 1 for
    // its name. With MAXIMUMLAYER 4, layer 0 becomes top, 1 and 2 internal, 3 bottom, and those
    // from 4 on graphic.
    for (int i = 0; i < total; ++i) {
        LayerRec* layer = lyr_find(r->app->current_list, i);
        if (!layer)
            return kPadsNoMemory;
        // Status 0 is the starting point for each layer; the graphic branch below raises it to 1
        // again, so a second MAXIMUMLAYER line leaves no status behind from the first.
        lyr_change_status(layer, 0);
        if (g_pads.version != 0 && i < g_pads.layer_data_count) {
            char name[31];
            // The name is shortened in a local copy, so the entry in pads_layers keeps its full
            // text. padsp_associate compares against that text later.
            str_copy_n(name, g_pads.pads_layers[i + 1].name, sizeof name);
            // An empty name in the layer data leaves the layer's present name in place.
            if (name[0]) {
                cad_short_layer_name(name);
                str_copy_n(layer->name, name, sizeof layer->name);
            }
        }
        // The test for layer 0 comes before the one for max - 1. With MAXIMUMLAYER 1 both would
        // match, and the single layer becomes top with no bottom.
        if (i == 0) {
            lyr_put_type(layer, kPadsTypeTop);
        } else if (i == max - 1) {
            lyr_put_type(layer, kPadsTypeBottom);
        } else if (i < max - 1) {
            // The graphic branch stops short of the last layer. With 31 layers and a maximum of 4,
            // layers 4 to 29 become graphic and layer 30 keeps the type it had.
            lyr_put_type(layer, kPadsTypeInternal);
        } else if (i < total - 1) {
            lyr_put_type(layer, kPadsTypeGraphic);
            lyr_change_status(layer, 1);
        }
    }
    return kPadsOk;
}

// Field 0 is the keyword, so the colour of layer i stands in field i + 1. An unreadable field ends
// the colours there: the layers before it keep their new colour and the import goes on.
void padsp_colours(PadsReader* r)
{
    const int total = padsp_layer_total();
    for (int i = 0; i < total; ++i) {
        std::int32_t c = 0;
        if (pads_tok_opt_int(r, i + 1, &c))
            return;
        const int colour = pads_colour(c);
        // A negative result means there is no colour to set, so the layer keeps its own.
        if (colour < 0)
            continue;
        if (LayerRec* layer = lyr_find(r->app->current_list, i)) {
            lyr_change_draw_color(layer, colour);
            lyr_change_flash_color(layer, colour);
        }
    }
}

// The layers named as the copper layer's silk, paste, mask and assembly
// layers take those types; the last match is the association.
void padsp_associate(AppState* app, int copper, const int types[4])
{
    // The index fields point back into pads_layers and are 1-based. They are set even when the
    // layer record itself isn't found.
    PadsLayerInfo& info = g_pads.pads_layers[copper];
    const char* names[4] = {info.assoc_silk, info.assoc_paste, info.assoc_mask, info.assoc_assembly};
    std::int32_t* indexes[4] = {&info.assoc_silk_index, &info.assoc_paste_index, &info.assoc_mask_index,
                                &info.assoc_assembly_index};
    for (int k = 0; k < 4; ++k) {
        if (!names[k][0])
            continue;
        // The search doesn't stop at the first match: layers with the same name all take the type,
        // while the index ends up on the highest number.
        for (int n = 1; n <= g_pads.layer_data_count && n < kPadsLayerCount; ++n) {
            if (std::strcmp(g_pads.pads_layers[n].name, names[k]) != 0)
                continue;
            if (LayerRec* layer = pads_layer(app, n))
                lyr_put_type(layer, types[k]);
            *indexes[k] = n;
        }
    }
}

// Appends a layer at the end of the current list. A null name leaves the name that lyr_new_last
// gave it, and a null result tells the caller that no layer could be made.
LayerRec* padsp_new_layer(AppState* app, int type, const char* name)
{
    LayerRec* layer = lyr_new_last(app->current_list);
    if (!layer)
        return nullptr;
    lyr_put_type(layer, type);
    if (name)
        str_copy_n(layer->name, name, sizeof layer->name);
    return layer;
}

// Runs after the associations, because it looks for silk layers by type: a layer that the file
// associated as silk is reused, and a new one is made only when there is none.
int padsp_fixed_layers(AppState* app)
{
    pads_pair_top_bottom(app);
    // the zero layer first: it has its own number, one past the PADS layers,
    // and the new layers below go above it
    g_pads.zero_layer = lyr_find(app->current_list, padsp_layer_total());
    if (!g_pads.zero_layer)
        return kPadsNoMemory;
    lyr_put_type(g_pads.zero_layer, kPadsTypeGraphic);
    str_copy_n(g_pads.zero_layer->name, "PadsZeroLyr", sizeof g_pads.zero_layer->name);
    // The top silk layer is kept in g_pads for later use; for the bottom one it is enough that a
    // layer of that type exists.
    g_pads.silk_top_layer = lyr_first_of_type(app->current_list, kPadsTypeSilkTop);
    if (!g_pads.silk_top_layer)
        g_pads.silk_top_layer = padsp_new_layer(app, kPadsTypeSilkTop, nullptr);
    if (!g_pads.silk_top_layer)
        return kPadsNoMemory;
    if (!lyr_first_of_type(app->current_list, kPadsTypeSilkBottom) &&
        !padsp_new_layer(app, kPadsTypeSilkBottom, nullptr))
        return kPadsNoMemory;
    // The border layer is made without a search for an existing one, so this function is meant to
    // run once per import.
    return padsp_new_layer(app, kPadsTypeBorder, "PadsBorderLyr") ? kPadsOk : kPadsNoMemory;
}

}  // namespace

// The link is set in both directions, so either side leads to the other. It uses the first layer
// of each type and must follow the rebuild that hands out those types.
void pads_pair_top_bottom(AppState* app)
{
    LayerRec* top = lyr_first_of_type(app->current_list, kPadsTypeTop);
    LayerRec* bottom = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    // a board without one of the two sides has no partners to pair
    if (!top || !bottom)
        return;
    lyr_put_partner(top, bottom);
    lyr_put_partner(bottom, top);
}

int pads_read_pcb(PadsReader* r)
{
    // The defaults are set before the first line is read, so a parameter that the section doesn't
    // name keeps them, and nothing remains from an earlier import.
    g_pads.hatch_angle = 0;
    g_pads.hatch_grid = 1270000;
    g_pads.thermal_width = 254000;
    g_pads.ref_text_height = 1270000;
    g_pads.ref_text_width = 127000;
    g_pads.teardrop_flags = 0;  // no TEARDROP line: teardrops drawn
    // Stays 0 without a MAXIMUMLAYER line, which switches off the association step after the loop.
    g_pads.max_layer = 0;
    // The loop stops on the next section's keyword line without reading past it, so the caller
    // finds that line still current.
    while (pads_next_line(r) && pads_keyword_code(r->line) == 0) {
        if (r->token_kinds[0] != kPadsTokWord) {
            import_skip(r->line_number, "the *PCB* line \"%.40s\", which begins with no keyword, was passed over",
                        r->tokens[0]);
            continue;
        }
        const char* key = r->tokens[0];
        std::int32_t value = 0, x = 0, y = 0;
        double real = 0.0;
        // a parameter given but not readable is damage, not a default
        const auto given = [r](int i) { return i < r->token_count; };
        // Three outcomes per field: readable sets the value, missing keeps the default, given but
        // unreadable stores the field number here and fails the section below.
        int bad = 0;  // the field given but not readable
        if (std::strcmp(key, "MAXIMUMLAYER") == 0) {
            if (pads_tok_int(r, 1, &value) == 0) {
                // The result is passed on unchanged, so running out of memory stays distinct from
                // a value out of range.
                const int result = padsp_rebuild_layers(r, value);
                if (result)
                    return result;
            } else {
                bad = given(1) ? 1 : 0;
            }
        } else if (std::strcmp(key, "HATCHANG") == 0) {
            if (pads_tok_int(r, 1, &value) == 0) {
                // The angle is reduced to two cases: 0 keeps the default of 0, and any other
                // value, 30 or 90 alike, gives 45.
                if (value != 0)
                    g_pads.hatch_angle = 45;
            } else {
                bad = given(1) ? 1 : 0;
            }
        } else if (std::strcmp(key, "HATCHGRID") == 0) {
            if (pads_tok_coord(r, 1, &value) == 0)
                g_pads.hatch_grid = value;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "PLANEFLAGS") == 0) {
            // Field 14 exists only when the line has at least 15 tokens; a shorter line leaves
            // plane_strip as it is. Only its first character counts.
            if (r->token_count > 14)
                g_pads.plane_strip = r->tokens[14][0] == 'N' ? 0 : 1;
        } else if (std::strcmp(key, "THERLINEWID") == 0) {
            if (pads_tok_coord(r, 1, &value) == 0)
                g_pads.thermal_width = value;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "TEARDROP") == 0) {
            if (pads_tok_int(r, 1, &value) == 0)
                g_pads.teardrop_flags = value;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "SCALE") == 0) {
            if (pads_tok_double(r, 1, &real) == 0)
                g_pads.scale = real;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "ORIGIN") == 0) {
            if (pads_tok_coord_pair(r, 1, &x, &y) == 0)
                g_pads.origin_x = x, g_pads.origin_y = y;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "WINDOWCENTER") == 0) {
            if (pads_tok_coord_pair(r, 1, &x, &y) == 0)
                g_pads.window_centre_x = x, g_pads.window_centre_y = y;
            else
                bad = given(1) ? 1 : 0;
        } else if (std::strcmp(key, "TRKCOL") == 0) {
            // The colours are matched to layers by position alone, so a line with another number
            // of fields would give colours to the wrong layers. It is noted and skipped instead.
            if (r->token_count == g_pads.layer_line_tokens)
                padsp_colours(r);
            else
                import_skip(r->line_number, "a TRKCOL line of %d fields, not the %d of the file's layers, was passed over",
                            r->token_count, g_pads.layer_line_tokens);
        } else if (std::strcmp(key, "REFNAMESIZE") == 0) {
            if (pads_tok_coord(r, 1, &value) == 0)
                g_pads.ref_text_height = value;
            else
                bad = given(1) ? 1 : 0;
            // The width is read even when the height failed, and bad keeps the first failing
            // field: if both are unreadable, field 1 is reported.
            if (pads_tok_coord(r, 2, &value) == 0)
                g_pads.ref_text_width = value;
            else
                bad = bad ? bad : given(2) ? 2 : 0;
        } else {
            import_skip(r->line_number, "the *PCB* parameter %.40s was passed over", key);
        }
        if (bad) {
            // When value_error is already set, no second message is given here; the section fails
            // in both cases.
            if (!r->value_error)
                pads_number_error(r, bad);
            return kPadsFailed;
        }
    }
    AppState* app = r->app;
    if (g_pads.version != 0 && g_pads.max_layer > 0) {
        static const int kTop[4] = {kPadsTypeSilkTop, kPadsTypePasteTop, kPadsTypeMaskTop, kPadsTypeRefdesTop};
        static const int kBottom[4] = {kPadsTypeSilkBottom, kPadsTypePasteBottom, kPadsTypeMaskBottom,
                                       kPadsTypeRefdesBottom};
        // The outer copper layers hand their types to their associated layers: PADS layer 1 for
        // the top side and max_layer for the bottom. This has to come before padsp_fixed_layers,
        // which would otherwise add silk layers of its own.
        padsp_associate(app, 1, kTop);
        padsp_associate(app, g_pads.max_layer, kBottom);
        if (g_pads.pads_layers[1].plane_kind == 1 || g_pads.pads_layers[g_pads.max_layer].plane_kind == 1)
            pads_warn_once(10);
    }
    return padsp_fixed_layers(app);
}

// Turns the collected parameters into drawing settings. It needs the final reference text sizes
// and teardrop flags, so it belongs after pads_read_pcb.
int pads_after_pcb(AppState* app)
{
    TextStyle& style = g_pads.text_style;
    style.height = g_pads.ref_text_height;
    // Ascent and descent are added in 64 bits; without a font the sum is 0 and the spacing below
    // falls to 0 instead of dividing by zero.
    const std::int64_t full = style.font ? std::int64_t(style.font->ascent) + style.font->descent : 0;
    // Spacing is 5 font units scaled to the text height. With a height of 1270000 and ascent plus
    // descent of 100 it is 1270000 * 5 / 100 = 63500.
    style.char_space = full > 0 ? static_cast<std::int32_t>(std::int64_t(g_pads.ref_text_height) * 5 / full) : 0;
    style.slant = 0.0;
    style.x_scale = font_width_factor;
    g_pads.refdes_dcode = apt_table_find_or_add_shape(app->apertures, 1, g_pads.ref_text_width,
                                                      g_pads.ref_text_width, 0.0, nullptr, nullptr);
    // Bit 19 switches teardrops off: flags of 524288 give 0, while the default of 0 gives 1.
    g_pads.teardrops_on = (g_pads.teardrop_flags >> 19) & 1 ? 0 : 1;
    // From here on pads_require_pcb lets the sections that depend on these settings through.
    g_pads.pcb_seen = 1;
    return kPadsOk;
}

// Returns 0 when the board parameters are in place; otherwise it reports message 245 and returns
// 1, so the caller can stop.
int pads_require_pcb(PadsReader* r)
{
    (void)r;
    if (g_pads.pcb_seen)
        return 0;
    pads_message(245, kSeverityError);
    return 1;
}

// Adds a back partner for the zero layer, but only when at least one component is mirrored; a
// board with none gets no extra layer.
void pads_add_zero_back(AppState* app)
{
    bool bottom = false;
    ListHead* components = dsn_component_list(app);
    for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = c->next)
        if (cmp_mirror(c) != 0)
            bottom = true;
    // the zero layer is gone when the removal of unused layers took it
    bool zero_kept = false;
    // The stored pointer is only compared with the list's records, not followed, because the
    // record behind it may no longer exist.
    for (LayerRec* l = lyr_first(app->current_list); l && !zero_kept; l = lyr_next(l))
        zero_kept = l == g_pads.zero_layer;
    // Cleared even when no back layer is needed, so later code can't use a layer that has left the
    // list.
    if (!zero_kept)
        g_pads.zero_layer = nullptr;
    if (!bottom || !g_pads.zero_layer)
        return;
    g_pads.zero_back_layer = padsp_new_layer(app, kPadsTypeGraphic, "PadsZeroBack");
    if (!g_pads.zero_back_layer)
        return;
    lyr_put_partner(g_pads.zero_layer, g_pads.zero_back_layer);
    lyr_put_partner(g_pads.zero_back_layer, g_pads.zero_layer);
}

// Pairs are linked only when both types are present, so a type with just one side keeps the
// partner it had. The first layer of each type stands for its side.
void pads_pair_partners(AppState* app)
{
    static const int kPairs[5][2] = {
        {kPadsTypeTop, kPadsTypeBottom},
        {kPadsTypeSilkTop, kPadsTypeSilkBottom},
        {kPadsTypeMaskTop, kPadsTypeMaskBottom},
        {kPadsTypeRefdesTop, kPadsTypeRefdesBottom},
        {kPadsTypePasteTop, kPadsTypePasteBottom},
    };
    for (const auto& pair : kPairs) {
        LayerRec* a = lyr_first_of_type(app->current_list, pair[0]);
        LayerRec* b = lyr_first_of_type(app->current_list, pair[1]);
        if (a && b) {
            lyr_put_partner(a, b);
            lyr_put_partner(b, a);
        }
    }
}
