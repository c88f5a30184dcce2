// Aperture line text: every line of the input is parsed as an aperture line
// (in the unit the line's number picks), made into an aperture, written back
// and measured; then the whole input is read as the aperture records of an
// aperture file ("D-code text" lines) into the table of a reset design.
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fuzz_app.h"

namespace {

void fuzz_apt_line_one(AppState* app, const std::string& line, int unit)
{
    ApertureLineRec rec{};
    if (!apl_parse_line(&rec, line.c_str(), unit))
        return;
    char message[kAptTextBytes] = "";
    Aperture* aperture = nullptr;
    if (!apt_from_record(app, &rec, &aperture, message) || !aperture)
        return;
    char text[kAptTextBytes] = "";
    apt_text(aperture, text, 3, 1);
    char record[kAptTextBytes] = "";
    apt_write_record(aperture, record, unit, 1);
    apt_describe(aperture, text, unit, 1);
    apt_validate(aperture);
    DbPoint near{};
    apt_distance_to_point(1000, -2000, aperture, 0, 0, &near);
    apt_delete(aperture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    plat::test_begin();
    const char* begin = reinterpret_cast<const char*>(data);
    int number = 0;
    for (std::size_t at = 0; at < size; ++number) {
        const void* nl = std::memchr(begin + at, '\n', size - at);
        std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - begin) : size;
        std::string line(begin + at, end - at);
        fuzz_apt_line_one(app, std::string(line.c_str()), number % 4);
        at = end + 1;
    }

    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    app_job_reset(app);
    gap_read_apertures(app, f, 0);
    std::fclose(f);
    return 0;
}
