// Automatic draw-to-flash, pad recognition: the run profiles of a group's
// raster, its centre and symmetry, the rectangle, round and oblong tests,
// the step and tail trimming that find a pad's body when a trace leaves it,
// and the member trimming that drops what was cut away.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "aperture/d2f/d2f.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr int kTailStep = 10;            // pixels: a wider or narrower line starts another part
constexpr int kPlateauLines = 11;        // equal lines in a row that make a plateau
constexpr double kRectShare = 0.07;      // unfilled share a painted rectangle may leave
constexpr double kLn50 = 3.912023005428146;  // ln(50)

// One line of a run profile: its merged runs, the start of the first, the
// end of the last (-1 without runs).
struct LineRuns {
    int runs = 0;
    int start = -1;
    int end = -1;
    int span() const { return runs ? end - start + 1 : 0; }
};

using Profile = std::vector<LineRuns>;

struct RasterGuard {
    RasterBitmap* b = nullptr;
    RasterGuard() = default;
    explicit RasterGuard(RasterBitmap* r) : b(r) {}
    RasterGuard(const RasterGuard&) = delete;
    RasterGuard& operator=(const RasterGuard&) = delete;
    ~RasterGuard() { rst_work_free(&b); }
    void reset(RasterBitmap* r)
    {
        rst_work_free(&b);
        b = r;
    }
};

std::int32_t shp_w(const Box& b)
{
    return b.maxx - b.minx + 1;
}

std::int32_t shp_h(const Box& b)
{
    return b.maxy - b.miny + 1;
}

// the dark runs of one line; a run followed by a gap shorter than g takes
// in the run after the gap
LineRuns line_runs(const RasterBitmap* b, bool column, int index, int g)
{
    const int n = column ? rst_work_rows(b) : rst_work_columns(b);
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < n;) {
        const bool dark = column ? rst_work_get(b, index, i) : rst_work_get(b, i, index);
        if (!dark) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && (column ? rst_work_get(b, index, j + 1) : rst_work_get(b, j + 1, index)))
            ++j;
        runs.emplace_back(i, j);
        i = j + 1;
    }
    LineRuns out;
    if (runs.empty())
        return out;
    out.start = runs.front().first;
    out.end = runs.back().second;
    for (std::size_t i = 0; i < runs.size();) {
        ++out.runs;
        if (i + 1 < runs.size() && runs[i + 1].first - runs[i].second - 1 < g)
            i += 2;
        else
            i += 1;
    }
    return out;
}

Profile profile_of(const RasterBitmap* b, bool columns, int g)
{
    const int lines = columns ? rst_work_columns(b) : rst_work_rows(b);
    Profile p(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i)
        p[std::size_t(i)] = line_runs(b, columns, i, g);
    return p;
}

// the gap threshold of a raster
int gap_threshold(std::int32_t tolerance, std::int32_t pixel, const RasterBitmap* b)
{
    if (tolerance == 0)
        return 0;
    int g = std::max(3, int(2 * std::int64_t(tolerance) / pixel));
    const int n = std::min(rst_work_columns(b), rst_work_rows(b));
    if (n > 50)
        g = int(g * std::log(double(n)) / kLn50);
    return g;
}

// the widest line; of equally wide ones, the one nearest their middle
int widest(const Profile& p)
{
    int best = 0, first = -1, last = -1;
    for (std::size_t i = 0; i < p.size(); ++i)
        best = std::max(best, p[i].span());
    if (best == 0)
        return -1;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i].span() == best) {
            if (first < 0)
                first = int(i);
            last = int(i);
        }
    const double mid = (first + last) / 2.0;
    int pick = first;
    for (int i = first; i <= last; ++i)
        if (p[std::size_t(i)].span() == best && std::fabs(i - mid) < std::fabs(pick - mid))
            pick = i;
    return pick;
}

double middle(const LineRuns& l)
{
    return (l.start + l.end) / 2.0;
}

// 1 and the centre in pixels, 0 without one
int find_centre(const Profile& rows, const Profile& cols, double* cx, double* cy)
{
    const int wr = widest(rows), wc = widest(cols);
    if (wr < 0 || wc < 0)
        return 0;
    const double y1 = wr, y2 = middle(cols[std::size_t(wc)]);
    const double x1 = wc, x2 = middle(rows[std::size_t(wr)]);
    const int m = int(std::min(rows.size(), cols.size()));
    const double t = std::max(3.0, std::floor(3 * std::log(double(std::max(m, 1))) / kLn50));
    const bool x_ok = std::fabs(x1 - x2) <= t, y_ok = std::fabs(y1 - y2) <= t;
    if (x_ok && y_ok) {
        *cx = (x1 + x2) / 2;
        *cy = (y1 + y2) / 2;
    } else if (x_ok) {
        *cx = (x1 + x2) / 2;
        *cy = y2;
    } else if (y_ok) {
        *cy = (y1 + y2) / 2;
        *cx = x2;
    } else {
        return 0;
    }
    return 1;
}

bool any_split(const Profile& p)
{
    for (const LineRuns& l : p)
        if (l.runs > 1)
            return true;
    return false;
}

// a sequence that moves by at most `step` each line and turns at most once
bool smooth(const std::vector<int>& v, int step)
{
    int dir = 0, turns = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const int d = v[i] - v[i - 1];
        if (std::abs(d) > step)
            return false;
        const int s = d > 0 ? 1 : d < 0 ? -1 : 0;
        if (s == 0)
            continue;
        if (dir != 0 && s != dir)
            ++turns;
        dir = s;
    }
    return turns <= 1;
}

bool smooth_profile(const Profile& p)
{
    std::vector<int> starts, ends;
    for (const LineRuns& l : p)
        if (l.runs) {
            starts.push_back(l.start);
            ends.push_back(l.end);
        }
    const int step = int(starts.size() / 20);
    return smooth(starts, step) && smooth(ends, step);
}

void clear_line(RasterBitmap* b, int y)
{
    for (int x = 0; x < rst_work_columns(b); ++x)
        rst_work_put(b, x, y, 0);
}

// the pixels of a row outside [s, e] cleared
void keep_span(RasterBitmap* b, int y, int s, int e)
{
    for (int x = 0; x < rst_work_columns(b); ++x)
        if (x < s || x > e)
            rst_work_put(b, x, y, 0);
}

// Step trimming along the rows, downward (step -1 from the top) or upward.
void step_trim(RasterBitmap* b, bool downward)
{
    const int rows = rst_work_rows(b);
    int y = downward ? rows - 1 : 0;
    const int dir = downward ? -1 : 1;
    int s = -1, e = -1;
    bool have = false;
    for (; y >= 0 && y < rows; y += dir) {
        const LineRuns l = line_runs(b, false, y, 0);
        if (!l.runs)
            continue;
        if (!have) {
            s = l.start;
            e = l.end;
            have = true;
            continue;
        }
        const int s2 = l.start, e2 = l.end;
        const int ds = std::abs(s - s2), de = std::abs(e - e2);
        int ns = s2, ne = e2;
        // indented on both sides, more on the right: the line stays, and the
        // next line is compared with a span starting further left
        bool wider_left = false;
        if (s2 < s) {
            if (e2 <= e)
                ns = s + de;
            else if (ds > de)
                ns = s - de;
            else if (de > ds)
                ne = e + ds;
        } else if (s2 > s) {
            if (e2 >= e || ds > de)
                ne = e - ds;
            else if (de > ds)
                wider_left = true;
        } else {
            if (e2 < e)
                ns = s + de;
            else if (e2 > e)
                ne = e;
        }
        keep_span(b, y, ns, ne);
        s = wider_left ? s - de : ns;
        e = ne;
    }
}

int row_span(const RasterBitmap* b, int y, int* s, int* e)
{
    const LineRuns l = line_runs(b, false, y, 0);
    *s = l.start;
    *e = l.end;
    return l.span();
}

// Tail trimming along the rows from the first non-empty one.
void tail_trim(RasterBitmap* b)
{
    const int rows = rst_work_rows(b);
    int s = 0, e = 0, y0 = 0;
    while (y0 < rows && row_span(b, y0, &s, &e) == 0)
        ++y0;
    if (y0 >= rows)
        return;
    int ref = e - s + 1;
    int last_cut = y0;
    int equal = 0, plateau_start = y0;
    bool recorded = false;
    int recorded_width = 0, recorded_line = 0;
    auto clear_to_empty = [&](int from) {
        for (int y = from; y < rows; ++y) {
            int a = 0, z = 0;
            if (row_span(b, y, &a, &z) == 0)
                break;
            clear_line(b, y);
        }
    };
    for (int y = y0 + 1; y < rows; ++y) {
        const int w = row_span(b, y, &s, &e);
        if (w == 0)
            break;
        if (w > ref + kTailStep) {
            for (int k = last_cut; k < y; ++k)
                clear_line(b, k);
            last_cut = y;
            ref = w;
            equal = 0;
            continue;
        }
        if (w < ref - kTailStep) {
            clear_to_empty(y);
            break;
        }
        if (w != ref) {
            equal = 0;
            continue;
        }
        if (equal == 0)
            plateau_start = y;
        if (++equal != kPlateauLines)
            continue;
        if (!recorded) {
            recorded = true;
            recorded_width = w;
            recorded_line = y;
        } else if (recorded_width > w + kTailStep) {
            clear_to_empty(plateau_start);
            break;
        } else if (recorded_width < w - kTailStep) {
            for (int k = last_cut; k < recorded_line; ++k)
                clear_line(b, k);
            last_cut = recorded_line;
            recorded_width = w;
            recorded_line = y;
        }
    }
}

// the raster of every member (or of one), centred at (cx, cy)
RasterBitmap* members_raster(AppState* state, D2fAutoJob* job, std::int32_t pixel, std::int32_t w, std::int32_t h,
                             std::int32_t cx, std::int32_t cy, ItemRef* only)
{
    RasterBitmap* b = rst_work_new(pixel, w, h);
    if (!b)
        return nullptr;
    rst_work_centre(b, cx, cy);
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        if (only && m->ref != only)
            continue;
        if (!rst_work_draw_ref(state, b, m->ref)) {
            rst_work_free(&b);
            return nullptr;
        }
    }
    return b;
}

RasterBitmap* raster_like(AppState* state, D2fAutoJob* job, const RasterBitmap* model, ItemRef* only)
{
    RasterBitmap* b = rst_work_clone(model);
    if (!b)
        return nullptr;
    rst_work_clear(b);
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        if (only && m->ref != only)
            continue;
        if (!rst_work_draw_ref(state, b, m->ref)) {
            rst_work_free(&b);
            return nullptr;
        }
    }
    return b;
}

// the difference of two rasters of one size; null when memory ran out
RasterBitmap* difference(const RasterBitmap* a, const RasterBitmap* b)
{
    RasterBitmap* d = rst_work_clone(a);
    if (d)
        rst_work_xor(d, b);
    return d;
}

// the raster's rows trimmed, the copy's turned back: the body of the four
// step trims or of the two tail trims with the most set pixels
RasterBitmap* fuller_body(const RasterBitmap* raster, bool tail)
{
    std::vector<RasterBitmap*> results;
    for (int turned = 0; turned < 2; ++turned)
        for (int pass = 0; pass < (tail ? 1 : 2); ++pass) {
            RasterBitmap* r = turned ? rst_work_turned(raster, 90) : rst_work_clone(raster);
            if (!r)
                break;
            if (tail)
                tail_trim(r);
            else
                step_trim(r, pass == 0);
            if (turned) {
                RasterBitmap* back = rst_work_turned(r, 270);
                rst_work_free(&r);
                r = back;
                if (!r)
                    break;
            }
            results.push_back(r);
        }
    const std::size_t wanted = tail ? 2 : 4;
    RasterBitmap* best = nullptr;
    if (results.size() == wanted) {
        long most = -1;
        for (RasterBitmap* r : results)
            if (rst_work_count(r) > most) {
                most = rst_work_count(r);
                best = r;
            }
    }
    for (RasterBitmap*& r : results)
        if (r != best)
            rst_work_free(&r);
    return best;
}

// Drops the members that lie in the cut-away part and rebuilds the group
// from the rest: 6 nothing dropped or the rebuilt group is no pad, 7 analyse
// again, 8 out of memory.
int trim_members(AppState* state, D2fAutoJob* job, const RasterBitmap* cut, int g)
{
    std::vector<ItemRef*> kept;
    bool dropped = false;
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        RasterGuard alone(raster_like(state, job, cut, m->ref));
        if (!alone.b)
            return kAutoAbort;
        rst_work_and(alone.b, cut);
        if (rst_work_has_block(alone.b, g, g))
            dropped = true;
        else
            kept.push_back(m->ref);
    }
    if (!dropped || kept.empty())
        return kAutoNotPad;
    // the remaining members regrow from the first of them
    ListHead rest{};
    for (ItemRef* r : kept)
        if (ItemRef* copy = ref_copy(r))
            ref_list_append(&rest, copy);
    for (ItemRef* r = static_cast<ItemRef*>(rest.first); r; r = r->next)
        d2f_auto_examined_forget(job, r);
    ItemRef* seed = ref_list_pop(&rest);
    const int grown = seed ? d2f_auto_group_grow(state, job, seed, &rest, job->tolerance, 1) : 0;
    // members that did not join again stay examined
    for (ItemRef* r = static_cast<ItemRef*>(rest.first); r;) {
        ItemRef* next = r->next;
        ref_list_remove(&rest, r);
        d2f_auto_examined_remember(state, job, r);
        r = next;
    }
    if (!grown)
        return kAutoAbort;
    return d2f_auto_group_check(state, job);
}

// the raster against the same raster fully filled, or against an aperture
// flashed at its centre: no k x k block and under 7 % differing
bool fills_like(const RasterBitmap* group, const RasterBitmap* shape, int k)
{
    RasterGuard d(difference(group, shape));
    if (!d.b)
        return false;
    return !rst_work_has_block(d.b, k, k) && double(rst_work_count(d.b)) < kRectShare * double(rst_work_count(group));
}

// Rectangle, round or oblong: 7 with the parameters set, 6 none of them.
int round_rect(AppState* state, D2fAutoJob* job, const RasterBitmap* group)
{
    const std::int32_t w = shp_w(job->group_box), h = shp_h(job->group_box);
    const std::int32_t pixel = rst_work_pixel(group);
    const double r = (std::sqrt(2.0) - 1) * std::min(w, h) / 2;
    const int k = int(r / std::sqrt(2.0) / pixel);
    RasterGuard filled(rst_work_clone(group));
    if (!filled.b)
        return kAutoAbort;
    for (int y = 0; y < rst_work_rows(filled.b); ++y)
        for (int x = 0; x < rst_work_columns(filled.b); ++x)
            rst_work_put(filled.b, x, y, 1);
    job->params = D2fConvParams{1, w, h, 0, -1};
    if (fills_like(group, filled.b, k))
        return kAutoGoOn;
    Aperture* a = apt_create(w == h ? kAptRound : kAptOblong);
    if (!a)
        return kAutoAbort;
    apt_set_size_x(a, w);
    apt_set_size_y(a, h);
    rst_work_clear(filled.b);
    const int drawn = rst_work_draw_aperture(state, filled.b, a,
                                             std::int32_t((std::int64_t(job->group_box.minx) + job->group_box.maxx) / 2),
                                             std::int32_t((std::int64_t(job->group_box.miny) + job->group_box.maxy) / 2));
    apt_delete(a);
    if (!drawn)
        return kAutoAbort;
    if (!fills_like(group, filled.b, k))
        return kAutoNotPad;
    job->params.shape = w == h ? 1 : 2;
    return kAutoGoOn;
}

// One pass of the analysis over the current group: 6, 7 (parameters set),
// 8, or -1 when the group was rebuilt and is analysed again.
int analyse(AppState* state, D2fAutoJob* job)
{
    const std::int32_t pixel = d2f_auto_pixel(job->tolerance);
    const Box& gb = job->group_box;
    const std::int32_t cx0 = std::int32_t((std::int64_t(gb.minx) + gb.maxx) / 2);
    const std::int32_t cy0 = std::int32_t((std::int64_t(gb.miny) + gb.maxy) / 2);
    RasterGuard first(members_raster(state, job, pixel, shp_w(gb), shp_h(gb), cx0, cy0, nullptr));
    if (!first.b)
        return kAutoAbort;
    const int g = gap_threshold(job->tolerance, pixel, first.b);
    const Profile rows = profile_of(first.b, false, g), cols = profile_of(first.b, true, g);
    auto cut_and_trim = [&](const RasterBitmap* raster, RasterBitmap* body) {
        RasterGuard keep(body);
        if (!body)
            return kAutoAbort;
        RasterGuard cut(difference(raster, body));
        if (!cut.b)
            return kAutoAbort;
        if (!rst_work_has_block(cut.b, g, g))
            return kAutoNotPad;
        const int r = trim_members(state, job, cut.b, g);
        return r == kAutoGoOn ? -1 : r;
    };
    double pcx = 0, pcy = 0;
    if (!find_centre(rows, cols, &pcx, &pcy)) {
        RasterBitmap* body = fuller_body(first.b, false);
        return cut_and_trim(first.b, body);
    }
    // the centre in database units, and the raster centred there
    const DbPoint lo = rst_work_point(first.b, 0, 0);
    const std::int32_t cx = std::int32_t(std::llround(lo.x + pcx * pixel));
    const std::int32_t cy = std::int32_t(std::llround(lo.y + pcy * pixel));
    const std::int64_t far = std::max({std::abs(std::int64_t(gb.minx) - cx), std::abs(std::int64_t(gb.maxx) - cx),
                                       std::abs(std::int64_t(gb.miny) - cy), std::abs(std::int64_t(gb.maxy) - cy)});
    const std::int64_t side = 2 * far + 8 * std::int64_t(pixel) + 1;
    if (shp_w(gb) < job->min_width || shp_h(gb) < job->min_width)
        return kAutoNotPad;
    RasterGuard centred(members_raster(state, job, pixel, std::int32_t(side), std::int32_t(side), cx, cy, nullptr));
    if (!centred.b)
        return kAutoAbort;
    RasterGuard lr(rst_work_mirrored(centred.b, 1)), tb(rst_work_mirrored(centred.b, 0));
    if (!lr.b || !tb.b)
        return kAutoAbort;
    rst_work_xor(lr.b, centred.b);
    rst_work_xor(tb.b, centred.b);
    const bool sym_lr = !rst_work_has_block(lr.b, g, g), sym_tb = !rst_work_has_block(tb.b, g, g);
    if (sym_lr && sym_tb)
        return round_rect(state, job, first.b);
    if (!sym_lr && !sym_tb) {
        // what differs from the left-right mirror is cut away
        rst_work_and(lr.b, centred.b);
        const int r = trim_members(state, job, lr.b, g);
        return r == kAutoGoOn ? -1 : r;
    }
    if (any_split(rows) || any_split(cols))
        return kAutoNotPad;
    if (smooth_profile(rows) && smooth_profile(cols))
        return round_rect(state, job, first.b);
    return cut_and_trim(centred.b, fuller_body(centred.b, true));
}

}  // namespace

int d2f_auto_shape(AppState* state, D2fAutoJob* job)
{
    for (;;) {
        const int r = analyse(state, job);
        if (r == kAutoAbort)
            d2f_auto_no_memory(state);
        if (r != -1)
            return r;
    }
}
