#pragma once
// Passage-wall points: the four vertices of the passage cross-section at both ends of every shot,
// built from the shot's passage dimensions, its direction and its computed end coordinates.

#include <string>
#include <vector>

namespace vl {

struct Workspace;

// Computes the wall points (wallax1 .. walldz2) and bit 128 of drawflags for every shot of each
// object named in `objects`: one character per object, the character's code being the object's index
// (1..255). Indexes that name no loaded object are skipped. The wall mode and cross-section shape come
// from ws.graphics; shot switch records (positions 1, 20, 21) override them per shot.
void ComputePassageWallPoints(Workspace& ws, const std::string& objects);

// The same for a list of object indexes.
void ComputePassageWallPoints(Workspace& ws, const std::vector<int>& objects);

// The same for every loaded object, 1..objectcount in ascending order.
void ComputeAllPassageWallPoints(Workspace& ws);

} // namespace vl
