// The D-code guard of an RS-274-X export: before a file is opened, every
// D-code the layer's data would select must have an aperture definition the
// file's aperture list writes; the first element that selects one without
// is named, and nothing is written. Walks the same data as the layer passes.
#include <cstdio>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kGgrdLine = 1, kGgrdCircle = 4, kGgrdArc = 8, kGgrdText = 16, kGgrdPoly = 32;

struct GgrdFind {
    AppState* app;
    ApertureTable* table;
    int found = 0;
    const char* what = "";
    std::int32_t x = 0, y = 0;
    int index = -1;
};

// An index the aperture list gives no %ADD line: no entry, or one whose
// shape is undefined.
bool ggrd_undefined(GgrdFind* f, int index)
{
    if (index < 0)
        return false;  // no tool select is written
    return !apt_table_valid_index(f->table, index) || !apt_table_entry_defined(f->table, index);
}

void ggrd_note(GgrdFind* f, int index, const char* what, std::int32_t x, std::int32_t y)
{
    if (f->found || !ggrd_undefined(f, index))
        return;
    f->found = 1;
    f->what = what;
    f->x = x;
    f->y = y;
    f->index = index;
}

// A stroked path is named by its first vertex (the walk's copy, freed
// here), else by its extents' corner.
void ggrd_note_path(GgrdFind* f, int index, const char* what, ListHead* copy, const Box& box)
{
    const VertexNode* first = copy ? vtx_first(copy) : nullptr;
    ggrd_note(f, index, what, first ? first->x : box.minx, first ? first->y : box.miny);
    if (copy)
        vtx_list_free(copy, 1);
}

bool ggrd_text_stroked(const WalkDesc& d)
{
    if (d.style && d.style->font && font_is_truetype(d.style->font))
        return false;  // glyph polygons: no tool select
    for (const char* c = d.text; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return true;
    return false;
}

using GgrdItemStart = int (*)(AppState*, LayerRec*, ItemWalk**, WalkDesc*);
using GgrdFlashStart = int (*)(AppState*, LayerRec*, FlashAllWalk**, WalkFlash*);

// Walks run to their end, which frees them.
void ggrd_walk(GgrdFind* f, LayerRec* layer, GgrdFlashStart flashes, GgrdItemStart items)
{
    FlashAllWalk* fw = nullptr;
    WalkFlash flash{};
    for (int st = flashes(f->app, layer, &fw, &flash); st == kWalkDelivered;
         st = walk_flash_all_next(f->app, fw, &flash))
        if (!walk_flash_all_vent(fw))
            ggrd_note(f, flash.aperture, "The flash", flash.x, flash.y);
    ItemWalk* iw = nullptr;
    auto* d = new WalkDesc{};
    for (int st = items(f->app, layer, &iw, d); st == kWalkDelivered; st = walk_items_next(f->app, iw, d)) {
        if (f->found || walk_items_vent(iw))
            continue;
        switch (d->kind) {
        case kGgrdLine:
            if (!f->found && ggrd_undefined(f, d->aperture))
                ggrd_note_path(f, d->aperture, "The line", walk_item_vertices_copy(iw), d->box);
            break;
        case kGgrdCircle:
            ggrd_note(f, d->aperture, "The circle", d->centre.x, d->centre.y);
            break;
        case kGgrdArc:
            ggrd_note(f, d->aperture, "The arc", d->start.x, d->start.y);
            break;
        case kGgrdText:
            if (ggrd_text_stroked(*d))
                ggrd_note(f, d->aperture, "The text", d->origin.x, d->origin.y);
            break;
        case kGgrdPoly:
            if (d->subtype == 1) {
                WalkDesc stroke{};
                for (int s = walk_poly_fill_line_first(f->app, iw, &stroke); s == kWalkDelivered;
                     s = walk_poly_fill_line_next(f->app, iw, &stroke))
                    if (!f->found && ggrd_undefined(f, stroke.aperture))
                        ggrd_note_path(f, stroke.aperture, "The fill stroke", walk_fill_item_vertices_copy(iw),
                                       stroke.box);
            }
            break;
        default:
            break;
        }
    }
    delete d;
}

}  // namespace

int gbr_dcode_guard(AppState* app, LayerRec* layer, int mode)
{
    if (!app || !layer)
        return 0;
    GgrdFind f{app, app->apertures};
    if (mode == 1) {
        ggrd_walk(&f, layer, walk_flash_all_first, walk_items_first);
    } else if (mode == 2) {
        ggrd_walk(&f, layer, walk_flash_all_first_panel, walk_items_first_panel);
        ggrd_walk(&f, layer, walk_flash_all_first_one_step, walk_items_first_one_step);
    } else {
        ggrd_walk(&f, layer, walk_flash_all_first_steps, walk_items_first_steps);
    }
    if (!f.found)
        return 0;
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s at %s on layer %s selects D%d, which has no aperture definition; nothing was exported.",
                  f.what, unit_format_xy_cur_trimmed(app, f.x, f.y), lyr_name(layer), apt_dcode_of_index(f.index));
    msg_show(text, 2, 0);
    return 1;
}
