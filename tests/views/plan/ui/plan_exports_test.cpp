// "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)" in the plan window on the
// sample survey (views/output/ui/picture_exports_check.h).
#include "views/output/ui/picture_exports_check.h"
#include "views/plan/ui/tloris.h"

class PlanExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void itemsWriteThePage() { vl::testing::CheckPictureExports<vl::Tloris>({"V1", "D4", "10 m"}); }
};

QTEST_MAIN(PlanExportsTest)
#include "plan_exports_test.moc"
