// The JSON printer of an outcome (--json): one object, described by the
// schema vcost_mx.schema.json beside this file.
#pragma once

#include <ostream>

#include "run/outcome.h"

namespace vcost {

// The schema version the object follows; raised whenever a field changes
// meaning or goes. Version 3 gave each fault its columns and fixes and the
// object its warnings; an object printed with --all-faults (which adds
// "faults" and "faults_truncated") follows version 4.
inline constexpr int kJsonSchemaVersion = 3;
inline constexpr int kJsonSchemaVersionAllFaults = 4;

// Writes the object, indented, with a line feed after it. Bytes of names and
// messages that are not UTF-8 are written as U+FFFD.
void write_json(const Outcome& o, std::ostream& out);

}  // namespace vcost
