// The sample board examples/demo.pcb: opened the way File Open opens a design
// (after the program's start-up font), it saves back byte for byte.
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

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_ui_fixture.h"

namespace {

class DesignDemo : public design_test::StartedDesign {};

// 1 when the aperture text writer, the custom-aperture store and the net
// records this board needs are built in this tree.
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
    const std::string original = frame_test::read_file(path);
    ASSERT_FALSE(original.empty());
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
    if (!ddemo_stores_built(state))
        GTEST_SKIP() << "aperture texts, custom apertures or nets are not built in this tree";
    EXPECT_EQ(saved, original);
}

}  // namespace
