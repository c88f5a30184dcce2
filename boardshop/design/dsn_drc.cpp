// The DRC sections of the design file: "*DRC_RULES1" (the passes of the DRC
// state, DrcPass records) with the older "*DRC_RULES", and "*DRC_ERRORS"
// (the violation list, DrcViolation records, with the marker copies of their
// objects: drawn items, pads and drill marks).
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Moves the DRC rules and the violation list between the design file and memory as lines of a
// keyword and its values. For rules, one row table drives both directions: the writer walks it
// once per pass, the reader looks each word up in it, and the older section tries a second table
// for keywords the first does not give it. An error block is gathered in local variables and joins
// the violation list at its end word; its marker objects sit in shared marker lists meanwhile, so
// every failed read has to take them out again. Readers return 1 at the section's end word and 0
// otherwise.
constexpr int kDrcWordSize = 128;
// These three kinds are written to the file as the object type and choose the cast of the marker
// pointer, so a changed number would misread files already saved.
constexpr int kDrcMarkItem = 1;
constexpr int kDrcMarkPad = 6;
constexpr int kDrcMarkDrill = 46;

int drcs_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

// ---- the pass table ------------------------------------------------------------

enum DrcsField { kDrcsCheck, kDrcsFlag, kDrcsFilter, kDrcsRef, kDrcsLayerList };

using DrcsMask = std::uint32_t DrcPass::*;
using DrcsValue = std::int32_t DrcPass::*;
using DrcsText = char (DrcPass::*)[kDrcTextSize];
using DrcsRef = DrcLayerSel DrcPass::*;

// One line of a pass: a check (enable bit and, with a value member, the
// value), a filter text, a layer reference or the layer list. old: the older
// "*DRC_RULES" section reads the keyword the same way.
struct DrcsRow {
    int keyword;
    // Decides which member pointers of the row are used. The others are null, so a row with the
    // wrong kind would go through a null member pointer when read or written.
    DrcsField field;
    DrcsMask mask;
    std::uint32_t bit;
    DrcsValue value;
    DrcsText text;
    DrcsRef ref;
    bool old;
};

constexpr DrcsRow drcs_check(int kw, DrcsMask m, std::uint32_t bit, DrcsValue v, bool old = false)
{
    // A check without a value member becomes a flag, which has one number on its line instead of
    // two. The reader counts on this to know how many numbers to take.
    return {kw, v ? kDrcsCheck : kDrcsFlag, m, bit, v, nullptr, nullptr, old};
}
constexpr DrcsRow drcs_filter(int kw, DrcsText t, bool old = false)
{
    return {kw, kDrcsFilter, nullptr, 0, nullptr, t, nullptr, old};
}
constexpr DrcsRow drcs_ref(int kw, DrcsRef r) { return {kw, kDrcsRef, nullptr, 0, nullptr, nullptr, r, false}; }

// The writer's order; "DRC_MINPAD" stands twice, as files have it.
const DrcsRow kDrcsRows[] = {
    {DK_DRC_LYRLIST_LYR, kDrcsLayerList, nullptr, 0, nullptr, nullptr, nullptr, false},
    drcs_check(DK_DRC_TRK2TRK, &DrcPass::checks, DRCF_TRKTRK, &DrcPass::trk2trk, true),
    drcs_filter(DK_DRC_T2TFILTER, &DrcPass::t2t_filter, true),
    drcs_check(DK_DRC_TRK2PAD, &DrcPass::checks, DRCF_TRKPAD, &DrcPass::trk2pad, true),
    drcs_filter(DK_DRC_T2PFILTER, &DrcPass::t2p_filter, true),
    drcs_check(DK_DRC_PAD2PAD, &DrcPass::checks, DRCF_PADPAD, &DrcPass::pad2pad, true),
    drcs_filter(DK_DRC_P2PFILTER, &DrcPass::p2p_filter, true),
    drcs_check(DK_DRC_OUTLINE, &DrcPass::checks, DRCF_OUTLINE, &DrcPass::outline, true),
    drcs_check(DK_DRC_MINTRK, &DrcPass::checks, DRCF_MINTRK, &DrcPass::min_trk, true),
    drcs_filter(DK_DRC_MINTRKFILTER, &DrcPass::min_trk_filter),
    drcs_check(DK_DRC_MINPAD, &DrcPass::checks, DRCF_MINPAD, &DrcPass::min_pad, true),
    drcs_filter(DK_DRC_MINPADFILTER, &DrcPass::min_pad_filter),
    drcs_check(DK_DRC_REDUNDANTPAD, &DrcPass::checks, DRCF_REDUNPAD, nullptr, true),
    drcs_check(DK_DRC_PAD2MASK_TOP, &DrcPass::ring_checks, DRCF_PADMASK_TOP, &DrcPass::pad2mask_top),
    drcs_check(DK_DRC_PAD2MASK_BOT, &DrcPass::ring_checks, DRCF_PADMASK_BOT, &DrcPass::pad2mask_bot),
    drcs_check(DK_DRC_DRILL2MASK, &DrcPass::ring_checks, DRCF_DRILLMASK, &DrcPass::drill2mask),
    drcs_ref(DK_DRC_DRILL2MASK_DRILL_LYR, &DrcPass::drill2mask_drill_lyr),
    drcs_ref(DK_DRC_DRILL2MASK_MASK_LYR, &DrcPass::drill2mask_mask_lyr),
    drcs_check(DK_DRC_DRILL2PAD, &DrcPass::ring_checks, DRCF_DRILLPAD, &DrcPass::drill2pad),
    drcs_ref(DK_DRC_DRILL2PAD_DRILL_LYR, &DrcPass::drill2pad_drill_lyr),
    drcs_ref(DK_DRC_DRILL2PAD_PAD_LYR, &DrcPass::drill2pad_pad_lyr),
    drcs_filter(DK_DRC_AR_DCODEFILTER, &DrcPass::ar_dcode_filter),
    drcs_check(DK_DRC_MINPAD, &DrcPass::checks, DRCF_MINPAD, &DrcPass::min_pad),
    drcs_filter(DK_DRC_AR_DRILLFILTER, &DrcPass::ar_drill_filter),
    drcs_check(DK_DRC_DRILLS_WO_PADS, &DrcPass::special_checks, DRCF_DRILLWOPAD, nullptr),
    drcs_check(DK_DRC_PADS_WO_DRILLS, &DrcPass::special_checks, DRCF_PADWODRILL, nullptr),
    drcs_check(DK_DRC_DRILLS2COPPER, &DrcPass::special_checks, DRCF_PLDRILLCOP, &DrcPass::drills2copper),
    drcs_check(DK_DRC_UPLDRILLS2COPPER, &DrcPass::special_checks, DRCF_UPLDRILLCOP, &DrcPass::upl_drills2copper),
    drcs_ref(DK_DRC_SPCHK_DRILL_LYR, &DrcPass::spchk_drill_lyr),
    drcs_ref(DK_DRC_SPCHK_COPPER_LYR, &DrcPass::spchk_copper_lyr),
};

const DrcsRow* drcs_row_of(const char* word, bool old_form)
{
    // The first row with the keyword decides, even when it answers null for the older form;
    // drcs_read_rules then goes on to the older table. Of the two "DRC_MINPAD" rows the first is
    // always found, which does no harm because both name the same bit and value.
    for (const DrcsRow& row : kDrcsRows)
        if (drcs_is(word, row.keyword))
            return !old_form || row.old ? &row : nullptr;
    return nullptr;
}

int drcs_write_ref(std::FILE* f, int keyword, const DrcLayerSel* ref)
{
    // The order layer, type, subtype is the one drcs_read_row takes back as v[0], v[1] and v[2].
    return dsn_printf(f, "%s %d %d %d\n", dsn_keyword(keyword), int(lyr_number(ref->layer)), int(ref->type),
                      int(ref->nc_subtype));
}

// Returns nonzero when a write fails; 0 means written or nothing to write, so the caller can stop
// at the first nonzero result.
int drcs_write_row(std::FILE* f, DrcPass* pass, const DrcsRow& row)
{
    const char* kw = dsn_keyword(row.keyword);
    switch (row.field) {
    case kDrcsCheck:
        // The value is written even when the check is off: a disabled check of 250 gives "0 250",
        // and reading it back leaves the bit clear but restores 250.
        return dsn_printf(f, "%s %d %d\n", kw, (pass->*row.mask & row.bit) ? 1 : 0, int(pass->*row.value));
    case kDrcsFlag:
        return dsn_printf(f, "%s %d\n", kw, (pass->*row.mask & row.bit) ? 1 : 0);
    case kDrcsFilter:
        // An empty filter gets no line, since a bare keyword would make the reader take the next
        // line's keyword as the filter text.
        return (pass->*row.text)[0] ? dsn_printf(f, "%s %s\n", kw, pass->*row.text) : 0;
    case kDrcsRef:
        return drcs_write_ref(f, row.keyword, &(pass->*row.ref));
    case kDrcsLayerList:
        for (DrcLayerSel* s = pass->layers.first; s; s = s->next)
            if (drcs_write_ref(f, row.keyword, s))
                return 1;
        return 0;
    }
    return 0;
}

// The existing layer a file's number names (through a merge's map), or none.
LayerRec* drcs_layer(AppState* app, int number)
{
    // A negative number gives no layer. Rules look up existing layers here, while the objects of
    // errors go through dsn_map_layer_or_create.
    return number < 0 ? nullptr : dsn_map_layer(dsn_read_layers(app), number);
}

void drcs_read_word(std::FILE* f, char* field)
{
    char word[kDrcWordSize];
    // At the end of the file the field keeps what it held.
    if (dsn_read_word(f, word, sizeof word))
        drc_text_set(field, word);
}

// A line of the table into the pass (null: read and dropped).
void drcs_read_row(AppState* app, std::FILE* f, DrcPass* pass, const DrcsRow& row)
{
    std::int32_t v[3] = {0, 0, 0};
    switch (row.field) {
    case kDrcsCheck:
    case kDrcsFlag: {
        const int n = row.field == kDrcsCheck ? 2 : 1;
        // The numbers are read before the pass is tested, so a line that stands before any pass is
        // still consumed whole. A line short of numbers changes nothing in the pass.
        if (dsn_read_ints(f, v, n) != n || !pass)
            return;
        // The bit is set but not cleared here, while the value is overwritten. If "DRC_MINPAD"
        // comes as "1 250" and then as "0 300", the check stays on with the value 300.
        if (v[0])
            pass->*row.mask |= row.bit;
        if (row.value)
            pass->*row.value = v[1];
        return;
    }
    case kDrcsFilter: {
        char scratch[kDrcTextSize];
        // Without a pass the word goes to a scratch buffer, so that it is not taken for the next
        // keyword.
        drcs_read_word(f, pass ? pass->*row.text : scratch);
        return;
    }
    case kDrcsRef:
    case kDrcsLayerList: {
        if (dsn_read_ints(f, v, 3) != 3 || !pass)
            return;
        // A single reference lives inside the pass and is filled in place; a layer list line needs
        // a new node, which is linked into the pass below. Linking the embedded one as well would
        // put a part of the pass into its own list.
        DrcLayerSel* ref = row.field == kDrcsRef ? &(pass->*row.ref) : drc_layer_ref_new();
        if (!ref)
            return;
        drc_layer_ref_set(ref, drcs_layer(app, v[0]), v[1], v[2]);
        if (row.field == kDrcsLayerList)
            drc_pass_add_layer_ref(pass, ref);
        return;
    }
    }
}

// A new pass named by the quoted text that follows, appended; null when it
// cannot be allocated.
DrcPass* drcs_new_pass(AppState* app, std::FILE* f)
{
    char name[kDrcTextSize];
    // The name is taken from the stream before the allocation, so a failed allocation does not
    // leave it to be read as keywords. The caller then holds null as its current pass, and the
    // rows that follow are read and dropped.
    dsn_read_quoted(f, name, sizeof name);
    DrcPass* pass = drc_pass_new();
    if (!pass)
        return nullptr;
    drc_text_set(pass->name, name);
    // From here the DRC state's list holds the pass; the returned pointer is just for filling it.
    drc_pass_append(app, pass);
    return pass;
}

// The DRC state made anew for a rules section; 0 when it cannot be. The
// histogram bins and the error file are the session's, not the design's:
// they stay.
int drcs_state_renew(AppState* app)
{
    DrcState* old = app->drc;
    DrcHistoBin bins[4];
    char error_file[kDrcFileSize];
    // The copies must be taken before the reset, which replaces the state. Afterwards old serves
    // as a yes or no and is not followed again.
    if (old) {
        std::memcpy(bins, old->bins, sizeof bins);
        std::memcpy(error_file, old->error_file, sizeof error_file);
    }
    if (drc_state_reset(app) != 0)
        return 0;
    if (old) {
        std::memcpy(app->drc->bins, bins, sizeof bins);
        std::memcpy(app->drc->error_file, error_file, sizeof error_file);
    } else {
        // With no earlier state there are no session bins to carry over, so they get the defaults.
        drc_default_bins(app->drc->bins);
    }
    return 1;
}

// ---- the older drill and mask checks -------------------------------------------

// Fields of an older check in file order: f flag, v value, l layer number,
// w filter word.
struct DrcsOldRow {
    int keyword;
    const char* fields;
    DrcsMask mask;
    std::uint32_t bit;
    DrcsValue value;
    // One layer number can feed two references. The drill-to-pad row uses both: its number becomes
    // the drill layer of the pad check and of the mask check, whose own line gives just the mask
    // layer.
    DrcsRef layer_to[2];
    DrcsText word_to;
};

// Several rows share a target: two set ar_dcode_filter and three set the layer of
// spchk_copper_lyr. The line that comes last in the file wins, even when its layer number maps to
// no layer.
const DrcsOldRow kDrcsOldRows[] = {
    {DK_DRC_PAD_MASK, "fvlw", &DrcPass::ring_checks, DRCF_PADMASK_TOP, &DrcPass::pad2mask_top,
     {&DrcPass::drill2pad_pad_lyr, nullptr}, &DrcPass::ar_dcode_filter},
    {DK_DRC_DRILL_MASK, "fvlw", &DrcPass::ring_checks, DRCF_DRILLMASK, &DrcPass::drill2mask,
     {&DrcPass::drill2mask_mask_lyr, nullptr}, &DrcPass::ar_dcode_filter},
    {DK_DRC_DRILL_PAD, "fvlw", &DrcPass::ring_checks, DRCF_DRILLPAD, &DrcPass::drill2pad,
     {&DrcPass::drill2mask_drill_lyr, &DrcPass::drill2pad_drill_lyr}, &DrcPass::ar_drill_filter},
    {DK_DRC_DRILL_WO_PAD, "fl", &DrcPass::special_checks, DRCF_DRILLWOPAD, nullptr,
     {&DrcPass::spchk_drill_lyr, nullptr}, nullptr},
    {DK_DRC_PAD_WO_DRILL, "fl", &DrcPass::special_checks, DRCF_PADWODRILL, nullptr,
     {&DrcPass::spchk_copper_lyr, nullptr}, nullptr},
    {DK_DRC_DRILL_TO_TRK, "flv", &DrcPass::special_checks, DRCF_PLDRILLCOP, &DrcPass::drills2copper,
     {&DrcPass::spchk_copper_lyr, nullptr}, nullptr},
    {DK_DRC_UPL_TO_COP, "flv", &DrcPass::special_checks, DRCF_UPLDRILLCOP, &DrcPass::upl_drills2copper,
     {&DrcPass::spchk_copper_lyr, nullptr}, nullptr},
};

// An older check: always for the pass with id 0 (read and dropped without it).
void drcs_read_old_row(AppState* app, std::FILE* f, const DrcsOldRow& row)
{
    std::int32_t flag = 0, value = 0, layer = -1;
    char word[kDrcTextSize] = "";
    // The letters say where each value goes. With "flv" the numbers 1 3 200 give flag 1, layer 3
    // and value 200; with "fvlw" the second number is the value and the third the layer. Nothing
    // is stored until the whole line is read, so a missing number leaves the pass as it was.
    for (const char* c = row.fields; *c; ++c) {
        if (*c == 'w') {
            drcs_read_word(f, word);
            continue;
        }
        std::int32_t v = 0;
        if (!dsn_read_int(f, &v))
            return;
        (*c == 'f' ? flag : *c == 'v' ? value : layer) = v;
    }
    // Looked up after the fields are read, so that without such a pass the stream still stands at
    // the next keyword.
    DrcPass* pass = drc_pass_by_id(app, 0);
    if (!pass)
        return;
    if (flag)
        pass->*row.mask |= row.bit;
    if (row.value)
        pass->*row.value = value;
    // Just the layer of the reference is replaced; its type and subtype stay as they were.
    for (DrcsRef to : row.layer_to)
        if (to)
            (pass->*to).layer = drcs_layer(app, layer);
    if (row.word_to)
        drc_text_set(pass->*row.word_to, word);
    // the old pad-to-mask check stood for both sides
    if (row.keyword == DK_DRC_PAD_MASK && (pass->ring_checks & DRCF_PADMASK_TOP)) {
        // The test above looks at the pass's bit, which this line or an earlier one may have set.
        // A line with flag 1 and value 200 ends with both sides on at 200; with the bit clear, the
        // bottom side is left alone.
        pass->ring_checks |= DRCF_PADMASK_BOT;
        pass->pad2mask_bot = value;
    }
}

// "DRC_PASS" of the older form: the name, then layer numbers up to -1.
void drcs_read_old_pass(AppState* app, std::FILE* f, DrcPass** current)
{
    *current = drcs_new_pass(app, f);
    std::int32_t number = 0;
    // A number that maps to no layer, or a pass that could not be made, skips the entry but not
    // the reading, so the list is used up to its -1. A word that is no integer also ends it.
    while (dsn_read_int(f, &number) && number != -1) {
        LayerRec* layer = drcs_layer(app, number);
        if (!layer || !*current)
            continue;
        if (DrcLayerSel* ref = drc_layer_ref_new()) {
            drc_layer_sel_set_layer(ref, layer);
            drc_pass_add_layer_ref(*current, ref);
        }
    }
}

int drcs_read_rules(AppState* app, std::FILE* f, bool old_form)
{
    // Loaded rules replace the present ones, so the state is renewed before the first word is
    // read. If that fails, the section is skipped to its end word and the dispatcher can go on
    // with the next one.
    if (!app || !drcs_state_renew(app))
        return dsn_skip_drc_rules(f);
    // Null until the first pass line; rows before it are read and dropped.
    DrcPass* current = nullptr;
    char word[kDrcWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        if (drcs_is(word, DK_S_END_DRC_RULES))
            return 1;
        if (drcs_is(word, DK_DRC_PASS)) {
            if (old_form)
                drcs_read_old_pass(app, f, &current);
            else
                current = drcs_new_pass(app, f);
            continue;
        }
        // The shared table is asked first. In the older form, a keyword whose row is not marked
        // old comes back null and gets its chance in kDrcsOldRows below.
        if (const DrcsRow* row = drcs_row_of(word, old_form)) {
            drcs_read_row(app, f, current, *row);
            continue;
        }
        if (!old_form)
            continue;  // the run options among them: the settings keep them
        for (const DrcsOldRow& row : kDrcsOldRows)
            if (drcs_is(word, row.keyword)) {
                drcs_read_old_row(app, f, row);
                break;
            }
    }
    // The file ended before the end word. The passes read so far stay in the state.
    return 0;
}

// ---- errors ---------------------------------------------------------------------

void drcs_free_marker(DrcViolationEnd* end)
{
    // The marker is an untyped pointer, so marker_kind must still be the kind it was made with.
    // Each kind is removed through its own shared list, because freeing the object alone would
    // leave the list pointing at it.
    if (end->marker) {
        switch (end->marker_kind) {
        case kDrcMarkItem:
            itm_unlink_free(drc_marker_items(), static_cast<Item*>(end->marker));
            break;
        case kDrcMarkPad:
            pad_delete(nullptr, drc_marker_pads(), static_cast<PadNode*>(end->marker), 0);
            break;
        case kDrcMarkDrill:
            drc_drill_mark_remove(drc_marker_drills(), static_cast<DrcDrillMark*>(end->marker));
            break;
        default:
            break;
        }
    }
    // Cleared so that a second call for the same end does nothing.
    end->marker = nullptr;
}

void drcs_free_end(DrcViolationEnd* end)
{
    drcs_free_marker(end);
    drc_end_text_free(end->text);
    end->text = nullptr;
}

int drcs_write_object(AppState* app, std::FILE* f, const DrcViolationEnd* end)
{
    // An end without a layer or marker writes no block and counts as success.
    if (!end->layer || !end->marker)
        return 0;
    // The type goes out before the item, because the reader chooses how to read the item by the
    // type it already has. The head written last here marks the current form, in which a pad
    // record carries its id.
    if (dsn_write_head(f, DK_S_DRC_ERROBJ) || dsn_write_kw_int(f, DK_DRC_OBJ_LYR, lyr_number(end->layer)) ||
        dsn_write_kw_int(f, DK_DRC_OBJ_TYPE, end->marker_kind) || dsn_write_head(f, DK_S_DRC_ERROBJ_PTR1A))
        return 1;
    int failed = 0;
    switch (end->marker_kind) {
    case kDrcMarkItem:
        failed = dsn_write_item(app, static_cast<Item*>(end->marker), f);
        break;
    case kDrcMarkPad:
        failed = dsn_write_pad(static_cast<PadNode*>(end->marker), f);
        break;
    case kDrcMarkDrill: {
        auto* m = static_cast<const DrcDrillMark*>(end->marker);
        failed = dsn_write_head(f, DK_S_DRC_DRL) ||
                 dsn_printf(f, "%s %ld %ld\n", dsn_keyword(DK_DRC_DRL_LOC), long(m->x), long(m->y)) ||
                 dsn_printf(f, "%s %ld %ld\n", dsn_keyword(DK_DRC_DRL_SIZE), long(m->size), long(m->size2)) ||
                 dsn_write_end(f, DK_S_END_DRC_DRL);
        break;
    }
    // Any other kind leaves an empty item block, but the end words still follow, so the block
    // stays balanced.
    default:
        break;
    }
    if (failed || dsn_write_end(f, DK_S_END_DRC_ERROBJ_PTR1))
        return 1;
    if (end->text && end->text[0] &&
        (dsn_write_head(f, DK_S_DRC_ERROBJ_PTR2) || dsn_printf(f, "%s\n", end->text) ||
         dsn_write_end(f, DK_S_END_DRC_ERROBJ_PTR2)))
        return 1;
    return dsn_write_end(f, DK_S_END_DRC_ERROBJ);
}

int drcs_write_error(AppState* app, std::FILE* f, DrcViolation* v)
{
    const char* p1 = dsn_keyword(DK_DRC_POINT1);
    const char* p2 = dsn_keyword(DK_DRC_POINT2);
    // The chain stops at the first failed write. The rule, value and kind members go under the
    // TOL, DIST and TYPE keywords and come back in drcs_read_error as tol, dist and type. The
    // first end is written before the second because the file does not number them.
    return dsn_write_head(f, DK_S_DRC_ERROR) ||
           dsn_printf(f, "%s %ld %ld\n", p1, long(v->where[0]), long(v->where[1])) ||
           dsn_printf(f, "%s %ld %ld\n", p2, long(v->where[2]), long(v->where[3])) ||
           dsn_write_kw_int(f, DK_DRC_TOL, v->rule) || dsn_write_kw_int(f, DK_DRC_DIST, v->value) ||
           dsn_write_kw_int(f, DK_DRC_TYPE, long(v->kind)) || dsn_write_kw_int(f, DK_DRC_PASSID, v->pass_id) ||
           drcs_write_object(app, f, &v->end1) || drcs_write_object(app, f, &v->end2) ||
           dsn_write_end(f, DK_S_END_DRC_ERROR);
}

// The fields of the error and object records after their keyword.
const DsnRecordShape kDrcsShapes[] = {
    {DK_DRC_POINT1, 2, 2, 0, 0},   {DK_DRC_POINT2, 2, 2, 0, 0},   {DK_DRC_TOL, 1, 1, 0, 0},
    {DK_DRC_DIST, 1, 1, 0, 0},     {DK_DRC_TYPE, 1, 1, 0, 0},     {DK_DRC_PASSID, 1, 1, 0, 0},
    {DK_DRC_OBJ_LYR, 1, 1, 0, 0},  {DK_DRC_OBJ_TYPE, 1, 1, 0, 0}, {DK_DRC_DRL_LOC, 2, 2, 0, 0},
    {DK_DRC_DRL_SIZE, 2, 2, 0, 0},
};

// The pad record of an error object: the current form has the pad id.
PadNode* drcs_read_pad(AppState* app, std::FILE* f, int with_id)
{
    std::int32_t v[6] = {0, 0, 0, -1, 0, 0};
    const int n = with_id ? 6 : 5;
    // All numbers are read before a layer or pad is made, so a short record leaves nothing behind.
    // The older form has five numbers, and v[5] then stays 0 as the id.
    if (dsn_read_ints(f, v, n) != n)
        return nullptr;
    LayerRec* layer = dsn_map_layer_or_create(dsn_read_layers(app), v[2]);
    PadNode* pad = pad_new_unjournalled(drc_marker_pads(), v[0], v[1], layer, apt_table_resolve(app->apertures, v[3]));
    pad_set_sr(pad, dsn_check_sr_ref(v[4]));
    pad_set_id(pad, v[5]);
    return pad;
}

DrcDrillMark* drcs_read_drill(std::FILE* f)
{
    std::int32_t loc[2] = {0, 0}, size[2] = {0, 0};
    char word[kDrcWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        if (!dsn_record_check(f, word, kDrcsShapes))
            return nullptr;
        // The mark is made at the end word, so a block that is cut off adds none to the list. The
        // location and size lines may come in either order, and one that is absent counts as
        // zeros.
        if (drcs_is(word, DK_S_END_DRC_DRL))
            return drc_drill_mark_add(drc_marker_drills(), loc[0], loc[1], size[0], size[1]);
        if (drcs_is(word, DK_DRC_DRL_LOC))
            dsn_read_ints(f, loc, 2);
        else if (drcs_is(word, DK_DRC_DRL_SIZE))
            dsn_read_ints(f, size, 2);
    }
    return nullptr;
}

// The item of an object, by the kind already read.
void drcs_read_marker(AppState* app, std::FILE* f, DrcViolationEnd* end, int current_form)
{
    // A repeated item block replaces the earlier marker. This relies on marker_kind still being
    // that marker's kind, which drcs_read_object enforces.
    drcs_free_marker(end);
    switch (end->marker_kind) {
    case kDrcMarkItem: {
        ListHead* items = drc_marker_items();
        // The old tail shows which items this block adds. If the list ends in A, B and the block
        // brings C, D, E, then before is B, C and D are freed, and E becomes the marker. An
        // unchanged tail means no item was read, and the end stays without a marker.
        auto* before = static_cast<Item*>(items->last);
        dsn_read_graphic_unindexed(app, items, f, DK_S_END_DRC_ERROBJ_PTR1);
        auto* last = static_cast<Item*>(items->last);
        if (last == before)
            return;
        // the object takes the last item read; no other marker is kept
        for (Item* i = before ? before->next : static_cast<Item*>(items->first); i && i != last;) {
            // Fetched before the item is freed, since the link is gone with it.
            Item* next = i->next;
            itm_unlink_free(items, i);
            i = next;
        }
        end->marker = last;
        return;
    }
    case kDrcMarkPad:
        end->marker = drcs_read_pad(app, f, current_form);
        return;
    case kDrcMarkDrill:
        end->marker = drcs_read_drill(f);
        return;
    // With no type read yet, or another number as type, the block is left unread and the end gets
    // no marker.
    default:
        return;
    }
}

// An object block up to its end word; 0 at the end of the file.
int drcs_read_object(AppState* app, std::FILE* f, DrcViolationEnd* end)
{
    char word[kDrcWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        std::int32_t v = 0;
        if (!dsn_record_check(f, word, kDrcsShapes))
            return 0;
        if (drcs_is(word, DK_S_END_DRC_ERROBJ)) {
            return 1;
        } else if (drcs_is(word, DK_S_DRC_ERROBJ) || drcs_is(word, DK_S_END_DRC_ERROR)) {
            // the object's end word is missing: what follows is not the object's
            dsn_fault(f, "an object of a DRC error lacks its %s before %s", dsn_keyword(DK_S_END_DRC_ERROBJ), word);
            return 0;
        } else if (drcs_is(word, DK_DRC_OBJ_LYR)) {
            if (dsn_read_int(f, &v))
                end->layer = dsn_map_layer_or_create(dsn_read_layers(app), v);
        } else if (drcs_is(word, DK_DRC_OBJ_TYPE)) {
            // An unreadable number keeps the kind the end had.
            if (!dsn_read_int(f, &v))
                continue;
            // the marker already read stays of the kind it was read as
            if (end->marker && v != end->marker_kind) {
                dsn_fault(f, "%s %d comes after the object's item of kind %d", word, int(v), int(end->marker_kind));
                return 0;
            }
            end->marker_kind = v;
        } else if (drcs_is(word, DK_S_DRC_ERROBJ_PTR1A) || drcs_is(word, DK_S_DRC_ERROBJ_PTR1)) {
            // The head word tells the form: the newer one passes 1 and a pad is read with six
            // numbers, the older one passes 0 for five.
            drcs_read_marker(app, f, end, drcs_is(word, DK_S_DRC_ERROBJ_PTR1A));
        } else if (drcs_is(word, DK_S_DRC_ERROBJ_PTR2)) {
            char text[kDrcWordSize];
            if (!dsn_read_word(f, text, sizeof text))
                continue;
            // A second text block replaces the first, whose memory is released before the pointer
            // is overwritten.
            drc_end_text_free(end->text);
            end->text = drc_end_text_new(text, std::strlen(text));
        }
    }
    return 0;
}

// One error block up to its end word, then made in the violation list; 0 at
// the end of the file (what was read is dropped).
int drcs_read_error(AppState* app, std::FILE* f)
{
    std::int32_t where[4] = {0, 0, 0, 0};
    std::int32_t tol = 0, dist = 0, type = 0, pass_id = 0;
    // Zeroed, so the cleanup below finds no marker on an end that was not read.
    DrcViolationEnd ends[2] = {};
    int objects = 0;
    char word[kDrcWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        if (!dsn_record_check(f, word, kDrcsShapes))
            break;
        if (drcs_is(word, DK_S_END_DRC_ERROR)) {
            // On success the ends are not freed here, because their markers and texts live on with
            // the violation. If the violation cannot be added, the break leads to the cleanup.
            if (!drc_violation_add(app, std::uint32_t(type), pass_id, tol, dist, where, &ends[0], &ends[1]))
                break;
            return 1;
        }
        if (drcs_is(word, DK_DRC_POINT1)) {
            dsn_read_ints(f, where, 2);
        } else if (drcs_is(word, DK_DRC_POINT2)) {
            dsn_read_ints(f, where + 2, 2);
        } else if (drcs_is(word, DK_DRC_TOL)) {
            dsn_read_int(f, &tol);
        } else if (drcs_is(word, DK_DRC_DIST)) {
            dsn_read_int(f, &dist);
        } else if (drcs_is(word, DK_DRC_TYPE)) {
            dsn_read_int(f, &type);
        } else if (drcs_is(word, DK_DRC_PASSID)) {
            dsn_read_int(f, &pass_id);
        } else if (drcs_is(word, DK_S_DRC_ERROBJ)) {
            // The first object fills ends[0] and the second ends[1]. A third or later one takes
            // ends[1] again, so what that end held is freed first, or its marker would stay in the
            // shared list with no owner.
            DrcViolationEnd* end = &ends[objects ? 1 : 0];
            if (objects > 1)
                drcs_free_end(end);
            *end = DrcViolationEnd{};
            ++objects;
            // The end is filled in place, so a half-read object is already in ends and gets
            // cleaned up with the rest.
            if (!drcs_read_object(app, f, end))
                break;
        }
    }
    // Reached on every failure: end of file, a failed record check, a bad object or a refused
    // violation.
    drcs_free_end(&ends[0]);
    drcs_free_end(&ends[1]);
    return 0;
}

}  // namespace

// ---- rules ----------------------------------------------------------------------

int dsn_write_drc_rules(AppState* app, std::FILE* stream)
{
    // the program always holds a DRC state: one without passes stands for
    // none (files without rules stay as they were)
    if (!app || !app->drc || !app->drc->passes.first)
        return 0;
    if (dsn_write_head(stream, DK_S_DRC_RULES1))
        return 1;
    for (DrcPass* pass = app->drc->passes.first; pass; pass = pass->next) {
        // The name is quoted because drcs_new_pass reads it back as quoted text.
        if (dsn_printf(stream, "%s ", dsn_keyword(DK_DRC_PASS)) || dsn_write_quoted(stream, pass->name) ||
            dsn_printf(stream, "\n"))
            return 1;
        for (const DrcsRow& row : kDrcsRows)
            if (drcs_write_row(stream, pass, row))
                return 1;
    }
    // These run options follow the last pass; drcs_read_rules has no row for them and passes over
    // them.
    return dsn_write_kw_int(stream, DK_DRC_DELALL, *drc_delete_old(app)) ||
           dsn_write_kw_int(stream, DK_DRC_DELFILE, *drc_delete_old_file(app)) ||
           dsn_write_end(stream, DK_S_END_DRC_RULES);
}

int dsn_read_drc_rules(AppState* app, std::FILE* stream) { return drcs_read_rules(app, stream, false); }

int dsn_read_drc_rules_old(AppState* app, std::FILE* stream) { return drcs_read_rules(app, stream, true); }

int dsn_skip_drc_rules(std::FILE* stream) { return dsn_skip_section(stream, DK_S_END_DRC_RULES); }

int dsn_skip_drc_errors(std::FILE* stream) { return dsn_skip_section(stream, DK_S_END_DRC_ERRORS); }

// ---- errors ---------------------------------------------------------------------

int dsn_write_drc_errors(AppState* app, std::FILE* stream)
{
    // Head and end are written even when there are no violations, unlike the rules section, which
    // is left out when it has no passes.
    if (dsn_write_head(stream, DK_S_DRC_ERRORS))
        return 1;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        if (drcs_write_error(app, stream, v))
            return 1;
    return dsn_write_end(stream, DK_S_END_DRC_ERRORS);
}

int dsn_read_drc_errors(AppState* app, std::FILE* stream)
{
    // Without a list to add to, the section is still skipped to its end, so that its records do
    // not reach the dispatcher as stray words.
    if (!app || !app->drc_violations)
        return dsn_skip_drc_errors(stream);
    char word[kDrcWordSize];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (drcs_is(word, DK_S_END_DRC_ERRORS))
            return 1;
        // A failed error ends the whole section, but violations added before it stay in the list.
        if (drcs_is(word, DK_S_DRC_ERROR) && !drcs_read_error(app, stream))
            return 0;
    }
    // The dispatcher's row for this section has no stop result, so this 0 does not end the load by
    // itself; a recorded fault or the end of the stream does.
    return 0;
}
