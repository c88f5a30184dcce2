// Archives through the real unzip, gzip and tar: where an archive unpacks
// (its own directory under the extraction root, a fresh one when that is
// taken, beside the archive for a root beginning with "."), the gzip kinds,
// packing read back by tar, names that a shell would split, and failures
// (a corrupt archive, a missing program, another kind).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

class NcOutArchive : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        root = work.path() + "root";
        ini_write("Archivers", "EXTRACT_DIR", root.c_str());
        arc_forget();
    }
    void TearDown() override
    {
        arc_forget();
        frame_ui::Fixture::TearDown();
    }
    // folder/job with a.txt and sub/b.txt
    std::string make_tree(const std::string& folder)
    {
        const std::string job = folder + "job";
        std::filesystem::create_directories(job + "/sub");
        frame_test::write_file(job + "/a.txt", "alpha");
        frame_test::write_file(job + "/sub/b.txt", "beta");
        return job;
    }
    // job.tgz of folder/job made by tar itself
    std::string make_tgz(const std::string& folder)
    {
        make_tree(folder);
        const std::string archive = folder + "job.tgz";
        EXPECT_EQ(frame_test::run("tar czf \"" + archive + "\" -C \"" + folder + "\" job"), 0);
        return archive;
    }
    frame_test::TempDir work;
    std::string root;
};

TEST_F(NcOutArchive, TgzUnpacksIntoItsDirectoryAndASecondCopyIntoAFreshOne)
{
    const std::string archive = make_tgz(work.path());
    char out[kPathSize] = "";
    ASSERT_EQ(arc_extract(archive.c_str(), out), 1);
    EXPECT_EQ(std::string(out), root + "/job");
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job/a.txt"), "alpha");
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job/sub/b.txt"), "beta");
    EXPECT_FALSE(frame_test::exists(std::string(out) + "/job.tar"));

    char second[kPathSize] = "";
    ASSERT_EQ(arc_extract(archive.c_str(), second), 1);
    EXPECT_NE(std::string(second), std::string(out));
    EXPECT_EQ(std::string(second).rfind(root + "/job", 0), 0u) << second;
    EXPECT_EQ(frame_test::read_file(std::string(second) + "/job/a.txt"), "alpha");
}

TEST_F(NcOutArchive, RootBeginningWithADotUnpacksBesideTheArchive)
{
    ini_write("Archivers", "EXTRACT_DIR", "./sub");
    arc_forget();
    const std::string folder = work.path() + "in/";
    std::filesystem::create_directories(folder);
    const std::string archive = make_tgz(folder);
    std::filesystem::remove_all(folder + "job");
    char out[kPathSize] = "";
    ASSERT_EQ(arc_extract(archive.c_str(), out), 1);
    EXPECT_EQ(std::string(out), folder + "job");
    EXPECT_EQ(frame_test::read_file(folder + "job/job/a.txt"), "alpha");
}

TEST_F(NcOutArchive, GzipKindsZipAndTarUnpack)
{
    const std::string folder = work.path();
    frame_test::write_file(folder + "plain", "hello");
    ASSERT_EQ(frame_test::run("gzip -c \"" + folder + "plain\" > \"" + folder + "job.abz\""), 0);
    char out[kPathSize] = "";
    ASSERT_EQ(arc_extract((folder + "job.abz").c_str(), out), 1);
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job.ab"), "hello");

    ASSERT_EQ(frame_test::run("gzip -c \"" + folder + "plain\" > \"" + folder + "note.txt.gz\""), 0);
    ASSERT_EQ(arc_extract((folder + "note.txt.gz").c_str(), out), 1);
    // the directory is named after the unpacked file without its extension
    EXPECT_EQ(std::string(out), root + "/note");
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/note.txt"), "hello");

    make_tree(folder);
    ASSERT_EQ(frame_test::run("tar cf \"" + folder + "t.tar\" -C \"" + folder + "\" job"), 0);
    ASSERT_EQ(arc_extract((folder + "t.tar").c_str(), out), 1);
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job/sub/b.txt"), "beta");

    const std::string zip = folder + "z.zip";
    ASSERT_EQ(frame_test::run(std::string(KORVEL_PYTHON) +
                              " -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1],'w'); "
                              "z.writestr('job/a.txt','alpha'); z.close()\" \"" +
                              zip + "\""),
              0);
    ASSERT_EQ(arc_extract(zip.c_str(), out), 1);
    EXPECT_EQ(std::string(out), root + "/z");
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job/a.txt"), "alpha");
}

TEST_F(NcOutArchive, PackedArchiveIsListedByTar)
{
    const std::string job = make_tree(work.path());
    const std::string archive = work.path() + "packed.tgz";
    ASSERT_EQ(arc_pack(archive.c_str(), job.c_str()), 1);
    const std::string listing = work.path() + "listing.txt";
    ASSERT_EQ(frame_test::run("tar tzf \"" + archive + "\" | sort > \"" + listing + "\""), 0);
    EXPECT_EQ(frame_test::read_file(listing), "job/\njob/a.txt\njob/sub/\njob/sub/b.txt\n");
    EXPECT_TRUE(frame_test::exists(work.path() + "packed.tar"));
}

TEST_F(NcOutArchive, NamesWithBlanksQuotesAndSemicolonsWork)
{
    const std::string folder = work.path() + "we ird; \"q\" 'x' $(false)/";
    std::filesystem::create_directories(folder);
    root = folder + "root";
    ini_write("Archivers", "EXTRACT_DIR", root.c_str());
    arc_forget();
    const std::string job = make_tree(folder);
    const std::string archive = folder + "a b;c.tgz";
    ASSERT_EQ(arc_pack(archive.c_str(), job.c_str()), 1);
    char out[kPathSize] = "";
    ASSERT_EQ(arc_extract(archive.c_str(), out), 1);
    EXPECT_EQ(std::string(out), root + "/a b;c");
    EXPECT_EQ(frame_test::read_file(std::string(out) + "/job/sub/b.txt"), "beta");
}

TEST_F(NcOutArchive, FailuresGiveZero)
{
    const std::string folder = work.path();
    char out[kPathSize] = "";
    // a corrupt archive: gzip exits with an error status
    frame_test::write_file(folder + "bad.tgz", "this is not gzip data");
    EXPECT_EQ(arc_extract((folder + "bad.tgz").c_str(), out), 0);
    frame_test::write_file(folder + "bad.zip", "nor is this a zip");
    EXPECT_EQ(arc_extract((folder + "bad.zip").c_str(), out), 0);
    // another kind
    EXPECT_EQ(arc_extract((folder + "job.rar").c_str(), out), 0);
    // the programs missing from the search path
    const std::string archive = make_tgz(folder);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", (folder + "empty").c_str(), 1);
    arc_forget();
    EXPECT_EQ(arc_extract(archive.c_str(), out), 0);
    EXPECT_EQ(arc_pack((folder + "x.tgz").c_str(), (folder + "job").c_str()), 0);
    setenv("PATH", saved.c_str(), 1);
    arc_forget();
    EXPECT_EQ(arc_extract(archive.c_str(), out), 1);
}

}  // namespace
