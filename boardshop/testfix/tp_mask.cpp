// Solder-mask tests of test points and IPC records: the flashes of the top
// (type 11) and bottom (type 12) mask layers, kept sorted by their left edge
// while a creation run or an export needs them, and the opening test of a
// point against them.
#include <algorithm>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"

namespace {

constexpr int kTmTopMask = 11;
constexpr int kTmBottomMask = 12;
constexpr std::int32_t kTmSearch = 10;       // the point's search box, ±10 database units
constexpr std::int32_t kTmProbeRadius = 3175;  // a round flash of 0.5 mil at the point

struct TmFlash {
    Box box;
    std::int32_t x, y;
    int aperture;
};

// One index per side, sorted by the boxes' left edges; widest remembers the
// widest box so that a search can start far enough to the left.
struct TmIndex {
    std::vector<TmFlash> flashes;
    std::int32_t widest = 0;
};
TmIndex tm_index[2];

Aperture* tm_aperture(AppState* app, int index)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    return table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
}

// the flash's box: its position grown by its aperture's extent
bool tm_flash_box(AppState* app, int index, std::int32_t x, std::int32_t y, Box* out)
{
    Aperture* a = tm_aperture(app, index);
    Box e{};
    if (!a || !apt_extent_box(a, &e))
        return false;
    *out = Box{x + e.minx, y + e.maxy, x + e.maxx, y + e.miny};
    return true;
}

bool tm_overlap(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

template <class Visit>
void tm_each_flash(AppState* app, int type, Visit visit)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != type)
            continue;
        FlashWalk* cursor = nullptr;
        WalkFlash at{};
        for (int rc = walk_flash_first(app, l, &cursor, &at); rc == kWalkDelivered;
             rc = walk_flash_next(app, cursor, &at))
            visit(at);
    }
}

void tm_build(AppState* app, int type, TmIndex* index)
{
    index->flashes.clear();
    index->widest = 0;
    tm_each_flash(app, type, [&](const WalkFlash& at) {
        Box b{};
        if (!tm_flash_box(app, at.aperture, at.x, at.y, &b))
            return;
        index->flashes.push_back(TmFlash{b, at.x, at.y, at.aperture});
        index->widest = std::max(index->widest, b.maxx - b.minx);
    });
    std::sort(index->flashes.begin(), index->flashes.end(),
              [](const TmFlash& a, const TmFlash& b) { return a.box.minx < b.box.minx; });
}

// A side's test: passes without mask flashes, else when some mask flash
// near the point covers a small probe at it.
bool tm_side_passes(AppState* app, const TmIndex& index, int aperture, std::int32_t x, std::int32_t y)
{
    if (index.flashes.empty())
        return true;
    // the flashes the probe disc can reach from the point's search box
    const std::int32_t reach = kTmSearch + kTmProbeRadius;
    const Box near{x - reach, y + reach, x + reach, y - reach};
    Box candidate{};
    if (!tm_flash_box(app, aperture, x, y, &candidate))
        candidate = near;
    const std::int32_t from = near.minx - index.widest;
    auto it = std::lower_bound(index.flashes.begin(), index.flashes.end(), from,
                               [](const TmFlash& f, std::int32_t v) { return f.box.minx < v; });
    for (; it != index.flashes.end() && it->box.minx <= near.maxx; ++it) {
        if (!tm_overlap(it->box, near) || !tm_overlap(it->box, candidate))
            continue;
        Aperture* mask = tm_aperture(app, it->aperture);
        if (mask && apt_distance_to_point(x, y, mask, it->x, it->y, nullptr) <= kTmProbeRadius)
            return true;
    }
    return false;
}

}  // namespace

void tp_mask_index_build(AppState* app)
{
    tm_build(app, kTmTopMask, &tm_index[0]);
    tm_build(app, kTmBottomMask, &tm_index[1]);
}

void tp_mask_index_clear()
{
    for (TmIndex& index : tm_index) {
        index.flashes.clear();
        index.flashes.shrink_to_fit();
        index.widest = 0;
    }
}

std::int32_t tp_mask_max_flash(AppState* app, int layer_type)
{
    std::int32_t largest = 0;
    tm_each_flash(app, layer_type, [&](const WalkFlash& at) {
        Box b{};
        if (tm_flash_box(app, at.aperture, at.x, at.y, &b))
            largest = std::max({largest, b.maxx - b.minx, b.maxy - b.miny});
    });
    return largest;
}

int tp_mask_check_sides(AppState* app, int apply_top, int apply_bottom, std::int32_t, std::int32_t, int aperture,
                        std::int32_t x, std::int32_t y, int* side)
{
    auto passes = [&](int which, int apply) {
        return !apply || tm_side_passes(app, tm_index[which], aperture, x, y);
    };
    switch (*side) {
    case 1:
        return passes(0, apply_top) ? 1 : 0;
    case 2:
        return passes(1, apply_bottom) ? 1 : 0;
    case 3: {
        const bool top = passes(0, apply_top);
        const bool bottom = passes(1, apply_bottom);
        if (!top && !bottom)
            return 0;
        if (top && !bottom)
            *side = 1;
        else if (bottom && !top)
            *side = 2;
        return 1;
    }
    default:
        return 1;
    }
}
