#pragma once

#include "scores/ScoreList.h"

namespace orbrace {

// A list of results with fractions (times, say) stored as preference-store floats.
class ScoreListFloat : public ScoreList<float> {
public:
    float DefaultValue() const override;
    void SaveSingleValue(const std::string& key, float value) override;
    float LoadSingleValue(const std::string& key) override;

protected:
    void SaveMarker() override;
    bool WasSaved() const override;
};

}  // namespace orbrace
