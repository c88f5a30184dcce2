// A part library read with a layer map (its layers onto the design's mirror
// partners or by type), and the library items the CAM, NC and Panel editors
// add with: chosen by "openlibitem@", forgotten before their slot empties
// or when they are deleted.
#include <gtest/gtest.h>

#include <string>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

class DesignLibCurrent : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        dsn_item_writer_reset();
        layers = state->lists[0];
        // 0 Top and 1 Bottom mirror each other; 2 and 3 are Graphic
        const int types[] = {0, 3, 4, 4};
        for (int n = 0; n < 4; ++n)
            lyr_put_type(lyr_find(layers, n), types[n]);
        layer(0)->partner = layer(1);
        layer(1)->partner = layer(0);
    }
    void TearDown() override
    {
        state->current_editor = kEditorCam;
        state->part_library_slot = 0;
        for (int slot = 1; slot < 3; ++slot)
            lib_fp_list_clear(state, dsn_footprint_list(state, slot));
        dsn_free_load_maps(state);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(layers, n); }
    LibList* parts(int slot) { return dsn_footprint_list(state, slot); }
    // "x@layer" of the part's pads
    static std::string pad_layers(FootprintDef* fp)
    {
        std::string out;
        for (auto* p = fp ? static_cast<PadNode*>(fp->pads->first) : nullptr; p; p = pad_next_raw(p))
            out += std::to_string(pad_location(p).x) + "@" + std::to_string(lyr_number(pad_layer(p))) + " ";
        return out;
    }
    ListHead* layers = nullptr;
    frame_test::TempDir dir;
};

// Pads on Top, Bottom and the second Graphic layer: mapped, Top and Bottom
// change places and the Graphic pad goes to the first Graphic layer; read
// plainly they stay. The map is gone afterwards.
TEST_F(DesignLibCurrent, MappedPartLibraryGoesToPartnersAndByType)
{
    FootprintDef* fp = lib_fp_create(parts(1), "PADDY");
    ASSERT_NE(fp, nullptr);
    pad_create(state, fp->pads, 100, 0, layer(0), 0, nullptr, 0);
    pad_create(state, fp->pads, 200, 0, layer(1), 0, nullptr, 0);
    pad_create(state, fp->pads, 300, 0, layer(3), 0, nullptr, 0);
    const std::string path = dir.file("pads.lib");
    ASSERT_EQ(mc_saveaslib(state, 2, 1, path.c_str()), 1);
    lib_fp_list_clear(state, parts(1));

    ASSERT_EQ(mc_lib_setextpartlib_wmap(state, 1, 0, path.c_str()), 1);
    EXPECT_EQ(pad_layers(lib_footprint_find(parts(1), "PADDY")), "100@1 200@0 300@2 ");
    EXPECT_EQ(std::string(lib_fp_list_name(parts(1))), path);
    EXPECT_EQ(dsn_layermap_active(), 0);
    EXPECT_EQ(lyr_max_number(layers), 3);  // no layer was made

    ASSERT_EQ(mc_lib_setextlib(state, 2, 2, 0, path.c_str()), 1);
    EXPECT_EQ(pad_layers(lib_footprint_find(parts(2), "PADDY")), "100@0 200@1 300@3 ");
}

// Loading a library leaves the window's composite view, D-code highlight
// and graphics-off switch as the user had them, though the file is first
// read through with the job set aside.
TEST_F(DesignLibCurrent, ALibraryLoadKeepsTheViewSwitchesAsTheyWere)
{
    lib_fp_create(parts(1), "KEPT");
    const std::string path = dir.file("kept.lib");
    ASSERT_EQ(mc_saveaslib(state, 2, 1, path.c_str()), 1);
    lib_fp_list_clear(state, parts(1));
    Settings* st = state->settings;
    st->composite_view = 1;
    st->highlight = 1;
    st->graphics_off = 1;
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 0, path.c_str()), 1);
    EXPECT_NE(lib_footprint_find(parts(1), "KEPT"), nullptr);
    EXPECT_EQ(st->composite_view, 1);
    EXPECT_EQ(st->highlight, 1);
    EXPECT_EQ(st->graphics_off, 1);
    st->composite_view = st->highlight = st->graphics_off = 0;
}

// "openlibitem@" in the CAM editor: a part of the current part slot, a CAP
// of the current CAP slot; in the Panel editor a CAP; an unknown name
// changes nothing. Emptying the slot or deleting the item forgets it.
TEST_F(DesignLibCurrent, EditorsCurrentItemsAreChosenAndForgotten)
{
    state->current_editor = kEditorCam;
    state->part_library_slot = 1;
    FootprintDef* part = lib_fp_create(parts(1), "CP");
    ASSERT_NE(part, nullptr);
    CapRec* cap = cap_add(dsn_cap_list(state, cap_current_library()), "CAPA");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(mc_openlibitem(state, 2, "CP"), 1);
    EXPECT_EQ(mc_openlibitem(state, 1, "CAPA"), 1);
    EXPECT_EQ(mc_openlibitem(state, 2, "NOPE"), 0);
    EXPECT_EQ(lib_current_part(kEditorCam), part);
    EXPECT_EQ(lib_current_cap(kEditorCam), cap);
    EXPECT_EQ(lib_current_part(kEditorNc), nullptr);
    state->current_editor = kEditorPanel;
    EXPECT_EQ(mc_openlibitem(state, 1, "CAPA"), 1);
    EXPECT_EQ(mc_openlibitem(state, 2, "CP"), 0);  // the Panel editor places no parts
    EXPECT_EQ(lib_current_cap(kEditorPanel), cap);
    EXPECT_EQ(lib_current_part(kEditorPanel), nullptr);

    // "Library" into the part's slot: the part is freed, and forgotten first
    const std::string path = dir.file("empty.lib");
    lib_fp_create(parts(2), "OTHER");
    ASSERT_EQ(mc_saveaslib(state, 2, 2, path.c_str()), 1);
    state->current_editor = kEditorCam;
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 0, path.c_str()), 1);
    EXPECT_EQ(lib_current_part(kEditorCam), nullptr);
    EXPECT_EQ(lib_current_cap(kEditorCam), cap);

    // deleting the CAP forgets it in every editor
    ASSERT_EQ(mc_deletelibitem(state, cap_current_library(), "CAPA"), 1);
    EXPECT_EQ(lib_current_cap(kEditorCam), nullptr);
    EXPECT_EQ(lib_current_cap(kEditorPanel), nullptr);
}

// A job reset frees the design's own parts, CAPs and symbols: the editors
// forget them as current items; an external library's part stays current.
TEST_F(DesignLibCurrent, JobResetForgetsTheDesignsOwnCurrentItems)
{
    state->current_editor = kEditorCam;
    state->part_library_slot = 0;
    ASSERT_NE(lib_fp_create(parts(0), "OWN"), nullptr);
    ASSERT_NE(cap_add(dsn_cap_list(state, 0), "OWNCAP"), nullptr);
    const int cap_slot = cap_current_library();
    cap_set_current_library(0);
    EXPECT_EQ(mc_openlibitem(state, 2, "OWN"), 1);
    EXPECT_EQ(mc_openlibitem(state, 1, "OWNCAP"), 1);
    state->current_editor = kEditorNc;
    state->part_library_slot = 1;
    FootprintDef* external = lib_fp_create(parts(1), "EXT");
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(mc_openlibitem(state, 2, "EXT"), 1);
    ASSERT_NE(lib_current_part(kEditorCam), nullptr);
    ASSERT_NE(lib_current_cap(kEditorCam), nullptr);

    state->current_editor = kEditorCam;  // a job reset runs in the CAM editor
    app_job_reset(state);
    EXPECT_EQ(lib_current_part(kEditorCam), nullptr);
    EXPECT_EQ(lib_current_cap(kEditorCam), nullptr);
    EXPECT_EQ(lib_current_part(kEditorNc), external);
    cap_set_current_library(cap_slot);
}

}  // namespace
