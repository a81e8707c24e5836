/*
 * Spawns a program with its standard output on a pipe, reads until the first-frame line arrives,
 * and turns that line into a time and a memory figure. The clock runs from just before the spawn
 * until the line has been read here. A started child is killed and reaped whether it reported or
 * not, and a missing report ends in an exception.
 */
#include "startup_run.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

// The caller's environment with the X11 platform forced: the benchmark itself runs
// offscreen.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*entry);
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    return env;
}

}  // namespace

StartupRun runToFirstFrame(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    // These strings own the bytes envp points to, so they must live until posix_spawn returns.
    std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits early shows up as end of file.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }

    std::string output;
    StartupRun run;
    bool reported = false;
    while (!reported) {
        pollfd fd{out[0], POLLIN, 0};
        // The 20 seconds limit one silent wait, not the whole run; other output starts them anew.
        if (poll(&fd, 1, 20000) <= 0) break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, std::size_t(n));
        const auto line = output.find("first-frame ");
        // The line may arrive in pieces, so the number is parsed once its newline is there; 12 is
        // the length of "first-frame ".
        if (line != std::string::npos && output.find('\n', line) != std::string::npos) {
            run.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            run.peakResidentKiB = std::stol(output.substr(line + 12));
            reported = true;
        }
    }
    close(out[0]);
    // What comes after the first frame is not measured; nor is it waited for.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!reported) throw std::runtime_error(program + " painted no frame; its output: " + output);
    return run;
}
