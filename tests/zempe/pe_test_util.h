// Shared helpers of the polygon engine tests: an engine started for each
// test, text round trips and builders of simple shapes.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_obj.h"

// The origin, where the shape tests put their curves.
inline const GmPoint O(0, 0);

// Pool objects handed out and not yet given back, over every pool.
inline int LiveObjects() {
  int n = 0;
  for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i) n += ZemPEObj::m_AllocTable[i].liveCount;
  return n;
}

// Starts the pools for one test and checks at the end that every object went
// back to its pool.
class PETest : public ::testing::Test {
 protected:
  void SetUp() override { ZemPEObj::Start(); }
  void TearDown() override {
    for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i)
      EXPECT_EQ(ZemPEObj::m_AllocTable[i].liveCount, 0) << "pool " << i << " has live objects";
    ZemPEObj::Close();
  }
};

inline std::string SaveText(const PEGeom& g) {
  std::ostringstream os;
  g.Save(os, 0);
  return os.str();
}

// Reads one geometry from text; the caller deletes it.
inline PEGeom* ReadText(const std::string& text) {
  std::istringstream is(text);
  return PEGeom::Read(is);
}

inline PEPoly* MakeBoxPoly(int l, int b, int r, int t) {
  GmPoint p[5] = {{l, b}, {l, t}, {r, t}, {r, b}, {l, b}};
  return new PEPoly(p, 5);
}

inline PELine* MakeBoxLine(int l, int b, int r, int t) {
  GmPoint p[5] = {{l, b}, {l, t}, {r, t}, {r, b}, {l, b}};
  return new PELine(p, 5);
}

inline std::vector<GmVertex> Vertices(const PELine& line) {
  std::vector<GmVertex> v;
  for (const PEGeom* g = line.GetFirst(); g; g = g->GetNext()) v.push_back(static_cast<const PEVertex*>(g)->GetGmVtx());
  return v;
}
