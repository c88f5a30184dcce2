// Test helper: runs a Python script (found at configure time) on an input
// text and returns what it prints.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace oracle {

inline bool HavePython()
{
    return std::string(KORVEL_PYTHON).size() > 0;
}

inline std::string TempFile(const std::string& text)
{
    char name[] = "/tmp/geobase_oracle_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return "";
    close(fd);
    std::ofstream(name) << text;
    return name;
}

// The script reads its input from the file named by sys.argv[1].
inline std::string RunPython(const std::string& script, const std::string& input)
{
    std::string s = TempFile(script), in = TempFile(input);
    // Built by appends: g++ 12 at -O3 misreads chains of string temporaries.
    std::string cmd = KORVEL_PYTHON;
    cmd.append(" '").append(s).append("' '").append(in).append("'");
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        if (pclose(p) != 0)
            out = "python failed:\n" + out;
    }
    std::remove(s.c_str());
    std::remove(in.c_str());
    return out;
}

}  // namespace oracle
