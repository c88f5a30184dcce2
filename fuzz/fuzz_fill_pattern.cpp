// Fill pattern files: the input read as a .pat file into a fill-settings
// record of a design whose aperture table the reader may extend, then the
// record written back as a pattern file and read again.
#include <cstdio>

#include "fuzz_app.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    plat::test_begin();
    app_job_reset(app);
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    FillSettings s{};
    fill_pattern_read_stream(app, f, &s);
    std::fclose(f);
    const std::string path = fuzz_app::home() + "out.pat";
    if (fill_pattern_write(app, path.c_str(), &s))
        fill_pattern_read(app, path.c_str(), &s);
    return 0;
}
