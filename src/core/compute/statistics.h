#pragma once
// The figures of the main window's statistics panel: seven rows for the current object and for all
// loaded objects, and the Gi-Ci-Pi factor of one object.
//
// The per-object sums (valid shots, stations, lengths, volume) walk every shot, so they are kept in
// a StatisticsCache: refreshing the panel after a key press in the object list then only compares a
// few per-object values and adds up 255 numbers. Whoever changes survey data invalidates the cache
// (the main window does so whenever a core routine asks for a refresh and on every activation); as
// a second guard an object's entry is recomputed when its shot count, status string or height
// range no longer match.

#include <array>
#include <string>
#include <vector>

namespace vl {

struct Workspace;
struct SurveyObject;

// Sums over the valid shots of one object.
struct ObjectFigures {
    long long shots = 0;    // valid shots, radial ones included
    long long stations = 0; // stations in use
    double length = 0;      // sum of lengths of valid shots that are not radial
    double horizontal = 0;  // sum of length x cos(inclination) of the same shots
    double volume = 0;      // rough volume of all valid shots
};

// Walks the shots of `o` once.
ObjectFigures ComputeObjectFigures(const SurveyObject& o);

// Volume of one shot from its from-end dimensions and its section and up/down switches; 0 when the
// switch record holds a code the rule does not know or is shorter than 21 bytes.
double ShotVolume(const SurveyObject& o, int shot);

class StatisticsCache {
  public:
    void Invalidate() { entries_.clear(); }
    const ObjectFigures& Get(const SurveyObject& o, int index);

  private:
    struct Entry {
        bool valid = false;
        int shotcount = -1;
        std::string shotstatus;
        double glomin = 0, glomax = 0;
        int tmin = 0, tmax = 0;
        ObjectFigures figures;
    };
    std::vector<Entry> entries_;
};

inline constexpr int kStatisticsRows = 7;

// The panel's texts: column of the current object and column of all objects, rows 1..7 at 0..6.
struct StatisticsTexts {
    std::array<std::string, kStatisticsRows> current, all;
    ObjectFigures currentFigures, allFigures;
    double currentHeight = 0, currentDepth = 0; // rows 5 and 6 of the current object
    double allHeight = 0, allDepth = 0;         // rows 5 and 6 of all objects
};

// Computes both columns for the current object (ws.store.currentobject) with the decimals and unit
// in force. `cache` may be null (everything is walked afresh).
StatisticsTexts ComputeStatistics(const Workspace& ws, StatisticsCache* cache = nullptr);

// The Gi-Ci-Pi factor of object `index`: the message text "Gi-Ci-Pi faktor:" CR LF CR LF
// "Gi * Ci * Pi  =  F" with two decimals. Logarithms whose argument is not positive give 0.
struct GiCiPi {
    double gi = 0, ci = 0, pi = 0, factor = 0;
};
GiCiPi ComputeGiCiPi(const SurveyObject& o);
std::string GiCiPiMessage(const GiCiPi& g);

} // namespace vl
