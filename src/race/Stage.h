#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace orbrace {

class Orb;

// The track holder of a race scene: spawn points, the marathon skies and the goal report.
class Stage final : public Component {
public:
    static void Reflect(TypeBuilder<Stage>& t);

    // One orb per spawn point: template i at spawn point i, at the top level of the scene.
    void InstantiateOrbs(const std::vector<TemplateRef>& orbTemplates);
    void OnReachGoal(Orb& orb);
    // The mean of the spawn points that are set.
    glm::vec3 SpawnPointCenter() const;

    // The sky for a marathon level: entry (level modulo count); null without skies.
    MaterialRef SkyboxForLevel(int level) const;

    void Start() override;

private:
    std::vector<Ref<Transform>> spawnPointTransformArray;
    std::vector<MaterialRef> marathonSkyboxMaterialPerLevel;
};

}  // namespace orbrace
