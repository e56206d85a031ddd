/*
 * Builds the application context from the compiled configuration: the configured version is parsed
 * into the package info, and the given assets are stored with the window icons and the compiled
 * capability set.
 */
#include "context.h"

#include <stdexcept>

namespace tavoro {
namespace {

PackageInfo package_info(const ApplicationConfig& config) {
  auto version = parse_semantic_version(config.version);
  if (!version)
    throw std::runtime_error("the configured version \"" + std::string(config.version) +
                             "\" is not a semantic version");
  // Authors and description stay empty.
  return {std::string(config.product_name), std::move(*version), "", "", std::string(config.package_name)};
}

}  // namespace

ApplicationContext build_context(AssetRecord assets) {
  const ApplicationConfig& config = application_config();
  return {config, package_info(config), assets, window_icon_images(), &compiled_capability_set()};
}

}  // namespace tavoro
