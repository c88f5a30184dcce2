// The deferred macro run request: a macro to play is stored with code 802
// and window command 20030 is posted, so the play starts from the message
// loop after the current command has returned.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <cstring>

namespace {

DeferredRun* run_of(AppState* state)
{
    return state ? state->deferred_run : nullptr;
}

void free_buffer(DeferredRun* run)
{
    if (run->buffer)
        mem_free(run->buffer, std::uint32_t(run->size));
    run->buffer = nullptr;
    run->size = 0;
}

}  // namespace

int app_deferred_create(AppState* state)
{
    auto* run = static_cast<DeferredRun*>(mem_alloc(sizeof(DeferredRun)));
    if (!run)
        return 0;
    std::memset(run, 0, sizeof *run);
    state->deferred_run = run;
    return 1;
}

void app_deferred_destroy(AppState* state)
{
    DeferredRun* run = run_of(state);
    if (!run)
        return;
    free_buffer(run);
    mem_free(run, sizeof(DeferredRun));
    state->deferred_run = nullptr;
}

int app_deferred_buffer(AppState* state, int n)
{
    DeferredRun* run = run_of(state);
    if (!run || n <= 0)
        return 0;
    free_buffer(run);
    run->buffer = static_cast<char*>(mem_alloc(std::uint32_t(n)));
    if (!run->buffer)
        return 0;
    std::memset(run->buffer, 0, std::size_t(n));
    run->size = n;
    return 1;
}

void app_deferred_set_code(AppState* state, int code)
{
    if (DeferredRun* run = run_of(state); run && code >= 0)
        run->code = std::int16_t(code);
}

void app_deferred_post(AppState* state)
{
    if (state && state->window && state->window->main)
        plat::PostMessage(state->window->main, plat::WM_COMMAND, kCmdDeferredRun, 0);
}

void app_deferred_run(AppState* state)
{
    DeferredRun* run = run_of(state);
    if (!run)
        return;
    if (run->code == 0) {
        free_buffer(run);
        return;
    }
    if (run->code == kDeferredMacroPlay)
        mac_request_play(state);
    run->code = 0;
}

int app_macro_run_request(AppState* state, const char* macro_file)
{
    return mac_request_run(state, macro_file, 0, 0, 0);
}
