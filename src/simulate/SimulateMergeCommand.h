#pragma once

#include <string>
#include <vector>

namespace orbrace {

// `orbrace simulate-merge FILE...`: the --json files of the shards of one simulate run put
// together, printed as the one run of all its races prints them (the wall time is the
// slowest shard's, as the shards ran side by side).
class SimulateMergeCommand {
public:
    static int Main(const std::string& executable, const std::vector<std::string>& arguments);
};

}  // namespace orbrace
