// Start and close of the polygon engine, which start-up and shut-down run
// through the frame.
#include "ZemPE.h"
#include "frame/frame.h"

void app_polygon_engine_start()
{
    ZemPE_StartZemPE();
}

void app_polygon_engine_close()
{
    ZemPE_CloseZemPE();
}
