#include "entry/shot_transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"

namespace vl::entry {

namespace {
void Order(int& r1, int& r2, const ShotGrid& grid) {
    if (r1 > r2) std::swap(r1, r2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, grid.RowCount());
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // One pass from left to right: replaced text is not looked at again.
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t f = s.find(from, pos);
        if (f == std::string::npos) break;
        out.append(s, pos, f - pos);
        out += to;
        pos = f + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

// The dive shot has always turned its arc tangent into degrees with this pi, not the computation's;
// the inclinations it writes (-17.45762 for a depth difference of 3 on 10) are read against it.
constexpr double kDiveShotPi = 3.14159;

// The decimals of a number as the program writes it (its 15 significant digits): "2.25" two,
// "1E-05" five, "1200" none.
int ShownDecimals(double v) {
    const std::string t = text::PlainNumber(v);
    const std::size_t e = t.find('E');
    const std::size_t point = t.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(std::min(e, t.size()) - point - 1);
    if (e != std::string::npos) decimals -= static_cast<int>(NumVal(t.substr(e + 1)));
    return std::max(decimals, 0);
}

// The difference of two depths in the digits typed: binary fractions carry "-2.2 - -1.2" a hair
// beyond 1, which would make a vertical shot longer than its length.
double DepthDifference(double from, double to) {
    return text::RoundHalfEven(to - from, std::max(ShownDecimals(from), ShownDecimals(to)));
}

} // namespace

std::string ReversedAzimuth(const std::string& text, int decimals) {
    // A number too large to be held has no reverse: it stays as typed, for the validation to report.
    const double v = NumVal(text);
    if (text.empty() || !std::isfinite(v)) return text;
    double r = v >= 180 ? v - 180 : v + 180;
    return text::SpacedNumber(text::RoundHalfEven(r, decimals) + 0.0); // + 0.0: no "-0"
}

std::string ReversedInclination(const std::string& text, int decimals) {
    const double v = NumVal(text);
    if (text.empty() || !std::isfinite(v)) return text;
    return text::SpacedNumber(text::RoundHalfEven(-v, decimals) + 0.0);
}

void ReverseAzimuths(ShotGrid& grid, int r1, int r2, int decimals) {
    Order(r1, r2, grid);
    for (int r = r1; r <= r2; ++r)
        grid.SetText(r, kAzimuth, ReversedAzimuth(grid.Text(r, kAzimuth), decimals));
}

void ReverseInclinations(ShotGrid& grid, int r1, int r2, int decimals) {
    Order(r1, r2, grid);
    for (int r = r1; r <= r2; ++r)
        grid.SetText(r, kInclination, ReversedInclination(grid.Text(r, kInclination), decimals));
}

void ReverseShots(ShotGrid& grid, int r1, int r2, int decimals) {
    Order(r1, r2, grid);
    for (int r = r1; r <= r2; ++r) {
        grid.SetText(r, kAzimuth, ReversedAzimuth(grid.Text(r, kAzimuth), decimals));
        grid.SetText(r, kInclination, ReversedInclination(grid.Text(r, kInclination), decimals));
    }
}

void SwapAzimuthInclination(ShotGrid& grid, int r1, int r2) {
    Order(r1, r2, grid);
    for (int r = r1; r <= r2; ++r) {
        std::string a = grid.Text(r, kAzimuth), i = grid.Text(r, kInclination);
        grid.SetText(r, kAzimuth, std::move(i));
        grid.SetText(r, kInclination, std::move(a));
    }
}

void AddPrefix(ShotGrid& grid, int r1, int r2, const std::string& prefix) {
    Order(r1, r2, grid);
    // A prefixed name is taken as the project file gives it back ("_" as a blank, trimmed).
    for (int r = r1; r <= r2; ++r)
        for (int k : {kFrom, kTo}) {
            std::string t = grid.Text(r, k);
            if (!t.empty()) grid.SetText(r, k, StationNameAsFiled(prefix + t));
        }
}

std::string DiveShotPrecheck(const std::string& from, const std::string& to, const std::string& length,
                             bool columnIsInclination, const std::string& inclinationHeading) {
    if (from.empty() || to.empty() || length.empty())
        return "Najprej vpišite točko, tarčo in dolžino podvodne vizure.";
    if (NumVal(length) == 0) return "Dolžina ne sme biti 0!";
    // A length too large to be held gives no inclination (every depth would read as level).
    if (!std::isfinite(NumVal(length))) return "Dolžina vizure je prevelika!";
    if (to == from) return "Točka in tarča sta enaki!";
    if (!columnIsInclination) return "Pomakite se na stolpec '" + inclinationHeading + "'.";
    return {};
}

std::string DiveShotPrompt() {
    return "Vpiši globinsko razliko med točko in tarčo pri podvodni vizuri:\r\n\r\n"
           "Če je npr. točka na globini -5 metrov in tarča na globini -8 metrov, zapišite obe globini "
           "ločeni s poševnico '-5/-8', ali pa kar globinsko razliko '-3'.";
}

DiveShotResult DiveShot(const std::string& length, const std::string& answer, const std::string& note,
                        int decimals) {
    DiveShotResult res;
    const double L = NumVal(length);
    // Each depth is read from the answer as a number typed into a cell ("1.002,5" is 1002.5, "-5,5"
    // -5.5); the note keeps the answer with its commas as points.
    const auto depth = [](const std::string& typed) { return NumVal(TypedNumberAsFiled(typed)); };
    std::string a1 = answer;
    std::replace(a1.begin(), a1.end(), ',', '.');
    std::string a2 = answer;
    std::replace(a2.begin(), a2.end(), '\\', '/');
    double d = 0;
    if (a2.find('/') != std::string::npos) {
        auto parts = text::SplitText(a2, "/");
        if (parts.size() != 2) {
            res.message = "Napačna oblika podatka!";
            return res;
        }
        d = DepthDifference(depth(parts[0]), depth(parts[1]));
    } else if (text::SplitText(a1, "-").size() >= 3) {
        res.message = "Vpiši globini v obliki 'g1/g2' ali pa vpiši razliko med g2 in g1!";
        return res;
    } else if (text::SplitText(a1, "+").size() >= 3) {
        res.message = "Vpisi globini v obliki 'g1/g2' ali pa vpiši razliko med g2 in g1!";
        return res;
    } else {
        d = depth(answer);
    }
    if (!std::isfinite(L)) {
        res.message = "Dolžina vizure je prevelika!";
        return res;
    }
    // A depth too large to be held is larger than any distance (two of them give no difference).
    if (!(std::fabs(d) <= std::fabs(L))) {
        res.message = "Hej, globinska razlika ne more biti večja od razdalje med točkama!";
        return res;
    }
    // A difference equal to the length is a vertical shot; any other gives the arc tangent in the
    // dive shot's own degrees, held within -90..90 like every inclination the program derives (the
    // short pi would carry a steep shot a hair beyond 90, which the computation refuses). The
    // horizontal part is taken from the ratio of the two, so that no length the program holds
    // squares beyond the range.
    const double ratio = std::fabs(d) / std::fabs(L);
    const double h = std::fabs(L) * std::sqrt((1 - ratio) * (1 + ratio));
    double inc = 0;
    if (h == 0 && d > 0)
        inc = 90;
    else if (h == 0 && d < 0)
        inc = -90;
    else if (h != 0)
        inc = ArcTanDegrees(d / h, kDiveShotPi);
    res.inclination = NumberText(text::RoundHalfEven(inc, decimals));

    auto pieces = text::SplitText(note, ";");
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += ';';
        if (FoldCase(pieces[i]).find("dive (") == std::string::npos) joined += pieces[i];
    }
    joined = ReplaceAll(joined, " ;", "");
    joined = ReplaceAll(joined, "  ", " ");
    joined = ReplaceAll(joined, ";;", ";");
    if (!joined.empty() && joined.back() == ';') joined.pop_back();
    res.note = joined.empty() ? "dive (" + a1 + ")" : joined + "; dive (" + a1 + ")";
    return res;
}

} // namespace vl::entry
