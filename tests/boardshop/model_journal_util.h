// A state whose design editors journal their edits, for the undo tests.
#pragma once

#include "frame/frame.h"
#include "model/model.h"

#include "cmd_test_util.h"

namespace model_test {

inline AppState* journal_state(const char* name)
{
    AppState* s = cmd_test::make_state(name);
    app_editor_docs_create(s);
    s->design = app_design();
    s->settings->undo_on = 1;
    undo_init(s);
    undo_set_recording(1);
    return s;
}

}  // namespace model_test
