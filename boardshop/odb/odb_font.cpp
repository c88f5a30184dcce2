// The fonts file: sizes, characters and strokes read and written, and the
// design stroke font built from them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb_font.h"

namespace {

constexpr std::uint32_t kOdbFontBlank = 32;
constexpr std::int32_t kOdbFontAscent = 3810000;   // 0.3 inch
constexpr std::int32_t kOdbFontDescent = 1905000;  // 0.15 inch
constexpr std::uint8_t kOdbFontInitState = 4;

void odb_font_unknown(OdbRecordFile* file, OdbName* token)
{
    char text[kOdbNameMax + 40];
    std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token->c_str());
    file->report_error(text);
    file->skip_line();
    file->read_record_name(token);
}

}  // namespace

void OdbFontStroke::Clear()
{
    xs = ys = xe = ye = 0;
    polarity = 0;
    shape = 1;
    width = 0;
}

int OdbFontStroke::Write(OdbRecordFile* file)
{
    file->write_cstr("LINE");
    file->write_point(xs, ys);
    file->write_point(xe, ye);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_flag_char(shape, 'R', 'S', false);
    file->write_real(width);
    file->line_end();
    return 1;
}

int OdbFontStroke::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&xs, &ys);
    file->get_point_field(&xe, &ye);
    file->get_flag(&polarity, 'N', 'P');
    file->get_flag(&shape, 'R', 'S');
    file->get_coord_field(&width);
    return file->read_record_name(token);
}

void OdbFontChar::Clear()
{
    character = 0;
    strokes.Clear();
}

int OdbFontChar::Write(OdbRecordFile* file)
{
    file->line_end();
    file->printf("CHAR %c\n", char(character));
    OdbEach<OdbFontStroke> each(strokes);
    while (OdbFontStroke* stroke = each.Next())
        stroke->Write(file);
    file->write_cstr("ECHAR");
    file->line_end();
    return 1;
}

int OdbFontChar::Read(OdbRecordFile* file, OdbName* token)
{
    char ch = 0;
    file->read_char(&ch);
    character = static_cast<std::uint8_t>(ch);
    file->read_record_name(token);
    while (!token->empty()) {
        if (token->equals("ECHAR"))
            return file->read_record_name(token);
        if (!token->equals("LINE")) {
            odb_font_unknown(file, token);
            continue;
        }
        OdbFontStroke* stroke = new OdbFontStroke;
        if (!stroke) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        strokes.Add(stroke);
        stroke->Read(file, token);
    }
    file->report_error("Missing ECHAR in font character definition");
    return 0;
}

double OdbFontChar::LineWidth() const
{
    const auto* first = static_cast<const OdbFontStroke*>(strokes.first());
    return first ? first->width : kOdbDefaultLineWidth;
}

OdbFontFile::OdbFontFile(const OdbFontFile& other)
    : OdbCloneable(other), xsize(other.xsize), ysize(other.ysize), offset(other.offset), chars(other.chars)
{
}

void OdbFontFile::Clear()
{
    xsize = ysize = offset = 0;
    chars.Clear();
    design_font = nullptr;
}

long OdbFontFile::LineCount() const
{
    long lines = 3;
    OdbEach<OdbFontChar> each(chars);
    while (OdbFontChar* ch = each.Next())
        lines += ch->LineCount();
    return lines;
}

int OdbFontFile::Write(OdbRecordFile* file)
{
    file->printf("XSIZE %.4f\nYSIZE %.4f\nOFFSET %.4f\n", xsize, ysize, offset);
    OdbEach<OdbFontChar> each(chars);
    while (OdbFontChar* ch = each.Next())
        ch->Write(file);
    return 1;
}

int OdbFontFile::Read(OdbRecordFile* file, OdbName* token)
{
    while (!token->empty()) {
        double* size = token->equals("XSIZE") ? &xsize
                     : token->equals("YSIZE") ? &ysize
                     : token->equals("OFFSET") ? &offset
                                               : nullptr;
        if (size) {
            file->get_coord_field(size);
            file->read_record_name(token);
            continue;
        }
        if (!token->equals("CHAR")) {
            odb_font_unknown(file, token);
            continue;
        }
        OdbFontChar* ch = new OdbFontChar;
        if (!ch) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        chars.Add(ch);
        ch->Read(file, token);
    }
    return 1;
}

double OdbFontFile::LineWidth() const
{
    const auto* first = static_cast<const OdbFontChar*>(chars.first());
    return first ? first->LineWidth() : kOdbDefaultLineWidth;
}

FontRec* OdbFontFile::DesignFont(AppState* app)
{
    if (design_font)
        return design_font;
    FontRec* font = font_new();
    if (!font)
        return nullptr;
    font->state &= std::uint8_t(~kFontLoaded);
    // Characters are unsigned bytes in any order: the range runs from the
    // lowest to the highest, and a character defined twice keeps its first
    // definition.
    std::uint32_t first = 255, last = 0;
    OdbEach<OdbFontChar> scan(chars);
    while (OdbFontChar* ch = scan.Next()) {
        first = std::min<std::uint32_t>(first, ch->character);
        last = std::max<std::uint32_t>(last, ch->character);
    }
    if (chars.is_empty())
        first = last = kOdbFontBlank;
    const bool lowered = first > kOdbFontBlank;
    if (lowered)
        first = kOdbFontBlank;
    if (!font_init(font, kFontFileName, kFontName, first, last, kOdbFontBlank, kOdbFontAscent, kOdbFontDescent,
                   kOdbFontInitState)) {
        font_free(font);
        return nullptr;
    }
    const std::int32_t width = to_db(xsize);
    std::vector<bool> made(256, false);
    bool ok = true;
    OdbEach<OdbFontChar> each(chars);
    while (OdbFontChar* ch = each.Next()) {
        if (made[ch->character])
            continue;
        made[ch->character] = true;
        FontGlyph* glyph = font_glyph_init(font, ch->character, width);
        if (!glyph) {
            ok = false;
            break;
        }
        OdbEach<OdbFontStroke> strokes(ch->strokes);
        while (OdbFontStroke* s = strokes.Next()) {
            GlyphStroke* stroke = font_glyph_add_stroke(glyph, kGlyphStrokeOpen);
            if (!stroke) {
                ok = false;
                break;
            }
            vtx_append(stroke->vertices, to_db(s->xs), to_db(s->ys), 0);
            vtx_append(stroke->vertices, to_db(s->xe), to_db(s->ye), 0);
        }
        if (!ok)
            break;
    }
    if (ok && lowered && !font_glyph_init(font, kOdbFontBlank, width))
        ok = false;
    if (!ok) {
        font_free(font);
        return nullptr;
    }
    font->state |= kFontLoaded;
    font_list_push(app, font);
    design_font = font;
    return font;
}
