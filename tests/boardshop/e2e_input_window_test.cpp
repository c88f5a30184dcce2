// Input that goes only where the person points, in a real window (Xvfb,
// driven with xdotool): in File > Import > DXF a click on the DXF Import
// dialog's Cancel while its Layer Mapping dialog is open does nothing, then
// or when the mapping closes; a double click on a row of the Layer List
// that closes the list sets the mapping and presses nothing beneath it;
// in Netlist Extract a click on OK of the Thru Hole Drill layer list, over
// Netlist Extract's own OK, closes the list alone. Skips where Xvfb,
// xdotool, xwd or ImageMagick is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e_window_util.h"

namespace {

using e2e_test::e2e_source;
using e2e_window::Spot;

// Places in the dialogs, in pixels from each dialog window's origin as
// xdotool gives it (the templates fix them).
constexpr Spot kE2iImportLayerMapping{98, 57};
constexpr Spot kE2iImportCancel{517, 491};
constexpr Spot kE2iMappingRow1One{159, 57};  // ">" of the first row
constexpr Spot kE2iMappingCancel{449, 319};
constexpr Spot kE2iListRow2{69, 64};  // over ">>>" of the mapping's second row
constexpr Spot kE2iExtractDrill{92, 244};
constexpr Spot kE2iListOk{82, 293};  // over Netlist Extract's OK

class E2iSession {
public:
    E2iSession(const xvfb_test::XvfbSession& x, std::string dir) : x_(x), dir_(std::move(dir)) {}

    // A click (or other xdotool click arguments) at a place of the named window.
    bool click(const std::string& name, Spot s, const std::string& how = "click 1") const
    {
        return e2e_window::click_in(x_, dir_ + "geometry.txt", "^" + name + "$", s, how);
    }
    bool shown(const std::string& name) const
    {
        return x_.run("xdotool search --onlyvisible --name '^" + name + "$' >/dev/null 2>&1") == 0;
    }
    void settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); }

private:
    const xvfb_test::XvfbSession& x_;
    std::string dir_;
};

TEST(E2eDisplay, ClicksActOnlyOnTheWindowUnderThemAndNotBeneathAClosingOne)
{
    xvfb_test::XvfbSession x(1280, 900);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    const std::string d = dir.file("");
    frame_test::write_file(d + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(d + "circles.dxf", frame_test::read_file(e2e_source("tests/data/dxf/circles_r12.dxf")));
    ASSERT_EQ(x.run(e2e_window::program_command(d, "demo.pcb")), 0);
    e2e_window::ProgramStop stop(d);
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name 'demo.pcb'", 90)) << "no main window";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(x.run("xdotool key Return"), 0);  // the start-up banner
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    E2iSession s(x, d);

    // File > Import > DXF, the file typed into the open dialog
    ASSERT_EQ(x.run("xdotool key alt+f sleep 0.7 key i sleep 0.7 key d"), 0);
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --onlyvisible --name '^Open$'", 20)) << "no open dialog";
    ASSERT_EQ(x.run("xdotool sleep 0.5 type circles.dxf; xdotool key Return"), 0);
    ASSERT_TRUE(s.click("DXF Import", kE2iImportLayerMapping));
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --onlyvisible --name '^DXF Layer Mapping$'", 20));

    // Cancel of the dialog beneath, then the mapping closed: the import stays open
    ASSERT_TRUE(s.click("DXF Import", kE2iImportCancel));
    s.settle();
    EXPECT_TRUE(s.shown("DXF Import")) << "the click on the disabled dialog acted";
    ASSERT_TRUE(s.click("DXF Layer Mapping", kE2iMappingCancel));
    s.settle();
    EXPECT_TRUE(s.shown("DXF Import")) << "the click on the disabled dialog acted when the mapping closed";

    // a double click on the Layer List's second row, which lies over ">>>"
    // of the mapping's second row: the list closes choosing it, nothing opens
    ASSERT_TRUE(s.click("DXF Import", kE2iImportLayerMapping));
    ASSERT_TRUE(s.click("DXF Layer Mapping", kE2iMappingRow1One));
    ASSERT_TRUE(s.click("Layer List", kE2iListRow2, "click --repeat 2 --delay 80 1"));
    s.settle();
    EXPECT_FALSE(s.shown("Layer List"));
    EXPECT_TRUE(s.shown("DXF Layer Mapping"));
    EXPECT_FALSE(s.shown("IMPORT Layer Mapping")) << "the second click pressed >>> beneath the list";
    EXPECT_FALSE(s.shown("Layer List")) << "the second click pressed > beneath the list";
    ASSERT_EQ(x.run("xdotool key Escape sleep 0.8 key Escape sleep 0.8"), 0);
    s.settle();
    EXPECT_FALSE(s.shown("DXF Import"));

    // Utilities > Netlist Extract, Thru Hole Drill, OK of the layer list
    ASSERT_EQ(x.run("xdotool key alt+u sleep 0.7 key e"), 0);
    ASSERT_TRUE(s.click("Netlist Extract", kE2iExtractDrill));
    ASSERT_TRUE(s.click("Layer List", kE2iListOk));
    s.settle();
    EXPECT_FALSE(s.shown("Layer List"));
    EXPECT_TRUE(s.shown("Netlist Extract")) << "OK of the list pressed the OK beneath it";
    ASSERT_EQ(x.run("xdotool key Escape"), 0);
    s.settle();
    EXPECT_FALSE(s.shown("Netlist Extract"));
    // the design open all along
    EXPECT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name 'demo.pcb'", 5));
}

}  // namespace
