// GenCAD files: the keyword tables of import and export, the line reader
// with its tokenizer, the record parser that fills one GencadRecord per line
// according to the section being read, and the file's units.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"

namespace {

// In each of these tables a word's position is its code, so the order has to agree with the
// constants of the internal header. The extra last entry sits at the index equal to the count and
// is the name given for an unknown code.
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
// The word "0" has code 0 and means not flipped, so a zeroed code reads as a valid word. The
// mirror table below works the same way.
const char* const kGcrFlips[kGcFlipCount + 1] = {"0", "FLIP", "FLIP_NO_KEY"};
const char* const kGcrSides[kGcSideCount + 1] = {
    "ALL", "BOTTOM", "INNER", "SILKSCREEN_BOTTOM", "SILKSCREEN_TOP", "SOLDERMASK_BOTTOM", "SOLDERMASK_TOP",
    "SOLDERPASTE_BOTTOM", "SOLDERPASTE_TOP", "TOP", "LAYER_NO_KEY"};
// Some prefixes begin with another one, as LAYERSET does with LAYER, so gencad_layer_prefix looks
// for the longest match and does not depend on the order here.
const char* const kGcrPrefixes[kGcPrefixCount + 1] = {"INNER", "GROUND", "LAYER", "LAYERSET", "POWER",
                                                      "LAYER_PRFX_NO_KEY"};
const char* const kGcrPadShapes[kGcPadShapeCount + 1] = {
    "ANNULAR", "BULLET", "FINGER", "HEXAGON", "OCTAGON", "POLYGON", "RECTANGULAR", "ROUND", "UNKNOWN",
    "PAD_NO_KEY"};
const char* const kGcrMirrors[kGcMirrorCount + 1] = {"0", "MIRRORX", "MIRRORY", "MIRROR_NO_KEY"};

// A code out of range, negative ones included, gives the table's last entry, so the result can be
// printed or compared without a null test.
const char* gcr_name(const char* const* table, int size, int code)
{
    return table[code >= 0 && code < size ? code : size];
}

// A tab is not a gap: it stays inside its token and makes that token a word.
bool gcr_is_gap(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Integer unless a character other than a digit, '+', '-' or 'e' occurs: a
// point makes it real, anything else a word (which ends the look).
int gcr_classify(const char* token)
{
    // Sorts by characters and not by form: "12" and "1e5" are integers, "1.5" is real, "12A" and
    // "1E5" are words. A lone "-" or an empty quoted token passes as an integer, so the type is a
    // first sieve and the field reads still have to take the token whole.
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

// Cuts the line in place by writing terminators into it. The token texts are pointers into that
// line and hold until the next line is read, while the uncut text stays in the raw copy for
// messages.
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
        // A quote without a partner on the line is not treated as one. The token then keeps its
        // leading quote and ends at the next gap, and gcr_fill refuses it by that quote when it is
        // a text field.
        char* close = *p == '"' ? std::strchr(p + 1, '"') : nullptr;
        if (close) {
            // a quoted token: both quotes become blanks
            *p = ' ';
            *close = ' ';
            start = p + 1;
            // The terminator below lands where the closing quote was, so blanks inside the quotes
            // survive: TEXT "A B" TOP gives the three tokens TEXT, A B and TOP.
            p = close;
        } else {
            while (*p && !gcr_is_gap(*p))
                ++p;
        }
        // Noted before the terminator is written. Afterwards the end of the line and the end of a
        // token look alike, and stepping past the former would leave the buffer.
        const bool more = *p != '\0';
        *p = '\0';
        // Tokens beyond the limit are cut but not kept, so token_count never exceeds kGcMaxTokens.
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
    // Doubling from the present size: 256 bytes with a need of 1000 become 1024. The capacity must
    // never be 0, or the loop would not end.
    std::size_t size = r->capacity;
    while (size < need)
        size *= 2;
    auto* raw = static_cast<char*>(mem_alloc(static_cast<std::uint32_t>(size)));
    if (!raw)
        return false;
    // The old text is not carried over, since the caller copies the new line in right after. The
    // old buffer is released after the new one is there, so a failure leaves the reader with a
    // usable buffer.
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
    // Both the plain end and a failure set eof, and just a failure sets overlong, so a caller that
    // has to tell them apart must look at overlong.
    if (got <= 0 || r->overlong) {
        if (got < 0)
            r->overlong = 1;
        r->eof = 1;
        r->token_type = 0;
        return false;
    }
    r->unended = r->lines.unended;
    r->line = r->lines.text;
    // Starts at 1 and rises with each line read, so while a line is being parsed it already names
    // the next one. Messages about the current line take 1 off.
    ++r->line_number;
    // One byte is added for the line feed, also for a last line that has none.
    r->bytes += static_cast<std::int64_t>(r->lines.length) + 1;
    // Must come before tokenizing, which writes into the line. The length plus 1 takes the
    // terminator along.
    std::memcpy(r->raw, r->line, r->lines.length + 1);
    return true;
}

}  // namespace

GencadUnits g_gencad_units = {0, 1.0};

// ---- keyword tables --------------------------------------------------------

int gencad_keyword(const char* word, const char* const* table, int size)
{
    // Null and unknown words both give the table's size, which the callers compare with their
    // "none" constants. Case does not matter.
    if (!word)
        return size;
    for (int i = 0; i < size; ++i)
        if (strcasecmp(word, table[i]) == 0)
            return i;
    return size;
}

// The count returned for an unknown word has to equal kGcNoSection, because gencad_parse_record
// tests for that value. The same holds for the section ends.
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
        // The longest prefix wins: for LAYERSET3 the match on LAYER is replaced by the one on
        // LAYERSET, leaving "3" as the number.
        if (n > found_length && strncasecmp(name, kGcrPrefixes[i], n) == 0) {
            found = i;
            found_length = n;
        }
    }
    if (found == kGcPrefixNone)
        return kGcPrefixNone;
    const char* digits = name + found_length;
    // The number is required and may not carry a sign: INNER2 gives the prefix INNER and 2, while
    // GROUND alone and LAYER-1 are no prefix names.
    if (!(*digits >= '0' && *digits <= '9'))
        return kGcPrefixNone;
    // the rest of the name is the number, whole
    std::int64_t value = 0;
    // Trailing characters or a number over INT32_MAX refuse the whole name, and the caller's
    // number stays 0.
    if (!field_parse_int(digits, kFieldIntegerStrict, 0, INT32_MAX, &value))
        return kGcPrefixNone;
    *number = static_cast<std::int32_t>(value);
    return found;
}

// ---- the line reader -------------------------------------------------------

GencadReader* gencad_reader_new(AppState* app, std::FILE* file)
{
    auto* r = static_cast<GencadReader*>(mem_alloc(sizeof(GencadReader)));
    if (!r)
        return nullptr;
    // The reset below closes the line reader and writes through raw, so the block is zeroed and
    // both are set up before it is called.
    std::memset(r, 0, sizeof *r);
    r->capacity = 256;
    // The size must match the capacity set above, since that value is passed to mem_free later.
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

// Brings the reader back to the state before the first line, for reading the same file again. The
// raw buffer and its grown capacity are kept.
void gencad_reader_reset(GencadReader* reader)
{
    // the lines start again where the file is now (the caller rewinds it)
    import_lines_close(&reader->lines);
    import_lines_open(&reader->lines, reader->file);
    reader->fault = ImportFault{};
    reader->raw[0] = '\0';
    // Points at the emptied copy, so that line is a valid empty string before the first line has
    // been read.
    reader->line = reader->raw;
    reader->line_number = 1;
    reader->bytes = 0;
    reader->token_type = kGcTokWord;
    reader->token = nullptr;
    reader->token_count = 0;
    // With no tokens and the cursor before the first, the next call for a token has to read a
    // line.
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
    // The current capacity is passed and not the first 256 bytes, as the buffer may have grown.
    mem_free(reader->raw, static_cast<std::uint32_t>(reader->capacity));
    mem_free(reader, sizeof(GencadReader));
}

// Steps to the next token and reads on over line ends, so blank lines disappear here. It returns 0
// at the end or on a failed read, and leaves the last token in place then.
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

// Drops what is left of the current line and moves to the next one that has a token.
int gencad_next_line(GencadReader* reader)
{
    gencad_skip_line(reader);
    if (!gencad_next_token(reader))
        return 0;
    // A following gencad_next_token gives the first token once more, so a caller may look at it
    // and then read the line from the start.
    reader->cursor = -1;  // before the first token, which is current
    return 1;
}

// The cursor is put behind the last token, which makes the next call for a token read a new line.
void gencad_skip_line(GencadReader* reader) { reader->cursor = reader->token_count; }

// Unlike gencad_next_line this stops at a blank line too, with a null token and a count of 0,
// which gencad_parse_record reports as the empty kind.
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

// ---- field reads ------------------------------------------------------------

namespace {

// The record's tokens as the field layer's fields, for its whole-field
// reads and its faults (one import at a time).
Fields g_gcr_fields;

// Sets up the one shared field set for the current line, so the result is good until the next
// call. Faults found through it are written to the reader's field_fault.
Fields* gcr_fields_of(GencadReader* r, const char* record)
{
    // the fields after the keyword, numbered from 1 as the record's
    // tokens are: token i is field i - 1 here
    Fields* f = &g_gcr_fields;
    fields_set(f, r->texts + 1, r->token_count > 0 ? r->token_count - 1 : 0);
    f->file = nullptr;
    f->member = nullptr;
    f->line = r->line_number - 1;
    f->record = record;
    f->integers = kFieldIntegerStrict;
    f->fault = &r->field_fault;
    return f;
}

// A number token of the tokenizer's types (an upper-case exponent makes a
// word, which is no number), read whole.
int gcr_number(Fields* f, GencadReader* r, int i, const char* name, double* value)
{
    // Just a token that exists is judged by its type here. A missing one is left to the field
    // layer, which gets the index and the name for its fault.
    if (i < r->token_count && r->types[i] == kGcTokWord)
        return field_fault(f, i - 1, name, "is not a number");
    return field_real(f, i - 1, name, value);
}

// Reads a length or coordinate in the file's units and stores it in database units. The limit is
// tested on the floating value before the conversion, and the target is written after both tests
// have passed.
int gcr_measure(Fields* f, GencadReader* r, int i, const char* name, std::int32_t* value)
{
    double v = 0.0;
    if (!gcr_number(f, r, i, name, &v))
        return 0;
    // beyond the database the value is damage, not a place to clamp to
    if (!import_coord_ok(v * g_gencad_units.scale * unit_factor(g_gencad_units.unit)))
        return field_fault(f, i - 1, name, "is beyond the database limit of 715000000 units");
    *value = gencad_to_db(v);
    return 1;
}

// Reads tokens i and i + 1, naming them for instance "place x" and "place y" in a fault. When the
// second fails the first has already been stored, so the point counts just when 1 is returned.
int gcr_point(Fields* f, GencadReader* r, int i, const char* name, DbPoint* point)
{
    char x[48], y[48];
    str_format(x, sizeof x, "%s x", name);
    str_format(y, sizeof y, "%s y", name);
    return gcr_measure(f, r, i, x, &point->x) && gcr_measure(f, r, i + 1, y, &point->y);
}

int gcr_angle(Fields* f, GencadReader* r, int i, const char* name, double* value)
{
    if (i < r->token_count && r->types[i] == kGcTokWord)
        return field_fault(f, i - 1, name, "is not a number");
    return field_angle(f, i - 1, name, value);
}

int gcr_integer(Fields* f, GencadReader* r, int i, const char* name, std::int32_t* value)
{
    // A real is refused even when its fraction is zero: a count of "2.0" is not a whole number
    // here.
    if (i < r->token_count && r->types[i] != kGcTokInt)
        return field_fault(f, i - 1, name, "is not a whole number");
    return field_int(f, i - 1, name, value);
}

}  // namespace

int gencad_token_point(GencadReader* reader, int i, const char* name, DbPoint* point)
{
    Fields* f = gcr_fields_of(reader, reader->token_count ? reader->texts[0] : nullptr);
    // Read into a local point first, because gcr_point may fail after storing x. The caller's
    // point is changed as a whole or not at all.
    DbPoint p{0, 0};
    if (!gcr_point(f, reader, i, name, &p))
        return 0;
    *point = p;
    return 1;
}

// ---- units -----------------------------------------------------------------

void gencad_units_reset()
{
    // Back to thousandths of an inch, the unit that THOU selects, so that units from an earlier
    // import do not carry over.
    g_gencad_units.unit = 0;
    g_gencad_units.scale = 1.0;
}

int gencad_units_apply(const GencadRecord* record)
{
    // Reset first, so that the 0.01 of an earlier MM100 does not remain when the new unit sets no
    // scale of its own.
    g_gencad_units.scale = 1.0;
    const int word = gencad_unit_code(record->text_a);
    const double n = record->count;
    // The count is the divisor of the user units below, so a missing or zero count is reported
    // with 1 before any division.
    if ((word == kGcUserInch || word == kGcUserM || word == kGcUserMm) && record->count == 0)
        return 1;  // a user unit needs its count
    switch (word) {
    case kGcInch: g_gencad_units.unit = 2; break;
    case kGcMm: g_gencad_units.unit = 1; break;
    // A value is multiplied by the scale to reach the base unit, here millimetres: 250 in the file
    // becomes 2.5 mm.
    case kGcMm100: g_gencad_units.unit = 1; g_gencad_units.scale = 0.01; break;
    case kGcThou: g_gencad_units.unit = 0; break;
    // The count says how many file units make one base unit: with USER 1000 the scale is 0.001,
    // and 250 in the file is 0.25 inch.
    case kGcUserInch: g_gencad_units.unit = 2; g_gencad_units.scale = 1.0 / n; break;
    // The count is taken per 10 mm here and per 1 mm for USERMM, so a count of 100 gives 0.1 mm
    // and 0.01 mm for one file unit.
    case kGcUserM: g_gencad_units.unit = 1; g_gencad_units.scale = 10.0 / n; break;
    case kGcUserMm: g_gencad_units.unit = 1; g_gencad_units.scale = 1.0 / n; break;
    default: break;
    }
    return 0;
}

// Uses the units in force at the moment of the call, so the UNITS record has to be applied before
// the first length is converted.
std::int32_t gencad_to_db(double value) { return unit_to_db(value * g_gencad_units.scale, g_gencad_units.unit); }

// ---- messages and records --------------------------------------------------

int gencad_format_error(GencadReader* reader)
{
    // A quiet reader leaves out the message but still returns the failure, so callers can return
    // this result directly.
    if (!reader->quiet)
        accel_message(kGcImportModule, 25, 2, static_cast<int>(reader->line_number), reader->raw);
    return 1;
}

namespace {

// ---- the fields of each record kind ----------------------------------------
// Where a field's value goes in the record.
enum GcrSlot : std::uint8_t {
    // The text slots are those gcr_text_slot knows, and the others go through the number reads of
    // gcr_fill. A new slot needs a case in one of the two, or its field is never stored.
    kGcrTextA, kGcrTextB, kGcrText1, kGcrText2, kGcrText3, kGcrText4, kGcrText5,
    kGcrPt1, kGcrPt2, kGcrPt3, kGcrSize1, kGcrSize2, kGcrSize3, kGcrAngle, kGcrVersion, kGcrCount
};
// Whether the field must be there: always, only when the record has its
// optional tail (the extra flag), or when present (then read whole).
enum GcrNeed : std::uint8_t { kGcrRequired, kGcrTail, kGcrOptional };
// The words a text field takes: any, a mirror word, a flip word, a layer
// word (a side word, or a layer prefix with its number).
enum GcrWords : std::uint8_t { kGcrAnyWord, kGcrMirrorWord, kGcrFlipWord, kGcrLayerWord };

struct GcrField {
    std::uint8_t token;  // from 1, after the keyword; a point takes two
    std::uint8_t slot;
    std::uint8_t need;
    // Doubles as the end mark: gcr_fill stops at the first field whose name is null, so each real
    // field needs one.
    const char* name;
    std::uint8_t words = kGcrAnyWord;
};
// The TEXT row fills all nine, so a full row has no end mark and the array's own bound ends the
// loop.
constexpr int kGcrMaxFields = 9;
// A record kind in a section (kGcNoSection: in any section without a row
// of its own): the tokens it needs in all (the keyword counted; -1 when the
// kind does not belong in the section), the token count from which its
// optional tail is there (0: it has none), and its fields.
struct GcrKind {
    int keyword;
    int section;
    int needs;
    int tail_from;
    GcrField fields[kGcrMaxFields];
};

constexpr int kGcrAny = kGcNoSection;
constexpr int kGcrRefused = -1;

// A row for the section being read goes before the kGcrAny row of the same keyword. The needs
// count the keyword, so LINE with two points has 5. Where tail_from equals needs, as for ARTWORK
// in shapes and components, there are no tail fields, but each accepted record gets the extra
// flag.
const GcrKind kGcrKinds[] = {
    {kGcArc, kGcrAny, 7, 8,
     {{1, kGcrPt1, kGcrRequired, "start"}, {3, kGcrPt2, kGcrRequired, "end"}, {5, kGcrPt3, kGcrRequired, "centre"},
      {7, kGcrSize1, kGcrTail, "width"}, {8, kGcrSize2, kGcrTail, "height"}}},
    {kGcAttribute, kGcrAny, 3, 0,
     {{1, kGcrText1, kGcrRequired, "category"}, {2, kGcrText2, kGcrRequired, "key"},
      {3, kGcrText3, kGcrOptional, "value"}}},
    {kGcArtwork, kGcArtworks, 2, 0, {{1, kGcrText1, kGcrRequired, "name"}}},
    {kGcArtwork, kGcBoard, 3, 0, {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}}},
    {kGcArtwork, kGcShapes, 6, 6,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrAngle, kGcrRequired, "rotation"},
      {5, kGcrTextA, kGcrRequired, "mirror", kGcrMirrorWord}}},
    {kGcArtwork, kGcComponents, 7, 7,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrAngle, kGcrRequired, "rotation"},
      {5, kGcrTextA, kGcrRequired, "mirror", kGcrMirrorWord}, {6, kGcrTextB, kGcrRequired, "flip", kGcrFlipWord}}},
    {kGcArtwork, kGcrAny, kGcrRefused, 0, {}},
    {kGcCircle, kGcrAny, 4, 0, {{1, kGcrPt1, kGcrRequired, "centre"}, {3, kGcrSize1, kGcrRequired, "radius"}}},
    {kGcFhole, kGcrAny, 4, 0, {{1, kGcrPt1, kGcrRequired, "centre"}, {3, kGcrSize1, kGcrRequired, "diameter"}}},
    {kGcHole, kGcrAny, 4, 0, {{1, kGcrPt1, kGcrRequired, "centre"}, {3, kGcrSize1, kGcrRequired, "diameter"}}},
    {kGcDefine, kGcrAny, 3, 0, {{1, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}, {2, kGcrText1, kGcrRequired, "name"}}},
    {kGcFid, kGcrAny, 8, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrText2, kGcrRequired, "pad"}, {3, kGcrPt1, kGcrRequired, "place"},
      {5, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}, {6, kGcrAngle, kGcrRequired, "rotation"},
      {7, kGcrTextB, kGcrRequired, "mirror", kGcrMirrorWord}}},
    {kGcPin, kGcrAny, 8, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrText2, kGcrRequired, "pad"}, {3, kGcrPt1, kGcrRequired, "place"},
      {5, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}, {6, kGcrAngle, kGcrRequired, "rotation"},
      {7, kGcrTextB, kGcrRequired, "mirror", kGcrMirrorWord}}},
    {kGcFilled, kGcrAny, 2, 0, {{1, kGcrTextA, kGcrRequired, "value"}}},
    {kGcLayer, kGcrAny, 2, 0, {{1, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}}},
    {kGcLayerset, kGcrAny, 2, 0, {{1, kGcrTextA, kGcrRequired, "layer set"}}},
    {kGcGencad, kGcrAny, 2, 0, {{1, kGcrVersion, kGcrRequired, "version"}}},
    {kGcRotation, kGcrAny, 2, 0, {{1, kGcrAngle, kGcrRequired, "rotation"}}},
    {kGcHeight, kGcrAny, 2, 0, {{1, kGcrSize1, kGcrRequired, "height"}}},
    // the spacing is kept as written (a design attribute) and must read as a distance
    {kGcIntertrack, kGcrAny, 2, 0, {{1, kGcrText1, kGcrRequired, "spacing"}, {1, kGcrSize1, kGcrRequired, "spacing"}}},
    {kGcThickness, kGcrAny, 2, 0, {{1, kGcrSize1, kGcrRequired, "thickness"}}},
    {kGcLine, kGcrAny, 5, 0, {{1, kGcrPt1, kGcrRequired, "start"}, {3, kGcrPt2, kGcrRequired, "end"}}},
    {kGcMask, kGcrAny, 3, 0, {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}}},
    {kGcMechanical, kGcrAny, 2, 3, {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrText2, kGcrTail, "kind"}}},
    {kGcNailloc, kGcrAny, 9, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrText2, kGcrRequired, "signal"}, {3, kGcrPt1, kGcrRequired, "place"},
      {5, kGcrText3, kGcrRequired, "tooling"}, {6, kGcrText4, kGcrRequired, "probe"}, {7, kGcrText5, kGcrRequired, "access"},
      {8, kGcrTextA, kGcrRequired, "layer"}}},
    {kGcNode, kGcrAny, 3, 0, {{1, kGcrText1, kGcrRequired, "component"}, {2, kGcrText2, kGcrRequired, "pin"}}},
    {kGcPindesc, kGcrAny, 3, 0, {{1, kGcrText1, kGcrRequired, "pin"}, {2, kGcrText2, kGcrRequired, "text"}}},
    {kGcPinfunct, kGcrAny, 3, 0, {{1, kGcrText1, kGcrRequired, "pin"}, {2, kGcrText2, kGcrRequired, "text"}}},
    {kGcOrigin, kGcrAny, 3, 0, {{1, kGcrPt1, kGcrRequired, "origin"}}},
    {kGcPlace, kGcrAny, 3, 0, {{1, kGcrPt1, kGcrRequired, "place"}}},
    {kGcPad, kGcPads, 4, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrTextA, kGcrRequired, "shape"}, {3, kGcrSize1, kGcrRequired, "drill"}}},
    {kGcPad, kGcPadstacks, 5, 0,
     {{1, kGcrText1, kGcrRequired, "pad"}, {2, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord}, {3, kGcrAngle, kGcrRequired, "rotation"},
      {4, kGcrTextB, kGcrRequired, "mirror", kGcrMirrorWord}}},
    {kGcPad, kGcrAny, kGcrRefused, 0, {}},
    {kGcPadstack, kGcrAny, 3, 0, {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrSize1, kGcrRequired, "drill"}}},
    {kGcPincount, kGcrAny, 2, 0, {{1, kGcrCount, kGcrRequired, "count"}}},
    {kGcPowerpin, kGcrAny, 9, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrText2, kGcrRequired, "signal"},
      {5, kGcrText3, kGcrRequired, "tooling"}, {6, kGcrText4, kGcrRequired, "probe"}, {7, kGcrText5, kGcrRequired, "access"},
      {8, kGcrTextA, kGcrRequired, "layer"}}},
    {kGcTestpin, kGcrAny, 9, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrText2, kGcrRequired, "signal"},
      {5, kGcrText3, kGcrRequired, "tooling"}, {6, kGcrText4, kGcrRequired, "probe"}, {7, kGcrText5, kGcrRequired, "access"},
      {8, kGcrTextA, kGcrRequired, "layer"}}},
    {kGcRectangle, kGcrAny, 5, 0,
     {{1, kGcrPt1, kGcrRequired, "corner"}, {3, kGcrSize1, kGcrRequired, "width"}, {4, kGcrSize2, kGcrRequired, "height"}}},
    {kGcShape, kGcShapes, 2, 0, {{1, kGcrText1, kGcrRequired, "name"}}},
    {kGcShape, kGcrAny, 4, 0,
     {{1, kGcrText1, kGcrRequired, "name"}, {2, kGcrTextA, kGcrRequired, "mirror", kGcrMirrorWord}, {3, kGcrTextB, kGcrRequired, "flip", kGcrFlipWord}}},
    {kGcTestpad, kGcrAny, 7, 0,
     {{1, kGcrText1, kGcrRequired, "pad"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrAngle, kGcrRequired, "rotation"},
      {5, kGcrTextA, kGcrRequired, "mirror", kGcrMirrorWord}, {6, kGcrText2, kGcrRequired, "name"}}},
    // the text's box is optional, but all four of its numbers or none
    {kGcText, kGcrAny, 8, 9,
     {{1, kGcrPt1, kGcrRequired, "place"}, {3, kGcrSize1, kGcrRequired, "height"}, {4, kGcrAngle, kGcrRequired, "rotation"},
      {5, kGcrTextA, kGcrRequired, "mirror", kGcrMirrorWord}, {6, kGcrTextB, kGcrRequired, "layer", kGcrLayerWord}, {7, kGcrText1, kGcrRequired, "text"},
      {8, kGcrPt2, kGcrTail, "box corner"}, {10, kGcrSize2, kGcrTail, "box width"},
      {11, kGcrSize3, kGcrTail, "box height"}}},
    {kGcTrack, kGcTracks, 3, 0, {{1, kGcrTextA, kGcrRequired, "name"}, {2, kGcrSize1, kGcrRequired, "width"}}},
    {kGcTrack, kGcRoutes, 2, 0, {{1, kGcrTextA, kGcrRequired, "name"}}},
    {kGcTrack, kGcBoard, 2, 0, {{1, kGcrTextA, kGcrRequired, "name"}}},
    {kGcTrack, kGcArtworks, 2, 0, {{1, kGcrTextA, kGcrRequired, "name"}}},
    {kGcTrack, kGcrAny, kGcrRefused, 0, {}},
    {kGcUnits, kGcrAny, 2, 3, {{1, kGcrTextA, kGcrRequired, "unit"}, {2, kGcrCount, kGcrTail, "count"}}},
    {kGcVia, kGcrAny, 7, 0,
     {{1, kGcrText1, kGcrRequired, "padstack"}, {2, kGcrPt1, kGcrRequired, "place"}, {4, kGcrTextA, kGcrRequired, "layer", kGcrLayerWord},
      {5, kGcrSize1, kGcrRequired, "drill"}, {6, kGcrText2, kGcrRequired, "name"}}},
};

// the keywords whose one field is a name or text
const int kGcrNamed[] = {kGcCadid,  kGcChange,  kGcComponent, kGcCutout, kGcDesc,     kGcDevice,   kGcDrawing,
                         kGcFiducial, kGcInsert, kGcNtol, kGcPackage,  kGcPart,     kGcPlane,
                         kGcPtol,   kGcRevision, kGcRoute,  kGcSheet,  kGcSignal,     kGcStyle,    kGcTol,
                         kGcType,   kGcUser,    kGcValue,   kGcVolts};
// Shared by the keywords listed above, so its own keyword is never compared. It needs one token
// after the keyword and stores it in text1.
const GcrKind kGcrNamedKind = {kGcNoKeyword, kGcrAny, 2, 0, {{1, kGcrText1, kGcrRequired, "name"}}};

// Finds the row to read a record by: the row of this very section, else the first one for any
// section, else the shared row for single names.
const GcrKind* gcr_kind(int keyword, int section)
{
    const GcrKind* any = nullptr;
    for (const GcrKind& k : kGcrKinds) {
        if (k.keyword != keyword)
            continue;
        if (k.section == section)
            return &k;
        // Remembered and not returned at once, because a row for the section itself may still
        // follow in the table.
        if (k.section == kGcrAny && !any)
            any = &k;
    }
    if (any)
        return any;
    for (int named : kGcrNamed)
        if (named == keyword)
            return &kGcrNamedKind;
    return nullptr;  // no keyword: no fields
}

// Tells whether a text is one of the words its field allows. A layer word is a side such as TOP or
// a prefix with its number such as INNER2; the number itself is not kept here.
bool gcr_word_taken(int words, const char* text)
{
    std::int32_t number = 0;
    switch (words) {
    case kGcrMirrorWord: return gencad_mirror_code(text) != kGcMirrorCount;
    case kGcrFlipWord: return gencad_flip_code(text) != kGcFlipCount;
    case kGcrLayerWord: return gencad_side_code(text) != kGcSideNone || gencad_layer_prefix(text, &number) != kGcPrefixNone;
    default: return true;
    }
}

const char** gcr_text_slot(GencadRecord* rec, int slot)
{
    switch (slot) {
    case kGcrTextA: return &rec->text_a;
    case kGcrTextB: return &rec->text_b;
    case kGcrText1: return &rec->text1;
    case kGcrText2: return &rec->text2;
    case kGcrText3: return &rec->text3;
    case kGcrText4: return &rec->text4;
    case kGcrText5: return &rec->text5;
    // Null tells gcr_fill that the slot holds a number.
    default: return nullptr;
    }
}

// Fills the record from the current line by its kind's row; 0 with the
// fault noted when a field is missing or does not read whole.
int gcr_fill(GencadReader* r, int section, GencadRecord* rec)
{
    const GcrKind* kind = gcr_kind(rec->keyword, section);
    // A keyword without a row is accepted with no fields filled, so an unknown record does not
    // fail the import here.
    if (!kind)
        return 1;
    Fields* f = gcr_fields_of(r, gencad_record_name(rec->keyword));
    const int n = r->token_count;
    if (kind->needs == kGcrRefused)
        return fields_fault(f, "this record does not belong in %s", gencad_section_name(section));
    // Both numbers leave the keyword out: a LINE of four tokens is reported as 3 fields where at
    // least 4 belong. Tokens beyond those the row names are ignored.
    if (n < kind->needs)
        return fields_fault(f, "%d field(s) where at least %d belong", n - 1, kind->needs - 1);
    // The first tail token is enough to set this, and from then on the whole tail is read: an ARC
    // with a width is also asked for its height.
    const int tail = kind->tail_from > 0 && n >= kind->tail_from;
    rec->extra = tail;
    for (const GcrField& field : kind->fields) {
        if (!field.name)
            break;
        const int i = field.token;
        if (field.need == kGcrTail && !tail)
            continue;
        // An absent optional field keeps the zero or null that the record was cleared to.
        if (field.need == kGcrOptional && i >= n)
            continue;
        // The record gets a pointer into the line and no copy, so a text has to be copied by
        // whoever needs it after the next line is read.
        if (const char** text = gcr_text_slot(rec, field.slot)) {
            if (i >= n)
                return field_fault(f, i - 1, field.name, "is missing");
            *text = r->texts[i];
            // a quote opening a text the line does not close: the line is
            // cut inside it
            if (**text == '"')
                return field_fault(f, i - 1, field.name, "opens a quoted text that the line does not close");
            if (!gcr_word_taken(field.words, *text))
                return field_fault(f, i - 1, field.name, "is not a word this field takes");
            continue;
        }
        int ok = 0;
        switch (field.slot) {
        case kGcrPt1: ok = gcr_point(f, r, i, field.name, &rec->pt1); break;
        case kGcrPt2: ok = gcr_point(f, r, i, field.name, &rec->pt2); break;
        case kGcrPt3: ok = gcr_point(f, r, i, field.name, &rec->pt3); break;
        case kGcrSize1: ok = gcr_measure(f, r, i, field.name, &rec->size1); break;
        case kGcrSize2: ok = gcr_measure(f, r, i, field.name, &rec->size2); break;
        case kGcrSize3: ok = gcr_measure(f, r, i, field.name, &rec->size3); break;
        case kGcrAngle: ok = gcr_angle(f, r, i, field.name, &rec->angle); break;
        // Goes to the angle member, but as a plain number: neither the file's units nor the angle
        // read are applied to it.
        case kGcrVersion: ok = gcr_number(f, r, i, field.name, &rec->angle); break;
        case kGcrCount: ok = gcr_integer(f, r, i, field.name, &rec->count); break;
        default: break;
        }
        if (!ok)
            return 0;
    }
    // The value of an ATTRIBUTE may be left out. A single blank takes its place, so the section
    // handlers pass on a text and not null.
    if (rec->keyword == kGcAttribute && !rec->text3)
        rec->text3 = " ";
    return 1;
}

}  // namespace

// Classifies the current line by its first token and fills the record. It reads no line itself, so
// the reader must already hold a tokenized one. Returns 0 for blank lines, section marks and good
// records, and 1 when a field fails.
int gencad_parse_record(GencadReader* reader, int section, GencadRecord* record)
{
    reader->field_fault = ImportFault{};
    // Clearing makes the texts null and the numbers 0, which the section handlers rely on when
    // they test a text before using it.
    std::memset(record, 0, sizeof *record);
    record->keyword = kGcNoKeyword;
    record->section_start = kGcNoSection;
    record->section_end = kGcNoSection;
    if (reader->token_count == 0) {
        record->kind = kGcKindEmpty;
        return 0;
    }
    const char* first = reader->texts[0];
    // Section starts are tried before ends and ends before keywords, and the rest of a line with a
    // section mark is not looked at.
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
    // The exact reason stays in field_fault, while the message shown names the line number and the
    // raw line.
    if (!gcr_fill(reader, section, record))
        return gencad_format_error(reader);
    return 0;
}
