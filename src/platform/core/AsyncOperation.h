#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orbrace {

// The progress of background work (a scene load, dropping unused assets). A scene load's
// progress rises to 0.9 and holds there until activation is allowed; it reaches 1 and is
// done when the scene has become the active scene.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

    // Runs when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (done_) {
            callback(*this);
        } else {
            completed_.push_back(std::move(callback));
        }
    }

    // --- for the engine ---
    void SetProgress(float progress) { progress_ = progress; }
    void Complete() {
        progress_ = 1.0f;
        Finish();
    }
    void Fail(std::string error) {
        error_ = std::move(error);
        Finish();
    }

private:
    void Finish() {
        done_ = true;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& c : callbacks) {
            c(*this);
        }
    }

    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace orbrace
