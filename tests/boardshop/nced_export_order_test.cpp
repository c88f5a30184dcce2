// Tool export orders: the repair after a read, the list rows, the three
// reorder macro commands, and a layer's paths sorted by the export order
// (drill before mill, stops with the path before them).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_fixture.h"

namespace {

// Export orders go in as a vector and are read back as one, where element i belongs to the tool
// with reference i + 1. Paths are compared as "kind/tool" text in list order.
class NcedExportOrder : public nced_test::Fixture {
protected:
    NcToolTable* table_with(const std::vector<int>& orders)
    {
        NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "Orders");
        int ref = 1;
        // References count up from 1 in the vector's order. Type 3 is a drill tool; 2 is a mill
        // and 1 is either.
        for (int o : orders)
            tool(t, ref++, 3)->export_order = o;
        return t;
    }
    static std::vector<int> orders(NcToolTable* t)
    {
        std::vector<int> v;
        for (auto* tl = static_cast<NcTool*>(t->tools.first); tl; tl = tl->next)
            v.push_back(tl->export_order);
        return v;
    }
    // The path goes to the end of the layer's list, so the order of the calls is the order before
    // sorting. Tool 0 is used for stops.
    NcPath* add_path(int kind, int tool_ref)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        return p;
    }
    std::string path_order()
    {
        std::string s;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next)
            s += std::to_string(p->kind) + "/" + std::to_string(p->tool) + " ";
        return s;
    }
};

// Valid orders are claimed before gaps are filled: in {-1, 1} the second tool keeps 1 and the
// first gets 2. In {3, 3, 0, 150} the first 3 stays and the others take the lowest free orders 1,
// 2 and 4. The result is 1 only when nothing had to change, and gaps as in {2, 1, 99} are no
// reason for a change.
TEST_F(NcedExportOrder, RepairKeepsTheFirstOfEachValidOrder)
{
    struct Case {
        const char* name;
        std::vector<int> before, after;
        int result;
    } cases[] = {
        {"repeat, zero, past 99", {3, 3, 0, 150}, {3, 1, 2, 4}, 0},
        {"already valid", {2, 1, 99}, {2, 1, 99}, 1},
        {"negative", {-1, 1}, {2, 1}, 0},
    };
    for (const Case& c : cases) {
        NcToolTable* t = table_with(c.before);
        EXPECT_EQ(nced_export_order_repair(t), c.result) << c.name;
        EXPECT_EQ(orders(t), c.after) << c.name;
        // Each case adds its table under number 1 again, so the last one has to go first.
        nc_tbl_delete(state, tables, &t);
    }
}

TEST_F(NcedExportOrder, TheHundredthToolOfAFullTableReceives100AndKeepsIt)
{
    // Orders 1 to 99 are all taken, so the tool with 0 gets the next one, 100. A second repair
    // must leave it and return 1, or each read would count as a repair.
    std::vector<int> v;
    for (int i = 1; i <= 99; ++i)
        v.push_back(i);
    v.push_back(0);
    NcToolTable* t = table_with(v);
    EXPECT_EQ(nced_export_order_repair(t), 0);
    EXPECT_EQ(orders(t).back(), 100);
    EXPECT_EQ(nced_export_order_repair(t), 1);
    EXPECT_EQ(orders(t).back(), 100);
}

TEST_F(NcedExportOrder, RowsListTheFirstToolOfEachOrder)
{
    // Sorted by order the rows are tools 2, 4 and 1. Tool 3 repeats order 3 and gets no row, so
    // applying the rows cannot touch it.
    NcToolTable* t = table_with({3, 1, 3, 2});
    nc_tool_find(t, 1)->type = 1;
    nc_tool_find(t, 2)->type = 2;
    ExportOrderRow* rows = nced_export_rows_build(state, t);
    std::string s;
    for (ExportOrderRow* r = rows; r; r = r->next)
        s += std::to_string(r->reference) + r->type_text + " ";
    EXPECT_EQ(s, "2Mill 4Drill 1Either ");
    nced_export_rows_apply(t, rows);
    nced_export_rows_free(&rows);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(orders(t), (std::vector<int>{3, 1, 3, 2}));  // the unlisted tool keeps its 3
}

TEST_F(NcedExportOrder, ReorderCommands)
{
    NcToolTable* t = table_with({1, 2, 5});
    EXPECT_EQ(mc_nc_exp_tool_reverse_order(state, 1), 1);
    // Each order is taken from 6, the lowest plus the highest, so the gap survives: 1, 2, 5 become
    // 5, 4, 1.
    EXPECT_EQ(orders(t), (std::vector<int>{5, 4, 1}));
    // There is no table 9, which the command reports with 0.
    EXPECT_EQ(mc_nc_exp_tool_reverse_order(state, 9), 0);

    // a Drill T2, a Mill T2 and an Either T1
    NcToolTable* n = nc_tbl_add(state, tables, 2, 1, "Numbers");
    tool(n, 1, 3)->number = 2;
    tool(n, 2, 2)->number = 2;
    tool(n, 3, 1)->number = 1;
    EXPECT_EQ(mc_nc_exp_tool_order_by_toolnum(state, 2), 1);
    // T1 comes first, then the two T2 tools with the drill before the mill.
    EXPECT_EQ(orders(n), (std::vector<int>{2, 3, 1}));

    // by size, equal sizes keeping their sequence; an unlisted repeat stays
    NcToolTable* s = nc_tbl_add(state, tables, 3, 1, "Sizes");
    tool(s, 1, 3, 300000)->export_order = 1;
    tool(s, 2, 3, 100000)->export_order = 2;
    tool(s, 3, 3, 300000)->export_order = 3;
    tool(s, 4, 3, 100000)->export_order = 4;
    tool(s, 5, 3, 50000)->export_order = 4;
    EXPECT_EQ(mc_nc_exp_tool_order_by_toolsize(state, 3), 1);
    // The 100000 tools 2 and 4 get 1 and 2, the 300000 tools 1 and 3 get 3 and 4. Tool 5 is the
    // smallest but repeats order 4, so it is not listed and keeps its 4.
    EXPECT_EQ(orders(s), (std::vector<int>{3, 1, 4, 2, 4}));
    EXPECT_TRUE(app_is_modified(state, state->current_editor));
}

TEST_F(NcedExportOrder, PathsSortDrillBeforeMillByExportOrder)
{
    NcToolTable* t = table_with({1, 2, 2});
    nc_layer_with(t);
    // mill tool 1, drill tool 2, a stop after it, drill tool 1, drill tool 3
    // (same order as 2), a path of a tool missing from the table, mill tool 2
    add_path(1, 1);
    add_path(2, 2);
    add_path(9, 0);
    add_path(3, 1);
    add_path(8, 3);
    add_path(2, 7);
    add_path(5, 2);
    EXPECT_EQ(nced_apply_export_order(state, t), 1);
    // Drill paths come first: order 1, then the two of order 2 in their old sequence, the stop
    // still behind 2/2. The path of missing tool 7 ends the drill group, and the mill paths follow
    // by the same orders.
    EXPECT_EQ(path_order(), "3/1 2/2 9/0 8/3 2/7 1/1 5/2 ");

    // a macro's "nc_set_tool_exportorder@" re-sorts while playing
    state->command->macro_running = 1;
    // Gives tool 1 of table 1 the order 9. Its drill path moves behind those of order 2 but stays
    // before the missing tool's, and its mill path moves behind 5/2.
    cmd_macro_exec(state, 10731, 1, 1, 9, 0, 0, "");
    state->command->macro_running = 0;
    EXPECT_EQ(path_order(), "2/2 9/0 8/3 3/1 2/7 5/2 1/1 ");
}

TEST_F(NcedExportOrder, LeadingStopsStayInFront)
{
    // Tool 2 has the lower order, so the two drill paths must change places behind the stop, which
    // has no path before it to follow.
    NcToolTable* t = table_with({2, 1});
    nc_layer_with(t);
    add_path(10, 0);
    add_path(2, 1);
    add_path(2, 2);
    EXPECT_EQ(nced_sort_by_export_order(state), 1);
    EXPECT_EQ(path_order(), "10/0 2/2 2/1 ");
    auto* paths = lyr_nc_paths(layer);
    // The forward walk in path_order would not notice a stale last or prev pointer, so the back
    // links are checked on their own.
    EXPECT_EQ(static_cast<NcPath*>(paths->last)->tool, 1);
    EXPECT_EQ(static_cast<NcPath*>(paths->last)->prev->tool, 2);
    EXPECT_EQ(static_cast<NcPath*>(paths->first)->prev, nullptr);
}

}  // namespace

namespace {

// Clicks on the drawn list of TOOL_EXPORT_ORDER at a row (0..9 visible),
// just below it (row 10) or just above it (row -1).
void eo_click_row(plat::HWND d, int row, plat::UINT msg = plat::WM_LBUTTONDOWN)
{
    plat::RECT r{};
    plat::HWND list = plat::GetDlgItem(d, 1001);
    plat::GetClientRect(list, &r);
    plat::POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // The click is sent to the dialog, not to the list, so the list's corners are converted to the
    // dialog's coordinates.
    plat::MapWindowPoints(list, d, p, 2);
    const int h = int((p[1].y - p[0].y) / 10);
    // Aims at the middle of a row: with rows 20 high, row 2 is hit 50 below the list's top.
    const int y = row < 0 ? int(p[0].y) - 2 : row >= 10 ? int(p[1].y) + 2 : int(p[0].y) + row * h + h / 2;
    plat::SendMessage(d, msg, 0, plat::MAKELPARAM(plat::WORD(p[0].x + 5), plat::WORD(y)));
}

class NcedExportOrderDlg : public NcedExportOrder {
protected:
    // Sizes fall from 400000 by 100000 per tool, so sorting by size reverses the reference order.
    // More than four tools would reach size 0.
    NcToolTable* sized(const std::vector<int>& order_values)
    {
        NcToolTable* t = table_with(order_values);
        int size = 400000;
        for (auto* tl = static_cast<NcTool*>(t->tools.first); tl; tl = tl->next, size -= 100000)
            nc_tool_set_size(tl, size);
        return t;
    }
};

TEST_F(NcedExportOrderDlg, ARowIsMovedBeforeTheRowItIsPutDownOn)
{
    NcToolTable* t = sized({1, 2, 3, 4});
    bool disabled = false;
    plat::expect_dialog("TOOL_EXPORT_ORDER",
                        {plat::ui::call([](plat::HWND d) { eo_click_row(d, 0); }),
                         plat::ui::call([&](plat::HWND d) { disabled = !plat::IsWindowEnabled(plat::GetDlgItem(d, 1006)); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 2); }), plat::ui::click(1006)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 1);
    // OK is disabled while a row is picked up and works again once the row is put down.
    EXPECT_TRUE(disabled);
    // Tool 1 lands before tool 3, so the rows read 2, 1, 3, 4.
    EXPECT_EQ(orders(t), (std::vector<int>{2, 1, 3, 4}));
}

// Putting row 1 down before row 2 leaves it where it was. Each pair of clicks must also end with
// nothing picked up, or OK would still be disabled.
TEST_F(NcedExportOrderDlg, PuttingARowOnItselfOrTheNextRowChangesNothing)
{
    NcToolTable* t = sized({1, 2, 3});
    plat::expect_dialog("TOOL_EXPORT_ORDER",
                        {plat::ui::call([](plat::HWND d) { eo_click_row(d, 1); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 1); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 1); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 2); }),
                         // picked up and dropped by the right button
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 0); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 0, plat::WM_RBUTTONDOWN); }),
                         plat::ui::click(1006)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 1);
    EXPECT_EQ(orders(t), (std::vector<int>{1, 2, 3}));
}

TEST_F(NcedExportOrderDlg, BelowTheListIsAfterTheLastRow)
{
    NcToolTable* t = sized({1, 2, 3});
    plat::expect_dialog("TOOL_EXPORT_ORDER",
                        {plat::ui::call([](plat::HWND d) { eo_click_row(d, 0); }),
                         plat::ui::call([](plat::HWND d) { eo_click_row(d, 10); }), plat::ui::click(1006)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 1);
    // Tool 1 goes behind tool 3, so the other two move up to 1 and 2.
    EXPECT_EQ(orders(t), (std::vector<int>{3, 1, 2}));
}

TEST_F(NcedExportOrderDlg, SortsReverseAndCancel)
{
    // sizes 400000, 300000, 200000, 100000; tool 2 repeats order 3 of tool 1
    NcToolTable* t = sized({3, 3, 1, 2});
    plat::expect_dialog("TOOL_EXPORT_ORDER", {plat::ui::click(1003), plat::ui::click(1006)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 1);
    // listed: tools 3, 4, 1 (by order); by size: 4, 3, 1; tool 2 unlisted keeps 3
    EXPECT_EQ(orders(t), (std::vector<int>{3, 3, 2, 1}));

    // Reverse followed by Cancel: the dialog returns 0 and the table keeps its orders.
    plat::expect_dialog("TOOL_EXPORT_ORDER", {plat::ui::click(1005), plat::ui::click(1007)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 0);
    EXPECT_EQ(orders(t), (std::vector<int>{3, 3, 2, 1}));

    // With an order of its own tool 2 is listed again, so this sort covers all four tools.
    nc_tool_find(t, 2)->export_order = 4;
    nc_tool_find(t, 1)->number = 9;
    plat::expect_dialog("TOOL_EXPORT_ORDER", {plat::ui::click(1004), plat::ui::click(1006)});
    EXPECT_EQ(nced_export_order_dialog(state, main, t), 1);
    // by tool number: 2, 3, 4, 9
    EXPECT_EQ(orders(t), (std::vector<int>{4, 1, 2, 3}));
}

}  // namespace
