/*
 * Checks the block pool behind coroutine records, first by direct Allocate and Release calls, then
 * through the scheduler's own pool. The size given to Release must be the one the block was
 * allocated with, so the tests carry it along with each pointer. LiveBlocks counts what is still
 * out and serves as the leak check. The tests that depend on block identity, on a retired pool's
 * life or on the scheduler's counts are skipped when BYPASS is set.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/routine/RecordPool.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/routine/Routines.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

constexpr const char* BYPASSED = "blocks come from the general allocator under AddressSanitizer";

struct ReuseCase {
    size_t first;
    size_t second;
    bool sameBlock;
};

TEST(RecordPoolTest, HandsAReleasedBlockBackOnlyForItsOwnSizeClass) {
    if (RecordPool::BYPASS) {
        GTEST_SKIP() << BYPASSED;
    }
    // The pairs sit on both sides of the class limits: 65 and 80 share a block, as do 300 and 512,
    // while 64 and 65 or 128 and 129 do not. The larger size also comes first once, 2048 before
    // 1025, to show that order does not matter.
    const ReuseCase cases[] = {
        {1, 16, true},     {64, 64, true},   {65, 80, true},     {64, 65, false},
        {128, 129, false}, {300, 512, true}, {2048, 1025, true}, {2048, 2049, false},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " bytes");
        // A fresh pool for each case, so that no block released by an earlier pair can be handed
        // out here.
        RecordPool pool;
        void* first = pool.Allocate(c.first);
        pool.Release(first, c.first);
        void* second = pool.Allocate(c.second);
        EXPECT_EQ(first == second, c.sameBlock);
        pool.Release(second, c.second);
        EXPECT_EQ(pool.LiveBlocks(), 0u);
    }
}

TEST(RecordPoolTest, BlocksOfMixedSizesOverManySlabsNeverOverlap) {
    RecordPool pool;
    struct Block {
        unsigned char* bytes;
        size_t size;
    };
    std::vector<Block> blocks;
    const size_t sizes[] = {24, 64, 100, 200, 700, 2000, 5000};
    for (size_t i = 0; i < 3000; ++i) {
        const size_t size = sizes[i % std::size(sizes)];
        auto* bytes = static_cast<unsigned char*>(pool.Allocate(size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        // Filled over its full length with the low byte of its index, so a write from a
        // neighbouring block with another value shows up in the check below.
        std::memset(bytes, static_cast<int>(i & 0xff), size);
        blocks.push_back({bytes, size});
        if (i % 3 == 0) {
            // Some go back at once, to be reused by the next of their size.
            pool.Release(blocks.back().bytes, size);
            // Dropped from the list because its memory now belongs to the pool again. Of the 3000
            // blocks 1000 go back this way and 2000 are checked.
            blocks.pop_back();
        }
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
        const unsigned char mark = blocks[b].bytes[0];
        for (size_t i = 0; i < blocks[b].size; ++i) {
            ASSERT_EQ(blocks[b].bytes[i], mark) << "block " << b << " was overwritten";
        }
    }
    for (const Block& block : blocks) {
        pool.Release(block.bytes, block.size);
    }
    EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(RecordPoolTest, ARetiredPoolStaysUntilItsLastBlockIsBack) {
    if (RecordPool::BYPASS) {
        GTEST_SKIP() << BYPASSED;
    }
    auto pool = std::make_shared<RecordPool>();
    // Observes the pool without keeping it alive, which a second shared_ptr would do.
    std::weak_ptr<RecordPool> watch = pool;
    void* first = pool->Allocate(40);
    void* second = pool->Allocate(100);
    RecordPool::Retire(std::move(pool));
    EXPECT_FALSE(watch.expired());
    // The locked pointer owns the pool until the end of the statement, so the pool is not freed in
    // the middle of its own Release.
    watch.lock()->Release(first, 40);
    EXPECT_FALSE(watch.expired());
    watch.lock()->Release(second, 100);
    EXPECT_TRUE(watch.expired());

    // With no block out there is nothing to wait for: Retire frees the pool before it returns.
    auto idle = std::make_shared<RecordPool>();
    std::weak_ptr<RecordPool> watchIdle = idle;
    RecordPool::Retire(std::move(idle));
    EXPECT_TRUE(watchIdle.expired());
}

class PoolProbe final : public Component {};

Routine Forever() {
    while (true) {
        co_await Wait::NextFrame();
    }
}

Task<int> ForeverTask() {
    while (true) {
        co_await Wait::NextFrame();
    }
    co_return 0;
}

TEST(RecordPoolTest, RoutinesAndTasksTakeTheirRecordsFromTheScheduler) {
    if (RecordPool::BYPASS) {
        GTEST_SKIP() << BYPASSED;
    }
    test::TestEngine t;
    PoolProbe& owner = t.EmptyScene().CreateObject("Owner").AddComponent<PoolProbe>();
    RecordPool& pool = RoutineScheduler::I().Records();
    // Counts are compared with this one, so records already out when the test begins do no harm.
    const size_t before = pool.LiveBlocks();
    RoutineHandle routine = StartRoutine(owner, Forever());
    RoutineHandle task = StartTask(owner, ForeverTask());
    t.Frame();
    EXPECT_EQ(pool.LiveBlocks(), before + 2);
    StopRoutine(routine);
    StopRoutine(task);
    // The records stay while handles name them.
    t.Frame();
    EXPECT_EQ(pool.LiveBlocks(), before + 2);
    routine = {};
    task = {};
    t.Frame();
    EXPECT_EQ(pool.LiveBlocks(), before);
}

// A handle may outlive the engine, with the record it shares.
TEST(RecordPoolTest, AHandleOutlivingTheEngineStillReadsAsEnded) {
    RoutineHandle handle;
    {
        test::TestEngine t;
        PoolProbe& owner = t.EmptyScene().CreateObject("Owner").AddComponent<PoolProbe>();
        handle = StartRoutine(owner, Forever());
        t.Frame();
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_FALSE(handle.IsRunning());
    // The handle still shares its record, so it is not empty. Ended and empty are different
    // states.
    EXPECT_TRUE(static_cast<bool>(handle));
}

}  // namespace
}  // namespace orbrace
