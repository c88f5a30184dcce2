/*
 * Finds candidate pairs by querying an STRtree with grown boxes, then settles each by the exact
 * distance between bare centre points and lines, less both half widths. Object numbers travel
 * through the tree as pointer-sized integers, so objs[i], geoms[i] and tree item i must stay in
 * step. A build without KORVEL_HAVE_GEOS gets a stub that empties the output and returns -1.
 */
#include "geos_clearance.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>

namespace {

struct PeerQuery {
    std::vector<int> found;
};

void peer_collect(void* item, void* data)
{
    static_cast<PeerQuery*>(data)->found.push_back(int(reinterpret_cast<std::intptr_t>(item)));
}

}  // namespace

double peer_geos_clearance(const std::vector<PeerClObject>& objs, double clearance, std::vector<PeerClPair>* out)
{
    out->clear();
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    geoms.reserve(objs.size());
    double widest = 0;
    for (const PeerClObject& o : objs) {
        if (o.pad) {
            geoms.push_back(GEOSGeom_createPointFromXY_r(h, o.x1, o.y1));
        } else {
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 2, 2);
            GEOSCoordSeq_setXY_r(h, s, 0, o.x1, o.y1);
            GEOSCoordSeq_setXY_r(h, s, 1, o.x2, o.y2);
            geoms.push_back(GEOSGeom_createLineString_r(h, s));
        }
        widest = std::max(widest, o.half);
    }
    const double reach = clearance + 2 * widest;
    const std::clock_t t0 = std::clock();
    // GEOS builds the tree at its first query and takes no inserts after that, so the insert loop
    // must finish first.
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    for (std::size_t i = 0; i < geoms.size(); ++i)
        GEOSSTRtree_insert_r(h, tree, geoms[i], reinterpret_cast<void*>(std::intptr_t(i)));
    PeerQuery q;
    for (std::size_t i = 0; i < geoms.size(); ++i) {
        const PeerClObject& a = objs[i];
        const double x0 = a.pad ? a.x1 : std::min(a.x1, a.x2), x1 = a.pad ? a.x1 : std::max(a.x1, a.x2);
        const double y0 = a.pad ? a.y1 : std::min(a.y1, a.y2), y1 = a.pad ? a.y1 : std::max(a.y1, a.y2);
        GEOSGeometry* env = GEOSGeom_createRectangle_r(h, x0 - reach, y0 - reach, x1 + reach, y1 + reach);
        q.found.clear();
        GEOSSTRtree_query_r(h, tree, env, peer_collect, &q);
        GEOSGeom_destroy_r(h, env);
        for (int j : q.found) {
            const PeerClObject& b = objs[std::size_t(j)];
            // The query also returns the object itself, and a pair can turn up from both ends; i <
            // j keeps one.
            if (int(i) >= j || a.net == b.net)
                continue;
            double d = 0;
            if (!GEOSDistance_r(h, geoms[i], geoms[std::size_t(j)], &d))
                continue;
            d -= a.half + b.half;
            if (d >= clearance + 2)
                continue;
            const int kind = a.pad && b.pad ? 1 : !a.pad && !b.pad ? 4 : 2;
            // With clearance 100, a gap of 97 is a plain hit, 98 to just under 102 is kept as
            // near, and 102 was dropped above.
            out->push_back({kind, int(i), j, d - clearance <= 2 && clearance - d <= 2});
        }
    }
    GEOSSTRtree_destroy_r(h, tree);
    const double seconds = double(std::clock() - t0) / CLOCKS_PER_SEC;
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
    return seconds;
}
#else
double peer_geos_clearance(const std::vector<PeerClObject>&, double, std::vector<PeerClPair>* out)
{
    out->clear();
    return -1;
}
#endif
