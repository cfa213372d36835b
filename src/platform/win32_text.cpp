/*
 * Converts between UTF-8 and UTF-16 by calling Windows twice, once for the length and once to fill
 * a string of exactly that size.
 */
#if defined(_WIN32)

#include "platform/win32_text.h"

#include <climits>

namespace vcost::platform::win32 {

namespace {

std::wstring widen_from(UINT code_page, DWORD flags, std::string_view text, bool& ok) {
  ok = true;
  // Empty text succeeds here, because the Windows call reports a zero length as an error.
  if (text.empty()) return {};
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    ok = false;
    return {};
  }
  const int in_len = static_cast<int>(text.size());
  const int n = ::MultiByteToWideChar(code_page, flags, text.data(), in_len, nullptr, 0);
  if (n <= 0) {
    ok = false;
    return {};
  }
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(code_page, flags, text.data(), in_len, out.data(), n);
  return out;
}

}  // namespace

std::wstring widen(std::string_view text) {
  bool ok = false;
  // The strict flag makes invalid UTF-8 fail instead of being replaced: a lone byte 0xE9 clears ok
  // and leads to the code page reading below.
  std::wstring out = widen_from(CP_UTF8, MB_ERR_INVALID_CHARS, text, ok);
  if (ok) return out;
  return widen_from(CP_ACP, 0, text, ok);
}

std::string narrow(std::wstring_view text) {
  // The Windows call takes an int length, so longer text gives an empty string.
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int in_len = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), in_len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), in_len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace vcost::platform::win32

#endif
