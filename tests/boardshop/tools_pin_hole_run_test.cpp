// Find Pin Holes with the rule library's search as a double: a copper
// square with a 40 mil void on a net. Fixing fills the void (Clipper: the
// hole's box lies wholly in copper afterwards) with a polygon on the
// copper's net; a negative plane is recorded but never fixed ("Fixed 0 of
// n"); without fixing the finding is only recorded; a second run of the
// same size shares its run id and merges into the entries already there.
// The dialog's refusals and the command's window corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "tools/tools.h"

#include "checks_shape_util.h"
#include "design_fixture.h"
#include "frame_ui_fixture.h"

namespace {

constexpr std::int32_t kPhrMil = 12700;

struct PhrDouble {
    std::vector<Box> holes;
    std::vector<Box> searched;
    std::vector<int> negative;
    int loads = 0;
};
PhrDouble phr_double;
int phr_db_token = 0;

RuleDb* phr_acquire() { return reinterpret_cast<RuleDb*>(&phr_db_token); }
void phr_release(RuleDb*) {}
int phr_prepare(AppState*, LayerRec* layer, const char*)
{
    ++phr_double.loads;
    return layer->number;
}
int phr_prepare_box(AppState* app, LayerRec* layer, const Box*, const char* title)
{
    return phr_prepare(app, layer, title);
}
int phr_prepare_composite(AppState*, Composite*, const Box*, std::int32_t, const char*) { return -1; }
void phr_negative(int db_layer) { phr_double.negative.push_back(db_layer); }
void phr_clear(int) {}
int phr_find(AppState*, int, const Box* box, std::int32_t, ListHead** out)
{
    phr_double.searched.push_back(*box);
    *out = nullptr;
    if (phr_double.holes.empty())
        return 0;
    auto* list = new ListHead{};
    FoundBox** tail = reinterpret_cast<FoundBox**>(&list->first);
    for (const Box& b : phr_double.holes) {
        *tail = new FoundBox{nullptr, b.minx, b.maxy, b.maxx, b.miny};
        list->last = *tail;
        tail = &(*tail)->next;
        ++list->count;
    }
    *out = list;
    return list->count;
}
void phr_box(const FoundBox* f, Box* out) { *out = Box{f->min_x, f->max_y, f->max_x, f->min_y}; }
void phr_free(ListHead** list)
{
    if (!*list)
        return;
    for (auto* f = static_cast<FoundBox*>((*list)->first); f;) {
        FoundBox* next = f->next;
        delete f;
        f = next;
    }
    delete *list;
    *list = nullptr;
}
const PinHoleServices kPhrDouble = {phr_acquire, phr_release, phr_prepare, phr_prepare_box, phr_prepare_composite,
                                    phr_negative, phr_clear, phr_find, phr_box, phr_free};

oracle::Path phr_ring(Item* item)
{
    oracle::Path path;
    ListHead* v = itm_vertices(item);
    VertexNode* first = vtx_first(v);
    for (VertexNode* n = first; n; n = n->next == first ? nullptr : n->next)
        path.push_back({n->x, n->y});
    return path;
}

// the copper of the layer's polygons in the list (outlines less voids)
void phr_copper(ListHead* items, LayerRec* layer, oracle::Paths* copper)
{
    for (auto* it = static_cast<Item*>(items->first); it; it = it->next) {
        if (it->kind != kItemPoly || it->layer != layer)
            continue;
        oracle::Paths outline{phr_ring(it)}, voids;
        if (ListHead* vl = itm_poly_void_list(it))
            for (auto* v = static_cast<Item*>(vl->first); v; v = v->next)
                voids.push_back(phr_ring(v));
        *copper = oracle::Clip(*copper, oracle::Clip(outline, voids, oracle::Difference), oracle::Union);
    }
}

double phr_area(const oracle::Paths& paths)
{
    double a = 0;
    for (const oracle::Path& p : paths)
        for (std::size_t i = 0; i < p.size(); ++i) {
            const oracle::IntPoint& s = p[i];
            const oracle::IntPoint& e = p[(i + 1) % p.size()];
            a += double(s.X) * double(e.Y) - double(e.X) * double(s.Y);
        }
    return a / 2;
}

class ToolsPinHoleRun : public design_test::StartedDesign {
protected:
    const PinHoleServices* before = nullptr;
    LayerRec* layer = nullptr;
    NetRec* net = nullptr;
    Item* square = nullptr;
    // near the copper's edge, so that the copper's outline reaches into the
    // box the fix takes the layer's data from
    const Box hole{180 * kPhrMil, 390 * kPhrMil, 220 * kPhrMil, 360 * kPhrMil};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        if (!oracle::HaveClipper())
            GTEST_SKIP() << "Clipper is not built";
        undo_set_recording(0);
        phr_double = PhrDouble{};
        before = cln_set_pin_hole_services(&kPhrDouble);
        err_free_all(state);
        cln_pin_hole_table_clear();
        state->command->macro_running = 0;
        state->current_editor = kEditorCam;
        layer = lyr_find(state->current_list, 0);
        layer->status = 0;
        layer->type = 0;
        layer->flash_visible = layer->draw_visible = 1;
        for (int n = 1; n < 4; ++n)
            if (LayerRec* other = lyr_find(state->current_list, n))
                other->status = 1;
        net = net_create(state, net_list(state), "PH1");
        const DrawAttr attr{layer, -1, 0, 0};
        square = itm_add_poly(state, net_items(net),
                              chk_test::points_list({{0, 0}, {400 * kPhrMil, 0}, {400 * kPhrMil, 400 * kPhrMil},
                                                     {0, 400 * kPhrMil}, {0, 0}}),
                              &attr, 1, 0, net, 1);
        ASSERT_NE(square, nullptr);
        itm_poly_append(itm_poly_void_list(square),
                        chk_test::points_list({{hole.minx, hole.miny},
                                               {hole.maxx, hole.miny},
                                               {hole.maxx, hole.maxy},
                                               {hole.minx, hole.maxy},
                                               {hole.minx, hole.miny}}),
                        &attr, -1, 0);
        phr_double.holes = {hole};
    }
    void TearDown() override
    {
        cln_set_pin_hole_services(before);
        err_free_all(state);
        cln_pin_hole_table_clear();
        cln_pin_hole_set_found_flag(0);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // the live entries of list 10: "run outcome target-set"
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        ErrorRec* first = err_list_head(10)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(std::to_string(e->detail) + " " + std::to_string(e->fix_state) +
                              (e->fix_target ? " item" : ""));
        return out;
    }
    // the area of the hole's box not covered by copper
    double open_area() { return open_area_in(hole); }
    double open_area_in(const Box& b)
    {
        oracle::Paths copper;
        phr_copper(net_items(net), layer, &copper);
        phr_copper(dsn_item_list(state), layer, &copper);
        const oracle::Paths box{{{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}}};
        return std::abs(phr_area(oracle::Clip(box, copper, oracle::Difference)));
    }
};

TEST_F(ToolsPinHoleRun, FixNegativePlaneAndRecordOnly)
{
    struct Case {
        const char* name;
        int layer_type;
        int fix;
        const char* message;
        std::vector<std::string> entries;
        bool filled;
        std::vector<int> negative;
    };
    const Case cases[] = {
        {"negative plane", 2, 1, "Fixed 0 of 1 Pin Holes found!", {"1 0"}, false, {0}},
        {"fix off", 0, 0, "Found 1 new Pin Holes!", {"1 1"}, false, {}},
        {"fix on copper", 0, 1, "Fixed 1 of 1 Pin Holes found!", {"1 2 item"}, true, {}},
    };
    const double open_before = open_area();
    ASSERT_NEAR(open_before, 40.0 * 30.0 * kPhrMil * kPhrMil, 1.0) << "the void is open at first";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        err_free_all(state);
        phr_double.negative.clear();
        layer->type = c.layer_type;
        const int items_before = net_items(net)->count;
        cln_pin_hole_set_params(50 * kPhrMil, 1, 1, c.fix);
        plat::expect_box(c.message, plat::IDOK);
        EXPECT_EQ(cln_pin_hole_run_layers(state), 1);
        EXPECT_EQ(entries(), c.entries);
        EXPECT_EQ(phr_double.negative, c.negative);
        EXPECT_EQ(cln_pin_hole_found_flag(), 1);
        if (c.filled) {
            EXPECT_EQ(open_area(), 0.0) << "no hole left in the box";
            EXPECT_EQ(net_items(net)->count, items_before + 1) << "the fill goes to the copper's net";
            EXPECT_EQ(err_list_head(10)->first->fix_target, static_cast<Item*>(net_items(net)->last)->id);
        } else {
            EXPECT_EQ(open_area(), open_before);
            EXPECT_EQ(net_items(net)->count, items_before);
        }
    }
    ASSERT_FALSE(phr_double.searched.empty());
    const Box& whole = phr_double.searched.back();
    EXPECT_EQ(whole.minx, -715000000);
    EXPECT_EQ(whole.maxy, 715000000);
}

// A void far inside a large copper area: no outline of the copper reaches
// into the box the fix takes its data from.
TEST_F(ToolsPinHoleRun, AVoidFarFromTheCopperEdgeIsFilled)
{
    const std::int32_t m = kPhrMil;
    const Box deep{1480 * m, 1520 * m, 1520 * m, 1480 * m};
    const DrawAttr attr{layer, -1, 0, 0};
    Item* plane = itm_add_poly(state, net_items(net),
                               chk_test::points_list({{1000 * m, 1000 * m}, {2000 * m, 1000 * m}, {2000 * m, 2000 * m},
                                                      {1000 * m, 2000 * m}, {1000 * m, 1000 * m}}),
                               &attr, 1, 0, net, 1);
    ASSERT_NE(plane, nullptr);
    itm_poly_append(itm_poly_void_list(plane),
                    chk_test::points_list({{deep.minx, deep.miny}, {deep.maxx, deep.miny}, {deep.maxx, deep.maxy},
                                           {deep.minx, deep.maxy}, {deep.minx, deep.miny}}),
                    &attr, -1, 0);
    phr_double.holes = {deep};
    ASSERT_NEAR(open_area_in(deep), 40.0 * 40.0 * m * m, 1.0);
    cln_pin_hole_set_params(50 * m, 1, 1, 1);
    plat::expect_box("Fixed 1 of 1 Pin Holes found!", plat::IDOK);
    EXPECT_EQ(cln_pin_hole_run_layers(state), 1);
    EXPECT_EQ(open_area_in(deep), 0.0) << "no hole left in the box";
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 2 item"}));
}

TEST_F(ToolsPinHoleRun, ASecondRunOfTheSameSizeMergesAndANewSizeGetsTheNextId)
{
    cln_pin_hole_set_params(50 * kPhrMil, 1, 0, 0);
    state->command->macro_running = 1;  // no closing message in a macro
    EXPECT_EQ(cln_pin_hole_run_layers(state), 1);
    EXPECT_EQ(cln_pin_hole_run_layers(state), 0) << "found again: merged, not new";
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 1"}));
    cln_pin_hole_set_params(30 * kPhrMil, 1, 0, 0);
    EXPECT_EQ(cln_pin_hole_run_layers(state), 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"1 1", "2 1"}));
    EXPECT_EQ(cln_pin_hole_found_flag(), 0) << "a macro opens no panel";
    state->command->macro_running = 0;
    plat::expect_box("Found no new Pin Holes!", plat::IDOK);
    EXPECT_EQ(cln_pin_hole_run_layers(state), 0);
}

TEST_F(ToolsPinHoleRun, AWindowRunSearchesTheWindowAsDragged)
{
    cln_pin_hole_set_params(50 * kPhrMil, 1, 1, 0);
    plat::expect_box("Found 1 new Pin Holes!", plat::IDOK);
    EXPECT_EQ(cln_pin_hole_run_window(state, 300 * kPhrMil, 100 * kPhrMil, 100 * kPhrMil, 300 * kPhrMil), 1);
    ASSERT_EQ(phr_double.searched.size(), 1u);
    const Box& b = phr_double.searched[0];
    EXPECT_EQ(b.minx, 100 * kPhrMil);
    EXPECT_EQ(b.maxx, 300 * kPhrMil);
    EXPECT_EQ(b.miny, 100 * kPhrMil);
    EXPECT_EQ(b.maxy, 300 * kPhrMil);
}

std::vector<std::string> phr_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

TEST_F(ToolsPinHoleRun, DialogRefusalsAndTheirFocus)
{
    using namespace plat::ui;
    struct Row {
        const char* name;
        int layer_type;
        int layer_status;
        std::vector<plat::UiAction> setup;
        const char* message;
        int answer;
        int focus;
    };
    const Row rows[] = {
        {"size 0", 0, 0, {type(1001, "0")}, "Maximum size must be greater 0!", plat::IDOK, 1001},
        {"no copper layer on", 0, 1, {}, "No copper (electrical) layers are on, nothing to check!", plat::IDOK, 1004},
        {"negative plane with fix", 2, 0, {}, "can not fix pinholes on negative planes", plat::IDNO, 1006},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cln_pin_hole_dialog_reset();
        layer->type = row.layer_type;
        layer->status = std::uint8_t(row.layer_status);
        int focus = 0;
        std::vector<plat::UiAction> actions = row.setup;
        actions.push_back(click(1009));
        actions.push_back(call([&](plat::HWND) { focus = plat::GetDlgCtrlID(plat::GetFocus()); }));
        actions.push_back(click(1010));
        plat::expect_dialog("PinHoleDLG", actions);
        plat::expect_box(row.message, row.answer);
        EXPECT_EQ(cln_pin_hole_dialog(state), 1010);
        EXPECT_EQ(focus, row.focus);
        EXPECT_TRUE(phr_posted().empty()) << "a refused dialog posts nothing";
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

// The first opening loads the defaults; OK posts the settings and answers
// the area chosen; the next opening shows what was set.
TEST_F(ToolsPinHoleRun, DialogDefaultsAndWhatOkPosts)
{
    using namespace plat::ui;
    cln_pin_hole_dialog_reset();
    std::string size, unit;
    bool electrical = false, fix = false, entire = false, panel = true;
    plat::expect_dialog("PinHoleDLG", {call([&](plat::HWND dlg) {
                                           size = frame_ui::item_text(dlg, 1001);
                                           unit = frame_ui::item_text(dlg, 1002);
                                           electrical = plat::IsDlgButtonChecked(dlg, 1004) == plat::BST_CHECKED;
                                           fix = plat::IsDlgButtonChecked(dlg, 1006) == plat::BST_CHECKED;
                                           entire = plat::IsDlgButtonChecked(dlg, 1007) == plat::BST_CHECKED;
                                           panel = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1011)) != 0;
                                       }),
                                       check(1005, false), check(1008), click(1009)});
    EXPECT_EQ(cln_pin_hole_dialog(state), 1008);
    EXPECT_EQ(unit_parse_to_db_cur(state, size.c_str()),
              unit == "mils" ? 4 * kPhrMil : unit_parse_to_db_cur(state, "0.1"));
    EXPECT_EQ(unit, unit_name_cur(state));
    EXPECT_TRUE(electrical && fix && entire);
    EXPECT_FALSE(panel) << "no entries in the current list";
    const std::int32_t db = unit_parse_to_db_cur(state, size.c_str());
    ASSERT_EQ(phr_posted().size(), 1u);
    EXPECT_NE(phr_posted()[0].find(std::to_string(db)), std::string::npos) << phr_posted()[0];
    bool window = false, remove_old = true;
    plat::expect_dialog("PinHoleDLG", {call([&](plat::HWND dlg) {
                                           window = plat::IsDlgButtonChecked(dlg, 1008) == plat::BST_CHECKED;
                                           remove_old = plat::IsDlgButtonChecked(dlg, 1005) == plat::BST_CHECKED;
                                       }),
                                       click(1010)});
    EXPECT_EQ(cln_pin_hole_dialog(state), 1010);
    EXPECT_TRUE(window);
    EXPECT_FALSE(remove_old);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Window area: two clicks search one window, the right button first steps
// back from the second corner, then ends the command.
TEST_F(ToolsPinHoleRun, CommandSearchesEachDraggedWindow)
{
    using namespace plat::ui;
    cln_pin_hole_dialog_reset();
    cln_pin_hole_set_params(50 * kPhrMil, 1, 1, 0);
    state->session->select_mode = 0x10;
    state->command->id = 1005;
    plat::expect_dialog("PinHoleDLG", {check(1006, false), check(1008), click(1009)});
    cln_pin_hole_command(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(state->session->select_mode, 0x80) << "window picking";
    cln_pin_hole_command(state, 300 * kPhrMil, 100 * kPhrMil, 1);
    cln_pin_hole_command(state, 0, 0, 4);  // back to the first corner
    EXPECT_TRUE(phr_double.searched.empty());
    cln_pin_hole_command(state, 300 * kPhrMil, 100 * kPhrMil, 1);
    plat::expect_box("Found 1 new Pin Holes!", plat::IDOK);
    cln_pin_hole_command(state, 100 * kPhrMil, 300 * kPhrMil, 1);
    ASSERT_EQ(phr_double.searched.size(), 1u);
    EXPECT_EQ(phr_double.searched[0].minx, 100 * kPhrMil);
    EXPECT_EQ(phr_double.searched[0].maxy, 300 * kPhrMil);
    EXPECT_EQ(state->command->sub_state, 1) << "ready for another window";
    cln_pin_hole_set_found_flag(0);  // the control panel is not looked at here
    cln_pin_hole_command(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->select_mode, 0x10) << "restored";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
