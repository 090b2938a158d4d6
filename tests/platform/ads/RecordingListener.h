/*
 * Turns the callbacks of an advertising service into lines of text, so a test can compare a whole
 * run with one expected list. The lines keep the order of the calls, and tests may clear them
 * midway to look at a later part only.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertisingListener.h"

namespace orbrace::test {

// Writes down every event as one line, and the message of every failure.
class RecordingListener final : public AdvertisingListener {
public:
    std::vector<std::string> events;
    // Filled by failed loads alone; the other failures add only their event line.
    std::vector<std::string> failureMessages;

    void OnInitializationComplete() override { events.push_back("initialized"); }
    void OnInitializationFailed(AdvertisingInitializationError error, const std::string&) override {
        events.push_back("initialization failed " + std::string(EnumName(error)));
    }
    void OnAdLoaded(const std::string& placement) override {
        events.push_back("loaded " + placement);
    }
    void OnAdFailedToLoad(const std::string& placement, AdvertisingLoadError error,
                          const std::string& message) override {
        // The line holds the placement and the name of the error, as in "load failed video
        // NoFill". The message is kept apart, so its wording can change without breaking the event
        // lists.
        events.push_back("load failed " + placement + " " + std::string(EnumName(error)));
        failureMessages.push_back(message);
    }
    void OnShowFailed(const std::string& placement, AdvertisingShowError error,
                      const std::string&) override {
        events.push_back("show failed " + placement + " " + std::string(EnumName(error)));
    }
    void OnShowStarted(const std::string& placement) override {
        events.push_back("started " + placement);
    }
    void OnShowClicked(const std::string& placement) override {
        events.push_back("clicked " + placement);
    }
    void OnShowComplete(const std::string& placement,
                        AdvertisingShowCompletionState state) override {
        // The state ends the line and tells a full showing from a skipped one: "completed video
        // Completed" or "completed video Skipped".
        events.push_back("completed " + placement + " " + std::string(EnumName(state)));
    }
};

}  // namespace orbrace::test
