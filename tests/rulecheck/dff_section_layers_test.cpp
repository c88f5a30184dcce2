// Adding a whole generated layer to another: outlines each in a record of
// their own, voids (some inside islands inside voids, some held by no
// outline) in records without their outlines, so that every void looks for
// the innermost outline holding it among all of the layer's outlines. The
// copied records, written as text in order, must equal the recorded ones:
// the file holds one line per layer with the counts and a hash of the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "rc_section_world.h"
#include "sas_polylist.h"
#include "sdb_group.h"
#include "sdb_polyiter.h"

namespace {

struct SlRand {
    uint64_t s;
    long Pick(long lo, long hi)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((s >> 33) % uint64_t(hi - lo + 1));
    }
};

// A temporary square; `cw` marks a void.
DBD_GeomHdr* SlSquare(long x0, long y0, long x1, long y1, int cw)
{
    SYS_Box b(x0, y0, x1, y1);
    DBD_GeomHdr* p = BoxToPoly(b);
    if (cw) {
        static_cast<DB_Poly*>(p)->InvertCW();
        p->SetClockwiseFlag(1);
    }
    return p;
}

DBD_GeomHdr* SlList(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

struct SlSquareSpec {
    long x0, y0, x1, y1;
    int cw;
};

// Cells of a grid: an outline alone, with its voids in its record, with
// voids elsewhere, with a void holding an island holding a void, or a void
// that no outline holds. Voids not in their outline's record come in runs
// of a few (one record each), in a shuffled order of cells.
std::vector<std::vector<SlSquareSpec>> SlLayer(long cells, uint64_t seed)
{
    SlRand r{seed};
    std::vector<SlSquareSpec> outlines, voids;
    std::vector<std::vector<SlSquareSpec>> own;  // records of an outline and its void
    for (long i = 0; i < cells * cells; ++i) {
        const long x = (i % cells) * 10000, y = (i / cells) * 10000;
        switch (r.Pick(0, 4)) {
        case 0:
            outlines.push_back({x, y, x + 8000, y + 8000, 0});
            break;
        case 4:
            own.push_back({{x, y, x + 8000, y + 8000, 0}, {x + 2000, y + 2000, x + 5000, y + 5000, 1}});
            break;
        case 1:
            outlines.push_back({x, y, x + 8000, y + 8000, 0});
            voids.push_back({x + 1000, y + 1000, x + 3000, y + 3000, 1});
            if (r.Pick(0, 1))
                voids.push_back({x + 4000, y + 4000, x + 7000, y + 7000, 1});
            break;
        case 2:
            outlines.push_back({x, y, x + 8000, y + 8000, 0});
            voids.push_back({x + 1000, y + 1000, x + 7000, y + 7000, 1});
            outlines.push_back({x + 2000, y + 2000, x + 6000, y + 6000, 0});
            voids.push_back({x + 3000, y + 3000, x + 5000, y + 5000, 1});
            break;
        default:
            voids.push_back({x + 2000, y + 2000, x + 6000, y + 6000, 1});
            break;
        }
    }
    for (size_t i = voids.size(); i > 1; --i)
        std::swap(voids[i - 1], voids[size_t(r.Pick(0, long(i) - 1))]);
    std::vector<std::vector<SlSquareSpec>> records;
    for (const SlSquareSpec& o : outlines)
        records.push_back({o});
    records.insert(records.end(), own.begin(), own.end());
    // A run of voids follows a small outline right of the grid, which holds
    // none of them: only a record's first polygon may be an outline.
    for (size_t i = 0; i < voids.size();) {
        const long cx = cells * 10000 + 1000, cy = long(records.size()) * 1000;
        std::vector<SlSquareSpec> run{{cx, cy, cx + 500, cy + 500, 0}};
        for (long k = r.Pick(1, 4); k > 0 && i < voids.size(); --k)
            run.push_back(voids[i++]);
        records.push_back(run);
    }
    return records;
}

void SlWrite(std::ostream& os, DBD_GeomHdr* g)
{
    os << (g->IsClockwise() ? "v " : "o ");
    for (long i = 0; i < g->GetPointCount(); ++i)
        os << g->GetPoint(i)->x << ',' << g->GetPoint(i)->y << ';';
    os << '\n';
}

uint64_t SlHash(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Writes the layer onto layer 1, adds layer 1 to layer 3 and writes layer
// 3's records as text.
std::string SlAddLayer(const std::vector<std::vector<SlSquareSpec>>& records, long* written)
{
    RcSectionWorld w;
    for (const std::vector<SlSquareSpec>& rec : records) {
        std::vector<DBD_GeomHdr*> list;
        for (const SlSquareSpec& s : rec)
            list.push_back(SlSquare(s.x0, s.y0, s.x1, s.y1, s.cw));
        w.db->WriteObjects(1, 1, SlList(list), 0);
    }
    w.db->AddLayer(3, 1, 1);
    std::ostringstream text;
    *written = 0;
    for (auto* r = static_cast<DB_DFF_Copper*>(w.Ctl(1)->OnGetFirstHeader()); r;
         r = DBM_Addr<DB_DFF_Copper>(r->GetNextRef())) {
        if (r->GetGeomParent().GetLayerNumber() != 3)
            continue;
        ++*written;
        ODB_GeomGroupIter it;
        r->GetGeomParent().GetGeomGroupIter(it);
        if (!it.IsValid())
            continue;
        DBD_GeomHdr* head = it.GetParent();
        if (DB_GeomGroup::Of(head)) {
            for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup())
                if (SYS_GeomNode* n = it.GetCurentGeom())
                    SlWrite(text, DBD_GeomHdr::FromNode(n));
        } else {
            SlWrite(text, head);
        }
        text << "--\n";
    }
    return text.str();
}

}  // namespace

TEST(DffSectionLayers, AddedLayersEqualTheRecordedOnes)
{
    std::ostringstream got;
    for (const auto& [name, cells, seed] :
         {std::tuple{"grid 40", 40L, uint64_t(5)}, std::tuple{"grid 12", 12L, uint64_t(6)}}) {
        long written = 0;
        const std::string text = SlAddLayer(SlLayer(cells, seed), &written);
        got << name << " records " << written << " hash " << std::hex << SlHash(text) << std::dec << '\n';
    }
    std::ifstream f(KORVEL_TEST_GOLDEN "/rulecheck/added_layers.txt");
    std::stringstream want;
    want << f.rdbuf();
    if (got.str() != want.str()) {
        const std::string path = testing::TempDir() + "added_layers.txt";
        std::ofstream(path) << got.str();
        ADD_FAILURE() << "the added layers differ from the recorded ones; now: " << path;
    }
}

// A void whose record's outline does not hold it goes with the innermost of
// the outlines holding it; a void no outline holds is in no record, so that
// no record holds a hole outside its outline.
TEST(DffSectionLayers, AVoidAloneGoesWithTheInnermostOutlineHoldingIt)
{
    long written = 0;
    const std::string text = SlAddLayer({{{0, 0, 100, 100, 0}},
                                         {{20, 20, 80, 80, 0}},
                                         {{200, 0, 300, 100, 0}},
                                         {{1000, 1000, 1010, 1010, 0}, {40, 40, 60, 60, 1}, {500, 500, 600, 600, 1}}},
                                        &written);
    // Outlines from the lower left on; the void at 500,500 lies outside
    // every outline and is dropped, not put in the record of 200,0.
    EXPECT_EQ(text,
              "o 0,0;100,0;100,100;0,100;0,0;\n--\n"
              "o 20,20;80,20;80,80;20,80;20,20;\nv 40,40;40,60;60,60;60,40;40,40;\n--\n"
              "o 200,0;300,0;300,100;200,100;200,0;\n--\n"
              "o 1000,1000;1010,1000;1010,1010;1000,1010;1000,1000;\n--\n");
}
