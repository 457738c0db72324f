// The viewer's link to the map: loading the map scene on a data path, and the two ways the host
// app talks to a running map that the command line can play (the test data source's command
// slot, named messages to the host-bridge scene object).
#pragma once

#include "engine/core/Engine.h"
#include "engine/resources/ResourceStore.h"

#include <filesystem>
#include <string>

namespace skimap {

/// Points the test data source at the application data path, registers the map scene (with
/// the resources its terrain and screens load) and loads it.
void loadMapScene(engine::Engine& engine, engine::ResourceStore& resources, const std::filesystem::path& dataPath);

/// Puts a command JSON into the test data source's command slot, as the host's queue would.
void putHostCommand(const std::string& json);

/// Delivers a named message with a text argument to the host-bridge scene object; false (and a
/// warning in the log) when the scene has no such object or it does not answer the name.
bool deliverHostMessage(engine::Engine& engine, const std::string& method, const std::string& argument);

}  // namespace skimap
