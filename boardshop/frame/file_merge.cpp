// File Merge: a design file read into a footprint named after the file and
// placed as a component at a point; in refresh mode an existing footprint
// is read again from the file, its old contents kept aside until the read
// succeeded.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "model/model.h"

namespace {

constexpr char kMergeCaption[] = "File Merge";

// Moves the contents of one footprint into the other and back: the lists,
// anchor, box and heights change places, while each record keeps what makes
// it itself (its name, its shared flag and the count of its users).
void merge_swap_contents(AppState* state, FootprintDef* a, FootprintDef* b)
{
    char name_a[sizeof a->name], name_b[sizeof b->name];
    std::memcpy(name_a, a->name, sizeof name_a);
    std::memcpy(name_b, b->name, sizeof name_b);
    const std::uint8_t shared_a = a->shared, shared_b = b->shared;
    const std::int32_t users_a = a->use_count, users_b = b->use_count;
    lib_fp_exchange(state, a, b);
    std::memcpy(a->name, name_a, sizeof name_a);
    std::memcpy(b->name, name_b, sizeof name_b);
    a->shared = shared_a;
    b->shared = shared_b;
    a->use_count = users_a;
    b->use_count = users_b;
}

// Reads the file again into an existing footprint. The old contents wait in
// a scratch footprint and come back when the read fails. 1 when it failed.
int merge_refresh(AppState* state, LibList* library, FootprintDef* footprint, const char* name, std::FILE* f)
{
    LibList* scratch = lib_scratch_new("tempFps");
    FootprintDef* saved = scratch ? lib_fp_create(scratch, "CopyFp") : nullptr;
    if (saved)
        merge_swap_contents(state, footprint, saved);
    lib_fp_clear(state, library, footprint, 0);
    int failed = dsn_merge(state, name, f, footprint) != 0;
    if (failed) {
        lib_fp_clear(state, library, footprint, 0);
        if (saved)
            merge_swap_contents(state, footprint, saved);
    }
    if (scratch)
        lib_scratch_free(state, scratch);
    cmp_users_update(state, footprint);
    return failed;
}

}  // namespace

int file_merge(AppState* state, int x, int y, int mode, const char* path)
{
    if (!state || !path)
        return 0;
    if (!path_exists(path)) {
        char text[kPathSize + 128];
        str_format(text, sizeof text,
                   "%.260s\nThis file cannot be found.\nMake sure that the correct path and filename are given.", path);
        ui_message_box(state, text, kMergeCaption);
        return 0;
    }
    if (dsn_has_step_repeat(state, path)) {
        ui_message_box(state,
                       "Cannot merge in PCB which contains Step and Repeat data.\nUse Edit|Change|Explode|Panel.\n"
                       "Operation aborted.",
                       kMergeCaption);
        if (state->command)
            state->command->done = 1;
        return 0;
    }
    undo_push_recording(0);
    char name[kPathSize];
    path_name_ext(path, name);
    fp_name_cut(name);
    LibList* library = dsn_footprints(state);
    FootprintDef* footprint = library ? lib_footprint_find(library, name) : nullptr;
    int failed = 0;
    if (std::FILE* f = std::fopen(path, "r")) {
        ui_cursor_wait();
        ui_flash(state, "Merging %s", path);
        if (!footprint) {
            footprint = library ? lib_fp_create(library, name) : nullptr;
            if (footprint) {
                footprint->shared = 1;
                failed = dsn_merge(state, name, f, footprint) != 0;
                // a part the failed read left empty would be placed by the
                // next merge of the file without reading it: it goes again
                if (failed) {
                    lib_fp_delete(state, library, footprint, 1);
                    footprint = nullptr;
                }
            } else {
                failed = 1;
            }
        } else if (mode == 10) {
            failed = merge_refresh(state, library, footprint, name, f);
        }
        if (failed)
            ui_message_box(state, "Failed on Reading PCB file, Operation aborted", kMergeCaption);
        std::fclose(f);
        ui_flash_close(state);
        mc_update_layerbar();
        mc_update_dcodebar(state);
        ui_indicators_refresh(state);
        ui_cursor_arrow();
        if (state->settings)
            state->settings->modified[kEditorCam] = 1;
    }
    int placed = 0;
    if (footprint && !failed) {
        double rotation = state->session ? state->session->angles[0] : 0.0;
        Component* c = cmp_create(state, dsn_component_list(state), footprint, x, y, rotation, 0,
                                  lib_fp_pins(footprint), nullptr);
        if (c) {
            // the placed part carries its own copies of the merged pads and
            // graphics, as every placed shared part does
            cmp_unshare_pads(state, c);
            cmp_replace_graphics(state, c, lib_fp_graphics(footprint));
            draw_component(state, c, 0);
            placed = 1;
        }
    }
    undo_pop_recording();
    return placed;
}
