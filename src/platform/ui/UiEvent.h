#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace orbrace {

// An action list such as a button's click: calls set in the scene file (a method of a
// component on some object, optionally with one argument) followed by listeners added in
// code. In a scene file:
//   "onClick": [{"target": "Canvas/Pause", "component": "PauseMenu", "method": "Close"},
//               {"target": "Canvas/Hud", "component": "CanvasGroup", "method": "SetAlpha",
//                "argument": 0.5}]
// The target, component and method are resolved when the file is read, so a misspelt one
// fails the load with the file and the JSON path.
//
// An event that carries a value (a progress, say) is made with `UiEvent(UiEvent::Carries::Float)`:
// a call of its scene file that gives no "argument" receives the value of each Invoke(value);
// listeners added in code are called without it.
class UiEvent {
public:
    using Listener = std::function<void()>;
    enum class Carries { Nothing, Float };

    explicit UiEvent(Carries carries = Carries::Nothing) : carries_(carries) {}
    Carries CarriedValue() const { return carries_; }

    struct PersistentCall {
        std::string targetPath;
        std::string componentType;
        std::string methodName;
        // Empty: none. Shared, so that this header needs only the JSON library's declarations.
        std::shared_ptr<const nlohmann::json> argument;
        // No argument in the file, and the event carries a value: the method receives it.
        bool takesCarriedValue = false;
        Ref<Component> target;
        const MethodInfo* method = nullptr;
    };

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Removes the listeners added in code; the scene's calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    // The scene's calls in order (a destroyed target is skipped), then the listeners in the
    // order they were added. Listeners added while invoking run from the next invocation.
    void Invoke() const;
    // The same, handing `value` to the scene's calls that take it.
    void Invoke(float value) const;

    size_t PersistentCallCount() const { return calls_.size(); }
    const PersistentCall& GetPersistentCall(size_t index) const { return *calls_.at(index); }
    size_t ListenerCount() const { return listeners_.size(); }

private:
    friend struct FieldCodec<UiEvent>;
    void InvokeWith(const nlohmann::json* value) const;

    Carries carries_ = Carries::Nothing;

    // Shared with the load's deferred resolution, which may outlive a re-read of the field.
    std::vector<std::shared_ptr<PersistentCall>> calls_;
    std::vector<Listener> listeners_;
};

template <>
struct FieldCodec<UiEvent> {
    static bool Read(const nlohmann::json& j, UiEvent& out, ReadContext& ctx);
    static bool Write(const UiEvent& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
