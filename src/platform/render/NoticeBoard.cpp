/*
 * Asks for the current engine only after checking that there is one.
 */
#include "platform/render/NoticeBoard.h"

#include "platform/core/Engine.h"

namespace orbrace {

NoticeBoard* NoticeBoard::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<NoticeBoard>() : nullptr;
}

}  // namespace orbrace
