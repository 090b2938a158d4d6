#pragma once

#include <string>
#include <vector>

namespace orbrace {

// `orbrace --join HOST:PORT [--name NAME] [--password TEXT]`: a headless player that joins the
// lobby, marks ready and follows the lobby until the host closes it or a signal ends the run.
class JoinCommand {
public:
    // `arguments` are those after "--join". Returns the exit code: 0 when the lobby ended or
    // the player left, 1 when the host refused or could not be reached, 2 on a usage error.
    static int Main(const std::string& executable, const std::vector<std::string>& arguments);
};

}  // namespace orbrace
