/*
 * Lets standard library code take and return typed storage in a RecordPool, which must outlive
 * every block allocated through it.
 */
#pragma once

#include <cstddef>

#include "platform/routine/RecordPool.h"

namespace orbrace {

// A standard allocator over a RecordPool, for the routine records (std::allocate_shared).
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t));

    explicit PoolAllocator(RecordPool& pool) : pool_(&pool) {}
    // Rebinding to another type, as std::allocate_shared does for its control block, keeps the
    // same pool.
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(&other.Pool()) {}

    T* allocate(size_t n) { return static_cast<T*>(pool_->Allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { pool_->Release(block, n * sizeof(T)); }

    RecordPool& Pool() const { return *pool_; }
    // Equal allocators share one pool, so either may release the other's blocks.
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == &other.Pool();
    }

private:
    RecordPool* pool_;
};

}  // namespace orbrace
