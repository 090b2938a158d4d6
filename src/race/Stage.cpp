/*
 * Ties a race scene's spawn points and skies to the race manager. On Start a marathon swaps in the
 * sky for its level, InstantiateOrbs fills the spawn points, and OnReachGoal hands an arriving orb
 * on to end the race. The spawn points are references that may be unset, so the code tests each
 * one before reading its transform.
 */
#include "race/Stage.h"

#include "modes/MarathonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "race/GameManager.h"
#include "track/Orb.h"

namespace orbrace {

void Stage::Reflect(TypeBuilder<Stage>& t) {
    t.Needs<GameManager>("the race manager (GameManager)");
    t.Field("spawnPointTransformArray", &Stage::spawnPointTransformArray)
        .Field("marathonSkyboxMaterialPerLevel", &Stage::marathonSkyboxMaterialPerLevel);
}

void Stage::Start() {
    // With no mode or another kind of mode, the skybox stays as it was.
    MarathonData* marathon = GameManager::modeData ? GameManager::modeData->AsMarathon() : nullptr;
    if (marathon == nullptr) {
        return;
    }
    if (MaterialRef sky = SkyboxForLevel(marathon->level)) {
        RenderSettings::SetSkybox(std::move(sky));
    }
}

MaterialRef Stage::SkyboxForLevel(int level) const {
    const int count = static_cast<int>(marathonSkyboxMaterialPerLevel.size());
    if (count == 0) {
        return nullptr;
    }
    // Level 1 takes entry 1: the skies repeat from the second one on.
    const int index = ((level % count) + count) % count;
    // The second modulo keeps the index in range for negative levels. With 3 skies, level 2 gives
    // entry 2, level 3 entry 0 and level -1 entry 2.
    return marathonSkyboxMaterialPerLevel[static_cast<size_t>(index)];
}

void Stage::InstantiateOrbs(const std::vector<TemplateRef>& orbTemplates) {
    Scene& scene = GetGameObject().GetScene();
    for (size_t i = 0; i < spawnPointTransformArray.size(); ++i) {
        const Ref<Transform>& spawnPoint = spawnPointTransformArray[i];
        // Template and spawn point share the index, so a gap is skipped and never closed up: the
        // later orbs keep their own places. Templates beyond the last spawn point are not used.
        if (i >= orbTemplates.size() || !orbTemplates[i]) {
            Log::Error("Stage has no orb template for spawn point {}", i);
            continue;
        }
        if (!spawnPoint) {
            continue;
        }
        scene.Instantiate(*orbTemplates[i], spawnPoint->Position(), spawnPoint->Rotation());
    }
}

void Stage::OnReachGoal(Orb& orb) {
    // The orb is marked in every state, but only an arrival while the race is Ocurring ends it.
    orb.reachGoal = true;
    GameManager* manager = GameManager::I();
    if (manager != nullptr && manager->state == GameState::Ocurring) {
        manager->EndGame(orb);
    }
}

glm::vec3 Stage::SpawnPointCenter() const {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const Ref<Transform>& spawnPoint : spawnPointTransformArray) {
        if (spawnPoint) {
            sum += spawnPoint->Position();
            ++count;
        }
    }
    // Divides by the points that are set, not by the array's size; with none set the result is the
    // origin.
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

}  // namespace orbrace
