// The design's component and loose-via lists: Design words 5 and 29.
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kDsnComponents = 5;
constexpr int kDsnVias = 29;

}  // namespace

ListHead* dsn_components(AppState* app)
{
    return app && app->design ? static_cast<ListHead*>(app->design->words[kDsnComponents]) : nullptr;
}

ListHead* dsn_vias(AppState* app)
{
    return app && app->design ? static_cast<ListHead*>(app->design->words[kDsnVias]) : nullptr;
}
