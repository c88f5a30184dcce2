// NC Add Text: a drilled text (an NC path of kind 4 whose characters are
// drilled as patterns of hits of one tool) placed on the current NC data
// layer. The interactive command shows the text's hits at the cursor and
// posts "nc_add_drilled_text@" at the click; the handler checks the text
// against what the drill output format can drill and adds the path.
#include "nced/nced.h"

#include <cstring>
#include <string>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

namespace {

constexpr int kNctextPathKind = 4;
constexpr int kNctextToolDrill = 3;
constexpr int kNctextToolAny = 1;
constexpr int kNctextMacroAdd = 10907;
constexpr std::int32_t kNctextDefaultSize = 635000;  // 50 mil when the table has no size for the tool
constexpr int kNctextFieldChars = 80;                // the toolbar's "Text:" field and its terminator

// The running command's preview (not part of any layer) and what it gives
// back at its end.
struct NctextCommand {
    // Made by event 0 and freed by nctext_end. Clicks and resumes do nothing while it is null.
    NcPath* preview;
    LayerRec* layer;   // the current layer when the command was suspended
    std::int32_t saved_snap;
};
NctextCommand g_nctext{};

// While a macro plays, mc_nc_add_drilled_text shows no dialog: text with nothing to drill is
// skipped silently, and text with some undrillable characters is added without asking.
bool nctext_macro_playing(AppState* app) { return app->command && app->command->macro_running; }

std::int32_t nctext_tool_size(LayerRec* layer, int tool)
{
    const std::int32_t size = layer ? nc_layer_tool_size(layer, tool) : 0;
    return size > 0 ? size : kNctextDefaultSize;
}

// Appends "'c', " when all of it fits.
void nctext_reject(char* list, int size, char c)
{
    if (!list)
        return;
    const std::size_t used = std::strlen(list);
    // The item is five characters and a terminator, so used + 6 must not exceed size. With 512
    // bytes, 102 items fit (510 characters); the next would need 516 and is dropped whole.
    if (used + 5 >= std::size_t(size))
        return;
    const char item[6] = {'\'', c, '\'', ',', ' ', '\0'};
    std::memcpy(list + used, item, sizeof item);
}

void nctext_preview_expand(AppState* app)
{
    NcPath* p = g_nctext.preview;
    // The hits are made at 0, 0 and the cursor position arrives separately through
    // nctext_preview_callback, so moving the cursor needs no new expansion. A change of text,
    // tool, direction or layer does.
    nc_text_make_hits(app, nullptr, p, 0, 0, nctext_tool_size(nced_current_layer(app), p->tool));
}

void nctext_preview_callback(AppState* app, void* preview, std::int32_t x, std::int32_t y)
{
    draw_nc_feedback(app, kNcFeedbackDrillText, x, y, reinterpret_cast<std::intptr_t>(preview), 0);
}

void nctext_feedback_on(AppState* app)
{
    ui_feedback_set_callback(app, nctext_preview_callback, g_nctext.preview);
}

// The preview takes the editor's tool, direction and text where they differ;
// 1 when one of them did.
int nctext_preview_follow(NcEditorState* state)
{
    NcPath* p = g_nctext.preview;
    int changed = 0;
    if (state && p->tool != int(state->tool_ref)) {
        p->tool = int(state->tool_ref);
        changed = 1;
    }
    if (state && nc_path_vertical(p) != int(state->text_vertical)) {
        nc_path_set_vertical(p, int(state->text_vertical));
        changed = 1;
    }
    const char* text = state ? state->drill_text : nullptr;
    const char* shown = nc_path_text(p);
    // Null and empty text count as equal, so an unset text does not force a new expansion.
    if (std::strcmp(text ? text : "", shown ? shown : "") != 0) {
        nc_path_set_text(p, text);
        changed = 1;
    }
    return changed;
}

void nctext_end(AppState* app)
{
    app->command->done = 1;
    // Feedback goes off before the preview is freed, since the callback was registered with its
    // pointer. The tool filter, narrowed to drills at the start, is reset before the toolbar is
    // rebuilt.
    ui_feedback_set(app, 0, nullptr, nullptr);
    nc_path_free(app, nullptr, &g_nctext.preview);
    nced_tool_filter_begin(app, nc_add_settings(app), kNctextToolAny);
    ui_toolbar_build(app);
    app_snap_object_set(app, g_nctext.saved_snap);
}

std::string nctext_toolbar_text(AppState* app)
{
    char text[kNctextFieldChars] = {};
    if (app->window && app->window->toolbar)
        plat::GetDlgItemText(app->window->toolbar, 1189, text, sizeof text);
    return text;
}

// Adds the checked text to the current layer.
int nctext_add(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, int tool, int vertical,
               const char* text)
{
    // Made before the undo step opens, so a failure here leaves neither a step nor a change on the
    // layer.
    NcPath* path = nc_path_new(app, kNctextPathKind, tool, 0, 0, 0, 0, nced_panel_mode(app));
    if (!path)
        return 0;
    nc_path_set_vertical(path, vertical);
    nc_path_set_xy(path, x, y);
    nc_path_set_text(path, text);
    // The step has to be open before the layer's list changes, so that the insertion and the hits
    // can be undone together.
    undo_begin_step(app);
    ListHead* paths = lyr_nc_paths(layer);
    nc_path_insert_sorted(app, paths, path);
    nc_text_make_hits(app, paths, path, x, y, nctext_tool_size(layer, tool));
    draw_nc_path(app, layer, path, 0);
    app_mark_modified(app);
    return 1;
}

}  // namespace

// Checks the text and changes it in place: a-z become capitals and, for Excellon, a comma becomes
// a space, so the length stays the same. Returns 1 when nothing is drillable, 2 when some
// characters are not, otherwise 0, also for null text. With Excellon, "a,b#" becomes "A B#", gives
// 2 and lists '#'.
int nced_text_drillable(AppState* app, char* text, char* rejected, int rejected_size)
{
    if (rejected && rejected_size > 0)
        rejected[0] = '\0';
    if (!text)
        return 0;
    const bool excellon = nc_drill_format_excellon(app) != 0;
    int drillable = 0, undrillable = 0;
    for (char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u >= 'a' && u <= 'z')
            *c = char(u - 'a' + 'A');
        const unsigned char v = static_cast<unsigned char>(*c);
        const bool always = (v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9') || v == ' ' || v == '+' ||
                            v == '-' || v == '/';
        const bool formatted = v == ',' || std::strchr("!\"().:=>?", v) != nullptr;
        if (always || (formatted && !excellon)) {
            ++drillable;
        } else if (excellon && v == ',') {
            *c = ' ';  // drilled as a gap, counted neither way
        } else {
            ++undrillable;
            nctext_reject(rejected, rejected_size, *c);
        }
    }
    // Tested first, so text of undrillable characters alone gives 1 and not 2, as does a lone
    // comma under Excellon. A space counts as drillable, so blanks alone give 0.
    if (!drillable)
        return 1;
    return undrillable ? 2 : 0;
}

// a1 and a2 are the position, a3 the layer number, a4 the tool and a5 the direction, in the order
// the click posts them. Returns 1 when a path was added.
int mc_nc_add_drilled_text(AppState* app, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    if (!app)
        return 0;
    LayerRec* layer = lyr_find_existing(app->current_list, a3);
    if (!layer)
        return 0;
    // The target layer is made current for the steps below; nced_check_drill_add, for one, is
    // given no layer. A return added between here and the restore at the end would leave the wrong
    // layer current.
    LayerRec* previous = app->attr->layer;
    app->attr->layer = layer;
    int added = 0;
    if (nced_check_drill_add(app, a4)) {
        // A copy, because the check writes into its argument; the path then gets the converted
        // text.
        std::string checked = text ? text : "";
        char rejected[512];
        const int result = nced_text_drillable(app, checked.data(), rejected, sizeof rejected);
        bool add = true;
        if (result == 1) {
            add = false;
            if (!nctext_macro_playing(app))
                ui_message_box(app,
                               "Text must be defined to before placing it, current text does not \n"
                               "exist or contains no drillable characters!\n\nEnter text to be added on toolbar.",
                               "NC Add Text");
        } else if (result == 2 && !nctext_macro_playing(app)) {
            std::string question = "The following characters cannot be drilled by the assigned drill machine:\n\n";
            question += rejected;
            question += "\n\nThe characters will be displayed as spaces!";
            add = ui_ask_ok_cancel(app, question.c_str(), "NC Add Text") == 0;
        }
        if (add)
            added = nctext_add(app, layer, a1, a2, a4, a5, checked.c_str());
    }
    app->attr->layer = previous;
    return added;
}

int cmd_nced_add_drill_text(AppState* app, int x, int y, int event)
{
    NcEditorState* state = nc_add_settings(app);
    switch (event) {
    case 0: {
        app->command->done = 0;
        ui_toolbar_layout_nc_drilled_text(app, state ? state->drill_text : nullptr);
        const int tool = nced_tool_filter_begin(app, state, kNctextToolDrill);
        nc_path_free(app, nullptr, &g_nctext.preview);
        g_nctext.preview = nc_path_new(app, kNctextPathKind, tool, 0, 0, 0, 0, 0);
        if (!g_nctext.preview) {
            app->command->done = 1;
            return 1;
        }
        nc_path_set_vertical(g_nctext.preview, state ? int(state->text_vertical) : 0);
        nc_path_set_text(g_nctext.preview, state ? state->drill_text : nullptr);
        nctext_preview_expand(app);
        g_nctext.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        nctext_feedback_on(app);
        break;
    }
    case 1:
        if (g_nctext.preview) {
            // The text is read from the toolbar field at the click, while tool and direction come
            // from the preview. The layer goes as a number, which the handler looks up again.
            const std::string text = nctext_toolbar_text(app);
            cmd_macro_post(app, kNctextMacroAdd, x, y, lyr_number(nced_current_layer(app)), g_nctext.preview->tool,
                           nc_path_vertical(g_nctext.preview), text.c_str());
        }
        break;
    case 3:
    case 4:
        nctext_end(app);
        return 1;
    case 5:
        // Remembered because the drill size comes from the layer: on resuming, a different current
        // layer forces a new expansion even if text, tool and direction are unchanged.
        g_nctext.layer = nced_current_layer(app);
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        if (g_nctext.preview) {
            const int changed = nctext_preview_follow(state);
            if (changed || g_nctext.layer != nced_current_layer(app))
                nctext_preview_expand(app);
            nctext_feedback_on(app);
        }
        break;
    default:
        break;
    }
    ui_status_message(app, "NC Add Text - Enter Location...");
    return 1;
}
