// The table formats a dataset can open free tables in, and their engine numbers.
#pragma once

#include <cstdint>

namespace data {

enum TAdsTableTypes { ttAdsCDX = 0, ttAdsNTX = 1, ttAdsADT = 2, ttAdsDefault = 3 };

}  // namespace data
