// The GenCAD device pins dialog driven headless: its working copy, "Add" with
// the New GenCAD Device Pin dialog (empty and duplicate names, letter case,
// the 24-character fields), "Delete" and the pin the list selects.
#include <cstring>
#include <string>

#include "cadx/cadx.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select_text;
using plat::ui::type;

// The list lives in the fixture and goes to the dialog by address, so a test reads the outcome
// straight from it after the dialog returns. Dialog scripts are queued before the call, because
// dev_pins_dialog comes back only once the dialog is closed.
class GencadPins : public frame_ui::Fixture {
protected:
    void TearDown() override
    {
        // The pins are released first, while everything the base fixture set up is still in place.
        dev_pin_list_clear(&pins);
        frame_ui::Fixture::TearDown();
    }
    // Pins are appended in the order given, which the expected strings of listed() depend on.
    void make(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            dev_pin_add(&pins, name);
    }
    // "name:description:function" of every pin
    std::string listed() const
    {
        std::string out;
        // A text never set may be null, which std::string must not be built from. It shows as
        // empty, so a pin with only a name reads "A:: ".
        auto t = [](const char* s) { return std::string(s ? s : ""); };
        for (auto* p = static_cast<DevicePin*>(pins.first); p; p = p->next)
            out += t(p->name) + ":" + t(p->description) + ":" + t(p->function) + " ";
        return out;
    }
    static std::string text(plat::HWND dlg, int id)
    {
        // Far larger than the 23 characters a pin field keeps, so a shortened text in a check is
        // the dialog's doing and not this buffer's.
        char buffer[200] = {};
        plat::GetDlgItemText(dlg, id, buffer, sizeof buffer);
        return buffer;
    }
    static bool enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }
    ListHead pins{};
};

TEST_F(GencadPins, WorkingCopyHoldsCopiesAndTheFirstPinIsCurrent)
{
    make({"1", "2"});
    dev_pin_set_description(static_cast<DevicePin*>(pins.first), "in");
    DevPinWork* work = devpin_work_new(&pins);
    ASSERT_NE(work, nullptr);
    // The copy has nodes of its own, and current must point into them, not into the list it was
    // made from.
    ASSERT_NE(work->pins.first, pins.first);
    ASSERT_EQ(work->current, work->pins.first);
    EXPECT_STREQ(work->current->name, "1");
    EXPECT_STREQ(work->current->description, "in");
    // Compares addresses, not characters: each pin owns its description, so changing or freeing
    // the copy leaves the original text alone.
    EXPECT_NE(work->current->description, static_cast<DevicePin*>(pins.first)->description);
    // Frees the copy only; the original pins remain for TearDown to clear.
    dev_pin_work_free(work);
    EXPECT_EQ(devpin_work_new(nullptr), nullptr);
}

TEST_F(GencadPins, AddRefusesEmptyAndDuplicateNamesAndKeeps23Characters)
{
    make({"A", "B"});
    // Seven characters more than a field keeps: 24 with the closing zero leaves 23, the count
    // expected at the end.
    const std::string long_text(30, 'd');
    plat::expect_dialog("DevPinsDlg", {click(kDevPinDlgAdd), click(kDevPinDlgAdd), click(1998)});
    // the first "Add": empty, then taken, then another letter case
    plat::expect_dialog("AddDevPinDlg", {click(1998), type(kDevPinDlgName, "A"), click(1998),
                                         type(kDevPinDlgName, "  a "), type(kDevPinDlgDescription, long_text),
                                         type(kDevPinDlgFunction, "f"), click(1998)});
    // The boxes come in script order: the untouched empty name first, then "A". The third try, "
    // a ", loses its blanks and passes as "a", since names differing only in case count as
    // different.
    plat::expect_box("Pin Name Required!", plat::IDOK);
    plat::expect_box("Pin Name A Already defined.", plat::IDOK);
    // the second "Add" is cancelled
    plat::expect_dialog("AddDevPinDlg", {type(kDevPinDlgName, "C"), click(1999)});
    EXPECT_EQ(dev_pins_dialog(state, main, &pins), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // "C" is absent because its dialog was cancelled, though the outer dialog was accepted.
    EXPECT_EQ(listed(), "A:: B:: a:" + std::string(23, 'd') + ":f ");
}

TEST_F(GencadPins, AddShowsTheNewPinInTheList)
{
    make({"A"});
    // The call step runs between two clicks, while the dialog is still open, so it sees the live
    // controls right after "Add" returned.
    plat::expect_dialog("DevPinsDlg", {click(kDevPinDlgAdd), call([](plat::HWND dlg) {
                                           EXPECT_EQ(text(dlg, kDevPinDlgName), "Z");
                                           EXPECT_EQ(plat::SendDlgItemMessage(dlg, kDevPinDlgList, plat::LB_GETCOUNT, 0, 0), 2);
                                           // LB_GETTEXT is passed no buffer size, so the array
                                           // must hold a whole entry; a name of 23 characters and
                                           // its zero fit in 32.
                                           char item[32] = {};
                                           // The entry is fetched through the selected index, so
                                           // the check holds wherever the list places the new
                                           // name.
                                           const auto sel = plat::SendDlgItemMessage(dlg, kDevPinDlgList,
                                                                                     plat::LB_GETCURSEL, 0, 0);
                                           plat::SendDlgItemMessage(dlg, kDevPinDlgList, plat::LB_GETTEXT, sel,
                                                                    reinterpret_cast<plat::LPARAM>(item));
                                           EXPECT_STREQ(item, "Z");
                                       }),
                                       click(1998)});
    plat::expect_dialog("AddDevPinDlg", {type(kDevPinDlgName, "Z"), click(1998)});
    EXPECT_EQ(dev_pins_dialog(state, main, &pins), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(listed(), "A:: Z:: ");
}

// Traced: with A B C, deleting C leaves nothing after it, so A becomes current; deleting A moves
// on to B; deleting B empties the list.
TEST_F(GencadPins, DeleteMakesTheNextOrFirstPinCurrentAndDisablesAnEmptyList)
{
    make({"A", "B", "C"});
    plat::expect_dialog("DevPinsDlg",
                        {select_text(kDevPinDlgList, "C"), click(kDevPinDlgDelete), call([](plat::HWND dlg) {
                             EXPECT_EQ(text(dlg, kDevPinDlgName), "A");  // the last went: the first
                         }),
                         click(kDevPinDlgDelete), call([](plat::HWND dlg) {
                             EXPECT_EQ(text(dlg, kDevPinDlgName), "B");  // the one after it
                         }),
                         click(kDevPinDlgDelete), call([](plat::HWND dlg) {
                             EXPECT_EQ(text(dlg, kDevPinDlgName), "");
                             // Without a current pin there is nothing to edit, select or delete,
                             // so only "Add" stays usable among the pin controls.
                             for (int id : {kDevPinDlgName, kDevPinDlgDescription, kDevPinDlgFunction,
                                            kDevPinDlgList, kDevPinDlgDelete})
                                 EXPECT_FALSE(enabled(dlg, id)) << id;
                             EXPECT_TRUE(enabled(dlg, kDevPinDlgAdd));
                             EXPECT_EQ(plat::SendDlgItemMessage(dlg, kDevPinDlgList, plat::LB_GETCOUNT, 0, 0), 0);
                         }),
                         click(1998)});
    EXPECT_EQ(dev_pins_dialog(state, main, &pins), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Accepting an emptied working copy empties the caller's list too.
    EXPECT_EQ(listed(), "");
}

TEST_F(GencadPins, AnEmptyNameKeepsTheSelectionOnTheShownPin)
{
    make({"A", "B"});
    plat::expect_dialog("DevPinsDlg", {type(kDevPinDlgName, ""), select_text(kDevPinDlgList, "B"),
                                       call([](plat::HWND dlg) {
                                           char item[32] = {};
                                           const auto sel = plat::SendDlgItemMessage(dlg, kDevPinDlgList,
                                                                                     plat::LB_GETCURSEL, 0, 0);
                                           plat::SendDlgItemMessage(dlg, kDevPinDlgList, plat::LB_GETTEXT, sel,
                                                                    reinterpret_cast<plat::LPARAM>(item));
                                           // The move to B is refused: the selection returns to
                                           // the pin whose fields are shown, and the focus goes
                                           // back to the name to be filled in.
                                           EXPECT_STREQ(item, "A");
                                           EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, kDevPinDlgName));
                                       }),
                                       type(kDevPinDlgName, "A2"), select_text(kDevPinDlgList, "B"),
                                       call([](plat::HWND dlg) { EXPECT_EQ(text(dlg, kDevPinDlgName), "B"); }),
                                       click(1998)});
    // the name field loses the focus to the list, then the list's selection
    // changes: both find the name missing
    plat::expect_box("Pin Name Required!", plat::IDOK);
    plat::expect_box("Pin Name Required!", plat::IDOK);
    EXPECT_EQ(dev_pins_dialog(state, main, &pins), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // Once the name is "A2" the same selection succeeds, and the rename keeps the pin's place in
    // the list.
    EXPECT_EQ(listed(), "A2:: B:: ");
}

}  // namespace
