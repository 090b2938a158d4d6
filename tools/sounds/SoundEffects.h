#pragma once

#include "sounds/Synth.h"

namespace orbrace::tools {

// The game's sound effects, synthesised.
Samples Explosion();
Samples WaterSquirt();
Samples Cyclone();
Samples Earthquake();
Samples CardDeal();
Samples CardPlay();
Samples ButtonClick();
Samples Teleport();
Samples Victory();
Samples ShootingStar();
Samples CountdownBeep();

}  // namespace orbrace::tools
