// Program paths found at start-up, the settings file's lookup and creation,
// and the path operations.
#include "frame/frame.h"
#include "plat/plat.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using frame_test::TempDir;

// Home (KORVEL), start-up (working) and program directories of one run.
class FramePaths : public testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        // The working directory belongs to the whole process, so TearDown has to put it back for
        // the tests that follow.
        saved_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        const char* k = std::getenv("KORVEL");
        // Kept apart from the value, so that a variable set to an empty string is restored as
        // empty and not removed.
        had_korvel = k != nullptr;
        // Copied into a string because the setenv below may invalidate the pointer from getenv.
        if (k)
            saved_korvel = k;
        for (const char* d : {"home", "start", "prog"})
            mkdir(root.file(d).c_str(), 0700);
        setenv("KORVEL", home().c_str(), 1);
        ASSERT_EQ(chdir(start().c_str()), 0);
    }
    void TearDown() override
    {
        // Leaves the temporary tree before root is destroyed along with the fixture.
        if (chdir(saved_cwd.c_str()) != 0) {
        }
        if (had_korvel)
            setenv("KORVEL", saved_korvel.c_str(), 1);
        else
            unsetenv("KORVEL");
        path_reset_for_test();
    }
    // The trailing slash belongs to the value, so these compare directly with what the path
    // functions return.
    std::string home() const { return root.file("home/"); }
    std::string start() const { return root.file("start/"); }
    std::string prog() const { return root.file("prog/"); }
    // No program file is created there; only the directory part of the name matters. Tests put
    // their files in place first and call this afterwards.
    void init() { path_init_program((prog() + "boardshop").c_str()); }

    TempDir root;
    std::string saved_cwd, saved_korvel;
    bool had_korvel = false;
};

TEST_F(FramePaths, DirectoriesEndWithTheSeparator)
{
    init();
    EXPECT_EQ(std::string(path_program_dir()), prog());
    EXPECT_EQ(std::string(path_startup_dir()), start());
    EXPECT_EQ(std::string(path_home_dir()), home());
    EXPECT_EQ(std::string(path_help_file()), prog() + "trelo.hlp");
    EXPECT_EQ(std::string(path_readme()), prog() + "read.me");
    char kept[kPathSize] = "";
    app_program_dir_get(kept, sizeof kept);
    EXPECT_EQ(std::string(kept), prog());
}

TEST_F(FramePaths, SettingsFileIsLookedForInHomeThenStartThenProgram)
{
    struct Case {
        const char* name;
        bool in_home, in_start, in_prog;
        const char* expect;  // which directory wins
    };
    const Case cases[] = {
        {"everywhere", true, true, true, "home"},
        {"start and program", false, true, true, "start"},
        {"program only", false, false, true, "prog"},
        {"nowhere", false, false, false, "home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the round before left. unlink fails for a file that is not there, and that
        // is ignored.
        for (const char* d : {"home/", "start/", "prog/"})
            unlink(root.file(std::string(d) + "boardshop.ini").c_str());
        if (c.in_home)
            frame_test::write_file(home() + "boardshop.ini", "[Korvel]\n");
        if (c.in_start)
            frame_test::write_file(start() + "boardshop.ini", "[Korvel]\n");
        if (c.in_prog)
            frame_test::write_file(prog() + "boardshop.ini", "[Korvel]\n");
        // The search is run again for each round, after its files are in place. With no file
        // anywhere the path still names the one in home, where a first write would create it.
        init();
        EXPECT_EQ(std::string(path_settings_file()), root.file(std::string(c.expect) + "/boardshop.ini"));
    }
}

TEST_F(FramePaths, FirstWriteCreatesTheSettingsFileInHome)
{
    init();
    char value[32] = "x";
    // The result is the length of the text delivered, here 3 for "Yes".
    EXPECT_EQ(ini_read("Korvel", "Maximized", "Yes", value, sizeof value), 3);
    EXPECT_STREQ(value, "Yes");
    // Reading a default must not create the file; the write that follows does.
    EXPECT_FALSE(frame_test::exists(home() + "boardshop.ini"));
    EXPECT_EQ(ini_write("Korvel", "Maximized", "No"), 1);
    EXPECT_TRUE(frame_test::exists(home() + "boardshop.ini"));
    ini_read("Korvel", "Maximized", "Yes", value, sizeof value);
    EXPECT_STREQ(value, "No");
}

TEST_F(FramePaths, NoSettingsPathMeansNoAccess)
{
    path_reset_for_test();
    // Nothing is read, but the caller's buffer holds the default, never
    // what was in it before.
    char value[8] = "keep";
    // The result is 0 although three characters of default are copied, so it tells this case apart
    // from a read with a settings file.
    EXPECT_EQ(ini_read("A", "b", "def", value, sizeof value), 0);
    EXPECT_STREQ(value, "def");
    // A null default counts as an empty one.
    EXPECT_EQ(ini_read("A", "b", nullptr, value, sizeof value), 0);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(ini_write("A", "b", "c"), 0);
}

TEST_F(FramePaths, LongKorvelValueIsCut)
{
    std::string longer = "/" + std::string(300, 'k');
    setenv("KORVEL", longer.c_str(), 1);
    init();
    // 258 characters of the value are kept and the separator follows: 259 characters, or 260 bytes
    // with the NUL.
    EXPECT_EQ(std::string(path_home_dir()), longer.substr(0, 258) + "/");
}

TEST_F(FramePaths, WithoutKorvelTheStartupDirectoryIsHome)
{
    unsetenv("KORVEL");
    init();
    EXPECT_EQ(std::string(path_home_dir()), start());
}

TEST_F(FramePaths, DefaultsFileIsCopiedFromKorvelPcb)
{
    frame_test::write_file(prog() + "korvel.pcb", "defaults\n");
    init();
    EXPECT_EQ(std::string(path_defaults_file()), prog() + "korvel.cam");
    // Only korvel.pcb was written, so the copy under the name korvel.cam was made by init().
    EXPECT_EQ(frame_test::read_file(prog() + "korvel.cam"), "defaults\n");
    // Both files go, or the copy made by the first init() would be found again. With neither
    // present the path falls back to home.
    unlink((prog() + "korvel.pcb").c_str());
    unlink((prog() + "korvel.cam").c_str());
    init();
    EXPECT_EQ(std::string(path_defaults_file()), home() + "korvel.cam");
}

// Only the home, start-up and program directories count: a korvel.cam in the
// directory that is current later is not taken.
TEST_F(FramePaths, DefaultsFileIgnoresTheCurrentDirectory)
{
    init();
    TempDir elsewhere;
    frame_test::write_file(elsewhere.file("korvel.cam"), "other\n");
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    // Repeats the search after the change of directory; it has to use the start-up directory
    // recorded by init(), not the current one.
    path_defaults_locate();
    EXPECT_EQ(std::string(path_defaults_file()), home() + "korvel.cam");
}

// One path and the parts expected of it. ext has no dot and is empty when there is none; dir keeps
// its final separator.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* name_ext;
    const char* ext;
    const char* no_ext;
};

TEST(FramePathOps, TakingPathsApart)
{
    // Covers both kinds of slash. The dot in "/a.b/c" belongs to a directory and starts no
    // extension, and of "b.tar.gz" only the last part counts as one.
    const SplitCase cases[] = {
        {"/a/b/board.pcb", "/a/b/", "board.pcb", "pcb", "/a/b/board"},
        {"board", "", "board", "", "board"},
        {"C:\\jobs\\x.gbr", "C:\\jobs\\", "x.gbr", "gbr", "C:\\jobs\\x"},
        {"/a.b/c", "/a.b/", "c", "", "/a.b/c"},
        {"/a/b.tar.gz", "/a/", "b.tar.gz", "gz", "/a/b.tar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char out[kPathSize];
        EXPECT_STREQ(path_dir_of(c.path, out), c.dir);
        EXPECT_STREQ(path_name_ext(c.path, out), c.name_ext);
        EXPECT_STREQ(path_ext(c.path, out), c.ext);
        // path_strip_ext changes its argument in place, so it works on a copy.
        str_copy_n(out, c.path, kPathSize);
        EXPECT_STREQ(path_strip_ext(out), c.no_ext);
        EXPECT_EQ(path_has_ext(c.path), *c.ext ? 1 : 0);
    }
    char drive[kPathSize];
    EXPECT_STREQ(path_drive("D:\\cam\\x", drive), "D:");
}

TEST(FramePathOps, PuttingPathsTogether)
{
    char p[kPathSize];
    str_copy_n(p, "board", kPathSize);
    EXPECT_STREQ(path_default_ext(p, "pcb"), "board.pcb");
    str_copy_n(p, "board", kPathSize);
    // The extension may be given with or without its dot and yields a single one either way.
    EXPECT_STREQ(path_default_ext(p, ".pcb"), "board.pcb");
    str_copy_n(p, "board.cam", kPathSize);
    // An extension already there is kept, as is a directory in path_default_dir; path_move_to_dir
    // replaces the directory instead.
    EXPECT_STREQ(path_default_ext(p, "pcb"), "board.cam");
    str_copy_n(p, "/x/board.cam", kPathSize);
    EXPECT_STREQ(path_default_dir(p, "/y"), "/x/board.cam");
    str_copy_n(p, "board.cam", kPathSize);
    EXPECT_STREQ(path_default_dir(p, "/y"), "/y/board.cam");
    str_copy_n(p, "/x/board.cam", kPathSize);
    EXPECT_STREQ(path_move_to_dir(p, "/z"), "/z/board.cam");
    str_copy_n(p, "", kPathSize);
    EXPECT_STREQ(path_add_slash(p), "/");
    str_copy_n(p, "/a/", kPathSize);
    EXPECT_STREQ(path_add_slash(p), "/a/");
    EXPECT_STREQ(path_strip_slash(p), "/a");
    char s[kPathSize];
    // Root, last directory and name are kept and the directories between become "...". A file
    // directly under the root has nothing to leave out.
    EXPECT_STREQ(path_shorten("C:\\a\\b\\c\\x.pcb", s), "C:\\...\\c\\x.pcb");
    EXPECT_STREQ(path_shorten("/a/b/c/x.pcb", s), "/.../c/x.pcb");
    EXPECT_STREQ(path_shorten("C:\\x.pcb", s), "C:\\x.pcb");
    EXPECT_STREQ(path_shorten("/x.pcb", s), "/x.pcb");
    str_copy_n(p, "AbC", kPathSize);
    EXPECT_STREQ(path_lower(p), "abc");
    EXPECT_STREQ(path_upper(p), "ABC");
}

TEST(FramePathOps, LongInputsStayInsideTheBuffers)
{
    std::string longer(400, 'd');
    char p[kPathSize];
    str_copy_n(p, longer.c_str(), kPathSize);
    // The buffer is already full, so there is no room for an extension and the length must not
    // grow.
    path_default_ext(p, "pcb");
    EXPECT_EQ(str_length(p), kPathSize - 1);
    str_copy_n(p, "name.pcb", kPathSize);
    // The directory alone is longer than the buffer, so the result is cut to what fits with the
    // NUL.
    path_move_to_dir(p, longer.c_str());
    EXPECT_EQ(str_length(p), kPathSize - 1);
}

TEST(FramePathOps, FileSystemTestsAndChanges)
{
    TempDir dir;
    std::string a = dir.file("a.txt");
    frame_test::write_file(a, std::string(5000, 'z'));
    EXPECT_EQ(path_exists(a.c_str()), 1);
    // A pattern counts as existing when some file matches it.
    EXPECT_EQ(path_exists(dir.file("*.txt").c_str()), 1);
    EXPECT_EQ(path_exists(""), 0);
    EXPECT_EQ(path_exists(nullptr), 0);
    EXPECT_EQ(path_is_dir(dir.path().c_str()), 1);
    EXPECT_EQ(path_is_dir(a.c_str()), 0);
    // Looks at the directory part of the path, not at the file. "bare.txt" has none and gives 0.
    EXPECT_EQ(path_dir_exists(a.c_str()), 1);
    EXPECT_EQ(path_dir_exists("bare.txt"), 0);
    EXPECT_EQ(path_exists_in("a.txt", dir.path().c_str()), 1);
    EXPECT_EQ(path_file_size(a.c_str()), 5000);
    // A missing file gives 0, so the size alone does not tell it from an empty one.
    EXPECT_EQ(path_file_size(dir.file("none").c_str()), 0);
    std::string b = dir.file("b.txt");
    EXPECT_EQ(path_copy_file(a.c_str(), b.c_str()), 1);
    EXPECT_EQ(frame_test::read_file(b), std::string(5000, 'z'));
    EXPECT_EQ(path_copy_file(dir.file("none").c_str(), b.c_str()), 0);
    EXPECT_EQ(path_can_create(dir.file("new.txt").c_str()), 1);
    // The check for whether a file can be created must not leave one behind.
    EXPECT_FALSE(frame_test::exists(dir.file("new.txt")));
    EXPECT_EQ(path_create_dir(dir.file("sub").c_str()), 1);
    EXPECT_EQ(path_remove_dir(dir.file("sub").c_str()), 1);
    EXPECT_EQ(path_delete_file(b.c_str()), 1);
    EXPECT_EQ(path_exists(b.c_str()), 0);
}

TEST(FramePathOps, DirectorySearches)
{
    TempDir dir;
    for (const char* n : {"x1.pcb", "x2.pcb", "y.txt"})
        frame_test::write_file(dir.file(n), "1");
    char name[kPathSize];
    int found = 0;
    // Here 0 means a name was found, the reverse of path_find_next below, which returns 1 for a
    // find.
    for (int r = path_find_first(dir.file("*.pcb").c_str(), name); r == 0; r = path_find_again(name))
        ++found;
    EXPECT_EQ(found, 2);
    EXPECT_NE(path_find_first(dir.file("*.none").c_str(), name), 0);

    PathFindRecord rec{};
    int first = path_find_open(dir.file("*.pcb").c_str(), &rec);
    // A second search starts while the first is still open. Both fill the same record, so the
    // record holds the latest result and the position is kept under the handle.
    int second = path_find_open(dir.file("*.txt").c_str(), &rec);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_STREQ(rec.name, "y.txt");
    EXPECT_EQ(rec.size, 1u);
    // y.txt was the only match and came with the opening call. The first search still has its
    // second file to give.
    EXPECT_EQ(path_find_next(second, &rec), 0);
    EXPECT_EQ(path_find_next(first, &rec), 1);
    path_find_close(first);
    path_find_close(second);
    // A closed handle is answered with 0, like a search that has run out.
    EXPECT_EQ(path_find_next(first, &rec), 0);
    EXPECT_EQ(path_find_open(dir.file("*.none").c_str(), &rec), -1);
}

TEST(FramePathOps, FindingPrograms)
{
    EXPECT_EQ(path_find_program("tool.bat"), 0);
    EXPECT_EQ(path_find_program("sh"), 1);
    // The shell's file has no extension, so ".exe" has to be disregarded for this to be found.
    EXPECT_EQ(path_find_program("sh.exe"), 1);
    EXPECT_EQ(path_find_program("/bin/sh"), 1);
    EXPECT_EQ(path_find_program("no-such-program-here"), 0);
    // A name without an extension is looked for with ".exe" first.
    TempDir dir;
    frame_test::write_file(dir.file("tool.exe"), "x");
    EXPECT_EQ(path_find_program(dir.file("tool").c_str()), 1);
    // An extension that is given is not swapped for another: tool.exe does not answer for
    // tool.com.
    EXPECT_EQ(path_find_program(dir.file("tool.com").c_str()), 0);
}

TEST(FramePathOps, FileListsOfTheMultipleFileDialog)
{
    // The directory comes first, then the names, each ended by a NUL; the literal's own NUL adds
    // the empty entry that ends the list. The directory is not counted, and index 0 is the first
    // name.
    const char list[] = "/dir\0a.pcb\0b.pcb\0c.pcb\0";
    EXPECT_EQ(file_list_count(list), 3);
    char out[kPathSize];
    EXPECT_EQ(file_list_path(list, 1, out, sizeof out), 1);
    EXPECT_STREQ(out, "/dir/b.pcb");
    // A single choice comes as one full path with no separate directory, and is returned as it
    // stands.
    const char single[] = "/dir/only.pcb\0";
    EXPECT_EQ(file_list_count(single), 1);
    EXPECT_EQ(file_list_path(single, 0, out, sizeof out), 1);
    EXPECT_STREQ(out, "/dir/only.pcb");
    // The whole result must fit, not only the directory.
    char small[12];
    // "/dir/a.pcb" needs 11 bytes with its NUL and fits in 12.
    EXPECT_EQ(file_list_path(list, 0, small, sizeof small), 1);
    EXPECT_STREQ(small, "/dir/a.pcb");
    const char longer[] = "/directory\0name.pcb\0";
    // "/directory" alone would fit in 12 bytes, but with "/name.pcb" it takes 20. The call fails
    // and empties the buffer, so no partial path is left in it.
    EXPECT_EQ(file_list_path(longer, 0, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(file_list_path("/a-very-long-dir\0x\0", 0, small, sizeof small), 0);
}

}  // namespace
