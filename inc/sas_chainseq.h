// The active chains of a scanner's sweep held as an ordered sequence in a
// balanced tree (a treap keyed by position), for locating many points in one
// pass over the events: the slider's order-form changes (insert, delete,
// swap at a position) and the chain at a position each take O(log n), where
// the slider's order array or linked ring costs O(n) per change or per
// search.
#pragma once

#include <cstdint>
#include <vector>

#include "sysgeom.h"

class XItem;

class SAS_ChainSeq {
public:
    SAS_ChainSeq() { Clear(); }

    void Clear();
    void Reserve(long n);
    // Chains held.
    int Count() const { return Size(root); }

    // Positions count from 1, the slider's floor being 0.
    void Insert(int pos, const XItem* e);  // e's chain becomes position pos
    void Delete(int pos);
    void Swap(int pos);  // pos and pos + 1 change places
    // One event replayed forwards, as the slider's order form applies it.
    void Apply(const XItem* e);
    // The insert event of the chain at pos (1 .. Count()); null outside.
    const XItem* At(int pos) const;

    // The slider's search of a point among the chains (SAS_YSlider::Go after
    // its replay of the events at p.x): the position of the chain at or
    // nearest below p, 0 for none; above the position of the chain above
    // (the same position when p lies on a chain), 0 for none.
    int Locate(const SYS_Point& p, int& above) const;

private:
    // One chain: its place in the treap and the event that inserted it.
    struct Node {
        int32_t left, right;  // subtrees: the chains below and above
        int32_t size;         // chains in this subtree
        uint32_t prio;        // heap priority, random
        const XItem* event;   // insert event of the chain
    };

    int Size(int32_t t) const { return nodes[static_cast<size_t>(t)].size; }
    Node& N(int32_t t) { return nodes[static_cast<size_t>(t)]; }
    const Node& N(int32_t t) const { return nodes[static_cast<size_t>(t)]; }
    void Pull(int32_t t);
    // The first k chains of t into a, the rest into b.
    void Split(int32_t t, int k, int32_t& a, int32_t& b);
    int32_t Merge(int32_t a, int32_t b);
    int32_t NodeAt(int pos) const;
    int32_t NewNode(const XItem* e);
    int SearchByHalving(const SYS_Point& p, int& above) const;

    std::vector<Node> nodes;       // node 0 is the empty tree
    std::vector<int32_t> freeNodes;
    int32_t root = 0;
    uint32_t seed = 0;
};
