// Gerber blocks: the comment header, end of block, tool selects,
// coordinates with modal suppression and incremental mode, strokes,
// flashes, counter-clockwise arcs and circles, and filled outlines. Every
// line feed goes out as a carriage return and a line feed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"

// Turns points, arcs and outlines into Gerber blocks, with this one record holding what the output
// stream already implies: the selected aperture, the last position and the pending one-time codes.
// The public writers mostly pass through gblk_points, gblk_arc_body or gblk_outline, which send
// each coordinate pair through gblk_xy and their text through gblk_put. A nonzero result means
// stop, and callers pass it straight up. Since words are left out according to this record, blocks
// must reach the file in the order they are generated, and the reset functions must run before the
// state of an earlier layer or export can mislead the next.
GerberWriterState g_gbr_writer = {-1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

namespace {

int gblk_failed(std::FILE* stream)
{
    // The stream's error flag stays set once raised, so a failure in an earlier buffered write is
    // also reported here.
    return std::ferror(stream) ? gbr_write_error(1) : 0;
}

// Writes text with every line feed as CR LF; 0, or 1 after a reported failure.
int gblk_put(std::FILE* stream, const char* text)
{
    if (!stream || gbr_puts_crlf(text, stream) == EOF)
        return gbr_write_error(1);
    return gblk_failed(stream);
}

const Settings* gblk_settings(AppState* app)
{
    return app ? app->settings : nullptr;
}

int gblk_modal(AppState* app)
{
    // Without an app or settings this is 0, and coordinates are then written in full.
    const Settings* s = gblk_settings(app);
    return s && s->export_modal[0];
}

int gblk_format_type(AppState* app)
{
    const Settings* s = gblk_settings(app);
    return s ? s->formats.type[0] : 0;
}

// The format guard: a word that needs more digits than the format has would
// be read back cut, so the export stops with the pair named. Returns 1.
int gblk_format_stop(AppState* app, char first, std::int32_t a, char second, std::int32_t b)
{
    const OutputFormats& f = gblk_settings(app)->formats;
    char text[200];
    str_format(text, int(sizeof text),
               "The coordinate %c%d %c%d does not fit the output format of %d integer and %d decimal "
               "digits. The export stops.",
               first, int(a), second, int(b), int(f.integer_digits[0]), int(f.decimal_digits[0]));
    msg_show(text, 2, 0);
    // Raised so that later calls of gblk_xy and gblk_arc_body fail at once, without showing the
    // message again.
    g_gbr_writer.format_stop = 1;
    return 1;
}

// One coordinate pair, the modal rule optionally switched off.
int gblk_xy(AppState* app, std::FILE* stream, std::int32_t x, std::int32_t y, int modal)
{
    GerberWriterState& w = g_gbr_writer;
    // The message was already shown when the flag went up, so this returns quietly.
    if (w.format_stop)
        return 1;
    DbPoint p = gbr_coord_pair(app, x, y);
    const Settings* s = gblk_settings(app);
    // force_absolute overrides incremental mode for a single pair; it is cleared below once that
    // pair is built.
    int incremental = s && s->formats.mode[0] == 1 && !w.force_absolute;
    // The difference is taken between results of gbr_coord_pair, the same values last_x and last_y
    // hold, not between raw inputs.
    std::int32_t vx = incremental ? p.x - w.last_x : p.x;
    std::int32_t vy = incremental ? p.y - w.last_y : p.y;
    // The absolute position is checked as well as the word to be written, so a small incremental
    // step cannot carry the path outside the format. The check comes before any state changes.
    if (!gbr_coord_fits(app, vx, 0) || !gbr_coord_fits(app, vy, 0) || !gbr_coord_fits(app, x, 0) ||
        !gbr_coord_fits(app, y, 0))
        return gblk_format_stop(app, 'X', x, 'Y', y);
    // Both axes are written when the caller asks for it, when modal output is off, or when
    // force_both is set, as for the first pair after a layer reset.
    int both = !modal || !gblk_modal(app) || w.force_both;
    char words[96];
    words[0] = '\0';
    int wrote_x = 0;
    if (both || p.x != w.last_x) {
        str_format(words, int(sizeof words), "X%s", gbr_coord_text(app, vx, 0));
        wrote_x = 1;
    }
    // Y is also written when X was left out, so a repeated point still yields a coordinate. With
    // modal output, going from (100, 200) to (100, 300) writes only the Y word, and staying at
    // (100, 200) writes Y too.
    if (both || p.y != w.last_y || !wrote_x) {
        std::size_t len = std::strlen(words);
        str_format(words + len, int(sizeof words - len), "Y%s", gbr_coord_text(app, vy, 0));
    }
    // The absolute position is kept even in incremental mode, because both the next difference and
    // the modal comparison need it.
    w.last_x = p.x;
    w.last_y = p.y;
    w.force_absolute = 0;
    w.force_both = 0;
    return gblk_put(stream, words);
}

int gblk_word_eob(AppState* app, std::FILE* stream, const char* word)
{
    if (gblk_put(stream, word))
        return 1;
    return gbr_write_eob(app, stream);
}

// the counter-clockwise arc from s to e around s + (i, j)
int gblk_arc_body(AppState* app, std::FILE* stream, DbPoint s, DbPoint e, std::int32_t i, std::int32_t j)
{
    GerberWriterState& w = g_gbr_writer;
    if (w.format_stop)
        return 1;
    // the centre offsets first, so that no part of an arc is written
    if (!gbr_coord_fits(app, i, 0) || !gbr_coord_fits(app, j, 0))
        return gblk_format_stop(app, 'I', i, 'J', j);
    // An arc block names only its end and centre offsets, so the pen is first moved to the start
    // with D02.
    if (gblk_xy(app, stream, s.x, s.y, 1) || gblk_word_eob(app, stream, "D02"))
        return 1;
    // G75 selects multi-quadrant arcs, without which a full circle or an arc over 90 degrees could
    // not go out as one block. It is written before the first arc only, and the flag drops only
    // after the write succeeds.
    if (w.g75_pending) {
        if (gblk_word_eob(app, stream, "G75"))
            return 1;
        w.g75_pending = 0;
    }
    // G03 carries no end of block, so it shares one block with the end point, I, J and D01. Modal
    // suppression is off for the end point: both X and Y are written even when they equal the
    // start, as in a circle.
    if (gbr_write_g03(app, stream) || gblk_xy(app, stream, e.x, e.y, 0))
        return 1;
    char words[64];
    words[0] = '\0';
    if (i != 0)
        str_format(words, int(sizeof words), "I%s", gbr_coord_text(app, i, 0));
    if (j != 0) {
        std::size_t len = std::strlen(words);
        str_format(words + len, int(sizeof words - len), "J%s", gbr_coord_text(app, j, 0));
    }
    if (words[0] && gblk_put(stream, words))
        return 1;
    if (gblk_word_eob(app, stream, "D01"))
        return 1;
    DbPoint end = gbr_coord_pair(app, e.x, e.y);
    w.last_x = end.x;
    w.last_y = end.y;
    return 0;
}

// Tells whether an arc's distinct end points become equal at output precision, which would turn a
// short arc into a full circle or nothing. Comparison uses the values as read back from the
// written digits.
int gblk_arc_merges(AppState* app, DbPoint s, DbPoint e, std::int32_t i, std::int32_t j)
{
    // Identical ends are a deliberate full circle, not a merge.
    if (s.x == e.x && s.y == e.y)
        return 0;
    if (s.x == e.x)
        return gbr_coord_readback(app, s.y) == gbr_coord_readback(app, e.y);
    if (s.y == e.y)
        return gbr_coord_readback(app, s.x) == gbr_coord_readback(app, e.x);
    // With both axes different, the one the arc mainly follows at its start decides. For i = 0, j
    // = 50 the centre is straight above, the path leaves along x, and so the x values are
    // compared.
    if (std::llabs(i) <= std::llabs(j))
        return gbr_coord_readback(app, s.x) == gbr_coord_readback(app, e.x);
    return gbr_coord_readback(app, s.y) == gbr_coord_readback(app, e.y);
}

// Moves to the first point with D02 and draws to the rest with D01. An index below 0 selects no
// tool, which filled outlines use; a single point gives only the move.
int gblk_points(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int index)
{
    if (n < 1)
        return 0;
    if (gbr_write_dcode(app, stream, index))
        return 1;
    if (gblk_xy(app, stream, pts[0].x, pts[0].y, 1) || gblk_word_eob(app, stream, "D02"))
        return 1;
    for (int k = 1; k < n; ++k) {
        // G01 goes into the block of the first draw, which also ends the arc mode an earlier G03
        // may have left on.
        if (k == 1 && gbr_write_g01(app, stream))
            return 1;
        if (gblk_xy(app, stream, pts[k].x, pts[k].y, 1))
            return 1;
        // D01 is modal: with modal output on, only the first draw names it and later blocks hold
        // just coordinates. The first must name it, because D02 came before.
        int err = (k == 1 || !gblk_modal(app)) ? gblk_word_eob(app, stream, "D01") : gbr_write_eob(app, stream);
        if (err)
            return 1;
    }
    return 0;
}

// the points of a vertex list; false when memory runs out
bool gblk_collect(ListHead* vertices, DbPoint** out, int* count)
{
    // An absent or empty list succeeds with a null array and count 0; otherwise the caller owns
    // the array and must free it.
    int n = vertices ? vtx_count(vertices) : 0;
    *count = 0;
    *out = nullptr;
    if (n <= 0)
        return true;
    auto* pts = static_cast<DbPoint*>(std::malloc(sizeof(DbPoint) * std::size_t(n)));
    if (!pts)
        return false;
    int k = 0;
    // The bound k < n keeps the copy inside the array even if the walk yields more nodes than were
    // counted.
    for (VertexNode* v = vtx_first(vertices); v && k < n; v = vtx_next(v))
        pts[k++] = vtx_location(v);
    *out = pts;
    *count = k;
    return true;
}

// The output format type decides how an outline goes out: types 0 and 1 as a G36/G37 region, type
// 2 as a stroked path with an aperture, and other types write nothing and succeed.
int gblk_outline(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int interior, int flag)
{
    switch (gblk_format_type(app)) {
    case 0:
        if (gblk_word_eob(app, stream, "G36") || gblk_points(app, stream, pts, n, -1) ||
            gblk_word_eob(app, stream, "G37"))
            return 1;
        if (!interior)
            g_gbr_writer.polygon_warnings |= 1;
        return 0;
    case 1:
        // Type 1 writes the outline only when the caller sets flag; otherwise it is skipped and
        // still counts as success.
        if (!flag)
            return 0;
        if (gblk_word_eob(app, stream, "G36") || gblk_points(app, stream, pts, n, -1) ||
            gblk_word_eob(app, stream, "G37"))
            return 1;
        return 0;
    case 2: {
        // Interior and exterior outlines each keep their own toggle, so successive outlines of one
        // kind alternate between the two values passed to f9_polygon_dcode.
        int& toggle = interior ? g_gbr_writer.fire_interior_toggle : g_gbr_writer.fire_exterior_toggle;
        int index = f9_polygon_dcode(app, interior, toggle);
        toggle ^= 1;
        return gblk_points(app, stream, pts, n, index);
    }
    default:
        return 0;
    }
}

int gblk_outline_list(AppState* app, std::FILE* stream, ListHead* vertices, int interior, int flag)
{
    DbPoint* pts = nullptr;
    int n = 0;
    if (!gblk_collect(vertices, &pts, &n)) {
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
    int r = gblk_outline(app, stream, pts, n, interior, flag);
    std::free(pts);
    return r;
}

}  // namespace

// Makes the next tool select and the next coordinate pair explicit for a new layer, and lets the
// arc merge question appear again after an earlier Ignore All. The last position is kept.
void gbr_writer_layer_reset()
{
    g_gbr_writer.current_dcode = -1;
    g_gbr_writer.force_both = 1;
    g_gbr_writer.ignore_arc_merges = 0;
}

void gbr_writer_export_reset()
{
    g_gbr_writer = GerberWriterState{-1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
}

int gbr_write_error(int code)
{
    (void)code;
    // The same message is shown for every code, and the result is always 1, so callers can return
    // it directly.
    msg_show(msg_printf("%s", msg_text(413, 236)), 2, 0);
    return 1;
}

int gbr_write_eob(AppState* app, std::FILE* stream)
{
    const Settings* s = gblk_settings(app);
    // An unset end-of-block character falls back to the asterisk.
    char eob = s && s->export_eob[0] ? s->export_eob[0] : '*';
    char text[3] = {eob, '\0', '\0'};
    // The line feed becomes CR LF in gblk_put. It is not added when the end-of-block character is
    // itself a line feed, which would leave blank lines.
    if (eob != '\n' && s && s->export_cr)
        text[1] = '\n';
    return gblk_put(stream, text);
}

int gbr_write_d03(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "D03"); }
int gbr_write_d02(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "D02"); }
int gbr_write_d01(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "D01"); }
int gbr_write_g36(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "G36"); }
int gbr_write_g37(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "G37"); }
int gbr_write_m02(AppState* app, std::FILE* stream) { return gblk_word_eob(app, stream, "M02"); }
// Unlike the writers above, G01 and G03 add no end of block, so the caller must follow them with
// the rest of the block.
int gbr_write_g01(AppState*, std::FILE* stream) { return gblk_put(stream, "G01"); }
int gbr_write_g03(AppState*, std::FILE* stream) { return gblk_put(stream, "G03"); }

int gbr_write_header(AppState* app, std::FILE* stream, LayerRec* layer, const char* composite)
{
    const Settings* s = gblk_settings(app);
    if (!s || !s->export_hdr_comments)
        return 0;
    char line[kPathSize + 160];
    for (int k = 0; k < 4; ++k) {
        const char* text = k == 0 ? out_version_line(app)
                         : k == 1 ? out_database_line(app)
                         : k == 2 ? out_layer_line(layer)
                                  : out_composite_line(composite);
        // The composite line is written only when a composite is given, so a plain layer gets
        // three comments.
        if (k == 3 && !composite)
            break;
        str_format(line, int(sizeof line), "G04 %s ", text);
        if (gblk_put(stream, line) || gbr_write_eob(app, stream))
            return 1;
    }
    return 0;
}

int gbr_write_dcode(AppState* app, std::FILE* stream, int index)
{
    // current_dcode holds an aperture index, not a D number. A negative index or the one already
    // selected writes nothing and succeeds.
    if (index < 0 || index == g_gbr_writer.current_dcode)
        return 0;
    g_gbr_writer.current_dcode = index;
    char text[24];
    str_format(text, int(sizeof text), "G54D%d", apt_dcode_of_index(index));
    return gblk_word_eob(app, stream, text);
}

int gbr_write_xy(AppState* app, std::FILE* stream, std::int32_t x, std::int32_t y)
{
    return gblk_xy(app, stream, x, y, 1);
}

int gbr_write_polyline(std::FILE* stream, AppState* app, ListHead* vertices, int index)
{
    DbPoint* pts = nullptr;
    int n = 0;
    if (!gblk_collect(vertices, &pts, &n)) {
        msg_show("Out of memory writing a line.", 2, 0);
        return 1;
    }
    int r = gblk_points(app, stream, pts, n, index);
    std::free(pts);
    return r;
}

int gbr_write_points(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int index)
{
    return gblk_points(app, stream, pts, n, index);
}

int gbr_write_flash(AppState* app, std::int32_t x, std::int32_t y, int index, std::FILE* stream)
{
    // Taken before gbr_write_dcode, which updates current_dcode; comparing afterwards shows
    // whether a tool select was really written.
    int before = g_gbr_writer.current_dcode;
    if (gbr_write_dcode(app, stream, index))
        return 1;
    const Settings* s = gblk_settings(app);
    int photo = s && s->export_photo_expose;
    int changed = before != g_gbr_writer.current_dcode;
    if (photo && changed && gblk_word_eob(app, stream, "G55"))
        return 1;
    if (gblk_xy(app, stream, x, y, 1))
        return 1;
    // With photo expose on and the tool unchanged, the block ends after the coordinates without a
    // D03 word. After a tool change, G55 goes before the coordinates and D03 follows them.
    if (photo && !changed)
        return gbr_write_eob(app, stream);
    return gblk_word_eob(app, stream, "D03");
}

int gbr_write_circle(AppState* app, std::FILE* stream, std::int32_t cx, std::int32_t cy, std::int32_t r, int index)
{
    if (gbr_write_dcode(app, stream, index))
        return 1;
    // The circle starts and ends at its rightmost point. With cx = 1000 and r = 200 that is x =
    // 1200, and I = -200 leads back to the centre.
    DbPoint p{cx + r, cy};
    return gblk_arc_body(app, stream, p, p, -r, 0);
}

int gbr_write_arc(AppState* app, std::FILE* stream, std::int32_t cx, std::int32_t cy, std::int32_t sx,
                  std::int32_t sy, std::int32_t ex, std::int32_t ey, int index)
{
    DbPoint s{sx, sy}, e{ex, ey};
    std::int32_t i = cx - sx, j = cy - sy;
    // The question comes before the tool select, so Cancel leaves nothing of this arc in the file.
    // OK writes the arc anyway, and Ignore All silences the question until a reset clears it.
    if (!g_gbr_writer.ignore_arc_merges && gblk_arc_merges(app, s, e, i, j)) {
        char text[200];
        str_format(text, int(sizeof text), "The output precision caused the end points of the arc at %s to merge.",
                   unit_format_xy_cur_trimmed(app, sx, sy));
        int answer = ui_ask_three_buttons(app, "Export Error", text, "OK", "Ignore All", "Cancel", 7, 1);
        if (answer == 3)
            return 1;
        if (answer == 2)
            g_gbr_writer.ignore_arc_merges = 1;
    }
    if (gbr_write_dcode(app, stream, index))
        return 1;
    return gblk_arc_body(app, stream, s, e, i, j);
}

int gbr_write_polygon(AppState* app, std::FILE* stream, ListHead* vertices, int flag)
{
    return gblk_outline_list(app, stream, vertices, 0, flag);
}

int gbr_write_void(AppState* app, std::FILE* stream, ListHead* vertices, int flag)
{
    return gblk_outline_list(app, stream, vertices, 1, flag);
}

int gbr_write_polygon_points(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int interior, int flag)
{
    return gblk_outline(app, stream, pts, n, interior, flag);
}

int gbr_write_box(AppState* app, std::FILE* stream, const Box& box)
{
    // The first corner is repeated as the fifth point to close the outline. The box is written as
    // a region whatever the format type, as it bypasses gblk_outline, and so leaves the toggles
    // and polygon_warnings alone.
    DbPoint pts[5] = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy},
                      {box.minx, box.maxy}, {box.minx, box.miny}};
    if (gblk_word_eob(app, stream, "G36") || gblk_points(app, stream, pts, 5, -1))
        return 1;
    return gblk_word_eob(app, stream, "G37");
}
