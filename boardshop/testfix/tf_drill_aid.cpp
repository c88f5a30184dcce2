// The fixture drill calculation aid: two forms of one dialog that help to
// fill the drill table "Test Fixture Drill Tools". Form 1 suggests drills
// for a probe or stiffener definition leaning through a trial plate; form 2
// lists the pin holes no drill serves and brackets them into drill sizes.
// The drills collected reach the table through "bn_adddrill@" on OK.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kDaAddDrill = 10679;  // "bn_adddrill@"

// What the open dialog works on (one at a time, program-wide).
struct DaState {
    // Both dialog procedures read the design from here, so it has to be set before either dialog
    // opens.
    AppState* app = nullptr;
    int form = 0;          // 1 from probes, 2 from undrilled holes
    ListHead existing{};   // DrillSize: the drill table's sizes at opening
    ListHead added{};      // DrillSize: the new drills collected
    std::int32_t drlin_size = 0;  // TFDRLIN_DLG's answer
} da;

std::string da_text(HWND dlg, int id)
{
    char text[256] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

void da_set(HWND dlg, int id, const char* text) { SetDlgItemText(dlg, id, text); }

LRESULT da_send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return SendDlgItemMessage(dlg, id, msg, wp, lp);
}

void da_add_line(HWND dlg, int id, const char* text) { da_send(dlg, id, LB_ADDSTRING, 0, LPARAM(text)); }

std::string da_line(HWND dlg, int id, int index)
{
    char text[256] = "";
    // LB_GETTEXT takes no buffer size, so the length is asked for first. A line of 256 characters
    // or more comes back as empty text.
    if (da_send(dlg, id, LB_GETTEXTLEN, WPARAM(index)) < LRESULT(sizeof text))
        da_send(dlg, id, LB_GETTEXT, WPARAM(index), LPARAM(text));
    return text;
}

// the selected lines' indexes in list order
std::vector<int> da_selected(HWND dlg, int id)
{
    const int n = int(da_send(dlg, id, LB_GETSELCOUNT));
    // LB_GETSELCOUNT answers LB_ERR, a negative number, for a single-selection list box; that
    // yields an empty result, as does having nothing selected.
    std::vector<int> out(n > 0 ? n : 0);
    if (n > 0)
        da_send(dlg, id, LB_GETSELITEMS, WPARAM(n), LPARAM(out.data()));
    return out;
}

// For LB_SETSEL an index of -1 means every line. The message works on multiple-selection list
// boxes only.
void da_select_all(HWND dlg, int id) { da_send(dlg, id, LB_SETSEL, TRUE, LPARAM(-1)); }

int da_info(const char* text) { return ui_message_box_style(nullptr, text, "Info", MB_OK); }

FixtureRule* da_rule() { return tf_rule_of(da.app); }

// A size's drill: among the existing drills, else among the new ones; 0 none.
std::int32_t da_drill_for(std::int32_t d, ListHead* list)
{
    return tf_drill_size_pick(list, d, tf_rule_min_oversize(da_rule()), tf_rule_max_oversize(da_rule()));
}

// The drill table comes first, then the drills collected in this dialog, so a hole counts as
// served as soon as a fitting drill has been collected. The result is the drill's size, or 0 when
// neither list has one within the rule's oversize limits.
std::int32_t da_available(std::int32_t d)
{
    const std::int32_t s = da_drill_for(d, &da.existing);
    return s ? s : da_drill_for(d, &da.added);
}

// a whole number of the current unit at or below the size
std::int32_t da_floor_unit(std::int32_t size)
{
    // Rounds down in the unit the user sees, not in database units: with mils as the unit, 41.7
    // gives 41. The same size can therefore round differently after a change of unit.
    return unit_to_db_cur(da.app, std::floor(unit_from_db_cur(da.app, size)));
}

void da_add_new_drill(std::int32_t size)
{
    // A size is collected once, however many angles or holes ask for it, so da_ok posts one
    // command per size.
    if (!tf_drill_size_has(&da.added, size))
        tf_drill_size_append(&da.added, size);
}

// The list box is rebuilt from da.added, which is the real record. da_delete later turns the text
// shown here back into a size.
void da_fill_new_drills(HWND dlg)
{
    da_send(dlg, 1009, LB_RESETCONTENT);
    for (auto* d = static_cast<DrillSize*>(da.added.first); d; d = d->next)
        da_add_line(dlg, 1009, unit_format_db_cur(da.app, d->size));
}

// Delete is enabled only while there is a collected drill to remove.
void da_sync_del(HWND dlg) { EnableWindow(GetDlgItem(dlg, 1012), da.added.first ? TRUE : FALSE); }

void da_undrilled_pins(HWND dlg, ListHead* pins, const char* side)
{
    for (auto* pin = pins ? static_cast<ProbePin*>(pins->first) : nullptr; pin; pin = pin->next)
        for (auto* h = pin->holes ? static_cast<PinHole*>(pin->holes->first) : nullptr; h; h = h->next) {
            if (da_available(h->diameter))
                continue;
            char line[200];
            // The size shown is the hole plus the minimum oversize, and it must stay the first
            // word of the line because da_bracket reads it back from there. The plate number is an
            // integer division, so plate ids 6 and 7 both show as 3.
            std::snprintf(line, sizeof line, "%s   PROBE:%d PLT:%d SIDE:%s",
                          unit_format_db_cur(da.app, h->diameter + tf_rule_min_oversize(da_rule())),
                          int(pin->pindef_id), int(h->plate_id / 2), side);
            // Many pins make the same hole in the same plate. A line is added only if no identical
            // one is there, so it stands for all holes that share size, definition, plate and
            // side.
            if (da_send(dlg, 1006, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(line)) == LB_ERR)
                da_add_line(dlg, 1006, line);
        }
}

void da_fill_undrilled(HWND dlg)
{
    // Both forms come through here from da_init and da_refresh; a dialog without this list box has
    // nothing to fill.
    if (!GetDlgItem(dlg, 1006))
        return;
    da_send(dlg, 1006, LB_RESETCONTENT);
    ui_flash(da.app, "Searching fixture holes without drills...");
    Fixture* top = tf_top_fixture(da.app);
    Fixture* bottom = tf_bottom_fixture(da.app);
    da_undrilled_pins(dlg, tf_fixture_probes(top), "Top");
    da_undrilled_pins(dlg, tf_fixture_stiffeners(top), "Top");
    da_undrilled_pins(dlg, tf_fixture_probes(bottom), "Bottom");
    da_undrilled_pins(dlg, tf_fixture_stiffeners(bottom), "Bottom");
    ui_flash_close(da.app);
    // All holes start out selected, so bracketing straight away covers the whole list.
    da_select_all(dlg, 1006);
}

void da_fill_definitions(HWND dlg)
{
    da_send(dlg, 1008, LB_RESETCONTENT);
    const struct {
        ListHead* list;
        const char* tag;
    } lists[] = {{tf_rule_probe_defs(da_rule()), "PROBE:"}, {tf_rule_stiffener_defs(da_rule()), "TOOL:"}};
    for (const auto& l : lists)
        for (auto* def = l.list ? static_cast<ProbeDef*>(l.list->first) : nullptr; def; def = def->next) {
            char line[160];
            // da_suggest scans this text to find the definition again, so the tag, the id and the
            // spaces around the dash must agree with its sscanf format.
            std::snprintf(line, sizeof line, "%s %d - %s", l.tag, int(def->id),
                          unit_format_db_cur(da.app, def->shaftdia));
            da_add_line(dlg, 1008, line);
        }
}

// the distinct thicknesses of the drilled plates, top fixture then bottom
void da_fill_thicknesses(HWND dlg)
{
    da_send(dlg, 1007, LB_RESETCONTENT);
    for (Fixture* f : {tf_top_fixture(da.app), tf_bottom_fixture(da.app)})
        for (auto* p = f ? static_cast<FixturePlate*>(f->plates.first) : nullptr; p; p = p->next) {
            // Plates of type 4 don't offer a thickness.
            if (p->type == 4)
                continue;
            const char* text = unit_format_db_cur(da.app, p->thick);
            // Thicknesses are compared as formatted text, so two plates whose values look the same
            // in the current unit share one line. da_suggest parses that text, not the plate's own
            // value.
            if (da_send(dlg, 1007, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)) == LB_ERR)
                da_add_line(dlg, 1007, text);
        }
}

// The suggestion lines of form 1 for the chosen definition and thickness.
// quiet: a refresh after a change, which says nothing about missing choices.
void da_suggest(HWND dlg, bool quiet)
{
    // The old suggestions go first, so when a choice is missing the list ends up empty and doesn't
    // show lines for another definition or plate.
    da_send(dlg, 1005, LB_RESETCONTENT);
    const int thick_index = int(da_send(dlg, 1007, LB_GETCURSEL));
    if (thick_index < 0) {
        if (!quiet)
            da_info("Please select plate thickness(s).");
        return;
    }
    const int def_index = int(da_send(dlg, 1008, LB_GETCURSEL));
    if (def_index < 0) {
        if (!quiet)
            da_info("Please select probe and various deflection angles");
        return;
    }
    AppState* app = da.app;
    // the trial plate: one Board plate over the data extents
    ListHead plates{};
    // The trial plate is a separate list, not part of either fixture, and is freed at the end. It
    // spans the whole design's extents and takes its thickness from the chosen line.
    FixturePlate* plate = tf_plate_new();
    Box extents{};
    sel_all_extents(app, &extents);
    tf_plate_set_dimension(plate, extents.minx, extents.maxy, extents.maxx, extents.miny);
    plate->thick = unit_parse_to_db_cur(app, da_line(dlg, 1007, thick_index).c_str());
    tf_plate_append(&plates, plate);
    tf_plates_assign_types(&plates);
    // Set after the types have been assigned to the list, so that type 1 is what the hole
    // calculation sees.
    tf_plate_set_type(plate, 1);
    // the definition named by the line
    char tag[32] = "";
    int def_id = 0;
    char shaft[64] = "";
    // The tag tells which of the two lists the id belongs to, since probes and stiffeners are
    // numbered separately and both can have an id 1.
    std::sscanf(da_line(dlg, 1008, def_index).c_str(), "%31s %d - %63s", tag, &def_id, shaft);
    ListHead* defs = std::strncmp(tag, "PROBE:", 5) == 0 ? tf_rule_probe_defs(da_rule())
                                                        : tf_rule_stiffener_defs(da_rule());
    ProbeDef* def = tf_pindef_find(defs, def_id);
    // This is a count of whole degrees starting at 0, so a maximum deflection of 4.6 rounds to 5
    // and tries 0, 1, 2, 3 and 4. If the definition isn't found, 5.0 is assumed, with the same
    // result.
    const int angles = int((def ? def->maxdeflection : 5.0) + 0.5);
    const double total = double(tf_plates_total_thick(&plates));
    // The trial pins must not become undoable edits. The matching undo_pop_recording stands after
    // the pins are cleared, so no return may be added in between.
    undo_suspend_and_clear(app);
    ListHead pins{};
    for (int a = 0; a < angles; ++a) {
        ProbePin* pin = tf_pin_new();
        pin->tip_x = pin->tip_y = 0;
        // The pin's top is shifted sideways by thickness times the tangent of the angle, cut to a
        // whole database unit. For a plate 1000 units thick, 0 degrees gives 0 and 4 degrees gives
        // 69 (69.9 truncated).
        pin->top_x = std::int32_t(std::trunc(total * std::tan(a * M_PI / 180.0)));
        pin->top_y = 0;
        pin->id = a + 1;
        pin->side = 3;
        pin->pindef_id = def_id;
        // The holes are worked out from the pin's tip, top and definition id, so those fields have
        // to be set before this call.
        tf_pin_plate_holes(defs, &plates, pin);
        tf_pin_calc_bbox(app, pin);
        tf_pin_append(app, &pins, pin);
    }
    const std::int32_t min_over = tf_rule_min_oversize(da_rule());
    // The angle is not stored in the pin but counted again along the list, which works because the
    // pins were created and appended in order of angle from 0.
    int a = 0;
    for (auto* pin = static_cast<ProbePin*>(pins.first); pin; pin = pin->next, ++a)
        for (auto* h = pin->holes ? static_cast<PinHole*>(pin->holes->first) : nullptr; h; h = h->next) {
            const std::int32_t available = da_available(h->diameter);
            // Always the next whole unit above hole plus minimum oversize: in mils, a 40.3 hole
            // with an oversize of 1 gives 41.3, floor 41, plus 1, so 42. An exact 41 also gives
            // 42.
            const std::int32_t suggested = da_floor_unit(h->diameter + min_over) + unit_to_db_cur(app, 1.0);
            std::string hole = unit_format_db_cur(app, h->diameter);
            std::string avail = available ? unit_format_db_cur(app, available) : "N/A";
            char line[256];
            // da_add_suggested scans this line back, so it must keep four fields with a spaced
            // dash between them. "N/A" fills the third field so that the suggested size remains
            // the fourth.
            std::snprintf(line, sizeof line, "%d -     %s -    %s -    %s", a, hole.c_str(), avail.c_str(),
                          unit_format_db_cur(app, suggested));
            da_add_line(dlg, 1005, line);
        }
    // The pins are cleared while recording is still suspended, so that their removal leaves no
    // undo record either.
    tf_pins_clear(app, &pins);
    undo_pop_recording();
    tf_plates_clear(&plates);
}

void da_refresh(HWND dlg)
{
    // The suggestion list is enabled only after a thickness has been chosen, so before that there
    // is nothing to recompute. A newly collected or deleted drill can change both the available
    // sizes shown and the set of undrilled holes.
    if (da.form == 1 && IsWindowEnabled(GetDlgItem(dlg, 1005)))
        da_suggest(dlg, true);
    da_fill_new_drills(dlg);
    da_fill_undrilled(dlg);
    da_sync_del(dlg);
}

void da_free_lists()
{
    tf_drill_sizes_clear(&da.existing);
    tf_drill_sizes_clear(&da.added);
}

void da_init(HWND dlg)
{
    ui_window_center(dlg);
    da_set(dlg, 1001, unit_name_cur(da.app));
    // The bracket field starts at the largest value that da_bracket_left accepts.
    da_set(dlg, 1018, unit_format_db_cur(da.app, tf_rule_max_oversize(da_rule())));
    // The lists are program-wide, so they are emptied before being loaded. Both must be ready
    // before the undrilled holes are filled in, since da_available looks through them.
    da_free_lists();
    tf_drill_sizes_from_table(&da.existing, tf_drill_table(da.app));
    da_fill_new_drills(dlg);
    da_fill_undrilled(dlg);
    da_fill_definitions(dlg);
    da_set(dlg, 1021, "Tip: click to select probe size");
    da_set(dlg, 1022, "");
    da_set(dlg, 1023, "");
    // The user is led from definition to thickness to suggestions; each list is enabled by the
    // handler of the choice before it.
    EnableWindow(GetDlgItem(dlg, 1007), FALSE);
    EnableWindow(GetDlgItem(dlg, 1005), FALSE);
    da_sync_del(dlg);
}

// ---- command handlers ----

LRESULT da_definition_chosen(HWND dlg, int, LPARAM, int code)
{
    if (code != LBN_SELCHANGE || da.form != 1)
        return 0;
    da_set(dlg, 1022, "Tip: click to select plate thickness");
    da_set(dlg, 1021, "");
    da_set(dlg, 1023, "");
    EnableWindow(GetDlgItem(dlg, 1007), TRUE);
    // Refilling the list also drops the selected thickness, so one has to be picked again before
    // da_suggest can run for the new definition.
    da_fill_thicknesses(dlg);
    return 1;
}

LRESULT da_thickness_chosen(HWND dlg, int, LPARAM, int code)
{
    if (code != LBN_SELCHANGE || da.form != 1)
        return 0;
    da_set(dlg, 1023, "Tip: Select drills to be added and click on <Add Suggested Drills>");
    da_set(dlg, 1022, "");
    da_set(dlg, 1021, "");
    EnableWindow(GetDlgItem(dlg, 1005), TRUE);
    // Called with quiet off, because here the user has just made a choice and should be told if
    // the other one is missing.
    da_suggest(dlg, false);
    return 1;
}

LRESULT da_add_suggested(HWND dlg)
{
    for (int index : da_selected(dlg, 1005)) {
        int angle = 0;
        char hole[64] = "", avail[64] = "", suggested[64] = "";
        // A line counts only if all four fields are read, and only the last one is used. Several
        // angles often suggest the same size, which da_add_new_drill then keeps once.
        if (std::sscanf(da_line(dlg, 1005, index).c_str(), "%d - %63s - %63s - %63s", &angle, hole, avail,
                        suggested) == 4)
            da_add_new_drill(unit_parse_to_db_cur(da.app, suggested));
    }
    da_refresh(dlg);
    return 1;
}

LRESULT da_bracket_left(HWND dlg, int, LPARAM, int code)
{
    // Checked when the field loses the focus, in form 2 only. Both limits themselves are accepted;
    // a value outside them is replaced by the maximum oversize and the focus returns to the field.
    if (code != EN_KILLFOCUS || da.form != 2)
        return 0;
    const std::int32_t b = unit_parse_to_db_cur(da.app, da_text(dlg, 1018).c_str());
    const std::int32_t lo = tf_rule_min_oversize(da_rule());
    const std::int32_t hi = tf_rule_max_oversize(da_rule());
    if (b >= lo && b <= hi)
        return 1;
    const std::string min_text = unit_format_db_cur(da.app, lo);
    const std::string max_text = unit_format_db_cur(da.app, hi);
    char text[400];
    std::snprintf(text, sizeof text,
                  "Please enter bracket value greater than minimum oversize: %s \nand less than maximum oversize %s. "
                  "\nThey can be modified in Config->Drill Rule.",
                  min_text.c_str(), max_text.c_str());
    da_info(text);
    da_set(dlg, 1018, max_text.c_str());
    SetFocus(GetDlgItem(dlg, 1018));
    return 1;
}

// Groups the selected holes, in list order, into as few drills as the bracket allows. With a
// bracket of 3 and sizes 40.5, 42 and 44, the first gives floor(43.5) = 43, 42 is covered by it,
// and 44 opens a new one at 47.
LRESULT da_bracket(HWND dlg)
{
    const std::int32_t b = unit_parse_to_db_cur(da.app, da_text(dlg, 1018).c_str());
    // A separate flag marks the first size, so that no value of top has to stand for "none yet".
    bool have_top = false;
    std::int32_t top = 0;
    for (int index : da_selected(dlg, 1006)) {
        char size[64] = "";
        if (std::sscanf(da_line(dlg, 1006, index).c_str(), "%63s", size) != 1)
            continue;
        const std::int32_t h = unit_parse_to_db_cur(da.app, size);
        if (have_top && h <= top)
            continue;
        top = da_floor_unit(h + b);
        have_top = true;
        da_add_line(dlg, 1019, unit_format_db_cur(da.app, top));
    }
    da_select_all(dlg, 1019);
    return 1;
}

LRESULT da_add_brackets(HWND dlg)
{
    // The chosen lines are read before da_refresh, and each goes through the duplicate check, so a
    // bracket size already collected changes nothing.
    for (int index : da_selected(dlg, 1019))
        da_add_new_drill(unit_parse_to_db_cur(da.app, da_line(dlg, 1019, index).c_str()));
    da_refresh(dlg);
    return 1;
}

LRESULT da_add(HWND dlg)
{
    // The answer is read only on a result of 1; after Cancel da.drlin_size still holds the number
    // from an earlier use.
    if (tf_drlin_dialog(da.app, dlg) == 1)
        da_add_new_drill(da.drlin_size);
    da_refresh(dlg);
    return 1;
}

LRESULT da_delete(HWND dlg)
{
    const std::vector<int> chosen = da_selected(dlg, 1009);
    if (chosen.empty()) {
        da_info("Please select drill to be deleted");
        return 1;
    }
    // The list box isn't touched inside the loop, so the selected indexes stay valid until
    // da_refresh rebuilds it. Only collected drills can be removed here; the sizes from the drill
    // table are in the other list.
    for (int index : chosen) {
        const std::int32_t size = unit_parse_to_db_cur(da.app, da_line(dlg, 1009, index).c_str());
        if (DrillSize* node = tf_drill_size_find(&da.added, size))
            tf_drill_size_remove(&da.added, node);
    }
    da_refresh(dlg);
    return 1;
}

LRESULT da_ok(HWND dlg)
{
    // The dialog doesn't write to the drill table itself: it posts one command for each collected
    // size above 0. The list is freed only after the loop, as its nodes are read here.
    for (auto* d = static_cast<DrillSize*>(da.added.first); d; d = d->next)
        if (d->size > 0)
            cmd_macro_post(da.app, kDaAddDrill, d->size, 0, 0, 0, 0, "");
    da_free_lists();
    EndDialog(dlg, 1);
    return 1;
}

LRESULT da_cancel(HWND dlg)
{
    da_free_lists();
    EndDialog(dlg, 0);
    return 1;
}

// Windows sends IDCANCEL for the Escape key and the close box. Reporting it as handled without
// ending the dialog keeps the collected drills from being lost by a stray key; Cancel has its own
// button.
LRESULT da_escape(HWND) { return 1; }

// Rows marked 0 have their handler in the first handler column, rows marked 2 in the last, where
// it also gets the notification code. The row of zeros ends the table and must stay last.
const DialogCommandRow kDaCommands[] = {
    {1008, 2, nullptr, nullptr, da_definition_chosen},
    {1007, 2, nullptr, nullptr, da_thickness_chosen},
    {1011, 0, da_add_suggested, nullptr, nullptr},
    {1018, 2, nullptr, nullptr, da_bracket_left},
    {1017, 0, da_bracket, nullptr, nullptr},
    {1020, 0, da_add_brackets, nullptr, nullptr},
    {1016, 0, da_add, nullptr, nullptr},
    {1012, 0, da_delete, nullptr, nullptr},
    {1013, 0, da_ok, nullptr, nullptr},
    {1014, 0, da_cancel, nullptr, nullptr},
    {IDOK, 0, [](HWND dlg) -> LRESULT { return ui_dlg_next_ctl(dlg); }, nullptr, nullptr},
    {IDCANCEL, 0, da_escape, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT da_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        da_init(dlg);
        return 1;
    case WM_COMMAND:
        // HIWORD(wp) carries the notification code, which the list and edit handlers compare with
        // LBN_SELCHANGE or EN_KILLFOCUS.
        return ui_dialog_command_dispatch(kDaCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- TFDRLIN_DLG ----

LRESULT dl_ok(HWND dlg)
{
    const std::int32_t size = unit_parse_to_db_cur(da.app, da_text(dlg, 2001).c_str());
    // A size below 1 database unit is refused by leaving the dialog open, without a message. The
    // answer is stored before the dialog ends, so it is there for the caller as soon as 1 is
    // returned.
    if (size < 1)
        return 1;
    da.drlin_size = size;
    EndDialog(dlg, 1);
    return 1;
}

LRESULT dl_left(HWND dlg, int, LPARAM, int code)
{
    // Only a negative value is wiped on leaving the field. Zero may stand for the moment, and
    // dl_ok turns it down.
    if (code == EN_KILLFOCUS && unit_parse_to_db_cur(da.app, da_text(dlg, 2001).c_str()) < 0) {
        da_set(dlg, 2001, "");
        SetFocus(GetDlgItem(dlg, 2001));
    }
    return 1;
}

const DialogCommandRow kDlCommands[] = {
    {2001, 2, nullptr, nullptr, dl_left},
    {2003, 0, dl_ok, nullptr, nullptr},
    {2004, 0, [](HWND dlg) -> LRESULT { EndDialog(dlg, 0); return 1; }, nullptr, nullptr},
    {IDOK, 0, [](HWND dlg) -> LRESULT { return ui_dlg_next_ctl(dlg); }, nullptr, nullptr},
    {IDCANCEL, 0, da_escape, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT dl_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        da_set(dlg, 2002, unit_name_cur(da.app));
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kDlCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

// Meaningful right after tf_drlin_dialog has returned 1; Cancel leaves the previous answer in
// place.
std::int32_t tf_drlin_size() { return da.drlin_size; }

int tf_drlin_dialog(AppState* app, HWND owner)
{
    // This dialog can be opened on its own as well as from the drill aid, so it sets the design
    // itself.
    da.app = app;
    return DialogBoxParam(nullptr, "TFDRLIN_DLG", owner, dl_proc, 0) == 1 ? 1 : 0;
}

int tf_drlcalc_run(HWND window, int form)
{
    if (form != 1 && form != 2)
        return 0;
    AppState* app = app_state_of_window(window);
    if (!app)
        return 0;
    da.app = app;
    da.form = form;
    const char* name = form == 1 ? "TFDRLFROMPROBES_DLG" : "TFDRLFROMUNDRLEDS_DLG";
    const LRESULT result = DialogBoxParam(nullptr, name, window, da_proc, 0);
    // OK and Cancel have already emptied the lists; this covers a dialog that ended, or failed to
    // open, without going through either.
    da_free_lists();
    return result == 1 ? 1 : 0;
}

// The command opens form 1 only. Form 2 is reached by calling tf_drlcalc_run with 2.
int tf_drlcalc_cmd(AppState* app)
{
    if (tf_fixture_ready_probes(app, tf_top_fixture(app)) ||
        tf_fixture_ready_stiffeners(app, tf_bottom_fixture(app)))
        return tf_drlcalc_run(app && app->window ? app->window->main : nullptr, 1);
    da_info("There is fixture partially defined or none defined.");
    return 0;
}
