// Board Station stroke fonts: found on a fixed search path, read from their
// line-based files ("B", "H", "C", "I", "T" lines) into a FontRec of the
// design, and remembered (MentorFont) for their "B" and "H" values.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

MentorFont* g_mentor_fonts;        // loaded fonts, the last loaded first
MentorFont* g_mentor_default_font;  // the one named "std"

// Vendor folders, taken as written (the variable is not expanded), with the
// frame's path separator.
const char* const kMentorFontDirs[] = {"$MGC_HOME/pkgs/pcb_base/fonts", "$MGC_HOME/pkgs/pcb_base/fonts/unsupported"};

// True when v can be truncated into 32 bits.
bool mentor_font_fits(double v)
{
    return v > -2147483649.0 && v < 2147483648.0;
}

// The fault of the last font line that failed, for its message.
ImportFault g_mentor_font_fault;

// Field index as a number truncated toward zero into *out; false with the
// fault noted when it is missing, is not wholly a number or does not fit
// 32 bits (a damaged line).
bool mentor_font_number(Fields* f, int index, const char* name, std::int32_t* out)
{
    *out = 0;
    double v = 0;
    if (!field_real(f, index, name, &v))
        return false;
    if (!mentor_font_fits(v))
        return field_fault(f, index, name, "does not fit 32 bits");
    *out = static_cast<std::int32_t>(v);
    return true;
}

// The point of fields 1 and 2 in font units; false for a damaged line.
bool mentor_font_point(const MentorFont* font, Fields* f, std::int32_t* x, std::int32_t* y)
{
    const double s = font->h * 0.01;
    std::int32_t a = 0, b = 0;
    if (!mentor_font_number(f, 1, "x", &a) || !mentor_font_number(f, 2, "y", &b))
        return false;
    const double px = a * s * s + 0.5 * font->b * s, py = double(b) - font->b;
    if (!mentor_font_fits(px) || !mentor_font_fits(py))
        return fields_fault(f, "the point does not fit 32 bits");
    *x = static_cast<std::int32_t>(px);
    *y = static_cast<std::int32_t>(py);
    return true;
}

void mentor_font_measure(AppState* app, FontRec* record)
{
    std::int32_t widest = 0;
    for (std::uint32_t code = record->first_char; code <= record->last_char; ++code)
        if (FontGlyph* glyph = font_glyph(record, code); glyph && glyph->advance > widest)
            widest = glyph->advance;
    record->max_advance = widest;
    font_measure_capital(app, record);
}

}  // namespace

int mentor_font_line(MentorImport* import, const char* line, MentorFont* font)
{
    (void)import;
    g_mentor_font_fault = ImportFault{};
    Fields f;
    f.fault = &g_mentor_font_fault;
    fields_split(&f, line, FieldSyntax::kBlanks);
    if (fields_count(&f) == 0)
        return 0;
    const char kind[2] = {field_text(&f, 0)[0], '\0'};
    f.record = kind;
    switch (kind[0]) {
    case '#': return 0;
    case 'B': return mentor_font_number(&f, 1, "B value", &font->b) ? 0 : 1;
    case 'H': return mentor_font_number(&f, 1, "H value", &font->h) ? 0 : 1;
    case 'C': {
        font->stroke = nullptr;
        if (!mentor_font_number(&f, 1, "character code", &font->code))
            return 1;
        ++font->characters;
        font->glyph = nullptr;
        if (font->code >= 32 && font->code <= 127) {
            font->glyph = font_glyph(font->record, static_cast<std::uint32_t>(font->code));
            if (font->glyph)
                font->glyph->advance = font->h;
        }
        return 0;
    }
    case 'I':
    case 'T': {
        // the point is read whole even where no character takes it
        std::int32_t x = 0, y = 0;
        if (!mentor_font_point(font, &f, &x, &y))
            return 1;
        // a stroke before any character belongs to none: the file is damaged
        if (font->characters == 0) {
            fields_fault(&f, "a stroke before any character");
            return 1;
        }
        if (!font->glyph)
            return 0;  // a character outside 32 to 127: the font has no glyph for it
        if (kind[0] == 'I')
            font->stroke = font_glyph_add_stroke(font->glyph, kGlyphStrokeOpen);
        if (!font->stroke)
            return 1;
        return vtx_append(font->stroke->vertices, x, y, 0) ? 0 : 1;
    }
    default: return 1;
    }
}

std::string mentor_font_path(const MentorImport* import, const char* name)
{
    const char* const dirs[] = {".", kMentorFontDirs[0], kMentorFontDirs[1], import->directory, path_program_dir()};
    for (const char* dir : dirs) {
        if (!path_exists_in(name, dir))
            continue;
        char path[kPathSize];
        str_copy_n(path, dir, sizeof path);
        path_add_slash(path);
        str_append_n(path, name, sizeof path);
        return path;
    }
    return "";
}

FontRec* mentor_font_record(MentorImport* import, const char* name)
{
    AppState* app = import->state;
    if (FontRec* font = font_find_by_name(app, name))
        return font;
    FontRec* font = font_new();
    const std::string file = std::string(name) + ".efn";
    // characters 32 to 127, default 32, ascent 67, descent 33; loaded with its table set
    if (!font || !font_init(font, file.c_str(), name, 32, 127, 32, 67, 33, kFontLoaded | kFontTableSet)) {
        if (font)
            font_free(font);
        return nullptr;
    }
    font->kind = kFontEfn;
    font_list_push(app, font);
    return font;
}

int mentor_read_font(MentorImport* import, const char* name, std::FILE* file, FontRec* record)
{
    auto* font = static_cast<MentorFont*>(mem_alloc_or_die(sizeof(MentorFont)));
    std::memset(font, 0, sizeof *font);
    font->record = record;
    font->name = mentor_text_copy(name);
    mentor_progress_file(file, "Loading Font File:");
    std::string line;
    long count = 0;
    int c = 0;
    bool more = true;
    while (more && !import->abort) {
        line.clear();
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
            if (line.size() < kImportLineLimit)
                line.push_back(static_cast<char>(c));
            else
                import->line_overlong = 1;
        }
        more = c != EOF;
        if (!more && line.empty())
            break;
        ++count;
        if (mentor_font_line(import, line.c_str(), font)) {
            // a damaged field names itself; another failing line is invalid
            std::string text = "Line " + std::to_string(count) + ": ";
            text += g_mentor_font_fault.what[0] ? g_mentor_font_fault.what : "Invalid font line";
            text += "\n";
            mentor_error(import, nullptr, text.c_str());
            break;
        }
        if (!mentor_progress_step(count, font->name)) {
            mentor_cancel(import);
            break;
        }
    }
    mentor_close_file(import, file);
    mentor_progress_end();
    if (import->abort) {
        mentor_text_free(font->name);
        mem_free(font, sizeof(MentorFont));
        return 1;
    }
    font->stroke = nullptr;
    mentor_font_measure(import->state, record);
    font->next = g_mentor_fonts;
    g_mentor_fonts = font;
    if (str_icompare(name, "std") == 0)
        g_mentor_default_font = font;
    return 0;
}

int mentor_load_font(MentorImport* import, const char* name)
{
    const std::string path = mentor_font_path(import, name);
    if (path.empty())
        return 1;
    FontRec* record = mentor_font_record(import, name);
    if (!record) {
        import->abort = 1;
        return 1;
    }
    std::FILE* file = mentor_open_file(import, path.c_str(), "Font");
    if (!file)
        return 1;
    return mentor_read_font(import, name, file, record);
}

MentorFont* mentor_font_find(const char* name)
{
    for (MentorFont* font = g_mentor_fonts; font && name; font = font->next)
        if (str_icompare(font->name, name) == 0)
            return font;
    return nullptr;
}

MentorFont* mentor_font_of_record(const FontRec* record)
{
    for (MentorFont* font = g_mentor_fonts; font && record; font = font->next)
        if (font->record == record)
            return font;
    return nullptr;
}

MentorFont* mentor_font_default() { return g_mentor_default_font; }

void mentor_fonts_free()
{
    while (g_mentor_fonts) {
        MentorFont* next = g_mentor_fonts->next;
        mentor_text_free(g_mentor_fonts->name);
        mem_free(g_mentor_fonts, sizeof(MentorFont));
        g_mentor_fonts = next;
    }
    g_mentor_default_font = nullptr;
}
