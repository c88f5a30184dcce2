// Data analysis results and commands: the result set with its reset, the
// option flags, the readers behind the macro language's system variables
// and the three run commands (AnalyzeResults, AnalyzeOptions).
#include "edit/analysis/analysis.h"

#include "edit/edit.h"
#include "frame/job_spans.h"

namespace {

AnalyzeResults g_ana_results{};
AnalyzeOptions g_ana_options{1, 1, 1, 1};  // all on at start; never saved

// the record each measure of the macro language reads
constexpr int kAnaMeasureRecord[] = {
    kAnaTrace,      // kAnalysisMinTrace
    kAnaLine,       // kAnalysisMinLine
    kAnaPadRound,   // kAnalysisMinPadRound
    kAnaSmdArea,    // kAnalysisMinPadSmt: "min_pad_smt_valid!" is the area record's
    kAnaSmdWidth,   // kAnalysisMinPadSmtWidth
    kAnaSmdLength,  // kAnalysisMinPadSmtLength
    kAnaSmdArea,    // kAnalysisMinPadSmtArea
    kAnaPitch,      // kAnalysisMinSmtPitch
    kAnaSpacing,    // kAnalysisMinSpacing
    kAnaAnnular,    // kAnalysisMinAnnularRing
    kAnaDrillToTrace,  // kAnalysisMinDrill2Trace
    kAnaDrill,      // kAnalysisMinDrill
};
static_assert(sizeof(kAnaMeasureRecord) / sizeof(kAnaMeasureRecord[0]) == kAnalysisMinDrill + 1);

int ana_set_flag(int* option, int flag)
{
    *option = flag != 0 ? 1 : 0;
    return *option;
}

int ana_run_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode)
{
    const Box box{x1, y2, x2, y1};  // lower-left (x1, y1), upper-right (x2, y2), as given
    return ana_run(app, &g_ana_results, &box, mode);
}

}  // namespace

AnalyzeResults* ana_results() { return &g_ana_results; }

const AnalyzeOptions* ana_options() { return &g_ana_options; }

void ana_result_clear(AnalyzeResult* record)
{
    *record = AnalyzeResult{0, 0, kAnaUnset, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr};
}

void ana_results_reset()
{
    for (AnalyzeResult& r : g_ana_results.record)
        ana_result_clear(&r);
    g_ana_results.smd_area = INT64_MAX;
}

int ana_set_do_pitch(int flag) { return ana_set_flag(&g_ana_options.pitch, flag); }
int ana_set_do_space(int flag) { return ana_set_flag(&g_ana_options.space, flag); }
int ana_set_do_annular(int flag) { return ana_set_flag(&g_ana_options.annular, flag); }
int ana_set_do_drilltoline(int flag) { return ana_set_flag(&g_ana_options.drill_to_line, flag); }

int ana_run_whole(AppState* app)
{
    return ana_run_box(app, -715000000, -715000000, 715000000, 715000000, kAnaAll);
}

int ana_run_in_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return ana_run_box(app, x1, y1, x2, y2, kAnaInside);
}

int ana_run_out_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return ana_run_box(app, x1, y1, x2, y2, kAnaOutside);
}

int analysis_result(int measure, AnalysisResult* out)
{
    if (!out)
        return 0;
    *out = AnalysisResult{0, -1, 0, 0, 0, 0, 0, nullptr, nullptr, 0};
    if (measure < 0 || measure > kAnalysisMinDrill)
        return 0;
    const int index = kAnaMeasureRecord[measure];
    const AnalyzeResult& r = g_ana_results.record[index];
    out->valid = r.valid;
    out->x1 = r.x1;
    out->y1 = r.y1;
    out->x2 = r.x2;
    out->y2 = r.y2;
    out->size = r.size;
    out->layer = r.layer;
    out->net = r.net;
    if (index == kAnaDrill)
        out->tool_ref = r.code;  // the drill record's code is its tool number
    else
        out->aperture = r.code;
    return 1;
}

int analysis_pad_count(int kind)
{
    return g_ana_results.record[kind == 0 ? kAnaPadRound : kAnaSmdWidth].count;
}

void ana_results_job_spans(JobSpans* spans) { job_span(spans, g_ana_results, kJobCopied); }
