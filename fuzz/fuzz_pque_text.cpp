// Saved text of the ordered point queue: read (or refused, leaving the
// queue as it was), validated, written again to the same text, searched and
// emptied leaf by leaf.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "pe_graf.h"
#include "pe_obj.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZemPEObj::Start();
    return 0;
}

static std::string Saved(const PolyPque& q)
{
    std::ostringstream os;
    q.Save(os);
    return os.str();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
    PolyPque q;
    q.GetLeaf(GmPoint(5, 5));
    const std::string before = Saved(q);
    if (!q.Read(is)) {
        // A refused text leaves the queue as it was.
        if (Saved(q) != before) std::abort();
        delete q.RemoveLeaf(GmPoint(5, 5));
        return 0;
    }
    if (q.Validate()) std::abort();
    const std::string text = Saved(q);
    std::istringstream again(text);
    PolyPque back;
    if (!back.Read(again) || Saved(back) != text) std::abort();
    std::ostringstream dump;
    q.Dump(dump, 0);
    q.DumpLeaves(dump, 0);
    int32_t seen = 0;
    for (PolyPqueLeaf* l = q.FirstLeaf(); l; l = l->NextPqueLeaf()) {
        PolyPqueNode* parent = nullptr;
        if (q.FindLeaf(l->GetKey(), parent) != l || q.LowerBound(l->GetKey()) != l) std::abort();
        if (++seen > q.LeafCount()) std::abort();
    }
    if (seen != q.LeafCount()) std::abort();
    while (PolyPqueLeaf* l = q.MinLeaf()) {
        delete q.RemoveLeaf(l);
        if (q.Validate()) std::abort();
    }
    while (PolyPqueLeaf* l = back.MinLeaf()) delete back.RemoveLeaf(l);
    return 0;
}
