// Autofilm: the counts of images per film and the grid they take, the film
// box placement, the dialog's length fields, the spreading of displayed
// layers onto film layers through the macro commands, and the command run
// by the test driver (dialog, preview, confirmation, recorded commands).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "aperture/aperture.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "poly/afilm_records.h"
#include "poly/poly.h"

#include "design_fixture.h"
#include "display_draw_util.h"

namespace {

constexpr std::int32_t kAfInch = 12700000;
constexpr std::int32_t kMm = 500000;

PanelizeRec rec_of(std::int32_t film_w, std::int32_t film_h, std::int32_t border, std::int32_t space, int mode,
                   int centre)
{
    PanelizeRec r{};
    r.film_w = film_w;
    r.film_h = film_h;
    r.border_x = r.border_y = border;
    r.space_x = r.space_y = space;
    r.mode = mode;
    r.centre = centre;
    return r;
}

TEST(AutofilmCounts, ImagesPerFilmAndTheGridForACount)
{
    struct Case {
        const char* name;
        PanelizeRec rec;
        std::int64_t w, h;
        std::int32_t margin;
        int across, down;
    };
    const Case cases[] = {
        {"centred, 10 by 8 in less borders over 3 by 2 in", rec_of(10 * kAfInch, 8 * kAfInch, kAfInch / 2, 0, 1006, 1),
         3 * kAfInch, 2 * kAfInch, 0, 3, 3},
        {"centred, zero width counts as 1 unit", rec_of(100, 100, 0, 0, 1006, 1), 0, 50, 0, 100, 2},
        {"space between with a margin", rec_of(10 * kAfInch, 10 * kAfInch, kAfInch, kAfInch / 2, 1006, 0), 2 * kAfInch,
         2 * kAfInch, kAfInch / 4, 3, 3},
        {"offset pitch, one more image where the last fits", rec_of(10 * kAfInch, 10 * kAfInch, 0, 4 * kAfInch, 1007, 0),
         2 * kAfInch, 2 * kAfInch, 0, 3, 3},
        {"offset pitch, no more where it does not", rec_of(10 * kAfInch, 10 * kAfInch, 0, 3 * kAfInch, 1007, 0),
         2 * kAfInch, 2 * kAfInch, 0, 3, 3},
        {"offset pitch below 1 steps by the image and no further", rec_of(10 * kAfInch, 10 * kAfInch, 0, 0, 1007, 0),
         3 * kAfInch, 3 * kAfInch, 0, 3, 3},
        {"offset pitch below 1, images that fill the film", rec_of(9 * kAfInch, 9 * kAfInch, 0, 0, 1007, 0), 3 * kAfInch,
         3 * kAfInch, 0, 3, 3},
        {"film too small", rec_of(kAfInch, kAfInch, 0, 0, 1006, 1), 2 * kAfInch, kAfInch / 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        int across = -9, down = -9;
        afilm_images_per_film(&c.rec, c.w, c.h, c.margin, &across, &down);
        EXPECT_EQ(across, c.across) << c.name;
        EXPECT_EQ(down, c.down) << c.name;
    }

    struct Grid {
        int count, across, down, want_across, want_down;
    };
    const Grid grids[] = {
        {7, 3, 3, 3, 3}, {4, 3, 3, 2, 2}, {10, 2, 2, 2, 2}, {2, 3, 3, 1, 2}, {1, 5, 5, 1, 1}, {3, 1, 5, 1, 3},
    };
    for (const Grid& g : grids) {
        int across = g.across, down = g.down;
        afilm_grid_for_count(g.count, &across, &down);
        EXPECT_EQ(across, g.want_across) << g.count;
        EXPECT_EQ(down, g.want_down) << g.count;
    }
}

TEST(AutofilmCounts, OffsetsRoundHalfAwayFromZeroToTheUnitStep)
{
    struct Case {
        std::int64_t value;
        int metric;
        std::int64_t want;
    };
    const Case cases[] = {
        {3762499, 0, 3759200},  {2762497, 0, 2768600}, {6350, 0, 12700},   {6349, 0, 0},
        {-6350, 0, -12700},     {3762499, 1, 3760000}, {2500, 1, 5000},    {-2499, 1, 0},
        {-15287501, 0, -15290800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afilm_round_offset(c.value, c.metric), c.want) << c.value << (c.metric ? " mm" : " mil");
}

TEST(AutofilmFields, PairsReadAndShownInTheUnits)
{
    struct Case {
        const char* text;
        int unit;
        int ok;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {"2", 0, 1, 2 * kAfInch, 2 * kAfInch},
        {"2:3", 0, 1, 2 * kAfInch, 3 * kAfInch},
        {"-2", 0, 1, 2 * kAfInch, 2 * kAfInch},
        {" .5 : 1.25", 0, 1, kAfInch / 2, kAfInch + kAfInch / 4},
        {"10:5.5", 1, 1, 10 * kMm, 5 * kMm + kMm / 2},
        {"abc", 0, 0, 7, 7},
        {"", 1, 0, 7, 7},
    };
    for (const Case& c : cases) {
        std::int32_t x = 7, y = 7;
        EXPECT_EQ(afilm_parse_pair(c.text, c.unit, &x, &y), c.ok) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
    char text[64];
    afilm_format_pair(24 * kAfInch, 20 * kAfInch, 0, text, sizeof text);
    EXPECT_STREQ(text, "24.0000:20.0000");
    afilm_format_pair(10 * kMm, kMm / 4, 1, text, sizeof text);
    EXPECT_STREQ(text, "10.0000:0.2500");
}

TEST(AutofilmFilmBox, OriginModesPlaceTheBox)
{
    struct Case {
        int mode;
        std::int32_t w, h;
        int used;
        std::int32_t box[4];
    };
    const Case cases[] = {
        {1, 10, 20, 1, {0, 20, 10, 0}},     {2, 10, 20, 2, {0, 0, 10, -20}}, {4, 10, 20, 4, {-10, 0, 0, -20}},
        {5, 10, 20, 5, {-10, 20, 0, 0}},    {3, 10, 20, 3, {-5, 10, 5, -10}}, {9, 10, 20, 3, {-5, 10, 5, -10}},
        {3, 11, 21, 3, {-6, 10, 5, -11}},
    };
    for (const Case& c : cases) {
        std::int32_t box[4] = {};
        EXPECT_EQ(afilm_filmbox_place(c.mode, c.w, c.h, box), c.used) << c.mode;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << c.mode << " corner " << i;
    }
}

// A design of ten displayed layers, each holding a one-inch square whose
// lower-left corner is (1,000,001, 2,000,003), drawn in the main window.
class Autofilm : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->current_editor = kEditorCam;
        undo_set_recording(0);
        draw_test::window_open(state, main);
        draw_test::view_set(state, kEditorCam);
        draw_test::redraw_plain(state);
        draw_test::window_fill(state);
        autofilm_reset();
        for (int n = 0; n < kLayers; ++n) {
            LayerRec* l = draw_test::layer_shown(state, n, 1 + n % 14, 1 + n % 14);
            draw_test::list_rect_poly(state, dsn_item_list(state), l, kX0, kY0, kX0 + kAfInch, kY0 + kAfInch);
        }
    }
    void TearDown() override
    {
        autofilm_reset();
        draw_test::window_close(state, main);
        design_test::StartedDesign::TearDown();
    }
    // the boxes' lower-left corners of the items on a layer, in list order
    std::vector<std::pair<std::int32_t, std::int32_t>> corners(LayerRec* layer)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (Item* it = static_cast<Item*>(dsn_item_list(state)->first); it; it = it->next)
            if (it->layer == layer)
                out.emplace_back(it->box.minx, it->box.miny);
        return out;
    }
    // a layer and its items removed
    void remove_layer(LayerRec* layer)
    {
        for (Item* it = static_cast<Item*>(dsn_item_list(state)->first); it;) {
            Item* next = it->next;
            if (it->layer == layer)
                itm_delete(state, dsn_item_list(state), it, 1);
            it = next;
        }
        lyr_delete(state, state->current_list, layer);
    }
    // a 3 by 3 inch film at the origin, quarter-inch borders, images centred
    void film_commands(int target)
    {
        mc_panel_spread(1, target);
        mc_panel_spacing(kAfInch / 4, kAfInch / 4, kAfInch / 2, kAfInch / 2, 0);
        mc_panel_dimension(3 * kAfInch, 3 * kAfInch);
        mc_panel_outline(0, 10, 0, 0);
        mc_panel_centerimg(1);
        mc_setfilmbox(state, 0, 3 * kAfInch, 3 * kAfInch, 0);
        mc_setfilmboxorigin(state, 1);
    }
    static constexpr int kLayers = 10;
    static constexpr std::int32_t kX0 = 1000001, kY0 = 2000003;
};

// Ten layers on a film of 2 by 2 images: three film layers, the third with
// two images, filled column by column from the lower left. The cells are
// 15,875,000 apart; the first offset (3,762,499, 2,762,497) goes to the
// nearest mil, or to the nearest 0.01 mm in millimetre units.
TEST_F(Autofilm, TenLayersOnATwoByTwoFilmTakeThreeFilms)
{
    struct Case {
        const char* name;
        int unit;
        std::int32_t dx, dy;
    };
    const Case cases[] = {
        {"mils", 0, 3759200, 2768600},
        {"millimetres", 1, 3760000, 2760000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->unit_system = c.unit;
        film_commands(kLayers);
        ASSERT_EQ(mc_panelization(state), 1);
        const char* names[] = {"afilm1.gbr", "afilm2.gbr", "afilm3.gbr"};
        const std::int32_t pitch = 15875000;
        int layer_index = 0;
        for (int f = 0; f < 3; ++f) {
            LayerRec* film = lyr_find_existing(state->current_list, kLayers + f);
            ASSERT_NE(film, nullptr);
            EXPECT_STREQ(film->name, names[f]);
            EXPECT_EQ(film->status, 0);
            const auto got = corners(film);
            ASSERT_EQ(got.size(), f < 2 ? 4u : 2u);
            for (std::size_t k = 0; k < got.size(); ++k, ++layer_index) {
                const int col = int(k) / 2, row = int(k) % 2;
                EXPECT_EQ(got[k].first, kX0 + col * pitch + c.dx) << names[f] << " image " << k;
                EXPECT_EQ(got[k].second, kY0 + row * pitch + c.dy) << names[f] << " image " << k;
                EXPECT_EQ((got[k].first - kX0 - col * pitch) % (c.unit ? 5000 : 12700), 0);
            }
        }
        EXPECT_EQ(layer_index, kLayers);
        EXPECT_EQ(lyr_find_existing(state->current_list, kLayers + 3), nullptr);
        // the source layers are switched off, the films on; the first is current
        EXPECT_EQ(lyr_find_existing(state->current_list, 0)->status, 1);
        EXPECT_EQ(lyr_current_number(state), kLayers);
        EXPECT_EQ(afilm_film_number(), 4);
        EXPECT_EQ(state->settings->view_options[kEditorCam].film_box, 1);
        // the next run starts again without the films
        for (int f = 2; f >= 0; --f)
            remove_layer(lyr_find_existing(state->current_list, kLayers + f));
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = 0;
        autofilm_reset();
    }
}

// Two of the ten layers are NC data layers with a drill hit in the middle
// of their square, each with a tool table of its own whose tool 1 is 25 mil
// and 40 mil. Their images go onto the films as photoplot data: the square
// and a flash of the tool's own size at the hit, moved into the layer's
// cell. The films stay photoplot layers and take no drill data; no scratch
// layer is left behind.
TEST_F(Autofilm, AnNcLayersImageGoesOnAsFlashesOfItsOwnTools)
{
    state->settings->unit_system = 0;
    ListHead* tables = nc_tbl_list(state);
    ASSERT_NE(tables, nullptr);
    struct NcLayer {
        int number;
        std::int32_t size;
    };
    const NcLayer nc_layers[] = {{3, 25 * 12700}, {4, 40 * 12700}};
    const std::int32_t hit_x = kX0 + kAfInch / 2, hit_y = kY0 + kAfInch / 2;
    for (const NcLayer& n : nc_layers) {
        NcToolTable* table = nc_tbl_add(state, tables, 70 + n.number, 1, "Autofilm test");
        ASSERT_NE(table, nullptr);
        NcTool* t = nc_tool_new();
        t->reference = t->number = 1;
        t->type = 3;
        nc_tool_set_size(t, n.size);
        nc_tool_append(table, t);
        LayerRec* l = lyr_find_existing(state->current_list, n.number);
        l->type = 21;
        lyr_put_tool_table(l, table);
        NcPath* hits = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(l), hits);
        nc_drill_add_hit(state, hits, hit_x, hit_y);
    }
    const int layers_before = lyr_count(state->current_list);
    film_commands(kLayers);
    ASSERT_EQ(mc_panelization(state), 1);
    EXPECT_EQ(lyr_count(state->current_list), layers_before + 3) << "three films, nothing else";
    const std::int32_t pitch = 15875000, dx = 3759200, dy = 2768600;
    for (int f = 0; f < 3; ++f) {
        LayerRec* film = lyr_find_existing(state->current_list, kLayers + f);
        ASSERT_NE(film, nullptr);
        EXPECT_NE(film->type, 21) << film->name;
        EXPECT_TRUE(!film->nc_paths || !film->nc_paths->first) << film->name;
    }
    // layer 3 is the fourth image of the first film (second column, second
    // row), layer 4 the first image of the second film
    struct Image {
        int nc_layer, film, col, row;
        std::int32_t size;
    };
    const Image images[] = {{3, 0, 1, 1, 25 * 12700}, {4, 1, 0, 0, 40 * 12700}};
    for (const Image& im : images) {
        SCOPED_TRACE(im.nc_layer);
        LayerRec* film = lyr_find_existing(state->current_list, kLayers + im.film);
        const int aperture = apt_table_find_params(state->apertures, 1, im.size, im.size, 0, nullptr, nullptr);
        ASSERT_GE(aperture, 0) << "a round aperture of the tool's size";
        int flashes = 0;
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), film); p; p = pad_next_on_layer(p, film)) {
            EXPECT_EQ(p->dcode, aperture);
            EXPECT_EQ(p->x, hit_x + im.col * pitch + dx);
            EXPECT_EQ(p->y, hit_y + im.row * pitch + dy);
            ++flashes;
        }
        EXPECT_EQ(flashes, 1);
        // the layer's own square came along into the same cell
        const auto got = corners(film);
        const std::size_t slot = std::size_t(im.col * 2 + im.row);
        ASSERT_GT(got.size(), slot);
        EXPECT_EQ(got[slot].first, kX0 + im.col * pitch + dx);
        EXPECT_EQ(got[slot].second, kY0 + im.row * pitch + dy);
    }
    nc_tbl_delete_all(state);
}

// A renamed film keeps its name; layers after the first film are never
// copied; a film too small for one image leaves everything as it was.
TEST_F(Autofilm, RenamedFilmsAndLaterLayersAndTooSmallFilms)
{
    LayerRec* later = draw_test::layer_shown(state, kLayers + 5, 3, 3);
    draw_test::list_rect_poly(state, dsn_item_list(state), later, 0, 0, kAfInch, kAfInch);
    LayerRec* film = lyr_find(state->current_list, kLayers);
    std::strcpy(film->name, "mine.gbr");
    film_commands(kLayers);
    mc_panel_dimension(30 * kAfInch, 30 * kAfInch);
    ASSERT_EQ(mc_panelization(state), 1);
    EXPECT_STREQ(film->name, "mine.gbr");
    EXPECT_EQ(corners(film).size(), std::size_t(kLayers));
    EXPECT_EQ(corners(later).size(), 1u);

    autofilm_reset();
    film_commands(kLayers + 1);
    mc_panel_dimension(kAfInch / 2, kAfInch / 2);
    EXPECT_EQ(mc_panelization(state), 0);
    EXPECT_EQ(lyr_find_existing(state->current_list, kLayers + 1), nullptr);
}

std::vector<std::string> macros_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// The command by the test driver: the dialog takes a 3 by 3 inch film with
// quarter-inch borders, which holds four of the ten layers; the preview of the first film (the film and one
// labelled cell per layer) matches its golden image; the first confirmation
// is declined, which brings the dialog back, and the second accepted: the
// recorded commands then spread the layers.
TEST_F(Autofilm, TheCommandPreviewsAndRecordsTheSpreading)
{
    state->command->done = 0;
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/poly_autofilm_preview.png";
    long differing = -2;
    std::string target_label;
    plat::expect_dialog("AUTOFILM_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                             target_label = frame_ui::item_text(dlg, 1019);
                                         }),
                                         plat::ui::type(1002, "3:3"), plat::ui::type(1014, "0.25"),
                                         plat::ui::click(1998)});
    plat::expect_box("Film too small, extra films will be used.", plat::kDefaultButton);
    plat::expect_box("Autofilm cannot be undone", plat::kEscape);
    plat::expect_dialog("AUTOFILM_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                             EXPECT_EQ(frame_ui::item_text(dlg, 1002), "3.0000:3.0000");
                                             EXPECT_EQ(frame_ui::item_text(dlg, 1014), "0.2500:0.2500");
                                             differing = draw_test::window_golden(state, home.file("preview.png"),
                                                                                  golden);
                                         }),
                                         plat::ui::click(1998)});
    plat::expect_box("Film too small, extra films will be used.", plat::kDefaultButton);
    plat::expect_box("Autofilm cannot be undone", plat::kDefaultButton);
    EXPECT_EQ(afilm_command(state), 1);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(target_label, "L11:Layer_11");
    const std::vector<std::string> want = {
        "panel_spread@ 1 10",
        "panel_spacing@ 3175000 3175000 6350000 6350000 0",
        "panel_dimension@ 38100000 38100000",
        "panel_outline@ 0 10 0 0",
        "panel_centerimg@ 1",
        "setfilmbox@ 0 38100000 38100000 0",
        "panelization@",
    };
    EXPECT_EQ(macros_posted(), want);
    EXPECT_EQ(state->command->done, 1);
    LayerRec* film = lyr_find_existing(state->current_list, kLayers);
    ASSERT_NE(film, nullptr);
    EXPECT_STREQ(film->name, "afilm1.gbr");
    EXPECT_EQ(corners(film).size(), 4u);
}

// No data: a message and nothing else. A film too small for one image
// keeps the dialog open with the kept film size; Cancel removes the free
// target layer the dialog took.
TEST_F(Autofilm, NoDataTooSmallAndCancel)
{
    plat::expect_box("Film too small!", plat::kDefaultButton);
    plat::expect_dialog("AUTOFILM_DLG", {plat::ui::type(1002, "0.5"), plat::ui::click(1998),
                                         plat::ui::call([&](plat::HWND dlg) {
                                             const int fits = afilm_fit_test(state, afilm_edit());
                                             EXPECT_EQ(fits, 1);
                                             EXPECT_EQ(frame_ui::item_text(dlg, 1002), "24.0000:20.0000");
                                         }),
                                         plat::ui::click(1999)});
    EXPECT_EQ(afilm_command(state), 0);
    EXPECT_EQ(lyr_find_existing(state->current_list, kLayers), nullptr);
    EXPECT_TRUE(macros_posted().empty());

    for (Item* it = static_cast<Item*>(dsn_item_list(state)->first); it;) {
        Item* next = it->next;
        itm_delete(state, dsn_item_list(state), it, 1);
        it = next;
    }
    plat::expect_box("There is no data to autofilm", plat::kDefaultButton);
    EXPECT_EQ(afilm_command(state), 0);
}

}  // namespace

namespace {

// "panel_spacing@" keeps border and spacing as the defaults and in the
// settings file, where the next run after a reset finds them; a reset frees
// the kept record and starts the film numbers again.
TEST_F(Autofilm, SpacingDefaultsOutliveAReset)
{
    EXPECT_EQ(afilm_kept(), nullptr);
    mc_panel_spacing(kAfInch / 4, kAfInch / 8, kAfInch / 2, kAfInch / 3, 1);
    ASSERT_NE(afilm_kept(), nullptr);
    EXPECT_EQ(afilm_kept()->mode, kAfilmOffset);
    char text[64] = "";
    ini_read("Panelize Preferences", "Default_Border_Space", "", text, sizeof text);
    EXPECT_STREQ(text, "3175000:1587500");
    ini_read("Panelize Preferences", "Default_Image_Space", "", text, sizeof text);
    EXPECT_STREQ(text, "6350000:4233333");
    autofilm_reset();
    EXPECT_EQ(afilm_kept(), nullptr);
    EXPECT_EQ(afilm_film_number(), 1);
    EXPECT_EQ(afilm_working()->mode, kAfilmSpaceBetween);
    ini_write("Panelize Preferences", "Default_Border_Space", "100:200");
    afilm_read_defaults();
    std::int32_t border[2] = {}, spacing[2] = {};
    afilm_defaults(border, spacing);
    EXPECT_EQ(border[0], 100);
    EXPECT_EQ(border[1], 200);
    EXPECT_EQ(spacing[0], kAfInch / 2);
    EXPECT_EQ(spacing[1], 4233333);
}

// "setfilmbox@" stores the corners, remembers the size with the origin mode
// and marks the design modified; "setfilmboxorigin@" places the box again.
TEST_F(Autofilm, FilmBoxCommands)
{
    Settings* s = state->settings;
    s->filmbox_count = 0;
    s->output.filmbox_origin = 2;
    app_clear_modified(state, kEditorCam);
    EXPECT_EQ(mc_setfilmbox(state, 0, 3 * kAfInch, 4 * kAfInch, 0), 1);
    EXPECT_EQ(s->film_box[0], 0);
    EXPECT_EQ(s->film_box[1], 3 * kAfInch);
    EXPECT_EQ(s->film_box[2], 4 * kAfInch);
    EXPECT_EQ(s->film_box[3], 0);
    ASSERT_EQ(s->filmbox_count, 1);
    EXPECT_EQ(s->filmbox_sizes[0][0], 4 * kAfInch);
    EXPECT_EQ(s->filmbox_sizes[0][1], 3 * kAfInch);
    EXPECT_EQ(s->filmbox_sizes[0][2], 2);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    EXPECT_EQ(mc_setfilmboxorigin(state, 7), 1);
    EXPECT_EQ(s->output.filmbox_origin, 3);
    EXPECT_EQ(s->film_box[0], -2 * kAfInch);
    EXPECT_EQ(s->film_box[1], 3 * kAfInch / 2);
    EXPECT_EQ(s->film_box[2], 2 * kAfInch);
    EXPECT_EQ(s->film_box[3], -3 * kAfInch / 2);
}

// The outline layers' data when any holds some, else every layer's; the
// items of a work mark.
TEST_F(Autofilm, OutlineAndMarkedExtents)
{
    Box box{};
    EXPECT_EQ(afilm_outline_extents(state, &box), 1);
    EXPECT_EQ(box.minx, kX0);
    EXPECT_EQ(box.maxy, kY0 + kAfInch);
    LayerRec* outline = draw_test::layer_shown(state, kLayers + 1, 2, 2);
    lyr_put_type(outline, 6);
    EXPECT_EQ(afilm_outline_extents(state, &box), 1);
    EXPECT_EQ(box.minx, kX0);
    draw_test::list_rect_poly(state, dsn_item_list(state), outline, -kAfInch, -kAfInch, 5 * kAfInch, 5 * kAfInch);
    EXPECT_EQ(afilm_outline_extents(state, &box), 1);
    EXPECT_EQ(box.minx, -kAfInch);
    EXPECT_EQ(box.miny, -kAfInch);
    EXPECT_EQ(box.maxx, 5 * kAfInch);
    EXPECT_EQ(box.maxy, 5 * kAfInch);

    EXPECT_EQ(afilm_marked_extents(&box, state, 7), 0);
    Item* marked = draw_test::list_line(state, dsn_item_list(state), lyr_find(state->current_list, 3), 0,
                                        {{0, 0}, {kAfInch, 2 * kAfInch}});
    marked->group = 7;
    EXPECT_EQ(afilm_marked_extents(&box, state, 7), 1);
    EXPECT_EQ(box.minx, 0);
    EXPECT_EQ(box.miny, 0);
    EXPECT_EQ(box.maxx, kAfInch);
    EXPECT_EQ(box.maxy, 2 * kAfInch);
}

}  // namespace
