// The pattern matcher that remembers the outcome of its branching items
// gives the same results as the plain backtracking matcher it replaced (kept
// below, unchanged, as the reference), on a table of patterns and on random
// patterns; chains of repetitions cost steps in proportion to the text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "syspattern.h"

namespace reference {

// Code still to match after the current segment.
struct Cont {
    size_t pc, end;
    const Cont* next;
};

class Matcher {
public:
    Matcher(const std::string& code, const char* text, int n, int start)
        : c_(code), t_(text), n_(n), start_(start)
    {
    }

    // End of the match of code [pc, end) followed by k from text position
    // tp, or -1.
    int M(size_t pc, size_t end, int tp, const Cont* k) const
    {
        for (;;) {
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
                return Alternatives(pc, end, tp, k);
            default:
                return Repeat(pc, end, tp, k);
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
    // The match that ends furthest on wins, the later alternative on a tie;
    // one that reaches the end of the text ends the search.
    int Alternatives(size_t pc, size_t end, int tp, const Cont* k) const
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
    int Repeat(size_t pc, size_t end, int tp, const Cont* k) const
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
                reached.push_back(e);
                if (e == cur)
                    break;
                cur = e;
            }
            size_t least = q == '*' ? 0 : 1;
            for (size_t i = reached.size(); i-- > least;) {
                int r = M(after, end, reached[i], k);
                if (r >= 0)
                    return r;
            }
            return -1;
        }
        // Lazy: '#' one or more, '@' zero only when the item does not match.
        for (int cur = tp;;) {
            int e = once(cur);
            if (e < 0)
                return q == '@' ? M(after, end, cur, k) : -1;
            int r = M(after, end, e, k);
            if (r >= 0)
                return r;
            if (e == cur)
                return -1;
            cur = e;
        }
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
    int start_;
};


// Match of the compiled code as the replaced engine searched: every start
// position tried afresh.
int Match(const std::string& code, const char* text, int* len)
{
    *len = 0;
    if (code.empty() || !text || !*text)
        return -1;
    int n = static_cast<int>(std::strlen(text));
    for (int start = 0; start < n; start += SYS_CharLen(text + start)) {
        Matcher m(code, text, n, start);
        int e = m.M(0, code.size(), start, nullptr);
        if (e >= 0) {
            *len = e - start;
            return start;
        }
    }
    return -1;
}

}  // namespace reference

namespace {

std::string Code(const SYS_StrPattern& p)
{
    return std::string(static_cast<const char*>(p), static_cast<size_t>(p.GetCodeLength()));
}

// Both engines on one pattern and text; false with a message on a difference.
testing::AssertionResult SameMatch(const char* pattern, const char* text)
{
    SYS_StrPattern p(pattern);
    int len = -1, refLen = -1;
    int pos = p.Match(text, &len);
    int refPos = reference::Match(Code(p), text, &refLen);
    if (pos == refPos && len == refLen)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << pattern << "\" in \"" << text << "\": " << pos << "/" << len
                                       << ", before " << refPos << "/" << refLen;
}

}  // namespace

TEST(SysStrPatternOracle, TableOfPatternsAsBefore)
{
    const char* patterns[] = {
        "ab|abc", "a*b", "a+b", "(a)@b", "(a)@a", "a#", "a#b", "a?b", "[a-c]+", "[^a-c]", ":z", ":n", ":h",
        "^b", "^a", "a$", "$", "x(ab|cd)*y", "(a|ab)(c|bcd)", "(a*)*b", "(a*)+b", "(a?)#c", "(b*)@c", "()",
        ".*.*x", ".*x.*y", ".+.+b", "a*a*a*b", "(a|aa)*b", "(a|aa)+(a|aa)+c", ".#.#b", ".@b.@c", "(.*)#b",
        "(ab|a)(bc|c)*d", "^(a|b)*$", "(x|.*)(y|.*)z", ":d*.:d+", "(:z|:n)+x", "((a|b)#c)*d", "a?a?a?aaa",
        "(^a|b)+", "(a|^b)c", "[ab]*[bc]+[cd]#", ".*$", "(a*|b)@c",
    };
    const char* texts[] = {
        "", "a", "b", "ab", "abc", "abcd", "aab", "xbcay", "abc123def", "ab 1.25x", "zz1aFq", "xabcdaby",
        "aaaaaaaaab", "aaaaaaaaaa", "xaxbyxy", "abcbcbcd", "12.5x3", "ababcabcd", "bbbaaac", "cdcdcd",
        "abab", "xyzxyz", "aaac", "zzzz",
    };
    for (const char* p : patterns)
        for (const char* t : texts)
            EXPECT_TRUE(SameMatch(p, t));
}

TEST(SysStrPatternOracle, RandomPatternsAsBefore)
{
    const char alphabet[] = "ab.*+?#@|()[]^$-:zd";
    const char textAlphabet[] = "aab1 .-";
    std::mt19937 rng(38);
    int compiled = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string pattern, text;
        const int pn = 1 + static_cast<int>(rng() % 9), tn = static_cast<int>(rng() % 11);
        for (int i = 0; i < pn; ++i)
            pattern += alphabet[rng() % (sizeof alphabet - 1)];
        for (int i = 0; i < tn; ++i)
            text += textAlphabet[rng() % (sizeof textAlphabet - 1)];
        if (SYS_StrPattern(pattern.c_str()).GetCodeLength() == 0)
            continue;
        ++compiled;
        ASSERT_TRUE(SameMatch(pattern.c_str(), text.c_str()));
    }
    EXPECT_GT(compiled, 2000);
}

// A random pattern of groups, alternatives and repetitions, at most `depth`
// groups deep.
std::string RandomPattern(std::mt19937& rng, int depth)
{
    static const char* const atoms[] = {"a", "b", ".", "[ab]", "[^a]", ":d", "$"};
    static const char quantifiers[] = "*+?#@";
    std::string out;
    const int alternatives = 1 + static_cast<int>(rng() % 3 == 0 ? rng() % 3 : 0);
    for (int alt = 0; alt < alternatives; ++alt) {
        if (alt)
            out += '|';
        if (rng() % 8 == 0)
            out += '^';
        const int elements = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < elements; ++e) {
            if (depth > 0 && rng() % 3 == 0) {
                out += '(';
                out += RandomPattern(rng, depth - 1);
                out += ')';
            } else
                out += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
            if (rng() % 2)
                out += quantifiers[rng() % 5];
        }
    }
    return out;
}

TEST(SysStrPatternOracle, RandomNestedPatternsAsBefore)
{
    std::mt19937 rng(39);
    const char textAlphabet[] = "aab1b";
    for (int round = 0; round < 5000; ++round) {
        const std::string pattern = RandomPattern(rng, 3);
        if (SYS_StrPattern(pattern.c_str()).GetCodeLength() == 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            std::string text;
            const int tn = static_cast<int>(rng() % 14);
            for (int i = 0; i < tn; ++i)
                text += textAlphabet[rng() % (sizeof textAlphabet - 1)];
            ASSERT_TRUE(SameMatch(pattern.c_str(), text.c_str()));
        }
    }
}

TEST(SysStrPatternOracle, ChainsOfRepetitionsTakeStepsInProportionToTheText)
{
    struct Case {
        const char* pattern;
        bool matches;
    } cases[] = {
        {".*.*.*.*x", false},
        {".+.+.+.+x", false},
        {".#.#.#.#x", false},
        {".@.@.@x", false},
        {"(a|aa)*(a|aa)*(a|aa)*c", false},
        {".*.*.*.*a", true},
        {"(.*.*)*x", false},
    };
    // The small text first, also searched by the replaced engine: there the
    // splits of the text among the repetitions already number tens of
    // thousands; the large text would never end.
    for (int n : {40, 10000}) {
        const std::string text(static_cast<size_t>(n), 'a');
        for (const Case& c : cases) {
            SYS_StrPattern p(c.pattern);
            int len = 0;
            long steps = 0;
            const int pos = p.Match(text.c_str(), &len, &steps);
            EXPECT_EQ(pos, c.matches ? 0 : -1) << c.pattern;
            if (n <= 40) {
                int refLen = 0;
                EXPECT_EQ(reference::Match(Code(p), text.c_str(), &refLen), pos) << c.pattern;
                EXPECT_EQ(refLen, len) << c.pattern;
            }
            ASSERT_LE(steps, 40L * n) << c.pattern << " over " << n << " characters";
        }
    }
}
