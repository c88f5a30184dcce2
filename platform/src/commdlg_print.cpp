// The print and print set-up dialogs over the printers of plat/print.h:
// the chosen printer's device mode and names as memory blocks, and its
// device context on request.
#include <cstring>
#include <string>

#include "plat/commdlg.h"
#include "plat/gdi.h"
#include "plat/print.h"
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
    std::memcpy(&dn, b, sizeof dn);
    std::size_t at = dn.wDeviceOffset;
    std::string device = at < GlobalSize(names) ? reinterpret_cast<const char*>(b + at) : "";
    GlobalUnlock(names);
    return device;
}

HGLOBAL block_of(const void* data, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GHND, size);
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

}  // namespace

BOOL PrintDlg(PRINTDLG* pd)
{
    detail::commdlg_error = 0;
    if (!pd)
        return FALSE;
    std::string device = pd->hDevNames ? named_device(pd->hDevNames) : "";
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        CommonAnswer a = answer_common_dialog("print", (pd->Flags & PD_PRINTSETUP) ? "Print Setup" : "Print");
        if (!a.ok)
            return FALSE;
        if (!a.paths.empty())
            device = a.paths.front();
    } else {
        device.clear();
    }
    std::string driver, name, port;
    DEVMODE mode;
    if (!GetPrinterSetup(device.c_str(), &driver, &name, &port, &mode)) {
        detail::commdlg_error = device.empty() ? PDERR_NODEFAULTPRN : PDERR_PRINTERNOTFOUND;
        return FALSE;
    }
    // The caller's device mode for the same printer keeps its settings.
    if (pd->hDevMode && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE) && named_device(pd->hDevNames) == name)
        std::memcpy(&mode, GlobalLock(pd->hDevMode), sizeof mode);
    if (pd->hDevMode)
        GlobalFree(pd->hDevMode);
    if (pd->hDevNames)
        GlobalFree(pd->hDevNames);
    pd->hDevMode = block_of(&mode, sizeof mode);
    std::vector<BYTE> names = MakeDevNames(driver.c_str(), name.c_str(), port.c_str());
    pd->hDevNames = block_of(names.data(), names.size());
    pd->nCopies = (pd->Flags & PD_USEDEVMODECOPIES) ? 1 : WORD(mode.dmCopies > 0 ? mode.dmCopies : 1);
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(driver.c_str(), name.c_str(), port.c_str(), &mode)
                                            : CreateIC(driver.c_str(), name.c_str(), port.c_str(), &mode);
    }
    return TRUE;
}

}  // namespace plat
