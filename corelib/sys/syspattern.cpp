// SYS_StrPattern: a recursive-descent compiler from pattern text to code and
// a backtracking matcher over that code. The matcher remembers the outcome of
// every branching item (alternatives, repetitions) at every text position, so
// chains such as .*.*.*x cost time in proportion to the text, not to the
// number of ways to split it.
//
// Code items: 'c' + character (a literal), '.' any, '$' end of text, '^'
// start of the search, ':' + letter a named class, '[' n members / ']' n
// members a class / a negated class, ')' a group followed by its
// alternatives, '|' before every alternative but the last, 'e' the end of an
// alternative, and a quantifier (# * + ? @) + length byte + the repeated item.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "syspattern.h"

namespace {

// A repeated item's code, or a class's members, is counted in one byte.
constexpr size_t kMaxItem = 255;

// ---- compiler ----

class Compiler {
public:
    explicit Compiler(const char* p) : p_(p) {}

    // pattern = sequence ('|' sequence)*
    bool Pattern(std::string& out)
    {
        std::vector<std::string> alts(1);
        if (!Sequence(alts.back()))
            return false;
        while (*p_ == '|') {
            ++p_;
            alts.emplace_back();
            if (!Sequence(alts.back()))
                return false;
        }
        for (size_t i = 0; i < alts.size(); ++i) {
            if (i + 1 < alts.size())
                out += '|';
            out += alts[i];
            out += 'e';
        }
        return true;
    }

    bool AtEnd() const { return *p_ == 0; }

private:
    static bool EndsSequence(char c) { return c == 0 || std::strchr("#)*+?@]^|", c) != nullptr; }
    static bool IsQuantifier(char c) { return c != 0 && std::strchr("#*+?@", c) != nullptr; }

    bool Sequence(std::string& out)
    {
        if (*p_ == '^') {
            out += '^';
            ++p_;
        }
        while (!EndsSequence(*p_)) {
            std::string atom;
            if (!Atom(atom) || atom.size() > kMaxItem)
                return false;
            if (IsQuantifier(*p_)) {
                out += *p_++;
                out += static_cast<char>(atom.size());
            }
            out += atom;
        }
        return true;
    }

    // One escaped character after the backslash; false for \x without a
    // digit or with the code 0, and for a backslash at the end.
    bool Escape(std::string& ch)
    {
        char c = *p_;
        if (c == 0)
            return false;
        static const char from[] = "bfnrt";
        static const char to[] = {8, 12, 10, 13, 9};
        if (const char* f = std::strchr(from, c)) {
            ch = std::string(1, to[f - from]);
            ++p_;
            return true;
        }
        if (c == 'x') {
            ++p_;
            int code = 0, digits = 0;
            while (digits < 2 && std::isxdigit(static_cast<unsigned char>(*p_))) {
                char d = *p_++;
                code = code * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (d | 0x20) - 'a' + 10);
                ++digits;
            }
            if (digits == 0 || code == 0)
                return false;
            ch = std::string(1, static_cast<char>(code));
            return true;
        }
        int n = SYS_CharLen(p_);
        ch.assign(p_, n);
        p_ += n;
        return true;
    }

    bool Atom(std::string& out)
    {
        char c = *p_;
        if (c == '$' || c == '.') {
            out += c;
            ++p_;
            return true;
        }
        if (c == '(') {
            // Every level of groups adds at least two bytes to the outermost
            // atom, so groups nested this deep can never fit: refuse them
            // before the descent exhausts the stack.
            if (++depth_ > static_cast<int>(kMaxItem / 2) + 1)
                return false;
            ++p_;
            out += ')';
            if (!Pattern(out) || *p_ != ')')
                return false;
            ++p_;
            --depth_;
            return true;
        }
        if (c == ':') {
            if (p_[1] && std::strchr("abcdhlnuxz", p_[1])) {
                out += ':';
                out += p_[1];
                p_ += 2;
            } else {
                out += "c:";
                ++p_;
            }
            return true;
        }
        if (c == '[')
            return Class(out);
        if (c == '\\') {
            ++p_;
            std::string ch;
            if (!Escape(ch))
                return false;
            out += 'c';
            out += ch;
            return true;
        }
        if (EndsSequence(c))
            return false;
        int n = SYS_CharLen(p_);
        out += 'c';
        out.append(p_, n);
        p_ += n;
        return true;
    }

    // Adds every character after prev up to and including last, in signed
    // byte order; multibyte ends must share all but their last byte.
    static void Range(std::string& members, const std::string& prev, const std::string& last)
    {
        if (prev.size() != last.size() || prev.compare(0, prev.size() - 1, last, 0, last.size() - 1) != 0)
            return;
        signed char from = static_cast<signed char>(prev.back()), to = static_cast<signed char>(last.back());
        for (int b = from + 1; b <= to; ++b) {
            members.append(prev, 0, prev.size() - 1);
            members += static_cast<char>(b);
        }
    }

    bool Class(std::string& out)
    {
        ++p_;
        bool negated = false;
        if (*p_ == '^') {
            negated = true;
            ++p_;
        }
        std::string members, prev;
        bool first = true;
        // A ']' at once (after '[' or '[^') closes an empty class.
        while (*p_ != ']') {
            if (*p_ == 0)
                return false;
            std::string ch;
            if (*p_ == '-' && !first && p_[1] != ']') {
                ++p_;
                if (*p_ == 0)
                    return false;
                if (*p_ == '\\') {
                    ++p_;
                    if (!Escape(ch))
                        return false;
                } else {
                    int n = SYS_CharLen(p_);
                    ch.assign(p_, n);
                    p_ += n;
                }
                Range(members, prev, ch);
            } else if (*p_ == '\\') {
                ++p_;
                if (!Escape(ch))
                    return false;
                members += ch;
            } else {
                int n = SYS_CharLen(p_);
                ch.assign(p_, n);
                p_ += n;
                members += ch;
            }
            prev = ch;
            first = false;
            if (members.size() > kMaxItem)
                return false;
        }
        ++p_;  // the closing ']'
        out += negated ? ']' : '[';
        out += static_cast<char>(members.size());
        out += members;
        return true;
    }

    const char* p_;
    int depth_ = 0;  // groups open around the current atom
};

// ---- matcher ----

// Code still to match after the current segment.
struct Cont {
    size_t pc, end;
    const Cont* next;
};

// The code after an item, and so the continuation k of M, follows from the
// item's place in the code alone: a repeated item is matched on its own, the
// alternatives of a group go on with the code after the group. So the result
// of a branching item at a text position is the same whenever it is tried,
// and one Matcher serves every start position of a search.
class Matcher {
public:
    Matcher(const std::string& code, const char* text, int n) : c_(code), t_(text), n_(n)
    {
        anchored_ = code.find('^') != std::string::npos;
    }

    // Starts a match attempt at text position start. Only a '^' item
    // depends on the start (at 0 or not), so outcomes are forgotten once
    // when the search leaves position 0.
    void SetStart(int start)
    {
        if (anchored_ && start_ == 0 && start != 0)
            memo_.clear();
        start_ = start;
    }

    long Steps() const { return steps_; }

    // End of the match of code [pc, end) followed by k from text position
    // tp, or -1.
    int M(size_t pc, size_t end, int tp, const Cont* k)
    {
        for (;;) {
            ++steps_;
            if (pc >= end) {
                if (!k)
                    return tp;
                pc = k->pc, end = k->end, k = k->next;
                continue;
            }
            char op = c_[pc];
            switch (op) {
            case 'c': {
                int L = SYS_CharLen(&c_[pc + 1]);
                if (tp >= n_ || SYS_CharLen(t_ + tp) != L || std::memcmp(t_ + tp, &c_[pc + 1], L) != 0)
                    return -1;
                pc += 1 + L;
                tp += L;
                continue;
            }
            case '.':
                if (tp >= n_)
                    return -1;
                tp += SYS_CharLen(t_ + tp);
                ++pc;
                continue;
            case '$':
                if (tp != n_)
                    return -1;
                ++pc;
                continue;
            case '^':
                if (start_ != 0)
                    return -1;
                ++pc;
                continue;
            case ':': {
                int e = Named(c_[pc + 1], tp);
                if (e < 0)
                    return -1;
                tp = e;
                pc += 2;
                continue;
            }
            case '[':
            case ']': {
                size_t count = static_cast<unsigned char>(c_[pc + 1]);
                if (tp >= n_)
                    return -1;
                int L = SYS_CharLen(t_ + tp);
                if (IsMember(pc + 2, count, tp, L) != (op == '['))
                    return -1;
                tp += L;
                pc += 2 + count;
                continue;
            }
            case ')':
            case 'e':
                ++pc;
                continue;
            case '|':
            default: {
                auto known = memo_.find(Key(pc, tp));
                if (known != memo_.end())
                    return known->second;
                int r = op == '|' ? Alternatives(pc, end, tp, k) : Repeat(pc, end, tp, k);
                memo_[Key(pc, tp)] = r;
                return r;
            }
            }
        }
    }

    // Position after the item at pc.
    size_t SkipItem(size_t pc) const
    {
        switch (c_[pc]) {
        case 'c':
            return pc + 1 + SYS_CharLen(&c_[pc + 1]);
        case ':':
            return pc + 2;
        case '[':
        case ']':
        case '#':
        case '*':
        case '+':
        case '?':
        case '@':
            return pc + 2 + static_cast<unsigned char>(c_[pc + 1]);
        case ')':
            return SkipAlternatives(pc + 1);
        default:
            return pc + 1;
        }
    }

    // Position of the 'e' that ends the alternative starting at pc.
    size_t AlternativeEnd(size_t pc) const
    {
        while (pc < c_.size() && c_[pc] != 'e')
            pc = SkipItem(pc);
        return pc;
    }

    // Position after a list of alternatives starting at pc.
    size_t SkipAlternatives(size_t pc) const
    {
        while (pc < c_.size() && c_[pc] == '|')
            pc = AlternativeEnd(pc + 1) + 1;
        return AlternativeEnd(pc) + 1;
    }

private:
    static uint64_t Key(size_t pc, int tp) { return uint64_t(pc) << 32 | uint32_t(tp); }

    // The repetition at pc is known to fail from text position tp.
    bool Failed(size_t pc, int tp) const
    {
        auto known = memo_.find(Key(pc, tp));
        return known != memo_.end() && known->second < 0;
    }

    // The match that ends furthest on wins, the later alternative on a tie;
    // one that reaches the end of the text ends the search.
    int Alternatives(size_t pc, size_t end, int tp, const Cont* k)
    {
        std::vector<std::pair<size_t, size_t>> alts;
        size_t p = pc;
        while (p < end && c_[p] == '|') {
            size_t e = AlternativeEnd(p + 1);
            alts.emplace_back(p + 1, e);
            p = e + 1;
        }
        size_t e = AlternativeEnd(p);
        alts.emplace_back(p, e);
        Cont rest{e + 1, end, k};
        int best = -1;
        for (const auto& a : alts) {
            int r = M(a.first, a.second, tp, &rest);
            if (r >= 0 && r >= best)
                best = r;
            if (best == n_)
                break;
        }
        return best;
    }

    // The repeated item is matched on its own (no code after it); the
    // repetition backtracks only over the number of repetitions. An item
    // that matches the empty text is not repeated again.
    //
    // The positions the item reaches from tp (tp, once(tp), once(once(tp))
    // ...) are the same chain from any of them on, so a repetition that
    // failed from one of them fails from every later one: the chain stops
    // there. Started anywhere on the chain before the position where the
    // rest succeeded, the repetition ends where it ends from tp; so the
    // outcome is kept for all those positions, or for the whole chain when
    // the repetition fails.
    int Repeat(size_t pc, size_t end, int tp, const Cont* k)
    {
        char q = c_[pc];
        size_t item = pc + 2, after = item + static_cast<unsigned char>(c_[pc + 1]);
        auto once = [&](int at) { return M(item, after, at, nullptr); };
        if (q == '?') {
            int e = once(tp);
            if (e >= 0) {
                int r = M(after, end, e, k);
                if (r >= 0)
                    return r;
            }
            return M(after, end, tp, k);
        }
        if (q == '*' || q == '+') {
            std::vector<int> reached{tp};
            for (int cur = tp;;) {
                int e = once(cur);
                if (e < 0)
                    break;
                // From e on the rest fails at every position ('*'), or at
                // every position after e ('+').
                if (e != cur && Failed(pc, e)) {
                    if (q == '+')
                        reached.push_back(e);
                    break;
                }
                reached.push_back(e);
                if (e == cur)
                    break;
                cur = e;
            }
            size_t least = q == '*' ? 0 : 1;
            int r = -1;
            size_t upTo = reached.size();
            for (size_t i = reached.size(); i-- > least;) {
                r = M(after, end, reached[i], k);
                if (r >= 0) {
                    upTo = q == '*' ? i + 1 : i;
                    break;
                }
            }
            for (size_t i = 0; i < upTo; ++i)
                memo_[Key(pc, reached[i])] = r;
            return r;
        }
        // Lazy: '#' one or more, '@' zero only when the item does not match.
        std::vector<int> visited;
        int r = -1;
        for (int cur = tp;;) {
            visited.push_back(cur);
            int e = once(cur);
            if (e < 0) {
                if (q == '@')
                    r = M(after, end, cur, k);
                break;
            }
            r = M(after, end, e, k);
            if (r >= 0 || e == cur || Failed(pc, e))
                break;
            cur = e;
        }
        for (int p : visited)
            memo_[Key(pc, p)] = r;
        return r;
    }

    bool IsMember(size_t members, size_t count, int tp, int L) const
    {
        for (size_t m = members; m < members + count;) {
            int ml = SYS_CharLen(&c_[m]);
            if (ml == L && std::memcmp(&c_[m], t_ + tp, L) == 0)
                return true;
            m += ml;
        }
        return false;
    }

    // End of a named class at tp, or -1.
    int Named(char cls, int tp) const
    {
        if (tp >= n_)
            return -1;
        const char* p = t_ + tp;
        if (cls == 'h' || cls == 'n' || cls == 'z') {
            const char* e = cls == 'h' ? getinteger(p, 3) : cls == 'n' ? getdouble(p, 1) : getinteger(p, 1);
            return e ? static_cast<int>(e - t_) : -1;
        }
        int L = SYS_CharLen(p);
        unsigned char ch = static_cast<unsigned char>(*p);
        bool ok = false;
        if (L == 1) {
            switch (cls) {
            case 'a': ok = std::isalnum(ch); break;
            case 'b': ok = std::isspace(ch); break;
            case 'c': ok = std::isalpha(ch); break;
            case 'd': ok = std::isdigit(ch); break;
            case 'l': ok = std::islower(ch); break;
            case 'u': ok = std::isupper(ch); break;
            case 'x': ok = std::isxdigit(ch); break;
            default: break;
            }
        }
        return ok ? tp + L : -1;
    }

    const std::string& c_;
    const char* t_;
    int n_;
    int start_ = 0;
    bool anchored_ = false;  // the code may hold a '^' item
    long steps_ = 0;         // items tried, for callers that bound the work
    // Outcome of a branching item at (code position, text position): the
    // end of the match, or -1.
    std::unordered_map<uint64_t, int> memo_;
};

}  // namespace

void SYS_StrPattern::MakePattern(const char* pattern)
{
    code_.clear();
    if (!pattern || !*pattern)
        return;
    Compiler c(pattern);
    std::string code;
    if (c.Pattern(code) && c.AtEnd())
        code_ = code;
}

int SYS_StrPattern::Match(const char* text, int* len, long* steps) const
{
    *len = 0;
    if (steps)
        *steps = 0;
    if (code_.empty() || !text || !*text)
        return -1;
    int n = static_cast<int>(std::strlen(text));
    Matcher m(code_, text, n);
    int found = -1;
    for (int start = 0; start < n; start += SYS_CharLen(text + start)) {
        m.SetStart(start);
        int e = m.M(0, code_.size(), start, nullptr);
        if (e >= 0) {
            *len = e - start;
            found = start;
            break;
        }
    }
    if (steps)
        *steps = m.Steps();
    return found;
}

// After an empty match the next search starts one character further on, so
// that a pattern matching the empty text cannot repeat without end.
int SYS_StrPattern::Substitute(SYS_String& text, const SYS_String& replacement, int max) const
{
    int count = 0, offset = 0;
    for (;;) {
        if (max != 0 && count >= max)
            return count;
        if (offset >= text.GetLength())
            return count;
        int len = 0;
        int pos = Match(static_cast<const char*>(text) + offset, &len);
        if (pos < 0)
            return count;
        text = text.Left(offset + pos) + replacement + text.Mid(offset + pos + len);
        ++count;
        offset += pos + replacement.GetLength();
        if (len == 0) {
            if (offset >= text.GetLength())
                return count;
            offset += SYS_CharLen(static_cast<const char*>(text) + offset);
        }
    }
}
