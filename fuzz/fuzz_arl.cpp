// Aperture-list conversion: the input up to a line "@@@" is the rule file,
// the rest the aperture list; both are written into the home folder and the
// list is converted into the table of a reset design.
#include <cstdint>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "fuzz_app.h"
#include "photoplot/photoplot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::home();
    plat::test_begin();
    pref_set_editor(app, "true");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n@@@\n");
    const std::string rule = split == std::string::npos ? input : input.substr(0, split + 1);
    const std::string list = split == std::string::npos ? "" : input.substr(split + 5);
    const std::string rule_path =
        fuzz_app::write_input("rule.arl", reinterpret_cast<const std::uint8_t*>(rule.data()), rule.size());
    const std::string list_path =
        fuzz_app::write_input("list.txt", reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
    app_job_reset(app);
    arl_convert(app, list_path.c_str(), rule_path.c_str());
    return 0;
}
