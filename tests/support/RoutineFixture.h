#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/routine/Routines.h"
#include "support/TestEngine.h"

// What the routine tests share: an owner in an empty scene, and a frame that says when it is
// destroyed.
namespace orbrace::routine_test {

class Probe final : public Component {
public:
    std::function<void()> onLateUpdate;
    void LateUpdate() override {
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
};

// Sets a flag when the frame that holds it is destroyed.
struct FrameGuard {
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &t.EmptyScene();
        object = &scene->CreateObject("Owner");
        probe = &object->AddComponent<Probe>();
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    Probe* probe = nullptr;
};

// Resumes once the wait is over and notes the frame.
inline Routine WaitThenMark(Wait wait, int* resumedAtFrame) {
    co_await std::move(wait);
    *resumedAtFrame = static_cast<int>(Time::frameCount());
}

// Resumes every frame, counting, until its frame is destroyed.
inline Routine Guarded(std::shared_ptr<bool> destroyed, int* resumes) {
    FrameGuard guard{std::move(destroyed)};
    while (true) {
        co_await Wait::Until([] { return true; });
        co_await Wait::NextFrame();
        ++*resumes;
    }
}

}  // namespace orbrace::routine_test
