#pragma once
// Writes every download of the web view into a folder the test chose, one numbered folder each:
// "<n>.part" while it runs, renamed to "<n>" when it has finished, or to "<n>.failed". A renamed
// folder appears at once and whole, so the test never reads a file half written.
#include <webkit2/webkit2.h>

#include <string>

namespace testhost {

void write_downloads_to(WebKitWebContext* context, std::string folder);

}  // namespace testhost
