// The "LIBRARY" definitions of an ACCEL ASCII export: pad and via styles
// (one per padstack record of the export context), text styles (one per
// export text style), pattern definitions (one per footprint variant) and
// component definitions (one per device name of a footprint).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kAccelxlTop = 0, kAccelxlNegPlane = 2, kAccelxlBottom = 3, kAccelxlThermal = 5;

// The records already defined in the list being written.
std::set<const CadPadstackRecord*> g_accelxl_used;

bool accelxl_first_use(const CadPadstackRecord* record) { return g_accelxl_used.insert(record).second; }

int accelxl_type_of(const CadPadEntry* e) { return e && e->layer ? e->layer->type : -1; }

// The entry's aperture written as the shape that the caller opened; an
// entry without a valid aperture index as an empty round shape.
int accelxl_shape(AppState* app, const CadPadEntry* e, int shape_type, std::FILE* out)
{
    const int index = e && e->child ? e->child->dcode : -1;
    if (!apt_table_valid_index(app->apertures, index))
        return accel_shape_round(shape_type, 0, out);
    Aperture* aperture = apt_table_get(app->apertures, index);
    if (!aperture) {
        accel_message(kAccelExportModule, 1, kSeverityError);
        return 1;
    }
    return apt_write_accel(aperture, out, shape_type, e->child->rotation);
}

int accelxl_layer_shape(AppState* app, const CadPadEntry* e, int number, int shape, int shape_type, int indent,
                        std::FILE* out)
{
    if (accel_write_open(out, shape, indent) || accel_write_int_prop(out, kAoLayernumref, number))
        return 1;
    return accelxl_shape(app, e, shape_type, out);
}

int accelxl_type_shape(AppState* app, const CadPadEntry* e, int keyword, int shape, int shape_type, int indent,
                       std::FILE* out)
{
    if (accel_write_open(out, shape, indent) || accel_write_keyword_prop(out, kAoLayertype, keyword))
        return 1;
    return accelxl_shape(app, e, shape_type, out);
}

bool accelxl_not_roman(const CadStyleName* style)
{
    const FontRec* font = style->style ? style->style->font : nullptr;
    return !font || !font->file_name || str_icompare(font->file_name, "Roman.efn") != 0;
}

// The shape's pattern name (the footprint's own name when it has one).
const char* accelxl_original_name(const CadExportShape* shape)
{
    return shape->footprint && shape->footprint->name[0] ? shape->footprint->name : shape->name;
}

int accelxl_pattern(CadExportShape* shape, int indent, std::FILE* contents, std::FILE* out)
{
    const DbPoint anchor = lib_fp_anchor(shape->footprint);
    const int i = indent;
    for (CadExportVariant* v = shape->variants; v; v = v->next) {
        if (accel_write_open_named(out, kAoPatterndef, v->name, i) ||
            accel_write_string_line(out, kAoOriginalname, accelxl_original_name(shape), i + 2) ||
            accel_write_open_line(out, kAoMultilayer, i + 2))
            return 1;
        int k = 1;
        for (CadPinEntry* e = v->pins; e; e = e->next, ++k)
            if (accel_write_open(out, kAoPad, i + 4) || accel_write_int_prop(out, kAoPadnum, k) ||
                accel_write_string_prop(out, kAoPadstyleref, accel_pad_style_name(e->record)) ||
                accel_write_point(out, e->x - anchor.x, e->y - anchor.y) || accel_write_close(out))
                return 1;
        if (accel_write_close_at(out, i + 2))
            return 1;
        std::rewind(contents);
        if (path_copy_stream_lines(contents, out) != 0) {
            accel_message(kAccelExportModule, 1, kSeverityError);
            return 1;
        }
        if (accel_write_close_at(out, i))
            return 1;
    }
    return 0;
}

// A record's pad style as the file would hold it, its name left out; empty
// when it cannot be written. A flipped component's record holds the board's
// layers (each looked up on its mirror partner): `flipped` writes it on the
// footprint's layers, as its pattern is read before the flip.
std::string accelxl_style_text(AppState* app, const CadPadstackRecord* record, bool flipped)
{
    CadPadstackRecord own = *record;
    std::vector<CadPadEntry> entries;
    if (flipped) {
        for (const CadPadEntry* e = record->pads; e; e = e->next)
            entries.push_back(CadPadEntry{e->child, e->layer ? lyr_partner(e->layer) : nullptr, nullptr});
        for (std::size_t i = 0; i + 1 < entries.size(); ++i)
            entries[i].next = &entries[i + 1];
        own.pads = entries.empty() ? nullptr : &entries[0];
    }
    std::FILE* scratch = std::tmpfile();
    if (!scratch)
        return {};
    std::string text;
    if (accel_write_style_def(app, &own, 0, "", kAoPadstyledef, kAoPadshape, kAoPadshapetype, scratch) == 0) {
        std::rewind(scratch);
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, scratch)) > 0;)
            text.append(buffer, n);
    }
    std::fclose(scratch);
    return text;
}

bool accelxl_flipped(const CadExportVariant* v)
{
    return v->components && v->components->component && cmp_mirror(v->components->component) != 0;
}

using AccelxlTexts = std::map<std::pair<const CadPadstackRecord*, bool>, std::string>;

// Two variants read alike: pads at the same points whose styles are written
// alike on the footprint's layers.
bool accelxl_variants_alike(AppState* app, const CadExportVariant* a, const CadExportVariant* b, AccelxlTexts& texts)
{
    auto text_of = [&](const CadPadstackRecord* r, bool flipped) -> const std::string& {
        const auto key = std::make_pair(r, flipped);
        auto found = texts.find(key);
        if (found == texts.end())
            found = texts.emplace(key, accelxl_style_text(app, r, flipped)).first;
        return found->second;
    };
    const bool fa = accelxl_flipped(a), fb = accelxl_flipped(b);
    const CadPinEntry* p = a->pins;
    const CadPinEntry* q = b->pins;
    for (; p && q; p = p->next, q = q->next) {
        if (p->x != q->x || p->y != q->y || p->code1 != q->code1 || p->code2 != q->code2 ||
            p->list_flag != q->list_flag)
            return false;
        if (p->record == q->record && fa == fb)
            continue;
        const std::string& pt = text_of(p->record, fa);
        if (pt.empty() || pt != text_of(q->record, fb))
            return false;
    }
    return !p && !q;
}

}  // namespace

const char* accel_pad_style_name(const CadPadstackRecord* record)
{
    static char name[32];
    str_format(name, sizeof name, "P:Pad_%d", record ? record->number : 0);
    return name;
}

int accel_merge_variants(AppState* app)
{
    CadExportContext* ctx = cad_export_current();
    AccelxlTexts texts;
    try {
        for (CadExportShape* shape = ctx ? ctx->shapes : nullptr; shape; shape = shape->next) {
            // oldest first: a later variant joins the first one it reads like
            std::vector<CadExportVariant*> order;
            for (CadExportVariant* v = shape->variants; v; v = v->next)
                order.insert(order.begin(), v);
            std::vector<CadExportVariant*> kept;
            for (CadExportVariant* v : order) {
                // a pattern on the footprint's layers is kept: the first
                // unflipped variant that reads alike takes the others in
                CadExportVariant* into = nullptr;
                for (CadExportVariant* k : kept)
                    if (!into && !accelxl_flipped(k) && accelxl_variants_alike(app, k, v, texts))
                        into = k;
                if (!into) {
                    kept.push_back(v);
                    continue;
                }
                // its components, newer than the kept ones', go in front
                CadComponentRecord* last = v->components;
                while (last && last->next)
                    last = last->next;
                if (last) {
                    last->next = into->components;
                    into->components = v->components;
                }
                v->components = nullptr;
                CadExportVariant** link = &shape->variants;
                while (*link != v)
                    link = &(*link)->next;
                *link = v->next;
                for (CadPinEntry* e = v->pins; e;) {
                    CadPinEntry* next = e->next;
                    mem_free(e, sizeof *e);
                    e = next;
                }
                mem_free(v, sizeof *v);
            }
        }
    } catch (const std::bad_alloc&) {
        accel_message(kAccelExportModule, 3, kSeverityNoMemory);
        return 2;
    }
    return 0;
}

int accel_write_pad_styles(AppState* app, int indent, std::FILE* out)
{
    g_accelxl_used.clear();
    CadExportContext* ctx = cad_export_current();
    for (CadPadstackGroup* g = ctx ? ctx->padstack_groups : nullptr; g; g = g->next)
        for (CadPadstackGroupEntry* e = g->entries; e; e = e->next)
            if (e->record && accelxl_first_use(e->record) &&
                accel_write_style_def(app, e->record, indent, accel_pad_style_name(e->record), kAoPadstyledef,
                                      kAoPadshape, kAoPadshapetype, out))
                return 1;
    for (CadViaRecord* v = ctx ? ctx->vias : nullptr; v; v = v->next)
        if (v->record && accelxl_first_use(v->record) && !accel_via_style_able(app, v->record) &&
            accel_write_style_def(app, v->record, indent, accel_pad_style_name(v->record), kAoPadstyledef, kAoPadshape,
                                  kAoPadshapetype, out))
            return 1;
    return 0;
}

int accel_write_via_styles(AppState* app, int indent, std::FILE* out)
{
    g_accelxl_used.clear();
    CadExportContext* ctx = cad_export_current();
    for (CadViaRecord* v = ctx ? ctx->vias : nullptr; v; v = v->next)
        if (v->record && accelxl_first_use(v->record) && accel_via_style_able(app, v->record) &&
            accel_write_style_def(app, v->record, indent, v->name, kAoViastyledef, kAoViashape, kAoViashapetype, out))
            return 1;
    return 0;
}

int accel_write_style_def(AppState* app, const CadPadstackRecord* record, int indent, const char* name,
                          int definition, int shape, int shape_type, std::FILE* out)
{
    const int i = indent;
    if (accel_write_open_named(out, definition, name, i) ||
        accel_write_coord_line(out, kAoHolediam, record->drill_size, i + 2))
        return 1;
    if (LayerSet* set = record->layer_set) {
        LayerRec* first = set->first ? set->first->layer : nullptr;
        LayerRec* last = nullptr;
        for (LayerSetMember* m = set->first; m; m = m->next)
            if (m->layer)
                last = m->layer;
        if (accel_write_int_line(out, kAoStartrange, accel_layer_number(first), i + 2) ||
            accel_write_int_line(out, kAoEndrange, accel_layer_number(last), i + 2))
            return 1;
    }
    const CadPadEntry* top = nullptr;
    const CadPadEntry* bottom = nullptr;
    const CadPadEntry* plane = nullptr;
    const CadPadEntry* first_plane = nullptr;
    for (const CadPadEntry* e = record->pads; e; e = e->next) {
        const int type = accelxl_type_of(e);
        if (type == kAccelxlTop && !top)
            top = e;
        else if (type == kAccelxlBottom && !bottom)
            bottom = e;
        if (type != kAccelxlNegPlane)
            continue;
        if (!first_plane)
            first_plane = e;
        const int index = e->child ? e->child->dcode : -1;
        if (apt_table_valid_index(app->apertures, index) &&
            apt_type(apt_table_get(app->apertures, index)) == kAccelxlThermal)
            plane = e;
    }
    if (!plane)
        plane = first_plane;
    if (accelxl_layer_shape(app, top, top ? accel_layer_number(top->layer) : 1, shape, shape_type, i + 2, out) ||
        accelxl_layer_shape(app, bottom, bottom ? accel_layer_number(bottom->layer) : 2, shape, shape_type, i + 2,
                            out))
        return 1;
    for (const CadPadEntry* e = record->pads; e; e = e->next) {
        const int type = accelxl_type_of(e);
        if (type == kAccelxlTop || type == kAccelxlBottom || type == kAccelxlNegPlane)
            continue;
        if (accelxl_layer_shape(app, e, accel_layer_number(e->layer), shape, shape_type, i + 2, out))
            return 1;
    }
    if (accelxl_type_shape(app, nullptr, kAkSignal, shape, shape_type, i + 2, out) ||
        accelxl_type_shape(app, plane, kAkPlane, shape, shape_type, i + 2, out) ||
        accelxl_type_shape(app, nullptr, kAkNonsignal, shape, shape_type, i + 2, out))
        return 1;
    return accel_write_close_at(out, i);
}

int accel_write_text_styles(int indent, std::FILE* out)
{
    const int i = indent;
    for (CadStyleName* s = g_accelx.styles; s; s = s->next)
        if (accel_write_open_named(out, kAoTextstyledef, s->name, i) || accel_write_open_line(out, kAoFont, i + 2) ||
            accel_write_keyword_line(out, kAoFonttype, kAkStroke, i + 4) ||
            accel_write_keyword_line(out, kAoFontfamily, accelxl_not_roman(s) ? kAkSanserif : kAkSerif, i + 4) ||
            accel_write_string_line(out, kAoFontface, "QUALITY", i + 4) ||
            accel_write_coord_line(out, kAoFontheight, s->height, i + 4) ||
            accel_write_coord_line(out, kAoStrokewidth, s->width, i + 4) || accel_write_close_at(out, i + 2) ||
            accel_write_close_at(out, i))
            return 1;
    return 0;
}

int accel_write_pattern_defs(AppState* app, int indent, int accel, std::FILE* out)
{
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* shape = ctx ? ctx->shapes : nullptr; shape; shape = shape->next) {
        char path[kPathSize];
        std::FILE* contents = nullptr;
        if (cad_temp_file(path, sizeof path, &contents) != 0) {
            // a pattern left out would leave its placements undefined
            accel_message(kAccelExportModule, 1, kSeverityError);
            return 1;
        }
        const DbPoint anchor = lib_fp_anchor(shape->footprint);
        int status = accel_write_footprint_contents(app, shape->footprint, anchor.x, anchor.y, indent + 2, accel,
                                                    contents);
        if (status == 0)
            status = accelxl_pattern(shape, indent, contents, out);
        std::fclose(contents);
        std::remove(path);
        if (status)
            return status;
    }
    return 0;
}

int accel_write_comp_defs(AppState* app, int indent, std::FILE* out)
{
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* shape = ctx ? ctx->shapes : nullptr; shape; shape = shape->next) {
        if (!shape->variants)
            continue;
        std::vector<std::string> names;  // newest first
        try {
            for (CadExportVariant* v = shape->variants; v; v = v->next)
                for (CadComponentRecord* r = v->components; r; r = r->next) {
                    const std::string name =
                        r->device_name && r->device_name[0] ? r->device_name : shape->name;
                    bool known = false;
                    for (const std::string& n : names)
                        known = known || n == name;
                    if (!known)
                        names.insert(names.begin(), name);
                }
        } catch (const std::bad_alloc&) {
            accel_message(kAccelExportModule, 3, kSeverityNoMemory);
            return 2;
        }
        for (const std::string& name : names)
            if (accel_write_comp_def(app, indent, name.c_str(), shape, out))
                return 1;
    }
    return 0;
}

int accel_write_comp_def(AppState*, int indent, const char* name, CadExportShape* shape, std::FILE* out)
{
    ListHead* pins = shape->footprint ? lib_fp_pins(shape->footprint) : nullptr;
    int count = 0;
    bool alphabetic = false;
    for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next) {
        ++count;
        for (const char* c = p->name; *c; ++c)
            alphabetic = alphabetic || !std::isdigit(static_cast<unsigned char>(*c));
    }
    const int i = indent;
    if (accel_write_open_named(out, kAoCompdef, name, i) || accel_write_string_line(out, kAoOriginalname, name, i + 2) ||
        accel_write_open_line(out, kAoCompheader, i + 2) || accel_write_int_line(out, kAoNumpins, count, i + 4) ||
        accel_write_int_line(out, kAoNumparts, 1, i + 4) || accel_write_blanks(out, i + 4) ||
        accel_write_raw(out, "(ALTS (IEEEALT FALSE) (DEMORGANALT FALSE))\n") ||
        accel_write_string_line(out, kAoRefdesprefix, cad_shape_refdes_prefix(shape), i + 4) ||
        accel_write_keyword_line(out, kAoNumtype, alphabetic ? kAkAlphabetic : kAkNumeric, i + 4) ||
        accel_write_close_at(out, i + 2))
        return 1;
    for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next)
        if (accel_write_open(out, kAoComppin, i + 2) || accel_write_quoted(out, p->name) ||
            accel_write_raw(out, " (PARTNUM 1) (SYMPINNUM 0) (GATEEQ 0) (PINEQ 0))\n"))
            return 1;
    if (accel_write_blanks(out, i + 2) ||
        accel_write_raw(out, "(ATTACHEDSYMBOL (PARTNUM 1) (ALTTYPE NORMAL) (SYMBOLNAME \" \"))\n") ||
        accel_write_open(out, kAoAttachedpattern, i + 2) || accel_write_raw(out, " (PATTERNNUM 1)") ||
        accel_write_string_prop(out, kAoPatternname, shape->name) || accel_write_newline(out) ||
        accel_write_int_line(out, kAoNumpads, count, i + 4) || accel_write_open_line(out, kAoPadpinmap, i + 4))
        return 1;
    int k = 1;
    for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next, ++k)
        if (accel_write_blanks(out, i + 6) || accel_write_raw(out, "(") ||
            accel_write_raw(out, accel_object_name(kAoPadnum)) || accel_write_raw(out, " ") ||
            accel_write_raw(out, std::to_string(k).c_str()) || accel_write_raw(out, ")") ||
            accel_write_string_prop(out, kAoComppinref, p->name) || accel_write_newline(out))
            return 1;
    return accel_write_close_at(out, i + 4) || accel_write_close_at(out, i + 2) || accel_write_close_at(out, i);
}
