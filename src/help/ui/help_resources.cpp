#include "help/ui/help_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's initialiser where it is used: at global scope, outside any
// namespace.
static void InitHelpQrc() {
    Q_INIT_RESOURCE(help);
}

namespace vl {
void InitHelpResources() {
    InitHelpQrc();
}
} // namespace vl
