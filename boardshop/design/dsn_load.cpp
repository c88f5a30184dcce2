// The load state of one design load and its hooks: the drawing attributes
// saved before the settings pass and put back after it, the text style read
// made current, and the end of the load.
#include "design/dsn_load.h"

#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/text/text_style.h"

namespace {

DsnLoadState g_load_state;

} // namespace

DsnLoadState* dsn_load_state()
{
    return &g_load_state;
}

void dsn_load_begin_sections(AppState* app)
{
    DsnLoadState* ls = &g_load_state;
    if (app && app->attr)
        ls->saved_attr = *app->attr;
    std::memset(&ls->style, 0, sizeof ls->style);
    ls->filmbox_origin_seen = 0;
}

void dsn_load_after_settings(AppState* app)
{
    DsnLoadState* ls = &g_load_state;
    if (!app)
        return;
    if (app->attr)
        *app->attr = ls->saved_attr;
    if (ls->style.seen && app->settings) {
        // The settings' own record keeps its list links and count.
        const TextStyle& read = ls->style.style;
        TextStyle& cur = app->settings->text_style;
        cur.height = read.height;
        cur.char_space = read.char_space;
        cur.line_space = read.line_space;
        cur.angle = read.angle;
        cur.slant = read.slant;
        cur.x_scale = read.x_scale;
        cur.just = read.just;
        cur.flags = read.flags;
        if (read.font)
            cur.font = read.font;
    }
}

void dsn_load_at_end(AppState* app)
{
    // a table that was read through the merge layer is replaced by a plain
    // copy of itself
    if (app && app->apertures && apt_table_is_merge(app->apertures))
        apt_table_end_merge(app);
    dsn_load_finish(app);
}

void dsn_font_map_settle(AppState* app)
{
    // The current font named by the settings that was not known while they
    // were read: a TrueType font of "*FONTS" mapped from that file name.
    DsnLoadTextStyle& st = g_load_state.style;
    if (st.font_name[0] && app && app->settings) {
        if (FontRec* font = dsn_font_map_find(st.font_name))
            app->settings->text_style.font = font;
    }
    st.font_name[0] = 0;
}

void dsn_load_finish(AppState* app)
{
    // The text styles read are settled: the current style is kept in the
    // style list, the references the style table held are dropped, and the
    // TrueType font-name map is freed.
    dsn_font_map_settle(app);
    tstyle_ensure_current(app, 0);
    dsn_release_text_styles(app);
    dsn_font_map_free();
}
