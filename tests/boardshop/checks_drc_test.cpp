// The DRC's passes and layer selectors, its violation list with the marker
// copies, and the macro commands that edit passes, on a small design: Top
// (1), Internal (2), Bottom (3) and an NC data layer (10).
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "checks_drc_util.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kDrcMil = drc_test::kMil;

// The fixture adds to the shared DRC design the references that violations are recorded from, and
// short forms for listing passes and selectors and for running macro commands.
class ChkDrc : public drc_test::DrcDesign {
  protected:
    // Holds the references made by the helpers or added by a test, until TearDown releases them. A
    // test that releases one itself must take it out of here first, or it would be released twice.
    std::vector<ItemRef*> refs;

    void SetUp() override
    {
        drc_test::DrcDesign::SetUp();
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        // The references point at items, pads, pins and layers of the design, so they go before
        // the base class takes the design down.
        for (ItemRef* r : refs)
            ref_release(r);
        drc_test::DrcDesign::TearDown();
    }
    // Kind 1 stands for an item; the marker made from such a reference reports the same number as
    // its marker_kind. The layer comes from the item itself.
    ItemRef* item_ref(Item* item)
    {
        refs.push_back(ref_new(1, nullptr, item, nullptr, item->layer));
        return refs.back();
    }
    // The pad goes into the design's own pad list, so a test that compares pad counts must take
    // its first count after calling this. Kind 6 is the pad counterpart of kind 1.
    ItemRef* pad_ref(LayerRec* on, std::int32_t x, std::int32_t y)
    {
        PadNode* p = pad_create(state, dsn_pad_list(state), x, y, on, 10, nullptr, 1);
        refs.push_back(ref_new(6, p, nullptr, nullptr, on));
        return refs.back();
    }
    // a track-track violation between two lines on the layer at height y
    void trktrk(LayerRec* on, std::int32_t x, std::int32_t y)
    {
        // Both lines are added to the design, so each call raises the design's item count by two,
        // apart from any marker copies.
        ItemRef* a = item_ref(line(on, x, y, x + 10 * kDrcMil, y));
        ItemRef* b = item_ref(line(on, x, y + 12 * kDrcMil, x + 10 * kDrcMil, y + 12 * kDrcMil));
        // The lines are 10 mil wide and 12 mil apart between centres. The facing edges lie at y +
        // 5 and y + 7 mil, which gives the measured value of 2 mil against a rule of 5.
        drc_record_violation(state, DRCF_TRKTRK, 0, lyr_number(on), lyr_number(on), 5 * kDrcMil, 2 * kDrcMil,
                             x, y + 5 * kDrcMil, x, y + 7 * kDrcMil, a, b);
    }
    // Ids are read in list order, so one comparison checks both the numbering and the links.
    std::vector<int> pass_ids()
    {
        std::vector<int> ids;
        for (DrcPass* p = drc_pass_first(state); p; p = p->next)
            ids.push_back(p->pass_id);
        return ids;
    }
    // Encodes a chain as numbers: a selector with a layer gives its zero-based number, so Bottom
    // (3) is 2, and one without gives 100 plus its type, so group 33 is 133. A type set beside a
    // layer does not show here.
    std::vector<int> numbers(const DrcSelChain& chain)
    {
        std::vector<int> out;
        for (DrcLayerSel* s = chain.first; s; s = s->next)
            out.push_back(s->layer ? lyr_number(s->layer) : 100 + s->type);
        return out;
    }
    // For most pass commands a1 is the pass id and the values follow it; texts such as names and
    // filters travel in the last argument.
    void exec(int id, int a1, int a2 = 0, int a3 = 0, int a4 = 0, const char* text = "")
    {
        cmd_macro_exec(state, id, a1, a2, a3, a4, 0, text);
    }
};

TEST_F(ChkDrc, PassListNumbersNamesAndCopies)
{
    // Ids are given on appending, starting at 0.
    for (int i = 0; i < 3; ++i)
        drc_pass_append(state, drc_pass_new());
    EXPECT_EQ(pass_ids(), (std::vector<int>{0, 1, 2}));
    drc_pass_remove(state, drc_pass_find(state, 1));
    EXPECT_EQ(pass_ids(), (std::vector<int>{0, 1})) << "the rest is renumbered";
    // The id is changed by hand to show that the next one is the last pass's id plus one, 4 + 1 =
    // 5, and not the number of passes.
    drc_pass_find(state, 1)->pass_id = 4;
    drc_pass_append(state, drc_pass_new());
    EXPECT_EQ(pass_ids(), (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(drc_pass_find(state, -1), nullptr);
    drc_text_set(drc_pass_find(state, 5)->name, "Fine");
    // A name of blanks finds no pass, although passes 0 and 4 have not been given a name here.
    EXPECT_EQ(drc_pass_find_by_name(state, "   "), nullptr);
    EXPECT_EQ(drc_pass_find_by_name(state, "fine"), nullptr) << "names compare with case";
    EXPECT_EQ(drc_pass_id(drc_pass_find_by_name(state, "Fine")), 5);
    // an over-long name keeps 79 characters
    drc_text_set(drc_pass_find(state, 0)->name, std::string(120, 'n').c_str());
    EXPECT_EQ(std::string(drc_pass_find(state, 0)->name), std::string(79, 'n'));

    DrcPass* p = drc_pass_find(state, 5);
    // One field of each sort is set (enable word, value, filter, embedded selector, chain entry),
    // so that a copy which missed a sort would fail the comparison below.
    p->checks = DRCF_TRKTRK;
    p->min_pad = 7;
    drc_text_set(p->t2t_filter, "10:12");
    drc_layer_sel_set(&p->spchk_copper_lyr, nullptr, 32, 0);
    DrcLayerSel* s = drc_layer_sel_new();
    drc_layer_sel_set_layer(s, bottom);
    drc_pass_add_layer_sel(p, s);
    DrcPass* c = drc_pass_copy(p);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_NE(c->layers.first, p->layers.first) << "the chain is copied";
    EXPECT_EQ(drc_pass_equal(p, c), 1);
    // A named edit of one field. A plain function pointer is enough, since the lambdas capture
    // nothing.
    struct Change {
        const char* name;
        void (*apply)(DrcPass*);
    };
    const Change changes[] = {
        {"a value", [](DrcPass* x) { x->upl_drills2copper = 1; }},
        {"a filter", [](DrcPass* x) { x->ar_drill_filter[0] = 'T'; }},
        {"an enable word", [](DrcPass* x) { x->special_checks = DRCF_DRILLWOPAD; }},
        {"an embedded selector's subtype", [](DrcPass* x) { x->spchk_copper_lyr.nc_subtype = 1; }},
        {"a chain entry", [](DrcPass* x) { drc_pass_clear_layers(x); }},
    };
    for (const Change& ch : changes) {
        // Each edit gets a fresh copy, so a difference left by one row cannot hide that the
        // comparison misses the next.
        DrcPass* d = drc_pass_copy(p);
        ch.apply(d);
        EXPECT_EQ(drc_pass_equal(p, d), 0) << ch.name;
        drc_pass_free(d);
    }
    EXPECT_EQ(drc_pass_equal(p, nullptr), 0);
    // The copy was never appended, so the test frees it; p belongs to the state's list.
    drc_pass_free(c);
}

TEST_F(ChkDrc, SelectorChainsKeepTheirOrderAndResolveToLayers)
{
    DrcPass* p = drc_pass_new();
    drc_pass_append(state, p);
    // A std::function rather than auto, because the same variable is given another lambda below,
    // and each lambda has a type of its own. A selector for a specific layer carries type -1.
    std::function<void(LayerRec*, int)> add = [&](LayerRec* l, int type) {
        DrcLayerSel* s = drc_layer_sel_new();
        drc_layer_sel_set(s, l, l ? -1 : type, 0);
        drc_pass_add_layer_sel(p, s);
    };
    // Added as Bottom, Top, type 3, groups 33 and 32, Internal. The layers sort to 0, 1, 2, the
    // groups to 132, 133, and type 3 ends up last as 103.
    add(bottom, -1);
    add(top, -1);
    add(nullptr, 3);
    add(nullptr, 33);
    add(nullptr, 32);
    add(inner, -1);
    // specific layers first by number, then groups by code, then types
    EXPECT_EQ(numbers(p->layers), (std::vector<int>{0, 1, 2, 132, 133, 103}));
    // a specific layer meeting a leading type or group goes right after it;
    // a type without leading layers goes to the front
    DrcPass* odd = drc_pass_new();
    // From here the helper fills the second pass; p stays as it is and is looked at again below.
    add = [&](LayerRec* l, int type) {
        DrcLayerSel* s = drc_layer_sel_new();
        drc_layer_sel_set(s, l, l ? -1 : type, 0);
        drc_pass_add_layer_sel(odd, s);
    };
    // Group 33 starts the chain, Bottom finds it leading and goes behind it, giving 133, 2. Type 3
    // finds no leading layer and goes to the front, giving 103, 133, 2.
    add(nullptr, 33);
    add(bottom, -1);
    add(nullptr, 3);
    EXPECT_EQ(numbers(odd->layers), (std::vector<int>{103, 133, 2}));
    drc_pass_free(odd);
    // Internal was inserted in the middle after the types, so the chain's last pointer must still
    // name the type 3 entry.
    EXPECT_EQ(p->layers.last->type, 3);
    // a new pass resolves each embedded selector to nothing
    for (DrcLayerSel* e : {&p->drill2mask_drill_lyr, &p->spchk_copper_lyr}) {
        // Wrapping a single embedded selector as a chain lets the same resolver serve both the
        // selectors inside a pass and its layer list.
        DrcSelChain one = drc_sel_as_chain(e);
        DrcSelChain r = drc_resolve_layers(state, &one);
        EXPECT_EQ(r.first, nullptr);
    }
    // layer 3, "[Outer Electrical]" and layer 1: layers 1 and 3 once each
    DrcSelChain chain{nullptr, nullptr};
    DrcLayerSel* sels[3] = {drc_layer_sel_new(), drc_layer_sel_new(), drc_layer_sel_new()};
    drc_layer_sel_set_layer(sels[0], bottom);
    drc_layer_sel_set_type(sels[1], 33, 0);
    drc_layer_sel_set_layer(sels[2], top);
    // The same three selectors are linked by hand below, so the call without a pass must neither
    // keep nor free them.
    for (DrcLayerSel* s : sels)
        drc_pass_add_layer_ref(nullptr, s); // no pass: nothing happens
    // Linked by hand to keep the order Bottom, group, Top, which the sorting insert would change.
    // The resolver thus meets both layers twice and out of order, yet returns 0, 2.
    for (DrcLayerSel* s : sels) {
        s->next = nullptr;
        if (chain.last)
            chain.last->next = s;
        else
            chain.first = s;
        chain.last = s;
    }
    DrcSelChain resolved = drc_resolve_layers(state, &chain);
    EXPECT_EQ(numbers(resolved), (std::vector<int>{0, 2}));
    // The resolved chain has selectors of its own, so it and the source chain are each freed.
    drc_layer_sel_list_free(&resolved);
    drc_layer_sel_list_free(&chain);
    // file order is kept by the appending form
    DrcPass* q = drc_pass_new();
    // Bottom comes before Top and stays there; drc_pass_add_layer_sel would have sorted them to 0,
    // 2.
    for (LayerRec* l : {bottom, top}) {
        DrcLayerSel* s = drc_layer_sel_new();
        drc_layer_sel_set_layer(s, l);
        drc_pass_add_layer_ref(q, s);
    }
    EXPECT_EQ(numbers(q->layers), (std::vector<int>{2, 0}));
    drc_pass_free(q);
}

TEST_F(ChkDrc, DefaultPassAndBins)
{
    // Only the outer layers get data. Internal stays empty and must therefore be absent from the
    // default pass's layers.
    line(top, 0, 0, kDrcMil, 0);
    line(bottom, 0, 0, kDrcMil, 0);
    // A unit system and the default clearance expected under it.
    struct Row {
        const char* name;
        int unit;
        std::int32_t value;
    };
    const Row rows[] = {{"mils", 0, 63500}, {"millimetres", 1, 250000}, {"inches: 5 mils", 2, 63500}};
    for (const Row& r : rows) {
        // Each row starts again without passes, because the default pass is made only when there
        // is none, and its values depend on the unit in force at that moment.
        drc_state_init(state);
        state->settings->unit_system = r.unit;
        // Asking for the clearance is what creates the pass, so this call has to come before the
        // pass is looked up.
        EXPECT_EQ(drc_default_pad2pad(state), r.value) << r.name << ": made on first use";
        DrcPass* p = drc_pass_first(state);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->name, "DEFAULT");
        EXPECT_EQ(p->pass_id, 0);
        EXPECT_EQ(p->upl_drills2copper, r.value) << r.name;
        // The three enable words are combined, so a single bit set in one of them would fail: the
        // default pass has values but no check switched on.
        EXPECT_EQ(p->checks | p->ring_checks | p->special_checks, 0u);
        EXPECT_EQ(numbers(p->layers), (std::vector<int>{0, 2})) << "layers holding data only";
    }
    state->settings->unit_system = 0;
    // The bins join without gap or overlap: each starts one unit above the end of the one before,
    // as 63500 is followed by 63501. The first starts at 1, so a value of 0 lies in none.
    const std::int32_t mins[4] = {1, 63501, 127001, 190501}, maxs[4] = {63500, 127000, 190500, 254000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state->drc->bins[i].min, mins[i]);
        EXPECT_EQ(state->drc->bins[i].max, maxs[i]);
        EXPECT_EQ(state->drc->bins[i].colour, i + 2);
        EXPECT_EQ(state->drc->bins[i].enabled, 0);
    }
    // a reset keeps the two flags (they are settings) and zeroes the bins
    *drc_delete_old(state) = 1;
    *drc_delete_old_file(state) = 1;
    // Both flags are set through pointers into the settings, which is why they outlive a reset
    // that drops the passes and the bins.
    EXPECT_EQ(drc_state_reset(state), 0);
    EXPECT_EQ(drc_pass_first(state), nullptr);
    EXPECT_EQ(state->drc->bins[1].max, 0);
    EXPECT_EQ(*drc_delete_old(state), 1);
    EXPECT_EQ(state->settings->output.drc_delete_file, 1);
}

TEST_F(ChkDrc, RecordingMakesMarkerCopiesOutsideTheDesign)
{
    // The helper's own two lines account for the growth checked below. Marker copies put into the
    // design by mistake would make it four.
    const int items_before = dsn_item_list(state)->count;
    trktrk(top, 0, 0);
    DrcViolation* v = drc_violations_first(state);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, DRCF_TRKTRK);
    EXPECT_EQ(v->rule, 5 * kDrcMil);
    EXPECT_EQ(v->value, 2 * kDrcMil);
    EXPECT_EQ(v->end1.marker_kind, 1);
    EXPECT_EQ(v->end2.layer, top);
    EXPECT_EQ(drc_marker_items()->count, 2);
    EXPECT_EQ(dsn_item_list(state)->count, items_before + 2) << "the copies are not in the design";
    // a negative value is stored as 0; a one-object kind has an empty end2;
    // a probe records nothing; an unknown kind is not reported
    ItemRef* p = pad_ref(inner, 0, 0);
    // Pass 3, value -7, and the pad given for both ends. The value is stored as 0, and since this
    // kind concerns one object, the second reference leaves no marker, so only one pad copy
    // exists.
    drc_record_violation(state, DRCF_MINPAD, 3, 1, 2, 5, -7, 0, 0, 0, 0, p, p);
    // A negative pass id other than -1, here -2, marks the probe.
    drc_record_violation(state, DRCF_PADPAD, -2, 1, 1, 5, 1, 0, 0, 0, 0, p, p);
    drc_record_violation(state, 3, 0, 1, 1, 5, 1, 0, 0, 0, 0, p, p);
    // The track pair and the minimum pad are the two records; the calls with pass -2 and kind 3
    // left nothing.
    ASSERT_EQ(drc_violations_count(state, 0), 2);
    DrcViolation* one = v->next;
    EXPECT_EQ(one->value, 0);
    EXPECT_EQ(one->end2.layer, nullptr);
    EXPECT_EQ(one->end2.marker, nullptr);
    EXPECT_EQ(one->end1.marker_kind, 6);
    EXPECT_EQ(one->pass_id, 3);
    EXPECT_EQ(drc_marker_pads()->count, 1);
    // drill without pad: pass 0, rule and value 0, end2 only its layer
    drc_record_violation(state, DRCF_DRILLWOPAD, 4, 1, 0, 9, 9, 1, 2, 3, 4, p, nullptr);
    // Pass 4, rule 9 and value 9 were handed in and are dropped for this kind, while the layer
    // number 0 still becomes end2's layer and the four coordinates are kept.
    DrcViolation* d = static_cast<DrcViolation*>(state->drc_violations->last);
    EXPECT_EQ(d->pass_id, 0);
    EXPECT_EQ(d->rule + d->value, 0);
    EXPECT_EQ(d->end2.layer, top);
    EXPECT_EQ(d->where[3], 4);
    // removing everything empties the marker lists too
    drc_markers_clear_all(state);
    EXPECT_EQ(drc_violations_count(state, 0), 0);
    EXPECT_EQ(drc_marker_items()->count + drc_marker_pads()->count, 0);
}

// Violation records are taken from blocks and given back in any order:
// the list holds what a plain model of it holds, the blocks are used again
// after the last record went and freed with the markers (the address
// sanitizer sees a record used after it went).
TEST_F(ChkDrc, ViolationRecordsComeAndGoInAnyOrder)
{
    // Markers are cleared first, so that the byte count taken next is the level the test must come
    // back to.
    drc_markers_clear_all(state);
    const long bytes = mem_data_bytes();
    // The expected values in list order. Every add and drop is made here as well as in the real
    // list.
    std::vector<std::int32_t> model;
    const std::int32_t where[4] = {1, 2, 3, 4};
    // each record's end carries a text: a net's name, of up to 15
    // characters, or a longer one as a design file may hold
    auto text_of = [](std::int32_t value) {
        std::string t = "N" + std::to_string(value);
        // The length is the value modulo 23. Value 8 gives N8 and six dashes, 15 gives just 15
        // characters, 22 gives 22 and so goes past the short size, and 92 gives an empty text.
        t.resize(std::size_t(value % 23), value % 2 ? 'x' : '-');
        return t;
    };
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Derived from the current size, so the values run 1, 8, 15 and so on, and some come
            // up again after a drop. Records are therefore compared by place and not looked up by
            // value.
            const std::int32_t value = std::int32_t(model.size()) * 7 + 1;
            DrcViolationEnd end{};
            const std::string text = text_of(value);
            // The local string ends with this turn of the loop, so the end needs its own copy of
            // the characters. The record then carries that copy until it is removed.
            end.text = drc_end_text_new(text.c_str(), text.size());
            drc_violation_add(state, DRCF_REDUNPAD, 0, 0, value, where, &end, nullptr);
            model.push_back(value);
        }
    };
    auto drop_every = [&](int step, int from) {
        int i = 0;
        std::vector<std::int32_t> kept;
        // The index counts places before the drop, removed ones included, which keeps it in step
        // with the model.
        for (DrcViolation* v = drc_violations_first(state); v; ++i) {
            // The successor is read first, because the record may be gone after the removal.
            DrcViolation* next = v->next;
            if (i % step == from)
                drc_violation_remove(state, v);
            else
                kept.push_back(model[std::size_t(i)]);
            v = next;
        }
        model = kept;
    };
    auto listed = [&] {
        std::vector<std::int32_t> out;
        // Values are at least 1, so a missing or damaged text turns the number negative and can
        // never match the model. An empty text must still be a non-null pointer.
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next)
            out.push_back(v->end1.text && v->end1.text == text_of(v->value) ? v->value : -v->value);
        return out;
    };
    // The sizes run 1100, then 733 after every third is dropped, 1433, 716 after every second, and
    // 1016. New records thus fill places freed all over the blocks.
    add(1100);
    drop_every(3, 1);
    add(700);
    drop_every(2, 0);
    add(300);
    EXPECT_EQ(listed(), model);
    EXPECT_EQ(drc_violations_count(state, 0), int(model.size()));
    // A step of 1 removes every record, but the blocks stay allocated; their size is the level
    // noted next.
    drop_every(1, 0);
    const long kept = mem_data_bytes();
    // 1100 records fit into the blocks, which have already held 1433 at once, so this round must
    // not take new ones.
    add(1100);
    drop_every(4, 3);
    EXPECT_EQ(listed(), model);
    // the texts longer than a net's name come from the heap
    long long_texts = 0;
    // Each such text costs its length plus one for the closing zero: 22 characters take 23 bytes.
    for (std::int32_t value : model)
        if (text_of(value).size() > 15)
            long_texts += long(text_of(value).size() + 1);
    EXPECT_EQ(mem_data_bytes(), kept + long_texts) << "the emptied blocks taken again";
    drc_violations_clear(state);
    drc_markers_clear_all(state);
    // With the markers cleared the blocks themselves are released, so the count returns to where
    // it began.
    EXPECT_EQ(mem_data_bytes(), bytes);
}

// The same pin reference is recorded twice, before and after its padstack gets a D-code on the
// layer, to show that the code is looked up when the violation is recorded.
TEST_F(ChkDrc, ComponentPinsBecomeMarkerPads)
{
    Padstack* thru = pst_nth(state->padstack_tables[0], 0);
    ASSERT_NE(thru, nullptr);
    FootprintDef footprint{};
    std::strcpy(footprint.name, "R");
    // A template list for the component. The component gets pins of its own, so these are deleted
    // once it has been created.
    ListHead pins{};
    pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
    Component* c =
        cmp_create(state, dsn_component_list(state), &footprint, 50 * kDrcMil, 0, 0.0, 0, &pins, nullptr);
    // Deleting takes the pin off the list, so the loop always removes the first one. It runs
    // before the component is checked, so that the template pins go even if creation failed.
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
    ASSERT_NE(c, nullptr);
    auto* pin = static_cast<CompPin*>(cmp_pins(c)->first);
    ASSERT_NE(pin, nullptr);
    ASSERT_EQ(pin_dcode_on_layer_placed(state, c, pin, top), -1) << "the padstack has no D-code on the layer";
    ItemRef* pin_ref = ref_make_comp_pin_on_layer(c, pin, top);
    refs.push_back(pin_ref);
    ItemRef* p = pad_ref(top, 0, 0);
    // a pin without a D-code on its layer: still recorded, its end empty
    drc_record_violation(state, DRCF_PADPAD, 0, 0, 0, 5, 1, 0, 0, 0, 0, p, pin_ref);
    ASSERT_EQ(drc_violations_count(state, DRCF_PADPAD), 1);
    DrcViolation* v = drc_violations_first(state);
    EXPECT_EQ(v->end1.marker_kind, 6);
    EXPECT_EQ(v->end2.marker, nullptr);
    EXPECT_EQ(v->end2.marker_kind, 0);
    EXPECT_EQ(v->end2.layer, top);
    // with a D-code the pin is a marker pad at its board position
    pst_set_layer_dcode(thru, top, 10);
    ASSERT_EQ(pin_dcode_on_layer_placed(state, c, pin, top), 10);
    drc_record_violation(state, DRCF_PADPAD, 0, 0, 0, 5, 1, 0, 0, 0, 0, p, pin_ref);
    DrcViolation* w = v->next;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->end2.marker_kind, 6);
    // The component stands at x = 50 mil and its pin at offset 0, so the marker must be at the sum
    // and not at the pin's own offset.
    EXPECT_EQ(static_cast<PadNode*>(w->end2.marker)->x, 50 * kDrcMil);
    EXPECT_EQ(static_cast<PadNode*>(w->end2.marker)->dcode, 10);
}

// A via's marker is a pad of its padstack's D-code on the violation's layer
// at the via, carrying the via's net name; the via and the design's pads
// stay as they were.
TEST_F(ChkDrc, ViasBecomeMarkerPadsWithTheirNet)
{
    Padstack* thru = pst_nth(state->padstack_tables[0], 0);
    ASSERT_NE(thru, nullptr);
    pst_set_layer_dcode(thru, bottom, 10);
    NetRec* net = net_create(state, net_list(state), "VCC");
    Via* via = via_create(state, net_vias(net), 30 * kDrcMil, 40 * kDrcMil, thru, net);
    ASSERT_NE(via, nullptr);
    ItemRef* ref = ref_make_via_on_layer(net_vias(net), via, bottom);
    refs.push_back(ref);
    const int pads = dsn_pad_list(state)->count;
    DrcViolationEnd end{};
    // Called directly, without recording, so the end's marker and text can be checked before a
    // record has them.
    drc_make_marker(state, lyr_number(bottom), ref, &end);
    ASSERT_EQ(end.marker_kind, 6);
    auto* marker = static_cast<PadNode*>(end.marker);
    EXPECT_EQ(marker->x, 30 * kDrcMil);
    EXPECT_EQ(marker->y, 40 * kDrcMil);
    EXPECT_EQ(marker->dcode, 10);
    EXPECT_EQ(marker->layer, bottom);
    ASSERT_NE(end.text, nullptr);
    EXPECT_STREQ(end.text, "VCC");
    EXPECT_EQ(drc_marker_pads()->count, 1);
    EXPECT_EQ(dsn_pad_list(state)->count, pads) << "the copy stays out of the design";
    const std::int32_t where[4] = {0, 0, 0, 0};
    // The end is put into a record, so that clearing the markers below takes it away in the usual
    // manner.
    ASSERT_NE(drc_violation_add(state, DRCF_PADPAD, 0, 0, 0, where, &end, nullptr), nullptr);
    drc_markers_clear_all(state);
    EXPECT_EQ(drc_marker_pads()->count, 0);
    // Taken out of the list before it is released, so TearDown does not release it again. It also
    // has to go before the nets are removed, as it refers to a via of that net.
    refs.pop_back();
    ref_release(ref);
    net_remove_all(state, net_list(state), 1);
}

TEST_F(ChkDrc, PurgingACheckAreaRemovesWhatItWouldFindAgain)
{
    // The area spans -1 to 100 mil both ways; the second value is its top and the fourth its
    // bottom.
    const Box box{-kDrcMil, 100 * kDrcMil, 100 * kDrcMil, -kDrcMil};
    trktrk(bottom, 0, 0);            // inside
    trktrk(bottom, 95 * kDrcMil, 0); // meets the box: found again
    trktrk(bottom, 0, 95 * kDrcMil); // the second line lies outside
    trktrk(inner, 0, 0);             // another layer pair
    // Both objects must meet the area. The second pair reaches from x = 95 to 105 mil and still
    // meets it. In the third, the upper line is centred at 107 mil, so its lower edge at 102 is
    // outside.
    EXPECT_EQ(drc_violations_purge_area(state, DRCF_TRKTRK, &box, 2, 2), 0);
    ASSERT_EQ(drc_violations_count(state, DRCF_TRKTRK), 2);
    // The survivor is the third pair, recognised by its first point at 95 + 5 = 100 mil.
    EXPECT_EQ(drc_violations_first(state)->where[1], 100 * kDrcMil);
    EXPECT_EQ(drc_violations_first(state)->next->end1.layer, inner);
    // outline violations on the layer go wherever they are
    ItemRef* far = item_ref(line(top, 500 * kDrcMil, 0, 510 * kDrcMil, 0));
    drc_record_violation(state, DRCF_OUTLINE, 0, 0, 1, 5, 1, 0, 0, 0, 0, far, far);
    drc_record_violation(state, DRCF_OUTLINE, 0, 2, 1, 5, 1, 0, 0, 0, 0, far, far);
    // The two outline records differ in layer only. The one on layer 0 goes although it lies 400
    // mil outside the area, and the one on layer 2 stays.
    drc_violations_purge_area(state, DRCF_OUTLINE, &box, 0, -1);
    EXPECT_EQ(drc_violations_count(state, DRCF_OUTLINE), 1);
    // a drill-without-pad violation between layers 10 and 1 is found again
    LayerRec* drill = layer(9, 21);
    ItemRef* hole = pad_ref(drill, 5 * kDrcMil, 5 * kDrcMil);
    drc_record_violation(state, DRCF_DRILLWOPAD, 0, 9, 0, 0, 0, 0, 0, 0, 0, hole, nullptr);
    // The record was made with layers 9 and 0, the purge names 0 and 9: the pair matches in either
    // order.
    drc_violations_purge_area(state, DRCF_DRILLWOPAD, &box, 0, 9);
    EXPECT_EQ(drc_violations_count(state, DRCF_DRILLWOPAD), 0);
    // with "Delete Old Violations" nothing is purged
    *drc_delete_old(state) = 1;
    // The area and layer would match the pair on Internal, so only the flag keeps it.
    drc_violations_purge_area(state, DRCF_TRKTRK, &box, 1, 1);
    EXPECT_EQ(drc_violations_count(state, DRCF_TRKTRK), 2);
}

TEST_F(ChkDrc, FindTestsBoxesAndCopies)
{
    trktrk(top, 0, 0);
    ItemRef* p = pad_ref(bottom, 30 * kDrcMil, 0);
    drc_record_violation(state, DRCF_PADMASK_TOP, 0, 0, 2, 5, 1, 0, 0, 0, 0, item_ref(line(top, 0, 0, 1, 0)),
                         p);
    DrcViolation* a = drc_violations_first(state);
    DrcViolation* ring = a->next;
    EXPECT_EQ(drc_violations_count_findable(state, 0), 2);
    // Status 1 switches a layer off. The ring violation runs from Top to Bottom, so this hides it
    // while the track pair on Top can still be found.
    bottom->status = 1;
    EXPECT_EQ(drc_violation_matches(ring, 0), 0) << "a ring's second layer Off hides it";
    EXPECT_EQ(drc_violation_matches(a, DRCF_TRKTRK), 1);
    top->status = 1;
    // Top is the first layer of both violations, so neither can be found now, while the plain
    // count below ignores layer status.
    EXPECT_EQ(drc_violations_count_findable(state, 0), 0);
    EXPECT_EQ(drc_violations_count(state, 0), 2);
    // Switches the layers of this kind's violations on and the others off: Top comes back, and
    // Internal, not touched before in this test, goes off.
    drc_violations_show_layers(state, DRCF_TRKTRK);
    EXPECT_EQ(top->status, 0);
    EXPECT_EQ(inner->status, 1);
    // boxes: two lines 12 mil apart (10 mil wide), a pad of 20 mil
    Box b{};
    // The box covers both lines with their width: the left end at 0 less 5 mil, and the upper line
    // at 12 plus 5, which is 17 mil.
    ASSERT_EQ(drc_violation_box(state, a, &b), 0);
    EXPECT_EQ(b.minx, -5 * kDrcMil);
    EXPECT_EQ(b.maxy, 17 * kDrcMil);
    Box pb{};
    ASSERT_EQ(drc_violation_end_box(state, &ring->end2, &pb), 0);
    EXPECT_EQ(pb.maxx - pb.minx, 20 * kDrcMil);
    // A violation has two ends, so index 3 names none, and the box function reports failure with
    // 1.
    EXPECT_EQ(drc_violation_end_box(state, drc_violation_end(a, 3), &pb), 1);
    DrcDrillMark* m = drc_drill_mark_add(drc_marker_drills(), 7, 8, 100, 100);
    // Marker kind 46 is a drill mark. Its size of 100 is a diameter, so the box reaches 50 to each
    // side of the centre (7, 8).
    DrcViolationEnd hole{top, m, nullptr, 46};
    ASSERT_EQ(drc_violation_end_box(state, &hole, &pb), 0);
    EXPECT_EQ(pb.minx, 7 - 50);
    EXPECT_EQ(pb.maxy, 8 + 50);
    // This mark was never put into a record, so it is removed by hand.
    drc_drill_mark_remove(drc_marker_drills(), m);
    EXPECT_EQ(drc_marker_drills()->count, 0);
    // copying onto a layer puts both objects into the design there
    const int items = dsn_item_list(state)->count;
    drc_violation_copy_to_layer(state, a, inner);
    EXPECT_EQ(dsn_item_list(state)->count, items + 2);
    EXPECT_EQ(static_cast<Item*>(dsn_item_list(state)->last)->layer, inner);
    // deleting a layer removes its violations and its selectors
    DrcPass* pass = drc_pass_new();
    drc_pass_append(state, pass);
    // The embedded selector holds a layer and a type. Deleting the layer must reset both, or the
    // type left behind would select other layers.
    drc_layer_sel_set(&pass->drill2pad_pad_lyr, bottom, 3, 0);
    DrcLayerSel* s = drc_layer_sel_new();
    drc_layer_sel_set_layer(s, bottom);
    drc_pass_add_layer_sel(pass, s);
    drc_on_layer_deleted(state, bottom);
    EXPECT_EQ(pass->layers.first, nullptr);
    EXPECT_EQ(pass->drill2pad_pad_lyr.type, -1);
    EXPECT_EQ(pass->drill2pad_pad_lyr.layer, nullptr);
    // The ring violation went because its second end lay on Bottom; the track pair on Top remains.
    EXPECT_EQ(drc_violations_count(state, 0), 1);
}

TEST_F(ChkDrc, DeletingAllAndCopyingDrillMarks)
{
    trktrk(top, 0, 0);
    trktrk(bottom, 0, 0);
    ItemRef* p = pad_ref(bottom, 0, 0);
    drc_record_violation(state, DRCF_MINPAD, 0, 2, -1, 5, 1, 0, 0, 0, 0, p, nullptr);
    // Set by hand to a record about to be deleted, so that clearing has a pointer it must reset.
    state->drc_current = drc_violations_first(state);
    // clearing one layer's markers drops every violation, and the markers of
    // that layer only
    drc_markers_clear_layer(state, bottom);
    EXPECT_EQ(drc_violations_count(state, 0), 0);
    EXPECT_EQ(drc_current(state), nullptr);
    EXPECT_EQ(drc_marker_pads()->count, 0);
    // Removes the copies on Top, which clearing Bottom alone had left behind, so that the counts
    // below start from nothing.
    drc_markers_clear_all(state);
    trktrk(top, 0, 0);
    // Frees a single record through the list, the way its owner does, and must take the two marker
    // items along.
    ASSERT_EQ(drc_list_record_free(state->drc_violations, drc_violations_first(state)), 1);
    EXPECT_EQ(drc_marker_items()->count, 0) << "its copies go with it";
    trktrk(top, 0, 0);
    // "drc_deleteall@" sets "Delete Old Violations" and removes everything
    cmd_macro_exec(state, 10207, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(*drc_delete_old(state), 1);
    EXPECT_EQ(drc_violations_count(state, 0), 0);
    // a drill mark copied onto a layer is a pad of a round aperture its size
    DrcViolationEnd hole{
        top, drc_drill_mark_add(drc_marker_drills(), 3 * kDrcMil, 4 * kDrcMil, 33 * kDrcMil, 33 * kDrcMil),
        nullptr, 46};
    const std::int32_t where[4] = {0, 0, 0, 0};
    DrcViolation* v = drc_violation_add(state, DRCF_DRILLWOPAD, 0, 0, 0, where, &hole, nullptr);
    const int pads = dsn_pad_list(state)->count;
    // A drill mark has no D-code of its own, so copying needs an aperture of its size, 33 mil; the
    // new pad's code leads to it below.
    drc_violation_copy_to_layer(state, v, inner);
    ASSERT_EQ(dsn_pad_list(state)->count, pads + 1);
    auto* copy = static_cast<PadNode*>(dsn_pad_list(state)->last);
    EXPECT_EQ(copy->layer, inner);
    EXPECT_EQ(copy->x, 3 * kDrcMil);
    Aperture* a = apt_table_get(state->apertures, copy->dcode);
    EXPECT_EQ(apt_size_x(a), 33 * kDrcMil);

    // the design file's names: the same marker lists, and a violation from
    // its written fields
    EXPECT_EQ(drc_item_list(), drc_marker_items());
    EXPECT_EQ(drc_pad_list(), drc_marker_pads());
    EXPECT_EQ(drc_drill_list(), drc_marker_drills());
    DrcDrillMark* mark = drc_drill_add(drc_drill_list(), 1, 2, 3, 4);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(drc_drill_list()->last, mark);
    EXPECT_EQ(mark->size2, 4);
    // The fields are stored as written: pass 2, rule 100 and value 90 are kept, whereas recording
    // the same kind during a check sets all three to 0.
    DrcViolation* e = drc_error_add(state, DRCF_DRILLWOPAD, 2, 100, 90, 5, 6, 7, 8, 46, top, mark, nullptr, 0,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(state->drc_violations->last, e);
    EXPECT_EQ(e->pass_id, 2);
    EXPECT_EQ(e->rule, 100);
    EXPECT_EQ(e->value, 90);
    EXPECT_EQ(e->where[2], 7);
    EXPECT_EQ(e->end1.marker, mark);
    EXPECT_EQ(e->end1.marker_kind, 46);
    EXPECT_EQ(e->end1.layer, top);
    EXPECT_EQ(e->end2.marker, nullptr);
}

TEST_F(ChkDrc, PassCommandsEditThePassList)
{
    exec(11116, 0, 1);
    EXPECT_EQ(drc_pass_first(state), nullptr) << "no pass 0: nothing";
    // The second DEFAULT finds the name taken and adds nothing, default differs in case and
    // becomes pass 1, and the command without a name adds pass 2.
    exec(11159, 0, 0, 0, 0, "DEFAULT");
    exec(11159, 0, 0, 0, 0, "DEFAULT");
    exec(11159, 0, 0, 0, 0, "default");
    exec(11158, 0);
    EXPECT_EQ(pass_ids(), (std::vector<int>{0, 1, 2}));
    DrcPass* p = drc_pass_find(state, 0);
    // A command, the enable word it changes and the bit expected there. The member pointer lets
    // one loop cover all three words.
    struct Bit {
        int id;
        std::uint32_t DrcPass::*word;
        std::uint32_t bit;
    };
    const Bit bits[] = {
        {11116, &DrcPass::checks, 4},
        {11117, &DrcPass::checks, 2},
        {11118, &DrcPass::checks, 1},
        {11119, &DrcPass::checks, 8},
        {11120, &DrcPass::checks, 16},
        {11121, &DrcPass::checks, 32},
        {11122, &DrcPass::checks, 64},
        {11123, &DrcPass::ring_checks, 128},
        {11124, &DrcPass::ring_checks, 256},
        {11125, &DrcPass::ring_checks, 512},
        {11126, &DrcPass::ring_checks, 1024},
        {11127, &DrcPass::special_checks, 4096},
        {11128, &DrcPass::special_checks, 2048},
        {11129, &DrcPass::special_checks, 16384},
        {11173, &DrcPass::special_checks, 32768},
    };
    for (const Bit& b : bits) {
        exec(b.id, 0, 1);
        // The whole word is compared, so a command that also touched a neighbouring bit would
        // fail.
        EXPECT_EQ(p->*b.word, b.bit) << b.id;
        exec(b.id, 0, 0);
        EXPECT_EQ(p->*b.word, 0u) << b.id;
    }
    const std::pair<int, std::int32_t DrcPass::*> values[] = {
        {11130, &DrcPass::trk2trk},       {11131, &DrcPass::trk2pad},
        {11132, &DrcPass::pad2pad},       {11133, &DrcPass::outline},
        {11134, &DrcPass::min_trk},       {11135, &DrcPass::min_pad},
        {11136, &DrcPass::pad2mask_top},  {11137, &DrcPass::pad2mask_bot},
        {11138, &DrcPass::drill2mask},    {11139, &DrcPass::drill2pad},
        {11140, &DrcPass::drills2copper}, {11174, &DrcPass::upl_drills2copper},
    };
    int n = 100;
    for (const auto& v : values) {
        // Every command gets a different number, 101 to 112, so one that wrote into another's
        // field would not go unnoticed.
        exec(v.first, 0, ++n);
        EXPECT_EQ(p->*v.second, n) << v.first;
    }
    const std::pair<int, char(DrcPass::*)[kDrcTextSize]> texts[] = {
        {11141, &DrcPass::name},
        {11142, &DrcPass::t2t_filter},
        {11143, &DrcPass::t2p_filter},
        {11144, &DrcPass::p2p_filter},
        {11145, &DrcPass::min_trk_filter},
        {11146, &DrcPass::min_pad_filter},
        {11147, &DrcPass::ar_dcode_filter},
        {11148, &DrcPass::ar_drill_filter},
    };
    for (const auto& t : texts) {
        exec(t.first, 0, 0, 0, 0, "10:14");
        EXPECT_STREQ(p->*t.second, "10:14") << t.first;
    }
    // selectors: a group, then a layer with a type
    exec(11152, 0, -1, 32, 0);
    EXPECT_EQ(p->drill2pad_pad_lyr.layer, nullptr);
    EXPECT_EQ(p->drill2pad_pad_lyr.type, 32);
    exec(11152, 0, 2, 3, 0);
    EXPECT_EQ(p->drill2pad_pad_lyr.layer, bottom);
    EXPECT_EQ(p->drill2pad_pad_lyr.type, 3);
    for (int id : {11149, 11150, 11151, 11153, 11154})
        exec(id, 0, 0, -1, 1);
    EXPECT_EQ(p->drill2mask_drill_lyr.layer, top);
    EXPECT_EQ(p->spchk_copper_lyr.nc_subtype, 1);
    // layer entries: added once, deleted by equal fields
    exec(11156, 0, 2, -1, 0);
    exec(11156, 0, 2, -1, 0);
    exec(11156, 0, -1, 33, 0);
    EXPECT_EQ(numbers(p->layers), (std::vector<int>{2, 133}));
    // All fields must agree: the entry for layer 2 has type -1, so asking for type 3 deletes
    // nothing.
    exec(11155, 0, 2, 3, 0);
    EXPECT_EQ(numbers(p->layers).size(), 2u) << "another type: no entry";
    exec(11155, 0, 2, -1, 0);
    EXPECT_EQ(numbers(p->layers), (std::vector<int>{133}));
    // current pass by name; deleting renumbers
    exec(11162, 0, 0, 0, 0, "default");
    EXPECT_EQ(drc_current_pass_id(state), 1);
    exec(11162, 0, 0, 0, 0, "none");
    EXPECT_EQ(drc_current_pass_id(state), -1);
    // Pass 0 is the one p points at, so p must not be used from here on; passes are looked up
    // again by their new ids.
    exec(11160, 0);
    EXPECT_EQ(pass_ids(), (std::vector<int>{0, 1}));
    // After the deletion the ids end at 1. A command for id 2 must be ignored and not fall on the
    // last pass.
    exec(11120, 2, 1);
    EXPECT_EQ(drc_pass_find(state, 1)->checks, 0u) << "pass 2 is gone";
    exec(11161, 0, 0, 0, 0, "default");
    EXPECT_EQ(pass_ids(), (std::vector<int>{0}));
}

TEST_F(ChkDrc, AnnularRingDataOfTheFirstPass)
{
    // The first argument of these commands is a zero-based layer and not a pass id; they work on
    // the first pass.
    cmd_macro_exec(state, 10195, 2, 0, 0, 0, 0, "10");
    EXPECT_EQ(drc_pass_first(state), nullptr) << "no pass: nothing";
    cmd_macro_exec(state, 11159, 0, 0, 0, 0, 0, "A");
    cmd_macro_exec(state, 11159, 0, 0, 0, 0, 0, "B");
    DrcPass* p = drc_pass_first(state);
    cmd_macro_exec(state, 10195, 2, 0, 0, 0, 0, "10:12");
    EXPECT_EQ(p->drill2pad_pad_lyr.layer, bottom);
    EXPECT_EQ(p->drill2pad_pad_lyr.type, -1);
    EXPECT_STREQ(p->ar_dcode_filter, "10:12");
    // Both ring commands write the same D-code filter, so the later one replaces 10:12 with 11.
    cmd_macro_exec(state, 10196, 1, 0, 0, 0, 0, "11");
    EXPECT_EQ(p->drill2mask_mask_lyr.layer, inner);
    EXPECT_STREQ(p->ar_dcode_filter, "11");
    // the drill layer of both checks; a missing layer is made
    EXPECT_EQ(lyr_find_existing(state->current_list, 14), nullptr);
    // One command sets the drill layer of both ring checks, and makes layer 14 since nothing had
    // that number before.
    cmd_macro_exec(state, 10197, 14, 0, 0, 0, 0, "T1");
    LayerRec* made = lyr_find_existing(state->current_list, 14);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(p->drill2mask_drill_lyr.layer, made);
    EXPECT_EQ(p->drill2pad_drill_lyr.layer, made);
    EXPECT_STREQ(p->ar_drill_filter, "T1");
    EXPECT_EQ(p->next->drill2pad_drill_lyr.layer, nullptr) << "only the first pass";
}

// At namespace scope because the trace is a plain function and has no place to pass a target.
std::vector<std::string> g_drc_posted;
void drc_test_trace(AppState*, int id, int a1, const char* text)
{
    // Written as id:a1, with the text appended only if there is one, as in 11144:1:11. The other
    // arguments are left out.
    g_drc_posted.push_back(std::to_string(id) + ":" + std::to_string(a1) +
                           (text && *text ? ":" + std::string(text) : ""));
}

TEST_F(ChkDrc, RecordingAnEditedCopyPostsItsDifferencesInOrder)
{
    // Two passes are made so that the edited one has id 1; the 1 behind each posted command is
    // this pass id, not a value.
    cmd_macro_exec(state, 11159, 0, 0, 0, 0, 0, "A");
    cmd_macro_exec(state, 11159, 0, 0, 0, 0, 0, "B");
    DrcPass* stored = drc_pass_find(state, 1);
    DrcLayerSel* l1 = drc_layer_sel_new();
    drc_layer_sel_set_layer(l1, top);
    drc_pass_add_layer_sel(stored, l1);
    cmd_macro_set_trace(drc_test_trace);
    g_drc_posted.clear();
    // Creating the passes may have marked the design as modified; the flag is cleared so the
    // checks below see only what recording does.
    app_clear_modified_all(state);
    DrcPass* copy = drc_pass_copy(stored);
    // No difference means no command and a result of 0.
    EXPECT_EQ(drc_pass_record_changes(state, stored, copy), 0);
    EXPECT_TRUE(g_drc_posted.empty());
    EXPECT_EQ(app_is_modified(state, state->current_editor), 0) << "an unchanged copy leaves the flag";
    copy->min_pad = 9;
    // The result is the number of commands posted. Running them is also what brings the stored
    // pass up to date.
    EXPECT_EQ(drc_pass_record_changes(state, stored, copy), 1);
    EXPECT_EQ(g_drc_posted, (std::vector<std::string>{"11135:1"}));
    EXPECT_EQ(stored->min_pad, 9);
    EXPECT_NE(app_is_modified(state, state->current_editor), 0);
    // L1 replaced by L2; and a bit, a text and a selector, in their order
    g_drc_posted.clear();
    drc_pass_clear_layers(copy);
    DrcLayerSel* l2 = drc_layer_sel_new();
    drc_layer_sel_set_layer(l2, bottom);
    drc_pass_add_layer_sel(copy, l2);
    copy->special_checks = DRCF_UPLDRILLCOP;
    copy->checks = DRCF_PADPAD | DRCF_TRKTRK;
    drc_text_set(copy->p2p_filter, "11");
    drc_layer_sel_set(&copy->spchk_drill_lyr, nullptr, 21, 1);
    // Seven commands: two check bits, one special check, a filter, an embedded selector, then the
    // old layer entry deleted and the new one added. Applied in turn, they make the stored pass
    // equal to the copy.
    EXPECT_EQ(drc_pass_record_changes(state, stored, copy), 7);
    EXPECT_EQ(g_drc_posted, (std::vector<std::string>{"11116:1", "11118:1", "11173:1", "11144:1:11",
                                                      "11153:1", "11155:1", "11156:1"}));
    EXPECT_EQ(drc_pass_equal(stored, copy), 1);
    // The trace is global, so it is taken off again, or commands of later tests would still be
    // recorded.
    cmd_macro_set_trace(nullptr);
    drc_pass_free(copy);
}

} // namespace
