// Start and close of the polygon engine, which start-up and shut-down run
// through the frame.
#include "ZemPE.h"
#include "aperture/aperture.h"
#include "frame/frame.h"

void app_polygon_engine_start()
{
    ZemPE_StartZemPE();
}

void app_polygon_engine_close()
{
    // the shared Undefined aperture outlives the engine: its geometry goes first
    apt_undefined_release_caches();
    ZemPE_CloseZemPE();
}
