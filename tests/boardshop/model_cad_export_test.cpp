// CAD export records: padstack records with inner-layer collapsing and loose
// pads, shapes and their variants, component records with made-up and
// shortened designators, device names and via records.
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a small board for each test, runs CAD export calls on it and checks the records they
// produce. The fixture supplies layers, one through padstack and helpers that add apertures and
// two-pin components to the design. Most tests call cad_export_begin with a mode first;
// cad_export_components then groups the placed components into shapes, rotation variants and
// component records reached from context. Variants, their components and the numbered records grow
// at the front, so the expectations read them newest first. TearDown frees the export data before
// the design it refers to is reset.
class ModelCadExport : public design_test::StartedDesign {
protected:
    // cad_export_begin receives its address, so it has to live until the cad_export_free in
    // TearDown, which a member does.
    CadExportContext context{};
    FootprintDef footprints[3]{};
    LayerRec* top = nullptr;
    LayerRec* inner[4]{};
    LayerRec* bottom = nullptr;
    LayerRec* silk = nullptr;
    Padstack* thru = nullptr;
    int pad = -1;

    void SetUp() override
    {
        // The base set-up has to run first, because the lines after it work on state.
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        pst_reset_all(state->padstack_tables[0]);
        top = layer(0, 0);
        // Numbers 1 to 4 become inner layers (type 1), between top at 0 and bottom at 5.
        for (int i = 0; i < 4; ++i)
            inner[i] = layer(1 + i, 1);
        bottom = layer(5, 3);
        silk = layer(6, 7);
        pad = aperture(3, 100, 300);
        thru = pst_nth(state->padstack_tables[0], 0);
        // Only the two outer layers get a pad, so a record filled from thru alone has two entries
        // and a third must come from elsewhere.
        pst_set_layer_dcode(thru, top, pad);
        pst_set_layer_dcode(thru, bottom, pad);
        thru->in_use = 1;
        std::strcpy(footprints[0].name, "DIP");
        std::strcpy(footprints[1].name, "SO8");
        // The colon and the quote are there on purpose: ShapeNamesFitTheTarget expects them to be
        // replaced by letters.
        std::strcpy(footprints[2].name, "R:0805\"A");
    }
    void TearDown() override
    {
        // Runs after every test, also after one that never began an export, and must come before
        // the base TearDown takes the design away.
        cad_export_free();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Gives an existing layer of the current list the wanted type; no layer is created here.
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        lyr_put_type(l, type);
        return l;
    }
    // Returns the table index, which serves as the dcode. The Aperture built here is only the
    // search key and is deleted once the table has been consulted. A y of 0 leaves the second size
    // unset, as the round pads of type 1 need just one.
    int aperture(int type, std::int32_t x, std::int32_t y)
    {
        Aperture* a = apt_create(type);
        apt_set_size_x(a, x);
        if (y)
            apt_set_size_y(a, y);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    // Places a component at (5000, 0) with pins "1" and "2" 1000 units apart, both on thru. An
    // omitted device gives an empty device name.
    Component* component(int footprint, double rotation, const char* refdes, const char* device = "")
    {
        ListHead pins{};
        pin_create(state, &pins, thru, 0, 0, 2, -1, 0, "1");
        pin_create(state, &pins, thru, 1000, 0, 2, -1, 0, "2");
        Component* c =
            cmp_create(state, dsn_component_list(state), &footprints[footprint], 5000, 0, rotation, 0, &pins, nullptr);
        // The pins built above were only a template: the component has its own, which the tests
        // reach through cmp_pins, so these are deleted. Each pin_delete moves pins.first on, which
        // ends the loop.
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, refdes);
        cmp_set_device_name(c, device);
        return c;
    }
    // A null shape counts as having no variants, so a failed export shows up as a wrong count and
    // not as a crash.
    static int count_variants(CadExportShape* shape)
    {
        int n = 0;
        for (CadExportVariant* v = shape ? shape->variants : nullptr; v; v = v->next)
            ++n;
        return n;
    }
};

// Fourteen characters still fit, while the fifteen of the last row are given up for CMP_ and the
// number passed in. In the first row the colon turns into S and the quote into Q.
TEST_F(ModelCadExport, ShapeNamesFitTheTarget)
{
    cad_export_begin(state, &context, 2, 21);
    FootprintDef fourteen{};
    FootprintDef fifteen{};
    std::strcpy(fourteen.name, "ABCDEFGHIJKLMN");
    std::strcpy(fifteen.name, "ABCDEFGHIJKLMNO");
    struct Row {
        FootprintDef* footprint;
        int number;
        const char* name;
    } rows[] = {
        {&footprints[2], 1, "RS0805QA"},
        {&fourteen, 2, "ABCDEFGHIJKLMN"},
        {&fifteen, 3, "CMP_3"},
    };
    for (const Row& r : rows) {
        CadExportShape* s = cad_export_shape_get(&context.shapes, r.footprint, r.number);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, r.name);
        // The number matters only when the shape is created. Asking again with 99 returns the
        // shape already stored for that footprint, name unchanged.
        EXPECT_EQ(cad_export_shape_get(&context.shapes, r.footprint, 99), s);
    }
    // The find call does not create: a footprint that was never requested stays unknown.
    EXPECT_EQ(cad_export_shape_find(context.shapes, &footprints[0]), nullptr);
}

// Two components at 0 degrees share one variant and the one at 90 degrees gets another under the
// same shape. The first variant keeps the plain shape name and the next one adds _1.
TEST_F(ModelCadExport, RotatedComponentGetsASecondVariant)
{
    cad_export_begin(state, &context, 2, 21);
    Component* a = component(0, 0.0, "U1");
    Component* b = component(0, 0.0, "U2");
    Component* c = component(0, 90.0, "U3");
    ASSERT_EQ(cad_export_components(state), 0);
    ASSERT_NE(context.shapes, nullptr);
    EXPECT_EQ(context.shapes->next, nullptr);  // one shape
    CadExportShape* shape = context.shapes;
    ASSERT_EQ(count_variants(shape), 2);
    CadExportVariant* turned = shape->variants;  // newest first
    CadExportVariant* plain = turned->next;
    EXPECT_STREQ(plain->name, "DIP");
    EXPECT_STREQ(turned->name, "DIP_1");
    CadExportShape* found = nullptr;
    EXPECT_EQ(cad_export_component_record(c, &found)->component, c);
    EXPECT_EQ(found, shape);
    // Newest first again: b was placed after a, so it leads the list and carries number 2.
    EXPECT_EQ(plain->components->component, b);
    EXPECT_EQ(plain->components->next->component, a);
    EXPECT_EQ(plain->components->number, 2);
    ASSERT_NE(plain->pins, nullptr);
    EXPECT_EQ(plain->pins->number, 1);
    // Pin positions are relative to the component: 1000 is the offset given to pin_create, not the
    // 6000 it has on the board.
    EXPECT_EQ(plain->pins->next->x, 1000);
    EXPECT_EQ(plain->pins->code2, 2);
    EXPECT_STREQ(cad_shape_refdes_prefix(shape), "U");
}

// Rotations are cut to whole degrees before they are compared: 90.7 and 90.2 both become 90, so
// one variant serves both. Rounding would give 91 and 90, and two variants.
TEST_F(ModelCadExport, NearbyRotationsShareTheirRecords)
{
    cad_export_begin(state, &context, 2, 21);
    component(0, 90.7, "U1");
    component(0, 90.2, "U2");
    ASSERT_EQ(cad_export_components(state), 0);
    ASSERT_EQ(count_variants(context.shapes), 1);
    CadPinEntry* pin = context.shapes->variants->pins;
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->record, pin->next->record);  // both pins have one arrangement
    EXPECT_EQ(context.records->next, nullptr);   // one record numbered
    // Record numbers start at 0.
    EXPECT_EQ(context.records->number, 0);
    EXPECT_EQ(context.records->pads->child->rotation, 90);
}

// The placeholder text RefDes and an empty designator both count as unnamed. Numbering would start
// at CM1, but a real component holds that name, so the two get CM2 and CM3 in the order they were
// placed.
TEST_F(ModelCadExport, MadeUpDesignatorsSkipUsedOnes)
{
    cad_export_begin(state, &context, 2, 21);
    Component* named = component(1, 0.0, "CM1");
    Component* placeholder = component(1, 0.0, "RefDes");
    Component* empty = component(1, 0.0, "");
    ASSERT_EQ(cad_export_components(state), 0);
    EXPECT_STREQ(cad_export_component_record(named, nullptr)->refdes, "CM1");
    EXPECT_STREQ(cad_export_component_record(placeholder, nullptr)->refdes, "CM2");
    EXPECT_STREQ(cad_export_component_record(empty, nullptr)->refdes, "CM3");
}

// The limit is 15 characters, and both names are equal up to there. The first keeps the plain cut;
// the second would collide, so its last character gives way to a digit, and CONNECTOR_BANK_
// becomes CONNECTOR_BANK0.
TEST_F(ModelCadExport, LongDesignatorsAreShortenedAndStayUnique)
{
    cad_export_begin(state, &context, 2, 21);
    Component* a = component(1, 0.0, "CONNECTOR_BANK_A_1");
    Component* b = component(1, 0.0, "CONNECTOR_BANK_A_2");
    ASSERT_EQ(cad_export_components(state), 0);
    EXPECT_STREQ(cad_export_component_record(a, nullptr)->refdes, "CONNECTOR_BANK_");
    EXPECT_STREQ(cad_export_component_record(b, nullptr)->refdes, "CONNECTOR_BANK0");
}

// In mode 2 a device name is cut to 13 characters. The 17-character names differ only in their
// last letter, so the second one ends in 0 in place of M. The placeholder DevName is exported as
// an empty name.
TEST_F(ModelCadExport, DeviceNamesAreShortenedOrEmptied)
{
    cad_export_begin(state, &context, 2, 21);
    Component* placeholder = component(1, 0.0, "U1", "DevName");
    Component* longer = component(1, 0.0, "U2", "ABCDEFGHIJKLMNOPQ");
    Component* twin = component(1, 0.0, "U3", "ABCDEFGHIJKLMNOPZ");
    ASSERT_EQ(cad_export_components(state), 0);
    EXPECT_STREQ(cad_export_component_record(placeholder, nullptr)->device_name, "");
    EXPECT_STREQ(cad_export_component_record(longer, nullptr)->device_name, "ABCDEFGHIJKLM");
    EXPECT_STREQ(cad_export_component_record(twin, nullptr)->device_name, "ABCDEFGHIJKL0");
    EXPECT_EQ(cad_device_names()->first, nullptr);  // the table is freed after the pass

    // The first export has to be freed before context is begun again in another mode. With mode 4
    // and the device flag at 0 the same component keeps all 17 characters.
    cad_export_free();
    cad_export_begin(state, &context, 4, 21);
    cad_export_set_device_flag(0);
    ASSERT_EQ(cad_export_components(state), 0);
    EXPECT_STREQ(cad_export_component_record(longer, nullptr)->device_name, "ABCDEFGHIJKLMNOPQ");
}

// In mode 0 equal inner pads are folded into one shared child, returned apart from the entry list
// but included in the count. With equal pads that is top, bottom and the child: count 3, entries
// 2. When inner[2] differs it gets its own entry, giving 4 and 3. Mode 2 folds nothing, so all six
// layers are listed.
TEST_F(ModelCadExport, InnerLayersCollapseInTheFirstModes)
{
    const int other = aperture(1, 400, 0);
    Padstack p;
    pst_init(&p);
    pst_set_layer_dcode(&p, top, pad);
    pst_set_layer_dcode(&p, bottom, pad);
    for (LayerRec* l : inner)
        pst_set_layer_dcode(&p, l, pad);

    struct Row {
        const char* name;
        int mode;
        bool differ;
        int count, entries;
        bool has_inner;
    } rows[] = {
        {"mode 0, same pads", 0, false, 3, 2, true},
        {"mode 0, one inner pad differs", 0, true, 4, 3, true},
        {"mode 2", 2, false, 6, 6, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set in both directions on each pass, so that a row does not inherit the pad of the row
        // before it.
        pst_set_layer_dcode(&p, inner[2], r.differ ? other : pad);
        cad_export_begin(state, &context, r.mode, 21);
        CadPadEntry* pads = nullptr;
        CadDcodeChild* inner_child = nullptr;
        std::int32_t count = 0;
        // Starts at a value other than the expected 0, which proves that the call writes it.
        std::int32_t size = -1;
        std::int32_t kind = 0;
        LayerSet* set = nullptr;
        ASSERT_EQ(cad_padstack_record_fill(state, &p, nullptr, 0, 0, 0, 0, &pads, &inner_child, &count, &size, &kind,
                                           &set),
                  0);
        EXPECT_EQ(count, r.count);
        int entries = 0;
        for (CadPadEntry* e = pads; e; e = e->next)
            ++entries;
        EXPECT_EQ(entries, r.entries);
        EXPECT_EQ(inner_child != nullptr, r.has_inner);
        EXPECT_EQ(pads->layer, top);  // layers walked from the last: the first is at the front
        EXPECT_EQ(size, 0);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(set, nullptr);
        // These entries belong to the caller, not to context, so they are released by hand; next
        // is read before its node is freed.
        while (pads) {
            CadPadEntry* next = pads->next;
            mem_free(pads, sizeof *pads);
            pads = next;
        }
        cad_export_free();
    }
    pst_release(&p);
}

// A pad without a component that lies close enough to the pin is added to the pin's record. The
// one 10000 units away is taken, the one 30000 away is not. The count of 3 is top and bottom from
// thru plus the silk pad.
TEST_F(ModelCadExport, LoosePadsNearThePinJoinItsRecord)
{
    cad_export_begin(state, &context, 2, 21);
    const int silk_pad = aperture(1, 50, 0);
    int reg = 0;
    ListHead* pads = pad_list_of_editor(state, &reg);
    PadNode* near = pad_create(state, pads, 10000, 0, silk, silk_pad, nullptr, 1);
    PadNode* far = pad_create(state, pads, 0, 30000, silk, silk_pad, nullptr, 1);
    CadPadstackRecord record{};
    ASSERT_EQ(cad_padstack_record_fill(state, thru, nullptr, 0, 0, 0, 0, &record.pads, &record.inner,
                                       &record.pad_count, &record.drill_size, &record.drill_kind,
                                       &record.layer_set),
              0);
    EXPECT_EQ(record.pad_count, 3);
    bool silk_taken = false;
    for (CadPadEntry* e = record.pads; e; e = e->next)
        if (e->layer == silk)
            silk_taken = e->child->dcode == silk_pad;
    EXPECT_TRUE(silk_taken);
    // Bit 0x80 marks a pad as taken into a record. It stays set on the design's pad until
    // cad_unhighlight_pads clears it.
    EXPECT_NE(near->flags & 0x80, 0);
    EXPECT_EQ(far->flags & 0x80, 0);
    cad_unhighlight_pads(state);
    EXPECT_EQ(near->flags & 0x80, 0);
    while (record.pads) {
        CadPadEntry* next = record.pads->next;
        mem_free(record.pads, sizeof *record.pads);
        record.pads = next;
    }
}

// The padstack is the key, not the position: the second via at (9000, 9000) gets the first one's
// record, and the counter moves from 1 to 2 only once. A via without a padstack yields no record.
TEST_F(ModelCadExport, ViasOfOnePadstackShareOneRecord)
{
    cad_export_begin(state, &context, 2, 21);
    Via one{0, 0, 0, 0, 0, thru, nullptr, nullptr, 0};
    Via two{9000, 9000, 0, 0, 0, thru, nullptr, nullptr, 0};
    Via none{0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0};
    std::int32_t counter = 1;
    CadViaRecord* a = cad_via_record(&one, &counter);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "VIA:1");
    EXPECT_EQ(cad_via_record(&two, &counter), a);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(cad_via_record(&none, &counter), nullptr);
    EXPECT_STREQ(cad_via_name(&two, &counter), "VIA:1");

    // A loose pad has no padstack to be keyed by, so its via record is built from the pad itself
    // and holds a single pad. It is named VIA:2, which shows that the lookups above used up no
    // number.
    PadNode loose{};
    loose.x = 100;
    loose.y = 100;
    loose.dcode = pad;
    loose.layer = top;
    CadViaRecord* b = cad_pad_via_record(&loose, nullptr, &counter);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->name, "VIA:2");
    EXPECT_EQ(b->padstack, nullptr);
    EXPECT_EQ(b->record->pad_count, 1);
    EXPECT_EQ(context.records, b->record);
    // The first via's padstack record took number 0, so this one is 1 and sits at the front of
    // context.records.
    EXPECT_EQ(b->record->number, 1);
}

// Designators are compared without regard to case, so tp2 blocks TP2. Counting from 1, TP1 and TP2
// are taken and TP3 is free; the counter is left at 4, ready for the next call.
TEST_F(ModelCadExport, UniqueNamesCountOn)
{
    cad_export_begin(state, &context, 2, 21);
    component(1, 0.0, "TP1");
    component(1, 0.0, "tp2");
    ASSERT_EQ(cad_export_components(state), 0);
    std::int32_t counter = 1;
    char name[16];
    EXPECT_STREQ(cad_unique_name(name, sizeof name, "TP", &counter), "TP3");
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(cad_export_refdes_used("Tp1"), 1);
}

// A result of 1 means that the component or the pin was not found, and 0 that the pin is in the
// requested net. U9 does not exist; u1 matches U1 in spite of its case but has no pin 7. No export
// needs to be running for this call.
TEST_F(ModelCadExport, ConnectingAnUnknownPinChangesNothing)
{
    Component* u1 = component(1, 0.0, "U1");
    CompPin* first = static_cast<CompPin*>(cmp_pins(u1)->first);
    NetRec* before = first->net;
    EXPECT_EQ(cad_connect_pin(state, nullptr, "U9", "1"), 1);
    EXPECT_EQ(cad_connect_pin(state, nullptr, "u1", "7"), 1);
    EXPECT_EQ(cad_connect_pin(state, before, "u1", "1"), 0);  // already in that net
    EXPECT_EQ(first->net, before);
}

}  // namespace
