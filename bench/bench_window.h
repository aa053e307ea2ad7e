#pragma once
// What the window benchmarks share: the application on the offscreen platform, and a stand-in for
// the main window that runs the dispatcher when an entry window shows "main".

#include <QApplication>
#include <cstdlib>
#include <string>

#include "entry/ui/vnos.h"
#include "mainwindow/dispatcher.h"

namespace bench {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class MainStandIn : public vl::VnosHost {
  public:
    vl::Dispatcher* dispatcher = nullptr;
    bool ShowWindow(const std::string& name) override {
        if (name != "main") return false;
        dispatcher->Form_Activate();
        return true;
    }
    bool HasWindow(const std::string& name) override { return name == "main"; }
};

} // namespace bench
