#pragma once
#include <string_view>

namespace tavoro {

// The page's fixed origin. IndexedDB belongs to it, so it never changes from build to build.
inline constexpr std::string_view kPageScheme = "tavoro";
inline constexpr std::string_view kPageOrigin = "tavoro://localhost";

}  // namespace tavoro
