// CADIF import: the external converter "korvelif" beside the program turns
// the CADIF file into a design file of our own format, which is then opened
// as an unnamed, modified design. The converter is started with an argument
// vector, never through a command interpreter, so no path can run anything.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "pads/pads.h"
#include "plat/msgbox.h"
#include "plat/process.h"

namespace {

constexpr const char* kCadifTitle = "Import CADIF";
constexpr const char* kCadifConverter = "korvelif";
constexpr const char* kCadifOutput = "korvelif.pcb";
constexpr const char* kCadifZemWord = "pcb";

// Both boxes report an import that failed: the error icon, which also
// fails a batch run.
void cadif_box(AppState* app, const char* text)
{
    ui_message_box_style(app, text, kCadifTitle, plat::MB_OK | plat::MB_ICONHAND | plat::MB_TASKMODAL);
}

long cadif_file_size(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return -1;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::fclose(f);
    return size;
}

}  // namespace

int cadif_import(AppState* app, const char* path)
{
    if (!app || !path)
        return 0;
    char dir[kPathSize];
    path_dir_of(path, dir);
    const std::string output = std::string(dir) + kCadifOutput;
    // a file left by an earlier run must not be taken for this one's
    if (path_exists(output.c_str()))
        std::remove(output.c_str());
    const std::string converter = std::string(path_program_dir()) + kCadifConverter;
    const std::vector<std::string> argv{converter, "-r", path, "-w", output, "-zem", kCadifZemWord};
    const plat::ProcessResult run = plat::run_process(argv);
    char text[kPathSize * 2 + 256];
    if (!run.started || run.exit_code != 0 || !path_exists(output.c_str())) {
        str_format(text, sizeof text, "Error in %s please re-install", converter.c_str());
        cadif_box(app, text);
        return 0;
    }
    if (cadif_file_size(output.c_str()) < 1) {
        str_format(text, sizeof text,
                   "Error reading %s\nThis CADIF file does not contain all necessary data.\n"
                   "Re-export it from the CADIF source system with the korvel.ifd control file.",
                   path);
        cadif_box(app, text);
        return 0;
    }
    const int opened = file_open_design(app, output.c_str());
    std::remove(output.c_str());
    if (!opened)
        return opened;
    app->file_names[app->current_editor][0] = '\0';
    app_mark_modified(app);
    ui_title_update(app);
    return opened;
}
