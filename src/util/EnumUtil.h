#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/core/EnumTraits.h"
#include "platform/core/Random.h"

namespace orbrace {

class EnumUtil {
public:
    EnumUtil() = delete;

    // The distinct members of T in ascending numeric order.
    template <NamedEnum T>
    static std::vector<T> Members() {
        std::vector<T> members;
        for (const auto& entry : EnumTraits<T>::entries) {
            members.push_back(entry.second);
        }
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        return members;
    }

    // The member at a position drawn uniformly from min to n + maxOffset - 1, counting the n
    // members in ascending numeric order: positions, not values, so gaps in the numbering
    // do not matter.
    template <NamedEnum T>
    static T GetRandomValueFromEnum(int min, int maxOffset) {
        const std::vector<T> members = Members<T>();
        const int count = static_cast<int>(members.size());
        const int position = Random::Range(min, count + maxOffset);
        assert(position >= 0 && position < count && "the range must lie within the members");
        return members[static_cast<size_t>(position)];
    }
};

}  // namespace orbrace
