// Installed faces and their glyphs: the face list from fontconfig, faces
// opened with FreeType, and glyph outlines in font units as segments (lines,
// quadratic and cubic curves) with the implied on-curve points marked.
#pragma once

#include "gdi_internal.h"
#include "gdi_raster.h"

#include <map>
#include <string>
#include <vector>

namespace plat::detail {

struct FaceInfo {
    std::string family;
    std::string style;
    std::string full_name;
    std::string file;
    int index = 0;
    int weight = 400;  // 100..900
    bool italic = false;
    bool condensed = false;  // narrower or wider than the normal width
    bool truetype = false;  // quadratic outlines (TrueType format)
};

// One piece of a contour, from the previous piece's end (or the start).
struct GlyphSeg {
    enum Kind { Line, Conic, Cubic } kind = Line;
    PtD c1, c2, to;
    bool to_implied = false;  // a conic's end that the font leaves implied
};

struct GlyphContour {
    PtD start;
    std::vector<GlyphSeg> segs;  // the last one ends at `start`
};

struct GlyphData {
    bool loaded = false;
    double advance = 0;  // font units
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::vector<GlyphContour> contours;  // font units, y upward
};

struct Face {
    FaceInfo info;
    void* ft = nullptr;  // FT_Face
    double upem = 2048;
    double ascender = 0, descender = 0;  // descender positive, below the baseline
    double line_height = 0;
    double avg_width = 0;
    double max_advance = 0;
    int first_char = 32, last_char = 255;
    mutable std::map<unsigned, GlyphData> glyphs;  // by glyph index
    mutable int fonts = 0;         // logical fonts made on it
    mutable bool removed = false;  // its file was removed: freed with its last font
};

const std::vector<FaceInfo>& installed_faces();
// Faces of a font file added to (and taken from) the list at run time.
int add_font_file(const char* path);
bool remove_font_file(const char* path);
// Counts the changes to that list: what was measured in a face stays true
// while the count stays the same.
unsigned faces_generation();
// A logical font holds its face; a face whose file was removed is freed when
// the last font on it goes.
void face_retain(const Face* f);
void face_release(const Face* f);
// How far a face is from a wanted weight and slant (normal width preferred).
int face_distance(const FaceInfo& f, int weight, bool italic);
// The face for a logical font: full name, then family, then DejaVu Sans.
const Face* resolve_face(const LOGFONT& lf);
unsigned glyph_index(const Face* f, unsigned char ch);  // character of the ANSI code page
const GlyphData& glyph_data(const Face* f, unsigned index);

// Sizes of a font in logical units.
struct FontScale {
    double em = 0;      // character height
    double scale = 0;   // logical units per font unit
};
FontScale font_scale(const Font* font);
// Device pixels per logical unit of a DC's mapping, along x and y. A font is
// made at its device size (its height through the y scale); its metrics
// and advances are whole device pixels there, then taken back to logical
// units, so that under a scaling mapping mode they are multiples of a pixel.
struct TextScale {
    double sx = 1, sy = 1;
};
TextScale text_scale(const Dc* dc);
void text_metrics(const Font* font, TEXTMETRIC& tm, const TextScale& ts = {});
int char_advance_device(const Font* font, unsigned char ch, const TextScale& ts);  // device pixels
int char_advance(const Font* font, unsigned char ch, const TextScale& ts = {});   // logical units, rounded

// A glyph rendered by FreeType with the face's grey levels (anti-aliased,
// lightly hinted) at em_px pixels to the em: coverage 0-255 row by row, its
// top-left corner left pixels right of and top pixels above the pen point on
// the baseline. False when the face gives no such picture.
struct GlyphCoverage {
    int w = 0, h = 0, left = 0, top = 0;
    std::vector<unsigned char> grey;
};
bool glyph_coverage(const Face* f, unsigned index, double em_px, GlyphCoverage* out);

// Rings of a glyph in device space, flattened within `tol` font units.
void glyph_rings(const GlyphData& g, double ox, double oy, double sx, double sy, double tol, std::vector<Ring>& out);

}  // namespace plat::detail
