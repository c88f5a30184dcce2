// The message file: the bytes are korvel.msg of the program's folder, opened
// as at start-up (header, module index, message tables checked), then every
// message id the index names is looked up twice (read, then cached), with
// ids beside them that are not there, and the file closed again.
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "fuzz_app.h"

namespace {

std::uint32_t fuzz_msg_file_le32(const std::uint8_t* data, std::size_t size, std::uint64_t at)
{
    if (at + 4 > size)
        return 0;
    return std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) | (std::uint32_t(data[at + 2]) << 16) |
           (std::uint32_t(data[at + 3]) << 24);
}

void fuzz_msg_file_lookup(int module, int message)
{
    int help = 0;
    const char* text = msg_lookup(module, message, &help);
    if (!text)
        __builtin_trap();  // a lookup always answers with a text
    const char* again = msg_get(module, message, nullptr, nullptr, nullptr);
    if (!again)
        __builtin_trap();
    volatile std::size_t n = std::strlen(again);  // the cached text ends inside its block
    (void)n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_app::state();
    fuzz_app::write_input("korvel.msg", data, size);
    plat::test_begin();  // message boxes answer by default; the log starts empty
    if (msg_open("korvel.msg", 1, 0) == 0) {
        // The ids of the index as the file gives them (a bounded walk of its
        // tables; the reader has checked them already).
        const std::uint32_t table = fuzz_msg_file_le32(data, size, 20);
        const std::uint32_t modules = fuzz_msg_file_le32(data, size, 28);
        for (std::uint32_t m = 0; m < modules && m < 64; ++m) {
            const std::uint64_t rec = std::uint64_t(table) + 16ull * m;
            const int module = int(fuzz_msg_file_le32(data, size, rec));
            const std::uint32_t msgs = fuzz_msg_file_le32(data, size, rec + 4);
            const std::uint32_t count = fuzz_msg_file_le32(data, size, rec + 12);
            fuzz_msg_file_lookup(module, -1);
            for (std::uint32_t i = 0; i < count && i < 256; ++i) {
                const int message = int(fuzz_msg_file_le32(data, size, std::uint64_t(msgs) + 8ull * i));
                fuzz_msg_file_lookup(module, message);
                fuzz_msg_file_lookup(module, message + 1);
            }
        }
        fuzz_msg_file_lookup(0, 0);
        msg_status_text(1);
        msg_close();
    }
    msg_lookup(1, 1, nullptr);  // closed: the fallback text
    return 0;
}
