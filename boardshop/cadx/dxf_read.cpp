// DXF import: the reader of ASCII DXF files (R12 to R2018) into a new
// DxfModel: the HEADER variables the conversion needs, the LTYPE, LAYER and
// STYLE tables, the BLOCKS and the ENTITIES. Handles, classes and objects
// are passed over. Binary and unreadable files are refused.
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

// One group: its code and its value line (trailing blanks and CR removed),
// and for a numeric group the number the whole value reads as.
struct DxfrPair {
    int code;
    std::string value;
    double number = 0;
    std::int64_t integer = 0;
    int line = 0;  // of the value, from 1
};

struct DxfrReader {
    DxfModel* model;
    std::vector<DxfrPair> pairs;
    std::size_t at;
    int fault;  // message number of module 372, 0 while fine
    bool entities_section;  // reading ENTITIES: paper-space entities but viewports are left out
    // an entity without a group it cannot be drawn without (fault 13)
    std::string lacking_kind;
    int lacking_line = 0, lacking_code = 0;
};

const char kDxfrBinarySentinel[] = "AutoCAD Binary DXF";

// Group codes whose values are numbers: reals, integers and flags.
bool dxfr_numeric_code(long code)
{
    return (code >= 10 && code <= 79) || (code >= 90 && code <= 99) || (code >= 110 && code <= 149) || (code >= 160 && code <= 179) ||
           (code >= 210 && code <= 239) || (code >= 270 && code <= 299) || (code >= 370 && code <= 389) ||
           (code >= 400 && code <= 409) || (code >= 420 && code <= 429) || (code >= 440 && code <= 469) ||
           (code >= 1010 && code <= 1071);
}

// Group codes whose values are integers (16, 32 and 64 bits, flags and
// booleans); the other numeric codes hold reals.
bool dxfr_integer_code(long code)
{
    return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 160 && code <= 179) ||
           (code >= 270 && code <= 299) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
           (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

// Integer codes of 64 bits (sizes of binary data, long values); the others
// fit 32 bits.
bool dxfr_long_code(long code)
{
    return (code >= 160 && code <= 169) || (code >= 450 && code <= 459);
}

// The value of a numeric group read whole into the pair: a finite real, or
// for an integer code a whole number of its size (an integral real such as
// "1.0" counts as one); nothing after it but blanks.
bool dxfr_number_ok(DxfrPair* pair)
{
    if (!dxfr_integer_code(pair->code))
        return field_parse_real(pair->value, &pair->number);
    const bool wide = dxfr_long_code(pair->code);
    std::int64_t v = 0;
    if (!field_parse_int(pair->value, kFieldIntegralReal, wide ? INT64_MIN : INT32_MIN, wide ? INT64_MAX : INT32_MAX,
                         &v))
        return false;
    pair->integer = v;
    pair->number = static_cast<double>(v);
    return true;
}

// The file split into groups; the message number when it is not a DXF file
// of text groups. A numeric group whose value is not a number gives 9, with
// its code and the value's line number in *bad_code and *bad_line; an angle
// group beyond kImportAngleLimit gives 11, a coordinate or size beyond the
// database's limit (in any unit) 12, the same way.
int dxfr_split(const char* data, std::uint32_t size, std::vector<DxfrPair>* out, int* bad_code, int* bad_line)
{
    int line_number = 0;
    if (size >= sizeof kDxfrBinarySentinel - 1 &&
        std::memcmp(data, kDxfrBinarySentinel, sizeof kDxfrBinarySentinel - 1) == 0)
        return 1;
    std::uint32_t i = 0;
    // group codes lose their blanks; values only the CR (a text may end in blanks)
    auto next_line = [&](std::string* line, bool blanks) {
        if (i >= size)
            return false;
        std::uint32_t start = i;
        while (i < size && data[i] != '\n')
            ++i;
        std::uint32_t end = i;
        if (i < size)
            ++i;
        if (end > start && data[end - 1] == '\r')
            --end;
        while (blanks && end > start && (data[end - 1] == ' ' || data[end - 1] == '\t'))
            --end;
        line->assign(data + start, end - start);
        ++line_number;
        return true;
    };
    std::string code_line, value;
    bool drawing = false;  // in the ENTITIES or BLOCKS section
    while (next_line(&code_line, true)) {
        std::size_t p = 0;
        while (p < code_line.size() && (code_line[p] == ' ' || code_line[p] == '\t'))
            ++p;
        if (p == code_line.size() && i >= size)
            break;  // blank last line
        std::int64_t read_code = 0;
        if (!field_parse_int(code_line, kFieldIntegerStrict, -5, 1071, &read_code))
            return 2;
        const long code = static_cast<long>(read_code);
        if (!next_line(&value, false))
            return 3;  // a group code without its value
        if (code == 0 || code == 9)  // structure words and variable names
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
        if (std::memchr(value.data(), 0, value.size()))
            return 1;
        DxfrPair pair{static_cast<int>(code), value};
        pair.line = line_number;
        if (dxfr_numeric_code(code) && !dxfr_number_ok(&pair)) {
            *bad_code = static_cast<int>(code);
            *bad_line = line_number;
            return 9;
        }
        // coordinates and sizes of the drawing's entities: a number beyond
        // the database's own limit is beyond it in every unit a drawing is
        // made in (the header, tables and objects write 1e20 for extents
        // not yet known)
        if (drawing && ((code >= 10 && code <= 48) || (code >= 1010 && code <= 1042)) &&
            std::fabs(pair.number) > kImportCoordLimit) {
            *bad_code = static_cast<int>(code);
            *bad_line = line_number;
            return 12;
        }
        // angles in degrees: a rotation of a million turns is damage
        if (code >= 50 && code <= 58 && !import_angle_ok(pair.number)) {
            *bad_code = static_cast<int>(code);
            *bad_line = line_number;
            return 11;
        }
        if (code == 2 && !out->empty() && out->back().code == 0 && out->back().value == "SECTION")
            drawing = value == "ENTITIES" || value == "BLOCKS";
        else if (code == 0 && value == "ENDSEC")
            drawing = false;
        out->push_back(std::move(pair));
        if (code == 0 && value == "EOF")
            return 0;
    }
    return 4;  // no EOF: cut short
}

bool dxfr_at_end(const DxfrReader& r) { return r.at >= r.pairs.size(); }
const DxfrPair& dxfr_cur(const DxfrReader& r) { return r.pairs[r.at]; }

// The number of a numeric group, read whole when the file was split (a
// group of another kind reads as 0: its code holds no number).
double dxfr_num(const DxfrPair& p) { return p.number; }

// The integer of an integer group (a real group's value truncated, as the
// group codes that hold reals are not read as integers).
int dxfr_int(const DxfrPair& p)
{
    const double v = dxfr_integer_code(p.code) ? static_cast<double>(p.integer) : std::trunc(p.number);
    return v > 2147483647.0 ? 2147483647 : v < -2147483647.0 ? -2147483647 : static_cast<int>(v);
}

// Skips to the next group of code 0.
void dxfr_skip_object(DxfrReader& r)
{
    ++r.at;
    while (!dxfr_at_end(r) && dxfr_cur(r).code != 0)
        ++r.at;
}

void dxfr_grow_box(DxfEntity* e, double x, double y)
{
    if (e->min_x > e->max_x) {
        e->min_x = e->max_x = x;
        e->min_y = e->max_y = y;
        return;
    }
    e->min_x = std::fmin(e->min_x, x), e->max_x = std::fmax(e->max_x, x);
    e->min_y = std::fmin(e->min_y, y), e->max_y = std::fmax(e->max_y, y);
}

DxfLayer* dxfr_layer(DxfModel* m, const std::string& name)
{
    if (DxfLayer* l = dxf_layer_find(m, name.c_str()))
        return l;
    DxfLayer* l = dxf_alloc<DxfLayer>();
    if (!l || !(l->name = dxf_strdup(name.c_str()))) {
        dxf_release(l);
        return nullptr;
    }
    DxfLayer** tail = &m->layers;
    int n = 0;
    while (*tail)
        tail = &(*tail)->next, ++n;
    l->default_number = n + 1;
    *tail = l;
    return l;
}

DxfTextStyle* dxfr_style(DxfModel* m, const std::string& name)
{
    if (DxfTextStyle* s = dxf_style_find(m, name.c_str()))
        return s;
    DxfTextStyle* s = dxf_alloc<DxfTextStyle>();
    if (!s || !(s->name = dxf_strdup(name.c_str()))) {
        dxf_release(s);
        return nullptr;
    }
    s->width_factor = 1.0;
    DxfTextStyle** tail = &m->styles;
    while (*tail)
        tail = &(*tail)->next;
    *tail = s;
    return s;
}

DxfFontFile* dxfr_font(DxfModel* m, const std::string& name)
{
    DxfFontFile** tail = &m->fonts;
    for (; *tail; tail = &(*tail)->next)
        if (str_equal((*tail)->name, name.c_str()))
            return *tail;
    DxfFontFile* f = dxf_alloc<DxfFontFile>();
    if (!f || !(f->name = dxf_strdup(name.c_str()))) {
        dxf_release(f);
        return nullptr;
    }
    *tail = f;
    return f;
}

// ---- HEADER and TABLES ----

// The model's import unit (0 mils, 1 mm, 2 inches) for a $INSUNITS code;
// -1 for none (unitless) or one the import has no unit for.
int dxfr_insunits(int code)
{
    switch (code) {
    case 1:
        return 2;
    case 4:
        return 1;
    case 9:
        return 0;
    default:
        return -1;
    }
}

void dxfr_header(DxfrReader& r)
{
    DxfModel* m = r.model;
    std::string var;
    int measurement = -1;  // $MEASUREMENT: 0 imperial (inches), 1 metric
    // $INSUNITS names the drawing's unit; without it $MEASUREMENT says
    // whether the drawing is imperial or metric
    auto settle_unit = [&] {
        if (!m->unit_given && (measurement == 0 || measurement == 1)) {
            m->unit = measurement == 0 ? 2 : 1;
            m->unit_given = 1;
        }
    };
    for (++r.at; !dxfr_at_end(r); ++r.at) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code == 0) {
            settle_unit();
            return;
        }
        if (p.code == 9) {
            var = p.value;
            continue;
        }
        const double v = dxfr_num(p);
        if (var == "$EXTMIN") {
            if (p.code == 10)
                m->min_x = v;
            else if (p.code == 20)
                m->min_y = v;
        } else if (var == "$EXTMAX") {
            if (p.code == 10)
                m->max_x = v;
            else if (p.code == 20)
                m->max_y = v;
        } else if (var == "$TEXTSIZE" && p.code == 40) {
            m->text_height = v;
        } else if (var == "$INSUNITS" && p.code == 70) {
            const int unit = dxfr_insunits(dxfr_int(p));
            if (unit >= 0) {
                m->unit = unit;
                m->unit_given = 1;
            }
        } else if (var == "$MEASUREMENT" && p.code == 70) {
            measurement = dxfr_int(p);
        }
    }
    settle_unit();
}

void dxfr_ltype(DxfrReader& r)
{
    DxfLineType* t = dxf_alloc<DxfLineType>();
    if (!t) {
        r.fault = 6;
        return;
    }
    for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code == 2 && !t->name)
            t->name = dxf_strdup(p.value.c_str());
        else if (p.code == 49 && t->count < 12)
            t->pattern[t->count++] = dxfr_num(p);
    }
    if (!t->name)
        t->name = dxf_strdup("");
    DxfLineType** tail = &r.model->line_types;
    while (*tail)
        tail = &(*tail)->next;
    *tail = t;
}

void dxfr_layer_entry(DxfrReader& r, std::vector<std::pair<DxfLayer*, std::string>>* line_types)
{
    std::string name, ltype;
    for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code == 2)
            name = p.value;
        else if (p.code == 6)
            ltype = p.value;
    }
    if (DxfLayer* l = dxfr_layer(r.model, name))
        line_types->push_back({l, ltype});
    else
        r.fault = 6;
}

void dxfr_style_entry(DxfrReader& r)
{
    std::string name, font;
    double height = 0, width = 1.0, oblique = 0;
    int generation = 0, flags = 0;
    for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
        const DxfrPair& p = dxfr_cur(r);
        switch (p.code) {
        case 2: name = p.value; break;
        case 3: font = p.value; break;
        case 40: height = dxfr_num(p); break;
        case 41: width = dxfr_num(p); break;
        case 50: oblique = dxfr_num(p); break;
        case 70: flags = dxfr_int(p); break;
        case 71: generation = dxfr_int(p); break;
        default: break;
        }
    }
    if (flags & 1)
        return;  // a shape file, not a text style
    DxfTextStyle* s = dxfr_style(r.model, name);
    if (!s) {
        r.fault = 6;
        return;
    }
    s->height = height;
    s->width_factor = width;
    s->oblique = oblique;
    s->backward = (generation & 2) ? 1 : 0;
    s->upside_down = (generation & 4) ? 1 : 0;
    s->vertical = (flags & 4) ? 1 : 0;
    if (!font.empty())
        s->font = dxfr_font(r.model, font);
}

void dxfr_tables(DxfrReader& r)
{
    std::vector<std::pair<DxfLayer*, std::string>> layer_types;
    ++r.at;
    while (!dxfr_at_end(r) && !r.fault) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code != 0) {
            ++r.at;
            continue;
        }
        if (p.value == "ENDSEC")
            break;
        if (p.value == "LTYPE")
            dxfr_ltype(r);
        else if (p.value == "LAYER")
            dxfr_layer_entry(r, &layer_types);
        else if (p.value == "STYLE")
            dxfr_style_entry(r);
        else
            dxfr_skip_object(r);
    }
    for (auto& [layer, name] : layer_types)
        layer->line_type = dxf_line_type_find(r.model, name.c_str());
}

// ---- entities ----

struct DxfrEntityReader {
    DxfrReader* r;
    DxfEntity* e;
    std::string layer, ltype;
    bool paper = false;  // group 67: the entity lies in paper space
    std::bitset<100> seen;  // the entity's own group codes below 100
};

// The groups an entity of the kind has no geometry without: its points,
// its size and angles, its text and height, the block it places. Every
// other group is optional and keeps its DXF default.
struct DxfrRequired {
    const char* kind;
    int codes[8];  // ended by -1
};
const DxfrRequired kDxfrRequired[] = {
    {"LINE", {10, 20, 11, 21, -1}},
    {"POINT", {10, 20, -1}},
    {"SOLID", {10, 20, 11, 21, 12, 22, -1}},
    {"TRACE", {10, 20, 11, 21, 12, 22, -1}},
    {"CIRCLE", {10, 20, 40, -1}},
    {"ARC", {10, 20, 40, 50, 51, -1}},
    {"ELLIPSE", {10, 20, 11, 21, 40, -1}},
    {"TEXT", {1, 10, 20, 40, -1}},
    {"ATTRIB", {1, 2, 10, 20, 40, -1}},
    {"ATTDEF", {1, 2, 10, 20, 40, -1}},
    {"MTEXT", {1, 10, 20, 40, -1}},
    {"INSERT", {2, 10, 20, -1}},
    {"LWPOLYLINE", {90, -1}},
    {"VERTEX", {10, 20, -1}},
};

// Notes the entity of the kind at the line as damaged, lacking the group.
void dxfr_lacking(DxfrReader& r, const std::string& kind, int line, int code)
{
    if (r.fault)
        return;
    r.fault = 13;
    r.lacking_kind = kind;
    r.lacking_line = line;
    r.lacking_code = code;
}

// Whether the entity has every group its kind cannot be drawn without; the
// fault noted when it lacks one.
bool dxfr_complete(DxfrReader& r, const std::string& kind, int line, const std::bitset<100>& seen)
{
    for (const DxfrRequired& req : kDxfrRequired) {
        if (kind != req.kind)
            continue;
        for (const int* c = req.codes; *c >= 0; ++c)
            if (!seen[*c]) {
                dxfr_lacking(r, kind, line, *c);
                return false;
            }
        return true;
    }
    return true;
}

// The header groups every entity shares; 1 when the group was one of them.
bool dxfr_common(DxfrEntityReader& er, const DxfrPair& p)
{
    switch (p.code) {
    case 8: er.layer = p.value; return true;
    case 6: er.ltype = p.value; return true;
    case 62: er.e->colour = dxfr_int(p); return true;
    case 67: er.paper = dxfr_int(p) == 1; return true;
    default: return false;
    }
}

DxfPoint* dxfr_points(int n)
{
    return static_cast<DxfPoint*>(dxf_alloc_bytes(static_cast<std::uint32_t>(n * sizeof(DxfPoint))));
}

// The groups of one entity from the current pair (its code 0) to the next
// code 0; calls each(pair) for the others.
template <class F>
void dxfr_groups(DxfrEntityReader& er, F each)
{
    DxfrReader& r = *er.r;
    for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code >= 0 && p.code < 100)
            er.seen.set(static_cast<std::size_t>(p.code));
        if (!dxfr_common(er, p))
            each(p);
    }
}

void dxfr_set_points(DxfEntity* e, const DxfPoint* pts, int n, int flags)
{
    e->type = kDxfPoints;
    e->u.pts.points = dxfr_points(n);
    if (!e->u.pts.points)
        return;
    std::memcpy(e->u.pts.points, pts, n * sizeof(DxfPoint));
    e->u.pts.count = n;
    e->u.pts.flags = flags;
}

void dxfr_text_fields(DxfEntity* e, const DxfrPair& p, bool attrib, std::string* style, std::string* text)
{
    auto& t = e->u.text;
    switch (p.code) {
    case 1: *text = p.value; break;
    case 7: *style = p.value; break;
    case 10: t.insert.x = dxfr_num(p); break;
    case 20: t.insert.y = dxfr_num(p); break;
    case 11: t.align.x = dxfr_num(p), t.align_given = 1; break;
    case 21: t.align.y = dxfr_num(p), t.align_given = 1; break;
    case 40: t.style.height = dxfr_num(p); break;
    case 41: t.style.width_factor = dxfr_num(p); break;
    case 50: t.rotation = dxfr_num(p); break;
    case 51: t.style.oblique = dxfr_num(p); break;
    case 71: {
        const int g = dxfr_int(p);
        t.style.backward = (g & 2) ? 1 : 0;
        t.style.upside_down = (g & 4) ? 1 : 0;
        break;
    }
    case 72: t.hjust = dxfr_int(p); break;
    case 73:
        if (!attrib)
            t.valign = dxfr_int(p);
        break;
    case 74:
        if (attrib)
            t.valign = dxfr_int(p);
        break;
    case 2: e->u.text.tag = e->u.text.tag ? e->u.text.tag : dxf_strdup(p.value.c_str()); break;
    case 70:
        if (attrib)
            t.visible = (dxfr_int(p) & 1) ? 0 : 1;
        break;
    default: break;
    }
}

// The style fields of a TEXT from its style record, its own groups over it.
void dxfr_text_finish(DxfrReader& r, DxfEntity* e, const std::string& style_name, const std::string& text,
                      const DxfTextStyle& own, bool has_height, bool has_width, bool has_oblique, bool has_gen)
{
    DxfTextStyle* s = dxfr_style(r.model, style_name.empty() ? std::string("STANDARD") : style_name);
    auto& t = e->u.text;
    if (s)
        t.style = *s;
    t.style.next = nullptr;
    t.style.name = dxf_strdup(s ? s->name : "STANDARD");
    if (has_height)
        t.style.height = own.height;
    if (has_width)
        t.style.width_factor = own.width_factor;
    if (has_oblique)
        t.style.oblique = own.oblique;
    if (has_gen)
        t.style.backward = own.backward, t.style.upside_down = own.upside_down;
    t.text = dxf_strdup(text.c_str());
    dxfr_grow_box(e, t.insert.x, t.insert.y);
    if (!t.text || !t.style.name)
        r.fault = 6;
}

// TEXT, ATTRIB and ATTDEF.
void dxfr_text(DxfrEntityReader& er, int type)
{
    DxfEntity* e = er.e;
    e->type = type;
    e->u.text.style.width_factor = 1.0;
    e->u.text.visible = 1;
    std::string style, text;
    bool h = false, w = false, o = false, g = false;
    const bool attrib = type == kDxfAttrib;
    dxfr_groups(er, [&](const DxfrPair& p) {
        h |= p.code == 40, w |= p.code == 41, o |= p.code == 51, g |= p.code == 71;
        dxfr_text_fields(e, p, attrib, &style, &text);
    });
    DxfTextStyle own = e->u.text.style;
    e->u.text.style = DxfTextStyle{};
    dxfr_text_finish(*er.r, e, style, text, own, h, w, o, g);
    if (e->u.text.hjust < 0 || e->u.text.hjust > 5)
        e->u.text.hjust = 0;
    if (e->u.text.valign < 0 || e->u.text.valign > 3)
        e->u.text.valign = 0;
    if (attrib)
        e->u.text.overrides = 0x1fff;  // everything of its own
}

// MTEXT: a TEXT with its wrap width; paragraph breaks become line breaks.
void dxfr_mtext(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfText;
    std::string style, text, tail;
    double height = 0, dir_x = 0, dir_y = 0;
    int attach = 1;
    bool has_height = false;
    dxfr_groups(er, [&](const DxfrPair& p) {
        switch (p.code) {
        case 1: tail = p.value; break;
        case 3: text += p.value; break;
        case 7: style = p.value; break;
        case 10: e->u.text.insert.x = dxfr_num(p); break;
        case 20: e->u.text.insert.y = dxfr_num(p); break;
        case 11: dir_x = dxfr_num(p); break;
        case 21: dir_y = dxfr_num(p); break;
        case 40: height = dxfr_num(p), has_height = true; break;
        case 41: e->u.text.wrap = dxfr_num(p); break;
        case 50: e->u.text.rotation = dxfr_num(p); break;
        case 71: attach = dxfr_int(p); break;
        default: break;
        }
    });
    text += tail;
    std::string plain;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\' && k + 1 < text.size() && (text[k + 1] == 'P' || text[k + 1] == 'p')) {
            plain += '\n';
            ++k;
        } else {
            plain += text[k];
        }
    }
    if (dir_x != 0 || dir_y != 0)
        e->u.text.rotation = std::atan2(dir_y, dir_x) * 180.0 / M_PI;
    if (attach < 1 || attach > 9)
        attach = 1;
    static const int kHjust[3] = {0, 1, 2};
    static const int kValign[3] = {3, 2, 1};
    e->u.text.hjust = kHjust[(attach - 1) % 3];
    e->u.text.valign = kValign[(attach - 1) / 3];
    e->u.text.align = e->u.text.insert;
    e->u.text.align_given = attach != 1 ? 1 : 0;
    DxfTextStyle own{};
    own.height = height;
    dxfr_text_finish(*er.r, e, style, plain, own, has_height, false, false, false);
}

void dxfr_polyline_vertex(DxfEntity* e, DxfVertex* v)
{
    DxfVertex** tail = &e->u.poly.vertices;
    while (*tail)
        tail = &(*tail)->next;
    *tail = v;
    dxfr_grow_box(e, v->x, v->y);
}

// A polyline whose vertices all start and end with one width has that
// constant width (0 included).
void dxfr_constant_width(DxfEntity* e)
{
    const DxfVertex* first = e->u.poly.vertices;
    if (!first)
        return;
    for (const DxfVertex* v = first; v; v = v->next)
        if (std::fabs(v->start_width - first->start_width) > kDxfEps ||
            std::fabs(v->end_width - first->start_width) > kDxfEps)
            return;
    e->u.poly.constant_width = 1;
    e->width = first->start_width;
}

void dxfr_lwpolyline(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfPolyline;
    DxfVertex* v = nullptr;
    DxfVertex** tail = &e->u.poly.vertices;
    bool constant = false;
    // each vertex is its x (10) and then its y (20)
    int without_y = 0, line = dxfr_cur(*er.r).line;
    dxfr_groups(er, [&](const DxfrPair& p) {
        if (p.code == 10 && without_y)
            dxfr_lacking(*er.r, "LWPOLYLINE", line, 20);
        else if (p.code == 20 && !without_y)
            dxfr_lacking(*er.r, "LWPOLYLINE", line, 10);
        if (p.code == 10)
            without_y = 1;
        else if (p.code == 20)
            without_y = 0;
        switch (p.code) {
        case 70: e->u.poly.flags = dxfr_int(p) & 1; break;
        case 43: e->width = dxfr_num(p), constant = true; break;
        case 10:
            v = dxf_alloc<DxfVertex>();
            if (!v) {
                er.r->fault = 6;
                return;
            }
            *tail = v;
            tail = &v->next;
            v->x = dxfr_num(p);
            break;
        case 20:
            if (v)
                v->y = dxfr_num(p);
            break;
        case 40:
            if (v)
                v->start_width = dxfr_num(p);
            break;
        case 41:
            if (v)
                v->end_width = dxfr_num(p);
            break;
        case 42:
            if (v)
                v->bulge = dxfr_num(p), v->has_bulge = 1;
            break;
        default: break;
        }
    });
    if (without_y)
        dxfr_lacking(*er.r, "LWPOLYLINE", line, 20);
    for (DxfVertex* w = e->u.poly.vertices; w; w = w->next) {
        if (constant)
            w->start_width = w->end_width = e->width;
        dxfr_grow_box(e, w->x, w->y);
    }
    dxfr_constant_width(e);
}

// R12 POLYLINE with its VERTEX records up to SEQEND.
void dxfr_polyline(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfPolyline;
    double w0 = 0, w1 = 0;
    dxfr_groups(er, [&](const DxfrPair& p) {
        if (p.code == 70)
            e->u.poly.flags = dxfr_int(p) & 1;
        else if (p.code == 40)
            w0 = dxfr_num(p);
        else if (p.code == 41)
            w1 = dxfr_num(p);
    });
    DxfrReader& r = *er.r;
    while (!dxfr_at_end(r) && dxfr_cur(r).value == "VERTEX") {
        DxfVertex* v = dxf_alloc<DxfVertex>();
        if (!v) {
            r.fault = 6;
            return;
        }
        v->start_width = w0, v->end_width = w1;
        const int line = dxfr_cur(r).line;
        std::bitset<100> seen;
        for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
            const DxfrPair& p = dxfr_cur(r);
            if (p.code >= 0 && p.code < 100)
                seen.set(static_cast<std::size_t>(p.code));
            switch (p.code) {
            case 10: v->x = dxfr_num(p); break;
            case 20: v->y = dxfr_num(p); break;
            case 40: v->start_width = dxfr_num(p); break;
            case 41: v->end_width = dxfr_num(p); break;
            case 42: v->bulge = dxfr_num(p), v->has_bulge = 1; break;
            default: break;
            }
        }
        dxfr_polyline_vertex(e, v);
        if (!dxfr_complete(r, "VERTEX", line, seen))
            return;
    }
    if (!dxfr_at_end(r) && dxfr_cur(r).value == "SEQEND")
        dxfr_skip_object(r);
    dxfr_constant_width(e);
}

DxfEntity* dxfr_entity(DxfrReader& r);

void dxfr_insert(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfInsert;
    auto& in = e->u.insert;
    in.sx = in.sy = 1.0;
    std::string name;
    int attribs_follow = 0;
    dxfr_groups(er, [&](const DxfrPair& p) {
        switch (p.code) {
        case 2: name = p.value; break;
        case 10: in.insert.x = dxfr_num(p); break;
        case 20: in.insert.y = dxfr_num(p); break;
        case 41: in.sx = dxfr_num(p); break;
        case 42: in.sy = dxfr_num(p); break;
        case 50: in.rotation = dxfr_num(p) * M_PI / 180.0; break;
        case 66: attribs_follow = dxfr_int(p); break;
        default: break;
        }
    });
    in.block_name = dxf_strdup(name.c_str());
    if (!in.block_name)
        er.r->fault = 6;
    dxfr_grow_box(e, in.insert.x, in.insert.y);
    if (!attribs_follow)
        return;
    DxfrReader& r = *er.r;
    DxfEntity** tail = &in.attribs;
    while (!r.fault && !dxfr_at_end(r) && dxfr_cur(r).value == "ATTRIB") {
        DxfEntity* a = dxfr_entity(r);
        if (!a)
            continue;  // left out (its groups are passed)
        *tail = a;
        tail = &a->next;
    }
    if (!dxfr_at_end(r) && dxfr_cur(r).value == "SEQEND")
        dxfr_skip_object(r);
}

void dxfr_viewport(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfViewport;
    auto& v = e->u.viewport;
    dxfr_groups(er, [&](const DxfrPair& p) {
        switch (p.code) {
        case 10: v.centre.x = dxfr_num(p); break;
        case 20: v.centre.y = dxfr_num(p); break;
        case 41: v.sheet_height = dxfr_num(p); break;
        case 69: v.id = dxfr_int(p); break;
        case 12: v.view_centre.x = dxfr_num(p); break;
        case 22: v.view_centre.y = dxfr_num(p); break;
        case 17: v.target.x = dxfr_num(p); break;
        case 27: v.target.y = dxfr_num(p); break;
        case 51: v.twist = dxfr_num(p) * M_PI / 180.0; break;
        case 45: v.view_height = dxfr_num(p); break;
        default: break;
        }
    });
    dxfr_grow_box(e, v.centre.x, v.centre.y);
}

void dxfr_mline(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfMline;
    auto& ml = e->u.mline;
    ml.scale = 1.0;
    std::string style;
    std::vector<DxfPoint> vertices, directions, mitres;
    dxfr_groups(er, [&](const DxfrPair& p) {
        switch (p.code) {
        case 2: style = p.value; break;
        case 40: ml.scale = dxfr_num(p); break;
        case 70: ml.justification = dxfr_int(p); break;
        case 71: ml.flags = dxfr_int(p); break;
        case 11: vertices.push_back(DxfPoint{dxfr_num(p), 0}); break;
        case 21: if (!vertices.empty()) vertices.back().y = dxfr_num(p); break;
        case 12: directions.push_back(DxfPoint{dxfr_num(p), 0}); break;
        case 22: if (!directions.empty()) directions.back().y = dxfr_num(p); break;
        case 13: mitres.push_back(DxfPoint{dxfr_num(p), 0}); break;
        case 23: if (!mitres.empty()) mitres.back().y = dxfr_num(p); break;
        default: break;
        }
    });
    ml.style = dxf_strdup(style.c_str());
    const int n = static_cast<int>(vertices.size());
    directions.resize(vertices.size());
    mitres.resize(vertices.size());
    if (!ml.style) {
        er.r->fault = 6;
        return;
    }
    if (n == 0)
        return;
    ml.vertices = dxfr_points(n);
    ml.directions = dxfr_points(n);
    ml.mitres = dxfr_points(n);
    if (!ml.vertices || !ml.directions || !ml.mitres) {
        dxf_free_bytes(ml.vertices, static_cast<std::uint32_t>(n * sizeof(DxfPoint)));
        dxf_free_bytes(ml.directions, static_cast<std::uint32_t>(n * sizeof(DxfPoint)));
        dxf_free_bytes(ml.mitres, static_cast<std::uint32_t>(n * sizeof(DxfPoint)));
        ml.vertices = ml.directions = ml.mitres = nullptr;
        er.r->fault = 6;
        return;
    }
    ml.count = n;
    for (int k = 0; k < n; ++k) {
        ml.vertices[k] = vertices[k];
        ml.directions[k] = directions[k];
        ml.mitres[k] = mitres[k];
        dxfr_grow_box(e, vertices[k].x, vertices[k].y);
    }
}

// OBJECTS: the multiline styles; everything else is passed over.
void dxfr_objects(DxfrReader& r)
{
    ++r.at;
    while (!r.fault && !dxfr_at_end(r)) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code != 0) {
            ++r.at;
            continue;
        }
        if (p.value == "ENDSEC")
            return;
        if (p.value != "MLINESTYLE") {
            dxfr_skip_object(r);
            continue;
        }
        DxfMlineStyle* s = dxf_alloc<DxfMlineStyle>();
        if (!s) {
            r.fault = 6;
            return;
        }
        DxfMlineStyle** tail = &r.model->mline_styles;
        while (*tail)
            tail = &(*tail)->next;
        *tail = s;
        DxfMlineElement** etail = &s->elements;
        for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
            const DxfrPair& q = dxfr_cur(r);
            if (q.code == 2 && !s->name) {
                s->name = dxf_strdup(q.value.c_str());
            } else if (q.code == 49) {
                DxfMlineElement* el = dxf_alloc<DxfMlineElement>();
                if (!el) {
                    r.fault = 6;
                    return;
                }
                el->offset = dxfr_num(q);
                *etail = el;
                etail = &el->next;
                ++s->count;
            }
        }
        if (!s->name)
            s->name = dxf_strdup("");
    }
}

// ---- HATCH: boundary loops of edges (lines, arcs, elliptic arcs, spline
// control polygons, or one polyline), pattern lines ----

DxfEntity* dxfr_edge_new(int type)
{
    DxfEntity* e = dxf_alloc<DxfEntity>();
    if (e) {
        e->type = type;
        e->weight = 1;
    }
    return e;
}

bool dxfr_take_num(DxfrReader& r, int code, double* out)
{
    if (dxfr_at_end(r) || dxfr_cur(r).code != code)
        return false;
    *out = dxfr_num(dxfr_cur(r));
    ++r.at;
    return true;
}

// One boundary edge (after its type group); null for a fault.
DxfEntity* dxfr_hatch_edge(DxfrReader& r, int type)
{
    if (type == 1) {
        DxfPoint p[2]{};
        dxfr_take_num(r, 10, &p[0].x), dxfr_take_num(r, 20, &p[0].y);
        dxfr_take_num(r, 11, &p[1].x), dxfr_take_num(r, 21, &p[1].y);
        DxfEntity* e = dxfr_edge_new(kDxfPoints);
        if (e)
            dxfr_set_points(e, p, 2, 0);
        return e && e->u.pts.points ? e : (dxf_entity_free(e), nullptr);
    }
    if (type == 2 || type == 3) {
        DxfPoint c{}, major{1, 0};
        double radius = 0, a0 = 0, a1 = 360, ccw = 1;
        dxfr_take_num(r, 10, &c.x), dxfr_take_num(r, 20, &c.y);
        if (type == 3)
            dxfr_take_num(r, 11, &major.x), dxfr_take_num(r, 21, &major.y);
        dxfr_take_num(r, 40, &radius);
        dxfr_take_num(r, 50, &a0), dxfr_take_num(r, 51, &a1), dxfr_take_num(r, 73, &ccw);
        if (ccw == 0) {  // clockwise: the same arc run the other way
            const double s0 = 360 - a1, s1 = 360 - a0;
            a0 = s0, a1 = s1;
        }
        if (type == 2) {
            DxfEntity* e = dxfr_edge_new(kDxfArc);
            if (!e)
                return nullptr;
            e->u.arc.centre = c;
            e->u.arc.radius = radius;
            e->u.arc.start = DxfPoint{c.x + radius * std::cos(a0 * M_PI / 180), c.y + radius * std::sin(a0 * M_PI / 180)};
            e->u.arc.end = DxfPoint{c.x + radius * std::cos(a1 * M_PI / 180), c.y + radius * std::sin(a1 * M_PI / 180)};
            if (std::fabs(std::fmod(a1 - a0, 360.0)) < 1e-9 && std::fabs(a1 - a0) > 1e-9) {
                e->type = kDxfCircle;
                e->u.circle.centre = c;
                e->u.circle.radius = radius;
            }
            return e;
        }
        DxfEntity* e = dxfr_edge_new(kDxfEllipse);
        if (!e)
            return nullptr;
        e->u.ellipse.centre = c;
        e->u.ellipse.major = major;
        e->u.ellipse.minor = std::hypot(major.x, major.y) * radius;  // 40 is the axis ratio here
        e->u.ellipse.start = a0 * M_PI / 180;
        e->u.ellipse.end = a1 * M_PI / 180;
        return e;
    }
    // a spline: its control polygon
    std::vector<DxfPoint> points;
    while (!dxfr_at_end(r) && dxfr_cur(r).code != 72 && dxfr_cur(r).code != 92 && dxfr_cur(r).code != 97 &&
           dxfr_cur(r).code != 0) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code == 10)
            points.push_back(DxfPoint{dxfr_num(p), 0});
        else if (p.code == 20 && !points.empty())
            points.back().y = dxfr_num(p);
        else if (p.code == 11)
            break;  // fit data follows the control points
        ++r.at;
    }
    while (!dxfr_at_end(r) && dxfr_cur(r).code != 72 && dxfr_cur(r).code != 92 && dxfr_cur(r).code != 97 &&
           dxfr_cur(r).code != 0)
        ++r.at;
    if (points.size() < 2)
        return dxfr_edge_new(kDxfPoints);  // nothing to draw
    DxfEntity* e = dxfr_edge_new(kDxfPoints);
    if (e)
        dxfr_set_points(e, points.data(), static_cast<int>(points.size()), 0);
    return e && e->u.pts.points ? e : (dxf_entity_free(e), nullptr);
}

// One boundary loop from its 92 group; false after a fault.
bool dxfr_hatch_loop(DxfrReader& r, DxfEntity* hatch, DxfEdgeLoop*** tail)
{
    const int flags = dxfr_int(dxfr_cur(r));
    ++r.at;
    DxfEdgeLoop* loop = dxf_alloc<DxfEdgeLoop>();
    if (!loop)
        return false;
    **tail = loop;
    *tail = &loop->next;
    DxfEdge** etail = &loop->edges;
    auto add = [&](DxfEntity* e) {
        DxfEdge* edge = e ? dxf_alloc<DxfEdge>() : nullptr;
        if (!edge) {
            dxf_entity_free(e);
            return false;
        }
        edge->entity = e;
        *etail = edge;
        etail = &edge->next;
        return true;
    };
    if (flags & 2) {  // a polyline
        double has_bulge = 0, closed = 0, count = 0;
        dxfr_take_num(r, 72, &has_bulge), dxfr_take_num(r, 73, &closed), dxfr_take_num(r, 93, &count);
        DxfEntity* e = dxfr_edge_new(kDxfPolyline);
        if (!e)
            return false;
        e->u.poly.flags = closed != 0 ? 1 : 0;
        DxfVertex** vtail = &e->u.poly.vertices;
        while (!dxfr_at_end(r) && dxfr_cur(r).code == 10) {
            DxfVertex* v = dxf_alloc<DxfVertex>();
            if (!v) {
                dxf_entity_free(e);
                return false;
            }
            dxfr_take_num(r, 10, &v->x), dxfr_take_num(r, 20, &v->y);
            if (dxfr_take_num(r, 42, &v->bulge))
                v->has_bulge = 1;
            *vtail = v;
            vtail = &v->next;
        }
        e->u.poly.flags = 1;  // a boundary is closed
        if (!add(e))
            return false;
    } else {
        double count = 0;
        dxfr_take_num(r, 93, &count);
        while (!dxfr_at_end(r) && dxfr_cur(r).code == 72) {
            const int type = dxfr_int(dxfr_cur(r));
            ++r.at;
            DxfEntity* e = dxfr_hatch_edge(r, type);
            if (!e || !add(e))
                return false;
        }
    }
    (void)hatch;
    return true;
}

void dxfr_hatch(DxfrEntityReader& er)
{
    DxfrReader& r = *er.r;
    DxfEntity* e = er.e;
    e->type = kDxfHatch;
    auto& h = e->u.hatch;
    DxfEdgeLoop** tail = &h.loops;
    std::string pattern;
    for (++r.at; !r.fault && !dxfr_at_end(r) && dxfr_cur(r).code != 0;) {
        const DxfrPair& p = dxfr_cur(r);
        if (dxfr_common(er, p)) {
            ++r.at;
            continue;
        }
        switch (p.code) {
        case 2: pattern = p.value; ++r.at; break;
        case 70: h.solid = dxfr_int(p); ++r.at; break;
        case 92:
            if (!dxfr_hatch_loop(r, e, &tail))
                r.fault = 6;
            break;
        case 53:
            if (h.line_count < 3) {
                double dx = 0, dy = 0, bx = 0, by = 0;
                h.angle[h.line_count] = dxfr_num(p);
                ++r.at;
                dxfr_take_num(r, 43, &bx), dxfr_take_num(r, 44, &by);
                dxfr_take_num(r, 45, &dx), dxfr_take_num(r, 46, &dy);
                h.offset[h.line_count] = DxfPoint{dx, dy};
                ++h.line_count;
            } else {
                ++r.at;
            }
            break;
        default: ++r.at; break;
        }
    }
    h.pattern = dxf_strdup(pattern.c_str());
    if (!h.pattern)
        r.fault = 6;
    for (DxfEdgeLoop* l = h.loops; l; l = l->next)
        for (DxfEdge* edge = l->edges; edge; edge = edge->next) {
            DxfEntity* x = edge->entity;
            if (x->type == kDxfPoints)
                for (int k = 0; k < x->u.pts.count; ++k)
                    dxfr_grow_box(e, x->u.pts.points[k].x, x->u.pts.points[k].y);
            else if (x->type == kDxfPolyline)
                for (DxfVertex* v = x->u.poly.vertices; v; v = v->next)
                    dxfr_grow_box(e, v->x, v->y);
            else if (x->type == kDxfArc || x->type == kDxfCircle) {
                const DxfPoint c = x->type == kDxfArc ? x->u.arc.centre : x->u.circle.centre;
                const double rr = x->type == kDxfArc ? x->u.arc.radius : x->u.circle.radius;
                dxfr_grow_box(e, c.x - rr, c.y - rr), dxfr_grow_box(e, c.x + rr, c.y + rr);
            }
        }
}

void dxfr_leader(DxfrEntityReader& er)
{
    DxfEntity* e = er.e;
    e->type = kDxfLeader;
    e->u.leader.arrow = 1;  // an arrow unless the group says none
    std::vector<DxfPoint> points;
    dxfr_groups(er, [&](const DxfrPair& p) {
        if (p.code == 71)
            e->u.leader.arrow = dxfr_int(p);
        else if (p.code == 10)
            points.push_back(DxfPoint{dxfr_num(p), 0});
        else if (p.code == 20 && !points.empty())
            points.back().y = dxfr_num(p);
    });
    if (points.empty())
        return;
    e->u.leader.vertices = dxfr_points(static_cast<int>(points.size()));
    if (!e->u.leader.vertices) {
        er.r->fault = 6;
        return;
    }
    e->u.leader.count = static_cast<int>(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        e->u.leader.vertices[k] = points[k];
        dxfr_grow_box(e, points[k].x, points[k].y);
    }
}

// One entity from the current code-0 group; null for one that is not read
// (skipped) or after a fault.
DxfEntity* dxfr_entity(DxfrReader& r)
{
    const std::string kind = dxfr_cur(r).value;
    const int line = dxfr_cur(r).line;
    DxfEntity* e = dxf_alloc<DxfEntity>();
    if (!e) {
        r.fault = 6;
        return nullptr;
    }
    e->min_x = e->min_y = 1;
    e->max_x = e->max_y = 0;  // empty box
    e->weight = 1;
    DxfrEntityReader er{&r, e, "", "", false, {}};
    DxfPoint pts[5]{};
    double radius = 0, a0 = 0, a1 = 360;
    if (kind == "LINE" || kind == "POINT") {
        dxfr_groups(er, [&](const DxfrPair& p) {
            switch (p.code) {
            case 10: pts[0].x = dxfr_num(p); break;
            case 20: pts[0].y = dxfr_num(p); break;
            case 11: pts[1].x = dxfr_num(p); break;
            case 21: pts[1].y = dxfr_num(p); break;
            default: break;
            }
        });
        dxfr_set_points(e, pts, kind == "LINE" ? 2 : 1, 0);
    } else if (kind == "SOLID" || kind == "TRACE") {
        bool fourth = false;
        dxfr_groups(er, [&](const DxfrPair& p) {
            if (p.code >= 10 && p.code <= 13)
                pts[p.code - 10].x = dxfr_num(p), fourth |= p.code == 13;
            else if (p.code >= 20 && p.code <= 23)
                pts[p.code - 20].y = dxfr_num(p);
        });
        if (!fourth)
            pts[3] = pts[2];
        // corners 0, 1, 3, 2 run round the outline
        const DxfPoint ring[5] = {pts[0], pts[1], pts[3], pts[2], pts[0]};
        dxfr_set_points(e, ring, 5, 1);
    } else if (kind == "CIRCLE" || kind == "ARC") {
        DxfPoint c{};
        dxfr_groups(er, [&](const DxfrPair& p) {
            switch (p.code) {
            case 10: c.x = dxfr_num(p); break;
            case 20: c.y = dxfr_num(p); break;
            case 40: radius = dxfr_num(p); break;
            case 50: a0 = dxfr_num(p); break;
            case 51: a1 = dxfr_num(p); break;
            default: break;
            }
        });
        if (kind == "CIRCLE") {
            e->type = kDxfCircle;
            e->u.circle.centre = c;
            e->u.circle.radius = radius;
        } else {
            e->type = kDxfArc;
            e->u.arc.centre = c;
            e->u.arc.radius = radius;
            e->u.arc.start = DxfPoint{c.x + radius * std::cos(a0 * M_PI / 180), c.y + radius * std::sin(a0 * M_PI / 180)};
            e->u.arc.end = DxfPoint{c.x + radius * std::cos(a1 * M_PI / 180), c.y + radius * std::sin(a1 * M_PI / 180)};
        }
        dxfr_grow_box(e, c.x - radius, c.y - radius);
        dxfr_grow_box(e, c.x + radius, c.y + radius);
    } else if (kind == "ELLIPSE") {
        auto& el = e->u.ellipse;
        double ratio = 1;
        el.end = 2 * M_PI;
        dxfr_groups(er, [&](const DxfrPair& p) {
            switch (p.code) {
            case 10: el.centre.x = dxfr_num(p); break;
            case 20: el.centre.y = dxfr_num(p); break;
            case 11: el.major.x = dxfr_num(p); break;
            case 21: el.major.y = dxfr_num(p); break;
            case 40: ratio = dxfr_num(p); break;
            case 41: el.start = dxfr_num(p); break;
            case 42: el.end = dxfr_num(p); break;
            default: break;
            }
        });
        e->type = kDxfEllipse;
        const double major = std::hypot(el.major.x, el.major.y);
        el.minor = major * ratio;
        dxfr_grow_box(e, el.centre.x - major, el.centre.y - major);
        dxfr_grow_box(e, el.centre.x + major, el.centre.y + major);
    } else if (kind == "LWPOLYLINE") {
        dxfr_lwpolyline(er);
    } else if (kind == "POLYLINE") {
        dxfr_polyline(er);
    } else if (kind == "TEXT") {
        dxfr_text(er, kDxfText);
    } else if (kind == "ATTRIB" || kind == "ATTDEF") {
        dxfr_text(er, kDxfAttrib);
    } else if (kind == "MTEXT") {
        dxfr_mtext(er);
    } else if (kind == "INSERT") {
        dxfr_insert(er);
    } else if (kind == "VIEWPORT") {
        dxfr_viewport(er);
    } else if (kind == "LEADER") {
        dxfr_leader(er);
    } else if (kind == "MLINE") {
        dxfr_mline(er);
    } else if (kind == "HATCH") {
        dxfr_hatch(er);
    } else {
        dxfr_skip_object(r);
        dxf_release(e);
        return nullptr;
    }
    if (r.fault || !dxfr_complete(r, kind, line, er.seen)) {
        dxf_entity_free(e);  // damaged: the file is refused
        return nullptr;
    }
    if (er.paper && r.entities_section && e->type != kDxfViewport) {
        dxf_entity_free(e);  // the sheet's own drawing is not the board's
        return nullptr;
    }
    if (!er.layer.empty() && er.layer != "0") {
        e->layer = dxfr_layer(r.model, er.layer);
        if (!e->layer)
            r.fault = 6;
    }
    if (er.ltype == "BYBLOCK")
        e->line_type = r.model->byblock;
    else if (!er.ltype.empty() && er.ltype != "BYLAYER")
        e->line_type = dxf_line_type_find(r.model, er.ltype.c_str());
    if (e->type == kDxfPoints)
        for (int k = 0; k < e->u.pts.count; ++k)
            dxfr_grow_box(e, e->u.pts.points[k].x, e->u.pts.points[k].y);
    ++r.model->entity_count;
    return e;
}

// Entities up to ENDBLK or ENDSEC, appended to the list.
void dxfr_entity_list(DxfrReader& r, DxfEntity** head, const char* end)
{
    DxfEntity** tail = head;
    while (*tail)
        tail = &(*tail)->next;
    while (!r.fault && !dxfr_at_end(r)) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code != 0) {
            ++r.at;
            continue;
        }
        if (p.value == end || p.value == "ENDSEC" || p.value == "EOF")
            return;
        // the vertices and attributes of a polyline or insert, and the end
        // of their run, follow it: met here, the entity they belong to is
        // lost (its name damaged), and with it what they draw
        if (p.value == "VERTEX" || p.value == "SEQEND" || p.value == "ATTRIB") {
            r.fault = 14;
            r.lacking_kind = p.value;
            r.lacking_line = p.line;
            return;
        }
        if (p.value == "ATTDEF") {
            DxfEntity* a = dxfr_entity(r);
            if (a) {
                --r.model->entity_count;
                a->next = r.model->attdefs;
                r.model->attdefs = a;
            }
            continue;
        }
        if (DxfEntity* e = dxfr_entity(r)) {
            *tail = e;
            tail = &e->next;
        }
    }
}

void dxfr_blocks(DxfrReader& r)
{
    DxfBlock** tail = &r.model->blocks;
    while (*tail)
        tail = &(*tail)->next;  // after those of an earlier BLOCKS section
    ++r.at;
    while (!r.fault && !dxfr_at_end(r)) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code != 0) {
            ++r.at;
            continue;
        }
        if (p.value == "ENDSEC")
            return;
        if (p.value != "BLOCK") {
            dxfr_skip_object(r);
            continue;
        }
        DxfBlock* b = dxf_alloc<DxfBlock>();
        if (!b) {
            r.fault = 6;
            return;
        }
        b->type = kDxfBlockType;
        b->mode = kDxfModeExplode;
        std::string name, layer;
        for (++r.at; !dxfr_at_end(r) && dxfr_cur(r).code != 0; ++r.at) {
            const DxfrPair& q = dxfr_cur(r);
            switch (q.code) {
            case 2: name = q.value; break;
            case 8: layer = q.value; break;
            case 10: b->base_x = dxfr_num(q); break;
            case 20: b->base_y = dxfr_num(q); break;
            case 70: b->flags = dxfr_int(q); break;
            default: break;
            }
        }
        b->name = dxf_strdup(name.c_str());
        *tail = b;
        tail = &b->next;
        if (!b->name) {
            r.fault = 6;
            return;
        }
        if (!layer.empty() && layer != "0")
            b->layer = dxfr_layer(r.model, layer);
        dxfr_entity_list(r, &b->entities, "ENDBLK");
        if (!dxfr_at_end(r) && dxfr_cur(r).value == "ENDBLK")
            dxfr_skip_object(r);
    }
}

// Block references, block extents, multi-layer flags and drawing extents.
void dxfr_resolve(DxfrReader& r)
{
    DxfModel* m = r.model;
    auto resolve = [m](DxfEntity* list) {
        for (DxfEntity* e = list; e; e = e->next)
            if (e->type == kDxfInsert && !e->u.insert.block)
                e->u.insert.block = dxf_block_find(m, e->u.insert.block_name);
    };
    resolve(m->entities);
    for (DxfBlock* b = m->blocks; b; b = b->next) {
        resolve(b->entities);
        b->min_x = b->min_y = 1;
        b->max_x = b->max_y = 0;
        DxfLayer* first = nullptr;
        bool first_set = false;
        for (DxfEntity* e = b->entities; e; e = e->next) {
            if (e->min_x <= e->max_x) {
                if (b->min_x > b->max_x) {
                    b->min_x = e->min_x, b->max_x = e->max_x, b->min_y = e->min_y, b->max_y = e->max_y;
                } else {
                    b->min_x = std::fmin(b->min_x, e->min_x), b->max_x = std::fmax(b->max_x, e->max_x);
                    b->min_y = std::fmin(b->min_y, e->min_y), b->max_y = std::fmax(b->max_y, e->max_y);
                }
            }
            if (!first_set)
                first = e->layer, first_set = true;
            else if (e->layer != first)
                b->multi_layer = 1;
        }
    }
    if (m->min_x > m->max_x || m->min_y > m->max_y || std::fabs(m->min_x) > 1e18 || std::fabs(m->max_x) > 1e18) {
        bool any = false;
        for (DxfEntity* e = m->entities; e; e = e->next) {
            double x0 = e->min_x, y0 = e->min_y, x1 = e->max_x, y1 = e->max_y;
            if (x0 > x1)
                continue;
            if (!any) {
                m->min_x = x0, m->min_y = y0, m->max_x = x1, m->max_y = y1, any = true;
            } else {
                m->min_x = std::fmin(m->min_x, x0), m->min_y = std::fmin(m->min_y, y0);
                m->max_x = std::fmax(m->max_x, x1), m->max_y = std::fmax(m->max_y, y1);
            }
        }
        if (!any)
            m->min_x = m->min_y = m->max_x = m->max_y = 0;
    }
}

DxfModel* dxfr_model_new(AppState* app, const char* path)
{
    DxfModel* m = dxf_alloc<DxfModel>();
    if (!m)
        return nullptr;
    m->app = app;
    str_copy_n(m->path, path ? path : "", sizeof m->path);
    m->byblock = dxf_alloc<DxfLineType>();
    m->layer0 = dxf_alloc<DxfLayer>();
    if (!m->byblock || !m->layer0 || !(m->byblock->name = dxf_strdup("BYBLOCK")) ||
        !(m->layer0->name = dxf_strdup("0"))) {
        if (m->layer0 && !m->layer0->name) {
            dxf_release(m->layer0);
            m->layer0 = nullptr;
        }
        if (m->layer0)
            m->layers = m->layer0;
        dxf_model_free(m);
        return nullptr;
    }
    m->layers = m->layer0;
    m->layer0->default_number = 1;
    m->scale = 1.0;
    m->unit = 1;
    m->resolution = 1000;
    m->context_mode = 1;
    m->space_mode = 1;
    m->min_x = m->min_y = 1;
    m->max_x = m->max_y = 0;
    return m;
}

}  // namespace

DxfModel* dxf_read_memory(AppState* app, const char* data, std::uint32_t size, const char* path)
{
    DxfrReader r{nullptr, {}, 0, 0, false, {}, 0, 0};
    int bad_code = 0, bad_line = 0;
    r.fault = dxfr_split(data, size, &r.pairs, &bad_code, &bad_line);
    if (r.fault == 9 || r.fault == 11 || r.fault == 12) {
        dxf_message(r.fault, path ? path : "", bad_code, bad_line);
        return nullptr;
    }
    if (r.fault) {
        dxf_message(r.fault, path ? path : "");
        return nullptr;
    }
    r.model = dxfr_model_new(app, path);
    if (!r.model) {
        dxf_message(6, path ? path : "");
        return nullptr;
    }
    bool sections = false;
    while (!r.fault && !dxfr_at_end(r)) {
        const DxfrPair& p = dxfr_cur(r);
        if (p.code == 0 && p.value == "SECTION" && r.at + 1 < r.pairs.size() && r.pairs[r.at + 1].code == 2) {
            sections = true;
            const std::string name = r.pairs[++r.at].value;
            if (name == "HEADER") {
                dxfr_header(r);
            } else if (name == "TABLES") {
                dxfr_tables(r);
            } else if (name == "BLOCKS") {
                dxfr_blocks(r);
            } else if (name == "OBJECTS") {
                dxfr_objects(r);
            } else if (name == "ENTITIES") {
                ++r.at;
                r.entities_section = true;
                dxfr_entity_list(r, &r.model->entities, "ENDSEC");
                r.entities_section = false;
            } else {
                ++r.at;
            }
            continue;
        }
        ++r.at;
    }
    if (!r.fault && !sections)
        r.fault = 5;
    if (r.fault == 13 || r.fault == 14) {
        if (r.fault == 13)
            dxf_message(13, path ? path : "", r.lacking_kind.c_str(), r.lacking_line, r.lacking_code);
        else
            dxf_message(14, path ? path : "", r.lacking_kind.c_str(), r.lacking_line);
        dxf_model_free(r.model);
        return nullptr;
    }
    if (r.fault) {
        dxf_message(r.fault, path ? path : "");
        dxf_model_free(r.model);
        return nullptr;
    }
    dxfr_resolve(r);
    return r.model;
}

DxfModel* dxf_read_file(AppState* app, const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        dxf_message(7, path ? path : "");
        return nullptr;
    }
    std::string data;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || data.size() > 0x7fffffffU) {
        dxf_message(7, path);
        return nullptr;
    }
    return dxf_read_memory(app, data.data(), static_cast<std::uint32_t>(data.size()), path);
}
