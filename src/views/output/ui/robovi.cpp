/*
 * Builds a dialog that edits the workspace's page setup directly, with no copy of its own and so
 * no cancel. A control writes its value into the setup, the views' reload mark is set, and
 * SyncFromSetup copies the setup back into the controls and repaints the preview. The step fields
 * differ: typing stores the value at once, and clamping waits until the field, or the window, is
 * left. While the controls are being filled, syncing_ keeps the sliders' signals from writing to
 * the setup again.
 */
#include "views/output/ui/robovi.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "core/workspace.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {

// The orientation and grid-mark captions with diacritics: rewritten in plain letters, and written back
// when the diacritics are switched on again (the window stays loaded for the run).
const PlainLetterList kPlainLetters = {"Option7", "Option8", "Option1_0", "Option1_1"};
// These texts repeat the captions the constructor gives the same buttons, trailing space included;
// change both together, or a switch to plain letters and back leaves a different caption.
const RestoreList kRestore = {{"Option7", "Mrežni križci na"},
                              {"Option8", "Milimetrska mrežica na "},
                              {"Option1_0", "Pokončno"},
                              {"Option1_1", "Ležeče"}};

// The preview: the paper in cyan, the drawing area in the window colour over it, the mesh hatch or
// four small crosses for the chosen grid marks. A4 and A3 fill the same rectangle.
class PagePreview : public QWidget {
  public:
    explicit PagePreview(const PageSetup& s, QWidget* parent) : QWidget(parent), s_(s) {
        setMinimumSize(200, 200);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double W = s_.WidthMm(), H = s_.HeightMm();
        // One scale for both directions keeps the paper's proportions and leaves at least 4 pixels
        // on each side. In a 200 by 200 widget a page of 210 by 297 mm gets min(192/210, 192/297),
        // about 0.646, so it is drawn about 136 by 192 pixels and centred.
        const double k = std::min((width() - 8) / W, (height() - 8) / H);
        const QRectF paper((width() - W * k) / 2, (height() - H * k) / 2, W * k, H * k);
        p.fillRect(paper, QColor(0, 255, 255));
        // The four edges are positions in millimetres from the paper's top left corner, not margin
        // widths, hence right minus left for the width.
        const QRectF area(paper.left() + s_.left * k, paper.top() + s_.top * k, (s_.right - s_.left) * k,
                          (s_.bottom - s_.top) * k);
        p.fillRect(area, palette().window());
        p.setPen(palette().mid().color()); // the paper's edge, visible while the area is the whole page
        // An outline one pixel wide falls one pixel beyond a rectangle's right and bottom, so the
        // rectangle is shrunk to keep it on the paper.
        p.drawRect(paper.adjusted(0, 0, -1, -1));
        if (s_.grid == PageSetup::GridMarks::Mesh) {
            p.setPen(palette().button().color().darker(115));
            // The hatch is a symbol with a fixed spacing of 4 pixels; the mesh step typed by the
            // user does not change it.
            for (double x = area.left() + 4; x < area.right() - 1; x += 4) p.drawLine(QPointF(x, area.top() + 1), QPointF(x, area.bottom() - 1));
            for (double y = area.top() + 4; y < area.bottom() - 1; y += 4) p.drawLine(QPointF(area.left() + 1, y), QPointF(area.right() - 1, y));
        } else if (s_.grid == PageSetup::GridMarks::Crosses) {
            p.setPen(palette().mid().color());
            // The crosses stand at 30 and 70 percent of the paper, not of the drawing area, so
            // moving the sliders leaves them in place.
            for (double fx : {0.3, 0.7})
                for (double fy : {0.3, 0.7}) {
                    const QPointF c(paper.left() + paper.width() * fx, paper.top() + paper.height() * fy);
                    p.drawLine(c - QPointF(6, 0), c + QPointF(7, 0));
                    p.drawLine(c - QPointF(0, 6), c + QPointF(0, 7));
                }
        }
    }

  private:
    // The live setup, not a copy: an update() is enough to show a change, and the setup must
    // outlive this widget.
    const PageSetup& s_;
};

QSlider* MakeSlider(Qt::Orientation o, QWidget* parent, const char* name) {
    auto* s = new QSlider(o, parent);
    s->setObjectName(QLatin1String(name));
    s->setMinimum(0);
    s->setSingleStep(1);
    s->setPageStep(5);
    // A vertical slider normally has its maximum at the top; inverted, 0 is at the top, as in the
    // preview beside it.
    if (o == Qt::Vertical) s->setInvertedAppearance(true); // value grows downwards
    return s;
}

} // namespace

Robovi::Robovi(Workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint), ws_(ws) {
    setObjectName(QStringLiteral("robovi"));
    auto t = [](const char* utf8) { return QString::fromUtf8(utf8); };
    setWindowTitle(QStringLiteral("Votlinarji - Nastavitev strani"));

    auto radio = [this](const QString& text, const char* name) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    Option1[0] = radio(t("Pokončno"), "Option1_0");
    Option1[1] = radio(t("Ležeče"), "Option1_1");
    Option2[0] = radio(QStringLiteral("A4 format"), "Option2_0");
    Option2[1] = radio(QStringLiteral("A3 format"), "Option2_1");
    Option6 = radio(QStringLiteral("Brez"), "Option6");
    Option7 = radio(t("Mrežni križci na"), "Option7");
    Option8 = radio(t("Milimetrska mrežica na "), "Option8");
    // Radio buttons with the same parent exclude one another by default, so without separate
    // groups choosing a paper would clear the orientation.
    auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons) g->addButton(b);
    };
    group({Option1[0], Option1[1]});
    group({Option2[0], Option2[1]});
    group({Option6, Option7, Option8});
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* e : {Text1, Text2}) e->setMaximumWidth(50);
    sldh1 = MakeSlider(Qt::Horizontal, this, "sldh1");
    sldh2 = MakeSlider(Qt::Horizontal, this, "sldh2");
    sldv1 = MakeSlider(Qt::Vertical, this, "sldv1");
    sldv2 = MakeSlider(Qt::Vertical, this, "sldv2");
    preview = new PagePreview(ws_.pageSetup, this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Ponastavi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* top = new QHBoxLayout;
    auto* orient = new QVBoxLayout;
    orient->addWidget(Option1[0]);
    orient->addWidget(Option1[1]);
    auto* paperBox = new QVBoxLayout;
    paperBox->addWidget(Option2[0]);
    paperBox->addWidget(Option2[1]);
    top->addLayout(orient);
    top->addStretch();
    top->addLayout(paperBox);
    auto* pv = new QGridLayout;
    pv->addWidget(sldh1, 0, 1);
    pv->addWidget(sldv1, 1, 0);
    pv->addWidget(preview, 1, 1);
    pv->addWidget(sldv2, 1, 2);
    pv->addWidget(sldh2, 2, 1);
    auto* marks = new QGridLayout;
    marks->addWidget(Option6, 0, 0);
    marks->addWidget(Option7, 1, 0);
    marks->addWidget(Text1, 1, 1);
    marks->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 2);
    marks->addWidget(Option8, 2, 0);
    marks->addWidget(Text2, 2, 1);
    marks->addWidget(new QLabel(QStringLiteral("mm"), this), 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(pv, 1);
    all->addLayout(marks);
    all->addLayout(buttons);
    setFixedSize(Twips(3855), TwipsY(7035));

    // With a printer installed, its default paper chooses A3 or A4; without one (usual on Linux)
    // the page is A4, the same page the PDF and SVG exports read.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // Only an A3 default changes the setup here. This comes before the SyncFromSetup below, which
    // then shows the chosen paper.
    if (!printer.isNull() && printer.defaultPageSize().id() == QPageSize::A3) ws_.pageSetup.SetPaper(true);

    connect(Option1[0], &QRadioButton::clicked, this, [this] { ws_.pageSetup.SetOrientation(false); PageChanged(); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { ws_.pageSetup.SetOrientation(true); PageChanged(); });
    connect(Option2[0], &QRadioButton::clicked, this, [this] { ws_.pageSetup.SetPaper(false); PageChanged(); });
    connect(Option2[1], &QRadioButton::clicked, this, [this] { ws_.pageSetup.SetPaper(true); PageChanged(); });
    auto marksChosen = [this](PageSetup::GridMarks g) {
        ws_.pageSetup.grid = g;
        PageChanged();
    };
    // The lambda is captured by value because the local marksChosen is gone once the constructor
    // returns, while the connections live on.
    connect(Option6, &QRadioButton::clicked, this, [=] { marksChosen(PageSetup::GridMarks::None); });
    connect(Option7, &QRadioButton::clicked, this, [=] { marksChosen(PageSetup::GridMarks::Crosses); });
    connect(Option8, &QRadioButton::clicked, this, [=] { marksChosen(PageSetup::GridMarks::Mesh); });
    // textEdited is sent for the user's typing but not for setText, so SyncFromSetup does not come
    // back here. The step is not clamped yet, so a half-typed number is not replaced under the
    // cursor.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& s) {
        ws_.pageSetup.crossStep = S(s);
        ws_.viewReload = "+++";
    });
    connect(Text2, &QLineEdit::textEdited, this, [this](const QString& s) {
        ws_.pageSetup.meshStep = S(s);
        ws_.viewReload = "+++";
    });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { LeaveSteps(); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { LeaveSteps(); });
    auto edge = [this](QSlider* s, PageSetup::Edge e) {
        // PageChanged sets the sliders from the setup again, so the handle ends where MoveEdge put
        // the edge, even if that is not the value dragged to.
        connect(s, &QSlider::valueChanged, this, [this, e](int v) {
            if (syncing_) return;
            ws_.pageSetup.MoveEdge(e, v);
            PageChanged();
        });
    };
    edge(sldh1, PageSetup::Edge::Left);
    edge(sldh2, PageSetup::Edge::Right);
    edge(sldv1, PageSetup::Edge::Top);
    edge(sldv2, PageSetup::Edge::Bottom);
    connect(Command1, &QPushButton::clicked, this, [this] {
        LeaveSteps();
        hide();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    SyncFromSetup();
    // The captions were created with diacritics, so only the plain mode needs work here.
    if (ws_.letters.plain()) ApplyLetters();
}

void Robovi::ApplyLetters() {
    if (ws_.letters.plain())
        ApplyPlainLettersToForm(this, kPlainLetters);
    else
        RestoreFormTexts(this, kRestore);
}

void Robovi::SyncFromSetup() {
    // Changing a maximum or value below can emit valueChanged, which would call MoveEdge while the
    // controls are half filled. The radio buttons need no such guard: setChecked does not emit
    // clicked.
    syncing_ = true;
    const PageSetup& s = ws_.pageSetup;
    Option1[s.landscape ? 1 : 0]->setChecked(true);
    Option2[s.a3 ? 1 : 0]->setChecked(true);
    (s.grid == PageSetup::GridMarks::None ? Option6 : s.grid == PageSetup::GridMarks::Crosses ? Option7 : Option8)
        ->setChecked(true);
    Text1->setEnabled(s.grid == PageSetup::GridMarks::Crosses);
    Text2->setEnabled(s.grid == PageSetup::GridMarks::Mesh);
    // Setting an equal text would still move the cursor to the end, so it is skipped.
    if (Text1->text() != Q(s.crossStep)) Text1->setText(Q(s.crossStep));
    if (Text2->text() != Q(s.meshStep)) Text2->setText(Q(s.meshStep));
    // The maximum goes before the value, since a slider cuts its value to its range: with the
    // maximum still 210, a right edge of 297 would end up at 210.
    for (QSlider* h : {sldh1, sldh2}) h->setMaximum(s.WidthMm());
    for (QSlider* v : {sldv1, sldv2}) v->setMaximum(s.HeightMm());
    sldh1->setValue(s.left);
    sldh2->setValue(s.right);
    sldv1->setValue(s.top);
    sldv2->setValue(s.bottom);
    syncing_ = false;
    preview->update();
}

void Robovi::PageChanged() {
    // The window that is activated when the user leaves this one runs its activation before this
    // window's deactivation: the views are asked at every change, so that the first view the user
    // goes back to already draws the new page.
    ws_.viewReload = "+++";
    SyncFromSetup();
}

// Clamps the typed steps and writes the result back into the fields. Each way out of the fields or
// the window comes through here, so an unclamped step does not stay behind.
void Robovi::LeaveSteps() {
    ws_.pageSetup.ClampSteps();
    SyncFromSetup();
}

void Robovi::Command2_Click() {
    // Both changes are made before the single PageChanged, so the controls and preview are
    // refreshed once, from the finished state.
    ws_.pageSetup.ResetArea();
    ws_.pageSetup.grid = PageSetup::GridMarks::None;
    PageChanged();
}

// Picks up whatever changed in the setup while another window was active.
void Robovi::Form_Activate() { SyncFromSetup(); }

void Robovi::Form_Deactivate() {
    LeaveSteps();
    ws_.viewReload = "+++";
}

// Leaving the window for another one runs the deactivation, which asks the open views to take the
// new page frame and grid marks.
void Robovi::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The same event arrives on gaining and on losing activation; isActiveWindow tells which.
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Robovi::closeEvent(QCloseEvent* event) {
    // Refusing the close keeps the window and its controls alive for the next showing; it is
    // hidden by hand instead, after the steps are clamped.
    event->ignore();
    LeaveSteps();
    hide();
}

} // namespace vl
