// Which variable text labels the panel's symbol instances use, and the
// Panel|Tables|Variable Text command that gathers them before the table dialog.
#include "display/display.h"
#include "display/text/vartext.h"
#include "frame/frame.h"
#include "model/model.h"

// Matches table entries against the variable text items of the panel's symbol instances, without
// case. The command first adds labels that are in use but absent from the design's table, then
// opens the dialog, which uses the same scan to protect used labels and to find idle ones. Each
// lookup walks the instances and their items afresh, so nothing is cached that could go stale.
int vartext_label_in_use(AppState* state, const char* label)
{
    if (!state || !label)
        return 0;
    ListHead* list = sym_inst_list_of_panel(state);
    for (auto* inst = static_cast<SymInst*>(list ? list->first : nullptr); inst; inst = sym_inst_next(inst)) {
        ListHead* items = sym_inst_items(inst);
        for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it)) {
            if (!itm_text_is_variable(it))
                continue;
            const char* text = itm_text_string(it);
            if (text && str_icompare(text, label) == 0)
                return 1;
        }
    }
    return 0;
}

VarTextEntry* vartext_first_idle(AppState* state, VarTextTable* table)
{
    for (VarTextEntry* e = table ? table->first : nullptr; e; e = e->next)
        if (!vartext_label_in_use(state, e->label))
            return e;
    return nullptr;
}

// The search restarts from the front each time because removal frees the entry just found; it ends
// since each pass shortens the table by one.
int vartext_remove_idle(AppState* state, VarTextTable* table)
{
    int removed = 0;
    while (VarTextEntry* e = vartext_first_idle(state, table)) {
        vartext_remove(state, table, e);
        removed = 1;
    }
    return removed;
}

void vartext_collect_labels(AppState* state)
{
    VarTextTable* table = vartext_table(state);
    if (!table)
        return;
    bool added = false;
    ListHead* list = sym_inst_list_of_panel(state);
    for (auto* inst = static_cast<SymInst*>(list ? list->first : nullptr); inst; inst = sym_inst_next(inst)) {
        ListHead* items = sym_inst_items(inst);
        for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it)) {
            const char* text = itm_text_is_variable(it) ? itm_text_string(it) : nullptr;
            // Looking the label up first gives one entry to a label that several items share, even
            // in different case.
            if (text && *text && !vartext_find(table, text) && vartext_add(table, text))
                added = true;
        }
    }
    if (added && state->settings)
        state->settings->modified[state->current_editor] = 1;
}

int cmd_panel_tables_variable_text(AppState* app)
{
    if (!app || !app->design)
        return 0;
    // Must precede the dialog, which copies the table on opening. Labels added here stay after
    // Cancel.
    vartext_collect_labels(app);
    vartext_dialog(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}
