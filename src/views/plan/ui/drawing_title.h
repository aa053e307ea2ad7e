#pragma once
// The title label at the top-left corner of a drawing window ("Naslov načrta"): the graphic
// settings' title text and font (or the current object's name), with the kind of view appended when
// so chosen; shown exactly while the check is on.

#include "state/graphic_settings.h"

class QLabel;

namespace vl {

struct Workspace;

// Sets the label's text, font and colour and shows or hides it; returns its height in twips.
double ShowDrawingTitle(QLabel* ime, const Workspace& ws, ViewKind kind, bool shown);

} // namespace vl
