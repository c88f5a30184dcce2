// Board Station design directories: the input is cut into files by marker
// lines "@@@ NAME" (layers, tech, comps, nets, traces, geoms_ascii, their
// attribute files, a font ...); text before the first marker is dropped.
// The files go into an emptied directory and the command's whole entry runs
// on it (files found, design kept aside, import, swap or restore), once
// without and once with plane processing (the command's flag), in a design
// reset before and after every import.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cadx/cadx.h"
#include "cadx/mentor_internal.h"
#include "frame/frame.h"
#include "fuzz_app.h"

namespace {

// Names of one path component, so that no input writes outside the directory.
bool fuzz_mentor_name_ok(const std::string& name)
{
    if (name.empty() || name.size() > 40 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

void fuzz_mentor_write(const std::string& dir, const std::string& name, const std::string& text)
{
    if (!fuzz_mentor_name_ok(name))
        return;
    if (std::FILE* f = std::fopen((dir + name).c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    const std::string dir = fuzz_app::home() + "design/";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directory(dir, ignored);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string name, text;
    bool in_file = false;
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string line = input.substr(at, end - at);
        at = end;
        if (line.rfind("@@@ ", 0) == 0) {
            if (in_file)
                fuzz_mentor_write(dir, name, text);
            name = line.substr(4);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            text.clear();
            in_file = true;
        } else if (in_file) {
            text += line;
        }
    }
    if (in_file)
        fuzz_mentor_write(dir, name, text);
    // the command's whole entry: the files checked, the design kept aside and
    // brought back on failure
    for (int flag = 0; flag <= 1; ++flag) {
        app_job_reset(state);
        mentor_import(state, flag, dir.c_str());
        app_job_reset(state);
    }
    return 0;
}
