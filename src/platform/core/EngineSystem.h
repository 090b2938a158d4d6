#pragma once

namespace orbrace {

class Scene;

// A service that takes part in the frame (input, physics, routines, tweens, drawing, ...).
// The engine calls the hooks in the frame order:
//   PollInput -> [FixedUpdate of components, FixedStep] x steps -> Start -> Update ->
//   AfterUpdate -> LateUpdate of components -> deferred destroys -> Render -> EndOfFrame ->
//   scene switch.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void PollInput() {}
    // After the components' FixedUpdate of one fixed step (0.02 s of game time).
    virtual void FixedStep(float /*stepSeconds*/) {}
    // After the components' Update: resumed routines and tasks, then tweens.
    virtual void AfterUpdate() {}
    virtual void Render() {}
    // After drawing: end-of-frame waits.
    virtual void EndOfFrame() {}
    // Before a scene's objects are destroyed on unload.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // After a newly loaded scene became the active scene, before its objects wake.
    virtual void SceneActivating(Scene& /*scene*/) {}
};

}  // namespace orbrace
