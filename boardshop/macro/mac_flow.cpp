// Control flow of the macro language: IF, SELECT CASE, FOR/NEXT, DO/LOOP,
// EXIT, END, GOTO, GOSUB and RETURN, and the block-structure check made
// before a run. Works on the stacks of `MacroInterp`.
#include <cmath>
#include <cstring>

#include "macro/mac_interp.h"

namespace {

bool is_kw(const MacroInterp* in, int id)
{
    return in->token_kind == kTokWord && in->token_id == id;
}

bool at_end(const MacroInterp* in)
{
    return mac_tok_at_end(in);
}

bool at_eol(const MacroInterp* in)
{
    return in->token_kind == kTokDelim && in->token_id == kIdEol;
}

void push_block(MacroInterp* in, int kind)
{
    if (int(in->block_stack.size()) >= kMacMaxBlockDepth)
        mac_error(in, 38);
    in->block_stack.push_back(kind);
}

// Pops the block stack; -1 when it is empty.
int pop_block(MacroInterp* in)
{
    if (in->block_stack.empty())
        return -1;
    int top = in->block_stack.back();
    in->block_stack.pop_back();
    return top;
}

void push_do(MacroInterp* in, std::int32_t pos, int kind)
{
    if (int(in->do_stack.size()) >= kMacMaxBlockDepth)
        mac_error(in, 38);
    in->do_stack.push_back(MacroDo{pos, kind});
}

void end_run(MacroInterp* in)
{
    in->token_kind = kTokDelim;
    in->token_id = kIdEnd;
}

// Reads the token after `exit` so that `exit for` and `exit do` open nothing.
void pass_exit_word(MacroInterp* in)
{
    mac_get_token(in);
    if (mac_tok_line_end(in))
        mac_unget_token(in);
}

// Passes to just after the `next` that closes the current FOR.
void skip_to_next(MacroInterp* in)
{
    int depth = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 30);
        if (is_kw(in, kKwExit))
            pass_exit_word(in);
        else if (is_kw(in, kKwFor))
            ++depth;
        else if (is_kw(in, kKwNext) && --depth == 0)
            return;
    }
}

// Passes to just after the line of the `loop` that closes the current DO.
void skip_to_loop(MacroInterp* in)
{
    int depth = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 42);
        if (is_kw(in, kKwExit)) {
            pass_exit_word(in);
        } else if (is_kw(in, kKwEnd)) {
            mac_get_token(in);
            if (!is_kw(in, kKwIf) && !is_kw(in, kKwSelect))
                mac_error(in, 42);
        } else if (is_kw(in, kKwDo)) {
            ++depth;
        } else if (is_kw(in, kKwLoop) && --depth == 0) {
            mac_get_token(in);
            mac_skip_line(in);
            return;
        }
    }
}

// At an `if` passed over: true when it opens a block IF (its `then` ends
// the line); a single-line IF has the rest of its line passed over.
bool inner_if_opens_block(MacroInterp* in)
{
    while (!is_kw(in, kKwThen) && !mac_tok_line_end(in))
        mac_get_token(in);
    if (!is_kw(in, kKwThen))
        return false;
    mac_get_token(in);
    if (mac_tok_line_end(in))
        return true;
    mac_skip_line(in);
    return false;
}

// Passes to just after the `end if` of the current block IF; a plain `end`
// or the end of the program raises error 0.
void skip_to_end_if(MacroInterp* in)
{
    int depth = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 0);
        if (is_kw(in, kKwIf)) {
            if (inner_if_opens_block(in))
                ++depth;
        } else if (is_kw(in, kKwEnd)) {
            mac_get_token(in);
            if (is_kw(in, kKwIf)) {
                if (--depth == 0)
                    return;
            } else if (mac_tok_line_end(in)) {
                mac_error(in, 0);
            }
        }
    }
}

// Passes to just after the `end select` of the current SELECT; the end of
// the program, or a plain `end`, raises error 34.
void skip_to_end_select(MacroInterp* in)
{
    int depth = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 34);
        if (is_kw(in, kKwSelect)) {
            ++depth;
        } else if (is_kw(in, kKwEnd)) {
            mac_get_token(in);
            if (is_kw(in, kKwSelect)) {
                if (--depth == 0)
                    return;
            } else if (mac_tok_line_end(in)) {
                mac_error(in, 34);
            }
        }
    }
}

std::int32_t mac_flow_wrap_add(std::int32_t a, std::int32_t b)
{
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

// One CASE item against the selector; the token after the item is current.
bool case_item_matches(MacroInterp* in, const MacroValue* sel)
{
    auto compare = [&](const MacroValue* v) {
        if ((v->type == kMacString) != (sel->type == kMacString))
            mac_error(in, 15);
        if (v->type == kMacString) {
            int c = std::strcmp(sel->v.s, v->v.s);
            return c < 0 ? -1 : c > 0;
        }
        double a = mac_as_real(sel), b = mac_as_real(v);
        return a < b ? -1 : a > b ? 1 : 0;
    };
    mac_get_token(in);
    if (is_kw(in, kKwElse)) {
        mac_get_token(in);
        return true;
    }
    if (is_kw(in, kKwIs)) {
        mac_get_token(in);
        char op = in->token_text[0];
        bool ok = in->token_kind == kTokDelim && in->token_id == 0 && in->token_text[1] == '\0' &&
                  (op == '=' || op == '<' || op == '>' || op == kOpLe || op == kOpNe || op == kOpGe);
        if (!ok)
            mac_error(in, 29);
        MacroValue v;
        mac_eval_expr(in, &v);
        int c = compare(&v);
        mac_get_token(in);
        switch (op) {
        case '=': return c == 0;
        case '<': return c < 0;
        case '>': return c > 0;
        case kOpLe: return c <= 0;
        case kOpNe: return c != 0;
        default: return c >= 0;
        }
    }
    mac_unget_token(in);
    MacroValue first;
    mac_eval_expr(in, &first);
    int c1 = compare(&first);
    mac_get_token(in);
    if (!is_kw(in, kKwTo))
        return c1 == 0;
    MacroValue second;
    mac_eval_expr(in, &second);
    int c2 = compare(&second);
    mac_get_token(in);
    return c1 == 0 || (c1 > 0 && c2 <= 0);
}

}  // namespace

// ---- IF -------------------------------------------------------------------------------

namespace {

// A single-line IF that holds: is there an `else` of its own on its line?
bool own_else_ahead(MacroInterp* in)
{
    std::int32_t saved = in->pos;
    int depth = 0;
    bool found = false;
    for (;;) {
        mac_get_token(in);
        if (at_end(in) || is_kw(in, kKwElseif))
            mac_error(in, 0);
        if (at_eol(in))
            break;
        if (is_kw(in, kKwIf)) {
            ++depth;
        } else if (is_kw(in, kKwElse)) {
            if (depth == 0) {
                found = true;
                break;
            }
            --depth;
        }
    }
    mac_set_pos(in, saved);
    return found;
}

// A single-line IF that fails: on after its own `else`, or the next line.
void skip_false_single(MacroInterp* in)
{
    int count = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in) || is_kw(in, kKwElseif))
            mac_error(in, 0);
        if (at_eol(in))
            return;
        if (is_kw(in, kKwIf))
            ++count;
        else if (is_kw(in, kKwElse) && --count == 0)
            return;
    }
}

// A block IF that fails: on after its `else`, a true `elseif`, or `end if`.
void skip_false_block(MacroInterp* in)
{
    int depth = 1;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 76);
        if (is_kw(in, kKwIf)) {
            if (inner_if_opens_block(in))
                ++depth;
        } else if (depth == 1 && is_kw(in, kKwElse)) {
            return;
        } else if (depth == 1 && is_kw(in, kKwElseif)) {
            bool holds = mac_eval_condition(in);
            mac_get_token(in);
            if (!is_kw(in, kKwThen))
                mac_error(in, 8);
            if (holds)
                return;
        } else if (is_kw(in, kKwEnd)) {
            mac_get_token(in);
            if (is_kw(in, kKwIf) && --depth == 0) {
                pop_block(in);
                return;
            }
        }
    }
}

}  // namespace

void mac_stmt_if(MacroInterp* in)
{
    bool holds = mac_eval_condition(in);
    mac_get_token(in);
    if (!is_kw(in, kKwThen))
        mac_error(in, 8);
    mac_get_token(in);
    bool block = mac_tok_line_end(in);
    if (!block)
        mac_unget_token(in);
    push_block(in, block ? kKwIf : kBlockSingleIf);
    if (holds) {
        if (!block && !own_else_ahead(in))
            pop_block(in);
        return;
    }
    if (!block) {
        pop_block(in);
        skip_false_single(in);
        return;
    }
    skip_false_block(in);
}

void mac_stmt_else(MacroInterp* in, bool elseif)
{
    if (elseif && (in->block_stack.empty() || in->block_stack.back() != kKwIf))
        mac_error(in, 40);
    int top = pop_block(in);
    if (top == kBlockSingleIf) {
        mac_get_token(in);
        mac_skip_line(in);
    } else if (top == kKwIf) {
        skip_to_end_if(in);
    } else {
        mac_error(in, 39);
    }
}

// ---- SELECT CASE ---------------------------------------------------------------------

void mac_stmt_select(MacroInterp* in)
{
    mac_get_token(in);
    if (!is_kw(in, kKwCase))
        mac_error(in, 26);
    MacroValue sel;
    mac_eval_expr(in, &sel);
    mac_get_token(in);
    mac_skip_line(in);
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            mac_error(in, 34);
        if (is_kw(in, kKwSelect)) {
            skip_to_end_select(in);
        } else if (is_kw(in, kKwEnd)) {
            mac_get_token(in);
            if (is_kw(in, kKwSelect))
                return;
            if (mac_tok_line_end(in))
                mac_error(in, 34);
        } else if (is_kw(in, kKwCase)) {
            for (;;) {
                bool match = case_item_matches(in, &sel);
                if (match) {
                    push_block(in, kKwSelect);
                    mac_skip_line(in);
                    return;
                }
                if (at_end(in))
                    mac_error(in, 26);
                if (at_eol(in))
                    break;
                if (!mac_tok_is(in, ','))
                    mac_error(in, 0);
            }
        }
    }
}

void mac_stmt_case(MacroInterp* in)
{
    if (in->block_stack.empty() || in->block_stack.back() != kKwSelect)
        mac_error(in, 35);
    pop_block(in);
    skip_to_end_select(in);
}

// ---- FOR / NEXT ----------------------------------------------------------------------

void mac_stmt_for(MacroInterp* in)
{
    mac_get_token(in);
    if (in->token_kind != kTokName)
        mac_error(in, 4);
    MacroRef ref{};
    mac_copy(ref.name, in->token_text, kMacNameSize);
    int type = mac_var_type(in, ref.name);
    if (type == kMacString)
        mac_error(in, 15);
    mac_get_token(in);
    if (!mac_tok_is(in, '='))
        mac_error(in, 3);
    MacroValue start, limit, step;
    mac_eval_expr(in, &start);
    mac_get_token(in);
    if (!is_kw(in, kKwTo))
        mac_error(in, 9);
    mac_eval_expr(in, &limit);
    mac_get_token(in);
    if (is_kw(in, kKwStep)) {
        mac_eval_expr(in, &step);
    } else {
        mac_unget_token(in);
        mac_set_int(&step, 1);
    }
    for (MacroValue* v : {&start, &limit, &step}) {
        if (v->type == kMacString)
            mac_error(in, 15);
        mac_convert_value(type, v);
    }
    double st = mac_as_real(&step), lim = mac_as_real(&limit);
    if (st == 0.0)
        mac_error(in, 16);
    mac_var_store(in, &ref, &start);
    MacroValue cur;
    mac_var_lookup(in, &ref, &cur);
    double v = mac_as_real(&cur);
    if ((st > 0 && lim < v) || (st < 0 && lim > v)) {
        skip_to_next(in);
        return;
    }
    if (in->for_depth >= kMacForFrames)
        mac_error(in, 10);
    MacroFor& f = in->for_stack[in->for_depth++];
    mac_copy(f.var, ref.name, kMacNameSize);
    f.limit = lim;
    f.step = st;
    f.pos = in->pos;
}

void mac_stmt_next(MacroInterp* in)
{
    if (in->for_depth == 0)
        mac_error(in, 11);
    MacroFor f = in->for_stack[--in->for_depth];
    MacroRef ref{};
    mac_copy(ref.name, f.var, kMacNameSize);
    MacroValue cur;
    mac_var_lookup(in, &ref, &cur);
    if (cur.type == kMacInt)
        cur.v.i = mac_flow_wrap_add(cur.v.i, mac_round(std::trunc(f.step)));
    else
        cur.v.r += f.step;
    mac_var_store(in, &ref, &cur);
    double v = mac_as_real(&cur);
    if ((f.step > 0 && v <= f.limit) || (f.step < 0 && v >= f.limit)) {
        in->for_stack[in->for_depth++] = f;
        mac_set_pos(in, f.pos);
    }
}

// ---- DO / LOOP -----------------------------------------------------------------------

namespace {

// Reads `while` or `until` and its condition: true when the loop stops.
bool exit_test(MacroInterp* in)
{
    bool is_while = is_kw(in, kKwWhile);
    if (!is_while && !is_kw(in, kKwUntil))
        mac_error(in, 41);
    bool c = mac_eval_condition(in);
    return is_while ? !c : c;
}

}  // namespace

void mac_stmt_do(MacroInterp* in)
{
    std::int32_t after_do = in->pos;
    mac_get_token(in);
    if (mac_tok_line_end(in)) {
        mac_unget_token(in);
        push_do(in, after_do, 2);
        return;
    }
    if (exit_test(in)) {
        skip_to_loop(in);
        return;
    }
    push_do(in, after_do, 1);
}

void mac_stmt_loop(MacroInterp* in)
{
    if (in->do_stack.empty())
        mac_error(in, 43);
    MacroDo f = in->do_stack.back();
    mac_get_token(in);
    if (f.kind == 1) {
        if (!mac_tok_line_end(in))
            mac_error(in, 41);
        std::int32_t after_loop = in->pos;
        mac_set_pos(in, f.pos);
        mac_get_token(in);
        if (exit_test(in)) {
            in->do_stack.pop_back();
            mac_set_pos(in, after_loop);
        }
        return;
    }
    if (exit_test(in)) {
        in->do_stack.pop_back();
        return;
    }
    mac_set_pos(in, f.pos);
}

// ---- EXIT, END, GOTO, GOSUB, RETURN ----------------------------------------------------

void mac_stmt_exit(MacroInterp* in)
{
    mac_get_token(in);
    if (mac_tok_line_end(in) || is_kw(in, kKwMacro)) {
        in->exit_flag = 1;
        end_run(in);
    } else if (is_kw(in, kKwDo)) {
        if (in->do_stack.empty())
            mac_error(in, 48);
        in->do_stack.pop_back();
        skip_to_loop(in);
    } else if (is_kw(in, kKwFor)) {
        if (in->for_depth == 0)
            mac_error(in, 11);
        --in->for_depth;
        skip_to_next(in);
    } else {
        mac_error(in, 49);
    }
}

void mac_stmt_end(MacroInterp* in)
{
    // Where the `end` of the program starts: the debugger stands there once
    // the run has ended. A typed `end` leaves the program where it was.
    const bool typed = in->inject_pos && *in->inject_pos;
    const std::int32_t end_at = in->pos - in->token_chars;
    mac_get_token(in);
    if (mac_tok_line_end(in)) {
        in->block_stack.clear();
        in->do_stack.clear();
        in->for_depth = 0;
        if (!in->debug_mode) {
            end_run(in);
        } else {
            if (!typed)
                mac_set_pos(in, end_at);
            in->token_id = kIdEnd;
        }
    } else if (is_kw(in, kKwIf)) {
        if (pop_block(in) != kKwIf)
            mac_error(in, 50);
    } else if (is_kw(in, kKwSelect)) {
        if (pop_block(in) != kKwSelect)
            mac_error(in, 51);
    } else {
        mac_unget_token(in);
    }
}

void mac_stmt_goto(MacroInterp* in, bool gosub)
{
    mac_get_token(in);
    std::int32_t target = mac_label_find(in, in->token_text);
    if (target < 0)
        mac_error(in, 7);
    if (gosub) {
        if (in->gosub_depth >= kMacGosubSlots - 1)
            mac_error(in, 12);
        in->gosub_stack[++in->gosub_depth] = in->pos;
    }
    mac_set_pos(in, target);
    in->token_kind = 0;
    in->token_id = kIdEol;
}

void mac_stmt_return(MacroInterp* in)
{
    if (in->gosub_depth <= 0)
        mac_error(in, 13);
    mac_set_pos(in, in->gosub_stack[in->gosub_depth--]);
}

// ---- the block-structure check ---------------------------------------------------------

void mac_check_blocks(MacroInterp* in)
{
    std::int32_t saved = in->pos;
    mac_set_pos(in, 0);
    in->token_kind = 0;
    in->token_id = kIdEol;
    for (;;) {
        mac_get_token(in);
        if (at_end(in))
            break;
        if (in->token_kind != kTokWord)
            continue;
        switch (in->token_id) {
        case kKwExit:
            pass_exit_word(in);
            break;
        case kKwFor:
            if (in->for_depth >= kMacForFrames)
                mac_error(in, 10);
            in->for_stack[in->for_depth++] = MacroFor{};
            break;
        case kKwNext:
            if (in->for_depth == 0)
                mac_error(in, 11);
            --in->for_depth;
            break;
        case kKwIf:
            for (;;) {
                mac_get_token(in);
                if (mac_tok_line_end(in) || is_kw(in, kKwElse) || is_kw(in, kKwElseif))
                    mac_error(in, 8);
                if (is_kw(in, kKwThen))
                    break;
            }
            mac_get_token(in);
            if (mac_tok_line_end(in)) {
                mac_unget_token(in);
                push_block(in, kKwIf);
            } else {
                mac_skip_line(in);
            }
            break;
        case kKwElse:
        case kKwElseif: {
            int id = in->token_id;
            if (pop_block(in) != kKwIf)
                mac_error(in, id == kKwElse ? 39 : 40);
            push_block(in, kKwIf);
            break;
        }
        case kKwSelect:
            push_block(in, kKwSelect);
            break;
        case kKwCase:
            if (pop_block(in) != kKwSelect)
                mac_error(in, 35);
            push_block(in, kKwSelect);
            mac_get_token(in);
            mac_skip_line(in);
            break;
        case kKwDo:
            mac_get_token(in);
            if (mac_tok_line_end(in)) {
                mac_unget_token(in);
                push_do(in, 0, 2);
            } else if (is_kw(in, kKwWhile) || is_kw(in, kKwUntil)) {
                push_do(in, 0, 1);
            } else {
                mac_error(in, 41);
            }
            break;
        case kKwLoop: {
            if (in->do_stack.empty())
                mac_error(in, 43);
            int kind = in->do_stack.back().kind;
            in->do_stack.pop_back();
            mac_get_token(in);
            bool cond = is_kw(in, kKwWhile) || is_kw(in, kKwUntil);
            if (kind == 2 ? !cond : !mac_tok_line_end(in))
                mac_error(in, 41);
            if (mac_tok_line_end(in))
                mac_unget_token(in);
            break;
        }
        case kKwEnd:
            mac_get_token(in);
            if (is_kw(in, kKwIf)) {
                if (pop_block(in) != kKwIf)
                    mac_error(in, 50);
            } else if (is_kw(in, kKwSelect)) {
                if (pop_block(in) != kKwSelect)
                    mac_error(in, 51);
            } else if (mac_tok_line_end(in)) {
                if (!in->block_stack.empty())
                    mac_error(in, in->block_stack.back() == kKwSelect ? 34 : 76);
                if (in->for_depth)
                    mac_error(in, 30);
                if (!in->do_stack.empty())
                    mac_error(in, 42);
                mac_unget_token(in);
            } else {
                mac_unget_token(in);
            }
            break;
        case kKwOpen:
            mac_get_token(in);
            mac_skip_line(in);
            break;
        default:
            break;
        }
    }
    in->block_stack.clear();
    in->do_stack.clear();
    in->for_depth = 0;
    in->ended = 0;
    in->token_kind = 0;
    in->token_id = 0;
    in->token_text[0] = '\0';
    mac_set_pos(in, saved);
}
