#include "ExternalCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "UniqueFd.h"

extern char** environ;

namespace {

[[noreturn]] void ThrowError(int Error, const std::string& What) {
    throw std::system_error(Error, std::generic_category(), What);
}

// posix_spawn's file actions, released when done.
class TFileActions {
  public:
    TFileActions() {
        if (const int Error = posix_spawn_file_actions_init(&FActions))
            ThrowError(Error, "spawn setup");
    }
    ~TFileActions() { posix_spawn_file_actions_destroy(&FActions); }
    TFileActions(const TFileActions&) = delete;
    TFileActions& operator=(const TFileActions&) = delete;

    void OutputToNull() {
        if (const int Error = posix_spawn_file_actions_addopen(&FActions, STDOUT_FILENO,
                                                               "/dev/null", O_WRONLY, 0))
            ThrowError(Error, "spawn setup");
    }
    void ErrorsToNull() {
        if (const int Error = posix_spawn_file_actions_addopen(&FActions, STDERR_FILENO,
                                                               "/dev/null", O_WRONLY, 0))
            ThrowError(Error, "spawn setup");
    }
    void OutputTo(int Fd) {
        if (const int Error = posix_spawn_file_actions_adddup2(&FActions, Fd, STDOUT_FILENO))
            ThrowError(Error, "spawn setup");
    }
    const posix_spawn_file_actions_t* Get() const { return &FActions; }

  private:
    posix_spawn_file_actions_t FActions;
};

// Starts the program; nullopt when it is not on PATH.
std::optional<pid_t> Spawn(const std::vector<std::string>& Argv, const TFileActions& Actions) {
    std::vector<std::string> Copy = Argv;  // posix_spawn wants mutable strings
    std::vector<char*> Pointers;
    for (std::string& Arg : Copy) Pointers.push_back(Arg.data());
    Pointers.push_back(nullptr);
    pid_t Pid = 0;
    const int Error =
        posix_spawnp(&Pid, Pointers[0], Actions.Get(), nullptr, Pointers.data(), environ);
    if (Error == ENOENT) return std::nullopt;
    if (Error) ThrowError(Error, "spawn " + Argv[0]);
    return Pid;
}

int WaitFor(pid_t Pid) {
    int Status = 0;
    while (::waitpid(Pid, &Status, 0) < 0)
        if (errno != EINTR) ThrowError(errno, "waitpid");
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

std::size_t CountLines(int Fd) {
    std::size_t Lines = 0;
    char Buffer[64 * 1024];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got == 0) return Lines;
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) ThrowError(errno, "read pipe");
        Lines += static_cast<std::size_t>(std::count(Buffer, Buffer + Got, '\n'));
    }
}

// A started program whose standard output comes through a pipe.
struct TPipedChild {
    pid_t Pid;
    TUniqueFd Output;  // the read end
};

std::optional<TPipedChild> SpawnPiped(const std::vector<std::string>& Argv,
                                      bool DiscardErrors = false) {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) != 0) ThrowError(errno, "pipe");
    TUniqueFd ReadEnd(Ends[0]);
    TUniqueFd WriteEnd(Ends[1]);
    TFileActions Actions;
    Actions.OutputTo(WriteEnd.Get());
    if (DiscardErrors) Actions.ErrorsToNull();
    const auto Pid = Spawn(Argv, Actions);
    if (!Pid) return std::nullopt;
    // Our write end closes on return: the child holds the only one, so reading ends
    // when it exits.
    return TPipedChild{*Pid, std::move(ReadEnd)};
}

}  // namespace

std::optional<int> RunDiscardingOutput(const std::vector<std::string>& Argv) {
    TFileActions Actions;
    Actions.OutputToNull();
    const auto Pid = Spawn(Argv, Actions);
    if (!Pid) return std::nullopt;
    return WaitFor(*Pid);
}

std::optional<std::size_t> CountOutputLines(const std::vector<std::string>& Argv) {
    auto Child = SpawnPiped(Argv);
    if (!Child) return std::nullopt;
    const std::size_t Lines = CountLines(Child->Output.Get());
    WaitFor(Child->Pid);
    return Lines;
}

TProcessTimes RunTimed(const std::vector<std::string>& Argv, bool DiscardErrors) {
    TFileActions Actions;
    Actions.OutputToNull();
    if (DiscardErrors) Actions.ErrorsToNull();
    const auto Start = std::chrono::steady_clock::now();
    const auto Pid = Spawn(Argv, Actions);
    if (!Pid) ThrowError(ENOENT, "spawn " + Argv[0]);
    int Status = 0;
    struct rusage Usage {};
    while (::wait4(*Pid, &Status, 0, &Usage) < 0)
        if (errno != EINTR) ThrowError(errno, "wait4");
    const auto Ms = [](const struct timeval& Time) {
        return static_cast<double>(Time.tv_sec) * 1e3 + static_cast<double>(Time.tv_usec) / 1e3;
    };
    TProcessTimes Times;
    Times.WallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    Times.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    Times.UserMs = Ms(Usage.ru_utime);
    Times.SystemMs = Ms(Usage.ru_stime);
    return Times;
}

std::string CaptureOutput(const std::vector<std::string>& Argv, bool DiscardErrors) {
    auto Child = SpawnPiped(Argv, DiscardErrors);
    if (!Child) ThrowError(ENOENT, "spawn " + Argv[0]);
    std::string Output;
    char Buffer[64 * 1024];
    for (;;) {
        const ssize_t Got = ::read(Child->Output.Get(), Buffer, sizeof Buffer);
        if (Got == 0) break;
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) ThrowError(errno, "read pipe");
        Output.append(Buffer, static_cast<std::size_t>(Got));
    }
    WaitFor(Child->Pid);
    return Output;
}
