// The message queue: posted messages in order, then the quit request, then
// WM_PAINT for windows with an update area, then due timers, as the platform
// orders them. Sent messages call the window procedure at once.
#include <deque>

#include "display_internal.h"
#include "plat/timer.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    DWORD last_time = 0;
    DWORD last_pos = 0;
    std::uint64_t posts = 0;   // messages posted so far (and quit requests)
    std::uint64_t looked = 0;  // posts when the program last looked at its queue
    DWORD new_input = 0;       // QS_ bits of input posted since GetQueueStatus last asked
};

// the QS_ bit of an input message; 0 for other messages
DWORD queue_status_bit(UINT msg)
{
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP)
        return QS_KEY;
    if (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK)
        return QS_MOUSEBUTTON;
    if (msg == WM_MOUSEMOVE)
        return QS_MOUSEMOVE;
    return 0;
}

Queue& queue()
{
    static Queue q;
    return q;
}

bool accept_window(HWND filter, HWND h)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(std::intptr_t(-1)))
        return h == nullptr;
    return h == filter || IsChild(filter, h);
}

bool in_range(UINT m, UINT first, UINT last) { return (first == 0 && last == 0) || (m >= first && m <= last); }

// A window whose paint is in progress (a loop pumping messages inside it)
// gets no WM_PAINT until that paint has ended; its children may.
HWND find_paint(HWND h, HWND filter)
{
    Window* w = win(h);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    if (w->update_pending && !w->paints_open && accept_window(filter, h))
        return h;
    for (HWND c : w->children)
        if (HWND p = find_paint(c, filter))
            return p;
    return nullptr;
}

bool is_input(UINT m)
{
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
}

// Mouse and key input waiting in the queue reaches a window only while it
// and the windows it sits in are enabled: clicks queued behind a modal
// dialog or box do not act on its disabled owner.
bool takes_input(HWND h)
{
    for (Window* w = win(h); w; w = win(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return true;
}

void stamp(MSG* msg)
{
    msg->time = GetTickCount();
    GetCursorPos(&msg->pt);
}

// a message stamped with the time and cursor and put at the queue's end
void post_stamped(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    MSG m;
    m.hwnd = h;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    stamp(&m);
    queue().posted.push_back(m);
    ++queue().posts;
    queue().new_input |= queue_status_bit(msg);
}

}  // namespace

// Key input from the display is posted for "the focus window" and given its
// window only when the program reaches it, after every input before it was
// taken: a key that moves the focus (Tab) then sends the keys typed after it
// to the new focus, however many arrived together.
HWND const kToFocus = reinterpret_cast<HWND>(std::intptr_t(-2));

bool queue_take(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    Queue& q = queue();
    bool input_before = false;
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        if (it->hwnd == kToFocus) {
            if (input_before) {
                ++it;  // waits for the input before it
                continue;
            }
            HWND target = GetFocus();
            if (!target)
                target = GetActiveWindow();
            if (!target) {
                it = q.posted.erase(it);
                continue;
            }
            it->hwnd = target;
        }
        if (is_input(it->message) && !takes_input(it->hwnd)) {
            it = q.posted.erase(it);  // a disabled window never receives it
            continue;
        }
        if (!accept_window(hwnd, it->hwnd) || !in_range(it->message, first, last)) {
            input_before = input_before || is_input(it->message);
            ++it;
            continue;
        }
        if (gesture_drops(*it, remove)) {
            if (remove)
                it = q.posted.erase(it);
            else
                ++it;  // taken, it is dropped then
            continue;
        }
        *msg = *it;
        if (remove) {
            q.posted.erase(it);
            note_input_message(*msg);
        }
        return true;
    }
    if (q.quit && accept_window(hwnd, nullptr)) {  // a thread message, taken whatever the range asks for
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(q.quit_code);
        stamp(msg);
        if (remove)
            q.quit = false;
        return true;
    }
    if (in_range(WM_PAINT, first, last) && windows_awaiting_paint() > 0) {
        for (HWND top : top_windows()) {
            if (HWND p = find_paint(top, hwnd)) {
                *msg = MSG{};
                msg->hwnd = p;
                msg->message = WM_PAINT;
                stamp(msg);
                return true;
            }
        }
    }
    if (in_range(WM_TIMER, first, last) && timer_take(msg, accept_window, hwnd, remove)) {
        stamp(msg);
        return true;
    }
    return false;
}

void post_key_to_focus(UINT msg, WPARAM wp, LPARAM lp) { post_stamped(kToFocus, msg, wp, lp); }

void queue_reset() { queue() = Queue(); }

void drop_messages_for(HWND h)
{
    auto& p = queue().posted;
    std::erase_if(p, [h](const MSG& m) { return m.hwnd == h; });
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

BOOL PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (h && !win(h))
        return FALSE;
    post_stamped(h, msg, wp, lp);
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wp, LPARAM lp) { return PostMessage(nullptr, msg, wp, lp); }

LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* w = win(h);
    if (!w || !w->proc)
        return 0;
    return w->proc(h, msg, wp, lp);
}

void PostQuitMessage(int code)
{
    queue().quit = true;
    queue().quit_code = code;
    ++queue().posts;
}

BOOL PeekMessage(MSG* msg, HWND h, UINT first, UINT last, UINT remove)
{
    if (!msg)
        return FALSE;
    queue().looked = queue().posts;
    bool taken = queue_take(msg, h, first, last, (remove & PM_REMOVE) != 0);
    if (!taken && display_on()) {  // what the person did since
        display_poll();
        taken = queue_take(msg, h, first, last, (remove & PM_REMOVE) != 0);
    } else if (!taken && driver_modeless_step()) {  // a person acts on a modeless dialog while the program polls
        taken = queue_take(msg, h, first, last, (remove & PM_REMOVE) != 0);
    }
    if (!taken)
        return FALSE;
    if (remove & PM_REMOVE) {
        queue().last_time = msg->time;
        queue().last_pos = MAKELONG(WORD(msg->pt.x), WORD(msg->pt.y));
    }
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND h, UINT first, UINT last)
{
    if (!msg)
        return -1;
    for (;;) {
        if (PeekMessage(msg, h, first, last, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (display_on() ? !display_wait(clock_next_timer()) : !driver_loop_idle()) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return FALSE;
        }
    }
}

// Returns when something was posted since the program last looked at its
// queue; messages it has already seen there do not end the wait.
BOOL WaitMessage()
{
    Queue& q = queue();
    if (q.posts != q.looked) {
        q.looked = q.posts;
        return TRUE;
    }
    if (display_on())
        return display_wait(clock_next_timer()) ? TRUE : FALSE;
    return driver_loop_idle() ? TRUE : FALSE;
}

namespace {

// The character a key makes, 0 for none.
int key_char(int vk, bool shift, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return vk - 'A' + 1;
        return shift ? vk : vk - 'A' + 'a';
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9')
        return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return '0' + vk - VK_NUMPAD0;
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return '\t';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case 0xBA:
        return shift ? ':' : ';';
    case 0xBB:
        return shift ? '+' : '=';
    case 0xBC:
        return shift ? '<' : ',';
    case 0xBD:
        return shift ? '_' : '-';
    case 0xBE:
        return shift ? '>' : '.';
    case 0xBF:
        return shift ? '?' : '/';
    case 0xDC:
        return shift ? '|' : '\\';
    }
    return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int ch = key_char(int(msg->wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    if (!ch)
        return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    c.wParam = WPARAM(ch);
    queue().posted.push_front(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT_PTR(msg->wParam), msg->time);
        return 0;
    }
    return msg->hwnd ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL GetInputState()
{
    for (const MSG& m : queue().posted)
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
            (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST))
            return TRUE;
    return FALSE;
}

DWORD GetQueueStatus(UINT flags)
{
    DWORD waiting = 0;
    for (const MSG& m : queue().posted)
        waiting |= queue_status_bit(m.message);
    const DWORD fresh = queue().new_input & flags;
    queue().new_input &= ~flags;
    return (fresh << 16) | (waiting & flags);
}

DWORD GetMessageTime() { return queue().last_time; }
DWORD GetMessagePos() { return queue().last_pos; }

}  // namespace plat
