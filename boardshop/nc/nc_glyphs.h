// The drilled-text glyph tables, read only by nc_glyphs.cpp.
#pragma once

// A glyph: the character's byte value and its grid points in placement
// order, written "column,row column,row ...".
struct NcGlyph {
    int code;
    const char* points;
};
struct NcGlyphTable {
    const NcGlyph* glyphs;
    int count;
};
// [set: 0 Excellon, 1 Sieb & Meyer][0 horizontal, 1 vertical]; a vertical
// table holds only the glyphs whose order differs from the horizontal one.
extern const NcGlyphTable kNcGlyphTables[2][2];
