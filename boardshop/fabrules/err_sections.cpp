// The error lists in the design file: the sections inside "*ERROR_LISTS"
// (one per list with live entries, beside the checks' fix-record sections)
// and the line readers that the older top-level sections share.
#include "fabrules/fabrules.h"

#include <cassert>
#include <cstring>

#include "checks/checks.h"
#include "design/design.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Words of a section are cut to this many characters (the rest is dropped).
constexpr int kErrWordSize = 80;
constexpr int kErrLineSize = 512;

using ErrFixReader = int (*)(AppState* app, std::FILE* stream, int record_keyword);

// One kind: its fix-record section (read by the check that owns it; written
// by it too, once it writes one) and its error-list section.
struct ErrSectionKind {
    const char* fix_head;      // null: the kind has no fix records
    const char* fix_end;       // skipped to while the owner has no reader
    ErrFixReader fix_reader;
    int fix_record;            // the reader's record keyword
    const char* head;
    const char* record;
    const char* end;
    int numbers;               // 10 short, 12 long
};

int err_read_acid(AppState* app, std::FILE* f, int k) { return acid_errors_read(app, f, k); }
int err_read_sliver(AppState* app, std::FILE* f, int k) { return sliver_errors_read(app, f, k); }
int err_read_bridge(AppState* app, std::FILE* f, int k) { return bridge_errors_read(app, f, k); }
int err_read_lyrcmp(AppState* app, std::FILE* f, int k) { return lyrcmp_errors_read(app, f, k); }
int err_read_starved(AppState* app, std::FILE* f, int k) { return starved_errors_read(app, f, k); }
int err_read_lyrch(AppState*, std::FILE* f, int) { return chk_lyrch_read(f, "LYR_LYRCH_ERROR"); }
int err_read_pin_runs(AppState*, std::FILE* f, int)
{
    if (cln_pin_hole_table_read(f, "*PIN_HOLE_ERROR_END") == 0)
        return 1;
    dsn_fault(f, "a PIN_HOLE_ERROR record is not two whole numbers, or the section has no end");
    return 0;
}

const ErrSectionKind kErrKinds[kErrListCount - 1] = {
    {"*ACID_TRAP_ERROR", nullptr, err_read_acid, DK_ACID_TRAP_ERROR, "*ACID_TRAPS2", "ACID_TRAP",
     "*END_ACID_TRAPS", 10},
    {"*SLIVER_ERROR", nullptr, err_read_sliver, DK_SLIVER_ERROR, "*SLIVERS2", "SLIVER", "*END_SLIVERS", 10},
    {"*BRIDGE_ERROR", nullptr, err_read_bridge, DK_BRIDGE_ERROR, "*BRIDGES2", "BRIDGE", "*END_BRIDGES", 12},
    {"*LYR_COMPARE_ERROR", nullptr, err_read_lyrcmp, DK_LYR_COMPARE_ERROR, "*LYR_COMPARE1", "LYR_COMPARE",
     "*END_LYR_COMPARE", 10},
    {"*STARVED_THERMAL_ERROR", nullptr, err_read_starved, DK_STARVED_THERMAL_ERROR, "*STARVED_THERMALS2",
     "STARVED_THERMAL", "*END_STARVED_THERMAL", 12},
    {nullptr, nullptr, nullptr, 0, "*DRILL_ERRORS1", "DRILL_ERROR", "*END_DRILL_ERRORS", 10},
    {nullptr, nullptr, nullptr, 0, "*MILL_ERRORS1", "MILL_ERROR", "*END_MILL_ERRORS", 10},
    {"*LYR_LYRCH_ERROR", "*LYR_LYRCH_ERROR_END", err_read_lyrch, 0, "*SILKSCR_ERRORS", "SILKSCR_ERROR",
     "*END_SILKSCR_ERRORS", 10},
    {nullptr, nullptr, nullptr, 0, "*ELECSOLD_ERRORS", "ELECSOLD_ERROR", "*END_ELECSOLD_ERRORS", 10},
    {nullptr, nullptr, nullptr, 0, "*PART2PART_ERRORS", "PART2PART_ERROR", "*END_PART2PART_ERRORS", 10},
    {"*PIN_HOLE_ERROR", "*PIN_HOLE_ERROR_END", err_read_pin_runs, 0, "*PIN_HOLES", "PIN_HOLE", "*END_PIN_HOLES", 10},
};

// Skips words up to and including the end word (any case); 0 at end of file.
int err_skip_to(std::FILE* f, const char* end)
{
    char word[kErrWordSize];
    while (dsn_read_word(f, word, sizeof word))
        if (str_icompare(word, end) == 0)
            return 1;
    return 0;
}

// The names of an error line's fields in each form: owner, its kind and the
// error's number, then detail and fix state (9 and more), fix target (10
// and more), fix kind and extra (12), and the box.
const char* const kErrNames7[] = {"owner", "composite", "number", "min x", "max y", "max x", "min y"};
const char* const kErrNames9[] = {"owner", "composite", "number", "detail", "fix state",
                                  "min x", "max y", "max x", "min y"};
const char* const kErrNames10[] = {"owner", "composite", "number", "detail", "fix state", "fix target",
                                   "min x", "max y", "max x", "min y"};
const char* const kErrNames12[] = {"owner", "composite", "number", "detail", "fix state", "fix target",
                                   "fix kind", "fix extra", "min x", "max y", "max x", "min y"};

const char* const* err_field_names(int numbers)
{
    return numbers == 7 ? kErrNames7 : numbers == 9 ? kErrNames9 : numbers == 10 ? kErrNames10 : kErrNames12;
}

// The owner a line names: a composite of the design (made when missing) or a
// layer (made as a Graphic layer when missing); null for a number below 0 or
// above the layer limit.
void* err_owner_of(AppState* app, std::int32_t number, std::int32_t composite)
{
    if (number < 0 || number > kLayerNumberMax || !app)
        return nullptr;
    if (composite)
        return comp_get_or_create(comp_list(app), number);
    return dsn_map_layer_or_create(app->lists[0], number);
}

int err_line_write(AppState* app, std::FILE* f, const char* record, const ErrorRec* e, bool long_form)
{
    bool composite = err_owner_composite(app, e->owner);
    int owner = composite ? comp_number(static_cast<Composite*>(e->owner)) : lyr_number(static_cast<LayerRec*>(e->owner));
    if (dsn_printf(f, "%s %d %d %d %d %d %d", record, owner, composite ? 1 : 0, e->number, e->detail, e->fix_state,
                   e->fix_target))
        return 1;
    if (long_form && dsn_printf(f, " %d %d", e->fix_kind, e->fix_extra))
        return 1;
    return dsn_printf(f, " %ld %ld %ld %ld\n", long(e->min_x), long(e->max_y), long(e->max_x), long(e->min_y));
}

}  // namespace

int err_read_number_line(std::FILE* f, std::int32_t* out, int count, const char* record)
{
    return dsn_read_number_record(f, record, out, count, nullptr);
}

int err_list_section_write(AppState* app, std::FILE* f, int index, const char* head, const char* record,
                           const char* end, int long_form)
{
    if (err_count(index) == 0)
        return 0;
    ErrorListHead* list = err_list_head(index);
    if (dsn_printf(f, "%s\n", head))
        return 1;
    ErrorRec* e = list->first;
    do {
        if (!e->deleted && err_line_write(app, f, record, e, long_form != 0))
            return 1;
        e = e->next;
    } while (e != list->first);
    return dsn_printf(f, "%s\n\n", end);
}

int err_sections_write(AppState* app, std::FILE* f)
{
    err_check_fix_targets(app);
    for (int kind = 0; kind < kErrListCount - 1; ++kind) {
        const ErrSectionKind& k = kErrKinds[kind];
        // The checks' parameter tables go right before their lists.
        if (kind == 0 && acid_errors_write(f))
            return 1;
        if (kind == 1 && sliver_errors_write(f))
            return 1;
        if (kind == 4 && starved_errors_write(f))
            return 1;
        if (kind == 2 && chk_bridge_write(f))
            return 1;
        if (kind == 3 && lyrcmp_errors_write(f))
            return 1;
        if (kind == 7 && chk_lyrch_write(f, "*LYR_LYRCH_ERROR", "LYR_LYRCH_ERROR", "*LYR_LYRCH_ERROR_END"))
            return 1;
        if (kind == 10 && cln_pin_hole_table_write(nullptr, f, k.fix_head, "PIN_HOLE_ERROR", k.fix_end))
            return 1;
        if (err_list_section_write(app, f, kind, k.head, k.record, k.end, k.numbers == 12))
            return 1;
    }
    return 0;
}

int err_list_section_read(AppState* app, std::FILE* f, int index, const char* record, int numbers)
{
    assert(numbers == 7 || numbers == 9 || numbers == 10 || numbers == 12);
    char word[kErrWordSize];
    for (;;) {
        if (!dsn_read_word(f, word, sizeof word)) {
            dsn_fault(f, "the file ends inside the %s records", record);
            return 0;
        }
        if (std::strcmp(word, record) != 0) {
            // the section's end word; any other word is no record of it
            if (std::strncmp(word, "*END_", 5) == 0)
                return 1;
            dsn_record_unknown(f, word);
            return 0;
        }
        std::int32_t n[12];
        const long at = std::ftell(f);
        const int got = dsn_read_number_record(f, record, n, numbers, err_field_names(numbers));
        if (got <= 0) {
            if (got < 0)
                dsn_fault(f, "the file ends inside the %s records", record);
            return 0;
        }
        // without a design (a section read to be passed over) nothing is kept
        if (!app)
            continue;
        void* owner = err_owner_of(app, n[0], n[1]);
        if (!owner) {
            const long after = std::ftell(f);
            std::fseek(f, at, SEEK_SET);
            dsn_fault(f, "%s record: the owner %ld is no layer or composite", record, long(n[0]));
            std::fseek(f, after, SEEK_SET);
            return 0;
        }
        // fields after owner, flag and number: detail, fix state, fix target,
        // fix kind and extra as the form carries them, then the box
        std::int32_t detail = 0, state = 0, target = 0, kind = 0, extra = -1;
        const std::int32_t* box = n + numbers - 4;
        if (numbers >= 9) {
            detail = n[3];
            state = n[4];
        }
        if (numbers >= 10)
            target = n[5];
        if (numbers == 12) {
            kind = n[6];
            extra = n[7];
        }
        err_append(index, owner, n[2], detail, state, target, box[0], box[1], box[2], box[3], kind, extra);
    }
}

int err_sections_read(AppState* app, std::FILE* f)
{
    char word[kErrWordSize];
    while (dsn_read_word(f, word, sizeof word)) {
        if (str_icompare(word, "*ERROR_LISTS_END") == 0)
            return 1;
        if (str_icompare(word, "*BRIDGES1") == 0) {
            if (!err_list_section_read(app, f, 2, "BRIDGE", 10))
                return 0;
            continue;
        }
        bool known = false;
        for (int kind = 0; kind < kErrListCount - 1 && !known; ++kind) {
            const ErrSectionKind& k = kErrKinds[kind];
            if (str_icompare(word, k.head) == 0) {
                known = true;
                if (!err_list_section_read(app, f, kind, k.record, k.numbers))
                    return 0;
            } else if (k.fix_head && str_icompare(word, k.fix_head) == 0) {
                known = true;
                if (k.fix_reader ? !k.fix_reader(app, f, k.fix_record) : !err_skip_to(f, k.fix_end))
                    return 0;
            }
        }
        // the wrapper holds the lists' sections only: another word is a
        // section this reader cannot take, or a damaged one
        if (!known) {
            dsn_record_unknown(f, word);
            return 0;
        }
    }
    dsn_fault(f, "the file ends inside the error lists");
    return 0;
}
