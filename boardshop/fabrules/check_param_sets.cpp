// The run parameters of the acid-trap and sliver checks and the parameter
// sets of the acid-trap, sliver and starved-thermal checks: every error-list
// entry of those checks names the set its run used (the entry's detail), and
// the sets are saved with the design in "*ACID_TRAP_ERROR",
// "*SLIVER_ERROR" and "*STARVED_THERMAL_ERROR".
#include "fabrules/fabrules.h"

#include <cstring>
#include <type_traits>

#include "design/design.h"
#include "frame/frame.h"
#include "frame/job_spans.h"

namespace {

TrapSliverParams cps_run{};

// The three lists, newest first.
AcidTrapParamSet* cps_acid = nullptr;
SliverParamSet* cps_sliver = nullptr;
StarvedThermalParams* cps_starved = nullptr;

// Each set's values after its id, as one table of accessors so that the
// three lists share lookup, reading and writing.
std::int32_t* cps_values(AcidTrapParamSet* s, int i) { return i == 0 ? &s->size : &s->angle; }
std::int32_t* cps_values(SliverParamSet* s, int) { return &s->width; }
std::int32_t* cps_values(StarvedThermalParams* s, int i) { return i == 0 ? &s->percent : &s->min_ties; }

template <class T>
constexpr int cps_value_count()
{
    return std::is_same_v<T, SliverParamSet> ? 1 : 2;
}

template <class T>
T* cps_new(std::int32_t id, const std::int32_t* values)
{
    auto* s = static_cast<T*>(mem_alloc(sizeof(T)));
    if (!s)
        return nullptr;
    std::memset(s, 0, sizeof(T));
    s->id = id;
    for (int i = 0; i < cps_value_count<T>(); ++i)
        *cps_values(s, i) = values[i];
    return s;
}

// The id of the set with these values, else of a new set at the head with
// the highest id + 1; 0 when it cannot be made.
template <class T>
std::int32_t cps_lookup(T*& head, const std::int32_t* values)
{
    std::int32_t highest = 0;
    for (T* s = head; s; s = s->next) {
        bool same = true;
        for (int i = 0; i < cps_value_count<T>(); ++i)
            same = same && *cps_values(s, i) == values[i];
        if (same)
            return s->id;
        if (s->id > highest)
            highest = s->id;
    }
    T* s = cps_new<T>(highest + 1, values);
    if (!s)
        return 0;
    s->next = head;
    head = s;
    return s->id;
}

template <class T>
void cps_free(T*& head)
{
    while (T* s = head) {
        head = s->next;
        mem_free(s, sizeof(T));
    }
}

// One line per set in list order between the section's keyword lines;
// nothing for an empty list. `trailing_zero` adds the unused last number.
template <class T>
int cps_write(T* head, std::FILE* f, const char* section, const char* record, const char* end, bool trailing_zero)
{
    if (!head)
        return 0;
    if (dsn_printf(f, "%s\n", section))
        return 1;
    for (T* s = head; s; s = s->next) {
        if (dsn_printf(f, "%s %d", record, s->id))
            return 1;
        for (int i = 0; i < cps_value_count<T>(); ++i) {
            const std::int32_t v = *cps_values(s, i);
            if (trailing_zero ? dsn_printf(f, " %ld", long(v)) : dsn_printf(f, " %d", int(v)))
                return 1;
        }
        if (trailing_zero ? dsn_printf(f, " %ld\n", 0L) : dsn_printf(f, "\n"))
            return 1;
    }
    return dsn_printf(f, "%s\n", end);
}

// After the section word: while the word is the record keyword, a line of
// numbers (with the unused trailing one when `trailing_zero`); a line whose
// numbers are not all whole and in range, or of another count, is a fault
// of the load (0); the first other word ends the section, as does the end
// of the file (keeping what was read). Sets keep the file's order, so
// saving again writes the same section.
template <class T>
int cps_read(T*& head, std::FILE* f, const char* record, bool trailing_zero)
{
    T** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    char word[80];
    while (dsn_read_word(f, word, sizeof word) && std::strcmp(word, record) == 0) {
        std::int32_t n[4] = {};
        const int count = 1 + cps_value_count<T>() + (trailing_zero ? 1 : 0);
        const int got = err_read_number_line(f, n, count, record);
        if (got < 0)
            break;
        if (got == 0)
            return 0;
        if (T* s = cps_new<T>(n[0], n + 1)) {
            *tail = s;
            tail = &s->next;
        }
    }
    return 1;
}

}  // namespace

TrapSliverParams* trap_sliver_params() { return &cps_run; }

int mc_set_trap_sliver_parms(int size, int angle, int restrict_layers, int remove_old)
{
    cps_run.size = size;
    cps_run.angle = angle;
    cps_run.restrict_layers = restrict_layers;
    cps_run.remove_old = remove_old;
    return 1;
}

int mc_set_trap_sliver_fix(int fix)
{
    cps_run.fix = fix;
    return 1;
}

std::int32_t acid_trap_param_id(std::int32_t size, std::int32_t angle)
{
    const std::int32_t v[2] = {size, angle};
    return cps_lookup(cps_acid, v);
}

std::int32_t sliver_param_id(std::int32_t width) { return cps_lookup(cps_sliver, &width); }

std::int32_t starved_param_id(std::int32_t percent, std::int32_t min_ties)
{
    const std::int32_t v[2] = {percent, min_ties};
    return cps_lookup(cps_starved, v);
}

AcidTrapParamSet* acid_trap_params_first() { return cps_acid; }
SliverParamSet* sliver_params_first() { return cps_sliver; }
StarvedThermalParams* starved_params_first() { return cps_starved; }

void acid_trap_params_free() { cps_free(cps_acid); }
void sliver_params_free() { cps_free(cps_sliver); }
void starved_params_free() { cps_free(cps_starved); }

int acid_errors_write(std::FILE* f)
{
    return cps_write(cps_acid, f, "*ACID_TRAP_ERROR", "ACID_TRAP_ERROR", "*ACID_TRAP_ERROR_END", true);
}

int sliver_errors_write(std::FILE* f)
{
    return cps_write(cps_sliver, f, "*SLIVER_ERROR", "SLIVER_ERROR", "*SLIVER_ERROR_END", true);
}

int starved_errors_write(std::FILE* f)
{
    return cps_write(cps_starved, f, "*STARVED_THERMAL_ERROR", "STARVED_THERMAL_ERROR", "*STARVED_THERMAL_ERROR_END",
                     false);
}

int acid_errors_read(AppState*, std::FILE* f, int) { return cps_read(cps_acid, f, "ACID_TRAP_ERROR", true); }
int sliver_errors_read(AppState*, std::FILE* f, int) { return cps_read(cps_sliver, f, "SLIVER_ERROR", true); }
int starved_errors_read(AppState*, std::FILE* f, int)
{
    return cps_read(cps_starved, f, "STARVED_THERMAL_ERROR", false);
}

void check_param_sets_job_spans(JobSpans* spans)
{
    job_span(spans, cps_acid, kJobMoved);
    job_span(spans, cps_sliver, kJobMoved);
    job_span(spans, cps_starved, kJobMoved);
}
