// Test point creation: the filter's refusal codes for a table of candidates,
// end pads made into points, a thru pin replacing one-sided points (with
// undo taking back the deletion of a probed point), the drill offset, a
// cancelled run keeping the points made before it, the macro commands of a
// run, and the solder-mask test against shapely.
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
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

namespace {

// Places and sizes in the tests are written in mils and multiplied by this on their way into the
// model, so a 60 mil pad is 762000 units wide. The odd unit offsets further down, such as 60 *
// kTcMil + 1, step just past a limit.
constexpr std::int32_t kTcMil = 12700;
constexpr int kTcPad = 10;    // round 60 mils
constexpr int kTcTrack = 11;  // round 20 mils
constexpr int kTcVia = 12;    // round 50 mils
constexpr int kTcSmall = 13;  // round 10 mils
constexpr int kTcRect = 14;   // rectangle 120 x 60 mils
constexpr int kTcMaskRound = 15;  // round 100 mils

// The candidates of the board, in mils; layer 0 top, 1 bottom.
enum TcFeature : int {
    // The values index both kTcPlaces and TfCreate::objects, so a new candidate goes before
    // kFeatureCount and needs its row at the same position in the table.
    kEndPad,      // net A: one track ends on it
    kMidPad,      // net A: two tracks meet on it
    kOtherEnd,    // net A: the far end
    kSinglePad,   // net S: its only member
    kBareVia,     // net V: a via whose padstack has no aperture
    kFullVia,     // net V: a through via with apertures on both sides
    kBottomPad,   // net V: a bottom pad, nothing on it
    kFeatureCount
};
// The net number is an index into TfCreate::nets, which SetUp fills in the same order as the names
// A, S and V.
struct TcPlace {
    int net;  // 0 A, 1 S, 2 V
    int x, y;
};
// Rows stand in the order of TcFeature. The three pads of net A lie 300 mils apart on one line, so
// the two tracks added in SetUp join them end to end.
const TcPlace kTcPlaces[kFeatureCount] = {
    {0, 100, 100}, {0, 400, 100}, {0, 700, 100}, {1, 100, 400}, {2, 100, 700}, {2, 400, 700}, {2, 700, 700},
};

// SetUp builds the same small board for each test through the model's own create functions, and
// TearDown takes it down again, layer types and rule included. The helpers below add what a single
// test needs on top of it.
class TfCreate : public design_test::StartedDesign {
public:
    frame_test::TempDir dir;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    ipc_test::GraphicLayers graphic;
    // The vias and the through-hole pin refer to these stacks, so TearDown frees them after the
    // nets, components and vias have gone.
    Padstack* full_stack = nullptr;
    Padstack* bare_stack = nullptr;
    NetRec* nets[3] = {};
    // Via pointers for kBareVia and kFullVia, PadNode pointers for the rest. The type is lost
    // here, so check() works it out again from the index; a new via candidate has to be added to
    // the condition there and in SetUp.
    void* objects[kFeatureCount] = {};
    // Belongs to the design and is not freed here. It is put back to defaults at both ends of a
    // test, since the tests change its switches and filter lists freely.
    FixtureRule* rule = nullptr;
    std::vector<LayerRec*> retyped;  // layers given a type by a test, graphic again at the end

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Recording stays off while the board is built, so the undo test starts from a history
        // that holds none of this.
        undo_set_recording(0);
        graphic.take(state);
        // Layer types 0 and 3 make the first two layers the top and the bottom side. The filter's
        // sides, 1 for top and 2 for bottom, are a separate numbering.
        top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        bottom = lyr_put_type(lyr_find(state->current_list, 1), 3);
        aperture(kTcPad, 1, 60, 0);
        aperture(kTcTrack, 1, 20, 0);
        aperture(kTcVia, 1, 50, 0);
        aperture(kTcSmall, 1, 10, 0);
        aperture(kTcRect, 3, 120, 60);
        aperture(kTcMaskRound, 1, 100, 0);
        full_stack = pst_new();
        pst_set_layer_dcode(full_stack, top, kTcVia);
        pst_set_layer_dcode(full_stack, bottom, kTcVia);
        // No aperture is set on any layer of this stack, which is what gets kBareVia refused with
        // code 8.
        bare_stack = pst_new();
        const char* names[] = {"A", "S", "V"};
        for (int n = 0; n < 3; ++n)
            nets[n] = net_create(state, net_list(state), names[n]);
        for (int f = 0; f < kFeatureCount; ++f) {
            const TcPlace& p = kTcPlaces[f];
            NetRec* net = nets[p.net];
            if (f == kBareVia || f == kFullVia)
                objects[f] = via_create(state, net_vias(net), p.x * kTcMil, p.y * kTcMil,
                                        f == kBareVia ? bare_stack : full_stack, net);
            else
                objects[f] = pad(net, p.x, p.y, f == kBottomPad ? bottom : top, kTcPad);
            ASSERT_NE(objects[f], nullptr) << f;
        }
        // Both tracks end at x = 400, so the middle pad has two track ends and the pads at 100 and
        // 700 have one each. That difference is what the end-point rule works on.
        track(nets[0], 100, 100, 400, 100);
        track(nets[0], 400, 100, 700, 100);
        rule = dsn_test_point_record(state);
        ASSERT_NE(rule, nullptr);
        tf_rule_defaults(state, rule);
    }
    void TearDown() override
    {
        // Closes a filter run that a test left open, as the mask test does, or as a failed ASSERT
        // between start and end would.
        tp_filter_run_end();
        // The history goes before the objects, so that no recorded step outlives the points, pads
        // and nets it speaks of.
        undo_clear_all(state);
        undo_set_recording(0);
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        net_remove_all(state, net_list(state), 1);
        cmp_list_delete_all(state, dsn_component_list(state), 1);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        // Takes the head of the list again on each pass, because the via just deleted cannot be
        // asked for its successor.
        while (auto* v = static_cast<Via*>(dsn_via_list(state)->first))
            via_delete(state, dsn_via_list(state), v);
        // An NC layer (type 21) carries paths and a tool table, which are released while it still
        // has that type. The table is detached from the layer before it is freed, so the layer
        // never points at freed memory. Then each borrowed layer returns to type 4.
        for (LayerRec* l : retyped) {
            if (l->type == 21) {
                nc_path_list_release(state, l, lyr_nc_paths(l));
                NcToolTable* table = l->tool_table;
                lyr_put_tool_table(l, nullptr);
                if (table)
                    nc_tbl_free(&table);
            }
            lyr_put_type(l, 4);
        }
        pst_free(full_stack);
        pst_free(bare_stack);
        apt_table_reset(state->apertures);
        tf_rule_defaults(state, rule);
        graphic.give_back(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }

    void aperture(int index, int type, int x_mils, int y_mils)
    {
        // The setter answers with the index it filled, so any other result is a failure. An ASSERT
        // in a helper like this one ends only the helper; the calling test or SetUp runs on.
        ASSERT_EQ(apt_table_set_from_params(state->apertures, index, type, x_mils * kTcMil, y_mils * kTcMil, 0.0,
                                            nullptr, nullptr),
                  index);
    }
    PadNode* pad(NetRec* net, int x, int y, LayerRec* layer, int dcode)
    {
        // Without a net the pad goes on the design's own pad list. The mask openings are made that
        // way, as they belong to no net.
        return pad_create(state, net ? net_pads(net) : dsn_pad_list(state), x * kTcMil, y * kTcMil, layer, dcode,
                          net, 1);
    }
    void track(NetRec* net, int x1, int y1, int x2, int y2)
    {
        DrawAttr attr{top, kTcTrack, 0x80, -1};
        // The line gets its course from a vertex list of two points, in units, with the attributes
        // fixed to the top layer and the 20 mil track aperture.
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kTcMil, y1 * kTcMil, 0);
        vtx_append(v, x2 * kTcMil, y2 * kTcMil, 0);
        ASSERT_NE(itm_add_line(state, net_items(net), v, &attr, net, 1), nullptr);
    }
    // the fifth design layer onwards given a type for one test
    LayerRec* layer_of_type(int type)
    {
        // The count of layers already taken picks the next one: the first call gets layer 4, the
        // second 5, the third 6. A test can therefore ask for several types without one call
        // overwriting another.
        LayerRec* l = lyr_find(state->current_list, 4 + int(retyped.size()));
        lyr_put_type(l, type);
        retyped.push_back(l);
        return l;
    }
    // Runs the filter on one candidate with the net from its table row. The side is read and
    // written: it goes in as the sides to try and comes back as the sides left. The end flag and
    // the aperture are handed out only to callers that ask for them.
    int check(int feature, int* side, int* end = nullptr, int* aperture_out = nullptr)
    {
        const int type = feature == kBareVia || feature == kFullVia ? kTpObjVia : kTpObjPad;
        int end_point = -1;
        // A pad brings its own D-code with it, while a via starts at -1 and has its aperture
        // filled in by the filter from the padstack of the side.
        int aperture_io = type == kTpObjPad ? static_cast<PadNode*>(objects[feature])->dcode : -1;
        const int code = tp_filter_check(state, rule, nets[kTcPlaces[feature].net], objects[feature], nullptr, type,
                                         side, &end_point, &aperture_io);
        if (end)
            *end = end_point;
        if (aperture_out)
            *aperture_out = aperture_io;
        return code;
    }
    TestPoint* first_point(NetRec* net) { return static_cast<TestPoint*>(net_test_points(net)->first); }
    // Adds a point directly, without the filter, so tests can have points that existed before a
    // run. It takes the next free id of the net, is not tied to an aperture (-1) and lies exactly
    // on its object's place.
    TestPoint* point(NetRec* net, int x, int y, int side)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->x = tp->obj_x = x * kTcMil;
        tp->y = tp->obj_y = y * kTcMil;
        tp->side = side;
        tp->probed_side = 3;
        tp->aperture = -1;
        tp->objcode = 5;
        tp->net = net;
        tp_add(state, net_test_points(net), tp);
        return tp;
    }
    // a component with one through-hole pin at (x, y) on the net
    CompPin* thru_pin(NetRec* net, int x, int y)
    {
        // This list is only a pattern for cmp_create. The component has its own pins in c->pins,
        // so the pattern's pins are freed one by one afterwards, each taken off the head before it
        // goes, and then the head itself.
        ListHead* pins = pin_list_new();
        pin_create(state, pins, full_stack, 0, 0, 2, -1, 0, "1");
        Component* c = cmp_create(state, dsn_component_list(state), nullptr, x * kTcMil, y * kTcMil, 0.0, 0, pins,
                                  nullptr);
        while (auto* p = static_cast<CompPin*>(pins->first)) {
            pins->first = p->next;
            pin_free(p);
        }
        lst_free_head(pins);
        // The link between pin and net has two halves: the pin names its net, and the net lists
        // the component and pin as a reference. Both are set here.
        auto* pin = static_cast<CompPin*>(c->pins->first);
        pin_set_net(pin, net);
        ref_list_add_node(state, net_pin_refs(net), c, pin);
        return pin;
    }
};

// One candidate per refusal, each with the one rule change that refuses it.
TEST_F(TfCreate, TheFilterGivesEachRefusalItsCode)
{
    // Names the one change made to the default rule before a candidate is checked. Code 1 means
    // accepted, the others are refusals.
    enum Change { kNone, kNoTop, kOtherDcode, kMinAbove, kMinEqual, kMaskElsewhere, kOnlyBottom, kNoFilters };
    struct Case {
        const char* name;
        int feature;
        Change change;
        // Sides are 1 for top, 2 for bottom and 3 for both. With side_in 3 and the top switched
        // off for vias, the full via is still accepted, but side_out shows it narrowed to 2. In
        // the refused cases the side comes back as it went in.
        int side_in;
        int expected;
        int side_out;
    };
    const Case cases[] = {
        {"accepted end pad", kEndPad, kNone, 1, 1, 1},
        {"single point net", kSinglePad, kNone, 1, 2, 1},
        {"mid-point", kMidPad, kNone, 1, 3, 1},
        {"top switch off", kEndPad, kNoTop, 1, 4, 1},
        {"D-code not listed", kEndPad, kOtherDcode, 1, 5, 1},
        {"below the min size", kEndPad, kMinAbove, 1, 6, 1},
        {"at the min size", kEndPad, kMinEqual, 1, 1, 1},
        {"mask opening elsewhere", kEndPad, kMaskElsewhere, 1, 7, 1},
        {"via without aperture", kBareVia, kNone, 3, 8, 3},
        {"no D-code filters", kEndPad, kNoFilters, 1, 9, 1},
        {"via narrowed to the bottom", kFullVia, kOnlyBottom, 3, 1, 2},
        {"via on both sides", kFullVia, kNone, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Defaults first, so that changes do not add up from case to case. The filters are looked
        // up after this, since the reset and the kNoFilters case rebuild or empty the list they
        // are in.
        tf_rule_defaults(state, rule);
        TestPointDcodeFilter* pads = tp_dfilter_find(&rule->dcode_filters, 4);
        TestPointDcodeFilter* vias = tp_dfilter_find(&rule->dcode_filters, 3);
        ASSERT_NE(pads, nullptr);
        ASSERT_NE(vias, nullptr);
        switch (c.change) {
        case kNoTop:
            pads->top = 0;
            break;
        case kOtherDcode:
            // Lists only the track's D-code, so the pad's own is no longer among the accepted
            // ones.
            tp_dfilter_set_text(pads->both, std::to_string(apt_dcode_of_index(kTcTrack)).c_str());
            break;
        case kMinAbove:
            // The pad is 60 mils across, so a minimum one unit larger refuses it with code 6. The
            // next case sets the minimum to exactly 60 mils and is accepted: the limit is
            // inclusive.
            pads->min_size = 60 * kTcMil + 1;
            break;
        case kMinEqual:
            pads->min_size = 60 * kTcMil;
            break;
        case kMaskElsewhere:
            rule->gen_filter.apply_top_mask = 1;
            // The opening lies at 2000, 2000, far from the end pad at 100, 100, so the mask layer
            // exists but leaves the pad covered. The layer keeps its type for the later cases,
            // where the reset rule has the mask switch off; the test on retyped prevents a second
            // opening.
            if (retyped.empty())
                ASSERT_NE(pad(nullptr, 2000, 2000, layer_of_type(11), kTcMaskRound), nullptr);
            break;
        case kOnlyBottom:
            vias->top = 0;
            break;
        case kNoFilters:
            tp_dfilters_clear(&rule->dcode_filters);
            break;
        case kNone:
            break;
        }
        // The rule is changed before the run starts and left alone until it ends. The macro
        // commands of a real run keep the same order of start, checks and end.
        tp_filter_run_start(state, rule);
        int side = c.side_in;
        EXPECT_EQ(check(c.feature, &side), c.expected);
        EXPECT_EQ(side, c.side_out);
        tp_filter_run_end();
    }
    // object types the filter does not know, and no net
    int side = 1, end = 0, ap = kTcPad;
    // An unknown object type and a missing net both give 9, the code also used when the rule has
    // no filters.
    EXPECT_EQ(tp_filter_check(state, rule, nets[0], objects[kEndPad], nullptr, 5, &side, &end, &ap), 9);
    EXPECT_EQ(tp_filter_check(state, rule, nullptr, objects[kEndPad], nullptr, kTpObjPad, &side, &end, &ap), 9);
}

// The end-point flag and the aperture a via takes for its side; the texts
// of the "No-Add" box.
TEST_F(TfCreate, TheCheckReportsEndPointAndAperture)
{
    // With the end rule off, the middle pad that was refused with code 3 is accepted, and the flag
    // still reports that it is no end point.
    rule->gen_filter.end_points_only = 0;
    int side = 1, end = -1, ap = -1;
    EXPECT_EQ(check(kMidPad, &side, &end, &ap), 1);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(ap, kTcPad);
    side = 1;
    EXPECT_EQ(check(kEndPad, &side, &end), 1);
    EXPECT_EQ(end, 1);
    // Asked for the bottom side, the via reports the aperture its padstack has there. The value
    // passed in was -1, so the result can only come from the filter.
    side = 2;
    EXPECT_EQ(check(kFullVia, &side, &end, &ap), 1);
    EXPECT_EQ(ap, kTcVia);

    // One box is announced, for code 7. Had code 1 or 10 opened one as well, it would turn up in
    // the unexpected report, which has to stay empty.
    plat::expect_box("Selected object doesn't pass mask layer.", plat::kDefaultButton);
    tp_filter_refusal_message(state, 7);
    tp_filter_refusal_message(state, 1);   // accepted: no box
    tp_filter_refusal_message(state, 10);  // no such code: no box
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(plat::ui_log_text().find("No-Add"), std::string::npos) << plat::ui_log_text();
}

// End pads become top points; a ring of pads where every pad is a
// mid-point gets points only when the filter retries without the end rule.
TEST_F(TfCreate, EndPadsBecomePointsAndARingIsRetried)
{
    // Three pads, two points: the pad at 400 has two track ends and falls to the end rule, which
    // is on by default.
    ASSERT_EQ(tp_create_for_net(state, rule, nets[0]), 1);
    ASSERT_EQ(tp_count(nets[0]), 2);
    // The points are expected in the order the pads were created, with ids counting from 1.
    const int xs[] = {100, 700};
    int i = 0;
    for (TestPoint* tp = first_point(nets[0]); tp; tp = tp->next, ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tp->id, i + 1);
        EXPECT_EQ(tp->x, xs[i] * kTcMil);
        EXPECT_EQ(tp->obj_x, xs[i] * kTcMil);
        EXPECT_EQ(tp->side, 1);
        EXPECT_EQ(tp->objcode, 4);
        EXPECT_EQ(tp->probed, 0);
        EXPECT_EQ(tp->probed_side, 3);
        EXPECT_EQ(tp->end_point, 1);
        EXPECT_EQ(tp->aperture, kTcPad);
        EXPECT_EQ(tp->net, nets[0]);
    }
    // a second run adds nothing
    tp_create_for_net(state, rule, nets[0]);
    // An object that already has its point is not given another, so running again leaves the count
    // as it was.
    EXPECT_EQ(tp_count(nets[0]), 2);

    NetRec* ring = net_create(state, net_list(state), "RING");
    const int corners[3][2] = {{1000, 1000}, {1300, 1000}, {1000, 1300}};
    // Each corner gets a track to the next, and the modulo leads the last one back to the first.
    // Every pad thus has two track ends and none can pass as an end point.
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(pad(ring, corners[k][0], corners[k][1], top, kTcPad), nullptr);
        const int* next = corners[(k + 1) % 3];
        track(ring, corners[k][0], corners[k][1], next[0], next[1]);
    }
    // First without the retry: the end rule refuses all three pads and the net stays empty. With
    // test_all_if_few on, creation tries again with the end rule lifted and gets three points,
    // whose end_point is 0.
    rule->gen_filter.test_all_if_few = 0;
    tp_create_for_net(state, rule, ring);
    EXPECT_EQ(tp_count(ring), 0);
    rule->gen_filter.test_all_if_few = 1;
    tp_create_for_net(state, rule, ring);
    EXPECT_EQ(tp_count(ring), 3);
    // The retry works by switching the end rule off in the rule itself, so it has to be put back
    // or the nets after this one would be tested without it.
    EXPECT_EQ(rule->gen_filter.end_points_only, 1) << "the switch is restored";
    for (TestPoint* tp = first_point(ring); tp; tp = tp->next)
        EXPECT_EQ(tp->end_point, 0);
}

// A through-hole pin over a top and a bottom pad: the pads' one-sided
// points (one probed, made before) give way to one thru point; undo brings
// the probed point and its probe back, redo takes them again.
TEST_F(TfCreate, AThruPinReplacesOneSidedPointsWithUndo)
{
    NetRec* net = net_create(state, net_list(state), "THRU");
    ASSERT_NE(pad(net, 1000, 100, top, kTcPad), nullptr);
    ASSERT_NE(pad(net, 1000, 100, bottom, kTcPad), nullptr);
    thru_pin(net, 1000, 100);
    TestPoint* probed = point(net, 1000, 100, 1);
    ::Fixture* fixture = tf_top_fixture(state);
    // Probe and point refer to each other by number: the pin stores the id of the point, and the
    // point stores the pin's id (4) and side. Both halves are set here, so that deleting the point
    // can find and remove its probe.
    ProbePin* pin = tf_pin_new();
    pin->id = 4;
    pin->side = 1;
    tf_pin_set_net_name(pin, "THRU");
    pin->testpt_id = probed->id;
    tf_pin_append(state, tf_fixture_probes(fixture), pin);
    probed->probed = 4;
    probed->probed_side = 1;

    // The setting is saved and put back at the end, because the test needs undo on whatever the
    // design had before.
    const int undo_on = state->settings->undo_on;
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    // The whole creation falls into this one step, so a single replay back has to reverse the
    // deletion of the old point and its probe together with the adding of the new one.
    undo_begin_step(state);
    ASSERT_EQ(tp_create_for_net(state, rule, net), 1);
    // One point remains although pads on both sides and a pin share the place. It covers both
    // sides (3) and carries the aperture of the pin's padstack, 50 mils, instead of the pads' 60.
    ASSERT_EQ(tp_count(net), 1);
    TestPoint* thru = first_point(net);
    EXPECT_EQ(thru->side, 3);
    EXPECT_EQ(thru->objcode, 1);
    EXPECT_EQ(thru->aperture, kTcVia);
    EXPECT_EQ(thru->obj_x, 1000 * kTcMil);
    EXPECT_EQ(tf_pin_count(tf_fixture_probes(fixture)), 0) << "the probe went with its point";
    // Two rounds, because undo must still work on what a redo left behind. The pointers are
    // compared as well as the values: undo has to bring back the very same point and pin, not
    // copies, since other records may refer to them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo_replay_back(state);
        ASSERT_EQ(tp_count(net), 1);
        EXPECT_EQ(first_point(net), probed);
        EXPECT_EQ(probed->probed, 4);
        EXPECT_EQ(tf_fixture_probes(fixture)->first, pin);
        undo_replay_forward(state);
        ASSERT_EQ(tp_count(net), 1);
        EXPECT_EQ(first_point(net)->side, 3);
        EXPECT_EQ(tf_pin_count(tf_fixture_probes(fixture)), 0);
    }
    undo_clear_all(state);
    state->settings->undo_on = undo_on;
}

// The drill offset: the point moves into the widest free band between the
// hole and the pad's edge; small pads and no aperture stay.
TEST_F(TfCreate, TheDrillOffsetMovesThePointOffTheHole)
{
    const std::int32_t box_l = 0, box_r = 60, box_b = 0, box_t = 60;
    const Box b{box_l, box_t, box_r, box_b};
    // The arguments after the box are x and y, and the result is 1 left, 2 right, 3 bottom or 4
    // top. At 10, 30 in the 60 by 60 box the free widths are 10 left, 50 right and 30 both above
    // and below, so the answer is 2. At 30, 30 all four are 30 and left wins.
    EXPECT_EQ(tp_widest_side(&b, 30, 30), 1) << "ties go left first";
    EXPECT_EQ(tp_widest_side(&b, 10, 30), 2);
    EXPECT_EQ(tp_widest_side(&b, 30, 50), 3);
    EXPECT_EQ(tp_widest_side(&b, 30, 10), 4);

    LayerRec* drill = layer_of_type(21);
    ListHead tables{};
    // The table is made in a list on the stack and unlinked before the layer gets it. The layer is
    // then its only holder, and TearDown frees it through the layer.
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(drill, table);
    // Tool 1 drills 20 mils, so the hit below at 2010, 2000 covers 2000 to 2020 across and 1990 to
    // 2010 upwards.
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 20 * kTcMil);
    NcPath* plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(drill), plated);
    nc_drill_add_hit(state, plated, 2010 * kTcMil, 2000 * kTcMil);  // 10 mils right of the pad centre
    nc_drill_add_hit(state, plated, 5000 * kTcMil, 5000 * kTcMil);  // far away

    struct Case {
        const char* name;
        int aperture;
        std::int32_t min_size;
        int x_mils;  // expected x; y stays 2000
    };
    // pad 60 mils: box 1970..2030; hole 2000..2020 leaves 30 mils left of it
    const Case cases[] = {
        {"moved left", kTcPad, 60 * kTcMil, 1985},
        {"below the size threshold", kTcPad, 60 * kTcMil + 1, 2000},
        {"no aperture", -1, 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t x = 2000 * kTcMil, y = 2000 * kTcMil;
        // For the 60 mil pad the free bands are 30 mils left of the hole, 10 right of it and 20
        // above and below. The point goes to the middle of the widest, from 1970 to 2000, which is
        // 1985. A pad exactly at min_size is still moved; one unit more and it stays.
        tp_offset_from_drill(state, &x, &y, c.aperture, c.min_size);
        EXPECT_EQ(x, c.x_mils * kTcMil);
        EXPECT_EQ(y, 2000 * kTcMil);
    }

    // through creation with the offset switch: LOC moves, OBJLOC stays
    NetRec* net = net_create(state, net_list(state), "DRILLED");
    // Two pads, since a net with a single one would be refused. The second has no hole near it and
    // shows that the switch alone moves nothing.
    ASSERT_NE(pad(net, 2000, 2000, top, kTcPad), nullptr);
    ASSERT_NE(pad(net, 2500, 2000, top, kTcPad), nullptr);
    rule->gen_filter.offset = 1;
    // The threshold of 50 mils lies under the pad size of 60, so both pads are large enough to be
    // considered for an offset.
    rule->gen_filter.offset_size = 50 * kTcMil;
    tp_create_for_net(state, rule, net);
    TestPoint* tp = first_point(net);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->x, 1985 * kTcMil);
    EXPECT_EQ(tp->obj_x, 2000 * kTcMil);
    ASSERT_NE(tp->next, nullptr);
    EXPECT_EQ(tp->next->x, 2500 * kTcMil) << "no hole in the second pad";
}

// Creation over every net under the meter: run to the end it makes the
// points; cancelled after the first nets it takes back only what it made.
TEST_F(TfCreate, ACancelledRunKeepsThePointsMadeBefore)
{
    TestPoint* earlier = point(nets[2], 3000, 3000, 2);
    // An empty script: the meter is expected to open and is left to finish without a click.
    plat::expect_dialog("MeterDlgBox", {});
    EXPECT_EQ(tp_create_all(state, rule, net_list(state)), 1);
    EXPECT_EQ(tp_count(nets[0]), 2);
    // The fourth candidate on net V, the via without an aperture, is refused and adds nothing.
    EXPECT_EQ(tp_count(nets[2]), 3) << "the earlier point, the via and the bottom pad";
    EXPECT_EQ(plat::unexpected_report(), "");

    // Clears what the first run made and spares the earlier point, so the second run has the same
    // work to do. The delete call returns the following point, which keeps the loop going after
    // its node has gone.
    for (NetRec* net : {nets[0], nets[2]})
        for (auto* tp = first_point(net); tp;)
            tp = tp == earlier ? tp->next : tp_delete_no_undo(state, net_test_points(net), tp);
    ASSERT_EQ(tp_count(nets[2]), 1);
    // The meter is cancelled after a short wait, while nets are being worked on. The run then
    // returns 0, and points it had already added have to be gone again.
    plat::expect_dialog("MeterDlgBox", {plat::ui::wait(2), plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(tp_create_all(state, rule, net_list(state)), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tp_count(nets[0]), 0) << "made by the cancelled run";
    ASSERT_EQ(tp_count(nets[2]), 1);
    EXPECT_EQ(first_point(nets[2]), earlier);
}

// The macro commands of a run: start, create over the design's nets, end.
TEST_F(TfCreate, TheRunsMacroCommandsCreateOverTheNets)
{
    plat::expect_dialog("MeterDlgBox", {});
    cmd_macro_exec(state, 10756, 0, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10685, 0, 0, 0, 0, 0, "");
    cmd_macro_exec(state, 10687, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(tp_count(nets[0]), 2);
    EXPECT_EQ(tp_count(nets[1]), 0) << "single point nets are not tested";
    // The via with apertures and the bottom pad. There is no earlier point here, so the count is
    // one lower than in the run before.
    EXPECT_EQ(tp_count(nets[2]), 2);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The top mask test of many points near two openings agrees with shapely:
// a probe of 0.5 mil at the point touches an opening or not.
TEST_F(TfCreate, TheMaskTestAgreesWithShapely)
{
    LayerRec* mask = layer_of_type(11);
    ASSERT_NE(pad(nullptr, 3000, 3000, mask, kTcMaskRound), nullptr);
    ASSERT_NE(pad(nullptr, 3200, 3000, mask, kTcRect), nullptr);
    NetRec* net = net_create(state, net_list(state), "MASK");
    std::vector<PadNode*> pads;
    std::string points;
    // A fixed seed and a generator of its own give the same points on every machine, so a
    // disagreement can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](int span) {
        // Unsigned arithmetic wraps, which the generator relies on. The low bits of such a
        // sequence repeat quickly, so the lowest eight are dropped before the remainder is taken;
        // the result lies between 0 and span - 1.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(span));
    };
    for (int k = 0; k < 160; ++k) {
        // tenths of a mil over the openings and a margin around them
        const std::int32_t x = 2900 * kTcMil + next(4000) * kTcMil / 10;
        // The offsets are up to 399.9 mils in x and 119.9 in y, so the points cover both openings
        // and the gap between them. Multiplying before dividing by 10 keeps the tenths exact, at
        // 1270 units each.
        const std::int32_t y = 2940 * kTcMil + next(1200) * kTcMil / 10;
        PadNode* p = pad_create(state, net_pads(net), x, y, top, kTcSmall, net, 1);
        ASSERT_NE(p, nullptr);
        pads.push_back(p);
        points += (points.empty() ? "" : ", ") + std::string("[") + std::to_string(x) + ", " + std::to_string(y) + "]";
    }
    // points just inside and outside the round opening's reach
    for (std::int32_t dx : {50 * kTcMil + 3175 - 40, 50 * kTcMil + 3175 + 40}) {
        // The opening has a radius of 50 mils, 635000 units, and the probe adds its own 3175, a
        // quarter mil. The two pads sit 638135 and 638215 units left of the centre. That is 40
        // units to either side of the limit, twice the margin of 20 given to the script.
        PadNode* p = pad_create(state, net_pads(net), 3000 * kTcMil - dx, 3000 * kTcMil, top, kTcSmall, net, 1);
        pads.push_back(p);
        points += ", [" + std::to_string(p->x) + ", " + std::to_string(p->y) + "]";
    }
    // All lengths go to the script in units, the same integers the model holds, so neither side
    // rounds. The openings repeat the two mask pads made above and must be changed together with
    // them.
    const std::string json = "{\"radius\": 3175, \"margin\": 20, \"openings\": [{\"shape\": \"round\", \"x\": " +
                             std::to_string(3000 * kTcMil) + ", \"y\": " + std::to_string(3000 * kTcMil) +
                             ", \"d\": " + std::to_string(100 * kTcMil) + "}, {\"shape\": \"rect\", \"x\": " +
                             std::to_string(3200 * kTcMil) + ", \"y\": " + std::to_string(3000 * kTcMil) +
                             ", \"w\": " + std::to_string(120 * kTcMil) + ", \"h\": " + std::to_string(60 * kTcMil) +
                             "}], \"points\": [" + points + "]}";
    if (!*KORVEL_PYTHON)
        GTEST_SKIP() << "python3 missing";
    const std::string in = dir.file("mask.json");
    std::FILE* f = std::fopen(in.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(json.c_str(), f);
    std::fclose(f);
    // The error output is joined to the normal output, so a failing script's message ends up in
    // the text of the skip or the failure.
    const std::string cmd =
        std::string(KORVEL_PYTHON) + " '" + KORVEL_TEST_DATA + "/testfix/tp_mask_oracle.py' '" + in + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    // The pipe is read to its end before pclose, which then waits for the script and gives its
    // exit status.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = pclose(p);
    // Exit status 77 is the script's way of saying it cannot run here; the test is then skipped
    // with its output as the reason. Any other status but 0 is a failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;

    // With the mask switch on and the end rule off, a pad on this net can pass or fail on the mask
    // alone.
    rule->gen_filter.apply_top_mask = 1;
    rule->gen_filter.end_points_only = 0;
    tp_filter_run_start(state, rule);
    std::size_t at = 0;
    int inside = 0, outside = 0;
    for (std::size_t k = 0; k < pads.size(); ++k) {
        SCOPED_TRACE(k);
        std::size_t used = 0;
        // The script prints one number per point, in the order the pads were made. stoi passes
        // over leading white space and reports how many characters it used, white space included,
        // so adding that to the position leads to the next number.
        const int expected = std::stoi(out.substr(at), &used);
        at += used;
        // A negative answer leaves the point undecided: it is not compared and counts neither as
        // inside nor as outside.
        if (expected < 0)
            continue;
        int side = 1, end = 0, ap = kTcSmall;
        const int code = tp_filter_check(state, rule, net, pads[k], nullptr, kTpObjPad, &side, &end, &ap);
        EXPECT_EQ(code, expected ? 1 : 7) << pads[k]->x << ", " << pads[k]->y;
        (expected ? inside : outside)++;
    }
    // Makes sure the comparison meant something. If nearly all points fell on one side, a filter
    // that gave the same answer every time would pass the loop above.
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
}

// ---- the command and its dialogs ------------------------------------------------------------

// the macro commands posted since the log held `from` entries
std::vector<std::string> tc_posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    // The start position counts log entries of all kinds, so callers pass an earlier size of the
    // whole log. Entries that are not macro commands are left out, and the rest keep the order
    // they were posted in.
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].kind == "macro")
            out.push_back(log[k].text);
    return out;
}

bool tc_enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }

std::string tc_text(plat::HWND dlg, int id)
{
    // Starts out empty, so a control that yields no text reads as an empty string. Longer texts
    // are cut at 127 characters.
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// Adds the length settings the dialogs depend on. With them a field shows mils with one decimal,
// such as 100.0, and a typed 2.5 is stored as 31750 units.
class TfCreateDialogs : public TfCreate {
public:
    void SetUp() override
    {
        TfCreate::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
    }
};

// The filter dialog's first state on a board of pads and vias without
// mask or NC layers, outside the bed-of-nails editor; a bad min size is
// refused at the field; OK with no type chosen stays open; OK posts every
// field in order.
TEST_F(TfCreateDialogs, TheFilterDialogPostsEveryFieldAndNeedsAType)
{
    // The steps run in order while the dialog is open. Turning off both sides for pads and vias
    // leaves no type, so the first OK brings up the box; checking the bottom side for vias
    // satisfies the second.
    plat::expect_dialog(
        "FILTER_DIALOG",
        {plat::ui::call([](plat::HWND dlg) {
             // The controls of an object type are numbered from its top switch: +1 is the bottom
             // switch, +2 the D-code button and +3 the min size field.
             EXPECT_TRUE(tc_enabled(dlg, kTpFilPadTop));
             EXPECT_TRUE(tc_enabled(dlg, kTpFilViaTop + 3));
             EXPECT_FALSE(tc_enabled(dlg, kTpFilThTop)) << "no through-hole pins on the board";
             EXPECT_FALSE(tc_enabled(dlg, kTpFilSmtTop + 2));
             EXPECT_FALSE(tc_enabled(dlg, kTpFilTopMask)) << "no mask layers";
             EXPECT_FALSE(tc_enabled(dlg, kTpFilOffsetSize)) << "no NC layer";
             EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, kTpFilStagger)));
             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kTpFilEndPoints), plat::BST_CHECKED);
             EXPECT_TRUE(tc_enabled(dlg, kTpFilTestAll));
             // This is also the text the field must return to after the bad entry 1,5, where the
             // comma is not taken as a decimal point.
             EXPECT_EQ(tc_text(dlg, kTpFilPadTop + 3), "0.0");
         }),
         plat::ui::check(kTpFilAllPoints),
         plat::ui::call([](plat::HWND dlg) { EXPECT_FALSE(tc_enabled(dlg, kTpFilTestAll)); }),
         plat::ui::check(kTpFilEndPoints),
         plat::ui::call([](plat::HWND dlg) { EXPECT_TRUE(tc_enabled(dlg, kTpFilTestAll)); }),
         plat::ui::type(kTpFilPadTop + 3, "1,5"), plat::ui::key(plat::VK_TAB),
         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tc_text(dlg, kTpFilPadTop + 3), "0.0"); }),
         plat::ui::type(kTpFilPadTop + 3, "2.5"),
         plat::ui::check(kTpFilPadTop, false), plat::ui::check(kTpFilPadTop + 1, false),
         plat::ui::check(kTpFilViaTop, false), plat::ui::check(kTpFilViaTop + 1, false),
         plat::ui::click(kTpFilOk),
         plat::ui::check(kTpFilViaTop + 1, true), plat::ui::check(kTpFilSingleNets, true),
         plat::ui::click(kTpFilOk)});
    plat::expect_box("Invalid Input for min size.", plat::IDOK);
    plat::expect_box("Please select object type(s) to be tested", plat::IDOK);
    EXPECT_EQ(tp_filter_dialog(state, nullptr, rule), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // One OK posts 19 commands: seven general ones, then top, bottom and min size for each of the
    // types 1 to 4. The pad's min size is already 31750 in the first set, as it was typed before
    // the first OK.
    const std::vector<std::string> once = {
        "testpt_genfil@ 0 0", "testpt_genfil@ 1 0", "testpt_genfil@ 2 1", "testpt_genfil@ 3 0",
        "testpt_genfil@ 5 0", "testpt_genfil@ 6 1", "testpt_genfil_minsize@ 0",
        "testpt_sidefil@ 1 0 0", "testpt_sidefil@ 1 1 0", "testpt_minsizefil@ 1 0",
        "testpt_sidefil@ 2 0 0", "testpt_sidefil@ 2 1 0", "testpt_minsizefil@ 2 0",
        "testpt_sidefil@ 3 0 0", "testpt_sidefil@ 3 1 0", "testpt_minsizefil@ 3 0",
        "testpt_sidefil@ 4 0 0", "testpt_sidefil@ 4 1 0", "testpt_minsizefil@ 4 31750",
    };
    // The first OK posts its full set although it is then refused, so the list is expected twice.
    // The second differs in two places: index 4, the single point nets switch, and index 14, the
    // bottom side of type 3, the vias.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    twice[19 + 4] = "testpt_genfil@ 5 1";
    twice[19 + 14] = "testpt_sidefil@ 3 1 1";
    EXPECT_EQ(tc_posted(), twice);
    // Set by the OK that goes through; after a cancelled dialog it stays 0, as the next test
    // checks.
    EXPECT_EQ(rule->filter_confirmed, 1);
    EXPECT_EQ(rule->gen_filter.single_point_nets, 1);
    EXPECT_EQ(tp_dfilter_find(&rule->dcode_filters, 3)->bottom, 1);
    EXPECT_EQ(tp_dfilter_find(&rule->dcode_filters, 4)->min_size, 31750);
}

// The D-code sub-dialog starts with the type's lists and posts the three in
// the order top only, bottom only, both; Cancel of the filter dialog posts
// nothing of its own.
TEST_F(TfCreateDialogs, TheDcodeDialogPostsTheThreeLists)
{
    tp_dfilter_set_text(tp_dfilter_find(&rule->dcode_filters, 4)->both, "70, 11:20");
    // The filter dialog is announced first because the D-code dialog opens from its first click,
    // while it is still on the screen.
    plat::expect_dialog("FILTER_DIALOG", {plat::ui::click(kTpFilPadTop + 2), plat::ui::click(kTpFilCancel)});
    plat::expect_dialog("TPFIL_DCODE_DIALOG",
                        {plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tc_text(dlg, kTpDcBoth), "70, 11:20"); }),
                         plat::ui::type(kTpDcTop, "22"), plat::ui::type(kTpDcBottom, "-15,"),
                         plat::ui::type(kTpDcBoth, "-20:30, 25"), plat::ui::click(kTpDcOk)});
    EXPECT_EQ(tp_filter_dialog(state, nullptr, rule), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The first number is the object type, 4 for pads, and the second the list: 1 top only, 2
    // bottom only, 0 both. The lists are posted by the OK of the inner dialog, so they stand
    // although the outer one is cancelled.
    EXPECT_EQ(tc_posted(), (std::vector<std::string>{"testpt_dcodefil@ 4 1 22", "testpt_dcodefil@ 4 2 -15,",
                                                     "testpt_dcodefil@ 4 0 -20:30, 25"}));
    const TestPointDcodeFilter* pads = tp_dfilter_find(&rule->dcode_filters, 4);
    EXPECT_STREQ(pads->top_only, "22");
    // The posted command still had the comma, so it is dropped when the text is stored in the rule
    // and not in the dialog.
    EXPECT_STREQ(pads->bottom_only, "-15") << "the trailing comma goes";
    EXPECT_STREQ(pads->both, "-20:30, 25");
    EXPECT_EQ(rule->filter_confirmed, 0);
}

// The command: without points straight to the filter and the run's
// commands; with points the option dialog decides whether they are cleared
// first; Cancel there posts nothing.
TEST_F(TfCreateDialogs, CreateTestPointsPostsTheRunAfterItsDialogs)
{
    const std::vector<std::string> run = {"testpt_startcreatefil@", "testpt_create@", "view_settestpt@ 1",
                                          "testpt_endcreatefil@"};
    std::size_t from = 0;
    // Takes the start position by reference, so each case below only has to move it. The general,
    // side and min size commands are left out because the filter dialog's own test checks them.
    auto posted_run = [&from]() {
        std::vector<std::string> out;
        for (const std::string& line : tc_posted(from))
            if (line.rfind("testpt_genfil", 0) != 0 && line.rfind("testpt_sidefil", 0) != 0 &&
                line.rfind("testpt_minsizefil", 0) != 0)
                out.push_back(line);
        return out;
    };
    // No option dialog is announced here. If the command asked although the board has no points,
    // the unexpected report would show it.
    plat::expect_dialog("FILTER_DIALOG", {plat::ui::click(kTpFilOk)});
    plat::expect_dialog("MeterDlgBox", {});
    EXPECT_EQ(tp_create_cmd(state, rule), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(posted_run(), run);
    EXPECT_EQ(tp_count(nets[0]), 2);
    EXPECT_EQ(tp_count(nets[2]), 2);

    struct Case {
        const char* name;
        int choice;  // 0 Cancel
        bool cleared;
    };
    // The cases build on each other: each starts with the points the one before it left behind.
    // Adding must not double them, recreating clears and makes them anew, and Cancel must leave
    // them alone.
    const Case cases[] = {{"add to existing", kTpOptAdd, false}, {"recreate", kTpOptRecreate, true}, {"cancel", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        from = plat::ui_log().size();
        if (c.choice)
            plat::expect_dialog("TEST_POINT_OPTION_DLG", {plat::ui::check(c.choice), plat::ui::click(plat::IDOK)});
        else
            plat::expect_dialog("TEST_POINT_OPTION_DLG", {plat::ui::click(plat::IDCANCEL)});
        if (c.choice) {
            plat::expect_dialog("FILTER_DIALOG", {plat::ui::click(kTpFilOk)});
            plat::expect_dialog("MeterDlgBox", {});
        }
        EXPECT_EQ(tp_create_cmd(state, rule), c.choice ? 1 : 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        std::vector<std::string> expected;
        // The clear has to come ahead of the run's commands, or it would take away the points the
        // run has just made.
        if (c.cleared)
            expected.push_back("testpt_clear@");
        if (c.choice)
            expected.insert(expected.end(), run.begin(), run.end());
        EXPECT_EQ(posted_run(), expected);
        EXPECT_EQ(tp_count(nets[0]), 2) << "recreated or kept, never doubled";
    }
}

// File > New and Delete All Test Points: nothing without points; Cancel
// keeps them; OK posts the clear (and the alignment pins' clear for New).
TEST_F(TfCreateDialogs, DeletingAllTestPointsAsksFirst)
{
    EXPECT_EQ(cmd_fped_file_new(state), 0);
    EXPECT_EQ(cmd_fped_edit_delete_all_test_points(state), 0);
    EXPECT_TRUE(tc_posted().empty());
    EXPECT_EQ(plat::unexpected_report(), "") << "no question without test points";

    struct Case {
        const char* name;
        bool new_file;
        int answer;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"new, cancelled", true, plat::IDCANCEL, {}},
        {"delete all, cancelled", false, plat::IDCANCEL, {}},
        {"new", true, plat::IDOK, {"testpt_clear@", "alignpt_clear@"}},
        {"delete all", false, plat::IDOK, {"testpt_clear@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = plat::ui_log().size();
        // Each case adds a point of its own, so there is something to ask about even after the
        // case before has deleted everything.
        point(nets[0], 100, 100, 1);
        plat::expect_box(c.new_file ? "Ok to delete all existing test points and alignment pins? Cancel to abort."
                                    : "Ok to delete all existing test points? Cancel to abort.",
                         c.answer);
        if (c.new_file)
            cmd_fped_file_new(state);
        else
            cmd_fped_edit_delete_all_test_points(state);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(tc_posted(from), c.posted);
        // Points are left exactly when nothing was posted, which ties the state of the board to
        // the commands.
        EXPECT_EQ(tp_any(state), c.posted.empty() ? 1 : 0);
        // Guards the index in the next line: with no entry logged since the start of the case, it
        // would reach past the end of the log.
        ASSERT_GT(plat::ui_log().size(), from);
        EXPECT_EQ(plat::ui_log()[from].caption, "Confirmation - Delete");
    }
}

// In the bed-of-nails editor with mask and NC layers: the mask and offset
// switches are open and the stagger row is shown; a bad stagger distance is
// emptied; OK stores the stagger rule directly. The command then
// extracts single point nets first and staggers after the run.
TEST_F(TfCreateDialogs, InTheFixtureEditorTheStaggerIsShownAndRun)
{
    // Types 11 and 12 are the two mask layers that open the mask switches, and type 21 is the NC
    // layer that opens the offset field.
    layer_of_type(11);
    layer_of_type(12);
    layer_of_type(21);
    // Kept so it can be put back as soon as the command returns; the dialog decides by the current
    // editor whether the stagger row is visible.
    const int editor = state->current_editor;
    state->current_editor = 4;
    // The typed 8o contains a letter. Leaving the field empties it without a box, unlike the min
    // size field, which complains and shows its old value again.
    plat::expect_dialog(
        "FILTER_DIALOG",
        {plat::ui::call([](plat::HWND dlg) {
             EXPECT_TRUE(tc_enabled(dlg, kTpFilTopMask));
             EXPECT_TRUE(tc_enabled(dlg, kTpFilBottomMask));
             EXPECT_TRUE(tc_enabled(dlg, kTpFilOffsetSize));
             EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dlg, kTpFilStagger)));
             EXPECT_EQ(tc_text(dlg, kTpFilStaggerDist), "100.0") << "the rule's threshold";
         }),
         plat::ui::type(kTpFilStaggerDist, "8o"), plat::ui::key(plat::VK_TAB),
         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tc_text(dlg, kTpFilStaggerDist), ""); }),
         plat::ui::type(kTpFilStaggerDist, "80"), plat::ui::check(kTpFilStagger), plat::ui::check(kTpFilTopMask),
         plat::ui::check(kTpFilSingleNets), plat::ui::click(kTpFilOk)});
    plat::expect_dialog("MeterDlgBox", {});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(tp_create_cmd(state, rule), 1);
    state->current_editor = editor;
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(rule->stagger.do_stagger, 1);
    // 80 mils, 1016000 units. It is found in the rule, while the list below holds no command that
    // carries the distance.
    EXPECT_EQ(rule->stagger.threshold, 80 * kTcMil);
    EXPECT_EQ(rule->gen_filter.apply_top_mask, 1);
    std::vector<std::string> run;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t k = from; k < log.size(); ++k) {
        if (log[k].kind == "macro" && log[k].text.rfind("testpt_genfil", 0) != 0 &&
            log[k].text.rfind("testpt_sidefil", 0) != 0 && log[k].text.rfind("testpt_minsizefil", 0) != 0)
            run.push_back(log[k].text);
    }
    // The extraction is posted because single point nets were switched on, and it comes before the
    // run opens. The stagger needs the new points, so it follows the creation, and the points are
    // shown after they have been moved.
    EXPECT_EQ(run, (std::vector<std::string>{"singlenetextract@", "testpt_startcreatefil@", "testpt_create@",
                                             "testpt_stagger@", "view_settestpt@ 1", "testpt_endcreatefil@"}));
}

}  // namespace
