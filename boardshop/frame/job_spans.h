// The state the job reset frees or sets, listed as spans for setting the
// open job aside while an import reads a new one (app_job_set_aside in
// frame.h). A moved span holds records of the design, or points at them: it
// goes aside whole and the new job starts from a spare that the reset left
// empty. A copied span holds plain settings: a copy goes aside and the reset
// sets the span as it always does. Each module that keeps such state lists
// it in a function declared here; the job reset's tables (app_state.cpp)
// name that function beside the reset step that clears the state.
#pragma once

#include <cstddef>
#include <type_traits>

struct JobSpans;

constexpr int kJobCopied = 0;
constexpr int kJobMoved = 1;

// make readies a moved span's spare before a new job starts from it (the
// spare is zero bytes at first, then what the reset left of a job).
void job_span_bytes(JobSpans* spans, void* at, std::size_t size, int kind, void (*make)(void* spare));

template <typename T>
void job_span(JobSpans* spans, T& value, int kind, void (*make)(void* spare) = nullptr)
{
    static_assert(std::is_trivially_copyable_v<T>, "a span is moved and copied as bytes");
    job_span_bytes(spans, &value, sizeof value, kind, make);
}

// A moved state that is not plain bytes: swap exchanges it with the aside its
// module keeps for the level (a job set aside while `level` others are),
// which is empty whenever no job is set aside at that level.
constexpr int kJobSwapLevels = 2;
void job_span_swap(JobSpans* spans, void (*swap)(int level));

// The registered job states in the job reset's order, for tests: how many
// there are, what each is, its spans (a module's swapped state has no
// address) and its reset step run alone.
struct JobStateSpan {
    const void* at;
    std::size_t size;
    int kind;
};
int app_job_state_count();
const char* app_job_state_what(int index);
// 1 when the entry is a step of the design's reset (the rest follows it)
int app_job_state_of_design(int index);
// fills at most max spans of the entry; the entry's number of spans
int app_job_state_spans(AppState* state, int index, JobStateSpan* out, int max);
void app_job_state_reset(AppState* state, int index);

// The modules' spans.
void undo_job_spans(JobSpans* spans);
void lib_items_job_spans(JobSpans* spans);
void gencad_devices_job_spans(JobSpans* spans);
void font_list_job_spans(JobSpans* spans);
void notes_job_spans(JobSpans* spans);
void afilm_job_spans(JobSpans* spans);
void drc_markers_job_spans(JobSpans* spans);
void editor_switch_job_spans(JobSpans* spans);
void small_tables_job_spans(JobSpans* spans);
void err_lists_job_spans(JobSpans* spans);
void check_param_sets_job_spans(JobSpans* spans);
void acid_trap_job_spans(JobSpans* spans);
void sliver_job_spans(JobSpans* spans);
void starved_job_spans(JobSpans* spans);
void check_params_job_spans(JobSpans* spans);
void bridge_dialog_job_spans(JobSpans* spans);
void layer_compare_job_spans(JobSpans* spans);
void lcmp_dialog_job_spans(JobSpans* spans);
void pin_hole_job_spans(JobSpans* spans);
void probot_job_spans(JobSpans* spans);
void nced_park_job_spans(JobSpans* spans);
void aperture_defaults_job_spans(JobSpans* spans);
void d2f_job_spans(JobSpans* spans);
void d2f_auto_job_spans(JobSpans* spans);
void add_part_job_spans(JobSpans* spans);
void add_pin_job_spans(JobSpans* spans);
void comp_to_layer_job_spans(JobSpans* spans);
void toolbar_job_spans(JobSpans* spans);
void ana_results_job_spans(JobSpans* spans);
