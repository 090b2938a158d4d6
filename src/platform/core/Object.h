#pragma once

#include <memory>

namespace orbrace {

class Object;

// Shared between an object and every Ref to it. The object clears `target` when it is
// destroyed, so a stale Ref reads empty instead of dangling.
struct ObjectAnchor {
    Object* target = nullptr;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }
    // False from the moment the object is destroyed, even while its memory is still held.
    bool IsAlive() const { return anchor_->target != nullptr; }

protected:
    // Called once by the owner when the object is destroyed; Refs read empty from then on.
    void MarkDestroyed() { anchor_->target = nullptr; }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace orbrace
