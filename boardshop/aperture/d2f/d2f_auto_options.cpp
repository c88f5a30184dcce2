// The automatic draw-to-flash run's record and the macro commands that set
// its options (flags, size limits with the D-code filter, search guides), the
// first-use flag of its dialog, and the prevailing trace width that the
// dialog's first use offers as the least pad width.
#include <cmath>
#include <cstdint>
#include <map>

#include "aperture/aperture.h"
#include "aperture/d2f/d2f.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kAutoNcData = 21;
constexpr int kAutoSkippedType = 13;
constexpr std::int32_t kAutoTraceLimit = 254000;  // lines of 20 mils and more are not traces

D2fAutoJob g_auto{};
int g_auto_first_use = 1;

// per width: the number of lines, the longest and the total length
struct AutoWidthUse {
    long count = 0;
    double longest = 0;
    double total = 0;
};

}  // namespace

D2fAutoJob* d2f_auto_job()
{
    return &g_auto;
}

int d2f_auto_first_use()
{
    return g_auto_first_use;
}

void d2f_auto_first_use_done()
{
    g_auto_first_use = 0;
}

void anl_refresh_flag_a()
{
    g_auto_first_use = 1;
}

int d2f_auto_set_flags(int exclude_flashes, int ignore_single, int view_all)
{
    g_auto.exclude_flashes = exclude_flashes;
    g_auto.ignore_single = ignore_single;
    g_auto.view_all = view_all;
    return 1;
}

int d2f_auto_set_limits(std::int32_t max_width, std::int32_t max_height, std::int32_t min_width,
                        std::int32_t tolerance, const char* filter)
{
    g_auto.max_width = max_width;
    g_auto.max_height = max_height;
    g_auto.min_width = min_width;
    g_auto.tolerance = tolerance;
    // the field holds 29 characters; longer filters are cut there
    str_copy_n(g_auto.filter, filter ? filter : "", int(sizeof g_auto.filter));
    return 1;
}

int d2f_auto_set_guides(int mask_top, int mask_bottom, int drill)
{
    g_auto.guides = (mask_top ? 1 : 0) | (mask_bottom ? 2 : 0) | (drill ? 4 : 0);
    return 1;
}

std::int32_t d2f_typical_trace_width(AppState* state)
{
    std::map<std::int32_t, AutoWidthUse> uses;  // in increasing width
    double longest = 0;
    for (Item* it = itm_first(itm_list_of_editor(state, nullptr)); it; it = itm_next(it)) {
        if (itm_kind(it) != kItemLine || !it->layer || it->layer->type == kAutoNcData ||
            it->layer->type == kAutoSkippedType)
            continue;
        std::int32_t width = it->width;
        if (width < 0) {
            // drawn with its aperture: the aperture's smaller side
            Aperture* a = apt_table_get(state->apertures, it->aperture);
            width = a ? std::min(apt_size_x(a), apt_size_y(a)) : 0;
        }
        if (width < 1 || width >= kAutoTraceLimit)
            continue;
        const double length = std::hypot(double(it->box.maxx) - it->box.minx, double(it->box.maxy) - it->box.miny);
        AutoWidthUse& u = uses[width];
        ++u.count;
        u.total += length;
        if (length > u.longest)
            u.longest = length;
        if (length > longest)
            longest = length;
    }
    if (uses.empty())
        return 0;
    // the first of equals in increasing width: ties go to the smaller width
    auto frequent = uses.begin();
    auto widest_total = uses.begin();
    for (auto it = uses.begin(); it != uses.end(); ++it) {
        if (it->second.count > frequent->second.count)
            frequent = it;
        if (it->second.total > widest_total->second.total)
            widest_total = it;
    }
    return frequent->second.longest >= longest ? frequent->first : widest_total->first;
}

int mc_set_draw2flashautoparm1(int a2, int a3, int a4)
{
    return d2f_auto_set_flags(a2, a3, a4);
}

int mc_set_draw2flashautoparm2(int a1, int a2, int a3, int a4, const char* text)
{
    return d2f_auto_set_limits(a1, a2, a3, a4, text);
}

int mc_set_draw2flashautoparm3(int a1, int a2, int a3)
{
    return d2f_auto_set_guides(a1, a2, a3);
}

void d2f_auto_job_spans(JobSpans* spans) { job_span(spans, g_auto_first_use, kJobCopied); }
