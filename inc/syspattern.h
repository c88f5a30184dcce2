// SYS_StrPattern: the library's own regular expressions. A pattern text is
// compiled into a compact code string that is searched for in texts (Match)
// or used to replace matches (Substitute).
//
// Syntax: alternatives a|b, groups (..), classes [a-z] and [^..], escapes
// \b \f \n \r \t \xHH and \c, anchors ^ (start of a sequence only) and $,
// any character ., named classes :a :b :c :d :h :l :n :u :x :z, greedy
// repetition * + ?, lazy repetition # (one or more) and @ (zero or more).
#pragma once

#include <string>

#include "sysstr.h"

class SYS_StrPattern {
public:
    SYS_StrPattern() = default;
    SYS_StrPattern(const char* pattern) { MakePattern(pattern); }
    SYS_StrPattern(const SYS_String& pattern) { MakePattern(pattern); }
    SYS_StrPattern(const SYS_StrPattern&) = default;
    SYS_StrPattern& operator=(const SYS_StrPattern&) = default;
    SYS_StrPattern& operator=(const char* pattern)
    {
        MakePattern(pattern);
        return *this;
    }
    SYS_StrPattern& operator=(const SYS_String& pattern)
    {
        MakePattern(pattern);
        return *this;
    }
    ~SYS_StrPattern() = default;

    // The compiled code; empty when no valid pattern is held.
    operator const char*() const { return code_.c_str(); }
    int GetCodeLength() const { return static_cast<int>(code_.size()); }

    void MakePattern(const char* pattern);
    // Position of the first match in text and its length in *len, or -1.
    // With steps, the number of pattern items the search tried.
    int Match(const char* text, int* len, long* steps = nullptr) const;
    // Replaces matches from left to right, at most max of them when max is
    // not 0; returns the number replaced.
    int Substitute(SYS_String& text, const SYS_String& replacement, int max) const;

private:
    std::string code_;
};
