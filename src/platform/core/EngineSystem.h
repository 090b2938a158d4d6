#pragma once

namespace orbrace {

class Component;
class Scene;

// A service that takes part in the frame (input, physics, routines, tweens, drawing, ...).
// The engine calls the hooks in the frame order (see Engine):
//   PollInput -> Start of new components -> PointerEvents -> [FixedUpdate of components,
//   FixedStep] x steps -> Update -> AfterUpdate -> LateUpdate of components -> deferred
//   destroys -> Render -> EndOfFrame -> scene switch.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Reads the devices.
    virtual void PollInput() {}
    // Sends the frame's pointer events to components, which have all had their Start.
    virtual void PointerEvents() {}
    // After the components' FixedUpdate of one fixed step (0.02 s of game time).
    virtual void FixedStep(float /*stepSeconds*/) {}
    // After the components' Update: resumed routines and tasks, then tweens.
    virtual void AfterUpdate() {}
    virtual void Render() {}
    // After drawing: end-of-frame waits.
    virtual void EndOfFrame() {}
    // While a component that owns routines is destroyed, after its OnDestroy and before it
    // is freed.
    virtual void ComponentDestroyed(Component& /*component*/) {}
    // Before a scene's objects are destroyed on unload.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // After a newly loaded scene became the active scene, before its objects wake.
    virtual void SceneActivating(Scene& /*scene*/) {}
};

}  // namespace orbrace
