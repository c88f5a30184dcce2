// Tool-bar help: while it is on, resting the mouse on a control of the
// command toolbar (or a button of the status bar) shows a one-line help text
// in the main window's title. The switch is command 417 and is remembered
// under "ViewSettings" / "HelpButtonState" in the settings file.
#include "frame/frame.h"
#include "frame/hover_help.h"
#include "frame/plat_all.h"

#include <iterator>

using namespace plat;

namespace {

constexpr int kToolbarHelpMenuToolbarHelp = 417;

// Toolbar controls and the string-table ids of their help texts.
const HoverRow kToolbarHelp[] = {
    {1104, 1100}, {1105, 1101}, {1134, 1154}, {1106, 1105}, {1144, 1161}, {1103, 1109}, {1110, 1116},
    {1184, 1205}, {1111, 1117}, {1112, 1118}, {1113, 1119}, {1114, 1122}, {1115, 1123}, {1116, 1124},
    {1118, 1126}, {1121, 1129}, {1122, 1130}, {1124, 1141}, {1125, 1142}, {1126, 1143}, {1193, 1221},
    {1194, 1222}, {1127, 1144}, {1128, 1145}, {1130, 1148}, {1131, 1149}, {1132, 1151}, {1135, 1155},
    {1137, 1156}, {1140, 1157}, {1142, 1158}, {1138, 1159}, {1154, 1159}, {1143, 1160}, {1146, 1171},
    {1153, 1162}, {1129, 1204}, {1157, 1207}, {1158, 1208}, {1159, 1209}, {1160, 1210}, {1161, 1211},
    {1162, 1212}, {1171, 1213}, {1172, 1214}, {1173, 1215}, {1174, 1216}, {1175, 1217}, {1178, 1218},
    {1177, 1219}, {1179, 1220}, {1197, 1223}, {1198, 1224}, {1199, 1225}, {1200, 1228}, {1201, 1229},
    {1206, 1235}, {1207, 1236}, {1203, 1230}, {1204, 1231}, {1205, 1232}, {1209, 1237}, {1211, 1238},
    {1213, 1239}, {1215, 1240}, {1217, 1241}, {1218, 1242}, {1219, 1243}, {1220, 1244}, {1221, 1245},
    {1223, 1246}, {1224, 1247}, {1225, 1248}, {1230, 1248},
};

}  // namespace

int ui_toolbar_exists(AppState* s)
{
    return s && s->window && s->window->toolbar ? 1 : 0;
}

void toolbar_help_install(AppState* s, HWND toolbar)
{
    hover_install(&g_toolbar_hover, toolbar, s->window->main, kToolbarHelp, int(std::size(kToolbarHelp)));
}

void toolbar_help_remove()
{
    hover_remove(&g_toolbar_hover);
}

void ui_toolbar_help_on(AppState* s)
{
    if (s->settings->toolbar_help)
        return;
    if (ui_toolbar_exists(s))
        toolbar_help_install(s, s->window->toolbar);
    s->settings->toolbar_help = 1;
    ui_menu_check(s, kToolbarHelpMenuToolbarHelp);
    ui_statbar_help_on(s);
}

void ui_toolbar_help_off(AppState* s)
{
    if (!s->settings->toolbar_help)
        return;
    toolbar_help_remove();
    s->settings->toolbar_help = 0;
    ui_menu_uncheck(s, kToolbarHelpMenuToolbarHelp);
    ui_statbar_help_off(s);
}

int ui_toolbar_help_state(AppState* s)
{
    return s && s->settings && s->settings->toolbar_help ? 1 : 0;
}

void ui_toolbar_help_load(AppState* s)
{
    char value[16];
    ini_read("ViewSettings", "HelpButtonState", "On", value, sizeof value);
    if (str_icompare(value, "Off") == 0)
        ui_toolbar_help_off(s);
    else
        ui_toolbar_help_on(s);
}

int cmd_toolbar_help(AppState* s)
{
    if (s->settings->toolbar_help) {
        ui_toolbar_help_off(s);
        ini_write("ViewSettings", "HelpButtonState", "Off");
    } else {
        ui_toolbar_help_on(s);
        ini_write("ViewSettings", "HelpButtonState", "On");
    }
    return 1;
}
