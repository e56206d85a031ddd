#pragma once
// The plain rules behind the program's file dialogs: the language they speak and their words, the
// filter that a file input's accept list makes, and the name of the temporary file a download is
// written to before it takes its target's place. No GTK here, so that each rule is tested alone.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class Language { spanish, english };

// The page's language (its document's lang, e.g. "es" or "en-GB") when it is Spanish or English;
// otherwise the first of the system's language names as GLib lists them (e.g. "es_ES.UTF-8",
// "C"): Spanish for a Spanish one, English for any other.
Language dialog_language(std::string_view page_language, std::span<const std::string> system_languages);

struct DialogWords {
  const char* save_title;
  const char* open_title;
  const char* save_button;  // GTK mnemonics: "_" marks the access key
  const char* open_button;
  const char* cancel_button;
  const char* close_button;
  const char* all_files;
  const char* save_failed_title;
};

const DialogWords& dialog_words(Language language);

// The first line of the message that reports a file that could not be saved.
std::string save_failed_message(Language language, std::string_view file_name);

// What an accept list such as ".json" or ".csv,text/csv" lets the open dialog show.
struct AcceptFilter {
  std::vector<std::string> patterns;     // ".json" gives "*.[jJ][sS][oO][nN]": any case matches
  std::vector<std::string> media_types;  // "text/csv", "image/*"
  std::string kinds;                     // the accepted kinds as the filter's name lists them

  [[nodiscard]] bool empty() const { return patterns.empty() && media_types.empty(); }
};

AcceptFilter accept_filter(std::string_view accept);

// The name of the filter that shows only the accepted kinds.
std::string filter_name(Language language, const AcceptFilter& filter);

// The longest name a folder entry may have, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The template (for g_mkstemp, which fills in the last "XXXXXX") of the hidden file beside the
// target that a download is written to: "." + target name + ".XXXXXX.part". The target name is
// shortened on a UTF-8 character boundary so that the whole stays within kMaxFileNameBytes.
std::string temporary_name_template(std::string_view target_name);

}  // namespace shell
