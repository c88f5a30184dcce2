// Helpers of the end-to-end tests, which run the program itself headless
// in a temporary folder: running it and other tools, reading what they left.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_test_util.h"

namespace e2e_test {

inline std::string e2e_source(const char* name)
{
    return std::string(KORVEL_SOURCE_DIR) + name;
}

// Runs a command line of fixed text and temporary paths; its exit status,
// -1 when it did not exit.
inline int e2e_system(const std::string& command)
{
    const int r = std::system(command.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

// One batch run of the program in `dir`, its standard output and error in
// dir/stdout.txt and dir/stderr.txt, after the shell commands of `setup`
// (limits); the exit status. Its home, with its settings, is dir/home.
inline int e2e_run_program(const std::string& dir, const std::string& args, const std::string& setup = "")
{
    const std::string home = dir + "home";
    ::mkdir(home.c_str(), 0777);
    return e2e_system("cd '" + dir + "' || exit 99; " + setup + " env -u KORVEL_PRINT_DIR KORVEL='" + home + "' '" +
                      KORVEL_BIN_DIR "/boardshop' " + args + " >stdout.txt 2>stderr.txt");
}

// The names in a folder, but for . and ..
inline std::vector<std::string> e2e_names(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

inline std::vector<std::string> e2e_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Width and height of a PNG file from its header; 0 0 when it is none.
inline void e2e_png_size(const std::string& path, int* w, int* h)
{
    const std::string b = frame_test::read_file(path);
    *w = *h = 0;
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0)
        return;
    auto be32 = [&](std::size_t i) {
        return int((unsigned char)b[i]) << 24 | int((unsigned char)b[i + 1]) << 16 |
               int((unsigned char)b[i + 2]) << 8 | int((unsigned char)b[i + 3]);
    };
    *w = be32(16);
    *h = be32(20);
}

// The output of a command line, standard error included when asked.
inline std::string e2e_capture(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace e2e_test
