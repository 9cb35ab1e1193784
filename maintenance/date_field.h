// A date typed in a masked field ("99/99/9999") read in the order of the system's short
// date format: day, month and year as its letters place them.
#pragma once

#include <QDate>
#include <optional>
#include <string>

namespace harvel {

// Nothing when the text holds no such date ("31/02/2009", "  /  /    ").
std::optional<QDate> readDateField(const std::string& text, const std::string& shortDateFormat);

}  // namespace harvel
