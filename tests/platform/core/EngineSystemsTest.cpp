#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace orbrace {
namespace {

class Counting : public EngineSystem {};
class Ticking final : public Counting {};
class Other final : public EngineSystem {};

// Asks, while it goes, for the system added after it, which the engine removed before it.
class AskingOnItsWayOut final : public EngineSystem {
public:
    explicit AskingOnItsWayOut(std::vector<const Other*>& answers) : answers_(answers) {}
    ~AskingOnItsWayOut() override { answers_.push_back(Engine::Current().GetSystem<Other>()); }

private:
    std::vector<const Other*>& answers_;
};

// Each type's answer is kept after the first lookup: a system added later, a base class
// asked for and a system already gone must all still be answered as the systems stand.
TEST(EngineSystems, AreFoundAsTheyStandAfterEveryChange) {
    std::vector<const Other*> answersWhileGoing;
    {
        Engine engine(AssetPaths("."), true);
        engine.AddSystem(std::make_unique<AskingOnItsWayOut>(answersWhileGoing));
        EXPECT_EQ(engine.GetSystem<Other>(), nullptr);
        EXPECT_EQ(engine.GetSystem<Counting>(), nullptr);
        const Ticking& ticking = engine.AddSystem(std::make_unique<Ticking>());
        const Other& other = engine.AddSystem(std::make_unique<Other>());
        EXPECT_EQ(engine.GetSystem<Other>(), &other) << "added after a lookup found none";
        EXPECT_EQ(engine.GetSystem<Counting>(), &ticking) << "found by its base class";
        EXPECT_EQ(engine.GetSystem<Ticking>(), &ticking);
        EXPECT_EQ(engine.GetSystem<Other>(), &other) << "asked again";
    }
    EXPECT_EQ(answersWhileGoing, (std::vector<const Other*>{nullptr}));
}

}  // namespace
}  // namespace orbrace
