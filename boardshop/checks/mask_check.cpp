// The silkscreen-to-mask and mask-to-trace clearance checks: every flash
// (mask opening) of a solder-mask layer is measured against the data of a
// silkscreen or electrical layer, and an opening that comes within the
// clearance becomes an error of list 7 or 8 carrying the id of its
// {layer, clearance} record. Copper that touches a flash lying under the
// opening is part of that pad and is not a mask-to-trace error.
#include "checks/checks.h"

#include <cstdio>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"

namespace {

constexpr int kMkSilkList = 7;
constexpr int kMkTraceList = 8;

// the texts of one of the two checks
struct MkKind {
    int list;
    const char* title;
    // Decides whether mk_run hands the copper layer on to mk_flash_test, where a null layer
    // switches the exemption off.
    bool trace;  // measures copper: a touch of a pad under the opening is exempt
};
constexpr MkKind kMkSilk{kMkSilkList, "Silk to Solder", false};
constexpr MkKind kMkTrace{kMkTraceList, "Solder to Trace", true};

// The temporary pad that stands for one flash, and its reference.
struct MkFlash {
    // The reference points at this pad, so the struct must stay where it was initialised; a copy
    // would still refer to the first one's pad.
    PadNode pad{};
    ItemRef ref{};
};

void mk_flash_init(MkFlash* f, LayerRec* layer)
{
    // chk_record_error files errors on the pad's layer, so they land on the mask layer, the same
    // one mk_run clears.
    f->pad.layer = layer;
    f->pad.dcode = -1;
    f->ref.kind = 6;
    ref_set_pad(&f->ref, &f->pad);
}

// drawn items, polygons and texts of one layer, every D-code
SelectionFilter* mk_item_filter(AppState* app, LayerRec* layer)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : {11, 29, 35})
        edit_filter_set_kind(app, f, kind, 1);  // also 1 to 10, 27 and 28
    // Has to follow the loop, since switching on the kinds above switches 10 on as well.
    edit_filter_set_kind(app, f, 10, 0);        // plane areas are not measured
    // Cleared before the one layer is set, so that a search returns nothing from other layers.
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_layer(app, f, layer, 1);
    // The user's D-code choice limits the mask openings, not the items they are measured against.
    edit_filter_set_all_dcodes(app, f, 1);
    return f;
}

// pads, vias and component pins of one layer
SelectionFilter* mk_flash_filter(AppState* app, LayerRec* layer)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : {12, 14, 24, 32, 34})
        edit_filter_set_kind(app, f, kind, 1);
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_layer(app, f, layer, 1);
    edit_filter_set_all_dcodes(app, f, 1);
    return f;
}

SelectionFilter* mk_dcode_filter(AppState* app, const char* text)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    // Blank text means no restriction. The result is used to test the openings' D-codes and not to
    // pick items.
    if (str_is_blank(text))
        edit_filter_set_all_dcodes(app, f, 1);
    else
        edit_filter_parse_dcodes(app, f, text);
    return f;
}

void mk_release(ListHead* refs)
{
    // A search may give no list at all. Otherwise the references go before the head that holds
    // them.
    if (!refs)
        return;
    ref_release_list(refs);
    lst_free_head(refs);
}

// The opening box: the clearance round the flash, grown by its aperture.
Box mk_opening_box(AppState* app, const PadNode& pad, std::int32_t clearance)
{
    // One box serves three ends: the start of the item search, the area in which pads under the
    // opening are looked up, and the mark stored with the error.
    Box box{};
    geo_box_around_point(&box, pad.x, pad.y, clearance);
    geo_box_grow_by_dcode(app, pad.dcode, &box);
    return box;
}

}  // namespace

int chk_shapes_touch(AppState* app, ShapeRec* a, ShapeRec* b)
{
    // Distances are whole units, so this means 0 or less: overlapping or just meeting shapes
    // touch, and a gap of 1 does not. mk_flash_test applies the same limit with d <= 0.
    return chk_shape_distance(app, a, b, nullptr, nullptr) < 1 ? 1 : 0;
}

// Collects the electrical layer's flashes inside the opening box and measures the item against
// each until one touches. If the filter cannot be made the answer is 0, so the item is treated as
// unconnected.
int chk_mask_flash_connected(AppState* app, ShapeRec* item, LayerRec* electrical, const Box* opening)
{
    SelectionFilter* filter = mk_flash_filter(app, electrical);
    if (!filter)
        return 0;
    ListHead* found = pick_items_in_area(app, opening->minx, opening->maxy, opening->maxx, opening->miny, 0, filter);
    int touches = 0;
    // The loop stops at the first touch but does not return, because the list and the filter still
    // have to be released.
    for (auto* r = found ? static_cast<ItemRef*>(found->first) : nullptr; r && !touches; r = r->next) {
        ShapeRec flash{};
        // A picked reference can turn into another kind of shape; only flashes count as pads here.
        if (chk_item_to_shapes(app, r, &flash) && flash.kind == kShapeFlash)
            touches = chk_shapes_touch(app, item, &flash);
    }
    mk_release(found);
    edit_filter_free(app, filter);
    return touches;
}

int chk_record_error(AppState* app, PadNode* pad, std::int32_t id, std::int32_t clearance)
{
    const Box box = mk_opening_box(app, *pad, clearance);
    // The box goes in as left, top, right, bottom. Only an error the list accepts counts, so the
    // caller's total is one of new errors.
    return err_add(app, pad->layer, id, 0, 0, box.minx, box.maxy, box.maxx, box.miny, 0, 0, 0) == 1 ? 1 : 0;
}

// One opening against the items near it; electrical is null for the
// silkscreen check. An item that cannot be converted is not measured.
static int mk_flash_test(AppState* app, LayerRec* electrical, ItemRef* flash_ref, std::int32_t id,
                         SelectionFilter* filter, std::int32_t clearance, DbPoint largest)
{
    PadNode* pad = ref_pad(flash_ref);
    ShapeRec flash{};
    // An opening whose shape cannot be built is passed over without an error.
    if (!chk_item_to_shapes(app, flash_ref, &flash))
        return 0;
    const Box opening = mk_opening_box(app, *pad, clearance);
    Box search = opening;
    // An item centred outside the opening box can still reach into it by half its aperture. The 1
    // makes up for the integer division: a largest size of 25 widens the search by 13, not 12.
    geo_box_grow(&search, largest.x / 2 + 1, largest.y / 2 + 1);
    ListHead* found = pick_items_in_area(app, search.minx, search.maxy, search.maxx, search.miny, 1, filter);
    int recorded = 0;
    // One error per opening is enough, since its box marks the opening and not the item; the first
    // offending item ends the loop.
    bool done = false;
    for (auto* r = found ? static_cast<ItemRef*>(found->first) : nullptr; r && !done; r = r->next) {
        ShapeRec item{};
        if (!chk_item_to_shapes(app, r, &item))
            continue;
        const std::int32_t d = chk_shape_distance(app, &flash, &item, nullptr, nullptr);
        // A gap equal to the clearance is still an error: with a clearance of 100, 100 is recorded
        // and 101 is not.
        if (d > clearance)
            continue;
        // Only copper that meets the opening can be exempt; copper at a distance from 1 up to the
        // clearance is recorded even if it joins the pad. The pad lookup is a search of its own,
        // so the cheap tests come first.
        if (electrical && d <= 0 && chk_mask_flash_connected(app, &item, electrical, &opening))
            continue;
        recorded = chk_record_error(app, pad, id, clearance);
        // Set even when the list refused the error, so the remaining items are not tried in its
        // place.
        done = true;
    }
    mk_release(found);
    return recorded;
}

int chk_silk_flash(AppState* app, ItemRef* flash, std::int32_t id, SelectionFilter* filter, std::int32_t clearance,
                   std::int32_t largest_x, std::int32_t largest_y)
{
    return mk_flash_test(app, nullptr, flash, id, filter, clearance, DbPoint{largest_x, largest_y});
}

int chk_mask_trace_flash(AppState* app, LayerRec* electrical, ItemRef* flash, std::int32_t id,
                         SelectionFilter* filter, std::int32_t clearance, std::int32_t largest_x,
                         std::int32_t largest_y)
{
    return mk_flash_test(app, electrical, flash, id, filter, clearance, DbPoint{largest_x, largest_y});
}

// Every flash of the mask layer that the D-code filter selects against the
// items of `other`; the number of new errors.
static int mk_run(AppState* app, const MkKind& kind, LayerRec* other, LayerRec* mask, std::int32_t id,
                  std::int32_t clearance, int remove_old, const char* dcodes)
{
    // The clearing and adding calls below name no list, so the right one must be current before
    // them.
    err_set_list(kind.list);
    if (remove_old)
        err_clear_layer(app, mask);
    SelectionFilter* items = mk_item_filter(app, other);
    SelectionFilter* codes = mk_dcode_filter(app, dcodes);
    if (!items || !codes) {
        edit_filter_free(app, items);
        edit_filter_free(app, codes);
        return 0;
    }
    // One pad is reused for the whole walk; only its position and aperture change per flash.
    MkFlash flash;
    mk_flash_init(&flash, mask);
    char title[48];
    std::snprintf(title, sizeof title, "%s check", kind.title);
    ui_progress(title, 0);

    // A first walk just counts the flashes, to give the progress meter its total.
    int total = 0;
    FlashWalk* cursor = nullptr;
    WalkFlash at{};
    for (int rc = walk_flash_first(app, mask, &cursor, &at); rc == 0; rc = walk_flash_next(app, cursor, &at))
        ++total;
    // Stays zero without an aperture table, and the item search is then widened by 1 unit only.
    DbPoint largest{};
    if (app->apertures)
        apt_table_max_sizes(app->apertures, &largest);
    // Limits the meter to a few dozen updates at most: 100 flashes give a step of 5. Below 20 the
    // division would give 0, which cannot be used as a divisor further down.
    const int step = total < 20 ? 1 : total / 20;

    int found = 0, done = 0;
    bool cancelled = false;
    cursor = nullptr;
    for (int rc = walk_flash_first(app, mask, &cursor, &at); rc == 0; rc = walk_flash_next(app, cursor, &at)) {
        // The walk yields aperture indexes and the filter wants D-codes, hence the conversion. The
        // pad's dcode field takes the index unconverted.
        if (edit_filter_dcode_selected(app, codes, apt_dcode_of_index(at.aperture))) {
            flash.pad.x = at.x;
            flash.pad.y = at.y;
            flash.pad.dcode = at.aperture;
            found += mk_flash_test(app, kind.trace ? other : nullptr, &flash.ref, id, items, clearance, largest);
        }
        // Flashes the filter rejects are counted as well, because total includes them.
        if (++done % step == 0 && !ui_progress(nullptr, done * 100 / total)) {
            cancelled = true;
            break;
        }
    }
    // Only a walk broken off midway has its cursor freed here; one that ran to its end does not.
    if (cancelled)
        walk_flash_free(cursor);
    edit_filter_free(app, items);
    edit_filter_free(app, codes);
    // Cancel has already closed the meter, so it is closed here only after a full run. Errors
    // found before a cancel stay and are counted.
    if (!cancelled)
        ui_progress(nullptr, -1);
    return found;
}

int chk_silk_run(AppState* app, LayerRec* silk, LayerRec* mask, std::int32_t id, std::int32_t clearance,
                 int remove_old, const char* dcodes)
{
    return mk_run(app, kMkSilk, silk, mask, id, clearance, remove_old, dcodes);
}

int chk_mask_trace_run(AppState* app, LayerRec* electrical, LayerRec* mask, std::int32_t id,
                       std::int32_t clearance, int remove_old, const char* dcodes)
{
    return mk_run(app, kMkTrace, electrical, mask, id, clearance, remove_old, dcodes);
}

static int mk_command(AppState* app, const MkKind& kind, int other_number, int mask_number, std::int32_t clearance,
                      int remove_old, const char* dcodes)
{
    LayerRec* other = lyr_find_existing(app->current_list, other_number);
    LayerRec* mask = lyr_find_existing(app->current_list, mask_number);
    // A missing layer ends the command without a message.
    if (!other || !mask)
        return 0;
    ui_error_browsers_close(app);
    // The errors sit on the mask layer; this id is what leads from them back to the other layer
    // and the clearance.
    const std::int32_t id = chk_lyrch_id(other_number, clearance);
    const int found = mk_run(app, kind, other, mask, id, clearance, remove_old, dcodes);
    // Playback gets neither the message box, which would hold it up, nor the panel; the count is
    // returned either way.
    if (!(app->command && app->command->macro_running)) {
        char text[96];
        char title[48];
        // Zero means no new errors: one the list refused is not in the count, so the list itself
        // may still hold some.
        if (found == 0)
            std::snprintf(text, sizeof text, "Found no new %s errors!", kind.title);
        else
            std::snprintf(text, sizeof text, "Found %d new %s errors!", found, kind.title);
        std::snprintf(title, sizeof title, "%s check", kind.title);
        ui_message_box_style(app, text, title, plat::MB_OK | plat::MB_ICONWARNING);
        if (found > 0)
            err_show_panel(app, kind.list);
    }
    return found;
}

int chk_check_silk(AppState* app, int silk, int mask, std::int32_t clearance, int remove_old, const char* dcodes)
{
    return mk_command(app, kMkSilk, silk, mask, clearance, remove_old, dcodes);
}

int chk_check_mask_trace(AppState* app, int electrical, int mask, std::int32_t clearance, int remove_old,
                         const char* dcodes)
{
    return mk_command(app, kMkTrace, electrical, mask, clearance, remove_old, dcodes);
}

int mc_checksilk(AppState* app, int silk, int mask, int clearance, int remove_old, const char* dcodes)
{
    return chk_check_silk(app, silk, mask, clearance, remove_old, dcodes);
}

// The electrical layer comes first and the mask second, matching the order in mc_checksilk, where
// the silkscreen comes first.
int mc_checksold2elec(AppState* app, int electrical, int mask, int clearance, int remove_old, const char* dcodes)
{
    return chk_check_mask_trace(app, electrical, mask, clearance, remove_old, dcodes);
}
