// The current aperture: the table index that new drawing uses, held in both
// drawing-attribute records (the Symbol editor reads DrawAttrEx).
#include "aperture/aperture.h"
#include "frame/frame.h"

int apt_current_dcode(AppState* app)
{
    if (!app)
        return -1;
    if (app->current_editor == kEditorSymbol)
        return app->attr_ex ? app->attr_ex->dcode : -1;
    return app->attr ? app->attr->dcode : -1;
}

int apt_set_current(AppState* app, int index)
{
    if (!app)
        return 0;
    // choosing an aperture switches drawing from a line width to it
    if (app->attr) {
        app->attr->dcode = index;
        app->attr->width = -1;
    }
    if (app->attr_ex) {
        app->attr_ex->dcode = index;
        app->attr_ex->width = -1;
    }
    return 1;
}
