#include "cards/Card.h"

namespace orbrace {

void Card::Reflect(TypeBuilder<Card>& /*t*/) {}
void Card::Awake() {}
void Card::Start() {}
void Card::TryToUse() {}
void Card::Remove() {
    valid = false;
}
void Card::Highlight() {}
void Card::Unhighlight() {}
void Card::RefreshPosition(float localY) {
    targetLocalY = localY;
}
void Card::PlayRemoveAnimation(float /*time*/, std::function<void()> callback) {
    if (callback) {
        callback();
    }
}
void Card::OnButtonPressed() {}

}  // namespace orbrace
