/*
 * Serves memory blocks from size-bucketed free lists, carving new ones from slabs when a list is
 * empty, and sends oversized requests to the general allocator. AllocateFrame adds a header naming
 * the pool, which ReleaseFrame reads to route the block back. A live count lets a retired pool
 * outlast its owner until Release takes the last block.
 */
#include "platform/routine/FramePool.h"

#include <bit>
#include <new>
#include <utility>

namespace orbrace {

FramePool::~FramePool() = default;

size_t FramePool::BucketOf(size_t bytes) {
    if (bytes <= FINE_LIMIT) {
        return bytes == 0 ? 0 : (bytes - 1) / STEP;
    }
    // Taking `bytes - 1` keeps an exact power of two in the smaller bucket: 512 gives bit width 9,
    // while 513 gives 10.
    return FINE_COUNT - 1 + static_cast<size_t>(std::bit_width(bytes - 1)) -
           static_cast<size_t>(std::bit_width(FINE_LIMIT - 1));
}

void* FramePool::Carve(size_t blockSize) {
    if (static_cast<size_t>(end_ - unused_) < blockSize) {
        // The rest of the slab (less than one block) is left unused.
        slabs_.push_back(std::make_unique_for_overwrite<Slab>());
        unused_ = slabs_.back()->bytes;
        end_ = unused_ + SLAB_BYTES;
    }
    void* block = unused_;
    unused_ += blockSize;
    return block;
}

void* FramePool::Allocate(size_t bytes) {
    if (BYPASS || bytes > LARGEST_BLOCK) {
        return ::operator new(bytes);
    }
    const size_t bucket = BucketOf(bytes);
    void* block = nullptr;
    if (FreeBlock* reused = free_[bucket]) {
        free_[bucket] = reused->next;
        block = reused;
    } else {
        block = Carve(BlockSize(bucket));
    }
    ++live_;
    return block;
}

// `bytes` must match the Allocate call: it alone picks the free list, and a wrong one could later
// hand out a block too small.
void FramePool::Release(void* block, size_t bytes) noexcept {
    if (BYPASS || bytes > LARGEST_BLOCK) {
        ::operator delete(block, bytes);
        return;
    }
    FreeBlock*& free = free_[BucketOf(bytes)];
    free = ::new (block) FreeBlock{free};
    if (--live_ == 0 && self_) {
        // The last block of a retired pool: the pool goes with it, and nothing here is
        // touched after.
        std::shared_ptr<FramePool> last = std::move(self_);
    }
}

void* FramePool::AllocateFrame(FramePool* pool, size_t bytes) {
    if (BYPASS) {
        return ::operator new(bytes);
    }
    const size_t total = bytes + sizeof(FrameHeader);
    void* block = pool != nullptr ? pool->Allocate(total) : ::operator new(total);
    // ReleaseFrame gets no pool argument, so the header must record it; null marks a block from
    // the general allocator.
    auto* header = ::new (block) FrameHeader{pool};
    return header + 1;
}

void FramePool::ReleaseFrame(void* frame, size_t bytes) noexcept {
    if (BYPASS) {
        ::operator delete(frame, bytes);
        return;
    }
    auto* header = static_cast<FrameHeader*>(frame) - 1;
    FramePool* pool = header->pool;
    const size_t total = bytes + sizeof(FrameHeader);
    if (pool != nullptr) {
        pool->Release(header, total);
    } else {
        ::operator delete(header, total);
    }
}

void FramePool::Retire(std::shared_ptr<FramePool> pool) {
    if (pool && pool->live_ > 0) {
        // The reference is taken first because the move empties `pool`.
        FramePool& kept = *pool;
        kept.self_ = std::move(pool);
    }
}

}  // namespace orbrace
