// Reports each stand-in function once, so a run shows what is still missing.
#include "plat/standin.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace plat {

void standin_report(const char* function)
{
    static std::mutex lock;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> guard(lock);
    if (seen.insert(function).second)
        std::fprintf(stderr, "stand-in: %s\n", function);
}

}  // namespace plat
