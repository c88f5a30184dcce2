// HPGL and HP-GL/2 plot files: the measuring pass, then the output pass into
// a design reset before and after every input. The whole input is the file
// (so the hand-written plot files seed it); its length chooses the sheet
// size and whether the output is scaled.
#include "cadx/cadx.h"
#include "cadx/hpgl_internal.h"
#include "frame/frame.h"
#include "fuzz_app.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();
    if (size > (1u << 20))
        return 0;
    const std::size_t options = size;
    app_job_reset(state);
    OutputFormats saved = state->settings->formats;
    state->settings->formats.unit[0] = 0;
    state->settings->formats.decimal_digits[0] = 5;
    auto* r = new HpglReader();
    hpgl_reader_init(r, state, data, size);
    hpgl_sheet_p2(options % kHpglSheets, &r->sheet_p2x, &r->sheet_p2y);
    r->measuring = 1;
    hpgl_run(r);
    const double xmin = r->ext_xmin, ymin = r->ext_ymin;
    const double sheet_x = r->sheet_p2x, sheet_y = r->sheet_p2y;
    hpgl_reader_init(r, state, data, size);
    r->sheet_p2x = sheet_x;
    r->sheet_p2y = sheet_y;
    hpgl_reset(r);
    if (options & 1) {
        r->user_scale = 1;
        r->user_factor = 0.001;
        r->user_off_x = xmin;
        r->user_off_y = ymin;
    }
    hpgl_run(r);
    fmt_flush(state, r->attr);
    delete r;
    state->settings->formats = saved;
    app_job_reset(state);
    return 0;
}
