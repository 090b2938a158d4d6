#include "platform/routine/RecordPool.h"

#include <bit>
#include <memory>
#include <new>
#include <utility>

namespace orbrace {

RecordPool::~RecordPool() = default;

size_t RecordPool::BucketOf(size_t bytes) {
    if (bytes <= FINE_LIMIT) {
        return bytes == 0 ? 0 : (bytes - 1) / STEP;
    }
    return FINE_COUNT - 1 + static_cast<size_t>(std::bit_width(bytes - 1)) -
           static_cast<size_t>(std::bit_width(FINE_LIMIT - 1));
}

void* RecordPool::Carve(size_t blockSize) {
    if (static_cast<size_t>(end_ - unused_) < blockSize) {
        // The rest of the slab (less than one block) is left unused.
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        slabs_.push_back(std::make_unique_for_overwrite<Slab>());
#else
        // libc++ 14 lacks the above; zeroing the slab costs that build a little, nothing more.
        slabs_.push_back(std::make_unique<Slab>());
#endif
        unused_ = slabs_.back()->bytes;
        end_ = unused_ + SLAB_BYTES;
    }
    void* block = unused_;
    unused_ += blockSize;
    return block;
}

void* RecordPool::Allocate(size_t bytes) {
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

void RecordPool::Release(void* block, size_t bytes) noexcept {
    if (BYPASS || bytes > LARGEST_BLOCK) {
        ::operator delete(block, bytes);
        return;
    }
    FreeBlock*& free = free_[BucketOf(bytes)];
    free = ::new (block) FreeBlock{free};
    if (--live_ == 0 && self_) {
        // The last block of a retired pool: the pool goes with it, and nothing here is
        // touched after.
        std::shared_ptr<RecordPool> last = std::move(self_);
    }
}

void RecordPool::Retire(std::shared_ptr<RecordPool> pool) {
    if (pool && pool->live_ > 0) {
        RecordPool& kept = *pool;
        kept.self_ = std::move(pool);
    }
}

}  // namespace orbrace
