// Font files: the bytes are a font file of the home folder, found, loaded and
// measured the way text does, then dropped from the font list.
#pragma once

#include "display/text/font.h"
#include "fuzz_app.h"

inline int fuzz_font_load(const char* name, const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::write_input(name, data, size);
    plat::test_begin();
    FontRec* font = font_get(app, name);
    if (!font)
        return 0;
    if (font_load(app, font, 0))
        font_measure_capital(app, font);
    font_list_unlink(app, font);
    font_free(font);
    return 0;
}
