// Netlist export on a small board in mils (locations trimmed to one decimal): the
// component section's grouping, the signal and coordinate sections with
// their wraps, the unconnected ZZ nets, the options going back after a
// write, the NCF settings file's name and an unwritable file.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

constexpr std::int32_t kNeTestMil = 12700;
constexpr int kNeTestPad = 10;

class ChkNetExport : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    Padstack* through = nullptr;
    Padstack* buried = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->settings->unit_system = 0;
        top = lyr_find(state->current_list, 0);
        top->type = 0;
        bottom = lyr_find(state->current_list, 1);
        bottom->type = 3;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kNeTestPad, 1, 20 * kNeTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kNeTestPad);
        through = stack(-1);
        // a buried set of an inner layer: reaches neither side
        LayerRec* inner = lyr_find(state->current_list, 2);
        inner->type = 1;
        LayerSet* set = lyr_set_get(dsn_layer_sets(state), 7);
        set->type = 1;
        lyr_set_put_member(set, 1, inner);
        buried = stack(7);
        mc_export_nl_setparms(0, 0, 0, 0, nullptr);
    }
    void TearDown() override
    {
        mc_export_nl_setparms(0, 0, 0, 0, nullptr);
        net_remove_all(state, net_list(state), 1);
        cmp_list_delete_all(state, dsn_component_list(state), 1);
        lyr_set_clear_list(dsn_layer_sets(state));
        pst_free(through);
        pst_free(buried);
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    Padstack* stack(int set)
    {
        Padstack* ps = pst_new();
        ps->layer_set = set;
        pst_set_layer_dcode(ps, top, kNeTestPad);
        pst_set_layer_dcode(ps, bottom, kNeTestPad);
        return ps;
    }
    // a component of SMT pins "1".."n" on the top side
    Component* part(const char* refdes, const char* device, int x_mil, int pins)
    {
        ListHead* list = pin_list_new();
        for (int i = 0; i < pins; ++i)
            pin_create(state, list, nullptr, i * 50 * kNeTestMil, 0, 1, kNeTestPad, 0,
                       std::to_string(i + 1).c_str());
        Component* c = cmp_create(state, dsn_component_list(state), nullptr, x_mil * kNeTestMil, 0, 0.0, 0, list,
                                  nullptr);
        // the component took copies of the pins
        while (auto* p = static_cast<CompPin*>(list->first)) {
            list->first = p->next;
            pin_free(p);
        }
        lst_free_head(list);
        cmp_set_refdes(c, refdes);
        cmp_set_device_name(c, device);
        return c;
    }
    CompPin* pin(Component* c, int n)
    {
        auto* p = static_cast<CompPin*>(c->pins->first);
        while (p && --n > 0)
            p = p->next;
        return p;
    }
    void join(NetRec* net, Component* c, int n)
    {
        pin_set_net(pin(c, n), net);
        ref_list_add_node(state, net_pin_refs(net), c, pin(c, n));
    }
    std::string write(const char* name)
    {
        EXPECT_EQ(mc_export_nl_writout(state, dir.file(name).c_str()), 1);
        return frame_test::read_file(dir.file(name));
    }
};

// r0805 and R0805 share a line; blank device names never group.
TEST_F(ChkNetExport, ComponentsGroupByDeviceNameInAnyCase)
{
    Component* r1 = part("R1", "R0805", 0, 2);
    part("U1", " ", 200, 1);
    Component* r2 = part("R2", "r0805", 400, 2);
    part("U2", "", 600, 1);
    NetRec* gnd = net_create(state, net_list(state), "GND");
    join(gnd, r1, 1);
    join(gnd, r2, 2);
    mc_export_nl_setparms(1, 0, 0, 0, "");
    EXPECT_EQ(write("a.net"), "%% COMPONENTS\nR0805 R1,R2\nNODEVNAME U1\nNODEVNAME U2\n"
                              "%% SIGNALS\nGND R1-1,R2-2\n%% END\n");
}

// A signal line wraps before the pin that would start at column 72 or
// beyond; continuation lines start with eight blanks. Layout 5 adds each
// pin's placed location.
// 3,000 parts of 40 device names written in mixed case (a few blank):
// the component section, as written, must equal the recorded one (its line
// count and a hash of its text in the file).
TEST_F(ChkNetExport, AGeneratedBoardsComponentsGiveTheRecordedSection)
{
    uint64_t seed = 29;
    const auto pick = [&seed](long lo, long hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((seed >> 33) % uint64_t(hi - lo + 1));
    };
    for (int i = 0; i < 3000; ++i) {
        std::string device = "Dev" + std::to_string(pick(0, 39));
        for (char& c : device)
            if (pick(0, 1))
                c = char(std::toupper(static_cast<unsigned char>(c)));
        if (pick(0, 60) == 0)
            device = " ";
        part(("P" + std::to_string(i)).c_str(), device.c_str(), i, 0);
    }
    mc_export_nl_setparms(1, 0, 0, 0, "");
    const std::string text = write("g.net");
    const std::string section = text.substr(0, text.find("%% SIGNALS"));
    uint64_t h = 1469598103934665603ull;
    long lines = 0;
    for (unsigned char c : section) {
        h = (h ^ c) * 1099511628211ull;
        lines += c == '\n';
    }
    std::ostringstream got;
    got << "lines " << lines << " hash " << std::hex << h << '\n';
    EXPECT_EQ(got.str(), frame_test::read_file(std::string(KORVEL_TEST_GOLDEN) + "/boardshop/net_export_components.txt"));
}

TEST_F(ChkNetExport, SignalLinesWrapAt72)
{
    Component* u = part("U100", "SOIC", 0, 12);
    NetRec* net = net_create(state, net_list(state), "DATA");
    for (int i = 1; i <= 12; ++i)
        join(net, u, i);
    mc_export_nl_setparms(1, 0, 0, 0, "");
    const std::string text = write("b.net");
    // "\nDATA " is 6 characters, each pin "U100-n" 6 or 7 and its comma
    EXPECT_NE(text.find("\nDATA U100-1,U100-2,U100-3,U100-4,U100-5,U100-6,U100-7,U100-8,U100-9,U100-10,\n"
                        "        U100-11,U100-12\n"),
              std::string::npos)
        << text;
    mc_export_nl_setparms(5, 0, 0, 0, "");
    const std::string five = write("c.net");
    EXPECT_NE(five.find("\nDATA U100-1 (0.0:0.0),U100-2 (50.0:0.0),U100-3 (100.0:0.0),U100-4 (150.0:0.0),\n"
                        "        U100-5 (200.0:0.0),"),
              std::string::npos)
        << five;
}

// Layout 0: vias, pins and pads as access points; a net of vias only has a
// coordinate line but no signal line; a buried via is never written; the
// unconnected objects follow as ZZ nets.
TEST_F(ChkNetExport, CoordinatesAndUnconnectedNets)
{
    NetRec* vias = net_create(state, net_list(state), "VIAS");
    via_create(state, net_vias(vias), 100 * kNeTestMil, 0, through, vias);
    via_create(state, net_vias(vias), 200 * kNeTestMil, 0, buried, vias);
    NetRec* gnd = net_create(state, net_list(state), "GND");
    Component* c = part("C1", "C0603", 0, 2);
    join(gnd, c, 1);
    pad_create(state, net_pads(gnd), 300 * kNeTestMil, 0, bottom, kNeTestPad, gnd, 1);
    via_create(state, dsn_via_list(state), 400 * kNeTestMil, 0, through, nullptr);
    mc_export_nl_setparms(0, 0, 1, 0, "");
    EXPECT_EQ(write("d.net"), "%% COORDINATES\nVIAS (100.0:0.0)\nGND T(0.0:0.0),B(300.0:0.0)\nZZ1 T(50.0:0.0)\nZZ2 (400.0:0.0)\n"
                              "%% END\n");
    mc_export_nl_setparms(1, 0, 1, 0, "");
    EXPECT_EQ(write("e.net"), "%% COMPONENTS\nC0603 C1\n%% SIGNALS\nGND C1-1\nZZ1 C1-2\n%% END\n");
    // the top side only: the bottom pad goes
    mc_export_nl_setparms(0, 0, 0, 1, "");
    EXPECT_EQ(write("f.net"), "%% COORDINATES\nVIAS (100.0:0.0)\nGND T(0.0:0.0)\n%% END\n");
    // a second write without parameters: layout 0 without options, the side kept
    EXPECT_EQ(write("g.net"), "%% COORDINATES\nVIAS (100.0:0.0)\nGND T(0.0:0.0)\n%% END\n");
}

// Layout 3 writes the settings file beside the netlist: only the file
// name's extension changes, a dotted folder stays whole.
TEST_F(ChkNetExport, SettingsFileNameAndContent)
{
    struct Row {
        const char* netlist;
        const char* settings;
    };
    const Row rows[] = {{"out/board.net", "out/board.NCF"},
                        {"out.v2/board", "out.v2/board.NCF"},
                        {"board", "board.NCF"},
                        {"a.b/c.d.net", "a.b/c.NCF"}};
    for (const Row& r : rows)
        EXPECT_EQ(chk_netlist_settings_name(r.netlist), r.settings) << r.netlist;
    std::filesystem::create_directories(dir.file("job.v1"));
    mc_export_nl_setparms(3, 0, 0, 0, "");
    write("job.v1/board.net");
    EXPECT_EQ(frame_test::read_file(dir.file("job.v1/board.NCF")),
              ".netlist\nIC_Type_Separator = \" \"\nReference_Designator_Separator = \",\"\n"
              "Component_Line_End = \"\"\nSignal_Name_Separator = \" \"\nConnection_Separator = \",\"\n"
              "Pin_Number_Separator = \"-\"\nSignal_Line_End = \"\"\n");
}

// Layouts 2 and 9 go to the IPC net data writer with the stored options,
// 8 and 10 to the IPC-D-356 test-point writer with the layout number.
int ne_test_exposed_flash(AppState*, ListHead*, LayerRec*, std::int32_t, std::int32_t, int)
{
    return 1;
}
int ne_test_exposed_stack(AppState*, ListHead*, Padstack*, std::int32_t, std::int32_t)
{
    return 1;
}
int ne_test_ipc_net(AppState*, std::FILE* f, int exposed, int zz, int side, const char* dcodes, int layout)
{
    std::fprintf(f, "net %d %d %d [%s] %d", exposed, zz, side, dcodes, layout);
    return 1;
}
int ne_test_ipc356(AppState*, std::FILE* f, int layout)
{
    std::fprintf(f, "356 %d", layout);
    return 1;
}

TEST_F(ChkNetExport, IpcLayoutsGoToTheTestFixtureWriters)
{
    const ChkExportServices doubles = {ne_test_exposed_flash, ne_test_exposed_stack, ne_test_ipc_net,
                                       ne_test_ipc356};
    const ChkExportServices* before = chk_set_export_services(&doubles);
    struct Case {
        int layout, exposed, zz, side;
        const char* dcodes;
        const char* written;
    } cases[] = {
        {2, 1, 1, 2, "10-12", "net 1 1 2 [10-12] 2"},
        {9, 0, 1, 1, "", "net 0 1 1 [] 9"},
        {8, 1, 1, 0, "5", "356 8"},
        {10, 0, 0, 2, "", "356 10"},
    };
    for (const Case& c : cases) {
        mc_export_nl_setparms(c.layout, c.exposed, c.zz, c.side, c.dcodes);
        EXPECT_EQ(write("ipc.net"), c.written) << c.layout;
    }
    chk_set_export_services(before);
}

// A file that cannot be written is reported (not while a macro plays).
TEST_F(ChkNetExport, UnwritableFileIsReported)
{
    const std::string bad = dir.file("missing/board.net");
    plat::expect_box("Unable to write the netlist file " + bad + "!", plat::IDOK);
    EXPECT_EQ(mc_export_nl_writout(state, bad.c_str()), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    state->command->macro_running = 1;
    EXPECT_EQ(mc_export_nl_writout(state, bad.c_str()), 0);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
