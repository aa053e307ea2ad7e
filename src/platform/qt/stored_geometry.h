#pragma once
// Window sizes read from the settings store, held to the screen before they are used. A damaged or
// hand-edited store once asked for a window of 1,000,000 twips (gigabytes of backing store, and a
// crash in a paint at 900,000,000); here a stored size is at most the screen's available area.

#include <QWidget>
#include <string>

namespace vl {

class SettingsStore;

// A window's width (`vertical` false) or height in twips stored under section/key: rounded, and held
// to minTwips..the available area of the primary screen; the default when the store has no such key.
// The store is not written: the window stores the size it has when it closes.
int StoredWindowTwips(const SettingsStore* settings, const std::string& section, const std::string& key,
                      int defaultTwips, bool vertical, int minTwips = 1);

// The largest width (`vertical` false) or height in twips of a window that, with a frame, still fits
// the primary screen's available area (a large number without a screen).
int AvailableTwips(bool vertical);

// Centres the window on the primary screen, then moves it onto the screen's available area as far as
// it fits there (its top-left corner always on it).
void CentreOnScreen(QWidget* window);

} // namespace vl
