#pragma once
// The survey-format exchange's share of the Workspace: the path of the last import or export file
// and the options of the export request waiting for its second run.

#include <string>

#include "exchange/export_options.h"

namespace vl::exchange {

struct ExchangeState {
    // Full path of the file chosen in the last import or export dialog (`exchangepath`).
    std::string exchangepath;
    // The options the export-options dialog's OK handed over; read by the exporter's second run.
    ExportOptions exportOptions;
};

} // namespace vl::exchange
