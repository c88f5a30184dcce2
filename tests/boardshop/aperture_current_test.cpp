// The current aperture: both drawing-attribute records take the index and
// give up their line width; the Symbol editor reads its own record.
#include <gtest/gtest.h>

#include <memory>

#include "aperture/aperture.h"
#include "frame/frame.h"

namespace {

TEST(ApertureCurrent, SetGoesToBothRecordsAndDropsWidths)
{
    auto app = std::make_unique<AppState>();
    DrawAttr attr{};
    DrawAttrEx attr_ex{};
    attr.width = 2540;
    attr_ex.width = 1270;
    attr_ex.dcode = 3;
    app->attr = &attr;
    app->attr_ex = &attr_ex;
    app->current_editor = kEditorCam;

    ASSERT_EQ(apt_set_current(app.get(), 5), 1);
    EXPECT_EQ(attr.dcode, 5);
    EXPECT_EQ(attr_ex.dcode, 5);
    EXPECT_EQ(attr.width, -1);
    EXPECT_EQ(attr_ex.width, -1);

    attr_ex.dcode = 9;
    EXPECT_EQ(apt_current_dcode(app.get()), 5);
    app->current_editor = kEditorSymbol;
    EXPECT_EQ(apt_current_dcode(app.get()), 9);

    EXPECT_EQ(apt_current_dcode(nullptr), -1);
    EXPECT_EQ(apt_set_current(nullptr, 1), 0);
}

} // namespace
