/*
 * Builds small scene documents in memory and checks how SceneReader fills the card handler record
 * nested in the GameManager component. SceneWithCardHandler wraps the record under test in the
 * smallest scene around it. The good record is built into the fixture's scene and read back
 * through Manager, while each broken one goes into a scene of its own and must fail with a message
 * naming file, path and cause.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "race/GameManager.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// The card handler is a record inside the race manager's entry of the scene file.
nlohmann::json SceneWithCardHandler(const nlohmann::json& cardHandler) {
    // A brace list made up of pairs that start with a string becomes a JSON object, other lists
    // become arrays. The brace depth therefore decides the shape of the document.
    return {{"objects",
             {{{"name", "Game Manager"},
               {"components", {{{"type", "GameManager"}, {"cardHandler", cardHandler}}}}}}}};
}

class CardHandlerSceneFileTest : public ::testing::Test {
protected:
    Status Build(const nlohmann::json& document) {
        return SceneReader::BuildScene(document, "Race.json", scene, t.engine.GetAssets(),
                                       t.engine.Registry());
    }
    GameManager& Manager() const {
        // Neither lookup is checked for null, so call this only after a build has succeeded.
        return *scene.Find("Game Manager")->GetComponent<GameManager>();
    }

    // Declared before the scene so that it is destroyed after it, since members go in reverse
    // order.
    test::TestEngine t;
    Scene scene{"Race", 9001};
};

TEST_F(CardHandlerSceneFileTest, ReadsTheExplosionTemplateFromTheNestedRecord) {
    // The $comment key must be accepted here, although other unknown keys make the build fail.
    const Status built = Build(SceneWithCardHandler(
        {{"$comment", "set by hand"}, {"explosionTemplate", "EffectExplosion"}}));
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    ASSERT_NE(Manager().cardHandler.explosionTemplate, nullptr);
    EXPECT_EQ(Manager().cardHandler.explosionTemplate->Name(), "EffectExplosion");
}

TEST_F(CardHandlerSceneFileTest, ABrokenRecordNamesTheFileAndTheField) {
    struct Case {
        const char* name;
        nlohmann::json cardHandler;
        const char* where;
        const char* what;
    };
    for (const Case& c :
         {Case{"UnknownField",
               {{"explosionTemplat", "EffectExplosion"}},
               "/cardHandler/explosionTemplat",
               "unknown field"},
          Case{"NotAnObject", "EffectExplosion", "/cardHandler", "expected an object"},
          Case{"MissingTemplate",
               {{"explosionTemplate", "NoSuchEffect"}},
               "/cardHandler/explosionTemplate",
               "NoSuchEffect"}}) {
        SCOPED_TRACE(c.name);
        // A fresh scene keeps whatever a failed build created out of the next case.
        Scene fresh("Race", 9002);
        const Status built =
            SceneReader::BuildScene(SceneWithCardHandler(c.cardHandler), "Race.json", fresh,
                                    t.engine.GetAssets(), t.engine.Registry());
        ASSERT_FALSE(built.Ok());
        const std::string& message = built.ErrorMessage();
        EXPECT_NE(message.find("Race.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace orbrace
