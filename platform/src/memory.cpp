// Memory blocks behind handles: a handle owns a zeroed byte block of its
// size; locking gives its address, which never moves here.
#include <map>
#include <memory>
#include <vector>

#include "plat/memory.h"

namespace plat {

namespace {

std::map<HGLOBAL, std::unique_ptr<std::vector<BYTE>>>& blocks()
{
    static std::map<HGLOBAL, std::unique_ptr<std::vector<BYTE>>> all;
    return all;
}

std::vector<BYTE>* block(HGLOBAL h)
{
    auto it = blocks().find(h);
    return it == blocks().end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t size)
{
    auto bytes = std::make_unique<std::vector<BYTE>>(size ? size : 1, 0);
    HGLOBAL h = reinterpret_cast<HGLOBAL>(bytes->data());
    blocks()[h] = std::move(bytes);
    return h;
}

void* GlobalLock(HGLOBAL h)
{
    std::vector<BYTE>* b = block(h);
    return b ? b->data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL h) { return block(h) ? TRUE : FALSE; }

std::size_t GlobalSize(HGLOBAL h)
{
    std::vector<BYTE>* b = block(h);
    return b ? b->size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    if (!block(h))
        return h;
    blocks().erase(h);
    return nullptr;
}

}  // namespace plat
