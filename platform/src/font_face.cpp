// Installed faces and glyph data: the face list comes from fontconfig, faces
// are opened with FreeType and glyphs read unscaled (font units) so that any
// requested size is exact; logical fonts, their metrics and character widths.
#include "font_internal.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace plat::detail {

namespace {

// Process-wide font state; kept for the whole run (reachable at exit).
struct FontState {
    // Created on first need, by open_face or add_font_file, and null until then.
    FT_Library lib = nullptr;
    // Set before the search starts, so fontconfig is asked once even when it yields nothing.
    bool listed = false;
    // Kept in the order of ff_sort_faces: the faces of one family stand together, which
    // EnumFontFamilies relies on.
    std::vector<FaceInfo> faces;
    // A null entry records a face that FreeType could not open; it is not tried again until
    // remove_font_file drops the entry.
    std::map<std::string, Face*> open;  // by file and index
};

FontState& fs()
{
    static FontState* s = new FontState;
    return *s;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Reads value 0 of the property, so a face with several family names is known by its first. The
// string belongs to the pattern and is copied, as the font set is destroyed before the list is
// used. A missing property gives an empty string.
std::string fc_string(FcPattern* p, const char* object)
{
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s) return reinterpret_cast<const char*>(s);
    return {};
}

// Not recursive: add_font_file, which already holds it, has to call list_faces directly, since
// installed_faces would lock it a second time.
std::mutex& ff_faces_lock()
{
    static std::mutex lock;
    return lock;
}

// Faces a font file added at run time may hold at most (collections).
constexpr long kMaxFacesPerFile = 64;

// Upright faces come before italic ones and light before heavy within a family, for instance 400,
// 700, 400 italic, 700 italic. The full name settles what is left, so the order does not depend on
// the order fontconfig reports.
void ff_sort_faces(std::vector<FaceInfo>& faces)
{
    std::sort(faces.begin(), faces.end(), [](const FaceInfo& a, const FaceInfo& b) {
        if (a.family != b.family) return a.family < b.family;
        if (a.italic != b.italic) return !a.italic;
        if (a.weight != b.weight) return a.weight < b.weight;
        return a.full_name < b.full_name;
    });
}

// The caller holds ff_faces_lock.
void list_faces()
{
    FontState& s = fs();
    if (s.listed) return;
    s.listed = true;
    // A configuration of its own, not fontconfig's current one, so it is destroyed here once the
    // strings have been copied.
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (cfg) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // The patterns returned carry just these properties; one that is read below must also be
        // named here. The list ends at the null pointer.
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_WEIGHT,
                                           FC_SLANT, FC_WIDTH, FC_FONTFORMAT, nullptr);
        FcFontSet* set = FcFontList(cfg, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FaceInfo f;
            f.family = fc_string(p, FC_FAMILY);
            f.style = fc_string(p, FC_STYLE);
            f.full_name = fc_string(p, FC_FULLNAME);
            f.file = fc_string(p, FC_FILE);
            std::string format = fc_string(p, FC_FONTFORMAT);
            if (f.family.empty() || f.file.empty()) continue;
            if (format != "TrueType" && format != "CFF") continue;  // outline faces only
            f.truetype = format == "TrueType";
            int v = 0;
            if (FcPatternGetInteger(p, FC_INDEX, 0, &v) == FcResultMatch) f.index = v;
            // Fontconfig has its own weight scale, which this turns into the 100..900 one that
            // face_distance compares: 80 becomes 400 and 200 becomes 700.
            if (FcPatternGetInteger(p, FC_WEIGHT, 0, &v) == FcResultMatch) f.weight = FcWeightToOpenType(v);
            // Italic and oblique are not told apart.
            if (FcPatternGetInteger(p, FC_SLANT, 0, &v) == FcResultMatch) f.italic = v != FC_SLANT_ROMAN;
            if (FcPatternGetInteger(p, FC_WIDTH, 0, &v) == FcResultMatch) f.condensed = v != FC_WIDTH_NORMAL;
            if (f.full_name.empty())
                f.full_name = f.style.empty() || f.style == "Regular" || f.style == "Book" ? f.family
                                                                                          : f.family + " " + f.style;
            s.faces.push_back(std::move(f));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        FcConfigDestroy(cfg);
    }
    if (s.faces.empty()) {
        // Fontconfig found nothing: the default face from its usual place.
        FaceInfo f;
        f.family = "DejaVu Sans";
        f.style = "Book";
        f.full_name = "DejaVu Sans";
        f.file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        f.truetype = true;
        s.faces.push_back(f);
    }
    // Sorting has to come first because std::unique compares neighbours only. Of neighbours with
    // the same full name the first one stays.
    ff_sort_faces(s.faces);
    // One entry per full name.
    s.faces.erase(std::unique(s.faces.begin(), s.faces.end(),
                              [](const FaceInfo& a, const FaceInfo& b) { return a.full_name == b.full_name; }),
                  s.faces.end());
}

// Gives one shared Face per file and index, so that fonts on the same face also share its glyph
// cache. The face stays open after its last font goes, unless its file was removed. The index is
// in the key because a collection holds several faces in one file.
Face* open_face(const FaceInfo& info)
{
    FontState& s = fs();
    std::string key = info.file + "#" + std::to_string(info.index);
    auto it = s.open.find(key);
    if (it != s.open.end()) return it->second;
    // A failure here is not recorded in the map, so the next call tries to start FreeType again.
    if (!s.lib && FT_Init_FreeType(&s.lib) != 0) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(s.lib, info.file.c_str(), info.index, &ft) != 0) {
        s.open[key] = nullptr;
        return nullptr;
    }
    // glyph_index looks characters up by Unicode value. The result is not checked: a face without
    // such a map still opens.
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
    Face* f = new Face;
    f->info = info;
    f->ft = ft;
    // font_scale and others divide by this, so a zero from the font is replaced.
    f->upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    f->ascender = ft->ascender;
    // FreeType counts the descender upward, so it is negative below the baseline. With the sign
    // turned, ascender plus descender is the cell height: 1901 and -483 give 1901 + 483 = 2384.
    f->descender = -ft->descender;
    f->line_height = ft->height;
    f->max_advance = ft->max_advance_width;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
        // The cell, ascent and descent of the platform's text metrics come
        // from the OS/2 table's Windows figures, which often differ from the
        // horizontal header's; the external leading is what the header's
        // line height leaves beyond that cell.
        if (os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            // Version 0xFFFF is FreeType's mark for a missing table. In that case, or when both
            // figures are zero, the horizontal header's values set above stay. The Windows descent
            // is already positive downward and needs no change of sign.
            f->ascender = os2->usWinAscent;
            f->descender = os2->usWinDescent;
        }
        // When this is zero or less, text_metrics measures the letter x instead.
        f->avg_width = os2->xAvgCharWidth;
        // The text metrics hold these as bytes. A font covering 0x20 to 0xFFFF is reported as 32
        // to 255, and the last is never below the first.
        f->first_char = std::clamp(int(os2->usFirstCharIndex), 0, 255);
        f->last_char = std::clamp(int(os2->usLastCharIndex), f->first_char, 255);
    }
    s.open[key] = f;
    return f;
}

// The FreeType face goes first, while the Face still holds its handle; the cached glyphs go with
// the delete. Both callers make sure that no font counts on the face and that the map of open
// faces has let go of it or is about to.
void ff_close_face(Face* f)
{
    FT_Done_Face(static_cast<FT_Face>(f->ft));
    delete f;
}

// On equal distance the face earlier in the sorted list wins, as only a smaller distance replaces
// the pick. The pointer leads into the face list and is good until that list changes.
const FaceInfo* best_of_family(const std::string& family, int weight, bool italic)
{
    const FaceInfo* best = nullptr;
    for (const FaceInfo& f : installed_faces())
        if (strcasecmp(f.family.c_str(), family.c_str()) == 0 &&
            (!best || face_distance(f, weight, italic) < face_distance(*best, weight, italic)))
            best = &f;
    return best;
}

// Unicode of the ANSI code page's 0x80..0x9F; the rest maps to itself.
const unsigned short kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

PtD mid(PtD a, PtD b) { return PtD{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Turns FreeType's points and tags into segments. Control points wait in ctrl until an on-curve
// point, or a second conic control, ends the segment. On (0,0), conic (0,10), conic (10,10), on
// (10,0) gives two conics that meet at the implied point (5,10).
void read_contours(FT_Outline& o, GlyphData& g)
{
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        int last = o.contours[c];
        int n = last - first + 1;
        // An empty contour adds nothing, but the start of the next one must still move on.
        if (n < 1) {
            first = last + 1;
            continue;
        }
        auto pt = [&](int i) { return PtD{double(o.points[i].x), double(o.points[i].y)}; };
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[i]); };
        // Walk from the first on-curve point round to it again; without one,
        // from the implied point between the last and the first.
        std::vector<std::pair<PtD, int>> seq;
        int s = -1;
        for (int i = first; i <= last; ++i)
            if (tag(i) == FT_CURVE_TAG_ON) {
                s = i;
                break;
            }
        GlyphContour gc;
        if (s >= 0) {
            gc.start = pt(s);
            for (int k = 1; k <= n; ++k) {
                // Goes round the contour and ends on the start point itself, which closes it. With
                // first = 10, n = 4 and s = 12 the points come as 13, 10, 11, 12.
                int i = first + (s - first + k) % n;
                seq.push_back({pt(i), tag(i)});
            }
        } else {
            gc.start = mid(pt(last), pt(first));
            for (int i = first; i <= last; ++i) seq.push_back({pt(i), tag(i)});
            // The start is not a point of the font here, so it is added at the end to close the
            // contour and to finish the last pending control.
            seq.push_back({gc.start, FT_CURVE_TAG_ON});
        }
        std::vector<PtD> ctrl;  // pending control points
        int ctrl_tag = 0;
        for (auto& [p, t] : seq) {
            if (t == FT_CURVE_TAG_ON) {
                GlyphSeg seg;
                if (ctrl.empty()) {
                    seg.kind = GlyphSeg::Line;
                } else if (ctrl_tag == FT_CURVE_TAG_CONIC) {
                    seg.kind = GlyphSeg::Conic;
                    seg.c1 = ctrl[0];
                } else {
                    seg.kind = GlyphSeg::Cubic;
                    seg.c1 = ctrl[0];
                    // A cubic with a single control point uses it for both.
                    seg.c2 = ctrl.size() > 1 ? ctrl[1] : ctrl[0];
                }
                seg.to = p;
                gc.segs.push_back(seg);
                ctrl.clear();
            } else if (t == FT_CURVE_TAG_CONIC) {
                if (!ctrl.empty() && ctrl_tag == FT_CURVE_TAG_CONIC) {
                    GlyphSeg seg;
                    seg.kind = GlyphSeg::Conic;
                    seg.c1 = ctrl[0];
                    seg.to = mid(ctrl[0], p);
                    // Marks the joint as absent from the font, so that GetGlyphOutline can leave
                    // it out of its spline records.
                    seg.to_implied = true;
                    gc.segs.push_back(seg);
                    ctrl.clear();
                }
                ctrl.push_back(p);
                ctrl_tag = FT_CURVE_TAG_CONIC;
            } else {
                // Both controls of a cubic gather here until the on-curve point arrives.
                ctrl.push_back(p);
                ctrl_tag = FT_CURVE_TAG_CUBIC;
            }
        }
        g.contours.push_back(std::move(gc));
        first = last + 1;
    }
}

}  // namespace

// Weights within 100..900 differ by at most 800, so a wrong slant costs more than a wrong weight.
// For 700 upright, a 400 upright face scores 300, a condensed 700 scores 500 and a 700 italic
// scores 1000.
int face_distance(const FaceInfo& f, int weight, bool italic)
{
    return std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0) + (f.condensed ? 500 : 0);
}

// Builds the list on the first call. The reference is to the list itself, not to a copy, so
// pointers into it must not be kept across add_font_file or remove_font_file.
const std::vector<FaceInfo>& installed_faces()
{
    std::lock_guard<std::mutex> guard(ff_faces_lock());
    list_faces();
    return fs().faces;
}

void face_retain(const Face* f)
{
    if (f) ++f->fonts;
}

// A face that reaches zero fonts stays open for the next font. Only one marked as removed is freed
// here, because the map of open faces no longer knows it.
void face_release(const Face* f)
{
    if (f && --f->fonts == 0 && f->removed) ff_close_face(const_cast<Face*>(f));
}

namespace {

std::atomic<unsigned> g_faces_generation{0};

}  // namespace

unsigned faces_generation() { return g_faces_generation.load(); }

int add_font_file(const char* path)
{
    std::lock_guard<std::mutex> guard(ff_faces_lock());
    // Raised ahead of the checks, so the faces remembered by resolve_face go stale even when
    // nothing is added. That costs one more search and is never wrong.
    ++g_faces_generation;
    // The installed faces must be there first, or the test for known names below would have
    // nothing to compare with.
    list_faces();
    FontState& s = fs();
    if (!path || !*path || (!s.lib && FT_Init_FreeType(&s.lib) != 0)) return 0;
    FT_Face ft = nullptr;
    // Index -1 asks FreeType just to check the file and tell how many faces it holds.
    if (FT_New_Face(s.lib, path, -1, &ft) != 0) return 0;
    long count = std::min<long>(ft->num_faces, kMaxFacesPerFile);
    FT_Done_Face(ft);
    std::vector<FaceInfo> added;
    for (long i = 0; i < count; ++i) {
        // A face that does not open is passed over, and the others of the file are still added.
        if (FT_New_Face(s.lib, path, i, &ft) != 0) continue;
        FaceInfo f;
        f.family = ft->family_name ? ft->family_name : "";
        f.style = ft->style_name ? ft->style_name : "";
        f.file = path;
        f.index = int(i);
        // The style flags tell only bold from not bold, so these faces have no weights between 400
        // and 700.
        f.weight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
        f.italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        const char* format = FT_Get_Font_Format(ft);
        std::string kind = format ? format : "";
        f.truetype = kind == "TrueType";
        bool scalable = FT_IS_SCALABLE(ft);
        // The family and style names belong to the FreeType face, so they are copied before this
        // point.
        FT_Done_Face(ft);
        // Outline faces only, as in the installed list.
        if (!scalable || f.family.empty() || (kind != "TrueType" && kind != "CFF")) continue;
        f.full_name = f.style.empty() || f.style == "Regular" || f.style == "Book" ? f.family : f.family + " " + f.style;
        // A face already listed under its full name keeps its place.
        bool known = std::any_of(s.faces.begin(), s.faces.end(),
                                 [&](const FaceInfo& g) { return g.full_name == f.full_name; });
        if (!known) added.push_back(std::move(f));
    }
    // Moving the entries out leaves the size of added as it was, so it still gives the count
    // returned below.
    for (FaceInfo& f : added) s.faces.push_back(std::move(f));
    ff_sort_faces(s.faces);
    return int(added.size());
}

// True when the list lost at least one face. The path must be spelt as it is in the list; there is
// no matching of different paths to one file.
bool remove_font_file(const char* path)
{
    std::lock_guard<std::mutex> guard(ff_faces_lock());
    ++g_faces_generation;
    FontState& s = fs();
    if (!path || !*path) return false;
    std::size_t before = s.faces.size();
    s.faces.erase(std::remove_if(s.faces.begin(), s.faces.end(), [&](const FaceInfo& f) { return f.file == path; }),
                  s.faces.end());
    // Faces opened from the file are closed: a later file of that name is read afresh.
    std::string prefix = std::string(path) + "#";
    for (auto it = s.open.begin(); it != s.open.end();) {
        // The # ends the file name, so removing a.ttf matches a.ttf#0 and a.ttf#1 but not
        // a.ttf2#0.
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            if (Face* f = it->second) {
                // A face still used by fonts is only marked, and face_release frees it with the
                // last of them. One without fonts is closed at once.
                f->removed = true;
                if (f->fonts == 0) ff_close_face(f);
            }
            // Entries for failed opens go as well, so a new file under this path gets its own try.
            it = s.open.erase(it);
        } else {
            ++it;
        }
    }
    return s.faces.size() != before;
}

bool face_installed(const char* name)
{
    if (!name || !*name) return false;
    for (const FaceInfo& f : installed_faces())
        if (same(f.full_name, name) || same(f.family, name)) return true;
    return false;
}

namespace {

// Tries the full name, then the family, then a name cut to the field's length, then the default
// families, and last the first face listed. An empty name goes straight to the defaults. The
// result is null only if the list is empty or the chosen face does not open.
const Face* find_face(const char* name, int weight, bool italic, bool fixed)
{
    const FaceInfo* pick = nullptr;
    if (name[0]) {
        for (const FaceInfo& f : installed_faces())
            if (same(f.full_name, name)) {
                // A full name already says which face is meant, so the weight and slant asked for
                // play no part.
                pick = &f;
                break;
            }
        if (!pick) pick = best_of_family(name, weight, italic);
        // A name that fills the field may be a longer full name cut short.
        if (!pick && std::strlen(name) == LF_FACESIZE - 1)
            for (const FaceInfo& f : installed_faces())
                if (strncasecmp(f.full_name.c_str(), name, LF_FACESIZE - 1) == 0) {
                    pick = &f;
                    break;
                }
    }
    // A fixed-pitch request keeps a fixed pitch when its face is missing.
    if (!pick && fixed) pick = best_of_family("DejaVu Sans Mono", weight, italic);
    if (!pick) pick = best_of_family("DejaVu Sans", weight, italic);
    if (!pick && !installed_faces().empty()) pick = &installed_faces().front();
    return pick ? open_face(*pick) : nullptr;
}

}  // namespace

// The faces found last, kept while the list of faces stays the same: a
// dialog makes its fonts each time it opens, and a name that is not
// installed is looked for through the whole list.
const Face* resolve_face(const LOGFONT& lf)
{
    struct Found {
        char name[LF_FACESIZE + 1];
        int weight;
        bool italic, fixed;
        unsigned generation;
        const Face* face;
    };
    static std::vector<Found> found;
    static std::mutex found_lock;
    // Zeroed, with one byte more than the field: a name that fills lfFaceName without a terminator
    // still ends for strcmp and strlen.
    Found want{};
    std::memcpy(want.name, lf.lfFaceName, LF_FACESIZE);
    // A weight of zero or less leaves the choice open and is taken as normal.
    want.weight = lf.lfWeight > 0 ? int(lf.lfWeight) : 400;
    want.italic = lf.lfItalic != 0;
    want.fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
    // Read before the search, so that a change of the list during it can be noticed afterwards.
    want.generation = faces_generation();
    auto same_request = [&](const Found& f) {
        return f.generation == want.generation && f.weight == want.weight && f.italic == want.italic &&
               f.fixed == want.fixed && std::strcmp(f.name, want.name) == 0;
    };
    {
        std::lock_guard<std::mutex> guard(found_lock);
        for (const Found& f : found)
            if (same_request(f)) return f.face;
    }
    want.face = find_face(want.name, want.weight, want.italic, want.fixed);
    // The list changed during the search, so the result is handed out but not remembered.
    if (faces_generation() != want.generation) return want.face;
    std::lock_guard<std::mutex> guard(found_lock);
    // Entries of an earlier generation may point to faces that have been freed since.
    std::erase_if(found, [&](const Found& f) { return f.generation != want.generation; });
    constexpr std::size_t kFoundFaces = 32;
    // The oldest entry makes room, so at most 32 are kept. A null result is remembered too.
    if (found.size() == kFoundFaces) found.erase(found.begin());
    found.push_back(want);
    return want.face;
}

// Code 0x80 reads entry 0 and becomes 0x20AC, while 0x41 is passed on as it is. Glyph 0, the
// font's missing-glyph picture, is the answer for a character the face lacks.
unsigned glyph_index(const Face* f, unsigned char ch)
{
    if (!f) return 0;
    unsigned code = ch >= 0x80 && ch < 0xA0 ? kCp1252High[ch - 0x80] : ch;
    return FT_Get_Char_Index(static_cast<FT_Face>(f->ft), code);
}

// Reads a glyph once and keeps it in the face. References to map entries survive later insertions,
// so a caller may hold one while other glyphs are loaded, for as long as the face lives.
const GlyphData& glyph_data(const Face* f, unsigned index)
{
    GlyphData& g = f->glyphs[index];
    if (g.loaded) return g;
    // Set before loading, so a glyph that fails stays in the cache as an empty one with no advance
    // and is not tried again.
    g.loaded = true;
    FT_Face ft = static_cast<FT_Face>(f->ft);
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    g.advance = double(ft->glyph->metrics.horiAdvance);
    if (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline& o = ft->glyph->outline;
        FT_BBox box;
        // This box also encloses the control points and can be larger than the drawn shape.
        FT_Outline_Get_CBox(&o, &box);
        if (o.n_points > 0) {
            g.xmin = double(box.xMin);
            g.ymin = double(box.yMin);
            g.xmax = double(box.xMax);
            g.ymax = double(box.yMax);
        }
        read_contours(o, g);
    }
    return g;
}

// Sets a size on the shared FreeType face, which leaves glyph_data undisturbed because that loads
// unscaled. A blank glyph succeeds with an empty picture. Written as it is, the size test also
// turns away a NaN.
bool glyph_coverage(const Face* f, unsigned index, double em_px, GlyphCoverage* out)
{
    if (!f || !f->ft || !out || !(em_px > 0) || em_px > 4096) return false;
    FT_Face ft = static_cast<FT_Face>(f->ft);
    // 26.6 points at 72 dots per inch: the size in pixels
    if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(em_px * 64)), 72, 72) != 0) return false;
    if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& b = ft->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out->w = int(b.width);
    out->h = int(b.rows);
    out->left = ft->glyph->bitmap_left;
    out->top = ft->glyph->bitmap_top;
    out->grey.assign(std::size_t(out->w) * std::size_t(out->h), 0);
    const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    const int levels = b.num_grays > 1 ? b.num_grays - 1 : 255;
    for (int r = 0; r < out->h; ++r) {
        // With a negative pitch the rows are stored bottom up. For 3 rows and a pitch of -8, row 0
        // is read at offset 16, so the output runs from the top down either way.
        const unsigned char* row = b.buffer + std::ptrdiff_t(b.pitch < 0 ? out->h - 1 - r : r) * pitch;
        for (int c = 0; c < out->w; ++c)
            out->grey[std::size_t(r) * std::size_t(out->w) + std::size_t(c)] = (unsigned char)(row[c] * 255 / levels);
    }
    return true;
}

// A negative height is the em itself, a positive one the whole cell, zero a cell of 16. With 2048
// units to the em and a cell of 2384, height -16 gives an em of 16, and height 16 gives 16 * 2048
// / 2384, about 13.7. Without a face both values stay zero.
FontScale font_scale(const Font* font)
{
    FontScale s;
    if (!font || !font->face) return s;
    const Face* f = font->face;
    double h = font->lf.lfHeight;
    double cell = f->ascender + f->descender;
    if (h < 0) s.em = -h;
    else if (h > 0) s.em = cell > 0 ? h * f->upem / cell : h;
    else s.em = cell > 0 ? 16 * f->upem / cell : 16;  // the default cell height
    // Far beyond any use, and small enough that every metric and sum of
    // metrics fits in an int.
    s.em = std::min(s.em, 16777216.0);
    s.scale = s.em / f->upem;
    return s;
}

// Only the size of the scale counts, not its direction. The lower bound keeps the divisions by sx
// and sy from dividing by zero.
TextScale text_scale(const Dc* dc)
{
    TextScale ts;
    if (!dc) return ts;
    Mapping m = mapping_of(dc->st);
    ts.sx = std::max(1e-9, std::fabs(m.sx));
    ts.sy = std::max(1e-9, std::fabs(m.sy));
    return ts;
}

// The y scale is used for the width too, as the font is made at its device height. The limit is
// 2^30 - 1, so that two such values still add up within an int.
int char_advance_device(const Font* font, unsigned char ch, const TextScale& ts)
{
    if (!font || !font->face) return 0;
    const GlyphData& g = glyph_data(font->face, glyph_index(font->face, ch));
    return round_half_away(std::min(g.advance * font_scale(font).scale * ts.sy, 1073741823.0));
}

int char_advance(const Font* font, unsigned char ch, const TextScale& ts)
{
    return round_half_away(std::min(char_advance_device(font, ch, ts) / ts.sx, 1073741823.0));
}

void text_metrics(const Font* font, TEXTMETRIC& tm, const TextScale& ts)
{
    tm = TEXTMETRIC{};
    if (!font || !font->face) return;
    const Face* f = font->face;
    FontScale s = font_scale(font);
    // Whole device pixels first, then logical units.
    const double dev = s.scale * ts.sy;
    auto px = [&](double font_units) { return round_half_away(std::min(font_units * dev, 1073741823.0)); };
    auto back_y = [&](int pixels) { return round_half_away(std::min(pixels / ts.sy, 1073741823.0)); };
    auto back_x = [&](int pixels) { return round_half_away(std::min(pixels / ts.sx, 1073741823.0)); };
    const int ascent = px(f->ascender), descent = px(f->descender);
    tm.tmAscent = back_y(ascent);
    tm.tmHeight = back_y(ascent + descent);
    // Taken as the difference, so ascent and descent always add up to the height. At 3 pixels per
    // unit, 13 and 4 pixels give ascent 4 and height 6, hence descent 2; rounding the 4 pixels
    // alone would give 1.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    const int em = round_half_away(std::min(s.em * ts.sy, 1073741823.0));
    tm.tmInternalLeading = back_y(std::max(0, ascent + descent - em));
    // What the line height has beyond the cell; a cell taller than the line gives 0, not a
    // negative leading.
    tm.tmExternalLeading = back_y(std::max(0, px(f->line_height - f->ascender - f->descender)));
    tm.tmAveCharWidth = back_x(f->avg_width > 0 ? px(f->avg_width) : char_advance_device(font, 'x', ts));
    tm.tmMaxCharWidth = back_x(px(f->max_advance));
    tm.tmWeight = f->info.weight;
    tm.tmItalic = f->info.italic ? 1 : 0;
    tm.tmUnderlined = font->lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font->lf.lfStrikeOut ? 1 : 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = BYTE(f->first_char);
    tm.tmLastChar = BYTE(f->last_char);
    tm.tmDefaultChar = BYTE(f->first_char > 0 ? f->first_char - 1 : 0);
    tm.tmBreakChar = 32;
    bool fixed = FT_IS_FIXED_WIDTH(static_cast<FT_Face>(f->ft));
    // TMPF_FIXED_PITCH works the other way round from its name: in the platform's metrics the bit
    // is set for variable pitch.
    tm.tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | (f->info.truetype ? TMPF_TRUETYPE : 0) |
                               (fixed ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = ANSI_CHARSET;
}

// Makes one ring per contour, ending on its start point again. The scales carry a sign: draw_run
// passes a negative sy, because glyphs have y upward and the device has it downward.
void glyph_rings(const GlyphData& g, double ox, double oy, double sx, double sy, double tol, std::vector<Ring>& out)
{
    tol = std::max(tol, 1e-6);
    for (const GlyphContour& c : g.contours) {
        Ring r;
        PtD cur = c.start;
        auto put = [&](PtD p) { r.push_back(PtD{ox + p.x * sx, oy + p.y * sy}); };
        put(cur);
        for (const GlyphSeg& s : c.segs) {
            if (s.kind == GlyphSeg::Line) {
                put(s.to);
            } else if (s.kind == GlyphSeg::Conic) {
                double dx = cur.x - 2 * s.c1.x + s.to.x, dy = cur.y - 2 * s.c1.y + s.to.y;
                // Cutting a conic into n steps leaves an error of at most d / (4 n^2), d being the
                // length of (dx, dy). From (0,0) by (50,100) to (100,0), d is 200; with a
                // tolerance of 2 that is the root of 25, so 5 steps.
                int n = std::clamp(int(std::ceil(std::sqrt(std::hypot(dx, dy) / (4 * tol)))), 1, 64);
                for (int i = 1; i <= n; ++i) {
                    double t = double(i) / n, u = 1 - t;
                    put(PtD{u * u * cur.x + 2 * u * t * s.c1.x + t * t * s.to.x,
                            u * u * cur.y + 2 * u * t * s.c1.y + t * t * s.to.y});
                }
            } else {
                double d1 = std::hypot(cur.x - 2 * s.c1.x + s.c2.x, cur.y - 2 * s.c1.y + s.c2.y);
                double d2 = std::hypot(s.c1.x - 2 * s.c2.x + s.to.x, s.c1.y - 2 * s.c2.y + s.to.y);
                // The same for a cubic, whose error is at most 3 d / (4 n^2) with the larger of
                // the two second differences as d. With d = 24 and a tolerance of 0.5 it takes 6
                // steps.
                int n = std::clamp(int(std::ceil(std::sqrt(3 * std::max(d1, d2) / (4 * tol)))), 1, 64);
                for (int i = 1; i <= n; ++i) {
                    double t = double(i) / n, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
                    put(PtD{a * cur.x + b * s.c1.x + cc * s.c2.x + d * s.to.x,
                            a * cur.y + b * s.c1.y + cc * s.c2.y + d * s.to.y});
                }
            }
            cur = s.to;
        }
        out.push_back(std::move(r));
    }
}

}  // namespace plat::detail
