// Font files: the bytes are a font file of the home folder, found, loaded and
// measured the way text does, a text of every character code stroked with it
// (upright and turned, slanted and mirrored), then dropped from the font list.
#pragma once

#include <cstdlib>
#include <string>

#include "display/text/font.h"
#include "display/text/text_style.h"
#include "model/model.h"
#include "fuzz_app.h"

inline int fuzz_font_load(const char* name, const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::write_input(name, data, size);
    plat::test_begin();
    FontRec* font = font_get(app, name);
    if (!font)
        return 0;
    if (font_load(app, font, 0)) {
        font_measure_capital(app, font);
        std::string text;
        for (int code = 1; code < 256; ++code)
            text += char(code);
        text += "\nAgj 0.5\t|";
        for (int turn = 0; turn < 2; ++turn) {
            if (TextStyle* style = style_new()) {
                style->font = font;
                style->height = 635000;
                style->just = turn ? kJustCentre | kJustTop : kJustLeft | kJustBase;
                style->angle = turn ? 30.0 : 0.0;
                style->slant = turn ? 15.0 : 0.0;
                style->flags = turn ? kStyleMirror : 0;
                DbPoint start{}, pen{};
                if (ListHead* strokes = txt_stroke(app, nullptr, text.c_str(), style, 0, 0, 0, 0, &start, &pen, 1))
                    txt_strokes_free(app, strokes);
                std::free(style);
            }
        }
    }
    font_list_unlink(app, font);
    font_free(font);
    return 0;
}
