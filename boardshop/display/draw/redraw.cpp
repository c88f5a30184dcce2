// The full redraw of the main view: the layer draw list (composite view,
// negative switch, top layer last), the padstack display list, the flash
// image table, the background, the layers, part outlines and centroids, the
// one-up border, test points and fixtures; interrupted by waiting input.
#include <cmath>
#include <new>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kRedrawBorderType = 6;

LayerDrawNode* redraw_push(LayerDrawNode** list, LayerRec* layer, int dark)
{
    auto* n = new (std::nothrow) LayerDrawNode{};
    if (!n)
        return nullptr;
    n->next = *list;
    n->layer = layer;
    n->dark = dark;
    *list = n;
    return n;
}

bool redraw_item_on_layer(ListHead* list, const LayerRec* layer)
{
    for (Item* it = list ? static_cast<Item*>(list->first) : nullptr; it; it = it->next)
        if (it->layer == layer)
            return true;
    return false;
}

// A listed layer has data when it is in use or the current editor's item
// list holds an item on it. All nodes are answered in one pass over the
// design and one over the editor's items; layer by layer only when the
// pass's record cannot be made.
void redraw_set_has_data(AppState* app, LayerDrawNode* list)
{
    int index = 0;
    ListHead* editor_items = itm_list_of_editor(app, &index);
    std::vector<LayerRec*> layers;
    for (LayerDrawNode* n = list; n; n = n->next)
        layers.push_back(n->layer);
    LayerUse* use = lyr_use_new(app, layers.data(), int(layers.size()), 0);
    lyr_use_mark_items(use, editor_items);
    for (LayerDrawNode* n = list; n; n = n->next) {
        const int known = lyr_use_state(use, n->layer);
        if (known >= 0)
            n->has_data = known;
        else
            n->has_data = !lyr_is_unused(app, n->layer) || redraw_item_on_layer(editor_items, n->layer) ? 1 : 0;
    }
    lyr_use_free(use);
}

LayerDrawNode* redraw_node_of(LayerDrawNode* list, const LayerRec* layer)
{
    for (LayerDrawNode* n = list; n; n = n->next)
        if (n->layer == layer)
            return n;
    return nullptr;
}

// the composite shown in composite view, by its number
Composite* redraw_composite(AppState* app)
{
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (comp_number(c) == app->settings->composite_id)
            return c;
    return nullptr;
}

void redraw_mark(LayerDrawNode* list, LayerRec* layer, int* left)
{
    LayerDrawNode* n = redraw_node_of(list, layer);
    if (n && !n->has_data) {
        n->has_data = 1;
        --*left;
    }
}

void redraw_mark_items(LayerDrawNode* list, ListHead* items, bool top, int* left)
{
    for (Item* it = items ? static_cast<Item*>(items->first) : nullptr; it && *left > 0; it = it->next) {
        LayerRec* l = top ? it->layer : lyr_partner(it->layer);
        if (l && l->draw_visible)
            redraw_mark(list, l, left);
    }
}

// held: the tools' display apertures were added for this drawing
void redraw_release(AppState* app, DrawCtx* ctx, FlashImage* table, LayerDrawNode* list, bool held)
{
    gdi_batch_free(ctx->cache, ctx->dc);
    gdi_points_free(ctx->cache);
    draw_ctx_end(ctx);
    gdi_cache_release(ctx->cache, ctx->dc);
    if (ctx->mask_bitmap) {
        DeleteObject(ctx->mask_bitmap);
        ctx->mask_bitmap = nullptr;
    }
    if (held)
        flash_table_free_view(app, table);
    draw_list_free(list);
    pst_show_free(static_cast<PadstackShow*>(ctx->pst_show));
    ctx->pst_show = nullptr;
    SetROP2(ctx->dc, ctx->saved_rop2);
}

}  // namespace

// ---- layer draw list ----------------------------------------------------------------------------

void draw_list_build(AppState* app, DrawCtx* ctx, COLORREF* composite_colour, LayerDrawNode** out)
{
    *out = nullptr;
    Settings* set = app->settings;
    if (set->composite_view) {
        Composite* comp = redraw_composite(app);
        bool first = true, colour_set = false;
        LayerRec* first_layer = nullptr;
        for (CompositeLayer* e = comp ? comp_layer_first(comp) : nullptr; e; e = comp_layer_next(e)) {
            LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(e));
            if (!l)
                continue;
            const int polarity = comp_layer_polarity(e);
            redraw_push(out, l, polarity == -1 ? 0 : 1);
            if (first) {
                first_layer = l;
                first = false;
                if (comp_background(comp) == 1) {
                    ctx->composite_bg = l;
                    *composite_colour = clr_palette_color(lyr_draw_color(l));
                    colour_set = true;
                }
            }
            if (!colour_set && polarity == 1) {
                *composite_colour = clr_palette_color(lyr_draw_color(l));
                colour_set = true;
            }
        }
        // a clear background with no dark entry: the first entry's colour
        if (!colour_set && first_layer)
            *composite_colour = clr_palette_color(lyr_draw_color(first_layer));
        ctx->bg_clear_pen_colour = ctx->bg_clear_brush_colour = *composite_colour;
        redraw_set_has_data(app, *out);
        return;
    }
    LayerRec* background = nullptr;
    if (set->negate_layer && app->attr && app->attr->layer) {
        background = app->attr->layer;
        ctx->composite_bg = background;
        *composite_colour = clr_palette_color(lyr_draw_color(background));
        ctx->bg_clear_pen_colour = ctx->bg_clear_brush_colour = *composite_colour;
        redraw_push(out, background, 0);
    }
    LayerRec* top = set->top_layer;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (l == top || l == background || (l->status != 0 && l->status != 2))
            continue;
        redraw_push(out, l, 1);
    }
    if (top && top != background)
        redraw_push(out, top, 1);
    redraw_set_has_data(app, *out);
}

void draw_list_reverse(LayerDrawNode** list)
{
    LayerDrawNode* done = nullptr;
    while (LayerDrawNode* n = *list) {
        *list = n->next;
        n->next = done;
        done = n;
    }
    *list = done;
}

void draw_list_mark_components(AppState* app, DrawCtx* ctx, LayerDrawNode* list)
{
    int left = 0;
    for (LayerDrawNode* n = list; n; n = n->next)
        left += !n->has_data;
    for (Component* c = cmp_first(app); c && left > 0; c = cmp_next(c)) {
        if (cmp_is_merged(c) && !ctx->show_merged)
            continue;
        const bool top = cmp_is_top(c) != 0;
        redraw_mark_items(list, cmp_graphics(c), top, &left);
        redraw_mark_items(list, cmp_refdes_items(c), top, &left);
        redraw_mark_items(list, cmp_device_items(c), top, &left);
        if (ListHead* pads = cmp_pads(c))
            for (PadNode* p = static_cast<PadNode*>(pads->first); p && left > 0; p = p->next)
                if (p->layer && p->layer->flash_visible)
                    redraw_mark(list, p->layer, &left);
        ListHead* pin_lists[] = {cmp_pins(c), c->footprint ? c->footprint->mech_pins : nullptr};
        for (ListHead* pins : pin_lists)
            for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin && left > 0;
                 pin = pin->next) {
                if (pin->kind != 1)
                    continue;
                LayerRec* l = pin_smt_layer(app, c, pin);
                if (l && l->flash_visible)
                    redraw_mark(list, l, &left);
            }
    }
}

void draw_list_prepare(AppState* app, DrawCtx* ctx, COLORREF* composite_colour, LayerDrawNode** out)
{
    draw_list_build(app, ctx, composite_colour, out);
    draw_list_reverse(out);
    ctx->type6_data = 0;
    for (LayerDrawNode* n = *out; n; n = n->next)
        if (n->has_data && lyr_type(n->layer) == kRedrawBorderType)
            ctx->type6_data = 1;
    draw_list_mark_components(app, ctx, *out);
    ctx->last_layer = nullptr;
    for (LayerDrawNode* n = *out; n; n = n->next)
        if (n->has_data)
            ctx->last_layer = n->layer;
}

void draw_list_free(LayerDrawNode* list)
{
    while (list) {
        LayerDrawNode* n = list->next;
        delete list;
        list = n;
    }
}

// ---- padstack display list ------------------------------------------------------------------

void pst_show_build(AppState* app, LayerDrawNode* list, PadstackShow** out, const ViewXform* xform, int designators)
{
    *out = nullptr;
    PadstackTable* table = app->padstack_tables[0];
    for (Padstack* ps = table ? table->first : nullptr; ps; ps = ps->next) {
        PadstackShow s{};
        s.padstack = ps;
        bool found = false;
        auto note = [&](int dcode) {
            if (!found) {
                s.dcode = dcode;
                found = true;
            } else if (dcode != s.dcode) {
                s.kind = 1;
            }
        };
        for (LayerDrawNode* n = list; n; n = n->next) {
            LayerRec* l = n->layer;
            if (!l)
                continue;
            const int own = pst_dcode_of_layer(ps, l);
            if (own != -1 && l->flash_visible) {
                n->has_data = 1;
                if (!s.first_layer)
                    s.first_layer = l;
                note(own);
            }
            LayerRec* partner = lyr_partner(l);
            const int other = partner ? pst_dcode_of_layer(ps, partner) : -1;
            if (other != -1 && partner->flash_visible) {
                n->has_data = 1;
                if (!s.first_partner_layer)
                    s.first_partner_layer = l;
                note(other);
            }
        }
        if (!found)
            continue;
        auto* node = new (std::nothrow) PadstackShow(s);
        if (!node)
            continue;
        if (designators) {
            node->half_w_px = xform_scale_clamp(apt_table_entry_size_x(app->apertures, s.dcode) / 2, xform->scale_x);
            node->half_h_px = xform_scale_clamp(apt_table_entry_size_y(app->apertures, s.dcode) / 2, xform->scale_y);
            node->designator = node->half_w_px >= 4 && node->half_h_px >= 4;
        }
        node->next = *out;
        *out = node;
    }
}

PadstackShow* pst_show_find(Padstack* padstack, DrawCtx* ctx)
{
    if (!padstack)
        return nullptr;
    auto* head = static_cast<PadstackShow*>(ctx->pst_show);
    for (PadstackShow* n = head; n; n = n->next)
        if (n->padstack == padstack)
            return n;
    auto* node = new (std::nothrow) PadstackShow{};
    if (!node)
        return nullptr;
    bool any = false;
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next)
        any = any || e->dcode != -1;
    node->padstack = padstack;
    node->kind = any ? 3 : 2;
    node->first_layer = node->first_partner_layer = static_cast<LayerRec*>(ctx->last_layer);
    node->next = head;
    ctx->pst_show = node;
    return node;
}

void pst_show_free(PadstackShow* list)
{
    while (list) {
        PadstackShow* n = list->next;
        delete list;
        list = n;
    }
}

int flash_table_build_view(AppState* app, FlashImage** out, DrawCtx* ctx, int allow_bitmaps)
{
    // the NC tools' hits are flashed with display apertures made for this
    // drawing only; the table then holds them like any other entry
    nc_tools_add_apertures(app);
    *out = flash_table_build(app->apertures, ctx, allow_bitmaps);
    return *out ? 0 : 2;
}

void flash_table_free_view(AppState* app, FlashImage* table)
{
    flash_table_free(table);
    nc_tools_release_apertures(app);
}

// ---- part outlines, centroids, one-up border ------------------------------------------------

void draw_part_outlines(AppState* app, DrawCtx* ctx, int pass)
{
    if (ctx->outline_top != pass && ctx->outline_bottom != pass)
        return;
    HPEN top_pen = CreatePen(PS_SOLID, 1, ctx->grey);
    HPEN bottom_pen = CreatePen(PS_DASH, 1, ctx->grey);
    const int old_bk = SetBkMode(ctx->dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    HGDIOBJ old_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        if (cmp_is_merged(c) && (ctx->show_merged || ctx->type6_data))
            continue;
        const bool top = cmp_is_top(c) != 0;
        if ((top ? ctx->outline_top : ctx->outline_bottom) != pass)
            continue;
        HPEN pen = top ? top_pen : bottom_pen;
        if (pen)
            gdi_select_pen(ctx->cache, ctx->dc, pen);
        draw_component_box(app, c, ctx);
    }
    gdi_batch_flush(ctx->cache, ctx->dc);
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old_pen));
    SelectObject(ctx->dc, old_brush);
    SetBkMode(ctx->dc, old_bk);
    if (top_pen)
        DeleteObject(top_pen);
    if (bottom_pen)
        DeleteObject(bottom_pen);
}

void draw_part_centroids(AppState* app, DrawCtx* ctx)
{
    HPEN pen = CreatePen(PS_SOLID, 1, app->window->contrast);
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ old_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    if (pen)
        gdi_select_pen(ctx->cache, ctx->dc, pen);
    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    const std::int32_t half = ctx->pin_marker_half;
    const std::int32_t r = xform_scale_clamp(half, ctx->xform->scale_y);
    const std::int32_t d = xform_scale_clamp(std::int32_t(half * 0.7071067811865), ctx->xform->scale_y);
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        if (cmp_is_merged(c))
            continue;
        Box b{};
        cmp_pins_extents(&b, app, c);
        const std::int32_t cx = std::int32_t((std::int64_t(b.minx) + b.maxx) / 2);
        const std::int32_t cy = std::int32_t((std::int64_t(b.miny) + b.maxy) / 2);
        if (ctx->cull) {
            const std::int32_t* v = ctx->view_box;
            if (std::int64_t(cx) + half < v[0] || std::int64_t(cx) - half > v[2] || std::int64_t(cy) + half < v[3] ||
                std::int64_t(cy) - half > v[1])
                continue;
        }
        std::int32_t px = 0, py = 0;
        draw_xform_point(cx, cy, &px, &py, ctx->xform);
        MoveToEx(ctx->dc, dev_add_clamp(px, -d), dev_add_clamp(py, -d), nullptr);
        LineTo(ctx->dc, dev_add_clamp(px, d), dev_add_clamp(py, d));
        MoveToEx(ctx->dc, dev_add_clamp(px, -d), dev_add_clamp(py, d), nullptr);
        LineTo(ctx->dc, dev_add_clamp(px, d), dev_add_clamp(py, -d));
        Ellipse(ctx->dc, dev_add_clamp(px, -r), dev_add_clamp(py, -r), dev_add_clamp(dev_add_clamp(px, r), 1),
                dev_add_clamp(dev_add_clamp(py, r), 1));
    }
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old_pen));
    SelectObject(ctx->dc, old_brush);
    if (pen)
        DeleteObject(pen);
}

void draw_oneup_border(AppState* app, DrawCtx* ctx, int mode)
{
    ListHead* border = dsn_border_outline(app);
    if (!border || !app->attr)
        return;
    DrawAttr a = *app->attr;
    a.dcode = -1;
    a.width = 0;
    HPEN pen = CreatePen(PS_SOLID, 1, mode == 0 ? ctx->grey : ctx->draw_pen_colour);
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ old = GetCurrentObject(ctx->dc, OBJ_PEN);
    if (pen)
        gdi_select_pen(ctx->cache, ctx->dc, pen);
    draw_line_attr(app, &a, border, ctx, nullptr, 0);
    gdi_batch_flush(ctx->cache, ctx->dc);
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old));
    if (pen)
        DeleteObject(pen);
}

// ---- the redraw ------------------------------------------------------------------------------------

int draw_design_view(AppState* app, int to_device)
{
    Settings* set = app->settings;
    const int e = app->current_editor;
    DrawCtx ctx{};
    ViewXform xform{};
    StepDrawState step{};
    GdiCache cache{};
    draw_ctx_begin(app, &ctx, &xform, &step, &cache, 0, 1, set->fill_mode);

    Box ext{};
    if (sel_displayed_extents(app, &ext)) {
        const std::int32_t* v = ctx.view_box;
        if (ext.minx >= v[0] && ext.maxx <= v[2] && ext.miny >= v[3] && ext.maxy <= v[1])
            ctx.cull = 0;
    }
    if (ctx.interruptible)
        draw_input_indicator_clear(app);

    COLORREF composite = ctx.bg_clear_pen_colour;
    LayerDrawNode* list = nullptr;
    draw_list_build(app, &ctx, &composite, &list);
    if (!list) {
        redraw_release(app, &ctx, nullptr, nullptr, false);
        return 0;
    }
    const int bitblt = (GetDeviceCaps(ctx.dc, RASTERCAPS) & RC_BITBLT) != 0;
    const int bitmaps = !to_device && bitblt && xform.rotation == 0;
    if (!bitmaps)
        ctx.mask_fill = 0;
    // Without memory for the table flashes are left out; the rest is drawn.
    FlashImage* table = nullptr;
    flash_table_build_view(app, &table, &ctx, bitmaps);
    gdi_points_reserve(ctx.cache, 512);

    PadstackShow* pst = nullptr;
    pst_show_build(app, list, &pst, &xform, set->view_options[e].padstack_marks && ctx.fill_mode == 1);
    ctx.pst_show = pst;
    ctx.pst_show_on = 1;

    draw_list_reverse(&list);
    for (LayerDrawNode* n = list; n; n = n->next)
        if (n->has_data && lyr_type(n->layer) == kRedrawBorderType)
            ctx.type6_data = 1;
    draw_list_mark_components(app, &ctx, list);
    for (LayerDrawNode* n = list; n; n = n->next)
        if (n->has_data)
            ctx.last_layer = n->layer;

    // background: the whole view in the background layer's colour, the
    // copy raster operation from here on
    if (auto* bg = static_cast<LayerRec*>(ctx.composite_bg)) {
        const COLORREF c = clr_palette_color(lyr_draw_color(bg));
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HBRUSH brush = CreateSolidBrush(c);
        HGDIOBJ old_pen = GetCurrentObject(ctx.dc, OBJ_PEN);
        if (pen)
            gdi_select_pen(ctx.cache, ctx.dc, pen);
        HGDIOBJ old_brush = brush ? SelectObject(ctx.dc, brush) : nullptr;
        SetROP2(ctx.dc, R2_COPYPEN);
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        draw_xform_point(ctx.view_box[0], ctx.view_box[1], &x1, &y1, ctx.xform);
        draw_xform_point(ctx.view_box[2], ctx.view_box[3], &x2, &y2, ctx.xform);
        draw_dev_rect(x1, y1, x2, y2, ctx.dc);
        gdi_select_pen(ctx.cache, ctx.dc, reinterpret_cast<HPEN>(old_pen));
        if (old_brush)
            SelectObject(ctx.dc, old_brush);
        if (pen)
            DeleteObject(pen);
        if (brush)
            DeleteObject(brush);
    } else {
        ctx.bg_clear_pen_colour = ctx.bg_clear_brush_colour = composite;
    }

    draw_part_outlines(app, &ctx, 1);
    draw_list_layers(app, &ctx, list, table);
    draw_part_outlines(app, &ctx, 2);
    if (set->view_options[e].centroids)
        draw_part_centroids(app, &ctx);
    draw_oneup_border(app, &ctx, 0);
    const int aborted = ctx.aborted;
    const int interruptible = ctx.interruptible;
    redraw_release(app, &ctx, table, list, true);

    draw_view_test_points(app);
    if (e == kEditorNails) {
        DrawModeHandle* h = nullptr;
        if (draw_mode_open(app, 0, &h) == 0) {
            draw_fixture(app, tf_top_fixture(app), h->ctx);
            draw_fixture(app, tf_bottom_fixture(app), h->ctx);
            draw_mode_close(app, h);
        }
    }
    if (aborted)
        return 1;
    return interruptible && draw_input_indicator_set(app) ? 1 : 0;
}

int draw_redraw_view(AppState* app, int to_device)
{
    if (!app || !app->window || !app->settings)
        return 0;
    const int e = app->current_editor;
    if (e == kEditorPanel || (e == kEditorNc && nced_panel_mode(app)))
        return draw_panel_view(app, to_device, nullptr, 0);
    return draw_design_view(app, to_device);
}

int view_document_redraw(AppState* app)
{
    switch (app->current_editor) {
    case kEditorPart: {
        draw_part_editor(app);
        FootprintDef* fp = dsn_part_footprint(app);
        ui_draw_target_marker(app, fp ? fp->anchor_x : 0, fp ? fp->anchor_y : 0);
        return 0;
    }
    case kEditorCap:
        draw_cap_editor(app);
        ui_draw_target_marker(app, 0, 0);
        return 0;
    case kEditorSymbol:
        draw_symbol_editor(app);
        ui_draw_target_marker(app, 0, 0);
        return 0;
    default: {
        const int r = draw_redraw_view(app, 0);
        ui_feedback_redraw(app);
        return r;
    }
    }
}
