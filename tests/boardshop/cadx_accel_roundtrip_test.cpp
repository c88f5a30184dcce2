// ACCEL ASCII round trip: the sample board exported and read back into an
// empty design keeps its nets (member sets), placements (also of a part
// flipped to the bottom) and per-layer pad
// shapes (mask pads folded into the pins' styles included); a second export
// of what was read holds the same nets and component instances, and the
// first's layer definitions beside the layers the import made of the fixed
// paste and assembly entries.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "tools/tools.h"

namespace {

// What the round trip keeps, each part as sorted readable lines so that a
// difference shows as the lines that differ.
struct BoardView {
    std::map<std::string, std::set<std::string>> nets;  // net name -> "REFDES-PIN"
    std::set<std::string> placements;                   // refdes x y rotation side
    std::set<std::string> pads;                         // refdes-pin layer: type w x h
};

// One pad as the exchange sees it: the layer by its type (the file renames
// layers), the shape type and its extent with a quarter turn taken into the
// sizes. A custom, donut or square-donut aperture travels as a target of its
// X size, so the sample's are compared as such.
std::string rt_pad_line(AppState* state, const std::string& pin, LayerRec* layer, int dcode, bool as_written)
{
    Aperture* a = apt_table_get(state->apertures, dcode);
    std::ostringstream line;
    line << pin << " layer type " << lyr_type(layer) << ": ";
    if (!a)
        return line.str() + "none";
    int type = apt_table_entry_type(state->apertures, dcode);
    std::int32_t w = apt_size_x(a), h = apt_size_y(a);
    double turn = std::fmod(apt_rotation(a), 180.0);
    if (as_written && (type == kAptCustom || type == kAptDonut || type == kAptDonutSquare)) {
        type = kAptTarget;
        h = w;
        turn = 0.0;
    }
    if (std::fabs(turn - 90.0) < 0.001) {
        std::swap(w, h);
        turn = 0.0;
    }
    if (w == h && (type == kAptRound || type == kAptTarget))
        turn = 0.0;
    line << type << " " << w << " x " << h << " turned " << turn;
    return line.str();
}

// A loose pad on the layer at the point, as the export folds it into the
// pad style of the pin there.
PadNode* rt_loose_pad(AppState* state, LayerRec* layer, DbPoint at)
{
    constexpr std::int32_t kSame = 10;  // database units; the file rounds to its digits
    auto near = [&](ListHead* pads) -> PadNode* {
        for (auto* p = static_cast<PadNode*>(pads ? pads->first : nullptr); p; p = p->next)
            if (p->layer == layer && p->dcode >= 0 && std::abs(p->x - at.x) <= kSame && std::abs(p->y - at.y) <= kSame)
                return p;
        return nullptr;
    };
    if (PadNode* p = near(design_pads(state)))
        return p;
    for (auto* net = static_cast<NetRec*>(net_list(state)->first); net; net = net->next)
        if (PadNode* p = near(net_pads(net)))
            return p;
    return nullptr;
}

// `as_written`: the sample, whose origin the file shifts and whose apertures
// some take the form the file can hold.
BoardView rt_view(AppState* state, DbPoint origin, bool as_written)
{
    BoardView view;
    for (auto* c = static_cast<Component*>(dsn_component_list(state)->first); c; c = c->next) {
        const std::string refdes = c->refdes ? c->refdes : "";
        std::ostringstream placement;
        // side: 0 top; a mirrored component (either mirror code) is on the bottom
        placement << refdes << " at " << c->x - origin.x << " " << c->y - origin.y << " rot " << c->rotation
                  << " side " << (c->mirror != 0 ? "bottom" : "top");
        view.placements.insert(placement.str());
        for (auto* p = static_cast<CompPin*>(c->pins ? c->pins->first : nullptr); p; p = p->next) {
            const std::string pin = refdes + "-" + p->name;
            if (p->net)
                view.nets[p->net->name].insert(pin);
            const DbPoint at = cmp_place_point(c, DbPoint{p->x, p->y});
            for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next) {
                int dcode = -1;
                if (p->kind == 2 && p->padstack)
                    dcode = pst_dcode_of_layer(p->padstack, l);
                else if (p->kind == 1 && l == pin_smt_layer(state, c, p))
                    dcode = p->smt_dcode;
                if (dcode < 0)
                    if (PadNode* loose = rt_loose_pad(state, l, at))
                        dcode = loose->dcode;
                if (dcode >= 0)
                    view.pads.insert(rt_pad_line(state, pin, l, dcode, as_written));
            }
        }
    }
    return view;
}

std::string rt_lines(const std::set<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

std::string rt_nets(const BoardView& view)
{
    std::string out;
    for (const auto& [name, members] : view.nets)
        out += name + ": " + rt_lines(members);
    return out;
}

// The blocks of a file's text that open with `word`: the word's line to its
// closing parenthesis at the same indent.
std::set<std::string> rt_blocks(const std::string& text, const std::string& word)
{
    std::set<std::string> blocks;
    const std::string opener = "(" + word + " ";
    for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
        const std::size_t line_start = text.rfind('\n', at) + 1;
        const std::string indent = text.substr(line_start, at - line_start);
        const std::size_t end = text.find("\n" + indent + ")", at);
        if (end != std::string::npos)
            blocks.insert(text.substr(at, end - at));
    }
    return blocks;
}

// A layer definition as name and type; the number too for the fixed entries
// 1 to 11 (the design's other layers follow them in the design's order).
std::set<std::string> rt_layer_defs(const std::string& text)
{
    std::set<std::string> defs;
    for (const std::string& block : rt_blocks(text, "LAYERDEF")) {
        const std::size_t name_end = block.find('"', 11);
        const std::size_t num = block.find("(LAYERNUM ");
        const std::size_t type = block.find("(LAYERTYPE ");
        if (name_end == std::string::npos || num == std::string::npos || type == std::string::npos)
            continue;
        const int number = std::atoi(block.c_str() + num + 10);
        std::string def = block.substr(11, name_end - 11) + " " + block.substr(type + 11, block.find(')', type) - type - 11);
        if (number <= 11)
            def += " number " + std::to_string(number);
        defs.insert(def);
    }
    return defs;
}

std::string rt_joined(const std::set<std::string>& blocks)
{
    std::string out;
    for (const auto& b : blocks)
        out += b + "\n----\n";
    return out;
}

class AccelRoundTrip : public design_test::StartedDesign {
protected:
    void load_sample()
    {
        app_job_reset(state);
        std::FILE* f = std::fopen((std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb").c_str(), "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
    // Exports the open design, reads the file back into an empty design and
    // compares the two; the file's path.
    std::string round_trip(const char* name)
    {
        // the file's coordinates are taken less its origin, whole margins
        // below the data's lower left corner
        Box box{};
        EXPECT_TRUE(sel_all_extents(state, &box));
        constexpr std::int32_t kMargin = 1270000;  // 100 mil: the sample is in mils
        const DbPoint origin{(box.minx - kMargin - 1) / kMargin * kMargin,
                             (box.miny - kMargin - 1) / kMargin * kMargin};
        const BoardView sample = rt_view(state, origin, true);
        EXPECT_FALSE(sample.nets.empty());
        EXPECT_FALSE(sample.placements.empty());

        const std::string file = home.file(name);
        EXPECT_EQ(cad_export_dispatch(state, 10, file.c_str()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");

        app_job_reset(state);
        EXPECT_EQ(dsn_component_list(state)->count, 0);
        EXPECT_EQ(tango_import_file(state, 0, file.c_str()), 0) << plat::unexpected_report();
        EXPECT_EQ(plat::unexpected_report(), "");
        const BoardView read = rt_view(state, DbPoint{0, 0}, false);
        EXPECT_EQ(rt_nets(read), rt_nets(sample));
        EXPECT_EQ(rt_lines(read.placements), rt_lines(sample.placements));
        EXPECT_EQ(rt_lines(read.pads), rt_lines(sample.pads));
        return file;
    }
};

// A part flipped to the bottom after a quarter turn (the sample's connector
// once more, placed as a CAD import places one) reads back on its side with
// its turn and pads.
TEST_F(AccelRoundTrip, FlippedPartReadsBackOnTheBottom)
{
    load_sample();
    Component* j1 = cad_component_by_refdes(dsn_component_list(state), "J1");
    ASSERT_NE(j1, nullptr);
    Component* j2 = cmp_create(state, dsn_component_list(state), j1->footprint, 30000000, 20000000, 90.0, 2,
                               j1->footprint->pins, j1->footprint->graphics);
    ASSERT_NE(j2, nullptr);
    ASSERT_EQ(cad_rotate_component_pads(state, j2, 90.0, 2), 1);
    cmp_set_refdes(j2, "J2");
    cmp_set_device_name(j2, cmp_device_name(j1));
    round_trip("flipped.pcb");
    Component* read = cad_component_by_refdes(dsn_component_list(state), "J2");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mirror, 2);
    EXPECT_DOUBLE_EQ(read->rotation, 90.0);
}

TEST_F(AccelRoundTrip, SampleBoardReadsBackAndExportsAlike)
{
    load_sample();
    const std::string first = round_trip("first.pcb");

    const std::string second = home.file("second.pcb");
    ASSERT_EQ(cad_export_dispatch(state, 10, second.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string a = frame_test::read_file(first);
    const std::string b = frame_test::read_file(second);
    for (const char* word : {"NET", "COMPINST"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(rt_blocks(a, word).empty());
        EXPECT_EQ(rt_joined(rt_blocks(b, word)), rt_joined(rt_blocks(a, word)));
    }
    // The fixed paste and assembly entries, which hold no design layer, are
    // read as graphic layers of their blank-free names; the second file
    // holds them beside the fixed entries as the design's own layers.
    std::set<std::string> layers = rt_layer_defs(a);
    ASSERT_EQ(layers.count("Top Paste NONSIGNAL number 8"), 1u);
    for (const char* imported : {"TopPaste", "BotPaste", "TopAssy", "BotAssy"})
        layers.insert(std::string(imported) + " NONSIGNAL");
    EXPECT_EQ(rt_joined(rt_layer_defs(b)), rt_joined(layers));
}

}  // namespace
