// The Workspace's parts whose types live in higher folders (the layers, the exchange, the entry
// grids' layout requests, the listing print): the survey core only forward-declares them, and this
// file, above all of them, builds and frees them.
#include "core/workspace.h"

#include "entry/table_layout.h"
#include "exchange/exchange_state.h"
#include "layers/layer_state.h"
#include "views/output/listing.h"

namespace vl {

Workspace::Workspace()
    : listingPrintPart_(std::make_unique<ListingPrintState>()),
      layersPart_(std::make_unique<layers::LayerState>()),
      exchangePart_(std::make_unique<exchange::ExchangeState>()),
      tableLayoutPart_(std::make_unique<entry::TableLayoutRequests>()),
      listingPrint(*listingPrintPart_),
      layers(*layersPart_),
      exchange(*exchangePart_),
      tableLayout(*tableLayoutPart_) {}

Workspace::~Workspace() = default;

} // namespace vl
