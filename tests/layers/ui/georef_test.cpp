// The image-underlay window on the offscreen platform: a picture with a world file lies in the plan
// where the world file puts its outer corner (GDAL, which reads the same numbers as the centre of the
// corner pixel, half a pixel further out); a GeoTIFF with the .tfw of gdal_translate and a JPEG with
// GDAL's world file renamed to .jgw load; the fade; bad pictures and world files are refused with a
// message and change nothing; "OK", "Shrani podatke" and closing.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <fstream>

#include "core/files/file_io.h"
#include "core/workspace.h"
#include "layers/ui/georef.h"
#include "layers/underlay.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/outside_tools.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"
#include "layers/layer_state.h"
#include "support/typed_keys.h"

using namespace vl;
using vl::testing::TypeKeys;
using namespace vl::layers;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kYellow = qRgb(255, 255, 0);

// 40 x 20 pixels in four quarters: red, green above; blue, yellow below.
QImage Quarters() {
    QImage img(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) img.setPixel(x, y, y < 10 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kYellow));
    return img;
}

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    QPointer<Georef> w;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.graphics.backgroundcolor = 0x604020; // red 0x20, green 0x40, blue 0x60
        w = new Georef(ws);
        WindowHost::show(w);
    }
    ~Env() {
        if (w) {
            prompter.answers.push_back(kAnswerYes);
            delete w.data();
        }
    }
    std::string Path(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    void Choose(const std::string& path) {
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
    }
    EdgeTexts Boxes() const {
        return {w->geolevo->text().toStdString(), w->geodesno->text().toStdString(), w->geogor->text().toStdString(),
                w->geodol->text().toStdString()};
    }
};

// gdalinfo's upper-left and lower-right corners of a picture.
bool GdalCorners(const std::string& path, double& ulx, double& uly, double& lrx, double& lry) {
    const testing::ToolRun r = testing::RunCapture({"gdalinfo", "-json", path});
    // The JSON document, without any warning printed around it.
    const std::size_t from = r.out.find('{'), to = r.out.rfind('}');
    if (r.status != 0 || from == std::string::npos || to == std::string::npos) return false;
    const QJsonObject c = QJsonDocument::fromJson(QByteArray::fromStdString(r.out.substr(from, to - from + 1)))
                              .object()
                              .value(QStringLiteral("cornerCoordinates"))
                              .toObject();
    const QJsonArray ul = c.value(QStringLiteral("upperLeft")).toArray();
    const QJsonArray lr = c.value(QStringLiteral("lowerRight")).toArray();
    if (ul.size() != 2 || lr.size() != 2) return false;
    ulx = ul[0].toDouble();
    uly = ul[1].toDouble();
    lrx = lr[0].toDouble();
    lry = lr[1].toDouble();
    return true;
}

// The plan of no objects around (cx, cz) at `zoom` twips a unit in a 200 x 150 pixel window.
QImage DrawPlan(const Workspace& ws, double cx, double cz, double zoom, bool podlaga = true) {
    PlanViewState view;
    view.tppx = view.tppy = 15;
    view.width = 200 * 15;
    view.height = 150 * 15;
    view.zoom = zoom;
    view.checks.podlaga = podlaga;
    view.checks.ravnilo = view.checks.kompas = false;
    PlanScene scene;
    scene.centrex = cx;
    scene.centrez = cz;
    QImage img(200, 150, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    QPainterCanvas canvas(p, PageMapping(PageFrame{}, PageUnit::ScreenPixels));
    DrawPlanView(ws, view, scene, canvas);
    return img;
}


} // namespace

class GeorefTest : public QObject {
    Q_OBJECT
  private slots:
    void worldFilePlacesThePictureInThePlan();
    void gdalTiffAndJpegWorldFilesLoad();
    void fadeStartsFromTheLoadedPicture();
    void badInputChangesNothing();
    void brokenWorldFileLeavesTheEdgesEmpty();
    void savingNeverWritesOverThePicture();
    void largeAndDamagedPicturesAreRefused();
    void okSaveAndClose();
    void pastedAndTypedEdgesAreFiledAsPlainNumbers();
};

void GeorefTest::worldFilePlacesThePictureInThePlan() {
    Env e;
    QVERIFY(e.ws.underlayOpen);
    const std::string bmp = e.Path("u.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(bmp)));
    // Half a unit a pixel, the outer top-left corner at (100, 200); LF line ends, as GDAL writes them.
    e.Write(e.Path("u.bpw"), "0.5\n0\n0\n-0.5\n100\n200\n");
    e.Choose(bmp);
    e.w->Command3_Click();
    QVERIFY(e.prompter.shown.empty());
    QCOMPARE(e.Boxes(), (EdgeTexts{"100", "120", "200", "190"}));
    QCOMPARE(e.w->Text2->text(), QStringLiteral(" 40 ×  20;  16777216 col."));
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - u.bmp"));
    QVERIFY(e.w->Command2->isEnabled());
    QVERIFY(e.w->Slider->isVisibleTo(e.w));
    QCOMPARE(e.ws.viewReload, std::string("+++"));

    // GDAL reads the same file as the centre of the corner pixel: its corner lies half a pixel out.
    double ulx = 0, uly = 0, lrx = 0, lry = 0;
    QVERIFY2(GdalCorners(bmp, ulx, uly, lrx, lry), "gdalinfo (gdal-bin) must run");
    QCOMPARE(ulx, 100 - 0.25);
    QCOMPARE(uly, 200 + 0.25);
    QCOMPARE(lrx, 120 - 0.25);
    QCOMPARE(lry, 190 + 0.25);

    // In the plan, 60 twips a unit (2 screen pixels a picture pixel) around (110, 195): the corner
    // (100, 200) lies at x = 100 + 4 (100 - 110) = 60, y = 75 + 4 (195 - 200) = 55 pixels.
    const QImage plan = DrawPlan(e.ws, 110, 195, 60);
    QCOMPARE(plan.pixel(60, 55), kRed);
    QVERIFY(plan.pixel(59, 55) != kRed);
    QVERIFY(plan.pixel(60, 54) != kRed);
    QCOMPARE(plan.pixel(99, 74), kRed);
    QCOMPARE(plan.pixel(100, 74), kGreen);
    QCOMPARE(plan.pixel(60, 75), kBlue);
    QCOMPARE(plan.pixel(139, 94), kYellow); // the corner (120, 190)
    QVERIFY(plan.pixel(140, 94) != kYellow);
    QVERIFY(plan.pixel(139, 95) != kYellow);
    // Not drawn while "Slikovna podlaga" is off or the window is closed.
    QVERIFY(DrawPlan(e.ws, 110, 195, 60, false).pixel(60, 55) != kRed);
    e.prompter.answers.push_back(kAnswerYes);
    QVERIFY(e.w->close());
    QVERIFY(!e.ws.underlayOpen);
    QVERIFY(!e.ws.layers.underlay.HasPicture());
    QVERIFY(DrawPlan(e.ws, 110, 195, 60).pixel(60, 55) != kRed);
}

void GeorefTest::gdalTiffAndJpegWorldFilesLoad() {
    Env e;
    const std::string src = e.Path("src.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(src)));
    // A GeoTIFF whose outer corners are (462000, 101000) and (462040, 100980): GDAL's .tfw names the
    // centre of the corner pixel, which this program takes as the outer corner.
    const std::string tif = e.Path("orto.tif");
    const testing::ToolRun t = testing::RunCapture({"gdal_translate", "-q", "-of", "GTiff", "-a_ullr", "462000",
                                                    "101000", "462040", "100980", "-co", "TFW=YES", src, tif});
    QVERIFY2(t.status == 0, t.out.c_str());
    QVERIFY(files::RegularFileSize(e.Path("orto.tfw")).has_value());
    double ulx = 0, uly = 0, lrx = 0, lry = 0;
    QVERIFY(GdalCorners(tif, ulx, uly, lrx, lry));
    QVERIFY(e.w->LoadPicture(tif));
    QCOMPARE(e.ws.layers.underlay.picture->width(), 40);
    QCOMPARE(e.ws.layers.underlay.picture->levels[0]->argb[0], 0xFFFF0000u);
    Edges edges = EdgesOf(e.ws.layers.underlay.edges);
    QCOMPARE(edges.left, ulx + 0.5);
    QCOMPARE(edges.top, uly - 0.5);
    QCOMPARE(edges.right, lrx + 0.5);
    QCOMPARE(edges.bottom, lry - 0.5);

    // A JPEG with the world file GDAL writes beside it (.wld), renamed to the .jgw this program reads.
    const std::string jpg = e.Path("karta.jpg");
    const testing::ToolRun j = testing::RunCapture({"gdal_translate", "-q", "-of", "JPEG", "-a_ullr", "5000", "300",
                                                    "5080", "260", "-co", "WORLDFILE=YES", src, jpg});
    QVERIFY2(j.status == 0, j.out.c_str());
    QVERIFY(std::rename(e.Path("karta.wld").c_str(), e.Path("karta.jgw").c_str()) == 0);
    QVERIFY(e.w->LoadPicture(jpg));
    QVERIFY(e.prompter.shown.empty());
    QCOMPARE(e.w->Text1->text().toStdString(), jpg);
    QCOMPARE(e.Boxes(), (EdgeTexts{"5001", "5081", "299", "259"})); // 2 units a pixel, one pixel = half of 2
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - karta.jpg"));
    // A TIFF named in capitals is read as well.
    QVERIFY(std::rename(tif.c_str(), e.Path("ORTO.TIF").c_str()) == 0);
    QVERIFY(std::rename(e.Path("orto.tfw").c_str(), e.Path("ORTO.tfw").c_str()) == 0);
    QVERIFY(e.w->LoadPicture(e.Path("ORTO.TIF")));
    edges = EdgesOf(e.ws.layers.underlay.edges);
    QCOMPARE(edges.left, ulx + 0.5);
}

void GeorefTest::fadeStartsFromTheLoadedPicture() {
    Env e;
    const std::string bmp = e.Path("f.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(bmp)));
    QVERIFY(e.w->LoadPicture(bmp));
    const auto& u = e.ws.layers.underlay;
    auto pixel = [&](int x, int y) { return u.picture->levels[0]->argb[static_cast<std::size_t>(y * 40 + x)]; };
    // c + v/255 (p - c), rounded, toward the background (0x20, 0x40, 0x60).
    auto faded = [](int c, int p, int v) { return static_cast<std::uint32_t>(std::nearbyint(c + v / 255.0 * (p - c))); };
    auto redAt = [&](int v) {
        return 0xFF000000u | faded(0x20, 255, v) << 16 | faded(0x40, 0, v) << 8 | faded(0x60, 0, v);
    };

    // At 0 the preview, and after leaving the slider the picture, are the background colour.
    e.w->Slider_GotFocus();
    e.w->Slider->setValue(0);
    QCOMPARE(u.preview->argb.front(), 0xFF204060u);
    QCOMPARE(pixel(0, 0), 0xFFFF0000u); // the picture waits for the slider to be left
    e.w->Slider_LostFocus();
    QCOMPARE(pixel(0, 0), 0xFF204060u);
    QCOMPARE(pixel(39, 19), 0xFF204060u);
    QCOMPARE(e.w->pctTag, std::string("-"));
    // 128, left, back, 200, left: faded once at 200.
    e.w->Slider_GotFocus();
    QCOMPARE(pixel(0, 0), 0xFFFF0000u);
    e.w->Slider->setValue(128);
    e.w->Slider_LostFocus();
    QCOMPARE(pixel(0, 0), redAt(128));
    e.w->Slider_GotFocus();
    e.w->Slider->setValue(200);
    e.w->Slider_LostFocus();
    QCOMPARE(pixel(0, 0), redAt(200));
    QCOMPARE(u.preview->argb.front(), redAt(200));
    // At 255 leaving the slider changes nothing.
    e.w->Slider_GotFocus();
    e.w->Slider->setValue(255);
    e.w->Slider_LostFocus();
    QCOMPARE(pixel(0, 0), 0xFFFF0000u);
    // A picture of 8 bits per pixel cannot be faded: the slider is hidden and 256 colours are reported.
    const std::string indexed = e.Path("g.bmp");
    QVERIFY(Quarters().convertToFormat(QImage::Format_Indexed8).save(QString::fromStdString(indexed)));
    QVERIFY(e.w->LoadPicture(indexed));
    QVERIFY(!e.w->Slider->isVisibleTo(e.w));
    QVERIFY(e.w->Text2->text().endsWith(QStringLiteral(" 256 col.")));
}

void GeorefTest::badInputChangesNothing() {
    Env e;
    const std::string good = e.Path("a.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(good)));
    e.Write(e.Path("a.bpw"), "1\r\n0\r\n0\r\n-1\r\n10\r\n50\r\n");
    QVERIFY(e.w->LoadPicture(good));
    const EdgeTexts before{"10", "50", "50", "30"};
    QCOMPARE(e.Boxes(), before);
    const auto picture = e.ws.layers.underlay.picture;

    // A file that is no picture.
    const std::string notPicture = e.Path("c.jpg");
    e.Write(notPicture, "this is not a JPEG");
    e.prompter.shown.clear();
    e.Choose(notPicture);
    e.w->Command3_Click();
    QCOMPARE(e.prompter.shown.size(), std::size_t{1});
    QCOMPARE(e.prompter.shown[0].text, "Slike " + notPicture + " ni mogoče prebrati.");
    QCOMPARE(e.ws.layers.underlay.path, good);
    QCOMPARE(e.Boxes(), before);
    // A cancelled open dialog changes nothing either.
    e.prompter.shown.clear();
    e.w->Command3_Click();
    QVERIFY(e.prompter.shown.empty());
    QCOMPARE(e.Boxes(), before);
    QCOMPARE(e.ws.layers.underlay.path, good);
}

// A world file that is short or unreadable places nothing, but the picture loads all the same: the
// edge boxes stay empty for the user to type, and a message names the world file and what is wrong.
void GeorefTest::brokenWorldFileLeavesTheEdgesEmpty() {
    Env e;
    const std::string good = e.Path("a.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(good)));
    e.Write(e.Path("a.bpw"), "1\r\n0\r\n0\r\n-1\r\n10\r\n50\r\n");
    const std::string other = e.Path("b.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(other)));
    const struct {
        const char* world; // the world file beside b.bmp
        const char* reason;
    } bad[] = {
        {"1\r\n0\r\n0\r\n-1\r\n10\r\n", "namesto šestih števil jih ima 5"},
        {"", "namesto šestih števil jih ima 0"},
        {"1\n0\n0\n-1\nX=10\n50\n", "vrstica 5 ni število"},
        {"0\n0\n0\n-1\n10\n50\n", "velikost slikovne točke je 0"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "ni število"},
    };
    for (const auto& b : bad) {
        QVERIFY(e.w->LoadPicture(good));
        QCOMPARE(e.Boxes(), (EdgeTexts{"10", "50", "50", "30"}));
        e.Write(e.Path("b.bpw"), b.world);
        e.prompter.shown.clear();
        e.ws.viewReload = "---";
        e.Choose(other);
        e.w->Command3_Click();
        QCOMPARE(e.ws.layers.underlay.path, other);
        QVERIFY(e.ws.layers.underlay.HasPicture());
        QCOMPARE(e.w->Text1->text().toStdString(), other);
        QCOMPARE(e.w->windowTitle(), QStringLiteral("Votlinarji - b.bmp"));
        QCOMPARE(e.Boxes(), EdgeTexts{});
        QCOMPARE(e.ws.layers.underlay.edges, EdgeTexts{});
        QCOMPARE(e.ws.viewReload, std::string("+++"));
        QVERIFY(e.w->Command2->isEnabled());
        QCOMPARE(e.prompter.shown.size(), std::size_t{1});
        QCOMPARE(e.prompter.shown[0].title, std::string("Podlaga"));
        QVERIFY2(e.prompter.shown[0].text.find(e.Path("b.bpw")) != std::string::npos, e.prompter.shown[0].text.c_str());
        QVERIFY2(e.prompter.shown[0].text.find(b.reason) != std::string::npos, e.prompter.shown[0].text.c_str());
        QVERIFY2(e.prompter.shown[0].text.find("Slika je naložena") != std::string::npos,
                 e.prompter.shown[0].text.c_str());
        // "OK" fills the empty edges from the picture's size, as for a picture without a world file.
        e.w->Command1_Click();
        QCOMPARE(e.Boxes(), (EdgeTexts{"0", " 40", "0", "-20"}));
        WindowHost::show(e.w);
    }
}

// A picture whose header claims more pixels than the budget holds is refused from its header, before
// anything is decoded (a 653-byte JPEG claiming 22,000 x 22,000 pixels once took 4.3 GB and a minute);
// a picture cut short is refused although Qt's readers show it as complete. Each time the message
// names the picture and the loaded picture stays.
void GeorefTest::largeAndDamagedPicturesAreRefused() {
    Env e;
    const std::string good = e.Path("a.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(good)));
    e.Write(e.Path("a.bpw"), "1\r\n0\r\n0\r\n-1\r\n10\r\n50\r\n");
    QVERIFY(e.w->LoadPicture(good));
    const EdgeTexts before = e.Boxes();
    const auto picture = e.ws.layers.underlay.picture;
    const QString title = e.w->windowTitle();

    // A BMP cut short, made here; the rest are fixtures.
    const std::string wholeBmp = e.Path("whole.bmp");
    QVERIFY(Quarters().save(QString::fromStdString(wholeBmp)));
    const std::string cutBmp = e.Path("cut.bmp");
    e.Write(cutBmp, files::ReadWholeFile(wholeBmp, 1 << 20)->substr(0, 2000));
    const std::string data = VOTLINARJI_TEST_DATA "/layers/";
    const struct {
        std::string path;
        std::string message; // the message, or its beginning when `large`
        bool large;
    } cases[] = {
        {data + "huge_header.jpg", "Slika " + data + "huge_header.jpg je prevelika: meri 22 000 × 22 000 slikovnih pik", true},
        {data + "truncated.jpg", PictureDamagedMessage(data + "truncated.jpg"), false},
        {data + "truncated.gif", PictureDamagedMessage(data + "truncated.gif"), false},
        {cutBmp, PictureDamagedMessage(cutBmp), false},
    };
    for (const auto& c : cases) {
        e.prompter.shown.clear();
        e.ws.viewReload = "---";
        e.Choose(c.path);
        e.w->Command3_Click();
        QCOMPARE(e.prompter.shown.size(), std::size_t{1});
        QCOMPARE(e.prompter.shown[0].title, std::string("Podlaga"));
        if (c.large) {
            QVERIFY2(e.prompter.shown[0].text.rfind(c.message, 0) == 0, e.prompter.shown[0].text.c_str());
            QVERIFY2(e.prompter.shown[0].text.find("Slika ni naložena.") != std::string::npos,
                     e.prompter.shown[0].text.c_str());
        } else {
            QCOMPARE(e.prompter.shown[0].text, c.message);
        }
        QCOMPARE(e.ws.layers.underlay.path, good);
        QVERIFY(e.ws.layers.underlay.picture == picture);
        QCOMPARE(e.Boxes(), before);
        QCOMPARE(e.w->windowTitle(), title);
        QCOMPARE(e.ws.viewReload, std::string("---"));
    }
    // The whole pictures the damaged ones were cut from load.
    QVERIFY(e.w->LoadPicture(wholeBmp));
    QCOMPARE(e.ws.layers.underlay.path, wholeBmp);
}

void GeorefTest::okSaveAndClose() {
    Env e;
    // "OK" before a picture only hides the window.
    e.w->geolevo->setText(QStringLiteral("10"));
    e.w->geodesno->setText(QStringLiteral("10"));
    e.w->Command1_Click();
    QVERIFY(!e.w->isVisible());
    QVERIFY(e.prompter.shown.empty());
    WindowHost::show(e.w);

    // A picture of 640 x 480 pixels without a world file: the boxes are cleared, "OK" fills them.
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    const std::string jpg = e.Path("p.jpg");
    QVERIFY(img.save(QString::fromStdString(jpg)));
    QVERIFY(e.w->LoadPicture(jpg));
    QCOMPARE(e.Boxes(), EdgeTexts{});
    e.w->Command1_Click();
    QCOMPARE(e.Boxes(), (EdgeTexts{"0", " 640", "0", "-480"}));
    QVERIFY(!e.w->isVisible());
    WindowHost::show(e.w);
    // Edges in the wrong order: the message, and the window stays.
    e.w->geodesno->setText(QStringLiteral("0"));
    e.w->Command1_Click();
    QCOMPARE(e.prompter.shown.back().title, std::string("Koordinate"));
    QCOMPARE(e.prompter.shown.back().text, std::string(kRightEdgeMessage));
    QVERIFY(e.w->isVisible());
    e.w->geodesno->setText(QStringLiteral("500"));
    e.w->geogor->setText(QStringLiteral("-480"));
    e.w->Command1_Click();
    QCOMPARE(e.prompter.shown.back().text, std::string(kTopEdgeMessage));
    // A typed decimal comma becomes a point when the box is left.
    e.w->geogor->setText(QStringLiteral("400,5"));
    e.w->Edge_Validate(e.w->geogor);
    QCOMPARE(e.w->geogor->text(), QStringLiteral("400.5"));
    QCOMPARE(e.ws.layers.underlay.edges.top, std::string("400.5"));

    // "Shrani podatke" checks the edges first: in the wrong order nothing is asked or written.
    e.w->geodol->setText(QStringLiteral("500"));
    const std::size_t titles = e.dialogs.titles.size();
    e.w->Command2_Click();
    QCOMPARE(e.prompter.shown.back().text, std::string(kTopEdgeMessage));
    QCOMPARE(e.dialogs.titles.size(), titles);
    // It proposes the .jgw beside the picture and writes the world file whole.
    e.w->geogor->setText(QStringLiteral("400"));
    e.w->geodol->setText(QStringLiteral("0"));
    e.Choose(e.Path("p.jgw"));
    e.w->Command2_Click();
    QCOMPARE(e.prompter.beeps, 1);
    QCOMPARE(testing::ReadAll(e.Path("p.jgw")), std::string(".78125\r\n0\r\n0\r\n-.833333333333333\r\n0\r\n400\r\n"));
    // GDAL reads it (as the centre of the corner pixel).
    double ulx = 0, uly = 0, lrx = 0, lry = 0;
    QVERIFY(GdalCorners(jpg, ulx, uly, lrx, lry));
    QVERIFY(std::fabs(ulx - -0.390625) < 1e-3); // gdalinfo prints corners to three decimals
    // A folder that cannot be written: a message, no beep, the old file as it was.
    e.Choose(e.Path("missing/p.jgw"));
    e.w->Command2_Click();
    QCOMPARE(e.prompter.beeps, 1);
    QCOMPARE(e.prompter.shown.back().title, std::string("Datoteka"));
    QVERIFY(!files::RegularFileSize(e.Path("missing/p.jgw")).has_value());

    // Closing with a picture asks; No keeps the window loaded.
    e.prompter.answers.push_back(kAnswerNo);
    QVERIFY(!e.w->close());
    QVERIFY(e.ws.underlayOpen);
    QCOMPARE(e.prompter.shown.back().text, std::string("Zaprem podlago?"));
    e.prompter.answers.push_back(kAnswerYes);
    QVERIFY(e.w->close());
    QVERIFY(!e.ws.underlayOpen);
}

// "Shrani podatke" proposes the world file's name where the picture's kind has one and no name
// otherwise; it never writes over the loaded picture, and asks before it replaces any other file.
void GeorefTest::savingNeverWritesOverThePicture() {
    Env e;
    const std::string png = e.Path("s.png");
    QVERIFY(Quarters().save(QString::fromStdString(png)));
    const std::string pictureBytes = testing::ReadAll(png);
    QVERIFY(e.w->LoadPicture(png));
    e.w->geolevo->setText(QStringLiteral("10"));
    e.w->geodesno->setText(QStringLiteral("50"));
    e.w->geogor->setText(QStringLiteral("50"));
    e.w->geodol->setText(QStringLiteral("30"));
    // A PNG has no world-file name: none is proposed. Choosing the picture itself, by its own name or
    // another spelling of it, writes nothing and says why.
    for (const std::string& chosen : {png, e.Path(".") + "/s.png"}) {
        e.prompter.shown.clear();
        e.Choose(chosen);
        e.w->Command2_Click();
        QCOMPARE(e.dialogs.savedNames.back(), std::string());
        QCOMPARE(testing::ReadAll(png), pictureBytes);
        QCOMPARE(e.prompter.beeps, 0);
        QCOMPARE(e.prompter.shown.size(), std::size_t{1});
        QCOMPARE(e.prompter.shown[0].title, std::string("Datoteka"));
        QVERIFY2(e.prompter.shown[0].text.find("je naložena slika") != std::string::npos,
                 e.prompter.shown[0].text.c_str());
    }
    // Another name is written without a question while no file stands there.
    const std::string world = e.Path("s.pgw");
    e.prompter.shown.clear();
    e.Choose(world);
    e.w->Command2_Click();
    QVERIFY(e.prompter.shown.empty());
    QCOMPARE(e.prompter.beeps, 1);
    const std::string first = "1\r\n0\r\n0\r\n-1\r\n10\r\n50\r\n";
    QCOMPARE(testing::ReadAll(world), first);
    // Once it stands there, replacing it is asked first: Cancel keeps it, OK replaces it.
    e.w->geolevo->setText(QStringLiteral("20"));
    e.w->geodesno->setText(QStringLiteral("100"));
    e.prompter.answers.push_back(kAnswerCancel);
    e.Choose(world);
    e.w->Command2_Click();
    QCOMPARE(e.prompter.shown.size(), std::size_t{1});
    QCOMPARE(e.prompter.shown[0].title, std::string("Datoteka"));
    QCOMPARE(e.prompter.shown[0].text, "Datoteka " + world + " že obstaja. Naj jo povozim?");
    QCOMPARE(testing::ReadAll(world), first);
    QCOMPARE(e.prompter.beeps, 1);
    e.prompter.answers.push_back(kAnswerOk);
    e.Choose(world);
    e.w->Command2_Click();
    QCOMPARE(e.prompter.shown.size(), std::size_t{2});
    QCOMPARE(testing::ReadAll(world), std::string("2\r\n0\r\n0\r\n-1\r\n20\r\n50\r\n"));
    QCOMPARE(e.prompter.beeps, 2);
    QCOMPARE(testing::ReadAll(png), pictureBytes);

    // A JPEG: its .jgw is proposed.
    const std::string jpg = e.Path("k.jpeg");
    QVERIFY(Quarters().save(QString::fromStdString(jpg)));
    QVERIFY(e.w->LoadPicture(jpg));
    e.w->Command1_Click();
    WindowHost::show(e.w);
    e.w->Command2_Click(); // cancelled
    QCOMPARE(e.dialogs.savedNames.back(), e.Path("k.jgw"));
}

// Edges copied from a document (digit groups parted by a blank, a no-break or a narrow no-break space,
// a decimal comma, the minus sign), pasted into the boxes with the window system's own paste, or typed
// with those blanks inside, are held and shown as the same numbers typed plainly once the box is left.
void GeorefTest::pastedAndTypedEdgesAreFiledAsPlainNumbers() {
    Env pasted, spaced, plain;
    const char* copied[4] = {"405\u202F193,5", "405\u00A0200", "5 101\u00A0000,25", "\u2212 12,5"};
    const char* typedPlainly[4] = {"405193,5", "405200", "5101000,25", "-12,5"};
    auto boxes = [](Env& e) { return std::array{e.w->geolevo, e.w->geodesno, e.w->geogor, e.w->geodol}; };
    for (int k = 0; k < 4; ++k) {
        // Each box entered, filled and left with Enter.
        QLineEdit* box = boxes(pasted)[static_cast<std::size_t>(k)];
        QGuiApplication::clipboard()->setText(QString::fromUtf8(copied[k]));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        box = boxes(spaced)[static_cast<std::size_t>(k)];
        box->setFocus();
        TypeKeys(box, QString::fromUtf8(copied[k]));
        QTest::keyClick(box, Qt::Key_Return);
        box = boxes(plain)[static_cast<std::size_t>(k)];
        box->setFocus();
        QTest::keyClicks(box, QString::fromUtf8(typedPlainly[k]));
        QTest::keyClick(box, Qt::Key_Return);
    }
    auto shown = [](Env& e) {
        const EdgeTexts b = e.Boxes(), kept = e.ws.layers.underlay.edges;
        return QString::fromStdString(b.left + "|" + b.right + "|" + b.top + "|" + b.bottom + " / " +
                                      kept.left + "|" + kept.right + "|" + kept.top + "|" + kept.bottom);
    };
    QCOMPARE(shown(plain),
             QStringLiteral("405193.5|405200|5101000.25|-12.5 / 405193.5|405200|5101000.25|-12.5"));
    QCOMPARE(shown(pasted), shown(plain));
    QCOMPARE(shown(spaced), shown(plain));
}

QTEST_MAIN(GeorefTest)
#include "georef_test.moc"
