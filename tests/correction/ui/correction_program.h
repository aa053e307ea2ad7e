// What the correction window tests share: small saved objects written from rows of shots and opened
// through the main window's open dialog, and closing the correction windows without a question.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files/project_format.h"
#include "core/workspace.h"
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
