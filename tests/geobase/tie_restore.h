// Test helper: the check frame selects the area sweep's tie table for the
// whole process; a test that makes one puts back the table it found.
#pragma once

#include "sas_order.h"

struct TieTableRestore {
    const int (*keep)[5] = curTieTable;
    TieTableRestore() = default;
    TieTableRestore(const TieTableRestore&) = delete;
    TieTableRestore& operator=(const TieTableRestore&) = delete;
    ~TieTableRestore() { curTieTable = keep; }
};
