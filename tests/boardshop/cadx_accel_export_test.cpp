// ACCEL ASCII export through its entry: drawn items as the format writes
// them, free pads and vias with their styles, placements and component
// definitions of small designs; the sample board's file passes the
// independent checker (tests/tools/accel_check.py) in both flavours and
// leaves no scratch file; a refused or failed export leaves the target as
// it was.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx_accel_test_util.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "design_fixture.h"
#include "display/text/text_style.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/tempfile.h"
#include "plat/testdriver.h"

namespace {

constexpr std::int32_t kAxMil = 12700;  // database units

bool ax_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int ax_count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The scratch files of the CAD writers left in the temporary folder.
int ax_scratch_files()
{
    int n = 0;
    if (DIR* d = opendir(plat::temp_directory().c_str())) {
        while (dirent* e = readdir(d))
            n += std::strncmp(e->d_name, "CX", 2) == 0;
        closedir(d);
    }
    return n;
}

// The checker's verdict on a file: "OK" or its faults.
std::string ax_checked(const std::string& path)
{
    const std::string command = std::string(KORVEL_PYTHON) + " '" + KORVEL_SOURCE_DIR + "tests/tools/accel_check.py' '" +
                                path + "' 2>&1";
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

class AccelExport : public design_test::StartedDesign {
protected:
    FootprintDef dip_{};
    ListHead dip_pins_{};
    LayerRec* top_ = nullptr;
    LayerRec* bottom_ = nullptr;
    int round_ = -1;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 1;
        undo_set_recording(0);
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            if (l->type == 0 || l->type == 3)
                lyr_put_type(l, 4);
        top_ = layer(0, 0, "Top");
        bottom_ = layer(1, 3, "Bottom");
        round_ = apt_table_find_or_add_shape(state->apertures, kAptRound, 60 * kAxMil, 60 * kAxMil, 0.0, nullptr,
                                             nullptr);
        ASSERT_GE(round_, 0);
    }
    void TearDown() override
    {
        app_job_reset(state);
        itm_list_delete_and_free(state, dip_.graphics, 0);
        itm_list_delete_and_free(state, dip_.refdes_items, 0);
        while (dip_pins_.first)
            pin_delete(state, &dip_pins_, static_cast<CompPin*>(dip_pins_.first));
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, type);
        str_copy_n(l->name, name, sizeof l->name);
        return l;
    }
    void line(LayerRec* on, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        ListHead* vertices = vtx_list_new();
        vtx_append(vertices, x1, y1, 0);
        vtx_append(vertices, x2, y2, 0);
        const DrawAttr attr{on, -1, 0, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), vertices, &attr, nullptr, 1), nullptr);
    }
    // A through padstack, round on Top and Bottom.
    Padstack* through()
    {
        Padstack* p = pst_nth(state->padstack_tables[0], 0);
        pst_set_layer_dcode(p, top_, round_);
        pst_set_layer_dcode(p, bottom_, round_);
        p->in_use = 1;
        return p;
    }
    // A component on the DIP footprint (pins 1, 2 and A3).
    Component* part(const char* refdes, const char* device, std::int32_t x, std::int32_t y, double rotation,
                    int mirror)
    {
        Padstack* p = through();
        if (!dip_pins_.first) {
            std::strcpy(dip_.name, "DIP");
            for (const auto& [name, px] : {std::pair{"1", 0}, {"2", 100}, {"A3", 200}})
                pin_create(state, &dip_pins_, p, px * kAxMil, 0, 2, -1, 0, name);
            dip_.pins = &dip_pins_;
        }
        ListHead pins{};
        for (const auto& [name, px] : {std::pair{"1", 0}, {"2", 100}, {"A3", 200}})
            pin_create(state, &pins, p, px * kAxMil, 0, 2, -1, 0, name);
        Component* c = cmp_create(state, dsn_component_list(state), &dip_, x, y, rotation, mirror, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, refdes);
        cmp_set_device_name(c, device);
        return c;
    }
    std::string path(const char* name) { return home.file(name); }
    std::string exported(const char* name = "board.pcb", int accel = 1)
    {
        const std::string file = path(name);
        EXPECT_EQ(accel_export_file(state, file.c_str(), accel), 1);
        EXPECT_TRUE(plat::unused_expectations().empty());
        return frame_test::read_file(file);
    }
};

// ---- items ----

TEST_F(AccelExport, ItemsAsTheFormatWritesThem)
{
    accel_writer_bind(state);
    g_accelx.ox = g_accelx.oy = 0;
    const DrawAttr attr{top_, -1, 0, 1 * kAxMil};
    ListHead* list = dsn_item_list(state);
    // a rectangle item, as a design file can hold one
    Item* rect = itm_add_rect_line(state, list, 0, 0, 10 * kAxMil, 20 * kAxMil, &attr, nullptr, 1);
    ASSERT_NE(rect, nullptr);
    vtx_list_free(rect->u.line.vertices, 1);
    rect->kind = kItemRect;
    rect->width = 1 * kAxMil;
    itm_rect_set(rect, 0, 0, 10 * kAxMil, 20 * kAxMil);
    Item* circle = itm_add_circle(state, list, 100 * kAxMil, 100 * kAxMil, 50 * kAxMil, &attr, nullptr, 1);
    ListHead* square = vtx_list_new();
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})
        vtx_append(square, x * kAxMil, y * kAxMil, 0);
    Item* poured = itm_add_poly(state, list, square, &attr, 1, 0, nullptr, 1);
    ASSERT_NE(poured, nullptr);
    ListHead* hole = vtx_list_new();
    for (const auto& [x, y] : {std::pair{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}})
        vtx_append(hole, x * kAxMil, y * kAxMil, 0);
    ASSERT_NE(itm_poly_append(itm_poly_void_list(poured), hole, &attr, -1, 0), nullptr);
    TextStyle style = state->settings->text_style;
    style.height = 50 * kAxMil;
    TextStyle* shared = style_get_from(state, &style);
    Item* text = itm_add_text(state, list, "AB\rCD", 300 * kAxMil, 300 * kAxMil, 300 * kAxMil, 300 * kAxMil, shared,
                              &attr, nullptr, 1);
    style_release(state, shared);
    ASSERT_NE(text, nullptr);

    const auto written = [&](Item* item, int footprint) {
        std::FILE* f = std::tmpfile();
        EXPECT_EQ(accel_write_item(state, item, 2, 1, 0, 0, footprint, state->apertures, f), 0);
        const std::string out = accel_test::text_of(f);
        std::fclose(f);
        return out;
    };
    EXPECT_EQ(written(rect, 0),
              "  (LINE (PT 0 0) (PT 0 20) (WIDTH 1) )\n  (LINE (PT 0 20) (PT 10 20) (WIDTH 1) )\n"
              "  (LINE (PT 0 0) (PT 10 0) (WIDTH 1) )\n  (LINE (PT 10 0) (PT 10 20) (WIDTH 1) )\n");
    EXPECT_EQ(written(circle, 0),
              "  (ARC (PT 100 100) (RADIUS 50) (STARTANGLE 360.000000) (SWEEPANGLE 360.000000) (WIDTH 1) )\n");
    const std::string pour = written(poured, 0);
    EXPECT_EQ(pour.rfind("  (COPPERPOUR\n    (POURTYPE SOLIDPOUR)\n", 0), 0u) << pour;
    EXPECT_TRUE(ax_has(pour, "    (FILLPOLY (ROTATION 0.0)\n")) << pour;
    EXPECT_EQ(ax_count(pour, "(POLY\n"), 2) << pour;  // the outline and its void
    EXPECT_EQ(ax_count(pour, "(FIRST TRUE)"), 2) << pour;
    EXPECT_EQ(ax_count(pour, "(VERTEX "), 10) << pour;  // closing vertices included
    EXPECT_TRUE(ax_has(pour, "    (POURBACKOFF 5)\n")) << pour;
    // in a footprint the same polygon is a polygon, its void left out
    const std::string in_footprint = written(poured, 1);
    EXPECT_EQ(in_footprint.rfind("  (POLY\n", 0), 0u) << in_footprint;
    EXPECT_EQ(ax_count(in_footprint, "(PT "), 4) << in_footprint;

    const std::string t = written(text, 0);
    Box box{};
    txt_extents(&box, "AB\rCD", itm_text_style(text), 300 * kAxMil, 300 * kAxMil, 300 * kAxMil, 300 * kAxMil);
    std::string anchor = std::string("(PT ") + unit_format_db_cur_trimmed(state, box.minx);
    anchor += std::string(" ") + unit_format_db_cur_trimmed(state, box.maxy) + ")";
    EXPECT_EQ(t.rfind(std::string("  (TEXT ") + anchor + " \"AB\\r\\nCD\" (TEXTSTYLEREF \"T:H50W1\")", 0), 0u) << t;
    EXPECT_TRUE(ax_has(t, "(JUSTIFY UPPERLEFT))\n")) << t;
    EXPECT_FALSE(ax_has(t, "ROTATION")) << t;

    // left out with their flags (each reported at the end of an export): a
    // pattern-filled polygon without fill lines, a text whose style has no font
    ListHead* outline = vtx_list_new();
    for (const auto& [x, y] : {std::pair{0, 0}, {50, 0}, {50, 50}, {0, 0}})
        vtx_append(outline, x * kAxMil, y * kAxMil, 0);
    Item* unfilled = itm_add_poly(state, list, outline, &attr, 1, 1, nullptr, 1);
    ASSERT_NE(unfilled, nullptr);
    g_accelx.skipped_fill = g_accelx.unstyled = 0;
    EXPECT_EQ(written(unfilled, 0), "");
    EXPECT_EQ(g_accelx.skipped_fill, 1);
    TextStyle fontless = state->settings->text_style;
    fontless.font = nullptr;
    TextStyle* bare = style_get_from(state, &fontless);
    Item* unstyled = itm_add_text(state, list, "X", 0, 0, 0, 0, bare, &attr, nullptr, 1);
    style_release(state, bare);
    ASSERT_NE(unstyled, nullptr);
    EXPECT_EQ(written(unstyled, 0), "");
    EXPECT_EQ(g_accelx.unstyled, 1);
    accel_export_release();
}

// ---- pads, vias and their styles ----

TEST_F(AccelExport, FreePadsAreViasWhenTheirShapesAllowIt)
{
    const int octagon = apt_table_find_or_add_shape(state->apertures, kAptOctagon, 80 * kAxMil, 80 * kAxMil, 0.0,
                                                    nullptr, nullptr);
    ASSERT_GE(octagon, 0);
    int flag = 0;
    ListHead* pads = pad_list_of_editor(state, &flag);
    ASSERT_NE(pad_create_plain(state, pads, 1000 * kAxMil, 1000 * kAxMil, top_, round_), nullptr);
    ASSERT_NE(pad_create_plain(state, pads, 2000 * kAxMil, 1000 * kAxMil, top_, octagon), nullptr);
    NetRec* gnd = net_find_or_create(state, "GND");
    ASSERT_NE(via_create(state, net_vias(gnd), 1500 * kAxMil, 1500 * kAxMil, through(), gnd), nullptr);

    const std::string text = exported();
    EXPECT_EQ(ax_checked(path("board.pcb")), "OK\n");
    // the octagon: a pad with a pad style; the round pad and the via: vias
    EXPECT_EQ(ax_count(text, "(PAD (PADNUM "), 1) << text;
    EXPECT_EQ(ax_count(text, "(VIA (VIASTYLEREF \"VIA:"), 2) << text;
    EXPECT_TRUE(ax_has(text, "(NETNAMEREF \"GND\"))\n")) << text;
    const std::size_t pad = text.find("(PAD (PADNUM ");
    const std::size_t ref = text.find("(PADSTYLEREF \"P:Pad_", pad);
    ASSERT_NE(ref, std::string::npos);
    const std::string style = text.substr(ref + 14, text.find('"', ref + 15) - ref - 14);
    EXPECT_TRUE(ax_has(text, "  (PADSTYLEDEF \"" + style + "\"\n")) << style;
    // a style without a Bottom entry: an empty ellipse on layer 2
    EXPECT_TRUE(ax_has(text, "(VIASHAPE (LAYERNUMREF 2) (VIASHAPETYPE ELLIPSE) (SHAPEWIDTH 0) (SHAPEHEIGHT 0))\n"))
        << text;
    EXPECT_TRUE(ax_has(text, "(VIASHAPE (LAYERNUMREF 1) (VIASHAPETYPE ELLIPSE) (SHAPEWIDTH 60) (SHAPEHEIGHT 60))\n"))
        << text;
}

// A loose pad on a via's own layer is a free pad of its own: its style holds
// only its layer, not the mask pad there that the via's style took nor a
// hole, so it reads back as that pad and not as a second via.
TEST_F(AccelExport, FreePadOnAViasLayerHoldsItsOwnLayerOnly)
{
    const int octagon = apt_table_find_or_add_shape(state->apertures, kAptOctagon, 80 * kAxMil, 80 * kAxMil, 0.0,
                                                    nullptr, nullptr);
    const int mask = apt_table_find_or_add_shape(state->apertures, kAptRound, 70 * kAxMil, 70 * kAxMil, 0.0,
                                                 nullptr, nullptr);
    ASSERT_GE(octagon, 0);
    ASSERT_GE(mask, 0);
    LayerRec* mask_top = layer(2, 11, "MaskTop");
    int flag = 0;
    ListHead* pads = pad_list_of_editor(state, &flag);
    ASSERT_NE(via_create(state, dsn_via_list(state), 1000 * kAxMil, 1000 * kAxMil, through(), nullptr), nullptr);
    // both in the layers' pad index, where the export looks for them
    ASSERT_NE(pad_create(state, pads, 1000 * kAxMil, 1000 * kAxMil, top_, octagon, nullptr, 1), nullptr);
    ASSERT_NE(pad_create(state, pads, 1000 * kAxMil, 1000 * kAxMil, mask_top, mask, nullptr, 1), nullptr);

    const std::string text = exported();
    EXPECT_EQ(ax_checked(path("board.pcb")), "OK\n");
    // the mask pad is the via's: written once, in its style
    EXPECT_EQ(ax_count(text, "(LAYERNUMREF 4) (VIASHAPETYPE ELLIPSE) (SHAPEWIDTH 70)"), 1) << text;
    EXPECT_EQ(ax_count(text, "(LAYERNUMREF 4) (PADSHAPETYPE ELLIPSE) (SHAPEWIDTH 70)"), 0) << text;
    EXPECT_EQ(ax_count(text, "(PAD (PADNUM "), 1) << text;
    const std::size_t ref = text.find("(PADSTYLEREF \"P:Pad_", text.find("(PAD (PADNUM "));
    ASSERT_NE(ref, std::string::npos);
    const std::string style = text.substr(ref + 14, text.find('"', ref + 15) - ref - 14);
    const std::size_t def = text.find("  (PADSTYLEDEF \"" + style + "\"\n");
    ASSERT_NE(def, std::string::npos) << style;
    const std::string body = text.substr(def, text.find("\n  )\n", def) - def);
    EXPECT_TRUE(ax_has(body, "(HOLEDIAM 0)")) << body;
    EXPECT_TRUE(ax_has(body, "(PADSHAPE (LAYERNUMREF 1) (PADSHAPETYPE POLYGON)")) << body;
    EXPECT_FALSE(ax_has(body, "(LAYERNUMREF 4)")) << body;
}

// ---- placements and component definitions ----

TEST_F(AccelExport, PlacementsAndDefinitionsByDeviceName)
{
    part("u1", "7400", 1000 * kAxMil, 1000 * kAxMil, 0.0, 0);
    Component* u2 = part("U2", "7402", 2000 * kAxMil, 1000 * kAxMil, 90.0, 2);
    Component* u3 = part("U3", "", 3000 * kAxMil, 1000 * kAxMil, 0.0, 0);
    // U3's pin 2 has a square pad of its own
    const int square = apt_table_find_or_add_shape(state->apertures, kAptSquare, 70 * kAxMil, 70 * kAxMil, 0.0,
                                                   nullptr, nullptr);
    Padstack* other = pst_nth(state->padstack_tables[0], 1);
    pst_set_layer_dcode(other, top_, square);
    pst_set_layer_dcode(other, bottom_, square);
    other->in_use = 1;
    pin_set_padstack(cad_pin_by_name(u3->pins, "2"), other);
    // U2's reference designator and device name as texts about the placement
    TextStyle style = state->settings->text_style;
    style.height = 50 * kAxMil;
    TextStyle* shared = style_get_from(state, &style);
    const DrawAttr attr{top_, -1, 0, 1 * kAxMil};
    ASSERT_NE(itm_add_text(state, u2->refdes_items, "U2", 0, 100 * kAxMil, 0, 100 * kAxMil, shared, &attr, nullptr, 0),
              nullptr);
    ASSERT_NE(itm_add_text(state, u2->device_items, "7402", 0, -100 * kAxMil, 0, -100 * kAxMil, shared, &attr,
                           nullptr, 0),
              nullptr);
    style_release(state, shared);
    Box box{};
    txt_extents(&box, "U2", itm_text_style(static_cast<Item*>(u2->refdes_items->first)), 0, 100 * kAxMil, 0,
                100 * kAxMil);
    NetRec* sig = net_find_or_create(state, "SIG");
    ASSERT_EQ(cad_connect_pin(state, sig, "u1", "1"), 0);
    ASSERT_EQ(cad_connect_pin(state, sig, "U2", "A3"), 0);

    const std::string text = exported();
    EXPECT_EQ(ax_checked(path("board.pcb")), "OK\n");
    for (const char* name : {"7400", "7402", "DIP"})
        EXPECT_EQ(ax_count(text, std::string("  (COMPDEF \"") + name + "\"\n"), 1) << name;
    EXPECT_EQ(ax_count(text, "(NUMTYPE ALPHABETIC)"), 3) << text;
    EXPECT_TRUE(ax_has(text, "      (NUMPINS 3)\n")) << text;
    EXPECT_TRUE(ax_has(text, "(REFDESPREFIX \"U\")")) << text;
    EXPECT_TRUE(ax_has(text, "    (COMPPIN \"A3\" (PARTNUM 1) (SYMPINNUM 0) (GATEEQ 0) (PINEQ 0))\n")) << text;
    EXPECT_TRUE(ax_has(text, "        (PADNUM 3) (COMPPINREF \"A3\")\n")) << text;
    // the flipped and turned part's pads read as the footprint's own in its
    // frame: it is placed with the one pattern; the part with a pad of its
    // own has a second pattern
    EXPECT_EQ(ax_count(text, "(PATTERNDEF "), 2) << text;
    EXPECT_TRUE(ax_has(text, "  (PATTERNDEF \"DIP_2\"\n    (ORIGINALNAME \"DIP\")\n")) << text;
    EXPECT_TRUE(ax_has(text, "(PATTERN (PATTERNREF \"DIP\") (REFDESREF \"U2\")")) << text;
    EXPECT_TRUE(ax_has(text, "(PATTERN (PATTERNREF \"DIP_2\") (REFDESREF \"U3\")")) << text;
    // side 2 turned by 90: 270 and flipped; the reference designator in upper case
    const std::size_t at_u2 = text.find("(REFDESREF \"U2\")");
    EXPECT_EQ(text.substr(text.find(')', text.find("(PT ", at_u2)) + 1, 35), " (ROTATION 270.0) (ISFLIPPED TRUE)\n") << text;
    // side 2: the box's sides exchanged and the mirror sense inverted, the x
    // negated, then turned by 90 (left, top to -top, -left)
    std::string attr_line = std::string("\n      (ATTR \"RefDes\" \"U2\" (PT ") +
                            unit_format_db_cur_trimmed(state, -box.maxy);
    attr_line += std::string(" ") + unit_format_db_cur_trimmed(state, -box.minx) +
                 ") (ROTATION 270.0) (ISFLIPPED TRUE) (ISVISIBLE TRUE) (JUSTIFY UPPERLEFT) (TEXTSTYLEREF \"T:H50W1\"))";
    EXPECT_TRUE(ax_has(text, attr_line)) << attr_line << "\n" << text;
    EXPECT_TRUE(ax_has(text, "(ATTR \"Type\" \"7402\" (PT ")) << text;
    EXPECT_TRUE(ax_has(text, "(ISVISIBLE FALSE) (JUSTIFY UPPERLEFT) (TEXTSTYLEREF \"T:H50W1\"))\n    )\n")) << text;
    EXPECT_TRUE(ax_has(text, "(COMPINST \"U1\"\n")) << text;
    EXPECT_TRUE(ax_has(text, "    (NODE \"U1\" \"1\")\n    (NODE \"U2\" \"A3\")\n")) << text;
}

// The pattern definition: pads and drawn contents about the footprint's
// anchor, the RefDes attribute at its text's own point with an empty value.
TEST_F(AccelExport, PatternDefinitionsHoldTheFootprintAboutItsAnchor)
{
    LayerRec* silk = layer(2, 7, "Silk");
    part("U1", "7400", 1000 * kAxMil, 1000 * kAxMil, 0.0, 0);
    dip_.anchor_x = 10 * kAxMil;
    dip_.graphics = lst_new_counted();
    dip_.refdes_items = lst_new_counted();
    ListHead* vertices = vtx_list_new();
    vtx_append(vertices, 0, 0, 0);
    vtx_append(vertices, 100 * kAxMil, 0, 0);
    const DrawAttr attr{silk, -1, 0, 1 * kAxMil};
    ASSERT_NE(itm_add_line(state, dip_.graphics, vertices, &attr, nullptr, 0), nullptr);
    TextStyle style = state->settings->text_style;
    style.height = 50 * kAxMil;
    TextStyle* shared = style_get_from(state, &style);
    Item* refdes = itm_add_text(state, dip_.refdes_items, "U?", 0, 200 * kAxMil, 0, 200 * kAxMil, shared, &attr,
                                nullptr, 0);
    style_release(state, shared);
    ASSERT_NE(refdes, nullptr);
    Box box{};
    txt_extents(&box, "U?", itm_text_style(refdes), 0, 200 * kAxMil, 0, 200 * kAxMil);

    const std::string text = exported();
    EXPECT_EQ(ax_checked(path("board.pcb")), "OK\n");
    EXPECT_TRUE(ax_has(text, "      (PAD (PADNUM 1) (PADSTYLEREF \"P:Pad_0\") (PT -10 0))\n")) << text;
    EXPECT_TRUE(ax_has(text, "      (PAD (PADNUM 3) (PADSTYLEREF \"P:Pad_0\") (PT 190 0))\n")) << text;
    std::string contents = "    (LAYERCONTENTS (LAYERNUMREF 6)      (LINE (PT -10 0) (PT 90 0) (WIDTH 1) )\n\n";
    contents += std::string("      (ATTR \"RefDes\" \"\" (PT ") + unit_format_db_cur_trimmed(state, box.minx);
    contents += std::string(" ") + unit_format_db_cur_trimmed(state, box.maxy) +
                ") (ISVISIBLE TRUE) (JUSTIFY UPPERLEFT) (TEXTSTYLEREF \"T:H50W1\"))\n    )\n  )\n";
    EXPECT_TRUE(ax_has(text, contents)) << contents << text;
}

// ---- the sample board ----

TEST_F(AccelExport, SampleBoardPassesTheCheckerInBothFlavoursWithoutScratchLeft)
{
    app_job_reset(state);
    std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    const int scratch = ax_scratch_files();
    const struct {
        int format;
        const char* name;
        const char* first;
    } cases[] = {{10, "demo-accel.pcb", "ACCEL_ASCII \""}, {9, "demo-tango.pcb", "TANGOPRO_ASCII \""}};
    for (const auto& c : cases) {
        const std::string file = path(c.name);
        ASSERT_EQ(cad_export_dispatch(state, c.format, file.c_str()), 1) << c.name;
        EXPECT_TRUE(plat::unused_expectations().empty());
        const std::string text = frame_test::read_file(file);
        EXPECT_EQ(text.rfind(c.first, 0), 0u) << c.name;
        EXPECT_EQ(ax_checked(file), "OK\n") << c.name;
        EXPECT_TRUE(ax_has(text, "(LIBRARY \"Library_1\"\n")) << c.name;
        EXPECT_TRUE(ax_has(text, "(PCBDESIGN \"PcbDesign_1\"\n")) << c.name;
    }
    EXPECT_EQ(ax_scratch_files(), scratch);
}

// ---- units ----

// The header says MIL for mils and MM otherwise: in inches and database
// units the coordinates are millimetres too (a 100 mil line is 2.54 mm).
TEST_F(AccelExport, CoordinatesFollowTheFileUnit)
{
    line(top_, 0, 0, 100 * kAxMil, 0);
    const struct {
        int unit;
        const char* fileunits;
        const char* line;
    } cases[] = {
        {0, "(FILEUNITS MIL)", "(LINE (PT 100.0 100.0) (PT 200.0 100.0)"},
        {1, "(FILEUNITS MM)", "(LINE (PT 10.00 10.00) (PT 12.54 10.00)"},
        {2, "(FILEUNITS MM)", "(LINE (PT 10.00 10.00) (PT 12.54 10.00)"},
        {3, "(FILEUNITS MM)", "(LINE (PT 10.00 10.00) (PT 12.54 10.00)"},
    };
    for (const auto& c : cases) {
        state->settings->unit_system = c.unit;
        state->settings->resolution = unit_default_resolution(c.unit);
        const std::string text = exported();
        EXPECT_TRUE(ax_has(text, c.fileunits)) << c.unit;
        EXPECT_TRUE(ax_has(text, c.line)) << c.unit << "\n" << text;
    }
}

// ---- refusals and failures ----

// Whatever stops the export, an existing target keeps every byte and the
// dispatcher reports the failure.
TEST_F(AccelExport, RefusedOrFailedExportLeavesTheTargetAsItWas)
{
    const std::string target = path("kept.pcb");
    const std::string earlier = "earlier export\r\nwith its bytes\n";
    const auto kept = [&](const char* why) {
        frame_test::write_file(target, earlier);
        EXPECT_EQ(cad_export_dispatch(state, 10, target.c_str()), 0) << why;
        EXPECT_TRUE(plat::unused_expectations().empty()) << why;
        EXPECT_EQ(frame_test::read_file(target), earlier) << why;
    };
    plat::expect_box("There is no data to export", plat::IDOK);
    kept("no data");
    line(top_, 0, 0, 100 * kAxMil, 0);
    lyr_put_type(bottom_, 4);
    plat::expect_box("needs a Top and a Bottom layer", plat::IDOK);
    kept("no Bottom layer");
    lyr_put_type(bottom_, 3);

    FootprintDef other{};
    std::strcpy(other.name, "SO");
    part("U1", "7400", 0, 0, 0.0, 0);
    Component* c = cmp_create(state, dsn_component_list(state), &other, 500 * kAxMil, 0, 0.0, 0, nullptr, nullptr);
    cmp_set_refdes(c, "U2");
    cmp_set_device_name(c, "7400");
    plat::expect_box("both use 7400", plat::IDNO);
    kept("device name on two footprints");
    cmp_set_device_name(c, "7401");

    // no scratch file can be made
    const std::string temp = plat::temp_directory();
    const std::string away = temp.substr(0, temp.size() - 1) + ".away";
    std::filesystem::rename(temp, away);
    plat::expect_box("could not be written", plat::IDOK);
    kept("no scratch file");
    // a pattern whose scratch file cannot be made fails, not left out
    cad_export_begin(state, &g_accelx.context, 2, 11);
    ASSERT_EQ(cad_export_components(state), 0);
    accel_writer_bind(state);
    plat::expect_box("could not be written", plat::IDOK);
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(accel_write_pattern_defs(state, 2, 1, f), 1);
    EXPECT_EQ(accel_test::text_of(f), "");
    std::fclose(f);
    accel_export_release();
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::filesystem::rename(away, temp);

    const std::string nowhere = path("missing/folder/x.pcb");
    plat::expect_box("missing/folder/x.pcb", plat::IDOK);
    EXPECT_EQ(cad_export_dispatch(state, 10, nowhere.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());

    // and once nothing stops it, the target is replaced
    EXPECT_EQ(exported("kept.pcb").rfind("ACCEL_ASCII \"", 0), 0u);
    app_job_reset(state);
}

}  // namespace
