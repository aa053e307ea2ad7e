/*
 * Copies the end points, length, azimuth and inclination of an object's shots into a backup and
 * puts them back on request. The backup also carries the object's id and shot count, and a restore
 * goes ahead only while both still match.
 */
#include "mainwindow/geometry_backup.h"

#include "core/model/survey.h"
#include "core/text/number.h"

namespace vl {

void WriteGeometryBackup(GeometryBackup& backup, const SurveyObject& object) {
    const int n = object.shotcount();
    backup.vizure = text::IntText(n);
    backup.objectid = object.objectid;
    backup.records.clear();
    backup.records.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const Shot& s = object.shot(k);
        backup.records.push_back({s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2, s.shotlength,
                                  s.shotazimuth, s.shotinclination});
    }
}

bool BackupMatches(const GeometryBackup& backup, const SurveyObject& object) {
    // Comparing the size of records too keeps the index k - 1 of the restore inside the vector.
    return backup.exists() && backup.objectid == object.objectid &&
           backup.ShotCountText() == text::IntText(object.shotcount()) &&
           backup.records.size() == static_cast<std::size_t>(object.shotcount());
}

bool RestoreGeometryBackup(const GeometryBackup& backup, SurveyObject& object) {
    // Tested before the first write, so a refused restore leaves the object untouched.
    if (!BackupMatches(backup, object)) return false;
    for (int k = 1; k <= object.shotcount(); ++k) {
        // Shots count from 1 and records from 0: shot 1 takes records[0].
        const ShotGeometry& g = backup.records[static_cast<std::size_t>(k - 1)];
        Shot& s = object.shot(k);
        s.endx1 = g.endx1;
        s.endy1 = g.endy1;
        s.endz1 = g.endz1;
        s.endx2 = g.endx2;
        s.endy2 = g.endy2;
        s.endz2 = g.endz2;
        s.shotlength = g.shotlength;
        s.shotazimuth = g.shotazimuth;
        s.shotinclination = g.shotinclination;
    }
    return true;
}

} // namespace vl
