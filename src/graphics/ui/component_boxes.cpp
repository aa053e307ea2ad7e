/*
 * Ties four check boxes to the four flags of a caller's colouring settings, so the flags follow
 * the user's clicks and a reload of the boxes raises no change signals.
 */
#include "graphics/ui/component_boxes.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vl {

void ComponentBoxes::Build(QWidget* parent, const char* captionName, QVBoxLayout* layout,
                           ColouringComponents* target) {
    caption = new QLabel(QStringLiteral("Uporabi za:"), parent);
    caption->setObjectName(QString::fromLatin1(captionName));
    layout->addWidget(caption);
    auto box = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), parent);
        c->setObjectName(QString::fromLatin1(name));
        layout->addWidget(c);
        return c;
    };
    Check1 = box("Check1", "Točke");
    Check2 = box("Check2", "Oznake točk");
    Check3 = box("Check3", "Vizure");
    Check4 = box("Check4", "Prostori");
    // Runs before the handlers are connected, so the starting states come from `*target` and are
    // not written back to it.
    Show(*target);
    // The lambda keeps `this` and the raw `target` pointer: both must stay valid as long as the
    // boxes can toggle. `parent` as context ends the connections when it is destroyed.
    for (QCheckBox* c : {Check1, Check2, Check3, Check4})
        QObject::connect(c, &QCheckBox::toggled, parent, [this, target] {
            target->points = Check1->isChecked();
            target->labels = Check2->isChecked();
            target->legs = Check3->isChecked();
            target->passages = Check4->isChecked();
        });
}

void ComponentBoxes::Show(const ColouringComponents& k) {
    // Each box writes all four on a change, so they are set together before any handler runs.
    const ColouringComponents want = k;
    const QSignalBlocker b1(Check1), b2(Check2), b3(Check3), b4(Check4);
    Check1->setChecked(want.points);
    Check2->setChecked(want.labels);
    Check3->setChecked(want.legs);
    Check4->setChecked(want.passages);
}

} // namespace vl
