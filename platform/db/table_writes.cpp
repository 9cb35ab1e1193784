// Writing through the table cursor: the record buffer's fields, edits and inserts
// posted, and deletes with their hook, each inside the caller's transaction when one is
// open.
#include <algorithm>
#include <optional>

#include "platform/db/field_values.h"
#include "platform/db/table_impl.h"

namespace platform::db {

using detail::concat;
using detail::notOpen;

// Runs f, which issues the statements, and returns its status. With no transaction open, f runs on
// its own. Inside a caller's transaction it gets a nested one, committed only when f succeeds, so
// a failed f is not committed along with the rest of the caller's work.
template <class F>
Status Table::Impl::write(Table& t, F&& f) {
  t.db_.noteWrite();
  if (t.db_.transactionDepth() == 0) return f();
  Transaction tx(t.db_);
  if (!tx.status()) return tx.status();
  const Status s = f();
  return s ? tx.commit() : s;
}

// ---------------------------------------------------------------- editing

Status Table::setField(int pos, const Value& v) {
  // append relies on this check: it sets state_ to Insert before it fills in the master's key
  // through here.
  if (state_ != State::Edit && state_ != State::Insert)
    return note({ErrorCode::WrongState, def_.name + " is not being edited or inserted"});
  // pos indexes def_.fields, record_ and changed_ alike and is not checked here, so the caller
  // must pass a valid field position.
  const FieldDef& f = def_.fields[static_cast<size_t>(pos)];
  // An insert may still bring its own number for such a field; post then calls
  // afterExplicitAutoInc.
  if (f.type == FieldType::AutoInc && state_ == State::Edit)
    return note({ErrorCode::WrongState, f.name + " is given by the database"});
  Status s;
  Value stored = toFieldValue(f, v, &s);
  // A value that does not convert leaves record_ and changed_ as they were.
  if (!s) return note(s);
  record_[static_cast<size_t>(pos)] = std::move(stored);
  // Marked even when the new value equals the old one; post builds its column list from these
  // marks alone.
  changed_[static_cast<size_t>(pos)] = true;
  notify(Change::Field, pos);
  return note({});
}

// Stops at the first field that is refused; the fields set before it keep their new values in the
// buffer.
Status Table::setValues(std::initializer_list<std::pair<std::string_view, Value>> values) {
  for (const auto& [name, v] : values) {
    Status s = setValue(name, v);
    if (!s) return s;
  }
  return {};
}

Status Table::edit() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  // A second call keeps the buffer and the changes already made in it.
  if (state_ == State::Edit || state_ == State::Insert) return note({});
  if (impl_->currentId.empty()) return note({ErrorCode::NoRecord, def_.name + " has no record"});
  if (guardedEdits_) {
    // The edit starts from the row as stored now, not as this cursor last read it.
    std::optional<std::vector<Value>> stored;
    const Status s = readStoredRow(false, &stored);
    if (!s) return note(s);
    if (!stored) return note({ErrorCode::NoRecord, "the record was deleted by another user"});
    // Listeners are told only when the stored row differs from the one shown. record_ takes a
    // copy, as the row itself is moved into readForEdit_, the state that post later compares with.
    if (*stored != record_) {
      record_ = *stored;
      notify(Change::Record);
    }
    readForEdit_ = std::move(*stored);
  }
  state_ = State::Edit;
  // The marks must start clear, or post would also write fields touched in an earlier edit.
  std::fill(changed_.begin(), changed_.end(), false);
  return note({});
}

// An early check without a lock, so its answer can be outdated by the time of the post; post
// repeats the comparison on a locked row inside its own transaction.
Status Table::unchangedSinceEdit() {
  if (!guardedEdits_ || state_ != State::Edit) return note({});
  std::optional<std::vector<Value>> stored;
  const Status s = readStoredRow(false, &stored);
  if (!s) return note(s);
  if (!stored) return note({ErrorCode::NoRecord, "the record was deleted by another user"});
  if (*stored != readForEdit_)
    return note(
        {ErrorCode::ChangedElsewhere, "the record was changed by another user since it was read"});
  return note({});
}

// Reads the row named by currentId, with its cells in the order of def_.fields so that it compares
// directly with record_ and readForEdit_. A row that is gone gives a good status and an empty
// *row, so callers must test both.
Status Table::readStoredRow(bool lock, std::optional<std::vector<Value>>* row) {
  row->reset();
  Sql sql;
  const std::vector<std::string> columns = Impl::fieldColumns(*this);
  sql.add("SELECT ");
  for (size_t i = 0; i < columns.size(); ++i) sql.add((i ? ", " : "") + columns[i]);
  sql.add(" FROM " + impl_->table + " WHERE ");
  for (size_t i = 0; i < impl_->identity.match.size(); ++i) {
    sql.add((i ? " AND " : "") + impl_->identity.match[i]);
    // The i-th match condition takes the i-th part of currentId; the two lists must keep the same
    // order and length.
    sql.params.push_back(impl_->currentId[i]);
  }
  // SQLite's write transaction already keeps other writers out.
  if (lock && db_.engine() == Engine::Postgres) sql.add(" FOR UPDATE");
  ResultSet rs;
  const Status s = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
  if (!s || rs.rows.empty()) return s;
  std::vector<Value> values(def_.fields.size());
  for (size_t i = 0; i < def_.fields.size(); ++i)
    values[i] = fromStoredValue(def_.fields[i].type, std::move(rs.rows[0][i]));
  *row = std::move(values);
  return {};
}

Status Table::append() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  // A pending edit or insert is dealt with first; if that fails, the buffer is not cleared.
  Status s = postIfEditing();
  if (!s) return s;
  state_ = State::Insert;
  std::fill(record_.begin(), record_.end(), Value());
  std::fill(changed_.begin(), changed_.end(), false);
  // The link fields go through setField so that they are marked as changed and thus reach the
  // INSERT.
  if (master_)
    for (size_t i = 0; i < impl_->detailFields.size(); ++i) {
      const int di = fieldIndex(impl_->detailFields[i]);
      if (di < 0) continue;
      // A new row that cannot take its master's key would belong to no master.
      const Status s = setField(di, master_->value(impl_->masterFields[i]));
      if (!s) {
        cancel();
        return s;
      }
    }
  // Done once the state is Insert and the link fields are filled: masterOnNoRecord counts an
  // inserting master as having a record, so the details then select by the new buffer's values.
  for (Table* d : details_) d->masterMoved();
  notify(Change::Record);
  return note({});
}

// The place of a new row follows from the set's order, so there is no separate insert before the
// current row.
Status Table::insert() {
  return append();
}

Status Table::post() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (state_ == State::Browse) return note({});
  const RowIdentity& id = impl_->identity;
  Sql sql;
  int autoIncPos = -1;
  bool explicitAutoInc = false;
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (def_.fields[i].type == FieldType::AutoInc) autoIncPos = static_cast<int>(i);
  if (state_ == State::Insert) {
    std::string cols, marks;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
      // Empty fields are left out of an INSERT, so the column's own default applies; with nothing
      // left, the statement becomes DEFAULT VALUES.
      if (!changed_[i] || record_[i].isNull()) continue;
      if (static_cast<int>(i) == autoIncPos) explicitAutoInc = true;
      cols += (cols.empty() ? "" : ", ") + quoteIdentifier(def_.fields[i].name);
      marks += marks.empty() ? "?" : ", ?";
      sql.params.push_back(record_[i]);
    }
    sql.add("INSERT INTO " + impl_->table +
            (cols.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")"));
  } else {
    std::string sets;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
      // Unlike in an insert, an empty value is written here, as clearing a field must reach the
      // stored row.
      if (!changed_[i]) continue;
      sets += (sets.empty() ? "" : ", ") + quoteIdentifier(def_.fields[i].name) + " = ?";
      sql.params.push_back(record_[i]);
    }
    // Nothing was changed, so the edit ends without a statement and without the guarded
    // comparison.
    if (sets.empty()) {
      state_ = State::Browse;
      return note({});
    }
    sql.add("UPDATE " + impl_->table + " SET " + sets + " WHERE ");
    for (size_t i = 0; i < id.match.size(); ++i) {
      sql.add((i ? " AND " : "") + id.match[i]);
      // These come after the SET values because the parameters fill the question marks from left
      // to right.
      sql.params.push_back(impl_->currentId[i]);
    }
  }
  // The identity is read back because the write may have set or changed it. Its columns come first
  // and the AutoInc field last: currentId takes the first id.select.size() cells, lastInsertId_
  // the last one.
  sql.add(" RETURNING ");
  for (size_t i = 0; i < id.select.size(); ++i) sql.add((i ? ", " : "") + id.select[i]);
  if (autoIncPos >= 0)
    sql.add(", " + quoteIdentifier(def_.fields[static_cast<size_t>(autoIncPos)].name));

  ResultSet rs;
  const bool guarded = guardedEdits_ && state_ == State::Edit;
  // A guarded edit checks the row and stores it in one transaction of its own.
  std::optional<Transaction> guard;
  if (guarded) {
    guard.emplace(db_);
    if (!guard->status()) return note(guard->status());
  }
  Status s = Impl::write(*this, [&] {
    if (guarded) {
      std::optional<std::vector<Value>> stored;
      // Read with a lock, so on PostgreSQL no other transaction can change the row between this
      // comparison and the UPDATE.
      Status r = readStoredRow(true, &stored);
      if (!r) return r;
      if (!stored) return Status{ErrorCode::NoRecord, "the record was deleted by another user"};
      if (*stored != readForEdit_)
        return Status{ErrorCode::ChangedElsewhere,
                      "the record was changed by another user since it was read"};
    }
    Status r = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
    if (r && explicitAutoInc)
      r = db_.backend()->afterExplicitAutoInc(def_.name,
                                              def_.fields[static_cast<size_t>(autoIncPos)].name);
    return r;
  });
  if (s && guard) s = guard->commit();
  guard.reset();
  // The state is still Edit or Insert here, so after a refusal the caller can correct the buffer
  // and post again, or cancel.
  if (!s) return note(s);
  if (rs.rows.empty()) return note({ErrorCode::NoRecord, "the record was deleted by another user"});
  const std::vector<Value>& row = rs.rows[0];
  impl_->currentId.assign(row.begin(), row.begin() + static_cast<long>(id.select.size()));
  const bool inserted = state_ == State::Insert;
  if (inserted && autoIncPos >= 0) lastInsertId_ = row.back().asInt64();
  state_ = State::Browse;
  // The cursor's own write: the listeners hear of other rows when it changes them.
  setGen_ = db_.writeGeneration();
  // The key of the row the cursor stood on before the post, needed to see whether the row moved
  // and to find the place again if it left the set.
  const std::vector<Value> before =
      cur_ >= 0 ? window_.row(static_cast<size_t>(cur_)) : std::vector<Value>();
  // Stand on the posted row, read with its key, when it is in the set.
  Sql find;
  // Key columns come first, so the leading `width` cells of the result compare directly with
  // `before`.
  s = Impl::selectFromSet(*this, concat(Impl::keyColumns(*this), Impl::fieldColumns(*this)), find);
  for (size_t i = 0; i < id.match.size() && s; ++i) {
    find.add(" AND " + id.match[i]);
    find.params.push_back(impl_->currentId[i]);
  }
  ResultSet posted;
  if (s) s = db_.backend()->run(find.text, find.params, &posted, nullptr);
  if (!s) return note(s);
  const size_t width = Impl::keyColumns(*this).size();
  if (!posted.rows.empty()) {
    const auto& got = posted.rows[0];
    // An edit that leaves the key alone does not change the set's rows. Ordered by a name, a new
    // phone number keeps the flag as it was, while a new name sets it.
    if (inserted || before.size() != width ||
        !std::equal(before.begin(), before.end(), got.begin()))
      rowsChanged_ = true;
    s = standOn(std::move(posted.rows[0]));
  } else {
    // Outside the set now: the row in its place, or where the cursor was.
    rowsChanged_ = rowsChanged_ || !inserted;
    s = before.empty() ? loadFirst() : loadAround(before);
  }
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

// Chains onto an earlier step: post runs only if `written` is good, and a failure of either one
// cancels the edit.
Status Table::postOrCancel(Status written) {
  if (written) written = post();
  if (written) return written;
  cancel();
  return note(written);  // the refusal, not the re-read of the cancel
}

void Table::cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  if (notifying_ > 0) {
    (void)note(changedWhileTelling());
    return;
  }
  // The state goes back first, then the buffer is filled again from the row the cursor is on,
  // dropping the edits.
  state_ = State::Browse;
  (void)readCurrent();  // a row gone meanwhile reads as none
}

Status Table::remove() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  // The new row was never stored, so removing it only means dropping the buffer.
  if (state_ == State::Insert) {
    cancel();
    return note({});
  }
  state_ = State::Browse;
  if (impl_->currentId.empty()) return note({ErrorCode::NoRecord, def_.name + " has no record"});
  // Copied before the hook runs, so the delete and the recovery below use this row even if the
  // hook changes currentId.
  const std::vector<Value> id = impl_->currentId;
  // The hook and the delete stand or fall together, so a cascade is all or nothing.
  Status s;
  {
    Transaction tx(db_);
    s = tx.status();
    // The hook runs while the row still exists, and its failure prevents the delete.
    if (s && beforeDelete_) s = beforeDelete_();
    if (s) s = deleteCurrent(id);
    if (s) s = tx.commit();
  }
  if (!s) {
    // Rolled back: read the rows again, here and down the master links.
    impl_->currentId = id;
    (void)reload(true);  // the delete's own failure is the one to report
    if (cur_ >= 0) eof_ = bof_ = false;
    return note(s);
  }
  // The next row takes its place; the rows before keep theirs.
  setGen_ = db_.writeGeneration();
  rowsChanged_ = true;
  s = cur_ >= 0 ? dropCurrent() : Status();
  // Both ends are reported only when no row is left in the window.
  eof_ = bof_ = window_.empty();
  const Status m = readCurrent();
  if (cur_ >= 0) eof_ = bof_ = false;
  return s ? m : note(s);
}

// Takes the key from the caller instead of currentId. A row already gone is no error, as a DELETE
// that matches nothing succeeds in SQL.
Status Table::deleteCurrent(const std::vector<Value>& id) {
  Sql sql;
  sql.add("DELETE FROM " + impl_->table + " WHERE ");
  for (size_t i = 0; i < impl_->identity.match.size(); ++i) {
    sql.add((i ? " AND " : "") + impl_->identity.match[i]);
    sql.params.push_back(id[i]);
  }
  return Impl::write(*this,
                     [&] { return db_.backend()->run(sql.text, sql.params, nullptr, nullptr); });
}

}  // namespace platform::db
