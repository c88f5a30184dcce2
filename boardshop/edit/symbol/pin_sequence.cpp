// Part editor, Edit > Change > Pin Number: clicking pins gives each the
// current name and advances it; a pin that already bears the name takes the
// clicked pin's old one, so names stay unique. Also the pin-name labels
// (the Part editor's pins, QuickPart's and the pin-label marks), drawn in a
// style of their own: the simple font, 20 pixels high at any zoom.
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/editor_draw.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Pin labels are this many pixels high whatever the zoom.
constexpr int kPinLabelPx = 20;
// A pin record's name field: 7 characters and the terminator.
constexpr int kPinNameSize = sizeof(CompPin::name);
constexpr int kPinSeqPinKind = 26;  // footprint pins

// The command's current name; it outlives the command for the program run.
char g_pinseq_name[kPinNameSize] = "1";

bool pinseq_is_digit(char c) { return c >= '0' && c <= '9'; }

void pinseq_show_name(AppState* app)
{
    ui_toolbar_set_name(app, g_pinseq_name);
    ui_cursor_text_set(app, g_pinseq_name);
}

void pinseq_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1120);
    ui_toolbar_add(app, 1121);
    ui_toolbar_arrange(app);
}

void pinseq_draw_pins(AppState* app, FootprintDef* footprint, int mode)
{
    for (CompPin* p = static_cast<CompPin*>(lib_fp_pins(footprint) ? lib_fp_pins(footprint)->first : nullptr); p;
         p = p->next)
        draw_comp_pin(app, p, mode);
}

void pinseq_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return;
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, kPinSeqPinKind, 1);
    const std::int32_t radius = app_snap_object_on(app) ? app_snap_distance(app) : 0;
    if (ItemRef* ref = pick_item_near(app, x, y, radius, f)) {
        if (CompPin* pin = ref_pin(ref)) {
            cln_pin_rename_swap(app, pin, g_pinseq_name);
            pin_name_increment(g_pinseq_name, kPinNameSize);
            pinseq_show_name(app);
        }
        ref_release(ref);
    }
    edit_filter_free(app, f);
}

void pinseq_finish(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
    ui_cursor_text_default(app);
    app->command->done = 1;
    ui_toolbar_build(app);
}

}  // namespace

int pin_name_increment(char* name, int size)
{
    if (!name || size < 2)
        return 0;
    int first = 0;
    while (name[first] && !pinseq_is_digit(name[first]))
        ++first;
    if (!name[first])
        return 0;
    int end = first;
    unsigned long long number = 0;
    while (pinseq_is_digit(name[end])) {
        if (number < 1000000000000ULL)
            number = number * 10 + unsigned(name[end] - '0');
        ++end;
    }
    char text[64];
    // a leading number keeps the rest of the name; a later one drops it
    if (first == 0)
        str_format(text, sizeof text, "%llu%s", number + 1, name + end);
    else
        str_format(text, sizeof text, "%.*s%llu", first, name, number + 1);
    str_copy_n(name, text, size);
    return 1;
}

int cln_pin_rename_swap(AppState* app, CompPin* pin, const char* name)
{
    if (!app || !pin || !name)
        return 0;
    FootprintDef* footprint = dsn_part_footprint(app);
    pinseq_draw_pins(app, footprint, 6);
    if (str_icompare(pin->name, name) != 0) {
        char old[kPinNameSize];
        str_copy_n(old, pin->name, sizeof old);
        // the pin record holds 7 characters: longer names are cut
        str_copy_n(pin->name, name, sizeof pin->name);
        ListHead* pins = lib_fp_pins(footprint);
        for (auto* p = static_cast<CompPin*>(pins ? pins->first : nullptr); p; p = p->next)
            if (p != pin && str_icompare(p->name, name) == 0)
                str_copy_n(p->name, old, sizeof p->name);
        app_mark_modified(app);
    }
    pinseq_draw_pins(app, footprint, 0);
    return 1;
}

int cln_pin_sequence_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        ui_feedback_set(app, 40, nullptr, nullptr);
        c->done = 0;
        str_copy_n(g_pinseq_name, "1", sizeof g_pinseq_name);
        pinseq_toolbar(app);
        pinseq_show_name(app);
        break;
    case kEventPoint:
        pinseq_pick(app, x, y);
        break;
    case kEventEnd:
    case kEventBack:
        pinseq_finish(app);
        break;
    case kEventSuspend:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case kEventResume:
        // a name typed into the toolbar's field is used next
        str_copy_n(g_pinseq_name, app->settings->pin_name, sizeof g_pinseq_name);
        ui_feedback_set(app, 40, nullptr, nullptr);
        ui_cursor_text_set(app, g_pinseq_name);
        break;
    default:
        break;
    }
    if (event != kEventSuspend && !c->done)
        ui_status_message(app, "EDIT: Change Pin sequence...");
    return 1;
}

const char* cln_pin_sequence_name() { return g_pinseq_name; }

int pin_label_style(AppState* app, DrawAttr* attr, TextStyle* style)
{
    if (!app)
        return 0;
    if (attr) {
        *attr = *app->attr;
        attr->dcode = -1;
        attr->width = 0;
    }
    if (style) {
        *style = app->settings->text_style;
        style->prev = style->next = nullptr;
        style->font = font_find_simple(app);
        style->height = view_px_to_db(app, kPinLabelPx);
        style->just = kJustCentre;
    }
    return 1;
}

int pin_label_draw(AppState* app, std::int32_t x, std::int32_t y, const char* text)
{
    DrawAttr attr{};
    TextStyle style{};
    if (!text || !pin_label_style(app, &attr, &style))
        return 0;
    return draw_fp_pin_label(app, &attr, text, &style, x, y, 2);
}
