// The clearance benchmark's compiled peer: a GEOS STRtree query over round
// pads (points) and round-ended traces (centre lines), kept in a unit of its
// own so that the benchmark includes only this plain header.
#pragma once

#include <vector>

struct PeerClObject {
    bool pad;
    double x1, y1, x2, y2;  // a pad's centre is (x1, y1)
    double half;            // half the pad's diameter or the trace's width
    int net;
};

struct PeerClPair {
    int kind;  // 1 pad-pad, 2 trace-pad, 4 trace-trace
    int a, b;  // object numbers, a < b
    bool near;  // within 2 units of the clearance: either answer is right
};

// The pairs of objects of different nets closer than `clearance` (edge to
// edge), found by querying the tree with each object's box grown by the
// clearance and twice the widest half width; the processor seconds of the
// tree's build and the queries are returned, or -1 without GEOS.
double peer_geos_clearance(const std::vector<PeerClObject>& objs, double clearance, std::vector<PeerClPair>* out);
