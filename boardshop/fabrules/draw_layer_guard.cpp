// The guards of the drawing commands on the current drawing layer: a
// reference layer takes no new data, an NC data layer no drawn data. Their
// refusals are numbered messages of module 642, shown unless a macro plays.
#include "fabrules/fabrules.h"

#include "frame/frame.h"
#include "model/records.h"

namespace {

constexpr int kGuardMsgModule = 642;
constexpr int kGuardLayerNc = 21;     // layer type of NC data
constexpr std::uint8_t kGuardRef = 2;  // layer status Ref

LayerRec* guard_layer(AppState* app)
{
    if (app->current_editor == kEditorSymbol)
        return app->attr_ex ? app->attr_ex->layer : nullptr;
    return app->attr ? app->attr->layer : nullptr;
}

void guard_show(AppState* app, int number)
{
    if (app && app->command && app->command->macro_running)
        return;
    int help = 0;
    const char* text = msg_get(kGuardMsgModule, number, &help, nullptr, nullptr);
    msg_show(text ? text : "", kSeverityWarning, help);
}

}  // namespace

int draw_layer_is_ref(AppState* app)
{
    LayerRec* layer = guard_layer(app);
    if (!layer || layer->status != kGuardRef)
        return 0;
    guard_show(app, 3);
    return 1;
}

int draw_layer_not_nc(AppState* app)
{
    if (app->current_editor == kEditorPart || app->current_editor == kEditorCap)
        return 1;
    LayerRec* layer = guard_layer(app);
    return !layer || layer->type != kGuardLayerNc ? 1 : 0;
}

int draw_layer_message(int selector)
{
    if (selector != 0 && selector != 1)
        return 0;
    guard_show(app_state_current(), selector + 1);
    return 1;
}
