// The ATG export of a small board through its set-up dialog, compared with
// a file worked out by hand: a pad at (1.00 in, 0.50 in) in mils at
// resolution 100 is X100000Y50000, pads of one size share an "O"
// definition, vias of one hole and pad share a "K" once a pad definition
// exists, a net without members keeps its number; the deformation line.
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kAtgMil = 12700;
constexpr int kAtgPad = 10;  // round 60 mils
constexpr int kAtgVia = 12;  // round 50 mils

// Net A: pads at (1000, 500) and (2000, 500), a via at (1500, 800); net B:
// a via at (3500, 800) and U1's surface pin at (3000, 500); net C: nothing.
// Drill hits of 30 mils at both vias (one half a mil off); a border line
// from (0, 0) to (4000, 2000); an alignment pin at (100, 100).
class TfAtg : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    ipc_test::GraphicLayers graphic;
    LayerRec* drill = nullptr;
    Padstack* via_stack = nullptr;
    NcToolTable* table = nullptr;
    NetRec* nets[3] = {};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        graphic.take(state);
        LayerRec* top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        LayerRec* bottom = lyr_put_type(lyr_find(state->current_list, 1), 3);
        LayerRec* border = lyr_put_type(lyr_find(state->current_list, 2), 6);
        drill = lyr_put_type(lyr_find(state->current_list, 3), 21);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAtgPad, 1, 60 * kAtgMil, 0, 0.0, nullptr, nullptr),
                  kAtgPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAtgVia, 1, 50 * kAtgMil, 0, 0.0, nullptr, nullptr),
                  kAtgVia);
        via_stack = pst_new();
        pst_set_layer_dcode(via_stack, top, kAtgVia);
        pst_set_layer_dcode(via_stack, bottom, kAtgVia);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            nets[i] = net_create(state, net_list(state), names[i]);
        pad_create(state, net_pads(nets[0]), 1000 * kAtgMil, 500 * kAtgMil, top, kAtgPad, nets[0], 1);
        pad_create(state, net_pads(nets[0]), 2000 * kAtgMil, 500 * kAtgMil, top, kAtgPad, nets[0], 1);
        via_create(state, net_vias(nets[0]), 1500 * kAtgMil, 800 * kAtgMil, via_stack, nets[0]);
        via_create(state, net_vias(nets[1]), 3500 * kAtgMil, 800 * kAtgMil, via_stack, nets[1]);

        ListHead* pins = pin_list_new();
        pin_create(state, pins, nullptr, 0, 0, 1, kAtgPad, 0, "1");
        Component* part = cmp_create(state, dsn_component_list(state), nullptr, 3000 * kAtgMil, 500 * kAtgMil, 0.0, 0,
                                     pins, nullptr);
        while (auto* p = static_cast<CompPin*>(pins->first)) {
            pins->first = p->next;
            pin_free(p);
        }
        lst_free_head(pins);
        cmp_set_refdes(part, "U1");
        auto* pin = static_cast<CompPin*>(part->pins->first);
        pin_set_net(pin, nets[1]);
        ref_list_add_node(state, net_pin_refs(nets[1]), part, pin);

        DrawAttr attr{border, -1, 0, 0};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 4000 * kAtgMil, 2000 * kAtgMil, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);

        ListHead tables{};
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(drill, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 30 * kAtgMil);
        NcPath* plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drill), plated);
        nc_drill_add_hit(state, plated, 1500 * kAtgMil + kAtgMil / 2, 800 * kAtgMil);
        nc_drill_add_hit(state, plated, 3500 * kAtgMil, 800 * kAtgMil);

        align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 100 * kAtgMil, 100 * kAtgMil);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
    }
    void TearDown() override
    {
        align_pin_list_clear(state, tf_align_pin_list(state));
        nc_path_list_release(state, drill, lyr_nc_paths(drill));
        lyr_put_tool_table(drill, nullptr);
        nc_tbl_free(&table);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        net_remove_all(state, net_list(state), 1);
        cmp_list_delete_all(state, dsn_component_list(state), 1);
        pst_free(via_stack);
        apt_table_reset(state->apertures);
        graphic.give_back(state);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // the set-up dialog's script: mils, resolution 100, the job name, then more
    std::vector<plat::UiAction> setup(std::vector<plat::UiAction> more)
    {
        std::vector<plat::UiAction> a{plat::ui::call([&](plat::HWND dlg) {
                                          char text[kPathSize] = "";
                                          plat::GetDlgItemText(dlg, kAtgDlgName, text, sizeof text);
                                          EXPECT_STREQ(text, "board");
                                      }),
                                      plat::ui::click(kAtgDlgMil), plat::ui::click(kAtgDlgRes100),
                                      plat::ui::type(kAtgDlgName, "job")};
        a.insert(a.end(), more.begin(), more.end());
        a.push_back(plat::ui::click(kAtgDlgOk));
        return a;
    }
};

TEST_F(TfAtg, ExportEqualsTheHandWorkedFile)
{
    plat::expect_dialog("TFATGOUTSETUP_DLG", setup({}));
    plat::expect_box("atg test File has been output as " + dir.file("job.les") + ".", plat::IDOK);
    EXPECT_EQ(atg_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string expected = "#ATFH:job\n"
                                 "UNIT:MIL:100\n"
                                 "L" + std::to_string(lyr_count(state->current_list)) + "\n"
                                 "F,X10000Y10000\n"
                                 "K,X0Y0\n"
                                 "K,X400000Y200000\n"
                                 "O1:6000:6000\n"
                                 "K2:3000:5000\n"
                                 "%\n"
                                 "@1\n"
                                 "I1X100000Y50000ASO1V1\n"
                                 "I2X200000Y50000ASO1V1\n"
                                 "I3X150000Y80000ADK2\n"
                                 "@2\n"
                                 "I4X350000Y80000ADK2\n"
                                 "I5X300000Y50000ASO1V1\n"
                                 "@3\n"
                                 "@!\n";
    EXPECT_EQ(frame_test::read_file(dir.file("job.les")), expected);
    EXPECT_FALSE(frame_test::exists(dir.file("job.tmp"))) << "the temporary file is removed";
}

// With deformation on: 0.0000005 % writes "0", -0.25 % "-25.000000"; a
// macro-driven export shows no box.
TEST_F(TfAtg, DeformationLine)
{
    plat::expect_dialog("TFATGOUTSETUP_DLG",
                        setup({plat::ui::click(kAtgDlgUseDeform), plat::ui::type(kAtgDlgXDeform, "0.0000005"),
                               plat::ui::type(kAtgDlgYDeform, "-0.25")}));
    state->command->macro_running = 1;
    EXPECT_EQ(atg_export_cmd(state), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string text = frame_test::read_file(dir.file("job.les"));
    EXPECT_NE(text.find("K,X400000Y200000\nV,X0Y-25.000000\nO1:"), std::string::npos) << text;
}

// A unit outside 0-2 read from the settings file is written as "MM" and
// converts as millimetres: the pad at (1.00 in, 0.50 in) is 2540, 1270 at
// resolution 100.
TEST_F(TfAtg, UnknownUnitFromTheSettingsFileIsMillimetres)
{
    ASSERT_EQ(ini_write("ATG_EXPORT", "Unit", "7"), 1);
    ASSERT_EQ(ini_write("ATG_EXPORT", "Resolution", "100"), 1);
    ASSERT_EQ(ini_write("ATG_EXPORT", "UseDeform", "0"), 1);
    atg_init(state);
    state->command->macro_running = 1;
    EXPECT_EQ(atg_export(state, dir.file("unit").c_str()), 1);
    state->command->macro_running = 0;
    ini_write("ATG_EXPORT", "Unit", "1");
    const std::string text = frame_test::read_file(dir.file("unit.les"));
    EXPECT_EQ(text.rfind("#ATFH:unit\nUNIT:MM:100\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nI1X2540Y1270ASO1V1\n"), std::string::npos) << text;
}

// The test fixture's plate drill layers (flagged as the fixture's, or named
// after a plate) hold no hole of the board: vias whose only hits lie there
// are left out; the same hits on a plain NC layer give their "ADK" lines.
TEST_F(TfAtg, FixturePlateHolesAreNoHolesOfTheBoard)
{
    const std::string name = lyr_name(drill);
    const struct {
        const char* what;
        int fixture;
        const char* name;
        int vias;
    } rows[] = {
        {"a plain NC layer", 0, "", 2},
        {"the fixture's drill layer", 1, "", 0},
        {"a top plate's layer", 0, "TFTPLATE_1", 0},
        {"a bottom plate's layer", 0, "TFBPLATE_2", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        drill->fixture = row.fixture;
        lyr_change_name(drill, *row.name ? row.name : name.c_str());
        atg_init(state);
        state->command->macro_running = 1;
        EXPECT_EQ(atg_export(state, dir.file("plates").c_str()), 1);
        state->command->macro_running = 0;
        const std::string text = frame_test::read_file(dir.file("plates.les"));
        int vias = 0;
        for (std::size_t at = text.find("ADK"); at != std::string::npos; at = text.find("ADK", at + 1))
            ++vias;
        EXPECT_EQ(vias, row.vias) << text;
    }
    drill->fixture = 0;
    lyr_change_name(drill, name.c_str());
}

// An output file that cannot be made is reported, and nothing is left.
TEST_F(TfAtg, UnwritableOutputIsReported)
{
    atg_init(state);
    plat::expect_box("Write error, export aborted.", plat::IDOK);
    EXPECT_EQ(atg_export(state, dir.file("missing/job").c_str()), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
