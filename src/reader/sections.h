// The section readers, called by read_control_file in the order in which the
// sections stand in a control file. Each reads its lines from ctx.in, fills
// the store and leaves through ReadFailure on the first fault.
#pragma once

#include "reader/frame/read_context.h"

namespace vcost {

// "* control data": the eight lines, with their keyword variables and option
// words. Starts after the header was found; ends after line 8.
void read_control_data(ReadContext& ctx);

// The optional sections after the control data (dispatch on the line in
// current_line, lower case), then the SVD-assist section. Leaves the parameter
// groups header line in current_line.
void read_optional_sections(ReadContext& ctx);

// Parameter groups; starts on its header line (in current_line).
void read_parameter_groups(ReadContext& ctx);

// "* parameter data" and the checks and allocations after it.
void read_parameter_data(ReadContext& ctx);

// "* observation groups" and the observation data.
void read_observation_data(ReadContext& ctx);

// "* model command line" and the model input/output sections.
void read_model_io(ReadContext& ctx);

// "* prior information" (when NPRIOR is above zero).
void read_prior_information(ReadContext& ctx);

// "* regularisation" or "* pareto", as VORNMODE asks.
void read_regularisation_and_pareto(ReadContext& ctx);

// The observation covariance matrix checks, then the squaring of every weight.
void check_covariance_matrices(ReadContext& ctx);

// The optional distribution files section, scanned to the end of the file.
void read_distribution_files(ReadContext& ctx);

}  // namespace vcost
