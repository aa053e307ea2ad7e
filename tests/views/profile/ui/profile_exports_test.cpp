// "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)" in the profile window on the
// sample survey (views/output/ui/picture_exports_check.h).
#include "views/output/ui/picture_exports_check.h"
#include "views/profile/ui/profil.h"

class ProfileExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void itemsWriteThePage() { vl::testing::CheckPictureExports<vl::Profil>({"V1", "D4", "10 m", "Smer pogleda: 360°", "Naklon pogleda: 0°"}); }
};

QTEST_MAIN(ProfileExportsTest)
#include "profile_exports_test.moc"
