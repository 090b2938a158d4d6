#pragma once

// Backend-private: what the GL renderer's passes share within one frame (the camera, the
// light's shadow projection) and the count of the driver's time and draw calls.

#include <chrono>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace orbrace {

class Camera;
class Light;

struct GlFrame {
    using Clock = std::chrono::steady_clock;

    const Camera* camera = nullptr;
    const Light* light = nullptr;
    glm::mat4 viewProjection{1.0f};
    // Kept from the last shadowed frame; unused while shadowsOn is false.
    glm::mat4 lightViewProjection{1.0f};
    bool shadowsOn = false;
    float shadowStrength = 0.0f;
    RenderStats* stats = nullptr;
    double driverMs = 0.0;

    static double MillisecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Draw calls go through here so the time spent inside the driver is counted apart,
    // with the triangles each one draws.
    template <class Call>
    void Timed(long triangles, Call&& call) {
        const auto start = Clock::now();
        call();
        driverMs += MillisecondsSince(start);
        ++stats->drawCalls;
        stats->trianglesDrawn += triangles;
    }
};

}  // namespace orbrace
