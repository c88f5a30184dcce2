// Library slots and their commands: the current part, CAP and symbol slots,
// reading a library file into a slot, writing a slot back as a library file,
// the program-wide symbol library file, and the drawing-attribute commands
// of the library editors.
#include <algorithm>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"

namespace {

constexpr int kLibKindCap = 1;
constexpr int kLibKindPart = 2;
constexpr int kLibKindSymbol = 3;
constexpr int kLibSymbolFileKind = 1045;
constexpr int kLibFlagNegative = 0x02;
constexpr int kLibFlagRoundCap = 0x80;

int g_lib_symbol_slot = 0;  // the current symbol slot

int lib_slot_of(int slot) { return slot < 0 ? 0 : slot > 2 ? 2 : slot; }

// The kind of library file a slot command reads in the current editor.
int lib_kind_in_editor(AppState* app, int kind)
{
    switch (app->current_editor) {
    case kEditorPart:
        return kLibKindPart;
    case kEditorCap:
    case kEditorNc:
        return kLibKindCap;
    case kEditorPanel:
        return kind == kLibKindCap ? kLibKindCap : kLibKindSymbol;
    case kEditorSymbol:
        return kLibKindSymbol;
    default:
        return kind == kLibKindCap ? kLibKindCap : kLibKindPart;
    }
}

// 1 when an item of the slot is in use: a part placed by a component, a CAP
// that an aperture draws with, a symbol the panel places
int lib_slot_in_use(AppState* app, int kind, int slot)
{
    if (kind == kLibKindPart) {
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, slot)); fp; fp = lib_fp_next(fp))
            if (fp->use_count > 0)
                return 1;
    } else if (kind == kLibKindCap) {
        LibList* list = dsn_cap_list(app, slot);
        for (CapRec* cap = list ? cap_first(list) : nullptr; cap; cap = cap->next)
            if (app->apertures && apt_table_first_with_cap(app->apertures, cap) >= 0)
                return 1;
    } else {
        ListHead* placed = sym_inst_list_of_panel(app);
        for (auto* inst = placed ? static_cast<SymInst*>(placed->first) : nullptr; inst; inst = sym_inst_next(inst)) {
            SymbolListHead* list = dsn_symbol_list(app, slot);
            for (auto* s = list ? static_cast<SymbolDef*>(list->first) : nullptr; s; s = sym_next(s))
                if (sym_inst_symbol(inst) == s)
                    return 1;
        }
    }
    return 0;
}

void lib_slot_clear(AppState* app, int kind, int slot)
{
    if (kind == kLibKindPart)
        lib_fp_list_clear(app, dsn_footprint_list(app, slot));
    else if (kind == kLibKindCap)
        cap_list_free_all(app, dsn_cap_list(app, slot));
    else
        sym_list_clear(app, dsn_symbol_list(app, slot));
}

void lib_slot_set_path(AppState* app, int kind, int slot, const char* path)
{
    if (kind == kLibKindPart)
        lib_fp_list_set_name(dsn_footprint_list(app, slot), path);
    else if (kind == kLibKindCap)
        lib_fp_list_set_name(dsn_cap_list(app, slot), path);
    else
        symlist_set_name(dsn_symbol_list(app, slot), path);
}

// the file's name without its folder
const char* lib_base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

struct LibFileWrite {
    AppState* app;
    int kind;
    int slot;
    const char* name;
};

int lib_write_file(void* context, std::FILE* f)
{
    auto* w = static_cast<LibFileWrite*>(context);
    if (dsn_write_header(w->app, f, w->name))
        return 1;
    if (w->kind == kLibKindPart)
        return dsn_write_fp_library(w->app, w->slot, 1, f);
    if (w->kind == kLibKindCap)
        return dsn_write_settings(w->app, f) || dsn_write_cap_library(w->app, w->slot, 1, f);
    return dsn_write_symbol_library(w->app, w->slot, 1, f);
}

// 0 written; 1 not (the old file stays), with "Disk Failure !"
int lib_save_file(AppState* app, int kind, int slot, const char* path)
{
    LibFileWrite w{app, kind, slot, lib_base_name(path)};
    ui_flash(app, "Saving %s", path);
    int result = dsn_write_replacing(path, lib_write_file, &w);
    ui_flash_close(app);
    if (result != 0) {
        ui_message_box(app, "Disk Failure !", "Save lib");
        return 1;
    }
    return 0;
}

}  // namespace

int lib_symbol_slot() { return g_lib_symbol_slot; }
int lib_symbols_saved(AppState* app) { return app && app->settings ? !app->settings->symbols_unsaved : 1; }
void lib_symbols_changed(AppState* app)
{
    if (app && app->settings)
        app->settings->symbols_unsaved = 1;
}

// ---- slots ---------------------------------------------------------------------------

int mc_set_fplib(AppState* app, int slot)
{
    if (!app)
        return 0;
    app->part_library_slot = lib_slot_of(slot);
    app_mark_modified(app);
    return 1;
}

int mc_set_caplib(AppState* app, int slot)
{
    cap_set_current_library(lib_slot_of(slot));
    if (app)
        app_mark_modified(app);
    return 1;
}

int mc_11070(AppState* app, int slot)
{
    g_lib_symbol_slot = lib_slot_of(slot);
    if (app)
        app_mark_modified(app);
    return 1;
}

namespace {

// The load map of a part library read with layer mapping: each layer number
// goes to the design layer's mirror partner when it has one other than
// itself, else to the design's first layer of its type (the library's own
// type when the file lists its layers; a type the design lacks gets a new
// layer). 0 when the file's layers cannot be read for the map.
int lib_map_library_layers(AppState* app, const char* path)
{
    if (!dsn_layermap_active() && dsn_layermap_start(app, path) != 0)
        return 0;
    ListHead* design = app->lists[0];
    ListHead* external = dsn_external_layers();
    const int highest = std::max(lyr_max_number(design), external ? lyr_max_number(external) : -1);
    for (int n = 0; n <= highest; ++n) {
        if (dsn_layermap_find(n))
            continue;  // the caller mapped it
        LayerRec* own = lyr_find_existing(design, n);
        LayerRec* ext = external ? lyr_find_existing(external, n) : nullptr;
        if (own && own->partner && own->partner != own) {
            dsn_layermap_to_layer(app, n, own->partner->number);
            continue;
        }
        if (!own && !ext)
            continue;
        const int type = ext ? ext->type : own->type;
        LayerRec* same = nullptr;
        for (LayerRec* l = lyr_nth(design, 0); l && !same; l = l->next)
            if (l->type == type)
                same = l;
        if (same)
            dsn_layermap_to_layer(app, n, same->number);
        else if (ext)
            dsn_layermap_to_new(app, n, type);
    }
    dsn_layermap_install();
    return 1;
}

// Reads a library file of the kind into the slot, the layers mapped when
// asked (unless the caller mapped them already).
void lib_read_file(AppState* app, int kind, int slot, int merge, const char* path, std::FILE* f, int with_map)
{
    if (with_map) {
        // without its map the library would land on the wrong layers: the
        // file is not read (the map's start said why)
        if (!lib_map_library_layers(app, path)) {
            const int check = dsn_header_check(app, f);
            dsn_fault(f, "Layer Mapping aborted: %s", check ? dsn_header_message(check) : "its layers cannot be read");
            return;
        }
        apt_table_begin_merge(app);
    }
    if (kind == kLibKindPart)
        dsn_read_part_library_file(app, slot, f);
    else if (kind == kLibKindCap)
        dsn_read_cap_library_file(app, slot, f);
    else
        dsn_read_symbol_library_file(app, slot, merge ? 0 : 1, f);
    if (with_map) {
        if (apt_table_is_merge(app->apertures))
            apt_table_end_merge(app);
        dsn_free_load_maps(app);
    }
}

// The lists a library file of the kind fills: its slot's, and for a symbol
// library the design's custom apertures too.
struct LibFilled {
    LibList* items;         // footprints or custom apertures
    SymbolListHead* symbols;
    LibList* caps;
};

LibFilled lib_filled_lists(AppState* app, int kind, int slot)
{
    if (kind == kLibKindPart)
        return {dsn_footprint_list(app, slot), nullptr, nullptr};
    if (kind == kLibKindCap)
        return {dsn_cap_list(app, slot), nullptr, nullptr};
    return {nullptr, dsn_symbol_list(app, slot), dsn_cap_list(app, 0)};
}

// A damaged record must leave the slot, the design and what was loaded
// before as they were, and the readers build as they go: so the file is
// read once in a job of its own, into empty lists, with the open job set
// aside (also when the open job is an import's, its own job set aside: a
// macro loads a library between the import's load and conversion), and only
// a file that reads clean is read for real. 1 clean (or not to be checked:
// the real read is watched as well); 0 damaged, the fault shown.
int lib_file_reads_clean(AppState* app, int kind, int slot, int merge, const char* path, std::FILE* f, int with_map)
{
    const int editor = app->current_editor;
    app->current_editor = kEditorCam;
    // setting the job aside switches the view switches off in the window;
    // given back, the check's job puts them back as the user had them
    JobAside* aside = app_job_set_aside_nested(app);
    if (!aside) {
        app->current_editor = editor;
        return 1;
    }
    const LibFilled lists = lib_filled_lists(app, kind, slot);
    LibList items_kept{}, caps_kept{};
    SymbolListHead symbols_kept{};
    if (lists.items) {
        items_kept = *lists.items;
        lists.items->first = lists.items->last = nullptr;
    }
    if (lists.caps) {
        caps_kept = *lists.caps;
        lists.caps->first = lists.caps->last = nullptr;
    }
    if (lists.symbols) {
        symbols_kept = *lists.symbols;
        lists.symbols->first = lists.symbols->last = nullptr;
    }
    dsn_fault_push();
    dsn_fault_begin(f, path);
    // a layer map the caller set up stays for the real read; one made from
    // the file is made again for it. What the read would tell the user
    // waits for the real read: the check's job lacks the design's records
    // (a part library's custom apertures take the design's CAPs).
    ui_message_boxes_hold(1);
    lib_read_file(app, kind, slot, merge, path, f, with_map && !dsn_layermap_active());
    ui_message_boxes_hold(0);
    const int faulted = dsn_faulted();
    // what the check read goes with the job it was read into
    if (lists.items) {
        if (kind == kLibKindPart)
            lib_fp_list_clear(app, lists.items);
        else
            cap_list_free_all(app, lists.items);
        *lists.items = items_kept;
    }
    if (lists.caps) {
        cap_list_free_all(app, lists.caps);
        *lists.caps = caps_kept;
    }
    if (lists.symbols) {
        sym_list_clear(app, lists.symbols);
        *lists.symbols = symbols_kept;
    }
    app_job_give_back(app, aside);
    app->current_editor = editor;
    std::clearerr(f);
    std::rewind(f);
    dsn_fault_end(app, "Read Library", "The library was not loaded.");
    dsn_fault_pop();
    return faulted ? 0 : 1;
}

int lib_read_into_slot(AppState* app, int kind, int slot, int merge, const char* path, int with_map)
{
    if (!app || !path || !*path)
        return 0;
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return 0;
    if (!with_map)
        kind = lib_kind_in_editor(app, kind);
    slot = lib_slot_of(slot);
    if (!merge) {
        // emptying the slot would free records still placed or drawn with
        if (lib_slot_in_use(app, kind, slot)) {
            std::fclose(f);
            ui_message_box(app, "Items of this library are in use.\nThe library is not replaced.", "Library");
            return 0;
        }
    }
    if (!lib_file_reads_clean(app, kind, slot, merge, path, f, with_map)) {
        std::fclose(f);
        return 0;
    }
    if (!merge) {
        // the editors' current items must not point into the emptied slot
        lib_current_forget_slot(app, kind, slot);
        lib_slot_clear(app, kind, slot);
    }
    ui_cursor_wait();
    ui_flash(app, "Loading %s", path);
    dsn_fault_push();
    dsn_fault_begin(f, path);
    lib_read_file(app, kind, slot, merge, path, f, with_map);
    const int faulted = dsn_fault_end(app, "Read Library", "The library was read only in part.");
    dsn_fault_pop();
    if (!merge)
        lib_slot_set_path(app, kind, slot, path);
    std::fclose(f);
    ui_flash_close(app);
    ui_cursor_arrow();
    ui_title_update(app);
    return faulted ? 0 : 1;
}

}  // namespace

int mc_lib_setextlib(AppState* app, int kind, int slot, int merge, const char* path)
{
    return lib_read_into_slot(app, kind, slot, merge, path, 0);
}

int mc_lib_setextpartlib_wmap(AppState* app, int slot, int merge, const char* path)
{
    return lib_read_into_slot(app, kLibKindPart, slot, merge, path, 1);
}

int mc_saveaslib(AppState* app, int kind, int slot, const char* path)
{
    if (!app || !path || !*path)
        return 0;
    return lib_save_file(app, kind == kLibKindCap ? kLibKindCap : kind == kLibKindSymbol ? kLibKindSymbol : kLibKindPart,
                         lib_slot_of(slot), path)
               ? 0
               : 1;
}

// ---- the symbol library file -----------------------------------------------------------

int lib_symbol_library_path(AppState* app, char* path, char* name)
{
    char folder[kPathSize] = "";
    if (!panel_lib_path_ensure(app && app->window ? app->window->main : nullptr, folder, sizeof folder) || !*folder)
        return 1;
    str_copy_n(name, "Symbols", kPathSize);
    path_default_ext(name, file_kind_default_ext(kLibSymbolFileKind));
    int n = int(std::strlen(folder));
    str_format(path, kPathSize, "%s%s%s", folder, n && folder[n - 1] == '/' ? "" : "/", name);
    return 0;
}

int lib_symbols_load(AppState* app, int replace)
{
    char path[kPathSize], name[kPathSize];
    if (!app || !app->settings || lib_symbol_library_path(app, path, name))
        return 0;
    app->settings->symbols_loaded = 1;
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return 0;
    ui_cursor_wait();
    ui_flash(app, "Loading %s", path);
    // the symbol file's layers are the Symbol editor's
    if (!lib_file_reads_clean(app, kLibKindSymbol, 1, replace ? 0 : 1, path, f, 0)) {
        std::fclose(f);
        ui_flash_close(app);
        ui_cursor_arrow();
        return 0;
    }
    ListHead* saved = app->current_list;
    if (ListHead* layers = sym_layer_list(app))
        app->current_list = layers;
    dsn_fault_push();
    dsn_fault_begin(f, path);
    dsn_read_symbol_library_file(app, 1, replace, f);
    const int faulted = dsn_fault_end(app, "Read Library", "The library was read only in part.");
    dsn_fault_pop();
    app->current_list = saved;
    std::fclose(f);
    ui_flash_close(app);
    ui_cursor_arrow();
    return faulted ? 0 : 1;
}

int lib_symbols_save(AppState* app)
{
    char path[kPathSize], name[kPathSize];
    if (!app || lib_symbol_library_path(app, path, name))
        return 1;
    if (lib_save_file(app, kLibKindSymbol, 1, path))
        return 1;
    if (app->settings)
        app->settings->symbols_unsaved = 0;
    return 0;
}

int symlib_load_once(AppState* app)
{
    return app && app->settings && app->settings->symbols_loaded ? 1 : lib_symbols_load(app, 0);
}

int cmd_refresh_symbols(AppState* app) { return lib_symbols_load(app, 1); }

// ---- the editors' drawing attributes and symbol type ------------------------------------

int mc_SymSetType(AppState* app, int type)
{
    auto* doc = app && app->design ? static_cast<SymbolDef*>(app->design->words[14]) : nullptr;
    return sym_set_type(doc, type);
}

int mc_setpolarity(AppState* app, int negative)
{
    if (!app || !app->attr)
        return 0;
    app->attr->flags = negative ? app->attr->flags | kLibFlagNegative : app->attr->flags & ~kLibFlagNegative;
    ui_toolbar_show_polarity(app);
    return 1;
}

int mc_setendcap(AppState* app, int round)
{
    if (!app || !app->attr)
        return 0;
    app->attr->flags = round ? app->attr->flags | kLibFlagRoundCap : app->attr->flags & ~kLibFlagRoundCap;
    ui_toolbar_show_endcap(app);
    return 1;
}

int mc_setwidth(AppState* app, int width)
{
    if (!app || !app->attr)
        return 0;
    app->attr->width = width;
    ui_toolbar_show_width(app);
    return 1;
}
