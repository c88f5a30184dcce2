// ACCEL ASCII round trip: the sample board exported and read back into an
// empty design keeps its nets (member sets), placements (also of a part
// turned and flipped to the bottom), per-layer pad shapes (mask pads folded
// into the pins' styles included), vias and free pads; a second export of
// what was read holds the same nets, component instances and layer
// definitions, and reads back as the same design.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "accel_board_view.h"
#include "cadx/cadx.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

namespace {

using accel_view::BoardView;

// The blocks of a file's text that open with `word`: the word's line to its
// closing parenthesis at the same indent.
std::set<std::string> rt_blocks(const std::string& text, const std::string& word)
{
    std::set<std::string> blocks;
    const std::string opener = "(" + word + " ";
    for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
        const std::size_t line_start = text.rfind('\n', at) + 1;
        const std::string indent = text.substr(line_start, at - line_start);
        const std::size_t end = text.find("\n" + indent + ")", at);
        if (end != std::string::npos)
            blocks.insert(text.substr(at, end - at));
    }
    return blocks;
}

std::string rt_joined(const std::set<std::string>& blocks)
{
    std::string out;
    for (const auto& b : blocks)
        out += b + "\n----\n";
    return out;
}

class AccelRoundTrip : public design_test::StartedDesign {
protected:
    void load_sample()
    {
        app_job_reset(state);
        std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
    // Exports the open design (whose file origin lies whole margins below
    // its data, given as the design header's relative origin) into the
    // file; its path.
    std::string export_to(const char* name)
    {
        const std::string file = home.file(name);
        EXPECT_EQ(cad_export_dispatch(state, 10, file.c_str()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        return file;
    }
    // Reads the file into an emptied design; what it holds.
    BoardView read_back(const std::string& file)
    {
        app_job_reset(state);
        EXPECT_EQ(dsn_component_list(state)->count, 0);
        EXPECT_EQ(tango_import_file(state, 0, file.c_str()), 1) << plat::unexpected_report();
        EXPECT_EQ(plat::unexpected_report(), "");
        return accel_view::view(state, DbPoint{0, 0}, false);
    }
    static void expect_same(const BoardView& read, const BoardView& sample)
    {
        EXPECT_EQ(accel_view::nets(read), accel_view::nets(sample));
        EXPECT_EQ(accel_view::lines(read.placements), accel_view::lines(sample.placements));
        EXPECT_EQ(accel_view::lines(read.pads), accel_view::lines(sample.pads));
        EXPECT_EQ(accel_view::lines(read.vias), accel_view::lines(sample.vias));
        EXPECT_EQ(accel_view::lines(read.free_pads), accel_view::lines(sample.free_pads));
    }
    // Exports the open design, reads the file back into an empty design
    // (which the relative origin puts back at the design's own origin) and
    // compares the two; the file's path.
    std::string round_trip(const char* name)
    {
        const BoardView sample = accel_view::view(state, DbPoint{0, 0}, true);
        EXPECT_FALSE(sample.nets.empty());
        EXPECT_FALSE(sample.placements.empty());
        EXPECT_FALSE(sample.vias.empty());
        EXPECT_FALSE(sample.free_pads.empty());
        const std::string file = export_to(name);
        expect_same(read_back(file), sample);
        return file;
    }
};

// A part turned a quarter and flipped to the bottom (the sample's
// connector once more, placed as a CAD import places one) is placed with its
// footprint's one pattern, turned and flipped; it reads back on its side
// with its turn and pads, the read design exports again (both connectors on
// one part, so no device-name conflict) and that file reads back the same.
TEST_F(AccelRoundTrip, FlippedPartReadsBackOnTheBottomAndExportsAgain)
{
    load_sample();
    // the board's sides are each other's mirror partners, as an import pairs them
    for (const auto& [a, b] : {std::pair{0, 3}, {11, 12}}) {
        LayerRec* one = lyr_find_type(state->current_list, a);
        LayerRec* other = lyr_find_type(state->current_list, b);
        ASSERT_TRUE(one && other);
        lyr_put_partner(one, other);
        lyr_put_partner(other, one);
    }
    Component* j1 = cad_component_by_refdes(dsn_component_list(state), "J1");
    ASSERT_NE(j1, nullptr);
    Component* j2 = cmp_create(state, dsn_component_list(state), j1->footprint, 30000000, 20000000, 90.0, 2,
                               j1->footprint->pins, j1->footprint->graphics);
    ASSERT_NE(j2, nullptr);
    ASSERT_EQ(cad_rotate_component_pads(state, j2, 90.0, 2), 1);
    cmp_set_refdes(j2, "J2");
    cmp_set_device_name(j2, cmp_device_name(j1));
    const std::string first = frame_test::read_file(round_trip("flipped.pcb"));
    EXPECT_EQ(rt_blocks(first, "PATTERNDEF").size(), 4u);
    const std::size_t at = first.find("(REFDESREF \"J2\")");
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = first.rfind('\n', at) + 1;
    const std::string placed = first.substr(start, first.find('\n', at) - start);
    EXPECT_NE(placed.find("(PATTERNREF \"CONN2\")"), std::string::npos) << placed;
    EXPECT_NE(placed.find("(ROTATION 270.0) (ISFLIPPED TRUE)"), std::string::npos) << placed;
    Component* read = cad_component_by_refdes(dsn_component_list(state), "J2");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mirror, 2);
    EXPECT_DOUBLE_EQ(read->rotation, 90.0);
    Component* read_j1 = cad_component_by_refdes(dsn_component_list(state), "J1");
    ASSERT_NE(read_j1, nullptr);
    EXPECT_EQ(read->footprint, read_j1->footprint);

    const BoardView once = accel_view::view(state, DbPoint{0, 0}, false);
    const std::string again = export_to("again.pcb");
    expect_same(read_back(again), once);
}

// The sample board reads back; a second export of what was read holds the
// same nets, component instances and layer definitions (the fixed paste and
// assembly entries, which the import makes graphic layers of their
// blank-free names, are written as those entries again).
TEST_F(AccelRoundTrip, SampleBoardReadsBackAndExportsAlike)
{
    load_sample();
    const std::string first = round_trip("first.pcb");

    const std::string second = export_to("second.pcb");
    const std::string a = frame_test::read_file(first);
    const std::string b = frame_test::read_file(second);
    for (const char* word : {"NET", "COMPINST", "LAYERDEF"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(rt_blocks(a, word).empty());
        EXPECT_EQ(rt_joined(rt_blocks(b, word)), rt_joined(rt_blocks(a, word)));
    }
    EXPECT_NE(b.find("(LAYERDEF \"Top Paste\"\n    (LAYERNUM 8)"), std::string::npos);
}

}  // namespace
