/*
 * Checks how FramePool hands out, reuses and takes back memory, first on pools of its own and then
 * through RoutineScheduler, whose pool serves coroutine frames and the records behind handles. The
 * direct tests pass the requested size again on release and use LiveBlocks to see that nothing
 * stays out. The later ones start endless coroutines on a component, so blocks come back only when
 * a routine is stopped, a handle is dropped or the engine ends.
 */
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/routine/FramePool.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/routine/Routines.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

void SkipWhenBypassed() {
    if (FramePool::BYPASS) {
        GTEST_SKIP() << "blocks come from the general allocator under AddressSanitizer";
    }
}

// One row: a block of the first size is released, then the second size is requested. Rows such as
// 64 then 65 sit on either side of a class limit, while 2048 then 1025 share a class.
struct ReuseCase {
    size_t first;
    size_t second;
    bool sameBlock;
};

TEST(FramePoolTest, HandsAReleasedBlockBackOnlyForItsOwnSizeClass) {
    SkipWhenBypassed();
    const ReuseCase cases[] = {
        {1, 16, true},     {64, 64, true},     {65, 80, true},     {64, 65, false},
        {128, 129, false}, {300, 512, true},   {2048, 1025, true}, {2048, 2049, false},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " bytes");
        // A fresh pool for each row, so the block just released is the only one there to be
        // reused.
        FramePool pool;
        void* first = pool.Allocate(c.first);
        pool.Release(first, c.first);
        void* second = pool.Allocate(c.second);
        EXPECT_EQ(first == second, c.sameBlock);
        pool.Release(second, c.second);
        EXPECT_EQ(pool.LiveBlocks(), 0u);
    }
}

TEST(FramePoolTest, BlocksOfMixedSizesOverManySlabsNeverOverlap) {
    FramePool pool;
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
        // The fill byte repeats every 256 blocks and the size every 7, so two blocks alike in both
        // are 1792 allocations apart.
        std::memset(bytes, static_cast<int>(i & 0xff), size);
        blocks.push_back({bytes, size});
        if (i % 3 == 0) {
            // Some go back at once, to be reused by the next of their size.
            pool.Release(blocks.back().bytes, size);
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

TEST(FramePoolTest, ARetiredPoolStaysUntilItsLastBlockIsBack) {
    SkipWhenBypassed();
    auto pool = std::make_shared<FramePool>();
    std::weak_ptr<FramePool> watch = pool;
    void* frame = FramePool::AllocateFrame(pool.get(), 40);
    void* block = pool->Allocate(100);
    FramePool::Retire(std::move(pool));
    EXPECT_FALSE(watch.expired());
    // Drops whatever reference the move may have left here, so the test itself no longer keeps the
    // pool alive.
    pool = nullptr;
    FramePool::ReleaseFrame(frame, 40);
    EXPECT_FALSE(watch.expired());
    // The temporary from lock() holds the pool through the call and is gone by the next line,
    // where the pool must have expired.
    watch.lock()->Release(block, 100);
    EXPECT_TRUE(watch.expired());

    // With no block out there is nothing to wait for, so retiring frees the pool at once.
    auto idle = std::make_shared<FramePool>();
    std::weak_ptr<FramePool> watchIdle = idle;
    FramePool::Retire(std::move(idle));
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

TEST(FramePoolTest, RoutinesAndTasksTakeTheirFramesAndRecordsFromTheScheduler) {
    SkipWhenBypassed();
    test::TestEngine t;
    PoolProbe& owner = t.EmptyScene().CreateObject("Owner").AddComponent<PoolProbe>();
    FramePool& pool = RoutineScheduler::Instance().Frames();
    // The pool is the scheduler's own, so the counts below are taken relative to what was already
    // live.
    const size_t before = pool.LiveBlocks();
    RoutineHandle routine = StartRoutine(owner, Forever());
    RoutineHandle task = StartTask(owner, ForeverTask());
    t.Frame();
    // A frame and a record each.
    EXPECT_EQ(pool.LiveBlocks(), before + 4);
    StopRoutine(routine);
    StopRoutine(task);
    // The frames go at once; the records stay while handles name them.
    EXPECT_EQ(pool.LiveBlocks(), before + 2);
    routine = {};
    task = {};
    t.Frame();
    EXPECT_EQ(pool.LiveBlocks(), before);
}

// A handle and a frame never started may outlive the engine, and a frame may be made while
// no engine runs; each goes back where it came from.
TEST(FramePoolTest, FramesAndHandlesOutlivingTheEngineAreFreedWhereTheyCameFrom) {
    std::optional<Routine> madeWithoutEngine(Forever());
    RoutineHandle handle;
    std::optional<Routine> neverStarted;
    {
        test::TestEngine t;
        PoolProbe& owner = t.EmptyScene().CreateObject("Owner").AddComponent<PoolProbe>();
        // The optional still holds a moved-from Routine after this; it is reset at the end, once
        // the engine is gone.
        handle = StartRoutine(owner, std::move(*madeWithoutEngine));
        neverStarted.emplace(Forever());
        t.Frame();
        EXPECT_TRUE(handle.IsRunning());
    }
    // The engine ended with the block above, and the handle must still answer.
    EXPECT_FALSE(handle.IsRunning());
    neverStarted.reset();
    handle = {};
    madeWithoutEngine.reset();
}

}  // namespace
}  // namespace orbrace
