#include "layers/ui/georef.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <filesystem>
#include <system_error>

#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/line_text.h"
#include "layers/ui/layer_window.h"
#include "layers/ui/underlay_picture.h"
#include "layers/underlay.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"
#include "views/plan/plan_style.h"
#include "layers/layer_state.h"

namespace vl {

namespace {

const char* const kOpenFilter = "Images Files (BMP; GIF; JPG; TIF;)|*.bmp;*.gif;*.jpg;*.jpeg;*.tif;*.tiff|JPEG "
                                "(*.jpg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|BMP (*.bmp)|*.bmp|TIF (*.tif)|*.tif;*.tiff";

// Whether two paths name one file: the same file on disk (through links or another spelling), or, for a
// file that is not there, the same path once made absolute and normal.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(fs::path(a), fs::path(b), ec) && !ec) return true;
    ec.clear();
    const fs::path ca = fs::weakly_canonical(fs::absolute(fs::path(a), ec), ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(fs::absolute(fs::path(b), ec), ec);
    return !ec && ca == cb;
}

// The preview box: the whole preview picture stretched over the box, aspect not kept.
class PreviewBox : public QWidget {
  public:
    PreviewBox(const Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const auto& preview = ws_.layers.underlay.preview;
        if (preview && preview->width > 0 && preview->height > 0) {
            const QImage img(reinterpret_cast<const uchar*>(preview->argb.data()), preview->width, preview->height,
                             preview->width * 4, QImage::Format_RGB32);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect().adjusted(2, 2, -2, -2), img);
        }
        p.setPen(palette().dark().color());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    const Workspace& ws_;
};

// The picture's pixels as the views paint them (opaque 0xFFRRGGBB).
std::shared_ptr<const RasterImage> ToRaster(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    auto r = std::make_shared<RasterImage>();
    if (img.isNull()) return r;
    r->width = img.width();
    r->height = img.height();
    r->argb.resize(static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height));
    for (int y = 0; y < r->height; ++y)
        std::memcpy(r->argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r->width),
                    img.constScanLine(y), static_cast<std::size_t>(r->width) * 4);
    return r;
}

std::string FileNameOf(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::size_t k = path.find_last_of('\\');
    return k == std::string::npos ? path : path.substr(k + 1);
}

} // namespace

void SyncUnderlayItems(QAction* load, QAction* show, bool loaded, bool& shown) {
    if (!load || !show) return;
    const QSignalBlocker quiet(show);
    SyncLayerLoadItem(load, loaded);
    show->setEnabled(loaded);
    if (loaded) {
        show->setChecked(true);
        shown = true;
    }
}

Georef::Georef(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("georef"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Slikovna podlaga"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // Labels wrap onto two lines: the window's width was made for narrower fonts.
    auto label = [this, &named](const char* name, const char* text, double l, double t) {
        QLabel* lb = named(new QLabel(QString::fromUtf8(text), this), name);
        lb->setWordWrap(true);
        lb->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        PlaceTwips(lb, l, t, 1800, 480);
        return lb;
    };
    auto edge = [this, &named](const char* name, double l, double t) {
        QLineEdit* e = named(new QLineEdit(this), name);
        PlaceTwips(e, l, t, 1700, 300);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { Edge_Validate(e); });
        return e;
    };
    // The four edges in a cross: top above, bottom below, left and right between them.
    label("Label3", "Koordinata gornjega roba:", 960, 60);
    geogor = edge("geogor", 960, 540);
    label("Label1", "Koordinata levega roba:", 120, 900);
    geolevo = edge("geolevo", 120, 1380);
    label("Label2", "Koordinata desnega roba:", 1980, 900);
    geodesno = edge("geodesno", 1980, 1380);
    label("Label4", "Koordinata spodnjega roba:", 960, 1740);
    geodol = edge("geodol", 960, 2220);

    auto readOnly = [this, &named](const char* name, const char* text, double t) {
        QLineEdit* e = named(new QLineEdit(QString::fromUtf8(text), this), name);
        e->setReadOnly(true);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        PlaceTwips(e, 3840, t, 2940, 270);
        return e;
    };
    Text1 = readOnly("Text1", "(slika)", 60);
    Text2 = readOnly("Text2", "(dimenzije)", 330);
    pct = named(new PreviewBox(ws_, this), "pct");
    PlaceTwips(pct, 3900, 630, 2350, 2350);
    Slider = named(new QSlider(Qt::Vertical, this), "Slider");
    Slider->setRange(0, 255);
    Slider->setSingleStep(1);
    Slider->setPageStep(5);
    Slider->setInvertedAppearance(true); // 0 at the top, 255 (the picture as loaded) at the bottom
    Slider->setTickPosition(QSlider::NoTicks);
    Slider->setValue(255);
    Slider->setEnabled(false); // until a picture is loaded
    PlaceTwips(Slider, 6330, 630, 420, 2350);
    Slider->installEventFilter(this);
    connect(Slider, &QSlider::valueChanged, this, [this] { Slider_Scroll(); });
    probar = named(new QProgressBar(this), "probar");
    probar->setOrientation(Qt::Vertical);
    probar->setTextVisible(false);
    probar->hide();

    auto button = [this, &named](const char* name, const char* text, double l) {
        QPushButton* b = named(new QPushButton(QString::fromUtf8(text), this), name);
        PlaceTwips(b, l, 3060, 1620, 400);
        return b;
    };
    Command3 = button("Command3", "Naloži podlago", 120);
    Command2 = button("Command2", "Shrani podatke", 1800);
    Command1 = button("Command1", "OK", 3480);
    Command4 = button("Command4", "Zapri", 5160);
    Command2->setEnabled(false);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    // 6915 twips wide as designed; taller, so that the buttons get their own row under the preview
    // and their texts fit.
    setFixedSize(Twips(6900), TwipsY(3560));
    Form_Load();
}

Georef::~Georef() = default;

int Georef::PixelWidth() const {
    const auto& p = ws_.layers.underlay.picture;
    return p ? p->width() : 0;
}

int Georef::PixelHeight() const {
    const auto& p = ws_.layers.underlay.picture;
    return p ? p->height() : 0;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void Georef::Form_Load() {
    ws_.underlayOpen = true;
    ws_.layers.underlay = layers::UnderlayState{};
    SyncDrawingWindows(true);
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, {"Command3"}); // "Naloži podlago"
}

void Georef::SyncDrawingWindows(bool loaded) {
    // The open drawing windows: "Naloži slikovno podlago" checked while this window is loaded,
    // "Slikovna podlaga" enabled and checked (which repaints them), or unchecked and disabled.
    for (const char* name : {"profil", "tloris", "iprofil"}) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String(name)) continue;
            SyncLayerLoadItem(w->findChild<QAction*>(QStringLiteral("mnupodlagaload")), loaded);
            if (auto* show = w->findChild<QAction*>(QStringLiteral("mnupodlaga"))) {
                show->setEnabled(loaded);
                show->setChecked(loaded);
            }
        }
    }
}

bool Georef::Form_Unload() {
    if (ws_.layers.underlay.HasPicture() && AskMessage(ws_, "Podlaga", "Zaprem podlago?", kYesNo) == kAnswerNo)
        return false;
    ws_.underlayOpen = false;
    SyncDrawingWindows(false);
    ws_.layers.underlay = layers::UnderlayState{}; // the picture goes with the window
    return true;
}

void Georef::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Georef::closeEvent(QCloseEvent* event) {
    if (closing_ || Form_Unload()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void Georef::Command4_Click() {
    close();
}

// ---- loading -----------------------------------------------------------------------------------

void Georef::Command3_Click() {
    const FileDialogResult chosen =
        ws_.fileDialogs ? ws_.fileDialogs->Open("Naloži podlago", kOpenFilter, false) : FileDialogResult{};
    // A cancelled dialog changes nothing: the picture and its edges stay.
    if (chosen.cancelled() || chosen.paths.front().empty()) return;
    LoadPicture(chosen.paths.front());
}

bool Georef::LoadPicture(const std::string& path) {
    if (ws_.prompter) ws_.prompter->SetBusy(true);
    struct Busy {
        Workspace& ws;
        ~Busy() {
            if (ws.prompter) ws.prompter->SetBusy(false);
        }
    } busy{ws_};

    // The picture first, into new stores: a picture that cannot be read leaves the loaded one as it
    // was. Qt's image plugins read BMP, GIF and JPEG, and TIFF with the image-formats
    // plugins, whatever the letter case of the name. A picture that would hold more than the budget
    // is refused from its header's size before it is decoded, and a cut or broken one after.
    layers::UnderlayPicture read =
        layers::ReadUnderlayPictureFile(path, layers::PictureBudget(layers::AvailableMemoryBytes()));
    if (!read.ok()) {
        ShowMessage(ws_, "Podlaga", read.message, kOkOnly);
        return false;
    }
    QImage image = std::move(read.image);
    const int width = image.width(), height = image.height();
    // A world file beside the picture places it; without one the user types the edges. A world file
    // that is short or cannot be read places nothing: the picture loads with empty edges, and the
    // user learns why, so that the edges can be typed (or the world file mended).
    layers::EdgeTexts edges;
    std::string worldNotice;
    const std::string worldPath = layers::WorldFilePath(path);
    if (!worldPath.empty() && files::RegularFileSize(worldPath)) {
        const auto bytes = files::ReadWholeFile(worldPath, layers::kMaxWorldFileBytes);
        std::string why = "datoteke ni mogoče prebrati.";
        const auto placed = bytes ? layers::EdgesFromWorldFileBytes(*bytes, width, height, ws_.settings.decimals, &why)
                                  : std::nullopt;
        if (placed)
            edges = *placed;
        else
            worldNotice = "Datoteke s koordinatami slike " + worldPath + " ni mogoče prebrati: " + why +
                          "\r\nSlika je naložena brez koordinat robov.";
    }

    const int bits = std::min(image.depth(), 24);
    layers::UnderlayState u;
    u.path = path;
    u.SetPicture(ToRaster(image));
    image = QImage(); // the decoded copy is not needed any more
    u.bitsPerPixel = bits;
    u.tppx = PixelsToTwips(1) > 0 ? PixelsToTwips(1) : 15;
    u.tppy = u.tppx;
    u.edges = edges;
    ws_.layers.underlay = std::move(u);

    Slider->setVisible(bits == 24); // pictures below 24 bits per pixel are not faded
    Text1->setText(Q(path));
    Text2->setText(Q(text::SpacedNumber(width) + " × " + text::SpacedNumber(height) + "; " +
                     text::SpacedNumber(std::pow(2.0, bits)) + " col."));
    SyncDrawingWindows(true);
    Command2->setEnabled(true);
    {
        const QSignalBlocker quiet(Slider);
        Slider->setValue(255);
    }
    pctTag.clear();
    pct->update();
    QString caption = windowTitle();
    const int dash = caption.indexOf('-');
    caption = (dash < 0 ? caption : caption.left(dash)).trimmed();
    setWindowTitle(caption + QStringLiteral(" - ") + Q(FileNameOf(path)));
    SetEdgeBoxes();
    Slider->setEnabled(true);
    ws_.viewReload = "+++";
    if (!worldNotice.empty()) ShowMessage(ws_, "Podlaga", worldNotice, kOkOnly);
    return true;
}

void Georef::SetEdgeBoxes() {
    const layers::EdgeTexts& e = ws_.layers.underlay.edges;
    geolevo->setText(Q(e.left));
    geodesno->setText(Q(e.right));
    geogor->setText(Q(e.top));
    geodol->setText(Q(e.bottom));
}

void Georef::PublishEdges() {
    // Filed as leaving a box files it, also where "OK" comes before the box is left.
    layers::EdgeTexts& e = ws_.layers.underlay.edges;
    e.left = layers::NormalisedBox(S(geolevo->text()));
    e.right = layers::NormalisedBox(S(geodesno->text()));
    e.top = layers::NormalisedBox(S(geogor->text()));
    e.bottom = layers::NormalisedBox(S(geodol->text()));
}

void Georef::Edge_Validate(QLineEdit* box) {
    // The edge is filed as every typed number is: a coordinate pasted from a document ("405 193,5"
    // with a no-break space, "−12") shows and is kept as the number it reads as.
    const QString t = Q(layers::NormalisedBox(S(box->text())));
    if (t != box->text()) box->setText(t);
    PublishEdges();
    ws_.viewReload = "+++";
}

// ---- OK, saving --------------------------------------------------------------------------------

bool Georef::FillAndCheckEdges() {
    PublishEdges();
    std::string tooLarge;
    const layers::EdgeCheck check =
        layers::FillAndCheckEdges(ws_.layers.underlay.edges, PixelWidth(), PixelHeight(), &tooLarge);
    SetEdgeBoxes();
    ws_.viewReload = "+++";
    if (check == layers::EdgeCheck::TooLarge)
        ShowMessage(ws_, "Koordinate", TooLargeNumberText(tooLarge, ws_.letters), kOkOnly);
    if (check == layers::EdgeCheck::RightNotGreater) ShowMessage(ws_, "Koordinate", layers::kRightEdgeMessage, kOkOnly);
    if (check == layers::EdgeCheck::TopNotGreater) ShowMessage(ws_, "Koordinate", layers::kTopEdgeMessage, kOkOnly);
    return check == layers::EdgeCheck::Ok;
}

void Georef::Command1_Click() {
    if (ws_.layers.underlay.path.empty() || FillAndCheckEdges()) hide();
}

void Georef::Command2_Click() {
    const std::string& picture = ws_.layers.underlay.path;
    // Edges out of order would give a world file that places nothing: they are checked as by "OK".
    if (picture.empty() || !ws_.fileDialogs || !FillAndCheckEdges()) return;
    // The world file's name is proposed where the picture's kind has one; otherwise no name at all,
    // never the picture's own, which a world file would replace.
    const std::string ext = layers::WorldFileExtension(picture);
    const std::string filter = ext.empty() ? std::string("Any file (*.*)|*.*") : layers::WorldFileFilter(ext);
    const FileDialogResult chosen =
        ws_.fileDialogs->Save("Shrani podatke", filter, ext.empty() ? std::string() : layers::WorldFilePath(picture), 1);
    if (chosen.cancelled() || chosen.paths.front().empty()) return;
    const std::string path = chosen.paths.front();
    if (SameFile(path, picture)) {
        ShowMessage(ws_, "Datoteka",
                    "Datoteka " + path + " je naložena slika. Podatkov vanjo ni mogoče shraniti, ker bi jih " +
                        "zapisal čez sliko.",
                    kOkOnly);
        return;
    }
    if (files::RegularFileSize(path) &&
        AskMessage(ws_, "Datoteka", FileOverwriteQuestion(ws_, path), kOkCancel) == kAnswerCancel)
        return;
    std::string error;
    if (!files::WriteFileAtomically(path, layers::WorldFileText(ws_.layers.underlay.edges, PixelWidth(), PixelHeight()),
                                    &error)) {
        ShowMessage(ws_, "Datoteka", "Datoteke " + path + " ni mogoče shraniti. " + error, kOkOnly);
        return;
    }
    NoteFileWritten(ws_, path);
    if (ws_.prompter) ws_.prompter->Beep();
}

// ---- fading ------------------------------------------------------------------------------------

bool Georef::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Slider) {
        if (event->type() == QEvent::FocusIn) Slider_GotFocus();
        else if (event->type() == QEvent::FocusOut) Slider_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void Georef::Slider_GotFocus() {
    // After a committed fade the full picture goes back to the picture as loaded, so that fades never
    // add up.
    layers::UnderlayState& u = ws_.layers.underlay;
    if (pctTag.empty() || !u.original) return;
    u.picture = layers::MakePictureLevels(u.original);
}

void Georef::Slider_Scroll() {
    layers::UnderlayState& u = ws_.layers.underlay;
    if (u.previewOriginal && u.bitsPerPixel >= 24) {
        auto faded = std::make_shared<RasterImage>(*u.previewOriginal);
        const Rgb colour = PaintColour(ws_.graphics, ws_.graphics.backgroundcolor);
        layers::FadePixels(*faded, layers::MakeFadeTable(colour, Slider->value()));
        u.preview = std::move(faded);
    }
    pct->update();
    ws_.viewReload = "+++";
}

void Georef::Slider_LostFocus() {
    layers::UnderlayState& u = ws_.layers.underlay;
    if (Slider->value() == 255 || !u.original) return;
    if (ws_.prompter) ws_.prompter->SetBusy(true);
    pctTag = "-";
    if (u.bitsPerPixel >= 24) {
        const Rgb colour = PaintColour(ws_.graphics, ws_.graphics.backgroundcolor);
        const layers::FadeTable table = layers::MakeFadeTable(colour, Slider->value());
        probar->setGeometry(Slider->geometry());
        probar->setRange(0, 100);
        probar->setValue(0);
        probar->show();
        const bool sliderShown = Slider->isVisible();
        if (sliderShown) Slider->hide();
        repaint();
        auto faded = std::make_shared<RasterImage>(*u.original);
        layers::FadePixels(*faded, table, [this](int percent) {
            probar->setValue(percent);
            probar->repaint();
        });
        u.picture = layers::MakePictureLevels(std::move(faded));
        probar->hide();
        if (sliderShown) Slider->show();
    }
    if (ws_.prompter) ws_.prompter->SetBusy(false);
}

} // namespace vl
