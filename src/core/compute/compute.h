#pragma once
// The object computation: turns the current object's shots into station numbers, tie lists,
// coordinates relative to the fixed station, misclosures, ranges and draw flags.

#include <string>

#include "core/model/ties.h"

namespace vl {

struct Workspace;

// The value of pi that every angle conversion of the computation uses. It is the value the program
// has always used; results that are compared exactly (tie statuses) depend on it.
inline constexpr double kComputePi = 3.14159265358979;

// The angle whose tangent is `ratio`, in degrees as the computation counts them (with its pi), held
// within -90..90. The arc tangent reaches the true pi / 2, which the computation's slightly smaller pi
// turns into a hair more than 90 degrees: a steep shot would be written "90.0000000000001", an
// inclination the computation refuses. Another value of pi serves a command that has always converted
// with its own (the dive shot's 3.14159), held within -90..90 by the same rule.
double ArcTanDegrees(double ratio, double pi = kComputePi);

struct ComputeOptions {
    // Keep the shot statuses and station numbers of the previous computation (the correction engine
    // asks for this after it has moved coordinates): validation and numbering are left out.
    bool keepStatuses = false;
    // Compute the passage wall points, which the views draw. A computation whose result is only read
    // for the stations' places may leave them out.
    bool wallPoints = true;
};

// Computes the object `ws.store.currentobject`.
void ComputeObject(Workspace& ws, const ComputeOptions& options = {});

// Carries out the manual placement groups `groups` (element 0 of a measures string) on the current
// object: each "{first|second}" moves the first named shot rigidly so that it closes exactly at its
// junction with the second, and refreshes the second status character of the ties around it.
// The measures string itself is not changed.
void ApplyManualMeasures(Workspace& ws, const std::string& groups);

} // namespace vl
