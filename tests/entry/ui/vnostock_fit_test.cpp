// The coordinate-entry window shows every caption and value whole with the application font, for an
// object of 65,025 shots whose fixed station has Gauss-Krüger coordinates.
#include <QHeaderView>
#include <QTableView>

#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "grid_fit.h"
#include "services/ui/app_font.h"
#include "support/large_survey.h"
#include "support/text_fit.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;

class VnostockFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void largestObjectFits();
};

void VnostockFitTest::largestObjectFits() {
    CoordEnv env;
    SurveyObject o = LargeFarObject("Sistem Kaninskih jam", "KANIN");
    const QString path = env.dir.filePath(QStringLiteral("kanin.kvx"));
    QVERIFY(files::WriteFileAtomically(path.toStdString(), files::WriteProjectText(o)));
    ObjOpen(env.ws, path.toStdString());
    QCOMPARE(env.ws.store.current().shotcount(), kMaxShots);

    Vnostock* v = env.OpenCoordinates();
    QVERIFY(UsesLiberationSans(v->fixx));
    QCOMPARE(v->fixx->text(), QString::fromLatin1(kFarFixX));
    QCOMPARE(v->points.RowCount(), kMaxShots + 1);
    QStringList cut = CutTexts(v) + CutHeaderTexts(v->tabela) + CutHeaderTexts(v->tabela2) +
                      CutCells(v->tabela2, 200) + CutCells(v->tabela, 200);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // With variants listed the variants grid shows its values whole too.
    v->tabela2->setFocus();
    v->SetPointCell(2, 1);
    cut = CutHeaderTexts(v->tabela3) + CutCells(v->tabela3, 10);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(VnostockFitTest)
#include "vnostock_fit_test.moc"
