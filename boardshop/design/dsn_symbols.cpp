// Symbol library sections: "*SYMBOL_LIBRARY" with its layer table
// "*SYM_LYRS" and one "*SYMBOL" record per symbol (graphics, pads, drill hits
// and drill sequences), and the reader of whole symbol library files. Symbol
// items and pads are bound to layer types, so a symbol fits any layer stack.
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

constexpr int kSymNameChars = 256;
constexpr int kSymPadFields = 6;
// The border spacing of a symbol made from drawn data; written only when
// set, so files of symbols without one read the same everywhere.
constexpr const char* kSymSpacingWord = "SYMBOL_SPACING";

int sym_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }
int sym_is_exactly(const char* word, int keyword) { return std::strcmp(word, dsn_keyword(keyword)) == 0; }

// 1 when a symbol instance of the panel places the symbol
int sym_placed_on_panel(AppState* app, SymbolDef* symbol)
{
    ListHead* instances = sym_inst_list_of_panel(app);
    for (SymInst* inst = instances ? static_cast<SymInst*>(instances->first) : nullptr; inst;
         inst = sym_inst_next(inst))
        if (sym_inst_symbol(inst) == symbol)
            return 1;
    return 0;
}

// Reads pad records into the list until a record's first field does not
// parse; layer_of gives the record's layer. 0 at the end word, 1 when a
// record failed to parse, 9 when the load was cancelled. The section's head
// counts its pads: another number of records is a damaged section (a pad
// line lost or doubled).
template <class LayerOf>
int sym_read_pad_records(AppState* app, ListHead* pads, std::FILE* stream, int mode, int end_keyword,
                         int dcode_field, LayerOf layer_of)
{
    const long head_at = std::ftell(stream);
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 1;
    std::int32_t read = 0;
    for (;; ++read) {
        std::int32_t f[kSymPadFields] = {0, 0, 0, 0, 0, 0};
        const long record_at = std::ftell(stream);
        if (!dsn_read_int(stream, &f[0])) {
            char word[128];
            long at = std::ftell(stream);
            if (dsn_read_word(stream, word, sizeof word) && sym_is(word, end_keyword)) {
                if (read == count)
                    return 0;
                dsn_fault_at(stream, head_at, "the symbol pad section counts %ld pads and holds %ld", long(count),
                             long(read));
                return 1;
            }
            // neither a pad nor the section's end: a damaged record
            dsn_fault(stream, "a symbol pad record starts with \"%.40s\", not a number", word);
            std::fseek(stream, at, SEEK_SET);
            return 1;
        }
        if (!import_coord_ok(double(f[0])))
            dsn_fault(stream, "the X coordinate %ld of a symbol pad lies beyond the database", long(f[0]));
        // the record's line holds its fields, all of them
        const long after_x = std::ftell(stream);
        std::fseek(stream, record_at, SEEK_SET);
        const int whole = dsn_record_line(stream, "symbol pad", kSymPadFields, kSymPadFields);
        std::fseek(stream, after_x, SEEK_SET);
        if (!whole || dsn_read_coords(stream, f + 1, 1) != 1 ||
            dsn_read_ints(stream, f + 2, kSymPadFields - 2) != kSymPadFields - 2)
            return 1;
        int dcode = f[dcode_field];
        if (mode != 0 && app->apertures)
            dcode = apt_table_resolve(app->apertures, dcode);
        int scope = 0, type = 0;
        LayerRec* layer = layer_of(f, &scope, &type);
        PadNode* pad = pad_create(app, pads, f[0], f[1], layer, dcode, nullptr, 0);
        pad_set_scope(pad, scope, type);
        if (!dsn_progress_step(stream))
            return 9;
    }
}

}  // namespace

SymbolListHead* dsn_symbol_list(AppState* app, int list_index)
{
    // a merge reads into the design's own list
    if (list_index < 0 || list_index > 2)
        list_index = 0;
    if (!app || !app->design)
        return nullptr;
    return static_cast<SymbolListHead*>(app->design->words[11 + list_index]);
}

// ---- reading -------------------------------------------------------------------------

int dsn_read_symbol_pads(AppState* app, ListHead* pads, std::FILE* stream, int mode)
{
    return sym_read_pad_records(app, pads, stream, mode, DK_S_END_SYMBOLPADS, 2,
                                [app](const std::int32_t* f, int* scope, int* type) {
                                    *scope = f[3];
                                    *type = f[4];
                                    return dsn_sym_layer_find_or_add(app, f[4], f[5]);
                                });
}

int dsn_read_symbol_pads_old(AppState* app, ListHead* pads, std::FILE* stream, int mode)
{
    return sym_read_pad_records(app, pads, stream, mode, DK_S_END_SYMBOLPADS, 3,
                                [app](const std::int32_t* f, int* scope, int* type) {
                                    *scope = f[4];
                                    *type = f[5];
                                    return dsn_map_layer_or_create(dsn_read_layers(app), f[2]);
                                });
}

int dsn_read_symbol_drills(AppState* app, ListHead* drills, std::FILE* stream)
{
    char word[128];
    word[0] = 0;
    while (dsn_read_word(stream, word, sizeof word) && sym_is_exactly(word, DK_SYM_DRILL)) {
        std::int32_t xy[2] = {0, 0}, value = 0;
        DrillSpec spec{};
        if (dsn_read_coords(stream, xy, 2) != 2 || !dsn_read_drill_spec(stream, &spec) ||
            dsn_read_ints(stream, &value, 1) != 1)
            return 0;
        sym_hit_add(app, drills, xy[0], xy[1], &spec, value);
    }
    // the section ends at its end word; anything else is a damaged record
    if (*word && !sym_is(word, DK_S_END_SYMBOL_DRILLS))
        dsn_record_unknown(stream, word);
    return 1;
}

int dsn_read_symbol_layers(AppState* app, std::FILE* stream)
{
    // the table's one record: a layer's type and subtype
    static const DsnRecordShape kSymLayerShape = {DK_SYM_LAYER, 2, 2, 0, 0};
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (sym_is(word, DK_S_END_LAYERS))
            return 1;
        if (!sym_is(word, DK_SYM_LAYER)) {
            // a damaged record would leave its layer out of the table
            dsn_record_unknown(stream, word);
            return 0;
        }
        std::int32_t ts[2];
        if (!dsn_record_check_shape(stream, word, &kSymLayerShape) || dsn_read_ints(stream, ts, 2) != 2)
            return 0;
        dsn_sym_layer_take(app, ts[0], ts[1]);
    }
    return 1;
}

namespace {

int g_sym_cancelled = 0;  // the last symbol read was cancelled or ran out of memory

// the symbol's records after its name, up to "*END_SYMBOL"; 1 at the end word
int sym_read_body(AppState* app, SymbolDef* symbol, int pad_mode, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        int r = 0;
        if (sym_is(word, DK_S_END_SYMBOL))
            return 1;
        if (sym_is(word, DK_ANCHOR)) {
            std::int32_t v[2];
            if (dsn_read_coords(stream, v, 2) == 2) {
                symbol->ref_x = v[0];
                symbol->ref_y = v[1];
            }
        } else if (sym_is(word, DK_TYPE)) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                sym_set_type(symbol, v);
        } else if (sym_is(word, DK_SYMBOL_OUTLINE)) {
            std::int32_t v[4];
            if (dsn_read_coords(stream, v, 4) == 4) {
                Box box{v[0], v[3], v[2], v[1]};
                sym_box_set(symbol, &box);
            }
        } else if (str_icompare(word, kSymSpacingWord) == 0) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                sym_set_spacing(app, symbol, v);
        } else if (sym_is(word, DK_S_GRAPHIC)) {
            r = dsn_read_graphic_section(app, sym_items(symbol), nullptr, stream, 1, 0, nullptr);
        } else if (sym_is(word, DK_S_SYMBOL_DRILLS)) {
            dsn_read_symbol_drills(app, sym_drills(symbol), stream);
        } else if (sym_is(word, DK_S_SYMBOL_DRILL_SEQS)) {
            dsn_read_drill_sequences(app, sym_drill_seqs(symbol), stream);
        } else if (sym_is(word, DK_S_SYMBOLPADS)) {
            r = dsn_read_symbol_pads_old(app, sym_pads(symbol), stream, pad_mode);
        } else if (sym_is(word, DK_S_SYMBOL_PADS)) {
            r = dsn_read_symbol_pads(app, sym_pads(symbol), stream, pad_mode);
        } else if (sym_is(word, DK_S_PADS1)) {
            r = dsn_read_pads(app, sym_pads(symbol), nullptr, stream, 0, 1);
        } else {
            dsn_record_unknown(stream, word);
        }
        if (dsn_faulted())
            return 0;
        if (r == 9 || r == 2) {
            g_sym_cancelled = 1;
            return 0;
        }
    }
    return 0;
}

}  // namespace

SymbolDef* dsn_read_symbol(AppState* app, int list_index, int replace, std::FILE* stream)
{
    g_sym_cancelled = 0;
    SymbolListHead* list = dsn_symbol_list(app, list_index);
    char name[kSymNameChars];
    if (dsn_read_quoted(stream, name, sizeof name) == EOF || !list)
        return nullptr;
    SymbolDef* symbol = sym_find(list, name);
    if (symbol && !replace) {
        // the record's tokens are passed over without being applied
        dsn_skip_section(stream, DK_S_END_SYMBOL);
        return symbol;
    }
    if (symbol) {
        sym_clear(app, symbol);
        sym_set_name(symbol, name);
    } else {
        symbol = sym_append_new(list, name);
        if (!symbol)
            return nullptr;
    }
    undo_clear_editor(app, kEditorSymbol);
    undo_push_recording(0);
    int done = sym_read_body(app, symbol, list_index < 0 ? 1 : 2, stream);
    undo_pop_recording();
    return done ? symbol : nullptr;
}

int dsn_read_symbol_library(AppState* app, int list_index, int replace, std::FILE* stream)
{
    ListHead* saved = dsn_read_layers_override();
    if (ListHead* layers = sym_layer_list(app))
        dsn_set_read_layers(layers);
    undo_clear_editor(app, kEditorSymbol);
    undo_push_recording(0);
    int result = 1;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (sym_is(word, DK_S_END_SYMBOL_LIBRARY)) {
            dsn_item_symbol_reset();
            break;
        }
        if (sym_is(word, DK_S_SYMBOL)) {
            if (!dsn_read_symbol(app, list_index, replace, stream) && (g_sym_cancelled || !std::feof(stream))) {
                result = 0;
                break;
            }
        } else if (sym_is(word, DK_S_SYM_LYRS)) {
            if (!dsn_read_symbol_layers(app, stream)) {
                result = 0;
                break;
            }
        } else {
            // a symbol's records without their head (or a damaged head)
            // would be passed over with the symbol
            dsn_record_unknown(stream, word);
            result = 0;
            break;
        }
    }
    undo_pop_recording();
    dsn_set_read_layers(saved);
    return result;
}

int dsn_read_symbol_library_file(AppState* app, int list_index, int replace, std::FILE* stream)
{
    apt_table_begin_merge(app);
    dsn_text_load_reset();
    dsn_font_map_free();
    dsn_item_symbol_reset();
    dsn_item_attributes_reset(app);
    char word[128];
    bool found = false;
    while (dsn_library_next_word(stream, word, sizeof word)) {
        if (sym_is(word, DK_S_SYMBOL_LIBRARY)) {
            found = true;
            dsn_fault_section(word);
            char name[kLibListNameChars];
            dsn_read_word(stream, name, sizeof name);
            dsn_read_symbol_library(app, list_index, replace, stream);
            dsn_library_after_section(stream, word);
        } else if (sym_is(word, DK_S_CAP_LIBRARY)) {
            dsn_fault_section(word);
            char name[kLibListNameChars];
            dsn_read_word(stream, name, sizeof name);
            dsn_read_cap_library(app, 0, stream);
            dsn_library_after_section(stream, word);
        } else {
            dsn_read_library_common(app, word, stream);
        }
    }
    dsn_library_require(stream, found, DK_S_SYMBOL_LIBRARY);
    dsn_font_map_settle(app);
    dsn_release_text_styles(app);
    dsn_font_map_free();
    apt_table_end_merge(app);
    return 0;
}

// ---- writing -------------------------------------------------------------------------

int dsn_write_symbol_layers(ListHead* layers, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_SYM_LYRS))
        return 1;
    for (LayerRec* layer = lyr_first(layers); layer; layer = lyr_next(layer))
        if (dsn_write_sym_layer(stream, lyr_type(layer), lyr_nc_subtype(layer)))
            return 1;
    return dsn_write_head(stream, DK_S_END_LAYERS);
}

int dsn_write_symbol_pads(ListHead* pads, std::FILE* stream)
{
    unsigned long count = 0;
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = pad_next_raw(p))
        if (!pad_is_removed(p))
            ++count;
    if (!count)
        return 0;
    if (dsn_printf(stream, "%s %lu\n", dsn_keyword(DK_S_SYMBOL_PADS), count))
        return 1;
    for (PadNode* p = static_cast<PadNode*>(pads->first); p; p = pad_next_raw(p)) {
        if (pad_is_removed(p))
            continue;
        DbPoint at = pad_location(p);
        LayerRec* layer = pad_layer(p);
        if (dsn_printf(stream, "%ld %ld %d %d %d %d\n", long(at.x), long(at.y), pad_dcode_raw(p), pad_layer_scope(p),
                       layer ? lyr_type(layer) : pad_scope_type(p), lyr_nc_subtype(layer)))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_SYMBOLPADS);
}

int dsn_write_symbol_drills(ListHead* drills, std::FILE* stream)
{
    if (!drills || !drills->first)
        return 0;
    if (dsn_write_head(stream, DK_S_SYMBOL_DRILLS))
        return 1;
    for (auto* hit = static_cast<SymDrillHit*>(drills->first); hit; hit = hit->next)
        if (dsn_printf(stream, "%s %ld %ld ", dsn_keyword(DK_SYM_DRILL), long(hit->x), long(hit->y))
            || dsn_write_drill_spec(&hit->spec, stream) || dsn_printf(stream, "%d\n", hit->plated))
            return 1;
    return dsn_write_end(stream, DK_S_END_SYMBOL_DRILLS);
}

int dsn_write_symbol(AppState* app, SymbolDef* symbol, int, std::FILE* stream)
{
    Box box{};
    sym_box(symbol, &box);
    if (dsn_printf(stream, "%s ", dsn_keyword(DK_S_SYMBOL)) || dsn_write_quoted(stream, sym_name(symbol))
        || dsn_printf(stream, "\n")
        || dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_ANCHOR), long(symbol->ref_x), long(symbol->ref_y))
        || dsn_write_kw_int(stream, DK_TYPE, sym_type(symbol))
        || dsn_printf(stream, "%s %ld %ld %ld %ld\n", dsn_keyword(DK_SYMBOL_OUTLINE), long(box.minx), long(box.miny),
                      long(box.maxx), long(box.maxy)))
        return 1;
    if (sym_spacing(symbol) && dsn_printf(stream, "%s %ld\n", kSymSpacingWord, long(sym_spacing(symbol))))
        return 1;
    if (dsn_write_graphic_section(app, sym_items(symbol), stream) || dsn_write_symbol_pads(sym_pads(symbol), stream)
        || dsn_write_symbol_drills(sym_drills(symbol), stream)
        || dsn_write_drill_sequences(sym_drill_seqs(symbol), stream))
        return 1;
    return dsn_write_end(stream, DK_S_END_SYMBOL);
}

int dsn_write_symbol_library(AppState* app, int list_index, int library_file, std::FILE* stream)
{
    SymbolListHead* list = dsn_symbol_list(app, list_index);
    if (library_file && dsn_write_library_preamble(app, 1, stream))
        return 1;
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_SYMBOL_LIBRARY), list ? list->name : "Symbols"))
        return 1;
    int layers_written = 0;
    for (auto* symbol = list ? static_cast<SymbolDef*>(list->first) : nullptr; symbol; symbol = sym_next(symbol)) {
        if (!library_file && !sym_placed_on_panel(app, symbol))
            continue;
        if (!layers_written) {
            if (dsn_write_symbol_layers(sym_layer_list(app), stream))
                return 1;
            layers_written = 1;
        }
        if (dsn_write_symbol(app, symbol, library_file, stream))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_SYMBOL_LIBRARY);
}
