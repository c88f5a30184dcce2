// Fill pattern files (.pat): the pattern words of a fill-settings record as
// text, hatch patterns with their line widths and D-code patterns with their
// apertures' definitions, so that reading a pattern into another design finds
// or adds matching apertures. Two older numeric forms are read too. Words are
// read bounded: a word longer than the buffer is no keyword and no number.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kFpMil = 12700;
// the outline width written when the outline aperture reports no size (5 mil)
constexpr std::int32_t kFpNoSize = 63500;
constexpr int kFpWordChars = 64;
constexpr int kFpLineChars = 512;
constexpr int kFpCustomType = 6;

// One blank-separated word; `ok` is false at the end of the file and `long_`
// when the word did not fit (it is then read to its end and dropped).
struct FpWord {
    char text[kFpWordChars];
    bool ok;
    bool too_long;
};

FpWord fp_word(std::FILE* f)
{
    FpWord w{{0}, false, false};
    int c = 0;
    while ((c = std::fgetc(f)) != EOF && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
        ;
    if (c == EOF)
        return w;
    int n = 0;
    for (; c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r'; c = std::fgetc(f)) {
        if (n < kFpWordChars - 1)
            w.text[n++] = char(c);
        else
            w.too_long = true;
    }
    if (c != EOF)
        std::ungetc(c, f);
    w.text[n] = '\0';
    w.ok = true;
    return w;
}

bool fp_is(const FpWord& w, const char* keyword)
{
    return w.ok && !w.too_long && str_icompare(w.text, keyword) == 0;
}

long fp_long(const FpWord& w) { return w.ok && !w.too_long ? std::strtol(w.text, nullptr, 10) : 0; }
double fp_double(const FpWord& w) { return w.ok && !w.too_long ? std::strtod(w.text, nullptr) : 0.0; }
long fp_next_long(std::FILE* f) { return fp_long(fp_word(f)); }

void fp_skip_line(std::FILE* f)
{
    for (int c = std::fgetc(f); c != EOF && c != '\n'; c = std::fgetc(f))
        ;
}

// a bounded line; false at the end of the file
bool fp_line(std::FILE* f, char* line, int size)
{
    if (!std::fgets(line, size, f))
        return false;
    if (!std::strchr(line, '\n'))
        fp_skip_line(f);  // the rest of an over-long line is dropped
    return true;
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

void fp_read_hatch(AppState* app, std::FILE* f, FillSettings* s)
{
    s->word[kFwType] = kFillHatched;
    for (FpWord w = fp_word(f); w.ok; w = fp_word(f)) {
        if (!fp_is(w, "Row"))
            continue;
        const long row = fp_next_long(f);
        const long width = fp_next_long(f);
        const long angle = fp_next_long(f);
        const long step = fp_next_long(f);
        if (row < 1 || row > 3)
            continue;
        const int i = int(row) - 1;
        s->word[kFwLineDcode + i] = width > 0 ? fp_round_dcode(app, std::int32_t(width)) : 0;
        s->word[kFwLineAngle + i] = std::int32_t(angle);
        s->word[kFwStep + i] = std::int32_t(step);
    }
}

// the D-code of one aperture-table line entered into the table; -1 at the end
int fp_read_table_line(AppState* app, std::FILE* f, bool older)
{
    const long at = std::ftell(f);
    char line[kFpLineChars];
    if (!fp_line(f, line, sizeof line))
        return -1;
    const int dcode = std::atoi(line);
    std::fseek(f, at, SEEK_SET);
    if (older) {
        if (dsn_read_aperture_line_v1(app, f) < 0)
            return -1;
        return dcode;
    }
    const int index = dsn_read_gap_line(app, f);
    return index < 0 ? dcode : apt_dcode_of_index(index);
}

void fp_read_dcode(AppState* app, std::FILE* f, FillSettings* s)
{
    s->word[kFwType] = kFillDcode;
    FpWord w = fp_word(f);
    if (fp_is(w, "YStep"))
        s->word[kFwStep + 2] = std::int32_t(fp_next_long(f));
    for (w = fp_word(f); w.ok; w = fp_word(f)) {
        if (fp_is(w, "Row")) {
            const long row = fp_next_long(f);
            const long dcode = fp_next_long(f);
            const long offset = fp_next_long(f);
            const long step = fp_next_long(f);
            if (row < 1 || row > 2)
                continue;
            const int i = int(row) - 1;
            s->word[kFwLineDcode + i] = std::int32_t(dcode);
            s->word[kFwRowOffset + i] = std::int32_t(offset);
            s->word[kFwStep + i] = std::int32_t(step);
        } else if (fp_is(w, "*CAP")) {
            if (app)
                dsn_read_cap(app, 0, f);
        } else if (fp_is(w, "APTABLE") || fp_is(w, "APTABLE2")) {
            const bool older = fp_is(w, "APTABLE");
            fp_skip_line(f);
            for (int i = 0; i < 2; ++i) {
                if (s->word[kFwLineDcode + i] <= 0)
                    continue;
                const int dcode = app ? fp_read_table_line(app, f, older) : -1;
                if (dcode < 0)
                    break;
                s->word[kFwLineDcode + i] = dcode;
            }
        }
    }
}

// A length of an older form as database units: false when it is not a
// number or lies outside what a pattern word holds.
bool fp_older_units(double units, std::int32_t* out)
{
    const double t = std::trunc(units);
    if (!std::isfinite(t) || t < double(INT32_MIN) || t > double(INT32_MAX))
        return false;
    *out = std::int32_t(t);
    return true;
}

bool fp_older_int(long v, std::int32_t* out)
{
    if (v < long(INT32_MIN) || v > long(INT32_MAX))
        return false;
    *out = std::int32_t(v);
    return true;
}

// The older forms; false when a line holds a value no pattern word can take
// (the file is damaged).
bool fp_read_older(std::FILE* f, FillSettings* s, long n)
{
    fp_skip_line(f);
    if (n < 3) {
        if (n >= 0 && n <= 2)
            s->word[kFwType] = std::int32_t(n);
    } else {
        if (n - 3 > long(INT32_MAX))
            return false;
        s->word[kFwType] = std::int32_t(n - 3);
    }
    for (int i = 0; i < 3; ++i) {
        char line[kFpLineChars];
        if (!fp_line(f, line, sizeof line))
            break;
        long dcode = 0, angle = 0;
        std::int32_t w[4] = {0, 0, 0, 0};  // D-code, angle, offset, step
        bool ok = true;
        if (n < 3) {
            double step = 0, ignored = 0, offset = 0, ignored2 = 0;
            std::sscanf(line, "%ld %lf %lf %ld %lf %lf", &dcode, &step, &ignored, &angle, &offset, &ignored2);
            ok = fp_older_units(step * kFpMil, &w[3]) && fp_older_units(offset * kFpMil, &w[2]);
        } else {
            long offset = 0, step = 0;
            std::sscanf(line, "%ld %ld %ld %ld", &dcode, &angle, &offset, &step);
            ok = fp_older_int(offset, &w[2]) && fp_older_int(step, &w[3]);
        }
        if (!ok || !fp_older_int(dcode, &w[0]) || !fp_older_int(angle, &w[1]))
            return false;
        s->word[kFwLineDcode + i] = w[0];
        s->word[kFwLineAngle + i] = w[1];
        s->word[kFwRowOffset + i] = w[2];
        s->word[kFwStep + i] = w[3];
    }
    return true;
}

}  // namespace

int fill_pattern_read_stream(AppState* app, std::FILE* f, FillSettings* s)
{
    if (!s)
        return 0;
    fill_settings_defaults(s, kFillVector, 0);
    if (!f)
        return 0;
    const FpWord first = fp_word(f);
    if (!first.ok)
        return 1;
    if (!fp_is(first, "FillPattern")) {
        if (!first.too_long && !fp_read_older(f, s, fp_long(first))) {
            // a damaged file leaves nothing half read
            fill_settings_defaults(s, kFillVector, 0);
            return 0;
        }
        return 1;
    }
    const double version = fp_double(fp_word(f));
    if (std::trunc(version * 100.0) > 100.0)
        return 1;
    if (!fp_is(fp_word(f), "FillType"))
        return 1;
    const FpWord type = fp_word(f);
    if (!fp_is(fp_word(f), "Outline"))
        return 1;
    const long outline = fp_next_long(f);
    s->word[kFwDcode] = outline >= 1 ? fp_round_dcode(app, std::int32_t(outline)) : 0;
    if (fp_is(type, "Hatch"))
        fp_read_hatch(app, f, s);
    else if (fp_is(type, "Dcode"))
        fp_read_dcode(app, f, s);
    return 1;
}

int fill_pattern_read(AppState* app, const char* path, FillSettings* s)
{
    if (!s)
        return 0;
    std::FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f) {
        fill_settings_defaults(s, kFillVector, 0);
        return 0;
    }
    const int r = fill_pattern_read_stream(app, f, s);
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
