// Profile files: the bytes are a profile file. Its sections, their keys and
// values are listed and read as text and as numbers, a key is written, one
// deleted and a section deleted, and the file is listed again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/plat.h"

namespace {

const std::string& fuzz_profile_path()
{
    static const std::string path = [] {
        char tmpl[] = "/tmp/korvel-fuzz-profile-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::string(made) + "/input.ini";
    }();
    return path;
}

// The zero-ended names of a list that ends with a second zero.
std::vector<std::string> fuzz_profile_names(const char* section)
{
    std::vector<char> buf(4096);
    plat::DWORD n = plat::GetPrivateProfileString(section, nullptr, "", buf.data(), plat::DWORD(buf.size()),
                                                  fuzz_profile_path().c_str());
    if (n >= buf.size())
        std::abort();
    std::vector<std::string> names;
    for (const char* p = buf.data(); *p && p < buf.data() + n; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

void fuzz_profile_read_all()
{
    const char* file = fuzz_profile_path().c_str();
    for (const std::string& section : fuzz_profile_names(nullptr)) {
        for (const std::string& key : fuzz_profile_names(section.c_str())) {
            char value[64];
            plat::DWORD n = plat::GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, file);
            // a value may hold a NUL byte of the file: the count is of the bytes copied
            if (n >= sizeof value || value[n] != '\0')
                std::abort();
            plat::GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* file = fuzz_profile_path().c_str();
    std::FILE* f = std::fopen(file, "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    fuzz_profile_read_all();
    std::vector<std::string> sections = fuzz_profile_names(nullptr);
    const std::string first = sections.empty() ? "Fuzz" : sections.front();
    std::vector<std::string> keys = fuzz_profile_names(first.c_str());
    plat::WritePrivateProfileString(first.c_str(), "FuzzKey", "a value", file);
    char value[16];
    plat::GetPrivateProfileString(first.c_str(), "FuzzKey", "", value, sizeof value, file);
    if (std::strcmp(value, "a value") != 0)
        std::abort();
    if (!keys.empty())
        plat::WritePrivateProfileString(first.c_str(), keys.front().c_str(), nullptr, file);
    if (sections.size() > 1)
        plat::WritePrivateProfileString(sections.back().c_str(), nullptr, nullptr, file);
    fuzz_profile_read_all();
    return 0;
}
