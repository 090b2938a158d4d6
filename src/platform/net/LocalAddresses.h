#pragma once

#include <string>
#include <vector>

namespace orbrace {

// The IPv4 addresses of this machine's network interfaces that other machines may reach (not
// the loopback), so that a host can tell friends what to type.
class LocalAddresses {
public:
    static std::vector<std::string> IPv4();
};

}  // namespace orbrace
