// The database layer in one include.
#pragma once

#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/db/status.h"
#include "platform/db/table.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"
