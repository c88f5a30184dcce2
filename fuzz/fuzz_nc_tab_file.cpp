// Mill tab files: the bytes are a tab file, read into the design's tab list
// (names matched, others appended) and into an empty list, written and read
// back, in a design reset before and after every input.
#include <cstdint>
#include <string>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "nc/nc.h"
#include "nced/nced.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    const std::string path = fuzz_app::write_input("fuzz.tab", data, size);
    plat::test_begin();
    app_job_reset(app);
    ListHead* tabs = nc_tab_list(app);
    if (tabs) {
        nced_tab_file_read(app, tabs, path.c_str());
        nced_tab_file_read(app, tabs, path.c_str());  // the second time every name matches
        const std::string out = fuzz_app::home() + "fuzz_out.tab";
        ListHead other{};
        if (nced_tab_file_write(app, tabs, out.c_str()) == 1)
            nced_tab_file_read(app, &other, out.c_str());
        nc_tab_list_clear(&other);
    }
    app_job_reset(app);
    return 0;
}
