// Single objects drawn in a mode for commands and their feedback: the
// current padstack and the text being placed at the cursor, a footprint pin
// of the Part editor, and the NC paths of one tool.
#include "display/display.h"
#include "display/draw/editor_draw.h"
#include "display/draw/mode_draw.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"

using namespace plat;

int draw_padstack_preview(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    Padstack* ps = app && app->session ? app->session->current_padstack : nullptr;
    if (!ps)
        return 0;
    return draw_padstack_at(app, x, y, ps, 0, mode);
}

int draw_text_preview(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    const char* text = app ? bpart_place_text() : nullptr;
    if (!text || !text[0])
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    const int r = draw_text_in_mode(app, ctx, table, app->attr, text, &app->settings->text_style, x, y);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return r;
}

int draw_comp_pin(AppState* app, CompPin* pin, int mode)
{
    if (!app || !pin)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    // a footprint pin is drawn with its label
    ctx->pin_edit = 1;
    draw_fp_pin(app, pin, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_nc_tool_mode(AppState* app, NcToolTable* tools, int tool, int mode)
{
    if (!app || !tools || app->settings->graphics_off)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    const int panel = ctx->panel_mode ? 1 : 0;
    for (LayerRec* l = lyr_first(app->current_list); l && !ctx->aborted; l = l->next) {
        if (l->tool_table != tools || !draw_layer_drawable(l, ctx) || !l->nc_paths)
            continue;
        for (auto* p = static_cast<NcPath*>(l->nc_paths->first); p && !ctx->aborted; p = p->next)
            if (p->tool == tool && (p->panel ? 1 : 0) == panel)
                draw_nc_path_entry(app, l, p, ctx, table);
    }
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_nc_tool_highlight(AppState* app, NcToolTable* tools, int tool)
{
    return draw_nc_tool_mode(app, tools, tool, 4);
}
