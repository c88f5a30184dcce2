// The program's printer set-up: the printer remembered in the "Plotter"
// section and in "plotter.dm" (or the older "devmode.dat"), the Windows print
// set-up dialog over it, the print-time overrides of orientation, paper size
// and bin, the page header flag, the printer device context and the check
// that a printer exists before printing.
#include "display/print/prn.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/commdlg.h"
#include "plat/gdi.h"
#include "plat/memory.h"
#include "plat/msgbox.h"
#include "plat/print.h"
#include "plat/profile.h"

namespace {

// Holds the one printer set-up that the printing code shares, reached through prn_setup_state.
// prn_setup_load fills it from the ini file and the device mode file, falling back to the system's
// default printer; prn_setup_dialog changes it in memory and prn_setup_save writes it out. The
// overrides live beside the device mode, not in it, and are merged into a copy when prn_create_dc
// opens the printer. A single backup lets a caller undo changes. The record owns its device mode
// buffer, so records are copied through prn_setup_copy_record rather than by plain assignment.
const char kPrnSection[] = "Plotter";
const char kPrnFile[] = "plotter.dm";
const char kPrnOldFile[] = "devmode.dat";

// The five words kept beside the record, in the order the dialog's backup
// copies them.
struct PrnSetupWords {
    // kPrinterNoMode in the first three words means no override: the device mode's own value then
    // applies.
    std::int32_t orientation = kPrinterNoMode;
    std::int32_t paper_size = kPrinterNoMode;
    std::int32_t paper_bin = kPrinterNoMode;
    std::int32_t header = 1;
    std::int32_t colour_mode = kPrnColourMode;
};

struct PrnSetupState {
    PrinterSetup rec;
    PrnSetupWords words;
    // Set by prn_setup_load when the printer is known but was not yet saved from here;
    // prn_check_printer then shows the set-up dialog first.
    int never_configured = 0;
};

PrnSetupState& prn_setup_state()
{
    // Runs once, on first use. The zeroed record has empty names and a null mode, which the later
    // drop and copy calls rely on.
    static PrnSetupState s = [] {
        PrnSetupState init;
        std::memset(&init.rec, 0, sizeof init.rec);
        init.rec.mode_size = kPrinterNoMode;
        return init;
    }();
    return s;
}

struct PrnSetupBackup {
    // rec counts only while this is 1; it also tells prn_setup_backup_free whether there is a mode
    // to drop.
    int held = 0;
    PrinterSetup rec;
    PrnSetupWords words;
};
PrnSetupBackup g_prn_setup_backup;

// Integer keys: -32768 when missing or not starting with a digit.
std::int32_t prn_setup_ini_int(const char* key)
{
    char text[32] = {};
    ini_read(kPrnSection, key, "", text, sizeof text);
    // A minus sign is no digit, so "-5" reads as missing, while "12x" reads as 12.
    if (!std::isdigit(static_cast<unsigned char>(text[0])))
        return kPrinterNoMode;
    return std::int32_t(std::atol(text));
}

// The "devices" entry of a device: driver, then its ports; 0 when the system
// does not list the device.
int prn_setup_devices_entry(const char* device, char* entry, int size)
{
    // This early return leaves entry unwritten, which is why callers clear their buffer first.
    if (!device || !*device)
        return 0;
    plat::GetProfileString("devices", device, "", entry, plat::DWORD(size));
    return entry[0] ? 1 : 0;
}

// Field `index` (0 the driver, 1 the first port ...) of a devices entry.
int prn_setup_entry_field(const char* entry, int index, char* out, int size)
{
    // Steps over `index` commas, then copies up to the next one. From "pscript,LPT1:,FILE:" index
    // 1 gives "LPT1:", while index 3 finds no third comma and returns 0 with out untouched. That 0
    // ends the port loop in prn_setup_load.
    const char* p = entry;
    for (int i = 0; i < index; ++i) {
        p = std::strchr(p, ',');
        if (!p)
            return 0;
        ++p;
    }
    const char* end = std::strchr(p, ',');
    int n = int(end ? end - p : long(std::strlen(p)));
    while (n > 0 && *p == ' ') {
        ++p;
        --n;
    }
    std::snprintf(out, std::size_t(size), "%.*s", n, p);
    return 1;
}

void prn_setup_take_orientation(PrnSetupState& s)
{
    // All three overrides are cleared first and only the orientation is taken up again, so paper
    // size and bin follow the device mode from here on.
    s.words.orientation = kPrinterNoMode;
    s.words.paper_size = kPrinterNoMode;
    s.words.paper_bin = kPrinterNoMode;
    // Everything before dmPaperSize is enough, since dmFields and dmOrientation lie ahead of it; a
    // mode that stops there can still be read.
    if (!s.rec.mode || s.rec.mode_size < std::int32_t(offsetof(plat::DEVMODE, dmPaperSize)))
        return;
    plat::DEVMODE dm;
    std::memcpy(static_cast<void*>(&dm), s.rec.mode, std::size_t(offsetof(plat::DEVMODE, dmPaperSize)));
    if (dm.dmFields & plat::DM_ORIENTATION)
        s.words.orientation = dm.dmOrientation;
}

// The system's default printer, only when no device name is set.
int prn_setup_default_printer(PrnSetupState& s)
{
    // Callers that want the default in place of a bad set-up must empty the device name first, or
    // nothing happens.
    if (s.rec.device[0])
        return 0;
    // PD_RETURNDEFAULT fills the two handles without showing a dialog. They belong to this
    // function and are freed below once the record has been filled.
    plat::PRINTDLG pd;
    pd.Flags = plat::PD_RETURNDEFAULT;
    plat::BOOL ok = plat::PrintDlg(&pd);
    if (ok) {
        printer_mode_from_handle(&pd, &s.rec);
        printer_names_from_handle(&pd, &s.rec);
    }
    if (pd.hDevMode)
        plat::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        plat::GlobalFree(pd.hDevNames);
    return ok ? 1 : 0;
}

// The older form: the device mode alone, its size and sum in the ini file.
// A size that does not fit a device mode or the file counts as damage.
int prn_setup_read_old(PrnSetupState& s, std::int32_t size, std::int32_t sum)
{
    char path[kPathSize];
    prn_file_path(kPrnOldFile, path, sizeof path);
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    long file_size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        file_size = std::ftell(f);
    std::uint8_t* bytes = nullptr;
    // The size comes from the ini file, so it is checked against the real file length before it is
    // used to allocate and read.
    int ok = printer_mode_size_ok(size, file_size) && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes = static_cast<std::uint8_t*>(std::malloc(std::size_t(size)));
        ok = bytes && std::fread(bytes, 1, std::size_t(size), f) == std::size_t(size);
    }
    std::fclose(f);
    // The record is touched only after size, read and sum have all passed, so a failure leaves it
    // as it was.
    ok = ok && printer_check_sum(bytes, size) == sum;
    if (ok)
        ok = printer_mode_take(&s.rec, bytes, size);
    std::free(bytes);
    return ok;
}

void prn_setup_apply_overrides(const PrnSetupState& s, plat::DEVMODE* dm)
{
    if (s.words.orientation != kPrinterNoMode) {
        dm->dmOrientation = short(s.words.orientation);
        dm->dmFields |= plat::DM_ORIENTATION;
    }
    if (s.words.paper_size != kPrinterNoMode) {
        dm->dmPaperSize = short(s.words.paper_size);
        dm->dmFields |= plat::DM_PAPERSIZE;
    }
    if (s.words.paper_bin != kPrinterNoMode) {
        dm->dmDefaultSource = short(s.words.paper_bin);
        dm->dmFields |= plat::DM_DEFAULTSOURCE;
    }
}

// The set-up's device mode as a whole DEVMODE (a shorter one zero-filled);
// 0 when there is none.
int prn_setup_devmode(const PrnSetupState& s, plat::DEVMODE* dm)
{
    *dm = plat::DEVMODE{};
    if (!s.rec.mode || s.rec.mode_size <= 0)
        return 0;
    std::size_t n = std::size_t(s.rec.mode_size) < sizeof *dm ? std::size_t(s.rec.mode_size) : sizeof *dm;
    std::memcpy(static_cast<void*>(dm), s.rec.mode, n);
    return 1;
}

void prn_setup_copy_record(PrinterSetup* to, const PrinterSetup& from)
{
    // The flat copy would replace the target's mode pointer with the source's, losing one buffer
    // and leaving two records with the other. The target's own pointer is therefore put back
    // before printer_mode_take or printer_mode_drop works on it.
    std::uint8_t* keep = to->mode;
    std::memcpy(to, &from, sizeof *to);
    to->mode = keep;
    if (from.mode && from.mode_size > 0)
        printer_mode_take(to, from.mode, from.mode_size);
    else
        printer_mode_drop(to);
    // Written last, so it holds the source's value whatever the take or drop left there.
    to->check = from.check;
}

}  // namespace

PrinterSetup* prn_setup()
{
    // The live record, not a copy: changes through this pointer are seen by the whole set-up.
    return &prn_setup_state().rec;
}

int prn_setup_load()
{
    PrnSetupState& s = prn_setup_state();
    prn_pen_colours_default();
    // A reload starts from nothing: the old mode is released and the overrides, header flag and
    // colour mode return to their defaults.
    printer_mode_drop(&s.rec);
    s.words = PrnSetupWords{};
    s.never_configured = 0;
    s.rec.device[0] = s.rec.driver[0] = s.rec.port[0] = 0;

    char device[256] = {};
    ini_read(kPrnSection, "Device", "None", device, sizeof device);
    char entry[512] = {};
    // "None" is what prn_setup_save writes for an empty name, so it leads to the default printer,
    // as does a device the system no longer lists.
    if (!device[0] || !strcasecmp(device, "None") || !prn_setup_devices_entry(device, entry, sizeof entry)) {
        prn_setup_default_printer(s);
    } else {
        str_copy_n(s.rec.device, device, sizeof s.rec.device);
        prn_setup_entry_field(entry, 0, s.rec.driver, sizeof s.rec.driver);
        char saved[256] = {};
        ini_read(kPrnSection, "Port", "", saved, sizeof saved);
        char port[256] = {};
        int listed = 0;
        for (int i = 1; prn_setup_entry_field(entry, i, port, sizeof port); ++i)
            if (saved[0] && !strcasecmp(port, saved))
                listed = 1;
        // The saved port is kept only while the system still lists it for this device. With
        // "pscript,LPT1:,FILE:" a saved "LPT2:" gives way to the first port, "LPT1:".
        if (listed)
            str_copy_n(s.rec.port, saved, sizeof s.rec.port);
        else
            prn_setup_entry_field(entry, 1, s.rec.port, sizeof s.rec.port);

        const std::int32_t old_size = prn_setup_ini_int("DmSize");
        char dm_set[8] = {};
        ini_read(kPrnSection, "DmSet", "", dm_set, sizeof dm_set);
        // A positive DmSize marks the older form and is tried before DmSet. prn_setup_save clears
        // the key, so after a save the newer file is read.
        if (old_size >= 1 && old_size != kPrinterNoMode) {
            if (!prn_setup_read_old(s, old_size, prn_setup_ini_int("DmCheckSum"))) {
                // The name is emptied because prn_setup_default_printer does nothing while one is
                // set.
                s.rec.device[0] = 0;
                prn_setup_default_printer(s);
            } else {
                prn_setup_take_orientation(s);
            }
        } else if (!dm_set[0]) {
            s.never_configured = 1;
        } else {
            // The file's own names are only taken with an intact device
            // mode; the names chosen above stay otherwise.
            PrinterSetup file;
            std::memset(&file, 0, sizeof file);
            file.mode_size = kPrinterNoMode;
            char path[kPathSize];
            prn_file_path(kPrnFile, path, sizeof path);
            // Tells a missing file from a damaged one: a missing one keeps the names chosen above
            // without a mode, a damaged one sends the set-up to the default printer.
            std::FILE* probe = std::fopen(path, "rb");
            const int exists = probe != nullptr;
            if (probe)
                std::fclose(probe);
            if (printer_file_read(&file, kPrnFile)) {
                // The names checked against the system replace those from the file, so a stale
                // name in it does not come back.
                str_copy_n(file.device, s.rec.device, sizeof file.device);
                str_copy_n(file.driver, s.rec.driver, sizeof file.driver);
                str_copy_n(file.port, s.rec.port, sizeof file.port);
                // The mode buffer passes to the set-up with this copy, so file must not drop it
                // afterwards. The set-up's own mode was dropped at the start, so nothing is lost.
                std::memcpy(&s.rec, &file, sizeof file);
            } else if (exists) {
                printer_mode_drop(&file);
                s.rec.device[0] = 0;
                prn_setup_default_printer(s);
            }
        }
    }
    char header[16] = {};
    ini_read(kPrnSection, "Header", "On", header, sizeof header);
    // Only "Off", in whatever letter case, turns the header off; other text leaves it on.
    s.words.header = strcasecmp(header, "Off") ? 1 : 0;
    return 1;
}

void prn_setup_save()
{
    PrnSetupState& s = prn_setup_state();
    s.never_configured = 0;
    ini_write(kPrnSection, nullptr, nullptr);
    ini_write(kPrnSection, "Device", s.rec.device[0] ? s.rec.device : "None");
    ini_write(kPrnSection, "Port", s.rec.port);
    // Without this mark the next load would take the printer as not yet configured and would not
    // read plotter.dm.
    ini_write(kPrnSection, "DmSet", "1");
    printer_file_write(&s.rec, kPrnFile);
    static const char* const kOldKeys[] = {"Orientation", "PaperSize", "PaperBin",     "PaperLength",
                                           "PaperWidth",  "Scale",     "Copies",       "PrintQuality",
                                           "Color",       "Duplex",    "YResolution",  "TTOption",
                                           "DmSize",      "DmCheckSum"};
    // DmSize matters most here: left behind, it would send the next load to the older file.
    for (const char* key : kOldKeys)
        ini_write(kPrnSection, key, nullptr);
    ini_write(kPrnSection, "Header", s.words.header ? "On" : "Off");
}

int prn_setup_dialog(plat::HWND owner)
{
    PrnSetupState& s = prn_setup_state();
    plat::PRINTDLG pd;
    pd.hwndOwner = owner;
    pd.Flags = plat::PD_PRINTSETUP | plat::PD_USEDEVMODECOPIES | plat::PD_NOSELECTION | plat::PD_NOPAGENUMS;
    if (prn_port_is_file())
        pd.Flags |= plat::PD_PRINTTOFILE;
    pd.hDevNames = static_cast<plat::HGLOBAL>(printer_names_handle(&s.rec, s.rec.driver, s.rec.port));
    pd.hDevMode = static_cast<plat::HGLOBAL>(printer_mode_handle(&s.rec));
    plat::BOOL ok = plat::PrintDlg(&pd);
    if (ok) {
        if (pd.hDevMode) {
            auto* dm = static_cast<plat::DEVMODE*>(plat::GlobalLock(pd.hDevMode));
            // The change is made in the handle before it is read into the record, so the set-up
            // holds the low quality, not draft. The size test keeps the read inside the block.
            if (dm && plat::GlobalSize(pd.hDevMode) >= sizeof *dm && dm->dmPrintQuality == plat::DMRES_DRAFT)
                dm->dmPrintQuality = plat::DMRES_LOW;
            plat::GlobalUnlock(pd.hDevMode);
        }
        // The order matters: prn_setup_take_orientation reads the mode just stored. It also clears
        // the paper and bin overrides, so the dialog's choice is not covered by an older one. On
        // cancel the record stays as it was.
        printer_mode_from_handle(&pd, &s.rec);
        prn_setup_take_orientation(s);
        printer_names_from_handle(&pd, &s.rec);
    }
    // The handles and the context are released whether the dialog was accepted or not.
    if (pd.hDevMode)
        plat::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        plat::GlobalFree(pd.hDevNames);
    if (pd.hDC)
        plat::DeleteDC(pd.hDC);
    return ok ? 1 : 0;
}

plat::HDC prn_create_dc()
{
    PrnSetupState& s = prn_setup_state();
    if (!s.rec.device[0])
        return nullptr;
    char entry[512] = {}, driver[256] = {}, port[256] = {};
    if (prn_setup_devices_entry(s.rec.device, entry, sizeof entry)) {
        prn_setup_entry_field(entry, 0, driver, sizeof driver);
        prn_setup_entry_field(entry, 1, port, sizeof port);
    } else {
        str_copy_n(driver, s.rec.driver, sizeof driver);
    }
    // The port of the set-up wins over the first one listed for the device.
    if (s.rec.port[0])
        str_copy_n(port, s.rec.port, sizeof port);
    // Without a device mode of its own the overrides still reach the device,
    // in a device mode that marks only them.
    plat::DEVMODE dm;
    int have_mode = prn_setup_devmode(s, &dm);
    // The struct is all zeros when there is no stored mode, and Windows needs dmSize to read it.
    if (!have_mode)
        dm.dmSize = plat::WORD(sizeof dm);
    prn_setup_apply_overrides(s, &dm);
    have_mode = have_mode || dm.dmFields != 0;
    return plat::CreateDC(driver, s.rec.device, port, have_mode ? &dm : nullptr);
}

int prn_check_printer(plat::HWND owner)
{
    PrnSetupState& s = prn_setup_state();
    // Cancelling leaves the flag set, so the next check asks again; prn_setup_save clears it.
    if (s.never_configured) {
        if (!prn_setup_dialog(owner))
            return 0;
        prn_setup_save();
    }
    if (!s.rec.device[0]) {
        plat::MessageBox(owner,
                         "No plotter located\nUse Control Panel in the Main Group to setup a printer/plotter\n"
                         "before selecting this option",
                         "NO PLOTTER LOCATED!", plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int prn_colour_mode_detect()
{
    PrnSetupState& s = prn_setup_state();
    plat::DEVMODE dm;
    const int have_mode = prn_setup_devmode(s, &dm);
    plat::HDC ic = plat::CreateIC(s.rec.driver, s.rec.device, s.rec.port, have_mode ? &dm : nullptr);
    // Without a context the last known mode stands.
    if (!ic)
        return s.words.colour_mode;
    // The plotter test comes first, as a plotter has its own pen table however many colours it
    // reports. For the rest, 2 or 4 colours count as black-and-white and 8 as colour.
    if (plat::GetDeviceCaps(ic, plat::TECHNOLOGY) == plat::DT_PLOTTER)
        s.words.colour_mode = kPrnPlotterMode;
    else
        s.words.colour_mode = plat::GetDeviceCaps(ic, plat::NUMCOLORS) > 4 ? kPrnColourMode : kPrnMonoMode;
    plat::DeleteDC(ic);
    return s.words.colour_mode;
}

const char* prn_device() { return prn_setup_state().rec.device; }
// Only the name changes; driver, port and device mode stay those of the earlier printer. Null
// clears the name.
void prn_device_set(const char* name) { str_copy_n(prn_setup_state().rec.device, name ? name : "", 256); }
const char* prn_port() { return prn_setup_state().rec.port; }
void prn_port_set(const char* port) { str_copy_n(prn_setup_state().rec.port, port ? port : "", 256); }
// The colon is part of the match: "FILE:" counts, "file" does not.
int prn_port_is_file() { return strcasecmp(prn_setup_state().rec.port, "file:") == 0 ? 1 : 0; }
std::int32_t prn_orientation() { return prn_setup_state().words.orientation; }
void prn_orientation_set(std::int32_t value) { prn_setup_state().words.orientation = value; }
std::int32_t prn_paper_size_override() { return prn_setup_state().words.paper_size; }
void prn_paper_size_set(std::int32_t value) { prn_setup_state().words.paper_size = value; }
std::int32_t prn_paper_bin() { return prn_setup_state().words.paper_bin; }
void prn_paper_bin_set(std::int32_t value) { prn_setup_state().words.paper_bin = value; }
int prn_header() { return prn_setup_state().words.header; }
void prn_header_set(int on) { prn_setup_state().words.header = on ? 1 : 0; }
int prn_colour_mode() { return prn_setup_state().words.colour_mode; }
void prn_colour_mode_set(int mode) { prn_setup_state().words.colour_mode = mode; }
int prn_never_configured() { return prn_setup_state().never_configured; }

void prn_setup_backup()
{
    // There is one level of backup, so an earlier one is released before the record is cleared;
    // clearing first would lose its mode buffer.
    prn_setup_backup_free();
    PrnSetupState& s = prn_setup_state();
    std::memset(&g_prn_setup_backup.rec, 0, sizeof g_prn_setup_backup.rec);
    prn_setup_copy_record(&g_prn_setup_backup.rec, s.rec);
    g_prn_setup_backup.words = s.words;
    g_prn_setup_backup.held = 1;
}

void prn_setup_restore()
{
    if (!g_prn_setup_backup.held)
        return;
    PrnSetupState& s = prn_setup_state();
    // The backup stays held, so it can be restored again until prn_setup_backup_free.
    // never_configured is not part of it.
    prn_setup_copy_record(&s.rec, g_prn_setup_backup.rec);
    s.words = g_prn_setup_backup.words;
}

void prn_setup_backup_free()
{
    if (g_prn_setup_backup.held)
        printer_mode_drop(&g_prn_setup_backup.rec);
    g_prn_setup_backup.held = 0;
}

void prn_setup_free()
{
    PrnSetupState& s = prn_setup_state();
    printer_mode_drop(&s.rec);
    s.rec.device[0] = s.rec.driver[0] = s.rec.port[0] = 0;
    s.words = PrnSetupWords{};
    s.never_configured = 0;
    // The backup has a mode buffer of its own, so it is released separately.
    prn_setup_backup_free();
}

int prn_setup_cmd(AppState* app)
{
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    // The set-up is written only when the dialog is accepted; the command is marked done either
    // way.
    if (prn_check_printer(owner) && prn_setup_dialog(owner))
        prn_setup_save();
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

void prn_record_setup(AppState* app)
{
    PrnSetupState& s = prn_setup_state();
    // An override that is not set is posted as kPrinterNoMode rather than left out. The port is
    // not among the values posted.
    cmd_macro_post(app, 10333, 0, 0, 0, 0, 0, s.rec.device);
    cmd_macro_post(app, 10334, s.words.orientation, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, 10335, s.words.paper_size, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, 10336, s.words.paper_bin, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, 10347, 0, 0, 0, 0, 0, s.words.header ? "On" : "Off");
}

// Macro commands of the set-up.
int mc_print_SetPlotter(const char* text)
{
    prn_device_set(text);
    return 1;
}

int mc_print_SetOrientation(int a1)
{
    prn_orientation_set(a1);
    return 1;
}

int mc_print_SetPaperSize(int a1)
{
    // The value is stored unchecked and cut to a short when it enters a device mode.
    // prn_paper_info may later replace it with Letter.
    prn_paper_size_set(a1);
    return 1;
}

int mc_print_SetPaperBin(int a1)
{
    prn_paper_bin_set(a1);
    return 1;
}

int mc_print_SetHeader(const char* text)
{
    // Follows the rule of the ini key: null or text other than "Off" turns the header on.
    prn_header_set(!(text && !strcasecmp(text, "Off")));
    return 1;
}
