#pragma once
#include "core/text/words.h"
