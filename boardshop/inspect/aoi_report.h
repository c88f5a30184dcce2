// The job report written whole: to a text file, or to a printer.
#pragma once

#include "plat/types.h"

struct AoiJob;
struct AppState;

// the report file; a file that cannot be opened is reported, 0
int aoi_report_save(const AoiJob* job, const char* path);
// the report on the printer the print dialog gives; 0 when nothing was
// started or a page could not be ended
int aoi_report_print(AppState* app, plat::HWND owner, const AoiJob* job);
