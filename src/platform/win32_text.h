// Text conversions between the UTF-8 used everywhere inside vcost_mx and the
// UTF-16 of the Windows interfaces. Windows builds only.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <string>
#include <string_view>

namespace vcost::platform::win32 {

// UTF-8 text as UTF-16. Text that is not valid UTF-8 (a name typed in a
// control file saved in the system's code page) is read in that code page
// instead, so that the file it names still opens.
std::wstring widen(std::string_view text);

// UTF-16 text as UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view text);

}  // namespace vcost::platform::win32

#endif
