// Seeded random sequences of commits of the coordinate window (F5), kept open across them, through the
// real windows as main() joins them: random surveys (with loops, sometimes a piece apart, the fixed
// station off the origin, every decimal setting) opened from their project files, and in each commit,
// in a random order, a few of the user's edits: rows entered and removed, station names retyped (to a
// point of the same piece, of a piece apart, a new name), rows with one name, blocks of names pasted
// over the same names, the name prefix, the fixed station's box and its coordinate boxes (with a
// decimal comma, which the survey's file holds too now and then), coordinates typed as shown or as
// the point's full value behind the cell (which types nothing), with a digit beyond the shown ones and
// elsewhere, numbers typed with blanks inside ("405 192,5"), also as documents print them (digit
// groups apart by a no-break or a narrow no-break space, the minus sign or an en dash), variant cells,
// "Vpiši pravilne koordinate" and a variant or a mean chosen; now and then a correction held while the
// window commits, and taken back by Undo or "Ne".
//
// The oracles share no code with the commit; they are other runs of the program:
// The oracles type every number plainly ("405192.5"), the commit's run as the user typed it.
//   - the same keys in a window opened afresh on a file of the object as it stood before the commit:
//     the same refusal, or the same object to the last bit (the shots the computation leaves out have
//     no ends in a file: their ends are not compared);
//   - the same edits as separate commits, one each, in an order where each stands (rows removed, then
//     names, then rows added, which have no measurement and take the places the other rows give, then
//     coordinates): the point the commit is refused for is refused by
//     one of them, or else every one of them is made and the object is the same (to the digits the
//     shots' texts carry: the ends are computed once, or once per commit);
//   - a commit made while a correction is held and taken back: the same edits in a window opened
//     afresh on the survey never corrected, less the coordinates of the points the program says it
//     could not make again there;
//   - after each commit, and after the correction is taken back, the window kept open lists every
//     point as a window opened afresh on the object lists it.
// A failure prints its seed and moves; VOTLINARJI_SEQUENCE_SEED=<seed> runs that sequence alone.
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <map>
#include <numeric>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/model/ties.h"
#include "correction/ui/korekcija_program.h"
#include "entry/coord_fields.h"
#include "entry/coord_grid.h"
#include "entry/ui/vnostock.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/seeded_random.h"
#include "support/shown_messages.h"
#include "support/typed_keys.h"

using namespace vl;
using namespace vl::testing;

namespace {

constexpr unsigned kSequences = 48;
constexpr int kCommits = 3;

// 5 to 14 shots from S1: each goes on from a station met so far to a new one, or (a loop) back to an
// earlier one; with `apart`, two or three shots more from P1 that no shot ties on. No station pair is
// measured twice.
SurveyFile RandomSurvey(Random& r, bool apart) {
    SurveyFile s{"NAKLJ", "Nakljucni", "S1", Fixed(r.Real(-5000, 5000), 2), Fixed(r.Real(100, 2000), 2),
                 Fixed(r.Real(-5000, 5000), 2), {}};
    std::vector<std::string> stations{"S1"};
    std::set<std::pair<std::string, std::string>> pairs;
    auto shot = [&](const std::string& from, const std::string& to) {
        s.shots.push_back({from, to, Fixed(r.Real(2, 30), 2), Fixed(r.Real(0, 359.9), 1),
                           Fixed(r.Real(-60, 60), 1)});
        pairs.insert({from, to});
        pairs.insert({to, from});
    };
    const int n = r.Int(5, 14);
    for (int k = 0; k < n; ++k) {
        const std::string from = r.Chance(0.6) ? stations.back() : r.Pick(stations);
        std::string to;
        if (stations.size() > 3 && r.Chance(0.2)) {
            to = r.Pick(stations);
            if (to == from || pairs.count({from, to})) to.clear();
        }
        if (to.empty()) {
            to = "S" + std::to_string(stations.size() + 1);
            stations.push_back(to);
        }
        shot(from, to);
    }
    if (apart) {
        const int m = r.Int(2, 3);
        for (int k = 1; k <= m; ++k) shot("P" + std::to_string(k), "P" + std::to_string(k + 1));
    }
    s.fixt = r.Chance(0.8) ? r.Pick(stations) : "P2";
    if (s.fixt == "P2" && !apart) s.fixt = "S1";
    // The file holds the fixed station's coordinates with a decimal comma now and then.
    if (r.Chance(0.3))
        for (std::string* c : {&s.fixx, &s.fixy, &s.fixz}) std::replace(c->begin(), c->end(), '.', ',');
    return s;
}

enum class Kind {
    kInsert,      // a row entered above the row from>to, naming name>name2
    kDelete,      // the row from>to removed
    kRename,      // the row from>to's station `side` retyped `name`
    kPaste,       // "from\tname" pasted over the row from>to's point cell (its point pasted as it is)
    kPrefix,      // "Dodaj predpono" p
    kFixed,       // the fixed station's box retyped `name` and left
    kFixedBox,    // the fixed station's coordinate box `col` (1 east, 2 north, 3 height) typed `value`
    kCoordinate,  // the point's coordinate `col` typed `value`
    kAsShown,     // the point's coordinate `col` typed as the cell shows it
    kVariantCell, // variant k's coordinate `col` typed `value`
    kTyped,       // "Vpiši pravilne koordinate" answered `value`
    kChoice,      // "Izberi varianto k" (k >= 1), or a mean (0 plain, -1 weighted)
};

struct Move {
    Kind kind = Kind::kCoordinate;
    std::string from, to, name, name2, point, value;
    int side = 0, col = 1, k = 0;
    bool full = false; // as shown: the point's full value behind the cell, not the shown text
    bool pasted = false; // a coordinate pasted into the cell by "Prilepi", not typed
    // Which coordinates of the point the move typed (as the window took them: a value the cell showed
    // already, at the decimals shown, is no edit), once made.
    std::string typed;
    std::string Describe() const {
        static const char* const names[] = {"insert", "delete", "rename", "paste", "prefix", "fixed", "box",
                                            "coordinate", "as shown", "variant cell", "typed", "choice"};
        std::ostringstream s;
        s << names[static_cast<int>(kind)];
        if (!from.empty()) s << " row " << from << ">" << to;
        if (kind == Kind::kRename || kind == Kind::kPaste) s << " side " << side;
        if (!name.empty()) s << " name " << name;
        if (!name2.empty()) s << ">" << name2;
        if (!point.empty()) s << " point " << point << " col " << col;
        if (kind == Kind::kFixedBox) s << " col " << col;
        if (kind == Kind::kVariantCell || kind == Kind::kChoice) s << " k " << k;
        if (full) s << " (its full value)";
        if (pasted) s << " pasted";
        if (!value.empty()) s << " value '" << value << "'";
        return s.str();
    }
};

// The separate commits' order: rows removed, names, rows added, coordinates.
int Phase(Kind k) {
    switch (k) {
    case Kind::kDelete:
        return 0;
    case Kind::kRename:
    case Kind::kPaste:
    case Kind::kFixed:
    case Kind::kFixedBox:
    case Kind::kPrefix:
        return 1;
    case Kind::kInsert:
        return 2;
    default:
        return 3;
    }
}

// A program on a survey, and the user's moves made in its coordinate window. The moves name rows by
// their stations and points by their names as they stood before the commit; a prefix added meanwhile
// is put before them.
struct F5Run {
    explicit F5Run(const SurveyFile& file, int decimals) : p(file) { Init(decimals); }
    F5Run(const std::string& projectText, int decimals) : p(projectText, "NAKLJ") { Init(decimals); }
    void Init(int decimals) {
        p.ws.settings.decimals = decimals;
        p.Use(Entry::kCoordinates);
    }
    std::string Cur(const std::string& n) const { return n.empty() || prefix.empty() ? n : StationNameAsFiled(prefix + n); }
    Vnostock* v() { return p.coordinates(); }
    int RowOf(const std::string& from, const std::string& to) {
        Vnostock* w = v();
        for (int r = 1; r <= w->connections.RowCount(); ++r)
            if (w->connections.Text(r, entry::kCFrom) == Cur(from) && w->connections.Text(r, entry::kCTo) == Cur(to))
                return r;
        return 0;
    }
    int Variants(const std::string& point) { return static_cast<int>(entry::ListVariants(v()->connections, Cur(point)).size()); }
    // Which coordinates of `point` the window holds as typed ("010": the north).
    std::string Typed(const std::string& point) {
        Vnostock* w = v();
        const int r = w ? w->points.Find(Cur(point)) : 0;
        if (r == 0) return "";
        const auto& t = w->points.rows[static_cast<std::size_t>(r - 1)].typed;
        return std::string(1, t[0] ? '1' : '0') + (t[1] ? '1' : '0') + (t[2] ? '1' : '0');
    }
    // The move made, and which coordinates it typed (Move::typed).
    bool Make(Move& m) {
        const bool done = MakeOnly(m);
        if (done && (m.kind == Kind::kCoordinate || m.kind == Kind::kAsShown || m.kind == Kind::kTyped)) m.typed = Typed(m.point);
        return done;
    }
    // False when the move's target is gone: it is made in no run.
    bool MakeOnly(const Move& m) {
        Vnostock* w = v();
        if (!w) return false;
        switch (m.kind) {
        case Kind::kInsert: {
            const int r = RowOf(m.from, m.to);
            if (r == 0) return false;
            p.InsertConnection(r, Cur(m.name).c_str(), Cur(m.name2).c_str());
            return true;
        }
        case Kind::kDelete: {
            const int r = RowOf(m.from, m.to);
            if (r == 0) return false;
            if (!UserActivates(p.window)) return false;
            w->tabela->setFocus();
            ClickCell(w->tabela, w->model->index(r - 1, w->red[entry::kCFrom]));
            QTest::keyClick(w->tabela, Qt::Key_Delete, Qt::ControlModifier);
            return true;
        }
        case Kind::kRename: {
            const int r = RowOf(m.from, m.to);
            if (r == 0) return false;
            p.ConnectionCell(r, m.side == 0 ? entry::kCFrom : entry::kCTo, QString::fromStdString(Cur(m.name)));
            return true;
        }
        case Kind::kPaste: {
            const int r = RowOf(m.from, m.to);
            if (r == 0) return false;
            p.PasteConnections(r, entry::kCFrom, Cur(m.from) + "\t" + Cur(m.name));
            return true;
        }
        case Kind::kPrefix:
            if (!prefix.empty()) return false;
            if (!UserActivates(p.window)) return false;
            p.prompter.inputs.push_back("p");
            w->mnupredpona->trigger();
            prefix = "p";
            return true;
        case Kind::kFixed:
            if (!UserActivates(p.window)) return false;
            w->fixt->setFocus();
            w->fixt->selectAll();
            QTest::keyClicks(w->fixt, QString::fromStdString(Cur(m.name)));
            w->fixx->setFocus();
            return true;
        case Kind::kFixedBox: {
            if (!UserActivates(p.window)) return false;
            QLineEdit* boxes[3] = {w->fixx, w->fixz, w->fixy};
            QLineEdit* b = boxes[m.col - 1];
            b->setFocus();
            b->selectAll();
            TypeKeys(b, QString::fromStdString(m.value));
            boxes[m.col % 3]->setFocus();
            return true;
        }
        case Kind::kCoordinate:
        case Kind::kAsShown: {
            // The user reads the cell in the window entered (which shows the object as it now stands).
            if (!UserActivates(p.window)) return false;
            const int r = w->points.Find(Cur(m.point));
            if (r == 0) return false;
            const std::string text = m.kind != Kind::kAsShown ? m.value
                                     : m.full ? w->points.rows[static_cast<std::size_t>(r - 1)].full[static_cast<std::size_t>(m.col - 1)]
                                              : w->points.CellText(r, m.col);
            if (text.empty()) return false;
            if (m.pasted)
                p.PastePointCell(Cur(m.point).c_str(), m.col, text);
            else
                p.PointCell(Cur(m.point).c_str(), m.col, QString::fromStdString(text));
            return true;
        }
        case Kind::kVariantCell:
            if (w->points.Find(Cur(m.point)) == 0 || Variants(m.point) < std::max(m.k, 2)) return false;
            p.VariantCell(Cur(m.point).c_str(), m.k, m.col, QString::fromStdString(m.value));
            return true;
        case Kind::kTyped:
            if (w->points.Find(Cur(m.point)) == 0) return false;
            if (!UserActivates(p.window)) return false;
            ClickPointCell(w, Cur(m.point), 1);
            p.prompter.inputs.push_back(m.value);
            w->mnudvpis->trigger();
            return true;
        case Kind::kChoice:
            if (w->points.Find(Cur(m.point)) == 0 || Variants(m.point) < std::max(m.k, 2)) return false;
            p.ChooseVariant(Cur(m.point).c_str(), m.k);
            return true;
        }
        return false;
    }
    // "Potrdi": the refusal's message ("" when the commit was handed over). A refused commit's window is
    // closed, its edits dropped.
    std::string Commit() {
        const std::size_t from = p.prompter.shown.size();
        p.Commit();
        prefix.clear();
        std::string refusal;
        for (std::size_t m = from; m < p.prompter.shown.size(); ++m)
            for (const char* word : {"vpisanih koordinat ni mogo", "nima definiranih koordinat", "je preveli"})
                if (p.prompter.shown[m].text.find(word) != std::string::npos && refusal.empty())
                    refusal = p.prompter.shown[m].text;
        if (!refusal.empty()) {
            p.CloseEntry();
            p.Use(Entry::kCoordinates);
        }
        return refusal;
    }
    Program p;
    std::string prefix;
};

// The object less its unsaved mark and the ends of the shots the computation leaves out.
QStringList Placed(const SurveyObject& o) {
    QStringList whole = WholeUnmarked(o);
    QStringList out;
    for (const QString& line : whole) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ends (\\d+):")).match(line);
        if (m.hasMatch()) {
            const int k = m.captured(1).toInt();
            if (static_cast<std::size_t>(k) > o.shotstatus.size() || o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
                continue;
        }
        out << line;
    }
    return out;
}

// The object less its measures string (the line "!"): the computation writes a loop's misclosure there
// that the shots leave above nothing, so that shots derived once or twice, apart in their last bits,
// may write it or not.
QStringList WithoutMeasures(QStringList lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1Char('!')); }),
                lines.end());
    return lines;
}

// The lines where two objects part, every number compared to `relative` (0: as texts).
std::string Parting(const QStringList& a, const QStringList& b, double relative) {
    std::ostringstream s;
    if (a.size() != b.size()) s << "lines " << a.size() << " and " << b.size() << "\n";
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        bool same = relative > 0;
        // The project file's fields: apart by blanks or "|", each behind its "_".
        const QRegularExpression apart(QStringLiteral("[ |_]+"));
        const QStringList x = a[i].split(apart, Qt::SkipEmptyParts), y = b[i].split(apart, Qt::SkipEmptyParts);
        same = same && x.size() == y.size();
        for (int j = 0; same && j < x.size(); ++j) {
            bool okx = false, oky = false;
            const double u = x[j].toDouble(&okx), w = y[j].toDouble(&oky);
            same = okx && oky ? std::fabs(u - w) <= relative * std::max(1.0, std::fabs(u)) : x[j] == y[j];
        }
        if (!same) s << "  " << a[i].toStdString() << "\n  " << b[i].toStdString() << "\n";
    }
    return s.str();
}

// The pieces of a survey: each as the names of its stations, the fixed station's marked.
std::set<std::string> Pieces(const SurveyObject& o) {
    const std::vector<int> pieces = ShotPieces(o);
    std::map<int, std::set<std::string>> names;
    for (int k = 1; k <= o.shotcount(); ++k) {
        const int piece = pieces[static_cast<std::size_t>(k)];
        if (piece == 0) continue;
        names[piece].insert(o.shot(k).shotfrom);
        names[piece].insert(o.shot(k).shotto);
    }
    std::set<std::string> out;
    for (const auto& [piece, stations] : names) {
        std::string text = stations.count(o.fixt) ? "fixed:" : "";
        for (const std::string& n : stations) text += n + ",";
        out.insert(text);
    }
    return out;
}

// The point a refusal names ("Točka X ...", "Točke X ..."), "" for none.
std::string NamedIn(const std::string& message) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^To\\S+ (\\S+) ")).match(QString::fromStdString(message));
    return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

// What the sequences made, told at the end.
struct Tallies {
    int commits = 0, refused = 0, madeAgain = 0, dropped = 0, separately = 0, noOrder = 0;
    std::map<std::string, int> moves;
    // Edits of the kinds a commit has failed on before: a digit typed beyond the shown ones, a row with
    // one name, a row added in the commit of a name, a survey whose file holds a decimal comma.
    int beyond = 0, oneName = 0, rowBesideName = 0, commaFile = 0;
    // Numbers typed with blanks inside ("405 192,5"), of them those with a no-break space and those
    // with a minus as documents print it, and points typed as their full value where the cell shows it
    // rounded.
    int blanks = 0, noBreak = 0, printedMinus = 0, fullValue = 0;
    // ... with another dash documents print for the minus, with "." marking digit groups; pasted so
    // spelled, pasted with such a dash
    int printedDash = 0, groupDots = 0, pastedSpelled = 0, pastedDash = 0;
};

class Sequence {
  public:
    // The spellings of the values typed are drawn apart from the moves, so that a seed makes the same
    // moves whichever way their numbers are typed.
    Sequence(unsigned seed, std::ostringstream& log, Tallies& tallies)
        : seed_(seed), r_(seed), spelling_(seed ^ 0x9E3779B9u), log_(log), t_(tallies) {}

    // False with `why` when an oracle parts from the run.
    bool Run(std::string& why) {
        const bool apart = r_.Chance(0.4);
        const SurveyFile file = RandomSurvey(r_, apart);
        const int decimals = r_.Pick(std::vector<int>{0, 2, 3, 5});
        log_ << "seed " << seed_ << ": " << file.shots.size() << " shots" << (apart ? ", a piece apart" : "")
             << ", fixed " << file.fixt << ", " << decimals << " decimals\n";
        F5Run main(file, decimals);
        if (QTest::currentTestFailed()) return Failed("opening the survey", why);
        t_.commaFile += file.fixx.find(',') != std::string::npos;
        for (int commit = 1; commit <= kCommits; ++commit) {
            const std::string before = ProjectText(main.p.object());
            const bool corrected = r_.Chance(0.3);
            if (corrected) {
                main.p.Correct(true);
                if (QTest::currentTestFailed()) return Failed("the correction", why);
                main.p.Use(Entry::kCoordinates);
            }
            const std::vector<Move> moves = Moves(main, corrected);
            log_ << " commit " << commit << (corrected ? " (a correction held)" : "") << ":\n";
            std::vector<Move> made;
            for (Move m : moves) {
                const bool done = main.Make(m);
                if (QTest::currentTestFailed()) return Failed(m.Describe(), why);
                log_ << "  " << m.Describe() << (done ? "" : " -- skipped") << "\n";
                if (done) {
                    made.push_back(m);
                    ++t_.moves[m.Describe().substr(0, m.Describe().find(' '))];
                    const std::size_t point = m.value.find('.');
                    t_.beyond += m.kind == Kind::kCoordinate && point != std::string::npos &&
                                 static_cast<int>(m.value.size() - point - 1) > decimals;
                    t_.oneName += m.kind == Kind::kInsert && m.name2.empty();
                    t_.blanks += m.value.find(' ') != std::string::npos || HasNoBreakSpace(m.value);
                    t_.noBreak += HasNoBreakSpace(m.value);
                    t_.printedMinus += HasPrintedMinus(m.value);
                    t_.printedDash += HasPrintedDash(m.value);
                    t_.groupDots += HasGroupDots(m.value);
                    t_.pastedSpelled += m.pasted && m.value != TypedPlainly(m.value);
                    t_.pastedDash += m.pasted && HasPrintedDash(m.value);
                    if (m.kind == Kind::kAsShown && !AsShownTypesNothing(main, m, why)) return false;
                }
            }
            const auto has = [&](std::initializer_list<Kind> kinds) {
                return std::any_of(made.begin(), made.end(), [&](const Move& m) {
                    return std::find(kinds.begin(), kinds.end(), m.kind) != kinds.end();
                });
            };
            t_.rowBesideName += has({Kind::kInsert}) && has({Kind::kRename, Kind::kPaste, Kind::kFixed, Kind::kPrefix});
            const std::string refusal = main.Commit();
            if (QTest::currentTestFailed()) return Failed("the commit", why);
            log_ << "  Potrdi" << (refusal.empty() ? "" : " -- refused: " + refusal) << "\n";
            ++t_.commits;
            t_.refused += !refusal.empty();
            if (corrected) {
                const bool undo = r_.Chance(0.5);
                // The window closed first, or kept open and not entered again.
                const bool kept = r_.Chance(0.5);
                const std::size_t messages = main.p.prompter.shown.size();
                if (!kept) main.p.CloseEntry();
                if (undo)
                    main.p.Toolbar("tbundo");
                else
                    main.p.Discard();
                if (QTest::currentTestFailed()) return Failed(undo ? "Undo" : "Ne", why);
                log_ << "  " << (undo ? "Undo" : "Ne") << (kept ? ", the window kept open" : "") << "\n";
                if (kept && !KeptAsFresh(main, decimals, why)) return false;
                std::set<std::string> dropped;
                for (std::size_t m = messages; m < main.p.prompter.shown.size(); ++m) {
                    const std::string& text = main.p.prompter.shown[m].text;
                    if (text.find("znova narejen brez") == std::string::npos) continue;
                    const QRegularExpression point(QStringLiteral("- to\\S+ (\\S+) "));
                    for (auto it = point.globalMatch(QString::fromStdString(text)); it.hasNext();)
                        dropped.insert(it.next().captured(1).toStdString());
                }
                if (!refusal.empty()) made.clear(); // nothing was recorded
                t_.madeAgain += !made.empty();
                t_.dropped += static_cast<int>(dropped.size());
                if (!Uncorrected(before, decimals, made, dropped, main, why)) return false;
                main.p.Use(Entry::kCoordinates);
                continue;
            }
            if (refusal.empty() && !KeptAsFresh(main, decimals, why)) return false;
            if (!Afresh(before, decimals, made, refusal, main, why)) return false;
            if (!Separately(before, decimals, made, refusal, main, why)) return false;
        }
        return true;
    }

  private:
    bool Failed(const std::string& what, std::string& why) {
        why = "a step of the program failed: " + what;
        return false;
    }

    std::vector<Move> Moves(F5Run& run, bool corrected) {
        const SurveyObject& o = run.p.object();
        const std::vector<int> pieces = ShotPieces(o);
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::string> stations;
        std::map<std::string, int> pieceOf;
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& s = o.shot(k);
            if (s.shotfrom.empty() || s.shotto.empty()) continue;
            rows.push_back({s.shotfrom, s.shotto});
            for (const std::string& n : {s.shotfrom, s.shotto})
                if (pieceOf.emplace(n, pieces[static_cast<std::size_t>(k)]).second) stations.push_back(n);
        }
        std::vector<Move> moves;
        if (rows.empty()) return moves;
        std::vector<std::string> withVariants;
        for (const std::string& n : stations)
            if (run.Variants(n) >= 2) withVariants.push_back(n);
        std::set<std::pair<std::string, std::string>> usedRows;
        std::set<std::string> usedPoints;
        const int count = r_.Int(1, 4);
        for (int i = 0; i < count * 3 && static_cast<int>(moves.size()) < count; ++i) {
            Move m;
            const auto row = r_.Pick(rows);
            const double roll = r_.Real(0, 1);
            const bool variantMove = (roll >= 0.81 && roll < 0.88) || roll >= 0.94;
            if (variantMove && (withVariants.empty() || corrected)) continue;
            const std::string point = variantMove ? r_.Pick(withVariants) : r_.Pick(stations);
            Vnostock* w = run.v();
            const int at = w ? w->points.Find(point) : 0;
            const auto shown = [&](int col) {
                return at ? entry::CoordValue(w->points.CellText(at, col)) : 0.0;
            };
            // A row or a point is the subject of one move of a commit, and a point whose variants a move
            // counts keeps its rows.
            const auto rowFree = [&] {
                return !usedRows.count(row) && !usedPoints.count(row.first) && !usedPoints.count(row.second);
            };
            if (roll < 0.3) {
                m.kind = Kind::kCoordinate;
                m.point = point;
                m.col = r_.Int(1, 3);
                m.value = Fixed(shown(m.col) + r_.Real(-30, 30), r_.Int(0, 3));
                // Now and then the value shown with a digit or three more: an edit, however close.
                if (r_.Chance(0.3)) {
                    const int d = run.p.ws.settings.decimals;
                    m.value = Fixed(shown(m.col) + r_.Real(-0.6, 0.6) * std::pow(10.0, -d), d + r_.Int(1, 3));
                }
                // Now and then as a document prints it, typed or pasted from it.
                if (spelling_.Chance(0.3)) {
                    m.value = WithBlanksInside(m.value, spelling_);
                    m.pasted = spelling_.Chance(0.5);
                }
            } else if (roll < 0.4) {
                m.kind = Kind::kAsShown;
                m.point = point;
                m.col = r_.Int(1, 3);
                m.full = spelling_.Chance(0.5);
            } else if (roll < 0.55) {
                m.kind = Kind::kRename;
                m.from = row.first, m.to = row.second;
                m.side = r_.Int(0, 1);
                m.name = r_.Chance(0.7) ? r_.Pick(stations) : "N" + std::to_string(r_.Int(1, 9));
                if (m.name == (m.side == 0 ? row.second : row.first)) continue;
            } else if (roll < 0.62) {
                m.kind = Kind::kPaste;
                m.from = row.first, m.to = row.second;
                m.name = r_.Chance(0.6) ? row.second : r_.Pick(stations);
                if (m.name == row.first) continue;
            } else if (roll < 0.68) {
                m.kind = Kind::kDelete;
                m.from = row.first, m.to = row.second;
            } else if (roll < 0.74) {
                m.kind = Kind::kInsert;
                m.from = row.first, m.to = row.second;
                m.name = r_.Pick(stations);
                m.name2 = r_.Chance(0.2) ? std::string() : r_.Pick(stations); // a row with one name
                if (m.name == m.name2) continue;
            } else if (roll < 0.76) {
                m.kind = Kind::kPrefix;
            } else if (roll < 0.78) {
                // A value with a decimal comma, near where the box puts the fixed station.
                m.kind = Kind::kFixedBox;
                m.col = r_.Int(1, 3);
                Vnostock* v = run.v();
                QLineEdit* boxes[3] = {v->fixx, v->fixz, v->fixy};
                const double at = FixedCoordinateValue(boxes[m.col - 1]->text().toStdString()).value_or(0);
                m.value = Fixed(at + r_.Real(-50, 50), 2);
                std::replace(m.value.begin(), m.value.end(), '.', ',');
                if (spelling_.Chance(0.5)) m.value = WithBlanksInside(m.value, spelling_);
            } else if (roll < 0.81) {
                m.kind = Kind::kFixed;
                m.name = point;
            } else if (roll < 0.88) {
                m.kind = Kind::kVariantCell;
                m.point = point;
                m.k = r_.Int(1, 2);
                m.col = r_.Int(1, 3);
                m.value = Fixed(shown(m.col) + r_.Real(-5, 5), 3);
            } else if (roll < 0.94) {
                m.kind = Kind::kTyped;
                m.point = point;
                std::string parts[3];
                for (int c = 0; c < 3; ++c)
                    if (r_.Chance(0.5)) {
                        parts[c] = Fixed(shown(c + 1) + r_.Real(-20, 20), 2);
                        if (spelling_.Chance(0.3)) parts[c] = WithBlanksInside(parts[c], spelling_);
                    }
                m.value = parts[0] + "/" + parts[1] + "/" + parts[2];
            } else {
                m.kind = Kind::kChoice;
                m.point = point;
                m.k = r_.Int(-1, 2);
            }
            const bool rowMove = !m.from.empty();
            const bool pointMove = !m.point.empty();
            const bool counts = m.kind == Kind::kVariantCell || m.kind == Kind::kChoice;
            if (rowMove && !rowFree()) continue;
            if (pointMove && usedPoints.count(point)) continue;
            if (counts) {
                bool touched = false;
                for (const auto& u : usedRows) touched = touched || u.first == point || u.second == point;
                if (touched) continue;
            }
            if ((m.kind == Kind::kPrefix || m.kind == Kind::kFixed || m.kind == Kind::kFixedBox) &&
                std::any_of(moves.begin(), moves.end(), [&](const Move& x) { return x.kind == m.kind; }))
                continue;
            // A variant is known by the ends as they stand: a commit that also changes the rows, their
            // names or the fixed station changes what "variant k" is, by the order the edits are made in.
            const auto structural = [](Kind k) { return Phase(k) < 3 && k != Kind::kPrefix; };
            const auto counted = [](Kind k) { return k == Kind::kVariantCell || k == Kind::kChoice; };
            if ((counts && std::any_of(moves.begin(), moves.end(), [&](const Move& x) { return structural(x.kind); })) ||
                (structural(m.kind) && std::any_of(moves.begin(), moves.end(), [&](const Move& x) { return counted(x.kind); })))
                continue;
            if (rowMove) usedRows.insert(row);
            if (pointMove) usedPoints.insert(point);
            // A renamed station's point is another move's subject no longer; the name it takes neither.
            if (m.kind == Kind::kRename || m.kind == Kind::kPaste || m.kind == Kind::kInsert) {
                usedPoints.insert(row.first);
                usedPoints.insert(row.second);
                usedPoints.insert(m.name);
                if (!m.name2.empty()) usedPoints.insert(m.name2);
            }
            moves.push_back(m);
        }
        return moves;
    }

    // The window kept open lists every point as a window opened afresh on the object lists it: the same
    // names showing the same texts, and behind each the same number (to the last digits, which a shift
    // of the display by the fixed station's boxes may move).
    bool KeptAsFresh(F5Run& main, int decimals, std::string& why) {
        using Listing = std::vector<std::array<std::string, 7>>;
        const auto listing = [](F5Run& run) {
            Listing out;
            for (const entry::PointRow& p : run.v()->points.rows)
                out.push_back({p.name, p.shown[0], p.shown[1], p.shown[2], p.full[0], p.full[1], p.full[2]});
            std::sort(out.begin(), out.end());
            return out;
        };
        const Listing kept = listing(main);
        F5Run fresh(ProjectText(main.p.object()), decimals);
        const Listing afresh = listing(fresh);
        std::ostringstream d;
        if (kept.size() != afresh.size()) d << "  " << kept.size() << " and " << afresh.size() << " points\n";
        for (std::size_t i = 0; i < std::min(kept.size(), afresh.size()); ++i) {
            const auto& a = kept[i];
            const auto& b = afresh[i];
            bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
            for (std::size_t c = 4; same && c < 7; ++c) {
                const double u = entry::CoordValue(a[c]), w = entry::CoordValue(b[c]);
                same = a[c].empty() == b[c].empty() && std::fabs(u - w) <= 1e-9 * std::max(1.0, std::fabs(u));
            }
            if (same) continue;
            for (const auto* row : {&a, &b}) {
                d << " ";
                for (const std::string& t : *row) d << " " << t;
                d << "\n";
            }
        }
        if (d.str().empty()) return true;
        why = "the window kept open and one opened afresh list other points:\n" + d.str();
        return false;
    }

    // The same keys in a window opened afresh on a file of the object as it stood before the commit.
    bool Afresh(const std::string& before, int decimals, const std::vector<Move>& made, const std::string& refusal,
                F5Run& main, std::string& why) {
        F5Run fresh(before, decimals);
        for (Move m : made) {
            m.value = TypedPlainly(m.value);
            const std::string typed = m.typed;
            if (!fresh.Make(m)) {
                why = "opened afresh, the move found no target: " + m.Describe();
                return false;
            }
            if (m.typed != typed) {
                why = "opened afresh, the move typed " + m.typed + ", kept open " + typed + ": " + m.Describe();
                return false;
            }
        }
        const std::string again = fresh.Commit();
        if (QTest::currentTestFailed()) return Failed("the commit opened afresh", why);
        if (again != refusal) {
            why = "opened afresh, the commit " + (again.empty() ? std::string("was made") : "was refused: " + again) +
                  "; kept open, " + (refusal.empty() ? std::string("it was made") : "refused: " + refusal);
            return false;
        }
        if (const std::string d = Parting(Placed(main.p.object()), Placed(fresh.p.object()), 0); !d.empty()) {
            why = "kept open and opened afresh, the objects part:\n" + d;
            return false;
        }
        return true;
    }

    // The same edits as separate commits, rows removed, then names, then rows added, then coordinates,
    // in an order where each stands: no commit of them leaves the survey in pieces other than those it
    // has before them all or after them all (a name that cuts a piece off in passing would have the
    // computation place it by its own convention, and the next name tie it on there). Names are tried
    // in their order first, then in other orders; where no order stands, the comparison is left out.
    bool Separately(const std::string& before, int decimals, std::vector<Move> made, const std::string& refusal,
                    F5Run& main, std::string& why) {
        std::stable_sort(made.begin(), made.end(), [](const Move& a, const Move& b) { return Phase(a.kind) < Phase(b.kind); });
        const auto names = std::find_if(made.begin(), made.end(), [](const Move& m) { return Phase(m.kind) >= 1; });
        const auto afterNames = std::find_if(made.begin(), made.end(), [](const Move& m) { return Phase(m.kind) >= 2; });
        std::vector<int> order(static_cast<std::size_t>(afterNames - names));
        std::iota(order.begin(), order.end(), 0);
        const std::set<std::string> start = Pieces(F5Run(before, decimals).p.object());
        const std::set<std::string> end = refusal.empty() ? Pieces(main.p.object()) : start;
        for (int tried = 0; tried < 24; ++tried) {
            std::vector<Move> moves(made.begin(), names);
            for (int i : order) moves.push_back(*(names + i));
            moves.insert(moves.end(), afterNames, made.end());
            F5Run one(before, decimals);
            std::string refused, prefix;
            std::set<std::string> refusedFor; // the points the separate commits are refused for
            bool stands = true;
            for (Move m : moves) {
                m.value = TypedPlainly(m.value);
                one.prefix = prefix;
                const std::map<std::string, std::array<double, 3>> was = Places(one);
                const std::string typed = m.typed;
                if (!one.Make(m)) continue; // its target went with an earlier commit of the same edits
                // A value the cell shows at that moment is no edit: where it is one in the commit and
                // none here (or the other way), the two are other edits, and nothing is compared.
                stands = stands && m.typed == typed;
                if (m.kind == Kind::kPrefix) prefix = "p";
                const std::string again = one.Commit();
                if (QTest::currentTestFailed()) return Failed("a separate commit", why);
                if (!again.empty() && refused.empty()) refused = again;
                if (!again.empty()) refusedFor.insert(NamedIn(again));
                const std::set<std::string> now = Pieces(one.p.object());
                stands = stands && (now == start || now == end);
                // Each commit leaves every station it gives no value, names or removes where it was
                // listed (a loop's misclosure would otherwise move the survey around a point retyped).
                if (stands && again.empty() && m.kind != Kind::kFixed && now == Pieces(F5Run(before, decimals).p.object()))
                    stands = Unmoved(was, Places(one), m, prefix);
            }
            if (stands) {
                ++t_.separately;
                return SameSeparately(refusal, refused, refusedFor, main, one, why);
            }
            if (!std::next_permutation(order.begin(), order.end())) break;
        }
        log_ << "  (no order of the separate commits stands)\n";
        ++t_.noOrder;
        return true;
    }

    // Every end the window shows (east, north, height), by its station's name less the prefix and the
    // row's stations: "A" for a point's listing, "A@A>B" for row A>B's end at A.
    static std::map<std::string, std::array<double, 3>> Places(F5Run& run) {
        std::map<std::string, std::array<double, 3>> out;
        Vnostock* w = run.v();
        if (!w || !UserActivates(run.p.window)) return out;
        const auto strip = [&](std::string name) {
            if (!run.prefix.empty() && name.rfind(run.prefix, 0) == 0) name = name.substr(run.prefix.size());
            return name;
        };
        for (const entry::PointRow& p : w->points.rows) {
            if (p.full[0].empty() || p.full[1].empty() || p.full[2].empty()) continue;
            out[strip(p.name)] = {entry::CoordValue(p.full[0]), entry::CoordValue(p.full[1]), entry::CoordValue(p.full[2])};
        }
        for (int r = 1; r <= w->connections.RowCount(); ++r) {
            if (w->connections.LeftOutRow(r)) continue;
            const std::string from = strip(w->connections.Text(r, entry::kCFrom)), to = strip(w->connections.Text(r, entry::kCTo));
            for (int side = 0; side < 2; ++side) {
                std::array<double, 3> at{};
                bool empty = false;
                for (int c = 0; c < 3; ++c) {
                    const std::string& e = w->connections.End(r, side * 3 + c);
                    empty = empty || e.empty();
                    at[static_cast<std::size_t>(c)] = entry::CoordValue(e);
                }
                if (!empty) out.emplace((side == 0 ? from : to) + "@" + from + ">" + to, at);
            }
        }
        return out;
    }

    static bool Unmoved(const std::map<std::string, std::array<double, 3>>& was,
                        const std::map<std::string, std::array<double, 3>>& now, const Move& m, const std::string& prefix) {
        const auto strip = [&](const std::string& n) {
            return !prefix.empty() && n.rfind(prefix, 0) == 0 ? n.substr(prefix.size()) : n;
        };
        const auto mine = [&](const std::string& n) {
            return n == m.from || n == m.to || n == m.name || n == m.name2 || n == m.point;
        };
        for (const auto& [key, at] : was) {
            // A row's end counts when neither of its stations is one the move names.
            const std::size_t a = key.find('@'), b = key.find('>');
            const std::string n = strip(key.substr(0, a));
            if (mine(n)) continue;
            if (a != std::string::npos && (mine(strip(key.substr(a + 1, b - a - 1))) || mine(strip(key.substr(b + 1)))))
                continue;
            const std::string& name = key;
            const auto it = now.find(name);
            if (it == now.end()) continue;
            for (std::size_t c = 0; c < 3; ++c)
                if (std::fabs(it->second[c] - at[c]) > 1e-6) return false;
        }
        return true;
    }

    bool SameSeparately(const std::string& refusal, const std::string& refused, const std::set<std::string>& refusedFor,
                        F5Run& main, F5Run& one, std::string& why) {
        const std::string named = NamedIn(refusal);
        if (!refusal.empty()) {
            // The commit names the first point (in the rows' order) whose value cannot stand; the
            // separate commits meet it in their own order, beside others.
            if (!refusedFor.count(named)) {
                why = "the commit was refused naming " + named + ", the separate commits " +
                      (refused.empty() ? std::string("were made") : "refused " + NamedIn(refused));
                return false;
            }
            return true;
        }
        if (!refused.empty()) {
            why = "the commit was made, a separate commit refused: " + refused;
            return false;
        }
        if (const std::string d = Parting(WithoutMeasures(Placed(main.p.object())), WithoutMeasures(Placed(one.p.object())), 1e-9);
            !d.empty()) {
            why = "one commit and the separate commits part:\n" + d;
            return false;
        }
        return true;
    }

    // After a correction taken back: the same edits on the survey never corrected, less the coordinates
    // of the points the program could not make again.
    bool Uncorrected(const std::string& before, int decimals, const std::vector<Move>& made,
                     const std::set<std::string>& dropped, F5Run& main, std::string& why) {
        F5Run fresh(before, decimals);
        bool any = false;
        for (Move m : made) {
            if (!m.point.empty() && (dropped.count(m.point) || dropped.count(StationNameAsFiled("p" + m.point)))) continue;
            m.value = TypedPlainly(m.value);
            const std::string typed = m.typed;
            if (!fresh.Make(m)) continue;
            any = true;
            if (m.typed != typed) {
                // The value typed is one the cell shows on the survey never corrected (or the other
                // way): other edits, nothing to compare.
                log_ << "  (" << m.Describe() << " types " << m.typed << " there)\n";
                return true;
            }
        }
        if (any) {
            const std::string again = fresh.Commit();
            if (QTest::currentTestFailed()) return Failed("the commit on the survey never corrected", why);
            if (!again.empty()) {
                why = "on the survey never corrected the same edits are refused: " + again;
                return false;
            }
        }
        if (const std::string d = Parting(Placed(main.p.object()), Placed(fresh.p.object()), 1e-9); !d.empty()) {
            why = "the commit made again and the same edits on the survey never corrected part:\n" + d;
            return false;
        }
        return true;
    }

    // A value typed as the cell shows it, or as the point's full value behind it, is no edit: the
    // point holds no coordinate typed.
    bool AsShownTypesNothing(F5Run& run, const Move& m, std::string& why) {
        if (m.typed.size() == 3 && m.typed[static_cast<std::size_t>(m.col - 1)] == '0') {
            Vnostock* w = run.v();
            const int r = w->points.Find(run.Cur(m.point));
            const entry::PointRow& p = w->points.rows[static_cast<std::size_t>(r - 1)];
            const std::size_t c = static_cast<std::size_t>(m.col - 1);
            t_.fullValue += m.full && entry::CoordValue(p.full[c]) != entry::CoordValue(p.shown[c]);
            return true;
        }
        why = "typed as the point holds it, the move typed " + m.typed + ": " + m.Describe();
        return false;
    }

    unsigned seed_;
    Random r_, spelling_;
    std::ostringstream& log_;
    Tallies& t_;
};

} // namespace

class CoordinateSequencesTest : public QObject {
    Q_OBJECT
  private slots:
    void sequences();
};

void CoordinateSequencesTest::sequences() {
    std::vector<unsigned> seeds;
    if (const char* one = std::getenv("VOTLINARJI_SEQUENCE_SEED"))
        seeds.push_back(static_cast<unsigned>(std::stoul(one)));
    else
        for (unsigned s = 1; s <= kSequences; ++s) seeds.push_back(7919u * s);
    Tallies t;
    for (unsigned seed : seeds) {
        std::ostringstream log;
        Sequence sequence(seed, log, t);
        std::string why;
        const bool ok = sequence.Run(why);
        if (!ok || QTest::currentTestFailed()) QFAIL(qPrintable(QString::fromStdString(log.str() + why)));
    }
    std::ostringstream s;
    s << t.commits << " commits (" << t.refused << " refused), " << t.madeAgain << " made again after a correction ("
      << t.dropped << " points left out), " << t.separately << " compared with separate commits (" << t.noOrder
      << " with no order that stands); moves:";
    for (const auto& [kind, n] : t.moves) s << " " << kind << " " << n;
    s << "; " << t.beyond << " coordinates with digits beyond the shown ones, " << t.oneName
      << " rows with one name, " << t.rowBesideName << " commits of rows added beside names, " << t.commaFile
      << " files with a decimal comma, " << t.blanks << " numbers typed with blanks inside (" << t.noBreak
      << " with a no-break space), " << t.printedMinus << " with a minus as documents print it, "
      << t.printedDash << " with another dash documents print for it, " << t.groupDots
      << " with dots between digit groups, " << t.pastedSpelled << " pasted so (" << t.pastedDash
      << " with such a dash), " << t.fullValue << " points typed as their full value";
    std::printf("%s\n", s.str().c_str()); // past the many warnings the offscreen platform gives
    // Every kind of move was made, and the oracles had something to compare.
    if (seeds.size() == 1) return;
    QCOMPARE(static_cast<int>(t.moves.size()), 12);
    QVERIFY(t.refused > 0 && t.madeAgain > 0 && t.separately > t.commits / 2);
    QVERIFY(t.beyond > 0 && t.oneName > 0 && t.rowBesideName > 0 && t.commaFile > 0);
    QVERIFY(t.blanks > 0 && t.noBreak > 0 && t.printedMinus > 0 && t.fullValue > 0);
    QVERIFY(t.printedDash > 0 && t.groupDots > 0 && t.pastedSpelled > 0 && t.pastedDash > 0);
}

QTEST_MAIN(CoordinateSequencesTest)
#include "coordinate_sequences_test.moc"
