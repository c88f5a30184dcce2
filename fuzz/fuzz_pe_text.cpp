// Saved geometry text of every kind: read (or refused), written again and
// read back to the same text, then measured: bounds, direction, edges,
// sectorized forms, lengths, areas and distances.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_obj.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZemPEObj::Start();
    return 0;
}

static std::string Saved(const PEGeom& g)
{
    std::ostringstream os;
    g.Save(os, 0);
    return os.str();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<PEGeom> g(PEGeom::Read(is));
    if (!g) return 0;
    const std::string text = Saved(*g);
    std::istringstream again(text);
    std::unique_ptr<PEGeom> back(PEGeom::Read(again));
    if (!back || Saved(*back) != text) std::abort();

    std::ostringstream dump;
    g->Dump(dump, 0);
    g->ApproxBounds();
    g->Bounds();
    g->IsClosed();
    g->GetDir();
    g->Valid();
    g->GetArea();
    g->GetLength();
    {
        PEList edges, monotone;
        g->MakeEdges(edges);
        g->MakeMonotoneEdges(monotone);
    }
    for (double tol : {1.0, 100.0, 0.0, 1e12}) {
        std::unique_ptr<PEGeom> s(g->Sectorize(tol));
    }
    GmPoint near;
    for (const GmPoint& p : {GmPoint(0, 0), GmPoint(1000, -1000), GmPoint(-700000000, 700000000)})
        g->DistToPoint(p, true, &near);
    return 0;
}
