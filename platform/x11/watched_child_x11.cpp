#include "watched_child.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumikin::platform {
namespace {

constexpr const char* WATCHED_MARK = "LUMIKIN_WATCHED";
constexpr const char* AFTER_CRASH_MARK = "LUMIKIN_AFTER_CRASH";
// The descriptor the watched process says it is alive on.
constexpr const char* HEARTBEAT_MARK = "LUMIKIN_HEARTBEAT_FD";
// Signals sent to end the program: passed on to the drawing process, and this process ends the
// same way once it has gone, so that whoever waits for the program's pid finds it all gone.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t watched_pid = 0;
volatile sig_atomic_t ending_signal = 0;
int heartbeat_fd = -1;         // in the watched process
bool after_crash_mark = false; // in the watched process

void pass_on(int signal) {
    ending_signal = signal;
    if (watched_pid > 0) kill(pid_t(watched_pid), signal);
}

sigset_t ending_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ENDING_SIGNALS) sigaddset(&set, signal);
    return set;
}

void take_default_action(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void catch_ending_signals() {
    struct sigaction action {};
    action.sa_handler = pass_on;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : ENDING_SIGNALS) sigaction(signal, &action, nullptr);
}

// Ends this process as the signal would have, had it not been passed on.
[[noreturn]] void end_by(int signal) {
    take_default_action(signal);
    const sigset_t set = ending_set();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

std::string system_error(int number) { return std::strerror(number); }

timespec timespec_of(Clock::duration span) {
    using namespace std::chrono;
    const Clock::duration left = std::max(span, Clock::duration::zero());
    const auto whole = duration_cast<seconds>(left);
    return {time_t(whole.count()), long(duration_cast<nanoseconds>(left - whole).count())};
}

// Ending signals are held back while it lives, and let through only while this process waits, so
// that one arriving at any moment cuts the next wait short rather than coming just before it.
struct EndingSignalsHeld {
    EndingSignalsHeld() {
        const sigset_t ending = ending_set();
        sigprocmask(SIG_BLOCK, &ending, &open);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &open, nullptr); }
    sigset_t open;
};

ChildEnd end_from_status(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = sigabbrev_np(signal);
        return ChildEnd{true, signal, name ? std::string("SIG") + name : std::string(), false};
    }
    return ChildEnd{false, WEXITSTATUS(status), "", false};
}

class WatchedRun final : public ChildRun {
public:
    WatchedRun(pid_t pid, int ended, int words) : pid_(pid), ended_(ended), words_(words) {}
    ~WatchedRun() override {
        close(ended_);
        if (words_ >= 0) close(words_);
    }
    WatchedRun(const WatchedRun&) = delete;
    WatchedRun& operator=(const WatchedRun&) = delete;

    Result<ChildNews> wait(Clock::duration longest) override {
        EndingSignalsHeld held;
        if (ending_signal) end_after_it(ending_signal);
        pollfd fds[2] = {{ended_, POLLIN, 0}, {words_, POLLIN, 0}}; // a closed one (-1) is skipped
        const timespec timeout = timespec_of(longest);
        const int ready = ppoll(fds, 2, &timeout, &held.open);
        if (ready < 0) {
            if (errno == EINTR) return ChildNews{}; // an ending signal, answered at the next wait
            return Result<ChildNews>::failure(system_error(errno));
        }
        if (fds[0].revents) {
            Result<ChildEnd> end = reap();
            if (!end) return Result<ChildNews>::failure(end.error());
            return ChildNews{ChildNews::Kind::End, end.value()};
        }
        if (fds[1].revents) return ChildNews{read_words() ? ChildNews::Kind::Word : ChildNews::Kind::Nothing, {}};
        return ChildNews{};
    }

    Result<ChildEnd> kill() override {
        ::kill(pid_, SIGKILL);
        return reap();
    }

private:
    // True when something was said; at the other end's close, stops listening.
    bool read_words() {
        char said[64];
        bool heard = false;
        for (;;) {
            const ssize_t got = read(words_, said, sizeof said);
            if (got > 0) {
                heard = true;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) {
                close(words_);
                words_ = -1;
            }
            return heard;
        }
    }

    Result<ChildEnd> reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return Result<ChildEnd>::failure(system_error(errno));
        }
        watched_pid = 0;
        if (ending_signal) end_by(ending_signal);
        return end_from_status(status);
    }

    // The signal went on to the drawing process; waits for it to go, killing one that does not.
    [[noreturn]] void end_after_it(int signal) {
        const Instant deadline = awake_clock() + ENDING_GRACE;
        pollfd fd{ended_, POLLIN, 0};
        for (Instant now = awake_clock(); now < deadline && fd.revents == 0; now = awake_clock()) {
            const timespec timeout = timespec_of(deadline - now);
            if (ppoll(&fd, 1, &timeout, nullptr) < 0 && errno != EINTR) break;
        }
        if (fd.revents == 0) ::kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        watched_pid = 0;
        end_by(signal);
    }

    pid_t pid_;
    int ended_; // readable once the process has ended
    int words_; // the heartbeat's receiving end
};

} // namespace

Command own_command(int argc, char** argv) {
    Command command{"/proc/self/exe", {}};
    std::error_code error;
    if (auto file = std::filesystem::read_symlink("/proc/self/exe", error); !error) command.program = file;
    for (int i = 0; i < argc; ++i) command.arguments.emplace_back(argv[i]);
    if (command.arguments.empty()) command.arguments.push_back(command.program.string());
    return command;
}

bool take_watched_mark() {
    const char* mark = std::getenv(WATCHED_MARK);
    const bool watched = mark && std::strcmp(mark, "1") == 0;
    unsetenv(WATCHED_MARK);
    const char* after_crash = std::getenv(AFTER_CRASH_MARK);
    after_crash_mark = watched && after_crash && std::strcmp(after_crash, "1") == 0;
    unsetenv(AFTER_CRASH_MARK);
    const char* heartbeat = std::getenv(HEARTBEAT_MARK);
    if (watched && heartbeat) {
        char* rest = nullptr;
        const long fd = std::strtol(heartbeat, &rest, 10);
        // Kept from what this process starts in turn.
        if (*heartbeat && !*rest && fd > 2 && fd < 65536 && fcntl(int(fd), F_SETFD, FD_CLOEXEC) == 0)
            heartbeat_fd = int(fd);
    }
    unsetenv(HEARTBEAT_MARK);
    return watched;
}

bool started_after_crash() { return after_crash_mark; }

void tell_watchdog_alive() {
    // Never waits: a watchdog that has not read the last words yet needs no more.
    if (heartbeat_fd >= 0) (void)!send(heartbeat_fd, "", 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

Result<std::unique_ptr<ChildRun>> start_watched(const Command& command, bool after_crash) {
    using Started = Result<std::unique_ptr<ChildRun>>;
    std::vector<char*> argv;
    for (const auto& a : command.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string program = command.program.string();
    // The child reports a failed exec through this pipe; a successful one closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return Started::failure(system_error(errno));
    // A socket rather than a pipe: a word sent after this process has gone is no signal to the sender.
    int words[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, words) != 0) {
        const int why = errno;
        close(report[0]);
        close(report[1]);
        return Started::failure(system_error(why));
    }
    // Set here, before the fork: the child may only make async-signal-safe calls until it execs.
    setenv(WATCHED_MARK, "1", 1);
    if (after_crash) setenv(AFTER_CRASH_MARK, "1", 1);
    setenv(HEARTBEAT_MARK, std::to_string(words[1]).c_str(), 1);
    catch_ending_signals();
    // Held back over the fork, so that one arriving meanwhile finds the drawing process to pass to.
    const sigset_t ending = ending_set();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ending, &before);
    if (ending_signal) end_by(ending_signal); // came while the last one was being answered
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid > 0) watched_pid = pid;
    if (pid != 0) sigprocmask(SIG_SETMASK, &before, nullptr);
    if (pid == 0) {
        close(report[0]);
        close(words[0]);
        // The drawing process goes with this one, even when this one is killed outright; a parent
        // already gone by now would never send the signal.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        fcntl(words[1], F_SETFD, 0);
        for (int signal : ENDING_SIGNALS) take_default_action(signal);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execv(program.c_str(), argv.data());
        const int why = errno;
        (void)!write(report[1], &why, sizeof why);
        _exit(127);
    }
    const int fork_error = errno;
    unsetenv(WATCHED_MARK);
    unsetenv(AFTER_CRASH_MARK);
    unsetenv(HEARTBEAT_MARK);
    close(report[1]);
    close(words[1]);
    if (pid < 0) {
        close(report[0]);
        close(words[0]);
        return Started::failure(system_error(fork_error));
    }
    int exec_error = 0;
    ssize_t got;
    while ((got = read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {}
    close(report[0]);
    const int ended = got == sizeof exec_error ? -1 : int(syscall(SYS_pidfd_open, pid, 0));
    const int open_error = errno;
    if (ended < 0) {
        close(words[0]);
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        watched_pid = 0;
        if (ending_signal) end_by(ending_signal);
        return Started::failure(got == sizeof exec_error ? program + ": " + system_error(exec_error)
                                                         : system_error(open_error));
    }
    return std::unique_ptr<ChildRun>(std::make_unique<WatchedRun>(pid, ended, words[0]));
}

void pause_before_restart(Clock::duration pause) {
    EndingSignalsHeld held;
    const Instant until = awake_clock() + pause;
    for (Instant now = awake_clock(); !ending_signal && now < until; now = awake_clock()) {
        const timespec timeout = timespec_of(until - now);
        ppoll(nullptr, 0, &timeout, &held.open);
    }
    if (ending_signal) end_by(ending_signal);
}

// The monotonic clock does not count time suspended.
Instant awake_clock() { return Clock::now(); }

// A shell's way of telling a signal's end; the watchdog never dumps a core of its own.
int exit_status_after(const ChildEnd& end) { return end.by_signal ? 128 + end.code : end.code; }

} // namespace lumikin::platform
