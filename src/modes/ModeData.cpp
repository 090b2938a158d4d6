#include "modes/ModeData.h"

namespace orbrace {

std::unique_ptr<ModeData> ModeData::current;

}  // namespace orbrace
