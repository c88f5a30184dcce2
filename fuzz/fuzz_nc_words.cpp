// NC word reader: every line of the input is read as NC blocks, word by
// word, with the line's first bytes choosing the padded letters and the
// digit count, and every number read is converted into database units in
// each unit.
#include <cstdint>
#include <cstring>
#include <string>

#include "nced/nced.h"

namespace {

void fuzz_nc_words_line(const std::string& line, int variant)
{
    static const char* const padded[] = {"", "XY", "XYIJ", "xyzT"};
    const int digits = variant % 3 == 0 ? 6 : variant % 3 == 1 ? 0 : 4096;
    int at = 0;
    for (int words = 0; words < 100000; ++words) {
        NcWord w{};
        const int before = at;
        nced_nc_word_read(line.c_str(), &at, padded[variant % 4], digits, &w);
        for (int unit = 0; unit < 4; ++unit) {
            std::int32_t value = 0;
            nced_nc_value_to_db(w.whole, w.decimal, unit, long(variant) - 2, w.kind, &value);
        }
        nc_excellon_ver_flag(int(w.whole));
        if (line[std::size_t(before)] == '\0')
            break;  // the text's end: nothing taken
        if (at <= before || std::size_t(at) > line.size())
            __builtin_trap();  // the reader must advance and stay in its text
        if (std::size_t(at) == line.size())
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    int number = 0;
    for (std::size_t at = 0; at < size; ++number) {
        const void* nl = std::memchr(begin + at, '\n', size - at);
        const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - begin) : size;
        const std::string line(begin + at, end - at);
        fuzz_nc_words_line(std::string(line.c_str()), number);
        at = end + 1;
    }
    return 0;
}
