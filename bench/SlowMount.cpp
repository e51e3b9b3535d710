#include "SlowMount.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* KPython = "/usr/bin/python3";
constexpr auto KMountWait = std::chrono::seconds(15);

std::string Script() {
    return std::string(VARNEL_BENCH_SOURCE_DIR) + "/slow-pass-through.py";
}

// True when the server has ended (reaping it).
bool Ended(pid_t Pid) {
    int Status = 0;
    return ::waitpid(Pid, &Status, WNOHANG) == Pid;
}

std::string Contents(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// An ordinary user unmounts through fusermount.
void UnmountAsUser(const std::string& Mount) {
    std::vector<std::string> Args = {"fusermount", "-u", "-z", Mount};
    std::vector<char*> Argv;
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    pid_t Pid;
    if (posix_spawnp(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) == 0)
        ::waitpid(Pid, nullptr, 0);
}

}  // namespace

TSlowMount::TSlowMount(const std::string& Source, const std::string& Mount, double DelayMs)
    : FMount(Mount), FLog(Mount + ".log") {
    struct stat St;
    if (::stat("/dev/fuse", &St) != 0) {
        FWhy = "no /dev/fuse here";
        return;
    }
    if (::access(KPython, X_OK) != 0) {
        FWhy = std::string(KPython) + " is missing (scripts/setup-deps.sh installs it)";
        return;
    }
    const std::string Check = std::string(KPython) + " -c 'import fusepy' 2>/dev/null";
    if (std::system(Check.c_str()) != 0) {
        FWhy = "Python's fusepy is missing (python3-fusepy; scripts/setup-deps.sh installs it)";
        return;
    }
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, FLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> Args = {KPython, Script(), Source, Mount, std::to_string(DelayMs)};
    std::vector<char*> Argv;
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    const int Error = posix_spawn(&FServer, KPython, &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error) {
        FServer = -1;
        FWhy = "cannot start the FUSE server";
        return;
    }
    const auto Deadline = std::chrono::steady_clock::now() + KMountWait;
    while (!IsMounted()) {
        if (Ended(FServer)) {
            FServer = -1;
            FWhy = "the FUSE server could not mount: " + Contents(FLog);
            return;
        }
        if (std::chrono::steady_clock::now() > Deadline) {
            FWhy = "the FUSE server did not mount within 15 s";
            Unmount();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FMounted = true;
}

TSlowMount::~TSlowMount() {
    Unmount();
    ::unlink(FLog.c_str());
}

bool TSlowMount::IsMounted() const {
    std::ifstream Mounts("/proc/self/mounts");
    std::string Line;
    while (std::getline(Mounts, Line)) {
        std::istringstream Fields(Line);
        std::string Device, Point;
        Fields >> Device >> Point;
        if (Device == "varnel-slow" && Point == FMount) return true;
    }
    return false;
}

// Unmounts (lazily when busy) and ends the server, which leaves once unmounted; one
// that does not is killed.
void TSlowMount::Unmount() {
    if (IsMounted() && ::umount2(FMount.c_str(), 0) != 0 &&
        ::umount2(FMount.c_str(), MNT_DETACH) != 0)
        UnmountAsUser(FMount);
    FMounted = false;
    if (FServer < 0) return;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Ended(FServer)) {
        if (std::chrono::steady_clock::now() > Deadline) {
            ::kill(FServer, SIGKILL);
            ::waitpid(FServer, nullptr, 0);
            if (IsMounted()) ::umount2(FMount.c_str(), MNT_DETACH);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FServer = -1;
}
