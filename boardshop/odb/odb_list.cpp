// The owning record list of the ODB++ records, its iterator and the
// placement record; every ODB++ object is allocated through the memory layer.
#include <cstring>

#include "frame/frame.h"
#include "odb/odb_records.h"
#include "odb/odb_names.h"

void* OdbObject::operator new(std::size_t size) noexcept
{
    return mem_alloc(std::uint32_t(size));
}

void OdbObject::operator delete(void* block, std::size_t size)
{
    if (block)
        mem_free(block, std::uint32_t(size));
}

OdbRecordList::OdbRecordList(const OdbRecordList& other) : OdbNode(other)
{
    first_ = last_ = nullptr;
    count_ = 0;
    copy_append(other);
}

OdbRecordList::~OdbRecordList()
{
    Clear();
}

OdbRecordList* OdbRecordList::Clone() const
{
    return new OdbRecordList(*this);
}

void OdbRecordList::Clear()
{
    while (count_ > 0)
        delete RemoveFirst();
}

void OdbRecordList::Add(OdbNode* e)
{
    if (!e)
        return;
    e->set_next(nullptr);
    e->set_prev(last_);
    if (last_)
        last_->set_next(e);
    else
        first_ = e;
    last_ = e;
    ++count_;
}

void OdbRecordList::Insert(OdbNode* e, OdbNode* before)
{
    if (!e)
        return;
    if (!before)
        before = first_;
    if (!before) {
        Add(e);
        return;
    }
    e->set_next(before);
    e->set_prev(before->prev());
    if (before->prev())
        before->prev()->set_next(e);
    else
        first_ = e;
    before->set_prev(e);
    ++count_;
}

OdbNode* OdbRecordList::Remove(OdbNode* e)
{
    if (!e)
        return nullptr;
    if (e->prev())
        e->prev()->set_next(e->next());
    else
        first_ = e->next();
    if (e->next())
        e->next()->set_prev(e->prev());
    else
        last_ = e->prev();
    --count_;
    return e;
}

OdbNode* OdbRecordList::RemoveFirst()
{
    return first_ ? Remove(first_) : nullptr;
}

void OdbRecordList::Join(OdbRecordList* other, bool delete_other)
{
    if (!other || other == this)
        return;
    while (OdbNode* e = other->RemoveFirst())
        Add(e);
    if (delete_other)
        delete other;
}

void OdbRecordList::copy_append(const OdbRecordList& other)
{
    for (OdbNode* e = other.first_; e; e = e->next())
        Add(e->CloneNode());
}

bool OdbRecordList::Contains(const OdbNode* e) const
{
    if (!e)
        return true;
    // every element but the first has a predecessor: a node without one
    // that is not the first stands in no list (a fresh node), so the walk
    // is left for nodes that are or were linked somewhere
    if (e != first_ && !e->prev())
        return false;
    for (OdbNode* t = first_; t; t = t->next())
        if (t == e)
            return true;
    return false;
}

bool OdbRecordList::HasName(const char* text) const
{
    for (OdbNode* t = first_; t; t = t->next()) {
        const char* name = t->NodeName();
        if (name && text && std::strcmp(name, text) == 0)
            return true;
    }
    return false;
}

OdbNode* OdbListIter::Next()
{
    if (!list_)
        return nullptr;
    if (!started_) {
        started_ = 1;
        current_ = list_->first();
    } else if (current_) {
        current_ = current_->next();
    }
    return current_;
}

OdbPlacement::~OdbPlacement()
{
    delete transform;
    if (origin)
        mem_free(origin, 2 * sizeof(double));
}

// A clone owns copies of the origin and the transform: sharing them would
// free them twice.
OdbNode* OdbPlacement::CloneNode() const
{
    OdbPlacement* copy = new OdbPlacement(*this);
    if (!copy)
        return nullptr;
    copy->origin = nullptr;
    copy->transform = nullptr;
    if (origin) {
        copy->origin = static_cast<double*>(mem_alloc(2 * sizeof(double)));
        if (copy->origin) {
            copy->origin[0] = origin[0];
            copy->origin[1] = origin[1];
        }
    }
    if (transform)
        copy->transform = static_cast<OdbTransform*>(transform->CloneNode());
    if ((origin && !copy->origin) || (transform && !copy->transform)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void OdbPlacement::bind_origin(double* origin_inches)
{
    if (origin && origin != origin_inches)
        mem_free(origin, 2 * sizeof(double));
    origin = origin_inches;
    origin_x = origin ? to_db(origin[0]) : 0;
    origin_y = origin ? to_db(origin[1]) : 0;
}

void OdbPlacement::bind_target(int new_target, ListHead* item_list, ListHead* pad_list)
{
    target = new_target;
    items = item_list;
    pads = pad_list;
}
