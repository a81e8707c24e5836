/*
 * Runs a private X server, session bus and, if asked, window manager for tests, starts programs in
 * it, and drives and observes them through command-line tools. startChild does the fork and exec
 * for two callers: runCommand, which collects a short command's output through pipes, and
 * Session::spawn, whose programs run on as a Process with their output in files. Session::start
 * builds env_ step by step (private directories, then DISPLAY, then the bus address), and later
 * commands depend on what it holds by then. Window, input and screenshot methods mostly go through
 * tool() and parse the text it returns; the waiting methods poll until a deadline. Failures during
 * start-up and launching are thrown as Error, while later queries return them in an Expected or
 * Status.
 */
#include "x11_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef KC_X11_SCREENSHOT_DIR
// A relative path, so without a build definition or KC_SCREENSHOT_DIR the pictures land under the
// directory the test was started in.
#define KC_X11_SCREENSHOT_DIR "test-screenshots"
#endif

extern char** environ;

namespace x11test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Which Debian package to install when a tool is missing.
const std::map<std::string, std::string>& packageOf() {
    // Serves two purposes: notFound() takes its install hint from here, and Session::start()
    // treats the keys as the list of programs that must be present. A new tool used by this code
    // belongs here too.
    static const std::map<std::string, std::string> m = {
        {"Xvfb", "xvfb"},          {"openbox", "openbox"},         {"xdotool", "xdotool"},
        {"wmctrl", "wmctrl"},      {"xwininfo", "x11-utils"},      {"xprop", "x11-utils"},
        {"import", "imagemagick"}, {"setxkbmap", "x11-xkb-utils"}, {"dbus-daemon", "dbus-daemon"},
    };
    return m;
}

// The result is for messages. Commands are executed from the argument vector itself, without a
// shell, so this quoting has no effect on what runs.
std::string quoteArgs(const std::vector<std::string>& argv) {
    std::string s;
    for (const auto& a : argv) {
        if (!s.empty()) s += ' ';
        bool plain = !a.empty() && a.find_first_of(" \t\"'\\$") == std::string::npos;
        s += plain ? a : "'" + a + "'";
    }
    return s;
}

// For a string of nothing but blanks the first erase removes everything; the second then gets npos
// + 1, which wraps to 0, and erases from the start of an already empty string.
std::string trim(std::string s) {
    const char* ws = " \t\r\n";
    s.erase(0, s.find_first_not_of(ws));
    s.erase(s.find_last_not_of(ws) + 1);
    return s;
}

// Keeps messages readable when a program floods its stderr.
std::string tail(const std::string& s, size_t n = 2000) {
    // The cut counts bytes: 2500 bytes become "..." plus the last 2000. The end is kept because
    // the final message before a failure is usually there.
    return s.size() <= n ? s : "..." + s.substr(s.size() - n);
}

// A file that is missing or empty gives an empty string, not an error. Callers read logs while the
// program may still be writing them, so the result is a snapshot.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts from the test's own environment and applies the changes: a value sets the variable,
// nullopt removes it. Entries split at the first '=', so "A=b=c" is A with the value "b=c". The
// map leaves one entry per name.
std::vector<std::string> buildEnv(const Env& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        std::string kv = *e;
        auto eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : changes) {
        if (v)
            vars[k] = *v;
        else
            vars.erase(k);
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
    return out;
}

// A name with a slash is taken as a path and is not searched for. Otherwise PATH comes from env if
// it has a value there, else from the test process; execve does no search of its own, so callers
// need the full path from here.
std::optional<std::string> findProgram(const std::string& name, const Env& env) {
    if (name.find('/') != std::string::npos) {
        if (access(name.c_str(), X_OK) == 0) return name;
        return std::nullopt;
    }
    std::string path;
    if (auto it = env.find("PATH"); it != env.end() && it->second)
        path = *it->second;
    else if (const char* p = getenv("PATH"))
        path = p;
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (dir.empty()) continue;
        std::string full = dir + "/" + name;
        // A directory can carry the execute bit too, hence the test for a regular file. stat
        // follows symbolic links, so a linked tool counts.
        struct stat st;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
            return full;
    }
    return std::nullopt;
}

std::string notFound(const std::string& name) {
    std::string msg = "cannot find the program '" + name + "' in PATH";
    if (auto it = packageOf().find(name); it != packageOf().end())
        msg += " (install the Debian package " + it->second + ")";
    return msg;
}

// fork + exec into a new process group that dies with us (PR_SET_PDEATHSIG), so a test killed
// by ctest's timeout leaves no server behind. keepFd becomes fd 3 in the child.
pid_t startChild(const std::string& exe, const std::vector<std::string>& argv,
                 const std::vector<std::string>& envStrings, int in, int out, int err, int keepFd,
                 std::string* error) {
    // Both arrays point into the caller's strings and are built before the fork, so the child has
    // nothing to allocate. After a fork in a threaded process another thread may have held the
    // allocator's lock, and the child could hang on it.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Tells a failed exec from a successful one. Both ends are close-on-exec: a successful execve
    // closes the child's write end and the parent reads 0 bytes, while a failed one sends its
    // errno through the pipe.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + strerror(errno);
        return -1;
    }
    // Out of the way of fds 0-3, which the child rewires.
    int reportW = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
    close(report[1]);
    // Taken before the fork so the child can compare it with getppid() and notice a parent that
    // died before the death signal was armed.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + strerror(errno);
        close(report[0]);
        close(reportW);
        return -1;
    }
    if (pid == 0) {
        // Parent and child both call setpgid, since either may run first. Whichever wins, the
        // group exists before anyone sends a signal to -pid.
        setpgid(0, 0);
        // Linux sends this signal when the thread that forked ends, not just the whole process, so
        // a program started from a short-lived thread would die with that thread.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        // The signal mask and ignored signals survive execve. Without this reset a program could
        // start with SIGTERM blocked or ignored, and terminate() would have to fall back on
        // SIGKILL.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) signal(s, SIG_DFL);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        int firstOther = 3;
        if (keepFd >= 0) {
            // dup2 onto the same number does nothing and would leave close-on-exec set, so in that
            // case the flag is cleared by hand. In the other branch dup2 itself yields a
            // descriptor without the flag.
            if (keepFd == 3)
                fcntl(3, F_SETFD, 0);
            else
                dup2(keepFd, 3);
            firstOther = 4;
        }
        // Other fds of the test process must not leak into servers that outlive a command.
        if (close_range(firstOther, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            // Runs when close_range fails, for instance on a kernel without it. Both ways mark the
            // descriptors instead of closing them, because reportW must stay open until execve has
            // succeeded or its errno has been written.
            for (int fd = firstOther; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        execve(exe.c_str(), args.data(), envp.data());
        int e = errno;
        ssize_t ignored = write(reportW, &e, sizeof e);
        (void)ignored;
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process; exit() would run and flush them a second time.
        _exit(127);
    }
    setpgid(pid, pid);
    // The parent must drop its write end before reading. Otherwise the read below would wait for
    // an end of file that its own descriptor holds back.
    close(reportW);
    int childErrno = 0;
    ssize_t n;
    do {
        n = read(report[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n > 0) {
        // The child that could not exec is collected here, so a return of -1 leaves no zombie and
        // no pid for the caller to look after.
        waitpid(pid, nullptr, 0);
        *error = "cannot run " + exe + ": " + strerror(childErrno);
        return -1;
    }
    return pid;
}

// Fills either the code or the signal, according to how the process ended.
ExitStatus fromWaitStatus(int ws) {
    ExitStatus st;
    if (WIFEXITED(ws)) {
        st.code = WEXITSTATUS(ws);
    } else if (WIFSIGNALED(ws)) {
        st.signal = WTERMSIG(ws);
    }
    return st;
}

std::optional<WindowId> parseId(const std::string& s) {
    std::string t = trim(s);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoul reports overflow through errno but does not clear it on success, so it is zeroed
    // first. Base 0 accepts decimal as well as 0x numbers: "0x1f" gives 31. Text after the number
    // is ignored; text without a leading number gives nullopt.
    errno = 0;
    unsigned long v = strtoul(t.c_str(), &end, 0);
    if (errno != 0 || end == t.c_str()) return std::nullopt;
    return v;
}

std::vector<WindowId> parseIds(const std::string& s) {
    std::vector<WindowId> ids;
    std::stringstream ss(s);
    std::string line;
    while (std::getline(ss, line))
        if (auto id = parseId(line)) ids.push_back(*id);
    return ids;
}

// xprop prints "NAME:  not found." for a property the window lacks.
bool xpropMissing(const std::string& out) {
    return out.find(":  not found.") != std::string::npos ||
           out.find("no such atom on any window") != std::string::npos;
}

// The part after "NAME = " (or "NAME(TYPE) = ").
std::string xpropValue(const std::string& out) {
    // For `WM_CLASS(STRING) = "a", "b"` the result is `"a", "b"`. Without " = " it is an empty
    // string, which the list readers turn into an empty list.
    auto eq = out.find(" = ");
    return eq == std::string::npos ? std::string() : trim(out.substr(eq + 3));
}

// Lets a window title be searched for literally: "a.b (1)" becomes "a\.b \(1\)".
std::string regexEscape(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos) r += '\\';
        r += c;
    }
    return r;
}

// Works byte by byte, so a slash or space becomes '_' and a non-ASCII letter usually becomes
// several. The cast matters: passing a negative char to isalnum is undefined.
std::string fileSafe(std::string s) {
    for (char& c : s)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) c = '_';
    return s;
}

}  // namespace

std::string hexId(WindowId w) {
    char buf[32];
    snprintf(buf, sizeof buf, "0x%lx", w);
    return buf;
}

std::string ExitStatus::describe() const {
    if (signal != 0)
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit code " + std::to_string(code);
}

// ---------------------------------------------------------------- commands

Expected<CommandResult> runCommand(const std::vector<std::string>& argv, const Env& env,
                                   Millis timeout) {
    // Runs a command to completion under one deadline that covers both reading its output and
    // waiting for its exit. A non-zero exit code still counts as a result here; tool() is what
    // turns it into an error.
    if (argv.empty()) return fail("runCommand: empty command");
    const std::string cmd = quoteArgs(argv);
    auto exe = findProgram(argv[0], env);
    if (!exe) return fail("`" + cmd + "`: " + notFound(argv[0]));

    int outp[2], errp[2];
    if (pipe2(outp, O_CLOEXEC) != 0) return fail("pipe: " + std::string(strerror(errno)));
    if (pipe2(errp, O_CLOEXEC) != 0) {
        close(outp[0]), close(outp[1]);
        return fail("pipe: " + std::string(strerror(errno)));
    }
    int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::string error;
    pid_t pid = startChild(*exe, argv, buildEnv(env), devnull, outp[1], errp[1], -1, &error);
    // The child has its own copies by now. If the parent kept the write ends, the pipes would
    // never report end of file and each command would run into its timeout.
    close(devnull);
    close(outp[1]);
    close(errp[1]);
    if (pid < 0) {
        close(outp[0]), close(errp[0]);
        return fail("`" + cmd + "`: " + error);
    }

    CommandResult r;
    const auto deadline = Clock::now() + timeout;
    pollfd fds[2] = {{outp[0], POLLIN, 0}, {errp[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    // Number of pipes not yet at end of file. Both are read in one loop because a program that
    // fills one pipe while the parent waits on the other would block. A finished pipe gets fd -1,
    // which poll skips.
    int open = 2;
    bool timedOut = false;
    char buf[65536];
    while (open > 0) {
        auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        int n = poll(fds, 2, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still in the pipe, so it leads to a read as well; the
            // pipe is closed when read returns 0 or fails with something other than EINTR.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);

    int ws = 0;
    // Closed pipes do not prove that the process has exited, so its status is polled against the
    // same deadline instead of being waited for without limit.
    while (!timedOut) {
        pid_t w = waitpid(pid, &ws, WNOHANG);
        if (w == pid) break;
        if (Clock::now() >= deadline) timedOut = true;
        std::this_thread::sleep_for(5ms);
    }
    if (timedOut) {
        // The negative pid addresses the whole group, so helpers the command started go with it.
        // The waitpid after it collects the command itself.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return fail("`" + cmd + "` did not finish within " + std::to_string(timeout.count()) +
                    " ms; stderr so far: " + tail(trim(r.err)));
    }
    r.status = fromWaitStatus(ws);
    return r;
}

// ---------------------------------------------------------------- Process

Process::~Process() {
    terminate();
}

void Process::reap(int waitStatus) {
    exit_ = fromWaitStatus(waitStatus);
}

bool Process::running() {
    // Once an exit status is recorded the answer stays false and the kernel is not asked again.
    if (exit_) return false;
    // WNOWAIT leaves a zombie, so the pid (and group id) cannot be reused before terminate().
    siginfo_t info{};
    // Failure means there is no such child to wait for; the program then counts as ended, with a
    // default status.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        exit_ = ExitStatus{};
        return false;
    }
    // With WNOHANG a zero si_pid means nothing has happened yet; info is zeroed above so that this
    // test can be relied on. For an ended child si_status holds the exit code after CLD_EXITED and
    // the signal number otherwise.
    if (info.si_pid == 0) return true;
    ExitStatus st;
    if (info.si_code == CLD_EXITED)
        st.code = info.si_status;
    else
        st.signal = info.si_status;
    exit_ = st;
    return false;
}

Expected<ExitStatus> Process::waitForExit(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    // The state is checked before the deadline, so a timeout of 0 ms still returns the status of a
    // program that has already ended. startWindowManager uses it that way.
    while (running()) {
        if (Clock::now() >= deadline)
            return fail(name_ + " (pid " + std::to_string(pid_) + ") still runs after " +
                        std::to_string(timeout.count()) + " ms; stderr: " + tail(stderrText()));
        std::this_thread::sleep_for(10ms);
    }
    return *exit_;
}

std::string Process::stdoutText() const {
    return readFile(outFile_);
}
std::string Process::stderrText() const {
    return readFile(errFile_);
}

Status Process::waitForOutput(const std::string& text, Millis timeout) {
    // Succeeds as soon as the text is anywhere in stdout so far, including output from before the
    // call. It gives up early when the program ends, since nothing more can be expected from it.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (stdoutText().find(text) != std::string::npos) return {};
        bool alive = running();
        // The program may have written the text and exited between the first read and the check of
        // running(), so the file is read once more before this counts as a failure.
        if (!alive && stdoutText().find(text) != std::string::npos) return {};
        if (!alive || Clock::now() >= deadline) {
            std::string state = alive ? "still running" : "ended: " + exit_->describe();
            return fail(name_ + " did not write \"" + text + "\" within " +
                        std::to_string(timeout.count()) + " ms (" + state + ")\n--- stdout:\n" +
                        tail(stdoutText()) + "\n--- stderr:\n" + tail(stderrText()));
        }
        std::this_thread::sleep_for(20ms);
    }
}

ExitStatus Process::terminate(Millis grace) {
    // Makes a second call harmless: pid_ is negative after the first one, and also when the
    // program could not be started. The destructor relies on this after an explicit terminate().
    if (pid_ <= 0) return exit_.value_or(ExitStatus{});
    if (running()) {
        kill(-pid_, SIGTERM);
        const auto deadline = Clock::now() + grace;
        while (running() && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    }
    // Whatever else the program started in its group goes too.
    kill(-pid_, SIGKILL);
    // The wait comes after both signals to the group. Until it, the zombie keeps the pid and group
    // id taken, so the kill above cannot reach an unrelated group. The status is stored just when
    // running() has not recorded one, as after the SIGKILL.
    int ws = 0;
    if (waitpid(pid_, &ws, 0) == pid_ && !exit_) reap(ws);
    // The number survives with its sign flipped, which lets reportForFailure still print it
    // through std::abs.
    pid_ = -pid_;  // reaped: never signal this number again
    return exit_.value_or(ExitStatus{});
}

// ---------------------------------------------------------------- Session

Session::Session(SessionOptions options) : options_(options) {
    // A constructor that throws gets no destructor call for its object, so servers already running
    // and the temporary directory must be cleared away here before the error goes on.
    try {
        start();
    } catch (...) {
        stop();
        throw;
    }
}

Session::~Session() {
    // An exception leaving a destructor would end the test program, so a failed report is dropped
    // and stop() still runs. The report has to come first: it needs the live display and the log
    // files that stop() deletes.
    try {
        if (::testing::Test::HasFailure() && xvfb_) reportForFailure();
    } catch (...) {
    }
    stop();
}

// What a person needs to see why a test failed: the screen and what the programs said.
void Session::reportForFailure() const {
    std::string text = "x11test: session " + display_;
    // Both steps are optional here: if no screenshot can be taken or saved, the report goes on
    // with the logs.
    if (auto shot = screenshot()) {
        if (auto path = saveScreenshot(*shot, "at-failure"))
            text += ", screen saved to " + path->string();
    }
    text += "\n--- openbox stderr:\n" + tail(wm_ ? wm_->stderrText() : "");
    for (const auto& p : launched_) {
        text += "\n--- " + p->name() + " (pid " + std::to_string(std::abs(p->pid())) +
                ") stderr:\n" + tail(p->stderrText());
    }
    fprintf(stderr, "%s\n", text.c_str());
}

// Ends things in reverse order of dependence: programs from last to first, then window manager,
// bus and X server, so that no program loses its display before it is told to quit. The directory
// goes last because it holds the logs. Copes with a half-finished start, where some pointers are
// null. References from launch() are invalid afterwards.
void Session::stop() {
    while (!launched_.empty()) {
        launched_.back()->terminate();
        launched_.pop_back();
    }
    if (wm_) wm_->terminate();
    if (bus_) bus_->terminate();
    if (xvfb_) xvfb_->terminate();
    wm_.reset();
    bus_.reset();
    xvfb_.reset();
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

std::unique_ptr<Process> Session::spawn(const std::string& path,
                                        const std::vector<std::string>& args, const Env& env,
                                        const std::string& label, int keepFd) {
    // Starts a long-running program with its output in <label>.out and <label>.err in the session
    // directory. Files, unlike pipes, cannot fill up and block the program while nobody reads
    // them. The same label used twice would truncate the earlier logs.
    auto exe = findProgram(path, env);
    if (!exe) throw Error(notFound(path));
    std::unique_ptr<Process> p(new Process);
    p->name_ = fs::path(path).filename().string();
    p->outFile_ = dir_ / (label + ".out");
    p->errFile_ = dir_ / (label + ".err");
    int out = ::open(p->outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = ::open(p->errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    p->pid_ = startChild(*exe, argv, buildEnv(env), in, out, err, keepFd, &error);
    close(out), close(err), close(in);
    // Throwing destroys p; its pid_ is -1, so terminate() returns at once and signals nothing.
    if (p->pid_ < 0) throw Error(error);
    return p;
}

// Starts a server that writes one line on fd 3 once it is ready, and returns that line.
std::string Session::spawnAndReadLine(std::unique_ptr<Process>& server, const std::string& path,
                                      const std::vector<std::string>& args,
                                      const std::string& what) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw Error(std::string("pipe: ") + strerror(errno));
    try {
        // The process is stored in the caller's member before its line is read. If reading fails
        // and this function throws, stop() can still find the server and end it.
        server = spawn(path, args, env_, path, ready[1]);
    } catch (...) {
        close(ready[0]), close(ready[1]);
        throw;
    }
    // With the parent's copy closed, the server holds the write end, and its exit shows up as a
    // read of 0 bytes instead of a wait for the full 20 s.
    close(ready[1]);
    std::string line;
    const auto deadline = Clock::now() + 20s;
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline in the loop condition is looked at
        // regularly.
        if (poll(&p, 1, 100) > 0) {
            char c[256];
            ssize_t n = read(ready[0], c, sizeof c);
            if (n <= 0) break;  // the server exited
            line.append(c, static_cast<size_t>(n));
        }
    }
    close(ready[0]);
    line = trim(line.substr(0, line.find('\n')));
    if (line.empty())
        throw Error(path + " did not report " + what + " within 20 s; its log:\n" +
                    tail(server->stderrText()));
    return line;
}

void Session::start() {
    // Missing tools are gathered first, so one run names them all instead of stopping at the
    // first.
    std::string missing;
    for (const auto& [tool, pkg] : packageOf())
        if (!findProgram(tool, {}))
            missing += "\n  " + tool + ": install the Debian package " + pkg;
    if (!missing.empty()) throw Error("the X11 test session needs these programs:" + missing);

    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kc-x11-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string itself, hence the writable data(). dir_ is set
    // only after it succeeds, so stop() cannot remove a directory this session did not create.
    if (!mkdtemp(tmpl.data())) throw Error("mkdtemp " + tmpl + ": " + strerror(errno));
    dir_ = tmpl;
    for (const char* sub : {"home", "config", "data", "cache", "state", "runtime"}) {
        fs::create_directory(dir_ / sub);
        // Set explicitly because create_directory is subject to the umask, and XDG_RUNTIME_DIR is
        // expected to be accessible to its owner alone.
        fs::permissions(dir_ / sub, fs::perms::owner_all, fs::perm_options::replace);
    }

    // A predictable environment: nothing from the desktop the tests may be started from.
    env_ = {
        {"HOME", (dir_ / "home").string()},
        {"XDG_CONFIG_HOME", (dir_ / "config").string()},
        {"XDG_DATA_HOME", (dir_ / "data").string()},
        {"XDG_CACHE_HOME", (dir_ / "cache").string()},
        {"XDG_STATE_HOME", (dir_ / "state").string()},
        {"XDG_RUNTIME_DIR", (dir_ / "runtime").string()},
        {"LANG", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_ACCESSIBILITY", "0"},
    };
    // nullopt makes buildEnv remove the variable, which differs from setting it to an empty
    // string.
    for (const char* unset : {"DISPLAY",
                              "LANGUAGE",
                              "DBUS_SESSION_BUS_ADDRESS",
                              "XAUTHORITY",
                              "WAYLAND_DISPLAY",
                              "SESSION_MANAGER",
                              "XDG_CURRENT_DESKTOP",
                              "XDG_SESSION_TYPE",
                              "XDG_SESSION_DESKTOP",
                              "DESKTOP_SESSION",
                              "KDE_FULL_SESSION",
                              "GNOME_DESKTOP_SESSION_ID",
                              "QT_SCALE_FACTOR",
                              "QT_SCREEN_SCALE_FACTORS",
                              "QT_FONT_DPI",
                              "QT_QPA_PLATFORMTHEME",
                              "QT_STYLE_OVERRIDE",
                              "QT_ENABLE_HIGHDPI_SCALING",
                              "QT_AUTO_SCREEN_SCALE_FACTOR",
                              "QT_IM_MODULE",
                              "XMODIFIERS",
                              "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        env_[unset] = std::nullopt;
    // LC_* variables take precedence over LANG, so any left over would override the C.UTF-8 set
    // above. The key is the part before '=': "LC_TIME=x" removes LC_TIME.
    for (char** e = environ; e && *e; ++e)
        if (strncmp(*e, "LC_", 3) == 0) env_[std::string(*e, strcspn(*e, "="))] = std::nullopt;

    // -displayfd: Xvfb picks a free display and writes its number, so sessions run in parallel.
    const std::string screen = std::to_string(options_.width) + "x" +
                               std::to_string(options_.height) + "x" +
                               std::to_string(options_.depth);
    // spawnAndReadLine passes its pipe on as fd 3, which is why the arguments name 3 here and in
    // --print-address=3 below. The three numbers have to agree.
    const std::string number =
        spawnAndReadLine(xvfb_, "Xvfb",
                         {"-displayfd", "3", "-screen", "0", screen, "-dpi",
                          std::to_string(options_.dpi), "-nolisten", "tcp", "-noreset"},
                         "a display");
    display_ = ":" + number;
    // From here on env_ leads to the new display. Tools and programs that talk to X cannot be
    // started before this line.
    env_["DISPLAY"] = display_;

    // A session bus of its own, as every desktop session has: without one, libdbus would
    // autolaunch a bus by forking the program that first asks for it (Qt's accessibility
    // bridge does), and a forked multi-threaded program can hang before it execs.
    const std::string bus = "unix:path=" + (dir_ / "runtime" / "bus").string();
    env_["DBUS_SESSION_BUS_ADDRESS"] = spawnAndReadLine(
        bus_, "dbus-daemon",
        {"--session", "--nofork", "--nopidfile", "--address=" + bus, "--print-address=3"},
        "its address");

    if (options_.windowManager) startWindowManager();

    // Cyrillic in the keymap (group 2): xdotool type then needs no keycode remapping per
    // character, which Qt reads back racily and then loses letters.
    if (auto r = tool({"setxkbmap", "-layout", "us,ru"}); !r) throw Error(r.error());
}

void Session::startWindowManager() {
    // The check window appears before openbox handles events: a window mapped in between can
    // stay unmapped for good. Its --startup command runs once the event loop is about to start.
    const fs::path ready = dir_ / "openbox-ready";
    // The command after --startup is split by openbox, so the path is quoted in case TMPDIR
    // contains a space.
    wm_ = spawn("openbox", {"--sm-disable", "--startup", "touch '" + ready.string() + "'"}, env_,
                "openbox");
    Status wmReady = waitFor(
        [&] {
            // A dead openbox also ends the wait, to avoid sitting out the 20 s. That makes a
            // successful wait ambiguous, so running() is checked first afterwards and the timeout
            // second.
            if (!wm_->running()) return true;
            if (!fs::exists(ready)) return false;
            auto r = runCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, env_, 5s);
            return r && r->out.find("window id #") != std::string::npos;
        },
        "openbox to take the screen", 20s);
    if (!wm_->running())
        throw Error("openbox exited (" + wm_->waitForExit(0ms)->describe() + "); its log:\n" +
                    tail(wm_->stderrText()));
    if (!wmReady) throw Error(wmReady.error() + "; its log:\n" + tail(wm_->stderrText()));
}

Process& Session::launch(const std::string& path, const std::vector<std::string>& args,
                         const Env& extraEnv) {
    // Works on a copy, so extraEnv applies to this program alone. Its entries win over the
    // session's, and one without a value removes the variable.
    Env env = env_;
    for (const auto& [k, v] : extraEnv) env[k] = v;
    // The counter keeps logs apart when one program is launched twice: "proc1-app" and
    // "proc2-app".
    const std::string label =
        "proc" + std::to_string(++launchCount_) + "-" + fileSafe(fs::path(path).filename());
    launched_.push_back(spawn(path, args, env, label));
    // The list stores pointers, so the returned reference stays valid when further programs are
    // launched. It ends with stop().
    return *launched_.back();
}

Expected<std::string> Session::tool(const std::vector<std::string>& argv, Millis timeout) const {
    // Turns a non-zero exit code or death by signal into an error carrying the end of stderr.
    // Commands for which a non-zero code is a normal answer, such as the window searches, call
    // runCommand instead.
    auto r = runCommand(argv, env_, timeout);
    if (!r) return fail(r.error());
    if (!r->status.normal() || r->status.code != 0)
        return fail("`" + quoteArgs(argv) + "` failed (" + r->status.describe() +
                    "): " + tail(trim(r->err)));
    return std::move(r->out);
}

// ---------------------------------------------------------------- windows

namespace {

// xdotool walks the window tree and gives up with BadWindow when a window vanishes
// under it, as windows of a program that is closing do: walk it again.
Expected<CommandResult> runWindowSearch(const std::vector<std::string>& argv, const Env& env) {
    for (int attempt = 0;; ++attempt) {
        // Five runs at most, with attempt going from 0 to 4. The fifth result is returned even if
        // it still mentions BadWindow, and the caller judges it by its exit code.
        auto r = runCommand(argv, env);
        if (!r || attempt == 4 || r->err.find("BadWindow") == std::string::npos) return r;
    }
}

}  // namespace

Expected<std::vector<WindowId>> Session::windowsOfPid(pid_t pid) const {
    std::vector<std::string> argv{"xdotool", "search", "--onlyvisible", "--pid",
                                  std::to_string(pid)};
    auto r = runWindowSearch(argv, env_);
    if (!r) return fail(r.error());
    // Exit code 1 with no output is xdotool's "nothing found".
    if (r->status.normal() &&
        (r->status.code == 0 || (r->status.code == 1 && trim(r->err).empty())))
        return parseIds(r->out);
    return fail("`" + quoteArgs(argv) + "` failed (" + r->status.describe() + "): " + trim(r->err));
}

Expected<std::vector<WindowId>> Session::windowsByName(const std::string& title, pid_t pid) const {
    // --all requires the pid and the name to match together; without it xdotool accepts windows
    // that meet either condition. A pid of 0 leaves the process open.
    std::vector<std::string> argv{"xdotool", "search", "--all", "--onlyvisible"};
    if (pid > 0) argv.insert(argv.end(), {"--pid", std::to_string(pid)});
    argv.insert(argv.end(), {"--name", "^" + regexEscape(title) + "$"});
    auto r = runWindowSearch(argv, env_);
    if (!r) return fail(r.error());
    // Exit code 1 with an empty stderr passes this test and ends as an empty list: no match is an
    // answer here, not an error.
    if (!r->status.normal() || (r->status.code != 0 && !trim(r->err).empty()) || r->status.code > 1)
        return fail("`" + quoteArgs(argv) + "` failed (" + r->status.describe() +
                    "): " + trim(r->err));
    // xdotool matches case-insensitively; keep exact titles only.
    std::vector<WindowId> exact;
    for (WindowId w : parseIds(r->out)) {
        auto name = windowName(w);
        // A window may close between the search and this query. Its name then comes back as an
        // error and it is left out.
        if (name && *name == title) exact.push_back(w);
    }
    return exact;
}

Expected<WindowId> Session::waitForWindow(const std::string& title, pid_t pid,
                                          Millis timeout) const {
    const auto deadline = Clock::now() + timeout;
    std::string lastError;
    for (;;) {
        auto ws = windowsByName(title, pid);
        if (ws && !ws->empty()) return ws->front();
        // A failed search does not end the wait, since windows may still be coming and going. The
        // latest error is kept for the final message.
        if (!ws) lastError = ws.error();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(50ms);
    }
    std::string msg = "no visible window titled \"" + title + "\"";
    if (pid > 0) msg += " of pid " + std::to_string(pid);
    msg += " appeared within " + std::to_string(timeout.count()) + " ms";
    if (!lastError.empty()) msg += "; last error: " + lastError;
    // An empty pattern matches any title, so a timeout message also shows which windows were there
    // instead.
    if (auto all = tool({"xdotool", "search", "--onlyvisible", "--name", ""})) {
        msg += "; visible windows:";
        for (WindowId w : parseIds(*all)) {
            auto name = windowName(w);
            msg += " " + hexId(w) + " \"" + (name ? *name : std::string("?")) + "\"";
        }
    }
    return fail(msg);
}

Expected<std::string> Session::windowName(WindowId w) const {
    auto out = tool({"xdotool", "getwindowname", std::to_string(w)});
    if (!out) return out;
    std::string s = *out;
    // Removes just the newline added by xdotool. Trimming would also take blanks that belong to
    // the title, and windowsByName compares titles exactly.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

Expected<WindowGeometry> Session::geometry(WindowId w) const {
    auto out = tool({"xwininfo", "-id", hexId(w)});
    if (!out) return fail(out.error());
    // Finds "key:" and returns the rest of that line: "Width: 800" gives "800". A missing key
    // gives nullopt, whose value() throws below; stoi throws on text that is not a number, and the
    // one catch turns both into an error.
    auto field = [&](const std::string& key) -> std::optional<std::string> {
        auto at = out->find(key + ":");
        if (at == std::string::npos) return std::nullopt;
        auto end = out->find('\n', at);
        return trim(out->substr(at + key.size() + 1, end - at - key.size() - 1));
    };
    WindowGeometry g;
    try {
        g.x = std::stoi(field("Absolute upper-left X").value());
        g.y = std::stoi(field("Absolute upper-left Y").value());
        g.width = std::stoi(field("Width").value());
        g.height = std::stoi(field("Height").value());
        g.mapState = field("Map State").value();
        g.overrideRedirect = field("Override Redirect State").value() == "yes";
    } catch (const std::exception&) {
        return fail("cannot read the output of `xwininfo -id " + hexId(w) + "`:\n" + *out);
    }
    return g;
}

Expected<std::optional<std::string>> Session::property(WindowId w, const std::string& name) const {
    auto out = tool({"xprop", "-id", hexId(w), name});
    if (!out) return fail(out.error());
    // Three outcomes to tell apart: an error when xprop fails, an empty optional when the window
    // lacks the property, and otherwise xprop's whole line, name and type included.
    if (xpropMissing(*out)) return std::optional<std::string>{};
    return std::optional<std::string>{trim(*out)};
}

Expected<std::vector<std::string>> Session::atoms(WindowId w, const std::string& name) const {
    // `_NET_WM_STATE = A, B` yields A and B. A missing property yields an empty list, so callers
    // cannot tell it from a property that is present but empty.
    auto out = tool({"xprop", "-notype", "-id", hexId(w), name});
    if (!out) return fail(out.error());
    std::vector<std::string> list;
    if (xpropMissing(*out)) return list;
    std::stringstream ss(xpropValue(*out));
    std::string item;
    while (std::getline(ss, item, ','))
        if (!trim(item).empty()) list.push_back(trim(item));
    return list;
}

Expected<std::vector<long>> Session::cardinals(WindowId w, const std::string& name) const {
    // 32c: plain decimal numbers instead of xprop's picture of an icon.
    auto out = tool({"xprop", "-notype", "-id", hexId(w), "-f", name, "32c", name}, 20s);
    if (!out) return fail(out.error());
    std::vector<long> list;
    if (xpropMissing(*out)) return list;
    const std::string v = xpropValue(*out);
    const char* p = v.c_str();
    while (*p) {
        char* end = nullptr;
        // Reads a number wherever one starts and steps over other characters one at a time. "2, 1,
        // 7" gives 2; the comma makes end equal p and is skipped; then 1 and 7 follow in the same
        // way.
        unsigned long n = strtoul(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        list.push_back(static_cast<long>(n));
        p = end;
    }
    return list;
}

Expected<std::vector<std::string>> Session::netWmState(WindowId w) const {
    return atoms(w, "_NET_WM_STATE");
}

Expected<std::vector<std::string>> Session::windowType(WindowId w) const {
    return atoms(w, "_NET_WM_WINDOW_TYPE");
}

Expected<std::vector<QImage>> Session::icons(WindowId w) const {
    auto data = cardinals(w, "_NET_WM_ICON");
    if (!data) return fail(data.error());
    std::vector<QImage> list;
    const auto& d = *data;
    size_t i = 0;
    // The property is a run of icons, each stored as width, height and then width * height ARGB
    // pixels. A 2 x 1 icon takes 4 entries: i goes from 0 to 2 past the header and to 4 past the
    // pixels, where the next icon begins.
    while (i + 2 <= d.size()) {
        const long width = d[i], height = d[i + 1];
        i += 2;
        // Checked before the image is created and filled, since the pixel loop reads d[i++]
        // without a bounds check of its own.
        if (width <= 0 || height <= 0 || i + size_t(width * height) > d.size())
            return fail("_NET_WM_ICON of " + hexId(w) + " is malformed at entry " +
                        std::to_string(list.size()));
        QImage img(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) img.setPixel(x, y, QRgb(d[i++]));
        list.push_back(img);
    }
    return list;
}

Expected<std::vector<QSize>> Session::iconSizes(WindowId w) const {
    auto list = icons(w);
    if (!list) return fail(list.error());
    std::vector<QSize> sizes;
    for (const QImage& img : *list) sizes.push_back(img.size());
    return sizes;
}

Expected<bool> Session::isOverrideRedirect(WindowId w) const {
    auto g = geometry(w);
    if (!g) return fail(g.error());
    return g->overrideRedirect;
}

Expected<WmClass> Session::wmClass(WindowId w) const {
    auto out = tool({"xprop", "-notype", "-id", hexId(w), "WM_CLASS"});
    if (!out) return fail(out.error());
    if (xpropMissing(*out)) return fail("window " + hexId(w) + " has no WM_CLASS");
    std::vector<std::string> parts;
    const std::string v = xpropValue(*out);
    // Reads the quoted strings by hand because a name may contain a comma or an escaped quote. The
    // inner loop stops on the closing quote and the outer ++i steps past it, so that quote is not
    // taken for the start of another string.
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '"') continue;
        std::string s;
        for (++i; i < v.size() && v[i] != '"'; ++i) {
            if (v[i] == '\\' && i + 1 < v.size()) ++i;
            s += v[i];
        }
        parts.push_back(s);
    }
    // WM_CLASS holds exactly two strings, the instance name and then the class name, and they are
    // returned in that order.
    if (parts.size() != 2) return fail("unexpected WM_CLASS of " + hexId(w) + ": " + v);
    return WmClass{parts[0], parts[1]};
}

Expected<WindowId> Session::focusedWindow() const {
    auto out = tool({"xdotool", "getwindowfocus"});
    if (!out) return fail(out.error());
    if (auto id = parseId(*out)) return *id;
    return fail("unexpected output of `xdotool getwindowfocus`: " + *out);
}

Expected<WindowId> Session::activeWindow() const {
    // Asks for the window the window manager has announced as active, so it needs a session with
    // one. focusedWindow() asks the X server for the keyboard focus instead, and the two can
    // differ.
    auto out = tool({"xdotool", "getactivewindow"});
    if (!out) return fail(out.error());
    if (auto id = parseId(*out)) return *id;
    return fail("unexpected output of `xdotool getactivewindow`: " + *out);
}

Status Session::activate(WindowId w) const {
    // --sync returns once the window is active. If that does not happen, the timeout of tool()
    // ends the command and the caller gets an error.
    auto out = tool({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    if (!out) return fail(out.error());
    return {};
}

// ---------------------------------------------------------------- input

Status Session::mouseMove(int x, int y) const {
    // --sync waits for the pointer to move, which it never does when it is there already.
    auto at = pointerPosition();
    if (at && *at == QPoint(x, y)) return {};
    auto out = tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
    if (!out) return fail(out.error());
    return {};
}

Status Session::mouseMoveInWindow(WindowId w, int x, int y) const {
    auto g = geometry(w);
    if (!g) return fail(g.error());
    // The position is read anew on each call, so a window that has moved is still hit. With the
    // window at (100, 50), the point (10, 20) becomes (110, 70) on the screen.
    return mouseMove(g->x + x, g->y + y);
}

Expected<QPoint> Session::pointerPosition() const {
    auto out = tool({"xdotool", "getmouselocation", "--shell"});
    if (!out) return fail(out.error());
    // Optionals, because 0 is a valid coordinate and must stay distinct from a line that did not
    // appear in the output.
    std::optional<int> x, y;
    std::stringstream ss(*out);
    std::string line;
    while (std::getline(ss, line)) {
        if (line.rfind("X=", 0) == 0) x = std::atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) y = std::atoi(line.c_str() + 2);
    }
    if (!x || !y) return fail("unexpected output of `xdotool getmouselocation`: " + *out);
    return QPoint(*x, *y);
}

Status Session::click(int button) const {
    // Clicks where the pointer is now, so move it first. X numbers the buttons 1 left, 2 middle, 3
    // right.
    auto out = tool({"xdotool", "click", std::to_string(button)});
    if (!out) return fail(out.error());
    return {};
}

Status Session::key(const std::string& keys, WindowId window) const {
    std::vector<std::string> argv{"xdotool", "key"};
    // Without a window the keys go to whatever has the focus, as from a real keyboard. With one,
    // xdotool sends synthetic events straight to it, which some programs ignore.
    if (window) argv.insert(argv.end(), {"--window", std::to_string(window)});
    // Blanks separate keys pressed one after another, while '+' joins a combination: "ctrl+a
    // Delete" becomes two arguments.
    std::stringstream ss(keys);
    std::string k;
    while (ss >> k) argv.push_back(k);
    auto out = tool(argv);
    if (!out) return fail(out.error());
    return {};
}

Status Session::type(const std::string& utf8) const {
    // Characters outside the us,ru keymap are typed by remapping a spare keycode each time;
    // the delay gives Qt time to read the mapping before xdotool takes it back.
    const Millis timeout = 10s + Millis(100 * utf8.size());
    // The time limit grows with the text at 100 ms per byte: 20 Cyrillic letters are 40 bytes,
    // giving 10 s + 4 s. The "--" keeps text that begins with a dash from being read as an option.
    auto out = tool({"xdotool", "type", "--delay", "50", "--", utf8}, timeout);
    if (!out) return fail(out.error());
    return {};
}

Status Session::closeWindow(WindowId w) const {
    // Asks through the window manager, as its close button does, so the program may prompt or
    // refuse. Success means the request was sent; wait separately for the window to go.
    auto out = tool({"wmctrl", "-i", "-c", hexId(w)});
    if (!out) return fail(out.error());
    return {};
}

// ---------------------------------------------------------------- waiting

Status Session::waitFor(const std::function<bool()>& pred, const std::string& what,
                        Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero timeout.
    // A slow condition is not interrupted and can overrun the deadline.
    while (!pred()) {
        if (Clock::now() >= deadline)
            return fail("timed out after " + std::to_string(timeout.count()) + " ms waiting for " +
                        what);
        std::this_thread::sleep_for(30ms);
    }
    return {};
}

Status Session::settle(std::optional<QRect> region, Millis timeout) const {
    const auto deadline = Clock::now() + timeout;
    QImage last;
    int equal = 0;
    for (;;) {
        auto shot = screenshot(region);
        if (!shot) return fail(shot.error());
        // Counts consecutive shots equal to the one before; two in a row, meaning three identical
        // pictures, count as settled. For shots A, B, B, B the counter goes 0, 0, 1, 2. Any change
        // sets it back to 0.
        equal = (!last.isNull() && *shot == last) ? equal + 1 : 0;
        if (equal >= 2) return {};
        last = std::move(*shot);
        if (Clock::now() >= deadline)
            return fail("the screen was still changing after " + std::to_string(timeout.count()) +
                        " ms");
        std::this_thread::sleep_for(60ms);
    }
}

Expected<QImage> Session::screenshotWhen(const std::function<bool(const QImage&)>& seen,
                                         std::optional<QRect> region, Millis timeout) const {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        auto shot = screenshot(region);
        // At the deadline the last shot is returned as a success even though seen() rejected it,
        // so the caller has to check the picture. A failed screenshot returns at once, before
        // seen() could touch it.
        if (!shot || seen(*shot) || Clock::now() >= deadline) return shot;
        std::this_thread::sleep_for(30ms);
    }
}

// ---------------------------------------------------------------- screenshots

Expected<QImage> Session::screenshot(std::optional<QRect> region) const {
    // Captures the whole screen each time, and region is cut out afterwards in screen coordinates.
    // Overlapping windows therefore appear as a person would see them.
    auto out = tool({"import", "-silent", "-window", "root", "-depth", "8", "ppm:-"}, 30s);
    if (!out) return fail(out.error());
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(out->data()), int(out->size()), "PPM"))
        return fail("cannot read the PPM written by `import` (" + std::to_string(out->size()) +
                    " bytes)");
    // One fixed pixel format lets settle() compare shots directly and gives the callers' pixel
    // checks the same layout each time.
    img = img.convertToFormat(QImage::Format_RGB32);
    if (region) img = img.copy(*region);
    return img;
}

fs::path Session::screenshotDir() {
    const char* env = getenv("KC_SCREENSHOT_DIR");
    return env && *env ? fs::path(env) : fs::path(KC_X11_SCREENSHOT_DIR);
}

Expected<fs::path> Session::saveScreenshot(const QImage& image, const std::string& name) const {
    // The running test supplies the prefix, as in "Suite.Test-at-failure.png"; outside a test it
    // is "session". Saving twice under one name within a test replaces the first picture.
    std::string prefix = "session";
    if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        prefix = std::string(info->test_suite_name()) + "." + info->name();
    const fs::path dir = screenshotDir();
    std::error_code ec;
    // The error code is left unread on purpose of flow: if the directory cannot be made, the save
    // below fails and reports the path.
    fs::create_directories(dir, ec);
    const fs::path path = dir / (fileSafe(prefix + "-" + name) + ".png");
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        return fail("cannot save a screenshot to " + path.string());
    return path;
}

}  // namespace x11test
