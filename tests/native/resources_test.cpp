// Reads back the compiled Windows resources (.res) that the resource compiler made from our script.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>

#include "test_files.h"

namespace {

// The standard numeric resource types: icon, icon group, version information and manifest.
constexpr std::uint16_t kIcon = 3, kIconGroup = 14, kVersion = 16, kManifest = 24;

// One resource with its numeric type and name and a copy of its data bytes.
struct Resource {
  std::uint16_t type;
  std::uint16_t name;
  std::vector<std::uint8_t> data;
};

// Little-endian; the top byte is widened to 32 bits first so the shift by 24 cannot land in the
// sign bit of an int.
std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Every resource of the file; types and names must be numbers, as ours all are.
std::vector<Resource> read_resources(const std::vector<std::uint8_t>& file) {
  std::vector<Resource> resources;
  for (std::size_t at = 0; at < file.size();) {
    // Each record header starts with the data size and then the header size, which together locate
    // the data and the next record.
    const std::uint32_t data_size = read32(file, at), header_size = read32(file, at + 4);
    // 0xFFFF marks a numeric type or name, whose number follows in the next two bytes, read at
    // offsets 10 and 14.
    EXPECT_EQ(read16(file, at + 8), 0xFFFF) << "type given by name";
    EXPECT_EQ(read16(file, at + 12), 0xFFFF) << "resource given by name";
    const std::size_t data_at = at + header_size;
    // Records with no data, such as the empty record a .res file opens with, are passed over.
    if (data_size > 0)
      resources.push_back({read16(file, at + 10), read16(file, at + 14),
                           {file.begin() + data_at, file.begin() + data_at + data_size}});
    // Records start on 4-byte boundaries: data at 32 with 5 bytes ends at 37, so the next record
    // begins at 40.
    at = (data_at + data_size + 3) / 4 * 4;
  }
  return resources;
}

// SetUp parses the file before each test and groups resources by type; the map keeps types in
// ascending order, which the type list test relies on.
class CompiledResources : public testing::Test {
 protected:
  void SetUp() override {
    for (Resource& resource : read_resources(read_bytes(COMPILED_RESOURCES)))
      by_type[resource.type].push_back(std::move(resource));
  }
  // A linear search within one type; by_type[type] adds an empty list for an absent type, so the
  // result is then null.
  const Resource* find(std::uint16_t type, std::uint16_t name) {
    for (const Resource& resource : by_type[type])
      if (resource.name == name) return &resource;
    return nullptr;
  }
  std::map<std::uint16_t, std::vector<Resource>> by_type;
};

TEST_F(CompiledResources, HoldOnlyIconsVersionAndManifest) {
  std::vector<std::uint16_t> types;
  for (const auto& [type, _] : by_type) types.push_back(type);
  EXPECT_EQ(types, (std::vector<std::uint16_t>{kIcon, kIconGroup, kVersion, kManifest}));
}

TEST_F(CompiledResources, IconGroup32512HoldsSixPngImagesFrom16To256) {
  ASSERT_EQ(by_type[kIconGroup].size(), 1u);
  const Resource* group = find(kIconGroup, 32512);
  ASSERT_NE(group, nullptr);
  const auto& dir = group->data;
  // The icon group header is 6 bytes: reserved, resource type and image count, each 16 bits.
  ASSERT_GE(dir.size(), 6u);
  EXPECT_EQ(read16(dir, 2), 1);  // icons, not cursors
  ASSERT_EQ(read16(dir, 4), 6);
  // Six entries of 14 bytes follow the header: width, height, colour count, reserved, planes, bit
  // count, data size and the image's icon resource name.
  ASSERT_EQ(dir.size(), 6u + 6 * 14);

  std::vector<int> sizes;
  for (int i = 0; i < 6; ++i) {
    const std::size_t entry = 6 + 14 * i;
    // One byte cannot hold 256, so a width or height of 0 stands for 256.
    const int width = dir[entry] == 0 ? 256 : dir[entry], height = dir[entry + 1] == 0 ? 256 : dir[entry + 1];
    SCOPED_TRACE(width);
    EXPECT_EQ(width, height);
    EXPECT_EQ(read16(dir, entry + 6), 32);  // bits per pixel
    const Resource* image = find(kIcon, read16(dir, entry + 12));
    ASSERT_NE(image, nullptr);
    // The data size written in the group entry must match the icon resource it names.
    EXPECT_EQ(image->data.size(), read32(dir, entry + 8));
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(image->data.size(), 24u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), image->data.begin()));
    // Only the low two bytes of the big-endian IHDR width are read, which covers every size up to
    // 256.
    EXPECT_EQ(image->data[19] | image->data[18] << 8, width);  // IHDR width
    sizes.push_back(width);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

std::vector<std::uint8_t> utf16(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  // Each character becomes its byte followed by a zero byte, then a two-byte terminator: "ab"
  // gives 61 00 62 00 00 00.
  for (char c : text) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

TEST_F(CompiledResources, VersionInformationNamesTheProgramAndItsVersion) {
  const Resource* version = find(kVersion, 1);
  ASSERT_NE(version, nullptr);
  const auto& data = version->data;
  // The fixed version block's signature, 0xFEEF04BD, stored little-endian.
  const std::vector<std::uint8_t> signature{0xBD, 0x04, 0xEF, 0xFE};
  const auto fixed = std::search(data.begin(), data.end(), signature.begin(), signature.end());
  ASSERT_NE(fixed, data.end());
  const std::size_t at = fixed - data.begin();
  // The high 16 bits hold the first version number and the low 16 bits the second, so 1.0 is
  // 0x00010000.
  EXPECT_EQ(read32(data, at + 8), 0x00010000u);   // file version 1.0
  EXPECT_EQ(read32(data, at + 12), 0x00000000u);  // .0.0
  EXPECT_EQ(read32(data, at + 16), 0x00010000u);  // product version 1.0
  EXPECT_EQ(read32(data, at + 20), 0x00000000u);  // .0.0
  EXPECT_EQ(read32(data, at + 32), 0x00040004u);  // Windows NT, 32-bit
  EXPECT_EQ(read32(data, at + 36), 1u);           // an application

  // The string table for language 0 and code page 1200, its strings in order, and the translation.
  auto from = data.begin();
  for (std::string_view text : {"StringFileInfo", "000004b0", "CompanyName", "riradozero",
                                "FileDescription", "Tavoro Pennaro", "FileVersion", "1.0.0",
                                "ProductName", "Tavoro Pennaro", "ProductVersion", "1.0.0",
                                "VarFileInfo", "Translation"}) {
    SCOPED_TRACE(text);
    const auto wanted = utf16(text);
    // Each search starts after the previous match, so the strings must appear in this order and
    // each key must precede its value.
    from = std::search(from, data.end(), wanted.begin(), wanted.end());
    ASSERT_NE(from, data.end());
  }
  // The translation is the block's last 4 bytes: language 0, then code page 0x04B0 (1200), each
  // stored little-endian.
  const std::vector<std::uint8_t> translation{0x00, 0x00, 0xB0, 0x04};
  EXPECT_TRUE(std::equal(translation.begin(), translation.end(), data.end() - 4));
}

TEST_F(CompiledResources, ManifestAsksForCommonControls6AndNothingElse) {
  const Resource* manifest = find(kManifest, 1);
  ASSERT_NE(manifest, nullptr);
  // The compiled manifest must equal the manifest file byte for byte.
  EXPECT_EQ(manifest->data, read_bytes(MANIFEST));
  const std::string text(manifest->data.begin(), manifest->data.end());
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
  EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_EQ(text.find("requestedExecutionLevel"), std::string::npos);
  EXPECT_EQ(text.find("dpiAware"), std::string::npos);
}

}  // namespace
