// Panel symbols (PanelSymbol): placement rules that put library symbols on
// the panel at an absolute location or at offsets from its edges or centre;
// their list, placing them as symbol instances with their drills on NC
// layers, linking read rules to their instances, and the "*PE_SYMBOLS"
// section of the design file and of "Defaults.pan".
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr int kPsyWordSize = 264;      // a word of the section; longer ones are cut
constexpr int kPsyNameSize = 264;      // a symbol name read; one that fills it is refused
constexpr int kPsyNcType = 21;         // layer type of NC data
constexpr int kPsyMillTable = 2;
// Base slack for matching a rule's angle to an instance's angle; pnl_symbols_link_instances scales
// it with the size of the angle.
constexpr double kPsyAngleEps = 0.000001;

bool psy_is(const char* word, const char* keyword)
{
    return strcasecmp(word, keyword) == 0;
}

PanelModel* psy_panel(AppState* app) { return app ? app->panel : nullptr; }

}  // namespace

// ---- records and the list -----------------------------------------------------------------------

PanelSymbol* pnl_symbol_new()
{
    auto* s = static_cast<PanelSymbol*>(mem_alloc(sizeof(PanelSymbol)));
    // The zeroed record has id 0, which pnl_symbols_append takes as "no id yet" and replaces. It
    // also starts unplaced, without an instance and without an NC layer or rank.
    if (s)
        std::memset(s, 0, sizeof *s);
    return s;
}

PanelSymbol* pnl_symbol_new_def(SymbolDef* definition)
{
    PanelSymbol* s = pnl_symbol_new();
    if (s)
        s->definition = definition;
    return s;
}

// Releases the record alone; its definition, instance and NC layer are only pointed to. A rule
// that is in a list has to go through pnl_symbols_remove, or its neighbours would keep pointers to
// freed memory.
void pnl_symbol_free(PanelSymbol* symbol)
{
    if (symbol)
        mem_free(symbol, sizeof *symbol);
}

// Links the rule at the tail; from then on the list's remove and clear free it. A rule without an
// id takes next_id. A rule read from a file keeps its id and pushes the counter past it: id 7 with
// next_id 3 leaves next_id at 8, so a later new rule cannot get 7 as well.
int pnl_symbols_append(PanelSymbolList* list, PanelSymbol* s)
{
    if (!list || !s)
        return 0;
    if (s->id == 0)
        s->id = list->next_id++;
    else if (s->id >= list->next_id)
        list->next_id = s->id + 1;
    s->next = nullptr;
    s->prev = list->last;
    if (list->last)
        list->last->next = s;
    else
        list->first = s;
    list->last = s;
    ++list->count;
    return 1;
}

PanelSymbol* pnl_symbols_find(PanelSymbolList* list, std::int32_t id)
{
    for (PanelSymbol* s = list ? list->first : nullptr; s; s = s->next)
        if (s->id == id)
            return s;
    return nullptr;
}

// Gives an empty string, not null, for a missing rule, definition or name, so callers can compare
// and print the result unchecked.
const char* pnl_symbol_name(PanelSymbol* s)
{
    const char* name = s && s->definition ? sym_name(s->definition) : nullptr;
    return name ? name : "";
}

PanelSymbol* pnl_symbols_find_by_name(PanelSymbolList* list, const char* text)
{
    if (!text)
        return nullptr;
    for (PanelSymbol* s = list ? list->first : nullptr; s; s = s->next)
        if (std::strcmp(pnl_symbol_name(s), text) == 0)
            return s;
    return nullptr;
}

PanelSymbol* pnl_symbols_find_by_instance(PanelSymbolList* list, SymInst* instance)
{
    // Unplaced rules hold a null instance, so a search for null would match the first of them.
    if (!instance)
        return nullptr;
    for (PanelSymbol* s = list ? list->first : nullptr; s; s = s->next)
        if (s->instance == instance)
            return s;
    return nullptr;
}

// unlinked and freed; the journal's links to it are dropped
int pnl_symbols_remove(PanelSymbolList* list, PanelSymbol* s)
{
    if (!list || !s)
        return 0;
    if (s->prev)
        s->prev->next = s->next;
    else
        list->first = s->next;
    if (s->next)
        s->next->prev = s->prev;
    else
        list->last = s->prev;
    --list->count;
    // the journal keeps rule links of deleted instances; none may outlive the rule
    undo_forget_owner(kUndoPanelSymbolLink, s);
    pnl_symbol_free(s);
    return 1;
}

// Removes from the head through pnl_symbols_remove so that the journal links of each rule are
// dropped too. Ids restart at 1 because 0 means "none".
int pnl_symbols_clear(PanelSymbolList* list)
{
    if (!list)
        return 0;
    while (list->first)
        pnl_symbols_remove(list, list->first);
    list->last = nullptr;
    list->count = 0;
    list->next_id = 1;
    return 1;
}

// Keeps the link and the placed flag in step. Setting a null instance makes the rule unplaced, so
// the next pnl_place_symbols run adds a fresh instance for it.
int pnl_symbol_set_instance(PanelSymbol* s, SymInst* instance)
{
    if (!s)
        return 0;
    s->instance = instance;
    s->placed = instance != nullptr;
    return 1;
}

// Works out where the rule puts its symbol for a given panel box. An absolute rule uses its
// offsets as coordinates and ignores the box's values; otherwise each axis is measured on its own
// from an edge or the centre.
DbPoint pnl_symbol_location(PanelSymbol* s, const Box* box)
{
    if (!s || !box)
        return DbPoint{0, 0};
    if (s->absolute)
        return DbPoint{s->offset_x, s->offset_y};
    // Widened to 64 bits because the sum of two large 32-bit coordinates, taken for the centre,
    // could overflow.
    const std::int64_t l = box->minx, r = box->maxx, t = box->maxy, b = box->miny;
    std::int64_t x = l + s->offset_x, y = b + s->offset_y;
    // With a box from 1000 to 19000 and an offset of 500, mode 0 gives 1500 from the left, mode 1
    // gives the centre 10000 and ignores the offset, and mode 2 gives 18500, measured inwards from
    // the right. An unknown mode acts as 0. The vertical axis follows the same scheme from bottom,
    // centre and top.
    if (s->horz_mode == 1)
        x = (l + r) / 2;
    else if (s->horz_mode == 2)
        x = r - s->offset_x;
    if (s->vert_mode == 1)
        y = (b + t) / 2;
    else if (s->vert_mode == 2)
        y = t - s->offset_y;
    return DbPoint{std::int32_t(x), std::int32_t(y)};
}

// ---- placing ------------------------------------------------------------------------------------

namespace {

// The secondary NC layer the rank asks for, made once per placement run:
// numbered after the highest, NC data, with a new default NC tool table.
LayerRec* psy_rank_layer(AppState* app, int rank, LayerRec** made)
{
    if (*made)
        return *made;
    LayerRec* layer = lyr_new_last(app->lists[0]);
    if (!layer)
        return nullptr;
    lyr_put_type(layer, kPsyNcType);
    lyr_put_nc_subtype(layer, rank);
    if (NcToolTable* table = nc_tbl_add_default(app, nc_tbl_list(app), 1))
        lyr_assign_tool_table(app, layer, table);
    *made = layer;
    return layer;
}

// True for an NC layer of subtype 0 unless its tool table is of the mill kind. A layer with no
// table at all still counts.
bool psy_primary_nc(LayerRec* layer)
{
    if (lyr_type(layer) != kPsyNcType || lyr_nc_subtype(layer) != 0)
        return false;
    NcToolTable* table = lyr_tool_table(layer);
    return !(table && table->kind == kPsyMillTable);
}

}  // namespace

// Brings the instances in line with the rules and may be run repeatedly: an unplaced rule gets a
// new instance and drills, a placed rule flagged as moved has its instance shifted, and other
// placed rules are left alone. A rule that fails does not stop the run, and the result is still 1.
int pnl_place_symbols(AppState* app)
{
    PanelModel* panel = psy_panel(app);
    if (!panel)
        return 0;
    const Box box = pnl_model_panel_box(panel);
    LayerRec* made = nullptr;
    for (PanelSymbol* s = panel->symbols.first; s; s = s->next) {
        const DbPoint at = pnl_symbol_location(s, &box);
        if (s->placed) {
            if (s->moved && s->instance) {
                s->instance->x = at.x;
                s->instance->y = at.y;
                s->instance->angle = s->angle;
                s->loc_x = at.x;
                s->loc_y = at.y;
                // The instance already has its new place here, since its drill copies are taken
                // off and then added again from it.
                nced_remove_symbol_drill_copies(app, s->instance);
                nced_add_symbol_drills(app, s->instance);
            }
            s->moved = 0;
            continue;
        }
        SymInst* inst = sym_inst_add(app, panel->symbol_insts, s->definition, at.x, at.y, s->angle, nullptr);
        // The rule stays unplaced, so a later run tries it again.
        if (!inst) {
            s->moved = 0;
            continue;
        }
        s->instance = inst;
        s->loc_x = at.x;
        s->loc_y = at.y;
        s->placed = 1;
        // Chooses the layers that take the drills. A layer already set on the rule wins; without
        // one, a non-zero rank asks for a secondary layer, which the rule then remembers; rank 0
        // means the drills go to every primary NC layer.
        if (s->nc_layer) {
            nced_symbol_drills_build(app, s->nc_layer, inst);
        } else if (s->nc_rank != 0) {
            s->nc_layer = psy_rank_layer(app, s->nc_rank, &made);
            if (s->nc_layer)
                nced_symbol_drills_build(app, s->nc_layer, inst);
        } else {
            for (auto* l = static_cast<LayerRec*>(app->lists[0] ? app->lists[0]->first : nullptr); l; l = l->next)
                if (psy_primary_nc(l))
                    nced_symbol_drills_build(app, l, inst);
        }
        nced_add_symbol_drills(app, inst);
        s->moved = 0;
    }
    return 1;
}

// Instance pointers are not stored in the file, so rules read as placed are matched to the
// instances by definition, exact location and angle. The instances must therefore be loaded before
// this runs.
int pnl_symbols_link_instances(PanelSymbolList* list, ListHead* instances)
{
    if (!list)
        return 0;
    for (PanelSymbol* s = list->first; s; s = s->next) {
        if (!s->definition || !s->placed || s->instance)
            continue;
        // Angles are written as decimal text and may come back slightly different, so they are
        // compared with a slack that grows with the angle: 90 degrees allows 91 * 0.000001 =
        // 0.000091.
        const double tolerance = (std::fabs(s->angle) + 1.0) * kPsyAngleEps;
        for (auto* i = static_cast<SymInst*>(instances ? instances->first : nullptr); i; i = i->next)
            if (i->symbol == s->definition && i->x == s->loc_x && i->y == s->loc_y &&
                std::fabs(i->angle - s->angle) <= tolerance) {
                s->instance = i;
                break;
            }
        // No instance fits, so the rule counts as unplaced and pnl_place_symbols will add one.
        if (!s->instance)
            s->placed = 0;
    }
    return 1;
}

// ---- "*PE_SYMBOLS" ------------------------------------------------------------------------------

int pnl_symbol_write(PanelSymbol* s, std::FILE* f)
{
    // The writers return 0 for success and non-zero for failure, the reverse of the readers and
    // list functions, so a null argument gives 1.
    if (!s || !f)
        return 1;
    int e = dsn_printf(f, "%s %d\n", "*PE_SYMBOL", int(s->id));
    e |= dsn_printf(f, "%s %s\n", "PE_SYMBOLNAME", pnl_symbol_name(s));
    e |= dsn_printf(f, "%s %lf\n", "PE_SYMBOLANGLE", s->angle);
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLABSOLUTELOC", int(s->absolute));
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLHORZOFFSET", int(s->horz_mode));
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLVERTOFFSET", int(s->vert_mode));
    e |= dsn_printf(f, "%s %ld %ld\n", "PE_SYMBOLOFFSET", long(s->offset_x), long(s->offset_y));
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLNCLYR_RANK", int(s->nc_rank));
    // -1 stands for "no layer"; pnl_symbol_read turns any negative number back into null.
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLNCLYRID", s->nc_layer ? lyr_number(s->nc_layer) : -1);
    e |= dsn_printf(f, "%s %d\n", "PE_SYMBOLPLACED", int(s->placed));
    e |= dsn_printf(f, "%s %ld %ld\n", "PE_SYMBOLLOC", long(s->loc_x), long(s->loc_y));
    e |= dsn_printf(f, "%s\n\n", "*END_PE_SYMBOL");
    return e;
}

int pnl_symbols_write(PanelSymbolList* list, std::FILE* f)
{
    if (!list || !f)
        return 1;
    int e = dsn_printf(f, "%s\n", "*PE_SYMBOLS");
    // Rules without a definition are left out, as the reader would refuse a block with no symbol
    // name. The loop stops at the first failed block.
    for (PanelSymbol* s = list->first; s && !e; s = s->next)
        if (s->definition)
            e |= pnl_symbol_write(s, f);
    e |= dsn_printf(f, "%s\n\n", "*END_PE_SYMBOLS");
    return e;
}

namespace {

// the design's own definition of the name, else a copy of the library's
// added to the design's list; null when neither has it
SymbolDef* psy_definition_named(AppState* app, const char* name)
{
    // The design's definition takes precedence, even when the library has one of the same name. A
    // library symbol is copied, so the rule points into the design's own list.
    SymbolListHead* own = app_symbol_list(app, 0);
    if (SymbolDef* d = sym_find(own, name))
        return d;
    SymbolDef* lib = sym_find(app_symbol_list(app, 1), name);
    if (!lib || !own)
        return nullptr;
    SymbolDef* copy = sym_append_new(own, name);
    if (copy)
        sym_copy(app, lib, copy);
    return copy;
}

}  // namespace

// One "*PE_SYMBOL" block after its keyword: the rule, or null when its
// symbol is neither the design's nor the library's (or its name is longer
// than a word is read).
PanelSymbol* pnl_symbol_read(AppState* app, std::FILE* f)
{
    if (!f)
        return nullptr;
    PanelSymbol* s = pnl_symbol_new();
    if (!s)
        return nullptr;
    std::int32_t id = 0;
    // Without a readable number the id stays 0 and pnl_symbols_append assigns one.
    if (dsn_read_int(f, &id))
        s->id = id;
    bool refused = false;
    char word[kPsyWordSize];
    // The keywords may come in any order and a missing one leaves its field at zero. An unknown
    // keyword is passed over, and its values then go by as words that match nothing.
    while (dsn_read_word(f, word, int(sizeof word)) && !psy_is(word, "*END_PE_SYMBOL")) {
        std::int32_t v[2] = {0, 0};
        if (psy_is(word, "PE_SYMBOLABSOLUTELOC")) {
            if (dsn_read_int(f, v))
                s->absolute = v[0] != 0;
        } else if (psy_is(word, "PE_SYMBOLPLACED")) {
            if (dsn_read_int(f, v))
                s->placed = v[0] != 0;
        } else if (psy_is(word, "PE_SYMBOLHORZOFFSET")) {
            if (dsn_read_int(f, v))
                s->horz_mode = v[0];
        } else if (psy_is(word, "PE_SYMBOLVERTOFFSET")) {
            if (dsn_read_int(f, v))
                s->vert_mode = v[0];
        } else if (psy_is(word, "PE_SYMBOLNCLYR_RANK")) {
            if (dsn_read_int(f, v))
                s->nc_rank = v[0];
        } else if (psy_is(word, "PE_SYMBOLOFFSET")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                s->offset_x = v[0];
                s->offset_y = v[1];
            }
        } else if (psy_is(word, "PE_SYMBOLLOC")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                s->loc_x = v[0];
                s->loc_y = v[1];
            }
        } else if (psy_is(word, "PE_SYMBOLANGLE")) {
            dsn_read_angle(f, &s->angle);
        } else if (psy_is(word, "PE_SYMBOLNCLYRID")) {
            if (dsn_read_int(f, v))
                s->nc_layer = v[0] < 0 || !app ? nullptr : lyr_find(app->lists[0], v[0]);
        } else if (psy_is(word, "PE_SYMBOLNAME")) {
            char name[kPsyNameSize];
            if (dsn_read_word(f, name, int(sizeof name))) {
                // A name that fills the buffer may have been cut and could match the wrong symbol,
                // so 263 characters are refused and 262 accepted.
                if (std::strlen(name) + 1 >= sizeof name)
                    refused = true;
                else
                    s->definition = psy_definition_named(app, name);
            }
        }
    }
    // Decided only after the whole block has been read, so the file stands at the next block even
    // when this one is dropped.
    if (refused || !s->definition) {
        pnl_symbol_free(s);
        return nullptr;
    }
    return s;
}

// Reads up to and including the closing keyword. Refused blocks are skipped without failing the
// section, and with a null list the rules are read and freed, which still moves the file past
// them.
int pnl_symbols_read_section(AppState* app, std::FILE* f, PanelSymbolList* list)
{
    if (!f)
        return 0;
    char word[kPsyWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !psy_is(word, "*END_PE_SYMBOLS"))
        if (psy_is(word, "*PE_SYMBOL"))
            if (PanelSymbol* s = pnl_symbol_read(app, f)) {
                if (list)
                    pnl_symbols_append(list, s);
                else
                    pnl_symbol_free(s);
            }
    return 1;
}

// ---- the panel-symbol entries as the walks and the view read them -------------------------------
// A rule draws nothing of its own: what it places is a symbol instance,
// which the walks and the view take from the panel's instance list.

void* pnl_first_symbol(PanelModel* panel) { return panel ? panel->symbols.first : nullptr; }

// The entries are passed as untyped pointers, so each must really be a PanelSymbol from the
// panel's list.
void* pnl_symbol_next(void* entry) { return entry ? static_cast<PanelSymbol*>(entry)->next : nullptr; }

int pnl_symbol_on_layer(void*, LayerRec*) { return 0; }

ListHead* pnl_symbol_items(PanelModel*, void*) { return nullptr; }

ListHead* pnl_symbol_items_b(void*) { return nullptr; }

ListHead* pnl_symbol_fill_items(PanelModel*, void*) { return nullptr; }

int pnl_symbol_negative(void*) { return 0; }

std::int32_t pnl_symbol_margin(void*) { return 0; }

// Finds the rule behind an instance, or null when the instance was not placed by one.
void* pnl_symbol_ref_find(PanelModel* panel, SymInst* instance)
{
    return panel ? pnl_symbols_find_by_instance(&panel->symbols, instance) : nullptr;
}

int pnl_element_set_symbol(void* element, void* instance)
{
    return pnl_symbol_set_instance(static_cast<PanelSymbol*>(element), static_cast<SymInst*>(instance));
}
