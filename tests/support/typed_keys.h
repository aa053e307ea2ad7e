// Text typed as a keyboard types it, every character included.
#pragma once

#include <QChar>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace vl::testing {

// Each character of `text` pressed and released on `w`: the key Qt names for it, with the character
// as the key's text. QTest::keyClicks sends an ASCII character's key only, and stops at one beyond
// ASCII (an "é", a minus sign U+2212, a narrow no-break space), which a keyboard layout or an input
// method types all the same; those go as the window system gives them, the key being the
// character's upper case (as Qt names a key of a Unicode keysym).
inline void TypeKeys(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

} // namespace vl::testing
