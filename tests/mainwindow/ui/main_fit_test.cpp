// The main window shows every label and value of its panel whole with the application font, for two
// objects of 65,025 shots far from the origin (the largest statistics and Gauss-Krüger coordinates).
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "core/workspace.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "services/ui/app_font.h"
#include "support/large_survey.h"
#include "support/text_fit.h"

using namespace vl;

class MainFitTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this slot once before the test, so the font is in place before the main window
    // is built and its texts are measured.
    void initTestCase() { SetApplicationFont(); }
    void statisticsOfTheLargestObjectsFit();
};

void MainFitTest::statisticsOfTheLargestObjectsFit() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    ws.prompter = &prompter;
    ws.fileDialogs = &dialogs;
    ws.settingsStore = &settings;
    settings.Set("sistem", "sumniki", "true");
    RunStartUp(ws, dir.path().toStdString(), "");

    // Both paths go into one dialog result, so a single trigger of objopen opens the two objects
    // and the sums cover both.
    FileDialogResult chosen;
    for (const char* id : {"AAAAA", "BBBBB"}) {
        SurveyObject o = test::LargeFarObject("Sistem Kaninskih jam", id);
        const std::string path = dir.filePath(QStringLiteral("%1.kvx").arg(QLatin1String(id))).toStdString();
        QVERIFY(files::WriteFileAtomically(path, files::WriteProjectText(o)));
        chosen.paths.push_back(path);
    }
    dialogs.results.push_back(chosen);

    Main main(ws);
    WindowHost::show(&main);
    // Text widths depend on the font: with another one the fit check below would measure something
    // else, so the test stops here first.
    QVERIFY(test::UsesLiberationSans(main.Label4[1]));
    main.Item("objopen")->trigger();
    QCOMPARE(ws.store.objectcount(), 2);
    QCOMPARE(ws.store.current().shotcount(), kMaxShots);

    // Every row of the panel is on, the all-objects column is shown.
    for (int i = 1; i <= kStatisticsRows; ++i) {
        QVERIFY(main.Label5[i]->isVisibleTo(&main));
        QVERIFY(!main.Label5[i]->text().isEmpty());
        QVERIFY(main.Label7[i]->isVisibleTo(&main));
        QVERIFY(test::UsesLiberationSans(main.Label5[i]));
    }
    // The boxes must already hold the far coordinates, or the check below would pass on short
    // texts that prove nothing.
    QCOMPARE(main.legaa->text(), QString::fromLatin1(test::kFarFixX));
    QCOMPARE(main.legab->text(), QString::fromLatin1(test::kFarFixZ));

    // CutTexts returns a list, and the list joined by line breaks is the failure message, so one
    // run names what it found cut instead of stopping at the first text.
    const QStringList cut = test::CutTexts(&main);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(MainFitTest)
#include "main_fit_test.moc"
