/*
 * Language choice, dialog wording, accept-list filters and temporary download names for the file
 * dialogs, all worked out on plain strings. Case folding is ASCII-only, so UTF-8 bytes pass
 * through untouched. dialog_language and accept_filter lower-case before they compare, so "ES" and
 * ".JSON" match like "es" and ".json". The Language that dialog_language picks is what selects the
 * words, the filter name and the failure message.
 */
#include "shell/file_dialog_rules.h"

namespace shell {
namespace {

constexpr DialogWords kSpanish{
    .save_title = "Guardar archivo",
    .open_title = "Abrir archivo",
    .save_button = "_Guardar",
    .open_button = "_Abrir",
    .cancel_button = "_Cancelar",
    .close_button = "_Cerrar",
    .all_files = "Todos los archivos",
    .save_failed_title = "No se pudo guardar",
};

constexpr DialogWords kEnglish{
    .save_title = "Save File",
    .open_title = "Open File",
    .save_button = "_Save",
    .open_button = "_Open",
    .cancel_button = "_Cancel",
    .close_button = "_Close",
    .all_files = "All files",
    .save_failed_title = "Could not save",
};

// ASCII-only and independent of the locale: any other byte, including each byte of a UTF-8
// character, comes back unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "es-MX", "es_ES.UTF-8" and "ES" all give "es".
std::string primary_language(std::string_view tag) {
  std::string language;
  for (char c : tag) {
    // Stops at the first separator. An empty tag gives "", which dialog_language treats as neither
    // language.
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    language += lower(c);
  }
  return language;
}

std::string_view trim_ascii_space(std::string_view text) {
  constexpr std::string_view space = " \t\n\f\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  // Some non-space character exists here, so find_last_not_of cannot fail.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A file-name pattern that matches the extension in any case and takes every other character
// literally.
std::string extension_pattern(std::string_view extension) {
  std::string pattern = "*";
  for (char c : extension) {
    // Only letters differ between the two cases, and each letter becomes a two-case bracket.
    if (lower(c) != upper(c)) {
      pattern += {'[', lower(c), upper(c), ']'};
    } else if (c == '*' || c == '?' || c == '[') {
      pattern += {'[', c, ']'};
    } else {
      pattern += c;
    }
  }
  return pattern;
}

bool is_media_type(std::string_view token) {
  const std::size_t slash = token.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < token.size() &&
         token.find('/', slash + 1) == std::string_view::npos;
}

}  // namespace

Language dialog_language(std::string_view page_language, std::span<const std::string> system_languages) {
  const std::string page = primary_language(page_language);
  if (page == "es") return Language::spanish;
  if (page == "en") return Language::english;
  // Only the first system language counts, so "C" or an empty list gives English.
  if (!system_languages.empty() && primary_language(system_languages.front()) == "es") return Language::spanish;
  return Language::english;
}

const DialogWords& dialog_words(Language language) { return language == Language::spanish ? kSpanish : kEnglish; }

std::string save_failed_message(Language language, std::string_view file_name) {
  const std::string name(file_name);
  return language == Language::spanish ? "No se pudo guardar «" + name + "»." : "“" + name + "” could not be saved.";
}

AcceptFilter accept_filter(std::string_view accept) {
  AcceptFilter filter;
  while (!accept.empty()) {
    const std::size_t comma = accept.find(',');
    std::string token;
    // Each comma-separated piece is trimmed and lower-cased, so " .CSV " is the same kind as
    // ".csv". Empty pieces fail both tests below and are skipped.
    for (char c : trim_ascii_space(accept.substr(0, comma))) token += lower(c);
    // The last piece, with no comma after it, empties the list and ends the loop.
    accept = comma == std::string_view::npos ? std::string_view{} : accept.substr(comma + 1);

    // Anything else (a bare word, a stray dot) is not a kind a file input accepts.
    if (token.size() > 1 && token.front() == '.') {
      filter.patterns.push_back(extension_pattern(token));
    } else if (is_media_type(token)) {
      filter.media_types.push_back(token);
    } else {
      continue;
    }
    // kinds keeps the order of the accepted tokens, duplicates included: ".csv,text/csv" gives
    // ".csv, text/csv".
    if (!filter.kinds.empty()) filter.kinds += ", ";
    filter.kinds += token;
  }
  return filter;
}

std::string filter_name(Language language, const AcceptFilter& filter) {
  return language == Language::spanish ? "Archivos " + filter.kinds : filter.kinds + " files";
}

std::string temporary_name_template(std::string_view target_name) {
  constexpr std::string_view prefix = ".";
  constexpr std::string_view suffix = ".XXXXXX.part";
  // The target keeps at most 255 - 1 - 12 = 242 bytes, so prefix, name and suffix together fit in
  // 255.
  std::size_t length = std::min(target_name.size(), kMaxFileNameBytes - prefix.size() - suffix.size());
  // Never cut a character in two: step back over UTF-8 continuation bytes.
  while (length > 0 && length < target_name.size() &&
         (static_cast<unsigned char>(target_name[length]) & 0xC0) == 0x80) {
    --length;
  }
  return std::string(prefix) + std::string(target_name.substr(0, length)) + std::string(suffix);
}

}  // namespace shell
