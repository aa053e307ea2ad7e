#pragma once
// What the plan and the profile read of the extended profile when it drives them or shares a display
// mark with them. The extended profile implements it, and the plan and the profile find it among the
// top-level windows, so neither window folder needs the other's headers.

#include <string>

namespace vl {

class ExtendedDriver {
  public:
    virtual ~ExtendedDriver() = default;
    // Its link item for the plan ("Tloris - marioneta") or for the profile ("Profil - marioneta") is
    // checked.
    virtual bool DrivesView(bool profile) const = 0;
    // The direction of its view, which a driven plan or profile takes over.
    virtual double DriverDirection() const = 0;
    // "Označi izbrano vizuro" and the shot it marks (object, shot).
    virtual bool MarksSelection() const = 0;
    virtual int SelectedObject() const = 0;
    virtual int SelectedShot() const = 0;
    // A shared display mark switched in the plan or the profile.
    virtual void TakeSharedMark(const std::string& name, bool on) = 0;
};

} // namespace vl
