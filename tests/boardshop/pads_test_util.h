// PADS import tests: the hand-written fixtures' folder, and a line reader on
// a text (the file is closed with the reader).
#pragma once

#include <cstdio>
#include <string>

#include "frame/frame.h"
#include "pads/pads_internal.h"

namespace pads_test {

inline std::string fixture(const char* name) { return std::string(KORVEL_TEST_DATA) + "/pads/" + name; }

struct TextReader {
    TextReader(AppState* app, const std::string& text)
    {
        // the reader's progress steps see a meter that was never cancelled,
        // whatever an earlier test left (an import opens its meter first)
        ui_progress("PADS", 0);
        ui_progress(nullptr, -1);
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        reader = pads_reader_open(app, file);
    }
    ~TextReader()
    {
        pads_reader_close(reader);
        std::fclose(file);
    }
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    std::FILE* file = nullptr;
    PadsReader* reader = nullptr;
};

}  // namespace pads_test
