// The in-memory form of ODB++ files: linked nodes, the owning record list and
// its iterator, the record and file bases, pointer nodes and the placements
// that say where a step's contents land in the design.
#pragma once

#include <cstddef>
#include <cstdint>

class OdbRecordFile;
class OdbName;
class OdbNameTable;

// Every ODB++ object comes from the memory layer; a failed allocation gives
// a null object (the constructor does not run), which callers report.
class OdbObject {
public:
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size);
};

// The base of everything that stands in a list. A copy keeps the links of
// its original; adding it to a list resets them.
class OdbNode : public OdbObject {
public:
    OdbNode() = default;
    OdbNode(const OdbNode&) = default;
    OdbNode& operator=(const OdbNode&) = delete;
    virtual ~OdbNode() = default;
    // a deep copy, null when memory runs out (or the node cannot be copied)
    virtual OdbNode* CloneNode() const { return nullptr; }
    // the element's name for HasName, null when it has none
    virtual const char* NodeName() const { return nullptr; }

    void set_prev(OdbNode* node) { prev_ = node; }
    void set_next(OdbNode* node) { next_ = node; }
    OdbNode* prev() const { return prev_; }
    OdbNode* next() const { return next_; }

private:
    OdbNode* prev_ = nullptr;
    OdbNode* next_ = nullptr;
};

// One record of a file: a line, or a line with the lines that belong to it.
class OdbRecord : public OdbNode {
public:
    OdbNode* CloneNode() const override { return Clone(); }
    virtual OdbRecord* Clone() const = 0;
    // back to the freshly constructed state
    virtual void Clear() = 0;
    // block records are read and written as block files
    virtual bool IsBlock() const { return false; }
    // text lines that Write produces
    virtual long LineCount() const { return 1; }
    virtual int Write(OdbRecordFile* file) = 0;
    // On entry token holds the record's keyword; on return the first token
    // of the next line (empty at the end of the file).
    virtual int Read(OdbRecordFile* file, OdbName* token) = 0;
    // the file root this record is, or null
    virtual class OdbFile* AsFile() { return nullptr; }
};

// The root record of one line file.
class OdbFile : public OdbRecord {
public:
    OdbFile* AsFile() override { return this; }
    // maps this file's attribute numbers to names; null where there is none
    virtual OdbNameTable* AttributeNames() { return nullptr; }
    // characters that stand alone as one-character tokens at a field start
    virtual const char* TokenChars() const { return nullptr; }
    // field separators besides blanks
    virtual const char* Separators() const { return nullptr; }
};

// Clone through the copy constructor of the concrete class: every member
// that owns memory (names, lists) copies deeply.
template <class Derived, class Base>
class OdbCloneable : public Base {
public:
    using Base::Base;
    OdbRecord* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

// An owning, intrusive, doubly linked list. Copying a list copies clones of
// its elements (an element that cannot be cloned is left out).
class OdbRecordList : public OdbNode {
public:
    OdbRecordList() = default;
    OdbRecordList(const OdbRecordList& other);
    ~OdbRecordList() override;
    OdbNode* CloneNode() const override { return Clone(); }

    virtual OdbRecordList* Clone() const;
    virtual void Clear();
    virtual void Add(OdbNode* e);
    // in front of before; null before means in front of the first element
    virtual void Insert(OdbNode* e, OdbNode* before);
    // unlinks e (its own links are left as they were) and returns it
    virtual OdbNode* Remove(OdbNode* e);
    virtual OdbNode* RemoveFirst();
    // moves the other list's elements to the end of this one
    virtual void Join(OdbRecordList* other, bool delete_other);

    void copy_append(const OdbRecordList& other);
    OdbNode* first() const { return first_; }
    OdbNode* last() const { return last_; }
    std::int32_t count() const { return count_; }
    bool is_empty() const { return count_ == 0; }
    bool Contains(const OdbNode* e) const;
    bool HasName(const char* text) const;

private:
    OdbNode* first_ = nullptr;
    OdbNode* last_ = nullptr;
    std::int32_t count_ = 0;
};

// Walks a list: the first element on the first Next, null after the last.
class OdbListIter {
public:
    explicit OdbListIter(const OdbRecordList* list) : list_(list) {}
    OdbNode* Next();
    void Reset()
    {
        current_ = nullptr;
        started_ = 0;
    }

private:
    const OdbRecordList* list_;
    OdbNode* current_ = nullptr;
    std::uint8_t started_ = 0;
};

// Typed walk over a list whose elements are all of one class.
template <class T>
class OdbEach {
public:
    explicit OdbEach(const OdbRecordList& list) : iter_(&list) {}
    T* Next() { return static_cast<T*>(iter_.Next()); }

private:
    OdbListIter iter_;
};

// A design object (or an entry of the step placement) made from a record;
// never owned.
class OdbPtrNode : public OdbNode {
public:
    explicit OdbPtrNode(void* pointer = nullptr) : pointer(pointer) {}
    OdbNode* CloneNode() const override { return new OdbPtrNode(*this); }
    void* pointer;
};

struct ListHead;
struct Item;
struct DbPoint;

// Integer right-angle matrix with an offset in database units; a new one is
// the identity. Point (x, y) maps to (m11·x + m12·y + dx, m21·x + m22·y + dy).
class OdbTransform : public OdbNode {
public:
    std::int32_t m11 = 1, m12 = 0, m21 = 0, m22 = 1;
    std::int32_t dx = 0, dy = 0;
    OdbNode* CloneNode() const override { return new OdbTransform(*this); }

    // counter-clockwise quarter turns pre-multiply the matrix; an angle
    // that is not a multiple of 90 degrees leaves it as it is
    void rotate(int degrees);
    // negates the result's x
    void mirror(int flag);
    // the matrix a·b with a zero offset; null when memory runs out
    static OdbTransform* compose(const OdbTransform* a, const OdbTransform* b);
    // the offset becomes the negated point (inches)
    void set_offset(double x_inches, double y_inches);
    DbPoint apply(DbPoint point) const;
    DbPoint apply(DbPoint point, DbPoint add) const;
    // in inches throughout, the offset converted to inches
    void apply_inches(double x, double y, double* out_x, double* out_y) const;
    // 1 when the matrix turns the plane over (arcs then run the other way)
    bool flips() const { return std::int64_t(m11) * m22 - std::int64_t(m12) * m21 < 0; }
    // in place: every vertex of the list
    void apply_list(ListHead* vertices) const;
    // in place: a drawn item's points and box (a polygon's voids and fill
    // too); an arc turned over keeps running counter-clockwise
    void apply_item(Item* item) const;
    void apply_items(ListHead* items) const;
};

// One landing place of a step's contents in the design.
class OdbPlacement : public OdbNode {
public:
    OdbPlacement() = default;
    OdbPlacement(const OdbPlacement&) = default;  // shares origin and transform, as the clone does
    ~OdbPlacement() override;
    OdbNode* CloneNode() const override;

    // stores the owned origin pair (inches) and its database-unit form
    void bind_origin(double* origin_inches);
    // 1 design, 2 panel; the item and pad lists follow the target
    void bind_target(int target, ListHead* items, ListHead* pads);

    double* origin = nullptr;                 // owned pair, inches
    std::int32_t origin_x = 0, origin_y = 0;  // database units
    OdbTransform* transform = nullptr;        // owned
    std::int32_t target = 0;                  // 1 design, 2 panel
    std::int32_t kind = 0;                    // 1 the step's own placement, 2 a step-and-repeat image
    ListHead* items = nullptr;
    ListHead* pads = nullptr;
    std::int32_t mirror = 0;                  // 1 the contents land mirrored
    std::int32_t rotation = 0;
};
