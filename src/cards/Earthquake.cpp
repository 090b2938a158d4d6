#include "cards/Earthquake.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "track/Segment.h"
#include "util/CameraShake.h"

namespace orbrace {

void Earthquake::Reflect(TypeBuilder<Earthquake>& t) {
    ReflectBase(t);
}

void Earthquake::Activate() {
    SegmentEffect::Activate();
    Segment* host = GetSegment();
    if (host == nullptr) {
        return;
    }
    for (const Ref<Transform>& platform : host->earthquakePlatformArray) {
        if (!platform) {
            continue;
        }
        platform->GetGameObject().SetActive(true);
        // Never stopped: the shaking ends with the scene (or the platform). A second
        // earthquake adds its own shaking on top.
        Tweens::NewSequence()
            .Append(
                Tweens::MoveBy(*platform, glm::vec3(0.0f, SHAKE_HEIGHT, 0.0f), SHAKE_UP_DURATION))
            .Append(Tweens::MoveBy(*platform, glm::vec3(0.0f, -SHAKE_HEIGHT, 0.0f),
                                   SHAKE_DOWN_DURATION))
            .SetLoops(-1)
            .SetLink(*platform);
    }
    CameraShake::ShakeMainCamera(CAMERA_SHAKE_SECONDS, CAMERA_SHAKE_AMPLITUDE);
}

}  // namespace orbrace
