/*
 * Checks the compiled application configuration, the context built from the embedded assets,
 * semantic-version parsing and the window icon choice against fixed expected values. The
 * configuration tests read the one configuration returned by reference from application_config().
 * The context test builds a context from embedded_asset_record() and requires it to point back at
 * that record's document storage and at the compiled capability set. The icon tests use png_width
 * to read sizes straight from each image's PNG header and compare them with the size each image
 * states.
 */
#include <gtest/gtest.h>

#include "context/context.h"

namespace {

using tavoro::SemanticVersion;

TEST(Configuration, HasTheProgramsIdentity) {
  const auto& config = tavoro::application_config();
  EXPECT_EQ(config.product_name, "Tavoro Pennaro");
  EXPECT_EQ(config.version, "1.0.0");
  EXPECT_EQ(config.identifier, "com.riradozero.tavoropennaro");
  EXPECT_EQ(config.package_name, "tavoro-desktop-app");
}

// The flag table pairs each flag's name with its actual and expected value, so a failure names the
// flag instead of only showing two booleans.
TEST(Configuration, HasOneMainWindowWithTheShellDefaultsElsewhere) {
  const auto& windows = tavoro::application_config().windows;
  ASSERT_EQ(windows.size(), 1u);
  const tavoro::WindowConfig& main = windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.start_page, "index.html");
  EXPECT_EQ(main.title, "Tavoro Pennaro");
  EXPECT_EQ(main.size.width, 1200);
  EXPECT_EQ(main.size.height, 780);
  ASSERT_TRUE(main.min_size.has_value());
  EXPECT_EQ(main.min_size->width, 900);
  EXPECT_EQ(main.min_size->height, 600);
  EXPECT_FALSE(main.max_size.has_value());
  EXPECT_TRUE(main.centered);
  EXPECT_FALSE(main.prevent_overflow);

  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {
      {"create_at_start", main.create_at_start, true}, {"resizable", main.resizable, true},
      {"maximizable", main.maximizable, true},         {"minimizable", main.minimizable, true},
      {"closable", main.closable, true},               {"focused", main.focused, true},
      {"visible", main.visible, true},                 {"decorated", main.decorated, true},
      {"shadow", main.shadow, true},                   {"shown_in_taskbar", main.shown_in_taskbar, true},
      {"fullscreen", main.fullscreen, false},          {"maximized", main.maximized, false},
      {"transparent", main.transparent, false},        {"always_on_top", main.always_on_top, false},
      {"browser_accelerator_keys", main.browser_accelerator_keys, true},
      {"link_previews", main.link_previews, true},     {"form_autofill", main.form_autofill, true},
      {"javascript", main.javascript, true},           {"zoom_hotkeys", main.zoom_hotkeys, false},
      {"browser_extensions", main.browser_extensions, false},
      {"incognito", main.incognito, false},            {"native_file_drop", main.native_file_drop, true},
  };
  // SCOPED_TRACE tags every failure in this iteration with the flag name, so one run reports each
  // wrong flag.
  for (const auto& flag : flags) {
    SCOPED_TRACE(flag.name);
    EXPECT_EQ(flag.value, flag.expected);
  }
}

TEST(Configuration, HasTheApplicationSecurityBuildAndBundleSettings) {
  const auto& config = tavoro::application_config();
  EXPECT_TRUE(config.app.global_script_object);
  EXPECT_FALSE(config.app.tray_icon);
  EXPECT_FALSE(config.app.private_system_interfaces);
  EXPECT_FALSE(config.security.content_security_policy.has_value());
  EXPECT_FALSE(config.security.freeze_prototypes);
  EXPECT_FALSE(config.security.serve_local_files);
  EXPECT_FALSE(config.security.isolate_page);
  EXPECT_EQ(config.build.front_end_folder, "../web");
  EXPECT_FALSE(config.build.dev_server_url.has_value());
  // The icon list is copied into a vector of string_view so both sides compare element by element,
  // with order and count included, and print readably on failure.
  EXPECT_EQ(std::vector<std::string_view>(config.bundle.icons.begin(), config.bundle.icons.end()),
            (std::vector<std::string_view>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                           "icons/icon.ico", "icons/icon.icns"}));
  EXPECT_TRUE(config.plugin_settings.empty());
}

// A context must carry the package identity, share the asset record it was given and point at the
// compiled capability set.
TEST(Context, CarriesThePackageVersionTheAssetsTheIconsAndTheCapabilities) {
  const tavoro::AssetRecord assets = tavoro::embedded_asset_record();
  const tavoro::ApplicationContext context = tavoro::build_context(assets);
  EXPECT_EQ(context.package.name, "Tavoro Pennaro");
  EXPECT_EQ(context.package.version, (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(context.package.version.text(), "1.0.0");
  EXPECT_EQ(context.package.authors, "");
  EXPECT_EQ(context.package.description, "");
  EXPECT_EQ(context.package.package_name, "tavoro-desktop-app");
  EXPECT_EQ(context.config.identifier, "com.riradozero.tavoropennaro");
  // Equal data() pointers require the context to refer to the very entries the record holds, not
  // to a separate array with equal contents.
  EXPECT_EQ(context.assets.documents.entries.data(), assets.documents.entries.data());
  // Six icons, matching the six image sizes checked in the WindowIcon tests below.
  EXPECT_EQ(context.window_icons.size(), 6u);
  // An address comparison: the context must hold the one compiled capability set object itself.
  EXPECT_EQ(context.capabilities, &tavoro::compiled_capability_set());
}

TEST(SemanticVersion, ParsesValidTexts) {
  const struct {
    std::string_view text;
    SemanticVersion expected;
  } cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.0.0-alpha.1", {1, 0, 0, "alpha.1", ""}},
      {"1.0.0+build.5", {1, 0, 0, "", "build.5"}},
      {"1.2.3-rc-1+001", {1, 2, 3, "rc-1", "001"}},
      {"18446744073709551615.0.0", {18446744073709551615ULL, 0, 0, "", ""}},
  };
  // Each case also checks that text() rebuilds exactly the input, so pre-release and build parts
  // must be kept verbatim, e.g. "1.2.3-rc-1+001" keeps "001" with its leading zeros in the build
  // part.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto version = tavoro::parse_semantic_version(c.text);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, c.expected);
    EXPECT_EQ(version->text(), c.text);
  }
}

TEST(SemanticVersion, RejectsInvalidTexts) {
  // Rejected: too few or too many parts, leading zeros in numbers or numeric pre-release parts, a
  // prefix, an empty pre-release or build, an empty identifier, an underscore, surrounding spaces,
  // a sign, a non-digit and a major one above the 64-bit maximum accepted above.
  for (std::string_view text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.00.0", "v1.0.0", "1.0.0-",
                                "1.0.0+", "1.0.0-a..b", "1.0.0-01", "1.0.0-a_b", " 1.0.0", "1.0.0 ",
                                "1.-1.0", "18446744073709551616.0.0", "1.0.x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(tavoro::parse_semantic_version(text).has_value());
  }
}

// A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type, so
// the big-endian width sits in bytes 16 to 19 and the height in 20 to 23; callers must pass at
// least 20 bytes.
int png_width(std::span<const std::uint8_t> png) {
  return (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
}

TEST(WindowIcon, HasSixSquarePngImagesOfTheirStatedSize) {
  std::vector<int> sizes;
  for (const auto& image : tavoro::window_icon_images()) {
    SCOPED_TRACE(image.size);
    ASSERT_GT(image.png.size(), 24u);
    EXPECT_EQ(png_width(image.png), image.size);
    // Shifting the span by 4 moves bytes 20 to 23, the height, into the place png_width reads.
    EXPECT_EQ(png_width(image.png.subspan(4)), image.size);  // the height follows the width
    sizes.push_back(image.size);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST(WindowIcon, LoadsAtTheSystemSizeOr32AndPicksTheNextImageUp) {
  // A reported size of zero or less loads at 32; a positive one is used as it is, even 1.
  const std::pair<int, int> load_sizes[] = {{0, 32}, {-5, 32}, {1, 1}, {48, 48}, {20, 20}};
  for (const auto& [reported, expected] : load_sizes) {
    SCOPED_TRACE(reported);
    EXPECT_EQ(tavoro::window_icon_size(reported), expected);
  }
  // The chosen image is the smallest at least as large as the size asked for, and the largest
  // image when none is: 33 gives 48 and 512 gives 256.
  const std::pair<int, int> picks[] = {{1, 16}, {16, 16}, {20, 24}, {32, 32}, {33, 48}, {100, 256}, {512, 256}};
  for (const auto& [size, expected] : picks) {
    SCOPED_TRACE(size);
    EXPECT_EQ(tavoro::window_icon_for(size).size, expected);
  }
}

}  // namespace
