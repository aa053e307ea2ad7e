/*
 * Pins how typed option text becomes bounded numbers, how defaults follow the export kind, how a
 * scope becomes a list of object numbers, and how an export request passes through its two runs.
 * The request tests keep one Workspace across calls, because the state lives in its mail words:
 * the first BeginExportRun stores the kind and asks for options, an answer function records the
 * outcome, and the next BeginExportRun either writes or abandons.
 */
#include "exchange/export_options.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "state/requests.h"
#include "exchange/exchange_state.h"

namespace vl::exchange {
namespace {

TEST(ExportOptions, BoundsOfTypedNumbers) {
    struct Case {
        const char* text;
        double dxfHeight;
        double svgWidth;
    };
    // The two ranges differ at both ends, so each text is read by both options. "1023.5" is cut to
    // 1023 as a text height but stands as a width; "0.5" stands as a height but is raised to 1 as
    // a width. A height of zero, below zero or without a number gives 1, not the nearest small
    // value.
    const Case cases[] = {
        {"0", 1, 1},        {"-3", 1, 1},       {"", 1, 1},          {"abc", 1, 1},
        {"5000", 1023, 1024}, {"2,5", 2.5, 2.5}, {" 12.5x", 12.5, 12.5}, {"1023.5", 1023, 1023.5},
        {"0.5", 0.5, 1},
        // Too large to be held: beyond the range on its side, never the 0 that gives the smallest.
        {"1e999", 1023, 1024}, {"1,5E400", 1023, 1024}, {"-1e999", 1, 1},
    };
    for (const Case& c : cases) {
        DxfExportOptions dxf;
        dxf.textHeightText = c.text;
        SvgExportOptions svg;
        svg.widthText = c.text;
        EXPECT_DOUBLE_EQ(dxf.TextHeight(), c.dxfHeight) << c.text;
        EXPECT_DOUBLE_EQ(svg.Width(), c.svgWidth) << c.text;
    }
}

TEST(ExportOptions, ShapefileLayerStringNeverOffersLabels) {
    ShapefileExportOptions s;
    EXPECT_EQ(s.LayerString(), "+++-");
    s.shapes = false;
    // Clearing shapes changes the second character alone; the fourth is "-" in all three states.
    EXPECT_EQ(s.LayerString(), "+-+-");
    s.lines = s.points = false;
    EXPECT_EQ(s.LayerString(), "----");
}

TEST(ExportOptions, LengthFactors) {
    ExportOptions o;
    // Without adaptLengths the argument is ignored and the factor is 1.
    EXPECT_EQ(o.CompassLengthFactor(0.3048), 1);
    EXPECT_EQ(o.OnStationLengthFactor(0.3048), 1);
    o.adaptLengths = true;
    // 0.3048 * 3.28083989501312 is 1 but for rounding, hence the tolerance. Compass lengths go out
    // in feet, while the On Station factor is the argument itself.
    EXPECT_NEAR(o.CompassLengthFactor(0.3048), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(o.CompassLengthFactor(1), 3.28083989501312);
    EXPECT_DOUBLE_EQ(o.OnStationLengthFactor(0.3048), 0.3048);
}

TEST(ExportOptions, DefaultsPerKind) {
    EXPECT_FALSE(DefaultExportOptions(ExportKind::Vrml).vrml.legs);
    const ExportOptions svg = DefaultExportOptions(ExportKind::Svg);
    EXPECT_FALSE(svg.svg.compress);
    EXPECT_EQ(svg.svg.widthText, "360");
    EXPECT_EQ(svg.scope, ExportScope::CurrentObject);
    EXPECT_FALSE(svg.adaptLengths);
}

TEST(ExportOptions, ObjectsInScope) {
    SurveyStore store;
    store.ResizeObjectArrays(10, 3, "Preserve");
    store.object(1).drawobject = true;
    store.object(3).drawobject = true;
    // Object 2 is current but unchecked, so the three scopes must give three different lists.
    store.currentobject = 2;
    EXPECT_EQ(ObjectsInScope(store, ExportScope::CurrentObject), std::vector<int>{2});
    EXPECT_EQ(ObjectsInScope(store, ExportScope::CheckedObjects), (std::vector<int>{1, 3}));
    EXPECT_EQ(ObjectsInScope(store, ExportScope::AllObjects), (std::vector<int>{1, 2, 3}));
    // Zero means no current object: the list is empty and does not hold a 0.
    store.currentobject = 0;
    EXPECT_TRUE(ObjectsInScope(store, ExportScope::CurrentObject).empty());
}

TEST(ExportRequest, TwoRunsWithOk) {
    Workspace ws;
    EXPECT_EQ(BeginExportRun(ws, ExportKind::Compass), ExportStep::AskOptions);
    EXPECT_EQ(ws.mail.izvozi, "compass");
    ExportOptions chosen;
    chosen.scope = ExportScope::AllObjects;
    chosen.adaptLengths = true;
    AnswerExportOk(ws, chosen);
    EXPECT_EQ(ws.mail.objexp, "+");
    // The kind's word has to survive the answer, since the second run compares it with its own
    // kind before writing, then clears it.
    EXPECT_EQ(ws.mail.izvozi, "compass");
    EXPECT_EQ(BeginExportRun(ws, ExportKind::Compass), ExportStep::Write);
    EXPECT_EQ(ws.exchange.exportOptions.scope, ExportScope::AllObjects);
    EXPECT_TRUE(ws.exchange.exportOptions.adaptLengths);
    EXPECT_EQ(ws.mail.izvozi, "");
}

TEST(ExportRequest, AnotherKindOrCancelAbandons) {
    Workspace ws;
    ASSERT_EQ(BeginExportRun(ws, ExportKind::Svg), ExportStep::AskOptions);
    // A request pending for another kind is dropped and its word cleared, which lets the On
    // Station request below start afresh with AskOptions.
    EXPECT_EQ(BeginExportRun(ws, ExportKind::Vrml), ExportStep::Abandon);
    EXPECT_EQ(ws.mail.izvozi, "");
    ASSERT_EQ(BeginExportRun(ws, ExportKind::OnStation), ExportStep::AskOptions);
    AnswerExportCancel(ws);
    // Cancel also sets objexp to "+", so it is told from OK by this word, which matches no kind.
    EXPECT_EQ(ws.mail.izvozi, "xxx");
    EXPECT_EQ(ws.mail.objexp, "+");
    EXPECT_EQ(BeginExportRun(ws, ExportKind::OnStation), ExportStep::Abandon);
}

TEST(ExportRequest, KindWords) {
    for (std::string_view word : req::kExportKinds) {
        ExportKind k;
        ASSERT_TRUE(ExportKindFromWord(word, k)) << word;
        EXPECT_EQ(ExportKindWord(k), word);
    }
    ExportKind k;
    // Neither the cancel word nor the empty idle word may name a kind, or a finished request would
    // look like a pending one.
    EXPECT_FALSE(ExportKindFromWord("xxx", k));
    EXPECT_FALSE(ExportKindFromWord("", k));
}

} // namespace
} // namespace vl::exchange
