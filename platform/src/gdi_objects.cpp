// Drawing objects and device contexts: the handle registry, pens, brushes,
// bitmaps, stock objects, selection with deferred deletion, SaveDC and
// RestoreDC, the DC attributes, mapping modes, the clip rectangle, device
// capabilities, system colours and metrics.
#include "gdi_internal.h"
#include "handle_table.h"

#include "plat/window.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace plat::detail {

namespace {

// The four records found last: drawing goes back and forth between a few
// DCs and objects many thousand times a second (a pen and a brush selected,
// the old ones put back), and a hit needs no hash. A record leaves them when
// it leaves the registry.
template <class T>
struct RecentHits {
    // The newest hit sits in front. Unused slots are null, so has(nullptr) can be true: dc_of and
    // obj_of turn a null handle away before they ask.
    T* at[4] = {};
    bool has(const T* p) const { return at[0] == p || at[1] == p || at[2] == p || at[3] == p; }
    // Called after a miss, so a record does not take two slots. With a, b, c, d held, adding e
    // leaves e, a, b, c.
    void add(T* p)
    {
        at[3] = at[2];
        at[2] = at[1];
        at[1] = at[0];
        at[0] = p;
    }
    // Leaves a null hole that later calls of add push out. If the address stayed here after the
    // record left its set, dc_of or obj_of would go on accepting it without looking further.
    void drop(const T* p)
    {
        for (T*& a : at)
            if (a == p) a = nullptr;
    }
};

// Lives for the whole process: objects still alive at exit stay reachable.
struct Registry {
    HandleSet<Dc> dcs;
    HandleSet<GdiObject> objs;
    RecentHits<Dc> recent_dcs;
    RecentHits<GdiObject> recent_objs;
    // Released DC records kept for the next ones: a window is drawn through
    // a DC got and released for each drawing. Not live (not in `dcs`).
    std::vector<Dc*> spare_dcs;
    // The set and the recent hits have to forget a record together, which is why records are
    // removed through these two functions and not straight from the sets.
    void erase(GdiObject* o)
    {
        recent_objs.drop(o);
        objs.erase(o);
    }
    void erase(Dc* d)
    {
        recent_dcs.drop(d);
        dcs.erase(d);
    }
};

// The registry is made on first use, so code that runs during static initialisation can call it
// too. It is held by pointer and not destroyed at exit.
Registry& reg()
{
    static Registry* r = new Registry;
    return *r;
}

// The stock flag makes DeleteObject report success and leave the record alone. The type is still 0
// on return, so the caller has to set it before the handle is given out.
template <class T>
T* make_stock()
{
    T* o = new T;
    o->stock = true;
    reg().objs.insert(o);
    return o;
}

Pen* stock_pen(COLORREF c, UINT style)
{
    Pen* p = make_stock<Pen>();
    p->type = OBJ_PEN;
    p->colour = c;
    p->style = style;
    return p;
}

// Serves the fixed stock brushes and also GetSysColorBrush, which makes its brushes on demand.
Brush* stock_brush(COLORREF c, UINT style)
{
    Brush* b = make_stock<Brush>();
    b->type = OBJ_BRUSH;
    b->colour = c;
    b->style = style;
    return b;
}

struct Stock {
    Brush* white = stock_brush(0xFFFFFF, BS_SOLID);
    Brush* ltgray = stock_brush(0xC0C0C0, BS_SOLID);
    Brush* gray = stock_brush(0x808080, BS_SOLID);
    Brush* dkgray = stock_brush(0x404040, BS_SOLID);
    Brush* black = stock_brush(0, BS_SOLID);
    Brush* null_brush = stock_brush(0, BS_NULL);
    Pen* white_pen = stock_pen(0xFFFFFF, PS_SOLID);
    Pen* black_pen = stock_pen(0, PS_SOLID);
    Pen* null_pen = stock_pen(0, PS_NULL);
};

// The records are created and registered on the first call, by the member initialisers. Later
// calls hand out the same pointers, so stock handles stay the same for the whole run.
Stock& stock()
{
    static Stock s;
    return s;
}

// Every DcState, current or saved, counts one reference on each object it points to. obj_ref skips
// null, so a DC without a bitmap needs no special case. Copying or dropping a state without the
// matching call here or in state_unref upsets the counts that DeleteObject relies on.
void state_ref(const DcState& st)
{
    obj_ref(st.pen);
    obj_ref(st.brush);
    obj_ref(st.font);
    obj_ref(st.bitmap);
}

void state_unref(const DcState& st)
{
    obj_unref(st.pen);
    obj_unref(st.brush);
    obj_unref(st.font);
    obj_unref(st.bitmap);
}

// Used both for the reported resolution and for the screen size in millimetres, so the two answers
// of GetDeviceCaps agree.
constexpr int kScreenDpi = 96;

}  // namespace

// The handle is compared as an address and not dereferenced until it is known to be live. That is
// what allows a stale or unrelated value to be passed in.
Dc* dc_of(HDC hdc)
{
    Dc* d = reinterpret_cast<Dc*>(hdc);
    Registry& r = reg();
    if (!d) return nullptr;
    if (r.recent_dcs.has(d)) return d;
    if (!r.dcs.contains(d)) return nullptr;
    r.recent_dcs.add(d);
    return d;
}

// A doomed object is still registered while a DC holds it, so it is returned here. Callers that
// must refuse it test `doomed` themselves or go through typed.
GdiObject* obj_of(HGDIOBJ h)
{
    GdiObject* o = reinterpret_cast<GdiObject*>(h);
    Registry& r = reg();
    if (!o) return nullptr;
    if (r.recent_objs.has(o)) return o;
    if (!r.objs.contains(o)) return nullptr;
    r.recent_objs.add(o);
    return o;
}

template <class T>
static T* typed(HGDIOBJ h, DWORD type)
{
    // The type test is what makes the static_cast valid. A doomed object is refused here, although
    // a DC that has it selected goes on using it through the pointer in its state.
    GdiObject* o = obj_of(h);
    return o && o->type == type && !o->doomed ? static_cast<T*>(o) : nullptr;
}

Pen* pen_of(HGDIOBJ h) { return typed<Pen>(h, OBJ_PEN); }
Brush* brush_of(HGDIOBJ h) { return typed<Brush>(h, OBJ_BRUSH); }
Font* font_of(HGDIOBJ h) { return typed<Font>(h, OBJ_FONT); }
Bitmap* bitmap_of(HGDIOBJ h) { return typed<Bitmap>(h, OBJ_BITMAP); }
HDC dc_handle(Dc* dc) { return reinterpret_cast<HDC>(dc); }
HGDIOBJ obj_handle(GdiObject* o) { return reinterpret_cast<HGDIOBJ>(o); }

void obj_register(GdiObject* o) { reg().objs.insert(o); }
void obj_unregister(GdiObject* o) { reg().erase(o); }

void obj_ref(GdiObject* o)
{
    if (o) ++o->refs;
}

// Undoes one obj_ref. The object may be deleted here, so a caller must not touch it afterwards
// unless it knows of another reference.
void obj_unref(GdiObject* o)
{
    if (!o) return;
    // The decrement is the left operand of the condition, so it happens for every type; the next
    // test reads the new count. A bitmap that no state holds becomes free to be selected into
    // another DC.
    if (--o->refs == 0 && o->type == OBJ_BITMAP) static_cast<Bitmap*>(o)->selected_in = nullptr;
    if (o->refs == 0 && o->doomed) {
        reg().erase(o);
        delete o;
    }
}

namespace {

// Must stay a power of two, because pixels_allocate rounds with a bit mask built from it.
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargePixels = std::size_t(4) << 20;  // arrays from this size on use large pages

}  // namespace

// Two allocators are used, chosen by size, and pixels_free makes the same choice from the same
// number. A picture of 1920 x 1080 takes 8,294,400 bytes, which is over the 4 MB limit and is
// rounded up to four large pages, 8,388,608 bytes.
void* pixels_allocate(std::size_t bytes)
{
    if (bytes < kLargePixels)
        return ::operator new(bytes);
    // Without this test the addition below could wrap round and a huge request would get a tiny
    // block.
    if (bytes > SIZE_MAX - kLargePage)
        throw std::bad_alloc();
    // aligned_alloc is given a whole multiple of the alignment. It also means that the large-page
    // hint covers complete large pages.
    const std::size_t rounded = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void* p = std::aligned_alloc(kLargePage, rounded);
    if (!p)
        throw std::bad_alloc();
    // before the first store, so that the pages are made large at once; only
    // a hint: where it is refused, small pages hold the pixels as before
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

// `bytes` must be the size that was asked for, not the rounded one, since it decides which
// allocator gets the block back. A vector passes its capacity, which is what it allocated.
void pixels_free(void* p, std::size_t bytes)
{
    if (bytes < kLargePixels)
        ::operator delete(p);
    else
        std::free(p);
}

// Returns null for an empty or negative size and above 2^28 pixels, which is 1 GB of pixel words;
// 16384 x 16384 just passes. The product is taken in 64 bits because two large ints would
// overflow. The new bitmap is all black, registered and not yet referenced.
Bitmap* bitmap_new(int width, int height, int bpp)
{
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > (std::int64_t(1) << 28)) return nullptr;
    Bitmap* b = new Bitmap;
    b->type = OBJ_BITMAP;
    b->width = width;
    b->height = height;
    b->bpp = bpp == 1 ? 1 : 24;
    b->px.assign(std::size_t(width) * std::size_t(height), 0);
    reg().objs.insert(b);
    return b;
}

namespace {

constexpr std::size_t kSpareDcs = 8;

}  // namespace

// A spare record was reset by dc_delete before it was put aside, so it starts out like a fresh one
// and only the fields that differ from the defaults are set here.
Dc* dc_new(DcKind kind)
{
    Registry& r = reg();
    Dc* d = nullptr;
    if (!r.spare_dcs.empty()) {
        d = r.spare_dcs.back();
        r.spare_dcs.pop_back();
    } else {
        d = new Dc;
    }
    d->kind = kind;
    Stock& s = stock();
    d->st.pen = s.black_pen;
    d->st.brush = s.white;
    d->st.font = font_of(ToObj(stock_font(SYSTEM_FONT)));
    if (kind == DcKind::Memory) {
        // The starting bitmap has one bit per pixel. CreateCompatibleBitmap looks at the selected
        // bitmap of a memory DC, so on a DC that has just been made it gives a 1-bit bitmap until
        // a colour one is selected.
        d->st.bitmap = bitmap_new(1, 1, 1);
        d->st.bitmap->selected_in = d;
        d->st.bitmap->stock = true;  // not deletable by the caller
        d->default_bitmap = d->st.bitmap;
    }
    // Counts the pen, brush, font and bitmap in one go, after all four are in place. dc_delete
    // gives these references back with state_unref.
    state_ref(d->st);
    r.dcs.insert(d);
    return d;
}

// The order matters. The references of the saved and current states go first, so that the default
// bitmap normally has none left when it is looked at below. The record leaves the registry last,
// before it is reset for reuse or deleted.
void dc_delete(Dc* d)
{
    if (!d) return;
    for (const DcState& s : d->saved) state_unref(s);
    d->saved.clear();
    state_unref(d->st);
    // The objects just released may have been freed, so their pointers are cleared before anything
    // else can look at the state.
    d->st = DcState{};
    if (d->kind == DcKind::Printer) printer_dc_release(d);
    // The default 1x1 bitmap of a memory DC dies with it.
    if (Bitmap* b = d->default_bitmap) {
        // The default bitmap can still be referenced if it was selected into another DC while this
        // one held a different bitmap. It is then marked doomed, and obj_unref frees it when that
        // DC lets go.
        b->stock = false;
        b->selected_in = nullptr;
        if (b->refs == 0) {
            reg().erase(b);
            delete b;
        } else {
            b->doomed = true;
        }
    }
    Registry& r = reg();
    r.erase(d);
    // Resetting the record also drops its share of the printer. Beyond eight spares the record is
    // really freed, so a burst of DCs does not keep its memory.
    if (r.spare_dcs.size() < kSpareDcs) {
        *d = Dc{};
        r.spare_dcs.push_back(d);
    } else {
        delete d;
    }
}

// Null means there is nothing to draw on: an information DC, or a printer DC with no page set. For
// a window the lookup can make or resize the bitmap, so take the result afresh for each drawing
// instead of keeping it.
Bitmap* dc_surface(Dc* dc)
{
    switch (dc->kind) {
    case DcKind::Memory: return dc->st.bitmap;
    case DcKind::Printer: return dc->page;
    case DcKind::Window: return window_surface(dc->hwnd);
    case DcKind::Info: return nullptr;
    }
    return nullptr;
}

RECT dc_clip(Dc* dc) { return dc_clip(dc, dc_surface(dc)); }

// Starts from the whole surface and narrows it by the window's paint rectangle and then by the
// clip of the state, all in device pixels with right and bottom exclusive. Without a surface the
// result is empty.
RECT dc_clip(Dc* dc, const Bitmap* s)
{
    RECT r{0, 0, 0, 0};
    if (!s) return r;
    r.right = s->width;
    r.bottom = s->height;
    if (dc->kind == DcKind::Window) {
        r.left = std::max(r.left, dc->paint_clip.left);
        r.top = std::max(r.top, dc->paint_clip.top);
        r.right = std::min(r.right, dc->paint_clip.right);
        r.bottom = std::min(r.bottom, dc->paint_clip.bottom);
    }
    if (dc->st.has_clip) {
        r.left = std::max(r.left, dc->st.clip.left);
        r.top = std::max(r.top, dc->st.clip.top);
        r.right = std::min(r.right, dc->st.clip.right);
        r.bottom = std::min(r.bottom, dc->st.clip.bottom);
    }
    // Rectangles that do not meet come out inverted. A surface 100 wide with a clip from 120 to
    // 150 gives left 120 and right 100; right is raised to 120, so callers see an empty width and
    // not a negative one.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Mapping mapping_of(const DcState& st)
{
    Mapping m;
    // MM_TEXT, or an extent of zero, leaves the default scale of one to one. This keeps the
    // divisions in Mapping away from zero in both directions.
    if (st.map_mode != MM_TEXT && st.win_ext.cx != 0 && st.win_ext.cy != 0 && st.vp_ext.cx != 0 &&
        st.vp_ext.cy != 0) {
        m.wex = st.win_ext.cx;
        m.wey = st.win_ext.cy;
        m.vex = st.vp_ext.cx;
        m.vey = st.vp_ext.cy;
        m.sx = m.vex / m.wex;
        m.sy = m.vey / m.wey;
    }
    // The origins apply in every mode, MM_TEXT included.
    m.wox = st.win_org.x;
    m.woy = st.win_org.y;
    m.vox = st.vp_org.x;
    m.voy = st.vp_org.y;
    return m;
}

int round_half_away(double v)
{
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

POINT to_device(const DcState& st, POINT p)
{
    Mapping m = mapping_of(st);
    return POINT{round_half_away(m.dev_x(p.x)), round_half_away(m.dev_y(p.y))};
}

// The three channels are added and compared with 384, half of 768. Grey 0x808080 adds up to
// exactly 384 and turns white, 0x7F7F7F gives 381 and turns black, and pure red with 255 is black
// too. Without a surface the colour is kept, less its top byte.
std::uint32_t surface_colour(const Bitmap* surface, COLORREF c)
{
    c &= 0xFFFFFF;
    if (!surface || !surface->mono()) return c;
    int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
    return sum >= 384 ? 0xFFFFFF : 0;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

// ---- device contexts ------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc)
{
    // A null handle is accepted and leaves the DC a colour device. A handle that is not null but
    // unknown fails.
    Dc* ref = hdc ? dc_of(hdc) : nullptr;
    if (hdc && !ref) return nullptr;
    Dc* d = dc_new(DcKind::Memory);
    if (ref) {
        // The surface decides when there is one. An information DC has none, so its own flag is
        // passed on.
        Bitmap* s = dc_surface(ref);
        d->colour_device = s ? !s->mono() : ref->colour_device;
    }
    return dc_handle(d);
}

HDC CreateIC(const char* driver, const char* device, const char* port, const DEVMODE* mode)
{
    return CreateDC(driver, device, port, mode);
}

BOOL DeleteDC(HDC hdc)
{
    Dc* d = dc_of(hdc);
    // Window DCs are refused here; memory, printer and information DCs are deleted.
    if (!d || d->kind == DcKind::Window) return FALSE;
    dc_delete(d);
    return TRUE;
}

// Works from the flags alone; the rectangle is not read. The answer describes the state before the
// call. Reset is applied first, and if both enable and disable are given, disable comes last and
// wins.
UINT SetBoundsRect(HDC hdc, const RECT*, UINT flags)
{
    Dc* d = dc_of(hdc);
    if (!d) return 0;
    const UINT was = (d->bounds_on ? DCB_ENABLE : DCB_DISABLE) |
                     (d->bounds.right > d->bounds.left && d->bounds.bottom > d->bounds.top ? DCB_SET : DCB_RESET);
    if (flags & DCB_RESET) d->bounds = RECT{};
    if (flags & DCB_ENABLE) d->bounds_on = true;
    if (flags & DCB_DISABLE) d->bounds_on = false;
    return was;
}

UINT GetBoundsRect(HDC hdc, RECT* rect, UINT flags)
{
    Dc* d = dc_of(hdc);
    if (!d || !rect) return 0;
    *rect = d->bounds;
    // Taken before the reset below, so the return value tells whether the rectangle just copied
    // out holds anything.
    const bool drawn = d->bounds.right > d->bounds.left && d->bounds.bottom > d->bounds.top;
    if (flags & DCB_RESET) d->bounds = RECT{};
    return drawn ? DCB_SET : DCB_RESET;
}

// Returns the depth of the stack, so the first save gives 1, and RestoreDC takes that number back.
// The copy holds references of its own: an object deleted in the meantime is only doomed and is
// still there when the state is restored.
int SaveDC(HDC hdc)
{
    Dc* d = dc_of(hdc);
    if (!d) return 0;
    d->saved.push_back(d->st);
    state_ref(d->st);
    return int(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    int n = int(d->saved.size());
    // A negative number counts back from the latest save. With three states saved, -1 gives level
    // 3 and -3 gives level 1. Zero gives level 0 and is refused, as is anything deeper than the
    // stack.
    int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return FALSE;
    DcState st = d->saved[std::size_t(level - 1)];
    // The restored state's references move back into the current state.
    state_unref(d->st);
    // States saved after the one being restored are thrown away and their references released. The
    // restored entry itself is not released, because its references now belong to the current
    // state.
    for (int i = level; i < n; ++i) state_unref(d->saved[std::size_t(i)]);
    d->saved.resize(std::size_t(level - 1));
    d->st = st;
    // Another bitmap may have been selected since the save, or the link cleared. It is set again
    // so that other DCs are refused this bitmap.
    if (d->st.bitmap) d->st.bitmap->selected_in = d;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    Dc* d = dc_of(hdc);
    if (!d) return 0;
    if (d->kind == DcKind::Printer) return printer_caps(d, index);
    Bitmap* s = dc_surface(d);
    // A memory DC takes its depth from the bitmap selected in it, so the colour answers below can
    // change with SelectObject.
    bool mono = d->kind == DcKind::Memory && s && s->mono();
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    // Pixels turned into millimetres at the screen resolution: 1920 pixels x 25.4 / 96 gives 508.
    case HORZSIZE: return int(std::lround(GetSystemMetrics(SM_CXSCREEN) * 25.4 / kScreenDpi));
    case VERTSIZE: return int(std::lround(GetSystemMetrics(SM_CYSCREEN) * 25.4 / kScreenDpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenDpi;
    case BITSPIXEL: return mono ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return mono ? 2 : -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    default: return 0;
    }
}

DWORD GetObjectType(HGDIOBJ obj)
{
    // Both kinds of handle are tried, DCs first. This is possible because the lookups compare
    // addresses and do not read through an unknown handle.
    if (Dc* d = dc_of(reinterpret_cast<HDC>(obj))) return d->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* o = obj_of(obj);
    return o && !o->doomed ? o->type : 0;
}

// ---- objects --------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF colour)
{
    // Bits outside the style mask are dropped, and styles beyond PS_INSIDEFRAME are refused. A
    // negative width becomes 0, which draws one pixel.
    if ((UINT(style) & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    Pen* p = new Pen;
    p->type = OBJ_PEN;
    p->style = UINT(style) & PS_STYLE_MASK;
    p->width = std::max(0, width);
    p->colour = colour & 0xFFFFFF;
    reg().objs.insert(p);
    // The handle is the address of the Pen, while obj_of reads it back as a GdiObject. This relies
    // on the base lying at the start of the record, so GdiObject has to stay the first and only
    // base of the object types.
    return reinterpret_cast<HPEN>(p);
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb) return nullptr;
    if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL && lb->lbStyle != BS_HATCHED) return nullptr;
    // lbHatch is unsigned, so this one comparison also catches a negative value that was cast into
    // it.
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > std::uintptr_t(HS_DIAGCROSS)) return nullptr;
    Brush* b = new Brush;
    b->type = OBJ_BRUSH;
    b->style = lb->lbStyle;
    b->colour = lb->lbColor & 0xFFFFFF;
    b->hatch = int(lb->lbHatch);
    reg().objs.insert(b);
    return reinterpret_cast<HBRUSH>(b);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = colour;
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < 0) return nullptr;
    LOGBRUSH lb;
    lb.lbStyle = BS_HATCHED;
    lb.lbColor = colour;
    lb.lbHatch = std::uintptr_t(hatch);
    return CreateBrushIndirect(&lb);
}

// Each brush is made at the first request for its index and kept. As a stock brush it survives a
// caller's DeleteObject, so the same handle can be handed out every time.
HBRUSH GetSysColorBrush(int index)
{
    static Brush* brushes[COLOR_BTNHIGHLIGHT + 1] = {};
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return nullptr;
    if (!brushes[index]) brushes[index] = stock_brush(GetSysColor(index), BS_SOLID);
    return reinterpret_cast<HBRUSH>(brushes[index]);
}

// Accepts one plane of 1, 24 or 32 bits. A 32-bit source is stored as a 24-bit bitmap and its
// fourth byte is skipped. Without source bits the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits)
{
    if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 24 && bits_per_pixel != 32)) return nullptr;
    Bitmap* b = bitmap_new(width, height, bits_per_pixel == 1 ? 1 : 24);
    if (!b) return nullptr;
    if (bits) {
        const BYTE* src = static_cast<const BYTE*>(bits);
        if (bits_per_pixel == 1) {
            // Rows padded to 16 bits; the most significant bit is the leftmost.
            std::size_t stride = std::size_t((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // A row 17 pixels wide takes 4 bytes. Pixel 9 is in byte 1 under the mask 0x80
                    // >> 1, that is 0x40.
                    bool on = src[std::size_t(y) * stride + std::size_t(x / 8)] & (0x80 >> (x % 8));
                    b->px[std::size_t(y) * std::size_t(width) + std::size_t(x)] = on ? 0xFFFFFF : 0;
                }
        } else {
            // Blue, green, red byte order; rows padded to 16 bits.
            int bytes = int(bits_per_pixel / 8);
            // Three pixels of 24 bits take 9 bytes and are padded to 10. Rows of 32-bit pixels are
            // even already.
            std::size_t stride = std::size_t((width * bytes + 1) / 2) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const BYTE* p = src + std::size_t(y) * stride + std::size_t(x * bytes);
                    b->px[std::size_t(y) * std::size_t(width) + std::size_t(x)] = RGB(p[2], p[1], p[0]);
                }
        }
    }
    return reinterpret_cast<HBITMAP>(b);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    Dc* d = dc_of(hdc);
    if (!d) return nullptr;
    // Zero is handled here, before bitmap_new would refuse it. A negative size goes on and comes
    // back as null.
    if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(bitmap_new(1, 1, 1));  // as the platform does
    bool colour = d->colour_device;
    // The selected bitmap overrides the flag of a memory DC, and for a printer its reported number
    // of colours decides.
    if (d->kind == DcKind::Memory && d->st.bitmap) colour = !d->st.bitmap->mono();
    if (d->kind == DcKind::Printer) colour = GetDeviceCaps(hdc, NUMCOLORS) != 2;
    Bitmap* b = bitmap_new(width, height, colour ? 24 : 1);
    if (b && colour) std::fill(b->px.begin(), b->px.end(), 0u);
    return reinterpret_cast<HBITMAP>(b);
}

HGDIOBJ GetStockObject(int which)
{
    Stock& s = stock();
    switch (which) {
    case WHITE_BRUSH: return obj_handle(s.white);
    case LTGRAY_BRUSH: return obj_handle(s.ltgray);
    case GRAY_BRUSH: return obj_handle(s.gray);
    case DKGRAY_BRUSH: return obj_handle(s.dkgray);
    case BLACK_BRUSH: return obj_handle(s.black);
    case NULL_BRUSH: return obj_handle(s.null_brush);
    case WHITE_PEN: return obj_handle(s.white_pen);
    case BLACK_PEN: return obj_handle(s.black_pen);
    case NULL_PEN: return obj_handle(s.null_pen);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return ToObj(stock_font(which));
    default: return nullptr;
    }
}

// Returns the object that was selected before, so that the caller can put it back. Null means that
// nothing changed: a bad or doomed handle, a bitmap for a DC that is not a memory DC, or a bitmap
// in use by another DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    Dc* d = dc_of(hdc);
    GdiObject* o = obj_of(obj);
    if (!d || !o || o->doomed) return nullptr;
    GdiObject** slot = nullptr;
    switch (o->type) {
    case OBJ_PEN: slot = reinterpret_cast<GdiObject**>(&d->st.pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<GdiObject**>(&d->st.brush); break;
    case OBJ_FONT: slot = reinterpret_cast<GdiObject**>(&d->st.font); break;
    case OBJ_BITMAP: {
        if (d->kind != DcKind::Memory) return nullptr;
        Bitmap* b = static_cast<Bitmap*>(o);
        if (b->selected_in && b->selected_in != d) return nullptr;  // one DC at a time
        slot = reinterpret_cast<GdiObject**>(&d->st.bitmap);
        GdiObject* old = *slot;
        // Selecting the bitmap that is already there must stop here. Further down, its link to
        // this DC would be cleared although it is still selected.
        if (old == o) return obj;
        obj_ref(o);
        b->selected_in = d;
        *slot = o;
        // The old bitmap stays referenced while a saved state holds it.
        bool held = false;
        for (const DcState& s : d->saved)
            if (s.bitmap == old) held = true;
        // A bitmap that a saved state still holds keeps its link, so no other DC can take it
        // before RestoreDC brings it back.
        if (old && !held) static_cast<Bitmap*>(old)->selected_in = nullptr;
        HGDIOBJ ret = obj_handle(old);
        obj_unref(old);
        return ret;
    }
    default: return nullptr;
    }
    GdiObject* old = *slot;
    // The new object is counted before the old one is released, so selecting the same pen again
    // does not let its count touch zero.
    obj_ref(o);
    *slot = o;
    // The handle is taken first because obj_unref may free the old object. If it was doomed and
    // this was its last use, the returned handle is no longer registered and later calls refuse
    // it.
    HGDIOBJ ret = obj_handle(old);
    obj_unref(old);
    return ret;
}

// Stock objects report success and stay. A selected object is only marked: from then on its handle
// is refused by the lookups by type, while the DCs holding it keep drawing with it. A second
// delete of a marked object fails.
BOOL DeleteObject(HGDIOBJ obj)
{
    GdiObject* o = obj_of(obj);
    if (!o || o->doomed) return FALSE;
    if (o->stock) return TRUE;
    if (o->refs > 0) {
        o->doomed = true;  // freed when the last DC lets go of it
        return TRUE;
    }
    reg().erase(o);
    delete o;
    return TRUE;
}

// A null buffer asks for the size needed, and a buffer that is too small gets nothing and returns
// 0. Otherwise the record is copied and its size returned.
int GetObject(HGDIOBJ obj, int size, void* out)
{
    GdiObject* o = obj_of(obj);
    if (!o || o->doomed) return 0;
    switch (o->type) {
    case OBJ_BITMAP: {
        if (!out) return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP))) return 0;
        auto* b = static_cast<Bitmap*>(o);
        BITMAP bm;
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        bm.bmBitsPixel = WORD(b->bpp);
        bm.bmPlanes = 1;
        // Reports the row size that CreateBitmap expects for 1-bit and 24-bit data, not the 4
        // bytes per pixel held in memory. At a width of 17 that is 4 bytes for one bit and 52 for
        // colour, from 51 padded to even.
        bm.bmWidthBytes = b->mono() ? ((b->width + 15) / 16) * 2 : ((b->width * 3 + 1) / 2) * 2;
        std::memcpy(out, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case OBJ_PEN: {
        if (!out) return int(sizeof(LOGPEN));
        if (size < int(sizeof(LOGPEN))) return 0;
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp;
        lp.lopnStyle = p->style;
        lp.lopnWidth.x = p->width;
        lp.lopnColor = p->colour;
        std::memcpy(out, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case OBJ_BRUSH: {
        if (!out) return int(sizeof(LOGBRUSH));
        if (size < int(sizeof(LOGBRUSH))) return 0;
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb;
        lb.lbStyle = b->style;
        lb.lbColor = b->colour;
        lb.lbHatch = std::uintptr_t(b->hatch);
        std::memcpy(out, &lb, sizeof lb);
        return int(sizeof lb);
    }
    case OBJ_FONT: {
        if (!out) return int(sizeof(LOGFONT));
        if (size < int(sizeof(LOGFONT))) return 0;
        std::memcpy(out, &static_cast<Font*>(o)->lf, sizeof(LOGFONT));
        return int(sizeof(LOGFONT));
    }
    default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    Dc* d = dc_of(hdc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN: return obj_handle(d->st.pen);
    case OBJ_BRUSH: return obj_handle(d->st.brush);
    case OBJ_FONT: return obj_handle(d->st.font);
    // Goes through dc_surface, so a window or printer DC answers with the bitmap it draws on, and
    // an information DC with null.
    case OBJ_BITMAP: return obj_handle(dc_surface(d));
    default: return nullptr;
    }
}

// ---- attributes -----------------------------------------------------------

// Setter and getter of one DC attribute: the setter stores `store` when
// `check` holds and returns the old value; both return `bad` for a bad DC.
#define KORVEL_DC_ATTR(setter, getter, type, field, bad, check, store) \
    type setter(HDC hdc, type v)                                       \
    {                                                                  \
        Dc* d = dc_of(hdc);                                            \
        if (!d || !(check)) return bad;                                \
        type old = d->st.field;                                        \
        d->st.field = (store);                                         \
        return old;                                                    \
    }                                                                  \
    type getter(HDC hdc)                                               \
    {                                                                  \
        Dc* d = dc_of(hdc);                                            \
        return d ? d->st.field : bad;                                  \
    }

// In these lines `v` is the setter's argument. A value that fails the check also returns the error
// value and changes nothing. Text alignment and colours need an error value other than 0, since 0
// is a valid setting for them. The fields belong to DcState, so SaveDC and RestoreDC cover them.
KORVEL_DC_ATTR(SetROP2, GetROP2, int, rop2, 0, v >= R2_BLACK && v <= R2_WHITE, v)
KORVEL_DC_ATTR(SetBkMode, GetBkMode, int, bk_mode, 0, v == TRANSPARENT || v == OPAQUE, v)
KORVEL_DC_ATTR(SetPolyFillMode, GetPolyFillMode, int, fill_mode, 0, v == ALTERNATE || v == WINDING, v)
KORVEL_DC_ATTR(SetArcDirection, GetArcDirection, int, arc_dir, 0, v == AD_COUNTERCLOCKWISE || v == AD_CLOCKWISE, v)
KORVEL_DC_ATTR(SetTextAlign, GetTextAlign, UINT, text_align, GDI_ERROR, true, v)
KORVEL_DC_ATTR(SetBkColor, GetBkColor, COLORREF, bk_colour, CLR_INVALID, true, v & 0xFFFFFF)
KORVEL_DC_ATTR(SetTextColor, GetTextColor, COLORREF, text_colour, CLR_INVALID, true, v & 0xFFFFFF)
#undef KORVEL_DC_ATTR

COLORREF GetSysColor(int index)
{
    // The classic grey scheme: RGB values written as COLORREF 0x00BBGGRR.
    static const COLORREF colours[] = {
        0xC0C0C0,  // scroll bar
        0x808000,  // desktop
        0x800000,  // active caption
        0x808080,  // inactive caption
        0xC0C0C0,  // menu
        0xFFFFFF,  // window
        0x000000,  // window frame
        0x000000,  // menu text
        0x000000,  // window text
        0xFFFFFF,  // caption text
        0xC0C0C0,  // active border
        0xC0C0C0,  // inactive border
        0x808080,  // application workspace
        0x800000,  // highlight
        0xFFFFFF,  // highlight text
        0xC0C0C0,  // button face
        0x808080,  // button shadow
        0x808080,  // grey text
        0x000000,  // button text
        0xC0C0C0,  // inactive caption text
        0xFFFFFF,  // button highlight
    };
    // The table is indexed directly, so its order has to follow the COLOR_ constants. An index
    // outside it gives 0, which cannot be told from black.
    if (index < 0 || index >= int(sizeof colours / sizeof colours[0])) return 0;
    return colours[index];
}

// ---- mapping and clipping -------------------------------------------------

int SetMapMode(HDC hdc, int mode)
{
    Dc* d = dc_of(hdc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = d->st.map_mode;
    d->st.map_mode = mode;
    // The fixed modes set their extents from the device's size and resolution.
    double per_inch = 0;
    // The numbers are logical units per inch, such as 254 tenths of a millimetre. MM_ISOTROPIC and
    // MM_ANISOTROPIC set none, so they start from the extents of the mode before.
    switch (mode) {
    case MM_LOMETRIC: per_inch = 254; break;
    case MM_HIMETRIC: per_inch = 2540; break;
    case MM_LOENGLISH: per_inch = 100; break;
    case MM_HIENGLISH: per_inch = 1000; break;
    case MM_TWIPS: per_inch = 1440; break;
    case MM_TEXT:
        d->st.win_ext = SIZE{1, 1};
        d->st.vp_ext = SIZE{1, 1};
        break;
    default: break;
    }
    if (per_inch > 0) {
        int dpx = GetDeviceCaps(hdc, LOGPIXELSX), dpy = GetDeviceCaps(hdc, LOGPIXELSY);
        // Both extents stand for 100 inches. For MM_TWIPS at 96 dots per inch that is 144000 units
        // to 9600 pixels, or 15 units to a pixel. The viewport height is negative because y grows
        // upwards in these modes.
        d->st.win_ext = SIZE{LONG(std::lround(per_inch * 100)), LONG(std::lround(per_inch * 100))};
        d->st.vp_ext = SIZE{dpx * 100, -dpy * 100};
    }
    return old;
}

int GetMapMode(HDC hdc)
{
    Dc* d = dc_of(hdc);
    return d ? d->st.map_mode : 0;
}

static bool scalable(const Dc* d) { return d->st.map_mode == MM_ISOTROPIC || d->st.map_mode == MM_ANISOTROPIC; }

// Sets a point of the DC's state, handing back the old one.
static BOOL set_point(HDC hdc, POINT DcState::*field, int x, int y, POINT* old)
{
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    if (old) *old = d->st.*field;
    d->st.*field = POINT{x, y};
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) { return set_point(hdc, &DcState::win_org, x, y, old); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) { return set_point(hdc, &DcState::vp_org, x, y, old); }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) { return set_point(hdc, &DcState::brush_org, x, y, old); }

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old)
{
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    if (old) *old = d->st.vp_org;
    // Held within the int range rather than wrapping round.
    auto add = [](LONG a, int b) { return LONG(std::clamp<std::int64_t>(std::int64_t(a) + b, INT_MIN, INT_MAX)); };
    d->st.vp_org.x = add(d->st.vp_org.x, dx);
    d->st.vp_org.y = add(d->st.vp_org.y, dy);
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old)
{
    // The old extent is handed back even when the new one is ignored or refused. In MM_ISOTROPIC
    // the window extent should be set before the viewport extent, because the scales are evened
    // out in SetViewportExtEx from the window extent it finds there.
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    if (old) *old = d->st.win_ext;
    if (!scalable(d)) return TRUE;  // ignored in the fixed modes
    if (x == 0 || y == 0) return FALSE;
    d->st.win_ext = SIZE{x, y};
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old)
{
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    if (old) *old = d->st.vp_ext;
    if (!scalable(d)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    d->st.vp_ext = SIZE{x, y};
    // With a window of 100 x 100 and a requested viewport of 200 x -400 the scales are 2 and -4.
    // The smaller one wins and the height becomes -200. The divisions are good because
    // SetWindowExtEx refuses zero.
    if (d->st.map_mode == MM_ISOTROPIC) {
        // Same units both ways: the smaller scale wins, signs are kept.
        double sx = double(x) / d->st.win_ext.cx, sy = double(y) / d->st.win_ext.cy;
        if (std::fabs(sx) < std::fabs(sy))
            d->st.vp_ext.cy = LONG(std::lround(d->st.win_ext.cy * std::fabs(sx) * (sy < 0 ? -1 : 1)));
        else
            d->st.vp_ext.cx = LONG(std::lround(d->st.win_ext.cx * std::fabs(sy) * (sx < 0 ? -1 : 1)));
    }
    return TRUE;
}

// The mapping getters: copy one field of the DC's state.
template <class T>
static BOOL get_field(HDC hdc, T DcState::*field, T* out)
{
    Dc* d = dc_of(hdc);
    if (!d || !out) return FALSE;
    *out = d->st.*field;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* out) { return get_field(hdc, &DcState::win_org, out); }
BOOL GetWindowExtEx(HDC hdc, SIZE* out) { return get_field(hdc, &DcState::win_ext, out); }
BOOL GetViewportOrgEx(HDC hdc, POINT* out) { return get_field(hdc, &DcState::vp_org, out); }
BOOL GetViewportExtEx(HDC hdc, SIZE* out) { return get_field(hdc, &DcState::vp_ext, out); }

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    Dc* d = dc_of(hdc);
    // A count of zero or less succeeds without touching the array, which may then be null.
    if (!d || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = to_device(d->st, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    Dc* d = dc_of(hdc);
    if (!d || (count > 0 && !points)) return FALSE;
    // Computed once for all the points. Rounding means a trip to device units and back need not
    // return the same value: in MM_TWIPS at 96 dots per inch, 20 lands on pixel 1 and comes back
    // as 15.
    Mapping m = mapping_of(d->st);
    for (int i = 0; i < count; ++i) {
        points[i].x = round_half_away(m.log_x(points[i].x));
        points[i].y = round_half_away(m.log_y(points[i].y));
    }
    return TRUE;
}

// Maps two opposite corners and sorts them, because a negative scale swaps the edges. In
// MM_LOENGLISH at 96 dots per inch, with both origins at 0, top 0 and bottom 100 map to 0 and -96,
// so the result runs from -96 to 0.
static RECT gdi_objects_device_rect(const DcState& st, int l, int t, int r, int b)
{
    POINT a = to_device(st, POINT{l, t}), c = to_device(st, POINT{r, b});
    return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Judges the area that can really be drawn on, with the surface and the window's paint rectangle
// included, so a clip lying wholly outside them counts as empty.
static int clip_result(Dc* d)
{
    RECT c = dc_clip(d);
    return c.left >= c.right || c.top >= c.bottom ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* d = dc_of(hdc);
    if (!d) return ERROR;
    RECT r = gdi_objects_device_rect(d->st, left, top, right, bottom);
    if (d->st.has_clip) {
        r.left = std::max(r.left, d->st.clip.left);
        r.top = std::max(r.top, d->st.clip.top);
        r.right = std::min(r.right, d->st.clip.right);
        r.bottom = std::min(r.bottom, d->st.clip.bottom);
    }
    // The clip is kept in device pixels, so later changes of the mapping do not move it. Further
    // calls can only shrink it; SelectClipRgn with null or RestoreDC widens it again. Edges that
    // have crossed are left as they are, since dc_clip evens them out.
    d->st.clip = r;
    d->st.has_clip = true;
    return clip_result(d);
}

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    Dc* d = dc_of(hdc);
    // Only a null region is supported, which removes the clip of the state. A window DC is still
    // held to its paint rectangle.
    if (!d || rgn) return ERROR;
    d->st.has_clip = false;
    return clip_result(d);
}

int GetClipBox(HDC hdc, RECT* out)
{
    Dc* d = dc_of(hdc);
    if (!d || !out) return ERROR;
    RECT c = dc_clip(d);
    Mapping m = mapping_of(d->st);
    // The clip is turned back into logical units, and the edges are sorted afterwards because a
    // mode with y upwards makes the device top the larger value.
    double l = m.log_x(c.left), r = m.log_x(c.right);
    double t = m.log_y(c.top), b = m.log_y(c.bottom);
    *out = RECT{round_half_away(std::min(l, r)), round_half_away(std::min(t, b)), round_half_away(std::max(l, r)),
                round_half_away(std::max(t, b))};
    return clip_result(d);
}

BOOL GdiFlush() { return TRUE; }

}  // namespace plat
