// PADS export: pad shape fields, the *VIA* section and the pad-stack blocks
// of decal terminals.
#include <cmath>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_export.h"

namespace {

// Cuts only at the top: zero and negative sizes come back as they are. Exceeding the limit also
// sets a flag in the shared g_padsx state, which nothing here clears, so one oversized pad marks
// the whole run.
std::int32_t padsx_pad_cut(std::int32_t size)
{
    if (size > kPadsxMaxPad) {
        g_padsx.warn_pad_clamped = 1;
        return kPadsxMaxPad;
    }
    return size;
}

// These two values are compared with layer->type, not with the level numbers written to the file.
// An outer side with no entry of its type gets a filler line, level -2 for top and 0 for bottom.
constexpr int kStackTop = 0;
constexpr int kStackBottom = 3;

// A null record and an entry without a layer both count as no match, so the callers then write the
// filler line.
bool padsx_has_type(const CadPadstackRecord* record, int type)
{
    for (const CadPadEntry* e = record ? record->pads : nullptr; e; e = e->next)
        if (e->layer && e->layer->type == type)
            return true;
    return false;
}

ApertureTable* padsx_table(AppState* app) { return app ? app->apertures : nullptr; }

// the simple shape of one pad-stack entry; 1 when its aperture cannot be had
int padsx_simple_shape(AppState* app, const CadDcodeChild* shape, std::FILE* stream)
{
    // A missing shape or aperture returns 1, which the callers treat like a write error, so one
    // unresolved pad stops the section.
    Aperture* aperture = shape ? apt_table_get(padsx_table(app), shape->dcode) : nullptr;
    if (!aperture)
        return 1;
    return apt_export_pads_shape(aperture, stream, shape->rotation);
}

}  // namespace

// ---- shape fields ----

int pads_shape_round(std::int32_t diameter, std::FILE* stream)
{
    // The put calls return nonzero on failure, so the || chain writes the fields in order, stops
    // at the first failure and yields 1.
    return pads_put_coord(padsx_pad_cut(diameter), stream) || pads_put_text("R", stream);
}

// Skips padsx_pad_cut, so a large diameter goes out whole and raises no clamp warning.
int pads_shape_round_unclamped(std::int32_t diameter, std::FILE* stream)
{
    return pads_put_coord(diameter, stream) || pads_put_text("R", stream);
}

// The smaller size is written first as the width and the larger as the length, with the angle
// telling which axis is long. For a = 100 and b = 300 the fields are 100, the type word, 90, 300,
// 0. Equal sizes take angle 0.
int pads_shape_finger(const char* type_word, std::int32_t a, std::int32_t b, std::FILE* stream)
{
    return pads_put_coord(a < b ? a : b, stream) || pads_put_text(type_word, stream) ||
           pads_put_int(a < b ? 90 : 0, stream) || pads_put_coord(a < b ? b : a, stream) ||
           pads_put_coord(0, stream);
}

int pads_shape_square_or_rect(std::int32_t x_size, std::int32_t y_size, std::FILE* stream)
{
    x_size = padsx_pad_cut(x_size);
    y_size = padsx_pad_cut(y_size);
    // The sizes are compared after pads_basic, so two that it maps to the same value make a square
    // even if the raw numbers differ. Both are cut first, so two different oversized sides also
    // end up square.
    if (pads_basic(x_size) == pads_basic(y_size))
        return pads_put_coord(x_size, stream) || pads_put_text("S", stream);
    return pads_shape_finger("RF", x_size, y_size, stream);
}

int pads_shape_oval(std::int32_t x_size, std::int32_t y_size, std::FILE* stream)
{
    return pads_shape_finger("OF", padsx_pad_cut(x_size), padsx_pad_cut(y_size), stream);
}

int pads_shape_annular(std::int32_t outer, std::int32_t inner, std::FILE* stream)
{
    const std::int32_t cut = padsx_pad_cut(outer);
    // When the outer diameter is cut, the hole shrinks by the same ratio to keep the ring's
    // proportions. An outer of twice the limit halves the inner. The product is taken in double,
    // as it could overflow 32 bits, and the result is truncated.
    if (cut != outer && outer > 0)
        inner = std::int32_t(double(inner) / double(outer) * double(cut));
    return pads_put_coord(cut, stream) || pads_put_text("A", stream) || pads_put_coord(inner, stream);
}

int pads_shape_odd(std::int32_t largest, std::FILE* stream)
{
    return pads_put_coord(padsx_pad_cut(largest), stream) || pads_put_text("O", stream);
}

// ---- pad-stack levels and the *VIA* section ----

int pads_stack_level(LayerRec* layer)
{
    if (!layer)
        return 30;
    // The number indexes stack_layer directly, so the table and both bounds must be tested before
    // the read. A null layer has no number to look up and takes the fixed level 30.
    if (!g_padsx.stack_layer || layer->number < 0 || layer->number >= g_padsx.layer_slots)
        return kPadsxNotExported;
    return g_padsx.stack_layer[layer->number];
}

// The record must not be null. The number of lines written here has to match the count that
// pads_write_vias has already put in the via's header, so a change to either needs the same change
// in the other.
int pads_write_stack_lines(AppState* app, const CadPadstackRecord* record, std::FILE* stream)
{
    // The -1 line is written in every case; without an inner pad it carries a round shape of size
    // 0.
    if (record->inner) {
        if (pads_put_int(-1, stream) || padsx_simple_shape(app, record->inner, stream) || pads_put_newline(stream))
            return 1;
    } else if (pads_put_text(" -1 ", stream) || pads_put_text(" 0 R", stream) || pads_put_newline(stream)) {
        return 1;
    }
    for (const CadPadEntry* e = record->pads; e; e = e->next)
        if (pads_put_int(pads_stack_level(e->layer), stream) || padsx_simple_shape(app, e->child, stream) ||
            pads_put_newline(stream))
            return 1;
    if (!padsx_has_type(record, kStackBottom) &&
        (pads_put_text(" 0 ", stream) || pads_put_text(" 0 R", stream) || pads_put_newline(stream)))
        return 1;
    if (!padsx_has_type(record, kStackTop) &&
        (pads_put_text(" -2 ", stream) || pads_put_text(" 0 R", stream) || pads_put_newline(stream)))
        return 1;
    return 0;
}

int pads_write_vias(AppState* app, int copper_count, std::FILE* stream)
{
    // the context keeps its vias newest first; they go out as they were made
    std::vector<const CadViaRecord*> vias;
    for (const CadViaRecord* v = g_padsx.cad.vias; v; v = v->next)
        vias.insert(vias.begin(), v);
    for (const CadViaRecord* via : vias) {
        const CadPadstackRecord* record = via->record;
        // A record with a drill but no pads still goes out, made of three filler lines.
        if (!record || (!record->pads && !record->inner && record->drill_size < 1))
            continue;
        std::int32_t drill = record->drill_size;
        // Without a drill, one is derived as 80% of the X size of the first pad, or of the inner
        // pad when the list is empty: 1000000 gives 800000. If that size is missing or rounds to
        // below 1, 330200 is used.
        if (drill < 1) {
            const CadDcodeChild* first = record->pads ? record->pads->child : record->inner;
            const std::int32_t x = first ? apt_table_entry_size_x(padsx_table(app), first->dcode) : 0;
            drill = std::int32_t(std::lround(0.8 * x));
            if (drill < 1)
                drill = 330200;
        }
        // pad_count has to include the inner pad for this to add up. With an inner pad and one top
        // pad it is 2, the missing bottom makes 3, and the lines written are -1, the top pad and
        // 0.
        int lines = record->pad_count;
        if (!padsx_has_type(record, kStackTop))
            ++lines;
        if (!padsx_has_type(record, kStackBottom))
            ++lines;
        if (!record->inner)
            ++lines;
        if (pads_put_text(via->name, stream) || pads_put_coord(drill, stream) || pads_put_int(lines, stream))
            return 1;
        if (record->layer_set) {
            // The bounds start reversed so that the first numbered layer can pull both in. With
            // four copper layers, members 2 and 3 give 2 and 3.
            int low = copper_count, high = 1;
            for (LayerSetMember* m = record->layer_set->first; m; m = m->next) {
                const int n = pads_layer_number(m->layer);
                if (!m->layer || n <= 0)
                    continue;
                low = n < low ? n : low;
                high = n > high ? n : high;
            }
            // A span covering the full copper stack is left out of the header: 1 to 4 of four
            // layers writes nothing.
            if ((low > 1 || high < copper_count) && (pads_put_int(low, stream) || pads_put_int(high, stream)))
                return 1;
        }
        if (pads_put_newline(stream) || pads_write_stack_lines(app, record, stream))
            return 1;
    }
    return 0;
}

// ---- decal pad stacks ----

int pads_put_pad_line(AppState* app, const CadDcodeChild* shape, int level, int pieces_allowed,
                      std::int32_t origin_x, std::int32_t origin_y, int pin, std::int32_t drill,
                      std::int32_t* piece_count, std::FILE* stream, std::FILE* pieces)
{
    ApertureTable* table = padsx_table(app);
    if (!shape || !apt_table_valid_index(table, shape->dcode))
        return pads_shape_square_or_rect(254000, 254000, stream);
    Aperture* aperture = apt_table_get(table, shape->dcode);
    if (pads_put_int(level, stream) ||
        apt_export_pads_pieces(aperture, stream, shape->rotation, pieces_allowed, origin_x, origin_y, drill, level,
                               pin, piece_count, pieces))
        return 1;
    // The pad is still written; only the shared warning flag is set. A pad exactly as large as its
    // drill does not raise it.
    if (drill > 0 && apt_table_entry_max_dimension(table, shape->dcode) < drill)
        g_padsx.warn_pad_small = 1;
    return 0;
}

// Each line ends with the record's drill. Unlike the via section, no -1 line is written when the
// record has no inner pad, so the count on the header line adds only the missing outer sides.
int pads_put_decal_stack(AppState* app, const CadPadstackRecord* record, int pin, int pieces_allowed,
                         std::int32_t origin_x, std::int32_t origin_y, std::int32_t* piece_count, std::FILE* pads,
                         std::FILE* pieces)
{
    const bool top = padsx_has_type(record, kStackTop);
    const bool bottom = padsx_has_type(record, kStackBottom);
    const int lines = record->pad_count + (top ? 0 : 1) + (bottom ? 0 : 1);
    const std::int32_t drill = record->drill_size;
    if (pads_put_text("PAD", pads) || pads_put_int(pin, pads) || pads_put_int(lines, pads) ||
        pads_put_newline(pads))
        return 1;
    // The inner pad is passed 0 for pieces_allowed, whatever the caller asked for.
    if (record->inner &&
        (pads_put_pad_line(app, record->inner, -1, 0, origin_x, origin_y, pin, drill, piece_count, pads, pieces) ||
         pads_put_coord(drill, pads) || pads_put_newline(pads)))
        return 1;
    for (const CadPadEntry* e = record->pads; e; e = e->next)
        if (pads_put_pad_line(app, e->child, pads_stack_level(e->layer), pieces_allowed, origin_x, origin_y, pin,
                              drill, piece_count, pads, pieces) ||
            pads_put_coord(drill, pads) || pads_put_newline(pads))
            return 1;
    if (!top && (pads_put_text(" -2 ", pads) || pads_put_text(" 0 R", pads) || pads_put_coord(drill, pads) ||
                 pads_put_newline(pads)))
        return 1;
    if (!bottom && (pads_put_text(" 0 ", pads) || pads_put_text(" 0 R", pads) || pads_put_coord(drill, pads) ||
                    pads_put_newline(pads)))
        return 1;
    return 0;
}

int pads_put_decal_pad(AppState* app, const CadDcodeChild* shape, int level, int pin, int pieces_allowed,
                       std::int32_t origin_x, std::int32_t origin_y, std::int32_t* piece_count, std::FILE* pads,
                       std::FILE* pieces)
{
    // An outer level needs only the opposite side as filler, so two lines; another level needs
    // both. Level -1, for example, writes -1, -2 and 0.
    const int lines = level == -2 || level == 0 ? 2 : 3;
    if (pads_put_text("PAD", pads) || pads_put_int(pin, pads) || pads_put_int(lines, pads) ||
        pads_put_newline(pads) ||
        pads_put_pad_line(app, shape, level, pieces_allowed, origin_x, origin_y, pin, 0, piece_count, pads,
                          pieces) ||
        pads_put_coord(0, pads) || pads_put_newline(pads))
        return 1;
    if (level != -2 && (pads_put_text(" -2 ", pads) || pads_put_text(" 0 R", pads) || pads_put_coord(0, pads) ||
                        pads_put_newline(pads)))
        return 1;
    if (level != 0 && (pads_put_text(" 0 ", pads) || pads_put_text(" 0 R", pads) || pads_put_coord(0, pads) ||
                       pads_put_newline(pads)))
        return 1;
    return 0;
}

int pads_put_pad_pieces(std::int32_t origin_x, std::int32_t origin_y, int level, int pin, ListHead* items,
                        std::int32_t* count, std::FILE* pieces)
{
    if (level == -1)
        return 0;
    // Turns a stack level back into a layer number. With four copper layers, -2 becomes 1, 0
    // becomes 4 and 2 stays 2, all of kind 0, while level 30 stays 30 and gets kind 1.
    const int layer = level == -2 ? 1 : level == 0 ? g_padsx.copper_count : level;
    const int kind = layer > g_padsx.copper_count ? 1 : 0;
    AppState* app = g_padsx.cad.app;
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item)) {
        std::int32_t added = 0, texts = 0;
        if (pads_put_item_pieces(app, item, app ? app->apertures : nullptr, layer, pin, kind, -origin_x, -origin_y,
                                 0, pieces, nullptr, &added, &texts))
            return 1;
        // count is a running total that the caller must have initialised, and it may be null.
        // After a failure it still holds the pieces of the items finished before it.
        if (count)
            *count += added;
    }
    return 0;
}
