// The job file: a job written and read back is the same job, Python's
// configparser reads what was written (after the header line), the reading
// rules for missing and short values, and a failed write that leaves the
// former file as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tile.h"
#include "plat/plat.h"

#include "inspect_test_util.h"

namespace {

using aoi_test::box;
using aoi_test::kMil;

// Every case gets its own job folder and starts with an open job. The tests pass bare file names
// such as "panel.job" to the code under test, while job_file and write_job put the same folder in
// front of them, so both sides meet at one file.
class AoiJobFile : public aoi_test::Root {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below build paths from home.
        aoi_test::Root::SetUp();
        jobs = home.path() + "jobs/";
        ASSERT_EQ(path_create_dir(jobs.c_str()), 1);
        write_settings("[Camtek]\ncamtek_jobsetup_dir=" + jobs + "\n");
        // The first choice of each line is what a layer gets when its file leaves the type out:
        // ReadingRules expects a=5, b=fine and Speed=fast. Changing a line here changes those
        // texts and the count of three parameters in the round trip.
        write_camtek_ini("[Runtime Parameters]\na=[N]5,6\nb=[L]fine,coarse\nSpeed=[S]fast,slow\n");
        // Comes after both ini files are in place. A fatal failure in SetUp skips the test body,
        // so the cases may use aoi_job() without checking it.
        ASSERT_EQ(aoi_mode_begin(), 1);
    }
    std::string job_file(const char* name) { return frame_test::read_file(jobs + name); }
    void write_job(const char* name, const std::string& text) { frame_test::write_file(jobs + name, text); }
    std::string jobs;
};

// Builds a layer whose values depend on number, so that two layers mixed up by the writer or the
// reader show in the view. The new layer belongs to whoever receives the pointer; aoi_jobfile_fill
// puts it into the job's list.
AoiLayer* aoi_jobfile_layer(const char* name, int number, int rotation, int mirror)
{
    AoiLayer* l = aoi_layer_new();
    std::strcpy(l->name, name);
    l->number = number;
    l->design_layer = number + 3;
    // Layer 2 is the composite one, with id 7; layer 1 carries 0 for both, which covers the two
    // forms in one file.
    l->is_composite = number == 2;
    l->composite_id = number == 2 ? 7 : 0;
    l->scan_area_defined = 1;
    l->layup = 1;
    l->machine_type = 1;
    l->polarity = number == 2;
    l->resolution = 3;
    std::strcpy(l->calibration, "C4");
    std::strcpy(l->layer_view, number == 1 ? "top" : "bottom");
    l->setup_confirmed = 1;
    l->thickness = 12;
    l->rotation = rotation;
    l->mirror = mirror;
    std::strcpy(l->nc_layer, "Drill 1");
    // The file carries six decimals: 0.25 becomes 0.250000, the text the configparser case looks
    // for. New values here should survive that rounding, or the views before and after will
    // differ.
    l->etch = 0.25f;
    l->xstretch = 1.0f;
    l->ystretch = 0.999f;
    l->tolerance = 3;
    l->reg_pin->x = 150 * kMil;
    // The negative coordinate checks that the sign survives writing and reading.
    l->reg_pin->y = -20 * kMil;
    l->reg_pin->format = 2;
    // Area m is 4000 mils wide and starts at m * 5000 mils: the first covers 5000 to 9000, the
    // second 10000 to 14000, both from 0 to 3000 in height. They do not overlap.
    for (int m = 1; m <= 2; ++m) {
        AoiScanArea* a = aoi_area_new();
        a->number = m;
        a->min_line = 10 * m;
        a->min_space = 11 * m;
        a->rect = box(m * 5000 * kMil, 3000 * kMil, m * 5000 * kMil + 4000 * kMil, 0);
        // The rectangle and the origin are set before the tiling. The number of frames the tiling
        // makes is part of the view, so the area read back has to end up with the same number.
        aoi_scan_area_set_origin(l, a, a->rect.minx, a->rect.maxy, a->rect.maxx, a->rect.miny);
        EXPECT_EQ(aoi_scan_area_tile(l, a), 1);
        // Area 2 gets the alignment frame 2,1 and area 1 gets 0,0; the unequal pair would betray
        // swapped indices.
        a->align_frame[0] = m == 2 ? 2 : 0;
        a->align_frame[1] = m == 2 ? 1 : 0;
        // Area m gets m zones, so a layer holds 1 + 2 = 3 of them. Zone k is 50 units wide, starts
        // k * 100 units from the left edge and carries k as its flag, which makes the second zone
        // of area 2 the one with flag 1.
        for (int k = 0; k < m; ++k) {
            AoiZone* z = aoi_zone_new();
            z->rect = box(a->rect.minx + k * 100, a->rect.maxy - 7, a->rect.minx + k * 100 + 50, a->rect.miny + 9);
            z->flag = k;
            plist_push(a->zones, z);
        }
        plist_push(l->scan_areas, a);
    }
    l->layer_count = 2;
    // The pair is compared in the view too, so it is filled here, once number and layer_count are
    // set.
    aoi_layer_default_pair(l);
    // For all three types the value is the second choice of the ini line, not the first. A reader
    // that fell back to the defaults would therefore fail the comparison.
    for (auto [n, v] : {std::pair{"a", "6"}, std::pair{"b", "coarse"}, std::pair{"Speed", "slow"}}) {
        AoiParam* p = aoi_param_new();
        std::strcpy(p->name, n);
        std::strcpy(p->value, v);
        plist_push(l->learn_params, p);
    }
    return l;
}

// Appends to the lists without clearing them, so it expects an empty job; a second call on the
// same job would double layers, parameters and images while layer_count stayed 2.
void aoi_jobfile_fill(AoiJob* job)
{
    std::strcpy(job->description, "Two layers");
    std::strcpy(job->pcb_name, "panel.pcb");
    std::strcpy(job->pcb_path, "c:\\camtek\\pcb\\panel.pcb");
    job->layer_count = 2;
    plist_push(job->layers, aoi_jobfile_layer("Top", 1, 0, 0));
    // Rotation 1 and mirror 2 differ, so one read in place of the other is noticed.
    plist_push(job->layers, aoi_jobfile_layer("Bottom", 2, 1, 2));
    // One parameter is enough to give the file a PARA1 section and a total of 1. After reading,
    // the job holds the machine's three instead, which tells the two sources apart.
    AoiParam* p = aoi_param_new();
    aoi_param_parse(p, "Speed=[S]fast,slow", 1);
    plist_push(job->params, p);
    AoiStepRepeat* sr = job->step_repeat;
    sr->master = box(0, 1000, 2000, 0);
    sr->ref_x = 10;
    sr->ref_y = 20;
    *sr->matrix = AoiSrMatrix{3000, 4000, 2, 3};
    // Seen from the reference point 10,20 the first image lies 5000 to the right and the second
    // 9000 above. The half degree shows that angles are kept as fractions.
    aoi_sr_add_image(sr, 5010, 20, 0.0);
    aoi_sr_add_image(sr, 10, 9020, 270.5);
}

// every field the file carries, as text, so that two jobs compare at once
std::string aoi_jobfile_view(const AoiJob* job)
{
    // The job's own params are left out of the text on purpose: they number one before writing and
    // three after reading, and the round trip checks them separately.
    std::string s = std::string(job->description) + "|" + job->pcb_name + "|" + job->pcb_path + "|" +
                    std::to_string(job->layer_count) + "\n";
    AOI_FOR_EACH(AoiLayer, l, job->layers) {
        // snprintf cuts at 1023 characters instead of overrunning. A field added at the end of the
        // format must still fit, or it drops out of the comparison unnoticed.
        char line[1024];
        std::snprintf(line, sizeof line,
                      "L%d %d %d %d %d %d %d %d %d %s %s %s %d %d %d %d %s %f %f %f %d pin %d,%d,%d pair %d\n",
                      l->number, l->design_layer, l->is_composite, l->composite_id, l->scan_area_defined, l->layup,
                      l->machine_type, l->polarity, l->resolution, l->calibration, l->name, l->layer_view,
                      l->setup_confirmed, l->thickness, l->rotation, l->mirror, l->nc_layer, l->etch, l->xstretch,
                      l->ystretch, l->tolerance, l->reg_pin->x, l->reg_pin->y, l->reg_pin->format, l->layer_pair);
        s += line;
        // Entries are added in list order here and in the loops below, so a changed order counts
        // as a difference just like a changed value.
        AOI_FOR_EACH(AoiParam, p, l->learn_params)
            s += std::string(" learn ") + p->name + "=" + p->value + "\n";
        AOI_FOR_EACH(AoiScanArea, a, l->scan_areas) {
            // rect_lines ends its text with a line break, so the alignment and the frame count
            // land on a line of their own.
            s += " area " + std::to_string(a->number) + " " + std::to_string(a->min_line) + " " +
                 std::to_string(a->min_space) + " " + aoi_test::rect_lines({a->rect}) + "  align " +
                 std::to_string(a->align_frame[0]) + "," + std::to_string(a->align_frame[1]) + " frames " +
                 std::to_string(a->frames->count) + "\n";
            AOI_FOR_EACH(AoiZone, z, a->zones)
                s += "  zone " + std::to_string(z->flag) + " " + aoi_test::rect_lines({z->rect});
        }
    }
    const AoiStepRepeat* sr = job->step_repeat;
    s += "sr " + aoi_test::rect_lines({sr->master}) + std::to_string(sr->ref_x) + "," + std::to_string(sr->ref_y) +
         " " + std::to_string(sr->matrix->x_offset) + " " + std::to_string(sr->matrix->y_copies) + "\n";
    AOI_FOR_EACH(AoiSrImage, i, sr->images)
        s += " image " + std::to_string(i->x) + "," + std::to_string(i->y) + " " + std::to_string(i->angle) + "\n";
    return s;
}

TEST_F(AoiJobFile, WrittenJobReadsBackTheSame)
{
    AoiJob* job = aoi_job();
    aoi_jobfile_fill(job);
    const std::string before = aoi_jobfile_view(job);
    ASSERT_EQ(aoi_job_write("panel.job"), 1);
    // Without this reset a read that did nothing would pass, because the job would still hold the
    // values it was filled with.
    aoi_job_reset(job);
    ASSERT_EQ(aoi_job_read("panel.job"), 1);
    EXPECT_STREQ(job->name, "panel.job");
    EXPECT_EQ(aoi_jobfile_view(job), before);
    ASSERT_EQ(job->params->count, 3);  // the machine's, not the file's [PARAk]
    const std::string text = job_file("panel.job");
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for
    // the beginning of the text. It also fixes the CR LF line ends and the blank line after the
    // header.
    EXPECT_EQ(text.rfind("CAMTEK JOB FILE\r\n\r\n[JOB_DESCRIPTION]\r\nJob_description=Two layers\r\n", 0), 0u);
    // The file is written under a name ending in ".new" first. Neither that name in the text nor
    // the file itself may remain after a successful write.
    EXPECT_EQ(text.find(".new"), std::string::npos);
    EXPECT_FALSE(path_exists((jobs + "panel.job.new").c_str()));
}

// The header line stands outside any section, which configparser rejects, so the script cuts it
// off and parses the rest.
TEST_F(AoiJobFile, ConfigparserReadsItFromTheSecondLine)
{
    aoi_jobfile_fill(aoi_job());
    ASSERT_EQ(aoi_job_write("panel.job"), 1);
    // The script's argument is a file that holds the job file's path, hence the two nested opens.
    // newline='' keeps the CR LF pairs for the split, and strict=True makes a repeated section or
    // key an error. The key names at the end are in lower case because configparser folds them.
    const std::vector<double> r = aoi_test::oracle(R"PY(
import configparser, sys
text = open(open(sys.argv[1]).read().strip(), newline='').read()
first, rest = text.split('\r\n', 1)
c = configparser.ConfigParser(interpolation=None, strict=True)
c.read_string(rest)
ok = [first == 'CAMTEK JOB FILE',
      c['PCB']['PCB_NAME'] == 'panel.pcb',
      c['LAYER1']['LearnTypeDefs'] == '[a,6],[b,coarse],[Speed,slow]',
      c['LAYER2']['Etch'] == '0.250000',
      c['LAYER2']['NumShapes'] == '2',
      c['LAYER2SHAPE2']['Number Of Ezs'] == '2',
      c['LAYER1SHAPE2EZ2']['Ez_SRFlag'] == '1',
      c['PARA1']['Speed'] == '[S]fast,slow',
      c['TOTALPARATYPE']['TOTAL_PARATYPE'] == '1',
      c['TOTALLAYER']['TOTAL_LAYER_INCLUDED'] == '2',
      c['CMKSR_SETUP']['Master_ref_pt'] == '10,20',
      c['CMKSR_SETUP_IMAGE2']['Slave_rot_angle'] == '270.500000',
      list(c['LAYER1'].keys())[:4] == ['layer in design', 'iscompo', 'compoid', 'scan area defined'],
      list(c['LAYER1'].keys())[-1] == 'numshapes']
print(len(c.sections()), sum(ok), len(ok))
)PY",
                                                   jobs + "panel.job");
    // The script prints the number of sections, the number of checks that held and the number of
    // checks. If it fails, the size is wrong and the test stops before it indexes the result.
    ASSERT_EQ(r.size(), 3u);
    // Each layer has 1 section of its own, 2 for its areas and 1 + 2 for their zones, so two
    // layers make 12. With the 2 before them and the 7 after them the file has 21.
    EXPECT_EQ(r[0], 2 + 2 * (1 + 2 + 3) + 1 + 2 + 2 + 2) << "sections: layers with two areas and three zones";
    EXPECT_EQ(r[1], r[2]) << "values";
}

// A one-layer job file whose keys the cases change: an empty value removes
// the key.
std::string aoi_jobfile_text(std::map<std::string, std::string> changes, int layers = 1)
{
    // The header with its CR LF is 17 characters long. The refusal cases cut it off with
    // substr(17), so the two must change together.
    std::string s = "CAMTEK JOB FILE\r\n[PCB]\r\nPCB_NAME=b.pcb\r\nPCB_PATH=c:\\b.pcb\r\n";
    // Changes are looked up as "section.key", for example "LAYER1.Calib". A misspelt name matches
    // nothing and leaves the text as it is, without a warning. Lines added to s directly, such as
    // the PCB keys and the images, cannot be changed this way.
    auto put = [&](const std::string& section, const std::string& key, const std::string& value) {
        auto it = changes.find(section + "." + key);
        const std::string v = it == changes.end() ? value : it->second;
        if (!v.empty())
            s += key + "=" + v + "\r\n";
    };
    for (int n = 1; n <= layers; ++n) {
        const std::string sec = "LAYER" + std::to_string(n);
        s += "[" + sec + "]\r\n";
        // The values of this key and of the next two, and the zone flag below, differ from what
        // the reader takes when they are missing, so the case without optional keys can see the
        // defaults.
        put(sec, "Layer In Design", std::to_string(n + 10));
        put(sec, "scan area defined", "0");
        put(sec, "setup confirmed", "1");
        for (const char* key : {"Layup", "Machtype", "Polarity", "Thick", "Rotation", "Mirror", "Tolerance"})
            put(sec, key, "0");
        put(sec, "Mag", "3");
        put(sec, "Calib", "C0");
        put(sec, "Layer_view", "top");
        put(sec, "Drill", "None");
        put(sec, "Etch", "0.0");
        put(sec, "Xstretch", "1.0");
        put(sec, "Ystretch", "1.0");
        put(sec, "Registration Pin", "150,200");
        put(sec, "LearnTypeDefs", "[a,5]");
        put(sec, "NumShapes", "1");
        s += "[" + sec + "SHAPE1]\r\n";
        put(sec + "SHAPE1", "Min_space", "10");
        put(sec + "SHAPE1", "Min_line", "10");
        put(sec + "SHAPE1", "Shape Rect", "0,12700000,12700000,0");
        put(sec + "SHAPE1", "Number Of Ezs", "1");
        s += "[" + sec + "SHAPE1EZ1]\r\n";
        put(sec + "SHAPE1EZ1", "Ez Rect", "1,2,3,0");
        put(sec + "SHAPE1EZ1", "Ez_SRFlag", "1");
    }
    s += "[TOTALLAYER]\r\nTOTAL_LAYER_INCLUDED=" + std::to_string(layers) + "\r\n";
    s += "[CMKSR_SETUP]\r\n";
    // The writer also puts keys such as Master_ref_pt into this section; a file without them is
    // still accepted.
    put("CMKSR_SETUP", "Master_rect", "1,2,3,4");
    s += "[CMKSR_SETUP_IMAGE1]\r\nSlave_ref_pt=5,6\r\nSlave_rot_angle=90\r\n";
    // Number 2 is left out on purpose: the reader takes image 1, finds the gap and does not get to
    // image 3.
    s += "[CMKSR_SETUP_IMAGE3]\r\nSlave_ref_pt=7,8\r\nSlave_rot_angle=0\r\n";
    return s;
}

// The cases share one job and one file name with no reset in between, so a read has to replace the
// former content. If it appended, the last case would find more than one image.
TEST_F(AoiJobFile, ReadingRules)
{
    struct ReadCase {
        const char* label;
        std::map<std::string, std::string> changes;
        std::string expect;  // a field of the job read
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        std::string (*field)(const AoiJob*);
    };
    // Missing numbers follow different rules. A pin with one number uses it for both coordinates,
    // with or without a comma after it, while a rectangle fills up with zeros, so "1,2" gives 1 2
    // 0 0, and ignores a fifth number.
    const ReadCase cases[] = {
        {"pin 150", {{"LAYER1.Registration Pin", "150"}}, "150,150",
         [](const AoiJob* j) {
             const AoiRegPin* p = aoi_job_layer_at(j, 1)->reg_pin;
             return std::to_string(p->x) + "," + std::to_string(p->y);
         }},
        {"pin 150,", {{"LAYER1.Registration Pin", "150,"}}, "150,150",
         [](const AoiJob* j) {
             const AoiRegPin* p = aoi_job_layer_at(j, 1)->reg_pin;
             return std::to_string(p->x) + "," + std::to_string(p->y);
         }},
        {"master 1,2", {{"CMKSR_SETUP.Master_rect", "1,2"}}, "1 2 0 0\n",
         [](const AoiJob* j) { return aoi_test::rect_lines({j->step_repeat->master}); }},
        {"master 1,2,3,4,5", {{"CMKSR_SETUP.Master_rect", "1,2,3,4,5"}}, "1 2 3 4\n",
         [](const AoiJob* j) { return aoi_test::rect_lines({j->step_repeat->master}); }},
        {"learn types merged", {{"LAYER1.LearnTypeDefs", "x],[a,1],[zz,5]"}}, "a=1 b=fine Speed=fast ",
         [](const AoiJob* j) {
             // Of "x],[a,1],[zz,5]" only a=1 is taken: the broken start and the unknown type zz
             // are dropped. The types the file does not name, b and Speed, follow with their first
             // choices.
             std::string s;
             AOI_FOR_EACH(AoiParam, p, aoi_job_layer_at(j, 1)->learn_params)
                 s += std::string(p->name) + "=" + p->value + " ";
             return s;
         }},
        {"learn type without a comma", {{"LAYER1.LearnTypeDefs", "[Speed]"}}, "Speed= a=5 b=fine ",
         [](const AoiJob* j) {
             // A known type without a comma is kept with an empty value. It stands first because
             // the file names it; the missing a and b are added behind it.
             std::string s;
             AOI_FOR_EACH(AoiParam, p, aoi_job_layer_at(j, 1)->learn_params)
                 s += std::string(p->name) + "=" + p->value + " ";
             return s;
         }},
        {"optional keys missing",
         {{"LAYER1.Layer In Design", ""}, {"LAYER1.scan area defined", ""}, {"LAYER1.setup confirmed", ""},
          {"LAYER1SHAPE1EZ1.Ez_SRFlag", ""}},
         "0 1 0 0",
         [](const AoiJob* j) {
             // The written values 11, 0, 1 and 1 turn into 0, 1, 0 and 0 when their keys are gone.
             // A missing "scan area defined" thus counts as defined.
             const AoiLayer* l = aoi_job_layer_at(j, 1);
             auto* a = static_cast<AoiScanArea*>(static_cast<PtrNode*>(l->scan_areas->first)->record);
             auto* z = static_cast<AoiZone*>(static_cast<PtrNode*>(a->zones->first)->record);
             return std::to_string(l->design_layer) + " " + std::to_string(l->scan_area_defined) + " " +
                    std::to_string(l->setup_confirmed) + " " + std::to_string(z->flag);
         }},
        {"images stop at the first gap", {}, "1 align 1,1",
         [](const AoiJob* j) {
             const AoiLayer* l = aoi_job_layer_at(j, 1);
             auto* a = static_cast<AoiScanArea*>(static_cast<PtrNode*>(l->scan_areas->first)->record);
             // The text has no key for the alignment frame, and the area comes back with frame
             // 1,1.
             return std::to_string(j->step_repeat->images->count) + " align " + std::to_string(a->align_frame[0]) +
                    "," + std::to_string(a->align_frame[1]);
         }},
    };
    for (const ReadCase& c : cases) {
        write_job("rules.job", aoi_jobfile_text(c.changes));
        // Fatal, because the field functions go straight to layer 1, which a refused file does not
        // leave in the job.
        ASSERT_EQ(aoi_job_read("rules.job"), 1) << c.label;
        EXPECT_EQ(c.field(aoi_job()), c.expect) << c.label;
    }
}

TEST_F(AoiJobFile, MissingRequiredKeysAndOtherRefusals)
{
    struct FailCase {
        const char* label;
        std::string text;
    };
    // The PCB keys do not pass through the helper's changes, so that case overwrites the key name
    // with another of the same 8 characters. The last two cases fail on the header before any key
    // matters.
    const FailCase cases[] = {
        {"empty Calib", aoi_jobfile_text({{"LAYER1.Calib", ""}})},
        {"no Drill", aoi_jobfile_text({{"LAYER1.Drill", ""}})},
        {"no Shape Rect", aoi_jobfile_text({{"LAYER1SHAPE1.Shape Rect", ""}})},
        {"no Ez Rect", aoi_jobfile_text({{"LAYER1SHAPE1EZ1.Ez Rect", ""}})},
        {"no PCB_PATH", aoi_jobfile_text({}).replace(aoi_jobfile_text({}).find("PCB_PATH"), 8, "PCB_XXXX")},
        {"short header", "CAMTEK JOB\r\n" + aoi_jobfile_text({}).substr(17)},
        {"empty file", ""},
    };
    for (const FailCase& c : cases) {
        write_job("bad.job", c.text);
        EXPECT_EQ(aoi_job_read("bad.job"), 0) << c.label;
        // PCB_NAME is present and stands ahead of most of the faults, yet the name is empty
        // afterwards: a refused file leaves nothing behind in the job.
        EXPECT_EQ(aoi_job()->layers->count, 0) << c.label;
        EXPECT_STREQ(aoi_job()->pcb_name, "") << c.label;
    }
    // The header is compared by its beginning, so further text on the line does no harm, whereas
    // the shorter "CAMTEK JOB" was refused above.
    write_job("long.job", "CAMTEK JOB FILE and more\r\n" + aoi_jobfile_text({}).substr(17));
    EXPECT_EQ(aoi_job_read("long.job"), 1);

    // a missing file is only read, never made
    EXPECT_EQ(aoi_job_read("missing.job"), 0);
    EXPECT_FALSE(path_exists((jobs + "missing.job").c_str()));

    // the old convention knows one scan area
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 1\n");
    // NumShapes promises a second area that the helper does not write, so its section is appended
    // at the end of the file. It has no zone count, and the file is still read.
    std::string two = aoi_jobfile_text({{"LAYER1.NumShapes", "2"}});
    two += "[LAYER1SHAPE2]\r\nMin_space=1\r\nMin_line=1\r\nShape Rect=0,100,100,0\r\n";
    write_job("two.job", two);
    EXPECT_EQ(aoi_job_read("two.job"), 0);
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 2\n");
    // The same file is accepted now, so the refusal before came from the convention and not from
    // the appended section.
    EXPECT_EQ(aoi_job_read("two.job"), 1);
}

// Layer 2 alone claims machine type 1 and layup 1. After reading, all three layers carry layer 1's
// values, since a job has one machine type.
TEST_F(AoiJobFile, MixedMachineTypesTakeTheFirstLayers)
{
    write_job("mixed.job", aoi_jobfile_text({{"LAYER2.Machtype", "1"}, {"LAYER2.Layup", "1"}}, 3));
    ASSERT_EQ(aoi_job_read("mixed.job"), 1);
    AOI_FOR_EACH(AoiLayer, l, aoi_job()->layers) {
        EXPECT_EQ(l->machine_type, 0);
        EXPECT_EQ(l->layup, 0);
        // Mag is 3 in the text for all three layers, so layer 1 loses its own value as well.
        EXPECT_EQ(l->resolution, 7);  // the artwork default replaced Mag
    }
    // The loop above would pass on an empty list; this count and the access to layer 3 rule that
    // out.
    EXPECT_EQ(aoi_job()->layer_count, 3);
    // The text has no key for the pair, so the value was filled in while reading.
    EXPECT_EQ(aoi_job_layer_at(aoi_job(), 3)->layer_pair, 1);
}

TEST_F(AoiJobFile, FailedWriteLeavesTheFormerFile)
{
    AoiJob* job = aoi_job();
    aoi_jobfile_fill(job);
    ASSERT_EQ(aoi_job_write("panel.job"), 1);
    const std::string before = job_file("panel.job");

    // learn types beyond 249 characters
    AoiLayer* top = aoi_job_layer_at(job, 1);
    // An entry such as [learn_type_number_00,1] takes 24 characters, so twelve of them with their
    // commas come to 299, beyond the limit even without the three types already there.
    for (int i = 0; i < 12; ++i) {
        AoiParam* p = aoi_param_new();
        std::snprintf(p->name, sizeof p->name, "learn_type_number_%02d", i);
        std::strcpy(p->value, "1");
        plist_push(top->learn_params, p);
    }
    // The box is announced ahead of the write because it opens, and is answered, inside that call.
    plat::expect_box("The learn types of layer Top are longer than 249 characters", plat::IDOK);
    EXPECT_EQ(aoi_job_write("panel.job"), 0);
    EXPECT_EQ(job_file("panel.job"), before);
    EXPECT_FALSE(path_exists((jobs + "panel.job.new").c_str()));
    // Without this the next write would stop at the learn types again and not reach the machine
    // parameter.
    aoi_params_clear(top->learn_params);

    // a machine parameter line beyond 299 characters
    AoiParam* p = static_cast<AoiParam*>(static_cast<PtrNode*>(job->params->first)->record);
    // Five options of 70 characters make 350, which is past the limit before the name and the
    // first options are counted.
    for (int i = 0; i < 5; ++i)
        aoi_texts_add(p->options, std::string(70, char('a' + i)).c_str());
    plat::expect_box("The machine parameter Speed is longer than 299 characters", plat::IDOK);
    EXPECT_EQ(aoi_job_write("panel.job"), 0);
    EXPECT_EQ(job_file("panel.job"), before);

    // no job folder
    write_settings("[Camtek]\ncamtek_jobsetup_dir=" + home.path() + "nowhere/\n");
    // The overlong Speed line is still in the job, but the box expected here is the one about the
    // file: a folder that does not exist is reported before the parameters are looked at.
    plat::expect_box("cannot be written", plat::IDOK);
    EXPECT_EQ(aoi_job_write("panel.job"), 0);
}

TEST_F(AoiJobFile, DialogModesAndTheChosenTitle)
{
    // create: the title of the chosen file, whatever its folder
    plat::expect_file("Create a job", {home.path() + "elsewhere/new_panel.job"});
    // Only the title of the chosen path is kept, so the folder "elsewhere" leaves no trace in the
    // job name.
    EXPECT_EQ(aoi_job_file_choose(nullptr, 0), 1);
    EXPECT_STREQ(aoi_job_name(), "new_panel.job");
    EXPECT_EQ(aoi_job_file_mode(), 0);
    // open, then any other mode repeats it
    plat::expect_file("Open a job", {jobs + "panel.job"});
    EXPECT_EQ(aoi_job_file_choose(nullptr, 1), 1);
    EXPECT_STREQ(aoi_job_name(), "panel.job");
    plat::expect_cancel("Open a job");
    // Mode 7 is neither create nor open, so the dialog of the last valid mode comes up again, and
    // the stored mode stays 1.
    EXPECT_EQ(aoi_job_file_choose(nullptr, 7), 0);
    EXPECT_STREQ(aoi_job_name(), "");  // cleared before the dialog opened
    EXPECT_EQ(aoi_job_file_mode(), 1);
}

// Three checks on one text. A sign may be followed by blanks, and an empty text counts as a
// number, but exponents and double signs are refused. The count check accepts -0.5 and refuses -3,
// so a negative fraction with a whole part of 0 still passes there.
TEST(AoiNumberTexts, SignDigitsPointsAndBlanks)
{
    struct NumberCase {
        const char* text;
        int number, not_negative, count;
    };
    const NumberCase cases[] = {
        {"12.5", 1, 1, 1}, {"-3", 1, 0, 0}, {"+ 4", 1, 1, 1}, {"", 1, 1, 1},
        {"1e3", 0, 0, 0},  {"--1", 0, 0, 0}, {"-0.5", 1, 0, 1},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(aoi_check_number(c.text), c.number) << c.text;
        EXPECT_EQ(aoi_check_not_negative(c.text), c.not_negative) << c.text;
        EXPECT_EQ(aoi_check_count(c.text), c.count) << c.text;
    }
    EXPECT_EQ(aoi_check_number(nullptr), 1);
}

}  // namespace
