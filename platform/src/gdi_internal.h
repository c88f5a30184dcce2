// Records behind the drawing handles: pens, brushes, fonts, bitmaps and
// device contexts, shared by the gdi_, font_, image_ and print_ sources.
// Handles are pointers to these records, checked against a registry before
// use, so a stale or foreign handle fails instead of crashing.
#pragma once

#include "plat/font.h"
#include "plat/gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::detail {

struct Dc;
struct Face;

struct GdiObject {
    DWORD type = 0;       // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
    bool stock = false;   // never deleted
    int refs = 0;         // selections in DC states (current and saved)
    bool doomed = false;  // DeleteObject while selected: freed at last release
    virtual ~GdiObject() = default;
};

struct Pen : GdiObject {
    UINT style = PS_SOLID;
    int width = 0;  // logical units; 0 and 1 draw one device pixel
    COLORREF colour = 0;
};

struct Brush : GdiObject {
    UINT style = BS_SOLID;
    int hatch = 0;
    COLORREF colour = 0;
};

// The memory of a bitmap's pixels. A picture of a window's size is drawn
// into all over (a view stamps its flashes anywhere), and with small pages
// nearly every such store needs another address translation: large pixel
// arrays are laid on 2 MB boundaries and asked to be held in large pages.
void* pixels_allocate(std::size_t bytes);
void pixels_free(void* p, std::size_t bytes);
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(pixels_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pixels_free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};
using Pixels = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

// Pixels are stored one 32-bit word each, 0x00BBGGRR; a 1-bit bitmap stores
// 0 (bit 0, black) or 0x00FFFFFF (bit 1, white) so the raster operations work
// on both kinds bit for bit.
struct Bitmap : GdiObject {
    int width = 0;
    int height = 0;
    int bpp = 24;  // 1 or 24
    Pixels px;
    Dc* selected_in = nullptr;
    bool mono() const { return bpp == 1; }
};

void face_release(const Face* f);

struct Font : GdiObject {
    LOGFONT lf;
    const Face* face = nullptr;  // held (face_retain) while the font lives
    ~Font() override { face_release(face); }
};

// One state of a DC; SaveDC pushes a copy.
struct DcState {
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr;  // memory DCs
    int rop2 = R2_COPYPEN;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = OPAQUE;
    COLORREF text_colour = 0;
    int fill_mode = ALTERNATE;
    int arc_dir = AD_COUNTERCLOCKWISE;
    UINT text_align = TA_LEFT | TA_TOP;
    int map_mode = MM_TEXT;
    POINT win_org, vp_org;
    SIZE win_ext{1, 1}, vp_ext{1, 1};
    bool has_clip = false;
    RECT clip;  // device pixels, when has_clip
    POINT pos;  // current position, logical
    POINT brush_org;
};

enum class DcKind { Memory, Window, Printer, Info };

struct Printer;
struct PrintJob;

struct Dc {
    DcKind kind = DcKind::Memory;
    DcState st;
    std::vector<DcState> saved;
    HWND hwnd = nullptr;    // window DCs
    bool whole_window = false;
    bool own = false;       // a window's own DC, kept until the window goes
    bool painting = false;  // between BeginPaint and EndPaint
    RECT paint_clip;        // window DCs: the client or update rectangle
    bool colour_device = true;  // what a compatible bitmap is made as
    // Printer DCs: the device and the page being drawn.
    std::shared_ptr<Printer> printer;
    PrintJob* job = nullptr;  // owned by the print module
    Bitmap* page = nullptr;
    Bitmap* default_bitmap = nullptr;  // a memory DC's own 1x1 bitmap
    int style_pos = 0;  // position in a dotted/dashed pen's pattern
    bool bounds_on = false;  // SetBoundsRect: what is drawn grows `bounds`
    RECT bounds{};           // device pixels; empty when nothing was drawn
};

// Registry and handle checks.
Dc* dc_of(HDC hdc);
GdiObject* obj_of(HGDIOBJ h);
Pen* pen_of(HGDIOBJ h);
Brush* brush_of(HGDIOBJ h);
Font* font_of(HGDIOBJ h);
Bitmap* bitmap_of(HGDIOBJ h);
HDC dc_handle(Dc* dc);
HGDIOBJ obj_handle(GdiObject* o);
Dc* dc_new(DcKind kind);
void dc_delete(Dc* dc);
Bitmap* bitmap_new(int width, int height, int bpp);
void obj_register(GdiObject* o);  // hands a new object to the registry
void obj_unregister(GdiObject* o);  // takes it back: its handle is refused from then on
void obj_ref(GdiObject* o);
void obj_unref(GdiObject* o);

// The pixels a DC draws on and the device rectangle drawing is limited to.
Bitmap* dc_surface(Dc* dc);
Bitmap* window_surface(HWND hwnd);  // GetWindowBitmap's record: made or resized to the client area
RECT dc_clip(Dc* dc);
RECT dc_clip(Dc* dc, const Bitmap* surface);  // with the DC's surface already looked up

// Logical to device mapping of a DC state: device = (logical - window
// origin) * viewport extent / window extent + viewport origin, evaluated in
// that order so that a result lying exactly half-way between two pixels
// stays exact and rounds the same way wherever the origins are.
struct Mapping {
    double sx = 1, sy = 1;  // device units per logical unit (signed)
    double wox = 0, woy = 0, wex = 1, wey = 1;  // window origin and extent
    double vox = 0, voy = 0, vex = 1, vey = 1;  // viewport origin and extent
    double dev_x(double x) const { return (x - wox) * vex / wex + vox; }
    double dev_y(double y) const { return (y - woy) * vey / wey + voy; }
    double log_x(double x) const { return (x - vox) * wex / vex + wox; }
    double log_y(double y) const { return (y - voy) * wey / vey + woy; }
};
Mapping mapping_of(const DcState& st);
POINT to_device(const DcState& st, POINT p);
int round_half_away(double v);

// Colour on a surface: a 1-bit surface takes the nearer of black and white.
std::uint32_t surface_colour(const Bitmap* surface, COLORREF c);

// Font records used by the text functions.
Font* dc_font(Dc* dc);
HFONT stock_font(int which);
// Whether a face of that family or full name is installed.
bool face_installed(const char* name);
// The face dialog and control texts are drawn in for a Windows face that is
// not installed (the dialog font, MS Sans Serif and its kin): the condensed
// cut of the default face. At a given height it has the default face's cell
// and letters about 12 % narrower, as wide as the Windows dialog font's that
// the dialog layouts and column widths were made for (at 8 points its own
// dialog base units are 6 x 13, that font's).
extern const char* const kDialogTextFace;
// The font a control without one of its own (WM_SETFONT) is drawn in: that
// face at the default GUI font's cell height. Made once, never deleted.
HFONT control_default_font();

// Device capabilities of the printer DCs (print_device.cpp).
int printer_caps(const Dc* dc, int index);
void printer_dc_release(Dc* dc);

}  // namespace plat::detail
