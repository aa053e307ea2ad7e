#pragma once
// Finds texts that do not fit their controls: every visible label, edit box, check box, radio
// button, push button and text-only tool button (the status panels) of a window is measured with its own font (QFontMetrics) against the room
// that the style leaves for its text. Window tests use it to check a window at its default size.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>

namespace vl::test {

// Room for the text inside an edit box: the style's contents rectangle less the text margins and the
// two pixels that QLineEdit keeps on each side.
inline int LineEditTextRoom(QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2;
}

inline int ButtonTextRoom(QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement e = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b)) e = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(b)) e = QStyle::SE_RadioButtonContents;
    int room = b->style()->subElementRect(e, &opt, b).width();
    if (e == QStyle::SE_PushButtonContents) {
        room -= 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) / 2;
        if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
    }
    return room;
}

// One line per control whose text does not fit: "name: 'text' needs N px, has M px"; a tool bar
// too narrow for its buttons (its extension button shows) is reported too.
inline QStringList CutTexts(QWidget* window) {
    QStringList cut;
    auto report = [&cut](QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            cut << QStringLiteral("%1: '%2' needs %3 px, has %4 px").arg(w->objectName(), text).arg(need).arg(room);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (w->objectName() == QLatin1String("qt_toolbar_ext_button")) {
            cut << QStringLiteral("%1: buttons hidden behind the extension button").arg(w->parentWidget()->objectName());
            continue;
        }
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QString t = l->text();
            if (t.isEmpty() || l->textFormat() == Qt::RichText) continue;
            const QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
            if (l->wordWrap()) {
                const QRect need = fm.boundingRect(room, Qt::TextWordWrap | static_cast<int>(l->alignment()), t);
                report(w, t, need.height(), room.height());
                for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    report(w, word, fm.horizontalAdvance(word), room.width());
            } else {
                for (const QString& line : t.split(QLatin1Char('\n')))
                    report(w, line, fm.horizontalAdvance(line), room.width());
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->text().isEmpty()) report(w, e->text(), fm.horizontalAdvance(e->text()), LineEditTextRoom(e));
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            // A text-only tool button (a status panel) needs what its size hint asks for the text.
            if (!t->text().isEmpty() && t->toolButtonStyle() == Qt::ToolButtonTextOnly)
                report(w, t->text(), t->sizeHint().width(), t->width());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && (qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) ||
                                         qobject_cast<QRadioButton*>(b))) {
                QString t = b->text();
                t.remove(QLatin1Char('&'));
                report(w, t, fm.horizontalAdvance(t), ButtonTextRoom(b));
            }
        }
    }
    return cut;
}

// True when the application font really is the one the layouts are made for.
inline bool UsesLiberationSans(QWidget* w) {
    return QFontInfo(w->font()).family() == QStringLiteral("Liberation Sans");
}

} // namespace vl::test
