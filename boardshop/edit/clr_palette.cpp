// The 16-colour palette every drawn colour comes from, its stack (the
// display swaps palettes and restores them) and its "Colors" section of the
// settings file.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "edit/edit.h"
#include "frame/frame.h"
#include "plat/profile.h"

namespace {

constexpr std::uint32_t kPaletteDefault[16] = {
    0x0000FF, 0x00007F, 0x00FF00, 0x007F00, 0xFF0000, 0x7F0000, 0x00FFFF, 0x007F7F,
    0xFFFF00, 0x7F7F00, 0xFF00FF, 0x7F007F, 0xC0C0C0, 0x808080, 0x0080FF, 0xC08080,
};

// The live palette starts out equal to the defaults, so colours can be read before the settings
// file is loaded.
std::uint32_t g_palette[16] = {
    0x0000FF, 0x00007F, 0x00FF00, 0x007F00, 0xFF0000, 0x7F0000, 0x00FFFF, 0x007F7F,
    0xFFFF00, 0x7F7F00, 0xFF00FF, 0x7F007F, 0xC0C0C0, 0x808080, 0x0080FF, 0xC08080,
};

struct PaletteNode {
    PaletteNode* next;
    std::uint32_t colours[16];
};
PaletteNode* g_palette_stack = nullptr;

}  // namespace

// An index outside 0..15 reads entry 0, whereas clr_palette_set ignores such an index.
std::uint32_t clr_palette_color(int index)
{
    return g_palette[index >= 0 && index < 16 ? index : 0];
}

void clr_palette_set(int index, std::uint32_t colour)
{
    if (index >= 0 && index < 16)
        g_palette[index] = colour;
}

// Saves a copy and leaves the live colours as they are. After a 0 nothing was saved, so a pop
// would restore an older palette or none.
int clr_palette_push()
{
    auto* node = new (std::nothrow) PaletteNode;
    if (!node)
        return 0;
    for (int i = 0; i < 16; ++i)
        node->colours[i] = g_palette[i];
    node->next = g_palette_stack;
    g_palette_stack = node;
    return 1;
}

int clr_palette_pop()
{
    PaletteNode* node = g_palette_stack;
    if (!node)
        return 0;
    for (int i = 0; i < 16; ++i)
        g_palette[i] = node->colours[i];
    g_palette_stack = node->next;
    delete node;
    return 1;
}

int clr_palette_load_ini()
{
    const char* file = path_settings_file();
    for (int i = 0; i < 16; ++i) {
        char key[16];
        // Keys count from 1: entry 0 is read from Color_01 and entry 15 from Color_16.
        std::snprintf(key, sizeof key, "Color_%02d", i + 1);
        char value[21] = "";
        plat::GetPrivateProfileString("Colors", key, "", value, sizeof value, file);
        // A missing key, like a value that is not hexadecimal, leaves the present colour in place.
        if (value[0] == '\0')
            continue;
        unsigned long v = 0;
        if (std::sscanf(value, "%lX", &v) == 1)
            g_palette[i] = std::uint32_t(v);
    }
    return 1;
}

void clr_palette_reset_default()
{
    for (int i = 0; i < 16; ++i)
        g_palette[i] = kPaletteDefault[i];
    while (g_palette_stack)
        clr_palette_pop();
    // Each pop above writes a saved palette over g_palette, so the defaults have to be copied once
    // the stack is empty.
    for (int i = 0; i < 16; ++i)
        g_palette[i] = kPaletteDefault[i];
}

int colors_read()
{
    return clr_palette_load_ini();
}
