// Dialog templates of the Macro menu's commands: the record comment dialog.
#include "macro/macro.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the comment dialog and registers it, then calls the registration of the debugger's and
// the boxes' templates, so one call covers the three sets.
DialogTemplate macro_comment_dialog()
{
    DialogTemplate t;
    t.name = "MacroCommentDlg";
    t.caption = "Macro Comment...";
    t.cx = 260;
    t.cy = 120;
    // ES_WANTRETURN makes Enter start a new line in the field instead of pressing the default OK
    // button.
    t.items = {
        res_item(-1, "STATIC", "Enter comment:", 8, 6, 100, 8),
        res_item(503, "EDIT", "", 8, 18, 244, 72,
                 ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 70, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 140, 98, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_macro_templates()
{
    register_dialog_template(macro_comment_dialog());
    res_register_macro_debug_templates();
    res_register_macro_box_templates();
}
