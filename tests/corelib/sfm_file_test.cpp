// The file object: typed byte layouts checked by an independent reader,
// lines, positions, the length cache, temporary closing, the mapping, and
// the least recently used file giving way under a small open-file limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "sfm_fixture.h"

namespace {

// Files in the manager's list, head first.
std::vector<SFM_File*> Listed(SFM* manager)
{
    std::vector<SFM_File*> v;
    for (SFM_FileList::Iterator it(manager->GetFileList().GetHead()); it.Get(); it.Next()) v.push_back(it.Get());
    return v;
}

// Assigning a file links it just after its source in the manager's list,
// wherever it stood before, also when it is the source's neighbour.
TEST_F(SfmTest, AssignmentKeepsTheFileListed)
{
    SFM_File first(Path("b.txt").c_str());
    SFM_File second(Path("a.txt").c_str());  // new files go to the head
    SFM_File& b = first;
    SFM_File& a = second;
    ASSERT_EQ(Listed(manager), (std::vector<SFM_File*>{&a, &b}));
    a = b;  // a stood before b: it moves after it
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&b, &a}));
    a = b;  // a already right after b
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&b, &a}));
    EXPECT_TRUE(a.IsLinked());
    EXPECT_EQ(manager->GetFileList().GetCount(), 2);
    SFM_File& same = a;
    a = same;
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&b, &a}));
    b = a;  // b right before a: it moves after it
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&a, &b}));
    SFM_File copy(a);  // a copy stands right after its source
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&a, &copy, &b}));
    copy = a;
    EXPECT_EQ(Listed(manager), (std::vector<SFM_File*>{&a, &copy, &b}));
}

TEST_F(SfmTest, TypedValuesHaveTheFileLayout)
{
    const std::string name = Path("typed.bin");
    {
        SFM_File f(name.c_str(), "wb");
        ASSERT_TRUE(f.IsOpen());
        f.Put(short(1), 1);
        f.Put(char(1), 1);
        f.Put(int(1), 0);
        f.Put(long(-2), 0);
        f.Put(static_cast<unsigned long>(0x80000001u), 1);
        f.Put(static_cast<unsigned short>(0xBEEF), 0);
        f.Put(2.5);
        f << int(-7) << static_cast<unsigned char>(200);
    }
    const std::string bytes = Slurp(name);
    const unsigned char expected[] = {0x00, 0x80, 0x80, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,
                                      0x01, 0x00, 0x00, 0x80, 0xEF, 0xBE};
    ASSERT_GE(bytes.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);

    // An independent reader: Python's struct with explicit little-endian widths.
    const std::string script = std::string(KORVEL_PYTHON) + " -c \"import struct,sys;d=open('" + name +
                               "','rb').read();v=struct.unpack('<HBIiIHdiB',d);"
                               "sys.exit(0 if v==(0x8000,0x80,1,-2,0x80000001,0xBEEF,2.5,-7,200) else 1)\"";
    EXPECT_EQ(std::system(script.c_str()), 0);

    SFM_File r(name.c_str(), "rb");
    short s = 0;
    char c = 0;
    int i = 0;
    long l = 0;
    unsigned long ul = 0;
    unsigned short us = 0;
    double d = 0;
    EXPECT_EQ(r.Get(s, 1), 1);
    EXPECT_EQ(r.Get(c, 1), 1);
    EXPECT_EQ(r.Get(i, 0), 1);
    EXPECT_EQ(r.Get(l, 0), -2);
    EXPECT_EQ(r.Get(ul, 1), 0x80000001ul);
    EXPECT_EQ(r.Get(us, 0), 0xBEEF);
    EXPECT_EQ(r.Get(d), 2.5);
}

TEST_F(SfmTest, ShortReadKeepsTheRestOfTheVariable)
{
    Spit(Path("three"), std::string("\x01\x02\x03", 3));
    SFM_File f(Path("three").c_str(), "rb");
    int v = 0x7F000000;
    f.Get(v, 0);
    EXPECT_EQ(v, 0x7F030201);
}

// Asks the manager, as an open failing for lack of files does, to close the
// least recently opened file temporarily.
static bool FreeOneFile(SFM* manager)
{
    SFM_EventData data("no-such-file");
    errno = EMFILE;
    return manager->Event(SFM::OpenFailed, data) == SFM::Retry;
}

TEST_F(SfmTest, TemporaryCloseKeepsAllData)
{
    SFM_File f(Path("t.bin").c_str(), "w+b");
    f.Write("hello ", 6);
    ASSERT_TRUE(FreeOneFile(manager));
    EXPECT_TRUE(f.IsTempClosed());
    EXPECT_TRUE(f.IsOpen());
    f.Write("world", 5);  // reopens for appending at the saved position
    EXPECT_FALSE(f.IsTempClosed());
    EXPECT_EQ(f.GetPosition(), 11);
    ASSERT_TRUE(FreeOneFile(manager));
    f.Rewind();
    char buf[12] = {};
    EXPECT_EQ(f.Read(buf, 11), 11);
    EXPECT_STREQ(buf, "hello world");
    // Saved positions of the caller and of the temporary close stay apart.
    ASSERT_EQ(f.PushPosition(2, SFM_File::Begin), 1);
    ASSERT_TRUE(FreeOneFile(manager));
    ASSERT_EQ(f.PushPosition(6, SFM_File::Begin), 1);
    EXPECT_EQ(f.GetChar(), 'w');
    ASSERT_TRUE(FreeOneFile(manager));
    f.PopPosition();
    EXPECT_EQ(f.GetChar(), 'l');
    f.PopPosition();
    EXPECT_EQ(f.GetPosition(), 11);
    f.Close();
    EXPECT_EQ(Slurp(Path("t.bin")), "hello world");
    EXPECT_FALSE(FreeOneFile(manager));  // nothing left to close: no retry
}

TEST_F(SfmTest, LinesPositionsAndLength)
{
    Spit(Path("lines.txt"), std::string(600, 'x') + "\nend\n");
    SFM_File f(Path("lines.txt").c_str());
    EXPECT_EQ(f.GetLength(), 605);  // measured while closed
    EXPECT_FALSE(f.IsOpen());
    ASSERT_TRUE(f.Open("r"));
    EXPECT_EQ(f.GetLine(0).GetLength(), 510);
    EXPECT_EQ(f.GetLine(0).GetLength(), 91);  // the rest of the line with its newline
    EXPECT_EQ(f.GetLine(0), "end\n");
    EXPECT_EQ(f.GetLine(0), "");
    EXPECT_TRUE(f.Eof());
    long before = f.GetPosition();
    EXPECT_EQ(f.PushPosition(-100000, SFM_File::Begin), 0);
    EXPECT_EQ(f.GetPosition(), before);
    ASSERT_EQ(f.PushPosition(2, SFM_File::Begin), 1);
    EXPECT_EQ(f.GetChar(), 'x');
    f.PopPosition();
    EXPECT_EQ(f.GetPosition(), before);
    EXPECT_EQ(f.GetChar(), static_cast<char>(255));

    SFM_File w(Path("grow.txt").c_str(), "w+b");
    w.WriteLine("abc");
    EXPECT_EQ(w.GetLength(), 4);
    w.Printf("%d", 12345);
    EXPECT_EQ(w.GetLength(), 9);  // the write past the cached end reset the cache
}

TEST_F(SfmTest, EventsOfOpenAndClose)
{
    EventLog log;
    log.Append(manager->GetEvent());
    {
        SFM_File never(Path("never").c_str());
        never.Close();
    }
    EXPECT_TRUE(log.codes.empty());
    SFM_File missing(Path("missing").c_str(), "rb");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(log.codes, (std::vector<int>{101, 201}));
    EXPECT_NE(std::string(missing.GetMsg()).find(Path("missing")), std::string::npos);
    log.codes.clear();
    SFM_File ok(Path("ok").c_str(), "wb");
    ok.Close();
    EXPECT_EQ(log.codes, (std::vector<int>{101, 102, 103}));
}

TEST_F(SfmTest, MappingIsACopyOnWriteView)
{
    SFM_File f(Path("m.bin").c_str());
    EXPECT_EQ(f.MapToMemory(), nullptr);  // not open
    Spit(Path("m.bin"), "mapped");
    ASSERT_TRUE(f.Open("rb"));
    char* view = static_cast<char*>(const_cast<void*>(f.MapToMemory()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 6), "mapped");
    view[0] = 'M';
    f.UnmapMemory();
    EXPECT_EQ(Slurp(Path("m.bin")), "mapped");
    char c;
    f.Get(c, 0);
    EXPECT_EQ(c, 'm');
}

// With a small limit on open files the least recently opened file is closed
// temporarily, the new open succeeds, and the old file carries on.
TEST_F(SfmTest, SmallOpenFileLimitClosesTheLeastRecentlyUsedFile)
{
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rlimit lim;
        ::getrlimit(RLIMIT_NOFILE, &lim);
        int used = 0;
        for (int fd = 0; fd < 1024; ++fd)
            if (::fcntl(fd, F_GETFD) != -1) ++used;
        // The sanitizers' dynamic type check opens a pipe the first time it
        // meets a type: push and pop a position once (what closing a file
        // for a while does) before the limit leaves no descriptor for it.
        {
            SFM_File warm(Path("warm").c_str(), "w+b");
            if (!warm.PushPosition(0, SFM_File::Current)) ::_exit(11);
            warm.PopPosition();
        }
        lim.rlim_cur = static_cast<rlim_t>(used + 3);
        if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) ::_exit(10);
        std::vector<SFM_File*> files;
        for (int i = 0; i < 6; ++i) {
            auto* f = new SFM_File(Path("f" + std::to_string(i)).c_str(), "w+b");
            if (!f->IsOpen()) ::_exit(20 + i);
            f->Printf("file %d;", i);
            files.push_back(f);
        }
        if (!files[0]->IsTempClosed()) ::_exit(30);
        if (files[5]->IsTempClosed()) ::_exit(31);
        // The oldest file reopens on use and keeps its data and position.
        if (files[0]->Printf("more") == 0) ::_exit(32);
        for (SFM_File* f : files) delete f;
        if (Slurp(Path("f0")) != "file 0;more") ::_exit(33);
        if (Slurp(Path("f5")) != "file 5;") ::_exit(34);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
