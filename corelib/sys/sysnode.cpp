// Rings of geometry nodes and combined filters.
#include "sysnode.h"

namespace {

// A combined filter, made and deleted only here.
class CombinedFilter final : public SYS_Filter {
public:
    CombinedFilter(SYS_Filter* l, SYS_Filter* r, SYS_FilterTest t, SYS_Filter* earlier) : SYS_Filter(l, r, t)
    {
        owned = earlier;
    }
    static void Destroy(SYS_Filter* f) { delete static_cast<CombinedFilter*>(f); }
};

}  // namespace

// ---- SYS_GeomNode ----

SYS_GeomNode::SYS_GeomNode() : type(SGN_NONE), spare(0x7fff)
{
    if (SYS_Arena::Contains(this))
        next = this;
}

void SYS_GeomNode::IncludeRoot(SYS_GeomNode* n)
{
    n->next = next;
    next = n;
}

// Takes this node out of the ring of start by linking the predecessor of
// start to this node's successor. A group node met on the way ends the
// search (a group's ring is not walked through).
void SYS_GeomNode::ExcludeRoot(SYS_GeomNode* start)
{
    SYS_GeomNode* first = start->next;
    if (!first || first == start)
        return;
    SYS_GeomNode* p = first;
    while (p->next.Get() != start) {
        p = p->next;
        if (!p || p == first || p->type == SGN_GROUP)
            return;
    }
    p->next = next.Get();
    next = this;
}

SYS_GeomNode* SYS_GeomNode::GetRoot() const
{
    SYS_GeomNode* n = next;
    return n == this ? nullptr : n;
}

SYS_GeomNode* SYS_GeomNode::GetNextRoot(const SYS_GeomNode* n) const
{
    SYS_GeomNode* r = n->next;
    return r == this ? nullptr : r;
}

SYS_GeomNode* SYS_GeomNode::GetNextRoot(const SYS_GeomNode* n, SGN_Type t) const
{
    SYS_GeomNode* first = n->next;
    for (SYS_GeomNode* p = first; p && p != this; p = p->next) {
        if (p->type == t)
            return p;
        if (p->next.Get() == first)
            break;  // a ring that does not hold this node
    }
    return nullptr;
}

SYS_GeomNode* SYS_GeomNode::GetNextGeomRoot() const
{
    SYS_GeomNode* first = next;
    for (SYS_GeomNode* p = first; p && p != this; p = p->next) {
        if (p->IsGeomType())
            return p;
        if (p->next.Get() == first)
            break;
    }
    return nullptr;
}

SYS_GeomNode* SYS_GeomNode::GetPrevRoot(const SYS_GeomNode* start) const
{
    SYS_GeomNode* first = start->next;
    if (!first || first == this)
        return nullptr;
    SYS_GeomNode* p = first;
    while (p->next.Get() != this) {
        p = p->next;
        if (!p || p == first || p->type == SGN_GROUP)
            return nullptr;
    }
    return p;
}

// ---- SYS_Filter ----

SYS_Filter::~SYS_Filter()
{
    if (owned)
        CombinedFilter::Destroy(owned);
}

int SYS_Filter::And_F(const SYS_Filter* f, intptr_t v)
{
    int r = f->right ? f->right->IsTrue(v) : 0;
    int l = f->left ? f->left->IsTrue(v) : 0;
    return r & l;
}

int SYS_Filter::Or_F(const SYS_Filter* f, intptr_t v)
{
    int r = f->right ? f->right->IsTrue(v) : 0;
    int l = f->left ? f->left->IsTrue(v) : 0;
    return r | l;
}

int SYS_Filter::Not_F(const SYS_Filter* f, intptr_t v)
{
    return !(f->left && f->left->IsTrue(v));
}

// The new combination becomes the one this filter owns; an earlier one is
// handed to it, so every combination lives until this filter goes.
SYS_Filter& SYS_Filter::Own(SYS_Filter* r, SYS_FilterTest t)
{
    owned = new CombinedFilter(this, r, t, owned);
    return *owned;
}

SYS_Filter& SYS_Filter::operator|(SYS_Filter& other)
{
    return Own(&other, Or_F);
}

SYS_Filter& SYS_Filter::operator&(SYS_Filter& other)
{
    return Own(&other, And_F);
}

SYS_Filter& SYS_Filter::operator!()
{
    return Own(nullptr, Not_F);
}
