// The shot-entry window and its link dialog show every caption and value whole with the application
// font, for an object of 65,025 shots whose fixed station has Gauss-Krüger coordinates.
#include <QHeaderView>
#include <QTableView>

#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "entry/ui/navezava.h"
#include "grid_fit.h"
#include "services/ui/app_font.h"
#include "support/large_survey.h"
#include "support/text_fit.h"
#include "vnos_env.h"

using namespace vl;
using namespace vl::test;

class VnosFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void largestObjectFits();
};

void VnosFitTest::largestObjectFits() {
    EntryEnv env;
    const int other = env.Open(EntryEnv::Sample(), QStringLiteral("druga.kvx"));
    QVERIFY(other > 0);
    SurveyObject o = LargeFarObject("Sistem Kaninskih jam", "KANIN");
    const QString path = env.dir.filePath(QStringLiteral("kanin.kvx"));
    QVERIFY(files::WriteFileAtomically(path.toStdString(), files::WriteProjectText(o)));
    ObjOpen(env.ws, path.toStdString());
    QCOMPARE(env.ws.store.current().shotcount(), kMaxShots);

    Vnos* v = env.OpenEntry();
    QVERIFY(UsesLiberationSans(v->fixx));
    QCOMPARE(v->fixx->text(), QString::fromLatin1(kFarFixX));
    QCOMPARE(v->fixz->text(), QString::fromLatin1(kFarFixZ));
    QCOMPARE(v->fixy->text(), QString::fromLatin1(kFarFixY));
    QStringList cut = CutTexts(v) + CutHeaderTexts(v->tabela);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The link dialog over the same window.
    v->mnunavezi_Click();
    auto* dlg = v->findChild<Navezava*>();
    QVERIFY(dlg);
    dlg->Form_Activate();
    QVERIFY(dlg->objekti->count() >= 1);
    cut = CutTexts(dlg);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    dlg->Command2_Click();
}

QTEST_MAIN(VnosFitTest)
#include "vnos_fit_test.moc"
