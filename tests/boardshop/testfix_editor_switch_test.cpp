// Entering and leaving the test editors: the entry check's codes and
// messages, the layers a test editor shows, the recreate warning outside
// playback, and the layer states and drawing layer put back on leaving;
// the {key, value} chains that hold them.
#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"

namespace {

TEST(TestfixImap, AppendFindValueAndFree)
{
    ListHead head{};
    imap_append(&head, 3, 30);
    imap_append(&head, 5, 50);
    imap_append(&head, 3, 31);
    auto* first = static_cast<KvPair*>(head.first);
    EXPECT_EQ(imap_value(first, 3), 30) << "the first node of a key";
    EXPECT_EQ(imap_value(first, 5), 50);
    EXPECT_EQ(imap_value(first, 4), 0);
    EXPECT_EQ(imap_find(first, 4), nullptr);
    ASSERT_NE(imap_find(first, 5), nullptr);
    EXPECT_EQ(imap_find(first, 5)->next->value, 31);
    EXPECT_EQ(imap_append(nullptr, 1, 1), nullptr);
    imap_free(first);
}

TEST(TestfixEditors, PlateDrillLayersByNameAndType)
{
    LayerRec layer{};
    struct Case {
        const char* name;
        int type;
        int expected;
    };
    const Case cases[] = {
        {"TFTPLATE_1", 21, 1}, {"TFBPLATE_Guide", 21, 1}, {"TFTPLATE_1", 4, 0},
        {"tftplate_1", 21, 0}, {"TFTPLATE", 21, 0},       {"XTFTPLATE_1", 21, 0},
    };
    for (const Case& c : cases) {
        std::strncpy(layer.name, c.name, sizeof layer.name - 1);
        layer.type = c.type;
        EXPECT_EQ(tf_is_plate_drill_layer(&layer), c.expected) << c.name << " " << c.type;
    }
    EXPECT_EQ(tf_is_plate_drill_layer(nullptr), 0);
}

class TfEditors : public design_test::StartedDesign {
public:
    struct Saved {
        LayerRec* layer;
        int type, status;
        std::string name;
    };
    std::vector<Saved> saved;
    LayerRec* layers[5] = {};
    LayerRec* drawing_layer = nullptr;
    std::size_t from = 0;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // layer 0 Top, 1 Internal, 2 Silk top, 3 a plate drill layer, 4 Graphic
        const int types[5] = {0, 1, 7, 21, 4};
        for (int k = 0; k < 5; ++k)
            ASSERT_NE(layers[k] = lyr_find(state->current_list, k), nullptr);
        drawing_layer = state->attr->layer;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            saved.push_back({l, l->type, l->status, l->name});
        for (int k = 0; k < 5; ++k) {
            layers[k]->type = types[k];
            layers[k]->status = 0;
        }
        std::strcpy(layers[3]->name, "TFTPLATE_1");
        from = plat::ui_log().size();
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        net_remove_all(state, net_list(state), 1);
        for (const Saved& s : saved) {
            s.layer->type = s.type;
            s.layer->status = std::uint8_t(s.status);
            std::strcpy(s.layer->name, s.name.c_str());
        }
        state->attr->layer = drawing_layer;
        design_test::StartedDesign::TearDown();
    }
    std::vector<int> statuses() const
    {
        std::vector<int> out;
        for (LayerRec* l : layers)
            out.push_back(l->status);
        return out;
    }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> out;
        const std::vector<plat::UiLogEntry>& log = plat::ui_log();
        for (std::size_t k = from; k < log.size(); ++k)
            if (log[k].kind == "box")
                out.push_back(log[k].caption + "|" + log[k].text);
        return out;
    }
};

// No net: code 2; nets but only internal layers: code 3; the messages only
// outside playback.
TEST_F(TfEditors, EntryCheckCodes)
{
    plat::expect_box("No net in database, please do netlist extract.", plat::kDefaultButton);
    EXPECT_EQ(bn_editor_enter(state), 2);
    state->command->macro_running = 1;
    EXPECT_EQ(fp_editor_enter(state), 2);
    state->command->macro_running = 0;

    net_create(state, net_list(state), "N1");
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        if (l->type == 0 || l->type == 3)
            l->type = 1;
    plat::expect_box("No top or bottom layer tagged, please tag the layer(s).", plat::kDefaultButton);
    EXPECT_EQ(fp_editor_enter(state), 3);
    state->command->macro_running = 1;
    EXPECT_EQ(bn_editor_enter(state), 3);
    const std::vector<std::string> expected{"Error|No net in database, please do netlist extract.",
                                            "Error|No top or bottom layer tagged, please tag the layer(s)."};
    EXPECT_EQ(boxes(), expected);
}

// The bed-of-nails editor shows the outer, border, silk and mask layers and
// the plate drill layers, with the Top layer to draw on; leaving puts back
// every status (a layer switched off before entering stays off, though
// switched on inside) and the drawing layer, and hides the plate drill layers.
TEST_F(TfEditors, LeavingRestoresTheLayersAsTheyWere)
{
    net_create(state, net_list(state), "N1");
    layers[4]->status = 1;
    layers[3]->status = 1;
    drawattr_set_layer(state, layers[1]);
    ASSERT_EQ(bn_editor_enter(state), 1);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(state->attr->layer, layers[0]);
    EXPECT_TRUE(boxes().empty()) << "no test points: no warning";
    lyr_change_status(layers[4], 0);
    bn_editor_leave(state);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(state->attr->layer, layers[1]);

    // the flying-probe editor leaves the plate drill layers alone
    layers[3]->status = 0;
    ASSERT_EQ(fp_editor_enter(state), 1);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 1, 0, 1, 1}));
    fp_editor_leave(state);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0, 0, 1}));
}

// With a test point the recreate warning comes at every entry, never during
// playback.
TEST_F(TfEditors, RecreateWarningOutsidePlaybackOnly)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    TestPoint* tp = tp_new();
    tp->id = 1;
    tp->side = 1;
    tp->net = net;
    tp_add(state, net_test_points(net), tp);
    const char* warning = "If you have changed any of the design data,\n please recreate test points for completeness.";
    for (int k = 0; k < 2; ++k) {
        plat::expect_box(warning, plat::kDefaultButton);
        ASSERT_EQ(bn_editor_enter(state), 1);
        bn_editor_leave(state);
    }
    state->command->macro_running = 1;
    ASSERT_EQ(bn_editor_enter(state), 1);
    bn_editor_leave(state);
    const std::string expected = std::string("Warning|") + warning;
    EXPECT_EQ(boxes(), (std::vector<std::string>{expected, expected}));
}

}  // namespace

namespace {

// Entering the bed-of-nails editor from the flying-probe editor keeps the
// states saved before the first; a drawing layer deleted inside (as drilling
// again removes plate drill layers) is not put back.
TEST_F(TfEditors, SecondEntryKeepsTheFirstStatesAndADeletedLayerIsNotPutBack)
{
    net_create(state, net_list(state), "N1");
    layers[4]->status = 1;
    drawattr_set_layer(state, layers[1]);
    ASSERT_EQ(fp_editor_enter(state), 1);
    ASSERT_EQ(bn_editor_enter(state), 1);
    bn_editor_leave(state);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(state->attr->layer, layers[1]);

    LayerRec* extra = lyr_find(state->current_list, 9);
    ASSERT_NE(extra, nullptr);
    drawattr_set_layer(state, extra);
    ASSERT_EQ(bn_editor_enter(state), 1);
    ASSERT_EQ(lyr_delete(state, state->current_list, extra), 1);
    bn_editor_leave(state);
    EXPECT_EQ(state->attr->layer, layers[0]) << "the Top layer chosen on entry stays";
}

}  // namespace
