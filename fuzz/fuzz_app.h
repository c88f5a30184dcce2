// Shared set-up of the fuzz targets that drive the program's own readers: an
// application state with its window and design, made once, and a private
// home folder (KORVEL, also the program and start-up folder) into which each
// input is written under the name the reader looks for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design/design.h"
#include "frame/frame.h"
#include "plat/plat.h"

namespace fuzz_app {

inline AppState* state()
{
    static AppState* made = [] {
        plat::test_begin();
        app_polygon_engine_start();  // as at the program's start-up
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = plat::DefWindowProc;
        wc.lpszClassName = "FuzzApp";
        plat::RegisterClass(&wc);
        plat::HWND hwnd = plat::CreateWindow("FuzzApp", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
        app_editor_docs_create(s);
        s->design = app_design();
        return s;
    }();
    return made;
}

// The home folder with a trailing separator, made on first use; the current
// folder stays as it is (the fuzzer's corpus paths may be relative to it).
inline const std::string& home()
{
    static const std::string dir = [] {
        char tmpl[] = "/tmp/korvel-fuzz-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        std::string d = std::string(made) + "/";
        setenv("KORVEL", d.c_str(), 1);
        path_init_program((d + "boardshop").c_str());
        return d;
    }();
    return dir;
}

// Writes the input as the file of that name in the home folder.
inline std::string write_input(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::string path = home() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

// A small design (two copper layers, nothing on them) opened as the user
// opens one, the current layer its first: what an import into the open
// design, or a macro, starts from. 1 when it opened.
inline int open_small_design(AppState* s)
{
    static const char kSmall[] =
        "*STATUSB\nMODE Cam\nDATABASE small.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
        "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"
        "*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n1 Bottom 3  2  2 0 0 0 0\n*END_LAYERS\n";
    static const std::string path = write_input("small.pcb", reinterpret_cast<const std::uint8_t*>(kSmall),
                                                sizeof kSmall - 1);
    if (s->settings)
        for (auto& m : s->settings->modified)
            m = 0;
    return file_open_design(s, path.c_str());
}

}  // namespace fuzz_app
