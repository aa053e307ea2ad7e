/*
 * Reads and writes the texts of a window's controls by entry name, and strips diacritics from a
 * whole list of them. Find turns an entry into a Target, an object plus the kind of text wanted,
 * and Read and Write act on that Target. An entry that finds nothing yields a null object, which
 * both accept and ignore. Stripping overwrites the control's text, so RestoreFormTexts has to be
 * given the full texts by its caller.
 */
#include "platform/qt/plain_letters.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

#include "core/text/letters.h"
#include "platform/qt/qt_platform.h"

namespace vl {

namespace {

struct Target {
    QObject* object = nullptr;
    enum Kind { None, Caption, Text, Tip } kind = None;
};

// The form is compared first because findChild looks only at descendants, at any depth.
QObject* Child(QWidget* form, const QString& name) {
    if (form->objectName() == name) return form;
    return form->findChild<QObject*>(name);
}

Target Find(QWidget* form, const std::string& entry) {
    if (!form) return {};
    QString e = Q(entry);
    if (e == QLatin1String("caption")) return {form, Target::Caption};
    if (e.startsWith(QLatin1String("tip:"))) return {Child(form, e.mid(4)), Target::Tip};
    int hash = static_cast<int>(e.indexOf(QLatin1Char('#')));
    // "Toolbar1#12" splits into the name "Toolbar1" and n = 12, which picks actions[11]. A number
    // that does not parse becomes 0 and fails the n >= 1 test below.
    if (hash > 0) {
        QObject* bar = Child(form, e.left(hash));
        int n = e.mid(hash + 1).toInt();
        if (auto* tb = qobject_cast<QToolBar*>(bar)) {
            auto actions = tb->actions();
            if (n >= 1 && n <= actions.size()) return {actions[n - 1], Target::Tip};
        } else if (auto* sb = qobject_cast<QStatusBar*>(bar)) {
            // Only labels that are direct children count, in child order; other widgets in the bar
            // do not shift the numbers.
            auto labels = sb->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            if (n >= 1 && n <= labels.size()) return {labels[n - 1], Target::Text};
        }
        return {};
    }
    return {Child(form, e), Target::Text};
}

QString Read(const Target& t) {
    QObject* o = t.object;
    if (!o) return {};
    // The cast holds because Find pairs Caption only with the form itself.
    if (t.kind == Target::Caption) return static_cast<QWidget*>(o)->windowTitle();
    if (t.kind == Target::Tip) {
        // An action without a tool tip of its own returns one derived from its text; writing it
        // back makes it explicit.
        if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
        if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
        return {};
    }
    // Write must know the same classes as Read. One known only to Write would have its text
    // blanked by ApplyPlainLettersToForm, since Read returns an empty string for it; one known
    // only to Read would keep its diacritics.
    if (auto* w = qobject_cast<QLabel*>(o)) return w->text();
    if (auto* w = qobject_cast<QAbstractButton*>(o)) return w->text();
    if (auto* w = qobject_cast<QGroupBox*>(o)) return w->title();
    if (auto* w = qobject_cast<QMenu*>(o)) return w->title();
    if (auto* w = qobject_cast<QAction*>(o)) return w->text();
    if (auto* w = qobject_cast<QLineEdit*>(o)) return w->text();
    if (auto* w = qobject_cast<QPlainTextEdit*>(o)) return w->toPlainText();
    if (auto* w = qobject_cast<QTextEdit*>(o)) return w->toPlainText();
    return {};
}

void Write(const Target& t, const QString& s) {
    QObject* o = t.object;
    if (!o) return;
    if (t.kind == Target::Caption) {
        static_cast<QWidget*>(o)->setWindowTitle(s);
        return;
    }
    if (t.kind == Target::Tip) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setToolTip(s);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setToolTip(s);
        return;
    }
    if (auto* w = qobject_cast<QLabel*>(o))
        w->setText(s);
    else if (auto* w = qobject_cast<QAbstractButton*>(o))
        w->setText(s);
    else if (auto* w = qobject_cast<QGroupBox*>(o))
        w->setTitle(s);
    else if (auto* w = qobject_cast<QMenu*>(o))
        w->setTitle(s);
    else if (auto* w = qobject_cast<QAction*>(o))
        w->setText(s);
    else if (auto* w = qobject_cast<QLineEdit*>(o))
        w->setText(s);
    else if (auto* w = qobject_cast<QPlainTextEdit*>(o))
        w->setPlainText(s);
    else if (auto* w = qobject_cast<QTextEdit*>(o))
        w->setPlainText(s);
}

} // namespace

std::string FormText(QWidget* form, const std::string& entry) {
    return S(Read(Find(form, entry)));
}

void SetFormText(QWidget* form, const std::string& entry, const std::string& text) {
    Write(Find(form, entry), Q(text));
}

void ApplyPlainLettersToForm(QWidget* form, const PlainLetterList& controls) {
    for (const char* c : controls) {
        Target t = Find(form, c);
        if (!t.object) continue;
        // The text also passes through S, so special spaces and minus signs become plain along
        // with the letters.
        Write(t, Q(text::StripDiacritics(S(Read(t)))));
    }
}

void RestoreFormTexts(QWidget* form, const RestoreList& texts) {
    // Both pointers of a pair become std::string, so neither may be null.
    for (const auto& [entry, text] : texts) SetFormText(form, entry, text);
}

} // namespace vl
