// DXF import: the model's matrix and transform arithmetic, the scale fit and
// the angle normalisation, the reader on the fixtures that ezdxf wrote
// (tests/data/dxf/make_fixtures.py, R12 and R2018) and on broken files, and
// imports by macro commands to golden dumps, with polygon areas and line
// lengths checked against ezdxf and shapely.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/dxf_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

std::string dxft_fixture(const std::string& name) { return std::string(KORVEL_TEST_DATA) + "/dxf/" + name; }

// ---- matrices, transforms, scale and angles ----

TEST(DxfModelMath, DecomposeRotationMirrorAndScale)
{
    struct Case {
        double rotation;  // degrees
        int mirror;
        double sx, sy;
        double want_rotation;
        int want_mirror;
    };
    const Case cases[] = {
        {45.7, 0, 1, 1, 45, 0},  {-90, 0, 1, 1, 270, 0}, {0, 0, 2, 1, 0, 0},
        {30, 1, 1, 1, 30, 1},    {0, 1, 1, 1, 0, 1},     {359.99, 0, 1, 1, 359, 0},
        {30, 0, 1, 1, 30, 0},    {270, 0, 1, 1, 270, 0}, {1, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        DxfMatrix m = dxf_identity();
        dxf_mat_translate(&m, 5, -3);
        dxf_mat_rotate(&m, c.rotation * M_PI / 180);
        if (c.mirror)
            dxf_mat_scale(&m, -1, 1);
        dxf_mat_scale(&m, c.sx, c.sy);
        const DxfTransform t = dxf_mat_decompose(m);
        EXPECT_DOUBLE_EQ(t.rotation, c.want_rotation) << c.rotation;
        EXPECT_EQ(t.mirror, c.want_mirror) << c.rotation;
        EXPECT_NEAR(t.x, 5, 1e-9);
        EXPECT_NEAR(t.y, -3, 1e-9);
        EXPECT_NEAR(t.sx, c.sx, 1e-9);
        EXPECT_NEAR(t.sy, c.sy, 1e-9);
    }
    // a mirror alone measures a half turn, and the mirror adds it back
    DxfMatrix mirror = dxf_identity();
    dxf_mat_scale(&mirror, -1, 1);
    const DxfTransform t = dxf_mat_decompose(mirror);
    EXPECT_EQ(t.mirror, 1);
    EXPECT_DOUBLE_EQ(t.rotation, 0);  // 180 measured + 180
    // composing a decomposed transform maps points as the matrix did
    DxfMatrix m = dxf_identity();
    dxf_mat_translate(&m, 1, 2);
    dxf_mat_rotate(&m, M_PI / 2);
    dxf_mat_scale(&m, 3, 3);
    const DxfMatrix back = dxf_mat_compose(dxf_mat_decompose(m), 31);
    for (DxfPoint p : {DxfPoint{1, 0}, DxfPoint{0, 1}, DxfPoint{-2, 5}}) {
        const DxfPoint a = dxf_mat_map(m, p.x, p.y), b = dxf_mat_map(back, p.x, p.y);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
    EXPECT_NEAR(dxf_mat_map(m, 1, 0).x, 1, 1e-9);
    EXPECT_NEAR(dxf_mat_map(m, 1, 0).y, 5, 1e-9);
}

TEST(DxfModelMath, FitScaleAndSectorAngle)
{
    DxfModel m{};
    m.unit = 3;  // database units
    m.min_x = m.min_y = -1e9;
    m.max_x = m.max_y = 1e9;
    EXPECT_NEAR(dxf_model_fit_scale(&m), 0.17875, 1e-12);
    EXPECT_DOUBLE_EQ(m.offset_x, 0);
    m.min_x = 1e9, m.max_x = 1.2e9;  // far off: the centre becomes the offset
    dxf_model_fit_scale(&m);
    EXPECT_DOUBLE_EQ(m.offset_x, 1.1e9);
    m.min_x = m.min_y = -3e8;
    m.max_x = m.max_y = 3e8;
    EXPECT_DOUBLE_EQ(dxf_model_fit_scale(&m), 1.0);
    EXPECT_DOUBLE_EQ(m.offset_x, 0);
    EXPECT_DOUBLE_EQ(m.offset_y, 0);

    const std::pair<int, int> angles[] = {{45000, 9000}, {-4500, 31500}, {36000, 36000}, {-9000, 27000},
                                          {0, 0},        {72001, 1},     {-36000, 0}};
    for (auto [in, out] : angles)
        EXPECT_EQ(dxf_sectangle_normalise(in), out) << in;
}

TEST(DxfModelMath, StepAngleIsKeptInItsBounds)
{
    DxfModel m{};
    m.unit = 3;
    m.scale = 1;
    m.sect_by_angle = 0;
    m.sect_distance = 10;
    EXPECT_DOUBLE_EQ(dxf_step_angle(&m, 0), 90);     // radius 0: no value
    EXPECT_DOUBLE_EQ(dxf_step_angle(&m, 4), 90);     // deviation beyond the diameter
    EXPECT_NEAR(dxf_step_angle(&m, 40), 2 * std::acos(0.75) * 180 / M_PI, 1e-9);
    m.sect_distance = 0;
    EXPECT_DOUBLE_EQ(dxf_step_angle(&m, 1000), 0.01);
    m.sect_by_angle = 1;
    m.sect_angle = 360;
    EXPECT_DOUBLE_EQ(dxf_step_angle(&m, 1000), 90);
}

// ---- the reader ----

class DxfTest : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        mc_import_dxf_rollback(state);
        design_test::StartedDesign::TearDown();
    }
    // import_dxf@, the options, import_dxf_convert2cam@ as a macro runs them
    template <class F>
    void import(const std::string& path, F options, int replace = 1)
    {
        const int running = state->command->macro_running;
        state->command->macro_running = 1;
        cmd_macro_exec(state, 10817, replace, 0, 0, 0, 0, path.c_str());
        // the unit the reader took, chosen as the dialog's OK posts it (a
        // drawing that names no unit is otherwise reported)
        if (DxfModel* m = dxf_current_model())
            cmd_macro_exec(state, 10816, m->unit, 0, 0, 0, 0, nullptr);
        options();
        cmd_macro_exec(state, 10818, 0, 0, 0, 0, 0, path.c_str());
        state->command->macro_running = running;
    }
    // the same without choosing the unit
    void import_unit_unchosen(const std::string& path)
    {
        const int running = state->command->macro_running;
        state->command->macro_running = 1;
        cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
        cmd_macro_exec(state, 10818, 0, 0, 0, 0, 0, path.c_str());
        state->command->macro_running = running;
    }
    void import(const std::string& path)
    {
        import(path, [] {});
    }
};

TEST_F(DxfTest, ReaderFillsTheModelFromBothVersions)
{
    for (const char* name : {"blocks_r12.dxf", "blocks_r2018.dxf"}) {
        DxfModel* m = dxf_read_file(state, dxft_fixture(name).c_str());
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->unit, 1) << name;  // $INSUNITS millimetres
        int inserts = 0;
        for (DxfEntity* e = m->entities; e; e = e->next)
            inserts += e->type == kDxfInsert && e->u.insert.block;
        EXPECT_EQ(inserts, 11) << name;
        DxfBlock* name_block = dxf_block_find(m, "NAME");
        ASSERT_NE(name_block, nullptr) << name;
        EXPECT_EQ(name_block->multi_layer, 1);
        EXPECT_EQ(dxf_block_find(m, "PAD")->multi_layer, 0);
        DxfBlock* far = dxf_block_find(m, "FAR");
        ASSERT_NE(far, nullptr);
        EXPECT_DOUBLE_EQ(far->base_x, 100);
        EXPECT_DOUBLE_EQ(far->max_x, 2);
        ASSERT_NE(dxf_layer_find(m, "PADS"), nullptr);
        EXPECT_STREQ(m->layer0->name, "0");
        // the long block name is kept whole
        EXPECT_NE(dxf_block_find(m, "PART_BLOCK_NAME_20CH"), nullptr);
        dxf_model_free(m);
    }
    DxfModel* m = dxf_read_file(state, dxft_fixture("flashes_r2018.dxf").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->unit, 2);  // inches
    ASSERT_NE(m->entities, nullptr);
    EXPECT_EQ(m->entities->type, kDxfPolyline);
    EXPECT_EQ(m->entities->u.poly.constant_width, 1);
    EXPECT_DOUBLE_EQ(m->entities->u.poly.vertices->bulge, 1.0);
    EXPECT_STREQ(m->entities->layer->name, "DONUT");
    dxf_model_free(m);
}

// A drawing that replaces the design is converted without recording, with
// undo on in the settings and recording on before (the job reset on the
// way turns it on again as the settings say): nothing journalled and
// nothing to undo after it, recording on as it was.
TEST_F(DxfTest, ReplacingImportRecordsNothingToUndo)
{
    const int undo_on = state->settings->undo_on;
    state->settings->undo_on = 1;
    undo_journals_reset(state);  // the journals as start-up makes them
    undo_set_recording(1);
    import(dxft_fixture("circles_r12.dxf"));
    ASSERT_NE(itm_first(dsn_item_list(state)), nullptr) << plat::ui_log_text();
    EXPECT_EQ(undo_can_undo(state), 0);
    EXPECT_EQ(undo_journal_length(state->current_editor), 0);
    EXPECT_EQ(undo_recording(), 1);
    undo_set_recording(0);
    state->settings->undo_on = undo_on;
}

TEST_F(DxfTest, BrokenFilesAreRefusedAndTheDesignStays)
{
    LayerRec* layer = lyr_find(state->current_list, 3);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::string good = frame_test::read_file(dxft_fixture("outlines_r12.dxf"));
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"AutoCAD Binary DXF\r\n\x1a" + std::string(1, '\0') + "xyz", "not a DXF text file"},
        {good.substr(0, good.size() / 2), "cut short"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "a group code has no value"},
        {"0\nSECTION\n2\nENTITIES\nLINE\n", "is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n2,5\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 20 on line 12 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\nnan\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 40 on line 14 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 62 on line 10 is not a number"},
        {"0\nEOF\n", "no DXF sections"},
        // numbers read whole: neither a prefix, nor a hexadecimal real, nor
        // an integer group's fraction or a value its 32 bits cannot hold
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0x10\n20\n0\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 10 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5mm\n20\n0\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 10 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1e999\n20\n0\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 10 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n1e300\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 62 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n-4000000000\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 62 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n70\n1.5\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 70 on line 10 is not a number"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10x\n0\n0\nENDSEC\n0\nEOF\n", "a group code is not a number"},
        // a value beyond the database
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1e300\n20\n0\n0\nENDSEC\n0\nEOF\n",
         "the value of group code 10 on line 10 lies beyond any drawing's range"},
    };
    for (const Case& c : cases) {
        const std::string path = home.file("broken.dxf");
        frame_test::write_file(path, c.text);
        plat::expect_box(c.message, plat::IDOK);
        import(path);
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.message;
        EXPECT_EQ(dxf_current_model(), nullptr);
        EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept") << c.message;
    }
    plat::expect_box("cannot be read", plat::IDOK);
    import(home.file("missing.dxf"));
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// An entity without a group its kind cannot be drawn without (a group code
// and its value swapped end it early: what follows reads as another entity)
// is refused, naming the file, the entity's line, the entity and the group;
// the groups the format makes optional keep their defaults, and a drawing
// of them all still reads.
TEST_F(DxfTest, EntitiesLackingARequiredGroupAreRefused)
{
    LayerRec* layer = lyr_find(state->current_list, 3);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::string head = "0\nSECTION\n2\nENTITIES\n0\n";
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    const struct {
        const char* entity;  // from its kind on, on line 6
        const char* kind;
        int code;
    } cases[] = {
        // the layer's value and the centre's code swapped: the circle ends at
        // its layer, the rest is an entity of no kind
        {"CIRCLE\n8\n10\n0\n5.0\n20\n3.0\n40\n1.5\n", "CIRCLE", 10},
        {"CIRCLE\n8\n0\n10\n5.0\n20\n3.0\n", "CIRCLE", 40},
        {"LINE\n8\n0\n10\n0\n20\n0\n11\n1\n", "LINE", 21},
        {"ARC\n10\n0\n20\n0\n40\n1\n50\n0\n", "ARC", 51},
        {"POINT\n10\n0\n", "POINT", 20},
        {"SOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n", "SOLID", 22},
        {"ELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n", "ELLIPSE", 40},
        {"TEXT\n10\n0\n20\n0\n40\n2\n", "TEXT", 1},
        {"TEXT\n10\n0\n20\n0\n1\nA\n", "TEXT", 40},
        {"MTEXT\n10\n0\n20\n0\n1\nA\n", "MTEXT", 40},
        {"INSERT\n10\n0\n20\n0\n", "INSERT", 2},
        {"LWPOLYLINE\n10\n0\n20\n0\n10\n1\n20\n0\n", "LWPOLYLINE", 90},
        {"LWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n1\n", "LWPOLYLINE", 20},
        {"LWPOLYLINE\n90\n2\n10\n0\n10\n1\n20\n0\n", "LWPOLYLINE", 20},
        {"POLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n0\nSEQEND\n", "VERTEX", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const std::string path = home.file("lacking.dxf");
        frame_test::write_file(path, head + c.entity + tail);
        const int line = std::string(c.kind) == "VERTEX" ? 16 : 6;
        plat::expect_box(path + " is damaged: the " + c.kind + " entity on line " + std::to_string(line) +
                             " has no group " + std::to_string(c.code) + ", which it cannot be drawn without.",
                         plat::IDOK);
        import(path);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(dxf_current_model(), nullptr);
        LayerRec* kept = lyr_find_existing(state->current_list, 3);
        ASSERT_NE(kept, nullptr);
        EXPECT_STREQ(kept->name, "Kept");
    }
    // every required group and none of the optional ones
    const std::string whole = head +
                              "CIRCLE\n10\n0\n20\n0\n40\n1\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
                              "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n0\nPOINT\n10\n0\n20\n0\n"
                              "0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n"
                              "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0.5\n"
                              "0\nTEXT\n10\n0\n20\n0\n40\n2\n1\nA\n0\nMTEXT\n10\n0\n20\n0\n40\n2\n1\nB\n"
                              "0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n1\n20\n0\n" + tail;
    const std::string path = home.file("whole.dxf");
    frame_test::write_file(path, whole);
    ASSERT_EQ(dxf_import_read(state, 0, path.c_str()), 1);
    ASSERT_NE(dxf_current_model(), nullptr);
    EXPECT_EQ(dxf_current_model()->entity_count, 9);
    dxf_import_rollback(state);
}

// The vertices of a polyline and the attributes of an insert follow it up to
// their SEQEND: one met on its own means the entity it belongs to was lost
// (its name cut to one the reader does not know, which it passes over), or
// a vertex cut away from the rest; the file is refused naming the entity and
// its line. An entity of a kind the reader does not read is still passed
// over.
TEST_F(DxfTest, VerticesAndAttributesOutsideTheirEntityAreRefused)
{
    const std::string head = "0\nSECTION\n2\nENTITIES\n0\n";
    const std::string tail = "0\nENDSEC\n0\nEOF\n";
    const struct {
        const char* entity;  // from its kind on, on line 6
        const char* kind;
        int line;
    } cases[] = {
        {"POLY\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n", "VERTEX", 10},
        {"POLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVER\n10\n1\n20\n0\n0\nVERTEX\n10\n2\n20\n0\n0\nSEQEND\n",
         "VERTEX", 22},
        {"POLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVER\n10\n1\n20\n0\n0\nSEQEND\n", "SEQEND", 22},
        {"INS\n2\nB\n10\n0\n20\n0\n66\n1\n0\nATTRIB\n1\nA\n2\nT\n10\n0\n20\n0\n40\n1\n0\nSEQEND\n", "ATTRIB", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const std::string path = home.file("outside.dxf");
        frame_test::write_file(path, head + c.entity + tail);
        plat::expect_box(path + " is damaged: the " + c.kind + " entity on line " + std::to_string(c.line) +
                             " stands outside the POLYLINE or INSERT it belongs to.",
                         plat::IDOK);
        import(path);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(dxf_current_model(), nullptr);
    }
    const std::string path = home.file("foreign.dxf");
    frame_test::write_file(path, head + "SPLINE\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n" + tail);
    ASSERT_EQ(dxf_import_read(state, 0, path.c_str()), 1);
    ASSERT_NE(dxf_current_model(), nullptr);
    EXPECT_EQ(dxf_current_model()->entity_count, 1);
    dxf_import_rollback(state);
}

// ---- imports to golden dumps ----

std::string dxft_layer(LayerRec* l) { return l ? std::string(l->name) : std::string("-"); }

std::string dxft_aperture(AppState* app, int index)
{
    if (index < 0)
        return "none";
    std::ostringstream s;
    s << apt_table_entry_type_name(app->apertures, index) << ' ' << apt_table_entry_size_x(app->apertures, index) << 'x'
      << apt_table_entry_size_y(app->apertures, index);
    s << " [" << apt_dcode_text(app, index, 60) << ']';
    if (CapRec* cap = apt_table_entry_cap(app->apertures, index))
        s << ' ' << cap->name;
    return s.str();
}

void dxft_items(AppState* app, ListHead* list, std::ostringstream& s, const char* indent)
{
    for (Item* it = list ? itm_first(list) : nullptr; it; it = itm_next(it)) {
        s << indent << dxft_layer(it->layer) << ' ';
        switch (it->kind & 0x3f) {
        case kItemLine:
        case kItemPoly: {
            const bool poly = (it->kind & 0x3f) == kItemPoly;
            s << (poly ? "poly" : "line") << " w=" << it->width << " apt=" << dxft_aperture(app, it->aperture) << ':';
            for (VertexNode* v = vtx_first(it->u.line.vertices); v; v = vtx_next(v))
                s << ' ' << v->x << ',' << v->y;
            if (poly)
                for (Item* h = itm_first(itm_poly_void_list(it)); h; h = itm_next(h))
                    s << " void(" << vtx_count(h->u.poly.vertices) << " vertices)";
            break;
        }
        case kItemArc:
            s << "arc w=" << it->width << " apt=" << dxft_aperture(app, it->aperture) << ": c " << it->u.arc.cx << ','
              << it->u.arc.cy << " r " << it->u.arc.r << " from " << it->u.arc.sx << ',' << it->u.arc.sy << " to "
              << it->u.arc.ex << ',' << it->u.arc.ey;
            break;
        case kItemCircle:
            s << "circle w=" << it->width << " apt=" << dxft_aperture(app, it->aperture) << ": c " << it->u.circle.cx
              << ',' << it->u.circle.cy << " r " << it->u.circle.r;
            break;
        case kItemText: {
            const TextStyle* st = it->u.text.style;
            s << "text \"" << it->u.text.string << "\" at " << it->u.text.x << ',' << it->u.text.y << " to "
              << it->u.text.x2 << ',' << it->u.text.y2 << " w=" << it->width;
            if (st)
                s << " h " << st->height << " angle " << st->angle << " slant " << st->slant << " x " << st->x_scale
                  << " just " << st->just << " flags " << int(st->flags);
            break;
        }
        default:
            s << "kind " << (it->kind & 0x3f);
        }
        s << '\n';
    }
}

// Layers, items, flashes, footprints and components of the design.
std::string dxft_dump(AppState* app)
{
    std::ostringstream s;
    s << "layers:";
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        s << ' ' << l->name;
    s << '\n';
    dxft_items(app, dsn_item_list(app), s, "");
    for (PadNode* p = pad_first(dsn_pad_list(app)); p; p = pad_next(p))
        s << dxft_layer(p->layer) << " flash " << p->x << ',' << p->y << ' ' << dxft_aperture(app, p->dcode) << '\n';
    for (CapRec* cap = cap_first(cap_library(app, 0)); cap; cap = cap->next) {
        s << "custom " << cap->name << '\n';
        dxft_items(app, cap->geometry, s, "  ");
    }
    LibList* fps = dsn_footprints(app);
    for (FootprintDef* fp = fps ? lib_fp_first(fps) : nullptr; fp; fp = lib_fp_next(fp)) {
        s << "footprint " << fp->name << '\n';
        dxft_items(app, fp->graphics, s, "  ");
    }
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        s << "component " << (c->footprint ? c->footprint->name : "-") << " at " << c->x << ',' << c->y << " rot "
          << c->rotation << " mirror " << c->mirror << '\n';
    return s.str();
}

void dxft_golden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(KORVEL_TEST_GOLDEN) + "/dxf/" + name + ".txt";
    if (std::getenv("KORVEL_DXF_WRITE_GOLDEN")) {
        frame_test::write_file(path, text);
        return;
    }
    EXPECT_EQ(text, frame_test::read_file(path)) << name;
}

constexpr std::int32_t kMil = 12700;

// The flashes of the design, each as the classic parameters (type, size x,
// size y) that find its aperture; "?" for one that none of the expected
// parameters find.
struct DxftShape {
    int type;
    std::int32_t sx, sy;
};
std::vector<std::string> dxft_flashes(AppState* app, const std::vector<DxftShape>& known = {})
{
    std::vector<std::string> out;
    for (PadNode* p = pad_first(dsn_pad_list(app)); p; p = pad_next(p)) {
        std::string text = "?";
        for (const DxftShape& k : known)
            if (apt_table_find_params(app->apertures, k.type, k.sx, k.sy, 0.0, nullptr, nullptr) == p->dcode)
                text = std::to_string(k.type) + ' ' + std::to_string(k.sx) + ' ' + std::to_string(k.sy);
        out.push_back(text);
    }
    return out;
}

int dxft_count(AppState* app, int kind)
{
    int n = 0;
    for (Item* it = itm_first(dsn_item_list(app)); it; it = itm_next(it))
        n += (it->kind & 0x3f) == kind;
    return n;
}

TEST_F(DxfTest, RoundAndDonutPolylinesFlashUnderTheCircleThreshold)
{
    for (const char* version : {"r12", "r2018"}) {
        const std::string path = dxft_fixture(std::string("flashes_") + version + ".dxf");
        struct Case {
            std::int32_t threshold;
            std::vector<std::string> flashes;
            int polygons;
        };
        const Case cases[] = {
            {60 * kMil, {"7 635000 381000"}, 1},
            {40 * kMil, {}, 2},
            {80 * kMil, {"7 635000 381000", "1 1016000 1016000"}, 0},
        };
        for (const Case& c : cases) {
            import(path, [&] {
                cmd_macro_exec(state, 10816, 2, 0, 0, 0, 0, nullptr);  // inches (R12 has no unit)
                cmd_macro_exec(state, 10810, c.threshold, 0, 0, 0, 0, nullptr);
            });
            EXPECT_EQ(dxft_flashes(state, {{7, 635000, 381000}, {1, 1016000, 1016000}}), c.flashes)
                << version << ' ' << c.threshold;
            EXPECT_EQ(dxft_count(state, kItemPoly) + dxft_count(state, kItemLine), c.polygons) << version;
            if (c.threshold == 40 * kMil)
                dxft_golden(std::string("flashes_40_") + version, dxft_dump(state));
        }
    }
}

TEST_F(DxfTest, CirclesFlashOrStepUnderAStretchedInsert)
{
    for (const char* version : {"r12", "r2018"}) {
        import(dxft_fixture(std::string("circles_") + version + ".dxf"),
               [&] {
                   cmd_macro_exec(state, 10816, 2, 0, 0, 0, 0, nullptr);
                   cmd_macro_exec(state, 10810, 25 * kMil, 0, 0, 0, 0, nullptr);
               });
        EXPECT_EQ(dxft_flashes(state, {{1, 254000, 254000}}), std::vector<std::string>{"1 254000 254000"}) << version;
        EXPECT_EQ(dxft_count(state, kItemLine), 2) << version;  // two stepped halves
        EXPECT_EQ(dxft_count(state, kItemCircle), 0) << version;
        dxft_golden(std::string("circles_") + version, dxft_dump(state));
    }
}

TEST_F(DxfTest, CurvesLinesAndOutlines)
{
    for (const char* version : {"r12", "r2018"}) {
        import(dxft_fixture(std::string("curves_") + version + ".dxf"));
        dxft_golden(std::string("curves_") + version, dxft_dump(state));
        import(dxft_fixture(std::string("outlines_") + version + ".dxf"),
               [&] { cmd_macro_exec(state, 10805, 1, 0, 0, 0, 0, nullptr); });
        dxft_golden(std::string("outlines_") + version, dxft_dump(state));
        import(dxft_fixture(std::string("wide_") + version + ".dxf"),
               [&] { cmd_macro_exec(state, 10806, 1, 0, 0, 0, 0, nullptr); });
        dxft_golden(std::string("wide_") + version, dxft_dump(state));
    }
}

TEST_F(DxfTest, WideLinesGetRoundAperturesReusedByTheNextImport)
{
    for (const char* version : {"r12", "r2018"}) {
        const std::string path = dxft_fixture(std::string("widths_") + version + ".dxf");
        import(path, [&] { cmd_macro_exec(state, 10816, 2, 0, 0, 0, 0, nullptr); });
        Item* line = itm_first(dsn_item_list(state));
        ASSERT_NE(line, nullptr) << version;
        EXPECT_EQ(line->width, -1);
        const int round = apt_table_find_params(state->apertures, 1, 254000, 254000, 0.0, nullptr, nullptr);
        ASSERT_GE(round, 0) << version;
        EXPECT_EQ(line->aperture, round);
        // appended again: the same aperture
        import(path, [&] { cmd_macro_exec(state, 10816, 2, 0, 0, 0, 0, nullptr); }, 0);
        int lines = 0;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it), ++lines)
            EXPECT_EQ(it->aperture, round);
        EXPECT_EQ(lines, 2);
        ApertureIter iter{};
        apt_iter_create(&iter, state->apertures, 1, 0);
        int defined = 0;
        for (int i = apt_iter_first(&iter); i >= 0; i = apt_iter_next(&iter))
            ++defined;
        EXPECT_EQ(defined, 1) << version;
    }
}

TEST_F(DxfTest, OptionCommandsConvertTwiceAndRollBack)
{
    const std::string path = dxft_fixture("outlines_r2018.dxf");
    const int running = state->command->macro_running;
    state->command->macro_running = 1;
    // without a model every option command does nothing
    cmd_macro_exec(state, 10814, 4500, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(dxf_current_model(), nullptr);
    cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
    DxfModel* m = dxf_current_model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sect_by_angle, 1);
    EXPECT_DOUBLE_EQ(m->sect_angle, 10);
    EXPECT_EQ(m->sect_distance, 6350);
    struct Case {
        int id, a1, a2;
    };
    const Case cases[] = {{10814, 45000, 0}, {10816, 0, 0},    {10804, 254, 0},  {10805, 1, 0},
                          {10806, 1, 0},     {10807, 1, 0},    {10808, 0, 0},    {10809, 1, 0},
                          {10810, 11, 0},    {10811, 12, 0},   {10812, 13, 0},   {10813, 14, 0},
                          {10815, 15, 0}};
    for (const Case& c : cases)
        cmd_macro_exec(state, c.id, c.a1, c.a2, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(m->sect_angle, 90);
    EXPECT_EQ(m->unit, 0);
    EXPECT_DOUBLE_EQ(m->scale, 2.54);
    EXPECT_EQ(m->fill_closed + m->square_to_poly + m->explode_line_types + m->compress_blocks, 4);
    EXPECT_EQ(m->sect_by_angle, 0);
    EXPECT_EQ(m->circle_threshold, 11);
    EXPECT_EQ(m->line_width, 12);
    EXPECT_EQ(m->text_line_width, 13);
    EXPECT_EQ(m->flash_threshold, 14);
    EXPECT_EQ(m->sect_distance, 15);
    cmd_macro_exec(state, 10814, -4500, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(m->sect_angle, 315);
    cmd_macro_exec(state, 10814, 36000, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(m->sect_angle, 360);
    cmd_macro_exec(state, 10986, 254, 1000, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(m->scale, 0.254);
    cmd_macro_exec(state, 10986, 3, 0, 0, 0, 0, nullptr);  // a denominator of 0 is 100
    EXPECT_DOUBLE_EQ(m->scale, 0.03);
    // a second read keeps the options of the model it replaces
    cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
    ASSERT_NE(dxf_current_model(), nullptr);
    EXPECT_EQ(dxf_current_model()->line_width, 12);
    cmd_macro_exec(state, 10819, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(dxf_current_model(), nullptr);
    // convert twice: the second finds no model
    cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
    cmd_macro_exec(state, 10818, 0, 0, 0, 0, 0, path.c_str());
    const std::string once = dxft_dump(state);
    cmd_macro_exec(state, 10818, 0, 0, 0, 0, 0, path.c_str());
    EXPECT_EQ(dxft_dump(state), once);
    std::string name = state->file_names[kEditorCam];
    EXPECT_NE(name.find("outlines_r2018."), std::string::npos) << name;
    EXPECT_EQ(name.find(".dxf"), std::string::npos) << name;
    state->command->macro_running = running;
}

TEST_F(DxfTest, SettingsKeysAreTheDefaults)
{
    ini_write("DXFIMPORT", "DXFIN_UNIT", "0");
    ini_write("DXFIMPORT", "DXFIN_CIRCLETHRESHOLD", "5000");
    ini_write("DXFIMPORT", "DXFIN_SECTORIZEANGLE", "-45.000000");
    ini_write("DXFIMPORT", "DXFIN_DEFAULTLINEWIDTH", "");  // empty: unchanged
    ini_write("DXFIMPORT", "BOARDSHOPINI_DXFIN_SECTORIZEDIST", "777");
    ini_write("DXFIMPORT", "BOARDSHOPINI_DXFIN_COMPRESSBLK", "1");
    ASSERT_EQ(dxf_import_read(state, 1, dxft_fixture("outlines_r2018.dxf").c_str()), 1);
    DxfModel* m = dxf_current_model();
    EXPECT_EQ(m->unit, 0);
    EXPECT_EQ(m->circle_threshold, 5000);
    EXPECT_DOUBLE_EQ(m->sect_angle, 315);
    EXPECT_EQ(m->line_width, 0);
    EXPECT_EQ(m->sect_distance, 777);
    EXPECT_EQ(m->compress_blocks, 1);
}

void dxft_set_modes(const std::map<std::string, int>& modes)
{
    DxfModel* m = dxf_current_model();
    ASSERT_NE(m, nullptr);
    for (DxfBlock* b = m->blocks; b; b = b->next)
        if (b->name && modes.count(b->name))
            b->mode = modes.at(b->name);
}

int dxft_pads_with(AppState* app, int index)
{
    int n = 0;
    for (PadNode* p = pad_first(dsn_pad_list(app)); p; p = pad_next(p))
        n += p->dcode == index;
    return n;
}

TEST_F(DxfTest, BlocksFlashExplodeAndBecomeParts)
{
    for (const char* version : {"r12", "r2018"}) {
        import(dxft_fixture(std::string("blocks_") + version + ".dxf"), [] {
            dxft_set_modes({{"PAD", kDxfModeFlash},
                            {"NAME", kDxfModeFlash},
                            {"PART_BLOCK_NAME_20CH", kDxfModePart},
                            {"FAR", kDxfModeFlash}});
        });
        dxft_golden(std::string("blocks_") + version, dxft_dump(state));
        // two placements under one transform: one aperture, two flashes
        const int rect = apt_table_find_params(state->apertures, 3, 1000000, 500000, 0.0, nullptr, nullptr);
        ASSERT_GE(rect, 0) << version;
        EXPECT_EQ(dxft_pads_with(state, rect), 2) << version;
        const int turned = apt_table_find_params(state->apertures, 3, 1000000, 500000, 90.0, nullptr, nullptr);
        ASSERT_GE(turned, 0) << version;
        EXPECT_EQ(dxft_pads_with(state, turned), 1) << version;
        // a block of two layers: one custom aperture per layer and transform
        std::vector<std::string> caps;
        for (CapRec* cap = cap_first(cap_library(state, 0)); cap; cap = cap->next)
            caps.push_back(cap->name);
        // the use count is taken as each name is made, and each aperture
        // made adds a use
        EXPECT_EQ(caps, (std::vector<std::string>{"NAME_L1", "NAME_1_L2", "NAME_2_L1", "NAME_3_L2"})) << version;
        const int l1 = apt_table_find_cap_name(state->apertures, "NAME_L1");
        ASSERT_GE(l1, 0);
        EXPECT_EQ(dxft_pads_with(state, l1), 2);
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p)) {
            if (p->dcode == l1) {
                EXPECT_STREQ(p->layer->name, "L1");
            }
        }
        // a part: one footprint, named by position, and three components
        LibList* fps = dsn_footprints(state);
        ASSERT_NE(lib_fp_first(fps), nullptr);
        EXPECT_STREQ(lib_fp_first(fps)->name, "_DXF_3_BLOCK");
        EXPECT_EQ(lib_fp_next(lib_fp_first(fps)), nullptr);
        std::vector<double> rotations;
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            rotations.push_back(c->rotation);
        EXPECT_EQ(rotations, (std::vector<double>{0, 90, 180})) << version;
        // the far-based block is flashed at the centre of its geometry
        const int square = apt_table_find_params(state->apertures, 2, 1000000, 1000000, 0.0, nullptr, nullptr);
        ASSERT_GE(square, 0) << version;
        bool at_centre = false;
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            at_centre |= p->dcode == square && p->x == 500000 && p->y == 20500000;
        EXPECT_TRUE(at_centre) << version;
        // layer "0" inside an INSERT on PADS lands on PADS
        bool on_pads = false;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            on_pads |= it->layer && std::string(it->layer->name) == "PADS";
        EXPECT_TRUE(on_pads) << version;
    }
}

TEST_F(DxfTest, ASelfInsertingBlockIsSkippedWithOneWarningAndChangesNothing)
{
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nLOOP\n10\n0\n20\n0\n"
        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nINSERT\n2\nLOOP\n10\n1\n20\n1\n"
        "0\nINSERT\n2\nOTHER\n10\n2\n20\n2\n"
        "0\nENDBLK\n"
        "0\nBLOCK\n2\nOTHER\n10\n0\n20\n0\n"
        "0\nINSERT\n2\nLOOP\n10\n0\n20\n0\n"
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n2\nLOOP\n10\n0\n20\n0\n"
        "0\nINSERT\n2\nLOOP\n10\n5\n20\n0\n"
        "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string path = home.file("loop.dxf");
    frame_test::write_file(path, text);
    // the conversion that lost the nested inserts is refused, in place of
    // the open design or appended to it, and the design comes back as it
    // was, its layers, items and name
    plat::set_box_observer(app_box_answered);
    auto saved = [&] { return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); }); };
    str_copy_n(state->file_names[kEditorCam], "/boards/open.pcb", kPathSize);
    for (const int replace : {0, 1}) {
        SCOPED_TRACE(replace ? "replace" : "append");
        const int lines = dxft_count(state, kItemLine);
        const std::string before = saved();
        plat::expect_box("inserts itself", plat::IDOK);
        plat::expect_box("The DXF file " + path + " was not imported", plat::IDOK);
        import(path, [] {}, replace);
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(dxft_count(state, kItemLine), lines);
        EXPECT_EQ(saved(), before);
        EXPECT_STREQ(state->file_names[kEditorCam], "/boards/open.pcb");
    }
    plat::set_box_observer(nullptr);
}

// The drawing's unit: $INSUNITS (inches, millimetres, mils), else
// $MEASUREMENT (imperial inches, metric millimetres); with neither, or a
// unit the import has none for, millimetres are assumed and not "given".
TEST_F(DxfTest, DrawingUnitComesFromItsHeader)
{
    struct Case {
        const char* name;
        const char* header;  // HEADER variables
        int unit, given;
    };
    const Case cases[] = {
        {"inches", "9\n$INSUNITS\n70\n1\n", 2, 1},
        {"millimetres", "9\n$INSUNITS\n70\n4\n", 1, 1},
        {"mils", "9\n$INSUNITS\n70\n9\n", 0, 1},
        {"imperial", "9\n$MEASUREMENT\n70\n0\n", 2, 1},
        {"metric", "9\n$MEASUREMENT\n70\n1\n", 1, 1},
        {"unitless, imperial", "9\n$INSUNITS\n70\n0\n9\n$MEASUREMENT\n70\n0\n", 2, 1},
        {"units win over measurement", "9\n$MEASUREMENT\n70\n1\n9\n$INSUNITS\n70\n1\n", 2, 1},
        {"centimetres", "9\n$INSUNITS\n70\n5\n", 1, 0},
        {"no unit", "9\n$EXTMIN\n10\n0\n20\n0\n", 1, 0},
    };
    for (const Case& c : cases) {
        const std::string path = home.file("unit.dxf");
        frame_test::write_file(path, std::string("0\nSECTION\n2\nHEADER\n") + c.header +
                                         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
        DxfModel* m = dxf_read_file(state, path.c_str());
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->unit, c.unit) << c.name;
        EXPECT_EQ(m->unit_given, c.given) << c.name;
        dxf_model_free(m);
    }
}

// A drawing without a unit is read in the assumed unit (millimetres), and a
// warning says so, naming the file and the unit; the unit chosen by
// import_dxf_importunit@ (as the dialog posts it) or given by the header
// says nothing.
TEST_F(DxfTest, AnAssumedUnitIsSaidInAWarning)
{
    const std::string path = home.file("nounit.dxf");
    frame_test::write_file(path, "0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    plat::expect_box("nounit.dxf does not say which unit its coordinates are in; they were read in millimetres.",
                     plat::IDOK);
    import_unit_unchosen(path);
    EXPECT_TRUE(plat::unused_expectations().empty());
    Item* line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->box.maxx - line->box.minx, 500000);  // 1 mm
    // chosen: no word, and the chosen unit holds
    import(path, [&] { cmd_macro_exec(state, 10816, 2, 0, 0, 0, 0, nullptr); });
    line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->box.maxx - line->box.minx, 12700000);  // 1 inch
    // given by the header: no word either
    const std::string inches = home.file("inches.dxf");
    frame_test::write_file(inches, "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
                                   "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    import_unit_unchosen(inches);
    line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->box.maxx - line->box.minx, 12700000);
}

// A closed two-vertex polyline of half circles as wide as its diameter (a
// filled disc, as round flashes are written) and one narrower (a donut),
// above the circle threshold with square lines made polygons: the disc is
// one polygon without a void, the donut one with a void; each of the
// area of its circles within the steps of the arcs (10 degrees: 0.5 %).
TEST_F(DxfTest, WideHalfCirclePolylinesBecomeDiscsAndDonuts)
{
    struct Case {
        const char* name;
        double x1, x2, width;  // inches: the vertices on y = 1, the width
        int voids;
        double area;  // square inches
    };
    const Case cases[] = {
        {"disc", 0.75, 1.25, 0.5, 0, M_PI * 0.5 * 0.5},
        {"donut", 0.7, 1.3, 0.2, 1, M_PI * (0.4 * 0.4 - 0.2 * 0.2)},
    };
    for (const Case& c : cases) {
        const std::string path = home.file("ring.dxf");
        char entity[512];
        std::snprintf(entity, sizeof entity,
                      "0\nPOLYLINE\n8\nPADS\n66\n1\n10\n0\n20\n0\n70\n1\n40\n%g\n41\n%g\n"
                      "0\nVERTEX\n8\nPADS\n10\n%g\n20\n1\n42\n1\n"
                      "0\nVERTEX\n8\nPADS\n10\n%g\n20\n1\n42\n1\n0\nSEQEND\n",
                      c.width, c.width, c.x1, c.x2);
        frame_test::write_file(path, std::string("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
                                                 "0\nSECTION\n2\nENTITIES\n") +
                                         entity + "0\nENDSEC\n0\nEOF\n");
        import(path, [&] {
            cmd_macro_exec(state, 10806, 1, 0, 0, 0, 0, nullptr);  // square lines to polygons
            cmd_macro_exec(state, 10810, 0, 0, 0, 0, 0, nullptr);  // no circle is flashed
        });
        EXPECT_EQ(dxft_flashes(state), std::vector<std::string>{}) << c.name;
        ASSERT_EQ(dxft_count(state, kItemPoly), 1) << c.name;
        Item* poly = itm_first(dsn_item_list(state));
        while (poly && (poly->kind & 0x3f) != kItemPoly)
            poly = itm_next(poly);
        ASSERT_NE(poly, nullptr);
        double area = std::fabs(poly_signed_area(poly->u.poly.vertices));
        int voids = 0;
        for (Item* v = itm_first(poly->u.poly.voids); v; v = itm_next(v), ++voids)
            area -= std::fabs(poly_signed_area(v->u.poly.vertices));
        EXPECT_EQ(voids, c.voids) << c.name;
        const double want = c.area * 12700000.0 * 12700000.0;
        EXPECT_NEAR(area, want, want * 0.006) << c.name;
    }
}

// ---- the dialogs through the test driver ----

std::vector<std::pair<int, int>> g_dxft_posted;

void dxft_trace(AppState*, int id, int a1, const char*) { g_dxft_posted.push_back({id, a1}); }

class DxfDialogTest : public DxfTest {
protected:
    void SetUp() override
    {
        DxfTest::SetUp();
        g_dxft_posted.clear();
        cmd_macro_set_trace(dxft_trace);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        DxfTest::TearDown();
    }
    // import_dxf@ outside a macro run: the DXF Import dialog opens
    void read_interactively(const std::string& path)
    {
        const int running = state->command->macro_running;
        state->command->macro_running = 0;
        cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
        state->command->macro_running = running;
    }
    std::vector<int> posted_ids() const
    {
        std::vector<int> ids;
        for (auto [id, a1] : g_dxft_posted)
            ids.push_back(id);
        return ids;
    }
    int posted(int id) const
    {
        for (auto [i, a1] : g_dxft_posted)
            if (i == id)
                return a1;
        return -999;
    }
};

TEST_F(DxfDialogTest, OkPostsTheOptionCommandsInOrderAndConverts)
{
    using namespace plat::ui;
    std::string typed;
    plat::expect_dialog("DXF_IMPORT_DLG", {check(1214), check(1175), type(1105, "0.5"), type(1177, "12mm"),
                                           click(1998), type(1177, "123456789"),
                                           call([&](plat::HWND dlg) { typed = frame_ui::item_text(dlg, 1177); }),
                                           click(1998)});
    read_interactively(dxft_fixture("outlines_r2018.dxf"));
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<int> want = {10816, 10805, 10806, 10807, 10808, 10809, 10810, 10811,
                                   10812, 10813, 10814, 10815, 10986, 10818};
    // the first OK posted the switches and the good fields, then stopped
    std::vector<int> ids = posted_ids();
    ASSERT_GE(ids.size(), want.size());
    const std::vector<int> second(ids.end() - static_cast<long>(want.size()), ids.end());
    EXPECT_EQ(second, want);
    EXPECT_EQ(posted(10805), 1);
    EXPECT_EQ(posted(10811), 250000);  // 0.5 mm
    int threshold = 0;
    for (auto [id, a1] : g_dxft_posted)
        if (id == 10810)
            threshold = a1;
    EXPECT_EQ(typed, "12345678");     // eight characters at most
    EXPECT_EQ(threshold, 715000000);  // 12345678 mm, clamped to the range
    EXPECT_EQ(dxf_current_model(), nullptr);  // converted
    EXPECT_GT(dxft_count(state, kItemPoly), 0);
}

TEST_F(DxfDialogTest, ScaleBeyondTheLargestIsRefusedAndCancelRollsBack)
{
    using namespace plat::ui;
    plat::expect_dialog("DXF_IMPORT_DLG",
                        {type(1116, "1"), type(1117, "2"), click(1998), type(1116, "0"), click(1998), click(1999)});
    plat::expect_box("too large", plat::IDOK);
    plat::expect_box("must not be 0", plat::IDOK);
    read_interactively(dxft_fixture("outlines_r2018.dxf"));
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(posted_ids().back(), 10819);
    EXPECT_EQ(posted(10804), 100);  // the largest scale again, 1.00
    EXPECT_EQ(dxf_current_model(), nullptr);
    EXPECT_EQ(dxft_count(state, kItemPoly), 0);
}

TEST_F(DxfDialogTest, BlockListNeverFlashesAMultiLayerBlock)
{
    using namespace plat::ui;
    // rows: PAD, PART_BLOCK_NAME_20CH, NAME (two layers), FAR, ZERO
    std::vector<int> after_radio, after_cycle;
    auto modes = [](std::vector<int>* out) {
        return call([out](plat::HWND dlg) {
            out->clear();
            for (int k = 0; k < 5; ++k)
                for (int c = 0; c < 3; ++c)
                    if (plat::IsDlgButtonChecked(dlg, 1150 + 3 * k + c))
                        out->push_back(1 << c);
        });
    };
    std::vector<int> start, cycle1, cycle2, cycle3, threshold;
    bool name_flash_enabled = true;
    plat::expect_dialog("DXF_IMPORT_DLG", {type(1104, "1000"), click(1102), click(1999)});
    plat::expect_dialog(
        "DXF_BLOCKS_DLG",
        {modes(&start), call([&](plat::HWND dlg) { name_flash_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1157)); }),
         click(1151), modes(&after_radio), click(1109), click(1110), modes(&cycle1), click(1110), modes(&cycle2),
         click(1110), modes(&cycle3), click(1110), click(1109), modes(&threshold), click(1998)});
    read_interactively(dxft_fixture("blocks_r2018.dxf"));
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(start, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_FALSE(name_flash_enabled);                           // NAME's "Flash"
    EXPECT_EQ(after_radio, (std::vector<int>{2, 1, 1, 1, 1}));  // PAD flashes
    EXPECT_EQ(cycle1, (std::vector<int>{1, 1, 1, 1, 1}));       // explode all
    EXPECT_EQ(cycle2, (std::vector<int>{2, 2, 1, 2, 2}));       // flash all but NAME
    EXPECT_EQ(cycle3, (std::vector<int>{4, 4, 4, 4, 4}));       // part all
    // by the threshold (1000 mm) every block but NAME is a flash
    EXPECT_EQ(threshold, (std::vector<int>{2, 2, 1, 2, 2}));
}

TEST_F(DxfDialogTest, ModeAllCyclesWithoutPartsAndDefaultsRoundTrip)
{
    using namespace plat::ui;
    ASSERT_EQ(dxf_import_read(state, 1, dxft_fixture("blocks_r2018.dxf").c_str()), 1);
    DxfModel* m = dxf_current_model();
    m->parts_allowed = 0;
    std::vector<std::string> labels;
    auto label = [&labels] {
        return call([&labels](plat::HWND dlg) { labels.push_back(frame_ui::item_text(dlg, 1110)); });
    };
    plat::expect_dialog("DXF_IMPORT_DLG", {click(1102), check(1215), type(1178, "0.25"), click(1193),
                                           type(1178, "9"), click(1194),
                                           call([](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 1178), "0.250"); }),
                                           click(1999)});
    plat::expect_dialog("DXF_BLOCKS_DLG", {click(1109), label(), click(1110), label(), click(1110), label(),
                                           click(1110), label(), click(1998)});
    plat::expect_box("Current settings are saved as defaults.", plat::IDOK);
    EXPECT_EQ(dxf_import_dialog(state, m), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the cycle state is kept from the last Block List: it alternates
    // between explode and flash, never reaching part
    ASSERT_EQ(labels.size(), 4u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(labels[i] == "Explode All" || labels[i] == "Flash All") << labels[i];
        if (i) {
            EXPECT_NE(labels[i], labels[i - 1]);
        }
    }
    char value[64];
    ini_read("DXFIMPORT", "DXFIN_TEXTLINEWIDTH", "", value, sizeof value);
    EXPECT_STREQ(value, "3175000");  // 0.25 inch
    ini_read("DXFIMPORT", "DXFIN_UNIT", "", value, sizeof value);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(m->text_line_width, 3175000);
}

TEST(DxfScale, RatiosBecomeFractions)
{
    const struct {
        double ratio;
        int numerator, denominator;
    } cases[] = {{0.254, 254, 1000}, {2, 2, 1}, {0.5, 5, 10}, {1.0 / 3, 333333333, 1000000000}};
    for (const auto& c : cases) {
        int n = 0, d = 0;
        dxf_scale_fraction(c.ratio, &n, &d);
        EXPECT_EQ(n, c.numerator) << c.ratio;
        EXPECT_EQ(d, c.denominator) << c.ratio;
    }
}

// ---- areas and lengths against ezdxf and shapely ----

struct DxftMeasure {
    std::string kind;
    double value, perimeter;
};

// measure.py's records for the file; empty when Python or ezdxf is missing
std::vector<DxftMeasure> dxft_measure(const std::string& file)
{
    std::vector<DxftMeasure> out;
    const std::string python = KORVEL_PYTHON;
    if (python.empty())
        return out;
    const std::string command = python + " " + dxft_fixture("measure.py") + " " + file + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        char kind[16];
        double v = 0, p = 0;
        if (std::sscanf(line, "%15s %lf %lf", kind, &v, &p) >= 2)
            out.push_back({kind, v, p});
    }
    if (pclose(pipe) != 0)
        out.clear();
    return out;
}

double dxft_area(ListHead* vertices)
{
    double a = 0;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        if (VertexNode* w = vtx_next(v))
            a += double(v->x) * w->y - double(w->x) * v->y;
    return std::fabs(a) / 2;
}

double dxft_length(ListHead* vertices)
{
    double l = 0;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        if (VertexNode* w = vtx_next(v))
            l += std::hypot(double(w->x) - v->x, double(w->y) - v->y);
    return l;
}

TEST_F(DxfTest, AreasAndLengthsAgreeWithShapely)
{
    constexpr double kMm = 500000;  // database units
    for (const char* version : {"r12", "r2018"}) {
        const std::string outlines = dxft_fixture(std::string("outlines_") + version + ".dxf");
        const std::vector<DxftMeasure> want = dxft_measure(outlines);
        if (want.empty())
            GTEST_SKIP() << "python3 with ezdxf and shapely is not available";
        // arcs stepped at 1 degree: their chords cut off less than 1e-4 of an area
        import(outlines, [&] {
            cmd_macro_exec(state, 10805, 1, 0, 0, 0, 0, nullptr);
            cmd_macro_exec(state, 10814, 100, 0, 0, 0, 0, nullptr);
        });
        std::vector<double> areas, lengths;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
            if ((it->kind & 0x3f) == kItemPoly)
                areas.push_back(dxft_area(it->u.poly.vertices));
            else if ((it->kind & 0x3f) == kItemLine)
                lengths.push_back(dxft_length(it->u.line.vertices));
        }
        std::vector<const DxftMeasure*> polys;
        for (const DxftMeasure& m : want)
            if (m.kind == "poly")
                polys.push_back(&m);
        ASSERT_EQ(areas.size(), polys.size()) << version;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const double expected = polys[i]->value * kMm * kMm;
            // one unit along the whole outline, and the chords of the arcs
            const double slack = polys[i]->perimeter * kMm + expected * 1e-4;
            EXPECT_NEAR(areas[i], expected, slack) << version << " polygon " << i;
        }
        for (const DxftMeasure& m : want) {
            if (m.kind != "line" || m.value * kMm < 10)
                continue;  // shorter lines merge into one point
            bool found = false;
            for (double l : lengths)
                found |= std::fabs(l - m.value * kMm) <= 2;
            EXPECT_TRUE(found) << version << " line of " << m.value;
        }
        // the wide polyline mitred at 30 degrees
        const std::string wide = dxft_fixture(std::string("wide_") + version + ".dxf");
        const std::vector<DxftMeasure> wide_want = dxft_measure(wide);
        ASSERT_EQ(wide_want.size(), 2u);
        import(wide, [&] { cmd_macro_exec(state, 10806, 1, 0, 0, 0, 0, nullptr); });
        double mitred = -1;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            if ((it->kind & 0x3f) == kItemPoly && vtx_count(it->u.poly.vertices) == 7)
                mitred = dxft_area(it->u.poly.vertices);
        EXPECT_NEAR(mitred, wide_want[1].value * kMm * kMm, wide_want[1].perimeter * kMm) << version;
    }
}

// ---- texts ----

std::vector<Item*> dxft_texts(AppState* app)
{
    std::vector<Item*> out;
    for (Item* it = itm_first(dsn_item_list(app)); it; it = itm_next(it))
        if ((it->kind & 0x3f) == kItemText)
            out.push_back(it);
    return out;
}

TEST_F(DxfTest, TextsStylesAndAttributes)
{
    for (const char* version : {"r12", "r2018"}) {
        import(dxft_fixture(std::string("texts_") + version + ".dxf"));
        std::map<std::string, Item*> by_text;
        for (Item* it : dxft_texts(state))
            by_text[it->u.text.string] = it;
        EXPECT_EQ(by_text.count("   "), 0u) << version;  // blanks only
        EXPECT_EQ(by_text.count("\t"), 1u) << version;
        ASSERT_EQ(by_text.count("PLAIN"), 1u) << version;
        const TextStyle* plain = by_text["PLAIN"]->u.text.style;
        EXPECT_EQ(plain->flags & kStyleMirror, 0);
        EXPECT_EQ(plain->flags & 4, 4);
        EXPECT_EQ(plain->just, kJustLeft | kJustBase);
        ASSERT_EQ(by_text.count("BACK"), 1u);
        EXPECT_EQ(by_text["BACK"]->u.text.style->flags & kStyleMirror, kStyleMirror);
        ASSERT_EQ(by_text.count("BOTH"), 1u);
        EXPECT_EQ(by_text["BOTH"]->u.text.style->flags & kStyleMirror, 0);
        ASSERT_EQ(by_text.count("NARROW"), 1u);
        EXPECT_DOUBLE_EQ(by_text["NARROW"]->u.text.style->angle, 90);
        EXPECT_DOUBLE_EQ(by_text["NARROW"]->u.text.style->x_scale, 0.5);
        ASSERT_EQ(by_text.count("RIGHT"), 1u);
        EXPECT_EQ(by_text["RIGHT"]->u.text.style->just, kJustRight | kJustBottom);
        EXPECT_EQ(by_text["RIGHT"]->u.text.x, 25000000);  // the alignment point
        // the visible attribute only, where the ATTRIB stands
        ASSERT_EQ(by_text.count("U1"), 1u) << version;
        EXPECT_EQ(by_text["U1"]->u.text.y, 10500000);
        EXPECT_EQ(by_text.count("NO"), 0u);
        dxft_golden(std::string("texts_") + version, dxft_dump(state));
    }
}

TEST_F(DxfTest, LongTextsAreCutWithOneWarning)
{
    ASSERT_EQ(dxf_import_read(state, 1, dxft_fixture("texts_r2018.dxf").c_str()), 1);
    const int running = state->command->macro_running;
    state->command->macro_running = 0;
    plat::expect_box("longer than 510 characters", plat::IDOK);
    mc_import_dxf_convert2cam(state, nullptr);
    state->command->macro_running = running;
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::vector<std::size_t> as, bs;
    std::vector<std::int32_t> a_y;
    for (Item* it : dxft_texts(state)) {
        const std::string t = it->u.text.string;
        if (t[0] == 'A')
            as.push_back(t.size()), a_y.push_back(it->u.text.y);
        else if ((t[0] == 'B' || t[0] == 'C') && t.size() > 10)
            bs.push_back(t.size());
    }
    EXPECT_EQ(as, (std::vector<std::size_t>{510, 510, 180}));
    ASSERT_EQ(a_y.size(), 3u);
    EXPECT_GT(a_y[0], a_y[1]);  // each a line lower
    EXPECT_EQ(a_y[0] - a_y[1], a_y[1] - a_y[2]);
    EXPECT_EQ(bs, (std::vector<std::size_t>{300, 300}));  // cut after the line break
}

TEST_F(DxfTest, LeadersGetALineAndAnArrow)
{
    import(dxft_fixture("leaders_r2018.dxf"));
    Item* line = itm_first(dsn_item_list(state));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(vtx_count(line->u.line.vertices), 3);
    EXPECT_STREQ(line->layer->name, "NOTES");
    CapRec* arrow = cap_find(cap_library(state, 0), "ARROW");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(itm_first(arrow->geometry), nullptr);
    EXPECT_EQ(vtx_count(itm_first(arrow->geometry)->u.poly.vertices), 4);
    PadNode* flash = pad_first(dsn_pad_list(state));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->x, 0);
    EXPECT_EQ(flash->y, 0);
    EXPECT_STREQ(flash->layer->name, "NOTES");
    // turned along the first segment, atan(10 / 20)
    EXPECT_EQ(apt_table_find_params(state->apertures, 6, 0, 0, 26.565051, "ARROW", cap_library(state, 0)), flash->dcode);
    EXPECT_EQ(pad_next(flash), nullptr);
}

TEST_F(DxfTest, MultilinesBecomeElementLinesOrFilledPolygons)
{
    import(dxft_fixture("leaders_r2018.dxf"));
    std::vector<std::string> lines;
    int polygons = 0;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        if ((it->kind & 0x3f) == kItemPoly) {
            ++polygons;
            EXPECT_EQ(vtx_count(it->u.poly.vertices), 4);  // three corners, closed
        }
        if ((it->kind & 0x3f) != kItemLine || it->layer->name == std::string("NOTES"))
            continue;
        std::string text;
        for (VertexNode* v = vtx_first(it->u.line.vertices); v; v = vtx_next(v))
            text += std::to_string(v->x / 500000) + ',' + std::to_string(v->y / 500000) + ' ';
        lines.push_back(text);
    }
    // top justified: the first element runs on the vertices, the second
    // one unit to the right
    EXPECT_EQ(lines, (std::vector<std::string>{"0,20 10,20 10,30 ", "0,19 11,19 11,30 "}));
    EXPECT_EQ(polygons, 2);
}

TEST_F(DxfDialogTest, MenuCommandsPostTheReadAndRollBackKeepsTheDesign)
{
    const std::string path = dxft_fixture("outlines_r2018.dxf");
    LayerRec* layer = lyr_find(state->current_list, 3);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    // the file dialog's choice: replacing (128) posts 1, appending (129) 0;
    // the DXF Import dialog is cancelled each time
    plat::expect_file("open", {path});
    plat::expect_dialog("DXF_IMPORT_DLG", {plat::ui::click(1999)});
    cmd_file_import_dxf(state);
    plat::expect_file("open", {path});
    plat::expect_dialog("DXF_IMPORT_DLG", {plat::ui::click(1999)});
    cmd_file_import_append_dxf(state);
    plat::expect_cancel("open");
    cmd_file_import_dxf(state);  // cancelled: nothing posted
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::vector<std::pair<int, int>> reads;
    for (auto [id, a1] : g_dxft_posted)
        if (id == 10817 || id == 10819)
            reads.push_back({id, a1});
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{10817, 1}, {10819, 0}, {10817, 0}, {10819, 0}}));
    EXPECT_EQ(dxf_current_model(), nullptr);
    // the replacing read left the open design alone
    ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr);
    EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept");
    EXPECT_EQ(dxft_count(state, kItemPoly), 0);
}

TEST_F(DxfDialogTest, MapAllLayersToOne)
{
    using namespace plat::ui;
    bool mapping_enabled = true;
    plat::expect_dialog("DXF_IMPORT_DLG",
                        {check(1185), call([&](plat::HWND dlg) {
                             mapping_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1100));
                         }),
                         click(1998)});
    read_interactively(dxft_fixture("blocks_r2018.dxf"));
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_FALSE(mapping_enabled);
    // every item and flash on the one layer of the first DXF layer but "0"
    std::set<std::string> layers;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        layers.insert(it->layer->name);
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
        layers.insert(p->layer->name);
    EXPECT_EQ(layers.size(), 1u);
}

TEST_F(DxfTest, PaperSpaceEntitiesAreLeftOut)
{
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n67\n1\n10\n0\n20\n0\n11\n5\n21\n0\n"
        "0\nLINE\n10\n0\n20\n1\n11\n5\n21\n1\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string path = home.file("paper.dxf");
    frame_test::write_file(path, text);
    import(path);
    ASSERT_EQ(dxft_count(state, kItemLine), 1);
    EXPECT_EQ(vtx_first(itm_first(dsn_item_list(state))->u.line.vertices)->y, 500000);
}

TEST_F(DxfTest, HatchesBecomePolygonsWithVoidsOrHatchLines)
{
    const std::string path = dxft_fixture("hatches_r2018.dxf");
    DxfModel* m = dxf_read_file(state, path.c_str());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->entities, nullptr);
    EXPECT_EQ(m->entities->type, kDxfHatch);
    int loops = 0;
    for (DxfEdgeLoop* l = m->entities->u.hatch.loops; l; l = l->next)
        ++loops;
    EXPECT_EQ(loops, 2);
    ASSERT_NE(m->entities->next, nullptr);
    EXPECT_STREQ(m->entities->next->u.hatch.pattern, "ANSI31");
    EXPECT_EQ(m->entities->next->u.hatch.line_count, 1);
    EXPECT_DOUBLE_EQ(m->entities->next->u.hatch.angle[0], 45);
    dxf_model_free(m);

    import(path);
    std::vector<Item*> polygons;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        if ((it->kind & 0x3f) == kItemPoly)
            polygons.push_back(it);
    ASSERT_EQ(polygons.size(), 2u);
    // the square with its hole: one polygon, one void
    int voids = 0, with_strokes = 0;
    for (Item* p : polygons) {
        int n = 0;
        for (Item* h = itm_first(itm_poly_void_list(p)); h; h = itm_next(h))
            ++n;
        voids += n;
        ListHead* strokes = nullptr;
        if (poly_fill_strokes(p, &strokes) == 0 && strokes && itm_first(strokes))
            ++with_strokes;
    }
    EXPECT_EQ(voids, 1);
    EXPECT_EQ(with_strokes, 1);  // the pattern hatch
    // the arc edge is stepped: the bounding box reaches x = 35 mm
    std::int32_t right = 0;
    for (Item* p : polygons)
        for (VertexNode* v = vtx_first(p->u.poly.vertices); v; v = vtx_next(v))
            right = std::max(right, v->x);
    EXPECT_NEAR(right, 17500000, 10);
}

TEST_F(DxfTest, ViewportOnePlacesTheModelSpaceOnce)
{
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\n*Model_Space\n10\n5\n20\n5\n"
        "0\nLINE\n10\n1\n20\n1\n11\n4\n21\n1\n"
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nVIEWPORT\n67\n1\n10\n50\n20\n50\n41\n20\n45\n10\n69\n1\n"
        "0\nVIEWPORT\n67\n1\n10\n90\n20\n90\n41\n20\n45\n10\n69\n2\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string path = home.file("viewport.dxf");
    frame_test::write_file(path, text);
    import(path);
    // the model space at (0, 0), scale 1, its base point taken as (0, 0)
    ASSERT_EQ(dxft_count(state, kItemLine), 1);
    VertexNode* v = vtx_first(itm_first(dsn_item_list(state))->u.line.vertices);
    EXPECT_EQ(v->x, 500000);
    EXPECT_EQ(v->y, 500000);
}

TEST_F(DxfTest, DashedLineTypesBreakLinesAndWideSegments)
{
    for (const char* version : {"r12", "r2018"}) {
        const std::string path = dxft_fixture(std::string("dashes_") + version + ".dxf");
        // line types drawn solid: three items
        import(path);
        EXPECT_EQ(dxft_count(state, kItemLine), 3) << version;  // the wide one as a centre line
        EXPECT_EQ(dxft_count(state, kItemPoly), 0) << version;
        // exploded: 2 mm dashes, 1 mm gaps over 10 mm, four pieces each
        import(path, [&] {
            cmd_macro_exec(state, 10807, 1, 0, 0, 0, 0, nullptr);
            cmd_macro_exec(state, 10806, 1, 0, 0, 0, 0, nullptr);
        });
        std::vector<std::int32_t> starts_line, starts_thin;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
            if ((it->kind & 0x3f) != kItemLine)
                continue;
            VertexNode* v = vtx_first(it->u.line.vertices);
            (v->y == 0 ? starts_line : starts_thin).push_back(v->x / 500000);
        }
        EXPECT_EQ(starts_line, (std::vector<std::int32_t>{0, 3, 6, 9})) << version;
        EXPECT_EQ(starts_thin, (std::vector<std::int32_t>{0, 3, 6, 9})) << version;
        EXPECT_EQ(dxft_count(state, kItemPoly), 4) << version;  // the wide dashes
        dxft_golden(std::string("dashes_") + version, dxft_dump(state));
    }
}

}  // namespace

namespace {

// A point of the fixture's half circles (centre (5, y) mm, radius 5 mm, from
// the left end counter-clockwise) at arc length s, in database units.
DxfDbPoint dxft_on_half_circle(double s, double y_mm)
{
    const double t = M_PI + s / 5.0;
    return DxfDbPoint{static_cast<std::int32_t>(std::lround((5 + 5 * std::cos(t)) * 500000)),
                      static_cast<std::int32_t>(std::lround((y_mm + 5 * std::sin(t)) * 500000))};
}

}  // namespace

TEST_F(DxfTest, DashDotPatternsRunAlongBulgesAndWideSegments)
{
    for (const char* version : {"r12", "r2018"}) {
        import(dxft_fixture(std::string("arcdashes_") + version + ".dxf"), [&] {
            cmd_macro_exec(state, 10807, 1, 0, 0, 0, 0, nullptr);
            cmd_macro_exec(state, 10806, 1, 0, 0, 0, 0, nullptr);
        });
        // per band (y 0, 20, 40 mm): the dashes' first and last points, the
        // dots, the wide dashes' areas
        struct Band {
            std::vector<std::pair<DxfDbPoint, DxfDbPoint>> dashes;
            std::vector<DxfDbPoint> dots;
            std::vector<std::int32_t> dot_apertures;
            std::vector<double> areas;
        } bands[3];
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
            VertexNode* first = vtx_first(it->u.line.vertices);
            VertexNode* last = first;
            for (VertexNode* v = first; v; v = vtx_next(v))
                last = v;
            const int band = first->y > 15000000 ? 2 : first->y > 5000000 ? 1 : 0;
            if ((it->kind & 0x3f) == kItemPoly) {
                bands[band].areas.push_back(std::fabs(poly_signed_area(it->u.poly.vertices)));
            } else if (vtx_count(it->u.line.vertices) == 2 && last->x == first->x + 1 && last->y == first->y) {
                bands[band].dots.push_back(DxfDbPoint{first->x, first->y});
                bands[band].dot_apertures.push_back(it->width < 0 ? apt_table_entry_size_x(state->apertures, it->aperture)
                                                                  : 0);
            } else {
                bands[band].dashes.push_back({DxfDbPoint{first->x, first->y}, DxfDbPoint{last->x, last->y}});
            }
        }
        auto near = [](DxfDbPoint a, DxfDbPoint b) { return std::abs(a.x - b.x) <= 20 && std::abs(a.y - b.y) <= 20; };
        // thin half circle: four dashes along the arc, four dots
        ASSERT_EQ(bands[0].dashes.size(), 4u) << version;
        ASSERT_EQ(bands[0].dots.size(), 4u) << version;
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(near(bands[0].dashes[k].first, dxft_on_half_circle(4 * k, 0))) << version << ' ' << k;
            EXPECT_TRUE(near(bands[0].dashes[k].second, dxft_on_half_circle(4 * k + 2, 0))) << version << ' ' << k;
            EXPECT_TRUE(near(bands[0].dots[k], dxft_on_half_circle(4 * k + 3, 0))) << version << ' ' << k;
            EXPECT_EQ(bands[0].dot_apertures[k], 0);
        }
        // wide half circle: four outlines of 2 mm x 0.5 mm, four dots as
        // wide as the line
        ASSERT_EQ(bands[1].areas.size(), 4u) << version;
        ASSERT_EQ(bands[1].dots.size(), 4u) << version;
        EXPECT_TRUE(bands[1].dashes.empty()) << version;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(bands[1].areas[k], 1e6 * 250000, 0.01 * 1e6 * 250000) << version << ' ' << k;
            EXPECT_TRUE(near(bands[1].dots[k], dxft_on_half_circle(4 * k + 3, 20))) << version << ' ' << k;
            EXPECT_EQ(bands[1].dot_apertures[k], 250000) << version;
        }
        // wide straight segment: three outlines, dots at 3 and 7 mm
        ASSERT_EQ(bands[2].areas.size(), 3u) << version;
        for (double a : bands[2].areas)
            EXPECT_NEAR(a, 1e6 * 250000, 1e6) << version;
        ASSERT_EQ(bands[2].dots.size(), 2u) << version;
        EXPECT_TRUE(near(bands[2].dots[0], DxfDbPoint{1500000, 20000000})) << version;
        EXPECT_TRUE(near(bands[2].dots[1], DxfDbPoint{3500000, 20000000})) << version;
        EXPECT_EQ(bands[2].dot_apertures, (std::vector<std::int32_t>{250000, 250000})) << version;
    }
}

namespace {

// A shape font whose only glyph "T" is a bar 4 units long with an advance
// of 6 (a bearing of 2 of the font's full height 28), and a drawing of three
// texts "T" at x 10 mm in a style using it: right, centre and left
// justified, without alignment points.
const char* const kDxftBearFont = "*0,4,Bear\n21,7,0,0\n*84,5,T\n1,040,2,020,0\n";
const char* const kDxftBearDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nBEAR\n70\n0\n40\n0\n41\n1\n3\nbear.shp\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nTEXT\n8\n0\n10\n10\n20\n0\n40\n2\n1\nT\n7\nBEAR\n72\n2\n"
    "0\nTEXT\n8\n0\n10\n10\n20\n10\n40\n2\n1\nT\n7\nBEAR\n72\n1\n"
    "0\nTEXT\n8\n0\n10\n10\n20\n20\n40\n2\n1\nT\n7\nBEAR\n72\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// The texts of a list box.
std::vector<std::string> dxft_list(plat::HWND dlg, int id)
{
    std::vector<std::string> out;
    const auto n = plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        char item[256] = {};
        plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, i, reinterpret_cast<plat::LPARAM>(item));
        out.push_back(item);
    }
    return out;
}

// The x of each text item against its style's height, in file order.
std::vector<std::pair<std::int32_t, std::int32_t>> dxft_text_x(AppState* app)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (Item* it = itm_first(dsn_item_list(app)); it; it = itm_next(it))
        if ((it->kind & 0x3f) == kItemText)
            out.push_back({it->u.text.x, it->u.text.style->height});
    return out;
}

}  // namespace

TEST_F(DxfDialogTest, FontMappingGivesAShapeFontWhoseBearingShiftsJustifiedText)
{
    using namespace plat::ui;
    frame_test::write_file(home.file("bear.shp"), kDxftBearFont);
    const std::string path = home.file("bear.dxf");
    frame_test::write_file(path, kDxftBearDrawing);
    // the simple font: no shift
    import(path);
    auto plain = dxft_text_x(state);
    ASSERT_EQ(plain.size(), 3u);
    for (auto [x, h] : plain)
        EXPECT_EQ(x, 5000000);
    // the shape font joins the design's fonts (the replacing import above
    // reset them); the next replacing import resets them again
    FontRec* bear = font_get(state, "bear.shp");
    ASSERT_NE(bear, nullptr);
    ASSERT_EQ(font_load(state, bear, 0), 1);
    // cancelled mapping keeps the simple font; confirmed maps it
    std::string before, after;
    plat::expect_dialog("DXF_IMPORT_DLG", {click(1101), click(1101), click(1998)});
    plat::expect_dialog("FONTMAP_DLG", {click(kFontMapButton + 0), click(kFontMapCancel)});
    std::vector<std::string> listed;
    plat::expect_dialog("SELECTFONT_DLG", {call([&](plat::HWND dlg) { listed = dxft_list(dlg, kFontSelList); }),
                                           select_text(kFontSelList, "Bear (SHP)"), click(plat::IDOK)});
    plat::expect_dialog("FONTMAP_DLG",
                        {call([&](plat::HWND dlg) { before = frame_ui::item_text(dlg, kFontMapFont); }),
                         click(kFontMapButton + 0),
                         call([&](plat::HWND dlg) { after = frame_ui::item_text(dlg, kFontMapFont); }),
                         click(kFontMapOk)});
    plat::expect_dialog("SELECTFONT_DLG", {select_text(kFontSelList, "Bear (SHP)"), click(plat::IDOK)});
    read_interactively(path);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(before, "Simple") << ::testing::PrintToString(listed);  // the first mapping was cancelled
    EXPECT_EQ(after, "Bear (SHP)") << ::testing::PrintToString(listed);
    auto shifted = dxft_text_x(state);
    ASSERT_EQ(shifted.size(), 3u);
    // right: the whole bearing (2 of 28 of the size) to the right; centre:
    // half of it; left: none
    const double share[3] = {2.0 / 28, 1.0 / 28, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(shifted[k].second, 0);
        EXPECT_NEAR(shifted[k].first, 5000000 + share[k] * shifted[k].second, 1) << k;
    }
    EXPECT_GT(shifted[0].first, 5000000);
}

TEST_F(DxfDialogTest, LayerMappingSendsADxfLayerToAChosenDesignLayer)
{
    using namespace plat::ui;
    const std::string path = home.file("layers.dxf");
    frame_test::write_file(path,
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n0\nLAYER\n2\nA\n70\n0\n"
                           "0\nLAYER\n2\nB\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "0\nLINE\n8\nB\n10\n0\n20\n1\n11\n1\n21\n1\n"
                           "0\nENDSEC\n0\nEOF\n");
    ASSERT_NE(lyr_find(state->current_list, 3), nullptr);
    // the rows follow the model's layers ("0", A, B): layer 3 is picked for A
    std::vector<std::string> rows;
    plat::expect_dialog("DXF_IMPORT_DLG", {click(1100), click(1998)});
    plat::expect_dialog("LYRMAP_DLG", {call([&](plat::HWND dlg) {
                                           for (int r = 0; r < 3; ++r)
                                               rows.push_back(frame_ui::item_text(dlg, kLmapImpName + r));
                                       }),
                                       click(kLmapImpOne + 1), click(plat::IDOK)});
    // the chooser lists "all" first, then the layers: layer 3 is entry 3
    std::vector<std::string> choices;
    plat::expect_dialog("LAYERSELECT_DLG",
                        {call([&](plat::HWND dlg) { choices = dxft_list(dlg, kLyrPickList); }), select(kLyrPickList, 1)});
    read_interactively(path);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(rows, (std::vector<std::string>{"0", "A", "B"})) << ::testing::PrintToString(choices);
    // A's line (y 0) went to the chosen layer 3 (found again by its number
    // after the replacing import's reset), B's to a new layer named after it
    std::map<std::int32_t, std::pair<int, std::string>> by_y;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        by_y[vtx_first(it->u.line.vertices)->y] = {lyr_number(it->layer), dxft_layer(it->layer)};
    ASSERT_EQ(by_y.size(), 2u);
    EXPECT_EQ(by_y.begin()->second.first, 3) << ::testing::PrintToString(choices);
    EXPECT_NE(by_y.begin()->second.second, "A");
    EXPECT_EQ(by_y.rbegin()->second.second, "B");
    EXPECT_NE(by_y.rbegin()->second.first, 3);
    EXPECT_EQ(lyr_find_by_name(state->current_list, "A"), nullptr);
}

TEST_F(DxfTest, SelfCrossingOutlinesAreSplitOrReported)
{
    // a bow tie (two triangles) and an X drawn out and back (no area)
    const std::string path = home.file("crossing.dxf");
    frame_test::write_file(path,
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n43\n0\n10\n0\n20\n0\n10\n10\n20\n10\n10\n10\n20\n0\n"
                           "10\n0\n20\n10\n"
                           "0\nLWPOLYLINE\n8\n0\n90\n6\n70\n1\n43\n0\n10\n20\n20\n0\n10\n30\n20\n10\n10\n25\n20\n5\n"
                           "10\n20\n20\n10\n10\n30\n20\n0\n10\n25\n20\n5\n"
                           "0\nENDSEC\n0\nEOF\n");
    // in a macro run: no box
    import(path, [&] { cmd_macro_exec(state, 10805, 1, 0, 0, 0, 0, nullptr); });
    EXPECT_EQ(dxft_count(state, kItemPoly), 2);
    // interactively the X is reported where it starts
    ASSERT_EQ(dxf_import_read(state, 1, path.c_str()), 1);
    dxf_current_model()->fill_closed = 1;
    dxf_current_model()->unit_chosen = 1;  // as the dialog's OK chooses it
    plat::expect_box("not converted to polygon; input may be self-intersecting", plat::IDOK);
    const int running = state->command->macro_running;
    state->command->macro_running = 0;
    EXPECT_EQ(dxf_import_convert2cam(state, path.c_str()), 1);
    state->command->macro_running = running;
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(dxft_count(state, kItemPoly), 2);
    double area = 0;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        area += poly_signed_area(it->u.poly.vertices);
    EXPECT_NEAR(area, 50 * 2.5e11, 1e9);  // two triangles of 25 mm2, counter-clockwise
}

TEST_F(DxfTest, CancellingTheMeterStopsTheEntitiesButFinishesTheItems)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int k = 0; k < 400; ++k)
        text += "0\nLINE\n8\n0\n10\n0\n20\n" + std::to_string(k) + "\n11\n5\n21\n" + std::to_string(k) + "\n";
    text += "0\nENDSEC\n0\nEOF\n";
    const std::string path = home.file("many.dxf");
    frame_test::write_file(path, text);
    // cancelled at the tenth report (about every fourth entity)
    plat::expect_dialog("MeterDlgBox", {plat::ui::wait(10), plat::ui::click(plat::IDCANCEL)});
    import(path, [&] { cmd_macro_exec(state, 10811, 1000, 0, 0, 0, 0, nullptr); });
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(dxf_current_model(), nullptr);
    const int made = dxft_count(state, kItemLine);
    EXPECT_GT(made, 10);
    EXPECT_LT(made, 100);
    // the lines made were finished: their width is a Round aperture
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        EXPECT_EQ(it->width, -1);
        EXPECT_EQ(apt_table_entry_size_x(state->apertures, it->aperture), 1000);
    }
}

TEST_F(DxfTest, ShapeFontTextsWrapByInkAndFitTheirBaseline)
{
    // "T" advances 6 of 28 with 4 of ink, " " advances 6 (all of it ink);
    // an MTEXT "TT TT TT" wrapped to 28 units of the font (2.8 mm at a
    // height of 2.1 mm: 28 + 0 of leading is the full height 2.8 mm); a
    // text fitted along x and one fitted up the y axis
    frame_test::write_file(home.file("bear.shp"), "*0,4,Bear\n21,7,0,0\n*32,2,SP\n2,060,0\n*84,5,T\n1,040,2,020,0\n");
    const std::string path = home.file("wrapfit.dxf");
    frame_test::write_file(path,
                           "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nBEAR\n70\n0\n40\n0\n41\n1\n3\n"
                           "bear.shp\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2.1\n41\n2.8\n71\n1\n1\nTT TT TT\n7\nBEAR\n"
                           "0\nTEXT\n8\n0\n10\n0\n20\n30\n11\n20\n21\n30\n40\n2.1\n1\nTT\n7\nBEAR\n72\n5\n"
                           "0\nTEXT\n8\n0\n10\n0\n20\n40\n11\n0\n21\n60\n40\n2.1\n1\nTT\n7\nBEAR\n72\n5\n"
                           "0\nENDSEC\n0\nEOF\n");
    import(path, [&] {
        FontRec* bear = font_get(state, "bear.shp");
        ASSERT_NE(bear, nullptr);
        ASSERT_EQ(font_load(state, bear, 0), 1);
        dxf_current_model()->fonts->font = bear;
    });
    std::vector<Item*> texts;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
        if ((it->kind & 0x3f) == kItemText)
            texts.push_back(it);
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_STREQ(texts[0]->u.text.style->font->file_name, "bear.shp");
    const std::int32_t size = texts[0]->u.text.style->height;
    EXPECT_EQ(size, 1400000);  // 2.8 mm
    // the blank at 30 units (its advance summed, less its ink) is past 28:
    // it breaks the line; by advances alone "TT" would stand alone
    EXPECT_STREQ(texts[0]->u.text.string, "TT TT\rTT");
    // fitted: both points a quarter of the height (half of it less the
    // descent of 7 of 28) to the left of the given line
    const std::int32_t up = texts[1]->u.text.style->height / 4;
    EXPECT_EQ(texts[1]->u.text.x, 0);
    EXPECT_NEAR(texts[1]->u.text.y, 15000000 + up, 1);
    EXPECT_EQ(texts[1]->u.text.x2, 10000000);
    EXPECT_NEAR(texts[1]->u.text.y2, 15000000 + up, 1);
    EXPECT_NEAR(texts[2]->u.text.x, -up, 1);
    EXPECT_EQ(texts[2]->u.text.y, 20000000);
    EXPECT_NEAR(texts[2]->u.text.x2, -up, 1);
    EXPECT_EQ(texts[2]->u.text.y2, 30000000);
    EXPECT_GT(up, 0);
}

TEST_F(DxfDialogTest, LayerMappingWithoutMemoryCancelsTheImport)
{
    using namespace plat::ui;
    const std::string path = home.file("layers.dxf");
    frame_test::write_file(path,
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n0\nLAYER\n2\nA\n70\n0\n"
                           "0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    // A gets two layers (both made here); the copy of the second into
    // the model finds no memory: the import dialog closes as cancelled
    ASSERT_NE(lyr_find(state->current_list, 3), nullptr);
    ASSERT_NE(lyr_find(state->current_list, 5), nullptr);
    plat::expect_dialog("DXF_IMPORT_DLG", {click(1100)});
    plat::expect_dialog("LYRMAP_DLG",
                        {click(kLmapImpMany + 1), call([](plat::HWND) { mem_kit_inject_failure(0); }), click(plat::IDOK)});
    plat::expect_dialog("MLYRMAP_DLG", {check(kLmapSelCheck + 0), check(kLmapSelCheck + 1), click(plat::IDOK)});
    read_interactively(path);
    mem_kit_inject_failure(-1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_FALSE(g_dxft_posted.empty());
    EXPECT_EQ(posted_ids().back(), 10819);
    EXPECT_EQ(dxf_current_model(), nullptr);
    EXPECT_EQ(dxft_count(state, kItemLine), 0);
}

TEST_F(DxfTest, EmptyLayersOfTheDesignGoAfterAnImport)
{
    import(dxft_fixture("widths_r2018.dxf"));
    LayerRec* spare = lyr_new_last(state->current_list);
    ASSERT_NE(spare, nullptr);
    str_copy_n(spare->name, "Spare", sizeof spare->name);
    // appended: the design's own empty layer goes with the import's empty
    // ones; the layers holding lines stay
    import(dxft_fixture("widths_r2018.dxf"), [] {}, 0);
    EXPECT_EQ(lyr_find_by_name(state->current_list, "Spare"), nullptr);
    EXPECT_EQ(dxft_dump(state).substr(0, dxft_dump(state).find('\n')), "layers: 0 0");
    // a design whose only layer is empty keeps it
    app_job_reset(state);
    LayerRec* only = lyr_new_last(state->current_list);
    ASSERT_NE(only, nullptr);
    const std::string path = home.file("nothing.dxf");
    frame_test::write_file(path, "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n0\n21\n0\n0\nENDSEC\n0\nEOF\n");
    import(path, [] {}, 0);
    EXPECT_EQ(lyr_count(state->current_list), 1);
}

TEST_F(DxfTest, NestedFlashAndPartBlocksAndCompressedLayers)
{
    // DOT: a circle of 2 mm; TWO: a circle on L1 and a line on L2; OUTER (a
    // part) holds a DOT and a line; HOLDER (a flash) holds INNERPART (a part)
    const std::string path = home.file("nested.dxf");
    frame_test::write_file(
        path,
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n0\nLAYER\n2\nL1\n70\n0\n"
        "0\nLAYER\n2\nL2\n70\n0\n0\nLAYER\n2\nPADS\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nDOT\n70\n0\n10\n0\n20\n0\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\nTWO\n70\n0\n10\n0\n20\n0\n0\nCIRCLE\n8\nL1\n10\n0\n20\n0\n40\n1\n"
        "0\nLINE\n8\nL2\n10\n-2\n20\n0\n11\n2\n21\n0\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nDOT\n10\n5\n20\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n0\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\nINNERPART\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n3\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\nHOLDER\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nINNERPART\n10\n0\n20\n0\n0\nENDBLK\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n8\n0\n2\nDOT\n10\n0\n20\n0\n41\n2\n42\n2\n"
        "0\nINSERT\n8\nPADS\n2\nTWO\n10\n10\n20\n0\n"
        "0\nINSERT\n8\n0\n2\nOUTER\n10\n20\n20\n0\n"
        "0\nINSERT\n8\n0\n2\nHOLDER\n10\n40\n20\n0\n"
        "0\nENDSEC\n0\nEOF\n");
    import(path, [&] {
        dxft_set_modes({{"DOT", kDxfModeFlash},
                        {"TWO", kDxfModeFlash},
                        {"OUTER", kDxfModePart},
                        {"HOLDER", kDxfModeFlash},
                        {"INNERPART", kDxfModePart}});
        cmd_macro_exec(state, 10809, 1, 0, 0, 0, 0, nullptr);  // compress
    });
    // the circle keeps its own diameter at scale 2, and is flashed inside
    // the part too
    const int dot = apt_table_find_params(state->apertures, 1, 1000000, 1000000, 0.0, nullptr, nullptr);
    ASSERT_GE(dot, 0);
    EXPECT_EQ(dxft_pads_with(state, dot), 2);
    EXPECT_LT(apt_table_find_params(state->apertures, 1, 2000000, 2000000, 0.0, nullptr, nullptr), 0);
    // compressed: the two layers in one aperture (the circle as two halves,
    // the line), flashed on PADS; the part inside the flash is drawn into
    // the flash's aperture
    std::vector<std::string> caps;
    for (CapRec* cap = cap_first(cap_library(state, 0)); cap; cap = cap->next)
    {
        int n = 0;
        for (Item* it = itm_first(cap->geometry); it; it = itm_next(it))
            ++n;
        caps.push_back(std::string(cap->name) + ":" + std::to_string(n));
    }
    EXPECT_EQ(caps, (std::vector<std::string>{"TWO_L1:3", "HOLDER_L1:1"}));
    const int two = apt_table_find_cap_name(state->apertures, "TWO_L1");
    ASSERT_GE(two, 0);
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
        if (p->dcode == two) {
            EXPECT_STREQ(p->layer->name, "PADS");
        }
    EXPECT_EQ(dxft_pads_with(state, two), 1);
    LibList* fps = dsn_footprints(state);
    ASSERT_NE(lib_fp_first(fps), nullptr);
    EXPECT_STREQ(lib_fp_first(fps)->name, "OUTER");
    EXPECT_EQ(lib_fp_next(lib_fp_first(fps)), nullptr);  // no INNERPART
    int components = 0;
    for (Component* c = cmp_first(state); c; c = cmp_next(c))
        ++components;
    EXPECT_EQ(components, 1);
}

// ---- valid files of other writers ----

namespace {

// The boxes shown since entry `from` of the log.
std::vector<std::string> dxft_boxes_since(std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t k = from; k < plat::ui_log().size(); ++k)
        if (plat::ui_log()[k].kind == "box")
            out.push_back(plat::ui_log()[k].text);
    return out;
}

// The extents of the design's geometry (texts left out), in database units:
// vertices of lines and polygons, circles whole, arcs sampled along their
// counter-clockwise sweep, flashes with their aperture's size.
struct DxftBox {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool set = false;
    void add(double x, double y)
    {
        if (!set) {
            xmin = xmax = x, ymin = ymax = y, set = true;
            return;
        }
        xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
};

DxftBox dxft_geometry_box(AppState* app)
{
    DxftBox box;
    for (Item* it = itm_first(dsn_item_list(app)); it; it = itm_next(it)) {
        switch (it->kind & 0x3f) {
        case kItemLine:
        case kItemPoly:
            for (VertexNode* v = vtx_first(it->u.line.vertices); v; v = vtx_next(v))
                box.add(v->x, v->y);
            break;
        case kItemCircle:
            box.add(it->u.circle.cx - it->u.circle.r, it->u.circle.cy - it->u.circle.r);
            box.add(it->u.circle.cx + it->u.circle.r, it->u.circle.cy + it->u.circle.r);
            break;
        case kItemArc: {
            const auto& a = it->u.arc;
            const double a0 = std::atan2(double(a.sy - a.cy), double(a.sx - a.cx));
            double a1 = std::atan2(double(a.ey - a.cy), double(a.ex - a.cx));
            if (a1 <= a0)
                a1 += 2 * M_PI;
            for (int k = 0; k <= 360; ++k) {
                const double t = a0 + (a1 - a0) * k / 360;
                box.add(a.cx + a.r * std::cos(t), a.cy + a.r * std::sin(t));
            }
            break;
        }
        default:
            break;
        }
    }
    for (PadNode* p = pad_first(dsn_pad_list(app)); p; p = pad_next(p)) {
        const double half = apt_table_entry_size_x(app->apertures, p->dcode) / 2.0;
        box.add(p->x - half, p->y - half);
        box.add(p->x + half, p->y + half);
    }
    return box;
}

// Every layer with items, written as a Gerber file, opens in gerbv without
// a word.
void dxft_gerbers_open(AppState* app, const frame_test::TempDir& dir)
{
    if (std::string(KORVEL_GERBV).empty())
        return;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        bool used = false;
        for (Item* it = itm_first(dsn_item_list(app)); it && !used; it = itm_next(it))
            used = it->layer == l;
        if (!used)
            continue;
        const std::string gbr = dir.file("layer.gbr"), png = dir.file("layer.png"), err = dir.file("err.txt");
        ASSERT_EQ(gbr_export_sr274x(app, l->number, -1, gbr.c_str(), 0), 0) << l->name << plat::ui_log_text();
        // a fixed window: gerbv cannot fit a picture to a layer of one
        // straight line
        EXPECT_EQ(frame_test::run(std::string(KORVEL_GERBV) + " -x png -D 5 -O -30x-30 -W 60x60 -o '" + png + "' '" +
                                  gbr + "' 2> '" + err + "'"),
                  0)
            << l->name;
        EXPECT_EQ(frame_test::read_file(err), "") << l->name;
    }
}

// The extents of the strokes of a KiCad Gerber file (format 4.6 in
// millimetres), in millimetres.
DxftBox dxft_gerber_box(const std::string& gerber)
{
    const std::string text = frame_test::read_file(gerber);
    DxftBox box;
    for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + 1)) {
        long long x = 0, y = 0;
        char d[3] = {};
        if (std::sscanf(text.c_str() + at, "X%lldY%lldD%2s", &x, &y, d) == 3 && (d[1] == '1' || d[1] == '2'))
            box.add(x / 1e6, y / 1e6);
    }
    return box;
}

// import_dxf@ as a macro runs it without choosing the unit, lines without
// a width of their own drawn 0.254 mm wide (so that the Gerber export has
// an aperture for each), then import_dxf_convert2cam@.
void dxft_import_drawn(AppState* state, const std::string& path)
{
    const int running = state->command->macro_running;
    state->command->macro_running = 1;
    cmd_macro_exec(state, 10817, 1, 0, 0, 0, 0, path.c_str());
    cmd_macro_exec(state, 10811, 127000, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10818, 0, 0, 0, 0, 0, path.c_str());
    state->command->macro_running = running;
}

// The diameter of the first round aperture a KiCad Gerber file defines, in
// millimetres.
double dxft_gerber_stroke(const std::string& gerber)
{
    const std::string text = frame_test::read_file(gerber);
    const std::size_t at = text.find("%ADD");
    double d = 0;
    int code = 0;
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "%%ADD%dC,%lf", &code, &d) != 2)
        return -1;
    return d;
}

}  // namespace

// ezdxf's drawings in R12, R2000, R2010 and R2018, in millimetres, inches
// and without a unit (tests/data/dxf/valid/make_valid.py): each imports
// with no word but the unit it took for one without a unit (an assumption,
// no fault), its geometry's centre-lines span what ezdxf's own extents say,
// in the drawing's unit, and its layers written as Gerber files open in
// gerbv.
TEST_F(DxfTest, EzdxfDrawingsOfEachVersionAndUnitImportAtTheirSize)
{
    std::istringstream oracle(frame_test::read_file(dxft_fixture("valid/oracle.txt")));
    std::string name, version, unit;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int files = 0;
    frame_test::TempDir dir;
    while (oracle >> name >> version >> unit >> xmin >> ymin >> xmax >> ymax) {
        SCOPED_TRACE(name);
        ++files;
        const std::size_t from = plat::ui_log().size();
        if (unit == "none")
            plat::expect_box(name + " does not say which unit its coordinates are in; they were read in millimetres.",
                             plat::IDOK);
        dxft_import_drawn(state, dxft_fixture("valid/" + name));
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_EQ(dxft_boxes_since(from).size(), unit == "none" ? 1u : 0u) << plat::ui_log_text();
        const double per_unit = unit == "in" ? 12700000.0 : 500000.0;
        const DxftBox box = dxft_geometry_box(state);
        ASSERT_TRUE(box.set);
        const double tolerance = 1e-4 * (xmax - xmin) * per_unit;
        EXPECT_NEAR(box.xmin, xmin * per_unit, tolerance);
        EXPECT_NEAR(box.ymin, ymin * per_unit, tolerance);
        EXPECT_NEAR(box.xmax, xmax * per_unit, tolerance);
        EXPECT_NEAR(box.ymax, ymax * per_unit, tolerance);
        EXPECT_EQ(dxft_count(state, kItemText), 1);
        dxft_gerbers_open(state, dir);
    }
    EXPECT_EQ(files, 10);
}

// KiCad 6's DXF plots of its demo boards (written by the HPGL corpus's
// scripts/corpus/plot_kicad.py): each imports with no word (KiCad names its unit by
// $MEASUREMENT), and a board outline spans what KiCad's own Gerber file of
// it says.
TEST_F(DxfTest, KicadPlotsImportAndTheOutlineSpansKicadsGerber)
{
    frame_test::TempDir dir;
    const struct {
        const char* dxf;
        const char* gerber;  // KiCad's Gerber of the outline, or null
    } plots[] = {
        {"ecc83-pp-Edge_Cuts.dxf", "ecc83-pp-Edge_Cuts.gbr"},
        {"microwave-Edge_Cuts.dxf", "microwave-Edge_Cuts.gbr"},
        {"pic_programmer-Edge_Cuts.dxf", "pic_programmer-Edge_Cuts.gbr"},
        {"ecc83-pp-F_Cu.dxf", nullptr},
    };
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.dxf);
        const std::size_t from = plat::ui_log().size();
        dxft_import_drawn(state, dxft_fixture(std::string("valid/kicad/") + plot.dxf));
        ASSERT_TRUE(dxft_boxes_since(from).empty()) << plat::ui_log_text();
        const DxftBox box = dxft_geometry_box(state);
        ASSERT_TRUE(box.set);
        if (plot.gerber) {
            const DxftBox gerber = dxft_gerber_box(dxft_fixture(std::string("valid/kicad/") + plot.gerber));
            ASSERT_TRUE(gerber.set);
            // KiCad's DXF gives each stroke's outline, its Gerber the
            // stroke's centre-line and its aperture
            const double stroke = dxft_gerber_stroke(dxft_fixture(std::string("valid/kicad/") + plot.gerber));
            ASSERT_GT(stroke, 0);
            EXPECT_NEAR((box.xmax - box.xmin) / 500000.0, gerber.xmax - gerber.xmin + stroke, 0.01);
            EXPECT_NEAR((box.ymax - box.ymin) / 500000.0, gerber.ymax - gerber.ymin + stroke, 0.01);
        } else {
            EXPECT_GT(dxft_count(state, kItemPoly) + dxft_count(state, kItemLine), 10);
        }
        dxft_gerbers_open(state, dir);
    }
}

namespace {
// The command toolbar open or closed, a replacing import numbers the
// drawing's layers alike: the toolbar's layer list, refilled while the
// import's meter lets messages through and the design's layer list is
// still empty, makes no layer of its own. A line mapped onto a design layer
// by number lands there too.
TEST_F(DxfTest, ReplacingImportNumbersLayersAlikeWithTheToolbarOpen)
{
    const std::string path = home.file("two_layers.dxf");
    frame_test::write_file(path,
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n0\nLAYER\n2\nA\n70\n0\n"
                           "0\nLAYER\n2\nB\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "0\nLINE\n8\nB\n10\n0\n20\n1\n11\n1\n21\n1\n"
                           "0\nENDSEC\n0\nEOF\n");
    auto layers = [&] {
        std::string out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            out += std::to_string(lyr_number(l)) + ":" + l->name + " ";
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            out += "y" + std::to_string(vtx_first(it->u.line.vertices)->y) + "@" + std::to_string(lyr_number(it->layer)) + " ";
        return out;
    };
    // B mapped onto design layer 2 (number 1) by the macro's mapping command
    auto mapped = [&] {
        if (DxfModel* m = dxf_current_model())
            if (DxfLayer* b = dxf_layer_find(m, "B")) {
                b->mapped = 1;
                b->first_number = 1;
            }
    };
    state->ready = state->ready2 = 1;
    std::string closed[2], open[2];
    for (int toolbar = 0; toolbar < 2; ++toolbar) {
        if (toolbar)
            ui_toolbar_toggle(state, 0);
        ASSERT_EQ(state->window->toolbar != nullptr, toolbar == 1);
        std::string* out = toolbar ? open : closed;
        import(path);
        out[0] = layers();
        import(path, mapped);
        out[1] = layers();
        // the toolbar lists what the design holds and nothing more
        if (toolbar) {
            const int listed = int(plat::SendDlgItemMessage(state->window->toolbar, 1104, plat::CB_GETCOUNT, 0, 0));
            EXPECT_EQ(listed, lyr_count(state->current_list));
            ui_toolbar_close(state);
        }
    }
    EXPECT_EQ(closed[0], "1:A 2:B y0@1 y500000@2 ");
    EXPECT_EQ(open[0], closed[0]);
    EXPECT_EQ(open[1], closed[1]);
    EXPECT_NE(closed[1].find("y500000@1"), std::string::npos) << closed[1];
}
}  // namespace
