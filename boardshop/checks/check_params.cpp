// The check-parameter tables: the layer-check table of the silkscreen and
// mask-to-trace checks and the bridge-parameter table of the solder-bridge
// check. Each error of those checks carries an id that names a {layer,
// value} record here; the tables are saved as the design-file sections
// "*LYR_LYRCH_ERROR" and "*BRIDGE_ERROR".
#include "checks/checks.h"

#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "frame/frame.h"
#include "frame/job_spans.h"

namespace {

// New records are pushed at the head.
struct CpTable {
    CheckParamRec* head = nullptr;
};
CpTable cp_lyrch;
CpTable cp_bridge;

std::int32_t cp_largest(const CpTable& t)
{
    std::int32_t id = 0;
    for (CheckParamRec* r = t.head; r; r = r->next)
        if (r->id > id)
            id = r->id;
    return id;
}

CheckParamRec* cp_push(CpTable& t, std::int32_t id, std::int32_t layer, std::int32_t value)
{
    auto* r = static_cast<CheckParamRec*>(mem_alloc(sizeof(CheckParamRec)));
    if (!r)
        return nullptr;
    *r = CheckParamRec{t.head, id, layer, value};
    t.head = r;
    return r;
}

int cp_layer(const CpTable& t, std::int32_t id)
{
    for (CheckParamRec* r = t.head; r; r = r->next)
        if (r->id == id)
            return r->layer;
    return -1;
}

void cp_free(CpTable& t)
{
    while (CheckParamRec* r = t.head) {
        t.head = r->next;
        mem_free(r, sizeof(CheckParamRec));
    }
}

int cp_write(const CpTable& t, std::FILE* f, const char* begin, const char* record, const char* end)
{
    if (!t.head)
        return 0;
    if (std::fprintf(f, "%s\n", begin) < 0)
        return 1;
    for (CheckParamRec* r = t.head; r; r = r->next)
        if (std::fprintf(f, "%s %d %d %ld\n", record, r->id, r->layer, long(r->value)) < 0)
            return 1;
    return std::fprintf(f, "%s\n", end) < 0 ? 1 : 0;
}

// The next blank-separated word, at most size - 1 characters kept (the rest
// of a longer word is dropped); false at the end of the file.
bool cp_word(std::FILE* f, char* out, int size)
{
    int c;
    do
        c = std::fgetc(f);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    int n = 0;
    for (; c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n'; c = std::fgetc(f))
        if (n < size - 1)
            out[n++] = char(c);
    out[n] = '\0';
    return n > 0;
}

// Words are bounded; the end of the file ends the section keeping the
// records read before it. A record's line is its three numbers, whole and
// in range, or the load faults there (0).
int cp_read(CpTable& t, std::FILE* f, const char* record)
{
    static const char* const names[] = {"id", "layer", "value"};
    char word[80];
    while (cp_word(f, word, sizeof word) && std::strcmp(word, record) == 0) {
        std::int32_t n[3] = {};
        const int got = dsn_read_number_record(f, record, n, 3, names);
        if (got <= 0)
            return got < 0 ? 1 : 0;
        cp_push(t, n[0], n[1], n[2]);
    }
    return 1;
}

}  // namespace

std::int32_t chk_lyrch_id(std::int32_t layer, std::int32_t clearance)
{
    for (CheckParamRec* r = cp_lyrch.head; r; r = r->next)
        if (r->layer == layer && r->value == clearance)
            return r->id;
    const std::int32_t id = cp_largest(cp_lyrch) + 1;
    cp_push(cp_lyrch, id, layer, clearance);
    return id;
}

int chk_lyrch_layer(std::int32_t id) { return cp_layer(cp_lyrch, id); }
void chk_lyrch_free() { cp_free(cp_lyrch); }
CheckParamRec* chk_lyrch_first() { return cp_lyrch.head; }

int chk_lyrch_write(std::FILE* f, const char* begin, const char* record, const char* end)
{
    return cp_write(cp_lyrch, f, begin, record, end);
}

int chk_lyrch_read(std::FILE* f, const char* record) { return cp_read(cp_lyrch, f, record); }

std::int32_t chk_bridge_id(std::int32_t distance, std::int32_t layer)
{
    for (CheckParamRec* r = cp_bridge.head; r; r = r->next)
        if (r->layer == layer && r->value == distance)
            return r->id;
    const std::int32_t id = cp_largest(cp_bridge) + 1;
    return cp_push(cp_bridge, id, layer, distance) ? id : 0;
}

int chk_bridge_layer(std::int32_t id) { return cp_layer(cp_bridge, id); }
void chk_bridge_free() { cp_free(cp_bridge); }
CheckParamRec* chk_bridge_first() { return cp_bridge.head; }

int chk_bridge_write(std::FILE* f)
{
    return cp_write(cp_bridge, f, "*BRIDGE_ERROR", "BRIDGE_ERROR", "*BRIDGE_ERROR_END");
}

int chk_bridge_read(std::FILE* f, const char* record) { return cp_read(cp_bridge, f, record); }

void check_params_job_spans(JobSpans* spans)
{
    job_span(spans, cp_lyrch, kJobMoved);
    job_span(spans, cp_bridge, kJobMoved);
}
