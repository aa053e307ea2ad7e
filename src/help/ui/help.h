#pragma once
// The help window `help` ("Votlinarji - Pomoč"): the catalogue's keys in a list, the text of the
// selected key, and a word search that narrows the list to the keys whose text holds the word.

#include <QWidget>
#include <string>

#include "help/help_catalogue.h"
#include "platform/qt/window_host.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace vl {

struct Workspace;

class Help : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Help(Workspace& ws, QWidget* parent = nullptr);

    QLineEdit* Text2 = nullptr;   // search box
    QListWidget* List = nullptr;  // keys
    QPlainTextEdit* okno = nullptr; // greeting or topic text
    std::string Text2Tag;         // "+" while the next List_Click is a search pass

    void Form_Load();
    void List_Click();
    void Text2_Change();
    // Ctrl+C with the focus in the text: its selection onto the clipboard. The key goes on.
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_Resize();

    static std::string Greeting();
    static constexpr const char* kMissing =
        "Pomoč za izbrano geslo očitno manjka. Prosim obvestite skrbnika programa.";
    const help::HelpCatalogue& catalogue() const { return catalogue_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Select(const QString& word);
    Workspace& ws_;
    help::HelpCatalogue catalogue_;
};

// The catalogue as the program carries it (read from the built-in resource).
help::HelpCatalogue LoadHelpCatalogue();

} // namespace vl
