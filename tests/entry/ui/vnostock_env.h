#pragma once
// A small program around the coordinate-entry window for its tests: the shot window's test program
// (workspace with scripted services, the real dispatcher, a stand-in main window) with a request host
// that hands the dispatcher this window's grids.

#include <QPointer>

#include "core/compute/coordinate_grid.h"
#include "entry/ui/vnostock.h"
#include "vnos_env.h"

namespace vl::test {

class CoordRequestHost : public RequestHost {
  public:
    QPointer<Vnostock> vnostock;
    int shown = 0;
    void Show(RequestWindow w) override {
        if (w == RequestWindow::kVnostock && vnostock) {
            ++shown;
            WindowHost::show(vnostock);
        }
    }
    EntryGrid* CoordinateEntryHeader() override {
        return vnostock ? static_cast<EntryGrid*>(vnostock.data()) : nullptr;
    }
    const CoordinateGridSource* CoordinateEntryGrid() override {
        return vnostock ? static_cast<const CoordinateGridSource*>(vnostock.data()) : nullptr;
    }
};

struct CoordEnv : EntryEnvBase<CoordRequestHost> {
    ~CoordEnv() { Discard(host.vnostock); }
    Vnostock* OpenCoordinates() {
        return OpenWindow(host.vnostock, ws.coordEntry, "Votlinarji - Urejanje kartezijskih koordinat (");
    }
};

} // namespace vl::test
