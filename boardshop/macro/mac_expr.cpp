// The expression evaluator: recursive descent over the token stream that
// evaluates as it parses, and the value conversions of `MacroValue`.
// Integer arithmetic wraps modulo 2^32 without signed overflow.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"

// ---- values ------------------------------------------------------------------------

void mac_set_int(MacroValue* v, std::int32_t i)
{
    v->type = kMacInt;
    v->v.i = i;
}

void mac_set_real(MacroValue* v, double r)
{
    v->type = kMacReal;
    v->v.r = r;
}

void mac_set_string(MacroValue* v, const char* s)
{
    v->type = kMacString;
    mac_copy(v->v.s, s, kMacStringMax + 1);
}

double mac_as_real(const MacroValue* v)
{
    return v->type == kMacReal ? v->v.r : double(v->v.i);
}

std::int32_t mac_round(double x)
{
    if (!std::isfinite(x))
        return 0;
    double t = std::trunc(std::fabs(x) + 0.5);
    // modulo 2^32, then read as signed
    double m = std::fmod(t, 4294967296.0);
    auto u = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m));
    if (x < 0)
        u = 0u - u;
    return static_cast<std::int32_t>(u);
}

std::int32_t mac_text_to_int(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    if (*p < '0' || *p > '9')
        return 0;
    std::int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > std::int64_t(INT_MAX) + 1)
            v = std::int64_t(INT_MAX) + 1;  // clamps
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return std::int32_t(v);
}

double mac_text_to_real(const char* text)
{
    char* end = nullptr;
    double r = std::strtod(text, &end);
    return end == text ? 0.0 : r;
}

void mac_convert_value(int target, MacroValue* value)
{
    if (value->type == target)
        return;
    char buf[512];
    switch (target) {
    case kMacInt:
        if (value->type == kMacReal)
            mac_set_int(value, mac_round(value->v.r));
        else
            mac_set_int(value, mac_text_to_int(value->v.s));
        break;
    case kMacReal:
        if (value->type == kMacInt)
            mac_set_real(value, double(value->v.i));
        else
            mac_set_real(value, mac_text_to_real(value->v.s));
        break;
    default:
        if (value->type == kMacInt)
            std::snprintf(buf, sizeof buf, "%d", value->v.i);
        else
            std::snprintf(buf, sizeof buf, "%f", value->v.r);
        mac_set_string(value, buf);
        break;
    }
}

// ---- evaluator ---------------------------------------------------------------------

namespace {

std::int32_t wrap_add(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

std::int32_t wrap_sub(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) - std::uint32_t(b));
}

std::int32_t wrap_mul(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}

// Keeps the evaluator's recursion within bounds.
struct DepthGuard {
    MacroInterp* in;
    explicit DepthGuard(MacroInterp* i) : in(i)
    {
        if (++in->expr_depth > kMacMaxExprDepth)
            mac_error(in, 38);
    }
    ~DepthGuard() { --in->expr_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

void eval_or(MacroInterp* in, MacroValue* v);

std::int32_t truth_operand(MacroInterp* in, const MacroValue* v, int error)
{
    if (v->type == kMacString)
        mac_error(in, error);
    return v->type == kMacReal ? mac_round(v->v.r) : v->v.i;
}

void number_literal(MacroInterp* in, const char* text, MacroValue* v)
{
    if (std::strchr(text, '.')) {
        mac_set_real(v, std::strtod(text, nullptr));
        return;
    }
    std::int64_t n = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > INT_MAX)
            mac_error(in, 46);
    }
    mac_set_int(v, std::int32_t(n));
}

void sysvar(MacroInterp* in, const char* name, MacroValue* v)
{
    int row = sysvar_find(name);
    if (row <= 0)
        mac_error(in, 17);
    SysVarValue value{};
    int type = sysvar_value(in->app, row, &value);
    std::memset(v, 0, sizeof *v);
    v->type = type;
    std::memcpy(&v->v, &value, sizeof value);
    v->v.s[kMacStringMax] = '\0';
}

// operand: a name, a number or a string; the next token is current after it.
void operand(MacroInterp* in, MacroValue* v)
{
    if (in->token_kind == kTokNumber) {
        number_literal(in, in->token_text, v);
        mac_get_token(in);
        return;
    }
    if (in->token_kind == kTokString) {
        mac_set_string(v, in->token_text);
        mac_get_token(in);
        return;
    }
    if (in->token_kind != kTokName)
        mac_error(in, 20);
    std::size_t len = std::strlen(in->token_text);
    if (len && in->token_text[len - 1] == '!') {
        sysvar(in, in->token_text, v);
        mac_get_token(in);
        return;
    }
    int f = mac_func_find(in->token_text);
    if (f >= 0) {
        DepthGuard guard(in);
        mac_func_call(in, f, v);
        mac_get_token(in);
        return;
    }
    MacroRef ref;
    mac_read_ref(in, &ref);
    mac_var_lookup(in, &ref, v);
}

void primary(MacroInterp* in, MacroValue* v)
{
    if (mac_tok_is(in, '(')) {
        DepthGuard guard(in);
        mac_get_token(in);
        eval_or(in, v);
        if (!mac_tok_is(in, ')'))
            mac_error(in, 1);
        mac_get_token(in);
        return;
    }
    operand(in, v);
}

void signed_value(MacroInterp* in, MacroValue* v)
{
    if (mac_tok_is(in, '+') || mac_tok_is(in, '-')) {
        bool neg = in->token_text[0] == '-';
        mac_get_token(in);
        primary(in, v);
        if (v->type == kMacString)
            mac_error(in, 16);
        if (neg) {
            if (v->type == kMacInt)
                v->v.i = wrap_sub(0, v->v.i);
            else
                v->v.r = -v->v.r;
        }
        return;
    }
    primary(in, v);
}

// base ^ n by repeated multiplication, stopped once the value cannot change.
double power_of(double base, std::int64_t n)
{
    if (base == 1.0)
        return 1.0;
    if (base == -1.0)
        return (n % 2) ? -1.0 : 1.0;
    double r = 1.0;
    for (std::int64_t i = 0; i < n; ++i) {
        r *= base;
        if (r == 0.0 || !std::isfinite(r))
            break;
    }
    return r;
}

void power(MacroInterp* in, MacroValue* v)
{
    DepthGuard guard(in);
    signed_value(in, v);
    if (!mac_tok_is(in, '^'))
        return;
    mac_get_token(in);
    MacroValue e;
    power(in, &e);
    if (v->type == kMacString || e.type == kMacString)
        mac_error(in, 16);
    std::int64_t n = e.type == kMacReal ? mac_round(e.v.r) : e.v.i;
    double base = mac_as_real(v);
    double r = power_of(base, n < 0 ? -n : n);
    if (n < 0)
        r = 1.0 / r;
    if (v->type == kMacInt)
        mac_set_int(v, mac_round(r));
    else
        mac_set_real(v, r);
}

void term(MacroInterp* in, MacroValue* v)
{
    power(in, v);
    for (;;) {
        char op;
        if (mac_tok_is(in, '*') || mac_tok_is(in, '/'))
            op = in->token_text[0];
        else if (in->token_kind == kTokDelim && in->token_id == kKwMod)
            op = '%';
        else
            return;
        mac_get_token(in);
        MacroValue r;
        power(in, &r);
        if (v->type == kMacString || r.type == kMacString)
            mac_error(in, 16);
        if (op == '%') {
            std::int32_t a = truth_operand(in, v, 16), b = truth_operand(in, &r, 16);
            if (b == 0)
                mac_error(in, 66);
            std::int32_t m = b == -1 ? 0 : a % b;
            if (v->type == kMacReal)
                mac_set_real(v, double(m));
            else
                mac_set_int(v, m);
        } else if (v->type == kMacInt && r.type == kMacInt) {
            if (op == '*') {
                v->v.i = wrap_mul(v->v.i, r.v.i);
            } else {
                if (r.v.i == 0)
                    mac_error(in, 66);
                v->v.i = (r.v.i == -1) ? wrap_sub(0, v->v.i) : v->v.i / r.v.i;
            }
        } else {
            double a = mac_as_real(v), b = mac_as_real(&r);
            if (op == '/' && (b == 0.0 || std::isnan(b)))
                mac_error(in, 66);
            mac_set_real(v, op == '*' ? a * b : a / b);
        }
    }
}

void sum(MacroInterp* in, MacroValue* v)
{
    term(in, v);
    while (mac_tok_is(in, '+') || mac_tok_is(in, '-')) {
        bool plus = in->token_text[0] == '+';
        mac_get_token(in);
        MacroValue r;
        term(in, &r);
        if (v->type == kMacString || r.type == kMacString) {
            if (!plus || v->type != r.type)
                mac_error(in, 15);
            char joined[kMacStringMax + 1];
            mac_copy(joined, v->v.s, sizeof joined);
            mac_append(joined, r.v.s, sizeof joined);
            mac_set_string(v, joined);
        } else if (v->type == kMacInt && r.type == kMacInt) {
            v->v.i = plus ? wrap_add(v->v.i, r.v.i) : wrap_sub(v->v.i, r.v.i);
        } else {
            double a = mac_as_real(v), b = mac_as_real(&r);
            mac_set_real(v, plus ? a + b : a - b);
        }
    }
}

bool relop(const MacroInterp* in, char* op)
{
    if (in->token_kind != kTokDelim || in->token_id != 0 || in->token_text[1] != '\0')
        return false;
    char c = in->token_text[0];
    if (c == '=' || c == '<' || c == '>' || c == kOpLe || c == kOpNe || c == kOpGe) {
        *op = c;
        return true;
    }
    return false;
}

void comparison(MacroInterp* in, MacroValue* v)
{
    sum(in, v);
    char op;
    while (relop(in, &op)) {
        mac_get_token(in);
        MacroValue r;
        sum(in, &r);
        if ((v->type == kMacString) != (r.type == kMacString))
            mac_error(in, 15);
        int cmp;
        bool tolerant = false;
        double a = 0, b = 0;
        if (v->type == kMacString) {
            cmp = std::strcmp(v->v.s, r.v.s);  // unsigned bytes
        } else if (v->type == kMacInt && r.type == kMacInt) {
            cmp = v->v.i < r.v.i ? -1 : v->v.i > r.v.i;
        } else {
            a = mac_as_real(v);
            b = mac_as_real(&r);
            cmp = a < b ? -1 : a > b;
            tolerant = true;
        }
        bool equal = tolerant ? std::fabs(a - b) <= (std::fabs(b) + 1) * 0.000001 : cmp == 0;
        bool result = false;
        switch (op) {
        case '=': result = equal; break;
        case kOpNe: result = !equal; break;
        case '<': result = cmp < 0; break;
        case '>': result = cmp > 0; break;
        case kOpLe: result = cmp <= 0; break;
        default: result = cmp >= 0; break;
        }
        mac_set_int(v, result ? 1 : 0);
    }
}

void negation(MacroInterp* in, MacroValue* v)
{
    if (in->token_kind == kTokDelim && in->token_id == kKwNot) {
        mac_get_token(in);
        comparison(in, v);
        mac_set_int(v, truth_operand(in, v, 16) == 0 ? 1 : 0);
        return;
    }
    comparison(in, v);
}

void conjunction(MacroInterp* in, MacroValue* v)
{
    negation(in, v);
    while (in->token_kind == kTokDelim && in->token_id == kKwAnd) {
        mac_get_token(in);
        MacroValue r;
        negation(in, &r);
        std::int32_t a = truth_operand(in, v, 15), b = truth_operand(in, &r, 15);
        mac_set_int(v, a && b ? 1 : 0);
    }
}

void eval_or(MacroInterp* in, MacroValue* v)
{
    DepthGuard guard(in);
    conjunction(in, v);
    while (in->token_kind == kTokDelim && in->token_id == kKwOr) {
        mac_get_token(in);
        MacroValue r;
        conjunction(in, &r);
        std::int32_t a = truth_operand(in, v, 15), b = truth_operand(in, &r, 15);
        mac_set_int(v, a || b ? 1 : 0);
    }
}

}  // namespace

int mac_eval_expr(MacroInterp* in, MacroValue* out)
{
    mac_get_token(in);
    if (!in->token_text[0] && in->token_kind != kTokString)
        mac_error(in, 2);
    eval_or(in, out);
    mac_unget_token(in);
    return out->type;
}

std::int32_t mac_eval_int(MacroInterp* in)
{
    MacroValue v;
    mac_eval_expr(in, &v);
    if (v.type == kMacString)
        mac_error(in, 15);
    return v.type == kMacReal ? mac_round(v.v.r) : v.v.i;
}

void mac_eval_string(MacroInterp* in, MacroValue* out)
{
    mac_eval_expr(in, out);
    if (out->type != kMacString)
        mac_error(in, 15);
}

bool mac_eval_condition(MacroInterp* in)
{
    MacroValue v;
    mac_eval_expr(in, &v);
    // A string has no truth value.
    if (v.type == kMacString)
        mac_error(in, 15);
    return (v.type == kMacReal ? mac_round(v.v.r) : v.v.i) != 0;
}
