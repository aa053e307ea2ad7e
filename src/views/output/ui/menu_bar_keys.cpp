#include "views/output/ui/menu_bar_keys.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace vl {

namespace {

// The application's style, with a menu bar item that is current while the bar holds the focus drawn
// as the item of an open menu. The bar holds the focus only while it has the keys.
class KeyboardModeMenuBarStyle : public QProxyStyle {
  public:
    // A style of the application's kind of its own (the proxy owns it).
    KeyboardModeMenuBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem current = *item;
            current.state |= State_Sunken;
            QProxyStyle::drawControl(element, &current, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void ShowKeyboardModeOf(QMenuBar* bar) {
    auto* style = new KeyboardModeMenuBarStyle;
    style->setParent(bar); // the style lives as long as the bar it draws
    bar->setStyle(style);
}

} // namespace vl
