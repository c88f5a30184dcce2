// The device library: records with deep copies, and the device dialog driven
// headless, its OK turned into exactly the device macro commands.
#include "design/design.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

constexpr int kDevTestTableCommand = 710;

// Keeps the macro entries of the interface log in the order they were posted; the other kinds are
// skipped. The log is not emptied, so a second dialog in the same test adds to the result.
std::vector<std::string> dev_test_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

// Names come in list order, so a comparison also checks where records were added or removed.
std::vector<std::string> dev_test_names(ListHead* list)
{
    std::vector<std::string> out;
    for (DeviceRec* d = static_cast<DeviceRec*>(list->first); d; d = dev_next(d))
        out.push_back(dev_name(d));
    return out;
}

// The buffer starts zeroed, so a call that writes nothing yields an empty string. Text beyond the
// buffer size is cut.
std::string dev_test_text(plat::HWND dlg, int id)
{
    char text[200] = {};
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

TEST(ModelDeviceRecords, CopyIsDeepAndFindIsExact)
{
    ListHead a{};
    DeviceRec* r1 = dev_add(&a, "R1");
    ASSERT_NE(r1, nullptr);
    // A device needs a name: an empty one gives null and adds nothing, as the list of two names
    // below confirms.
    EXPECT_EQ(dev_add(&a, ""), nullptr);
    // The order is fixed: part name first, type second, volts at index 8 and description at index
    // 9. Null and empty text are both used, to show that they end up the same.
    const char* fields[10] = {"P", "RES", nullptr, "0805", "10k", "5%", "", "1%", "50", "resistor"};
    EXPECT_EQ(dev_set_fields(r1, fields), 1);
    dev_pin_set_all(dev_pin_add(dev_pins(r1), "1"), nullptr, "in", "");
    att_add(dev_attributes(r1), "Cat", "Key", "V");
    // Differs from R1 by case alone, so the look-up below has to skip the first record. The search
    // for R shows that a leading part is no match either.
    dev_add(&a, "r1");
    EXPECT_EQ(dev_find(&a, "r1"), static_cast<DeviceRec*>(r1->next));
    EXPECT_EQ(dev_find(&a, "R"), nullptr);

    ListHead b{};
    ASSERT_EQ(dev_list_copy(&b, &a), 1);
    EXPECT_EQ(dev_test_names(&b), (std::vector<std::string>{"R1", "r1"}));
    auto* c = static_cast<DeviceRec*>(b.first);
    void* got[12];
    dev_get_fields(c, got);
    EXPECT_STREQ(static_cast<char*>(got[0]), "P");
    EXPECT_EQ(got[2], nullptr);
    EXPECT_EQ(got[6], nullptr);  // an empty text is stored as none
    EXPECT_STREQ(static_cast<char*>(got[9]), "resistor");
    // Compares addresses, not texts. A string shared by both lists would be released by the first
    // dev_list_clear while the other still used it.
    EXPECT_NE(got[0], static_cast<void*>(r1->part_name));
    DevicePin* pin = dev_pin_find(dev_pins(c), "1");
    ASSERT_NE(pin, nullptr);
    EXPECT_STREQ(pin->description, "in");
    EXPECT_EQ(pin->function, nullptr);
    EXPECT_NE(pin, static_cast<DevicePin*>(r1->pins.first));
    ASSERT_NE(att_find(dev_attributes(c), "Cat", "Key"), nullptr);

    DeviceRec* after = dev_remove(&b, c);  // read the list only once the removal is done
    // The removal hands back the record that followed, here the new head of the list.
    EXPECT_EQ(after, static_cast<DeviceRec*>(b.first));
    EXPECT_EQ(dev_test_names(&b), (std::vector<std::string>{"r1"}));
    // With one record left, both ends must point to it; a stale last would send the next append to
    // a freed record.
    EXPECT_EQ(b.last, b.first);
    // Null sorts before an empty text, though the records store an empty text as null.
    EXPECT_EQ(dev_str_compare(nullptr, ""), -1);
    EXPECT_EQ(dev_str_compare(nullptr, nullptr), 0);
    EXPECT_GT(dev_str_compare("b", "a"), 0);
    dev_list_clear(&a);
    dev_list_clear(&b);
    EXPECT_EQ(a.first, nullptr);
}

TEST(ModelDeviceRecords, DesignSectionWritesAndReadsBack)
{
    ListHead a{};
    // Quotes and a space in the name make sure the writer marks them so that the reader gets one
    // whole name back.
    DeviceRec* d = dev_add(&a, "U \"1\"");
    const char* fields[10] = {"LM358", nullptr, "", "SO8", "", "", "", "", "5", "dual op amp"};
    dev_set_fields(d, fields);
    dev_pin_set_all(dev_pin_add(dev_pins(d), "1"), nullptr, "out A", nullptr);
    // A pin with no texts at all, to check that its missing fields do not shift what is read after
    // it.
    dev_pin_add(dev_pins(d), "8");
    att_add(dev_attributes(d), "Mfr", "Name", "TI");
    dev_add(&a, "R1");
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The writer reports success as 0, while the reader below reports it as 1.
    ASSERT_EQ(dsn_write_device_list(&a, f), 0);
    // A word after the section shows that the reader stops at the section's end and does not
    // swallow what follows.
    std::fputs("NEXT_SECTION\n", f);
    // The stream is switched from writing to reading, which C allows only after a flush or a
    // repositioning such as this.
    std::rewind(f);
    char head[64] = {};
    // The section's heading is read here, because dsn_read_devices expects the stream to stand
    // just after it.
    ASSERT_TRUE(dsn_read_word(f, head, sizeof head));
    EXPECT_STREQ(head, "*DEVICES");
    ListHead b{};
    EXPECT_EQ(dsn_read_devices(&b, f), 1);
    char next[64] = {};
    ASSERT_TRUE(dsn_read_word(f, next, sizeof next));
    EXPECT_STREQ(next, "NEXT_SECTION");
    std::fclose(f);
    ASSERT_EQ(dev_test_names(&b), (std::vector<std::string>{"U \"1\"", "R1"}));
    auto* c = static_cast<DeviceRec*>(b.first);
    EXPECT_STREQ(c->part_name, "LM358");
    // The type was written as null and must come back as null, not as an empty string.
    EXPECT_EQ(c->type, nullptr);
    EXPECT_STREQ(c->volts, "5");
    EXPECT_STREQ(c->description, "dual op amp");
    DevicePin* p1 = dev_pin_find(dev_pins(c), "1");
    ASSERT_NE(p1, nullptr);
    EXPECT_STREQ(p1->description, "out A");
    EXPECT_EQ(p1->function, nullptr);
    EXPECT_NE(dev_pin_find(dev_pins(c), "8"), nullptr);
    AttrRec* at = att_find(dev_attributes(c), "Mfr", "Name");
    ASSERT_NE(at, nullptr);
    EXPECT_STREQ(att_value(at), "TI");
    dev_list_clear(&a);
    dev_list_clear(&b);
}

class ModelDeviceDialog : public frame_ui::Fixture {
protected:
    // The base set-up runs first because the code below needs state. The design has to be set
    // before dsn_device_list can give its library.
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        library = dsn_device_list(state);
        ASSERT_NE(library, nullptr);
        // The library belongs to the application's design and can hold devices from before, so it
        // is emptied here and again in TearDown.
        dev_list_clear(library);
        state->command->id = kDevTestTableCommand;
    }
    void TearDown() override
    {
        // Library and command fields are reset while state is still usable, so the base TearDown
        // comes last. macro_running is included because one test sets it.
        dev_list_clear(library);
        state->command->id = 0;
        state->command->macro_running = 0;
        frame_ui::Fixture::TearDown();
    }
    // U1 has fields, a pin and an attribute; U2 has nothing but a name, so edits to U1 and a
    // second list row can be tested together.
    void add_two()
    {
        DeviceRec* u1 = dev_add(library, "U1");
        const char* fields[10] = {"LM358", "IC", "", "SO8", "", "", "", "", "5", "op amp"};
        dev_set_fields(u1, fields);
        DevicePin* p = dev_pin_add(dev_pins(u1), "1");
        dev_pin_set_all(p, nullptr, "out", "analog");
        att_add(dev_attributes(u1), "Mfr", "Name", "TI");
        dev_add(library, "U2");
    }
    ListHead* library = nullptr;
};

TEST_F(ModelDeviceDialog, UnchangedOkPostsNothing)
{
    add_two();
    std::vector<std::string> shown;
    // The steps are queued first and run when dev_library_edit opens the dialog. The texts must be
    // read before the OK click, since the controls are gone afterwards.
    plat::expect_dialog("DeviceDlg", {call([&](plat::HWND dlg) {
                                          shown = {dev_test_text(dlg, kDevDlgName), dev_test_text(dlg, 1004),
                                                   dev_test_text(dlg, kDevDlgDescription)};
                                      }),
                                      click(kDevDlgOk)});
    dev_library_edit(state);
    EXPECT_EQ(shown, (std::vector<std::string>{"U1", "LM358", "op amp"}));
    EXPECT_EQ(dev_test_posted(), std::vector<std::string>{});
    // The command is marked as done even when nothing was posted.
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ModelDeviceDialog, RenamePostsDeleteThenAddWithEveryField)
{
    add_two();
    plat::expect_dialog("DeviceDlg", {type(kDevDlgName, "U9"), click(kDevDlgOk)});
    dev_library_edit(state);
    // A rename is sent as a deletion and a new device, so the whole content must follow: ten
    // fields, empty ones included, then the pin and the attribute, 17 commands in total. The
    // untouched U2 sends nothing.
    EXPECT_EQ(dev_test_posted(),
              (std::vector<std::string>{
                  "Delete_Device@ U1", "Add_Device@ U9", "Change_Device_PartName@ LM358", "Change_Device_Type@ IC",
                  "Change_Device_Style@ ", "Change_Device_Package@ SO8", "Change_Device_Value@ ",
                  "Change_Device_Tol@ ", "Change_Device_NTol@ ", "Change_Device_PTol@ ", "Change_Device_Volts@ 5",
                  "Change_Device_Desc@ op amp", "Add_Device_Pin@ 1", "Change_Device_Pin_Desc@ out",
                  "Change_Device_Pin_Func@ analog", "Add_Device_Attr@ Mfr`Name", "Change_Device_Attr_Value@ TI"}));
}

TEST_F(ModelDeviceDialog, ClearedFieldsPostEditOnceThenTheChanges)
{
    add_two();
    // Blanks around a text are trimmed: two spaces become empty, which differs from "op amp" and
    // is posted as a clearing. The commands follow field order, not typing order, so NTol comes
    // before Desc.
    plat::expect_dialog("DeviceDlg", {type(kDevDlgDescription, "  "), type(1011, " -5% "), click(kDevDlgOk)});
    dev_library_edit(state);
    EXPECT_EQ(dev_test_posted(), (std::vector<std::string>{"Edit_Device@ U1", "Change_Device_NTol@ -5%",
                                                           "Change_Device_Desc@ "}));
}

TEST_F(ModelDeviceDialog, CancelPostsNothing)
{
    add_two();
    // An edit and a deletion are both made before Cancel, so this shows that pending changes are
    // dropped, not posted as they happen.
    plat::expect_dialog("DeviceDlg", {type(1005, "X"), click(kDevDlgDelete), click(kDevDlgCancel)});
    dev_library_edit(state);
    EXPECT_EQ(dev_test_posted(), std::vector<std::string>{});
}

TEST_F(ModelDeviceDialog, DeletingTheLastDeviceAddsTheNextNumber)
{
    std::vector<std::string> names;
    // The library is empty, so the dialog starts with a new Device_1. Deleting it brings up
    // Device_2, because the number goes on and is not used again, and Add then gives Device_3.
    plat::expect_dialog("DeviceDlg", {call([&](plat::HWND dlg) { names.push_back(dev_test_text(dlg, kDevDlgName)); }),
                                      click(kDevDlgDelete),
                                      call([&](plat::HWND dlg) { names.push_back(dev_test_text(dlg, kDevDlgName)); }),
                                      click(kDevDlgAdd),
                                      call([&](plat::HWND dlg) { names.push_back(dev_test_text(dlg, kDevDlgName)); }),
                                      click(kDevDlgOk)});
    dev_library_edit(state);
    EXPECT_EQ(names, (std::vector<std::string>{"Device_1", "Device_2", "Device_3"}));
    std::vector<std::string> posted = dev_test_posted();
    // Two new devices with one add and ten field commands each make 22, so the second starts at
    // index 11. Device_1 was never in the library, so no deletion is posted for it.
    ASSERT_EQ(posted.size(), 22u);
    EXPECT_EQ(posted[0], "Add_Device@ Device_2");
    EXPECT_EQ(posted[11], "Add_Device@ Device_3");
}

TEST_F(ModelDeviceDialog, SelectionShowsTheChosenDeviceAndKeepsEdits)
{
    add_two();
    std::string shown;
    // Choosing another row must first store what was typed for U1, or the value 1uF would be lost.
    // The posted commands are grouped by device, each group opened by one Edit_Device.
    plat::expect_dialog("DeviceDlg", {type(1008, "1uF"), select(kDevDlgList, 1),
                                      call([&](plat::HWND dlg) { shown = dev_test_text(dlg, kDevDlgName); }),
                                      type(1012, "12"), click(kDevDlgOk)});
    dev_library_edit(state);
    EXPECT_EQ(shown, "U2");
    EXPECT_EQ(dev_test_posted(), (std::vector<std::string>{"Edit_Device@ U1", "Change_Device_Value@ 1uF",
                                                           "Edit_Device@ U2", "Change_Device_Volts@ 12"}));
}

TEST_F(ModelDeviceDialog, NameHeldByAnotherDeviceIsRefused)
{
    add_two();
    // OK in the box: back to the field, the dialog stays
    plat::expect_box("Device Name U2 Already defined.", plat::IDOK);
    std::string kept;
    plat::expect_dialog("DeviceDlg", {type(kDevDlgName, "U2"), click(kDevDlgOk),
                                      call([&](plat::HWND dlg) { kept = dev_test_text(dlg, kDevDlgName); }),
                                      click(kDevDlgCancel)});
    dev_library_edit(state);
    // The rejected name stays in the field for the user to correct, and the dialog is still open,
    // so the Cancel click has something to act on.
    EXPECT_EQ(kept, "U2");
    // Cancel in the box: the typed name is dropped and the action goes on
    plat::expect_box("Device Name U2 Already defined.", plat::IDCANCEL);
    // The name falls back to U1 but the type typed after it is kept, so an edit is posted instead
    // of a rename.
    plat::expect_dialog("DeviceDlg", {type(kDevDlgName, "U2"), type(1005, "IC2"), click(kDevDlgOk)});
    dev_library_edit(state);
    EXPECT_EQ(dev_test_posted(), (std::vector<std::string>{"Edit_Device@ U1", "Change_Device_Type@ IC2"}));
    // The dialog works on its own copy and posts commands; the library's names are the same after
    // both runs.
    EXPECT_EQ(dev_test_names(library), (std::vector<std::string>{"U1", "U2"}));
}

TEST_F(ModelDeviceDialog, EnterMovesToTheNextField)
{
    add_two();
    int focused = 0;
    // The focus is read inside the script, while the dialog is open. Enter has to move from the
    // name to control 1004 and not press OK, which would close the dialog before the next step.
    plat::expect_dialog("DeviceDlg", {type(kDevDlgName, "U1"), plat::ui::key(plat::VK_RETURN),
                                      call([&](plat::HWND) { focused = plat::GetDlgCtrlID(plat::GetFocus()); }),
                                      click(kDevDlgCancel)});
    dev_library_edit(state);
    EXPECT_EQ(focused, 1004);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ModelDeviceDialog, NothingOpensWhileAMacroPlays)
{
    // No dialog is queued here, so one that opened would appear in the unexpected report. The
    // command must still be marked as done.
    state->command->macro_running = 1;
    dev_library_edit(state);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
