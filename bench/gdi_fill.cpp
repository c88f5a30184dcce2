// Throughput of the software rasteriser on a 4000 x 4000 colour bitmap:
// polygon fill (ALTERNATE and WINDING, many-vertex rings), thin lines, wide
// round-capped lines and ellipses, counted in pixels per second.
#include "plat/gdi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace plat;

namespace {

// At 32 bits a pixel the bitmap takes 64,000,000 bytes, and valid coordinates run from 0 to 3999.
constexpr int kSize = 4000;

// Members are initialised in the order declared, and old needs both dc and bm, so the order must
// stay.
struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    ~Surface()
    {
        // The bitmap must be out of the device context before it is deleted, so the former one is
        // selected back first.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

// A star ring of n points between radii r1 and r2 about the centre.
std::vector<POINT> star(int n, double r1, double r2)
{
    std::vector<POINT> pts;
    for (int i = 0; i < n; ++i) {
        // Odd points lie on r1 and even ones on r2; n should be even, or two r2 points meet where
        // the ring closes. With r2 = 1950 coordinates stay within 50 to 3950, inside the bitmap.
        double a = 2 * 3.14159265358979 * i / n;
        double r = i % 2 ? r1 : r2;
        pts.push_back(POINT{LONG(kSize / 2 + r * std::cos(a)), LONG(kSize / 2 + r * std::sin(a))});
    }
    return pts;
}

// Pixels inside a star polygon, for the rate (shoelace area).
double area(const std::vector<POINT>& p)
{
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const POINT& u = p[i];
        // The modulo joins the last point to the first and closes the ring.
        const POINT& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return std::fabs(a) / 2;
}

// The first argument is the vertex count, the second the fill mode. The area hardly changes with
// the count (about 7.16 million pixels at 16 points, 7.35 million at 20,000), so a drop in rate
// shows the cost of the edges.
void BM_PolygonFill(benchmark::State& state)
{
    Surface s;
    const int n = int(state.range(0));
    const int mode = int(state.range(1));
    auto pts = star(n, 1200, 1950);
    HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
    SelectObject(s.dc, b);
    // Without a pen no outline is drawn and the fill alone is timed.
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(s.dc, mode);
    for (auto _ : state) Polygon(s.dc, pts.data(), int(pts.size()));
    state.counters["pixels/s"] = benchmark::Counter(area(pts) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The brush is swapped for a stock one first, since it must not be deleted while selected.
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}
BENCHMARK(BM_PolygonFill)->Args({16, ALTERNATE})->Args({16, WINDING})->Args({20000, ALTERNATE})->Args({20000, WINDING})
    ->Unit(benchmark::kMillisecond);

void BM_PolygonFillXor(benchmark::State& state)
{
    Surface s;
    auto pts = star(64, 1200, 1950);
    HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
    SelectObject(s.dc, b);
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    // Each pass now combines the brush with the pixels already there, so a second pass undoes the
    // first.
    SetROP2(s.dc, R2_XORPEN);
    for (auto _ : state) Polygon(s.dc, pts.data(), int(pts.size()));
    state.counters["pixels/s"] = benchmark::Counter(area(pts) * double(state.iterations()), benchmark::Counter::kIsRate);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}
BENCHMARK(BM_PolygonFillXor)->Unit(benchmark::kMillisecond);

void BM_ThinLines(benchmark::State& state)
{
    Surface s;
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    SetROP2(s.dc, int(state.range(0)));
    double pixels = 0;
    // A thin line sets one pixel for each step along its longer axis. The height never exceeds
    // 3999, so each line counts 3999 and the total is 1,599,600.
    for (int i = 0; i < 400; ++i) pixels += std::max(std::abs(3999 - 2 * (i * 10)), 3999);
    for (auto _ : state)
        for (int i = 0; i < 400; ++i) {
            MoveToEx(s.dc, 0, i * 10, nullptr);
            LineTo(s.dc, 3999, 3999 - i * 10);
        }
    state.counters["pixels/s"] = benchmark::Counter(pixels * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThinLines)->Arg(R2_COPYPEN)->Arg(R2_XORPEN)->Unit(benchmark::kMillisecond);

void BM_WideLines(benchmark::State& state)
{
    Surface s;
    const int w = int(state.range(0));
    HPEN pen = CreatePen(PS_SOLID, w, RGB(200, 0, 0));
    SelectObject(s.dc, pen);
    double len = 0;
    // Lengths run from 3800 (i = 20, level) to about 5374 (i = 0, diagonal). Length times width
    // leaves out the round caps, so the rate is a close estimate.
    for (int i = 0; i < 40; ++i) len += std::hypot(3800.0, 3800.0 - 2 * (i * 95));
    for (auto _ : state)
        for (int i = 0; i < 40; ++i) {
            MoveToEx(s.dc, 100, 100 + i * 95, nullptr);
            LineTo(s.dc, 3900, 3900 - i * 95);
        }
    state.counters["pixels/s"] = benchmark::Counter(len * w * double(state.iterations()), benchmark::Counter::kIsRate);
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
BENCHMARK(BM_WideLines)->Arg(5)->Arg(41)->Unit(benchmark::kMillisecond);

void BM_Ellipse(benchmark::State& state)
{
    Surface s;
    SelectObject(s.dc, GetStockObject(GRAY_BRUSH));
    for (auto _ : state) Ellipse(s.dc, 10, 10, 3990, 3990);
    // The box from 10 to 3990 is 3980 across, hence the radius 1990 and about 12.44 million
    // pixels.
    double px = 3.14159265358979 * 1990 * 1990;
    state.counters["pixels/s"] = benchmark::Counter(px * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ellipse)->Unit(benchmark::kMillisecond);

}  // namespace
