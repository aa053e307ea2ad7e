// "Portable document format (.PDF)" in the plan window: the page preview comes on and the file it
// writes is a PDF that qpdf accepts, holding the plan's station labels.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/pdf_template.h"
#include "views/plan/ui/tloris.h"

class PlanExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void pdfItemWritesThePage() {
        vl::Workspace ws;
        vl::ScriptedPrompter prompter;
        vl::ScriptedFileDialogs dialogs;
        vl::MemorySettingsStore settings;
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        const vl::PdfTemplate t = vl::BuildPdfTemplate();
        ws.pdf1 = t.pdf1;
        ws.pdf2 = t.pdf2;
        vl::ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
        vl::Tloris w(ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QTemporaryDir dir;
        dialogs.results.push_back({{dir.filePath("plan").toStdString()}, 1});
        auto* item = w.findChild<QAction*>("mnuexppdf");
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        const int beeps = prompter.beeps;
        item->trigger();
        QVERIFY(w.view.checks.podrocje);
        QCOMPARE(prompter.beeps, beeps + 1);
        const QString pdf = dir.filePath("plan.pdf");
        QVERIFY(QFile::exists(pdf));

        QProcess qpdf;
        qpdf.start("qpdf", {"--check", pdf});
        QVERIFY2(qpdf.waitForFinished(30000), "qpdf must be installed");
        QCOMPARE(qpdf.exitCode(), 0);
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY2(text.waitForFinished(30000), "pdftotext (poppler-utils) must be installed");
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("V1") && out.contains("D4") && out.contains("10 m"), qPrintable(out));
    }
};

QTEST_MAIN(PlanExportsTest)
#include "plan_exports_test.moc"
