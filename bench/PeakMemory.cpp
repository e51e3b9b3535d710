#include "PeakMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "UniqueFd.h"

namespace {

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes; -1 when missing.
std::int64_t StatusField(const char* Field) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    const std::size_t Length = std::strlen(Field);
    while (std::getline(Status, Line))
        if (Line.compare(0, Length, Field) == 0 && Line.size() > Length && Line[Length] == ':')
            return std::stoll(Line.substr(Length + 1)) * 1024;
    return -1;
}

bool ResetPeakMark() {
    std::ofstream ClearRefs("/proc/self/clear_refs");
    ClearRefs << "5";
    ClearRefs.flush();
    return static_cast<bool>(ClearRefs);
}

// Freed blocks from earlier work would be reused without raising the resident set,
// hiding the job's real need: hand them back to the kernel first.
std::int64_t MeasureHere(const std::function<void()>& Job) {
    malloc_trim(0);
    if (!ResetPeakMark()) return -1;
    const std::int64_t Before = StatusField("VmRSS");
    Job();
    const std::int64_t Peak = StatusField("VmHWM");
    return Before < 0 || Peak < 0 ? -1 : Peak - Before;
}

[[noreturn]] void RunChild(int ResultFd, const std::function<void()>& Job) {
    std::int64_t Growth = -1;
    try {
        Growth = MeasureHere(Job);
    } catch (...) {
    }
    const bool Sent = ::write(ResultFd, &Growth, sizeof Growth) == sizeof Growth;
    // _exit: the parent's buffers and destructors (the temporary folder!) are not ours.
    ::_exit(Sent ? 0 : 1);
}

}  // namespace

std::optional<std::int64_t> MeasurePeakGrowth(const std::function<void()>& Job) {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    TUniqueFd ReadEnd(Ends[0]);
    TUniqueFd WriteEnd(Ends[1]);
    const pid_t Pid = ::fork();
    if (Pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (Pid == 0) RunChild(WriteEnd.Get(), Job);
    WriteEnd.Reset();
    std::int64_t Growth = -1;
    const bool Got = ::read(ReadEnd.Get(), &Growth, sizeof Growth) == sizeof Growth;
    int Status = 0;
    while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    if (!Got || Growth < 0) return std::nullopt;
    return Growth;
}
