// Helpers of the ODB++ file tests: reading text through a block or line
// file (from an exactly sized heap copy, so that a read past the end is
// caught by the address sanitizer), writing a root record to text, and the
// error log's entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame_test_util.h"
#include "odb/odb_block.h"
#include "odb/odb_text.h"

namespace odb_test {

// "LINE: n; text" entries of the log, without headers and blank lines
inline std::vector<std::string> log_errors(const OdbErrorLog& log)
{
    std::vector<std::string> out;
    OdbEach<OdbErrorLine> each(log.lines());
    while (OdbErrorLine* line = each.Next())
        if (std::string(line->text.c_str()).rfind("LINE: ", 0) == 0)
            out.push_back(line->text.c_str());
    return out;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// Reads text into root through a file of class File; returns read_contents.
template <class File, class Root>
int read_text(Root* root, const std::string& text, OdbErrorLog* log = nullptr)
{
    std::vector<char> bytes(text.begin(), text.end());
    File file(root);
    file.open_buffer(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()), "fixture");
    file.set_log(log);
    const int ok = file.read_contents();
    file.close();
    return ok;
}

inline int read_block(OdbBlockRoot* root, const std::string& text, OdbErrorLog* log = nullptr)
{
    return read_text<OdbBlockFile>(root, text, log);
}

inline int read_lines(OdbRecord* root, const std::string& text, OdbErrorLog* log = nullptr)
{
    return read_text<OdbRecordFile>(root, text, log);
}

// Writes root through a file of class File into a temporary file and
// returns its text.
template <class File, class Root>
std::string write_text(Root* root)
{
    frame_test::TempDir dir;
    const std::string path = dir.file("out");
    File file(root);
    EXPECT_EQ(1, odb_write_file(&file, path.c_str()));
    return frame_test::read_file(path);
}

inline std::string write_block(OdbBlockRoot* root)
{
    return write_text<OdbBlockFile>(root);
}

inline std::string write_lines(OdbRecord* root)
{
    return write_text<OdbRecordFile>(root);
}

inline std::string fixture(const char* name)
{
    return frame_test::read_file(std::string(KORVEL_TEST_DATA) + "/odb/" + name);
}

inline std::string golden(const char* name)
{
    return frame_test::read_file(std::string(KORVEL_TEST_GOLDEN) + "/odb/" + name);
}

}  // namespace odb_test
