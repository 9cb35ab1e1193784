// Values on their way into and out of a field of a given type. Internal to the layer.
#pragma once

#include "platform/db/status.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace platform::db {

// The value as the field holds it: converted to the field's type, texts cut to an
// Alpha field's width, empty texts and blobs as null (the old tables stored no empty
// value). A value the type cannot hold gives BadValue.
Value toFieldValue(const FieldDef& field, const Value& v, Status* status);

// A stored value read back in the kind of the field's type.
Value fromStoredValue(FieldType type, Value raw);

// The first `maxChars` characters of a UTF-8 text.
std::string cutToChars(const std::string& text, size_t maxChars);

bool isTextType(FieldType t);

}  // namespace platform::db
