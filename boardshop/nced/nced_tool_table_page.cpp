// The tool rows of the tool-table editor: the General and Extended pages,
// nine rows over the working copy's tools in list order and a new-tool row
// after the last. Every edit changes the working copy only and redraws its
// row; the design is touched by the editor's commit alone.
#include "nced/nced_ttdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

using namespace plat;

namespace {

// Row controls: the id of row r is base + r (the shape radios 7000 + 10r + k).
enum : int {
    // Each column has a base that is a multiple of 100, so an id splits into column and row: 5503
    // is Size in row 3. A new column must keep to this, as ttp_edit_left and ttp_button take ids
    // apart that way. Shape radios use tens for the row: 7012 is row 1, third radio.
    kTtpRef = 5100, kTtpNum = 5200, kTtpDrill = 5300, kTtpMill = 5400, kTtpSize = 5500, kTtpPlunge = 5600,
    kTtpRetract = 5700, kTtpRpm = 5800, kTtpFeed = 5900, kTtpMaxHits = 6000, kTtpLink = 6100, kTtpOrder = 6200,
    kTtpColour = 6300, kTtpUseSize = 6400, kTtpDispSize = 6500, kTtpCap = 6600, kTtpCapName = 6700,
    kTtpShape = 7000, kTtpUsage = 9000, kTtpPlated = 9100, kTtpUnplated = 9200,
    kTtpScroll = 5050, kTtpNote = 5052, kTtpSizeUnit = 8000, kTtpPlungeUnit = 8007, kTtpRetractUnit = 8008,
    kTtpFeedUnit = 8010, kTtpDefPlunge = 5071, kTtpDefRetract = 5072, kTtpDefRpm = 5073, kTtpDefFeed = 5074,
    kTtpDefMaxHits = 5075
};
// Indexed by the radio's position k in the row, which differs from the stored shape code: the
// third radio, k = 2, stands for 6.
constexpr int kTtpShapes[3] = {1, 4, 6};  // Rnd, Tgt, Cust
// Stored in the tool in place of a length. Being below 1, it is shown by ttp_length as "Invalid",
// so the bad entry stays visible instead of falling back to the old value.
constexpr std::int32_t kTtpUnusable = -12700;          // a refused length
constexpr std::int32_t kTtpLengthLimit = 715000000;    // lengths beyond this are refused
// One less than the nine rows, so a page step keeps one row from the previous view.
constexpr int kTtpPage = 8;
const char* const kTtpCaption = "NC Tool Table";

// The columns of a page, used to show, hide and clear a row in loops. The shape radios are not
// listed, because their ids do not follow base + r, and are handled separately.
constexpr int kTtpGeneral[] = {kTtpRef, kTtpNum, kTtpDrill, kTtpMill, kTtpSize, kTtpUsage, kTtpPlated,
                               kTtpUnplated, kTtpColour, kTtpUseSize, kTtpDispSize, kTtpCap, kTtpCapName,
                               kTtpOrder};
constexpr int kTtpExtended[] = {kTtpRef, kTtpNum, kTtpDrill, kTtpMill, kTtpSize, kTtpPlunge, kTtpRetract,
                                kTtpRpm, kTtpFeed, kTtpMaxHits, kTtpLink, kTtpOrder};

std::span<const int> ttp_columns(bool extended)
{
    return extended ? std::span<const int>(kTtpExtended) : std::span<const int>(kTtpGeneral);
}

// ttp_edit_left compares a field with this text when the focus leaves it, and so tells a real edit
// from a field that was only passed through.
std::map<int, std::string> g_ttp_shown;  // each edit's text as last drawn
bool g_ttp_busy = false;                 // drawing: focus changes read nothing

NcToolTableEditor& ttp_ed() { return ttdlg().ed; }
AppState* ttp_app() { return ttdlg().app; }
// The page type is read from the window itself, by a control that belongs to the Extended page,
// and not from ed.page.
bool ttp_extended(HWND page) { return GetDlgItem(page, kTtpPlunge) != nullptr; }

// Index 0 is the first tool in list order. Null for an index past the end, which is how the
// new-tool row and the empty rows below it are recognised.
NcTool* ttp_tool_at(int index)
{
    int i = 0;
    for (auto* t = static_cast<NcTool*>(ttp_ed().copy->tools.first); t; t = t->next, ++i)
        if (i == index)
            return t;
    return nullptr;
}

int ttp_resolution() { return ttp_app()->settings ? ttp_app()->settings->resolution : 1; }

// Lengths must be at least 1, so 0 is shown as invalid here, whereas for rates and whole numbers 0
// is an accepted value.
std::string ttp_length(std::int32_t value)
{
    return value < 1 ? "Invalid" : unit_format_db_trimmed(value, ttp_ed().units, ttp_resolution());
}

// The -1 that ttp_read_rate stores for a refused entry comes out as "Invalid".
std::string ttp_rate(std::int32_t value)
{
    if (value < 0)
        return "Invalid";
    char text[40];
    return nced_rate_text(ttp_app(), ttp_ed().units, value, text, sizeof text);
}

std::string ttp_whole(std::int32_t value) { return value < 0 ? "Invalid" : std::to_string(value); }

// Writes to edits go through here, so that the remembered text matches the window. Text set past
// it would look like a user's edit when the focus leaves the field.
void ttp_set(HWND page, int id, const std::string& text)
{
    SetDlgItemText(page, id, text.c_str());
    g_ttp_shown[id] = text;
}

void ttp_show(HWND page, int id, bool show) { ShowWindow(GetDlgItem(page, id), show ? SW_SHOW : SW_HIDE); }
void ttp_enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }
void ttp_check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The lowest unused reference: with 1, 2 and 4 taken it gives 3. The new-tool row shows this
// number, and ttp_take_number works it out again when the tool is made.
int ttp_free_reference()
{
    for (int r = 1;; ++r)
        if (!nc_tool_find(ttp_ed().copy, r))
            return r;
}

// The new-tool row: its reference, an empty enabled Tool Num, the rest
// empty or cleared and disabled, the type boxes showing the table kind.
void ttp_draw_new_row(HWND page, int r, bool extended)
{
    ttp_set(page, kTtpRef + r, std::to_string(ttp_free_reference()));
    ttp_set(page, kTtpNum + r, "");
    ttp_enable(page, kTtpNum + r, true);
    // Kind 1 allows both types and ticks both boxes, 2 ticks Mill alone and 3 ticks Drill alone.
    // The codes are the same as those of a tool's type.
    const int kind = ttp_ed().copy->kind;
    ttp_check(page, kTtpDrill + r, kind != 2);
    ttp_check(page, kTtpMill + r, kind != 3);
    for (int base : ttp_columns(extended)) {
        // These two were set above and must keep their state: the reference stays visible, and
        // Tool Num is the one field that accepts input in this row.
        if (base == kTtpRef || base == kTtpNum)
            continue;
        if (base != kTtpDrill && base != kTtpMill && base != kTtpCap)
            ttp_set(page, base + r, "");
        if (base == kTtpPlated || base == kTtpUnplated || base == kTtpUseSize)
            ttp_check(page, base + r, false);
        ttp_enable(page, base + r, false);
    }
    if (!extended) {
        for (int k = 0; k < 3; ++k) {
            ttp_check(page, kTtpShape + 10 * r + k, false);
            ttp_enable(page, kTtpShape + 10 * r + k, false);
        }
        ttp_show(page, kTtpCap + r, false);
        ttp_show(page, kTtpCapName + r, false);
    }
}

void ttp_draw_general(HWND page, int r, NcTool* t, int number)
{
    AppState* app = ttp_app();
    ttp_set(page, kTtpUsage + r, std::to_string(nced_tool_usage_count(app, number, t->reference)));
    ttp_enable(page, kTtpColour + r, true);
    // The swatch is owner-drawn and has no text to set, so a changed colour appears only when the
    // control is made to repaint.
    InvalidateRect(GetDlgItem(page, kTtpColour + r), nullptr, TRUE);
    const bool mill = t->type == 2;
    // Whether the tool is used by shapes of the kinds in kNcedDrilledShapeKinds. If so, Unplated
    // is shown ticked and locked.
    const bool drilled_shapes = !mill && nced_tool_used_by_kinds(app, number, t->reference, kNcedDrilledShapeKinds);
    // Plating 0 means both, 1 plated, 2 unplated. A tool with plating 1 that is used by drilled
    // shapes shows both boxes ticked, with Unplated disabled; the stored value is not altered by
    // drawing it. For a mill both boxes are clear and disabled.
    ttp_check(page, kTtpPlated + r, !mill && (t->plating == 0 || t->plating == 1));
    ttp_check(page, kTtpUnplated + r, !mill && (t->plating == 0 || t->plating == 2 || (t->plating == 1 && drilled_shapes)));
    ttp_enable(page, kTtpPlated + r, !mill);
    ttp_enable(page, kTtpUnplated + r, !mill && !drilled_shapes);
    // A mill is shown as round whatever shape it has stored, and an unlisted shape code also falls
    // back to round.
    const int shape = mill ? 1 : t->shape == 4 ? 4 : t->shape == 6 ? 6 : 1;
    for (int k = 0; k < 3; ++k) {
        ttp_check(page, kTtpShape + 10 * r + k, kTtpShapes[k] == shape);
        ttp_enable(page, kTtpShape + 10 * r + k, !mill);
    }
    // A custom shape shows the cap name where other shapes have the use-size box and display size,
    // so the two sets are never visible together in a row.
    const bool custom = shape == 6;
    ttp_show(page, kTtpCap + r, custom);
    ttp_show(page, kTtpCapName + r, custom);
    ttp_set(page, kTtpCapName + r, custom && nc_tool_cap_name(t) ? nc_tool_cap_name(t) : "");
    ttp_show(page, kTtpUseSize + r, !custom);
    ttp_show(page, kTtpDispSize + r, !custom);
    // A mill is shown as using its size, with the box locked. The display size can be typed only
    // for a drill-capable tool whose box is clear.
    ttp_check(page, kTtpUseSize + r, mill || t->use_size);
    ttp_enable(page, kTtpUseSize + r, !mill);
    ttp_set(page, kTtpDispSize + r, ttp_length(t->display_size));
    ttp_enable(page, kTtpDispSize + r, !mill && !t->use_size);
}

void ttp_draw_extended(HWND page, int r, NcTool* t)
{
    // Type 1 is both, so neither flag is set and all the fields are open. A pure drill has its
    // feed rate blanked, a pure mill its maximum hits and link tool; the values in the tool stay
    // as they were.
    const bool mill = t->type == 2, drill = t->type == 3;
    ttp_set(page, kTtpPlunge + r, ttp_rate(t->infeed));
    ttp_set(page, kTtpRetract + r, ttp_rate(t->outfeed));
    ttp_set(page, kTtpRpm + r, ttp_whole(t->rpms));
    ttp_set(page, kTtpFeed + r, drill ? "" : ttp_rate(t->feed_rate));
    ttp_set(page, kTtpMaxHits + r, mill ? "" : ttp_whole(t->max_hits));
    ttp_set(page, kTtpLink + r, mill ? "" : std::to_string(t->link_tool));
    for (int id : {kTtpPlunge, kTtpRetract, kTtpRpm})
        ttp_enable(page, id + r, true);
    ttp_enable(page, kTtpFeed + r, !drill);
    ttp_enable(page, kTtpMaxHits + r, !mill);
    ttp_enable(page, kTtpLink + r, !mill);
}

void ttp_draw_row(HWND page, int r)
{
    const bool extended = ttp_extended(page);
    NcToolTableEditor& ed = ttp_ed();
    const int index = ed.first_row + r;
    NcTool* t = ttp_tool_at(index);
    // The row directly after the last tool. With 3 tools and no scrolling, rows 0 to 2 are tools,
    // row 3 takes a new one and the rest are hidden.
    const bool new_row = !t && index == ed.copy->tools.count;
    for (int base : ttp_columns(extended))
        ttp_show(page, base + r, t || new_row);
    if (!extended)
        for (int k = 0; k < 3; ++k)
            ttp_show(page, kTtpShape + 10 * r + k, t || new_row);
    if (new_row)
        ttp_draw_new_row(page, r, extended);
    if (!t)
        return;
    AppState* app = ttp_app();
    const int number = ed.copy->number;
    ttp_set(page, kTtpRef + r, std::to_string(t->reference));
    ttp_set(page, kTtpNum + r, std::to_string(t->number));
    ttp_enable(page, kTtpNum + r, true);
    ttp_check(page, kTtpDrill + r, t->type == 3 || t->type == 1);
    ttp_check(page, kTtpMill + r, t->type == 2 || t->type == 1);
    // a type in use cannot be taken away
    const bool any_kind = ed.copy->kind == 1;
    ttp_enable(page, kTtpDrill + r, any_kind && !nced_tool_drill_used(app, number, t->reference));
    ttp_enable(page, kTtpMill + r, any_kind && !nced_tool_mill_used(app, number, t->reference));
    ttp_set(page, kTtpSize + r, ttp_length(t->size));
    ttp_enable(page, kTtpSize + r, true);
    ttp_set(page, kTtpOrder + r, std::to_string(t->export_order));
    ttp_enable(page, kTtpOrder + r, true);
    if (extended)
        ttp_draw_extended(page, r, t);
    else
        ttp_draw_general(page, r, t, number);
}

void ttp_draw_defaults(HWND page)
{
    // These defaults come from outside the working copy, so they are the same whichever table is
    // being edited.
    const NcToolDefaults d = nc_tool_defaults();
    ttp_set(page, kTtpDefPlunge, ttp_rate(d.infeed));
    ttp_set(page, kTtpDefRetract, ttp_rate(d.outfeed));
    ttp_set(page, kTtpDefRpm, std::to_string(d.rpms));
    ttp_set(page, kTtpDefFeed, ttp_rate(d.feed_rate));
    ttp_set(page, kTtpDefMaxHits, std::to_string(d.max_hits));
}

void ttp_draw(HWND page)
{
    // Setting, enabling and hiding controls can raise notifications; while this is set,
    // ttpage_proc drops them, so half-drawn fields are not read back as entries.
    g_ttp_busy = true;
    NcToolTableEditor& ed = ttp_ed();
    const int last = std::max(0, ed.copy->tools.count - kTtdlgScrollRows);
    // Callers may move first_row freely and leave the limits to this line: a page up from row 3
    // gives 3 - 8 = -5 and ends at 0. It must run before the rows are drawn, as they start from
    // first_row.
    ed.first_row = std::clamp(ed.first_row, 0, last);
    HWND bar = GetDlgItem(page, kTtpScroll);
    SetScrollRange(bar, SB_CTL, 0, last, FALSE);
    SetScrollPos(bar, SB_CTL, ed.first_row, TRUE);
    SetDlgItemText(page, kTtpSizeUnit, ed.units ? "MM" : "Mil");
    if (ttp_extended(page)) {
        const char* rate = nced_rate_caption(ttp_app(), ed.units);
        for (int id : {kTtpPlungeUnit, kTtpRetractUnit, kTtpFeedUnit})
            SetDlgItemText(page, id, rate);
        SetDlgItemText(page, kTtpNote, "NOTE: In tool data fields a value of 0 indicates the machine setting is to be used.");
        ttp_draw_defaults(page);
    }
    for (int r = 0; r < kTtdlgRows; ++r)
        ttp_draw_row(page, r);
    g_ttp_busy = false;
}

// A signed whole number; -1 for text that is not one.
std::int32_t ttp_read_whole(HWND page, int id)
{
    // Trailing blanks are accepted, other trailing text is not: "12 " gives 12, "12a" and an empty
    // field give -1. A typed -1 cannot be told from refused text.
    char text[64] = {};
    GetDlgItemText(page, id, text, sizeof text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text)
        return -1;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end || v < -2147483647L || v > 2147483647L ? -1 : std::int32_t(v);
}

// The length rule: database units, or -12700 for text that is not a
// length, a result below 1 or beyond the coordinate limit.
std::int32_t ttp_read_length(HWND page, int id)
{
    std::int32_t v = 0;
    // ui_dlg_read_coord returns 0 on success and converts from the units shown. The range test
    // comes after the conversion, so the limits hold in database units for both mils and
    // millimetres.
    if (ui_dlg_read_coord(page, id, ttp_ed().units, &v) != 0 || v < 1 || v > kTtpLengthLimit)
        return kTtpUnusable;
    return v;
}

// The rate rule: exactly one number, not negative, below 2,147,483,647 in
// stored units; -1 otherwise.
std::int32_t ttp_read_rate(HWND page, int id)
{
    char text[64] = {};
    GetDlgItemText(page, id, text, sizeof text);
    double entry = 0;
    int used = 0;
    std::int32_t stored = 0;
    // %n is not counted in sscanf's result, so 1 means the number was read. The blank before it
    // skips trailing spaces and used then points at the rest: "25 " ends there and passes, "25 x"
    // stops at x and is refused, and an empty field does not give 1.
    if (std::sscanf(text, "%lf %n", &entry, &used) != 1 || text[used] != 0 ||
        !nced_rate_to_stored(ttp_app(), ttp_ed().units, entry, &stored))
        return -1;
    return stored;
}

void ttp_redraw_all(HWND page) { ttp_draw(page); }

// Tool Num of a tool row (0 deletes the tool) or of the new-tool row (a
// number other than 0 and -1 makes a tool with the shown reference).
void ttp_take_number(HWND page, int r, NcTool* t)
{
    const std::int32_t v = ttp_read_whole(page, kTtpNum + r);
    NcToolTableEditor& ed = ttp_ed();
    // In a tool row, text that is no number stores -1 as the tool's number and keeps the tool;
    // only a 0 removes it.
    if (t) {
        if (v == 0)
            nc_tool_remove(ed.copy, &t);
        else
            t->number = v;
        // The whole page is redrawn, because after a removal the rows below move up and the scroll
        // range shrinks. After nc_tool_remove the tool must not be touched again.
        ttp_draw(page);
        return;
    }
    // Clears the field, so the row stays an empty new-tool row and a bad entry makes no tool.
    if (v == 0 || v == -1) {
        ttp_set(page, kTtpNum + r, "");
        return;
    }
    NcTool* made = nc_tool_find_or_add_ref(ed.copy, ttp_free_reference());
    if (!made)
        return;
    made->number = v;
    // Works because kinds and types share their codes: a table of kind 1 gives a tool that is both
    // drill and mill.
    made->type = ed.copy->kind;
    // Scrolls on by one to make room for the next new-tool row; in a short table the clamp in
    // ttp_draw takes it back.
    ed.first_row += 1;
    ttp_draw(page);
    // the new tool's Size, its text selected
    for (int row = 0; row < kTtdlgRows; ++row)
        if (ttp_tool_at(ed.first_row + row) == made)
            SendMessage(page, WM_NEXTDLGCTL, WPARAM(GetDlgItem(page, kTtpSize + row)), TRUE);
}

void ttp_take_row_field(HWND page, int base, int r)
{
    NcTool* t = ttp_tool_at(ttp_ed().first_row + r);
    // Handled ahead of the null test, since Tool Num is the one field that means something in a
    // row without a tool.
    if (base == kTtpNum) {
        ttp_take_number(page, r, t);
        return;
    }
    if (!t)
        return;
    switch (base) {
    // Refused entries are stored as well, as -12700 for lengths and -1 for the rest, instead of
    // being dropped. The redraw then shows the user what became of the entry.
    case kTtpSize: nc_tool_set_size(t, ttp_read_length(page, kTtpSize + r)); break;
    case kTtpDispSize: nc_tool_set_display_size(t, ttp_read_length(page, kTtpDispSize + r)); break;
    case kTtpPlunge: t->infeed = ttp_read_rate(page, base + r); break;
    case kTtpRetract: t->outfeed = ttp_read_rate(page, base + r); break;
    case kTtpFeed: t->feed_rate = ttp_read_rate(page, base + r); break;
    case kTtpRpm: t->rpms = ttp_read_whole(page, base + r); break;
    case kTtpMaxHits: t->max_hits = ttp_read_whole(page, base + r); break;
    case kTtpLink: t->link_tool = ttp_read_whole(page, base + r); break;
    default: return;
    }
    g_ttp_busy = true;
    // One row is enough, because these fields change neither the number of tools nor their order,
    // even when the list is sorted by size. It also refreshes fields that depend on the entry and
    // records the new text.
    ttp_draw_row(page, r);
    g_ttp_busy = false;
}

// One of the five defaults for new tools; a refused entry is told and the
// defaults shown again.
void ttp_take_default(HWND page, int id)
{
    // A copy of all five values, of which one is changed. It is handed back only when the entry
    // was accepted, so a refusal leaves the stored defaults alone.
    NcToolDefaults d = nc_tool_defaults();
    const char* refusal = nullptr;
    char text[200];
    if (id == kTtpDefRpm || id == kTtpDefMaxHits) {
        const std::int32_t v = ttp_read_whole(page, id);
        if (v < 0)
            refusal = id == kTtpDefRpm ? "Default values must be valid!\nRPMs must be equal to or greater than 0!"
                                       : "Default values must be valid!\nMaximum hits must be equal to or greater than 0!";
        else
            (id == kTtpDefRpm ? d.rpms : d.max_hits) = v;
    } else {
        const std::int32_t v = ttp_read_rate(page, id);
        if (v < 0) {
            char limit[40];
            // The limit is the largest stored value written in the units now shown, so the message
            // fits what the user is typing.
            std::snprintf(text, sizeof text,
                          "Default values must be valid!\nFeed rate must be equal to or greater than 0 and less than %s!",
                          nced_rate_text(ttp_app(), ttp_ed().units, 2147483647, limit, sizeof limit));
            refusal = text;
        } else {
            (id == kTtpDefPlunge ? d.infeed : id == kTtpDefRetract ? d.outfeed : d.feed_rate) = v;
        }
    }
    if (refusal)
        ui_message_box(ttp_app(), refusal, kTtpCaption);
    else
        nc_tool_set_defaults(d);
    g_ttp_busy = true;
    // Puts the stored values back over a refused entry, and brings an accepted one into its normal
    // format.
    ttp_draw_defaults(page);
    g_ttp_busy = false;
}

void ttp_edit_left(HWND page, int id)
{
    char text[300] = {};
    GetDlgItemText(page, id, text, sizeof text);
    auto shown = g_ttp_shown.find(id);
    // Tabbing through a field therefore changes nothing, and a displayed value is not read back
    // and stored in its formatted form.
    if (shown != g_ttp_shown.end() && shown->second == text)
        return;
    // Tested before the id is split, because the default fields, 5071 to 5075, do not follow the
    // column scheme.
    if (id >= kTtpDefPlunge && id <= kTtpDefMaxHits) {
        ttp_take_default(page, id);
        return;
    }
    // 5503 gives base 5500 and row 3. Ids whose last two digits are no row number are ignored.
    const int base = id / 100 * 100, r = id % 100;
    if (r < kTtdlgRows)
        ttp_take_row_field(page, base, r);
}

void ttp_button(HWND page, int id)
{
    const bool on = IsDlgButtonChecked(page, id) == BST_CHECKED;
    int r = 0;
    // The shape radios need their own rule: 7042 is row 4 with k = 2, while id % 100 would give
    // 42.
    if (id >= kTtpShape && id < kTtpShape + 10 * kTtdlgRows)
        r = (id - kTtpShape) / 10;
    else
        r = id % 100;
    NcTool* t = ttp_tool_at(ttp_ed().first_row + r);
    // The new-tool row and empty rows have no tool, so a click there changes nothing.
    if (!t || r >= kTtdlgRows)
        return;
    if (id / 100 * 100 == kTtpColour) {
        // the palette chooser at the centre of the swatch; Cancel changes nothing
        RECT swatch{};
        GetWindowRect(GetDlgItem(page, id), &swatch);
        const POINT at{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2};
        const int colour = clr_pick_dialog_plain(ttp_app(), page, &at, kTtpCaption);
        // A negative result means no colour was chosen. 0 is a valid choice and is stored.
        if (colour >= 0)
            t->colour = colour;
    } else if (id >= kTtpShape && id < kTtpShape + 10 * kTtdlgRows) {
        if (on)
            t->shape = kTtpShapes[(id - kTtpShape) % 10];
    } else {
        switch (id / 100 * 100) {
        // A tool is never left without a type. Clearing Drill gives 2, mill, and clearing Mill
        // gives 3, drill, even if it was the only box ticked; ticking either box gives 1, both.
        case kTtpDrill: t->type = on ? 1 : 2; break;
        case kTtpMill: t->type = on ? 1 : 3; break;
        // Same rule as for the type: clearing Plated leaves unplated, 2, clearing Unplated leaves
        // plated, 1, and ticking either gives 0, both.
        case kTtpPlated: t->plating = on ? 0 : 2; break;
        case kTtpUnplated: t->plating = on ? 0 : 1; break;
        case kTtpUseSize: nc_tool_set_use_size(t, on ? 1 : 0); break;
        default: return;
        }
    }
    g_ttp_busy = true;
    ttp_draw_row(page, r);
    g_ttp_busy = false;
}

// Moves first_row without checking it, since ttp_draw clamps it and sets the bar. Other scroll
// codes, such as the one at the end of a drag, return without a redraw.
void ttp_scroll(HWND page, int code, int pos)
{
    NcToolTableEditor& ed = ttp_ed();
    switch (code) {
    case SB_LINEUP: ed.first_row -= 1; break;
    case SB_LINEDOWN: ed.first_row += 1; break;
    case SB_PAGEUP: ed.first_row -= kTtpPage; break;
    case SB_PAGEDOWN: ed.first_row += kTtpPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ed.first_row = pos; break;
    default: return;
    }
    ttp_draw(page);
}

void ttp_draw_swatch(const DRAWITEMSTRUCT* item)
{
    const int r = int(item->CtlID) - kTtpColour;
    // A swatch without a tool gets its grey frame and no fill.
    NcTool* t = r >= 0 && r < kTtdlgRows ? ttp_tool_at(ttp_ed().first_row + r) : nullptr;
    RECT face = item->rcItem;
    HBRUSH frame = CreateSolidBrush(RGB(128, 128, 128));
    FrameRect(item->hDC, &face, frame);
    DeleteObject(frame);
    if (!t)
        return;
    // Works on a copy of the item's rectangle, shrunk by 2 on each side so the colour does not
    // cover the frame.
    InflateRect(&face, -2, -2);
    HBRUSH fill = CreateSolidBrush(clr_palette_color(t->colour));
    FillRect(item->hDC, &face, fill);
    DeleteObject(fill);
}

}  // namespace

LRESULT ttpage_proc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Both pages use the same ids for their common columns, so texts remembered from the
        // previous page have to go before this one is drawn.
        g_ttp_shown.clear();
        ttp_draw(page);
        // FALSE keeps the system from setting the focus to the page's first control as it is
        // created.
        return FALSE;
    case WM_VSCROLL:
        ttp_scroll(page, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_DRAWITEM:
        ttp_draw_swatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        // Comes before the busy test and the notification codes: this is the editor's request sent
        // by ttd_redraw, not a message from a control of the page.
        if (id == kTtdlgRedraw) {
            ttp_redraw_all(page);
            return TRUE;
        }
        // Reported as handled but not acted on, so that notifications caused by drawing cannot
        // change the copy.
        if (g_ttp_busy)
            return TRUE;
        if (code == EN_KILLFOCUS) {
            ttp_edit_left(page, id);
            return TRUE;
        }
        if (code == BN_CLICKED) {
            ttp_button(page, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}
