#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORBRACE_RECORD_POOL_BYPASS true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBRACE_RECORD_POOL_BYPASS true
#endif
#endif
#ifndef ORBRACE_RECORD_POOL_BYPASS
#define ORBRACE_RECORD_POOL_BYPASS false
#endif

namespace orbrace {

// Memory for the scheduler's routine records (and the shares that handles keep of them):
// blocks of a few sizes carved from large slabs and reused through one free list per size.
// Records of routines started together lie together, so that a pass over the waiting
// routines walks memory in order, and starting one costs no trip to the general allocator.
// Single-threaded, as the scheduler is. Under AddressSanitizer every block comes from the
// general allocator instead, so that a use after free is still caught.
class RecordPool {
public:
    // True in builds with AddressSanitizer.
    static constexpr bool BYPASS = ORBRACE_RECORD_POOL_BYPASS;
    // The largest block a slab hands out; larger requests go to the general allocator.
    static constexpr size_t LARGEST_BLOCK = 2048;

    RecordPool() = default;
    ~RecordPool();
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A block of at least `bytes`, aligned as operator new aligns; Release takes it back
    // with the same `bytes`.
    void* Allocate(size_t bytes);
    void Release(void* block, size_t bytes) noexcept;
    // Blocks handed out and not yet released.
    size_t LiveBlocks() const { return live_; }

    // The owner lets its pool go: it goes at once when no block is out, or else with the
    // last block released (a routine handle may outlive the scheduler).
    static void Retire(std::shared_ptr<RecordPool> pool);

private:
    // Sizes in steps of the alignment up to FINE_LIMIT (records are that small, and a finer
    // fit keeps more of them in the cache), then powers of two.
    static constexpr size_t STEP = alignof(std::max_align_t);
    static constexpr size_t FINE_LIMIT = 256;
    static constexpr size_t FINE_COUNT = FINE_LIMIT / STEP;
    static constexpr size_t BUCKET_COUNT = FINE_COUNT + 3;  // up to 512, 1024, LARGEST_BLOCK
    static constexpr size_t SLAB_BYTES = 64 * 1024;
    struct alignas(64) Slab {
        std::byte bytes[SLAB_BYTES];
    };
    struct FreeBlock {
        FreeBlock* next;
    };
    static size_t BucketOf(size_t bytes);
    static size_t BlockSize(size_t bucket) {
        return bucket < FINE_COUNT ? (bucket + 1) * STEP : FINE_LIMIT << (bucket + 1 - FINE_COUNT);
    }
    void* Carve(size_t blockSize);

    std::array<FreeBlock*, BUCKET_COUNT> free_{};
    // New blocks of every size come from one slab in turn.
    std::byte* unused_ = nullptr;
    std::byte* end_ = nullptr;
    std::vector<std::unique_ptr<Slab>> slabs_;
    size_t live_ = 0;
    // Set by Retire while blocks are out: the pool then owns itself until the last returns.
    std::shared_ptr<RecordPool> self_;
};

}  // namespace orbrace
