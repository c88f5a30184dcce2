// The independent reader of IPC-D-356 files (tests/data/ipc/ipc356_reader.py)
// run over a written file: its JSON summary, or its list of faults.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace ipc_test {

struct ReaderResult {
    int status = -1;  // 0 when the file passed every check
    std::string output;
};

// Empty output and status -1 when python3 is missing (the caller skips).
inline ReaderResult read_ipc(const std::string& path, bool line_ends)
{
    ReaderResult r;
    if (!*KORVEL_PYTHON)
        return r;
    const std::string cmd = std::string(KORVEL_PYTHON) + " '" + KORVEL_TEST_DATA + "/ipc/ipc356_reader.py' '" + path +
                            "' " + (line_ends ? "on" : "off") + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    r.status = pclose(p);
    return r;
}

// The first eight layers of the design made graphic (no copper, no mask) for
// a test, and given back their types after it.
struct GraphicLayers {
    int saved[8] = {};
    void take(AppState* app)
    {
        int i = 0;
        for (LayerRec* l = lyr_first(app->current_list); l && i < 8; l = lyr_next(l), ++i) {
            saved[i] = l->type;
            l->type = 4;
        }
    }
    void give_back(AppState* app)
    {
        int i = 0;
        for (LayerRec* l = lyr_first(app->current_list); l && i < 8; l = lyr_next(l), ++i)
            l->type = saved[i];
    }
};

}  // namespace ipc_test
