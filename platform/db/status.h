// Outcome of a database operation: ok, or an error kind with a message.
#pragma once

#include <string>
#include <utility>

namespace platform::db {

enum class ErrorCode {
  None,
  NotOpen,  // no connection, or the table is closed
  BadName,  // a table, field or index name that is not an identifier
  NoSuchTable,
  NoSuchField,
  NoSuchIndex,
  WrongState,    // e.g. a field set outside edit/insert, post with nothing to post
  NoRecord,      // the cursor is on no record (empty set, eof)
  KeyViolation,  // a unique index or the primary key refused the row
  BadValue,      // a value the field's type cannot hold
  Busy,          // the database stayed locked past the time-out
  ConnectFailed,
  // The row being posted changed through another connection since the edit read it.
  ChangedElsewhere,
  Engine,  // any other error of the database engine
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  Status(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

  bool ok() const { return code_ == ErrorCode::None; }
  explicit operator bool() const { return ok(); }
  ErrorCode code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  ErrorCode code_ = ErrorCode::None;
  std::string message_;
};

}  // namespace platform::db
