// Prepares a headless engine and a scripted host for a map scene as a fresh process would have
// them: quiet log, UI systems, the English strings, the class-wide state that survives scene
// reloads reset, and the host installed as the map's bridge. Used by the map tests and the
// fuzzers.
#pragma once

#include "bridge/AppCommunication.h"
#include "bridge/EnglishStrings.h"
#include "bridge/ExceptionHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiServices.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/ScriptedHost.h"

#include <memory>

namespace skimap::testing {

/// Readies the engine and installs the host (see the file comment).
inline void prepareFreshMap(engine::Engine& engine, const std::shared_ptr<ScriptedHost>& host) {
  engine::Log::setEchoToStderr(false);
  engine::installUi(engine);
  host->localizedStrings = englishStringsJson();
  ExceptionHandler::restartCount = 0;
  CreateTerrain::lastUnparsedAreaDigest = 0;
  AppCommunication::Lift_States_Msg.clear();
  AppCommunication::useService(host);
}

}  // namespace skimap::testing
