// Rout layers into mill paths: lines that continue each other join into one
// path unless their rout chain differs; a slot flash becomes a cut along its
// long side; a round flash a path of two equal points; compensation and
// feed from the rout attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "odb/odb_attr.h"
#include "odb/odb_layermap.h"
#include "odb/odb_rout.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "design_fixture.h"
#include "odb_test_util.h"

namespace {

// Each test feeds a few lines of ODB++ feature text through mill(), which parses them and has
// MakeMillPaths turn them into paths on one layer record, then reads those paths back through
// made(), points() and tool_size(). The fixture supplies what the conversion needs: an attribute
// dictionary, a symbol cache, one placed step and a tool table. SetUp must place the step before
// mill() runs, because the target borrows that step's placements. Expected coordinates and tool
// sizes are fractions of the inch constant, in database units.
constexpr std::int32_t kOdbRoutInch = 12700000;

class OdbRout : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        odb_test::read_block(&dictionary.system_defs,
                             "INTEGER {\n NAME=.rout_chain\n}\nINTEGER {\n NAME=.feed\n}\n"
                             "OPTION {\n NAME=.comp\n OPTIONS=none;right;left\n}\n");
        // This stores a pointer to the fixture's own dictionary, so TearDown sets it back to null
        // before the member is destroyed.
        odb_set_attr_dictionary(&dictionary);
        cache = new OdbSymbolCache(state, state->apertures, nullptr);
        pcb = new OdbStep("pcb");
        steps.Add(pcb);
        // With no step name and panel mode off, the only step is chosen and gets its placement.
        ASSERT_EQ(1, odb_place_steps(&steps, "", 0, odb_place_targets(state), &log));
        table = nc_tbl_add(nullptr, &tables, 1, 2, "Mill");
        ASSERT_NE(nullptr, table);
        nc.tool_table = table;
        nc.nc_paths = &paths;
    }
    void TearDown() override
    {
        // Paths go before the tool table, since the layer record passed here still points to that
        // table.
        nc_path_list_release(nullptr, &nc, &paths);
        nc_tbl_free(&table);
        delete cache;
        odb_set_attr_dictionary(nullptr);
        design_test::StartedDesign::TearDown();
    }
    // Returns the result of MakeMillPaths, 1 in these tests; the paths themselves land in the
    // paths member through nc.nc_paths.
    int mill(const char* text)
    {
        odb_test::read_lines(&features, text, &log);
        OdbImportTarget target;
        target.app = state;
        target.symbols = cache;
        target.placements = &pcb->placements;
        target.log = &log;
        return MakeMillPaths(target, &features, &nc);
    }
    // Pointers come out in list order and still belong to the list, so they hold only until
    // TearDown.
    std::vector<NcPath*> made()
    {
        std::vector<NcPath*> out;
        for (auto* p = static_cast<NcPath*>(paths.first); p; p = nc_path_next(p))
            out.push_back(p);
        return out;
    }
    static std::vector<DbPoint> points(NcPath* path)
    {
        std::vector<DbPoint> out;
        for (NcLoc* l = nc_loc_first(path); l; l = nc_loc_next(l))
            out.push_back(DbPoint{l->x, l->y});
        return out;
    }
    // Gives -1 when the table has no tool for the path, so a missing tool fails the size check
    // instead of dereferencing null.
    std::int32_t tool_size(NcPath* path)
    {
        NcTool* tool = nc_tool_find(table, nc_path_tool(path));
        return tool ? nc_tool_size(tool) : -1;
    }

    OdbAttrDictionary dictionary;
    OdbSymbolCache* cache = nullptr;
    OdbRecordList steps;
    OdbStep* pcb = nullptr;
    OdbFeaturesFile features;
    OdbErrorLog log;
    ListHead tables{};
    NcToolTable* table = nullptr;
    ListHead paths{};
    LayerRec nc{};
};

}  // namespace

TEST_F(OdbRout, JoinedLinesMakeOnePathWithThreeLocations)
{
    // The second line starts at (1, 0), where the first ends, so the shared corner is stored once:
    // three locations, not four.
    ASSERT_EQ(1, mill("$0 r10\nL 0 0 1 0 0 P 0\nL 1 0 1 1 0 P 0\n"));
    const std::vector<NcPath*> cut = made();
    ASSERT_EQ(1u, cut.size());
    const std::vector<DbPoint> at = points(cut[0]);
    ASSERT_EQ(3u, at.size());
    EXPECT_EQ(0, at[0].x);
    EXPECT_EQ(kOdbRoutInch, at[1].x);
    EXPECT_EQ(0, at[1].y);
    EXPECT_EQ(kOdbRoutInch, at[2].y);
    // r10 is 10 thousandths of an inch: 12700000 / 100 = 127000 units.
    EXPECT_EQ(kOdbRoutInch / 100, tool_size(cut[0]));
    EXPECT_EQ(1, nc_path_kind(cut[0]));
}

TEST_F(OdbRout, DifferentChainsMakeTwoPathsWithTheirFeedAndCompensation)
{
    // The tail 0=1,1=30,2=1 refers to the @ names by index: chain 1, feed 30, compensation option
    // 1. The lines are those of the joined case, so the attributes alone keep them apart.
    ASSERT_EQ(1, mill("$0 r10\n@0 .rout_chain\n@1 .feed\n@2 .comp\n"
                      "L 0 0 1 0 0 P 0;0=1,1=30,2=1\nL 1 0 1 1 0 P 0;0=2,1=30,2=2\n"));
    const std::vector<NcPath*> cut = made();
    ASSERT_EQ(2u, cut.size());
    EXPECT_EQ(2u, points(cut[0]).size());
    EXPECT_EQ(30, cut[0]->feed_rate);
    EXPECT_EQ(2, cut[0]->comp_side);  // .comp 1 (right) gives 2
    // Option 2 (left) gives 1, so the option numbers and the stored sides run in opposite order.
    EXPECT_EQ(1, cut[1]->comp_side);
}

TEST_F(OdbRout, SlotFlashCutsAlongItsLongSide)
{
    // The slot is 0.1 by 0.05 inch. A tool as wide as the short side travels 0.1 - 0.05 = 0.05
    // inch, which is 0.025 to each side of the centre.
    ASSERT_EQ(1, mill("$0 oval100x50\nP 0 0 0 P 0 0\n"));
    const std::vector<NcPath*> cut = made();
    ASSERT_EQ(1u, cut.size());
    const std::vector<DbPoint> at = points(cut[0]);
    ASSERT_EQ(2u, at.size());
    EXPECT_EQ(-kOdbRoutInch / 40, at[0].x);  // -0.025 inch
    EXPECT_EQ(kOdbRoutInch / 40, at[1].x);
    EXPECT_EQ(0, at[0].y);
    EXPECT_EQ(kOdbRoutInch / 20, tool_size(cut[0]));  // 0.05 inch
}

TEST_F(OdbRout, RoundFlashIsAPathOfTwoEqualPoints)
{
    ASSERT_EQ(1, mill("$0 r40\nP 1 2 0 P 0 0\nT 0 0 standard P 0 0.1 0.1 1 'X' 1\n"));
    const std::vector<NcPath*> cut = made();
    ASSERT_EQ(1u, cut.size());  // the text makes no node
    const std::vector<DbPoint> at = points(cut[0]);
    ASSERT_EQ(2u, at.size());
    EXPECT_EQ(at[0].x, at[1].x);
    EXPECT_EQ(at[0].y, at[1].y);
    EXPECT_EQ(kOdbRoutInch, at[0].x);
    // Four hundredths of an inch, 508000 units; the product before the division is 50800000, well
    // inside 32 bits.
    EXPECT_EQ(kOdbRoutInch * 4 / 100, tool_size(cut[0]));
}
