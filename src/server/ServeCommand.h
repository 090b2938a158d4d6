#pragma once

#include <string>
#include <vector>

namespace orbrace {

// `orbrace serve [--port N] [--password TEXT]`: a dedicated server with no window and no
// player of its own, hosting one lobby for as long as it runs; SIGTERM or SIGINT end it after
// the clients were told.
class ServeCommand {
public:
    // `arguments` are those after the word "serve". Returns the exit code.
    static int Main(const std::string& executable, const std::vector<std::string>& arguments);
};

}  // namespace orbrace
