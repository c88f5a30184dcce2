// The sample board examples/demo.pcb: opened the way File Open opens a design
// (after the program's start-up font), it saves back byte for byte, and its
// composite exports as one RS-274-X image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/font.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"

namespace {

class DesignDemo : public design_test::StartedDesign {};

// 1 when the board read holds what a byte-for-byte save needs: aperture
// texts, custom apertures and nets.
int ddemo_stores_built(AppState* s)
{
    char text[512] = "";
    Aperture* first = s->apertures ? apt_table_get(s->apertures, 0) : nullptr;
    if (first && !apt_table_entry_undefined(s->apertures, 0))
        apt_text(first, text, 3, 3);
    return text[0] != 0 && dsn_cap_list(s, 0) && dsn_cap_list(s, 0)->first && net_first(s);
}

TEST_F(DesignDemo, SampleBoardSavesBackByteForByte)
{
    const std::string path = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
    std::string original = frame_test::read_file(path);
    ASSERT_FALSE(original.empty());
    // the sample holds no toolbar record (opening it leaves the toolbar as
    // the program's start showed it); a save writes whether it is shown
    const std::size_t bars = original.find("\nSTATUSBAR 1\n");
    ASSERT_NE(bars, std::string::npos);
    original.insert(bars + 13, "TOOLBAR 0 \n");
    app_job_reset(state);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    std::string saved = design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "demo.pcb"), 0); });
    // KORVEL_DEMO_RESAVED names a file that receives the text saved, to see
    // where a changed writer differs from the sample
    if (const char* resaved = std::getenv("KORVEL_DEMO_RESAVED"))
        frame_test::write_file(resaved, saved);

    // what the board holds, whichever stores are built
    EXPECT_NE(comp_find(comp_list(state), 0), nullptr);
    EXPECT_NE(lyr_find_existing(state->lists[0], 6), nullptr);
    ASSERT_TRUE(ddemo_stores_built(state)) << "the board's aperture texts, custom apertures or nets were lost";
    EXPECT_EQ(saved, original);
}

// The board's composite of copper and mask, a clear background with the
// mask layer clear, exported in RS-274-X: one positive image with one body
// per layer, which gerbv reads without a complaint.
TEST_F(DesignDemo, CompositeExportsAsOneImageThatGerbvReads)
{
    if (std::string(KORVEL_GERBV).empty())
        GTEST_SKIP() << "gerbv missing";
    const std::string path = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
    app_job_reset(state);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    Composite* c = comp_find(comp_list(state), 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(comp_background(c), -1);
    Settings* s = state->settings;
    const OutputFormats formats = s->formats;
    const char eob = s->export_eob[0];
    const int cr = s->export_cr, modal = s->export_modal[0], comments = s->export_hdr_comments;
    s->formats.type[0] = 1;
    s->formats.unit[0] = 0;
    s->formats.zero[0] = 0;
    s->formats.mode[0] = 0;
    s->formats.integer_digits[0] = 2;
    s->formats.decimal_digits[0] = 3;
    s->export_eob[0] = '*';
    s->export_cr = 1;
    s->export_modal[0] = 1;
    s->export_hdr_comments = 0;
    gbr_writer_export_reset();
    std::string out = home.file("demo_composite.gbr");
    int r = gbr_export_sr274x(state, comp_layer_number(comp_layer_first(c)), 0, out.c_str(), 0);
    s->formats = formats;
    s->export_eob[0] = eob;
    s->export_cr = cr;
    s->export_modal[0] = modal;
    s->export_hdr_comments = comments;
    ASSERT_EQ(r, 0);
    std::string text = frame_test::read_file(out);
    EXPECT_NE(text.find("%IPPOS*%"), std::string::npos) << text;
    std::size_t mask = text.find(std::string("%LN") + lyr_name(lyr_find_existing(state->current_list, 3)));
    ASSERT_NE(mask, std::string::npos) << text;
    EXPECT_LT(text.find(std::string("%LN") + lyr_name(lyr_find_existing(state->current_list, 0))), mask);
    EXPECT_NE(text.find("%LPC*%", mask), std::string::npos);
    std::string png = home.file("demo_composite.png"), err = home.file("demo_composite.stderr");
    std::string cmd = std::string(KORVEL_GERBV) + " -x png -D 50 -o '" + png + "' '" + out + "' 2> '" + err + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(frame_test::read_file(err), "");
}

}  // namespace
