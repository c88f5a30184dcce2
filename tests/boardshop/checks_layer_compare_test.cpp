// Layer compare on small designs of square and round pads: what the error
// size lets through, the differences against a shapely oracle (symmetric
// difference opened by the error square), run ids, old errors, tiles and
// windows, the design-file section, and the command with its dialog,
// recorded and replayed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "macro/macro.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "poly_test_util.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kLcMil = 12700;

std::vector<std::string> lc_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

class ChkLayerCompare : public design_test::StartedDesign {
  protected:
    std::map<std::pair<int, std::int32_t>, int> apertures; // (shape, size) -> table index
    int next_aperture = 10;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        err_free_all(state);
        lcmp_list_free();
        lcmp_reset_flag();
        *lcmp_settings() = LcmpSettings{};
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        err_close_panel(state);
        err_free_all(state);
        lcmp_list_free();
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type = 0)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    // a flash of a square (shape 2) or round (shape 1) aperture, sizes in mils
    void pad(LayerRec* on, double x, double y, double size, int shape = 2)
    {
        const std::int32_t s = std::int32_t(std::lround(size * kLcMil));
        auto key = std::make_pair(shape, s);
        if (!apertures.count(key)) {
            ASSERT_EQ(apt_table_set_from_params(state->apertures, next_aperture, shape, s, s, 0.0, nullptr,
                                                nullptr),
                      next_aperture);
            apertures[key] = next_aperture++;
        }
        ASSERT_NE(pad_create(state, dsn_pad_list(state), std::int32_t(std::lround(x * kLcMil)),
                             std::int32_t(std::lround(y * kLcMil)), on, apertures[key], nullptr, 1),
                  nullptr);
    }
    // the parameters through their macro command, then a compare of the
    // whole layers (or the window) through its own; the count found
    int compare(int first, int second, double accuracy_mils, int error_choice, int delete_old = 1,
                int window = 0)
    {
        cmd_macro_exec(state, 10628, first, second, std::int32_t(std::lround(accuracy_mils * kLcMil)),
                       delete_old, error_choice, "");
        return window ? mc_layer_compare_window(state) : mc_layer_compare_layer(state);
    }
    // the live entries of error list 3
    std::vector<ErrorRec*> errors()
    {
        std::vector<ErrorRec*> out;
        ErrorRec* first = err_list_head(3)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(e);
        return out;
    }
    // true when the entry's box lies within tol (mils) of the box in mils
    static bool near_box(const ErrorRec* e, double minx, double miny, double maxx, double maxy, double tol)
    {
        auto close = [&](std::int32_t v, double mils) { return std::fabs(v / double(kLcMil) - mils) <= tol; };
        return close(e->min_x, minx) && close(e->min_y, miny) && close(e->max_x, maxx) &&
               close(e->max_y, maxy);
    }
};

// An identical copy shows no difference and leaves the same-flag at 1,
// after a compare that found one had cleared it.
TEST_F(ChkLayerCompare, AnIdenticalCopyReportsNothing)
{
    LayerRec* a = layer(0);
    LayerRec* copy = layer(2);
    LayerRec* other = layer(3);
    for (LayerRec* l : {a, copy, other}) {
        pad(l, 0, 0, 20);
        pad(l, 50, 30, 25, 1);
    }
    pad(other, 100, 0, 20);
    EXPECT_EQ(compare(0, 3, 1.0, 0), 1);
    EXPECT_EQ(lcmp_result_flag(), 0);
    state->command->macro_running = 0;
    plat::expect_box("Found 0 differences between layer L1:Layer_1 and layer L3:Layer_3.", plat::IDOK);
    EXPECT_EQ(compare(0, 2, 1.0, 0), 0);
    EXPECT_EQ(lcmp_result_flag(), 1);
    // the macro language reads it as comparelayersame!
    SysVarValue v{};
    ASSERT_EQ(sysvar_get(state, sysvar_find("comparelayersame!"), &v), 0);
    std::int32_t same = 0;
    std::memcpy(&same, v.words, sizeof same);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A square is reported when it is larger than the error size ("> e x e"),
// once, on the first layer, near its own box.
TEST_F(ChkLayerCompare, TheErrorSizeDecidesWhatIsReported)
{
    LayerRec* base = layer(0);
    pad(base, 0, 0, 20);
    const struct {
        const char* name;
        double size;      // the extra square (mils)
        int error_choice; // 0: 2 pixels (1 mil here), 3: 16 pixels (8 mil)
        int found;
    } rows[] = {
        {"half a pixel, error 1 mil", 0.4, 0, 0},
        {"three mils, error 1 mil", 3, 0, 1},
        {"half the error size", 4, 3, 0},
        {"three quarters of the error size", 6, 3, 0},
        {"exactly the error size", 8, 3, 0},
        {"a pixel over the error size each way", 8.5, 3, 1},
        {"one and a half times the error size", 12, 3, 1},
        {"two and a half times the error size", 20, 3, 1},
    };
    int number = 10;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LayerRec* with = layer(number);
        pad(with, 0, 0, 20);
        pad(with, 100, 0, row.size);
        err_free_all(state);
        EXPECT_EQ(compare(number, 0, 1.0, row.error_choice), row.found);
        const auto found = errors();
        ASSERT_EQ(int(found.size()), row.found);
        if (row.found) {
            EXPECT_EQ(found[0]->owner, with);
            // inside the square (a pixel's slack); a square well over the
            // error size is grown back to nearly its own box
            const double h = row.size / 2;
            const double m = kLcMil / 2.0;
            EXPECT_GE(found[0]->min_x, (100 - h) * kLcMil - m);
            EXPECT_LE(found[0]->max_x, (100 + h) * kLcMil + m);
            EXPECT_GE(found[0]->min_y, -h * kLcMil - m);
            EXPECT_LE(found[0]->max_y, h * kLcMil + m);
            if (row.size >= 2 * 8)
                EXPECT_TRUE(near_box(found[0], 100 - h, -h, 100 + h, h, 1.5))
                    << found[0]->min_x << " " << found[0]->min_y << " " << found[0]->max_x << " "
                    << found[0]->max_y;
        }
        ++number;
    }
}

// The differences of a small board, counted and placed as shapely finds
// them: the symmetric difference of the two layers opened by the error
// square, one piece per difference.
TEST_F(ChkLayerCompare, DifferencesMatchTheShapelyOracle)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    struct Flash {
        int layer;
        double x, y, size;
        int shape;
    };
    const std::vector<Flash> flashes = {
        {0, 0, 0, 20, 2},      {1, 0, 0, 20, 2},     // the same on both
        {0, 100, 0, 30, 2},                          // only on the first
        {1, 0, 100, 25, 1},                          // only on the second, round
        {0, 100, 100, 20, 2},  {1, 108, 100, 20, 2}, // moved: two slivers
        {0, 200, 0, 40, 2},    {1, 200, 0, 30, 2},   // smaller: a ring
        {0, 200, 100, 0.4, 2},                       // under the error size
        {0, 200, 200, 20, 1},  {1, 200, 200, 20, 1}, // the same round
    };
    LayerRec* first = layer(0);
    LayerRec* second = layer(1);
    std::ostringstream input;
    input << "1.0\n"; // the error square (mils): 2 pixels at 1 mil accuracy
    for (const Flash& f : flashes) {
        pad(f.layer ? second : first, f.x, f.y, f.size, f.shape);
        input << f.layer << " " << f.x << " " << f.y << " " << f.size << " " << f.shape << "\n";
    }
    const std::vector<double> oracle = poly_test::oracle(R"(
import sys
from shapely.geometry import Point, box
from shapely.ops import unary_union
lines = open(sys.argv[1]).read().split("\n")
e = float(lines[0])
shapes = [[], []]
for line in lines[1:]:
    if not line.strip():
        continue
    layer, x, y, size, shape = line.split()
    x, y, h = float(x), float(y), float(size) / 2
    shapes[int(layer)].append(box(x - h, y - h, x + h, y + h) if shape == "2" else Point(x, y).buffer(h, 128))
diff = unary_union(shapes[0]).symmetric_difference(unary_union(shapes[1]))
opened = diff.buffer(-e / 2, join_style=2).buffer(e / 2, join_style=2)
pieces = [p for p in getattr(opened, "geoms", [opened]) if p.area > 1e-9]
print(len(pieces))
for p in pieces:
    print(*p.bounds)
)",
                                                         input.str());
    ASSERT_FALSE(oracle.empty()) << "the oracle did not run";
    const int pieces = int(oracle[0]);
    ASSERT_EQ(int(oracle.size()), 1 + 4 * pieces);
    EXPECT_EQ(compare(0, 1, 1.0, 0), pieces);
    const auto found = errors();
    ASSERT_EQ(int(found.size()), pieces);
    for (int i = 0; i < pieces; ++i) {
        const double* b = &oracle[1 + 4 * i];
        const bool matched = std::any_of(found.begin(), found.end(), [&](const ErrorRec* e) {
            return near_box(e, b[0], b[1], b[2], b[3], 1.5);
        });
        EXPECT_TRUE(matched) << "no entry near the oracle's piece " << b[0] << " " << b[1] << " " << b[2]
                             << " " << b[3];
    }
    for (const ErrorRec* e : found)
        EXPECT_EQ(e->owner, first);
}

// Compares of one pair at one accuracy share their run; another accuracy
// makes a new one, and each difference names its run's second layer.
TEST_F(ChkLayerCompare, RunIdsBySecondLayerAndAccuracy)
{
    LayerRec* third = layer(2);
    LayerRec* fifth = layer(4);
    pad(third, 0, 0, 20);
    pad(fifth, 0, 0, 20);
    pad(fifth, 100, 0, 20);
    EXPECT_EQ(compare(2, 4, 1.0, 0), 1);
    EXPECT_EQ(compare(2, 4, 1.0, 0), 1) << "old errors deleted: found again";
    EXPECT_EQ(compare(2, 4, 0.5, 0), 1);
    CompareRun* newest = lcmp_first_run();
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(newest->next, nullptr);
    EXPECT_EQ(newest->next->next, nullptr) << "two runs";
    EXPECT_EQ((std::vector<int>{newest->id, newest->layer, newest->pixel}), (std::vector<int>{2, 4, 3175}));
    EXPECT_EQ((std::vector<int>{newest->next->id, newest->next->layer, newest->next->pixel}),
              (std::vector<int>{1, 4, 6350}));
    const auto found = errors();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->detail, 2);
    EXPECT_EQ(compare_pair_layer(found[0]->detail), 4);
    EXPECT_EQ(compare_pair_layer(1), 4);
    EXPECT_EQ(compare_pair_layer(3), -1);
    EXPECT_EQ(lcmp_run_id(4, 6350), 1);
}

// Without Delete Old Errors a second compare adds to the first layer's
// entries and the list refuses the ones it holds; with it they go first.
TEST_F(ChkLayerCompare, OldErrorsKeptOrDeleted)
{
    LayerRec* first = layer(0);
    LayerRec* second = layer(1);
    pad(first, 0, 0, 20);
    pad(second, 100, 0, 20);
    EXPECT_EQ(compare(0, 1, 1.0, 0), 2);
    EXPECT_EQ(compare(0, 1, 1.0, 0, 0), 0) << "the same differences are refused";
    EXPECT_EQ(lcmp_result_flag(), 0) << "refused, they are differences all the same";
    EXPECT_EQ(errors().size(), 2u);
    pad(second, 200, 0, 20);
    EXPECT_EQ(compare(0, 1, 1.0, 0, 0), 1) << "only the new difference counts";
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(compare(0, 1, 1.0, 0, 1), 3);
    EXPECT_EQ(errors().size(), 3u);
}

// At a fine accuracy the area is swept tile by tile: differences at its far
// corners are found, each once.
TEST_F(ChkLayerCompare, ManyTilesCoverTheArea)
{
    LayerRec* first = layer(0);
    LayerRec* second = layer(1);
    pad(first, 0, 0, 4);
    pad(second, 0, 0, 4);
    pad(second, 60, 60, 4);
    pad(first, 60, 0, 3);
    // 0.01 mil: pixels of 63 units, tiles of about 10 mils
    EXPECT_EQ(compare(0, 1, 0.01, 3), 2);
    const auto found = errors();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const ErrorRec* e) { return near_box(e, 58, 58, 62, 62, 0.2); }));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const ErrorRec* e) { return near_box(e, 58.5, -1.5, 61.5, 1.5, 0.2); }));
}

// The window form compares only inside the window (corners in any order);
// a window that misses the data, or a missing layer, compares nothing.
TEST_F(ChkLayerCompare, WindowsAndMissingLayers)
{
    LayerRec* first = layer(0);
    layer(1);
    pad(first, 0, 0, 20);
    pad(first, 100, 0, 20);
    LcmpSettings* s = lcmp_settings();
    s->corner1 = DbPoint{150 * kLcMil, -50 * kLcMil};
    s->corner2 = DbPoint{50 * kLcMil, 50 * kLcMil};
    EXPECT_EQ(compare(0, 1, 1.0, 3, 1, 1), 1);
    const auto found = errors();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(near_box(found[0], 90, -10, 110, 10, 1.5));
    EXPECT_EQ(lcmp_result_flag(), 0);
    // with a layer missing nothing happens: no message, no flag, no entry gone
    state->command->macro_running = 0;
    cmd_macro_exec(state, 10629, 0, 77, 12700, 1, 0, "");
    EXPECT_EQ(lcmp_settings()->error_pixels, 2) << "the short form compares at 2 pixels";
    EXPECT_EQ(mc_layer_compare_layer(state), 0);
    EXPECT_EQ(lyr_find_existing(state->current_list, 77), nullptr);
    EXPECT_EQ(lcmp_result_flag(), 0);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(plat::unexpected_report(), "");
    state->command->macro_running = 1;
    s->corner1 = DbPoint{500 * kLcMil, 500 * kLcMil};
    s->corner2 = DbPoint{600 * kLcMil, 600 * kLcMil};
    EXPECT_EQ(compare(0, 1, 1.0, 0, 1, 1), 0) << "the window misses the data";
    EXPECT_EQ(lcmp_result_flag(), 1);
}

// Cancel on the progress meter stops the compare before its first tile:
// nothing is found and the meter is closed.
TEST_F(ChkLayerCompare, CancelOnTheMeterStops)
{
    LayerRec* first = layer(0);
    layer(1);
    pad(first, 0, 0, 20);
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(compare(0, 1, 1.0, 0), 0);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(lcmp_result_flag(), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(compare(0, 1, 1.0, 0), 1) << "the next compare runs again";
}

// The runs go into the design file and come back from it; a design reset
// frees them. A record cut short does not swallow the end of the section.
TEST_F(ChkLayerCompare, TheDesignFileKeepsTheRuns)
{
    LayerRec* first = layer(0);
    layer(3);
    pad(first, 0, 0, 20);
    EXPECT_EQ(compare(0, 3, 1.0, 0), 1);
    EXPECT_EQ(compare(0, 3, 0.5, 0, 0), 1) << "under another run the same box is new";
    frame_test::TempDir dir;
    const std::string path = dir.file("board.pcb");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_write(state, f, path.c_str()), 0);
    std::fclose(f);
    const std::string text = frame_test::read_file(path);
    const std::size_t at = text.find("*LYR_COMPARE_ERROR\n");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at, text.find("*LYR_COMPARE1") - at),
              "*LYR_COMPARE_ERROR\nLYR_COMPARE_ERROR 2 3 3175\nLYR_COMPARE_ERROR 1 3 "
              "6350\n*LYR_COMPARE_ERROR_END\n");

    app_job_reset(state);
    EXPECT_EQ(lcmp_first_run(), nullptr) << "the reset frees the runs";
    f = std::fopen(path.c_str(), "r");
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    ASSERT_NE(lcmp_first_run(), nullptr);
    EXPECT_EQ(lcmp_first_run()->id, 1) << "each record pushed at the front";
    EXPECT_EQ(compare_pair_layer(2), 3);
    const auto found = errors();
    ASSERT_EQ(found.size(), 2u);
    for (const ErrorRec* e : found)
        EXPECT_EQ(compare_pair_layer(e->detail), 3);

    lcmp_list_free();
    const std::string cut = dir.file("cut.txt");
    frame_test::write_file(cut, "LYR_COMPARE_ERROR 4 *LYR_COMPARE_ERROR_END\nLYR_COMPARE_ERROR 5 6 7\n");
    f = std::fopen(cut.c_str(), "r");
    EXPECT_EQ(lyrcmp_errors_read(state, f, DK_LYR_COMPARE_ERROR), 1);
    char next[80] = {};
    EXPECT_EQ(std::fscanf(f, "%79s", next), 1);
    std::fclose(f);
    EXPECT_STREQ(next, "LYR_COMPARE_ERROR") << "the reader stopped at the end keyword";
    EXPECT_EQ(lcmp_first_run(), nullptr);
}

class ChkLayerCompareCommand : public ChkLayerCompare {
  protected:
    LayerRec* first = nullptr;
    LayerRec* second = nullptr;
    void SetUp() override
    {
        ChkLayerCompare::SetUp();
        state->command->macro_running = 0;
        first = layer(0, 0);
        second = layer(1, 3);
        layer(2, 6);
        pad(first, 0, 0, 20);
        pad(second, 0, 0, 20);
        pad(second, 100, 0, 20);
        pad(second, -100, 0, 20);
        state->attr->layer = second;
    }
};

// The first opening: the current layer, the first other one, the second
// accuracy, the first error size, whole layers, Delete Old Errors; the
// error sizes follow the accuracy; layer 2 never offers layer 1.
TEST_F(ChkLayerCompareCommand, DialogFirstOpening)
{
    using namespace plat::ui;
    std::vector<std::string> seen;
    std::vector<int> checked;
    bool panel_enabled = true;
    auto texts = [&](plat::HWND dlg, std::vector<int> ids) {
        for (int id : ids)
            seen.push_back(frame_ui::item_text(dlg, id));
    };
    auto count = [&](plat::HWND dlg, int id) {
        return int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCOUNT, 0, 0));
    };
    plat::expect_dialog(
        "LAYER_COMPARE_INIT",
        {call([&](plat::HWND dlg) {
             texts(dlg, {kLcmpDlgLayer1, kLcmpDlgLayer2, kLcmpDlgAccuracyText, kLcmpDlgErrorText});
             for (int i = 0; i < 6; ++i)
                 texts(dlg, {kLcmpDlgAccuracy + i});
             for (int i = 0; i < 4; ++i)
                 texts(dlg, {kLcmpDlgError + i});
             for (int id : {kLcmpDlgAccuracy + 1, kLcmpDlgError, kLcmpDlgEntire, kLcmpDlgDelete})
                 checked.push_back(plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED);
             checked.push_back(count(dlg, kLcmpDlgLayer2));
             panel_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kLcmpDlgPanel));
         }),
         click(kLcmpDlgAccuracy + 4), call([&](plat::HWND dlg) {
             texts(dlg, {kLcmpDlgError, kLcmpDlgError + 3});
         }),
         select(kLcmpDlgLayer1, 0), call([&](plat::HWND dlg) {
             texts(dlg, {kLcmpDlgLayer2});
             checked.push_back(count(dlg, kLcmpDlgLayer2));
         }),
         click(plat::IDCANCEL)});
    EXPECT_EQ(lcmp_dialog(state), plat::IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::string>{"L2:Layer_2  : Bottom", "L1:Layer_1  : Top",
                                              "Accuracy (mils):", "Error Size (mils):", "0.1", "0.5", "1.0",
                                              "0.01", "0.025", "0.05", "> 0.5 x 0.5", "> 1.0 x 1.0",
                                              "> 2.0 x 2.0", "> 4.0 x 4.0", "> 0.025 x 0.025", "> 0.2 x 0.2",
                                              "L2:Layer_2  : Bottom"}));
    EXPECT_EQ(checked, (std::vector<int>{1, 1, 1, 1, 2, 2}));
    EXPECT_FALSE(panel_enabled) << "no layer-compare errors yet";
    EXPECT_TRUE(lc_posted().empty()) << "Cancel posts nothing";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// In another unit the metric texts; the choices are remembered until a
// design reset brings back the first-opening ones.
TEST_F(ChkLayerCompareCommand, DialogTextsByUnitAndRememberedChoices)
{
    using namespace plat::ui;
    state->settings->unit_system = 1;
    std::vector<std::string> seen;
    plat::expect_dialog("LAYER_COMPARE_INIT",
                        {call([&](plat::HWND dlg) {
                             for (int i = 0; i < 6; ++i)
                                 seen.push_back(frame_ui::item_text(dlg, kLcmpDlgAccuracy + i));
                             for (int i : {0, 3})
                                 seen.push_back(frame_ui::item_text(dlg, kLcmpDlgError + i));
                         }),
                         click(kLcmpDlgAccuracy + 5), call([&](plat::HWND dlg) {
                             for (int i : {0, 3})
                                 seen.push_back(frame_ui::item_text(dlg, kLcmpDlgError + i));
                         }),
                         click(kLcmpDlgError + 2), click(kLcmpDlgWindow), click(kLcmpDlgDelete),
                         click(plat::IDOK)});
    EXPECT_EQ(lcmp_dialog(state), kLcmpDlgWindow);
    EXPECT_EQ(seen, (std::vector<std::string>{".0025", ".0125", "0.025", "0.00025", "0.000625", "0.00125",
                                              "> 0.0125 x 0.0125", "> 0.1 x 0.1", "> 0.00125 x 0.00125",
                                              "> 0.01 x 0.01"}));
    EXPECT_EQ(lc_posted(), (std::vector<std::string>{"set_layercompareparms1@ 1 0 625 0 2"}));
    EXPECT_EQ(lcmp_settings()->pixel, 312) << "0.00125 mm is 625 units";
    EXPECT_EQ(lcmp_settings()->error_pixels, 8);

    std::vector<int> checked;
    plat::expect_dialog(
        "LAYER_COMPARE_INIT",
        {call([&](plat::HWND dlg) {
             for (int id : {kLcmpDlgAccuracy + 5, kLcmpDlgError + 2, kLcmpDlgWindow, kLcmpDlgDelete})
                 checked.push_back(plat::IsDlgButtonChecked(dlg, id));
         }),
         click(plat::IDCANCEL)});
    lcmp_dialog(state);
    EXPECT_EQ(checked, (std::vector<int>{1, 1, 1, 0}));

    lcmp_reset_flag();
    checked.clear();
    plat::expect_dialog(
        "LAYER_COMPARE_INIT",
        {call([&](plat::HWND dlg) {
             for (int id : {kLcmpDlgAccuracy + 1, kLcmpDlgError, kLcmpDlgEntire, kLcmpDlgDelete})
                 checked.push_back(plat::IsDlgButtonChecked(dlg, id));
         }),
         click(plat::IDCANCEL)});
    lcmp_dialog(state);
    EXPECT_EQ(checked, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// OK on whole layers posts the parameters and the compare, tells the count
// and opens the control panel on list 3.
TEST_F(ChkLayerCompareCommand, CommandComparesWholeLayersAndOpensThePanel)
{
    using namespace plat::ui;
    plat::expect_dialog("LAYER_COMPARE_INIT", {click(kLcmpDlgAccuracy + 2), click(plat::IDOK)});
    plat::expect_box("Found 2 differences between layer L2:Layer_2 and layer L1:Layer_1.", plat::IDOK);
    cmd_start(state, 1024);
    EXPECT_EQ(lc_posted(),
              (std::vector<std::string>{"set_layercompareparms1@ 1 0 12700 1 0", "layer_compare_layer@"}));
    EXPECT_EQ(state->command->id, 0) << "the command ended";
    EXPECT_EQ(err_current_index(), 3);
    EXPECT_NE(err_panel_window(3), nullptr) << "differences found: the control panel opens on list 3";
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0]->owner, second);
    EXPECT_EQ(plat::unexpected_report(), "");
    err_close_panel(state);

    // the Control Panel button, enabled now, opens the panel without a compare
    bool enabled = false;
    plat::expect_dialog(
        "LAYER_COMPARE_INIT",
        {call([&](plat::HWND dlg) { enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kLcmpDlgPanel)); }),
         click(kLcmpDlgPanel)});
    cmd_start(state, 1024);
    EXPECT_TRUE(enabled);
    EXPECT_NE(err_panel_window(3), nullptr);
    EXPECT_EQ(lc_posted().size(), 2u) << "nothing more posted";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Window picking: the selection mode, one compare per window, the step
// back and the end restoring the user's selection mode.
TEST_F(ChkLayerCompareCommand, CommandPicksWindowsCornerByCorner)
{
    using namespace plat::ui;
    state->session->select_mode = 0x40;
    plat::expect_dialog("LAYER_COMPARE_INIT", {click(kLcmpDlgWindow), click(plat::IDOK)});
    cmd_start(state, 1024);
    EXPECT_EQ(state->session->select_mode, 128);
    EXPECT_NE(state->command->id, 0);
    cmd_event(state, 50 * kLcMil, -50 * kLcMil, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_NE(state->command->id, 0) << "a step back drops the first corner only";
    cmd_event(state, 50 * kLcMil, -50 * kLcMil, kEventPoint);
    cmd_event(state, 0, 0, kEventSuspend);
    EXPECT_EQ(state->session->select_mode, 0x40);
    cmd_event(state, 0, 0, kEventResume);
    EXPECT_EQ(state->session->select_mode, 128);
    plat::expect_box("Found 1 differences between layer L2:Layer_2 and layer L1:Layer_1.", plat::IDOK);
    cmd_event(state, 150 * kLcMil, 50 * kLcMil, kEventPoint);
    EXPECT_EQ(lc_posted(),
              (std::vector<std::string>{"set_layercompareparms1@ 1 0 6350 1 0", "layer_compare_window@"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(near_box(errors()[0], 90, -10, 110, 10, 1.5));
    EXPECT_NE(state->command->id, 0) << "goes on waiting for windows";
    EXPECT_EQ(err_panel_window(3), nullptr);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->id, 0);
    EXPECT_EQ(state->session->select_mode, 0x40);
    EXPECT_NE(err_panel_window(3), nullptr) << "the end opens the panel on what was found";
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A compare recorded with its dialog replays from the macro file without
// the dialog and its message, finding the same differences again.
TEST_F(ChkLayerCompareCommand, RecordedCompareReplaysWithoutDialog)
{
    using namespace plat::ui;
    frame_test::TempDir dir;
    const std::string script = dir.file("compare.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    plat::expect_dialog("LAYER_COMPARE_INIT", {click(kLcmpDlgAccuracy), click(kLcmpDlgError + 3),
                                               click(kLcmpDlgWindow), click(plat::IDOK)});
    cmd_start(state, 1024);
    cmd_event(state, -150 * kLcMil, -50 * kLcMil, kEventPoint);
    plat::expect_box("Found 1 differences between layer L2:Layer_2 and layer L1:Layer_1.", plat::IDOK);
    cmd_event(state, -50 * kLcMil, 50 * kLcMil, kEventPoint);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    err_close_panel(state);
    const std::string text = frame_test::read_file(script);
    EXPECT_NE(text.find("set_layercompareparms1@ 1,0,0.1000,1,3"), std::string::npos) << text;
    EXPECT_NE(text.find("layer_compare_window@"), std::string::npos) << text;
    ASSERT_EQ(errors().size(), 1u);
    const ErrorRec recorded = *errors()[0];

    err_free_all(state);
    lcmp_list_free();
    *lcmp_settings() = LcmpSettings{};
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    const auto found = errors();
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ((std::vector<int>{found[0]->min_x, found[0]->max_y, found[0]->max_x, found[0]->min_y}),
              (std::vector<int>{recorded.min_x, recorded.max_y, recorded.max_x, recorded.min_y}));
    EXPECT_EQ(lcmp_result_flag(), 0);
    EXPECT_EQ(lcmp_settings()->pixel, 635);
    EXPECT_EQ(plat::unexpected_report(), "");
}

} // namespace
