// PADS import: the VIA section and the pad-stack lines that vias and part
// decals share. A stack becomes a design padstack with one aperture per
// layer; from V3.0 on its lines are also kept as records for the teardrops.
#include <cstring>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

// The import's vias by name; a definition that gave no padstack is listed
// too, so that a route point naming it is not reported as unknown.
struct PadsViaEntry {
    char name[132];
    // Null when the definition gave no padstack.
    Padstack* padstack;
    PadsViaEntry* next;
};
// Head and tail of one list for the whole import. They are set and cleared together: an empty list
// has both null.
PadsViaEntry* g_padsv_list = nullptr;
PadsViaEntry* g_padsv_last = nullptr;

}  // namespace

// Appends at the tail, so the list keeps the order of the file and the first of two equal names is
// the one found later. When memory runs out the via is left unlisted without a message.
void pads_via_list_add(const char* name, Padstack* padstack)
{
    auto* e = static_cast<PadsViaEntry*>(mem_alloc(sizeof(PadsViaEntry)));
    if (!e)
        return;
    std::memset(e, 0, sizeof *e);
    str_copy_n(e->name, name, sizeof e->name);
    e->padstack = padstack;
    if (g_padsv_last)
        g_padsv_last->next = e;
    else
        g_padsv_list = e;
    g_padsv_last = e;
}

namespace {

// a round, square or rectangular pad of the table; -1 when it cannot be made
int padsv_shape(AppState* app, int type, std::int32_t x, std::int32_t y, double angle)
{
    return apt_table_find_or_add_shape(app->apertures, type, x, y, angle, nullptr, nullptr);
}

bool padsv_is_section(PadsReader* r) { return pads_keyword_code(r->line) != 0; }

// whether last follows first in the layer list
bool padsv_before(LayerRec* first, LayerRec* last)
{
    // The stack reader walks from first to last without testing for the list's end, so it relies
    // on this answer. A missing layer, or first and last being the same layer, gives false.
    if (!first || !last)
        return false;
    for (LayerRec* layer = first->next; layer; layer = layer->next)
        if (layer == last)
            return true;
    return false;
}

// The layer span of a blind or buried via from first to last: the layers
// numbered s to e - 2 between them.
LayerSet* padsv_span(AppState* app, LayerRec* first, LayerRec* last, int s, int e)
{
    auto* set = static_cast<LayerSet*>(mem_alloc_or_die(sizeof(LayerSet)));
    std::memset(static_cast<void*>(set), 0, sizeof(LayerSet));
    set->type = 1;
    int order = 1;
    lyr_set_put_member(set, order++, first);
    // The caller's first and last are the layers numbered s - 1 and e - 1, which leaves s to e - 2
    // between. With s = 2 and e = 5 the members are layers 1, 2, 3 and 4 in that order; a number
    // without a layer is left out and uses up no place in the order.
    for (int n = s; n <= e - 2; ++n)
        if (LayerRec* layer = lyr_find_existing(app->current_list, n))
            lyr_set_put_member(set, order++, layer);
    lyr_set_put_member(set, order, last);
    dsn_layer_sets(app);  // the design's list is made on first use
    return lyr_set_find_or_add(app, set);
}

int pads_read_via(PadsReader* r)
{
    AppState* app = r->app;
    char name[sizeof PadsViaDef{}.name];
    std::int32_t drill = 0, count = 0;
    // The header line holds name, drill and number of stack lines, and may go on with the first
    // and last layer numbers of a partial via.
    if (pads_tok_name(r, 0, name, sizeof name) || pads_tok_coord(r, 1, &drill) || pads_tok_int(r, 2, &count) ||
        count < 0) {
        pads_line_message(r, 8, kSeverityError);
        return kPadsFailed;
    }
    // Without layer fields the via runs from the top layer to the bottom layer and needs no span.
    LayerRec* first = lyr_first_of_type(app->current_list, kPadsTypeTop);
    LayerRec* last = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    LayerSet* span = nullptr;
    std::int32_t s = 0, e = 0;
    if (r->token_count > 3) {
        if (pads_tok_opt_int(r, 3, &s) || pads_tok_opt_int(r, 4, &e))
            return kPadsFailed;
        // File numbers are one above the design's, so 1 means layer 0. A number below 1 gives no
        // layer, and the stack's pads for that end are then not placed.
        first = s >= 1 ? lyr_find_existing(app->current_list, s - 1) : nullptr;
        last = e >= 1 ? lyr_find_existing(app->current_list, e - 1) : nullptr;
        // Layer fields that name the top and the bottom still describe a through via, which gets
        // no layer set of its own.
        const bool through = first && last && first->type == kPadsTypeTop && last->type == kPadsTypeBottom;
        if (!through && e > s && first && last)
            span = padsv_span(app, first, last, s, e);
    }
    // The stack lines are read twice: first into records, then, after the rewind, into the
    // padstack. The records belong to the via definition once pads_via_add takes them, and are
    // freed here when it does not.
    if (g_pads.version >= 5) {
        PadsMark mark;
        pads_mark(r, &mark);
        PadsPadLayer* chain = pads_read_stack_lines(r, 0, count, nullptr);
        if (!pads_via_add(name, drill, s, e, chain))
            pads_pad_layers_free(chain);
        pads_rewind(r, &mark);
    }
    int top = -1, bottom = -1;
    // A stack that gives no padstack does not fail the via: the name is listed with null and the
    // section goes on.
    Padstack* padstack = pads_read_stack(r, count, name, drill, first, last, span, &top, &bottom);
    pads_via_list_add(name, padstack);
    return kPadsOk;
}

}  // namespace

// Frees the entries but not the padstacks they point to. The tail must be cleared as well, or the
// next pads_via_list_add would write into a freed entry.
void pads_via_list_free()
{
    while (PadsViaEntry* e = g_padsv_list) {
        g_padsv_list = e->next;
        mem_free(e, sizeof *e);
    }
    g_padsv_last = nullptr;
}

// A return of 1 can come with a null padstack, for a via that is known but has none; 0 means the
// name was never listed. Callers need to look at both.
int pads_via_padstack(const char* name, Padstack** padstack)
{
    for (PadsViaEntry* e = g_padsv_list; e; e = e->next)
        if (std::strcmp(e->name, name) == 0) {
            *padstack = e->padstack;
            return 1;
        }
    *padstack = nullptr;
    return 0;
}

int pads_read_via_section(PadsReader* r)
{
    if (!pads_next_line(r) || padsv_is_section(r))
        return kPadsOk;
    int result = kPadsOk;
    while (!r->at_end && !padsv_is_section(r)) {
        // After a failed via the remaining lines are only stepped over, so the reader still ends
        // on the next section line and the first failure is what is returned.
        if (result == kPadsOk)
            result = pads_read_via(r);
        // a stack cut short by a section line leaves the reader on it
        if (padsv_is_section(r))
            break;
        pads_next_line(r);
    }
    return result;
}

// Gives the D-code of a finger pad, or -1 for no pad. The type comes in as 9 or 3, and the fields
// from 3 on are angle, length, offset and drill.
int pads_read_finger(PadsReader* r, std::int32_t width, int type, std::int32_t* drill)
{
    AppState* app = r->app;
    double angle = 0.0;
    if (g_pads.version < 5) {
        std::int32_t whole = 0;
        if (pads_tok_opt_int(r, 3, &whole))
            return -1;
        if (!import_angle_ok(whole)) {
            pads_range_error(r);
            return -1;
        }
        angle = whole;
    } else if (pads_tok_opt_angle(r, 3, &angle)) {
        return -1;
    }
    std::int32_t length = 0, offset = 0;
    if (pads_tok_opt_coord(r, 4, &length) || pads_tok_opt_coord(r, 5, &offset))
        return -1;
    // Set before the size checks, so a finger that gives no pad can still pass its drill on to the
    // stack.
    if (pads_tok_coord(r, 6, drill))
        *drill = -1;
    if (width < 1)
        return -1;
    // a finger pad has its length and its offset: a line short of them, or
    // a finger of no length, has lost a field
    if (r->token_count < 6) {
        pads_field_error(r, r->token_count, r->token_count < 5 ? "finger length" : "finger offset", "is missing");
        return -1;
    }
    if (length < 1) {
        pads_field_error(r, 4, "finger length", "is not above 0");
        return -1;
    }
    std::int32_t x = length, y = width, dx = offset, dy = 0;
    // A quarter turn is written as an unrotated shape with its sides exchanged: length 60, width
    // 20 and offset 5 become x = 20, y = 60, dx = 0, dy = 5. Only exactly 90 is treated so; other
    // angles stay with the shape.
    if (angle == 90.0) {
        x = width;
        y = length;
        dx = 0;
        dy = offset;
        angle = 0.0;
    }
    // A centred finger is a plain table aperture. With equal sides it is no longer long, so type 9
    // becomes 1 and type 3 becomes 2, the types the stack reader uses for its R and S pads.
    if (offset == 0) {
        if (x == y)
            type = type == 9 ? 1 : 2;
        return padsv_shape(app, type, x, y, angle);
    }
    // An off-centre pad cannot come from the plain table; the cache is asked first so that equal
    // fingers share one D-code.
    if (CadShapeCacheEntry* known = cad_shape_cache_find(type, angle, 0, dx, dy, x, y, nullptr))
        return known->dcode;
    return cad_shape_dcode(app, type, x, y, nullptr, dx, dy, angle, 0);
}

// Reads count lines into a template and returns the design's padstack for it, or null. The D-codes
// of the outer pads go to *top and *bottom, -1 for none, and stay set when a later line ends the
// reading. Every way out after pst_init passes done, where the template is released.
Padstack* pads_read_stack(PadsReader* r, int count, const char* name, std::int32_t drill, LayerRec* first,
                          LayerRec* last, LayerSet* span, int* top, int* bottom)
{
    AppState* app = r->app;
    *top = *bottom = -1;
    bool inner = false;
    Padstack templ;
    pst_init(&templ);
    templ.layer_set = span ? span->number : -1;
    Padstack* result = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!pads_next_line(r))
            goto done;
        // The reader is left on the section line, which pads_read_via_section tests for before it
        // steps on.
        if (padsv_is_section(r)) {
            pads_message(1, kSeverityError, r->tokens[0]);
            goto done;
        }
        std::int32_t level = 0, size = 0;
        char word[8];
        // a level beyond the last PADS layer (250) names no layer: the line is bad
        if (pads_tok_int(r, 0, &level) || level >= kPadsLayerCount || pads_tok_coord(r, 1, &size) ||
            pads_tok_word(r, 2, word, sizeof word)) {
            pads_line_message(r, 2, kSeverityError);
            goto done;
        }
        // One line ending in N makes the whole padstack unplated.
        if (r->token_count > 3 && std::strcmp(r->tokens[r->token_count - 1], "N") == 0)
            pst_set_unplated(&templ);
        std::int32_t line_drill = -1;
        int aperture = -1;
        const char second = word[0] ? word[1] : '\0';
        switch (word[0]) {
        case 'A': {
            std::int32_t hole = 0;
            if (pads_tok_opt_coord(r, 3, &hole))
                goto done;
            if (pads_tok_coord(r, 4, &line_drill))
                line_drill = -1;
            if (size > 0)
                aperture = padsv_shape(app, 7, size, hole, 0.0);
            break;
        }
        case 'O':
        case 'R':
        case 'S':
            if (second == 'F' && word[0] != 'S') {
                aperture = pads_read_finger(r, size, word[0] == 'O' ? 9 : 3, &line_drill);
                break;
            }
            // The continue also skips the drill comparison below, so a drill on such a line does
            // not count.
            if (word[0] != 'O' && (second == 'T' || second == 'A')) {
                // thermal and anti-pad lines give no pad; from V3.0 the
                // thermal's values are kept for the plane thermals
                if (second == 'A' || g_pads.version < 5)
                    import_skip(r->line_number, "%s line (%s) on level %d was passed over",
                                second == 'A' ? "an anti-pad" : "a thermal pad", word, level);
                continue;
            }
            if (word[0] == 'O')
                pads_warn_once(0);
            if (pads_tok_coord(r, 3, &line_drill))
                line_drill = -1;
            if (size > 0)
                aperture = padsv_shape(app, word[0] == 'O' ? 4 : word[0] == 'R' ? 1 : 2, size, size, 0.0);
            break;
        default:
            pads_message(4, kSeverityError, word, r->line_number);
            break;
        }
        if (aperture >= 0) {
            // Level -2 stands for the first layer, 0 for the last and -1 for those between. For -2
            // and 0 the first pad read is kept and later ones are ignored.
            if (level == -2) {
                if (*top == -1 && first) {
                    pst_set_layer_dcode(&templ, first, aperture);
                    *top = aperture;
                }
            } else if (level == 0) {
                if (*bottom == -1 && last) {
                    pst_set_layer_dcode(&templ, last, aperture);
                    *bottom = aperture;
                }
            } else if (level == -1) {
                // Fills the layers strictly between first and last, within the span if there is
                // one. Layers that already have a pad from an earlier line keep it.
                inner = true;
                if (padsv_before(first, last))
                    for (LayerRec* layer = first->next; layer != last; layer = layer->next)
                        if ((!span || lyr_set_order_of(span, layer) >= 0) && pst_dcode_of_layer(&templ, layer) < 0)
                            pst_set_layer_dcode(&templ, layer, aperture);
            } else if (LayerRec* layer = level > 0 && level < kPadsLayerCount
                                             ? lyr_find_existing(app->current_list, level - 1)
                                             : nullptr) {
                // A level above 0 names one layer, numbered one lower: level 3 is layer 2. The
                // layer's type then decides whether it counts as top, bottom or inner.
                pst_set_layer_dcode(&templ, layer, aperture);
                if (layer->type == kPadsTypeTop)
                    *top = aperture;
                else if (layer->type == kPadsTypeBottom)
                    *bottom = aperture;
                else
                    inner = true;
                if (*top == -1 && *bottom == -1 && inner)
                    pads_warn_once(12);
            }
        }
        // The largest drill wins: a header drill of 20 with lines of 30 and 25 gives 30.
        if (line_drill > drill)
            drill = line_drill;
    }
    // A drill alone is enough for a padstack, and so are pads alone; with neither there is nothing
    // to make.
    if (!templ.layers_first && drill < 1)
        goto done;
    pst_set_drill_size(app, drill, &templ);
    // a single outer pad: the caller places that D-code as a surface pad
    if ((*top == -1) != (*bottom == -1) && !inner)
        goto done;
    result = pst_find_or_add(app, &templ, name);
done:
    pst_release(&templ);
    return result;
}

int pads_read_stack_line(PadsReader* r, PadsPadLayer* line)
{
    // a bad line keeps what was read before the fault
    char word[8];
    std::int32_t value = 0;
    // Each value is stored as soon as it is read, so a line with a bad size still has its level.
    bool bad = pads_tok_int(r, 0, &value) != 0 || value >= kPadsLayerCount;
    if (!bad) {
        line->level = value;
        bad = pads_tok_coord(r, 1, &value) != 0;
    }
    if (!bad) {
        line->size = value;
        bad = pads_tok_word(r, 2, word, sizeof word) != 0 || pads_shape_code(word) == 0;
    }
    if (bad) {
        pads_line_message(r, 2, kSeverityError);
        return kPadsFailed;
    }
    line->shape = pads_shape_code(word);
    if (r->token_count < 4)
        return kPadsOk;
    // Index of the drill field, which moves back by the fields the shape puts before it: one for
    // shape 3, three for 5 and 6, four for 9 and 10.
    int drill_at = 3;
    if (line->shape == 3) {
        if (pads_tok_opt_coord(r, 3, &line->inner_diameter))
            return kPadsFailed;
        drill_at = 4;
    } else if ((line->shape == 5 || line->shape == 6) && r->token_count > 5) {
        if (pads_tok_opt_angle(r, 3, &line->orientation) || pads_tok_opt_coord(r, 4, &line->length) ||
            pads_tok_opt_coord(r, 5, &line->offset))
            return kPadsFailed;
        drill_at = 6;
    } else if ((line->shape == 9 || line->shape == 10) && r->token_count > 6) {
        for (int i = 0; i < 3; ++i)
            if (pads_tok_opt_coord(r, 3 + i, &line->thermal[i]))
                return kPadsFailed;
        if (pads_tok_opt_int(r, 6, &line->thermal[3]))
            return kPadsFailed;
        drill_at = 7;
    }
    if (drill_at < r->token_count) {
        if (pads_tok_opt_coord(r, drill_at, &line->drill))
            return kPadsFailed;
        if (drill_at + 1 < r->token_count && r->tokens[drill_at + 1][0] == 'N')
            line->non_plated = 1;
    }
    return kPadsOk;
}

// Appends one record per line to chain, which may be null, and returns the head; the caller owns
// the result. It stops early at the end of the file, at a section line or when memory runs out,
// and returns what it has.
PadsPadLayer* pads_read_stack_lines(PadsReader* r, std::int32_t pin, int count, PadsPadLayer* chain)
{
    PadsPadLayer* tail = chain;
    while (tail && tail->next)
        tail = tail->next;
    for (int i = 0; i < count; ++i) {
        if (!pads_next_line(r))
            break;
        if (padsv_is_section(r)) {
            pads_message(1, kSeverityError, r->tokens[0]);
            break;
        }
        PadsPadLayer line{};
        // The number of lines announced, which can be more than the chain holds after an early
        // stop.
        line.line_count = count;
        line.pin = pin;
        line.level = -2;
        line.shape = 1;
        // The result is not looked at: a bad line is still recorded, with level -2 and shape 1
        // wherever its own values were not reached.
        pads_read_stack_line(r, &line);
        PadsPadLayer* copy = pads_pad_layer_copy(line);
        if (!copy)
            break;
        if (tail)
            tail->next = copy;
        else
            chain = copy;
        tail = copy;
    }
    return chain;
}
