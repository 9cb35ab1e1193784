// The rows that go with a deleted patient, examination or measurement. Each hook runs
// inside the delete of its own row, in the same transaction, so that deleting a patient
// removes the whole chain or nothing. Acquisition rows (Data), documents, videos and
// measurements of kind W are the callers' to keep or remove.
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// Deletes every row the cursor shows, read afresh.
db::Status deleteAll(db::Table& t) {
  db::Status s = t.refresh();
  while (s && !t.isEmpty()) s = t.remove();
  return s;
}

}  // namespace

// The patient's examinations, through the master link; each takes its own rows along.
db::Status TF_Data::tPatBeforeDelete() {
  return deleteAll(tExa);
}

// The examination's measurements (never those of kind W, which the cursor hides) and
// its assessment rows.
db::Status TF_Data::tExaBeforeDelete() {
  db::Status s = deleteAll(tMes);
  return s ? deleteAll(tBilan) : s;
}

// The posture row that the measurement's acquisition row points to (Data.VP).
db::Status TF_Data::tMesBeforeDelete() {
  db::Status s = tData.refresh();
  return s ? deleteAll(tPosturo) : s;
}

}  // namespace vard99
