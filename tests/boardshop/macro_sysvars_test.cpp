// The system-variable table: every name found without regard to case with
// its row's type, the values of an empty design, the justification and
// version rules, the composite cursors, the NC query parameters with the
// drill counts and hits they select, and the errors of an unknown name and
// of an assignment.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/cmd.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "macro_test_util.h"

namespace {

using mac_test::Sandbox;

std::int32_t msv_int(const SysVarValue& v)
{
    std::int32_t n;
    std::memcpy(&n, v.words, sizeof n);
    return n;
}

double msv_real(const SysVarValue& v)
{
    double d;
    std::memcpy(&d, v.words, sizeof d);
    return d;
}

std::string msv_text(const SysVarValue& v)
{
    return std::string(reinterpret_cast<const char*>(v.words));
}

int msv_get(AppState* app, const char* name, SysVarValue* v)
{
    int row = sysvar_find(name);
    EXPECT_GT(row, 0) << name;
    return sysvar_get(app, row, v);
}

TEST(MacroSysvars, EveryNameFoundInAnyCaseWithItsRowsType)
{
    AppState* app = mac_test::state();
    int n = sysvar_count();
    EXPECT_EQ(n, 283);
    std::set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const SysVarRow& row = sysvar_table[i];
        std::string name = row.name;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        EXPECT_EQ(name.back(), '!') << name;
        std::string upper = name, mixed = name;
        for (std::size_t k = 0; k < name.size(); ++k) {
            upper[k] = char(std::toupper(static_cast<unsigned char>(name[k])));
            mixed[k] = k % 2 ? char(std::tolower(static_cast<unsigned char>(name[k]))) : upper[k];
        }
        EXPECT_EQ(sysvar_find(upper.c_str()), i + 1) << name;
        EXPECT_EQ(sysvar_find(mixed.c_str()), i + 1) << name;
        SysVarValue v{};
        EXPECT_EQ(sysvar_get(app, i + 1, &v), row.type) << name;
        EXPECT_TRUE(row.type >= 0 && row.type <= 2) << name;
        if (row.type == 2) {
            EXPECT_LT(std::strlen(reinterpret_cast<const char*>(v.words)), sizeof v) << name;
        }
    }
    EXPECT_EQ(sysvar_find("nosuch!"), 0);
}

TEST(MacroSysvars, EmptyDesignExtentsAndFixedValues)
{
    AppState* app = mac_test::state();
    app->settings->unit_system = 0;
    SysVarValue v{};
    ASSERT_EQ(msv_get(app, "dbminx!", &v), 1);
    EXPECT_NEAR(msv_real(v), 56299.2126, 5e-5);
    ASSERT_EQ(msv_get(app, "DBMAXX!", &v), 1);
    EXPECT_NEAR(msv_real(v), -56299.2126, 5e-5);
    ASSERT_EQ(msv_get(app, "borderminy!", &v), 1);
    EXPECT_NEAR(msv_real(v), 56299.2126, 5e-5);
    msv_get(app, "cr!", &v);
    EXPECT_EQ(msv_text(v), "\n");
    msv_get(app, "Quote!", &v);
    EXPECT_EQ(msv_text(v), "\"");
    msv_get(app, "clocks_per_sec!", &v);
    EXPECT_EQ(msv_int(v), 1000);
    msv_get(app, "units!", &v);
    EXPECT_EQ(msv_int(v), 0);
    msv_get(app, "time!", &v);
    EXPECT_EQ(msv_text(v).size(), 24u);
    msv_get(app, "exepath!", &v);
    ASSERT_FALSE(msv_text(v).empty());
    EXPECT_EQ(msv_text(v).back(), '/');
    msv_get(app, "version!", &v);
    EXPECT_DOUBLE_EQ(msv_real(v), 7.0);
    // Nothing found reports the value for none.
    msv_get(app, "composite_mirrored!", &v);
    EXPECT_EQ(msv_int(v), -1);
    msv_get(app, "toolshape!", &v);
    EXPECT_EQ(msv_int(v), 1);
    msv_get(app, "dbq_drillhittype!", &v);
    EXPECT_EQ(msv_int(v), -1);
}

TEST(MacroSysvars, FilmBoxInTheUserUnit)
{
    AppState* app = mac_test::state();
    std::int32_t saved[4];
    std::memcpy(saved, app->settings->film_box, sizeof saved);
    app->settings->film_box[0] = -500000;
    app->settings->film_box[1] = 1000000;
    app->settings->unit_system = 1;
    SysVarValue v{};
    msv_get(app, "filmminx!", &v);
    EXPECT_DOUBLE_EQ(msv_real(v), -1.0);
    msv_get(app, "filmmaxy!", &v);
    EXPECT_DOUBLE_EQ(msv_real(v), 2.0);
    app->settings->unit_system = 0;
    std::memcpy(app->settings->film_box, saved, sizeof saved);
}

TEST(MacroSysvars, VersionNumberAndJustificationRules)
{
    const struct {
        const char* text;
        double number;
    } versions[] = {{"7.0", 7.0}, {"V 12.5b", 12.5}, {"70", 0.0}, {".5", 0.0}, {"", 0.0}};
    for (const auto& c : versions)
        EXPECT_DOUBLE_EQ(sysvar_version_number(c.text), c.number) << c.text;
    const struct {
        int bits, horizontal, vertical;
    } justs[] = {
        {2 | 4, 3, 3},   // right, vertical centre
        {4 | 8, 2, 4},   // horizontal centre, bit 8
        {1 | 32, 1, 1},
        {16, 0, 2},
        {0, 0, 0},
    };
    for (const auto& c : justs) {
        EXPECT_EQ(sysvar_horizontal_justification(c.bits), c.horizontal) << c.bits;
        EXPECT_EQ(sysvar_vertical_justification(c.bits), c.vertical) << c.bits;
    }
    AppState* app = mac_test::state();
    std::uint16_t saved = app->settings->text_style.just;
    app->settings->text_style.just = 2 | 4;
    SysVarValue v{};
    msv_get(app, "text_horizontal_justification!", &v);
    EXPECT_EQ(msv_int(v), 3);
    msv_get(app, "text_vertical_justification!", &v);
    EXPECT_EQ(msv_int(v), 3);
    app->settings->text_style.just = saved;
}

// Two composites, the first with two layer entries.
struct MsvComp {
    int number;
};
struct MsvEntry {
    int layer, polarity;
};
MsvComp g_msv_comps[2] = {{4}, {9}};
MsvEntry g_msv_entries[2] = {{3, 1}, {7, -1}};

const SysVarCompositeOps kMsvOps = {
    [](AppState*) { return reinterpret_cast<Composite*>(&g_msv_comps[0]); },
    [](Composite* c) {
        MsvComp* m = reinterpret_cast<MsvComp*>(c);
        return m == &g_msv_comps[0] ? reinterpret_cast<Composite*>(&g_msv_comps[1]) : nullptr;
    },
    [](Composite* c) { return reinterpret_cast<MsvComp*>(c)->number; },
    [](Composite*) { return -1; },
    [](Composite*) { return 1; },
    [](Composite*) -> const char* { return "comp"; },
    [](Composite*) -> const char* { return "plot"; },
    [](Composite* c) {
        return reinterpret_cast<MsvComp*>(c) == &g_msv_comps[0] ? reinterpret_cast<CompositeLayer*>(&g_msv_entries[0])
                                                                 : nullptr;
    },
    [](CompositeLayer* e) {
        MsvEntry* m = reinterpret_cast<MsvEntry*>(e);
        return m == &g_msv_entries[0] ? reinterpret_cast<CompositeLayer*>(&g_msv_entries[1]) : nullptr;
    },
    [](CompositeLayer* e) { return reinterpret_cast<MsvEntry*>(e)->layer; },
    [](CompositeLayer* e) { return reinterpret_cast<MsvEntry*>(e)->polarity; },
};

TEST(MacroSysvars, CompositeCursorsWalkAndStartAgainAfterTheEnd)
{
    AppState* app = mac_test::state();
    sysvar_use_composite_ops(&kMsvOps);
    auto get = [&](const char* name) {
        SysVarValue v{};
        msv_get(app, name, &v);
        return msv_int(v);
    };
    EXPECT_EQ(get("next_composite!"), 4);  // an empty cursor starts at the first
    EXPECT_EQ(get("first_composite_layer!"), 3);
    EXPECT_EQ(get("composite_layer_polarity!"), 1);
    EXPECT_EQ(get("next_composite_layer!"), 7);
    EXPECT_EQ(get("composite_layer_polarity!"), -1);
    EXPECT_EQ(get("next_composite_layer!"), -1);
    EXPECT_EQ(get("composite_layer_polarity!"), 0);
    EXPECT_EQ(get("next_composite_layer!"), 3);
    EXPECT_EQ(get("composite_background!"), -1);
    EXPECT_EQ(get("composite_mirrored!"), 1);
    SysVarValue v{};
    msv_get(app, "composite_plot_name!", &v);
    EXPECT_EQ(msv_text(v), "plot");
    EXPECT_EQ(get("next_composite!"), 9);
    EXPECT_EQ(get("first_composite_layer!"), -1);
    EXPECT_EQ(get("next_composite!"), -1);
    EXPECT_EQ(get("composite_background!"), 0);
    msv_get(app, "composite_name!", &v);
    EXPECT_EQ(msv_text(v), "");
    EXPECT_EQ(get("next_composite!"), 4);
    EXPECT_EQ(get("first_composite!"), 4);
    sysvar_use_composite_ops(nullptr);
}

TEST(MacroSysvars, NcQueryParametersAreSetByTheirMacroCommands)
{
    AppState* app = mac_test::state();
    cmd_macro_exec(app, 10958, 12, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(app, 10822, 3, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(app, 11189, 40, 0, 0, 0, 0, nullptr);
    SysVarValue v{};
    msv_get(app, "dbq_toolreference!", &v);
    EXPECT_EQ(msv_int(v), 12);
    msv_get(app, "dbq_tooltable!", &v);
    EXPECT_EQ(msv_int(v), 3);
    EXPECT_EQ(sysvar_hit_number(), 40);
    sysvar_set_tool_ref(0);
    sysvar_set_tool_table(0);
    sysvar_set_hit_number(0);
}

// The drill counts and hits of the query table and tool: plated and
// unplated paths of tool 12 on the one layer using table 3.
TEST(MacroSysvars, DrillCountsAndHitsOfTheQueryTableAndTool)
{
    AppState* app = mac_test::state();
    undo_set_recording(0);
    LayerRec* layer = lyr_find(app->current_list, 0);
    ASSERT_NE(layer, nullptr);
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(app, &tables, 3, 3, "Drills");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(layer, table);
    for (int kind : {2, 3}) {
        NcPath* p = nc_path_new(app, kind, 12, 0, 0, 0, 0, 0);
        nc_path_append(app, lyr_nc_paths(layer), p);
        for (int i = 0; i < (kind == 2 ? 3 : 2); ++i)
            nc_loc_append_hit(app, nc_path_locs(p), 1000 * kind + i, 0);
    }
    sysvar_set_tool_table(3);
    sysvar_set_tool_ref(12);
    const struct {
        const char* name;
        int hit_number;
        std::int32_t value;
    } rows[] = {
        {"dbq_drillcount!", 0, 5},         {"dbq_drillcount_plated!", 0, 3},
        {"dbq_drillcount_unplated!", 0, 2}, {"dbq_drillhitcount!", 0, 5},
        {"dbq_drillhitvalid!", 4, 1},      {"dbq_drillhitplated!", 4, 0},
        {"dbq_drillhitplated!", 3, 1},     {"dbq_drillhitvalid!", 6, 0},
    };
    for (const auto& r : rows) {
        sysvar_set_hit_number(r.hit_number);
        SysVarValue v{};
        msv_get(app, r.name, &v);
        EXPECT_EQ(msv_int(v), r.value) << r.name << " hit " << r.hit_number;
    }
    sysvar_set_tool_ref(0);
    sysvar_set_tool_table(0);
    sysvar_set_hit_number(0);
    nc_path_list_release(app, layer, lyr_nc_paths(layer));
    lyr_put_tool_table(layer, nullptr);
    nc_tbl_free(&table);
}

// The aperture counts: flashes and draws of the current aperture on every
// layer, those of its shape type on the current layer, a line counting one
// per segment; the border layer found and switched on.
TEST(MacroSysvars, ApertureUseCountsAndTheBorderLayer)
{
    AppState* app = mac_test::state();
    undo_set_recording(0);
    ApertureTable* table = app->apertures;
    // index 0: round 10, 1: round 20, 2: square 10
    ASSERT_EQ(apt_table_set_from_params(table, 0, kAptRound, 12700, 0, 0.0, nullptr, nullptr), 0);
    ASSERT_EQ(apt_table_set_from_params(table, 1, kAptRound, 25400, 0, 0.0, nullptr, nullptr), 1);
    ASSERT_EQ(apt_table_set_from_params(table, 2, kAptSquare, 12700, 0, 0.0, nullptr, nullptr), 2);
    LayerRec* here = lyr_find(app->current_list, 0);
    LayerRec* other = lyr_find(app->current_list, 1);
    ListHead pads{};  // registered on their layers, as the design's pads are
    auto flash = [&](LayerRec* l, int index) { pad_create(app, &pads, 1000, 2000, l, index, nullptr, 1); };
    auto draw = [&](LayerRec* l, int index, int points) {
        ListHead* v = vtx_list_new();
        for (int i = 0; i < points; ++i)
            vtx_append(v, 1000 * i, 500 * (i % 2), 0);
        const DrawAttr a{l, index, 0x80, -1};
        itm_add_line(app, dsn_item_list(app), v, &a, nullptr, 1);
    };
    flash(here, 0), flash(here, 0), flash(here, 1), flash(here, 2), flash(other, 0);
    draw(here, 0, 3), draw(here, 1, 2), draw(here, 2, 4), draw(other, 0, 2);
    app->attr->layer = here;
    app->attr->dcode = 0;
    const struct {
        const char* name;
        std::int32_t value;
    } rows[] = {
        {"numflashes!", 3},        {"numdraws!", 3},          {"numdcodetypef!", 3},
        {"numdcodetyped!", 3},     {"active_dcode_flashed!", 1}, {"active_dcode_drawn!", 1},
    };
    for (const auto& r : rows) {
        SysVarValue v{};
        msv_get(app, r.name, &v);
        EXPECT_EQ(msv_int(v), r.value) << r.name;
    }
    app->attr->layer = other;
    app->attr->dcode = 1;
    SysVarValue v{};
    msv_get(app, "active_dcode_flashed!", &v);
    EXPECT_EQ(msv_int(v), 0);
    msv_get(app, "numdcodetyped!", &v);
    EXPECT_EQ(msv_int(v), 1) << "the other layer's round line";

    msv_get(app, "borderlayer!", &v);
    EXPECT_EQ(msv_int(v), -1);
    lyr_put_type(other, 6);
    lyr_change_status(other, 1);
    msv_get(app, "borderlayer!", &v);
    EXPECT_EQ(msv_int(v), 1);
    EXPECT_EQ(lyr_status(other), 0) << "switched on";

    lyr_put_type(other, 5);
    app->attr->layer = nullptr;
    app->attr->dcode = -1;
    itm_list_delete_all(app, dsn_item_list(app), 1);
    pad_list_delete_all(app, &pads, 1);
    apt_table_reset(table);
}

TEST(MacroSysvars, MacrosReadThemAndCannotAssignThem)
{
    Sandbox box;
    EXPECT_EQ(mac_test::output_of(box, "print #1, \"a\" + QUOTE! + \"b\" + cr!\nprint #1, clocks_per_sec!"),
              "a\"b\n\n1000\n");
    mac_test::run(box, "x = nosuch!\n");
    EXPECT_NE(mac_test::error_reports().find("database query function does not exist"), std::string::npos)
        << mac_test::error_reports();
    mac_test::state();  // a clean log
    mac_test::run(box, "units! = 2\n");
    EXPECT_NE(mac_test::error_reports().find("operation not allowed"), std::string::npos)
        << mac_test::error_reports();
}

}  // namespace
