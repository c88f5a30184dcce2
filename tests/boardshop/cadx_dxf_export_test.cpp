// DXF export: value formats and names, the writer's unit, the entities of
// lines, arcs, texts and flashes read back from the written file, the pad
// shapes inside their blocks, the dialog through the test driver, a recorded
// export replayed, and failed or cancelled exports leaving the old file and
// the design's text styles as they were. The file is also read by ezdxf.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/dxf_writer.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Tests DXF export by drawing into a fresh design, running the export and checking the file's
// text. The small reader splits that text into code and value pairs and groups them into entities
// by section, so tests can count types and compare single values. Most tests go through the
// fixture's export helper, which sends the macro commands in the order a replay does; others drive
// the dialog, a macro file or the format functions directly. The exporter keeps one shared writer
// between commands, so it is reset after each test. Coordinates are integers, 12700 to the mil.
constexpr std::int32_t kDxfxMil = 12700;

// ---- reading the written file back ----

struct DxfxGroup {
    // A group takes two lines in the file, the code and then the value. The value stays text so
    // that tests can compare the exact digits written, trailing zeros included.
    int code;
    std::string value;
};

// An entity is the value of a 0 group and the groups after it up to the next 0 group. Their order
// is kept because a code may occur more than once.
struct DxfxEntity {
    std::string type;
    std::vector<DxfxGroup> groups;
    std::string get(int code, int nth = 0) const
    {
        // The countdown runs only on groups whose code matches, as && stops before it otherwise:
        // get(10, 1) passes the first 10 group and returns the second. An absent code gives an
        // empty string, so has() is needed where absence matters.
        for (const DxfxGroup& g : groups)
            if (g.code == code && nth-- == 0)
                return g.value;
        return "";
    }
    bool has(int code) const
    {
        for (const DxfxGroup& g : groups)
            if (g.code == code)
                return true;
        return false;
    }
};

std::vector<DxfxGroup> dxfx_groups(const std::string& text)
{
    std::vector<DxfxGroup> out;
    std::istringstream in(text);
    std::string code, value;
    // Both lines must be read for a pair to count, so a lone last line is dropped. Codes are
    // padded with blanks in the file, which atoi skips.
    while (std::getline(in, code) && std::getline(in, value))
        out.push_back({std::atoi(code.c_str()), value});
    return out;
}

// The entities of one section ("ENTITIES", "BLOCKS", "TABLES", "HEADER").
std::vector<DxfxEntity> dxfx_section(const std::string& text, const std::string& name)
{
    std::vector<DxfxEntity> out;
    const std::vector<DxfxGroup> g = dxfx_groups(text);
    bool inside = false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        // The section's name is the value of the group right after SECTION; the extra step keeps
        // that group out of the entities.
        if (g[i].code == 0 && g[i].value == "SECTION" && i + 1 < g.size()) {
            inside = g[i + 1].value == name;
            ++i;
            continue;
        }
        if (!inside)
            continue;
        // Each 0 group starts a new entry, so TABLE, BLOCK and ENDBLK rows appear in the result
        // beside the real entities and callers filter by type.
        if (g[i].code == 0) {
            if (g[i].value == "ENDSEC")
                break;
            out.push_back({g[i].value, {}});
        } else if (!out.empty()) {
            out.back().groups.push_back(g[i]);
        } else if (name == "HEADER") {
            // Header variables have no 0 group to open an entry, so the first one opens a nameless
            // entry that collects the rest. In other sections groups before the first 0 group are
            // dropped.
            out.push_back({"", {g[i]}});
        }
    }
    return out;
}

int dxfx_count(const std::vector<DxfxEntity>& list, const std::string& type)
{
    int n = 0;
    for (const DxfxEntity& e : list)
        n += e.type == type;
    return n;
}

// Gives each test a design in mils with a layer named "Top" and two apertures, a 10 mil round and
// a 10 by 50 mil rectangle. The aperture members are indices into the design's table and stop
// being valid once a test resets it.
class DxfExportTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        // A resolution of 1000 in mils becomes 1000000 in inches, which is why the lengths
        // expected below have six decimals: 100 mil reads 0.100000.
        state->settings->resolution = 1000;
        top_ = lyr_find(state->current_list, 0);
        ASSERT_NE(top_, nullptr);
        str_copy_n(top_->name, "Top", sizeof top_->name);
        round_ = apt_table_find_or_add_shape(state->apertures, 1, 10 * kDxfxMil, 10 * kDxfxMil, 0, nullptr, nullptr);
        rect_ = apt_table_find_or_add_shape(state->apertures, 3, 10 * kDxfxMil, 50 * kDxfxMil, 0, nullptr, nullptr);
        ASSERT_GE(round_, 0);
        ASSERT_GE(rect_, 0);
    }
    void TearDown() override
    {
        // The writer outlives the test and was set up with this design's state, so it is reset
        // while the design still exists.
        dxf_writer_reset(dxf_writer());
        design_test::StartedDesign::TearDown();
    }
    Item* add_line(std::vector<DbPoint> points, int aperture, std::int32_t width = -1)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        // With a width of -1 the aperture decides how wide the line is; the segment width test
        // relies on that.
        DrawAttr attr{top_, aperture, 0, width};
        return itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    // export_dxf@ over the macro commands as a replay runs them
    std::string export_layers(std::vector<int> layers, int line_mode = 0, int donut = 0)
    {
        // Every call uses the same file name, so a later export replaces the earlier one, and a
        // failed export returns whatever was there before.
        const std::string path = dir_.file("out.dxf");
        // The order matters: 10799 names the file and sets up the writer, 10800 and 10801 set the
        // options, one 10899 follows per layer, and 10802 writes the file.
        cmd_macro_exec(state, 10799, 0, 0, 0, 0, 0, path.c_str());
        cmd_macro_exec(state, 10800, line_mode, 0, 0, 0, 0, nullptr);
        cmd_macro_exec(state, 10801, donut, 0, 0, 0, 0, nullptr);
        for (int l : layers)
            cmd_macro_exec(state, 10899, l, 0, 0, 0, 0, nullptr);
        cmd_macro_exec(state, 10802, 0, 0, 0, 0, 0, nullptr);
        return frame_test::read_file(path);
    }
    std::vector<std::string> style_list() const
    {
        std::vector<std::string> out;
        // The reference count is part of each entry, so a list compared before and after an export
        // also shows a reference that was taken and not given back.
        for (TextStyle* s = style_list_first(state); s; s = s->next)
            out.push_back(std::to_string(s->height) + "/" + std::to_string(s->just) + "/" +
                          std::to_string(s->ref_count));
        return out;
    }
    frame_test::TempDir dir_;
    LayerRec* top_ = nullptr;
    int round_ = -1, rect_ = -1;
};

// ---- formats, names and units ----

TEST_F(DxfExportTest, LengthsAndRealsAreTrimmedToTheResolution)
{
    // Formatting depends only on the unit and the resolution here, so a zeroed writer will do
    // without a design or a file.
    DxfWriter w{};
    w.unit = 1;  // mm
    // The resolution is a power of ten and its zeros are the decimals kept: at 500000 units to the
    // millimetre, 1250000 with 10 gives "2.5" and 6000000 with 1000 gives "12.000". With 1 no
    // decimal is left but the point stays, as in "12.".
    const struct {
        int resolution;
        std::int32_t value;
        const char* want;
    } cases[] = {
        {10, 1250000, "2.5"}, {10, 1500000, "3.0"}, {1000, 6000000, "12.000"},
        {1, 6000000, "12."},  {100000, -250, "-0.00050"}, {1000, 0, "0.000"},
    };
    char text[64];
    for (const auto& c : cases) {
        w.resolution = c.resolution;
        EXPECT_STREQ(dxf_format_len(&w, c.value, text), c.want) << c.resolution << " " << c.value;
    }
    w.resolution = 1000;
    EXPECT_STREQ(dxf_format_real(&w, 90.0, text), "90.000");
    EXPECT_STREQ(dxf_format_real(&w, 0.1, text), "0.100");  // the float's 0.1000000015 trimmed
    // Seven decimals still hide the float's error, which first shows in the ninth.
    w.resolution = 10000000;
    EXPECT_STREQ(dxf_format_real(&w, 0.1, text), "0.1000000");
    w.resolution = 1;
    EXPECT_STREQ(dxf_format_real(&w, 0.0, text), "0.");
}

TEST_F(DxfExportTest, LayerAndBlockNamesAreCleaned)
{
    // Letters become capitals, while hyphen, dollar sign and digits stay. Blank, hash and point
    // each turn into an underscore, so "top-cu #1" ends with two before the 1.
    const struct {
        const char* layer;
        const char* want;
    } layers[] = {{"top-cu #1", "TOP-CU__1"}, {"", "0"}, {"a$b.c", "A$B_C"}};
    DxfWriter* w = dxf_writer();
    dxf_export_init(w, state, "x.dxf");
    for (const auto& c : layers) {
        str_copy_n(top_->name, c.layer, sizeof top_->name);
        // The writer remembers the last layer name it cleaned. The test renames the same layer in
        // place, so without clearing the mark the previous case's name could come back.
        w->name_cached = 0;
        EXPECT_STREQ(dxf_layer_name(w, top_), c.want) << c.layer;
    }
    EXPECT_STREQ(dxf_layer_name(w, nullptr), "0");
    // a short name of 29 characters with "_1" reaches 31: the stand-in name
    const std::string long29(29, 'q'), long28(28, 'q');
    // The suffix is the aperture's index plus one, so index 0 gives "_1". With 28 characters the
    // whole is 30 long and is kept in capitals.
    for (const auto& [name, want] : {std::pair{long29, std::string("DXF_APBLOCK_1")},
                                     std::pair{long28, std::string(28, 'Q') + "_1"}}) {
        LibList* caps = dsn_cap_list(state, 0);
        CapRec* cap = cap_add(caps, name.c_str());
        ASSERT_NE(cap, nullptr);
        // An aperture of type 6 takes its block name from the cap attached to it, which lets the
        // test choose the length.
        Aperture* a = apt_create(6);
        apt_set_cap(a, cap);
        Aperture* stored = a;
        ASSERT_GE(apt_table_set(state->apertures, 0, &stored), 0);
        char block[kDxfNameBytes];
        EXPECT_EQ(std::string(dxf_block_name(w, 0, block)), want);
    }
    char block[kDxfNameBytes];
    // The text before the last underscore depends on the aperture, so only the number is compared.
    // It keeps blocks apart when their short names are equal.
    dxf_block_name(w, round_, block);
    EXPECT_EQ(std::string(block).substr(std::string(block).rfind('_')), "_" + std::to_string(round_ + 1));
}

TEST_F(DxfExportTest, MilsGoOutAsInchesAThousandTimesFiner)
{
    // A mil is a thousandth of an inch, so the resolution is multiplied by 1000 to lose no digits,
    // up to a limit of 10000000: 1000 becomes 1000000, but 100000 stops at the limit instead of
    // reaching 100000000. Millimetres and inches keep their resolution.
    const struct {
        int unit, resolution;
        int want_unit, want_resolution;
    } cases[] = {{0, 1000, 2, 1000000}, {1, 100000, 1, 100000}, {0, 100000, 2, 10000000}, {2, 10000, 2, 10000}};
    for (const auto& c : cases) {
        state->settings->unit_system = c.unit;
        state->settings->resolution = c.resolution;
        cmd_macro_exec(state, 10799, 0, 0, 0, 0, 0, "a.dxf");
        EXPECT_EQ(dxf_writer()->unit, c.want_unit);
        EXPECT_EQ(dxf_writer()->resolution, c.want_resolution);
        EXPECT_EQ(dxf_writer()->line_mode, 0);
        EXPECT_STREQ(dxf_writer()->layer_name, "0");
    }
}

// ---- whole files ----

TEST_F(DxfExportTest, AnEmptyDesignHasOneInchExtents)
{
    // Inches with the fixture's resolution of 1000 pass through unscaled, hence three decimals
    // here instead of six.
    state->settings->unit_system = 2;
    const std::string text = export_layers({0});
    const std::vector<DxfxEntity> header = dxfx_section(text, "HEADER");
    // The first ENDSEC closes the header, so matching in this part cannot hit a later section. The
    // raw text is used because padding and group order are checked too.
    const std::string groups = text.substr(0, text.find("ENDSEC"));
    EXPECT_NE(groups.find("  9\n$EXTMIN\n 10\n-1.000\n 20\n-1.000\n 30\n0.000\n"), std::string::npos) << groups;
    EXPECT_NE(groups.find("  9\n$EXTMAX\n 10\n1.000\n 20\n1.000\n"), std::string::npos);
    EXPECT_NE(text.find("  0\nEOF\n"), std::string::npos);
    // the layer table: "0" only (no layer holds data)
    const std::vector<DxfxEntity> tables = dxfx_section(text, "TABLES");
    std::vector<std::string> names;
    for (const DxfxEntity& e : tables)
        if (e.type == "LAYER")
            names.push_back(e.get(2) + ":" + e.get(62));
    EXPECT_EQ(names, (std::vector<std::string>{"0:7"}));
}

TEST_F(DxfExportTest, SegmentWidthsFollowTheRectangleAperture)
{
    // The width written is the rectangle's extent across the line's direction. Along x that is its
    // height of 50, along y its width of 10. On the diagonal it is (10 + 50) times 0.7071, or
    // 42.426, and for a rise of 1 in 2 it is 10 times 0.4472 plus 50 times 0.8944, or 49.193.
    const struct {
        const char* name;
        DbPoint to;
        double want_mils;
    } cases[] = {
        {"horizontal", {1000 * kDxfxMil, 0}, 50}, {"vertical", {0, 1000 * kDxfxMil}, 10}, {"diagonal", {1000 * kDxfxMil, 1000 * kDxfxMil}, 42.426},
        {"shallow", {1000 * kDxfxMil, 500 * kDxfxMil}, 49.193},
    };
    for (const auto& c : cases) {
        // The previous case's line has to go, or the file would hold more than one polyline and
        // e[0] could be the wrong one.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        add_line({{0, 0}, c.to}, rect_);
        const std::vector<DxfxEntity> e = dxfx_section(export_layers({0}), "ENTITIES");
        ASSERT_EQ(dxfx_count(e, "POLYLINE"), 1) << c.name;
        EXPECT_NEAR(std::atof(e[0].get(40).c_str()) * 1000, c.want_mils, 0.001) << c.name;
        // Codes 40 and 41 are the start and end width; a straight segment must not taper.
        EXPECT_EQ(e[0].get(40), e[0].get(41)) << c.name;
    }
}

TEST_F(DxfExportTest, LineModeWritesEachSegmentWithCapsAtItsEnds)
{
    // Four points make three segments. A joint shared by two segments gets one cap, not two, so
    // there are four inserts.
    add_line({{0, 0}, {100 * kDxfxMil, 0}, {100 * kDxfxMil, 100 * kDxfxMil}, {200 * kDxfxMil, 100 * kDxfxMil}}, round_);
    std::vector<DxfxEntity> e = dxfx_section(export_layers({0}, 1), "ENTITIES");
    EXPECT_EQ(dxfx_count(e, "POLYLINE"), 3);
    EXPECT_EQ(dxfx_count(e, "INSERT"), 4);
    EXPECT_EQ(dxfx_count(e, "SEQEND"), 3);
    // without line mode: one polyline of four vertices, no caps
    e = dxfx_section(export_layers({0}, 0), "ENTITIES");
    EXPECT_EQ(dxfx_count(e, "POLYLINE"), 1);
    EXPECT_EQ(dxfx_count(e, "VERTEX"), 4);
    EXPECT_EQ(dxfx_count(e, "INSERT"), 0);
    // a layer the design does not have exports nothing
    e = dxfx_section(export_layers({7}), "ENTITIES");
    EXPECT_TRUE(e.empty());
}

TEST_F(DxfExportTest, ArcsCirclesAndFlashes)
{
    // Without an aperture and with width 0 these two go out as plain ARC and CIRCLE entities. The
    // arc runs from (100,0) to (0,100) mil about the origin, so its angles are 0 and 90.
    DrawAttr thin{top_, -1, 0, 0};
    itm_add_arc(state, dsn_item_list(state), 0, 0, 100 * kDxfxMil, 100 * kDxfxMil, 0, 0, 100 * kDxfxMil, &thin, nullptr, 1);
    itm_add_circle(state, dsn_item_list(state), 500 * kDxfxMil, 0, 20 * kDxfxMil, &thin, nullptr, 1);
    // Drawn with an aperture, the arc has a width, which an ARC cannot carry, so it becomes a
    // polyline. It runs from (200,0) to (-200,0), half a circle, and a bulge is the tangent of a
    // quarter of the angle.
    DrawAttr wide{top_, round_, 0, -1};
    itm_add_arc(state, dsn_item_list(state), 0, 0, 200 * kDxfxMil, 200 * kDxfxMil, 0, -200 * kDxfxMil, 0, &wide, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 300 * kDxfxMil, 400 * kDxfxMil, top_, round_, nullptr, 1);
    const std::vector<DxfxEntity> e = dxfx_section(export_layers({0}), "ENTITIES");
    ASSERT_EQ(dxfx_count(e, "ARC"), 1);
    ASSERT_EQ(dxfx_count(e, "CIRCLE"), 1);
    ASSERT_EQ(dxfx_count(e, "INSERT"), 1);
    for (const DxfxEntity& x : e) {
        if (x.type == "ARC") {
            EXPECT_EQ(x.get(50), "0.000000");
            EXPECT_EQ(x.get(51), "90.000000");
            EXPECT_EQ(x.get(40), "0.100000");
            EXPECT_EQ(x.get(8), "TOP");
        }
        if (x.type == "INSERT") {
            EXPECT_EQ(x.get(10), "0.300000");
            EXPECT_EQ(x.get(20), "0.400000");
        }
        if (x.type == "CIRCLE")
            EXPECT_EQ(x.get(40), "0.020000");
    }
    // the wide half circle: one bulged polyline of two vertices, bulge tan(45°)
    int vertex = 0;
    // The increment happens only for vertices, so the bulge is read from the first one alone.
    for (const DxfxEntity& x : e)
        if (x.type == "VERTEX" && vertex++ == 0)
            EXPECT_NEAR(std::atof(x.get(42).c_str()), 1.0, 1e-6);
}

TEST_F(DxfExportTest, TextsGiveOneTextPerLineWithTheirJustification)
{
    TextStyle style = state->settings->text_style;
    style.height = 100 * kDxfxMil;
    style.just = kJustCentre;  // centre, middle
    // The reference taken here is given back once the text has been added.
    TextStyle* shared = style_get_from(state, &style);
    DrawAttr attr{top_, round_, 0, -1};
    itm_add_text(state, dsn_item_list(state), "AB\r\nCD", 1000 * kDxfxMil, 1000 * kDxfxMil, 1000 * kDxfxMil, 1000 * kDxfxMil,
                 shared, &attr, nullptr, 1);
    style_release(state, shared);
    const std::vector<DxfxEntity> e = dxfx_section(export_layers({0}), "ENTITIES");
    ASSERT_EQ(dxfx_count(e, "TEXT"), 2);
    EXPECT_EQ(e[0].get(1), "AB");
    EXPECT_EQ(e[1].get(1), "CD");
    // 72 set to 1 and 73 set to 2 mean centred and middle. With such a justification DXF places
    // the text by the second point, codes 11 and 21, so that is the one checked: 1000 mil is 1
    // inch.
    EXPECT_EQ(e[0].get(72), "1");
    EXPECT_EQ(e[0].get(73), "2");
    EXPECT_TRUE(e[0].has(11));
    EXPECT_EQ(e[0].get(11), "1.000000");
    EXPECT_EQ(e[0].get(7).rfind("STYLE_", 0), 0u);
    // the second line one line step below
    EXPECT_LT(std::atof(e[1].get(21).c_str()), std::atof(e[0].get(21).c_str()));
}

TEST_F(DxfExportTest, PadShapesInsideTheirBlocks)
{
    // Expected sizes are in inches. A 60 mil round is a circle of radius 0.030, or as a donut a
    // closed polyline 0.030 wide. The 20 by 80 rectangle turned by 90 degrees is one segment 0.020
    // wide from -0.040 to 0.040. The donut of 50 and 30 mil has a band of (50 - 30) / 2, or 10
    // mil.
    const struct {
        const char* name;
        int type;
        std::int32_t sx, sy;
        double rotation;
        int donut;
        std::vector<std::string> want;  // entity types in the block
        std::vector<std::pair<int, std::string>> groups;  // of the first entity
    } cases[] = {
        {"round", 1, 60 * kDxfxMil, 60 * kDxfxMil, 0, 0, {"CIRCLE"}, {{40, "0.030000"}}},
        {"round as donut", 1, 60 * kDxfxMil, 60 * kDxfxMil, 0, 1, {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"},
         {{40, "0.030000"}, {70, "1"}}},
        {"rectangle turned", 3, 20 * kDxfxMil, 80 * kDxfxMil, 90, 0, {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"},
         {{40, "0.020000"}}},
        {"oblong square", 9, 30 * kDxfxMil, 30 * kDxfxMil, 0, 0,
         {"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "POLYLINE", "VERTEX",
          "VERTEX", "SEQEND"},
         {{40, "0.030000"}}},
        {"donut", 7, 50 * kDxfxMil, 30 * kDxfxMil, 0, 0, {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}, {{40, "0.010000"}}},
    };
    for (const auto& c : cases) {
        // Emptying the table gives the new aperture index 0 and leaves a single block in the file,
        // so b[0] is the BLOCK row and b[1] the first entity. Nothing is drawn in this test; the
        // block comes from the table alone.
        apt_table_reset(state->apertures);
        const int index = apt_table_find_or_add_shape(state->apertures, c.type, c.sx, c.sy, c.rotation, nullptr,
                                                      nullptr);
        ASSERT_EQ(index, 0) << c.name;
        const std::vector<DxfxEntity> b = dxfx_section(export_layers({0}, 0, c.donut), "BLOCKS");
        std::vector<std::string> types;
        for (const DxfxEntity& x : b)
            if (x.type != "BLOCK" && x.type != "ENDBLK")
                types.push_back(x.type);
        EXPECT_EQ(types, c.want) << c.name;
        ASSERT_GE(b.size(), 2u) << c.name;
        for (const auto& [code, value] : c.groups)
            EXPECT_EQ(b[1].get(code), value) << c.name << " " << code;
        if (std::string(c.name) == "rectangle turned") {
            EXPECT_EQ(b[2].get(10), "-0.040000");
            EXPECT_EQ(b[3].get(10), "0.040000");
        }
        if (std::string(c.name) == "donut") {
            EXPECT_EQ(b[2].get(10), "-0.020000");  // ring on radius 20 mil
        }
    }
    // a thermal: its outline polygons as SOLID pieces
    apt_table_reset(state->apertures);
    ASSERT_EQ(apt_table_find_or_add_shape(state->apertures, 5, 60 * kDxfxMil, 40 * kDxfxMil, 0, nullptr, nullptr), 0);
    const std::vector<DxfxEntity> b = dxfx_section(export_layers({0}), "BLOCKS");
    EXPECT_GT(dxfx_count(b, "SOLID"), 3);
}

// ---- the command and the dialog ----

std::vector<std::pair<int, int>> g_dxfx_posted;

// The trace is a plain function and cannot capture anything, so it records into a global that the
// test clears before each dialog. Only the id and first argument are kept.
void dxfx_trace(AppState*, int id, int a1, const char*) { g_dxfx_posted.push_back({id, a1}); }

TEST_F(DxfExportTest, DialogRefusesNoLayerAndPostsTheChosenOnes)
{
    using namespace plat::ui;
    // The call is made for its effect on the layer list: rows 0 and 1 of the list box then stand
    // for layers 0 and 2, so a row number posted in place of a layer number would show.
    lyr_find(state->current_list, 2);
    add_line({{0, 0}, {100 * kDxfxMil, 0}}, round_);
    const std::string path = dir_.file("dialog.dxf");
    g_dxfx_posted.clear();
    cmd_macro_set_trace(dxfx_trace);
    // The answers are queued before the command runs, since the file choice and the dialog happen
    // inside it.
    plat::expect_file("save", {path});
    plat::expect_dialog("DXF_EXPORT_DLG", {check(1182), check(1184), select_many(1186, {}), click(1998),
                                           select_many(1186, {0, 1}), click(1998)});
    plat::expect_box("Please select layers for output, otherwise, cancel to exit", plat::IDOK);
    cmd_file_export_dxf(state);
    cmd_macro_set_trace(nullptr);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // The first OK posts both options and is then refused for want of a layer; the second posts
    // them again, followed by the layers and the write. 10799 appears once because the file is
    // named before the dialog opens.
    const std::vector<std::pair<int, int>> want = {{10799, 0}, {10800, 1}, {10801, 1}, {10800, 1},
                                                   {10801, 1}, {10899, 0}, {10899, 2}, {10802, 0}};
    EXPECT_EQ(g_dxfx_posted, want);
    EXPECT_TRUE(frame_test::exists(path));

    // cancel posts the roll-back and writes nothing
    g_dxfx_posted.clear();
    cmd_macro_set_trace(dxfx_trace);
    const std::string other = dir_.file("cancelled.dxf");
    plat::expect_file("save", {other});
    plat::expect_dialog("DXF_EXPORT_DLG", {click(1999)});
    cmd_file_export_dxf(state);
    cmd_macro_set_trace(nullptr);
    EXPECT_EQ(g_dxfx_posted, (std::vector<std::pair<int, int>>{{10799, 0}, {10803, 0}}));
    EXPECT_FALSE(frame_test::exists(other));
}

TEST_F(DxfExportTest, ARecordedExportReplaysToTheSameFile)
{
    add_line({{0, 0}, {100 * kDxfxMil, 0}, {100 * kDxfxMil, 50 * kDxfxMil}}, round_);
    pad_create(state, dsn_pad_list(state), 300 * kDxfxMil, 400 * kDxfxMil, top_, rect_, nullptr, 1);
    const std::string first = export_layers({0}, 1, 1);
    const std::string path = dir_.file("out.dxf");
    const std::string macro = dir_.file("replay.mac");
    frame_test::write_file(macro, "export_dxf_initinfo@ \"" + path +
                                      "\"\nexport_dxf_setlinemode@ 1\nexport_dxf_setroundasdonut@ 1\n"
                                      "export_dxf_layer@ 0\nexport_dxf@\n");
    // With the first file gone, the text compared below can only come from the replay.
    std::remove(path.c_str());
    mac_run_file(state, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(frame_test::read_file(path), first);
}

// An NC data layer goes out as its drawing: each hit a flash of an aperture
// of the tool's size, beside the layer's own flash. After the export the
// layer holds its NC data and its own flash again, nothing of the drawing.
TEST_F(DxfExportTest, NcDataLayersGoOutAsTheirDrawingAndKeepOnlyTheirData)
{
    // Exporting NC data can warn that it creates apertures; the setting silences that, and the
    // last line of the test turns it on again.
    ini_write("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "NO");
    LayerRec* drills = lyr_find(state->current_list, 7);
    ASSERT_NE(drills, nullptr);
    drills->type = 21;
    str_copy_n(drills->name, "NCDrill", sizeof drills->name);
    NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 1, 3, "Drills");
    ASSERT_NE(table, nullptr);
    NcTool* tool = nc_tool_new();
    tool->reference = tool->number = 1;
    tool->type = 3;
    nc_tool_set_size(tool, 35 * kDxfxMil);
    nc_tool_append(table, tool);
    // The path's hits refer to tool 1, so the layer needs the table that gives this tool its 35
    // mil size.
    lyr_put_tool_table(drills, table);
    NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(drills), hits), 1);
    nc_drill_add_hit(state, hits, 100 * kDxfxMil, 200 * kDxfxMil);
    nc_drill_add_hit(state, hits, 300 * kDxfxMil, 200 * kDxfxMil);
    PadNode* own = pad_create(state, dsn_pad_list(state), 500 * kDxfxMil, 0, drills, round_, nullptr, 1);
    ASSERT_NE(own, nullptr);
    auto pads_on_layer = [&] {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            n += p->layer == drills;
        return n;
    };

    const std::string text = export_layers({7});
    std::vector<std::string> at;
    for (const DxfxEntity& e : dxfx_section(text, "ENTITIES"))
        if (e.type == "INSERT") {
            EXPECT_EQ(e.get(8), "NCDRILL");
            at.push_back(e.get(10) + "," + e.get(20));
        }
    // The positions are compared as a set, as the order of the inserts is not part of what is
    // checked.
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<std::string>{"0.100000,0.200000", "0.300000,0.200000", "0.500000,0.000000"}));
    // the hits' aperture: a 35 mil round flash, its block a circle of radius 17.5 mil
    bool tool_block = false;
    for (const DxfxEntity& e : dxfx_section(text, "BLOCKS"))
        tool_block = tool_block || (e.type == "CIRCLE" && e.get(40) == "0.017500");
    EXPECT_TRUE(tool_block);

    EXPECT_EQ(pads_on_layer(), 1) << "only the layer's own flash is left";
    // Comparing the pointer shows that the original flash survived, not an equal one put in its
    // place.
    EXPECT_EQ(static_cast<PadNode*>(dsn_pad_list(state)->first), own);
    EXPECT_EQ(nc_path_locs(hits)->count, 2);
    ini_write("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "YES");
}

// ---- failures ----

TEST_F(DxfExportTest, AFailedOrCancelledExportKeepsTheOldFileAndTheStyles)
{
    // a text whose style is not on the design's list joins it for the export
    TextStyle own = state->settings->text_style;
    own.height = 77 * kDxfxMil;
    DrawAttr attr{top_, round_, 0, -1};
    Item* text = itm_add_text(state, dsn_item_list(state), "T", 0, 0, 0, 0, &own, &attr, nullptr, 1);
    ASSERT_NE(text, nullptr);
    // as a text placed from a library can be: its style off the design's list
    TextStyle* loose = itm_text_style(text);
    // Now the text still uses the style while the design's list lacks it, so the list recorded
    // below does not contain it and the export has to add it for a while.
    style_unlink(state, loose);
    // The 400 lines make the file far larger than the 4096 bytes allowed below, so the failure
    // comes in the middle of writing.
    for (int i = 0; i < 400; ++i)
        add_line({{0, i * kDxfxMil}, {100 * kDxfxMil, i * kDxfxMil}}, round_);
    const std::vector<std::string> styles = style_list();
    const std::string path = dir_.file("out.dxf");
    frame_test::write_file(path, "OLD");

    // the file system refuses the writes beyond 4 KB
    struct rlimit was {};
    getrlimit(RLIMIT_FSIZE, &was);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the exporter can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    plat::expect_box("Unable to write", plat::IDOK);
    export_layers({0});
    // The limit and the signal handling hold for the whole process, so both are put back before
    // anything else is checked.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // The old text survives only if the target is left untouched until the new file is complete.
    EXPECT_EQ(frame_test::read_file(path), "OLD");
    EXPECT_EQ(style_list(), styles);

    // cancelled at the meter
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    export_layers({0});
    EXPECT_EQ(frame_test::read_file(path), "OLD");
    EXPECT_EQ(style_list(), styles);

    // an unopenable file: the message, nothing written
    const std::string missing = dir_.file("no/such/dir.dxf");
    plat::expect_box("Unable to open export file!", plat::IDOK);
    cmd_macro_exec(state, 10799, 0, 0, 0, 0, 0, missing.c_str());
    // The layer and write commands still follow the failed open, as a running macro would send
    // them. One box is expected for the whole sequence.
    cmd_macro_exec(state, 10899, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10802, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(plat::unused_expectations().empty());

    // and a whole export adds the style to the table, then takes it away
    const std::string whole = export_layers({0});
    EXPECT_NE(whole.find("  0\nEOF\n"), std::string::npos);
    int style_rows = dxfx_count(dxfx_section(whole, "TABLES"), "STYLE");
    // Each style on the list gives one row, and the loose style of the text adds one more; the
    // next check shows that it is off the list again.
    EXPECT_EQ(style_rows, int(styles.size()) + 1);
    EXPECT_EQ(style_list(), styles);
    style_move_first(state, loose);  // back for the design's reset
}

// ---- an independent reader ----

TEST_F(DxfExportTest, EzdxfReadsLayersBlocksInsertsAndExtents)
{
    // A trial import decides whether the reader can be used; without it the test is skipped rather
    // than failed.
    if (std::system((std::string(KORVEL_PYTHON) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3 with ezdxf is not available";
    top_->flash_color = 4;  // DXF colour 1
    add_line({{0, 0}, {100 * kDxfxMil, 0}, {100 * kDxfxMil, 50 * kDxfxMil}}, round_);
    pad_create(state, dsn_pad_list(state), 300 * kDxfxMil, 400 * kDxfxMil, top_, rect_, nullptr, 1);
    pad_create(state, dsn_pad_list(state), -200 * kDxfxMil, 100 * kDxfxMil, top_, round_, nullptr, 1);
    export_layers({0});
    const std::string script = std::string(KORVEL_TEST_DATA) + "/dxf/read_export.py";
    const std::string report = dir_.file("report.txt");
    ASSERT_EQ(std::system((std::string(KORVEL_PYTHON) + " '" + script + "' '" + dir_.file("out.dxf") + "' > '" + report + "'").c_str()),
              0);
    const std::string got = frame_test::read_file(report);
    EXPECT_NE(got.find("layer TOP 1\n"), std::string::npos) << got;
    // one block per used aperture, each insert on the layer at its flash
    int blocks = 0;
    // The leading newline ties the match to the start of a line, so the word inside another report
    // line is not counted.
    for (std::size_t at = got.find("\nblock "); at != std::string::npos; at = got.find("\nblock ", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 2) << got;
    EXPECT_NE(got.find("insert TOP "), std::string::npos) << got;
    EXPECT_NE(got.find(" 0.3 0.4\n"), std::string::npos) << got;
    EXPECT_NE(got.find(" -0.2 0.1\n"), std::string::npos) << got;
    EXPECT_NE(got.find("count TOP POLYLINE 1\n"), std::string::npos) << got;
    EXPECT_NE(got.find("count TOP INSERT 2\n"), std::string::npos) << got;
    EXPECT_NE(got.find("extmin -0.205 -0.005\n"), std::string::npos) << got;
    EXPECT_NE(got.find("extmax 0.305 0.425\n"), std::string::npos) << got;
}

}  // namespace
