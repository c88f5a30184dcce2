// Layer translators: the layer directory written and read as a set (with a
// compressed features sibling), drill tools and pads converted onto the
// row's NC layer, drill and rout paths exported as pads with .drill and as
// lines and arcs with .comp and .rout_chain, design pads and items exported
// as features.
#include "aperture/aperture.h"
#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "odb/odb_attr.h"
#include "odb/odb_layer.h"
#include "odb/odb_layermap.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "odb_test_util.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Design coordinates count 12,700,000 units to the inch, so one unit is two nanometres and a mil
// is 12,700 units. A point at kOdbLayerInch therefore has to come out as 1.0000 in the exported
// text.
constexpr std::int32_t kOdbLayerInch = 12700000;
constexpr std::int32_t kOdbLayerMil = 12700;

// The tests append "/top/" and the like to this path and later compare it with context.root_path,
// so a trailing slash would give doubled separators. The size check leaves a bare "/" alone
// instead of emptying it.
std::string odb_layer_test_root(const frame_test::TempDir& dir)
{
    std::string path = dir.path();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Shared set-up: a started design, a job context rooted in its own temporary directory, and a
// second directory for temporary copies. The NC layer and path list stay empty unless a test calls
// nc_layer.
class OdbLayerTest : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // The order of the OPTIONS matters, because features refer to an option by its position
        // from zero: for .drill plated is 0 and non_plated 1, for .comp none is 0, right 1 and
        // left 2. Reordering them breaks the attribute values expected below.
        odb_test::read_block(&dictionary.system_defs,
                             "OPTION {\n NAME=.drill\n OPTIONS=plated;non_plated;via\n}\n"
                             "OPTION {\n NAME=.comp\n OPTIONS=none;right;left\n}\n"
                             "INTEGER {\n NAME=.rout_chain\n}\n");
        // This registers a pointer to a fixture member, not tied to the context, which is why
        // TearDown has to set it back to null before the fixture goes away.
        odb_set_attr_dictionary(&dictionary);
        context.app = state;
        context.root_path.assign(odb_layer_test_root(dir).c_str());
        context.temp_path.assign(odb_layer_test_root(temp).c_str());
        context.layer_map.bind(state);
    }
    void TearDown() override
    {
        // nc_paths is set by nc_layer alone, so tests without NC data skip the release. It runs
        // ahead of the base TearDown, while the design holding the tool table is still up.
        if (nc.nc_paths)
            nc_path_list_release(nullptr, &nc, &paths);
        odb_set_attr_dictionary(nullptr);
        design_test::StartedDesign::TearDown();
    }
    // an NC layer of our own with a tool table of the kind and one tool
    int nc_layer(int kind, std::int32_t size)
    {
        // in the design's list: the export gives its tools display apertures
        table = nc_tbl_add(nullptr, nc_tbl_list(state), 1, kind, "Table");
        // The layer is a plain fixture member outside the design's own layer list. It has to be
        // given both the table and the path list before it can serve as an export source. The
        // value returned is the tool reference that the new paths are created with.
        nc.tool_table = table;
        nc.nc_paths = &paths;
        return nc_tool_find_or_add_reference(table, size, kind);
    }
    std::string written(OdbRecord* root) { return odb_test::write_lines(root); }

    frame_test::TempDir dir, temp;
    OdbAttrDictionary dictionary;
    OdbJobContext context;
    NcToolTable* table = nullptr;
    ListHead paths{};
    LayerRec nc{};
};

} // namespace

TEST_F(OdbLayerTest, DirectoryWrittenAndReadBackWithItsFiles)
{
    OdbMatrixLayer row;
    row.name.assign("top");
    row.type = kOdbSignal;
    OdbLayer out(&context, &row);
    // One symbol, one line and one pad of negative polarity. The symbol row is not a feature,
    // which is why the count after reading is two and not three.
    odb_test::read_lines(&out.features, "$0 r10\nL 0 0 1 0 0 P 0\nP 1 1 0 N 0 0\n");
    ASSERT_EQ(1, out.AddAttribute(".drill=via"));
    auto* tool = new OdbTool;
    tool->num = 1;
    tool->drill_size = 10;
    out.tools.tools.Add(tool);
    ASSERT_EQ(1, out.Write());
    // Write puts the files in a subdirectory named after the row, created below the root path.
    const std::string base = context.root_path.c_str() + std::string("/top/");
    struct stat st;
    for (const char* name : {"attrlist", "features", "tools"})
        EXPECT_EQ(0, stat((base + name).c_str(), &st)) << name;
    // no notes, and no components on a row that is not a component layer
    EXPECT_NE(0, stat((base + "notes").c_str(), &st));
    EXPECT_NE(0, stat((base + "components").c_str(), &st));

    // Reading into a second object on the same row makes sure that the counts come from the disk
    // and not from what was filled in above.
    OdbLayer in(&context, &row);
    ASSERT_EQ(1, in.Read());
    EXPECT_EQ(2, in.features.FeatureCount());
    EXPECT_EQ(1, in.tools.tools.count());
    EXPECT_EQ(1, in.attributes.values.count());
    EXPECT_EQ(0, context.log.error_count());
    // the root path is balanced again
    EXPECT_EQ(odb_layer_test_root(dir), context.root_path.c_str());

    // a layer directory without any file reads with empty files
    OdbMatrixLayer bare_row;
    bare_row.name.assign("bare");
    OdbLayer bare(&context, &bare_row);
    // The directory itself must exist. Nothing is put in it, so Read has to treat the absent files
    // as empty and still return 1.
    ASSERT_EQ(0, mkdir((context.root_path.c_str() + std::string("/bare")).c_str(), 0700));
    EXPECT_EQ(1, bare.Read());
    EXPECT_TRUE(bare.features.IsEmpty());
    EXPECT_TRUE(bare.components.components.is_empty());
}

TEST_F(OdbLayerTest, CompressedFeaturesAndComponentsAreReadFromTheirSiblings)
{
    const std::string layer = context.root_path.c_str() + std::string("/comp_+_bot");
    ASSERT_EQ(0, mkdir(layer.c_str(), 0700));
    frame_test::write_file(layer + "/features", "");
    std::remove((layer + "/features").c_str());
    frame_test::write_file(layer + "/features.src", "$0 r10\nP 1 1 0 P 0 0\nP 2 2 0 P 0 0\n");
    // The plain text is packed under the name features.z and then removed, leaving the packed file
    // as the one source of features. The quotes keep the shell from splitting the path.
    ASSERT_EQ(0, std::system(("gzip -c '" + layer + "/features.src' > '" + layer + "/features.z'").c_str()));
    std::remove((layer + "/features.src").c_str());
    OdbMatrixLayer row;
    row.name.assign("comp_+_bot");
    row.type = kOdbComponent;
    OdbLayer in(&context, &row);
    ASSERT_EQ(1, in.Read());
    EXPECT_EQ(2, in.features.FeatureCount());
    // The row was given just a name and a type, so the bottom side has to come from the name, and
    // it is passed on to the components as well.
    EXPECT_EQ(1, in.bottom);
    EXPECT_EQ(1, in.components.bottom);
    // the decompressed copy is gone again, the packed file kept
    struct stat st;
    // Unpacking goes to the temporary directory, not next to the source, so the job being imported
    // is left as it was.
    EXPECT_NE(0, stat((odb_layer_test_root(temp) + "/features").c_str(), &st));
    EXPECT_EQ(0, stat((layer + "/features.z").c_str(), &st));
    // Reading the unpacked copy must leave the context pointing at the root path again, or the
    // next file would be looked for in the wrong directory.
    EXPECT_EQ(context.current, &context.root_path);
}

TEST_F(OdbLayerTest, DrillToolsBecomeATableOnTheRowsLayerAndPadsItsHits)
{
    OdbMatrixLayer row;
    row.name.assign("drill");
    row.type = kOdbDrill;
    // make_layer must come first: it fills row.mapping, whose current layer is where the
    // conversion puts its tool table.
    ASSERT_EQ(1, context.layer_map.make_layer(&row));
    ASSERT_NE(nullptr, row.mapping);
    LayerRec* layer = row.mapping->current;
    ASSERT_EQ(nullptr, lyr_tool_table(layer));

    OdbLayer* drill = odb_new_layer(&context, &row);
    // The factory chooses the class by the row's type. The dynamic cast proves that the drill
    // variant was made, since a plain layer would turn these features into ordinary pads.
    ASSERT_NE(nullptr, dynamic_cast<OdbDrillLayer*>(drill));
    // Both pads use symbol r10, the same size as the tool's drill_size of 10. That match ties the
    // pads to the tool as its hits.
    odb_test::read_lines(&drill->features, "$0 r10\nP 1 1 0 P 0 0\nP 2 1 0 P 0 0\n");
    auto* tool = new OdbTool;
    tool->num = 1;
    tool->drill_size = 10;
    drill->tools.tools.Add(tool);

    OdbRecordList steps;
    auto* pcb = new OdbStep("pcb");
    steps.Add(pcb);
    // Placing the steps fills pcb->placements, which the import target borrows below. Converting
    // before this would leave no position to convert the features at.
    ASSERT_EQ(1, odb_place_steps(&steps, "", 0, odb_place_targets(state), &context.log));
    OdbSymbolCache cache(state, state->apertures, nullptr);
    OdbImportTarget base;
    base.app = state;
    base.map = &context.layer_map;
    base.symbols = &cache;
    base.placements = &pcb->placements;
    EXPECT_EQ(1, drill->convert(base, 0));
    NcToolTable* made = lyr_tool_table(layer);
    ASSERT_NE(nullptr, made);
    // Kind 3 is the drill table, the same kind the drill export test creates. Two pads in one
    // placement give one path with two locations.
    EXPECT_EQ(3, made->kind);
    ASSERT_NE(nullptr, tool->path);
    EXPECT_EQ(2, nc_path_locs(tool->path)->count);
    // row.tools points into the drill object, so it has to be checked before the delete at the
    // end.
    EXPECT_EQ(&drill->tools, row.tools);
    // The pads became tool hits, so none may be left in the design's pad list as well, or the
    // holes would appear twice.
    EXPECT_TRUE(pad_first(dsn_pad_list(state)) == nullptr);
    delete drill;
}

TEST_F(OdbLayerTest, DrillPathsExportAsPadsWithTheirDrillOption)
{
    const int ref = nc_layer(3, 20 * kOdbLayerMil);
    ASSERT_GT(ref, 0);
    // The third argument is the path type: 2 is exported as .drill option 0 and 3 as option 1. The
    // last argument marks a panel path when it is 1.
    NcPath* plated = nc_drill_path_new(nullptr, &paths, 2, ref, 0);
    NcPath* tented = nc_drill_path_new(nullptr, &paths, 3, ref, 0);
    ASSERT_NE(nullptr, plated);
    ASSERT_NE(nullptr, tented);
    nc_loc_append_hit(nullptr, nc_path_locs(plated), kOdbLayerInch, 0);
    nc_loc_append_hit(nullptr, nc_path_locs(plated), 2 * kOdbLayerInch, 0);
    nc_loc_append_hit(nullptr, nc_path_locs(tented), 0, kOdbLayerInch);
    // a panel path is not the board's
    NcPath* panel = nc_drill_path_new(nullptr, &paths, 2, ref, 1);
    ASSERT_NE(nullptr, panel);
    nc_loc_append_hit(nullptr, nc_path_locs(panel), 5 * kOdbLayerInch, 0);
    // the design's tool tables hold the layer's table for the display apertures
    ListHead* design_tables = nc_tbl_list(state);
    ASSERT_NE(nullptr, design_tables);

    OdbMatrixLayer row;
    row.name.assign("drill");
    row.type = kOdbDrill;
    row.design_layer = &nc;
    OdbDrillLayer drill(&context, &row);
    // The symbols must be opened before export_layer and closed after it, since the exported
    // features refer to them by number.
    drill.BeginSymbols(state);
    EXPECT_EQ(1, drill.export_layer(state, 0));
    drill.EndSymbols();
    const std::string text = written(&drill.features);
    EXPECT_NE(std::string::npos, text.find("@0 .drill\n")) << text;
    EXPECT_NE(std::string::npos, text.find("$0 r")) << text;
    // pads at the hits: plated hits .drill 0, the tented one 1
    std::vector<std::string> pads;
    // Walks the text line by line and keeps the pad lines, cut down to position, symbol and
    // attributes. "P 1.0000 0.0000 0 P 0 0;0=0" becomes "P 1.0000 0.0000 0|;0=0": polarity and
    // orientation are dropped from the comparison.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (text.compare(at, 2, "P ") == 0) {
            const std::string line = text.substr(at, end - at);
            pads.push_back(line.substr(0, line.find(" P ")) + "|" + line.substr(line.find(';')));
        }
    EXPECT_EQ((std::vector<std::string>{"P 1.0000 0.0000 0|;0=0", "P 2.0000 0.0000 0|;0=0",
                                        "P 0.0000 1.0000 0|;0=1"}),
              pads);
    EXPECT_EQ(std::string::npos, text.find("P 5.0000")) << text;
    // The three board hits share one tool reference, so they yield a single tool record.
    EXPECT_EQ(1, drill.tools.tools.count());
}

TEST_F(OdbLayerTest, MillPathsExportAsChainsOfLinesAndArcs)
{
    const int ref = nc_layer(2, 50 * kOdbLayerMil);
    ASSERT_GT(ref, 0);
    // The fifth argument is the compensation side: 1 comes out as left and 2 as right.
    NcPath* first = nc_path_new(nullptr, 1, ref, 0, 1, 0, 0, 0);
    NcPath* second = nc_path_new(nullptr, 1, ref, 0, 2, 0, 0, 0);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Unlike the drill paths, these are not linked when created and must be appended. The order of
    // appending also decides the chain numbers, so first becomes chain 1.
    nc_path_append(nullptr, &paths, first);
    nc_path_append(nullptr, &paths, second);
    nc_loc_append_point(nullptr, nc_mill_drawn_locs(first), 0, 0);
    nc_loc_append_point(nullptr, nc_mill_drawn_locs(first), kOdbLayerInch, 0);
    nc_loc_append_point(nullptr, nc_mill_drawn_locs(first), kOdbLayerInch, kOdbLayerInch);
    // The arc location holds its start at 2,0 and centre at 3,0. Its end is taken from the next
    // point, 4,0, so leaving that point out would leave the arc without an end.
    nc_loc_append_arc(nullptr, nc_mill_drawn_locs(second), 2 * kOdbLayerInch, 0, 3 * kOdbLayerInch, 0,
                      kOdbLayerInch, 0);
    nc_loc_append_point(nullptr, nc_mill_drawn_locs(second), 4 * kOdbLayerInch, 0);

    OdbMatrixLayer row;
    row.name.assign("rout");
    row.type = kOdbRout;
    row.design_layer = &nc;
    OdbRoutLayer rout(&context, &row);
    rout.BeginSymbols(state);
    EXPECT_EQ(1, rout.export_layer(state, 0));
    rout.EndSymbols();
    const std::string text = written(&rout.features);
    // Attribute names are numbered in this order, so in the lines below 0= is the compensation and
    // 1= the chain.
    EXPECT_NE(std::string::npos, text.find("@0 .comp\n@1 .rout_chain\n")) << text;
    // left compensation is option 2, right 1; chains count 1, 2
    EXPECT_NE(std::string::npos, text.find("L 0.0000 0.0000 1.0000 0.0000 0 P ")) << text;
    EXPECT_NE(std::string::npos, text.find(";0=2,1=1\n")) << text;
    // The N before the attributes belongs to the arc and means it is not clockwise.
    EXPECT_NE(std::string::npos, text.find(" N;0=1,1=2\n")) << text;
    EXPECT_NE(std::string::npos, text.find("L 1.0000 0.0000 1.0000 1.0000 0 P ")) << text;
    EXPECT_NE(std::string::npos, text.find("A 2.0000 0.0000 4.0000 0.0000 3.0000 0.0000 0 P ")) << text;
    // Three points make two lines and the second path adds one arc.
    EXPECT_EQ(3, rout.features.features.count());
}

TEST_F(OdbLayerTest, PadsAndItemsExportAsFeatures)
{
    OdbMatrixLayer row;
    row.name.assign("top");
    row.type = kOdbSignal;
    ASSERT_EQ(1, context.layer_map.make_layer(&row));
    // The export reads its source from row.design_layer, so the mapped layer is stored there if
    // make_layer has not done so.
    LayerRec* layer = row.design_layer ? row.design_layer : row.mapping->current;
    row.design_layer = layer;
    Aperture* rect = apt_create(kAptRectangle);
    apt_set_size_x(rect, 20 * kOdbLayerMil);
    apt_set_size_y(rect, 40 * kOdbLayerMil);
    // One aperture is added three times with a new rotation in between and then deleted. The test
    // relies on the table keeping separate entries, as the three references are used afterwards.
    const int upright = apt_table_add(state->apertures, rect);
    apt_set_rotation(rect, 90);
    const int turned = apt_table_add(state->apertures, rect);
    apt_set_rotation(rect, 45);
    const int oblique = apt_table_add(state->apertures, rect);
    apt_delete(rect);
    ASSERT_GE(upright, 0);
    pad_create(state, dsn_pad_list(state), kOdbLayerInch, 0, layer, turned, nullptr, 1);
    pad_create(state, dsn_pad_list(state), 0, kOdbLayerInch, layer, oblique, nullptr, 1);
    const DrawAttr attr{layer, upright, 0, 0};
    ASSERT_NE(nullptr, itm_add_circle(state, dsn_item_list(state), 0, 0, kOdbLayerInch, &attr, nullptr, 0));

    OdbLayer top(&context, &row);
    top.BeginSymbols(state);
    EXPECT_EQ(1, top.export_layer(state, 0));
    top.EndSymbols();
    const std::string text = written(&top.features);
    // quarter turns: the upright symbol and orientation 3; 45 degrees: its own
    EXPECT_NE(std::string::npos, text.find("P 1.0000 0.0000 0 P")) << text;
    // Orientation counts clockwise quarter turns, so a 90 degree counter-clockwise rotation
    // becomes 3. Reusing the upright symbol keeps one symbol for both, which is why the 45 degree
    // pad gets number 1.
    EXPECT_NE(std::string::npos, text.find(" 3\n")) << text;
    EXPECT_NE(std::string::npos, text.find("P 0.0000 1.0000 1 P")) << text;
    // a circle: two counter-clockwise arcs meeting at both ends
    EXPECT_NE(std::string::npos, text.find("A 1.0000 0.0000 -1.0000 0.0000 0.0000 0.0000 ")) << text;
    EXPECT_NE(std::string::npos, text.find("A -1.0000 0.0000 1.0000 0.0000 0.0000 0.0000 ")) << text;
}

TEST_F(OdbLayerTest, StepFilesWrittenAndReadInTheirOrder)
{
    OdbRecordList rows;
    auto* top = new OdbMatrixLayer(1, "top", false, nullptr, nullptr);
    top->type = kOdbSignal;
    rows.Add(top);
    auto* drill = new OdbMatrixLayer(2, "drill", false, nullptr, nullptr);
    drill->type = kOdbDrill;
    rows.Add(drill);
    OdbMatrixStep row;
    row.name.assign("pcb");
    // a step with a translator per row writes every file
    OdbStep write(&context, &row, &rows);
    // A value other than the default, so that reading it back proves the header went through the
    // file.
    write.header.x_datum = 1;
    odb_test::read_lines(&write.netlist, "$0 gnd\n0 0.01 0 0 T e e\n");
    // The translators are added in row order, the order in which Read is expected to build them
    // again.
    for (OdbMatrixLayer* r : {top, drill}) {
        OdbLayer* l = odb_new_layer(&context, r);
        odb_test::read_lines(&l->features, "$0 r10\nP 1 1 0 P 0 0\n");
        write.layers.Add(l);
    }
    ASSERT_EQ(1, write.Write());
    const std::string base = context.root_path.c_str() + std::string("/pcb/");
    struct stat st;
    for (const char* f : {"stephdr", "profile", "layers/top/features", "layers/drill/features", "eda/data",
                          "netlists/cadnet/netlist"})
        EXPECT_EQ(0, stat((base + f).c_str(), &st)) << f;
    // The step has no attributes, so no attrlist is written, whereas profile and eda/data appear
    // even though nothing was put into them.
    EXPECT_NE(0, stat((base + "attrlist").c_str(), &st));

    OdbStep in(&context, &row, &rows);
    ASSERT_EQ(1, in.Read());
    ASSERT_EQ(2, in.layers.count());
    // Read builds its translators from the matrix rows, so the drill row has to yield the drill
    // class again.
    EXPECT_NE(nullptr, dynamic_cast<OdbDrillLayer*>(static_cast<OdbLayer*>(in.layers.last())));
    EXPECT_EQ(1, static_cast<OdbLayer*>(in.layers.first())->features.FeatureCount());
    EXPECT_DOUBLE_EQ(1.0, in.header.x_datum);
    EXPECT_EQ(1, in.netlist.points.count());

    // only the reference netlist: read in its place
    ASSERT_EQ(0, std::rename((base + "netlists/cadnet").c_str(), (base + "netlists/refnet").c_str()));
    OdbStep ref(&context, &row, &rows);
    ASSERT_EQ(1, ref.Read());
    EXPECT_EQ(1, ref.netlist.points.count());

    // without its header the step does not read
    std::remove((base + "stephdr").c_str());
    // The failing Read reports through a message box. The expected box and its answer have to be
    // registered before the call.
    plat::expect_box("IMPORT ODB++", plat::IDOK);
    OdbStep bare(&context, &row, &rows);
    EXPECT_EQ(0, bare.Read());
    // The root path must be restored on the failure path too, or later reads would start from
    // inside the step directory.
    EXPECT_EQ(odb_layer_test_root(dir), context.root_path.c_str());
}
