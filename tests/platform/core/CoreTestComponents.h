/*
 * Provides the components that core tests put into their scenes: one that records its lifecycle
 * calls, one with reflected fields of many kinds, and a scene singleton.
 * RegisterCoreTestComponents makes them known to a registry by name, which data that refers to
 * them by name depends on. The journal is shared by the whole process and is not emptied here, so
 * a test that compares its content should clear it first.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Time.h"
#include "platform/ui/UiEvent.h"

namespace orbrace::test {

// Every lifecycle call of every Probe, as "name:Hook", in call order.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for the whole program, even when several
    // test files include this header.
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    // Fixed steps are counted but not put in the journal, so expected lists need not allow for
    // them. The delta is read here to keep the value seen inside a fixed step.
    void FixedUpdate() override {
        ++fixedUpdates;
        fixedDeltaSeen = Time::deltaTime();
    }
    void Update() override {
        ++updates;
        Note("Update");
        // Runs after the count and the note, so the callback sees the current update number and
        // anything it records comes after "Update". Calling an empty std::function would throw.
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* hook) { Journal().push_back(GetGameObject().Name() + ":" + hook); }

    int updates = 0;
    int fixedUpdates = 0;
    float fixedDeltaSeen = 0.0f;
    std::function<void(Probe&)> onUpdate;
};

enum class TestElement { None = 0, Fire = 1, Water = 2, Earth = 3, Air = 4 };
ORBRACE_ENUM_NAMES(TestElement, {"None", TestElement::None}, {"Fire", TestElement::Fire},
                   {"Water", TestElement::Water}, {"Earth", TestElement::Earth},
                   {"Air", TestElement::Air});

// A plain record held by value, as cards hold their handlers.
struct TestLap {
    // A record is not a component, so it is described through a RecordBuilder and needs no
    // registration below.
    static void Reflect(RecordBuilder<TestLap>& t) {
        t.Field("seconds", &TestLap::seconds).Field("element", &TestLap::element);
    }
    float seconds = 0.0f;
    TestElement element = TestElement::None;
};

class FieldHolder : public Component {
public:
    // Ties each name to its member. A member added below cannot be reached by name until it has a
    // line here.
    static void Reflect(TypeBuilder<FieldHolder>& t) {
        t.Field("flag", &FieldHolder::flag)
            .Field("count", &FieldHolder::count)
            .Field("speed", &FieldHolder::speed)
            .Field("label", &FieldHolder::label)
            .Field("element", &FieldHolder::element)
            .Field("tint", &FieldHolder::tint)
            .Field("offset", &FieldHolder::offset)
            .Field("numbers", &FieldHolder::numbers)
            .Field("target", &FieldHolder::target)
            .Field("probe", &FieldHolder::probe)
            .Field("spawnPoints", &FieldHolder::spawnPoints)
            .Field("colors", &FieldHolder::colors)
            .Field("landmarks", &FieldHolder::landmarks)
            .Field("piece", &FieldHolder::piece)
            .Field("limit", &FieldHolder::limit)
            .Field("favourite", &FieldHolder::favourite)
            .Field("lap", &FieldHolder::lap)
            .Field("turn", &FieldHolder::turn)
            .Field("click", &FieldHolder::click);
    }

    // Plain defaults let a test tell a field that was set from one left alone, provided it uses
    // other values.
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    TestElement element = TestElement::None;
    glm::vec4 tint{0.0f};
    glm::vec3 offset{0.0f};
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<Transform>> spawnPoints;
    std::map<TestElement, glm::vec4> colors;
    std::map<std::string, Ref<GameObject>> landmarks;
    TemplateRef piece;
    // Optional, so "not given" stays distinct from a given 0, and for favourite from a given None.
    std::optional<float> limit;
    std::optional<TestElement> favourite;
    TestLap lap;
    // glm::quat takes w first, so this is the identity: no rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    UiEvent click;
};

class TestManager : public SceneSingleton<TestManager> {};

inline void RegisterCoreTestComponents(ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<FieldHolder>("FieldHolder");
    registry.Register<TestManager>("TestManager");
}

}  // namespace orbrace::test
