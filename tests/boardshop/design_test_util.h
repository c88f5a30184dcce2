// Helpers shared by the design-file tests: streams made from a text, the text
// a writer left in a stream, and a headless state with the design's lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "design/design.h"
#include "frame/frame.h"

#include "cmd_test_util.h"

namespace design_test {

// A temporary stream holding the text, positioned at its start; the caller
// closes it.
inline std::FILE* stream_of(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    if (!f)
        return nullptr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// Everything in the stream, from its start.
inline std::string text_of(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    return out;
}

// What a writer function writes into a fresh stream.
template <class Fn>
std::string written_by(Fn fn)
{
    std::FILE* f = std::tmpfile();
    fn(f);
    std::string text = text_of(f);
    std::fclose(f);
    return text;
}

// The rest of the stream after the reader, as a word (empty at the end).
inline std::string next_word(std::FILE* f)
{
    char word[256];
    return dsn_read_word(f, word, sizeof word) ? std::string(word) : std::string();
}

// A state with the design record and the editors' documents.
inline AppState* design_state(const char* window_class)
{
    AppState* s = cmd_test::make_state(window_class);
    app_editor_docs_create(s);
    s->design = app_design();
    return s;
}

}  // namespace design_test
