// Fixture plates: the stack of a fixture ("TFPLATES"), its layout rules,
// the plate text of the macro commands and dialogs, grid snapping and
// fitting a plate to the data.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"
#include "tools/tools.h"

namespace {

// One table for writing and, less TYPE, for reading. The words are the file format exactly as
// spelled, MATERAIL included, so changing one would stop existing files from giving that value.
// The last figure is the number of integers, four for the plate box.
const TfKey kPlKeys[] = {
    TF_KEY_I(FixturePlate, "ID", id, 1),
    TF_KEY_I(FixturePlate, "TYPE", type, 1),
    TF_KEY_I(FixturePlate, "THICK", thick, 1),
    TF_KEY_I(FixturePlate, "DIMENSION", dimension, 4),
    TF_KEY_I(FixturePlate, "BREAKOUT", breakout, 1),
    TF_KEY_I(FixturePlate, "MATERAIL", material, 1),
};
constexpr int kPlKeyCount = int(sizeof kPlKeys / sizeof kPlKeys[0]);
// read without TYPE, which goes through its setter
const TfKey kPlReadKeys[] = {kPlKeys[0], kPlKeys[2], kPlKeys[3], kPlKeys[4], kPlKeys[5]};

// Types count from 1 while the name tables count from 0, so type 4 is entry 3, "Spacing".
// Materials work the same way: 3 is "Air".
constexpr int kPlSpacing = 4;
constexpr int kPlAir = 3;
const char* const kPlTypeNames[4] = {"Board", "Grid", "Guide", "Spacing"};
const char* const kPlMaterialNames[3] = {"Lexan", "Mylar", "Air"};

FixturePlate* pl_first(ListHead* list) { return list ? static_cast<FixturePlate*>(list->first) : nullptr; }

// x rounded to the nearest multiple of the step, halves away from zero
std::int32_t pl_snap(std::int32_t x, std::int32_t step)
{
    // The step takes the sign of x so that adding half of it moves away from zero on both sides.
    // With step 100, 149 gives 199 / 100 = 1 and so 100, while 150 gives 200, and -150 gives -200
    // / -100 = 2 and so -200. The step must not be 0; tf_grid_snap sees to that. The 64-bit sum
    // can't overflow near the ends of the range.
    const std::int64_t s = x >= 0 ? step : -std::int64_t(step);
    const std::int64_t v = (s / 2 + x) / s * s;
    return std::int32_t(v);
}

}  // namespace

FixturePlate* tf_plate_new()
{
    auto* p = tf_zalloc<FixturePlate>();
    p->id = 1;
    p->thick = 1270000;
    // The type goes first because setting Spacing forces the material to Air; the material 1
    // assigned below would otherwise be lost. The caller owns the plate until it is appended to a
    // list.
    tf_plate_set_type(p, kPlSpacing);
    p->breakout = 76200;
    p->material = 1;
    return p;
}

// Changing to Spacing also changes the material, while a change to another type leaves the
// material as it was. Code that wants both values set must therefore set the material last.
void tf_plate_set_type(FixturePlate* plate, int type)
{
    if (!plate)
        return;
    plate->type = type;
    if (type == kPlSpacing)
        plate->material = kPlAir;
}

void tf_plate_append(ListHead* list, FixturePlate* plate)
{
    if (list && plate)
        slist_append(list, plate);
}

// Unlinks and frees the plate and returns its successor, read before the free, so a loop can
// delete as it walks. The pointer passed in is dead afterwards.
FixturePlate* tf_plate_remove(ListHead* list, FixturePlate* plate)
{
    if (!list || !plate)
        return nullptr;
    FixturePlate* next = plate->next;
    slist_unlink_at(list, slist_prev_of(list, plate), next);
    tf_free_bytes(plate, sizeof(FixturePlate));
    return next;
}

void tf_plates_clear(ListHead* list)
{
    for (FixturePlate* p = pl_first(list); p;)
        p = tf_plate_remove(list, p);
}

void tf_plate_copy(FixturePlate* dst, const FixturePlate* src)
{
    if (!dst || !src)
        return;
    // The struct copy would also bring over the source's link and tie the target into the other
    // list, so the target's own link is saved and put back.
    FixturePlate* next = dst->next;
    *dst = *src;
    dst->next = next;
}

void tf_plates_copy(ListHead* dst, ListHead* src)
{
    // Copying a list onto itself has to stop here, since the clear below would free the plates
    // about to be read. A null source just empties the target.
    if (!dst || dst == src)
        return;
    tf_plates_clear(dst);
    for (FixturePlate* p = pl_first(src); p; p = p->next) {
        FixturePlate* copy = tf_plate_new();
        tf_plate_copy(copy, p);
        tf_plate_append(dst, copy);
    }
}

int tf_plate_count(ListHead* list)
{
    int n = 0;
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        ++n;
    return n;
}

FixturePlate* tf_plate_find(ListHead* list, int id)
{
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

// These getters answer for a null plate with the defaults of tf_plate_new, apart from the size
// further down, which is 0 by 0.
int tf_plate_type(const FixturePlate* plate) { return plate ? plate->type : kPlSpacing; }
std::int32_t tf_plate_thick(const FixturePlate* plate) { return plate ? plate->thick : 1270000; }
std::int32_t tf_plate_breakout(const FixturePlate* plate) { return plate ? plate->breakout : 76200; }
int tf_plate_material(const FixturePlate* plate) { return plate ? plate->material : 1; }

// The box is stored as left, top, right, bottom. Absolute differences make the size independent of
// which edge is larger, and the 64-bit subtraction keeps far-apart edges from overflowing.
void tf_plate_size(const FixturePlate* plate, std::int32_t* width, std::int32_t* height)
{
    *width = plate ? std::int32_t(std::llabs(std::int64_t(plate->dimension[2]) - plate->dimension[0])) : 0;
    *height = plate ? std::int32_t(std::llabs(std::int64_t(plate->dimension[1]) - plate->dimension[3])) : 0;
}

void tf_plate_set_dimension(FixturePlate* plate, std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom)
{
    if (!plate)
        return;
    plate->dimension[0] = left;
    plate->dimension[1] = top;
    plate->dimension[2] = right;
    plate->dimension[3] = bottom;
}

std::int64_t tf_plates_total_thick(ListHead* list)
{
    std::int64_t t = 0;
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        t += p->thick;
    return t;
}

std::int32_t tf_plates_max_breakout(ListHead* list)
{
    std::int32_t m = 0;
    // The first plate is taken whatever its value, so a list with breakouts -5 and -2 gives -2 and
    // not the starting 0. An empty list gives 0.
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        if (p == list->first || p->breakout > m)
            m = p->breakout;
    return m;
}

// The four values are copied as they stand, so the box must be in the plate's own order: left,
// top, right, bottom.
void tf_plates_set_box(ListHead* list, const std::int32_t box[4])
{
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        std::memcpy(p->dimension, box, sizeof p->dimension);
}

// Takes the first plate of type 2. Failing that, the last plate counts if it is of type 1, so a
// short stack of spacing and board still gives a result; otherwise null.
FixturePlate* tf_plate_grid(ListHead* list)
{
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        if (p->type == 2)
            return p;
    auto* last = list ? static_cast<FixturePlate*>(list->last) : nullptr;
    return last && last->type == 1 ? last : nullptr;
}

// True for 4, 6, 8 and so on, not just for four plates.
int tf_plates_even_4(ListHead* list)
{
    const int n = tf_plate_count(list);
    return n >= 4 && n % 2 == 0 ? 1 : 0;
}

// Derives ids and types from position alone. Six plates become Spacing, Board, Spacing, Guide,
// Spacing, Grid; three become Spacing, Board, Grid, because an odd last position is not spacing.
// Plate ids also name the drill layers and are what holes refer to, so renumbering with holes in
// place changes which plate they mean.
void tf_plates_assign_types(ListHead* list)
{
    const int n = tf_plate_count(list);
    int pos = 1;
    for (FixturePlate* p = pl_first(list); p; p = p->next, ++pos) {
        p->id = pos;
        const bool spacing = pos == 1 || (pos >= 3 && pos < n && pos % 2 == 1);
        if (spacing) {
            tf_plate_set_type(p, kPlSpacing);
            p->breakout = 0;
        } else if (pos == 2) {
            tf_plate_set_type(p, 1);
        } else if (pos == n) {
            tf_plate_set_type(p, 2);
        } else {
            tf_plate_set_type(p, 3);
        }
    }
}

// Goes by the current type, so run it after tf_plates_assign_types. A plate with a type outside 1
// to 4 keeps its thickness.
void tf_plates_default_thick(ListHead* list)
{
    for (FixturePlate* p = pl_first(list); p; p = p->next)
        switch (p->type) {
        case kPlSpacing:
            p->thick = 2540000;
            break;
        case 1:
            p->thick = 1587500;
            break;
        case 2:
            p->thick = 2374900;
            break;
        case 3:
            p->thick = 1270000;
            break;
        default:
            break;
        }
}

// Returns a static buffer that the next call reuses; a type out of range gives an empty string.
const char* tf_plate_type_name(int type)
{
    static char buffer[80];
    str_copy_n(buffer, type >= 1 && type <= 4 ? kPlTypeNames[type - 1] : "", sizeof buffer);
    return buffer;
}

const char* tf_plate_material_name(int material)
{
    static char buffer[80];
    str_copy_n(buffer, material >= 1 && material <= 3 ? kPlMaterialNames[material - 1] : "", sizeof buffer);
    return buffer;
}

// Unknown or null text falls back to 1, Lexan, so a caller can't tell a misspelt word from a real
// "Lexan".
int tf_plate_material_parse(const char* text)
{
    for (int i = 0; i < 3; ++i)
        if (text && tf_word_is(text, kPlMaterialNames[i]))
            return i + 1;
    return 1;
}

void tf_grid_snap(Fixture* fixture, std::int32_t* x, std::int32_t* y)
{
    // The first grid of the fixture decides. Both spacings must be positive, or neither coordinate
    // is moved.
    auto* grid = fixture ? static_cast<FixtureGrid*>(fixture->grids.first) : nullptr;
    // a spacing that is not above 0 (only from a file) has nothing to snap to
    if (!grid || grid->spacing_x <= 0 || grid->spacing_y <= 0)
        return;
    *x = pl_snap(*x, grid->spacing_x);
    *y = pl_snap(*y, grid->spacing_y);
}

// Centres the plate on the box, keeping its size, then snaps its lower left corner, so the centre
// may shift. For a box from 0 to 1000 and a width of 300, x is 500 - 150 = 350; a spacing of 100
// makes it 400, and the plate runs from 400 to 700.
void tf_plate_fit(Fixture* fixture, FixturePlate* plate, const Box* box)
{
    if (!plate || !box)
        return;
    std::int32_t w = 0, h = 0;
    tf_plate_size(plate, &w, &h);
    std::int32_t x = std::int32_t((std::int64_t(box->minx) + box->maxx) / 2 - w / 2);
    std::int32_t y = std::int32_t((std::int64_t(box->maxy) + box->miny) / 2 - h / 2);
    tf_grid_snap(fixture, &x, &y);
    tf_plate_set_dimension(plate, x, y + h, x + w, y);
}

void tf_fixture_fit_plates(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return;
    Box extents{};
    sel_all_extents(app, &extents);
    for (FixturePlate* p = pl_first(&fixture->plates); p; p = p->next) {
        // This first call only gives the plate its size at the origin; tf_plate_fit reads that
        // size back and moves the plate into place.
        tf_plate_set_dimension(p, 0, fixture->height, fixture->width, 0);
        tf_plate_fit(fixture, p, &extents);
    }
}

// The field order is type, thickness, bottom, left, right, top, breakout, material, which differs
// from the order in the struct and must match tf_plate_parse. The id is not part of the text. The
// buffer is static.
const char* tf_plate_text(const FixturePlate* plate)
{
    static char buffer[160];
    buffer[0] = '\0';
    if (plate)
        std::snprintf(buffer, sizeof buffer, "%d,%ld,%ld,%ld,%ld,%ld,%ld,%d", int(plate->type), long(plate->thick),
                      long(plate->dimension[3]), long(plate->dimension[0]), long(plate->dimension[2]),
                      long(plate->dimension[1]), long(plate->breakout), int(plate->material));
    return buffer;
}

int tf_plate_parse(FixturePlate* plate, const char* text)
{
    int type = 0, material = 0;
    long thick = 0, bottom = 0, left = 0, right = 0, top = 0, breakout = 0;
    // All eight fields must convert before anything is stored, so a rejected text leaves the plate
    // untouched.
    if (!plate || !text ||
        std::sscanf(text, "%d,%ld,%ld,%ld,%ld,%ld,%ld,%d", &type, &thick, &bottom, &left, &right, &top, &breakout,
                    &material) != 8)
        return 0;
    // The type is applied before the material for the same reason as in tf_plate_new: an explicit
    // material in the text overrides the Air that Spacing sets.
    tf_plate_set_type(plate, type);
    plate->thick = std::int32_t(thick);
    tf_plate_set_dimension(plate, std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom));
    plate->breakout = std::int32_t(breakout);
    plate->material = material;
    return 1;
}

// Here 0 means success and nonzero a failed write, the reverse of tf_plates_read. An empty list
// writes no block at all.
int tf_plates_write(ListHead* list, std::FILE* stream)
{
    FixturePlate* p = pl_first(list);
    if (!p)
        return 0;
    if (tf_line(stream, "TFPLATES"))
        return 1;
    for (; p; p = p->next)
        if (tf_line(stream, "TFPLATE") || tf_keys_write(kPlKeys, kPlKeyCount, p, stream) ||
            tf_line(stream, "END_TFPLATE"))
            return 1;
    return tf_line(stream, "END_TFPLATES");
}

// Replaces the list's contents and returns 1 once END_TFPLATES is seen; if the words run out first
// the result is 0, with the plates read so far kept. Unknown words between plates are skipped.
int tf_plates_read(ListHead* list, std::FILE* stream)
{
    tf_plates_clear(list);
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFPLATES"))
            return 1;
        if (!tf_word_is(word, "TFPLATE"))
            continue;
        // The 5 in the call below is the length of kPlReadKeys and must follow it. TYPE is handled
        // in the callback so that it passes through tf_plate_set_type.
        FixturePlate* p = tf_plate_new();
        // Spacing makes the material Air; a MATERAIL line after it wins
        tf_keys_read(stream, "END_TFPLATE", kPlReadKeys, 5, p, [&](const char* w) {
            std::int32_t type = 0;
            if (tf_word_is(w, "TYPE") && dsn_read_int(stream, &type))
                tf_plate_set_type(p, type);
        });
        // Without a list the block is still read to its end, which leaves the stream after it, and
        // the plate is freed at once.
        if (list)
            tf_plate_append(list, p);
        else
            tf_free_bytes(p, sizeof(FixturePlate));
    }
    return 0;
}

int mc_bn_plate_init(ListHead* list)
{
    tf_plates_clear(list);
    return 1;
}

int mc_bn_add_newplt(AppState* app, int side, const char* text)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    FixturePlate* p = tf_plate_new();
    // The text is parsed into a loose plate, which joins the stack only on success, so a bad text
    // leaves the fixture as it was.
    if (!tf_plate_parse(p, text)) {
        tf_free_bytes(p, sizeof(FixturePlate));
        return 0;
    }
    p->id = tf_next_id(&f->plates);
    tf_plate_append(&f->plates, p);
    return 1;
}

// Same fit as tf_fixture_fit_plates, but with the size from the command; the width and height
// stored in the fixture are not changed.
int mc_bn_fitboard(AppState* app, int side, int width, int height)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    Box extents{};
    sel_all_extents(app, &extents);
    for (FixturePlate* p = pl_first(&f->plates); p; p = p->next) {
        tf_plate_set_dimension(p, 0, height, width, 0);
        tf_plate_fit(f, p, &extents);
    }
    return 1;
}
