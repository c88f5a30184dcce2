// Running out of memory: every operation of the engine, failed at each of
// its allocations in turn, gives nothing, reports the failed status, leaves
// its inputs as they were and leaks nothing (pool objects are counted here,
// general heap blocks by the leak checker).
//
// The test program replaces the global allocation function; it forwards to
// the one it replaces (the sanitizer's, in that build) and fails requests
// only while a sweep has armed it, around the operation alone, so nothing of
// the test framework is counted.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "ZemPE.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_obj.h"
#include "pe_test_util.h"

#if defined(__SANITIZE_ADDRESS__)
#define OOM_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OOM_TEST_LSAN 1
#endif
#endif
#ifdef OOM_TEST_LSAN
extern "C" int __lsan_do_recoverable_leak_check();
#endif

namespace {

// Which requests a sweep fails: those of the general heap (std::bad_alloc
// from the allocation function), or the blocks of the engine's object pools.
enum Source { GeneralHeap, PoolBlocks };

struct FailingAllocator {
  bool armed = false;
  Source source = GeneralHeap;
  long failAt = 0;  // the request (from 1) that fails, and every one after it
  long count = 0;   // requests since arming
  bool hit = false;
  bool Fail(Source from) {
    if (!armed || from != source) return false;
    if (++count < failAt) return false;
    hit = true;
    return true;
  }
};
FailingAllocator g_alloc;

using NewFn = void* (*)(std::size_t);
NewFn Next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) std::abort();
  return reinterpret_cast<NewFn>(f);
}

}  // namespace

void* operator new(std::size_t n) {
  static NewFn next = Next("_Znwm");
  if (g_alloc.Fail(GeneralHeap)) throw std::bad_alloc();
  return next(n);
}

void* operator new[](std::size_t n) {
  static NewFn next = Next("_Znam");
  if (g_alloc.Fail(GeneralHeap)) throw std::bad_alloc();
  return next(n);
}

using NothrowNewFn = void* (*)(std::size_t, const std::nothrow_t&);

void* operator new(std::size_t n, const std::nothrow_t& tag) noexcept {
  static NothrowNewFn next = reinterpret_cast<NothrowNewFn>(dlsym(RTLD_NEXT, "_ZnwmRKSt9nothrow_t"));
  if (!next) std::abort();
  if (g_alloc.Fail(GeneralHeap)) return nullptr;
  return next(n, tag);
}

void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
  static NothrowNewFn next = reinterpret_cast<NothrowNewFn>(dlsym(RTLD_NEXT, "_ZnamRKSt9nothrow_t"));
  if (!next) std::abort();
  if (g_alloc.Fail(GeneralHeap)) return nullptr;
  return next(n, tag);
}

// The deletes go to the same library as the news above, so each pair comes
// from one allocator, whether the sanitizer's runtime is a shared library
// (found next) or linked into the program (the standard library is next).
using DeleteFn = void (*)(void*);
using SizedDeleteFn = void (*)(void*, std::size_t);
template <class Fn>
Fn NextDelete(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) std::abort();
  return reinterpret_cast<Fn>(f);
}

void operator delete(void* p) noexcept {
  static DeleteFn next = NextDelete<DeleteFn>("_ZdlPv");
  next(p);
}

void operator delete[](void* p) noexcept {
  static DeleteFn next = NextDelete<DeleteFn>("_ZdaPv");
  next(p);
}

void operator delete(void* p, std::size_t n) noexcept {
  static SizedDeleteFn next = NextDelete<SizedDeleteFn>("_ZdlPvm");
  next(p, n);
}

void operator delete[](void* p, std::size_t n) noexcept {
  static SizedDeleteFn next = NextDelete<SizedDeleteFn>("_ZdaPvm");
  next(p, n);
}

// The engine's object pools take their blocks here.
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
  // posix_memalign, not the next aligned_alloc: a sanitizer runtime linked
  // into the program defines aligned_alloc here, and the next one would be
  // the C library's, whose blocks the sanitizer's free refuses.
  if (g_alloc.Fail(PoolBlocks)) return nullptr;
  void* p = nullptr;
  return posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, n) == 0 ? p : nullptr;
}

namespace {

std::string Text(const PEGeom* g) {
  if (!g) return "(null)";
  std::ostringstream os;
  g->Save(os, 0);
  return os.str();
}

PEGeom* PlainBox(long l, long b, long r, long t) {
  PEGeom* p = ZemPE_NewPEPoly();
  ZemPE_AddVtx(p, l, b);
  ZemPE_AddVtx(p, l, t);
  ZemPE_AddVtx(p, r, t);
  ZemPE_AddVtx(p, r, b);
  ZemPE_ClosePoly(p);
  return p;
}

// A polygon with a rounded corner and a round void.
PEGeom* RoundedWithVoid(long x, long y) {
  PEGeom* p = ZemPE_NewPEPoly();
  ZemPE_AddVtx(p, x, y);
  ZemPE_AddVtx(p, x, y + 3000);
  ZemPE_AddVtx(p, x + 2000, y + 3000);
  ZemPE_AddArcToLine(p, x + 2000, y + 2000, 1000, x + 2000, y + 3000, x + 3000, y + 2000, zem_CKW);
  ZemPE_AddVtx(p, x + 3000, y);
  ZemPE_ClosePoly(p);
  ZemPE_AddVoidCircle(p, x + 1200, y + 1200, 500);
  return p;
}

PEGeom* Overlapping(int n) {
  PEGeom* list = ZemPE_NewPEList();
  for (int i = 0; i < n; ++i)
    ZemPE_AddGeom(list, PlainBox(i * 700, (i % 3) * 400, i * 700 + 1000, (i % 3) * 400 + 1500));
  ZemPE_AddGeom(list, RoundedWithVoid(500, 500));
  return list;
}

PEGeom* Path() {
  PEGeom* l = ZemPE_NewPELine();
  ZemPE_AddVtx(l, 0, 0);
  ZemPE_AddVtx(l, 5000, 0);
  ZemPE_AddVtx(l, 5000, 4000);
  ZemPE_AddArcToLine(l, 3000, 4000, 2000, 5000, 4000, 1000, 4000, zem_CCW);
  ZemPE_AddVtx(l, 2500, 1000);
  return l;
}

// One operation: its inputs are made before the allocator is armed, `run`
// runs armed and answers a new geometry or null. Inputs listed in
// `consumed` belong to the operation; the others must come back unchanged.
// `sources` are the sweeps it takes part in (bit 1 << Source), `status` those
// whose failures it reports through the flat interface's status.
struct Case {
  const char* name;
  std::function<std::vector<PEGeom*>()> make;
  std::function<PEGeom*(std::vector<PEGeom*>&)> run;
  std::vector<size_t> consumed = {};
  unsigned sources = kBoth;
  unsigned status = kBoth;
  int appendsTo = -1;  // an operation that appends to this input: its new members are the result
  static constexpr unsigned kHeap = 1u << GeneralHeap, kPools = 1u << PoolBlocks, kBoth = kHeap | kPools;
};

// The new members of a list that an operation appended to (null when there
// are none), taken out so that the list is as it was.
PEGeom* Appended(PEGeom* list, size_t before) {
  if (ZemPE_GetListSize(list) == long(before)) return nullptr;
  PEList* tail = new PEList();
  PEList* l = static_cast<PEList*>(list);
  while (l->Count() > before) {
    PEGeom* g = l->GetLast();
    l->Remove(g);
    tail->Insert(g, tail->GetFirst());
  }
  return tail;
}

// The saved text to read, made before the allocator is armed. It is made
// once, by an engine of its own, so that reading it needs fresh pool blocks.
std::istringstream g_text;
std::string SavedText() {
  static const std::string text = [] {
    ZemPE_StartZemPE();
    PEGeom* list = Overlapping(3);
    ZemPE_AddGeom(list, Path());
    ZemPE_AddGeom(list, ZemPE_NewPEEllipse({100, 100}, 900, 400, 30.0, zem_CCW));
    std::string t = Text(list);
    ZemPE_DeleteGeom(list);
    ZemPE_CloseZemPE();
    return t;
  }();
  return text;
}

std::vector<Case> Cases() {
  return {
      // The pre-scaling of a merge rebuilds a curved line piece by piece; it
      // works on a copy, so the caller's list (with a rounded outline) comes
      // back whole from a failure there too.
      {"merge",
       [] { return std::vector<PEGeom*>{Overlapping(6)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Merge(in[0], 0); }},
      {"merge consuming",
       [] { return std::vector<PEGeom*>{Overlapping(4)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Merge(in[0], 1); },
       {0}},
      {"subtract",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0), Overlapping(3)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Subtract(in[0], in[1]); }},
      {"overlap",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0), PlainBox(1000, -500, 4000, 2500)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Overlap(in[0], in[1]); }},
      {"xor",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0), RoundedWithVoid(1500, 1000)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Xor(in[0], in[1]); }},
      {"offset of a polygon with voids",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_OverUnderPoly(in[0], 150, 4, 1); }},
      {"offset of the outline keeping the voids",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_OverUnderPoly(in[0], -100, 1, 0); }},
      {"offset of a line",
       [] { return std::vector<PEGeom*>{Path()}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_OffsetLine(in[0], 200, 4); }},
      {"mill offset of a line",
       [] { return std::vector<PEGeom*>{Path()}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_MillOffsetLine(in[0], 150, 16); },
       {},
       Case::kPools,
       Case::kPools},
      {"stroke of a line",
       [] { return std::vector<PEGeom*>{ZemPE_NewPEList(), Path()}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* {
         ZemPE_LineToPoly(in[0], in[1], 300, 4);
         return nullptr;
       },
       {},
       Case::kBoth,
       Case::kBoth,
       0},
      {"rectangular pen along a line",
       [] {
         PEGeom* list = ZemPE_NewPEList();
         ZemPE_AddGeom(list, PlainBox(-50, -50, 50, 50));
         return std::vector<PEGeom*>{list, Path()};
       },
       [](std::vector<PEGeom*>& in) -> PEGeom* {
         ZemPE_AddLineWithRect(in[0], in[1], 200, 100);
         return nullptr;
       },
       {},
       Case::kBoth,
       Case::kBoth,
       0},
      // Fills are a polygon's own operation, outside the flat interface; they
      // report through the same status, also when the copy they turn or move
      // into the fill's frame cannot be made.
      {"fill strokes",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0), ZemPE_NewPEList()}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* {
         static_cast<PEPoly*>(in[0])->GenVecFills(GmPoint(100, 0), 30.0, 1500, true, *static_cast<PEList*>(in[1]));
         return nullptr;
       },
       {},
       Case::kBoth,
       Case::kBoth,
       1},
      {"fill flashes",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0), ZemPE_NewPEList()}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* {
         static_cast<PEPoly*>(in[0])->GenDcodeFills(GmPoint(100, 50), GmPoint(400, 600), *static_cast<PEList*>(in[1]));
         return nullptr;
       },
       {},
       Case::kBoth,
       Case::kBoth,
       1},
      {"sectorize",
       [] { return std::vector<PEGeom*>{RoundedWithVoid(0, 0)}; },
       [](std::vector<PEGeom*>& in) -> PEGeom* { return ZemPE_Sectorize(in[0], 5.0); },
       {},
       Case::kPools,
       Case::kPools},
      {"reading saved text",
       [] {
         g_text.str(SavedText());
         g_text.clear();
         return std::vector<PEGeom*>{};
       },
       [](std::vector<PEGeom*>&) -> PEGeom* { return PEGeom::Read(g_text); },
       {},
       Case::kPools,
       Case::kPools},
  };
}

struct ZemPEScope {
  ZemPEScope() { ZemPE_StartZemPE(); }
  ~ZemPEScope() { ZemPE_CloseZemPE(); }
};

// Runs the case with the allocator failing the requests of `source` from
// `failAt` on (0: not armed). Answers whether the failure was met; `result`
// gets the result's text when it was not.
bool RunOnce(const Case& c, Source source, long failAt, std::string& result) {
  ZemPEScope e;
  const int live0 = LiveObjects();
  std::vector<PEGeom*> in = c.make();
  std::vector<std::string> before;
  for (PEGeom* g : in) before.push_back(Text(g));
  const size_t kept = c.appendsTo >= 0 ? size_t(ZemPE_GetListSize(in[size_t(c.appendsTo)])) : 0;
  g_alloc = FailingAllocator{};
  g_alloc.source = source;
  g_alloc.failAt = failAt;
  g_alloc.armed = failAt > 0;
  PEGeom* r = nullptr;
  bool escaped = false;
  try {
    r = c.run(in);
  } catch (const std::bad_alloc&) {
    escaped = true;
  }
  const bool hit = g_alloc.hit;
  g_alloc.armed = false;
  const ZemPE_Status status = ZemPE_GetLastStatus();
  const std::string at = std::string(c.name) + (source == GeneralHeap ? ", heap" : ", pools") + " request " +
                         std::to_string(failAt);
  EXPECT_FALSE(escaped) << at << ": running out of memory escaped the engine";
  if (c.appendsTo >= 0) r = Appended(in[size_t(c.appendsTo)], kept);
  if (hit) {
    EXPECT_EQ(r, nullptr) << at << ": handed over\n" << Text(r);
    if (c.status & (1u << source)) {
      EXPECT_EQ(status, ZemPE_StatusFailed) << at;
    }
  } else {
    result = Text(r);
    EXPECT_EQ(status, ZemPE_StatusOk) << at;
  }
  for (size_t i = 0; i < in.size(); ++i) {
    if (std::find(c.consumed.begin(), c.consumed.end(), i) != c.consumed.end()) continue;
    EXPECT_EQ(Text(in[i]), before[i]) << at << ": input " << i << " changed";
    ZemPE_DeleteGeom(in[i]);
  }
  ZemPE_DeleteGeom(r);
  EXPECT_EQ(LiveObjects(), live0) << at << ": pool objects left";
  return hit;
}

// Fails each allocation of each operation in turn, first from the general
// heap, then from the pools' blocks; once the operation runs through without
// meeting the failure, its result must be the one of an undisturbed run.
TEST(OutOfMemory, EveryOperationFailsCleanlyAtEveryAllocation) {
  const testing::TestResult& record = *testing::UnitTest::GetInstance()->current_test_info()->result();
  long total[2] = {0, 0};
  for (Source source : {GeneralHeap, PoolBlocks}) {
    for (const Case& c : Cases()) {
      if (!(c.sources & (1u << source))) continue;
      std::string reference;
      ASSERT_FALSE(RunOnce(c, source, 0, reference)) << c.name;
      EXPECT_NE(reference, "(null)") << c.name << " gives nothing even with memory";
      const int failuresBefore = record.total_part_count();
      long n = 1;
      std::string result;
      while (RunOnce(c, source, n, result) && record.total_part_count() == failuresBefore) ++n;
      if (record.total_part_count() != failuresBefore) continue;
      EXPECT_EQ(result, reference) << c.name;
      // Every sweep meets at least one request.
      EXPECT_GT(n, 1) << c.name;
      total[source] += n - 1;
    }
  }
  RecordProperty("heapRequestsFailed", int(total[GeneralHeap]));
  RecordProperty("poolRequestsFailed", int(total[PoolBlocks]));
#ifdef OOM_TEST_LSAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
