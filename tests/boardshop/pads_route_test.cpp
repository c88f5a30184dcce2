// PADS ASCII import of routed copper: the ROUTE section's signals and
// connections, the route points turned into lines, arcs and vias of the
// net, the thermal sites at pins, and trace ends pulled back from annular
// pads.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "pads/pads_pour.h"
#include "poly/poly.h"
#include "pads/pads_trim.h"
#include "pads_test_util.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

std::int32_t padsrt_mils(double mils) { return static_cast<std::int32_t>(std::lround(mils * 12700)); }

// a length in mils when it is a whole number of them, else in design units
std::string padsrt_m(std::int64_t v) { return v % 12700 == 0 ? std::to_string(v / 12700) : std::to_string(v) + 'u'; }

// A decal of two pins 100 mils apart with round 60-mil pads (D) or annular
// 60-mil pads with a 30-mil hole (DA), a standard via, a part of each.
const char* const kPadsrtParts =
    "*PARTDECAL*\n"
    "D I 0 0 0 2 1 0 0\nT0 0\nT100 0\nPAD 0 3\n-2 60 R 30\n-1 60 R\n0 60 R\n"
    "DA I 0 0 0 2 1 0 0\nT0 0\nT100 0\nPAD 0 3\n-2 60 A 30 30\n-1 60 A 30\n0 60 A 30\n"
    "STANDARDVIA I 0 0 0 0 0 0 0\nG 0 0 0 0\nVIA 36 3\n-2 55 R\n-1 55 R\n0 55 R\n"
    "*PARTTYPE*\nT D X Y 0 0 0\nTA DA X Y 0 0 0\n"
    "*PART*\nR1 T@D 1000 1000 0 U N 0 0 0 0 0\nR2 T@D 2000 1000 0 U N 0 0 0 0 0\n"
    "A1 TA@DA 3000 1000 0 U N 0 0 0 0 0\n";

class PadsRouteTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        pads_scratch_reset(state);
        pads_tables_reset();
        pads_via_list_free();
        pads_plane_nets_free();
        pads_thermal_sites_free();
        pads_warn_once(13);
        g_pads.version = 0;
        g_pads.units = 0;
        g_pads.pcb_seen = 0;
        g_pads.via_decal_seen = 0;
        g_pads.raster_poly = 0;
        g_pads.layer_line_tokens = 31;
        g_pads.file_size = 1;
        g_pads.bytes_done = 0;
        g_pads.progress_step = 1L << 30;
        g_pads.design_text_style = state->settings->text_style;
        g_pads.text_style = state->settings->text_style;
        undo_push_recording(0);
    }
    void TearDown() override
    {
        undo_pop_recording();
        pads_scratch_reset(state);
        pads_tables_free();
        pads_via_list_free();
        pads_plane_nets_free();
        pads_thermal_sites_free();
        pads_fonts_free();
        g_pads.version = 0;
        g_pads.layer_line_tokens = 31;
        design_test::StartedDesign::TearDown();
    }
    int max_layer = 2;
    // *PCB* of a two-layer board, then every section of the text with the
    // version given (5 is V3.0); the result of the first failing section
    int read(const std::string& sections, int version, const char* box = "", const char* box2 = "")
    {
        // the parts as a V3.0 file has them (their label lines need the font)
        g_pads.version = 5;
        pads_fonts_free();
        EXPECT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
        pads_test::TextReader t(state, "*PCB*\nMAXIMUMLAYER " + std::to_string(max_layer) + "\n" + sections + "*END*\n");
        PadsReader* r = t.reader;
        EXPECT_EQ(pads_next_line(r), 1);
        EXPECT_EQ(pads_read_pcb(r), 0);
        EXPECT_EQ(pads_after_pcb(state), 0);
        for (const char* b : {box, box2})
            if (*b)
                plat::expect_box(b, plat::IDOK);
        int result = kPadsOk;
        while (result == kPadsOk && !r->at_end && pads_keyword_code(r->line) != 7) {
            switch (pads_keyword_code(r->line)) {
            case 13: result = pads_read_decals(r); break;
            case 14: result = pads_read_part_types(r); break;
            case 15: result = pads_read_parts(r); break;
            case 12:
                g_pads.version = version;
                result = pads_read_pour(r, g_pads.hatch_angle, g_pads.hatch_grid, &g_pads.meter_closed);
                break;
            case 18:
                // the routes as the case's version has them
                g_pads.version = version;
                g_pads.layer_line_tokens = version == 7 ? 65 : 31;
                result = pads_read_route(r);
                break;
            default: ADD_FAILURE() << "unexpected line " << r->line; return -1;
            }
        }
        EXPECT_TRUE(plat::unused_expectations().empty()) << sections;
        return result;
    }
    // the net's items as "layer kind w width: points" lines
    std::vector<std::string> items(const char* net_name)
    {
        std::vector<std::string> out;
        NetRec* net = net_find(state, net_name);
        for (Item* it = net ? itm_first(net_items(net)) : nullptr; it; it = it->next) {
            std::string s = std::to_string(it->layer ? it->layer->number + 1 : 0) + ' ';
            if ((it->kind & 0x3f) == kItemLine) {
                s += "line w " + padsrt_m(apt_table_entry_size_x(state->apertures, it->aperture)) + ':';
                for (VertexNode* v = vtx_first(it->u.line.vertices); v; v = vtx_next(v))
                    s += ' ' + padsrt_m(v->x) + ',' + padsrt_m(v->y);
            } else if ((it->kind & 0x3f) == kItemArc) {
                s += "arc w " + padsrt_m(apt_table_entry_size_x(state->apertures, it->aperture)) + ": c " +
                     padsrt_m(it->u.arc.cx) + ',' + padsrt_m(it->u.arc.cy) + " r " + padsrt_m(it->u.arc.r);
            } else {
                s += "other";
            }
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> vias(const char* net_name)
    {
        std::vector<std::string> out;
        NetRec* net = net_find(state, net_name);
        for (Via* v = net ? static_cast<Via*>(net_vias(net)->first) : nullptr; v; v = v->next)
            out.push_back(padsrt_m(v->x) + ',' + padsrt_m(v->y));
        return out;
    }
};

}  // namespace

// Widths 10, 10 and 12 mils: a two-vertex 10-mil line, then a 12-mil
// polyline from the second point; the end code takes the polyline's layer.
TEST_F(PadsRouteTest, WidthChangeStartsANewPolyline)
{
    for (int version : {5, 7}) {
        app_job_reset(state);
        pads_scratch_reset(state);
        const std::string end = version == 7 ? "65" : "31";
        ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n"
                       "1000 1000 1 10 0\n1500 1000 1 10 0\n1500 1500 1 12 0\n2000 1000 " + end + " 12 0\n",
                       version),
                  kPadsOk)
            << version;
        EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 1000,1000 1500,1000",
                                                         "1 line w 12: 1500,1000 1500,1500 2000,1000"}))
            << version;
        NetRec* net = net_find(state, "N1");
        ASSERT_NE(net, nullptr);
        int pins = 0;
        for (auto* ref = static_cast<PinRefNode*>(net_pin_refs(net)->first); ref; ref = ref->next)
            ++pins;
        EXPECT_EQ(pins, 2);
    }
}

// A layer change places the standard via where the layers meet; a line
// that names a via places that one; a via at the same place is not doubled.
TEST_F(PadsRouteTest, LayerChangePlacesTheStandardVia)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n"
                   "1000 1000 1 10 0\n1500 1000 1 10 0\n1500 1500 2 10 0\n1600 1500 2 10 0 STANDARDVIA\n"
                   "1600 1500 2 10 0 STANDARDVIA\n2000 1000 31 10 0\n",
                   5),
              kPadsOk);
    EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 1000,1000 1500,1000",
                                                     "2 line w 10: 1500,1000 1500,1500 1600,1500 2000,1000"}));
    EXPECT_EQ(vias("N1"), (std::vector<std::string>{"1500,1000", "1600,1500"}));
}

// A point line that repeats the last point adds no vertex: on another layer
// (as an exported route has at a via, or a layer-0 line at a stub's end) the
// polyline ends there whole and the next one starts there; as an arc centre
// it removes none, and the arc of no length is not drawn.
TEST_F(PadsRouteTest, RepeatedPointKeepsTheSegmentIntoIt)
{
    struct Case {
        const char* points;
        std::vector<std::string> items, vias;
    };
    const Case cases[] = {
        {"1000 1000 1 10 0\n1500 1000 1 10 0 STANDARDVIA\n1500 1000 2 12 0\n1500 1500 2 12 0\n2000 1000 31 12 0\n",
         {"1 line w 10: 1000,1000 1500,1000", "2 line w 12: 1500,1000 1500,1500 2000,1000"},
         {"1500,1000"}},
        {"1000 1000 1 10 0\n1500 1000 1 10 0\n1500 1000 0 10 0\n2000 1000 0 10 0\n2000 1000 31 10 0\n",
         {"1 line w 10: 1000,1000 1500,1000"},
         {}},
        {"1000 1000 1 10 0\n1500 1000 1 10 0\n1500 1000 1 10 0 CCW\n1500 1000 1 10 0\n2000 1000 31 10 0\n",
         {"1 line w 10: 1000,1000 1500,1000", "1 line w 10: 1500,1000 2000,1000"},
         {}},
    };
    for (const Case& c : cases) {
        app_job_reset(state);
        pads_scratch_reset(state);
        ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" + c.points, 5), kPadsOk)
            << c.points;
        EXPECT_EQ(items("N1"), c.items) << c.points;
        EXPECT_EQ(vias("N1"), c.vias) << c.points;
    }
}

// Arcs: a counter-clockwise centre line makes an arc item; ends within half
// a mil give none; a centre right after the connection stops with 19.
TEST_F(PadsRouteTest, ArcCentresMakeArcs)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n"
                   "1000 1000 1 10 0\n1500 1000 1 10 0\n1500 1500 1 10 0 CCW\n1500 2000 1 10 0\n"
                   "2000 1000 31 10 0\n"
                   "*SIGNAL* N2 0 0\nR1.2 R2.2\n1100 1000 1 10 0\n1100 1100 1 10 0 CW\n1100 1000.4 1 10 0\n"
                   "2100 1000 31 10 0\n",
                   5),
              kPadsOk);
    EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 1000,1000 1500,1000", "1 arc w 10: c 1500,1500 r 500",
                                                     "1 line w 10: 1500,2000 2000,1000"}));
    EXPECT_EQ(items("N2"), (std::vector<std::string>{"1 line w 10: 1100,12705080u 2100,1000"}));
    app_job_reset(state);
    pads_scratch_reset(state);
    EXPECT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 1 10 0 CW\n", 5,
                   "Arc centre 12700000, 12700000 without a start point"),
              kPadsFailed);
}

// Two routes at one pin make one site whose thermal flag is the first
// route's.
TEST_F(PadsRouteTest, RoutesAtAPinShareOneThermalSite)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n"
                   "1000 1000 1 10 0 THERMAL\n1500 1000 1 10 0 STANDARDVIA\n2000 1000 31 10 0\n"
                   "R1.1 R2.2\n1000 1000 1 10 0\n2100 1000 31 10 0\n",
                   5),
              kPadsOk);
    PadsThermalSite* pin = pads_find_thermal_site(0, "R1", padsrt_mils(1000), padsrt_mils(1000));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->thermal, 1);
    EXPECT_EQ(pin->layer_flags[0], 1);
    EXPECT_STREQ(pin->net_name, "N1");
    int pins_at_r1 = 0;
    for (PadsThermalSite* s = pin; s; s = s->next)
        pins_at_r1 += s->kind == 0 && std::string(s->name) == "R1" && s->x == padsrt_mils(1000);
    EXPECT_EQ(pins_at_r1, 1);
    EXPECT_NE(pads_find_thermal_site(0, "R2", padsrt_mils(2100), padsrt_mils(1000)), nullptr);
}

// The pins of a turned or mirrored part are found at their board
// positions.
TEST_F(PadsRouteTest, PinPositionsFollowThePlacement)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "R3 T 5000 1000 90 U N 0 0 0 0 0\n"
                   "*ROUTE*\n*SIGNAL* N1 0 0\nR3.1 R3.2\n5000 1000 1 10 0\n5000 1100 31 10 0\n",
                   5),
              kPadsOk);
    std::int32_t x = 0, y = 0;
    Component* r3 = cad_component_by_refdes(dsn_component_list(state), "R3");
    ASSERT_EQ(pads_pin_position(r3, "R3", "2", &x, &y), 0);
    EXPECT_EQ(x, padsrt_mils(5000));
    EXPECT_EQ(y, padsrt_mils(1100));
    EXPECT_EQ(pads_pin_position(r3, "R3", "3", &x, &y), 1);
    EXPECT_EQ(pads_pin_position(nullptr, "R9", "1", &x, &y), 1);
    EXPECT_NE(pads_find_thermal_site(0, "R3", padsrt_mils(5000), padsrt_mils(1100)), nullptr) << "the second pin";
}

// A 10-mil trace ending on an annular pad with a 30-mil hole is pulled
// back to 20 mils from the pad centre, at either end.
TEST_F(PadsRouteTest, TraceEndsPullBackFromAnnularPads)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nA1.1 R2.1\n"
                   "3000 1000 1 10 0\n3000 2000 1 10 0\n2000 1000 31 10 0\n"
                   "*SIGNAL* N2 0 0\nR1.2 A1.2\n1100 1000 1 10 0\n3100 1000 31 10 0\n"
                   "*SIGNAL* N3 0 0\nR2.2 A1.1\n2100 1000 1 10 0\n3000 1000 31 10 4096\n",
                   5),
              kPadsOk);
    EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 3000,1020 3000,2000 2000,1000"}));
    EXPECT_EQ(items("N2"), (std::vector<std::string>{"1 line w 10: 1100,1000 3080,1000"}));
    EXPECT_EQ(items("N3"), (std::vector<std::string>{"1 line w 10: 2100,1000 3000,1000"})) << "flag bit 12";
}

// Before V2.0 bits 26 to 30 of a signal's flag word tie its net to that
// plane layer; from V3.0 they mean nothing. Unrouted connections of older
// files skip their points.
TEST_F(PadsRouteTest, OldSignalFlagsNamePlaneLayers)
{
    const std::string flags = std::to_string(3L << 26);
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 " + flags + "\nR1.1 R2.1\n"
                   "1000 1000 1 10 0\n2000 1000 31 10 0\nR1.2 R2.2 P\n1100 1000 1 10 0\n2100 1000 31 10 0\n",
                   2),
              kPadsOk);
    ASSERT_NE(pads_plane_nets(), nullptr);
    EXPECT_EQ(pads_plane_nets()->net, net_find(state, "N1"));
    EXPECT_EQ(pads_plane_nets()->layer, pads_layer(state, 3));
    EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 1100,1000 2100,1000"})) << "only the routed one";
    pads_plane_nets_free();
    app_job_reset(state);
    pads_scratch_reset(state);
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 " + flags + "\nR1.1 R2.1\n"
                   "1000 1000 1 10 0\n2000 1000 31 10 0\n",
                   5),
              kPadsOk);
    EXPECT_EQ(pads_plane_nets(), nullptr);
}

// Each refused line ends the section with its message; an unknown via only
// warns.
TEST_F(PadsRouteTest, RefusedRouteLines)
{
    struct Case {
        const char* name;
        std::string route;
        const char* box;
        int result;
        const char* box2 = "";
    };
    const std::string long_ref(40, 'R');
    const Case cases[] = {
        {"no net name", "*SIGNAL*\n", "Net name missing in line \"*SIGNAL*\"", kPadsFailed, "Signal flags missing"},
        {"no flag word", "*SIGNAL* N1\n", "Signal flags missing in line \"*SIGNAL* N1\"", kPadsFailed},
        {"pin without point", "*SIGNAL* N1 0 0\nR1 R2.1\n", "Pin \"R1\" has no reference designator", kPadsFailed},
        {"reference too long", "*SIGNAL* N1 0 0\n" + long_ref + ".1 R2.1\n", "has no reference designator",
         kPadsFailed},
        {"missing pin", "*SIGNAL* N1 0 0\nR1.7 R2.1\n", "Component or pin of line \"R1.7 R2.1\" not found",
         kPadsFailed},
        {"missing part", "*SIGNAL* N1 0 0\nR1.1 Q9.1\n", "Component or pin of line \"R1.1 Q9.1\" not found",
         kPadsFailed},
        {"point without width", "*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 1\n", "Invalid layer in line \"1000 1000 1\"",
         kPadsFailed},
        {"unknown layer", "*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 251 10 0\n", "Unknown layer 251", kPadsFailed},
        {"route cut short", "*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 1 10 0\n", "Invalid layer in line \"*END*\"",
         kPadsFailed},
        {"via name too long", "*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 1 10 0 " + long_ref + "\n",
         "Invalid layer in line", kPadsFailed},
        {"unknown via", "*SIGNAL* N1 0 0\nR1.1 R2.1\n1000 1000 1 10 0 NOVIA\n2000 1000 31 10 0\n",
         "Unknown via \"1000\"", kPadsFailed},
    };
    for (const Case& c : cases) {
        app_job_reset(state);
        pads_scratch_reset(state);
        EXPECT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n" + c.route, 5, c.box, c.box2), c.result) << c.name;
    }
}

// Trimming: a segment no longer than the trim is kept; a quarter arc of
// radius 100 cannot lose a 150 chord; a clockwise arc is restated.
TEST(PadsTrim, LinesAndArcs)
{
    PadsTrimPoint a{0, 0}, b{10, 0};
    pads_trim_line_end(&a, &b, PadsTrimPoint{0, 0}, 10);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 10);
    PadsTrimPoint c{0, 0}, d{300, 400};
    pads_trim_line_end(&c, &d, PadsTrimPoint{300, 400}, 100);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(d.x, 240);
    EXPECT_EQ(d.y, 320);
    PadsTrimPoint e{0, 0}, f{0, 100};
    pads_trim_line_end(&e, &f, PadsTrimPoint{0, 0}, 30);
    EXPECT_EQ(e.y, 30);
    const double pi = 3.14159265358979323846;
    PadsTrimArc quarter{0, 0, 100, 0, pi / 2};
    EXPECT_EQ(pads_trim_arc_ends(&quarter, 150, 0), 0);
    PadsTrimArc tiny{0, 0, 5, 0, pi};
    EXPECT_EQ(pads_trim_arc_ends(&tiny, 10, 0), 0);
    PadsTrimArc untouched{0, 0, 100, 1, 1};
    EXPECT_EQ(pads_trim_arc_ends(&untouched, -5, 0), 1);
    EXPECT_DOUBLE_EQ(untouched.start, 1);
    PadsTrimArc cw{0, 0, 100, pi / 2, -pi / 2};
    ASSERT_EQ(pads_trim_arc_ends(&cw, 20, 0), 1);
    const double theta = 2 * std::asin(0.1);
    EXPECT_DOUBLE_EQ(cw.start, 0);
    EXPECT_NEAR(cw.sweep, pi / 2 - theta, 1e-12) << "trimmed at its counter-clockwise end";
    std::int32_t dist = 0;
    const PadsTrimPoint foot = pads_foot_point(PadsTrimPoint{0, 0}, PadsTrimPoint{100, 100}, PadsTrimPoint{0, 100}, &dist);
    EXPECT_EQ(foot.x, 50);
    EXPECT_EQ(foot.y, 50);
    EXPECT_EQ(dist, 71);
}

// Whole files: the routes of a V3.0 board; a connection to a pin the part
// lacks refuses the file and keeps the open design.
TEST_F(PadsRouteTest, WholeFileImportsItsRoutes)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("route_v30.asc").c_str()), 1);
    EXPECT_EQ(items("N1"), (std::vector<std::string>{"1 line w 10: 1000,1000 1500,1000",
                                                     "2 line w 12: 1500,1000 1500,1500",
                                                     "2 arc w 12: c 1500,1700 r 200",
                                                     "2 line w 12: 1500,1900 2000,1000"}));
    EXPECT_EQ(vias("N1"), (std::vector<std::string>{"1500,1000"}));
    EXPECT_EQ(items("N2"), (std::vector<std::string>{"1 line w 10: 2100,1000 3080,1000"}));
    EXPECT_EQ(pads_find_thermal_site(0, "R1", padsrt_mils(1000), padsrt_mils(1000)), nullptr)
        << "the sites go with the import";

    auto* layer = static_cast<LayerRec*>(state->current_list->first);
    ASSERT_NE(layer, nullptr);
    const int number = layer->number;
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::vector<std::string> routed = items("N1");
    plat::expect_box("Component or pin of line \"R2.2 A1.7\" not found (line 42)", plat::IDOK);
    plat::expect_box(pads_test::fixture("route_missing_pin_v30.asc") + " was not imported", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("route_missing_pin_v30.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_NE(lyr_find_existing(state->current_list, number), nullptr);
    EXPECT_STREQ(lyr_find_existing(state->current_list, number)->name, "Kept");
    EXPECT_EQ(items("N1"), routed);
}

// Teardrops at route ends: an "L" fan at the first pin from the segment
// leaving it, an outline dart at the second pin, none with flag bit 12.
TEST_F(PadsRouteTest, TeardropsAtPinEnds)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n"
                   "1000 1000 1 10 0 TEARDROP N 100 100 L\n1500 1000 1 10 0\n"
                   "2000 1000 31 10 0 TEARDROP P 100 100 A\n"
                   "*SIGNAL* N2 0 0\nR1.2 R2.2\n1100 1000 1 10 0 TEARDROP N 100 100 C\n"
                   "2100 1000 31 10 4096\n",
                   5),
              kPadsOk);
    // the 60-mil pad and 10-mil trace: neck 62.5 mil out, ends on the
    // 25-mil circle
    int fan = 0, darts = 0;
    NetRec* net = net_find(state, "N1");
    ASSERT_NE(net, nullptr);
    for (Item* it = itm_first(net_items(net)); it; it = it->next) {
        if ((it->kind & 0x3f) == kItemPoly) {
            ++darts;
            EXPECT_EQ(it->layer->number, 0);
            EXPECT_EQ(it->aperture, -1);
            // the dart grown by 5 mil round its 60-mil length toward R1
            EXPECT_LT(it->box.minx, padsrt_mils(2000 - 60));
            EXPECT_GT(it->box.minx, padsrt_mils(2000 - 66));
            continue;
        }
        if ((it->kind & 0x3f) != kItemLine || vtx_count(it->u.line.vertices) != 2)
            continue;
        const VertexNode* a = vtx_first(it->u.line.vertices);
        const VertexNode* b = vtx_next(a);
        if (a->x != padsrt_mils(1062.5))
            continue;
        ++fan;
        EXPECT_NEAR(std::hypot(b->x - padsrt_mils(1000), b->y - padsrt_mils(1000)), padsrt_mils(25), 2);
        EXPECT_EQ(apt_table_entry_size_x(state->apertures, it->aperture), padsrt_mils(10));
    }
    EXPECT_EQ(fan, 6) << testing::PrintToString(items("N1"));
    EXPECT_EQ(darts, 1);
    EXPECT_EQ(items("N2"), (std::vector<std::string>{"1 line w 10: 1100,1000 2100,1000"}))
        << "flag bit 12 asks for no teardrop";
}

namespace {

// A V3.0 pour of net N1 on layer 1 over the square (0, 0)-(1000, 1000) mil,
// with its own hatch grid, and its flooded area of that width.
std::string padsrt_pour(int width, int grid)
{
    const std::string sq = "0 0\n1000 0\n1000 1000\n0 1000\n";
    return "*POUR*\nP1 POUROUT 0 0 1 0 P1 N1 " + std::to_string(grid) + " 0\nPOLY 4 0 " + std::to_string(width) +
           " 1\n" + sq + "H1 HATOUT 0 0 1 0 P1\nPOLY 4 0 " + std::to_string(width) + " 1\n" + sq;
}

Item* padsrt_first_poly(AppState* state, const char* net_name)
{
    NetRec* net = net_find(state, net_name);
    for (Item* it = net ? itm_first(net_items(net)) : nullptr; it; it = it->next)
        if ((it->kind & 0x3f) == kItemPoly)
            return it;
    return nullptr;
}

// the fill strokes' directions (0 horizontal, 90 vertical) and the
// spacing of the horizontal ones in mils
void padsrt_strokes(Item* poly, int* horizontal, int* vertical, double* spacing)
{
    ListHead* strokes = nullptr;
    *horizontal = *vertical = 0;
    *spacing = 0;
    ASSERT_EQ(poly_fill_strokes(poly, &strokes), 0);
    std::vector<std::int32_t> ys;
    for (Item* s = strokes ? itm_first(strokes) : nullptr; s; s = itm_next(s)) {
        const VertexNode* a = vtx_first(s->u.line.vertices);
        const VertexNode* b = vtx_last(s->u.line.vertices);
        if (a->y == b->y) {
            ++*horizontal;
            ys.push_back(a->y);
        } else if (a->x == b->x) {
            ++*vertical;
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() > 2)
        *spacing = (ys[2] - ys[1]) / 12700.0;
}

}  // namespace

// Hatch areas: w 10 / g 20 cross hatch at 20 mil; w 20 / g 10 one set at
// 19 mil; raster on: solid, grown by 10 mil (area against shapely).
TEST_F(PadsRouteTest, PourHatchAreasAreFilled)
{
    ASSERT_EQ(read(std::string(kPadsrtParts) + padsrt_pour(10, 20), 5), kPadsOk);
    Item* poly = padsrt_first_poly(state, "N1");
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->kind & 0x80) << "the copper mark";
    int h = 0, v = 0;
    double spacing = 0;
    padsrt_strokes(poly, &h, &v, &spacing);
    EXPECT_GT(h, 10);
    EXPECT_GT(v, 10);
    EXPECT_NEAR(spacing, 20, 0.01);

    app_job_reset(state);
    pads_scratch_reset(state);
    ASSERT_EQ(read(std::string(kPadsrtParts) + padsrt_pour(20, 10), 5), kPadsOk);
    poly = padsrt_first_poly(state, "N1");
    ASSERT_NE(poly, nullptr);
    padsrt_strokes(poly, &h, &v, &spacing);
    EXPECT_GT(h, 10);
    EXPECT_EQ(v, 0);
    EXPECT_NEAR(spacing, 19, 0.01);

    for (int grid : {10, 0}) {
        // raster on, and a grid of 0 with a narrow width: solid
        app_job_reset(state);
        pads_scratch_reset(state);
        g_pads.raster_poly = grid == 10 ? 1 : 0;
        ASSERT_EQ(read(std::string(kPadsrtParts) + padsrt_pour(grid == 10 ? 20 : 0, grid), 5), kPadsOk) << grid;
        g_pads.raster_poly = 0;
        poly = padsrt_first_poly(state, "N1");
        ASSERT_NE(poly, nullptr) << grid;
        if (grid != 10)
            continue;
        KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
        const double area = std::fabs(poly_signed_area(itm_vertices(poly)));
        const std::vector<double> want = poly_test::oracle(
            "import sys\nfrom shapely.geometry import box\nprint(box(0, 0, 12700000, 12700000).buffer(127000).area)\n",
            "");
        ASSERT_EQ(want.size(), 1u);
        EXPECT_NEAR(area / want[0], 1.0, 0.01);
        EXPECT_GT(area, 12700000.0 * 12700000.0 * 1.03) << "grown";
    }
}

// A cancel in the meter while a hatch area is being filled: the pour
// reader answers 9 and the hatch area's temporary copper is gone.
TEST_F(PadsRouteTest, CancelInsideAHatchFill)
{
    // the reader's meter closes before the hatch pass opens its own; that
    // one is cancelled a few reports into the fill
    plat::expect_dialog("MeterDlgBox", {});
    plat::expect_dialog("MeterDlgBox", {plat::ui::wait(3), plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(read(std::string(kPadsrtParts) + padsrt_pour(10, 20), 5), kPadsCancelled);
    EXPECT_EQ(padsrt_first_poly(state, "N1"), nullptr);
}

// Pour records: a V2.0 outline draws nothing; a hatch area whose pour comes
// later is refused (55); a pour without hatch areas gives 64; an arc of
// sweep 900 goes in steps of at most 45 degrees.
TEST_F(PadsRouteTest, PourRecords)
{
    const std::string sq = "0 0\n1000 0\n1000 1000\n0 1000\n";
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*POUR*\nP1 POUROUT 0 0 1 0 P1 N1\nPOLY 4 0 10 1\n" + sq, 3,
                   "A copper pour without hatch area was skipped."),
              kPadsOk);
    NetRec* net = net_find(state, "N1");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(itm_first(net_items(net)), nullptr);

    app_job_reset(state);
    pads_scratch_reset(state);
    ASSERT_EQ(read(std::string(kPadsrtParts) + "*POUR*\nH1 HATOUT 0 0 1 0 P1\nPOLY 4 0 10 1\n" + sq +
                       "P1 POUROUT 0 0 1 0 P1 N1\nPOLY 4 0 10 1\n" + sq,
                   5, "The pour \"P1\" of a hatch area was not found (line 32)",
                   "A copper pour without hatch area was skipped."),
              kPadsOk);

    // a tolerance above the radius (no step from the formula) takes the
    // largest step too
    for (double tolerance_mils : {400.0, 1200.0}) {
        app_job_reset(state);
        pads_scratch_reset(state);
        const double tolerance = g_pads.arc_tolerance;
        g_pads.arc_tolerance = tolerance_mils * 12700.0;
        const std::string arc = "POLY 4 1 10 1\n0 0\n1000 0\n500 0 0 900\n500 500\n0 500\n";
        ASSERT_EQ(read(std::string(kPadsrtParts) + "*POUR*\nP1 POUROUT 0 0 1 0 P1 N1 20 0\n" + arc +
                           "H1 HATOUT 0 0 1 0 P1\n" + arc,
                       5),
                  kPadsOk);
        g_pads.arc_tolerance = tolerance;
        Item* poly = padsrt_first_poly(state, "N1");
        ASSERT_NE(poly, nullptr);
        std::vector<std::string> at;
        for (VertexNode* p = vtx_first(itm_vertices(poly)); p; p = vtx_next(p))
            at.push_back(padsrt_m(p->x) + ',' + padsrt_m(p->y));
        // the quarter about (500, 0) from (1000, 0): 45 degrees, then 90
        const std::string mid = padsrt_m(padsrt_mils(500 + 500 * std::sqrt(0.5))) + ',' +
                                padsrt_m(padsrt_mils(500 * std::sqrt(0.5)));
        EXPECT_NE(std::find(at.begin(), at.end(), mid), at.end()) << testing::PrintToString(at);
        EXPECT_EQ(at.size(), 6u) << testing::PrintToString(at);
    }
}

// A whole V3.0 file with teardrops and a pour: the flooded area with its
// quarter-circle corner and round void (area against shapely), the
// thermal spoke of the pour's net, the teardrops of both routes.
TEST_F(PadsRouteTest, WholeFileImportsItsPoursAndTeardrops)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("pour_v30.asc").c_str()), 1);
    NetRec* n1 = net_find(state, "N1");
    ASSERT_NE(n1, nullptr);
    int polygons = 0, spokes = 0, strokes = 0, voids = 0;
    double area = 0;
    for (Item* it = itm_first(net_items(n1)); it; it = it->next) {
        if ((it->kind & 0x3f) == kItemPoly && it->u.poly.fill_lines && it->u.poly.fill_lines->count > 0) {
            ++polygons;
            area = std::fabs(poly_signed_area(itm_vertices(it)));
            for (Item* v = itm_first(it->u.poly.voids); v; v = itm_next(v)) {
                area -= std::fabs(poly_signed_area(itm_vertices(v)));
                ++voids;
            }
        } else if ((it->kind & 0x3f) == kItemLine) {
            const VertexNode* a = vtx_first(it->u.line.vertices);
            spokes += a->x == padsrt_mils(150) && a->y == padsrt_mils(150);
            strokes += a->x == padsrt_mils(1062.5);
        }
    }
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(voids, 1);
    EXPECT_EQ(spokes, 1);
    EXPECT_EQ(strokes, 6);
    NetRec* n2 = net_find(state, "N2");
    ASSERT_NE(n2, nullptr);
    int arcs = 0;
    for (Item* it = itm_first(net_items(n2)); it; it = it->next)
        arcs += (it->kind & 0x3f) == kItemArc;
    EXPECT_GE(arcs, 2) << "curved strokes at R1.2";
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const std::vector<double> want = poly_test::oracle(
        "from shapely.geometry import Point, box\n"
        "m = 12700\n"
        "corner = box(400*m, 400*m, 800*m, 800*m)\n"
        "quarter = Point(400*m, 400*m).buffer(400*m, 1024).intersection(corner)\n"
        "area = box(0, 0, 800*m, 800*m).difference(corner).union(quarter)\n"
        "print(area.difference(Point(150*m, 150*m).buffer(50*2**0.5*m, 1024)).area)\n",
        "");
    ASSERT_EQ(want.size(), 1u);
    EXPECT_NEAR(area / want[0], 1.0, 0.01);
}

namespace {

// the D-code's size on the layer of the pin's padstack, in mils; 0 without
// an entry there
double padsrt_pin_pad(AppState* state, const char* refdes, const char* pin_name, int layer)
{
    Component* c = cad_component_by_refdes(dsn_component_list(state), refdes);
    CompPin* pin = c ? cad_pin_by_name(cmp_pins(c), pin_name) : nullptr;
    if (!pin)
        return -1;
    for (PadstackLayerEntry* e = pst_entry_first(pin_padstack(pin)); e; e = pst_entry_next(e))
        if (pst_entry_layer(e) && pst_entry_layer(e)->number == layer && pst_entry_dcode(e) >= 0)
            return apt_table_entry_size_x(state->apertures, pst_entry_dcode(e)) / 12700.0;
    return 0;
}

}  // namespace

// A mixed plane on layer 2: the pin whose route said THERMAL in a void of
// its net's pour gets the 70-mil thermal pad there; pins under the solid
// copper lose their pad on that layer.
TEST_F(PadsRouteTest, MixedPlanePadsFollowThePour)
{
    max_layer = 3;
    g_pads.pads_layers[2].plane_kind = 2;
    g_pads.mixed_planes = 1;
    g_pads.plane_strip = 1;
    const std::string box = "0 0\n3000 0\n3000 1000\n0 1000\n";
    const int result =
        read("*PARTDECAL*\nDM I 0 0 0 2 1 0 0\nT0 0\nT100 0\nPAD 0 4\n-2 60 R 30\n-1 60 R\n-1 70 RT 10 45 4 4\n"
             "0 60 R\n*PARTTYPE*\nTM DM X Y 0 0 0\n*PART*\nM1 TM@DM 500 500 0 U N 0 0 0 0 0\n"
             "M2 TM@DM 2500 500 0 U N 0 0 0 0 0\n*ROUTE*\n*SIGNAL* N1 0 0\nM1.1 M2.1\n500 500 1 10 0 THERMAL\n"
             "2500 500 31 10 0\n*POUR*\nP1 POUROUT 0 0 1 0 P1 N1\nPOLY 4 0 10 2\n" + box +
                 "H1 HATOUT 0 0 1 0 P1\nPOLY 4 0 10 2\n" + box +
                 "V1 VOIDOUT 0 0 1 0 H1\nPOLY 4 0 10 2\n450 450\n550 450\n550 550\n450 550\n",
             5);
    g_pads.pads_layers[2].plane_kind = 0;
    g_pads.mixed_planes = 0;
    ASSERT_EQ(result, kPadsOk);
    EXPECT_EQ(padsrt_pin_pad(state, "M1", "1", 1), 70) << "thermal in the void";
    EXPECT_EQ(padsrt_pin_pad(state, "M1", "1", 0), 60) << "other layers kept";
    EXPECT_EQ(padsrt_pin_pad(state, "M2", "1", 1), 0) << "under solid copper";
    EXPECT_EQ(padsrt_pin_pad(state, "M1", "2", 1), 0) << "under solid copper";
    EXPECT_EQ(padsrt_pin_pad(state, "M2", "1", 2), 60) << "the last layer is always covered";
}
