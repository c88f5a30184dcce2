// The Notes dialog (CAM|Info|Notes): the design's notes listed with the
// selected one's text; every change goes through the notes' macro commands,
// so that a recorded macro repeats it. The name dialog and the edit dialog
// with text import and export.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

// The ids have to agree with the controls in the NOTES_DLG, NOTE_NAME_DLG and EDIT_NOTE_DLG
// templates. kNdText is used in two of them: the text display of the Notes dialog and the edit box
// of the edit dialog.
constexpr int kNdList = 500;
constexpr int kNdAdd = 501;
constexpr int kNdDelete = 502;
constexpr int kNdEdit = 503;
constexpr int kNdName = 504;
constexpr int kNdText = 1013;
constexpr int kNdPrint = 1286;
constexpr int kNdPrintAll = 1501;
constexpr int kNdExport = 1502;
constexpr int kNdImport = 1503;
constexpr int kNdRename = 1504;
constexpr int kNdClose = 1998;
constexpr int kNdTextLimit = 65536;  // the edit box and an imported file together
const char* const kNdCaption = "Notes Dialog";

// Numbers passed to cmd_macro_post; they have to match the commands the macro processor knows.
constexpr int kMcStartNote = 10433;
constexpr int kMcAddNoteLine = 10434;
constexpr int kMcPrintNote = 10435;
constexpr int kMcPrintAllNotes = 10436;
constexpr int kMcClearNote = 10437;
constexpr int kMcCopyNote = 10438;
constexpr int kMcDeleteNote = 10439;

// The one instance is shared by the three dialog procedures, since DialogBox hands them no
// parameter. `name` carries the proposed name into the name dialog and the accepted one out;
// `edit_name` tells the edit dialog which note to load and write back. Only one Notes dialog can
// therefore be open at a time.
struct NotesDialogState {
    AppState* app;
    HWND window;
    char name[80];
    bool rename;      // the name dialog shows the current name
    std::string edit_name;
};
NotesDialogState g_nd{};

std::string nd_text_of(Note* note)
{
    std::string text;
    for (NoteLine* l = note_first_line(note); l; l = note_line_next(l)) {
        // The break goes before every line but the first, so lines "a" and "b" give "a\r\nb" with
        // no break at the end. An edit control needs the CR LF pair to show a new line.
        if (l != note_first_line(note))
            text += "\r\n";
        text += note_line_of(l);
    }
    return text;
}

// the selected entry's name, empty for none
std::string nd_selected(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kNdList);
    // LB_ERR means no selection, as in an empty list.
    const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR)
        return "";
    char name[512] = "";
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(name));
    return name;
}

// Has to be called after each selection made by code, because LB_SETCURSEL sends no LBN_SELCHANGE.
// With no selection, or a name no longer among the notes, the text is cleared.
void nd_show_selected(HWND dialog)
{
    const std::string name = nd_selected(dialog);
    Note* note = name.empty() ? nullptr : note_find(notes_list(g_nd.app), name.c_str(), nullptr);
    SetDlgItemText(dialog, kNdText, note ? nd_text_of(note).c_str() : "");
}

void nd_fill(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kNdList);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (Note* n = notes_first(g_nd.app); n; n = note_next(n))
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(note_name(n)));
    // In a design without notes this selects nothing, and the next call then empties the text.
    SendMessage(list, LB_SETCURSEL, 0, 0);
    nd_show_selected(dialog);
}

bool nd_need_selection(const std::string& name)
{
    if (!name.empty())
        return true;
    ui_message_box(g_nd.app, "No note selected", kNdCaption);
    return false;
}

// ---- the name dialog ------------------------------------------------------------------

LRESULT nd_name_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        // One less than the buffer, so that a name of 79 characters still has room for its
        // terminator.
        SendDlgItemMessage(dialog, kNdName, EM_LIMITTEXT, sizeof g_nd.name - 1, 0);
        SetDlgItemText(dialog, kNdName, g_nd.name);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            char name[sizeof g_nd.name] = "";
            GetDlgItemText(dialog, kNdName, name, int(sizeof name));
            // Returning without EndDialog keeps the dialog open for another try.
            if (!*name)
                return TRUE;
            // During a rename the old note still exists, so its unchanged name is refused here
            // too; Cancel is the way to keep it.
            if (note_find(notes_list(g_nd.app), name, nullptr)) {
                ui_message_box(g_nd.app, "Name already in use; enter new name", kNdCaption);
                return TRUE;
            }
            // Written only once the name is accepted, so a cancelled dialog leaves the proposal in
            // place.
            str_copy_n(g_nd.name, name, int(sizeof g_nd.name));
            EndDialog(dialog, 1);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// True only for an accepted name: Cancel ends with 0 and a dialog that could not be opened gives
// -1.
bool nd_ask_name(HWND owner)
{
    return DialogBox(nullptr, "NOTE_NAME_DLG", owner, nd_name_proc) == 1;
}

// ---- the edit dialog ------------------------------------------------------------------

// The text of the file at the edit box's selection; refused when both reach
// the limit together.
void nd_import(HWND dialog)
{
    const char* chosen = ui_file_dialog_modal(g_nd.app, dialog, 1037, 0);
    if (!chosen || !*chosen)
        return;
    std::FILE* file = std::fopen(chosen, "rb");
    if (!file)
        return;
    std::string content;
    char buffer[4096];
    std::size_t n;
    // Reading stops once the limit is reached, so a huge file is not loaded whole. Sixteen full
    // buffers make 65536 bytes; the seventeenth is read but not appended. Content cut short this
    // way has reached the limit and is refused below, so a partial file is never inserted.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && content.size() < std::size_t(kNdTextLimit))
        content.append(buffer, n);
    std::fclose(file);
    // Without this an empty file would replace the selected text with nothing.
    if (content.empty())
        return;
    const int have = GetWindowTextLength(GetDlgItem(dialog, kNdText));
    // Selected text counts although it is about to be replaced. With 60000 characters in the box a
    // file of 5535 bytes fits, and one of 5536 is refused.
    if (have + int(content.size()) >= kNdTextLimit) {
        ui_message_box(g_nd.app, "Combined file size too large", kNdCaption);
        return;
    }
    SendDlgItemMessage(dialog, kNdText, EM_REPLACESEL, TRUE, LPARAM(content.c_str()));
}

std::string nd_edit_text(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, kNdText);
    // One more than the length for the terminator, which GetWindowText counts in its size
    // argument.
    std::vector<char> text(std::size_t(GetWindowTextLength(edit)) + 1, '\0');
    GetWindowText(edit, text.data(), int(text.size()));
    return text.data();
}

// Lines end at a carriage return, a line feed or both.
std::vector<std::string> nd_split_lines(const std::string& text)
{
    // "a\r\n\r\nb" gives "a", "" and "b": blank lines inside the text are kept.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Skips the line feed of a pair, which would otherwise count as a further empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A break at the very end adds no empty last line, and empty text gives no lines at all.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void nd_export(HWND dialog)
{
    std::string text = nd_edit_text(dialog);
    DWORD start = 0, end = 0;
    SendDlgItemMessage(dialog, kNdText, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // With a selection only that part is exported, otherwise the whole text. The offsets count
    // both characters of a CR LF pair, as `text` does.
    if (end > start && end <= text.size())
        text = text.substr(start, end - start);
    const char* chosen = ui_file_dialog_modal(g_nd.app, dialog, 1037, 1);
    if (!chosen || !*chosen)
        return;
    std::FILE* file = std::fopen(chosen, "w");
    if (!file)
        return;
    for (const std::string& line : nd_split_lines(text))
        std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

// Rewrites the whole note: its old lines are cleared, then the box's lines are added one by one.
// nd_edit has checked that the note exists before opening the dialog.
void nd_edit_ok(HWND dialog)
{
    const std::string text = nd_edit_text(dialog);
    Note* note = note_find(notes_list(g_nd.app), g_nd.edit_name.c_str(), nullptr);
    // "clearnote@" also makes the note current; a note without lines is
    // made current directly
    if (note_first_line(note))
        cmd_macro_post(g_nd.app, kMcClearNote, 0, 0, 0, 0, 0, g_nd.edit_name.c_str());
    else
        note_make_current(note);
    // These commands carry no note name, so the right note must already be current, and they must
    // be posted in line order.
    for (const std::string& line : nd_split_lines(text))
        cmd_macro_post(g_nd.app, kMcAddNoteLine, 0, 0, 0, 0, 0, line.c_str());
    EndDialog(dialog, 1);
}

LRESULT nd_edit_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dialog);
        SetWindowText(dialog, g_nd.edit_name.c_str());
        // EM_LIMITTEXT restrains only what the user enters; a longer note set below is not cut.
        SendDlgItemMessage(dialog, kNdText, EM_LIMITTEXT, kNdTextLimit, 0);
        Note* note = note_find(notes_list(g_nd.app), g_nd.edit_name.c_str(), nullptr);
        SetDlgItemText(dialog, kNdText, note ? nd_text_of(note).c_str() : "");
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: nd_edit_ok(dialog); break;
        // Nothing is posted before OK, so Cancel drops typed and imported text alike.
        case IDCANCEL: EndDialog(dialog, 0); break;
        case kNdImport: nd_import(dialog); break;
        case kNdExport: nd_export(dialog); break;
        default: break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void nd_edit(HWND dialog, const std::string& name)
{
    // Set before the dialog opens, since its WM_INITDIALOG reads it.
    g_nd.edit_name = name;
    if (!note_find(notes_list(g_nd.app), name.c_str(), nullptr))
        return;
    DialogBox(nullptr, "EDIT_NOTE_DLG", dialog, nd_edit_proc);
    nd_show_selected(dialog);
}

// ---- the Notes dialog ------------------------------------------------------------------

void nd_add(HWND dialog)
{
    note_unique_name(g_nd.app, g_nd.name);
    g_nd.rename = false;
    if (!nd_ask_name(dialog))
        return;
    // nd_edit looks the new note up right away, so the command must have taken effect when this
    // call returns.
    cmd_macro_post(g_nd.app, kMcStartNote, 0, 0, 0, 0, 0, g_nd.name);
    HWND list = GetDlgItem(dialog, kNdList);
    // The returned index is used because a sorted list may place the entry anywhere.
    const LRESULT i = SendMessage(list, LB_ADDSTRING, 0, LPARAM(g_nd.name));
    SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
    nd_show_selected(dialog);
    // The note already exists here; cancelling the edit leaves it without lines.
    nd_edit(dialog, g_nd.name);
}

void nd_delete(HWND dialog)
{
    const std::string name = nd_selected(dialog);
    if (!nd_need_selection(name))
        return;
    char question[160];
    std::snprintf(question, sizeof question, "Delete note: %s?", name.c_str());
    if (ui_message_box_style(g_nd.app, question, kNdCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    cmd_macro_post(g_nd.app, kMcDeleteNote, 0, 0, 0, 0, 0, name.c_str());
    HWND list = GetDlgItem(dialog, kNdList);
    const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    SendMessage(list, LB_DELETESTRING, WPARAM(i), 0);
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    // The following note moves into the freed row and is selected. Deleting row 1 of 3 selects row
    // 1 again; deleting row 2 of 3 leaves two rows, so row 1 is taken.
    if (count > 0)
        SendMessage(list, LB_SETCURSEL, WPARAM(i < count ? i : i - 1), 0);
    nd_show_selected(dialog);
}

void nd_rename(HWND dialog)
{
    const std::string old_name = nd_selected(dialog);
    if (!nd_need_selection(old_name))
        return;
    // `old_name` stays a separate copy, because the name dialog overwrites this buffer with the
    // new name.
    str_copy_n(g_nd.name, old_name.c_str(), int(sizeof g_nd.name));
    g_nd.rename = true;
    if (!nd_ask_name(dialog))
        return;
    // A rename is three commands: start the new note, copy the old one into it, delete the old
    // one. The copy names only its source, so it relies on the note just started, and it must come
    // before the delete.
    cmd_macro_post(g_nd.app, kMcStartNote, 0, 0, 0, 0, 0, g_nd.name);
    cmd_macro_post(g_nd.app, kMcCopyNote, 0, 0, 0, 0, 0, old_name.c_str());
    cmd_macro_post(g_nd.app, kMcDeleteNote, 0, 0, 0, 0, 0, old_name.c_str());
    HWND list = GetDlgItem(dialog, kNdList);
    const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    SendMessage(list, LB_DELETESTRING, WPARAM(i), 0);
    // LB_INSERTSTRING does not sort, so the renamed note keeps its row.
    SendMessage(list, LB_INSERTSTRING, WPARAM(i), LPARAM(g_nd.name));
    SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
    nd_show_selected(dialog);
}

LRESULT nd_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        g_nd.window = dialog;
        notes_print_owner(dialog);
        nd_fill(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kNdList:
            if (HIWORD(wp) == LBN_SELCHANGE)
                nd_show_selected(dialog);
            else if (HIWORD(wp) == LBN_DBLCLK && !nd_selected(dialog).empty())
                nd_edit(dialog, nd_selected(dialog));
            break;
        case kNdAdd: nd_add(dialog); break;
        case kNdDelete: nd_delete(dialog); break;
        case kNdRename: nd_rename(dialog); break;
        case kNdEdit: {
            const std::string name = nd_selected(dialog);
            if (nd_need_selection(name))
                nd_edit(dialog, name);
            break;
        }
        case kNdPrint: {
            const std::string name = nd_selected(dialog);
            if (nd_need_selection(name))
                cmd_macro_post(g_nd.app, kMcPrintNote, 0, 0, 0, 0, 0, name.c_str());
            break;
        }
        case kNdPrintAll:
            if (notes_first(g_nd.app))
                cmd_macro_post(g_nd.app, kMcPrintAllNotes, 0, 0, 0, 0, 0, "");
            else
                ui_message_box(g_nd.app, "No notes present in design", kNdCaption);
            break;
        case kNdClose:
        // Esc and the title bar's close button arrive as IDCANCEL and need the same cleanup:
        // printing must not keep an owner window that is about to vanish.
        case IDCANCEL:
            notes_print_owner(nullptr);
            g_nd.window = nullptr;
            EndDialog(dialog, 1);
            break;
        default:
            break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int notes_dialog(AppState* app)
{
    g_nd = NotesDialogState{};
    g_nd.app = app;
    ui_dialog_modal(app->window ? app->window->instance : nullptr, "NOTES_DLG",
                    app->window ? app->window->main : nullptr, nd_proc);
    // Drops the pointers and names of the closed dialog.
    g_nd = NotesDialogState{};
    return 1;
}

int cmd_info_notes(AppState* app)
{
    // A playing macro must not stop at a modal dialog; the recorded note commands do the work
    // themselves.
    if (app->command && app->command->macro_running)
        return 1;
    ui_feedback_erase(app);
    notes_dialog(app);
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
    return 1;
}
