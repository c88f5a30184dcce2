// Temporary files: new, distinct, private, with the platform's name shape.
#include <sys/stat.h>

#include "plat/tempfile.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

TEST(TempFile, FilesAreNewAndDistinctInAPrivateDirectory)
{
    const std::string& dir = temp_directory();
    ASSERT_FALSE(dir.empty());
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // The mask leaves the permission bits, and 0700 opens the directory to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string a = temp_file("bitmap"), b = temp_file("bitmap");
    EXPECT_NE(a, b);
    // The prefix is cut to three letters, so "bitmap" gives "bit".
    EXPECT_EQ(a.rfind(dir + "bit", 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
    EXPECT_EQ(stat(a.c_str(), &st), 0);
    char path[260], name[260];
    EXPECT_EQ(GetTempPath(sizeof path, path), DWORD(dir.size()));
    // Number 0 lets the call choose a number and create the file; the 0x1A below is used as given,
    // in hex.
    UINT n = GetTempFileName(path, "zem", 0, name);
    EXPECT_NE(n, 0u);
    EXPECT_EQ(stat(name, &st), 0);
    EXPECT_EQ(GetTempFileName(path, "zem", 0x1A, name), 0x1Au);
    EXPECT_EQ(std::string(name), dir + "zem1A.tmp");
}

}  // namespace
