// A temporary folder of the benchmark program's own (mkdtemp), made on first
// use and removed with everything in it when the program ends, so that two
// runs at once never share a file.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& bench_temp_dir()
{
    struct Dir {
        std::string path;
        Dir()
        {
            const char* base = std::getenv("TMPDIR");
            std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvel-bench-XXXXXX";
            if (mkdtemp(tmpl.data()))
                path = tmpl;
        }
        ~Dir()
        {
            if (!path.empty()) {
                const int removed = std::system(("rm -rf '" + path + "'").c_str());
                (void)removed;
            }
        }
    };
    static const Dir dir;
    return dir.path;
}

// A file of that name in the folder (empty when no folder could be made).
inline std::string bench_temp_file(const char* name)
{
    const std::string& dir = bench_temp_dir();
    return dir.empty() ? std::string() : dir + "/" + name;
}
