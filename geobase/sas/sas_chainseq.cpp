// The sweep's active chains as a treap by position: the order form of the
// slider (SAS_YSlider::Apply) replayed in O(log n) per event, and the
// slider's point search over it.
#include "sas_chainseq.h"

#include "sas_seg.h"

void SAS_ChainSeq::Clear()
{
    nodes.assign(1, Node{0, 0, 0, 0, nullptr});
    freeNodes.clear();
    root = 0;
    seed = 0x9E3779B9u;
}

void SAS_ChainSeq::Reserve(long n)
{
    if (n > 0)
        nodes.reserve(static_cast<size_t>(n) + 1);
}

void SAS_ChainSeq::Pull(int32_t t)
{
    Node& n = N(t);
    n.size = 1 + Size(n.left) + Size(n.right);
}

void SAS_ChainSeq::Split(int32_t t, int k, int32_t& a, int32_t& b)
{
    if (!t) {
        a = b = 0;
        return;
    }
    if (Size(N(t).left) < k) {
        int32_t r = 0;
        Split(N(t).right, k - Size(N(t).left) - 1, r, b);
        N(t).right = r;
        Pull(t);
        a = t;
    } else {
        int32_t l = 0;
        Split(N(t).left, k, a, l);
        N(t).left = l;
        Pull(t);
        b = t;
    }
}

int32_t SAS_ChainSeq::Merge(int32_t a, int32_t b)
{
    if (!a || !b)
        return a ? a : b;
    if (N(a).prio > N(b).prio) {
        const int32_t r = Merge(N(a).right, b);
        N(a).right = r;
        Pull(a);
        return a;
    }
    const int32_t l = Merge(a, N(b).left);
    N(b).left = l;
    Pull(b);
    return b;
}

int32_t SAS_ChainSeq::NewNode(const XItem* e)
{
    // xorshift: priorities need only be spread, not secret
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    const Node n{0, 0, 1, seed, e};
    if (!freeNodes.empty()) {
        const int32_t t = freeNodes.back();
        freeNodes.pop_back();
        N(t) = n;
        return t;
    }
    nodes.push_back(n);
    return static_cast<int32_t>(nodes.size() - 1);
}

void SAS_ChainSeq::Insert(int pos, const XItem* e)
{
    if (pos < 1 || pos > Count() + 1)
        return;
    int32_t a = 0, b = 0;
    Split(root, pos - 1, a, b);
    root = Merge(Merge(a, NewNode(e)), b);
}

void SAS_ChainSeq::Delete(int pos)
{
    if (pos < 1 || pos > Count())
        return;
    int32_t a = 0, b = 0, m = 0, c = 0;
    Split(root, pos - 1, a, b);
    Split(b, 1, m, c);
    freeNodes.push_back(m);
    root = Merge(a, c);
}

void SAS_ChainSeq::Swap(int pos)
{
    const int32_t s = NodeAt(pos);
    const int32_t t = NodeAt(pos + 1);
    if (!s || !t)
        return;
    const XItem* e = N(s).event;
    N(s).event = N(t).event;
    N(t).event = e;
}

void SAS_ChainSeq::Apply(const XItem* e)
{
    const int ord = e->ord;
    const int type = e->GetType();
    if (type == 0)
        Insert(ord, e);
    else if (type == 1)
        Delete(ord);
    else
        Swap(ord);
}

int32_t SAS_ChainSeq::NodeAt(int pos) const
{
    if (pos < 1 || pos > Count())
        return 0;
    int32_t t = root;
    int k = pos;
    while (t) {
        const int left = Size(N(t).left);
        if (k <= left) {
            t = N(t).left;
        } else if (k == left + 1) {
            return t;
        } else {
            k -= left + 1;
            t = N(t).right;
        }
    }
    return 0;
}

const XItem* SAS_ChainSeq::At(int pos) const
{
    const int32_t t = NodeAt(pos);
    return t ? N(t).event : nullptr;
}

namespace {

int CsOrder(const SYS_Point& p, const XItem* e, GeomSeg& seg)
{
    seg.SetItem(e, nullptr);
    seg.GoToX(p.x);
    return PntSegOrder(p, seg);
}

}  // namespace

// The slider's own binary search over positions, probe for probe: where a
// chain passes through p, which of them it meets first decides the answer.
int SAS_ChainSeq::SearchByHalving(const SYS_Point& p, int& above) const
{
    GeomSeg seg;
    const int count = Count() + 1;
    int lo = 1, hi = count - 1, m = 0, cmp = 0;
    while (lo <= hi) {
        m = lo + (hi - lo) / 2;
        cmp = CsOrder(p, At(m), seg);
        if (cmp == 0) {
            above = m;
            return m;
        }
        if (cmp > 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    if (!m) {
        above = 0;
        return 0;
    }
    if (cmp > 0) {
        above = m + 1 == count ? 0 : m + 1;
        return m;
    }
    above = m == count ? 0 : m;
    return m - 1;
}

int SAS_ChainSeq::Locate(const SYS_Point& p, int& above) const
{
    above = 0;
    const int count = Count() + 1;
    if (count == 1)
        return 0;
    // One descent finds the last chain below p. The chains just below and
    // just above that gap are both on the descent's path, so a chain through
    // p (order 0) is seen when there is one; only then is the halving
    // search's own choice among such chains needed.
    GeomSeg seg;
    int32_t t = root;
    int base = 0, below = 0, aboveCmp = 1;
    while (t) {
        const int pos = base + Size(N(t).left) + 1;
        const int cmp = CsOrder(p, N(t).event, seg);
        if (cmp > 0) {
            below = pos;
            base = pos;
            t = N(t).right;
        } else {
            aboveCmp = cmp;
            t = N(t).left;
        }
    }
    if (aboveCmp == 0)
        return SearchByHalving(p, above);
    above = below + 1 < count ? below + 1 : 0;
    return below;
}
