// Placed components and pins: deleting a component and undoing it brings back
// its lists, texts, pins, attributes and the footprint's use count, redoing
// removes them again; the sharing rules, look-ups, pin names and numbers, and
// the centroid layer.
#include <cstring>
#include <string>
#include <vector>

#include "design/footprint.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// A footprint record as the library code makes it: zeroed, own empty lists.
struct CmptFootprint {
    // Braces zero the record, so use_count starts at 0 and the tests can compare it with exact
    // numbers.
    FootprintDef fp{};
    explicit CmptFootprint(const char* name, int shared = 0)
    {
        std::snprintf(fp.name, sizeof fp.name, "%s", name);
        fp.shared = std::uint8_t(shared);
        fp.pins = pin_list_new();
        fp.pads = lst_new_counted();
        fp.graphics = lst_new_counted();
        fp.refdes_items = lst_new_counted();
        fp.device_items = lst_new_counted();
    }
    // Pins go one by one before their head is freed, because the loop reads fp.pins->first until
    // pin_delete has unlinked the last one. Components that borrow these lists must be gone before
    // this runs.
    ~CmptFootprint()
    {
        // Recording is off for the clean-up, so no undo record is left pointing at a pin or list
        // that is about to be freed.
        undo_push_recording(0);
        while (fp.pins->first)
            pin_delete(nullptr, fp.pins, static_cast<CompPin*>(fp.pins->first));
        pad_list_free_plain(fp.pads);
        itm_list_free(fp.graphics);
        itm_list_free(fp.refdes_items);
        itm_list_free(fp.device_items);
        lst_free_head(fp.pins);
        undo_pop_recording();
    }
};

// Pins by name, unjournalled.
void cmpt_add_pins(ListHead* list, std::vector<const char*> names)
{
    undo_push_recording(0);
    // x is raised before each use, so three names give pins at 100, 200 and 300, with y staying 0.
    int x = 0;
    for (const char* n : names)
        pin_create(nullptr, list, nullptr, x += 100, 0, 1, 3, 0, n);
    undo_pop_recording();
}

// Joins the names in list order with a semicolon after each, so one comparison checks names, order
// and number. A null list reads the same as an empty one.
std::string cmpt_names(ListHead* list)
{
    std::string s;
    for (auto* p = list ? static_cast<CompPin*>(list->first) : nullptr; p; p = p->next)
        s += std::string(p->name) + ";";
    return s;
}

// Walks the links instead of reading a stored count, so a chain that an undo has joined wrongly
// shows up here.
int cmpt_count(ListHead* list)
{
    int n = 0;
    for (Item* i = itm_first(list); i; i = i->next)
        ++n;
    return n;
}

TEST(ModelComponents, DeleteUndoRedoRestoresListsTextsPinsAttributes)
{
    AppState* s = model_test::journal_state("ModelCmpDelete");
    ListHead* list = dsn_component_list(s);
    DrawAttr attr{lyr_find(s->current_list, 0), 0, 0, 10};
    // the journal's sentinel stays; clearing pushes recording off
    undo_begin_step(s);
    undo_clear_all(s);
    undo_pop_recording();
    // Taken with the journal cleared, the same state it is in at the end of the test, so the two
    // byte counts can be compared.
    const long data0 = mem_data_bytes();
    {
        // The footprint lives in this inner block so that its destructor has run before the final
        // byte count is read.
        CmptFootprint f("DIP8");
        cmpt_add_pins(f.fp.pins, {"1", "2", "3"});
        // Creation and the journalled appends go into one step; the deletion below opens a second
        // one. Each replay call then moves over exactly one of the two.
        undo_begin_step(s);
        // The footprint's pins are passed as the source. The component gets pins of its own, which
        // is why deleting it later empties c->pins.
        Component* c = cmp_create(s, list, &f.fp, 1000, 2000, 90.0, 0, f.fp.pins, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(f.fp.use_count, 1);
        EXPECT_EQ(cmpt_names(cmp_pins(c)), "1;2;3;");
        itm_list_append_undo(s, c->graphics, itm_circle_new(0, 0, 50, &attr));
        itm_list_append_undo(s, c->graphics, itm_circle_new(10, 0, 50, &attr));
        itm_list_append_undo(s, c->refdes_items, itm_circle_new(0, 100, 20, &attr));
        itm_list_append_undo(s, c->device_items, itm_circle_new(0, -100, 20, &attr));
        att_add(c->attributes, "Part", "Value", "10k");
        ASSERT_EQ(cmp_set_refdes(c, "U1"), 1);

        undo_begin_step(s);
        EXPECT_EQ(cmp_delete(s, list, c, 0), nullptr);
        EXPECT_EQ(list->first, nullptr);
        EXPECT_EQ(f.fp.use_count, 0);
        // c is still read after its deletion: the journal keeps the record alive, and the undo
        // below puts the same address back into the list. That holds until undo_clear_all.
        EXPECT_EQ(c->pins->first, nullptr);
        EXPECT_EQ(c->graphics->first, nullptr);

        // The second round undoes what the first redo did, so a journal record that could be
        // replayed just once would fail here.
        for (int round = 0; round < 2; ++round) {
            undo_replay_back(s);
            ASSERT_EQ(list->first, c) << round;
            EXPECT_EQ(f.fp.use_count, 1);
            EXPECT_EQ(cmpt_count(cmp_graphics(c)), 2);
            EXPECT_EQ(cmpt_count(cmp_refdes_items(c)), 1);
            EXPECT_EQ(cmpt_count(cmp_device_items(c)), 1);
            EXPECT_EQ(cmpt_names(cmp_pins(c)), "1;2;3;");
            // The stored count is checked beside the walked names, since restoring the links alone
            // would leave it at 0.
            EXPECT_EQ(c->pins->count, 3);
            EXPECT_STREQ(cmp_refdes(c), "U1");
            ASSERT_NE(att_first(cmp_attributes(c)), nullptr);
            EXPECT_STREQ(att_value(att_first(cmp_attributes(c))), "10k");

            undo_replay_forward(s);
            EXPECT_EQ(list->first, nullptr);
            EXPECT_EQ(f.fp.use_count, 0);
            EXPECT_EQ(c->pins->first, nullptr);
        }
        // Undoing the creation too leaves nothing of the component.
        undo_replay_back(s);
        // The call before this one took back the deletion; this one takes back the step that
        // created the component, so the use count falls from 1 to 0.
        undo_replay_back(s);
        EXPECT_EQ(list->first, nullptr);
        EXPECT_EQ(f.fp.use_count, 0);
        // The journal still holds the undone component and its parts. Clearing it inside the block
        // releases them before the footprint goes and before the bytes are compared.
        undo_clear_all(s);
        undo_pop_recording();
    }
    EXPECT_EQ(mem_data_bytes(), data0);
}

TEST(ModelComponents, SharingRulesAndFields)
{
    AppState* s = model_test::journal_state("ModelCmpShare");
    undo_set_recording(0);
    CmptFootprint shared_fp("SHARED", 1);
    CmptFootprint own_fp("OWN", 0);
    cmpt_add_pins(shared_fp.fp.pins, {"1"});
    // No pin list is passed, so this component reads its pins from the shared footprint.
    Component* a = cmp_new(s, &shared_fp.fp, 0, 0, 0.0, 0, nullptr, nullptr);
    Component* b = cmp_new(s, &own_fp.fp, 0, 0, 0.0, 2, nullptr, nullptr);
    // shared: the footprint's lists; pads too until rotated
    EXPECT_EQ(cmp_pins(a), shared_fp.fp.pins);
    EXPECT_EQ(cmp_pads(a), shared_fp.fp.pads);
    EXPECT_STREQ(cmp_refdes(a), "");
    // A component on a shared footprint takes no refdes: the call answers 0, and the name read
    // just before is empty, not null.
    EXPECT_EQ(cmp_set_refdes(a, "U9"), 0);
    // Turning the component makes the footprint's unturned pads useless for it, so cmp_pads
    // switches to the component's own list.
    a->rotation = 90.0;
    EXPECT_EQ(cmp_is_transformed(a), 1);
    EXPECT_EQ(cmp_pads(a), a->pads);
    // own: the first refdes item is no text, so there is no refdes
    EXPECT_EQ(cmp_pins(b), b->pins);
    DrawAttr attr{nullptr, 0, 0, 10};
    itm_circle_append(b->refdes_items, 0, 0, 5, &attr);
    EXPECT_EQ(cmp_refdes(b), nullptr);
    // b was made with mirror 2, which does not count as top, while 3 does. A test for mirror being
    // non-zero would give the wrong side for one of them.
    EXPECT_EQ(cmp_is_top(b), 0);
    b->mirror = 3;
    EXPECT_EQ(cmp_is_top(b), 1);
    EXPECT_EQ(cmp_rotation(nullptr), 0.0);
    // a has been turned by now, yet it still finds the footprint's pin at index 0: rotation gives
    // up the shared pads but not the shared pins. b has its own pin list, so the same pin is
    // unknown there and gives -1.
    EXPECT_EQ(cmp_pin_index(a, static_cast<CompPin*>(shared_fp.fp.pins->first)), 0);
    EXPECT_EQ(cmp_pin_index(b, static_cast<CompPin*>(shared_fp.fp.pins->first)), -1);
    // Both components are freed before the footprints leave scope, as each free lowers its
    // footprint's use_count.
    cmp_free_unjournalled(s, a);
    cmp_free_unjournalled(s, b);
    EXPECT_EQ(shared_fp.fp.use_count, 0);
    EXPECT_EQ(own_fp.fp.use_count, 0);
}

TEST(ModelComponents, FindByRefdesIgnoresCaseAndReadsLongNames)
{
    AppState* s = model_test::journal_state("ModelCmpFind");
    undo_set_recording(0);
    CmptFootprint f("Res0603");
    ListHead list{};
    Component* u1 = cmp_create(s, &list, &f.fp, 0, 0, 0.0, 0, nullptr, nullptr);
    Component* longer = cmp_create(s, &list, &f.fp, 0, 0, 0.0, 0, nullptr, nullptr);
    Component* blank = cmp_create(s, &list, &f.fp, 0, 0, 0.0, 0, nullptr, nullptr);
    cmp_set_refdes(u1, "U1");
    // With 300 characters, a look-up that copied the refdes into a short fixed buffer would miss
    // this component.
    std::string name(300, 'R');
    cmp_set_refdes(longer, name.c_str());
    cmp_set_refdes(blank, "");
    EXPECT_EQ(cmp_find_by_refdes(&list, "u1"), u1);
    EXPECT_EQ(cmp_find_by_refdes(&list, name.c_str()), longer);
    // A component with an empty refdes is in the list, but an empty search text must not match it.
    EXPECT_EQ(cmp_find_by_refdes(&list, ""), nullptr);
    // Three components use this footprint, and the first in list order is returned. Unlike the
    // refdes look-up, this one is sensitive to case.
    EXPECT_EQ(cmp_find_by_footprint(&list, "Res0603"), u1);
    EXPECT_EQ(cmp_find_by_footprint(&list, "RES0603"), nullptr);
    cmp_list_delete_all(s, &list, 0);
    EXPECT_EQ(f.fp.use_count, 0);
}

TEST(ModelPins, NextFreeNumber)
{
    struct Case {
        const char* what;
        std::vector<const char*> names;
        int next;
    };
    // Text names count too. After 1, the name A uses up the place of 2, so 1, A, 3 gives 4 and 1,
    // A, 4 gives 3. Text ahead of the first number uses no place, so B, 1, 2 gives 3.
    const Case cases[] = {
        {"gap", {"1", "2", "4"}, 3},
        {"full", {"1", "2", "3"}, 4},
        {"empty", {}, 1},
        {"unordered", {"3", "1", "2"}, 4},
        {"text repeats the one before", {"1", "A", "3"}, 4},
        {"repeat fills the gap", {"1", "A", "4"}, 3},
        {"text first gives none", {"B", "1", "2"}, 3},
    };
    for (const Case& c : cases) {
        ListHead list{};
        cmpt_add_pins(&list, c.names);
        EXPECT_EQ(pin_next_free_number(&list), c.next) << c.what;
        // The list head is a plain local with no destructor, so the pins have to be deleted by
        // hand before the next case.
        undo_push_recording(0);
        while (list.first)
            pin_delete(nullptr, &list, static_cast<CompPin*>(list.first));
        undo_pop_recording();
    }
}

TEST(ModelPins, NamesKeepSevenCharacters)
{
    ListHead list{};
    undo_push_recording(0);
    CompPin* a = pin_create(nullptr, &list, nullptr, 0, 0, 1, 3, 0, "ABCDEFGHIJ");
    EXPECT_STREQ(a->name, "ABCDEFG");
    // A name that is too long is cut, not refused: the call still answers 1.
    EXPECT_EQ(pin_set_name(a, "12345678"), 1);
    EXPECT_STREQ(a->name, "1234567");
    // A null name asks for the next free number. The one pin present reads as 1234567, which
    // leaves 1 free.
    CompPin* b = pin_create(nullptr, &list, nullptr, 0, 0, 1, 3, 0, nullptr);
    EXPECT_STREQ(b->name, "1");  // "1234567" reads as 1234567
    EXPECT_EQ(list.count, 2);
    // Positions count from 0, so 1 is the second pin; a negative position gives null.
    EXPECT_EQ(pin_nth(&list, 1), b);
    EXPECT_EQ(pin_nth(&list, -1), nullptr);
    while (list.first)
        pin_delete(nullptr, &list, static_cast<CompPin*>(list.first));
    undo_pop_recording();
}

TEST(ModelPins, SurfacePinDcodeByLayerSide)
{
    ListHead layers{};
    // The list starts empty, so lyr_find has to make each layer it is asked for.
    LayerRec* top = lyr_find(&layers, 0);
    LayerRec* bottom = lyr_find(&layers, 1);
    lyr_put_type(top, 0);
    lyr_put_type(bottom, 3);
    // The zeroed pin has no padstack, so its surface dcode decides the answer.
    CompPin pin{};
    pin_set_smt_dcode(&pin, 12);
    pin_set_side(&pin, 1);
    // Side 1 belongs to the layer of type 3 and side 0 to the layer of type 0. On the opposite
    // layer the pin has no dcode, which is reported as -1.
    EXPECT_EQ(pin_dcode_on_layer(&pin, top), -1);
    EXPECT_EQ(pin_dcode_on_layer(&pin, bottom), 12);
    pin_set_side(&pin, 0);
    EXPECT_EQ(pin_dcode_on_layer(&pin, top), 12);
    lyr_list_clear(nullptr, &layers);
}

TEST(ModelComponents, CentroidLayerFlashesAtTheTruncatedCentre)
{
    AppState* s = model_test::journal_state("ModelCmpCentroid");
    undo_set_recording(0);
    ListHead* list = dsn_component_list(s);
    // The results are dropped on purpose: the calls are there to make layers 0 and 4 exist, so
    // that the new layer gets number 5.
    lyr_find(s->current_list, 0);
    lyr_find(s->current_list, 4);
    CmptFootprint f("TWO");
    ListHead pins{};
    undo_push_recording(0);
    pin_create(nullptr, &pins, nullptr, 0, 0, 1, 3, 0, "1");
    // Pins at (0,0) and (3,5) have their centre at (1.5,2.5), cut to (1,2). For the component
    // placed at (100,200) that becomes (101,202).
    pin_create(nullptr, &pins, nullptr, 3, 5, 1, 3, 0, "2");
    undo_pop_recording();
    cmp_create(s, list, &f.fp, 0, 0, 0.0, 0, &pins, nullptr);
    cmp_create(s, list, &f.fp, 100, 200, 0.0, 0, &pins, nullptr);
    // The answer to the message box must be queued before the call that opens it.
    plat::expect_box("Centroid Layer", plat::IDOK);
    ASSERT_EQ(cmp_centroid_layer(s, 1), 1);
    // The text counts layers from 1, so number 5, checked below, is shown as L6.
    EXPECT_NE(plat::ui_log_text().find("Created layer L6:Centroid for component centroid locations. ->"),
              std::string::npos)
        << plat::ui_log_text();
    EXPECT_EQ(plat::ui_log_text().find("Step and Repeated"), std::string::npos);

    LayerRec* layer = lyr_find_by_name(s->current_list, "Centroid");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(lyr_number(layer), 5);
    EXPECT_EQ(lyr_type(layer), 4);
    EXPECT_EQ(lyr_status(layer), 0);
    std::vector<std::pair<int, int>> at;
    // The pad list belongs to the whole design, so it is filtered by the new layer. The comparison
    // also fixes the order, which follows the component list.
    for (PadNode* p = pad_first(dsn_pad_list(s)); p; p = pad_next(p))
        if (p->layer == layer)
            at.emplace_back(p->x, p->y);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{1, 2}, {101, 202}}));
    // Bit 0x80 must not stay set on a component once the layer has been made.
    for (Component* c = cmp_first(s); c; c = cmp_next(c))
        EXPECT_EQ(c->flags & 0x80, 0);
    cmp_list_delete_all(s, list, 0);
    // The centroid flashes live in the shared design: leave it as it was.
    pad_delete_on_layer(s, dsn_pad_list(s), layer);
    undo_push_recording(0);
    while (pins.first)
        pin_delete(nullptr, &pins, static_cast<CompPin*>(pins.first));
    undo_pop_recording();
}

TEST(ModelComponents, PlacementTurnsAboutTheAnchor)
{
    CmptFootprint f("ANCHOR");
    f.fp.anchor_x = 10;
    f.fp.anchor_y = 20;
    // Built by hand without cmp_new, so the footprint's use count is untouched and there is no
    // component to free at the end.
    Component c{};
    c.footprint = &f.fp;
    c.x = 100;
    c.y = 100;
    c.rotation = 90.0;
    struct Case {
        const char* what;
        int mirror;
        DbPoint in, out;
    };
    // The anchor (10,20) lands on (100,100). Mirror 1: (10,23) is (0,3) from the anchor, negated
    // to (0,-3), turned by 90 degrees to (3,0), giving (103,100). Turning before mirroring would
    // give (97,100), so the case fixes the order.
    const Case cases[] = {
        {"turned", 0, {15, 20}, {100, 105}},
        {"mirror 1 negates y first", 1, {10, 23}, {103, 100}},
        {"mirror 2 negates x first", 2, {15, 20}, {100, 95}},
    };
    for (const Case& k : cases) {
        c.mirror = k.mirror;
        DbPoint got = cmp_place_point(&c, k.in);
        EXPECT_EQ(got.x, k.out.x) << k.what;
        EXPECT_EQ(got.y, k.out.y) << k.what;
    }
    c.mirror = 0;
    c.rotation = 0.0;
    Box box;
    cmp_pins_extents(&box, nullptr, &c);
    EXPECT_GT(box.minx, box.maxx);  // no pins, no graphics: the empty box
    DrawAttr attr{nullptr, 0, 0, 0};
    Item* item = itm_circle_new(20, 20, 10, &attr);  // box 10..30 about the anchor
    ASSERT_EQ(cmp_item_box_placed(nullptr, &c, item, &box), 1);
    // Measured from the anchor, the box runs 0..20 in x and -10..10 in y; adding the position
    // (100,100) gives these limits.
    EXPECT_EQ(box.minx, 100);
    EXPECT_EQ(box.maxx, 120);
    EXPECT_EQ(box.miny, 90);
    EXPECT_EQ(box.maxy, 110);
    c.rotation = 45.0;
    ASSERT_EQ(cmp_item_box_placed(nullptr, &c, item, &box), 1);
    // all four corners turned: the box of a square's diagonal
    EXPECT_EQ(box.maxy - box.miny, 28);
    EXPECT_EQ(box.maxx - box.minx, 28);
    EXPECT_EQ(cmp_item_box_placed(nullptr, nullptr, item, &box), 0);
    itm_free(item);
}

TEST(ModelComponents, CopyTakesPinsPadsAttributesButNoStrings)
{
    AppState* s = model_test::journal_state("ModelCmpCopy");
    undo_set_recording(0);
    LayerRec* top = lyr_find(s->current_list, 0);
    CmptFootprint f("COPY");
    cmpt_add_pins(f.fp.pins, {"1", "2"});
    Component* c = cmp_new(s, &f.fp, 5, 6, 0.0, 0, f.fp.pins, nullptr);
    cmp_set_refdes(c, "R1");
    c->group = 4;
    pad_new_unjournalled(c->pads, 1, 2, top, 7);
    att_add(c->attributes, "", "k", "v");
    Component* d = cmp_copy(s, c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(f.fp.use_count, 2);
    EXPECT_EQ(cmpt_names(d->pins), "1;2;");
    // The names match but the records differ, so freeing one component leaves the other's pins
    // intact.
    EXPECT_NE(d->pins->first, c->pins->first);
    EXPECT_EQ(d->group, 4);
    // The group is carried over but the refdes is not, so the copy does not become a second R1.
    EXPECT_EQ(d->refdes, nullptr);
    ASSERT_NE(pad_first(d->pads), nullptr);
    EXPECT_EQ(pad_first(d->pads)->dcode, 7);
    EXPECT_STREQ(att_value(att_first(d->attributes)), "v");
    cmp_free_unjournalled(s, c);
    cmp_free_unjournalled(s, d);
    EXPECT_EQ(f.fp.use_count, 0);
}

TEST(ModelComponents, UnsharingGivesOwnPadCopies)
{
    AppState* s = model_test::journal_state("ModelCmpUnshare");
    undo_set_recording(0);
    LayerRec* top = lyr_find(s->current_list, 0);
    CmptFootprint f("SH", 1);
    pad_new_unjournalled(f.fp.pads, 3, 4, top, 9);
    Component* c = cmp_new(s, &f.fp, 0, 0, 0.0, 0, nullptr, nullptr);
    // Before unsharing, the unturned component reads the footprint's own pad list.
    EXPECT_EQ(cmp_has_own_pads(c), 0);
    EXPECT_EQ(cmp_pads(c), f.fp.pads);
    ASSERT_EQ(cmp_unshare_pads(s, c), 1);
    EXPECT_EQ(cmp_has_own_pads(c), 1);
    EXPECT_EQ(cmp_pads(c), c->pads);
    PadNode* own = pad_first(c->pads);
    ASSERT_NE(own, nullptr);
    // Same position, different record: a change to the component's pad no longer reaches the
    // footprint.
    EXPECT_NE(own, pad_first(f.fp.pads));
    EXPECT_EQ(own->x, 3);
    EXPECT_EQ(own->layer_ref, nullptr);  // not registered on the layer
    cmp_free_unjournalled(s, c);
}

TEST(ModelPins, ChangeRecordUndoesPadstackDcodeAndNumber)
{
    AppState* s = model_test::journal_state("ModelPinChange");
    ListHead list{};
    Padstack ps;
    pst_init(&ps);
    // The creation stays out of the journal, so the undo below reverts the change and leaves the
    // pin in its list.
    undo_push_recording(0);
    CompPin* pin = pin_create(s, &list, nullptr, 0, 0, 1, 8, 1, "A1");
    undo_pop_recording();
    pin->pin_id = 4;
    undo_begin_step(s);
    // This must come before the edits, since it saves the values the pin has now. The new ones do
    // not exist yet, so the redo depends on them being picked up later.
    ASSERT_EQ(pin_record_change(s, &list, pin), 1);
    // Giving the pin a padstack also sets its surface dcode to -1, so the undo has to bring back
    // both.
    pin_set_padstack(pin, &ps);
    pin->pin_id = 9;
    undo_replay_back(s);
    EXPECT_EQ(pin->padstack, nullptr);
    EXPECT_EQ(pin->smt_dcode, 8);
    EXPECT_EQ(pin->pin_id, 4);
    undo_replay_forward(s);
    EXPECT_EQ(pin->padstack, &ps);
    EXPECT_EQ(pin->smt_dcode, -1);
    EXPECT_EQ(pin->pin_id, 9);
    // The journal goes first because its record refers to the pin, then the pin, and last the
    // padstack that the pin points to.
    undo_clear_all(s);
    undo_pop_recording();
    undo_push_recording(0);
    pin_delete(s, &list, pin);
    undo_pop_recording();
    pst_release(&ps);
}

}  // namespace
