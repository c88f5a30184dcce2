// The built-in functions: each reads its own parenthesised arguments from
// the program and returns a `MacroValue`; the current token is left on the
// closing ")".
#include <glob.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"

// Resolves a built-in by its name to a position in one table, and mac_func_call later runs the
// handler at that position. Handlers with a fixed argument list go through mac_func_args, which
// parses, type-checks and converts into a local Args; f_fmtusing, f_instr and f_mid take optional
// or repeated arguments and walk the tokens themselves. mac_error throws, so code after a check
// can rely on what was checked. Form results, file slots and file-dialog outcomes are reached
// through the MacroInterp record. The function declared here is defined in mac_io.cpp, and both
// signatures must be kept the same by hand.
int mac_file_at_end(MacroInterp* in, std::int32_t n);

namespace {

// kNumeric takes an integer or a real and leaves its type alone, kString takes text, and
// kMacFuncsInteger takes either number type and converts it to an integer.
enum ArgClass { kNumeric, kString, kMacFuncsInteger };

// Three slots limit how long a class list given to mac_func_args may be; a handler with more
// arguments needs a larger array.
struct Args {
    MacroValue v[3];
};

// "(" args ")" of fixed classes.
void mac_func_args(MacroInterp* in, std::initializer_list<ArgClass> classes, Args* out)
{
    // Error 24 means the opening parenthesis is missing, 25 a comma before the next expected
    // argument, and 1 the closing parenthesis. A surplus argument also ends in 1, because its
    // comma stands where ")" is due.
    mac_get_token(in);
    if (!mac_tok_is(in, '('))
        mac_error(in, 24);
    int i = 0;
    for (ArgClass c : classes) {
        if (i > 0) {
            mac_get_token(in);
            if (!mac_tok_is(in, ','))
                mac_error(in, 25);
        }
        MacroValue& v = out->v[i++];
        mac_eval_expr(in, &v);
        // True when exactly one side is a string, so text for a number and a number for text both
        // raise 15, while an integer and a real are equally welcome as numbers.
        if ((c == kString) != (v.type == kMacString))
            mac_error(in, 15);
        if (c == kMacFuncsInteger)
            mac_convert_value(kMacInt, &v);
    }
    mac_get_token(in);
    if (!mac_tok_is(in, ')'))
        mac_error(in, 1);
}

// Shared body of the one-argument real functions. mac_as_real widens an integer argument, so the
// result is a real whichever number type came in.
void one_real(MacroInterp* in, MacroValue* out, double (*f)(double))
{
    Args a;
    mac_func_args(in, {kNumeric}, &a);
    mac_set_real(out, f(mac_as_real(&a.v[0])));
}

// Compares plain char values, so bytes above 127 need no cast and the locale has no influence.
bool is_white(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void f_abs(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kNumeric}, &a);
    *out = a.v[0];
    // The negation is done unsigned because negating the lowest 32-bit integer would overflow;
    // that one value comes back unchanged.
    if (out->type == kMacInt)
        out->v.i = out->v.i < 0 ? std::int32_t(0u - std::uint32_t(out->v.i)) : out->v.i;
    else
        out->v.r = std::fabs(out->v.r);
}

void f_asc(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    // The byte is read as signed, so 200 gives -56. Empty text gives 0, the value of its
    // terminating NUL.
    mac_set_int(out, static_cast<signed char>(a.v[0].v.s[0]));
}

// The lambda picks the double overload of the math function and, as it captures nothing, converts
// to the plain function pointer one_real expects.
void f_atn(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::atan(x); }); }
void f_cos(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::cos(x); }); }
void f_exp(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::exp(x); }); }
void f_log(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::log(x); }); }
void f_sin(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::sin(x); }); }
void f_tan(MacroInterp* in, MacroValue* out) { one_real(in, out, [](double x) { return std::tan(x); }); }

void f_capexists(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    mac_set_int(out, cap_find(cap_library(in->app, 0), a.v[0].v.s) ? 1 : 0);
}

void f_chr(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kMacFuncsInteger}, &a);
    std::int32_t n = a.v[0].v.i;
    // Code 0 passes the check but yields an empty string, since string values end at their first
    // NUL.
    if (n < 0 || n > 255)
        mac_error(in, 46);
    char s[2] = {char(n), '\0'};
    mac_set_string(out, s);
}

void f_eof(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kMacFuncsInteger}, &a);
    mac_set_int(out, mac_file_at_end(in, a.v[0].v.i));
}

void f_fileexists(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    // The argument is a glob pattern, so "*.txt" asks whether at least one name matches. g starts
    // zeroed and is freed on failure too, because glob can leave a partial list behind.
    glob_t g{};
    int found = glob(a.v[0].v.s, GLOB_NOSORT, nullptr, &g) == 0 && g.gl_pathc > 0;
    globfree(&g);
    mac_set_int(out, found);
}

void f_fix(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kNumeric}, &a);
    // Truncating first makes the rounding harmless: -2.7 becomes -2.0 and then -2, where rounding
    // alone would give -3.
    mac_set_int(out, a.v[0].type == kMacInt ? a.v[0].v.i : mac_round(std::trunc(a.v[0].v.r)));
}

void f_fmtusing(MacroInterp* in, MacroValue* out)
{
    mac_get_token(in);
    if (!mac_tok_is(in, '('))
        mac_error(in, 24);
    MacroValue format;
    mac_eval_expr(in, &format);
    if (format.type != kMacString)
        mac_error(in, 15);
    // u carries the position in the format from one value to the next, so successive arguments use
    // successive parts of it. u.format points into the local format value, which has to outlive
    // the loop.
    MacroUsing u{};
    u.format = format.v.s;
    u.using_on = true;
    char result[kMacStringMax + 1] = "";
    int count = 0;
    for (;;) {
        mac_get_token(in);
        if (mac_tok_is(in, ')'))
            break;
        if (!mac_tok_is(in, ','))
            mac_error(in, count ? 1 : 25);
        MacroValue v;
        mac_eval_expr(in, &v);
        mac_format_using(in, &u, &v);
        // mac_format_using has already replaced the payload with text, whatever the type was. A
        // piece that would take the result past 511 characters is left out whole, and a later,
        // shorter one may still fit.
        if (std::strlen(result) + std::strlen(v.v.s) <= std::size_t(kMacStringMax))
            mac_append(result, v.v.s, sizeof result);
        ++count;
    }
    if (count == 0)
        mac_error(in, 25);
    mac_set_string(out, result);
}

// Compares the end code of the numbered form with the code the caller stands for. A form not yet
// shown reports 2, so formcancel is already 1 for it; a number without an open form raises 72.
void form_result(MacroInterp* in, MacroValue* out, int wanted)
{
    Args a;
    mac_func_args(in, {kMacFuncsInteger}, &a);
    std::int32_t n = a.v[0].v.i;
    const MacroForm* form = mac_form_find(in, n);
    if (!form)
        mac_error(in, 72);
    mac_set_int(out, mac_form_result(form) == wanted ? 1 : 0);
}

void f_formcancel(MacroInterp* in, MacroValue* out) { form_result(in, out, 2); }
void f_formno(MacroInterp* in, MacroValue* out) { form_result(in, out, 7); }
void f_formok(MacroInterp* in, MacroValue* out) { form_result(in, out, 1); }
void f_formyes(MacroInterp* in, MacroValue* out) { form_result(in, out, 6); }
void f_formprev(MacroInterp* in, MacroValue* out) { form_result(in, out, 1988); }
void f_formnext(MacroInterp* in, MacroValue* out) { form_result(in, out, 1989); }
void f_formfinish(MacroInterp* in, MacroValue* out) { form_result(in, out, 1990); }

void f_hex(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kMacFuncsInteger}, &a);
    char s[16];
    // Negative numbers print as their 32-bit two's complement, so -1 gives FFFFFFFF.
    std::snprintf(s, sizeof s, "%X", static_cast<unsigned>(a.v[0].v.i));
    mac_set_string(out, s);
}

void f_instr(MacroInterp* in, MacroValue* out)
{
    mac_get_token(in);
    if (!mac_tok_is(in, '('))
        mac_error(in, 24);
    MacroValue v[3];
    int n = 0;
    for (;;) {
        // Refuses a fourth argument before it could be stored past v[2].
        if (n == 3)
            mac_error(in, 1);
        mac_eval_expr(in, &v[n++]);
        mac_get_token(in);
        if (mac_tok_is(in, ')'))
            break;
        if (!mac_tok_is(in, ','))
            mac_error(in, n == 1 ? 25 : 1);
    }
    if (n < 2)
        mac_error(in, 25);
    // With two arguments they are the text and the pattern, searched from 1; with three, the first
    // is the start and the other two move up by one.
    std::int64_t start = 1;
    const MacroValue* s = &v[0];
    const MacroValue* find = &v[1];
    if (n == 3) {
        if (v[0].type == kMacString)
            mac_error(in, 15);
        start = v[0].type == kMacReal ? mac_round(v[0].v.r) : v[0].v.i;
        s = &v[1];
        find = &v[2];
    }
    if (s->type != kMacString || find->type != kMacString)
        mac_error(in, 15);
    std::int64_t len = std::int64_t(std::strlen(s->v.s));
    // The start must fall on an existing character, so empty text raises 36 even when no start was
    // given.
    if (start < 1 || start > len)
        mac_error(in, 36);
    if (!*find->v.s) {
        mac_set_int(out, std::int32_t(start));
        return;
    }
    // Positions count from 1 in the whole text, not from the start: for 3, "abcabc", "bc" the
    // search begins at "cabc", hits index 4 and returns 5.
    const char* hit = std::strstr(s->v.s + start - 1, find->v.s);
    mac_set_int(out, hit ? std::int32_t(hit - s->v.s + 1) : 0);
}

void f_lcase(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    *out = a.v[0];
    for (char* p = out->v.s; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
}

void f_ucase(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    *out = a.v[0];
    for (char* p = out->v.s; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
}

void f_left(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString, kMacFuncsInteger}, &a);
    std::int32_t n = a.v[1].v.i;
    *out = a.v[0];
    if (n <= 0)
        out->v.s[0] = '\0';
    else if (std::size_t(n) < std::strlen(out->v.s))
        out->v.s[n] = '\0';
}

void f_right(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString, kMacFuncsInteger}, &a);
    std::int32_t n = a.v[1].v.i;
    // With "hello" and 2 the length is 5, so the copy begins at index 3 and gives "lo".
    std::size_t len = std::strlen(a.v[0].v.s);
    if (n <= 0)
        mac_set_string(out, "");
    else if (std::size_t(n) >= len)
        *out = a.v[0];
    else
        mac_set_string(out, a.v[0].v.s + len - std::size_t(n));
}

void f_len(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    mac_set_int(out, std::int32_t(std::strlen(a.v[0].v.s)));
}

void f_ltrim(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    const char* p = a.v[0].v.s;
    while (is_white(*p))
        ++p;
    mac_set_string(out, p);
}

void f_rtrim(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    *out = a.v[0];
    std::size_t n = std::strlen(out->v.s);
    while (n && is_white(out->v.s[n - 1]))
        out->v.s[--n] = '\0';
}

void f_mid(MacroInterp* in, MacroValue* out)
{
    mac_get_token(in);
    if (!mac_tok_is(in, '('))
        mac_error(in, 24);
    MacroValue s;
    mac_eval_expr(in, &s);
    if (s.type != kMacString)
        mac_error(in, 15);
    mac_get_token(in);
    if (!mac_tok_is(in, ','))
        mac_error(in, 25);
    std::int64_t start = mac_eval_int(in), length = 0;
    mac_get_token(in);
    if (mac_tok_is(in, ',')) {
        length = mac_eval_int(in);
        mac_get_token(in);
    }
    if (!mac_tok_is(in, ')'))
        mac_error(in, 1);
    std::int64_t len = std::int64_t(std::strlen(s.v.s));
    // A start outside the text returns the text unchanged, which also keeps the offset of the copy
    // below in range.
    if (start < 1 || start > len) {
        *out = s;
        return;
    }
    // A length of 0 (or none), one beyond the end, or a negative one runs
    // to the end.
    std::int64_t take = len - start + 1;
    // For "abcdef" with start 2, take is 5; a length of 3 lowers it to 3 and gives "bcd".
    if (length > 0 && length < take)
        take = length;
    char buf[kMacStringMax + 1];
    std::memcpy(buf, s.v.s + start - 1, std::size_t(take));
    buf[take] = '\0';
    mac_set_string(out, buf);
}

// The empty parentheses are required. The value is a MacroInterp field that file_dialog_statement
// in mac_io.cpp sets when a file dialog closes.
void name_ok(MacroInterp* in, MacroValue* out, std::int32_t value)
{
    mac_get_token(in);
    if (!mac_tok_is(in, '('))
        mac_error(in, 24);
    mac_get_token(in);
    if (!mac_tok_is(in, ')'))
        mac_error(in, 1);
    mac_set_int(out, value);
}

void f_opennameok(MacroInterp* in, MacroValue* out) { name_ok(in, out, in->open_name_ok); }
void f_savenameok(MacroInterp* in, MacroValue* out) { name_ok(in, out, in->save_name_ok); }

void f_sgn(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kMacFuncsInteger}, &a);
    std::int32_t x = a.v[0].v.i;
    mac_set_int(out, x > 0 ? 1 : x < 0 ? -1 : 0);
}

void f_sqr(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kNumeric}, &a);
    double x = mac_as_real(&a.v[0]);
    // std::sqrt would turn a negative number into NaN without telling the macro, so it is refused
    // beforehand.
    if (x < 0)
        mac_error(in, 52);
    mac_set_real(out, std::sqrt(x));
}

void f_str(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kNumeric}, &a);
    *out = a.v[0];
    mac_convert_value(kMacString, out);
}

void f_val(MacroInterp* in, MacroValue* out)
{
    Args a;
    mac_func_args(in, {kString}, &a);
    const char* p = a.v[0].v.s;
    while (*p == ' ')
        ++p;
    char word[kMacStringMax + 1];
    int n = 0;
    while (p[n] && p[n] != ' ') {
        word[n] = p[n];
        ++n;
    }
    word[n] = '\0';
    // The result type follows the text: " 12.5 mm" is cut to "12.5" and gives a real, while "12"
    // has no point and gives an integer.
    if (std::strchr(word, '.'))
        mac_set_real(out, mac_text_to_real(word));
    else
        mac_set_int(out, mac_text_to_int(word));
}

struct Builtin {
    const char* name;
    void (*run)(MacroInterp* in, MacroValue* out);
};

// The "$" is part of the name. An index is a position in this table, so mac_func_find and
// mac_func_call must both work on the same array.
const Builtin macro_builtin_functions[] = {
    {"abs", f_abs}, {"asc", f_asc}, {"atn", f_atn}, {"capexists", f_capexists}, {"chr$", f_chr},
    {"cos", f_cos}, {"eof", f_eof}, {"exp", f_exp}, {"fileexists", f_fileexists}, {"fix", f_fix},
    {"fmtusing$", f_fmtusing}, {"formcancel", f_formcancel}, {"formno", f_formno}, {"formok", f_formok},
    {"formyes", f_formyes}, {"formprev", f_formprev}, {"formnext", f_formnext},
    {"formfinish", f_formfinish}, {"hex$", f_hex}, {"instr", f_instr}, {"lcase$", f_lcase},
    {"left$", f_left}, {"len", f_len}, {"log", f_log}, {"ltrim$", f_ltrim}, {"mid$", f_mid},
    {"opennameok", f_opennameok}, {"right$", f_right}, {"rtrim$", f_rtrim}, {"savenameok", f_savenameok},
    {"sgn", f_sgn}, {"sin", f_sin}, {"sqr", f_sqr}, {"str$", f_str}, {"tan", f_tan},
    {"ucase$", f_ucase}, {"val", f_val},
};
constexpr int kMacBuiltinCount = int(std::size(macro_builtin_functions));
// Adding or removing an entry means changing this number as well, or the build stops.
static_assert(kMacBuiltinCount == 37);

}  // namespace

// Returns the table position or -1. Position 0 is a real function, so callers must test for a
// negative result, not for zero.
int mac_func_find(const char* name)
{
    for (int i = 0; i < kMacBuiltinCount; ++i)
        if (str_icompare(macro_builtin_functions[i].name, name) == 0)
            return i;
    return -1;
}

bool mac_is_func_name(const char* name)
{
    return mac_func_find(name) >= 0;
}

void mac_func_call(MacroInterp* in, int index, MacroValue* out)
{
    // A -1 from a failed mac_func_find ends here as error 0 instead of indexing the table.
    if (index < 0 || index >= kMacBuiltinCount)
        mac_error(in, 0);
    macro_builtin_functions[index].run(in, out);
}
