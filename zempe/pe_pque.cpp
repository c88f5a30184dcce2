// The ordered point queue of the boolean engine: a 2-3 tree whose leaves hold
// GmPoint keys in (y, x) order. The graph's node queue and the intersection
// sweep line are both such trees.
#include <istream>
#include <ostream>

#include "pe_graf.h"

namespace {

// Deepest tree a saved text may describe: a 2-3 tree of 2^31 leaves has at
// most 31 internal levels below its root.
constexpr int kMaxSavedLevels = 31;

// Most nodes one insert can split (every level of the deepest tree), plus
// the new root.
constexpr int kMaxSplitChain = 40;

// One key as a leaf saves it, " (x, y)"; two bare integers are taken too.
bool ReadKey(std::istream& is, GmPoint& k) {
  is >> std::ws;
  const bool paren = is.peek() == '(';
  if (paren) is.get();
  int32_t x = 0, y = 0;
  if (!(is >> x)) return false;
  is >> std::ws;
  if (is.peek() == ',') is.get();
  if (!(is >> y)) return false;
  if (paren) {
    is >> std::ws;
    if (is.get() != ')') return false;
  }
  k = GmPoint(x, y);
  return true;
}

// The lowest key under an element.
GmPoint MinKey(const PolyPqueObj* o) {
  return o->IsLeaf() ? static_cast<const PolyPqueLeaf*>(o)->GetKey()
                     : static_cast<const PolyPqueNode*>(o)->MinLeaf()->GetKey();
}

// Takes the new nodes a split from the full node b needs: one for each full
// node from b up (b included), and one more for a new root when the split
// reaches the root. False, with nothing taken, when the pools ran out.
[[gnu::always_inline]] inline bool TakeSplitNodes(const PolyPqueNode* b, PolyPqueNode* (&spare)[kMaxSplitChain]) {
  int ns = 0;
  for (const PolyPqueNode* a = b;; a = a->parent) {
    const bool top = !a->parent;
    for (int need = top ? 2 : 1; need > 0; --need) {
      PolyPqueNode* s = ns < kMaxSplitChain ? new PolyPqueNode() : nullptr;
      if (!s) {
        while (ns > 0) delete spare[--ns];
        return false;
      }
      spare[ns++] = s;
    }
    if (top || !a->parent->IsFull()) return true;
  }
}

}  // namespace

// ---- PolyPqueObj / PolyPqueLeaf ------------------------------------------------

void PolyPqueObj::Indent(std::ostream& os, int level) {
  for (int i = 0; i < level; ++i) os << "  ";
}

const char* PolyPqueObj::Validate(GmPoint& highKey) const {
  if (parent) {
    int i = 0;
    if (!parent->HasChild(this, i)) return "Bad parent pointer";
  }
  highKey = GetHighKey();
  return nullptr;
}

void PolyPqueLeaf::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  key.Dump(os, 0);
  os << "\n";
}

PolyPqueLeaf* PolyPqueLeaf::Copy() const { return new PolyPqueLeaf(key); }

bool PolyPqueLeaf::Read(std::istream& is) { return ReadKey(is, key); }

void PolyPqueLeaf::Save(std::ostream& os, int indent) const {
  Indent(os, indent);
  key.Dump(os, 0);
  os << "\n";
}

const char* PolyPqueLeaf::Validate(GmPoint& highKey) const {
  if (const char* m = PolyPqueObj::Validate(highKey)) return m;
  highKey = key;
  return nullptr;
}

PolyPqueLeaf* PolyPqueLeaf::TreeNextLeaf() const {
  const PolyPqueObj* at = this;
  for (PolyPqueNode* p = parent; p; at = p, p = p->parent) {
    if (PolyPqueObj* sib = p->NextRightSibling(at)) {
      return sib->IsLeaf() ? static_cast<PolyPqueLeaf*>(sib) : static_cast<PolyPqueNode*>(sib)->MinLeaf();
    }
  }
  return nullptr;
}

PolyPqueLeaf* PolyPqueLeaf::TreePrevLeaf() const {
  const PolyPqueObj* at = this;
  for (PolyPqueNode* p = parent; p; at = p, p = p->parent) {
    if (PolyPqueObj* sib = p->NextLeftSibling(at)) {
      return sib->IsLeaf() ? static_cast<PolyPqueLeaf*>(sib) : static_cast<PolyPqueNode*>(sib)->MaxLeaf();
    }
  }
  return nullptr;
}

// ---- PolyPqueNode --------------------------------------------------------------

PolyPqueNode::~PolyPqueNode() {
  if (child[0] || child[1] || child[2]) ClearTree();
}

// Deletes the subtrees from the right without recursion: an internal node is
// entered, emptied and then deleted from its parent's last occupied slot.
void PolyPqueNode::ClearTree() {
  PolyPqueNode* n = this;
  for (;;) {
    int i = 2;
    while (i >= 0 && !n->child[i]) --i;
    if (i >= 0) {
      PolyPqueObj* c = n->child[i];
      if (c->IsLeaf()) {
        n->child[i] = nullptr;
        delete c;
      } else {
        n = static_cast<PolyPqueNode*>(c);
      }
      continue;
    }
    if (n == this) break;
    PolyPqueNode* p = n->parent;
    int j = 2;
    while (p->child[j] != n) --j;
    p->child[j] = nullptr;
    delete n;
    n = p;
  }
  leftKey = centreKey = GmPoint(0, 0);
}

GmPoint PolyPqueNode::GetHighKey() const { return HighKeyOf(this); }

PolyPqueLeaf* PolyPqueNode::MinLeaf() const {
  const PolyPqueObj* o = this;
  while (o && !o->IsLeaf()) o = static_cast<const PolyPqueNode*>(o)->child[0];
  return const_cast<PolyPqueLeaf*>(static_cast<const PolyPqueLeaf*>(o));
}

PolyPqueLeaf* PolyPqueNode::MaxLeaf() const {
  const PolyPqueObj* o = this;
  while (o && !o->IsLeaf()) {
    const PolyPqueNode* n = static_cast<const PolyPqueNode*>(o);
    o = n->child[2] ? n->child[2] : (n->child[1] ? n->child[1] : n->child[0]);
  }
  return const_cast<PolyPqueLeaf*>(static_cast<const PolyPqueLeaf*>(o));
}

// The high key of this full node: the parent keeps it as a separator unless
// this is its right child.
inline GmPoint PolyPqueNode::FullHighKey() const {
  if (parent) {
    if (parent->child[0] == this) return parent->leftKey;
    if (parent->child[1] == this) return parent->centreKey;
  }
  return HighKeyOf(child[2]);
}

// A child moving to another slot of the same node keeps its parent link, so
// such moves are plain slot copies that do not touch the child (often a leaf
// elsewhere in memory); SetChild is for a child arriving from elsewhere.
void PolyPqueNode::Insert(PolyPqueObj* obj) {
  const GmPoint k = HighKeyOf(obj);
  switch (ChildCount()) {
    case 0:
      SetChild(0, obj);
      leftKey = k;
      UpdateParents(k);
      return;
    case 1:
      if (KeyGreater(k, leftKey)) {
        SetChild(1, obj);
        centreKey = k;
        UpdateParents(k);
      } else {
        child[1] = child[0];
        centreKey = leftKey;
        SetChild(0, obj);
        leftKey = k;
      }
      return;
    case 2:
      if (KeyGreater(k, centreKey)) {
        SetChild(2, obj);
        UpdateParents(k);
      } else {
        child[2] = child[1];
        if (KeyGreater(k, leftKey)) {
          SetChild(1, obj);
          centreKey = k;
        } else {
          child[1] = child[0];
          centreKey = leftKey;
          SetChild(0, obj);
          leftKey = k;
        }
      }
      return;
    default:
      SplitInsert(obj, k);
      return;
  }
}

// Insert into a full node: split into this node and a new sibling of two
// children each (kept apart from Insert so that the common inserts, which
// need no split, stay small). The nodes the split needs here, in each full
// ancestor it spreads to, and for a new root when it reaches the root, are
// all taken before anything changes, so a pool that runs dry leaves the
// tree as it was.
void PolyPqueNode::SplitInsert(PolyPqueObj* obj, const GmPoint& k) {
  PolyPqueNode* spare[kMaxSplitChain];
  if (!TakeSplitNodes(this, spare)) return;
  PolyPqueNode* m = spare[0];
  // The four elements in key order with their high keys; the right child's
  // key is not stored here and is only needed when obj goes beyond it.
  PolyPqueObj* e[4];
  GmPoint ek[4];
  bool grows = false;  // obj is beyond this node's high key
  const int64_t kk = KeyOrder(k);
  if (kk <= KeyOrder(centreKey)) {
    const bool first = kk <= KeyOrder(leftKey);
    e[0] = first ? obj : child[0];
    ek[0] = first ? k : leftKey;
    e[1] = first ? child[0] : obj;
    ek[1] = first ? leftKey : k;
    e[2] = child[1];
    ek[2] = centreKey;
    e[3] = child[2];
    ek[3] = FullHighKey();
  } else {
    e[0] = child[0];
    ek[0] = leftKey;
    e[1] = child[1];
    ek[1] = centreKey;
    const GmPoint rk = FullHighKey();
    grows = KeyOrder(rk) < kk;
    e[2] = grows ? child[2] : obj;
    ek[2] = grows ? rk : k;
    e[3] = grows ? obj : child[2];
    ek[3] = grows ? k : rk;
  }
  // The two kept here are this node's children already, or obj; the two
  // moving to m take their new parent there.
  obj->parent = this;
  child[0] = e[0];
  child[1] = e[1];
  child[2] = nullptr;
  leftKey = ek[0];
  centreKey = ek[1];
  m->SetChild(0, e[2]);
  m->SetChild(1, e[3]);
  m->leftKey = ek[2];
  m->centreKey = ek[3];
  PassSplitUp(m, ek[3], grows, spare + 1);
}

// This node, just split, keeps the lower two children and m holds the upper
// two, with high key mHigh. m goes into the parent right after this node, so
// no key needs comparing, and only this node's separator changes there:
// the parent's own high key stays mHigh's old value unless grows (the split
// took a key beyond every other), when it is passed up once at the end.
void PolyPqueNode::PassSplitUp(PolyPqueNode* m, GmPoint mHigh, bool grows, PolyPqueNode* const* spare) {
  PolyPqueNode* n = this;
  for (;;) {
    PolyPqueNode* p = n->parent;
    if (!p) {
      n->RaiseRoot(m, *spare);
      return;
    }
    const GmPoint nHigh = n->centreKey;  // n holds two children now
    const int i = p->child[0] == n ? 0 : (p->child[1] == n ? 1 : 2);
    if (!p->child[2]) {
      if (i == 0) {
        p->child[2] = p->child[1];
        p->SetChild(1, m);
        p->leftKey = nHigh;
        p->centreKey = mHigh;
      } else {
        p->SetChild(2, m);
        p->centreKey = nHigh;
      }
      if (grows) p->UpdateParents(mHigh);  // m came last
      return;
    }
    // The parent is full too: it splits the same way.
    PolyPqueObj* e[4];
    GmPoint ek[4];
    if (i == 2) {
      e[0] = p->child[0], ek[0] = p->leftKey;
      e[1] = p->child[1], ek[1] = p->centreKey;
      e[2] = n, ek[2] = nHigh;
      e[3] = m, ek[3] = mHigh;
    } else {
      const GmPoint high = p->FullHighKey();
      if (i == 0) {
        e[0] = n, ek[0] = nHigh;
        e[1] = m, ek[1] = mHigh;
        e[2] = p->child[1], ek[2] = p->centreKey;
      } else {
        e[0] = p->child[0], ek[0] = p->leftKey;
        e[1] = n, ek[1] = nHigh;
        e[2] = m, ek[2] = mHigh;
      }
      e[3] = p->child[2], ek[3] = high;
    }
    PolyPqueNode* m2 = *spare++;
    m->parent = p;  // the others kept in p are its children already
    p->child[0] = e[0];
    p->child[1] = e[1];
    p->child[2] = nullptr;
    p->leftKey = ek[0];
    p->centreKey = ek[1];
    m2->SetChild(0, e[2]);
    m2->SetChild(1, e[3]);
    m2->leftKey = ek[2];
    m2->centreKey = ek[3];
    n = p;
    m = m2;
    mHigh = ek[3];
  }
}

void PolyPqueNode::RaiseRoot(PolyPqueNode* m, PolyPqueNode* n) {
  for (int i = 0; i < 3; ++i) {
    n->SetChild(i, child[i]);
    child[i] = nullptr;
  }
  n->leftKey = leftKey;
  n->centreKey = centreKey;
  SetChild(0, n);
  SetChild(1, m);
  FixKeys();
}

void PolyPqueNode::LowerRoot() {
  PolyPqueObj* c = child[0];
  if (!c || c->IsLeaf() || child[1]) return;
  PolyPqueNode* n = static_cast<PolyPqueNode*>(c);
  for (int i = 0; i < 3; ++i) {
    SetChild(i, n->child[i]);
    n->child[i] = nullptr;
  }
  leftKey = n->leftKey;
  centreKey = n->centreKey;
  delete n;
}

// The high key of p's child c: p keeps it as a separator unless c is its
// right child.
static GmPoint ChildHighKey(const PolyPqueNode* p, const PolyPqueObj* c) {
  if (p->child[0] == c) return p->leftKey;
  if (p->child[1] == c) return p->centreKey;
  return PolyPqueNode::HighKeyOf(c);
}

// Moves b's first child to the end of a (a and b are neighbouring children of
// p). Every separator that changes is set from keys already at hand; a node
// left empty keeps its old keys, so its high key is that of the moved child.
void PolyPqueNode::RotateLeft(PolyPqueNode* p, PolyPqueNode* a, PolyPqueNode* b) {
  const int na = a->ChildCount();
  if (na == 3) return;  // a is full: nothing can move into it
  PolyPqueObj* moved = b->child[0];
  const GmPoint mk = b->leftKey;
  const int nb = b->ChildCount();
  const GmPoint bHigh = nb == 3 ? ChildHighKey(p, b) : mk;
  b->child[0] = b->child[1];
  b->child[1] = b->child[2];
  b->child[2] = nullptr;
  if (nb >= 2) b->leftKey = b->centreKey;
  if (nb == 3) b->centreKey = bHigh;
  a->SetChild(na, moved);
  if (na == 0) a->leftKey = mk;
  else if (na == 1) a->centreKey = mk;
  if (p->child[0] == a || (nb == 1 && p->child[0] == b)) p->leftKey = mk;
  if (p->child[1] == a || (nb == 1 && p->child[1] == b)) p->centreKey = mk;
}

// Moves a's last child to the front of b.
void PolyPqueNode::RotateRight(PolyPqueNode* p, PolyPqueNode* a, PolyPqueNode* b) {
  const int na = a->ChildCount();
  if (na == 0) return;
  PolyPqueObj* moved = a->child[na - 1];
  const GmPoint mk = na == 1 ? a->leftKey : (na == 2 ? a->centreKey : ChildHighKey(p, a));
  a->child[na - 1] = nullptr;
  const int nb = b->ChildCount();
  b->child[2] = b->child[1];
  b->child[1] = b->child[0];
  b->SetChild(0, moved);
  if (nb >= 1) b->centreKey = b->leftKey;
  b->leftKey = mk;
  const GmPoint aHigh = na == 3 ? a->centreKey : a->leftKey;
  if (p->child[0] == a) p->leftKey = aHigh;
  if (p->child[1] == a) p->centreKey = aHigh;
  if (nb == 0) {
    if (p->child[0] == b) p->leftKey = mk;
    if (p->child[1] == b) p->centreKey = mk;
  }
}

void PolyPqueNode::Remove(PolyPqueObj* obj) {
  int idx = 0;
  if (!HasChild(obj, idx)) return;
  obj->parent = nullptr;
  RemoveAt(idx, false);
}

// Removes child idx. keepsHigh: the caller knows this node's high key stays
// what its ancestors hold (a node emptied by giving its last child to a
// sibling), so no climb is needed to pass a new one up.
void PolyPqueNode::RemoveAt(int idx, bool keepsHigh) {
  if (idx == 2) {
    child[2] = nullptr;
    if (!keepsHigh) UpdateParents(centreKey);
    return;
  }
  if (idx == 1) {
    if (child[2]) {
      centreKey = FullHighKey();
      child[1] = child[2];
      child[2] = nullptr;
    } else {
      child[1] = nullptr;
      if (!keepsHigh) UpdateParents(leftKey);
    }
  } else {
    PolyPqueObj* c1 = child[1];
    PolyPqueObj* c2 = child[2];
    const GmPoint high = c2 ? FullHighKey() : centreKey;
    child[0] = c1;
    child[1] = c2;
    child[2] = nullptr;
    // The last child stays, and with it this node's high key.
    if (c1) leftKey = centreKey;
    if (c2) centreKey = high;
  }
  if (child[1]) return;
  // Underflow: one child (or none) left.
  if (IsRoot()) {
    LowerRoot();
    return;
  }
  PolyPqueNode* p = parent;
  int me = 0;
  p->HasChild(this, me);
  auto count = [](PolyPqueObj* o) { return o ? static_cast<PolyPqueNode*>(o)->ChildCount() : 0; };
  const bool gives = child[0] != nullptr;
  if (gives) {
    if (me == 0) {
      PolyPqueNode* r = static_cast<PolyPqueNode*>(p->child[1]);
      if (count(r) == 3) {
        RotateLeft(p, this, r);
        return;
      }
      RotateRight(p, this, r);
    } else if (me == 1) {
      PolyPqueNode* l = static_cast<PolyPqueNode*>(p->child[0]);
      PolyPqueNode* r = static_cast<PolyPqueNode*>(p->child[2]);
      if (count(l) == 3) {
        RotateRight(p, l, this);
        return;
      }
      if (r && count(r) == 3) {
        RotateLeft(p, this, r);
        return;
      }
      RotateLeft(p, l, this);
    } else {
      PolyPqueNode* l = static_cast<PolyPqueNode*>(p->child[1]);
      if (count(l) == 3) {
        RotateRight(p, l, this);
        return;
      }
      RotateLeft(p, l, this);
    }
  }
  // This node is empty now: it leaves its parent. When its child went to
  // the neighbouring sibling, whichever is now last in the parent ends with
  // the key this node's range ended with: the parent's high key stays.
  parent = nullptr;
  p->RemoveAt(me, gives);
  // Not the root, so a plain node, and empty: its destructor would do
  // nothing, so the memory goes back to the pool without it.
  PolyPqueNode::operator delete(this);
}

const char* PolyPqueNode::Validate(GmPoint& highKey) const {
  if (const char* m = PolyPqueObj::Validate(highKey)) return m;
  for (int i = 0; i < 2; ++i)
    if (!child[i] && child[i + 1]) return "Null subtree before non-null subtree";
  if (child[1] && KeyGreater(leftKey, centreKey)) return "Invalid key order";
  GmPoint hk[3];
  for (int i = 0; i < 3; ++i)
    if (child[i]) {
      if (child[i]->parent != this) return "Bad parent pointer";
      if (const char* m = child[i]->Validate(hk[i])) return m;
    }
  if (child[0] && hk[0] != leftKey) return "Left key not equal to max key of left subtree";
  if (child[1] && hk[1] != centreKey) return "Center key not equal to max key of center subtree";
  if (child[2] && KeyLess(hk[2], centreKey)) return "Max key of right subtree is less than max key in node";
  highKey = GetHighKey();
  return nullptr;
}

PolyPqueNode* PolyPqueNode::Copy() const {
  PolyPqueNode* n = new PolyPqueNode();
  if (n) {
    n->leftKey = leftKey;
    n->centreKey = centreKey;
  }
  return n;
}

PolyPqueNode* PolyPqueNode::CopyTree() const {
  PolyPqueNode* n = PolyPqueNode::Copy();
  if (n && !n->CopySubtrees(*this)) {
    delete n;
    return nullptr;
  }
  return n;
}

bool PolyPqueNode::CopySubtrees(const PolyPqueNode& src) {
  PolyPqueObj* copies[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3 && src.child[i]; ++i) {
    copies[i] = src.child[i]->CopyTree();
    if (!copies[i]) {
      for (PolyPqueObj* c : copies) delete c;
      return false;
    }
  }
  ReplaceChildren(copies);
  return true;
}

void PolyPqueNode::ReplaceChildren(PolyPqueObj* const (&kids)[3]) {
  for (PolyPqueObj*& c : child) {
    delete c;
    c = nullptr;
  }
  for (int i = 0; i < 3; ++i) SetChild(i, kids[i]);
}

int PolyPqueNode::LevelsBelow() const {
  int levels = 0;
  for (const PolyPqueObj* o = child[0]; o && o->IsInternal();
       o = static_cast<const PolyPqueNode*>(o)->child[0])
    ++levels;
  return levels;
}

void PolyPqueNode::Save(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << leftKey.x << " " << leftKey.y << " " << centreKey.x << " " << centreKey.y << " " << ChildCount()
     << " " << LevelsBelow() << "\n";
  for (auto* c : child)
    if (c) c->Save(os, indent + 1);
}

bool PolyPqueNode::Read(std::istream& is) {
  int64_t leaves = 0;
  return ReadSubtree(is, -1, 1, leaves);
}

// Every child must sit at the height the line announces and carry the keys
// it states, and the subtrees must follow each other in key order, so a text
// that reads back is a sound tree. Nothing is kept of a subtree that fails.
bool PolyPqueNode::ReadSubtree(std::istream& is, int wantLevels, int minChildren, int64_t& leaves) {
  GmPoint lk, ck;
  int n = 0, levels = 0;
  if (!(is >> lk.x >> lk.y >> ck.x >> ck.y >> n >> levels)) return false;
  if (n < minChildren || n > 3 || levels < 0 || levels > kMaxSavedLevels) return false;
  if (wantLevels >= 0 && levels != wantLevels) return false;
  PolyPqueObj* kids[3] = {nullptr, nullptr, nullptr};
  int64_t read = 0;
  bool ok = true;
  for (int i = 0; i < n && ok; ++i) {
    if (levels > 0) {
      PolyPqueNode* c = new PolyPqueNode();
      kids[i] = c;
      ok = c && c->ReadSubtree(is, levels - 1, 2, read);
    } else {
      PolyPqueLeaf* l = new PolyPqueLeaf(GmPoint());
      kids[i] = l;
      ok = l && l->Read(is);
      ++read;
    }
  }
  if (ok) ok = kids[0]->GetHighKey() == lk && (n < 2 || kids[1]->GetHighKey() == ck);
  for (int i = 1; i < n && ok; ++i) ok = KeyLess(kids[i - 1]->GetHighKey(), MinKey(kids[i]));
  if (!ok) {
    for (PolyPqueObj* c : kids) delete c;
    return false;
  }
  ReplaceChildren(kids);
  leftKey = lk;
  centreKey = ck;
  leaves += read;
  return true;
}

void PolyPqueNode::DumpLeaves(std::ostream& os, int indent) const {
  for (auto* c : child)
    if (c) c->DumpLeaves(os, indent);
}

void PolyPqueNode::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << leftKey.x << " " << leftKey.y << " :" << centreKey.x << " " << centreKey.y << "\n";
  for (auto* c : child)
    if (c) c->Dump(os, indent + 1);
}

// ---- PolyPque -----------------------------------------------------------------------

PolyPqueLeaf* PolyPque::FindLeaf(const GmPoint& k, PolyPqueNode*& at) {
  at = this;
  if (leafCount == 0) return nullptr;
  // A key beyond the highest belongs beside it: appending in key order
  // costs no descent.
  if (KeyLess(tailLeaf->GetKey(), k)) {
    at = tailLeaf->parent;
    return nullptr;
  }
  PolyPqueNode* n = this;
  for (;;) {
    PolyPqueObj* c = n->MatchKey(k);
    if (!c) {
      at = n;
      return nullptr;
    }
    if (c->IsLeaf()) {
      at = n;
      PolyPqueLeaf* l = static_cast<PolyPqueLeaf*>(c);
      return l->GetKey() == k ? l : nullptr;
    }
    n = static_cast<PolyPqueNode*>(c);
  }
}

PolyPqueLeaf* PolyPque::LowerBound(const GmPoint& k) const {
  if (leafCount == 0) return nullptr;
  const PolyPqueNode* n = this;
  for (;;) {
    PolyPqueObj* c = n->MatchKey(k);
    if (!c) return nullptr;
    if (c->IsLeaf()) {
      PolyPqueLeaf* l = static_cast<PolyPqueLeaf*>(c);
      return KeyLess(l->GetKey(), k) ? l->nextLeaf : l;  // the chain: no climb
    }
    n = static_cast<const PolyPqueNode*>(c);
  }
}

const PolyPqueObj* PolyPque::ClimbToward(int64_t kk, const PolyPqueLeaf* hint,
                                         const PolyPqueNode*& parentOut) const {
  const PolyPqueObj* x = hint;
  const PolyPqueNode* p = hint->parent;
  if (kk > KeyOrder(hint->key)) {
    // Every range on the way up starts below the hint, so only its top can
    // shut the key out: a last child's range ends where its parent's does.
    for (; p; x = p, p = p->parent) {
      if (x == p->child[0]) {
        if (p->child[1] && kk <= KeyOrder(p->leftKey)) break;
      } else if (x == p->child[1]) {
        if (p->child[2] && kk <= KeyOrder(p->centreKey)) break;
      }
    }
  } else {
    // Mirrored: only the bottom of a range can shut out a lower key, and a
    // first child's range starts where its parent's does.
    for (; p; x = p, p = p->parent) {
      if (x == p->child[1]) {
        if (kk > KeyOrder(p->leftKey)) break;
      } else if (x == p->child[2]) {
        if (kk > KeyOrder(p->centreKey)) break;
      }
    }
  }
  parentOut = p;
  return x;
}

PolyPqueLeaf* PolyPque::DescendFrom(const PolyPqueObj* o, const PolyPqueNode* parent, int64_t kk,
                                    PolyPqueNode*& at) {
  at = const_cast<PolyPqueNode*>(parent);
  while (o && !o->IsLeaf()) {
    const PolyPqueNode* n = static_cast<const PolyPqueNode*>(o);
    at = const_cast<PolyPqueNode*>(n);
    const int i = (int(n->child[1] != nullptr) & int(KeyOrder(n->leftKey) < kk)) +
                  (int(n->child[2] != nullptr) & int(KeyOrder(n->centreKey) < kk));
    o = n->child[i];
  }
  return const_cast<PolyPqueLeaf*>(static_cast<const PolyPqueLeaf*>(o));
}

const PolyPqueObj* PolyPque::SearchStart(int64_t kk, const PolyPqueLeaf* hint,
                                         const PolyPqueNode*& parentOut) const {
  parentOut = nullptr;
  if (!hint || !hint->parent) return this;
  const PolyPqueObj* o = ClimbToward(kk, hint, parentOut);
  return parentOut || o == this ? o : this;  // else the hint's root is not this one
}

PolyPqueLeaf* PolyPque::FindLeafNear(const GmPoint& k, const PolyPqueLeaf* hint, PolyPqueNode*& at) {
  at = this;
  if (leafCount == 0) return nullptr;
  const int64_t kk = KeyOrder(k);
  // A key beyond the highest belongs beside it: appending in key order
  // costs no descent.
  if (kk > KeyOrder(tailLeaf->key)) {
    at = tailLeaf->parent;
    return nullptr;
  }
  if (PolyPqueLeaf* l = hint && hint->parent ? ChainLowerBound(kk, hint) : nullptr) {
    at = l->parent;
    return KeyOrder(l->key) == kk ? l : nullptr;
  }
  const PolyPqueNode* p = nullptr;
  const PolyPqueObj* o = SearchStart(kk, hint, p);
  PolyPqueLeaf* l = DescendFrom(o, p, kk, at);
  return l && KeyOrder(l->key) == kk ? l : nullptr;
}

// A descent for a key not beyond the highest ends at the first leaf whose
// key is not below it (every separator is the high key of its subtree), so
// when that leaf lies within a few steps of the hint along the chain, the
// walk finds it, and its parent is where the descent ends. Null otherwise.
PolyPqueLeaf* PolyPque::ChainLowerBound(int64_t kk, const PolyPqueLeaf* hint) {
  constexpr int kSteps = 3;
  PolyPqueLeaf* l = const_cast<PolyPqueLeaf*>(hint);
  if (KeyOrder(l->key) < kk) {
    for (int s = 0; s < kSteps; ++s) {
      l = l->nextLeaf;
      if (!l) return nullptr;
      if (KeyOrder(l->key) >= kk) return l;
    }
    return nullptr;
  }
  for (int s = 0; s < kSteps; ++s) {
    PolyPqueLeaf* p = l->prevLeaf;
    if (!p || KeyOrder(p->key) < kk) return l;
    l = p;
  }
  return nullptr;
}

PolyPqueLeaf* PolyPque::LowerBoundNear(const GmPoint& k, const PolyPqueLeaf* hint) const {
  if (leafCount == 0) return nullptr;
  const int64_t kk = KeyOrder(k);
  if (kk > KeyOrder(tailLeaf->key)) return nullptr;
  const PolyPqueNode* p = nullptr;
  const PolyPqueObj* o = SearchStart(kk, hint, p);
  PolyPqueNode* at = nullptr;
  PolyPqueLeaf* l = DescendFrom(o, p, kk, at);
  // Only a key beyond the last leaf ends the descent at a lower key.
  return l && KeyOrder(l->key) < kk ? l->nextLeaf : l;
}

void PolyPque::AddLeaf(PolyPqueLeaf* leaf, PolyPqueNode* at) {
  if (!leaf) return;
  (at ? at : this)->Insert(leaf);
  if (!leaf->parent) return;
  ++leafCount;
  // A leaf beside the new one in its parent is its neighbour in the chain
  // too, so no climb is needed unless the leaf is alone.
  PolyPqueNode* p = leaf->parent;
  PolyPqueLeaf* nx;
  PolyPqueLeaf* pv;
  const int i = p->child[0] == leaf ? 0 : (p->child[1] == leaf ? 1 : 2);
  PolyPqueObj* right = i < 2 ? p->child[i + 1] : nullptr;
  PolyPqueObj* left = i > 0 ? p->child[i - 1] : nullptr;
  if (right && right->IsLeaf()) {
    nx = static_cast<PolyPqueLeaf*>(right);
    pv = nx->prevLeaf;
  } else if (left && left->IsLeaf()) {
    pv = static_cast<PolyPqueLeaf*>(left);
    nx = pv->nextLeaf;
  } else {
    nx = leaf->TreeNextLeaf();
    pv = nx ? nx->prevLeaf : tailLeaf;
  }
  leaf->nextLeaf = nx;
  leaf->prevLeaf = pv;
  if (nx) nx->prevLeaf = leaf;
  else tailLeaf = leaf;
  if (pv) pv->nextLeaf = leaf;
  else headLeaf = leaf;
}

bool PolyPque::AppendLeaf(PolyPqueLeaf* leaf) {
  if (!leaf) return false;
  PolyPqueNode* b = tailLeaf ? tailLeaf->parent : this;
  const GmPoint k = leaf->key;
  auto setChild = [](PolyPqueNode* x, int i, PolyPqueObj* o) {
    x->child[i] = o;
    o->parent = x;
  };
  if (!b->child[2]) {
    const int i = b->ChildCount();
    setChild(b, i, leaf);
    if (i == 0) b->leftKey = k;
    else if (i == 1) b->centreKey = k;
  } else {
    // A split, spreading up the right edge while the nodes there are full:
    // the new nodes are taken first, in the order Insert takes them.
    PolyPqueNode* spare[kMaxSplitChain];
    if (!TakeSplitNodes(b, spare)) return false;
    // Each split node keeps its two lower children, now all final, and the
    // new node m takes the last child and the element coming from below.
    // A key of the right edge set here may be stale until FinishAppend.
    PolyPqueNode* n = b;
    PolyPqueNode* m = spare[0];
    PolyPqueObj* up = leaf;
    int used = 1;
    for (;;) {
      setChild(m, 0, n->child[2]);
      setChild(m, 1, up);
      m->leftKey = HighKeyOf(n->child[2]);
      m->centreKey = k;
      n->child[2] = nullptr;
      PolyPqueNode* p = n->parent;
      if (!p) {
        // The root: its two children move to a new node under it.
        PolyPqueNode* r = spare[used];
        setChild(r, 0, n->child[0]);
        setChild(r, 1, n->child[1]);
        r->leftKey = n->leftKey;
        r->centreKey = n->centreKey;
        setChild(n, 0, r);
        setChild(n, 1, m);
        n->leftKey = r->centreKey;
        n->centreKey = k;
        break;
      }
      // n is its parent's last child.
      if (!p->child[2]) {
        if (!p->child[1]) {
          setChild(p, 1, m);
          p->leftKey = n->centreKey;
          p->centreKey = k;
        } else {
          setChild(p, 2, m);
          p->centreKey = n->centreKey;
        }
        break;
      }
      up = m;
      m = spare[used++];
      n = p;
    }
  }
  ++leafCount;
  leaf->prevLeaf = tailLeaf;
  leaf->nextLeaf = nullptr;
  if (tailLeaf) tailLeaf->nextLeaf = leaf;
  else headLeaf = leaf;
  tailLeaf = leaf;
  return true;
}

void PolyPque::FinishAppend() {
  if (!tailLeaf) return;
  // Only the separators of the right edge's last children can be stale:
  // every one of them has the highest key as its high key.
  const GmPoint k = tailLeaf->key;
  const PolyPqueObj* c = tailLeaf;
  for (PolyPqueNode* p = tailLeaf->parent; p; c = p, p = p->parent) {
    if (p->child[0] == c) p->leftKey = k;
    else if (p->child[1] == c) p->centreKey = k;
  }
}

PolyPqueLeaf* PolyPque::GetLeaf(const GmPoint& k) {
  PolyPqueNode* at = nullptr;
  if (PolyPqueLeaf* l = FindLeaf(k, at)) return l;
  PolyPqueLeaf* l = new PolyPqueLeaf(k);
  if (!l) return nullptr;
  AddLeaf(l, at);
  return l;
}

PolyPqueLeaf* PolyPque::RemoveLeaf(const GmPoint& k) {
  PolyPqueNode* at = nullptr;
  return RemoveLeaf(FindLeaf(k, at));
}

PolyPqueLeaf* PolyPque::RemoveLeaf(PolyPqueLeaf* l) {
  if (!l || !l->parent) return nullptr;
  l->parent->Remove(l);
  --leafCount;
  if (l == finger) finger = nullptr;
  if (l->prevLeaf) l->prevLeaf->nextLeaf = l->nextLeaf;
  else headLeaf = l->nextLeaf;
  if (l->nextLeaf) l->nextLeaf->prevLeaf = l->prevLeaf;
  else tailLeaf = l->prevLeaf;
  l->nextLeaf = l->prevLeaf = nullptr;
  return l;
}

void PolyPque::ClearTree() {
  PolyPqueNode::ClearTree();
  leafCount = 0;
  headLeaf = tailLeaf = finger = nullptr;
}

void PolyPque::DropInternalNodes(int levels) {
  // Depth first from the root; a node at the lowest internal level has only
  // leaves below it, which are not read. Its children are taken before it
  // is deleted.
  struct Item {
    PolyPqueNode* n;
    int level;
  };
  Item stack[2 * kMaxSavedLevels + 8];
  int top = 0;
  if (levels > 1)
    for (int i = 2; i >= 0; --i)
      if (child[i]) stack[top++] = {static_cast<PolyPqueNode*>(child[i]), 2};
  while (top > 0) {
    const Item it = stack[--top];
    if (it.level < levels)
      for (int i = 2; i >= 0; --i)
        if (it.n->child[i]) stack[top++] = {static_cast<PolyPqueNode*>(it.n->child[i]), it.level + 1};
    it.n->child[0] = it.n->child[1] = it.n->child[2] = nullptr;
    delete it.n;
  }
  child[0] = child[1] = child[2] = nullptr;
  leftKey = centreKey = GmPoint(0, 0);
  leafCount = 0;
  headLeaf = tailLeaf = finger = nullptr;
}

void PolyPque::DropInternalNodes(int levels, int64_t lowestLevel) {
  // The internal elements below the root, the root's children at level 2:
  // each level is counted from the children of the level above it, but the
  // lowest when its count is given (not negative), so that only the elements
  // of levels 2 to levels - 1 (or levels - 2) are read.
  int64_t counted = lowestLevel >= 0 && levels > 1 ? lowestLevel : 0;
  const int deepest = lowestLevel >= 0 ? levels - 2 : levels - 1;  // deepest level read
  if (deepest >= 1) {
    counted += ChildCount();
    struct Item {
      const PolyPqueNode* n;
      int level;
    };
    Item stack[2 * kMaxSavedLevels + 8];
    int top = 0;
    auto pushChildren = [&](const PolyPqueNode* n, int level) {
      if (level + 1 > deepest) return;
      for (int i = 2; i >= 0; --i)
        if (const PolyPqueObj* c = n->child[i]) {
          __builtin_prefetch(c);
          stack[top++] = {static_cast<const PolyPqueNode*>(c), level + 1};
        }
    };
    pushChildren(this, 1);
    while (top > 0) {
      const Item it = stack[--top];
      counted += it.n->ChildCount();
      pushChildren(it.n, it.level);
    }
  }
  // The tree's internal elements are live objects of the pool, each counted
  // once: as many as the pool's live count means there is no other.
  ZemPEObjMemEntry& pool = ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyPqueNode];
  if (counted != pool.liveCount) {
    DropInternalNodes(levels);
    return;
  }
  pool.ReleaseAll();
  child[0] = child[1] = child[2] = nullptr;
  leftKey = centreKey = GmPoint(0, 0);
  leafCount = 0;
  headLeaf = tailLeaf = finger = nullptr;
}

int64_t PolyPque::RelinkLeaves() {
  int64_t n = 0;
  PolyPqueLeaf* prev = nullptr;
  headLeaf = PolyPqueNode::MinLeaf();
  for (PolyPqueLeaf* l = headLeaf; l; l = l->TreeNextLeaf()) {
    l->prevLeaf = prev;
    if (prev) prev->nextLeaf = l;
    prev = l;
    ++n;
  }
  if (prev) prev->nextLeaf = nullptr;
  tailLeaf = prev;
  return n;
}

PolyPque* PolyPque::CopyTree() const {
  PolyPque* q = new PolyPque();
  if (!q) return nullptr;
  q->leftKey = leftKey;
  q->centreKey = centreKey;
  if (!q->CopySubtrees(*this)) {
    delete q;
    return nullptr;
  }
  q->leafCount = leafCount;
  q->RelinkLeaves();
  return q;
}

void PolyPque::Save(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << leafCount << "\n";
  if (leafCount != 0) PolyPqueNode::Save(os, indent);
}

bool PolyPque::Read(std::istream& is) {
  int32_t count = 0;
  if (!(is >> count) || count < 0) return false;
  if (count == 0) {
    ClearTree();
    return true;
  }
  // Read into a scratch root so a failure leaves this queue as it was.
  PolyPque scratch;
  int64_t leaves = 0;
  if (!scratch.ReadSubtree(is, -1, 1, leaves) || leaves != count) return false;
  scratch.leafCount = count;
  if (scratch.Validate()) return false;
  ClearTree();
  for (int i = 0; i < 3; ++i) {
    SetChild(i, scratch.child[i]);
    scratch.child[i] = nullptr;
  }
  leftKey = scratch.leftKey;
  centreKey = scratch.centreKey;
  leafCount = count;
  scratch.leafCount = 0;
  RelinkLeaves();
  return true;
}

const char* PolyPque::Validate() const {
  // Removal lowers a root left with one inner node at once, and an inner
  // node that runs short borrows from its siblings: a root over one inner
  // node alone gives it none.
  if (child[0] && child[0]->IsInternal() && !child[1]) return "Root with a single inner subtree";
  GmPoint hk;
  return PolyPqueNode::Validate(hk);
}

void PolyPque::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  if (leafCount == 0) {
    os << "--:--\n";
    return;
  }
  os << leafCount << " Entries\n";
  PolyPqueNode::Dump(os, indent);
}

void PolyPque::DumpLeaves(std::ostream& os, int indent) const {
  Indent(os, indent);
  if (leafCount == 0) {
    os << "--:--\n";
    return;
  }
  os << leafCount << " Entries\n";
  for (PolyPqueLeaf* l = MinLeaf(); l; l = l->NextPqueLeaf()) l->Dump(os, indent + 1);
}
