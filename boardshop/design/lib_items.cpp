// The library item commands of the Part, Cap and Symbol editors: a new
// document, opening an item of the current slot into the document, storing
// the document as a named item, and deleting an item.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "plat/msgbox.h"

namespace {

// Carries out new, open, save-as and delete for the editors' library items. The Part, Cap and
// Symbol editors each work on one document: opening copies a stored item into it, and saving
// copies it back into the list of the current slot, where slot 0 is the project and the others are
// external libraries. In the CAM, NC and Panel editors opening only remembers the found item in a
// table with one entry per editor. That table owns nothing, so its pointers are cleared before an
// item is freed.
constexpr std::int32_t kLibItemCapWidth = 127000;  // 10 mil
constexpr int kLibItemSymbolDefinition = 1;        // a part's type: a merged design's definition

// the symbol slot's list, or the design's own
SymbolListHead* libitem_symbols(AppState* app) { return dsn_symbol_list(app, lib_symbol_slot()); }

// 1 when a placed symbol instance uses the symbol
int libitem_symbol_placed(AppState* app, SymbolDef* symbol)
{
    // Instances are compared by the symbol's address, so a symbol of the same name in another slot
    // does not count as placed. Without a list of instances the answer is 0.
    ListHead* placed = sym_inst_list_of_panel(app);
    for (auto* inst = placed ? static_cast<SymInst*>(placed->first) : nullptr; inst; inst = sym_inst_next(inst))
        if (sym_inst_symbol(inst) == symbol)
            return 1;
    return 0;
}

// the editor's file name, its modified flag cleared and the title refreshed
void libitem_name_editor(AppState* app, const char* name)
{
    // Call this after the contents have changed, since it marks the current editor's document as
    // unmodified.
    int editor = app->current_editor;
    str_copy_n(app->file_names[editor], name, kPathSize);
    app_clear_modified(app, editor);
    ui_title_update(app);
}

// A part of the list takes the document's contents (made when missing); the
// components that use an overwritten part are brought up to date.
FootprintDef* libitem_store_part(AppState* app, LibList* list, FootprintDef* doc, const char* name)
{
    FootprintDef* part = lib_footprint_find(list, name);
    int existed = part != nullptr;
    if (!part)
        part = lib_fp_create(list, name);
    if (!part)
        return nullptr;
    // An existing part is emptied in place, not freed, because components may point to it. The
    // emptying cannot be left out: lib_fp_copy adds to what the lists hold, so the old graphics
    // and pins would stay beside the new ones.
    if (existed)
        lib_fp_delete(app, nullptr, part, 0);
    lib_fp_copy(app, doc, part);
    // The copy also brought over the document's name, which may still be the old one during Save
    // As, so the name asked for is set afterwards.
    lib_fp_set_name(part, name);
    lib_fp_update_box(app, part);
    // The type tested is the one the part had before, as neither the emptying nor the copy changes
    // it. A part just created has no users to update.
    if (existed && lib_fp_type(part) != kLibItemSymbolDefinition)
        cmp_users_update(app, part);
    return part;
}

// Overwrites in place like libitem_store_part, so a pointer to the CAP in g_libitem_current stays
// good. The aperture table is refreshed last, once the CAP has its new contents and name.
CapRec* libitem_store_cap(AppState* app, LibList* list, CapRec* doc, const char* name)
{
    CapRec* cap = cap_find(list, name);
    if (cap) {
        // the shape its apertures keep goes first
        cap_cache_free(app, cap);
        cap_delete(app, nullptr, cap, 0);
    } else {
        cap = cap_add(list, name);
    }
    if (!cap)
        return nullptr;
    cap_copy(app, doc, cap);
    cap_set_name(cap, name);
    if (app->apertures)
        apt_table_refresh_cap(app->apertures, cap);
    return cap;
}

// Clearing the existing symbol and filling it again keeps its address, and that address is how
// placed instances refer to it.
SymbolDef* libitem_store_symbol(AppState* app, SymbolListHead* list, SymbolDef* doc, const char* name)
{
    SymbolDef* symbol = sym_find(list, name);
    if (symbol)
        sym_clear(app, symbol);
    else
        symbol = sym_append_new(list, name);
    if (!symbol)
        return nullptr;
    sym_copy(app, doc, symbol);
    sym_set_name(symbol, name);
    return symbol;
}

// The items the CAM, NC and Panel editors add with, per editor.
struct LibItemCurrent {
    FootprintDef* part;
    CapRec* cap;
    SymbolDef* symbol;
};
// Borrowed pointers into the design's lists, null until an item is opened in that editor. Code
// that frees a listed item has to call lib_current_forget first.
LibItemCurrent g_libitem_current[kEditorCount];

LibItemCurrent* libitem_current(int editor)
{
    return editor >= 0 && editor < kEditorCount ? &g_libitem_current[editor] : nullptr;
}

// openlibitem@ outside the library editors: the item becomes the editor's
// current part, CAP or symbol
int libitem_open_current(AppState* app, int kind, const char* name)
{
    // The item is looked up before the entry is written, so a name that is not found returns 0 and
    // leaves the earlier choice in force. The kinds are 1 CAP, 2 part and 3 symbol; a kind the
    // current editor does not handle also returns 0.
    LibItemCurrent* current = libitem_current(app->current_editor);
    const int editor = app->current_editor;
    if (kind == 2 && (editor == kEditorCam || editor == kEditorNc)) {
        FootprintDef* part = lib_footprint_find(dsn_footprint_list(app, app->part_library_slot), name);
        if (!part)
            return 0;
        current->part = part;
        return 1;
    }
    if (kind == 1 && (editor == kEditorCam || editor == kEditorNc || editor == kEditorPanel)) {
        CapRec* cap = cap_find(dsn_cap_list(app, cap_current_library()), name);
        if (!cap)
            return 0;
        current->cap = cap;
        return 1;
    }
    if (kind == 3 && editor == kEditorPanel) {
        SymbolDef* symbol = sym_find(libitem_symbols(app), name);
        if (!symbol)
            return 0;
        current->symbol = symbol;
        return 1;
    }
    return 0;
}

}  // namespace

// Null when the editor is out of range or has no part chosen. The list still owns the part, so the
// caller must not free it.
FootprintDef* lib_current_part(int editor)
{
    LibItemCurrent* c = libitem_current(editor);
    return c ? c->part : nullptr;
}

CapRec* lib_current_cap(int editor)
{
    LibItemCurrent* c = libitem_current(editor);
    return c ? c->cap : nullptr;
}

SymbolDef* lib_current_symbol(int editor)
{
    LibItemCurrent* c = libitem_current(editor);
    return c ? c->symbol : nullptr;
}

// Only addresses are compared and the item is not read, so its kind need not be known. The loop
// covers all the editors, because the CAM and NC editors can hold the same part.
void lib_current_forget(const void* item)
{
    for (LibItemCurrent& c : g_libitem_current) {
        if (c.part == item)
            c.part = nullptr;
        if (c.cap == item)
            c.cap = nullptr;
        if (c.symbol == item)
            c.symbol = nullptr;
    }
}

// Must run while the slot's list is still whole, since it walks the list to forget each item. Kind
// 2 means parts and 1 CAPs; any other value is taken as symbols.
void lib_current_forget_slot(AppState* app, int kind, int slot)
{
    if (!app)
        return;
    if (kind == 2) {
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, slot)); fp; fp = lib_fp_next(fp))
            lib_current_forget(fp);
    } else if (kind == 1) {
        LibList* list = dsn_cap_list(app, slot);
        for (CapRec* cap = list ? cap_first(list) : nullptr; cap; cap = cap->next)
            lib_current_forget(cap);
    } else {
        SymbolListHead* list = dsn_symbol_list(app, slot);
        for (auto* s = list ? static_cast<SymbolDef*>(list->first) : nullptr; s; s = sym_next(s))
            lib_current_forget(s);
    }
}

int mc_newlibitem(AppState* app)
{
    if (!app)
        return 0;
    switch (app->current_editor) {
    case kEditorPart:
        lib_fp_clear_part_editor(app);
        // Clearing the Part editor leaves the old name on the document, so the name is set
        // separately.
        lib_fp_set_name(dsn_part_footprint(app), "FpEd");
        break;
    case kEditorSymbol:
        sym_editor_reset(app);
        break;
    case kEditorCap:
        cap_delete_all(app, cap_doc(app));
        // A new CAP document also puts polarity, end cap and width back to starting values, so
        // settings from the previous CAP do not carry over.
        mc_setpolarity(app, 0);
        mc_setendcap(app, 1);
        mc_setwidth(app, kLibItemCapWidth);
        break;
    default:
        return 0;
    }
    libitem_name_editor(app, "");
    return 1;
}

// In each library editor the item and the document are both found before anything is cleared, so
// an unknown name returns 0 and the work in the document survives. The kind matters only in the
// other editors; here the editor itself decides what is opened. Asking whether to save changes is
// left to the caller, as cmd_part_file_open does through lib_ask_save.
int mc_openlibitem(AppState* app, int kind, const char* name)
{
    if (!app || !name)
        return 0;
    switch (app->current_editor) {
    case kEditorPart: {
        FootprintDef* part = lib_footprint_find(dsn_footprint_list(app, app->part_library_slot), name);
        FootprintDef* doc = dsn_part_footprint(app);
        if (!part || !doc)
            return 0;
        lib_fp_clear_part_editor(app);
        lib_fp_copy(app, part, doc);
        lib_fp_set_name(doc, name);
        lib_fp_update_box(app, doc);
        break;
    }
    case kEditorCap: {
        CapRec* cap = cap_find(dsn_cap_list(app, cap_current_library()), name);
        CapRec* doc = cap_doc(app);
        if (!cap || !doc)
            return 0;
        cap_delete_all(app, doc);
        cap_copy(app, cap, doc);
        break;
    }
    case kEditorSymbol: {
        SymbolDef* symbol = sym_find(libitem_symbols(app), name);
        SymbolDef* doc = symb_editor_symbol(app);
        if (!symbol || !doc)
            return 0;
        sym_editor_reset(app);
        sym_copy(app, symbol, doc);
        break;
    }
    default:
        // Returns directly, past the naming step below: choosing a current item must not rename
        // the editor's file or clear its modified flag.
        return libitem_open_current(app, kind, name);
    }
    libitem_name_editor(app, name);
    return 1;
}

int mc_saveaslibitem(AppState* app, const char* name)
{
    if (!app || !name || !*name)
        return 0;
    int slot = 0;
    switch (app->current_editor) {
    case kEditorPart: {
        FootprintDef* doc = dsn_part_footprint(app);
        slot = app->part_library_slot;
        if (!doc || !libitem_store_part(app, dsn_footprint_list(app, slot), doc, name))
            return 0;
        // a project part of the same name follows the external one
        if (slot != 0 && lib_footprint_find(dsn_footprint_list(app, 0), name))
            libitem_store_part(app, dsn_footprint_list(app, 0), doc, name);
        lib_fp_set_name(doc, name);
        break;
    }
    case kEditorCap: {
        CapRec* doc = cap_doc(app);
        slot = cap_current_library();
        if (!doc || !libitem_store_cap(app, dsn_cap_list(app, slot), doc, name))
            return 0;
        if (slot != 0 && cap_find(dsn_cap_list(app, 0), name))
            libitem_store_cap(app, dsn_cap_list(app, 0), doc, name);
        break;
    }
    case kEditorSymbol: {
        SymbolDef* doc = symb_editor_symbol(app);
        slot = lib_symbol_slot();
        if (!doc || !libitem_store_symbol(app, dsn_symbol_list(app, slot), doc, name))
            return 0;
        if (slot != 0 && sym_find(dsn_symbol_list(app, 0), name))
            libitem_store_symbol(app, dsn_symbol_list(app, 0), doc, name);
        lib_symbols_changed(app);
        break;
    }
    default:
        return 0;
    }
    // Reached only after the item has been stored; the failing paths return earlier, so the
    // document keeps its modified flag and its old name.
    libitem_name_editor(app, name);
    // An item stored in slot 0 is part of the design, so the CAM editor's modified flag is set.
    // One stored in an external slot brings up a message instead.
    if (slot != 0) {
        char text[kPathSize + 32];
        str_format(text, int(sizeof text), "%s saved in external library", name);
        ui_message_box_style(app, text, "LIBRARY: Save", plat::MB_OK | plat::MB_ICONINFORMATION);
    } else if (app->settings) {
        app->settings->modified[kEditorCam] = 1;
    }
    return 1;
}

// Slot and name pick the item, and the current editor decides which lists are searched. The CAM
// editor covers two: a name is tried as a part first, and as a CAP only when no such part exists.
// A part in use ends the search with 0, even if a CAP has the same name.
int mc_deletelibitem(AppState* app, int slot, const char* name)
{
    if (!app || !name)
        return 0;
    int editor = app->current_editor;
    if (editor == kEditorPart || editor == kEditorCam) {
        LibList* list = dsn_footprint_list(app, slot);
        if (FootprintDef* part = lib_footprint_find(list, name)) {
            // a part still placed would leave its components with freed lists
            if (part->use_count > 0)
                return 0;
            // The current items are cleared while the part still exists; afterwards an entry could
            // point to freed memory.
            lib_current_forget(part);
            lib_fp_delete(app, list, part, 1);
            return 1;
        }
    }
    if (editor == kEditorCap || editor == kEditorCam) {
        LibList* list = dsn_cap_list(app, slot);
        if (CapRec* cap = cap_find(list, name)) {
            lib_current_forget(cap);
            cap_delete(app, list, cap, 1);
            return 1;
        }
    }
    if (editor == kEditorSymbol || editor == kEditorPanel) {
        SymbolListHead* list = dsn_symbol_list(app, slot);
        SymbolDef* symbol = sym_find(list, name);
        // A missing symbol and one still placed on the panel both return 0, before anything has
        // been changed.
        if (!symbol || libitem_symbol_placed(app, symbol))
            return 0;
        lib_current_forget(symbol);
        sym_remove(app, list, symbol);
        lib_symbols_changed(app);
        return 1;
    }
    return 0;
}

// The editors' current items: the reset forgets those among its records.
void lib_items_job_spans(JobSpans* spans) { job_span(spans, g_libitem_current, kJobCopied); }
