// Pin holes: the settings of Find Pin Holes for the program run and the run
// table saved with the design ("*PIN_HOLE_ERROR"), which gives every
// minimum size searched for a run id of its own. The table is a list,
// newest first; reading puts each entry at its head.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/fields.h"
#include "tools/tools.h"

namespace {

struct PinHoleRun {
    PinHoleRun* next;
    std::int32_t id;
    std::int32_t min_size;  // database units
};

PinHoleRun* g_pin_runs = nullptr;
PinHoleSettings g_pin_settings{};
int g_pin_dialog_first_use = 1;

constexpr int kPinWordSize = 64;

PinHoleRun* ph_push(std::int32_t id, std::int32_t size)
{
    auto* run = static_cast<PinHoleRun*>(mem_alloc(sizeof(PinHoleRun)));
    if (!run)
        return nullptr;
    *run = PinHoleRun{g_pin_runs, id, size};
    g_pin_runs = run;
    return run;
}

// a whole decimal number of at most 32 bits, nothing after it
bool ph_number(const char* word, std::int32_t* out)
{
    return field_parse_int32(word, kFieldIntegerStrict, out);
}

}  // namespace

int cln_pin_hole_run_id(std::int32_t min_size)
{
    std::int32_t largest = 0;
    for (PinHoleRun* r = g_pin_runs; r; r = r->next) {
        if (r->min_size == min_size)
            return r->id;
        if (r->id > largest)
            largest = r->id;
    }
    PinHoleRun* run = ph_push(largest + 1, min_size);
    return run ? run->id : 0;
}

int cln_pin_hole_table_entries(std::int32_t* ids, std::int32_t* sizes, int room)
{
    int n = 0;
    for (PinHoleRun* r = g_pin_runs; r; r = r->next, ++n)
        if (n < room) {
            ids[n] = r->id;
            sizes[n] = r->min_size;
        }
    return n;
}

void cln_pin_hole_table_clear()
{
    while (PinHoleRun* r = g_pin_runs) {
        g_pin_runs = r->next;
        mem_free(r, sizeof(PinHoleRun));
    }
}

void cln_pin_hole_dialog_reset() { g_pin_dialog_first_use = 1; }

int cln_pin_hole_dialog_first_use() { return g_pin_dialog_first_use; }

void cln_pin_hole_dialog_set_used() { g_pin_dialog_first_use = 0; }

int cln_pin_hole_set_params(std::int32_t min_size, int electrical_only, int remove_old, int fix)
{
    g_pin_settings = PinHoleSettings{min_size, electrical_only, remove_old, fix};
    return 1;
}

const PinHoleSettings* cln_pin_hole_settings() { return &g_pin_settings; }

int cln_pin_hole_table_write(void*, std::FILE* file, const char* head, const char* item, const char* trailer)
{
    if (!g_pin_runs)
        return 0;
    if (std::fprintf(file, "%s\n", head) < 0)
        return 1;
    for (PinHoleRun* r = g_pin_runs; r; r = r->next)
        if (std::fprintf(file, "%s %d %ld\n", item, r->id, long(r->min_size)) < 0)
            return 1;
    return std::fprintf(file, "%s\n", trailer) < 0 ? 1 : 0;
}

int cln_pin_hole_table_read(std::FILE* file, const char* trailer)
{
    char word[kPinWordSize], id_word[kPinWordSize], size_word[kPinWordSize];
    // a section cut short or an entry that is not two numbers ends the
    // reading: the section is bad
    while (dsn_read_word(file, word, sizeof word)) {
        if (std::strcmp(word, trailer) == 0)
            return 0;
        std::int32_t id = 0, size = 0;
        if (!dsn_read_word(file, id_word, sizeof id_word) || !dsn_read_word(file, size_word, sizeof size_word) ||
            !ph_number(id_word, &id) || !ph_number(size_word, &size))
            return 1;
        if (!ph_push(id, size))
            return 1;
    }
    return 1;
}

void pin_hole_job_spans(JobSpans* spans)
{
    job_span(spans, g_pin_runs, kJobMoved);
    job_span(spans, g_pin_dialog_first_use, kJobCopied);
}
