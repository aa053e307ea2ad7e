// "Izvozi objekt" → On Station and the delimited text, when the file would read back as another
// survey: the On Station file holds one station of each name, so two objects holding one name at
// different places (fixed or reached by their shots) would come back moved, and its reader cuts some
// values ("=" in a name or a note, ",:" in a station); the delimited writer replaces its separator
// inside names, so "K,1" and "K.1" would come back as one station. The export asks before it writes,
// naming the stations, values and objects; "Ne" writes nothing, "Da" writes the file as the writer
// makes it. A file without such names is written without a question, and an On Station file imports
// back as the same survey.
#include <QAction>
#include <QRadioButton>
#include <QtTest>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "core/files/file_io.h"
#include "core/text/strings.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "exchange/ui/export_options_dialog.h"
#include "platform/prompter.h"
#include "support/program_windows.h"
#include "support/station_places.h"

using namespace vl;

namespace {

// A tab-separated file of one object: its name, an optional fixed station "name east north height",
// shots "from to length azimuth" and, when given, a note for each shot.
QString TabFile(const std::string& name, const std::string& fixed, const std::vector<std::string>& shots,
                const std::vector<std::string>& notes = {}) {
    std::string t = "@name=" + name + "\r\n";
    if (!fixed.empty()) {
        const auto f = text::SplitText(fixed, " ");
        t += "@fix=" + f[0] + "\r\n@x=" + f[1] + "\r\n@y=" + f[2] + "\r\n@z=" + f[3] + "\r\n";
    }
    t += notes.empty() ? "T1\tT2\td\tazm\tfi\r\n" : "T1\tT2\td\tazm\tfi\tnote\r\n";
    for (std::size_t k = 0; k < shots.size(); ++k)
        t += shots[k] + "\t0" + (notes.empty() ? std::string() : "\t" + notes[k]) + "\r\n";
    return QString::fromStdString(t);
}

using vl::testing::Place;
using vl::testing::StationPlaces;

// Seven pairs of names that the comma joins: more than the question names.
std::vector<std::string> SevenJoinedPairs() {
    std::vector<std::string> shots;
    for (int i = 1; i <= 7; ++i)
        for (const char* name : {"K,", "K."})
            shots.push_back(std::string("A\t") + name + std::to_string(i) + "\t10\t" +
                            std::to_string(i * 40));
    return shots;
}

const char* const kQuestionEnd = "Vseeno izvozim?";

} // namespace

class ExportJoinQuestionTest : public QObject {
    Q_OBJECT
  private slots:
    void asksBeforeAFileThatJoinsStations_data() {
        QTest::addColumn<QStringList>("sources"); // one tab file per object
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("saveFilter");
        QTest::addColumn<bool>("diacritics");
        QTest::addColumn<QStringList>("named"); // what the question says; empty: no question
        QTest::addColumn<QStringList>("unnamed");
        QTest::addColumn<int>("answer");

        const QString prva = TabFile("Prva", "1 100 200 50", {"1\t2\t10\t90"});
        const QString druga = TabFile("Druga", "1 5000 6000 70", {"1\t2\t20\t0"});
        const QString prvaA = TabFile("Prva", "A 100 200 50", {"A\t1\t10\t90"});
        const QString drugaB = TabFile("Druga", "B 5000 6000 70", {"B\t1\t20\t0"});
        const QString drugaFrom0 = TabFile("Druga", "0 5000 6000 70", {"0\t1\t20\t0"});
        const QString drugaThere = TabFile("Druga", "1 100 200 50", {"1\t3\t20\t0"});
        const QString drugaOwn = TabFile("Druga", "B 5000 6000 70", {"B\tC\t20\t0"});
        const QString clean =
            TabFile("Jama pod Škrlo", "A 100 200 50", {"A\tB\t10\t0", "B\tČ 1\t5\t90"}, {"vhod", "ožina, 2 m"});
        const QString comma = TabFile("Jama", "", {"A\tK,1\t10\t0", "A\tK.1\t10\t90"});
        const QString semicolon = TabFile("Jama", "", {"A\tK;1\t10\t0", "A\tK:1\t10\t90"});
        const QString seven = TabFile("Jama", "", SevenJoinedPairs());
        const QString heading = "Točke z istim imenom so v izvoženih objektih na različnih mestih";
        const QString cutHeading = "Nekaterih vrednosti uvoz te datoteke ne bi prebral celih";
        // Each object by its name and its code (an import gives it a code of its own).
        const QStringList onStation = {heading, "\"1\": \"Prva\" (", ") 100 200 50, \"Druga\" (",
                                       ") 5000 6000 70", "\"2\": \"Prva\" (", ") 110 200 50, \"Druga\" (",
                                       ") 5000 6020 70"};
        const QStringList reached = {heading, "\"1\": \"Prva\" (", ") 110 200 50, \"Druga\" (", ") 5000 6020 70"};
        const QStringList joined = {"imenih točk objekta \"Jama\"", "\"K,1\", \"K.1\" -> \"K.1\""};

        for (const auto& [answer, word] :
             {std::pair{int(kAnswerNo), "Ne"}, std::pair{int(kAnswerYes), "Da"}}) {
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow((std::string(what) + ", " + word).c_str());
            };
            row("On Station, one name fixed at two places") << QStringList{prva, druga} << "objexonstat" << 1
                                                            << true << onStation << QStringList{} << answer;
            row("On Station, plain letters")
                << QStringList{prva, druga} << "objexonstat" << 1 << false
                << QStringList{"Tocke z istim imenom so v izvozenih objektih na razlicnih mestih",
                               "\"1\": \"Prva\" (", ") 100 200 50, \"Druga\" (", ") 5000 6000 70"}
                << QStringList{} << answer;
            row("On Station, two fixed objects reaching one name")
                << QStringList{prvaA, drugaB} << "objexonstat" << 1 << true << reached << QStringList{"\"A\"", "\"B\""}
                << answer;
            row("On Station, the second numbered from 0") << QStringList{prvaA, drugaFrom0} << "objexonstat" << 1
                                                          << true << reached << QStringList{"\"0\""} << answer;
            row("On Station, a note with =")
                << QStringList{TabFile("Jama", "A 100 200 50", {"A\t1\t10\t90"}, {"h=2 m"})} << "objexonstat" << 1
                << true << QStringList{cutHeading, "\"Jama\" (", "), opomba: \"h=2 m\" -> \"h\""}
                << QStringList{heading} << answer;
            row("On Station, an object name with =")
                << QStringList{TabFile("Jama=1", "A 100 200 50", {"A\t1\t10\t90"})} << "objexonstat" << 1 << true
                << QStringList{cutHeading, "), ime objekta: \"Jama=1\" -> \"Jama\""} << QStringList{} << answer;
            row("On Station, a station with ,:")
                << QStringList{TabFile("Jama", "", {"A\tK,:1\t10\t0", "K,:1\tB\t5\t90"}, {"", "strop"})}
                << "objexonstat" << 1 << true << QStringList{cutHeading, "), točka: \"K,:1\" -> \"K\""}
                << QStringList{} << answer;
            row("On Station, a station with =")
                << QStringList{TabFile("Jama", "", {"A\tB=1\t10\t0", "B=1\tC\t5\t90"})} << "objexonstat" << 1
                << true << QStringList{cutHeading, "), točka: \"B=1\" -> \"B\""} << QStringList{} << answer;
            row("On Station, a fixed station with =")
                << QStringList{TabFile("Jama", "A=1 100 200 50", {"A=1\t1\t10\t90"})} << "objexonstat" << 1 << true
                << QStringList{cutHeading, "), točka: \"A=1\" -> \"A\"", "), fiksna točka: \"A=1\" -> \"A\""}
                << QStringList{} << answer;
            // Both in one question.
            row("On Station, one name at two places and a name with =")
                << QStringList{prvaA, TabFile("Druga=2", "B 5000 6000 70", {"B\t1\t20\t0"})} << "objexonstat" << 1
                << true
                << QStringList{heading, "\"1\": \"Prva\" (", ") 110 200 50, \"Druga=2\" (", cutHeading,
                               "), ime objekta: \"Druga=2\" -> \"Druga\""}
                << QStringList{} << answer;
            row("comma, K,1 and K.1")
                << QStringList{comma} << "objexcsv" << 3 << true << joined << QStringList{} << answer;
            row("semicolon, K;1 and K:1")
                << QStringList{semicolon} << "objexcsv" << 4 << true
                << QStringList{"\"K;1\", \"K:1\" -> \"K:1\""} << QStringList{} << answer;
            row("comma, seven joined pairs") << QStringList{seven} << "objexcsv" << 3 << true
                                             << QStringList{"\"K,5\", \"K.5\" -> \"K.5\"", "in še drugih: 2"}
                                             << QStringList{"K,6", "K.7"} << answer;
        }
        // Files that read back as they are: no question.
        QTest::newRow("On Station, a shared fixed station at one place")
            << QStringList{prva, drugaThere} << "objexonstat" << 1 << true << QStringList{} << QStringList{}
            << int(kAnswerYes);
        QTest::newRow("On Station, different names")
            << QStringList{prvaA, drugaOwn} << "objexonstat" << 1 << true << QStringList{} << QStringList{}
            << int(kAnswerYes);
        QTest::newRow("On Station, clean values") << QStringList{clean} << "objexonstat" << 1 << true
                                                  << QStringList{} << QStringList{} << int(kAnswerYes);
        QTest::newRow("comma, K;1 and K:1") << QStringList{semicolon} << "objexcsv" << 3 << true
                                            << QStringList{} << QStringList{} << int(kAnswerYes);
        QTest::newRow("semicolon, K,1 and K.1") << QStringList{comma} << "objexcsv" << 4 << true
                                                << QStringList{} << QStringList{} << int(kAnswerYes);
        QTest::newRow("tab, K,1 and K.1") << QStringList{comma} << "objexcsv" << 1 << true << QStringList{}
                                          << QStringList{} << int(kAnswerYes);
    }

    void asksBeforeAFileThatJoinsStations() {
        QFETCH(QStringList, sources);
        QFETCH(QString, item);
        QFETCH(int, saveFilter);
        QFETCH(bool, diacritics);
        QFETCH(QStringList, named);
        QFETCH(QStringList, unnamed);
        QFETCH(int, answer);

        vl::testing::ProgramWindows p(diacritics);
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const std::string path = p.dir.filePath(QString("object%1.txt").arg(i)).toStdString();
            std::ofstream(path, std::ios::binary) << sources[i].toStdString();
            FileDialogResult open;
            open.paths = {path};
            open.filterIndex = 1;
            p.dialogs.results.push_back(open);
            p.main->Item("objimany")->trigger();
        }
        QCOMPARE(p.ws.store.objectcount(), static_cast<int>(sources.size()));
        QVERIFY2(p.prompter.shown.empty(), p.prompter.shown.empty() ? "" : p.prompter.shown[0].text.c_str());

        // Every loaded object, lengths as they are.
        p.main->answerExportDialog = [](Izvozi& d) {
            d.Option1[2]->setChecked(true);
            d.Option2[0]->setChecked(true);
            d.Command1_Click();
        };
        const std::string target = p.dir.filePath(QStringLiteral("again")).toStdString();
        FileDialogResult save;
        save.paths = {target};
        save.filterIndex = saveFilter;
        p.dialogs.results.push_back(save);
        p.prompter.answers.push_back(answer);
        const int beeps = p.prompter.beeps;
        p.main->Item(item.toStdString())->trigger();

        const bool onStation = item == "objexonstat";
        const std::string written = target + (onStation ? ".cdi" : exchange::DelimitedExtension(saveFilter));
        if (named.isEmpty()) {
            QVERIFY(p.prompter.shown.empty());
        } else {
            QCOMPARE(p.prompter.shown.size(), std::size_t{1});
            const QString question = QString::fromStdString(p.prompter.shown[0].text);
            QCOMPARE(p.prompter.shown[0].buttons, kYesNo | kIconExclamation);
            QVERIFY2(question.endsWith(kQuestionEnd), qPrintable(question));
            for (const QString& n : named) QVERIFY2(question.contains(n), qPrintable(question));
            for (const QString& n : unnamed) QVERIFY2(!question.contains(n), qPrintable(question));
        }
        if (answer == kAnswerNo) {
            QVERIFY(!std::filesystem::exists(written));
            QCOMPARE(p.prompter.beeps, beeps);
            return;
        }
        // Written as the writer writes these objects, the question or not.
        QCOMPARE(p.prompter.beeps, beeps + 1);
        std::vector<int> rows;
        for (int i = 1; i <= p.ws.store.objectcount(); ++i) rows.push_back(i);
        const std::string expected =
            onStation ? exchange::WriteOnStation(p.ws.store, rows, "again", 1, nullptr)
                      : exchange::WriteDelimited(p.ws.store.current(),
                                                 exchange::DelimitedWriteSeparator(saveFilter));
        QCOMPARE(files::ReadWholeFile(written).value_or(""), expected);
        if (!onStation || !named.isEmpty()) return;

        // A file the export did not ask about imports back as the same survey: the same station
        // names at the same places, within the file's written precision.
        const int count = p.ws.store.objectcount();
        FileDialogResult open;
        open.paths = {written};
        open.filterIndex = 1;
        p.dialogs.results.push_back(open);
        p.prompter.answers.push_back(kAnswerNo); // lengths as they are
        p.main->Item("objimonstat")->trigger();
        QCOMPARE(p.ws.store.objectcount(), 2 * count);
        for (int i = 1; i <= count; ++i) {
            const auto before = StationPlaces(p.ws, i), after = StationPlaces(p.ws, count + i);
            QCOMPARE(after.size(), before.size());
            for (const auto& [name, place] : before) {
                QVERIFY2(after.count(name), name.c_str());
                for (std::size_t a = 0; a < 3; ++a)
                    QVERIFY2(std::abs(after.at(name)[a] - place[a]) <= exchange::kSamePlace, name.c_str());
            }
        }
    }
};

QTEST_MAIN(ExportJoinQuestionTest)
#include "export_join_question_test.moc"
