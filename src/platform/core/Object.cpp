/*
 * Creates the shared anchor and clears it even when MarkDestroyed never ran.
 */
#include "platform/core/Object.h"

namespace orbrace {

Object::Object() : anchor_(std::make_shared<ObjectAnchor>()) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

}  // namespace orbrace
