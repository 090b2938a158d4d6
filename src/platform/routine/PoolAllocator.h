#pragma once

#include <cstddef>

#include "platform/routine/FramePool.h"

namespace orbrace {

// A standard allocator over a FramePool, for the routine records (std::allocate_shared),
// so that records of routines started together lie together like their frames.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t));

    explicit PoolAllocator(FramePool& pool) : pool_(&pool) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(&other.Pool()) {}

    T* allocate(size_t n) { return static_cast<T*>(pool_->Allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { pool_->Release(block, n * sizeof(T)); }

    FramePool& Pool() const { return *pool_; }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == &other.Pool();
    }

private:
    FramePool* pool_;
};

}  // namespace orbrace
