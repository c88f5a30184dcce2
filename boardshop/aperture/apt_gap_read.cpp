// The aperture line text of an aperture and the readers of the records of a GAP file's (and a design file's)
// aperture section: "%d  %s", a D-code and an aperture line text in
// database units, each made into an aperture of the table.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/fields.h"

namespace {

constexpr int kGapLineMax = 511;
constexpr int kGapUnitDb = 3;
constexpr int kGapOutOfRange = 18;
constexpr int kGapUnparsed = 2;
constexpr int kGapFamilyCustom = 6;

// the message with "%i" replaced by the D-code
std::string gapr_message(const char* message, int dcode)
{
    std::string text = message ? message : "";
    std::size_t at = text.find("%i");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(dcode));
    return text;
}

// one record: 1 read and parsed, 0 read but not parsed, -1 none; rec and
// dcode filled when read. The D-code is the record's first field, whole: a
// record that begins with something else is none (the section's end word)
// and is left unread; one whose first field only begins like a number is
// read and does not parse.
int gapr_read_record(std::FILE* stream, ApertureLineRec* rec, int* dcode)
{
    int c = std::fgetc(stream);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(stream);
    if (c == EOF || !(std::isdigit(c) || c == '-' || c == '+')) {
        if (c != EOF)
            std::ungetc(c, stream);
        return -1;
    }
    std::ungetc(c, stream);
    char line[kGapLineMax + 1];
    if (!std::fgets(line, int(sizeof line), stream))
        return -1;
    if (!std::strchr(line, '\n')) {
        // the rest of an over-long line is passed over
        for (int d = std::fgetc(stream); d != EOF && d != '\n'; d = std::fgetc(stream)) {
        }
    }
    // the line end, CR LF or LF, is not part of the text
    std::size_t len = std::strlen(line);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
        line[--len] = '\0';
    std::size_t code_end = 0;
    while (code_end < len && line[code_end] != ' ' && line[code_end] != '\t')
        ++code_end;
    std::int32_t value = 0;
    apl_clear(rec);
    if (!field_parse_int32(std::string_view(line, code_end), kFieldIntegerStrict, &value))
        return 0;
    *dcode = value;
    return apl_parse_line(rec, line + code_end, kGapUnitDb) ? 1 : 0;
}

// 0 stored, 1 not created (why, when given, tells why), 18 out of range
int gapr_store(AppState* app, const ApertureLineRec* rec, int dcode, int show, char* why = nullptr,
               std::size_t why_size = 0)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    int index = apt_index_of_dcode(dcode);
    if (!table || index < 0 || index >= apt_table_capacity(table))
        return kGapOutOfRange;
    char message[kAptTextBytes] = "";
    Aperture* aperture = nullptr;
    if (!apt_from_record(app, rec, &aperture, message) || !aperture) {
        if (show)
            ui_message_box(app, gapr_message(message, dcode).c_str(), "Error Creating Dcode");
        if (why && why_size)
        if (why && why_size) {
            std::snprintf(why, why_size, "D-code %d cannot be made: %s", dcode, gapr_message(message, dcode).c_str());
            for (char* p = why; *p; ++p)
                if (*p == '\n' || *p == '\r')
                    *p = ' ';
            // the fault's message ends the sentence itself
            for (std::size_t n = std::strlen(why); n > 0 && (why[n - 1] == '.' || why[n - 1] == ' '); --n)
                why[n - 1] = '\0';
        }
        return 1;
    }
    // the set owns the aperture once it succeeds
    if (apt_table_set(table, index, &aperture) != 1) {
        apt_delete(aperture);
        return 1;
    }
    return 0;
}

// A custom aperture's record holds its shape's name and its rotation, as
// its line text is written: whether the shape is in the file or not.
bool gapr_custom_whole(const ApertureLineRec* rec)
{
    bool name = false, rotation = false;
    for (int i = 0; i < kAplFieldCodes; ++i) {
        if (!apl_has(rec, i))
            continue;
        name = name || std::strcmp(apl_field_code(i), "nm") == 0;
        rotation = rotation || std::strcmp(apl_field_code(i), "a") == 0;
    }
    return name && rotation;
}

// True when the record holds every field the aperture made from it writes
// in its own line text: a field left out would be read as its default.
bool gapr_record_whole(AppState* app, const ApertureLineRec* rec, int dcode)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    Aperture* made = table ? apt_table_get(table, apt_index_of_dcode(dcode)) : nullptr;
    char text[kAptTextBytes] = "";
    if (!made || !apt_text(made, text, kGapUnitDb, kGapUnitDb))
        return true;
    ApertureLineRec written{};
    if (!apl_parse_line(&written, text, kGapUnitDb))
        return true;
    for (int i = 0; i < kAplFieldCodes; ++i)
        if (apl_has(&written, i) && !apl_has(rec, i))
            return false;
    return true;
}

}  // namespace

int apt_text(Aperture* aperture, char* out, int precision_a, int precision_b)
{
    if (!out)
        return 0;
    out[0] = '\0';
    if (!aperture)
        return 0;
    // precision_a is the unit (3 database units), precision_b the resolution
    aperture->write_record(out, precision_a, precision_b);
    return out[0] ? 1 : 0;
}

int gap_read_record(std::FILE* stream, ApertureLineRec* rec, int* dcode)
{
    return stream && rec && dcode ? gapr_read_record(stream, rec, dcode) : -1;
}

int gap_read_apertures(AppState* app, std::FILE* stream, int count)
{
    return gap_read_apertures_whole(app, stream, count, nullptr, nullptr, 0, 0);
}

int gap_read_apertures_whole(AppState* app, std::FILE* stream, int count, long* unparsed_at, char* why,
                             std::size_t why_size, int merge)
{
    // records are read until the section's end word; a reader taking the
    // file whole holds them to the section's count
    int failed = 0;
    int records = 0;
    if (why && why_size)
        why[0] = '\0';
    for (;; ++records) {
        ApertureLineRec rec{};
        int dcode = 0;
        const long at = std::ftell(stream);
        int r = gap_read_record(stream, &rec, &dcode);
        if (r < 0) {
            if (unparsed_at && records != count) {
                *unparsed_at = at;
                if (why && why_size)
                    std::snprintf(why, why_size, "the aperture section counts %d apertures and holds %d", count,
                                  records);
                return kGapUnparsed;
            }
            break;
        }
        if (unparsed_at && (r == 0 || (rec.family == kGapFamilyCustom && !gapr_custom_whole(&rec)))) {
            *unparsed_at = at;
            return kGapUnparsed;
        }
        if (r == 0)
            failed = 1;
        // a merged file's custom aperture is made from the design's own
        // custom-aperture library, which the file need not carry; a file
        // read whole by itself carries its own
        const bool shape_elsewhere = merge && rec.family == kGapFamilyCustom;
        // a reader taking the file whole says itself why an aperture
        // could not be made
        int stored = gapr_store(app, &rec, dcode, unparsed_at && !shape_elsewhere ? 0 : 1, why, why_size);
        if (stored == kGapOutOfRange)
            return kGapOutOfRange;
        if (stored && unparsed_at && !shape_elsewhere) {
            // the aperture could not be made from its values (or a custom
            // aperture's shape is not in the file): the entry would be lost
            *unparsed_at = at;
            return kGapUnparsed;
        }
        if (shape_elsewhere && why && why_size)
            why[0] = '\0';
        if (stored)
            failed = 1;
        else if (unparsed_at && !gapr_record_whole(app, &rec, dcode)) {
            *unparsed_at = at;
            return kGapUnparsed;
        }
    }
    return failed ? 1 : 0;
}

int gap_read_one_aperture(AppState* app, std::FILE* stream, int* dcode)
{
    ApertureLineRec rec{};
    int code = 0;
    if (gap_read_record(stream, &rec, &code) != 1)
        return 1;
    int stored = gapr_store(app, &rec, code, 0);
    if (stored == 0 && dcode)
        *dcode = code;
    return stored;
}
