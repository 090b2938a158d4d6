#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"

namespace orbrace {

// Base of a component of which a scene holds one instance (the race manager, the intro,
// the main menu). Each type has one process-wide slot. The slot is a weak handle, so once
// the instance is destroyed with its scene the next I() finds the new scene's instance.
template <class T>
class SceneSingleton : public Component {
public:
    static T* I() {
        if (!instance_ && Engine::HasCurrent()) {
            const std::vector<T*> found = SceneManager::I().FindObjectsOfType<T>();
            if (found.size() > 1) {
                Log::Error(
                    "Something went really wrong: there should never be more than one {} in "
                    "the scenes, but there are {}. Reopening the scene might fix it.",
                    Engine::Current().Registry().NameOf(*found.front()), found.size());
            }
            if (!found.empty()) {
                instance_ = Ref<T>(found.front());
            }
        }
        return instance_.Get();
    }

    // True while the slot holds a live instance; never looks anything up.
    static bool Active() { return static_cast<bool>(instance_); }

    static void Close() {
        if (instance_) {
            instance_.Reset();
        }
    }

private:
    inline static Ref<T> instance_;
};

}  // namespace orbrace
