// PADS import: the PARTDECAL section. Each decal becomes a footprint of the
// import's decal list (pins from its terminals, padstacks or surface pads
// from its pad stacks); part types and parts copy these footprints. Via
// definitions met here join the import's via list.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

LibList* g_padsd_decals = nullptr;  // the decals of this import

constexpr std::int32_t kPadsdDummySize = 254000;  // 20 mils: the pad of a pin without one
constexpr int kPadsdPolygon = 32;                 // item kind

bool padsd_is_section(PadsReader* r) { return pads_keyword_code(r->line) != 0; }

LibList* padsd_list()
{
    if (!g_padsd_decals)
        g_padsd_decals = lib_fp_list_new("PADS decals");
    return g_padsd_decals;
}

// The next line, or the current one when it is still to be read.
bool padsd_next(PadsReader* r, bool* fresh)
{
    if (*fresh) {
        *fresh = false;
        return !r->at_end;
    }
    return pads_next_line(r) != 0;
}

// Goes back so that the next line read is the current one again: from a
// mark taken before it, up to the line before it.
void padsd_unread(PadsReader* r, const PadsMark* before)
{
    const std::int32_t line = r->line_number;
    pads_rewind(r, before);
    for (;;) {
        PadsMark mark;
        pads_mark(r, &mark);
        if (!pads_next_line(r) || r->line_number >= line) {
            pads_rewind(r, &mark);
            return;
        }
    }
}

// the kind a token would have without its leading letter
int padsd_token_kind(const char* text)
{
    bool digit = false, dot = false;
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            digit = true;
        else if (*c == '.')
            dot = true;
        else if (*c != '+' && *c != '-')
            return kPadsTokWord;
    }
    if (dot)
        return kPadsTokDecimal;
    return digit ? kPadsTokInt : kPadsTokWord;
}

// A via definition of the section: a skipped line, then the drill and the
// number of pad lines, then the stack.
int padsd_read_via(PadsReader* r, const char* name)
{
    AppState* app = r->app;
    g_pads.via_decal_seen = 1;
    std::int32_t drill = 0, count = 0;
    if (!pads_next_line(r) || padsd_is_section(r) || !pads_next_line(r) || padsd_is_section(r) ||
        pads_tok_coord(r, 1, &drill) || pads_tok_int(r, 2, &count) || count < 0) {
        pads_line_message(r, 8, kSeverityError);
        return kPadsFailed;
    }
    LayerRec* first = lyr_first_of_type(app->current_list, kPadsTypeTop);
    LayerRec* last = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    int top = -1, bottom = -1;
    Padstack* padstack = pads_read_stack(r, count, name, drill, first, last, nullptr, &top, &bottom);
    pads_via_list_add(name, padstack);
    return kPadsOk;
}

// A pad stack block's result given to one pin; with only_unset a pin that
// has a padstack (or, for a pad, a pad) keeps it.
void padsd_give_pin(CompPin* pin, Padstack* padstack, int top, int bottom, bool only_unset)
{
    if (only_unset && pin->padstack)
        return;
    if (padstack) {
        pin_set_padstack(pin, padstack);
        pin->flags &= static_cast<std::uint8_t>(~kPadsDummyPin);
        return;
    }
    if (only_unset && pin->smt_dcode != -1)
        return;
    if (top >= 0) {
        pin_set_smt_dcode(pin, top);
        pin->flags &= static_cast<std::uint8_t>(~kPadsDummyPin);
    } else if (bottom >= 0) {
        pin_set_smt_dcode(pin, bottom);
        pin_set_side(pin, 1);
        pin->flags &= static_cast<std::uint8_t>(~kPadsDummyPin);
    } else {
        pin->flags |= kPadsDummyPin;
    }
}

// Pins without pad get a 20-mil square they are removed with; padstack pins
// no block reached get the table's first padstack.
void padsd_finish_pins(AppState* app, FootprintDef* decal)
{
    const int square = apt_table_find_or_add_shape(app->apertures, 2, kPadsdDummySize, kPadsdDummySize, 0.0, nullptr,
                                                   nullptr);
    Padstack* first = pst_nth(app->padstack_tables[0], 0);
    for (CompPin* pin = static_cast<CompPin*>(decal->pins->first); pin; pin = pin->next) {
        if (pin->flags & kPadsDummyPin) {
            pin_set_smt_dcode(pin, square);
            pin->flags |= kPadsDummyPin;
        } else if (pin->kind == 2 && !pin->padstack) {
            pin_set_padstack(pin, first);
        }
    }
}

// Reads the numbers of a decal header into the fields; 1 when one is missing.
struct PadsDecalHeader {
    std::int32_t x, y;
    double angle;
    std::int32_t pieces, terminals, stacks, texts, labels;
};

int padsd_header(PadsReader* r, int u, PadsDecalHeader* h)
{
    *h = PadsDecalHeader{};
    if (g_pads.version >= 5)
        return pads_tok_coord_pair(r, 1 + u, &h->x, &h->y) || pads_tok_int(r, 3 + u, &h->pieces) ||
               pads_tok_int(r, 4 + u, &h->terminals) || pads_tok_int(r, 5 + u, &h->stacks) ||
               pads_tok_int(r, 6 + u, &h->texts) || pads_tok_int(r, 7 + u, &h->labels) || h->pieces < 0 ||
               h->terminals < 0 || h->stacks < 0 || h->texts < 0 || h->labels < 0;
    return pads_tok_coord_pair(r, 3 + u, &h->x, &h->y) || pads_tok_angle(r, 5 + u, &h->angle) ||
           pads_tok_int(r, 6 + u, &h->pieces) || pads_tok_int(r, 7 + u, &h->terminals) ||
           pads_tok_int(r, 8 + u, &h->stacks) || pads_tok_int(r, 9 + u, &h->texts) || h->pieces < 0 ||
           h->terminals < 0 || h->stacks < 0 || h->texts < 0;
}

// Before V3.0 a decal without reference text gets "Ref" at the header's
// origin, turned to its angle.
void padsd_ref_text(AppState* app, FootprintDef* decal, const PadsDecalHeader& h)
{
    if (decal->refdes_items->first)
        return;
    TextStyle style = g_pads.design_text_style;
    style.angle = h.angle;
    const DrawAttr attr{g_pads.silk_top_layer, g_pads.refdes_dcode, 1, -1};
    itm_add_text(app, decal->refdes_items, "Ref", h.x, h.y, h.x, h.y, &style, &attr, nullptr, 0);
}

int padsd_read_decal(PadsReader* r, std::int32_t hatch_grid, bool* next_read)
{
    *next_read = false;
    AppState* app = r->app;
    char file_name[64];
    if (pads_tok_name(r, 0, file_name, sizeof file_name)) {
        pads_line_message(r, 36, kSeverityError);
        return kPadsFailed;
    }
    if (std::strcmp(file_name, "STANDARDVIA") == 0 || std::strcmp(file_name, "BURIEDVIA") == 0)
        return padsd_read_via(r, file_name);

    // a units word applies to this decal only; a BASIC file keeps its units
    const int u = r->token_count > 1 && r->token_kinds[1] == kPadsTokWord ? 1 : 0;
    const std::int32_t file_units = g_pads.units;
    if (u && g_pads.units != 3)
        g_pads.units = r->tokens[1][0] == 'M' || r->tokens[1][0] == 'm' ? 1 : 0;
    PadsDecalHeader h;
    if (padsd_header(r, u, &h)) {
        g_pads.units = file_units;
        pads_line_message(r, 36, kSeverityError);
        return kPadsFailed;
    }

    char name[sizeof file_name];
    std::strcpy(name, file_name);
    cad_short_footprint_name(name);
    FootprintDef* decal = lib_footprint_find(padsd_list(), name);
    if (!decal)
        decal = lib_fp_create(padsd_list(), name);
    lib_fp_set_anchor(decal, 0, 0);
    if (g_pads.version < 5)
        padsd_ref_text(app, decal, h);

    int result = kPadsOk;
    ListHead* pieces = lst_new_counted();
    if (h.pieces > 0) {
        const PadsPieceTarget target{decal->graphics, 1, pieces, nullptr, 0, 0, 0, 1, 0, 0, hatch_grid};
        result = pads_read_pieces(r, &target, h.pieces);
    }
    // text pairs leave the reader on the line after them, which is then
    // still to be read
    bool fresh = false;
    PadsMark before_texts;
    pads_mark(r, &before_texts);
    if (result == kPadsOk && h.texts > 0) {
        pads_next_line(r);
        result = pads_read_text_lines(r, decal->graphics, 0, 0, h.texts, 0, 1);
        fresh = true;
    }
    if (result == kPadsOk && g_pads.version >= 5 && h.labels > 0) {
        if (fresh)
            padsd_unread(r, &before_texts);
        fresh = false;
        char owner[sizeof file_name + 8];
        std::snprintf(owner, sizeof owner, "decal \"%s\"", file_name);
        if (pads_skip_labels(r, h.labels, owner)) {
            pads_line_message(r, 210, kSeverityError);
            result = kPadsFailed;
        }
    }
    if (result == kPadsOk)
        result = pads_read_terminals(r, decal, 0, 0, h.terminals, &fresh);
    if (result == kPadsOk && h.stacks > 0) {
        char word[8];
        if (!padsd_next(r, &fresh) || pads_tok_word(r, 0, word, sizeof word) || std::strcmp(word, "PAD") != 0) {
            pads_message(37, kSeverityError, file_name);
            result = kPadsFailed;
        } else {
            result = pads_read_pad_stacks(r, decal, file_name, h.stacks);
        }
    }
    *next_read = fresh;
    g_pads.units = file_units;
    if (result == kPadsOk) {
        pads_terminal_pieces(app, decal->pins, pieces);
        padsd_finish_pins(app, decal);
        lib_fp_update_box(app, decal);
    }
    itm_list_delete_and_free(app, pieces, 0);
    return result;
}

}  // namespace

int pads_pin_is_dummy(const CompPin* pin) { return pin && (pin->flags & kPadsDummyPin) ? 1 : 0; }

FootprintDef* pads_decal_footprint(const char* name)
{
    return g_padsd_decals ? lib_footprint_find(g_padsd_decals, name) : nullptr;
}

void pads_decal_footprints_free(AppState* app)
{
    if (g_padsd_decals)
        lib_fp_list_free(app, g_padsd_decals);
    g_padsd_decals = nullptr;
}

int pads_read_terminals(PadsReader* r, FootprintDef* decal, std::int32_t origin_x, std::int32_t origin_y, int count,
                        bool* fresh)
{
    for (int i = 0; i < count; ++i) {
        if (!padsd_next(r, fresh) || padsd_is_section(r)) {
            pads_line_message(r, 36, kSeverityError);
            return kPadsFailed;
        }
        // the first token may carry a leading "T"
        const char* x_text = r->tokens[0] + (r->tokens[0][0] == 'T' ? 1 : 0);
        std::int32_t x = 0, y = 0;
        if (pads_coord_from_text(x_text, padsd_token_kind(x_text), &x) || pads_tok_coord(r, 1, &y)) {
            pads_line_message(r, 36, kSeverityError);
            return kPadsFailed;
        }
        // the label position after the point comes as a pair: one of its
        // two alone is a field lost, and a pair given must be numbers
        if (r->token_count == 3) {
            pads_field_error(r, 2, "label x", "stands without the label y");
            return kPadsFailed;
        }
        for (int k = 2; k < 4 && k < r->token_count; ++k) {
            std::int32_t label = 0;
            if (pads_tok_coord(r, k, &label)) {
                if (!r->value_error)
                    pads_number_error(r, k);
                return kPadsFailed;
            }
        }
        char name[12];
        std::snprintf(name, sizeof name, "%d", i + 1);
        pin_create(r->app, decal->pins, nullptr, x + origin_x, y + origin_y, 2, -1, 0, name);
    }
    return kPadsOk;
}

int pads_read_pad_stacks(PadsReader* r, FootprintDef* decal, const char* decal_name, int count)
{
    AppState* app = r->app;
    LayerRec* top_layer = lyr_first_of_type(app->current_list, kPadsTypeTop);
    LayerRec* bottom_layer = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    PadsPadLayer* chain = nullptr;
    int result = kPadsOk;
    for (int i = 0; i < count; ++i) {
        // the caller stands on the first block's line
        if (i > 0 && !pads_next_line(r)) {
            pads_line_message(r, 6, kSeverityError);
            result = kPadsFailed;
            break;
        }
        char word[8];
        std::int32_t pin = 0, lines = 0;
        if (padsd_is_section(r) || pads_tok_word(r, 0, word, sizeof word) || std::strcmp(word, "PAD") != 0 ||
            pads_tok_int(r, 1, &pin) || pads_tok_int(r, 2, &lines) || pin < 0 || lines < 0) {
            pads_line_message(r, 6, kSeverityError);
            result = kPadsFailed;
            break;
        }
        if (g_pads.version >= 5) {
            PadsMark mark;
            pads_mark(r, &mark);
            chain = pads_read_stack_lines(r, pin, lines, chain);
            pads_rewind(r, &mark);
        }
        int top = -1, bottom = -1;
        Padstack* padstack = pads_read_stack(r, lines, nullptr, 0, top_layer, bottom_layer, nullptr, &top, &bottom);
        for (CompPin* p = static_cast<CompPin*>(decal->pins->first); p; p = p->next) {
            if (pin == 0)
                padsd_give_pin(p, padstack, top, bottom, true);
            else if (std::atoi(p->name) == pin)
                padsd_give_pin(p, padstack, top, bottom, false);
        }
        // a stack cut short by a section line leaves the reader on it
        if (padsd_is_section(r))
            break;
    }
    if (chain && !pads_decal_add(decal_name, chain))
        pads_pad_layers_free(chain);
    return result;
}

void pads_terminal_pieces(AppState* app, ListHead* pins, ListHead* pieces)
{
    for (Item* item = pieces ? static_cast<Item*>(pieces->first) : nullptr; item; item = item->next) {
        DrawAttr attr{};
        itm_get_attr(item, &attr);
        char name[12];
        std::snprintf(name, sizeof name, "%d", attr.dcode + 1);
        CompPin* pin = cad_pin_by_name(pins, name);
        if (!pin || !attr.layer)
            continue;
        const bool dummy = pin->flags & kPadsDummyPin;
        const int earlier = dummy ? -1 : pin->kind == 1 ? pin->smt_dcode : pst_dcode_of_layer(pin->padstack, attr.layer);

        // the shape about the pin: its earlier pad, then the piece drawn
        // with a round aperture of its width (a polygon without)
        CapRec* shape = cap_new("PadsPiece");
        if (!shape)
            continue;
        Aperture* pad = earlier >= 0 ? apt_table_get(app->apertures, earlier) : nullptr;
        if (ListHead* outline = pad ? apt_outline_items(pad) : nullptr)
            for (Item* it = itm_first(outline); it; it = itm_next(it))
                itm_copy_offset(app, it, shape->geometry, nullptr, 0, 0, 0);
        DrawAttr piece{attr.layer, -1, 0, 0};
        if (itm_kind(item) != kPadsdPolygon)
            piece = DrawAttr{attr.layer,
                             apt_table_find_or_add_shape(app->apertures, 1, attr.width, attr.width, 0.0, nullptr,
                                                         nullptr),
                             0, -1};
        itm_copy_offset(app, item, shape->geometry, &piece, pin->x, pin->y, 0);
        const int dcode = cad_shape_dcode(app, 6, 0, 0, shape, 0, 0, 0.0, 0);
        cap_free(app, shape);
        if (dcode < 0)
            continue;
        pads_warn_once(1);

        if (!dummy && pin->kind == 2 && pin->padstack) {
            if (Padstack* copy = pst_with_layer_dcode(app, pin->padstack, attr.layer, dcode))
                pin_set_padstack(pin, copy);
            continue;
        }
        const int side = pin->kind == 1 ? pin->side : 0;
        pin_set_smt_dcode(pin, dcode);
        pin_set_side(pin, side);
        pin->flags &= static_cast<std::uint8_t>(~kPadsDummyPin);
        LayerRec* top = lyr_first_of_type(app->current_list, kPadsTypeTop);
        LayerRec* bottom = lyr_first_of_type(app->current_list, kPadsTypeBottom);
        Padstack templ;
        pst_init(&templ);
        bool make = false;
        if (earlier < 0) {
            if (attr.layer->type == kPadsTypeBottom)
                pin_set_side(pin, 1);
            else if (attr.layer->type != kPadsTypeTop) {
                pst_set_layer_dcode(&templ, attr.layer, dcode);
                make = true;
            }
        } else {
            LayerRec* outer = side == 1 ? bottom : top;
            if (outer != attr.layer) {
                if (outer)
                    pst_set_layer_dcode(&templ, outer, earlier);
                pst_set_layer_dcode(&templ, attr.layer, dcode);
                make = true;
            }
        }
        if (make)
            if (Padstack* made = pst_find_or_add(app, &templ, nullptr))
                pin_set_padstack(pin, made);
        pst_release(&templ);
    }
}

int pads_read_decals(PadsReader* r)
{
    if (!pads_next_line(r) || padsd_is_section(r))
        return kPadsOk;
    while (!r->at_end && !padsd_is_section(r)) {
        bool next_read = false;
        int result = padsd_read_decal(r, g_pads.hatch_grid, &next_read);
        if (result == kPadsOk)
            result = pads_progress(r);
        if (result != kPadsOk)
            return result;
        if (!next_read && !padsd_is_section(r))
            pads_next_line(r);
    }
    return kPadsOk;
}
