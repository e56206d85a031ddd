#pragma once
// The shell's own page scripts, put into the page before any of the page's scripts. Their sources
// are the .js files under scripts/, compiled in as text by the build.

namespace shell {

// Creates the host's global object `pennaroHost` with its application section.
extern const char* const kHostObjectScript;
// Carries the host object's calls to the host; runs in the shell's own script world.
extern const char* const kHostRelayScript;
// Adds the URL-opener section to the host's global object, where that object exists.
extern const char* const kUrlOpenerScript;
// Sends links that ask for a new window to the URL opener.
extern const char* const kLinkClickScript;

}  // namespace shell
