#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Runs Job in a forked child and returns by how many bytes the child's resident set
// peaked above its level just before Job: the memory of Job alone, unaffected by what
// this process did before. The child trims the heap first and resets the kernel's peak
// mark (VmHWM) through /proc/self/clear_refs. nullopt when that is not possible or the
// job failed.
std::optional<std::int64_t> MeasurePeakGrowth(const std::function<void()>& Job);
