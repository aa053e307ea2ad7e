#pragma once
// "Zlij objekte": merges every checked object into one new, unsaved object whose shots are the
// shots of all of them in row order, and computes it. The source objects stay as they are.

namespace vl {

struct Workspace;

// Returns true when a merged object was made (it is then the current object). Refused, with a
// message, when the shots do not fit the shot capacity, when fewer than two objects are checked and
// when no row can be added (255 objects loaded); Cancel on the question changes nothing.
bool MergeObjects(Workspace& ws);

} // namespace vl
