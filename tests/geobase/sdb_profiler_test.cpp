// Profiler: a synthetic recording replays into the four reports (goldens);
// live sensors with compression, disabled and unregistrable sensors, and
// malformed recordings that end the replay without harm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sdb_profiler.h"

namespace {

std::string ProfRead(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ProfWrite(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

// A fresh profiler directory for one test, removed afterwards.
struct ProfDir {
    ProfDir()
    {
        char name[] = "/tmp/geobase_prof_XXXXXX";
        path = mkdtemp(name);
        Statist::SetDirectory(path.c_str());
        Statist::SetNumReg(0);
        Statist::SetSecondsPerTick(0.001);
    }
    ~ProfDir()
    {
        for (const char* f : {"statist.txt", "rec.txt", "stt_crs.txt", "stt_ex.txt", "bre_prof.txt", "stt_stt"})
            std::remove((path + "/" + f).c_str());
        rmdir(path.c_str());
        Statist::SetDirectory("");
    }
    std::string File(const char* name) const { return path + "/" + name; }
    std::string path;
};

// Ticks are milliseconds (0.001 seconds per tick). "Inner" is compressible
// and its three repeats are merged; the fourth sensor's name is cut to 10.
const char* const prof_recording =
    "Profiler results for Board. Date 12/15/26 Time 10:00:00\n"
    "F  1, 0, Statist\n"
    "F  2, 0, Outer\n"
    "F  3, 1, Inner\n"
    "F  4, 0, AVeryLongSensorName\n"
    "T 0.001000\n"
    "  1, 0\n"
    " -1, 10\n"
    "  2, 100, 5\n"
    "  3, 200\n"
    " -3, 300\n"
    "N3\n"
    "  3, 400\n"
    " -3, 700, 2\n"
    "  4, 800\n"
    " -4, 900\n"
    " -2, 1000, 7\n";

}  // namespace

TEST(Profiler, RecordingReplaysIntoTheFourReports)
{
    ProfDir dir;
    ProfWrite(dir.File("statist.txt"), prof_recording);
    Statist::CollectStt(nullptr);
    ASSERT_EQ(Statist::GetIndexCount(), 5);
    // Periods of 126 ticks close at 200, 400, 700 and 900 and at the last
    // event: five blocks and the totals block, four rows each.
    EXPECT_EQ(Statist::GetRowCount(), 6 * 4);
    EXPECT_STREQ(Statist::GetSensor(4).name, "AVeryLongS");
    EXPECT_STREQ(Statist::GetSensor(2).name, "Outer     ");
    Statist::WriteToExcel(dir.File("bre_prof.txt").c_str());
    Statist::WriteToCad(dir.File("stt_stt").c_str(), 8);
    for (const char* f : {"stt_crs.txt", "stt_ex.txt", "bre_prof.txt", "stt_stt"})
        EXPECT_EQ(ProfRead(dir.File(f)), ProfRead(std::string(KORVEL_TEST_GOLDEN "/geobase/profiler_") + f)) << f;
}

TEST(Profiler, MalformedRecordingsEndTheReplay)
{
    ProfDir dir;
    const std::string head = "title\nF  1, 0, Statist\nF  2, 0, A\n";
    const char* const bodies[] = {
        "",                              // no event
        " -2, 5\n  2, 10\n -2, 20\n",    // an end without a start
        "  2, 0\n  9, 5\n -2, 10\n",     // a sensor never declared
        "  2, 0\n-300, 5\n",             // far outside the table
        "  2, 0\nF999, 0, X\n -2, 4\n",  // a declaration outside the table
        "  2, 0\ngarbage\n -2, 4\n",     // an unparsable line
        "  2, 0\n  0, 3\n",              // sensor 0
        "  2, 0\n  2, 0\n  2, 0\n -2, 1\n",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        ProfWrite(dir.File("statist.txt"), head + body);
        Statist::CollectStt(nullptr);
        Statist::WriteToExcel(dir.File("bre_prof.txt").c_str());
        Statist::WriteToCad(dir.File("stt_stt").c_str(), 8);
        EXPECT_LE(Statist::GetIndexCount(), 3);
    }
    // A zero total gives 0 percent.
    ProfWrite(dir.File("statist.txt"), head + "  2, 0\n -2, 0\n");
    Statist::CollectStt(nullptr);
    ASSERT_GT(Statist::GetRowCount(), 0);
    EXPECT_EQ(Statist::GetRow(1).ownPercent, 0.0f);
}

TEST(Profiler, LiveSensorsAndCompression)
{
    ProfDir dir;
    Statist::InitAll(nullptr);
    ASSERT_TRUE(Statist::IsOn());
    static short off = 0, inner = -2, outer = -1;
    Statist::Start("Off", off, 0);
    Statist::End(off, 0);
    EXPECT_EQ(off, 0);
    {
        SttSensor o("Outer", outer);
        for (int i = 0; i < 3; ++i)
            SttSensor s("Inner", inner);
    }
    EXPECT_GT(outer, 0);
    EXPECT_GT(inner, 0);
    // Few events: a flush while profiling keeps them in the buffer,
    // compressed: the pair of "Statist", Outer's start, one start of Inner
    // for its three repeats, Inner's end and Outer's end.
    Statist::MoveToFile();
    ASSERT_EQ(Statist::GetEventCount(), 6);
    EXPECT_EQ(Statist::GetEvent(3).sensor, inner);
    EXPECT_EQ(Statist::GetEvent(3).count, 3);
    EXPECT_EQ(Statist::GetEvent(4).sensor, -inner);
    Statist::StopAll();
    const std::string rec = ProfRead(dir.File("statist.txt"));
    EXPECT_EQ(rec.rfind("Profiler results for ", 0), 0u);
    char decl[40], merged[40];
    std::snprintf(decl, sizeof decl, "F%3d, 1, Inner\n", inner);
    std::snprintf(merged, sizeof merged, "N3\n%3d, ", inner);
    EXPECT_NE(rec.find(decl), std::string::npos);
    EXPECT_NE(rec.find(merged), std::string::npos);
    EXPECT_NE(ProfRead(dir.File("bre_prof.txt")).find("Function Time"), std::string::npos);
    EXPECT_FALSE(Statist::IsOn());
}

TEST(Profiler, SensorsBeyondTheTableRecordUnderTheirNegativeValue)
{
    ProfDir dir;
    Statist::InitAll(dir.File("statist.txt").c_str());
    static short ids[Statist::kSensors];
    for (short& id : ids)
        id = -1;
    for (short& id : ids)
        Statist::Start("Many", id, 0);
    EXPECT_EQ(Statist::GetIndexCount(), Statist::kSensors);
    EXPECT_EQ(ids[Statist::kSensors - 1], -1);
    const int n = Statist::GetEventCount();
    ASSERT_GT(n, 0);
    EXPECT_EQ(Statist::GetEvent(n - 1).sensor, -1);
    for (int i = Statist::kSensors - 1; i >= 0; --i)
        Statist::End(ids[i], 0);
    Statist::StopAll();
}
