#pragma once
// The drawing windows' "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)"
// items on the sample survey: the items are there and enabled, the page preview comes on, the PDF
// passes qpdf and holds the page's texts, the SVG passes xmllint, and Cancel on the overwrite
// question leaves the old file.

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/qt/window_host.h"
#include "views/output/export_stand.h"

namespace vl::testing {

template <typename Window>
void CheckPictureExports(const QStringList& pageTexts) {
    ExportStand stand;
    ScriptedPrompter& prompter = stand.prompter;
    ScriptedFileDialogs& dialogs = stand.dialogs;
    Window w(stand.ws);
    w.resize(800, 600);
    WindowHost::show(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.view.checks.podrocje);

    QTemporaryDir dir;
    dialogs.results.push_back({{dir.filePath("jama").toStdString()}, 1});
    auto* item = w.template findChild<QAction*>("mnuexppdf");
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    const int beeps = prompter.beeps;
    item->trigger();
    QVERIFY(w.view.checks.podrocje);
    QCOMPARE(prompter.beeps, beeps + 1);
    const QString pdf = dir.filePath("jama.pdf");
    QVERIFY(QFile::exists(pdf));
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", pdf});
    QVERIFY2(qpdf.waitForFinished(30000), "qpdf must be installed");
    QCOMPARE(qpdf.exitCode(), 0);
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QVERIFY2(text.waitForFinished(30000), "pdftotext (poppler-utils) must be installed");
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& want : pageTexts) QVERIFY2(out.contains(want), qPrintable(want + " in " + out));

    dialogs.results.push_back({{dir.filePath("jama.svg").toStdString()}, 1});
    auto* svgItem = w.template findChild<QAction*>("mnuexpsvg");
    QVERIFY(svgItem && svgItem->isEnabled());
    svgItem->trigger();
    QCOMPARE(prompter.beeps, beeps + 2);
    QProcess lint;
    lint.start("xmllint", {"--noout", dir.filePath("jama.svg")});
    QVERIFY2(lint.waitForFinished(30000), "xmllint (libxml2-utils) must be installed");
    QCOMPARE(lint.exitCode(), 0);

    // Over the existing file: Cancel keeps it.
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    dialogs.results.push_back({{pdf.toStdString()}, 1});
    prompter.answers.push_back(kAnswerCancel);
    item->trigger();
    QCOMPARE(prompter.beeps, beeps + 2);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

} // namespace vl::testing
