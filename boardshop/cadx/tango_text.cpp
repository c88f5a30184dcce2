// Texts of a Tango PRO / ACCEL EDA import: the library's text styles (font,
// height, stroke width), text items with their justification (multi-line
// texts anchored from their extents), and fields with their values (design
// fields, today's date or time, or the field's name).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/fields.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// The halves let one integer say how far tango_make_text moves a measured text: not at all, by
// half its box or by the whole box.
struct TangoJustify {
    int keyword;
    std::uint16_t code;
    std::int8_t dx_half, dy_half;  // the offset of a multi-line text in halves of its box: 0, 1 or 2
};
// The justification keywords: their codes and the offset from the upper-left
// anchor a multi-line text is made with.
const TangoJustify kTangoJustify[] = {
    {kAkCenter, 4, 1, 1},       {kAkLeft, 5, 0, 1},         {kAkLowercenter, 20, 1, 2},
    {kAkLowerleft, 17, 0, 2},   {kAkLowerright, 18, 2, 2},  {kAkRight, 6, 2, 1},
    {kAkUppercenter, 12, 1, 0}, {kAkUpperleft, 9, 0, 0},    {kAkUpperright, 10, 2, 0},
};

const TangoJustify* tango_justify_row(int keyword)
{
    for (const TangoJustify& row : kTangoJustify)
        if (row.keyword == keyword)
            return &row;
    return nullptr;
}

int tango_text_error(AccelReader* reader, int number)
{
    accel_message(kAccelImportModule, number, kSeverityError, reader->line);
    return kAccelError;
}

// One step of a text style: the object expected next (1 at the end of the file).
int tango_style_expect(AccelReader* reader, int object, int message)
{
    const int status = accel_expect_object(reader, object);
    if (status == kAccelOk)
        return kAccelOk;
    // Any failure, the end of the file included, goes out under the caller's message number as
    // kAccelError. Callers join these calls with ||, which works because kAccelOk counts as false.
    return tango_text_error(reader, message);
}

// "TEXTSTYLEREF" and its name: the style, or null after message 212 or 210.
int tango_read_style_ref(AccelReader* reader, TangoTextStyle** style)
{
    char name[kTangoStyleNameBytes];
    if (accel_read_string(reader, name, sizeof name) != kAccelOk)
        return tango_text_error(reader, 212);
    *style = tango_find_text_style(name);
    // The lookup result is stored even when it is null, so after message 210 the caller's pointer
    // must not be used; both callers return at once.
    if (!*style)
        return tango_text_error(reader, 210);
    return kAccelOk;
}

// The value of a field named like "Current Date" or "CurDate" (1), "Current
// Time" or "CurTime" (2), or neither (0).
int tango_field_clock_kind(const char* name)
{
    const int n = str_length(name);
    if (n >= 6 && str_nicompare(name, "CurDat", 6) == 0)
        return 1;
    if (n >= 6 && str_nicompare(name, "CurTim", 6) == 0)
        return 2;
    // A two-word name needs the 12 characters of "Current Date", which also keeps name + 8 inside
    // the string. Six letters are compared, the seventh and eighth characters are passed over, and
    // the word at offset 8 decides: "Current Time" has "Time" there and gives 2.
    if (n < 12 || str_nicompare(name, "Current", 6) != 0)
        return 0;
    if (str_nicompare(name + 8, "Date", 4) == 0)
        return 1;
    if (str_nicompare(name + 8, "Time", 4) == 0)
        return 2;
    return 0;
}

// "JUSTIFY" of a text or field: an unknown keyword is reported and the
// justification stays as it was.
int tango_read_justify(AccelReader* reader, int* justify)
{
    int keyword = kAccelKeyUnknown;
    const int status = accel_read_keyword(reader, &keyword);
    if (status != kAccelOk)
        return status;
    // An unknown keyword still returns kAccelOk, so the text is made with the justification it
    // had. A failed read is passed back without a message, and the callers report it as 166 or
    // 276.
    if (tango_justify_code(keyword) == -1)
        accel_message(kAccelImportModule, 167, kSeverityError, reader->line);
    else
        *justify = keyword;
    return kAccelOk;
}

// The style a field starts with, before its own style reference replaces it: "(Default)" if there
// is one, else the head of the list, which is the style read last. Null means that no style is
// loaded.
TangoTextStyle* tango_field_style()
{
    if (TangoTextStyle* style = tango_find_text_style("(Default)"))
        return style;
    return g_tango.text_styles;
}

}  // namespace

void tango_text_styles_free()
{
    TangoTextStyle* style = g_tango.text_styles;
    while (style) {
        TangoTextStyle* next = style->next;
        mem_free(style, sizeof *style);
        style = next;
    }
    g_tango.text_styles = nullptr;
}

// Names must match exactly, letter case included. New styles are put at the head, so of two with
// the same name the one read last is found. The list keeps ownership of the record.
TangoTextStyle* tango_find_text_style(const char* name)
{
    for (TangoTextStyle* style = g_tango.text_styles; style; style = style->next)
        if (std::strcmp(style->name, name) == 0)
            return style;
    return nullptr;
}

// Reads the parts of a style in one fixed order and fails at the first that is missing. Nothing is
// allocated until all of them are read, so a failed read leaves the list as it was.
int tango_read_text_style(AccelReader* reader)
{
    char name[kTangoStyleNameBytes];
    if (accel_read_string(reader, name, sizeof name) != kAccelOk)
        return tango_text_error(reader, 181);
    int family = kAccelKeyUnknown;
    std::int32_t height = 0;
    int stroke = -1;
    if (tango_style_expect(reader, kAoFont, 182) || tango_style_expect(reader, kAoFonttype, 183) ||
        accel_skip_object(reader) != kAccelOk || tango_style_expect(reader, kAoFontfamily, 184))
        return kAccelError;
    if (accel_read_keyword(reader, &family) != kAccelOk)
        return tango_text_error(reader, 185);
    if (accel_close_object(reader) != kAccelOk || tango_style_expect(reader, kAoFontface, 186) ||
        accel_skip_object(reader) != kAccelOk || tango_style_expect(reader, kAoFontheight, 187))
        return kAccelError;
    if (accel_read_number(reader, &height) != kAccelOk)
        return tango_text_error(reader, 188);
    if (accel_close_object(reader) != kAccelOk || tango_style_expect(reader, kAoStrokewidth, 189))
        return kAccelError;
    if (accel_read_width_aperture(reader, &stroke) != kAccelOk)
        return tango_text_error(reader, 190);
    // the rest of the stroke width, of the font and of the style
    if (accel_close_object(reader) != kAccelOk || accel_skip_object(reader) != kAccelOk ||
        accel_skip_object(reader) != kAccelOk)
        return kAccelError;
    AppState* app = reader->app;
    // Only the serif family selects roman.efn; every other family gets simple.efn. A font that
    // cannot be loaded costs a warning, and the style then uses the font of the program's
    // settings.
    FontRec* font = font_get(app, family == kAkSerif ? "roman.efn" : "simple.efn");
    if (!font || !font_load_glyphs(app, font)) {
        accel_message(kAccelImportModule, 191, kSeverityWarning, reader->line);
        font = app->settings->text_style.font;
    }
    auto* style = static_cast<TangoTextStyle*>(mem_alloc(sizeof(TangoTextStyle)));
    if (!style) {
        accel_message(kAccelImportModule, 192, kSeverityNoMemory);
        return kAccelNoMemory;
    }
    str_copy_n(style->name, name, sizeof style->name);
    style->stroke_aperture = stroke;
    style->height = height;
    style->font = font;
    style->next = g_tango.text_styles;
    g_tango.text_styles = style;
    return kAccelOk;
}

int tango_justify_code(int keyword)
{
    const TangoJustify* row = tango_justify_row(keyword);
    return row ? row->code : -1;
}

// A text on one line, or one anchored upper-left, is added once with its final style. Any other
// multi-line text is added upright from its upper-left corner, measured, and moved so that the
// wanted point of its box lies on x, y. The caller's style is changed on the way, so both callers
// pass a local copy of the template.
int tango_make_text(AppState* app, std::int32_t x, std::int32_t y, const char* text, TangoTextStyle* text_style,
                    TextStyle* style, ListHead* list, LayerRec* layer, int justify, int mirrored, double rotation,
                    int line, int indexed)
{
    (void)line;
    style->font = text_style->font;
    style->height = text_style->height;
    style->char_space = text_style->height / 4;
    const DrawAttr attr{layer, text_style->stroke_aperture, 1, -1};
    // the four characters backslash r backslash n are one line break
    std::string value;
    bool multi = false;
    // The break is spelled with four printed characters, so A\r\nB becomes A, a carriage return
    // and B. p moves 3 here and 1 in the loop head. strncmp stops at the closing zero, so a
    // backslash at the end is compared without reading past it.
    for (const char* p = text; *p; ++p) {
        if (std::strncmp(p, "\\r\\n", 4) == 0) {
            value += '\r';
            multi = true;
            p += 3;
        } else {
            value += *p;
        }
    }
    const int code = tango_justify_code(justify);
    // Upper-left needs no offset, so it goes the direct way even with several lines.
    const bool direct = !multi || justify == kAkUpperleft;
    if (direct) {
        if (code != -1)
            style->just = std::uint16_t(code);
        style->angle = rotation;
        if (mirrored)
            style->flags |= kStyleMirror;
    } else {
        // 9 is the code of the kAkUpperleft row. Angle and mirroring are held back because the box
        // has to be measured on the upright text; a turned one would give other extents.
        style->just = 9;
        style->angle = 0.0;
        style->flags &= std::uint8_t(~kStyleMirror);
    }
    Item* item = itm_add_text(app, list, value.c_str(), x, y, x, y, style, &attr, nullptr, indexed);
    if (!item)
        return kAccelNoMemory;
    if (direct)
        return kAccelOk;
    Box box{};
    itm_extents(&box, app, item);
    // dx is minus the width and dy plus the height, the move that brings the lower-right corner
    // onto the anchor. For a box 1000 wide and 400 high, kAkLowerright moves by -1000 and 400,
    // kAkCenter by -500 and 200, kAkLeft by 0 and 200.
    std::int32_t dx = box.minx - box.maxx, dy = box.maxy - box.miny;
    const TangoJustify* row = tango_justify_row(justify);
    // Without a table row the offset is that of kAkLowerright.
    const int dx_half = row ? row->dx_half : 2, dy_half = row ? row->dy_half : 2;
    std::int32_t ox = dx_half == 2 ? dx : dx_half == 1 ? dx / 2 : 0;
    const std::int32_t oy = dy_half == 2 ? dy : dy_half == 1 ? dy / 2 : 0;
    double turn = rotation;
    if (mirrored) {
        // A mirrored text runs the other way from its anchor, so the x offset changes sign and the
        // turn reverses.
        turn = -turn;
        ox = -ox;
    }
    DbPoint offset{ox, oy};
    // The offset was measured on the upright text and has to turn with it. An angle within
    // 0.000001 of zero leaves it exact.
    if (turn >= 0.000001 || turn <= -0.000001)
        offset = geo_rotate_deg(ox, oy, turn);
    style->angle = rotation;
    if (mirrored)
        style->flags |= kStyleMirror;
    const std::int32_t nx = x + offset.x, ny = y + offset.y;
    // The justification stays 9, because the moved point now carries the wanted anchor. Setting
    // the file's own code here as well would shift the text twice.
    itm_text_update(app, item, nx, ny, nx, ny, style);
    return kAccelOk;
}

// Point, string and style reference must come first, in this order. The objects after them may
// come in any order or be absent, and of two alike the later one counts.
int tango_read_text(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    TextStyle style = g_tango.text_template;
    int justify = kAkLowerleft, mirrored = 0;
    double rotation = 0.0;
    std::int32_t x = 0, y = 0;
    int status = accel_expect_object(reader, kAoPt);
    if (status != kAccelOk)
        return status;
    if (accel_read_point(reader, &x, &y) != kAccelOk || accel_close_object(reader) != kAccelOk)
        return kAccelError;
    char text[kAccelTextBytes + 1];
    if (accel_read_string(reader, text, sizeof text) != kAccelOk)
        return kAccelError;
    if (accel_expect_object(reader, kAoTextstyleref) != kAccelOk)
        return tango_text_error(reader, 213);
    TangoTextStyle* text_style = nullptr;
    if (tango_read_style_ref(reader, &text_style) != kAccelOk)
        return kAccelError;
    const int line = reader->line;
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return kAccelError;
        status = kAccelOk;
        switch (object) {
        // The extent in the file is accepted but not used.
        case kAoExtent: break;
        case kAoIsflipped: status = accel_read_bool(reader, &mirrored); break;
        case kAoJustify: status = tango_read_justify(reader, &justify); break;
        case kAoRotation: status = accel_read_angle(reader, &rotation); break;
        default: return tango_text_error(reader, 166);
        }
        if (status != kAccelOk)
            return tango_text_error(reader, 166);
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    return tango_make_text(reader->app, x, y, text, text_style, &style, list, layer, justify, mirrored, rotation, line,
                           indexed);
}

// A recorded value wins over the clock, and a name that is neither stands for itself. The result
// lies in one static buffer that the next call overwrites, so it must be used or copied before
// then.
const char* tango_field_value(const char* name)
{
    static char value[kAccelTextBytes + 1];
    if (const char* recorded = cad_field_value(name))
        return str_copy_n(value, recorded, sizeof value);
    const int kind = tango_field_clock_kind(name);
    if (kind == 0)
        return str_copy_n(value, name, sizeof value);
    const std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    str_copy_n(stamp, std::ctime(&now), sizeof stamp);
    // "Thu Dec 31 04:50:48 2026" and a line end: weekday, month, day, time, year
    if (char* end = std::strchr(stamp, '\n'))
        *end = '\0';
    Fields words;
    fields_split(&words, stamp, FieldSyntax::kBlanks);
    // For the stamp shown above, words 0, 1, 2 and 4 give the date "Thu Dec 31, 2026", and word 3
    // gives the time "04:50:48".
    if (kind == 1)
        str_format(value, sizeof value, "%s %s %s, %s", field_text(&words, 0), field_text(&words, 1),
                   field_text(&words, 2), field_text(&words, 4));
    else
        str_copy_n(value, field_text(&words, 3), sizeof value);
    return value;
}

// Makes an ordinary text from tango_field_value. A field without a name or point makes no text and
// does not by itself fail the import.
int tango_read_field(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed)
{
    TangoTextStyle* text_style = tango_field_style();
    if (!text_style)
        return accel_skip_object(reader);
    TextStyle style = g_tango.text_template;
    // 17 is the code of kAkLowerleft, the default that justify gets below.
    style.just = 17;
    style.angle = 0.0;
    char name[kAccelTextBytes + 1];
    std::int32_t x = 0, y = 0;
    // the name and the point come first, else the field is passed over
    if (accel_read_string(reader, name, sizeof name) != kAccelOk)
        return accel_close_object(reader);
    int first = kAccelObjUnknown;
    const int found = accel_next_object(reader, &first);
    if (found == kAccelUnexpected)
        return kAccelOk;
    if (found != kAccelOk)
        return kAccelError;
    // Two skips are needed: the first passes over the object just opened, the second over the rest
    // of the field around it.
    if (first != kAoPt)
        return accel_skip_object(reader) != kAccelOk ? kAccelError : accel_skip_object(reader);
    if (accel_read_point(reader, &x, &y) != kAccelOk || accel_close_object(reader) != kAccelOk)
        return kAccelError;
    const int line = reader->line;
    int justify = kAkLowerleft, mirrored = 0;
    double rotation = 0.0;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = accel_next_object(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        switch (object) {
        case kAoIsflipped: status = accel_read_bool(reader, &mirrored); break;
        case kAoJustify: status = tango_read_justify(reader, &justify); break;
        case kAoRotation: status = accel_read_angle(reader, &rotation); break;
        // A named style replaces the one from tango_field_style, but an unknown name fails the
        // field instead of falling back.
        case kAoTextstyleref:
            if (tango_read_style_ref(reader, &text_style) != kAccelOk)
                return kAccelError;
            break;
        default: return tango_text_error(reader, 276);
        }
        if (status != kAccelOk)
            return tango_text_error(reader, 276);
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    return tango_make_text(reader->app, x, y, tango_field_value(name), text_style, &style, list, layer, justify,
                           mirrored, rotation, line, indexed);
}
