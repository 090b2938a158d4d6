/*
 * Loops a label's letter growth by writing the dilation straight to its material each frame,
 * without tweens.
 */
#include "sandbox/LabelGrowDemo.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace orbrace {

void LabelGrowDemo::Update() {
    if (!label) {
        return;
    }
    clock_ += Time::unscaledDeltaTime();
    const float grow = std::max(growSeconds, 0.01f);
    // One cycle lasts twice `grow`, and the cap at 1 makes the second half the hold. With 1.5
    // seconds, a clock of 0.75 gives t = 0.5, eased 0.875 and dilation -0.125.
    const float t = std::min(std::fmod(clock_, grow * 2.0f) / grow, 1.0f);
    const float eased = 1.0f - std::pow(1.0f - t, 3.0f);  // out-cubic
    label->Material()->SetFloat("_FaceDilate", -1.0f + eased);
}

}  // namespace orbrace
