/*
 * Moves and scales one layer about a pivot, starting each time from the place and size stored by
 * Setup, so repeated zooms do not add up; Setup has to run before Refresh.
 */
#include "studio_intro/Item.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace orbrace::Orvane::Intro {

void Item::Reflect(TypeBuilder<Item>& t) {
    t.Field("distanceLevel", &Item::distanceLevel);
}

void Item::Setup(glm::vec2 pPivotPos) {
    Transform& transform = GetGameObject().GetTransform();
    pivotPos = pPivotPos;
    initialPosWithoutPivot = glm::vec2(transform.Position()) - pivotPos;
    initialLocalScale = transform.LocalScale();
}

void Item::Refresh(float zoomMultiplier) {
    Transform& transform = GetGameObject().GetTransform();
    // At zoom 8 a layer of level 1 gets 1/8 and appears 8 times larger, while level 3 gets the
    // cube root, 1/2, and only doubles.
    distanceMultiplier = std::pow(1.0f / zoomMultiplier, 1.0f / distanceLevel);
    const glm::vec2 offset = initialPosWithoutPivot / distanceMultiplier;
    transform.SetPosition(glm::vec3(pivotPos + offset, transform.Position().z));
    transform.SetLocalScale(initialLocalScale / distanceMultiplier);
}

}  // namespace orbrace::Orvane::Intro
