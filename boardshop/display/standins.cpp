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

int draw_nc_feedback(AppState*, std::intptr_t, std::intptr_t, std::intptr_t,
                     std::intptr_t, std::intptr_t)
{
    STANDIN();
    return 0;
}
int draw_nc_tool_highlight(AppState*, NcToolTable*, int)
{
    STANDIN();
    return 0;
}














int draw_comp_pin(AppState*, CompPin*, int)
{
    STANDIN();
    return 0;
}















int draw_padstack_preview(AppState*, std::int32_t, std::int32_t, int) { STANDIN(); return 0; }
int draw_text_preview(AppState*, std::int32_t, std::int32_t, int) { STANDIN(); return 0; }
int draw_label(AppState*, std::int32_t, std::int32_t, const char*) { STANDIN(); return 0; }



// Drawing of the view not built yet: NC paths of merged designs, symbol
// drills, test points and fixtures.
int draw_symbol_nc(AppState*, Component*, int, LayerRec*, DrawCtx*, FlashImage*) { STANDIN(); return 0; }
// Checks before symbol drills are placed: they need the NC layer checks,
// the NC tool-use test and the stackup creation of other subsystems.
int sym_drill_layer_check(AppState*, SymbolDef*) { STANDIN(); return 0; }
LayerRec* sym_drill_layer_find(AppState*, SymbolDef*) { STANDIN(); return nullptr; }
int sym_stackup_required(AppState*) { STANDIN(); return 0; }
