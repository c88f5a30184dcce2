// The PADS import's thermal sites (the pins and vias route points reach):
// finding one by kind, name and place against a plain walk of the list,
// over random sequences of sites made, found or made, pushed onto the list
// behind its index, and the list emptied.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "pads/pads_internal.h"

namespace {

// The newest site of that kind and name within 4 units of (x, y) each way.
PadsThermalSite* padsts_walk(int kind, const char* name, std::int32_t x, std::int32_t y)
{
    for (PadsThermalSite* s = g_pads.thermal_sites; s; s = s->next)
        if (s->kind == kind && std::strcmp(s->name, name) == 0 && std::abs(std::int64_t(s->x) - x) < 4 &&
            std::abs(std::int64_t(s->y) - y) < 4)
            return s;
    return nullptr;
}

}  // namespace

TEST(PadsThermalSites, FindAgreesWithAWalkOfTheList)
{
    pads_thermal_sites_free();
    std::mt19937 rng(6029);
    const char* const names[] = {"R1", "r1", "STANDARDVIA", "U7"};
    // places around 0 and the most negative coordinates, across cell edges
    auto place = [&rng] {
        const std::int32_t base = rng() % 5 == 0 ? INT32_MIN + 6 : 0;
        return base + std::int32_t(rng() % 25) - (base ? 0 : 12);
    };
    int found = 0;
    for (int step = 0; step < 6000; ++step) {
        const int kind = int(rng() % 2);
        const char* name = names[rng() % 4];
        const std::int32_t x = place(), y = place();
        const unsigned op = rng() % 100;
        if (op < 2) {
            pads_thermal_sites_free();
        } else if (op < 12) {
            ASSERT_NE(pads_thermal_site_new(kind, name, "N1", x, y, 1), nullptr);  // beside one that is near
        } else if (op < 16) {
            auto* s = static_cast<PadsThermalSite*>(mem_alloc(sizeof(PadsThermalSite)));
            ASSERT_NE(s, nullptr);
            std::memset(s, 0, sizeof *s);
            s->kind = kind;
            std::strcpy(s->name, name);
            s->x = x;
            s->y = y;
            s->next = g_pads.thermal_sites;
            g_pads.thermal_sites = s;
        } else if (op < 50) {
            PadsThermalSite* before = padsts_walk(kind, name, x, y);
            PadsThermalSite* s = pads_thermal_site(kind, name, "N1", x, y, 0, -1, 0);
            ASSERT_NE(s, nullptr);
            if (before)
                ASSERT_EQ(s, before) << "step " << step;
        }
        for (int q = 0; q < 4; ++q) {
            const int qk = int(rng() % 2);
            const char* qn = names[rng() % 4];
            const std::int32_t qx = q == 0 ? x : place(), qy = q == 0 ? y : place();
            PadsThermalSite* expected = padsts_walk(qk, qn, qx, qy);
            found += expected ? 1 : 0;
            ASSERT_EQ(pads_find_thermal_site(qk, qn, qx, qy), expected)
                << "step " << step << " " << qk << " " << qn << " at " << qx << ", " << qy;
        }
    }
    EXPECT_GT(found, 2000);  // the queries meet sites often
    pads_thermal_sites_free();
}
