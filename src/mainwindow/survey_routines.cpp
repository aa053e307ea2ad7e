/*
 * Forwards the dispatcher's survey routines to the free functions that do the work, keeping no
 * state of its own.
 */
#include "mainwindow/survey_routines.h"

#include <vector>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/compute/room_list.h"
#include "core/compute/walls.h"
#include "core/files/project_commands.h"
#include "core/model/switches.h"
#include "core/workspace.h"

namespace vl {

void ProgramSurveyRoutines::ComputeObject(Workspace& ws) {
    // Without the vl:: the name would find this member first and the call would recurse without
    // end.
    vl::ComputeObject(ws);
}

void ProgramSurveyRoutines::ParseSwitchText(Workspace& ws, int shot, const std::string& text) {
    vl::ParseSwitchText(ws, shot, text);
}

void ProgramSurveyRoutines::CompileRoomList(Workspace& ws) {
    vl::CompileRoomList(ws);
}

void ProgramSurveyRoutines::ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid) {
    vl::ApplyCoordinateGrid(ws, grid);
}

void ProgramSurveyRoutines::ComputePassageWallPoints(Workspace& ws, int object) {
    // The braces matter: for object 5 they make a list holding 5, where parentheses would make
    // five zeros.
    vl::ComputePassageWallPoints(ws, std::vector<int>{object});
}

bool ProgramSurveyRoutines::NewObject(Workspace& ws) {
    return ObjNew(ws);
}

void ProgramSurveyRoutines::SaveCurrentObject(Workspace& ws) {
    ObjSave(ws);
}

void ProgramSurveyRoutines::OpenFile(Workspace& ws, const std::string& path) {
    // An empty path ends here, with the workspace unchanged.
    if (!path.empty()) ObjOpen(ws, path);
}

} // namespace vl
