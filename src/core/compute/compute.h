#pragma once
// The object computation: turns the current object's shots into station numbers, tie lists,
// coordinates relative to the fixed station, misclosures, ranges and draw flags.

#include <string>
#include <vector>

#include "core/model/survey.h"
#include "core/model/ties.h"
#include "core/text/letters.h"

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
    // The reports the computation has to show are kept here instead of shown.
    std::vector<std::string>* reports = nullptr;
};

// Computes the object `ws.store.currentobject`.
void ComputeObject(Workspace& ws, const ComputeOptions& options = {});

// The texts of a shot as the computation reads them: a radial to-station "*" named after its
// from-station, the switch record at its full length. The computation makes them so first.
void ShotAsComputed(Shot& shot);

// What the computation reads of an object beyond its shots.
struct ComputationValues {
    std::string objectname, fixt, ukrep;
    int fixshot = 0;
    double declination = 0;
    bool drawobject = false;
    bool operator==(const ComputationValues&) const = default;
};
ComputationValues ComputationValuesOf(const SurveyObject& o);

// A computation of an object made aside (in a workspace of its own, before the object itself holds
// what it is made of), kept for the object to take over instead of computing the same again.
struct ComputedAside {
    SurveyObject object;              // as computed, without passage walls
    ComputationValues before;         // what the computation read of it beyond its shots
    std::vector<std::string> reports; // what it had to show, in order
    bool reload = false;              // it asked the views to be built again
    text::Letters letters;            // of its reports
    bool taken = false;               // an object took it over
};

// Computes the current object as ComputeObject does without passage walls, and keeps into `aside`
// what it read; the caller moves the object into `aside.object`.
void ComputeAside(Workspace& ws, ComputedAside& aside);

// The current object, about to hold the very shots `aside` was computed of (the caller knows them to
// be written from what the aside's were written from, unchanged), takes the computation over where
// it is the one a computation here would make: its values are the ones the aside read, the same
// letters are in force, no live puppet edit is running, and the computation took a shot. It takes
// the computed shots and values, and what the computation does beyond the object is done (the
// reports shown, the views' reload, the passage walls, the statistics). Taken once; false, with
// nothing changed, where it is not that computation.
bool TakeOverComputation(Workspace& ws, ComputedAside& aside);

// Carries out the manual placement groups `groups` (element 0 of a measures string) on the current
// object: each "{first|second}" moves the first named shot rigidly so that it closes exactly at its
// junction with the second, and refreshes the second status character of the ties around it.
// The measures string itself is not changed.
void ApplyManualMeasures(Workspace& ws, const std::string& groups);

} // namespace vl
