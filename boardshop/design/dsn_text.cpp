// Text records ("TEXT2", "VARIABLE_TEXT", the older "TEXT" and the "TEXT_"
// attribute records), the "*REFDES"/"*DEVNAME" text sections and the
// "*TSTYLE" section of numbered text styles.
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"

namespace {

// A text record's text: the reader keeps at most this much (with the
// terminator) and drops the rest of a longer line.
constexpr int kTxtRecordChars = 4096;
constexpr std::int32_t kTxtStrokeApertureSize = 127000;  // 10 mil

struct TxtNumbered {
    int number;
    TextStyle* style;  // one reference held
};

std::vector<TxtNumbered> g_txt_table;
TextStyle g_txt_current = {nullptr, nullptr, nullptr, 0, 0, 0, 5, 0.0, 0.0, 1.0, 0, 0, 0};
int g_txt_old_conversion = 0;

int txt_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

int txt_is_stroke_font(FontRec* font) { return font && font_type_of_file(font->file_name) == kFontEfn; }

TextStyle* txt_share(AppState* app, const TextStyle* s)
{
    FontRec* font = s->font ? s->font : (app->settings ? app->settings->text_style.font : nullptr);
    return style_get(app, font, s->height, s->char_space, s->line_space, s->angle, s->slant, s->x_scale, s->just,
                     s->flags);
}

// Reads the rest of the record's line: from the first quote, with the
// escapes, cut at the last quote. 0 when the line holds no quote. What
// stands after the closing quote goes to *tail, blanks round it dropped.
int txt_read_quoted_line(std::FILE* stream, char* out, int size, std::string* tail)
{
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '"' && c != '\n') {
    }
    if (c != '"')
        return 0;
    int n = 0;
    int last_quote = -1;
    tail->clear();
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
        if (c == '\r')
            continue;
        if (c == '\\') {
            int d = std::fgetc(stream);
            if (d == 'r')
                c = '\r';
            else if (d == '\\')
                c = '\\';
            else if (d == EOF || d == '\n')
                break;
            else
                continue;
        } else if (c == '"') {
            last_quote = n;
            tail->clear();
        } else if (last_quote >= 0 && tail->size() < 64) {
            tail->push_back(char(c));
        }
        if (n < size - 1)
            out[n++] = char(c);
    }
    out[n] = '\0';
    if (last_quote < 0)
        return 0;
    if (last_quote < size)
        out[last_quote] = '\0';
    while (!tail->empty() && (tail->back() == ' ' || tail->back() == '\t'))
        tail->pop_back();
    while (!tail->empty() && (tail->front() == ' ' || tail->front() == '\t'))
        tail->erase(0, 1);
    return 1;
}

int txt_write_escaped(std::FILE* stream, const char* text)
{
    for (const char* p = text ? text : ""; *p; ++p) {
        int failed;
        if (*p == '\r')
            failed = std::fputs("\\r", stream) == EOF;
        else if (*p == '\\')
            failed = std::fputs("\\\\", stream) == EOF;
        else
            failed = std::fputc(*p, stream) == EOF;
        if (failed)
            return 1;
    }
    return 0;
}

int txt_style_number(AppState* app, TextStyle* style)
{
    int n = 1;
    for (TextStyle* s = style_list_first(app); s; s = s->next, ++n)
        if (s == style)
            return n;
    return 0;
}

FontRec* txt_font_of_file(AppState* app, const char* file_name)
{
    FontRec* font = nullptr;
    if (font_type_of_file(file_name) == kFontTrueType)
        font = dsn_font_map_find(file_name);
    if (!font)
        font = font_get(app, file_name);
    if (!font)
        font = font_find_simple(app);
    if (font && app->settings && app->settings->refresh_fonts)
        font_load_glyphs(app, font);
    return font;
}

}  // namespace

void dsn_text_load_reset()
{
    g_txt_table.clear();
    g_txt_current = TextStyle{nullptr, nullptr, nullptr, 0, 0, 0, 5, 0.0, 0.0, 1.0, 0, 0, 0};
    g_txt_old_conversion = 0;
}

void dsn_text_set_old_conversion(int on) { g_txt_old_conversion = on ? 1 : 0; }
int dsn_text_old_conversion() { return g_txt_old_conversion; }

TextStyle* dsn_text_style_by_number(int number)
{
    for (const TxtNumbered& entry : g_txt_table)
        if (entry.number == number)
            return entry.style;
    return nullptr;
}

int dsn_read_text_attribute(const char* keyword, std::FILE* stream)
{
    std::int32_t v = 0;
    double d = 0.0;
    TextStyle& s = g_txt_current;
    if (std::strcmp(keyword, dsn_keyword(DK_TEXT_JUST)) == 0) {
        if (dsn_read_int(stream, &v)) {
            if (g_txt_old_conversion && (v & 0x10))
                v = (v & ~0x10) | 0x20;
            s.just = std::uint16_t(v);
        }
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_HEIGHT)) == 0) {
        if (dsn_read_int(stream, &v))
            s.height = g_txt_old_conversion ? std::int32_t(std::int64_t(v) * 16 / 11) : v;
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_CSPACE)) == 0) {
        if (dsn_read_int(stream, &v))
            s.char_space = v;
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_LSPACE)) == 0) {
        if (dsn_read_int(stream, &v))
            s.line_space = v;
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_VIS)) == 0) {
        if (dsn_read_int(stream, &v))
            s.flags = std::uint8_t(v ? s.flags | kStyleVisible : s.flags & ~kStyleVisible);
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_ANGLE)) == 0) {
        if (dsn_read_angle(stream, &d))
            s.angle = d;
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_MIRROR)) == 0) {
        if (dsn_read_int(stream, &v))
            s.flags = std::uint8_t(v ? s.flags | kStyleMirror : s.flags & ~kStyleMirror);
    } else if (std::strcmp(keyword, dsn_keyword(DK_TEXT_FIT)) == 0) {
        if (dsn_read_int(stream, &v))
            s.just = std::uint16_t(v ? s.just | kStyleFitted : s.just & ~kStyleFitted);
    } else {
        return 0;
    }
    return 1;
}

int dsn_read_text_record(AppState* app, ListHead* list, std::FILE* stream, int keyword, int index, int read_number,
                         int variable, NetRec* owner, int mode)
{
    std::int32_t number = 0;
    int numbered = keyword != DK_TEXT;
    // a style number or a corner that does not read is a fault of the load:
    // nothing is made of the record (a style made for it would outlive the
    // refused load)
    if (numbered && !dsn_read_int(stream, &number))
        return 0;
    std::int32_t p[4] = {0, 0, 0, 0};
    if (dsn_read_ints(stream, p, 4) != 4)
        return 0;
    static char text[kTxtRecordChars];
    std::string tail;
    if (!txt_read_quoted_line(stream, text, kTxtRecordChars, &tail)) {
        dsn_fault(stream, "%s record: the quoted text is missing", dsn_keyword(keyword));
        return 0;
    }
    // a record of a graphic section ends with its step-and-repeat number,
    // one in a text section with the quote
    std::int32_t sr = 0;
    if (read_number ? !field_parse_int32(tail, kFieldIntegerStrict, &sr) : !tail.empty()) {
        dsn_fault(stream, "%s record: \"%.40s\" after the text is not %s", dsn_keyword(keyword), tail.c_str(),
                  read_number ? "a step-and-repeat number" : "part of the record");
        return 0;
    }
    DsnItemReader* r = dsn_item_reader();
    DrawAttr attr = r->attr;
    TextStyle* numbered_style = numbered ? dsn_text_style_by_number(number) : nullptr;
    if (numbered && number != 0 && !numbered_style && !g_txt_table.empty()) {
        // the writer numbers every style it writes and gives 0 to a text
        // whose style it did not: a number the table lacks is a style
        // record lost, and the text would change its size and font
        dsn_fault(stream, "%s record: the text style %ld is not in the file's text styles", dsn_keyword(keyword),
                  long(number));
        return 0;
    }
    // A record naming no style of the table takes the current attributes.
    const TextStyle* source = numbered_style ? numbered_style : &g_txt_current;
    if (numbered_style && txt_is_stroke_font(numbered_style->font) && attr.width >= 0) {
        attr.width = -1;
        attr.dcode = apt_table_find_or_add_shape(app->apertures, 1, kTxtStrokeApertureSize, kTxtStrokeApertureSize,
                                                 0.0, "", cap_library(app, 0));
    }
    TextStyle* style = txt_share(app, source);
    Item* item;
    if (r->sym_des) {
        DrawAttrEx ex;
        dsn_item_reader_ex(&ex);
        ex.dcode = attr.dcode;
        ex.width = attr.width;
        item = itm_add_text_ex(app, list, text, p[0], p[1], p[2], p[3], style, &ex);
    } else {
        item = itm_add_text(app, list, text, p[0], p[1], p[2], p[3], style, &attr, owner, index);
    }
    if (!item)
        return 0;
    if (variable)
        itm_text_set_variable(item, 1);
    itm_set_sr(item, read_number ? dsn_check_sr_ref(sr) : 0);
    if (mode == 0 && read_number)
        itm_set_group(item, r->group);
    return 1;
}

int dsn_write_text_record(AppState* app, Item* item, std::FILE* stream, int with_number)
{
    int keyword = itm_text_is_variable(item) ? DK_VARIABLE_TEXT : DK_TEXT2;
    DbPoint o = itm_text_origin(item);
    DbPoint q = itm_text_point2(item);
    if (dsn_printf(stream, "%s %d %ld %ld %ld %ld \"", dsn_keyword(keyword), txt_style_number(app, itm_text_style(item)),
                   long(o.x), long(o.y), long(q.x), long(q.y)) ||
        txt_write_escaped(stream, itm_text_string(item)) || dsn_printf(stream, "\""))
        return 1;
    if (with_number)
        return dsn_printf(stream, " %d", itm_sr(item));
    return 0;
}

int dsn_read_text_section(AppState* app, ListHead* list, std::FILE* stream, int mode)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (txt_is(word, DK_S_END_TEXT))
            return 1;
        if (dsn_item_attribute_record(app, word, stream, mode))
            continue;
        if (std::strncmp(word, "TEXT_", 5) == 0)
            dsn_read_text_attribute(word, stream);
        else if (txt_is(word, DK_TEXT2))
            dsn_read_text_record(app, list, stream, DK_TEXT2, 0, 0, 0, nullptr, mode);
        else if (txt_is(word, DK_VARIABLE_TEXT))
            dsn_read_text_record(app, list, stream, DK_VARIABLE_TEXT, 0, 0, 1, nullptr, mode);
        else if (txt_is(word, DK_TEXT))
            dsn_read_text_record(app, list, stream, DK_TEXT, 0, 0, 0, nullptr, mode);
    }
    return 0;
}

int dsn_write_text_section(AppState* app, int keyword, ListHead* list, std::FILE* stream)
{
    Item* item = itm_first(list);
    if (!item)
        return 0;
    if (dsn_write_head(stream, keyword))
        return 1;
    for (; item; item = itm_next(item)) {
        if (dsn_write_item_attributes(stream, item))
            return 1;
        if (itm_kind(item) == 16 && dsn_write_text_record(app, item, stream, 0))
            return 1;
        if (dsn_printf(stream, "\n"))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_TEXT);
}

namespace {

struct TxtStyleRecord {
    std::int32_t number;
    FontRec* font;
    std::int32_t height, cs, ls, just, flags;
    double angle, slant, x_scale;
};

// The styles of the records, made last record first: a new style goes to the
// head of the design's list. A style that was there already (one that an
// earlier section shared) is moved to the head as well, so the list starts
// in the section's order and a save writes the numbers it read.
int txt_make_styles(AppState* app, const std::vector<TxtStyleRecord>& records)
{
    std::vector<TxtNumbered> made;
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        TextStyle* style = style_get(app, r->font, r->height, r->cs, r->ls, r->angle, r->slant, r->x_scale, r->just,
                                     r->flags);
        if (!style)
            return 0;
        style_move_first(app, style);
        made.push_back(TxtNumbered{r->number, style});
    }
    g_txt_table.insert(g_txt_table.end(), made.rbegin(), made.rend());
    return 1;
}

}  // namespace

int dsn_read_text_styles(AppState* app, std::FILE* stream)
{
    char word[128];
    char font_name[128];
    std::vector<TxtStyleRecord> records;
    while (dsn_read_word(stream, word, sizeof word)) {
        if (txt_is(word, DK_S_END_TSTYLE))
            return txt_make_styles(app, records) ? 1 : 2;
        int current = txt_is(word, DK_TEXTSTYLE3);
        if (!current && !txt_is(word, DK_TEXTSTYLE2)) {
            // a style record whose keyword is spoilt would be dropped
            dsn_record_unknown(stream, word);
            continue;
        }
        // both forms hold ten fields after the keyword, the font's file
        // name last: a record short of one would be dropped
        static const DsnRecordShape kTxtStyleShapes[] = {{DK_TEXTSTYLE3, 10, 10, 0, 0}, {DK_TEXTSTYLE2, 10, 10, 0, 0}};
        if (!dsn_record_check_shape(stream, word, &kTxtStyleShapes[current ? 0 : 1]))
            return 2;
        std::int32_t number = 0, height = 0, cs = 0, ls = 0, just = 0, flags = 0;
        double angle = 0.0, slant = 0.0, x_scale = 1.0;
        if (current) {
            std::int32_t a[4];
            if (dsn_read_coords(stream, a, 4) != 4 || !dsn_read_angle(stream, &angle) || !dsn_read_real(stream, &slant) ||
                !dsn_read_real(stream, &x_scale) || dsn_read_ints(stream, &just, 1) != 1 ||
                dsn_read_ints(stream, &flags, 1) != 1)
                continue;
            number = a[0];
            height = a[1];
            cs = a[2];
            ls = a[3];
        } else {
            std::int32_t a[6];
            std::int32_t mirror = 0, fit = 0;
            if (dsn_read_coords(stream, a, 6) != 6 || !dsn_read_angle(stream, &angle) ||
                dsn_read_ints(stream, &mirror, 1) != 1 || dsn_read_ints(stream, &fit, 1) != 1)
                continue;
            number = a[0];
            just = a[1];
            height = a[2];
            cs = a[3];
            ls = a[4];
            flags = (a[5] ? kStyleVisible : 0) | (mirror ? kStyleMirror : 0);
            if (fit)
                just |= kStyleFitted;
        }
        if (!dsn_read_word(stream, font_name, sizeof font_name))
            break;
        FontRec* font = txt_font_of_file(app, font_name);
        if (!current && font_type_of_file(font_name) == kFontEfn) {
            g_txt_old_conversion = 1;
            ls -= std::int32_t(std::int64_t(height) * 5 / 11);
            if (ls < 0)
                ls = 0;
            height = std::int32_t(std::int64_t(height) * 16 / 11);
            if (just & 0x10)
                just = (just & ~0x10) | 0x20;
        }
        records.push_back(TxtStyleRecord{number, font, height, cs, ls, just, flags, angle, slant, x_scale});
    }
    // the end of the file: the styles read so far stay
    return txt_make_styles(app, records) ? 0 : 2;
}

int dsn_write_text_styles(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_TSTYLE))
        return 1;
    int n = 1;
    for (TextStyle* s = style_list_first(app); s; s = s->next, ++n) {
        const char* font = s->font && s->font->file_name ? s->font->file_name : "SIMPLE.EFN";
        if (dsn_printf(stream, "%s %d %ld %ld %ld %lf %lf %lf %d %d %s\n", dsn_keyword(DK_TEXTSTYLE3), n,
                       long(s->height), long(s->char_space), long(s->line_space), s->angle, s->slant, s->x_scale,
                       int(s->just), int(s->flags), font))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_TSTYLE);
}

int dsn_release_text_styles(AppState* app)
{
    for (TxtNumbered& entry : g_txt_table) {
        TextStyle* style = entry.style;
        if (!style)
            continue;
        if (style->ref_count <= 1) {
            style_unlink(app, style);
            style_free(app, style);
        } else {
            --style->ref_count;
        }
    }
    g_txt_table.clear();
    return 1;
}
