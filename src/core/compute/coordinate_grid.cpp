#include "core/compute/coordinate_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/compute/compute.h"
#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"

namespace vl {

namespace {

// A coordinate cell as the window leaves it: "." or "," as the decimal separator, 0 when it does not
// begin with a number.
double CoordinateValue(const CoordinateGridSource& grid, int row, int column) {
    text::NumberReadOptions options;
    options.commaIsPoint = true;
    return text::NumericValue(grid.CoordinateCell(row, column), options);
}

// The ends of row `row` into the shot: as the window shows them (the shot is derived from them),
// or, `shown` false, as the object is to hold them.
void TakeEnds(const CoordinateGridSource& grid, int row, Shot& s, bool shown) {
    double* const ends[6] = {&s.endx1, &s.endz1, &s.endy1, &s.endx2, &s.endz2, &s.endy2};
    const std::array<double, 3> offset = shown ? std::array<double, 3>{} : grid.EndOffset();
    for (int c = 0; c < 6; ++c) {
        const std::optional<double> own = shown ? std::nullopt : grid.UnwrittenEnd(row, c);
        *ends[c] = own ? *own : CoordinateValue(grid, row, c) - offset[static_cast<std::size_t>(c % 3)];
    }
}

// Whether the grid, written into the object, gives it the shots the computation aside was written
// with: the grid is the one they were written from, unchanged (the grid's word), and no row takes what
// the object's slot holds: a row without two different names whose shot is derived keeps the angles
// of the shot that was in its slot before.
bool WrittenAsAside(const CoordinateGridSource& grid, const ComputedAside& aside) {
    const SurveyObject& c = aside.object;
    if (c.shotcount() != grid.Rows() - 1) return false;
    for (int i = 1; i <= c.shotcount(); ++i) {
        const Shot& s = c.shot(i);
        if ((s.shotfrom.empty() || s.shotto.empty() || s.shotfrom == s.shotto) && !grid.PristineGeometry(i))
            return false;
    }
    return true;
}

} // namespace

void DeriveShotFromEnds(Shot& s, double declination) {
    const double dx = s.endx2 - s.endx1, dy = s.endy2 - s.endy1, dz = s.endz2 - s.endz1;
    s.shotlength = text::PlainNumber(std::sqrt(dx * dx + dy * dy + dz * dz));

    // Angles only for a connection between two different named stations; other rows keep theirs.
    if (s.shotfrom.empty() || s.shotto.empty() || s.shotfrom == s.shotto) return;
    const double h = std::sqrt(dx * dx + dz * dz);
    if (h != 0)
        s.shotinclination = text::PlainNumber(ArcTanDegrees(dy / h));
    else
        s.shotinclination = s.endy2 < s.endy1 ? "-90" : "90";
    // The azimuth is stored magnetic: the declination that the computation adds back is taken off,
    // and the result is not brought into 0..360 (-2 for a leg due north with declination 2). It is
    // the declination the computation adds: one beyond the survey range counts as 0 in both.
    const double d = UsableSurveyValue(declination);
    double azimuth;
    if (dx > 0)
        azimuth = 90 - ArcTanDegrees(dz / dx) - d;
    else if (dx < 0)
        azimuth = 270 - ArcTanDegrees(dz / dx) - d;
    else
        azimuth = (s.endz2 < s.endz1 ? 180 : 0) - d;
    // The validation accepts azimuths from -360 to 360 only. With a westerly (negative) declination
    // a leg just west of north would come out above 360 and be left out of the computation, so such
    // a value (and one below -360) is brought back by a whole turn; every other value stays as is.
    if (azimuth > 360 || azimuth < -360) azimuth = std::fmod(azimuth, 360.0);
    s.shotazimuth = text::PlainNumber(azimuth);
}

void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid, const ComputeOptions* options,
                         ComputedAside* keep) {
    SurveyStore& store = ws.store;
    const int j = store.currentobject;
    if (j < 1 || j > store.objectcount()) return;
    // One shot per connection row. The grid is the measure of the rows: the caller may have sized the
    // object only up to the shot capacity, which the copy below grows. A grid beyond the store's
    // limit is refused by the caller; only the rows within it are ever copied here.
    const int n = std::clamp(grid.Rows() - 1, 0, kMaxShots);
    if (store.object(j).shotcount() != n) store.object(j).SetShotCount(n);

    using F = CoordinateGridSource;
    // Text fields 1..11 of a connection and the shot field each one fills.
    static constexpr std::string Shot::*kTextFields[] = {
        nullptr,      &Shot::shotfrom, &Shot::shotto, &Shot::left1, &Shot::right1, &Shot::up1,
        &Shot::down1, &Shot::left2,    &Shot::right2, &Shot::up2,   &Shot::down2,  &Shot::shotnote,
    };

    // The capacity grows as a row-by-row copy would grow it (to the row's index + 100 at each row that
    // does not fit), but in one step: a step per 100 rows would shrink and regrow the object each time.
    if (n > store.shotcapacity()) {
        int capacity = store.shotcapacity();
        while (n > capacity) capacity += 101;
        store.SetShotCapacity(capacity);
        if (store.object(j).shotcount() < n) store.object(j).SetShotCount(n);
    }
    if (!options && !keep)
        if (ComputedAside* aside = grid.Aside(); aside && WrittenAsAside(grid, *aside) && TakeOverComputation(ws, *aside))
            return;
    std::array<int, F::kSwitches + 1> column{};
    for (int f = F::kFrom; f <= F::kSwitches; ++f) column[static_cast<std::size_t>(f)] = grid.Column(f);
    static const std::string kNoSwitches = EmptySwitchRecord();
    for (int i = 1; i <= n; ++i) {
        SurveyObject& obj = store.object(j);
        {
            Shot& s = obj.shot(i);
            for (int f = F::kFrom; f <= F::kNote; ++f) {
                // Whatever way a "_" reached a cell, it is stored as the blank the project file holds,
                // and a station name as the file gives it back.
                std::string cell = grid.Cell(i, column[static_cast<std::size_t>(f)]);
                s.*kTextFields[f] = f == F::kFrom || f == F::kTo ? StationNameAsFiled(std::move(cell))
                                                                 : UnderscoresAsBlanks(std::move(cell));
                // An object committed without a fixed station takes the first named from-station.
                if (f == F::kFrom && obj.fixt.empty()) obj.fixt = s.shotfrom;
            }
        }

        if (const std::string* stored = grid.StoredSwitchRecord(i))
            obj.shot(i).shotswitches = *stored;
        else if (const std::string switches = grid.Cell(i, column[F::kSwitches]); !switches.empty())
            ParseSwitchText(ws, i, switches);
        else
            obj.shot(i).shotswitches = kNoSwitches;

        Shot& s = store.object(j).shot(i);
        if (const CoordinateGridSource::StoredGeometry* kept = grid.PristineGeometry(i)) {
            s.shotlength = kept->length;
            s.shotazimuth = kept->azimuth;
            s.shotinclination = kept->inclination;
        } else {
            TakeEnds(grid, i, s, true);
            DeriveShotFromEnds(s, store.object(j).declination);
        }
        TakeEnds(grid, i, s, false);
        // Whatever shot the slot held before, the computation finds nothing of it.
        s.fromindex = s.toindex = 0;
        s.shotties.clear();
        s.drawflags = 0;
        ShotAsComputed(s);
    }

    if (keep)
        ComputeAside(ws, *keep);
    else
        ComputeObject(ws, options ? *options : ComputeOptions{});
}

} // namespace vl
