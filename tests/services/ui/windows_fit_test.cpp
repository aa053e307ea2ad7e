// The settings window and the input box show every caption and value whole with the application
// font at their designed sizes.
#include <QLineEdit>
#include <QtTest>

#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/program_settings.h"
#include "services/ui/app_font.h"
#include "platform/qt/ibox.h"
#include "services/ui/nasta.h"
#include "support/text_fit.h"

using namespace vl;

class WindowsFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void settingsWindowFits();
    void inputBoxFits();
};

void WindowsFitTest::settingsWindowFits() {
    Workspace ws;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    ws.settingsStore = &store;
    ws.prompter = &prompter;
    store.Set("sistem", "sumniki", "true");
    LoadProgramSettings(ws);
    QWidget main;
    main.show();
    Nasta nasta(ws, &main);
    nasta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nasta));
    QVERIFY(test::UsesLiberationSans(nasta.Command1));
    const QStringList cut = test::CutTexts(&nasta);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void WindowsFitTest::inputBoxFits() {
    // The longest default the program offers: a shot count.
    Ibox box(QStringLiteral("Število vizur"), QStringLiteral("Željeno število vizur:"), QStringLiteral("65025"), false);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QStringList cut = test::CutTexts(&box);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    box.Command2_Click();
}

QTEST_MAIN(WindowsFitTest)
#include "windows_fit_test.moc"
