// PADS stroke fonts: the bytes are a font file of the home folder in the
// ROMANSIM layout, loaded as the PADS import loads it, then measured and a
// text placed with it; the font is dropped from the font list afterwards.
#include <cstdint>
#include <cstdio>

#include "display/text/font.h"
#include "display/text/text_style.h"
#include "fuzz_app.h"
#include "pads/pads_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::write_input("FUZZ.FNT", data, size);
    pads_fonts_free();
    if (pads_font_load(app, "FUZZ.FNT") == 0) {
        if (const PadsFont* e = pads_font_find("ROMANSIM")) {
            TextStyle style{};
            style.font = e->font;
            style.height = 1270000;
            style.x_scale = font_width_factor;
            style.angle = 30.0;
            style.just = kJustRight | kJustTop;
            std::int32_t x = 0, y = 0;
            pads_text_origin("Az 09~", 1000, 2000, &style, &x, &y);
        }
    }
    pads_fonts_free();
    if (FontRec* font = font_find_by_file(app, "FUZZ.FNT")) {
        font_list_unlink(app, font);
        font_free(font);
    }
    return 0;
}
