// Variable text: the design's table of labels and their values, which text
// items with the variable flag show in place of their label.
#pragma once

#include <cstdio>

struct AppState;

struct VarTextEntry {
    VarTextEntry* next;
    char* label;  // compared without case
    char* value;  // null for no value
    int label_size, value_size;  // bytes of the two allocations; 0 for no value
};

// Entries in insertion order.
struct VarTextTable {
    VarTextEntry* first;
    VarTextEntry* last;
};

VarTextTable* vartext_table(AppState* state);
VarTextEntry* vartext_find(VarTextTable* table, const char* label);
const char* vartext_value_of(AppState* state, const char* label);
const char* vartext_entry_value(const VarTextEntry* entry);
VarTextEntry* vartext_new(const char* label);
VarTextEntry* vartext_add(VarTextTable* table, const char* label);
int vartext_set_value(VarTextEntry* entry, const char* text);
void vartext_remove(AppState* state, VarTextTable* table, VarTextEntry* entry);
void vartext_clear(AppState* state, VarTextTable* table);
void vartext_free(VarTextTable* table);
VarTextTable* vartext_copy(AppState* state);
VarTextEntry* vartext_current();
// The design-file section: nonzero on a write error; the reader, called with
// the keyword just read, returns 1 when it was its section.
int vartext_write(AppState* state, std::FILE* file);
int vartext_read(AppState* state, std::FILE* file, const char* keyword);

// Labels the variable text items of the panel's symbol instances use (without case).
int vartext_label_in_use(AppState* state, const char* label);
// The first entry whose label is not in use; removing all of them (1 when any went).
VarTextEntry* vartext_first_idle(AppState* state, VarTextTable* table);
int vartext_remove_idle(AppState* state, VarTextTable* table);
// Adds every label in use that the design's table lacks.
void vartext_collect_labels(AppState* state);
// The table dialog on a copy of the design's table (VARIABLE_TEXT_DLG) and its
// new-label dialog (ADD_VARIABLE_TEXT_DLG).
constexpr int kVtDlgList = 500;
constexpr int kVtDlgAdd = 501;
constexpr int kVtDlgDel = 502;
constexpr int kVtDlgLabel = 504;
constexpr int kVtDlgDelUnused = 505;
constexpr int kVtDlgValue = 1013;
constexpr int kVtDlgOk = 1998;
constexpr int kVtDlgCancel = 1999;
void res_register_vartext_templates();
int vartext_dialog(AppState* state);
