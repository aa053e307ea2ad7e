#pragma once
// The window `opomb` ("Votlinarji - Barva opomb"): keyword rows, each with a colour, that colour
// stations, labels, legs and passages of the shots whose note holds the keyword; a keyword ending
// in "=" picks one of 16 shades by the number after it. The rows are a scrolling table over the note
// colouring of the graphic settings (Workspace::graphics.notes); colouring is on while any keyword
// is not blank.

#include <QWidget>

#include "core/workspace.h"
#include "graphics/ui/component_boxes.h"
#include "graphics/ui/qt_colour.h"
#include "platform/qt/window_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vl {

class Opomb : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Opomb(Workspace& ws, QWidget* parent = nullptr);

    void Form_Activate() override;
    void Command5_Click(); // "Dodaj"
    void Command4_Click(); // "Odvzemi"
    void Command2_Click(); // "OK"
    void Command3_Click(); // "Zapri"
    void barva_Click(int i);
    void opom_Change(int i);
    void opom_Validate(int i);

    // Rewrites the window's fixed texts for the letters mode in force (plain letters or diacritics).
    Q_INVOKABLE void ApplyLetters();

    int rowCount() const;
    QLineEdit* opom(int i) const;
    ColourButton* barva(int i) const;

    QTableWidget* tabela = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QPushButton *Command5 = nullptr, *Command4 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

    ColourChooser chooseColour = ChooseColourWithDialog;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowRows();
    void ShowComponents();
    int RowOf(QWidget* w, int column) const;

    Workspace& ws_;
    ComponentBoxes components;
};

} // namespace vl
