// The saved text of geometries: every type written and read back gives an
// equal object; names, directions and tokens read as saved; truncated or
// malformed text yields nothing and never reads past its end.
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "pe_test_util.h"

namespace {

using SavedTextTest = PETest;

PELine* LineWithArc() {
  PELine* l = new PELine;
  l->AddVertex(GmPoint(-100, 0), GmVertex::VtxPlain);
  l->AddVertex(GmPoint(0, -50), GmVertex::VtxPlain);
  l->AddSeg(PEArc(GmPoint(50, -50), 50, GmPoint(0, -50), GmPoint(100, -50), zem_CKW));
  l->AddVertex(GmPoint(100, 100), GmVertex::VtxPlain);
  return l;
}

PEPoly* PolyWithVoids() {
  PEPoly* p = MakeBoxPoly(0, 0, 1000, 1000);
  p->AddVoid(MakeBoxLine(100, 100, 200, 200));
  p->AddVoid(new PECircle(GmPoint(500, 500), 100, zem_CKW));
  p->AddVoid(new PERect(GmBbox(700, 700, 900, 800)));
  return p;
}

// Every geometry kind that this library saves, by a name for the test output.
std::vector<std::pair<std::string, std::unique_ptr<PEGeom>>> AllKinds() {
  std::vector<std::pair<std::string, std::unique_ptr<PEGeom>>> v;
  v.emplace_back("SEG", new PESeg(1, -2, 30000, 40000));
  v.emplace_back("ARC", new PEArc(GmPoint(0, 0), 100, GmPoint(100, 0), GmPoint(0, 100), zem_CKW));
  v.emplace_back("CCW ARC", new PEArc(GmPoint(-5, 7), 70, GmPoint(-75, 7), GmPoint(-5, 77), zem_CCW));
  v.emplace_back("CIRCLE", new PECircle(GmPoint(5, 6), 70, zem_CKW));
  v.emplace_back("RECT", new PERect(GmBbox(0, 0, 100, 50)));
  PERect* turned = new PERect(GmBbox(0, 0, 100, 50));
  turned->Rotate(90);
  v.emplace_back("RECT turned", turned);
  v.emplace_back("VTX", new PEVertex(3, -4, GmVertex::VtxArc));
  v.emplace_back("LINE", LineWithArc());
  v.emplace_back("POLY", MakeBoxPoly(-10, -10, 10, 10));
  v.emplace_back("POLYPOLY", PolyWithVoids());
  PEList* list = new PEList;
  list->Add(new PESeg(0, 0, 5, 5));
  PEList* inner = new PEList;
  inner->Add(new PEVertex(1, 1, GmVertex::VtxPlain));
  inner->Add(LineWithArc());
  list->Add(inner);
  list->Add(PolyWithVoids());
  v.emplace_back("LIST", list);
  return v;
}

TEST_F(SavedTextTest, EveryKindReadsBackEqual) {
  for (auto& [name, g] : AllKinds()) {
    std::string text = SaveText(*g);
    std::unique_ptr<PEGeom> back(ReadText(text));
    ASSERT_NE(back, nullptr) << name << "\n" << text;
    EXPECT_EQ(back->GetGeomType(), g->GetGeomType()) << name;
    EXPECT_EQ(SaveText(*back), text) << name;
    EXPECT_EQ(back->Bounds(), g->Bounds()) << name;
    EXPECT_DOUBLE_EQ(back->GetLength(), g->GetLength()) << name;
    EXPECT_EQ(back->GetDir(), g->GetDir()) << name;
  }
}

// Offsets turned and rounded on reading cannot always be turned back to the
// form they were read in: such a rectangle saved a form computed from its
// offsets, which read back as other offsets, so its text changed at every
// save. A rectangle read saves the form it was read in while that form
// still gives its offsets; turned, it saves the form of its new offsets.
TEST_F(SavedTextTest, TurnedRectanglesSaveAsRead) {
  auto rect = [](const char* centre, const char* offset, const char* angle) {
    return std::string("(RECT\n\t(CENTER ") + centre + ")\n\t(OFFSET " + offset + ")\n\t(ANGLE " + angle +
           ")\n\t(ISFILLED 1)\n)\n";
  };
  const struct {
    const char* what;
    const char* offset;
    const char* angle;
  } cases[] = {
      {"one degree", "50 25", "1"},
      {"small, 97 degrees", "14 -3", "97"},
      {"large, 178.3 degrees", "14000 18000", "178.3"},
      {"no width, 30 degrees", "0 10", "30"},
      {"from a box", "50 25", "0"},
      {"from a box, counter-clockwise", "50 -25", "0"},
      {"a quarter turn", "50 25", "90"},
  };
  for (const auto& c : cases) {
    const std::string text = rect("7 -3", c.offset, c.angle);
    std::unique_ptr<PEGeom> g(ReadText(text));
    ASSERT_NE(g, nullptr) << c.what;
    EXPECT_EQ(SaveText(*g), text) << c.what;
    auto* r = static_cast<PERect*>(g.get());
    r->Move(GmPoint(3, 3));
    EXPECT_EQ(SaveText(*r), rect("10 0", c.offset, c.angle)) << c.what;
  }
  // Turned after reading: the new offsets' own form, which reads back to
  // them and then saves as read.
  std::unique_ptr<PEGeom> g(ReadText(rect("0 0", "50 25", "0")));
  ASSERT_NE(g, nullptr);
  auto* r = static_cast<PERect*>(g.get());
  r->Rotate(90);
  const std::string turned = SaveText(*r);
  EXPECT_NE(turned.find("(ANGLE 90)"), std::string::npos) << turned;
  std::unique_ptr<PEGeom> back(ReadText(turned));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<PERect*>(back.get())->GetFirstCorner(), r->GetFirstCorner());
  EXPECT_EQ(static_cast<PERect*>(back.get())->GetSecondCorner(), r->GetSecondCorner());
  EXPECT_EQ(SaveText(*back), turned);
  // Built turned, never read: saved once, it then saves as read.
  PERect built(GmBbox(0, 0, 1000, 500));
  built.Rotate(30);
  std::string saved = SaveText(built);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    std::unique_ptr<PEGeom> b(ReadText(saved));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SaveText(*b), saved) << "cycle " << cycle;
  }
}

TEST_F(SavedTextTest, RectTurnedThirtyDegreesKeepsCentreAndAngle) {
  PERect r(GmBbox(0, 0, 1000, 500));
  r.Rotate(30);
  std::unique_ptr<PEGeom> back(ReadText(SaveText(r)));
  ASSERT_NE(back, nullptr);
  auto* b = static_cast<PERect*>(back.get());
  EXPECT_EQ(b->GetCenter(), r.GetCenter());
  EXPECT_NEAR(b->GetAngle(), r.GetAngle(), 0.01);
  EXPECT_NEAR(b->RectWidth(), r.RectWidth(), 2);
  EXPECT_NEAR(b->RectHeight(), r.RectHeight(), 2);
}

TEST_F(SavedTextTest, PolyNamesFollowTheVoids) {
  PEPoly* p = MakeBoxPoly(0, 0, 10, 10);
  EXPECT_EQ(SaveText(*p).rfind("(POLY\n", 0), 0u);
  PELine* v = MakeBoxLine(2, 2, 4, 4);
  p->AddVoid(v);
  EXPECT_EQ(SaveText(*p).rfind("(POLYPOLY\n", 0), 0u);
  delete p->GetVoids()->Remove(v);
  std::string text = SaveText(*p);  // empty void list
  EXPECT_EQ(text.rfind("(POLY\n", 0), 0u);
  for (const char* name : {"(POLY", "(POLYPOLY", "(poly", "(PolyPoly"}) {
    std::string t = text;
    t.replace(0, t.find('\n'), name);
    std::unique_ptr<PEGeom> g(ReadText(t));
    ASSERT_NE(g, nullptr) << name;
    EXPECT_EQ(g->GetGeomType(), PE_POLY) << name;
  }
  delete p;
}

TEST_F(SavedTextTest, DirectionBlockHasNoLineBreak) {
  PEArc a(GmPoint(0, 0), 10, GmPoint(10, 0), GmPoint(0, 10), zem_CKW);
  std::string text = SaveText(a);
  size_t at = text.find("(DIR CKW)");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(text[at + 9], '\n');
  PEArc c(GmPoint(0, 0), 10, GmPoint(10, 0), GmPoint(0, 10), zem_CCW);
  EXPECT_NE(SaveText(c).find("(DIR CCW)"), std::string::npos);
}

TEST_F(SavedTextTest, NamesOutsideTheTableAndStrayWords) {
  EXPECT_EQ(ReadText("(BLOB (X 1))"), nullptr);
  std::unique_ptr<PEGeom> g(ReadText("junk words (LINE\n)\n"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetGeomType(), PE_LINE);
  EXPECT_EQ(static_cast<PELine*>(g.get())->GetVtxCount(), 0);
  // A member block of an unknown kind inside a list is skipped.
  std::unique_ptr<PEGeom> l(ReadText("(LIST (WHAT) (VTX 1 2) )"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(static_cast<PEList*>(l.get())->Count(), 1u);
}

TEST_F(SavedTextTest, LongTokensAreCutAt79Characters) {
  std::string text(100, 'Q');
  text += " )";
  std::istringstream is(text);
  ASSERT_TRUE(PEGeom::ReadToken(is));
  EXPECT_EQ(std::strlen(PEGeom::Token()), 79u);
  ASSERT_TRUE(PEGeom::ReadToken(is));
  EXPECT_EQ(std::strlen(PEGeom::Token()), 21u);
  ASSERT_TRUE(PEGeom::ReadToken(is));
  EXPECT_STREQ(PEGeom::Token(), ")");
  EXPECT_FALSE(PEGeom::ReadToken(is));
}

TEST_F(SavedTextTest, VertexTypeLettersReadWithoutRegardToCase) {
  struct Case {
    const char* text;
    GmVertex::Type type;
  } cases[] = {{"(VTX 1 2)", GmVertex::VtxPlain}, {"(VTX 1 2 a)", GmVertex::VtxArc}, {"(VTX 1 2 C)", GmVertex::VtxBezier},
               {"(VTX 1 2 e)", GmVertex::VtxEllArc}, {"(VTX 1 2 Z)", GmVertex::VtxPlain}};
  for (const Case& c : cases) {
    std::unique_ptr<PEGeom> g(ReadText(c.text));
    ASSERT_NE(g, nullptr) << c.text;
    EXPECT_EQ(static_cast<PEVertex*>(g.get())->GetType(), c.type) << c.text;
  }
}

TEST_F(SavedTextTest, EveryTruncationOfASavedTextFailsCleanly) {
  for (auto& [name, g] : AllKinds()) {
    std::string text = SaveText(*g);
    size_t last = text.rfind(')');
    for (size_t n = 0; n < last; ++n) {
      std::unique_ptr<PEGeom> back(ReadText(text.substr(0, n)));
      EXPECT_EQ(back, nullptr) << name << " cut at " << n;
    }
  }
}

TEST_F(SavedTextTest, MalformedContentsFailCleanly) {
  const char* cases[] = {
      "(SEG (START 1 2) (ENDPT x 4))",
      "(SEG (START 1 2) (ENDPT 3 4 5))",
      "(SEG (BEGIN 1 2) (ENDPT 3 4))",
      "(ARC (CENTER 0 0) (RADIUS 99999999999) (START 1 0) (ENDPT 0 1) (DIR CKW))",
      "(ARC (CENTER 0 0) (RADIUS 1) (START 1 0) (ENDPT 0 1) (DIR ccw))",
      "(ARC (CENTER 0 0) (RADIUS 1) (START 1 0) (ENDPT 0 1) (DIR SIDEWAYS))",
      "(CIRCLE (CENTER 0 0) (RADIUS 5))",
      "(RECT (CENTER 0 0) (OFFSET 5 5) (ANGLE nan) (ISFILLED 1))",
      "(RECT (CENTER 0 0) (OFFSET 5 5) (ANGLE 1e999) (ISFILLED 1))",
      "(LINE (VTX 1))",
      "(LINE (POINT 1 2))",
      "(POLY (LIST))",
      "(POLY (LINE (VTX 0 0)) (VOIDS))",
      "(POLYPOLY (LINE (VTX 0 0) (VTX 0 9) (VTX 9 9) (VTX 0 0)) (POLYVOIDS (SEG (START 1 1) (ENDPT 2 2))))",
      "(POLYPOLY (LINE (VTX 0 0) (VTX 0 9) (VTX 9 9) (VTX 0 0)) (POLYVOIDS (VTX 1 1)))",
      "(VTX 1 2 A B)",
      "(VTX)",
      ")",
      "",
  };
  for (const char* c : cases) {
    std::unique_ptr<PEGeom> g(ReadText(c));
    EXPECT_EQ(g, nullptr) << c;
  }
}

// Values at the ends of the saved range read back as they are; measuring
// and breaking up such shapes must stay well defined.
TEST_F(SavedTextTest, ExtremeValuesAreMeasuredSafely) {
  const char* cases[] = {
      "(CIRCLE (CENTER 2000000000 -2000000000) (RADIUS 2000000000) (ISFILLED 1))",
      "(ARC (CENTER 2000000000 -2000000000) (RADIUS 2000000000) (START 0 0) (ENDPT 5 5) (DIR CKW))",
      "(RECT (CENTER 2000000000 -2000000000) (OFFSET 2000000000 2000000000) (ANGLE 30) (ISFILLED 1))",
      "(LINE (VTX 2000000000 0) (VTX 0 0 A) (VTX 2000000000 1 A) (VTX -2000000000 0))",
  };
  for (const char* c : cases) {
    std::unique_ptr<PEGeom> g(ReadText(c));
    ASSERT_NE(g, nullptr) << c;
    g->Bounds();
    g->ApproxBounds();
    PEList edges;
    g->MakeMonotoneEdges(edges);
    std::unique_ptr<PEGeom> s(g->Sectorize(100));
    GmPoint q;
    g->DistToPoint(GmPoint(5, 5), true, &q);
  }
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/pe_text/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with every '-' dropped and radii of 0 made 1.
std::string Repaired(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '-') out += c;
  for (size_t at; (at = out.find("RADIUS 0)")) != std::string::npos;) out.replace(at, 9, "RADIUS 1)");
  return out;
}

// A radius of 0 or less is damage wherever a saved text holds one (arcs,
// circles, ellipses, elliptical arcs, the curve points of a line): the text
// reads as null, and in a list of voids the damaged void is skipped as any
// damaged member is. The same texts with the radii made positive read.
TEST_F(SavedTextTest, NegativeOrZeroRadiiReadAsNull) {
  const char* files[] = {"ellarc_negative_radii.txt",  "ellarc_zero_radius.txt",     "arc_negative_radius.txt",
                         "circle_zero_radius.txt",     "ellipse_negative_radius.txt", "line_arc_negative_radius.txt",
                         "line_ellarc_negative_radii.txt"};
  for (const char* name : files) {
    const std::string text = Fixture(name);
    ASSERT_FALSE(text.empty()) << name;
    std::unique_ptr<PEGeom> g(ReadText(text));
    EXPECT_EQ(g, nullptr) << name;
    std::unique_ptr<PEGeom> r(ReadText(Repaired(text)));
    EXPECT_NE(r, nullptr) << name << "\n" << Repaired(text);
  }
  const std::string holed = Fixture("polypoly_void_negative_circle.txt");
  std::unique_ptr<PEGeom> p(ReadText(holed)), q(ReadText(Repaired(holed)));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(static_cast<PEPoly*>(p.get())->GetVoidCount(), 0);
  EXPECT_EQ(static_cast<PEPoly*>(q.get())->GetVoidCount(), 1);
}

// A line through an elliptical arc of radii 6 and 901,111,135 whose end
// lies off the ellipse: its direction and distances took seconds each.
TEST_F(SavedTextTest, ThinEllipticalArcInALineIsMeasuredInBoundedWork) {
  std::unique_ptr<PEGeom> g(ReadText(Fixture("extreme_ellarc_line.txt")));
  ASSERT_NE(g, nullptr);
  PEList pieces;
  EXPECT_LE(g->MakeMonotoneEdges(pieces), 8);
  std::unique_ptr<PEGeom> s(g->Sectorize(1.0));
  EXPECT_LE(Vertices(*static_cast<PELine*>(s.get())).size(), 100001u);
  EXPECT_EQ(g->GetDir(), zem_CKW);
  GmPoint q;
  g->DistToPoint(GmPoint(5, 5), true, &q);
  g->Bounds();
}

// Curve points come in whole runs of one kind between two vertices. A line
// with a broken run reads as null: its segments ended at the break, so a
// closed void reversed on reading lost its far part and saved as an open
// line that did not read back.
TEST_F(SavedTextTest, BrokenRunsOfCurvePointsAreDamage) {
  EXPECT_EQ(std::unique_ptr<PEGeom>(ReadText(Fixture("polypoly_stray_curve_points.txt"))), nullptr);
  auto line = [](const std::string& vertices) { return "(LINE (VTX 0 0)" + vertices + " (VTX 0 0))"; };
  const struct {
    const char* what;
    std::string vertices;
    bool reads;
  } cases[] = {
      {"arc", " (VTX 0 -50) (VTX 50 -50 A) (VTX 50 1 A) (VTX 100 -50)", true},
      {"Bezier curve", " (VTX 50 50 C) (VTX 100 50 C) (VTX 100 0)", true},
      {"elliptical arc", " (VTX 100 -50) (VTX 100 0 E) (VTX 50 100 E) (VTX 90000000 0 E) (VTX 150 0)", true},
      {"one control point", " (VTX 50 50 C) (VTX 100 0)", false},
      {"three control points", " (VTX 50 50 C) (VTX 60 50 C) (VTX 70 50 C) (VTX 100 0)", false},
      {"one arc point", " (VTX 0 -50) (VTX 50 -50 A) (VTX 100 -50)", false},
      {"two elliptical arc points", " (VTX 100 -50) (VTX 100 0 E) (VTX 50 100 E) (VTX 150 0)", false},
      {"kinds mixed in a run", " (VTX 0 -50) (VTX 50 -50 A) (VTX 50 1 C) (VTX 100 -50)", false},
  };
  for (const auto& c : cases) {
    const std::string text = line(c.vertices);
    std::unique_ptr<PEGeom> g(ReadText(text));
    EXPECT_EQ(g != nullptr, c.reads) << c.what;
    if (!g) continue;
    std::unique_ptr<PEGeom> back(ReadText(SaveText(*g)));
    ASSERT_NE(back, nullptr) << c.what;
    EXPECT_EQ(SaveText(*back), SaveText(*g)) << c.what;
  }
  // A run before the first vertex or after the last.
  EXPECT_EQ(std::unique_ptr<PEGeom>(ReadText("(LINE (VTX 50 -50 A) (VTX 50 1 A) (VTX 100 -50))")), nullptr);
  EXPECT_EQ(std::unique_ptr<PEGeom>(ReadText("(LINE (VTX 0 -50) (VTX 50 -50 A) (VTX 50 1 A))")), nullptr);
}

// Voids are turned counter-clockwise on reading. A void with voids of its
// own was turned as a whole, its own voids the other way, so its text never
// read back the same: it reads as null. A list of voids has each member
// turned, and saves as it reads.
TEST_F(SavedTextTest, VoidsReadTurnedAndSaveAsRead) {
  EXPECT_EQ(std::unique_ptr<PEGeom>(ReadText(Fixture("polypoly_void_with_voids.txt"))), nullptr);
  const std::string listed =
      "(POLYPOLY (LINE (VTX 0 0) (VTX 0 100) (VTX 100 100) (VTX 100 0) (VTX 0 0)) (POLYVOIDS (LIST"
      " (LINE (VTX 10 10) (VTX 20 10) (VTX 20 20) (VTX 10 10))"
      " (LINE (VTX 30 30) (VTX 30 40) (VTX 40 40) (VTX 30 30)))))";
  std::unique_ptr<PEGeom> g(ReadText(listed));
  ASSERT_NE(g, nullptr);
  const PEList* voids = static_cast<PEPoly*>(g.get())->GetVoids();
  ASSERT_NE(voids, nullptr);
  const PEList* list = static_cast<const PEList*>(voids->GetFirst());
  ASSERT_EQ(list->GetGeomType(), PE_LIST);
  for (const PEGeom* m = list->GetFirst(); m; m = m->GetNext()) EXPECT_EQ(m->GetDir(), zem_CCW);
  const std::string text = SaveText(*g);
  std::unique_ptr<PEGeom> back(ReadText(text));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(SaveText(*back), text);
}

// A void that encloses no area is clockwise both ways round, so it has no
// direction to turn to: it keeps the order it was written in. Reversing it
// anyway flipped its order at every read, and its text changed at every
// save. Ordinary voids are still turned counter-clockwise. Each ring is
// read as the void of a polygon and as a member of a listed void.
TEST_F(SavedTextTest, VoidsWithoutAreaKeepTheirOrderAndSaveAsRead) {
  const struct {
    const char* what;
    const char* written;
    const char* read;
  } cases[] = {
      {"collinear", "(VTX 10 10) (VTX 20 20) (VTX 30 30) (VTX 10 10)", nullptr},
      {"out and back", "(VTX 10 10) (VTX 30 10) (VTX 10 10)", nullptr},
      {"repeated first vertex", "(VTX 10 10) (VTX 10 10) (VTX 20 20) (VTX 30 30) (VTX 10 10)", nullptr},
      {"repeated middle vertices", "(VTX 10 10) (VTX 20 10) (VTX 20 10) (VTX 20 10) (VTX 40 10) (VTX 10 10)", nullptr},
      {"all vertices the same", "(VTX 10 10) (VTX 10 10) (VTX 10 10) (VTX 10 10)", nullptr},
      {"two spikes from the first vertex", "(VTX 10 10) (VTX 30 10) (VTX 10 10) (VTX 10 30) (VTX 10 10)", nullptr},
      {"an arc there and back", "(VTX 0 0) (VTX 10 0 A) (VTX 10 1 A) (VTX 20 0) (VTX 10 0 A) (VTX 10 0 A) (VTX 0 0)",
       nullptr},
      {"clockwise triangle", "(VTX 10 10) (VTX 10 20) (VTX 20 10) (VTX 10 10)",
       "(VTX 10 10) (VTX 20 10) (VTX 10 20) (VTX 10 10)"},
      {"counter-clockwise triangle", "(VTX 10 10) (VTX 20 10) (VTX 10 20) (VTX 10 10)", nullptr},
  };
  const std::string outline = "(LINE (VTX 0 0) (VTX 0 100) (VTX 100 100) (VTX 100 0) (VTX 0 0))";
  for (const auto& c : cases) {
    const std::string ring = std::string("(LINE ") + c.written + ")";
    std::unique_ptr<PEGeom> expected(ReadText(std::string("(LINE ") + (c.read ? c.read : c.written) + ")"));
    ASSERT_NE(expected, nullptr) << c.what;
    for (bool listed : {false, true}) {
      const std::string text =
          "(POLYPOLY " + outline + " (POLYVOIDS " + (listed ? "(LIST " + ring + ")" : ring) + "))";
      std::unique_ptr<PEGeom> g(ReadText(text));
      ASSERT_NE(g, nullptr) << c.what << (listed ? ", listed" : "");
      const PEGeom* v = static_cast<PEPoly*>(g.get())->GetVoids()->GetFirst();
      if (listed) v = static_cast<const PEList*>(v)->GetFirst();
      ASSERT_NE(v, nullptr) << c.what;
      EXPECT_EQ(SaveText(*v), SaveText(*expected)) << c.what << (listed ? ", listed" : "");
      std::string saved = SaveText(*g);
      for (int cycle = 1; cycle <= 3; ++cycle) {
        std::unique_ptr<PEGeom> back(ReadText(saved));
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_EQ(SaveText(*back), saved) << c.what << (listed ? ", listed" : "") << ", cycle " << cycle;
      }
    }
  }
}

TEST_F(SavedTextTest, DeepNestingIsRefused) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "(LIST ";
  for (int i = 0; i < 5000; ++i) deep += ")";
  EXPECT_EQ(ReadText(deep), nullptr);
  std::string ok;
  for (int i = 0; i < 50; ++i) ok += "(LIST ";
  for (int i = 0; i < 50; ++i) ok += ")";
  std::unique_ptr<PEGeom> g(ReadText(ok));
  EXPECT_NE(g, nullptr);
}

}  // namespace
