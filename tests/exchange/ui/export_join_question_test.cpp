// "Izvozi objekt" → On Station and the delimited text, when the file would read back as another
// survey. The On Station export reads its file back through the import before it writes it and asks when
// the objects would come back otherwise: stations at other places (one station name at different
// places, links the file cannot carry, a fixed station no shot holds), fixed stations the import ties,
// shots the computation leaves out (the writer skips them), switch records, notes, passage dimensions,
// names and values the reader loses or cuts. The question counts each kind (with the format's reason
// where it has one), then names the first few, a line break in a value shown as a mark. The delimited
// export reads its file back the same way: a name holding the separator is quoted ("K,1" and "K.1"
// stay two stations), but where the blank separates the fields nothing is quoted, and a first station
// "//1" would make its line a comment. The export asks before it writes, naming what would differ;
// "Ne" writes nothing, "Da" writes the file as the writer makes it. A file without a difference is
// written without a question, and an On Station file then imports back as the same survey.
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
#include "core/compute/compute.h"
#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "core/text/strings.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "exchange/read_back_oracle.h"
#include "exchange/ui/export_options_dialog.h"
#include "platform/prompter.h"
#include "support/program_windows.h"
#include "support/station_places.h"

using namespace vl;

namespace {

// A tab-separated file of one object: its name, an optional fixed station "name east north height",
// shots "from to length azimuth" and, when given, a note for each shot; `columns` names further
// columns that each shot's line carries after the inclination (0) in place of the note.
QString TabFile(const std::string& name, const std::string& fixed, const std::vector<std::string>& shots,
                const std::vector<std::string>& notes = {}, const std::string& columns = {}) {
    std::string t = "@name=" + name + "\r\n";
    if (!fixed.empty()) {
        const auto f = text::SplitText(fixed, " ");
        t += "@fix=" + f[0] + "\r\n@x=" + f[1] + "\r\n@y=" + f[2] + "\r\n@z=" + f[3] + "\r\n";
    }
    t += "T1\tT2\td\tazm\tfi";
    t += !columns.empty() ? "\t" + columns : notes.empty() ? std::string() : "\tnote";
    t += "\r\n";
    for (std::size_t k = 0; k < shots.size(); ++k)
        t += shots[k] + "\t0" + (notes.empty() ? std::string() : "\t" + notes[k]) + "\r\n";
    return QString::fromStdString(t);
}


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

// A copy of the sample survey whose only value an On Station file loses is the switch record of shot
// 8 (S1 - S2): the passage dimensions at the to-stations dropped, and the note of shot 4, which the
// later shot 7 from the same station would take, moved onto that shot. Opened with "Odpri".
void OpenSampleWithSwitchesAlone(vl::testing::ProgramWindows& p) {
    SurveyObject o;
    QVERIFY(files::ReadProjectText(files::ReadWholeFile(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx").value_or(""), o).ok);
    for (int k = 1; k <= o.shotcount(); ++k)
        for (int f = 10; f <= 13; ++f) RawShotField(o.shot(k), f).clear();
    o.shot(7).shotnote = o.shot(4).shotnote;
    o.shot(4).shotnote.clear();
    const std::string path = p.dir.filePath(QStringLiteral("switches.kvx")).toStdString();
    std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
    FileDialogResult r;
    r.paths = {path};
    p.dialogs.results.push_back(r);
    p.main->Item("objopen")->trigger();
}

} // namespace

class ExportJoinQuestionTest : public QObject {
    Q_OBJECT
  private slots:
    void asksBeforeAFileThatJoinsStations_data() {
        QTest::addColumn<QStringList>("sources"); // one tab file per object; "sample": the sample survey
        // "row station target": after loading, the fixed station of object `row` becomes `station`, given
        // as a link to the same station of object `target` (typed into the fixed-station boxes).
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("scope"); // the export dialog's object choice
        QTest::addColumn<int>("saveFilter");
        QTest::addColumn<bool>("diacritics");
        QTest::addColumn<QStringList>("named"); // what the question says; empty: no question
        QTest::addColumn<QStringList>("unnamed");
        QTest::addColumn<int>("answer");

        const QString prva = TabFile("Prva", "1 100 200 50", {"1\t2\t10\t90"});
        const QString druga = TabFile("Druga", "1 5000 6000 70", {"1\t2\t20\t0"});
        const QString prvaA = TabFile("Prva", "A 100 200 50", {"A\t1\t10\t90"});
        const QString drugaB = TabFile("Druga", "B 5000 6000 70", {"B\t1\t20\t0"});
        const QString drugaThere = TabFile("Druga", "1 100 200 50", {"1\t3\t20\t0"});
        const QString drugaOwn = TabFile("Druga", "B 5000 6000 70", {"B\tC\t20\t0"});
        // Two surveys of one cave: Glavni fixed at Gauss-Krüger coordinates, Stranski from its station 4.
        const QString glavni =
            TabFile("Glavni", "1 401000 5101000 300", {"1\t2\t20\t90", "2\t3\t15\t0", "3\t4\t12\t45"});
        const QString stranski = TabFile("Stranski", "", {"4\t5\t8\t180", "5\t6\t6\t270"});
        const QString clean = TabFile("Jama pod Škrlo", "A 100 200 50", {"A\tB\t10\t0", "B\tČ 1\t5\t90"},
                                      {"1.5\tvhod", "\tožina, 2 m"}, "up\tnote");
        const QString commented = "//Vhod;glavni rov\r\n//spodaj\r\n" + clean;
        const QString comma = TabFile("Jama", "", {"A\tK,1\t10\t0", "A\tK.1\t10\t90"});
        const QString semicolon = TabFile("Jama", "", {"A\tK;1\t10\t0", "A\tK:1\t10\t90"});
        const QString seven = TabFile("Jama", "", SevenJoinedPairs());
        const QString heading = "Po uvozu te datoteke bi bili objekti drugačni:";
        // Each object by its name and its code (an import gives it a code of its own).
        const QStringList twoPlaces = {heading, "\"Prva\" (",
                                       "), premaknjene točke: 2, najdlje \"1\" za 7592.786 m: 100 200 50 -> "
                                       "5000 6000 70"};
        const QString comment = TabFile("Jama", "", {"\"//1\"\t2\t10\t0", "2\t3\t10\t90"});

        for (const auto& [answer, word] :
             {std::pair{int(kAnswerNo), "Ne"}, std::pair{int(kAnswerYes), "Da"}}) {
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow((std::string(what) + ", " + word).c_str());
            };
            auto onStation = [&](const char* what, const QStringList& sources, const QStringList& named,
                                 const QString& link = {}, int scope = 2, const QStringList& unnamed = {}) {
                row(what) << sources << link << "objexonstat" << scope << 1 << true << named << unnamed << answer;
            };
            // The first object takes the coordinates listed last for the name, the second is tied to it.
            onStation("On Station, one name fixed at two places", {prva, druga},
                      twoPlaces + QStringList{"\"Prva\" (", "), fiksna točka: \"1 100 200 50\" -> \"1 5000 6000 70\"",
                                              "\"Druga\" (", "), fiksna točka: \"1 5000 6000 70\" -> \"1 @/Prva/1\""});
            // The file carries coordinates; the import ties the second object to the first.
            onStation("On Station, a shared fixed station at one place", {prva, drugaThere},
                      {heading + "\r\nfiksna točka: 1 (uvoz veže objekte prek skupnih imen točk)",
                       "\"Druga\" (", "), fiksna točka: \"1 100 200 50\" -> \"1 @/Prva/1\""}, {}, 2, {"\"Prva\" ("});
            row("On Station, plain letters")
                << QStringList{prva, druga} << QString() << "objexonstat" << 2 << 1 << false
                << QStringList{"Po uvozu te datoteke bi bili objekti drugacni:",
                               "), premaknjene tocke: 2, najdlje \"1\" za 7592.786 m"}
                << QStringList{} << answer;
            onStation("On Station, two fixed objects reaching one name", {prvaA, drugaB},
                      {heading, "\"Druga\" (", "), premaknjene točke: 2, najdlje \"B\" za 7601.638 m: 5000 6000 70 -> 110 180 50"},
                      {}, 2, {"\"Prva\" ("});
            // The first survey becomes the reader's root; the survey it is linked to is tied to it.
            onStation("On Station, linked objects", {stranski, glavni},
                      {heading, "\"Stranski\" (", "), premaknjene točke: 3, najdlje \"4\" za 5116763.091 m: "
                                                  "401028.485 5101023.485 300 -> 0 0 0",
                       "\"Glavni\" (", "), premaknjene točke: 4, najdlje \"1\" za 5116763.091 m: 401000 5101000 300 -> "
                                       "-28.485 -23.485 0"},
                      "1 4 2");
            onStation("On Station, a linked object alone", {glavni, stranski},
                      {heading, "\"Stranski\" (", "), premaknjene točke: 3, najdlje \"4\" za 5116763.091 m"}, "2 4 1",
                      0, {"\"Glavni\" ("});
            onStation("On Station, a note lost to a later shot from the same station",
                      {TabFile("Prva", "1 0 0 0", {"1\t2\t10\t0", "1\t3\t10\t90"}, {"ozko", ""})},
                      {heading, "), vizura 1 (1 - 2), opomba: \"ozko\" -> \"\""});
            onStation("On Station, passage dimensions lost to a later shot",
                      {TabFile("Prva", "1 0 0 0", {"1\t2\t10\t90", "1\t3\t5\t90"}, {"1", "2"}, "up")},
                      {heading, "), vizura 1 (1 - 2), gor: \"1\" -> \"\""}, {}, 2, {"vizura 2"});
            onStation("On Station, a fixed station no shot holds",
                      {TabFile("Prva", "Z 100 200 50", {"1\t2\t10\t90"})},
                      {heading, "), premaknjene točke: 2, najdlje \"1\" za 229.129 m: 100 200 50 -> 0 0 0",
                       "), izgubljene točke: 1, prva \"Z\""});
            onStation("On Station, dimensions at the to-station",
                      {TabFile("Prva", "1 0 0 0", {"1\t2\t10\t90"}, {"1.5"}, "up2")},
                      {heading, "), vizura 1 (1 - 2), gor': \"1.5\" -> \"\""});
            onStation("On Station, a note with =",
                      {TabFile("Jama", "A 100 200 50", {"A\t1\t10\t90"}, {"h=2 m"})},
                      {heading, "\"Jama\" (", "), vizura 1 (A - 1), opomba: \"h=2 m\" -> \"h\""});
            onStation("On Station, an object name with =", {TabFile("Jama=1", "A 100 200 50", {"A\t1\t10\t90"})},
                      {heading, "), ime objekta: \"Jama=1\" -> \"Jama\""});
            onStation("On Station, a station with ,:",
                      {TabFile("Jama", "", {"A\tK,:1\t10\t0", "K,:1\tB\t5\t90"}, {"", "strop"})},
                      {heading, "), vizura 2 (K,:1 - B), opomba: \"strop\" -> \"\""});
            onStation("On Station, a station with =", {TabFile("Jama", "", {"A\tB=1\t10\t0", "B=1\tC\t5\t90"})},
                      {heading, "datoteke ne bi bilo mogoče uvoziti: Datoteka ne ustreza standardom."});
            // Both ways in one question.
            onStation("On Station, one name at two places and a name with =",
                      {prvaA, TabFile("Druga=2", "B 5000 6000 70", {"B\t1\t20\t0"})},
                      {heading, "\"Druga=2\" (", "), premaknjene točke: 2", "), ime objekta: \"Druga=2\" -> \"Druga\""});
            // Seven differences: the first five named, the rest counted.
            onStation("On Station, more differences than the question names",
                      {TabFile("Prva", "1 0 0 0", {"1\t2\t10\t0", "2\t3\t10\t0", "3\t4\t10\t0", "4\t5\t10\t0",
                                                   "5\t6\t10\t0", "6\t7\t10\t0", "7\t8\t10\t0"},
                               {"1", "1", "1", "1", "1", "1", "1"}, "dw2")},
                      {heading, "vizura 5 (5 - 6), dol': \"1\" -> \"\"", "in še drugih: 2"}, {}, 2, {"vizura 6"});
            // The sample: each kind counted (with the format's reason), then the first five in words.
            onStation("On Station, the sample survey", {"sample"},
                      {heading + "\r\nopomba: 1\r\nstikala: 1 (format zanje nima prostora)\r\n"
                                 "mere rova pri končni točki: 16 (format hrani mere rova le pri začetni točki "
                                 "vizure)\r\n\r\n",
                       "\"Jama pod Škrbino\" (", "), vizura 4 (V3 - V4), opomba: \"kapniki, previdno\" -> \"\"",
                       "), vizura 8 (S1 - S2), stikala: \"barvavizure=modra; \" -> \"\"",
                       "), vizura 1 (V0 - V1), gor': \"1.5\" -> \"\"", "in še drugih: 13"});
            onStation("On Station, a copy of the sample whose switches alone would be lost",
                      {"sample with switches alone"},
                      {heading + "\r\nstikala: 1 (format zanje nima prostora)\r\n\r\n",
                       "), vizura 8 (S1 - S2), stikala: \"barvavizure=modra; \" -> \"\"\r\n\r\nVseeno izvozim?"});
            onStation("On Station, a note of two lines", {"sample with a note of two lines"},
                      {"), vizura 4 (V3 - V4), opomba: \"kapniki,↵previdno\" -> \"\""}, {}, 2, {"kapniki,\r\n"});
            // Shots the computation leaves out, which the writer skips.
            const QString rov = "@name=Rov\r\n@fix=1\r\n@x=0\r\n@y=0\r\n@z=0\r\nT1\tT2\td\tazm\tfi\r\n"
                                "1\t2\t10\t90\t0\r\n2\t3\t5\t\t0\r\n2\t4\t6\t180\t-5\r\n";
            const QString leftOut = heading + "\r\nizpuščene vizure: 1 (format nosi le vizure, ki jih izračun upošteva)";
            onStation("On Station, a shot with an empty azimuth", {rov}, {leftOut, "), vizura 2 (2 - 3), izpuščena"});
            onStation("On Station, a shot with an inclination of 95",
                      {TabFile("Rov", "1 0 0 0", {"1\t2\t10\t90"}) + "2\t3\t5\t0\t95\r\n"},
                      {leftOut, "), vizura 2 (2 - 3), izpuščena"});
            onStation("On Station, the selected object of incomplete shots",
                      {prva, "@name=Rov\r\nT1\tT2\td\tazm\tfi\r\n1\t2\t\t90\t0\r\n2\t3\t5\t0\t95\r\n"},
                      {heading + "\r\nizpuščene vizure: 2 (format nosi le vizure, ki jih izračun upošteva)",
                       "\"Rov\" (", "), vizura 1 (1 - 2), izpuščena", "), vizura 2 (2 - 3), izpuščena"},
                      {}, 0, {"\"Prva\" ("});
            row("blank, a first station //1") << QStringList{comment} << QString() << "objexcsv" << 0 << 2 << true
                                              << QStringList{heading, "\"Jama\" (", "), število vizur: \"2\" -> \"1\"",
                                                             "), opis objekta: \"\" -> \"1 2 10 0"}
                                              << QStringList{} << answer;
        }
        // Files that read back as they are: no question.
        auto quiet = [](const char* what, const QStringList& sources, const char* item = "objexonstat",
                        int saveFilter = 1, const QString& link = {}) {
            QTest::newRow(what) << sources << link << item << 2 << saveFilter << true << QStringList{}
                                << QStringList{} << int(kAnswerYes);
        };
        quiet("On Station, different names", {prvaA, drugaOwn});
        quiet("On Station, clean values", {commented});
        quiet("On Station, a link from the second object", {glavni, stranski}, "objexonstat", 1, "2 4 1");
        quiet("comma, K;1 and K:1", {semicolon}, "objexcsv", 3);
        quiet("semicolon, K,1 and K.1", {comma}, "objexcsv", 4);
        quiet("tab, K,1 and K.1", {comma}, "objexcsv", 1);
        // A name holding the separator is quoted: the names stay apart.
        quiet("comma, K,1 and K.1", {comma}, "objexcsv", 3);
        quiet("semicolon, K;1 and K:1", {semicolon}, "objexcsv", 4);
        quiet("comma, seven pairs", {seven}, "objexcsv", 3);
        // A blank in a name is written "_", which reads back as the blank.
        quiet("blank, a name with a blank", {TabFile("Jama", "A 1 0 0 0", {"A 1\tB 2\t10\t0"}, {"ozek rov"})},
              "objexcsv", 2);
        quiet("comma, a first station //1", {comment}, "objexcsv", 3);
    }

    void asksBeforeAFileThatJoinsStations() {
        QFETCH(QStringList, sources);
        QFETCH(QString, link);
        QFETCH(QString, item);
        QFETCH(int, scope);
        QFETCH(int, saveFilter);
        QFETCH(bool, diacritics);
        QFETCH(QStringList, named);
        QFETCH(QStringList, unnamed);
        QFETCH(int, answer);

        vl::testing::ProgramWindows p(diacritics);
        for (qsizetype i = 0; i < sources.size(); ++i) {
            if (sources[i] == "sample") {
                p.OpenSample();
                continue;
            }
            if (sources[i] == "sample with switches alone") {
                OpenSampleWithSwitchesAlone(p);
                continue;
            }
            if (sources[i] == "sample with a note of two lines") {
                p.OpenSample();
                p.ws.store.object(1).shot(4).shotnote = "kapniki,\r\nprevidno";
                continue;
            }
            const std::string path = p.dir.filePath(QString("object%1.txt").arg(i)).toStdString();
            std::ofstream(path, std::ios::binary) << sources[i].toStdString();
            FileDialogResult open;
            open.paths = {path};
            open.filterIndex = 1;
            p.dialogs.results.push_back(open);
            p.main->Item("objimany")->trigger();
        }
        QCOMPARE(p.ws.store.objectcount(), static_cast<int>(sources.size()));
        if (!link.isEmpty()) {
            const auto l = text::SplitText(link.toStdString(), " ");
            SurveyObject& o = p.ws.store.object(std::stoi(l[0]));
            o.fixt = l[1];
            o.fixx = o.fixy = o.fixz = BuildLinkString(p.ws.store.object(std::stoi(l[2])).objectid, l[1]);
            const int current = p.ws.store.currentobject;
            p.ws.store.currentobject = std::stoi(l[0]);
            ComputeObject(p.ws);
            p.ws.store.currentobject = current;
        }
        // Loading said what it says (a fixed station no shot holds); the export's question comes after.
        p.prompter.shown.clear();

        // The objects chosen, lengths as they are.
        p.main->answerExportDialog = [scope](Izvozi& d) {
            d.Option1[scope]->setChecked(true);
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
            QVERIFY2(p.prompter.shown.empty(), p.prompter.shown.empty() ? "" : p.prompter.shown[0].text.c_str());
        } else {
            QCOMPARE(p.prompter.shown.size(), std::size_t{1});
            const QString question = QString::fromStdString(p.prompter.shown[0].text);
            QCOMPARE(p.prompter.shown[0].buttons, kYesNo | kIconExclamation);
            QVERIFY2(question.endsWith(kQuestionEnd), qPrintable(question));
            for (const QString& n : named) QVERIFY2(question.contains(n), qPrintable(n + " in " + question));
            for (const QString& n : unnamed) QVERIFY2(!question.contains(n), qPrintable(n + " not in " + question));
        }
        if (answer == kAnswerNo) {
            QVERIFY(!std::filesystem::exists(written));
            QCOMPARE(p.prompter.beeps, beeps);
            return;
        }
        // Written as the writer writes these objects, the question or not.
        QCOMPARE(p.prompter.beeps, beeps + 1);
        std::vector<int> rows;
        if (scope == 0)
            rows = {p.ws.store.currentobject};
        else
            for (int i = 1; i <= p.ws.store.objectcount(); ++i) rows.push_back(i);
        const std::string expected =
            onStation ? exchange::WriteOnStation(p.ws.store, rows, "again", 1, nullptr)
                      : exchange::WriteDelimited(p.ws.store.current(),
                                                 exchange::DelimitedWriteSeparator(saveFilter));
        QCOMPARE(files::ReadWholeFile(written).value_or(""), expected);
        if (!onStation) return;

        // The file imported again beside the objects: the same survey (every name, note, passage dimension
        // and station at its place) exactly when the export did not ask.
        const int count = p.ws.store.objectcount();
        FileDialogResult open;
        open.paths = {written};
        open.filterIndex = 1;
        p.dialogs.results.push_back(open);
        p.prompter.answers.push_back(kAnswerNo); // lengths as they are
        p.main->Item("objimonstat")->trigger();
        std::vector<std::string> lost;
        if (p.ws.store.objectcount() != count + static_cast<int>(rows.size())) lost.push_back("objects");
        for (int i = 0; i < p.ws.store.objectcount() - count && i < static_cast<int>(rows.size()); ++i)
            for (const std::string& l :
                 vl::testing::LostInCopy(p.ws, rows[static_cast<std::size_t>(i)], count + i + 1, rows, count + 1))
                lost.push_back(l);
        QVERIFY2(lost.empty() == named.isEmpty(), lost.empty() ? "nothing lost" : lost.front().c_str());
    }
};

QTEST_MAIN(ExportJoinQuestionTest)
#include "export_join_question_test.moc"
