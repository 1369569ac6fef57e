#include "watched_child.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumikin::platform {
namespace {

constexpr const char* WATCHED_MARK = "LUMIKIN_WATCHED";
// Signals sent to end the program: passed on to the drawing process, and this process ends the
// same way once it has gone, so that whoever waits for the program's pid finds it all gone.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t watched_pid = 0;
volatile sig_atomic_t ending_signal = 0;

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
    return watched;
}

Result<ChildEnd> run_watched(const Command& command) {
    std::vector<char*> argv;
    for (const auto& a : command.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string program = command.program.string();
    // Set here, before the fork: the child may only make async-signal-safe calls until it execs.
    setenv(WATCHED_MARK, "1", 1);
    // The child reports a failed exec through this pipe; a successful one closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return Result<ChildEnd>::failure(system_error(errno));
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
    if (pid < 0) {
        const int why = errno;
        unsetenv(WATCHED_MARK);
        close(report[0]);
        close(report[1]);
        return Result<ChildEnd>::failure(system_error(why));
    }
    if (pid == 0) {
        close(report[0]);
        // The drawing process goes with this one, even when this one is killed outright; a parent
        // already gone by now would never send the signal.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        for (int signal : ENDING_SIGNALS) take_default_action(signal);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execv(program.c_str(), argv.data());
        const int why = errno;
        (void)!write(report[1], &why, sizeof why);
        _exit(127);
    }
    unsetenv(WATCHED_MARK);
    close(report[1]);
    int exec_error = 0;
    ssize_t got;
    while ((got = read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {}
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return Result<ChildEnd>::failure(system_error(errno));
    }
    watched_pid = 0;
    if (ending_signal) end_by(ending_signal);
    if (got == sizeof exec_error) return Result<ChildEnd>::failure(program + ": " + system_error(exec_error));
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = sigabbrev_np(signal);
        return ChildEnd{true, signal, name ? std::string("SIG") + name : std::string()};
    }
    return ChildEnd{false, WEXITSTATUS(status), ""};
}

// A shell's way of telling a signal's end; the watchdog never dumps a core of its own.
int exit_status_after(const ChildEnd& end) { return end.by_signal ? 128 + end.code : end.code; }

} // namespace lumikin::platform
