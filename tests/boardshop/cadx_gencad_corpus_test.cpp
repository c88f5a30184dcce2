// GenCAD files of another writer (KiCad 6 exports of its demo boards): each
// imports without a word, has a pin for every pad of the board it came
// from, and every pin's copper has the area of that pad as the writer's own
// geometry gives it; the Gerber written from the import closes every
// outline of its aperture macros, and gerbv reads it without a complaint.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "design/design.h"
#include "design_fixture.h"
#include "edit/edit.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "plat/testdriver.h"

namespace {

// mm² of one square database unit (2 nm)
constexpr double kGccMm2PerUnit2 = 4.0e-12;
// A pad's area may differ from the writer's by this part of it: arcs are
// sectorized 10 degrees a step (a chord loses 0.5 % of a circle), while a
// pad read only in part loses far more.
constexpr double kGccAreaTolerance = 0.02;

std::string gcc_data(const std::string& name) { return std::string(KORVEL_TEST_DATA) + "/gencad/valid/" + name; }

// The writer's pads, by component: the areas in mm², sorted.
std::map<std::string, std::vector<double>> gcc_oracle(const std::string& board, int* count)
{
    std::map<std::string, std::vector<double>> pads;
    std::ifstream in(gcc_data(board + ".pads"));
    std::string line;
    *count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');)
            f.push_back(cell);
        if (f.size() != 4)
            continue;
        // a pad of no copper layer (paste only) is a pin without copper
        if (f[2] != "-")
            pads[f[0]].push_back(std::strtod(f[3].c_str(), nullptr));
        ++*count;
    }
    for (auto& [refdes, areas] : pads)
        std::sort(areas.begin(), areas.end());
    return pads;
}

double gcc_polygon_area(ListHead* vertices)
{
    double twice = 0;
    VertexNode* first = vtx_first(vertices);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v) ? vtx_next(v) : first;
        twice += double(v->x) * w->y - double(w->x) * v->y;
    }
    return std::fabs(twice) / 2.0;
}

// An aperture's area: a custom one's polygons (less their voids), any
// other's closed outline.
double gcc_aperture_area(Aperture* aperture)
{
    if (CapRec* cap = apt_type(aperture) == 6 ? apt_cap(aperture) : nullptr) {
        double area = 0;
        for (auto* item = static_cast<Item*>(cap->geometry->first); item; item = item->next) {
            area += gcc_polygon_area(itm_vertices(item));
            ListHead* voids = itm_poly_voids(item);
            for (auto* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
                area -= gcc_polygon_area(itm_vertices(v));
        }
        return area;
    }
    ListHead* outline = apt_outline_vertices(aperture);
    if (!outline)
        return 0;
    const double area = gcc_polygon_area(outline);
    vtx_list_free(outline, 1);
    return area;
}

// the copper aperture of a pin: its padstack's on a copper layer, or its
// own; -1 for a padstack of no copper layer
int gcc_pin_dcode(const CompPin* pin)
{
    if (pin->kind != 2)
        return pin->smt_dcode;
    for (PadstackLayerEntry* e = pin->padstack ? pin->padstack->layers_first : nullptr; e; e = e->next)
        if (e->dcode >= 0 && e->layer && (lyr_type(e->layer) == 0 || lyr_type(e->layer) == 3))
            return e->dcode;
    return -1;
}

// The primitives of every %AM block that are outlines (code 4), each as its
// numbers.
std::vector<std::vector<double>> gcc_outline_primitives(const std::string& gerber)
{
    std::vector<std::vector<double>> out;
    for (std::size_t at = gerber.find("%AM"); at != std::string::npos; at = gerber.find("%AM", at + 3)) {
        const std::size_t end = gerber.find('%', at + 3);
        std::string block = gerber.substr(at + 3, end - at - 3);
        block.erase(std::remove_if(block.begin(), block.end(), [](char c) { return c == '\r' || c == '\n'; }),
                    block.end());
        std::stringstream ss(block);
        std::string primitive;
        std::getline(ss, primitive, '*');  // the macro's name
        while (std::getline(ss, primitive, '*')) {
            if (primitive.rfind("4,", 0) != 0)
                continue;
            std::vector<double> numbers;
            std::stringstream ps(primitive);
            for (std::string n; std::getline(ps, n, ',');)
                numbers.push_back(std::strtod(n.c_str(), nullptr));
            out.push_back(numbers);
        }
    }
    return out;
}

class GencadCorpus : public design_test::StartedDesign, public ::testing::WithParamInterface<const char*> {};

TEST_P(GencadCorpus, ImportsWithEveryPadWholeAndWritesClosedOutlines)
{
    const std::string board = GetParam();
    int pad_count = 0;
    const auto oracle = gcc_oracle(board, &pad_count);
    ASSERT_GT(pad_count, 0);

    // no box at all: nothing refused, nothing passed over
    ASSERT_EQ(gencad_import_file(state, gcc_data(board + ".cad").c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());

    int pins = 0;
    std::map<std::string, std::vector<double>> areas;
    for (auto* c = static_cast<Component*>(dsn_component_list(state)->first); c; c = c->next) {
        for (auto* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin; pin = pin->next) {
            ++pins;
            const int dcode = gcc_pin_dcode(pin);
            if (dcode < 0)
                continue;
            Aperture* aperture = apt_table_get(state->apertures, dcode);
            ASSERT_NE(aperture, nullptr) << c->refdes << "." << pin->name;
            areas[c->refdes ? c->refdes : ""].push_back(gcc_aperture_area(aperture) * kGccMm2PerUnit2);
        }
    }
    EXPECT_EQ(pins, pad_count) << "a pin for each of the writer's pads";
    for (auto& [refdes, got] : areas) {
        std::sort(got.begin(), got.end());
        auto want = oracle.find(refdes);
        ASSERT_NE(want, oracle.end()) << refdes;
        ASSERT_EQ(got.size(), want->second.size()) << refdes;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want->second[i], kGccAreaTolerance * want->second[i]) << refdes << " pad " << i;
    }

    // the copper layers in RS-274-X, inches 2.5
    Settings* s = state->settings;
    s->formats.type[0] = 1;
    s->formats.unit[0] = 0;
    s->formats.zero[0] = 0;
    s->formats.mode[0] = 0;
    s->formats.integer_digits[0] = 2;
    s->formats.decimal_digits[0] = 5;
    s->export_eob[0] = '*';
    s->export_cr = 1;
    s->export_modal[0] = 1;
    s->export_hdr_comments = 0;
    for (int type : {0, 3}) {
        LayerRec* layer = lyr_first_of_type(state->current_list, type);
        ASSERT_NE(layer, nullptr);
        // the layer's own composite, dark on a clear background
        Composite* composite = comp_get_or_create(comp_list(state), comp_first_free_number(comp_list(state)));
        ASSERT_NE(composite, nullptr);
        ASSERT_TRUE(comp_append_layer(composite, layer, 1, 0));
        const std::string gbr = home.file(board + "_" + std::to_string(type) + ".gbr");
        gbr_writer_export_reset();
        // the warnings about long macros the export gives each time (a pad
        // of more than 50 corners), as a macro run takes them: not asked
        ini_write("Show Messages", "Export_AM_Polygon_Vertex_Warning", "No");
        const std::int32_t running = state->command->macro_running;
        state->command->macro_running = 1;
        const int exported = gbr_export_sr274x(state, lyr_number(layer), 0, gbr.c_str(), 0);
        state->command->macro_running = running;
        ASSERT_EQ(exported, 0);
        if (const char* keep = std::getenv("GCC_KEEP"))
            std::system((std::string("cp '") + gbr + "' '" + keep + "'").c_str());
        const std::string text = frame_test::read_file(gbr);
        const auto outlines = gcc_outline_primitives(text);
        if (type == 0 && board != "complex_hierarchy")
            EXPECT_FALSE(outlines.empty()) << "the custom pads go out as outline macros";
        for (const auto& o : outlines) {
            ASSERT_GE(o.size(), 4u);
            const std::size_t points = std::size_t(o[2]) + 1;
            ASSERT_EQ(o.size(), 3 + 2 * points + 1) << "an outline primitive's count and its points";
            EXPECT_DOUBLE_EQ(o[3], o[3 + 2 * (points - 1)]) << "its last point is its first";
            EXPECT_DOUBLE_EQ(o[4], o[4 + 2 * (points - 1)]) << "its last point is its first";
        }
        if (std::string(KORVEL_GERBV).empty())
            continue;
        const std::string png = gbr + ".png", err = gbr + ".stderr";
        const std::string cmd =
            std::string(KORVEL_GERBV) + " -x png -D 50 -o '" + png + "' '" + gbr + "' 2> '" + err + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        // gerbv stores at most 102 numbers of a macro (an outline of 49
        // corners; the export warns of more than 50) and then draws nothing:
        // that is gerbv's own limit, any other word of it a fault
        std::stringstream said(frame_test::read_file(err));
        bool limited = false;
        for (std::string line; std::getline(said, line);) {
            if (line.empty())
                continue;
            if (line.find("are more than gerbv is able to store") != std::string::npos) {
                limited = true;
                continue;
            }
            if (limited && line.find("Exporting error to file") != std::string::npos)
                continue;
            ADD_FAILURE() << gbr << ": gerbv: " << line;
        }
        if (!limited)
            EXPECT_NE(frame_test::read_file(png), "") << gbr;
    }
}

INSTANTIATE_TEST_SUITE_P(KiCad, GencadCorpus, ::testing::Values("custom_pads", "complex_hierarchy", "stickhub"));

}  // namespace
