// The point corrections against hand-computed positions: a station given new coordinates, stations
// moved onto the target (also in another object), stations onto their mean, and the percentage.
#include <gtest/gtest.h>

#include "correction/correction_window.h"
#include "correction_fixture.h"
#include "tools/point_tools.h"

namespace vl::testing {
namespace {

const std::vector<Row> kSquare = {{"A", "B", "10", "0", "0"},
                                  {"B", "C", "10", "90", "0"},
                                  {"C", "D", "10", "180", "0"},
                                  {"D", "A", "10.2", "271", "0"},
                                  {"D", "E", "5", "135", "-10"}};

void ExpectAt(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

TEST(PointCorrections, NewCoordinatesMoveEveryEndOfTheStation) {
    for (const char* percent : {"100", "50"}) {
        CorrectionBench b;
        b.AddObject(kSquare, "0");
        b.ws.correction.mnuprocent = percent;
        const double p = text::NumericValue(percent) / 100;
        // The walk reaches D first back from A along D-A; C-D's to-end is the misclosed second D.
        const Vec3 d = b.End(4), d3 = b.End(-3), e = b.End(-5), bb = b.End(-1);
        PointDialogData& k = b.ws.correction.korek;
        k.tocka = "D";
        k.offset[0] = k.offset[1] = k.offset[2] = 0;
        // Rows east, north, up; the up box left empty keeps the shown value.
        k.nova[0] = "12", k.nova[1] = "-1.5", k.nova[2] = "";
        k.stara[2] = text::PlainNumber(d.y);
        ASSERT_EQ(b.Apply("novakoordinata"), CorrectionOutcome::kApplied);
        const Vec3 goal{12, d.y, -1.5};
        // Every end named D travels its share of its own way; every other station keeps its place.
        const Vec3 want = d + (goal - d) * p;
        ExpectAt(b.End(4), want, percent);
        ExpectAt(b.End(5), want, percent);
        ExpectAt(b.End(-3), d3 + (goal - d3) * p, percent);
        ExpectAt(b.End(-5), e, percent);
        ExpectAt(b.End(-1), bb, percent);
    }
}

TEST(PointCorrections, SelectedStationsOntoTheTarget) {
    CorrectionBench b;
    b.AddObject(kSquare, "0");
    b.AddObject({{"X", "Y", "3", "90", "0"}}, BuildLinkString(b.obj(1).objectid, "B"));
    b.ws.store.currentobject = 1;
    const Vec3 c = b.End(-2);
    ResetCorrectionMasks(b.ws, 5);
    CorrectionSelection& sel = b.ws.correction;
    sel.izbraneta[4] = 'i'; // E
    sel.glavaq = 1, sel.glavaw = 3; // C, the from-end of C-D
    ASSERT_EQ(b.Apply("tockeksidru"), CorrectionOutcome::kApplied);
    ExpectAt(b.End(-5), c, "E onto C");
    ExpectAt(b.End(-2), c, "C stays");

    // A target in another object: Y lies 3 m east of B; E goes there in absolute terms.
    sel.glavaq = 2, sel.glavaw = -1;
    ASSERT_EQ(b.Apply("tockeksidru"), CorrectionOutcome::kApplied);
    ExpectAt(b.End(-5), b.End(-1) + Vec3{3, 0, 0}, "E onto Y");

    // No usable target: refused, nothing changes.
    sel.glavaq = 3;
    const Vec3 before = b.End(-5);
    EXPECT_EQ(b.Apply("tockeksidru"), CorrectionOutcome::kRefused);
    ExpectAt(b.End(-5), before, "refused");
}

TEST(PointCorrections, SelectedStationsOntoTheirMean) {
    CorrectionBench b;
    b.AddObject(kSquare, "0");
    const Vec3 c = b.End(-2), e = b.End(-5), a = b.End(1);
    ResetCorrectionMasks(b.ws, 5);
    CorrectionSelection& sel = b.ws.correction;
    // C through both of its ends counts once; E once.
    sel.izbraneta[1] = 'i', sel.izbraneto[2] = 'i', sel.izbraneta[4] = 'i';
    ASSERT_EQ(b.Apply("povpreci"), CorrectionOutcome::kApplied);
    const Vec3 mean = (c + e) / 2;
    ExpectAt(b.End(-2), mean, "C");
    ExpectAt(b.End(3), mean, "C as from-end");
    ExpectAt(b.End(-5), mean, "E");
    ExpectAt(b.End(1), a, "the fixed station stays");
}

// What the point picker lists for each role: every checked object for the target, the current object
// (only while checked) for a point and a stationary point; names as the objects carry them.
TEST(PointPicker, ListsWhatTheRoleOffers) {
    struct Case {
        const char* what;
        bool checked[3];
        int current;
        PickRole role;
        std::vector<int> listed;
    };
    const Case cases[] = {
        {"target, all checked", {true, true, true}, 2, PickRole::kTarget, {1, 2, 3}},
        {"target, one unchecked", {true, false, true}, 2, PickRole::kTarget, {1, 3}},
        {"target, none checked", {false, false, false}, 1, PickRole::kTarget, {}},
        {"point, current checked", {true, true, true}, 2, PickRole::kPoint, {2}},
        {"point, current unchecked", {true, false, true}, 2, PickRole::kPoint, {}},
        {"stationary, current checked", {false, false, true}, 3, PickRole::kStationary, {3}},
        {"stationary, current unchecked", {true, true, false}, 3, PickRole::kStationary, {}},
    };
    for (const Case& c : cases) {
        CorrectionBench b;
        for (int i = 0; i < 3; ++i) b.AddObject(kSquare, "0");
        for (int i = 1; i <= 3; ++i) b.obj(i).drawobject = c.checked[i - 1];
        b.ws.store.currentobject = c.current;
        std::vector<int> listed;
        for (const ObjectItem& item : PickerObjects(b.ws, c.role)) {
            EXPECT_EQ(item.text, b.obj(item.object).objectname) << c.what;
            EXPECT_TRUE(PickerOffersObject(b.ws, c.role, item.object)) << c.what;
            listed.push_back(item.object);
        }
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

} // namespace
} // namespace vl::testing
