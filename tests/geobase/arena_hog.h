// Test helper: running out of record memory. While an ArenaHog lives,
// every free unit of the arena is committed to it, so that the next page
// reservation fails (and is reported); it frees them again when it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "sysarena.h"

class ArenaHog {
public:
    ArenaHog()
    {
        for (uint64_t size = SYS_Arena::ReservedSize(); size >= SYS_Arena::kUnit;) {
            SYS_Ref r = SYS_Arena::Allocate(size);
            if (r)
                blocks_.push_back(r);
            else
                size /= 2;
        }
    }
    ~ArenaHog()
    {
        for (SYS_Ref r : blocks_)
            SYS_Arena::Free(r);
    }

private:
    std::vector<SYS_Ref> blocks_;
};
