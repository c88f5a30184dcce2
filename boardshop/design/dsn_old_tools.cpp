// The tool sections of files older than the tool-table sections:
// "*DRILLTOOLS", "*DRILLTOOLS1", "*MILLTOOLS", "*MILLTOOLS1", read into the
// design's "Drill Tools" and "Mill Tools" tables; and their merge pre-pass,
// which gives the mapped NC layers of a merged old file its tools.
#include "design/design.h"

#include <initializer_list>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Two sets of numbers meet here: tool table kinds (mill 2, drill 3) and layer types (9, 10, 15).
// They do not mix: a mill layer has type 10, but its table has kind 2.
constexpr int kDotKindMill = 2;
constexpr int kDotKindDrill = 3;
constexpr int kDotTypeDrillPl = 9;
constexpr int kDotTypeMill = 10;
constexpr int kDotTypeDrillUnp = 15;
constexpr const char* kDotDrillName = "Drill Tools";
constexpr const char* kDotFixtureName = "Test Fixture Drill Tools";
constexpr const char* kDotMillName = "Mill Tools";

int dot_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

int dot_is_mill(int head) { return head == DK_S_MILLTOOLS || head == DK_S_MILLTOOLS1; }

// Gives the record word that belongs inside a section. A head that is none of the three named is
// taken as "MILLTOOLS1", so the caller must pass one of the four section heads.
int dot_record_keyword(int head)
{
    switch (head) {
    case DK_S_DRILLTOOLS: return DK_S_DRILLTOOL;
    case DK_S_DRILLTOOLS1: return DK_S_DRILLTOOL1;
    case DK_S_MILLTOOLS: return DK_S_MILLTOOL;
    default: return DK_S_MILLTOOL1;
    }
}

NcToolTable* dot_design_table(AppState* app, const char* name, int kind)
{
    NcToolTable* table = nc_tbl_find_or_add(app, nc_tbl_list(app), name);
    if (table)
        nc_tbl_set_kind(table, kind);
    return table;
}

// Merge pre-pass: the old sections of the file, each kind into one
// temporary table (a later section replaces the earlier one).
struct DotTemporaries {
    NcToolTable* drill = nullptr;
    NcToolTable* fixture = nullptr;
    NcToolTable* mill = nullptr;
    NcToolTable* copies[3] = {nullptr, nullptr, nullptr};  // drill, fixture, mill
};

// The slot owns its table, so an earlier table is freed before the new one takes its place;
// otherwise it would be lost.
void dot_replace(AppState* app, NcToolTable** slot, std::FILE* stream, int head)
{
    if (*slot)
        nc_tbl_free(slot);
    *slot = nc_tbl_new();
    if (!*slot) {
        // With no table to fill, the section is still read past up to the end word of its kind,
        // and the scan goes on behind it.
        dsn_skip_section(stream, dot_is_mill(head) ? DK_S_END_MILLTOOLS : DK_S_END_DRILLTOOLS);
        return;
    }
    dsn_read_old_tool_section(app, *slot, stream, head);
}

// Reads the whole file from its start, whatever the stream's position was; dsn_merge_old_tools
// saves and restores that position around the call. Being inside a test fixture rule changes the
// target of a "DRILLTOOLS1" section and of no other.
void dot_scan(AppState* app, std::FILE* stream, DotTemporaries* temp)
{
    std::rewind(stream);
    int in_fixture = 0;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (dot_is(word, DK_S_TESTFIXTURE_RULE))
            in_fixture = 1;
        else if (dot_is(word, DK_S_END_TESTFIXTURE_RULE))
            in_fixture = 0;
        else if (dot_is(word, DK_S_MILLTOOLS))
            dot_replace(app, &temp->mill, stream, DK_S_MILLTOOLS);
        else if (dot_is(word, DK_S_MILLTOOLS1))
            dot_replace(app, &temp->mill, stream, DK_S_MILLTOOLS1);
        else if (dot_is(word, DK_S_DRILLTOOLS))
            dot_replace(app, &temp->drill, stream, DK_S_DRILLTOOLS);
        else if (dot_is(word, DK_S_DRILLTOOLS1))
            dot_replace(app, in_fixture ? &temp->fixture : &temp->drill, stream, DK_S_DRILLTOOLS1);
    }
    std::clearerr(stream);
}

// The design copy of a temporary table, made once per kind.
NcToolTable* dot_copy_for(AppState* app, DotTemporaries* temp, int which, NcToolTable* source, int kind)
{
    if (temp->copies[which])
        return temp->copies[which];
    ListHead* tables = nc_tbl_list(app);
    NcToolTable* copy = tables ? nc_tbl_copy(source) : nullptr;
    if (!copy)
        return nullptr;
    // The number is taken before the append, so the copy does not count itself: with 3 as the
    // highest number in the list, the copy becomes 4. From the append on it belongs to the
    // design's list and is not freed with the temporaries.
    copy->number = nc_tbl_max_number(tables) + 1;
    copy->kind = kind;
    nc_list_append(tables, copy);
    temp->copies[which] = copy;
    return copy;
}

// Carries over sizes, not tool numbers: a size the target already has is found again, and a
// missing one is added with the given kind.
void dot_merge_tools(NcToolTable* into, NcToolTable* from, int kind)
{
    for (auto* t = static_cast<NcTool*>(from->tools.first); t; t = t->next)
        nc_tool_find_or_add(into, t->size, kind);
}

}  // namespace

// Returns 1 when a word other than the section's own record ended it, and 0 when the file ran out,
// a record was short or an argument was null. The ending word has been consumed. A null `table`
// selects the design's own table for the kind.
int dsn_read_old_tool_section(AppState* app, NcToolTable* table, std::FILE* stream, int head)
{
    if (!app || !stream)
        return 0;
    if (!table)
        table = dot_is_mill(head) ? dot_design_table(app, kDotMillName, kDotKindMill)
                                  : dot_design_table(app, kDotDrillName, kDotKindDrill);
    const int record = dot_record_keyword(head);
    char word[128];
    int ended = 0;
    while (dsn_read_word(stream, word, sizeof word)) {
        if (!dot_is(word, record)) {
            ended = 1;
            break;
        }
        std::int32_t v[5] = {0, 0, 0, 0, 0};
        // The count must match the form, or the next word read would be a leftover number: 3 for
        // "DRILLTOOLS", 4 for "DRILLTOOLS1" and "MILLTOOLS", 5 for "MILLTOOLS1".
        const int n = head == DK_S_DRILLTOOLS ? 3 : head == DK_S_MILLTOOLS ? 4 : head == DK_S_DRILLTOOLS1 ? 4 : 5;
        if (dsn_read_ints(stream, v, n) != n)
            break;
        // The record's numbers are read before this test, so the stream stays in step even when
        // there is no table.
        if (!table)
            continue;
        switch (head) {
        case DK_S_DRILLTOOLS: nc_tool_from_dcode(app, table, v[0], v[1], apt_index_of_dcode(v[2])); break;
        case DK_S_DRILLTOOLS1:
            nc_tool_from_dcode_ordered(app, table, v[0], v[1], apt_index_of_dcode(v[2]), v[3]);
            break;
        // The second and third values change places in the call: a record 3 120 500 7 is passed on
        // as 3, 500, 120, and its 7 is read but not used.
        case DK_S_MILLTOOLS: nc_tool_mill_with_feed_same_t(app, table, v[0], v[2], v[1]); break;
        default: nc_tool_mill_with_feed(app, table, v[4], v[0], v[2], v[1]); break;
        }
    }
    if (table)
        nc_tbl_set_kind(table, dot_is_mill(head) ? kDotKindMill : kDotKindDrill);
    return ended;
}

int dsn_read_old_tools(AppState* app, std::FILE* stream, int head)
{
    return dsn_read_old_tool_section(app, nullptr, stream, head);
}

int dsn_read_fixture_old_drill_tools(AppState* app, std::FILE* stream)
{
    return dsn_read_old_tool_section(app, dot_design_table(app, kDotFixtureName, kDotKindDrill), stream,
                                     DK_S_DRILLTOOLS1);
}

int dsn_merge_old_tools(AppState* app, std::FILE* stream)
{
    if (!app || !stream)
        return 0;
    const long position = std::ftell(stream);
    DotTemporaries temp;
    dot_scan(app, stream, &temp);
    ListHead* external = dsn_external_layers();
    for (int i = 0; i < dsn_layermap_count(); ++i) {
        const DsnLayerMapEntry* e = dsn_layermap_nth(i);
        if (!e || !e->target)
            continue;
        const int mill = e->type == kDotTypeMill;
        if (!mill && e->type != kDotTypeDrillPl && e->type != kDotTypeDrillUnp)
            continue;
        LayerRec* source = external ? lyr_find_existing(external, e->file_layer) : nullptr;
        const int fixture = !mill && source && source->fixture;
        NcToolTable* from = mill ? temp.mill : fixture ? temp.fixture : temp.drill;
        // The target takes the file's layer type even when the file had no tool section for that
        // kind.
        e->target->type = e->type;
        if (!from)
            continue;
        const int kind = mill ? kDotKindMill : kDotKindDrill;
        // A layer made by the merge gets the shared copy of the file's table. A layer that was
        // there before keeps its own table, which gains the sizes it lacks.
        if (e->created) {
            if (NcToolTable* copy = dot_copy_for(app, &temp, mill ? 2 : fixture ? 1 : 0, from, kind))
                lyr_assign_tool_table(app, e->target, copy);
        } else if (e->target->tool_table) {
            dot_merge_tools(e->target->tool_table, from, kind);
        }
    }
    // The loop above still copies and merges from these tables, so they can be freed only after
    // it.
    for (NcToolTable** t : {&temp.drill, &temp.fixture, &temp.mill})
        if (*t)
            nc_tbl_free(t);
    const char* names[3] = {kDotDrillName, kDotFixtureName, kDotMillName};
    for (int k = 0; k < 3; ++k)
        if (temp.copies[k])
            nc_tbl_set_name(temp.copies[k], names[k]);
    std::clearerr(stream);
    std::fseek(stream, position, SEEK_SET);
    return 1;
}
