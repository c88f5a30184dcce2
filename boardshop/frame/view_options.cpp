// The view options in the design file's settings section ("*VIEWOPTIONS4"
// lines, written and read, with the older keywords), and the view-mode and
// view-options dialogs that post every changed option as a macro command.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "frame/plat_all.h"
#include "poly/poly.h"

using namespace plat;

namespace {

const char kEndMarker[] = "*END_VIEWOPTIONS4";

// The per-editor options saved one value per editor, by keyword stem.
struct VoField {
    // The keyword without its form ending: the reader takes it bare or followed by 1 or 2, and the
    // writer adds 2.
    const char* stem;
    // A pointer to member, so that one loop can read or write any of these options.
    std::int32_t EditorViewOptions::*field;
};
// The table order is also the order of the written lines. An entry added among the first six moves
// the place of the test points unless kVoWriteOrderBeforeTestPoints is raised with it.
const VoField kVoFields[] = {
    {"VIEWFILMBOX", &EditorViewOptions::film_box},
    {"VIEWDETAIL", &EditorViewOptions::circuit_images},
    {"VIEWCENTROIDS", &EditorViewOptions::centroids},
    {"VIEWMERGEDPCB", &EditorViewOptions::merged},
    {"VIEWREPAINT", &EditorViewOptions::min_repaint},
    {"VIEWPSTKMARKER", &EditorViewOptions::padstack_marks},
    {"VIEWPARTOUTLINETOP", &EditorViewOptions::outline_top},
    {"VIEWPARTOUTLINEBOT", &EditorViewOptions::outline_bottom},
};
// the order of the written lines: the test points come after the padstack marks
const int kVoWriteOrderBeforeTestPoints = 6;

// Words of the section; a value word that is the end marker ends the read,
// so a damaged count never reads into the following sections.
struct VoReader {
    std::FILE* file;
    // Once set, word and value fail without touching the file again, which is how a failure deep
    // in a helper also stops the main loop of view_options_read.
    bool ended;

    bool word(char* out, int size)
    {
        if (ended)
            return false;
        // A failed read and an empty word both count as the end of the section.
        if (!dsn_read_word(file, out, size) || !out[0]) {
            ended = true;
            return false;
        }
        if (str_icompare(out, kEndMarker) == 0) {
            ended = true;
            return false;
        }
        return true;
    }

    // the next word as a whole number: another word (a field lost, a value
    // spoilt) is a fault of the load and ends the read
    bool value(std::int32_t* v)
    {
        char w[64];
        if (!word(w, sizeof w))
            return false;
        if (!field_parse_int32(w, kFieldIntegerStrict, v)) {
            dsn_fault(file, "a view option \"%.40s\" is not a whole number", w);
            ended = true;
            return false;
        }
        return true;
    }
};

// Reads one value each for editors 0 to count - 1. Lines of the shorter forms lack editor 6, or 5
// and 6, which then take editor 0's value. If a value fails, those already read stay and the
// copies are not made.
void vo_read_editors(VoReader& r, Settings* st, std::int32_t EditorViewOptions::*field, int count,
                     bool copy_to_5, bool copy_to_6)
{
    for (int e = 0; e < count; ++e) {
        std::int32_t v;
        if (!r.value(&v))
            return;
        st->view_options[e].*field = v;
    }
    if (copy_to_5)
        st->view_options[5].*field = st->view_options[0].*field;
    if (copy_to_6)
        st->view_options[6].*field = st->view_options[0].*field;
}

// A line's count of editors (values past the editors there are are read
// and not kept); a count below 0 is a fault of the load, and reads nothing.
bool vo_count(VoReader& r, std::int32_t* n)
{
    if (!r.value(n))
        return false;
    if (*n < 0)
        dsn_fault(r.file, "a view option line counts %ld editors", long(*n));
    // True even for a negative count: the callers loop from 0 up to n and so read no values.
    return true;
}

void vo_read_counted(VoReader& r, Settings* st, std::int32_t EditorViewOptions::*field)
{
    std::int32_t n;
    if (!vo_count(r, &n))
        return;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t v;
        if (!r.value(&v))
            return;
        // Surplus values still have to be read, or the main loop would take the first of them for
        // a keyword.
        if (i < kEditorCount)
            st->view_options[i].*field = v;
    }
}

// Grouped test points: all tops, then all bottoms, then all thrus.
void vo_read_test_points_grouped(VoReader& r, Settings* st, int editors)
{
    // The kind is the outer loop: with 5 editors the first five values are the tops, and the sixth
    // is the bottom of editor 0.
    for (int which = 0; which < 3; ++which)
        for (int e = 0; e < editors; ++e) {
            std::int32_t v;
            if (!r.value(&v))
                return;
            st->view_options[e].test_points[which] = v;
        }
    // Editors the line does not cover, 5 and 6 or just 6, take editor 0's values; an editor after
    // 6 keeps what it had.
    for (int e = editors; e <= 6; ++e)
        for (int which = 0; which < 3; ++which)
            st->view_options[e].test_points[which] = st->view_options[0].test_points[which];
}

// Steps past n values, each of which must still be a whole number. A count of zero or below reads
// nothing.
void vo_skip(VoReader& r, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) {
        std::int32_t v;
        if (!r.value(&v))
            return;
    }
}

bool vo_write_line(std::FILE* f, const char* keyword, const std::int32_t* values, int n)
{
    if (std::fprintf(f, "%s ", keyword) < 0)
        return false;
    for (int i = 0; i < n; ++i)
        if (std::fprintf(f, " %d", values[i]) < 0)
            return false;
    return std::fprintf(f, "\n") >= 0;
}

}  // namespace

// Returns 0 when all lines are written and 1 on the first failure, so success here is 0 while
// view_options_read returns 1. It writes the option lines only, no section markers.
int view_options_write(AppState* s, std::FILE* f)
{
    Settings* st = s->settings;
    char keyword[40];
    // Sized for the longest line, the test points: a count and three values for each editor.
    std::int32_t values[1 + 3 * kEditorCount];
    auto per_editor = [&](const VoField& fd) {
        values[0] = kEditorCount;
        for (int e = 0; e < kEditorCount; ++e)
            values[1 + e] = st->view_options[e].*fd.field;
        // The ending 2 marks the counted form. VIEWFILMBOX goes out as VIEWFILMBOX2, then the
        // number of editors, then one value each, and comes back through vo_read_counted.
        str_format(keyword, sizeof keyword, "%s2", fd.stem);
        return vo_write_line(f, keyword, values, 1 + kEditorCount);
    };
    for (int i = 0; i < kVoWriteOrderBeforeTestPoints; ++i)
        if (!per_editor(kVoFields[i]))
            return 1;
    // Here the values are grouped by editor: top, bottom and thru of editor 0, then those of
    // editor 1. The bottom of editor 2 lands in values[1 + 3 * 2 + 1], which is values[8].
    values[0] = kEditorCount;
    for (int e = 0; e < kEditorCount; ++e)
        for (int k = 0; k < 3; ++k)
            values[1 + 3 * e + k] = st->view_options[e].test_points[k];
    if (!vo_write_line(f, "VIEWTESTPT4", values, 1 + 3 * kEditorCount))
        return 1;
    for (int i = kVoWriteOrderBeforeTestPoints; i < int(sizeof kVoFields / sizeof kVoFields[0]); ++i)
        if (!per_editor(kVoFields[i]))
            return 1;
    if (!vo_write_line(f, "VIEWMILLPATHDIR", &st->nc_annotate_mill, 1))
        return 1;
    if (!vo_write_line(f, "VIEWDRILLTENT", &st->nc_annotate_drill, 1))
        return 1;
    // Also catches an error that the stream has recorded although each fprintf reported success.
    return std::ferror(f) ? 1 : 0;
}

// Runs until the end marker, the end of the data or a value that cannot be read, and returns 1 in
// each case. Options without a line keep their present values, so defaults have to be in the
// settings beforehand.
int view_options_read(AppState* s, std::FILE* f)
{
    Settings* st = s->settings;
    VoReader r{f, false};
    char w[64];
    while (r.word(w, sizeof w)) {
        bool known = false;
        for (const VoField& fd : kVoFields) {
            int n = str_length(fd.stem);
            // Only the stem is compared here, ignoring case; what follows it picks the form.
            if (str_nicompare(w, fd.stem, n) != 0)
                continue;
            const char* tail = w + n;
            // A bare stem is followed by five values, ending 1 by six, and ending 2 by a count and
            // that many values. With any other ending the search goes on, and the word may end up
            // recorded as unknown.
            if (*tail == 0)
                vo_read_editors(r, st, fd.field, 5, true, true);
            else if (str_equal(tail, "1"))
                vo_read_editors(r, st, fd.field, 6, false, true);
            else if (str_equal(tail, "2"))
                vo_read_counted(r, st, fd.field);
            else
                continue;
            known = true;
            break;
        }
        if (known)
            continue;
        if (str_icompare(w, "VIEWTESTPT") == 0) {
            for (int e = 0; e < 5; ++e) {
                std::int32_t v;
                if (!r.value(&v))
                    break;
                // This form has a single value per editor, which serves top, bottom and thru
                // alike.
                for (int k = 0; k < 3; ++k)
                    st->view_options[e].test_points[k] = v;
            }
            for (int e = 5; e <= 6; ++e)
                for (int k = 0; k < 3; ++k)
                    st->view_options[e].test_points[k] = st->view_options[0].test_points[k];
        } else if (str_icompare(w, "VIEWTESTPT2") == 0) {
            vo_read_test_points_grouped(r, st, 5);
        } else if (str_icompare(w, "VIEWTESTPT3") == 0) {
            vo_read_test_points_grouped(r, st, 6);
        } else if (str_icompare(w, "VIEWTESTPT4") == 0) {
            std::int32_t n;
            if (!vo_count(r, &n))
                break;
            // The break below leaves only the inner loop, so the test of ended is needed to stop
            // the outer one.
            for (std::int32_t i = 0; i < n && !r.ended; ++i)
                for (int k = 0; k < 3; ++k) {
                    std::int32_t v;
                    if (!r.value(&v))
                        break;
                    if (i < kEditorCount)
                        st->view_options[i].test_points[k] = v;
                }
        } else if (str_icompare(w, "VIEWDRILLPATH") == 0 || str_icompare(w, "VIEWDRC") == 0) {
            // No setting takes these values, but they have to be read past so that the next word
            // is a keyword again.
            vo_skip(r, 5);
        } else if (str_icompare(w, "VIEWDRILLPATH1") == 0) {
            vo_skip(r, 6);
        } else if (str_icompare(w, "VIEWDRILLPATH2") == 0) {
            std::int32_t n;
            if (r.value(&n))
                vo_skip(r, n);
        } else if (str_icompare(w, "VIEWMILLPATHDIR") == 0) {
            r.value(&st->nc_annotate_mill);
        } else if (str_icompare(w, "VIEWDRILLTENT") == 0) {
            r.value(&st->nc_annotate_drill);
        } else {
            // the sub-section holds its option lines only: another word is a
            // fault of a design's load (read on its own, it is stepped past)
            dsn_record_unknown(r.file, w);
        }
    }
    return 1;
}

// ---- the view-mode dialog ---------------------------------------------------------------------

namespace {

constexpr int kViewOptionsMcSetVmFill = 10010;
constexpr int kViewOptionsMcSetVmTrans = 10011;

AppState* vo_state(HWND dialog)
{
    return reinterpret_cast<AppState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

// The dialogs toggle their boxes by hand in WM_COMMAND. A box that also toggled itself would be
// flipped twice and seem dead.
void vo_flip(HWND dialog, int id)
{
    CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
}

int vo_checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

// Clicks change only the boxes. OK compares them with the settings and posts a command for each
// difference, then ends with 1 if it posted anything, which tells cmd_view_mode_dialog to redraw.
LRESULT vmode_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // Later messages do not carry this pointer, so it is kept in the window for vo_state.
        SetWindowLongPtr(dialog, DWLP_USER, lp);
        AppState* s = reinterpret_cast<AppState*>(lp);
        ui_window_center(dialog);
        CheckDlgButton(dialog, 2400, s->settings->fill_mode == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, 2401, s->settings->transparent ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    AppState* s = vo_state(dialog);
    switch (LOWORD(wp)) {
    case 2400:
    case 2401:
        vo_flip(dialog, LOWORD(wp));
        return TRUE;
    case IDOK: {
        int issued = 0;
        int fill = vo_checked(dialog, 2400);
        int trans = vo_checked(dialog, 2401);
        // Any fill mode other than 1 counts as unchecked, the same way the box was filled in, so
        // leaving the box alone posts nothing.
        if (fill != (s->settings->fill_mode == 1 ? 1 : 0)) {
            cmd_macro_post(s, kViewOptionsMcSetVmFill, fill, 0, 0, 0, 0, nullptr);
            issued = 1;
        }
        if (trans != (s->settings->transparent ? 1 : 0)) {
            cmd_macro_post(s, kViewOptionsMcSetVmTrans, trans, 0, 0, 0, 0, nullptr);
            issued = 1;
        }
        ui_status_cursor_xy(s);
        EndDialog(dialog, issued);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- the view-options dialog -------------------------------------------------------------------

struct VoDialogState {
    AppState* s;
    // Says whether the dialog has boxes 1001 and 1006. It must agree with the template chosen in
    // cmd_view_options_dialog, since it decides whether those boxes are filled and read.
    bool panel_form;
};

// Macro commands of the options: per editor and for all editors.
struct VoPost {
    int control;  // check box, or the first radio button of a group
    int radio;    // 1: a group of three radio buttons, value = index
    // The first is posted when the current editor's value has changed, the second when box 1501 is
    // checked.
    int id, all_id;
};
const VoPost kVoPosts[] = {
    {1004, 0, 10209, 11097},  // minimize repaint
    {1003, 0, 10204, 11098},  // part centroid
    {1002, 0, 10203, 11099},  // merged databases
    {1005, 0, 10305, 11101},  // padstack designators
    {1201, 0, 10582, 11102},  // test points top
    {1202, 0, 10583, 11103},  // bottom
    {1203, 0, 10584, 11104},  // thru
    {1301, 1, 10484, 11105},  // top part outlines
    {1411, 1, 10485, 11106},  // bottom part outlines
};
constexpr int kMcViewPanel = 10201, kMcViewPanelAll = 11100;
constexpr int kMcNcMill = 11107, kMcNcDrill = 11108;

// Gives the stored value behind a control, both to fill the dialog and to find what has changed.
// 1301 and 1411 stand for their whole radio groups. Box 1006 gives 0 when there is no panel, as
// does a control not listed.
int vo_current(AppState* s, int control)
{
    const Settings* st = s->settings;
    const EditorViewOptions& o = st->view_options[s->current_editor];
    switch (control) {
    case 1001: return o.circuit_images;
    case 1002: return o.merged;
    case 1003: return o.centroids;
    case 1004: return o.min_repaint;
    case 1005: return o.padstack_marks;
    case 1006: return s->panel ? pnl_bitblt_flag(s->panel) : 0;
    case 1101: return st->nc_annotate_mill;
    case 1102: return st->nc_annotate_drill;
    case 1201: return o.test_points[0];
    case 1202: return o.test_points[1];
    case 1203: return o.test_points[2];
    case 1301: return o.outline_top;
    case 1411: return o.outline_bottom;
    }
    return 0;
}

// A radio group gives the offset of its checked button: 1303 checked in the group from 1301 gives
// 2. With none checked the result is 0.
int vo_read(HWND dialog, int control, int radio)
{
    if (!radio)
        return vo_checked(dialog, control);
    for (int i = 0; i < 3; ++i)
        if (vo_checked(dialog, control + i))
            return i;
    return 0;
}

void vo_apply(HWND dialog, VoDialogState* d)
{
    AppState* s = d->s;
    const bool all = vo_checked(dialog, 1501);
    int values[sizeof kVoPosts / sizeof kVoPosts[0]];
    // Every control is read before EndDialog, so the posting below works from plain values and no
    // longer needs the dialog.
    for (std::size_t i = 0; i < sizeof kVoPosts / sizeof kVoPosts[0]; ++i)
        values[i] = vo_read(dialog, kVoPosts[i].control, kVoPosts[i].radio);
    // Without the panel form these boxes do not take part; the 0 is only a filler and is not
    // posted.
    int images = d->panel_form ? vo_checked(dialog, 1001) : 0;
    int bitblt = d->panel_form ? vo_checked(dialog, 1006) : 0;
    int mill = vo_checked(dialog, 1101), drill = vo_checked(dialog, 1102);
    EndDialog(dialog, 1);
    if (d->panel_form) {
        // With box 1501 checked the value is posted even when unchanged, because the comparison
        // sees only the current editor and the others may differ.
        if (all)
            cmd_macro_post(s, kMcViewPanelAll, images, 0, 0, 0, 0, nullptr);
        else if (images != vo_current(s, 1001))
            cmd_macro_post(s, kMcViewPanel, images, 0, 0, 0, 0, nullptr);
        // This flag belongs to the panel rather than to the view options, so it is set directly
        // instead of being posted.
        if (s->panel) {
            pnl_set_bitblt_flag(s->panel, bitblt);
            pnl_refresh(s->panel);
        }
    }
    for (std::size_t i = 0; i < sizeof kVoPosts / sizeof kVoPosts[0]; ++i) {
        const VoPost& p = kVoPosts[i];
        if (all)
            cmd_macro_post(s, p.all_id, values[i], 0, 0, 0, 0, nullptr);
        else if (values[i] != vo_current(s, p.control))
            cmd_macro_post(s, p.id, values[i], 0, 0, 0, 0, nullptr);
    }
    // Both NC settings are shared by the editors, so they are posted only when changed, whatever
    // box 1501 says.
    if (mill != vo_current(s, 1101))
        cmd_macro_post(s, kMcNcMill, mill, 0, 0, 0, 0, nullptr);
    if (drill != vo_current(s, 1102))
        cmd_macro_post(s, kMcNcDrill, drill, 0, 0, 0, 0, nullptr);
}

LRESULT voption_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lp);
        VoDialogState* d = reinterpret_cast<VoDialogState*>(lp);
        AppState* s = d->s;
        ui_window_center(dialog);
        // The boxes found in both forms of the dialog. The radio groups are set further down, and
        // 1501 is not a stored option, so it is not filled in.
        static const int kChecks[] = {1002, 1003, 1004, 1005, 1101, 1102, 1201, 1202, 1203};
        if (d->panel_form) {
            CheckDlgButton(dialog, 1001, vo_current(s, 1001) ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, 1006, vo_current(s, 1006) ? BST_CHECKED : BST_UNCHECKED);
        }
        for (int id : kChecks)
            CheckDlgButton(dialog, id, vo_current(s, id) ? BST_CHECKED : BST_UNCHECKED);
        int top = vo_current(s, 1301), bottom = vo_current(s, 1411);
        // A stored value outside 0 to 2 matches no button of the group, so the group is then left
        // alone; 2 checks button 1303.
        if (top >= 0 && top <= 2)
            CheckRadioButton(dialog, 1301, 1303, 1301 + top);
        if (bottom >= 0 && bottom <= 2)
            CheckRadioButton(dialog, 1411, 1413, 1411 + bottom);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    VoDialogState* d = reinterpret_cast<VoDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
    int id = LOWORD(wp);
    // The buttons of a group are switched here by hand, checking the clicked one and clearing the
    // other two.
    if (id >= 1301 && id <= 1303) {
        CheckRadioButton(dialog, 1301, 1303, id);
        return TRUE;
    }
    if (id >= 1411 && id <= 1413) {
        CheckRadioButton(dialog, 1411, 1413, id);
        return TRUE;
    }
    switch (id) {
    case 1001: case 1002: case 1003: case 1004: case 1005: case 1006:
    case 1101: case 1102: case 1201: case 1202: case 1203: case 1501:
        vo_flip(dialog, id);
        return TRUE;
    case IDOK:
    // Controls 1601 and 1602 act like OK and Cancel.
    case 1601:
        vo_apply(dialog, d);
        return TRUE;
    case IDCANCEL:
    case 1602:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int cmd_view_mode_dialog(AppState* s, int, int, int)
{
    ui_feedback_erase(s);
    ui_status_message(s, "VMODE: Select...");
    LRESULT r = ui_dialog_modal_param(s->window->instance, "VMODE_DLG", s->window->main, vmode_proc,
                                      reinterpret_cast<LPARAM>(s));
    // Positive only when OK posted at least one change; Cancel and an OK without changes both end
    // with 0.
    if (r > 0)
        ui_redraw_view(s);
    s->command->done = 1;
    ui_cursor_to_view_center(s);
    ui_feedback_redraw(s);
    return 1;
}

int cmd_view_options_dialog(AppState* s, int, int, int)
{
    ui_feedback_erase(s);
    ui_status_message(s, "VIEW OPTION: Select...");
    // A playing macro opens no dialog, so it does not stop to wait for the user; the command just
    // finishes.
    if (!s->command->macro_running) {
        int e = s->current_editor;
        // The dialog keeps the address of this local, which holds only because the call is modal
        // and returns after the dialog has closed. The panel form is used in the panel editor, and
        // in the NC editor when that was entered from the panel.
        VoDialogState d{s, e == kEditorPanel || (e == kEditorNc && nc_entered_from_panel(s))};
        ui_dialog_modal_param(s->window->instance, d.panel_form ? "VOPTION_PANEL_DLG" : "VOPTION_DLG",
                              s->window->main, voption_proc, reinterpret_cast<LPARAM>(&d));
    }
    s->command->done = 1;
    ui_feedback_redraw(s);
    return 1;
}
