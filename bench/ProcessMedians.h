#pragma once

// Medians of the benchmarks' samples.

#include <algorithm>
#include <vector>

#include "ExternalCommand.h"

inline double Median(std::vector<double> Values) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    const std::size_t Mid = Values.size() / 2;
    return Values.size() % 2 ? Values[Mid] : (Values[Mid - 1] + Values[Mid]) / 2;
}

// The median of one field (&TProcessTimes::WallMs, ...) of the runs of a program.
template <class TField>
double MedianOf(const std::vector<TProcessTimes>& Samples, TField Field) {
    std::vector<double> Values;
    for (const TProcessTimes& Times : Samples) Values.push_back(Times.*Field);
    return Median(Values);
}
