#pragma once

#include <string>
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
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    // Enables or disables this component alone (OnEnable / OnDisable follow when that changes
    // whether it runs).
    void SetEnabled(bool enabled);
    // True while the component runs its per-frame hooks: enabled and its object active in
    // the scene.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    // False for components that never take per-frame hooks (Transform), which the frame
    // loop then skips.
    bool ReceivesFrameHooks() const { return receivesFrameHooks_; }
    bool HasAwoken() const { return awoken_; }

    // The registered type name (the name scene files use), or "" for unregistered types.
    const std::string& TypeName() const;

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

protected:
    bool receivesFrameHooks_ = true;
};

}  // namespace orbrace
