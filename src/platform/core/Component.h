#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace orbrace {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;

// Base of all behaviour attached to a game object. The engine calls the virtual hooks in
// the frame order of the engine layer; every hook is optional.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    bool HasOwner() const { return owner_ != nullptr; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    // Enables or disables this component alone (OnEnable / OnDisable follow when that changes
    // whether it runs).
    void SetEnabled(bool enabled);
    // True while the component runs its per-frame hooks: enabled and its object active in
    // the scene.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    // Which per-frame hooks the component's type overrides; the frame loop calls only those.
    enum FrameHook : uint8_t { HOOK_FIXED_UPDATE = 1, HOOK_UPDATE = 2, HOOK_LATE_UPDATE = 4 };
    static constexpr uint8_t ALL_FRAME_HOOKS = HOOK_FIXED_UPDATE | HOOK_UPDATE | HOOK_LATE_UPDATE;
    uint8_t FrameHooks() const { return frameHooks_; }
    // Found at compile time from the type: a hook counts when T or a base between T and
    // Component declares it.
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            hooks |= HOOK_FIXED_UPDATE;
        }
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            hooks |= HOOK_UPDATE;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            hooks |= HOOK_LATE_UPDATE;
        }
        return hooks;
    }
    // Set by whoever creates the component knowing its type (AddComponent, the registry).
    void SetFrameHooks(uint8_t hooks) { frameHooks_ = hooks; }
    bool HasAwoken() const { return awoken_; }
    // The component's exact type, set by whoever creates it knowing the type (AddComponent,
    // the registry); nullptr when unknown. Lets a lookup of a final type compare one pointer
    // instead of walking the class hierarchy.
    template <class T>
    static const void* TypeKeyOf() {
        return &TYPE_KEY<T>;
    }
    void SetTypeKey(const void* key) { typeKey_ = key; }
    const void* TypeKey() const { return typeKey_; }
    // `component` as a T, or nullptr.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            if (component->typeKey_ != nullptr) {
                return component->typeKey_ == TypeKeyOf<T>() ? static_cast<T*>(component) : nullptr;
            }
        }
        return dynamic_cast<T*>(component);
    }
    // Kept by the routine scheduler: routines and tasks this component owns that have not
    // ended. While there are any, its destruction tells the engine's systems, which drop
    // them before the component is freed.
    void AddOwnedRoutine() { ++ownedRoutines_; }
    void RemoveOwnedRoutine() {
        if (ownedRoutines_ > 0) {
            --ownedRoutines_;
        }
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // Physics and pointer events.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*event*/) {}
    virtual void OnPointerExit(const PointerEventData& /*event*/) {}
    virtual void OnClick(const PointerEventData& /*event*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneReader;
    friend class Engine;

    void RunAwake();
    void RunStart();
    // Runs OnEnable or OnDisable when the running state differs from what was last reported.
    void SyncEnabledState();
    void RunDestroy();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool reportedEnabled_ = false;
    bool destroyed_ = false;
    uint32_t ownedRoutines_ = 0;

    // Unknown types get every hook.
    uint8_t frameHooks_ = ALL_FRAME_HOOKS;
    const void* typeKey_ = nullptr;
    template <class T>
    static inline const char TYPE_KEY = 0;
};

}  // namespace orbrace
