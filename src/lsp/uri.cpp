/*
 * Converts between file URIs and paths, and derives file names and lookup keys from them. Going to
 * a path, a URI is split at its delimiters first and decoded afterwards, so an escaped delimiter
 * stays part of the name it stands in. Going to a URI, slashes are settled first and the pieces
 * then escaped byte by byte. The path style decides how hosts, drives and backslashes are treated,
 * and no function keeps state between calls.
 */
#include "lsp/uri.h"

#include <algorithm>

#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost::lsp {

namespace {

int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes the byte XX; a "%" not followed by two hex digits stays.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The length test comes first, so a "%4" at the very end is copied as it stands and nothing
    // past the end is read.
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      // Stepping over both digits means decoded bytes are not decoded again: "%2541" gives "%41",
      // not "A".
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

void percent_encode(std::string_view s, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : s) {
    if (is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out.push_back(c);
    } else {
      // A plain char may be signed, and a byte above 127 would then give a negative index into
      // kHex. As unsigned, the byte 0xE9 gives the digits at 14 and 9, "%E9".
      const auto b = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
}

// The scheme of a URI (letters, digits, "+-." after a letter, then ":"), or
// empty when it has none.
std::string_view uri_scheme(std::string_view uri) {
  if (uri.empty() || !is_ascii_letter(uri[0])) return {};
  for (std::size_t i = 1; i < uri.size(); ++i) {
    const char c = uri[i];
    if (c == ':') return uri.substr(0, i);
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

// The URI without its query and fragment.
std::string_view without_query(std::string_view uri) { return uri.substr(0, uri.find_first_of("?#")); }

}  // namespace

std::optional<std::string> file_uri_to_path(std::string_view uri, PathStyle style) {
  const std::string_view scheme = uri_scheme(uri);
  if (!equal_ignoring_case(scheme, "file")) return std::nullopt;
  // The query is cut off before decoding, so a "%3F" in a file name survives as a question mark.
  std::string_view rest = without_query(uri.substr(scheme.size() + 1));
  std::string_view authority;
  if (starts_with(rest, "//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    authority = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  std::string path = percent_decode(rest);
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  const std::string host = percent_decode(authority);
  const bool local = host.empty() || equal_ignoring_case(host, "localhost");
  if (style == PathStyle::posix) {
    if (!local || path[0] != '/') return std::nullopt;
    return path;
  }
  if (!local) {
    // A host decoded from "a%2Fb" would move the border between server and share, so separators in
    // it are refused.
    if (host.find_first_of("/\\") != std::string::npos || host.find('\0') != std::string::npos) return std::nullopt;
    return "//" + host + path;
  }
  // "/c:/Users" names the drive; the slash before it is the URI's, not the path's.
  if (path[0] == '/' && starts_with_drive(std::string_view(path).substr(1))) path.erase(0, 1);
  if (!starts_with_drive(path) && path[0] != '/') return std::nullopt;
  return path;
}

std::string path_to_file_uri(std::string_view path, PathStyle style) {
  std::string out = "file://";
  if (style == PathStyle::posix) {
    // Without this slash the first segment of "a/b" would be read as the URI's host.
    if (path.empty() || path[0] != '/') out.push_back('/');
    percent_encode(path, out);
    return out;
  }
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string_view v = p;
  if (starts_with(v, "//")) {
    // A UNC name: the server is the URI's host.
    v.remove_prefix(2);
    const std::size_t slash = v.find('/');
    percent_encode(v.substr(0, slash), out);
    if (slash != std::string_view::npos) percent_encode(v.substr(slash), out);
    return out;
  }
  // This slash ends the empty host. A drive path keeps its own slash after the colon, while a
  // rooted path without a drive drops its first one, so none is doubled.
  out.push_back('/');
  if (starts_with_drive(v)) {
    out.push_back(lower_ascii(v[0]));
    out += "%3A";
    v.remove_prefix(2);
  } else if (!v.empty() && v[0] == '/') {
    v.remove_prefix(1);
  }
  percent_encode(v, out);
  return out;
}

// The last slash is sought before decoding, so a "%2F" does not split the name. A URI without
// slashes loses only its scheme: "untitled:Case-1" gives "Case-1".
std::string uri_file_name(std::string_view uri) {
  std::string_view p = without_query(uri);
  const std::size_t slash = p.find_last_of('/');
  if (slash != std::string_view::npos) {
    p.remove_prefix(slash + 1);
  } else {
    p.remove_prefix(uri_scheme(p).empty() ? 0 : uri_scheme(p).size() + 1);
  }
  return percent_decode(p);
}

// Both the storing and the looking up of a path must use this key with the same style, or one file
// spelt two ways on Windows is missed.
std::string path_key(std::string_view path, PathStyle style) {
  std::string key(path);
  if (style == PathStyle::windows) {
    std::replace(key.begin(), key.end(), '\\', '/');
    to_lower_ascii(key);
  }
  return key;
}

}  // namespace vcost::lsp
