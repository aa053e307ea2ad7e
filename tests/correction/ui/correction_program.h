// What the correction window tests share: small saved objects written from rows of shots and opened
// through the main window's open dialog, and closing the correction windows without a question.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/main.h"
#include "platform/scripted.h"
#include "support/program_windows.h"

namespace vl::testing {

struct ShotRow {
    const char *from, *to, *length, *azimuth, *inclination;
};

// OTHER: one shot due east. LOOPA: a small loop whose last shot misses its start.
inline constexpr ShotRow kOtherRows[] = {{"A", "B", "10", "90", "0"}};
inline constexpr ShotRow kLoopaRows[] = {
    {"L0", "L1", "10", "0", "0"}, {"L1", "L2", "10", "90", "0"}, {"L2", "L0", "14.3", "226", "0"}};
// A square loop A-B-C-D-A of 10 m legs whose last leg misses A by a little, and a tail D-E.
inline constexpr ShotRow kSquareLoopRows[] = {{"A", "B", "10", "0", "0"},
                                              {"B", "C", "10", "90", "0"},
                                              {"C", "D", "10", "180", "0"},
                                              {"D", "A", "10.2", "271", "0"},
                                              {"D", "E", "5", "135", "-10"}};

// Drags a selection rectangle in the correction window (Shift adds, Ctrl removes) around the projected
// from- or to-end of shot k of object `object`, or around the whole view when k is 0.
inline void SelectAround(Korekcija& w, int object, int k, bool fromEnd, bool add) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (k == 0) {
        x0 = y0 = 1;
        x1 = w.view.width - 1, y1 = w.view.height - 1;
    } else {
        const CorrectionProjector proj(w.view);
        for (const CorrectionSceneShot& s : w.scene.shots)
            if (s.shot == k && s.object == object) {
                const CanvasPoint p = fromEnd ? proj(s.e1, s.u1, s.n1) : proj(s.e2, s.u2, s.n2);
                x0 = p.x - 90, y0 = p.y - 90, x1 = p.x + 90, y1 = p.y + 90;
            }
    }
    w.Form_MouseDown(1, add ? 1 : 2, x0, y0);
    w.Form_MouseMove(1, add ? 1 : 2, x1, y1);
    w.Form_MouseUp(1, 0, x1, y1);
}

inline std::string ObjectPath(ProgramWindows& pw, const char* file) {
    return pw.dir.filePath(QString::fromLatin1(file) + QStringLiteral(".kvx")).toStdString();
}

// The first shot's azimuth as the project file at `path` holds it.
inline std::string AzimuthInFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    SurveyObject read;
    if (!files::ReadProjectText(std::string(std::istreambuf_iterator<char>(in), {}), read).ok ||
        read.shotcount() < 1)
        return "(unreadable)";
    return read.shot(1).shotazimuth;
}

// Opens the project file at `path` through the open dialog.
inline void OpenObjectFile(ProgramWindows& pw, const std::string& path) {
    FileDialogResult r;
    r.paths = {path};
    pw.dialogs.results.push_back(r);
    pw.main->Item("objopen")->trigger();
}

// Writes a project file of the rows (the fixed station is the first row's from-station, at `fix` on
// every axis; the file is named after the code unless `file` is given) and opens it: a saved object.
template <std::size_t N>
void OpenRowsObject(ProgramWindows& pw, const char* id, const char* name, const char* fix, const ShotRow (&rows)[N],
                    const char* file = nullptr) {
    SurveyObject o;
    o.objectid = id;
    o.objectname = name;
    o.fixt = rows[0].from;
    o.fixx = o.fixy = o.fixz = fix;
    o.SetShotCount(static_cast<int>(N));
    for (std::size_t r = 0; r < N; ++r) {
        Shot& s = o.shot(static_cast<int>(r + 1));
        s.shotfrom = rows[r].from, s.shotto = rows[r].to, s.shotlength = rows[r].length;
        s.shotazimuth = rows[r].azimuth, s.shotinclination = rows[r].inclination;
        s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    }
    const std::string path = ObjectPath(pw, file ? file : id);
    std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
    OpenObjectFile(pw, path);
}

// Closes the correction window and its dialogs without "Potrdim spremembe?".
inline void CloseCorrectionWindows(ProgramWindows& pw) {
    pw.ws.correctionWindowTag = "finito";
    for (const char* name : {"korekcija", "korek", "kortocka", "dis"})
        if (QWidget* w = pw.main->Window(name)) delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vl::testing
