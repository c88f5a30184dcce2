// Windows: classes, creation and destruction, the window tree, window words,
// styles, rectangles, show/enable, title, focus, capture, painting requests,
// screen metrics and the cursor. Windows live in memory; the drawing layer
// paints them into bitmaps.
#pragma once

#include "plat/messages.h"

namespace plat {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Both bits of WS_BORDER | WS_DLGFRAME together. A window with only a border also gives non-zero
// for style & WS_CAPTION, so a test for a caption must compare the masked value with WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// This bit and the next are shared: 0x00020000 is also WS_MINIMIZEBOX and 0x00010000 also
// WS_MAXIMIZEBOX. Which meaning holds depends on the window: group and tab stop for controls in a
// dialog, caption buttons for a window with a system menu.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. WS_OVERLAPPED is zero and so adds no bit; it can't be tested for with a
// mask.
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles form a word of their own, passed as the first argument of CreateWindowEx and
// read with GWL_EXSTYLE. Their values must not be mixed into the ordinary style, where the same
// bits mean something else.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    // Count 4 for each word wanted, not the size of a pointer: 8 gives two words, at offsets 0 and
    // 4, and each can hold a whole pointer.
    int cbWndExtra = 0;  // window words, read in 4-byte steps; each holds a pointer
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// Height stands before width and y before x, the reverse of the CreateWindowEx arguments, so fill
// the fields by name; a positional initializer in argument order would swap them.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, unlike the DWORD style given at creation: with WS_POPUP set the value is negative.
    // Convert it to DWORD before comparing or shifting it.
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// The smallest int, far from any real position. Compare it before doing arithmetic: subtracting
// even 1 from it overflows.
constexpr int CW_USEDEFAULT = int(0x80000000);
inline const HWND HWND_DESKTOP = nullptr;

ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* name, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* out);
int GetClassName(HWND hwnd, char* buf, int size);

// One argument serves two purposes: for a WS_CHILD window it is the control's id cast to HMENU,
// the number GetDlgItem looks for; for other windows it is a menu. In the same way, parent is the
// real parent of a child but the owner of a top-level window.
HWND CreateWindowEx(DWORD exstyle, const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                    HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param);
HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h, HWND parent,
                  HMENU menu_or_id, HINSTANCE inst, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Used when a window's procedure has been replaced: the new procedure passes what it doesn't
// handle to the one that was there before, as returned by SetWindowLong with GWL_WNDPROC. Calling
// the window's current procedure instead would recurse.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Window words. Every word is pointer-sized; non-negative offsets step by 4.
constexpr int GWL_WNDPROC = -4;
// The negative indices are selectors, not byte offsets: they lie closer together than a pointer is
// wide, as -20 and -21 below show, and can't collide with window words, which start at 0.
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
constexpr int GWLP_HWNDPARENT = GWL_HWNDPARENT;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;
// The result is LONG_PTR here too, so a procedure or data pointer passes through the plain and the
// Ptr forms without being cut to 32 bits.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// Named properties attached to a window.
BOOL SetProp(HWND hwnd, const char* name, void* value);
void* GetProp(HWND hwnd, const char* name);
void* RemoveProp(HWND hwnd, const char* name);

// Tree.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
// The owner is a separate link from the parent: it ties a top-level window, such as a dialog, to
// another one, while GW_CHILD goes down the tree.
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetParent(HWND hwnd);  // the parent of a child, else the owner
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND FindWindow(const char* cls, const char* title);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// The callback decides how far the walk goes: a zero return stops it. Descendants at deeper levels
// are visited as well as direct children, and lp is handed to each call unchanged.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp);

// Title.
BOOL SetWindowText(HWND hwnd, const char* text);
// size counts the ending zero, so a buffer for the full title needs GetWindowTextLength + 1
// characters; a smaller one gets a cut title.
int GetWindowText(HWND hwnd, char* buf, int size);
int GetWindowTextLength(HWND hwnd);

// Show and enable.
constexpr int SW_HIDE = 0;
// SW_SHOWNORMAL and SW_NORMAL are both 1, and SW_SHOWMAXIMIZED and SW_MAXIMIZE both 3, so a switch
// can name only one of each pair as a case.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
BOOL ShowWindow(HWND hwnd, int cmd);  // returns whether it was visible before
BOOL IsWindowVisible(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);

// Focus, activation, capture.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

// Rectangles. Window rectangles are in screen coordinates; a child's position
// is kept relative to its parent's client area.
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
// The SWP_NO flags each turn off a part of the call, and the matching arguments are then ignored:
// SWP_NOMOVE ignores x and y, SWP_NOSIZE ignores w and h.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Null, the same value as HWND_DESKTOP and as no window. A null after argument to SetWindowPos
// therefore means the top of the order; pass SWP_NOZORDER to leave the order alone.
inline const HWND HWND_TOP = nullptr;
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags);
BOOL ScreenToClient(HWND hwnd, POINT* p);
BOOL ClientToScreen(HWND hwnd, POINT* p);
// A null window stands for the screen. A RECT can be mapped as two points, since its four LONG
// fields lie in the order of two POINTs: count is then 2, not 1.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
BOOL AdjustWindowRect(RECT* r, DWORD style, BOOL menu);
// Takes a screen point, whereas ChildWindowFromPoint takes one in the parent's client coordinates;
// convert with ScreenToClient when going from one to the other.
HWND WindowFromPoint(POINT p);
HWND ChildWindowFromPoint(HWND parent, POINT p);

// Rectangle helpers.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
// The left and top edges count as inside, the right and bottom ones as outside: in a rectangle
// from 0 to 10, x = 9 is in and x = 10 is not. Adjoining rectangles thus never both claim a point.
BOOL PtInRect(const RECT* r, POINT p);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// Painting requests: the drawing layer's BeginPaint/EndPaint work on these.
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
// Bits to be combined: RDW_INVALIDATE and RDW_VALIDATE ask for opposite things, and RDW_UPDATENOW
// asks for painting before the call returns instead of waiting for a later WM_PAINT.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags);

// Screen metrics of the headless screen.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
// The indices have gaps (18, 22 and 24 to 27 have no name here), so a table of metrics can't be
// filled simply by position in this list.
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
int GetSystemMetrics(int index);
// Tests may choose another screen size (default 1024 x 768).
void set_screen_size(int width, int height);

// Cursor and icon handles; the headless screen only remembers them.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
// These are numbers dressed as pointers, not strings: reading through one would touch an invalid
// address. The cast isn't allowed in a constant expression, hence inline const and not constexpr.
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(32513);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);
inline const char* const IDC_CROSS = reinterpret_cast<const char*>(32515);
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(32646);
inline const char* const IDC_NO = reinterpret_cast<const char*>(32648);
// The same number as IDC_ARROW: the icon and cursor numbers overlap, and only the choice of
// LoadIcon or LoadCursor tells them apart.
inline const char* const IDI_APPLICATION = reinterpret_cast<const char*>(32512);
inline const char* const IDI_HAND = reinterpret_cast<const char*>(32513);
inline const char* const IDI_QUESTION = reinterpret_cast<const char*>(32514);
inline const char* const IDI_EXCLAMATION = reinterpret_cast<const char*>(32515);
inline const char* const IDI_ASTERISK = reinterpret_cast<const char*>(32516);
HCURSOR LoadCursor(HINSTANCE inst, const char* name);
HICON LoadIcon(HINSTANCE inst, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* r);

// The module handle of the program (an opaque non-null value).
HINSTANCE GetModuleHandle(const char* name);
// The number that PostThreadMessage and SetWindowsHookEx take as their thread argument.
DWORD GetCurrentThreadId();

}  // namespace plat
