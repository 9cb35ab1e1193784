// The floor of the import benchmarks: every record of a Paradox table read through pxlib.
#pragma once

#include <filesystem>
#include <vector>

#include "harvel_home.h"
#include "platform/paradox/px_library.h"

namespace bench {

// Every record of the table read; the number of records.
inline int ReadParadoxRecords(const std::filesystem::path& file) {
  platform::paradox::PxDoc px;
  if (PX_open_file(px.doc, file.c_str()) < 0) Fail("pxlib refused " + file.string());
  px.open = true;
  std::vector<char> record(static_cast<size_t>(PX_get_recordsize(px.doc)));
  const int count = PX_get_num_records(px.doc);
  for (int r = 0; r < count; ++r)
    if (!PX_get_record(px.doc, r, record.data())) Fail("pxlib refused a record");
  return count;
}

}  // namespace bench
