// Dialog templates of the frame's services: the show-again and timed message
// boxes, the banner and its logo bitmap, the Graphics Off box, the progress meters, the status
// bar, the status-cancel window, the macro suspend dialog, the Add Wire
// question, and the Setup File Extensions and Setup Paths dialogs.
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate make(const char* name, const char* caption, int cx, int cy, DWORD style = 0)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    if (style)
        t.style = style;
    return t;
}

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DialogTemplate zem_message_box()
{
    DialogTemplate t = make("ZemMessageBox", "", 358, 61);
    t.font = "Arial";
    t.items = {
        res_item(1005, "STATIC", "", 5, 5, 20, 20, SS_BLACKFRAME, WS_VISIBLE),
        res_item(1000, "STATIC", "", 30, 5, 323, 8),
        res_item(1002, "BUTTON", "OK", 90, 42, 55, 14, kDefPush),
        res_item(1003, "BUTTON", "", 150, 42, 55, 14, kPush),
        res_item(1004, "BUTTON", "", 210, 42, 55, 14, kPush),
        res_item(1001, "BUTTON", "Show this message again", 5, 28, 120, 10, BS_CHECKBOX | WS_TABSTOP),
    };
    return t;
}

DialogTemplate timed_message_box()
{
    DialogTemplate t = make("tMessageBox", "", 358, 45);
    t.font = "Arial";
    t.items = {
        res_item(1000, "STATIC", "", 5, 5, 20, 20, SS_BLACKFRAME, WS_VISIBLE),
        res_item(1001, "STATIC", "", 30, 5, 323, 8),
        res_item(1002, "BUTTON", "OK", 130, 26, 30, 14, kDefPush),
        res_item(1003, "BUTTON", "", 165, 26, 30, 14, kPush),
        res_item(1004, "BUTTON", "", 200, 26, 30, 14, kPush),
        res_item(1005, "STATIC", "", 5, 35, 16, 8),
    };
    return t;
}

DialogTemplate banner()
{
    DialogTemplate t = make("BannerDlg", "", 200, 120);
    t.items = {
        res_item(1001, "STATIC", "", 10, 10, 180, 60, SS_BLACKFRAME),
        res_item(1002, "STATIC", "", 10, 76, 180, 10, SS_CENTER),
        res_item(1003, "STATIC", "", 10, 88, 180, 10, SS_CENTER),
        res_item(1004, "BUTTON", "OK", 75, 102, 50, 14, kDefPush),
    };
    return t;
}

DialogTemplate graphics_off()
{
    DialogTemplate t = make("GroffDlgBox", "Graphics Off", 90, 24, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    t.items = {res_item(-1, "STATIC", "G key toggles", 5, 8, 80, 10)};
    return t;
}

DialogTemplate meter(const char* name, bool cancel)
{
    DialogTemplate t = make(name, "", 302, 18, WS_POPUP | WS_BORDER);
    int text_w = cancel ? 140 : 170, pct_x = cancel ? 145 : 175, bar_x = cancel ? 164 : 194;
    t.items = {
        res_item(1002, "STATIC", "", 1, 5, text_w, 8, SS_LEFTNOWORDWRAP),
        res_item(1001, "STATIC", "", pct_x, 5, 18, 8),
        res_item(1000, "STATIC", "", bar_x, 4, 106, 10, SS_BLACKFRAME),
    };
    if (cancel)
        t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 271, 2, 30, 14, kPush));
    return t;
}

DialogTemplate status_bar()
{
    DialogTemplate t = make("STATBAR_DLG", "", 442, 15, WS_CHILD | WS_VISIBLE);
    constexpr DWORD kToggle = BS_OWNERDRAW;
    t.items = {
        res_item(1107, "BUTTON", "", 3, 1, 85, 12, kPush),
        res_item(1104, "STATIC", "inches", 90, 3, 20, 8),
        res_item(1106, "EDIT", "", 112, 1, 257, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER),
        res_item(1310, "BUTTON", "Z", 375, 1, 12, 12, kToggle),
        res_item(1311, "BUTTON", "S", 388, 1, 12, 12, kToggle),
        res_item(1312, "BUTTON", "V", 401, 1, 12, 12, kToggle),
        res_item(1313, "BUTTON", "T", 414, 1, 12, 12, kToggle),
        res_item(1314, "BUTTON", "H", 427, 1, 12, 12, kToggle),
    };
    return t;
}

DialogTemplate status_cancel()
{
    DialogTemplate t = make("StatusCancelDlg", "Satus", 120, 30, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    t.items = {res_item(IDCANCEL, "BUTTON", "Cancel", 35, 8, 50, 14, kDefPush)};
    return t;
}

DialogTemplate suspend()
{
    DialogTemplate t = make("SuspendDlg", "Macro suspended...", 140, 40, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    t.items = {
        res_item(2000, "STATIC", "", 10, 5, 120, 8),
        res_item(1998, "BUTTON", "Resume", 20, 20, 45, 14, kDefPush),
        res_item(1999, "BUTTON", "End Macro", 75, 20, 45, 14, kPush),
    };
    return t;
}

DialogTemplate file_extensions()
{
    struct Field {
        int kind;
        const char* label;
    };
    static const Field kFields[] = {
        {1000, "Design"},          {1001, "Gerber"},          {1002, "Drill data"},     {1003, "Mill data"},
        {1004, "DRC data"},        {1005, "Netlist"},         {1006, "Info report"},    {1007, "Error log"},
        {1008, "Script"},          {1009, "Pen plotter"},     {1010, "Cap library"},    {1011, "Fp library"},
        {1012, "IPC"},             {1013, "Aperture list"},   {1014, "Qesh Design"},    {1015, "Edit Pattern"},
        {1016, "Qesh Lib"},        {1017, "Mill Tool Table"}, {1018, "Drill Tool Table"}, {1019, "Mill/Drill Hdr"},
        {1042, "Mill Tabs"},       {1043, "NC Tool Table"},   {1044, "Part to Part"},
    };
    DialogTemplate t = make("FEXT_DLG", "Setup File Extensions", 250, 170);
    int i = 0;
    for (const Field& f : kFields) {
        int col = i / 12, row = i % 12;
        t.items.push_back(res_item(-1, "STATIC", f.label, 8 + col * 120, 8 + row * 12, 70, 8));
        t.items.push_back(res_item(f.kind, "EDIT", "", 80 + col * 120, 6 + row * 12, 30, 11, kEdit));
        ++i;
    }
    t.items.push_back(res_item(1998, "BUTTON", "OK", 30, 152, 50, 14, kDefPush));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 100, 152, 50, 14, kPush));
    t.items.push_back(res_item(1046, "BUTTON", "Apply", 170, 152, 50, 14, kPush));
    return t;
}

DialogTemplate merge_nets()
{
    DialogTemplate t = make("MERGE_NET_DLG", "Add Wire", 160, 70);
    t.items = {
        res_item(-1, "STATIC", "Merge nets into:", 8, 6, 140, 8),
        res_item(1000, "BUTTON", "", 16, 18, 130, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1001, "BUTTON", "", 16, 30, 130, 10, BS_AUTORADIOBUTTON),
        res_item(IDOK, "BUTTON", "OK", 25, 48, 50, 14, kDefPush),
        res_item(IDCANCEL, "BUTTON", "Cancel", 85, 48, 50, 14, kPush),
    };
    return t;
}

DialogTemplate setup_paths()
{
    static const char* const kLabels[] = {"Aperture List...", "ARL Files...",          "Import...",
                                          "Export...",        "Macro Library...",      "Cap Library...",
                                          "Footprint Library...", "Symbol Library...", "CAD Files...",
                                          "Autocad Fonts..."};
    DialogTemplate t = make("PATH_DLG", "Setup Paths", 300, 170);
    for (int i = 0; i < 10; ++i) {
        int button = i < 9 ? 2001 + i : 2011;
        t.items.push_back(res_item(button, "BUTTON", kLabels[i], 8, 6 + i * 14, 80, 12, kPush));
        t.items.push_back(res_item(1001 + i, "EDIT", "", 94, 6 + i * 14, 198, 12, kEdit));
    }
    t.items.push_back(res_item(3001, "BUTTON", "OK", 60, 150, 50, 14, kDefPush));
    t.items.push_back(res_item(3002, "BUTTON", "Cancel", 125, 150, 50, 14, kPush));
    t.items.push_back(res_item(3003, "BUTTON", "Apply", 190, 150, 50, 14, kPush));
    return t;
}

// The banner's logo, 120 x 40: a blue field shading lighter to the right
// with a white band across it (pixels blue, green, red, unused).
DialogTemplate snap_style()
{
    DialogTemplate t = make("SNAP_DLG", "Snap Style", 140, 70);
    t.items = {
        res_item(-1, "STATIC", "Snap size", 8, 8, 50, 8),
        res_item(1001, "EDIT", "", 62, 6, 40, 12, kEdit),
        res_item(1000, "BUTTON", "Snap object", 8, 24, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 12, 46, 50, 14, kDefPush),
        res_item(1999, "BUTTON", "Cancel", 76, 46, 50, 14, kPush),
    };
    return t;
}

DialogTemplate plotter_setup()
{
    constexpr DWORD kCheck = BS_CHECKBOX | WS_TABSTOP;
    constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
    DialogTemplate t = make("PLTSETUP_DLG", "Gerber Plotter Setup", 300, 190);
    t.items = {
        res_item(-1, "BUTTON", "Import", 4, 4, 144, 160, BS_GROUPBOX),
        res_item(-1, "STATIC", "End of block character", 10, 16, 90, 8),
        res_item(1000, "EDIT", "", 104, 14, 20, 12, kEdit),
        res_item(1001, "BUTTON", "Non-Modal", 10, 32, 60, 10, kRadio),
        res_item(1002, "BUTTON", "Modal", 76, 32, 60, 10, kRadio),
        res_item(-1, "STATIC", "Interpolated arc if no G74/G75", 10, 46, 130, 8),
        res_item(1003, "BUTTON", "Quadrant", 10, 58, 60, 10, kRadio),
        res_item(1004, "BUTTON", "360 Degrees", 76, 58, 64, 10, kRadio),
        res_item(1005, "BUTTON", "Default photo expose mode on", 10, 74, 134, 10, kCheck),
        res_item(1006, "BUTTON", "Ignore arcs with same start/end points", 10, 90, 134, 10, kCheck),
        res_item(-1, "STATIC", "Default Image Polarity", 10, 106, 130, 8),
        res_item(1007, "BUTTON", "Clear", 10, 118, 60, 10, kRadio),
        res_item(1008, "BUTTON", "Dark", 76, 118, 60, 10, kRadio),
        res_item(-1, "BUTTON", "Export", 152, 4, 144, 160, BS_GROUPBOX),
        res_item(-1, "STATIC", "End of block character", 158, 16, 90, 8),
        res_item(1010, "EDIT", "", 252, 14, 20, 12, kEdit),
        res_item(1011, "BUTTON", "Non-Modal", 158, 32, 60, 10, kRadio),
        res_item(1012, "BUTTON", "Modal", 224, 32, 60, 10, kRadio),
        res_item(1013, "BUTTON", "Use photo expose mode", 158, 48, 134, 10, kCheck),
        res_item(1014, "BUTTON", "Include carriage returns", 158, 64, 134, 10, kCheck),
        res_item(1015, "BUTTON", "Include header comments", 158, 80, 134, 10, kCheck),
        res_item(1016, "BUTTON", "Use Step and Repeat", 158, 96, 134, 10, kCheck),
        res_item(1998, "BUTTON", "OK", 90, 170, 50, 14, kDefPush),
        res_item(1999, "BUTTON", "Cancel", 160, 170, 50, 14, kPush),
    };
    return t;
}

DialogTemplate preferences()
{
    constexpr DWORD kCheck = BS_CHECKBOX | WS_TABSTOP;
    constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
    DialogTemplate t = make("PREF_DLG", "Setup Preferences", 260, 170);
    t.items = {
        res_item(1002, "BUTTON", "Undo enabled", 8, 8, 120, 10, kCheck),
        res_item(1900, "BUTTON", "Create backup file", 8, 22, 120, 10, kCheck),
        res_item(1001, "BUTTON", "Auto Backup", 8, 36, 60, 10, kCheck),
        res_item(-1, "STATIC", "Time Interval", 72, 37, 50, 8),
        res_item(1000, "EDIT", "", 124, 35, 30, 12, kEdit),
        res_item(-1, "STATIC", "Min", 158, 37, 20, 8),
        res_item(1003, "BUTTON", "Use C/R on Export IPC ", 8, 52, 120, 10, kCheck),
        res_item(1013, "BUTTON", "Refresh fonts on open", 8, 66, 120, 10, kCheck),
        res_item(1026, "BUTTON", "Explode Customs To Polygons", 8, 82, 130, 10, kRadio),
        res_item(1027, "BUTTON", "Explode Customs To Intrinsics", 8, 96, 130, 10, kRadio),
        res_item(1020, "BUTTON", "Editor...", 8, 114, 50, 14, kPush),
        res_item(1014, "EDIT", "", 62, 115, 190, 12, kEdit),
        // no default button: Enter gives command 1, which moves on
        res_item(1998, "BUTTON", "OK", 70, 148, 50, 14, kPush),
        res_item(1999, "BUTTON", "Cancel", 140, 148, 50, 14, kPush),
    };
    return t;
}

DialogTemplate panoramic()
{
    DialogTemplate t = make("PAN_DLG", "Panoramic", 64, 46, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.items = {res_item(1000, "STATIC", "", 0, 0, 64, 46, SS_BLACKFRAME)};
    return t;
}

DialogTemplate about_box()
{
    DialogTemplate t = make("ABOUT_DLG", "", 180, 80);
    t.items = {
        res_item(-1, "STATIC", "", 8, 8, 20, 20, SS_ICON),
        res_item(1000, "STATIC", "", 36, 10, 136, 8),
        res_item(1001, "STATIC", "", 36, 22, 136, 8),
        res_item(1, "BUTTON", "OK", 65, 58, 50, 14, kDefPush),
    };
    return t;
}

void register_logo()
{
    constexpr int kW = 120, kH = 40;
    std::vector<BYTE> px(std::size_t(kW * kH * 4));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            BYTE* p = &px[std::size_t((y * kW + x) * 4)];
            bool band = y >= 17 && y < 23;
            p[0] = band ? 255 : BYTE(128 + x);
            p[1] = band ? 255 : BYTE(40 + x / 2);
            p[2] = band ? 255 : BYTE(20);
            p[3] = 0;
        }
    register_bitmap("LogoBMP", kW, kH, std::move(px));
}

}  // namespace

void res_register_service_templates()
{
    register_logo();
    register_dialog_template(zem_message_box());
    register_dialog_template(timed_message_box());
    register_dialog_template(banner());
    register_dialog_template(graphics_off());
    register_dialog_template(meter("MeterDlgBox", true));
    register_dialog_template(meter("MeterNoCancelDlgBox", false));
    register_dialog_template(status_bar());
    register_dialog_template(status_cancel());
    register_dialog_template(suspend());
    register_dialog_template(file_extensions());
    register_dialog_template(setup_paths());
    register_dialog_template(merge_nets());
    register_dialog_template(snap_style());
    register_dialog_template(plotter_setup());
    register_dialog_template(preferences());
    register_dialog_template(panoramic());
    register_dialog_template(about_box());
}
