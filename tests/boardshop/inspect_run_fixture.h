// A job set-up on a small design for the tests of the step-and-repeat
// command, the value dialogs, the output run, the resend dialog and the job
// report: camtek.ini and the settings file in a private program folder, the
// four inspection directories, and a New Job started through command 670.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "plat/plat.h"

#include "design_fixture.h"
#include "inspect_test_util.h"

namespace aoi_run_test {

using aoi_test::kMil;

constexpr int kJobLayer = 103, kJobOutput = 104, kJobReport = 106, kJobClose = 107, kJobSr = 121;
constexpr int kExitOk = 701, kExitSave = 702, kExitNoSave = 703, kExitRestart = 704, kExitStatus = 705;

class Job : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        aoi_setup_state_reset();
        state->current_editor = kEditorCam;
        pcb = home.path() + "panel.pcb";
        std::strcpy(state->file_names[kEditorCam], pcb.c_str());
        frame_test::write_file(home.file("camtek.ini"), camtek_ini);
        jobs = home.path() + "jobs/";
        out = home.path() + "out";
        std::string s = "[Camtek]\ncamtek_sharename=\\\\aoi\\share\ncamtek_def_layup=foil\n"
                        "camtek_def_machinetype=artwork\n";
        const char* keys[] = {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"};
        const char* dirs[] = {"aoi", "jobs", "pcb", "out"};
        for (int i = 0; i < 4; ++i) {
            const std::string d = home.path() + dirs[i];
            path_create_dir(d.c_str());
            s += std::string(keys[i]) + "=" + d + "\n";
        }
        frame_test::write_file(path_settings_file(), s + settings_extra);
        const char* names[] = {"Top", "Inner", "Bottom", "Drill"};
        for (int n = 0; n < 4; ++n)
            lyr_change_name(lyr_find(state->current_list, n), names[n]);
        lyr_put_type(lyr_find(state->current_list, 3), 21);
        state->command->id = 670;
        state->command->done = 1;
    }
    void TearDown() override
    {
        aoi_tables_free();
        aoi_setup_state_reset();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a line of the top layer from (x1, y1) to (x2, y2), in mils
    void line(int x1, int y1, int x2, int y2, int layer = 0)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1 * kMil, y1 * kMil, 0);
        vtx_append(v, x2 * kMil, y2 * kMil, 0);
        DrawAttr attr{lyr_find(state->current_list, layer), -1, 0, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // one event of New Job (670), or of Old Job with job kind 1, as the
    // command dispatch gives it
    void event(int ev, int job_kind = 0) { cmd_util_camteknew(state, 0, 0, ev, job_kind); }
    void expect_new_job() { plat::expect_file("Create a job", {jobs + "panel.job"}); }
    std::vector<std::string> boxes()
    {
        std::vector<std::string> v;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                v.push_back(e.caption + ": " + e.text);
        return v;
    }
    static std::vector<std::string> lines(plat::HWND dlg, int id)
    {
        std::vector<std::string> v;
        const int n = int(plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = "";
            plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, plat::WPARAM(i), plat::LPARAM(text));
            v.push_back(text);
        }
        return v;
    }
    static bool checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }
    // a notification of the control as the dialog gets it
    static plat::UiAction notify(int id, int code)
    {
        return plat::ui::call([id, code](plat::HWND dlg) {
            plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(id, code),
                              plat::LPARAM(plat::GetDlgItem(dlg, id)));
        });
    }
    std::string camtek_ini = "[Runtime Parameters]\na=[N]5,6\n";
    std::string settings_extra;
    std::string pcb, jobs, out;
};

}  // namespace aoi_run_test
