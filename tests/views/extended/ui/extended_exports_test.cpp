// "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)" in the extended-profile window on the
// sample survey (views/output/ui/picture_exports_check.h).
#include "views/output/ui/picture_exports_check.h"
#include "views/extended/ui/iprofil.h"

class ExtendedExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void itemsWriteThePage() { vl::testing::CheckPictureExports<vl::Iprofil>({"V1", "D4", "10 m"}); }
};

QTEST_MAIN(ExtendedExportsTest)
#include "extended_exports_test.moc"
