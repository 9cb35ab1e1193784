/*
 * Joins a failure's label, identifying value and reason into one text.
 */
#include "maintenance/import/import_lines.h"

namespace harvel {

std::string failureLine(const std::string& what, const std::string& id, const std::string& reason) {
  return what + " : " + id + "\r" + reason;
}

}  // namespace harvel
