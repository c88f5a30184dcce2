// Small program-wide tables kept beside the application state: the
// step-and-repeat offset lists, the report dialogs' text line lists, the
// Gerber writer's subfigure records, the symbol drill settings and the
// symbol list heads.
#include "frame/frame.h"
#include "aperture/aperture.h"
#include "frame/job_spans.h"

#include <cstring>

namespace {

// ---- step-and-repeat offsets ---------------------------------------------

constexpr int kSrLists = 256;

// One singly linked offset list. Both pointers are null when the list is empty and both are set
// otherwise; last exists so that an append needs no walk, and code that changes one end must keep
// the other in step.
struct SrList {
    SrOffset* first;
    SrOffset* last;
};
// Indexed directly by list number, so slot 0 exists but app_sr_add_offset refuses it; the usable
// numbers are 1 to 255.
SrList g_sr[kSrLists];

// Range test shared by the lookups that must not touch slot 0. With 256 slots, 1 and 255 pass
// while 0 and 256 fail.
bool sr_number_ok(int n)
{
    return n >= 1 && n < kSrLists;
}

// ---- subfigures ------------------------------------------------------------

SubfigureList g_subfigs;
// Last number handed out, not the next one; subfig_next_number increments before returning, so the
// first number after a reset is 1.
int g_subfig_counter;
// When set, this callback replaces the aperture iterator as the source of indices in
// subfig_free_dcode.
SubfigIndexWalk g_index_walk;
void* g_index_walk_data;

// Frees a record and the nodes it owns, but does not unlink it. The caller must already have taken
// it out of g_subfigs, or be discarding the whole list.
void subfig_free_record(SubfigureRec* rec)
{
    for (SubfigNode* node = rec->nodes_first; node;) {
        // The link has to be read before the node is freed; the same pattern recurs in the other
        // chain walks below.
        SubfigNode* next = node->next;
        mem_free(node, sizeof(SubfigNode));
        node = next;
    }
    mem_free(rec, sizeof(SubfigureRec));
}

// Used by app_symbol_list when its argument names neither list 0 nor list 1;
// app_symbol_list_select keeps it within 0 to 2.
int g_selected_symbol_list = 2;

}  // namespace

// ---- step-and-repeat offsets -------------------------------------------------

void app_sr_clear_table()
{
    // Forgets the chains without freeing their nodes, unlike app_sr_free_all, which returns the
    // memory first.
    for (SrList& l : g_sr)
        l.first = l.last = nullptr;
}

int app_sr_used(int n)
{
    // The range test comes first so that a bad number is never used as an index. A list counts as
    // used once it holds at least one offset.
    return sr_number_ok(n) && g_sr[n].first != nullptr;
}

// Takes a bare chain and knows nothing of the table, so whoever passes a chain still held in g_sr
// must reset that slot's pointers afterwards, as app_sr_free_all does.
void app_sr_free_chain(SrOffset* node)
{
    while (node) {
        SrOffset* next = node->next;
        mem_free(node, sizeof(SrOffset));
        node = next;
    }
}

void app_sr_free_all()
{
    for (SrList& l : g_sr) {
        app_sr_free_chain(l.first);
        l.first = l.last = nullptr;
    }
}

int app_sr_free_id()
{
    // Lowest empty number. The number is not reserved: until an offset is added to the list, a
    // second call returns the same one.
    for (int n = 1; n < kSrLists; ++n)
        if (!g_sr[n].first)
            return n;
    // All 255 lists are taken. 511 lies outside the table, so app_sr_add_offset refuses it and
    // returns null instead of writing past the end.
    return 511;
}

// Appends, so offsets are later returned in the order they were added. The table owns the node;
// the returned pointer stays valid until the chain is freed.
SrOffset* app_sr_add_offset(AppState*, int n, std::int32_t x, std::int32_t y)
{
    if (!sr_number_ok(n))
        return nullptr;
    auto* node = static_cast<SrOffset*>(mem_alloc(sizeof(SrOffset)));
    if (!node)
        return nullptr;
    // Zeroing also nulls next, which the node needs because it becomes the end of the chain.
    std::memset(node, 0, sizeof *node);
    node->x = x;
    node->y = y;
    SrList& l = g_sr[n];
    if (l.last)
        l.last->next = node;
    else
        l.first = node;
    l.last = node;
    return node;
}

// Walks a list without stored state: pass null to get the first offset, then the node last
// returned. Each step searches again from the head, so a full walk costs quadratic time on long
// lists. The point is left untouched when null is returned.
SrOffset* app_sr_next_offset(int n, std::int32_t* point, SrOffset* after)
{
    if (!sr_number_ok(n))
        return nullptr;
    SrOffset* node = g_sr[n].first;
    if (after) {
        // The search only compares addresses, so a node that is not in list n ends the walk with
        // null rather than being followed into another chain.
        while (node && node != after)
            node = node->next;
        node = node ? node->next : nullptr;
    }
    if (node && point) {
        point[0] = node->x;
        point[1] = node->y;
    }
    return node;
}

int app_sr_offset_at(int n, std::int32_t* point, int index)
{
    // This check lets list 0 through, unlike sr_number_ok; an empty list 0 simply yields 0 below.
    if (n < 0 || n >= kSrLists || index < 0)
        return 0;
    SrOffset* node = g_sr[n].first;
    // The index counts from zero. With three offsets, index 2 makes two steps and finds the last,
    // while index 3 runs off the chain and returns 0.
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    if (!node)
        return 0;
    if (point) {
        point[0] = node->x;
        point[1] = node->y;
    }
    return 1;
}

int app_sr_count()
{
    int count = 0;
    // Counts lists in use, not offsets. Each comparison adds 0 or 1, and slot 0 is skipped.
    for (int n = 1; n < kSrLists; ++n)
        count += g_sr[n].first != nullptr;
    return count;
}

int app_sr_offset_count(int n)
{
    if (!sr_number_ok(n))
        return 0;
    int count = 0;
    for (SrOffset* node = g_sr[n].first; node; node = node->next)
        ++count;
    return count;
}

// ---- text lines ----------------------------------------------------------------

void lst_lines_clear_head(TextLineList* head)
{
    // Zeroes the head without freeing any lines, so it suits a fresh head or one whose lines have
    // just been freed.
    if (head)
        std::memset(head, 0, sizeof *head);
}

// Creates an unlinked line that the caller owns until lst_line_append puts it on a list. Null text
// gives an empty line.
TextLine* lst_line_new(const char* text)
{
    auto* line = static_cast<TextLine*>(mem_alloc(sizeof(TextLine)));
    if (!line)
        return nullptr;
    std::memset(line, 0, sizeof *line);
    if (text) {
        std::size_t n = std::strlen(text);
        // Overlong text is cut to kLineTextMax bytes instead of being refused. The terminator of
        // shorter text comes from the zero fill, since memcpy does not copy one.
        if (n > std::size_t(kLineTextMax))
            n = kLineTextMax;
        std::memcpy(line->text, text, n);
    }
    return line;
}

// Hands the line over to the list, whose lst_lines_free will free it. The line must not already be
// on a list, because its next link is overwritten.
void lst_line_append(TextLineList* head, TextLine* line)
{
    if (!head || !line)
        return;
    line->next = nullptr;
    if (head->last)
        head->last->next = line;
    else
        head->first = line;
    head->last = line;
    ++head->count;
}

int lst_line_add(TextLineList* head, const char* text)
{
    if (!head)
        return 0;
    TextLine* line = lst_line_new(text);
    if (!line)
        return 0;
    lst_line_append(head, line);
    return 1;
}

// Does not unlink the line or adjust a head's count, so it is meant for lines that no list still
// refers to.
void lst_line_free(TextLine* line)
{
    if (line)
        mem_free(line, sizeof(TextLine));
}

void lst_lines_free(TextLineList* head)
{
    if (!head)
        return;
    for (TextLine* line = head->first; line;) {
        TextLine* next = line->next;
        lst_line_free(line);
        line = next;
    }
    lst_lines_clear_head(head);
}

TextLine* lst_line_next(TextLineList* list, TextLine* line)
{
    return list && line ? line->next : nullptr;
}

// ---- subfigures -------------------------------------------------------------------

void subfig_counter_reset()
{
    g_subfig_counter = 0;
}

int subfig_next_number()
{
    return ++g_subfig_counter;
}

// Builds a record that is not yet in the list and has no dcode; subfig_add supplies both. The
// values pointer, if given, must cover the whole values array of the record.
SubfigureRec* subfig_new(int kind, const char* name, const std::int32_t* values)
{
    // An overlong name is refused before anything is allocated, which also keeps the later strcpy
    // within the limit checked here.
    if (name && std::strlen(name) > std::size_t(kSubfigNameMax))
        return nullptr;
    auto* rec = static_cast<SubfigureRec*>(mem_alloc(sizeof(SubfigureRec)));
    if (!rec)
        return nullptr;
    std::memset(rec, 0, sizeof *rec);
    rec->kind = kind;
    if (name)
        std::strcpy(rec->name, name);
    if (values)
        std::memcpy(rec->values, values, sizeof rec->values);
    return rec;
}

int subfig_has_dcode(int dcode)
{
    for (SubfigureRec* rec = g_subfigs.first; rec; rec = rec->next)
        if (rec->dcode == dcode)
            return 1;
    return 0;
}

// Finds the first dcode, in walk order, that no subfigure uses, or returns 0 when the walk runs
// out. If the walk yields dcodes 10, 11 and 12 and records hold 10 and 11, the result is 12.
int subfig_free_dcode(AppState* state)
{
    ApertureIter iter;
    // The iterator needs a state with apertures, but an installed walk does not, so in that case
    // state may be null.
    if (!g_index_walk) {
        if (!state || !state->apertures)
            return 0;
        apt_iter_bind(&iter, state->apertures);
        apt_iter_set_filter(&iter, -1, 0);
    }
    // The walk receives 1 on its first call and 0 afterwards, and must return a negative index to
    // finish; otherwise this loop has no end once every dcode it offers is taken.
    for (int first = 1;; first = 0) {
        int index = g_index_walk ? g_index_walk(g_index_walk_data, first) : apt_iter_next(&iter);
        if (index < 0)
            return 0;
        int dcode = apt_dcode_of_index(index);
        if (!subfig_has_dcode(dcode))
            return dcode;
    }
}

// Passing a null walk restores the aperture iterator. The data pointer is kept as given, so it
// must stay valid while the walk is installed.
void subfig_set_index_walk(SubfigIndexWalk walk, void* data)
{
    g_index_walk = walk;
    g_index_walk_data = data;
}

int subfig_add(AppState* state, int kind, const char* name, std::int32_t v1, std::int32_t v2, std::int32_t v3,
               std::int32_t v4)
{
    const std::int32_t values[4] = {v1, v2, v3, v4};
    SubfigureRec* rec = subfig_new(kind, name, values);
    if (!rec)
        return 0;
    rec->dcode = subfig_free_dcode(state);
    rec->in_use = 1;
    // The record is not linked yet, so it can be freed alone and the list stays unchanged on
    // failure.
    if (rec->dcode <= 0) {
        subfig_free_record(rec);
        return 0;
    }
    if (g_subfigs.last)
        g_subfigs.last->next = rec;
    else
        g_subfigs.first = rec;
    g_subfigs.last = rec;
    return 1;
}

SubfigureList* subfig_list()
{
    return &g_subfigs;
}

// Copies the first record's fields into whichever outputs are not null and returns the record for
// further walking. A null list means the program's own. The name buffer needs room for the longest
// stored name and its terminator; on an empty list no output is written.
SubfigureRec* subfig_first(SubfigureList* list, std::int32_t* kind, char* name, std::int32_t* dcode,
                           std::int32_t* values)
{
    SubfigureRec* rec = (list ? list : &g_subfigs)->first;
    if (!rec)
        return nullptr;
    if (kind)
        *kind = rec->kind;
    if (name)
        std::strcpy(name, rec->name);
    if (dcode)
        *dcode = rec->dcode;
    if (values)
        std::memcpy(values, rec->values, sizeof rec->values);
    return rec;
}

void subfig_free_all()
{
    for (SubfigureRec* rec = g_subfigs.first; rec;) {
        SubfigureRec* next = rec->next;
        subfig_free_record(rec);
        rec = next;
    }
    g_subfigs.first = g_subfigs.last = nullptr;
}

// ---- symbol drill settings ----------------------------------------------------------

namespace {

// Common starting values for the three drill blocks; only kind depends on the caller.
void drill_block_reset(DrillSpec* spec, int kind)
{
    spec->kind = kind;
    spec->size = 0;
    spec->tool = 1;
    spec->rank = 0;
    spec->threshold = 0;
    spec->extra = 1;
}

}  // namespace

void symdrill_reset(SymDrillSettings* s)
{
    if (!s)
        return;
    drill_block_reset(&s->general, 1);
    drill_block_reset(&s->first, 1);
    drill_block_reset(&s->last, 1);
    // The last block starts like the other two except for its kind, which is 2 instead of 1.
    s->last.kind = 2;
    s->drill_type = 2;
    s->layer_spec = 4;
    s->layer_of_type = 4;
    s->hits = 0;
}

void symdrill_copy(const SymDrillSettings* source, SymDrillSettings* destination)
{
    // Copying a record onto itself is skipped because memcpy does not allow overlapping areas.
    if (source && destination && source != destination)
        std::memcpy(destination, source, sizeof *destination);
}

void symdrill_hits_set(SymDrillSettings* s, int hits)
{
    if (s)
        s->hits = hits;
}

int symdrill_hits(const SymDrillSettings* s)
{
    return s ? s->hits : 0;
}

void symdrill_type_set(SymDrillSettings* s, int type)
{
    if (s)
        s->drill_type = type;
}

int symdrill_type(const SymDrillSettings* s)
{
    return s ? s->drill_type : 0;
}

void symdrill_layer_spec_set(AppState* state, SymDrillSettings* s, int value)
{
    if (!s)
        return;
    s->layer_spec = value;
    // The value is mirrored into the extended attributes when they exist, so both copies agree
    // after a change made through this setter.
    if (state && state->attr_ex)
        state->attr_ex->layer_spec = value;
    if (state)
        ui_toolbar_refresh_later(state);
}

void symdrill_layer_of_type_set(AppState* state, SymDrillSettings* s, int value)
{
    if (!s)
        return;
    s->layer_of_type = value;
    if (state && state->attr_ex)
        state->attr_ex->layer_type = value;
}

// These three accessors select the drill block that the command setters below work on: general,
// first and last. A null record gives a null block.
DrillSpec* rec_self(SymDrillSettings* s)
{
    return s ? &s->general : nullptr;
}

DrillSpec* rec_field24(SymDrillSettings* s)
{
    return s ? &s->first : nullptr;
}

DrillSpec* rec_field48(SymDrillSettings* s)
{
    return s ? &s->last : nullptr;
}

// The macro commands' setters: (flag, size, value) for smallest and largest.
int mc_SymDrlSpecSmallest(SymDrillSettings* s, int flag, int size, int value)
{
    // The setters turn the returned pointer into a success flag, 1 for non-null and 0 for null.
    return drill_spec_smallest(rec_self(s), flag, size, value) != nullptr;
}
int mc_SymDrlSpecLargest(SymDrillSettings* s, int flag, int size, int value)
{
    return drill_spec_largest(rec_self(s), flag, size, value) != nullptr;
}
int mc_SymDrlSpecToolNum(SymDrillSettings* s, int n)
{
    return drill_spec_tool(rec_self(s), n) != nullptr;
}
int mc_SymDrlSpecToolSize(SymDrillSettings* s, int size)
{
    return drill_spec_size(rec_self(s), size) != nullptr;
}
int mc_FirstSymDrlSpecSmallest(SymDrillSettings* s, int flag, int size, int value)
{
    return drill_spec_smallest(rec_field24(s), flag, size, value) != nullptr;
}
int mc_FirstSymDrlSpecLargest(SymDrillSettings* s, int flag, int size, int value)
{
    return drill_spec_largest(rec_field24(s), flag, size, value) != nullptr;
}
int mc_FirstSymDrlSpecToolNum(SymDrillSettings* s, int n)
{
    return drill_spec_tool(rec_field24(s), n) != nullptr;
}
int mc_FirstSymDrlSpecToolSize(SymDrillSettings* s, int size)
{
    return drill_spec_size(rec_field24(s), size) != nullptr;
}
int mc_LastSymDrlSpecSmallest(SymDrillSettings* s, int flag, int size, int value)
{
    return drill_spec_smallest(rec_field48(s), flag, size, value) != nullptr;
}
int mc_LastSymDrlSpecLargest(SymDrillSettings* s, int flag, int size, int value)
{
    return drill_spec_largest(rec_field48(s), flag, size, value) != nullptr;
}
int mc_LastSymDrlSpecToolNum(SymDrillSettings* s, int n)
{
    return drill_spec_tool(rec_field48(s), n) != nullptr;
}
int mc_LastSymDrlSpecToolSize(SymDrillSettings* s, int size)
{
    return drill_spec_size(rec_field48(s), size) != nullptr;
}
int mc_SymSetDrillType(SymDrillSettings* s, int type)
{
    symdrill_type_set(s, type);
    // The setters from here on report only whether there was a record to write to; the value
    // itself is not checked.
    return s != nullptr;
}
int mc_SymSetLayerSpec(AppState* state, SymDrillSettings* s, int value)
{
    symdrill_layer_spec_set(state, s, value);
    return s != nullptr;
}
int mc_SymSetLayerOfType(AppState* state, SymDrillSettings* s, int value)
{
    symdrill_layer_of_type_set(state, s, value);
    return s != nullptr;
}
int mc_SymSetNumHits(SymDrillSettings* s, int hits)
{
    symdrill_hits_set(s, hits);
    return s != nullptr;
}

// ---- symbol lists --------------------------------------------------------------------

SymbolListHead* symlist_new(const char* name)
{
    auto* head = static_cast<SymbolListHead*>(mem_alloc(sizeof(SymbolListHead)));
    if (!head)
        return nullptr;
    std::memset(head, 0, sizeof *head);
    // Runs after the zero fill, so a name that is refused leaves the new list unnamed but still
    // usable.
    symlist_set_name(head, name);
    return head;
}

void symlist_set_name(SymbolListHead* head, const char* name)
{
    if (!head)
        return;
    // A null, empty or whitespace-only name clears the stored one. This also means that name is
    // known to be non-null at the strlen below.
    bool blank = true;
    for (const char* p = name; p && *p; ++p)
        if (*p != ' ' && *p != '\t')
            blank = false;
    if (blank) {
        head->name[0] = 0;
        return;
    }
    std::size_t n = std::strlen(name);
    if (n >= sizeof head->name)
        return;  // refused: a cut name would name another list
    // The extra byte copies the terminator, which the size test above left room for.
    std::memcpy(head->name, name, n + 1);
}

void app_symbol_list_select(int index)
{
    if (index >= 0 && index <= 2)
        g_selected_symbol_list = index;
}

SymbolListHead* app_symbol_list(AppState* state, int which)
{
    if (!state || !state->design)
        return nullptr;
    // Only 0 and 1 pick a list directly; another value, including 2, means the currently selected
    // one. With list 0 selected, which = 2 therefore reads words[11].
    int index = which == 0 || which == 1 ? which : g_selected_symbol_list;
    return static_cast<SymbolListHead*>(state->design->words[11 + index]);
}

void small_tables_job_spans(JobSpans* spans) { job_span(spans, g_sr, kJobMoved); }
