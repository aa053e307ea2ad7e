/*
 * Shows a presentation text above a second text that stands between two drawn pictures. The
 * constructor builds the controls and calls Form_Load, which reads both texts from the built-in
 * resources and strips their diacritics in plain-letters mode. Form_Resize then lays everything
 * out by the difference from the design size, and key presses in either text box pass through
 * eventFilter to the shared copy command.
 */
#include "help/ui/predstavitev.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "help/ui/help_resources.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {
constexpr double kFrameW = 90, kFrameH = 375; // outer frame the layout formulas count in, twips

// A resource text with its LF line ends as CR LF; a last line break of the file is not part of it.
std::string ResourceText(const QString& path) {
    std::string raw = ReadHelpResource(path);
    // Only one line break is dropped, so a file ending in an empty line keeps a break at its end.
    if (!raw.empty() && raw.back() == '\n') raw.pop_back();
    std::string out;
    out.reserve(raw.size() + raw.size() / 20);
    for (char ch : raw) {
        // Existing CRs are skipped and one is put before each LF, so files with LF and with CR LF
        // ends give the same result: "a\nb\n" and "a\r\nb\r\n" both become "a\r\nb".
        if (ch == '\r') continue;
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}
} // namespace

std::string Predstavitev::PresentationText() {
    return ResourceText(QStringLiteral(":/help/predstavitev.txt"));
}

std::string Predstavitev::AuthorText() {
    return ResourceText(QStringLiteral(":/help/avtor.txt"));
}

// Later shapes paint over earlier ones, so the brim and the lamp must follow the dome. Being a
// QPixmap, the picture needs a running GUI application.
QPixmap Predstavitev::Emblem() {
    // A caver's helmet with its lamp lit, over a survey leg between two stations.
    QPixmap p(150, 150);
    p.fill(QColor(236, 232, 222));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QRadialGradient light(QPointF(75, 52), 70);
    light.setColorAt(0, QColor(255, 246, 200));
    // The glow ends in the background colour, so it fades out without a visible rim.
    light.setColorAt(1, QColor(236, 232, 222));
    g.fillRect(p.rect(), light);
    g.setPen(QPen(QColor(60, 60, 60), 3));
    g.drawLine(QPointF(22, 128), QPointF(128, 108));
    g.setBrush(QColor(200, 30, 30));
    g.drawEllipse(QPointF(22, 128), 6, 6);
    g.drawEllipse(QPointF(128, 108), 6, 6);
    QPainterPath dome;
    dome.moveTo(30, 92);
    dome.cubicTo(30, 30, 120, 30, 120, 92);
    dome.closeSubpath();
    g.setPen(QPen(QColor(120, 70, 0), 2));
    g.setBrush(QColor(240, 170, 20));
    g.drawPath(dome);
    g.drawRoundedRect(QRectF(20, 88, 110, 10), 4, 4);
    g.setBrush(QColor(255, 250, 210));
    g.drawEllipse(QPointF(75, 56), 11, 11);
    g.setPen(QPen(QColor(255, 230, 120), 2));
    // Five rays fan out from the lamp: each starts 6 units from its neighbour at y 42 and ends 14
    // units from it at y 14, so the outer ones run from x 63 to 47 and from 87 to 103.
    for (int a = -2; a <= 2; ++a) g.drawLine(QPointF(75 + a * 6, 42), QPointF(75 + a * 14, 14));
    return p;
}

QPixmap Predstavitev::Surveyors() {
    // Two surveyors in a passage: one holds the compass, the other the end of the tape.
    QPixmap p(150, 150);
    p.fill(QColor(40, 34, 30));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath passage;
    passage.moveTo(0, 30);
    passage.cubicTo(40, 8, 110, 12, 150, 36);
    passage.lineTo(150, 128);
    passage.cubicTo(100, 140, 50, 138, 0, 124);
    passage.closeSubpath();
    QLinearGradient rock(0, 0, 150, 150);
    rock.setColorAt(0, QColor(150, 128, 104));
    rock.setColorAt(1, QColor(96, 80, 66));
    g.fillPath(passage, rock);
    // The point (x, y) is the middle of the shoulders: the head sits above it and the legs end at
    // y + 54. The pen is left switched off, so whatever is drawn next must set its own.
    auto caver = [&](double x, double y, const QColor& suit) {
        g.setPen(Qt::NoPen);
        g.setBrush(suit);
        g.drawRoundedRect(QRectF(x - 9, y, 18, 34), 6, 6);            // body
        g.drawRect(QRectF(x - 8, y + 32, 6, 22));                     // legs
        g.drawRect(QRectF(x + 2, y + 32, 6, 22));
        g.setBrush(QColor(230, 190, 150));
        g.drawEllipse(QPointF(x, y - 7), 7, 7);                       // head
        g.setBrush(QColor(240, 170, 20));
        // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse.
        g.drawChord(QRectF(x - 9, y - 17, 18, 16), 0, 180 * 16);     // helmet
        g.setBrush(QColor(255, 250, 200));
        g.drawEllipse(QPointF(x + 7, y - 11), 2.5, 2.5);             // lamp
    };
    caver(38, 70, QColor(200, 60, 40));
    caver(114, 66, QColor(40, 90, 170));
    g.setPen(QPen(QColor(255, 240, 120, 120), 8));
    // The beams start at the lamps, (x + 7, y - 11): the figure at (38, 70) gives (45, 59) and the
    // one at (114, 66) gives (121, 55). Moving a figure means moving its beam, and for the tape
    // and the compass their ends too.
    g.drawLine(QPointF(45, 59), QPointF(85, 52));
    g.drawLine(QPointF(121, 55), QPointF(100, 50));
    g.setPen(QPen(QColor(250, 250, 250), 1.5));
    g.drawLine(QPointF(48, 84), QPointF(104, 82)); // the tape
    g.setBrush(QColor(30, 30, 30));
    g.setPen(QPen(QColor(220, 220, 220), 1));
    g.drawEllipse(QPointF(48, 84), 5, 5);          // compass in hand
    return p;
}

Predstavitev::Predstavitev(Workspace& ws, QWidget* parent) : QWidget(parent, Qt::Window), ws_(ws) {
    setObjectName(QStringLiteral("predstavitev"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Predstavitev"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setFont(font);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(text, 210, 240, 7000, 3375);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    PlaceTwips(Line1, 210, 3885, 7245 - 210, 15);
    auto picture = [&](const char* name, const QPixmap& pix, double left) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
        l->setPixmap(pix);
        // Two extra pixels make room for the one-pixel frame on each side, so the picture is not
        // cropped.
        l->setGeometry(Twips(left), TwipsY(4160), pix.width() + 2, pix.height() + 2);
        return l;
    };
    Image1 = picture("Image1", Emblem(), 210);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(Text1, 2640, 4160, 2175, 2295);
    // Created last of the controls; Form_Resize relies on this when it tests Image2 to know that
    // all of them exist.
    Image2 = picture("Image2", Surveyors(), 4935);
    text->installEventFilter(this);
    Text1->installEventFilter(this);
    resize(Twips(7470), TwipsY(6690));
    setMinimumSize(Twips(5700 - kFrameW), TwipsY(4000 - kFrameH));
    Form_Load();
}

void Predstavitev::Form_Load() {
    // The two static functions keep the diacritics; stripping happens only on these copies.
    // Calling this again overwrites whatever was typed into Text1.
    std::string a = PresentationText(), b = AuthorText();
    if (ws_.letters.plain()) {
        // The member called text does not get in the way here: a name before :: is looked up only
        // among namespaces, types and templates.
        a = text::StripDiacritics(a);
        b = text::StripDiacritics(b);
    }
    text->setPlainText(Q(a));
    Text1->setPlainText(Q(b));
}

void Predstavitev::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Both boxes send their keys here, but the copy acts only while the upper one has the focus;
    // Text1 is left to its own key handling.
    CopySelectionOnCtrlC(text, focusWidget(), key, modifiers, ws_.clipboard);
}

bool Predstavitev::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        Form_KeyDown(k->key(), k->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void Predstavitev::Form_Resize() {
    if (!text || !Image2) return;
    // The design size is 7470 + 90 by 6690 + 375 twips, so both differences are zero when the
    // window opens. At the minimum of 5700 by 4000 they are -1860 and -3065, which leaves the
    // upper text 5140 by 310 and Text1 315 wide.
    const double dW = PixelsToTwips(width()) + kFrameW - 7560;
    const double dH = PixelsToTwips(height()) + kFrameH - 7065;
    text->resize(std::max(1, Twips(7000 + dW)), std::max(1, TwipsY(3375 + dH)));
    Line1->setGeometry(Twips(210), TwipsY(3885 + dH), std::max(1, Twips(7245 + dW - 210)), Line1->height());
    Image1->move(Image1->x(), TwipsY(4160 + dH));
    // Image2 moves by the same amount that Text1 widens, which keeps the gap of 120 twips between
    // them.
    Image2->move(Twips(4935 + dW), TwipsY(4160 + dH));
    Text1->setGeometry(Text1->x(), TwipsY(4160 + dH), std::max(1, Twips(2175 + dW)), Text1->height());
}

void Predstavitev::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Predstavitev::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

} // namespace vl
