// RS-274-X polygons by nesting levels: the plain polygons and TrueType glyph
// outlines of a layer are collected (PolyNode), smaller ones nested under
// larger ones whose boxes they meet, and written level by level, outlines
// in the base polarity and voids in the opposite one. With the trapezoid
// preference, polygons with voids are written as void-free trapezoids.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "plat/types.h"
#include "tools/tools.h"

namespace {

constexpr int kGpolKindText = 16, kGpolKindPoly = 32;
constexpr int kGpolVertexWarning = 16000;
constexpr int kGpolFirstStep = 10000, kGpolNextStep = 100;

struct PolyNode;
// A list of nodes; the area bound and the two spare words of the record
// are kept for the list's users.
struct PolyNodeList {
    PolyNode* first;
    PolyNode* last;
    int count;
    double min_area;  // 715,000,000 squared
    int spare1, spare2;
};

// A node owns its vertex list and everything in its two lists, and it sits in one list at a time
// through its single pair of links.
struct PolyNode {
    PolyNode* next;
    PolyNode* previous;
    int tag;               // 1 outline, -1 void
    ListHead* vertices;    // closed, read-back coordinates
    Box box;               // of the vertex list
    double area;           // of the box
    PolyNodeList voids;
    PolyNodeList nested;   // smaller polygons placed under this one
};

struct GpolProgress {
    char status[256];      // the message-window text when the pass started
    int count;             // polygons collected
    int step;              // since the last progress text
    int step_size;
    int shown;
};

PolyNodeList gpol_list_new()
{
    return PolyNodeList{nullptr, nullptr, 0, 715000000.0 * 715000000.0, 0, 0};
}

void gpol_list_free(PolyNodeList* list);

// Frees the whole tree below the node by recursion through gpol_list_free. The node's neighbours
// are not relinked, so a node taken out of a list that lives on must be unlinked first.
void gpol_node_free(PolyNode* node)
{
    if (!node)
        return;
    if (node->vertices)
        vtx_list_free(node->vertices, 1);
    gpol_list_free(&node->voids);
    gpol_list_free(&node->nested);
    delete node;
}

void gpol_list_free(PolyNodeList* list)
{
    for (PolyNode* n = list->first; n;) {
        PolyNode* next = n->next;
        gpol_node_free(n);
        n = next;
    }
    // The list is left empty, so freeing it a second time is harmless.
    list->first = list->last = nullptr;
    list->count = 0;
}

void gpol_unlink(PolyNodeList* list, PolyNode* node)
{
    (node->previous ? node->previous->next : list->first) = node->next;
    (node->next ? node->next->previous : list->last) = node->previous;
    // Clearing the links makes the node ready for another list, but a loop over the old list must
    // have saved the next node beforehand.
    node->next = node->previous = nullptr;
    --list->count;
}

void gpol_insert_before(PolyNodeList* list, PolyNode* at, PolyNode* node)
{
    node->next = at;
    // A null position means the end of the list. The old neighbour is read here before the
    // statements below overwrite that link.
    node->previous = at ? at->previous : list->last;
    (node->previous ? node->previous->next : list->first) = node;
    (at ? at->previous : list->last) = node;
    ++list->count;
}

void gpol_append(PolyNodeList* list, PolyNode* node)
{
    gpol_insert_before(list, nullptr, node);
}

// ascending box area: not larger than the first goes first, larger than the
// last goes last, else before the first node at least as large
void gpol_insert_sorted(PolyNodeList* list, PolyNode* node)
{
    // The ascending order is what gpol_nest relies on: a possible parent is always found later in
    // the list. Testing the two ends first avoids a walk in the simple cases.
    if (!list->first || node->area <= list->first->area) {
        gpol_insert_before(list, list->first, node);
        return;
    }
    if (node->area > list->last->area) {
        gpol_append(list, node);
        return;
    }
    PolyNode* at = list->first;
    while (at && at->area < node->area)
        at = at->next;
    // The last node is at least as large as the new one at this point, so the search has stopped
    // on a real node.
    gpol_insert_before(list, at, node);
}

// a node for a copy of the vertex list with read-back coordinates; null
// when memory runs out (the polygon is then dropped)
PolyNode* gpol_node_new(AppState* app, ListHead* vertices, int tag)
{
    // The node keeps this copy, and the caller's list remains the caller's to free.
    ListHead* snapped = gbr_snap_vertex_list(app, vertices);
    if (!snapped)
        return nullptr;
    auto* node = new (std::nothrow) PolyNode{};
    if (!node) {
        vtx_list_free(snapped, 1);
        return nullptr;
    }
    node->tag = tag;
    node->vertices = snapped;
    node->voids = gpol_list_new();
    node->nested = gpol_list_new();
    Box b{715000000, -715000000, -715000000, 715000000};
    for (VertexNode* v = vtx_first(snapped); v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        if (p.x < b.minx)
            b.minx = p.x;
        if (p.x > b.maxx)
            b.maxx = p.x;
        if (p.y < b.miny)
            b.miny = p.y;
        if (p.y > b.maxy)
            b.maxy = p.y;
    }
    node->box = b;
    // Worked in double because the product soon leaves the 32-bit range: 100,000 by 50,000 units
    // is already 5,000,000,000.
    node->area = (double(b.maxx) - b.minx) * (double(b.maxy) - b.miny);
    return node;
}

void gpol_progress_step(AppState* app, GpolProgress* progress)
{
    ++progress->count;
    // The first text appears at polygon 10000, after which the step size drops to 100, so the next
    // ones come at 10100, 10200 and so on. Small layers show none.
    if (++progress->step < progress->step_size)
        return;
    progress->step = 0;
    if (!progress->shown) {
        ui_flash_close(app);
        progress->step_size = kGpolNextStep;
        progress->shown = 1;
    }
    ui_flash(app, "%s : Processing Polygon #%06d", progress->status, progress->count);
}

// an outline with its voids as an outline node in the root list
void gpol_add_polygon(AppState* app, PolyNodeList* root, ListHead* outline, ListHead* voids)
{
    PolyNode* node = gpol_node_new(app, outline, 1);
    // When the outline fails its voids go with it, whereas a void that fails below is left out
    // alone.
    if (!node)
        return;
    for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
        if (PolyNode* v = gpol_node_new(app, itm_vertices(hole), -1))
            gpol_append(&node->voids, v);
    gpol_insert_sorted(root, node);
}

// the vertex list's points in the device-point form of the splitter
int gpol_ring_points(AppState* app, ListHead* vertices, plat::POINT* out)
{
    // The caller must provide room for each vertex of the list; a null list gives 0 points.
    int k = 0;
    for (VertexNode* v = vertices ? vtx_first(vertices) : nullptr; v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        out[k].x = gbr_coord_readback(app, p.x);
        out[k].y = gbr_coord_readback(app, p.y);
        ++k;
    }
    return k;
}

// the polygon split into void-free trapezoids on the output grid; 0 when the
// splitter gave nothing (the caller then keeps the polygon with its voids)
int gpol_add_trapezoids(AppState* app, PolyNodeList* root, ListHead* outline, ListHead* voids)
{
    // The vertices of all rings are counted first, because the splitter takes them in one array,
    // outline first, with the length of each ring beside it.
    int rings = 1, total = vtx_count(outline);
    for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole)) {
        ++rings;
        total += vtx_count(itm_vertices(hole));
    }
    auto* points = static_cast<plat::POINT*>(std::calloc(std::size_t(total > 0 ? total : 1), sizeof(plat::POINT)));
    auto* counts = static_cast<int*>(std::calloc(std::size_t(rings), sizeof(int)));
    GeoTrapezoids* parts = nullptr;
    if (points && counts) {
        int at = 0, ring = 0;
        counts[ring] = gpol_ring_points(app, outline, points);
        at += counts[ring++];
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole)) {
            // An outline of 5 vertices and a void of 4 give counts of 5 and 4, with the void's
            // points starting at index 5.
            counts[ring] = gpol_ring_points(app, itm_vertices(hole), points + at);
            at += counts[ring++];
        }
        parts = geo_trapezoids(points, counts, rings, total);
    }
    std::free(points);
    std::free(counts);
    if (!parts)
        return 0;
    for (int i = 0; i < parts->count; ++i) {
        ListHead* box = vtx_list_new();
        if (!box)
            break;
        const plat::POINT* c = parts->corners + 4 * i;
        // Each part has four corners; the index wraps so that the fifth vertex repeats the first
        // and closes the ring.
        for (int k = 0; k <= 4; ++k)
            vtx_append(box, std::int32_t(c[k % 4].x), std::int32_t(c[k % 4].y), 0);
        gpol_add_polygon(app, root, box, nullptr);
        // gpol_add_polygon has made its own copy, so the temporary ring goes at once.
        vtx_list_free(box, 1);
    }
    geo_trapezoids_free(parts);
    return 1;
}

int gpol_walk_first(AppState* app, LayerRec* layer, int selection, ItemWalk** cursor, WalkDesc* desc)
{
    // The selection numbers are those of the item pass in the layer writer. Both must pick the
    // same walk, or the polygons and the items would come from different data.
    switch (selection) {
    case 1:
        return walk_items_first(app, layer, cursor, desc);
    case 2:
        return walk_items_first_one_step(app, layer, cursor, desc);
    case 3:
        return walk_items_first_steps(app, layer, cursor, desc);
    default:
        return walk_items_first_panel(app, layer, cursor, desc);
    }
}

int gpol_is_truetype_text(const WalkDesc* desc)
{
    return desc->kind == kGpolKindText && desc->style && desc->style->font && font_is_truetype(desc->style->font);
}

void gpol_collect(AppState* app, LayerRec* layer, int selection, int trapezoid, PolyNodeList* root,
                  GpolProgress* progress)
{
    ItemWalk* cursor = nullptr;
    auto* desc = new WalkDesc{};
    // The loop has no early exit, since it is reaching the end of the walk that frees the cursor.
    for (int step = gpol_walk_first(app, layer, selection, &cursor, desc); step == kWalkDelivered;
         step = walk_items_next(app, cursor, desc)) {
        ListHead* polys = nullptr;
        int text = 0;
        // vents are written by the layer's vent step, title blocks on a
        // negative plane by the item pass, which knocks them out
        if (walk_items_vent(cursor) || gbr_walk_title_block(cursor, layer))
            continue;
        // Only plain polygons are taken here; a pattern-filled one has another subtype and is
        // passed over.
        if (desc->kind == kGpolKindPoly && desc->subtype == 0) {
            polys = gbr_walk_polygon_list(app, cursor);
        } else if (gpol_is_truetype_text(desc)) {
            polys = gbr_stroke_walk_text(app, desc);
            text = 1;
        } else {
            continue;
        }
        for (Item* poly = polys ? itm_first(polys) : nullptr; poly; poly = itm_next(poly)) {
            if (itm_kind(poly) != kGpolKindPoly)
                continue;
            ListHead* voids = itm_poly_voids(poly);
            int has_voids = voids && itm_first(voids);
            // A polygon without voids stays whole even under the trapezoid preference, and so does
            // one the splitter returned nothing for.
            if (!(trapezoid && has_voids && gpol_add_trapezoids(app, root, itm_vertices(poly), voids)))
                gpol_add_polygon(app, root, itm_vertices(poly), voids);
            // Counts source polygons, not the trapezoids they were split into.
            gpol_progress_step(app, progress);
        }
        // Text strokes and polygon lists come from different makers, and each goes back through
        // its own release function.
        if (text)
            txt_strokes_free(app, polys);
        else if (polys)
            itm_list_free(polys);
    }
    delete desc;
}

// smaller nodes under the first later root node whose box meets theirs; 0
// when the user cancelled the meter
int gpol_nest(PolyNodeList* root)
{
    long n = root->count;
    long interval = 1;
    // Picks the largest power of ten not above a hundredth of the count, so the meter is looked at
    // some hundred times or more on a long list. 2500 polygons give 25 and so an interval of 10;
    // below 100 polygons it stays 1.
    for (long p = 100000000; p >= 1; p /= 10)
        if (p <= n / 100) {
            interval = p;
            break;
        }
    ui_progress("Sorting polygons for export...", 0);
    int last_percent = -1, go_on = 1;
    long k = 0;
    for (PolyNode* node = root->first; node && go_on;) {
        // Saved now because unlinking the node clears its own next pointer.
        PolyNode* next = node->next;
        ++k;
        if (k % interval == 0) {
            int percent = int(k * 100 / (n > 0 ? n : 1));
            if (percent != last_percent) {
                last_percent = percent;
                go_on = ui_progress(nullptr, percent < 1 ? 1 : percent);
            }
        }
        // The list is in ascending area, so a parent is at least as large as its child. Boxes that
        // only touch count as meeting, and the true outlines are not compared.
        for (PolyNode* later = next; later; later = later->next) {
            const Box& a = node->box;
            const Box& b = later->box;
            if (a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy) {
                // The node takes its own nested nodes along, which builds chains. Of three
                // concentric polygons with areas 1, 2 and 3, the first goes under the second, then
                // the second under the third, leaving one root with two levels below it.
                gpol_unlink(root, node);
                gpol_append(&later->nested, node);
                break;
            }
        }
        node = next;
    }
    // The meter is ended either way. After a full run the reply to this last call still counts, so
    // a late cancel is honoured.
    if (go_on)
        go_on = ui_progress(nullptr, -1);
    else
        ui_progress(nullptr, -1);
    return go_on;
}

void gpol_vertex_check(AppState* app, ListHead* vertices)
{
    if (vtx_count(vertices) <= kGpolVertexWarning)
        return;
    char value[16] = "";
    // Any value but "No" keeps the warning on. The answer is stored straight away, so it already
    // applies to the next large polygon of the same export.
    ini_read("Show Messages", "Export_Polygon_Vertex_Warning", "Yes", value, int(sizeof value));
    if (strcasecmp(value, "No") == 0)
        return;
    DbPoint p = vtx_location(vtx_first(vertices));
    char text[160];
    str_format(text, int(sizeof text), "The polygon or void at %ld,%ld has more than 16000 vertices.", long(p.x),
               long(p.y));
    int keep = ui_message_box_show_again(app, text, "Export Error");
    ini_write("Show Messages", "Export_Polygon_Vertex_Warning", keep ? "Yes" : "No");
}

int gpol_write_outline(AppState* app, std::FILE* stream, ListHead* vertices)
{
    gpol_vertex_check(app, vertices);
    int n = vtx_count(vertices);
    // At least one point is requested, because a zero-size allocation may return null and would be
    // taken for lack of memory.
    auto* pts = static_cast<DbPoint*>(std::malloc(sizeof(DbPoint) * std::size_t(n > 0 ? n : 1)));
    if (!pts) {
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
    int k = 0;
    for (VertexNode* v = vtx_first(vertices); v && k < n; v = vtx_next(v))
        pts[k++] = vtx_location(v);
    // Every outline or void is a region of its own between G36 and G37. After an error the
    // remaining steps are skipped, but the points are still freed.
    int error = gbr_write_g36(app, stream);
    if (!error)
        error = gbr_write_points(app, stream, pts, k, -1);
    if (!error)
        error = gbr_write_g37(app, stream);
    std::free(pts);
    return error;
}

// polarity switched: 1 writes %LPC% and becomes -1, else %LPD% and 1
int gpol_switch(AppState* app, std::FILE* stream, int* polarity)
{
    // This toggles whatever polarity is current, so the caller must have set the base polarity
    // just before to get the opposite one for voids.
    return gbr_set_polarity(app, stream, polarity, *polarity == 1 ? -1 : 1);
}

int gpol_write_levels(AppState* app, std::FILE* stream, PolyNodeList* root, int* polarity, int base, int* out)
{
    int error = 0;
    // The nodes move to a local list and the root is emptied, so the caller can free the root
    // again without touching them twice.
    PolyNodeList level = *root;
    *root = gpol_list_new();
    while (level.first && !error) {
        PolyNodeList work = level;
        level = gpol_list_new();
        // The children are moved to the next level before the work list is written, otherwise
        // freeing that list would take them along. Larger polygons thus come out first, and a
        // small one inside a larger one's void is drawn after the void has been cut and is not
        // erased by it.
        for (PolyNode* node = work.first; node; node = node->next) {
            while (PolyNode* child = node->nested.first) {
                gpol_unlink(&node->nested, child);
                gpol_append(&level, child);
            }
        }
        // Set again for each level, as the voids of the level before may have left the opposite
        // polarity active.
        error = gbr_set_polarity(app, stream, polarity, base);
        int any_voids = 0;
        for (PolyNode* node = work.first; node && !error; node = node->next) {
            error = gpol_write_outline(app, stream, node->vertices);
            any_voids |= node->voids.first != nullptr;
            *out = 1;
        }
        // All outlines of a level precede all its voids, so a level needs a single switch however
        // many voids it has, and none when it has no voids.
        if (!error && any_voids) {
            error = gpol_switch(app, stream, polarity);
            for (PolyNode* node = work.first; node && !error; node = node->next)
                for (PolyNode* hole = node->voids.first; hole && !error; hole = hole->next)
                    error = gpol_write_outline(app, stream, hole->vertices);
        }
        gpol_list_free(&work);
    }
    // Holds nodes only after an error, when the children of the failed level were never reached.
    gpol_list_free(&level);
    return error;
}

}  // namespace

int gbr_write_sorted_polygons(AppState* app, std::FILE* stream, LayerRec* layer, int selection, int* polarity,
                              int base, int* out, int trapezoid)
{
    // Formats other than type 1 count as success with nothing written, and the caller's flag keeps
    // its old value.
    if (!app || !app->settings || app->settings->formats.type[0] != 1 || !layer)
        return 0;
    // Recording is switched off for the whole pass, and each return below this point has to pop it
    // again.
    undo_push_recording(0);
    GpolProgress progress{};
    // The message text is saved because the progress texts replace it; it is put back after
    // collecting if any was shown.
    str_copy_n(progress.status, ui_flash_last(), int(sizeof progress.status));
    progress.step_size = kGpolFirstStep;
    PolyNodeList root = gpol_list_new();
    gpol_collect(app, layer, selection, trapezoid, &root, &progress);
    if (progress.shown)
        ui_flash(app, "%s", progress.status);
    int error = 0;
    // Trapezoids skip the nesting, so the polygons are all written as one level. A cancelled meter
    // returns 1 before anything has gone to the stream.
    if (!trapezoid && root.first && !gpol_nest(&root)) {
        gpol_list_free(&root);
        undo_pop_recording();
        return 1;
    }
    int written = 0;
    error = gpol_write_levels(app, stream, &root, polarity, base, &written);
    if (out)
        *out = written;
    gpol_list_free(&root);
    undo_pop_recording();
    return error;
}

int gbr_polygon_pass(AppState* app, std::FILE* stream, LayerRec* layer, int composite, int trapezoid, int mode,
                     int* polarity, int base)
{
    (void)composite;
    int out = 0;
    // The mode serves directly as the selection of data. The polarity may be left opposite to the
    // base when the last level had voids, so the layer writers set the base again before the
    // flashes and items.
    return gbr_write_sorted_polygons(app, stream, layer, mode, polarity, base, &out, trapezoid);
}
