// What a window shows as a whole, to compare before and after a step that must change nothing the user
// sees or acts on: the window as drawn (every control, the picture of a view included), its title, and
// every command of it with its caption, tick and state (menus are closed in a picture).
#pragma once

#include <QAction>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vl::testing {

struct WindowLook {
    QString title;
    QImage drawn;
    QStringList commands;
    bool operator==(const WindowLook&) const = default;
};

inline WindowLook LookOf(QWidget* w) {
    WindowLook look;
    look.title = w->windowTitle();
    look.drawn = w->grab().toImage();
    QList<QAction*> actions = w->findChildren<QAction*>();
    actions += w->actions();
    for (const QAction* a : actions)
        look.commands << QStringLiteral("%1 \"%2\"%3%4%5")
                             .arg(a->objectName(), a->text(),
                                  a->isCheckable() ? (a->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" unticked"))
                                                   : QString(),
                                  a->isEnabled() ? QString() : QStringLiteral(" disabled"),
                                  a->isVisible() ? QString() : QStringLiteral(" hidden"));
    return look;
}

// What differs between two looks, for a failure's message.
inline QByteArray LookDifference(const WindowLook& before, const WindowLook& after) {
    QStringList d;
    if (before.title != after.title) d << QStringLiteral("title \"%1\" -> \"%2\"").arg(before.title, after.title);
    if (before.drawn != after.drawn) d << QStringLiteral("the window is drawn differently");
    for (qsizetype i = 0; i < before.commands.size() || i < after.commands.size(); ++i) {
        const QString b = before.commands.value(i), a = after.commands.value(i);
        if (a != b) d << QStringLiteral("%1 -> %2").arg(b, a);
    }
    return d.join(QStringLiteral("; ")).toUtf8();
}

} // namespace vl::testing
