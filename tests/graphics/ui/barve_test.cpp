// The graphic-settings window `barve`, driven on the offscreen platform.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/compute/walls.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "graphics/ui/barve.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/recording_canvas.h"
#include "graphics/passage_fixture.h"
#include "support/typed_keys.h"

using namespace vl;

using testing_graphics::AddPassageObject;

namespace {

// A widget the user clicks or types into; a caption that acts as its box counts too.
bool IsControl(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->buddy() != nullptr;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

QRect SpinArrow(QAbstractSpinBox* spin, QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
}

// The points of `control` a user clicks, in its own coordinates: its middle, each arrow of a spin box,
// each tab of a tab strip.
QList<QPoint> ClickPoints(QWidget* control) {
    QList<QPoint> points{control->rect().center()};
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        for (QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
            points << SpinArrow(spin, arrow).center();
    if (auto* tabs = qobject_cast<QTabBar*>(control))
        for (int i = 0; i < tabs->count(); ++i) points << tabs->tabRect(i).center();
    return points;
}

// A press and release of the left button at `at` of `target`, sent to its window: the window finds
// the widget under the pointer, as it does for the user's mouse.
void ClickThroughWindow(QWidget* target, QPoint at) {
    QWidget* top = target->window();
    QVERIFY(top->windowHandle());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, at));
}

// Each visible, enabled control of `window` whose points lie under another widget, with that widget.
QStringList CoveredControls(QWidget* window) {
    QStringList covered;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!IsControl(w) || !w->isVisible() || !w->isEnabled()) continue;
        bool inner = false; // a part of a control (the field of a spin box) goes with its control
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) inner |= IsControl(p);
        if (inner) continue;
        for (const QPoint& at : ClickPoints(w)) {
            QWidget* hit = window->childAt(w->mapTo(window, at));
            if (hit != w && !w->isAncestorOf(hit))
                covered << QStringLiteral("%1 \"%2\" at (%3, %4) under %5 \"%6\"")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(at.x())
                               .arg(at.y())
                               .arg(QString::fromLatin1(hit ? hit->metaObject()->className() : "nothing"),
                                    hit ? hit->objectName() : QString());
        }
    }
    return covered;
}

} // namespace

class BarveTest : public QObject {
    Q_OBJECT
  private slots:
    void colourSizeAndModeReachTheSettings();
    void sectionShapeAndWallModeRecomputeEveryObject();
    void ponastaviRestoresTheDefaults();
    void modelOptionsCommitWhenTheWindowIsLeft();
    void rulerSegmentsAndTitle();
    void titleOfNoBreakSpacesIsTakenAsBlanksWhenLeft();
    void profileButtonsSaveAndApply();
    void previewsDrawThroughTheCanvas();
    void everyControlTakesTheMouseWhereItIsDrawn();
    void sizeArrowsTakeTheMouse();
};

void BarveTest::colourSizeAndModeReachTheSettings() {
    Workspace ws;
    Barve barve(ws);
    QColor next(255, 0, 0);
    barve.chooseColour = [&next](QWidget*, const QColor&) { return next; };
    WindowHost::show(&barve);
    QCOMPARE(barve.SelectedKey(), std::string("Fiksna tocka"));

    barve.SelectTab("Tocke");
    QVERIFY(barve.barvabox2->isVisible());
    QVERIFY(!barve.bnacin[5]->isVisible()); // stations are not offered "naklon"
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    next = QColor(0, 0, 255);
    QTest::mouseClick(barve.barvabox2, Qt::LeftButton);
    const GraphicSettings& gs = ws.graphics;
    QCOMPARE(gs.pointcolors[0], RgbColour(255, 0, 0));
    QCOMPARE(gs.pointcolors[30], RgbColour(0, 0, 255));
    QCOMPARE(gs.pointcolors[1], RgbColour(246, 0, 8));
    QCOMPARE(gs.pointcolors[15], RgbColour(127, 0, 127));
    QCOMPARE(barve.barvabox->colour(), RgbColour(255, 0, 0)); // the second colour leaves the base

    barve.UpDown->setValue(barve.UpDown->value() + 3); // the arrows: 2 -> 5
    QCOMPARE(gs.pointsizes[0], 5.0);
    QCOMPARE(gs.pointsizes[1], 5.0 * 30 / 31);
    QCOMPARE(barve.velikostbox->text(), QStringLiteral(" 5"));
    barve.bnacin[3]->click();
    QCOMPARE(gs.pointcolormode, ColouringMode::Globina);
    barve.snacin[2]->click();
    QCOMPARE(gs.pointsizemode, ColouringMode::Zaporedje);

    // Labels: 8.25 shows as 8 on the arrows and becomes 8 when the arrows change value.
    barve.SelectTab("Oznake");
    QCOMPARE(gs.labelsizes[0], 8.0);
    QCOMPARE(barve.velikostbox->text(), QStringLiteral(" 8"));

    barve.SelectTab("Nesklenjenosti");
    QVERIFY(!barve.velikostbox->isVisible());
    QCOMPARE(barve.snacin[2]->text(), QStringLiteral("Črtkana"));
    barve.snacin[1]->click();
    QCOMPARE(gs.misclosurestyle, kLineSolid);
    next = QColor(0, 128, 0);
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    QCOMPARE(gs.misclosurecolor, RgbColour(0, 128, 0));

    barve.SelectTab("Poligon");
    QVERIFY(barve.bnacin[5]->isVisible());
    barve.snacin[5]->click();
    QCOMPARE(gs.shotwidthmode, ColouringMode::Naklon);

    barve.SelectTab("Ozadje");
    next = QColor(250, 250, 200);
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    QCOMPARE(gs.backgroundcolor, RgbColour(250, 250, 200));

    // Cancelling the dialog on the default background keeps the theme reference.
    barve.Command2_Click();
    barve.SelectTab("Ozadje");
    barve.chooseColour = [](QWidget*, const QColor& preset) { return preset; };
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    QCOMPARE(gs.backgroundcolor, kSysButtonFace);
    QTest::mouseClick(barve.Command1, Qt::LeftButton);
    QVERIFY(!barve.isVisible());
}

void BarveTest::sectionShapeAndWallModeRecomputeEveryObject() {
    Workspace ws;
    AddPassageObject(ws, "AAAAA");
    AddPassageObject(ws, "BBBBB");
    ComputeAllPassageWallPoints(ws);
    Barve barve(ws);
    WindowHost::show(&barve);
    barve.SelectTab("Prostori");
    const Shot& a = ws.store.object(1).shot(1);
    const Shot& b = ws.store.object(2).shot(1);
    QVERIFY(std::abs(a.wallcx1) < 1e-12); // rhomboid
    barve.presek[2]->click();
    QVERIFY(ws.graphics.modelrectangular); // at once, not on leaving the window
    QVERIFY(std::abs(a.wallcx1 - 1) < 1e-12);
    QVERIFY(std::abs(b.wallcx1 - 1) < 1e-12);
    QVERIFY(std::abs(b.wallcy1 - std::cos(30 * M_PI / 180)) < 1e-9);
    barve.snacin[1]->click(); // "Striktno levo/desno/gor/dol"
    QCOMPARE(ws.graphics.wallmode, WallMode::Klasika);
    QVERIFY(std::abs(b.wallcy1 - 1) < 1e-12);
    QTest::mouseClick(barve.Command2, Qt::LeftButton); // "Ponastavi": rhomboid and normals again
    QVERIFY(!ws.graphics.modelrectangular);
    QVERIFY(std::abs(b.wallcx1) < 1e-12);
    QVERIFY(barve.presek[1]->isChecked());
}

void BarveTest::ponastaviRestoresTheDefaults() {
    Workspace ws;
    Barve barve(ws);
    barve.chooseColour = [](QWidget*, const QColor&) { return QColor(1, 2, 3); };
    WindowHost::show(&barve);
    ws.graphics.title = "Moj naslov";
    ws.graphics.titlefont.bold = true;
    barve.SelectTab("Poligon");
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    barve.UpDown->setValue(7);
    barve.bnacin[4]->click();
    barve.SelectTab("Infrastruktura");
    barve.UpDown2->setValue(12);
    barve.kompas[3]->click();
    barve.Check2->setChecked(false);
    barve.SelectTab("Prostori");
    barve.Checkmod->setChecked(true);
    barve.Checkmod2->setChecked(true);
    barve.kotcheck->setChecked(false);
    QCOMPARE(ws.graphics.modellinestyle, kLineDotted);

    QTest::mouseClick(barve.Command2, Qt::LeftButton);
    const GraphicSettings defaults;
    const GraphicSettings& gs = ws.graphics;
    QCOMPARE(gs.shotcolors, defaults.shotcolors);
    QCOMPARE(gs.shotwidths, defaults.shotwidths);
    QCOMPARE(gs.shotcolormode, ColouringMode::Normal);
    QCOMPARE(gs.compasstype, 1);
    QCOMPARE(gs.rulersegments, 5);
    QCOMPARE(barve.Text1->text(), QStringLiteral("5"));
    QVERIFY(gs.titleappendsview);
    QVERIFY(barve.Check2->isChecked());
    QVERIFY(!barve.Checkmod->isChecked());
    QCOMPARE(gs.modellinestyle, kLineSolid);
    QVERIFY(!gs.modelfilledbox);
    QVERIFY(gs.modeljoinbox);
    QCOMPARE(gs.title, std::string("Moj naslov")); // the title text and bold stay
    QVERIFY(gs.titlefont.bold);
    QCOMPARE(barve.ime->text(), QStringLiteral("Moj naslov"));
}

void BarveTest::modelOptionsCommitWhenTheWindowIsLeft() {
    Workspace ws;
    Barve barve(ws);
    WindowHost::show(&barve);
    barve.SelectTab("Prostori");
    QVERIFY(!barve.obrobacheck->isVisible());
    barve.Checkmod2->setChecked(true);
    QVERIFY(barve.obrobacheck->isVisible());
    barve.obrobacheck->setChecked(true);
    QCOMPARE(ws.graphics.modelfilled, 0); // not yet: the window has not been left
    barve.Form_Deactivate();
    QCOMPARE(ws.graphics.modelfilled, 1);
    QCOMPARE(ws.graphics.modeloutline, 1);
    barve.Checkmod2->setChecked(false);
    QVERIFY(!barve.obrobacheck->isVisible());
    barve.hide();
    barve.Form_Deactivate();
    QCOMPARE(ws.graphics.modelfilled, 0);
    QCOMPARE(ws.graphics.modeloutline, 1); // unchanged while hidden
}

void BarveTest::rulerSegmentsAndTitle() {
    Workspace ws;
    AddPassageObject(ws, "AAAAA");
    Barve barve(ws);
    WindowHost::show(&barve);
    barve.SelectTab("Infrastruktura");
    const struct {
        const char* typed;
        int n;
    } cases[] = {{"2,7", 2}, {"0", 1}, {"45", 30}, {"abc", 1}, {"12", 12}};
    for (const auto& c : cases) {
        barve.Text1->setText(QString::fromLatin1(c.typed));
        barve.Text1_Validate();
        QCOMPARE(ws.graphics.rulersegments, c.n);
        QCOMPARE(barve.UpDown2->value(), c.n);
    }
    barve.UpDown2->setValue(0);
    QCOMPARE(barve.Text1->text(), QStringLiteral("0"));
    QCOMPARE(ws.graphics.RulerSegments(), 0);

    // The title follows the object; typing takes it over; emptying gives it back to the object.
    QVERIFY(barve.Check1->isChecked());
    barve.ime->clear();
    QTest::keyClicks(barve.ime, QStringLiteral("Nacrt"));
    QVERIFY(!barve.Check1->isChecked());
    QCOMPARE(ws.graphics.title, std::string("Nacrt"));
    QCOMPARE(DrawingTitle(ws.graphics, "Jama AAAAA", ViewKind::Plan), std::string("Nacrt (tloris)"));
    barve.ime->clear();
    QVERIFY(barve.Check1->isChecked());
    QCOMPARE(barve.ime->text(), QStringLiteral("Jama AAAAA"));

    FontChoice picked{"Liberation Serif", 14, 0, true, false, true};
    barve.chooseFont = [&picked](QWidget*, const FontChoice&) { return picked; };
    QTest::mouseClick(barve.Command3, Qt::LeftButton);
    QCOMPARE(ws.graphics.titlefont.name, std::string("Liberation Serif"));
    QCOMPARE(ws.graphics.titlefont.size, 14.0);
    QVERIFY(ws.graphics.titlefont.bold);
    QVERIFY(ws.graphics.titlefont.underline);
}

// The title box typed or pasted with no-break and narrow no-break spaces, then left for another box:
// the same as the same title typed with blanks. A title of them alone becomes empty and takes the
// object's name again; those at the end of a title go.
void BarveTest::titleOfNoBreakSpacesIsTakenAsBlanksWhenLeft() {
    // A fresh window, the title box cleared, the gesture made in it, the box left by a click into
    // another box; then what the user and the drawings see.
    auto after = [](const std::function<void(Barve&)>& gesture) {
        Workspace ws;
        AddPassageObject(ws, "AAAAA");
        Barve barve(ws);
        WindowHost::show(&barve);
        barve.activateWindow();
        if (!QTest::qWaitForWindowActive(&barve)) return QStringLiteral("window not active");
        barve.SelectTab("Infrastruktura");
        barve.ime->setFocus();
        barve.ime->selectAll();
        QTest::keyClick(barve.ime, Qt::Key_Delete);
        gesture(barve);
        QTest::mouseClick(barve.Text1, Qt::LeftButton);
        if (barve.ime->hasFocus()) return QStringLiteral("title box not left");
        return barve.ime->text() + QStringLiteral("|") + (barve.Check1->isChecked() ? "follows" : "own") +
               QStringLiteral("|") + QString::fromStdString(ws.graphics.title) + QStringLiteral("|") +
               QString::fromStdString(DrawingTitle(ws.graphics, "Jama AAAAA", ViewKind::Plan));
    };
    auto typed = [&after](const QString& keys) {
        return after([keys](Barve& b) { vl::testing::TypeKeys(b.ime, keys); });
    };
    auto pasted = [&after](const QString& text) {
        return after([text](Barve& b) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(b.ime, Qt::Key_V, Qt::ControlModifier);
        });
    };
    const QString nbsp = QString(QChar(0x00A0)), narrow = QString(QChar(0x202F));

    const QString blanks = typed(QStringLiteral("   "));
    QVERIFY2(blanks.startsWith(QStringLiteral("Jama AAAAA|follows|")), qPrintable(blanks));
    QCOMPARE(typed(nbsp + nbsp + narrow), blanks);
    QCOMPARE(pasted(nbsp + narrow + nbsp), blanks);

    const QString plain = typed(QStringLiteral("Nacrt  "));
    QCOMPARE(plain, QStringLiteral("Nacrt|own|Nacrt|Nacrt (tloris)"));
    QCOMPARE(typed(QStringLiteral("Nacrt") + nbsp + narrow), plain);
    QCOMPARE(pasted(QStringLiteral("Nacrt") + narrow + nbsp), plain);
    // Inside the title a no-break space is the blank it looks like.
    QCOMPARE(typed(QStringLiteral("Jama") + nbsp + QStringLiteral("pod skalo") + nbsp),
             typed(QStringLiteral("Jama pod skalo ")));
}

void BarveTest::profileButtonsSaveAndApply() {
    Workspace ws;
    MemorySettingsStore store;
    ScriptedPrompter prompter;
    ws.settingsStore = &store;
    ws.prompter = &prompter;
    Barve barve(ws);
    barve.chooseColour = [](QWidget*, const QColor&) { return QColor(9, 8, 7); };
    WindowHost::show(&barve);
    barve.SelectTab("Prostori");
    barve.Checkmod->setChecked(true);
    barve.presek[2]->click();
    QTest::mouseClick(barve.barvabox, Qt::LeftButton);
    QTest::mouseClick(barve.uprofilsave, Qt::LeftButton);
    QCOMPARE(prompter.beeps, 1);
    QTest::mouseClick(barve.Command2, Qt::LeftButton);
    QVERIFY(!barve.Checkmod->isChecked());
    QTest::mouseClick(barve.uprofilload, Qt::LeftButton);
    QCOMPARE(prompter.beeps, 2);
    QVERIFY(barve.Checkmod->isChecked());
    QVERIFY(barve.presek[2]->isChecked());
    QVERIFY(ws.graphics.modelrectangular);
    QCOMPARE(ws.graphics.modelcolors[0], RgbColour(9, 8, 7));
    QCOMPARE(barve.barvabox->colour(), RgbColour(9, 8, 7));
}

void BarveTest::previewsDrawThroughTheCanvas() {
    Workspace ws;
    Barve barve(ws);
    WindowHost::show(&barve);
    auto record = [&barve] {
        auto rec = std::make_unique<RecordingCanvas>();
        barve.ReplayPreview(*rec);
        return rec;
    };
    auto filledPolygons = [](const RecordingCanvas& rec) {
        int n = 0;
        for (const CanvasOp* op : rec.OfKind(CanvasOp::Kind::Polygon)) n += op->fill.solid ? 1 : 0;
        return n;
    };
    barve.SelectTab("Infrastruktura");
    barve.ravnilo[2]->click();
    barve.kompas[3]->click();
    // Ruler type 2 with 5 segments: 3 filled boxes; compass type 3: one filled half of the needle.
    QCOMPARE(filledPolygons(*record()), 4);
    barve.ravnilo[1]->click();
    QCOMPARE(record()->OfKind(CanvasOp::Kind::Line).size(), std::size_t(1 + 4 + 2)); // bar, ticks, ends
    barve.UpDown2->setValue(0); // no inner ticks
    QCOMPARE(record()->OfKind(CanvasOp::Kind::Line).size(), std::size_t(1 + 2));

    barve.SelectTab("Prostori");
    barve.Checkmod2->setChecked(true);
    QCOMPARE(filledPolygons(*record()), 1);
    barve.SelectTab("Poligon");
    barve.UpDown->setValue(4);
    // The recording is kept while the pointers into it are read.
    const auto legsRecord = record();
    auto legs = legsRecord->OfKind(CanvasOp::Kind::Line);
    QCOMPARE(legs.size(), std::size_t(1));
    QCOMPARE(legs[0]->pen.width, 4.0);
    barve.UpDown->setValue(0); // a width of 0 draws nothing
    QVERIFY(record()->ops().empty());
    barve.SelectTab("Oznake");
    const auto textsRecord = record();
    auto texts = textsRecord->OfKind(CanvasOp::Kind::Text);
    QCOMPARE(texts.size(), std::size_t(1));
    QCOMPARE(texts[0]->text, std::string("123"));
    QCOMPARE(texts[0]->font.size, 8.0);
}

void BarveTest::everyControlTakesTheMouseWhereItIsDrawn() {
    Workspace ws;
    Barve barve(ws);
    WindowHost::show(&barve);
    QVERIFY(QTest::qWaitForWindowExposed(&barve));
    QStringList covered;
    for (int i = 0; i < barve.strip->count(); ++i) {
        // Each tab is reached by the mouse, as the user reaches it.
        ClickThroughWindow(barve.strip, barve.strip->tabRect(i).center());
        QCOMPARE(barve.strip->currentIndex(), i);
        // "Prostori" shows the border controls only with filled outlines.
        if (barve.Checkmod2->isVisible()) barve.Checkmod2->setChecked(true);
        for (const QString& c : CoveredControls(&barve))
            covered << barve.strip->tabText(i) + QStringLiteral(": ") + c;
    }
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QLatin1Char('\n'))));
}

void BarveTest::sizeArrowsTakeTheMouse() {
    Workspace ws;
    Barve barve(ws);
    WindowHost::show(&barve);
    QVERIFY(QTest::qWaitForWindowExposed(&barve));
    barve.SelectTab("Oznake");
    QCOMPARE(barve.velikostbox->text(), QStringLiteral(" 8"));
    const QPoint up = SpinArrow(barve.UpDown, QStyle::SC_SpinBoxUp).center();
    for (int i = 0; i < 3; ++i) ClickThroughWindow(barve.UpDown, up);
    QCOMPARE(barve.UpDown->value(), 11);
    QCOMPARE(barve.velikostbox->text(), QStringLiteral(" 11"));
    QCOMPARE(ws.graphics.labelsizes[0], 11.0);
}

QTEST_MAIN(BarveTest)
#include "barve_test.moc"
