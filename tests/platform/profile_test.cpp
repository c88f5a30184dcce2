// Profile files: the platform's reading rules, and files written here read
// back by an independent reader (Python's configparser).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "plat/print.h"
#include "plat/profile.h"
#include "plat/tempfile.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

// Opened in binary so that the carriage returns reach the comparison unchanged.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses a 256-byte buffer, so it suits only the short values of these tests; the cutting of long
// results is checked separately with small buffers.
std::string get(const char* section, const char* key, const char* def, const std::string& file)
{
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, file.c_str());
    return buf;
}

// configparser's reading of every section and key, one "section.key=value" a line.
std::string python_view(const std::string& file)
{
    std::string out_path = temp_file("py");
    std::string cmd = std::string(KORVEL_PYTHON) +
                      " -c \"import configparser,sys\n"
                      "c=configparser.ConfigParser(interpolation=None)\n"
                      "c.read(sys.argv[1])\n"
                      "o=open(sys.argv[2],'w')\n"
                      "[o.write(s+'.'+k+'='+v+'\\n') for s in c.sections() for k,v in c.items(s)]\" " +
                      file + " " + out_path;
    // Interpolation is off so that a percent sign is plain text. configparser writes keys in lower
    // case but keeps the case of sections, which the expected texts follow.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return read_file(out_path);
}

TEST(Profile, WrittenFileIsReadBackByConfigparser)
{
    std::string file = temp_directory() + "settings.ini";
    // Writing updates an existing file, so a leftover from an earlier run would change the exact
    // bytes compared below.
    std::remove(file.c_str());
    EXPECT_TRUE(WritePrivateProfileString("Korvel", "WindowExtents", "10, 20, 800, 600", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Korvel", "Maximized", "No", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Colors", "Color_01", "0000FF", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("korvel", "MAXIMIZED", "Yes", file.c_str()));  // same key, any case
    // The rewritten value keeps its line and the first spelling, "Maximized", though it was
    // written as "MAXIMIZED". A blank line separates the sections.
    EXPECT_EQ(read_file(file), "[Korvel]\r\nWindowExtents=10, 20, 800, 600\r\nMaximized=Yes\r\n\r\n[Colors]\r\nColor_01=0000FF\r\n");
    EXPECT_EQ(python_view(file), "Korvel.windowextents=10, 20, 800, 600\nKorvel.maximized=Yes\nColors.color_01=0000FF\n");
}

TEST(Profile, DeletingAKeyAndASection)
{
    std::string file = temp_directory() + "delete.ini";
    std::remove(file.c_str());
    WritePrivateProfileString("A", "one", "1", file.c_str());
    WritePrivateProfileString("A", "two", "2", file.c_str());
    WritePrivateProfileString("B", "three", "3", file.c_str());
    // A null value deletes one key; a null key, as used on section "b" below, deletes the whole
    // section. Both match names in any case.
    EXPECT_TRUE(WritePrivateProfileString("A", "ONE", nullptr, file.c_str()));
    EXPECT_EQ(get("A", "one", "gone", file), "gone");
    EXPECT_EQ(get("A", "two", "", file), "2");
    EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(python_view(file), "A.two=2\n");
}

TEST(Profile, ASectionIsReplacedWholeOrAddedAtTheEnd)
{
    std::string file = temp_directory() + "section.ini";
    {
        std::ofstream(file, std::ios::binary) << "HEADER LINE\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    }
    // The list is a run of zero-ended strings closed by an empty one. The literal's own final zero
    // follows the written one and closes it. The old x and y go, and the bracket inside a value
    // must not be taken for a section.
    EXPECT_TRUE(WritePrivateProfileSection("a", "Name=[F]A,B\0w=4\0", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileSection("C", "only=1\0", file.c_str()));
    // Lines before the first section survive, the header keeps its spelling [A], and the new
    // section goes last after a blank line.
    EXPECT_EQ(read_file(file), "HEADER LINE\r\n[A]\r\nName=[F]A,B\r\nw=4\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nonly=1\r\n");
    EXPECT_EQ(get("A", "x", "gone", file), "gone");
    EXPECT_TRUE(WritePrivateProfileSection("B", nullptr, file.c_str()));
    EXPECT_EQ(get("B", "z", "gone", file), "gone");
    // Without a file name there is nothing to write to, so the call fails.
    EXPECT_FALSE(WritePrivateProfileSection("B", "k=v\0", ""));
}

TEST(Profile, ReadingFollowsThePlatform)
{
    std::string file = temp_directory() + "read.ini";
    // The value of Editor has blanks around it and a pair of quotes; both are stripped, in that
    // order, leaving notepad.
    std::ofstream(file) << "; comment\n[Paths]\n  Editor =  \"notepad\"  \nEmpty=\n[Numbers]\na=42\nb= -7\nc=0x1F\nd=12abc\ne=abc\n";
    EXPECT_EQ(get("PATHS", "editor", "x", file), "notepad");
    EXPECT_EQ(get("Paths", "Empty", "x", file), "");
    EXPECT_EQ(get("Paths", "missing", "def  ", file), "def");  // trailing blanks of the default go
    EXPECT_EQ(get("Nowhere", "editor", "d", file), "d");
    EXPECT_EQ(get("Paths", "editor", "x", temp_directory() + "absent.ini"), "x");
    struct Case {
        const char* key;
        int def;
        int want;
    } ints[] = {{"a", 0, 42}, {"b", 0, -7}, {"c", 0, 31}, {"d", 0, 12}, {"e", 5, 0}, {"none", 5, 5}};
    // The default is used only for a missing key. Text that is no number reads as 0 even with a
    // default of 5, 12abc stops at 12, and 0x1F is read as hexadecimal 31.
    for (const Case& c : ints)
        EXPECT_EQ(int(GetPrivateProfileInt("numbers", c.key, c.def, file.c_str())), c.want) << c.key;
    char list[64];
    DWORD n = GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, file.c_str());
    // A null section lists the section names. The length counts each name's zero but not the final
    // one: 5 + 1 + 7 + 1 = 14.
    EXPECT_EQ(std::string(list, n), std::string("Paths\0Numbers\0", 14));
    // The keys a to e need 10 bytes and a closing zero. Eight bytes hold three of them, 6 bytes
    // with their zeros, and two zeros to end the list.
    n = GetPrivateProfileString("Numbers", nullptr, "", list, 8, file.c_str());
    EXPECT_EQ(n, 6u);  // cut to the buffer, ending with two zeros
    EXPECT_EQ(std::string(list, 8), std::string("a\0b\0c\0\0\0", 8));
    char small[4];
    // A single value is cut to the buffer less its ending zero, so four bytes hold "not" and the
    // result is 3.
    EXPECT_EQ(GetPrivateProfileString("Paths", "editor", "", small, sizeof small, file.c_str()), 3u);
    EXPECT_STREQ(small, "not");
}

TEST(Profile, AValueWithALineBreakCannotAddLinesOrSections)
{
    std::string file = temp_directory() + "inject.ini";
    std::remove(file.c_str());
    // The value ends at the first line break, whether LF or CRLF. Written whole, the first would
    // add a [Printer] section and the second a Device key to [Recent].
    for (const char* value : {"a.pcb\n[Printer]\nDevice=evil", "a.pcb\r\nDevice=evil"}) {
        EXPECT_TRUE(WritePrivateProfileString("Recent", "File1", value, file.c_str()));
        EXPECT_EQ(python_view(file), "Recent.file1=a.pcb\n") << value;
    }
}

TEST(Profile, DeletingFromAMissingFileDoesNotCreateIt)
{
    std::string file = temp_directory() + "never.ini";
    // Deleting what is not there counts as success, and must not leave an empty file behind.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, file.c_str()));
    EXPECT_FALSE(std::ifstream(file).good());
}

}  // namespace

namespace {

TEST(SystemProfile, PrinterEntriesComeFromThePrinters)
{
    char buf[256];
    std::string name = DefaultPrinterName();
    ASSERT_FALSE(name.empty());
    // The section is answered from the printer list, in any case of its name; a printer that is
    // not in the list gives the caller's default.
    GetProfileString("devices", name.c_str(), ",,", buf, sizeof buf);
    EXPECT_EQ(std::string(buf), PrinterDevicesEntry(name.c_str()));
    GetProfileString("Devices", "No Such Printer", ",,", buf, sizeof buf);
    EXPECT_STREQ(buf, ",,");
    GetProfileString("windows", "device", "", buf, sizeof buf);
    // The default printer's entry starts with its name and a comma, so the name can be cut off at
    // the first comma.
    EXPECT_EQ(std::string(buf).rfind(name + ",", 0), 0u);
    // This entry is derived from the printers, so a write to it is refused.
    EXPECT_FALSE(WriteProfileString("windows", "device", "x"));
}

}  // namespace
