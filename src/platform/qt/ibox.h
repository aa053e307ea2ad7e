#pragma once
// The input box `ibox`: one line of text under a prompt, "OK" and "Prekliči". Shown modally by
// QtPrompter::InputBox; each call builds it afresh at its designed layout.

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vl {

class Ibox : public QDialog {
    Q_OBJECT
  public:
    Ibox(const QString& title, const QString& prompt, const QString& defaultText, bool plainLetters,
         QWidget* parent = nullptr);

    // Shows the box modally; the typed text on OK, nullopt on cancel or any other close.
    std::optional<std::string> Ask();

    QPlainTextEdit* Text2 = nullptr; // prompt
    QLineEdit* Text1 = nullptr;      // entry box
    QPushButton* Command1 = nullptr; // "OK"
    QPushButton* Command2 = nullptr; // "Prekliči"

    void Form_Activate();
    void Command1_Click();
    void Command2_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool Form_KeyDown(int key);
    bool plain_ = false;
    bool activated_ = false;
    // Length of the prompt as given: the prompt box drops the CR of every CR LF.
    qsizetype promptLength_ = 0;
    std::optional<std::string> answer_;
};

} // namespace vl
