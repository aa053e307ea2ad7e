// The extended profile with its two layers' windows ("Mreža površja", "Naloži podlago") loaded and
// hidden, for the tests of keys typed as such a window is confirmed: the rounds' keys, everything a
// round may change as the user sees and stores it, and the rounds as they end where the window system
// has settled before the user types in the extended profile.
#pragma once

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "layers/ui/georef.h"
#include "layers/ui/mreza.h"
#include "layers/underlay.h"
#include "support/grid_store_whole.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"
#include "support/window_system.h"

namespace vl::testing {

inline QAction* ItemOf(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// The user's keys of one round: Tab (the next object), F9 (flip the selected shot), "5" and "7".
struct RoundKey {
    Qt::Key key;
    const char* text;
    const char* xName; // as xdotool names the key
};
inline const RoundKey kRoundKeys[] = {
    {Qt::Key_Tab, "\t", "Tab"}, {Qt::Key_F9, "", "F9"}, {Qt::Key_5, "5", "5"}, {Qt::Key_7, "7", "7"}};

// The round's keys typed into `window`, as the window system delivers keys to the window that has
// the keyboard.
inline void TypeTheRoundInto(QWindow* window) {
    for (const RoundKey& k : kRoundKeys) {
        if (*k.text)
            QTest::sendKeyEvent(QTest::Click, window, k.key, QString::fromLatin1(k.text), Qt::NoModifier);
        else
            QTest::keyClick(window, k.key);
    }
}

// A picture of 60 x 45 pixels whose world file gives the edges -20 (left), 40 (right), 15 (top) and
// -30 (bottom).
inline std::string UnderlayPicture(const QTemporaryDir& dir) {
    const std::string bmp = (dir.path() + QStringLiteral("/podlaga.bmp")).toStdString();
    QImage img(60, 45, QImage::Format_RGB32);
    img.fill(qRgb(200, 100, 50));
    img.save(QString::fromStdString(bmp));
    std::ofstream(dir.path().toStdString() + "/podlaga.bpw", std::ios::binary)
        << "1\r\n0\r\n0\r\n-1\r\n-20\r\n15\r\n";
    return bmp;
}

// Everything the rounds may change, as the user sees and stores it: the extended profile's selection,
// pan, layer ticks and flips of every object, the surface grid's store whole, the underlay's edges as
// stored and as its boxes show them, and every object's name and comment as the main window shows
// them (a key that reached the main window would be typed there).
struct Seen {
    int obizbor = 0, izbor = 0;
    double panx = 0, pany = 0;
    bool ground = false, underlay = false;
    std::vector<std::vector<double>> flips;
    std::vector<std::string> grid;
    layers::EdgeTexts edges;
    std::vector<QString> edgeBoxes;
    std::vector<QString> objectBoxes;
    bool operator==(const Seen&) const = default;
};

inline Seen SeenIn(ProgramWindows& pw, Iprofil* ext) {
    Seen s;
    s.obizbor = ext->model.obizbor;
    s.izbor = ext->model.izbor;
    s.panx = ext->model.panx;
    s.pany = ext->model.pany;
    s.ground = ext->view.checks.mre;
    s.underlay = ext->view.checks.podlaga;
    for (int o = 1; o <= ext->model.objectcount(); ++o) s.flips.push_back(ext->model.object(o).preklop);
    s.grid = GridStoreWhole(pw.ws.layers.grid);
    s.edges = pw.ws.layers.underlay.edges;
    if (auto* georef = qobject_cast<Georef*>(pw.main->Window("georef")))
        for (QLineEdit* box : {georef->geolevo, georef->geodesno, georef->geogor, georef->geodol})
            s.edgeBoxes.push_back(box->text());
    for (int o = 1; o <= pw.ws.store.objectcount(); ++o)
        for (const std::vector<QLineEdit*>* boxes : {&pw.main->ime, &pw.main->komentar})
            if (static_cast<std::size_t>(o) < boxes->size())
                s.objectBoxes.push_back((*boxes)[static_cast<std::size_t>(o)]->text());
    return s;
}

inline QByteArray Describe(const Seen& s) {
    QString flips;
    for (const auto& o : s.flips) {
        flips += QLatin1Char('[');
        for (std::size_t k = 1; k < o.size(); ++k) flips += QString::number(o[k]) + QLatin1Char(' ');
        flips += QLatin1Char(']');
    }
    QString grid;
    for (const std::string& g : s.grid) grid += QString::fromStdString(g) + QLatin1Char(' ');
    QString boxes;
    for (const QString& b : s.edgeBoxes) boxes += b + QLatin1Char(' ');
    QString objects;
    for (const QString& b : s.objectBoxes) objects += QLatin1Char('"') + b + QLatin1String("\" ");
    return QStringLiteral("object %1 shot %2, pan %3/%4, grid %5, underlay %6, flips %7, grid store %8, "
                          "edges %9/%10/%11/%12, edge boxes %13, names and comments %14")
        .arg(s.obizbor)
        .arg(s.izbor)
        .arg(s.panx)
        .arg(s.pany)
        .arg(s.ground)
        .arg(s.underlay)
        .arg(flips, grid)
        .arg(QString::fromStdString(s.edges.left), QString::fromStdString(s.edges.right),
             QString::fromStdString(s.edges.top), QString::fromStdString(s.edges.bottom), boxes, objects)
        .toUtf8();
}

// The sample and, as object 2, a copy of it with its own code and stations, row 1 current, the
// extended profile shown (F3) with the surface grid (3 x 3 at height 5) and the underlay loaded through
// its own items and both unticked by the user.
inline Iprofil* ExtendedProfileWithHiddenLayers(ProgramWindows& pw, const QTemporaryDir& pictures) {
    pw.OpenSample();
    const std::string path = pw.dir.filePath(QStringLiteral("copy.kvx")).toStdString();
    {
        std::ifstream in(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx", std::ios::binary);
        std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"&SKRBI", "&DRUGA"}, {"_V", "_W"}, {"\xA7 V0", "\xA7 W0"}})
            for (std::size_t i = copy.find(from); i != std::string::npos; i = copy.find(from, i + to.size()))
                copy.replace(i, from.size(), to);
        std::ofstream(path, std::ios::binary) << copy;
    }
    FileDialogResult r;
    r.paths = {path};
    pw.dialogs.results.push_back(r);
    pw.main->Item("objopen")->trigger();
    if (pw.ws.store.objectcount() != 2) return nullptr;
    WindowHost::show(pw.main);
    Settle();
    pw.main->krog[1]->click();
    auto* ext = pw.Show<Iprofil>("iprofil");
    if (!ext) return nullptr;
    Settle();

    ItemOf(ext, "mnumreza")->trigger();
    auto* grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
    if (!grid) return nullptr;
    PublishGround(pw.ws);
    grid->RefreshAll();
    grid->Command1->click();
    Settle();
    ItemOf(ext, "mnupodlagaload")->trigger();
    auto* georef = qobject_cast<Georef*>(pw.main->Window("georef"));
    if (!georef || !georef->LoadPicture(UnderlayPicture(pictures))) return nullptr;
    georef->Command1->click();
    Settle();
    if (!UserActivates(ext)) return nullptr;
    for (const char* item : {"mnumre", "mnupodlaga"}) {
        if (!ItemOf(ext, item)->isEnabled()) return nullptr;
        if (ItemOf(ext, item)->isChecked()) ItemOf(ext, item)->trigger();
    }
    Settle();
    return ext;
}

// The layer windows of the rounds, in turn.
inline const char* const kLayerItems[] = {"mnumreza", "mnupodlagaload"};
inline const char* const kLayerWindows[] = {"mreza", "georef"};

inline QPushButton* OkOf(QWidget* layerWindow) {
    if (auto* g = qobject_cast<Mreza*>(layerWindow)) return g->Command1;
    if (auto* g = qobject_cast<Georef*>(layerWindow)) return g->Command1;
    return nullptr;
}

// What `rounds` rounds leave, round by round, in a program where each round's layer window is shown
// from the extended profile's item and confirmed, the window system settles and the user types the
// round's keys into the extended profile.
inline std::vector<Seen> SettledRounds(int rounds) {
    std::vector<Seen> seen;
    QTemporaryDir pictures;
    ProgramWindows pw;
    Iprofil* ext = ExtendedProfileWithHiddenLayers(pw, pictures);
    if (!ext) return seen;
    for (int round = 0; round < rounds; ++round) {
        ItemOf(ext, kLayerItems[round % 2])->trigger();
        QWidget* layer = pw.main->Window(kLayerWindows[round % 2]);
        if (!layer || !layer->isVisible()) return seen;
        OkOf(layer)->click();
        if (layer->isVisible()) return seen;
        Settle();
        if (!UserActivates(ext)) return seen;
        TypeTheRoundInto(ext->windowHandle());
        Settle();
        seen.push_back(SeenIn(pw, ext));
    }
    return seen;
}

} // namespace vl::testing
