// IPC-D-350 export (photoplot format type 9) of a layer: the file holds the
// image record, the used apertures' definitions, the voided polygon with
// its voids on a clear IPC layer of the composite, the line with its layer
// and net fields and the flash as its aperture's outline; a reader of the
// cards written here gives the layer's copper area.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "checks/checks.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kIexMil = 12700;

// Cards to shapely: polygon records (142) of the exported layer dark and of
// the clear layer (argv 2) clear, line records (112) buffered by half their
// width with round (G0) or square (G1) ends; the area that stays dark.
const char* const kIexReader = R"PY(
import sys
from shapely.geometry import Polygon, LineString
from shapely.ops import unary_union
layer, clear_layer = sys.argv[2], sys.argv[3]
cards = open(sys.argv[1], newline='').read().split('\r\n')
records = []
for c in cards:
    if c.startswith('000') and records:
        records[-1][1].append(c[30:])
    elif c:
        records.append((c[:30], [c[30:]]))
def pairs(fields):
    out = []
    for f in fields:
        for k in range(0, len(f) - 19, 20):
            x = int(f[k + 2:k + 10]) * (-1 if f[k + 1] == '-' else 1)
            y = int(f[k + 12:k + 20]) * (-1 if f[k + 11] == '-' else 1)
            out.append((x, y))
    return out
dark, voids = [], []
in_definition = False
for head, fields in records:
    if head.startswith('222'):
        in_definition = True
    elif head.startswith('299'):
        in_definition = False
    if in_definition:
        continue
    if head.startswith('142'):
        shape = Polygon(pairs(fields))
        (voids if head[8:11] == clear_layer else dark).append(shape)
    elif head.startswith('112') and head[8:11] == layer:
        width = int(head[4:8])
        cap = 3 if head[25:27] == 'G1' else 1
        dark.append(LineString(pairs(fields)).buffer(width / 2.0, 64, cap_style=cap))
print(unary_union(dark).difference(unary_union(voids)).area)
)PY";

class IpcExport : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        Settings* s = state->settings;
        s->formats.type[0] = 9;
        s->unit_system = 0;  // mils, whole: the reader's unit
        s->resolution = 1;
        s->ipc_cr = 1;
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            names_.emplace_back(l, lyr_name(l));
        layer_ = lyr_get_by_type_index(state->current_list, 4, 11);
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        for (Item* it : items_)
            itm_delete(state, dsn_item_list(state), it, 1);
        for (NetRec* n : nets_)
            net_remove(state, net_list(state), n, 0);
        for (PadNode* p : pads_)
            pad_delete(state, dsn_pad_list(state), p, 1);
        for (int i : apertures_)
            apt_table_clear(state->apertures, i);
        for (auto& [l, name] : names_)
            lyr_change_name(l, name.c_str());
        frame_ui::Fixture::TearDown();
    }
    static ListHead* box(int x0, int y0, int x1, int y1)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            vtx_append(v, x * kIexMil, y * kIexMil, 0);
        return v;
    }
    int aperture(Aperture* a)
    {
        const int index = apt_table_add(state->apertures, a);
        apt_delete(a);
        apertures_.push_back(index);
        return index;
    }
    // a 1000 mil plate with a 400 mil void, a 1000 mil line of a 50 mil
    // round aperture, a 100 mil square flash
    void build()
    {
        DrawAttr attr{layer_, -1, 0, 0};
        Item* plate = itm_add_poly(state, dsn_item_list(state), box(0, 0, 1000, 1000), &attr, 1, 0, nullptr, 1);
        itm_poly_append(itm_poly_void_list(plate), box(300, 300, 700, 700), &attr, 1, 0);
        items_.push_back(plate);
        DrawAttr stroke{layer_, aperture(apt_test::round(50 * kIexMil)), 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, 1500 * kIexMil, 0, 0);
        vtx_append(v, 2500 * kIexMil, 0, 0);
        items_.push_back(itm_add_line(state, dsn_item_list(state), v, &stroke, nullptr, 1));
        pads_.push_back(pad_create(state, dsn_pad_list(state), 2000 * kIexMil, 1000 * kIexMil, layer_,
                                   aperture(apt_test::square(100 * kIexMil)), nullptr, 1));
    }
    std::vector<std::string> cards(const std::string& text)
    {
        std::vector<std::string> out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    static std::string field(int number)
    {
        char f[8];
        std::snprintf(f, sizeof f, "L%02d", number + 1);
        return f;
    }
    LayerRec* layer_ = nullptr;
    std::vector<Item*> items_;
    std::vector<PadNode*> pads_;
    std::vector<NetRec*> nets_;
    std::vector<int> apertures_;
    std::vector<std::pair<LayerRec*, std::string>> names_;
};

TEST_F(IpcExport, LoneLayerKeepsItsVoidsOnIpcLayersAndItsArea)
{
    build();
    std::string path = home.file("layer.ipc");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer_), -1, path.c_str(), 0), 0);
    std::string text = frame_test::read_file(path);
    std::vector<std::string> c = cards(text);
    ASSERT_GT(c.size(), 4u) << text;
    EXPECT_EQ(c[0], "P  IMAGE NCON POS");
    // no comment header: the definitions of both apertures follow
    EXPECT_EQ(c[1].substr(0, 3), "222");
    EXPECT_EQ(text.find("G04"), std::string::npos);

    // the lone layer got a composite: dark IPC layer, clear IPC layer, layer
    Composite* comp = comp_find(comp_list(state), comp_number_of_layer(comp_list(state), lyr_number(layer_)));
    ASSERT_NE(comp, nullptr);
    ASSERT_EQ(comp_layer_count(comp), 3);
    EXPECT_EQ(comp_layer_polarity(comp_layer_at(comp, 1)), -1);
    EXPECT_EQ(comp_layer_at(comp, 2)->layer, layer_);
    LayerRec* clear = comp_layer_at(comp, 1)->layer;
    EXPECT_STREQ(lyr_name(clear), ("IPC_" + std::string(lyr_number(layer_) < 9 ? "0" : "") +
                                   std::to_string(lyr_number(layer_))).c_str());

    // awk: with the line-end switch set every record ends in CR LF after
    // its last field (no fill) and holds at most 80 characters
    const std::string awk = apt_test::capture("awk 'BEGIN { RS = \"\\r\\n\" } length($0) > 80 || / $/ { bad++ } "
                                              "END { print NR, bad + 0 }' '" + path + "'");
    EXPECT_EQ(awk, std::to_string(c.size()) + " 0\n");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    // the line: its aperture's width, round ends, no net
    std::string line = "112D0050" + field(lyr_number(layer_)) + "S  NULL       G0   X 00001500Y 00000000";
    EXPECT_NE(text.find(line), std::string::npos) << text;

    apt_test::Dir dir;
    std::string script = dir.file("reader.py");
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        std::fputs(kIexReader, f);
        std::fclose(f);
    }
    std::string out = apt_test::capture(std::string("'") + KORVEL_PYTHON + "' '" + script + "' '" + path + "' '" +
                                        field(lyr_number(layer_)) + "' '" + field(lyr_number(clear)) + "' 2>&1");
    double read = std::atof(out.c_str());
    if (out.find("No module named") != std::string::npos)
        GTEST_SKIP() << "shapely is missing: " << out;
    const double want = 1000.0 * 1000.0 - 400.0 * 400.0 + 1000.0 * 50.0 + M_PI * 25.0 * 25.0 + 100.0 * 100.0;
    EXPECT_NEAR(read, want, want * 1e-3) << out;
}

// The records have no step and repeat: a panel is written flattened, the
// design once at every step image and never at its own place.
TEST_F(IpcExport, PanelIsWrittenFlattened)
{
    DrawAttr stroke{layer_, aperture(apt_test::round(50 * kIexMil)), 0x80, -1};
    ListHead* v = vtx_list_new();
    vtx_append(v, 1500 * kIexMil, 0, 0);
    vtx_append(v, 2500 * kIexMil, 0, 0);
    items_.push_back(itm_add_line(state, dsn_item_list(state), v, &stroke, nullptr, 1));
    state->design->anchor_set = 1;
    state->design->anchor_x = state->design->anchor_y = 0;
    for (int x : {10000, 20000})
        ASSERT_NE(pnl_image_add_at(state, x * kIexMil, 0, 0.0), nullptr);
    std::string path = home.file("panel.ipc");
    for (int plot_sr : {0, 1}) {
        state->settings->plot_sr = plot_sr;
        EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer_), -1, path.c_str(), 1), 0);
        const std::string text = frame_test::read_file(path);
        EXPECT_NE(text.find("X 00011500Y 00000000"), std::string::npos) << text;
        EXPECT_NE(text.find("X 00021500Y 00000000"), std::string::npos) << text;
        EXPECT_EQ(text.find("X 00001500Y 00000000"), std::string::npos) << text;
    }
    state->settings->plot_sr = 0;
    pnl_model_reset(state->panel);
    state->design->anchor_set = 0;
}

// A composite is one file: an image record per layer, each layer's records
// naming their layer.
TEST_F(IpcExport, CompositeIsOneFileWithAnImagePerLayer)
{
    LayerRec* other = lyr_get_by_type_index(state->current_list, 4, 12);
    ASSERT_NE(other, nullptr);
    const int round = aperture(apt_test::round(50 * kIexMil));
    for (LayerRec* l : {layer_, other}) {
        DrawAttr stroke{l, round, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 1000 * kIexMil, 0, 0);
        items_.push_back(itm_add_line(state, dsn_item_list(state), v, &stroke, nullptr, 1));
    }
    ASSERT_EQ(comp_edit(state, 0, 0, lyr_number(layer_), 1, "Both"), 1);
    ASSERT_EQ(comp_edit(state, 0, 1, lyr_number(other), 1, nullptr), 1);
    state->command->macro_running = 1;
    std::string path = home.file("both.ipc");
    EXPECT_EQ(gbr_export_sr274x(state, lyr_number(layer_), 0, path.c_str(), 0), 0);
    state->command->macro_running = 0;
    const std::string text = frame_test::read_file(path);
    std::vector<std::string> c = cards(text);
    int images = 0;
    for (const std::string& card : c)
        images += card.rfind("P  IMAGE", 0) == 0;
    EXPECT_EQ(images, 2) << text;
    for (LayerRec* l : {layer_, other})
        EXPECT_NE(text.find("112D0050" + field(lyr_number(l))), std::string::npos) << text;
    // no chain file beside it
    char chain[16];
    std::snprintf(chain, sizeof chain, "both.c%02d", lyr_number(other) + 1);
    EXPECT_FALSE(frame_test::exists(home.file(chain)));
}

// A device that takes no data: the export fails with the write message in
// every photoplot format, IPC-D-350, Fire 9XXX and RS-274-X alike.
TEST_F(IpcExport, AFullDeviceFailsTheExport)
{
    build();
    for (int type : {9, 2, 1}) {
        state->settings->formats.type[0] = type;
        plat::expect_box("Error writing the Gerber output file.", plat::IDOK);
        EXPECT_NE(gbr_export_sr274x(state, lyr_number(layer_), -1, "/dev/full", 0), 0) << "type " << type;
    }
    state->settings->formats.type[0] = 9;
}

TEST_F(IpcExport, NetAliasesAndArcRecords)
{
    NetRec* gnd = net_find_or_create(state, "IEX_GND");
    NetRec* vcc = net_find_or_create(state, "IEX_VCC");
    nets_ = {gnd, vcc};
    const int round = aperture(apt_test::round(50 * kIexMil));
    DrawAttr attr{layer_, round, 0x80, -1};
    for (int y : {0, 200}) {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, y * kIexMil, 0);
        vtx_append(v, 100 * kIexMil, y * kIexMil, 0);
        items_.push_back(itm_add_line(state, dsn_item_list(state), v, &attr, gnd, 1));
    }
    items_.push_back(itm_add_circle(state, dsn_item_list(state), 500 * kIexMil, 0, 100 * kIexMil, &attr, vcc, 1));
    const int counter = state->settings->net_name_counter;
    std::string path = home.file("nets.ipc");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer_), -1, path.c_str(), 0), 0);
    std::string text = frame_test::read_file(path);
    std::vector<std::string> c = cards(text);
    std::vector<std::string> lines, arcs;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].rfind("112", 0) == 0)
            lines.push_back(c[i].substr(0, 30));
        if (c[i].rfind("122", 0) == 0 && i + 1 < c.size())
            arcs.push_back(c[i] + "|" + c[i + 1]);
    }
    // one alias per net, from the automatic net counter
    char gnd_alias[8], vcc_alias[8];
    std::snprintf(gnd_alias, sizeof gnd_alias, "%6d", counter);
    std::snprintf(vcc_alias, sizeof vcc_alias, "%6d", counter + 1);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0], "112D0050" + field(lyr_number(layer_)) + "S" + gnd_alias + "       G0   ");
    EXPECT_EQ(lines[1], lines[0]);
    ASSERT_EQ(arcs.size(), 1u) << text;
    EXPECT_EQ(arcs[0], "122D0050" + field(lyr_number(layer_)) + "S" + vcc_alias +
                           "       G0   X 00000500Y 00000000X 00000000Y 03600000|000" + std::string(27, ' ') +
                           "X 00000100Y 00010000");
    EXPECT_EQ(state->settings->net_name_counter, counter + 2);
    // without voids the lone layer was given no composite
    EXPECT_EQ(comp_number_of_layer(comp_list(state), lyr_number(layer_)), -1);
}

// Text in an outline font is stroked 1 mil wide whatever its D-code: by the
// table's 1 mil Round when it has one, else by one added for the record and
// taken out again, so that the table is as it was.
TEST_F(IpcExport, OutlineFontTextIsStrokedOneMilWide)
{
    FontRec font{};
    font.kind = kFontTrueType;
    TextStyle style{};
    style.height = 40 * kIexMil;
    style.x_scale = 1.0;
    style.just = kJustFitted;  // its length from its two points, not the glyphs
    style.font = &font;
    DrawAttr attr{layer_, aperture(apt_test::round(50 * kIexMil)), 0x80, -1};
    for (bool table_has_one : {false, true}) {
        SCOPED_TRACE(table_has_one);
        if (table_has_one)
            aperture(apt_test::round(kIexMil));
        // the entries that hold an aperture, up to the first free one and past it
        const int first_free = apt_table_first_free(state->apertures);
        auto assigned_count = [&] {
            int n = 0;
            for (int i = 0; i <= first_free + 1; ++i)
                n += !apt_table_entry_undefined(state->apertures, i);
            return n;
        };
        const int assigned = assigned_count();
        Item* text = itm_add_text(state, dsn_item_list(state), "AB", 0, 0, 100 * kIexMil, 0, &style, &attr, nullptr, 1);
        ASSERT_NE(text, nullptr);
        const std::string path = home.file("text.ipc");
        const int result = gbr_export_sr274x(state, lyr_number(layer_), -1, path.c_str(), 0);
        itm_delete(state, dsn_item_list(state), text, 1);
        ASSERT_EQ(result, 0);
        const std::string written = frame_test::read_file(path);
        EXPECT_NE(written.find("512D0001" + field(lyr_number(layer_)) + "       H0040"), std::string::npos) << written;
        EXPECT_EQ(assigned_count(), assigned) << "the table keeps the apertures it had, and only those";
    }
}

}  // namespace
