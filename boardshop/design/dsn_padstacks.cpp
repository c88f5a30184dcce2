// Padstack sections: "*PADSTKS" (and the older "*PADSTACKS") store the
// design's table of 10,000 padstacks, each with its D-code per layer, drill
// tools, plating, drill size, layer-set span and attributes.
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"

namespace {

// Padstack numbers run from 0 to 9999; the merge table, the merge map and the range checks all use
// this one limit.
constexpr int kPstCount = 10000;
constexpr int kPstPairsPerLine = 8;
// The size counts the closing null, so a name read from a file keeps at most 15 characters.
constexpr int kPstNameChars = 16;

// Merge state: the padstacks of the file being merged, and where each of
// them went in the design's table (-1 none).
PadstackTable* g_pst_merge_table = nullptr;
// Indexed by the padstack number in the merged file. An entry stays -1 when that padstack was
// undefined or found no room in the design.
int g_pst_merge_map[kPstCount];
int g_pst_merge_dropped = 0;

int pst_word_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

// The load's layer map comes first, because a merged layer may have a new number in the design.
// The plain search by number is for layers the map does not know.
LayerRec* pst_layer_of_number(AppState* app, int number)
{
    ListHead* layers = dsn_read_layers(app);
    if (LayerRec* mapped = dsn_map_layer(layers, number))
        return mapped;
    return lyr_find(layers, number);
}

// Counts the entries with a real D-code; -1 marks a layer without one. The writer puts this count
// in the head, so its loop over the pairs must skip the same entries.
int pst_defined_entries(Padstack* padstack)
{
    int n = 0;
    for (PadstackLayerEntry* e = pst_entry_first(padstack); e; e = pst_entry_next(e))
        if (pst_entry_dcode(e) != -1)
            ++n;
    return n;
}

// The padstack a record's number names; null outside the table, so that a
// damaged record is read past without touching any padstack.
Padstack* pst_target(AppState* app, int number, int mode)
{
    // Mode 0 fills the design's own table. In the other modes the record goes to the merge table,
    // which is null until dsn_merge_prepare has run.
    PadstackTable* table = mode == 0 ? app->padstack_tables[0] : g_pst_merge_table;
    if (number < 0 || number >= kPstCount || !table)
        return nullptr;
    return pst_nth(table, number);
}

int pst_has_size(Padstack* padstack)
{
    std::int32_t size = 0;
    return pst_drill_override(padstack, &size) ? 1 : 0;
}

// The design's padstack equal to a merged one: same layer set, same size
// flag and the same D-code on every layer either has.
Padstack* pst_find_merge_equal(PadstackTable* table, Padstack* merged)
{
    // The first match in table order is taken, so equal padstacks in the design resolve to the
    // lowest one.
    for (Padstack* p = table ? table->first : nullptr; p; p = pst_next(p))
        if (pst_layers_equal(p, merged) && pst_layer_set(p) == pst_layer_set(merged) &&
            pst_has_size(p) == pst_has_size(merged))
            return p;
    return nullptr;
}

// Reads a record's layer and D-code pairs into the padstack (none: read past).
void pst_read_pairs(AppState* app, Padstack* padstack, std::FILE* stream, int count)
{
    // The count comes from the file. A zero or negative count reads nothing, and one that is too
    // large ends at the first pair that does not parse.
    for (int i = 0; i < count; ++i) {
        std::int32_t pair[2];
        if (dsn_read_ints(stream, pair, 2) != 2)
            return;
        // a merge's apertures may have moved: the file's index is resolved
        if (padstack)
            pst_set_layer_dcode(padstack, pst_layer_of_number(app, pair[0]),
                                apt_table_resolve(app->apertures, pair[1]));
    }
}

}  // namespace

// Returns 0 when all was written and 1 at the first failed write, the opposite sense of the
// readers below, which return 1 on success.
int dsn_write_padstacks(AppState* app, std::FILE* stream)
{
    PadstackTable* table = app->padstack_tables[0];
    // Number 0 stands for a table without drill tools.
    int tool_table = table && table->tools ? nc_tbl_number(table->tools) : 0;
    if (dsn_write_head(stream, DK_S_PADSTKS) || dsn_write_kw_int(stream, DK_PSTK_TOOLTBL, tool_table))
        return 1;
    int number = 0;
    // The number is stepped in the loop's own clause, so the `continue` for an empty padstack
    // still counts it. With padstacks 0 and 2 defined, the records carry 0 and 2.
    for (Padstack* p = table ? table->first : nullptr; p; p = pst_next(p), ++number) {
        int count = pst_defined_entries(p);
        if (!count)
            continue;
        const char* name = pst_name(p);
        if (dsn_printf(stream, "%s %d %d ", dsn_keyword(DK_S_PADSTACK2), number, count) ||
            dsn_write_quoted(stream, name ? name : "") || dsn_printf(stream, " %d\n", pst_layer_set(p)))
            return 1;
        int k = 0;
        for (PadstackLayerEntry* e = pst_entry_first(p); e; e = pst_entry_next(e)) {
            if (pst_entry_dcode(e) == -1)
                continue;
            if (dsn_printf(stream, "%d %d ", lyr_number(pst_entry_layer(e)), pst_entry_dcode(e)))
                return 1;
            // Breaks the line after each eighth pair, but not after the last one, since the
            // parameter record starts with its own newline. Ten pairs give lines of 8 and 2; eight
            // pairs give a single line without a blank one behind it.
            if (++k % kPstPairsPerLine == 0 && k < count && dsn_printf(stream, "\n"))
                return 1;
        }
        int tool = 0, alt_tool = 0;
        pst_tools(p, &tool, &alt_tool);
        std::int32_t size = 0;
        // The size and its flag are written apart, so that "no size of its own" (0 0) can be told
        // from a stored size when the file is read.
        int has_size = pst_drill_override(p, &size) ? 1 : 0;
        if (dsn_printf(stream, "\n%s %d %d %d %d %ld %d\n", dsn_keyword(DK_S_PSTKPARMS2), tool, alt_tool,
                       pst_is_used(p) ? 1 : 0, pst_unplated_flag(p), long(has_size ? size : 0), has_size) ||
            dsn_write_attributes(pst_attributes(p), stream))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_PADSTKS);
}

// Mode 0 empties the design's table and fills it. Other modes leave it alone and fill the merge
// table, and mode -1 then folds that table into the design. A return of 0 on a bad record leaves
// before the fold.
int dsn_read_padstacks(AppState* app, int mode, std::FILE* stream)
{
    PadstackTable* table = app->padstack_tables[0];
    if (mode == 0 && table)
        pst_reset_all(table);
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return 0;
    int tool_table_given = 0;
    if (pst_word_is(word, DK_PSTK_TOOLTBL)) {
        std::int32_t n = 0;
        if (dsn_read_int(stream, &n) && mode == 0 && table) {
            table->tools = nc_tbl_find(nc_tbl_list(app), n);
            // Set even when no table has that number: a file that names its table must not fall
            // back to the one called "Drill Tools".
            tool_table_given = 1;
        }
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
    }
    if (mode == 0 && table && !tool_table_given)
        table->tools = nc_tbl_find_by_name(nc_tbl_list(app), "Drill Tools");
    while (pst_word_is(word, DK_S_PADSTACK1) || pst_word_is(word, DK_S_PADSTACK) ||
           pst_word_is(word, DK_S_PADSTACK2)) {
        // The three record words are three generations of the head: form 0 has the number and pair
        // count, form 1 adds the name, form 2 adds the layer set as well.
        int form = pst_word_is(word, DK_S_PADSTACK2) ? 2 : pst_word_is(word, DK_S_PADSTACK1) ? 1 : 0;
        std::int32_t head[2];
        // the head's line: number and pair count, then the name and the
        // layer set as the form has them
        const int head_fields = 2 + (form >= 1 ? 1 : 0) + (form == 2 ? 1 : 0);
        if (!dsn_record_line(stream, word, head_fields, head_fields) || dsn_read_ints(stream, head, 2) != 2)
            return 0;
        Padstack* p = pst_target(app, head[0], mode);
        if (form >= 1) {
            char name[64] = "";
            dsn_read_quoted(stream, name, sizeof name);
            name[kPstNameChars - 1] = '\0';
            const char* old = pst_name(p);
            // A name that is already there wins, so a second record with the same number does not
            // rename the padstack.
            if (p && name[0] && (!old || !old[0]))
                pst_set_name(p, name);
        }
        if (form == 2) {
            std::int32_t set = -1;
            if (dsn_read_int(stream, &set) && p)
                pst_set_layer_set(p, set);
        }
        pst_read_pairs(app, p, stream, head[1]);
        // Covers the oldest form, which has no name, and an empty name in the newer ones. It comes
        // after the pairs because the name is made from the D-codes.
        if (p && mode == 0 && (!pst_name(p) || !pst_name(p)[0]))
            pst_name_from_dcode(app, p);
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
        int parms = pst_word_is(word, DK_S_PSTKPARMS2) ? 2 : pst_word_is(word, DK_S_PSTKPARMS1) ? 1
                    : pst_word_is(word, DK_S_PSTKPARMS)                                          ? 0
                                                                                                 : -1;
        if (parms >= 0) {
            std::int32_t v[6] = {0, 0, 0, 0, 0, 0};
            // The older forms are shorter: 3 values end with the used flag, 4 add the unplated
            // flag, and 6 add the drill size and its own flag.
            int n = parms == 0 ? 3 : parms == 1 ? 4 : 6;
            if (!dsn_record_line(stream, word, n, n) || dsn_read_ints(stream, v, n) != n)
                return 0;
            if (p)
                pst_set_used(p, v[2]);
            // A merge takes the used flag but not the tools, the unplated flag or the drill size
            // from the file.
            if (p && mode == 0) {
                pst_set_tools(p, v[0], v[1]);
                pst_set_unplated_flag(p, parms == 0 ? 0 : v[3]);
                if (parms == 2) {
                    // The flag decides before the size does. A set flag with a size of 0 or less
                    // changes nothing, so 0 0 clears the override, 350 1 sets 350, and 0 1 leaves
                    // it as it was.
                    if (v[5] == 0)
                        pst_clear_drill_override(p);
                    else if (v[4] > 0)
                        pst_set_drill_override(p, v[4]);
                }
            }
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
        }
        if (pst_word_is(word, DK_S_ATTRIBUTES)) {
            // The attributes are read even for a padstack outside the table; the null list lets
            // the section be consumed so the next record is found.
            dsn_read_attributes(p ? pst_attribute_list(p) : nullptr, stream);
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
        }
    }
    if (mode == -1)
        dsn_merge_fold_padstacks(app);
    return 1;
}

int dsn_read_padstacks_old(AppState* app, int mode, std::FILE* stream)
{
    PadstackTable* table = app->padstack_tables[0];
    if (mode == 0 && table)
        pst_reset_all(table);
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return 0;
    // Keeps the message to one per section, however many parameter records follow.
    int warned = 0;
    while (pst_word_is(word, DK_S_PADSTACK)) {
        std::int32_t head[2];
        // the head's line: number and pair count
        if (!dsn_record_line(stream, word, 2, 2) || dsn_read_ints(stream, head, 2) != 2)
            return 0;
        Padstack* p = pst_target(app, head[0], mode);
        pst_read_pairs(app, p, stream, head[1]);
        if (p && mode == 0 && (!pst_name(p) || !pst_name(p)[0]))
            pst_name_from_dcode(app, p);
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
        if (pst_word_is(word, DK_S_PSTKPARMS)) {
            if (!warned) {
                warned = 1;
                ui_message_box(app, "Tools in padstack are not read in", "Obsolete PCB");
            }
            // This form has seven values with the used flag last. The array starts at zero, so a
            // value that does not parse counts as 0.
            std::int32_t v[7] = {0, 0, 0, 0, 0, 0, 0};
            dsn_read_ints(stream, v, 7);
            if (p) {
                pst_set_tools(p, v[0], v[1]);
                pst_set_used(p, v[6]);
            }
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
        }
    }
    if (mode == -1)
        dsn_merge_fold_padstacks(app);
    return 1;
}

// Must run before a merge reads its padstacks, since this is where the map is set to -1 and the
// drop count to 0. A table left from an earlier merge is freed here. Returns 0 when no new table
// could be made.
int dsn_merge_prepare()
{
    if (g_pst_merge_table)
        pst_table_free(g_pst_merge_table);
    g_pst_merge_table = pst_table_new(kPstCount);
    for (int& entry : g_pst_merge_map)
        entry = -1;
    g_pst_merge_dropped = 0;
    return g_pst_merge_table ? 1 : 0;
}

// Frees the table but keeps the map and the drop count, so both can still be asked for until the
// next dsn_merge_prepare.
void dsn_merge_release()
{
    if (g_pst_merge_table)
        pst_table_free(g_pst_merge_table);
    g_pst_merge_table = nullptr;
}

int dsn_merge_padstacks_dropped()
{
    return g_pst_merge_dropped;
}

// Translates a padstack number of the merged file into the design's. A number outside 0 to 9999
// gives -1, like a padstack that was not taken over.
int dsn_merge_padstack_map(int number)
{
    return number >= 0 && number < kPstCount ? g_pst_merge_map[number] : -1;
}

int dsn_merge_fold_padstacks(AppState* app)
{
    PadstackTable* design = app->padstack_tables[0];
    if (!g_pst_merge_table || !design)
        return 0;
    int number = 0;
    for (Padstack* merged = g_pst_merge_table->first; merged && number < kPstCount;
         merged = pst_next(merged), ++number) {
        if (pst_is_undefined(merged))
            continue;
        // The design is searched anew for each merged padstack, copies made earlier in this loop
        // included, so equal padstacks need not fill two places.
        Padstack* target = pst_find_merge_equal(design, merged);
        if (!target) {
            target = pst_find_blank_unused(design);
            if (!target) {
                ++g_pst_merge_dropped;  // the table is full: the padstack is dropped
                continue;
            }
            pst_copy(target, merged);
            // The copy's name is made anew from its D-codes in the design.
            pst_name_from_dcode(app, target);
        }
        // Records the design's number for both outcomes, an equal padstack found or a new copy.
        // The `continue` above skips this line, so a dropped padstack keeps -1.
        g_pst_merge_map[number] = pst_number(target);
    }
    return 1;
}
