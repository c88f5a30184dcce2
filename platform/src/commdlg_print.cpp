// The print and print set-up dialogs over the printers of plat/print.h:
// the chosen printer's device mode and names as memory blocks, and its
// device context on request.
#include <cstring>
#include <string>

#include "plat/commdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/print.h"
#include "display_internal.h"
#include "drv_internal.h"

namespace plat {

namespace {

// The device named by a DEVNAMES block, "" when none.
std::string named_device(HGLOBAL names)
{
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(names));
    if (!b || GlobalSize(names) < sizeof(DEVNAMES))
        return "";
    DEVNAMES dn;
    // Copied into a local structure so that its fields are read from properly aligned memory.
    std::memcpy(&dn, b, sizeof dn);
    // The offset counts from the start of the block. One at or past the end gives "" instead of
    // reading outside the block.
    std::size_t at = dn.wDeviceOffset;
    std::string device = at < GlobalSize(names) ? reinterpret_cast<const char*>(b + at) : "";
    GlobalUnlock(names);
    return device;
}

// Copies the data into a new movable block. It is unlocked again on return, and whoever receives
// the handle has to free it.
HGLOBAL block_of(const void* data, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

// The caller's own print template (PD_ENABLEPRINTTEMPLATE): the printer's
// name in 1088, its resolutions in 1136, the copies in 1154; Setup (1024)
// runs the print set-up dialog to choose another printer.
constexpr int kPrtName = 1088;
constexpr int kPrtQuality = 1136;
constexpr int kPrtCopies = 1154;
constexpr int kPrtSetup = 1024;

// Lives on the stack of PrintDlg while its template runs; the choices count only if the dialog
// ends with 1.
struct TemplateRun {
    std::string device;
    int copies = 1;
};

void template_show_printer(HWND dlg, const TemplateRun* run)
{
    std::string driver, name, port;
    DEVMODE mode;
    // With no such printer the name reads "System Default" and the resolution box is left
    // untouched.
    if (!GetPrinterSetup(run->device.c_str(), &driver, &name, &port, &mode)) {
        SetDlgItemText(dlg, kPrtName, "System Default");
        return;
    }
    SetDlgItemText(dlg, kPrtName, name.c_str());
    SendDlgItemMessage(dlg, kPrtQuality, CB_RESETCONTENT, 0, 0);
    // The box gets the one resolution from the device mode: 600 shows "600 dpi". Values that are
    // not positive show "0 dpi", as a device mode may hold a negative code instead of a number of
    // dots.
    std::string dpi = std::to_string(mode.dmPrintQuality > 0 ? mode.dmPrintQuality : 0) + " dpi";
    SendDlgItemMessage(dlg, kPrtQuality, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dpi.c_str()));
    SendDlgItemMessage(dlg, kPrtQuality, CB_SETCURSEL, 0, 0);
}

LRESULT template_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* run = reinterpret_cast<TemplateRun*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // DWLP_USER keeps the TemplateRun pointer for later messages. The local run was read
        // before this, so it has to be set by hand for the rest of this case.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        run = reinterpret_cast<TemplateRun*>(lp);
        template_show_printer(dlg, run);
        SetDlgItemInt(dlg, kPrtCopies, UINT(run->copies), FALSE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            BOOL ok = FALSE;
            UINT n = GetDlgItemInt(dlg, kPrtCopies, &ok, FALSE);
            // An empty field, text that is no number or 0 all count as one copy.
            run->copies = ok && n > 0 ? int(n) : 1;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        // Setup changes the printer for this dialog only. If the person then cancels the main
        // dialog, PrintDlg never reads the new name.
        case kPrtSetup: {
            if (detail::display_on()) {
                std::string device = run->device;
                if (detail::commdlg_printer_window(dlg, "Print Setup", &device)) {
                    run->device = device;
                    template_show_printer(dlg, run);
                }
                return TRUE;
            }
            CommonAnswer a = answer_common_dialog("print", "Print Setup");
            if (a.ok && !a.paths.empty()) {
                run->device = a.paths.front();
                template_show_printer(dlg, run);
            }
            return TRUE;
        }
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

BOOL PrintDlg(PRINTDLG* pd)
{
    detail::commdlg_error = 0;
    if (!pd)
        return FALSE;
    // The printer named by the caller is where the dialogs start, and it stays the choice when a
    // scripted answer is accepted without naming one.
    std::string device = pd->hDevNames ? named_device(pd->hDevNames) : "";
    int template_copies = 0;
    // A template that can't be found is no error: the call goes on as if none had been requested.
    // PD_RETURNDEFAULT rules the template out, since that flag shows no dialog.
    const bool own_template = (pd->Flags & PD_ENABLEPRINTTEMPLATE) && !(pd->Flags & PD_RETURNDEFAULT) &&
                              pd->lpPrintTemplateName && find_dialog_template(pd->lpPrintTemplateName);
    if (own_template) {
        TemplateRun run;
        run.device = device;
        // A block smaller than DEVMODE is ignored, because copying from it would read past its
        // end.
        if (pd->hDevMode && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE)) {
            DEVMODE held;
            std::memcpy(&held, GlobalLock(pd->hDevMode), sizeof held);
            GlobalUnlock(pd->hDevMode);
            run.copies = held.dmCopies > 0 ? held.dmCopies : 1;
        }
        if (DialogBoxParam(pd->hInstance, pd->lpPrintTemplateName, pd->hwndOwner, template_proc,
                           reinterpret_cast<LPARAM>(&run)) != 1)
            return FALSE;
        device = run.device;
        template_copies = run.copies;
    } else if (!(pd->Flags & PD_RETURNDEFAULT) && detail::display_on()) {
        if (!detail::commdlg_printer_window(pd->hwndOwner, (pd->Flags & PD_PRINTSETUP) ? "Print Setup" : "Print",
                                            &device))
            return FALSE;
    } else if (!(pd->Flags & PD_RETURNDEFAULT)) {
        CommonAnswer a = answer_common_dialog("print", (pd->Flags & PD_PRINTSETUP) ? "Print Setup" : "Print");
        if (!a.ok)
            return FALSE;
        if (!a.paths.empty())
            device = a.paths.front();
    } else {
        // The empty name makes GetPrinterSetup look for the default printer, whatever the caller's
        // hDevNames says.
        device.clear();
    }
    std::string driver, name, port;
    DEVMODE mode;
    if (!GetPrinterSetup(device.c_str(), &driver, &name, &port, &mode)) {
        // An empty name that fails means there is no default printer; any other name means that
        // printer was not found.
        detail::commdlg_error = device.empty() ? PDERR_NODEFAULTPRN : PDERR_PRINTERNOTFOUND;
        return FALSE;
    }
    // The caller's device mode for the same printer keeps its settings.
    if (pd->hDevMode && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE) && named_device(pd->hDevNames) == name)
        std::memcpy(&mode, GlobalLock(pd->hDevMode), sizeof mode);
    // Comes after the caller's mode has been copied in, which would otherwise overwrite the number
    // typed in the template. The 0 set at the top means that no template ran.
    if (template_copies > 0) {
        mode.dmCopies = short(template_copies);
        mode.dmFields |= DM_COPIES;
    }
    // The old blocks are freed only now, when nothing can fail by returning early and their
    // contents have been read. After a success the caller must use the new handles; after a FALSE
    // its old ones are still valid.
    if (pd->hDevMode)
        GlobalFree(pd->hDevMode);
    if (pd->hDevNames)
        GlobalFree(pd->hDevNames);
    pd->hDevMode = block_of(&mode, sizeof mode);
    std::vector<BYTE> names = MakeDevNames(driver.c_str(), name.c_str(), port.c_str());
    pd->hDevNames = block_of(names.data(), names.size());
    // With three copies in the mode, nCopies is 3. Under PD_USEDEVMODECOPIES it is 1 and the three
    // stay in dmCopies, so a caller that loops over nCopies does not multiply them.
    pd->nCopies = (pd->Flags & PD_USEDEVMODECOPIES) ? 1 : WORD(mode.dmCopies > 0 ? mode.dmCopies : 1);
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // If both flags are set, the caller gets a full device context rather than an information
        // context.
        pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(driver.c_str(), name.c_str(), port.c_str(), &mode)
                                            : CreateIC(driver.c_str(), name.c_str(), port.c_str(), &mode);
    }
    return TRUE;
}

}  // namespace plat
