// Multi-level grid index: two independent four-level grids (1, 2 x 2, 4 x 4,
// 8 x 8 cells) over the extents of some data, each cell an ItemRef list. An
// object is filed in the finest cell that holds its whole box (GridCell).
#include "frame/frame.h"
#include "model/records.h"

#include <cstring>

// Files ItemRefs by bounding box, so that a window query visits a few cells instead of every
// object. grid_init allocates and prepares both grids once, and grid_build empties one and spreads
// its cells over new extents. Inserting and removing both go through grid_cell_for_box, so a box
// leads back to the same cell while the extents stay unchanged. A query starts at the finest level
// and works down to level 0, because large or straddling objects sit in the coarse cells.
struct GridCell {
    ListHead* refs;  // ItemRef list {first, last}
    std::uint8_t grid, level, column, row;
    Box box;
};

namespace {

constexpr int kLevels = 4;
constexpr int kGrids = 2;

// Level L holds kGrids x 2^L x 2^L cells, addressed directly.
GridCell* g_levels[kLevels] = {};
// Set only once each cell has its list; until then grid_ok keeps callers away from the null
// pointers in g_levels.
bool g_ready = false;

int side(int level) { return 1 << level; }

// Both grids share one block a level: 2, 8, 32 and 128 cells for levels 0 to 3.
std::uint32_t level_cells(int level) { return std::uint32_t(kGrids * side(level) * side(level)); }

GridCell* cell(int grid, int level, int column, int row)
{
    // Ordered by grid, then column, then row, with no bounds check. Grid 1, level 2, column 3, row
    // 1 is (1 * 4 + 3) * 4 + 1 = 29 of 32.
    return &g_levels[level][(grid * side(level) + column) * side(level) + row];
}

bool grid_ok(int grid) { return g_ready && grid >= 0 && grid < kGrids; }

// Band of a coordinate at a level; an axis narrower than 2^level units is
// one band, so no division by zero.
int band(std::int32_t v, std::int32_t lo, std::int32_t hi, int level)
{
    // The 64-bit difference holds a span wider than 32 bits. Levels reaching this are at least 1,
    // so the halved span fits again.
    std::int32_t width = std::int32_t((std::int64_t(hi) - lo) >> level);
    if (width <= 0)
        return 0;
    std::int64_t b = (std::int64_t(v) - lo) / width;
    // The truncated width leaves a remainder that belongs to the last band: over 0..100 at level 3
    // the width is 12, and 100 / 12 = 8 becomes band 7.
    return b > side(level) - 1 ? side(level) - 1 : int(b);
}

}  // namespace

int grid_alloc_levels()
{
    for (int l = 0; l < kLevels; ++l) {
        g_levels[l] = static_cast<GridCell*>(mem_alloc(level_cells(l) * sizeof(GridCell)));
        if (!g_levels[l])
            return 0;
    }
    return 1;
}

void grid_cell_init(GridCell* c, int grid, int level, int column, int row)
{
    c->refs = lst_new();
    c->grid = std::uint8_t(grid);
    c->level = std::uint8_t(level);
    c->column = std::uint8_t(column);
    c->row = std::uint8_t(row);
    c->box = Box{0, 0, 0, 0};
}

int grid_init()
{
    if (g_ready)
        return 1;
    if (!grid_alloc_levels())
        return 0;
    for (int l = 0; l < kLevels; ++l)
        for (int g = 0; g < kGrids; ++g)
            for (int i = 0; i < side(l); ++i)
                for (int j = 0; j < side(l); ++j)
                    grid_cell_init(cell(g, l, i, j), g, l, i, j);
    g_ready = true;
    return 1;
}

// Empties the lists at all four levels but keeps the cells, their list heads and their boxes, so
// the grid can be refilled at once.
int grid_clear(int grid)
{
    if (!grid_ok(grid))
        return 0;
    for (int l = 0; l < kLevels; ++l)
        for (int i = 0; i < side(l); ++i)
            for (int j = 0; j < side(l); ++j)
                ref_release_list(cell(grid, l, i, j)->refs);
    return 1;
}

void grid_index_reset()
{
    if (!g_ready) {
        grid_init();
        return;
    }
    grid_clear(0);
    grid_clear(1);
}

int grid_build(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny)
{
    // Refs filed under the old extents would be looked up in the wrong cells under the new ones,
    // so they go first.
    if (!grid_clear(grid))
        return 0;
    for (int l = 0; l < kLevels; ++l) {
        int n = side(l);
        std::int32_t w = std::int32_t((std::int64_t(maxx) - minx) / n);
        std::int32_t h = std::int32_t((std::int64_t(maxy) - miny) / n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                Box& b = cell(grid, l, i, j)->box;
                b.minx = minx + i * w;
                // The last column ends at maxx and takes the division's remainder, matching the
                // clamp in band: 0..100 in 8 columns gives 0..11, 12..23 and so on, then 84..100.
                b.maxx = i == n - 1 ? maxx : minx + (i + 1) * w - 1;
                b.miny = miny + j * h;
                b.maxy = j == n - 1 ? maxy : miny + (j + 1) * h - 1;
            }
    }
    return 1;
}

GridCell* grid_root(int grid)
{
    return grid_ok(grid) ? cell(grid, 0, 0, 0) : nullptr;
}

// Takes row before column, the reverse of cell() and grid_next_cell; swapping them compiles and
// picks the mirrored cell.
GridCell* grid_cell_at(int grid, int level, int row, int column)
{
    if (!grid_ok(grid) || level < 0 || level >= kLevels || row < 0 || column < 0 || row >= side(level) ||
        column >= side(level))
        return nullptr;
    return cell(grid, level, column, row);
}

int grid_point_index(int grid, std::int32_t x, std::int32_t y, int level, int* row, int* column)
{
    *row = *column = 0;
    GridCell* root = grid_root(grid);
    // Level 0 has one cell, so the zeros already stored are the answer.
    if (!root || level <= 0)
        return root ? 1 : 0;
    const Box& e = root->box;
    // A point outside the extents counts to the nearest border cell. band has no lower bound of
    // its own and relies on this.
    x = x < e.minx ? e.minx : (x > e.maxx ? e.maxx : x);
    y = y < e.miny ? e.miny : (y > e.maxy ? e.maxy : y);
    *column = band(x, e.minx, e.maxx, level);
    *row = band(y, e.miny, e.maxy, level);
    return 1;
}

GridCell* grid_cell_of_point(int grid, int level, std::int32_t x, std::int32_t y)
{
    int row, column;
    if (!grid_point_index(grid, x, y, level, &row, &column))
        return nullptr;
    return grid_cell_at(grid, level, row, column);
}

GridCell* grid_cell_for_box(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny)
{
    GridCell* root = grid_root(grid);
    if (!root)
        return nullptr;
    Box box{minx, maxy, maxx, miny};
    if (geo_box_containment(&root->box, &box) == 1)
        return root;
    if (!geo_boxes_overlap(&root->box, &box))
        return nullptr;
    const DbPoint corners[4] = {{minx, miny}, {maxx, miny}, {maxx, maxy}, {minx, maxy}};
    // Tries the finest level first and accepts the one where all four corners share a cell. Over
    // 0..100 on both axes, a box 30..40 spans bands 2 and 3 at level 3 but only band 1 at level 2,
    // so it is filed there.
    for (int l = kLevels - 1; l >= 1; --l) {
        int row0, col0;
        grid_point_index(grid, corners[0].x, corners[0].y, l, &row0, &col0);
        bool same = true;
        for (int k = 1; k < 4 && same; ++k) {
            int row, col;
            grid_point_index(grid, corners[k].x, corners[k].y, l, &row, &col);
            same = row == row0 && col == col0;
        }
        if (same)
            return grid_cell_at(grid, l, row0, col0);
    }
    // A box split at each level ends in the root: 40..60 over 0..100 gives bands 3 and 5, 1 and 2,
    // then 0 and 1.
    return root;
}

int grid_insert(int grid, ItemRef* ref, const Box* box)
{
    GridCell* c = box ? grid_cell_for_box(grid, box->minx, box->maxy, box->maxx, box->miny) : nullptr;
    if (!c || !ref)
        return 0;
    return ref_list_append(c->refs, ref) ? 1 : 0;
}

// Files a copy, so the caller keeps its own ref; the copy is released when the box finds no cell.
int grid_insert_ref(AppState* app, int grid, ItemRef* ref)
{
    Box box;
    if (!ref_extents(app, ref, &box))
        return 0;
    ItemRef* copy = ref_copy(ref);
    if (!grid_insert(grid, copy, &box)) {
        ref_release(copy);
        return 0;
    }
    return 1;
}

ItemRef* grid_remove(int grid, ItemRef* ref, const Box* box)
{
    GridCell* c = box ? grid_cell_for_box(grid, box->minx, box->maxy, box->maxx, box->miny) : nullptr;
    if (!c)
        return nullptr;
    return ref_list_remove(c->refs, ref_list_find(c->refs, ref));
}

// Finds the cell from the object's present extents, so call it before the object is moved or
// resized.
ItemRef* grid_remove_ref(AppState* app, int grid, ItemRef* ref)
{
    Box box;
    if (!ref_extents(app, ref, &box))
        return nullptr;
    return grid_remove(grid, ref, &box);
}

// Walks a row's columns, then starts the next row at first_column: columns 2..3 and rows 5..6 give
// (2,5), (3,5), (2,6), (3,6), then null.
GridCell* grid_next_cell(int grid, int level, int column, int row, int first_column, int last_column, int first_row,
                         int last_row)
{
    if (column < last_column)
        return grid_cell_at(grid, level, row, column + 1);
    if (row < last_row)
        return grid_cell_at(grid, level, row + 1, first_column);
    (void)first_row;
    return nullptr;
}

namespace {

struct Range {
    int col0, col1, row0, row1;
};

// Worked out afresh for each level, not halved from the finer one: truncated widths mean bands
// need not nest. Over 0..100, band 4 of level 3 starts at 48 but band 1 of level 1 at 50.
Range range_at(int grid, int level, const Box& q)
{
    Range r{};
    grid_point_index(grid, q.minx, q.miny, level, &r.row0, &r.col0);
    grid_point_index(grid, q.maxx, q.maxy, level, &r.row1, &r.col1);
    return r;
}

// The first non-empty cell from c on (c included), walking each level's
// range and then the coarser levels; null past level 0.
ItemRef* walk_from(int grid, GridCell* c, const Box& q, GridCell** cursor)
{
    while (c) {
        if (c->refs && c->refs->first) {
            *cursor = c;
            return static_cast<ItemRef*>(c->refs->first);
        }
        int level = c->level;
        Range r = range_at(grid, level, q);
        c = grid_next_cell(grid, level, c->column, c->row, r.col0, r.col1, r.row0, r.row1);
        // This level's range is used up, so go on with the first cell of the coarser one.
        if (!c && level > 0) {
            Range down = range_at(grid, level - 1, q);
            c = grid_cell_at(grid, level - 1, down.row0, down.col0);
        }
    }
    *cursor = nullptr;
    return nullptr;
}

}  // namespace

// Returns candidates: whole cell lists are handed out and no ref is tested against the window. The
// caller keeps the cursor for grid_query.
ItemRef* spatial_grid_query_first(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                  std::int32_t miny, GridCell** cursor)
{
    *cursor = nullptr;
    if (!grid_root(grid))
        return nullptr;
    Box q{minx, maxy, maxx, miny};
    return walk_from(grid, grid_cell_of_point(grid, kLevels - 1, minx, miny), q, cursor);
}

// Pass the same window and cursor as the first call, and the ref last returned, which must still
// be in its list because its next link is read.
ItemRef* grid_query(int grid, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                    ItemRef* current, GridCell** cursor)
{
    GridCell* c = *cursor;
    if (!c)
        return nullptr;
    if (current && current->next)
        return current->next;
    Box q{minx, maxy, maxx, miny};
    int level = c->level;
    Range r = range_at(grid, level, q);
    // Steps off the finished cell first, since walk_from includes the cell it is given and would
    // return the same list again.
    GridCell* next = grid_next_cell(grid, level, c->column, c->row, r.col0, r.col1, r.row0, r.row1);
    if (!next && level > 0) {
        Range down = range_at(grid, level - 1, q);
        next = grid_cell_at(grid, level - 1, down.row0, down.col0);
    }
    return walk_from(grid, next, q, cursor);
}

ListHead* grid_cell_refs(GridCell* c) { return c ? c->refs : nullptr; }
// A null cell gives -1, as 0 is the root's level.
int grid_cell_level(GridCell* c) { return c ? c->level : -1; }
