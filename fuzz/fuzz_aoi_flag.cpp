// Stored job notices: the bytes are a flag file in the output folder. The
// check decides whether it is a notice; a resend of it (to a port that
// connects nowhere) must refuse exactly what the check refuses.
#include "fuzz_app.h"

#include "inspect/aoi_notice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        const std::string settings = "[Camtek]\ncamtek_output_dir=" + fuzz_app::home() + "\n";
        fuzz_app::write_input("boardshop.ini", reinterpret_cast<const std::uint8_t*>(settings.data()),
                              settings.size());
        return true;
    }();
    (void)ready;
    const std::string path = fuzz_app::write_input("input.flg", data, size);
    plat::test_begin();  // message boxes answer by default
    const int ok = aoi_flag_bytes_ok(data, size);
    const int sent = aoi_resend_flag_file(nullptr, "127.0.0.1", "0", path.c_str());
    if (sent)
        std::abort();  // port 0 never connects: nothing can be delivered
    if (ok != (plat::unexpected_report().find("is not a stored job notice") == std::string::npos))
        std::abort();
    return 0;
}
