// Part > Add > Pin (command 250, "add_pin@"): numbered pins placed into the
// footprint being edited, each named from the toolbar's next pin name, which
// then moves on to the next name no pin of the footprint has.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/add/add_common.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kPinFeedbackPadstack = 14;  // the active padstack at the cursor
constexpr int kPinKindSurface = 1, kPinKindPadstack = 2;

// The next start chooses the first pin name afresh: true at the first start
// of a run and after a new part document was begun.
bool g_pin_name_fresh = true;

bool pin_name_taken(ListHead* pins, const char* name)
{
    for (auto* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next)
        if (std::strcmp(p->name, name) == 0)
            return true;
    return false;
}

// The name advanced until no pin of the footprint has it.
void pin_name_next_free(ListHead* pins, char* name)
{
    char start[8];
    std::memcpy(start, name, sizeof start);
    // bounded: a name cut to seven characters could run round without end
    for (int tries = 0; tries < 100000; ++tries) {
        pin_name_next(name);
        if (!pin_name_taken(pins, name) || std::strcmp(name, start) == 0)
            break;
    }
}

// "1" when no pin is named 1, else the last pin's name advanced.
void pin_name_choose(ListHead* pins, char* name)
{
    if (!pin_name_taken(pins, "1")) {
        std::strcpy(name, "1");
        return;
    }
    auto* last = pins ? static_cast<CompPin*>(pins->last) : nullptr;
    std::snprintf(name, 8, "%s", last ? last->name : "1");
    pin_name_next_free(pins, name);
}

void pin_cursor(AppState* app, std::int32_t x, std::int32_t y)
{
    if (app->settings->pin_type == 0) {
        app->session->flash_preview = 0;
        add_feedback(app, kPinFeedbackPadstack, x, y);
    } else {
        add_feedback_none(app);
        app->session->flash_preview = 1;
    }
}

void pin_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    for (int id : {1120, 1121, 1105, 1132})
        ui_toolbar_add(app, id);
    ui_toolbar_arrange(app);
    ui_toolbar_set_name(app, app->settings->pin_name);
    ui_toolbar_show_pin_type(app);
}

void pin_start(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    c->done = 0;
    c->sub_state = 0;
    FootprintDef* doc = dsn_part_footprint(app);
    if (g_pin_name_fresh) {
        pin_name_choose(doc ? doc->pins : nullptr, app->settings->pin_name);
        g_pin_name_fresh = false;
    }
    pin_toolbar(app);
    pin_cursor(app, x, y);
}

void pin_place(AppState* app, std::int32_t x, std::int32_t y)
{
    FootprintDef* doc = dsn_part_footprint(app);
    if (!doc || !doc->pins)
        return;
    Settings* st = app->settings;
    const int type = st->pin_type;
    undo_begin_step(app);
    CompPin* pin = pin_create(app, doc->pins, type == 0 ? app->session->current_padstack : nullptr, x, y,
                              type == 0 ? kPinKindPadstack : kPinKindSurface, type == 0 ? -1 : app->attr->dcode,
                              type == 2 ? 1 : 0, st->pin_name);
    if (!pin)
        return;
    app_mark_modified(app);
    if (!st->graphics_off)
        draw_comp_pin(app, pin, 0);
    pin_name_next_free(doc->pins, st->pin_name);
    ui_toolbar_set_name(app, st->pin_name);
}

void pin_end(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 0);
    add_end_command(app);
}

}  // namespace

int addpin_name_reset(AppState*)
{
    g_pin_name_fresh = true;
    return 1;
}

int mc_set_pintype(AppState* app, int a1)
{
    if (a1 < 0 || a1 > 2)
        return 0;
    app->settings->pin_type = a1;
    ui_toolbar_show_pin_type(app);
    return 1;
}

int cmd_add_pin(AppState* app, int x, int y, int event)
{
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: pin_start(app, x, y); break;
            case kEventPoint: pin_place(app, x, y); break;
            case kEventEnd:
            case kEventBack: pin_end(app); break;
            case kEventSuspend:
                app->session->flash_preview = 0;
                add_feedback_none(app);
                break;
            case kEventResume:
                pin_toolbar(app);
                pin_cursor(app, x, y);
                break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "PIN: Enter location..."); });
}

void add_pin_job_spans(JobSpans* spans) { job_span(spans, g_pin_name_fresh, kJobCopied); }
