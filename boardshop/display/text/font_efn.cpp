// EFN stroke fonts: a title line, the base height N (ascent N + 2), then one
// block per character: the code line, "F" the x origin, "W" the advance, and
// point lines "X..Y.." with "L" lifting the pen, up to "E". Points are stored
// relative to the x origin and the base line y 55.
#include "display/text/font.h"

#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr long kEfnBaseLine = 55;
// No value of a font's cell (base height, x origin, advance, point) lies
// beyond this; a larger one marks a damaged file. Within it every offset and
// extent below stays far inside 32 bits.
constexpr std::int64_t kEfnMaxValue = 1000000;

// The last read's fault and the file it read.
ImportFault g_efn_fault;
char g_efn_file[kPathSize];

// Fields of a block's lines: the code line's leading number (the quoted
// character after it is not read), the number after the letter of an "F"
// or "W" line, and a point's x and y.
constexpr FieldRecord kEfnCodeFields = {"code", 1, -1};
constexpr FieldRecord kEfnLetterFields = {nullptr, 1, 1};
constexpr FieldRecord kEfnPointFields = {"point", 2, 2};

int efn_cell_value(Fields* f, int i, const char* name, long* out)
{
    std::int64_t v = 0;
    if (!field_int_in(f, i, name, -kEfnMaxValue, kEfnMaxValue, &v))
        return 0;
    *out = long(v);
    return 1;
}

// The next line of the file into f's line; 0 at the end, -1 on a fault.
int efn_next(ImportLines* lines, Fields* f)
{
    const int got = import_lines_next(lines, f->fault);
    f->line = lines->number;
    return got;
}

// An "F" or "W" line: the letter, then one whole number, nothing after it.
int efn_letter_value(ImportLines* lines, Fields* f, char letter, const char* name, long* out)
{
    const char record[2] = {letter, '\0'};
    f->record = record;
    const int got = efn_next(lines, f);
    if (got <= 0) {
        if (got == 0)
            fields_fault(f, "the file ends before the block's %s line", record);
        f->record = nullptr;
        return 0;
    }
    const char* text = lines->text;
    const int ok = text[0] == letter ? 1 : fields_fault(f, "the block's %s line is not there", record);
    if (ok) {
        const char* value = text + 1;
        fields_set(f, &value, 1);
    }
    const int read = ok && fields_check(f, &kEfnLetterFields) && efn_cell_value(f, 0, name, out);
    f->record = nullptr;
    return read;
}

// "X%ldY%ld", each number whole.
int efn_point(Fields* f, const char* line, long* x, long* y)
{
    f->record = kEfnPointFields.kind;
    const char* after_x = line + 1;
    const char* y_mark = std::strchr(after_x, 'Y');
    const std::string x_text = y_mark ? std::string(after_x, std::size_t(y_mark - after_x)) : after_x;
    const char* texts[2] = {x_text.c_str(), y_mark ? y_mark + 1 : nullptr};
    fields_set(f, texts, y_mark ? 2 : 1);
    return fields_check(f, &kEfnPointFields) && efn_cell_value(f, 0, "x", x) && efn_cell_value(f, 1, "y", y);
}

}  // namespace

const ImportFault* font_efn_fault() { return &g_efn_fault; }

const char* font_efn_fault_file() { return g_efn_file; }

int font_efn_read(AppState* state, FontRec* font)
{
    if (!font)
        return 0;
    g_efn_fault = ImportFault{};
    str_copy_n(g_efn_file, font->file_name ? font->file_name : "", sizeof g_efn_file);
    font->state = std::uint8_t(font->state & ~kFontLoaded);
    bool have_y = false;
    long low_y = 0, high_y = 0;

    std::FILE* file = nullptr;
    for (const char* dir : {path_program_dir(), path_startup_dir(), path_home_dir()})
        if (!file)
            file = font_open_in(dir, font->file_name, "r");
    if (!file) {
        font->state |= kFontNotFound;
        return 0;
    }
    font->state |= kFontReadFailed;

    ImportLines lines;
    import_lines_open(&lines, file);
    Fields f;
    f.fault = &g_efn_fault;
    f.file = g_efn_file;
    auto fail = [&]() {
        import_lines_close(&lines);
        std::fclose(file);
        return 0;
    };
    // line 1 the title, line 2 the base height
    long n = 0;
    if (efn_next(&lines, &f) <= 0 || efn_next(&lines, &f) <= 0) {
        fields_fault(&f, "the file ends before its base height");
        return fail();
    }
    f.record = "base height";
    fields_split(&f, lines.text, FieldSyntax::kBlanks);
    if (!fields_expect(&f, 1, 1) || !efn_cell_value(&f, 0, "base height", &n))
        return fail();
    f.record = nullptr;
    std::int32_t ascent = std::int32_t(n + 2);

    if (!font->face_name) {
        char face[kPathSize];
        font_set_face_name(font, font_face_from_file(font->file_name, face, sizeof face));
    }
    if (!font_init(font, nullptr, nullptr, 32, 126, 32, ascent, 0, kFontTableSet))
        return fail();

    int got = 0;
    while ((got = efn_next(&lines, &f)) > 0) {
        f.record = kEfnCodeFields.kind;
        fields_split(&f, lines.text, FieldSyntax::kBlanks);
        std::int64_t code = 0;
        long origin = 0, advance = 0;
        if (!fields_check(&f, &kEfnCodeFields) || !field_int_in(&f, 0, "code", 32, 126, &code) ||
            !efn_letter_value(&lines, &f, 'F', "x origin", &origin) ||
            !efn_letter_value(&lines, &f, 'W', "advance", &advance))
            return fail();
        FontGlyph* glyph = font_glyph_init(font, std::uint32_t(code), std::int32_t(advance));
        GlyphStroke* stroke = nullptr;
        while ((got = efn_next(&lines, &f)) > 0) {
            const char* line = lines.text;
            if (line[0] == 'E')
                break;
            if (line[0] == 'L') {
                stroke = nullptr;
                continue;
            }
            if (line[0] != 'X')
                continue;  // another line of a block carries nothing
            long x = 0, y = 0;
            if (!efn_point(&f, line, &x, &y))
                return fail();
            if (!stroke && !(stroke = font_glyph_add_stroke(glyph, kGlyphStrokeOpen)))
                return fail();
            long sy = y - kEfnBaseLine;
            if (!vtx_append(stroke->vertices, std::int32_t(x - origin), std::int32_t(sy), 0))
                return fail();
            low_y = have_y ? std::min(low_y, sy) : sy;
            high_y = have_y ? std::max(high_y, sy) : sy;
            have_y = true;
        }
        if (got < 0)
            return fail();
    }
    import_lines_close(&lines);
    std::fclose(file);
    if (got < 0)
        return 0;  // the state stays as the table set-up left it: not loaded
    // A file without points has no y extent: its descent is 0.
    font->descent = have_y ? std::int32_t((high_y - low_y) - ascent) : 0;
    font->state = std::uint8_t((font->state & ~kFontReadFailed) | kFontLoaded);
    font_measure_capital(state, font);
    return 1;
}
