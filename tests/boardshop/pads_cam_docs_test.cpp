// PADS import of the photo-plot documents: the CAM part of the MISC section
// read into document records, a layer for each document and the copies of
// the objects each one selects, and the assembly filter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "pads_test_util.h"
#include "test_tools.h"
#include "testfix/testfix.h"

namespace {

class PadsCamDocsTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        pads_scratch_reset(state);
        pads_warn_once(13);
        g_pads.version = 0;
        g_pads.units = 0;
        // the reader's mode as a plain import leaves it (an earlier full read
        // would turn the optional warnings on)
        g_pads.read_mode = 0;
        g_pads.full_mode = 0;
        g_pads.layer_line_tokens = 31;
        g_pads.file_size = 1;
        g_pads.progress_step = 1L << 30;
        g_pads.plot_docs = nullptr;
        g_pads.plot_doc_count = 0;
        g_pads.first_plot_layer = -1;
        undo_push_recording(0);
    }
    void TearDown() override
    {
        undo_pop_recording();
        pads_plot_docs_free();
        pads_scratch_reset(state);
        design_test::StartedDesign::TearDown();
    }

    // "number name type" of every layer, in list order
    std::vector<std::string> layers()
    {
        std::vector<std::string> out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            if (l->name[0])
                out.push_back(std::to_string(l->number) + " " + l->name + " " + std::to_string(l->type));
        return out;
    }

    // the pads on the layer as "x,y" in mils
    std::vector<std::string> pads_on(const char* layer_name)
    {
        std::vector<std::string> out;
        LayerRec* layer = lyr_find_by_name(state->current_list, layer_name);
        if (!layer)
            return {"no layer"};
        for (PadNode* p = pad_first(design_pads(state)); p; p = pad_next(p))
            if (p->layer == layer && !p->removed)
                out.push_back(std::to_string(std::lround(p->x / 12700.0)) + "," +
                              std::to_string(std::lround(p->y / 12700.0)));
        return out;
    }
};

// The reader alone: keyword codes, the fields of a document, a repeated
// class line, texts cut to their fields, documents that get no layer.
TEST_F(PadsCamDocsTest, ReaderFillsTheDocumentRecords)
{
    EXPECT_EQ(pads_plot_keyword("DOC_REFDES"), 0);
    EXPECT_EQ(pads_plot_keyword("DOC_KEEPOUTS"), 10);
    EXPECT_EQ(pads_plot_keyword("DOC_OUTLINE_LAYERS"), 11);
    EXPECT_EQ(pads_plot_keyword("DOC_PLOT_TYPE"), 13);
    EXPECT_EQ(pads_plot_keyword("DOC_ASSEMBLY_OPTION"), 39);
    EXPECT_EQ(pads_plot_keyword("doc_refdes"), 12);
    EXPECT_EQ(pads_plot_keyword("DOC_UNKNOWN"), 12);

    g_pads.read_mode = 1;
    const std::string long_name(40, 'n');
    const std::string long_option(250, 'o');
    pads_test::TextReader t(state, "*MISC*\nCAM_SECTION PARENT\n{\nCAM_VERSION V3.6\nDOCS\n{\n"
                                   "CAM_DOC_NAME Assy Top " + long_name + "\n{\n"
                                   "DOC_PLOT_TYPE Assembly\nDOC_LAYER_NUMBERS 1 2 0 5\n"
                                   "DOC_TEXT Y None Y\nDOC_TEXT Y Y Y\nDOC_LINES None Y\n"
                                   "DOC_BOARD Y\nDOC_OUTLINES None Y\nDOC_SUPRESS_PREFIXES \"\"\n"
                                   "DOC_ASSEMBLY_OPTION " + long_option + "\nDOC_NO_PLANE_THERMALS 1\n"
                                   "DOC_FABRICATION_LAYER_NUMBER 7\n}\n"
                                   "CAM_DOC_NAME Second\n{\nDOC_LINES Y\nDOC_SUPRESS_PREFIXES C,R\n}\n"
                                   "CAM_DOC_NAME Empty\n{\nNOT_A_KEYWORD 1\n}\n"
                                   "CAM_DOC_NAME Drill\n{\nDOC_PLOT_TYPE Drill_Drawing\n}\n}\n}\n*END*\n");
    ASSERT_EQ(pads_read_plot_docs(t.reader), kPadsOk);
    EXPECT_EQ(g_pads.plot_doc_count, 4);
    const PlotDoc* d = g_pads.plot_docs;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d->name), ("Assy_Top_" + long_name).substr(0, 31));
    EXPECT_STREQ(d->plot_type, "Assembly");
    EXPECT_EQ(std::vector<int>(d->layer_numbers, d->layer_numbers + 5), (std::vector<int>{1, 2, 0, 5, 0}));
    // the second DOC_TEXT line is ignored
    EXPECT_EQ(d->class_masks[0], kPlotText);
    EXPECT_EQ(d->class_masks[1], kPlotLines);
    EXPECT_EQ(d->class_masks[2], kPlotText);
    EXPECT_EQ(d->board, 1);
    EXPECT_EQ(d->outlines_top, 0);
    EXPECT_EQ(d->outlines_bottom, 1);
    EXPECT_STREQ(d->suppress_prefixes, "");
    EXPECT_EQ(std::string(d->assembly_option), long_option.substr(0, 199));
    EXPECT_EQ(d->no_plane_thermals, 1);
    EXPECT_EQ(d->fab_layer, 7);
    ASSERT_NE(d->layer, nullptr);
    EXPECT_EQ(d->layer->type, kPadsTypeGraphic);
    EXPECT_EQ(d->layer->number, g_pads.first_plot_layer);
    const PlotDoc* second = d->next;
    ASSERT_NE(second, nullptr);
    // a class line of the code just read is ignored in the next document too
    EXPECT_EQ(second->class_masks[0], 0u);
    EXPECT_STREQ(second->suppress_prefixes, "C,R");
    ASSERT_NE(second->next, nullptr);
    EXPECT_EQ(second->next->layer, nullptr) << "no document keyword";
    ASSERT_NE(second->next->next, nullptr);
    EXPECT_EQ(second->next->next->layer, nullptr) << "drill drawings get no layer";
}

// A CAM section without its version line, one of an older version, and a
// MISC section without a CAM section.
TEST_F(PadsCamDocsTest, OldOrMissingCamSections)
{
    g_pads.read_mode = 2;
    g_pads.full_mode = 1;
    {
        pads_test::TextReader t(state, "*MISC*\nLAYER MILS\n{\n}\n*END*\n");
        EXPECT_EQ(pads_read_plot_docs(t.reader), kPadsOk);
        EXPECT_EQ(g_pads.plot_docs, nullptr);
    }
    plat::expect_box("older version", plat::IDOK);
    pads_test::TextReader t(state, "*MISC*\ncam_section parent\n{\nCAM_VERSION V3.5\nDOCS\n{\n"
                                   "CAM_DOC_NAME A\n{\nDOC_LINES Y\n}\n}\n}\n");
    EXPECT_EQ(pads_read_plot_docs(t.reader), kPadsOk);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(g_pads.plot_docs, nullptr);
    EXPECT_EQ(g_pads.read_mode, 0);
    EXPECT_EQ(g_pads.full_mode, 0);
}

// The assembly filter: an option that leaves the part out or renames its
// type, and suppressed prefixes (left out on a paste-mask document).
TEST_F(PadsCamDocsTest, AssemblyFilter)
{
    struct Case {
        const char* plot_type;
        const char* option;
        const char* prefixes;
        const char* refdes;
        const char* value;
        int result;
        const char* name;
    };
    const Case cases[] = {
        {"Assembly", "", "", "R12", "A,U", 1, "TYPE"},
        {"Assembly", "A", "", "R12", "A,U", -1, "TYPE"},
        {"Assembly", "A", "", "R12", "A,S:NEW:1", 1, "NEW:1"},
        {"Assembly", "A", "", "R12", "B,U", 1, "TYPE"},
        {"Silk_Screen", "A", "", "R12", "A,U", 1, "TYPE"},
        {"Assembly", "", "C,R", "R12", "", 0, "TYPE"},
        {"Assembly", "", "C,RR", "R12", "", 1, "TYPE"},
        {"Paste_Mask", "", "C,R", "R12", "", -1, "TYPE"},
        {"Paste_Mask", "", "U", "R12", "", 1, "TYPE"},
    };
    for (const Case& c : cases) {
        PlotDoc doc{};
        str_copy_n(doc.plot_type, c.plot_type, sizeof doc.plot_type);
        str_copy_n(doc.assembly_option, c.option, sizeof doc.assembly_option);
        str_copy_n(doc.suppress_prefixes, c.prefixes, sizeof doc.suppress_prefixes);
        char refdes[16], device[16], key[] = "Assembly_Options", value[32], category[] = "";
        str_copy_n(refdes, c.refdes, sizeof refdes);
        str_copy_n(device, "TYPE", sizeof device);
        str_copy_n(value, c.value, sizeof value);
        AttrRec attr{category, key, value, nullptr};
        AttrRec exact{category, const_cast<char*>("ASSEMBLY_OPTIONS"), value, nullptr};
        ListHead attrs{};
        attrs.first = &exact;
        (void)attr;
        Component component{};
        component.refdes = refdes;
        component.device_name = device;
        component.attributes = &attrs;
        char name[32] = "";
        EXPECT_EQ(pads_assembly_filter(&doc, &component, name, sizeof name), c.result)
            << c.plot_type << " " << c.option << " " << c.prefixes << " " << c.value;
        EXPECT_STREQ(name, c.name) << c.value;
    }
}

// A whole V3.0 file: the top copper document shown on the top layer, a silk
// document on a new Silk top layer with the top pads, a paste document that
// drops the suppressed part's pads, a drill document without a layer.
TEST_F(PadsCamDocsTest, WholeFileBuildsTheDocumentLayers)
{
    plat::expect_box("(case 236)", plat::IDOK);
    // the second DOC_TEXT line of the silk document
    plat::expect_box("camdocs_v30.asc: 1 record(s) passed over.", plat::IDOK);
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("camdocs_v30.asc").c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the top copper document renames the top layer; the silk and paste
    // documents, whose fabrication layers are the top layer's silk and paste
    // associations, get new Silk top and Paste top layers after the others;
    // the paste layer (PADS 23), empty and dropped by the import, is made
    // again when the document looks it up; all renumbered at the end
    EXPECT_EQ(layers(), (std::vector<std::string>{"0 Top_Copper 0", "1 Bottom 3", "2 Layer_23 4",
                                                  "3 Silkscreen_Top 7", "4 Layer_33 8", "5 Silk_Top 7",
                                                  "6 Paste_Top 19"}));
    EXPECT_EQ(lyr_find_by_name(state->current_list, "Drill_Drawing"), nullptr);
    // the silk document keeps every top pad; the paste document drops the
    // pads of R12, whose prefix is suppressed
    EXPECT_EQ(pads_on("Silk_Top"), (std::vector<std::string>{"1000,1000", "1100,1000", "1000,2000", "1100,2000"}));
    EXPECT_EQ(pads_on("Paste_Top"), (std::vector<std::string>{"1000,2000", "1100,2000"}));
}

// A plane document on a negative plane: at each via and pin the largest pad
// it shows becomes the plane entry of the padstack (a relief for thermal
// flashes, or no entry when the document keeps no plane thermals), and the
// pads found there are removed; a pad away from the flashes stays.
TEST_F(PadsCamDocsTest, PlaneDocumentMovesItsPadsIntoThePadstacks)
{
    const std::int32_t mil = 12700;
    for (const int no_thermals : {0, 1}) {
        SCOPED_TRACE(no_thermals);
        app_job_reset(state);
        LayerRec* plane = nullptr;
        for (int n = 0; n < 4; ++n) {
            LayerRec* l = lyr_find(state->current_list, n);
            lyr_put_type(l, n == 0 ? kPadsTypeTop : n == 1 ? 2 : n == 3 ? kPadsTypeBottom : kPadsTypeInternal);
            if (n == 1)
                plane = l;
        }
        auto shape = [&](int type, std::int32_t x, std::int32_t y) {
            return apt_table_find_or_add_shape(state->apertures, type, x * mil, y * mil, 0.0, nullptr, nullptr);
        };
        const int round60 = shape(1, 60, 60), round80 = shape(1, 80, 80), oblong = shape(9, 50, 90);
        const int thermal = shape(5, 60, 45);
        auto stack = [&](const char* name, int on_plane) {
            Padstack templ;
            pst_init(&templ);
            for (int n = 0; n < 4; ++n)
                pst_set_layer_dcode(&templ, lyr_find(state->current_list, n), n == 1 ? on_plane : round60);
            pst_set_drill_size(state, 30 * mil, &templ);
            Padstack* made = pst_find_or_add(state, &templ, name);
            pst_release(&templ);
            return made;
        };
        Padstack* thermal_stack = stack("THERM", thermal);
        Padstack* plain_stack = stack("PLAIN", round60);
        NetRec* gnd = net_find_or_create(state, "GND");
        Via* hot = via_create(state, net_vias(gnd), 100 * mil, 100 * mil, thermal_stack, gnd);
        Via* cold = via_create(state, net_vias(gnd), 300 * mil, 100 * mil, plain_stack, gnd);
        Via* bare = via_create(state, net_vias(gnd), 500 * mil, 100 * mil, plain_stack, gnd);
        ListHead pins{};
        pin_create(state, &pins, thermal_stack, 0, 0, 2, -1, 0, "1");
        Component* part = cmp_create(state, dsn_component_list(state), nullptr, 700 * mil, 100 * mil, 0.0, 0, &pins,
                                     nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        ASSERT_NE(part, nullptr);
        CompPin* pin = static_cast<CompPin*>(cmp_pins(part)->first);
        // the pads the document shows: two at the thermal via (the larger one
        // the plane pad), an oblong at the plain via, a round one at the pin
        // (within 10 units), and one away from every flash
        ListHead* pads = design_pads(state);
        pad_create(state, pads, 100 * mil, 100 * mil, plane, round60, nullptr, 1);
        pad_create(state, pads, 100 * mil, 100 * mil + 5, plane, round80, nullptr, 1);
        pad_create(state, pads, 300 * mil, 100 * mil, plane, oblong, nullptr, 1);
        pad_create(state, pads, 700 * mil + 10, 100 * mil, plane, round80, nullptr, 1);
        pad_create(state, pads, 900 * mil, 900 * mil, plane, round80, nullptr, 1);

        auto* doc = static_cast<PlotDoc*>(mem_alloc(sizeof(PlotDoc)));
        std::memset(doc, 0, sizeof *doc);
        str_copy_n(doc->plot_type, "Plane", sizeof doc->plot_type);
        doc->layer = plane;
        doc->layer_numbers[0] = 2;
        doc->no_plane_thermals = no_thermals;
        g_pads.plot_docs = doc;
        g_pads.plot_doc_count = 1;
        g_pads.read_mode = 1;
        pads_build_plot_layers(state, 20 * mil, 0);
        pads_build_plot_layers(state, 20 * mil, 1);

        // the relief: 80 mil outside, three quarters of it inside
        const int relief = apt_table_find_or_add_shape(state->apertures, 5, 80 * mil, 60 * mil, 0.0, nullptr, nullptr);
        EXPECT_EQ(pst_dcode_of_layer(via_padstack(hot), plane), no_thermals ? -1 : relief);
        EXPECT_EQ(pst_dcode_of_layer(via_padstack(cold), plane), oblong);
        EXPECT_EQ(via_padstack(bare), plain_stack) << "no pad at the via";
        EXPECT_EQ(pst_dcode_of_layer(pin_padstack(pin), plane), no_thermals ? -1 : relief);
        EXPECT_EQ(pst_dcode_of_layer(thermal_stack, plane), thermal) << "the shared padstacks stay as they were";
        EXPECT_EQ(pads_on(plane->name), (std::vector<std::string>{"900,900"}));
        int refs = 0;
        for (RefNode* r = pad_ref_first(lyr_pad_refs(plane)); r; r = pad_ref_next(r))
            ++refs;
        EXPECT_EQ(refs, 1);
        pads_plot_docs_free();
    }
}

// The item filter on one layer of free drawing (a line, copper, a route, a
// routed and a copper polygon, a circle, a text) and the graphics and labels
// of a top part R12: what each document copies.
TEST_F(PadsCamDocsTest, ItemFilterCopiesWhatTheDocumentSelects)
{
    const std::int32_t mil = 12700;
    LayerRec* source = lyr_find(state->current_list, 4);
    LayerRec* other = lyr_find(state->current_list, 5);
    const char* names[] = {"line", "copper", "route", "rpoly", "cpoly", "circle",
                           "text", "outline", "cline", "ctext", "ref", "type"};
    std::map<int, std::string> by_dcode;
    std::vector<DrawAttr> attrs;
    for (int k = 0; k < 12; ++k) {
        const int dcode =
            apt_table_find_or_add_shape(state->apertures, 1, (k + 1) * mil, (k + 1) * mil, 0.0, nullptr, nullptr);
        by_dcode[dcode] = names[k];
        attrs.push_back(DrawAttr{source, dcode, 0, -1});
    }
    auto points = [](std::int32_t y) {
        ListHead* list = vtx_list_new();
        vtx_append(list, 0, y, 0);
        vtx_append(list, 1000, y, 0);
        return list;
    };
    auto square = [](std::int32_t y) {
        ListHead* list = vtx_list_new();
        for (DbPoint p : {DbPoint{0, y}, DbPoint{0, y + 500}, DbPoint{500, y + 500}, DbPoint{500, y}, DbPoint{0, y}})
            vtx_append(list, p.x, p.y, 0);
        return list;
    };
    NetRec* net = net_find_or_create(state, "N1");
    ListHead* free_items = dsn_item_list(state);
    itm_add_line(state, free_items, points(0), &attrs[0], nullptr, 1);
    itm_add_line(state, free_items, points(100), &attrs[1], nullptr, 1)->kind |= 0x80;
    itm_add_line(state, net_items(net), points(200), &attrs[2], net, 1);
    itm_add_poly(state, net_items(net), square(300), &attrs[3], 1, 0, net, 1);
    itm_add_poly(state, free_items, square(900), &attrs[4], 1, 0, nullptr, 1)->kind |= 0x80;
    itm_add_circle(state, free_items, 0, 1500, 100, &attrs[5], nullptr, 1);
    itm_add_text(state, free_items, "NOTE", 0, 1700, 100, 1800, nullptr, &attrs[6], nullptr, 1);
    ListHead no_pins{};
    Component* part = cmp_create(state, dsn_component_list(state), nullptr, 5000, 5000, 0.0, 0, &no_pins, nullptr);
    ASSERT_NE(part, nullptr);
    cmp_set_refdes(part, "R12");
    cmp_set_device_name(part, "RES");
    itm_line_append(part->graphics, points(0), &attrs[7]);
    itm_line_append(part->graphics, points(100), &attrs[8])->kind |= 0x80;
    itm_text_append(part->graphics, "X1", 0, 200, 100, 300, nullptr, &attrs[9]);
    itm_text_append(part->refdes_items, "R12", 0, 400, 100, 500, nullptr, &attrs[10]);
    itm_text_append(part->device_items, "RES", 0, 600, 100, 700, nullptr, &attrs[11]);

    struct Case {
        const char* what;
        std::uint32_t mask;
        int outlines_top;
        bool outline_source;   // the source layer is an outline layer
        bool reference_other;  // the walk's reference layer is another one
        const char* plot_type;
        const char* prefixes;
        const char* option_value;  // the part's ASSEMBLY_OPTIONS for option "A"
        std::vector<std::string> copied;
    };
    const std::uint32_t outline = kPlotOutline;
    const Case cases[] = {
        {"lines", kPlotLines, 0, false, false, "Routing", "", "", {"line", "circle"}},
        {"outline layer", kPlotLines | kPlotText | outline, 1, true, false, "Silk_Screen", "", "",
         {"line", "rpoly", "cpoly", "circle", "text", "outline", "cline", "ctext"}},
        {"outline layer, part left out", kPlotLines | kPlotText | outline, 1, true, false, "Assembly", "", "A,U",
         {"line", "rpoly", "cpoly", "circle", "text"}},
        {"outline layer walked for another", kPlotLines | kPlotText | outline, 1, true, true, "Silk_Screen", "", "",
         {"outline", "cline", "ctext"}},
        {"labels", kPlotRefdes, 1, true, false, "Silk_Screen", "", "", {"ref", "type"}},
        {"labels without outlines", kPlotRefdes, 0, true, false, "Silk_Screen", "", "", {}},
        {"labels of a suppressed prefix", kPlotRefdes, 1, true, false, "Silk_Screen", "C,R", "", {}},
        {"labels of a part left out", kPlotPartTypes, 1, true, false, "Assembly", "", "A,U", {}},
        {"labels and text", kPlotRefdes | kPlotText, 1, true, false, "Silk_Screen", "", "",
         {"text", "ctext", "ref", "type"}},
        {"copper", kPlotCopper, 0, false, false, "Routing", "", "", {"copper", "rpoly", "cpoly", "cline"}},
        {"pads", kPlotPads, 0, false, false, "Routing", "", "", {"circle"}},
        {"routes", kPlotRoutes, 0, false, false, "Routing", "", "", {"route"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttrRec* option = nullptr;
        if (c.option_value[0])
            option = att_add(cmp_own_attributes(part), "", "ASSEMBLY_OPTIONS", c.option_value);
        PlotDoc doc{};
        str_copy_n(doc.plot_type, c.plot_type, sizeof doc.plot_type);
        str_copy_n(doc.suppress_prefixes, c.prefixes, sizeof doc.suppress_prefixes);
        str_copy_n(doc.assembly_option, "A", sizeof doc.assembly_option);
        doc.outlines_top = c.outlines_top;
        LayerRec* reference = c.reference_other ? other : source;
        if (c.outline_source)
            doc.outline_layers[0] = reference;
        LayerRec* target = lyr_new_last(state->current_list);
        doc.layer = target;
        ItemWalk* cursor = nullptr;
        WalkDesc desc{};
        for (int rc = walk_items_first(state, source, &cursor, &desc); rc == kWalkDelivered;
             rc = walk_items_next(state, cursor, &desc))
            pads_plot_item_filter(&doc, state, source, reference, target, cursor, c.mask);
        std::vector<std::string> copied;
        for (Item* it = itm_first(free_items); it; it = itm_next(it))
            if (it->layer == target) {
                DrawAttr a{};
                itm_get_attr(it, &a);
                copied.push_back(by_dcode[a.dcode]);
            }
        std::sort(copied.begin(), copied.end());
        std::vector<std::string> expected = c.copied;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(copied, expected);
        if (option)
            att_remove(cmp_own_attributes(part), option);
    }
}

// A whole V3.0 file with a plane document on the plane of N1, whose pin R1.1
// the route ties to it by a thermal. The document shows no pads of its own
// there: keeping the plane thermals changes nothing; without them R1.1
// loses its plane entry while the other pins and the via keep theirs.
TEST_F(PadsCamDocsTest, WholeFilePlaneDocument)
{
    const std::string text = frame_test::read_file(pads_test::fixture("camdocs_plane_v30.asc"));
    const std::string keep = "DOC_NO_PLANE_THERMALS 1";
    ASSERT_NE(text.find(keep), std::string::npos);
    frame_test::TempDir dir;
    for (const int no_thermals : {0, 1}) {
        SCOPED_TRACE(no_thermals);
        std::string file = text;
        file.replace(file.find(keep), keep.size(), "DOC_NO_PLANE_THERMALS " + std::to_string(no_thermals));
        const std::string path = dir.file("plane.asc");
        frame_test::write_file(path, file);
        ASSERT_EQ(pads_import(state, 0, 2, path.c_str()), 1);
        LayerRec* plane = lyr_find_by_name(state->current_list, "Plane_N1");
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->type, 2);
        std::vector<std::string> entries;
        auto shape = [&](Padstack* padstack) {
            const int dcode = pst_dcode_of_layer(padstack, plane);
            Aperture* aperture = dcode >= 0 ? apt_table_get(state->apertures, dcode) : nullptr;
            return aperture ? std::to_string(apt_shape_type(aperture)) + " " +
                                  std::to_string(std::lround(apt_size_x(aperture) / 12700.0))
                            : std::string("none");
        };
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            for (auto* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin; pin = pin->next)
                entries.push_back(std::string(c->refdes) + "." + pin->name + " " + shape(pin_padstack(pin)));
        for (Via* via = static_cast<Via*>(net_vias(net_find(state, "N1"))->first); via; via = via_next(via))
            entries.push_back("via " + shape(via_padstack(via)));
        EXPECT_EQ(entries, (std::vector<std::string>{no_thermals ? "R1.1 none" : "R1.1 5 60", "R1.2 1 60",
                                                     "R2.1 1 60", "R2.2 1 60", "via 1 55"}));
    }
}

// The pads and vias a document copies from its source layers: a free pad,
// the through pin R1.1 and the surface pin R1.2 of R1, the through pin R2.1,
// a via; GND holds a test point at the via (top) and one at R1.1 (bottom);
// and the board outline.
TEST_F(PadsCamDocsTest, FlashesAndBoardCopiedAsTheDocumentSelects)
{
    const std::int32_t mil = 12700;
    g_pads.max_layer = 2;
    LayerRec* top = lyr_find(state->current_list, 0);
    LayerRec* bottom = lyr_find(state->current_list, 1);
    lyr_put_type(top, kPadsTypeTop);
    lyr_put_type(bottom, kPadsTypeBottom);
    LayerRec* border = lyr_new_last(state->current_list);
    lyr_put_type(border, kPadsTypeBorder);
    auto shape = [&](int type, std::int32_t size) {
        return apt_table_find_or_add_shape(state->apertures, type, size * mil, size * mil, 0.0, nullptr, nullptr);
    };
    const int round50 = shape(1, 50), round40 = shape(1, 40), square30 = shape(2, 30);
    // the top layer's solder mask is PADS layer 21; the via opens it
    LayerRec* mask_top = lyr_find(state->current_list, 20);
    g_pads.pads_layers[1].assoc_mask_index = 21;
    auto stack = [&](const char* name, int dcode, LayerRec* mask = nullptr) {
        Padstack templ;
        pst_init(&templ);
        pst_set_layer_dcode(&templ, top, dcode);
        pst_set_layer_dcode(&templ, bottom, dcode);
        if (mask)
            pst_set_layer_dcode(&templ, mask, dcode);
        pst_set_drill_size(state, 20 * mil, &templ);
        Padstack* made = pst_find_or_add(state, &templ, name);
        pst_release(&templ);
        return made;
    };
    Padstack* pin_stack = stack("PIN", round50);
    NetRec* gnd = net_find_or_create(state, "GND");
    auto part = [&](const char* refdes, std::int32_t x, bool smt) {
        ListHead pins{};
        pin_create(state, &pins, pin_stack, 0, 0, 2, -1, 0, "1");
        if (smt)
            pin_create(state, &pins, nullptr, 100 * mil, 0, 1, round50, 0, "2");
        Component* c = cmp_create(state, dsn_component_list(state), nullptr, x * mil, 0, 0.0, 0, &pins, nullptr);
        while (pins.first)
            pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
        cmp_set_refdes(c, refdes);
        cad_connect_pin(state, gnd, refdes, "1");
        return c;
    };
    Component* r1 = part("R1", 1000, true);
    part("R2", 3000, false);
    via_create(state, net_vias(gnd), 2000 * mil, 0, stack("VIA", round40, mask_top), gnd);
    pad_create(state, design_pads(state), 4000 * mil, 0, top, square30, nullptr, 1);
    for (const auto& [x, side] : {std::pair<int, int>{2000, 1}, {1000, 2}}) {
        TestPoint* tp = tp_new();
        tp->x = tp->obj_x = x * mil;
        tp->side = side;
        tp_set_net(tp, gnd);
        tp_add(state, net_test_points(gnd), tp);
    }
    DrawAttr edge{border, round40, 0, -1};
    ListHead* outline = vtx_list_new();
    vtx_append(outline, 0, 0, 0);
    vtx_append(outline, 5000 * mil, 0, 0);
    itm_add_line(state, dsn_item_list(state), outline, &edge, nullptr, 1);

    struct Case {
        const char* what;
        const char* plot_type;
        int entry;  // the PADS layer the document shows
        std::uint32_t mask;
        const char* option_value;  // R1's ASSEMBLY_OPTIONS for option "A"
        std::vector<std::string> pads;
    };
    const Case cases[] = {
        {"pads", "Routing", 1, kPlotPads, "", {"1000,0", "1100,0", "3000,0", "4000,0"}},
        {"pads, R1 left out", "Assembly", 1, kPlotPads, "A,U", {"3000,0", "4000,0"}},
        {"paste", "Paste_Mask", 1, kPlotPads, "", {"1100,0", "4000,0"}},
        {"top test points", "Routing", 1, kPlotTestPoints, "", {"2000,0", "4000,0"}},
        {"bottom test points", "Routing", 2, kPlotTestPoints, "", {"1000,0"}},
        {"test points on the top mask", "Solder_Mask", 21, kPlotTestPoints, "", {"2000,0"}},
        {"vias", "Routing", 1, kPlotVias, "", {"2000,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttrRec* option = c.option_value[0] ? att_add(cmp_own_attributes(r1), "", "ASSEMBLY_OPTIONS", c.option_value)
                                            : nullptr;
        auto* doc = static_cast<PlotDoc*>(mem_alloc(sizeof(PlotDoc)));
        std::memset(doc, 0, sizeof *doc);
        str_copy_n(doc->plot_type, c.plot_type, sizeof doc->plot_type);
        str_copy_n(doc->assembly_option, "A", sizeof doc->assembly_option);
        doc->layer_numbers[0] = c.entry;
        doc->class_masks[0] = c.mask;
        doc->board = std::strcmp(c.what, "vias") == 0;
        doc->layer = lyr_new_last(state->current_list);
        const std::string layer_name = "Doc" + std::to_string(&c - cases);
        str_copy_n(doc->layer->name, layer_name.c_str(), sizeof doc->layer->name);
        g_pads.plot_docs = doc;
        g_pads.plot_doc_count = 1;
        g_pads.read_mode = 1;
        pads_build_plot_layers(state, 20 * mil, 0);
        std::vector<std::string> copied = pads_on(layer_name.c_str());
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, c.pads);
        int board_items = 0;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            board_items += it->layer == doc->layer;
        EXPECT_EQ(board_items, doc->board ? 1 : 0) << "the outline comes with the board only";
        pads_plot_docs_free();
        if (option)
            att_remove(cmp_own_attributes(r1), option);
    }
    pads_layer_info_reset(1);
}

}  // namespace
