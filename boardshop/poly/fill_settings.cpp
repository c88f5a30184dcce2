// Fill settings of polygon Items: the 22-word record, the current settings of
// the run that new fills copy, the fill macro commands, the fill class and the
// accessors every reader of polygons uses to find the lists carrying a
// polygon's geometry, and the design file's view of the record.
#include <algorithm>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_dialogs.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

// At 12,700 units per mil, 20 mil is 20 * 12,700 = 254,000.
constexpr std::int32_t kFsTwentyMil = 254000;
// the width reported for a D-code without a positive size (0.25 mil)
constexpr std::int32_t kFsThinWidth = 3175;

PolyFillState fs_state{};

void fs_state_init(PolyFillState& s)
{
    // Zeroing gives a current record of solid type, outline method and D-code 0. The values of
    // fill_settings_defaults appear only once something stores them there.
    s = PolyFillState{};
    s.area_fill_resolution = 1;
    s.active_layer = 1;
}

// The constructor runs during static initialization, after fs_state above it in the same source
// file. Without it, area_fill_resolution and active_layer would stay 0 until the first
// poly_fill_state_reset.
struct FsStateInit {
    FsStateInit() { fs_state_init(fs_state); }
} fs_state_init_once;

// the index of an indexed macro command's word, or -1 outside 0..2
int fs_indexed_word(int base, int index)
{
    // Base 6 with index 2 gives word 8. Index 3 must be refused, because 6 + 3 is word 9, the
    // first hatch angle, and would be overwritten silently.
    return index >= 0 && index <= 2 ? base + index : -1;
}

// Returns the position of the match, ignoring case, or -1 for null or unknown text. Callers store
// that position as the value, so the order of a word table is part of its meaning.
int fs_keyword(const char* text, const char* const* words, int count)
{
    if (!text)
        return -1;
    for (int i = 0; i < count; ++i)
        if (str_icompare(text, words[i]) == 0)
            return i;
    return -1;
}

// the widest of the D-codes word 2 and the line words from `first` (count of
// them, numbered above 9 when `above9`), ties keeping the earlier
int fs_widest(AppState* app, const FillSettings* s, int first, int count, bool above9, std::int32_t* size)
{
    // Word 2 competes even when it is 9 or lower; above9 filters only the line words.
    int best = s->word[kFwDcode];
    std::int32_t best_size = fill_dcode_max_dimension(app, best);
    for (int i = 0; i < count; ++i) {
        const int d = s->word[first + i];
        if (above9 && d <= 9)
            continue;
        const std::int32_t sz = fill_dcode_max_dimension(app, d);
        // Strictly greater keeps the earlier D-code on a tie: with sizes 100, 150, 150 for D-codes
        // 10, 11, 12 the result is 11. D-codes without a usable aperture measure 0 and so never
        // replace the best.
        if (sz > best_size) {
            best = d;
            best_size = sz;
        }
    }
    if (size)
        *size = best_size > 0 ? best_size : kFsThinWidth;
    return best;
}

// Guards each use of u.poly, which is meaningful only for Items of polygon kind.
Item* fs_polygon(Item* item)
{
    return item && itm_kind(item) == kItemPoly ? item : nullptr;
}

// shared form of the list accessors: clears *out, 1 no class, 2 not this
// class's list, 1 list absent, else 0 and the list
int fs_list_for(Item* polygon, ListHead** out, int class_a, int class_b, ListHead* ItemPoly::*member)
{
    if (out)
        *out = nullptr;
    int fill_class = 0;
    if (poly_fill_class(polygon, &fill_class) != 0)
        return 1;
    if (fill_class != class_a && fill_class != class_b)
        return 2;
    // The class check above ensures a polygon Item here, so the member pointer can pick one of its
    // lists without another test.
    ListHead* list = polygon->u.poly.*member;
    if (!list)
        return 1;
    if (out)
        *out = list;
    return 0;
}

}  // namespace

PolyFillState* poly_fill_state() { return &fs_state; }

void poly_fill_state_reset()
{
    // Besides the record, this puts back the add mode, the border and island switches and the
    // defaults_set mark. The dialogs' working data is cleared with it.
    fs_state_init(fs_state);
    fill_dialog_work() = FillDialogWork{};
}

// With full 0, words 1, 2, 5 and 18 to 21 keep their values, so the record must already be
// initialized. With full nonzero, all 22 words are written.
int fill_settings_defaults(FillSettings* s, int method, int full)
{
    if (!s)
        return 0;
    s->word[kFwType] = kFillSolid;
    for (int i = 0; i < 3; ++i)
        s->word[kFwLineDcode + i] = 10;
    s->word[kFwLineAngle] = 0;
    s->word[kFwLineAngle + 1] = 45;
    s->word[kFwLineAngle + 2] = 90;
    // Covers words 12 to 17, the three row offsets and the three steps, which relies on the two
    // groups being adjacent.
    for (int w = kFwRowOffset; w <= kFwStep + 2; ++w)
        s->word[w] = kFsTwentyMil;
    s->word[kFwMethod] = method;
    s->word[kFwLargest] = 0;
    if (full) {
        s->word[kFwLayer] = 0;
        s->word[kFwDcode] = 10;
        s->word[kFwFlags] = 0;
        s->word[kFwReserved] = 0;
        s->word[kFwClearance] = kFsTwentyMil;
        s->word[kFwPhaseX] = 0;
        s->word[kFwPhaseY] = 0;
    }
    return 1;
}

int fill_settings_get_current(FillSettings* out)
{
    if (!out)
        return 0;
    *out = fs_state.current;
    return 1;
}

int fill_settings_set_current(const FillSettings* s)
{
    if (!s)
        return 0;
    fs_state.current = *s;
    return 1;
}

FillSettings* fill_settings_new()
{
    auto* s = static_cast<FillSettings*>(mem_alloc(sizeof(FillSettings)));
    if (s)
        std::memset(s, 0, sizeof *s);
    return s;
}

// A null source counts as success and leaves *out null; 0 means that out was null or the
// allocation failed. The caller owns the copy and releases it with fill_settings_free.
int fill_settings_dup(FillSettings** out, FillSettings* source)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!source)
        return 1;
    FillSettings* copy = fill_settings_new();
    if (!copy)
        return 0;
    *copy = *source;
    *out = copy;
    return 1;
}

void fill_settings_free(FillSettings* s)
{
    if (s)
        mem_free(s, sizeof(FillSettings));
}

// Returns 0 for a missing table, an unknown D-code or an empty slot, which callers treat as having
// no positive size.
std::int32_t fill_dcode_max_dimension(AppState* app, int dcode)
{
    if (!app || !app->apertures)
        return 0;
    const int index = apt_index_of_dcode(dcode);
    if (!apt_table_valid_index(app->apertures, index))
        return 0;
    Aperture* a = apt_table_get(app->apertures, index);
    if (!a)
        return 0;
    return std::max(apt_size_x(a), apt_size_y(a));
}

// The pointers refer into the record itself, so writing through them changes it, and they last
// only as long as it does. The array needs room for five, in the order words 2, 3, 6, 7, 8.
int fill_settings_dcode_words(FillSettings* s, std::int32_t** out)
{
    if (!s || !out)
        return 0;
    int n = 0;
    for (int w : {int(kFwDcode), int(kFwLargest), int(kFwLineDcode), kFwLineDcode + 1, kFwLineDcode + 2})
        out[n++] = &s->word[w];
    return n;
}

// Returns the D-code stored in word 3, not a success flag; 0 also stands for a null record or a
// raster fill. Call it after changing the type, the method or any D-code word, since word 3 is
// derived from them.
int fill_settings_update_largest(AppState* app, FillSettings* s)
{
    if (!s)
        return 0;
    if (s->word[kFwMethod] == kFillRaster) {
        s->word[kFwLargest] = 0;
        return 0;
    }
    // Hatching uses all three line words, D-code rows only words 6 and 7. Word 8 is therefore
    // ignored for rows even if it holds a wider D-code.
    if (s->word[kFwType] == kFillHatched)
        s->word[kFwLargest] = fs_widest(app, s, kFwLineDcode, 3, false, nullptr);
    else if (s->word[kFwType] == kFillDcode)
        s->word[kFwLargest] = fs_widest(app, s, kFwLineDcode, 2, false, nullptr);
    else
        s->word[kFwLargest] = s->word[kFwDcode];
    return s->word[kFwLargest];
}

std::int32_t fill_settings_largest_size(AppState* app, FillSettings* s)
{
    if (!s || s->word[kFwMethod] == kFillRaster)
        return 0;
    // Refreshes word 3 as a side effect, so the size never rests on an old value.
    const std::int32_t size = fill_dcode_max_dimension(app, fill_settings_update_largest(app, s));
    return size < 1 ? kFsThinWidth : size;
}

// Subtypes 0 and 2 give classes 0 and 4 without needing a record. Subtype 1 gives 1 for solid, 2
// for hatched or outline only, and 3 for D-code rows. On failure *fill_class is left untouched.
int poly_fill_class(Item* polygon, int* fill_class)
{
    if (!fs_polygon(polygon))
        return 1;
    const ItemPoly& p = polygon->u.poly;
    int c = -1;
    if (p.subtype == 0) {
        c = 0;
    } else if (p.subtype == 2) {
        c = 4;
    } else if (p.subtype == 1 && p.fill_settings) {
        const FillSettings& s = *p.fill_settings;
        // The method is tested before the type: an outline-only polygon with type D-code is class
        // 2, not 3.
        if (s.word[kFwMethod] == kFillOutline)
            c = 2;
        else if (s.word[kFwType] == kFillSolid)
            c = 1;
        else if (s.word[kFwType] == kFillHatched)
            c = 2;
        else if (s.word[kFwType] == kFillDcode)
            c = 3;
    }
    if (c < 0)
        return 1;
    if (fill_class)
        *fill_class = c;
    return 0;
}

int poly_fill_outline(Item* polygon, ListHead** out)
{
    return fs_list_for(polygon, out, 0, 4, &ItemPoly::vertices);
}

// Classes 0 and 4 get their vertices through poly_fill_outline instead. A class 3 polygon gets 2
// from both accessors.
int poly_fill_stroke_outline(Item* polygon, ListHead** out)
{
    return fs_list_for(polygon, out, 1, 2, &ItemPoly::vertices);
}

int poly_fill_strokes(Item* polygon, ListHead** out)
{
    return fs_list_for(polygon, out, 1, 2, &ItemPoly::fill_lines);
}

int poly_fill_voids(Item* polygon, ListHead** out)
{
    return fs_list_for(polygon, out, 0, 4, &ItemPoly::voids);
}

int poly_fill_flashes(Item* polygon, ListHead** out)
{
    return fs_list_for(polygon, out, 3, 3, &ItemPoly::fill_pads);
}

// Returns 1 without a class and 2 for classes 0 and 4, which have no D-code. In both cases *dcode
// is -1 and *size is not written.
int poly_fill_dcode(AppState* app, Item* polygon, int* dcode, std::int32_t* size)
{
    if (dcode)
        *dcode = -1;
    int fill_class = 0;
    if (poly_fill_class(polygon, &fill_class) != 0)
        return 1;
    if (fill_class == 0 || fill_class == 4)
        return 2;
    FillSettings* s = polygon->u.poly.fill_settings;
    int d = s->word[kFwDcode];
    std::int32_t sz = 0;
    // Class 2 also holds outline-only polygons; those use word 2 alone, in the last branch. Line
    // D-codes up to 9 are skipped here but not in fill_settings_update_largest, so the result can
    // differ from word 3.
    if (fill_class == 2 && s->word[kFwMethod] != kFillOutline)
        d = fs_widest(app, s, kFwLineDcode, 3, true, &sz);
    else if (fill_class == 3)
        d = fs_widest(app, s, kFwLineDcode, 2, true, &sz);
    else {
        sz = fill_dcode_max_dimension(app, d);
        if (sz < 1)
            sz = kFsThinWidth;
    }
    if (dcode)
        *dcode = d;
    if (size)
        *size = sz;
    return 0;
}

// Gives the polygon's own record, not a copy, so edits through it change the polygon at once.
FillSettings* poly_fill_settings(Item* item)
{
    return fs_polygon(item) ? item->u.poly.fill_settings : nullptr;
}

int poly_fill_dcode_get(AppState*, Item* polygon)
{
    FillSettings* s = poly_fill_settings(polygon);
    return s ? s->word[kFwDcode] : 0;
}

int poly_fill_dcode_set(AppState* app, Item* polygon, int dcode)
{
    FillSettings* s = poly_fill_settings(polygon);
    if (!s)
        return 0;
    s->word[kFwDcode] = dcode;
    // Word 3 depends on word 2, so it is derived again with each change.
    fill_settings_update_largest(app, s);
    return 1;
}

int poly_fill_line_dcode_get(Item* polygon, int i)
{
    FillSettings* s = poly_fill_settings(polygon);
    const int w = fs_indexed_word(kFwLineDcode, i);
    return s && w >= 0 ? s->word[w] : 0;
}

int poly_fill_line_dcode_set(AppState* app, Item* polygon, int i, int dcode)
{
    FillSettings* s = poly_fill_settings(polygon);
    const int w = fs_indexed_word(kFwLineDcode, i);
    if (!s || w < 0)
        return 0;
    s->word[w] = dcode;
    fill_settings_update_largest(app, s);
    return 1;
}

// The layer plays no part in the widest D-code, so word 3 needs no update.
int poly_fill_layer_set(Item* polygon, int layer)
{
    FillSettings* s = poly_fill_settings(polygon);
    if (!s)
        return 0;
    s->word[kFwLayer] = layer;
    return 1;
}

// ---- macro commands: each changes only the current state -------------------

namespace {

int fs_set_word(int word, std::int32_t value)
{
    // Commands pass the result of fs_indexed_word straight in, and its -1 is stopped here before
    // it can index the array.
    if (word < 0)
        return 0;  // an index outside 0..2 changes nothing
    fs_state.current.word[word] = value;
    return 1;
}

int fs_set_keyword(int word, const char* text, const char* const* words, int count)
{
    const int k = fs_keyword(text, words, count);
    return k < 0 ? 0 : fs_set_word(word, k);
}

// Null and any text but "Yes", in any case, count as no. The two commands using it therefore
// switch their setting off on unknown text and still return 1.
int fs_yes(const char* text) { return text && str_icompare(text, "Yes") == 0 ? 1 : 0; }

// Positions match kFillSolid, kFillHatched and kFillDcode; the method words below likewise follow
// kFillOutline, kFillRaster and kFillVector. Reordering either table changes what a command
// stores.
const char* const kFsTypeWords[] = {"SOLID", "HATCHED", "DCODE"};
const char* const kFsMethodWords[] = {"OUTLINE", "RASTER", "VECTOR"};
const char* const kFsAddWords[] = {"DrawBorder", "SelBorder", "AreaFill"};

}  // namespace

int mc_polyfillpattern(AppState*, const char* text) { return fs_set_keyword(kFwType, text, kFsTypeWords, 3); }
int mc_polylayer(AppState*, int number) { return fs_set_word(kFwLayer, number); }
int mc_polyfilldcode(AppState*, int number) { return fs_set_word(kFwDcode, number); }
int mc_polyclearance(AppState*, int length) { return fs_set_word(kFwClearance, length); }
int mc_polypatdcode(AppState*, int index, int number)
{
    return fs_set_word(fs_indexed_word(kFwLineDcode, index), number);
}
int mc_polypatangle(AppState*, int index, int angle)
{
    return fs_set_word(fs_indexed_word(kFwLineAngle, index), angle);
}
int mc_polypatoffset(AppState*, int index, int length)
{
    return fs_set_word(fs_indexed_word(kFwRowOffset, index), length);
}
int mc_polypatstep(AppState*, int index, int length)
{
    // Index 2 reaches word 17, the third hatch spacing or the Y step of D-code rows.
    return fs_set_word(fs_indexed_word(kFwStep, index), length);
}
int mc_polyfillmethod(AppState*, const char* text) { return fs_set_keyword(kFwMethod, text, kFsMethodWords, 3); }
int mc_polyaddtype(AppState*, const char* text)
{
    const int k = fs_keyword(text, kFsAddWords, 3);
    if (k < 0)
        return 0;
    // The add mode lies outside the 22-word record, so fs_set_keyword cannot store it.
    fs_state.add_mode = k;
    return 1;
}
int mc_polyfilltoborder(const char* text)
{
    fs_state.fill_to_border = fs_yes(text);
    return 1;
}
int mc_polydeleteislands(const char* text)
{
    fs_state.delete_islands = fs_yes(text);
    return 1;
}

// ---- the design file's view: field n is word n - 1 -----------------------

FillSettings* poly_params_new() { return fill_settings_new(); }

int poly_params_default(FillSettings* s, int method, int full) { return fill_settings_defaults(s, method, full); }

// Field 1 is word 0, the type. An unknown field reads as 0, the same as a stored 0.
std::int32_t poly_params_get(FillSettings* s, int field)
{
    return s && field >= 1 && field <= kPolyParamFields ? s->word[field - 1] : 0;
}

int poly_params_set(FillSettings* s, int field, std::int32_t value)
{
    if (!s || field < 1 || field > kPolyParamFields)
        return 0;
    // Stored as given, even for field 4, the derived word 3; poly_fill_rebuild computes that one
    // again.
    s->word[field - 1] = value;
    return 1;
}

int poly_fill_rebuild(AppState* app, Item* polygon)
{
    if (!fs_polygon(polygon))
        return 0;
    // The rings are left as read: designs whose rings are stored open save
    // back unchanged.
    ItemPoly& p = polygon->u.poly;
    geo_vertex_list_extents(p.vertices, &polygon->box);
    // Each void is a polygon Item with its own vertices and box, so its extents are computed
    // separately from the outer ring's.
    for (Item* v = itm_first(p.voids); v; v = itm_next(v))
        geo_vertex_list_extents(v->u.poly.vertices, &v->box);
    if (p.fill_settings)
        fill_settings_update_largest(app, p.fill_settings);
    return 1;
}
