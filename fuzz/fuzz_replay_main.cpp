// A plain main for the fuzz targets: the first argument names the target;
// every file named after it, and every file of every folder named, is given
// once to that target, in name order. A fault shows as the sanitizer's
// report or the target's abort; "replayed N inputs" otherwise.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_replay_targets.h"

int main(int argc, char** argv)
{
    const FuzzReplayTarget* target = nullptr;
    for (const FuzzReplayTarget& t : kFuzzReplayTargets)
        if (argc > 1 && std::strcmp(argv[1], t.name) == 0)
            target = &t;
    if (!target) {
        std::fprintf(stderr, "usage: %s TARGET INPUT...; no target %s\n", argv[0], argc > 1 ? argv[1] : "named");
        return 2;
    }
    // the target sees its inputs as its own program would: the program's
    // name, then the inputs
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (target->initialize)
        target->initialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(arg)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s\n", file.c_str());
        target->one_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
