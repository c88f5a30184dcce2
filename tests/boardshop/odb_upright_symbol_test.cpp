// A quarter-turned design pad exported to ODB++ names the symbol of its
// upright aperture, which the turn comes back to through the orientation.
#include <gtest/gtest.h>

#include <string>

#include "aperture/aperture.h"
#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_attr.h"
#include "odb/odb_layer.h"
#include "odb/odb_layermap.h"
#include "odb/odb_step.h"
#include "odb_test_util.h"

namespace {

constexpr std::int32_t kOusInch = 12700000;
constexpr std::int32_t kOusMil = 12700;

std::string ous_root(const frame_test::TempDir& dir)
{
    std::string path = dir.path();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

class OdbUprightSymbol : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        odb_set_attr_dictionary(&dictionary);
        context.app = state;
        context.root_path.assign(ous_root(dir).c_str());
        context.temp_path.assign(ous_root(temp).c_str());
        context.layer_map.bind(state);
    }
    void TearDown() override
    {
        odb_set_attr_dictionary(nullptr);
        design_test::StartedDesign::TearDown();
    }
    frame_test::TempDir dir, temp;
    OdbAttrDictionary dictionary;
    OdbJobContext context;
};

}  // namespace

// Only the turned rectangle is in the table: the export adds its upright
// copy and names that one's symbol, once.
TEST_F(OdbUprightSymbol, QuarterTurnedPadNamesTheUprightAperturesSymbol)
{
    OdbMatrixLayer row;
    row.name.assign("top");
    row.type = kOdbSignal;
    ASSERT_EQ(1, context.layer_map.make_layer(&row));
    LayerRec* layer = row.design_layer ? row.design_layer : row.mapping->current;
    row.design_layer = layer;
    Aperture* rect = apt_create(kAptRectangle);
    apt_set_size_x(rect, 20 * kOusMil);
    apt_set_size_y(rect, 40 * kOusMil);
    apt_set_rotation(rect, 90);
    const int turned = apt_table_add(state->apertures, rect);
    apt_delete(rect);
    ASSERT_GE(turned, 0);
    pad_create(state, dsn_pad_list(state), kOusInch, 0, layer, turned, nullptr, 1);

    OdbLayer top(&context, &row);
    top.BeginSymbols(state);
    EXPECT_EQ(1, top.export_layer(state, 0));
    top.EndSymbols();
    const std::string text = odb_test::write_lines(&top.features);
    EXPECT_NE(std::string::npos, text.find("P 1.0000 0.0000 0 P")) << text;
    EXPECT_NE(std::string::npos, text.find(" 3\n")) << text;
    // the pad's symbol is an upright rectangle in the table
    int upright = -1;
    for (int i = 0; i <= apt_table_last_index(state->apertures); ++i) {
        Aperture* a = apt_table_get(state->apertures, i);
        if (i != turned && apt_type(a) == kAptRectangle && apt_rotation(a) == 0.0)
            upright = i;
    }
    EXPECT_GE(upright, 0) << text;
}
