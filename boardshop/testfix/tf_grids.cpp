// Fixture grids ("TFGRIDS") with their points laid out over the grid plate,
// the search for the grid point that serves a test point, and the fixture
// errors of the last violation check ("TFERRORS").
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

// tf_grid_write and tf_grid_read share this table, so a change here alters both what is saved and
// what is accepted. The points are not part of it: a grid read from a file has none until
// tf_grids_ready or tf_grids_regenerate lays them out.
const TfKey kGrKeys[] = {
    TF_KEY_I(FixtureGrid, "ID", id, 1),
    TF_KEY_I(FixtureGrid, "ORIGIN", origin_x, 2),
    TF_KEY_I(FixtureGrid, "SIZE", size_x, 2),
    TF_KEY_I(FixtureGrid, "SPACING", spacing_x, 2),
    TF_KEY_I(FixtureGrid, "DOUBLE_DENSITY", double_density, 1),
};
constexpr int kGrKeyCount = int(sizeof kGrKeys / sizeof kGrKeys[0]);

// Shared by tf_error_write and tf_error_read. ERRORTYPE 1 is what tf_errors_count_breakout counts,
// 2 what tf_errors_count_collision counts.
const TfKey kErKeys[] = {
    TF_KEY_I(FixtureError, "ERRORTYPE", type, 1),
    TF_KEY_I(FixtureError, "PINID1", pin1, 1),
    TF_KEY_I(FixtureError, "PINID2", pin2, 1),
    TF_KEY_I(FixtureError, "BBOX", bbox, 4),
};
constexpr int kErKeyCount = int(sizeof kErKeys / sizeof kErKeys[0]);

// the search stops after the four points of the surrounding cell
constexpr int kGrCellPoints = 4;

// A null list reads as an empty one, so the loops and writers below need no check of their own.
FixtureGrid* gr_first(ListHead* list) { return list ? static_cast<FixtureGrid*>(list->first) : nullptr; }
FixtureError* er_first(ListHead* list) { return list ? static_cast<FixtureError*>(list->first) : nullptr; }

// Takes 64-bit coordinates because the half-spacing offset can pass the 32-bit range: x 2147483000
// plus 635000 is stored as 2147483647 instead of wrapping to a negative position.
void gr_point_append(ListHead* list, std::int64_t x, std::int64_t y)
{
    GridPoint* p = tf_grid_point_new();
    p->x = std::int32_t(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
    p->y = std::int32_t(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
    slist_append(list, p);
}

}  // namespace

// At 12700 database units per mil the defaults are a size of 20000 mils and a spacing of 100 mils.
// The size lasts only until tf_grid_build_points takes it from the plate. The grid owns the list
// head made here.
FixtureGrid* tf_grid_new()
{
    auto* g = tf_zalloc<FixtureGrid>();
    g->size_x = g->size_y = 254000000;
    g->spacing_x = g->spacing_y = 1270000;
    g->points = lst_new_head();
    return g;
}

// Frees points, head and grid in that order, as each is reached through the next. It does not
// unlink the grid, so one that sits in a list must go through tf_grid_remove.
void tf_grid_free(FixtureGrid* grid)
{
    if (!grid)
        return;
    tf_grid_points_clear(grid->points);
    lst_free_head(grid->points);
    tf_free_bytes(grid, sizeof(FixtureGrid));
}

FixtureGrid* tf_grid_remove(ListHead* list, FixtureGrid* grid)
{
    if (!list || !grid)
        return nullptr;
    // Read before the grid is freed; the caller continues its loop from this value.
    FixtureGrid* next = grid->next;
    slist_unlink_at(list, slist_prev_of(list, grid), next);
    tf_grid_free(grid);
    return next;
}

// The list takes over the grid, and tf_grids_clear frees it later. With a null list nothing is
// taken and the grid still belongs to the caller.
void tf_grid_append(ListHead* list, FixtureGrid* grid)
{
    if (list && grid)
        slist_append(list, grid);
}

void tf_grids_clear(ListHead* list)
{
    for (FixtureGrid* g = gr_first(list); g;)
        g = tf_grid_remove(list, g);
}

// Only the layout settings change. Points already laid out keep their old positions until
// tf_grids_regenerate runs.
void tf_grid_copy_spacing(FixtureGrid* dst, const FixtureGrid* src)
{
    if (!dst || !src)
        return;
    dst->spacing_x = src->spacing_x;
    dst->spacing_y = src->spacing_y;
    dst->double_density = src->double_density;
}

// Values are stored unchecked; a spacing of 0 or less makes tf_grid_build_points lay out nothing.
void tf_grid_set_spacing(FixtureGrid* grid, int x, int y)
{
    if (!grid)
        return;
    grid->spacing_x = x;
    grid->spacing_y = y;
}

GridPoint* tf_grid_point_new() { return tf_zalloc<GridPoint>(); }

GridPoint* tf_grid_point_remove(ListHead* list, GridPoint* point)
{
    if (!list || !point)
        return nullptr;
    GridPoint* next = point->next;
    slist_unlink_at(list, slist_prev_of(list, point), next);
    tf_free_bytes(point, sizeof(GridPoint));
    return next;
}

void tf_grid_points_clear(ListHead* list)
{
    if (!list)
        return;
    // Frees the nodes directly, without looking up a predecessor for each as tf_grid_point_remove
    // does. The head is therefore stale until it is reset below, after which it can be filled
    // again.
    for (auto* p = static_cast<GridPoint*>(list->first); p;) {
        GridPoint* next = p->next;
        tf_free_bytes(p, sizeof(GridPoint));
        p = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

int tf_grid_point_count(const FixtureGrid* grid)
{
    int n = 0;
    for (auto* p = grid && grid->points ? static_cast<GridPoint*>(grid->points->first) : nullptr; p; p = p->next)
        ++n;
    return n;
}

// Appends to the points already there, so the list must be empty on entry: tf_grids_regenerate
// clears it first and tf_grids_ready calls only when it is empty. Origin and size are updated even
// when no points follow.
void tf_grid_build_points(FixtureGrid* grid, const FixturePlate* plate)
{
    if (!grid || !plate)
        return;
    // The plate stores left, top, right, bottom, so the origin is made from elements 0 and 3. The
    // 64-bit copies keep the differences below from overflowing.
    const std::int64_t minx = plate->dimension[0], maxy = plate->dimension[1];
    const std::int64_t maxx = plate->dimension[2], miny = plate->dimension[3];
    grid->id = 1;
    grid->origin_x = std::int32_t(minx);
    grid->origin_y = std::int32_t(miny);
    // Corners at -2000000000 and 2000000000 are 4000000000 apart, which is capped at 2147483647 to
    // fit the field.
    grid->size_x = std::int32_t(std::min<std::int64_t>(std::llabs(maxx - minx), INT32_MAX));
    grid->size_y = std::int32_t(std::min<std::int64_t>(std::llabs(maxy - miny), INT32_MAX));
    const std::int64_t sx = grid->spacing_x, sy = grid->spacing_y;
    // a spacing that is not above 0 (only from a file) lays out no points
    if (minx >= maxx || sx <= 0 || sy <= 0)
        return;
    // Nor does one so small (again only from a file) that the layout would
    // hold more points than the largest fixture at the smallest spacing the
    // dialogs accept: it would take the program's memory and time.
    constexpr std::int64_t kGrMaxAxis = 715000000 / 317500 + 1;
    // Rounded up to match the number of passes of the loop below: a width of 10 at spacing 4 gives
    // (10 + 3) / 4 = 3 columns, at offsets 0, 4 and 8. The axis limit works out at 2251 + 1 =
    // 2252, so the cap is 5071504 cells.
    const std::int64_t columns = (maxx - minx + sx - 1) / sx;
    // A plate without height counts 0 rows. It passes the limit, and the inner loop then adds
    // nothing.
    const std::int64_t rows = maxy > miny ? (maxy - miny + sy - 1) / sy : 0;
    if (columns * rows > kGrMaxAxis * kGrMaxAxis)
        return;
    // The right and top edges are excluded, so a point never starts a cell on them. Points are
    // stored column by column, from the bottom up.
    for (std::int64_t x = minx; x < maxx; x += sx)
        for (std::int64_t y = miny; y < maxy; y += sy) {
            gr_point_append(grid->points, x, y);
            // Double density adds the centre of the cell. In the last column or row it can lie
            // beyond the plate: with width 9 and spacing 4, the cell at 8 has its centre at 10.
            if (grid->double_density)
                gr_point_append(grid->points, x + sx / 2, y + sy / 2);
        }
}

// Each grid keeps its spacing and density but gets new points, so all assigned flags start again
// at 0. Without a plate the old points stay.
void tf_grids_regenerate(const FixturePlate* plate, ListHead* grids)
{
    if (!plate || !grids)
        return;
    for (FixtureGrid* g = gr_first(grids); g; g = g->next) {
        tf_grid_points_clear(g->points);
        tf_grid_build_points(g, plate);
    }
}

// Looks at the first grid only and lays out its points on first use. Existing points are kept even
// if the spacing has changed since.
int tf_grids_ready(ListHead* grids, Fixture* fixture)
{
    FixtureGrid* g = gr_first(grids);
    if (!g)
        return 0;
    if (g->points && g->points->first)
        return 1;
    FixturePlate* plate = fixture ? tf_plate_grid(&fixture->plates) : nullptr;
    if (!plate)
        return 0;
    tf_grid_build_points(g, plate);
    // Checked again because the layout may refuse the spacing or the plate and leave the list
    // empty.
    return g->points && g->points->first ? 1 : 0;
}

// Rebuilds the assigned flags of the first grid from the probes, by exact match of a pin's top
// position with a point. Returns 0 only when ui_progress reports a stop; the points not yet
// reached then keep their old flags.
int tf_grid_reset_assignments(AppState*, Fixture* fixture)
{
    FixtureGrid* g = fixture ? gr_first(&fixture->grids) : nullptr;
    const int count = tf_grid_point_count(g);
    // Also covers a missing fixture or grid, so g is valid and count is above 0 for the loop and
    // its division.
    if (!count)
        return 1;
    constexpr const char* kTitle = "Reset top fixture grid points";
    ui_progress_close();
    int index = 0, result = 1;
    for (auto* p = static_cast<GridPoint*>(g->points->first); p; p = p->next, ++index) {
        if (!ui_progress(kTitle, int(100LL * index / count))) {
            result = 0;
            break;
        }
        // Must be cleared before the pin loop, which ends as soon as the flag is set; an old 1
        // would otherwise survive unchecked.
        p->assigned = 0;
        for (auto* pin = static_cast<ProbePin*>(fixture->probes.first); pin && !p->assigned; pin = pin->next)
            if (pin->top_x == p->x && pin->top_y == p->y)
                p->assigned = 1;
    }
    ui_progress_close();
    return result;
}

// With preference 1 the nearest point is taken whether assigned or not, within near_limit;
// otherwise the nearest unassigned one, within far_limit. Returns null if none is close enough.
GridPoint* tf_grid_find_point(ListHead* points, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                              int double_density, int preference)
{
    std::int64_t near_limit = 0, far_limit = 0;
    // At a spacing of 1270000 both ways, double density gives limits of 635000 and 1270000. Single
    // density gives 1270000 and the cell diagonal, 1796051.
    if (double_density) {
        far_limit = std::max(sx, sy);
        near_limit = far_limit / 2;
    } else {
        near_limit = std::max(sx, sy);
        far_limit = std::int64_t(std::sqrt(double(sx) * sx + double(sy) * sy));
    }
    GridPoint* answer = nullptr;
    int candidates = 0;
    for (auto* p = points ? static_cast<GridPoint*>(points->first) : nullptr; p; p = p->next) {
        // A point a full spacing away is already out. At spacing 100 a test point at 130 keeps the
        // columns at 100 and 200, one at 100 only its own.
        if (std::llabs(std::int64_t(p->x) - x) >= sx || std::llabs(std::int64_t(p->y) - y) >= sy)
            continue;
        // Assigned points count too, as they belong to the cell even when they cannot be the
        // answer.
        ++candidates;
        const std::int64_t d = geo_distance(p->x, p->y, x, y);
        if (preference == 1) {
            // The limit shrinks to each match, so later points must be strictly nearer and the
            // first of two equally near points wins.
            if (d < near_limit) {
                answer = p;
                near_limit = d;
            }
        } else if (d < far_limit && p->assigned == 0) {
            answer = p;
            far_limit = d;
        }
        if (candidates == kGrCellPoints)
            break;
    }
    return answer;
}

// Returns 0 on success. The first part that fails ends the chain, and the rest is not written.
int tf_grid_write(const FixtureGrid* grid, std::FILE* stream)
{
    return tf_line(stream, "TFGRID") || tf_keys_write(kGrKeys, kGrKeyCount, grid, stream) ||
           tf_line(stream, "END_TFGRID");
}

int tf_grids_write(ListHead* list, std::FILE* stream)
{
    FixtureGrid* g = gr_first(list);
    // An empty list leaves no block in the file and counts as success.
    if (!g)
        return 0;
    if (tf_line(stream, "TFGRIDS"))
        return 1;
    for (; g; g = g->next)
        if (tf_grid_write(g, stream))
            return 1;
    return tf_line(stream, "END_TFGRIDS");
}

int tf_grid_read(FixtureGrid* grid, std::FILE* stream)
{
    return tf_keys_read(stream, "END_TFGRID", kGrKeys, kGrKeyCount, grid,
                        [stream](const char* word) { dsn_record_unknown(stream, word); });
}

// Returns 1 once the closing word is found and 0 if the words run out first, the reverse of the
// writers. Grids read up to then stay in the list.
int tf_grids_read(ListHead* list, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFGRIDS"))
            return 1;
        if (!tf_word_is(word, "TFGRID"))
            continue;
        FixtureGrid* g = tf_grid_new();
        tf_grid_read(g, stream);
        // Without a list the block is still read, which moves the stream past it, and the grid is
        // then freed.
        if (list)
            tf_grid_append(list, g);
        else
            tf_grid_free(g);
    }
    return 0;
}

int mc_bn_grid_init(ListHead* list)
{
    tf_grids_clear(list);
    return 1;
}

// The new grid has no points yet; tf_grids_ready or mc_bn_grid_reset lays them out.
int mc_bn_add_newgrid(AppState* app, int side, int spacing_x, int spacing_y)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    FixtureGrid* g = tf_grid_new();
    tf_grid_set_spacing(g, spacing_x, spacing_y);
    tf_grid_append(&f->grids, g);
    return 1;
}

int mc_bn_grid_reset(AppState* app, int side)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    tf_grids_regenerate(tf_plate_grid(&f->plates), &f->grids);
    return 1;
}

// ---- errors --------------------------------------------------------------------------------

FixtureError* tf_error_new() { return tf_zalloc<FixtureError>(); }

void tf_error_append(ListHead* list, FixtureError* error)
{
    if (list && error)
        slist_append(list, error);
}

// Unlinks and frees the error and returns its successor, which is how tf_errors_clear moves on.
FixtureError* tf_error_remove(ListHead* list, FixtureError* error)
{
    if (!list || !error)
        return nullptr;
    FixtureError* next = error->next;
    slist_unlink_at(list, slist_prev_of(list, error), next);
    tf_free_bytes(error, sizeof(FixtureError));
    return next;
}

void tf_errors_clear(ListHead* list)
{
    for (FixtureError* e = er_first(list); e;)
        e = tf_error_remove(list, e);
}

int tf_errors_count_breakout(ListHead* list)
{
    int n = 0;
    // The comparison adds 1 or 0, so errors of other types are passed over.
    for (FixtureError* e = er_first(list); e; e = e->next)
        n += e->type == 1;
    return n;
}

int tf_errors_count_collision(ListHead* list)
{
    int n = 0;
    for (FixtureError* e = er_first(list); e; e = e->next)
        n += e->type == 2;
    return n;
}

int tf_error_write(const FixtureError* error, std::FILE* stream)
{
    return tf_line(stream, "TFERROR") || tf_keys_write(kErKeys, kErKeyCount, error, stream) ||
           tf_line(stream, "END_TFERROR");
}

int tf_errors_write(ListHead* list, std::FILE* stream)
{
    FixtureError* e = er_first(list);
    if (!e)
        return 0;
    if (tf_line(stream, "TFERRORS"))
        return 1;
    for (; e; e = e->next)
        if (tf_error_write(e, stream))
            return 1;
    return tf_line(stream, "END_TFERRORS");
}

int tf_error_read(FixtureError* error, std::FILE* stream)
{
    return tf_keys_read(stream, "END_TFERROR", kErKeys, kErKeyCount, error,
                        [stream](const char* word) { dsn_record_unknown(stream, word); });
}

// Same results as tf_grids_read: 1 at the closing word, 0 when the words end early, with the
// errors read so far kept.
int tf_errors_read(ListHead* list, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFERRORS"))
            return 1;
        if (!tf_word_is(word, "TFERROR"))
            continue;
        FixtureError* e = tf_error_new();
        tf_error_read(e, stream);
        if (list)
            tf_error_append(list, e);
        else
            tf_free_bytes(e, sizeof(FixtureError));
    }
    return 0;
}

int mc_bn_error_init(ListHead* list)
{
    tf_errors_clear(list);
    return 1;
}
