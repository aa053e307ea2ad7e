#include "help/ui/help_resources.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"

// Q_INIT_RESOURCE declares the resource's initialiser where it is used: at global scope, outside any
// namespace. The resources live in a static library, so they are registered before first use.
static void InitHelpQrc() {
    Q_INIT_RESOURCE(help);
}

namespace vl {

std::string ReadHelpResource(const QString& path) {
    InitHelpQrc();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

void CopySelectionOnCtrlC(QPlainTextEdit* box, const QWidget* focus, int key, Qt::KeyboardModifiers modifiers,
                          Clipboard* clipboard) {
    if (key != Qt::Key_C ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return;
    if (focus != box || !clipboard) return;
    QString selected = box->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    clipboard->SetText(S(selected));
}

} // namespace vl
