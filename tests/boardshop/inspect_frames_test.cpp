// Frame bitmaps and the batch output of a job: the nine orientation writers
// on a small raster (hand-decoded lines), and "camtek_batch@" on the sample
// board writing every layer's data directory, its refusals, and the notices
// of a batch against a peer that does not answer.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_batch.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_bmr.h"
#include "inspect/aoi_frames.h"
#include "inspect/aoi_notice.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_tables.h"
#include "inspect/aoi_tile.h"
#include "model/records.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

#include "design_fixture.h"
#include "gerbv_util.h"
#include "inspect_test_util.h"
#include "e2e_util.h"

namespace {

// The pixels a writer's bytes stand for, "1" copper and "0" clear, cut into
// lines of `length` pixels (bytes never run across lines).
std::vector<std::string> aoi_decode(const std::string& bytes, std::size_t length)
{
    std::string pixels;
    for (unsigned char b : bytes)
        pixels.append(b & 0x7F, (b & 0x80) ? '1' : '0');
    std::vector<std::string> lines;
    for (std::size_t at = 0; length && at < pixels.size(); at += length)
        lines.push_back(pixels.substr(at, length));
    return lines;
}

std::string aoi_stream_bytes(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(char(c));
    return out;
}

TEST(AoiBmrWriters, EachOrientationReadsItsLinesInItsOrder)
{
    // 5 x 3 pixels, row 0 at the bottom:
    //   row 2  1 1 0 0 0
    //   row 1  0 1 1 0 0
    //   row 0  0 0 0 1 1
    RasterBitmap* b = nullptr;
    ASSERT_EQ(rst_bitmap_create(&b, 1, 5, 3), 0);
    ASSERT_EQ(rst_bitmap_columns(b), 5);
    ASSERT_EQ(rst_bitmap_rows(b), 3);
    for (auto [x, y] : {std::pair{0, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}})
        rst_pixel_put(b, x, y, 1);
    const struct {
        const char* name;
        std::size_t length;  // pixels a written line
        std::vector<std::string> lines;
    } cases[] = {
        {"0 Rot Normal: rows up, left to right", 4, {"0001", "0110"}},
        {"-90 Rot Normal: columns right to left, each upwards", 2, {"10", "10", "01", "01"}},
        {"90 Rot Normal: columns left to right, each downwards", 2, {"10", "11", "01", "00"}},
        {"0 Rot X Mirror: rows down, left to right", 4, {"1100", "0110"}},
        {"-90 Rot X Mirror: columns left to right, each upwards", 2, {"00", "01", "01", "10"}},
        {"90 Rot X Mirror: columns right to left, each downwards", 2, {"00", "00", "01", "11"}},
        {"0 Rot Y Mirror: rows up, right to left", 4, {"1100", "0011"}},
        {"-90 Rot Y Mirror: columns right to left, each downwards", 2, {"00", "00", "01", "11"}},
        {"90 Rot Y Mirror: columns left to right, each upwards", 2, {"00", "01", "01", "10"}},
    };
    AoiOutputState* s = aoi_output_state();
    for (int i = 0; i < 9; ++i) {
        s->polarity = 0;
        s->bytes_written = s->copper_pixels = 0;
        std::FILE* f = std::tmpfile();
        ASSERT_EQ(aoi_bmr_writers[i](b, f), 1) << cases[i].name;
        const std::string bytes = aoi_stream_bytes(f);
        std::fclose(f);
        EXPECT_EQ(aoi_decode(bytes, cases[i].length), cases[i].lines) << cases[i].name;
        EXPECT_EQ(s->bytes_written, int(bytes.size())) << cases[i].name;
    }
    // a negative layer: the clear pixels are the copper
    s->polarity = 1;
    s->copper_pixels = 0;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(aoi_bmr_writers[0](b, f), 1);
    const std::vector<std::string> negative = aoi_decode(aoi_stream_bytes(f), 4);
    std::fclose(f);
    EXPECT_EQ(negative, (std::vector<std::string>{"1110", "1001"}));
    EXPECT_EQ(s->copper_pixels, 5);
    *s = AoiOutputState{};
    rst_free_bitmap(&b);
    rst_run_pool_free();
}

// A loopback peer that reads every notice and never answers; it counts the
// connections until stopped.
struct AoiMutePeer {
    int fd = -1;
    int port = 0;
    std::atomic<int> connections{0};
    std::atomic<bool> stop{false};
    std::thread thread;
    AoiMutePeer()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 8);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread = std::thread([this] {
            while (!stop) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 100) <= 0)
                    continue;
                const int c = accept(fd, nullptr, nullptr);
                ++connections;
                pollfd q{c, POLLIN, 0};
                while (poll(&q, 1, 2000) > 0) {  // until the client gives up
                    unsigned char buf[256];
                    if (recv(c, buf, sizeof buf, 0) <= 0)
                        break;
                }
                close(c);
            }
        });
    }
    int finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return connections;
    }
    ~AoiMutePeer()
    {
        finish();
        close(fd);
    }
};

// The sample board in a temporary folder, camtek.ini beside the program
// (small frames), the settings naming the output and job folders.
class AoiBatch : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        root = home.path();
        out = root + "aoi";
        jobs = root + "jobs";
        board = root + "board";
        for (const std::string& d : {out, jobs, board})
            ASSERT_EQ(path_create_dir(d.c_str()), 1);
        frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\n"
                                                        "FRAME_WIDTH = 1024\n"
                                                        "FRAME_HEIGHT = 1280\n"
                                                        "[Station Parameters]\n"
                                                        "FILE_CONVENTION = 2\n"
                                                        "[Resolutions-Magnifications]\n"
                                                        "MAG_10 = 300\n");
        frame_test::write_file(board + "/demo.pcb",
                               frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb"));
        settings("");
    }
    void TearDown() override
    {
        aoi_tables_free();
        aoi_server_address_set("");
        aoi_notice_set_timeout(0);
        *aoi_output_state() = AoiOutputState{};
        design_test::StartedDesign::TearDown();
    }
    void settings(const std::string& more)
    {
        frame_test::write_file(home.file("boardshop.ini"), "[Camtek]\ncamtek_output_dir=" + out +
                                                               "\ncamtek_jobsetup_dir=" + jobs +
                                                               "\ncamtek_sharename=d:\\aoi\n" + more);
    }
    // tests/data/aoi_job/demo.job with its design path pointing at the copy
    void job_file(const std::string& name, const std::string& pcb)
    {
        std::string text = frame_test::read_file(std::string(KORVEL_TEST_DATA) + "/aoi_job/demo.job");
        const std::string mark = "PCB_PATH=";
        const std::size_t at = text.find(mark);
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = text.find('\n', at);
        text.replace(at + mark.size(), end - at - mark.size() - (text[end - 1] == '\r' ? 1 : 0), pcb);
        frame_test::write_file(jobs + "/" + name, text);
    }
    int batch(int send, int version, const char* name)
    {
        cmd_macro_exec(state, 10481, send, version, 0, 0, 0, name);
        return aoi_job() == nullptr;  // the tables are freed after every run
    }
    // the boxes shown since the log held `from` entries
    std::string box_texts(std::size_t from = 0)
    {
        std::string s;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (const auto& e = log[i]; e.kind == "box")
                s += e.caption + ": " + e.text + "\n";
        return s;
    }
    std::string root, out, jobs, board;
};

TEST_F(AoiBatch, EveryLayerOfTheJobGetsItsDataDirectory)
{
    job_file("demo.job", board + "/demo.pcb");
    // a file of an earlier run goes: the directory is emptied first
    for (const char* d : {"/demo", "/demo/2", "/demo/2/2v20"})
        ASSERT_EQ(path_create_dir((out + d).c_str()), 1);
    frame_test::write_file(out + "/demo/2/2v20/OLD.DAT", "x");
    ASSERT_EQ(batch(0, 0, "demo.job"), 1);
    EXPECT_EQ(box_texts(), "");
    EXPECT_FALSE(path_exists((out + "/demo/2/2v20/OLD.DAT").c_str()));
    // the job's six layers (the composite in Top's place) under demo/<n>/2v20
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(path_is_dir((out + "/demo/" + std::to_string(n) + "/2v20").c_str())) << n;
    EXPECT_FALSE(path_exists((out + "/demo/7").c_str()));

    // layer 2 (Bottom, from the job file): a scan area three frames wide
    // from (9000, 0) mils leftwards; the first frame lies right of the
    // board, holds no copper and leaves no file but its SKIP record
    const std::string dir = out + "/demo/2/2v20/";
    EXPECT_FALSE(path_exists((dir + "01001001.BMR").c_str()));
    long bitmap_bytes = 0;
    for (const char* name : {"01002001.BMR", "01003001.BMR"}) {
        const std::string bytes = frame_test::read_file(dir + name);
        ASSERT_GT(bytes.size(), 1u) << name;
        EXPECT_EQ(bytes.back(), '\0') << name;  // each frame ends with one zero byte
        bitmap_bytes += long(bytes.size()) - 1;
    }
    EXPECT_TRUE(path_exists((dir + std::to_string(bitmap_bytes / 1024) + ".SIZ").c_str()));
    EXPECT_EQ(frame_test::read_file(dir + "SKIP01.DAT"), std::string("\x01\x00\x01\x00\x01\x00", 6));

    // the holes of NCDrill inside the area, their count first
    const std::string drill = frame_test::read_file(dir + "DRILL01.DAT");
    const std::vector<std::string> lines = e2e_test::e2e_lines(drill);
    ASSERT_GT(lines.size(), 1u);
    const int count = std::atoi(lines[0].c_str());
    EXPECT_GT(count, 0);
    EXPECT_EQ(lines[0].size(), 11u);  // ten characters and the CR
    EXPECT_EQ(int(lines.size()) - 1, count);
    // the sample frames stored with the parameter file
    const std::string inf = frame_test::read_file(dir + "INF.DAT");
    EXPECT_NE(inf.find("Xframs = 3\r\n"), std::string::npos) << inf;
    EXPECT_NE(inf.find("Job = demo\r\n"), std::string::npos) << inf;
    // send 0: no notice and no flag file; one output line in the log per layer
    EXPECT_EQ(aoi_flag_count(), 0);
}

TEST_F(AoiBatch, TheMachineTablesBeginAndEndTheMode)
{
    frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 640\nFRAME_HEIGHT = 480\n");
    ASSERT_EQ(aoi_tables_load(), 1);
    EXPECT_NE(aoi_job(), nullptr);
    ASSERT_NE(aoi_setup_data(), nullptr);
    EXPECT_NE(aoi_setup_data()->layer, nullptr);
    EXPECT_NE(aoi_setup_data()->calibrations, nullptr);
    // remembered when loaded: a later edit of the file does not change it
    frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 100\nFRAME_HEIGHT = 100\n");
    EXPECT_EQ(aoi_frame_pixels(), 640 * 480);
    aoi_tables_free();
    EXPECT_EQ(aoi_job(), nullptr);
    EXPECT_EQ(aoi_setup_data(), nullptr);
    aoi_frame_pixels_set(0);
}

TEST_F(AoiBatch, AFailedRunSaysWhyAndWritesNothing)
{
    job_file("gone.job", board + "/missing.pcb");
    frame_test::write_file(jobs + "/plain.job", "not a job\n");
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"none.job", "none.job is not a Camtek job file."},
        {"plain.job", "plain.job is not a Camtek job file."},
        {"gone.job", "missing.pcb of the job does not exist."},
    };
    for (const auto& c : cases) {
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Error", plat::IDOK);
        ASSERT_EQ(batch(0, 1, c.name), 1) << c.name;
        const std::string boxes = box_texts(from);
        EXPECT_NE(boxes.find("Error: camtek_batch@: "), std::string::npos) << c.name << "\n" << boxes;
        EXPECT_NE(boxes.find(c.says), std::string::npos) << c.name << "\n" << boxes;
    }
    EXPECT_TRUE(e2e_test::e2e_names(out).empty());
}

TEST_F(AoiBatch, FolderNamesThatWouldLeaveTheOutputRootAreRefused)
{
    job_file("demo.job", board + "/demo.pcb");
    ASSERT_EQ(aoi_tables_load(), 1);
    ASSERT_EQ(aoi_job_read("demo.job"), 1);
    AoiLayer* layer = aoi_job_layer_at(aoi_job(), 2);
    ASSERT_NE(layer, nullptr);
    char relative[kPathSize] = "";
    for (const char* bad : {"..", "a/b", "a\\b", "c:"}) {
        EXPECT_EQ(aoi_output_layer(layer, state, bad, 1, "2v50", relative), 0) << bad;
        EXPECT_EQ(aoi_output_layer(layer, state, "demo", 1, bad, relative), 0) << bad;
    }
    const std::string long_set(300, 's');
    EXPECT_EQ(aoi_output_layer(layer, state, "demo", 1, long_set.c_str(), relative), 0);
    EXPECT_TRUE(e2e_test::e2e_names(out).size() <= 1u);  // camtek.log at most
    const std::string log = frame_test::read_file(out + "/camtek.log");
    EXPECT_NE(log.find("Failed to output:demo.job Layer:1 AOI_set:.. Time:"), std::string::npos) << log;
}

TEST_F(AoiBatch, AfterTheFirstFailedNoticeTheLayersOnlyQueue)
{
    AoiMutePeer peer;
    settings("camtek_ip_address=127.0.0.1\ncamtek_ip_port=" + std::to_string(peer.port) + "\n");
    aoi_notice_set_timeout(300);
    job_file("demo.job", board + "/demo.pcb");
    ASSERT_EQ(batch(1, 1, "demo.job"), 1);
    EXPECT_EQ(box_texts(), "");
    EXPECT_EQ(aoi_flag_count(), 6);
    // the notice of layer 3, kept byte for byte
    const std::string job_path = "d:\\aoi\\demo\\3\\2v50";
    const std::string expected =
        std::string("1\0\0\0", 4) + char(job_path.size()) + job_path + "0";
    EXPECT_EQ(frame_test::read_file(out + "/demo_3.flg"), expected);
    const std::string log = frame_test::read_file(out + "/camtek.log");
    std::size_t fails = 0;
    for (std::size_t at = log.find("Network:Fail"); at != std::string::npos; at = log.find("Network:Fail", at + 1))
        ++fails;
    EXPECT_EQ(fails, 6u) << log;
    EXPECT_EQ(log.find("Network:Success"), std::string::npos);
    EXPECT_EQ(peer.finish(), 1);
}

// Decodes every frame of a scan area back into the raster's own pixels (the
// inverse of the writer's reading order), and compares them with gerbv's
// picture of the layer's RS-274-X: the difference, eroded by one pixel, must
// be empty. An absent frame file stands for a clear frame.
constexpr const char* kAoiFrameOracle = R"PY(
import sys
import numpy as np

def pgm(path):
    data = open(path, 'rb').read()
    parts = data.split(None, 4)
    w, h = int(parts[1]), int(parts[2])
    return np.frombuffer(parts[4][-w * h:], dtype=np.uint8).reshape(h, w) > 127

lines = open(sys.argv[1]).read().split('\n')
picture = pgm(lines[0].strip())
x0, y0, dpi, pixel = [float(v) for v in lines[1].split()]
bad = 0
frames = 0
for line in lines[2:]:
    if not line.strip():
        continue
    name, minx, miny, W, H, writer = line.split()
    minx, miny, W, H, writer = int(minx), int(miny), int(W), int(H), int(writer)
    frames += 1
    cols = writer in (1, 2, 4, 5, 7, 8)
    count, length = (W - 1, H - 1) if cols else (H - 1, W - 1)
    image = np.zeros((H, W), dtype=bool)     # [row, column], row 0 at the bottom
    known = np.zeros((H, W), dtype=bool)
    if name != '-':
        data = np.frombuffer(open(name, 'rb').read(), dtype=np.uint8)
        assert data[-1] == 0
        # runs: the high bit is the pixel, the low seven bits the run's length
        pixels = np.repeat((data[:-1] & 0x80) != 0, data[:-1] & 0x7F)
    else:
        pixels = np.zeros(count * length, dtype=bool)
    assert len(pixels) == count * length, (name, len(pixels), count, length)
    # pixel k * length + t of the frame lies at column c, row r
    k, t = np.divmod(np.arange(count * length), length) if length else (np.zeros(0, int), np.zeros(0, int))
    if writer == 0: c, r = t, k
    elif writer == 1: c, r = W - 1 - k, t
    elif writer == 2: c, r = k, H - 1 - t
    elif writer == 3: c, r = t, H - 1 - k
    elif writer == 4: c, r = k, t
    elif writer == 5: c, r = W - 1 - k, H - 1 - t
    elif writer == 6: c, r = W - 1 - t, k
    elif writer == 7: c, r = W - 1 - k, H - 1 - t
    else: c, r = k, t
    image[r, c] = pixels
    known[r, c] = True
    # gerbv's pixel under every pixel centre
    ph, pw = picture.shape
    expect = np.zeros((H, W), dtype=bool)
    for r in range(H):
        y = (miny + r * pixel) / 12700000.0
        v = ph - 1 - int(np.floor((y - y0) * dpi))
        if v < 0 or v >= ph:
            continue
        xs = (minx + np.arange(W) * pixel) / 12700000.0
        u = np.floor((xs - x0) * dpi).astype(int)
        ok = (u >= 0) & (u < pw)
        expect[r, ok] = picture[v, u[ok]]
    diff = (image != expect) & known
    eroded = diff.copy()
    eroded[1:, :] &= diff[:-1, :]
    eroded[:-1, :] &= diff[1:, :]
    eroded[:, 1:] &= diff[:, :-1]
    eroded[:, :-1] &= diff[:, 1:]
    eroded[0, :] = eroded[-1, :] = False
    eroded[:, 0] = eroded[:, -1] = False
    # the raster engine places stamps by its own rounding (an odd stamp one
    # pixel left of centre), which a turned or mirrored frame sees on the
    # other side: where that meets gerbv's picture sampled at another pixel
    # size, a pixel or two of a frame may stay after the erosion
    if eroded.sum() > 2 or (name != '-' and not image.any()):
        bad += 1
        sys.stderr.write('frame %s writer %d differs at %d pixels\n' % (name, writer, int(eroded.sum())))
print(frames, bad)
)PY";

TEST_F(AoiBatch, FramesDecodedInEveryOrientationShowTheLayerAsGerbvDrawsIt)
{
    if (!gerbv_test::available())
        GTEST_SKIP() << "gerbv or ImageMagick is missing";
    frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 400\nFRAME_HEIGHT = 300\n"
                                                    "[Resolutions-Magnifications]\nMAG_10 = 300\n");
    ASSERT_EQ(file_open_design(state, (board + "/demo.pcb").c_str()), 1);
    const std::string gbr = root + "top.gbr";
    cmd_macro_exec(state, 10187, 0, 1, 0, 0, 0, "");
    cmd_macro_exec(state, 11072, 0, -1, 0, 0, 0, gbr.c_str());
    ASSERT_TRUE(path_exists(gbr.c_str()));
    // 300 dpi from (-0.5, -0.5) inch, 6 x 5 inches; lit where there is copper
    const std::string png = root + "top.png", picture = root + "top.pgm";
    ASSERT_EQ(std::system((std::string(KORVEL_GERBV) + " -x png -D 300 -O -0.5x-0.5 -W 6x5 -B 0 -b '#000000' " +
                           "-f '#FFFFFFFF' -o '" + png + "' '" + gbr + "' 2>/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((std::string(KORVEL_MAGICK) + " '" + png + "' -colorspace Gray -depth 8 '" + picture + "'")
                              .c_str()),
              0);

    job_file("demo.job", board + "/demo.pcb");
    ASSERT_EQ(aoi_tables_load(), 1);
    ASSERT_EQ(aoi_job_read("demo.job"), 1);
    AoiLayer* layer = aoi_job_layer_at(aoi_job(), 1);  // Top
    ASSERT_NE(layer, nullptr);
    std::strcpy(layer->nc_layer, "None");
    auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(layer->scan_areas->first)->record);
    std::string input = picture + "\n-0.5 -0.5 300 ";
    std::int32_t pixel = 0, fw = 0, fh = 0;
    int frames = 0;
    for (int writer = 0; writer < 9; ++writer) {
        layer->rotation = writer % 3;
        layer->mirror = writer / 3;
        const Box rect{200 * aoi_test::kMil, 2400 * aoi_test::kMil, 2200 * aoi_test::kMil, 900 * aoi_test::kMil};
        aoi_frames_clear(area->frames);
        area->rect = rect;
        aoi_scan_area_set_origin(layer, area, rect.minx, rect.maxy, rect.maxx, rect.miny);
        ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
        char relative[kPathSize];
        ASSERT_EQ(aoi_output_layer(layer, state, "orient", writer + 1, "2v50", relative), 1) << writer;
        aoi_output_state()->layer = layer;
        aoi_frame_size_db(&pixel, &fw, &fh);
        if (writer == 0)
            input += std::to_string(pixel) + "\n";
        const bool turned = layer->rotation != 0;
        RasterBitmap* b = nullptr;
        ASSERT_EQ(rst_bitmap_create(&b, pixel, turned ? fh : fw, turned ? fw : fh), 0);
        const int W = rst_bitmap_columns(b), H = rst_bitmap_rows(b);
        rst_free_bitmap(&b);
        const std::string dir = out + "/orient/" + std::to_string(writer + 1) + "/2v50/";
        AOI_FOR_EACH(AoiFrame, f, area->frames) {
            char name[64];
            std::snprintf(name, sizeof name, "01%03d%03d.BMR", f->col, f->row);
            const std::string path = dir + name;
            input += (path_exists(path.c_str()) ? path : std::string("-")) + " " + std::to_string(f->rect.minx) +
                     " " + std::to_string(f->rect.miny) + " " + std::to_string(W) + " " + std::to_string(H) + " " +
                     std::to_string(writer) + "\n";
            ++frames;
        }
    }
    EXPECT_EQ(frames, 48);  // 2 x 2 frames turned 0, 2 x 3 turned 90 degrees
    const std::vector<double> answer = aoi_test::oracle(kAoiFrameOracle, input);
    ASSERT_EQ(answer.size(), 2u) << input;
    EXPECT_EQ(answer[0], 48);
    EXPECT_EQ(answer[1], 0);
}

// A pad, a track and a polygon of known size, each on a layer of its own:
// the etch factor's magnitude grows every shape by that many mils across.
class AoiEtch : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        frame_test::write_file(home.file("camtek.ini"), "[Resolutions-Magnifications]\nMAG_10 = 1000\n");
        frame_test::write_file(home.file("boardshop.ini"), "[Camtek]\ncamtek_output_dir=" + home.path() + "aoi\n");
        ASSERT_EQ(path_create_dir((home.path() + "aoi").c_str()), 1);
        LayerRec* layers[3];
        for (int n = 0; n < 3; ++n) {
            layers[n] = lyr_find(state->current_list, n);
            layers[n]->type = 0;
        }
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRound, 1, 100 * kMil, 0, 0.0, nullptr, nullptr),
                  kRound);
        ASSERT_NE(pad_create(state, dsn_pad_list(state), 300 * kMil, 300 * kMil, layers[0], kRound, nullptr, 1),
                  nullptr);
        DrawAttr line{layers[1], -1, 0x80, 20 * kMil};
        ListHead* v = vtx_list_new();
        vtx_append(v, 100 * kMil, 700 * kMil, 0);
        vtx_append(v, 400 * kMil, 700 * kMil, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &line, nullptr, 1), nullptr);
        DrawAttr poly{layers[2], -1, 0, 0};
        ListHead* ring = vtx_list_new();
        for (auto [x, y] : {std::pair{600, 600}, {800, 600}, {800, 800}, {600, 800}, {600, 600}})
            vtx_append(ring, x * kMil, y * kMil, 0);
        ASSERT_NE(itm_add_poly(state, dsn_item_list(state), ring, &poly, 1, 0, nullptr, 1), nullptr);
        ASSERT_EQ(aoi_tables_load(), 1);
    }
    void TearDown() override
    {
        aoi_tables_free();
        *aoi_output_state() = AoiOutputState{};
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // the copper pixels of the one frame over the design layer's shape
    double copper(int design_layer, float etch)
    {
        AoiLayer* l = aoi_layer_new();
        l->number = 1;
        l->design_layer = design_layer;
        l->resolution = 10;
        l->etch = etch;
        std::strcpy(l->nc_layer, "None");
        AoiScanArea* area = aoi_area_new();
        area->number = 1;
        area->rect = Box{0, 1000 * kMil, 1000 * kMil, 0};
        aoi_scan_area_set_origin(l, area, 0, 1000 * kMil, 1000 * kMil, 0);
        plist_push(l->scan_areas, area);
        EXPECT_EQ(aoi_scan_area_tile(l, area), 1);
        char relative[kPathSize];
        EXPECT_EQ(aoi_output_layer(l, state, "etch", 1, "2v50", relative), 1);
        const auto* f = static_cast<const AoiFrame*>(static_cast<PtrNode*>(area->frames->first)->record);
        const double pixels = double(f->fill_percent) * 1024 * 1280 / 100;
        aoi_layer_free(l);
        return pixels;
    }
    static constexpr std::int32_t kMil = aoi_test::kMil;
    static constexpr int kRound = 10;
};

TEST_F(AoiEtch, TheEtchFactorGrowsEveryShapeByItsSize)
{
    // one pixel a mil (1000 dpi); square mils as drawn and grown by 10 mils
    // a side (an etch factor of 20 mils)
    const double pi = 3.141592653589793;
    const struct {
        const char* name;
        int layer;
        double area, grown;
    } cases[] = {
        {"pad of 100", 0, pi * 50 * 50, pi * 60 * 60},
        {"track 20 x 300, round ends", 1, 300 * 20 + pi * 10 * 10, 300 * 40 + pi * 20 * 20},
        {"square of 200", 2, 200 * 200, 220 * 220 - 100 * (4 - pi)},
    };
    for (const auto& c : cases) {
        const double plain = copper(c.layer, 0.0f);
        EXPECT_NEAR(plain, c.area, 0.01 * c.area) << c.name;
        for (float etch : {-20.0f, 20.0f})
            EXPECT_NEAR(copper(c.layer, etch) - plain, c.grown - c.area, 0.1 * (c.grown - c.area))
                << c.name << " " << etch;
        // a factor below a millionth of a mil grows nothing
        EXPECT_EQ(copper(c.layer, 0.0000005f), plain) << c.name;
    }
}

}  // namespace
