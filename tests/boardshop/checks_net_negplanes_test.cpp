// Negative planes: the thermal conflict test's report on a two-plane
// fixture, and the plane-area analysis with a double of the rule library's
// plane conversion (new areas handed to the nets of the old areas they meet).
#include <filesystem>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

constexpr std::int32_t kNpTestMil = 12700;
constexpr int kNpTestRound = 10;  // 30 mil round

// The plane conversion double: the boxes it answers as new areas, in
// order; null (cancelled) when `cancel` is set.
struct NpDouble {
    std::vector<Box> areas;
    bool cancel = false;
    int calls = 0;
    std::string title;
    LayerRec* plane = nullptr;
} np_double;

RuleDb* np_test_acquire(AppState*) { return nullptr; }
void np_test_release(AppState*, RuleDb*) {}

ListHead* np_test_convert(AppState* app, LayerRec* plane, LayerRec*, LayerRec*, const char* title)
{
    ++np_double.calls;
    np_double.title = title;
    np_double.plane = plane;
    if (np_double.cancel)
        return nullptr;
    auto* list = static_cast<ListHead*>(mem_alloc(sizeof(ListHead)));
    *list = ListHead{};
    for (const Box& b : np_double.areas) {
        DrawAttr attr{plane, -1, 1, 0};
        itm_add_poly(app, list, vtx_list_from_box(&b), &attr, 1, 2, nullptr, 0);
    }
    return list;
}

const ChkPlaneServices kNpTestServices = {np_test_acquire, np_test_release, np_test_convert};

class ChkNegPlanes : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    std::filesystem::path cwd;
    char saved_name[kPathSize] = "";
    LayerRec* plane = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // the design in a folder of its own, apart from the working folder
        std::filesystem::create_directory(dir.file("board"));
        str_copy_n(saved_name, state->file_names[kEditorCam], kPathSize);
        str_copy_n(state->file_names[kEditorCam], dir.file("board/design.pcb").c_str(), kPathSize);
        pref_set_editor(nullptr, "true");
        np_double = NpDouble{};
        chk_set_plane_services(&kNpTestServices);
        layer(0, 0, "TOP");
        plane = layer(1, 2, "GND");
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kNpTestRound, 1, 30 * kNpTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kNpTestRound);
    }
    void TearDown() override
    {
        chk_set_plane_services(nullptr);
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        std::filesystem::current_path(cwd);
        str_copy_n(state->file_names[kEditorCam], saved_name, kPathSize);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->negative = type == 2;
        std::snprintf(l->name, sizeof l->name, "%s", name);
        return l;
    }
    static Box box(int x0, int y0, int x1, int y1)
    {
        return Box{x0 * kNpTestMil, y1 * kNpTestMil, x1 * kNpTestMil, y0 * kNpTestMil};
    }
    Item* area(NetRec* owner, const Box& b)
    {
        DrawAttr attr{plane, -1, 1, 0};
        ListHead* list = owner ? net_items(owner) : dsn_item_list(state);
        return itm_add_poly(state, list, vtx_list_from_box(&b), &attr, 1, 2, owner, 1);
    }
    // the plane's areas as "owner:minx" in index order (owner "-" for none)
    std::vector<std::string> areas()
    {
        std::vector<std::string> out;
        for (LayerIndexNode* n = itm_index_first(lyr_item_index(plane)); n; n = itm_index_next(n)) {
            Box b{};
            itm_extents(&b, state, n->item);
            const char* owner = n->owner ? static_cast<NetRec*>(n->owner)->name : "-";
            out.push_back(std::string(owner) + ":" + std::to_string((b.minx + 1) / kNpTestMil));
        }
        return out;
    }
    Padstack* stack(const char* name, std::vector<LayerRec*> on)
    {
        Padstack* ps = pst_list_append_new(state->padstack_tables[0]);
        pst_set_name(ps, name);
        ps->layer_set = -1;
        for (LayerRec* l : on)
            pst_set_layer_dcode(ps, l, kNpTestRound);
        return ps;
    }
};

TEST_F(ChkNegPlanes, ConflictTestListsPadstacksJoiningTwoPlanes)
{
    LayerRec* top = lyr_find(state->current_list, 0);
    LayerRec* vcc = layer(2, 2, "VCC");
    LayerRec* bottom = layer(3, 3, "BOT");
    // no flash on either plane: joins both; clearances on both: joins none;
    // a clearance on one plane only: joins one
    Padstack* both = stack("VIA30", {top, bottom});
    Padstack* none = stack("CLEAR", {top, plane, vcc, bottom});
    Padstack* one = stack("HALF", {top, plane, bottom});
    stack("UNUSED", {top});
    NetRec* net = net_create(state, net_list(state), "GND");
    for (Padstack* ps : {both, none, one})
        via_create(state, net_vias(net), 0, 0, ps, net);

    EXPECT_EQ(net_plane_join_count(state, both), 2);
    EXPECT_EQ(net_plane_join_count(state, none), 0);
    EXPECT_EQ(net_plane_join_count(state, one), 1);
    EXPECT_EQ(net_plane_conflict_test(state), 1);
    EXPECT_EQ(net_negplane_conflicts(), 1);
    // beside the design, not in the working folder
    EXPECT_FALSE(frame_test::exists(dir.file("negshort.err")));
    const std::string text =
        frame_test::log_body(frame_test::read_file(dir.file("board/negshort.err")), "Negative Plane Short");
    const std::size_t design = text.find('\n');
    ASSERT_NE(design, std::string::npos);
    EXPECT_EQ(text.substr(0, design + 1), ">>>>>>>>>>>> Negative Plane short check result <<<<<<<<<<<<\n");
    const std::size_t rest = text.find('\n', design + 1);
    EXPECT_EQ(text.substr(design + 1, 13), "Design     : ");
    EXPECT_EQ(text.substr(rest + 1),
              ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n"
              "Padstack " + std::to_string(both->number + 1) + ": VIA30 - Layers: , L2(Neg):GND, L3(Neg):VCC\n"
              "Negative Plane short check completed.\n");
}

TEST_F(ChkNegPlanes, ConflictTestNeedsTwoPlanes)
{
    plat::expect_box("The test is only meaningful when two or more \nnegative planes are present.", plat::IDOK);
    EXPECT_EQ(net_plane_conflict_test(state), 0);
    EXPECT_EQ(net_negplane_conflicts(), 0);
    EXPECT_FALSE(frame_test::exists(dir.file("negshort.err")));
    EXPECT_FALSE(frame_test::exists(dir.file("board/negshort.err")));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkNegPlanes, AnalysisHandsNewAreasToTheNetsOfOldOnes)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(gnd, box(0, 0, 100, 100));
    area(nullptr, box(500, 0, 600, 100));
    // the plane now split in two pieces: one still meets the old GND area,
    // the other meets nothing owned
    np_double.areas = {box(50, 0, 200, 100), box(300, 0, 400, 100)};
    EXPECT_EQ(net_plane_analyse(state, plane), 1);
    EXPECT_EQ(np_double.title, "Negative plane analysis of layer 2");
    EXPECT_EQ(areas(), (std::vector<std::string>{"GND:50", "-:300"}));
    EXPECT_EQ(net_items(gnd)->count, 1);
}

// Fewer than five steps: no meter, nothing to cancel.
TEST_F(ChkNegPlanes, FewStepsShowNoMeter)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(gnd, box(0, 0, 100, 100));
    np_double.areas = {box(50, 0, 200, 100), box(300, 0, 400, 100)};
    EXPECT_EQ(net_plane_analyse(state, plane), 1);
    EXPECT_EQ(areas(), (std::vector<std::string>{"GND:50", "-:300"}));
    const std::string log = plat::ui_log_text();
    EXPECT_EQ(log.find("MeterDlgBox"), std::string::npos) << log;
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Cancel on the meter asks whether the net check is to stop: Yes keeps the
// old areas (the new ones dropped, the old ones unmarked), No reopens the
// meter and the analysis goes on to the end.
TEST_F(ChkNegPlanes, MeterCancelAsksWhetherToAbort)
{
    using namespace plat::ui;
    const struct {
        const char* name;
        int answer;
        int result;
        std::vector<std::string> areas;
    } cases[] = {
        {"Yes", plat::IDYES, 0, {"GND:0"}},
        {"No", plat::IDNO, 1, {"GND:50", "-:300", "-:500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net_remove_all(state, net_list(state), 1);
        NetRec* gnd = net_create(state, net_list(state), "GND");
        area(gnd, box(0, 0, 100, 100));
        // three new areas against one old: six steps, a meter
        np_double.areas = {box(50, 0, 200, 100), box(300, 0, 400, 100), box(500, 0, 600, 100)};
        plat::expect_dialog("MeterDlgBox", {click(plat::IDCANCEL)});
        plat::expect_box("Aborting negative plane analysis will abort Net Check!\nAbort Net Check?", c.answer);
        if (c.answer == plat::IDNO)
            plat::expect_dialog("MeterDlgBox", {});
        EXPECT_EQ(net_plane_analyse(state, plane), c.result);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(areas(), c.areas);
        for (LayerIndexNode* n = itm_index_first(lyr_item_index(plane)); n; n = itm_index_next(n))
            EXPECT_EQ(n->item->kind & 0x80, 0) << "no area keeps the analysis's mark";
    }
}

TEST_F(ChkNegPlanes, CancelledConversionKeepsTheOldAreas)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    area(gnd, box(0, 0, 100, 100));
    np_double.cancel = true;
    plat::expect_box("Netcheck cancelled!", plat::IDOK);
    EXPECT_EQ(net_plane_analyse(state, plane), 0);
    EXPECT_EQ(areas(), (std::vector<std::string>{"GND:0"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The old areas are freed without journalling: the journal must not keep
// entries that refer to them, so a later Undo has nothing to replay (it
// would touch freed items).
TEST_F(ChkNegPlanes, AnalysisClearsTheJournalBeforeReplacingAreas)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    area(gnd, box(0, 0, 100, 100));
    ASSERT_EQ(undo_can_undo(state), 1);
    np_double.areas = {box(0, 0, 100, 100)};
    EXPECT_EQ(net_plane_analyse(state, plane), 1);
    EXPECT_EQ(undo_can_undo(state), 0);
    EXPECT_EQ(undo_recording(), 1) << "recording is back on once the analysis ends";
    undo_replay_back(state);
    EXPECT_EQ(areas(), (std::vector<std::string>{"GND:0"}));
    undo_set_recording(0);
}

TEST_F(ChkNegPlanes, ExtractedPolygonsAreAddedWithoutOwner)
{
    np_double.areas = {box(0, 0, 10, 10), box(20, 0, 30, 10)};
    EXPECT_EQ(net_plane_polygons_refresh(state, plane), 1);
    EXPECT_EQ(np_double.title, "Extract polygons on layer 2");
    EXPECT_EQ(areas(), (std::vector<std::string>{"-:0", "-:20"}));
    np_double.cancel = true;
    EXPECT_EQ(net_plane_polygons_refresh(state, plane), 0);
}

}  // namespace
