// The aperture line text of an aperture and the readers of the records of a GAP file's (and a design file's)
// aperture section: "%d  %s", a D-code and an aperture line text in
// database units, each made into an aperture of the table.
#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"

namespace {

constexpr int kGapLineMax = 511;
constexpr int kGapUnitDb = 3;
constexpr int kGapOutOfRange = 18;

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
// dcode filled when read
int gapr_read_record(std::FILE* stream, ApertureLineRec* rec, int* dcode)
{
    int value = 0;
    if (std::fscanf(stream, "%d", &value) != 1)
        return -1;
    char line[kGapLineMax + 1];
    if (!std::fgets(line, int(sizeof line), stream))
        return -1;
    if (!std::strchr(line, '\n')) {
        // the rest of an over-long line is passed over
        for (int c = std::fgetc(stream); c != EOF && c != '\n'; c = std::fgetc(stream)) {
        }
    }
    // the line end, CR LF or LF, is not part of the text
    std::size_t len = std::strlen(line);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
        line[--len] = '\0';
    *dcode = value;
    apl_clear(rec);
    return apl_parse_line(rec, line, kGapUnitDb) ? 1 : 0;
}

// 0 stored, 1 not created, 18 out of range
int gapr_store(AppState* app, const ApertureLineRec* rec, int dcode, int show)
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
        return 1;
    }
    // the set owns the aperture once it succeeds
    if (apt_table_set(table, index, &aperture) != 1) {
        apt_delete(aperture);
        return 1;
    }
    return 0;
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
    (void)count;  // records are read until the section's end word
    int failed = 0;
    for (;;) {
        ApertureLineRec rec{};
        int dcode = 0;
        int r = gap_read_record(stream, &rec, &dcode);
        if (r < 0)
            break;
        if (r == 0)
            failed = 1;
        int stored = gapr_store(app, &rec, dcode, 1);
        if (stored == kGapOutOfRange)
            return kGapOutOfRange;
        if (stored)
            failed = 1;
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
