// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "testfix/testfix.h"
#include "model/model.h"

#include "plat/standin.h"
#include <cstring>
#include "design/design.h"

Fixture* fixture_new() { STANDIN(); return nullptr; }
int fixture_reset(AppState*, Fixture*) { STANDIN(); return 0; }
int fp_align_pin_delete(AppState*, ListHead*, AlignPin*)
{
    STANDIN();
    return 0;
}
int fp_enter_check(AppState*) { STANDIN(); return 0; }
int tf_align_points_draw(AppState*) { STANDIN(); return 0; }
int tp_filter_dialog(AppState*) { STANDIN(); return 0; }
int tf_toolbar_command(AppState*, int) { STANDIN(); return 0; }
int tf_probe_circle_draw(AppState*, std::int32_t, std::int32_t) { STANDIN(); return 0; }
int bn_enter_check(AppState*) { STANDIN(); return 0; }
int fp_leave_restore(AppState*) { STANDIN(); return 0; }
int bn_leave_restore(AppState*) { STANDIN(); return 0; }
ListHead* fp_rules_list_new() { STANDIN(); return nullptr; }
FpRule* fp_rules_new() { STANDIN(); return nullptr; }
int fp_rules_reset(FpRule*) { STANDIN(); return 0; }
int fp_settings_reset(AppState*) { STANDIN(); return 0; }
KvPair* kv_append(ListHead*, std::intptr_t, std::intptr_t)
{
    STANDIN();
    return nullptr;
}
KvPair* kv_find(ListHead*, std::intptr_t) { STANDIN(); return nullptr; }
std::intptr_t kv_value(ListHead*, std::intptr_t) { STANDIN(); return 0; }
int kv_free(ListHead*) { STANDIN(); return 0; }
int marker_list_nonempty(AppState*) { STANDIN(); return 0; }
int tf_config(AppState*) { STANDIN(); return 0; }
int tf_generate_test_points(AppState*) { STANDIN(); return 0; }
int tf_drop_pins(AppState*) { STANDIN(); return 0; }
int tf_check(AppState*) { STANDIN(); return 0; }
int tf_drill(AppState*) { STANDIN(); return 0; }
int tf_visibility(AppState*) { STANDIN(); return 0; }
int tf_export(AppState*) { STANDIN(); return 0; }
int fp_export(AppState*) { STANDIN(); return 0; }
ListHead* tf_fixture_errors(Fixture*) { STANDIN(); return nullptr; }
ListHead* tf_fixture_grids(Fixture*) { STANDIN(); return nullptr; }
Fixture* tf_fixture_of_side(AppState*, int) { STANDIN(); return nullptr; }
ListHead* tf_fixture_pins(void*) { STANDIN(); return nullptr; }
ListHead* tf_fixture_plates(void*) { STANDIN(); return nullptr; }
ListHead* tf_fixture_toolpins(Fixture*) { STANDIN(); return nullptr; }
FixtureView* tf_fixture_view(Fixture*) { STANDIN(); return nullptr; }
FixtureGrid* tf_grid_new() { STANDIN(); return nullptr; }
FixturePlate* tf_grid_reference_plate(ListHead*)
{
    STANDIN();
    return nullptr;
}
int tf_grids_reset(FixturePlate*, ListHead*) { STANDIN(); return 0; }
void* tf_list_append(ListHead*, void*) { STANDIN(); return nullptr; }
int tf_pin_calc_bbox(AppState*, ProbePin*) { STANDIN(); return 0; }
int tf_pin_plate_holes(ListHead*, ListHead*, ProbePin*)
{
    STANDIN();
    return 0;
}
int tf_plate_fit(Fixture*, FixturePlate*, const Box*) { STANDIN(); return 0; }
FixturePlate* tf_plate_new() { STANDIN(); return nullptr; }
int tf_plate_next_number(ListHead*) { STANDIN(); return 0; }
int tf_plate_parse(FixturePlate*, const char*) { STANDIN(); return 0; }
ProbeDef* tf_probe_find(ListHead*, int) { STANDIN(); return nullptr; }
FixtureRule* tf_settings_new() { STANDIN(); return nullptr; }
int tf_settings_reset(AppState*, FixtureRule*) { STANDIN(); return 0; }
const char* tf_stiffener_label(AppState*, ProbeDef*)
{
    STANDIN();
    return nullptr;
}
int tf_stiffener_parse(AppState*, const char*) { STANDIN(); return 0; }
int tf_testpoint_filter_dialog(plat::HWND, Fixture*) { STANDIN(); return 0; }
int tf_tooling_points_draw(AppState*) { STANDIN(); return 0; }
int tp_present(AppState*) { STANDIN(); return 0; }
void tp_reset_word() { STANDIN(); }
int cmd_bn_delete_all(AppState*, int) { STANDIN(); return 0; }
int cmd_bn_export_choose(AppState*) { STANDIN(); return 0; }
int cmd_bn_move_fixture_origin(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_bn_stagger(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_bned_file_config_load(AppState*) { STANDIN(); return 0; }
int cmd_bned_file_config_save(AppState*) { STANDIN(); return 0; }
int cmd_bned_file_drill_calculation_aid(AppState*) { STANDIN(); return 0; }
int cmd_bned_file_export_plate_drills(AppState*, int) { STANDIN(); return 0; }
int cmd_bned_file_new(AppState*) { STANDIN(); return 0; }
int cmd_bned_file_test_point_to_gerber(AppState*) { STANDIN(); return 0; }
int cmd_bned_info_find_unprobed_test_points(AppState*)
{
    STANDIN();
    return 0;
}
int cmd_bned_view_fixture_extent(AppState*) { STANDIN(); return 0; }
int cmd_fp_export_choose(AppState*) { STANDIN(); return 0; }
int cmd_fped_edit_delete_all_alignment_pins(AppState*)
{
    STANDIN();
    return 0;
}
int cmd_fped_edit_delete_all_test_points(AppState*) { STANDIN(); return 0; }
int cmd_fped_file_create_test_points(AppState*) { STANDIN(); return 0; }
int cmd_fped_file_new(AppState*) { STANDIN(); return 0; }
int cmd_fped_file_test_point_attribs_colors(AppState*)
{
    STANDIN();
    return 0;
}
int cmd_fped_file_test_point_attribs_size(AppState*) { STANDIN(); return 0; }
int cmd_tester_export(AppState*, int) { STANDIN(); return 0; }
int mc_addmarker(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_alignpt_clear(AppState*, ListHead*) { STANDIN(); return 0; }
int mc_bn_circuitline_init(AppState*) { STANDIN(); return 0; }
int mc_bn_delete_all(AppState*, ListHead*) { STANDIN(); return 0; }
int mc_bn_drill(AppState*, Fixture*) { STANDIN(); return 0; }
int mc_bn_droppin(AppState*, int) { STANDIN(); return 0; }
int mc_bn_error_init(ListHead*) { STANDIN(); return 0; }
int mc_bn_export_circuitline(AppState*, const char*) { STANDIN(); return 0; }
int mc_bn_export_mania(AppState*, const char*) { STANDIN(); return 0; }
int mc_bn_export_tti(AppState*, const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_customer(const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_jobname(const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_testedby(const char*) { STANDIN(); return 0; }
int mc_bn_grid_init(ListHead*) { STANDIN(); return 0; }
int mc_bn_mania_init(AppState*) { STANDIN(); return 0; }
int mc_bn_new(AppState*) { STANDIN(); return 0; }
int mc_bn_pindef_init(ListHead*) { STANDIN(); return 0; }
int mc_bn_pins_init(AppState*, ListHead*) { STANDIN(); return 0; }
int mc_bn_plate_init(ListHead*) { STANDIN(); return 0; }
int mc_bn_pltlyr_init(AppState*, Fixture*) { STANDIN(); return 0; }
int mc_bn_readconfig(AppState*, const char*) { STANDIN(); return 0; }
int mc_bn_saveconfig(AppState*, const char*) { STANDIN(); return 0; }
int mc_clearmarkers(AppState*) { STANDIN(); return 0; }
int mc_currentmarker(AppState*, int) { STANDIN(); return 0; }
int mc_delmarker(AppState*, int) { STANDIN(); return 0; }
int mc_flyprobe_atg_init(AppState*) { STANDIN(); return 0; }
int mc_flyprobe_export_atg(AppState*, const char*) { STANDIN(); return 0; }
int mc_flyprobe_export_integritest(AppState*, const char*)
{
    STANDIN();
    return 0;
}
int mc_flyprobe_export_probotech(AppState*, const char*, int, int)
{
    STANDIN();
    return 0;
}
int mc_flyprobe_export_zem(AppState*, const char*) { STANDIN(); return 0; }
int mc_flyprobe_init(AppState*) { STANDIN(); return 0; }
int mc_flyprobe_integritest_init(AppState*, int) { STANDIN(); return 0; }
int mc_flyprobe_probotout(AppState*, int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_flyprobe_setalign(AppState*, int) { STANDIN(); return 0; }
int mc_flyprobe_setdefadj(AppState*, int) { STANDIN(); return 0; }
int mc_flyprobe_setlyradj(AppState*, int, int) { STANDIN(); return 0; }
int mc_flyprobe_setraid(AppState*, int) { STANDIN(); return 0; }
int mc_flyprobe_setswapy(AppState*, int) { STANDIN(); return 0; }
int mc_testpt2gerber(AppState*) { STANDIN(); return 0; }
int mc_testpt_clear(AppState*, FixtureRule*) { STANDIN(); return 0; }
int mc_testpt_create(AppState*, FixtureRule*, ListHead*)
{
    STANDIN();
    return 0;
}
int mc_testpt_dcodefil(FixtureRule*, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_testpt_endcreatefil() { STANDIN(); return 0; }
int mc_testpt_genfil(FixtureRule*, int, int) { STANDIN(); return 0; }
int mc_testpt_genfil_minsize(FixtureRule*, int) { STANDIN(); return 0; }
int mc_testpt_minsizefil(FixtureRule*, int, int) { STANDIN(); return 0; }
int mc_testpt_setcolor(FixtureRule*, int, int, int) { STANDIN(); return 0; }
int mc_testpt_setsize(FixtureRule*, int) { STANDIN(); return 0; }
int mc_testpt_sidefil(FixtureRule*, int, int, int) { STANDIN(); return 0; }
int mc_testpt_stagger(AppState*) { STANDIN(); return 0; }
int mc_testpt_startcreatefil(AppState*, FixtureRule*) { STANDIN(); return 0; }
int tf_fixture_set_height(Fixture*, int) { STANDIN(); return 0; }
int tf_fixture_set_width(Fixture*, int) { STANDIN(); return 0; }

int tf_testpt_relink(ListHead*, void*, void*, void*)
{
    STANDIN();
    return 0;
}

int tf_testpt_unlink_at(ListHead*, void*, void*, void*)
{
    STANDIN();
    return 0;
}

void tf_testpt_free(void*)
{
    STANDIN();
}

void* tp_next(void*) { STANDIN(); return nullptr; }
void tp_set_net(void*, NetRec*) { STANDIN(); }
int tp_delete(AppState*, ListHead*, void*, int) { STANDIN(); return 0; }

int tf_pin_relink(Fixture*, ProbePin*, ProbePin*, ProbePin*)
{
    STANDIN();
    return 0;
}

int tf_pin_unlink_at(Fixture*, ProbePin*, ProbePin*, ProbePin*)
{
    STANDIN();
    return 0;
}

void tf_pin_free(ProbePin*)
{
    STANDIN();
}

int tf_pin_swap_field3(ProbePin*, std::int32_t*)
{
    STANDIN();
    return 0;
}

ProbePin* tf_pin_first(ListHead*)
{
    STANDIN();
    return nullptr;
}

ProbePin* tf_pin_next(ProbePin*)
{
    STANDIN();
    return nullptr;
}

FixturePlate* tf_plate_first(ListHead*)
{
    STANDIN();
    return nullptr;
}

FixturePlate* tf_plate_next(FixturePlate*)
{
    STANDIN();
    return nullptr;
}

FixturePlate* tf_plate_set_number(FixturePlate*, int)
{
    STANDIN();
    return nullptr;
}

FixturePlate* tf_plate_set_margins(FixturePlate*, int, int, int, int)
{
    STANDIN();
    return nullptr;
}

FixtureGrid* tf_grid_set_pitches(FixtureGrid*, int, int)
{
    STANDIN();
    return nullptr;
}

FixtureRule* tf_rule_set_min_drill_oversize(FixtureRule*, int)
{
    STANDIN();
    return nullptr;
}

FixtureRule* tf_rule_set_max_drill_oversize(FixtureRule*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_mode(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_pin_circles(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_pin_lines(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_stiffeners(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_plates(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_grids(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_test_pins(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_violations(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_grid_color(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_pin_color(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_tool_color(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}

FixtureView* tf_view_set_grid_size(FixtureView*, int)
{
    STANDIN();
    return nullptr;
}
int tf_testpt_xy(void*, std::int32_t*) { STANDIN(); return 0; }
int tf_pin_location(void*, std::int32_t*) { STANDIN(); return 0; }
int tf_grid_point_xy(void*, std::int32_t*) { STANDIN(); return 0; }
void* tf_grid_point_first(FixtureGrid*) { STANDIN(); return nullptr; }
void* tf_grid_point_next(void*) { STANDIN(); return nullptr; }
DbPoint tf_grid_point_xy(void*) { STANDIN(); return DbPoint{0, 0}; }
int tf_test_point_side(void*) { STANDIN(); return 0; }
DbPoint tf_test_point_xy(void*) { STANDIN(); return DbPoint{0, 0}; }
ProbePin* tf_probe_pin_next(ProbePin*) { STANDIN(); return nullptr; }
int tf_probe_pin_box(ProbePin*, Box*) { STANDIN(); return 0; }
int tf_view_shows_probe_pins(FixtureView*) { STANDIN(); return 0; }
int tf_view_shows_tooling_pins(FixtureView*) { STANDIN(); return 0; }
int marker_current(AppState*, DbPoint*) { STANDIN(); return 0; }

// Design-file sections not built yet: writers write nothing, readers skip
// their section to its end word.
namespace {
int tf_standin_skip_words(std::FILE* stream, const char* end)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word))
        if (std::strcmp(word, end) == 0)
            return 1;
    return 0;
}
} // namespace
int tf_fixture_read(AppState*, Fixture*, std::FILE* stream)
{
    STANDIN();
    return tf_standin_skip_words(stream, "End_of_Test_Fixture");
}
int tf_fixture_write(Fixture*, std::FILE*) { STANDIN(); return 0; }
int tf_fixture_set_side(Fixture*, int) { STANDIN(); return 0; }
int tf_rules_read(AppState*, FixtureRule*, std::FILE* stream)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_END_TESTFIXTURE_RULE);
}
int tf_rules_write(AppState*, FixtureRule*, std::FILE*) { STANDIN(); return 0; }
int fp_rules_read(FpRule*, std::FILE* stream)
{
    STANDIN();
    return tf_standin_skip_words(stream, "END_FPRULE");
}
int fp_rules_write(FpRule*, std::FILE*) { STANDIN(); return 0; }
