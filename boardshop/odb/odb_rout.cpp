// Rout nodes of line, pad, arc and surface features and the mill paths
// they become.
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "odb/odb_attr.h"
#include "odb/odb_names.h"
#include "odb/odb_rout.h"
#include "odb/odb_symcache.h"
#include "poly/poly.h"

namespace {

// Turns the features of a rout layer into mill paths on an NC layer. MakeMillPaths asks each
// feature for its nodes, then walks the list in order, joining a node to the one before it when
// they meet end to start with the same settings, and emits a finished node once per placement.
// Nodes hold geometry in database units before any placement; placing happens while a path's
// locations are written. The order of the list matters, since just neighbouring nodes are
// compared. Failures clear a result flag, and the walk goes on with the remaining nodes.
constexpr int kOdbRoutMillPath = 1;
constexpr int kOdbRoutMillTool = 2;
constexpr int kOdbRoutSlotShape = 9;
constexpr int kOdbRoutUndefinedShape = 29;

// A rout node whose symbol makes no aperture would cut nothing: an error.
int odb_rout_aperture(const OdbImportTarget& t, long number, const char* symbol, int rotation, int dcode)
{
    return odb_feature_aperture(t, number, symbol, rotation, 0, dcode);
}

// the name of an attribute value: its definition's, else the owner's table
const char* odb_rout_attr_name(const OdbFeature* feature, const OdbAttrValue* value)
{
    // The result is never null, so callers can hand it straight to strcasecmp; a value with no
    // definition and no table entry gives an empty name.
    if (value->value && value->value->NodeName())
        return value->value->NodeName();
    OdbNameEntry* entry = feature->owner ? feature->owner->attr_names.lookup(value->number) : nullptr;
    return entry ? entry->name.c_str() : "";
}

bool odb_rout_continues(const OdbRoutNode* a, const OdbRoutNode* b)
{
    // A joined node becomes one path with one tool and one feed, so a difference in these settings
    // keeps the nodes apart. The end points must then be equal to the unit, with no tolerance, and
    // direction counts: a line drawn from 5 to 0 does not continue one drawn from 0 to 5.
    if (a->aperture != b->aperture || a->feed != b->feed || a->speed != b->speed || a->chain != b->chain)
        return false;
    PEGeom* last = pe_last_vtx(a->geometry);
    PEGeom* first = pe_first_vtx(b->geometry);
    if (!last || !first)
        return false;
    const DbPoint p = pe_vertex_to_point(last), q = pe_vertex_to_point(first);
    return p.x == q.x && p.y == q.y;
}

// every segment of b appended to a's line
void odb_rout_join(OdbRoutNode* a, const OdbRoutNode* b)
{
    // Only segment ends are added, because b's first vertex equals a's last one, as
    // odb_rout_continues has checked. b itself is left unchanged and still belongs to the caller.
    PELineSegScan* scan = pe_start_seg_scan(b->geometry);
    DbPoint start{}, end{}, centre{};
    std::int32_t radius = 0;
    int dir = 0;
    for (int kind; scan && (kind = pe_next_segment(scan, &start, &end, &centre, &radius, &dir)) != 0;) {
        if (kind == 2)
            pe_add_arc_to_line(a->geometry, centre.x, centre.y, radius, start.x, start.y, end.x, end.y, dir);
        else
            pe_add_vtx(a->geometry, end.x, end.y);
    }
    if (scan)
        pe_close_seg_scan(scan);
}

DbPoint odb_rout_place(const OdbPlacement* p, DbPoint point)
{
    const DbPoint origin{p->origin_x, p->origin_y};
    // A placement's transform receives the origin along with the point; without a transform,
    // placing is a plain shift by the origin.
    if (p->transform)
        return p->transform->apply(point, origin);
    return DbPoint{point.x + origin.x, point.y + origin.y};
}

int odb_rout_vertex_count(PEGeom* line)
{
    int n = 0;
    for (PEGeom* v = pe_first_vtx(line); v; v = pe_next_vtx(v))
        ++n;
    return n;
}

// one node's mill paths
int odb_rout_emit(const OdbImportTarget& t, OdbRoutNode* node, LayerRec* nc_layer)
{
    Aperture* aperture = node->aperture >= 0 ? apt_table_get(t.app->apertures, node->aperture) : nullptr;
    if (!aperture)
        return 1;
    // The tool is as wide as the aperture's x size unless the slot case below replaces it with the
    // short side.
    std::int32_t tool_size = apt_size_x(aperture);
    if (odb_rout_vertex_count(node->geometry) == 1 && apt_type(aperture) == kOdbRoutSlotShape) {
        // a slot flash: a cut along its long side with a tool of its short side
        const DbPoint at = pe_vertex_to_point(pe_first_vtx(node->geometry));
        const std::int32_t w = apt_size_x(aperture), h = apt_size_y(aperture);
        DbPoint a = at, b = at;
        // The tool's radius covers half the short side at each end, so its centre travels just the
        // difference of the sides. A 300 by 100 slot at x 1000 gives ends at 900 and 1100 and a
        // tool of 100; the cut reaches from 850 to 1150. With equal sides both ends fall on the
        // centre.
        if (w >= h) {
            a.x = std::int32_t(at.x - (std::int64_t(w) - h) / 2);
            b.x = std::int32_t(at.x + (std::int64_t(w) - h) / 2);
            tool_size = h;
        } else {
            a.y = std::int32_t(at.y - (std::int64_t(h) - w) / 2);
            b.y = std::int32_t(at.y + (std::int64_t(h) - w) / 2);
            tool_size = w;
        }
        // The ends were laid out along an axis, so the aperture's own rotation is applied about
        // the flash point. An angle of practically zero is skipped, which keeps the ends exactly
        // as computed.
        const double angle = apt_rotation(aperture);
        if (std::fabs(angle) > 1e-9) {
            a = geo_rotate_about(at.x, at.y, a.x, a.y, angle);
            b = geo_rotate_about(at.x, at.y, b.x, b.y, angle);
        }
        PEGeom* slot = pe_new_line();
        if (!slot)
            return 0;
        pe_add_vtx(slot, a.x, a.y);
        pe_add_vtx(slot, b.x, b.y);
        // The node owns its line, so the flash point is released before the slot takes its place.
        // The node now has two vertices and runs through the loop below like any drawn line.
        pe_delete_geom(node->geometry);
        node->geometry = slot;
    }
    // The tool is found or added once, before the loop, and shared by the paths of all placements;
    // 0 means there is no tool to cut with.
    const int tool = nc_tool_find_or_add_reference(lyr_tool_table(nc_layer), tool_size, kOdbRoutMillTool);
    if (!tool)
        return 0;
    // The option index and the path's compensation code number the two sides the other way round:
    // 1 becomes 2, 2 becomes 1, and any other index becomes 0.
    const int compensation = node->comp == 1 ? 2 : node->comp == 2 ? 1 : 0;
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        const int panel = p->target == 2;
        NcPath* path = nc_path_new(t.app, kOdbRoutMillPath, tool, node->feed, compensation, 0, 0, panel);
        ListHead* paths = panel ? nc_panel_paths(t.app, nc_layer) : lyr_nc_paths(nc_layer);
        if (!path || !nc_path_append(t.app, paths, path)) {
            // A path that cannot be made or appended costs this placement alone; the others are
            // still tried and the result reports the failure.
            ok = 0;
            continue;
        }
        ListHead* locs = nc_mill_drawn_locs(path);
        const bool flips = p->transform && p->transform->flips();
        PELineSegScan* scan = pe_start_seg_scan(node->geometry);
        DbPoint start{}, end{}, centre{};
        std::int32_t radius = 0;
        int dir = 0;
        for (int kind; scan && (kind = pe_next_segment(scan, &start, &end, &centre, &radius, &dir)) != 0;) {
            const DbPoint s = odb_rout_place(p, start);
            if (kind == 2) {
                const DbPoint c = odb_rout_place(p, centre);
                // Mirroring reverses the sense in which an arc runs, so a flipping placement
                // inverts the direction flag. The radius is passed on as it is.
                nc_loc_append_arc(t.app, locs, s.x, s.y, c.x, c.y, radius, flips ? !dir : dir);
            } else {
                // Each segment writes just its start, since its end is the next segment's start.
                // The last vertex follows after the loop, so three segments give four locations.
                nc_loc_append_point(t.app, locs, s.x, s.y);
            }
        }
        if (scan)
            pe_close_seg_scan(scan);
        PEGeom* last = pe_last_vtx(node->geometry);
        if (last) {
            const DbPoint e = odb_rout_place(p, pe_vertex_to_point(last));
            // A single vertex is written twice, giving the path a start and an end on the same
            // spot.
            if (odb_rout_vertex_count(node->geometry) == 1)
                nc_loc_append_point(t.app, locs, e.x, e.y);
            nc_loc_append_point(t.app, locs, e.x, e.y);
        }
        // Expansion comes after the last location has been appended, so it works on the complete
        // path.
        nc_path_expand(t.app, nc_layer, path);
    }
    return ok;
}

}  // namespace

OdbRoutNode::OdbRoutNode(const OdbRoutNode& other)
    : OdbNode(other), aperture(other.aperture), comp(other.comp), feed(other.feed), speed(other.speed),
      chain(other.chain), flag(other.flag), geometry(other.geometry ? pe_copy(other.geometry) : nullptr)
{
}

OdbRoutNode::~OdbRoutNode()
{
    pe_delete_geom(geometry);
}

OdbRoutNode* NewRoutNode(const OdbFeature* feature)
{
    OdbRoutNode* node = new OdbRoutNode;
    if (!node)
        return nullptr;
    node->geometry = pe_new_line();
    if (!node->geometry) {
        delete node;
        return nullptr;
    }
    OdbEach<OdbAttrValue> each(feature->attributes);
    while (OdbAttrValue* value = each.Next()) {
        // Attributes without a value are passed over, so the node keeps its default for them: 0
        // for comp, feed, speed, chain and flag.
        if (!value->value)
            continue;
        const char* name = odb_rout_attr_name(feature, value);
        if (strcasecmp(name, ".comp") == 0)
            value->value->get_option_index(&node->comp);
        else if (strcasecmp(name, ".feed") == 0)
            value->value->get_int(&node->feed);
        else if (strcasecmp(name, ".speed") == 0)
            value->value->get_int(&node->speed);
        else if (strcasecmp(name, ".rout_chain") == 0)
            value->value->get_int(&node->chain);
        else if (strcasecmp(name, ".rout_flag") == 0)
            value->value->get_int(&node->flag);
    }
    return node;
}

int OdbLineFeature::RoutNode(const OdbImportTarget& t, OdbRecordList* nodes)
{
    OdbRoutNode* node = NewRoutNode(this);
    if (!node)
        return 0;
    node->aperture = odb_rout_aperture(t, symbol, SymbolName(symbol), 0, dcode);
    const DbPoint a = point_to_db(OdbPointD{xs, ys}), b = point_to_db(OdbPointD{xe, ye});
    pe_add_vtx(node->geometry, a.x, a.y);
    pe_add_vtx(node->geometry, b.x, b.y);
    nodes->Add(node);
    return 1;
}

int OdbPadFeature::RoutNode(const OdbImportTarget& t, OdbRecordList* nodes)
{
    OdbRoutNode* node = NewRoutNode(this);
    if (!node)
        return 0;
    node->aperture = odb_rout_aperture(t, symbol, SymbolName(symbol), odb_orient_rotation(orientation), dcode);
    const DbPoint at = point_to_db(OdbPointD{x, y});
    // A pad gives a single vertex. odb_rout_emit later turns it into a cut if the aperture is a
    // slot, otherwise into a path that stays on one point.
    pe_add_vtx(node->geometry, at.x, at.y);
    nodes->Add(node);
    return 1;
}

int OdbArcFeature::RoutNode(const OdbImportTarget& t, OdbRecordList* nodes)
{
    OdbRoutNode* node = NewRoutNode(this);
    if (!node)
        return 0;
    node->aperture = odb_rout_aperture(t, symbol, SymbolName(symbol), 0, dcode);
    const DbPoint s = point_to_db(OdbPointD{xs, ys}), e = point_to_db(OdbPointD{xe, ye});
    const DbPoint c = point_to_db(OdbPointD{xc, yc});
    // The radius is measured from the centre to the end point, not to the start.
    const std::int32_t radius = geo_distance(c.x, c.y, e.x, e.y);
    pe_add_vtx(node->geometry, s.x, s.y);
    pe_add_arc_to_line(node->geometry, c.x, c.y, radius, s.x, s.y, e.x, e.y, clockwise ? 1 : 0);
    nodes->Add(node);
    return 1;
}

int OdbSurfaceFeature::RoutNode(const OdbImportTarget& t, OdbRecordList* nodes)
{
    // only a surface filled with draws of a defined aperture is cut
    Aperture* fill = dcode != 0 && t.app ? apt_table_get(t.app->apertures, dcode) : nullptr;
    // A surface without such a fill is no failure: it adds no node and returns 1.
    if (!fill || apt_type(fill) == kOdbRoutUndefinedShape)
        return 1;
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next()) {
        OdbRoutNode* node = NewRoutNode(this);
        if (!node)
            return 0;
        node->aperture = dcode;
        // Segments store just where they end, so this variable carries the current position from
        // one to the next; an arc needs it as its start. Each contour becomes a node of its own.
        DbPoint at = point_to_db(OdbPointD{contour->x, contour->y});
        pe_add_vtx(node->geometry, at.x, at.y);
        OdbListIter segments(&contour->segments);
        while (OdbNode* segment = segments.Next()) {
            if (auto* arc = dynamic_cast<OdbArcSegment*>(segment)) {
                const DbPoint e = point_to_db(OdbPointD{arc->xe, arc->ye});
                const DbPoint c = point_to_db(OdbPointD{arc->xc, arc->yc});
                pe_add_arc_to_line(node->geometry, c.x, c.y, geo_distance(c.x, c.y, e.x, e.y), at.x, at.y, e.x, e.y,
                                   arc->clockwise ? 1 : 0);
                at = e;
            } else {
                auto* line = static_cast<OdbLineSegment*>(segment);
                at = point_to_db(OdbPointD{line->x, line->y});
                pe_add_vtx(node->geometry, at.x, at.y);
            }
        }
        const DbPoint start = point_to_db(OdbPointD{contour->x, contour->y});
        // An open contour is closed with a straight segment. The comparison is made after
        // conversion to database units, so ends that convert to the same point get no extra
        // segment.
        if (at.x != start.x || at.y != start.y)
            pe_add_vtx(node->geometry, start.x, start.y);
        nodes->Add(node);
    }
    return 1;
}

int MakeMillPaths(const OdbImportTarget& target, OdbFeaturesFile* features, LayerRec* nc_layer)
{
    if (!target.app || !target.placements || !nc_layer)
        return 0;
    OdbRecordList nodes;
    int ok = 1;
    OdbEach<OdbFeature> each(features->features);
    while (OdbFeature* feature = each.Next())
        if (!feature->RoutNode(target, &nodes))
            ok = 0;
    // Nodes leave the list as they are taken, and this loop deletes each one after joining or
    // emitting it.
    auto* current = static_cast<OdbRoutNode*>(nodes.RemoveFirst());
    while (current) {
        auto* next = static_cast<OdbRoutNode*>(nodes.RemoveFirst());
        if (next && odb_rout_continues(current, next)) {
            odb_rout_join(current, next);
            delete next;
            continue;
        }
        if (!next)
            ui_cursor_wait();
        if (!odb_rout_emit(target, current, nc_layer))
            ok = 0;
        delete current;
        current = next;
    }
    return ok;
}
