#include "simulate/SimulateCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "race_types/PlayerType.h"
#include "replay/ReplayWriter.h"
#include "simulate/RaceSimulator.h"
#include "simulate/SimulateOptions.h"
#include "simulate/SimulationReport.h"

namespace orbrace {

namespace {

RaceSetup SetupOf(const SimulateOptions& options) {
    // One per process: a worker parses the files once for all the races it runs.
    return {options.panels, options.marathonLevel, options.executable,
            std::make_shared<ParsedFiles>(), options.track};
}

// Prints race lines to `out` in race order as soon as every earlier race is in, with a
// progress bar below them on a terminal (and nothing of it otherwise).
class Progress {
public:
    Progress(const std::vector<int>& races, FILE* out)
        : results_(races.size()), out_(out), bar_(isatty(fileno(out)) == 1) {
        for (size_t i = 0; i < races.size(); ++i) {
            slotOf_[races[i]] = i;
        }
        Draw();
    }

    void Add(RaceResult result) {
        const size_t index = slotOf_.at(result.race);
        results_[index] = std::move(result);
        ++done_;
        ClearBar();
        while (printed_ < results_.size() && results_[printed_]) {
            std::fprintf(out_, "%s\n", SimulationReport::RaceLine(*results_[printed_]).c_str());
            ++printed_;
        }
        Draw();
    }

    void Finish() {
        ClearBar();
        std::fflush(out_);
    }

    std::vector<RaceResult> Results() const {
        std::vector<RaceResult> all;
        for (const auto& r : results_) {
            if (r) {
                all.push_back(*r);
            }
        }
        return all;
    }

private:
    void ClearBar() {
        if (bar_) {
            std::fprintf(out_, "\r\033[K");
        }
    }

    void Draw() {
        if (!bar_) {
            return;
        }
        constexpr size_t WIDTH = 40;
        const size_t filled = results_.empty() ? WIDTH : WIDTH * done_ / results_.size();
        std::fprintf(out_, "[%s%s] %zu/%zu races", std::string(filled, '#').c_str(),
                     std::string(WIDTH - filled, ' ').c_str(), done_, results_.size());
        std::fflush(out_);
    }

    std::vector<std::optional<RaceResult>> results_;
    std::map<int, size_t> slotOf_;
    size_t done_ = 0;
    size_t printed_ = 0;
    FILE* out_;
    bool bar_;
};

// One worker process: race numbers go in on its stdin, result lines come out of its stdout.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    std::string pending;
    int racesInFlight = 0;
};

int WorkerLoop(const SimulateOptions& options);

// A worker is a fork of this process, not a fresh start of the program: it starts in about a
// millisecond instead of loading the game's libraries again, and nothing of a race has run
// here yet, so it begins from the same state as `simulate --worker` would.
std::optional<Worker> StartWorker(const SimulateOptions& options,
                                  const std::vector<Worker>& started) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return std::nullopt;
    }
    // Whatever this process still holds for stdout would come out of the worker too.
    std::fflush(stdout);
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        // The earlier workers' pipe ends would keep their inputs open past the parent's close.
        for (const Worker& other : started) {
            close(other.toWorker);
            close(other.fromWorker);
        }
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(input[1]);
        close(output[0]);
        const int code = WorkerLoop(options);
        std::cout.flush();
        // Not exit(): the parent's exit handlers and static objects are the parent's to run.
        _exit(code);
    }
    close(input[0]);
    close(output[1]);
    if (pid < 0) {
        close(input[1]);
        close(output[0]);
        return std::nullopt;
    }
    return Worker{pid, input[1], output[0], "", 0};
}

bool SendRace(Worker& worker, int race) {
    const std::string line = std::to_string(race) + "\n";
    if (write(worker.toWorker, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return false;
    }
    ++worker.racesInFlight;
    return true;
}

void CloseInput(Worker& worker) {
    if (worker.toWorker >= 0) {
        close(worker.toWorker);
        worker.toWorker = -1;
    }
}

// Hands races out one at a time, so that a worker that drew short races takes more.
bool RunOnWorkers(const SimulateOptions& options, Progress& progress) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<Worker> workers;
    const std::vector<int> races = options.RacesToRun();
    const int total = static_cast<int>(races.size());
    const int count = std::min(options.jobs, total);
    for (int i = 0; i < count; ++i) {
        auto worker = StartWorker(options, workers);
        if (!worker) {
            Log::Error("Could not start a simulation worker");
            break;
        }
        workers.push_back(std::move(*worker));
    }
    int next = 0;
    bool ok = !workers.empty();
    // One race at a time: a race takes tens of milliseconds and its result comes back in
    // microseconds, while a second race queued on a worker can end up as the last race of
    // the run, with the other workers idle.
    for (Worker& w : workers) {
        if (next < total) {
            ok = SendRace(w, races[static_cast<size_t>(next++)]) && ok;
        }
        if (next >= total) {
            CloseInput(w);
        }
    }
    int received = 0;
    while (ok && received < total) {
        std::vector<pollfd> fds;
        bool anyOpen = false;
        for (const Worker& w : workers) {
            fds.push_back({w.fromWorker, POLLIN, 0});
            anyOpen = anyOpen || w.fromWorker >= 0;
        }
        if (!anyOpen) {
            Log::Error("Every simulation worker stopped with races still to run");
            ok = false;
            break;
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        for (size_t i = 0; i < workers.size() && ok; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            Worker& w = workers[i];
            char buffer[4096];
            const ssize_t got = read(w.fromWorker, buffer, sizeof buffer);
            if (got <= 0) {
                close(w.fromWorker);
                w.fromWorker = -1;
                if (w.racesInFlight > 0) {
                    Log::Error("A simulation worker stopped before its race was done");
                    ok = false;
                }
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(got));
            for (size_t end = w.pending.find('\n'); end != std::string::npos;
                 end = w.pending.find('\n')) {
                const std::string line = w.pending.substr(0, end);
                w.pending.erase(0, end + 1);
                try {
                    RaceResult result = RaceResult::FromJson(nlohmann::json::parse(line));
                    if (!result.failure.empty()) {
                        // The other workers' races are stopped unreported: one line says it.
                        Log::Error("{}", result.failure);
                        ok = false;
                        break;
                    }
                    progress.Add(std::move(result));
                } catch (const std::exception& e) {
                    Log::Error("A simulation worker sent a line that is no result: {}", e.what());
                    ok = false;
                    break;
                }
                --w.racesInFlight;
                ++received;
                if (next < total) {
                    ok = SendRace(w, races[static_cast<size_t>(next++)]) && ok;
                }
                if (next >= total) {
                    CloseInput(w);
                }
            }
        }
    }
    for (Worker& w : workers) {
        CloseInput(w);
        if (!ok) {
            kill(w.pid, SIGTERM);
        }
        if (w.fromWorker >= 0) {
            close(w.fromWorker);
        }
        int status = 0;
        waitpid(w.pid, &status, 0);
    }
    return ok;
}

// "-" is standard output. False when any of it could not be written, the close included.
bool WriteJson(const nlohmann::json& results, const std::string& path) {
    const std::string text = results.dump(2) + '\n';
    if (path == "-") {
        std::cout << text << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::ofstream file(path, std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

// The race, its replay written when asked: a replay that cannot be written fails the race,
// as a run asked for replays must not end with some missing.
RaceResult RunRace(const RaceSetup& setup, const SimulateOptions& options, int race) {
    if (options.replaysDir.empty()) {
        return RaceSimulator::Run(setup, race, options.seed);
    }
    Replay replay;
    RaceResult result = RaceSimulator::Run(setup, race, options.seed, &replay);
    const std::filesystem::path file =
        std::filesystem::path(options.replaysDir) / fmt::format("race-{:06}.replay", race);
    if (const Status written = ReplayWriter::Write(replay, file);
        !written && result.failure.empty()) {
        result.failure = written.ErrorMessage();
    }
    return result;
}

int WorkerLoop(const SimulateOptions& options) {
    const RaceSetup setup = SetupOf(options);
    std::string line;
    while (std::getline(std::cin, line)) {
        int race = 0;
        try {
            race = std::stoi(line);
        } catch (const std::exception&) {
            return 2;
        }
        const RaceResult result = RunRace(setup, options, race);
        std::cout << result.ToJson().dump() << '\n' << std::flush;
    }
    return 0;
}

}  // namespace

int SimulateCommand::Main(const std::string& executable,
                          const std::vector<std::string>& arguments) {
    auto parsed = SimulateOptions::Parse(executable, arguments);
    if (auto* exit = std::get_if<SimulateOptions::Exit>(&parsed)) {
        return exit->code;
    }
    const SimulateOptions& options = std::get<SimulateOptions>(parsed);
    // The races' own log lines (scene loads, winners) would drown the report.
    Log::SetLevel(Log::Level::Warning);
    if (options.worker) {
        return WorkerLoop(options);
    }

    if (!RaceSimulator::CheckScene(SetupOf(options))) {
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    // With the results on stdout, the text for a reader goes to stderr.
    FILE* text = options.JsonToStandardOutput() ? stderr : stdout;
    const std::vector<int> races = options.RacesToRun();
    Progress progress(races, text);
    bool ok = true;
    if (options.jobs == 1 || races.empty()) {
        const RaceSetup setup = SetupOf(options);
        for (size_t i = 0; i < races.size() && ok; ++i) {
            RaceResult result = RunRace(setup, options, races[i]);
            if (!result.failure.empty()) {
                Log::Error("{}", result.failure);
                ok = false;
            } else {
                progress.Add(std::move(result));
            }
        }
    } else {
        ok = RunOnWorkers(options, progress);
    }
    progress.Finish();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!ok) {
        return 1;
    }
    const SimulationReport report(progress.Results(), wall);
    std::fprintf(text, "\n%s\n%s\n", report.Table().c_str(), report.FinalLine().c_str());
    std::fflush(text);
    if (!options.jsonPath.empty() && !WriteJson(report.ToJson(options), options.jsonPath)) {
        Log::Error("Could not write the results to {}", options.jsonPath);
        return 1;
    }
    return 0;
}

}  // namespace orbrace
