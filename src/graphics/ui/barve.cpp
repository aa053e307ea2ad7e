/*
 * Runs the graphic settings window, in which a strip of tabs shares one set of controls to edit
 * ws.graphics. The controls are created once; strip_Click then shows, captions and fills them for
 * the selected tab, and the click handlers write back at once, finding the right field through the
 * tab's key. Samples are kept as closures in BarvePreview and replayed at every paint. Leaving the
 * window runs Form_Deactivate, which colours the open drawing windows and commits the
 * passage-model options. Signal blockers and the settingTitle_ flag keep values being loaded from
 * counting as edits.
 */
#include "graphics/ui/barve.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "graphics/style_profile.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/common/ui/drawing_window.h"

namespace vl {

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The caption is shown and may lose its accents; the key is plain ASCII, is stored as the tab's
// data and is what the code compares, so a change of caption does not change which tab is meant.
struct TabDef {
    const char* caption;
    const char* key;
};
// ApplyLetters finds captions here by tab index, so the strip must keep this order.
const TabDef kTabs[] = {
    {"Fiksna točka", "Fiksna tocka"}, {"Točke", "Tocke"},
    {"Oznake", "Oznake"},             {"Poligon", "Poligon"},
    {"Prostori", "Prostori"},         {"Nesklenjenosti", "Nesklenjenosti"},
    {"Infrastruktura", "Infrastruktura"}, {"Ozadje", "Ozadje"},
};

// Index 0 is a blank filler, so that the index equals the number of the option button and the
// value of the ColouringMode it stands for.
const char* const kModeCaptions[7] = {"",
                                      "Enotna",
                                      "Po zaporedju vizur",
                                      "Po globini",
                                      "Po oddaljenosti",
                                      "Po naklonu vizure",
                                      "Po premeru tunela"};

// Names the same six entries as the restore list below. A caption added to one needs its
// counterpart in the other, or switching the letters there and back would leave it changed.
const PlainLetterList kBarvePlainLetters = {"caption", "Label6", "Label17", "Label13", "Label15", "Checkmod"};
const RestoreList kBarveRestore = {
    {"caption", "Grafične nastavitve"},
    {"Label6", "Prečni preseki:"},
    {"Label17", "Število prekatov:"},
    {"Label13", "Ime načrta:"},
    {"Label15", "Pripiši vrsto pogleda (tloris / profil / iztegnjeni profil)"},
    {"Checkmod", "Črtkana linija"},
};

// Points into gs, so the caller edits the settings directly. A null result means the tab has no
// ramp, and callers use that as their test.
ColourRamp* TabColourRamp(GraphicSettings& gs, const std::string& key) {
    if (key == "Tocke") return &gs.pointcolors;
    if (key == "Oznake") return &gs.labelcolors;
    if (key == "Poligon") return &gs.shotcolors;
    if (key == "Prostori") return &gs.modelcolors;
    return nullptr;
}

// Null for the fixed point as well, although that tab has a size: its size is the single value
// gs.fixsize.
SizeRamp* TabSizeRamp(GraphicSettings& gs, const std::string& key) {
    if (key == "Tocke") return &gs.pointsizes;
    if (key == "Oznake") return &gs.labelsizes;
    if (key == "Poligon") return &gs.shotwidths;
    return nullptr;
}

ColouringMode* TabColourMode(GraphicSettings& gs, const std::string& key) {
    if (key == "Tocke") return &gs.pointcolormode;
    if (key == "Oznake") return &gs.labelcolormode;
    if (key == "Poligon") return &gs.shotcolormode;
    if (key == "Prostori") return &gs.modelcolormode;
    return nullptr;
}

ColouringMode* TabSizeMode(GraphicSettings& gs, const std::string& key) {
    if (key == "Tocke") return &gs.pointsizemode;
    if (key == "Oznake") return &gs.labelsizemode;
    if (key == "Poligon") return &gs.shotwidthmode;
    return nullptr;
}

// These four tabs show the size box and its arrows. Three of them keep the size in a ramp, and
// Fiksna tocka in gs.fixsize.
bool HasSize(const std::string& key) {
    return key == "Fiksna tocka" || key == "Tocke" || key == "Oznake" || key == "Poligon";
}

// The number of mode options a tab shows in each group.
int ColourOptions(const std::string& key) {
    if (key == "Tocke" || key == "Oznake") return 4;
    // These two tabs also offer the fifth option, colouring by the slope of the shot.
    if (key == "Poligon" || key == "Prostori") return 5;
    return 0;
}
int SizeOptions(const std::string& key) {
    if (key == "Tocke" || key == "Oznake") return 4;
    if (key == "Poligon") return 5;
    // Here the first two buttons do not choose a size mode: they stand for the wall mode or for
    // the line style, and strip_Click gives them other captions.
    if (key == "Prostori" || key == "Nesklenjenosti") return 2;
    return 0;
}

QFont ToQFont(const FontChoice& f) {
    QFont q(U(f.name));
    // Qt does not accept a point size of zero or less, so such a size falls back to the window's
    // own.
    q.setPointSizeF(f.size > 0 ? f.size : kWindowFontSize);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

FontChoice ChooseFontWithDialog(QWidget* parent, const FontChoice& preset) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(preset), parent, QStringLiteral("Pisava"));
    if (!ok) return preset;
    // Starting from the preset keeps the colour, which the font dialog does not return.
    FontChoice f = preset;
    f.name = RawS(chosen.family());
    // pointSizeF gives -1 for a font sized in pixels; the preset's size is kept then.
    f.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : preset.size;
    f.bold = chosen.bold();
    f.italic = chosen.italic();
    f.underline = chosen.underline();
    return f;
}

// An option group: a transparent container for a frame's mode options, spanning the whole frame.
// It lies beneath every other control of the frame, made before it or after, so that it takes no
// click meant for them.
QWidget* OptionGroup(QWidget* frame) {
    // Qt makes radio buttons with the same parent exclude one another, so the mode options need a
    // parent apart from the other option buttons of the frame.
    auto* group = new QWidget(frame);
    // Takes the frame's size as it is now, so the frame must be placed before its group is made.
    group->setGeometry(QRect(QPoint(0, 0), frame->size()));
    group->lower();
    return group;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Preview area: keeps what is drawn on it until it is cleared, like the window's own surface.

class BarvePreview : public QWidget {
  public:
    // The two numbers are the widget's own top left corner in window twips. They must match where
    // the widget is placed, because painting subtracts them.
    BarvePreview(QWidget* parent, double leftTwips, double topTwips) : QWidget(parent), left_(leftTwips), top_(topTwips) {}
    void Clear() {
        ops_.clear();
        update();
    }
    // The operation runs again at every repaint, long after the caller has returned, so it must
    // hold copies of its values and not references to locals.
    void Add(std::function<void(Canvas&)> op) {
        ops_.push_back(std::move(op));
        update();
    }
    // Replays what is drawn now onto `c` (tests record it).
    void Replay(Canvas& c) const {
        for (const auto& op : ops_) op(c);
    }
    // Position and size stay at the defaults of PreviewArea; just the twips per pixel follow the
    // screen.
    PreviewArea Area() const {
        PreviewArea a;
        a.tpp = PixelsToTwips(1);
        return a;
    }
    std::size_t DrawnCount() const { return ops_.size(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double tpp = PixelsToTwips(1);
        DeviceTransform t;
        // Maps window twips to widget pixels. At 15 twips per pixel and a widget top of 4700, the
        // area's top at 4920 lands at (4920 - 4700) / 15, about 14.7 pixels down.
        t.sx = t.sy = 1 / tpp;
        t.ox = -left_ / tpp;
        t.oy = -top_ / tpp;
        // The outline of the preview area.
        const PreviewArea a = Area();
        p.setPen(QColor(0, 0, 0));
        p.drawRect(QRectF((a.left - left_) / tpp, (a.top - top_) / tpp, a.width / tpp, a.height / tpp));
        QPainterCanvas canvas(p, t);
        Replay(canvas);
    }

  private:
    double left_, top_;
    // Replayed in the order they were added, so a later sample paints over an earlier one until
    // Clear.
    std::vector<std::function<void(Canvas&)>> ops_;
};

// ---------------------------------------------------------------------------------------------

Barve::Barve(Workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ws_(ws) {
    setObjectName(QStringLiteral("barve"));
    setWindowTitle(QStringLiteral("Grafične nastavitve"));
    // The dialog sits behind a function object so that it can be replaced. An empty chooser is
    // allowed: the handlers then carry on with the preset as if nothing new had been picked.
    chooseFont = ChooseFontWithDialog;
    BuildControls();
    // Needs the finished controls, and resets the workspace's graphic settings, so creating the
    // window is enough to replace the current ones.
    Form_Load();
}

void Barve::BuildControls() {

    strip = new QTabBar(this);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setDrawBase(false);
    strip->setExpanding(false);
    strip->setUsesScrollButtons(false);
    strip->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    for (const TabDef& t : kTabs) {
        const int i = strip->addTab(QString::fromUtf8(t.caption));
        // The key travels with the tab, and SelectedKey reads it back from here.
        strip->setTabData(i, QString::fromLatin1(t.key));
    }
    const int tabH = strip->sizeHint().height();
    // A wider desktop font than the one the layout was made for widens the strip and the window
    // rather than hiding tabs.
    const int stripW = std::max(Twips(7380), strip->sizeHint().width() + 4);
    // Keeps a margin of 315 twips on both sides of the strip. The normal width of 8145 holds until
    // the strip grows beyond 8145 - 630 = 7515 twips.
    setFixedSize(std::max(Twips(8145), stripW + 2 * Twips(315)), TwipsY(5655));
    strip->setGeometry(Twips(315), TwipsY(120), stripW, tabH);
    stripBody = new QFrame(this);
    stripBody->setFrameShape(QFrame::StyledPanel);
    // Starts one pixel above the lower edge of the tabs, so panel and tabs join without a gap.
    stripBody->setGeometry(Twips(315), TwipsY(120) + tabH - 1, stripW, TwipsY(4545) - tabH + 1);
    stripBody->lower();
    // Connected after the tabs are added: adding the first one makes it current, and the signal
    // would run strip_Click before the controls it touches exist.
    connect(strip, &QTabBar::currentChanged, this, [this] { strip_Click(); });

    // ---- colour side ----
    Frameb = new QGroupBox(QStringLiteral("Barva"), this);
    Frameb->setObjectName(QStringLiteral("Frameb"));
    PlaceTwips(Frameb, 600, 840, 3300, 3540);
    Label1 = new QLabel(QStringLiteral("Osnovna barva:"), Frameb);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    PlaceTwips(Label1, 300, 420, 1500, 585);
    barvabox = new ColourButton(Frameb);
    barvabox->setObjectName(QStringLiteral("barvabox"));
    PlaceTwips(barvabox, 1920, 315, 500, 500);
    barvabox2 = new ColourButton(Frameb);
    barvabox2->setObjectName(QStringLiteral("barvabox2"));
    PlaceTwips(barvabox2, 2550, 315, 500, 500);
    connect(barvabox, &QPushButton::clicked, this, &Barve::barvabox_Click);
    connect(barvabox2, &QPushButton::clicked, this, &Barve::barvabox2_Click);
    // Made after Frameb has its size, which the group copies.
    QWidget* bgroup = OptionGroup(Frameb);
    // Numbered from 1 like the captions and modes; slot 0 of the array is not filled.
    for (int i = 1; i <= 6; ++i) {
        bnacin[i] = new QRadioButton(QString::fromUtf8(kModeCaptions[i]), bgroup);
        bnacin[i]->setObjectName(QStringLiteral("bnacin(%1)").arg(i));
        PlaceTwips(bnacin[i], 300, 1020 + 400 * (i - 1), 2900, 270);
        // clicked reports the user's action and not setChecked, so strip_Click can show a mode
        // without this handler writing it back.
        connect(bnacin[i], &QRadioButton::clicked, this, [this, i] { bnacin_Click(i); });
    }
    bnacin[6]->hide();

    // Border of filled outlines ("Prostori", below the colour options).
    obrobacheck = new QCheckBox(Frameb);
    obrobacheck->setObjectName(QStringLiteral("obrobacheck"));
    PlaceTwips(obrobacheck, 300, 3090, 260, 270);
    Label10 = new QLabel(QStringLiteral("Barva obrobe:"), Frameb);
    Label10->setObjectName(QStringLiteral("Label10"));
    PlaceTwips(Label10, 600, 3090, 1300, 270);
    obrobabox2 = new ColourButton(Frameb);
    obrobabox2->setObjectName(QStringLiteral("obrobabox2"));
    PlaceTwips(obrobabox2, 1920, 3020, 500, 380);
    // toggled also fires when code changes the box, which is why ShowModelControls blocks signals
    // while it loads.
    connect(obrobacheck, &QCheckBox::toggled, this, &Barve::obrobacheck_Click);
    connect(obrobabox2, &QPushButton::clicked, this, &Barve::obrobabox2_Click);

    // Ruler and compass ("Infrastruktura").
    Frame2 = new QGroupBox(QStringLiteral("Ravnilo"), Frameb);
    // Frame2 and Frame3 lie over the space of the colour options, none of which are shown on the
    // Infrastruktura tab.
    Frame2->setObjectName(QStringLiteral("Frame2"));
    PlaceTwips(Frame2, 150, 960, 3000, 1300);
    for (int i = 1; i <= 2; ++i) {
        ravnilo[i] = new QRadioButton(QStringLiteral("Ravnilo - tip %1").arg(i), Frame2);
        ravnilo[i]->setObjectName(QStringLiteral("ravnilo(%1)").arg(i));
        PlaceTwips(ravnilo[i], 150, 280 + 290 * (i - 1), 2700, 270);
        connect(ravnilo[i], &QRadioButton::clicked, this, [this, i] { ravnilo_Click(i); });
    }
    Label17 = new QLabel(QStringLiteral("Število prekatov:"), Frame2);
    Label17->setObjectName(QStringLiteral("Label17"));
    PlaceTwips(Label17, 150, 910, 1500, 270);
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    PlaceTwips(Text1, 1700, 860, 600, 330);
    UpDown2 = new QSpinBox(Frame2);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setRange(0, 30);
    PlaceTwips(UpDown2, 2300, 860, 300, 330);
    // Text1 and UpDown2 show the same number: typing is taken up when editing finishes, the arrows
    // at every step, and either handler updates the other control.
    connect(Text1, &QLineEdit::editingFinished, this, &Barve::Text1_Validate);
    connect(UpDown2, &QSpinBox::valueChanged, this, &Barve::UpDown2_Change);
    Frame3 = new QGroupBox(QStringLiteral("Kompas"), Frameb);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    PlaceTwips(Frame3, 150, 2330, 3000, 1100);
    for (int i = 1; i <= 3; ++i) {
        kompas[i] = new QRadioButton(QStringLiteral("Kompas - tip %1").arg(i), Frame3);
        kompas[i]->setObjectName(QStringLiteral("kompas(%1)").arg(i));
        PlaceTwips(kompas[i], 150, 260 + 270 * (i - 1), 2700, 260);
        connect(kompas[i], &QRadioButton::clicked, this, [this, i] { kompas_Click(i); });
    }

    // ---- size side ----
    Frames = new QGroupBox(QStringLiteral("Velikost"), this);
    Frames->setObjectName(QStringLiteral("Frames"));
    PlaceTwips(Frames, 4200, 840, 3240, 3540);
    Label2 = new QLabel(QStringLiteral("Osnovna velikost:"), Frames);
    Label2->setObjectName(QStringLiteral("Label2"));
    velikostbox = new QLineEdit(Frames);
    velikostbox->setObjectName(QStringLiteral("velikostbox"));
    velikostbox->setReadOnly(true);
    UpDown = new QSpinBox(Frames);
    UpDown->setObjectName(QStringLiteral("UpDown"));
    UpDown->setRange(0, 30);
    // Set before the signal is connected further down. UpDown_Change draws a preview, and the
    // preview widget does not exist yet at this point.
    UpDown->setValue(3);
    {
        // The box follows its caption, so that the caption is never cut.
        const int labelW = std::max(Twips(1450), Label2->sizeHint().width() + 4);
        Label2->setGeometry(Twips(150), TwipsY(420), labelW, TwipsY(270));
        const int boxX = Twips(150) + labelW + Twips(60);
        // Leaves 420 twips at the right for the arrows, which are 300 wide, and a margin, so a
        // wide caption narrows the box instead of pushing the arrows out of the frame.
        const int boxW = std::min(Twips(750), Twips(3240) - boxX - Twips(420));
        velikostbox->setGeometry(boxX, TwipsY(375), boxW, TwipsY(330));
        UpDown->setGeometry(boxX + boxW, TwipsY(375), Twips(300), TwipsY(330));
    }
    connect(UpDown, &QSpinBox::valueChanged, this, &Barve::UpDown_Change);
    QWidget* sgroup = OptionGroup(Frames);
    for (int i = 1; i <= 6; ++i) {
        snacin[i] = new QRadioButton(QString::fromUtf8(kModeCaptions[i]), sgroup);
        snacin[i]->setObjectName(QStringLiteral("snacin(%1)").arg(i));
        PlaceTwips(snacin[i], 300, 1020 + 400 * (i - 1), 2850, 270);
        connect(snacin[i], &QRadioButton::clicked, this, [this, i] { snacin_Click(i); });
    }
    snacin[6]->hide();

    // Passage-model options ("Prostori", below the wall-mode options).
    Frame1 = new QWidget(Frames);
    // A widget of its own, so that the two cross-section buttons do not exclude the wall-mode
    // buttons in the same frame.
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PlaceTwips(Frame1, 150, 1700, 3000, 800);
    Label6 = new QLabel(QStringLiteral("Prečni preseki:"), Frame1);
    Label6->setObjectName(QStringLiteral("Label6"));
    PlaceTwips(Label6, 150, 0, 2700, 260);
    presek[1] = new QRadioButton(QStringLiteral("Romboidni"), Frame1);
    presek[2] = new QRadioButton(QStringLiteral("Pravokotni"), Frame1);
    for (int i = 1; i <= 2; ++i) {
        presek[i]->setObjectName(QStringLiteral("presek(%1)").arg(i));
        PlaceTwips(presek[i], 150 + 1450 * (i - 1), 280, 1400, 270);
        connect(presek[i], &QRadioButton::clicked, this, [this, i] { presek_Click(i); });
    }
    kotcheck = new QCheckBox(QStringLiteral("Povezovanje prostorov"), Frames);
    kotcheck->setObjectName(QStringLiteral("kotcheck"));
    PlaceTwips(kotcheck, 300, 2420, 2800, 270);
    Label8 = new QLabel(QStringLiteral("sosednjih vizur"), Frames);
    Label8->setObjectName(QStringLiteral("Label8"));
    PlaceTwips(Label8, 620, 2660, 2500, 250);
    kotbox = new QLineEdit(Frames);
    kotbox->setObjectName(QStringLiteral("kotbox"));
    kotbox->hide();
    UpDown1 = new QSpinBox(Frames);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(0, 180);
    UpDown1->hide();
    connect(kotcheck, &QCheckBox::toggled, this, &Barve::kotcheck_Click);
    connect(kotbox, &QLineEdit::editingFinished, this, &Barve::kotbox_LostFocus);
    Checkmod = new QCheckBox(QStringLiteral("Črtkana linija"), Frames);
    Checkmod->setObjectName(QStringLiteral("Checkmod"));
    PlaceTwips(Checkmod, 300, 2950, 2800, 270);
    Checkmod2 = new QCheckBox(QStringLiteral("Polni obrisi"), Frames);
    Checkmod2->setObjectName(QStringLiteral("Checkmod2"));
    PlaceTwips(Checkmod2, 300, 3230, 2800, 270);
    connect(Checkmod, &QCheckBox::toggled, this, &Barve::Checkmod_Click);
    connect(Checkmod2, &QCheckBox::toggled, this, &Barve::Checkmod2_Click);

    // Title of the drawings ("Infrastruktura").
    Label13 = new QLabel(QStringLiteral("Ime načrta:"), Frames);
    Label13->setObjectName(QStringLiteral("Label13"));
    PlaceTwips(Label13, 200, 360, 2800, 260);
    ime = new QLineEdit(Frames);
    ime->setObjectName(QStringLiteral("ime"));
    PlaceTwips(ime, 200, 640, 2840, 400);
    Command3 = new QPushButton(QStringLiteral("Pisava"), Frames);
    Command3->setObjectName(QStringLiteral("Command3"));
    PlaceTwips(Command3, 200, 1130, 1300, 360);
    // textChanged also fires when code sets the text; ime_Change tells the two apart by
    // settingTitle_.
    connect(ime, &QLineEdit::textChanged, this, &Barve::ime_Change);
    connect(ime, &QLineEdit::editingFinished, this, &Barve::ime_LostFocus);
    connect(Command3, &QPushButton::clicked, this, &Barve::Command3_Click);
    imebarva = new ColourButton(Frames);
    imebarva->setObjectName(QStringLiteral("imebarva"));
    imebarva->setToolTip(QStringLiteral("Barva naslova"));
    PlaceTwips(imebarva, 1600, 1130, 500, 360);
    connect(imebarva, &QPushButton::clicked, this, &Barve::imebarva_Click);
    Check1 = new QCheckBox(Frames);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 200, 1700, 260, 270);
    Label14 = new QLabel(QStringLiteral("Uporabi ime trenutno izbranega objekta"), Frames);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setWordWrap(true);
    PlaceTwips(Label14, 520, 1640, 2600, 520);
    Check2 = new QCheckBox(Frames);
    Check2->setObjectName(QStringLiteral("Check2"));
    PlaceTwips(Check2, 200, 2330, 260, 270);
    Label15 = new QLabel(QStringLiteral("Pripiši vrsto pogleda (tloris / profil / iztegnjeni profil)"), Frames);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setWordWrap(true);
    PlaceTwips(Label15, 520, 2270, 2600, 780);
    connect(Check1, &QCheckBox::toggled, this, &Barve::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) { ws_.graphics.titleappendsview = on; });
    // Captions act as their boxes.
    for (auto [label, box] : {std::pair{Label14, Check1}, std::pair{Label15, Check2}, std::pair{Label10, obrobacheck}}) {
        // The buddy link is how eventFilter gets from a clicked caption to its check box.
        label->setBuddy(box);
        label->installEventFilter(this);
    }

    // ---- buttons and preview ----
    uprofilload = new QPushButton(QStringLiteral("Uporabi osebni profil"), this);
    uprofilload->setObjectName(QStringLiteral("uprofilload"));
    PlaceTwips(uprofilload, 2000, 4800, 2300, 360);
    uprofilsave = new QPushButton(QStringLiteral("Shrani osebni profil"), this);
    uprofilsave->setObjectName(QStringLiteral("uprofilsave"));
    PlaceTwips(uprofilsave, 2000, 5200, 2300, 360);
    Command2 = new QPushButton(QStringLiteral("Ponastavi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 4500, 5200, 1500, 360);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 6195, 5200, 1500, 360);
    connect(uprofilload, &QPushButton::clicked, this, &Barve::uprofilload_Click);
    connect(uprofilsave, &QPushButton::clicked, this, &Barve::uprofilsave_Click);
    connect(Command2, &QPushButton::clicked, this, &Barve::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Barve::Command1_Click);

    // The 0 and 4700 here must equal the position given to PlaceTwips below, or the samples would
    // be drawn shifted.
    pikado = new BarvePreview(this, 0, 4700);
    pikado->setObjectName(QStringLiteral("pikado"));
    PlaceTwips(pikado, 0, 4700, 1950, 955);
}

// ---------------------------------------------------------------------------------------------

std::string Barve::SelectedKey() const {
    const int i = strip->currentIndex();
    // With no tab selected the key is empty and matches none of the tabs, so the lookup functions
    // return null.
    return i < 0 ? std::string() : RawS(strip->tabData(i).toString());
}

void Barve::SelectTab(const std::string& key) {
    // Choosing another tab runs strip_Click through the signal. If the tab is already current Qt
    // emits nothing, so the controls are not reloaded. An unknown key changes nothing.
    for (int i = 0; i < strip->count(); ++i)
        if (RawS(strip->tabData(i).toString()) == key) strip->setCurrentIndex(i);
}

// Takes the colour from the button and not from the settings, so a sample can show a new choice
// before it is stored.
Rgb Barve::Edited(ColourButton* b) const { return CanvasRgb(b->colour(), ws_.graphics.system); }

void Barve::SetChecked(QCheckBox* box, bool on) { box->setChecked(on); }

void Barve::ShowModelControls() {
    const GraphicSettings& gs = ws_.graphics;
    // These controls react to any change of value. Unblocked, the first box loaded would run its
    // handler and draw a preview while the others still show old values.
    const QSignalBlocker b1(Checkmod), b2(Checkmod2), b3(obrobacheck), b4(kotcheck), b5(UpDown1);
    Checkmod->setChecked(gs.modeldottedbox);
    Checkmod2->setChecked(gs.modelfilledbox);
    obrobacheck->setChecked(gs.modeloutlinebox);
    kotcheck->setChecked(gs.modeljoinbox);
    obrobabox2->SetColour(gs.modeloutlinecolorbox, gs.system);
    // No blocker is needed for the option buttons, since their handlers listen to clicked.
    presek[gs.modelrectangular ? 2 : 1]->setChecked(true);
    kotbox->setText(QString::number(gs.modeljoinangle));
    UpDown1->setValue(gs.modeljoinangle);
    // The enabled states are set by hand because the blocked handlers, which do this after a
    // click, have not run.
    kotbox->setEnabled(gs.modeljoinbox);
    UpDown1->setEnabled(gs.modeljoinbox);
    Label10->setEnabled(gs.modeloutlinebox);
    obrobabox2->setEnabled(gs.modeloutlinebox);
}

void Barve::ShowInfraControls() {
    const GraphicSettings& gs = ws_.graphics;
    const QSignalBlocker b1(UpDown2), b2(Check1), b3(Check2);
    // A ruler type other than 2 shows as type 1, and a compass type outside 1 to 3 shows as type 1
    // below; the setting itself is not changed by this.
    ravnilo[gs.rulertype == 2 ? 2 : 1]->setChecked(true);
    kompas[gs.compasstype >= 1 && gs.compasstype <= 3 ? gs.compasstype : 1]->setChecked(true);
    // The arrows are limited to their range, while the text box beside them shows the number as it
    // is stored.
    UpDown2->setValue(std::clamp(gs.rulersegments, 0, 30));
    Text1->setText(QString::number(gs.rulersegments));
    Check1->setChecked(gs.titlefollowsobject);
    Check2->setChecked(gs.titleappendsview);
    ShowTitle();
}

void Barve::ShowTitle() {
    const GraphicSettings& gs = ws_.graphics;
    // Makes ime_Change ignore the text set here; otherwise loading a title would count as typing
    // one and could untick Check1.
    settingTitle_ = true;
    // Left alone when equal, because setText would move the cursor to the end, which matters while
    // the user is typing.
    if (ime->text() != U(gs.title)) ime->setText(U(gs.title));
    settingTitle_ = false;
    ime->setFont(ToQFont(gs.titlefont));
    QPalette p = ime->palette();
    p.setColor(QPalette::Text, ToQColor(ResolveColour(gs.titlefont.colour, gs.system)));
    ime->setPalette(p);
    imebarva->SetColour(gs.titlefont.colour, gs.system);
    // Without the blocker a changed tick would run Check1_Click, which may fetch the object's
    // title and call ShowTitle again from within itself.
    const QSignalBlocker b(Check1);
    Check1->setChecked(gs.titlefollowsobject);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

Barve::~Barve() {
    // A box typed in and still holding the focus reports its editing finished as the window's
    // children go, when this window is no Barve any more: its boxes say nothing to it from here on.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->disconnect(this);
}

void Barve::Form_Load() {
    loading_ = true;
    // Runs for the Ponastavi button as well as at creation. The controls are loaded from the
    // settings afterwards, so the reset has to come first.
    ResetGraphicSettings(ws_);
    ShowModelControls();
    ShowInfraControls();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.left() + (g.width() - frameGeometry().width()) / 2, g.top() + g.height() / 2);
    }
    // Called directly because the selected tab may stay the same, in which case the strip sends no
    // signal.
    strip_Click();
    loading_ = false;
    // The captions are created with their accents, so there is something to change here just in
    // the plain case.
    if (ws_.letters.plain()) ApplyLetters();
}

void Barve::ApplyLetters() {
    const bool plain = ws_.letters.plain();
    if (plain)
        ApplyPlainLettersToForm(this, kBarvePlainLetters);
    else
        RestoreFormTexts(this, kBarveRestore);
    // Tab i belongs to kTabs[i]. The text alone is replaced, and the key stored with the tab
    // stays.
    for (int i = 0; i < strip->count(); ++i)
        strip->setTabText(i, plain ? U(text::StripDiacritics(kTabs[i].caption)) : QString::fromUtf8(kTabs[i].caption));
    // The captions the tab layout builds from the letters follow on the next layout.
    const QSignalBlocker b(UpDown);
    // strip_Click sets the arrows through ShowSize. With the blocker in place, a change of letters
    // cannot run UpDown_Change and write to the sizes.
    strip_Click();
}

void Barve::Form_Activate() {
    const GraphicSettings& gs = ws_.graphics;
    const std::string key = SelectedKey();
    // The button's present colour is the fallback, so the Prostori tab, which has no case below,
    // keeps what it shows.
    Colour c = barvabox->colour();
    // A negative size marks a tab without one, so that a real size of 0 is still shown.
    double size = -1;
    if (key == "Fiksna tocka") c = gs.fixcolor, size = gs.fixsize;
    else if (key == "Tocke") c = gs.pointcolors[0], size = gs.pointsizes[0];
    else if (key == "Oznake") c = gs.labelcolors[0], size = gs.labelsizes[0];
    else if (key == "Poligon") c = gs.shotcolors[0], size = gs.shotwidths[0];
    else if (key == "Ozadje") c = gs.backgroundcolor;
    else if (key == "Nesklenjenosti") c = gs.misclosurecolor;
    else if (key == "Infrastruktura") c = gs.infracolor;
    barvabox->SetColour(c, gs.system);
    // Refreshes the text alone; the arrows stay put, so no size step runs and nothing is written
    // back.
    if (size >= 0) velikostbox->setText(U(text::SpacedNumber(size)));
    ShowTitle();
    ClearPreview();
    // The sample is rebuilt from the refreshed button and box, so this must come after them.
    // Ozadje has no sample and is left with the empty area.
    if (key == "Prostori") PreviewModel();
    else if (key == "Nesklenjenosti") PreviewMisclosure();
    else if (key == "Infrastruktura") PreviewRuler(ravnilo[2]->isChecked() ? 2 : 1, gs.compasstype);
    else if (HasSize(key)) PreviewSize();
}

// The common end of editing: runs on OK and on closing. The passage-model boxes have been writing
// to their own fields until now, and CommitModelOptions is called here to take them over.
void Barve::Form_Deactivate() {
    ApplyBackground();
    CommitModelOptions(ws_.graphics);
}

void Barve::ApplyBackground() {
    const QColor bg = ToQColor(ResolveColour(ws_.graphics.backgroundcolor, ws_.graphics.system));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString n = w->objectName();
        // The drawing windows are recognised by object name. Hidden ones are skipped and keep
        // their present background.
        if (!w->isVisible() || (n != QLatin1String("iprofil") && n != QLatin1String("profil") &&
                                n != QLatin1String("tloris")))
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, bg);
        w->setPalette(p);
        w->update();
        for (QWidget* child : w->findChildren<QWidget*>()) child->update();
    }
}

void Barve::Command1_Click() {
    ApplyBackground();
    hide();
    Form_Deactivate();
    // Comes after Form_Deactivate, so that the drawings are redrawn with the committed model
    // options and not with the earlier ones.
    RedrawOpenViews();
}

void Barve::RedrawOpenViews() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // Picks windows by type, unlike ApplyBackground, which goes by name. The cast gives null
        // for other windows, this one among them, unless they derive from DrawingWindow.
        if (auto* drawing = dynamic_cast<DrawingWindow*>(w)) drawing->RedrawDrawing();
    }
}

// Repeats the whole load: ResetGraphicSettings is called for the workspace, not just for the tab
// in view, and the window moves back to its starting place.
void Barve::Command2_Click() { Form_Load(); }

void Barve::Command3_Click() {
    GraphicSettings& gs = ws_.graphics;
    // The dialog opens on the font kept from the dialogs, not on the title's present one. A
    // missing name becomes the window font, so the dialog has a family to select.
    FontChoice preset = gs.dialogfont;
    if (preset.name.empty()) preset.name = kWindowFontName;
    const FontChoice f = chooseFont ? chooseFont(this, preset) : preset;
    gs.dialogfont = f;
    gs.titlefont = f;
    ShowTitle();
}

void Barve::imebarva_Click() {
    GraphicSettings& gs = ws_.graphics;
    const QColor preset = ToQColor(ResolveColour(gs.titlefont.colour, gs.system));
    const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
    // Compared as resolved colours: if the dialog returns the colour it was given, a theme colour
    // stays a reference and is not frozen to its present RGB value.
    if (chosen != preset) gs.titlefont.colour = FromQColor(chosen);
    // The dialogs keep the last choice together: the next "Pisava" brings this colour along.
    gs.dialogfont.colour = gs.titlefont.colour;
    ShowTitle();
}

bool Barve::eventFilter(QObject* watched, QEvent* event) {
    // Lets a click on a caption work its box. The box is clicked rather than set, so its usual
    // handler runs; a disabled box is skipped and the event passes on. Returning true ends the
    // handling of a release that was used.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            if (auto* box = qobject_cast<QCheckBox*>(label->buddy()); box && box->isEnabled()) {
                box->click();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void Barve::uprofilload_Click() {
    ApplyStyleProfile(ws_);
    // ApplyStyleProfile changes the settings alone. The model and ruler controls are reloaded
    // before strip_Click, which reads Checkmod2 and the ruler buttons to decide what to show.
    ShowModelControls();
    ShowInfraControls();
    strip_Click();
}

void Barve::uprofilsave_Click() { SaveStyleProfile(ws_); }

void Barve::changeEvent(QEvent* event) {
    // The same event arrives on gaining and on losing activation, and isActiveWindow tells which
    // of the two it was.
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
    QWidget::changeEvent(event);
}

void Barve::closeEvent(QCloseEvent* event) {
    // Refusing the event stops Qt from closing the window, so it is hidden by hand and can be
    // shown again with its controls intact. The editing ends as with OK, except that the open
    // views are not redrawn.
    event->ignore();
    hide();
    Form_Deactivate();
}

// ---------------------------------------------------------------------------------------------
// Tabs

void Barve::strip_Click() {
    // Runs when the tab changes and is called directly after a reset, a loaded profile or a change
    // of letters. Visibility and captions come first, then the values, and the sample last,
    // because the sample reads its colour from the filled button.
    GraphicSettings& gs = ws_.graphics;
    const std::string key = SelectedKey();
    const auto& l = ws_.letters;
    ClearPreview();

    const bool infra = key == "Infrastruktura", model = key == "Prostori", misc = key == "Nesklenjenosti";
    Frameb->setTitle(infra ? QStringLiteral("Ravnilo in kompas") : QStringLiteral("Barve"));
    if (key == "Fiksna tocka" || misc || key == "Ozadje") Label1->setText(QStringLiteral("Barva:"));
    else if (infra) Label1->setText(QStringLiteral("Barve:"));
    else Label1->setText(QStringLiteral("Barvni razpon:"));
    // The accented letter comes from the workspace, so this title follows the plain or accented
    // spelling; ApplyLetters relies on that when it calls this method again.
    if (model) Frames->setTitle(U("Mo" + l.letterzh + "nosti"));
    else if (misc) Frames->setTitle(QStringLiteral("Linija"));
    else if (infra) Frames->setTitle(QStringLiteral("Naslov načrta"));
    else Frames->setTitle(QStringLiteral("Velikost"));
    const bool size = HasSize(key);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(velikostbox), static_cast<QWidget*>(UpDown)})
        w->setVisible(size);
    barvabox2->setVisible(key == "Tocke" || key == "Oznake" || key == "Poligon" || model);
    // The number of options offered in either group. Buttons beyond it are hidden, and the checks
    // below do not select them.
    const int nb = ColourOptions(key), ns = SizeOptions(key);
    for (int i = 1; i <= 5; ++i) {
        bnacin[i]->setVisible(i <= nb);
        snacin[i]->setVisible(i <= ns);
    }
    // The usual captions go back first, because the model and misclosure tabs borrow these two
    // buttons and rename them.
    for (int i = 1; i <= 2; ++i) snacin[i]->setText(QString::fromUtf8(kModeCaptions[i]));
    if (model) {
        snacin[1]->setText(QStringLiteral("Striktno levo/desno/gor/dol"));
        snacin[2]->setText(QStringLiteral("Normale na osi vizur"));
    } else if (misc) {
        snacin[1]->setText(QStringLiteral("Navadna"));
        snacin[2]->setText(U(l.capitalch + "rtkana"));
    }
    // On the misclosure tab no size row stands above the options, so they move up. On the model
    // tab the second sits closer, at 1320, to stay clear of Frame1, which begins at 1700.
    const double top1 = misc ? 500 : 1020, top2 = misc ? 920 : model ? 1320 : 1420;
    PlaceTwips(snacin[1], 300, top1, 2850, 270);
    PlaceTwips(snacin[2], 300, top2, 2850, 270);
    for (QWidget* w : {static_cast<QWidget*>(Checkmod), static_cast<QWidget*>(Checkmod2), Frame1,
                       static_cast<QWidget*>(kotcheck), static_cast<QWidget*>(Label8)})
        w->setVisible(model);
    // The border matters for filled outlines alone. The state is read from the check box, so
    // ShowModelControls must have loaded it before.
    for (QWidget* w : {static_cast<QWidget*>(obrobacheck), static_cast<QWidget*>(Label10),
                       static_cast<QWidget*>(obrobabox2)})
        w->setVisible(model && Checkmod2->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Label13),
                       static_cast<QWidget*>(ime), static_cast<QWidget*>(Command3), static_cast<QWidget*>(imebarva),
                       static_cast<QWidget*>(Check1),
                       static_cast<QWidget*>(Check2), static_cast<QWidget*>(Label14), static_cast<QWidget*>(Label15)})
        w->setVisible(infra);

    // Colours of the shown buttons.
    if (key == "Fiksna tocka") barvabox->SetColour(gs.fixcolor, gs.system);
    else if (key == "Nesklenjenosti") barvabox->SetColour(gs.misclosurecolor, gs.system);
    else if (infra) barvabox->SetColour(gs.infracolor, gs.system);
    else if (key == "Ozadje") barvabox->SetColour(gs.backgroundcolor, gs.system);
    // Tabs with a ramp were not matched above; both of their buttons show the ends of the ramp,
    // index 0 and kSpekter.
    if (ColourRamp* r = TabColourRamp(gs, key)) {
        barvabox->SetColour((*r)[0], gs.system);
        barvabox2->SetColour((*r)[kSpekter], gs.system);
    }

    // Options matching the settings; a setting none of them shows leaves the group as it was.
    if (ColouringMode* m = TabColourMode(gs, key)) {
        // The numeric value of a mode is the number of its button, the reverse of the cast in
        // bnacin_Click.
        const int k = static_cast<int>(*m);
        // Mode 5 on the Tocke tab, for example, exceeds nb = 4 and would select a hidden button,
        // so it is passed over.
        if (k <= nb) bnacin[k]->setChecked(true);
    }
    if (ColouringMode* m = TabSizeMode(gs, key)) {
        const int k = static_cast<int>(*m);
        if (k <= ns) snacin[k]->setChecked(true);
    } else if (model) {
        snacin[gs.wallmode == WallMode::Klasika ? 1 : 2]->setChecked(true);
    } else if (misc) {
        // A profile may hold any style from 0 to 7, and one that is neither solid nor dotted
        // selects neither button.
        if (gs.misclosurestyle == kLineSolid) snacin[1]->setChecked(true);
        else if (gs.misclosurestyle == kLineDotted) snacin[2]->setChecked(true);
    }

    if (size) {
        // Right as it stands for Fiksna tocka, the one tab with a size and no ramp; the others
        // replace it with the base of their ramp.
        double s = gs.fixsize;
        if (SizeRamp* r = TabSizeRamp(gs, key)) s = (*r)[0];
        ShowSize(s);
    }
    // ravnilo_Click draws the ruler sample itself, and on the way it stores the type that the
    // buttons show.
    if (misc) PreviewMisclosure();
    else if (model) PreviewModel();
    else if (infra) ravnilo_Click(ravnilo[1]->isChecked() ? 1 : 2);
}

void Barve::ShowSize(double size) {
    // The box takes the size with its decimals, whereas the arrows are given a whole number from 0
    // to 30, which is 8 for a size of 8.25.
    velikostbox->setText(U(text::SpacedNumber(size)));
    // Setting the arrows runs the size step only when their value changes.
    UpDown->setValue(static_cast<int>(std::clamp(text::RoundHalfEven(size, 0), 0.0, 30.0)));
}

// ---------------------------------------------------------------------------------------------
// Colours, sizes and modes

void Barve::barvabox_Click() {
    GraphicSettings& gs = ws_.graphics;
    const std::string key = SelectedKey();
    // barvabox2_Click leaves this mark before it calls here. It means that the second colour has
    // just been chosen, so the dialog and the preview are skipped and just the storing below is
    // done. The mark is removed so that the next real click opens the dialog.
    if (barvabox2->property("mark").toString() == QLatin1String("+")) {
        barvabox2->setProperty("mark", QString());
    } else {
        const QColor preset = ToQColor(ResolveColour(barvabox->colour(), gs.system));
        const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
        // A cancelled dialog keeps a theme colour as the reference it was.
        if (chosen != preset) barvabox->SetColour(FromQColor(chosen), gs.system);
        // The previews below take their colour from the button, which therefore had to be set
        // first; the settings may still hold the old colour.
        ClearPreview();
        if (key == "Ozadje") gs.backgroundcolor = barvabox->colour();
        if (key == "Prostori") PreviewModel();
        if (key == "Poligon" || key == "Fiksna tocka" || key == "Tocke" || key == "Oznake") PreviewSize();
        if (key == "Fiksna tocka") {
            // The size is read back from the text box, so the fixed point's size and colour are
            // stored together.
            gs.fixsize = text::NumericValue(S(velikostbox->text()));
            gs.fixcolor = barvabox->colour();
        }
        if (key == "Nesklenjenosti") PreviewMisclosure();
        if (key == "Infrastruktura") {
            gs.infracolor = barvabox->colour();
            ravnilo_Click(ravnilo[1]->isChecked() ? 1 : 2);
        }
    }
    // Reached on both paths, so either button stores both ends, and the colours between them are
    // mixed anew.
    if (ColourRamp* r = TabColourRamp(gs, key)) {
        (*r)[0] = barvabox->colour();
        (*r)[kSpekter] = barvabox2->colour();
        TwoColourRamp(*r);
    }
    if (key == "Nesklenjenosti") gs.misclosurecolor = barvabox->colour();
}

void Barve::barvabox2_Click() {
    const QColor preset = ToQColor(ResolveColour(barvabox2->colour(), ws_.graphics.system));
    const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
    if (chosen != preset) barvabox2->SetColour(FromQColor(chosen), ws_.graphics.system);
    // Tells barvabox_Click to store the two colours without asking for the first one.
    barvabox2->setProperty("mark", QStringLiteral("+"));
    barvabox_Click();
}

void Barve::bnacin_Click(int k) {
    // The sixth button is hidden and its number is not accepted here.
    if (k < 1 || k > 5) return;
    // On a tab without a colour mode the lookup gives null and the click has no effect.
    if (ColouringMode* m = TabColourMode(ws_.graphics, SelectedKey())) {
        bnacin[k]->setChecked(true);
        *m = static_cast<ColouringMode>(k);
    }
}

void Barve::snacin_Click(int k) {
    const std::string key = SelectedKey();
    // The buttons mean different things on different tabs: a size mode where the tab has one, else
    // the misclosure line style or the wall mode, for which just the first two count.
    if (ColouringMode* m = TabSizeMode(ws_.graphics, key)) {
        if (k < 1 || k > 5) return;
        snacin[k]->setChecked(true);
        *m = static_cast<ColouringMode>(k);
    } else if (key == "Nesklenjenosti" && (k == 1 || k == 2)) {
        snacin[k]->setChecked(true);
        // Stored before the preview is drawn, because PreviewMisclosure reads the style from the
        // settings.
        ws_.graphics.misclosurestyle = k == 1 ? kLineSolid : kLineDotted;
        ClearPreview();
        PreviewMisclosure();
    } else if (key == "Prostori" && (k == 1 || k == 2)) {
        snacin[k]->setChecked(true);
        // No new sample is drawn, since DrawModelPreview takes no wall mode and would look the
        // same.
        SetWallMode(ws_, k == 1 ? WallMode::Klasika : WallMode::Normale);
    }
}

void Barve::UpDown_Change() {
    GraphicSettings& gs = ws_.graphics;
    const std::string key = SelectedKey();
    // Must come first: PreviewSize and the storing below both read the size back from this box.
    velikostbox->setText(U(text::SpacedNumber(UpDown->value())));
    ClearPreview();
    if (HasSize(key)) PreviewSize();
    const double s = text::NumericValue(S(velikostbox->text()));
    if (key == "Fiksna tocka") gs.fixsize = s;
    // The new size becomes the base of the ramp, and the other entries are derived from it again.
    if (SizeRamp* r = TabSizeRamp(gs, key)) {
        (*r)[0] = s;
        BuildSizeRamp(*r);
    }
}

// ---------------------------------------------------------------------------------------------
// Passage model

void Barve::Checkmod_Click() {
    // PreviewModel takes the line style from the settings and not from the box, so they have to be
    // updated before it runs.
    SetModelDotted(ws_.graphics, Checkmod->isChecked());
    PreviewModel();
}

void Barve::Checkmod2_Click() {
    ws_.graphics.modelfilledbox = Checkmod2->isChecked();
    // The tab is checked too, so a change of the box while another tab is open does not bring the
    // border controls into view there.
    const bool show = Checkmod2->isChecked() && SelectedKey() == "Prostori";
    for (QWidget* w : {static_cast<QWidget*>(obrobacheck), static_cast<QWidget*>(Label10),
                       static_cast<QWidget*>(obrobabox2)})
        w->setVisible(show);
    PreviewModel();
}

void Barve::obrobacheck_Click() {
    ws_.graphics.modeloutlinebox = obrobacheck->isChecked();
    // The border's caption and colour button are usable just while the border is wanted;
    // ShowModelControls sets the same states on loading.
    Label10->setEnabled(obrobacheck->isChecked());
    obrobabox2->setEnabled(obrobacheck->isChecked());
    PreviewModel();
}

void Barve::obrobabox2_Click() {
    GraphicSettings& gs = ws_.graphics;
    const QColor preset = ToQColor(ResolveColour(obrobabox2->colour(), gs.system));
    const QColor chosen = chooseColour ? chooseColour(this, preset) : preset;
    if (chosen != preset) obrobabox2->SetColour(FromQColor(chosen), gs.system);
    // Stored even if the dialog was cancelled, in which case it is the colour the button had
    // before.
    gs.modeloutlinecolorbox = obrobabox2->colour();
    ClearPreview();
    if (SelectedKey() == "Prostori") PreviewModel();
}

void Barve::presek_Click(int k) {
    if (k != 1 && k != 2) return;
    presek[k]->setChecked(true);
    // Takes the whole workspace and not just the settings, because a changed shape also recomputes
    // the wall points of the loaded objects.
    SetCrossSection(ws_, k == 2);
}

void Barve::kotcheck_Click() {
    ws_.graphics.modeljoinbox = kotcheck->isChecked();
    // The angle can be edited just while joining is on. The sample does not show joining, so it is
    // left alone.
    kotbox->setEnabled(kotcheck->isChecked());
    UpDown1->setEnabled(kotcheck->isChecked());
}

void Barve::kotbox_LostFocus() {
    // The angle is normalised once and then written to the box, the arrows and the settings, so
    // that all three agree whatever was typed.
    const int a = NormaliseJoinAngle(S(kotbox->text()));
    kotbox->setText(QString::number(a));
    UpDown1->setValue(a);
    ws_.graphics.modeljoinangle = a;
}

// ---------------------------------------------------------------------------------------------
// Ruler, compass and title

void Barve::ravnilo_Click(int k) {
    // strip_Click and barvabox_Click call this as well as the user, so it selects the button
    // itself. Storing the type, clearing and drawing follow in that order, and another number
    // leaves everything as it was.
    if (k != 1 && k != 2) return;
    ravnilo[k]->setChecked(true);
    ws_.graphics.rulertype = k;
    ClearPreview();
    PreviewRuler(k, ws_.graphics.compasstype);
}

void Barve::kompas_Click(int k) {
    if (k < 1 || k > 3) return;
    kompas[k]->setChecked(true);
    ws_.graphics.compasstype = k;
    ClearPreview();
    // The sample shows ruler and compass together, so the stored ruler type is passed along with
    // the new compass.
    PreviewRuler(ws_.graphics.rulertype, k);
}

void Barve::Text1_Validate() {
    const int n = NormaliseRulerSegments(S(Text1->text()));
    Text1->setText(QString::number(n));
    ws_.graphics.rulersegments = n;
    // Without the blocker UpDown2_Change would copy the arrows' value back over the text and the
    // setting just stored, and draw the preview again.
    const QSignalBlocker b(UpDown2);
    UpDown2->setValue(n);
}

void Barve::UpDown2_Change() {
    // PreviewRuler takes the number of segments from this text box, so it must be updated before
    // the sample is drawn.
    Text1->setText(QString::number(UpDown2->value()));
    ws_.graphics.rulersegments = UpDown2->value();
    ClearPreview();
    PreviewRuler(ws_.graphics.rulertype, ws_.graphics.compasstype);
}

void Barve::ime_Change() {
    // Set while ShowTitle fills the box, so that just the other changes of the text count as a new
    // title.
    if (settingTitle_) return;
    GraphicSettings& gs = ws_.graphics;
    gs.title = S(ime->text());
    // Any typed text chooses it as the title; an empty box goes back to the object's name. Empty as
    // the program takes the text in (a space of no width is nothing there).
    SetChecked(Check1, gs.title.empty());
}

void Barve::ime_LostFocus() {
    // The box's text as the program takes it in (every space character a blank), without the blanks
    // at its end: a title of blanks alone, no-break spaces among them, is empty and goes back to the
    // object's name.
    std::string t = S(ime->text());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    const QString kept = U(t);
    // Setting the trimmed text runs ime_Change, which stores it: a name followed by two blanks is
    // kept without them. Equal text is not set again, so nothing changes then.
    if (kept != ime->text()) ime->setText(kept);
}

void Barve::Check1_Click() {
    GraphicSettings& gs = ws_.graphics;
    gs.titlefollowsobject = Check1->isChecked();
    // Unticking stops here and leaves the present title in place as the user's own.
    if (!Check1->isChecked()) return;
    // Updates the title in the settings, which ShowTitle then brings into the box.
    FollowObjectTitle(ws_);
    ShowTitle();
}

// ---------------------------------------------------------------------------------------------
// Previews

void Barve::ClearPreview() { pikado->Clear(); }

void Barve::ReplayPreview(Canvas& c) const { pikado->Replay(c); }

void Barve::PreviewModel() {
    // The handlers of the model check boxes call this without looking at the tab, so the sample is
    // held back here when another tab is open.
    if (SelectedKey() != "Prostori") return;
    const GraphicSettings& gs = ws_.graphics;
    const PreviewArea a = pikado->Area();
    const Rgb colour = Edited(barvabox), border = Edited(obrobabox2);
    const int style = gs.modellinestyle;
    const bool filled = Checkmod2->isChecked(), outlined = obrobacheck->isChecked();
    // Captured by value: the sample keeps the colours and options of this moment, and a later
    // change shows after another Add.
    pikado->Add([=](Canvas& c) { DrawModelPreview(c, a, colour, style, filled, outlined, border); });
}

void Barve::PreviewRuler(int rulertype, int compasstype) {
    const PreviewArea a = pikado->Area();
    const Rgb colour = Edited(barvabox);
    // Read from the text box and normalised here, so a number that is typed but not yet taken up
    // is already used within its limits.
    const int segments = NormaliseRulerSegments(S(Text1->text()));
    pikado->Add([=](Canvas& c) { DrawRulerCompassPreview(c, a, colour, rulertype, segments, compasstype); });
}

void Barve::PreviewSize() {
    const std::string key = SelectedKey();
    const PreviewArea a = pikado->Area();
    const Rgb colour = Edited(barvabox);
    // The size comes from the box too, so callers update its text before they ask for a sample.
    const double s = text::NumericValue(S(velikostbox->text()));
    // The last case draws the dot for both Fiksna tocka and Tocke. Callers make sure that the tab
    // has a size, since any other key would end up there as well.
    if (key == "Poligon") pikado->Add([=](Canvas& c) { DrawLegPreview(c, a, colour, s); });
    else if (key == "Oznake") pikado->Add([=](Canvas& c) { DrawLabelPreview(c, a, colour, s); });
    else pikado->Add([=](Canvas& c) { DrawPointPreview(c, a, colour, s); });
}

void Barve::PreviewMisclosure() {
    const PreviewArea a = pikado->Area();
    const Rgb colour = Edited(barvabox);
    // The style comes from the settings while the colour comes from the button, so a new style has
    // to be stored before this runs and a new colour need not be.
    const int style = ws_.graphics.misclosurestyle;
    pikado->Add([=](Canvas& c) { DrawMisclosurePreview(c, a, colour, style); });
}

} // namespace vl
