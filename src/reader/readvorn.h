// The control-file reader.
#pragma once

#include <string>

#include "reader/vorndata.h"

namespace vcost {

// read_vorn_data: reads the control file `ctlfile` into the store. Returns
// status 0 when the whole file was read; 1 after any failure, with the
// message in d.errmsg. restart and the three options are the inversion
// manager's; this tool passes 0 for each.
int read_vorn_data(VornData& d, int restart, int option1, const std::string& ctlfile, int option2, int option3);

}  // namespace vcost
