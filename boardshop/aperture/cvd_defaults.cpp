// The first-use state of the Remove Covered Data dialog: while it is armed
// the dialog's next opening starts from the fixed defaults instead of the
// choices the user confirmed last. The job reset arms it again.
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "frame/job_spans.h"

namespace {

int g_cvd_armed = 1;

// 0.1 mil, or 0.002 mm for any other display unit (database units)
constexpr std::int32_t kCvdToleranceMils = 1270;
constexpr std::int32_t kCvdToleranceOther = 1000;

}  // namespace

void cvd_rearm_defaults()
{
    g_cvd_armed = 1;
}

int cvd_defaults_armed()
{
    return g_cvd_armed;
}

int cvd_load_defaults(AppState* state, CvdChoices* choices)
{
    if (!g_cvd_armed || !choices)
        return 0;
    int unit = state && state->settings ? state->settings->unit_system : 0;
    choices->tolerance = unit == 0 ? kCvdToleranceMils : kCvdToleranceOther;
    choices->delete_pads = 0;
    choices->delete_graphics = 0;
    choices->move_to_layer = 0;
    choices->window_area = 0;
    g_cvd_armed = 0;
    return 1;
}

void anl_refresh_flag_b()
{
    cvd_rearm_defaults();
}

void aperture_defaults_job_spans(JobSpans* spans)
{
    job_span(spans, g_cvd_armed, kJobCopied);
    d2f_job_spans(spans);
}
