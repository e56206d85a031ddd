#include "options.h"

#include <string_view>

namespace testhost {
namespace {

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (std::string_view item = text.substr(0, comma); !item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

// Reads "--name=value" into `value`; false when `argument` is another option.
bool read_value(std::string_view argument, std::string_view name, std::string& value) {
  if (!argument.starts_with(name) || argument.substr(name.size(), 1) != "=") return false;
  value = argument.substr(name.size() + 1);
  return true;
}

}  // namespace

ParsedOptions parse_options(std::span<char* const> arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  std::string languages;
  for (std::string_view argument : arguments) {
    if (argument == "--automation") {
      options.automation = true;
    } else if (argument == "--serve-automation") {
      options.automation = true;
      options.serve_automation = true;
    } else if (argument == "--host-object") {
      options.host_object = true;
    } else if (read_value(argument, "--language", languages)) {
      options.languages = split_list(languages);
    } else if (!read_value(argument, "--timezone", options.timezone) &&
               !read_value(argument, "--color-scheme", options.color_scheme) &&
               !read_value(argument, "--data-folder", options.data_folder) &&
               !read_value(argument, "--download-folder", options.download_folder) &&
               !read_value(argument, "--init-script", options.init_script)) {
      parsed.error = "unknown argument: " + std::string(argument);
      return parsed;
    }
  }
  if (!options.color_scheme.empty() && options.color_scheme != "light" && options.color_scheme != "dark") {
    parsed.error = "--color-scheme takes light or dark, not " + options.color_scheme;
  }
  return parsed;
}

}  // namespace testhost
