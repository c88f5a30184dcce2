// The hits of a drilled text (path kind 4): every character becomes its glyph
// of the chosen set, scaled by the tool size, as plain locations appended to
// the text's hit list. The hits are derived: rebuilt whole, never journalled.
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

struct NcthTarget {
    AppState* app;
    ListHead* hits;
};

int ncth_emit(void* context, std::int32_t x, std::int32_t y)
{
    auto* t = static_cast<NcthTarget*>(context);
    return nc_loc_insert_after(t->app, t->hits, static_cast<NcLoc*>(t->hits->last), 0, x, y) != nullptr;
}

// Empties the list, then places the text; 0 without a text or when a hit
// could not be made (the others are still placed).
int ncth_place(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y, std::int32_t size,
               const char* text, int set, int vertical)
{
    if (!hits)
        return 0;
    nc_loc_delete_list(app, paths, hits);
    if (!text)
        return 0;
    if (!*text)
        return 1;
    NcthTarget target{app, hits};
    return nc_glyph_layout(set, vertical, x, y, size, text, ncth_emit, &target);
}

}  // namespace

int nc_glyphs_exc_h(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                    std::int32_t size, const char* text)
{
    return ncth_place(app, paths, hits, x, y, size, text, 0, 0);
}

int nc_glyphs_exc_v(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                    std::int32_t size, const char* text)
{
    return ncth_place(app, paths, hits, x, y, size, text, 0, 1);
}

int nc_glyphs_sm_h(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                   std::int32_t size, const char* text)
{
    return ncth_place(app, paths, hits, x, y, size, text, 1, 0);
}

int nc_glyphs_sm_v(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                   std::int32_t size, const char* text)
{
    return ncth_place(app, paths, hits, x, y, size, text, 1, 1);
}

int nc_text_make_hits(AppState* app, ListHead* paths, NcPath* text, std::int32_t x, std::int32_t y,
                      std::int32_t size)
{
    if (!text || text->kind != 4)
        return 0;
    using Place = int (*)(AppState*, ListHead*, ListHead*, std::int32_t, std::int32_t, std::int32_t, const char*);
    static const Place places[2][2] = {{nc_glyphs_exc_h, nc_glyphs_exc_v}, {nc_glyphs_sm_h, nc_glyphs_sm_v}};
    undo_push_recording(0);
    const int set = nc_drill_format_excellon(app) ? 0 : 1;
    const int result = places[set][nc_path_vertical(text) ? 1 : 0](app, paths, nc_path_locs(text), x, y, size,
                                                                   nc_path_text(text));
    undo_pop_recording();
    return result;
}
