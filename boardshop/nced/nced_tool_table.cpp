// The tool-table editor's commit (NcToolTableEditor): the working copy is
// checked, then every difference from the design table is posted as macro
// commands in a fixed order, so that a recorded macro rebuilds the table.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// The commit validates the working copy, finds the design table by number and posts what differs:
// table settings, deleted tools, added or altered tools, compensation values and at last a sort.
// Posted commands act on the design at once, and the code relies on this when it looks up a tool
// it has just added. The editor's changed flag doubles as a local detector: it is zeroed before a
// group of posts, read afterwards and merged with its earlier value. Validation can also run
// quietly, without questions, and an empty table takes its own route that ends in a commit, a
// deletion or a cancel.
const char* const kTtCaption = "NC Tool Table";
constexpr int kTtRows = 8;  // the first row stays within 0..count - 8

// macro commands of the commit
enum : int {
    // Names without a value count up from the one before, so kTtDeleteTool is 10738. Inserting a
    // name in the middle would renumber those after it up to the next explicit value.
    kTtSetToolId = 10722, kTtSetToolType, kTtSetToolSize, kTtSetToolInfeed, kTtSetToolOutfeed, kTtSetToolFeed,
    kTtSetToolRpms, kTtSetToolMaxHits, kTtSetToolLink, kTtSetToolOrder, kTtSetToolColour, kTtSetToolDisplaySize,
    kTtSetToolCap, kTtSetToolShape, kTtSetToolUseSize, kTtAddTool, kTtDeleteTool,
    kTtDeleteTable = 10745, kTtSetTableType = 10746, kTtSetTableName = 10747, kTtSetCompVal = 10753,
    kTtUseComp = 10754, kTtSetToolPlate = 11109, kTtSortTable = 11110
};

NcTool* tt_first(NcToolTable* t) { return t ? static_cast<NcTool*>(t->tools.first) : nullptr; }

bool tt_playing(AppState* app) { return app->command && app->command->macro_running; }

// The field commands in posting order.
struct TtField {
    int id;
    std::int32_t NcTool::*field;
};
// Array order is posting order, whatever the command numbers are. The cap is missing here because
// it is sent as text, and nced_tool_post_changes posts it after these fields.
constexpr TtField kTtFields[] = {
    {kTtSetToolId, &NcTool::number},           {kTtSetToolType, &NcTool::type},
    {kTtSetToolSize, &NcTool::size},           {kTtSetToolPlate, &NcTool::plating},
    {kTtSetToolInfeed, &NcTool::infeed},       {kTtSetToolOutfeed, &NcTool::outfeed},
    {kTtSetToolFeed, &NcTool::feed_rate},      {kTtSetToolRpms, &NcTool::rpms},
    {kTtSetToolMaxHits, &NcTool::max_hits},    {kTtSetToolLink, &NcTool::link_tool},
    {kTtSetToolOrder, &NcTool::export_order},  {kTtSetToolColour, &NcTool::colour},
    {kTtSetToolDisplaySize, &NcTool::display_size}, {kTtSetToolUseSize, &NcTool::use_size},
    {kTtSetToolShape, &NcTool::shape},
};

// "%s %d," per finding; the trailing comma goes before it is shown.
struct TtList {
    // Adding 3 and then 7 builds " 3, 7,", shown as " 3, 7", and first stays 3.
    std::string text;
    int first = 0;  // the first reference listed
    void add(int reference)
    {
        if (text.empty())
            first = reference;
        text += ' ';
        text += std::to_string(reference);
        text += ',';
    }
    bool empty() const { return text.empty(); }
    std::string shown() const { return text.empty() ? text : text.substr(0, text.size() - 1); }
};

// Which page shows a finding: 1 Extended, 0 General, -1 either.
int tt_invalid_page(const NcTool* t)
{
    // The Extended fields are tested first, so a tool with both a negative infeed and a negative
    // display size opens page 1. A bad number or size alone gives -1, which leaves the page as it
    // is.
    if (t->infeed < 0 || t->outfeed < 0 || t->rpms < 0 || t->feed_rate < 0 || t->max_hits < 0)
        return 1;
    if (t->display_size < 0)
        return 0;
    return -1;
}

bool tt_invalid(const NcTool* t)
{
    // a tool number below 1 would reach the output as T0 or T-1
    return t->number < 1 || t->size < 0 || t->display_size < 0 || tt_invalid_page(t) == 1;
}

// Type 1 clashes with each type. Number 5 may exist once as type 2 and once as type 3, but a type
// 1 tool numbered 5 collides with both. Validation tests each tool against the others, so both
// partners of a clash get listed.
bool tt_duplicate(NcToolTable* copy, const NcTool* t)
{
    for (NcTool* e = tt_first(copy); e; e = e->next)
        if (e != t && e->number == t->number && (e->type == t->type || e->type == 1 || t->type == 1))
            return true;
    return false;
}

// A link of 0 means no link. Otherwise the target must be another tool in the copy with exactly
// the same size.
bool tt_link_valid(NcToolTable* copy, const NcTool* t)
{
    if (t->link_tool == 0)
        return true;
    NcTool* linked = nc_tool_find(copy, t->link_tool);
    return linked && linked != t && linked->size == t->size;
}

// A conflict needs an existing design tool whose plating changes to 1 or 2, so new tools and a
// change to 0 pass. Plating 1 conflicts with unplated use and plating 2 with plated hits, on
// layers attached to this design table.
bool tt_plating_conflict(AppState* app, NcToolTable* design, const NcTool* t)
{
    NcTool* before = nc_tool_find(design, t->reference);
    if (!before || before->plating == t->plating || (t->plating != 1 && t->plating != 2))
        return false;
    for (LayerRec* l = app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        if (l->tool_table != design)
            continue;
        if (t->plating == 1 ? nc_tool_has_unplated(l, t->reference) : nc_tool_has_plated_hits(l, t->reference))
            return true;
    }
    return false;
}

// Asks one of the commit's questions over a list; true for Yes.
bool tt_ask(AppState* app, const char* format, const TtList& list, const char* tail = "")
{
    char text[1400];
    std::snprintf(text, sizeof text, format, list.shown().c_str());
    // The tail is appended after the bounded formatting, so a long reference list that gets cut
    // off cannot push the net warning out.
    std::string all = std::string(text) + tail;
    return ui_ask_yes_no(app, all.c_str(), kTtCaption) == kAnswerYes;
}

void tt_show(NcToolTableEditor* ed, int reference, int page)
{
    int index = 0;
    for (NcTool* t = tt_first(ed->copy); t && t->reference != reference; t = t->next)
        ++index;
    // With 20 tools, index 15 is held to 12 so that eight rows still fit; with five tools the
    // upper limit is 0. An unknown reference runs the index up to the end and shows the last rows.
    ed->first_row = std::clamp(index, 0, std::max(0, ed->copy->tools.count - kTtRows));
    if (page >= 0)
        ed->page = page;
}

void tt_post(AppState* app, NcToolTableEditor* ed, int id, int a1, int a2, int a3, const char* text = nullptr)
{
    cmd_macro_post(app, id, a1, a2, a3, 0, 0, text);
    ed->changed = 1;
}

bool tt_in_order(NcToolTable* table, int key, int ascending)
{
    // nc_tool_sort reports whether it changed the order, so it runs on a throwaway copy and the
    // real table keeps its order. If the copy cannot be made, the table counts as in order and no
    // sort is posted.
    NcToolTable* probe = nc_tbl_copy(table);
    const bool changed = probe && nc_tool_sort(probe, key, ascending);
    nc_tbl_free(&probe);
    return !changed;
}

} // namespace

int nced_tool_is_used(AppState* app, int table_number, int reference)
{
    return nc_table_tool_usage(app, table_number, reference, 0) > 0 ? 1 : 0;
}

// Bit n of kinds selects path kind n, so 5 matches kinds 0 and 2. Paths without locations do not
// count as use.
int nced_tool_used_by_kinds(AppState* app, int table_number, int reference, unsigned kinds)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        if (!l->tool_table || l->tool_table->number != table_number || !lyr_nc_paths(l))
            continue;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l)->first); p; p = p->next) {
            ListHead* locs = nc_path_locs(p);
            // The kind is checked against 0 to 31 before the shift, because shifting a 32-bit
            // value by a negative amount or by 32 or more is undefined.
            if (p->tool == reference && p->kind >= 0 && p->kind < 32 && (kinds & (1u << p->kind)) && locs &&
                locs->count > 0)
                return 1;
        }
    }
    return 0;
}

long nced_tool_usage_count(AppState* app, int table_number, int reference)
{
    return nc_table_tool_usage_count(app, table_number, reference);
}

int nced_tool_table_order_of(NcToolTable* table, int* key, int* ascending)
{
    // With no tool or just one there is no order to detect, so key 0 ascending is reported as
    // found.
    if (!table->tools.first || !static_cast<NcTool*>(table->tools.first)->next) {
        *key = 0;
        *ascending = 1;
        return 1;
    }
    return nc_tool_order_detect(table, key, ascending);
}

// Findings come in two grades. Invalid values and duplicate numbers refuse the commit outright,
// while the later ones are questions the user may accept. The result is 1 to go ahead and 0 to
// stay in the editor.
int nced_tool_table_validate(AppState* app, NcToolTableEditor* ed, int quiet)
{
    NcToolTable* copy = ed->copy;
    // This is null for a table that is not in the design yet. The plating test checks for that,
    // and tt_first turns it into an empty walk.
    NcToolTable* design = nc_tbl_find(nc_tbl_list(app), copy->number);
    TtList invalid, duplicates;
    int invalid_page = -1;
    for (NcTool* t = tt_first(copy); t; t = t->next) {
        if (tt_invalid(t)) {
            // The page has to be taken before add, while the list is still empty, so that it
            // belongs to the same tool as invalid.first.
            if (invalid.empty())
                invalid_page = tt_invalid_page(t);
            invalid.add(t->reference);
        }
        if (tt_duplicate(copy, t))
            duplicates.add(t->reference);
    }
    if (!invalid.empty() || !duplicates.empty()) {
        if (quiet)
            return 0;
        char inv[700] = "", dup[700] = "";
        if (!invalid.empty())
            std::snprintf(inv, sizeof inv,
                          "Invalid values for at least one of the fields for each of the following tools\nwere "
                          "found:\n\nTool Reference(s):   %s\n\n",
                          invalid.shown().c_str());
        if (!duplicates.empty())
            std::snprintf(dup, sizeof dup,
                          "Duplicate tool numbers were found, duplicate tool numbers are permitted\nonly for tools "
                          "of different types:\n\nTool Reference(s):   %s\n\n",
                          duplicates.shown().c_str());
        char text[1500];
        if (*inv && *dup)
            std::snprintf(text, sizeof text, "%s %s", inv, dup);
        else
            std::snprintf(text, sizeof text, "%s", *inv ? inv : dup);
        ui_message_box(app, text, kTtCaption);
        // The lower of the two first references is brought into view: invalid 4 and duplicate 2
        // show tool 2. Duplicates pass -1 and so keep the current page.
        if (duplicates.empty() || (!invalid.empty() && invalid.first < duplicates.first))
            tt_show(ed, invalid.first, invalid_page);
        else
            tt_show(ed, duplicates.first, -1);
        return 0;
    }
    TtList no_cap, links, plating, used;
    for (NcTool* t = tt_first(copy); t; t = t->next) {
        if (t->shape == 6 && !t->cap)
            no_cap.add(t->reference);
        if (!tt_link_valid(copy, t))
            links.add(t->reference);
        if (design && tt_plating_conflict(app, design, t))
            plating.add(t->reference);
    }
    // This walk goes over the design, since deleted tools no longer exist in the copy.
    for (NcTool* t = tt_first(design); t; t = t->next)
        if (!nc_tool_find(copy, t->reference) && nced_tool_is_used(app, design->number, t->reference))
            used.add(t->reference);
    // A quiet check fails on missing caps and bad links, but plating conflicts and the deletion of
    // used tools do not make it fail.
    if (quiet)
        return no_cap.empty() && links.empty() ? 1 : 0;
    // The questions are asked one after another, and the first answer other than Yes stops the
    // commit before anything is posted.
    if (!no_cap.empty() &&
        !tt_ask(app,
                "The following tools are to be displayed with a custom aperture but no CAP has been "
                "designated!\n\nTool Reference(s):   %s\n\nSave changes?",
                no_cap)) {
        tt_show(ed, no_cap.first, 0);
        return 0;
    }
    if (!links.empty() &&
        !tt_ask(app,
                "Invalid link tool references for each of the following tools were found, link tools\nshould "
                "exist, should not be the same tool, and should be the same size\n\nTool Reference(s):   "
                "%s\n\nMake changes?",
                links)) {
        tt_show(ed, links.first, 1);
        return 0;
    }
    if (!plating.empty() &&
        !tt_ask(app,
                "Tool plating specification conflicts with current usage for each of the following tools.\nIf "
                "changes are made tool usage will be updated to match plating specification\n\nTool "
                "Reference(s):   %s\n\nMake changes?",
                plating, net_first(app) ? "\n\nWARNING: Changing the drill plating property may compromise nets!" : "")) {
        tt_show(ed, plating.first, -1);
        return 0;
    }
    // No row is brought into view here, because the tools in question are already gone from the
    // copy.
    if (!used.empty() &&
        !tt_ask(app, "The following tools are to be deleted, but they are used!\n\nTool Reference(s):   %s\n\nMake changes?",
                used))
        return 0;
    return 1;
}

// The design tool is the baseline, and one command goes out per field that differs. The result
// tells whether this tool needed a post, while ed->changed also keeps what was set before the
// call.
int nced_tool_post_changes(AppState* app, NcToolTableEditor* ed, NcTool* design_tool, NcTool* t)
{
    const int table = ed->copy->number;
    const int before = ed->changed;
    ed->changed = 0;
    for (const TtField& f : kTtFields)
        if (t->*f.field != design_tool->*f.field)
            tt_post(app, ed, f.id, table, t->reference, t->*f.field);
    // A tool whose shape is not 6 has no use for a cap, so one left in the design is cleared with
    // an empty name. With shape 6 a cap is posted only when it differs.
    if (t->shape != 6 && design_tool->cap)
        tt_post(app, ed, kTtSetToolCap, table, t->reference, 0, "");
    else if (t->shape == 6 && t->cap != design_tool->cap)
        tt_post(app, ed, kTtSetToolCap, table, t->reference, 0, nc_tool_cap_name(t) ? nc_tool_cap_name(t) : "");
    const int posted = ed->changed;
    ed->changed = before || posted;
    return posted;
}

int nced_tool_table_commit(AppState* app, NcToolTableEditor* ed)
{
    if (!app || !ed || !ed->copy)
        return 0;
    if (!nced_tool_table_validate(app, ed, 0))
        return 0;
    ListHead* tables = nc_tbl_list(app);
    NcToolTable* copy = ed->copy;
    NcToolTable* design = nc_tbl_find(tables, copy->number);
    if (!design) {
        // A table unknown to the design is created first under the next free number at the end:
        // with a highest number of 7 it becomes 8. The copy takes over that number because the
        // later commands address the table by it.
        design = nc_tbl_add(app, tables, nc_tbl_max_number(tables) + 1, copy->kind, copy->name ? copy->name : "");
        if (!design)
            return 0;
        copy->number = design->number;
    }
    const int number = copy->number;
    const int changed_before = ed->changed;
    ed->changed = 0;
    if (copy->kind != design->kind)
        tt_post(app, ed, kTtSetTableType, number, copy->kind, 0);
    // Both flags are reduced to 0 or 1, so two different nonzero values do not count as a change.
    if ((copy->use_comp ? 1 : 0) != (design->use_comp ? 1 : 0))
        tt_post(app, ed, kTtUseComp, number, copy->use_comp ? 1 : 0, 0);
    if (!str_equal(copy->name, design->name))
        tt_post(app, ed, kTtSetTableName, number, 0, 0, copy->name ? copy->name : "");
    // Tools missing from the copy are deleted before new ones are added, and tools are matched by
    // reference, so renumbering a tool is a field change and not a delete and add.
    for (NcTool* t = tt_first(design); t;) {
        NcTool* next = t->next;  // the posted delete frees it
        if (!nc_tool_find(copy, t->reference))
            tt_post(app, ed, kTtDeleteTool, number, t->reference, 0);
        t = next;
    }
    for (NcTool* t = tt_first(copy); t; t = t->next) {
        NcTool* d = nc_tool_find(design, t->reference);
        if (!d) {
            tt_post(app, ed, kTtAddTool, number, t->reference, 0);
            // The added tool is fetched from the design so its initial values can serve as the
            // baseline, and just the fields that differ from them are posted. If it is not found,
            // its fields are skipped.
            d = nc_tool_find(design, t->reference);
            if (!d)
                continue;
        } else if (!nc_tool_differ(t, d) && t->plating == d->plating) {
            continue;
        }
        nced_tool_post_changes(app, ed, d, t);
    }
    for (int i = 0; i < kNcCompValues; ++i)
        if (copy->comp_values[i] != design->comp_values[i])
            tt_post(app, ed, kTtSetCompVal, number, i, copy->comp_values[i]);
    const bool posted = ed->changed != 0;
    // The flag from before the commit is merged back in, so earlier unsaved edits are not
    // forgotten when nothing was posted here.
    ed->changed = changed_before || posted;
    // The order is tested on the design after additions and deletions, since those can disturb it.
    // The sort bypasses tt_post and comes after posted was taken, so a sort alone does not trigger
    // the follow-up steps below.
    if (!tt_in_order(design, ed->sort_key, ed->sort_ascending))
        cmd_macro_post(app, kTtSortTable, number, ed->sort_key, ed->sort_ascending, 0, 0, nullptr);
    if (posted) {
        // The export order is not applied while a macro is playing.
        if (!tt_playing(app))
            nced_apply_export_order(app, design);
        NcEditorState* nc = nc_add_settings(app);
        if (nc && int(nc->table_number) == number) {
            // The current tool is kept if it survived the commit. Otherwise the first tool of the
            // table becomes current, or 0 when the table has none.
            const int keep = nc_tool_find(design, int(nc->tool_ref)) ? int(nc->tool_ref)
                             : tt_first(design)                       ? tt_first(design)->reference
                                                                      : 0;
            nced_set_current_tool_quiet(app, nc, keep);
        }
        app_mark_modified(app);
    }
    ed->owned = number;
    return 1;
}

// The result is 1 when the commit or deletion went through and 0 when the user cancels or the
// commit is refused. The first layer found on this table settles the matter without asking about
// deletion.
int nced_tool_table_empty_ok(AppState* app, NcToolTableEditor* ed)
{
    // an empty copy: kept when a layer uses the table, else the question
    for (LayerRec* l = app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (l->tool_table && l->tool_table->number == ed->copy->number)
            return nced_tool_table_commit(app, ed) ? 1 : 0;
    char text[400];
    std::snprintf(text, sizeof text, "Table %s is empty, delete the table?", ed->copy->name ? ed->copy->name : "");
    switch (ui_ask_yes_no_cancel(app, text, kTtCaption)) {
    case kAnswerYes:
        // A table that was never added to the design needs no delete command, yet the editor is
        // still marked as changed.
        if (nc_tbl_find(nc_tbl_list(app), ed->copy->number))
            cmd_macro_post(app, kTtDeleteTable, ed->copy->number, 0, 0, 0, 0, nullptr);
        ed->changed = 1;
        return 1;
    case kAnswerNo: return nced_tool_table_commit(app, ed) ? 1 : 0;
    default: return 0;
    }
}
