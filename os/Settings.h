#pragma once
// The user's choices, kept between runs.

#include <string>

#include "base/Outcome.h"

namespace os {

// A choice of the user's, kept for the program's next run: a value by its key
// (letters, digits and dots), empty when none was kept or it cannot be read.
// Kept for each user: a small text file in the user's configuration folder,
// or the registry under HKEY_CURRENT_USER\Software\mockshot on Windows.
std::string readSetting(const std::string& key);
base::Done writeSetting(const std::string& key, const std::string& value);

}  // namespace os
