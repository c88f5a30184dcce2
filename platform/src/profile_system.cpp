// The system profile: printer entries answered from the drawing layer's
// printers; nothing else is kept.
#include <cstring>
#include <string>
#include <vector>

#include "plat/print.h"
#include "plat/profile.h"
#include "win_internal.h"

namespace plat {

namespace {

// Needs size of at least 1, which GetProfileString checks; longer text is cut to size - 1
// characters and a zero.
DWORD copy_text(const std::string& v, char* buf, DWORD size)
{
    std::size_t n = std::min<std::size_t>(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = 0;
    return DWORD(n);
}

// The printer names, each ending with a zero, the list with a second zero.
DWORD copy_names(const std::vector<std::string>& names, char* buf, DWORD size)
{
    std::string all;
    for (const std::string& n : names)
        all += n + '\0';
    all += '\0';
    // A cut list still ends in two zeros: "ab" and "cd" need 7 bytes, and with size 6 the buffer
    // holds ab, c and two zeros.
    if (all.size() > size) {
        all.resize(size);
        if (size >= 2)
            all[size - 2] = 0;
        all[size - 1] = 0;
    }
    std::memcpy(buf, all.data(), all.size());
    return DWORD(all.size() > 1 ? all.size() - 1 : 0);
}

}  // namespace

DWORD GetProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size)
{
    if (!buf || size == 0)
        return 0;
    std::string d = def ? def : "";
    if (section && detail::same_name(section, "devices")) {
        if (!key)
            return copy_names(PrinterNames(), buf, size);
        std::string entry = PrinterDevicesEntry(key);
        // An empty entry is taken as an unknown printer, and the default is copied.
        return copy_text(entry.empty() ? d : entry, buf, size);
    }
    if (section && key && detail::same_name(section, "windows") && detail::same_name(key, "device")) {
        std::string name = DefaultPrinterName();
        std::string entry = name.empty() ? "" : PrinterDevicesEntry(name.c_str());
        if (!entry.empty()) {
            // Keeps the entry's first two comma-separated fields: "x,y,z" for a printer N gives
            // "N,x,y". With fewer than two commas the search yields npos and the whole entry is
            // used.
            std::size_t second = entry.find(',', entry.find(',') + 1);
            return copy_text(name + "," + entry.substr(0, second), buf, size);
        }
    }
    return copy_text(d, buf, size);
}

UINT GetProfileInt(const char* section, const char* key, int def)
{
    char buf[32];
    // No text gives def, whereas text that atoi cannot read gives 0. Hexadecimal is not understood
    // here, unlike in GetPrivateProfileInt.
    if (!GetProfileString(section, key, "", buf, sizeof buf))
        return UINT(def);
    return UINT(std::atoi(buf));
}

// Nothing is stored, so each call reports failure.
BOOL WriteProfileString(const char*, const char*, const char*) { return FALSE; }

}  // namespace plat
