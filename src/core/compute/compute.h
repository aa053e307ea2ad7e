#pragma once
// The object computation: turns the current object's shots into station numbers, tie lists,
// coordinates relative to the fixed station, misclosures, ranges and draw flags.

namespace vl {

struct Workspace;

struct ComputeOptions {
    // Keep the shot statuses and station numbers of the previous computation (the correction engine
    // asks for this after it has moved coordinates): validation and numbering are left out.
    bool keepStatuses = false;
};

// Computes the object `ws.store.currentobject`.
void ComputeObject(Workspace& ws, const ComputeOptions& options = {});

} // namespace vl
