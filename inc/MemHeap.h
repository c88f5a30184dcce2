// Counted heaps of the geometry library: any-size heaps, one-size heaps with
// a free list, and one-size heaps on 64 KB pages of reserved address space,
// all reached through the process-wide manager MemHeapMgr, which reports
// usage, peaks and leaks and writes "LowMem.log" when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class MemOsHeap;
class MemHeapUniform;
struct MemUniformPage;

class MemHeap {
public:
    // Prints an object type in reports.
    using TypeNameFunc = const char* (*)(int type);

    MemHeap();
    MemHeap(const MemHeap&) = delete;
    MemHeap& operator=(const MemHeap&) = delete;
    virtual ~MemHeap();

    // The handle is the manager's running call number; no heap uses it.
    virtual void* Allocate(uint32_t handle, size_t size) = 0;
    // True when the block was taken back.
    virtual bool Deallocate(void* block) = 0;
    virtual void Dump(std::ostream& os, int indent);
    virtual void DumpAll(std::ostream& os, int indent);
    // Number of leaked blocks reported.
    virtual int ReportLeaks(std::ostream& os, int indent) = 0;
    virtual void ReportMaxUsage(std::ostream& os, int indent) = 0;

    uint32_t GetTotalUsage() const { return m_TotalUsage; }
    uint32_t GetMaxUsage() const { return m_MaxUsage; }
    int32_t GetObjCount() const { return m_ObjCount; }
    int32_t GetMaxObjCount() const { return m_MaxObjCount; }

protected:
    void CountAllocation(size_t size);
    void CountRelease(size_t size);
    // Writes the type through m_pTypeNameFunc when there is one.
    void WriteType(std::ostream& os, int type) const;
    // " Max Count = .. Max Usage = .. Size = .. Type = ..", one line.
    void WriteSizeSummary(std::ostream& os, size_t size, int type) const;

private:
    friend class MemHeapMgr;
    friend struct MemHeapList;

    MemHeap* m_pPrev;                 // circular list of the manager; self when unlisted
    MemHeap* m_pNext;
    TypeNameFunc m_pTypeNameFunc = nullptr;
    uint32_t m_TotalUsage = 0;        // bytes in live blocks
    uint32_t m_MaxUsage = 0;          // peak of m_TotalUsage
    int32_t m_ObjCount = 0;           // live blocks
    int32_t m_MaxObjCount = 0;        // peak of m_ObjCount
};

// Blocks of any size from a system heap (a private one or the process heap),
// zero-filled.
class MemHeapMixedType : public MemHeap {
public:
    // Null OS heap: the heap could not be made; the manager discards it.
    explicit MemHeapMixedType(bool isPrivate);
    ~MemHeapMixedType() override;

    void* Allocate(uint32_t handle, size_t size) override;
    bool Deallocate(void* block) override;
    void Dump(std::ostream& os, int indent) override;
    void DumpAll(std::ostream& os, int indent) override;
    int ReportLeaks(std::ostream& os, int indent) override;
    void ReportMaxUsage(std::ostream& os, int indent) override;

    bool IsPrivate() const { return m_private; }

protected:
    friend class MemHeapMgr;

    MemOsHeap* m_pOsHeap;
    bool m_private;
};

// One object size; released blocks stay on a free list and are handed out
// again, never returned to the system heap while the heap lives. Each block
// has a header word before the caller's bytes: the heap while the block is in
// use, null while it is free.
class MemHeapPseudoUniform : public MemHeapMixedType {
public:
    MemHeapPseudoUniform(int type, size_t size, bool isPrivate);
    ~MemHeapPseudoUniform() override;

    void* Allocate(uint32_t handle, size_t size) override;
    bool Deallocate(void* block) override;
    void Dump(std::ostream& os, int indent) override;
    void DumpAll(std::ostream& os, int indent) override;
    void ReportMaxUsage(std::ostream& os, int indent) override;

    size_t GetObjSize() const { return m_ObjSize; }

private:
    void* m_pFreeList = nullptr;  // linked through the first word of each free block
    size_t m_ObjSize;
    int m_ObjType;
};

// One object size on 64 KB regions of reserved address space at 64 KB
// boundaries, committed 4 KB at a time. The first word of a region holds its
// page record, so a block finds its page by clearing the low 16 bits.
class MemHeapUniform : public MemHeap {
public:
    MemHeapUniform(int type, size_t size);
    ~MemHeapUniform() override;

    void* Allocate(uint32_t handle, size_t size) override;
    bool Deallocate(void* block) override;
    void Dump(std::ostream& os, int indent) override;
    void DumpAll(std::ostream& os, int indent) override;
    int ReportLeaks(std::ostream& os, int indent) override;
    void ReportMaxUsage(std::ostream& os, int indent) override;

    size_t GetObjSize() const { return m_ObjSize; }
    int GetPageCount() const { return m_PageCount; }
    const MemUniformPage* GetFirstPage() const { return m_pFirstPage; }
    // Adds a page after the last one; false when the record or region fails.
    bool AddPage();

private:
    void FreePage(MemUniformPage* page);

    MemUniformPage* m_pFirstPage = nullptr;
    MemUniformPage* m_pLastPage = nullptr;
    int m_PageCount = 0;
    int m_ObjType;
    size_t m_ObjSize;
};

// Region geometry of a uniform heap page.
constexpr uint32_t MemRegionSize = 65536;
constexpr uint32_t MemCommitStep = 4096;
// The region's first word holds the page record's address.
constexpr uint32_t MemRegionHeader = sizeof(void*);
// Slots of a region at the smallest object size (one pointer).
constexpr uint32_t MemRegionMaxSlots = (MemRegionSize - MemRegionHeader) / sizeof(void*);

// Page record of a uniform heap.
struct MemUniformPage {
    uint32_t m_UsedSize;       // bytes of the region handed out so far, from the header on
    uint32_t m_InUseSize;      // bytes in live blocks plus the header
    uint32_t m_CommittedSize;  // bytes of the region readable and writable
    MemUniformPage* m_pPrev;
    MemUniformPage* m_pNext;
    void* m_pFree;             // the page's free list
    void* m_pInUse;            // always null
    char* m_pRegion;           // 64 KB region
    // Owner and free marks, so that a release is checked without walking:
    MemHeapUniform* m_pHeap;   // the heap the page belongs to
    uint64_t m_FreeSlots[(MemRegionMaxSlots + 63) / 64];  // bit per slot on m_pFree
};

class MemHeapMgr {
public:
    using StopAtFunc = bool (*)(uint32_t handle);

    static MemHeapMixedType* NewMixedTypeHeap(bool isPrivate);
    static MemHeapPseudoUniform* NewPseudoUniformHeap(int type, size_t size, bool isPrivate);
    static MemHeapUniform* NewUniformHeap(int type, size_t size);
    // Null and the default heap are ignored.
    static void DeleteHeap(MemHeap* heap);

    // Never null: when no heap can serve, "LowMem.log" is written and the
    // process ends with exit code 1. Heap null means the default heap.
    static void* Allocate(size_t size, MemHeap* heap = nullptr);
    static bool Deallocate(void* block, MemHeap* heap = nullptr);

    static uint32_t GetTotalUsage();
    static void TimeStamp(std::ostream& os, const char* text);
    static void Dump(std::ostream& os, int indent);
    static bool HaveLeaks();
    static int ReportLeaks(std::ostream& os, int indent);
    static void ReportMaxUsage(std::ostream& os, int indent);
    static void SetStopAt(uint32_t handle);
    static void SetStopAtFunction(uint32_t handle, StopAtFunc func);
    static void SetObjTypeNameFunc(MemHeap::TypeNameFunc func, MemHeap* heap = nullptr);

    static MemHeap* GetDefaultHeap();
    static uint32_t GetLastHandle();
    // Number of listed heaps besides the default heap.
    static int GetHeapCount();

    // The full report of the low-memory path (manager summary, then every
    // heap's full report, indent 0).
    static void WriteLowMemoryReport(std::ostream& os);
};
