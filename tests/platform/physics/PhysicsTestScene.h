/*
 * Shared fixture for physics tests: it owns an engine, fills its empty scene with simple bodies
 * and advances the physics world by fixed steps. A test places objects, attaches probes where it
 * wants trigger events, calls Steps and then reads transforms, velocities or the log. The probes
 * of one fixture append to the same log, so it also records the order of events across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace orbrace::test {

// Writes "<own object> enter|exit <other collider's object>" to a shared log.
class TriggerProbe final : public Component {
public:
    // Must be set before the first trigger event, since Write dereferences it unchecked; Probe
    // does so.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other) {
        log->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
};

// A live empty scene in a headless engine, with helpers that build physics objects.
class PhysicsScene {
public:
    PhysicsScene() : scene(t.EmptyScene()), world(*t.engine.GetSystem<PhysicsWorld>()) {}

    GameObject& Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                     float mass = 1.0f) {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.SetMass(mass);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }

    // Adds no Rigidbody, so the box stands as a static collider unless the test gives it one.
    GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    bool trigger = false) {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }

    TriggerProbe& Probe(GameObject& o) {
        auto& probe = o.AddComponent<TriggerProbe>();
        probe.log = &log;
        return probe;
    }

    // Steps the physics world directly instead of running whole engine frames; a count of zero
    // does nothing.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.FixedStep(Time::FIXED_DELTA_TIME);
        }
    }

    // The object must already have a Rigidbody, as one from Ball does; the pointer is not checked.
    static Rigidbody& Body(GameObject& o) { return *o.GetComponent<Rigidbody>(); }

    // Declared before scene and world because members initialise in declaration order and both
    // references are obtained from it.
    TestEngine t;
    Scene& scene;
    PhysicsWorld& world;
    std::vector<std::string> log;
};

}  // namespace orbrace::test
