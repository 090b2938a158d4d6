#include "platform/app/StopSignals.h"

#include <csignal>

namespace orbrace {

namespace {

// Process-wide by nature: a signal handler can only leave a mark in a static.
volatile std::sig_atomic_t received = 0;

void Note(int signal) {
    received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, &earlierTerm_);
    sigaction(SIGINT, &action, &earlierInterrupt_);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &earlierTerm_, nullptr);
    sigaction(SIGINT, &earlierInterrupt_, nullptr);
}

const char* StopSignals::Received() const {
    switch (received) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return nullptr;
    }
}

}  // namespace orbrace
