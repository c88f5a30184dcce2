// TrueType fonts through the platform: the bytes are a font file added to the
// process's faces; each new face is loaded and measured the way text does
// (metrics, widths, every glyph's outline flattened), then the file is
// taken from the face list again.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz_font.h"
#include "plat/font.h"

namespace {

using FuzzTtfNames = std::vector<std::string>;

int fuzz_ttf_collect(const plat::ENUMLOGFONT* font, const plat::NEWTEXTMETRIC*, plat::DWORD, plat::LPARAM data)
{
    reinterpret_cast<FuzzTtfNames*>(data)->emplace_back(font->elfFullName,
                                                   strnlen(font->elfFullName, plat::LF_FULLFACESIZE - 1));
    return 1;
}

// Full names of every listed face.
std::set<std::string> fuzz_ttf_faces()
{
    plat::HDC dc = plat::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    FuzzTtfNames families, faces;
    plat::EnumFontFamilies(dc, nullptr, fuzz_ttf_collect, reinterpret_cast<plat::LPARAM>(&families));
    for (const std::string& family : families)
        plat::EnumFontFamilies(dc, family.c_str(), fuzz_ttf_collect, reinterpret_cast<plat::LPARAM>(&faces));
    plat::DeleteDC(dc);
    return {faces.begin(), faces.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    static const std::set<std::string> installed = fuzz_ttf_faces();
    const std::string path = fuzz_app::write_input("fuzz.ttf", data, size);
    if (plat::AddFontResourceEx(path.c_str(), plat::FR_PRIVATE, nullptr) > 0) {
        for (const std::string& face : fuzz_ttf_faces()) {
            if (installed.count(face))
                continue;
            FontRec* font = font_get_by_face(app, face.c_str());
            char name[16];
            if (!font || !font_set_file_name(font, font_make_file_name(app, name, kFontTrueType)))
                continue;
            if (font_load(app, font, 0))
                font_measure_capital(app, font);
            font_list_unlink(app, font);
            font_free(font);
        }
    }
    plat::RemoveFontResourceEx(path.c_str(), plat::FR_PRIVATE, nullptr);
    return 0;
}
