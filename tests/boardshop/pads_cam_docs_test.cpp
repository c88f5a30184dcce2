// PADS import of the photo-plot documents: the CAM part of the MISC section
// read into document records, a layer for each document and the copies of
// the objects each one selects, and the assembly filter.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
