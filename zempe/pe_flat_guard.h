// How the flat interface meets running out of memory. Each operation runs
// under FlatOp, which keeps std::bad_alloc inside the library and notices
// memory that ran out further in (a pool that got no new block, an engine
// operation that met bad_alloc and failed). Either way the operation hands
// nothing over, whatever it built is deleted, and the status says failed.
#pragma once

#include <new>

#include "pe_list.h"
#include "pe_obj.h"
#include "pe_polygraf.h"

namespace pe {

// Runs op() and answers its result. When memory ran out on the way, the
// result is given to drop() and `none` answered instead.
template <class R, class Op, class Drop>
R FlatOp(R none, Op&& op, Drop&& drop) {
  const uint32_t before = ZemPEObj::m_OutOfMemory;
  PolyGraf::SetLastStatus(PolyGraf::StatusOk);
  R r = none;
  try {
    r = op();
  } catch (const std::bad_alloc&) {
    ++ZemPEObj::m_OutOfMemory;
  }
  if (ZemPEObj::m_OutOfMemory == before) return r;
  drop(r);
  PolyGraf::SetLastStatus(PolyGraf::StatusFailed);
  return none;
}

// An operation that answers a new geometry (or null).
template <class G, class Op>
G* FlatNew(Op&& op) {
  return FlatOp<G*>(nullptr, op, [](G* g) { delete g; });
}

// An operation that answers a value and builds nothing it hands over.
template <class R, class Op>
R FlatValue(R none, Op&& op) {
  return FlatOp<R>(none, op, [](R) {});
}

// An operation that appends to a list: when it fails, the members it
// appended are deleted and the list is as it was.
template <class Op>
void FlatAppend(PEList& list, Op&& op) {
  PEGeom* last = list.GetLast();
  FlatOp<int>(0, [&] {
    op();
    return 0;
  }, [&](int) {
    while (list.GetLast() != last) delete list.Remove(list.GetLast());
  });
}

}  // namespace pe
