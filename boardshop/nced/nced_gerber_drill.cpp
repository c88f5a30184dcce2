// Gerber to NC drill: the flashes of a drawn layer become drill hits of an
// NC data layer. The flashes that pass the D-code filter are copied onto the
// target layer as pads, redundant copies (same D-code, centres within 0.1
// mil) are dropped when asked, each remaining copy becomes a hit of the
// drill tool its aperture asks for, and the copies are removed again; the
// target layer's own pads stay. The conversion clears the undo journals and
// cannot be undone.
#include "nced/nced.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcg2dLayerTypeNc = 21;
constexpr int kNcg2dTableDrill = 3;
constexpr int kNcg2dToolDrill = 3;
constexpr int kNcg2dPlated = 2, kNcg2dUnplated = 3;
constexpr int kNcg2dEntries = 9990;             // aperture-table entries
constexpr int kNcg2dDrillFileKind = 1002;
constexpr std::int32_t kNcg2dRedundant = 1270;  // 0.1 mil: flashes this close are one
constexpr std::int32_t kNcg2dNoAperture = 1270000;  // 100 mil for an entry without an aperture

// Copies of the source's flashes that pass the filter, as pads of the target.
std::vector<PadNode*> ncg2d_copy_flashes(AppState* app, LayerRec* source, LayerRec* target,
                                        const std::vector<std::uint8_t>& flags)
{
    // the walk ends (and frees itself) before the copies join the pad list
    std::vector<WalkFlash> flashes;
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int status = walk_flash_first(app, source, &cursor, &f); status == kWalkDelivered;
         status = walk_flash_next(app, cursor, &f))
        flashes.push_back(f);
    std::vector<PadNode*> copies;
    ListHead* pads = pad_list_of_editor(app, nullptr);
    for (const WalkFlash& w : flashes) {
        const int index = w.aperture;
        if (index < 0 || index >= kNcg2dEntries || !flags[std::size_t(index)] ||
            !apt_table_valid_index(app->apertures, index))
            continue;
        if (PadNode* pad = pad_create(app, pads, w.x, w.y, target, index, nullptr, 1))
            copies.push_back(pad);
    }
    return copies;
}

// Drops every copy that repeats an earlier one: the same D-code with its
// centre within the tolerance. The dropped pads are deleted at once.
void ncg2d_drop_redundant(AppState* app, std::vector<PadNode*>* copies)
{
    ListHead* pads = pad_list_of_editor(app, nullptr);
    std::vector<PadNode*> kept;
    for (PadNode* pad : *copies) {
        bool repeat = false;
        for (PadNode* k : kept)
            if (k->dcode == pad->dcode && std::llabs(std::int64_t(k->x) - pad->x) <= kNcg2dRedundant &&
                std::llabs(std::int64_t(k->y) - pad->y) <= kNcg2dRedundant) {
                repeat = true;
                break;
            }
        if (repeat)
            pad_delete(app, pads, pad, 1);
        else
            kept.push_back(pad);
    }
    *copies = kept;
}

// The drill tool a flash's aperture asks for: its drill size and display
// shape (Target 4, Custom 6 tied to its CAP, else Round 1).
NcTool* ncg2d_tool_for(AppState* app, NcToolTable* table, int index)
{
    Aperture* aperture = apt_table_get(app->apertures, index);
    std::int32_t size = kNcg2dNoAperture;
    int shape = 1;
    CapRec* cap = nullptr;
    if (aperture) {
        size = apt_nc_tool_size(aperture);
        shape = apt_nc_drill_kind(aperture);
        cap = shape == 6 ? apt_cap(aperture) : nullptr;
    }
    return nc_tool_find_or_add_shaped(table, size, kNcg2dToolDrill, shape, cap);
}

}  // namespace

LayerRec* nced_new_nc_layer(ListHead* layers, int file_kind)
{
    LayerRec* layer = lyr_new_last(layers);
    if (!layer)
        return nullptr;
    layer->type = kNcg2dLayerTypeNc;
    char file[sizeof layer->file_name];
    str_copy_n(file, layer->name, int(sizeof file));
    path_default_ext(file, path_kind_ext(file_kind));
    str_copy_n(layer->file_name, file, int(sizeof layer->file_name));
    return layer;
}

int nced_gerber_to_drill(AppState* app, int source_number, int target_number, int table_number, int plated,
                         int remove_redundant, const char* dcodes)
{
    if (!app)
        return 0;
    ListHead* layers = app->current_list;
    LayerRec* source = lyr_find_existing(layers, source_number);
    if (!source)
        return 0;
    undo_clear_all(app);
    LayerRec* target = target_number >= 0 ? lyr_find_existing(layers, target_number) : nullptr;
    const bool created = !target;
    if (created)
        target = nced_new_nc_layer(layers, kNcg2dDrillFileKind);
    if (target && !lyr_tool_table(target)) {
        ListHead* tables = nc_tbl_list(app);
        NcToolTable* table = nc_tbl_find(tables, table_number);
        if (!table)
            table = nc_tbl_add_default(app, tables, kNcg2dTableDrill);
        if (table)
            lyr_assign_tool_table(app, target, table);
    }
    if (!target || !lyr_tool_table(target)) {
        if (target && created)
            lyr_delete(app, layers, target);
        undo_pop_recording();
        return 0;
    }
    target->type = kNcg2dLayerTypeNc;

    std::vector<std::uint8_t> flags(kNcg2dEntries, 0);
    edit_range_list_parse(flags.data(), kNcg2dEntries, dcodes, 1);
    std::vector<PadNode*> copies = ncg2d_copy_flashes(app, source, target, flags);
    if (remove_redundant)
        ncg2d_drop_redundant(app, &copies);

    NcToolTable* table = lyr_tool_table(target);
    const int kind = plated ? kNcg2dPlated : kNcg2dUnplated;
    int hits = 0;
    for (PadNode* pad : copies) {
        NcTool* tool = ncg2d_tool_for(app, table, pad->dcode);
        NcPath* path = tool ? nc_path_find_or_add_full(app, lyr_nc_paths(target), kind, tool->reference, 0, 0, 0, 0,
                                                       nced_panel_mode(app))
                            : nullptr;
        if (path && nc_drill_add_hit(app, path, pad->x, pad->y)) {
            ++hits;
            app_mark_modified(app);
        }
    }
    // only the copies go; pads the layer had before stay
    ListHead* pads = pad_list_of_editor(app, nullptr);
    for (PadNode* pad : copies)
        pad_delete(app, pads, pad, 1);
    undo_pop_recording();
    return hits;
}

int mc_nc_gerber_to_drill(AppState* app, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    nced_gerber_to_drill(app, a1, a2, a3, a4, a5, text);
    return 1;
}
