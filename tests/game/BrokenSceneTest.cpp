// Copies of the shipped scenes with one piece taken out: each must be refused when it loads,
// with one error naming what is missing, instead of a game or a simulation that waits for
// ever; and a race that cannot get past one of its states is given up with one error.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "support/GameBinary.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// The shipped assets under a TempAssets folder: scenes and templates copied to be broken,
// the rest linked.
void CopyGameAssets(const TempAssets& files) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(GameAssets())) {
        const fs::path target = files.Root() / entry.path().filename();
        const std::string name = entry.path().filename().string();
        // These two folders are real copies because the breakers below write into them; a write
        // through a link would change the shipped file for every later test.
        if (name == "scenes" || name == "templates") {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

// A missing or malformed file makes parse throw, so a misspelt path fails the test instead of
// leaving the scene unbroken.
nlohmann::json ReadJson(const TempAssets& files, const std::string& relative) {
    std::ifstream in(files.Root() / relative);
    return nlohmann::json::parse(in);
}

void WriteJson(const TempAssets& files, const std::string& relative, const nlohmann::json& j) {
    files.Write(relative, j.dump(1));
}

// Drops every component of `type` from the file, wherever it sits.
void DropComponents(nlohmann::json& j, const std::string& type) {
    if (j.is_object()) {
        if (auto components = j.find("components"); components != j.end()) {
            auto& list = *components;
            // Back to front, because erasing an entry shifts only those after it: with matches at
            // 1 and 2, entry 2 goes first and 1 is still in its place. The test comes before the
            // decrement, so an empty list ends at once without the unsigned index wrapping.
            for (size_t i = list.size(); i-- > 0;) {
                // An entry without a "type" reads as an empty string and so stays.
                if (list[i].value("type", "") == type) {
                    list.erase(i);
                }
            }
        }
        // Going on through every value reaches child objects at any depth, including those inside
        // components that were kept. Strings, numbers and nulls match neither branch and end the
        // recursion.
        for (auto& value : j) {
            DropComponents(value, type);
        }
    } else if (j.is_array()) {
        for (auto& value : j) {
            DropComponents(value, type);
        }
    }
}

// The strings are captured by copy, since the edit runs long after this call has returned. Only
// the named file changes: a component that an object gets from a template stays. If nothing
// matches, the scene is written back whole, and the tests then fail because it loads.
std::function<void(const TempAssets&)> WithoutComponent(std::string file, std::string type) {
    return [file, type](const TempAssets& files) {
        nlohmann::json j = ReadJson(files, file);
        DropComponents(j, type);
        WriteJson(files, file, j);
    };
}

// Looks only at the file's top-level objects, unlike DropComponents; a child of the same name
// stays. An object taken out goes with its children and components, and every top-level object of
// that name goes.
std::function<void(const TempAssets&)> WithoutTopObject(std::string file, std::string name) {
    return [file, name](const TempAssets& files) {
        nlohmann::json j = ReadJson(files, file);
        auto& objects = j["objects"];
        for (size_t i = objects.size(); i-- > 0;) {
            if (objects[i].value("name", "") == name) {
                objects.erase(i);
            }
        }
        WriteJson(files, file, j);
    };
}

// The file stays and is valid JSON, so what the scene lacks is the template's content and not the
// file itself.
std::function<void(const TempAssets&)> EmptiedTemplate(std::string name) {
    return [name](const TempAssets& files) { files.Write("templates/" + name + ".json", "{}"); };
}

// One way to break the assets and what must follow. breakIt runs on a fresh copy, before the
// engine or the game binary opens it.
struct BrokenScene {
    const char* name;
    std::function<void(const TempAssets&)> breakIt;
    // Without folder or extension: the load test adds ".json" to find the file's name in the
    // error, and IsRace compares it with "Game".
    const char* scene;
    // The game's arguments that open that scene.
    const char* gameArguments;
    // The one error must say.
    const char* words;
};

// Quick mode opens the race scene directly; without a mode the game starts in the intro.
const char* const RACE = "--headless --mode quick --frames 30";
const char* const INTRO = "--headless --frames 30";

// Taking an object out and emptying its template must give the same words, since either way the
// built scene lacks the component named in brackets.
std::vector<BrokenScene> BrokenScenes() {
    return {
        {"race camera taken out", WithoutTopObject("scenes/Game.json", "Main Camera"), "Game", RACE,
         "needs the race camera (CameraController)"},
        {"race camera template emptied", EmptiedTemplate("RaceCamera"), "Game", RACE,
         "needs the race camera (CameraController)"},
        {"race canvas taken out", WithoutTopObject("scenes/Game.json", "Race Canvas"), "Game", RACE,
         "needs the race canvas (CanvasController)"},
        {"race canvas template emptied", EmptiedTemplate("RaceCanvas"), "Game", RACE,
         "needs the race canvas (CanvasController)"},
        {"player selection template emptied", EmptiedTemplate("PlayerSelectScreen"), "Game", RACE,
         "needs the player selection (PlayerSelectScreen)"},
        {"race manager taken out", WithoutComponent("scenes/Game.json", "GameManager"), "Game",
         RACE, "needs the race manager (GameManager)"},
        {"goal taken out", WithoutComponent("scenes/Game.json", "Goal"), "Game", RACE,
         "needs the goal (Goal)"},
        {"track taken out", WithoutComponent("scenes/Game.json", "Segment"), "Game", RACE,
         "needs the track (Segment)"},
        {"intro manager taken out", WithoutComponent("scenes/Intro.json", "IntroManager"), "Intro",
         INTRO, "the scene \"Intro\" needs the intro manager (IntroManager)"},
    };
}

class BrokenSceneTest : public ::testing::Test {
protected:
    // The game scene is read by the game and by the simulation alike.
    static bool IsRace(const BrokenScene& c) { return std::string(c.scene) == "Game"; }
};

TEST_F(BrokenSceneTest, IsRefusedAtLoadWithOneErrorNamingWhatIsMissing) {
    for (const BrokenScene& c : BrokenScenes()) {
        SCOPED_TRACE(c.name);
        TempAssets files;
        CopyGameAssets(files);
        c.breakIt(files);
        TestEngine t(files.Root());
        // Set before LoadScene, because the refusal is expected from that very call.
        t.engine.Scenes().SetCheckNeeds(true);
        // Capturing starts once the engine is up, so the count of one covers the load alone. A
        // follow-on error from the same missing piece would make it two and fail.
        Log::Capture log;
        EXPECT_FALSE(t.engine.Scenes().LoadScene(c.scene));
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
        // Holds for the emptied templates as well: the error has to name Game.json even when the
        // change was made in RaceCamera.json.
        EXPECT_TRUE(log.Contains(std::string(c.scene) + ".json")) << log.Text();
        EXPECT_TRUE(log.Contains(c.words)) << log.Text();
    }
}

TEST_F(BrokenSceneTest, StopsTheGameAndTheSimulationWithOneErrorLine) {
    for (const BrokenScene& c : BrokenScenes()) {
        SCOPED_TRACE(c.name);
        TempAssets files;
        CopyGameAssets(files);
        c.breakIt(files);
        // A run that hangs is stopped after 60 seconds, and timeout then exits with 124, so the
        // check for exit code 1 fails instead of the test waiting for ever.
        const std::string environment = "timeout 60 env ORBRACE_ASSETS=" + files.Root().string();
        std::vector<std::string> runs = {c.gameArguments};
        // A race case therefore runs twice, once as the game and once as a simulation with two
        // workers; the intro case runs only as the game.
        if (IsRace(c)) {
            runs.emplace_back("simulate --races 4 --jobs 2");
        }
        for (const std::string& arguments : runs) {
            const GameRun run = RunGameBinary(arguments, environment);
            EXPECT_EQ(run.exitCode, 1) << arguments << "\n" << run.output;
            const auto errors = run.ErrorLines();
            // An assertion, because errors[0] is read next and must exist. Two workers meeting the
            // same broken scene still have to give a single line.
            ASSERT_EQ(errors.size(), 1u) << arguments << "\n" << run.output;
            EXPECT_NE(errors[0].find(c.words), std::string::npos) << errors[0];
        }
    }
}

// The counterpart of the tests above: a check that refused sound scenes too would pass those and
// fail here.
TEST_F(BrokenSceneTest, TheShippedScenesHaveWhatTheyNeed) {
    TestEngine t;
    t.engine.Scenes().SetCheckNeeds(true);
    for (const std::string& scene : t.engine.Scenes().SceneNames()) {
        Log::Capture log;
        EXPECT_TRUE(t.engine.Scenes().LoadScene(scene)) << scene << "\n" << log.Text();
        // One engine loads all the scenes in turn, so each switch is applied before the next load
        // is asked for.
        t.engine.ApplySceneSwitch();
    }
}

// A race scene that has every piece but cannot get past one state: the simulation gives the
// race up with one line naming it and the state, whatever the number of workers.
TEST(StuckRace, IsGivenUpWithOneErrorNamingTheRaceAndItsState) {
    struct Case {
        const char* name;
        std::function<void(const TempAssets&)> breakIt;
        const char* state;
    };
    // Builds a breaker that reads a template, lets `edit` change the JSON in place and writes it
    // back. Name and edit are copied into it, as it runs after this lambda has returned.
    auto editTemplate = [](std::string name, std::function<void(nlohmann::json&)> edit) {
        return [name, edit](const TempAssets& files) {
            const std::string file = "templates/" + name + ".json";
            nlohmann::json j = ReadJson(files, file);
            edit(j);
            WriteJson(files, file, j);
        };
    };
    const Case cases[] = {
        {"an opening spin of a day",
         editTemplate("RaceCamera",
                      [](nlohmann::json& j) {
                          for (auto& c : j["components"]) {
                              if (c["type"] == "CameraController") {
                                  // 86400 seconds are 24 hours, far beyond the 60 seconds a run
                                  // may take. The camera component itself stays, so the scene
                                  // still has what loading asks for.
                                  c["initialAnimationDuration"] = 86400.0;
                              }
                          }
                      }),
         "OnInitialAnimation"},
        {"a selection without its confirm button",
         editTemplate("PlayerSelectScreen",
                      [](nlohmann::json& j) {
                          for (auto& c : j["components"]) {
                              if (c["type"] == "PlayerSelectScreen") {
                                  // Only the reference is cleared. The PlayerSelectScreen
                                  // component is still there, so the scene loads and the race gets
                                  // as far as the selection.
                                  c["confirmButton"] = nullptr;
                              }
                          }
                      }),
         "SelectPlayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAssets files;
        CopyGameAssets(files);
        c.breakIt(files);
        // With three races, one worker takes them in turn, while three workers can be stuck at the
        // same moment; both must end in one error line. The broken files serve both runs.
        for (const char* jobs : {"1", "3"}) {
            const GameRun run =
                RunGameBinary(std::string("simulate --races 3 --jobs ") + jobs,
                              "timeout 60 env ORBRACE_ASSETS=" + files.Root().string());
            // Giving up must come from the simulation itself: if the 60-second limit ended the
            // run, the code would be 124.
            EXPECT_EQ(run.exitCode, 1) << run.output;
            const auto errors = run.ErrorLines();
            ASSERT_EQ(errors.size(), 1u) << run.output;
            EXPECT_NE(errors[0].find("Race "), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(std::string("stuck in ") + c.state), std::string::npos)
                << errors[0];
        }
    }
}

}  // namespace
}  // namespace orbrace::test
