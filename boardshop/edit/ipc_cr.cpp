// The IPC record-end switch (set_ipc_cr@, posted by the Preferences dialog's
// "Use C/R on Export IPC " box): 0 pads every IPC record to an 80-column card
// with no line end, any other value ends each record with a line end. The
// value is stored as given and saved as the design's "IPC_CR" setting.
#include "edit/edit.h"
#include "frame/frame.h"

int pref_set_ipc_cr(AppState* app, int value)
{
    if (!app || !app->settings)
        return 0;
    app->settings->ipc_cr = value;
    // marked even when the value did not change
    app_mark_modified(app);
    return 1;
}
