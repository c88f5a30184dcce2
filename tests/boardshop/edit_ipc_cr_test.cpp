// The IPC record-end switch: set_ipc_cr@ stores its value as given, saves it
// as "IPC_CR n" and marks the design modified every time; a job starts with
// it on and a settings line "IPC_CR 0" turns it off.
#include <string>

#include "design/design.h"

#include "design_test_util.h"
#include "edit_add_fixture.h"

namespace {

class EditIpcCr : public edit_add_test::Fixture {
protected:
    std::string settings_text()
    {
        return design_test::written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write_settings(state, f), 0); });
    }
};

TEST_F(EditIpcCr, MacroStoresTheValueMarksModifiedAndSaves)
{
    struct Case {
        const char* macro;
        int stored;
        const char* saved;
    } cases[] = {
        {"set_ipc_cr@ 5\n", 5, "\nIPC_CR 5\n"},
        {"set_ipc_cr@ 5\n", 5, "\nIPC_CR 5\n"},  // the same value still marks the design
        {"set_ipc_cr@ 0\n", 0, "\nIPC_CR 0\n"},
        {"set_ipc_cr@ 1\n", 1, "\nIPC_CR 1\n"},
    };
    for (const Case& k : cases) {
        app_clear_modified(state, kEditorCam);
        play(k.macro);
        EXPECT_EQ(state->settings->ipc_cr, k.stored) << k.macro;
        EXPECT_EQ(app_is_modified(state, kEditorCam), 1) << k.macro;
        EXPECT_NE(settings_text().find(k.saved), std::string::npos) << k.macro;
    }
}

TEST_F(EditIpcCr, JobDefaultIsOnAndASettingsLineTurnsItOff)
{
    state->settings->ipc_cr = 0;
    app_job_defaults(state);
    EXPECT_EQ(state->settings->ipc_cr, 1);
    std::FILE* f = design_test::stream_of("IPC_CR 0\n*END_SETTINGS\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_read_settings(state, f), 0);
    std::fclose(f);
    EXPECT_EQ(state->settings->ipc_cr, 0);
}

}  // namespace
