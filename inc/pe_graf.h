// Working records of the boolean engine: the ordered point queue (a 2-3 tree
// keyed by (y, x)), the planar graph of nodes and directed y-monotone edges,
// the edge lists and output loops, the crossing buffer, and the two sweep
// lines (intersection and classification). Read the fields first: the sweeps
// are written in terms of them.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <utility>
#include <vector>

#include "GmPoint.h"
#include "pe_obj.h"
#include "pe_seg.h"

class PolyGraf;
class PolyNode;
class PolyEdge;
class PolyXEdge;
class PolyLoop;
struct PolyScanBlock;

// ---- ordered point queue ----------------------------------------------------

class PolyPqueNode;

// Any element of the 2-3 tree.
class PolyPqueObj {
 public:
  ZEMPE_POOLED(ObjPolyPqueObj)
  explicit PolyPqueObj(bool isLeaf) : leaf(isLeaf) {}
  virtual ~PolyPqueObj() = default;
  bool IsLeaf() const { return leaf; }
  bool IsInternal() const { return !leaf; }
  // A new element like this one (an internal node without its children);
  // null when the pools ran out.
  virtual PolyPqueObj* Copy() const = 0;
  // A deep copy of the subtree under this object; null when the pools ran out.
  virtual PolyPqueObj* CopyTree() const = 0;
  virtual GmPoint GetHighKey() const = 0;
  // Reads what Save wrote; false, with this object unchanged, on bad text.
  virtual bool Read(std::istream& is) = 0;
  virtual void Save(std::ostream& os, int indent) const = 0;
  virtual void Dump(std::ostream& os, int indent) const = 0;
  virtual void DumpLeaves(std::ostream& os, int indent) const = 0;
  // Null when the tree under this object is sound; the object's high key is
  // written.
  virtual const char* Validate(GmPoint& highKey) const;
  static void Indent(std::ostream& os, int level);

  PolyPqueNode* parent = nullptr;  // null for the root
  const bool leaf;                 // a leaf (keyed element) rather than an internal node
};

// A leaf: one key. Graph nodes and sweep-line entries derive from it.
class PolyPqueLeaf : public PolyPqueObj {
 public:
  ZEMPE_POOLED(ObjPolyPqueLeaf)
  explicit PolyPqueLeaf(const GmPoint& k) : PolyPqueObj(true), key(k) {}
  PolyPqueLeaf* Copy() const override;
  PolyPqueLeaf* CopyTree() const override { return Copy(); }
  // Always the key: the tree reads leaf keys directly (HighKeyOf), so kinds
  // of leaf do not override this.
  GmPoint GetHighKey() const override { return key; }
  bool Read(std::istream& is) override;
  void Save(std::ostream& os, int indent) const override;
  void Dump(std::ostream& os, int indent) const override;
  void DumpLeaves(std::ostream& os, int indent) const override { Dump(os, indent); }
  const char* Validate(GmPoint& highKey) const override;

  const GmPoint& GetKey() const { return key; }
  int32_t GetKeyX() const { return key.x; }
  int32_t GetKeyY() const { return key.y; }
  // Neighbouring leaves in key order (kept linked by the tree, so a walk
  // costs nothing per step).
  PolyPqueLeaf* NextPqueLeaf() const { return nextLeaf; }
  PolyPqueLeaf* PrevPqueLeaf() const { return prevLeaf; }
  // The same found by climbing the tree.
  PolyPqueLeaf* TreeNextLeaf() const;
  PolyPqueLeaf* TreePrevLeaf() const;
  PolyPqueNode* GetPqueParent() const { return parent; }
  void SetPqueParent(PolyPqueNode* p) { parent = p; }

 protected:
  GmPoint key;  // (y, x) order: y first, then x

 private:
  friend class PolyPque;
  friend class PolyXScanline;  // chains its leaves without a tree
  PolyPqueLeaf* nextLeaf = nullptr;  // following leaf of the tree
  PolyPqueLeaf* prevLeaf = nullptr;  // preceding leaf of the tree
};

// An internal element: up to three children filled from the left, and the
// high keys of the left and centre subtrees.
class PolyPqueNode : public PolyPqueObj {
 public:
  ZEMPE_POOLED(ObjPolyPqueNode)
  PolyPqueNode() : PolyPqueObj(false) {}
  ~PolyPqueNode() override;  // deletes whole subtrees
  PolyPqueNode* Copy() const override;  // the keys, no children
  PolyPqueNode* CopyTree() const override;
  GmPoint GetHighKey() const override;
  bool Read(std::istream& is) override;
  void Save(std::ostream& os, int indent) const override;
  void Dump(std::ostream& os, int indent) const override;
  void DumpLeaves(std::ostream& os, int indent) const override;
  const char* Validate(GmPoint& highKey) const override;

  void Insert(PolyPqueObj* obj);
  void Remove(PolyPqueObj* obj);
  PolyPqueObj* MatchKey(const GmPoint& k) const;
  // (y, x) as one signed 64-bit number with the same order: y in the high
  // half, x with its sign bit flipped in the low half.
  static int64_t KeyOrder(const GmPoint& p) {
    if constexpr (std::endian::native == std::endian::little && sizeof(GmPoint) == 8 &&
                  offsetof(GmPoint, y) == 4) {
      uint64_t raw;  // x in the low half, y in the high half
      std::memcpy(&raw, &p, sizeof raw);
      return static_cast<int64_t>(raw ^ 0x80000000u);
    } else {
      return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32) |
                                  (static_cast<uint32_t>(p.x) ^ 0x80000000u));
    }
  }
  static bool KeyLess(const GmPoint& a, const GmPoint& b) { return KeyOrder(a) < KeyOrder(b); }
  // The high key of any element without a virtual call: a leaf's key, or
  // the last separator of an internal node, descending its right children.
  static GmPoint HighKeyOf(const PolyPqueObj* o);
  static bool KeyGreater(const GmPoint& a, const GmPoint& b) { return KeyLess(b, a); }
  bool HasChild(const PolyPqueObj* obj, int& index) const;
  PolyPqueObj* NextLeftSibling(const PolyPqueObj* child) const;
  PolyPqueObj* NextRightSibling(const PolyPqueObj* child) const;
  PolyPqueLeaf* MinLeaf() const;
  PolyPqueLeaf* MaxLeaf() const;
  bool IsFull() const { return child[2] != nullptr; }
  // Children fill from the left, so counting the present ones is exact.
  int ChildCount() const { return int(child[0] != nullptr) + int(child[1] != nullptr) + int(child[2] != nullptr); }
  void ClearTree();
  // Replaces this node's children by copies of src's subtrees; false, with
  // nothing changed, when a copy fails.
  bool CopySubtrees(const PolyPqueNode& src);

  PolyPqueObj* child[3] = {nullptr, nullptr, nullptr};  // left, centre, right
  GmPoint leftKey;                                      // high key of the left subtree
  GmPoint centreKey;                                    // high key of the centre subtree

 protected:
  void UpdateParents(const GmPoint& k);
  GmPoint FullHighKey() const;
  // Makes the root's children the children of n, a new node, and n and m
  // the root's two children.
  void RaiseRoot(PolyPqueNode* m, PolyPqueNode* n);
  // Insert's split of a full node; k is obj's high key.
  [[gnu::noinline]] void SplitInsert(PolyPqueObj* obj, const GmPoint& k);
  // Remove's work once the child's index is known.
  void RemoveAt(int idx, bool keepsHigh);
  // Finishes a split of this node into itself and m (see Insert); spare
  // holds a new node for each further split and the new root.
  void PassSplitUp(PolyPqueNode* m, GmPoint mHigh, bool grows, PolyPqueNode* const* spare);
  void LowerRoot();
  static void RotateLeft(PolyPqueNode* p, PolyPqueNode* a, PolyPqueNode* b);
  static void RotateRight(PolyPqueNode* p, PolyPqueNode* a, PolyPqueNode* b);
  void FixKeys();
  void SetChild(int i, PolyPqueObj* obj);
  // Deletes the present children and takes these in their place.
  void ReplaceChildren(PolyPqueObj* const (&kids)[3]);
  bool IsRoot() const { return parent == nullptr; }
  // Internal levels below this node along its leftmost path.
  int LevelsBelow() const;
  // Reads one node line and its subtree, replacing this node's children;
  // wantLevels < 0 accepts any height. Adds the leaves read to leaves.
  bool ReadSubtree(std::istream& is, int wantLevels, int minChildren, int64_t& leaves);
};

inline GmPoint PolyPqueNode::HighKeyOf(const PolyPqueObj* o) {
  while (!o->IsLeaf()) {
    const PolyPqueNode* n = static_cast<const PolyPqueNode*>(o);
    if (!n->child[2]) return n->child[1] ? n->centreKey : n->leftKey;
    o = n->child[2];
  }
  return static_cast<const PolyPqueLeaf*>(o)->GetKey();
}

inline PolyPqueObj* PolyPqueNode::MatchKey(const GmPoint& k) const {
  // Keys rise from left to right and children fill from the left, so the
  // child index is the number of present separators below k.
  const int64_t kk = KeyOrder(k);
  // Both tests are evaluated without branching: which way a search goes is
  // what a branch predictor cannot guess.
  const int i = (int(child[1] != nullptr) & int(KeyOrder(leftKey) < kk)) +
                (int(child[2] != nullptr) & int(KeyOrder(centreKey) < kk));
  return child[i];
}

inline bool PolyPqueNode::HasChild(const PolyPqueObj* obj, int& index) const {
  // Searched from the right, without a branch per child.
  const bool c1 = child[1] == obj, c2 = child[2] == obj;
  if (!obj || !(c2 || c1 || child[0] == obj)) return false;
  index = c2 ? 2 : int(c1);
  return true;
}

inline PolyPqueObj* PolyPqueNode::NextLeftSibling(const PolyPqueObj* c) const {
  if (c == child[1]) return child[0];
  if (c == child[2]) return child[1];
  return nullptr;
}

inline PolyPqueObj* PolyPqueNode::NextRightSibling(const PolyPqueObj* c) const {
  if (c == child[0]) return child[1];
  if (c == child[1]) return child[2];
  return nullptr;
}

inline void PolyPqueNode::SetChild(int i, PolyPqueObj* obj) {
  child[i] = obj;
  if (obj) obj->parent = this;
}

inline void PolyPqueNode::FixKeys() {
  if (child[0]) leftKey = HighKeyOf(child[0]);
  if (child[1]) centreKey = HighKeyOf(child[1]);
}

inline void PolyPqueNode::UpdateParents(const GmPoint& k) {
  PolyPqueNode* n = this;
  while (PolyPqueNode* p = n->parent) {
    if (p->child[0] == n) {
      p->leftKey = k;
      return;
    }
    if (p->child[1] == n) {
      p->centreKey = k;
      if (p->child[2]) return;
    }
    n = p;
  }
}

// The tree itself; the root is this object, so it never moves.
class PolyPque : public PolyPqueNode {
 public:
  ZEMPE_POOLED(ObjPolyPque)
  PolyPque() = default;
  // Both copy the whole tree, leaf chain and count included.
  PolyPque* Copy() const override { return CopyTree(); }
  PolyPque* CopyTree() const override;
  // The count, then the root's subtree when the count is not 0. False, with
  // the queue unchanged, on malformed or truncated text.
  bool Read(std::istream& is) override;
  void Save(std::ostream& os, int indent) const override;
  void Save(std::ostream& os) const { Save(os, 0); }
  bool IsEmpty() const { return leafCount == 0; }
  int32_t LeafCount() const { return leafCount; }
  PolyPqueNode* RootNode() { return this; }
  PolyPqueLeaf* MinLeaf() const { return leafCount ? headLeaf : nullptr; }
  PolyPqueLeaf* FirstLeaf() const { return MinLeaf(); }
  PolyPqueLeaf* MaxLeaf() const { return leafCount ? tailLeaf : nullptr; }
  // The leaf with this key, or null; parent is left at the internal node
  // where a leaf with this key belongs.
  PolyPqueLeaf* FindLeaf(const GmPoint& k, PolyPqueNode*& parentOut);
  void AddLeaf(PolyPqueLeaf* leaf, PolyPqueNode* at);
  PolyPqueLeaf* GetLeaf(const GmPoint& k);
  // Appending in bulk: the leaf, whose key must lie beyond every key of the
  // queue, goes in last with no search and with the separators above the
  // lowest level left for FinishAppend, which must follow the last append
  // before any other use of the queue. The tree comes out as the same run
  // of AddLeaf calls would leave it. False, with nothing changed and the
  // leaf not taken, when the pools ran out.
  bool AppendLeaf(PolyPqueLeaf* leaf);
  void FinishAppend();
  // The first leaf whose key is not less than k, or null.
  PolyPqueLeaf* LowerBound(const GmPoint& k) const;
  // Finger searches: FindLeaf and LowerBound started from a leaf of this
  // tree expected to lie near k (a null hint, or a leaf in no tree, searches
  // from the root; a leaf of another tree is a caller's fault). The search
  // climbs from the hint only as far as the subtree whose key range holds k,
  // so a key d leaves away costs about log d levels instead of the tree's
  // height. The answers, parentOut included, are those of the searches from
  // the root.
  PolyPqueLeaf* FindLeafNear(const GmPoint& k, const PolyPqueLeaf* hint, PolyPqueNode*& parentOut);
  PolyPqueLeaf* LowerBoundNear(const GmPoint& k, const PolyPqueLeaf* hint) const;
  PolyPqueLeaf* RemoveLeaf(const GmPoint& k);
  // RemoveLeaf for a leaf in hand: no search.
  PolyPqueLeaf* RemoveLeaf(PolyPqueLeaf* l);
  void ClearTree();
  // Internal levels of the tree, the root included (0 when empty).
  int InternalLevels() const { return leafCount ? LevelsBelow() + 1 : 0; }
  // Empties the tree once its owner has deleted every leaf itself: frees
  // the internal elements only, reading no leaf. levels is InternalLevels()
  // as it was before the leaves went.
  void DropInternalNodes(int levels);
  // The same, but when the tree's internal elements are every live one of
  // their pool the pool takes them back at once; only the levels above the
  // lowest are read, to count them. lowestLevel is the number of internal
  // elements at the lowest level (the distinct parents of the leaves, the
  // root aside) when the owner counted it as it walked the leaves (the levels
  // above the lowest two are read then), else negative.
  void DropInternalNodes(int levels, int64_t lowestLevel);
  using PolyPqueNode::Validate;
  const char* Validate() const;
  void Dump(std::ostream& os, int indent) const override;
  void DumpLeaves(std::ostream& os, int indent) const override;

  // A leaf the owner last looked up, kept as a start for its next finger
  // search; null once that leaf leaves the tree.
  PolyPqueLeaf* Finger() const { return finger; }
  void SetFinger(PolyPqueLeaf* l) { finger = l; }

  int32_t leafCount = 0;  // leaves in the tree
  PolyPqueLeaf* headLeaf = nullptr;  // lowest leaf
  PolyPqueLeaf* tailLeaf = nullptr;  // highest leaf
  PolyPqueLeaf* finger = nullptr;    // see Finger()

 private:
  // Where a search for the key starts: the element ClimbToward finds from
  // the hint, or the root (parentOut null) without a usable hint.
  const PolyPqueObj* SearchStart(int64_t kk, const PolyPqueLeaf* hint, const PolyPqueNode*& parentOut) const;
  // The lowest element above the hint (or the hint itself) whose key range,
  // as a search from the root hands it out, holds the key; parentOut is its
  // parent (the root for the root itself).
  const PolyPqueObj* ClimbToward(int64_t kk, const PolyPqueLeaf* hint, const PolyPqueNode*& parentOut) const;
  // The leaf where a search for the key ends, descending from element o, a
  // child of parent (or the root); at is left at that leaf's parent.
  static PolyPqueLeaf* DescendFrom(const PolyPqueObj* o, const PolyPqueNode* parent, int64_t kk,
                                   PolyPqueNode*& at);
  // The first leaf whose key is not below kk when it lies within a few
  // steps of the hint along the leaf chain; null otherwise.
  static PolyPqueLeaf* ChainLowerBound(int64_t kk, const PolyPqueLeaf* hint);
  // Relinks the leaf chain by an in-order walk; answers the leaf count.
  int64_t RelinkLeaves();
};

// ---- planar graph --------------------------------------------------------------

// A directed edge over one y-monotone piece, from its parent node (the
// piece's start) to its child node (the piece's end).
class PolyEdge final {
 public:
  ZEMPE_POOLED(ObjPolyEdge)
  enum WhichEnd : int { ParentEnd = 0, ChildEnd = 1 };

  PolyEdge(PolyNode* parent, PolyNode* child, PESeg* seg);
  PolyEdge(const PolyEdge& o);
  PolyEdge& operator=(const PolyEdge&) = delete;
  // No class derives from an edge: no virtual table, so the object holds
  // only its fields.
  ~PolyEdge();
  void Dump(std::ostream& os, int indent) const;
  bool ParsAbsolute() const { return seg && seg->ParsAbsolute(); }

  PolyEdge* Copy() const;
  bool IsValid() const { return seg && !(parent && child && parent == child); }
  // A piece whose ends have one y is horizontal, and a curved one becomes
  // the straight segment between its ends; false when that cannot be made.
  bool FlattenIfLevel() {
    // An edge between two nodes has the nodes' locations as its ends: ends
    // on different y need no look at the segment.
    if (parent && child && py != cy) return true;
    return FlattenLevelSeg();
  }

  // End queries on the y of the two nodes.
  inline bool HasEndAtYPos(int32_t y) const;
  inline bool IsOnScanline(int32_t y) const;
  inline bool IsAboveYPos(int32_t y) const;
  inline bool IsBelowYPos(int32_t y) const;
  inline bool CrossesYPos(int32_t y) const;
  inline bool IsParentAtYPos(int32_t y) const;
  inline bool IsChildAtYPos(int32_t y) const;
  bool EndAtYPosIsChild(int32_t y) const { return IsChildAtYPos(y); }
  inline bool HighEndIsChild() const;
  inline int32_t HighEndYPos() const;
  inline int32_t LowEndYPos() const;
  // The lowest and highest x of the two ends, from the kept node locations.
  int32_t LowEndXPos() const { return px < cx ? px : cx; }
  int32_t HighEndXPos() const { return px < cx ? cx : px; }
  // The piece's start or end, from the kept node locations.
  GmPoint GetEndLoc(WhichEnd e) const { return e == ParentEnd ? GmPoint(px, py) : GmPoint(cx, cy); }

  WhichEnd GetWhichEnd(const PolyNode* node) const { return node == parent ? ParentEnd : ChildEnd; }
  PolyNode* GetNode(WhichEnd e) const { return e == ParentEnd ? parent : child; }
  void SetNode(WhichEnd e, PolyNode* n) {
    (e == ParentEnd ? parent : child) = n;
    CacheEnds();
  }
  bool HasNode(const PolyNode* n) const { return n && (n == parent || n == child); }
  PolyEdge* GetNextOfNode(WhichEnd e) const { return e == ParentEnd ? nextOfParent : nextOfChild; }
  PolyEdge* GetNextOfNode(const PolyNode* n) const { return GetNextOfNode(GetWhichEnd(n)); }
  void SetNextOfNode(WhichEnd e, PolyEdge* ed) { (e == ParentEnd ? nextOfParent : nextOfChild) = ed; }
  void SetNextOfNode(const PolyNode* n, PolyEdge* ed) { SetNextOfNode(GetWhichEnd(n), ed); }
  PolyEdge* NextOfNodeCircular(const PolyNode* n) const;

  PolyEdge* GetNextInList() const { return nextInList; }
  PolyEdge* GetPrevInList() const { return prevInList; }
  void SetNextInList(PolyEdge* e) { nextInList = e; }
  void SetPrevInList(PolyEdge* e) { prevInList = e; }

  void Linkup();
  void Unlink();
  // Starts fetching what Linkup reads: the segment, the two nodes and the
  // next edge of the list.
  void PrefetchForLinkup() const {
    __builtin_prefetch(seg);
    __builtin_prefetch(parent);
    __builtin_prefetch(child);
    __builtin_prefetch(nextInList);
  }
  // Starts fetching both cache lines of the edge.
  void PrefetchLines() const {
    const char* p = reinterpret_cast<const char*>(this);
    for (size_t at = 0; at < sizeof(PolyEdge); at += 64) __builtin_prefetch(p + at);
  }
  int32_t GetOutputPolyId() const { return !linked && outIdSet ? outPolyId : 0; }
  PolyLoop* GetOutputPolyLoop() const { return !linked && outLoopSet ? outLoop : nullptr; }
  void SetOutputPolyId(int32_t id) {
    if (linked) return;
    outPolyId = id;
    outIdSet = true;
  }
  void SetOutputPolyLoop(PolyLoop* l) {
    if (linked) return;
    outLoop = l;
    outLoopSet = true;
  }

  GmPoint GetSegEndLoc(PESeg::EndLoc e) const { return seg->GetEndLoc(e); }
  GmBbox GetBounds() const;
  GmPoint Evaluate(double t) const { return seg->Evaluate(t); }
  double EndParameter(PESeg::EndLoc e) const { return seg->EndParameter(e); }
  GmDPoint EndTangent(PESeg::EndLoc e) const { return seg->EndTangent(e); }
  double EndCurvature(PESeg::EndLoc e) const { return seg->EndCurvature(e); }
  bool ParPrecedes(double a, double b) const { return seg->ParPrecedes(a, b); }
  bool IsIdentical(const PolyEdge* o, double tol) const;
  double CurvatureFromNode(const PolyNode* n) const;
  GmDPoint TangentFromNode(const PolyNode* n) const;
  // The direction leaving node n in tenths of a degree, 0 to 3599 (a full
  // turn rounds to 0); kept until the piece or its ends change.
  int AngleTenthsFromNode(const PolyNode* n) const;

  void Join(const PolyEdge* o) {
    seg->Join(o->seg);
    ForgetDirections();
  }
  void Reverse();
  bool IsReverseOf(const PolyEdge* o, double tol) const;
  PolyEdge* Split(PolyNode* node, double par);
  PolyEdge* DegenSplit(PolyNode* node);
  void AdjustEnd(WhichEnd e, PolyNode* node);
  int Intersect(const PolyEdge* o, SegXs& xs, bool& endHit, int& thisEnd, int& otherEnd) const;
  inline void UpdateYIntercept(int32_t y);
  // Where the straight line from (px, py) to (cx, cy) meets y (py != cy): the
  // one formula of every straight edge's y-intercept, so that bounds on it
  // elsewhere hold for the values the sweeps compare.
  static double StraightXAt(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t y) {
    return px + (y - py) * (double(cx) - px) / (double(cy) - py);
  }
  PolyEdge* NextAccepted(const PolyNode* node) const;
  PolyEdge* PrevAccepted(const PolyNode* node) const;

  double GetYIntercept() const { return yIntercept; }
  void SetYIntercept(double v) { yIntercept = v; }
  int32_t GetIntYIntercept() const;

  PESeg* GetSeg() const { return seg; }
  void SetSeg(PESeg* s) {
    seg = s;
    ForgetDirections();
    // The rank is asked once: a virtual call.
    const int rank = s ? s->GetSegRank() : -1;
    straight = rank == PESeg::RankSeg;
    arc = rank == PESeg::RankArc;
  }
  int32_t GetId() const { return edgeId; }
  void SetId(int32_t v) { edgeId = v; }
  int32_t GetInputEdgeId() const { return inputEdgeId; }
  void SetInputEdgeId(int32_t v) { inputEdgeId = v; }
  uint8_t GetSetId() const { return setId; }
  void SetSetId(uint8_t v) { setId = v; }
  PolyEdge* GetPartner() const { return partner; }
  void SetPartner(PolyEdge* e) { partner = e; }
  PolyXEdge* GetXEdge() const { return xedge; }
  void SetXEdge(PolyXEdge* x) { xedge = x; }
  int32_t GetOutputStamp() const { return outStampSet ? outputStamp : 0; }
  void SetOutputStamp(int32_t v) {
    outputStamp = v;
    outStampSet = true;
  }
  bool IsLinked() const { return linked; }
  bool IsOnScanline() const { return onScanline; }
  void SetOnScanline(bool v) { onScanline = v; }
  bool IsHorizontal() const { return horizontal; }
  void SetHorizontal(bool v) { horizontal = v; }
  bool IsAccepted() const { return accepted; }
  void SetIsAccepted(bool v) { accepted = v; }
  bool IsUsed() const { return used; }
  void SetIsUsed(bool v) { used = v; }
  bool IsXorEdge() const { return xorEdge; }
  void SetIsXorEdge(bool v) { xorEdge = v; }
  // Upward: the high end is the child, so the edge adds 1 to the count of
  // the gaps on its right.
  bool RunsUp() const { return HighEndIsChild(); }
  // The piece is a straight segment (not a curve).
  bool IsStraight() const { return straight; }

 private:
  // The edge fills two cache lines (the pool hands out 128-byte objects on
  // line boundaries). The first holds what every walk of the node rings
  // reads: the ring links, the nodes, the piece, the end copies, the flags
  // and the direction keys. The second holds the list links, the
  // y-intercept and each phase's own bookkeeping; fields of phases that
  // never overlap share storage (see the unions below).
  PolyNode* parent = nullptr;     // node at the piece's start
  PolyNode* child = nullptr;      // node at the piece's end
  PolyEdge* nextOfParent = nullptr;  // following edge of the parent's ring (while linked)
  PolyEdge* nextOfChild = nullptr;   // following edge of the child's ring (while linked)
  PESeg* seg = nullptr;           // owned piece; the edge runs from its start to its end
  // Copies of the two node locations (the piece's ends), so the sweeps test
  // and intercept edges without visiting the nodes.
  int32_t px = 0, py = 0;         // parent location
  int32_t cx = 0, cy = 0;         // child location
  // DirKeyFrom at the parent and child (0 until worked out).
  mutable uint16_t dirKey[2] = {0, 0};
  uint8_t setId = 0;              // 0 first operand, 1 second
  int8_t csStep = 0;              // classification: what the edge adds to its block's winding sum
  bool linked : 1 = false;        // in both nodes' rings
  bool onScanline : 1 = false;    // on the active sweep line
  bool horizontal : 1 = false;    // both ends on one y
  bool accepted : 1 = false;      // bounds the result
  bool used : 1 = false;          // sweep: compared at an earlier scanline; extraction: taken
  bool xorEdge : 1 = false;       // xor: a 1-2 boundary to reverse before extraction
  bool straight : 1 = false;      // the piece is a straight PESeg (fast y-intercepts)
  bool arc : 1 = false;           // the piece is a circular arc (PEArc)
  bool csUp : 1 = false;          // classification: counts in its block's upward accepted edges
  // The extraction's values below were set since the edge last left the
  // rings (outPolyId, outLoop) or ever (outputStamp); until then they read
  // as 0, and their storage belongs to the sweeps.
  bool outIdSet : 1 = false;
  bool outLoopSet : 1 = false;
  bool outStampSet : 1 = false;

  PolyEdge* prevInList = nullptr;  // links in one PolyEdgeList
  PolyEdge* nextInList = nullptr;
  double yIntercept = 715000000.0;  // x at the current scanline; 715,000,000 when unset
  PolyEdge* partner = nullptr;    // classification: nearest accepted upward edge to the left
  // One word for the three phases in turn. Every leaf of the intersection
  // sweep clears its edge's word as it goes, so the word is null for every
  // edge when that sweep ends, as the classification needs its block
  // pointer to start (it may leave stale ones behind: no intersection sweep
  // follows it). The extraction's loop is read only once set (outLoopSet).
  union {
    PolyXEdge* xedge = nullptr;  // intersection sweep: this edge's sweep-line leaf
    struct PolyScanBlock* csBlock;  // classification: the block of the line holding the edge
    PolyLoop* outLoop;  // output loop once unlinked by the extraction
  };
  int32_t edgeId = 0;             // unique within a graph
  int32_t inputEdgeId = 0;        // input boundary element the edge came from
  // Classification sweep (PolyScanline) bookkeeping: the scanline the
  // y-intercept was last brought to, the version of the order certificate
  // for the edge and its right neighbour, and the last walk to visit it.
  // The first and last give their storage to the extraction's polygon id
  // and owner-search stamp, which are read only once set.
  union {
    int32_t csY = INT32_MIN;
    int32_t outPolyId;  // output polygon id once unlinked by the extraction
  };
  uint32_t csPairSeq = 0;
  union {
    uint32_t csStamp = 0;
    int32_t outputStamp;  // last void that visited the edge in the owner search
  };
  static constexpr int16_t kAngleUnknown = INT16_MAX;
  mutable int16_t angleAt[2] = {kAngleUnknown, kAngleUnknown};  // AngleTenthsFromNode at the parent and child (0 to 3599)

  // The kept directions are worked out again once the piece or its ends change.
  void ForgetDirections() {
    angleAt[0] = angleAt[1] = kAngleUnknown;
    dirKey[0] = dirKey[1] = 0;
  }
  // A straight piece's direction leaving node n as a key that grows with
  // the direction angle: 2 plus 16,000 times the pseudo-angle 0 to 4 (the
  // quadrant plus the share of the vector's taxicab length along its
  // second axis), rounded; kept until the piece or its ends change. The
  // pseudo-angle rises at least half and at most once as fast as the angle
  // in radians. A key too near the x axis on the right (see Precedes), or
  // of no direction, is kDirRefused.
  inline int DirKeyFrom(const PolyNode* n) const;
  static constexpr int kDirRefused = 1, kDirLo = 66, kDirHi = 63938, kDirMargin = 64;
  // 1 when key a's direction angle is surely greater than key b's, -1 when
  // surely smaller, 0 when that takes the tenths of a degree.
  static int SureDirOrder(int a, int b) {
    if (a - b > kDirMargin && b != kDirRefused) return 1;
    if (b - a > kDirMargin && a != kDirRefused) return -1;
    return 0;
  }
  // Both ends' keys from the direction (x, y) leaving the parent: the
  // reverse direction's pseudo-angle is 2 more or less.
  void SetDirKeys(double x, double y) const {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double share = ay / (ax + ay);
    if (!(share >= 0)) {
      dirKey[0] = dirKey[1] = kDirRefused;
      return;
    }
    // First to fourth quadrant: share, 2 - share, 2 + share, 4 - share.
    const double r = (y < 0 ? 2.0 : 0.0) + ((x < 0) != (y < 0) ? 2.0 - share : share);
    const int k = int(r * 16000.0 + 2.5);
    const int back = k < 32002 ? k + 32000 : k - 32000;
    dirKey[0] = uint16_t(k >= kDirLo && k <= kDirHi ? k : kDirRefused);
    dirKey[1] = uint16_t(back >= kDirLo && back <= kDirHi ? back : kDirRefused);
  }

  inline void CacheEnds();
  // FlattenIfLevel from the segment's ends.
  bool FlattenLevelSeg();
  void CurvedYIntercept(int32_t y);
  // TangentFromNode of a straight piece: the vector between its ends, which
  // are the nodes' locations (kept in the edge, so the segment is not read).
  GmDPoint StraightTangentFrom(const PolyNode* n) const;
  // A tangent pointing right to the other side of the node's y than the
  // piece lies is drawn flat (see TangentFromNode).
  GmDPoint Unwobbled(GmDPoint t, const PolyNode* n) const;
  // The piece of a straight edge from node `from` (on it) to its child,
  // over the straight segment `tail`, with the edge's data; unlinked.
  PolyEdge(const PolyEdge& whole, PolyNode* from, PESeg* tail);
  // As PolyEdge(p, c, s) with the nodes' locations already in hand.
  PolyEdge(PolyNode* p, const GmPoint& pLoc, PolyNode* c, const GmPoint& cLoc, PESeg* s);
  // Deletes the segment; a straight one without the virtual call.
  void DeleteSeg();
  // Join(o), and the edge now ends at o's child.
  void Absorb(const PolyEdge* o) {
    Join(o);
    child = o->child;
    cx = o->cx;
    cy = o->cy;
  }
  friend class PolyNode;  // DeleteAllEdges, ring order
  friend class PolyGraf;  // AddGeom
  friend class PolyScanline;  // classification sweep bookkeeping
};

// Two cache lines: see the field order.
static_assert(sizeof(PolyEdge) == 128, "PolyEdge fills two cache lines");

// A graph node: a location and the ring of edges meeting there, in falling
// direction angle (clockwise from just below 360 degrees).
class PolyNode : public PolyPqueLeaf {
 public:
  ZEMPE_POOLED(ObjPolyNode)
  explicit PolyNode(const GmPoint& loc) : PolyPqueLeaf(loc) {}
  ~PolyNode() override;  // deletes the edges of its ring
  PolyNode* Copy() const override;  // same location, no edges
  void Dump(std::ostream& os, int indent) const override;

  const GmPoint& GetLoc() const { return key; }
  int32_t GetX() const { return key.x; }
  int32_t GetY() const { return key.y; }
  int32_t GetId() const { return id; }
  void SetId(int32_t v) { id = v; }
  int EdgeCount() const { return edgeCount; }
  PolyEdge* GetFirstEdge() const { return firstEdge; }
  PolyNode* GetNext() const { return static_cast<PolyNode*>(NextPqueLeaf()); }
  PolyNode* GetPrev() const { return static_cast<PolyNode*>(PrevPqueLeaf()); }
  static int CompareAngles(const GmDPoint& ref, const GmDPoint& a, const GmDPoint& b);
  inline bool Precedes(const PolyEdge* e1, const PolyEdge* e2) const;
  [[gnu::always_inline]] inline void AddEdge(PolyEdge* e);
  void RemoveEdge(PolyEdge* e);
  void ClearEdges();
  // Deletes every edge of every node of the queue at once, without the
  // ring upkeep of deleting them one by one; the nodes stay, with no edges.
  static void DeleteAllEdges(PolyPque& nodes);
  // Deletes every edge and every node of the queue in one walk and leaves
  // the queue empty: each node goes once its ring has been walked, and only
  // the queue's internal elements are left to free.
  static void DeleteGraph(PolyPque& nodes);
  PolyEdge* GetHorizontalTowards(const PolyNode* node2) const;
  // For walks over the node queue: starts fetching the following node's
  // first edge and the node after it, so their cache misses overlap with
  // the work on this node's ring.
  // The same for walks that read the nodes only: the node after next.
  void PrefetchNodesAhead() const {
    if (const PolyNode* n1 = GetNext()) __builtin_prefetch(n1->NextPqueLeaf());
  }
  void PrefetchAhead() const {
    if (const PolyNode* n1 = GetNext()) {
      __builtin_prefetch(n1->firstEdge);
      __builtin_prefetch(n1->NextPqueLeaf());
    }
  }

 private:
  // Deletes the edges of this node's ring met for the second time in a walk
  // of the queue and marks the others; the node is left with no edges.
  // Defined, and used, in the graph's own source only.
  [[gnu::always_inline]] inline void DropRing();
  // DeleteGraph when the graph's nodes, edges and straight pieces are all
  // the live objects of their pools, which take them back at once; false,
  // with nothing changed, when they are not.
  static bool ReleaseGraph(PolyPque& nodes, int levels);
  // 1 when e1 lies before e2 in the ring a little way from the node (both
  // on one side of it), -1 when after, 0 when that does not tell.
  int PrecedesNearby(const PolyEdge* e1, const PolyEdge* e2) const;
  // Precedes from the directions in tenths of a degree and the ties.
  bool PrecedesByTenths(const PolyEdge* e1, const PolyEdge* e2) const;
  // The count sits beside the id, so that a node fills one cache line.
  int32_t id = 0;                 // leaf count of the queue just after insertion
  int16_t edgeCount = 0;          // edges in the ring
  PolyEdge* firstEdge = nullptr;  // head of the ring
};

inline void PolyEdge::CacheEnds() {
  ForgetDirections();
  if (parent) {
    px = parent->GetX();
    py = parent->GetY();
  }
  if (child) {
    cx = child->GetX();
    cy = child->GetY();
  }
}
inline GmDPoint PolyEdge::Unwobbled(GmDPoint t, const PolyNode* n) const {
  if (t.x > 0) {
    const bool rises = IsAboveYPos(n->GetY());
    if ((t.y < 0 && rises) || (t.y > 0 && !rises)) t.y = 0;
  }
  return t;
}
inline GmDPoint PolyEdge::StraightTangentFrom(const PolyNode* n) const {
  // Its y has the sign of the far end's height over the node, so it never
  // needs flattening.
  const double dx = double(cx) - px, dy = double(cy) - py;
  return n == parent ? GmDPoint(dx, dy) : GmDPoint(-dx, -dy);
}
// Straight pieces' directions are kept as keys: where the keys clearly
// differ the tenths of a degree need not be worked out. Keys more than 64
// apart are directions at least 0.22 degrees apart, so their tenths differ
// the same way; keys from 66 to 63,938 lie at least 0.22 degrees from the
// x axis on the right, where a full turn rounds to 0, and the others are
// left to the tenths.
inline int PolyEdge::DirKeyFrom(const PolyNode* n) const {
  const int end = n == parent ? 0 : 1;
  if (dirKey[end] == 0) SetDirKeys(double(cx) - px, double(cy) - py);
  return dirKey[end];
}
inline bool PolyNode::Precedes(const PolyEdge* e1, const PolyEdge* e2) const {
  if (e1->straight && e2->straight) {
    const int o = PolyEdge::SureDirOrder(e1->DirKeyFrom(this), e2->DirKeyFrom(this));
    if (o) return o > 0;
  }
  return PrecedesByTenths(e1, e2);
}
// The edge goes after the unbroken run of edges from the ring's head that
// precede it (inline: linking calls it for every edge end). A straight
// edge's key is fetched once for the walk.
inline void PolyNode::AddEdge(PolyEdge* e) {
  if (!e || !e->IsValid()) return;
  PolyEdge* last = nullptr;
  PolyEdge* c = firstEdge;
  if (c && e->straight) {
    const int ke = e->DirKeyFrom(this);
    for (; c; c = c->GetNextOfNode(this)) {
      const int o = c->straight ? PolyEdge::SureDirOrder(c->DirKeyFrom(this), ke) : 0;
      if (o < 0 || (o == 0 && !PrecedesByTenths(c, e))) break;
      last = c;
    }
  } else {
    for (; c && Precedes(c, e); c = c->GetNextOfNode(this)) last = c;
  }
  if (!last) {
    e->SetNextOfNode(this, firstEdge);
    firstEdge = e;
  } else {
    e->SetNextOfNode(this, last->GetNextOfNode(this));
    last->SetNextOfNode(this, e);
  }
  ++edgeCount;
}

// The x where the edge meets the scanline y; an end on it gives the end's x
// (a horizontal edge its lower x), a straight piece its own formula on the
// node locations. Unchanged when the edge does not reach y.
inline void PolyEdge::UpdateYIntercept(int32_t y) {
  if (py == y) {
    yIntercept = horizontal ? (px < cx ? px : cx) : px;
  } else if (cy == y) {
    yIntercept = cx;
  } else if (straight) {
    if (!((y < py && y < cy) || (y > py && y > cy)))
      yIntercept = (py == cy) ? px : StraightXAt(px, py, cx, cy, y);
  } else {
    CurvedYIntercept(y);
  }
}
inline bool PolyEdge::HasEndAtYPos(int32_t y) const { return py == y || cy == y; }
inline int32_t PolyEdge::HighEndYPos() const { return py > cy ? py : cy; }
inline int32_t PolyEdge::LowEndYPos() const { return py < cy ? py : cy; }
inline bool PolyEdge::IsOnScanline(int32_t y) const { return y >= LowEndYPos() && y <= HighEndYPos(); }
inline bool PolyEdge::IsAboveYPos(int32_t y) const { return py != cy && y < HighEndYPos(); }
inline bool PolyEdge::IsBelowYPos(int32_t y) const { return py != cy && LowEndYPos() < y; }
inline bool PolyEdge::CrossesYPos(int32_t y) const { return y > LowEndYPos() && y < HighEndYPos(); }
inline bool PolyEdge::IsParentAtYPos(int32_t y) const { return py == y; }
inline bool PolyEdge::IsChildAtYPos(int32_t y) const { return cy == y; }
inline bool PolyEdge::HighEndIsChild() const { return cy > py; }

// A list of edges linked through the edges' list links.
class PolyEdgeList {
 public:
  ZEMPE_POOLED(ObjPolyEdgeList)
  PolyEdgeList() = default;
  PolyEdgeList(const PolyEdgeList& o);
  PolyEdgeList& operator=(const PolyEdgeList&) = delete;
  virtual ~PolyEdgeList();
  virtual void Dump(std::ostream& os, int indent) const;
  virtual void Clear();  // deletes the edges
  virtual void Append(PolyEdge* e);
  virtual void InsertAfter(PolyEdge* e, PolyEdge* after);
  virtual void InsertBefore(PolyEdge* e, PolyEdge* before);
  virtual PolyEdge* Remove(PolyEdge* e);
  virtual PolyEdge* Yank();
  virtual void RemoveDegenerates();
  virtual void Reverse();

  bool IsEmpty() const { return count == 0; }
  uint32_t Count() const { return count; }
  PolyEdge* GetFirst() const { return first; }
  PolyEdge* GetLast() const { return last; }
  void ShiftRight();
  // Empties the list without visiting its edges, whose list links the
  // caller clears.
  void Forget() {
    first = last = nullptr;
    count = 0;
  }

 protected:
  PolyEdge* first = nullptr;
  PolyEdge* last = nullptr;
  uint32_t count = 0;
};

// An output loop of accepted edges.
class PolyLoop : public PolyEdgeList {
 public:
  ZEMPE_POOLED(ObjPolyLoop)
  PolyLoop() = default;
  ~PolyLoop() override = default;
  void Dump(std::ostream& os, int indent) const override;

  PolyLoop* GetPrevLoop() const { return prevLoop; }
  void SetPrevLoop(PolyLoop* l) { prevLoop = l; }
  PolyLoop* GetNextLoop() const { return nextLoop; }
  void SetNextLoop(PolyLoop* l) { nextLoop = l; }
  PolyLoop* GetNextVoid() const { return nextVoid; }
  void SetNextVoid(PolyLoop* l) { nextVoid = l; }
  int32_t GetPolyId() const { return polyId; }
  void SetPolyId(int32_t v) { polyId = v; }
  bool IsVoid() const { return isVoid; }
  void SetIsVoid(bool v) { isVoid = v; }
  bool IsOpen() const { return isOpen; }
  void SetIsOpen(bool v) { isOpen = v; }

 private:
  PolyLoop* prevLoop = nullptr;  // links in a PolyLoopList
  PolyLoop* nextLoop = nullptr;
  PolyLoop* nextVoid = nullptr;  // chain of voids hanging from an outline
  int32_t polyId = 0;            // output polygon number, 0 until assigned
  bool isVoid = false;
  bool isOpen = false;           // the walk ran out before closing
};

class PolyLoopList {
 public:
  ZEMPE_POOLED(ObjPolyLoopList)
  PolyLoopList() = default;
  PolyLoopList(const PolyLoopList&) = delete;
  PolyLoopList& operator=(const PolyLoopList&) = delete;
  virtual ~PolyLoopList();
  virtual void Dump(std::ostream& os, int indent) const;
  virtual void Clear();
  virtual void Append(PolyLoop* l);
  virtual PolyLoop* Remove(PolyLoop* l);
  virtual PolyLoop* Yank();

  bool IsEmpty() const { return count == 0; }
  uint32_t Count() const { return count; }
  PolyLoop* GetFirst() const { return first; }
  PolyLoop* GetLast() const { return last; }
  int32_t GetPolyCount() const { return polyCount; }
  void SetPolyCount(int32_t n) { polyCount = n; }
  PolyLoop* LocateVoidOwner(PolyEdge* edge, int32_t stamp);

 private:
  // One step of the owner search: stamps e and answers its loop's owner.
  PolyLoop* VisitForOwner(PolyEdge* e, int32_t stamp);

  PolyLoop* first = nullptr;
  PolyLoop* last = nullptr;
  uint32_t count = 0;
  int32_t polyCount = 0;  // outline loops
};

// Crossings on one edge in the order of its parameter.
class PolyEdgeXPts {
 public:
  ZEMPE_POOLED(ObjPolyEdgeXPts)
  PolyEdgeXPts() = default;
  explicit PolyEdgeXPts(int n) { Init(n); }
  PolyEdgeXPts(const PolyEdgeXPts&) = delete;
  PolyEdgeXPts& operator=(const PolyEdgeXPts&) = delete;
  virtual ~PolyEdgeXPts() { Clear(); }

  bool Init(int n);
  void Reset() {
    for (int i = 0; i < count; ++i) {
      points[i] = GmPoint(0, 0);
      pars[i] = 0.0;
    }
    count = 0;
  }
  void Clear();
  int Count() const { return count; }
  bool AppendXPt(const GmPoint& p, double par);
  void AddXPts(const PolyEdge* edge, const SegXs& xs, SegXs::SegId which);
  GmPoint GetXPt(int i) const { return (i >= 0 && i < capacity) ? points[i] : GmPoint(0, 0); }
  double GetPar(int i) const { return (i >= 0 && i < capacity) ? pars[i] : 0.0; }
  void SetPar(int i, double v);

 private:
  GmPoint* points = nullptr;  // crossing points
  double* pars = nullptr;     // their parameters on the edge's piece
  int32_t capacity = 0;
  int32_t count = 0;
};

// ---- intersection sweep -----------------------------------------------------------

// One active edge of the intersection sweep; keyed (edge id, lowest x), so
// the sweep line runs by lowest x and then by edge id. On the sweep line the
// leaf sits in the line's own chain (the leaf links), in no tree.
class PolyXEdge final : public PolyPqueLeaf {
 public:
  ZEMPE_POOLED(ObjPolyXEdge)
  explicit PolyXEdge(PolyEdge& e);
  ~PolyXEdge() override;  // clears the edge's leaf word
  // A leaf with the same key and stamp over a copy of the edge, which the
  // copy owns.
  PolyXEdge* Copy() const override;
  void Dump(std::ostream& os, int indent) const override;

  PolyEdge* GetEdge() const { return edge; }
  // The lowest x is the key's y.
  int32_t GetXLo() const { return key.y; }
  int32_t GetXHi() const { return xhi; }
  // For an edge shortened in place with its lowest x unchanged (so its key
  // and its place on the sweep line stay).
  void SetXHi(int32_t x) { xhi = x; }
  int32_t GetXStamp() const { return stamp; }
  void SetXStamp(int32_t s) { stamp = s; }
  // The edge's id, read from the key (which holds it) so that walks along
  // the sweep line need not read the edge.
  int32_t GetId() const { return key.x; }
  PolyXEdge* NextXEdge() const { return static_cast<PolyXEdge*>(NextPqueLeaf()); }
  PolyXEdge* PrevXEdge() const { return static_cast<PolyXEdge*>(PrevPqueLeaf()); }
  // The edge's used flag as the sweep line last set it, kept here so that
  // walks along the line need not read the edge.
  bool IsUsed() const { return used; }
  void SetIsUsed(bool u) { used = u; }
  // The edge's operand (set id) and the y of its low and high ends, kept
  // here for the same reason: the pair filter reads them for every
  // candidate, most of which are never tested.
  uint8_t GetSetId() const { return setId; }
  int32_t GetYLo() const { return ylo; }
  int32_t GetYHi() const { return yhi; }
  // Takes the y range of the edge's ends again (after a split shortened it).
  void TakeYRange() {
    ylo = edge->LowEndYPos();
    yhi = edge->HighEndYPos();
  }

 private:
  friend class PolyXScanline;
  // Takes key k with the leaf staying where it is on the sweep line: k must
  // sort between the keys of the leaf's neighbours.
  void RekeyInPlace(const GmPoint& k) { key = k; }

  // What the walks along the line read (with the key and the links before
  // them) comes first, within 64 bytes of the key; the edge, read for pairs
  // tested, and the low end's y, read for edges ending at the scanline,
  // follow.
  int32_t xhi;        // highest x of its two nodes (the lowest is the key's y)
  int32_t stamp = 0;  // pass number of the last IntersectEdges step that handled it
  int32_t yhi = 0;    // y of the edge's high end
  uint8_t setId = 0;  // the edge's operand
  bool used = false;      // copy of the edge's used flag
  bool ownsEdge = false;  // a copy: the edge is its own and goes with it
  PolyEdge* edge;     // the active edge, not owned
  int32_t ylo = 0;    // y of the edge's low end
  int32_t anchorAt = -1;  // place in the sweep line's anchors; -1 when not one
};

class PolyXScanline {
 public:
  ZEMPE_POOLED(ObjPolyXScanline)
  PolyXScanline() = default;
  PolyXScanline(const PolyXScanline&) = delete;
  PolyXScanline& operator=(const PolyXScanline&) = delete;
  virtual ~PolyXScanline();
  virtual void Dump(std::ostream& os, int indent) const;

  void SetPolyGraf(PolyGraf* g) { graf = g; }
  int32_t GetYPos() const { return ypos; }
  PolyXEdge* MinXEdge() const { return head; }
  int32_t EdgeCount() const { return count; }
  size_t AnchorCount() const { return anchors.size(); }
  void Initialize(PolyNode* first);
  bool IsDone() const;
  void AddStartingEdges();
  void IntersectEdges(bool f1, bool f2, bool f3);
  void RemoveEndingEdges();
  void Advance();
  bool CanUpdateMeter(int nodeCount) const;
  void InsertXEdge(PolyXEdge* x);
  PolyXEdge* RemoveXEdge(PolyXEdge* x);
  void DeleteXEdge(PolyXEdge* x);
  bool OkToAttemptIntersect(const PolyEdge* e, const PolyEdge* f, bool f1, bool f2, bool f3) const;
  void ScanlineToEdgeList(PolyEdgeList& list, PolyXEdge* x);
  void EdgeListToScanline(PolyEdgeList& list);
  void MergeNodes(PolyNode* target, PolyNode* source, PolyXEdge* cur, PolyXEdge* cand, bool& restart,
                  bool& split);
  void Clear();
  // Null when the line is sound: the chain linked both ways with keys
  // rising, the count, and the anchors (listed leaves of the line, in key
  // order, each knowing its place in the list); else what is wrong.
  const char* Validate() const;

 private:
  PolyXEdge* NewXEdge(PolyEdge* e, const PolyXEdge* hint = nullptr);
  void InsertXEdge(PolyXEdge* x, const PolyXEdge* hint);
  // Hands leaf x, on the line for an edge leaving it, to edge e joining it,
  // as DeleteXEdge(x) and then NewXEdge(e) would leave the line, without
  // deleting or making a leaf; x stays in place where the new key sorts
  // there. Answers x.
  PolyXEdge* Reassign(PolyXEdge* x, PolyEdge* e);
  // The leaf's edge ends at the scanline and is taller than a short edge:
  // no pair with it is tested here.
  bool EndsTallHere(const PolyXEdge* x) const;
  void TakeForSplit(PolyEdgeList& list, PolyXEdge* x);
  // From x on, the first edge whose IntersectEdges step can test a pair
  // (null: none). Most often x itself: one not yet compared, or one that
  // reaches the first lowest x of those from it on (the list is short, the
  // edges that joined at this scanline, so it is scanned from its front).
  PolyXEdge* SkipIdleSteps(PolyXEdge* x) {
    if (!x || !x->IsUsed()) return x;
    auto u = unusedXLo.cbegin();
    while (u != unusedXLo.cend() && *u < x->GetXLo()) ++u;
    if (u == unusedXLo.cend()) return nullptr;
    return *u <= x->GetXHi() ? x : SkipUsedSteps(x, u);
  }
  PolyXEdge* SkipUsedSteps(PolyXEdge* x, std::vector<int32_t>::const_iterator u);
  // Adds the lowest x of a leaf not yet compared to the sorted unusedXLo
  // (a new first one becomes the queue's finger), or takes one x from it.
  void NoteUnused(const PolyXEdge* leaf);
  void ForgetUnused(int32_t x);
  const PolyXEdge* FreshAt(int32_t x) const;
  static PolyXEdge* FirstReaching(const PolyXEdge* f, int32_t next, int64_t from);
  // Counts the leaf in (delta 1) or out (delta -1) of its width class.
  void CountWidth(const PolyXEdge* x, int delta) {
    const int c = std::bit_width(uint32_t(int64_t(x->GetXHi()) - x->GetXLo()));
    widthCount[c] += delta;
    if (widthCount[c] == 0) widthMask &= ~(uint64_t(1) << c);
    else widthMask |= uint64_t(1) << c;
  }
  int64_t WidthBound() const;

  // The line: a chain of leaves in key order. Most leaves are placed beside
  // a leaf known to lie near, walking the chain a few steps; a search
  // without such a hint starts at the anchors, every few leaves of the
  // chain listed in key order (a 2-3 tree's inserts and removals touch
  // parents and rebalance; here they touch the neighbours only).
  static int64_t KeyOf(const PolyXEdge* x) { return PolyPqueNode::KeyOrder(x->GetKey()); }
  bool OnLine(const PolyXEdge* x) const { return x->prevLeaf || head == x; }
  // The last leaf whose key is below kk (null: none), searched from hint
  // (null, or a leaf of the line); found tells that the next leaf holds kk.
  PolyXEdge* PlaceFor(int64_t kk, const PolyXEdge* hint, bool& found);
  PolyXEdge* PlaceFromAnchors(int64_t kk, PolyXEdge* below, bool& found);
  // The first leaf whose key is not below kk, searched from hint.
  PolyXEdge* LowerBound(int64_t kk, const PolyXEdge* hint) {
    bool found = false;
    PolyXEdge* p = PlaceFor(kk, hint, found);
    return p ? p->NextXEdge() : head;
  }
  void LinkAfter(PolyXEdge* x, PolyXEdge* prev);
  void Unlink(PolyXEdge* x);
  void DropAnchor(PolyXEdge* x);
  void RebuildAnchors();

  PolyXEdge* head = nullptr;   // lowest leaf of the line
  PolyXEdge* tail = nullptr;   // highest leaf
  PolyXEdge* finger = nullptr;  // see FreshAt; null once that leaf leaves the line
  int32_t count = 0;           // leaves on the line
  std::vector<PolyXEdge*> anchors;
  PolyGraf* graf = nullptr;    // owner
  PolyNode* cursor = nullptr;  // node queue position of the sweep
  PolyEdgeXPts xpts;           // crossings found on the current edge
  SegXs xs;                    // scratch: crossings of the pair being tested
  std::vector<int32_t> unusedXLo;  // sorted lowest x of the active edges not yet compared (not used)
  std::vector<PolyEdge*> fresh;  // edges that became active at this scanline
  bool irregular = false;      // nodes were merged at this scanline: end edges by a full walk
  bool curves = false;         // a curved piece joined the sweep line in this pass
  // Active edges by the bit width of (highest x - lowest x), and the mask of
  // the classes in use: a cheap bound on how far an edge reaches.
  int32_t widthCount[33] = {};
  uint64_t widthMask = 0;
  int32_t ypos = 0;            // current scanline
  int32_t stampCounter = 0;    // grows by one per IntersectEdges step
};

// ---- classification and fill sweep ----------------------------------------------

// A run of consecutive edges of the classification sweep line, with the sum
// of their winding steps (an edge ending at the scanline adds nothing) and
// the number of them that are accepted and run upward in the result.
struct PolyScanBlock {
  PolyEdge* first = nullptr;
  PolyEdge* last = nullptr;
  int count = 0;
  int steps = 0;
  int ups = 0;
  int index = 0;  // position in the line's block vector
};

// The edges rising above the current y, in x order (left to right by
// y-intercept). The graph owns the edges; this list only orders them.
class PolyScanline : public PolyEdgeList {
 public:
  ZEMPE_POOLED(ObjPolyScanline)
  PolyScanline() = default;
  PolyScanline(const PolyScanline&) = delete;
  PolyScanline& operator=(const PolyScanline&) = delete;
  ~PolyScanline() override;
  void Dump(std::ostream& os, int indent) const override;
  void Clear() override;  // removes every edge without deleting any
  void Append(PolyEdge* e) override;
  void InsertAfter(PolyEdge* e, PolyEdge* after) override;
  void InsertBefore(PolyEdge* e, PolyEdge* before) override;
  PolyEdge* Remove(PolyEdge* e) override;

  void SetPolyGraf(PolyGraf* g) { graf = g; }
  int32_t GetYPos() const { return ypos; }
  bool WasProcessed() const { return processed; }
  void Initialize(PolyNode* first);
  bool IsDone() const { return IsEmpty() && cursor == nullptr; }
  void AddStartingEdges();
  void Process(int op);
  void RemoveEndingEdges();
  void Advance();
  // One scanline of the classification: AddStartingEdges, Process(op),
  // RemoveEndingEdges and Advance in one call.
  void Step(int op);
  void AdvanceForFill(long fillY, bool& atFill, bool& atEvent);
  void ProcessForFill(class PEList& out);
  // Classification only (not the fill sweep): keep the line's order, counts
  // and partners up to date where the nodes of each scanline change them
  // instead of recomputing the whole line at every scanline; the results
  // are the same. Initialize turns it off.
  void SetIncremental(bool on);
  // The nodes of the scanlines classified since Initialize that had an
  // accepted edge once their scanline was done, in queue order: on a graph
  // built afresh, every node that ends the sweep with an accepted edge (an
  // edge is only accepted at the scanlines of its nodes, and a split at a
  // later scanline leaves the piece at an earlier node as accepted as it
  // was). Swapped into `into`, leaving this list empty. The answer is the
  // number of accepted edges at those nodes (each counted at its parent),
  // whose used flags the sweep cleared once their parents' scanlines were
  // done: what the extraction would otherwise walk the graph for.
  int TakeAcceptedNodes(std::vector<PolyNode*>& into) {
    acceptedNodes.resize(acceptedCount);
    into.swap(acceptedNodes);
    acceptedCount = 0;
    const int n = acceptedEdges;
    acceptedEdges = 0;
    return n;
  }

 private:
  // A certificate that an adjacent pair of the line stays in order: up to
  // scanline y the y-intercept of `left` cannot exceed its right neighbour's.
  struct OrderCert {
    int64_t y;
    PolyEdge* left;
    uint32_t seq;  // left's csPairSeq when made; stale when it differs
  };

  PolyEdge* FirstHint(double x) const;
  void InsertFirstOfNode(PolyEdge* e, PolyEdge* hint);
  void InsertNextOfNode(PolyEdge* e, PolyEdge* previous);
  void EnterAfter(PolyEdge* e, PolyEdge* after);  // InsertAfter, after not null
  void Leave(PolyEdge* e);                        // Remove, e on the line
  bool StartingPrecedesPassingEdge(PolyEdge* start, PolyEdge* passing) const;
  bool SplitForHorizontal(PolyEdge* e, bool oldAcc, bool newAcc, PolyEdge*& upper);
  void ProcessHorizontals();
  void MarkHorizontals(PolyNode* from, PolyNode* target, int k);
  void EdgeListToScanline(PolyEdgeList& list, PolyEdge* before);
  void ScanlineToEdgeList(PolyEdgeList& list, PolyEdge* e);
  int32_t NextEventY() const;
  void MoveTo(int32_t y);
  void EnterStartingEdges(bool fast);
  void ProcessFull(int op);

  // Incremental classification.
  // The edge's y-intercept at the current scanline, computed when first
  // asked there. A straight edge's depends on nothing else; an arc's is
  // brought here as if it had been brought to every scanline on the way
  // (CatchUpArc); other curved edges are brought to every scanline as the
  // line reaches it. Asking again at the same y gives the same value.
  // Most asks find it computed, so only that test is inline.
  double XAt(PolyEdge* e) const {
    if (e->csY != ypos) [[unlikely]] {
      if (!e->straight) {
        BringToYPos(e);
      } else {
        e->UpdateYIntercept(ypos);
        e->csY = ypos;
      }
    }
    return e->GetYIntercept();
  }
  void BringToYPos(PolyEdge* e) const;
  void CatchUpArc(PolyEdge* e, int32_t y) const;
  static bool ArcInterceptAt(const PolyEdge* e, int32_t y, double& x);
  int64_t ArcSafeUntil(PolyEdge* a, PolyEdge* b) const;
  PolyScanBlock* NewBlock();
  void ReleaseBlocks();
  void Reindex(size_t from);
  void BlockInsert(PolyEdge* e);
  void BlockRemove(PolyEdge* e);
  void SplitBlock(PolyScanBlock* b);
  void MergeBlock(PolyScanBlock* b);
  void SetContribution(PolyEdge* e, int step, bool up);
  void Track(PolyEdge* e);
  static PolyEdge* LastUpOf(const PolyScanBlock* b);
  int PrefixSteps(const PolyEdge* e) const;
  PolyEdge* NearestUp(const PolyEdge* e) const;
  PolyEdge* LastBefore(double x) const;
  PolyEdge* HintFor(const PolyNode* n) const;
  static double InterceptError(const PolyEdge* e);
  bool Apart(PolyEdge* a, PolyEdge* b) const;
  bool InterceptRange(PolyEdge* e, double& lo, double& hi) const;
  int64_t SafeUntil(PolyEdge* a, PolyEdge* b) const;
  void Certify(PolyEdge* left);
  void CertifyClose(PolyEdge* left, PolyEdge* right);
  bool SettleIfInOrder(PolyEdge* left);
  void Unsettle(PolyEdge* left);
  // A new even certificate version.
  uint32_t NextSeq() { return pairSeq += 2; }
  void CertifyChanged();
  bool CheckOrder();
  bool Rebuild();
  void DropStructure();
  void CatchUpPartners(bool skipStarting);
  void GoFull(int32_t y);
  PolyEdge* Walk(PolyEdge* from, int op, bool& ok);
  // The bodies of the four scanline steps, expanded in them and in Step.
  void StartingStep();
  void ProcessStep(int op);
  void EndingStep();
  void AdvanceStep();
  bool IsEvent(const PolyEdge* e) const { return e->LowEndYPos() == ypos || e->HighEndYPos() == ypos; }

  // The cursor moves to the following node of the queue; the edges of the
  // nodes a little further on are loaded ahead of their turn.
  void StepCursor();
  void StartScout();
  void LoadAhead();
  PolyPqueLeaf* NodesAtY();  // the first node of the queue at the current y
  // Lists n in acceptedNodes when `accepted`; the entry is written either
  // way, so that no branch depends on it.
  void NoteAccepted(PolyNode* n, bool accepted) {
    if (acceptedCount == acceptedNodes.size()) acceptedNodes.resize(acceptedNodes.size() * 2 + 64);
    acceptedNodes[acceptedCount] = n;
    acceptedCount += size_t(accepted);
  }

  PolyGraf* graf = nullptr;    // owner
  PolyNode* cursor = nullptr;  // next node of the node queue to be reached
  // The first node after the cursor whose edges were not loaded ahead, and
  // how many nodes from the cursor on were; the node the queue is fetched
  // up to, further on.
  PolyNode* loadNext = nullptr;
  int loadedAhead = 0;
  PolyNode* scout = nullptr;
  PolyPqueLeaf* atY = nullptr;  // NodesAtY, when atYKnown
  bool atYKnown = false;
  // Rings being fetched one edge per load step: the node, its edge fetched
  // last and how many of its edges are still to come.
  struct RingFetch {
    const PolyNode* node;
    const PolyEdge* edge;
    int left;
  };
  std::vector<RingFetch> ringFetches;
  int32_t ypos = 0;            // current scanline
  bool processed = false;      // Process or ProcessForFill ran at this y
  // The sweep line in x order as the last move left it, for finding where
  // the first starting edge of a scanline goes without walking the line;
  // any change to the line makes it stale.
  std::vector<PolyEdge*> order;
  bool orderValid = false;

  // Incremental classification state. The blocks cover the line in order;
  // the certificates form a min-heap on y; `curved` holds the line's curved
  // edges other than arcs, whose y-intercepts are brought to every scanline
  // as it is reached.
  bool incremental = false;   // SetIncremental
  bool tracking = false;      // blocks, certificates and `curved` follow the line
  bool full = false;          // this scanline runs the whole-line steps
  bool needFull = false;      // a starting edge went in out of order
  bool partnersDone = true;   // the last Process set every partner it visits
  int classOp = 0;            // operation of the last Process
  uint32_t scanSeq = 0;       // walks of the current scanline stamp edges with it
  uint32_t pairSeq = 0;       // last certificate version handed out
  std::vector<PolyScanBlock*> blocks;
  std::vector<PolyScanBlock*> spareBlocks;
  std::vector<OrderCert> certs;
  // Certificates that run out at the scanline they were made on (a curved
  // edge's pairs): compared at the next scanline without passing the heap.
  std::vector<OrderCert> recheck, recheckNow;
  std::vector<PolyEdge*> unsettled;  // left edges of the pairs to compare at the next scanline
  std::vector<PolyEdge*> curved;
  // The scanlines the incremental steps brought the line to, in order: an
  // arc's y-intercept is only computed where it is asked for, and these are
  // the scanlines it would have been brought to in between.
  std::vector<int32_t> stepYs;
  std::vector<std::pair<PolyEdge*, PolyEdge*>> oldPartners;  // starting edges' partners before this walk
  // The edges ending at the scanline, as its incremental steps found them
  // before entering the starting ones; known while no split has changed
  // the nodes' rings since.
  std::vector<PolyEdge*> endingHere;
  bool endingKnown = false;
  // See TakeAcceptedNodes: the first acceptedCount entries, and the count
  // of their accepted edges.
  std::vector<PolyNode*> acceptedNodes;
  size_t acceptedCount = 0;
  int acceptedEdges = 0;
};
