// camtek.log: one line per output, failed output, notice and resend, in the
// order they happened, with ctime's time stamp; a log that cannot be opened
// is passed over.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_records.h"

#include "inspect_test_util.h"

namespace {

class AoiLog : public aoi_test::Root {
protected:
    void SetUp() override
    {
        aoi_test::Root::SetUp();
        out = home.path() + "aoi/";
        ASSERT_EQ(path_create_dir(out.c_str()), 1);
        write_settings("[Camtek]\ncamtek_output_dir=" + out + "\n");
    }
    std::vector<std::string> lines()
    {
        std::vector<std::string> v;
        std::istringstream in(frame_test::read_file(out + "camtek.log"));
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }
    std::string out;
};

TEST_F(AoiLog, LinesInTheOrderOfEvents)
{
    char path[kPathSize];
    aoi_log_path(path);
    EXPECT_EQ(std::string(path), out + "camtek.log");
    AoiJob* job = aoi_job_alloc();
    std::strcpy(job->name, "panel.job");
    aoi_log_output(job, 1, "2v50");
    aoi_log_output_failed(job, 2, "2v50");
    aoi_log_notice(job, 1, "2v50", 1);
    aoi_log_notice(job, 2, "2v50", 0);
    aoi_log_resend("flag3.txt", 1);
    aoi_job_free(job);
    const std::string t = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4} ";
    const std::vector<std::string> want = {
        "Output:panel.job Layer:1 AOI_set:2v50 Time:" + t + " \r",
        "Failed to output:panel.job Layer:2 AOI_set:2v50 Time:" + t + " \r",
        "Job:panel.job Layer:1 AOI_set:2v50 Time:" + t + " Network:Success\r",
        "Job:panel.job Layer:2 AOI_set:2v50 Time:" + t + " Network:Fail\r",
        "JobResend:flag3.txt Time:" + t + " Network:Success\r",
    };
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(want[i]))) << got[i];
}

TEST_F(AoiLog, AMissingFolderIsPassedOver)
{
    write_settings("[Camtek]\ncamtek_output_dir=" + home.path() + "none/\n");
    aoi_log_resend("flag.txt", 0);
    EXPECT_FALSE(path_exists((home.path() + "none").c_str()));
}

}  // namespace
