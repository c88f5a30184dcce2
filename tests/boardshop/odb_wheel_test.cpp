// User symbol and wheel directories written and read back, a wheel's codes
// registered with the symbol mapping at their D-codes, and a wheel made
// from a D-code table.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "aperture_shape_util.h"
#include "aperture_table_util.h"
#include "frame_ui_fixture.h"
#include "odb/odb_symcache.h"
#include "odb/odb_wheel.h"
#include "odb_test_util.h"

namespace {

// Gives each test a job context rooted in a temporary directory with "symbols" as its current
// directory, so that symbols and wheels are written to and read from symbols/<name>.
class OdbWheelDirs : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        std::string root = dir.path();
        // The temporary path ends in a slash, which the context's root must not have.
        root.pop_back();
        context.root_path.assign(root.c_str());
        context.export_flag = 1;
        ASSERT_EQ(1, context.push("symbols", kOdbPushMakeDir));
    }
    bool exists(const std::string& name) const
    {
        struct stat st;
        // True for a directory as well as for a file.
        return stat((dir.path() + "symbols/" + name).c_str(), &st) == 0;
    }
    frame_test::TempDir dir;
    OdbJobContext context;
};

}  // namespace

TEST_F(OdbWheelDirs, SymbolDirectoryRoundTrip)
{
    OdbSymbol logo(&context);
    logo.name.assign("logo");
    odb_test::read_lines(&logo.features, "$0 r5\nL 0 0 0.1 0 0 P 0\nS P 0\nOB 0 0 I\nOS 1 0\nOS 0 1\nOE\nSE\n");
    ASSERT_EQ(1, logo.Write());
    EXPECT_TRUE(exists("logo/features"));
    EXPECT_FALSE(exists("logo/attrlist"));  // an empty list is not written
    OdbSymbol again(&context);
    again.name.assign("logo");
    ASSERT_EQ(1, again.Read());
    // The line and the surface count as one feature each; the $0 entry and the outline records
    // inside the surface do not count.
    EXPECT_EQ(2, again.features.FeatureCount());
    EXPECT_EQ(odb_test::write_lines(&logo.features), odb_test::write_lines(&again.features));
    // Write and Read enter the symbol's own directory and must step out again, or the next symbol
    // would land inside this one.
    EXPECT_EQ(dir.path() + "symbols", std::string(context.current->c_str()));  // balanced

    // an empty symbol writes its directory only, and reads back empty
    OdbSymbol bare(&context);
    bare.name.assign("bare");
    ASSERT_EQ(1, bare.Write());
    EXPECT_TRUE(exists("bare"));
    EXPECT_FALSE(exists("bare/features"));
    EXPECT_EQ(1, bare.Read());
    EXPECT_TRUE(bare.features.IsEmpty());
    // Reading the bare symbol back without a features file is not logged as an error either.
    EXPECT_EQ(0, context.log.error_count());
}

TEST_F(OdbWheelDirs, WheelCodesRegisterTheirDcodes)
{
    OdbWheel written(&context);
    written.name.assign("job");
    odb_test::read_lines(&written.dcodes, "DCODE12 r10 0 NO_MIRROR\nDCODE20 rect20x40 0 NO_MIRROR\n");
    ASSERT_EQ(1, written.Write());
    EXPECT_EQ("DCODE12 r10 0 NO_MIRROR\nDCODE20 rect20x40 0 NO_MIRROR\n",
              frame_test::read_file(dir.path() + "symbols/job/dcodes"));
    OdbWheel wheel(&context);
    wheel.name.assign("job");
    ASSERT_EQ(1, wheel.Read());
    ASSERT_EQ(2, wheel.dcodes.codes.count());

    apt_test::App app;
    apt_tbl::Table tb;
    OdbSymbolCache cache(app.ptr(), tb.t, nullptr);
    EXPECT_EQ(1, wheel.convert(&cache));
    EXPECT_EQ(2, cache.entries.count());
    // the symbols sit at their wheel's D-codes, and a feature asking again finds them
    EXPECT_EQ(apt_index_of_dcode(12), cache.dcode_for("r10", 0, 0, 0));
    EXPECT_EQ(apt_index_of_dcode(20), cache.dcode_for("rect20x40", 0, 0, 0));
}

TEST_F(OdbWheelDirs, WheelFromTheDcodeTable)
{
    apt_tbl::Table tb;
    apt_tbl::put(tb.t, 0, apt_tbl::round(127000));
    // Slots 1 and 2 stay empty, so the test can tell codes taken from the table positions from
    // codes merely counted up.
    apt_tbl::put(tb.t, 3, apt_tbl::rect(254000, 508000));
    OdbWheel wheel(&context);
    wheel.name.assign("job");
    ASSERT_EQ(1, wheel.from_aperture_table(tb.t, 0));
    ASSERT_EQ(2, wheel.dcodes.codes.count());
    auto* first = static_cast<OdbWheelCode*>(wheel.dcodes.codes.first());
    auto* second = static_cast<OdbWheelCode*>(wheel.dcodes.codes.last());
    EXPECT_EQ(apt_dcode_of_index(0), first->dcode);
    EXPECT_EQ(apt_dcode_of_index(3), second->dcode);
    EXPECT_EQ('r', first->symbol.first());
    // No Write is called here: from_aperture_table has already written the dcodes file.
    EXPECT_STREQ(odb_test::write_lines(&wheel.dcodes).c_str(),
                 frame_test::read_file(dir.path() + "symbols/job/dcodes").c_str());
    double params[kOdbSymbolParams];
    // Both symbol names begin with r, so the kind returned by parse_standard is what tells the
    // round from the rectangle.
    EXPECT_EQ(18, parse_standard(first->symbol.c_str(), params));
    EXPECT_EQ(15, parse_standard(second->symbol.c_str(), params));
}
