// The probe File Merge runs before a merge: a design with step-and-repeat
// data or panel images cannot be merged as one part.
#include "design/design.h"

#include <cstdio>
#include <cstring>

#include "frame/frame.h"

int dsn_has_step_repeat(AppState* app, const char* path)
{
    std::FILE* f = app && path && *path ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    int found = 0;
    if (dsn_header_check(app, f) == 0) {
        char word[128];
        const char* end = dsn_keyword(DK_S_END_STEP_AND_REPEAT);
        while (!found && dsn_read_word(f, word, sizeof word) && std::strcmp(word, end) != 0)
            found = std::strcmp(word, dsn_keyword(DK_STEP_REPEAT)) == 0
                    || std::strcmp(word, dsn_keyword(DK_S_PE_IMAGES)) == 0;
    }
    std::fclose(f);
    return found;
}
