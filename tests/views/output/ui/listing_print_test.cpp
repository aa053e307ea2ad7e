// The listing print dialog prints the entry windows' tables through QPrinter into a PDF file, read
// back with pdftotext -layout: header, columns and footer, page breaks on a long grid, the width
// box corrected, and Cancel in the printer dialog printing nothing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include "entry/ui/vnostock_env.h"
#include "support/outside_tools.h"
#include "views/output/ui/listing_print.h"

namespace {

// What pdftotext -layout reads from the file (poppler-utils).
QString Text(const QString& pdf) {
    return QString::fromStdString(vl::testing::RunCapture({"pdftotext", "-layout", pdf.toStdString(), "-"}).out);
}

int Pages(const QString& pdf) {
    const QString info = QString::fromStdString(vl::testing::RunCapture({"pdfinfo", pdf.toStdString()}).out);
    static const QRegularExpression re("Pages:\\s+(\\d+)");
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A dialog whose printer is a PDF file and whose callers are the given windows.
struct Dialog {
    vl::Psetup psetup;
    QString pdf;
    int choices = 0;
    bool cancel = false;
    Dialog(vl::Workspace& ws, QWidget* caller, const QString& file)
        : psetup(ws, [caller](const std::string&) { return caller; }, [](const std::string&) { return true; }),
          pdf(file) {
        psetup.choosePrinter = [this](QPrinter& printer) {
            ++choices;
            if (cancel) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }
};

} // namespace

class ListingPrintTest : public QObject {
    Q_OBJECT
  private slots:
    void shotListingOfTheSample() {
        vl::test::EntryEnv env;
        QVERIFY(env.Open(env.Sample()) > 0);
        vl::Vnos* vnos = env.OpenEntry();
        env.ws.shotEntry.open = true;
        vnos->fixt->setText("V0");
        vnos->fixx->setText("");
        vnos->fixz->setText("");
        vnos->fixy->setText("410.5");
        Dialog d(env.ws, vnos, env.dir.filePath("shots.pdf"));
        env.ws.listingPrint.tag = "vnos";
        vl::WindowHost::show(&d.psetup);
        QVERIFY(!d.psetup.koordinate->isVisible()); // the coordinate table is not offered to shots
        d.psetup.Text1->setText("abc");
        d.psetup.Command1_Click();
        QCOMPARE(d.psetup.Text1->text(), QStringLiteral("1")); // width corrected
        QVERIFY(!d.psetup.isVisible());                          // back to the caller
        QCOMPARE(QString::fromStdString(vnos->Tag), QStringLiteral("psetup"));
        QCOMPARE(d.psetup.Label10->text(), QStringLiteral("Točka, tarča, dolžina, smer, naklon"));

        // Print again with a sane width and read it back.
        d.psetup.Text1->setText("18");
        d.psetup.Command1_Click();
        const QString text = Text(d.pdf);
        const std::string name = env.ws.store.current().objectname;
        QVERIFY2(text.contains(QString::fromStdString(name)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Fiksna točka: V0")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Z: 410.5")));
        // Headings are the window's captions, rows the grid's cells, in columns.
        const QString h1 = QString::fromStdString(vnos->redime[1]), h2 = QString::fromStdString(vnos->redime[2]);
        const QStringList lines = text.split('\n');
        int headingLine = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(h1) && lines[i].contains(h2)) headingLine = i;
        QVERIFY2(headingLine >= 0, qPrintable(text));
        const QString from = QString::fromStdString(vnos->grid.Text(1, 1)), to = QString::fromStdString(vnos->grid.Text(1, 2));
        bool rowFound = false;
        for (int i = headingLine + 1; i < lines.size(); ++i)
            if (lines[i].contains(from) && lines[i].contains(to) && lines[i].indexOf(from) < lines[i].indexOf(to))
                rowFound = true;
        QVERIFY2(rowFound, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Votlinarji"))); // footer
        QCOMPARE(Pages(d.pdf), 1);
    }

    void longGridBreaksOntoMorePages() {
        vl::test::EntryEnv env;
        QVERIFY(env.Open(env.Sample()) > 0);
        vl::Vnos* vnos = env.OpenEntry();
        env.ws.shotEntry.open = true;
        vnos->grid.SetRowCount(400);
        for (int r = 1; r <= 400; ++r) {
            vnos->grid.SetCell(r, vnos->red[1], "T" + std::to_string(r));
            vnos->grid.SetCell(r, vnos->red[2], "T" + std::to_string(r + 1));
        }
        Dialog d(env.ws, vnos, env.dir.filePath("long.pdf"));
        env.ws.listingPrint.tag = "vnos";
        d.psetup.Command1_Click();
        QVERIFY(Pages(d.pdf) >= 4);
        const QString text = Text(d.pdf);
        QVERIFY(text.contains(QStringLiteral("T400")));
        QCOMPARE(text.count(QString::fromStdString(vnos->redime[1])), 1); // headings once
    }

    void coordinateListingAndCancel() {
        vl::test::CoordEnv env;
        QVERIFY(env.Open(env.Sample()) > 0);
        vl::Vnostock* v = env.OpenCoordinates();
        env.ws.coordEntry.open = true;
        Dialog d(env.ws, v, env.dir.filePath("coords.pdf"));
        env.ws.listingPrint.tag = "vnostock";
        vl::WindowHost::show(&d.psetup);
        QVERIFY(d.psetup.koordinate->isVisible());
        // Cancel in the printer dialog: nothing printed, the dialog stays.
        d.cancel = true;
        d.psetup.Command1_Click();
        QCOMPARE(d.choices, 1);
        QVERIFY(!QFile::exists(d.pdf));
        QVERIFY(d.psetup.isVisible());
        d.cancel = false;
        d.psetup.Command1_Click();
        const QString text = Text(d.pdf);
        QVERIFY2(text.contains(QStringLiteral("Točka")), qPrintable(text));
        // Every point of the points grid that a connection touches has a line with its coordinates.
        const QString first = QString::fromStdString(v->points.rows.front().name);
        QVERIFY2(text.contains(first), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Votlinarji")));
        QCOMPARE(d.psetup.Label10->text(), QStringLiteral("Točka, tarča, koordinate"));
    }
};

QTEST_MAIN(ListingPrintTest)
#include "listing_print_test.moc"
