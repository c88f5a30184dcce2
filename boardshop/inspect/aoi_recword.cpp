// Word 15 of the NC editor's add settings, its from-Panel flag, as the NC
// command switch stores it.
#include <cstdint>

#include "inspect/inspect.h"
#include "nced/nced.h"

void* rec_set_word15(void* rec, std::intptr_t value)
{
    if (auto* settings = static_cast<NcEditorState*>(rec))
        settings->panel_mode = static_cast<std::uint32_t>(value);
    return rec;
}
