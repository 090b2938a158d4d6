#pragma once

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "race/GameManager.h"
#include "race_types/Element.h"
#include "race_types/GameState.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {

// The game's own template file, read as a scene reads it.
inline TemplateRef GameTemplate(const std::string& name) {
    std::ifstream file(GameAssets() / "templates" / (name + ".json"));
    EXPECT_TRUE(file.good()) << name;
    return std::make_shared<ObjectTemplate>(name, name + ".json", nlohmann::json::parse(file));
}

// A running race without track or canvas: a race manager in the Ocurring state at time
// scale 1, and orbs added by hand (weightless bodies, so only the card effects move them).
class CardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::modeData = std::make_unique<QuickRaceData>();
        scene = &t.EmptyScene();
        manager = &scene->CreateObject("GameManager").AddComponent<GameManager>();
        t.Frame();  // the manager's first frame freezes time
        Time::SetTimeScale(1.0f);
        manager->state = GameState::Ocurring;
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        ProcessWideValues::Reset();
    }

    Orb& AddOrb(Element element, const glm::vec3& position, float mass = 1.0f) {
        GameObject& object =
            scene->CreateObject(std::string("Orb") + std::string(EnumName(element)));
        object.GetTransform().SetPosition(position);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(mass);
        object.AddComponent<SphereCollider>();
        Orb& orb = object.AddComponent<Orb>();
        orb.element = element;
        manager->TakeIntoRace(orb);
        manager->nonNullOrbArray.emplace_back(&orb);
        return orb;
    }

    static TemplateRef Template(const std::string& name, const nlohmann::json& root) {
        return std::make_shared<ObjectTemplate>(name, name + ".json", root);
    }

    TestEngine t;
    Scene* scene = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace orbrace::test
