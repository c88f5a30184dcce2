// The design into EDA data and components: footprints as packages (pin
// outlines from their apertures, the missing-shape question), outline items,
// the "$NONE$" net of unconnected pins, components with their rotation.
#include <gtest/gtest.h>

#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "model/records.h"
#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "plat/testdriver.h"
#include "design_fixture.h"
#include "odb_test_util.h"

namespace {

constexpr std::int32_t kOdbExpMil = 12700;

class OdbEdaExport : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        target.app = state;
        target.eda = &eda;
    }
    int aperture(int type, std::int32_t x, std::int32_t y)
    {
        return apt_table_find_or_add_shape(state->apertures, type, x, y, 0, nullptr, nullptr);
    }
    FootprintDef* footprint(const char* name)
    {
        return lib_fp_create(dsn_footprint_list(state, 0), name);
    }
    std::string written()
    {
        eda.source.assign("test");
        std::string text = odb_test::write_lines(&eda);
        return text.substr(text.find("HDR"));  // past the date
    }
    OdbEdaData eda;
    OdbEdaTarget target;
    OdbRecordList layers;
};

}  // namespace

TEST_F(OdbEdaExport, PinOutlinesFromTheirApertures)
{
    FootprintDef* fp = footprint("CHIP");
    const int square = aperture(2, 20 * kOdbExpMil, 20 * kOdbExpMil);
    const int rect = aperture(3, 10 * kOdbExpMil, 20 * kOdbExpMil);
    ASSERT_GE(rect, 0);
    pin_create(state, lib_fp_pins(fp), nullptr, -50 * kOdbExpMil, 0, 1, square, 0, "1");
    pin_create(state, lib_fp_pins(fp), nullptr, 50 * kOdbExpMil, 0, 1, rect, 0, "2");
    ASSERT_EQ(1, eda.from_design(&target, layers, false));
    const std::string text = written();
    EXPECT_NE(std::string::npos, text.find("PKG CHIP 0.1000")) << text;
    EXPECT_NE(std::string::npos, text.find("PIN 1 S -0.0500 0.0000 0.0000 U U\nSQ -0.0500 0.0000 0.0100\n")) << text;
    EXPECT_NE(std::string::npos, text.find("PIN 2 S 0.0500 0.0000 0.0000 U U\nRC 0.0450 -0.0100 0.0100 0.0200\n"))
        << text;
    // no outline items: the package's box after the nets
    EXPECT_EQ(std::string::npos, text.find("\nRC -0.0600"));
    eda.complete_packages();
    EXPECT_NE(nullptr, eda.package_at(0)->outlines.first());
}

TEST_F(OdbEdaExport, MissingShapeQuestionAnsweredNoIsNotAskedAgain)
{
    FootprintDef* fp = footprint("BARE");
    for (const char* name : {"1", "2", "3"})
        pin_create(state, lib_fp_pins(fp), nullptr, 0, 0, 2, -1, 0, name);
    plat::expect_box("A Footprint Pin has no shape.", plat::IDNO);
    ASSERT_EQ(1, eda.from_design(&target, layers, false));
    EXPECT_EQ(0, target.shape_warning);
    const std::string text = written();
    EXPECT_NE(std::string::npos, text.find("PIN 3 T 0.0000 0.0000 0.0000 U U\nCR 0.0000 0.0000 0.0025\n")) << text;
}

TEST_F(OdbEdaExport, NoNetsStillWritesNoneWithEveryPin)
{
    FootprintDef* fp = footprint("RES");
    const int round = aperture(1, 20 * kOdbExpMil, 20 * kOdbExpMil);
    pin_create(state, lib_fp_pins(fp), nullptr, 0, 0, 1, round, 0, "1");
    pin_create(state, lib_fp_pins(fp), nullptr, 100 * kOdbExpMil, 0, 1, round, 0, "2");
    Component* r1 = cmp_create(state, dsn_component_list(state), fp, 12700000, 0, 90, 0, lib_fp_pins(fp),
                               lib_fp_graphics(fp));
    cmp_set_refdes(r1, "R1");
    cmp_set_device_name(r1, "10K 5%");
    ASSERT_EQ(1, eda.from_design(&target, layers, false));
    const std::string text = written();
    EXPECT_NE(std::string::npos, text.find("NET $NONE$\nSNT TOP T 0 0\nSNT TOP T 0 1\n")) << text;

    OdbComponentsFile top;
    EXPECT_EQ(1, top.ExportComponent(&target, r1));
    const std::string cmp = odb_test::write_lines(&top);
    // a top component's angle negated into [0, 360); the part name made legal
    EXPECT_NE(std::string::npos, cmp.find("CMP 0 1.0000 0.0000 270.0000 N R1 10K_5_\n")) << cmp;
    EXPECT_NE(std::string::npos, cmp.find("TOP 1 1.0000 0.1000 0.0000 N 0 1 \"\"\n")) << cmp;
}

TEST_F(OdbEdaExport, OutlineItemsByKind)
{
    OdbOutlineList list;
    const DrawAttr attr{nullptr, -1, 0, 0};
    ListHead* items = lst_new_counted();
    ListHead* open = vtx_list_new();
    vtx_append(open, 0, 0, 0);
    vtx_append(open, kOdbExpMil, 0, 0);
    EXPECT_EQ(0, list.add_item(itm_line_append(items, open, &attr)));
    ListHead* closed = vtx_list_new();
    for (DbPoint p : {DbPoint{0, 0}, DbPoint{kOdbExpMil, 0}, DbPoint{0, kOdbExpMil}, DbPoint{0, 0}})
        vtx_append(closed, p.x, p.y, 0);
    EXPECT_EQ(1, list.add_item(itm_line_append(items, closed, &attr)));
    EXPECT_EQ(1, list.add_item(itm_circle_append(items, 0, 0, 10 * kOdbExpMil, &attr)));
    ASSERT_EQ(2, list.count());
    EXPECT_NE(nullptr, dynamic_cast<OdbOutlineContour*>(list.first()));
    auto* circle = dynamic_cast<OdbOutlineCircle*>(list.last());
    ASSERT_NE(nullptr, circle);
    EXPECT_DOUBLE_EQ(0.01, circle->radius);
    itm_list_free(items);
}
