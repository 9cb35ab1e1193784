// Small tables the database tests define through the layer.
#pragma once

#include "platform/db/db.h"

namespace platform::db::testing {

// Items: a key, a code unique as written, a name ordered without regard to case,
// and one field of every other kind.
inline TableDef itemDef() {
  return {"Item",
          {{"ID", FieldType::AutoInc},
           {"Code", FieldType::Alpha, 10},
           {"Name", FieldType::Alpha, 20},
           {"Qty", FieldType::Long},
           {"Small", FieldType::Short},
           {"Price", FieldType::Number},
           {"Flag", FieldType::Logical},
           {"Day", FieldType::Date},
           {"At", FieldType::Time},
           {"Photo", FieldType::Blob},
           {"Note", FieldType::Memo}},
          {},
          {{"ByName", {"Name"}, false, true},
           {"ByCode", {"Code"}, true, false},
           {"Qty Name", {"Qty", "Name"}, false, false}}};
}

// Lines of an item (detail of Item through ItemId).
inline TableDef lineDef() {
  return {"Line",
          {{"ID", FieldType::AutoInc}, {"ItemId", FieldType::Long}, {"Text", FieldType::Alpha, 20}},
          {},
          {{"ItemId", {"ItemId"}, false, false}}};
}

// Appends an item; returns its key (0 on failure).
inline int64_t addItem(Table& t, const std::string& code, const std::string& name, int qty) {
  if (!t.append()) return 0;
  const Status written =
      t.setValues({{"Code", Value(code)}, {"Name", Value(name)}, {"Qty", Value(qty)}});
  return t.postOrCancel(written) ? t.lastInsertId() : 0;
}

}  // namespace platform::db::testing
