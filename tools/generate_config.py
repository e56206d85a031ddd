#!/usr/bin/env python3
"""generate_config.py APPLICATION.json OUTPUT_FOLDER

Turns the application configuration into config_data.cpp (the compiled configuration) and
tavoro-pennaro.rc (the Windows resource script with the same identity). Every key of the file
must be known and present, so that a misspelt setting stops the build instead of being ignored.
"""
import json
import re
import sys
from pathlib import Path

# (JSON key, C++ member) of WindowConfig, in the order the struct declares them.
WINDOW_FLAGS = [
    ("centered", "centered"), ("preventOverflow", "prevent_overflow"),
    ("createAtStart", "create_at_start"), ("resizable", "resizable"),
    ("maximizable", "maximizable"), ("minimizable", "minimizable"), ("closable", "closable"),
    ("focused", "focused"), ("visible", "visible"), ("decorated", "decorated"),
    ("shadow", "shadow"), ("shownInTaskbar", "shown_in_taskbar"), ("fullscreen", "fullscreen"),
    ("maximized", "maximized"), ("transparent", "transparent"), ("alwaysOnTop", "always_on_top"),
    ("browserAcceleratorKeys", "browser_accelerator_keys"), ("linkPreviews", "link_previews"),
    ("formAutofill", "form_autofill"), ("javascript", "javascript"),
    ("zoomHotkeys", "zoom_hotkeys"), ("browserExtensions", "browser_extensions"),
    ("incognito", "incognito"), ("nativeFileDrop", "native_file_drop"),
]
WINDOW_KEYS = {"label", "startPage", "title", "width", "height", "minWidth", "minHeight",
               "maxWidth", "maxHeight"} | {key for key, _ in WINDOW_FLAGS}
TOP_KEYS = {"productName", "version", "identifier", "packageName", "companyName", "windows",
            "app", "security", "build", "bundle", "plugins"}
SEMVER = re.compile(r"^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-[0-9A-Za-z.-]+)?(?:\+[0-9A-Za-z.-]+)?$")
IDENTIFIER = re.compile(r"^[a-z][a-z0-9-]*(\.[a-z][a-z0-9-]*)+$")


class ConfigError(Exception):
    pass


def require_keys(record, required, where, optional=frozenset()):
    missing = sorted(set(required) - record.keys())
    unknown = sorted(record.keys() - set(required) - set(optional))
    if missing or unknown:
        raise ConfigError(f"{where}: missing {missing or 'nothing'}, unknown {unknown or 'nothing'}")


def cpp_text(value):
    return json.dumps(value, ensure_ascii=False)


def cpp_bool(value):
    if not isinstance(value, bool):
        raise ConfigError(f"expected true or false, got {value!r}")
    return "true" if value else "false"


def cpp_optional_text(value):
    return "std::nullopt" if value is None else cpp_text(value)


def cpp_size(record, width, height):
    if width not in record and height not in record:
        return "std::nullopt"
    return f"LogicalSize{{{int(record[width])}, {int(record[height])}}}"


def window_source(window):
    require_keys(window, WINDOW_KEYS - {"maxWidth", "maxHeight", "minWidth", "minHeight"},
                 f"window {window.get('label')!r}", {"maxWidth", "maxHeight", "minWidth", "minHeight"})
    members = [
        f".label = {cpp_text(window['label'])}",
        f".start_page = {cpp_text(window['startPage'])}",
        f".title = {cpp_text(window['title'])}",
        f".size = {{{int(window['width'])}, {int(window['height'])}}}",
        f".min_size = {cpp_size(window, 'minWidth', 'minHeight')}",
        f".max_size = {cpp_size(window, 'maxWidth', 'maxHeight')}",
    ] + [f".{member} = {cpp_bool(window[key])}" for key, member in WINDOW_FLAGS]
    return "    {\n        " + ",\n        ".join(members) + ",\n    },\n"


def config_source(config):
    app, security, build, bundle = (config[k] for k in ("app", "security", "build", "bundle"))
    require_keys(app, {"globalScriptObject", "trayIcon", "privateSystemInterfaces"}, "app")
    require_keys(security, {"contentSecurityPolicy", "freezePrototypes", "serveLocalFiles", "isolatePage"}, "security")
    require_keys(build, {"frontEndFolder", "devServerUrl"}, "build")
    require_keys(bundle, {"icons"}, "bundle")
    if config["plugins"]:
        raise ConfigError("plugins: no plug-in takes settings from the configuration")
    windows = "".join(window_source(w) for w in config["windows"])
    icons = "".join(f"    {cpp_text(icon)},\n" for icon in bundle["icons"])
    return f"""// Written by generate_config.py from config/application.json; do not edit.
#include <array>

#include "config.h"

namespace tavoro {{
namespace {{

constexpr std::array<WindowConfig, {len(config['windows'])}> kWindows{{{{
{windows}}}}};

constexpr std::array<std::string_view, {len(bundle['icons'])}> kBundleIcons{{{{
{icons}}}}};

const ApplicationConfig kConfig{{
    .product_name = {cpp_text(config['productName'])},
    .version = {cpp_text(config['version'])},
    .identifier = {cpp_text(config['identifier'])},
    .package_name = {cpp_text(config['packageName'])},
    .windows = kWindows,
    .app = {{{cpp_bool(app['globalScriptObject'])}, {cpp_bool(app['trayIcon'])}, {cpp_bool(app['privateSystemInterfaces'])}}},
    .security = {{{cpp_optional_text(security['contentSecurityPolicy'])}, {cpp_bool(security['freezePrototypes'])}, {cpp_bool(security['serveLocalFiles'])}, {cpp_bool(security['isolatePage'])}}},
    .build = {{{cpp_text(build['frontEndFolder'])}, {cpp_optional_text(build['devServerUrl'])}}},
    .bundle = {{kBundleIcons}},
    .plugin_settings = {{}},
}};

}}  // namespace

const ApplicationConfig& application_config() {{ return kConfig; }}

}}  // namespace tavoro
"""


def rc_text(value):
    return '"' + value.replace('"', '""') + '"'


def resource_script(config, root):
    numbers = [int(n) for n in SEMVER.match(config["version"]).group(1, 2, 3)] + [0]
    four_part = ",".join(str(n) for n in numbers)
    strings = [("CompanyName", config["companyName"]), ("FileDescription", config["productName"]),
               ("FileVersion", config["version"]), ("ProductName", config["productName"]),
               ("ProductVersion", config["version"])]
    values = "".join(f"      VALUE {rc_text(k)}, {rc_text(v)}\n" for k, v in strings)
    icon = (root / "icons" / "icon.ico").as_posix()
    manifest = (root / "config" / "windows" / "tavoro-pennaro.manifest").as_posix()
    return f"""// Written by generate_config.py from config/application.json; do not edit.
// The program icon (also the default window icon), the version information and the manifest,
// all language-neutral.

LANGUAGE 0, 0

32512 ICON {rc_text(icon)}

1 VERSIONINFO
FILEVERSION {four_part}
PRODUCTVERSION {four_part}
FILEFLAGSMASK 0x3f
FILEFLAGS 0x0
FILEOS 0x40004
FILETYPE 0x1
FILESUBTYPE 0x0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "000004b0"
    BEGIN
{values}    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0, 1200
  END
END

1 24 {rc_text(manifest)}
"""


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate_config.py APPLICATION.json OUTPUT_FOLDER")
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    try:
        config = json.loads(source.read_text(encoding="utf-8"))
        require_keys(config, TOP_KEYS, "configuration")
        if not SEMVER.match(config["version"]):
            raise ConfigError(f"version {config['version']!r} is not a semantic version")
        if not IDENTIFIER.match(config["identifier"]):
            raise ConfigError(f"identifier {config['identifier']!r} is not a reverse-domain name")
        cpp, rc = config_source(config), resource_script(config, source.resolve().parent.parent)
    except (ConfigError, KeyError, ValueError) as error:
        sys.exit(f"generate_config.py: {source}: {error}")
    output.mkdir(parents=True, exist_ok=True)
    (output / "config_data.cpp").write_text(cpp, encoding="utf-8")
    (output / "tavoro-pennaro.rc").write_text(rc, encoding="utf-8")


if __name__ == "__main__":
    main()
