// Pad snap: a slave pad within the tolerance of a master flash moves onto
// it in one step, one exactly on it or farther away stays; the dialog needs
// a slave layer, posts one "edit_padsnap@" per slave and remembers the
// tolerance in the settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Database units in one mil; a tolerance of 2 mils is posted as 25400.
constexpr std::int32_t kSnpMil = 12700;

// Layer 0 is the master and layer 1 the slave throughout; the macro and the direct calls name them
// by these numbers.
class ToolsPadSnap : public design_test::StartedDesign {
protected:
    LayerRec* master = nullptr;
    LayerRec* slave = nullptr;
    int d10 = -1;
    std::size_t mark = 0;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->ready = 1;
        state->command->id = 345;
        master = lyr_find(state->current_list, 0);
        slave = lyr_find(state->current_list, 1);
        ASSERT_TRUE(master && slave);
        master->type = 0;
        slave->type = 3;
        d10 = apt_index_of_dcode(10);
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kSnpMil, 10 * kSnpMil, 0.0, 0, nullptr, nullptr), 1);
    }
    // Pads go before the aperture table they refer to.
    void TearDown() override
    {
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // The pointer stays valid across a snap, which moves the pad in place, so tests read the new
    // position through it.
    PadNode* pad(LayerRec* l, std::int32_t x, std::int32_t y)
    {
        return pad_create(state, dsn_pad_list(state), x, y, l, d10, nullptr, 1);
    }
    std::vector<std::string> logged(const char* kind) const
    {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == kind)
                out.push_back(plat::ui_log()[i].text);
        return out;
    }
};

TEST_F(ToolsPadSnap, SlavePadsWithinTheToleranceMoveOntoTheMasterFlash)
{
    const std::int32_t tol = 2 * kSnpMil;
    const std::int32_t mx = 100 * kSnpMil, my = 200 * kSnpMil;
    const struct {
        const char* name;
        // The offset is measured as a straight distance: one mil each way is about 17961 units,
        // inside the 25400 allowed, while two mils each way is about 35921 and stays although each
        // axis alone would pass.
        std::int32_t dx, dy;
        bool moves;
    } rows[] = {
        {"exactly on the flash", 0, 0, false},
        {"at the tolerance", tol, 0, true},
        {"one unit beyond", 0, -tol - 1, false},
        {"diagonal within", kSnpMil, -kSnpMil, true},
        {"diagonal beyond the circle, inside the square", tol, tol, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's pads, which would otherwise offer a second master flash.
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        pad(master, mx, my);
        PadNode* p = pad(slave, mx + row.dx, my + row.dy);
        // Passes master 0, slave 1 and the tolerance, the same three values cln_pad_snap takes
        // below.
        cmd_macro_exec(state, 10635, 0, 1, tol, 0, 0, nullptr);
        EXPECT_EQ(p->x, row.moves ? mx : mx + row.dx);
        EXPECT_EQ(p->y, row.moves ? my : my + row.dy);
    }
    // missing layers and an empty master do nothing
    pad_list_delete_all(state, dsn_pad_list(state), 1);
    // One mil from where the master flash was, so it would move if that flash were still there.
    PadNode* alone = pad(slave, mx + kSnpMil, my);
    EXPECT_EQ(cln_pad_snap(state, 0, 1, tol), 0);
    EXPECT_EQ(cln_pad_snap(state, 0, 999, tol), 0);
    EXPECT_EQ(alone->x, mx + kSnpMil);
}

TEST_F(ToolsPadSnap, DialogNeedsASlaveAndRemembersTheTolerance)
{
    pad(master, 0, 0);
    // The setting is stored in mils and has to be written before the dialog opens, which reads it
    // to fill the tolerance field.
    ASSERT_EQ(ini_write("Preferences", "SnapPadTolerance", "3"), 1);
    mark = plat::ui_log().size();
    std::string shown;
    // Answers the first click on 1006, made while no slave is checked. The dialog stays open after
    // it, so the script can type 2, check the slave and click again.
    plat::expect_box("No slave layers have been designated!", plat::kDefaultButton);
    plat::expect_dialog("PAD_SNAP_DLG",
                        {plat::ui::call([&](plat::HWND d) {
                             char text[40] = "";
                             plat::GetDlgItemText(d, 1002, text, sizeof text);
                             shown = text;
                         }),
                         plat::ui::click(1006), plat::ui::type(1002, "2"), plat::ui::check(4002), plat::ui::click(1006)});
    cmd_edit_layers_snap_pad_to_pad(state);
    EXPECT_NO_UNEXPECTED_UI();
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(shown, std::string(unit_format_db_cur_trimmed(state, 3 * kSnpMil))) << "read from the settings file";
    // One checked slave gives one command: master 0, slave 1, and 2 mils * 12700 = 25400. The
    // refused first click posts nothing.
    EXPECT_EQ(logged("macro"), std::vector<std::string>{"edit_padsnap@ 0 1 25400"});
    char stored[40] = "";
    ini_read("Preferences", "SnapPadTolerance", "", stored, int(sizeof stored));
    // Compared as a number, so the way the value is written, such as trailing zeros, does not
    // matter.
    EXPECT_EQ(std::strtod(stored, nullptr), 2.0) << stored;
}

}  // namespace
