// Raster stamps: an aperture's pixel footprint as span rows, made once per
// aperture and pixel size and placed at every flash; the closed-form builders
// (disc, ring, full rows, octagon, obround), the stamp cache and the
// feature-shrink switch that makes every rasterised feature smaller.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr int kRsmRoundType = 1;
constexpr std::int32_t kRsmShrinkFloor = 12700;  // 1 mil: the smallest shrunk size
constexpr double kRsmOctagonCut = 0.29289321881346064;  // corner cut of a regular octagon, 1 - 1/sqrt(2)

// the feature-shrink switch of the whole engine
bool g_rsm_shrink = false;
std::int32_t g_rsm_shrink_amount = 0;

// apertures made for builders when the caller's state has no list of its own
TempApertureList g_rsm_temps{};

SpanNode* rsm_node(int first, int last)
{
    auto* n = static_cast<SpanNode*>(mem_alloc(sizeof(SpanNode)));
    if (n) {
        n->next = nullptr;
        n->first = first;
        n->last = last;
    }
    return n;
}

// appends a node to a row's own list (the row's nodes not yet shared)
void rsm_append(SpanNode** row, SpanNode* n)
{
    while (*row)
        row = &(*row)->next;
    *row = n;
}

bool rsm_row_ok(const RasterStamp* s, int row) { return s->rows && row >= 0 && row <= s->pixel_height; }

// a span into row i and the same node shared by its mirror row m
int rsm_span_mirrored(RasterStamp* s, int i, int m, int first, int last)
{
    SpanNode* n = rsm_node(first, last);
    if (!n)
        return kRstNoMemory;
    if (rsm_row_ok(s, i))
        rsm_append(&s->rows[i], n);
    if (m != i && rsm_row_ok(s, m) && !s->rows[m])
        s->rows[m] = s->rows[i];
    if (!rsm_row_ok(s, i))
        mem_free(n, sizeof(SpanNode));
    return kRstOk;
}

// frees every node of the rows once, however many rows share it
void rsm_free_rows(RasterStamp* s)
{
    if (!s->rows)
        return;
    std::vector<SpanNode*> nodes;
    for (int i = 0; i <= s->pixel_height; ++i)
        for (SpanNode* n = s->rows[i]; n; n = n->next)
            nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    for (SpanNode* n : nodes)
        mem_free(n, sizeof(SpanNode));
    std::memset(s->rows, 0, std::size_t(s->pixel_height + 1) * sizeof(SpanNode*));
}

}  // namespace

// ---- half chords ----

int rst_half_chord(int r, double d)
{
    const double q = double(r) * r - d * d;
    if (q <= 0)
        return 0;
    const int h = int(std::floor(std::sqrt(q) + 0.5));
    return std::min(h, r);
}

namespace {

// the centre rule and the edge rule of the row distance
int rsm_hcc(int r, int k) { return k >= 1 ? rst_half_chord(r, k - 0.5) : rst_half_chord(r, k + 0.5); }
int rsm_hce(int r, int k) { return rst_half_chord(r, k - 0.5); }

}  // namespace

// ---- feature shrink ----

void rst_shrink_on(std::int32_t amount)
{
    g_rsm_shrink = true;
    g_rsm_shrink_amount = amount;
}

void rst_shrink_off()
{
    g_rsm_shrink = false;
    g_rsm_shrink_amount = 0;
}

int rst_shrink_active() { return g_rsm_shrink ? 1 : 0; }

std::int32_t rst_shrink_amount() { return g_rsm_shrink ? g_rsm_shrink_amount : 0; }

std::int32_t rst_shrink_size(std::int32_t s)
{
    if (!g_rsm_shrink)
        return s;
    return std::max(std::int32_t(std::int64_t(s) - g_rsm_shrink_amount), kRsmShrinkFloor);
}

std::int32_t rst_grow_size(std::int32_t s)
{
    return g_rsm_shrink ? std::int32_t(std::int64_t(s) + g_rsm_shrink_amount) : s;
}

int rst_comp_enabled() { return rst_shrink_active(); }
std::int32_t rst_comp_shrink(std::int32_t size) { return rst_shrink_size(size); }
std::int32_t rst_comp_grow(std::int32_t value) { return rst_grow_size(value); }

// ---- the stamp record ----

RasterStamp* rst_stamp_create(AppState* state, Aperture* aperture, std::int32_t w, std::int32_t h,
                              std::int32_t pixel)
{
    if (pixel < 1)
        return nullptr;
    auto* s = static_cast<RasterStamp*>(mem_alloc(sizeof(RasterStamp)));
    if (!s)
        return nullptr;
    std::memset(s, 0, sizeof *s);
    const std::int64_t pw = std::max<std::int64_t>(1, rst_rdiv(pixel, w));
    std::int64_t ph = std::max<std::int64_t>(1, rst_rdiv(pixel, h));
    if (apt_type(aperture) == kRsmRoundType && ph % 2 == 1)
        --ph;
    if (pw > (1 << 24) || ph > (1 << 24)) {
        mem_free(s, sizeof(RasterStamp));
        return nullptr;
    }
    s->pixel_width = int(pw);
    s->pixel_height = int(ph);
    s->single_pixel = pw <= 1 && ph <= 1 ? 1 : 0;
    s->column_offset = 1 - s->pixel_width / 2;
    s->row_offset = 1 - s->pixel_height / 2;
    s->x_offset = -(w / 2);
    s->y_offset = -(h / 2);
    s->aperture = aperture;
    s->w = w;
    s->h = h;
    s->reference = 0;
    s->box = Box{-(w / 2), h / 2, w / 2, -(h / 2)};
    s->pixel = pixel;
    s->state = state;
    if (!s->single_pixel) {
        const std::size_t bytes = std::size_t(ph + 1) * sizeof(SpanNode*);
        s->rows = static_cast<SpanNode**>(mem_alloc(std::uint32_t(bytes)));
        if (!s->rows) {
            mem_free(s, sizeof(RasterStamp));
            return nullptr;
        }
        std::memset(s->rows, 0, bytes);
    }
    return s;
}

int rst_stamp_rows_full(RasterStamp* s, int first_col, int last_col, int first_row, int last_row)
{
    assert(s);
    if (!s->rows)
        return kRstOk;
    SpanNode* n = rsm_node(first_col, last_col);
    if (!n)
        return kRstNoMemory;
    bool used = false;
    for (int r = std::max(first_row, 0); r <= std::min(last_row, s->pixel_height); ++r) {
        s->rows[r] = n;
        used = true;
    }
    if (!used)
        mem_free(n, sizeof(SpanNode));
    return kRstOk;
}

void rst_free_stamp(RasterStamp** slot)
{
    if (!slot || !*slot)
        return;
    RasterStamp* s = *slot;
    if (s->rows) {
        rsm_free_rows(s);
        mem_free(s->rows, std::uint32_t(std::size_t(s->pixel_height + 1) * sizeof(SpanNode*)));
    }
    mem_free(s, sizeof(RasterStamp));
    *slot = nullptr;
}

void rst_free_stamps(RasterStamp** head)
{
    if (!head)
        return;
    for (RasterStamp* s = *head; s;) {
        RasterStamp* next = s->next;
        rst_free_stamp(&s);
        s = next;
    }
    *head = nullptr;
}

// the stamp rows emptied again, for a builder that failed half way
void rst_stamp_clear_rows(RasterStamp* s)
{
    if (s)
        rsm_free_rows(s);
}

RasterStamp* rst_stamp_cache_get(AppState* state, RasterStamp** cache, Aperture* aperture, std::int32_t pixel)
{
    if (!aperture || !cache)
        return nullptr;
    for (RasterStamp* s = *cache; s; s = s->next)
        if (s->pixel == pixel && s->aperture && apt_equals(s->aperture, aperture))
            return s;
    RasterCtx ctx{state, nullptr, cache, 1, 0, 0, pixel};
    RasterStamp* s = apt_raster_stamp(&ctx, aperture, 0);
    if (!s)
        return nullptr;
    s->next = *cache;
    *cache = s;
    return s;
}

TempApertureList* rst_temp_apertures(AppState* state)
{
    return state && state->temp_apertures ? state->temp_apertures : &g_rsm_temps;
}

RasterStamp* rst_stamp_temp(AppState* state, const RasterBitmap* b, std::int32_t size, int shape)
{
    if (!b)
        return nullptr;
    Aperture* a = nullptr;
    if (shape == 1)
        a = apt_temp_round(rst_temp_apertures(state), size);
    else if (shape == 2)
        a = apt_temp_square(rst_temp_apertures(state), size, 0.0);
    if (!a)
        return nullptr;
    RasterCtx ctx{state, nullptr, nullptr, 1, 0, 0, b->pixel};
    return apt_raster_stamp(&ctx, a, 0);
}

// ---- the names the aperture shapes build their stamps by ----

RasterStamp* rst_stamp_new(RasterCtx* ctx, Aperture* aperture, std::int32_t width, std::int32_t height, int, int)
{
    if (!ctx)
        return nullptr;
    const std::int32_t pixel = ctx->pixel > 0 ? ctx->pixel : (ctx->bitmap ? ctx->bitmap->pixel : 0);
    return rst_stamp_create(ctx->state, aperture, width, height, pixel);
}

int rst_stamp_tiny(RasterStamp* stamp) { return !stamp || stamp->single_pixel ? 1 : 0; }
int rst_stamp_rows(RasterStamp* stamp) { return stamp ? stamp->pixel_height : 0; }
int rst_stamp_cols(RasterStamp* stamp) { return stamp ? stamp->pixel_width : 0; }
void rst_stamp_free(RasterStamp** slot) { rst_free_stamp(slot); }

int rst_stamp_fill_all(RasterStamp* stamp, int first_row, int last_row, int first_col, int last_col)
{
    return stamp ? rst_stamp_rows_full(stamp, first_col, last_col, first_row, last_row) : kRstNoMemory;
}

// ---- builders (the raster mode argument is the callers' and not used here) ----

int rst_stamp_fill_disc(RasterStamp* s, int)
{
    if (!s)
        return kRstNoMemory;
    const int d = s->pixel_width;
    if (d % 2 == 1) {
        const int r = (d - 1) / 2;
        for (int i = 0; i <= r; ++i) {
            const int half = rsm_hcc(r, r - i);
            if (rsm_span_mirrored(s, i, d - 1 - i, r - half, r + half) != kRstOk)
                return kRstNoMemory;
        }
        return kRstOk;
    }
    const int h = d / 2;
    for (int i = 0; i <= h - 2; ++i) {
        const int half = rsm_hce(h, h - i);
        if (rsm_span_mirrored(s, i, d - 1 - i, h - half, h + half - 1) != kRstOk)
            return kRstNoMemory;
    }
    return rsm_span_mirrored(s, h - 1, h, 0, d - 1);
}

int rst_stamp_fill_ring(RasterStamp* s, std::int32_t outer_radius, std::int32_t inner_radius, int)
{
    if (!s)
        return kRstNoMemory;
    const std::int32_t p = s->pixel;
    const int r = int(rst_rdiv(p, outer_radius));
    const int ri = int(rst_rdiv(p, inner_radius));
    const int hm = s->pixel_height / 2;
    for (int i = 0; i <= hm; ++i) {
        const int k = r - i;
        const int outer = rsm_hcc(r, k);
        SpanNode* a;
        // a hole under half a pixel has no inner chord: those rows are full
        if (i < r - ri || ri <= 0) {
            a = rsm_node(r - outer, r + outer);
            if (!a)
                return kRstNoMemory;
        } else {
            const int inner = rsm_hcc(ri, k);
            a = rsm_node(r - outer, r - inner);
            SpanNode* b = a ? rsm_node(r + inner, r + outer) : nullptr;
            if (!b) {
                if (a)
                    mem_free(a, sizeof(SpanNode));
                return kRstNoMemory;
            }
            a->next = b;
        }
        const int m = s->pixel_height - i;
        if (rsm_row_ok(s, i))
            s->rows[i] = a;
        if (m != i && rsm_row_ok(s, m))
            s->rows[m] = a;
        if (!rsm_row_ok(s, i) && !rsm_row_ok(s, m)) {
            for (SpanNode* n = a; n;) {
                SpanNode* next = n->next;
                mem_free(n, sizeof(SpanNode));
                n = next;
            }
        }
    }
    return kRstOk;
}

int rst_stamp_fill_octagon(RasterStamp* s, int)
{
    if (!s)
        return kRstNoMemory;
    const int c = int(rst_rdiv(s->pixel, std::int64_t(std::trunc(double(s->w) * kRsmOctagonCut))));
    const int pw = s->pixel_width, ph = s->pixel_height;
    if (c <= ph - c && rst_stamp_rows_full(s, 0, pw, c, ph - c) != kRstOk)
        return kRstNoMemory;
    for (int i = 0; i < c; ++i)
        if (rsm_span_mirrored(s, i, ph - i, c - i, (pw - c) + i) != kRstOk)
            return kRstNoMemory;
    return kRstOk;
}

int rst_stamp_fill_oblong(RasterStamp* s, int)
{
    if (!s)
        return kRstNoMemory;
    const int pw = s->pixel_width, ph = s->pixel_height;
    if (s->w < s->h) {
        const int r = int(rst_rdiv(s->pixel, s->w / 2));
        if (r <= ph - r && rst_stamp_rows_full(s, 0, pw, r, ph - r) != kRstOk)
            return kRstNoMemory;
        for (int i = 0; i < r; ++i) {
            const int half = rsm_hcc(r, r - i);
            if (rsm_span_mirrored(s, i, ph - i, r - half, r + half) != kRstOk)
                return kRstNoMemory;
        }
        return kRstOk;
    }
    const int r = int(rst_rdiv(s->pixel, s->h / 2));
    for (int i = 0; i < r; ++i) {
        const int half = rsm_hcc(r, r - i);
        if (rsm_span_mirrored(s, i, ph - i, r - half, (pw - r) + half) != kRstOk)
            return kRstNoMemory;
    }
    if (rsm_row_ok(s, r) && !s->rows[r] && rst_stamp_rows_full(s, 0, pw - 1, r, r) != kRstOk)
        return kRstNoMemory;
    if (rsm_row_ok(s, r + 1) && !s->rows[r + 1] && rst_stamp_rows_full(s, 0, pw - 1, r + 1, r + 1) != kRstOk)
        return kRstNoMemory;
    return kRstOk;
}

// ---- placing stamps ----

void rst_rows_draw(RasterBitmap* b, SpanNode* const* rows, int last_row, std::int64_t x0, std::int64_t y0,
                   int polarity)
{
    if (!rows)
        return;
    for (int r = 0; r <= last_row; ++r) {
        const std::int64_t y = y0 + r;
        if (y < 0 || y >= b->height)
            continue;
        for (const SpanNode* n = rows[r]; n; n = n->next) {
            const std::int64_t a = x0 + n->first, c = x0 + n->last;
            // a ring's stamp can hold empty spans (first past last)
            if (c < a || c < 0 || a >= b->width)
                continue;
            rst_span(b, int(y), int(std::max<std::int64_t>(a, 0)), int(std::min<std::int64_t>(c, b->width - 1)),
                     polarity);
        }
    }
}

void rst_stamp_at_pixel(RasterBitmap* b, const RasterStamp* s, int x, int y, int polarity)
{
    if (s->single_pixel) {
        rst_pixel_put(b, x, y, polarity);
        return;
    }
    rst_rows_draw(b, s->rows, s->pixel_height, std::int64_t(x) + s->column_offset, std::int64_t(y) + s->row_offset,
                  polarity);
}

void rst_stamp_at_point(RasterBitmap* b, const RasterStamp* s, std::int32_t x, std::int32_t y, int polarity)
{
    const std::int64_t p = b->pixel;
    if (s->single_pixel) {
        const std::int64_t px = rst_rdiv(p, std::int64_t(x) - b->minx), py = rst_rdiv(p, std::int64_t(y) - b->miny);
        if (px >= 0 && py >= 0 && px < b->width && py < b->height)
            rst_pixel_put(b, int(px), int(py), polarity);
        return;
    }
    rst_rows_draw(b, s->rows, s->pixel_height, rst_rdiv(p, std::int64_t(x) + s->x_offset - b->minx),
                  rst_rdiv(p, std::int64_t(y) + s->y_offset - b->miny), polarity);
}

int rst_flash(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t x, std::int32_t y,
              Aperture* aperture, int polarity)
{
    RasterStamp* s = rst_stamp_cache_get(state, cache, aperture, b->pixel);
    if (!s)
        return kRstNoMemory;
    rst_stamp_at_point(b, s, x, y, polarity);
    return kRstOk;
}

// ---- outline-filled shapes without a closed-form builder ----

int rst_stamp_fill_items(RasterCtx* ctx, RasterStamp* stamp, ListHead* items, const Box* box, int)
{
    if (!stamp || !box)
        return kRstNoMemory;
    return rst_outline_fill(ctx ? ctx->state : stamp->state, stamp, items, box);
}

int rst_stamp_fill_target(RasterStamp* stamp, std::int32_t size, double rotation, int)
{
    return stamp ? rst_target_fill(stamp->state, stamp, size, rotation) : kRstNoMemory;
}

int rst_stamp_fill_diamond(RasterStamp* stamp, int)
{
    if (!stamp)
        return kRstNoMemory;
    // the rhombus through the middles of the stamp's sides, outline-filled
    const std::int32_t a = stamp->w / 2, b = stamp->h / 2;
    const DbPoint ring[4] = {{-a, 0}, {0, -b}, {a, 0}, {0, b}};
    const Box box{-a, b, a, -b};
    return rst_outline_fill_ring(stamp, ring, 4, &box);
}
