// The Workspace-level form of the switch parser. It lives above the survey store (which must not
// see the Workspace) and is declared beside the record parser in core/model/switches.h.
#include "core/model/switches.h"

#include "core/model/survey.h"
#include "core/workspace.h"

namespace vl {

void ParseSwitchText(Workspace& ws, int shot, const std::string& text) {
    const int j = ws.store.currentobject;
    if (j < 1 || j > ws.store.objectcount()) return;
    SurveyObject& o = ws.store.object(j);
    if (shot < 1 || shot > o.shotcount()) return;
    o.shot(shot).shotswitches = ParseSwitchText(text);
}

} // namespace vl
