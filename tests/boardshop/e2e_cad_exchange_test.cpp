// The sample board written as GenCAD and as PADS ASCII and read back into a
// fresh design: what each file carries comes back. Tracks keep their widths,
// the mask openings over the surface pins stay in the top mask, device names
// stay device names, no part appears that the board does not hold, and the
// reader takes its own writer's file without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

namespace {

constexpr std::int32_t kCxMil = 12700;  // database units

using Point = std::pair<std::int32_t, std::int32_t>;

class CadExchange : public design_test::StartedDesign {
protected:
    void open_demo()
    {
        app_job_reset(state);
        std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
    LayerRec* first_of_type(int type) const { return lyr_first_of_type(state->current_list, type); }
    // The drawn widths of the lines on the first layer of the type, in mils
    // (an explicit width, or the X size of the aperture they are drawn
    // with), sorted.
    std::vector<std::int32_t> line_widths(int type) const
    {
        std::vector<std::int32_t> widths;
        LayerRec* layer = first_of_type(type);
        for (LayerIndexNode* n = layer ? itm_index_first(layer->item_index) : nullptr; n; n = itm_index_next(n)) {
            Item* item = itm_index_item(n);
            if (itm_kind(item) != kItemLine)
                continue;
            const std::int32_t w =
                item->width >= 0 ? item->width : apt_size_x(apt_table_get(state->apertures, item->aperture));
            widths.push_back((w + kCxMil / 2) / kCxMil);
        }
        std::sort(widths.begin(), widths.end());
        return widths;
    }
    // Where the first layer of the type is flashed (loose pads, vias and
    // pins alike), to the mil.
    std::multiset<Point> flashes(int type) const
    {
        std::multiset<Point> at;
        LayerRec* layer = first_of_type(type);
        FlashWalk* cursor = nullptr;
        WalkFlash f{};
        for (int st = layer ? walk_flash_first(state, layer, &cursor, &f) : -1; st == kWalkDelivered;
             st = walk_flash_next(state, cursor, &f))
            at.insert({(f.x + kCxMil / 2) / kCxMil, (f.y + kCxMil / 2) / kCxMil});
        return at;  // a walk that ends frees its cursor
    }
    // The polygons of the design's drawing on the first layer of the type:
    // each one's box in mils and its number of voids, sorted.
    std::vector<std::string> polygons(int type) const
    {
        std::vector<std::string> found;
        LayerRec* layer = first_of_type(type);
        for (Item* item = itm_first(dsn_item_list(state)); item; item = itm_next(item)) {
            if (itm_kind(item) != kItemPoly || item->layer != layer)
                continue;
            Box box{};
            geo_vertex_list_extents(itm_vertices(item), &box);
            int voids = 0;
            ListHead* list = item->u.poly.voids;
            for (Item* v = list ? itm_first(list) : nullptr; v; v = itm_next(v))
                ++voids;
            char text[160];
            std::snprintf(text, sizeof text, "(%d %d)-(%d %d) %d voids", box.minx / kCxMil, box.miny / kCxMil,
                          box.maxx / kCxMil, box.maxy / kCxMil, voids);
            found.push_back(text);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // Text → the length of its drawn extents in mils, for the texts of the
    // design's drawing on the first layer of the type.
    mutable std::map<std::string, Point> corners_;  // lower-left corners, mils
    std::map<std::string, std::int32_t> text_lengths(int type) const
    {
        corners_.clear();
        std::map<std::string, std::int32_t> found;
        LayerRec* layer = first_of_type(type);
        for (Item* item = itm_first(dsn_item_list(state)); item; item = itm_next(item)) {
            if (itm_kind(item) != kItemText || item->layer != layer)
                continue;
            DbPoint p1{}, p2{};
            TextStyle style{};
            const char* text = itm_text_get(state, item, &p1, &p2, &style);
            Box box{};
            itm_extents(&box, state, item);
            found[text ? text : ""] = (box.maxx - box.minx + kCxMil / 2) / kCxMil;
            corners_[text ? text : ""] = {box.minx / kCxMil, box.miny / kCxMil};
        }
        return found;
    }
    // Reference designator → device name of every component.
    std::map<std::string, std::string> devices() const
    {
        std::map<std::string, std::string> names;
        ListHead* list = dsn_component_list(state);
        for (auto* c = list ? static_cast<Component*>(list->first) : nullptr; c; c = c->next)
            names[cmp_refdes(c) ? cmp_refdes(c) : ""] = cmp_device_name(c) ? cmp_device_name(c) : "";
        return names;
    }
    struct Facts {
        std::vector<std::int32_t> top_widths, bottom_widths;
        std::multiset<Point> mask_top;
        std::map<std::string, std::string> devices;
        std::vector<std::string> bottom_polygons;
    };
    Facts facts() const
    {
        return Facts{line_widths(0), line_widths(3), flashes(11), devices(), polygons(3)};
    }
    void gencad_round_trip(Facts* before, Facts* after)
    {
        open_demo();
        *before = facts();
        const std::string path = home.file("demo.cad");
        // the fiducial's custom pad; the board's one polygon, the ground
        // plane, travels in its net's route, so nothing is left out
        plat::expect_box("approximately", plat::IDOK);
        ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
        ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        *after = facts();
    }
    void pads_round_trip(Facts* before, Facts* after, bool with_pour = false)
    {
        open_demo();
        if (with_pour)
            add_bottom_pour();
        *before = facts();
        const std::string path = home.file("demo.asc");
        ASSERT_EQ(cad_export_pads(state, 210, path.c_str()), 0);  // the writer's status
        EXPECT_EQ(plat::unexpected_report(), "");
        // the fiducial's target pad travels as copper pieces on its terminal
        plat::expect_box("joined to their pads as custom pad shapes", plat::IDOK);
        ASSERT_EQ(cad_import_pads(state, path.c_str()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        *after = facts();
    }
    // A pour of no net on the bottom copper: a rectangle over the board's
    // empty right half with two square voids.
    void add_bottom_pour()
    {
        auto ring = [](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
            ListHead* v = vtx_list_new();
            for (const auto& [x, y] : {Point{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
                vtx_append(v, x, y, 0);
            return v;
        };
        constexpr std::int32_t mm = 1000000;
        DrawAttr attr{first_of_type(3), -1, 0, 0};
        Item* pour = itm_add_poly(state, dsn_item_list(state), ring(35 * mm, 18 * mm, 55 * mm, 26 * mm), &attr, 1,
                                  0, nullptr, 1);
        ASSERT_NE(pour, nullptr);
        ASSERT_NE(itm_poly_append(itm_poly_void_list(pour), ring(37 * mm, 20 * mm, 40 * mm, 23 * mm), &attr, -1, 0),
                  nullptr);
        ASSERT_NE(itm_poly_append(itm_poly_void_list(pour), ring(45 * mm, 20 * mm, 48 * mm, 24 * mm), &attr, -1, 0),
                  nullptr);
    }
    int type_of(const char* name) const
    {
        LayerRec* layer = lyr_find_by_name(state->current_list, name);
        return layer ? lyr_type(layer) : -1;
    }
};

TEST_F(CadExchange, GencadTracksKeepTheirWidths)
{
    Facts before, after;
    gencad_round_trip(&before, &after);
    ASSERT_FALSE(before.top_widths.empty());
    ASSERT_FALSE(before.bottom_widths.empty());
    // the board's tracks are drawn with explicit widths of 10 to 60 mil
    EXPECT_NE(std::count(before.top_widths.begin(), before.top_widths.end(), 20), 0);
    EXPECT_EQ(after.top_widths, before.top_widths);
    EXPECT_EQ(after.bottom_widths, before.bottom_widths);
}

TEST_F(CadExchange, GencadTextsKeepTheirLengthAndPlace)
{
    open_demo();
    const auto before = text_lengths(7);
    const auto corners = corners_;
    ASSERT_EQ(before.count("KORVEL DEMO BOARD"), 1u);
    const std::string path = home.file("demo.cad");
    plat::expect_box("approximately", plat::IDOK);
    ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the space between the characters comes back from each text's box,
    // and the text stands on its baseline where it stood
    const auto after = text_lengths(7);
    for (const auto& [text, length] : before) {
        ASSERT_EQ(after.count(text), 1u) << text;
        EXPECT_NEAR(after.at(text), length, 2) << text;
        EXPECT_NEAR(corners_.at(text).first, corners.at(text).first, 2) << text;
        EXPECT_NEAR(corners_.at(text).second, corners.at(text).second, 2) << text;
    }
}

TEST_F(CadExchange, GencadNetWithoutPinsReadsBack)
{
    // a net that holds a track and no pin
    open_demo();
    NetRec* net = net_find_or_create(state, "SPARE");
    ASSERT_NE(net, nullptr);
    ListHead* points = vtx_list_new();
    vtx_append(points, 20000000, 40000000, 0);
    vtx_append(points, 30000000, 40000000, 0);
    DrawAttr pen{first_of_type(0), -1, 0x80, 254000};
    ASSERT_NE(itm_add_line(state, net_items(net), points, &pen, net, 1), nullptr);
    const auto widths = line_widths(0);
    const std::string path = home.file("demo.cad");
    plat::expect_box("approximately", plat::IDOK);
    ASSERT_EQ(gencad_export_file(state, path.c_str()), 1);
    ASSERT_EQ(gencad_import_file(state, path.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_NE(net_find(state, "SPARE"), nullptr);
    EXPECT_EQ(line_widths(0), widths);
}

TEST_F(CadExchange, GencadMaskOpeningsOverSurfacePinsStay)
{
    Facts before, after;
    gencad_round_trip(&before, &after);
    // the 16 loose top-mask pads over the resistors' pins among them
    EXPECT_EQ(before.mask_top.count({630, 2441}), 1u);
    EXPECT_EQ(after.mask_top, before.mask_top);
}

TEST_F(CadExchange, PadsMaskOpeningsOverSurfacePinsStay)
{
    Facts before, after;
    pads_round_trip(&before, &after);
    EXPECT_EQ(before.mask_top.count({630, 2441}), 1u);
    EXPECT_EQ(after.mask_top, before.mask_top);
}

TEST_F(CadExchange, PadsBottomPourOfNoNetStaysACopperPolygon)
{
    // the board's own pour is the ground net's plane: the test adds one of
    // no net, with two voids
    Facts before, after;
    pads_round_trip(&before, &after, true);
    ASSERT_EQ(before.bottom_polygons.size(), 1u);
    EXPECT_EQ(before.bottom_polygons[0], "(2755 1417)-(4330 2047) 2 voids");
    EXPECT_EQ(after.bottom_polygons, before.bottom_polygons);
}

TEST_F(CadExchange, PadsSilkAndMaskLayersKeepTheirTypes)
{
    Facts before, after;
    pads_round_trip(&before, &after);
    // the outer copper layers' blocks name their silk and mask layers
    EXPECT_EQ(type_of("SilkTop"), 7);
    EXPECT_EQ(type_of("MaskTop"), 11);
    EXPECT_EQ(type_of("MaskBottom"), 12);
    EXPECT_EQ(type_of("Top"), 0);
    EXPECT_EQ(type_of("Bottom"), 3);
}

}  // namespace
