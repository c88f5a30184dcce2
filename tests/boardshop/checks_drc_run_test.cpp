// The DRC command and its run: the corners, one recorded line per pass, the
// nets a run extracts and drops again, the plane refresh, cancel and the
// undefined-drill question, and the candidate collection of the checks, on
// a small design: Top (1), Internal (2), Bottom (3), Neg Plane (4), NC (11).
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks_drc_util.h"
#include "design/report.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kRunMil = drc_test::kMil;

// what the run called of the dialog, the browser and the nets
struct RunCalls {
    int dialog_answer = 1;
    int dialogs = 0;
    int browsers = 0;
    int explodes = 0;
    std::vector<int> extracted;  // layer numbers
    std::vector<int> refreshed;
};
RunCalls g_run;
std::vector<std::string> g_run_posted;

const DrcRunServices kRunFakes = {
    [](AppState*) { return ++g_run.dialogs, g_run.dialog_answer; },
    [](AppState*) { return ++g_run.browsers; },
    [](AppState*, LayerRec* l) { return g_run.extracted.push_back(lyr_number(l)), 0; },
    [](AppState*) { return ++g_run.explodes; },
    [](AppState*, LayerRec* l) { return g_run.refreshed.push_back(lyr_number(l)), 1; },
    [](AppState*) { return ++g_run.dialogs, g_run.dialog_answer; },
};

void run_trace(AppState*, int id, int a1, const char*)
{
    g_run_posted.push_back(std::to_string(id) + ":" + std::to_string(a1));
}

class ChkDrcRun : public drc_test::DrcDesign {
  protected:
    LayerRec* plane = nullptr;
    LayerRec* nc = nullptr;
    const DrcRunServices* was = nullptr;

    void SetUp() override
    {
        drc_test::DrcDesign::SetUp();
        plane = layer(3, 2);
        nc = layer(10, 21);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 11, 1, 30 * kRunMil, 0, 0.0, nullptr, nullptr), 11);
        mc_drc_seterrorfile(state, home.file("errors.drc").c_str());
        g_run = RunCalls{};
        g_run_posted.clear();
        was = drc_set_run_services(&kRunFakes);
        cmd_macro_set_trace(run_trace);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        drc_set_run_services(was);
        drc_test::DrcDesign::TearDown();
    }
    DrcPass* pass(std::vector<LayerRec*> layers)
    {
        DrcPass* p = drc_pass_new();
        drc_pass_append(state, p);
        for (LayerRec* l : layers) {
            DrcLayerSel* s = drc_layer_sel_new();
            drc_layer_sel_set_layer(s, l);
            drc_pass_add_layer_sel(p, s);
        }
        return p;
    }
    // the violations as "kind value rule" lines
    std::vector<std::string> found()
    {
        std::vector<std::string> out;
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
            out.push_back(std::to_string(v->kind) + " " + std::to_string(v->value) + " " + std::to_string(v->rule));
        return out;
    }
    void whole_area()
    {
        state->command->p1x = -1000 * kRunMil;
        state->command->p1y = -1000 * kRunMil;
        state->command->p2x = 1000 * kRunMil;
        state->command->p2y = 1000 * kRunMil;
    }
    Item* square_polygon(LayerRec* on, std::int32_t x, std::int32_t y, std::int32_t side)
    {
        DrawAttr attr{on, -1, 0, 0};
        ListHead* v = vtx_list_new();
        for (auto [dx, dy] : {std::pair{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}})
            vtx_append(v, x + dx, y + dy, 0);
        return itm_add_poly(state, dsn_item_list(state), v, &attr, 0, 0, nullptr, 1);
    }
    PadNode* pad(LayerRec* on, std::int32_t x, std::int32_t y, int dcode = 10, NetRec* net = nullptr)
    {
        return pad_create(state, dsn_pad_list(state), x, y, on, dcode, net, 1);
    }
    // the kinds of what a collection holds: item kinds, 100 for a pad
    std::vector<int> collected(const Box& box, int layer, std::uint32_t kind, const char* filter, int mode)
    {
        std::vector<int> kinds;
        ListHead* refs = drc_collect(state, &box, layer, kind, filter, mode);
        for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next)
            kinds.push_back(r->kind == 1 ? itm_kind(ref_item(r)) : 100);
        drc_refs_free(refs);
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }
};

TEST_F(ChkDrcRun, RunAllRecordsOneLinePerPassAfterDeleteAll)
{
    pass({top});
    pass({bottom});
    pass({top});
    drc_pass_remove(state, drc_pass_find(state, 1));
    pass({inner});
    *drc_delete_old(state) = 1;
    state->command->macro_running = 0;
    cmd_start(state, 1020);
    EXPECT_EQ(g_run.dialogs, 1);
    EXPECT_EQ(state->session->select_mode, 128) << "window picking for the corners";
    cmd_event(state, 0, 0, kEventPoint);
    EXPECT_TRUE(g_run_posted.empty()) << "one corner runs nothing";
    plat::expect_box("No DRC Violations", plat::IDOK);
    cmd_event(state, 100 * kRunMil, 100 * kRunMil, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(g_run_posted, (std::vector<std::string>{"10207:0", "11157:0", "11157:1", "11157:2"}));
    EXPECT_EQ(state->command->id, 0) << "the run ends the command";
    EXPECT_EQ(g_run.browsers, 1);
    EXPECT_EQ(drc_report_is_open(), 0);
    EXPECT_NE(frame_test::read_file(home.file("errors.drc")).find("END report file"), std::string::npos);
    Box area = drc_area(state);
    EXPECT_EQ(area.minx, 0);
    EXPECT_EQ(area.maxy, 100 * kRunMil);
}

TEST_F(ChkDrcRun, ADesignWithoutNetsHasThemExtractedOncePerLayerAndDropped)
{
    DrcPass* a = pass({top, bottom, plane});
    DrcPass* b = pass({bottom});
    b->ring_checks = DRCF_DRILLPAD;  // the drill-to-mask mask layer counts for both ring bits
    drc_layer_sel_set_layer(&b->drill2mask_mask_lyr, inner);
    a->special_checks = DRCF_UPLDRILLCOP;
    drc_layer_sel_set_type(&a->spchk_copper_lyr, 3, 0);  // every Bottom layer
    state->command->macro_running = 1;
    drc_run_all(state);
    EXPECT_EQ(g_run.extracted, (std::vector<int>{0, 2, 1})) << "the negative plane is not extracted";
    EXPECT_EQ(g_run.explodes, 1);
    // with a net the design keeps its nets as they are
    g_run = RunCalls{};
    net_create(state, net_list(state), "GND");
    drc_run_all(state);
    EXPECT_TRUE(g_run.extracted.empty());
    EXPECT_EQ(g_run.explodes, 0);
}

TEST_F(ChkDrcRun, APlayedRunOfADesignWithoutNetsExtractsAndDropsThemAsTheLiveRun)
{
    pass({top, bottom});
    pass({inner});
    const std::int32_t corner = 500 * kRunMil;
    auto corners = [&] {
        cmd_start(state, 1020);
        cmd_event(state, -corner, -corner, kEventPoint);
        cmd_event(state, corner, corner, kEventPoint);
    };
    state->command->macro_running = 0;
    plat::expect_box("No DRC Violations", plat::IDOK);
    corners();
    EXPECT_EQ(plat::unexpected_report(), "");
    const RunCalls live = g_run;
    EXPECT_EQ(live.extracted, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(live.explodes, 1);

    // the recording: the corners, one line per pass, the end
    const std::vector<std::string> lines = g_run_posted;
    ASSERT_EQ(lines.size(), 2u);
    g_run = RunCalls{};
    state->command->macro_running = 1;
    corners();
    EXPECT_EQ(g_run.extracted, live.extracted) << "extracted before the passes";
    for (const std::string& line : lines)
        cmd_macro_exec(state, 11157, std::stoi(line.substr(line.find(':') + 1)), 0, 0, 0, 0, "");
    EXPECT_EQ(g_run.explodes, 0);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(g_run.explodes, 1) << "and dropped when the run ends";
    EXPECT_EQ(state->command->id, 0);
    // a played run that stops at its first corner extracts nothing; with a
    // net the design keeps its nets
    g_run = RunCalls{};
    cmd_start(state, 1020);
    cmd_event(state, -corner, -corner, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    cmd_event(state, 0, 0, kEventBack);
    net_create(state, net_list(state), "GND");
    corners();
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_TRUE(g_run.extracted.empty());
    EXPECT_EQ(g_run.explodes, 0);
}

TEST_F(ChkDrcRun, PlaneRefreshTakesTheNegativePlanesOfTheCopperChecksOnce)
{
    DrcPass* a = pass({top});
    DrcPass* b = pass({top});
    DrcPass* c = pass({top});
    a->special_checks = DRCF_PLDRILLCOP;
    drc_layer_sel_set_type(&a->spchk_copper_lyr, 0, 0);  // every Top layer: no plane areas
    b->special_checks = DRCF_UPLDRILLCOP;
    drc_layer_sel_set_layer(&b->spchk_copper_lyr, plane);
    c->special_checks = DRCF_DRILLWOPAD;  // no copper clearance: not refreshed
    LayerRec* plane2 = layer(5, 2);
    drc_layer_sel_set_layer(&c->spchk_copper_lyr, plane2);
    cmd_macro_exec(state, 11177, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(g_run.refreshed, (std::vector<int>{3}));
}

TEST_F(ChkDrcRun, CancelledDialogStillDeletesOldViolationsAndEnds)
{
    g_run.dialog_answer = 0;
    *drc_delete_old(state) = 1;
    state->session->select_mode = 0x40;
    cmd_start(state, 1020);
    EXPECT_EQ(g_run_posted, (std::vector<std::string>{"10207:0"}));
    EXPECT_EQ(state->command->id, 0);
    EXPECT_EQ(state->session->select_mode, 0x40) << "the user's selection mode comes back";
    // without the flag nothing is posted
    *drc_delete_old(state) = 0;
    g_run_posted.clear();
    cmd_start(state, 1020);
    EXPECT_TRUE(g_run_posted.empty());
    EXPECT_EQ(state->command->id, 0);
}

TEST_F(ChkDrcRun, PlaybackTakesCornersAndPassesFromTheMacro)
{
    pass({top});
    state->command->macro_running = 1;
    drc_state(state)->cancelled = 1;
    cmd_start(state, 1020);
    EXPECT_EQ(g_run.dialogs, 0);
    EXPECT_EQ(drc_cancelled(state), 0) << "a start clears the cancel";
    cmd_event(state, 10, 20, kEventPoint);
    cmd_event(state, 30, 5, kEventPoint);
    EXPECT_TRUE(g_run_posted.empty()) << "the passes come from the macro";
    EXPECT_EQ(drc_report_is_open(), 1);
    Box area = drc_area(state);
    EXPECT_EQ((std::vector<int>{area.minx, area.maxy, area.maxx, area.miny}), (std::vector<int>{10, 20, 30, 5}));
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(drc_report_is_open(), 0);
    EXPECT_EQ(g_run.browsers, 1);
    // a step back from the second corner waits for the first again
    cmd_start(state, 1020);
    cmd_event(state, 10, 20, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_NE(state->command->id, 0);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->id, 0);
    EXPECT_EQ(drc_report_is_open(), 0) << "no report without two corners";
}

TEST_F(ChkDrcRun, CancelIsSetOnceAndTheDrillQuestionComesOncePerRun)
{
    EXPECT_EQ(drc_set_cancelled(state, 0), 0);
    EXPECT_EQ(drc_set_cancelled(state, 1), 1);
    EXPECT_EQ(drc_set_cancelled(state, 0), 1) << "only a start clears it";
    drc_state(state)->cancelled = 0;

    state->command->macro_running = 0;
    state->settings->unit_system = 0;
    plat::expect_box("DRC Warning", plat::IDOK);
    EXPECT_EQ(drc_undefined_drill(state, kDrcDefaultDrill), 1);
    EXPECT_EQ(drc_undefined_drill(state, kDrcDefaultDrill), 1) << "asked once";
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(plat::ui_log_text().find("Use default tool size?"), std::string::npos);

    drc_state(state)->drill_default_asked = 0;
    plat::expect_box("DRC Warning", plat::IDCANCEL);
    EXPECT_EQ(drc_undefined_drill(state, kDrcDefaultDrill), 0);
    EXPECT_EQ(drc_cancelled(state), 1);

    drc_state(state)->drill_default_asked = 0;
    drc_state(state)->cancelled = 0;
    state->command->macro_running = 1;
    EXPECT_EQ(drc_undefined_drill(state, kDrcDefaultDrill), 1) << "a macro takes the default silently";
    EXPECT_EQ(drc_state(state)->drill_default_asked, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkDrcRun, MeterCancelSetsTheRunsCancel)
{
    state->command->macro_running = 0;
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    drc_progress_open("DRC 0: Trk-Trk on Lyr 1");
    long counter = 0;
    drc_progress_step(state, &counter, 4);
    EXPECT_EQ(counter, 100);
    drc_progress_close(state);
    EXPECT_EQ(drc_cancelled(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The candidate index answers a box with every entry after `after` whose
// grown box meets it, each once and in index order, as a walk over all
// entries does: entries of several sizes spanning one or many cells, query
// boxes from a point to most of the board, some reaching past its edges.
TEST_F(ChkDrcRun, IndexQueryTakesEachMeetingEntryOnceInOrder)
{
    std::uint32_t seed = 7;
    auto rnd = [&seed](std::int32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 8) % std::uint32_t(n));
    };
    for (int i = 0; i < 300; ++i)
        pad(top, rnd(600) * kRunMil, rnd(600) * kRunMil, i % 7 == 0 ? 11 : 10);
    const Box all{-kRunMil * 1000, kRunMil * 1000, kRunMil * 1000, -kRunMil * 1000};
    auto meets = [](const Box& a, const Box& b) {
        return a.minx <= b.maxx && a.maxx >= b.minx && a.miny <= b.maxy && a.maxy >= b.miny;
    };
    // each index after the first is built where the one before it was
    const Box left{-kRunMil * 1000, kRunMil * 1000, kRunMil * 250, -kRunMil * 1000};
    for (const Box& area : {all, left, all}) {
        ListHead* refs = drc_collect(state, &area, 0, DRCF_PADPAD, "", 1);
        ASSERT_NE(refs, nullptr);
        const int collected = refs->count;
        DrcIndex* ix = drc_index_new();
        ASSERT_EQ(drc_sort(state, &area, 7 * kRunMil, refs, 6, ix), 1);
        ASSERT_EQ(drc_index_count(ix), collected);
        if (area.maxx == all.maxx)
            EXPECT_EQ(collected, 300);
        else
            EXPECT_TRUE(collected > 50 && collected < 250) << collected;
        std::vector<int> got;
        for (int q = 0; q < 400; ++q) {
            const std::int32_t x = (rnd(800) - 100) * kRunMil, y = (rnd(800) - 100) * kRunMil;
            const std::int32_t w = (q % 4 == 0 ? rnd(500) : rnd(40)) * kRunMil, h = rnd(60) * kRunMil;
            const Box box{x, y + h, x + w, y};
            const int after = q % 3 == 0 ? -1 : rnd(collected);
            std::vector<int> want;
            for (int i = after + 1; i < drc_index_count(ix); ++i)
                if (meets(*drc_index_box(ix, i), box))
                    want.push_back(i);
            drc_index_query(ix, box, after, &got);
            ASSERT_EQ(got, want) << "query " << q;
        }
        drc_index_free(ix);
        drc_refs_free(refs);
    }
}

TEST_F(ChkDrcRun, CollectionsTakeTheKindsEachCheckMeasures)
{
    line(top, 0, 0, 50 * kRunMil, 0);
    square_polygon(top, 0, 100 * kRunMil, 20 * kRunMil);
    DrawAttr thin{top, -1, 0x80, kRunMil};
    ASSERT_NE(itm_add_circle(state, dsn_item_list(state), 0, 200 * kRunMil, 30 * kRunMil, &thin, nullptr, 1), nullptr);
    pad(top, 300 * kRunMil, 0);
    pad(top, 400 * kRunMil, 0, 11);
    pad(bottom, 300 * kRunMil, 0);
    line(bottom, 0, 0, 50 * kRunMil, 0);
    const Box all{-kRunMil * 1000, kRunMil * 1000, kRunMil * 1000, -kRunMil * 1000};
    const std::string d11 = std::to_string(apt_dcode_of_index(11));
    const int kLine = kItemLine, kCircle = kItemCircle, kPoly = kItemPoly, kPad = 100;
    struct Case {
        const char* what;
        std::uint32_t kind;
        int layer;
        const char* filter;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"track-track: drawn items", DRCF_TRKTRK, 0, "", {kLine, kCircle, kPoly}},
        {"minimum track: no polygons", DRCF_MINTRK, 0, "", {kLine, kCircle}},
        {"pad-pad: flashes", DRCF_PADPAD, 0, "", {kPad, kPad}},
        {"a D-code filter", DRCF_PADPAD, 0, d11.c_str(), {kPad}},
        {"outline: both", DRCF_OUTLINE, 0, "", {kLine, kCircle, kPoly, kPad, kPad}},
        {"every layer", DRCF_PADPAD, -1, "", {kPad, kPad, kPad}},
        {"a missing layer", DRCF_PADPAD, 7, "", {}},
        {"copper of a drill check", DRCF_UPLDRILLCOP, 2, "", {kLine, kPad}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collected(all, c.layer, c.kind, c.filter, 1), c.kinds) << c.what;
    // a line crossing the box edge meets it but does not lie inside it
    const Box half{-kRunMil, kRunMil, 25 * kRunMil, -kRunMil};
    EXPECT_EQ(collected(half, 2, DRCF_TRKTRK, "", 1), (std::vector<int>{kLine}));
    EXPECT_EQ(collected(half, 2, DRCF_TRKTRK, "", 0), (std::vector<int>{}));
}

// The pick table's pads without and with nets are collected in one walk of
// the pads; the list holds them as the two rows collected one after the
// other do: those without nets first, then those with, each in pad order.
PickCollectFn g_pads_row_collect = nullptr;

int pads_row_apart(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                   int crossing, int mode, SelectionFilter* filter, ListHead* list)
{
    return g_pads_row_collect(app, minx, maxy, maxx, miny, crossing, mode, filter, list);
}

TEST_F(ChkDrcRun, PadsWithAndWithoutNetsAreCollectedInTheirRowsOrder)
{
    NetRec* a = net_create(state, net_list(state), "A");
    std::vector<PadNode*> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(pad(i % 3 == 2 ? bottom : top, i * 40 * kRunMil, 0, 10, i % 2 ? a : nullptr));
    line(top, 0, 100 * kRunMil, 50 * kRunMil, 100 * kRunMil);
    const Box all{-kRunMil * 1000, kRunMil * 1000, kRunMil * 1000, -kRunMil * 1000};
    auto order = [&](std::uint32_t kind, int layer) {
        std::vector<void*> got;
        ListHead* refs = drc_collect(state, &all, layer, kind, "", 1);
        for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next)
            got.push_back(r->kind == 6 ? static_cast<void*>(ref_pad(r)) : static_cast<void*>(ref_item(r)));
        drc_refs_free(refs);
        return got;
    };
    std::vector<PickRow> apart;
    for (const PickRow* row = pick_table; row->kind != 0; ++row)
        apart.push_back(*row);
    apart.push_back(PickRow{0, nullptr, nullptr});
    for (PickRow& row : apart)
        if (row.kind == 12) {
            g_pads_row_collect = row.collect;
            row.collect = pads_row_apart;
        }
    ASSERT_NE(g_pads_row_collect, nullptr);
    for (auto [kind, layer] : {std::pair{DRCF_PADPAD, 0}, {DRCF_PADPAD, -1}, {DRCF_OUTLINE, 0}}) {
        const std::vector<void*> together = order(kind, layer);
        pick_set_table(apart.data());
        const std::vector<void*> one_by_one = order(kind, layer);
        pick_set_table(nullptr);
        EXPECT_EQ(together, one_by_one) << kind << " on " << layer;
        EXPECT_GE(together.size(), 8U);
    }
    // the rows apart: without nets before with nets
    std::vector<void*> want;
    for (int with = 0; with < 2; ++with)
        for (PadNode* p : made)
            if ((p->net != nullptr) == (with == 1) && p->layer == top)
                want.push_back(p);
    EXPECT_EQ(order(DRCF_PADPAD, 0), want);
}

// Net rules of the clearance checks, each case on a layer of its own: 10 mil
// lines and 20 mil pads, clearance 5 mils.
TEST_F(ChkDrcRun, ClearanceChecksKeepTheNetRules)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    state->command->macro_running = 1;
    whole_area();
    struct Case {
        const char* what;
        std::uint32_t kind;
        std::function<void(LayerRec*)> build;
        std::vector<std::string> expect;
    };
    const std::int32_t gap2 = 2 * kRunMil;  // 12 mil centres, 10 mil widths: 2 mil apart
    const Case cases[] = {
        {"tracks of one net", DRCF_TRKTRK,
         [&](LayerRec* l) {
             line(l, 0, 0, 50 * kRunMil, 0, a);
             line(l, 0, 12 * kRunMil, 50 * kRunMil, 12 * kRunMil, a);
         },
         {}},
        {"tracks of two nets: one per offending pair of segments", DRCF_TRKTRK,
         [&](LayerRec* l) {
             line(l, 0, 0, 50 * kRunMil, 0, a, {{100 * kRunMil, 0}});
             line(l, 0, 12 * kRunMil, 50 * kRunMil, 12 * kRunMil, b, {{100 * kRunMil, 12 * kRunMil}});
         },
         // the corner segments meet too: 2 x 2 pairs
         std::vector<std::string>(4, "4 " + std::to_string(gap2) + " 63500")},
        {"netless tracks apart", DRCF_TRKTRK,
         [&](LayerRec* l) {
             line(l, 0, 0, 50 * kRunMil, 0);
             line(l, 0, 12 * kRunMil, 50 * kRunMil, 12 * kRunMil);
         },
         {"4 " + std::to_string(gap2) + " 63500"}},
        {"netless tracks touching are one track", DRCF_TRKTRK,
         [&](LayerRec* l) {
             line(l, 0, 0, 50 * kRunMil, 0);
             line(l, 50 * kRunMil, 0, 50 * kRunMil, 50 * kRunMil);
         },
         {}},
        {"a rectangle item is never measured", DRCF_TRKTRK,
         [&](LayerRec* l) {
             line(l, 0, 0, 50 * kRunMil, 0, a);
             DrawAttr attr{l, -1, 0, kRunMil};
             Item* r = itm_new(kItemRect, &attr);
             itm_rect_set(r, 0, 7 * kRunMil, 50 * kRunMil, 30 * kRunMil);
             itm_list_append(dsn_item_list(state), r);
             itm_index_add(state, r, l, nullptr);
         },
         {}},
        {"isolated pads", DRCF_PADPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0);
             pad(l, 22 * kRunMil, 0);
         },
         {}},
        {"a netted pad and a netless one", DRCF_PADPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0, 10, a);
             pad(l, 22 * kRunMil, 0);
         },
         {"1 " + std::to_string(gap2) + " 63500"}},
        {"a pad touching a netless line", DRCF_TRKPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0);
             line(l, 0, 0, 50 * kRunMil, 0);
         },
         {}},
        {"a netless pad near a netless line", DRCF_TRKPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0);
             line(l, -50 * kRunMil, 17 * kRunMil, 50 * kRunMil, 17 * kRunMil);
         },
         {"2 " + std::to_string(gap2) + " 63500"}},
        {"a netted pad touching a netless line", DRCF_TRKPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0, 10, a);
             line(l, 0, 0, 50 * kRunMil, 0);
         },
         {"2 0 63500"}},
        {"a pad near a line of its own net", DRCF_TRKPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0, 10, a);
             line(l, 0, 17 * kRunMil, 50 * kRunMil, 17 * kRunMil, a);
         },
         {}},
        {"a pad near a line of another net", DRCF_TRKPAD,
         [&](LayerRec* l) {
             pad(l, 0, 0, 10, a);
             line(l, -50 * kRunMil, 17 * kRunMil, 50 * kRunMil, 17 * kRunMil, b);
         },
         {"2 " + std::to_string(gap2) + " 63500"}},
    };
    int n = 20;
    for (const Case& c : cases) {
        LayerRec* l = layer(++n, 0);
        c.build(l);
        drc_violations_clear(state);
        const std::int32_t clearance = 5 * kRunMil;
        if (c.kind == DRCF_TRKTRK)
            drc_check_trktrk(state, 0, n, clearance, "");
        else if (c.kind == DRCF_TRKPAD)
            drc_check_trkpad(state, 0, n, clearance, "");
        else
            drc_check_padpad(state, 0, n, clearance, "");
        std::vector<std::string> got = found();
        // values within 2 units
        for (std::string& g : got) {
            const auto sp = g.find(' '), sp2 = g.rfind(' ');
            const long v = std::stol(g.substr(sp + 1, sp2 - sp - 1));
            if (std::labs(v - gap2) <= 2)
                g = g.substr(0, sp + 1) + std::to_string(gap2) + g.substr(sp2);
        }
        EXPECT_EQ(got, c.expect) << c.what;
    }
    // the marker copies carry their objects' net names
    LayerRec* l = layer(++n, 0);
    line(l, 0, 0, 50 * kRunMil, 0, a);
    pad(l, 0, 17 * kRunMil, 10, b);
    drc_violations_clear(state);
    drc_check_trkpad(state, 0, n, 5 * kRunMil, "");
    DrcViolation* v = drc_violations_first(state);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->end1.text, nullptr);
    ASSERT_NE(v->end2.text, nullptr);
    EXPECT_EQ(std::string(v->end1.text) + std::string(v->end2.text), "AB") << "the segment first, then the pad";
}

TEST_F(ChkDrcRun, TheTrackCheckStoresItsClearanceAndAPassRunsItsChecksInOrder)
{
    DrcPass* p = pass({top});
    state->command->macro_running = 1;
    whole_area();
    cmd_macro_exec(state, 10133, 0, 0, 7 * kRunMil, 0, 0, "");
    EXPECT_EQ(p->trk2trk, 7 * kRunMil) << "a check run by its command leaves the pass as it ran";
    // the report shows the checks of a layer in their fixed order
    p->checks = DRCF_PADPAD | DRCF_TRKTRK | DRCF_TRKPAD;
    drc_report_open(state);
    drc_run_pass(state, 0);
    drc_report_close(state);
    const std::string report = frame_test::read_file(home.file("errors.drc"));
    const auto tt = report.find("Track To Track"), tp = report.find("Track To Pad"), pp = report.find("Pad To Pad");
    ASSERT_NE(tt, std::string::npos);
    ASSERT_NE(tp, std::string::npos);
    ASSERT_NE(pp, std::string::npos);
    EXPECT_LT(tt, tp);
    EXPECT_LT(tp, pp);
}

// The probes answer for the pass with id 0 and record nothing.
TEST_F(ChkDrcRun, ProbesAnswerWithoutRecording)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    Item* track = line(top, 0, 0, 50 * kRunMil, 0, a);
    PadNode* near = pad(top, 0, 17 * kRunMil, 10, b);      // 2 mils from the track
    PadNode* far = pad(top, 500 * kRunMil, 0, 10, b);
    EXPECT_EQ(drc_probe_track(state, track, top), 0) << "no pass";
    DrcPass* p = pass({top});
    p->trk2pad = p->trk2trk = p->pad2pad = 5 * kRunMil;
    EXPECT_EQ(drc_probe_track(state, track, top), 1);
    EXPECT_EQ(drc_probe_pad(state, near, top), 1);
    EXPECT_EQ(drc_probe_pad(state, far, top), 0);
    p->trk2pad = kRunMil;
    EXPECT_EQ(drc_probe_track(state, track, top), 0) << "1 mil is kept";
    EXPECT_EQ(drc_violations_first(state), nullptr);
}

// Each violation carries the pass that found it: the second of two passes,
// run from the dialog's path, numbers its violations 1 in the records, in
// its error file's rule blocks and in the report's Pass Id column; the
// first pass's are 0.
TEST_F(ChkDrcRun, EachViolationCarriesThePassThatFoundIt)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    for (LayerRec* l : {top, bottom}) {
        line(l, 0, 0, 50 * kRunMil, 0, a);
        line(l, 0, 12 * kRunMil, 50 * kRunMil, 12 * kRunMil, b);  // 2 mils apart
    }
    DrcPass* p = pass({top});
    DrcPass* q = pass({bottom});
    str_copy_n(p->name, "FIRST", int(sizeof p->name));
    str_copy_n(q->name, "SECOND", int(sizeof q->name));
    p->checks = q->checks = DRCF_TRKTRK;
    p->trk2trk = q->trk2trk = 5 * kRunMil;
    const std::int32_t corner = 500 * kRunMil;
    state->command->macro_running = 0;
    plat::expect_box("Use Info->Find DRC", plat::IDNO);
    cmd_start(state, 1020);
    cmd_event(state, -corner, -corner, kEventPoint);
    cmd_event(state, corner, corner, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    std::vector<std::string> passes;
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
        passes.push_back(std::to_string(v->pass_id) + " " + lyr_name(v->end1.layer));
    EXPECT_EQ(passes,
              (std::vector<std::string>{"0 " + std::string(lyr_name(top)), "1 " + std::string(lyr_name(bottom))}));
    const std::string report = frame_test::read_file(home.file("errors.drc"));
    const std::size_t second = report.find("Pass_1         : SECOND");
    ASSERT_NE(second, std::string::npos) << report;
    EXPECT_NE(report.find("Pass_0         : FIRST"), std::string::npos) << report;
    EXPECT_NE(report.find("Track To Track Distance:<", second), std::string::npos) << "the second pass's violation";
    // the Track to Track rows of the report: the Pass Id column first
    TextLineList lines{};
    ASSERT_EQ(rpt_drc_build(state, &lines, 0, 0, 0), 1);
    std::vector<std::string> ids;
    for (const TextLine* l = lines.first; l; l = l->next) {
        const std::string text = l->text;
        if (text.find("Edge:") != std::string::npos)
            ids.push_back(text.substr(1, text.find(' ', 1) - 1));
    }
    lst_lines_free(&lines);
    EXPECT_EQ(ids, (std::vector<std::string>{"0", "1"}));
}

// The single-object checks and the outline, from the numbers of their
// rules: 4 mil line under 5, a 10 x 4 mil rectangle flash, stacked pads, and
// a pad near the corner of a three-segment border.
TEST_F(ChkDrcRun, SizeRedundantAndOutlineChecks)
{
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 12, 3, 10 * kRunMil, 4 * kRunMil, 0.0, nullptr, nullptr),
              12);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 13, 1, 20 * kRunMil, 0, 0.0, nullptr, nullptr), 13);
    state->command->macro_running = 1;
    whole_area();
    DrcPass* p = pass({top});
    p->min_trk = 3 * kRunMil;
    const std::int32_t five = 5 * kRunMil;

    DrawAttr thin{top, -1, 0x80, 4 * kRunMil};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 50 * kRunMil, 0, 0);
    itm_add_line(state, dsn_item_list(state), v, &thin, nullptr, 1);
    line(top, 0, 50 * kRunMil, 50 * kRunMil, 50 * kRunMil);  // 10 mils: wide enough
    square_polygon(top, 0, 100 * kRunMil, 2 * kRunMil);      // polygons have no width
    drc_check_mintrk(state, 0, 0, five, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"16 50800 63500"}));
    EXPECT_EQ(p->min_trk, 3 * kRunMil) << "the pass value stays";

    drc_violations_clear(state);
    pad(bottom, 0, 0, 12);
    pad(bottom, 100 * kRunMil, 0, 10);
    drc_check_minpad(state, 0, 2, five, "");
    drc_check_minpad(state, 0, 2, five, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"32 50800 63500"})) << "the second run purged the first's";

    drc_violations_clear(state);
    LayerRec* stack = layer(6, 0);
    for (int i = 0; i < 3; ++i)
        pad(stack, 0, 0, 10);
    pad(stack, 0, 0, 13);  // the same shape under another D-code
    pad(stack, kRunMil, 0, 10);
    drc_check_redunpad(state, 0, 6, "");
    EXPECT_EQ(found(), (std::vector<std::string>(3, "64 0 0")));

    drc_violations_clear(state);
    LayerRec* border = layer(7, 6);
    LayerRec* board = layer(8, 0);
    DrawAttr edge{border, -1, 0x80, 0};
    ListHead* b = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {200, 0}, {200, 200}, {0, 200}})
        vtx_append(b, x * kRunMil, y * kRunMil, 0);
    itm_add_line(state, dsn_item_list(state), b, &edge, nullptr, 1);
    pad(board, 180 * kRunMil, 180 * kRunMil, 11);  // 15 mil radius: 5 mils from two edges
    pad(board, 100 * kRunMil, 100 * kRunMil, 11);   // far from every edge
    drc_check_outline(state, 0, 8, 7, 20 * kRunMil, "");
    // a line of width 0 is drawn 10 units wide
    const std::vector<std::string> two(2, "8 63495 254000");
    EXPECT_EQ(found(), two) << "one violation per border segment";
    EXPECT_EQ(p->outline, 20 * kRunMil);
}

// Copper across the board outline or touching it is an outline violation
// whatever its net: a net-less track that crosses the border's top edge, a
// net-less pad on it and a netted track across it each give one (a short);
// a track 15 mil from the edge's copper gives its distance, one well inside
// none.
TEST_F(ChkDrcRun, CopperAcrossTheOutlineIsAViolationWithOrWithoutANet)
{
    state->command->macro_running = 1;
    whole_area();
    DrcPass* p = pass({top});
    (void)p;
    LayerRec* border = layer(7, 6);
    LayerRec* board = layer(8, 0);
    DrawAttr edge{border, -1, 0x80, 20 * kRunMil};
    ListHead* b = vtx_list_new();
    for (auto [x, y] : {std::pair{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}})
        vtx_append(b, x * kRunMil, y * kRunMil, 0);
    itm_add_line(state, dsn_item_list(state), b, &edge, nullptr, 1);
    NetRec* gnd = net_create(state, net_list(state), "GND");
    auto track = [&](std::int32_t x, std::int32_t y0, std::int32_t y1, NetRec* net) {
        DrawAttr attr{board, -1, 0x80, 10 * kRunMil};
        ListHead* v = vtx_list_new();
        vtx_append(v, x * kRunMil, y0 * kRunMil, 0);
        vtx_append(v, x * kRunMil, y1 * kRunMil, 0);
        itm_add_line(state, dsn_item_list(state), v, &attr, net, 1);
    };
    track(100, 250, 330, nullptr);  // runs past the top edge
    track(200, 250, 330, gnd);
    track(300, 100, 200, nullptr);  // 100 mil inside
    track(150, 200, 270, nullptr);  // 15 mil from the edge's copper
    pad(board, 250 * kRunMil, 300 * kRunMil, 11);
    drc_check_outline(state, 0, 8, 7, 50 * kRunMil, "");
    std::vector<std::string> got = found();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"8 0 635000", "8 0 635000", "8 0 635000", "8 190500 635000"}));
}

// Rings: a 60 mil pad in a 64 mil round opening has a 2 mil ring; in a
// square opening of the same size too; half outside it has none.
TEST_F(ChkDrcRun, AnnularRingsOfPadsInTheirMaskOpenings)
{
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 20, 1, 60 * kRunMil, 0, 0.0, nullptr, nullptr), 20);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 21, 1, 64 * kRunMil, 0, 0.0, nullptr, nullptr), 21);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 22, 2, 64 * kRunMil, 64 * kRunMil, 0.0, nullptr, nullptr),
              22);
    state->command->macro_running = 1;
    whole_area();
    LayerRec* mask_bot = layer(12, 12);
    pad(bottom, 0, 0, 20);
    pad(mask_bot, 0, 0, 21);
    pad(bottom, 200 * kRunMil, 0, 20);
    pad(mask_bot, 200 * kRunMil, 0, 22);
    pad(bottom, 400 * kRunMil, 0, 20);
    pad(mask_bot, 430 * kRunMil, 0, 21);  // half outside
    pad(bottom, 600 * kRunMil, 0, 20);    // no opening
    // without a top mask layer the command checks nothing, not even the bottom
    cmd_macro_exec(state, 10139, 3 * kRunMil, 0, 0, 0, 0, "");
    EXPECT_TRUE(found().empty());
    LayerRec* mask_top = layer(11, 11);
    (void)mask_top;
    cmd_macro_exec(state, 10139, 3 * kRunMil, 0, 0, 0, 0, "");
    std::vector<std::string> got = found();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "256 25400 38100");
    const long square = std::stol(got[1].substr(4, got[1].rfind(' ') - 4));
    EXPECT_NEAR(square, 25400, 2) << got[1];
    EXPECT_EQ(got[2], "256 0 38100");
    DrcViolation* v = drc_violations_first(state);
    EXPECT_EQ(v->end1.layer, bottom);
    EXPECT_EQ(v->end2.layer, mask_bot);
    // the ring's points lie on the pad's and the opening's edges
    EXPECT_NEAR(std::hypot(v->where[0], v->where[1]), 30 * kRunMil, 2);
    EXPECT_NEAR(std::hypot(v->where[2], v->where[3]), 32 * kRunMil, 2);
    // a required ring of 2 mils is met
    drc_violations_clear(state);
    drc_check_padmask_bot(state, 2 * kRunMil, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"256 0 25400"}));
}

// A run recorded through the command replays to the same violations; a
// Cancel on a check's meter writes USER ABORT, skips the rest of the run,
// still closes the report and keeps what was found.
TEST_F(ChkDrcRun, RecordedRunReplaysAndACancelEndsItQuietly)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    for (LayerRec* l : {top, bottom}) {
        line(l, 0, 0, 50 * kRunMil, 0, a);
        line(l, 0, 12 * kRunMil, 50 * kRunMil, 12 * kRunMil, b);
        pad(l, 100 * kRunMil, 0, 10, a);
        pad(l, 100 * kRunMil, 22 * kRunMil, 10, b);
    }
    DrcPass* p = pass({top});
    p->checks = DRCF_TRKTRK | DRCF_PADPAD;
    p->trk2trk = p->pad2pad = 5 * kRunMil;
    DrcPass* q = pass({bottom});
    q->checks = DRCF_TRKTRK | DRCF_PADPAD;
    q->trk2trk = q->pad2pad = 5 * kRunMil;
    const std::int32_t corner = 500 * kRunMil;

    state->command->macro_running = 0;
    plat::expect_box("Use Info->Find DRC", plat::IDNO);
    cmd_start(state, 1020);
    cmd_event(state, -corner, -corner, kEventPoint);
    cmd_event(state, corner, corner, kEventPoint);
    const std::vector<std::string> live = found();
    EXPECT_EQ(live.size(), 4u);
    EXPECT_EQ(g_run_posted, (std::vector<std::string>{"11157:0", "11157:1"}));

    drc_violations_clear(state);
    state->command->macro_running = 1;
    cmd_start(state, 1020);
    cmd_event(state, -corner, -corner, kEventPoint);
    cmd_event(state, corner, corner, kEventPoint);
    for (const std::string& line : g_run_posted)
        cmd_macro_exec(state, 11157, std::stoi(line.substr(line.find(':') + 1)), 0, 0, 0, 0, "");
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(found(), live) << "the replay finds the same";

    // the fourth meter is the first of the pad check on Top
    drc_violations_clear(state);
    state->command->macro_running = 0;
    for (int i = 0; i < 3; ++i)
        plat::expect_dialog("MeterDlgBox", {});
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_box("Use Info->Find DRC", plat::IDNO);
    cmd_start(state, 1020);
    cmd_event(state, -corner, -corner, kEventPoint);
    cmd_event(state, corner, corner, kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(drc_cancelled(state), 1);
    EXPECT_EQ(found().size(), 1u) << "the track pair of Top stays";
    EXPECT_EQ(drc_report_is_open(), 0);
    const std::string report = frame_test::read_file(home.file("errors.drc"));
    const std::string newest = report.substr(0, report.find("END OF PREVIOUS FILE"));
    EXPECT_NE(newest.find("USER ABORT"), std::string::npos);
    int blocks = 0;
    for (std::size_t at = newest.find("DRC Rules for RUN"); at != std::string::npos;
         at = newest.find("DRC Rules for RUN", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 2) << "nothing after the cancelled check";
    EXPECT_NE(newest.find("END report file"), std::string::npos);
}

// The three clearance checks against shapely on a dense layer: single-
// segment round-ended lines and round pads of nets A, B or none; shapely
// measures the centre lines and points, less the half widths, and applies
// the net rules of the pairs. Every violation and no other, values within 2
// units, each point on its object's edge.
TEST_F(ChkDrcRun, ClearanceChecksEqualAShapelyOracle)
{
    if (std::system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-shapely missing";
    state->command->macro_running = 1;
    whole_area();
    NetRec* nets[3] = {net_create(state, net_list(state), "A"), net_create(state, net_list(state), "B"), nullptr};
    const std::int32_t diameters[5] = {20, 25, 30, 35, 40};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 30 + i, 1, diameters[i] * kRunMil, 0, 0.0, nullptr,
                                            nullptr),
                  30 + i);
    LayerRec* l = layer(20, 0);
    std::string objects;
    unsigned seed = 12345;
    auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    for (int i = 0; i < 40; ++i) {
        const int net = next(3);
        const std::int32_t x0 = next(300) * kRunMil, y0 = next(300) * kRunMil;
        const std::int32_t x1 = x0 + (next(80) - 40) * kRunMil, y1 = y0 + (next(80) - 40) * kRunMil;
        const std::int32_t w = (8 + next(5)) * kRunMil;
        DrawAttr attr{l, -1, 0x80, w};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        itm_add_line(state, dsn_item_list(state), v, &attr, nets[net], 1);
        objects += "L " + std::to_string(net) + " " + std::to_string(x0) + " " + std::to_string(y0) + " " +
                   std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(w) + "\n";
    }
    for (int i = 0; i < 40; ++i) {
        const int net = next(3), size = next(5);
        const std::int32_t x = next(300) * kRunMil, y = next(300) * kRunMil;
        pad(l, x, y, 30 + size, nets[net]);
        objects += "P " + std::to_string(net) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(diameters[size] * kRunMil) + "\n";
    }
    const std::int32_t clearance = 8 * kRunMil;
    drc_check_trktrk(state, 0, 20, clearance, "");
    drc_check_trkpad(state, 0, 20, clearance, "");
    drc_check_padpad(state, 0, 20, clearance, "");

    // each violation as "kind key1 key2 value", its objects keyed by their
    // first point, the pair in sorted order; the points checked by shapely too
    std::vector<std::string> got;
    std::string points;
    auto key = [](DrcViolationEnd& e) {
        if (e.marker_kind == 1) {
            auto* v = static_cast<VertexNode*>(itm_vertices(static_cast<Item*>(e.marker))->first);
            return std::to_string(v->x) + "," + std::to_string(v->y);
        }
        auto* p = static_cast<PadNode*>(e.marker);
        return std::to_string(p->x) + "," + std::to_string(p->y);
    };
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next) {
        std::string k1 = key(v->end1), k2 = key(v->end2);
        if (v->value > 0)
            points += k1 + " " + std::to_string(v->where[0]) + " " + std::to_string(v->where[1]) + "\n" + k2 + " " +
                      std::to_string(v->where[2]) + " " + std::to_string(v->where[3]) + "\n";
        if (k2 < k1)
            std::swap(k1, k2);
        got.push_back(std::to_string(v->kind) + " " + k1 + " " + k2 + " " + std::to_string(v->value));
    }
    std::sort(got.begin(), got.end());

    const std::string oracle = R"py(import sys
from shapely.geometry import LineString, Point
clr = int(sys.argv[3])
objs = []
for line in open(sys.argv[1]):
    f = line.split()
    net = None if f[1] == "2" else f[1]
    if f[0] == "L":
        x0, y0, x1, y1, w = map(int, f[2:])
        objs.append(("L", net, LineString([(x0, y0), (x1, y1)]), w / 2.0, "%d,%d" % (x0, y0)))
    else:
        x, y, d = map(int, f[2:])
        objs.append(("P", net, Point(x, y), d / 2.0, "%d,%d" % (x, y)))
out = []
for i in range(len(objs)):
    for j in range(i + 1, len(objs)):
        a, b = objs[i], objs[j]
        if a[0] == "P" and b[0] == "L":
            a, b = b, a
        d = a[2].distance(b[2]) - a[3] - b[3]
        if d >= clr:
            continue
        if a[0] == "L" and b[0] == "L":
            if a[1] is not None and a[1] == b[1]:
                continue
            if a[1] is None and b[1] is None and d <= 0:
                continue
            kind = 4
        elif a[0] == "L":
            if b[1] is not None and b[1] == a[1]:
                continue
            if d <= 0 and a[1] is None and b[1] is None:
                continue
            kind = 2
        else:
            if a[1] == b[1]:
                continue
            kind = 1
        k1, k2 = sorted([a[4], b[4]])
        out.append("%d %s %s %d" % (kind, k1, k2, max(0, round(d))))
print("\n".join(sorted(out)))
# the points: each on its object's edge
by_key = {o[4]: o for o in objs}
for line in open(sys.argv[2]):
    k, x, y = line.split()
    o = by_key[k]
    off = abs(o[2].distance(Point(int(x), int(y))) - o[3])
    if off > 2:
        print("OFF %s %s %s %.1f" % (k, x, y, off))
)py";
    frame_test::write_file(home.file("objects.txt"), objects);
    frame_test::write_file(home.file("points.txt"), points);
    frame_test::write_file(home.file("oracle.py"), oracle);
    const std::string cmd = "/usr/bin/python3 '" + home.file("oracle.py") + "' '" + home.file("objects.txt") +
                            "' '" + home.file("points.txt") + "' " + std::to_string(clearance);
    std::FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> want, off;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (line.rfind("OFF ", 0) == 0)
            off.push_back(line);
        else if (!line.empty())
            want.push_back(line);
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_TRUE(off.empty()) << off.front();
    ASSERT_GT(want.size(), 10u) << "a dense layer";
    // the same pairs, the values within 2 units
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string g = got[i].substr(0, got[i].rfind(' ')), w = want[i].substr(0, want[i].rfind(' '));
        EXPECT_EQ(g, w);
        const long gv = std::stol(got[i].substr(got[i].rfind(' ') + 1));
        const long wv = std::stol(want[i].substr(want[i].rfind(' ') + 1));
        EXPECT_NEAR(gv, wv, 2) << got[i];
    }
}

// The three clearance checks of a layer in a shared scope take their tracks
// and flashes once: the violations, in their order, are those of the checks
// run alone, with other clearances and a D-code filter for one check.
TEST_F(ChkDrcRun, ClearanceChecksSharingTheirObjectsFindWhatEachFindsAlone)
{
    state->command->macro_running = 1;
    whole_area();
    NetRec* nets[3] = {net_create(state, net_list(state), "A"), net_create(state, net_list(state), "B"), nullptr};
    LayerRec* l = layer(20, 0);
    unsigned seed = 777;
    auto next = [&](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    for (int i = 0; i < 40; ++i) {
        const std::int32_t x0 = next(300) * kRunMil, y0 = next(300) * kRunMil;
        line(l, x0, y0, x0 + (next(80) - 40) * kRunMil, y0 + (next(80) - 40) * kRunMil, nets[next(3)]);
    }
    for (int i = 0; i < 40; ++i)
        pad(l, next(300) * kRunMil, next(300) * kRunMil, next(2) ? 10 : 11, nets[next(3)]);
    const std::string d11 = std::to_string(apt_dcode_of_index(11));
    auto run = [&] {
        drc_check_trktrk(state, 0, 20, 6 * kRunMil, "");
        drc_check_trkpad(state, 0, 20, 9 * kRunMil, "");
        drc_check_padpad(state, 0, 20, 12 * kRunMil, d11.c_str());
    };
    auto key = [](const DrcViolationEnd& e) {
        std::string k = std::to_string(e.marker_kind) + ":" + (e.text ? e.text : "-") + "@";
        if (e.marker_kind == 1) {
            auto* v = static_cast<VertexNode*>(itm_vertices(static_cast<Item*>(e.marker))->first);
            return k + std::to_string(v->x) + "," + std::to_string(v->y);
        }
        auto* p = static_cast<PadNode*>(e.marker);
        return k + std::to_string(p->x) + "," + std::to_string(p->y) + " d" + std::to_string(p->dcode);
    };
    auto violations = [&] {
        std::vector<std::string> out;
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
            out.push_back(std::to_string(v->kind) + " " + std::to_string(v->rule) + " " + std::to_string(v->value) +
                          " (" + std::to_string(v->where[0]) + "," + std::to_string(v->where[1]) + "," +
                          std::to_string(v->where[2]) + "," + std::to_string(v->where[3]) + ") " + key(v->end1) +
                          " " + key(v->end2));
        return out;
    };
    run();
    const std::vector<std::string> alone = violations();
    std::set<std::uint32_t> kinds;
    for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
        kinds.insert(v->kind);
    ASSERT_EQ(kinds, (std::set<std::uint32_t>{DRCF_PADPAD, DRCF_TRKPAD, DRCF_TRKTRK})) << "a dense layer";
    drc_violations_clear(state);
    drc_shared_open(state);
    drc_shared_open(state);  // scopes nest
    run();
    drc_shared_close(state);
    EXPECT_EQ(violations(), alone);
    // the objects stay shared until the outer scope closes
    drc_violations_clear(state);
    run();
    drc_shared_close(state);
    EXPECT_EQ(violations(), alone);
}

// Drill checks on NC data made here: tool 1 a 30 mil plated drill, tool 2 a
// 30 mil unplated one, tool 3 not in the table (the 60 mil default).
class ChkDrcDrills : public ChkDrcRun {
  protected:
    LayerRec* drills = nullptr;
    NcToolTable* table = nullptr;
    NcPath* plated = nullptr;
    NcPath* unplated = nullptr;

    void SetUp() override
    {
        ChkDrcRun::SetUp();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 20, 1, 60 * kRunMil, 0, 0.0, nullptr, nullptr), 20);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 23, 3, 60 * kRunMil, 40 * kRunMil, 0.0, nullptr,
                                            nullptr),
                  23);
        drills = nc;
        ListHead tables{};
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(drills, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 30 * kRunMil);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 2), 30 * kRunMil);
        plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        unplated = nc_path_new(state, 3, 2, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drills), plated);
        nc_path_append(state, lyr_nc_paths(drills), unplated);
        state->command->macro_running = 1;
        whole_area();
    }
    void TearDown() override
    {
        nc_path_list_release(state, drills, lyr_nc_paths(drills));
        lyr_put_tool_table(drills, nullptr);
        nc_tbl_free(&table);
        ChkDrcRun::TearDown();
    }
    void hit(NcPath* path, std::int32_t x, std::int32_t y) { nc_drill_add_hit(state, path, x, y); }
};

TEST_F(ChkDrcDrills, DrillsWithoutPadsAndPadsWithoutDrills)
{
    LayerRec* pads = layer(30, 0);
    hit(plated, 0, 0);
    pad(pads, 0, 0, 20);                // drilled: fine
    hit(plated, 200 * kRunMil, 0);      // plated, no pad: a violation
    hit(unplated, 400 * kRunMil, 0);    // unplated: never looked at
    pad(pads, 600 * kRunMil, 0, 20);    // a through pad without a drill
    pad(pads, 800 * kRunMil, 0, 23);    // surface mount: needs none
    cmd_macro_exec(state, 10142, 10, 30, 0, 0, 0, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"2048 0 0"}));
    EXPECT_EQ(drc_violations_first(state)->where[0], 200 * kRunMil);
    drc_violations_clear(state);
    cmd_macro_exec(state, 10143, 30, 10, 0, 0, 0, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"4096 0 0"}));
    EXPECT_EQ(drc_violations_first(state)->where[0], 600 * kRunMil);
    // no pads at all: every plated drill; no drills at all: every through pad
    drc_violations_clear(state);
    LayerRec* bare = layer(31, 0);
    (void)bare;
    drc_check_drillwopad(state, 10, 31);
    EXPECT_EQ(found().size(), 2u);
    drc_violations_clear(state);
    LayerRec* empty_nc = layer(32, 21);
    (void)empty_nc;
    drc_check_padwodrill(state, 30, 32);
    EXPECT_EQ(found(), (std::vector<std::string>(2, "4096 0 0"))) << "the surface-mount pad never";
}

TEST_F(ChkDrcDrills, DrillsToCopperAndDrillRings)
{
    LayerRec* copper = layer(30, 0);
    pad(copper, 0, 0, 20);
    hit(plated, 0, 0);                  // inside the pad: not measured
    hit(unplated, 0, 0);                // measured: overlaps the pad
    hit(unplated, 0, 100 * kRunMil);    // 30 mil hole 40 mils from a 10 mil track: 20 mils apart
    line(copper, -50 * kRunMil, 140 * kRunMil, 50 * kRunMil, 140 * kRunMil);
    hit(plated, 300 * kRunMil, 0);      // plated, 20 mils from the pad edge... of another pad
    pad(copper, 365 * kRunMil, 0, 20);  // 65 - 15 - 30 = 20 mils
    cmd_macro_exec(state, 10910, 10, 30, 25 * kRunMil, 0, 0, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"16384 254000 317500"}));
    drc_violations_clear(state);
    cmd_macro_exec(state, 11172, 10, 30, 25 * kRunMil, 0, 0, "");
    EXPECT_EQ(found(), (std::vector<std::string>{"32768 0 317500", "32768 254000 317500"}));

    // drill to pad rings: 15 mils in the centred pad, 0 when half outside
    drc_violations_clear(state);
    LayerRec* ring_pads = layer(33, 0);
    pad(ring_pads, 0, 0, 20);
    pad(ring_pads, 300 * kRunMil, 20 * kRunMil, 20);
    drc_check_drillpad(state, 16 * kRunMil, 10, 33, "", "");
    std::vector<std::string> got = found();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"1024 0 203200", "1024 190500 203200", "1024 190500 203200"}));
}

TEST_F(ChkDrcDrills, AnUndefinedToolTakesTheDefaultSize)
{
    NcPath* odd = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(drills), odd);
    hit(odd, 0, 0);
    LayerRec* copper = layer(30, 0);
    pad(copper, 60 * kRunMil, 0, 20);  // 60 - 30 - 30 = 0: touches the 60 mil default
    drc_check_pldrillcop(state, 10, 30, 5 * kRunMil);
    EXPECT_EQ(found(), (std::vector<std::string>{"16384 0 63500"}));
    EXPECT_EQ(drc_state(state)->drill_default_asked, 1);
}

// The histogram: pairs 3, 7 and 12 mils apart with bins of 0-5 and 5-10
// mils; a Graphic layer named "Histo_3" is not checked, another one is.
TEST_F(ChkDrcRun, HistogramSortsPairsIntoItsBins)
{
    state->command->macro_running = 1;
    state->settings->unit_system = 0;
    EXPECT_EQ(drc_histo_run(state), 0) << "the default bins are all off";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lyr_find_by_name(state->current_list, ("Histo_" + std::to_string(i + 1)).c_str()), nullptr);

    // 10 mil lines: centres 13, 17 and 22 mils apart give gaps of 3, 7, 12
    line(top, 0, 0, 50 * kRunMil, 0);
    line(top, 0, 13 * kRunMil, 50 * kRunMil, 13 * kRunMil);
    line(top, 100 * kRunMil, 0, 150 * kRunMil, 0);
    line(top, 100 * kRunMil, 17 * kRunMil, 150 * kRunMil, 17 * kRunMil);
    line(top, 200 * kRunMil, 0, 250 * kRunMil, 0);
    line(top, 200 * kRunMil, 22 * kRunMil, 250 * kRunMil, 22 * kRunMil);
    LayerRec* own = layer(7, 4);
    str_copy_n(own->name, "Histo_3", int(sizeof own->name));
    line(own, 0, 0, 50 * kRunMil, 0);
    line(own, 0, 11 * kRunMil, 50 * kRunMil, 11 * kRunMil);  // 1 mil: would land in bin 1
    LayerRec* graphic = layer(8, 4);
    str_copy_n(graphic->name, "Drawing", int(sizeof graphic->name));
    line(graphic, 400 * kRunMil, 0, 450 * kRunMil, 0);
    line(graphic, 400 * kRunMil, 14 * kRunMil, 450 * kRunMil, 14 * kRunMil);  // 4 mils: bin 1

    cmd_macro_exec(state, 10147, 0, 1, 1, 63500, 2, "");
    cmd_macro_exec(state, 10147, 1, 1, 63501, 127000, 3, "");
    cmd_macro_exec(state, 10147, 7, 1, 0, 999999, 3, "");  // no such bin
    cmd_macro_exec(state, 10208, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(drc_histogram_counter(0), 2) << "3 mils, and 4 on the graphic layer";
    EXPECT_EQ(drc_histogram_counter(1), 1) << "7 mils";
    EXPECT_EQ(drc_histogram_counter(2), 0);
    EXPECT_EQ(drc_histogram_counter(9), 0);
    EXPECT_EQ(drc_violations_first(state), nullptr) << "nothing becomes a violation";
    LayerRec* h1 = lyr_find_by_name(state->current_list, "Histo_1");
    LayerRec* h2 = lyr_find_by_name(state->current_list, "Histo_2");
    ASSERT_NE(h1, nullptr);
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(h1->type, 4);
    EXPECT_EQ(lyr_draw_color(h2), 3);
    EXPECT_EQ(lyr_number(h1), 11) << "one above the highest layer";
    // both lines of each pair were copied onto the bin's layer
    int on1 = 0, on2 = 0;
    for (auto* i = static_cast<Item*>(dsn_item_list(state)->first); i; i = i->next) {
        on1 += i->layer == h1;
        on2 += i->layer == h2;
    }
    EXPECT_EQ(on1, 4);
    EXPECT_EQ(on2, 2);
    EXPECT_EQ(drc_histo_bin_of(state, 63500), 0) << "5 mils exactly: the first bin";
    // the layer walk: copper and graphic layers that are On, never a histogram layer
    std::vector<LayerRec*> walked;
    for (LayerRec* l = drc_histo_first_layer(state); l; l = drc_histo_next_layer(l))
        walked.push_back(l);
    EXPECT_NE(std::find(walked.begin(), walked.end(), top), walked.end());
    EXPECT_NE(std::find(walked.begin(), walked.end(), graphic), walked.end());
    for (LayerRec* l : {own, h1, h2})
        EXPECT_EQ(std::find(walked.begin(), walked.end(), l), walked.end()) << l->name;
    graphic->status = 1;
    walked.clear();
    for (LayerRec* l = drc_histo_first_layer(state); l; l = drc_histo_next_layer(l))
        walked.push_back(l);
    EXPECT_EQ(std::find(walked.begin(), walked.end(), graphic), walked.end()) << "a layer switched off";
    graphic->status = 0;

    // the result text lists the enabled bins, without a newline after the fourth
    state->command->macro_running = 0;
    cmd_macro_exec(state, 10147, 0, 0, 1, 63500, 2, "");
    cmd_macro_exec(state, 10147, 3, 1, 127001, 190500, 5, "");
    plat::expect_box("Histo Results", plat::IDOK);
    cmd_macro_exec(state, 10208, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string log = plat::ui_log_text();
    EXPECT_NE(log.find("Layer\tMin\tMax\tCount\nHisto_2\t5.0000787\t10.0\t1\nHisto_4\t10.0000787\t15.0\t1 -> "),
              std::string::npos)
        << log;
    EXPECT_EQ(h1->status, 1) << "a disabled bin's layer is switched off";

    // the menu command: the dialog's Run posts the run; either way it ends
    g_run_posted.clear();
    g_run.dialog_answer = 0;
    cmd_start(state, 1021);
    EXPECT_EQ(state->command->id, 0);
    EXPECT_TRUE(g_run_posted.empty());
    g_run.dialog_answer = 1;
    plat::expect_box("Histo Results", plat::IDOK);
    cmd_start(state, 1021);
    EXPECT_EQ(g_run_posted, (std::vector<std::string>{"10208:0"}));
    EXPECT_EQ(state->command->id, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
