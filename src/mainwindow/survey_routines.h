#pragma once
// The dispatcher's survey routines as the program runs them: the computation, the switch codec, the
// room list, the coordinate-grid copy, the passage-wall points and the object commands.

#include "mainwindow/dispatcher.h"

namespace vl {

class ProgramSurveyRoutines : public SurveyRoutines {
  public:
    void ComputeObject(Workspace& ws) override;
    void ParseSwitchText(Workspace& ws, int shot, const std::string& text) override;
    void CompileRoomList(Workspace& ws) override;
    void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid) override;
    void ComputePassageWallPoints(Workspace& ws, int object) override;
    bool NewObject(Workspace& ws) override;
    void SaveCurrentObject(Workspace& ws) override;
    void OpenFile(Workspace& ws, const std::string& path) override;
};

} // namespace vl
