// Macro programs: the bytes are a macro file. It is expanded, its labels
// are built and its block structure checked, then the text at the start of
// every line is evaluated as an expression; no statement runs, so nothing
// outside is touched (no files written by the program, no programs started).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/frame.h"
#include "macro/mac_interp.h"
#include "plat/plat.h"

namespace {

AppState* fuzz_state()
{
    static AppState* state = [] {
        plat::test_begin();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = plat::DefWindowProc;
        wc.lpszClassName = "FuzzMacro";
        plat::RegisterClass(&wc);
        plat::HWND hwnd = plat::CreateWindow("FuzzMacro", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        return app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    }();
    return state;
}

// A private working directory: "basic.err" and the program file go there.
const std::string& work_dir()
{
    static std::string dir = [] {
        char tmpl[] = "/tmp/korvel-fuzz-macro-XXXXXX";
        const char* made = mkdtemp(tmpl);
        std::string d = made ? made : "/tmp";
        if (chdir(d.c_str()) != 0)
            std::abort();
        return d + "/";
    }();
    return dir;
}

// A program stops at its first error, whose report walks the program from
// its start to name the line; evaluating every line of a long input that
// fails on each would repeat that walk for every line, so the evaluation
// stops after this many errors.
constexpr int kMaxErrors = 64;

void evaluate_lines(MacroInterp* in)
{
    int errors = 0;
    for (std::int32_t start = 0; start < in->size && errors < kMaxErrors;) {
        mac_set_pos(in, start);
        in->token_kind = 0;
        in->token_id = kIdEol;
        try {
            MacroValue v;
            mac_eval_expr(in, &v);
        } catch (const MacroAbort&) {
            ++errors;
        }
        // on to the next line
        mac_set_pos(in, start);
        char c = mac_peek_char(in);
        while (c && c != '\n' && c != '\r')
            c = mac_next_char(in);
        while (c == '\n' || c == '\r')
            c = mac_next_char(in);
        if (!c || in->pos <= start)
            break;
        start = in->pos;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppState* app = fuzz_state();
    std::string path = work_dir() + "input.mac";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    plat::test_begin();  // the report log starts empty each time

    MacroInterp* in = mac_interp_new();
    if (!in)
        return 0;
    in->app = app;
    char failed[600] = "";
    int number = 0;
    if (mac_expand_includes(in, path.c_str(), failed, sizeof failed, &number) && mac_open_program(in)) {
        try {
            mac_scan_labels(in);
            mac_check_blocks(in);
        } catch (const MacroAbort&) {
        }
        evaluate_lines(in);
    }
    if (in->file)
        std::fclose(in->file);
    if (in->temp_path[0])
        std::remove(in->temp_path);
    mac_interp_free(in);
    return 0;
}
