// The bullet, butterfly and moire shapes: validation tables, record texts
// and names, distances worked by hand, variants and copies, the moire's
// sizes and macro, and their engine outlines against shapely's construction
// of the same shapes.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "photoplot/photoplot.h"
#include "test_tools.h"

namespace {

using apt_test::App;

AptBullet* aptbm_bullet(std::int32_t w, std::int32_t h, double angle = 0.0)
{
    auto* a = static_cast<AptBullet*>(apt_create(kAptBullet));
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_rotation(angle);
    return a;
}

AptButterfly* aptbm_bfly(int type, std::int32_t size, double angle = 0.0)
{
    auto* a = static_cast<AptButterfly*>(apt_create(type));
    a->set_size_x(size);
    a->set_rotation(angle);
    return a;
}

struct AptBmTextCase {
    const char* name;
    Aperture* a;
    const char* record;
    const char* symbol;
    const char* text;
};

// ---- bullet --------------------------------------------------------------------

TEST(AptBullet, ValidationAndOneSizeRecords)
{
    App app;
    struct Case {
        const char* name;
        std::int32_t w, h;
        const char* message;
    } cases[] = {
        {"width 0", 0, 10, "Width must be greater than 0."},
        {"width limit", 715000000, 10, "Width exceeds database limits."},
        {"height 0", 10, 0, "Height must be greater than 0."},
        {"height limit", 400000000, 715000000, "Height exceeds database limits."},
        {"height twice the width", 10, 20, ""},
        {"height more than twice", 10, 21, "Height cannot be bigger than 2 * Width"},
    };
    for (const Case& c : cases) {
        AptBullet* b = aptbm_bullet(1, 1);
        b->width = c.w;
        b->height = c.h;
        char message[kAptTextBytes] = "old";
        EXPECT_EQ(b->validate(message), c.message[0] == '\0' ? 1 : 0) << c.name;
        EXPECT_STREQ(message, c.message) << c.name;
        apt_delete(b);
    }
    struct Rec {
        const char* text;
        std::int32_t w, h;
    } recs[] = {{"Bullet h:5", 10, 5}, {"Bullet w:10", 10, 5}, {"Bullet w:10 h:20 a:15", 10, 20}};
    for (const Rec& r : recs) {
        ApertureLineRec rec{};
        ASSERT_EQ(apl_parse_line(&rec, r.text, 3), 1) << r.text;
        Aperture* b = apt_create(kAptBullet);
        char message[kAptTextBytes] = "";
        EXPECT_EQ(b->parse_record(app.ptr(), &rec, message), 1) << r.text << message;
        EXPECT_EQ(b->size_x(), r.w) << r.text;
        EXPECT_EQ(b->size_y(), r.h) << r.text;
        apt_delete(b);
    }
    // a failed check gives its message alone
    ApertureLineRec tall{};
    ASSERT_EQ(apl_parse_line(&tall, "Bullet w:10 h:21", 3), 1);
    Aperture* b = apt_create(kAptBullet);
    char message[kAptTextBytes] = "";
    EXPECT_EQ(b->parse_record(app.ptr(), &tall, message), 0);
    EXPECT_STREQ(message, "Height cannot be bigger than 2 * Width");
    apt_delete(b);
}

TEST(AptBullet, DistancesByHand)
{
    App app;
    AptBullet* b = static_cast<AptBullet*>(apt_create(kAptBullet));
    // 635000 by 317500: flat end at x = -317500, round end about (158750, 0)
    DbPoint near{0, 0};
    EXPECT_EQ(b->distance_to_point(-317500, 0, 0, 0, &near), 0);
    EXPECT_LT(b->distance_to_point(0, 0, 0, 0, &near), 0);
    EXPECT_EQ(b->distance_to_point(-317500 - 1000, 0, 0, 0, &near), 1000);
    EXPECT_EQ(b->distance_to_point(0, 158750 + 500, 0, 0, &near), 500);
    // beyond the round end, along the axis and at 45 degrees
    EXPECT_EQ(b->distance_to_point(317500 + 2000, 0, 0, 0, &near), 2000);
    EXPECT_EQ(near.x, 317500);
    std::int32_t d45 = b->distance_to_point(158750 + 200000, 200000, 0, 0, &near);
    EXPECT_NEAR(d45, std::hypot(200000.0, 200000.0) - 158750.0, 1.0);
    // inside the round end but outside the straight part
    EXPECT_EQ(b->distance_to_point(158750 + 100000, 0, 0, 0, &near), 100000 - 158750);
    // inside the straight part, nearest the top edge
    EXPECT_EQ(b->distance_to_point(100000, 150000, 0, 0, &near), -8750);
    // turned by 90: the round end points up; a flash moved
    b->set_rotation(90);
    EXPECT_EQ(b->distance_to_point(1000, 1000 + 317500 + 3000, 1000, 1000, &near), 3000);
    EXPECT_EQ(b->touches_box(-10000, 330000, 10000, 310000, 0, 0), 1);
    EXPECT_EQ(b->touches_box(-10000, -310000, 10000, -330000, 0, 0), 0);  // the flat end
    apt_delete(b);
}

TEST(AptBulletButterfly, TextsNamesAndCopies)
{
    App app;
    AptBmTextCase cases[] = {
        {"bullet", aptbm_bullet(635000, 317500), "Bullet w:635000 h:317500 a:0.000000", "oval_h635000x317500",
         "Bullet 635000:317500"},
        {"bullet turned", aptbm_bullet(635000, 317500, 30), "Bullet w:635000 h:317500 a:30.000000",
         "oval_h635000x317500_30", "Bullet 635000:317500 a30.00"},
        {"butterfly", aptbm_bfly(kAptButterfly, 500000, 45), "Butterfly Rnd d:500000 a:45.000000", "bfr500000_45",
         "Bfly 500000 a45.00"},
        {"butterfly square", aptbm_bfly(kAptButterflySquare, 500000), "Butterfly Sq s:500000 a:0.000000",
         "bfs500000", "Bfly Sq 500000"},
    };
    for (AptBmTextCase& c : cases) {
        char text[kAptTextBytes];
        c.a->write_record(text, 3, 3);
        EXPECT_STREQ(text, c.record) << c.name;
        c.a->symbol_name(text, 3, 3);
        EXPECT_STREQ(text, c.symbol) << c.name;
        c.a->describe(text, 3, 3);
        EXPECT_STREQ(text, c.text) << c.name;
        ApertureLineRec back{};
        ASSERT_EQ(apl_parse_line(&back, c.record, 3), 1) << c.record;
        Aperture* made = nullptr;
        char message[kAptTextBytes] = "";
        ASSERT_EQ(apt_from_record(app.ptr(), &back, &made, message), 1) << c.record << message;
        EXPECT_EQ(made->equals(c.a), 1) << c.name;
        Aperture* copy = c.a->clone();
        EXPECT_EQ(copy->equals(c.a), 1) << c.name;
        Aperture* g = c.a->grown(-1000000);
        EXPECT_EQ(g->type(), c.a->type()) << c.name;
        EXPECT_EQ(g->size_x(), 12700) << c.name;
        apt_delete(g);
        apt_delete(copy);
        apt_delete(made);
        apt_delete(c.a);
    }
}

// ---- butterflies ------------------------------------------------------------------

TEST(AptButterfly, ValidationRecordsAndVariants)
{
    App app;
    Aperture* b = aptbm_bfly(kAptButterfly, 0);
    char message[kAptTextBytes] = "";
    EXPECT_EQ(b->validate(message), 0);
    EXPECT_STREQ(message, "Diameter cannot be negative.");
    static_cast<AptButterfly*>(b)->size = 715000000;
    EXPECT_EQ(b->validate(message), 0);
    EXPECT_STREQ(message, "Diameter exceeds database limits.");
    apt_delete(b);

    struct Missing {
        const char* text;
        const char* message;
    } missing[] = {
        {"Butterfly Rnd a:10", "Required field: Diameter not present in input data for Dcode %i."},
        {"Butterfly Sq a:10", "Required field: Side not present \nin input data for Dcode %i."},
        {"Butterfly Rnd d:0", "Diameter cannot be negative.\n for Dcode %i."},
    };
    for (const Missing& m : missing) {
        ApertureLineRec rec{};
        ASSERT_EQ(apl_parse_line(&rec, m.text, 3), 1) << m.text;
        Aperture* made = nullptr;
        message[0] = '\0';
        EXPECT_EQ(apt_from_record(app.ptr(), &rec, &made, message), 0) << m.text;
        EXPECT_STREQ(message, m.message) << m.text;
    }

    Aperture* round = aptbm_bfly(kAptButterfly, 400000, 30);
    Aperture* square = round->convert_variant(1);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->type(), kAptButterflySquare);
    EXPECT_EQ(square->size_x(), 400000);
    EXPECT_EQ(square->rotation(), 30.0);
    EXPECT_EQ(square->convert_variant(2), nullptr);
    EXPECT_EQ(square->convert_variant(1), square);
    Aperture* back = square->convert_variant(0);
    EXPECT_EQ(back->type(), kAptButterfly);
    EXPECT_EQ(back->convert_variant(2), nullptr);
    EXPECT_EQ(back->type(), kAptButterfly);  // kept
    apt_delete(back);
}

TEST(AptButterfly, OutlineFollowsTheRotationAndCentreAndDistances)
{
    App app;
    Aperture* b = aptbm_bfly(kAptButterfly, 400000);
    Box before{};
    pe_get_bounds(b->pe_outline(), &before);
    EXPECT_EQ(before.minx, -200000);
    EXPECT_EQ(before.maxy, 200000);
    b->set_rotation(90);  // the quarters move to upper right and lower left
    Box after{};
    pe_get_bounds(b->pe_outline(), &after);
    EXPECT_EQ(after.minx, -200000);
    EXPECT_EQ(pe_pt_in_polys(b->pe_outline(), 50000, 50000), 1);
    EXPECT_EQ(pe_pt_in_polys(b->pe_outline(), -50000, 50000), 0);
    DbPoint c{0, 0};
    b->flash_centre(&c, 1000, 2000);
    // the upper-left quarter's middle turned to the lower left
    EXPECT_EQ(c.x, 1000 - 100000);
    EXPECT_EQ(c.y, 2000 - 100000);
    EXPECT_EQ(b->is_round_like(), 1);
    EXPECT_EQ(b->touches_box(0, 0, 0, 0, 0, 0), 1);
    apt_delete(b);

    Aperture* s = aptbm_bfly(kAptButterflySquare, 1000);
    DbPoint near{0, 0};
    EXPECT_EQ(s->distance_to_point(-250, 250, 0, 0, &near), -250);
    EXPECT_EQ(s->distance_to_point(250, 300, 0, 0, &near), 250);   // above the empty upper right
    EXPECT_EQ(s->distance_to_point(600, -250, 0, 0, &near), 100);   // right of the lower right
    s->set_rotation(90);  // now upper right and lower left
    EXPECT_EQ(s->distance_to_point(250, 250, 0, 0, &near), -250);
    EXPECT_EQ(s->touches_box(0, 0, 0, 0, 0, 0), 0);
    apt_delete(s);
}

// ---- moire -------------------------------------------------------------------------

TEST(AptMoire, DefaultsTextsAndNames)
{
    App app;
    Aperture* m = apt_create(kAptMoire);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->size_x(), 3175000);
    EXPECT_EQ(m->nc_drill_kind(), 1);
    char text[kAptTextBytes];
    m->write_record(text, 0, 10);
    EXPECT_STREQ(text, "Moire rw:10.0 rg:20.0 n:4 lw:10.0 le:250.0 a:0.000000");
    m->symbol_name(text, 0, 10);
    EXPECT_STREQ(text, "moire10.0x20.0x4x10.0x250.0x0");
    m->describe(text, 0, 10);
    EXPECT_STREQ(text, "Moire 10.0:20.0:4:10.0:250.0");
    struct Turn {
        double rotation;
        const char* tail;
    } turns[] = {{30, "x330"}, {-30, "x30"}, {400, "x-40"}, {90, "x270"}};
    for (const Turn& t : turns) {
        m->set_rotation(t.rotation);
        m->symbol_name(text, 0, 10);
        std::string name = text;
        EXPECT_EQ(name.substr(name.size() - std::string(t.tail).size()), t.tail) << t.rotation;
    }
    // the record reads back at another unit
    m->write_record(text, 1, 10000);
    ApertureLineRec rec{};
    ASSERT_EQ(apl_parse_line(&rec, text, 1), 1) << text;
    Aperture* back = nullptr;
    char message[kAptTextBytes] = "";
    ASSERT_EQ(apt_from_record(app.ptr(), &rec, &back, message), 1) << text << message;
    EXPECT_EQ(back->equals(m), 1) << text;
    apt_delete(back);
    EXPECT_EQ(m->is_symmetric_at(90), 1);
    EXPECT_EQ(m->is_symmetric_at(45), 0);
    apt_delete(m);
}

TEST(AptMoire, SizesScaleAndGrown)
{
    App app;
    auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
    // a short line: the rings' diameter is the size
    m->line_length_ = 1000000;
    apt_invalidate(m);
    EXPECT_EQ(m->size_x(), 2 * 381000 * 4);
    m->line_length_ = 3175000;
    apt_invalidate(m);
    // half the size halves the four lengths and keeps the count
    EXPECT_EQ(m->set_size_x(3175000 / 2), 1);
    EXPECT_EQ(m->ring_width(), 63500);
    EXPECT_EQ(m->ring_gap(), 127000);
    EXPECT_EQ(m->line_width(), 63500);
    EXPECT_EQ(m->line_length(), 1587500);
    EXPECT_EQ(m->ring_count(), 4);
    PEGeom* cached = m->pe_outline();
    EXPECT_EQ(m->set_size_x(1587500), 1);
    EXPECT_EQ(m->pe_outline(), cached);  // the same value keeps every cache
    EXPECT_EQ(m->set_size_x(-1), 0);
    apt_delete(m);

    m = static_cast<AptMoire*>(apt_create(kAptMoire));
    m->scale(app.ptr(), 1.0);
    EXPECT_EQ(m->line_length(), 31750);
    EXPECT_EQ(m->line_width(), 1270);
    EXPECT_EQ(m->ring_gap(), 2540);
    EXPECT_EQ(m->ring_width(), 1270);
    m->scale(app.ptr(), 0.001);  // the thin fields vanish: the proportions come back
    EXPECT_EQ(m->line_length(), 0);
    apt_delete(m);
    // a thin line vanishes alone: all three thin fields take the proportions
    m = static_cast<AptMoire*>(apt_create(kAptMoire));
    m->line_width_ = 100;
    m->scale(app.ptr(), 0.1);
    EXPECT_EQ(m->line_length(), 3175);
    EXPECT_EQ(m->line_width(), 3175 / 20);
    EXPECT_EQ(m->ring_gap(), 3175 / 10);
    EXPECT_EQ(m->ring_width(), 3175 / 20);
    apt_delete(m);

    // a large shrink of a moire with a thin line: a round of the clamped size
    m = static_cast<AptMoire*>(apt_create(kAptMoire));
    m->line_width_ = 1000;
    apt_invalidate(m);
    Aperture* g = m->grown(-10000000);
    EXPECT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    apt_delete(m);
    m = static_cast<AptMoire*>(apt_create(kAptMoire));
    g = m->grown(3175000);
    ASSERT_EQ(g->type(), kAptMoire);
    EXPECT_EQ(static_cast<AptMoire*>(g)->line_length(), 6350000);
    EXPECT_EQ(static_cast<AptMoire*>(g)->ring_count(), 4);
    apt_delete(g);
    // nothing to scale from: set_size_x answers 0, grown gives a round
    m->ring_width_ = m->ring_gap_ = m->line_width_ = m->line_length_ = 0;
    apt_invalidate(m);
    EXPECT_EQ(m->set_size_x(1000), 0);
    g = m->grown(100);
    EXPECT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    apt_delete(m);
}

TEST(AptMoire, ValidationRecordsAndDialog)
{
    App app;
    struct Case {
        const char* name;
        int field;  // 0..4 in the field order
        std::int32_t value;
        const char* message;
    } cases[] = {
        {"ring width", 0, -1, "Ring Width must be positive."}, {"ring gap", 1, -1, "Ring Gap must be positive."},
        {"count", 2, -1, "Number Rings"},                      {"zero count", 2, 0, ""},
        {"line width", 3, -1, "Line Width must be positive."}, {"line length", 4, -1, "Line Length"},
        {"zeros pass", 0, 0, ""},
    };
    for (const Case& c : cases) {
        auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
        std::int32_t* fields[] = {&m->ring_width_, &m->ring_gap_, &m->ring_count_, &m->line_width_,
                                  &m->line_length_};
        *fields[c.field] = c.value;
        char message[kAptTextBytes] = "old";
        EXPECT_EQ(m->validate(message), c.message[0] == '\0' ? 1 : 0) << c.name;
        EXPECT_STREQ(message, c.message) << c.name;
        apt_delete(m);
    }
    ApertureLineRec rec{};
    ASSERT_EQ(apl_parse_line(&rec, "Moire le:1000", 3), 1);
    auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
    char message[kAptTextBytes] = "";
    EXPECT_EQ(m->parse_record(app.ptr(), &rec, message), 1) << message;
    EXPECT_EQ(m->ring_width(), 50);
    EXPECT_EQ(m->line_width(), 50);
    EXPECT_EQ(m->ring_gap(), 100);
    EXPECT_EQ(m->ring_count(), 4);
    ApertureLineRec none{};
    ASSERT_EQ(apl_parse_line(&none, "Moire rw:10", 3), 1);
    EXPECT_EQ(m->parse_record(app.ptr(), &none, message), 0);
    EXPECT_STREQ(message, "Required field: Line Length not present in \ninput data for Dcode %i.");
    EXPECT_EQ(m->line_length(), 1000);

    Aperture* other = m->clone();
    EXPECT_EQ(m->equals(other), 1);
    static_cast<AptMoire*>(other)->line_length_ = 1001;
    EXPECT_EQ(m->equals(other), 0);
    apt_delete(other);

    ApertureParams set;
    adp_init(&set);
    m->put_params(&set);
    EXPECT_EQ(adp_field_count(&set), 5);
    EXPECT_STREQ(adp_field_name(&set, 2), "Number Rings");
    EXPECT_EQ(adp_field_kind(&set, 2), kAdpCount);
    EXPECT_EQ(adp_field_kind(&set, 4), kAdpLength);
    EXPECT_EQ(adp_field_value(&set, 2), 4);
    adp_set_field_value(&set, 2, 6, kAdpCount);
    EXPECT_EQ(m->get_params(&set), 1);
    EXPECT_EQ(m->ring_count(), 6);
    AptDialogRecord dlg{0, 0, 0, 0.0};
    m->save_params(&dlg);
    EXPECT_EQ(dlg.size, 1000);
    dlg.size = 4000;
    m->load_params(&dlg);
    EXPECT_EQ(m->line_length(), 4000);
    EXPECT_EQ(m->ring_gap(), 400);
    EXPECT_EQ(m->ring_count(), 6);
    // a count from outside with no ring pitch draws no rings and ends
    m->ring_count_ = 2000000000;
    m->ring_width_ = m->ring_gap_ = 0;
    apt_invalidate(m);
    EXPECT_EQ(m->outline_items()->count, 2);
    apt_delete(m);
}

TEST(AptMoire, MacroIsTheMoirePrimitive)
{
    App app;
    apt_test::Dir dir;
    Aperture* m = apt_create(kAptMoire);
    m->set_rotation(30);
    std::string path = dir.file("moire.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    m->write_macro(app.ptr(), f, reg, &status);
    char ad[kAptAdTextBytes];
    char* name = m->take_macro_name(app.ptr(), 0, ad);
    std::fclose(f);
    am_registry_free(reg);
    EXPECT_EQ(status, 0);
    ASSERT_NE(name, nullptr);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    EXPECT_EQ(body.rfind("%AM" + std::string(name) + "*\r\n6,0,0,", 0), 0u) << body;
    EXPECT_NE(body.find(",4,"), std::string::npos) << body;
    EXPECT_NE(body.find(",30.00000*\r\n%\r\n"), std::string::npos) << body;
    EXPECT_EQ(std::string(name).substr(0, 5), "moire");
    apt_delete(m);
}

// ---- outlines against shapely -----------------------------------------------------

const char* const kAptBmOracleScript = R"PY(
import sys, math
from shapely.geometry import LineString, Point, Polygon, box
from shapely.affinity import rotate
from shapely.ops import unary_union

for line in open(sys.argv[1]):
    head, _, coords = line.partition(';')
    t, a, b, c, d, e, angle = head.split()
    t, a, b, c, d, e = int(t), int(a), int(b), int(c), int(d), int(e)
    angle = float(angle)
    if t == 10:
        hw, hh = a // 2, b // 2
        e = hw - hh
        ref = box(-hw, -hh, e, hh).union(Point(e, 0).buffer(hh, resolution=1024).intersection(box(e, -hh, e + hh, hh)))
    elif t == 14:
        r = a // 2
        disc = Point(0, 0).buffer(r, resolution=1024)
        ref = disc.intersection(box(-r, 0, 0, r)).union(disc.intersection(box(0, -r, r, 0)))
    elif t == 15:
        h = a // 2
        ref = box(-h, 0, 0, h).union(box(0, -h, h, 0))
    else:
        rw, rg, n, lw, ll = a, b, c, d, e
        parts = []
        for i in range(1, n + 1):
            R = i * (rw + rg)
            parts.append(Point(0, 0).buffer(R, resolution=1024).difference(Point(0, 0).buffer(R - rw, resolution=1024)))
        E = max(ll // 2 - lw // 2, 0)  # a line shorter than its width is a disc
        bar = LineString([(-E, 0), (E, 0)]).buffer(lw // 2, resolution=1024)
        parts.append(bar)
        parts.append(rotate(bar, 90, origin=(0, 0)))
        ref = unary_union(parts)
    ref = rotate(ref, angle, origin=(0, 0))
    rings = [r.split() for r in coords.split('|') if r.strip()]
    polys = []
    for r in rings:
        v = [float(s) for s in r[1:]]
        polys.append((int(r[0]), Polygon(list(zip(v[0::2], v[1::2])))))
    shells = []
    for hole, p in polys:
        if hole:
            shells[-1][1].append(p.exterior.coords)
        else:
            shells.append((p.exterior.coords, []))
    ours = unary_union([Polygon(shell, holes) for shell, holes in shells])
    print(ours.is_valid, ref.area, ours.symmetric_difference(ref).area, ours.hausdorff_distance(ref), ref.length)
)PY";

struct AptBmOracleCase {
    int type;
    std::int32_t a, b, c, d, e;
    double angle;
};

// the outline's outer rings (0) and voids (1) as "flag x y x y ..." parts
void aptbm_write_rings(std::ostream& out, PEGeom* geom)
{
    PEGeom* flat = pe_sectorize(geom, pe_aper_arc_deviation());
    std::vector<PEGeom*> polys;
    if (pe_is_list(flat))
        for (PEGeom* g = pe_first_geom(flat); g; g = pe_next_geom(g))
            polys.push_back(g);
    else
        polys.push_back(flat);
    for (PEGeom* p : polys) {
        out << " 0";
        for (PEGeom* v = pe_first_vtx(p); v; v = pe_next_vtx(v)) {
            DbPoint q = pe_vertex_to_point(v);
            out << ' ' << q.x << ' ' << q.y;
        }
        out << " |";
        for (PEGeom* h = pe_first_void(p); h; h = pe_next_void(h)) {
            out << " 1";
            for (PEGeom* v = pe_first_vtx(h); v; v = pe_next_vtx(v)) {
                DbPoint q = pe_vertex_to_point(v);
                out << ' ' << q.x << ' ' << q.y;
            }
            out << " |";
        }
    }
    pe_delete_geom(flat);
}

TEST(AptBulletMoireOracle, EngineOutlineMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    apt_test::Dir dir;
    std::mt19937 rng(1061);
    std::uniform_int_distribution<std::int32_t> size(400000, 20000000);
    std::uniform_real_distribution<double> turn(-360.0, 360.0);
    std::vector<AptBmOracleCase> cases;
    for (int k = 0; k < 4; ++k) {
        double angle = k == 0 ? 0.0 : turn(rng);
        std::int32_t w = size(rng);
        std::int32_t h = std::uniform_int_distribution<std::int32_t>(w / 10, 2 * w)(rng);
        cases.push_back({kAptBullet, w, h, 0, 0, 0, angle});
        cases.push_back({kAptButterfly, size(rng), 0, 0, 0, 0, angle});
        cases.push_back({kAptButterflySquare, size(rng), 0, 0, 0, 0, angle});
        std::int32_t rw = size(rng) / 20, rg = size(rng) / 20, lw = size(rng) / 20;
        cases.push_back({kAptMoire, rw, rg, 1 + k, lw, size(rng), angle});
    }
    std::string input = dir.file("shapes.txt");
    {
        std::ofstream out(input);
        out.precision(17);
        for (const AptBmOracleCase& c : cases) {
            Aperture* a = nullptr;
            if (c.type == kAptBullet) {
                a = aptbm_bullet(c.a, c.b, c.angle);
            } else if (c.type == kAptMoire) {
                auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
                m->ring_width_ = c.a;
                m->ring_gap_ = c.b;
                m->ring_count_ = c.c;
                m->line_width_ = c.d;
                m->line_length_ = c.e;
                m->set_rotation(c.angle);
                apt_invalidate(m);
                a = m;
            } else {
                a = aptbm_bfly(c.type, c.a, c.angle);
            }
            ASSERT_NE(a->pe_outline(), nullptr) << c.type;
            out << c.type << ' ' << c.a << ' ' << c.b << ' ' << c.c << ' ' << c.d << ' ' << c.e << ' ' << c.angle
                << " ;";
            aptbm_write_rings(out, a->pe_outline());
            out << '\n';
            apt_delete(a);
        }
    }
    std::string script = dir.file("oracle.py");
    std::ofstream(script) << kAptBmOracleScript;
    std::string result = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const AptBmOracleCase& c : cases) {
        std::string valid;
        double area = 0, diff = 0, hausdorff = 0, length = 0;
        ASSERT_TRUE(lines >> valid >> area >> diff >> hausdorff >> length) << result;
        std::string label = "type " + std::to_string(c.type) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(valid, "True") << label;
        // arcs are chords within the aperture deviation (635 units): a chord
        // cuts at most two thirds of its sagitta times its length
        EXPECT_LE(diff, 0.7 * 635.0 * length) << label;
        EXPECT_LE(hausdorff, 635.0 + 3.0) << label;
    }
}

}  // namespace
