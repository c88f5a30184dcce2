// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "display/text/vartext.h"
#include "display/text/text_style.h"

#include "plat/standin.h"
#include "frame/frame.h"
#include "design/design.h"

int text_style_list_free(ListHead*) { STANDIN(); return 0; }













char* font_default_desc(AppState*, char*, int)
{
    STANDIN();
    return nullptr;
}

















int tstyle_ensure_current(AppState*, int) { STANDIN(); return 0; }

// Design-file sections not built yet: writers write nothing, readers skip
// their section to its end word.
int vtext_section_read(AppState*, std::FILE* stream, const char* word)
{
    STANDIN();
    if (!word || str_icompare(word, dsn_keyword(DK_S_VARIABLETEXT)) != 0)
        return 0;
    dsn_skip_section(stream, DK_S_END_VARIABLETEXT);
    return 1;
}
int vtext_section_write(AppState*, std::FILE*) { STANDIN(); return 0; }

