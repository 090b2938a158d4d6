#include "platform/video/VideoDecoderLibrary.h"

#include <dlfcn.h>

#include <system_error>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace orbrace {

#ifndef ORBRACE_MODULE_LIBDIR
#define ORBRACE_MODULE_LIBDIR "lib"
#endif

VideoDecoderLibrary::VideoDecoderLibrary(std::vector<std::filesystem::path> candidates)
    : candidates_(std::move(candidates)) {}

VideoDecoderLibrary::~VideoDecoderLibrary() {
    // The loader thread uses this object, and destroying a joinable std::thread ends the program.
    if (loader_.joinable()) {
        loader_.join();
    }
}

void VideoDecoderLibrary::LoadInBackground() {
    // The thread stays joinable until the destructor, so a second call starts nothing.
    if (!loader_.joinable()) {
        loader_ = std::thread([this] { std::call_once(loaded_, [this] { Load(); }); });
    }
}

VideoDecoderLibrary& VideoDecoderLibrary::I() {
    static VideoDecoderLibrary library(Candidates());
    return library;
}

std::vector<std::filesystem::path> VideoDecoderLibrary::Candidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Beside the program (a build run in place), then in its prefix: a module is code, so it
    // is never looked for anywhere else, however the game was built or unpacked.
    if (!ec && !exe.empty()) {
        candidates.push_back(exe.parent_path() / MODULE_FILE);
        candidates.push_back(exe.parent_path().parent_path() / ORBRACE_MODULE_LIBDIR / "orbrace" /
                             MODULE_FILE);
    }
    return candidates;
}

void VideoDecoderLibrary::Load() {
    std::string tried;
    for (const std::filesystem::path& file : candidates_) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            tried += fmt::format("{}{} not found", tried.empty() ? "" : "; ", file.string());
            continue;
        }
        // Local symbols: libav's names stay out of the game's way. Lazy binding, as at the
        // start of a program: libav's libraries have thousands of functions a video never calls.
        void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module == nullptr) {
            // dlerror hands out its message once, so it is taken right after the failure.
            const char* error = dlerror();
            tried += fmt::format("{}{}", tried.empty() ? "" : "; ",
                                 error != nullptr ? error : file.string());
            continue;
        }
        factory_ = reinterpret_cast<Factory>(dlsym(module, FACTORY_SYMBOL));
        // The module stays open from here, since the factory and its decoders run code inside it.
        if (factory_ != nullptr) {
            return;
        }
        tried +=
            fmt::format("{}{} has no {}", tried.empty() ? "" : "; ", file.string(), FACTORY_SYMBOL);
        dlclose(module);
    }
    failure_ = fmt::format("video decoding is not available ({})",
                           tried.empty() ? "no module to try" : tried);
    Log::Warning("Videos cannot be played: {}", failure_);
}

Result<std::unique_ptr<VideoDecoder>> VideoDecoderLibrary::NewDecoder() {
    std::call_once(loaded_, [this] { Load(); });
    // call_once makes the loader thread's writes visible, so both members are read without a lock.
    if (factory_ == nullptr) {
        return Result<std::unique_ptr<VideoDecoder>>::Failure(failure_);
    }
    std::unique_ptr<VideoDecoder> decoder;
    factory_(decoder);
    return decoder;
}

}  // namespace orbrace
