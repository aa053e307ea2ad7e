#pragma once
#include "exchange/seam.h"
