// The pad window step of the cleanup tools: the user drags windows that add
// pads to the selection and runs the calling command with the right button.
#pragma once

struct AppState;

// An exclusion list of the caller: D-codes or layer numbers.
struct PadWindowExclude {
    int value;
    PadWindowExclude* next;
};

constexpr int kPadWindowSelecting = 0;
constexpr int kPadWindowRun = 7;    // right button with a non-empty selection
constexpr int kPadWindowEnded = 12; // ended without running; already cleaned up

// one event of the step; the prompt prefix goes before "Window]"
int pad_window_select(AppState* app, int x, int y, int event, const char* prefix,
                      const PadWindowExclude* dcodes, const PadWindowExclude* layers);
// ends the step once the caller has run on the selection
int pad_window_end(AppState* app);
// the command toolbar of window steps: a tab and the Filter button
void pad_window_toolbar(AppState* app);
