// The error lists in the design file: the block as written (golden), a saved
// design reopened, the older top-level forms through the section dispatcher,
// and lines the reader must pass over (cut words, numbers that do not
// convert, owners out of range, the end of the file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"

#include "design_test_util.h"
#include "fabrules_err_fixture.h"
#include "frame_ui_fixture.h"

namespace {

using design_test::next_word;
using design_test::stream_of;
using design_test::written_by;

// The tests carry findings between the lists in memory and the text of a design file: block gives
// the text the writer makes, read_sections feeds text to the reader, and entries turns a list into
// strings so that whole lists can be compared at once. Lists 0 to 10 belong in the file; list 11
// does not and is filled only to show that it stays out.
class ErrSections : public fabrules_test::ErrFixture {
protected:
    std::string block() { return written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_error_lists(state, f), 0); }); }
    // reads top-level sections through the design's dispatcher
    // true when the read noted a fault of the load (the file would be refused)
    bool read_sections(const std::string& text)
    {
        std::FILE* f = stream_of(text);
        // Opens a fault record of its own for this text, so that a refused case does not count
        // against the next.
        dsn_fault_push();
        dsn_fault_begin(f, "test.pcb");
        // Only section heads are read here; the section's reader takes its own lines from the same
        // stream. The loop ends at the end of the text or at the first fault.
        for (std::string head = next_word(f); !head.empty() && !dsn_faulted(); head = next_word(f)) {
            int stop = 0;
            dsn_dispatch_word(state, f, head.c_str(), &stop);
        }
        // Must be read before the pop, which puts this text's fault record away.
        const bool faulted = dsn_faulted() != 0;
        dsn_fault_pop();
        std::fclose(f);
        return faulted;
    }
    // "owner/flag number detail state target kind extra minx maxy maxx miny"
    std::vector<std::string> entries(int index)
    {
        std::vector<std::string> out;
        ErrorListHead* h = err_list_head(index);
        if (ErrorRec* e = h->first)
            do {
                // The owner is an untyped pointer, either a composite or a layer, so its kind must
                // be known before the cast.
                bool composite = err_owner_composite(state, e->owner);
                int owner = composite ? comp_number(static_cast<Composite*>(e->owner))
                                      : lyr_number(static_cast<LayerRec*>(e->owner));
                char line[160];
                std::snprintf(line, sizeof line, "%s%d %d %d %d %d %d %d %d %d %d %d%s", composite ? "C" : "L",
                              owner, e->number, e->detail, e->fix_state, e->fix_target, e->fix_kind, e->fix_extra,
                              e->min_x, e->max_y, e->max_x, e->min_y, e->deleted ? " deleted" : "");
                out.push_back(line);
                e = e->next;
            } while (e != h->first);
        return out;
    }
    // Lets a test see whether the reader has made a layer for a line it refused.
    int layer_count()
    {
        int n = 0;
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = lyr_next(l))
            ++n;
        return n;
    }
    static std::string golden()
    {
        return frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "tests/golden/design/error_lists.txt");
    }
    // Gives the writer one of each thing to deal with: a deleted entry, a composite as owner,
    // negative coordinates and a negative detail, a target that no longer exists, and a finding in
    // the unsaved list 11.
    void fill()
    {
        Composite* c1 = comp_get_or_create(comp_list(state), 1);
        // After list, owner and number come detail, fix state and fix target, then the box as
        // left, top, right, bottom, and last the fix kind and the extra value, -1 when there is
        // none.
        err_append(0, l0, 1, 5, 1, 7, 100, 200, 300, 50, 0, -1);
        err_append(0, l0, 2, 0, 0, 0, 1, 1, 1, 1, 0, -1);
        // first->prev is the end of the ring, the entry just appended; it must not reach the file.
        err_list_head(0)->first->prev->deleted = 1;
        err_append(2, c1, 1, 4, 2, 9, -10, 20, 30, -40, 0, 3);
        err_append(4, l1, 3, 0, 0, 0, 0, 0, 0, 0, 0, -1);
        // its drawn item is gone: saved with no target and fix state 1
        err_append(4, l1, 4, 0, 2, 12345, 0, 10, 10, 0, 5, -1);
        err_append(7, l0, 1, 0, 0, 0, 1, 2, 3, 4, 0, -1);
        err_append(10, l1, 2, -6, 0, 0, 5, 6, 7, 8, 0, -1);
        err_append(11, l0, 1, 0, 0, 0, 1, 2, 3, 4, 0, -1);
    }

};

TEST_F(ErrSections, LiveEntriesWriteTheGoldenBlock)
{
    fill();
    EXPECT_EQ(block(), golden());
}

TEST_F(ErrSections, OnlyDeletedEntriesWriteNoBlock)
{
    err_append(3, l0, 1, 0, 0, 0, 1, 2, 3, 4, 0, -1);
    err_list_head(3)->first->deleted = 1;
    err_append(11, l0, 1, 0, 0, 0, 1, 2, 3, 4, 0, -1);
    // Not even the block's head may be written when no saved list has a live entry.
    EXPECT_EQ(block(), "");
}

TEST_F(ErrSections, SavedDesignReopensWithTheSameListsAndBlock)
{
    fill();
    std::string saved = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "e.pcb"), 0); });
    std::vector<std::vector<std::string>> before;
    for (int i = 0; i < 11; ++i) {
        // Deleted entries are not saved, so they are dropped before the comparison. The snapshot
        // is taken after the write, when the finding in list 4 whose target is gone must already
        // read as it does in the file.
        err_purge_deleted(state, i);
        before.push_back(entries(i));
    }
    // The findings go before the composites, because their entries point to the composites as
    // owners.
    err_free_all(state);
    comp_list_free_all(comp_list(state));
    std::FILE* f = stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(entries(i), before[i]) << "list " << i;
    EXPECT_EQ(err_count_all_records(11), 0);
    // The old pointer went with the composite list; this composite was made again from the file,
    // with its number and name.
    Composite* c1 = comp_find(comp_list(state), 1);
    ASSERT_NE(c1, nullptr);
    EXPECT_STREQ(comp_name(c1), "Composite_2");
    // Writing the reopened design gives the same text again, so nothing is lost or changed in a
    // round trip.
    EXPECT_EQ(block(), golden());
}

TEST_F(ErrSections, OlderFormsFillTheirLists)
{
    struct Case {
        const char* name;
        const char* text;
        int list;
        const char* entry;
    };
    // Each line starts with owner, composite flag and number and ends with the four sides of the
    // box; the forms differ in what lies between. Seven numbers have nothing there, nine add
    // detail and fix state, ten also the fix target, and twelve the fix kind and extra value. What
    // is absent reads as 0, and the extra value as -1: SLIVER 1 0 2 7 1 10 20 30 40 is layer 1,
    // number 2, detail 7, state 1, and so L1 2 7 1 0 0 -1 10 20 30 40.
    const Case cases[] = {
        {"7 numbers", "*ACID_TRAPS\nACID_TRAP 0 0 4 1 2 3 4\n*END_ACID_TRAPS\n", 0, "L0 4 0 0 0 0 -1 1 2 3 4"},
        {"9 numbers", "*SLIVERS1\nSLIVER 1 0 2 7 1 10 20 30 40\n*END_SLIVERS\n", 1, "L1 2 7 1 0 0 -1 10 20 30 40"},
        {"10 numbers", "*SLIVERS2\nSLIVER 1 0 2 7 1 5 10 20 30 40\n*END_SLIVERS\n", 1, "L1 2 7 1 5 0 -1 10 20 30 40"},
        {"bridges, 10", "*BRIDGES1\nBRIDGE 0 1 3 8 2 5 1 2 3 4\n*END_BRIDGES\n", 2, "C0 3 8 2 5 0 -1 1 2 3 4"},
        {"bridges, 9", "*BRIDGES\nBRIDGE 0 0 3 8 2 1 2 3 4\n*END_BRIDGES\n", 2, "L0 3 8 2 0 0 -1 1 2 3 4"},
        {"head in lower case", "*lyr_compare\nLYR_COMPARE 1 0 1 2 1 1 2 3 4\n*END_LYR_COMPARE\n", 3,
         "L1 1 2 1 0 0 -1 1 2 3 4"},
        {"12 numbers", "*STARVED_THERMALS2\nSTARVED_THERMAL 1 0 1 2 1 6 1 9 1 2 3 4\n*END_STARVED_THERMAL\n", 4,
         "L1 1 2 1 6 1 9 1 2 3 4"},
        {"thermals, 10", "*STARVED_THERMALS1\nSTARVED_THERMAL 1 0 1 2 1 6 1 2 3 4\n*END_STARVED_THERMAL\n", 4,
         "L1 1 2 1 6 0 -1 1 2 3 4"},
        {"drill, 9", "*DRILL_ERRORS\nDRILL_ERROR 0 0 1 2 1 1 2 3 4\n*END_DRILL_ERRORS\n", 5,
         "L0 1 2 1 0 0 -1 1 2 3 4"},
        {"mill, 10", "*MILL_ERRORS1\nMILL_ERROR 0 0 1 2 1 3 1 2 3 4\n*END_MILL_ERRORS\n", 6,
         "L0 1 2 1 3 0 -1 1 2 3 4"},
        {"silkscreen", "*SILKSCR_ERRORS\nSILKSCR_ERROR 0 0 1 2 1 3 1 2 3 4\n*END_SILKSCR_ERRORS\n", 7,
         "L0 1 2 1 3 0 -1 1 2 3 4"},
        {"mask", "*ELECSOLD_ERRORS\nELECSOLD_ERROR 0 0 1 2 1 3 1 2 3 4\n*END_ELECSOLD_ERRORS\n", 8,
         "L0 1 2 1 3 0 -1 1 2 3 4"},
        {"part to part", "*PART2PART_ERRORS\nPART2PART_ERROR 0 0 1 2 1 3 1 2 3 4\n*END_PART2PART_ERRORS\n", 9,
         "L0 1 2 1 3 0 -1 1 2 3 4"},
        {"bridges, 10, in the block",
         "*ERROR_LISTS\n*BRIDGES1\nBRIDGE 0 1 3 8 2 5 1 2 3 4\n*END_BRIDGES\n*ERROR_LISTS_END\n", 2,
         "C0 3 8 2 5 0 -1 1 2 3 4"},
    };
    for (const Case& c : cases) {
        err_free_all(state);
        // The result is not looked at; the case is decided by what the lists hold.
        read_sections(c.text);
        EXPECT_EQ(entries(c.list), std::vector<std::string>{c.entry}) << c.name;
        // A section that filled a second list besides its own would be caught here.
        for (int i = 0; i < kErrListCount; ++i) {
            if (i != c.list) {
                EXPECT_EQ(err_count_all_records(i), 0) << c.name << ", list " << i;
            }
        }
    }
}

// Each text is read as a design file's block: a good line is kept; a line
// not of its record's form, an owner no layer or composite can be, a word
// that is no record of the section or the end of the file inside it is a
// fault of the load, and no layer or composite is made for it.
TEST_F(ErrSections, ReaderRefusesBadLinesAndOwnersOutOfRange)
{
    // Ten numbers: layer 0, no composite, number 7, then detail, fix state and fix target all 0,
    // then the box.
    const std::string good = "ACID_TRAP 0 0 7 0 0 0 1 2 3 4\n";
    const std::string long_word(300, 'X');
    struct Case {
        const char* name;
        std::string lines;
        bool refused;
    };
    // Most cases spoil one thing and are followed by a good line, which must not make up for the
    // fault. 99999999999 is above 2147483647, the largest signed 32-bit number. The second number
    // of a line says whether the owner is a composite, so -1 1 and 10000 1 test the composite
    // range, and -3 0 and 10000 0 the layer range.
    const std::vector<Case> cases = {
        {"good lines", "*ACID_TRAPS2\n" + good, false},
        {"a word of 300 characters before the section", long_word + "\n*ACID_TRAPS2\n" + good, true},
        {"a record word of 300 characters", "*ACID_TRAPS2\nACID_TRAP" + long_word + " 0\n" + good, true},
        {"a letter among the numbers", "*ACID_TRAPS2\nACID_TRAP 0 0 1 0 0 x 1 2 3 4\n" + good, true},
        {"too few numbers", "*ACID_TRAPS2\nACID_TRAP 0 0 1 0 0\n" + good, true},
        {"one number too many", "*ACID_TRAPS2\nACID_TRAP 0 0 1 0 0 0 1 2 3 4 5\n" + good, true},
        {"beyond 32 bits", "*ACID_TRAPS2\nACID_TRAP 0 0 99999999999 0 0 0 1 2 3 4\n" + good, true},
        {"an exponent", "*ACID_TRAPS2\nACID_TRAP 0 0 1 0 0 0 1 2 3 1e300\n" + good, true},
        {"a negative composite", "*ACID_TRAPS2\nACID_TRAP -1 1 1 0 0 0 1 2 3 4\n" + good, true},
        {"a negative layer", "*ACID_TRAPS2\nACID_TRAP -3 0 1 0 0 0 1 2 3 4\n" + good, true},
        {"a layer beyond the limit", "*ACID_TRAPS2\nACID_TRAP 10000 0 1 0 0 0 1 2 3 4\n" + good, true},
        {"a composite beyond the limit", "*ACID_TRAPS2\nACID_TRAP 10000 1 1 0 0 0 1 2 3 4\n" + good, true},
        {"a record word in lower case", "*ACID_TRAPS2\nacid_trap 0 0 1 0 0 0 1 2 3 4\n" + good, true},
        {"a section head spoilt", "*ACID_TRAPSX\n" + good, true},
        {"the end of the file inside the section", "*ACID_TRAPS2\n" + good + "ACID_TRAP 0 0 8 0 0", true},
    };
    for (const Case& c : cases) {
        err_free_all(state);
        // Counted anew for each case, as the comparison is with the layers there just before the
        // read.
        int layers_before = layer_count();
        std::string text = "*ERROR_LISTS\n" + c.lines;
        if (c.lines.find("the end") == std::string::npos)
            text += "*END_ACID_TRAPS\n*ERROR_LISTS_END\n";
        EXPECT_EQ(read_sections(text), c.refused) << c.name;
        // How many findings a refused text leaves behind is not checked, only that it makes no
        // layer and no composite.
        if (!c.refused)
            EXPECT_EQ(err_count(0), 1) << c.name;
        EXPECT_EQ(layer_count(), layers_before) << c.name;
        EXPECT_EQ(comp_first(state), nullptr) << c.name;
    }
}

}  // namespace
