// Helpers of the distance engine's tests: an application state with its
// temporary apertures, shape records made directly, polygon items with
// voids and the fill class the test sets, and NC paths as plain records
// read through the engine's services table.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "aperture/aperture.h"
#include "aperture_shape_util.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace chk_test {

// An application state with settings and its own temporary apertures.
struct App {
    apt_test::App base;
    TempApertureList temps{};
    App() { base.app.temp_apertures = &temps; }
    ~App() { apt_temp_list_free(&temps); }
    AppState* ptr() { return base.ptr(); }
    Aperture* round(std::int32_t d) { return apt_temp_round(&temps, d); }
    Aperture* rect(std::int32_t w, std::int32_t h) { return apt_temp_rect(&temps, w, h, 0.0); }
    Aperture* oblong(std::int32_t w, std::int32_t h) { return apt_temp_oblong(&temps, w, h, 0.0); }
    Aperture* square(std::int32_t s) { return apt_temp_square(&temps, s, 0.0); }
};

inline ShapeRec flash(Aperture* a, std::int32_t x, std::int32_t y)
{
    ShapeRec s{};
    s.kind = kShapeFlash;
    s.aperture = a;
    s.point = DbPoint{x, y};
    s.size_x = apt_size_x(a);
    s.size_y = apt_size_y(a);
    geo_box_around_point(&s.box, x, y, s.size_x / 2);
    return s;
}

inline ShapeRec hole(std::int32_t d, std::int32_t x, std::int32_t y)
{
    ShapeRec s{};
    s.kind = kShapeHole;
    s.point = DbPoint{x, y};
    s.size_x = d;
    return s;
}

inline ShapeRec text_box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    ShapeRec s{};
    s.kind = kShapeText;
    geo_box_from_corners(&s.box, x0, y0, x1, y1);
    return s;
}

inline ListHead* points_list(const std::vector<DbPoint>& pts)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : pts)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

// A line shape over a vertex list the caller keeps (and frees).
inline ShapeRec line(ListHead* vertices, Aperture* a)
{
    ShapeRec s{};
    s.kind = kShapeLine;
    s.vertices = vertices;
    s.aperture = a;
    geo_vertex_list_extents(vertices, &s.box);
    return s;
}

// counter-clockwise from start to end; start = end is a full circle
inline ShapeRec arc(Aperture* a, DbPoint c, DbPoint st, DbPoint en)
{
    ShapeRec s{};
    s.kind = kShapeArc;
    s.aperture = a;
    s.centre = c;
    s.start = st;
    s.end = en;
    s.radius = geo_distance(c.x, c.y, st.x, st.y);
    return s;
}

// Gives a polygon item the fill that the program reads as the class: 0
// solid, 1 solid strokes, 2 hatched, 3 D-code pads, 4 plane area.
inline void set_fill_class(Item* polygon, int fill_class)
{
    static const int kTypes[] = {kFillSolid, kFillSolid, kFillHatched, kFillDcode, kFillSolid};
    itm_poly_set_subtype(polygon, fill_class == 0 ? 0 : fill_class == 4 ? 2 : 1);
    FillSettings* settings = nullptr;
    if (fill_class >= 1 && fill_class <= 3) {
        settings = fill_settings_new();
        settings->word[kFwType] = kTypes[fill_class];
        settings->word[kFwMethod] = kFillVector;
    }
    if (FillSettings* old = itm_poly_set_fill_settings(polygon, settings))
        fill_settings_free(old);
}

// NC records as plain data: a path of a kind with its locations.
struct FakeLoc {
    int kind = 0;
    DbPoint at{};
    DbPoint centre{};  // arcs: to the next location, counter-clockwise
    FakeLoc* link = nullptr;
    FakeLoc* next = nullptr;
};
struct FakePath {
    int kind = 1;
    std::vector<FakeLoc*> locs;
    DbPoint start{}, end{}, centre{}, mark{};
    std::int32_t radius = 0;
    std::int32_t tool = 0;
    ~FakePath()
    {
        for (FakeLoc* l : locs)
            delete l;
    }
    FakeLoc* add(int k, DbPoint p, DbPoint c = {})
    {
        auto* l = new FakeLoc{k, p, c, nullptr, nullptr};
        if (!locs.empty())
            locs.back()->next = l;
        locs.push_back(l);
        return l;
    }
};
inline FakePath* fp(NcPath* p) { return reinterpret_cast<FakePath*>(p); }
inline FakeLoc* fl(NcLoc* l) { return reinterpret_cast<FakeLoc*>(l); }
inline NcLoc* nl(FakeLoc* l) { return reinterpret_cast<NcLoc*>(l); }

inline const ChkShapeServices& fake_services()
{
    static const ChkShapeServices s = {
        [](NcPath* p) { return fp(p)->kind; },
        [](NcPath* p) -> NcLoc* {
            // slots, circles and marks are measured from the path itself
            static FakeLoc stand{};
            if (fp(p)->kind >= 5 && fp(p)->kind != 7)
                return nl(&stand);
            return fp(p)->locs.empty() ? nullptr : nl(fp(p)->locs.front());
        },
        [](NcLoc* l) { return nl(fl(l)->next); },
        [](NcLoc* l) {
            FakeLoc* n = fl(l)->next;
            while (n && (n->kind == 3 || n->kind == 8 || n->kind == 9))
                n = n->next;
            return nl(n);
        },
        [](NcLoc* l) { return fl(l)->kind; },
        [](NcLoc* l) { return fl(l)->at; },
        [](NcLoc* l) { return nl(fl(l)->link); },
        [](NcLoc* l, DbPoint* s, DbPoint* e, DbPoint* c) {
            FakeLoc* n = fl(l)->next;
            if (!n)
                return 0;
            *s = fl(l)->at;
            *e = n->at;
            *c = fl(l)->centre;
            return 1;
        },
        [](NcPath* p, DbPoint* s, DbPoint* e) {
            *s = fp(p)->start;
            *e = fp(p)->end;
            return 1;
        },
        [](NcPath* p, DbPoint* c, std::int32_t* r) {
            *c = fp(p)->centre;
            *r = fp(p)->radius;
            return 1;
        },
        [](NcPath* p) { return fp(p)->mark; },
        [](LayerRec*, NcPath* p) { return fp(p)->tool; },
        [](NcPath*, Box* out) {
            *out = Box{-715000000, 715000000, 715000000, -715000000};
            return 1;
        },
    };
    return s;
}

// Installs the test's services for the life of the object.
struct Services {
    const ChkShapeServices* before;
    Services() : before(chk_set_shape_services(&fake_services())) {}
    ~Services() { chk_set_shape_services(before); }
};

inline ShapeRec nc_path(App& app, FakePath* path)
{
    ShapeRec s{};
    s.kind = kShapeNcPath;
    s.nc_path = reinterpret_cast<NcPath*>(path);
    s.size_x = s.size_y = path->tool;
    s.aperture = app.round(path->tool);
    s.box = Box{-715000000, 715000000, 715000000, -715000000};
    return s;
}

}  // namespace chk_test
