// A number as page numbers and note marks write it: decimal, Roman, letters or note symbols.
#pragma once

#include <string>

#include "document/document.h"

namespace quillo::engine {

// Numbers no Roman or letter numeral writes sensibly stay decimal.
std::string formatNumber(int n, NumberFormat format);

}  // namespace quillo::engine
