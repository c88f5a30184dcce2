// The program's module: file name from the system, the command line as
// main() received it, and the string table.
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>

#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/module.h"

namespace plat {

namespace {

// Holds process-wide tables for the command line, strings and bitmaps, which registration calls
// fill and the Load and Get calls read. The command line is put together from argv with quoting
// that a splitter can undo. Bitmap names are lowered both when stored and when looked up, so case
// does not matter. Text goes out through one truncating copy that adds the closing zero.
std::string& command_line()
{
    static std::string line;
    return line;
}

std::map<UINT, std::string>& strings()
{
    static std::map<UINT, std::string> table;
    return table;
}

struct BitmapResource {
    int width = 0, height = 0;
    std::vector<BYTE> pixels;  // blue, green, red, unused
};

std::map<std::string, BitmapResource>& bitmaps()
{
    static std::map<std::string, BitmapResource> table;
    return table;
}

std::string lower(const char* name)
{
    std::string s = name ? name : "";
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One word as the command-line splitter reads it back.
std::string quote(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. Before a quote they are
        // doubled and one more escapes the quote, so two backslashes and a quote become five
        // backslashes and a quote; before anything else they stay as they are.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out.push_back(c);
    }
    // A run at the end is doubled, or its last backslash would escape the closing quote.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

DWORD copy_out(const std::string& s, char* buf, DWORD size)
{
    // Also keeps size - 1 below from wrapping round to a huge unsigned value.
    if (!buf || size == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(s.size(), size - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
    return DWORD(n);
}

}  // namespace

DWORD GetModuleFileName(HINSTANCE, char* buf, DWORD size)
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return 0;
    // readlink adds no closing zero, so the string is built from the returned length.
    return copy_out(std::string(path, std::size_t(n)), buf, size);
}

void set_command_line(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i)
            line += ' ';
        line += quote(argv[i] ? argv[i] : "");
    }
    command_line() = line;
}

// The pointer is good until set_command_line runs again.
const char* GetCommandLine() { return command_line().c_str(); }

void register_string(UINT id, std::string text) { strings()[id] = std::move(text); }

int LoadString(HINSTANCE, UINT id, char* buf, int size)
{
    auto it = strings().find(id);
    // Negative sizes must stop here, since the cast to DWORD below would make them very large.
    if (it == strings().end() || size <= 0) {
        if (buf && size > 0)
            buf[0] = 0;
        return 0;
    }
    return int(copy_out(it->second, buf, DWORD(size)));
}

void register_bitmap(const char* name, int width, int height, std::vector<BYTE> pixels)
{
    // The data must be exactly four bytes a pixel: 2 by 3 needs 24 bytes. Anything else is not
    // registered, so CreateBitmap cannot read past the end.
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) * 4)
        return;
    bitmaps()[lower(name)] = BitmapResource{width, height, std::move(pixels)};
}

HBITMAP LoadBitmap(HINSTANCE, const char* name)
{
    // Such a name is a number in pointer form and must not be read as text.
    if (IS_INTRESOURCE(name))
        return nullptr;
    auto it = bitmaps().find(lower(name));
    if (it == bitmaps().end())
        return nullptr;
    // Four bytes a pixel: every row is already padded to 16 bits.
    return CreateBitmap(it->second.width, it->second.height, 1, 32, it->second.pixels.data());
}

}  // namespace plat
