// Library files: the first byte chooses the reader ('S': a symbol library,
// else even: a part library, odd: a custom-aperture library), the rest is the
// file. The library is read into list 1 of its kind and emptied again, and
// the design is reset before and after every input, so what one input leaves
// behind shows in that input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    AppState* state = fuzz_app::state();
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, f);
    std::rewind(f);
    app_job_reset(state);
    if (data[0] == 'S')
        dsn_read_symbol_library_file(state, 1, 1, f);
    else if (data[0] & 1)
        dsn_read_cap_library_file(state, 1, f);
    else
        dsn_read_part_library_file(state, 1, f);
    std::fclose(f);
    // libraries outlive a design reset: empty the one read
    lib_fp_list_clear(state, dsn_footprint_list(state, 1));
    cap_list_free_all(state, dsn_cap_list(state, 1));
    sym_list_clear(state, dsn_symbol_list(state, 1));
    app_job_reset(state);
    return 0;
}
