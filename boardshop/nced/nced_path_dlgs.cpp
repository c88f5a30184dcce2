// The NC path property dialogs, one per path kind (mill path, drill path,
// drilled text, slot, circle, operator message), and the drill path dialog
// as Change Drill Hit uses it. Each shows the path's properties; OK posts one
// setting macro command per difference (the first opening an undo step with
// a snapshot of the path), so a recorded macro replays the change.
#include <cstdio>
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "display/draw/mode_draw.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "nced/nced_dlg_util.h"

using namespace plat;

namespace {

constexpr const char* kPdCaption = "Change Path Properties";
constexpr int kPdTool = 1001, kPdFeed = 1002, kPdFeedUnit = 1003, kPdPilot = 1004;
constexpr int kPdNone = 1005, kPdRight = 1006, kPdLeft = 1007;
constexpr int kPdMilledForm = 1011, kPdDrilledForm = 1012, kPdMillPathForm = 1013;
constexpr int kPdRadius = 1014, kPdRadiusUnit = 1015, kPdInside = 1016, kPdOutside = 1017;
constexpr int kPdHorizontal = 1018, kPdVertical = 1019, kPdText = 1020;
constexpr int kPdOk = 1021, kPdCancel = 1022;
constexpr int kPdPlatedRadio = 1024, kPdSecondRadio = 1025, kPdNetWarning = 1026;
// The edit fields take at most this many characters, and the buffers that read them add 8, so the
// terminator has room.
constexpr int kPdTextChars = 256;
// Largest radius accepted, in database units; the limit itself still passes the test in
// pd_read_radius.
constexpr std::int32_t kPdRadiusLimit = 715000000;

// Macro commands the dialogs post.
constexpr int kMcToolRef = 10757, kMcPilot = 10758, kMcComp = 10759, kMcFeed = 10760, kMcType = 10761,
              kMcRadius = 10762, kMcSide = 10763, kMcText = 10764, kMcTextDir = 10765, kMcMessage = 10825,
              kMcDrillHit = 10773;

// The open dialog's path and what its fields last accepted.
struct PdState {
    AppState* app = nullptr;
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    NcToolTable* table = nullptr;
    bool drill_hit = false;      // the Change Drill Hit form of the drill dialog
    // While this is set, pd_proc swallows WM_COMMAND, so notifications caused by the code's own
    // writes or message boxes do not run a handler inside another.
    bool busy = false;           // a handler is writing fields
    // pd_post sets it with the first change and pd_ok clears it, so one OK opens at most one undo
    // step.
    bool posted = false;         // this OK posted a change
    std::int32_t radius = 0;     // the radius field as last accepted
    std::string text;            // the text field as last accepted
    std::string refused_feed;    // a feed text already refused (refused again quietly)
};
// Shared by the handlers below and refilled by pd_run for each dialog. There is one copy, so a
// second dialog of this kind must not be opened while one is up.
PdState g_pd;

int pd_mm() { return nced_units_mm(g_pd.app); }

std::string pd_field(HWND dlg, int id)
{
    char text[kPdTextChars + 8] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

void pd_set(HWND dlg, int id, const char* text)
{
    // Setting an edit field's text notifies the dialog before SetDlgItemText returns; busy keeps
    // pd_proc from treating that as user input.
    g_pd.busy = true;
    SetDlgItemText(dlg, id, text);
    g_pd.busy = false;
}

bool pd_checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void pd_enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); }

// ---- posting -------------------------------------------------------------------------

void pd_post(int id, int a1, int a2, const char* text)
{
    // The snapshot and the drawing with mode 6 need the path with its old values, so they come
    // ahead of the first command. Later posts of the same OK skip this block and fall into the
    // same undo step.
    if (!g_pd.posted) {
        undo_begin_step(g_pd.app);
        undo_record_nc_path(g_pd.app, g_pd.layer, g_pd.path);
        draw_nc_path(g_pd.app, g_pd.layer, g_pd.path, 6);
        g_pd.posted = true;
    }
    cmd_macro_post(g_pd.app, id, a1, a2, 0, 0, 0, text);
}

// After an OK that posted: the path (when it still exists) expanded and drawn.
void pd_after_posts()
{
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    // A type command may have replaced the slot or circle with a new mill path. The properties
    // path then differs from g_pd.path, which may be freed, so the pointer is compared and not
    // followed. The replacement has already expanded and drawn itself.
    if (g_pd.posted && nced_props_path(g_pd.app, &layer, &path) && path == g_pd.path) {
        nc_path_expand(g_pd.app, layer, path);
        draw_nc_path(g_pd.app, layer, path, 0);
    }
}

void pd_post_tool(HWND dlg)
{
    // The choice is compared with the path's own tool, so an OK without a change posts nothing and
    // opens no undo step.
    const int tool = nced_tool_list_read(dlg, kPdTool);
    if (tool != g_pd.path->tool)
        pd_post(kMcToolRef, tool, 0, nullptr);
}

void pd_post_pilot(HWND dlg)
{
    // The drilled form of a slot or circle empties and disables this list; reading it then would
    // post a pilot tool nobody chose.
    if (!IsWindowEnabled(GetDlgItem(dlg, kPdPilot)))
        return;
    const int tool = nced_tool_list_read(dlg, kPdPilot);
    if (tool != g_pd.path->pilot_tool)
        pd_post(kMcPilot, tool, 0, nullptr);
}

// ---- feed rate ---------------------------------------------------------------------------

void pd_show_feed(HWND dlg, std::int32_t stored)
{
    char text[64];
    // A stored 0 means the tool's own rate and is shown as words. pd_read_feed compares with the
    // same words to get 0 back, so the two spellings must stay equal.
    pd_set(dlg, kPdFeed, stored == 0 ? "Tool Default" : nced_rate_text(g_pd.app, pd_mm(), stored, text, sizeof text));
    SetDlgItemText(dlg, kPdFeedUnit, nced_rate_caption(g_pd.app, pd_mm()));
}

// The feed field read in the rate unit shown; false after a refusal (the
// message shown, the focus back on the field).
bool pd_read_feed(HWND dlg, std::int32_t* out)
{
    char text[64] = {};
    GetDlgItemText(dlg, kPdFeed, text, sizeof text);
    str_trim(text);
    // A blank field counts as the tool's default too, and is rewritten with the words so the user
    // sees what was understood.
    if (!text[0] || std::strcmp(text, "Tool Default") == 0) {
        *out = 0;
        pd_show_feed(dlg, 0);
        return true;
    }
    // Leaving the field by a click on OK reads it twice: once for the lost focus, once for OK. The
    // second read of the same refused text fails without another message, and OK still stops.
    if (g_pd.refused_feed == text)
        return false;
    double entry = 0;
    // A message box opened during the read takes the focus from the field, and the EN_KILLFOCUS
    // this sends would start a second read inside this one.
    g_pd.busy = true;
    const int read = ui_dlg_read_real(dlg, kPdFeed, &entry);
    g_pd.busy = false;
    if (read != 0) {
        g_pd.refused_feed = text;
        return false;
    }
    // The entry does not fit the stored form. The message quotes the largest 32-bit value,
    // 2147483647, converted to the unit on screen, so the limit reads in the unit the user typed.
    if (!nced_rate_to_stored(g_pd.app, pd_mm(), entry, out)) {
        g_pd.refused_feed = text;
        char message[200];
        std::snprintf(message, sizeof message, "Value is invalid - value has exceeded maximum feed rate of %1.3f %s!",
                      nced_rate_from_stored(g_pd.app, pd_mm(), 2147483647.0), nced_rate_caption(g_pd.app, pd_mm()));
        g_pd.busy = true;
        ui_message_box(g_pd.app, message, kPdCaption);
        SetFocus(GetDlgItem(dlg, kPdFeed));
        g_pd.busy = false;
        return false;
    }
    // The accepted rate is written back from its stored form, so the field shows the value that
    // will be posted and not the typing.
    pd_show_feed(dlg, *out);
    return true;
}

// The feed rate posted when it differs; false when the field was refused.
bool pd_post_feed(HWND dlg)
{
    // A disabled feed field is no refusal: the path keeps its rate and the caller carries on.
    if (!IsWindowEnabled(GetDlgItem(dlg, kPdFeed)))
        return true;
    std::int32_t feed = 0;
    if (!pd_read_feed(dlg, &feed))
        return false;
    if (feed != g_pd.path->feed_rate)
        pd_post(kMcFeed, feed, 0, nullptr);
    return true;
}

// ---- mill path -----------------------------------------------------------------------------

int pd_comp_mode(HWND dlg) { return pd_checked(dlg, kPdRight) ? 2 : pd_checked(dlg, kPdLeft) ? 1 : 0; }

void pd_mill_init(HWND dlg)
{
    NcPath* p = g_pd.path;
    nced_tool_list_fill(g_pd.app, dlg, kPdTool, g_pd.table, kNcedListMill, p->tool);
    // The pilot tool is selected only when the path has pilot holes switched on; otherwise entry 0
    // is asked for, whatever tool number the path still holds.
    nced_tool_list_fill(g_pd.app, dlg, kPdPilot, g_pd.table, kNcedListPilot, p->pilot_holes ? p->pilot_tool : 0);
    // comp_side is 2 for right, 1 for left and 0 for none, the same coding pd_comp_mode reads back
    // from the buttons.
    CheckDlgButton(dlg, p->comp_side == 2 ? kPdRight : p->comp_side == 1 ? kPdLeft : kPdNone, BST_CHECKED);
    nced_comp_index_fill(g_pd.app, dlg, g_pd.table, p->comp_index);
    // An index has no meaning without a compensation side, so its list is usable only when a side
    // is chosen.
    nced_comp_index_enable(dlg, g_pd.table, p->comp_side != 0);
    pd_show_feed(dlg, p->feed_rate);
}

// The errors the chosen tool and compensation would give, as the question's
// lines; empty when none (or the table lacks the tool).
std::string pd_mill_errors(int tool, int side, int index)
{
    // Without the tool there is no size to check with; the empty result lets pd_mill_ok go on
    // without a question.
    NcTool* t = nc_tool_find(g_pd.table, tool);
    if (!t)
        return "";
    // The check runs with the tool size and offset being tried, handed over as arguments, so the
    // path keeps its present settings until the user has answered.
    const std::int32_t offset = nc_comp_signed_offset(g_pd.table, tool, index, side);
    const int kinds = nced_mill_check_quiet(g_pd.app, g_pd.layer, g_pd.path, t->size, side, offset);
    // The result is a set of bits, and the lines come in table order, not bit order: 3 gives the
    // cross-over line first and then the imploded arc line.
    static const struct {
        int bit;
        const char* line;
    } kPdErrorLines[] = {{2, "Path cross-overs"}, {1, "Imploded arc(s)"}, {4, "Invalid mill tabs"}};
    std::string lines;
    for (const auto& e : kPdErrorLines)
        if (kinds & e.bit)
            lines += std::string("     ") + e.line + "\n";
    return lines;
}

// Reads and checks the fields first, then asks about errors, then posts. A refused feed rate
// returns before the first post, so the dialog stays open with the path unchanged.
void pd_mill_ok(HWND dlg)
{
    const int tool = nced_tool_list_read(dlg, kPdTool);
    const int side = pd_comp_mode(dlg);
    // Without a side the index counts as 0, and a negative read becomes 0 as well. This matches
    // what mc_nc_set_path_compensation stores, so the comparison below sees no false difference.
    int index = side ? nced_comp_index_read(dlg, g_pd.table) : 0;
    if (index < 0)
        index = 0;
    std::int32_t feed = 0;
    if (IsWindowEnabled(GetDlgItem(dlg, kPdFeed)) && !pd_read_feed(dlg, &feed))
        return;
    const std::string errors = pd_mill_errors(tool, side, index);
    bool apply = true;
    if (!errors.empty()) {
        const std::string text =
            "The specified changes will result in the following errors:\n\n" + errors + "\nApply changes anyway?";
        // Answering No holds back the tool and the compensation, the two settings the errors come
        // from.
        apply = ui_ask_yes_no(g_pd.app, text.c_str(), kPdCaption) == kAnswerYes;
    }
    if (apply) {
        pd_post_tool(dlg);
        if (side != g_pd.path->comp_side || index != g_pd.path->comp_index)
            pd_post(kMcComp, side, index, nullptr);
    }
    // The pilot tool and the feed rate play no part in the error check, so they are posted
    // whatever the answer was.
    pd_post_pilot(dlg);
    pd_post_feed(dlg);
    pd_after_posts();
    // After a No the dialog stays open for another choice. Clearing posted makes the next OK take
    // its own undo step and a new snapshot.
    if (apply)
        EndDialog(dlg, 1);
    else
        g_pd.posted = false;
}

// ---- drill path ----------------------------------------------------------------------------

void pd_drill_init(HWND dlg)
{
    if (g_pd.drill_hit)
        SetWindowText(dlg, "Change Drill Hit");
    nced_tool_list_fill(g_pd.app, dlg, kPdTool, g_pd.table, kNcedListDrill, g_pd.path->tool);
    // The warning appears only when the board has at least one net.
    SetDlgItemText(dlg, kPdNetWarning,
                   net_first(g_pd.app) ? "WARNING: Changing the drill plating property may compromise nets!" : "");
    // Layer subtype 1 labels the second button Unplated, any other Tented. The label is the sole
    // difference: pd_drill_ok reads the button as kind 3 either way.
    SetDlgItemText(dlg, kPdSecondRadio, lyr_nc_subtype(g_pd.layer) == 1 ? "Unplated" : "Tented");
    CheckDlgButton(dlg, g_pd.path->kind == 2 ? kPdPlatedRadio : kPdSecondRadio, BST_CHECKED);
}

void pd_drill_ok(HWND dlg)
{
    const int kind = pd_checked(dlg, kPdPlatedRadio) ? 2 : 3;
    // Change Drill Hit sends tool and plating together in one command and skips pd_post, so no
    // undo step is opened and no path is drawn here. Changing a plated hit from tool 4 to tool 6
    // posts 6 and 1; making it unplated as well posts 6 and 0.
    if (g_pd.drill_hit) {
        const int tool = nced_tool_list_read(dlg, kPdTool);
        if (tool != g_pd.path->tool || kind != g_pd.path->kind)
            cmd_macro_post(g_pd.app, kMcDrillHit, tool, kind == 2 ? 1 : 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 1);
        return;
    }
    // The tool goes out before the kind. The tool command moves derived holes to a drill path of
    // the kind this path has at that moment, so swapping the two posts would change where they go.
    pd_post_tool(dlg);
    if (kind != g_pd.path->kind)
        pd_post(kMcType, kind, 0, nullptr);
    pd_after_posts();
    EndDialog(dlg, 1);
}

// ---- drilled text --------------------------------------------------------------------------

void pd_text_init(HWND dlg)
{
    nced_tool_list_fill(g_pd.app, dlg, kPdTool, g_pd.table, kNcedListDrill, g_pd.path->tool);
    CheckDlgButton(dlg, nc_path_vertical(g_pd.path) ? kPdVertical : kPdHorizontal, BST_CHECKED);
    SendDlgItemMessage(dlg, kPdText, EM_LIMITTEXT, kPdTextChars, 0);
    const char* text = nc_path_text(g_pd.path);
    // A path without text counts as empty here and in the comparison at OK, so a null pointer does
    // not pass for a change.
    g_pd.text = text ? text : "";
    pd_set(dlg, kPdText, g_pd.text.c_str());
}

// The text field tested for drilling: the tested text kept, or the path's
// text back.
void pd_text_check(HWND dlg)
{
    char text[kPdTextChars + 8] = {};
    GetDlgItemText(dlg, kPdText, text, sizeof text);
    // A text already accepted is not tested again, so leaving the field and then pressing OK asks
    // about the same characters once.
    if (g_pd.text == text)
        return;
    char rejected[kPdTextChars * 5 + 8] = {};
    const int result = nced_text_drillable(g_pd.app, text, rejected, sizeof rejected);
    const char* original = nc_path_text(g_pd.path);
    // The boxes below take the focus from the field; busy keeps that from starting this check
    // again.
    g_pd.busy = true;
    // Result 0 keeps the typed text, 1 reports it and restores the old one, and 2 leaves the
    // choice to the user, where OK keeps the text with its undrillable characters.
    bool keep = result == 0;
    if (result == 1) {
        ui_message_box(g_pd.app,
                       "Current text does not exist or contains no drillable characters!\nOriginal text will be "
                       "restored.",
                       kPdCaption);
    } else if (result == 2) {
        char message[kPdTextChars * 5 + 200];
        std::snprintf(message, sizeof message,
                      "The following characters cannot be drilled by the assigned drill machine:\n\n%s\n\nThe "
                      "characters will be displayed as spaces!",
                      rejected);
        keep = ui_ask_ok_cancel(g_pd.app, message, kPdCaption) == 0;
    }
    g_pd.busy = false;
    // A refusal goes back to the text stored in the path, not to the last accepted one. With AB in
    // the path and ABC accepted since, refusing the next entry shows AB again.
    g_pd.text = keep ? text : original ? original : "";
    pd_set(dlg, kPdText, g_pd.text.c_str());
}

void pd_text_ok(HWND dlg)
{
    // Pressing Enter runs OK without the field losing the focus, so the text has to be checked
    // here as well.
    pd_text_check(dlg);
    pd_post_tool(dlg);
    const bool vertical = pd_checked(dlg, kPdVertical);
    // The stored direction is reduced to true or false first, so any nonzero value equals a
    // checked Vertical button.
    if (vertical != (nc_path_vertical(g_pd.path) != 0))
        pd_post(kMcTextDir, vertical ? 1 : 0, 0, nullptr);
    const char* stored = nc_path_text(g_pd.path);
    if (g_pd.text != (stored ? stored : ""))
        pd_post(kMcText, 0, 0, g_pd.text.c_str());
    pd_after_posts();
    EndDialog(dlg, 1);
}

// ---- slots and circles ---------------------------------------------------------------------

bool pd_circle() { return g_pd.path->kind == 7 || g_pd.path->kind == 8; }

// The forms the layer's table offers, and the chosen form's tool lists,
// pilot list, feed field and (circles) circle type.
void pd_form_show(HWND dlg)
{
    NcToolTable* table = g_pd.table;
    // Table kind 2 offers the milled forms, 3 the drilled form, and 1 whichever of them it has
    // tools for. A layer without a table is treated as kind 1.
    const int kind = table ? table->kind : 1;
    const bool mills = kind != 3 && nced_tool_list_any(table, kNcedListMill);
    const bool drills = kind != 2 && nced_tool_list_any(table, kNcedListDrill);
    // A kind 2 table enables the milled forms even while it has no tools. A kind 1 table with
    // drills but no mills leaves just the drilled form enabled.
    pd_enable(dlg, kPdMilledForm, kind == 2 || (kind == 1 && mills));
    pd_enable(dlg, kPdMillPathForm, kind == 2 || (kind == 1 && mills));
    pd_enable(dlg, kPdDrilledForm, kind == 3 || (kind == 1 && drills));
    // The form comes from the radio buttons and not from the path, so one of them must be checked
    // before this runs.
    const bool drilled = pd_checked(dlg, kPdDrilledForm);
    NcPath* p = g_pd.path;
    nced_tool_list_fill(g_pd.app, dlg, kPdTool, table, drilled ? kNcedListDrill : kNcedListMill, p->tool);
    if (drilled) {
        // A drilled form has neither pilot holes nor a feed rate of its own. Disabling both fields
        // matters beyond their look: pd_post_pilot and pd_post_feed skip a disabled field, so the
        // path's values survive.
        SendDlgItemMessage(dlg, kPdPilot, CB_RESETCONTENT, 0, 0);
        pd_enable(dlg, kPdPilot, false);
        pd_set(dlg, kPdFeed, "");
        pd_enable(dlg, kPdFeed, false);
    } else {
        // Going back to a milled form fills in the path's stored pilot tool and feed rate; what
        // was typed before the switch is dropped.
        nced_tool_list_fill(g_pd.app, dlg, kPdPilot, table, kNcedListPilot, p->pilot_holes ? p->pilot_tool : 0);
        pd_enable(dlg, kPdFeed, true);
        pd_show_feed(dlg, p->feed_rate);
    }
    if (!pd_circle())
        return;
    int outside = 0, direction = 0;
    nc_path_circle_flags(p, &outside, &direction);
    // A drilled circle is shown as inside whatever its flag says, with both buttons locked. For a
    // circle stored as outside, OK therefore posts side 0 along with the drilled type.
    CheckDlgButton(dlg, kPdInside, drilled || !outside ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kPdOutside, !drilled && outside ? BST_CHECKED : BST_UNCHECKED);
    pd_enable(dlg, kPdInside, !drilled);
    pd_enable(dlg, kPdOutside, !drilled);
}

void pd_show_radius(HWND dlg)
{
    pd_set(dlg, kPdRadius, unit_format_db_cur_trimmed(g_pd.app, g_pd.radius));
}

// The radius field read as a length in the current unit; a text that is no
// length, or a negative one, shows the accepted radius again.
void pd_read_radius(HWND dlg)
{
    const std::string text = pd_field(dlg, kPdRadius);
    double probe = 0;
    // The probe turns away text that does not begin with a number, such as abc, before the unit
    // conversion sees it.
    if (std::sscanf(text.c_str(), "%lf", &probe) == 1) {
        const std::int32_t v = unit_parse_to_db(text.c_str(), pd_mm());
        // Zero is accepted; a negative, out of range or too large length leaves g_pd.radius alone.
        // No message is shown.
        if (!unit_out_of_range() && v >= 0 && v <= kPdRadiusLimit)
            g_pd.radius = v;
    }
    // Runs after success and failure alike: a good entry appears in its standard form, a bad one
    // gives way to the last accepted radius.
    pd_show_radius(dlg);
}

void pd_shape_init(HWND dlg)
{
    NcPath* p = g_pd.path;
    // The form button must be set before pd_form_show, which picks the tool lists by it. Kinds 5
    // and 7 are the milled slot and circle, 6 and 8 the drilled ones.
    CheckDlgButton(dlg, p->kind == 5 || p->kind == 7 ? kPdMilledForm : kPdDrilledForm, BST_CHECKED);
    if (pd_circle()) {
        DbPoint c{};
        // Starting from the path's own radius means an untouched field compares equal at OK and
        // posts nothing.
        nc_path_circle(p, &c, &g_pd.radius);
        pd_show_radius(dlg);
        SetDlgItemText(dlg, kPdRadiusUnit, pd_mm() ? "MM" : "Mil");
    }
    pd_form_show(dlg);
}

void pd_shape_ok(HWND dlg)
{
    const bool circle = pd_circle();
    // The feed rate is tested ahead of the posts, so a refused one leaves the dialog open with
    // nothing changed.
    if (IsWindowEnabled(GetDlgItem(dlg, kPdFeed))) {
        std::int32_t feed = 0;
        if (!pd_read_feed(dlg, &feed))
            return;
    }
    pd_post_tool(dlg);
    pd_post_pilot(dlg);
    pd_post_feed(dlg);
    if (circle) {
        // Picks up a radius typed just before Enter, which brings no focus change.
        pd_read_radius(dlg);
        DbPoint c{};
        std::int32_t radius = 0;
        nc_path_circle(g_pd.path, &c, &radius);
        if (g_pd.radius != radius)
            pd_post(kMcRadius, g_pd.radius, 0, nullptr);
        int outside = 0, direction = 0;
        nc_path_circle_flags(g_pd.path, &outside, &direction);
        const int side = pd_checked(dlg, kPdOutside) ? 1 : 0;
        if (side != outside)
            pd_post(kMcSide, side, 0, nullptr);
    }
    // For a circle the drilled form is kind 8 and the milled one 7, for a slot 6 and 5. With
    // neither button checked the choice is the mill path, kind 1.
    const int kind = pd_checked(dlg, kPdDrilledForm)    ? (circle ? 8 : 6)
                     : pd_checked(dlg, kPdMilledForm)   ? (circle ? 7 : 5)
                                                        : 1;
    // The type must be the last post. Changing to kind 1 deletes this path and builds a mill path
    // from its tool, feed rate, pilot settings and shape, so those have to be in place, and
    // g_pd.path must not be read afterwards.
    if (kind != g_pd.path->kind)
        pd_post(kMcType, kind, 0, nullptr);
    pd_after_posts();
    EndDialog(dlg, 1);
}

// ---- operator message ----------------------------------------------------------------------

void pd_message_init(HWND dlg)
{
    SendDlgItemMessage(dlg, kPdText, EM_LIMITTEXT, kPdTextChars, 0);
    const char* text = nc_path_text(g_pd.path);
    g_pd.text = text ? text : "";
    pd_set(dlg, kPdText, g_pd.text.c_str());
}

// An empty message is refused: the path's text comes back. False then.
bool pd_message_check(HWND dlg)
{
    const std::string text = pd_field(dlg, kPdText);
    // Only a text of no characters is refused; one made of blanks passes.
    if (!text.empty()) {
        g_pd.text = text;
        return true;
    }
    g_pd.busy = true;
    ui_message_box(g_pd.app, "The operator message must contain some text!", kPdCaption);
    g_pd.busy = false;
    const char* stored = nc_path_text(g_pd.path);
    g_pd.text = stored ? stored : "";
    pd_set(dlg, kPdText, g_pd.text.c_str());
    SetFocus(GetDlgItem(dlg, kPdText));
    return false;
}

void pd_message_ok(HWND dlg)
{
    // The result can be ignored: after a refusal the field holds the path's own text again, so
    // nothing differs, nothing is posted and the dialog closes.
    pd_message_check(dlg);
    const char* stored = nc_path_text(g_pd.path);
    if (g_pd.text != (stored ? stored : ""))
        pd_post(kMcMessage, 0, 0, g_pd.text.c_str());
    pd_after_posts();
    EndDialog(dlg, 1);
}

// ---- the dialog procedure -------------------------------------------------------------------

void pd_init(HWND dlg)
{
    ui_window_center(dlg);
    switch (g_pd.path->kind) {
    case 1: pd_mill_init(dlg); break;
    case 2:
    case 3: pd_drill_init(dlg); break;
    case 4: pd_text_init(dlg); break;
    case 10: pd_message_init(dlg); break;
    // The slots and circles, kinds 5 to 8. A kind without a template does not get this far,
    // because pd_run turns it away.
    default: pd_shape_init(dlg); break;
    }
}

void pd_ok(HWND dlg)
{
    g_pd.posted = false;
    switch (g_pd.path->kind) {
    case 1: pd_mill_ok(dlg); break;
    case 2:
    case 3: pd_drill_ok(dlg); break;
    case 4: pd_text_ok(dlg); break;
    case 10: pd_message_ok(dlg); break;
    default: pd_shape_ok(dlg); break;
    }
}

// A field that lost the focus is read at once.
void pd_kill_focus(HWND dlg, int id)
{
    std::int32_t feed = 0;
    switch (id) {
    case kPdFeed:
        // The drilled form leaves this field blank and disabled; reading it would put the words
        // for the default rate into it. The rate read here is thrown away, as the call is made for
        // its check and its reformatting.
        if (IsWindowEnabled(GetDlgItem(dlg, kPdFeed)))
            pd_read_feed(dlg, &feed);
        break;
    case kPdRadius:
        pd_read_radius(dlg);
        break;
    case kPdText:
        // Drilled text and operator message share one control id, so the path's kind decides which
        // check applies.
        if (g_pd.path->kind == 4)
            pd_text_check(dlg);
        else
            pd_message_check(dlg);
        break;
    default:
        break;
    }
}

LRESULT pd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Filling the fields sends notifications of its own, which must not be handled while the
        // dialog is half set up.
        g_pd.busy = true;
        pd_init(dlg);
        g_pd.busy = false;
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (g_pd.busy)
            return TRUE;
        // Tested before the ids, since a lost focus concerns the field's content whichever control
        // it comes from.
        if (HIWORD(wp) == EN_KILLFOCUS) {
            pd_kill_focus(dlg, id);
            return TRUE;
        }
        switch (id) {
        case kPdNone:
        case kPdRight:
        case kPdLeft:
            nced_comp_index_enable(dlg, g_pd.table, pd_comp_mode(dlg) != 0);
            return TRUE;
        case kPdMilledForm:
        case kPdDrilledForm:
        case kPdMillPathForm:
            g_pd.busy = true;
            pd_form_show(dlg);
            g_pd.busy = false;
            return TRUE;
        // IDOK arrives when Enter is pressed and the dialog has no default button of its own; both
        // ids lead to the same OK.
        case kPdOk:
        case IDOK:
            pd_ok(dlg);
            return TRUE;
        case kPdCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Null means the kind has no dialog, for instance 9, the optional stop; pd_run then returns 0
// without opening anything.
const char* pd_template(int kind)
{
    switch (kind) {
    case 1: return "NC_MILL_PATH_PROP_DLG";
    case 2:
    case 3: return "NC_DRILL_PATH_PROP_DLG";
    case 4: return "NC_TEXT_PATH_PROP_DLG";
    case 5:
    case 6: return "NC_SLOT_PATH_PROP_DLG";
    case 7:
    case 8: return "NC_CIRCLE_PATH_PROP_DLG";
    case 10: return "NC_OPMSG_PATH_PROP_DLG";
    default: return nullptr;
    }
}

int pd_run(AppState* app, LayerRec* layer, NcPath* path, bool drill_hit)
{
    const char* name = path ? pd_template(path->kind) : nullptr;
    if (!name)
        return 0;
    g_pd = PdState{};
    g_pd.app = app;
    g_pd.layer = layer;
    g_pd.path = path;
    g_pd.table = lyr_tool_table(layer);
    g_pd.drill_hit = drill_hit;
    // The call is modal and returns after EndDialog, so g_pd stays valid for as long as pd_proc
    // needs it. A dialog that cannot be created gives a value other than 1, which counts as not
    // accepted.
    const int result = int(DialogBoxParam(app->window ? app->window->instance : nullptr, name,
                                          app->window ? app->window->main : nullptr, pd_proc, 0));
    // Drops the path and layer pointers, which may outlive their objects once the dialog is gone.
    g_pd = PdState{};
    return result == 1 ? 1 : 0;
}

}  // namespace

int nced_path_dialog(AppState* app, LayerRec* layer, NcPath* path) { return pd_run(app, layer, path, false); }

int nced_drill_hit_dialog(AppState* app, LayerRec* layer, NcPath* path) { return pd_run(app, layer, path, true); }
