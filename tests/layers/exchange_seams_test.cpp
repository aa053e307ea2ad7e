// The layers' seams to the survey exchange: a GPX track imported with its points converted to
// Gauss-Krüger, and the On Station grid handed to and from the grid window's store.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/gpx.h"
#include "layers/coordinate_conversion.h"
#include "layers/exchange_seams.h"
#include "layers/layer_state.h"

using namespace vl;
using namespace vl::layers;

TEST(ExchangeSeams, GpxTrackConvertedToGaussKruger) {
    Workspace ws;
    ConnectExchangeSeams(ws);
    ASSERT_TRUE(ws.exchange.toGaussKruger);
    const std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"GDAL 3.6.2\"><trk><trkseg>\n"
        "<trkpt lat=\"46.0779840982775\" lon=\"14.5192990706365\"><ele>512</ele></trkpt>\n"
        "<trkpt lat=\"46.0789\" lon=\"14.5201\"><ele>520</ele></trkpt>\n</trkseg></trk></gpx>\n";
    const auto r = exchange::ReadGpx(gpx, &ws.exchange.toGaussKruger);
    ASSERT_EQ(r.surveys.size(), 1u);
    const auto& s = r.surveys[0];
    // The first track point is the calculator's own example: 463190, 103869 without the zone prefix.
    EXPECT_EQ(s.fixx, "463190");
    EXPECT_EQ(s.fixz, "103869");
    ASSERT_EQ(s.shots.size(), 1u);
    const auto second = WgsToGk(14.5201, 46.0789, false);
    // The shot to the second point spans the converted metres (tens of metres, not a fraction of a degree).
    const double de = second->y - 463190, dn = second->x - 103869;
    EXPECT_NEAR(text::NumericValue(s.shots[0].shotlength), std::hypot(std::hypot(de, dn), 8.0), 1.0);
    std::string e, n;
    EXPECT_FALSE(GpxToGaussKruger("1e400", "46", e, n));
}

// With the conversion, a track point off the globe is refused like one that cannot be converted:
// the polynomials would give it metres all the same.
TEST(ExchangeSeams, GpxPointOffTheGlobeIsNotConverted) {
    const struct {
        const char *lon, *lat;
        bool converted;
    } cases[] = {{"14.5", "95", false},   {"14.5", "-90.000001", false}, {"180.5", "46", false},
                 {"-181", "46", false},   {"14,5", "90", true},          {"-180", "-90", true},
                 {"14.5193", "46,0779", true}};
    for (const auto& c : cases) {
        Workspace ws;
        ConnectExchangeSeams(ws);
        std::string e = "x", n = "x";
        EXPECT_EQ(ws.exchange.toGaussKruger(c.lon, c.lat, e, n), c.converted) << c.lon << " " << c.lat;
        EXPECT_EQ(GpxToGaussKruger(c.lon, c.lat, e, n), c.converted) << c.lon << " " << c.lat;
        if (c.converted) EXPECT_NE(e, "x");
    }
}

// A track point the conversion refuses fails the import with a message naming the point by its
// number in the track: no object is made (no degrees among metres), no beep.
TEST(ExchangeSeams, GpxPointThatCannotBeConvertedFailsTheImport) {
    for (bool plain : {false, true}) {
        vl::testing::ExchangeBench b;
        b.ws.letters = text::Letters::With(!plain);
        ConnectExchangeSeams(b.ws);
        const std::string gpx = b.Write("t.gpx", "<gpx><trk><trkseg>"
                                                 "<trkpt lat=\"46.0779\" lon=\"14.5193\"/>"
                                                 "<trkpt lat=\"46.0789\" lon=\"14.5201\"/>"
                                                 "<trkpt lat=\"46.08\" lon=\"1e400\"/>"
                                                 "</trkseg></trk></gpx>");
        b.Choose(gpx);
        b.prompter.answers = {kAnswerYes}; // convert to metres
        exchange::ObjImGpx(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 0);
        EXPECT_EQ(b.prompter.beeps, 0);
        ASSERT_EQ(b.prompter.shown.size(), 2u);
        const std::string c = plain ? "c" : "č";
        EXPECT_EQ(b.prompter.shown[1].text, gpx + ": To" + c + "ke 3 sledi ni mogo" + c +
                                                "e pretvoriti v koordinate GK (1e400, 46.08). Uvoz je prekinjen.");
    }
}

TEST(ExchangeSeams, OnStationGridToAndFromTheStore) {
    exchange::SurfaceGrid in;
    in.west = "100";
    in.east = "120";
    in.north = "210";
    in.south = "200";
    in.cellSize = "10";
    in.rows = 2;
    in.cols = 3;
    in.cells = {"1", "2", "3", "4", "", "6"};
    GridStore current;
    current.options.colouring = 3;
    bool cut = true;
    GridStore g = GridFromExchange(in, current, &cut);
    EXPECT_FALSE(cut);
    current.ReplaceGrid(g);
    EXPECT_EQ(current.rows(), 2);
    EXPECT_EQ(current.cell(2, 2), "");
    EXPECT_EQ(current.cell(2, 3), "6");
    EXPECT_EQ(current.y1, "210");
    EXPECT_EQ(current.dimx, "10");
    EXPECT_EQ(current.options.colouring, 3);
    const exchange::SurfaceGrid out = GridToExchange(current);
    EXPECT_EQ(out.cells, in.cells);
    EXPECT_EQ(out.north, "210");

    Workspace ws;
    ConnectExchangeSeams(ws);
    EXPECT_FALSE(ws.exchange.currentSurfaceGrid()); // no grid window
    ws.gridOpen = true;
    ws.layers.grid = current;
    EXPECT_EQ(ws.exchange.currentSurfaceGrid()->cols, 3);

    // A grid beyond the table's maximum keeps its western and southern part.
    exchange::SurfaceGrid big;
    big.west = "0";
    big.east = "299";
    big.south = "0";
    big.north = "299";
    big.cellSize = "1";
    big.rows = big.cols = 300;
    big.cells.assign(300 * 300, "1");
    big.at(299, 0) = "sw";
    const GridStore b = GridFromExchange(big, GridStore{}, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(b.rows(), 255);
    EXPECT_EQ(b.cell(255, 1), "sw");
    EXPECT_EQ(b.x2, "254");
    EXPECT_EQ(b.y1, "254");
}
