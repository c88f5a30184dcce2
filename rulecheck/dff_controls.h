// The record controls of the check section's nine object types. Each control
// instantiates the whole record-control template for its type, so they are
// made in two files compiled on their own (rulecheck/CMakeLists.txt) rather
// than in one long unit.
#pragma once

#include <new>

#include "dff_records.h"

// One type's control, entered in the controller table by its constructor;
// when there is no memory for it the type stays without one.
template <class H, class R, class D>
void dff_make_control(SDB_ScanType scan)
{
    try {
        new DBC_ObjCtl<H, R, D>(scan, SDB_DRC_NONE, SDB_IO_NONE);
    } catch (const std::bad_alloc&) {
    }
}

// copper, mask, thermal templates and thermals
void dff_make_layer_controls();
// acid traps, slivers, solder bridges, starved thermals and pin holes
void dff_make_error_controls();
