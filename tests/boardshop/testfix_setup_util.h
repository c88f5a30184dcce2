// A design with an empty pair of fixtures and the fixture rule at its
// defaults, in mils, with helpers that build plate stacks, grids,
// definitions and vertical pins; shared by the tests of the fixture set-up.
#pragma once

#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"

namespace tf_setup {

constexpr std::int32_t kMil = 12700;
constexpr std::int32_t mil(double v) { return std::int32_t(v * kMil + (v < 0 ? -0.5 : 0.5)); }

class Design : public design_test::StartedDesign {
protected:
    FixtureRule* rule = nullptr;
    ::Fixture* top = nullptr;
    ::Fixture* bottom = nullptr;
    std::int32_t sizes[4] = {};  // the fixtures' sizes before the test

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 100;
        state->current_editor = 4;
        rule = tf_rule_of(state);
        ASSERT_NE(rule, nullptr);
        tf_rule_defaults(state, rule);
        top = tf_top_fixture(state);
        bottom = tf_bottom_fixture(state);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        sizes[0] = tf_fixture_width(top), sizes[1] = tf_fixture_height(top);
        sizes[2] = tf_fixture_width(bottom), sizes[3] = tf_fixture_height(bottom);
    }
    void TearDown() override
    {
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        // a set-up read from a file sets the sizes: later tests see the old ones
        tf_fixture_set_width(top, sizes[0]);
        tf_fixture_set_height(top, sizes[1]);
        tf_fixture_set_width(bottom, sizes[2]);
        tf_fixture_set_height(bottom, sizes[3]);
        tf_plate_layers_remove(state, top);
        tf_plate_layers_remove(state, bottom);
        tf_pindefs_clear(tf_rule_probe_defs(rule));
        tf_pindefs_clear(tf_rule_stiffener_defs(rule));
        tf_rule_defaults(state, rule);
        state->current_editor = 0;
        design_test::StartedDesign::TearDown();
    }

    // n plates laid out by type with their default thicknesses over the
    // box, and one grid of that spacing with its points
    void plates(::Fixture* f, int n, std::int32_t spacing = mil(100),
                const std::int32_t box[4] = nullptr)
    {
        for (int k = 0; k < n; ++k)
            tf_plate_append(&f->plates, tf_plate_new());
        tf_plates_assign_types(&f->plates);
        tf_plates_default_thick(&f->plates);
        const std::int32_t whole[4] = {0, mil(8000), mil(10000), 0};
        tf_plates_set_box(&f->plates, box ? box : whole);
        FixtureGrid* g = tf_grid_new();
        tf_grid_set_spacing(g, spacing, spacing);
        tf_grid_append(&f->grids, g);
        tf_grids_regenerate(tf_plate_grid(&f->plates), &f->grids);
    }
    ProbeDef* definition(ListHead* list, std::int32_t shaft, int type = 3)
    {
        ProbeDef* d = tf_pindef_new();
        d->id = tf_next_id(list);
        d->shaftdia = shaft;
        d->type = type;
        tf_pindef_append(list, d);
        return d;
    }
    // a vertical probe at a point, its holes from the rule's definitions
    ProbePin* probe(::Fixture* f, int def_id, std::int32_t x, std::int32_t y, bool stiffener = false)
    {
        ListHead* list = stiffener ? &f->stiffeners : &f->probes;
        ProbePin* p = tf_pin_new();
        p->id = tf_next_id(list);
        p->side = f->side;
        p->pindef_id = def_id;
        p->tip_x = p->top_x = x;
        p->tip_y = p->top_y = y;
        tf_pin_plate_holes(stiffener ? tf_rule_stiffener_defs(rule) : tf_rule_probe_defs(rule), &f->plates, p);
        tf_pin_calc_bbox(state, p);
        tf_pin_append(state, list, p);
        return p;
    }
    void add_drill(std::int32_t size) { cmd_macro_exec(state, 10679, size, 0, 0, 0, 0, ""); }

    LayerRec* layer_named(const char* name)
    {
        for (auto* l = static_cast<LayerRec*>(state->lists[0]->first); l; l = l->next)
            if (std::string(l->name) == name)
                return l;
        return nullptr;
    }
    int layer_count() { return lyr_count(state->lists[0]); }
    // every hit of a layer as "size@x,y" in mils
    std::vector<std::string> hits(LayerRec* layer)
    {
        std::vector<std::string> out;
        for (NcPath* p = layer ? nc_layer_first_path(layer) : nullptr; p; p = p->next)
            for (auto* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next)
                out.push_back(std::to_string(nc_path_tool_size(layer, p) / kMil) + "@" +
                              std::to_string(h->x / kMil) + "," + std::to_string(h->y / kMil));
        return out;
    }
    // the macro commands posted since the log had `from` entries
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const std::vector<plat::UiLogEntry>& log = plat::ui_log();
        for (std::size_t k = from; k < log.size(); ++k)
            if (log[k].kind == "macro")
                out.push_back(log[k].text);
        return out;
    }
};

}  // namespace tf_setup
