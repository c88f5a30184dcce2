// The centroid layer: a new Graphic layer "Centroid" with a target flash at
// the centre of every placed component (and of its step-and-repeat copies).
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

#include <cstdio>

namespace {

// Builds one new layer and puts a flash on it at the middle of each component's extents, walking
// the design's component list once. The high flag bit marks components already handled, so it is
// cleared on every component before and after the walk. During macro replay the layer is made
// without redraw or message.
constexpr int kGraphicLayer = 4;
constexpr int kCentroidAptTarget = 4;
// At 60 mils, one mil is 12700 database units.
constexpr std::int32_t kTargetSize = 762000;  // 60 mils

void unmark_all(AppState* app)
{
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        cmp_unhighlight(c);
}

}  // namespace

int cmp_centroid_layer(AppState* app, int include_copies)
{
    if (!app)
        return 0;
    LayerRec* layer = lyr_new_last(app->current_list);
    if (!layer)
        return 0;
    lyr_put_type(layer, kGraphicLayer);
    lyr_change_name(layer, "Centroid");
    lyr_change_status(layer, 0);

    int dcode = apt_table_find_or_add_shape(app->apertures, kCentroidAptTarget, kTargetSize, 0, 0.0, "", nullptr);
    // A mark left from an earlier highlight would make the loop skip that component.
    unmark_all(app);
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        if (c->flags & 0x80)
            continue;
        c->flags = rec_flag_set_high(c->flags);
        Box box;
        cmp_pins_extents(&box, app, c);
        // each halving truncated toward zero
        auto cx = std::int32_t((std::int64_t(box.minx) + box.maxx) / 2);
        // The sum is taken in 64 bits because two coordinates of 1.5e9 add up to 3e9, beyond a
        // 32-bit integer.
        auto cy = std::int32_t((std::int64_t(box.miny) + box.maxy) / 2);
        int reg = 0;
        ListHead* pads = pad_list_of_editor(app, &reg);
        pad_create(app, pads, cx, cy, layer, dcode, nullptr, reg);
        if (!include_copies)
            continue;
        std::int32_t offset[2];
        // Passing o back in resumes the search, and each offset moves the component's centre to
        // one copy.
        for (SrOffset* o = app_sr_next_offset(c->group, offset, nullptr); o;
             o = app_sr_next_offset(c->group, offset, o))
            pad_create(app, design_pads(app), cx + offset[0], cy + offset[1], layer, dcode, nullptr, 1);
    }
    unmark_all(app);

    if (app->command && app->command->macro_running)
        return 1;
    ui_redraw_view(app);
    char label[64];
    lyr_label(layer, label);
    char copies[80] = "";
    if (app_sr_count() > 0)
        std::snprintf(copies, sizeof copies, "\nStep and Repeated components %s included.",
                      include_copies ? "were" : "were not");
    char text[200];
    std::snprintf(text, sizeof text, "Created layer %s for component centroid locations.%s", label, copies);
    ui_message_box_style(app, text, "Centroid Layer", plat::MB_OK | plat::MB_ICONINFORMATION);
    return 1;
}
