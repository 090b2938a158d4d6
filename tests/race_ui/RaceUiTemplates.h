#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/SceneReader.h"
#include "support/TestEngine.h"

namespace orbrace::test {

// A copy of one of the game's templates placed at the top of `scene`, awake as in a race scene.
inline GameObject& PlaceTemplate(TestEngine& t, Scene& scene, const std::string& name) {
    auto loaded = SceneReader::LoadTemplate(name, t.engine.GetAssets(), t.engine.Registry());
    if (!loaded.Ok()) {
        ADD_FAILURE() << loaded.ErrorMessage();
        return scene.CreateObject("missing " + name);
    }
    return scene.Instantiate(*loaded.Value());
}

}  // namespace orbrace::test
