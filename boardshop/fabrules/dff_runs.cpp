// Check runs on a layer of the rule database: the search box and the
// parameters in the check section's terms, the tolerance factor, a flashing
// message while the section works, and the result records read back as
// boxes in the program's coordinates.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>

#include "dff_records.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "sas_polylist.h"
#include "sdb_group.h"

namespace {

// Runs the rule database's searches for acid traps, slivers, pin holes, solder bridges and starved
// thermals, and hands the hits back as linked lists. The first four convert the program's box and
// go through dffrun_run, which sets the shared tolerance, shows the message, runs the check and
// has dffrun_collect read the stored results of that type back from the layer. Starved thermals
// take their own path, because their entries are positions with a template id instead of boxes. A
// returned list belongs to the caller, who frees it with the function that matches its entry type.
constexpr double kDffRunAngleUnits = 1800000.0;
// Start value for an inverted, empty box: the low corner at plus this and the high corner at minus
// this, so the first real extent replaces both. It fits in 32 bits, so the cast to program
// coordinates keeps it exact.
constexpr long kDffRunEmpty = 1066800000;
constexpr double kDffRunTolerance = 0.9;
constexpr double kDffRunBridgeTolerance = 0.8;

// The program's Box is written minx, maxy, maxx, miny, so the y values swap places against the
// section's lower left and upper right corners.
Box dffrun_box(const SYS_Box& b)
{
    return Box{static_cast<std::int32_t>(b.lowerLeft.x), static_cast<std::int32_t>(b.upperRight.y),
               static_cast<std::int32_t>(b.upperRight.x), static_cast<std::int32_t>(b.lowerLeft.y)};
}

// Boxes of every record of the handle's type on the layer, in list order.
template <class H>
void dffrun_collect_records(ListHead* list, long layer)
{
    H h;
    for (int bound = h.GetFirst(); bound; bound = h.GetNext()) {
        // The record walk covers the type on all layers, so the layer has to be filtered here.
        if (h.GetLayerNumber() != layer)
            continue;
        SYS_Box b(SYS_Point(kDffRunEmpty, kDffRunEmpty), SYS_Point(-kDffRunEmpty, -kDffRunEmpty));
        SYS_Box e(SYS_Point(kDffRunEmpty, kDffRunEmpty), SYS_Point(-kDffRunEmpty, -kDffRunEmpty));
        h.GetExtents(&e);
        {
            b.lowerLeft.x = std::min(b.lowerLeft.x, e.lowerLeft.x);
            b.lowerLeft.y = std::min(b.lowerLeft.y, e.lowerLeft.y);
            b.upperRight.x = std::max(b.upperRight.x, e.upperRight.x);
            b.upperRight.y = std::max(b.upperRight.y, e.upperRight.y);
        }
        const Box m = dffrun_box(b);
        dff_found_append(list, m.minx, m.maxy, m.maxx, m.miny);
    }
}

// The results of a type on the layer as a box list; null for none.
ListHead* dffrun_collect(RuleDb* db, long type, long layer)
{
    // The caller owns this list. It is given up again below when nothing was appended, so an empty
    // list is not handed out.
    ListHead* list = lst_new_head();
    if (!list)
        return nullptr;
    // Results on a composite layer are read as geometries of the type, on other layers as typed
    // records. Both branches append the same kind of box entry.
    if (DFF_Section::IsCompositeLayer(layer)) {
        PolyListIter it(db->GetFirstGeom(layer, type));
        for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly()) {
            SYS_Box b;
            it.GetGeomExtents(b, p);
            const Box m = dffrun_box(b);
            dff_found_append(list, m.minx, m.maxy, m.maxx, m.miny);
        }
    } else {
        switch (type) {
        case DFF_TYPE_ACIDTRAP: dffrun_collect_records<ODB_DFF_AcidTrap>(list, layer); break;
        case DFF_TYPE_SLIVER: dffrun_collect_records<ODB_DFF_Sliver>(list, layer); break;
        case DFF_TYPE_SOLDERBRIDGE: dffrun_collect_records<ODB_DFF_SolderBridge>(list, layer); break;
        case DFF_TYPE_PINHOLE: dffrun_collect_records<ODB_DFF_PinHole>(list, layer); break;
        default: break;
        }
    }
    if (!list->first) {
        lst_free_head(list);
        return nullptr;
    }
    return list;
}

// One run: the message shown while the section works, the results
// collected (null when none); the section's count.
template <class Run>
int dffrun_run(AppState* app, long layer, long type, ListHead** out, const char* format, const char* text, Run run,
               double tolerance = kDffRunTolerance)
{
    // Cleared before the database check, so the caller sees null after an early return too.
    if (out)
        *out = nullptr;
    RuleDb* db = dff_db_current();
    if (!db)
        return 0;
    ui_flash(app, format, text ? text : "");
    // The ratio lives in the shared database object and stays there after the run. It has to be
    // set before each check, or a 0.9 search after a solder bridge search would still work with
    // 0.8.
    db->lenRatio = tolerance;
    const long count = run(*db);
    // The collection filters by type and layer but not by the search box. The list can also stay
    // null with a positive count, when its head can't be allocated or nothing matches.
    if (count > 0 && out)
        *out = dffrun_collect(db, type, layer);
    ui_flash_close(app);
    return static_cast<int>(count);
}

}  // namespace

// Box{0, 50, 100, 0} becomes lower left (0, 0) and upper right (100, 50). dff_box_from_section is
// the way back.
SYS_Box dff_box_to_section(const Box* box)
{
    return SYS_Box(SYS_Point(box->minx, box->miny), SYS_Point(box->maxx, box->maxy));
}

Box dff_box_from_section(const SYS_Box& box) { return dffrun_box(box); }

// Fractions of a unit are cut off towards zero: 45 degrees give 81000000 units.
long dff_angle_units(double degrees) { return static_cast<long>(std::trunc(degrees * kDffRunAngleUnits)); }

int dff_find_acid_traps(AppState* app, int layer, const Box* box, std::int32_t size, double angle, ListHead** out,
                        const char* text)
{
    if (!box)
        return 0;
    const SYS_Box b = dff_box_to_section(box);
    return dffrun_run(app, layer, DFF_TYPE_ACIDTRAP, out, "Searching for Acid Traps: %s", text, [&](RuleDb& db) {
        // The qualified name calls the section's own member directly, past any override or member
        // of the same name in RuleDb.
        return db.DFF_Section::FindAcidTraps(layer, b, size, dff_angle_units(angle));
    });
}

int dff_find_slivers(AppState* app, int layer, const Box* box, std::int32_t width, ListHead** out, const char* text)
{
    if (!box)
        return 0;
    const SYS_Box b = dff_box_to_section(box);
    return dffrun_run(app, layer, DFF_TYPE_SLIVER, out, "Searching for Slivers: %s", text,
                      [&](RuleDb& db) { return db.DFF_Section::FindSlivers(layer, b, width); });
}

int dff_find_pin_holes(AppState* app, int layer, const Box* box, std::int32_t size, ListHead** out, const char* text)
{
    if (!box)
        return 0;
    const SYS_Box b = dff_box_to_section(box);
    const int count = dffrun_run(app, layer, DFF_TYPE_PINHOLE, out, "Searching for Pin Holes: %s", text,
                                 [&](RuleDb& db) { return db.DFF_Section::FindPinHoles(layer, b, size); });
    // The list is filtered after the run, while the returned count stays the one the section
    // reported. The count can therefore exceed the list's length, and the list can be null with a
    // positive count.
    if (count > 0 && out && *out) {
        // holes no wider or taller than the minimum size are dropped
        char text_min[81] = {};
        ini_read("Preferences", "DFM_Pin_Hole_Minimum_Size", "0.25", text_min, sizeof text_min);
        // The preference is text in the user's units, so it is parsed into database units before
        // it is compared with the boxes.
        const std::int32_t minimum = unit_parse_to_db_cur(app, text_min);
        for (auto* f = static_cast<FoundBox*>((*out)->first); f;) {
            // Read before the unlink, which clears f->next and is followed by freeing the node.
            FoundBox* next = f->next;
            // One side at or below the minimum is enough to drop the hole: with a minimum of 250,
            // a 300 by 250 hole goes. The subtraction is done in 64 bits because the difference of
            // two 32-bit coordinates can overflow.
            if (std::int64_t(f->max_x) - f->min_x <= minimum || std::int64_t(f->max_y) - f->min_y <= minimum)
                mem_free(dff_found_unlink(*out, f), sizeof(FoundBox));
            f = next;
        }
        if (!(*out)->first)
            dff_result_free(out);
    }
    return count;
}

int dff_find_solder_bridges(AppState* app, int mask_layer, int other_layer, const Box* box, std::int32_t distance,
                            ListHead** out, const char* title)
{
    if (out)
        *out = nullptr;
    if (!box)
        return 0;
    const SYS_Box b = dff_box_to_section(box);
    return dffrun_run(
        app, other_layer, DFF_TYPE_SOLDERBRIDGE, out, "Searching for Solder Bridges: %s", title,
        [&](RuleDb& db) { return db.DFF_Section::FindSolderBridges(other_layer, mask_layer, b, distance); },
        kDffRunBridgeTolerance);
}

// Returns the number of distinct list entries, not the section's count, so the result is 0 when
// out is null. Without a text no message is shown, and none is closed at the end.
int dff_find_starved_thermals(AppState* app, int layer, const Box* box, std::int32_t size, ListHead** out,
                              const char* text)
{
    if (out)
        *out = nullptr;
    RuleDb* db = dff_db_current();
    if (!box || !db)
        return 0;
    const SYS_Box b = dff_box_to_section(box);
    if (text)
        ui_flash(app, "Searching for Starved Thermals: %s", text);
    db->lenRatio = kDffRunTolerance;
    const long count = db->DFF_Section::FindStarvedThermals(layer, b, size);
    int entries = 0;
    if (count > 0 && out) {
        // one entry per thermal location and template, whatever number of
        // its regions starved
        ListHead* list = lst_new_head();
        ODB_DFF_StarvedThermal s;
        // A list head that could not be allocated skips the walk, and the function ends with 0
        // entries and a null result.
        for (int bound = list ? s.GetFirst() : 0; bound; bound = s.GetNext()) {
            if (s.GetLayerNumber() != layer)
                continue;
            ODB_DFF_Thermal th;
            ODB_DFF_ThermalTemplate t;
            // A starved record leads to its thermal and that to its template. A record with either
            // link missing is passed over, as it has no position or no template to report.
            if (!s.GetOwningDFF_Thermal(&th) || !th.GetOwningDFF_ThermalTemplate(&t))
                continue;
            const long id = t.GetId();
            if (id == -1)
                continue;
            const SYS_Point at = th.GetLocation().origin;
            // The append refuses a position and template it already holds. A thermal with three
            // starved regions gives three records here but one entry.
            dff_found_thermal_append(list, static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y),
                                     static_cast<std::int32_t>(id));
        }
        if (list && !list->first)
            lst_free_head(list);
        else if (list)
            *out = list;
        entries = list && *out ? static_cast<int>(list->count) : 0;
    }
    if (text)
        ui_flash_close(app);
    return entries;
}

void dff_delete_acid_traps(int layer)
{
    if (dff_db_current())
        ODB_DFF_AcidTrap::DeleteAll(layer);
}

void dff_delete_slivers(int layer)
{
    if (dff_db_current())
        ODB_DFF_Sliver::DeleteAll(layer);
}

// ---- result lists ---------------------------------------------------------------------

int dff_found_append(ListHead* list, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y)
{
    if (!list)
        return 0;
    auto* f = static_cast<FoundBox*>(mem_alloc(sizeof(FoundBox)));
    if (!f)
        return 0;
    *f = FoundBox{nullptr, min_x, max_y, max_x, min_y};
    if (list->last)
        static_cast<FoundBox*>(list->last)->next = f;
    else
        list->first = f;
    list->last = f;
    ++list->count;
    return 1;
}

// Returns 0 for a duplicate as well as for a null list or failed allocation, so 0 alone is no sign
// of an error. The scan for duplicates walks the whole list on each new entry.
int dff_found_thermal_append(ListHead* list, std::int32_t x, std::int32_t y, std::int32_t template_id)
{
    if (!list)
        return 0;
    for (auto* f = static_cast<FoundThermal*>(list->first); f; f = f->next)
        if (f->x == x && f->y == y && f->template_id == template_id)
            return 0;
    auto* f = static_cast<FoundThermal*>(mem_alloc(sizeof(FoundThermal)));
    if (!f)
        return 0;
    *f = FoundThermal{nullptr, x, y, template_id};
    if (list->last)
        static_cast<FoundThermal*>(list->last)->next = f;
    else
        list->first = f;
    list->last = f;
    ++list->count;
    return 1;
}

// For lists of FoundThermal entries; box lists go to dff_result_free, since mem_free is given the
// size of the entry type.
void dff_found_thermal_free(ListHead** list)
{
    if (!list || !*list)
        return;
    for (auto* f = static_cast<FoundThermal*>((*list)->first); f;) {
        FoundThermal* next = f->next;
        mem_free(f, sizeof(FoundThermal));
        f = next;
    }
    lst_free_head(*list);
    *list = nullptr;
}

// Takes the node out without freeing it; ownership passes to the caller. A node that is not in the
// list gives null and leaves the list unchanged.
FoundBox* dff_found_unlink(ListHead* list, FoundBox* node)
{
    if (!list || !node)
        return nullptr;
    FoundBox* prev = nullptr;
    for (auto* f = static_cast<FoundBox*>(list->first); f; prev = f, f = f->next) {
        if (f != node)
            continue;
        if (prev)
            prev->next = f->next;
        else
            list->first = f->next;
        // Removing the tail moves last back one node, or to null when it was the sole entry.
        // Otherwise the next append would write through a removed node.
        if (list->last == f)
            list->last = prev;
        --list->count;
        f->next = nullptr;
        return f;
    }
    return nullptr;
}

// Fills the array in Box order: minx, maxy, maxx, miny. A null entry gives four zeros.
void dff_result_values(const FoundBox* entry, std::int32_t out[4])
{
    out[0] = entry ? entry->min_x : 0;
    out[1] = entry ? entry->max_y : 0;
    out[2] = entry ? entry->max_x : 0;
    out[3] = entry ? entry->min_y : 0;
}

// A null entry gives -1 here, unlike the zero from dff_result_values. A real min_y of -1 looks the
// same.
std::int32_t dff_result_fourth(const FoundBox* entry) { return entry ? entry->min_y : -1; }

void dff_result_box(const FoundBox* entry, Box* out)
{
    if (!out)
        return;
    std::int32_t v[4];
    dff_result_values(entry, v);
    *out = Box{v[0], v[1], v[2], v[3]};
}

void dff_result_free(ListHead** list)
{
    if (!list || !*list)
        return;
    for (auto* f = static_cast<FoundBox*>((*list)->first); f;) {
        FoundBox* next = f->next;
        mem_free(f, sizeof(FoundBox));
        f = next;
    }
    lst_free_head(*list);
    *list = nullptr;
}
