// The real game drawn in a virtual X server mid-race: the picture must show the orbs, the
// player's hand and the HUD, not a blank or uniform frame.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "modes/MarathonData.h"
#include "platform/core/Assets.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "race/GameManager.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// A later marathon race starts right after the opening spin (4 s); 9 s in, the race has run
// for about 5 s and every racer has been dealt.
constexpr int FRAME = 540;
constexpr unsigned SEED = 11;

// Chromaticity: the colour without its brightness, so that lit and shaded sides compare.
glm::vec3 Chroma(const glm::vec3& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0.0f ? c / sum : glm::vec3(1.0f / 3.0f);
}

struct OrbOnScreen {
    Element element;
    glm::vec2 pixel;
    glm::vec3 color;  // the material's colour, 0..255
};

// The colour a material paints on average, 0..255: its colour times its texture's mean.
glm::vec3 MeanColor(const MaterialRef& material) {
    if (!material) {
        return glm::vec3(255.0f);
    }
    glm::vec3 color = glm::vec3(material->Color()) * 255.0f;
    if (const TextureRef texture = material->GetTexture("_MainTex");
        texture && !texture->Pixels().empty()) {
        const auto& px = texture->Pixels();
        glm::dvec3 sum(0.0);
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            sum += glm::dvec3(px[i], px[i + 1], px[i + 2]);
        }
        color *= glm::vec3(sum / static_cast<double>(px.size() / 4)) / 255.0f;
    }
    return color;
}

// The same race stepped in process (same seed, same 1/60 s frames) says where the orbs are.
std::vector<OrbOnScreen> OrbsAtTheScreenshotFrame() {
    // Seeded before the engine starts, as the program does.
    Random::Seed(SEED);
    test::TestEngine t;
    Screen::SetSize(WIDTH, HEIGHT);
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 2;
    marathon->element = Element::Water;
    GameManager::modeData = std::move(marathon);
    t.LoadScene("Game");
    t.Frames(FRAME);
    std::vector<OrbOnScreen> orbs;
    for (Orb* orb : t.engine.Scenes().FindObjectsOfType<Orb>()) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(orb->GetTransform().Position());
        const MeshRenderer* renderer = orb->GetComponentInChildren<MeshRenderer>();
        const MaterialRef material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
        orbs.push_back({orb->element, {p.x, p.y}, MeanColor(material)});
    }
    GameManager::modeData.reset();
    Time::SetTimeScale(1.0f);
    Screen::Reset();
    return orbs;
}

TEST(RaceScreenshot, MidRaceFrameShowsTheOrbsTheHandAndTheHud) {
    const std::filesystem::path xvfb = test::FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbrace-race-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "race.png";
    const std::string command = xvfb.string() + " -a -s \"-screen 0 " + std::to_string(WIDTH) +
                                "x" + std::to_string(HEIGHT) + "x24\" " + ORBRACE_BINARY +
                                " --scene Game --mode marathon:2:Water --seed " +
                                std::to_string(SEED) + " --prefs " +
                                (dir / "prefs.sqlite3").string() + " --screenshot " +
                                shot.string() + " --screenshot-frame " + std::to_string(FRAME) +
                                " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const test::PictureCheck picture(shot);
    ASSERT_TRUE(picture.Is(WIDTH, HEIGHT));

    // Not blank and not one colour.
    EXPECT_GT(picture.Deviation(), 20.0);

    // Each orb is drawn in its own colour where the race says it is: the pixel near it that
    // comes closest to its colour is nearer its own colour than any other orb's.
    const std::vector<OrbOnScreen> orbs = OrbsAtTheScreenshotFrame();
    ASSERT_EQ(orbs.size(), 4u);
    for (const OrbOnScreen& orb : orbs) {
        ASSERT_TRUE(orb.pixel.x > 0 && orb.pixel.x < WIDTH && orb.pixel.y > 0 &&
                    orb.pixel.y < HEIGHT)
            << EnumName(orb.element) << " orb is off the picture at " << orb.pixel.x << ", "
            << orb.pixel.y;
        float best = 1e9f;
        glm::vec3 found{0.0f};
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const glm::vec3 c = picture.At(static_cast<int>(orb.pixel.x) + dx,
                                               static_cast<int>(orb.pixel.y) + dy);
                const float d = glm::distance(Chroma(c), Chroma(orb.color));
                if (d < best) {
                    best = d;
                    found = c;
                }
            }
        }
        for (const OrbOnScreen& other : orbs) {
            if (other.element != orb.element) {
                EXPECT_LT(best, glm::distance(Chroma(found), Chroma(other.color)))
                    << EnumName(orb.element) << " orb drawn as (" << found.r << ", " << found.g
                    << ", " << found.b << ")";
            }
        }
    }

    // The HUD: the race clock's letters at the top centre and the racers' displays below it.
    EXPECT_GE(picture.BestCrossings(WIDTH / 2 - 140, 8, WIDTH / 2 + 140, 48, 200.0f), 12)
        << "no letters in the race clock";
    EXPECT_GE(picture.BestCrossings(300, 60, 980, 120, 160.0f), 20)
        << "no texts in the racers' displays";
    // The player's hand on the right: its racer's name above a darker column.
    EXPECT_GE(picture.BestCrossings(WIDTH - 140, 134, WIDTH - 40, 162, 200.0f), 3)
        << "no name over the hand";
    const float column = picture.Luminance(WIDTH - 100, 600);
    const float beside = picture.Luminance(WIDTH - 220, 600);
    EXPECT_LT(column, beside - 10.0f) << "no hand column";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbrace
