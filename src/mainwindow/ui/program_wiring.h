#pragma once
// The program as main() puts it together: the main window with every other window registered under
// its name, the hosts through which the windows reach each other, and the windows that are loaded at
// start-up and kept for the run. main() builds one; the window tests build the same one, so a seam
// between windows is tested the way the program joins it and the two cannot drift apart.

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vl {

struct Workspace;
class Main;
class CalculatorWindow;
class VnosHost;
class Barve;
class Opomb;
class Obj;
class Robovi;

class ProgramWiring {
  public:
    // `ws` has its platform services set and the start-up sequence run.
    explicit ProgramWiring(Workspace& ws);
    ~ProgramWiring();
    ProgramWiring(const ProgramWiring&) = delete;
    ProgramWiring& operator=(const ProgramWiring&) = delete;

    Main& main() const { return *main_; }
    // Shows the main window: its first activation opens a file named on the command line.
    void Start();
    // Deletes every window loaded on demand (not those kept for the run): a test ends with no window
    // of its own left behind.
    void DeleteLoadedWindows();

  private:
    Workspace& ws_;
    std::unique_ptr<CalculatorWindow> calculator_;
    std::unique_ptr<Main> main_;
    std::unique_ptr<VnosHost> entryHost_;
    std::unique_ptr<Barve> barve_;
    std::unique_ptr<Opomb> opomb_;
    std::unique_ptr<Obj> obj_;
    std::unique_ptr<Robovi> robovi_;
    std::vector<std::string> names_; // every window registered on demand
};

} // namespace vl
