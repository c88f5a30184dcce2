// GenCAD files: the keyword tables of import and export, the line reader
// with its tokenizer, the record parser that fills one GencadRecord per line
// according to the section being read, and the file's units.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

const char* const kGcrSectionStarts[kGcSectionCount + 1] = {
    "$HEADER", "$ARTWORKS", "$BOARD", "$PADS", "$PADSTACKS", "$SHAPES", "$COMPONENTS", "$DEVICES", "$SIGNALS",
    "$TRACKS", "$LAYERS", "$ROUTES", "$MECH", "$TESTPINS", "$POWERPINS", "$PSEUDOS", "$CHANGES",
    "SECTION_START_NO_KEY"};
const char* const kGcrSectionEnds[kGcSectionCount + 1] = {
    "$ENDHEADER", "$ENDARTWORKS", "$ENDBOARD", "$ENDPADS", "$ENDPADSTACKS", "$ENDSHAPES", "$ENDCOMPONENTS",
    "$ENDDEVICES", "$ENDSIGNALS", "$ENDTRACKS", "$ENDLAYERS", "$ENDROUTES", "$ENDMECH", "$ENDTESTPINS",
    "$ENDPOWERPINS", "$ENDPSEUDOS", "$ENDCHANGES", "SECTION_END_NO_KEY"};
const char* const kGcrKeywords[kGcKeywordCount + 1] = {
    "ARC", "ATTRIBUTE", "ARTWORK", "CADID", "CHANGE", "CIRCLE", "COMPONENT", "CUTOUT", "DEFINE", "DESC", "DEVICE",
    "DRAWING", "FHOLE", "FID", "FIDUCIAL", "FILLED", "GENCAD", "HEIGHT", "HOLE", "INTERTRACK", "INSERT", "LAYER",
    "LAYERSET", "LINE", "MASK", "MECHANICAL", "NAILLOC", "NODE", "NTOL", "ORIGIN", "PACKAGE", "PAD", "PADSTACK",
    "PART", "PIN", "PINCOUNT", "PINDESC", "PINFUNCT", "PLACE", "PLANE", "POWERPIN", "PTOL", "RECTANGLE",
    "REVISION", "ROTATION", "ROUTE", "SHAPE", "SHEET", "SIGNAL", "STYLE", "TESTPAD", "TESTPIN", "TEXT",
    "THICKNESS", "TOL", "TRACK", "TYPE", "UNITS", "USER", "VALUE", "VIA", "VOLTS", "KEYWORD_NO_KEY"};
const char* const kGcrUnits[kGcUnitCount + 1] = {"INCH",  "MM",     "MM100",         "THOU",
                                                 "USER",  "USERM",  "USERMM",        "GC_UNIT_NO_KEY"};
const char* const kGcrFlips[kGcFlipCount + 1] = {"0", "FLIP", "FLIP_NO_KEY"};
const char* const kGcrSides[kGcSideCount + 1] = {
    "ALL", "BOTTOM", "INNER", "SILKSCREEN_BOTTOM", "SILKSCREEN_TOP", "SOLDERMASK_BOTTOM", "SOLDERMASK_TOP",
    "SOLDERPASTE_BOTTOM", "SOLDERPASTE_TOP", "TOP", "LAYER_NO_KEY"};
const char* const kGcrPrefixes[kGcPrefixCount + 1] = {"INNER", "GROUND", "LAYER", "LAYERSET", "POWER",
                                                      "LAYER_PRFX_NO_KEY"};
const char* const kGcrPadShapes[kGcPadShapeCount + 1] = {
    "ANNULAR", "BULLET", "FINGER", "HEXAGON", "OCTAGON", "POLYGON", "RECTANGULAR", "ROUND", "UNKNOWN",
    "PAD_NO_KEY"};
const char* const kGcrMirrors[kGcMirrorCount + 1] = {"0", "MIRRORX", "MIRRORY", "MIRROR_NO_KEY"};

const char* gcr_name(const char* const* table, int size, int code)
{
    return table[code >= 0 && code < size ? code : size];
}

bool gcr_is_gap(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Integer unless a character other than a digit, '+', '-' or 'e' occurs: a
// point makes it real, anything else a word (which ends the look).
int gcr_classify(const char* token)
{
    int type = kGcTokInt;
    for (const char* p = token; *p; ++p) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e')
            continue;
        if (c == '.') {
            type = kGcTokReal;
            continue;
        }
        return kGcTokWord;
    }
    return type;
}

void gcr_tokenize(GencadReader* r)
{
    r->token_count = 0;
    char* p = r->line;
    while (*p) {
        while (*p && gcr_is_gap(*p))
            ++p;
        if (!*p)
            break;
        char* start = p;
        char* close = *p == '"' ? std::strchr(p + 1, '"') : nullptr;
        if (close) {
            // a quoted token: both quotes become blanks
            *p = ' ';
            *close = ' ';
            start = p + 1;
            p = close;
        } else {
            while (*p && !gcr_is_gap(*p))
                ++p;
        }
        const bool more = *p != '\0';
        *p = '\0';
        if (r->token_count < kGcMaxTokens) {
            r->texts[r->token_count] = start;
            r->types[r->token_count] = gcr_classify(start);
            ++r->token_count;
        }
        if (more)
            ++p;
    }
}

// The copy's buffer grown to hold need bytes (at most a line of the limit
// and its terminator); false without memory for it.
bool gcr_grow_raw(GencadReader* r, std::size_t need)
{
    if (need <= r->capacity)
        return true;
    std::size_t size = r->capacity;
    while (size < need)
        size *= 2;
    auto* raw = static_cast<char*>(mem_alloc(static_cast<std::uint32_t>(size)));
    if (!raw)
        return false;
    mem_free(r->raw, static_cast<std::uint32_t>(r->capacity));
    r->raw = raw;
    r->capacity = size;
    return true;
}

// Reads one whole line through the bounded line reader. A last line without
// a line feed is read as a line; the reader is at its end after it. A line
// over the limit, a read error or no memory ends the reading with the
// overlong mark set, which fails the import.
bool gcr_read_line(GencadReader* r)
{
    const int got = import_lines_next(&r->lines, &r->fault);
    if (got > 0 && !gcr_grow_raw(r, r->lines.length + 1)) {
        import_fault(&r->fault, r->lines.number, "there is not enough memory to read a line");
        r->overlong = 1;
    }
    if (got <= 0 || r->overlong) {
        if (got < 0)
            r->overlong = 1;
        r->eof = 1;
        r->token_type = 0;
        return false;
    }
    r->unended = r->lines.unended;
    r->line = r->lines.text;
    ++r->line_number;
    r->bytes += static_cast<std::int64_t>(r->lines.length) + 1;
    std::memcpy(r->raw, r->line, r->lines.length + 1);
    return true;
}

// A token with at least one digit converts; "-", "e" or "" have no value.
bool gcr_has_digit(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9')
            return true;
    return false;
}

const char* gcr_text(const GencadReader* r, int i) { return i < r->token_count ? r->texts[i] : nullptr; }

}  // namespace

GencadUnits g_gencad_units = {0, 1.0};

// ---- keyword tables --------------------------------------------------------

int gencad_keyword(const char* word, const char* const* table, int size)
{
    if (!word)
        return size;
    for (int i = 0; i < size; ++i)
        if (strcasecmp(word, table[i]) == 0)
            return i;
    return size;
}

int gencad_section_code(const char* word) { return gencad_keyword(word, kGcrSectionStarts, kGcSectionCount); }
int gencad_section_end_code(const char* word) { return gencad_keyword(word, kGcrSectionEnds, kGcSectionCount); }
int gencad_record_code(const char* word) { return gencad_keyword(word, kGcrKeywords, kGcKeywordCount); }
int gencad_unit_code(const char* word) { return gencad_keyword(word, kGcrUnits, kGcUnitCount); }
int gencad_flip_code(const char* word) { return gencad_keyword(word, kGcrFlips, kGcFlipCount); }
int gencad_side_code(const char* word) { return gencad_keyword(word, kGcrSides, kGcSideCount); }
int gencad_pad_shape_code(const char* word) { return gencad_keyword(word, kGcrPadShapes, kGcPadShapeCount); }
int gencad_mirror_code(const char* word) { return gencad_keyword(word, kGcrMirrors, kGcMirrorCount); }

const char* gencad_section_name(int code) { return gcr_name(kGcrSectionStarts, kGcSectionCount, code); }
const char* gencad_section_end_name(int code) { return gcr_name(kGcrSectionEnds, kGcSectionCount, code); }
const char* gencad_record_name(int code) { return gcr_name(kGcrKeywords, kGcKeywordCount, code); }
const char* gencad_unit_name(int code) { return gcr_name(kGcrUnits, kGcUnitCount, code); }
const char* gencad_flip_name(int code) { return gcr_name(kGcrFlips, kGcFlipCount, code); }
const char* gencad_side_name(int code) { return gcr_name(kGcrSides, kGcSideCount, code); }
const char* gencad_prefix_name(int code) { return gcr_name(kGcrPrefixes, kGcPrefixCount, code); }
const char* gencad_pad_shape_name(int code) { return gcr_name(kGcrPadShapes, kGcPadShapeCount, code); }
const char* gencad_mirror_name(int code) { return gcr_name(kGcrMirrors, kGcMirrorCount, code); }

int gencad_layer_prefix(const char* name, std::int32_t* number)
{
    *number = 0;
    if (!name)
        return kGcPrefixNone;
    int found = kGcPrefixNone;
    std::size_t found_length = 0;
    for (int i = 0; i < kGcPrefixCount; ++i) {
        const std::size_t n = std::strlen(kGcrPrefixes[i]);
        if (n > found_length && strncasecmp(name, kGcrPrefixes[i], n) == 0) {
            found = i;
            found_length = n;
        }
    }
    if (found == kGcPrefixNone)
        return kGcPrefixNone;
    const char* digits = name + found_length;
    if (!(*digits >= '0' && *digits <= '9'))
        return kGcPrefixNone;
    errno = 0;
    const long value = std::strtol(digits, nullptr, 10);
    if (errno == ERANGE || value > INT32_MAX)
        *number = INT32_MAX;
    else
        *number = static_cast<std::int32_t>(value);
    return found;
}

// ---- the line reader -------------------------------------------------------

GencadReader* gencad_reader_new(AppState* app, std::FILE* file)
{
    auto* r = static_cast<GencadReader*>(mem_alloc(sizeof(GencadReader)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->capacity = 256;
    r->raw = static_cast<char*>(mem_alloc(256));
    if (!r->raw) {
        mem_free(r, sizeof(GencadReader));
        return nullptr;
    }
    r->raw[0] = '\0';
    r->app = app;
    r->file = file;
    import_lines_open(&r->lines, file);
    gencad_reader_reset(r);
    return r;
}

void gencad_reader_reset(GencadReader* reader)
{
    // the lines start again where the file is now (the caller rewinds it)
    import_lines_close(&reader->lines);
    import_lines_open(&reader->lines, reader->file);
    reader->fault = ImportFault{};
    reader->raw[0] = '\0';
    reader->line = reader->raw;
    reader->line_number = 1;
    reader->bytes = 0;
    reader->token_type = kGcTokWord;
    reader->token = nullptr;
    reader->token_count = 0;
    reader->cursor = -1;
    reader->eof = 0;
    reader->quiet = 0;
    reader->overlong = 0;
    reader->unended = 0;
}

void gencad_reader_free(GencadReader* reader)
{
    if (!reader)
        return;
    import_lines_close(&reader->lines);
    mem_free(reader->raw, static_cast<std::uint32_t>(reader->capacity));
    mem_free(reader, sizeof(GencadReader));
}

int gencad_next_token(GencadReader* reader)
{
    while (reader->cursor + 1 >= reader->token_count) {
        if (!gcr_read_line(reader))
            return 0;
        gcr_tokenize(reader);
        reader->cursor = -1;
    }
    ++reader->cursor;
    reader->token = reader->texts[reader->cursor];
    reader->token_type = reader->types[reader->cursor];
    return 1;
}

int gencad_next_line(GencadReader* reader)
{
    gencad_skip_line(reader);
    if (!gencad_next_token(reader))
        return 0;
    reader->cursor = -1;  // before the first token, which is current
    return 1;
}

void gencad_skip_line(GencadReader* reader) { reader->cursor = reader->token_count; }

int gencad_read_line(GencadReader* reader)
{
    if (!gcr_read_line(reader))
        return 0;
    gcr_tokenize(reader);
    reader->cursor = -1;
    reader->token = reader->token_count ? reader->texts[0] : nullptr;
    reader->token_type = reader->token_count ? reader->types[0] : kGcTokWord;
    return 1;
}

// ---- field readers ---------------------------------------------------------

int gencad_read_int(GencadReader* reader, int i, std::int32_t* value)
{
    *value = 0;
    const char* text = gcr_text(reader, i);
    if (!text || reader->types[i] != kGcTokInt || !gcr_has_digit(text))
        return 1;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return 1;
    *value = static_cast<std::int32_t>(v);
    return 0;
}

int gencad_read_real(GencadReader* reader, int i, double* value)
{
    *value = 0.0;
    const char* text = gcr_text(reader, i);
    if (!text || (reader->types[i] != kGcTokInt && reader->types[i] != kGcTokReal) || !gcr_has_digit(text))
        return 1;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v))
        return 1;
    *value = v;
    return 0;
}

int gencad_read_measure(GencadReader* reader, int i, std::int32_t* value)
{
    double v = 0.0;
    *value = 0;
    if (gencad_read_real(reader, i, &v))
        return 1;
    // beyond the database the value is damage, not a place to clamp to
    if (!import_coord_ok(v * g_gencad_units.scale * unit_factor(g_gencad_units.unit)))
        return 1;
    *value = gencad_to_db(v);
    return 0;
}

int gencad_read_angle(GencadReader* reader, int i, double* value)
{
    if (gencad_read_real(reader, i, value))
        return 1;
    if (import_angle_ok(*value))
        return 0;
    *value = 0.0;
    return 1;
}

int gencad_read_point(GencadReader* reader, int i, DbPoint* point)
{
    point->x = point->y = 0;
    if (gencad_read_measure(reader, i, &point->x))
        return 1;
    return gencad_read_measure(reader, i + 1, &point->y);
}

// ---- units -----------------------------------------------------------------

void gencad_units_reset()
{
    g_gencad_units.unit = 0;
    g_gencad_units.scale = 1.0;
}

int gencad_units_apply(const GencadRecord* record)
{
    g_gencad_units.scale = 1.0;
    const int word = gencad_unit_code(record->text_a);
    const double n = record->count;
    if ((word == kGcUserInch || word == kGcUserM || word == kGcUserMm) && record->count == 0)
        return 1;  // a user unit needs its count
    switch (word) {
    case kGcInch: g_gencad_units.unit = 2; break;
    case kGcMm: g_gencad_units.unit = 1; break;
    case kGcMm100: g_gencad_units.unit = 1; g_gencad_units.scale = 0.01; break;
    case kGcThou: g_gencad_units.unit = 0; break;
    case kGcUserInch: g_gencad_units.unit = 2; g_gencad_units.scale = 1.0 / n; break;
    case kGcUserM: g_gencad_units.unit = 1; g_gencad_units.scale = 10.0 / n; break;
    case kGcUserMm: g_gencad_units.unit = 1; g_gencad_units.scale = 1.0 / n; break;
    default: break;
    }
    return 0;
}

std::int32_t gencad_to_db(double value) { return unit_to_db(value * g_gencad_units.scale, g_gencad_units.unit); }

// ---- messages and records --------------------------------------------------

int gencad_format_error(GencadReader* reader)
{
    if (!reader->quiet)
        accel_message(kGcImportModule, 25, 2, static_cast<int>(reader->line_number), reader->raw);
    return 1;
}

namespace {

// Fills the record from the current line; true for a format error.
bool gcr_fields(GencadReader* r, int section, GencadRecord* rec)
{
    const int n = r->token_count;
    auto text = [r](int i) { return gcr_text(r, i); };
    auto needs = [n](int k) { return n < k; };
    switch (rec->keyword) {
    case kGcArc:
        if (gencad_read_point(r, 1, &rec->pt1) || gencad_read_point(r, 3, &rec->pt2) ||
            gencad_read_point(r, 5, &rec->pt3))
            return true;
        if (n >= 8) {
            rec->extra = 1;
            return gencad_read_measure(r, 7, &rec->size1) || gencad_read_measure(r, 8, &rec->size2);
        }
        return false;
    case kGcAttribute:
        if (needs(3))
            return true;
        rec->text1 = text(1);
        rec->text2 = text(2);
        rec->text3 = n > 3 ? text(3) : " ";
        return false;
    case kGcArtwork:
        if (section == kGcArtworks) {
            rec->text1 = text(1);
            return needs(2);
        }
        if (section == kGcBoard) {
            if (needs(3))
                return true;
            rec->text1 = text(1);
            rec->text_a = text(2);
            return false;
        }
        if (section == kGcShapes || section == kGcComponents) {
            rec->text1 = text(1);
            if (needs(section == kGcComponents ? 7 : 6))
                return true;
            rec->extra = 1;
            if (gencad_read_point(r, 2, &rec->pt1) || gencad_read_angle(r, 4, &rec->angle))
                return true;
            rec->text_a = text(5);
            if (section == kGcComponents)
                rec->text_b = text(6);
            return false;
        }
        return true;
    case kGcCadid: case kGcChange: case kGcComponent: case kGcCutout: case kGcDesc: case kGcDevice:
    case kGcDrawing: case kGcFiducial: case kGcIntertrack: case kGcInsert: case kGcNtol: case kGcPackage:
    case kGcPart: case kGcPlane: case kGcPtol: case kGcRevision: case kGcRoute: case kGcSheet: case kGcSignal:
    case kGcStyle: case kGcTol: case kGcType: case kGcUser: case kGcValue: case kGcVolts:
        rec->text1 = text(1);
        return needs(2);
    case kGcCircle: case kGcFhole: case kGcHole:
        return gencad_read_point(r, 1, &rec->pt1) || gencad_read_measure(r, 3, &rec->size1);
    case kGcDefine:
        if (needs(3))
            return true;
        rec->text_a = text(1);
        rec->text1 = text(2);
        return false;
    case kGcFid: case kGcPin:
        if (needs(8))
            return true;
        rec->text1 = text(1);
        rec->text2 = text(2);
        rec->text_a = text(5);
        rec->text_b = text(7);
        return gencad_read_point(r, 3, &rec->pt1) || gencad_read_angle(r, 6, &rec->angle);
    case kGcFilled: case kGcLayer: case kGcLayerset:
        rec->text_a = text(1);
        return needs(2);
    case kGcGencad:
        return gencad_read_real(r, 1, &rec->angle) != 0;  // the version
    case kGcRotation:
        return gencad_read_angle(r, 1, &rec->angle) != 0;
    case kGcHeight: case kGcThickness:
        return gencad_read_measure(r, 1, &rec->size1) != 0;
    case kGcLine:
        return gencad_read_point(r, 1, &rec->pt1) || gencad_read_point(r, 3, &rec->pt2);
    case kGcMask:
        if (needs(3))
            return true;
        rec->text1 = text(1);
        rec->text_a = text(2);
        return false;
    case kGcMechanical:
        if (needs(2))
            return true;
        rec->text1 = text(1);
        if (n >= 3) {
            rec->extra = 1;
            rec->text2 = text(2);
        }
        return false;
    case kGcNailloc:
        if (needs(9))
            return true;
        rec->text1 = text(1);
        rec->text2 = text(2);
        rec->text3 = text(5);
        rec->text4 = text(6);
        rec->text5 = text(7);
        rec->text_a = text(8);
        return gencad_read_point(r, 3, &rec->pt1) != 0;
    case kGcNode: case kGcPindesc: case kGcPinfunct:
        if (needs(3))
            return true;
        rec->text1 = text(1);
        rec->text2 = text(2);
        return false;
    case kGcOrigin: case kGcPlace:
        return gencad_read_point(r, 1, &rec->pt1) != 0;
    case kGcPad:
        if (section == kGcPads) {
            rec->text1 = text(1);
            rec->text_a = text(2);
            return gencad_read_measure(r, 3, &rec->size1) != 0;
        }
        if (section == kGcPadstacks) {
            if (n < 5)
                return false;  // carries nothing
            rec->text1 = text(1);
            rec->text_a = text(2);
            rec->text_b = text(4);
            return gencad_read_angle(r, 3, &rec->angle) != 0;
        }
        return true;
    case kGcPadstack:
        rec->text1 = text(1);
        return gencad_read_measure(r, 2, &rec->size1) != 0;
    case kGcPincount:
        return gencad_read_int(r, 1, &rec->count) != 0;
    case kGcPowerpin: case kGcTestpin:
        if (needs(9))
            return true;
        rec->text1 = text(1);
        rec->text2 = text(4);
        rec->text3 = text(5);
        rec->text4 = text(6);
        rec->text5 = text(7);
        rec->text_a = text(8);
        return gencad_read_point(r, 2, &rec->pt1) != 0;
    case kGcRectangle:
        return gencad_read_point(r, 1, &rec->pt1) || gencad_read_measure(r, 3, &rec->size1) ||
               gencad_read_measure(r, 4, &rec->size2);
    case kGcShape:
        if (section == kGcShapes) {
            rec->text1 = text(1);
            return needs(2);
        }
        if (needs(4))
            return true;
        rec->text1 = text(1);
        rec->text_a = text(2);
        rec->text_b = text(3);
        return false;
    case kGcTestpad:
        if (needs(7))
            return true;
        rec->text1 = text(1);
        rec->text_a = text(5);
        rec->text2 = text(6);
        return gencad_read_point(r, 2, &rec->pt1) || gencad_read_angle(r, 4, &rec->angle);
    case kGcText: {
        if (gencad_read_point(r, 1, &rec->pt1) || gencad_read_measure(r, 3, &rec->size1) ||
            gencad_read_angle(r, 4, &rec->angle))
            return true;
        rec->text_a = text(5);
        rec->text_b = text(6);
        rec->text1 = text(7);
        // the text's box is optional: a missing one is 0, a damaged one an error
        return (n > 8 && gencad_read_point(r, 8, &rec->pt2)) || (n > 10 && gencad_read_measure(r, 10, &rec->size2)) ||
               (n > 11 && gencad_read_measure(r, 11, &rec->size3));
    }
    case kGcTrack:
        if (section == kGcTracks) {
            rec->text_a = text(1);
            return gencad_read_measure(r, 2, &rec->size1) != 0;
        }
        if (section == kGcRoutes || section == kGcBoard || section == kGcArtworks) {
            rec->text_a = text(1);
            return needs(2);
        }
        return true;
    case kGcUnits:
        if (needs(2))
            return true;
        rec->text_a = text(1);
        if (n >= 3) {
            rec->extra = 1;
            return gencad_read_int(r, 2, &rec->count) != 0;
        }
        return false;
    case kGcVia:
        if (needs(7))
            return true;
        rec->text1 = text(1);
        rec->text_a = text(4);
        rec->text2 = text(6);
        return gencad_read_point(r, 2, &rec->pt1) || gencad_read_measure(r, 5, &rec->size1);
    default:
        return false;  // no keyword: no fields, no error
    }
}

}  // namespace

int gencad_parse_record(GencadReader* reader, int section, GencadRecord* record)
{
    std::memset(record, 0, sizeof *record);
    record->keyword = kGcNoKeyword;
    record->section_start = kGcNoSection;
    record->section_end = kGcNoSection;
    if (reader->token_count == 0) {
        record->kind = kGcKindEmpty;
        return 0;
    }
    const char* first = reader->texts[0];
    record->section_start = gencad_section_code(first);
    if (record->section_start != kGcNoSection) {
        record->kind = kGcKindStart;
        return 0;
    }
    record->section_end = gencad_section_end_code(first);
    if (record->section_end != kGcNoSection) {
        record->kind = kGcKindEnd;
        return 0;
    }
    record->kind = kGcKindRecord;
    record->keyword = gencad_record_code(first);
    if (gcr_fields(reader, section, record))
        return gencad_format_error(reader);
    return 0;
}
