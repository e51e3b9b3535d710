#include "Interrupt.h"

#include <csignal>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t GInterrupted = 0;

void OnSignal(int) {
    GInterrupted = 1;
}

}  // namespace

void InstallInterruptHandler() {
    struct sigaction Action {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    // Restart system calls: the walks must not see EINTR, the checks are enough.
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(Signal, &Action, nullptr);
}

void ThrowIfInterrupted() {
    if (GInterrupted) throw std::runtime_error("interrupted");
}
