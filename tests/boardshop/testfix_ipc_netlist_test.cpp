// IPC-D-356 netlists of a small two-layer board: the netlist of every member
// through the netlist export (both forms), read back by the independent
// reader and compared with the copper's connectivity computed from the same
// geometry by shapely and networkx; the test-point netlists; a failed export
// reported once.
#include <cstdio>
#include <cstring>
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
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

namespace {

constexpr std::int32_t kInlMil = 12700;
constexpr int kInlPad = 10;    // round 60 mils
constexpr int kInlTrack = 11;  // round 20 mils
constexpr int kInlVia = 12;    // round 50 mils

// The board, in mils: net -1 is no net; layer 0 top, 1 bottom.
struct InlFeature {
    int net;
    bool via;
    int layer;
    int x, y;
};
struct InlTrack {
    int net;
    int layer;
    int x1, y1, x2, y2;
};
const char* const kInlNets[] = {"GND_WITH_A_LONG", "SIG"};
const InlFeature kInlFeatures[] = {
    {0, false, 0, 100, 100},  // one track: an end
    {0, false, 0, 400, 100},  // two tracks meet: mid-point
    {0, true, 0, 400, 300},   // a track on each side: mid-point
    {0, false, 1, 700, 300},
    {1, false, 0, 100, 600},
    {1, false, 0, 300, 600},
    {-1, false, 0, 800, 800},  // on no net
};
const InlTrack kInlTracks[] = {
    {0, 0, 100, 100, 400, 100},
    {0, 0, 400, 100, 400, 300},
    {0, 1, 400, 300, 700, 300},
    {1, 0, 100, 600, 300, 600},
    {1, 0, 300, 600, 500, 600},
};
// Component U1 at (500, 600) on the top side: surface pins "1" on SIG at its
// origin and "2" on no net 100 mils to the right.
constexpr int kInlPartX = 500, kInlPartY = 600;

class TfIpcNetlist : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    LayerRec* layers[2] = {};
    ipc_test::GraphicLayers graphic;
    Padstack* via_stack = nullptr;
    NetRec* nets[2] = {};

    Component* part = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->settings->unit_system = 0;
        state->settings->ipc_cr = 0;
        graphic.take(state);
        layers[0] = lyr_put_type(lyr_find(state->current_list, 0), 0);
        layers[1] = lyr_put_type(lyr_find(state->current_list, 1), 3);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kInlPad, 1, 60 * kInlMil, 0, 0.0, nullptr, nullptr), kInlPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kInlTrack, 1, 20 * kInlMil, 0, 0.0, nullptr, nullptr),
                  kInlTrack);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kInlVia, 1, 50 * kInlMil, 0, 0.0, nullptr, nullptr), kInlVia);
        via_stack = pst_new();
        pst_set_layer_dcode(via_stack, layers[0], kInlVia);
        pst_set_layer_dcode(via_stack, layers[1], kInlVia);
        for (int n = 0; n < 2; ++n)
            nets[n] = net_create(state, net_list(state), kInlNets[n]);
        for (const InlFeature& f : kInlFeatures) {
            NetRec* net = f.net < 0 ? nullptr : nets[f.net];
            if (f.via)
                via_create(state, net ? net_vias(net) : dsn_via_list(state), f.x * kInlMil, f.y * kInlMil, via_stack, net);
            else
                pad_create(state, net ? net_pads(net) : dsn_pad_list(state), f.x * kInlMil, f.y * kInlMil,
                           layers[f.layer], kInlPad, net, 1);
        }
        for (const InlTrack& t : kInlTracks) {
            DrawAttr attr{layers[t.layer], kInlTrack, 0x80, -1};
            ListHead* v = vtx_list_new();
            vtx_append(v, t.x1 * kInlMil, t.y1 * kInlMil, 0);
            vtx_append(v, t.x2 * kInlMil, t.y2 * kInlMil, 0);
            ASSERT_NE(itm_add_line(state, net_items(nets[t.net]), v, &attr, nets[t.net], 1), nullptr);
        }
        ListHead* pins = pin_list_new();
        pin_create(state, pins, nullptr, 0, 0, 1, kInlPad, 0, "1");
        pin_create(state, pins, nullptr, 100 * kInlMil, 0, 1, kInlPad, 0, "2");
        part = cmp_create(state, dsn_component_list(state), nullptr, kInlPartX * kInlMil, kInlPartY * kInlMil, 0.0, 0,
                          pins, nullptr);
        while (auto* p = static_cast<CompPin*>(pins->first)) {  // the component took copies
            pins->first = p->next;
            pin_free(p);
        }
        lst_free_head(pins);
        cmp_set_refdes(part, "U1");
        auto* first = static_cast<CompPin*>(part->pins->first);
        pin_set_net(first, nets[1]);
        ref_list_add_node(state, net_pin_refs(nets[1]), part, first);
        ipc_failure_clear();
    }
    void TearDown() override
    {
        ipc_failure_clear();
        net_remove_all(state, net_list(state), 1);
        cmp_list_delete_all(state, dsn_component_list(state), 1);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        while (auto* v = static_cast<Via*>(dsn_via_list(state)->first))
            via_delete(state, dsn_via_list(state), v);
        pst_free(via_stack);
        apt_table_reset(state->apertures);
        graphic.give_back(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a test point on the feature of that index, tested from the side
    void test_point(int feature, int objcode, int side)
    {
        const InlFeature& f = kInlFeatures[feature];
        TestPoint* tp = tp_new();
        tp->x = tp->obj_x = f.x * kInlMil;
        tp->y = tp->obj_y = f.y * kInlMil;
        tp->side = side;
        tp->objcode = objcode;
        tp->probed_side = 3;
        tp->aperture = -1;
        tp->net = nets[f.net];
        tp_add(state, net_test_points(nets[f.net]), tp);
    }
    // the board as the oracle reads it
    std::string board_json()
    {
        std::string s = "{\"tracks\": [";
        for (const InlTrack& t : kInlTracks)
            s += std::string(&t == kInlTracks ? "" : ", ") + "{\"layer\": \"" + (t.layer ? "bottom" : "top") +
                 "\", \"width\": 20, \"points\": [[" + std::to_string(t.x1) + ", " + std::to_string(t.y1) + "], [" +
                 std::to_string(t.x2) + ", " + std::to_string(t.y2) + "]]}";
        std::string pads, vias;
        for (int x : {kInlPartX, kInlPartX + 100})
            pads += (pads.empty() ? "" : ", ") + std::string("{\"layer\": \"top\", \"x\": ") + std::to_string(x) +
                    ", \"y\": " + std::to_string(kInlPartY) + ", \"diameter\": 60}";
        for (const InlFeature& f : kInlFeatures) {
            const std::string at = "\"x\": " + std::to_string(f.x) + ", \"y\": " + std::to_string(f.y);
            if (f.via)
                vias += (vias.empty() ? "" : ", ") + std::string("{") + at + ", \"diameter\": 50}";
            else
                pads += (pads.empty() ? "" : ", ") + std::string("{\"layer\": \"") + (f.layer ? "bottom" : "top") +
                        "\", " + at + ", \"diameter\": 60}";
        }
        return s + "], \"pads\": [" + pads + "], \"vias\": [" + vias + "]}";
    }
    std::string record(const std::string& text, const std::string& head)
    {
        for (std::size_t at = 0; at + 80 <= text.size(); at += 80)
            if (text.compare(at, head.size(), head) == 0)
                return text.substr(at, 80);
        return "";
    }
};

void inl_write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// Both forms through the netlist export with objects on no net: every record
// at its columns, the nets (the long name through its alias) equal the
// copper's connected components, mid-points where two tracks meet.
TEST_F(TfIpcNetlist, NetsOfEveryMemberEqualTheCopperConnectivity)
{
    for (int format : {2, 9}) {
        SCOPED_TRACE(format);
        const std::string path = dir.file("all" + std::to_string(format) + ".ipc");
        mc_export_nl_setparms(format, 0, 1, 0, "");
        ASSERT_EQ(mc_export_nl_writout(state, path.c_str()), 1);
        EXPECT_FALSE(ipc_failed()) << ipc_failure();
        const std::string text = frame_test::read_file(path);
        // the via of the long-named net: its alias, VIA, mid-point, through access
        const std::string via = record(text, "317NNAME0");
        ASSERT_EQ(via.size(), 80u) << text;
        EXPECT_EQ(via.substr(20, 3), "VIA");
        EXPECT_EQ(via.substr(31, 1), "M");
        EXPECT_EQ(via.substr(38, 3), "A00");
        EXPECT_EQ(via.substr(41, 16), format == 9 ? "X+004000Y+003000" : "X+  4000Y+  3000");
        EXPECT_EQ(via.substr(57, 6), format == 9 ? "X0500Y" : "X 500Y");
        EXPECT_EQ(via.substr(72, 2), "S0") << "no mask layers: exposed on both sides";
        // the bottom pad: access by the copper count, exposed at the bottom
        const std::string bottom_pad = record(text, "327NNAME0" + std::string(11, ' ') + "VIA" + std::string(15, ' ') + "A02");
        ASSERT_EQ(bottom_pad.size(), 80u) << text;
        EXPECT_EQ(bottom_pad.substr(72, 2), "S1");
        EXPECT_NE(record(text, "327N/C" + std::string(14, ' ') + "VIA"), "") << "the pad on no net";
        // the component's pins: refdes, "-", pin name; the one on no net as N/C
        const std::string pin = record(text, "327SIG" + std::string(14, ' ') + "U1    -1   ");
        ASSERT_EQ(pin.size(), 80u) << text;
        EXPECT_EQ(pin.substr(31, 10), "       A01");
        EXPECT_EQ(pin.substr(72, 2), "S2");
        EXPECT_NE(record(text, "327N/C" + std::string(14, ' ') + "U1    -2"), "") << "the pin on no net";
        EXPECT_EQ(record(text, "378").empty(), format == 2) << "conductors in the A form only";

        const ipc_test::ReaderResult r = ipc_test::read_ipc(path, false);
        if (r.status == -1)
            GTEST_SKIP() << "python3 missing";
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string board = dir.file("board.json"), read = dir.file("read.json");
        inl_write(board, board_json());
        inl_write(read, r.output);
        const std::string cmd = std::string(KORVEL_PYTHON) + " '" + KORVEL_TEST_DATA + "/ipc/ipc356_net_oracle.py' '" +
                                board + "' '" + read + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        std::string out;
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int status = pclose(p);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << out;
        EXPECT_EQ(status, 0) << out;
    }
}

// The test-point netlists: only the tested members; IPC-D-356 without test
// point or tail records, IPC-D-356A with a "099" record after each member.
TEST_F(TfIpcNetlist, TestPointNetlistsWriteTheTestedMembersOnly)
{
    test_point(0, 4, 1);
    test_point(2, 3, 3);
    for (int format : {8, 10}) {
        SCOPED_TRACE(format);
        const std::string path = dir.file("tp" + std::to_string(format) + ".ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(tf_ipc356_write(state, f, format), 1);
        std::fclose(f);
        const std::string text = frame_test::read_file(path);
        std::vector<std::string> codes;
        for (std::size_t at = 0; at + 80 <= text.size(); at += 80)
            if (text[at] != 'C' && text[at] != 'P')
                codes.push_back(text.substr(at, 3));
        const std::vector<std::string> want8 = {"317", "327", "999"};
        // IPC-D-356A: each member's test point, then the conductors of both
        // nets; one net with test points has no neighbours, no outline layer
        const std::vector<std::string> want10 = {"317", "099", "327", "099", "378", "378", "378", "378", "378", "999"};
        EXPECT_EQ(codes, format == 8 ? want8 : want10) << text;
        EXPECT_EQ(codes.back(), "999");
        const ipc_test::ReaderResult r = ipc_test::read_ipc(path, false);
        if (r.status == -1)
            GTEST_SKIP() << "python3 missing";
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("\"SIG\""), std::string::npos) << "a net without test points is left out";
        EXPECT_NE(r.output.find("\"GND_WITH_A_LONG\""), std::string::npos) << r.output;
    }
}

// A failed export is reported once with its reason, and the writer answers 0:
// a full disk, a coordinate beyond 6 digits (naming net and value).
TEST_F(TfIpcNetlist, AFailedExportIsReportedWithItsReason)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    std::setvbuf(full, nullptr, _IONBF, 0);
    plat::expect_box("Write error, export aborted.", plat::IDOK);
    EXPECT_EQ(ipc356_write_netlist(state, full, 0, 0, 0, "", 9), 0);
    std::fclose(full);
    EXPECT_EQ(plat::unexpected_report(), "");

    pad_create(state, net_pads(nets[1]), 120 * 1000 * kInlMil, 0, layers[0], kInlPad, nets[1], 1);
    const std::string path = dir.file("wide.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    plat::expect_box("Net SIG: the X coordinate 1200000 does not fit the 6 digits of its IPC-D-356 field.", plat::IDOK);
    EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 2), 0);
    std::fclose(f);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace

namespace {

// Cancelling a meter: the net loop's ends the member records, the adjacency's
// leaves out the 379 records; the other tail records and the end record are
// still written and the export counts as done.
TEST_F(TfIpcNetlist, ACancelledMeterStillEndsTheFileWithItsTail)
{
    // a SIG track 20 mils beside GND's first one: the two nets are adjacent
    DrawAttr attr{layers[0], kInlTrack, 0x80, -1};
    ListHead* v = vtx_list_new();
    vtx_append(v, 100 * kInlMil, 140 * kInlMil, 0);
    vtx_append(v, 300 * kInlMil, 140 * kInlMil, 0);
    ASSERT_NE(itm_add_line(state, net_items(nets[1]), v, &attr, nets[1], 1), nullptr);
    struct Case {
        const char* name;
        int cancelled_meter;  // 1 the net loop's, 2 the adjacency's
        bool members, adjacency;
    };
    const Case cases[] = {{"net loop", 1, false, true}, {"adjacency", 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cancelled_meter == 2)
            plat::expect_dialog("MeterDlgBox", {});
        plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
        const std::string path = dir.file(std::string("cancel-") + c.name + ".ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 9), 1);
        std::fclose(f);
        const std::string text = frame_test::read_file(path);
        EXPECT_EQ(record(text, "317") != "", c.members) << text;
        EXPECT_EQ(record(text, "379") != "", c.adjacency) << text;
        EXPECT_NE(record(text, "378"), "");
        EXPECT_EQ(text.substr(text.size() - 80, 3), "999");
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

}  // namespace

namespace {

// An unplated drill hit within 1 mil of a via makes its record "367" with
// the hole's diameter and "U".
TEST_F(TfIpcNetlist, AnUnplatedHitAtAViaMakesItsRecordAnUnplatedHole)
{
    LayerRec* drill = lyr_put_type(lyr_find(state->current_list, 3), 21);
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(drill, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 32 * kInlMil);
    NcPath* unplated = nc_path_new(state, 3, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(drill), unplated);
    nc_drill_add_hit(state, unplated, 401 * kInlMil, 300 * kInlMil);

    const std::string path = dir.file("unplated.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 9), 1);
    std::fclose(f);
    const std::string text = frame_test::read_file(path);
    const std::string via = record(text, "367NNAME0");
    ASSERT_EQ(via.size(), 80u) << text;
    EXPECT_EQ(via.substr(20, 3), "VIA");
    EXPECT_EQ(via.substr(32, 6), "D 320U");
    EXPECT_EQ(record(text, "317NNAME0"), "") << "the via has no plated record";
    nc_path_list_release(state, drill, lyr_nc_paths(drill));
    lyr_put_tool_table(drill, nullptr);
    nc_tbl_free(&table);
}

// The test fixture's plate drill layers (flagged as the fixture's, or named
// after a plate) hold no hole of the board: an unplated plate hole at the via
// leaves its record plated, and none of their holes is written as a "367"
// record; the same hits on a plain NC layer are.
TEST_F(TfIpcNetlist, FixturePlateHolesAreNoHolesOfTheBoard)
{
    LayerRec* drill = lyr_put_type(lyr_find(state->current_list, 3), 21);
    const std::string name = lyr_name(drill);
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(drill, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 32 * kInlMil);
    NcPath* unplated = nc_path_new(state, 3, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(drill), unplated);
    nc_drill_add_hit(state, unplated, 401 * kInlMil, 300 * kInlMil);
    nc_drill_add_hit(state, unplated, 900 * kInlMil, 900 * kInlMil);
    const struct {
        const char* what;
        int fixture;
        const char* name;
        bool board;
    } rows[] = {
        {"a plain NC layer", 0, "", true},
        {"the fixture's drill layer", 1, "", false},
        {"a top plate's layer", 0, "TFTPLATE_1", false},
        {"a bottom plate's layer", 0, "TFBPLATE_2", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        drill->fixture = row.fixture;
        lyr_change_name(drill, *row.name ? row.name : name.c_str());
        const std::string path = dir.file("plates.ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 9), 1);
        std::fclose(f);
        const std::string text = frame_test::read_file(path);
        EXPECT_EQ(record(text, "367NNAME0").empty(), !row.board) << text;
        EXPECT_EQ(record(text, "317NNAME0").empty(), row.board) << text;
        EXPECT_EQ(record(text, "367 ").empty(), !row.board) << text;
    }
    drill->fixture = 0;
    lyr_change_name(drill, name.c_str());
    nc_path_list_release(state, drill, lyr_nc_paths(drill));
    lyr_put_tool_table(drill, nullptr);
    nc_tbl_free(&table);
}

}  // namespace

// The access field and the blind/buried records follow where the via's
// drill comes out: its span, through or its blind set. Under an MCM set
// {Top, insulator, plane} a via flashed on Top alone joins no other layer
// (the connectivity checks' rule), yet its drill is through and its record
// a plain through one; a set number that names no set is a through via too.
TEST_F(TfIpcNetlist, ViaRecordsFollowTheDrillSpanNotTheMcmRule)
{
    LayerRec* inner = lyr_put_type(lyr_find(state->current_list, 2), 1);
    LayerRec* insulator = lyr_put_type(lyr_find(state->current_list, 4), 18);
    LayerRec* plane = lyr_put_type(lyr_find(state->current_list, 5), 2);
    const struct {
        const char* what;
        int set_type;  // -1: no set made
        LayerRec* members[3];
        int layer_set;  // the via's
        bool bottom_pad;
        const char* code;
        const char* access;
    } rows[] = {
        {"a through via", -1, {}, -1, true, "317", "A00"},
        {"Top alone under MCM", 0, {layers[0], insulator, plane}, -1, false, "317", "A00"},
        {"a set number naming no set", -1, {}, 7, true, "317", "A00"},
        {"blind from Top to the inner layer", 1, {layers[0], inner, nullptr}, 1, true, "307", "A01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.set_type >= 0) {
            LayerSet* set = lyr_set_get(dsn_layer_sets(state), 1);
            ASSERT_NE(set, nullptr);
            lyr_set_put_type(set, row.set_type);
            for (int m = 0; m < 3 && row.members[m]; ++m)
                lyr_set_put_member(set, m + 1, row.members[m]);
        }
        via_stack->layer_set = row.layer_set;
        pst_set_layer_dcode(via_stack, layers[1], row.bottom_pad ? kInlVia : -1);
        if (row.set_type == 0)
            EXPECT_EQ(pst_reaches_layer(state, via_stack, layers[0]), 0) << "the MCM rule: joined to nothing";
        const std::string path = dir.file("span.ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 9), 1);
        std::fclose(f);
        const std::string text = frame_test::read_file(path);
        const std::string via = record(text, std::string(row.code) + "NNAME0");
        ASSERT_EQ(via.size(), 80u) << text;
        EXPECT_EQ(via.substr(20, 3), "VIA");
        EXPECT_EQ(via.substr(38, 3), row.access);
        EXPECT_EQ(via.substr(41, 16), "X+004000Y+003000");
        EXPECT_EQ(via.substr(57, 6), "X0500Y");
        lyr_set_delete(dsn_layer_sets(state), 1);
    }
    via_stack->layer_set = -1;
    pst_set_layer_dcode(via_stack, layers[1], kInlVia);
}
