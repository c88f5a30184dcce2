// The design-file section "*SYMBOL_DRILL_SEQS": one line per drill sequence
// of a symbol definition, "SYM_DRILL_SEQ", the first point, the first
// DrillSpec, the last point, the last DrillSpec, the drill type and the
// number of hits.
#include "display/symbols/symbols.h"

#include <cstring>

#include "design/design.h"

namespace {

// one integer field of a line: a field that is missing, no number or beyond
// 32 bits is a fault of the load (0)
int symseq_read_int(std::FILE* stream, std::int32_t* out)
{
    return dsn_read_ints(stream, out, 1) == 1;
}

// a point: two coordinates the database holds
int symseq_read_point(std::FILE* stream, std::int32_t* x, std::int32_t* y)
{
    std::int32_t v[2] = {0, 0};
    if (dsn_read_coords(stream, v, 2) != 2)
        return 0;
    *x = v[0];
    *y = v[1];
    return 1;
}

}  // namespace

int dsn_write_drill_spec(const DrillSpec* spec, std::FILE* stream)
{
    if (!spec || !stream)
        return 1;
    return std::fprintf(stream, "%d %ld %d %d %ld %d ", spec->kind, long(spec->size), spec->tool, spec->rank,
                        long(spec->threshold), spec->extra) < 0
               ? 1
               : 0;
}

int dsn_read_drill_spec(std::FILE* stream, DrillSpec* spec)
{
    if (!stream || !spec)
        return 0;
    DrillSpec s{};
    if (!symseq_read_int(stream, &s.kind) || !symseq_read_int(stream, &s.size) || !symseq_read_int(stream, &s.tool) ||
        !symseq_read_int(stream, &s.rank) || !symseq_read_int(stream, &s.threshold) ||
        !symseq_read_int(stream, &s.extra))
        return 0;
    *spec = s;
    return 1;
}

int dsn_write_drill_sequences(ListHead* list, std::FILE* stream)
{
    if (!stream)
        return 1;
    if (!list || !list->first)
        return 0;
    int failed = std::fputs("*SYMBOL_DRILL_SEQS\n", stream) < 0;
    for (auto* s = static_cast<SymDrillSeq*>(list->first); s; s = sym_drill_seq_next(s)) {
        std::int32_t first[2] = {0, 0}, last[2] = {0, 0};
        sym_drill_seq_ends(s, first, last);
        failed |= std::fprintf(stream, "SYM_DRILL_SEQ %ld %ld ", long(first[0]), long(first[1])) < 0;
        failed |= dsn_write_drill_spec(sym_drill_seq_first_spec(s), stream);
        failed |= std::fprintf(stream, "%ld %ld ", long(last[0]), long(last[1])) < 0;
        failed |= dsn_write_drill_spec(sym_drill_seq_last_spec(s), stream);
        failed |= std::fprintf(stream, "%d %d\n", sym_drill_seq_plated(s), sym_drill_seq_hits(s)) < 0;
    }
    failed |= std::fputs("*END_SYMBOL_DRILL_SEQS\n\n", stream) < 0;
    return failed ? 1 : 0;
}

int dsn_read_drill_sequences(AppState* app, ListHead* list, std::FILE* stream)
{
    if (!list || !stream)
        return 0;
    char word[64];
    while (dsn_read_word(stream, word, int(sizeof word)) && std::strcmp(word, "SYM_DRILL_SEQ") == 0) {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, plated = 0, hits = 0;
        DrillSpec first{}, last{};
        if (!symseq_read_point(stream, &x1, &y1) || !dsn_read_drill_spec(stream, &first) ||
            !symseq_read_point(stream, &x2, &y2) || !dsn_read_drill_spec(stream, &last) ||
            !symseq_read_int(stream, &plated) || !symseq_read_int(stream, &hits))
            return 0;  // a damaged line fails the load
        // without memory nothing is added and the next line is read
        sym_drill_seq_add(app, list, x1, y1, x2, y2, &first, &last, plated, hits);
    }
    // the section ends at its end word; anything else is a damaged record
    if (*word && std::strcmp(word, "*END_SYMBOL_DRILL_SEQS") != 0)
        dsn_record_unknown(stream, word);
    return 1;
}
