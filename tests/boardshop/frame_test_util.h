// Helpers shared by the frame's tests: a private temporary directory and
// small file readers and writers.
#pragma once

#include <gtest/gtest.h>

#include "frame/frame.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace frame_test {

class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/korvel-frame-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        path_ += '/';
    }
    ~TempDir()
    {
        std::string cmd = "rm -rf '" + path_ + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A check's log: its two header lines (which log it is, then the program's
// version line) are checked and taken off; the body is returned.
inline std::string log_body(const std::string& text, const std::string& kind)
{
    const std::string first = "' Vantorix " + kind + " Log File Version: 1.0\n' ";
    EXPECT_EQ(text.rfind(first, 0), 0u) << text;
    const std::size_t second = text.find('\n', first.size());
    return text.rfind(first, 0) == 0 && second != std::string::npos ? text.substr(second + 1) : text;
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fixture file's text from its lines, each ended by eol.
inline std::string join_lines(const std::vector<std::string>& lines, const char* eol = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

inline bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Runs a shell command line made only of fixed text and quoted temporary
// paths; returns its exit status.
inline int run(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixels that differ between two images by ImageMagick (with a colour
// fuzz in percent); -1 when they cannot be compared (a missing file, sizes
// that differ).
inline long pixels_differing(const std::string& a, const std::string& b, int fuzz_percent = 0)
{
    std::string cmd = std::string(KORVEL_COMPARE) + " -metric AE";
    if (fuzz_percent > 0)
        cmd += " -fuzz " + std::to_string(fuzz_percent) + "%";
    cmd += " '" + a + "' '" + b + "' null: 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    char buf[128] = {};
    const bool read = p && std::fgets(buf, sizeof buf, p);
    if (p)
        pclose(p);
    if (!read || buf[0] < '0' || buf[0] > '9')
        return -1;
    return std::atol(buf);
}

// Records of the main program are never freed; a test hands them here so
// that they stay reachable to the end of the run.
inline void keep_alive(void* record)
{
    static std::vector<void*>* kept = new std::vector<void*>;
    kept->push_back(record);
}

// The source tree's root, with a trailing slash.
inline std::string source_root()
{
    // Not __FILE__: a compiler cache with a base directory makes it relative.
    return KORVEL_SOURCE_DIR;
}

// A test whose settings file lives in a private home directory (KORVEL).
class KorvelHomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("KORVEL", home.path().c_str(), 1);
        path_init_program((home.path() + "boardshop").c_str());
    }
    void TearDown() override
    {
        unsetenv("KORVEL");
        path_reset_for_test();
    }
    TempDir home;
};

}  // namespace frame_test
