// Damaged job files: a value that is not whole (a word, a cut rect, 1e300,
// -4000000000, nan) fails the read with its line, section and key named,
// whether the key is required or optional, and the job is left empty as
// after any failed read; the valid file and its short forms still read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_records.h"
#include "model/import_guard.h"

#include "inspect_test_util.h"

namespace {

// One layer, one scan area with one zone, and two step-and-repeat images.
const std::vector<std::string> kAoijdLines = {
    "CAMTEK JOB FILE",
    "[PCB]",
    "PCB_NAME=b.pcb",
    "PCB_PATH=c:\\b.pcb",
    "[LAYER1]",
    "Layer In Design=11",
    "scan area defined=0",
    "Layup=0",
    "Machtype=0",
    "Polarity=0",
    "Mag=3",
    "Calib=C0",
    "Layer_view=top",
    "Thick=0",
    "Rotation=0",
    "Mirror=0",
    "Drill=None",
    "Etch=0.000000",
    "Xstretch=1.000000",
    "Ystretch=1.0",
    "Tolerance=0",
    "Registration Pin Format=0",
    "Registration Pin=150,200",
    "LearnTypeDefs=[a,5]",
    "NumShapes=1",
    "[LAYER1SHAPE1]",
    "Min_space=10",
    "Min_line=10",
    "Shape Rect=0,12700000,12700000,0",
    "AlignFrameX=1",
    "AlignFrameY=1",
    "Number Of Ezs=1",
    "[LAYER1SHAPE1EZ1]",
    "Ez Rect=1,2,3,0",
    "Ez_SRFlag=1",
    "[TOTALLAYER]",
    "TOTAL_LAYER_INCLUDED=1",
    "[CMKSR_SETUP]",
    "Master_rect=1,2,3,4",
    "Master_ref_pt=5,6",
    "[CMKSR_SETUP_MATRIX]",
    "XOffset=10",
    "YOffset=20",
    "XCopy=2",
    "YCopy=1",
    "[CMKSR_SETUP_IMAGE1]",
    "Slave_ref_pt=5,6",
    "Slave_rot_angle=90.000000",
};

class AoiJobFileDamage : public aoi_test::Root {
protected:
    void SetUp() override
    {
        aoi_test::Root::SetUp();
        jobs = home.path() + "jobs/";
        ASSERT_EQ(path_create_dir(jobs.c_str()), 1);
        write_settings("[Camtek]\ncamtek_jobsetup_dir=" + jobs + "\n");
        write_camtek_ini("[Runtime Parameters]\na=[N]5,6\nb=[L]fine,coarse\n");
        ASSERT_EQ(aoi_mode_begin(), 1);
    }
    std::string jobs;
};

TEST_F(AoiJobFileDamage, TheValidFileReads)
{
    frame_test::write_file(jobs + "d.job", frame_test::join_lines(kAoijdLines, "\r\n"));
    ASSERT_EQ(aoi_job_read("d.job"), 1) << aoi_job_read_fault()->what;
    const AoiJob* job = aoi_job();
    ASSERT_EQ(job->layers->count, 1);
    const AoiLayer* l = aoi_job_layer_at(job, 1);
    EXPECT_EQ(l->design_layer, 11);
    EXPECT_EQ(l->reg_pin->x, 150);
    EXPECT_EQ(l->reg_pin->y, 200);
    EXPECT_FLOAT_EQ(l->xstretch, 1.0f);
    EXPECT_EQ(job->step_repeat->matrix->x_offset, 10);
    EXPECT_EQ(job->step_repeat->images->count, 1);
    EXPECT_EQ(job->step_repeat->master.maxx, 3);
}

TEST_F(AoiJobFileDamage, ADamagedValueFailsTheReadWithItsLine)
{
    struct Case {
        const char* key_line;  // the line as the fixture has it
        const char* damaged;
        const char* message;
    } cases[] = {
        // (a rect cut after a comma keeps whole fields: "1,2" is the short
        // form whose missing fields are 0, not damage)
        {"Thick=0", "Thick=zero", "LAYER1 record: field 1 (Thick) \"zero\" is not a number"},
        {"Thick=0", "Thick=1e300", "field 1 (Thick) \"1e300\" is outside"},
        {"Thick=0", "Thick=-4000000000", "field 1 (Thick) \"-4000000000\" is outside"},
        {"Thick=0", "Thick=nan", "field 1 (Thick) \"nan\" is not a number"},
        {"Thick=0", "Thick=12abc", "field 1 (Thick) \"12abc\" is not a number"},
        {"Layer In Design=11", "Layer In Design=eleven", "field 1 (Layer In Design) \"eleven\" is not a number"},
        {"scan area defined=0", "scan area defined=0,0", "LAYER1 record: 2 field(s) where 1 belong"},
        {"Etch=0.000000", "Etch=1e300", "field 1 (Etch) \"1e300\" is beyond a million"},
        {"Xstretch=1.000000", "Xstretch=nan", "field 1 (Xstretch) \"nan\" is not a number"},
        {"Xstretch=1.000000", "Xstretch=1.0x", "field 1 (Xstretch) \"1.0x\" is not a number"},
        {"Registration Pin=150,200", "Registration Pin=150,2e300", "field 2 (Registration Pin) \"2e300\""},
        {"Registration Pin=150,200", "Registration Pin=150,200,7", "3 field(s) where at most 2 belong"},
        {"Registration Pin=150,200", "Registration Pin=abc,200", "field 1 (Registration Pin) \"abc\" is not a number"},
        {"NumShapes=1", "NumShapes=-4000000000", "field 1 (NumShapes) \"-4000000000\" is outside 0 to"},
        {"Shape Rect=0,12700000,12700000,0", "Shape Rect=0,,12700000,0",
         "LAYER1SHAPE1 record: field 2 (Shape Rect) is missing"},
        {"Shape Rect=0,12700000,12700000,0", "Shape Rect=0,12700000,4000000000,0",
         "field 3 (Shape Rect) \"4000000000\" is outside -715000000 to 715000000"},
        {"AlignFrameX=1", "AlignFrameX=one", "LAYER1SHAPE1 record: field 1 (AlignFrameX) \"one\" is not a number"},
        {"Number Of Ezs=1", "Number Of Ezs=1e300", "field 1 (Number Of Ezs) \"1e300\" is outside"},
        {"Ez Rect=1,2,3,0", "Ez Rect=1,2,x,0", "LAYER1SHAPE1EZ1 record: field 3 (Ez Rect) \"x\" is not a number"},
        {"Ez_SRFlag=1", "Ez_SRFlag=nan", "field 1 (Ez_SRFlag) \"nan\" is not a number"},
        {"TOTAL_LAYER_INCLUDED=1", "TOTAL_LAYER_INCLUDED=-1", "field 1 (TOTAL_LAYER_INCLUDED) \"-1\" is outside 0"},
        {"Master_rect=1,2,3,4", "Master_rect=1,2,3,1e300", "field 4 (Master_rect) \"1e300\""},
        {"Master_ref_pt=5,6", "Master_ref_pt=5,six", "CMKSR_SETUP record: field 2 (Master_ref_pt) \"six\""},
        {"XOffset=10", "XOffset=-4000000000", "CMKSR_SETUP_MATRIX record: field 1 (XOffset) \"-4000000000\""},
        {"YCopy=1", "YCopy=1.5", "field 1 (YCopy) \"1.5\" is not a whole number"},
        {"Slave_ref_pt=5,6", "Slave_ref_pt=5,6x", "CMKSR_SETUP_IMAGE1 record: field 2 (Slave_ref_pt) \"6x\""},
        {"Slave_rot_angle=90.000000", "Slave_rot_angle=1e308", "field 1 (Slave_rot_angle) \"1e308\" is not an angle"},
        {"Slave_rot_angle=90.000000", "Slave_rot_angle=nan", "field 1 (Slave_rot_angle) \"nan\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        std::vector<std::string> lines = kAoijdLines;
        int at = 0;
        while (at < int(lines.size()) && lines[std::size_t(at)] != c.key_line)
            ++at;
        ASSERT_LT(at, int(lines.size()));
        lines[std::size_t(at)] = c.damaged;
        frame_test::write_file(jobs + "d.job", frame_test::join_lines(lines, "\r\n"));
        EXPECT_EQ(aoi_job_read("d.job"), 0);
        EXPECT_EQ(aoi_job()->layers->count, 0) << "the job is left empty";
        EXPECT_EQ(aoi_job_read_fault()->line, at + 1);
        EXPECT_NE(std::string(aoi_job_read_fault()->what).find(c.message), std::string::npos)
            << aoi_job_read_fault()->what;
        EXPECT_EQ(std::string(aoi_job_read_fault_file()), jobs + "d.job");
    }
}

}  // namespace
