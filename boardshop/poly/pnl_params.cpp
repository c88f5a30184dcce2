// The panel's parameters (PanelParams): its box and borders, the image size
// used for stepping, the array's counts, pitch and origin, and the
// auto-calculation that lays the step images out from them.
#include <cstdint>

#include "frame/frame.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kPrmHuge = 715000000;  // the empty box's coordinate; a panel this big is centred
constexpr std::int32_t kPrmMinStep = 635000;  // 50 mil: the smallest image extent stepped

}  // namespace

void pnl_params_init(PanelParams* p)
{
    if (!p)
        return;
    *p = PanelParams{};
    p->reserved = 2;
    p->use_space_between = 1;
    p->compute_copies = 1;
    p->image_box = Box{0, 63500000, 63500000, 0};
    p->image_w = p->image_h = 63500000;
    p->outline_box = p->image_box;
    p->outline_w = p->image_w;
    p->outline_h = p->image_h;
}

Box pnl_panel_box(const PanelParams* p)
{
    if (!p)
        return Box{0, 0, 0, 0};
    if (p->width < kPrmHuge && p->height < kPrmHuge)
        return Box{0, p->height, p->width, 0};
    return Box{-(p->width / 2), p->height / 2, p->width / 2, -(p->height / 2)};
}

Box pnl_border_margins(const PanelParams* p)
{
    if (!p)
        return Box{0, 0, 0, 0};
    if (!p->borders_differ)
        return Box{p->border, p->border, p->border, p->border};
    return Box{p->border_left, p->border_top, p->border_right, p->border_bottom};
}

Box pnl_inner_box(const PanelParams* p)
{
    const Box box = pnl_panel_box(p);
    const Box m = pnl_border_margins(p);
    return Box{box.minx + m.minx, box.maxy - m.maxy, box.maxx - m.maxx, box.miny + m.miny};
}

DbPoint pnl_image_size(const PanelParams* p)
{
    if (!p)
        return DbPoint{0, 0};
    if (p->rotation & 1)
        return DbPoint{p->outline_h, p->outline_w};
    return DbPoint{p->outline_w, p->outline_h};
}

DbPoint pnl_border_sums(const PanelParams* p)
{
    const Box m = pnl_border_margins(p);
    return DbPoint{m.minx + m.maxx, m.maxy + m.miny};
}

DbPoint pnl_max_copies(const PanelParams* p)
{
    if (!p)
        return DbPoint{0, 0};
    const DbPoint b = pnl_border_sums(p);
    return DbPoint{std::int32_t((std::int64_t(p->width) - 2 * std::int64_t(b.x)) / kPrmMinStep + 1),
                   std::int32_t((std::int64_t(p->height) - 2 * std::int64_t(b.y)) / kPrmMinStep + 1)};
}

namespace {

// One axis of a counting pass: the count for the free length and the step.
// A zero step leaves one image on that axis.
double prm_count(std::int64_t avail, std::int64_t step)
{
    double count = step != 0 ? double(avail) / double(step) + 1.0 : 1.0;
    return count > 0.0 ? count : 1.0;
}

}  // namespace

// The counts follow from the spacing. An image smaller than 50 mil is
// stepped as 50 mil when it gives more images than the panel can hold; a
// count still above the largest count then becomes the largest count.
int pnl_compute_copies(PanelParams* p)
{
    if (!p)
        return 0;
    DbPoint size = pnl_image_size(p);
    std::int64_t w = size.x, h = size.y;
    const DbPoint b = pnl_border_sums(p);
    const DbPoint max = pnl_max_copies(p);
    double cx = 0.0, cy = 0.0;
    std::int32_t nx = 0, ny = 0;
    for (;;) {
        const std::int64_t avail_x = std::int64_t(p->width) - w - b.x;
        const std::int64_t avail_y = std::int64_t(p->height) - h - b.y;
        const bool fits = avail_x >= 0 && avail_y >= 0;
        if (fits) {
            const std::int64_t step_x = p->use_space_between ? p->spacing_x + w : p->spacing_x;
            const std::int64_t step_y = p->use_space_between ? p->spacing_y + h : p->spacing_y;
            cx = prm_count(avail_x, step_x);
            cy = prm_count(avail_y, step_y);
            nx = std::int32_t(cx);
            ny = std::int32_t(cy);
        }
        if (nx <= max.x && ny <= max.y)
            break;
        bool grew = false;
        if (fits && nx > max.x && w < kPrmMinStep) {
            w = kPrmMinStep;
            grew = true;
        }
        if (fits && ny > max.y && h < kPrmMinStep) {
            h = kPrmMinStep;
            grew = true;
        }
        if (!grew) {
            if (nx > max.x)
                cx = nx = max.x;
            if (ny > max.y)
                cy = ny = max.y;
            break;
        }
    }
    p->copies_x_exact = cx;
    p->copies_y_exact = cy;
    p->copies_x = nx;
    p->copies_y = ny;
    return 1;
}

// The spacing follows from the counts.
int pnl_compute_spacing(PanelParams* p)
{
    if (!p)
        return 0;
    const DbPoint size = pnl_image_size(p);
    const DbPoint b = pnl_border_sums(p);
    const DbPoint max = pnl_max_copies(p);
    if (p->copies_x > max.x) {
        p->copies_x = max.x - 1;
        p->copies_x_exact = p->copies_x;
    }
    if (p->copies_y > max.y) {
        p->copies_y = max.y - 1;
        p->copies_y_exact = p->copies_y;
    }
    std::int64_t gap_x = std::int64_t(p->width) - std::int64_t(size.x) * p->copies_x - b.x;
    std::int64_t gap_y = std::int64_t(p->height) - std::int64_t(size.y) * p->copies_y - b.y;
    if (p->copies_x > 1)
        gap_x /= p->copies_x - 1;
    if (p->copies_y > 1)
        gap_y /= p->copies_y - 1;
    if (p->use_space_between) {
        p->spacing_x = std::int32_t(gap_x);
        p->spacing_y = std::int32_t(gap_y);
    } else {
        p->spacing_x = std::int32_t(size.x + gap_x);
        p->spacing_y = std::int32_t(size.y + gap_y);
    }
    return 1;
}

DbPoint pnl_pitch(const PanelParams* p)
{
    if (!p)
        return DbPoint{0, 0};
    if (!p->use_space_between)
        return DbPoint{p->spacing_x, p->spacing_y};
    const DbPoint size = pnl_image_size(p);
    return DbPoint{p->spacing_x + size.x, p->spacing_y + size.y};
}

// The lower-left corner of the lower-left image, the block of images
// centred in the inner box (halves truncated toward zero).
DbPoint pnl_array_origin(const PanelParams* p)
{
    if (!p)
        return DbPoint{0, 0};
    const Box in = pnl_inner_box(p);
    const DbPoint pitch = pnl_pitch(p);
    const DbPoint size = pnl_image_size(p);
    const std::int64_t x = in.minx + (std::int64_t(in.maxx) - std::int64_t(p->copies_x - 1) * pitch.x - size.x - in.minx) / 2;
    const std::int64_t y = in.miny + (std::int64_t(in.maxy) - std::int64_t(p->copies_y - 1) * pitch.y - size.y - in.miny) / 2;
    return DbPoint{std::int32_t(x), std::int32_t(y)};
}

int pnl_autocalc(PanelParams* p)
{
    if (!p)
        return 0;
    return p->compute_copies ? pnl_compute_copies(p) : pnl_compute_spacing(p);
}

int pnl_do_autocalc(AppState* state)
{
    PanelModel* panel = state ? state->panel : nullptr;
    if (!panel || !panel->params)
        return 0;
    PanelParams* p = panel->params;
    // one step: the counts and spacing the calculation sets, and the array
    undo_begin_step(state);
    undo_record_bytes(state, p, sizeof *p);
    pnl_autocalc(p);
    pnl_images_clear(&panel->images);
    pnl_images_build_array(&panel->images, state, p->rotation, &p->image_box, p->copies_x, p->copies_y,
                           pnl_array_origin(p), pnl_pitch(p));
    return pnl_images_recompute(&panel->images);
}
