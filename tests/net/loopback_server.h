/*
 * Runs a Node script as a child process and reads one JSON line from its output, which gives the
 * ports and the CA file that tests connect with. The constructor returns only after that line, so
 * a finished object has its ports filled in. A second pipe is held open until the destructor, and
 * its closing tells the child to end.
 */
#pragma once
// Starts tests/net/fixture-server.mjs for the life of a test suite and tells where it listens.
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lumikin::testing {

class LoopbackServer {
public:
    LoopbackServer() {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The server ends when this pipe closes, so a test that crashes leaves no server behind.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        // Without this the child would hold the write end of its own stdin and never see it close.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        std::string script = LUMIKIN_SOURCE_DIR "/tests/net/fixture-server.mjs";
        std::string folder = LUMIKIN_TEST_CA_DIR;
        char* argv[] = {const_cast<char*>("node"), script.data(), folder.data(), nullptr};
        const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy closed, the read below ends if the child dies before writing its line;
        // otherwise it would block for good.
        close(out[1]);
        close(in[0]);
        lifeline_ = in[1];
        if (spawned != 0) throw std::runtime_error("cannot start node");
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // Told not to throw, parse gives a discarded value for an empty or broken line, which then
        // fails is_object().
        const auto ready = nlohmann::json::parse(line, nullptr, false);
        if (!ready.is_object()) throw std::runtime_error("the fixture server did not start: " + line);
        port = ready.at("port").get<int>();
        other_port = ready.at("otherPort").get<int>();
        plain_port = ready.at("plainPort").get<int>();
        ca_file = ready.at("ca").get<std::string>();
    }
    ~LoopbackServer() {
        close(lifeline_);
        kill(pid_, SIGTERM);
        // Reaps the child, so that no zombie is left.
        waitpid(pid_, nullptr, 0);
    }
    // A copy would close the same descriptor and signal the same process a second time.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "https://localhost:" + std::to_string(port) + path; }
    std::string other_url(const std::string& path) const {
        return "https://localhost:" + std::to_string(other_port) + path;
    }

    int port = 0, other_port = 0, plain_port = 0;
    std::string ca_file;

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;
};

// A loopback port that nothing listens on: bound, read back and let go.
inline int closed_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // sin_port stays 0, which makes bind pick a free port; getsockname then reads back which one.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

} // namespace lumikin::testing
