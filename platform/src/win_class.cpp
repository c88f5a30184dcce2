// Window classes: registration, lookup by name (ignoring case) and the
// built-in control classes.
#include <cctype>
#include <cstring>
#include <list>

#include "ctl_internal.h"

namespace plat::detail {

namespace {

// Holds the one list of window classes that registration fills and lookups search. resource_key
// turns names and integer ids into one kind of string key, so both are compared alike. The
// built-in classes pass through the same RegisterClass as the program's own, on the first lookup
// or registration, and a flag marks them so that classes_reset can keep them.
std::list<WindowClass>& classes()
{
    static std::list<WindowClass> all;  // stable addresses: windows point at their class
    return all;
}

// Set while register_builtin_classes runs; RegisterClass reads it to skip the nested call and to
// mark the new entry as built-in.
bool registering_builtins = false;

}  // namespace

// The sizes must match first, as same_name_n reads n characters from both sides.
bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && same_name_n(a.data(), b.data(), a.size());
}

bool same_name_n(const char* a, const char* b, std::size_t n)
{
    // Equal characters skip tolower; the casts keep negative char values out of it, where its
    // result is undefined.
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i] &&
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string resource_key(const char* name)
{
    if (!name)
        return "";
    // An id is a small number in a pointer's place and must not be read as a string: 5 gives "#5".
    if (IS_INTRESOURCE(name)) {
        // "#" and the number, appended to a new string (never inserted in
        // front of another).
        std::string key = "#";
        key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
        return key;
    }
    return name;
}

void classes_reset()
{
    // The built-ins have to stay, because register_builtin_classes does its work only once.
    // Windows of the removed classes must be gone by now: use is not checked here.
    classes().remove_if([](const WindowClass& c) { return !c.builtin; });
}

const WindowClass* find_class(const char* name)
{
    register_builtin_classes();
    if (!name || IS_INTRESOURCE(name)) {
        std::string key = resource_key(name);
        for (const WindowClass& c : classes())
            if (same_name(c.name, key))
                return &c;
        return nullptr;
    }
    // Every window made asks for its class: the name is compared in place.
    const std::size_t n = std::strlen(name);
    for (const WindowClass& c : classes())
        if (c.name.size() == n && same_name_n(c.name.data(), name, n))
            return &c;
    return nullptr;
}

void register_builtin_classes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so that a find_class made during registration returns here at once
    // instead of starting over.
    done = true;
    registering_builtins = true;
    register_dialog_class();
    register_button_class();
    register_static_class();
    register_edit_class();
    register_listbox_class();
    register_combobox_class();
    register_scrollbar_class();
    register_listview_class();
    registering_builtins = false;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0)
        return 0;
    // The built-ins go in first, so a program's class with the same name is the one refused.
    if (!registering_builtins)
        register_builtin_classes();
    std::string name = resource_key(wc->lpszClassName);
    for (const WindowClass& c : classes())
        if (same_name(c.name, name))
            return 0;  // already registered
    WindowClass& c = classes().emplace_back();
    c.name = name;
    c.wc = *wc;
    c.menu_name = resource_key(wc->lpszMenuName);
    // The copied structure still points at the caller's strings; from here on it points at the
    // entry's own, which stay put because list nodes do not move.
    c.wc.lpszClassName = c.name.c_str();
    c.wc.lpszMenuName = wc->lpszMenuName ? c.menu_name.c_str() : nullptr;
    c.builtin = registering_builtins;
    return ATOM(0xC000 + classes().size());
}

BOOL UnregisterClass(const char* name, HINSTANCE)
{
    std::string key = resource_key(name);
    for (auto it = classes().begin(); it != classes().end(); ++it) {
        if (!same_name(it->name, key))
            continue;
        // Windows keep a pointer to their class, so one in use must not be erased.
        if (class_in_use(&*it))
            return FALSE;
        classes().erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* out)
{
    const WindowClass* c = find_class(name);
    if (!c || !out)
        return FALSE;
    *out = c->wc;
    return TRUE;
}

int GetClassName(HWND hwnd, char* buf, int size)
{
    Window* w = win(hwnd);
    if (!w || !buf || size <= 0)
        return 0;
    // size counts the closing zero: "Button" with size 5 gives "Butt" and returns 4.
    std::size_t n = std::min<std::size_t>(w->class_name.size(), std::size_t(size - 1));
    std::memcpy(buf, w->class_name.data(), n);
    buf[n] = 0;
    return int(n);
}

}  // namespace plat
