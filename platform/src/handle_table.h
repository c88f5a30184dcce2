// Tables of live handles: open addressing over the handle's bits with
// linear probing, at most half full, so that finding a handle costs a
// multiplication and a probe or two, and adding or dropping one allocates
// nothing until the table grows. Handles are pointers; null is no handle.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::detail {

template <class K, class V>
class HandleMap {
public:
    // The value stored for the key, or null when the key is not in the table.
    V* find(K key)
    {
        if (!key || slots_.empty()) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    const V* find(K key) const { return const_cast<HandleMap*>(this)->find(key); }
    bool contains(K key) const { return find(key) != nullptr; }
    // Adds the key or gives it the new value.
    void put(K key, V value)
    {
        if (!key) return;
        if (V* v = find(key)) {
            *v = value;
            return;
        }
        if (2 * (count_ + 1) > slots_.size()) grow();
        std::size_t i = home(key);
        while (slots_[i].key) i = (i + 1) & mask_;
        slots_[i] = Slot{key, value};
        ++count_;
    }
    void erase(K key)
    {
        if (!key || slots_.empty()) return;
        std::size_t i = home(key);
        while (slots_[i].key != key) {
            if (!slots_[i].key) return;
            i = (i + 1) & mask_;
        }
        // Later entries of the run move back into the gap unless their home
        // lies cyclically in (gap, entry]: each stays reachable from its home
        // without tombstones.
        for (std::size_t j = (i + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
            const std::size_t k = home(slots_[j].key);
            const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = Slot{};
        --count_;
    }
    void clear()
    {
        slots_.clear();
        mask_ = 0;
        shift_ = 64;
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    struct Slot {
        K key{};
        V value{};
    };
    std::size_t home(K key) const
    {
        // Fibonacci hashing: the high bits of the product spread handles that
        // differ only in their low bits (aligned records, counted handles).
        return std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        shift_ = 64 - unsigned(std::countr_zero(size));
        count_ = 0;
        for (const Slot& s : old)
            if (s.key) put(s.key, s.value);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t count_ = 0;
};

// A set of handles.
template <class T>
class HandleSet {
public:
    bool contains(const T* p) const { return map_.contains(const_cast<T*>(p)); }
    void insert(T* p) { map_.put(p, true); }
    void erase(const T* p) { map_.erase(const_cast<T*>(p)); }

private:
    HandleMap<T*, bool> map_;
};

}  // namespace plat::detail
