// The inspection job file: the bytes are a job file in the job set-up
// folder, read into the current job; a job that reads is written again and
// read back.
#include "fuzz_app.h"

#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        const std::string settings = "[Camtek]\ncamtek_jobsetup_dir=" + fuzz_app::home() + "\n";
        fuzz_app::write_input("boardshop.ini", reinterpret_cast<const std::uint8_t*>(settings.data()),
                              settings.size());
        const char ini[] = "[Runtime Parameters]\na=[N]5,6\nb=[L]fine,coarse\n";
        fuzz_app::write_input("camtek.ini", reinterpret_cast<const std::uint8_t*>(ini), sizeof ini - 1);
        return aoi_mode_begin() == 1;
    }();
    if (!ready)
        std::abort();
    fuzz_app::write_input("input.job", data, size);
    plat::test_begin();  // message boxes answer by default
    if (aoi_job_read("input.job") && aoi_job_write("output.job") && !aoi_job_read("output.job"))
        std::abort();  // what was written must read back
    return 0;
}
