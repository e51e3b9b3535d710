#pragma once

// Ctrl-C and friends turn into an exception at the next check, so the temporary tree
// is still removed by its owner's destructor.
void InstallInterruptHandler();

// Throws std::runtime_error once SIGINT, SIGTERM or SIGHUP has arrived.
void ThrowIfInterrupted();
