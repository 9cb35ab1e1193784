// The C library's numbers stay in the "C" locale whatever the user's language: the files
// other programs read (workbooks, matrices, ini files) want a point. The decimal separator
// the user reads and types (platform::systemDecimalSeparator) comes from the toolkit's
// locale instead.
#pragma once

namespace platform {

// Both programs call this once the application object has taken the user's locale (it
// sets the C library's from the environment), and again after changing Qt's default.
void keepNumbersInCLocale();
// The separator systemDecimalSeparator gives; 0 gives it back to the C library's locale.
void setUserDecimalSeparator(char separator);

}  // namespace platform
