// The two command switches as tables: each menu and hot-key command identifier
// bound to the handler of the feature that owns it, with its extra argument.
// The first switch passes every event of its commands to their handlers; the
// second is only asked to start a command the first does not know. Handler
// names are written in parentheses so that the call binds to the name in
// scope only (a test compiles these tables against recording fakes).
#include <cstdint>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "inspect/inspect.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "odb/odb.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

// clang-format off
const SwitchABinding cmd_switch_a_bindings[] = {
    {120, [](AppState* s, int, int, int) { (cmd_file_import_hpgl)(s); }},
    {121, [](AppState* s, int, int, int) { (cmd_file_import_hpgl)(s); }},
    {200, [](AppState* s, int x, int y, int ev) { (cmd_add_wire)(s, x, y, ev); }},
    {202, [](AppState* s, int x, int y, int ev) { (cmd_add_via)(s, x, y, ev); }},
    {203, [](AppState* s, int x, int y, int ev) { (add_part_cmd)(s, x, y, ev); }},
    {205, [](AppState* s, int x, int y, int ev) { (txt_add_command)(s, x, y, ev); }},
    {208, [](AppState* s, int x, int y, int ev) { (cmd_add_polygon)(s, x, y, ev); }},
    {210, [](AppState* s, int x, int y, int ev) { (cmd_add_flash)(s, x, y, ev); }},
    {211, [](AppState* s, int x, int y, int ev) { (cmd_add_line)(s, x, y, ev); }},
    {212, [](AppState* s, int x, int y, int ev) { (cmd_add_rectangle)(s, x, y, ev); }},
    {213, [](AppState* s, int x, int y, int ev) { (cmd_add_circle)(s, x, y, ev); }},
    {214, [](AppState* s, int x, int y, int ev) { (cmd_add_circle3pts)(s, x, y, ev); }},
    {215, [](AppState* s, int x, int y, int ev) { (cmd_add_arc)(s, x, y, ev); }},
    {216, [](AppState* s, int x, int y, int ev) { (cmd_add_arc3pts)(s, x, y, ev); }},
    {217, [](AppState* s, int x, int y, int ev) { (cmd_add_arctang)(s, x, y, ev); }},
    {218, [](AppState* s, int x, int y, int ev) { (cmd_add_gr_poly)(s, x, y, ev); }},
    {219, [](AppState* s, int x, int y, int ev) { (cmd_add_via)(s, x, y, ev); }},
    {220, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 9); }},
    {221, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 10); }},
    {222, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 11); }},
    {223, [](AppState* s, int x, int y, int ev) { (cmd_add_polyvoid)(s, x, y, ev); }},
    {224, [](AppState* s, int x, int y, int ev) { (cmd_add_polyvoid_cir)(s, x, y, ev); }},
    {226, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 12); }},
    {227, [](AppState* s, int x, int y, int ev) { (add_comp_cmd)(s, x, y, ev); }},
    {228, [](AppState* s, int x, int y, int ev) { (txt_add_variable_command)(s, x, y, ev); }},
    {229, [](AppState* s, int x, int y, int ev) { (cmd_add_drill_sequence)(s, x, y, ev); }},
    {230, [](AppState* s, int x, int y, int ev) { (cmd_add_symbol_drill)(s, x, y, ev); }},
    {231, [](AppState* s, int x, int y, int ev) { (cmd_add_symbol_border)(s, x, y, ev); }},
    {250, [](AppState* s, int x, int y, int ev) { (cmd_add_pin)(s, x, y, ev); }},
    {251, [](AppState* s, int x, int y, int ev) { (cmd_add_refdes)(s, x, y, ev); }},
    {252, [](AppState* s, int x, int y, int ev) { (cmd_add_name)(s, x, y, ev); }},
    {253, [](AppState* s, int x, int y, int ev) { (cmd_add_anchor)(s, x, y, ev); }},
    {255, [](AppState* s, int x, int y, int ev) { (cmd_add_origin_marker)(s, x, y, ev, 2); }},
    {256, [](AppState* s, int x, int y, int ev) { (cmd_add_origin_marker)(s, x, y, ev, 3); }},
    {258, [](AppState* s, int x, int y, int ev) { (cmd_add_filledellipse)(s, x, y, ev); }},
    {259, [](AppState* s, int x, int y, int ev) { (cmd_add_polygon_alt)(s, x, y, ev); }},
    {265, [](AppState* s, int x, int y, int ev) { (cmd_add_symbol)(s, x, y, ev); }},
    {266, [](AppState* s, int x, int y, int ev) { (cmd_add_step_image)(s, x, y, ev); }},
    {267, [](AppState* s, int x, int y, int ev) { (cmd_add_border)(s, x, y, ev); }},
    {300, [](AppState* s, int, int, int) { (undo_replay_back)(s); }},
    {301, [](AppState* s, int, int, int) { (undo_replay_forward)(s); }},
    {302, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 2); }},
    {303, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 3); }},
    {304, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 3); }},
    {305, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 3); }},
    {306, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 4); }},
    {307, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 5); }},
    {308, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 6); }},
    {309, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 7); }},
    {310, [](AppState* s, int x, int y, int ev) { (cmd_change_name_text)(s, x, y, ev, 0); }},
    {311, [](AppState* s, int x, int y, int ev) { (cmd_change_name_text)(s, x, y, ev, 1); }},
    {312, [](AppState* s, int x, int y, int ev) { (cmd_change_name_text)(s, x, y, ev, 2); }},
    {313, [](AppState* s, int x, int y, int ev) { (cmd_change_item_property)(s, x, y, ev, 313); }},
    {314, [](AppState* s, int x, int y, int ev) { (cln_pin_sequence_command)(s, x, y, ev); }},
    {315, [](AppState* s, int x, int y, int ev) { (cmd_change_item_property)(s, x, y, ev, 315); }},
    {317, [](AppState* s, int x, int y, int ev) { (cmd_change_item_property)(s, x, y, ev, 317); }},
    {318, [](AppState* s, int, int, int) { (cmd_symbol_edit_change_symbol_type)(s); }},
    {320, [](AppState* s, int x, int y, int ev) { (cmd_change_sector)(s, x, y, ev); }},
    {321, [](AppState* s, int x, int y, int ev) { (cmd_edit_chg_orgn)(s, x, y, ev); }},
    {322, [](AppState* s, int x, int y, int ev) { (cmd_edit_chg_grdorgn)(s, x, y, ev); }},
    {323, [](AppState* s, int x, int y, int ev) { (cmd_edit_change_origin_datum_coordinate)(s, x, y, ev); }},
    {324, [](AppState* s, int x, int y, int ev) { (cmd_layer_align)(s, x, y, ev); }},
    {325, [](AppState* s, int, int, int ev) { (cmd_edit_layers_remove)(s, ev); }},
    {327, [](AppState* s, int, int, int ev) { (cmd_edit_layers_scale)(s, ev); }},
    {328, [](AppState* s, int x, int y, int ev) { (cmd_change_text)(s, x, y, ev); }},
    {329, [](AppState* s, int x, int y, int ev) { (cmd_change_text_style)(s, x, y, ev); }},
    {330, [](AppState* s, int x, int y, int ev) { (cmd_change_text_contents)(s, x, y, ev); }},
    {331, [](AppState* s, int x, int y, int ev) { (cmd_cap_change_property)(s, x, y, ev, 1); }},
    {332, [](AppState* s, int x, int y, int ev) { (cmd_cap_change_property)(s, x, y, ev, 3); }},
    {333, [](AppState* s, int x, int y, int ev) { (cmd_edit_explode)(s, x, y, ev); }},
    {334, [](AppState* s, int x, int y, int ev) { (cmd_explode_custom)(s, x, y, ev); }},
    {335, [](AppState* s, int x, int y, int ev) { (cmd_explode_net)(s, x, y, ev); }},
    {336, [](AppState* s, int x, int y, int ev) { (cmd_explode_padstack)(s, x, y, ev); }},
    {338, [](AppState* s, int x, int y, int ev) { (cmd_explode_part)(s, x, y, ev); }},
    {339, [](AppState* s, int x, int y, int ev) { (cmd_explode_vector_polygon)(s, x, y, ev); }},
    {340, [](AppState* s, int x, int y, int ev) { (cmd_explode_text)(s, x, y, ev); }},
    {341, [](AppState* s, int x, int y, int ev) { (join_segs_command)(s, x, y, ev); }},
    {342, [](AppState* s, int x, int y, int ev) { (cmd_break_vertex)(s, x, y, ev); }},
    {343, [](AppState* s, int x, int y, int ev) { (cmd_change_text_font)(s, x, y, ev); }},
    {344, [](AppState* s, int x, int y, int ev) { (cmd_explode_part)(s, x, y, ev); }},
    {348, [](AppState* s, int x, int y, int ev) { (cmd_change_partpins)(s, x, y, ev); }},
    {349, [](AppState* s, int x, int y, int ev) { (cmd_change_variable_text)(s, x, y, ev); }},
    {360, [](AppState* s, int x, int y, int ev) { (cmd_edit_trim)(s, x, y, ev); }},
    {361, [](AppState* s, int x, int y, int ev) { (cmd_edit_trim)(s, x, y, ev); }},
    {362, [](AppState* s, int x, int y, int ev) { (cmd_edit_trim)(s, x, y, ev); }},
    {363, [](AppState* s, int x, int y, int ev) { (cmd_edit_trim)(s, x, y, ev); }},
    {364, [](AppState* s, int x, int y, int ev) { (cmd_edit_trim)(s, x, y, ev); }},
    {379, [](AppState* s, int x, int y, int ev) { (s2a_command)(s, x, y, ev); }},
    {380, [](AppState* s, int x, int y, int ev) { (cmd_edit_attributes_component)(s, x, y, ev, 1); }},
    {381, [](AppState* s, int x, int y, int ev) { (cmd_edit_attributes_component)(s, x, y, ev, 2); }},
    {383, [](AppState* s, int x, int y, int ev) { (cmd_edit_change_drill_seq)(s, x, y, ev); }},
    {384, [](AppState* s, int x, int y, int ev) { (cmd_edit_change_symbol_drill)(s, x, y, ev); }},
    {387, [](AppState* s, int x, int y, int ev) { (cmd_explode_symbol)(s, x, y, ev); }},
    {388, [](AppState* s, int, int, int) { (cmd_explode_flattenpanel)(s); }},
    {389, [](AppState* s, int x, int y, int ev) { (edit_spin_image)(s, x, y, ev); }},
    {400, [](AppState* s, int x, int y, int ev) { (cmd_view_redraw)(s, x, y, ev); }},
    {401, [](AppState* s, int x, int y, int ev) { (cmd_view_zoomin)(s, x, y, ev); }},
    {402, [](AppState* s, int x, int y, int ev) { (cmd_view_zoomout)(s, x, y, ev); }},
    {403, [](AppState* s, int x, int y, int ev) { (cmd_view_pan)(s, x, y, ev); }},
    {404, [](AppState* s, int x, int y, int ev) { (cmd_view_window)(s, x, y, ev); }},
    {405, [](AppState* s, int x, int y, int ev) { (cmd_view_all)(s, x, y, ev); }},
    {408, [](AppState* s, int x, int y, int ev) { (cmd_view_composite)(s, x, y, ev); }},
    {411, [](AppState* s, int x, int y, int ev) { (cmd_view_filmbox)(s, x, y, ev); }},
    {414, [](AppState* s, int x, int y, int ev) { (cmd_view_previous)(s, x, y, ev); }},
    {415, [](AppState* s, int x, int y, int ev) { (cmd_view_close)(s, x, y, ev); }},
    {418, [](AppState* s, int x, int y, int ev) { (cmd_view_backside)(s, x, y, ev); }},
    {430, [](AppState* s, int x, int y, int ev) { (cmd_view_rotate)(s, x, y, ev, 0); }},
    {431, [](AppState* s, int x, int y, int ev) { (cmd_view_rotate)(s, x, y, ev, 90); }},
    {432, [](AppState* s, int x, int y, int ev) { (cmd_view_rotate)(s, x, y, ev, 180); }},
    {433, [](AppState* s, int x, int y, int ev) { (cmd_view_rotate)(s, x, y, ev, 270); }},
    {440, [](AppState* s, int x, int y, int ev) { (cmd_add_line)(s, x, y, ev); }},
    {441, [](AppState* s, int x, int y, int ev) { (cmd_add_rectangle)(s, x, y, ev); }},
    {442, [](AppState* s, int x, int y, int ev) { (cmd_add_circle)(s, x, y, ev); }},
    {443, [](AppState* s, int x, int y, int ev) { (cmd_add_circle3pts)(s, x, y, ev); }},
    {444, [](AppState* s, int x, int y, int ev) { (cmd_add_arc)(s, x, y, ev); }},
    {445, [](AppState* s, int x, int y, int ev) { (cmd_add_arc3pts)(s, x, y, ev); }},
    {446, [](AppState* s, int x, int y, int ev) { (cmd_add_arctang)(s, x, y, ev); }},
    {447, [](AppState* s, int x, int y, int ev) { (cmd_add_gr_poly)(s, x, y, ev); }},
    {497, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 52); }},
    {498, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 51); }},
    {499, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 41); }},
    {500, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 4); }},
    {501, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 5); }},
    {502, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 7); }},
    {503, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 2); }},
    {504, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 1); }},
    {505, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 0); }},
    {506, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 18); }},
    {507, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 37); }},
    {508, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 39); }},
    {509, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 0); }},
    {510, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 4); }},
    {511, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 5); }},
    {512, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 3); }},
    {513, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 2); }},
    {514, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 1); }},
    {530, [](AppState* s, int x, int y, int ev) { (cmd_info_measure_pt)(s, x, y, ev); }},
    {531, [](AppState* s, int x, int y, int ev) { (cmd_info_measure_obj)(s, x, y, ev); }},
    {570, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 50); }},
    {571, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 58); }},
    {572, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 50); }},
    {573, [](AppState* s, int x, int y, int ev) { (edit_find_command)(s, x, y, ev, 58); }},
    {606, [](AppState* s, int, int, int) { (ed_switch_symbol)(s); }},
    {607, [](AppState* s, int, int, int) { (ed_switch_panel)(s); }},
    {608, [](AppState* s, int x, int y, int ev) { (cln_covered_data_command)(s, x, y, ev); }},
    {609, [](AppState* s, int x, int y, int ev) { (cmd_begin_draw2custom)(s, x, y, ev); }},
    {618, [](AppState* s, int x, int y, int ev) { (cln_over_under_command)(s, x, y, ev); }},
    {619, [](AppState* s, int x, int y, int ev) { (cmd_util_draw2flash1)(s, x, y, ev); }},
    {620, [](AppState* s, int x, int y, int ev) { (cln_draw2sym_command)(s, x, y, ev); }},
    {621, [](AppState* s, int x, int y, int ev) { (cmd_util_draw2border)(s, x, y, ev); }},
    {641, [](AppState* s, int x, int y, int ev) { (td_select_command)(s, x, y, ev); }},
    {642, [](AppState* s, int, int, int ev) {
        // The handler takes no event argument, so this test ties it to the start event. Without it
        // the command would run again for a click (event 1), for Escape or the right button (event
        // 4), and when it is ended by the next command (event 3). The row still counts as known
        // for those events, so cmd_switch_a returns 1 and the second switch is not asked.
        if (ev == 0)
            (silk_clear_command)(s);
    }},
    {643, [](AppState* s, int x, int y, int ev) { (cln_isolated_pads_command)(s, x, y, ev); }},
    {644, [](AppState* s, int x, int y, int ev) { (cln_redundant_pads_command)(s, x, y, ev); }},
    {648, [](AppState* s, int x, int y, int ev) { (td_command)(s, x, y, ev); }},
    {655, [](AppState* s, int x, int y, int ev) { (cmd_util_bpart_create)(s, x, y, ev); }},
    {660, [](AppState* s, int x, int y, int ev) { (cln_quickpart_command)(s, x, y, ev); }},
    {661, [](AppState* s, int x, int y, int ev) { (cmd_util_autodraw2flash)(s, x, y, ev); }},
    {663, [](AppState* s, int x, int y, int ev) { (cmd_util_draw2raster)(s, x, y, ev); }},
    {664, [](AppState* s, int x, int y, int ev) { (poly_r2v_command)(s, x, y, ev); }},
    {670, [](AppState* s, int x, int y, int ev) { (cmd_util_camteknew)(s, x, y, ev, 0); }},
    {680, [](AppState* s, int x, int y, int ev) { (cmd_util_camteknew)(s, x, y, ev, 1); }},
    {681, [](AppState* s, int x, int y, int ev) { (cmd_util_networkparam)(s, x, y, ev); }},
    {713, [](AppState* s, int, int, int) { (cmd_panel_tables_variable_text)(s); }},
    {802, [](AppState* s, int, int, int ev) {
        // 802 is transparent, so starting it over a running command sets that command aside with
        // event 5 first. The done flag of the running command is clear and cmd_start does not
        // touch it, so 802 stays current until the flag is set; events that arrive meanwhile are
        // dropped by this test.
        if (ev == 0)
            (cmd_macro_play)(s);
    }},
    {811, [](AppState* s, int, int, int ev) {
        // Rows 811 to 817 share one handler and pass their own number to tell the entries apart.
        // None of them is transparent: a command running before gets event 3 and the selection
        // mode is reset before the entry starts.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 811);
    }},
    {812, [](AppState* s, int, int, int ev) {
        // The number is written twice, as the key of the row and as the argument, and nothing
        // checks that the two agree. A copied row with only the key changed would start under 812
        // but run the entry of the other number.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 812);
    }},
    {813, [](AppState* s, int, int, int ev) {
        // When the command ends through finish, 813 becomes the previous command, being neither
        // transparent nor in 910 to 915. A middle click at idle then starts 813 anew, which
        // arrives here as another event 0 and runs the same entry.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 813);
    }},
    {814, [](AppState* s, int, int, int ev) {
        // If 814 is still current when Escape is released, cmd_back routes event 4 to this row.
        // The test drops it, so the handler is not run a second time and the identifier stays 814
        // unless the done flag is set.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 814);
    }},
    {815, [](AppState* s, int, int, int ev) {
        // The call runs inside the routing of event 0. Command events the handler sends before it
        // returns are therefore nested: the route depth is above 0, they share the feedback and
        // drawing bracket of this step, and the repaint of what they drew waits until the outer
        // step ends.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 815);
    }},
    {816, [](AppState* s, int, int, int ev) {
        // cmd_start has already made 816 the current identifier when the handler is called. If it
        // replaced a running command, it also set the done flag, so 816 is finished right after
        // this call unless the handler clears the flag.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 816);
    }},
    {817, [](AppState* s, int, int, int ev) {
        // This is the last number of the group; 818 has no row in either table and would end in
        // the token lookup of cmd_switch_b. A further entry needs its own row with its own number.
        // Its place in the table does not matter, since the search compares identifiers one by one
        // and expects no order.
        if (ev == 0)
            (cmd_macro_menu_entry)(s, 817);
    }},
    {820, [](AppState* s, int x, int y, int ev) { (cmd_macro_org)(s, x, y, ev); }},
    {825, [](AppState* s, int, int, int ev) {
        // Rows 825 to 829 share a handler and hand it their own number, in the same way as the
        // macro menu entries. The key and the argument have to stay equal, or the row would act
        // for a different entry than the one chosen.
        if (ev == 0)
            (cmd_macro_recent)(s, 825);
    }},
    {826, [](AppState* s, int, int, int ev) {
        // With command 211 running, choosing 826 sends event 3 to 211, sets the selection mode
        // back to 1 and then sends event 0 here. The earlier command is ended, not set aside, so
        // it does not come back when 826 is done.
        if (ev == 0)
            (cmd_macro_recent)(s, 826);
    }},
    {827, [](AppState* s, int, int, int ev) {
        // A click while 827 is current is not snapped, because cmd_snap_applies does not list the
        // number. It still moves the last pick points, since the command is not transparent; only
        // the point event itself is dropped here.
        if (ev == 0)
            (cmd_macro_recent)(s, 827);
    }},
    {828, [](AppState* s, int, int, int ev) {
        // The test keeps events from the handler, not from the recorder: cmd_event passes each
        // event to mac_record_event before it is routed, so a dropped click on 828 has already
        // been offered for recording.
        if (ev == 0)
            (cmd_macro_recent)(s, 828);
    }},
    {829, [](AppState* s, int, int, int ev) {
        // A dropped event and a handled one look the same from outside: cmd_switch_a returns 1
        // after calling the row, whatever the row did, and cmd_route passes that on. The result
        // says that the command is known, not that it ran.
        if (ev == 0)
            (cmd_macro_recent)(s, 829);
    }},
    {856, [](AppState* s, int x, int y, int ev) { (cmd_view_mode_dialog)(s, x, y, ev); }},
    {862, [](AppState* s, int x, int y, int ev) { (cmd_view_options_dialog)(s, x, y, ev); }},
    {951, [](AppState* s, int x, int y, int ev) { (cmd_add_pouring)(s, x, y, ev); }},
    {952, [](AppState* s, int x, int y, int ev) { (cmd_add_poly_pouring)(s, x, y, ev); }},
    {980, [](AppState* s, int x, int y, int ev) { (cmd_cap_change_property)(s, x, y, ev, 2); }},
    {1000, [](AppState* s, int x, int y, int ev) { (cmd_acidtrapdetect)(s, x, y, ev); }},
    {1001, [](AppState* s, int x, int y, int ev) { (sliver_command)(s, x, y, ev, 0); }},
    {1002, [](AppState* s, int x, int y, int ev) { (sliver_command)(s, x, y, ev, 1); }},
    {1003, [](AppState* s, int x, int y, int ev) { (cmd_dfm_solder_bridges)(s, x, y, ev); }},
    {1004, [](AppState* s, int x, int y, int ev) { (cmd_starved_thermals)(s, x, y, ev); }},
    {1005, [](AppState* s, int x, int y, int ev) { (cmd_pinholedetect)(s, x, y, ev); }},
    {1020, [](AppState* s, int x, int y, int ev) { (drc_run)(s, x, y, ev); }},
    {1021, [](AppState* s, int, int, int ev) { (cmd_util_drchisto)(s, ev); }},
    {1022, [](AppState* s, int x, int y, int ev) { (cmd_util_net_check)(s, x, y, ev); }},
    {1024, [](AppState* s, int x, int y, int ev) { (cmd_layer_compare)(s, x, y, ev); }},
    {1025, [](AppState* s, int, int, int) { (cmd_neg_plane_thermal_conflict)(s); }},
    {1026, [](AppState* s, int, int, int) { (cmd_analysis_part_to_part_spacing)(s); }},
    {1027, [](AppState* s, int, int, int) { (cmd_analysis_silk_to_solder_spacing)(s); }},
    {1028, [](AppState* s, int, int, int) { (cmd_analysis_solder_mask_to_trace_spacing)(s); }},
    {1100, [](AppState* s, int x, int y, int ev) { (cmd_bn_add_fixture_item)(s, x, y, ev, 1); }},
    {1101, [](AppState* s, int x, int y, int ev) { (cmd_bn_add_fixture_item)(s, x, y, ev, 1); }},
    {1102, [](AppState* s, int x, int y, int ev) { (cmd_bn_add_fixture_item)(s, x, y, ev, 0); }},
    {1103, [](AppState* s, int x, int y, int ev) { (cmd_bn_add_fixture_item)(s, x, y, ev, 0); }},
    {1110, [](AppState* s, int x, int y, int ev) { (cmd_bn_stagger)(s, x, y, ev); }},
    {1112, [](AppState* s, int x, int y, int ev) { (cmd_bn_move_fixture_origin)(s, x, y, ev, 1); }},
    {1113, [](AppState* s, int x, int y, int ev) { (cmd_bn_move_fixture_origin)(s, x, y, ev, 2); }},
    {1114, [](AppState* s, int x, int y, int ev) { (cmd_bn_move_fixture_origin)(s, x, y, ev, 3); }},
    {1116, [](AppState* s, int x, int y, int ev) { (cmd_change_item_property)(s, x, y, ev, 1116); }},
    {1117, [](AppState* s, int x, int y, int ev) { (cmd_change_item_property)(s, x, y, ev, 1117); }},
    {1128, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 4); }},
    {1129, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 4); }},
    {1130, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 2); }},
    {1153, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 2); }},
    {1154, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 2); }},
    {1155, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 4); }},
    {1156, [](AppState* s, int x, int y, int ev) { (edit_modify_command)(s, x, y, ev, 4); }},
    {1168, [](AppState* s, int x, int y, int ev) { (cmd_add_origin_marker)(s, x, y, ev, 1); }},
    {1169, [](AppState* s, int x, int y, int ev) { (cmd_add_testpt)(s, x, y, ev); }},
    {1201, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_delete_mill_tab)(s, x, y, ev); }},
    {1202, [](AppState* s, int x, int y, int ev) { (cmd_nc_change_path_properties)(s, x, y, ev); }},
    {1203, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_path_dir)(s, x, y, ev); }},
    {1204, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_drill_hit)(s, x, y, ev); }},
    {1205, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_mill_tab)(s, x, y, ev); }},
    {1206, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_drill_hit)(s, x, y, ev); }},
    {1207, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_drilled_circle)(s, x, y, ev); }},
    {1208, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_drilled_slot)(s, x, y, ev); }},
    {1209, [](AppState* s, int x, int y, int ev) { (cmd_nced_add_drill_text)(s, x, y, ev); }},
    {1210, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_mill_path)(s, x, y, ev); }},
    {1211, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_milled_circle)(s, x, y, ev); }},
    {1212, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_milled_slot)(s, x, y, ev); }},
    {1213, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_mill_tab)(s, x, y, ev); }},
    {1214, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_optional_stop)(s, x, y, ev); }},
    {1215, [](AppState* s, int x, int y, int ev) { (cmd_nc_add_operator_msg)(s, x, y, ev); }},
    {1219, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 0); }},
    {1220, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 45); }},
    {1221, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 47); }},
    {1222, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 48); }},
    {1223, [](AppState* s, int x, int y, int ev) { (cln_query_command)(s, x, y, ev, 49); }},
    {1224, [](AppState* s, int x, int y, int ev) { (cmd_nced_info_find_tabs)(s, x, y, ev); }},
    {1225, [](AppState* s, int x, int y, int ev) { (cmd_nced_info_find_tool)(s, x, y, ev); }},
    {1230, [](AppState* s, int x, int y, int ev) { (cmd_nc_utils_offset_mill_path)(s, x, y, ev); }},
    {1231, [](AppState* s, int x, int y, int ev) { (cmd_nced_utilities_sort_drill_hits)(s, x, y, ev); }},
    {1232, [](AppState* s, int x, int y, int ev) { (cmd_nc_sort_mill_paths)(s, x, y, ev); }},
    {1233, [](AppState* s, int x, int y, int ev) { (cmd_nc_change_drill_order)(s, x, y, ev, 3); }},
    {1234, [](AppState* s, int x, int y, int ev) { (cmd_nc_change_drill_order)(s, x, y, ev, 2); }},
    {1251, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_move_milltab)(s, x, y, ev); }},
    {1252, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_delete_millvtx)(s, x, y, ev); }},
    {1253, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_move_millvtx)(s, x, y, ev); }},
    {1254, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_add_millvtx)(s, x, y, ev); }},
    {1255, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_delete_millseg)(s, x, y, ev); }},
    {1256, [](AppState* s, int x, int y, int ev) { (cmd_nc_show_mill_moves)(s, x, y, ev, 2); }},
    {1257, [](AppState* s, int x, int y, int ev) { (cmd_nc_show_mill_moves)(s, x, y, ev, 3); }},
    {1260, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_compensation)(s, x, y, ev); }},
    {1261, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_pilot_holes)(s, x, y, ev); }},
    {1262, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_change_tool)(s, x, y, ev); }},
    {1264, [](AppState* s, int x, int y, int ev) { (cmd_nc_change_drill_first_last)(s, x, y, ev); }},
    {1271, [](AppState* s, int x, int y, int ev) { (corner_command)(s, x, y, ev, 0, 1); }},
    {1272, [](AppState* s, int x, int y, int ev) { (corner_command)(s, x, y, ev, 0, 0); }},
    {1273, [](AppState* s, int x, int y, int ev) { (corner_command)(s, x, y, ev, 1, 1); }},
    {1274, [](AppState* s, int x, int y, int ev) { (corner_command)(s, x, y, ev, 1, 0); }},
    {1275, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_move_plunge_extract)(s, x, y, ev); }},
    {1276, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_addvtxatintersection)(s, x, y, ev); }},
    {1278, [](AppState* s, int x, int y, int ev) { (cmd_nc_edit_segments_to_arcs)(s, x, y, ev); }},
    {1279, [](AppState* s, int, int, int) { (cmd_nced_utilities_segregate_drills)(s); }},
    {1280, [](AppState* s, int x, int y, int ev) { (cmd_nc_change_mill_first_last)(s, x, y, ev); }},
};

// The rows run once, for the start event, and get no point or event. An identifier also present in
// the first table would never be reached here, and one of 1412 or more is refused by the search.
// Rows with an empty body are still needed: they count as found, so cmd_switch_b does not report
// the command as not available. A transparent command such as 350 starts over a running one with
// the done flag clear, so its end depends on the flag being set during the start.
const SwitchBBinding cmd_switch_b_bindings[] = {
    {100, [](AppState* s) { (file_new_command)(s); }},
    {101, [](AppState* s) { (file_open_command)(s); }},
    {102, [](AppState* s) { (file_save_command)(s); }},
    {103, [](AppState* s) { (file_save_as_command)(s); }},
    {105, [](AppState* s) {
        // The save goes ahead only on a nonzero answer to the warning, which is given the file
        // name kept for the part editor. Rows 106, 109 and 182 call the same save without this
        // question. After a refusal nothing is saved, but the command is current and ends by the
        // same done flag as after a save.
        if ((part_save_warning)(s, s->file_names[kEditorPart]))
            (cmd_library_item_save)(s);
    }},
    {106, [](AppState* s) { (cmd_library_item_save)(s); }},
    {107, [](AppState* s) { (cmd_library_item_save_as)(s); }},
    {108, [](AppState* s) { (cmd_library_item_save_as)(s); }},
    {109, [](AppState* s) { (cmd_library_item_save)(s); }},
    {110, [](AppState* s) { (cmd_library_item_save_as)(s); }},
    {117, [](AppState* s) { (file_new_panel_command)(s); }},
    {118, [](AppState* s) { (cmd_refresh_symbols)(s); }},
    {128, [](AppState* s) { (cmd_file_import_dxf)(s); }},
    {129, [](AppState* s) { (cmd_file_import_append_dxf)(s); }},
    {130, [](AppState* s) { (gbr_export)(s); }},
    {136, [](AppState* s) { (gbr_export)(s); }},
    {137, [](AppState* s) { (nc_export)(s, 137); }},
    {138, [](AppState* s) { (nc_export)(s, 138); }},
    {144, [](AppState* s) { (cmd_file_export_aperture_table)(s); }},
    {145, [](AppState* s) { (cmd_file_export_dxf)(s); }},
    {150, [](AppState* s) { (cmd_plot_display)(s); }},
    {151, [](AppState* s) { (file_exit_command)(s); }},
    {152, [](AppState* s) { (cmd_plot_display)(s); }},
    {153, [](AppState* s) { (cmd_plot_display)(s); }},
    {154, [](AppState* s) { (cmd_plot_display)(s); }},
    {155, [](AppState* s) { (cmd_print_setup)(s); }},
    {156, [](AppState* s) { (cmd_print_plot)(s); }},
    {161, [](AppState* s) { (preferences_command)(s); }},
    {163, [](AppState* s) { (paths_command)(s); }},
    {164, [](AppState* s) { (file_extensions_command)(s); }},
    {165, [](AppState* s) { (cmd_macro_post)(s, 10191, 0, 0, 0, 0, 0, nullptr); }},
    {166, [](AppState* s) { (cmd_file_setup_colors)(s); }},
    {167, [](AppState* s) { (cmd_panel_file_setup_film_box)(s); }},
    {168, [](AppState* s) { (cmd_file_setup_photoplotter)(s); }},
    {169, [](AppState* s) { (cmd_file_setup_mill_machine)(s); }},
    {170, [](AppState* s) { (cmd_file_setup_drill_machine)(s); }},
    {176, [](AppState* s) { (cmd_library_print_all)(s); }},
    {177, [](AppState* s) { (cmd_library_print_all)(s); }},
    {178, [](AppState* s) { (cmd_library_print_all)(s); }},
    {179, [](AppState* s) { (cmd_library_print_all)(s); }},
    {180, [](AppState* s) { (cmd_part_file_new)(s); }},
    {181, [](AppState* s) { (cmd_part_file_open)(s); }},
    {182, [](AppState* s) { (cmd_library_item_save)(s); }},
    {183, [](AppState* s) { (cmd_library_item_save_as)(s); }},
    {189, [](AppState*) {  }},
    {190, [](AppState* s) { (cmd_odb_import_1)(s); }},
    {191, [](AppState* s) { (cmd_odb_import_2)(s); }},
    {192, [](AppState* s) { (cmd_odb_export_1)(s); }},
    {193, [](AppState* s) { (odb_export_select)(s); }},
    {194, [](AppState* s) { (cmd_odb_export_3)(s); }},
    {326, [](AppState* s) { (cmd_edit_layers_reorder)(s); }},
    {337, [](AppState* s) { (cmd_explode_panel)(s); }},
    {345, [](AppState* s) { (cmd_edit_layers_snap_pad_to_pad)(s); }},
    {346, [](AppState* s) { (cmd_edit_layers_snap_pad_to_drill)(s); }},
    {347, [](AppState* s) { (cmd_edit_layers_snap_drill_to_pad)(s); }},
    {350, [](AppState* s) { (edit_mode_group_toggle)(s, 1); }},
    {351, [](AppState* s) { (edit_mode_multiple_toggle)(s, 1); }},
    {352, [](AppState* s) { (edit_mode_cross_toggle)(s, 1); }},
    {353, [](AppState* s) { (edit_mode_outside)(s, 1); }},
    {354, [](AppState* s) { (edit_mode_inside)(s, 1); }},
    {357, [](AppState* s) { (cmd_obsolete_message)(s, "change_drill@"); }},
    {358, [](AppState* s) { (cmd_edit_layers_add_layers)(s); }},
    {378, [](AppState* s) { (edit_cap_to_polygons)(s); }},
    {385, [](AppState* s) {
        (pnl_attr_prepare)(s, "Panel");
        (cmd_attribute_table)(s, "Panel");
    }},
    {407, [](AppState* s) { (ui_panoramic_toggle)(s, 1); }},
    {409, [](AppState* s) { (ui_toolbar_toggle)(s, 1); }},
    {410, [](AppState* s) { (ui_statbar_toggle)(s, 1); }},
    {412, [](AppState* s) { (cmd_view_drc)(s); }},
    {413, [](AppState* s) { (lyr_bar_toggle)(s, 1); }},
    {416, [](AppState* s) { (cmd_view_groffon)(s); }},
    {417, [](AppState* s) { (cmd_toolbar_help)(s); }},
    {515, [](AppState* s) { (cmd_find_drc)(s); }},
    {516, [](AppState* s) { (err_show_panel)(s, 0); }},
    {517, [](AppState* s) { (err_show_panel)(s, 1); }},
    {518, [](AppState* s) { (err_show_panel)(s, 2); }},
    {519, [](AppState* s) { (err_show_panel)(s, 3); }},
    {520, [](AppState* s) { (err_show_panel)(s, 4); }},
    {521, [](AppState* s) { (err_show_panel)(s, 9); }},
    {522, [](AppState* s) { (err_show_panel)(s, 7); }},
    {523, [](AppState* s) { (err_show_panel)(s, 8); }},
    {524, [](AppState* s) { (err_show_panel)(s, 10); }},
    {533, [](AppState* s) { (cmd_report_dcode)(s); }},
    {534, [](AppState* s) { (cmd_report_bom)(s); }},
    {535, [](AppState* s) { (cmd_report_net)(s); }},
    {536, [](AppState* s) { (cmd_report_place)(s); }},
    {537, [](AppState* s) { (cmd_info_report_drc_violations)(s); }},
    {538, [](AppState* s) { (cmd_report_acidtraps)(s); }},
    {539, [](AppState* s) { (cmd_report_slivers)(s); }},
    {540, [](AppState* s) { (cmd_report_solderbridges)(s); }},
    {541, [](AppState* s) { (cmd_report_layercompare)(s); }},
    {542, [](AppState* s) { (cmd_report_testpt)(s); }},
    {543, [](AppState* s) { (cmd_report_starved_thermals)(s); }},
    {544, [](AppState* s) { (cmd_report_drill_errors)(s); }},
    {545, [](AppState* s) { (cmd_report_mill_errors)(s); }},
    {546, [](AppState* s) { (cmd_report_part2part)(s); }},
    {547, [](AppState* s) { (cmd_report_silkerrs)(s); }},
    {548, [](AppState* s) { (cmd_report_solderrs)(s); }},
    {549, [](AppState* s) { (cmd_report_pinholes)(s); }},
    {560, [](AppState* s) { (app_info_dialog)(s); }},
    {561, [](AppState* s) { (cmd_info_notes)(s); }},
    {574, [](AppState* s) { (cmd_report_symbol)(s); }},
    {575, [](AppState* s) { (cmd_report_panel)(s); }},
    {576, [](AppState* s) { (cmd_report_place)(s); }},
    {600, [](AppState* s) { (ed_switch_cam)(s); }},
    {601, [](AppState* s) { (ed_switch_part)(s); }},
    {603, [](AppState* s) { (ed_switch_fp)(s); }},
    {604, [](AppState* s) { (ed_switch_bn)(s); }},
    {605, [](AppState* s) { (ed_switch_nc)(s); }},
    {610, [](AppState* s) { (cmd_utilities_netlist_extract)(s); }},
    {611, [](AppState* s) { (cln_pads_to_via_command)(s); }},
    {612, [](AppState* s) { (cmd_panelize)(s, 612); }},
    {613, [](AppState* s) { (cmd_panelize)(s, 613); }},
    {614, [](AppState* s) { (cmd_panelize)(s, 614); }},
    {615, [](AppState*) {  }},
    {616, [](AppState*) {  }},
    {617, [](AppState* s) { (cmd_util_draw2flash)(s); }},
    {622, [](AppState* s) { (cmd_util_drill_create)(s); }},
    {638, [](AppState* s) { (cmd_nced_tables_define_mill_tabs)(s); }},
    {682, [](AppState* s) { (cmd_util_camtek_joblogedit)(s); }},
    {683, [](AppState* s) { (cmd_util_camtek_jobresend)(s); }},
    {686, [](AppState* s) { (cmd_utilities_assign_single_pt_nets)(s); }},
    {687, [](AppState* s) { (cmd_utilities_convert_composite)(s); }},
    {688, [](AppState* s) { (cmd_utilities_composite_to_layer)(s); }},
    {700, [](AppState* s) { (cmd_tables_apertures)(s); }},
    {701, [](AppState* s) { (pst_table_edit_command)(s); }},
    {703, [](AppState* s) { (cmd_tables_layers)(s); }},
    {704, [](AppState* s) { (comp_editor_command)(s); }},
    {705, [](AppState* s) { (cmd_tables_layers_mapping)(s); }},
    {706, [](AppState* s) { (cmd_layer_sets_table)(s, 2); }},
    {707, [](AppState* s) { (cmd_layer_sets_table)(s, 1); }},
    {708, [](AppState* s) { (cmd_layer_sets_table)(s, 3); }},
    {709, [](AppState* s) { (cmd_layer_sets_table)(s, 0); }},
    {710, [](AppState* s) { (cmd_table_devices)(s); }},
    {711, [](AppState* s) { (cmd_attribute_table)(s, "Board"); }},
    {712, [](AppState* s) { (cmd_attribute_table)(s, "Footprint"); }},
    {800, [](AppState* s) { (cmd_macro_record)(s); }},
    {801, [](AppState* s) { (cmd_macro_stop)(s); }},
    {803, [](AppState* s) {
        (ui_feedback_erase)(s);
        (cmd_macro_assign_menu_items)(s, s);
        (ui_feedback_redraw)(s);
    }},
    {804, [](AppState* s) {
        (ui_feedback_erase)(s);
        (cmd_macro_assign_function_keys)(s, s);
        (ui_feedback_redraw)(s);
    }},
    {806, [](AppState* s) {
        // The flag is set before the call, so the handler sees the new mode. function_key reads
        // it: with 0 here, an assigned key goes straight to macro_run_fkey, even for a macro whose
        // lookup gives kind 1. 806 is not transparent, so choosing it ends a running command.
        s->command->relative_macro = 0;
        (cmd_macro_absolute)(s);
    }},
    {807, [](AppState* s) {
        // With 1 here, a function key whose lookup gives kind 1 starts command 820 instead of
        // running the macro directly; function_key compares with exactly 1, so another nonzero
        // value would not do. 807 is transparent, unlike 806, so a running command is set aside
        // and comes back after the change of mode.
        s->command->relative_macro = 1;
        (cmd_macro_relative)(s, s, 1);
    }},
    {808, [](AppState* s) {
        // The negation gives 0 or 1, so any nonzero value becomes 0 and the next choice makes it
        // 1. The flip comes before the call, which therefore sees the new state. 808 can be
        // repeated with the middle button, and each repeat flips the setting again.
        s->command->record_settings = !s->command->record_settings;
        (cmd_macro_record_settings)(s);
    }},
    {809, [](AppState* s) { (cmd_macro_edit)(s); }},
    {810, [](AppState* s) { (cmd_macro_post)(s, 10519, 0, 0, 0, 0, 0, nullptr); }},
    {819, [](AppState* s) { (cmd_macro_record_comment)(s); }},
    {821, [](AppState* s) { (cmd_macro_debug)(s); }},
    {822, [](AppState* s) {
        (ui_feedback_erase)(s);
        (cmd_macro_setup_printer)(s, s);
        (ui_feedback_redraw)(s);
    }},
    {850, [](AppState* s) { (cmd_style_dcode)(s); }},
    {853, [](AppState* s) { (cmd_unit_dialog)(s); }},
    {855, [](AppState* s) { (cmd_snap_style)(s); }},
    {857, [](AppState* s) { (cmd_cap_settings_line)(s); }},
    {858, [](AppState* s) { (sel_sectorize_settings_cmd)(s); }},
    {859, [](AppState* s) { (txt_style_command)(s); }},
    {900, [](AppState* s) { (help_contents)(s); }},
    {902, [](AppState* s) { (help_search)(s); }},
    {904, [](AppState* s) { (cmd_about)(s); }},
    {905, [](AppState* s) { (help_context)(s, 905); }},
    {907, [](AppState* s) { (help_context)(s, 907); }},
    {908, [](AppState* s) { (help_context)(s, 908); }},
    {909, [](AppState*) { (ui_run_text_editor)((path_readme)()); }},
    {910, [](AppState* s) { (mru_open_command)(s, 910); }},
    {911, [](AppState* s) { (mru_open_command)(s, 911); }},
    {912, [](AppState* s) { (mru_open_command)(s, 912); }},
    {913, [](AppState* s) { (mru_open_command)(s, 913); }},
    {914, [](AppState* s) { (mru_open_command)(s, 914); }},
    {915, [](AppState* s) { (mru_open_command)(s, 915); }},
    {916, [](AppState*) {  }},
    {926, [](AppState* s) { (help_context)(s, 926); }},
    {1023, [](AppState* s) { (cmd_util_copper)(s); }},
    {1029, [](AppState* s) { (cmd_util_panelcopper)(s); }},
    {1104, [](AppState* s) { (cmd_bned_file_new)(s); }},
    {1105, [](AppState* s) { (cmd_bned_file_config_load)(s); }},
    {1106, [](AppState* s) { (cmd_bned_file_config_save)(s); }},
    {1107, [](AppState* s) {
        // The check decides whether the export runs: on zero the row does nothing more, and the
        // command ends like one that exported. Rows 1107, 1108, 1109, 1111 and 1118 pass 2 to the
        // check, 1122 and 1123 pass 3, and 1150, 1159 to 1164, 1170 and 1171 pass 1. A new row has
        // to take the value of its group.
        if ((tf_export_check)(s, 2))
            (tf_export_run)(s, 8);
    }},
    {1108, [](AppState* s) {
        // The answer of the check is not kept between commands, so it is asked again at every
        // start: choosing 1107 and then 1108 calls it twice, and the second export can be refused
        // after the first one went through.
        if ((tf_export_check)(s, 2))
            (tf_export_run)(s, 3);
    }},
    {1109, [](AppState* s) {
        // The two values of 2 are unrelated: the first is the argument of the check, shared with
        // the neighbouring rows, the second selects this row's export. Changing one does not call
        // for changing the other.
        if ((tf_export_check)(s, 2))
            (tf_export_run)(s, 2);
    }},
    {1111, [](AppState* s) {
        // Past the same check, this row leaves the common tf_export_run and calls a handler of its
        // own, which gets the command number. That number repeats the key of the row and must be
        // changed along with it.
        if ((tf_export_check)(s, 2))
            (cmd_bned_file_export_plate_drills)(s, 1111);
    }},
    {1115, [](AppState* s) { (cmd_bned_file_drill_calculation_aid)(s); }},
    {1118, [](AppState* s) {
        // The check stands before the choice, so after a refusal the choosing handler is not
        // called at all. The counterpart with check value 1 is row 1150.
        if ((tf_export_check)(s, 2))
            (cmd_bn_export_choose)(s);
    }},
    {1119, [](AppState* s) { (cmd_bned_file_test_point_to_gerber)(s); }},
    {1120, [](AppState* s) { (cmd_nc_tool_table_dialog)(s, "Test Fixture Drill Tools"); }},
    {1121, [](AppState* s) { (cmd_bned_info_find_unprobed_test_points)(s); }},
    {1122, [](AppState* s) {
        // The export argument 10 is also used by row 1163, there behind a check with 1. What
        // separates the two rows is the check value alone, so it must not be unified when the rows
        // are compared or copied.
        if ((tf_export_check)(s, 3))
            (tf_export_run)(s, 10);
    }},
    {1123, [](AppState* s) {
        // Pairs with row 1164 in the same way: export argument 11 in both, check value 3 here and
        // 1 there. These two rows and their partners are the places where one export argument
        // appears under two check values.
        if ((tf_export_check)(s, 3))
            (tf_export_run)(s, 11);
    }},
    {1124, [](AppState* s) { (cmd_bn_delete_all)(s, 10644); }},
    {1125, [](AppState* s) { (cmd_bn_delete_all)(s, 10645); }},
    {1126, [](AppState* s) { (cmd_bn_delete_all)(s, 10646); }},
    {1127, [](AppState* s) { (cmd_bn_delete_all)(s, 10647); }},
    {1131, [](AppState* s) { (cmd_bned_view_fixture_extent)(s); }},
    {1150, [](AppState* s) {
        // Opens the group with check value 1. As in row 1118, a choosing handler follows the check
        // instead of tf_export_run with a fixed argument, so the export is not settled by the
        // table here.
        if ((tf_export_check)(s, 1))
            (cmd_fp_export_choose)(s);
    }},
    {1151, [](AppState* s) { (cmd_fped_edit_delete_all_alignment_pins)(s); }},
    {1152, [](AppState* s) { (cmd_fped_edit_delete_all_test_points)(s); }},
    {1157, [](AppState* s) { (cmd_fped_file_new)(s); }},
    {1158, [](AppState* s) { (cmd_fped_file_create_test_points)(s); }},
    {1159, [](AppState* s) {
        // While the check and the export run, 1159 is the current command and also the help
        // context, both set by cmd_start before the event. finish puts both back to 0, so neither
        // function has to restore them.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 5);
    }},
    {1160, [](AppState* s) {
        // A refusal comes too late to keep the command that ran before: 1160 is not transparent,
        // so cmd_start has sent event 3 to the running command and reset the selection mode before
        // the check is asked.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 7);
    }},
    {1161, [](AppState* s) {
        // Runs once per start: a click or Escape that arrives while 1161 is still current brings
        // event 1 or 4, and cmd_route asks the second switch for event 0 only. That is why the
        // rows of this table need no event test of their own.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 1);
    }},
    {1162, [](AppState* s) {
        // Neither a refusal nor the outcome of the export reaches the caller of the event. The row
        // returns nothing, and cmd_route answers with the result of the first switch, which is 0
        // for 1162 in every case.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 6);
    }},
    {1163, [](AppState* s) {
        // Same export argument as row 1122, but reached through check value 1. Both rows call the
        // same function with the same value, so a change to what 10 does in tf_export_run affects
        // both commands.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 10);
    }},
    {1164, [](AppState* s) {
        // The export argument cannot be computed from the command number: 1159 to 1164 map to 5,
        // 7, 1, 6, 10 and 11 in that order. The table is the place that holds this mapping, so the
        // values must be kept when rows are moved or renumbered.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 11);
    }},
    {1165, [](AppState* s) { (cmd_fped_file_test_point_attribs_colors)(s); }},
    {1166, [](AppState* s) { (cmd_fped_file_test_point_attribs_size)(s); }},
    {1167, [](AppState* s) { (cmd_bned_file_test_point_to_gerber)(s); }},
    {1170, [](AppState* s) {
        // Once finished, 1170 is remembered for the middle button. A repeat goes through cmd_start
        // and event 0 like a menu choice, so the check is asked again before the export and the
        // repeat cannot get past it.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 12);
    }},
    {1171, [](AppState* s) {
        // Export arguments 12 and 13 are used with check value 1 only, in this row and in 1170,
        // while 10 and 11 also appear behind check value 3.
        if ((tf_export_check)(s, 1))
            (tf_export_run)(s, 13);
    }},
    {1216, [](AppState* s) { (nc_toggle_compensation_view)(s); }},
    {1217, [](AppState* s) { (cmd_nc_view_path_direction)(s); }},
    {1226, [](AppState* s) { (cmd_report_nctool)(s); }},
    {1227, [](AppState* s) { (cmd_nced_utilities_gerber_to_drill)(s); }},
    {1228, [](AppState* s) { (cmd_nced_utilities_gerber_to_mill)(s); }},
    {1229, [](AppState* s) { (cmd_nced_utilities_nc_data_to_gerber)(s); }},
    {1235, [](AppState* s) { (cmd_nc_set_sr_image_order)(s); }},
    {1236, [](AppState* s) { (cmd_analysis_check_mill)(s); }},
    {1237, [](AppState* s) { (cmd_analysis_check_drill)(s); }},
    {1239, [](AppState* s) { (cmd_nc_tool_table_dialog)(s, nullptr); }},
    {1240, [](AppState* s) { (cmd_nced_tables_delete_nc_tool_table)(s); }},
    {1241, [](AppState* s) { (cmd_nced_tables_assign_tool_table_to_layer)(s); }},
    {1242, [](AppState* s) { (cmd_nc_table_select)(s, 0); }},
    {1243, [](AppState* s) { (cmd_nc_table_select)(s, 1); }},
    {1244, [](AppState* s) { (cmd_nc_table_select)(s, 2); }},
    {1245, [](AppState* s) { (cmd_nc_table_select)(s, 3); }},
    {1246, [](AppState* s) { (cmd_nc_table_select)(s, 4); }},
    {1247, [](AppState* s) { (cmd_nc_table_select)(s, 5); }},
    {1248, [](AppState* s) { (cmd_nc_table_more)(s); }},
    {1250, [](AppState* s) { (cmd_nced_edit_add_nc_data_layers)(s); }},
    {1258, [](AppState* s) { (cmd_nced_info_show_set_park_locations)(s); }},
    {1259, [](AppState* s) { (err_show_panel)(s, 5); }},
    {1263, [](AppState* s) { (cmd_tables_nc_tool_tables)(s); }},
    {1265, [](AppState* s) { (cmd_nc_change_explode_sr)(s); }},
    {1266, [](AppState* s) { (cmd_nc_change_explode_merge)(s); }},
    {1277, [](AppState* s) { (err_show_panel)(s, 6); }},
    {1410, [](AppState* s) { (cmd_symbol_drill_size_dialog)(s, 0); }},
    {1411, [](AppState* s) { (cmd_symbol_drill_size_dialog)(s, 1); }},
};
// clang-format on

const int cmd_switch_a_count = static_cast<int>(sizeof cmd_switch_a_bindings / sizeof cmd_switch_a_bindings[0]);
// Taken from the array itself, so a new row is counted without further change and the table needs
// no closing row. This works only where the full definition is visible, which is why the counts
// stand next to the tables. cmd_switch_b hands the count to its search as the upper bound, and a
// count kept by hand could hide the last rows or read past the end.
const int cmd_switch_b_count = static_cast<int>(sizeof cmd_switch_b_bindings / sizeof cmd_switch_b_bindings[0]);
