// The personal style profile through the per-user settings file (QSettings in INI form).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/workspace.h"
#include "graphics/style_profile.h"
#include "platform/qt/qt_platform.h"
#include "platform/scripted.h"

using namespace vl;

// Saves a style profile from one workspace to an INI file, checks the file's text, and loads it
// into a second, fresh workspace. A second test makes the file impossible to write. The scripted
// prompter tells the outcomes apart: a successful save beeps once and shows nothing, a failed one
// shows one message and does not beep.
class StyleProfileIniTest : public QObject {
    Q_OBJECT
  private slots:
    void everyKeyIsWrittenWithPointDecimalsAndReadBack();
    void unwritableStoreIsReportedNotBeeped();
};

void StyleProfileIniTest::everyKeyIsWrittenWithPointDecimalsAndReadBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("votlinarji.ini"));
    {
        // The block destroys the first store before the file is read, and QSettings writes any
        // pending changes at the latest in its destructor.
        Workspace ws;
        QtSettingsStore store(ini);
        ScriptedPrompter prompter;
        ws.settingsStore = &store;
        ws.prompter = &prompter;
        // The sizes have a fraction on purpose, so that the text shows whether a point or a comma
        // was written.
        ws.graphics.labelsizes[0] = 8.25;
        ws.graphics.titlefont.size = 10.5;
        ws.graphics.titlefont.name = "Liberation Serif";
        ws.graphics.titlefont.italic = true;
        ws.graphics.modelrectangular = true;
        ws.graphics.wallmode = WallMode::Klasika;
        ws.graphics.modelcolors[30] = RgbColour(1, 2, 3);
        SaveStyleProfile(ws);
        QCOMPARE(prompter.beeps, 1);
        QVERIFY(prompter.shown.empty());
    }
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(QStringLiteral("[komponente]")));
    // The line break before the key and the "=" after it make the match cover the whole key, so a
    // key that is merely the end of a longer one does not count.
    for (const std::string& key : StyleProfileKeys())
        QVERIFY2(text.contains(QStringLiteral("\n%1=").arg(QString::fromStdString(key))), key.c_str());
    QVERIFY(text.contains(QStringLiteral("\noznakas=8.25")));
    QVERIFY(text.contains(QStringLiteral("\nimefontsize=10.5")));
    QVERIFY(text.contains(QStringLiteral("\nmodelsnacin=klasika")));
    QVERIFY(!text.contains(QStringLiteral("8,25")));

    // A new workspace holds none of the values set above, so those that match below came from the
    // file.
    Workspace ws;
    QtSettingsStore store(ini);
    ScriptedPrompter prompter;
    ws.settingsStore = &store;
    ws.prompter = &prompter;
    ApplyStyleProfile(ws);
    QCOMPARE(ws.graphics.labelsizes[0], 8.25);
    QCOMPARE(ws.graphics.titlefont.size, 10.5);
    QCOMPARE(ws.graphics.titlefont.name, std::string("Liberation Serif"));
    QVERIFY(ws.graphics.titlefont.italic);
    QVERIFY(ws.graphics.modelrectangular);
    QCOMPARE(ws.graphics.wallmode, WallMode::Klasika);
    QCOMPARE(ws.graphics.modelcolors[30], RgbColour(1, 2, 3));
    // Entry 0 was not changed before the save and comes back with its usual colour, while entry 30
    // carries the changed one.
    QCOMPARE(ws.graphics.modelcolors[0], RgbColour(170, 230, 255));
}

void StyleProfileIniTest::unwritableStoreIsReportedNotBeeped() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder stands where the settings file should be: it cannot be written, whatever the rights.
    const QString ini = dir.filePath(QStringLiteral("votlinarji.ini"));
    QVERIFY(QDir().mkdir(ini));
    Workspace ws;
    QtSettingsStore store(ini);
    ScriptedPrompter prompter;
    ws.settingsStore = &store;
    ws.prompter = &prompter;
    SaveStyleProfile(ws);
    QCOMPARE(prompter.beeps, 0);
    QCOMPARE(prompter.shown.size(), std::size_t(1));
    // The searched part stops before the first letter with a diacritic.
    QVERIFY(QString::fromStdString(prompter.shown[0].text).contains(QStringLiteral("profila ni bilo mogo")));
}

QTEST_MAIN(StyleProfileIniTest)
#include "style_profile_ini_test.moc"
