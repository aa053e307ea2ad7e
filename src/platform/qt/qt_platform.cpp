/*
 * Implements the program's prompts, settings, file dialogs and clipboard with Qt. Strings cross
 * the border as UTF-8: Q converts inwards to Qt, S brings back typed or pasted text with plain
 * spaces and signs, and RawS brings back paths and stored values unchanged. The file dialogs
 * translate the filter string first, run the dialog, then report the chosen filter as a number
 * counted from 1. A proxy model rewrites the size and date columns in Slovenian, set either
 * directly on a dialog or through an application-wide event filter.
 */
#include "platform/qt/qt_platform.h"

#include "core/text/letters.h"
#include "platform/qt/ibox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>

namespace vl {

int QtPrompter::MessageBox(const std::string& text, int buttons, const std::string& title) {
    QMessageBox box;
    box.setWindowTitle(title.empty() ? QStringLiteral("Votlinarji") : Q(title));
    // Messages name stations, files and objects as the user typed them: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(text));
    // `buttons` combines two fields: bits 4 to 6 choose the icon and bits 0 to 2 the set of
    // buttons. So 32 + kYesNo shows the question icon with Yes and No; an icon value not listed
    // shows none, and an unknown button set falls back to OK alone.
    switch (buttons & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case kIconExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (buttons & 7) {
    case kOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case kYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case kYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // The interface is Slovenian whatever the desktop's language.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Ok, "V redu"},
                                                                            {QMessageBox::Cancel, "Prekliči"},
                                                                            {QMessageBox::Yes, "Da"},
                                                                            {QMessageBox::No, "Ne"}};
    // Runs after setStandardButtons, which creates the buttons; button() returns null for those
    // this box does not have. Without `letters` the captions keep their diacritics.
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* b = box.button(which))
            b->setText(
                Q(letters && letters->plain() ? text::StripDiacritics(caption) : std::string(caption)));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return kAnswerOk;
    case QMessageBox::Cancel:
        return kAnswerCancel;
    case QMessageBox::Yes:
        return kAnswerYes;
    case QMessageBox::No:
        return kAnswerNo;
    default:
        return kAnswerCancel;
    }
}

std::optional<std::string> QtPrompter::InputBox(const std::string& title, const std::string& prompt,
                                                const std::string& defaultText) {
    Ibox box(Q(title), Q(prompt), Q(defaultText), letters && letters->plain());
    return box.Ask();
}

void QtPrompter::Beep() {
    QApplication::beep();
}

// Qt stacks override cursors, and busy_ counts those pushed here. Calls do not nest: after on, on,
// a single off pops both and the normal cursor returns; a further off does nothing.
void QtPrompter::SetBusy(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else {
        while (busy_ > 0) {
            QApplication::restoreOverrideCursor();
            --busy_;
        }
    }
}

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Votlinarji"), QStringLiteral("Votlinarji"))) {}

QtSettingsStore::QtSettingsStore(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::Get(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    QVariant v = settings_->value(Q(section) + QLatin1Char('/') + Q(key));
    // Only a missing key gives the default; a key stored with an empty value returns the empty
    // string.
    if (!v.isValid()) return defaultValue;
    return RawS(v.toString()); // what the program stored, paths among it
}

void QtSettingsStore::Set(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(Q(section) + QLatin1Char('/') + Q(key), Q(value));
    // Written out at once rather than at Qt's next automatic sync, so the value does not depend on
    // a clean exit.
    settings_->sync();
}

// Removes the group with all its keys and subgroups. The name must not be empty: QSettings::remove
// then clears everything in the current group, here the whole store.
void QtSettingsStore::DeleteSection(const std::string& section) {
    settings_->remove(Q(section));
    settings_->sync();
}

bool QtSettingsStore::HasSection(const std::string& section) const {
    // childGroups lists top-level groups only, so a nested name such as "a/b" is not found.
    return settings_->childGroups().contains(Q(section));
}

bool QtSettingsStore::Flush() {
    settings_->sync();
    // sync() returns nothing; a failed write shows only in the status.
    return settings_->status() == QSettings::NoError;
}

QString ToQtFilter(const std::string& filter, int* count) {
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList entries;
    // Takes description and pattern in pairs; a last part without a partner is dropped, and an
    // empty filter gives no entries.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates patterns by spaces and whole entries by ";;": "Slike|*.png;*.jpg" becomes
        // "Slike (*.png *.jpg)".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Descriptions often name their pattern already ("Votlinarji (*.kvx)"): Qt reads the pattern
        // from the last parentheses, so it is added only when missing.
        const QString& desc = parts[i];
        if (desc.endsWith(QStringLiteral("(") + pattern + QLatin1Char(')')))
            entries << desc;
        else
            entries << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    if (count) *count = static_cast<int>(entries.size());
    return entries.join(QStringLiteral(";;"));
}

namespace {

// A file list's sizes and dates in Slovenian; the rest as Qt writes it.
class SlovenianFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // In QFileSystemModel column 1 is the size and column 3 the modification date. Other roles
        // and columns, and the size of a folder, fall through to the base class.
        if (files && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            // The index belongs to the proxy; the file model accepts only its own.
            const QModelIndex source = mapToSource(index);
            const QLocale sl(QLocale::Slovenian, QLocale::Slovenia);
            if (index.column() == 3) return sl.toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source)) return sl.formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Catches each file dialog as it is shown, whoever made it.
class FileDialogColumnsHook : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) WriteFileColumnsInSlovenian(*dialog);
        // Never consumes the event, so the dialog still gets its Show.
        return false;
    }
};

// Runs a file dialog (the system's own where the platform offers one) and returns the chosen files.
QStringList RunFileDialog(QFileDialog& dialog) {
    WriteFileColumnsInSlovenian(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

int IndexOfFilter(const QString& filters, const QString& chosen) {
    int i = static_cast<int>(filters.split(QStringLiteral(";;")).indexOf(chosen));
    // Counts from 1: the second of two filters gives 2, and a filter that is not in the list gives
    // 1.
    return i < 0 ? 1 : i + 1;
}
} // namespace

void WriteFileColumnsInSlovenian(QFileDialog& dialog) {
    // dynamic_cast, because the class has no Q_OBJECT for qobject_cast to use. The dialog is the
    // parent of the new model and deletes it.
    if (!dynamic_cast<SlovenianFileColumns*>(dialog.proxyModel()))
        dialog.setProxyModel(new SlovenianFileColumns(&dialog));
}

void WriteEveryFileDialogsColumnsInSlovenian() {
    static QPointer<FileDialogColumnsHook> hook; // the application owns it
    // The QPointer turns null when the application deletes the hook, so a later application object
    // can get a new one. A call before the application exists does nothing and may be repeated.
    if (hook || !qApp) return;
    hook = new FileDialogColumnsHook(qApp);
    qApp->installEventFilter(hook);
}

FileDialogResult QtFileDialogs::Open(const std::string& title, const std::string& filter, bool multiSelect,
                                     const std::string& startDir) {
    QString filters = ToQtFilter(filter);
    QFileDialog dialog(nullptr, Q(title), Q(startDir), filters);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    FileDialogResult r;
    for (const QString& p : RunFileDialog(dialog)) r.paths.push_back(RawS(p));
    // Set after a cancel too; only the empty `paths` tells the caller that nothing was chosen.
    r.filterIndex = IndexOfFilter(filters, dialog.selectedNameFilter());
    return r;
}

FileDialogResult QtFileDialogs::Save(const std::string& title, const std::string& filter,
                                     const std::string& defaultName, int filterIndex) {
    QString filters = ToQtFilter(filter);
    QStringList list = filters.split(QStringLiteral(";;"));
    QFileDialog dialog(nullptr, Q(title), Q(defaultName), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question, so the dialog must not ask a second one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // filterIndex counts from 1, so 2 selects list[1]; a value out of range leaves the dialog's
    // own initial filter.
    if (filterIndex >= 1 && filterIndex <= list.size()) dialog.selectNameFilter(list[filterIndex - 1]);
    FileDialogResult r;
    const QStringList chosen = RunFileDialog(dialog);
    if (!chosen.isEmpty()) r.paths.push_back(RawS(chosen.first()));
    r.filterIndex = IndexOfFilter(filters, dialog.selectedNameFilter());
    return r;
}

std::string QtClipboard::Text() const {
    // Pasted text goes through S while SetText stores its text unchanged, so a no-break space
    // copied out comes back as a blank.
    return S(QApplication::clipboard()->text());
}
void QtClipboard::SetText(const std::string& text) {
    QApplication::clipboard()->setText(Q(text));
}

} // namespace vl
