#pragma once
// The application configuration, compiled in from config/application.json. Nothing is read at run time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tavoro {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  std::string text() const;
  bool operator==(const SemanticVersion&) const = default;
};

// None when the text is not a semantic version (MAJOR.MINOR.PATCH[-pre][+build]).
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct LogicalSize {
  int width;
  int height;
};

// Values that are not given keep the shell's defaults; the flags below are those defaults spelt out.
struct WindowConfig {
  std::string_view label;
  std::string_view start_page;  // relative to the page origin
  std::string_view title;
  LogicalSize size;
  std::optional<LogicalSize> min_size;
  std::optional<LogicalSize> max_size;
  bool centered;
  bool prevent_overflow;
  bool create_at_start;
  bool resizable;
  bool maximizable;
  bool minimizable;
  bool closable;
  bool focused;
  bool visible;
  bool decorated;
  bool shadow;
  bool shown_in_taskbar;
  bool fullscreen;
  bool maximized;
  bool transparent;
  bool always_on_top;
  bool browser_accelerator_keys;
  bool link_previews;
  bool form_autofill;
  bool javascript;
  bool zoom_hotkeys;
  bool browser_extensions;
  bool incognito;
  bool native_file_drop;
};

struct AppSettings {
  bool global_script_object;
  bool tray_icon;
  bool private_system_interfaces;
};

struct SecuritySettings {
  std::optional<std::string_view> content_security_policy;  // none: the page carries its own
  bool freeze_prototypes;
  bool serve_local_files;
  bool isolate_page;
};

struct BuildSettings {
  std::string_view front_end_folder;  // relative to config/
  std::optional<std::string_view> dev_server_url;
};

struct BundleSettings {
  std::span<const std::string_view> icons;
};

struct ApplicationConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;  // reverse-domain; also names the web view's data folder
  std::string_view package_name;
  std::span<const WindowConfig> windows;
  AppSettings app;
  SecuritySettings security;
  BuildSettings build;
  BundleSettings bundle;
  std::span<const std::pair<std::string_view, std::string_view>> plugin_settings;  // empty
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

const ApplicationConfig& application_config();

}  // namespace tavoro
