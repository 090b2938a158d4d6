// The scene and template loader: any file builds or is refused with one message naming it,
// and the same bytes always build the same object tree. There is no scene writer, so the
// second build is compared with the first through a canonical dump of the tree (names,
// active flags, transforms, component types and enabled flags). Templates come from the
// game's own assets, so files that place them build real objects.
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/GameSetup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/setup/Platform.h"

using namespace orbrace;
using orbrace::fuzz::Check;

namespace {

Engine& FuzzEngine() {
    static std::unique_ptr<Engine> engine = [] {
        auto made = std::make_unique<Engine>(AssetPaths(ORBRACE_FUZZ_ASSETS_DIR), true);
        RegisterPlatformComponents(made->Registry());
        GameSetup::RegisterComponents(made->Registry());
        PlatformOptions options;
        options.headless = true;
        Check(InstallPlatform(*made, options).Ok(), "the headless platform did not install");
        return made;
    }();
    return *engine;
}

// Hexadecimal floats: exact, and NaN or -0 show as themselves.
std::string Vector(const float* v, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += fmt::format("{}{:a}", i == 0 ? "" : " ", v[i]);
    }
    return text;
}

void Dump(const GameObject& object, const ComponentRegistry& registry, int depth,
          std::string& out) {
    const Transform& t = object.GetTransform();
    const glm::quat r = t.LocalRotation();
    const float rotation[4] = {r.x, r.y, r.z, r.w};
    out += fmt::format("{:>{}}{} active={} p=({}) r=({}) s=({})\n", "", depth * 2, object.Name(),
                       object.ActiveSelf(), Vector(&t.LocalPosition().x, 3), Vector(rotation, 4),
                       Vector(&t.LocalScale().x, 3));
    for (const auto& component : object.Components()) {
        out += fmt::format("{:>{}}+ {} enabled={}\n", "", depth * 2 + 2,
                           registry.NameOf(*component), component->Enabled());
    }
    for (const auto& child : object.Children()) {
        Dump(*child, registry, depth + 1, out);
    }
}

// The dump of the built tree, or the error that refused the file.
std::string Build(const nlohmann::json& document, const std::string& label) {
    static int nextId = 1000;
    Engine& engine = FuzzEngine();
    Scene scene("Fuzz", nextId++);
    const Status built =
        SceneReader::BuildScene(document, label, scene, engine.GetAssets(), engine.Registry());
    if (!built) {
        Check(built.ErrorMessage().find(label) != std::string::npos,
              "an error that does not name the file: " + built.ErrorMessage());
        return "refused: " + built.ErrorMessage();
    }
    std::string out;
    for (const auto& root : scene.RootObjects()) {
        Dump(*root, engine.Registry(), 0, out);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    FuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::WriteInput(data, size, "Fuzz.json");
    const auto parsed = SceneReader::ParseFile(file);
    if (!parsed) {
        Check(parsed.ErrorMessage().find("Fuzz.json") != std::string::npos,
              "a parse error that does not name the file: " + parsed.ErrorMessage());
        return 0;
    }
    const std::string first = Build(parsed.Value(), file.string());
    const std::string second = Build(parsed.Value(), file.string());
    Check(first == second, "the same file built two different trees:\n" + first + "---\n" + second);
    return 0;
}
