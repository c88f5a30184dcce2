// File kinds 1000..1045: each names a sort of file the user picks, with a
// description, a default extension and the current extension the file
// dialogs use (extensions without the dot, at most 4 characters). Also the
// dialog filter built from a kind, the path slot a kind starts in, and the
// Setup File Extensions dialog (FEXT_DLG, command 164).
#include "frame/frame.h"
#include "frame/plat_all.h"

#include <cctype>
#include <cstring>

using namespace plat;

namespace {

constexpr int kKinds = kFileKindLast - kFileKindFirst + 1;  // 46
constexpr int kDescriptionSize = 40;
constexpr int kExtSize = 5;

struct KindTable {
    char description[kKinds][kDescriptionSize];
    char default_ext[kKinds][kExtSize];
    char current_ext[kKinds][kExtSize];
};
KindTable g_kinds;

struct KindRow {
    int kind;
    const char* description;
    const char* ext;
};

const KindRow kKindRows[] = {
    {1000, "Design Files", "cam"},          {1001, "Gerber Files", "gbr"},
    {1002, "Drill Files", "drl"},           {1003, "Mill Files", "rou"},
    {1004, "DRC Report Files", "drc"},      {1005, "Netlist Files", "net"},
    {1006, "Info Report Files", "rpt"},     {1007, "Error Report Files", "err"},
    {1008, "Script Files", "scr"},          {1009, "Pen Plotter Files", "hpg"},
    {1010, "CAP Library Files", "clb"},     {1011, "Part Library Files", "plb"},
    {1012, "IPC Data Files", "ipc"},        {1013, "Aper List Files", "gap"},
    {1014, "Qesh Design Files", "dsn"},     {1015, "Filling Patterns", "pat"},
    {1016, "Qesh Library Files", "lib"},    {1017, "Milling Table", "mtb"},
    {1018, "Drill Table", "dtb"},           {1019, "Drill/Mill Header Files", "hdr"},
    {1020, "P-CAD PDIF Files", "pdf"},      {1021, "PADS Files", "asc"},
    {1022, "PowerPCB Files", "asc"},        {1023, "PowerPCB 2.1 Files", "asc"},
    {1024, "PowerPCB 3.0 Files", "asc"},    {1025, "Zuken-Redac Files", "paf"},
    {1026, "Mentor Files", "*"},            {1027, "Cadence Files", "*"},
    {1028, "Protel Files", "*"},            {1029, "Tango-Pro Files", "pcb"},
    {1030, "ACCEL EDA Files", "pcb"},       {1031, "GenCAD Files", "cad"},
    {1032, "ODB++ Files", "tgz"},           {1033, "Aper Rule Files", "arl"},
    {1034, "AutoCAD DXF Files", "dxf"},     {1035, "Orbotech Backup Files", "orb"},
    {1036, "Barco DPF files", "dpf"},       {1037, "Text Files", "txt"},
    {1039, "Test Fixture Files", "job"},    {1040, "Camtek Job Files", "job"},
    {1041, "TTI Net List Files", "ttu"},    {1042, "Mill Tabs", "tab"},
    {1043, "NC Tool Table", "nct"},         {1044, "DRC Part to Part", "p2p"},
    {1045, "Symbol Library Files", "smb"},
};

// Kinds whose open dialogs list several patterns.
struct PatternRow {
    int kind;
    const char* list;
};
const PatternRow kPatternLists[] = {
    {1000, "CAM;*.PCB"},
    {1001, "GBR;*.PHO;*.LGX;*.LGR;*.X;*.274;*.ART"},
    {1009, "HPG;*.HP;*.HP2;*.PLT;*.HGL"},
    {1025, "PAF;*.CDF"},
    {1032, "ZIP;*.TAZ;*.TGZ;*.GZ;*.Z;*.TAR"},
};

bool in_range(int kind)
{
    return kind >= kFileKindFirst && kind <= kFileKindLast;
}

char* upper(char* s)
{
    for (char* c = s; *c; ++c)
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    return s;
}

char* lower(char* s)
{
    for (char* c = s; *c; ++c)
        *c = char(std::tolower(static_cast<unsigned char>(*c)));
    return s;
}

// The kinds that have a field in FEXT_DLG (the field's id is the kind).
const int kDialogKinds[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                            1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1042, 1043, 1044};
constexpr int kDialogKindCount = int(sizeof kDialogKinds / sizeof kDialogKinds[0]);
char g_shown[kDialogKindCount][4];

void first_word(const char* text, char* out)
{
    while (*text == ' ')
        ++text;
    int n = 0;
    while (text[n] && text[n] != ' ' && n < 3) {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

LRESULT fext_ok(HWND dlg)
{
    AppState* s = app_state_current();
    for (int i = 0; i < kDialogKindCount; ++i) {
        char text[8];
        GetDlgItemText(dlg, kDialogKinds[i], text, sizeof text);
        if (str_compare(text, g_shown[i]) == 0)
            continue;
        cmd_macro_post(s, 10171, kDialogKinds[i], 0, 0, 0, 0, text);
        file_kind_set_ext(kDialogKinds[i], text);
    }
    return ui_dlg_end_command(dlg, 1);
}

LRESULT fext_cancel(HWND dlg)
{
    return ui_dlg_end_command(dlg, 0);
}

LRESULT fext_apply(HWND)
{
    file_kind_reset_ext();
    ui_message_box_style(nullptr, "Extensions Applied", "Extensions", MB_OK | MB_ICONINFORMATION);
    return 1;
}

LRESULT fext_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    static const DialogCommandRow kCommands[] = {
        {IDOK, 0, fext_ok, nullptr, nullptr},      {1998, 0, fext_ok, nullptr, nullptr},
        {IDCANCEL, 0, fext_cancel, nullptr, nullptr}, {1999, 0, fext_cancel, nullptr, nullptr},
        {1046, 0, fext_apply, nullptr, nullptr},   {0, 0, nullptr, nullptr, nullptr},
    };
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        for (int i = 0; i < kDialogKindCount; ++i) {
            SendDlgItemMessage(dlg, kDialogKinds[i], EM_LIMITTEXT, 3, 0);
            first_word(file_kind_default_ext(kDialogKinds[i]), g_shown[i]);
            SetDlgItemText(dlg, kDialogKinds[i], g_shown[i]);
        }
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kCommands, dlg, LOWORD(wp), 0, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

void file_kind_set_description(int kind, const char* text)
{
    if (in_range(kind))
        str_copy_n(g_kinds.description[kind - kFileKindFirst], text ? text : "", kDescriptionSize);
}

const char* file_kind_description(int kind)
{
    return in_range(kind) ? g_kinds.description[kind - kFileKindFirst] : "";
}

void file_kind_set_default_ext(int kind, const char* ext)
{
    if (in_range(kind))
        str_copy_n(g_kinds.default_ext[kind - kFileKindFirst], ext ? ext : "", kExtSize);
}

const char* file_kind_default_ext(int kind)
{
    return in_range(kind) ? g_kinds.default_ext[kind - kFileKindFirst] : "";
}

void file_kind_set_ext(int kind, const char* ext)
{
    if (in_range(kind))
        str_copy_n(g_kinds.current_ext[kind - kFileKindFirst], ext ? ext : "", kExtSize);
}

const char* path_kind_ext(int kind)
{
    // The design kind always answers "cam".
    file_kind_set_ext(1000, "cam");
    return in_range(kind) ? g_kinds.current_ext[kind - kFileKindFirst] : "";
}

void file_kind_reset_ext()
{
    for (int kind = kFileKindFirst; kind <= kFileKindLast; ++kind)
        if (kind != 1038)
            file_kind_set_ext(kind, file_kind_default_ext(kind));
}

void file_kind_init(AppState*)
{
    g_kinds = KindTable{};
    for (const KindRow& row : kKindRows) {
        file_kind_set_description(row.kind, row.description);
        file_kind_set_default_ext(row.kind, row.ext);
    }
    file_kind_reset_ext();
}

const char* file_aperture_list_ext(int format)
{
    const char** table = app_option_tables().aplist_ext;
    if (!table || format < 0 || format > 18)
        return "";
    for (int i = 0; i < format; ++i)
        if (!table[i])
            return "";
    return table[format] ? table[format] : "";
}

int file_kind_filter(int kind, int mode, char* out, int size)
{
    if (!in_range(kind)) {
        str_copy_n(out, "All Files(*.*)|*.*|", size);
    } else {
        char ext[kExtSize];
        str_copy_n(ext, path_kind_ext(kind), kExtSize);
        char ext_upper[kExtSize];
        str_copy_n(ext_upper, ext, kExtSize);
        upper(ext_upper);
        const char* list = nullptr;
        if (mode == 0 || mode == 3)
            for (const PatternRow& row : kPatternLists)
                if (row.kind == kind)
                    list = row.list;
        char patterns[128];
        char patterns_lower[128];
        if (list) {
            if (std::strstr(list, ext_upper))
                str_copy_n(patterns, list, sizeof patterns);
            else
                str_format(patterns, sizeof patterns, "%s;*.%s", ext_upper, list);
            str_copy_n(patterns_lower, patterns, sizeof patterns_lower);
            lower(patterns_lower);
        } else {
            str_copy_n(patterns, ext_upper, sizeof patterns);
            str_copy_n(patterns_lower, ext, sizeof patterns_lower);
        }
        str_format(out, size, "%s(*.%s)|*.%s|All Files(*.*)|*.*|", file_kind_description(kind), patterns,
                   patterns_lower);
    }
    int n = str_length(out);
    char mark = n ? out[n - 1] : '\0';
    for (int i = 0; i < n; ++i)
        if (out[i] == mark)
            out[i] = '\0';
    return n;
}

int file_kind_dir_slot(int kind, int mode)
{
    bool open = mode == 0 || mode == 3;
    switch (kind) {
    case 1001: case 1002: case 1003: case 1009: case 1012:
    case 1032: case 1034: case 1035: case 1036: case 1037:
        return open ? 1003 : 1004;
    case 1008: return 1005;
    case 1010: return 1006;
    case 1011: return 1007;
    case 1013: case 1033: return 1001;
    case 1045: return 1008;
    default:
        return kind >= 1020 && kind <= 1031 ? 1009 : 0;
    }
}

int file_extensions_command(AppState* s)
{
    return ui_dialog_command(s, "SETUP: Files extensions...", "FEXT_DLG", fext_proc);
}
