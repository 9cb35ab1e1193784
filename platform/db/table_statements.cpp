// The statements of the table cursor: the set as its narrowing defines it, its order,
// the bounds that read a page of keys after or before a row by the index, and the count
// of the rows before one.
#include <algorithm>

#include "platform/db/field_values.h"
#include "platform/db/table_impl.h"

namespace platform::db {

namespace {

using detail::operand;

void appendSql(Sql& into, const Sql& part) {
  into.text += part.text;
  into.params.insert(into.params.end(), part.params.begin(), part.params.end());
}

// Lexicographic bound on leading fields: (f1, f2) >= (v1, v2) and the like. A null
// value leaves its field and those after it unbounded.
void addBound(Sql& sql, const std::vector<std::string>& cols, const std::vector<bool>& ci,
              const std::vector<Value>& vals, size_t i, bool lower) {
  if (i >= vals.size() || vals[i].isNull()) {
    sql.add("1 = 1");
    return;
  }
  const std::string col = operand(cols[i], ci[i]);
  if (i + 1 == vals.size() || vals[i + 1].isNull()) {
    sql.add(col + (lower ? " >= " : " <= "));
    sql.bind(vals[i]);
    return;
  }
  sql.add("(" + col + (lower ? " > " : " < "));
  sql.bind(vals[i]);
  sql.add(" OR (" + col + " = ");
  sql.bind(vals[i]);
  sql.add(" AND ");
  addBound(sql, cols, ci, vals, i + 1, lower);
  sql.add("))");
}

// Rows whose key columns from i on come after (before) key[i..] in the set's order:
// empty values first, the first `nullable` columns being index fields that may be empty.
struct KeyOrder {
  std::vector<std::string> cols;
  std::vector<bool> ci;
  size_t nullable;
};

void addKeyRest(Sql& sql, const KeyOrder& o, const std::vector<Value>& key, size_t i, bool after,
                bool inclusive) {
  if (i >= key.size() || i >= o.cols.size()) {
    sql.add(inclusive ? "1 = 1" : "1 = 0");
    return;
  }
  const std::string& raw = o.cols[i];
  const std::string col = operand(raw, o.ci[i]);
  if (i < o.nullable && key[i].isNull()) {
    sql.add(after ? "(" + raw + " IS NOT NULL OR " : "(" + raw + " IS NULL AND ");
    addKeyRest(sql, o, key, i + 1, after, inclusive);
    sql.add(")");
    return;
  }
  sql.add("(");
  if (!after && i < o.nullable) sql.add(raw + " IS NULL OR ");
  sql.add(col + (after ? " > " : " < "));
  sql.bind(key[i]);
  sql.add(" OR (" + col + " = ");
  sql.bind(key[i]);
  sql.add(" AND ");
  addKeyRest(sql, o, key, i + 1, after, inclusive);
  sql.add("))");
}

void addCondition(Sql& sql, const TableDef& def, const Condition& c) {
  using Op = Condition::Op;
  const FieldDef* f = def.field(c.field);
  const std::string column = quoteIdentifier(c.field);
  const std::string col = operand(column, c.caseInsensitive && f && isTextType(f->type));
  if (c.op == Op::IsNull || (c.op == Op::Equal && c.value.isNull())) {
    sql.add(column + " IS NULL");
  } else if (c.op == Op::NotNull || (c.op == Op::NotEqual && c.value.isNull())) {
    sql.add(column + " IS NOT NULL");
  } else if (c.op == Op::NotEqual) {
    sql.add("(" + column + " IS NULL OR " + col + " <> ");
    sql.bind(c.value);
    sql.add(")");
  } else if (c.value.isNull()) {
    sql.add("1 = 0");  // no value is smaller or greater than an empty one
  } else {
    static const char* const kOps[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
    sql.add(col + kOps[static_cast<int>(c.op)]);
    sql.bind(c.value);
  }
}

}  // namespace

Status Table::Impl::addIndexBound(const Table& t, Sql& sql, const std::vector<Value>& values,
                                  bool lower) {
  // The bound compares as the index fields it stands for.
  Status s;
  std::vector<Value> bound;
  for (size_t i = 0; i < values.size() && i < t.orderFields_.size() && s; ++i)
    bound.push_back(toFieldValue(*t.def_.field(t.orderFields_[i]), values[i], &s));
  if (!s) return s;
  std::vector<std::string> cols;
  for (const auto& f : t.orderFields_) cols.push_back(quoteIdentifier(f));
  addBound(sql, cols, t.orderCaseInsensitive_, bound, 0, lower);
  return {};
}

std::vector<Value> Table::Impl::linkValues(const Table& t) {
  std::vector<Value> values;
  if (!t.master_ || masterOnNoRecord(t)) return values;
  values.reserve(t.impl_->masterFields.size());
  for (const std::string& f : t.impl_->masterFields) values.push_back(t.master_->value(f));
  return values;
}

Status Table::Impl::selectFromSet(const Table& t, const std::vector<std::string>& columns,
                                  Sql& sql) {
  const Impl& m = *t.impl_;
  sql.add("SELECT ");
  for (size_t i = 0; i < columns.size(); ++i) sql.add((i ? ", " : "") + columns[i]);
  sql.add(" FROM " + m.table + " WHERE 1 = 1");
  for (const Condition& c : m.filter) {
    sql.add(" AND ");
    addCondition(sql, t.def_, c);
  }
  if (m.hasRange) {
    sql.add(" AND ");
    Status s = addIndexBound(t, sql, m.rangeStart, true);
    if (s) {
      sql.add(" AND ");
      s = addIndexBound(t, sql, m.rangeEnd, false);
    }
    if (!s) return s;
  }
  if (const Table* master = t.master_) {
    if (masterOnNoRecord(t)) {
      sql.add(" AND 1 = 0");
      return {};
    }
    for (size_t i = 0; i < m.detailFields.size(); ++i) {
      const int di = t.fieldIndex(m.detailFields[i]);
      if (di < 0)
        return {ErrorCode::NoSuchField, t.def_.name + " has no field " + m.detailFields[i]};
      const FieldDef& f = t.def_.fields[static_cast<size_t>(di)];
      Status s;
      const Value v = toFieldValue(f, master->value(m.masterFields[i]), &s);
      sql.add(" AND " + quoteIdentifier(f.name));
      if (!s) {
        sql.add(" IS NULL AND 1 = 0");
      } else if (v.isNull()) {
        sql.add(" IS NULL");
      } else {
        sql.add(" = ");
        sql.bind(v);
      }
    }
  }
  return {};
}

std::string Table::Impl::orderBy(const Table& t, bool reverse) {
  // Empty values come first, as in the old indexes; the row identity breaks ties. The
  // primary key holds no empty values: its order says nothing of them, so that
  // PostgreSQL reads it from the key's own index instead of sorting the whole table.
  const bool primaryKey = t.orderFields_ == t.def_.primaryKey;
  const char* const ascending = primaryKey ? ", " : " NULLS FIRST, ";
  const char* const descending = primaryKey ? " DESC, " : " DESC NULLS LAST, ";
  std::string sql = " ORDER BY ";
  for (size_t i = 0; i < t.orderFields_.size(); ++i)
    sql += operand(quoteIdentifier(t.orderFields_[i]), t.orderCaseInsensitive_[i]) +
           (reverse ? descending : ascending);
  const auto& id = t.impl_->identity.select;
  for (size_t i = 0; i < id.size(); ++i) sql += (i ? ", " : "") + id[i] + (reverse ? " DESC" : "");
  return sql;
}

std::vector<std::string> Table::Impl::keyColumns(const Table& t) {
  std::vector<std::string> cols;
  for (const auto& f : t.orderFields_) cols.push_back(quoteIdentifier(f));
  for (const auto& c : t.impl_->identity.select) cols.push_back(c);
  return cols;
}

std::vector<std::string> Table::Impl::fieldColumns(const Table& t) {
  std::vector<std::string> cols;
  for (const auto& f : t.def_.fields) cols.push_back(quoteIdentifier(f.name));
  return cols;
}

std::vector<Sql> Table::Impl::keyBound(const Table& t, const std::vector<Value>& key, bool after,
                                       bool inclusive) {
  KeyOrder o{keyColumns(t), t.orderCaseInsensitive_, t.orderFields_.size()};
  o.ci.resize(o.cols.size(), false);
  std::vector<Sql> arms(1);
  if (o.nullable == 0 || key.empty()) {
    addKeyRest(arms[0], o, key, 0, after, inclusive);
    return arms;
  }
  // The leading field bounds the range the index is read over; its empty values are
  // an arm of their own, as a bound "x <= v" leaves them out.
  const std::string& raw = o.cols[0];
  const std::string col = operand(raw, o.ci[0]);
  Sql& first = arms[0];
  if (key[0].isNull()) {
    first.add(raw + " IS NULL AND ");
    addKeyRest(first, o, key, 1, after, inclusive);
    if (after) arms.emplace_back().add(raw + " IS NOT NULL");
    return arms;
  }
  first.add(col + (after ? " >= " : " <= "));
  first.bind(key[0]);
  first.add(" AND (" + col + (after ? " > " : " < "));
  first.bind(key[0]);
  first.add(" OR (" + col + " = ");
  first.bind(key[0]);
  first.add(" AND ");
  addKeyRest(first, o, key, 1, after, inclusive);
  first.add("))");
  if (!after) arms.emplace_back().add(raw + " IS NULL");
  return arms;
}

Status Table::Impl::fetchKeys(const Table& t, const std::vector<Value>* anchor, bool after,
                              bool inclusive, int limit, KeyList* out) {
  const std::vector<std::string> cols = keyColumns(t);
  *out = KeyList(cols.size());
  // Known to be empty: no statement (a chain of details follows every move of its master).
  if (limit <= 0 || masterOnNoRecord(t)) return {};
  std::vector<Sql> arms;
  if (anchor) {
    arms = keyBound(t, *anchor, after, inclusive);
  } else {
    arms.emplace_back().add("1 = 1");
  }
  for (const Sql& arm : arms) {
    const int want = limit - static_cast<int>(out->size());
    if (want <= 0) break;
    Sql sql;
    Status s = selectFromSet(t, cols, sql);
    if (!s) return s;
    sql.add(" AND ");
    appendSql(sql, arm);
    sql.add(orderBy(t, !after) + " LIMIT " + std::to_string(want));
    std::vector<Value> cells;
    s = t.db_.backend()->runCells(sql.text, sql.params, &cells);
    if (!s) return s;
    out->append(KeyList(cols.size(), std::move(cells)));
  }
  return {};
}

Status Table::Impl::countBefore(const Table& t, const std::vector<Value>& key, int* count) {
  *count = 0;
  if (masterOnNoRecord(t)) return {};
  Sql sql;
  sql.add("SELECT ");
  const std::vector<Sql> arms = keyBound(t, key, false, false);
  for (size_t i = 0; i < arms.size(); ++i) {
    sql.add(i ? " + (" : "(");
    Status s = selectFromSet(t, {"COUNT(*)"}, sql);
    if (!s) return s;
    sql.add(" AND ");
    appendSql(sql, arms[i]);
    sql.add(")");
  }
  ResultSet rs;
  const Status s = t.db_.backend()->run(sql.text, sql.params, &rs, nullptr);
  if (s && !rs.rows.empty() && !rs.rows[0].empty()) *count = rs.rows[0][0].asInt();
  return s;
}

bool Table::Impl::setStatement(const Table& t, Sql* sql) {
  *sql = {};
  if (!selectFromSet(t, {"1"}, *sql)) return false;
  sql->add(orderBy(t));
  return true;
}

bool Table::Impl::masterOnNoRecord(const Table& t) {
  const Table* master = t.master_;
  return master && !(master->isOpen() &&
                     (master->state_ == State::Insert || !master->impl_->currentId.empty()));
}

}  // namespace platform::db
