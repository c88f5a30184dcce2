// The two bed-of-nails fixtures of a design: the record, its life cycle,
// its design-file block and the reduced block of the configuration file,
// and the fixture's view settings ("TFVIEW").
#include <algorithm>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

// the size a new fixture takes: the last one set (20 in at start)
std::int32_t g_tf_last_width = 254000000;
// In database units, 254000000 for 20 in makes 12700000 units to the inch. tf_fixture_set_height
// moves this value along with the fixture's own height.
std::int32_t g_tf_last_height = 254000000;
// the five view switches saved while a fixture is hidden, top and bottom
int g_tf_view_copy[2][5] = {};

// words 5-9: plates, grids, probes, violations, stiffeners
constexpr int kTfFirstShowWord = 5;
// Both ends are inclusive, giving five words, which is the second dimension of g_tf_view_copy.
// Widening the range means widening that array as well.
constexpr int kTfLastShowWord = 9;

// The view words in their written order, with their keywords.
struct TfViewKey {
    // The keyword as it stands in the file; word is the index of the field as tf_view_word and
    // tf_view_set count it.
    const char* key;
    int word;
};
// The order here only decides the order of writing: SHOWTF goes first although it is word 4.
// Reading looks up each keyword, so it takes them in any order.
const TfViewKey kTfViewKeys[] = {
    {"SHOWTF", 4},     {"SHOWPLATES", 5}, {"SHOWGRIDS", 6},  {"SHOWPINS", 7},
    {"SHOWVIOLATION", 8}, {"SHOWTOOLPINS", 9}, {"GRIDCOLOR", 0}, {"PROBECOLOR", 1},
    {"TOOLCOLOR", 2},  {"GRIDSIZE", 3},   {"SHOWPINLINE", 10}, {"SHOWPINCIRCLE", 11},
};

// Treats the view record as an array that starts at grid_color. This holds only while grid_color
// is the first of kTfViewWords consecutive 32-bit fields, laid out in the order of the word
// numbers, so a field may not be moved or put in between.
std::int32_t* tf_view_words(FixtureView* view) { return &view->grid_color; }
const std::int32_t* tf_view_words(const FixtureView* view) { return &view->grid_color; }

// A fixture's sub-sections by their heads; the configuration file knows
// only some of them.
int tf_fixture_read_block(AppState* app, Fixture* fixture, std::FILE* stream, bool config)
{
    char word[128];
    // A word that no branch below knows is passed over and the loop goes on with the next one. The
    // side's head line has no branch either, so reading a block never changes fixture->side.
    while (dsn_read_word(stream, word, sizeof word)) {
        // This end word is the only way to a result of 1; a stream that runs out first gives 0.
        if (tf_word_is(word, "End_of_Test_Fixture"))
            return 1;
        std::int32_t v = 0;
        // The order of the tests matters. Those above the config test serve both files, and those
        // below it only the design file. The pin readers need app, which is null for the
        // configuration file, so they must stay below. A size whose number cannot be read leaves
        // the fixture as it was.
        if (tf_word_is(word, "TFPLATES"))
            tf_plates_read(&fixture->plates, stream);
        else if (tf_word_is(word, "TFGRIDS"))
            tf_grids_read(&fixture->grids, stream);
        else if (tf_word_is(word, "TFVIEW"))
            tf_view_read(&fixture->view, stream);
        else if (tf_word_is(word, "Test_Fixture_Width") && dsn_read_int(stream, &v))
            tf_fixture_set_width(fixture, v);
        else if (tf_word_is(word, "Test_Fixture_Height") && dsn_read_int(stream, &v))
            tf_fixture_set_height(fixture, v);
        else if (config)
            continue;
        else if (tf_word_is(word, "TFPINS"))
            tf_pins_read(app, &fixture->probes, stream);
        else if (tf_word_is(word, "TFTOOLPINS"))
            tf_pins_read(app, &fixture->stiffeners, stream);
        else if (tf_word_is(word, "TFERRORS"))
            tf_errors_read(&fixture->errors, stream);
        else if (tf_word_is(word, "Test_Fixture_Drilled") && dsn_read_int(stream, &v))
            fixture->drilled = v;
    }
    return 0;
}

// Like the other writers, gives nonzero when writing fails. Side 1 gets the component head, and
// any other value gets the solder one.
int tf_fixture_write_head(const Fixture* fixture, std::FILE* stream)
{
    return tf_line(stream, fixture->side == 1 ? "Test_Fixture_Component_Side" : "Test_Fixture_Solder_Side");
}

int tf_fixture_write_size(const Fixture* fixture, std::FILE* stream)
{
    // The || stops at the first failed line, so the height is not tried after a failed width.
    return dsn_printf(stream, "%s %ld\n", "Test_Fixture_Width", long(fixture->width)) ||
           dsn_printf(stream, "%s %ld\n", "Test_Fixture_Height", long(fixture->height));
}

}  // namespace

// ---- the record ----------------------------------------------------------------------------

Fixture* tf_fixture_new()
{
    // Only the size is filled in here. The side has to be set next, and then tf_fixture_clear
    // called, because the view defaults depend on the side.
    auto* f = tf_zalloc<Fixture>();
    f->width = g_tf_last_width;
    f->height = g_tf_last_height;
    return f;
}

// Brings a fixture back to its empty state but keeps its side, width and height.
int tf_fixture_clear(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return 0;
    fixture->drilled = 0;
    tf_view_defaults(&fixture->view, fixture->side);
    tf_plates_clear(&fixture->plates);
    // tf_pin_delete hands back the pin to go on with, so the loop never touches a pin after its
    // deletion.
    for (ListHead* pins : {&fixture->probes, &fixture->stiffeners})
        for (auto* pin = static_cast<ProbePin*>(pins->first); pin;)
            pin = tf_pin_delete(app, pins, pin);
    tf_grids_clear(&fixture->grids);
    tf_errors_clear(&fixture->errors);
    return 1;
}

Fixture* tf_top_fixture(AppState* app) { return app && app->design ? app->design->top_fixture : nullptr; }
Fixture* tf_bottom_fixture(AppState* app) { return app && app->design ? app->design->bottom_fixture : nullptr; }

Fixture* tf_fixture_by_side(AppState* app, int side)
{
    // Matches the side stored in the record, not the slot it hangs in. Should both fixtures hold
    // the same side, the top one is found.
    Fixture* top = tf_top_fixture(app);
    if (top && top->side == side)
        return top;
    Fixture* bottom = tf_bottom_fixture(app);
    if (bottom && bottom->side == side)
        return bottom;
    return nullptr;
}

// Without a fixture the answer is 3, which is neither of the sides 1 and 2 that this code tests
// for.
int tf_fixture_side(const Fixture* fixture) { return fixture ? fixture->side : 3; }
// The answer for no fixture is the fixed 20 in, not the last size set.
std::int32_t tf_fixture_width(const Fixture* fixture) { return fixture ? fixture->width : 254000000; }
std::int32_t tf_fixture_height(const Fixture* fixture) { return fixture ? fixture->height : 254000000; }
int tf_fixture_drilled(const Fixture* fixture) { return fixture ? fixture->drilled : 0; }

// Leaves the view alone. tf_view_defaults picks the grid colour by side, so set the side before
// calling tf_fixture_clear.
int tf_fixture_set_side(Fixture* fixture, int side)
{
    if (!fixture)
        return 0;
    fixture->side = side;
    return 1;
}

int tf_fixture_set_width(Fixture* fixture, int width)
{
    if (!fixture)
        return 0;
    // Also becomes the width of the next tf_fixture_new. The file reader comes through here too,
    // so loading a fixture changes the size that later new ones start with.
    fixture->width = g_tf_last_width = width;
    return 1;
}

int tf_fixture_set_height(Fixture* fixture, int height)
{
    if (!fixture)
        return 0;
    // Remembered for the next new fixture in the same way as the width.
    fixture->height = g_tf_last_height = height;
    return 1;
}

// This and the next five getters point into the fixture itself, so the result is good only as long
// as the fixture lives.
ListHead* tf_fixture_probes(Fixture* fixture) { return fixture ? &fixture->probes : nullptr; }
ListHead* tf_fixture_stiffeners(Fixture* fixture) { return fixture ? &fixture->stiffeners : nullptr; }
ListHead* tf_fixture_plates(Fixture* fixture) { return fixture ? &fixture->plates : nullptr; }
ListHead* tf_fixture_grids(Fixture* fixture) { return fixture ? &fixture->grids : nullptr; }
ListHead* tf_fixture_errors(Fixture* fixture) { return fixture ? &fixture->errors : nullptr; }
FixtureView* tf_fixture_view(Fixture* fixture) { return fixture ? &fixture->view : nullptr; }

int tf_fixture_set_size_from_box(Fixture* fixture, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2)
{
    if (!fixture)
        return 0;
    // The difference is taken in 64 bits and then capped. With x1 = -2000000000 and x2 =
    // 2000000000 it is 4000000000, which is stored as 2147483647 instead of wrapping around. The
    // corners may come in either order.
    tf_fixture_set_width(fixture, int(std::min<std::int64_t>(std::llabs(std::int64_t(x2) - x1), 2147483647)));
    tf_fixture_set_height(fixture, int(std::min<std::int64_t>(std::llabs(std::int64_t(y1) - y2), 2147483647)));
    const std::int32_t box[4] = {x1, y1, x2, y2};
    tf_plates_set_box(&fixture->plates, box);
    // The first plate of type 2 is the one the grids are made from; it stays null when the list
    // has none.
    FixturePlate* grid_plate = nullptr;
    for (auto* p = static_cast<FixturePlate*>(fixture->plates.first); p && !grid_plate; p = p->next)
        if (p->type == 2)
            grid_plate = p;
    // Comes after tf_plates_set_box, so that the grids are made from the plates as the new box
    // left them.
    tf_grids_regenerate(grid_plate, &fixture->grids);
    return 1;
}

// Gives the box around all plates as left, top, right, bottom, with top the larger y. Plates (0,
// 100, 200, 0) and (-10, 90, 250, 5) give (-10, 100, 250, 0).
void tf_fixture_plates_box(const Fixture* fixture, std::int32_t box[4])
{
    // Stays all zero when there is no fixture or no plate.
    box[0] = box[1] = box[2] = box[3] = 0;
    auto* p = fixture ? static_cast<const FixturePlate*>(fixture->plates.first) : nullptr;
    if (!p)
        return;
    // Starts from the first plate and not from zeros; otherwise a single plate reaching from 100
    // to 200 would get a left edge of 0.
    std::memcpy(box, p->dimension, sizeof p->dimension);
    for (p = p->next; p; p = p->next) {
        box[0] = std::min(box[0], p->dimension[0]);
        box[1] = std::max(box[1], p->dimension[1]);
        box[2] = std::max(box[2], p->dimension[2]);
        box[3] = std::min(box[3], p->dimension[3]);
    }
}

int tf_fixture_has_pins(const Fixture* fixture)
{
    return fixture && (fixture->probes.first || fixture->stiffeners.first) ? 1 : 0;
}

int tf_fixture_ready_probes(AppState* app, Fixture* fixture)
{
    // Probes need the plates and the grids in order as well as entry 4 of the rule. Stiffeners,
    // below, do without the grids and ask for entry 3.
    if (!fixture || !tf_plates_even_4(&fixture->plates) || !tf_grids_ready(&fixture->grids, fixture))
        return 0;
    return tf_rule_has(tf_rule_of(app), 4);
}

int tf_fixture_ready_stiffeners(AppState* app, Fixture* fixture)
{
    if (!fixture || !tf_plates_even_4(&fixture->plates))
        return 0;
    return tf_rule_has(tf_rule_of(app), 3);
}

// Pairs with tf_fixture_restore_view, one hide to one restore: a second hide in a row would save
// the zeros of the first. The side must not change in between, because it chooses the row of the
// copy.
void tf_fixture_hide_view(Fixture* fixture)
{
    if (!fixture)
        return;
    int* copy = g_tf_view_copy[fixture->side == 1 ? 0 : 1];
    for (int w = kTfFirstShowWord; w <= kTfLastShowWord; ++w) {
        // Saved before it is zeroed; word 7, for instance, goes to slot 2. Word 4, show_tf, is
        // neither saved nor changed.
        copy[w - kTfFirstShowWord] = tf_view_word(&fixture->view, w);
        tf_view_set(&fixture->view, w, 0);
    }
}

void tf_fixture_restore_view(Fixture* fixture)
{
    if (!fixture)
        return;
    const int* copy = g_tf_view_copy[fixture->side == 1 ? 0 : 1];
    for (int w = kTfFirstShowWord; w <= kTfLastShowWord; ++w)
        tf_view_set(&fixture->view, w, copy[w - kTfFirstShowWord]);
}

// ---- design file ---------------------------------------------------------------------------

int tf_fixture_write(Fixture* fixture, std::FILE* stream)
{
    // Nothing to write counts as success. The writers give 0 for success and 1 for failure, the
    // reverse of the readers, which give 1 once they meet the end word.
    if (!fixture || !stream)
        return 0;
    if (tf_fixture_write_head(fixture, stream) ||
        dsn_printf(stream, "%s %d\n", "Test_Fixture_Drilled", int(fixture->drilled)) ||
        tf_fixture_write_size(fixture, stream) || tf_view_write(&fixture->view, stream) ||
        tf_plates_write(&fixture->plates, stream) || tf_pins_write(&fixture->probes, stream, "TFPINS") ||
        tf_pins_write(&fixture->stiffeners, stream, "TFTOOLPINS") || tf_grids_write(&fixture->grids, stream) ||
        tf_errors_write(&fixture->errors, stream))
        return 1;
    return tf_line(stream, "End_of_Test_Fixture");
}

int tf_fixture_read(AppState* app, Fixture* fixture, std::FILE* stream)
{
    return fixture ? tf_fixture_read_block(app, fixture, stream, false) : 0;
}

int tf_fixture_write_config(Fixture* fixture, std::FILE* stream)
{
    if (!fixture || !stream)
        return 0;
    // Writes just the sections that tf_fixture_read_block accepts with config set, so the drilled
    // flag, pins and errors are left out. A section added here needs its branch above the config
    // test there.
    if (tf_fixture_write_head(fixture, stream) || tf_fixture_write_size(fixture, stream) ||
        tf_view_write(&fixture->view, stream) || tf_plates_write(&fixture->plates, stream) ||
        tf_grids_write(&fixture->grids, stream))
        return 1;
    return tf_line(stream, "End_of_Test_Fixture");
}

int tf_fixture_read_config(Fixture* fixture, std::FILE* stream)
{
    return fixture ? tf_fixture_read_block(nullptr, fixture, stream, true) : 0;
}

// ---- view settings -------------------------------------------------------------------------

void tf_view_defaults(FixtureView* view, int side)
{
    // The values below follow the word numbers. Side 2 gets grid colour 4 and any other side 3;
    // every switch starts on except word 8, the violations.
    if (!view)
        return;
    *view = FixtureView{side == 2 ? 4 : 3, 6, 7, 76200, 1, 1, 1, 1, 0, 1, 1, 1};
}

int tf_view_word(const FixtureView* view, int word)
{
    // the answers for no record
    static const std::int32_t kMissing[kTfViewWords] = {3, 6, 7, 76200, 0, 0, 0, 0, 0, 0, 1, 1};
    // An index out of range reads as 0, and tf_view_set ignores it, which keeps both inside the
    // record.
    if (word < 0 || word >= kTfViewWords)
        return 0;
    if (!view)
        return kMissing[word];
    // show_tf is the master switch of words 5 to 9: with it at 0 they read as 0, whatever is
    // stored. The stored values stay and count again once show_tf is on.
    if (word >= kTfFirstShowWord && word <= kTfLastShowWord && !view->show_tf)
        return 0;
    return tf_view_words(view)[word];
}

// Stores the value unchecked and without regard to show_tf.
void tf_view_set(FixtureView* view, int word, int value)
{
    if (view && word >= 0 && word < kTfViewWords)
        tf_view_words(view)[word] = value;
}

Fixture* tf_shown_probe_fixture(AppState* app)
{
    // Word 7 is the probe switch, and tf_view_word makes it depend on show_tf too. The top fixture
    // wins when both are shown.
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (f && tf_view_word(&f->view, 7))
            return f;
    return nullptr;
}

Fixture* tf_other_shown_fixture(AppState* app, Fixture* fixture)
{
    // Any fixture other than the top one, null included, has the top one as its counterpart.
    Fixture* other = fixture == tf_top_fixture(app) ? tf_bottom_fixture(app) : tf_top_fixture(app);
    return other && other != fixture && tf_view_word(&other->view, 7) ? other : nullptr;
}

int tf_view_write(const FixtureView* view, std::FILE* stream)
{
    if (!view)
        return 0;
    if (tf_line(stream, "TFVIEW"))
        return 1;
    for (const TfViewKey& k : kTfViewKeys)
        if (dsn_printf(stream, "%s %ld\n", k.key, long(tf_view_word(view, k.word))))
            return 1;
    return tf_line(stream, "END_TFVIEW");
}

int tf_view_read(FixtureView* view, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFVIEW"))
            return 1;
        for (const TfViewKey& k : kTfViewKeys)
            if (tf_word_is(word, k.key)) {
                std::int32_t v = 0;
                // The field keeps its value when no number follows the keyword.
                if (dsn_read_int(stream, &v))
                    tf_view_set(view, k.word, v);
                break;
            }
    }
    return 0;
}

int mc_bn_view(AppState* app, int side, int word, int value)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    // The result tells only that the side has a fixture; a word out of range is dropped and still
    // gives 1.
    tf_view_set(&f->view, word, value);
    return 1;
}
