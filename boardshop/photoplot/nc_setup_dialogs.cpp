// Setup NC-Drill Machine and Setup NC-Mill Machine (the output format of
// slot 1 or 2) and the three option pages both open: Header, Tools and Data.
// Every change is recorded as a macro command; the pages then offer to save
// the settings as defaults.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nced/nced.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"

namespace {

using plat::HWND;

constexpr int kNcdOk = 1998, kNcdCancel = 1999;
constexpr int kNcdHeader = 1023, kNcdData = 1024, kNcdTools = 1025;
constexpr int kNcdDrillList = 1007, kNcdMillList = 1008;
// header page
constexpr int kNcdIncludeHdr = 2304, kNcdGenerateHdr = 2305, kNcdHdrName = 2309, kNcdHdrBrowse = 2312;
constexpr int kNcdDetect = 3100, kNcdAtc = 3101, kNcdVerText = 2315, kNcdVersion = 2316;
// tools page
constexpr int kNcdIncludeTools = 2306, kNcdGenerateTools = 2307, kNcdToolName = 2310, kNcdToolBrowse = 2313;
// The page reaches its controls by offset: the pass radios are 3000 to 3002 and the four option
// boxes 3200 to 3203, with kNcdMaxHits the last of them. These ids must stay consecutive.
constexpr int kNcdPass = 3000, kNcdPlunge = 3200, kNcdMaxHits = 3203;
// data page
constexpr int kNcdNonModal = 2302, kNcdModal = 2303, kNcdT00 = 2414;
constexpr int kNcdUseOffset = 2406, kNcdX = 2407, kNcdY = 2408, kNcdUnit = 2409, kNcdNote = 2413;

constexpr int kNcdNameMax = 260;
constexpr int kNcdHeaderKind = 1019;
// Types and positions in the set-up list differ by this number: position 0 is type 5 and position
// 2 is type 7. Reordering the names in the list would change the type that gets recorded.
constexpr int kNcdExcellon = 5;

// macro commands, drill then mill
constexpr int kNcdMacHdrFile[2] = {10210, 10211};
constexpr int kNcdMacGenHdr[2] = {10460, 10461};
constexpr int kNcdMacDetect[2] = {10779, 10780};
constexpr int kNcdMacAtc[2] = {10781, 10782};
constexpr int kNcdMacVersion[2] = {10914, 10915};
constexpr int kNcdMacToolFile[2] = {10456, 10457};
constexpr int kNcdMacGenTools[2] = {10458, 10459};
constexpr int kNcdMacPlunge[2] = {10783, 10784};
constexpr int kNcdMacRetract[2] = {10785, 10786};
constexpr int kNcdMacSpindle[2] = {10787, 10788};
constexpr int kNcdMacMaxHits = 10793;
constexpr int kNcdMacT00[2] = {10916, 10917};
// In this pair and the next the drill command has the higher number, the reverse of the other
// pairs, so the entries must not be put in ascending order.
constexpr int kNcdMacOffsetSet[2] = {10475, 10473};
constexpr int kNcdMacOffsetClear[2] = {10476, 10474};
constexpr int kNcdMacModal = 10319, kNcdMacFmtType = 10187, kNcdMacSaveDefaults = 10191;

// The page's slot and whether the type it is for is Excellon; set by the
// page opener (one page is open at a time).
struct NcdPage {
    int slot = 1;        // 1 drill, 2 mill
    int excellon = 1;
    int offset_shown = 0;  // the data page showed the origin offset switched on
};
NcdPage g_ncd_page;

// the set-up dialog's slot and the type its pages are opened for
struct NcdSetup {
    int slot = 1;
    int type = kNcdExcellon;
};
// Kept apart from g_ncd_page because an option page opens while the set-up dialog is still up, and
// nc_output_page overwrites g_ncd_page without touching this state.
NcdSetup g_ncd_setup;

// Two index bases are in use. The arrays of OutputOptions take this 0 or 1, while export_modal,
// formats.unit and the machine offsets take the slot number 1 or 2 itself. Using drill slot 1 in
// an OutputOptions array would reach the mill entry.
int ncd_m() { return g_ncd_page.slot == 2 ? 1 : 0; }

// Arguments left out go as 0 and a missing text as null; ncd_record_name relies on the null text
// to clear a name.
void ncd_post(AppState* app, int id, int a1 = 0, int a2 = 0, int a3 = 0, const char* text = nullptr)
{
    cmd_macro_post(app, id, a1, a2, a3, 0, 0, text);
}

bool ncd_checked(HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) != 0; }

void ncd_show(HWND dlg, int id, bool show) { plat::ShowWindow(plat::GetDlgItem(dlg, id), show ? plat::SW_SHOW : plat::SW_HIDE); }

void ncd_enable(HWND dlg, int id, bool on) { plat::EnableWindow(plat::GetDlgItem(dlg, id), on ? 1 : 0); }

// Walks the ids from first to last and clears all but the chosen one, so a group needs consecutive
// ids. With the pass group and 3001 chosen, 3000 and 3002 are cleared.
void ncd_radio(HWND dlg, int first, int last, int chosen)
{
    for (int id = first; id <= last; ++id)
        plat::CheckDlgButton(dlg, id, id == chosen ? 1 : 0);
}

// The page procedures flip a box by hand on its click. A box that also flipped itself would end up
// in its old state.
void ncd_toggle(HWND dlg, int id) { plat::CheckDlgButton(dlg, id, ncd_checked(dlg, id) ? 0 : 1); }

// Closes the page, then offers to save the settings as defaults.
void ncd_close_and_offer_defaults(AppState* app, HWND dlg)
{
    plat::EndDialog(dlg, 1);
    // The callers post their changes before they close the page, so the save command comes after
    // them. The page's result is 1 whichever answer is given.
    if (ui_ask_yes_no(app, "Save Defaults?", "Save Defaults") == kAnswerYes)
        ncd_post(app, kNcdMacSaveDefaults);
}

// The file-name step of the header and tools pages: a typed name differing
// from the current one (ignoring case) is recorded; generating, or an empty
// edit, clears a current name.
void ncd_record_name(AppState* app, HWND dlg, int include_id, int edit_id, const char* current, int command)
{
    char text[kNcdNameMax + 1] = "";
    plat::GetDlgItemText(dlg, edit_id, text, int(sizeof text));
    // With "a.hdr" current, typing "b.hdr" posts the new name and typing "A.HDR" posts nothing. An
    // empty edit takes the other branch even when the include radio is chosen.
    if (ncd_checked(dlg, include_id) && text[0]) {
        if (strcasecmp(text, current) != 0)
            ncd_post(app, command, 0, 0, 0, text);
    } else if (current[0]) {
        // Posted without a text: the name setters store an empty name when they are given none.
        // The test on current avoids a command when there is nothing to clear.
        ncd_post(app, command);
    }
}

void ncd_name_edit_init(HWND dlg, int id, const char* name)
{
    plat::SendDlgItemMessage(dlg, id, plat::EM_LIMITTEXT, kNcdNameMax, 0);
    plat::SetDlgItemText(dlg, id, name);
    const int n = int(std::strlen(name));
    // An equal start and end selects nothing and puts the caret behind the last character, so
    // typing extends the name instead of replacing it.
    plat::SendDlgItemMessage(dlg, id, plat::EM_SETSEL, plat::WPARAM(n), plat::LPARAM(n));
}

void ncd_browse(AppState* app, HWND dlg, int edit_id)
{
    // a file to be included: the open dialog (it must exist)
    const char* chosen = ui_file_dialog_modal(app, dlg, kNcdHeaderKind, 0);
    // A null or empty result leaves the edit as it was. A chosen name goes into the edit alone; it
    // is recorded when the page is closed with OK.
    if (chosen && chosen[0])
        plat::SetDlgItemText(dlg, edit_id, chosen);
}

// ---- header page ----

void ncd_header_states(HWND dlg)
{
    const bool include = ncd_checked(dlg, kNcdIncludeHdr);
    ncd_enable(dlg, kNcdHdrName, include);
    ncd_enable(dlg, kNcdHdrBrowse, include);
    // These controls describe a generated header, so they are the opposite of the name edit and
    // its browse button: including a file turns them off.
    for (int id : {kNcdDetect, kNcdAtc, kNcdVerText, kNcdVersion})
        ncd_enable(dlg, id, !include);
}

void ncd_header_init(AppState* app, HWND dlg)
{
    const OutputOptions& o = app->settings->output;
    const int m = ncd_m();
    plat::SetWindowText(dlg, m ? "Mill Header Options" : "Drill Header Options");
    ncd_radio(dlg, kNcdIncludeHdr, kNcdGenerateHdr, o.generate_header[m] ? kNcdGenerateHdr : kNcdIncludeHdr);
    ncd_name_edit_init(dlg, kNcdHdrName, o.header[m]);
    // The tool options are stored by position: 0 is detection and 1 is ATC, as in the enum the
    // setters use. The tools page takes positions 2 to 5 of the same array.
    const std::int32_t* tools = m ? o.mill_tool : o.drill_tool;
    plat::CheckDlgButton(dlg, kNcdDetect, tools[0] ? 1 : 0);
    plat::CheckDlgButton(dlg, kNcdAtc, tools[1] ? 1 : 0);
    // The versions are added in ascending order so that the list position is the version less one;
    // ncd_header_ok turns the position back with + 1.
    for (int v = 1; v <= 8; ++v) {
        char item[4];
        std::snprintf(item, sizeof item, "%d", v);
        plat::SendDlgItemMessage(dlg, kNcdVersion, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(item));
    }
    // A stored version outside 1 to 8 leaves the list without a selection. Its position then reads
    // as -1, and OK records no version unless the user picks one.
    if (o.excellon_ver[m] >= 1 && o.excellon_ver[m] <= 8)
        plat::SendDlgItemMessage(dlg, kNcdVersion, plat::CB_SETCURSEL, plat::WPARAM(o.excellon_ver[m] - 1), 0);
    // For other types the controls are hidden but have still been filled from the settings. OK
    // therefore finds them equal to the stored values and posts nothing for them.
    for (int id : {kNcdDetect, kNcdAtc, kNcdVerText, kNcdVersion})
        ncd_show(dlg, id, g_ncd_page.excellon != 0);
    ncd_header_states(dlg);
}

void ncd_header_ok(AppState* app, HWND dlg)
{
    const OutputOptions& o = app->settings->output;
    const int m = ncd_m();
    ncd_record_name(app, dlg, kNcdIncludeHdr, kNcdHdrName, o.header[m], kNcdMacHdrFile[m]);
    const int generate = ncd_checked(dlg, kNcdGenerateHdr) ? 1 : 0;
    // Both sides are reduced to 0 or 1 before they are compared, so a stored value of 2 with the
    // radio chosen counts as unchanged.
    if (generate != (o.generate_header[m] ? 1 : 0))
        ncd_post(app, kNcdMacGenHdr[m], generate);
    const std::int32_t* tools = m ? o.mill_tool : o.drill_tool;
    const int detect = ncd_checked(dlg, kNcdDetect) ? 1 : 0, atc = ncd_checked(dlg, kNcdAtc) ? 1 : 0;
    if (detect != (tools[0] ? 1 : 0))
        ncd_post(app, kNcdMacDetect[m], detect);
    if (atc != (tools[1] ? 1 : 0))
        ncd_post(app, kNcdMacAtc[m], atc);
    // Position 3 stands for version 4. Without a selection the position is negative, and the next
    // test skips it before adding one.
    const int position = int(plat::SendDlgItemMessage(dlg, kNcdVersion, plat::CB_GETCURSEL, 0, 0));
    if (position >= 0 && position + 1 != o.excellon_ver[m])
        ncd_post(app, kNcdMacVersion[m], position + 1);
    ncd_close_and_offer_defaults(app, dlg);
}

plat::LRESULT ncd_header_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        ncd_header_init(app, dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // The low word of wp is the control's id. The notification code in the high word is not looked
    // at here, so the ids handled below must belong to controls for which any notification may
    // count as a click.
    const int id = int(wp & 0xFFFF);
    if (id == kNcdIncludeHdr || id == kNcdGenerateHdr) {
        ncd_radio(dlg, kNcdIncludeHdr, kNcdGenerateHdr, id);
        ncd_header_states(dlg);
    } else if (id == kNcdDetect || id == kNcdAtc) {
        ncd_toggle(dlg, id);
    } else if (id == kNcdHdrBrowse) {
        ncd_browse(app, dlg, kNcdHdrName);
    } else if (id == kNcdOk) {
        ncd_header_ok(app, dlg);
    } else if (id == kNcdCancel || id == plat::IDCANCEL) {
        // Ends with result 0 and posts nothing; edits and boxes changed on the page are simply
        // dropped.
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

// ---- tools page ----

void ncd_tools_states(HWND dlg)
{
    const bool include = ncd_checked(dlg, kNcdIncludeTools);
    ncd_enable(dlg, kNcdToolName, include);
    ncd_enable(dlg, kNcdToolBrowse, include);
    for (int k = 0; k < 3; ++k)
        ncd_enable(dlg, kNcdPass + k, include);
    // Covers the three boxes from kNcdPlunge on and kNcdMaxHits as the fourth. They apply to
    // generated tool descriptions, whereas the pass radios above apply to an included file.
    for (int k = 0; k < 4; ++k)
        ncd_enable(dlg, kNcdPlunge + k, !include);
}

void ncd_tools_init(AppState* app, HWND dlg)
{
    const OutputOptions& o = app->settings->output;
    const int m = ncd_m();
    plat::SetWindowText(dlg, m ? "Mill Tools Options" : "Drill Tools Options");
    ncd_radio(dlg, kNcdIncludeTools, kNcdGenerateTools, o.generate_tools[m] ? kNcdGenerateTools : kNcdIncludeTools);
    ncd_name_edit_init(dlg, kNcdToolName, o.tools_file[m]);
    // A stored pass outside 0 to 2 is shown as pass 0, so that one radio of the group is always
    // chosen and OK has a value to store.
    const int pass = o.parse_tools[m] >= 0 && o.parse_tools[m] <= 2 ? o.parse_tools[m] : 0;
    ncd_radio(dlg, kNcdPass, kNcdPass + 2, kNcdPass + pass);
    const std::int32_t* tools = m ? o.mill_tool : o.drill_tool;
    // Box k shows option 2 + k: box 3200 shows option 2, and box 3203, the maximum hits, shows
    // option 5.
    for (int k = 0; k < 4; ++k)
        plat::CheckDlgButton(dlg, kNcdPlunge + k, tools[2 + k] ? 1 : 0);
    // The maximum hits option has a command for the drill alone, so the mill page hides the box
    // and ncd_tools_ok skips it there.
    ncd_show(dlg, kNcdMaxHits, m == 0);
    ncd_tools_states(dlg);
}

void ncd_tools_ok(AppState* app, HWND dlg)
{
    OutputOptions& o = app->settings->output;
    const int m = ncd_m();
    ncd_record_name(app, dlg, kNcdIncludeTools, kNcdToolName, o.tools_file[m], kNcdMacToolFile[m]);
    const int generate = ncd_checked(dlg, kNcdGenerateTools) ? 1 : 0;
    if (generate != (o.generate_tools[m] ? 1 : 0))
        ncd_post(app, kNcdMacGenTools[m], generate);
    const std::int32_t* tools = m ? o.mill_tool : o.drill_tool;
    // The order must match both the boxes from kNcdPlunge on and the options from position 2 on,
    // because the loop uses one k for all three.
    const int commands[3] = {kNcdMacPlunge[m], kNcdMacRetract[m], kNcdMacSpindle[m]};
    for (int k = 0; k < 3; ++k) {
        const int on = ncd_checked(dlg, kNcdPlunge + k) ? 1 : 0;
        if (on != (tools[2 + k] ? 1 : 0))
            ncd_post(app, commands[k], on);
    }
    const int max_hits = ncd_checked(dlg, kNcdMaxHits) ? 1 : 0;
    if (m == 0 && max_hits != (tools[5] ? 1 : 0))
        ncd_post(app, kNcdMacMaxHits, max_hits);
    // The pass is written straight into the settings here, unlike the values above, which go out
    // as commands. This is why o is not a const reference in this method.
    for (int k = 0; k < 3; ++k)
        if (ncd_checked(dlg, kNcdPass + k))
            o.parse_tools[m] = k;
    ncd_close_and_offer_defaults(app, dlg);
}

plat::LRESULT ncd_tools_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        ncd_tools_init(app, dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = int(wp & 0xFFFF);
    if (id == kNcdIncludeTools || id == kNcdGenerateTools) {
        ncd_radio(dlg, kNcdIncludeTools, kNcdGenerateTools, id);
        ncd_tools_states(dlg);
    } else if (id >= kNcdPass && id <= kNcdPass + 2) {
        ncd_radio(dlg, kNcdPass, kNcdPass + 2, id);
    } else if (id >= kNcdPlunge && id <= kNcdMaxHits) {
        ncd_toggle(dlg, id);
    } else if (id == kNcdToolBrowse) {
        ncd_browse(app, dlg, kNcdToolName);
    } else if (id == kNcdOk) {
        ncd_tools_ok(app, dlg);
    } else if (id == kNcdCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

// ---- data page ----

// millimetres for Metric output, else inches
int ncd_data_unit(AppState* app) { return app->settings->formats.unit[g_ncd_page.slot] == 1 ? 1 : 2; }

// Null when the slot has no such pin. A pin found here takes the place of the machine offset:
// ncd_data_init disables the offset controls and ncd_data_ok posts no offset command.
AlignPin* ncd_tooling_origin(AppState* app)
{
    return align_pin_next_of_kind(tf_align_pin_list(app), g_ncd_page.slot == 1 ? 3 : 2, nullptr);
}

// the origin offset of the current level
const MachineOffset* ncd_level_offset(AppState* app)
{
    // The NC editor works on either level, so its own panel mode decides there; in the remaining
    // editors only the panel editor selects the panel's offsets.
    const int panel = app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app));
    const MachineOffset* set = app_machine_offsets(app, panel);
    // The set is indexed by the slot number itself, so the drill is element 1 and the mill element
    // 2. Callers must expect null when there is no set.
    return set ? &set[g_ncd_page.slot] : nullptr;
}

void ncd_data_value(AppState* app, HWND dlg, int id, std::int32_t value)
{
    char text[64];
    // The value is converted from database units first; an offset of one and a half inches shows
    // as 1.500 on an inch page.
    std::snprintf(text, sizeof text, "%.3f", unit_from_db(value, ncd_data_unit(app)));
    plat::SetDlgItemText(dlg, id, text);
}

void ncd_data_fields(HWND dlg, bool on)
{
    ncd_enable(dlg, kNcdX, on);
    ncd_enable(dlg, kNcdY, on);
}

void ncd_data_init(AppState* app, HWND dlg)
{
    const Settings* s = app->settings;
    const int slot = g_ncd_page.slot, m = ncd_m();
    plat::SetWindowText(dlg, m ? "Mill Data Options" : "Drill Data Options");
    ncd_radio(dlg, kNcdNonModal, kNcdModal, s->export_modal[slot] ? kNcdModal : kNcdNonModal);
    plat::CheckDlgButton(dlg, kNcdT00, s->output.excellon_t00[m] ? 1 : 0);
    ncd_show(dlg, kNcdT00, g_ncd_page.excellon != 0);
    plat::SetDlgItemText(dlg, kNcdUnit, ncd_data_unit(app) == 1 ? "mm" : "inch");
    // The page state outlives a page and nc_output_page does not reset this member. Left at 1 by
    // an earlier page, it would make OK post a clear command for an offset this page never showed
    // as on.
    g_ncd_page.offset_shown = 0;
    ncd_show(dlg, kNcdNote, false);
    if (AlignPin* origin = ncd_tooling_origin(app)) {
        ncd_enable(dlg, kNcdUseOffset, false);
        ncd_data_fields(dlg, false);
        // Excellon output shows the pin's position as the offset, with the box ticked and the note
        // visible. The other types show zeros instead.
        if (g_ncd_page.excellon) {
            plat::CheckDlgButton(dlg, kNcdUseOffset, 1);
            ncd_data_value(app, dlg, kNcdX, origin->x);
            ncd_data_value(app, dlg, kNcdY, origin->y);
            ncd_show(dlg, kNcdNote, true);
        } else {
            ncd_data_value(app, dlg, kNcdX, 0);
            ncd_data_value(app, dlg, kNcdY, 0);
        }
        return;
    }
    const MachineOffset* offset = ncd_level_offset(app);
    // The number member serves as the on switch: mc_10473 stores 1 in it and mc_10474 stores 0 but
    // keeps x and y. The coordinates of an offset that is switched off can therefore still be
    // shown.
    const bool on = offset && offset->number != 0;
    ncd_data_value(app, dlg, kNcdX, offset ? offset->x : 0);
    ncd_data_value(app, dlg, kNcdY, offset ? offset->y : 0);
    if (g_ncd_page.excellon) {
        plat::CheckDlgButton(dlg, kNcdUseOffset, on ? 1 : 0);
        g_ncd_page.offset_shown = on ? 1 : 0;
        ncd_data_fields(dlg, on);
    } else {
        // For the other types the stored coordinates stay visible, but the box is cleared and
        // locked. As offset_shown is still 0, OK neither sets nor clears the offset.
        plat::CheckDlgButton(dlg, kNcdUseOffset, 0);
        ncd_enable(dlg, kNcdUseOffset, false);
        ncd_data_fields(dlg, false);
    }
}

// 1 when a field was refused (the page stays open)
int ncd_data_read(AppState* app, HWND dlg, int id, std::int32_t* value)
{
    // Here 0 means that the field was accepted and *value was read, the reverse of the usual
    // success value in this code.
    if (ui_dlg_read_coord(dlg, id, ncd_data_unit(app), value) == 0)
        return 0;
    plat::SetFocus(plat::GetDlgItem(dlg, id));
    return 1;
}

void ncd_data_ok(AppState* app, HWND dlg)
{
    const Settings* s = app->settings;
    const int slot = g_ncd_page.slot, m = ncd_m();
    // The offset is dealt with before the other settings because it is the one step that can be
    // refused. Returning from here leaves the page open with nothing recorded yet.
    if (!ncd_tooling_origin(app)) {
        if (ncd_checked(dlg, kNcdUseOffset)) {
            std::int32_t x = 0, y = 0;
            // A refused X ends the test at once, so Y is not read and the focus stays on the field
            // that needs correcting.
            if (ncd_data_read(app, dlg, kNcdX, &x) || ncd_data_read(app, dlg, kNcdY, &y))
                return;
            ncd_post(app, kNcdMacOffsetSet[m], x, y);
        } else if (g_ncd_page.offset_shown) {
            // Clearing is posted only when the page opened with the offset on. A box that was off
            // all along, or was ticked and cleared again, needs no command.
            ncd_post(app, kNcdMacOffsetClear[m]);
        }
    }
    const int modal = ncd_checked(dlg, kNcdModal) ? 1 : 0;
    // This setting is indexed by the slot, and one command serves both machines, so the slot goes
    // along as its first argument.
    if (modal != (s->export_modal[slot] ? 1 : 0))
        ncd_post(app, kNcdMacModal, slot, modal);
    const int t00 = ncd_checked(dlg, kNcdT00) ? 1 : 0;
    // On a page for another type the box is hidden but still holds the stored state, so this
    // comparison finds no change.
    if (t00 != (s->output.excellon_t00[m] ? 1 : 0))
        ncd_post(app, kNcdMacT00[m], t00);
    ncd_close_and_offer_defaults(app, dlg);
}

plat::LRESULT ncd_data_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        ncd_data_init(app, dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = int(wp & 0xFFFF);
    if (id == kNcdNonModal || id == kNcdModal) {
        ncd_radio(dlg, kNcdNonModal, kNcdModal, id);
    } else if (id == kNcdT00) {
        ncd_toggle(dlg, id);
    } else if (id == kNcdUseOffset) {
        ncd_toggle(dlg, id);
        // The box is read after the toggle, so ticking it enables X and Y at once and clearing it
        // disables them.
        ncd_data_fields(dlg, ncd_checked(dlg, id));
    } else if (id == kNcdOk) {
        ncd_data_ok(app, dlg);
    } else if (id == kNcdCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    } else {
        // Enter does nothing
        return id == plat::IDOK ? 1 : 0;
    }
    return 1;
}

// ---- the set-up dialogs ----

int ncd_list_id() { return g_ncd_setup.slot == 2 ? kNcdMillList : kNcdDrillList; }

int ncd_selected_type(HWND dlg)
{
    const int i = int(plat::SendDlgItemMessage(dlg, ncd_list_id(), plat::LB_GETCURSEL, 0, 0));
    // The list answers with a negative position when nothing is selected, which becomes -1 here.
    // Position 1 gives type 6.
    return i >= 0 ? i + kNcdExcellon : -1;
}

void ncd_setup_ok(AppState* app, HWND dlg)
{
    const int type = ncd_selected_type(dlg);
    // Without a selected type the dialog stays open and nothing is recorded.
    if (type < 0)
        return;
    // The type is recorded and the design marked modified even when the selection is the type
    // already set, unlike the option pages, which compare first.
    ncd_post(app, kNcdMacFmtType, g_ncd_setup.slot, type);
    app_mark_modified(app);
    plat::EndDialog(dlg, 1);
}

plat::LRESULT ncd_setup_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        for (const char* name : {"Excellon 2", "Sieb & Meyer 1000", "Sieb & Meyer 3000"})
            plat::SendDlgItemMessage(dlg, ncd_list_id(), plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(name));
        const int position = g_ncd_setup.type - kNcdExcellon;
        // A type outside 5 to 7 leaves the list unselected. OK then does nothing until the user
        // picks a type.
        if (position >= 0 && position <= 2)
            plat::SendDlgItemMessage(dlg, ncd_list_id(), plat::LB_SETCURSEL, plat::WPARAM(position), 0);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = int(wp & 0xFFFF), code = int((wp >> 16) & 0xFFFF);
    // The list also sends other notifications under its id, such as selection changes, so the code
    // must be tested as well; only a double click counts as OK.
    if (id == ncd_list_id() && code == plat::LBN_DBLCLK) {
        ncd_setup_ok(app, dlg);
    } else if (id == kNcdHeader || id == kNcdData || id == kNcdTools) {
        const int type = ncd_selected_type(dlg);
        const int page = id == kNcdHeader ? 0 : id == kNcdTools ? 1 : 2;
        // The page opens for the type highlighted now, even though it is not yet recorded, or for
        // the type the dialog was opened with when none is highlighted. Changes confirmed on a
        // page are posted by that page and are not withdrawn if this dialog is then cancelled.
        nc_output_page(app, dlg, page, g_ncd_setup.slot, type < 0 ? g_ncd_setup.type : type);
    } else if (id == kNcdOk) {
        ncd_setup_ok(app, dlg);
    } else if (id == kNcdCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

int nc_output_page(AppState* app, plat::HWND owner, int page, int slot, int type)
{
    // The slot and page are used as array indexes further on, so values outside their ranges stop
    // here. The 0 returned is the same result that Cancel gives.
    if (!app || !app->settings || (slot != 1 && slot != 2) || page < 0 || page > 2)
        return 0;
    // Both members must be set before the dialog opens, since its procedure reads them while
    // handling WM_INITDIALOG.
    g_ncd_page.slot = slot;
    g_ncd_page.excellon = type == kNcdExcellon ? 1 : 0;
    static const char* const kNames[3] = {"DRLHDR_DLG", "DRLTOOLS_DLG", "DRLDATA_DLG"};
    // The procedures and the template names share the page index 0 header, 1 tools, 2 data, which
    // ncd_setup_proc also uses; all must keep the same order.
    static plat::DLGPROC const kProcs[3] = {ncd_header_proc, ncd_tools_proc, ncd_data_proc};
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(ui_dialog_modal(instance, kNames[page], owner, kProcs[page]));
}

int nc_output_setup_dialog(AppState* app, plat::HWND owner, int slot, int type)
{
    if (!app || !app->settings || (slot != 1 && slot != 2))
        return 0;
    g_ncd_setup.slot = slot;
    g_ncd_setup.type = type;
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(ui_dialog_modal(instance, slot == 2 ? "SetupRouterDlg" : "SetupNCDrillDlg", owner, ncd_setup_proc));
}

namespace {

int ncd_setup_command(AppState* app, int slot)
{
    if (!app || !app->settings)
        return 0;
    HWND owner = app->window ? app->window->main : nullptr;
    nc_output_setup_dialog(app, owner, slot, app->settings->formats.type[slot]);
    // The dialog's result is not used: the command counts as done after Cancel as well as after
    // OK.
    if (app->command)
        app->command->done = 1;
    return 1;
}

}  // namespace

int cmd_file_setup_drill_machine(AppState* app) { return ncd_setup_command(app, 1); }

int cmd_file_setup_mill_machine(AppState* app) { return ncd_setup_command(app, 2); }
