/*
 * Defines what passes between an advertising service and the code that uses it: error and
 * completion values, their text names, and the callbacks that carry them. An advert goes through
 * initialization, load and show, each with its own success and failure callbacks. A failure brings
 * both an error value to branch on and a message to log. The callbacks are pure virtual, so an
 * implementation has to provide every one.
 */
#pragma once

#include <string>

#include "platform/core/EnumTraits.h"

namespace orbrace {

enum class AdvertisingInitializationError { Unknown, InternalError, InvalidArgument, NotSupported };
// LocalAdvertisingService keeps two cases apart: NoFill when there is no advert to give,
// InternalError when the advert's video file is missing.
enum class AdvertisingLoadError {
    Unknown,
    InitializeFailed,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};
// NotReady covers a placement with no loaded advert, including one whose advert has already been
// used by an earlier show.
enum class AdvertisingShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    AlreadyShowing,
    InternalError,
};
// How a show that started ended.
enum class AdvertisingShowCompletionState { Skipped, Completed, Unknown };

// These lists repeat the enums by hand, so a new enum value needs its own entry here too.
ORBRACE_ENUM_NAMES(AdvertisingInitializationError,
                   {"Unknown", AdvertisingInitializationError::Unknown},
                   {"InternalError", AdvertisingInitializationError::InternalError},
                   {"InvalidArgument", AdvertisingInitializationError::InvalidArgument},
                   {"NotSupported", AdvertisingInitializationError::NotSupported});
ORBRACE_ENUM_NAMES(AdvertisingLoadError, {"Unknown", AdvertisingLoadError::Unknown},
                   {"InitializeFailed", AdvertisingLoadError::InitializeFailed},
                   {"InternalError", AdvertisingLoadError::InternalError},
                   {"InvalidArgument", AdvertisingLoadError::InvalidArgument},
                   {"NoFill", AdvertisingLoadError::NoFill},
                   {"Timeout", AdvertisingLoadError::Timeout});
ORBRACE_ENUM_NAMES(AdvertisingShowError, {"Unknown", AdvertisingShowError::Unknown},
                   {"NotInitialized", AdvertisingShowError::NotInitialized},
                   {"NotReady", AdvertisingShowError::NotReady},
                   {"VideoPlayerError", AdvertisingShowError::VideoPlayerError},
                   {"InvalidArgument", AdvertisingShowError::InvalidArgument},
                   {"AlreadyShowing", AdvertisingShowError::AlreadyShowing},
                   {"InternalError", AdvertisingShowError::InternalError});
ORBRACE_ENUM_NAMES(AdvertisingShowCompletionState,
                   {"Skipped", AdvertisingShowCompletionState::Skipped},
                   {"Completed", AdvertisingShowCompletionState::Completed},
                   {"Unknown", AdvertisingShowCompletionState::Unknown});

// Receives the advertising service's events, always on the main thread, from within a
// frame; an event may arrive during the call that caused it.
class AdvertisingListener {
public:
    virtual ~AdvertisingListener() = default;

    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdvertisingInitializationError error,
                                        const std::string& message) = 0;
    // Can arrive inside the Load call itself when an advert is already loaded, so the caller
    // should set its own state before calling Load.
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdvertisingLoadError error,
                                  const std::string& message) = 0;
    // Ends the show by itself: no OnShowComplete follows.
    virtual void OnShowFailed(const std::string& placementId, AdvertisingShowError error,
                              const std::string& message) = 0;
    virtual void OnShowStarted(const std::string& placementId) = 0;
    virtual void OnShowClicked(const std::string& placementId) = 0;
    // A skipped advert ends here too, not in OnShowFailed, so only the state tells whether the
    // video ran to its end.
    virtual void OnShowComplete(const std::string& placementId,
                                AdvertisingShowCompletionState state) = 0;
};

}  // namespace orbrace
