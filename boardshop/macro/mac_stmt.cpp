// The statement dispatcher and the data statements: assignment (with the
// MID$ assignment), DIM, DEFINT/DEFREAL/DEFSTRING, SWAP, the include
// markers and the statements that start other macros.
#include <cctype>
#include <cstring>

#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"

// Control flow (mac_flow.cpp).
void mac_stmt_if(MacroInterp* in);
void mac_stmt_else(MacroInterp* in, bool elseif);
void mac_stmt_select(MacroInterp* in);
void mac_stmt_case(MacroInterp* in);
void mac_stmt_for(MacroInterp* in);
void mac_stmt_next(MacroInterp* in);
void mac_stmt_do(MacroInterp* in);
void mac_stmt_loop(MacroInterp* in);
void mac_stmt_exit(MacroInterp* in);
void mac_stmt_end(MacroInterp* in);
void mac_stmt_goto(MacroInterp* in, bool gosub);
void mac_stmt_return(MacroInterp* in);

namespace {

void expect(MacroInterp* in, char delimiter, int error)
{
    mac_get_token(in);
    if (!mac_tok_is(in, delimiter))
        mac_error(in, error);
}

void mid_assignment(MacroInterp* in)
{
    expect(in, '(', 24);
    mac_get_token(in);
    MacroRef ref;
    mac_read_ref(in, &ref);
    if (mac_var_type(in, ref.name) != kMacString)
        mac_error(in, 15);
    if (!mac_tok_is(in, ','))
        mac_error(in, 25);
    std::int32_t start = mac_eval_int(in);
    std::int32_t length = 0;
    mac_get_token(in);
    if (mac_tok_is(in, ',')) {
        length = mac_eval_int(in);
        mac_get_token(in);
    }
    if (!mac_tok_is(in, ')'))
        mac_error(in, 1);
    expect(in, '=', 3);
    MacroValue text;
    mac_eval_expr(in, &text);
    mac_convert_value(kMacString, &text);
    MacroValue cur;
    mac_var_lookup(in, &ref, &cur);
    std::int64_t n = std::int64_t(std::strlen(cur.v.s));
    if (start < 1 || start > n)
        mac_error(in, 0);
    std::int64_t len = length == 0 ? n - start + 1 : length;
    if (len < 0 || start + len > n + 1)
        mac_error(in, 0);
    // Characters start .. start + len - 1 take the text's first len
    // characters; where the text is shorter they keep their own.
    std::int64_t have = std::int64_t(std::strlen(text.v.s));
    for (std::int64_t i = 0; i < len && i < have; ++i)
        cur.v.s[start - 1 + i] = text.v.s[i];
    mac_var_store(in, &ref, &cur);
}

void dim_statement(MacroInterp* in)
{
    for (;;) {
        mac_get_token(in);
        if (in->token_kind != kTokName)
            mac_error(in, 4);
        char name[kMacNameSize];
        mac_copy(name, in->token_text, sizeof name);
        expect(in, '(', 24);
        MacroDim dims[kMacMaxDims];
        int nd = 0;
        for (;;) {
            std::int32_t lo = 0, hi = mac_eval_int(in);
            mac_get_token(in);
            if (in->token_kind == kTokWord && in->token_id == kKwTo) {
                lo = hi;
                hi = mac_eval_int(in);
                mac_get_token(in);
            }
            if ((lo == 0 && hi == 0) || hi < lo)
                mac_error(in, 36);
            if (nd >= kMacMaxDims)
                mac_error(in, 37);
            dims[nd++] = MacroDim{lo, hi, 0};
            if (mac_tok_is(in, ','))
                continue;
            if (!mac_tok_is(in, ')'))
                mac_error(in, 1);
            break;
        }
        mac_dim_array(in, name, mac_var_type(in, name), nd, dims);
        mac_get_token(in);
        if (mac_tok_is(in, ','))
            continue;
        if (!mac_tok_line_end(in))
            mac_error(in, 22);
        mac_unget_token(in);
        return;
    }
}

int letter_of(MacroInterp* in)
{
    if (in->token_kind != kTokName || std::strlen(in->token_text) != 1 ||
        !std::isalpha(static_cast<unsigned char>(in->token_text[0])))
        mac_error(in, 0);
    return std::toupper(static_cast<unsigned char>(in->token_text[0]));
}

void def_statement(MacroInterp* in, int type)
{
    for (;;) {
        mac_get_token(in);
        int first = letter_of(in), last = first;
        mac_get_token(in);
        if (mac_tok_is(in, '-')) {
            mac_get_token(in);
            last = letter_of(in);
            if (first > last)
                mac_error(in, 46);
            mac_get_token(in);
        }
        for (int c = first; c <= last; ++c)
            in->def_types[c - 'A'] = type;
        if (mac_tok_is(in, ','))
            continue;
        if (!mac_tok_line_end(in))
            mac_error(in, 0);
        mac_unget_token(in);
        return;
    }
}

void swap_statement(MacroInterp* in)
{
    MacroRef a, b;
    mac_get_token(in);
    mac_read_ref(in, &a);
    if (!mac_tok_is(in, ','))
        mac_error(in, 25);
    mac_get_token(in);
    mac_read_ref(in, &b);
    mac_unget_token(in);
    MacroValue va, vb;
    mac_var_lookup(in, &a, &va);
    mac_var_lookup(in, &b, &vb);
    if (va.type != vb.type)
        mac_error(in, 15);
    mac_var_store(in, &a, &vb);
    mac_var_store(in, &b, &va);
}

// A macro name of `macro_play` or `macro_link`: a string of at most 263
// characters.
void macro_name(MacroInterp* in, char* out)
{
    MacroValue v;
    mac_eval_expr(in, &v);
    if (v.type != kMacString)
        mac_error(in, 15);
    if (std::strlen(v.v.s) >= std::size_t(kMacPathSize))
        mac_error(in, 46);
    mac_copy(out, v.v.s, kMacPathSize);
}

void macro_play(MacroInterp* in)
{
    char name[kMacPathSize], path[kMacPathSize];
    macro_name(in, name);
    if (!mac_resolve_include(in, name, path))
        mac_error(in, 45);
    // A macro that plays itself without end would overflow the stack.
    if (in->play_depth + 1 >= kMacMaxPlayDepth)
        mac_error(in, 38);
    int flag = 0;
    int failed = mac_run_program(in->app, path, in->relative, in->ref_x, in->ref_y, &flag, in->debug_mode != 0,
                                 in->play_depth + 1);
    in->exit_flag = flag;
    if (flag == 1 || failed) {
        in->token_kind = kTokDelim;
        in->token_id = kIdEnd;
    }
}

void macro_link(MacroInterp* in)
{
    char name[kMacPathSize];
    macro_name(in, name);
    mac_set_chained(name);
    in->token_kind = kTokDelim;
    in->token_id = kIdEnd;
}

}  // namespace

void mac_assign_statement(MacroInterp* in)
{
    mac_get_token(in);
    if (in->token_kind != kTokName || !std::isalpha(static_cast<unsigned char>(in->token_text[0])))
        mac_error(in, 4);
    std::size_t len = std::strlen(in->token_text);
    if (in->token_text[len - 1] == '!')
        mac_error(in, 16);
    if (mac_is_func_name(in->token_text)) {
        if (std::strcmp(in->token_text, "mid$") != 0)
            mac_error(in, 16);
        mid_assignment(in);
        return;
    }
    MacroRef ref{};
    mac_copy(ref.name, in->token_text, kMacNameSize);
    mac_get_token(in);
    if (mac_tok_is(in, ':'))
        return;
    mac_read_subscripts(in, &ref);
    if (!mac_tok_is(in, '='))
        mac_error(in, 3);
    MacroValue v;
    mac_eval_expr(in, &v);
    mac_convert_value(mac_var_type(in, ref.name), &v);
    mac_var_store(in, &ref, &v);
}

void mac_exec_statement(MacroInterp* in)
{
    switch (in->token_id) {
    case kKwMacroLink: macro_link(in); break;
    case kKwMacroPlay: macro_play(in); break;
    case kKwBeginInclude: mac_get_token(in); break;
    case kKwEndInclude: break;
    case kKwBangInclude: mac_error(in, 45);
    case kKwBreak: mac_debug_break(in); break;
    case kKwCase: mac_stmt_case(in); break;
    case kKwDefint: def_statement(in, kMacInt); break;
    case kKwDefreal: def_statement(in, kMacReal); break;
    case kKwDefstring: def_statement(in, kMacString); break;
    case kKwDim: dim_statement(in); break;
    case kKwDo: mac_stmt_do(in); break;
    case kKwLoop: mac_stmt_loop(in); break;
    case kKwElse: mac_stmt_else(in, false); break;
    case kKwElseif: mac_stmt_else(in, true); break;
    case kKwEnd: mac_stmt_end(in); break;
    case kKwError: mac_error(in, 65);
    case kKwExit: mac_stmt_exit(in); break;
    case kKwFor: mac_stmt_for(in); break;
    case kKwNext: mac_stmt_next(in); break;
    case kKwGosub: mac_stmt_goto(in, true); break;
    case kKwGoto: mac_stmt_goto(in, false); break;
    case kKwReturn: mac_stmt_return(in); break;
    case kKwIf: mac_stmt_if(in); break;
    case kKwSelect: mac_stmt_select(in); break;
    case kKwSwap: swap_statement(in); break;
    case kKwCloseMsg: case kKwDelay: case kKwOkCancel: case kKwPrintMsg: case kKwSuspend:
    case kKwOpenForm: case kKwAddForm: case kKwDisplayForm: case kKwDeleteForm:
    case kKwGetOpenFileName: case kKwGetSaveFileName: case kKwWatch: case kKwUnwatch:
    case kKwHtmlHelp: case kKwMessageBox: case kKwWinExec: case kKwWinCall: case kKwChdir:
    case kKwClose: case kKwInput: case kKwLine: case kKwKill: case kKwMkdir: case kKwName:
    case kKwRmdir: case kKwLclose: case kKwLprint: case kKwOpen: case kKwReset: case kKwWrite:
    case kKwPrint:
        mac_exec_io(in, in->token_id);
        break;
    default:
        mac_command_statement(in);
        break;
    }
}
