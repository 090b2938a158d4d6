#pragma once

#include <string>
#include <vector>

namespace orbrace {

// `orbrace simulate ...`: runs races of computer racers headless, on worker processes when
// asked, and prints one line per race in race order, a table per racer kind and the speed
// against real time. The output does not depend on the number of workers.
class SimulateCommand {
public:
    // `arguments` are those after the word "simulate". Returns the exit code.
    static int Main(const std::string& executable, const std::vector<std::string>& arguments);
};

}  // namespace orbrace
