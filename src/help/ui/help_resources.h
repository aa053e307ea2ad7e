#pragma once
// The built-in help resources live in a static library: this registers them before first use.
namespace vl {
void InitHelpResources();
}
