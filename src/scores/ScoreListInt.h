#pragma once

#include "scores/ScoreList.h"

namespace orbrace {

// A list of whole-number results stored as preference-store integers.
class ScoreListInt : public ScoreList<int> {
public:
    int DefaultValue() const override;
    void SaveSingleValue(const std::string& key, int value) override;
    int LoadSingleValue(const std::string& key) override;

protected:
    void SaveMarker() override;
    bool WasSaved() const override;
};

}  // namespace orbrace
