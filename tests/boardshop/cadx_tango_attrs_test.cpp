// Tango PRO / ACCEL EDA import of attributes (visible reference-designator
// and type texts placed in a component's frame, the fixed order of their
// optional objects) and of plane areas on negative plane layers.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "cadx_tango_test_util.h"
#include "model/model.h"
#include "model/records.h"

namespace {

class TangoAttrs : public tango_test::ReaderTest {
protected:
    void SetUp() override
    {
        tango_test::ReaderTest::SetUp();
        layer = lyr_find(state->current_list, 6);
        AccelReader* reader = inside(
            "(textStyleDef \"(Default)\" (font (fontType Stroke) (fontFamily SanSerif) (fontFace \"Q\")"
            " (fontHeight 80) (strokeWidth 8)))");
        ASSERT_EQ(tango_read_text_style(reader), kAccelOk);
    }
    void TearDown() override
    {
        itm_list_delete_all(state, &refdes, 0);
        itm_list_delete_all(state, &types, 0);
        tango_test::ReaderTest::TearDown();
    }
    int read(const std::string& text, double rotation = 0, int mirror = 0)
    {
        AccelReader* reader = inside(text + " (NEXT)");
        const int status = tango_read_attr(reader, "U1", "7400", &refdes, &types, rotation, mirror, layer);
        int object = 0;
        if (status == kAccelOk) {
            EXPECT_EQ(accel_next_object(reader, &object), kAccelOk) << text;  // read to its end
            EXPECT_STREQ(reader->text, "NEXT") << text;
        }
        return status;
    }
    Item* first(ListHead& list) { return static_cast<Item*>(list.first); }
    LayerRec* layer = nullptr;
    ListHead refdes{}, types{};
};

TEST_F(TangoAttrs, OnlyVisibleAttributesInTheirOrderMakeTexts)
{
    const char* const skipped[] = {
        "(attr \"RefDes\" \"\" (pt 0 0) (isVisible False) (textStyleRef \"(Default)\"))",
        "(attr \"RefDes\" \"\" (pt 0 0) (textStyleRef \"(Default)\"))",
        "(attr \"RefDes\" \"\" (isVisible True) (rotation 90) (textStyleRef \"(Default)\"))",
        "(attr \"RefDes\" \"\" (isVisible True))",
        "(attr \"RefDes\")",
        "(attr \"Value\" \"10k\" (isVisible True) (textStyleRef \"(Default)\"))",
    };
    for (const char* text : skipped) {
        EXPECT_EQ(read(text), kAccelOk) << text;
        EXPECT_EQ(refdes.first, nullptr) << text;
        EXPECT_EQ(types.first, nullptr) << text;
    }
    plat::expect_box("Unknown justification (line 1)", plat::IDOK);
    EXPECT_EQ(read("(attr \"RefDes\" \"\" (isVisible True) (justify Diagonal) (textStyleRef \"(Default)\"))"),
              kAccelError);
    plat::expect_box("Unknown text style (line 1)", plat::IDOK);
    EXPECT_EQ(read("(attr \"RefDes\" \"\" (isVisible True) (textStyleRef \"Bold\"))"), kAccelError);
}

TEST_F(TangoAttrs, TextsArePlacedInTheComponentFrame)
{
    // a point of its own, turned back by the placement's rotation
    ASSERT_EQ(read("(attr \"RefDes\" \"\" (pt 100 0) (rotation 30) (isFlipped True) (isVisible True)"
                   " (justify UpperLeft) (textStyleRef \"(Default)\") (extra 1))",
                   90, 0),
              kAccelOk);
    Item* text = first(refdes);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->u.text.string, "U1");  // an empty value shows the label
    EXPECT_EQ(text->u.text.x, 0);
    EXPECT_EQ(text->u.text.y, -1270000);
    EXPECT_EQ(text->u.text.style->just, 9);
    EXPECT_NEAR(text->u.text.style->angle, 300.0, 1e-6);  // 30 - 90
    EXPECT_EQ(text->u.text.style->flags & kStyleMirror, kStyleMirror);

    // mirror mode 1: y negated, rotations added
    ASSERT_EQ(read("(attr \"Type\" \"74HC00\" (pt 0 50) (rotation 10) (isVisible True) (textStyleRef \"(Default)\"))",
                   20, 1),
              kAccelOk);
    text = first(types);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->u.text.string, "74HC00");
    EXPECT_EQ(text->u.text.x, 217182);   // 635000 sin 20, truncated
    EXPECT_EQ(text->u.text.y, -596704);  // -(635000 cos 20), truncated
    EXPECT_NEAR(text->u.text.style->angle, 30.0, 1e-6);

    // no point: the existing text's place, its mirror bit inverted by a flip
    ASSERT_EQ(read("(attr \"Type\" \" \" (isFlipped False) (isVisible True) (textStyleRef \"(Default)\"))", 0, 2),
              kAccelOk);
    text = first(types);
    EXPECT_EQ(text, types.last);  // the list holds that one text
    EXPECT_STREQ(text->u.text.string, "7400");
    EXPECT_EQ(text->u.text.x, 217182);
    EXPECT_EQ(text->u.text.y, -596704);
    EXPECT_EQ(text->u.text.style->flags & kStyleMirror, kStyleMirror);
}

TEST_F(TangoAttrs, PlaneAreasBelongToNegativePlanes)
{
    LayerRec* plane = lyr_find(state->current_list, 11);
    plane->type = 2;
    AccelReader* reader = inside(
        "(planeObj (width 10) (planeOutline (pt 0 0) (pt 100 0) (pt 100 100) (pt 0 100)) (netNameRef \"GND\") (x))");
    ListHead* items = dsn_item_list(state);
    ASSERT_EQ(tango_read_plane_obj(reader, items, plane, 1), kAccelOk);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    auto* area = static_cast<Item*>(net_items(gnd)->first);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->kind & 63, kItemPoly);
    EXPECT_EQ(area->u.poly.subtype, 2);
    EXPECT_EQ(area->layer, plane);
    auto* border = static_cast<Item*>(items->last);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->kind & 63, kItemLine);
    EXPECT_EQ(vtx_count(border->u.line.vertices), 5);
    EXPECT_EQ(border->aperture, apt_table_find_or_add_shape(state->apertures, 1, 127000, 127000, 0.0, nullptr, nullptr));

    const struct {
        const char* name;
        std::string text;
        LayerRec* layer;
        const char* box;
    } errors[] = {
        {"not a plane", "(planeObj (width 10))", layer, "plane area on layer"},
        {"no width", "(planeObj (planeOutline (pt 0 0)))", plane, "A plane area without a width (line 1)"},
        {"no outline", "(planeObj (width 10) (pcbLine (pt 0 0)))", plane, "A plane area without an outline"},
    };
    for (const auto& c : errors) {
        reader = inside(c.text);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_plane_obj(reader, items, c.layer, 1), kAccelError) << c.name;
    }
    // an outline without area fails without a message
    reader = inside("(planeObj (width 10) (pcbPoly (pt 0 0) (pt 10 0)))");
    EXPECT_EQ(tango_read_plane_obj(reader, items, plane, 1), kAccelError);
}

TEST_F(TangoAttrs, DimensionsGiveTheirDrawnObjects)
{
    ListHead* items = dsn_item_list(state);
    const int before = items->count;
    AccelReader* reader = inside(
        "(dimension (dimensionStyle 1)\n"
        " (dimDimLineGraphics (dimGraphics (dimGraphic (line (pt 0 0) (pt 100 0) (width 1)) (x 1))"
        "  (other 2) (dimGraphic (arc (pt 0 0) (radius 5) (startAngle 0) (sweepAngle 90) (width 1)))))\n"
        " (dimExtLineGraphics (notGraphics (line (pt 0 0) (pt 1 1))) (y))\n"
        " (dimTextGraphics (dimGraphics (dimGraphic (text (pt 0 0) \"10\" (textStyleRef \"(Default)\")))))\n"
        ") (NEXT)");
    ASSERT_EQ(tango_read_dimension(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(items->count - before, 3);  // line, arc, text; the other group passed over
    int object = 0;
    ASSERT_EQ(accel_next_object(reader, &object), kAccelOk);
    EXPECT_STREQ(reader->text, "NEXT");

    const struct {
        const char* name;
        std::string text;
        const char* box;
    } errors[] = {
        {"empty group", "(dimension (dimTextGraphics))", "A dimension part without DIMGRAPHICS (line 1)"},
        {"other drawn object", "(dimension (dimTextGraphics (dimGraphics (dimGraphic\n(via (pt 0 0))))))",
         "Unknown object in a dimension graphic (line 2)"},
    };
    for (const auto& c : errors) {
        reader = inside(c.text);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_dimension(reader, items, layer, 1), kAccelError) << c.name;
    }
}

}  // namespace
