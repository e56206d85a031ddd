#pragma once
// The test host's own command-line arguments. Only the test host reads arguments: the program
// itself takes none.
#include <span>
#include <string>
#include <vector>

namespace testhost {

struct Options {
  bool automation = false;             // --automation: WebDriver may start a session
  bool serve_automation = false;       // --serve-automation: as --automation, for a driver that connects
                                       //   to this host on a free loopback port the host writes out
  bool host_object = false;            // --host-object: the program's host object and URL opener
  std::vector<std::string> languages;  // --language=es-MX[,en]: the web view's preferred languages
  std::string timezone;                // --timezone=Europe/Madrid: TZ of the host and its web process
  std::string color_scheme;            // --color-scheme=light|dark
  std::string data_folder;             // --data-folder=DIR: the web view's data and cache live below it
  std::string download_folder;         // --download-folder=DIR: where downloads are written
  std::string init_script;             // --init-script=FILE: runs before the page's own scripts
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when every argument was understood
};

ParsedOptions parse_options(std::span<char* const> arguments);

}  // namespace testhost
