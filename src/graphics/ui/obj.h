#pragma once
// The window `obj` ("Votlinarji - Barva objektov"): one row per loaded object with a check box that
// switches the object's own colour on, its name and a colour button; four check boxes choose which
// drawing components take the colour. The rows are a scrolling table over the object colouring of
// the graphic settings (Workspace::graphics.objects); rows follow their objects when objects close.
// Dragging one row's colour button onto another's exchanges the two colours.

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

class Obj : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Obj(Workspace& ws, QWidget* parent = nullptr);

    void Form_Activate() override;
    void Form_Deactivate() override;
    void ChooseObjectColor(int i);       // row 1..n
    void barva_DragDrop(int j, int from); // the button of row `from` dropped on row j
    void Check_Click(int i);
    void Command2_Click(); // "OK"
    void Command3_Click(); // "Zapri"

    // Rewrites the window's fixed texts for the letters mode in force (plain letters or diacritics).
    Q_INVOKABLE void ApplyLetters();

    int rowCount() const;
    QCheckBox* Check(int i) const;
    QLineEdit* objekt(int i) const;
    ColourButton* barva(int i) const;

    QTableWidget* tabela = nullptr;
    QLabel* Label1 = nullptr; // "Uporabi za:"
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr;

    ColourChooser chooseColour = ChooseColourWithDialog;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowRows();
    void ShowComponents();
    int RowOfButton(QObject* button) const;

    Workspace& ws_;
    ComponentBoxes components;
    int pressedRow_ = 0; // row whose colour button is pressed and not yet dragged
    QPoint pressPos_;
};

} // namespace vl
