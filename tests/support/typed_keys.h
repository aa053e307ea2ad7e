// Text typed by keys as a keyboard gives it: every character a key event carrying it.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace vl::testing {

// Types `text` into `w` key by key. A character of Latin-1 goes as QTest sends it; one beyond it (a
// narrow no-break space, a minus sign, č...), which QTest::keyClicks drops, as a key event carrying
// the character, as a keyboard layout or an input method gives it.
inline void TypeKeys(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 256) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace vl::testing
