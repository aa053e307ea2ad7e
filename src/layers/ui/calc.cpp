#include "layers/ui/calc.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/coordinate_conversion.h"
#include "layers/line_text.h"
#include "platform/prompter.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"
#include "layers/layer_state.h"

namespace vl {

namespace {

template <class W>
W* Place(W* w, const char* name, double l, double t, double wd, double h) {
    w->setObjectName(QString::fromLatin1(name));
    PlaceTwips(w, l, t, wd, h);
    return w;
}

// A result field shows the start of its number (the whole degrees and the first decimals).
void Show(QLineEdit* e, const std::string& v) {
    e->setText(Q(v));
    e->setCursorPosition(0);
}

// A number too large to be held reads as an infinity: the conversion fails on it (and shows 0, as
// every failed conversion does) instead of converting a 0 as if it had been typed.
double Lenient(const QLineEdit* e) {
    return text::NumericValue(S(e->text()));
}

// A seconds box shows its value to five decimals (a third of a millimetre on the ground), which
// fits the box; the box keeps the whole value and gives it back while the text is the one shown.
void ShowSeconds(QLineEdit* e, double v) {
    const QString shown = Q(text::PlainNumber(text::RoundHalfEven(v, 5)));
    e->setProperty("shownText", shown);
    e->setProperty("wholeText", Q(text::PlainNumber(v)));
    Show(e, S(shown));
}

std::string SecondsText(const QLineEdit* e) {
    const QVariant shown = e->property("shownText");
    return shown.isValid() && e->text() == shown.toString() ? S(e->property("wholeText").toString()) : S(e->text());
}

} // namespace

Calc::Calc(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ws_(ws) {
    setObjectName(QStringLiteral("calc"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Koordinatni kalkulator"));
    auto label = [this](const char* name, const char* text, double l, double t, double w, double h,
                        bool right = false) {
        auto* q = Place(new QLabel(QString::fromUtf8(text), this), name, l, t, w, h);
        if (right) q->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        q->setWordWrap(true);
        return q;
    };
    auto box = [this](const char* name, const char* text, double l, double t, double w) {
        return Place(new QLineEdit(QString::fromUtf8(text), this), name, l, t, w, 285);
    };
    auto button = [this](const char* name, const char* text, double l, double t, double h) {
        return Place(new QPushButton(QString::fromUtf8(text), this), name, l, t, 1000, h);
    };
    Label1 = label("Label1", "GKY", 360, 120, 855, 255);
    cordy = box("cordy", "5463190", 360, 360, 1815);
    Label2 = label("Label2", "GKX", 2400, 120, 855, 255);
    cordx = box("cordx", "5103869", 2400, 360, 1815);
    Command1 = button("Command1", "OK", 4440, 360, 500);
    Label3 = label("Label3", "zamik GKY", 120, 780, 1095, 255, true);
    offy = box("offy", "", 1320, 720, 855);
    Label4 = label("Label4", "zamik GKX", 2280, 780, 975, 255, true);
    offx = box("offx", "", 3360, 720, 855);
    Check1 = Place(new QCheckBox(this), "Check1", 480, 1200, 255, 255);
    Check1->setChecked(true);
    Label9 = label("Label9", "Upoštevaj vodilne petice", 840, 1230, 2400, 255);
    Label5 = label("Label5", "WGS - long (stopinje)", 360, 2000, 1815, 255);
    long0 = box("long0", "", 360, 2280, 1815);
    Label6 = label("Label6", "WGS - lat (stopinje)", 2400, 2000, 1815, 255);
    lat0 = box("lat0", "", 2400, 2280, 1815);
    Command2 = button("Command2", "OK", 4440, 2040, 500);
    Label7 = label("Label7", "WGS - long (stop/min/s)", 360, 3110, 1815, 255);
    // Degrees (to "-180"), minutes (to "59") and seconds (to "59.99999") share the row's 1800 twips
    // by what they hold.
    longa = box("longa", "", 360, 3405, 480);
    longb = box("longb", "", 840, 3405, 420);
    longc = box("longc", "", 1260, 3405, 900);
    Label8 = label("Label8", "WGS - lat (stop/min/s)", 2400, 3110, 1815, 255);
    lata = box("lata", "", 2400, 3405, 480);
    latb = box("latb", "", 2880, 3405, 420);
    latc = box("latc", "", 3300, 3405, 900);
    Command4 = button("Command4", "OK", 4440, 3240, 500);
    Command3 = button("Command3", "Zapri", 2400, 4080, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // The design's outer size less a thin frame; the client keeps room for "Zapri" below its last row.
    setFixedSize(Twips(5600), TwipsY(4700));
    Form_Load();
}

Calc::~Calc() {
    ws_.layers.calcOpen = false;
}

void Calc::Form_Load() {
    ws_.layers.calcOpen = true;
    if (ws_.letters.plain()) Label9->setText(QStringLiteral("Upostevaj vodilne petice"));
}

void Calc::Command3_Click() {
    close();
}

void Calc::ShowSplit(double v, QLineEdit* d, QLineEdit* m, QLineEdit* s) {
    const layers::DegreesMinutesSeconds dms = layers::SplitDegrees(std::isfinite(v) ? v : 0);
    Show(d, text::PlainNumber(dms.degrees));
    Show(m, text::PlainNumber(dms.minutes));
    ShowSeconds(s, dms.seconds);
}

void Calc::Command1_Click() {
    const layers::GkOffsets off = layers::ReadGkOffsets(S(offy->text()), S(offx->text()));
    // A conversion that fails shows 0, as the calculator always has.
    const auto converted = layers::GkToWgs(Lenient(cordy), Lenient(cordx), Check1->isChecked(), off);
    if (!converted) overflow = 1;
    const layers::Wgs84 w = converted.value_or(layers::Wgs84{});
    Show(long0, text::PlainNumber(w.lon));
    ShowSplit(w.lon, longa, longb, longc);
    Show(lat0, text::PlainNumber(w.lat));
    ShowSplit(w.lat, lata, latb, latc);
}

void Calc::ToGk(double longitude, double latitude) {
    const layers::GkOffsets off = layers::ReadGkOffsets(S(offy->text()), S(offx->text()));
    const bool five = Check1->isChecked();
    const auto g = layers::WgsToGk(longitude, latitude, five, off);
    if (!g) overflow = 1;
    const double zone = five ? 0 : -5000000;
    Show(cordy, text::PlainNumber(g ? g->y : zone));
    Show(cordx, text::PlainNumber(g ? g->x : zone));
}

void Calc::Command2_Click() {
    const double lon = text::NumericValue(layers::NormalisedBox(S(long0->text())));
    const double lat = text::NumericValue(layers::NormalisedBox(S(lat0->text())));
    ShowSplit(lon, longa, longb, longc);
    ShowSplit(lat, lata, latb, latc);
    ToGk(lon, lat);
}

void Calc::Command4_Click() {
    const double lon = layers::JoinDegrees(S(longa->text()), S(longb->text()), SecondsText(longc));
    const double lat = layers::JoinDegrees(S(lata->text()), S(latb->text()), SecondsText(latc));
    Show(long0, text::PlainNumber(lon));
    Show(lat0, text::PlainNumber(lat));
    ToGk(lon, lat);
}

void Calc::togk(const std::string& longitude, const std::string& latitude, bool leadingFive) {
    Show(long0, longitude);
    Show(lat0, latitude);
    Check1->setChecked(leadingFive);
    Command2_Click();
}

void Calc::sluga(const layers::BatchProgress& progress) {
    const std::string request = Tag;
    Tag.clear();
    if (request != "gis:gk" && request != "gis:wgs") return;
    const bool toWgs = request == "gis:gk";
    layers::PointTable& t = ws_.layers.overlay;
    const int rows = t.rowCount() + 1; // the title row counts
    if (progress.start) progress.start(rows - 1);
    overflow = 0;
    // The bar moves at row 1 and then every hundredth of the table.
    int next = 1;
    const auto step = [&](int r) {
        if (r != next) return;
        if (progress.step) progress.step(r);
        next = r + rows / 100;
    };
    // The rows are converted in core with the window's offsets and option; the fields then show the
    // last point taken, as if each row had passed through them.
    layers::PointTable::TakenPoint last;
    const int failed = t.ConvertCoordinates(toWgs, Check1->isChecked(), ws_.settings.decimals,
                                            layers::ReadGkOffsets(S(offy->text()), S(offx->text())), step, &last);
    if (last.row > 0) {
        if (toWgs) {
            Show(cordy, last.east);
            Show(cordx, last.north);
            Command1_Click();
        } else {
            Show(long0, last.east);
            Show(lat0, last.north);
            Command2_Click();
        }
    }
    if (failed) {
        ShowMessage(ws_, "Koordinatni kalkulator", "Overflow v vrstici " + text::IntText(failed) + "!", kOkOnly);
        overflow = 0;
    }
    if (progress.finish) progress.finish();
}

void Calc::ConvertOverlay(bool toWgs, std::optional<bool> leadingFive, const layers::BatchProgress& progress) {
    Tag = toWgs ? "gis:gk" : "gis:wgs";
    if (leadingFive) Check1->setChecked(*leadingFive);
    sluga(progress);
}

bool Calc::ConvertToGaussKruger(const std::string& longitude, const std::string& latitude, bool leadingFive,
                                std::string& gky, std::string& gkx) {
    overflow = 0;
    togk(longitude, latitude, leadingFive);
    gky = S(cordy->text());
    gkx = S(cordx->text());
    return overflow != 1;
}

// ---- the Workspace's calculator ----------------------------------------------------------------------

CalculatorWindow::CalculatorWindow(Workspace& ws) : ws_(ws) {
    ws_.layers.calculator = [this]() -> layers::CoordinateCalculator* { return Load(); };
}

CalculatorWindow::~CalculatorWindow() {
    ws_.layers.calculator = nullptr;
    delete calc_.data();
}

Calc* CalculatorWindow::Load() {
    if (!calc_) calc_ = new Calc(ws_);
    return calc_.data();
}

} // namespace vl
