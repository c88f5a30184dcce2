// Window device contexts: each window draws into a backing bitmap of its
// client size, made on first use and resized with the window. GetDC gives a
// fresh DC with default attributes, except for windows whose class asks for
// its own DC, which keep one DC and its attributes for their lifetime.
// BeginPaint limits drawing to the update rectangle and validates it.
#include "gdi_internal.h"
#include "handle_table.h"
#include "internal.h"
#include "win_internal.h"

#include "plat/messages.h"
#include "plat/queue.h"
#include "plat/window.h"

#include <algorithm>
#include <climits>

namespace plat::detail {

namespace {

struct WindowSurface {
    Bitmap* bitmap = nullptr;
    Dc* own = nullptr;
    std::vector<Dc*> dcs;  // DCs handed out by GetDC and BeginPaint
};

// Records of the windows that were drawn on, found by handle: every drawing
// call on a window DC asks for its window's pixels. Each record is held
// until its window goes.
HandleMap<HWND, WindowSurface*>& surfaces()
{
    static auto* m = new HandleMap<HWND, WindowSurface*>;
    return *m;
}

WindowSurface& surface_of(HWND hwnd)
{
    if (WindowSurface** found = surfaces().find(hwnd)) return **found;
    auto* s = new WindowSurface;
    surfaces().put(hwnd, s);
    return *s;
}

// The window's surface record if it has one, without making it.
WindowSurface* find_surface(HWND hwnd)
{
    WindowSurface** found = surfaces().find(hwnd);
    return found ? *found : nullptr;
}

// The window keeps the class it was made with (a class in use cannot be
// unregistered), so its style is read there and not looked up by name.
bool class_owns_dc(HWND hwnd)
{
    const Window* w = win(hwnd);
    return w && w->cls && (w->cls->wc.style & CS_OWNDC) != 0;
}

const RECT kWhole{0, 0, INT_MAX, INT_MAX};

// Whether the update area asked for its background to be erased; the
// request is taken.
bool take_erase(HWND hwnd)
{
    Window* w = win(hwnd);
    if (!w || !w->erase_pending) return false;
    w->erase_pending = false;
    return true;
}

Dc* window_dc(HWND hwnd)
{
    WindowSurface& s = surface_of(hwnd);
    if (class_owns_dc(hwnd)) {
        if (!s.own) {
            s.own = dc_new(DcKind::Window);
            s.own->hwnd = hwnd;
            s.own->own = true;
        }
        s.own->paint_clip = kWhole;
        return s.own;
    }
    Dc* d = dc_new(DcKind::Window);
    d->hwnd = hwnd;
    d->paint_clip = kWhole;
    s.dcs.push_back(d);
    return d;
}

// The pixels of windows that went, kept for the next windows: a dialog
// opened for every step of a long command (a progress meter) would
// otherwise ask the heap for its pixel arrays each time, and a large
// request makes the heap gather its small free blocks first. Bounded in
// count and bytes.
struct SpareSurfaces {
    std::vector<Bitmap*> bitmaps;  // out of the registry: no handle reaches them
    std::size_t bytes = 0;
};

SpareSurfaces& spare_surfaces()
{
    static auto* s = new SpareSurfaces;
    return *s;
}

constexpr std::size_t kSpareSurfaces = 8;
constexpr std::size_t kSpareSurfaceBytes = std::size_t(32) << 20;

std::size_t pixel_bytes(const Bitmap* b) { return b->px.capacity() * sizeof(std::uint32_t); }

// A 24-bit bitmap of that size, all white, registered as a new object.
Bitmap* surface_bitmap_new(int w, int h)
{
    SpareSurfaces& spare = spare_surfaces();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    for (std::size_t i = spare.bitmaps.size(); i-- > 0;) {
        Bitmap* b = spare.bitmaps[i];
        if (b->px.capacity() < n) continue;
        spare.bitmaps.erase(spare.bitmaps.begin() + std::ptrdiff_t(i));
        spare.bytes -= pixel_bytes(b);
        b->width = w;
        b->height = h;
        b->px.assign(n, 0xFFFFFFu);  // within its capacity: no new memory
        obj_register(b);
        return b;
    }
    Bitmap* b = bitmap_new(w, h, 24);
    if (b) std::fill(b->px.begin(), b->px.end(), 0xFFFFFFu);
    return b;
}

// A window's bitmap it no longer uses: kept as a spare unless a DC still
// holds it or the spares are full, else deleted as any bitmap.
void surface_bitmap_release(Bitmap* b)
{
    SpareSurfaces& spare = spare_surfaces();
    b->stock = false;
    if (b->refs == 0 && !b->selected_in && spare.bitmaps.size() < kSpareSurfaces &&
        spare.bytes + pixel_bytes(b) <= kSpareSurfaceBytes) {
        obj_unregister(b);
        spare.bytes += pixel_bytes(b);
        spare.bitmaps.push_back(b);
        return;
    }
    DeleteObject(obj_handle(b));
}

}  // namespace

void gdi_forget_window(HWND hwnd)
{
    WindowSurface** found = surfaces().find(hwnd);
    if (!found) return;
    WindowSurface s = std::move(**found);
    delete *found;
    surfaces().erase(hwnd);
    for (Dc* d : s.dcs) dc_delete(d);
    if (s.own) dc_delete(s.own);
    if (s.bitmap) surface_bitmap_release(s.bitmap);
}

Bitmap* window_surface(HWND hwnd)
{
    RECT rc;
    if (!hwnd || !GetClientRect(hwnd, &rc)) return nullptr;
    int w = std::max(1, int(rc.right - rc.left)), h = std::max(1, int(rc.bottom - rc.top));
    WindowSurface& s = surface_of(hwnd);
    if (!s.bitmap || s.bitmap->width != w || s.bitmap->height != h) {
        Bitmap* b = surface_bitmap_new(w, h);
        if (!b) return nullptr;
        if (Bitmap* old = s.bitmap) {
            // The part that stays visible keeps its pixels.
            for (int y = 0; y < std::min(h, old->height); ++y)
                std::copy_n(old->px.begin() + std::ptrdiff_t(y) * old->width, std::min(w, old->width),
                            b->px.begin() + std::ptrdiff_t(y) * w);
            surface_bitmap_release(old);
        }
        b->stock = true;  // owned by the window
        s.bitmap = b;
    }
    return s.bitmap;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

HBITMAP GetWindowBitmap(HWND hwnd) { return reinterpret_cast<HBITMAP>(window_surface(hwnd)); }

HDC GetDC(HWND hwnd)
{
    if (!hwnd) {
        // The screen: a DC with the display's capabilities and no pixels.
        return dc_handle(dc_new(DcKind::Info));
    }
    if (!IsWindow(hwnd)) return nullptr;
    return dc_handle(window_dc(hwnd));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d) return 0;
    if (d->kind == DcKind::Info && !hwnd) {
        dc_delete(d);
        return 1;
    }
    if (d->kind != DcKind::Window || d->hwnd != hwnd) return 0;
    if (d->own) {
        d->painting = false;
        d->paint_clip = kWhole;
        return 1;
    }
    WindowSurface* s = find_surface(hwnd);
    if (!s) return 0;
    auto& v = s->dcs;
    auto pos = std::find(v.begin(), v.end(), d);
    if (pos == v.end()) return 0;
    v.erase(pos);
    dc_delete(d);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps || !IsWindow(hwnd)) return nullptr;
    RECT update;
    if (!GetUpdateRect(hwnd, &update, FALSE)) update = RECT{0, 0, 0, 0};
    Dc* d = window_dc(hwnd);
    HDC hdc = dc_handle(d);
    d->painting = true;
    d->paint_clip = update;
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = update;
    // The window erases its background when asked for; fErase tells the
    // painter that the erase message left it undone.
    if (take_erase(hwnd)) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
    ValidateRect(hwnd, nullptr);
    // Until EndPaint the window is not painted again: what is invalidated
    // meanwhile waits for the paint in progress to end.
    if (Window* w = win(hwnd))
        ++w->paints_open;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps) return FALSE;
    if (Window* w = win(hwnd); w && w->paints_open > 0)
        --w->paints_open;
    return ReleaseDC(hwnd, ps->hdc) ? TRUE : FALSE;
}

}  // namespace plat

