// The job context: paths pushed and popped with their modes, error boxes
// and the cancel they carry, files saved and read below the current path,
// long status paths, trees removed without following links, private
// temporary directories, and attribute assignments handed to a translator.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/frame.h"
#include "odb/odb_attr.h"
#include "odb/odb_context.h"
#include "odb/odb_features.h"
#include "frame_ui_fixture.h"
#include "odb_test_util.h"

namespace {

// a temporary folder's path without its trailing separator
std::string odb_ctx_test_root(const frame_test::TempDir& dir)
{
    std::string path = dir.path();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool odb_ctx_test_exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool odb_ctx_test_is_dir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class OdbContext : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        context.app = state;
        context.root_path.assign(odb_ctx_test_root(dir).c_str());
    }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out.push_back(e.caption + "|" + e.text);
        return out;
    }
    frame_test::TempDir dir;
    OdbJobContext context;
};

// A translator with an attribute list, for AddAttribute.
class OdbCtxTestTranslator : public OdbTranslator {
public:
    using OdbTranslator::OdbTranslator;
    int Write() override { return 1; }
    int Read() override { return 1; }
    OdbAttrList* Attributes() override { return &attributes; }
    OdbAttrList attributes;
};

}  // namespace

TEST_F(OdbContext, PushModesAndPop)
{
    const std::string root = odb_ctx_test_root(dir);
    EXPECT_EQ(1, context.push("job", kOdbPushMakeDir));
    EXPECT_TRUE(odb_ctx_test_is_dir(root + "/job"));
    EXPECT_EQ(root + "/job", context.current->c_str());
    EXPECT_EQ(1, context.push("matrix", kOdbPushMakeDir));
    frame_test::write_file(root + "/job/matrix/matrix", "old");
    EXPECT_EQ(1, context.push("matrix", kOdbPushDeleteFile));
    EXPECT_FALSE(odb_ctx_test_exists(root + "/job/matrix/matrix"));
    context.pop();
    context.pop();
    EXPECT_EQ(root + "/job", context.current->c_str());
    EXPECT_EQ(1, context.push("absent", kOdbPushOnly));
    EXPECT_FALSE(context.exists());
    context.pop();
    context.pop();
    EXPECT_EQ(root, context.root_path.c_str());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbContext, FailedDirectoryReportsAndCancelSticks)
{
    const std::string root = odb_ctx_test_root(dir);
    frame_test::write_file(root + "/file", "x");
    plat::expect_box("Problem creating directory " + root + "/file/sub", plat::IDOK);
    context.push("file", kOdbPushOnly);
    EXPECT_EQ(0, context.push("sub", kOdbPushMakeDir));
    EXPECT_EQ(root + "/file", context.current->c_str());  // the failed name is not kept
    EXPECT_EQ(0, context.cancelled);
    // Cancel in a box stops every later stage
    plat::expect_box("Problem opening input file " + root + "/file/none", plat::IDCANCEL);
    OdbFeaturesFile features;
    EXPECT_EQ(0, context.read_record_file(&features, "none", kOdbPushOnly, true));
    EXPECT_EQ(1, context.cancelled);
    context.export_flag = 1;
    plat::expect_box("EXPORT ODB++", plat::IDOK);
    EXPECT_EQ(0, context.report("%s: %s", "more"));  // cancelled stays set
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ("IMPORT ODB++|Problem creating directory " + root + "/file/sub", shown[0]);
    EXPECT_EQ("EXPORT ODB++|" + root + "/file: more", shown[2]);
    EXPECT_EQ("", plat::unexpected_report());
}

TEST_F(OdbContext, FilesSavedAndReadBelowTheCurrentPath)
{
    OdbFeaturesFile features;
    odb_test::read_lines(&features, "$0 r10\nP 1 2 0 P 0 0\n");
    ASSERT_EQ(1, context.push("layer", kOdbPushMakeDir));
    EXPECT_EQ(1, context.write_record_file(&features, "features", kOdbPushDeleteFile));
    EXPECT_EQ("#\n#Feature symbol names\n#\n$0 r10\n#\n#Layer features\n#\nP 1.0000 2.0000 0 P 0 0\n",
              frame_test::read_file(odb_ctx_test_root(dir) + "/layer/features"));
    OdbFeaturesFile again;
    EXPECT_EQ(1, context.read_record_file(&again, "features", kOdbPushOnly, true));
    EXPECT_EQ(1, again.FeatureCount());
    // an optional file may be missing; a block record is read as a block file
    OdbAttrList attributes;
    EXPECT_EQ(1, context.read_record_file(&attributes, "attrlist", kOdbPushOnly, false));
    EXPECT_EQ(odb_ctx_test_root(dir) + "/layer", context.current->c_str());
    // errors inside a file go to the log and do not stop the read
    frame_test::write_file(odb_ctx_test_root(dir) + "/layer/bad", "Q 1\n");
    OdbFeaturesFile bad;
    EXPECT_EQ(1, context.read_record_file(&bad, "bad", kOdbPushOnly, true));
    EXPECT_EQ(1, context.log.error_count());
    EXPECT_TRUE(boxes().empty());
}

TEST(OdbStatusText, LongPathsKeepTheirLastDirectories)
{
    char out[512];
    odb_status_text("IMPORT ODB++", "Reading file %s", "/a/b/features", out, sizeof out);
    EXPECT_STREQ("IMPORT ODB++: Reading file /a/b/features", out);
    const std::string deep = "/home/someone/projects/boards/customer/revision-b/odb/job/steps/pcb/layers/top/features";
    odb_status_text("IMPORT ODB++", "Reading file %s", deep.c_str(), out, sizeof out);
    const std::string text = out;
    EXPECT_LE(text.size(), size_t(kOdbStatusMax));
    EXPECT_EQ(0u, text.rfind("IMPORT ODB++: Reading file .../", 0)) << text;
    EXPECT_NE(std::string::npos, text.find("/layers/top/features")) << text;
    // the last name alone is kept whole, even when still too long
    const std::string one = "/top/" + std::string(100, 'x');
    odb_status_text("EXPORT ODB++", "%s", one.c_str(), out, sizeof out);
    EXPECT_EQ("EXPORT ODB++: .../" + std::string(100, 'x'), std::string(out));
    odb_status_text("EXPORT ODB++", "%s", ("/" + std::string(100, 'x')).c_str(), out, sizeof out);
    EXPECT_EQ("EXPORT ODB++: /" + std::string(100, 'x'), std::string(out));
}

TEST(OdbRemoveTree, LinksAreRemovedNotFollowed)
{
    frame_test::TempDir outside;
    frame_test::TempDir work;
    const std::string keep = outside.path() + "/keep";
    frame_test::write_file(keep, "precious");
    mkdir((outside.path() + "/keepdir").c_str(), 0777);
    frame_test::write_file(outside.path() + "/keepdir/inner", "precious");
    const std::string tree = work.path() + "/tree";
    mkdir(tree.c_str(), 0777);
    mkdir((tree + "/sub").c_str(), 0777);
    frame_test::write_file(tree + "/sub/file", "x");
    frame_test::write_file(tree + "/readonly", "x");
    chmod((tree + "/readonly").c_str(), 0444);
    ASSERT_EQ(0, symlink(keep.c_str(), (tree + "/link").c_str()));
    ASSERT_EQ(0, symlink((outside.path() + "/keepdir").c_str(), (tree + "/sub/dirlink").c_str()));
    EXPECT_EQ(1, remove_tree(tree.c_str()));
    EXPECT_FALSE(odb_ctx_test_exists(tree));
    EXPECT_EQ("precious", frame_test::read_file(keep));
    EXPECT_EQ("precious", frame_test::read_file(outside.path() + "/keepdir/inner"));
    EXPECT_EQ(0, remove_tree((work.path() + "/absent").c_str()));
}

TEST(OdbTempDir, PrivateAndDistinctUnderTemp)
{
    frame_test::TempDir base;
    odb_set_temp_variable(base.path().c_str(), true);
    OdbName first(kOdbPathMax), second(kOdbPathMax);
    ASSERT_EQ(1, odb_make_temp_dir(&first));
    ASSERT_EQ(1, odb_make_temp_dir(&second));
    odb_set_temp_variable(nullptr, false);
    EXPECT_NE(std::string(first.c_str()), std::string(second.c_str()));
    EXPECT_EQ(0u, std::string(first.c_str()).rfind(odb_ctx_test_root(base) + "/ODBTemp", 0)) << first.c_str();
    struct stat st;
    ASSERT_EQ(0, stat(first.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_EQ(1, remove_tree(first.c_str()));
    EXPECT_EQ(1, remove_tree(second.c_str()));
}

TEST(OdbTranslator, AttributeAssignmentsJoinTheList)
{
    OdbAttrDictionary dictionary;
    odb_test::read_block(&dictionary.system_defs, odb_test::fixture("SysAttr.att"));
    odb_set_attr_dictionary(&dictionary);
    OdbJobContext context;
    OdbCtxTestTranslator translator(&context);
    EXPECT_EQ(1, translator.AddAttribute(".layer_count=4"));
    EXPECT_EQ(1, translator.AddAttribute(".comment=hello"));
    EXPECT_EQ(2, translator.attributes.values.count());
    ASSERT_NE(nullptr, translator.attributes.find(".layer_count"));
    OdbJobContext none;
    class Bare : public OdbTranslator {
    public:
        using OdbTranslator::OdbTranslator;
        int Write() override { return 1; }
        int Read() override { return 1; }
    } bare(&none);
    EXPECT_EQ(0, bare.AddAttribute("x=1"));
    odb_set_attr_dictionary(nullptr);
}
