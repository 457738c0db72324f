// A compiled-in test data source with the texts of FakeDataSourceWebGL and no settings; kept
// for test set-ups that want the data without a bridge (nothing in the map reads it).
#pragma once

#include "bridge/CompiledTestTexts.h"

namespace skimap {

/// Compiled-in test data without settings.
class FakeDataSource3V : public CompiledTestTexts<FakeDataSource3V> {};

}  // namespace skimap
