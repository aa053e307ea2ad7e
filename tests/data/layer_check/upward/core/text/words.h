#pragma once
// A text rule that wrongly reaches up into a view.
#include "views/plan/plan.h"
