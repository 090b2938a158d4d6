#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParsedFiles.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/setup/Platform.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

constexpr const char* SCENE = R"({"objects": [{"name": "Marker", "children": [
    {"template": "Post", "name": "Post"}]}]})";
constexpr const char* POST = R"({"name": "Post", "children": [{"name": "Top"}]})";

// Engines handed one store build their scenes from the documents the first one parsed, and
// a change to a file on disk after that is not seen by them; an engine of its own reads it.
TEST(ParsedFiles, EnginesSharingAStoreParseEachFileOnce) {
    test::TempAssets files;
    files.Write("scenes/Shared.json", SCENE);
    files.Write("templates/Post.json", POST);
    auto store = std::make_shared<ParsedFiles>();
    const auto load = [&](const std::shared_ptr<ParsedFiles>& shared) {
        Engine engine(AssetPaths(files.Root()), true);
        RegisterPlatformComponents(engine.Registry());
        engine.GetAssets().ShareParsedFiles(shared);
        EXPECT_TRUE(engine.Scenes().LoadScene("Shared"));
        engine.ApplySceneSwitch();
        const bool hasTop = engine.Scenes().ActiveScene()->Find("Marker/Post/Top") != nullptr;
        engine.Shutdown();
        return hasTop;
    };
    EXPECT_TRUE(load(store));
    EXPECT_EQ(store->Count(), 2u);
    // Checked once, by building a throw-away copy of its two objects; later engines trust it.
    EXPECT_EQ(store->CheckedTemplate((files.Root() / "templates" / "Post.json").string()), 2);
    files.Write("templates/Post.json", R"({"name": "Post"})");
    EXPECT_TRUE(load(store)) << "the shared document is the one first parsed";
    EXPECT_EQ(store->Count(), 2u);
    EXPECT_FALSE(load(nullptr)) << "without a store the file is read again";
}

// The asset of `relativePath` as a fresh engine with `store` (or none) loads it, held on to
// so that no later asset takes its address.
template <class T>
std::shared_ptr<const void> LoadedIn(const std::shared_ptr<ParsedFiles>& store,
                                     const std::string& relativePath) {
    Engine engine(AssetPaths(test::GameAssets()), true);
    engine.GetAssets().ShareParsedFiles(store);
    const auto loaded = engine.GetAssets().Load<T>(relativePath);
    EXPECT_TRUE(loaded.Ok()) << relativePath;
    return loaded.Ok() ? loaded.Value() : nullptr;
}

// What nothing changes once loaded is loaded once for every engine of a store; a texture,
// which can be written to, is each engine's own; without a store each engine loads its own.
TEST(ParsedFiles, EnginesSharingAStoreShareOnlyTheAssetsNothingChanges) {
    struct Case {
        const char* file;
        std::shared_ptr<const void> (*load)(const std::shared_ptr<ParsedFiles>&,
                                            const std::string&);
        bool shared;
    };
    const Case cases[] = {
        {"meshes/Ground.json", &LoadedIn<Mesh>, true},
        {"audio/CardDeal.wav", &LoadedIn<AudioClip>, true},
        {"textures/CardCyclone.png", &LoadedIn<Texture>, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto store = std::make_shared<ParsedFiles>();
        const std::shared_ptr<const void> first = c.load(store, c.file);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.load(store, c.file) == first, c.shared);
        EXPECT_NE(c.load(nullptr, c.file), first);
    }
}

// A scene's checks are trusted for the store's own documents only (another document at an
// address a kept one never had must still be checked), and each check apart.
TEST(ParsedFiles, TrustsTheChecksOfItsOwnScenesOnly) {
    using Check = ParsedFiles::SceneCheck;
    test::TempAssets files;
    files.Write("scenes/Counted.json", SCENE);
    ParsedFiles store;
    const auto document = store.Parse(files.Root() / "scenes" / "Counted.json");
    ASSERT_TRUE(document.Ok());
    const nlohmann::json foreign = *document.Value();
    store.NotePassed(*document.Value(), Check::ObjectsCounted);
    store.NotePassed(foreign, Check::ObjectsCounted);
    EXPECT_TRUE(store.Passed(*document.Value(), Check::ObjectsCounted));
    EXPECT_FALSE(store.Passed(*document.Value(), Check::NeedsMet));
    EXPECT_FALSE(store.Passed(foreign, Check::ObjectsCounted));
}

// A file found is looked for once; one missing is looked for again.
TEST(ParsedFiles, FindsEachAssetFileOnce) {
    test::TempAssets files;
    files.Write("materials/Kept.json", "{}");
    ParsedFiles store;
    const AssetPaths paths(files.Root());
    EXPECT_EQ(store.Resolve(paths, "materials/Kept.json"), paths.Resolve("materials/Kept.json"));
    EXPECT_EQ(store.Resolve(paths, "materials/Later.json"), std::nullopt);
    std::filesystem::remove(files.Root() / "materials" / "Kept.json");
    files.Write("materials/Later.json", "{}");
    EXPECT_TRUE(store.Resolve(paths, "materials/Kept.json")) << "found once, kept";
    EXPECT_TRUE(store.Resolve(paths, "materials/Later.json"));
    EXPECT_EQ(store.Resolve(paths, "../outside.json"), std::nullopt);
}

TEST(ParsedFiles, AFileThatDoesNotParseIsNotKept) {
    test::TempAssets files;
    files.Write("broken.json", "{\"objects\": [");
    ParsedFiles store;
    const auto first = store.Parse(files.Root() / "broken.json");
    ASSERT_FALSE(first.Ok());
    EXPECT_NE(first.ErrorMessage().find("broken.json"), std::string::npos) << first.ErrorMessage();
    files.Write("broken.json", "{\"objects\": []}");
    EXPECT_TRUE(store.Parse(files.Root() / "broken.json").Ok());
    EXPECT_EQ(store.Count(), 1u);
}

}  // namespace
}  // namespace orbrace
