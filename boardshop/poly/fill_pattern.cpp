// Fill pattern files (.pat): the pattern words of a fill-settings record as
// text, hatch patterns with their line widths and D-code patterns with their
// apertures' definitions, so that reading a pattern into another design finds
// or adds matching apertures. Two older numeric forms are read too. Every
// field is read whole: a damaged line refuses the file.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "plat/msgbox.h"

namespace {

constexpr std::int32_t kFpMil = 12700;
// the outline width written when the outline aperture reports no size (5 mil)
constexpr std::int32_t kFpNoSize = 63500;
constexpr int kFpLineChars = 512;
constexpr int kFpCustomType = 6;

// Reading: each line is one item, its first word the keyword. The file is
// read twice: the first pass checks every line the pattern reader reads
// itself, so that a damaged one changes nothing (no aperture is added); the
// second takes the values, with the custom-aperture blocks and aperture
// lines read by the design file's readers, whose faults are watched: a
// fault there gives back the aperture table and the custom apertures as
// they were before the pass.
constexpr int kFpHatchRows = 3;
constexpr int kFpDcodeRows = 2;
const char* const kFpCaption = "Fill Pattern";

// The fields of each line the reader reads, its keyword counted.
const FieldRecord kFpRecords[] = {
    {"FillPattern", 2, 2}, {"FillType", 2, 2}, {"Outline", 2, 2}, {"YStep", 2, 2}, {"Row", 5, 5},
    {"APTABLE", 1, -1},    {"APTABLE2", 1, -1},
};
// the older forms' first line (the number n, the rest passed over) and
// their three lines after it
const FieldRecord kFpOlderHead = {nullptr, 1, -1};
const FieldRecord kFpOlderMils = {nullptr, 6, 6};   // n < 3
const FieldRecord kFpOlderUnits = {nullptr, 4, 4};  // n >= 3
const char* const kFpTypeWords[] = {"Hatch", "Dcode"};

// One read of the file: where it stands and what the first fault was.
struct FpRead {
    std::FILE* f;
    AppState* app;
    bool apply;       // the second pass: values taken, apertures entered
    Fields fields;    // the current line split
    ImportFault fault;
    std::string line;
    long at;          // where the current line began
};

// The next line into r->line and split; false at the end of the file or at
// a line too long to be an item (noted).
bool fp_next_line(FpRead* r)
{
    r->at = std::ftell(r->f);
    r->line.clear();
    int c = std::fgetc(r->f);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(r->f))
        if (c != '\r' && r->line.size() < std::size_t(kFpLineChars))
            r->line.push_back(char(c));
    r->fields.line = std::int32_t(dsn_line_at(r->f)) - (c == '\n' ? 1 : 0);
    r->fields.record = nullptr;
    if (r->line.size() >= std::size_t(kFpLineChars)) {
        import_fault(&r->fault, r->fields.line, "the line is longer than %d characters", kFpLineChars - 1);
        return false;
    }
    fields_split(&r->fields, r->line, FieldSyntax::kBlanks);
    return true;
}

// The next line that holds a word; false at the end of the file.
bool fp_next_item(FpRead* r)
{
    while (fp_next_line(r))
        if (fields_count(&r->fields) > 0)
            return true;
    return false;
}

bool fp_keyword_is(const FpRead* r, const char* keyword)
{
    return str_icompare(field_text(&r->fields, 0), keyword) == 0;
}

// The current line checked against its record kind (the keyword compared
// without regard to case).
int fp_check(FpRead* r)
{
    for (const FieldRecord& k : kFpRecords)
        if (fp_keyword_is(r, k.kind))
            return fields_check(&r->fields, &k);
    return fields_check(&r->fields, nullptr);
}

// An angle in whole degrees.
int fp_angle(FpRead* r, int i, const char* name, std::int32_t* out)
{
    std::int64_t v = 0;
    if (!field_int_in(&r->fields, i, name, -std::int64_t(kImportAngleLimit), std::int64_t(kImportAngleLimit), &v))
        return 0;
    *out = std::int32_t(v);
    return 1;
}

// A line the current form's reader expects next, by keyword: 0 with the
// fault noted when it is missing or another line stands there.
int fp_expect(FpRead* r, const char* keyword)
{
    if (!fp_next_item(r)) {
        if (!r->fault.what[0])
            import_fault(&r->fault, 0, "the file ends before its %s line", keyword);
        return 0;
    }
    if (!fp_keyword_is(r, keyword)) {
        r->fields.record = keyword;
        return fields_fault(&r->fields, "\"%.40s\" stands where the %s line belongs", field_text(&r->fields, 0),
                            keyword);
    }
    return fp_check(r);
}

// the D-code number of a round aperture of that diameter, added when missing; 0 when the table is full
int fp_round_dcode(AppState* app, std::int32_t diameter)
{
    if (!app || !app->apertures || diameter < 1)
        return 0;
    const int index = apt_table_find_or_add_shape(app->apertures, 1, diameter, diameter, 0.0, nullptr, nullptr);
    return index < 0 ? 0 : apt_dcode_of_index(index);
}

Aperture* fp_aperture(AppState* app, int dcode)
{
    if (!app || !app->apertures)
        return nullptr;
    const int index = apt_index_of_dcode(dcode);
    return apt_table_valid_index(app->apertures, index) ? apt_table_get(app->apertures, index) : nullptr;
}

// A "Row" line of a body with rows 1..rows; each row once. The numbers
// after the row: hatch width, angle, step; D-code pattern D-code, offset,
// step.
int fp_read_row(FpRead* r, FillSettings* s, bool hatch, bool* seen)
{
    const int rows = hatch ? kFpHatchRows : kFpDcodeRows;
    std::int64_t row = 0;
    if (!field_int_in(&r->fields, 1, "row", 1, rows, &row))
        return 0;
    const int i = int(row) - 1;
    if (seen[i])
        return field_fault(&r->fields, 1, "row", "is given twice");
    seen[i] = true;
    std::int32_t v[3] = {0, 0, 0};
    if (hatch) {
        if (!field_length(&r->fields, 2, "width", &v[0]) || !fp_angle(r, 3, "angle", &v[1]) ||
            !field_length(&r->fields, 4, "step", &v[2]))
            return 0;
    } else if (!field_int(&r->fields, 2, "D-code", &v[0]) || !field_length(&r->fields, 3, "offset", &v[1]) ||
               !field_length(&r->fields, 4, "step", &v[2])) {
        return 0;
    }
    if (!r->apply)
        return 1;
    if (hatch) {
        s->word[kFwLineDcode + i] = v[0] > 0 ? fp_round_dcode(r->app, v[0]) : 0;
        s->word[kFwLineAngle + i] = v[1];
    } else {
        s->word[kFwLineDcode + i] = v[0];
        s->word[kFwRowOffset + i] = v[1];
    }
    s->word[kFwStep + i] = v[2];
    return 1;
}

// Passes over the lines up to one whose keyword is end (included), or to
// the end of the file: the first pass's view of a block the design file's
// readers read.
void fp_pass_block(FpRead* r, const char* end)
{
    while (fp_next_line(r))
        if (fields_count(&r->fields) > 0 && fp_keyword_is(r, end))
            return;
}

// The D-code of one aperture-table line entered into the table; -1 at the
// end of the file or when the line does not read (noted).
int fp_read_table_line(FpRead* r, bool older)
{
    if (!fp_next_line(r))
        return -1;
    std::int32_t dcode = 0;
    r->fields.record = "aperture";
    if (!field_int(&r->fields, 0, "D-code", &dcode))
        return -1;
    std::fseek(r->f, r->at, SEEK_SET);
    if (!older) {
        // the line parsed first: one that does not is refused, not passed over
        ApertureLineRec rec{};
        int code = 0;
        const int parsed = gap_read_record(r->f, &rec, &code);
        std::fseek(r->f, r->at, SEEK_SET);
        if (parsed != 1) {
            fields_fault(&r->fields, "the aperture line does not read as an aperture");
            return -1;
        }
    }
    if (older) {
        if (dsn_read_aperture_line_v1(r->app, r->f) <= 0)
            return -1;
        return dcode;
    }
    const int index = dsn_read_gap_line(r->app, r->f);
    return index < 0 ? dcode : apt_dcode_of_index(index);
}

// The lines after the Outline line: the hatch rows, or the D-code pattern's
// Y step, rows, custom apertures and aperture lines. Lines of other words
// are passed over.
int fp_read_body(FpRead* r, FillSettings* s, bool hatch)
{
    s->word[kFwType] = hatch ? kFillHatched : kFillDcode;
    if (!hatch) {
        std::int32_t ystep = 0;
        if (!fp_expect(r, "YStep") || !field_length(&r->fields, 1, "Y step", &ystep))
            return 0;
        if (r->apply)
            s->word[kFwStep + 2] = ystep;
    }
    bool seen[kFpHatchRows] = {false, false, false};
    while (fp_next_item(r)) {
        if (fp_keyword_is(r, "Row")) {
            if (!fp_check(r) || !fp_read_row(r, s, hatch, seen))
                return 0;
        } else if (!hatch && fp_keyword_is(r, "*CAP")) {
            if (!r->apply || !r->app) {
                fp_pass_block(r, "*END_CAP");
                continue;
            }
            // the design file's reader takes the block from its name on;
            // not journalled, as the design file's custom apertures are
            // read: an Undo would take the Items out of the custom aperture,
            // and a refused read deletes it
            std::fseek(r->f, r->at + long(r->line.find_first_not_of(" \t")) + 4, SEEK_SET);
            undo_push_recording(0);
            dsn_read_cap(r->app, 0, r->f);
            undo_pop_recording();
            if (dsn_faulted())
                return 0;
        } else if (!hatch && (fp_keyword_is(r, "APTABLE") || fp_keyword_is(r, "APTABLE2"))) {
            const bool older = fp_keyword_is(r, "APTABLE");
            if (!fp_check(r))
                return 0;
            if (!r->apply || !r->app) {
                fp_pass_block(r, "END_APTABLE");
                continue;
            }
            for (int i = 0; i < kFpDcodeRows; ++i) {
                if (s->word[kFwLineDcode + i] <= 0)
                    continue;
                const int dcode = fp_read_table_line(r, older);
                if (r->fault.what[0] || dsn_faulted())
                    return 0;
                if (dcode < 0)
                    break;
                s->word[kFwLineDcode + i] = dcode;
            }
        }
    }
    if (r->fault.what[0])
        return 0;
    const int rows = hatch ? kFpHatchRows : kFpDcodeRows;
    for (int i = 0; i < rows; ++i)
        if (!seen[i])
            return import_fault(&r->fault, 0, "the pattern's Row %d line is missing", i + 1);
    return 1;
}

// The current form after its "FillPattern" word: 1 read (or a newer
// version, which is left unread), 0 with the fault noted.
int fp_read_current(FpRead* r, FillSettings* s)
{
    if (!fp_check(r))
        return 0;
    double version = 0;
    if (!field_real(&r->fields, 1, "version", &version))
        return 0;
    if (version <= 0 || version > 100.0)
        return field_fault(&r->fields, 1, "version", "is no version of the format");
    if (std::trunc(version * 100.0) > 100.0)
        return 1;
    int type = 0;
    if (!fp_expect(r, "FillType") || !field_keyword(&r->fields, 1, "type", kFpTypeWords, 2, 1, &type))
        return 0;
    std::int32_t outline = 0;
    if (!fp_expect(r, "Outline") || !field_length(&r->fields, 1, "outline", &outline))
        return 0;
    if (r->apply)
        s->word[kFwDcode] = outline >= 1 ? fp_round_dcode(r->app, outline) : 0;
    return fp_read_body(r, s, type == 0);
}

// The older forms after the first line's number n: three lines of D-code,
// step, angle and offset; n < 3 in mils, converted as trunc(mils x 12,700).
int fp_read_older(FpRead* r, FillSettings* s)
{
    std::int32_t n = 0;
    if (!fields_check(&r->fields, &kFpOlderHead) || !field_int(&r->fields, 0, "pattern form", &n))
        return 0;
    int type = s->word[kFwType];
    if (n < 3) {
        if (n >= 0)
            type = n;
    } else if (n - 3 > 2) {
        return field_fault(&r->fields, 0, "pattern form", "is no fill type of the older forms");
    } else {
        type = n - 3;
    }
    std::int32_t w[3][4] = {};  // per line: D-code, angle, offset, step
    for (int i = 0; i < 3; ++i) {
        if (!fp_next_item(r)) {
            if (!r->fault.what[0])
                import_fault(&r->fault, 0, "the file ends before line %d of the pattern's three", i + 1);
            return 0;
        }
        std::int32_t* v = w[i];
        if (n < 3) {
            double step = 0, offset = 0, ignored = 0;
            if (!fields_check(&r->fields, &kFpOlderMils) || !field_int(&r->fields, 0, "D-code", &v[0]) ||
                !field_real(&r->fields, 1, "step", &step) || !field_real(&r->fields, 2, "second number", &ignored) ||
                !fp_angle(r, 3, "angle", &v[1]) || !field_real(&r->fields, 4, "offset", &offset) ||
                !field_real(&r->fields, 5, "sixth number", &ignored))
                return 0;
            const double units[2] = {std::trunc(offset * kFpMil), std::trunc(step * kFpMil)};
            for (int k = 0; k < 2; ++k) {
                if (!import_coord_ok(units[k]))
                    return field_fault(&r->fields, k == 0 ? 4 : 1, k == 0 ? "offset" : "step",
                                       "is beyond the database limit of 715000000 units");
                v[2 + k] = std::int32_t(units[k]);
            }
        } else if (!fields_check(&r->fields, &kFpOlderUnits) || !field_int(&r->fields, 0, "D-code", &v[0]) ||
                   !fp_angle(r, 1, "angle", &v[1]) || !field_length(&r->fields, 2, "offset", &v[2]) ||
                   !field_length(&r->fields, 3, "step", &v[3])) {
            return 0;
        }
    }
    if (!r->apply)
        return 1;
    s->word[kFwType] = type;
    for (int i = 0; i < 3; ++i) {
        s->word[kFwLineDcode + i] = w[i][0];
        s->word[kFwLineAngle + i] = w[i][1];
        s->word[kFwRowOffset + i] = w[i][2];
        s->word[kFwStep + i] = w[i][3];
    }
    return 1;
}

// One pass over the file from its start.
int fp_read_pass(FpRead* r, FillSettings* s)
{
    std::fseek(r->f, 0, SEEK_SET);
    if (!fp_next_item(r))
        return r->fault.what[0] ? 0 : 1;
    if (fp_keyword_is(r, "FillPattern"))
        return fp_read_current(r, s);
    return fp_read_older(r, s);
}

// What the second pass enters into the design, kept before it: the aperture
// table and the design's own custom apertures. A refused read gives them
// back, so that the design is as it was.
struct FpKept {
    AptTableKept* apertures;
    std::vector<CapRec*> caps;
};

FpKept fp_keep(AppState* app)
{
    FpKept kept{app ? apt_table_keep(app->apertures) : nullptr, {}};
    for (CapRec* c = app ? cap_first(cap_library(app, 0)) : nullptr; c; c = c->next)
        kept.caps.push_back(c);
    return kept;
}

// The table first: an entry the read made on a new custom aperture is gone
// before that aperture is deleted.
void fp_give_back(AppState* app, FpKept* kept)
{
    if (app)
        apt_table_give_back(app->apertures, kept->apertures);
    else
        apt_table_kept_free(kept->apertures);
    kept->apertures = nullptr;
    LibList* list = app ? cap_library(app, 0) : nullptr;
    for (CapRec* c = cap_first(list); c;) {
        if (std::find(kept->caps.begin(), kept->caps.end(), c) == kept->caps.end())
            c = cap_delete(app, list, c, 1);
        else
            c = c->next;
    }
}

// "<file>, line N: what. The pattern was not read." as an error.
void fp_report(AppState* app, const char* path, const ImportFault& fault)
{
    std::string text = path && *path ? path : "The file";
    if (fault.line > 0)
        text += ", line " + std::to_string(fault.line);
    text += std::string(": ") + fault.what + ". The pattern was not read.";
    ui_message_box_style(app, text.c_str(), kFpCaption, plat::MB_OK | plat::MB_ICONHAND);
    app_note_error();
}

int fp_read_file(AppState* app, std::FILE* f, const char* path, FillSettings* s)
{
    FpRead r{};
    r.f = f;
    r.app = app;
    r.fields.file = path;
    r.fields.fault = &r.fault;
    FillSettings scratch = *s;
    if (!fp_read_pass(&r, &scratch)) {
        fp_report(app, path, r.fault);
        return 0;
    }
    r.apply = true;
    FpKept kept = fp_keep(app);
    dsn_fault_push();
    dsn_fault_begin(f, path);
    const int read = fp_read_pass(&r, s);
    if (dsn_fault_end(app, kFpCaption, "The pattern was not read.")) {
        app_note_error();
    } else if (!read) {
        fp_report(app, path, r.fault);
    }
    dsn_fault_pop();
    if (!read || r.fault.what[0]) {
        // a damaged file leaves nothing half read
        fp_give_back(app, &kept);
        fill_settings_defaults(s, kFillVector, 0);
        return 0;
    }
    apt_table_kept_free(kept.apertures);
    return 1;
}

}  // namespace

int fill_pattern_read_stream(AppState* app, std::FILE* f, FillSettings* s)
{
    if (!s)
        return 0;
    fill_settings_defaults(s, kFillVector, 0);
    if (!f)
        return 0;
    return fp_read_file(app, f, nullptr, s);
}

int fill_pattern_read(AppState* app, const char* path, FillSettings* s)
{
    if (!s)
        return 0;
    fill_settings_defaults(s, kFillVector, 0);
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    const int r = fp_read_file(app, f, path, s);
    std::fclose(f);
    return r;
}

int fill_pattern_write(AppState* app, const char* path, const FillSettings* s)
{
    if (!s || !path)
        return 0;
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    std::fprintf(f, "FillPattern %0.2lf\n", 1.0);
    const int type = s->word[kFwType];
    if (type == kFillHatched || type == kFillDcode) {
        std::fprintf(f, "FillType %s\n", type == kFillHatched ? "Hatch" : "Dcode");
        long outline = 0;
        if (s->word[kFwDcode] >= 10) {
            outline = fill_dcode_max_dimension(app, s->word[kFwDcode]);
            if (outline < 1)
                outline = kFpNoSize;
        }
        std::fprintf(f, "Outline %ld\n", outline);
        if (type == kFillHatched) {
            for (int i = 0; i < 3; ++i)
                std::fprintf(f, "Row %d %ld %d %ld\n", i + 1, long(s->word[kFwLineDcode + i]),
                             int(s->word[kFwLineAngle + i]), long(s->word[kFwStep + i]));
        } else {
            std::fprintf(f, "YStep %ld\n", long(s->word[kFwStep + 2]));
            for (int i = 0; i < 2; ++i)
                std::fprintf(f, "Row %d %d %ld %ld\n", i + 1, int(s->word[kFwLineDcode + i]),
                             long(s->word[kFwRowOffset + i]), long(s->word[kFwStep + i]));
            bool caps = false;
            for (int i = 0; i < 2; ++i) {
                Aperture* a = fp_aperture(app, s->word[kFwLineDcode + i]);
                if (!a || apt_type(a) != kFpCustomType || !apt_cap(a))
                    continue;
                if (!caps)
                    std::fputs("\nCAPS\n", f);
                caps = true;
                dsn_write_cap(app, apt_cap(a), f);
            }
            if (caps)
                std::fputs("END_CAPS\n", f);
            std::fputs("\nAPTABLE2\n", f);
            for (int i = 0; i < 2; ++i)
                if (s->word[kFwLineDcode + i] > 9 && app)
                    dsn_write_aperture_line(app, apt_index_of_dcode(s->word[kFwLineDcode + i]), f);
            std::fputs("END_APTABLE\n", f);
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? 0 : 1;
}
