// GenCAD import pre-pass: layers made from the words of every section, the
// layers the import adds, mirror partners, layer sets and layer groups, track
// widths in the units known when they are read, header attributes, and the
// refused layer-set numbers.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/gencad_internal.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

// Each test writes GenCAD text to a temporary file, runs the pre-pass on it and compares the
// resulting layers and groups as strings. Results live in the design state and in the globals
// g_gencad and g_gencad_units, so the fixture resets them around every test.
class GencadLayers : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        gencad_units_reset();
    }
    // The import's layer data is released while the design still exists, before the base class
    // takes that down. Release has to bear a repeated call: the format-error test has already
    // released its last case when this runs.
    void TearDown() override
    {
        gencad_layers_release();
        // Null when a test closed the file itself, which keeps it from being closed twice.
        if (file)
            std::fclose(file);
        gencad_units_reset();
        design_test::StartedDesign::TearDown();
    }
    // Returns the pre-pass result, 0 for success and 1 for a refused file. The reader is freed
    // here but the file stays open in the member, so a test that calls this twice must first
    // release the layers and close and clear the file, or the old handle is lost.
    int prepass(const std::string& text)
    {
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        // Writing left the position at the end, and a stream open for update needs a repositioning
        // between a write and a read.
        std::rewind(file);
        GencadReader* reader = gencad_reader_new(state, file);
        const int result = gencad_prepass(reader);
        // A refused file ends the pass at the bad record, so the end of file is only required on
        // success.
        if (result == 0) {
            EXPECT_EQ(reader->eof, 1);  // the whole file was read
        }
        gencad_reader_free(reader);
        return result;
    }
    // "number:name:type>partner name" for every layer
    std::string layers() const
    {
        std::string out;
        // A layer without a mirror partner points to itself, not to null, and prints no ">" part.
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            out += std::to_string(l->number) + ":" + l->name + ":" + std::to_string(l->type) +
                   (l->partner != l ? std::string(">") + l->partner->name : "") + "\n";
        return out;
    }
    // Keeps apart a lookup that found no group, "(none)", and a group that exists without layers,
    // an empty string. Names come out in list order, so the expected strings check that order too.
    static std::string members(const LayerGroup* group)
    {
        if (!group)
            return "(none)";
        std::string out;
        for (ImportLayerTarget* t = group->members.targets; t; t = t->next)
            out += std::string(out.empty() ? "" : " ") + t->layer->name;
        return out;
    }
    std::FILE* file = nullptr;
};

// LAYERSET1 is used in $ROUTES before $LAYERS defines it, BOTTOM appears only in $PADSTACKS, and a
// second header changes the units after the tracks are read.
const char* const kGclTestFile =
    "$HEADER\nGENCAD 1.4\nUNITS MM\nCADID board7\nORIGIN 1.50 -2\nATTRIBUTE maker site \"north hall\"\n"
    "$ENDHEADER\n"
    "$TRACKS\nTRACK t1 0.254\nTRACK t0 0\n$ENDTRACKS\n"
    "$HEADER\nUNITS INCH\n$ENDHEADER\n"
    "$PADS\nPAD p ROUND -1\nCIRCLE 0 0 1\n$ENDPADS\n"
    "$ROUTES\nROUTE n1\nLAYER LAYERSET1\nVIA v 0 0 TOP 1 v1\nLAYER INNER2\n$ENDROUTES\n"
    "$LAYERS\nLAYERSET LAYERSET1\nLAYER TOP\nLAYER INNER1\nLAYERSET LAYERSET3\nLAYER INNER4\nLAYER INNER3\n"
    "LAYER LAYERSET3\nDEFINE LAYER7 drawing\n$ENDLAYERS\n"
    "$PADSTACKS\nPAD p BOTTOM 0 0\n$ENDPADSTACKS\n"
    "$SHAPES\nSHAPE s\nPIN 1 p 0 0 SOLDERMASK_TOP 0 0\nFID f1 p 0 0 TOP 0 0\n$ENDSHAPES\n";

TEST_F(GencadLayers, LayersAreMadeFromEveryWordAndPaired)
{
    ASSERT_EQ(prepass(kGclTestFile), 0);
    // Numbers 0 to 7 follow the first appearance of each word in the file; the added layers come
    // after them. Inner partners add up to lowest plus highest, here 1 + 4 = 5, so INNER2 pairs
    // with INNER3. Layer-set words make no layers.
    EXPECT_EQ(layers(),
              "0:TOP:0>BOTTOM\n"
              "1:INNER2:1>INNER3\n"
              "2:INNER1:1>INNER4\n"
              "3:INNER4:1>INNER1\n"
              "4:INNER3:1>INNER2\n"
              "5:LAYER7:4\n"
              "6:BOTTOM:3>TOP\n"
              "7:SOLDERMASK_TOP:11\n"
              "8:GenCAD_Border:6\n"
              "9:Layer_10:7>Layer_11\n"
              "10:Layer_11:8>Layer_10\n"
              "11:TopPartOutLine:4>BotPartOutLine\n"
              "12:BotPartOutLine:4>TopPartOutLine\n");
    EXPECT_STREQ(g_gencad.outline_layer->name, "TopPartOutLine");
    // layer sets and their groups; the spans of the outer inner layers
    LayerSetList* sets = dsn_layer_sets(state);
    ASSERT_NE(lyr_set_find(sets, 1), nullptr);
    EXPECT_STREQ(lyr_set_find(sets, 1)->name, "LAYERSET1");
    EXPECT_EQ(lyr_set_find(sets, 3)->type, 1);
    // The highest set number, not the number of sets defined: the file has only sets 1 and 3.
    EXPECT_EQ(g_gencad.layerset_count, 3);
    EXPECT_EQ(members(gencad_layer_group(state, "LAYERSET1")), "INNER1 TOP");
    EXPECT_EQ(members(gencad_layer_group(state, "layerset3")), "INNER3 INNER4");
    // Number 2 lies in the gap below the highest set, so it has an empty group, while 4 lies
    // beyond it and has none.
    EXPECT_EQ(members(gencad_layer_group(state, "LAYERSET2")), "");
    EXPECT_EQ(members(gencad_layer_group(state, "LAYERSET4")), "(none)");
    EXPECT_EQ(g_gencad.spans, 1);
    EXPECT_EQ(members(&g_gencad.top_span), "INNER1 TOP");
    // The two spans are numbered on from the layer sets: 3 + 1 and 3 + 2.
    EXPECT_EQ(g_gencad.top_span.number, 4);
    EXPECT_EQ(members(&g_gencad.bottom_span), "INNER4 BOTTOM");
    EXPECT_EQ(g_gencad.bottom_span.number, 5);
    // groups by word
    EXPECT_EQ(members(gencad_layer_group(state, "ALL")), "SOLDERMASK_TOP BOTTOM LAYER7 INNER3 INNER4 INNER1 INNER2 TOP");
    // Words match in either case, and the list runs from the highest layer number down, as for
    // "ALL".
    EXPECT_EQ(members(gencad_layer_group(state, "inner")), "INNER3 INNER4 INNER1 INNER2");
    EXPECT_EQ(members(gencad_layer_group(state, "INNER2")), "INNER2");
    EXPECT_EQ(members(gencad_layer_group(state, "TOP")), "TOP");
    // The answer is storage inside g_gencad, not a new group, so use it before the next lookup.
    EXPECT_EQ(gencad_layer_group(state, "TOP"), &g_gencad.single);
    EXPECT_EQ(members(gencad_layer_group(state, "SOLDERMASK_TOP")), "SOLDERMASK_TOP");
    EXPECT_EQ(members(gencad_layer_group(state, "INNERX")), "(none)");
    // A well-formed word for a layer the file never named finds nothing, and the lookup makes no
    // layer for it.
    EXPECT_EQ(members(gencad_layer_group(state, "INNER9")), "(none)");
    EXPECT_EQ(members(gencad_layer_group(state, "SILKSCREEN_TOP")), "(none)");
}

TEST_F(GencadLayers, TrackWidthsUseTheUnitsReadBeforeThemAndHeadersBecomeAttributes)
{
    ASSERT_EQ(prepass(kGclTestFile), 0);
    GencadName* t1 = gencad_name_find(g_gencad.tracks, "T1");
    ASSERT_NE(t1, nullptr);
    ASSERT_GE(t1->aperture, 0);
    Aperture* a = apt_table_get(state->apertures, t1->aperture);
    EXPECT_EQ(apt_type(a), 1);
    // 0.254 mm is 10 mils, and 10 x 12,700 = 127,000 units; read as inches it would be 3,225,800.
    EXPECT_EQ(apt_size_x(a), 127000);  // 0.254 mm: the header after it does not count
    ASSERT_NE(gencad_name_find(g_gencad.tracks, "t0"), nullptr);
    // A zero-width track keeps its name but gets no aperture, so -1 differs from an unknown track,
    // which has no entry.
    EXPECT_EQ(gencad_name_find(g_gencad.tracks, "t0")->aperture, -1);
    EXPECT_EQ(g_gencad_units.unit, 2);  // the later header's inches
    ListHead* attributes = dsn_attr_list(state, 7);
    // Header records go under the category GENCAD with their text as written, "1.50" included; an
    // ATTRIBUTE record brings its own category and key, and its value loses the quotes.
    struct Want {
        const char* category;
        const char* key;
        const char* value;
    } const want[] = {{"GENCAD", "CADID", "board7"}, {"GENCAD", "ORIGIN", "1.50 -2"}, {"maker", "site", "north hall"}};
    for (const Want& w : want) {
        AttrRec* rec = att_find(attributes, w.category, w.key);
        ASSERT_NE(rec, nullptr) << w.key;
        EXPECT_STREQ(rec->value, w.value) << w.key;
    }
}

TEST_F(GencadLayers, FewInnerLayersMakeNoSpansAndOddOnesPairAroundTheMiddle)
{
    ASSERT_EQ(prepass("$ROUTES\nLAYER TOP\nLAYER INNER1\nLAYER BOTTOM\n$ENDROUTES\n"), 0);
    // One inner layer is not enough for separate top and bottom spans.
    EXPECT_EQ(g_gencad.spans, 0);
    EXPECT_EQ(members(&g_gencad.top_span), "");
    EXPECT_EQ(g_gencad.layersets, nullptr);
    gencad_layers_release();
    std::fclose(file);
    file = nullptr;
    // The largest 32-bit int as a layer number: lowest plus highest no longer fits an int, so the
    // pairing must not rely on a plain int sum. INNER5 would need INNER2147483645 as its partner,
    // which is absent.
    ASSERT_EQ(prepass("$ROUTES\nLAYER INNER5\nLAYER INNER3\nLAYER INNER7\nLAYER INNER2147483647\n$ENDROUTES\n"), 0);
    // lowest 3, highest 2147483647: only that pair stands around the middle
    std::string text = layers();
    EXPECT_NE(text.find("INNER2147483647:1>INNER3"), std::string::npos) << text;
    // The line break right after the type shows that no partner was printed.
    EXPECT_NE(text.find("INNER5:1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("INNER7:1\n"), std::string::npos) << text;
}

TEST_F(GencadLayers, FormatErrorsEndThePrepassWithAMessage)
{
    struct Case {
        const char* name;
        const char* text;
        const char* box;
    } const cases[] = {
        {"layer set beyond 255", "$LAYERS\nLAYERSET LAYERSET2000000000\nLAYER TOP\n$ENDLAYERS\n",
         "line 3 of the GenCAD file:\nLAYERSET LAYERSET2000000000"},
        {"user unit without count", "$HEADER\nUNITS USER 0\n$ENDHEADER\n", "line 3 of the GenCAD file:\nUNITS USER 0"},
        {"bad track", "$TRACKS\nTRACK t1 wide\n$ENDTRACKS\n", "TRACK t1 wide"},
    };
    for (const Case& c : cases) {
        // The message box opens during the pre-pass, so its answer has to be queued first.
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(prepass(std::string(c.text) + "$ROUTES\nLAYER TOP\n$ENDROUTES\n"), 1) << c.name;
        // the pre-pass stopped there: no "TOP" layer, but the added layers
        EXPECT_EQ(lyr_find_by_name(state->current_list, "TOP"), nullptr) << c.name;
        // The added layers are made even after a failure, so a failed pass needs its release as
        // well.
        EXPECT_NE(lyr_find_by_name(state->current_list, "GenCAD_Border"), nullptr) << c.name;
        EXPECT_EQ(g_gencad.layerset_count, 0) << c.name;
        gencad_layers_release();
        std::fclose(file);
        file = nullptr;
    }
}

}  // namespace
