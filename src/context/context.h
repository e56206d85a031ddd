#pragma once
// The application context: the one value built at start (on the start-up thread) and handed to the shell.
#include "capabilities.h"
#include "config.h"
#include "documents.h"
#include "window_icon.h"

namespace tavoro {

struct ApplicationContext {
  ApplicationConfig config;
  PackageInfo package;  // package.version.text() is what the version query answers
  AssetRecord assets;   // serve(assets.documents, path) answers the page's requests
  std::span<const IconImage> window_icons;  // pick with window_icon_for(window_icon_size(...))
  const CapabilitySet* capabilities;        // check_call(*capabilities, ...) before every host call
};

// Throws std::runtime_error when the compiled configuration is unusable (a version that does not parse).
ApplicationContext build_context(AssetRecord assets);

}  // namespace tavoro
