/*
 * Checks how each object's three fixed-station fields become x, y and z offsets. A field is either
 * a number or a link "@/object/station"; a link places the object at the other object's offset
 * plus that station's coordinate on the same axis. The tests fill a SurveyStore through AddObject
 * and AddLinked, call ComputePlacementOffsets once and compare its arrays, which are indexed from
 * 1 like the objects. Small cases worked by hand fix single rules, and ReferenceAxis recomputes
 * whole random stores by plain scanning for comparison. Loading order matters in many cases,
 * because links may point at objects added later.
 */
#include "core/compute/placement.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/model/survey.h"
#include "core/text/number.h"

namespace vl {
namespace {

// An aggregate, so tests can write a shot as one braced row: from-station, to-station, then x, y,
// z of the from-end and x, y, z of the to-end. Member order must stay as it is for those rows to
// keep their meaning.
struct TestShot {
    std::string from, to;
    double x1, y1, z1, x2, y2, z2;
};

// Appends an object with the given code, fixed-station fields and shots; returns its index.
int AddObject(SurveyStore& store, const std::string& id, const std::string& fx, const std::string& fy,
              const std::string& fz, const std::vector<TestShot>& shots = {}) {
    // Objects count from 1, so the new index is the old count plus one. The reference below is
    // taken after the resize, so it can't point at storage from before it.
    const int i = store.objectcount() + 1;
    store.ResizeObjectArrays(store.shotcapacity(), i, "Preserve");
    SurveyObject& o = store.object(i);
    o.objectid = id;
    o.fixx = fx;
    o.fixy = fy;
    o.fixz = fz;
    o.SetShotCount(static_cast<int>(shots.size()));
    for (int k = 1; k <= o.shotcount(); ++k) {
        // The store counts shots from 1, the vector from 0.
        const TestShot& t = shots[static_cast<std::size_t>(k - 1)];
        Shot& s = o.shot(k);
        s.shotfrom = t.from;
        s.shotto = t.to;
        s.endx1 = t.x1, s.endy1 = t.y1, s.endz1 = t.z1;
        s.endx2 = t.x2, s.endy2 = t.y2, s.endz2 = t.z2;
    }
    return i;
}

// Puts the same link in all three fields, so every axis looks for the same station of the same
// parent.
int AddLinked(SurveyStore& store, const std::string& id, const std::string& link,
              const std::vector<TestShot>& shots = {}) {
    return AddObject(store, id, link, link, link, shots);
}

TEST(PlacementOffsets, NumbersTooLargeToPlaceByCountAsZero) {
    SurveyStore store;
    // All three exceed what a placement accepts, and 1e400 doesn't even fit a double. The next
    // object shows that 1e12 is still kept, so the limit lies between 1e12 and 1e307.
    AddObject(store, "AAAAA", "1e307", "-1E+308", "1e400");
    AddObject(store, "BBBBB", "5123456.5", "1e12", "-1e12");
    // A link to a station whose coordinate is not finite (a damaged object) is left unresolved.
    AddObject(store, "CCCCC", "7", "7", "7",
              {{"S", "T", 0, 0, 0, std::numeric_limits<double>::infinity(), 0,
                std::numeric_limits<double>::quiet_NaN()}});
    AddLinked(store, "DDDDD", "@/CCCCC/T");
    const PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_EQ(off.x[1], 0);
    EXPECT_EQ(off.y[1], 0);
    EXPECT_EQ(off.z[1], 0);
    EXPECT_EQ(off.x[2], 5123456.5);
    EXPECT_EQ(off.y[2], 1e12);
    EXPECT_EQ(off.z[2], -1e12);
    EXPECT_EQ(off.x[4], 0); // the link string's own value
    // Station T is finite on y alone, so that axis resolves to 7 + 0 while x and z of the same
    // link do not.
    EXPECT_EQ(off.y[4], 7);
    EXPECT_EQ(off.z[4], 0);
}

TEST(PlacementOffsets, EmptyStoreHasOnlyIndexZero) {
    SurveyStore store;
    PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_EQ(off.objectcount(), 0);
    // The arrays hold one more element than there are objects; slot 0 belongs to no object and
    // stays zero.
    ASSERT_EQ(off.x.size(), 1u);
    EXPECT_EQ(off.x[0], 0);
}

TEST(PlacementOffsets, PlainFieldsReadAsLeadingNumbers) {
    SurveyStore store;
    // Reading stops at the first character that can't continue the number, so "7m" gives 7, and a
    // comma serves as decimal mark, so "1,5" gives 1.5. Text without a leading number gives 0.
    const struct {
        std::string field;
        double value;
    } cases[] = {{"12.5", 12.5}, {"", 0}, {"abc", 0}, {" -3.25", -3.25}, {"7m", 7}, {"1,5", 1.5}};
    for (const auto& c : cases) AddObject(store, "AAAAA", c.field, c.field, c.field);
    PlacementOffsets off = ComputePlacementOffsets(store);
    for (int i = 1; i <= store.objectcount(); ++i) {
        const double v = cases[i - 1].value;
        EXPECT_DOUBLE_EQ(off.x[i], v) << cases[i - 1].field;
        EXPECT_DOUBLE_EQ(off.y[i], v) << cases[i - 1].field;
        EXPECT_DOUBLE_EQ(off.z[i], v) << cases[i - 1].field;
    }
}

TEST(PlacementOffsets, UnresolvedLinksLeaveZero) {
    SurveyStore store;
    AddObject(store, "ABCDE", "100", "200", "300", {{"1", "2", 1, 2, 3, 4, 5, 6}});
    const std::string links[] = {
        "@/QQQQQ/2",   // no object has the code
        "@/abcde/2",   // codes are compared with case
        "@/ABCDE/9",   // no shot carries the station
        "@/ABCDE/2/x", // a station name with '/': four parts, not a link
        "@/ABCDE",     // two parts
        "@ABCDE/2",    // two parts
    };
    // The linked objects take indexes 2 to 7, hence links[i - 2] below. A failed link must not
    // fall back to the parent's own offset, which the parent's nonzero 100, 200, 300 would reveal.
    for (const auto& l : links) AddLinked(store, "ZZZZZ", l);
    PlacementOffsets off = ComputePlacementOffsets(store);
    for (int i = 2; i <= store.objectcount(); ++i) {
        EXPECT_EQ(off.x[i], 0) << links[i - 2];
        EXPECT_EQ(off.y[i], 0) << links[i - 2];
        EXPECT_EQ(off.z[i], 0) << links[i - 2];
    }
    EXPECT_EQ(off.x[1], 100);
}

TEST(PlacementOffsets, ChainResolvesWhateverTheLoadingOrder) {
    // Loaded C, B, A: C hangs on station "b7" of B, B on station "a3" of A.
    SurveyStore store;
    const int c = AddLinked(store, "CCCCC", "@/BBBBB/b7", {{"c1", "c2", 0, 0, 0, 1, 1, 1}});
    const int b = AddLinked(store, "BBBBB", "@/AAAAA/a3", {{"b1", "b7", 0, 0, 0, 10, 20, 30}});
    const int a = AddObject(store, "AAAAA", "1000", "2000", "3000", {{"a1", "a3", 0, 0, 0, 1, 2, 3}});
    PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_DOUBLE_EQ(off.x[a], 1000);
    EXPECT_DOUBLE_EQ(off.x[b], 1001);
    EXPECT_DOUBLE_EQ(off.y[b], 2002);
    EXPECT_DOUBLE_EQ(off.z[b], 3003);
    // 1000 + 1 + 10. Had C been placed before B, it would have been measured from B's starting
    // zero and given 10.
    EXPECT_DOUBLE_EQ(off.x[c], 1011);
    EXPECT_DOUBLE_EQ(off.y[c], 2022);
    EXPECT_DOUBLE_EQ(off.z[c], 3033);
}

TEST(PlacementOffsets, TreeIsPlacedFromEachParentsFinalOffset) {
    // D hangs on C, B and C hang on A; D is loaded first.
    SurveyStore store;
    const int d = AddLinked(store, "DDDDD", "@/CCCCC/c2");
    const int b = AddLinked(store, "BBBBB", "@/AAAAA/a2", {{"b1", "b2", 0, 0, 0, 5, 5, 5}});
    const int c = AddLinked(store, "CCCCC", "@/AAAAA/a3", {{"c1", "c2", 0, 0, 0, 0.5, -1, 2}});
    const int a = AddObject(store, "AAAAA", "10", "20", "30",
                            {{"a1", "a2", 0, 0, 0, 1, 0, 0}, {"a2", "a3", 1, 0, 0, 1, 0, 7}});
    PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_DOUBLE_EQ(off.x[a], 10);
    EXPECT_DOUBLE_EQ(off.x[b], 11);
    EXPECT_DOUBLE_EQ(off.z[b], 30);
    EXPECT_DOUBLE_EQ(off.z[c], 37);
    // C lies at 10 + 1 = 11 through a3, the to-end of A's second shot, and c2 adds 0.5. B and C
    // share the parent A, so A's offset has to serve two branches.
    EXPECT_DOUBLE_EQ(off.x[d], 11.5);
    EXPECT_DOUBLE_EQ(off.y[d], 19);
    EXPECT_DOUBLE_EQ(off.z[d], 39);
}

TEST(PlacementOffsets, FirstShotCarryingTheStationDecides) {
    SurveyStore store;
    // "s" is the to-station of shot 2 and the from-station of shot 3; shot 4 has it at both ends.
    AddObject(store, "AAAAA", "0", "0", "0",
              {{"x", "y", 0, 0, 0, 1, 1, 1},
               {"y", "s", 1, 1, 1, 2, 2, 2},
               {"s", "t", 3, 3, 3, 4, 4, 4},
               {"s", "s", 5, 5, 5, 6, 6, 6}});
    const int b = AddLinked(store, "BBBBB", "@/AAAAA/s");
    // Within one shot the from-end is taken first.
    AddObject(store, "CCCCC", "0", "0", "0", {{"q", "q", 7, 7, 7, 8, 8, 8}});
    const int d = AddLinked(store, "DDDDD", "@/CCCCC/q");
    PlacementOffsets off = ComputePlacementOffsets(store);
    // Each occurrence has its own coordinate, so the result tells which one was used: 2 is the
    // to-end of shot 2, while shot 3 would give 3 and shot 4 would give 5 or 6.
    EXPECT_DOUBLE_EQ(off.x[b], 2);
    EXPECT_DOUBLE_EQ(off.x[d], 7);
}

TEST(PlacementOffsets, ManyChildrenOnOneParentFindFirstOccurrences) {
    // Enough different stations asked of one parent that its stations get indexed: the answers must
    // stay those of a scan (lowest shot first, from-end before to-end), missing names included.
    SurveyStore store;
    std::vector<TestShot> shots;
    for (int k = 1; k <= 30; ++k) {
        // From-ends are positive and to-ends negative, so the sign of a result shows which end was
        // found. From-names run s0 to s6 and to-names s0 to s10, so s7 to s10 occur at to-ends
        // alone.
        const double v = k;
        shots.push_back({"s" + std::to_string(k % 7), "s" + std::to_string(k % 11), v, 10 * v, 100 * v, -v,
                         -10 * v, -100 * v});
    }
    AddObject(store, "PPPPP", "0.5", "0.25", "0.125", shots);
    for (int c = 0; c < 14; ++c)
        AddLinked(store, "CCC" + std::string(1, static_cast<char>('A' + c)) + "C",
                  "@/PPPPP/s" + std::to_string(c));
    PlacementOffsets off = ComputePlacementOffsets(store);
    for (int c = 0; c < 14; ++c) {
        // Stays 0 when no shot carries the name. For s2, shot 2 matches at both ends and the
        // from-end gives 0.5 + 2 = 2.5; for s8, shot 8 matches at its to-end and gives 0.5 - 8 =
        // -7.5.
        double want = 0;
        for (int k = 1; k <= 30; ++k) {
            if (k % 7 == c) {
                want = 0.5 + k;
                break;
            }
            if (k % 11 == c) {
                want = 0.5 - k;
                break;
            }
        }
        // The parent is object 1, so child c has index c + 2.
        EXPECT_DOUBLE_EQ(off.x[c + 2], want) << "s" << c;
    }
    // s12 and s13 are carried by no shot.
    EXPECT_EQ(off.y[14], 0);
    EXPECT_EQ(off.z[15], 0);
}

TEST(PlacementOffsets, AxesAreIndependent) {
    SurveyStore store;
    AddObject(store, "AAAAA", "5", "6", "7", {{"1", "2", 0, 0, 0, 1, 2, 3}});
    // Two axes are links and the third is a plain number, so z must stay 42.5 and not take
    // anything from the parent's 7.
    const int b = AddObject(store, "BBBBB", "@/AAAAA/2", "@/AAAAA/2", "42.5");
    PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_DOUBLE_EQ(off.x[b], 6);
    EXPECT_DOUBLE_EQ(off.y[b], 8);
    EXPECT_DOUBLE_EQ(off.z[b], 42.5);
}

TEST(PlacementOffsets, MutualTiesAreEachAppliedOnce) {
    SurveyStore store;
    // Object 1 lies on station "p" of object 2, object 2 on station "q" of object 1.
    AddLinked(store, "AAAAA", "@/BBBBB/p", {{"q0", "q", 0, 0, 0, 3, 4, 5}});
    AddLinked(store, "BBBBB", "@/AAAAA/q", {{"p0", "p", 0, 0, 0, 10, 20, 30}});
    PlacementOffsets off = ComputePlacementOffsets(store);
    // Pairs (2,1), (1,2) join into (1,2), (2,1): object 2 is placed first from object 1 still at 0.
    EXPECT_DOUBLE_EQ(off.x[2], 3);
    EXPECT_DOUBLE_EQ(off.y[2], 4);
    EXPECT_DOUBLE_EQ(off.z[2], 5);
    // Object 2's new 3 plus the 10 of station "p". The cycle is not followed round again; a second
    // pass would move object 2 to 13 + 3 = 16.
    EXPECT_DOUBLE_EQ(off.x[1], 13);
    EXPECT_DOUBLE_EQ(off.y[1], 24);
    EXPECT_DOUBLE_EQ(off.z[1], 35);
}

TEST(PlacementOffsets, SelfTieTakesTheStationsPosition) {
    SurveyStore store;
    // Parent and child are the same object, whose offset starts at 0, so the result is the
    // station's bare coordinate, added once.
    AddLinked(store, "AAAAA", "@/AAAAA/2", {{"1", "2", 0, 0, 0, -1.5, 2.5, 4}});
    PlacementOffsets off = ComputePlacementOffsets(store);
    EXPECT_DOUBLE_EQ(off.x[1], -1.5);
    EXPECT_DOUBLE_EQ(off.y[1], 2.5);
    EXPECT_DOUBLE_EQ(off.z[1], 4);
}

// The rule written out literally: chains as lists of pairs, joined by scanning later positions in
// ascending order; station search scanning every shot. Used to check the indexed implementation on
// random link graphs, duplicate codes, cycles and self-ties included.
std::vector<double> ReferenceAxis(const SurveyStore& store, const std::string SurveyObject::*field,
                                  double Shot::*e1, double Shot::*e2) {
    const int n = store.objectcount();
    std::vector<double> off(static_cast<std::size_t>(n) + 1, 0);
    // Start values, read straight from the field. An object whose link finds no station keeps this
    // value.
    for (int i = 1; i <= n; ++i) off[i] = text::NumericValue(store.object(i).*field);
    using Chain = std::vector<std::pair<int, int>>;
    std::vector<Chain> chains;
    for (int i = 1; i <= n; ++i) {
        auto link = ParseLinkString(store.object(i).*field);
        if (!link) continue;
        // Each object with the linked code gives its own (parent, child) pair, so duplicate codes
        // give one child several pairs. They are created in order of child, then parent, and that
        // order decides how the chains join.
        for (int j = 1; j <= n; ++j)
            if (store.object(j).objectid == link->objectid) chains.push_back({{j, i}});
    }
    const std::size_t m = chains.size();
    for (std::size_t p = 0; p < m; ++p) {
        if (chains[p].empty()) continue;
        bool joined = true;
        // Every join changes an end of chain p, so a chain passed over earlier may fit now; the
        // scan therefore restarts at p + 1 until a full pass joins nothing.
        while (joined) {
            joined = false;
            for (std::size_t q = p + 1; q < m; ++q) {
                if (chains[q].empty()) continue;
                // Chain q ends at the object chain p starts from, so q goes in front and parents
                // precede their children. With C, B, A loaded as 1, 2, 3, the pairs (2,1) and
                // (3,2) become (3,2), (2,1). This test comes before the append, which matters for
                // cycles where both would match.
                if (chains[q].back().second == chains[p].front().first) {
                    chains[q].insert(chains[q].end(), chains[p].begin(), chains[p].end());
                    chains[p] = std::move(chains[q]);
                } else if (chains[p].back().second == chains[q].front().first) {
                    chains[p].insert(chains[p].end(), chains[q].begin(), chains[q].end());
                } else {
                    continue;
                }
                // Leaves an empty chain in place instead of erasing it, so positions stay valid
                // and later scans skip it. It also gives a moved-from vector a definite state.
                chains[q].clear();
                joined = true;
                break;
            }
        }
    }
    for (const Chain& c : chains)
        for (auto [parent, child] : c) {
            // The link can be dereferenced unchecked, because pairs were made just for fields that
            // parsed as links.
            const std::string station = ParseLinkString(store.object(child).*field)->station;
            const SurveyObject& po = store.object(parent);
            for (int k = 1; k <= po.shotcount(); ++k) {
                if (po.shot(k).shotfrom == station) {
                    // Assigns rather than adds, so with several parents of one code the last
                    // applied pair whose parent has the station wins. If no shot matches, the
                    // child's value is left alone.
                    off[child] = off[parent] + po.shot(k).*e1;
                    break;
                }
                if (po.shot(k).shotto == station) {
                    off[child] = off[parent] + po.shot(k).*e2;
                    break;
                }
            }
        }
    return off;
}

TEST(PlacementOffsets, MatchesTheLiteralRuleOnRandomLinkGraphs) {
    // A fixed seed lets a failing round be repeated with the same build.
    std::mt19937 rng(20261212);
    for (int round = 0; round < 60; ++round) {
        SurveyStore store;
        const int n = 2 + static_cast<int>(rng() % 40);
        const int codes = 1 + static_cast<int>(rng() % static_cast<unsigned>(n)); // duplicates when codes < n
        // Letters wrap after 26, so indexes 0 and 26 both give "AAAAA" and codes can repeat even
        // when codes equals n.
        auto code = [](int c) { return std::string("AAAA") + static_cast<char>('A' + c % 26); };
        for (int i = 1; i <= n; ++i) {
            std::vector<TestShot> shots;
            const int shotCount = static_cast<int>(rng() % 6);
            for (int k = 0; k < shotCount; ++k) {
                // Coordinates from -100 to 100 in steps of a tenth.
                auto r = [&rng] { return static_cast<double>(rng() % 2001) / 10.0 - 100; };
                shots.push_back(
                    {std::to_string(rng() % 5), std::to_string(rng() % 5), r(), r(), r(), r(), r(), r()});
            }
            auto field = [&]() -> std::string {
                switch (rng() % 4) {
                case 0:
                    return text::PlainNumber(static_cast<double>(rng() % 1000) / 4);
                case 1:
                    // Shots use station names 0 to 4, so asking for 5 gives a link to a station
                    // that doesn't exist.
                    return "@/" + code(static_cast<int>(rng() % static_cast<unsigned>(codes))) + "/" +
                           std::to_string(rng() % 6);
                default:
                    // Objects use code indexes below codes, so the extra index gives a link to an
                    // unknown object, unless the letter wraps onto a used one.
                    return "@/" + code(static_cast<int>(rng() % static_cast<unsigned>(codes + 1))) + "/" +
                           std::to_string(rng() % 5);
                }
            };
            std::string fx = field();
            // Mostly one link string in all three fields, sometimes fields that differ.
            if (rng() % 3 == 0)
                AddObject(store, code(i % codes), fx, field(), field(), shots);
            else
                AddObject(store, code(i % codes), fx, fx, fx, shots);
        }
        PlacementOffsets off = ComputePlacementOffsets(store);
        auto rx = ReferenceAxis(store, &SurveyObject::fixx, &Shot::endx1, &Shot::endx2);
        auto ry = ReferenceAxis(store, &SurveyObject::fixy, &Shot::endy1, &Shot::endy2);
        auto rz = ReferenceAxis(store, &SurveyObject::fixz, &Shot::endz1, &Shot::endz2);
        // Stops the test on a wrong count, since the loop below indexes the arrays up to n.
        ASSERT_EQ(off.objectcount(), n);
        for (int i = 1; i <= n; ++i) {
            // Compared exactly, without tolerance: tenths are not exact in binary, so both sides
            // must add the same terms in the same order.
            EXPECT_EQ(off.x[i], rx[i]) << "round " << round << " object " << i;
            EXPECT_EQ(off.y[i], ry[i]) << "round " << round << " object " << i;
            EXPECT_EQ(off.z[i], rz[i]) << "round " << round << " object " << i;
        }
    }
}

TEST(PlacementOffsets, DeepChainLoadedBackwards) {
    // 255 objects, each hanging on station "e" of the next one; the last is fixed at 1, 2, 3.
    SurveyStore store;
    for (int i = 1; i <= kMaxObjects; ++i) {
        // The first two letters are the base-26 digits of i, lowest first, so 1 gives "BAQQQ" and
        // 26 gives "ABQQQ". They stay distinct up to 675, so no link here meets a duplicate code.
        std::string id = {static_cast<char>('A' + i % 26), static_cast<char>('A' + (i / 26) % 26), 'Q', 'Q',
                          'Q'};
        std::string nextId = {static_cast<char>('A' + (i + 1) % 26),
                              static_cast<char>('A' + ((i + 1) / 26) % 26), 'Q', 'Q', 'Q'};
        if (i < kMaxObjects)
            AddLinked(store, id, "@/" + nextId + "/e", {{"s", "e", 0, 0, 0, 1, -1, 0.5}});
        else
            AddObject(store, id, "1", "2", "3", {{"s", "e", 0, 0, 0, 1, -1, 0.5}});
    }
    PlacementOffsets off = ComputePlacementOffsets(store);
    for (int i = 1; i <= kMaxObjects; ++i) {
        // The number of links between object i and the fixed last one, each adding (1, -1, 0.5).
        // Object 1 has depth 254 and ends at 255, -252, 130.
        const double depth = kMaxObjects - i;
        EXPECT_DOUBLE_EQ(off.x[i], 1 + depth) << i;
        EXPECT_DOUBLE_EQ(off.y[i], 2 - depth) << i;
        EXPECT_DOUBLE_EQ(off.z[i], 3 + 0.5 * depth) << i;
    }
}

} // namespace
} // namespace vl
