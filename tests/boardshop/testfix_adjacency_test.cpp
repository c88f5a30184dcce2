// Net adjacency on a small board in mils: tracks 10 mils wide, a 40-mil via
// through three copper layers. Gaps between copper edges (hand-computed):
// A-B 20 on top, B-C 30, D-E 15 and D-F 8 on the inner layer (distance 10
// there), G's via to the inner track H 5. The default distance is 25.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

namespace {

constexpr std::int32_t kAdjMil = 12700;
constexpr int kAdjTrack = 10;
constexpr int kAdjVia = 11;

class TestfixAdjacency : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    Padstack* through = nullptr;
    std::vector<NetRec*> nets;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        inner = lyr_put_type(lyr_find(state->current_list, 1), 1);
        bottom = lyr_put_type(lyr_find(state->current_list, 2), 3);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAdjTrack, 1, 10 * kAdjMil, 0, 0.0, nullptr, nullptr),
                  kAdjTrack);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAdjVia, 1, 40 * kAdjMil, 0, 0.0, nullptr, nullptr),
                  kAdjVia);
        through = pst_new();
        through->layer_set = -1;
        for (LayerRec* l : {top, inner, bottom})
            pst_set_layer_dcode(through, l, kAdjVia);
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
        for (const char* n : names)
            nets.push_back(net_create(state, net_list(state), n));
        track(0, top, 0, 0);
        track(1, top, 0, 30);
        track(2, top, 0, 70);
        track(3, inner, 2000, 0);
        track(4, inner, 2000, 25);
        track(5, inner, 2000, -18);
        via_create(state, net_vias(nets[6]), 5000 * kAdjMil, 0, through, nets[6]);
        track(7, inner, 4500, 30);
        mc_flyprobe_setlyradj(state, 10 * kAdjMil, 1);
    }
    void TearDown() override
    {
        fp_rule_reset(fp_rule_of(state));
        net_remove_all(state, net_list(state), 1);
        pst_free(through);
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a 1000-mil horizontal track from (x, y) mils
    void track(int net, LayerRec* on, int x, int y)
    {
        DrawAttr attr{on, kAdjTrack, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x * kAdjMil, y * kAdjMil, 0);
        vtx_append(v, (x + 1000) * kAdjMil, y * kAdjMil, 0);
        ASSERT_NE(itm_add_line(state, net_items(nets[std::size_t(net)]), v, &attr, nets[std::size_t(net)], 1), nullptr);
    }
    // every entry's neighbours as "i>j"
    static std::vector<std::string> pairs(const ProbotJob* job)
    {
        std::vector<std::string> out;
        for (int i = 0; i < job->net_count; ++i)
            for (ProbotAdj* a = job->nets[i].adjacent; a; a = a->next)
                out.push_back(std::to_string(i) + ">" + std::to_string(a->index));
        return out;
    }
    void test_point(int net)
    {
        TestPoint* tp = tp_new();
        tp->id = 1;
        tp->side = 1;
        tp->probed_side = 3;
        tp->net = nets[std::size_t(net)];
        tp_add(state, net_test_points(nets[std::size_t(net)]), tp);
    }
};

TEST_F(TestfixAdjacency, PairsWithinTheirLayersDistanceEachOnceUnderTheLowerIndex)
{
    ProbotJob* job = fp_job_new();
    ASSERT_EQ(fp_adj_compute(state, job, 0), 1);
    EXPECT_EQ(job->net_count, 8);
    // B-C (30 > 25) and D-E (15 > the inner layer's 10) are not adjacent;
    // G's via reaches H only on the inner layer
    EXPECT_EQ(pairs(job), (std::vector<std::string>{"0>1", "3>5", "6>7"}));
    EXPECT_EQ(fp_job_net_index(nets[5], job), 5);
    EXPECT_EQ(fp_job_net_index(nullptr, job), -1);

    // the inner layer at the default distance: D-E becomes adjacent too
    mc_flyprobe_setdefadj(state, 25 * kAdjMil);
    ASSERT_EQ(fp_adj_compute(state, job, 0), 1);
    EXPECT_EQ(pairs(job), (std::vector<std::string>{"0>1", "3>4", "3>5", "6>7"}));
    fp_job_free(job);
}

TEST_F(TestfixAdjacency, TestPointNetsOnlyLeaveTheOthersOut)
{
    ProbotJob* job = fp_job_new();
    EXPECT_EQ(fp_adj_compute(state, job, 1), 0) << "no net has a test point";
    test_point(1);
    test_point(2);
    test_point(0);
    ASSERT_EQ(fp_adj_compute(state, job, 1), 1);
    ASSERT_EQ(job->net_count, 3);
    EXPECT_EQ(job->nets[0].net, nets[0]) << "entries in the design's net order";
    EXPECT_EQ(pairs(job), (std::vector<std::string>{"0>1"}));
    EXPECT_EQ(fp_job_net_index(nets[4], job), -1);
    EXPECT_EQ(fp_net_count(state, 1), 3);
    EXPECT_EQ(fp_net_count(state, 0), 8);
    fp_job_free(job);

    ListHead a{}, b{};
    EXPECT_EQ(fp_nets_adjacent(state, nets[0], nets[0], &a, &b), 0) << "a net is not its own neighbour";
    EXPECT_EQ(fp_nets_adjacent(state, nets[0], nets[1], &a, nullptr), 0);
    EXPECT_EQ(fp_nets_adjacent(state, nets[1], nets[0], &a, &b), 1);
    ref_release_list(&a);
    ref_release_list(&b);
}

// The 379 records of an IPC-D-356A export of the board equal what a shapely
// distance oracle finds in the same shapes (tests/data/ipc/adjacency_oracle.py):
// the inner layer at its own distance, the via beside the inner track, each
// pair once.
TEST_F(TestfixAdjacency, AdjacencyRecordsEqualAShapelyDistanceOracle)
{
    frame_test::TempDir dir;
    const std::string path = dir.file("adjacency.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ipc_failure_clear();
    EXPECT_EQ(ipc356_write_netlist(state, f, 0, 0, 0, "", 9), 1);
    std::fclose(f);
    EXPECT_FALSE(ipc_failed()) << ipc_failure();
    const ipc_test::ReaderResult r = ipc_test::read_ipc(path, state->settings->ipc_cr != 0);
    if (r.status == -1)
        GTEST_SKIP() << "python3 missing";
    ASSERT_EQ(r.status, 0) << r.output;
    // the same shapes in mils: 1000-mil tracks 10 wide, the 40-mil via on
    // all three layers
    struct Track {
        const char* net;
        const char* layer;
        int x, y;
    } tracks[] = {{"A", "top", 0, 0},       {"B", "top", 0, 30},      {"C", "top", 0, 70},
                  {"D", "inner", 2000, 0},  {"E", "inner", 2000, 25}, {"F", "inner", 2000, -18},
                  {"H", "inner", 4500, 30}};
    std::string board = "{\"distance\": {\"top\": 25, \"inner\": 10, \"bottom\": 25}, \"tracks\": [";
    for (const Track& t : tracks) {
        char row[160];
        std::snprintf(row, sizeof row, "%s{\"net\": \"%s\", \"layer\": \"%s\", \"width\": 10, \"points\": [[%d, %d], [%d, %d]]}",
                      &t == tracks ? "" : ", ", t.net, t.layer, t.x, t.y, t.x + 1000, t.y);
        board += row;
    }
    board += "], \"vias\": [{\"net\": \"G\", \"x\": 5000, \"y\": 0, \"diameter\": 40, "
             "\"layers\": [\"top\", \"inner\", \"bottom\"]}]}";
    frame_test::write_file(dir.file("board.json"), board);
    frame_test::write_file(dir.file("read.json"), r.output);
    const std::string cmd = std::string(KORVEL_PYTHON) + " '" + KORVEL_TEST_DATA + "/ipc/adjacency_oracle.py' '" +
                            dir.file("board.json") + "' '" + dir.file("read.json") + "' 2>&1";
    std::string out;
    int status = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        status = pclose(p);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << out;
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "3 pairs equal the distance oracle's\n");
}

}  // namespace
