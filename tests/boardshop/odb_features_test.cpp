// Features files: the hand-written fixture read, written and read again to
// the golden text; the reader's cases (tables, keywords in any case, unknown
// records, orientations, surfaces cut short); the orientation codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "odb/odb_attr.h"
#include "odb/odb_features.h"
#include "odb_test_util.h"

namespace {

// The fixtures' attribute dictionary, for the attribute values.
struct OdbFeatDictionary {
    OdbFeatDictionary()
    {
        odb_test::read_block(&dictionary.system_defs, odb_test::fixture("SysAttr.att"));
        odb_set_attr_dictionary(&dictionary);
    }
    ~OdbFeatDictionary() { odb_set_attr_dictionary(nullptr); }
    OdbAttrDictionary dictionary;
};

struct OdbFeatRead {
    std::unique_ptr<OdbFeaturesFile> file{new OdbFeaturesFile};
    OdbErrorLog log;
    explicit OdbFeatRead(const std::string& text) { odb_test::read_lines(file.get(), text, &log); }
    std::vector<std::string> errors() const { return odb_test::log_errors(log); }
};

}  // namespace

TEST(OdbFeatures, FixtureReadWriteReadAgainEqualsTheGolden)
{
    OdbFeatDictionary dictionary;
    OdbFeatRead first(odb_test::fixture("features"));
    EXPECT_TRUE(first.errors().empty()) << odb_test::joined(first.errors());
    ASSERT_EQ(8, first.file->FeatureCount());
    const std::string written = odb_test::write_lines(first.file.get());
    EXPECT_EQ(odb_test::golden("features"), written);

    OdbFeatRead second(written);
    EXPECT_TRUE(second.errors().empty()) << odb_test::joined(second.errors());
    EXPECT_EQ(written, odb_test::write_lines(second.file.get()));

    std::unique_ptr<OdbRecord> copy(first.file->Clone());
    auto* copied = static_cast<OdbFeaturesFile*>(copy.get());
    EXPECT_EQ(written, odb_test::write_lines(copied));
    ASSERT_EQ(8, copied->FeatureCount());
    for (long n = 0; n < copied->FeatureCount(); ++n)
        EXPECT_EQ(copied, copied->FeatureAt(n)->owner) << n;
}

TEST(OdbFeatures, FixtureFieldsAsRead)
{
    OdbFeatDictionary dictionary;
    OdbFeatRead read(odb_test::fixture("features"));
    const OdbFeaturesFile& f = *read.file;
    EXPECT_EQ(3, f.symbol_names.count());
    EXPECT_EQ(2, f.attr_names.count());
    EXPECT_EQ(1, f.attr_texts.count());
    EXPECT_STREQ("hello world", f.attr_texts.lookup(0)->name.c_str());

    auto* lower = dynamic_cast<OdbLineFeature*>(f.FeatureAt(1));
    ASSERT_NE(nullptr, lower);  // "l ... n" reads like "L ... N"
    EXPECT_EQ(1, lower->polarity);
    EXPECT_EQ(3, lower->dcode);
    EXPECT_DOUBLE_EQ(2.0, lower->ye);

    auto* pad = dynamic_cast<OdbPadFeature*>(f.FeatureAt(2));
    ASSERT_NE(nullptr, pad);
    EXPECT_TRUE(pad->IsPad());
    EXPECT_EQ(0, pad->CreatedCount());
    EXPECT_EQ(3, pad->orientation);
    EXPECT_STREQ("rect20x40", pad->SymbolName(pad->symbol));
    EXPECT_EQ(2, pad->attributes.count());

    auto* arc = dynamic_cast<OdbArcFeature*>(f.FeatureAt(4));
    ASSERT_NE(nullptr, arc);
    EXPECT_EQ(1, arc->clockwise);
    EXPECT_EQ(nullptr, arc->SymbolName(7));

    auto* surface = dynamic_cast<OdbSurfaceFeature*>(f.FeatureAt(6));
    ASSERT_NE(nullptr, surface);
    EXPECT_TRUE(surface->IsSurface());
    ASSERT_EQ(2, surface->contours.count());
    auto* island = static_cast<OdbContour*>(surface->contours.first());
    auto* hole = static_cast<OdbContour*>(surface->contours.last());
    EXPECT_EQ(0, island->hole);
    EXPECT_EQ(1, hole->hole);
    EXPECT_EQ(4, island->segments.count());
    EXPECT_EQ(6, island->LineCount());
    EXPECT_EQ(4, surface->LineCount());
    auto* arc_segment = dynamic_cast<OdbArcSegment*>(island->segments.first()->next()->next());
    ASSERT_NE(nullptr, arc_segment);
    double ex = 0, ey = 0;
    arc_segment->EndPoint(&ex, &ey);
    EXPECT_DOUBLE_EQ(0.0, ex);
    EXPECT_DOUBLE_EQ(1.0, ey);
    EXPECT_DOUBLE_EQ(0.5, arc_segment->xc);

    // 3 + 3 table lines, 3 + 2, 3 + 1, then 3 + 8 features
    EXPECT_EQ(26, f.LineCount());
    EXPECT_EQ(nullptr, f.FeatureAt(8));
    EXPECT_EQ(nullptr, f.FeatureAt(-1));
}

// Each case: the text, the logged errors, the features read, what is
// written back.
TEST(OdbFeatures, ReaderCases)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
        long features;
        const char* written;
    };
    const Case cases[] = {
        {"comments only", "#\n# nothing\n#\n", {}, 0, ""},
        {"symbol table after a feature", "L 0 0 1 0 0 P 0\n$0 r10\n", {"LINE: 2; Unknown record type \"$\""}, 1,
         "#\n#Layer features\n#\nL 0.0000 0.0000 1.0000 0.0000 0 P 0\n"},
        {"unknown keyword", "X 1 2\nP 1 1 0 P 0 0\n", {"LINE: 1; Unknown record type \"X\""}, 1,
         "#\n#Layer features\n#\nP 1.0000 1.0000 0 P 0 0\n"},
        {"orientation outside 0-7", "$0 r10\nP 1 1 0 P 0 8\n",
         {"LINE: 2; P record: field 7 (orientation) \"8\": Invalid orientation, must be in range [0-7]"},
         1, "#\n#Feature symbol names\n#\n$0 r10\n#\n#Layer features\n#\nP 1.0000 1.0000 0 P 0 0\n"},
        {"pad without symbol is not written", "P 1 1 -1 P 0 0\n", {}, 1, "#\n#Layer features\n#\n"},
        {"surface ends without SE", "S P 0\nOB 0 0 I\nOS 1 0\nOS 1 1\nOE\n", {"LINE: 6; Missing surface end code - SE"},
         1, "#\n#Layer features\n#\nS P 0\nOB 0.0000 0.0000 I\nOS 1.0000 0.0000\nOS 1.0000 1.0000\nOE\nSE\n"},
        {"contour cut off", "S P 0\nOB 0 0 I\nOS 1 0\n", {"LINE: 4; Missing surface end code - SE"}, 1,
         "#\n#Layer features\n#\nS P 0\nOB 0.0000 0.0000 I\nOS 1.0000 0.0000\nOE\nSE\n"},
        {"unknown line inside a surface", "S N 3\nZZ 1\nOB 0 0 H\nQ\nOE\nSE\nL 0 0 0 0 0 P 0\n",
         {"LINE: 2; Unknown record type \"ZZ\"", "LINE: 4; Unknown record type \"Q\""}, 2,
         "#\n#Layer features\n#\nS N 3\nOB 0.0000 0.0000 H\nOE\nSE\nL 0.0000 0.0000 0.0000 0.0000 0 P 0\n"},
        {"attribute tables without symbols", "@0 .smd\nL 0 0 1 1 0 P 0;0\n", {}, 1,
         "#\n#Feature attribute names\n#\n@0 .smd\n#\n#Layer features\n#\nL 0.0000 0.0000 1.0000 1.0000 0 P 0;0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdbFeatRead read(c.text);
        EXPECT_EQ(c.errors, read.errors());
        EXPECT_EQ(c.features, read.file->FeatureCount());
        EXPECT_EQ(c.written, odb_test::write_lines(read.file.get()));
    }
}

TEST(OdbFeatures, EmptyFileAndAddedFeatures)
{
    OdbFeaturesFile file;
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(0, file.LineCount());
    auto* line = new OdbLineFeature;
    line->xe = 1;
    file.AddFeature(line);
    EXPECT_FALSE(file.IsEmpty());
    EXPECT_EQ(&file, line->owner);
    EXPECT_EQ(nullptr, file.FeatureAt(0));  // numbered once the array is rebuilt
    file.RebuildArray();
    EXPECT_EQ(line, file.FeatureAt(0));
    EXPECT_EQ(4, file.LineCount());
    file.Clear();
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(0, file.FeatureCount());

    OdbFeaturesFile tables_only;
    tables_only.attr_texts.entries.push_back(new OdbNameEntry);
    EXPECT_FALSE(tables_only.IsEmpty());
}

TEST(OdbFeatures, OrientationCodes)
{
    struct Case {
        int code, rotation, mirrored;
    };
    const Case cases[] = {{0, 0, 0},   {1, 270, 0}, {2, 180, 0}, {3, 90, 0},
                          {4, 0, 1},   {5, 90, 1},  {6, 180, 1}, {7, 270, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.rotation, odb_orient_rotation(c.code));
        EXPECT_EQ(c.mirrored, odb_orient_mirrored(c.code));
        EXPECT_EQ(c.code, odb_orient_code(c.rotation, c.mirrored));
    }
    EXPECT_EQ(0, odb_orient_rotation(8));
    EXPECT_EQ(0, odb_orient_mirrored(-1));
    EXPECT_EQ(3, odb_orient_code(450, 0));
    EXPECT_EQ(1, odb_orient_code(-90, 0));
}
