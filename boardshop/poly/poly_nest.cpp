// Polygon nesting and island removal on a flat list of polygon Items: by
// containment (a polygon lies inside another when its first two outline
// vertices lie strictly inside the other's outline), outlines take the
// polygons they contain as voids, even-odd; or polygons lying inside others
// are deleted. Working chains are sorted by box area, stable.
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

double pn_box_area(Item* p)
{
    const Box& b = p->box;
    return std::fabs(double(b.maxx) - b.minx) * std::fabs(double(b.maxy) - b.miny);
}

void pn_sort(std::vector<Item*>& chain)
{
    std::stable_sort(chain.begin(), chain.end(), [](Item* a, Item* b) { return pn_box_area(a) < pn_box_area(b); });
}

// Q inside P: Q's first two outline vertices strictly inside P's outline
bool pn_inside(Item* q, Item* p)
{
    VertexNode* v0 = vtx_first(q->u.poly.vertices);
    VertexNode* v1 = v0 ? vtx_next(v0) : nullptr;
    if (!v1)
        return false;
    const DbPoint a = vtx_location(v0), b = vtx_location(v1);
    return poly_point_inside(a.x, a.y, p->u.poly.vertices) && poly_point_inside(b.x, b.y, p->u.poly.vertices);
}

std::vector<Item*> pn_items(ListHead* list)
{
    std::vector<Item*> out;
    for (Item* p = itm_first(list); p; p = itm_next(p))
        out.push_back(p);
    return out;
}

void pn_set_list(ListHead* list, const std::vector<Item*>& items)
{
    list->first = list->last = nullptr;
    list->count = 0;
    for (Item* p : items)
        itm_list_append(list, p);
}

}  // namespace

int poly_list_relink(ListHead* list, Item* first)
{
    if (!list)
        return 0;
    list->first = first;
    list->last = nullptr;
    int count = 0;
    Item* prev = nullptr;
    for (Item* p = first; p; p = p->next) {
        p->prev = prev;
        prev = p;
        ++count;
    }
    list->last = prev;
    list->count = count;
    return count;
}

int poly_nest_list(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    struct Held {
        Item* item;
        ListHead* home;  // the list it is linked in now
    };
    std::vector<Item*> outlines;
    std::vector<Held> holes;
    for (Item* p : pn_items(list)) {
        if (itm_kind(p) != kItemPoly)
            continue;
        if (p->u.poly.sense > 0) {
            outlines.push_back(p);
            for (Item* v : pn_items(p->u.poly.voids))
                holes.push_back({v, p->u.poly.voids});
        } else {
            holes.push_back({p, list});
        }
    }
    pn_sort(outlines);
    std::stable_sort(holes.begin(), holes.end(),
                     [](const Held& a, const Held& b) { return pn_box_area(a.item) < pn_box_area(b.item); });
    // who holds whom; the deletions are journalled while the items are still linked
    std::vector<std::vector<Item*>> voids_of(outlines.size());
    for (const Held& h : holes) {
        std::size_t k = 0;
        while (k < outlines.size() && !pn_inside(h.item, outlines[k]))
            ++k;
        if (k < outlines.size())
            voids_of[k].push_back(h.item);
        else
            itm_delete(app, h.home, h.item, 0);
    }
    std::vector<Item*> top;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        std::size_t k = i + 1;
        while (k < outlines.size() && !pn_inside(outlines[i], outlines[k]))
            ++k;
        if (k < outlines.size())
            voids_of[k].push_back(outlines[i]);
        else
            top.push_back(outlines[i]);
    }
    std::reverse(top.begin(), top.end());  // largest first
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (!outlines[i]->u.poly.voids)
            outlines[i]->u.poly.voids = lst_new_counted();
        pn_set_list(outlines[i]->u.poly.voids, voids_of[i]);
    }
    pn_set_list(list, top);
    // even-odd: the voids of a void become polygons of their own
    for (Item* p = itm_first(list); p; p = itm_next(p))
        for (Item* v = itm_first(p->u.poly.voids); v; v = itm_next(v))
            for (Item* w : pn_items(v->u.poly.voids)) {
                itm_list_unlink(v->u.poly.voids, w, nullptr, nullptr);
                itm_list_append(list, w);
            }
    return 1;
}

int poly_delete_islands(AppState* app, ListHead* list, int)
{
    if (!list)
        return 0;
    std::vector<Item*> chain;
    for (Item* p : pn_items(list))
        if (itm_kind(p) == kItemPoly) {
            poly_remove_collinear(p->u.poly.vertices);
            chain.push_back(p);
        }
    pn_sort(chain);
    std::vector<Item*> kept;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        bool inside = false;
        for (std::size_t k = i + 1; k < chain.size() && !inside; ++k)
            inside = pn_inside(chain[i], chain[k]);
        if (inside)
            itm_delete(app, list, chain[i], 0);
        else
            kept.push_back(chain[i]);
    }
    pn_set_list(list, kept);
    return 1;
}

int poly_fill_list_nested(AppState* app, ListHead* list, FillSettings* settings, int nest, int islands)
{
    if (nest)
        poly_nest_list(app, list);
    if (islands)
        poly_delete_islands(app, list, 0);
    return poly_fill_list_head(app, list, settings);
}
