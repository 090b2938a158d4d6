#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : t(TestData() / "core") {
        RegisterCoreTestComponents(t.engine.Registry());
        // The slot is static and so shared by the tests of one process; closing it keeps an
        // instance found by an earlier test from showing up here.
        TestManager::Close();
    }
    SceneManager& scenes() { return t.engine.Scenes(); }
    TestEngine t;
};

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    t.LoadScene("Second");
    auto operation = scenes().LoadSceneAsync("Valid");
    operation->allowSceneActivation = false;
    // One sample per frame, so a fall between two frames would break the sort check below.
    std::vector<float> progress;
    for (int i = 0; i < 30; ++i) {
        t.Frame();
        progress.push_back(operation->progress());
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress only rises";
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Second") << "held: the old scene still runs";

    bool completed = false;
    // Registered while the load is still held, so `completed` can turn true only through the
    // activation allowed on the next line.
    operation->OnCompleted([&](AsyncOperation&) { completed = true; });
    operation->allowSceneActivation = true;
    ASSERT_TRUE(t.FramesUntil([&] { return operation->isDone(); }, 3));
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Valid");
    EXPECT_FLOAT_EQ(Time::time(), 0.0f) << "the new scene's clock starts at its activation";
}

// A scene's fixed steps fall on the same frames whatever the scene before it left over, so
// that a race repeats with its frames (a replay) however the game came to it.
TEST_F(SceneManagerTest, ANewSceneStartsItsFixedStepsAfresh) {
    struct Case {
        const char* name;
        double before;  // the one frame of the scene before
        int expected;   // fixed steps in the new scene's first two frames of 15 ms
    };
    for (const Case& c :
         {Case{"nothing left over", 0.02, 1}, Case{"most of a step left over", 0.035, 1},
          Case{"nearly a step left over", 0.0399, 1}}) {
        t.LoadScene("Second");
        t.Frame(c.before);
        t.LoadScene("Valid");
        t.Frame(0.015);
        t.Frame(0.015);
        int steps = 0;
        for (Probe* probe : scenes().FindObjectsOfType<Probe>()) {
            steps = std::max(steps, probe->fixedUpdates);
        }
        EXPECT_EQ(steps, c.expected) << c.name;
    }
}

TEST_F(SceneManagerTest, ALoadAskedForLaterInTheSameFrameDisplacesAReadyBackgroundLoad) {
    t.LoadScene("Second");
    auto background = scenes().LoadSceneAsync("Valid");
    // The frame's own operation steps: read, then built and (activation allowed) waiting
    // for the end of the frame.
    scenes().UpdateOperations();
    scenes().UpdateOperations();
    // Without a switch already waiting, the later load would displace nothing and the checks below
    // would not cover this case.
    ASSERT_TRUE(scenes().HasPendingSwitch());
    // A load asked for later in that frame wins, and the background load says so instead of
    // never finishing.
    t.engine.Scenes().LoadScene("Singletons");
    // The switch is applied by hand, since the steps above ran without a full frame.
    t.engine.ApplySceneSwitch();
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Singletons");
    EXPECT_TRUE(background->isDone());
    EXPECT_TRUE(background->failed());
}

// Two background loads ready in the same frame: the newer displaces the older, whose
// callbacks may start more loads; those are taken up from the next frame on.
TEST_F(SceneManagerTest, ADisplacedLoadsCallbacksRunAfterTheLoadsHaveBeenStepped) {
    t.LoadScene("Second");
    auto older = scenes().LoadSceneAsync("Valid");
    auto newer = scenes().LoadSceneAsync("Singletons");
    std::vector<std::shared_ptr<AsyncOperation>> started;
    older->OnCompleted([&](AsyncOperation&) {
        for (const char* name : {"Valid", "Second"}) {
            started.push_back(scenes().LoadSceneAsync(name));
            // Held, so that neither load can switch scenes and displace `newer` in its turn.
            started.back()->allowSceneActivation = false;
        }
    });
    ASSERT_TRUE(t.FramesUntil([&] { return older->isDone(); }, 5));
    EXPECT_TRUE(older->failed());
    // Two entries also show that the callback ran once; a second run would have left four.
    ASSERT_EQ(started.size(), 2u);
    for (const auto& load : started) {
        EXPECT_FLOAT_EQ(load->progress(), 0.0f) << "not stepped in the frame it was asked for";
    }
    ASSERT_TRUE(t.FramesUntil([&] { return newer->isDone(); }, 2));
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Singletons");
    t.Frames(3);
    for (const auto& load : started) {
        EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "held at activation";
    }
}

TEST_F(SceneManagerTest, FailedBackgroundLoadReportsAndKeepsTheScene) {
    t.LoadScene("Second");
    auto operation = scenes().LoadSceneAsync("BadUnknownField");
    ASSERT_TRUE(t.FramesUntil([&] { return operation->isDone(); }, 5));
    EXPECT_TRUE(operation->failed());
    // The message has to name the offending field, here `speedd`, and not just say that the load
    // failed.
    EXPECT_NE(operation->error().find("speedd"), std::string::npos);
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Second");
}

// A completion callback may start the next operation: a fallback load after a failure, or
// another unload; each is taken up by the following frames.
TEST_F(SceneManagerTest, CompletionCallbacksMayStartFurtherOperations) {
    t.LoadScene("Second");
    std::shared_ptr<AsyncOperation> fallback;
    auto failing = scenes().LoadSceneAsync("BadUnknownField");
    failing->OnCompleted([&](AsyncOperation&) { fallback = scenes().LoadSceneAsync("Valid"); });
    std::shared_ptr<AsyncOperation> second;
    auto unload = scenes().UnloadUnusedAssets();
    unload->OnCompleted([&](AsyncOperation&) { second = scenes().UnloadUnusedAssets(); });
    // `fallback` is null until the failing load's callback runs, so the pointer is tested before
    // it is used. The ten frames have to cover the failed load and the whole fallback load after
    // it.
    ASSERT_TRUE(t.FramesUntil([&] { return fallback && fallback->isDone(); }, 10));
    EXPECT_TRUE(failing->failed());
    EXPECT_FALSE(fallback->failed());
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Valid");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isDone());
}

TEST_F(SceneManagerTest, UnloadingUnusedAssetsDropsTemplatesOfTheOldScene) {
    t.LoadScene("Valid");
    // Shows that the cache held something; otherwise the zero at the end would prove nothing.
    EXPECT_GT(t.engine.GetAssets().CachedCount(), 0u);
    t.LoadScene("Second");
    auto operation = scenes().UnloadUnusedAssets();
    t.Frame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(t.engine.GetAssets().CachedCount(), 0u);
}

TEST_F(SceneManagerTest, SingletonSlotFollowsTheLoadedScene) {
    EXPECT_EQ(TestManager::I(), nullptr) << "no instance anywhere: the slot stays empty";
    EXPECT_FALSE(TestManager::Active());
    t.LoadScene("Singletons");
    TestManager* first = TestManager::I();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(TestManager::Active());
    EXPECT_EQ(TestManager::I(), first);

    t.LoadScene("Singletons");
    EXPECT_FALSE(TestManager::Active()) << "the old instance went with its scene";
    TestManager* second = TestManager::I();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->GetGameObject().GetScene(), scenes().ActiveScene());

    TestManager::Close();
    EXPECT_FALSE(TestManager::Active());
    EXPECT_EQ(TestManager::I(), second) << "looked up again after Close";
}

TEST_F(SceneManagerTest, TwoSingletonsInOneSceneAreReported) {
    t.LoadScene("TwoSingletons");
    // Starts after the load, so the single error counted below comes from the lookup in `I()`.
    Log::Capture log;
    TestManager* found = TestManager::I();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetGameObject().Name(), "ManagerA") << "the first in scene order";
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("there should never be more than one TestManager")) << log.Text();
    EXPECT_TRUE(log.Contains("Reopening the scene might fix it")) << log.Text();
    // The slot is filled by now, so this call returns the same instance without a new search and
    // the error count stays at one.
    EXPECT_EQ(TestManager::I(), found);
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << "only a lookup reports";
}

}  // namespace
}  // namespace orbrace::test
