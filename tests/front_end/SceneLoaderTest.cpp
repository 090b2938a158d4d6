/*
 * Drives the scene loader frame by frame through small test scenes and checks what it reports,
 * when it lets the next scene in and how it recovers from a load that failed or was cut short. The
 * scene to load is named in the static SceneLoader::levelName, which has to be set before
 * Activate. The loader then sends its progress and its end to a recorder on the same object. The
 * switch needs both a finished load and allowSceneActivation, in either order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "front_end/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// Hears the loader's events as a progress bar bound in the scene would.
class ProgressRecorder final : public Component {
public:
    // Every report in the order it came, so the tests can check the course of the bar and not just
    // its end.
    std::vector<float> progress;
    int finished = 0;
    void OnProgress(float value) { progress.push_back(value); }
    void OnFinished() { ++finished; }
    // Makes both handlers known by name, which is how the event bindings in a scene refer to them.
    static void Reflect(TypeBuilder<ProgressRecorder>& t) {
        t.Method("OnProgress", &ProgressRecorder::OnProgress)
            .Method("OnFinished", &ProgressRecorder::OnFinished);
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // The type must be registered before a scene that contains it is loaded, so this is done in
    // the constructor, ahead of any Open.
    SceneLoaderTest() { t.engine.Registry().Register<ProgressRecorder>("ProgressRecorder"); }
    // The name is static and outlives the scene and the fixture; left set, it would break the test
    // that needs it empty.
    void TearDown() override { SceneLoader::levelName.clear(); }

    // Both pointers belong to the scene just opened. Once another scene has taken over they must
    // not be used until Open fetches them again.
    void Open(const char* scene) {
        t.LoadScene(scene);
        GameObject* object = SceneManager::I().ActiveScene()->Find("Loader");
        loader = object->GetComponent<SceneLoader>();
        recorder = object->GetComponent<ProgressRecorder>();
    }
    std::string ActiveScene() const { return SceneManager::I().ActiveScene()->Name(); }

    TestEngine t{TestData() / "front_end"};
    SceneLoader* loader = nullptr;
    ProgressRecorder* recorder = nullptr;
};

TEST_F(SceneLoaderTest, HoldsTheLoadedSceneUntilActivationIsAllowed) {
    Open("Loader");
    SceneLoader::levelName = "Target";
    // Read before Activate, which switches sleeping off, so the test can tell that the old setting
    // comes back.
    const int sleepBefore = Device::SleepTimeout();
    loader->Activate();
    EXPECT_EQ(Device::SleepTimeout(), Device::NeverSleep);

    // The load holds at 0.9 at once, but a second of real time must pass first.
    ASSERT_TRUE(t.FramesUntil([&] { return loader->loadingDone(); }, 200));
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(Device::SleepTimeout(), sleepBefore);
    // A second at 60 frames gives about 60 reports; 55 leaves room for a few frames at the edges.
    ASSERT_GE(recorder->progress.size(), 55u) << "about one report a frame for a second";
    EXPECT_FLOAT_EQ(recorder->progress.back(), 1.0f);
    // Stops before the last report, the only one that may pass 0.9; the bar jumps from 0.9
    // straight to 1.
    for (size_t i = 0; i + 1 < recorder->progress.size(); ++i) {
        EXPECT_LE(recorder->progress[i], 0.9f);
    }
    EXPECT_FLOAT_EQ(recorder->progress[recorder->progress.size() - 2], 0.9f);

    t.Frames(30);
    EXPECT_EQ(ActiveScene(), "Loader") << "held while activation is not allowed";
    loader->allowSceneActivation = true;
    ASSERT_TRUE(t.FramesUntil([&] { return ActiveScene() == "Target"; }, 5));
}

TEST_F(SceneLoaderTest, AllowedEarlyActivatesRightAfterLoading) {
    Open("Loader");
    SceneLoader::levelName = "Target";
    loader->allowSceneActivation = true;
    loader->Activate();
    int frames = 0;
    while (!loader->loadingDone() && frames < 200) {
        // Steps by hand so that the wait ends on the very frame loading is done; the scene then
        // has three frames to change.
        t.Frame();
        ++frames;
    }
    ASSERT_TRUE(loader->loadingDone());
    ASSERT_TRUE(t.FramesUntil([&] { return ActiveScene() == "Target"; }, 3));
}

TEST_F(SceneLoaderTest, CleanUpTakesTheFirstFifthOfTheBar) {
    Open("LoaderWithCleanUp");
    SceneLoader::levelName = "Target";
    loader->Activate();
    ASSERT_TRUE(t.FramesUntil([&] { return loader->loadingDone(); }, 200));
    const std::vector<float>& p = recorder->progress;
    ASSERT_FALSE(p.empty());
    // Clean-up reports 0.2 × its progress, then the load 0.2 + 0.8 × its progress (at most
    // 0.92 while held), then one final 1: a bar that never runs back.
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        EXPECT_LE(p[k], p[k + 1]) << k;
        EXPECT_LE(p[k], 0.92f + 1e-6f) << k;
    }
    // While held, the load stands at 0.9, which the bar shows as 0.2 + 0.8 × 0.9 = 0.92.
    EXPECT_NEAR(p[p.size() - 2], 0.92f, 1e-5f);
    EXPECT_FLOAT_EQ(p.back(), 1.0f);
}

TEST_F(SceneLoaderTest, CleanUpWithNoListenerInTheSceneReportsNothing) {
    Open("LoaderWithCleanUpUnheard");
    SceneLoader::levelName = "Target";
    loader->Activate();
    ASSERT_TRUE(t.FramesUntil([&] { return loader->loadingDone(); }, 200));
    // Progress stays silent for the whole load, yet the end is still reported once.
    EXPECT_TRUE(recorder->progress.empty());
    EXPECT_EQ(recorder->finished, 1);
}

TEST_F(SceneLoaderTest, RefusesToStartWithoutAName) {
    Open("Loader");
    Log::Capture log;
    loader->Activate();
    // Longer than the second a load takes at least, so one started by mistake would have shown
    // itself by now.
    t.Frames(90);
    EXPECT_TRUE(log.Contains("levelName is empty!")) << log.Text();
    EXPECT_FALSE(loader->loadingDone());
    EXPECT_TRUE(recorder->progress.empty());
}

TEST_F(SceneLoaderTest, AMissingSceneIsLoggedAndTheCurrentSceneGoesOn) {
    Open("Loader");
    Log::Capture log;
    const int sleepBefore = Device::SleepTimeout();
    SceneLoader::levelName = "NoSuchScene";
    loader->Activate();
    t.Frames(120);
    EXPECT_TRUE(log.Contains("NoSuchScene")) << log.Text();
    EXPECT_FALSE(loader->loadingDone());
    EXPECT_EQ(recorder->finished, 0);
    // The failed load must also give back the sleep setting, or the device would stay awake in the
    // scene that goes on.
    EXPECT_EQ(Device::SleepTimeout(), sleepBefore);
    EXPECT_EQ(ActiveScene(), "Loader");
}

// However a load ends (a missing scene, or its routine stopped with the loader's object), the
// loader takes the next Activate as a fresh start.
TEST_F(SceneLoaderTest, StartsAgainAfterALoadThatEnded) {
    struct Case {
        const char* name;
        // Starts a load and brings it to an end without success, leaving the loader's object
        // active for the next try.
        std::function<void(TestEngine&, SceneLoader&)> endFirstLoad;
    };
    const std::vector<Case> cases = {
        {"after a missing scene",
         [](TestEngine& engine, SceneLoader& l) {
             SceneLoader::levelName = "NoSuchScene";
             l.Activate();
             engine.Frames(10);
         }},
        {"after its object was switched off mid-load",
         [](TestEngine& engine, SceneLoader& l) {
             SceneLoader::levelName = "Target";
             l.Activate();
             // Five frames are far less than the second a load must last, so the object is
             // switched off with the load still running.
             engine.Frames(5);
             l.GetGameObject().SetActive(false);
             engine.Frames(2);
             l.GetGameObject().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Loader");
        c.endFirstLoad(t, *loader);
        // Were this true already, the wait below would pass at once and prove nothing about the
        // second load.
        ASSERT_FALSE(loader->loadingDone());
        // Begun after the first load, so only the second Activate can put "already loading" into
        // it.
        Log::Capture log;
        SceneLoader::levelName = "Target";
        loader->Activate();
        EXPECT_FALSE(log.Contains("already loading")) << log.Text();
        ASSERT_TRUE(t.FramesUntil([&] { return loader->loadingDone(); }, 200));
        loader->allowSceneActivation = true;
        EXPECT_TRUE(t.FramesUntil([&] { return ActiveScene() == "Target"; }, 5));
    }
}

TEST_F(SceneLoaderTest, ASecondActivateWhileLoadingIsRefused) {
    Open("Loader");
    SceneLoader::levelName = "Target";
    loader->Activate();
    t.Frames(3);
    Log::Capture log;
    loader->Activate();
    EXPECT_TRUE(log.Contains("SceneLoader is already loading Target")) << log.Text();
    ASSERT_TRUE(t.FramesUntil([&] { return loader->loadingDone(); }, 200));
    // One end for two calls: the refused one neither started a second load nor disturbed the
    // first.
    EXPECT_EQ(recorder->finished, 1);
}

}  // namespace
}  // namespace orbrace::test
