#pragma once

#include "platform/core/EnumTraits.h"

// The callers of the advertising service: BaseCaller (ads/BaseCaller.h), the Factory that
// builds the caller for this platform (ads/Factory.h) and AdServiceCaller
// (ads/AdServiceCaller.h).
namespace orbrace::AdvertisementCaller {

// How an advert show ended, as its callback hears it.
enum class Result { None = 0, Failed = 1, Skipped = 2, Finished = 3 };

ORBRACE_ENUM_NAMES(Result, {"None", Result::None}, {"Failed", Result::Failed},
                   {"Skipped", Result::Skipped}, {"Finished", Result::Finished});

}  // namespace orbrace::AdvertisementCaller
