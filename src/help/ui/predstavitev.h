#pragma once
// The about window `predstavitev` ("Votlinarji - Predstavitev"): the presentation text, and below
// it a picture, a short text about the project and a picture of surveyors at work in a cave.

#include <QPixmap>
#include <QWidget>
#include <string>

#include "platform/qt/window_host.h"

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace vl {

struct Workspace;

class Predstavitev : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Predstavitev(Workspace& ws, QWidget* parent = nullptr);

    QPlainTextEdit* text = nullptr;  // presentation, read-only
    QFrame* Line1 = nullptr;
    QLabel* Image1 = nullptr;        // the project's emblem
    QPlainTextEdit* Text1 = nullptr; // about the project, editable
    QLabel* Image2 = nullptr;        // surveyors at work

    void Form_Load();
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_Resize();

    // The two texts as composed from the built-in resource (CR LF line ends, diacritics kept).
    static std::string PresentationText();
    static std::string AuthorText();
    // The two 150 x 150 pictures, drawn here.
    static QPixmap Emblem();
    static QPixmap Surveyors();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    Workspace& ws_;
};

} // namespace vl
