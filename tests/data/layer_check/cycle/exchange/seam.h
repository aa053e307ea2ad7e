#pragma once
#include "layers/grid.h"
