#pragma once
// The main window `main`: the object list, the fixed-station boxes, the statistics panel, the menus
// and the toolbar. It is the Qt side of the object commands (core/files/project_commands.h), of the
// request dispatcher (its activation handler) and of the main-window hooks core routines call.
// Controls keep their names (`krog`, `ime`, `komentar`, `Check`, `legaa`, `Label4`...), handlers are
// named `control_Event`. Layout is in twips, from the window's outer size.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/compute/statistics.h"
#include "core/workspace.h"
#include "exchange/export_options.h"
#include "mainwindow/dispatcher.h"
#include "platform/qt/window_host.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace vl {

class Izvozi;
class Nasta;
class ProgramSurveyRoutines;

class Main : public QMainWindow, public ActivatedWindow, public MainWindowHooks, public RequestHost {
    Q_OBJECT
  public:
    explicit Main(Workspace& ws, QWidget* parent = nullptr);
    ~Main() override;

    // ---- windows opened from the menus ----
    // A window this program has; items of windows not registered stay present and disabled.
    using WindowFactory = std::function<QWidget*(Main&)>;
    void RegisterWindow(const std::string& name, WindowFactory factory);
    // Entry windows (`vnos`, `vnostock`): `prepare` asks the window to load the current object on
    // its next activation (its Tag := "main").
    void RegisterEntryWindow(const std::string& name, WindowFactory factory,
                             std::function<void(QWidget*)> prepare);
    bool HasWindow(const std::string& name) const;
    // Shows the named window (created on first use) and runs its activation; false when unknown.
    bool ShowWindow(const std::string& name);
    // The named window, created hidden when it is not loaded (its loading runs, its activation
    // waits for the first showing); nullptr when unknown.
    QWidget* LoadWindow(const std::string& name);
    QWidget* Window(const std::string& name) const;

    // Printing the main window asks for a printer through this; tests replace it. The chosen printer
    // serves this one job: the system's default printer is never changed.
    std::function<bool(QPrinter&)> choosePrinter;

    // ---- survey-format exchange: the submenus "Uvozi objekt" (`mnuim`) and "Izvozi objekt" (`objexp`) ----
    // An import command.
    QAction* AddImportItem(const char* name, const char* caption, std::function<void()> click);
    // An export that writes in one call.
    QAction* AddExportItem(const char* name, const char* caption, std::function<void()> click);
    // An export that asks for its options first (the export request of `kind`, through the dialog
    // `izvozi` and the dispatcher); `write` makes the second call with the options chosen at OK.
    QAction* AddRequestExportItem(const char* name, const char* caption, exchange::ExportKind kind,
                                  std::function<void(const exchange::ExportOptions&)> write);
    // Tests answer the export-options dialog through this instead of its modal loop.
    std::function<void(Izvozi&)> answerExportDialog;

    // ---- MainWindowHooks ----
    void UpdateStatistics() override;
    void SelectObjectRow() override;
    void ObjectMarked(int i) override;
    void ApplyConfirmedSettings() override;
    void RefreshObjectList() override;
    void RecentFilesChanged() override;
    void ObjectIdChanged() override;
    void CloseWindowsAfterLastObject() override;
    void CloseEntryWindow(bool coordinateEntry) override;

    // ---- RequestHost ----
    void Show(RequestWindow window) override;
    void ShowObjectPath(const std::string& path) override;
    void FocusObjectName() override;
    EntryGrid* ShotEntryGrid() override;
    void RunExporter(std::string_view kind) override;
    void UnloadExportDialog() override;
    EntryGrid* CoordinateEntryHeader() override;
    const CoordinateGridSource* CoordinateEntryGrid() override;
    void ShowCorrectionWindowAfresh() override;
    void UnloadCorrectionWindow() override;
    void UnloadMisclosureDialog() override;
    // Unloads a window created through the registry (hidden now, deleted once control returns to the
    // event loop); the next ShowWindow creates it afresh.
    void UnloadWindow(const std::string& name);

    // ---- handlers ----
    void Form_Load();
    void Form_Activate() override;
    // Leaving the window leaves its fixed-station box: the window the user goes to sees the value.
    void TakeBoxBeingTyped() override { LeaveFocusedBox(this); }
    void Form_Resize();
    bool Form_KeyDown(int key);
    bool Form_Unload(); // true when the program may end
    bool SettleCorrectionBeforeQuitting();
    void krog_Click(int i);
    void ime_GotFocus(int i);
    void ime_Change(int i);
    void komentar_Change(int i);
    void Check_Click(int i);
    void lega_GotFocus(QLineEdit* box);
    bool lega_LostFocus(QLineEdit* box); // false when the box's new value is refused
    void Text1_Change();
    void scrol_Change();
    void objnew_Click();
    void objopen_Click();
    void objsave_Click();
    void objsaveas_Click();
    void objsavetoone_Click();
    void objclose_Click();
    void mnuzlivanje_Click();
    void mnuobvse_Click();
    void mnuobnic_Click();
    void mnukoda_Click();
    void objgcp_Click();
    void objvnos_Click();
    void mnutocke_Click();
    void mnunasta_Click();
    void objcorr_Click();
    void spomin_Click(int k);
    void izhod_Click();
    void Image1_Click();
    void Toolbar1_ButtonClick(const QString& key);

    // ---- controls ----
    QWidget* central = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QFrame* Line1 = nullptr;
    QScrollBar* scrol = nullptr;
    QWidget* Frame1 = nullptr;
    std::vector<QRadioButton*> krog; // [0] is the hidden template row
    std::vector<QLineEdit*> ime;
    std::vector<QLineEdit*> komentar;
    std::vector<QCheckBox*> Check;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label6 = nullptr;
    QFrame* uiber = nullptr;
    QFrame* Shape = nullptr;
    QLineEdit *dato = nullptr, *koda = nullptr;
    QLineEdit *legaa = nullptr, *legab = nullptr, *legac = nullptr;
    QLabel* Label4[8] = {};
    QLabel* Label5[8] = {};
    QLabel* Label7[8] = {};
    QLabel *Label8 = nullptr, *Label9 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QToolButton* Image1 = nullptr;
    QLabel* sheep = nullptr;

    // Menu items by their names (objnew, objopen, ..., spomin(1) .. spomin(8)).
    QAction* Item(const std::string& name) const;
    // Whether a toolbar button shows its available image.
    bool ToolbarAvailable(const QString& key) const;

    // Shows the rows, values and captions after a refresh (for tests).
    std::string legaaTag, legabTag, legacTag;
    std::string Text1Tag;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildExchangeMenus(); // the items of "Uvozi objekt" and "Izvozi objekt"
    void BuildToolbar();
    void BuildPanel();
    void EnsureRows(int count);
    void SyncRows();
    void PlaceRows();
    void UpdateScrollBar();
    void MoveRowsDownAfterClose();
    void SetLoadedState(bool loaded);
    void RefreshStatistics(bool invalidate);
    void SelectRow(bool invalidate);
    void ApplyRestoreOrPlainLetters();
    void OpenEntryWindow(const std::string& name, EntryWindowState& state, const std::string& captionPrefix);
    // An object that an open entry window edits: that window commits its name and fixed station as
    // it loaded them, so the main window's boxes refuse to change them, with this message.
    bool EditedInEntryWindow(int i) const;
    void ShowEditedInOtherWindow();
    // An edit of a stored value in the main window puts the unsaved mark on the object.
    void MarkEdited(int i);
    // Takes what the focused fixed-station box holds as if the box were left; false when the value
    // is refused (the user has been told why, and the box shows the stored value again).
    bool CommitFocusedFixedBox();
    // Every command of the window, from its menu, its shortcut or its toolbar button, is connected
    // through here. A menu takes the focus from a fixed-station box when it opens, a shortcut or a
    // toolbar button does not: a value still being typed in the box is taken first, so that the
    // command acts on (and a save writes) what the user sees. A refused value ends the attempt: the
    // user has had the one message it gives, the box shows the stored value again, and the command
    // does not run on a value other than the one the user saw when giving it (nor repeat the refusal).
    void Command(QAction* action, std::function<void()> run);
    void SetToolbarAvailable(const QString& key, bool available);
    double OuterWidthTwips() const;
    double OuterHeightTwips() const;
    int CurrentRow() const { return ws_.store.currentobject; }

    Workspace& ws_;
    std::unique_ptr<ProgramSurveyRoutines> routines_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<CorrectionEngine> correctionEngine_;
    StatisticsCache cache_;
    QPointer<Nasta> nasta_;
    std::map<std::string, QAction*> items_;
    QMenu* mnuim_ = nullptr;
    QMenu* objexp_ = nullptr;
    std::map<std::string, std::function<void()>, std::less<>> requestExports_; // by export kind word
    std::map<QString, QAction*> buttons_;
    std::map<QString, bool> buttonAvailable_;
    std::map<std::string, WindowFactory> factories_;
    std::map<std::string, std::function<void(QWidget*)>> prepare_;
    std::map<std::string, QPointer<QWidget>> windows_;
    bool loadedState_ = true; // forces the first switch to the empty state
    bool quitting_ = false;
    bool inResize_ = false;
    bool syncing_ = false;
    int highlighted_ = 0;   // row shown as current
    int laidOutCount_ = -1; // object count at the last layout
    // Twips by which a close moved the rows down from where the scroll position puts them; the next
    // scroll places them by the position alone again.
    double rowShift_ = 0;
};

} // namespace vl
