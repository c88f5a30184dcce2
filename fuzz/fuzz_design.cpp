// Design files: the bytes are a design file. The header check runs on them,
// then the whole reader road (settings pass, section dispatch and the
// repairs after the load) into a design that is reset before every input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "design/design.h"
#include "frame/frame.h"
#include "plat/plat.h"

namespace {

AppState* fuzz_design_state()
{
    static AppState* state = [] {
        plat::test_begin();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = plat::DefWindowProc;
        wc.lpszClassName = "FuzzDesign";
        plat::RegisterClass(&wc);
        plat::HWND hwnd = plat::CreateWindow("FuzzDesign", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
        app_editor_docs_create(s);
        s->design = app_design();
        return s;
    }();
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_design_state();
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    dsn_header_check(state, f);
    std::rewind(f);
    app_job_reset(state);
    dsn_read(state, 0, f);
    std::fclose(f);
    return 0;
}
