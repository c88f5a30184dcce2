// Paths split into their parts, setters, placing names inside directories,
// directory walks, copy, move, delete and making paths.
#include <sys/stat.h>

#include <set>

#include "sfm_fixture.h"

namespace {

// Checks path handling first as plain text and then on real files. SFM_FilePath is tested without
// touching the disk: a path is split into base, directory, name and extension, and setters replace
// one part while the others stay. The SFM_Directory tests work in the fixture's temporary
// directory, where walks, copies, moves and deletes are judged by the files left behind and by the
// event codes logged on the way.
TEST(SfmFilePath, SplitTable)
{
    struct Case {
        const char* path;
        const char* base;
        const char* rel;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\work\\file.txt", "C:", "\\work\\", "file", ".txt"},
        {"\\\\srv\\share\\a\\b.c", "\\\\srv\\share\\", "a\\", "b", ".c"},
        {"dir/sub/f", "", "dir/sub/", "f", ""},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {".profile", "", "", "", ".profile"},
        {"/home/u/x.pcb", "", "/home/u/", "x", ".pcb"},
        {"\\\\srv", "\\\\srv", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SFM_FilePath p(c.path);
        EXPECT_EQ(p.GetBasePath(), c.base) << c.path;
        EXPECT_EQ(p.GetRelPath(), c.rel) << c.path;
        EXPECT_EQ(p.GetFileName(), c.name) << c.path;
        EXPECT_EQ(p.GetFileExtension(), c.ext) << c.path;
        // The four parts put together must give the original path again, so each character belongs
        // to exactly one of them.
        EXPECT_EQ(SYS_String(p), c.path) << c.path;
    }
}

TEST(SfmFilePath, Setters)
{
    SFM_FilePath p("C:\\work\\file.txt");
    EXPECT_EQ(p.SetFileExtension("dat"), "C:\\work\\file.dat");
    EXPECT_EQ(p.SetFileExtension(".txt"), "C:\\work\\file.txt");
    // An empty extension still leaves the dot, whereas SetFileNameExt below replaces name and
    // extension together.
    EXPECT_EQ(p.SetFileExtension(""), "C:\\work\\file.");
    EXPECT_EQ(p.SetFileNameExt("readme"), "C:\\work\\readme");
    EXPECT_EQ(p.GetFileExtension(), "");
    // Only the name part of the argument is used; its .y is dropped.
    EXPECT_EQ(p.SetFileName("x.y"), "C:\\work\\x");
    EXPECT_EQ(p.SetFileDirectory("D:\\other\\dir"), "D:\\other\\x");
    EXPECT_EQ(p.SetBasePath("\\\\srv\\share\\q"), "\\\\srv\\share\\\\other\\x");

    SFM_FilePath rel("sub\\f.txt");
    // A default directory goes only before a relative path; a drive or a leading slash, as in the
    // cases below, leaves the path as it is.
    EXPECT_EQ(rel.SetDefPath("C:\\work"), "C:\\work\\sub\\f.txt");
    SFM_FilePath drive("E:\\f.txt");
    EXPECT_EQ(drive.SetDefPath("C:\\work"), "E:\\f.txt");
    SFM_FilePath posix("sub/f.txt");
    EXPECT_EQ(posix.SetDefPath("/tmp/work"), "/tmp/work/sub/f.txt");
    SFM_FilePath absolute("/etc/f");
    EXPECT_EQ(absolute.SetDefPath("/tmp/work"), "/etc/f");

    SFM_FilePath d("C:\\work");
    d.AddSeparator();
    EXPECT_EQ(SYS_String(d), "C:\\work\\");
    // Before the separator was added, work was the file name; now it is a directory and the name
    // is empty.
    EXPECT_EQ(d.GetRelPath(), "\\work\\");
    EXPECT_EQ(d.GetFileNameExt(), "");

    SFM_FilePath def("name");
    // Fills in just the missing parts: the name stays, directory and extension come from the
    // default.
    EXPECT_EQ(def.SetDefault("C:\\dir\\other.ext"), "C:\\dir\\name.ext");
}

TEST_F(SfmTest, WalksSkipWhatTheyShould)
{
    ::mkdir(Path("sub1").c_str(), 0777);
    ::mkdir(Path("sub2").c_str(), 0777);
    Spit(Path("a.txt"), "a");
    Spit(Path("b.dat"), "b");
    Spit(Path("net[1].gbr"), "n");
    SFM_Directory d(dir.c_str());
    std::set<std::string> files, subdirs, all;
    // The first call passes the pattern and starts the walk; calls without one continue it until
    // null.
    for (char* n = d.GetNextFile("*.*"); n; n = d.GetNextFile()) files.insert(n);
    for (char* n = d.GetNextSubdir("*"); n; n = d.GetNextSubdir()) subdirs.insert(n);
    for (char* n = d.GetNextEntry("*"); n; n = d.GetNextEntry()) all.insert(n);
    EXPECT_EQ(files, (std::set<std::string>{"a.txt", "b.dat", "net[1].gbr"}));
    EXPECT_EQ(subdirs, (std::set<std::string>{"sub1", "sub2"}));
    // Three files, two directories and the two dot entries make seven.
    EXPECT_EQ(all.size(), 7u);  // with . and ..
    EXPECT_TRUE(d.FileExists("*.txt"));
    // Brackets are plain characters of a name, not a character set.
    EXPECT_TRUE(d.FileExists("net[1].gbr"));
    EXPECT_FALSE(d.FileExists("net[0-9].gbr"));
    EXPECT_TRUE(d.FileExists("net?1?.gbr"));
    EXPECT_FALSE(d.FileExists("sub1"));
    EXPECT_TRUE(d.DirExists("sub*"));
    EXPECT_EQ(SYS_String(d + "x\\y.z"), SYS_String((dir + "/x\\y.z").c_str()));
    SYS_String cwd = SFM_Directory::GetCurDir();
    EXPECT_EQ(cwd.GetAt(cwd.GetLength() - 1), '/');
}

TEST_F(SfmTest, CopyMoveAndDelete)
{
    EventLog log;
    log.Append(manager->GetEvent());
    SFM_Directory d;
    Spit(Path("src"), std::string(250000, 'q'));
    EXPECT_EQ(d.CopyFileA(Path("src").c_str(), Path("dst").c_str(), 0), 1);
    EXPECT_EQ(Slurp(Path("dst")), Slurp(Path("src")));

    // an existing target without overwrite: the question is answered 0
    log.codes.clear();
    EXPECT_EQ(d.CopyFileA(Path("src").c_str(), Path("dst").c_str(), 0), 0);
    EXPECT_EQ(log.codes.back(), 151);

    Spit(Path("empty"), "");
    EXPECT_EQ(d.CopyFileA(Path("empty").c_str(), Path("empty2").c_str(), 0), 1);
    EXPECT_EQ(Slurp(Path("empty2")), "");

    // a source that cannot be read fails, and a move keeps its source
    log.codes.clear();
    EXPECT_EQ(d.CopyFileA(Path("nothing").c_str(), Path("t").c_str(), 1), 0);
    EXPECT_EQ(log.codes.back(), 205);
    ::mkdir(Path("ro").c_str(), 0555);
    // Root may write into a directory of mode 0555, so the move fails for ordinary users only, and
    // only then is the source still there to check.
    EXPECT_EQ(d.MoveFileA(Path("src").c_str(), Path("ro/t").c_str(), 1), ::geteuid() == 0 ? 1 : 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(Slurp(Path("src")).size(), 250000u);
    }

    EXPECT_EQ(d.MoveFileA(Path("dst").c_str(), Path("moved").c_str(), 0), 1);
    EXPECT_FALSE(d.FileExists(Path("dst").c_str()));
    EXPECT_EQ(Slurp(Path("moved")).size(), 250000u);

    SFM_File f(Path("moved").c_str());
    EXPECT_TRUE(f.Exists());
    EXPECT_EQ(f.Delete(), 1);
    EXPECT_FALSE(f.Exists());
    log.codes.clear();
    EXPECT_EQ(f.Delete(), 0);
    EXPECT_EQ(log.codes, (std::vector<int>{207}));
}

TEST_F(SfmTest, CopyFailsOnAWriteErrorAndOntoItself)
{
    SFM_Directory d;
    Spit(Path("src"), "data");
    // Every write to /dev/full fails for lack of space, which gives a write error without filling
    // a disk.
    EXPECT_EQ(d.CopyFileA(Path("src").c_str(), "/dev/full", 1), 0);
    // The second path spells the same file differently, so comparing the strings would not reveal
    // it; copying and then deleting the source would lose the data.
    EXPECT_EQ(d.MoveFileA(Path("src").c_str(), Path("./src").c_str(), 1), 0);
    EXPECT_EQ(Slurp(Path("src")), "data");
}

TEST_F(SfmTest, MakePathCreatesEveryLevel)
{
    // Both kinds of slash separate levels, so this one call has to create three directories.
    const std::string deep = Path("a\\b/c");
    EXPECT_EQ(SFM_Directory::MakePath(deep.c_str()), 1);
    struct stat st;
    EXPECT_EQ(::stat(Path("a/b/c").c_str(), &st), 0);
    // The result tells whether something was created, so 0 also comes back for a directory that is
    // there.
    EXPECT_EQ(SFM_Directory::MakePath(deep.c_str()), 0);  // existed already
    EXPECT_EQ(SFM_Directory::MakePath(""), 0);
}

}  // namespace
