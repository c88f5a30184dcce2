// Temporary files in a private directory of this run: made with mkdtemp
// (mode 0700), files with mkstemps, removed with their contents at exit.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "plat/tempfile.h"

namespace plat {

namespace {

// Makes one temporary directory per run, on first use, and hands out files in it. temp_file and
// GetTempPath both reach it through temp_directory, whose static TempDir owns the tree.
// GetTempFileName instead works in whatever directory its caller names. An empty path means that
// the directory could not be made, and temp_file passes this on as an empty name.
struct TempDir {
    std::string path;
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvel-XXXXXX";
        // mkdtemp writes the chosen letters into pattern itself; the slash lets make_file append a
        // name directly.
        if (mkdtemp(pattern.data()))
            path = pattern + "/";
    }
    ~TempDir()
    {
        std::error_code ec;
        // With ec a failed removal is not thrown, which in a destructor would end the program.
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

std::string make_file(const std::string& dir, const char* prefix)
{
    // "report" becomes "rep", six random characters and ".tmp", whose length is the 4 given to
    // mkstemps.
    std::string pattern = dir + std::string(prefix ? prefix : "").substr(0, 3) + "XXXXXX.tmp";
    int fd = mkstemps(pattern.data(), 4);
    if (fd < 0)
        return "";
    close(fd);
    return pattern;
}

}  // namespace

const std::string& temp_directory()
{
    static TempDir dir;
    return dir.path;
}

std::string temp_file(const char* prefix)
{
    return temp_directory().empty() ? "" : make_file(temp_directory(), prefix);
}

DWORD GetTempPath(DWORD size, char* buf)
{
    const std::string& d = temp_directory();
    // A path of 20 characters needs size 21: size 20 returns 21 and copies nothing, size 21 copies
    // and returns 20.
    if (!buf || size <= d.size())
        return DWORD(d.size() + 1);
    std::memcpy(buf, d.c_str(), d.size() + 1);
    return DWORD(d.size());
}

// The number of a made file is taken from its random part, never 0.
UINT GetTempFileName(const char* dir, const char* prefix, UINT unique, char* out)
{
    if (!dir || !out)
        return 0;
    std::string d = dir;
    if (!d.empty() && d.back() != '/')
        d += '/';
    std::string p = std::string(prefix ? prefix : "").substr(0, 3);
    // A given number only forms the name, and no file is made: 0x1234A gives "234A.tmp".
    if (unique) {
        char name[16];
        std::snprintf(name, sizeof name, "%X.tmp", unique & 0xFFFF);
        std::string full = d + p + name;
        if (full.size() >= 260)
            return 0;
        std::memcpy(out, full.c_str(), full.size() + 1);
        return unique & 0xFFFF;
    }
    std::string made = make_file(d, prefix);
    if (made.empty() || made.size() >= 260)
        return 0;
    std::memcpy(out, made.c_str(), made.size() + 1);
    UINT number = 0;
    // The six random characters end four before the end, ahead of ".tmp".
    for (char c : made.substr(made.size() - 10, 6))
        number = number * 31 + static_cast<unsigned char>(c);
    return (number & 0xFFFF) ? (number & 0xFFFF) : 1;
}

}  // namespace plat
