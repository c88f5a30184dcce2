// Padstacks in the design: the in-use marks from vias and component pins,
// removing the unused ones, editing by number, find-or-add into a full table,
// and the padstack list dialog.
#include <string>
#include <utility>
#include <vector>

#include "design/footprint.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// A design state whose padstack table is empty, with layers 0 to 2.
AppState* pstu_state(const char* name)
{
    AppState* s = model_test::journal_state(name);
    // Recording is off before the table is emptied, so neither this setup nor the edits of the
    // test are recorded for undo.
    undo_set_recording(0);
    pst_reset_all(s->padstack_tables[0]);
    // lyr_find makes a layer that is missing, where lyr_find_existing returns null.
    for (int i = 0; i < 3; ++i)
        lyr_find(s->current_list, i);
    return s;
}

// Defines the record at a zero-based index by a D-code on layer 0 and a name. The table keeps the
// record, so callers blank it through the table and do not free the pointer.
Padstack* pstu_defined(AppState* s, int index, int dcode, const char* name)
{
    Padstack* p = pst_nth(s->padstack_tables[0], index);
    pst_set_layer_dcode(p, lyr_find(s->current_list, 0), dcode);
    pst_set_name(p, name);
    return p;
}

TEST(ModelPadstackUse, ViasAndPinsKeepTheirPadstacksWhenUnusedOnesGo)
{
    AppState* s = pstu_state("ModelPstUse");
    Padstack* by_via = pstu_defined(s, 0, 10, "VIA");
    Padstack* by_pin = pstu_defined(s, 1, 11, "PIN");
    Padstack* unused = pstu_defined(s, 2, 12, "OLD");
    unused->in_use = 1;  // a stale mark is recomputed
    via_create(s, dsn_via_list(s), 5, 5, by_via, nullptr);
    FootprintDef fp{};
    // The component is made from this local list. Pins still in the list at the end are deleted by
    // the loop there.
    ListHead pins{};
    pin_create(s, &pins, by_pin, 0, 0, 2, -1, 0, "1");
    cmp_create(s, dsn_component_list(s), &fp, 0, 0, 0.0, 0, &pins, nullptr);

    // The marks are built afresh: the via and the pin set theirs, and the 1 put on the unused
    // record goes back to 0.
    EXPECT_EQ(pst_mark_used_all(s), 1);
    EXPECT_EQ(by_via->in_use, 1);
    EXPECT_EQ(by_pin->in_use, 1);
    EXPECT_EQ(unused->in_use, 0);
    // Removal blanks the record in its place in the table. The pointer can still be read
    // afterwards and shows no entries and an empty name.
    EXPECT_EQ(pst_remove_unused(s), 1);
    EXPECT_EQ(pst_dcode_of_layer(by_via, lyr_find(s->current_list, 0)), 10);
    EXPECT_EQ(pst_dcode_of_layer(by_pin, lyr_find(s->current_list, 0)), 11);
    EXPECT_EQ(unused->layers_first, nullptr);
    EXPECT_STREQ(unused->name, "");

    // The component, the via and the pins refer to padstacks, so they go before the table is
    // reset.
    cmp_list_delete_all(s, dsn_component_list(s), 0);
    via_list_delete_all(s, dsn_via_list(s));
    while (pins.first)
        pin_delete(s, &pins, static_cast<CompPin*>(pins.first));
    pst_reset_all(s->padstack_tables[0]);
}

TEST(ModelPadstackUse, EditingByNumberMakesTheLayerAndRemovesWithMinusOne)
{
    AppState* s = pstu_state("ModelPstNth");
    // Layer 7 must be absent here, or the check below would not show that editing a padstack by
    // number creates it.
    EXPECT_EQ(lyr_find_existing(s->current_list, 7), nullptr);
    EXPECT_EQ(pst_set_layer_dcode_nth(s, 4, 7, 12), 1);
    Padstack* p = pst_nth(s->padstack_tables[0], 4);
    LayerRec* l7 = lyr_find_existing(s->current_list, 7);
    ASSERT_NE(l7, nullptr);
    EXPECT_EQ(pst_dcode_of_layer(p, l7), 12);
    // The removal takes the only entry away, so the record's list is empty again although layer 7
    // was made for it.
    EXPECT_EQ(pst_set_layer_dcode_nth(s, 4, 7, -1), 1);
    EXPECT_EQ(p->layers_first, nullptr);
    // D5 is no aperture-table entry: nothing changes
    EXPECT_EQ(pst_set_layer_dcode_code(s, 4, 7, 5), 0);
    EXPECT_EQ(p->layers_first, nullptr);
    EXPECT_EQ(pst_set_name_nth(s, 4, "ABCDEFGHIJKLMNOPQRST"), 1);
    EXPECT_STREQ(pst_name(p), "ABCDEFGHIJKLMNO");
    pst_reset_all(s->padstack_tables[0]);
}

TEST(ModelPadstackUse, FindOrAddWithoutALayer)
{
    AppState* s = pstu_state("ModelPstFindOrAdd");
    LayerRec* top = lyr_find(s->current_list, 0);
    LayerRec* bottom = lyr_find(s->current_list, 2);
    PadstackTable* t = s->padstack_tables[0];
    // The source stands outside the table, so a match can only be a record of the table, and the
    // test must release the source itself.
    Padstack source;
    pst_init(&source);
    pst_set_layer_dcode(&source, top, 10);
    pst_set_layer_dcode(&source, bottom, 11);

    // an equal record is reused and marked
    Padstack* equal = pst_nth(t, 3);
    // Top 10 alone is what remains of the source (top 10, bottom 11) when bottom is left out, so
    // record 3 is the match.
    pst_set_layer_dcode(equal, top, 10);
    Padstack* got = pst_find_or_add_without_layer(s, &source, bottom);
    EXPECT_EQ(got, equal);
    EXPECT_EQ(equal->in_use, 1);

    // else the first free record takes the copy
    got = pst_find_or_add_without_layer(s, &source, top);
    // Without top the source is bottom 11 alone, which no record holds yet. Record 3 is marked in
    // use, and record 0 is the first free one.
    ASSERT_EQ(got, t->first);
    EXPECT_EQ(got->in_use, 1);
    EXPECT_EQ(pst_dcode_of_layer(got, top), -1);
    EXPECT_EQ(pst_dcode_of_layer(got, bottom), 11);
    EXPECT_EQ(pst_dcode_of_layer(&source, top), 10);  // the source keeps its entry

    // a full table gives 0
    for (Padstack* p = t->first; p; p = p->next)
        p->in_use = 1;
    // The extra entry is needed: without it the source less top would be bottom 11, equal to the
    // record 0 made above, and that record would be reused instead of the table being found full.
    pst_set_layer_dcode(&source, lyr_find(s->current_list, 1), 13);
    EXPECT_EQ(pst_find_or_add_without_layer(s, &source, top), nullptr);
    EXPECT_EQ(pst_table_has_free(s), 0);
    pst_release(&source);
    pst_reset_all(t);
}

// Posted commands as pairs of id and first argument, in the order they came. The trace callback is
// a plain function, so its log is a global that tests clear before each choice they check.
std::vector<std::pair<int, int>> g_pstu_posted;

void pstu_trace(AppState*, int id, int a1, const char*)
{
    g_pstu_posted.emplace_back(id, a1);
}

// Reads the rows of list box 1997 as text. LB_GETTEXT is given no buffer size, so a row has to fit
// in 64 bytes with its terminator.
std::vector<std::string> pstu_lines(plat::HWND dialog)
{
    std::vector<std::string> lines;
    auto n = int(plat::SendDlgItemMessage(dialog, 1997, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char line[64] = "";
        plat::SendDlgItemMessage(dialog, 1997, plat::LB_GETTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(line));
        lines.emplace_back(line);
    }
    return lines;
}

// Acts as a user's click on a row. LB_SETCURSEL changes the selection without telling the parent,
// so the LBN_SELCHANGE notification is sent by hand.
void pstu_choose(plat::HWND dialog, int row)
{
    plat::SendDlgItemMessage(dialog, 1997, plat::LB_SETCURSEL, plat::WPARAM(row), 0);
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1997, plat::LBN_SELCHANGE),
                      reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dialog, 1997)));
}

TEST(ModelPadstackUse, ListDialogPostsTheChoice)
{
    AppState* s = pstu_state("ModelPstDialog");
    app_register_templates();
    app_state_set_current(s);
    Padstack* used = pst_nth(s->padstack_tables[0], 0);
    pst_set_name(used, "VIA");
    via_create(s, dsn_via_list(s), 5, 5, used, nullptr);
    pstu_defined(s, 3, 12, "PST4");
    // Record 5 is blank but current, which puts it in the list as an undefined row.
    s->session->current_padstack = pst_nth(s->padstack_tables[0], 5);

    plat::HWND dialog = pst_list_dialog(s, 0);
    ASSERT_NE(dialog, nullptr);
    // Rows show the index plus one: records 0, 3 and 5 read 1, 4 and 6. The other blank records
    // are left out, and the current one, in row 2, is selected.
    EXPECT_EQ(pstu_lines(dialog), (std::vector<std::string>{"1: VIA", "4: PST4", "6: [Undefined]"}));
    EXPECT_EQ(plat::SendDlgItemMessage(dialog, 1997, plat::LB_GETCURSEL, 0, 0), 2);

    g_pstu_posted.clear();
    cmd_macro_set_trace(pstu_trace);
    // Row 1 stands for record 3, so the first command carries 3, the record's index and not the
    // row or the number shown.
    pstu_choose(dialog, 1);
    EXPECT_EQ(g_pstu_posted, (std::vector<std::pair<int, int>>{{10002, 3}, {10108, 0}}));
    EXPECT_EQ(s->session->current_padstack, pst_nth(s->padstack_tables[0], 3));
    // choosing the current one again posts nothing
    g_pstu_posted.clear();
    pstu_choose(dialog, 1);
    EXPECT_TRUE(g_pstu_posted.empty());
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(1999, plat::BN_CLICKED), 0);
    EXPECT_FALSE(plat::IsWindow(dialog));

    // opened by "setpadstack@" itself, the list posts no search
    dialog = pst_list_dialog(s, 10002);
    g_pstu_posted.clear();
    pstu_choose(dialog, 0);
    EXPECT_EQ(g_pstu_posted, (std::vector<std::pair<int, int>>{{10002, 0}}));
    // The callback is taken out here so that it does not stay installed for later tests.
    cmd_macro_set_trace(nullptr);
    plat::SendMessage(dialog, plat::WM_COMMAND, plat::MAKEWPARAM(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_FALSE(plat::IsWindow(dialog));

    // The session and the via point at records of the table, so both references are dropped before
    // the reset.
    s->session->current_padstack = nullptr;
    via_list_delete_all(s, dsn_via_list(s));
    pst_reset_all(s->padstack_tables[0]);
}

}  // namespace
