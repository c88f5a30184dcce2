// CADIF export: the library (packages, parts and package alternates of the
// footprints, the hole packages of vias and free pads) and the text
// information (font symbols with their glyphs, fonts and text styles).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/cadif_export.h"

namespace {

// Turns the collected shapes, hole records and text styles into CADIF library forms that refer to
// one another by number. cadif_write_library passes over the shapes twice, packages and parts
// first and alternates second, and leaves the part and alternate numbers in the component records.
// cadif_write_hole_library does the same job for single holes with its own id prefixes.
// cadif_text_style collects the styles in g_cadif.styles, which cadif_write_text_info then writes,
// so the collecting has to come first. Layer numbers come from the layer map, which must already
// be built.
constexpr int kPinSurface = 1;
constexpr int kHoleGroup = 32;  // padstacks per hole package
constexpr std::int32_t kDefaultStyleWidth = 127000;  // 5 mil

// Copies the node pointers of a linked list into a vector, from head to tail. The nodes still
// belong to the list, so the vector is good only while the list lives.
template <class T>
std::vector<T*> cadif_list(T* first)
{
    std::vector<T*> out;
    for (T* p = first; p; p = p->next)
        out.push_back(p);
    return out;
}

// Ordinary pins come first and mechanical pins after them. cadif_package numbers its terminals by
// this order, and cadif_parts takes its terminal count from the same list, so the two agree.
std::vector<CompPin*> cadif_footprint_pins(FootprintDef* fp)
{
    std::vector<CompPin*> out;
    for (ListHead* list : {fp ? fp->pins : nullptr, fp ? fp->mech_pins : nullptr})
        for (CompPin* p = list ? static_cast<CompPin*>(list->first) : nullptr; p; p = p->next)
            out.push_back(p);
    return out;
}

void cadif_grow(Box* box, bool* any, const Box& add)
{
    // The first box is taken over whole. Merging it with the zeroed start would draw the origin
    // in: a first box from 5 to 9 would become 0 to 9.
    if (!*any) {
        *box = add;
        *any = true;
        return;
    }
    box->minx = std::min(box->minx, add.minx);
    box->miny = std::min(box->miny, add.miny);
    box->maxx = std::max(box->maxx, add.maxx);
    box->maxy = std::max(box->maxy, add.maxy);
}

const char* cadif_part_name(CadExportShape* shape, CadComponentRecord* c)
{
    // A missing and an empty device name are treated alike; both fall back to the name of the
    // shape. The text is borrowed from the record or the shape.
    return c->device_name && *c->device_name ? c->device_name : shape->name;
}

// the run of at most four leading letters of the decal's first component
// name that begins with a letter
std::string cadif_prefix(CadExportShape* shape)
{
    for (CadExportVariant* v = shape->variants; v; v = v->next)
        for (CadComponentRecord* c = v->components; c; c = c->next) {
            // The cast matters because isalpha is undefined for negative char values. A name such
            // as "12A" is passed over and the next component is tried.
            if (!std::isalpha(static_cast<unsigned char>(c->refdes[0])))
                continue;
            std::string out;
            // The terminator is not a letter, so short names end the loop in time: "R7" gives "R"
            // and "CONNECT1" gives "CONN".
            for (int i = 0; i < 4 && std::isalpha(static_cast<unsigned char>(c->refdes[i])); ++i)
                out += c->refdes[i];
            return out;
        }
    return "";
}

// Writes the package of a shape as number d, which the parts and alternates of the same shape
// refer to. Without a footprint it takes the shape's name and has no terminals.
int cadif_package(CadExportShape* shape, long d, int indent, std::FILE* f)
{
    FootprintDef* fp = shape->footprint;
    const char* name = fp ? fp->name : shape->name;
    const std::vector<CompPin*> pins = cadif_footprint_pins(fp);
    // One surface pin is enough to make the whole package SMD; a package without pins counts as
    // THRU.
    bool smd = false;
    for (CompPin* p : pins)
        smd = smd || p->kind == kPinSurface;
    int status = cadif_open(f, "PACKAGE", indent) || cadif_id(f, "PAC", d) ||
                 cadif_form_quoted(f, "NAME", indent + 2, name) || cadif_open(f, "PACKDESC", indent + 2) ||
                 cadif_form_quoted(f, "SYMNAME", indent + 4, name) ||
                 cadif_form_keyword(f, "LEADFORM", indent + 4, smd ? "SMD" : "THRU");
    int i = 0;
    for (CompPin* p : pins) {
        if (status)
            break;
        ++i;
        status = cadif_open(f, "PACKTERM", indent + 4) || cadif_id(f, "T", i) ||
                 cadif_form_quoted(f, "NAME", -1, p->name) ||
                 cadif_form_small(f, "ID", -1, i) || cadif_close(f);
    }
    return status || cadif_close(f) || cadif_close(f);
}

// Serves footprints and holes alike: the prefixes and the category tell them apart, PRT with PAC
// and 1 for footprints, HP with HPK and 2 for holes. Terminals are numbered from 1 to pins, so
// this count has to agree with the package referred to.
int cadif_part(const char* id_prefix, const char* name, const char* prefix, long k, const char* package_prefix,
               long d, int category, int pins, int indent, std::FILE* f)
{
    int status = cadif_open(f, "PART", indent) || cadif_id(f, id_prefix, k) ||
                 cadif_form_quoted(f, "NAME", indent + 2, name) || cadif_open(f, "PARTDESC", indent + 2) ||
                 cadif_form_quoted(f, "DESCRIPTION", indent + 4, name) ||
                 cadif_form_quoted(f, "DETAILNAME", indent + 4, name) ||
                 cadif_form_quoted(f, "PREFIX", indent + 4, prefix) ||
                 cadif_form_id(f, "PACKREF", indent + 4, package_prefix, d) ||
                 cadif_form_id(f, "CATREF", indent + 4, "CAT", category) ||
                 cadif_form_keyword(f, "TRACKRESTRICT", indent + 4, "RESTRICT_NONE") ||
                 cadif_form_keyword(f, "VIARESTRICT", indent + 4, "RESTRICT_NONE");
    for (int i = 1; i <= pins && !status; ++i)
        status = cadif_open(f, "PARTTERM", indent + 4) || cadif_id(f, "T", i) || cadif_form_small(f, "ID", -1, i) ||
                 cadif_close(f);
    return status || cadif_close(f) || cadif_close(f);
}

// The decal's distinct part names, the last new one first; each gets the
// next part number, stored in the records of that name.
int cadif_parts(CadExportShape* shape, long d, long* k, int indent, std::FILE* f)
{
    std::vector<const char*> names;
    for (CadExportVariant* v = shape->variants; v; v = v->next)
        for (CadComponentRecord* c = v->components; c; c = c->next) {
            const char* name = cadif_part_name(shape, c);
            bool seen = false;
            for (const char* n : names)
                seen = seen || std::strcmp(n, name) == 0;
            if (!seen)
                names.insert(names.begin(), name);
        }
    // The prefix and the pin count belong to the decal, so all part names of the shape share them.
    const std::string prefix = cadif_prefix(shape);
    const int pins = int(cadif_footprint_pins(shape->footprint).size());
    for (const char* name : names) {
        // The counter runs on through all shapes, which keeps part numbers unique in the library.
        // Names met in the order A, B, C are held as C, B, A, so with the counter at 0 C becomes
        // part 1 and A part 3.
        const long number = ++*k;
        for (CadExportVariant* v = shape->variants; v; v = v->next)
            for (CadComponentRecord* c = v->components; c; c = c->next)
                if (str_icompare(cadif_part_name(shape, c), name) == 0)
                    c->writer1 = std::int32_t(number);
        if (int status = cadif_part("PRT", name, prefix.c_str(), number, "PAC", d, 1, pins, indent, f))
            return status;
    }
    return 0;
}

int cadif_symbol_figures(AppState* app, FootprintDef* fp, int indent, std::FILE* f)
{
    ListHead* graphics = fp ? fp->graphics : nullptr;
    // A footprint without graphics still gets its SYMDATA form, just with nothing inside.
    if (!graphics || !itm_first(graphics))
        return cadif_form(f, "SYMDATA", indent);
    if (cadif_open(f, "SYMDATA", indent))
        return 1;
    int k = 0;
    for (Item* item = itm_first(graphics); item; item = itm_next(item)) {
        // An ordinary item is its own single figure. A text has no figure of its own, so it is
        // replaced by the strokes that draw it, each written as a separate SYMFIG.
        std::vector<Item*> figures{item};
        ListHead* strokes = nullptr;
        if (itm_kind(item) == kItemText) {
            strokes = txt_stroke_item(app, nullptr, item, nullptr, nullptr, 1);
            figures.clear();
            for (Item* s = strokes ? itm_first(strokes) : nullptr; s; s = itm_next(s))
                figures.push_back(s);
        }
        int status = 0;
        for (Item* fig : figures) {
            // The layer is taken from the original item, not from the stroke, so all strokes of a
            // text land on the text's layer.
            const int layer = cadif_layer_number(item->layer);
            // The figure number k runs on across items and strokes, so it stays unique within the
            // symbol.
            status = cadif_open(f, "SYMFIG", indent + 2) || cadif_id(f, "SD", ++k) ||
                     cadif_form_id(f, "SYMLAYER", -1, "GL", layer) || cadif_write_figure(app, fig, indent + 4, f) ||
                     cadif_close(f);
            if (status)
                break;
        }
        // The strokes are released before the status is looked at, so a failed write does not leak
        // them. The figures list points into them and must not be used after this.
        if (strokes)
            txt_strokes_free(app, strokes);
        if (status)
            return status;
    }
    return cadif_close(f);
}

int cadif_alternate(AppState* app, CadExportShape* shape, CadExportVariant* variant, long a, long d, int indent,
                    std::FILE* f)
{
    FootprintDef* fp = shape->footprint;
    const std::int32_t ox = fp ? fp->anchor_x : 0, oy = fp ? fp->anchor_y : 0;
    Box box{};
    bool any = false;
    // A pin adds just its position as a box of no size; the pad itself does not widen the outline.
    for (CadPinEntry* p = variant->pins; p; p = p->next)
        cadif_grow(&box, &any, Box{p->x, p->y, p->x, p->y});
    for (ListHead* list : {fp ? fp->graphics : nullptr, fp ? fp->refdes_items : nullptr,
                           fp ? fp->device_items : nullptr})
        for (Item* item = list ? itm_first(list) : nullptr; item; item = itm_next(item)) {
            Box b{};
            itm_extents(&b, app, item);
            cadif_grow(&box, &any, b);
        }
    // Shifts the outline so the anchor is the origin, and puts the upper y before the lower one,
    // as the hole alternates do with {-half, half, half, -half}. The box must not go through
    // cadif_grow after this.
    box = Box{box.minx - ox, box.maxy - oy, box.maxx - ox, box.miny - oy};
    // The origin is shared state for the forms written in the next statement. The status is kept
    // instead of returned, so the reset after it is reached on a failure as well and the shift
    // cannot carry over into later forms.
    g_cadif.origin_x = ox;
    g_cadif.origin_y = oy;
    int status = cadif_open(f, "PACKALT", indent) || cadif_id(f, "ALT", a) ||
                 cadif_form_quoted(f, "NAME", indent + 2, variant->name) ||
                 cadif_form_id(f, "PACKREF", indent + 2, "PAC", d) || cadif_open(f, "PACKALTDESC", indent + 2) ||
                 cadif_box(f, indent + 4, box) || cadif_form(f, "INSERTDATA", indent + 4) ||
                 cadif_symbol_figures(app, fp, indent + 4, f);
    g_cadif.origin_x = g_cadif.origin_y = 0;
    // The shared origin is zero again by now, so the pin positions subtract the anchor themselves.
    // A pin without a padstack record refers to pad code 0.
    for (CadPinEntry* p = variant->pins; p && !status; p = p->next)
        status = cadif_open(f, "PACKALTTERM", indent + 4) || cadif_id(f, "T", p->number) ||
                 cadif_form_small(f, "ID", -1, p->number) || cadif_position(f, -1, p->x - ox, p->y - oy) ||
                 cadif_form_id(f, "PADCODEREF", -1, "PC", p->record ? p->record->number : 0) || cadif_close(f);
    return status || cadif_close(f) || cadif_close(f);
}

// Records 1 to 32 fall in group 1 and 33 starts group 2: (32 - 1) / 32 + 1 is 1 and (33 - 1) / 32
// + 1 is 2.
long cadif_hole_group(std::int32_t number) { return (number - 1) / kHoleGroup + 1; }

std::string cadif_font_name(FontRec* font, int position)
{
    std::string name;
    // Spaces are dropped first and the rest is cut to 14 characters, so "Times New Roman Bold"
    // becomes "TimesNewRomanB". A font without a file name is called after its position, such as
    // "Font0".
    if (font->file_name && *font->file_name) {
        for (const char* c = font->file_name; *c; ++c)
            if (*c != ' ')
                name += *c;
        if (name.size() > 14)
            name.resize(14);
    } else {
        name = "Font" + std::to_string(position);
    }
    return name;
}

// one character: its stroke elements, filled outlines and cut-outs run on
// inside one form until an element of another kind comes
int cadif_character(FontGlyph* glyph, std::uint32_t code, int indent, std::FILE* f)
{
    if (cadif_open(f, "CHARACTER", indent) || cadif_small(f, int(code)))
        return 1;
    // Remembers which filled or cut-out form is still open, 0 for none. Two outlines followed by a
    // void give one FILLEDFIGURE with two polygons and then one CUTOUT.
    int open_kind = 0;
    // Writes the vertices of a stroke as points, scaled by 100 like the reference height and width
    // of the font symbol. A missing list writes nothing and succeeds.
    auto points = [&](ListHead* list, int at) {
        const int n = list ? vtx_count(list) : 0;
        const VertexNode* v = n ? vtx_first(list) : nullptr;
        for (int i = 0; i < n; ++i, v = vtx_next(v))
            if (cadif_open(f, "PT", at) || cadif_int(f, long(v->x) * 100) || cadif_int(f, long(v->y) * 100) ||
                cadif_close(f))
                return 1;
        return 0;
    };
    for (GlyphStroke* s = glyph->first_stroke; s; s = s->next) {
        const int kind = s->kind;
        // An open form has to be closed before an element of another kind is written; otherwise
        // that element would end up nested inside it.
        if (open_kind && open_kind != kind) {
            if (cadif_close(f))
                return 1;
            open_kind = 0;
        }
        if (kind == kGlyphStrokeOpen) {
            if (cadif_open(f, "PATHFIGURE", indent + 2) || cadif_open(f, "PATH", indent + 4) ||
                points(s->vertices, indent + 6) || cadif_close(f) || cadif_close(f))
                return 1;
        } else if (kind == kGlyphStrokeOutline || kind == kGlyphStrokeVoid) {
            const char* keyword = kind == kGlyphStrokeOutline ? "FILLEDFIGURE" : "CUTOUT";
            // Opens the form only at the start of a run; further strokes of the same kind add
            // their polygon to it.
            if (!open_kind && cadif_open(f, keyword, indent + 2))
                return 1;
            open_kind = kind;
            if (cadif_open(f, "POLYGON", indent + 4) || points(s->vertices, indent + 6) || cadif_close(f))
                return 1;
        } else if (kind == kGlyphStrokeArc && s->vertices && vtx_count(s->vertices) >= 3) {
            // The three vertices are centre, start and end, in that order. The start point is
            // written first, then the ARC with its sweep and the end point. An arc with fewer
            // vertices is left out.
            const VertexNode* c = vtx_first(s->vertices);
            const VertexNode* a = vtx_next(c);
            const VertexNode* b = vtx_next(a);
            if (cadif_open(f, "PATHFIGURE", indent + 2) || cadif_point(f, long(a->x) * 100, long(a->y) * 100) ||
                cadif_open_inline(f, "ARC") ||
                cadif_real(f, cadif_sweep(c->x, c->y, a->x, a->y, b->x, b->y)) ||
                cadif_point(f, long(b->x) * 100, long(b->y) * 100) || cadif_close(f) || cadif_close(f))
                return 1;
        }
    }
    // The last run may still be open when the strokes end, so it is closed before the character
    // itself.
    return (open_kind && cadif_close(f)) || cadif_close(f);
}

int cadif_font_symbol(FontRec* font, int position, int indent, std::FILE* f)
{
    const std::string name = cadif_font_name(font, position);
    // The symbol number is the font's position plus one; the FONTSYMBOLREF in
    // cadif_write_text_info is computed in the same way and has to stay equal to it.
    int status = cadif_open(f, "FONTSYMBOL", indent) || cadif_id(f, "FS", position + 1) ||
                 cadif_form_quoted(f, "NAME", -1, name.c_str()) ||
                 cadif_form_int(f, "REFHEIGHT", -1, long(font->ascent + font->descent) * 100) ||
                 cadif_form_int(f, "REFWIDTH", -1, long(font->max_advance) * 100);
    // Runs through the codes from first_char to last_char inclusive. Codes without a glyph, or
    // whose glyph has no strokes, are not written.
    for (std::uint32_t code = font->first_char; font->glyphs && code <= font->last_char && !status; ++code) {
        FontGlyph* glyph = font_glyph(font, code);
        if (!glyph || !glyph->first_stroke)
            continue;
        status = cadif_character(glyph, code, indent + 2, f);
    }
    return status || cadif_close(f);
}

int cadif_font_position(AppState* app, FontRec* font)
{
    // Counts all fonts of the design, loaded or not, just as the loop in cadif_write_text_info
    // does. An unknown font gives -1, which becomes reference 0 after the caller adds one.
    int position = 0;
    for (FontRec* r = app->design ? app->design->fonts : nullptr; r; r = r->next, ++position)
        if (r == font)
            return position;
    return -1;
}

}  // namespace

// Finds or enters the name for a text's style together with its line width, so one style used with
// two widths gets two entries. It returns null for an item that is no text, or whose style or font
// is missing.
CadStyleName* cadif_text_style(AppState* app, Item* item)
{
    TextStyle* style = item && itm_kind(item) == kItemText ? item->u.text.style : nullptr;
    if (!style || !style->font)
        return nullptr;
    const std::int32_t width = cad_item_width(item, app->apertures);
    if (CadStyleName* found = cad_export_style_find(g_cadif.styles, style, width))
        return found;
    CadStyleName* made =
        cad_export_style_name(&g_cadif.styles, style, width, g_cadif.style_counter, app->settings->unit_system);
    // The counter moves on only when an entry was made, so a failed attempt does not use up a
    // number.
    if (made)
        ++g_cadif.style_counter;
    return made;
}

int cadif_write_library(AppState* app, int indent, std::FILE* f)
{
    long d = 0, k = 0, a = 0;
    for (CadExportShape* shape = g_cadif.cad.shapes; shape; shape = shape->next) {
        // Counts shapes without variants too, although they are not written. The second pass
        // counts the same way, so with an empty first shape the second one is package 2 in both.
        ++d;
        if (!shape->variants)
            continue;
        if (int status = cadif_package(shape, d, indent, f))
            return status;
        if (int status = cadif_parts(shape, d, &k, indent, f))
            return status;
    }
    d = 0;
    for (CadExportShape* shape = g_cadif.cad.shapes; shape; shape = shape->next) {
        ++d;
        for (CadExportVariant* v = shape->variants; v; v = v->next) {
            // A variant that no component uses is not written and takes no alternate number.
            if (!v->components)
                continue;
            ++a;
            if (int status = cadif_alternate(app, shape, v, a, d, indent, f))
                return status;
            // Fills in records that have no alternate yet, marked by a negative value; one that
            // already has a number keeps it.
            for (CadComponentRecord* c = v->components; c; c = c->next)
                if (c->writer2 < 0)
                    c->writer2 = std::int32_t(a);
        }
    }
    return 0;
}

int cadif_write_hole_library(AppState* app, int indent, std::FILE* f)
{
    long groups = 0;
    // Finds the highest group in use, as the records need not be numbered without gaps.
    for (CadPadstackRecord* r : g_cadif.hole_records)
        groups = std::max(groups, cadif_hole_group(r->number));
    for (long g = 1; g <= groups; ++g) {
        bool used = false;
        for (CadPadstackRecord* r : g_cadif.hole_records)
            used = used || cadif_hole_group(r->number) == g;
        // Unused groups are left out but not closed up: records 3 and 70 give HolePack1 and
        // HolePack3. This keeps the group number computable from the record number alone.
        if (!used)
            continue;
        const std::string pack = "HolePack" + std::to_string(g), part = "HolePart" + std::to_string(g);
        int status = cadif_open(f, "PACKAGE", indent) || cadif_id(f, "HPK", g) ||
                     cadif_form_quoted(f, "NAME", indent + 2, pack.c_str()) || cadif_open(f, "PACKDESC", indent + 2) ||
                     cadif_form_quoted(f, "SYMNAME", indent + 4, pack.c_str()) ||
                     cadif_form_keyword(f, "LEADFORM", indent + 4, "THRU") || cadif_open(f, "PACKTERM", indent + 4) ||
                     cadif_id(f, "T", 1) || cadif_form_quoted(f, "NAME", -1, "1") || cadif_form_small(f, "ID", -1, 1) ||
                     cadif_close(f) || cadif_close(f) || cadif_close(f) ||
                     cadif_part("HP", part.c_str(), "M", g, "HPK", g, 2, 1, indent, f);
        if (status)
            return status;
    }
    // The alternates come after all hole packages, because each refers to its HPK group.
    for (CadPadstackRecord* r : g_cadif.hole_records) {
        std::int32_t largest = 0;
        for (CadPadEntry* p = r->pads; p; p = p->next)
            largest = std::max(largest, apt_table_entry_size_x(app->apertures, p->child->dcode));
        // The outline reaches two and a half pad widths to each side: a largest pad of 400 gives
        // 1000, so a square of 2000. Only the x size of the pads is looked at.
        const std::int32_t half = largest * 5 / 2;
        char name[32];
        str_format(name, sizeof name, "MTG%d", r->number);
        // The record number serves as both the alternate number and the pad code reference, so it
        // must be the number the pad code was written with.
        int status = cadif_open(f, "PACKALT", indent) || cadif_id(f, "MTG", r->number) ||
                     cadif_form_quoted(f, "NAME", indent + 2, name) ||
                     cadif_form_id(f, "PACKREF", indent + 2, "HPK", cadif_hole_group(r->number)) ||
                     cadif_open(f, "PACKALTDESC", indent + 2) ||
                     cadif_box(f, indent + 4, Box{-half, half, half, -half}) ||
                     cadif_form(f, "INSERTDATA", indent + 4) || cadif_form(f, "SYMDATA", indent + 4) ||
                     cadif_open(f, "PACKALTTERM", indent + 4) || cadif_id(f, "T", 1) ||
                     cadif_form_small(f, "ID", -1, 1) || cadif_position(f, -1, 0, 0) ||
                     cadif_form_id(f, "PADCODEREF", -1, "PC", r->number) || cadif_close(f) || cadif_close(f) ||
                     cadif_close(f);
        if (status)
            return status;
    }
    return 0;
}

int cadif_write_text_info(AppState* app, int indent, std::FILE* f)
{
    // the settings' style stands in for a design without texts only when it
    // can be described: a current style of no height (read from a design
    // file that had one) is not described and refuses nothing
    if (!g_cadif.styles && app->settings->text_style.height > 0) {
        CadStyleName* made = cad_export_style_name(&g_cadif.styles, &app->settings->text_style, kDefaultStyleWidth,
                                                   g_cadif.style_counter, app->settings->unit_system);
        if (made)
            ++g_cadif.style_counter;
    }
    // the fonts in use are marked here, not in the fonts' own state bits
    const std::vector<CadStyleName*> styles = cadif_list(g_cadif.styles);
    // May hold the same font several times when styles share it; it is only searched, so repeats
    // do no harm.
    std::vector<FontRec*> used;
    for (CadStyleName* s : styles)
        if (s->style && s->style->font)
            used.push_back(s->style->font);
    bool any = false;
    int position = 0;
    // The position advances for skipped fonts as well, which keeps it equal to what
    // cadif_font_position returns.
    for (FontRec* font = app->design ? app->design->fonts : nullptr; font; font = font->next, ++position) {
        if (!(font->state & kFontLoaded) || std::find(used.begin(), used.end(), font) == used.end())
            continue;
        // TEXTINFO is opened only when the first usable font turns up, so a design without one
        // writes no empty block.
        if (!any && cadif_open(f, "TEXTINFO", indent))
            return 1;
        any = true;
        if (cadif_font_symbol(font, position, indent + 2, f))
            return 1;
    }
    // No font symbol was written, so the FONT and TEXTSTYLE forms would have nothing to refer to;
    // leaving here counts as success.
    if (!any)
        return 0;
    for (CadStyleName* s : styles) {
        // The gaps and the stroke width are divided by the height below, so a zero height is
        // reported with the style's name and ends the export.
        if (s->height == 0) {
            cadif_show(kCadifModule, 8, kSeverityError, s->name);
            return 1;
        }
        FontRec* font = s->style->font;
        // Held as a double so the ratios keep their fraction: a character space of 20 at a height
        // of 200 is written as 0.1.
        const double h = s->height;
        const int c = indent + 4;
        if (cadif_open(f, "FONT", indent + 2) || cadif_id(f, "FNT", s->writer_number) ||
            cadif_form_quoted(f, "NAME", -1, s->name) || cadif_open(f, "FONTDESC", c) ||
            cadif_form_id(f, "FONTSYMBOLREF", c + 2, "FS", cadif_font_position(app, font) + 1) ||
            cadif_form_int(f, "REFHEIGHT", c + 2, cadif_unit(font->ascent + font->descent)) ||
            cadif_form_int(f, "REFWIDTH", c + 2, cadif_unit(font->max_advance)) || cadif_position(f, c + 2, 0, 0) ||
            cadif_form_real(f, "CHARGAP", c + 2, s->style->char_space / h) ||
            cadif_form_real(f, "LINESPACE", c + 2, s->style->line_space / h) ||
            cadif_form_real(f, "BAROFFSET", c + 2, 0.125) || cadif_form_real(f, "STROKEWIDTH", c + 2, s->width / h) ||
            cadif_close(f) || cadif_close(f))
            return 1;
    }
    // A second pass, so all FONT forms stand before the styles that refer to them. Font and style
    // share one writer number, which makes them pairs.
    for (CadStyleName* s : styles) {
        // An angle within 0.001 of zero is left out; others are rounded to whole numbers, so 89.6
        // is written as 90.
        const double angle = s->style->angle;
        if (cadif_open(f, "TEXTSTYLE", indent + 2) || cadif_id(f, "TS", s->writer_number) ||
            cadif_form_id(f, "FONTREF", -1, "FNT", s->writer_number) ||
            cadif_form_int(f, "HEIGHT", -1, cadif_unit(s->height)) ||
            cadif_form_keyword(f, "JUSTIFY", -1, "JUST_START") ||
            (std::fabs(angle) > 0.001 && cadif_form_small(f, "ORIENTATION", -1, int(std::lround(angle)))) ||
            ((s->style->flags & kStyleMirror) && cadif_form(f, "MIRRORED", -1)) || cadif_close(f))
            return 1;
    }
    return cadif_close(f);
}
