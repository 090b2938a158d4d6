/*
 * Owns the video backend, which must not be null because Backend dereferences it, and looks itself
 * up in the running engine.
 */
#include "platform/video/VideoSystem.h"

#include <cassert>

#include "platform/core/Engine.h"

namespace orbrace {

VideoSystem::VideoSystem(std::unique_ptr<VideoBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ != nullptr);
}

VideoSystem* VideoSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<VideoSystem>() : nullptr;
}

}  // namespace orbrace
