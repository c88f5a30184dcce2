// Tester exports whose folder and job name join into a path longer than the
// program's paths: the folder exists and the host could make the file, yet
// the export fails with its own message and writes nothing, rather than
// overrun or cut the path.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "frame/frame.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace {

class TfLongPaths : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    std::string folder;  // an existing folder whose path takes most of a program path

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        folder = dir.path();
        while (folder.size() < std::size_t(kPathSize) - 40) {
            folder += std::string(30, 'd') + "/";
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder;
        }
    }
};

TEST_F(TfLongPaths, JoinedPathsThatDoNotFitFailWithTheExportsMessage)
{
    const std::string name(60, 'n');
    struct Case {
        const char* what;
        std::string written;  // the file the export would make
        std::function<int()> run;
    };
    const Case cases[] = {
        {"ATG", folder + name + ".les", [&] { atg_init(state); return atg_export(state, (folder + name).c_str()); }},
        {"Integri-test", folder + name + ".net",
         [&] {
             fp_it_settings_init(state, 1);
             return fp_it_export(state, (folder + name).c_str());
         }},
        {"PROBOTECH", folder + name + "/TOP.OPN",
         [&] {
             ::mkdir((folder + name).c_str(), 0755);
             return mc_flyprobe_export_probotech(state, (folder + name + "/").c_str(), 1, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.written.size(), std::size_t(kPathSize));
        plat::expect_box("Write error, export aborted.", plat::IDOK);
        EXPECT_EQ(c.run(), 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_FALSE(frame_test::exists(c.written));
    }
}

}  // namespace
