// Splitting an outline that runs out to its holes along cut lines (out along
// a line, round the hole, back along the same line) into polygon Items with
// voids. Cut lines are pairs of horizontal or vertical edges on one line that
// run against each other; cutting exchanges the next links of the nodes that
// start the overlapping pieces, which drops both pieces and leaves two rings.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"

namespace {

struct CutNode {
    int next;    // index of the next node of its ring
    int link;    // the partner across a cut line, -1 none
    std::int32_t x, y;
    int type;
    int mark;
};

struct CutRing {
    int start;   // a node of the ring
    int parent;  // index of the ring it is a hole of, -1 none
    Item* item;
};

constexpr int kCutOther = 0, kCutHorizontal = 1, kCutVertical = 2;

struct CutWork {
    std::vector<CutNode> nodes;
    std::int32_t tol;  // trunc(t): parallel edges this far apart are on one line

    int prev_of(int n) const
    {
        int p = n;
        while (nodes[std::size_t(p)].next != n)
            p = nodes[std::size_t(p)].next;
        return p;
    }
    int kind(int n) const
    {
        const CutNode& a = nodes[std::size_t(n)];
        const CutNode& b = nodes[std::size_t(a.next)];
        if (a.x == b.x && a.y == b.y)
            return kCutOther;
        if (a.x == b.x)
            return kCutVertical;
        if (a.y == b.y)
            return kCutHorizontal;
        return kCutOther;
    }
    // a new node after n at the coordinate `along` of the edge (A's offset across)
    int insert_after(int n, bool vertical, std::int32_t across, std::int32_t along)
    {
        CutNode c{nodes[std::size_t(n)].next, -1, vertical ? across : along, vertical ? along : across, 0, 0};
        nodes.push_back(c);
        const int i = int(nodes.size()) - 1;
        nodes[std::size_t(n)].next = i;
        return i;
    }
    // the node at `along` on the edge from n (n itself or its next when equal,
    // else a new node)
    int point_on_edge(int n, bool vertical, std::int32_t across, std::int32_t along)
    {
        const CutNode& a = nodes[std::size_t(n)];
        const CutNode& b = nodes[std::size_t(a.next)];
        if ((vertical ? a.y : a.x) == along)
            return n;
        if ((vertical ? b.y : b.x) == along)
            return a.next;
        return insert_after(n, vertical, across, along);
    }
};

std::int32_t cut_along(const CutNode& n, bool vertical) { return vertical ? n.y : n.x; }
std::int32_t cut_across(const CutNode& n, bool vertical) { return vertical ? n.x : n.y; }

// pairs edge i with edge j when they form a cut line; links the nodes that
// start the overlapping pieces
bool cut_try_pair(CutWork& w, int i, int j, bool vertical)
{
    const CutNode a0 = w.nodes[std::size_t(i)], a1 = w.nodes[std::size_t(a0.next)];
    const CutNode b0 = w.nodes[std::size_t(j)], b1 = w.nodes[std::size_t(b0.next)];
    const std::int32_t d = cut_across(a0, vertical) - cut_across(b0, vertical);
    if (d < -w.tol || d > w.tol)
        return false;
    const std::int32_t pa0 = cut_along(a0, vertical), pa1 = cut_along(a1, vertical);
    const std::int32_t pb0 = cut_along(b0, vertical), pb1 = cut_along(b1, vertical);
    std::int32_t first = 0, second = 0;  // the overlap in A's direction
    if (pa0 <= pa1) {
        if (!(pb0 >= pb1 && pb1 < pa1 && pb0 > pa0))
            return false;
        first = std::max(pa0, pb1);
        second = std::min(pa1, pb0);
    } else {
        if (!(pb0 <= pb1 && pb1 > pa1 && pb0 < pa0))
            return false;
        first = std::min(pa0, pb1);
        second = std::max(pa1, pb0);
    }
    const std::int32_t across = cut_across(a0, vertical);
    // A runs first -> second; B runs second -> first
    const int a_start = w.point_on_edge(i, vertical, across, first);
    w.point_on_edge(a_start, vertical, across, second);
    const int b_start = w.point_on_edge(j, vertical, across, second);
    w.point_on_edge(b_start, vertical, across, first);
    w.nodes[std::size_t(a_start)].link = b_start;
    w.nodes[std::size_t(b_start)].link = a_start;
    return true;
}

void cut_find_pairs(CutWork& w, int start)
{
    int i = start;
    do {
        const int ki = w.kind(i);
        if (ki != kCutOther && w.nodes[std::size_t(i)].link < 0) {
            const int before = w.prev_of(i), after = w.nodes[std::size_t(i)].next;
            for (int j = w.nodes[std::size_t(i)].next; j != start; j = w.nodes[std::size_t(j)].next) {
                if (j == before || j == after || w.nodes[std::size_t(j)].link >= 0 || w.kind(j) != ki)
                    continue;
                if (cut_try_pair(w, i, j, ki == kCutVertical))
                    break;
            }
        }
        i = w.nodes[std::size_t(i)].next;
    } while (i != start);
}

ListHead* cut_ring_vertices(const CutWork& w, int start)
{
    ListHead* list = vtx_list_new();
    int n = w.nodes[std::size_t(start)].next;
    for (;;) {
        const CutNode& c = w.nodes[std::size_t(n)];
        VertexNode* last = vtx_last(list);
        const DbPoint at = last ? vtx_location(last) : DbPoint{0, 0};
        if (!last || at.x != c.x || at.y != c.y)
            vtx_append(list, c.x, c.y, 0);
        if (n == start)
            break;
        n = c.next;
    }
    VertexNode* first = vtx_first(list);
    if (first) {
        const DbPoint p = vtx_location(first);
        vtx_append(list, p.x, p.y, 0);
    }
    return list;
}

}  // namespace

int poly_split_cut_lines(AppState* app, const DrawAttr* attr, ListHead* vertices, ListHead* out, double t, int index)
{
    if (!vertices || !out || vtx_count(vertices) < 2)
        return 0;
    CutWork w;
    w.tol = std::int32_t(t);
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        w.nodes.push_back({0, -1, p.x, p.y, vtx_type(v), 0});
    }
    if (w.nodes.size() > 1 && w.nodes.front().x == w.nodes.back().x && w.nodes.front().y == w.nodes.back().y)
        w.nodes.pop_back();
    const int count = int(w.nodes.size());
    if (count < 3)
        return 0;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        w.nodes[std::size_t(i)].next = (i + 1) % count;
        const CutNode& c = w.nodes[std::size_t(i)];
        const CutNode& s = w.nodes[std::size_t(start)];
        if (c.x < s.x || (c.x == s.x && c.y < s.y))
            start = i;
    }
    cut_find_pairs(w, start);

    std::vector<CutRing> rings{{start, -1, nullptr}};
    std::vector<int> pending{0}, result;
    while (!pending.empty()) {
        const int r = pending.front();
        pending.erase(pending.begin());
        const int s = rings[std::size_t(r)].start;
        int n = s;
        do {
            const int m = w.nodes[std::size_t(n)].link;
            if (m >= 0) {
                std::swap(w.nodes[std::size_t(n)].next, w.nodes[std::size_t(m)].next);
                w.nodes[std::size_t(n)].link = w.nodes[std::size_t(m)].link = -1;
                // links reaching across the two rings no longer make sense
                std::vector<char> in_new(w.nodes.size(), 0);
                int k = m;
                do {
                    in_new[std::size_t(k)] = 1;
                    k = w.nodes[std::size_t(k)].next;
                } while (k != m);
                for (std::size_t q = 0; q < w.nodes.size(); ++q) {
                    const int l = w.nodes[q].link;
                    if (l >= 0 && in_new[q] != in_new[std::size_t(l)]) {
                        w.nodes[q].link = -1;
                        w.nodes[std::size_t(l)].link = -1;
                    }
                }
                ListHead* current = cut_ring_vertices(w, s);
                const int inside = poly_point_inside(w.nodes[std::size_t(m)].x, w.nodes[std::size_t(m)].y, current);
                vtx_list_free(current, 1);
                int parent = rings[std::size_t(r)].parent;
                if (inside)
                    parent = parent < 0 ? r : -1;
                rings.push_back({m, parent, nullptr});
                pending.push_back(int(rings.size()) - 1);
            }
            n = w.nodes[std::size_t(n)].next;
        } while (n != s);
        result.push_back(r);
    }

    int made = 0;
    for (int r : result) {
        CutRing& ring = rings[std::size_t(r)];
        ListHead* list = cut_ring_vertices(w, ring.start);
        if (vtx_count(list) < 4) {
            vtx_list_free(list, 1);
            continue;
        }
        if (ring.parent < 0) {
            ring.item = itm_add_poly(app, out, list, attr, 1, 0, index ? poly_list_owner(app, out) : nullptr, index);
            if (ring.item)
                ++made;
            else
                vtx_list_free(list, 1);
        } else if (Item* parent = rings[std::size_t(ring.parent)].item) {
            poly_add_from_vertices(app, itm_poly_void_list(parent), list, attr, -1, 0);
        } else {
            vtx_list_free(list, 1);
        }
    }
    return made;
}
