// The program's string table: numbered texts the frame shows (the editors'
// names in the window title, the hover help of the toolbar and status bar).
#include "frame/frame.h"

namespace {

struct StringRow {
    int id;
    const char* text;
};

const StringRow kStrings[] = {
    {1, "Part Editor"},
    {2, "Custom Aperture Editor"},
    {8, "Flying Probe Editor"},
    {9, "Bed Of Nails Editor"},
    {11, "NC Editor"},
    {17, "Panel Editor"},
    {18, "Symbol Editor"},
    // hover help of the status bar and the toolbar
    {1100, "Currently active Layer. Hot Key = L"},
    {1101, "Currently active Dcode. Hot Key = D"},
    {1105, "Ortho Angle Lock: 45,90 or 0(off), Hot Key = O"},
    {1107, "Coordinate Readout. Click to input value"},
    {1109, "Display Grid. Click to change or use pulldown"},
    {1110, "Snap to Grid. Hot Key = S"},
    {1111, "Grid visibility. Hot Key = V"},
    {1112, "Object Snap. Hot Key = Z"},
    {1116, "Mirror Axis. Push to change"},
    {1117, "Rotation Angle. Click to change or use pull down"},
    {1118, "Number of copies to make. Click to change"},
    {1119, "Copy data to another layer. Select data first, then push to select layer"},
    {1122, "Move data to another layer. Select data first, then push to select layer"},
    {1123, "Polarity of added data"},
    {1124, "End Cap shape, Round or no end cap"},
    {1126, "Width of data to be added"},
    {1129, "Next pin number in pin sequence"},
    {1130, "Current Net name. Click to change net name"},
    {1141, "Toggles automatic inline pin detection mode"},
    {1142, "Checked = Draws are selectable"},
    {1143, "Checked = Flashes are selectable"},
    {1144, "Push to add previous selection group to the current group"},
    {1145, "Push to enter a dcode filter"},
    {1148, "Checked = Vias are selectable"},
    {1149, "Checked = Components (parts) are selectable"},
    {1151, "Sets the pin type to SMT or Through"},
    {1154, "Currently Active Padstack or Via"},
    {1155, "Push to TURN part 90 degrees"},
    {1156, "Push to MIRROR part"},
    {1157, "Type in reference designator"},
    {1158, "Type in device name"},
    {1159, "To Select another Part"},
    {1160, "Cancel this command"},
    {1161, "Text Style Settings. Push to change"},
    {1162, "Push to add all selectable objects to the current selection group"},
    {1171, "Rename Pattern Names"},
    // hover help of the layer bar
    {1200, "Left button sets active layer. Right button sets top layer"},
    {1201, "DRAW Color: Left button = On/Off. Right button = Color"},
    {1202, "FLASH Color: Left button = On/Off. Right button = Color"},
    {1204, "Checked = Only Single layer pads and SMT pins selected as flashes"},
    {1205, "Select how segmented arcs are converted to true arcs"},
    {1207, "Push to create test points"},
    {1208, "Push to select tester format to export"},
    {1209, "Push to set test point creation filter"},
    {1210, "Select to add top alignment pin"},
    {1211, "Select to add bottom alignment pin"},
    {1212, "Select to add thru alignment pin"},
    {1213, "Push to configure fixture, test probes, stiffeners, and drills"},
    {1214, "Push to generate test points"},
    {1215, "Push to place test probes on test points"},
    {1216, "Push to check for probe collision and plate breakout"},
    {1217, "Push to generate plate drills"},
    {1218, "Push to select tester format to export"},
    {1219, "Push to change display settings of fixture and test points"},
    {1220, "Select various stiffeners to add"},
    {1221, "Checked = Drill data selectable"},
    {1222, "Checked = Mill data selectable"},
    {1223, "Add Mill Path Line"},
    {1224, "Add Mill Path Arc"},
    {1225, "Arc tangential to entry/exit"},
    {1228, "Insert before path"},
    {1229, "Insert after path"},
    {1230, "Operator message text"},
    {1231, "Add Plated Drill Hit"},
    {1232, "Add Unplated Drill Hit"},
    {1233, "Transparency mode. Hotkey = T"},
    {1234, "Hilight Active Dcode.  Hotkey = H"},
    {1235, "Selected Drill Hit becomes first"},
    {1236, "Selected Drill Hit becomes last"},
    {1237, "Distance to chamfer back from the vertex"},
    {1238, "Fillet arc radius"},
    {1239, "Minimum angle at vertex to qualify for chamfer/fillet"},
    {1240, "Maximum angle at vertex to qualify for chamfer/fillet"},
    {1241, "Display Panel Settings dialog"},
    {1242, "Display Panel Create/Edit dialog"},
    {1243, "Display Vent dialog"},
    {1244, "Return to the CAM Editor"},
    {1245, "Size Specification for Drill"},
    {1246, "Size Specifications for Drill Sequence"},
    {1247, "Layer(s) on which data exists"},
    {1248, "Return to the Panel Editor"},
};

}  // namespace

int res_string(int id, char* out, int size)
{
    for (const StringRow& row : kStrings)
        if (row.id == id) {
            str_copy_n(out, row.text, size);
            return str_length(out);
        }
    if (out && size > 0)
        out[0] = '\0';
    return 0;
}
