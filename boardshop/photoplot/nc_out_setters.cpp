// The NC drill and mill output settings as their macro commands set them:
// header and tool description sources and files, the Excellon header and
// tool-description switches, version, T00, tooling offset form, the Sieb &
// Meyer feed rate, step-and-repeat order, the board-level origin offsets,
// the mill command options and the extra mill line. The mill output command
// stores the path as the layer's file name and runs the NC mill writer.
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "photoplot/photoplot.h"

namespace {

// The seven per-slot tool options, in the order the NC writers read them.
enum NcsToolOption { kNcsDetect, kNcsAtc, kNcsPlunge, kNcsRetract, kNcsSpindle, kNcsMaxHits, kNcsDecimals };

constexpr int kNcsNameMax = 260;
constexpr int kNcsAddLineMax = 79;

OutputOptions* ncs_options(AppState* app) { return app && app->settings ? &app->settings->output : nullptr; }

// stores value into *word; the design is modified when it changed
int ncs_store(AppState* app, std::int32_t* word, std::int32_t value)
{
    if (*word != value) {
        *word = value;
        app_mark_modified(app);
    }
    return 1;
}

int ncs_tool_option(AppState* app, int mill, int option, int value)
{
    OutputOptions* o = ncs_options(app);
    if (!o)
        return 0;
    return ncs_store(app, mill ? &o->mill_tool[option] : &o->drill_tool[option], value);
}

// a file name of at most 260 characters; no text clears it
int ncs_store_name(AppState* app, char* name, const char* text)
{
    char value[kNcsNameMax + 1] = "";
    if (text)
        str_copy_n(value, text, int(sizeof value));
    if (std::strcmp(name, value) != 0) {
        std::memcpy(name, value, sizeof value);
        if (app)
            app_mark_modified(app);
    }
    return 1;
}

bool ncs_output_ok(int output) { return output == 0 || output == 1; }

// slot 1 drill, 2 mill
bool ncs_slot_ok(int slot) { return slot == 1 || slot == 2; }

}  // namespace

int mc_nc_set_generate_header(AppState* app, int output, int value)
{
    OutputOptions* o = ncs_options(app);
    return o && ncs_output_ok(output) ? ncs_store(app, &o->generate_header[output], value) : 0;
}

int mc_nc_set_generate_tools(AppState* app, int output, int value)
{
    OutputOptions* o = ncs_options(app);
    return o && ncs_output_ok(output) ? ncs_store(app, &o->generate_tools[output], value) : 0;
}

int mc_nc_set_header_file(AppState* app, int output, const char* text)
{
    OutputOptions* o = ncs_options(app);
    return o && ncs_output_ok(output) ? ncs_store_name(app, o->header[output], text) : 0;
}

int mc_nc_set_tool_file(AppState* app, int output, const char* text)
{
    OutputOptions* o = ncs_options(app);
    return o && ncs_output_ok(output) ? ncs_store_name(app, o->tools_file[output], text) : 0;
}

int mc_nc_set_trailer_file(AppState* app, int output, const char* text)
{
    OutputOptions* o = ncs_options(app);
    return o && ncs_output_ok(output) ? ncs_store_name(app, o->trailer_file[output], text) : 0;
}

int mc_nc_set_version(AppState* app, int output, int version)
{
    OutputOptions* o = ncs_options(app);
    if (!o || !ncs_output_ok(output) || version < 1 || version > 8)
        return 0;
    return ncs_store(app, &o->excellon_ver[output], version);
}

int mc_nc_set_t00(AppState* app, int output, int value)
{
    OutputOptions* o = ncs_options(app);
    if (!o || !ncs_output_ok(output))
        return 0;
    return ncs_store(app, &o->excellon_t00[output], value != 0 ? 1 : 0);
}

int mc_nc_exp_drill_detect(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsDetect, value); }
int mc_nc_exp_mill_detect(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsDetect, value); }
int mc_nc_exp_drill_atc(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsAtc, value); }
int mc_nc_exp_mill_atc(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsAtc, value); }
int mc_nc_exp_drilltool_infeed(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsPlunge, value); }
int mc_nc_exp_milltool_infeed(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsPlunge, value); }
int mc_nc_exp_drilltool_retract(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsRetract, value); }
int mc_nc_exp_milltool_retract(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsRetract, value); }
int mc_nc_exp_drilltool_RPMs(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsSpindle, value); }
int mc_nc_exp_milltool_RPMs(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsSpindle, value); }
int mc_nc_exp_drilltool_MaxHits(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsMaxHits, value); }
int mc_nc_exp_drill_Exc_decimals(AppState* app, int value) { return ncs_tool_option(app, 0, kNcsDecimals, value); }
int mc_nc_exp_mill_Exc_decimals(AppState* app, int value) { return ncs_tool_option(app, 1, kNcsDecimals, value); }

int mc_nc_exp_drill_Exc_toolingoffset(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->exc_offset[0], value) : 0;
}

int mc_nc_exp_mill_Exc_toolingoffset(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->exc_offset[1], value) : 0;
}

int mc_nc_exp_mill_SM_feedrate(AppState* app, int length)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->sm_feedrate, length) : 0;
}

int mc_nc_exp_mill_IncludeDrills(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->include_drills, value) : 0;
}

int mc_nc_exp_nc_SR_order(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->nc_sr[0], value) : 0;
}

int mc_nc_exp_nc_use_SR(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->nc_sr[1], value) : 0;
}

// The origin-offset commands set the board-level offset of the slot.
int mc_10473(AppState* app, int slot, int x, int y)
{
    if (!app || !app->settings || !ncs_slot_ok(slot))
        return 0;
    MachineOffset& m = app->settings->offsets_design[slot];
    ncs_store(app, &m.x, x);
    ncs_store(app, &m.y, y);
    return ncs_store(app, &m.number, 1);
}

int mc_10474(AppState* app, int slot)
{
    if (!app || !app->settings || !ncs_slot_ok(slot))
        return 0;
    return ncs_store(app, &app->settings->offsets_design[slot].number, 0);
}

// the fifth mill command option: 1 (command 10469) or 2 (command 10470)
int mc_10469(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    if (!o || (value != 1 && value != 2))
        return 0;
    return ncs_store(app, &o->mill_commands[4], value);
}

int mc_10471(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->mill_commands[3], value) : 0;
}

// 32 or 33 set the second option, 45 or 46 the third; others are ignored
int mc_10472(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    if (!o)
        return 0;
    if (value == 32 || value == 33)
        return ncs_store(app, &o->mill_commands[1], value);
    if (value == 45 || value == 46)
        return ncs_store(app, &o->mill_commands[2], value);
    return 0;
}

int mc_10479(AppState* app, int value)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->mill_commands[0], value) : 0;
}

int mc_10477(AppState* app, const char* text)
{
    OutputOptions* o = ncs_options(app);
    if (!o)
        return 0;
    char line[kNcsAddLineMax + 1] = "";
    if (text)
        str_copy_n(line, text, int(sizeof line));
    if (std::strcmp(o->mill_addline, line) != 0) {
        std::memcpy(o->mill_addline, line, sizeof line);
        app_mark_modified(app);
    }
    return ncs_store(app, &o->mill_addline_on, 1);
}

int mc_10478(AppState* app)
{
    OutputOptions* o = ncs_options(app);
    return o ? ncs_store(app, &o->mill_addline_on, 0) : 0;
}

// "mill_out@" and "millPCB_out@": the path becomes the layer's file name,
// then the NC mill writer writes the layer.
int nc_mill_out(AppState* app, int layer_number, const char* path, int panel)
{
    if (!app || !path)
        return 0;
    if (LayerRec* layer = lyr_find_existing(app->current_list, layer_number))
        lyr_put_file_name(layer, path);
    return nc_export_mill(app, layer_number, path, panel);
}
