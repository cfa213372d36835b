// The table of findings: every message that the reader gives as a fault of a
// control file or of a file it names, each beside its stable code. A check
// names its message by the constant, e.g. in.fail(finding::kInsufficientEntries);
// the message is filled from the template by format_message
// (text/message_format.h). Each template greps exactly as users see it, but
// for its named placeholders ({line}, {file}, {name}, ...).
//
// A code is letters then digits: the letters name the group, the digits
// number its messages in the order in which the checks stand. A code, once
// given, keeps its meaning; a new message gets the next free number of its
// group. docs/faults.md documents every code, under a heading that is the
// code itself.
//
//   FR  the reader's frame: opening the control file, its first line, section
//       headers, reading lines; and the messages that several sections share
//   CD  control data section, its fixed entries
//   KW  keyword variables (NPARSEC=..., ABSPARMAX(n)=..., ...) of the control
//       data lines and of the regularisation section's first line
//   OW  option words of the control data lines, and the PHIABANDON schedule file
//   SV  the dispatch of the optional sections, the singular value
//       decomposition and LSQR sections
//   RJ  randomised Jacobian section
//   RS  RSI section
//   SA  SVD-assist section
//   SI  simultaneous increments and sensitivity reuse sections
//   PG  parameter groups section
//   PD  parameter data section, and the checks made after it
//   OB  observation groups and observation data sections
//   MI  model command line and model input/output sections
//   PI  prior information section
//   RG  regularisation section
//   PA  Pareto section
//   CV  observation covariance matrix checks
//   DF  distribution files section
//   EQ  the equation engine, on an equation line of the parameter data section
//   WC  warnings: a count of the control data section that its section does
//       not bear out
//   WD  warnings: a name given twice
//
// A fault of an equation line is printed as kEquationLinePrefix followed by
// the equation engine's message: it carries the code of that message (EQ..),
// and the prefix has no code of its own.
//
// This header holds nothing but the standard library, so that every part of
// the system (and its tests and documentation checks) can read the table.
#pragma once

#include <array>
#include <string_view>

namespace vcost::finding {

// Pairs the message of each fault or warning with a stable code and gathers the pairs in one
// compile-time table. A check can use a pair directly through its named constant, with no search,
// while by_code walks kAll, which holds pointers to those same constants, to get from a code back
// to its entry. Both views refer to string literals, so an entry owns nothing and stays valid for
// the whole run. The text is still a template, and its marks in braces have to be filled before it
// is shown. A new constant has to be listed in kAll too, or by_code cannot find it.
struct FindingTemplate {
  std::string_view code;  // e.g. "FR06"
  std::string_view text;  // the message, placeholders in braces
};

// ---- FR: the reader's frame and the messages several sections share ---------

inline constexpr FindingTemplate kCannotOpenControlFile{"FR01", "Cannot open VORN control file {file}."};
// Takes {file} but no {line}, because the wording itself fixes the place as the first line. The
// escaped quotes belong to the message, so the user sees the word vcf in quotes.
inline constexpr FindingTemplate kFirstLineNotVcf{"FR02", "VORN control file {file} should begin with \"vcf\"."};
// The caller puts the section's title in {name}. The quotes around it are already in the text, so
// a title passed with its own quotes would show them twice.
inline constexpr FindingTemplate kSectionHeaderMissing{
    "FR03", "Cannot find \"{name}\" section header in VORN control file {file}."};
// The words "VORN control file" are fixed here, so this entry fits only a read fault in that file.
// kUnexpectedEnd says just "file" and can name another one; it has no {line}, as running out of
// lines leaves none to point at.
inline constexpr FindingTemplate kReadError{"FR04", "Error reading line {line} of VORN control file {file}."};
inline constexpr FindingTemplate kUnexpectedEnd{"FR05", "Unexpected end encountered to file {file}."};
inline constexpr FindingTemplate kInsufficientEntries{"FR06", "Insufficient entries on line {line} of file {file}."};
// Same fault as kIllegalEntryPlain with a piece of advice added. The two have different codes, so
// moving a check from one to the other changes the code that users see, not just the wording.
inline constexpr FindingTemplate kIllegalEntry{"FR07",
                                               "Illegal entry on line {line} of file {file}. Check with VORNCHEK."};
inline constexpr FindingTemplate kIllegalEntryPlain{"FR08", "Illegal entry on line {line} of file {file}."};
// For entries that clash with one another, where each might be legal alone. A single entry that is
// wrong by itself belongs under kIllegalEntry or kIllegalEntryPlain.
inline constexpr FindingTemplate kContradictoryEntries{
    "FR09", "Contradictory entries on line {line} of VORN control file {file}."};
// Has no placeholders, so the stored text is already complete. That suits a fault raised when
// memory has run out, as the view can be printed without building another string.
inline constexpr FindingTemplate kNoMemory{"FR10", "Cannot allocate sufficient memory to continue execution."};
inline constexpr FindingTemplate kUnrecognisedParameter{
    "FR11", "Unrecognised parameter \"{name}\" at line {line} of file {file}."};
// {name} is the variable at fault. Some variables have an entry of their own whose filled text
// comes out the same, such as kRejectUpdateRange (RS10) and kSupreplaceRange (RS31); only the code
// tells them apart, so they are not interchangeable.
inline constexpr FindingTemplate kMustBe0Or1{"FR12", "{name} must be 0 or 1 at line {line} of file {file}."};
// The placeholder is {group}, while the similar kUnrecognisedParameter uses {name}. A value has to
// be supplied under the exact spelling found in the template.
inline constexpr FindingTemplate kUnknownObservationGroup{
    "FR13", "Unknown observation group \"{group}\" at line {line} of file {file}."};

// ---- CD: control data section, fixed entries ---------------------------------

inline constexpr FindingTemplate kPredictionMode{"CD01", "VORN_MX cannot run in \"predictive analysis\" mode."};
inline constexpr FindingTemplate kNobsgpMissing{
    "CD02", "Number of observation groups (NOBSGP) must be provided on line {line} of file {file}."};
// The bound is written into the text, unlike kCountExceeded, which takes a {limit}. By this
// wording 1000000 parameters are accepted and 1000001 are not; if the bound moves, the text has to
// be edited with it.
inline constexpr FindingTemplate kTooManyParameters{"CD03", "Number of parameters exceeds upper limit of 1000000."};
// MAXCOMPDIM and DERZEROLIM have an entry each, this one and the next, so the code alone tells
// which of the two has to be zero.
inline constexpr FindingTemplate kMaxcompdimNotZero{"CD04", "VORN_MX requires that MAXCOMPDIM be set to zero."};
inline constexpr FindingTemplate kDerzerolimNotZero{"CD05", "VORN_MX requires that DERZEROLIM be set to zero."};
// As worded, a single observation group is refused in pareto mode and two are enough.
inline constexpr FindingTemplate kParetoTooFewGroups{
    "CD06", "If VORN is run in pareto mode then number of observation groups must be greater than 1."};
inline constexpr FindingTemplate kExternalDerivatives{
    "CD07", "VORN_MX does not permit external derivatives; JACFILE must be set to zero."};
inline constexpr FindingTemplate kMessageFiles{
    "CD08", "VORN_MX cannot write VORN-to-MODEL message files. Set MESSFILE control variable to zero."};
inline constexpr FindingTemplate kOrrNotFirstWithCommands{
    "CD09",
    "\"ORR_NOT_FIRST cannot be implemented where more than one model command is used for derivatives calculation."};
// Zero is accepted, so only a negative JACUPDATE belongs here. An entry that cannot be read as a
// number is a different fault.
inline constexpr FindingTemplate kJacupdateNegative{
    "CD10", "JACUPDATE must be zero or positive at line {line} of file {file}."};
// Concerns the entries left once the ABSPARMAX(n)=... items are set aside. A line with two plain
// entries and three ABSPARMAX items has five items, yet only two of them count here, so it can
// look long enough and still be short.
inline constexpr FindingTemplate kNonAbsparmaxEntriesShort{
    "CD11", "Insufficient non-ABSPARMAX entries on line {line} of file {file}."};
// The words "if present" matter: leaving DOAUI out agrees with this rule, and only another word in
// its place breaks it.
inline constexpr FindingTemplate kDoauiNotNoaui{"CD12",
                                                "VORN_MX requires that DOAUI, if present, be set to \"noaui\"."};
// Adjacent literals are joined into one message by the compiler. The space before the closing
// quote of the first piece is what keeps "PARETO" and "mode." apart, so it has to survive any
// rewrapping; the other split templates rely on the same thing.
inline constexpr FindingTemplate kPhistopthreshInPareto{
    "CD13",
    "Objective function termination limit PHISTOPTHRESH must not be set to a positive value if VORN is run in PARETO "
    "mode."};
// Refuses a value that kLastrunNot0Or1 lists as legal, because the limit comes from running as
// VORN_MX. The two rules need separate codes: a LASTRUN of 1 breaks only this one, a LASTRUN of 2
// only the next.
inline constexpr FindingTemplate kLastrunOne{
    "CD14",
    "When VORN is run as VORN_MX, the LASTRUN variable must not be set to 1 on line 9 of VORN control file."};
inline constexpr FindingTemplate kLastrunNot0Or1{
    "CD15", "LASTRUN control variable must be set to either 1 or 0 on line 9 of VORN control file."};

// ---- KW: keyword variables ---------------------------------------------------

inline constexpr FindingTemplate kKeywordValueUnreadable{
    "KW01", "Cannot read value of {name} variable on line {line} of file {file}."};
// For a keyword whose value is a filename. A keyword with any other kind of value uses
// kKeywordValueUnreadable, unless it has an entry of its own, as ABSPARMAX (KW17) and ZEROSENVAL
// (KW22) do.
inline constexpr FindingTemplate kKeywordFilenameUnreadable{
    "KW02", "Cannot read {name} filename on line {line} of file {file}."};
inline constexpr FindingTemplate kKeywordTwice{"KW03", "{name} variable appears twice on line {line} of file {file}."};
// Zero passes and -1 does not. Whether two counts fit together is left to the entries that follow,
// which name both variables.
inline constexpr FindingTemplate kKeywordCountNegative{
    "KW04", "{name} must be either zero or greater at line {line} of file {file}."};
// NEQUATION=3 with NPARSEC=0 breaks this rule, while 0 with 0 satisfies it. NEQUATION=3 with
// NPARSEC=5 satisfies it as well but then breaks kNparsecExceedsNequation, so both rules are
// needed.
inline constexpr FindingTemplate kNequationNparsecOnlyOne{
    "KW05",
    "If one of NEQUATION or NPARSEC is greater than zero then both must be greater than zero at line {line} of file "
    "{file}."};
inline constexpr FindingTemplate kNparsecExceedsNequation{
    "KW06", "NPARSEC cannot exceed NEQUATION at line {line} of file {file}."};
// This entry and the next are the two directions of one rule: a positive NPARFILE needs a
// filename, and a filename needs a positive NPARFILE. Separate codes tell the user which half is
// absent.
inline constexpr FindingTemplate kNparfileWithoutFile{
    "KW07", "If NPARFILE is greater than zero then a FILEPARFILE filename must be supplied."};
inline constexpr FindingTemplate kFileparfileWithoutNparfile{
    "KW08", "If the name of a file-parameter file is supplied then NPARFILE must be greater than zero."};
// The bound is strict, so 1.2 itself is refused.
inline constexpr FindingTemplate kRunSlowFacTooSmall{
    "KW09", "RUN_SLOW_FAC must be greater than 1.2 at line {line} of file {file}."};
// Unlike RUN_SLOW_FAC, zero is also accepted here. The values from just above zero up to and
// including 1.2 are the gap: 0 and 1.3 pass, 1.0 does not.
inline constexpr FindingTemplate kRunAbandonFacTooSmall{
    "KW10", "RUN_ABANDON_FAC must be either zero or greater than 1.2 at line {line} of file {file}."};
// Both ends are excluded: 2 and 150 are refused. UPTESTMIN has the same lower bound but a smaller
// upper one, 70, which is why the two do not share an entry.
inline constexpr FindingTemplate kUptestlimRange{
    "KW11", "UPTESTLIM must be greater than 2 and less than 150 line {line} of file {file}."};
inline constexpr FindingTemplate kUptestminRange{
    "KW12", "UPTESTMIN must be greater than 2 and less than 70 line {line} of file {file}."};
// Each value can lie in its own range and the pair still be wrong: UPTESTMIN=60 with UPTESTLIM=50
// passes both range rules and fails here. Equal values pass.
inline constexpr FindingTemplate kUptestminAboveUptestlim{
    "KW13", "UPTESTMIN must not exceed UPTESTLIM at line {line} of file {file}."};
// The ABSPARMAX entries from here follow an item ABSPARMAX(n)=value from left to right: first its
// shape, then the index, then the value. An item whose shape is wrong has no index to report,
// hence the general wording.
inline constexpr FindingTemplate kAbsparmaxMalformed{
    "KW14", "Incorrect specification of ABSPARMAX data line {line} of file {file}."};
inline constexpr FindingTemplate kAbsparmaxIndexRange{
    "KW15", "ABSPARMAX index out of range at line {line} of file {file}."};
// ABSPARMAX(1)=... and ABSPARMAX(3)=... may share a line; two items with index 3 may not, as one
// index would then have two values.
inline constexpr FindingTemplate kAbsparmaxIndexTwice{
    "KW16", "ABSPARMAX index referenced twice at line {line} of file {file}."};
inline constexpr FindingTemplate kAbsparmaxValueUnreadable{
    "KW17", "Cannot read value of ABSPARMAX variable at line {line} of file {file}."};
inline constexpr FindingTemplate kAbsparmaxNotPositive{
    "KW18", "ABSPARMAX variable negative at line {line} of file {file}."};
// Zero is accepted for this threshold and for JCOZEROTHRESH, each taken by itself. How the two
// compare is a separate rule, kJcoThresholdsOrder.
inline constexpr FindingTemplate kJcowarnthreshNegative{
    "KW19", "JCOWARNTHRESH must be zero or greater at line {line} of file {file}."};
inline constexpr FindingTemplate kJcozerothreshNegative{
    "KW20", "JCOZEROTHRESH must be zero or greater at line {line} of file {file}."};
// Applies only when both values are supplied. The order is strict: a JCOZEROTHRESH equal to
// JCOWARNTHRESH is refused, and a larger one passes. There are no placeholders, so neither the
// line nor the values are shown.
inline constexpr FindingTemplate kJcoThresholdsOrder{
    "KW21",
    " If values are supplied for both JCOWARNTHRESH and JCOZEROTHRESH, then the value supplied for the latter must "
    "exceed that supplied for the former."};
inline constexpr FindingTemplate kZerosenvalUnreadable{
    "KW22", "Error reading value for ZEROSENVAL variable from line {line} of file {file}."};
inline constexpr FindingTemplate kZerosenvalTooLarge{
    "KW23", "ZEROSENVAL must have an absolute value of less than 1.0E30 at line {line} of file {file}."};
// Either of the two features named in the text is enough to allow ZEROSENVAL; the fault needs both
// to be absent.
inline constexpr FindingTemplate kZerosenvalNotUsed{
    "KW24",
    "VORN_MX cannot be provided with a value for ZEROSENVAL unless it uses multiple model commands for derivatives "
    "calculation or employs observation re-referencing."};
// {name} lets one entry serve HARDSTOPHOURS and SOFTSTOPHOURS. The wording says "from line" where
// kKeywordValueUnreadable says "on line", so the two are separate messages with separate codes.
inline constexpr FindingTemplate kStophoursUnreadable{
    "KW25", "Cannot read value of {name} variable from line {line} of file {file}."};
// Zero is refused here, in contrast to kKeywordCountNegative, which accepts it.
inline constexpr FindingTemplate kStophoursNotPositive{
    "KW26", "{name} must be greater than zero at line {line} of file {file}."};
// Either variable alone is accepted, and so is neither. Both names are in the fixed text, since
// the fault always concerns this same pair and there is no {name} to fill.
inline constexpr FindingTemplate kBothStophours{
    "KW27", "Either \"HARDSTOPHOURS\" or \"SOFTSTOPHOURS\" can appear on line {line} of file {file}, but not both."};

// ---- OW: option words and the PHIABANDON schedule file -----------------------

inline constexpr FindingTemplate kObsrerefContradictory{
    "OW01", "Contradictory values have been supplied for the \"obsreref\" variable."};
// The faults of the integer are split by stage: this entry is for one that cannot be read, the
// next for one that was read but is zero or negative.
inline constexpr FindingTemplate kObsrerefPauseUnreadable{"OW02",
                                                          "Cannot read integer following \"obseref_\" string."};
// By this wording obsreref_10 is accepted and obsreref_0 is refused.
inline constexpr FindingTemplate kObsrerefPauseNotPositive{
    "OW03", "Integer following \"obsreref_\" string must be positive."};
// Takes {line} but not {file}. ORR_NOT_FIRST can also break kOrrNotFirstWithCommands (CD09), which
// concerns the number of model commands and not whether re-referencing is on.
inline constexpr FindingTemplate kOrrNotFirstWithoutObsreref{
    "OW04",
    "\"ORR_NOT_FIRST appears on line {line} of VORN control file. However observation re-referencing is not switched "
    "on."};
inline constexpr FindingTemplate kNolamforgive{
    "OW05", "VORN_MX requires that LAMFORGIVE not be set to \"nolamforgive\" at line {line} of file {file}."};
// Only a positive limit clashes with pareto mode, so zero or a negative value does not belong
// here. kPhistopthreshInPareto (CD13) is the matching rule for PHISTOPTHRESH.
inline constexpr FindingTemplate kPhiabandonInPareto{
    "OW06",
    "Objective function abandonment limit PHIABANDON must not be set to a positive value if VORN is run in PARETO "
    "mode."};
// Refuses the schedule file as such, whatever values it holds, whereas kPhiabandonInPareto depends
// on the sign of a value.
inline constexpr FindingTemplate kScheduleInPareto{
    "OW07", "Abandonment schedule file must not be supplied if VORN is run in Pareto mode."};
// The schedule file goes in {schedule}, not {file}. The line number is fixed as 9 in the text, so
// only the filename has to be supplied.
inline constexpr FindingTemplate kScheduleCannotOpen{
    "OW08", "Cannot open file {schedule} cited at line 9 of VORN control file."};
// The three schedule entries stand for successive stages: the file does not open, it opens but its
// values cannot be read, or it holds no values at all. An empty file belongs to the last of these.
inline constexpr FindingTemplate kScheduleUnreadable{"OW09",
                                                     "Error reading PHIABANDON values from file {schedule}."};
inline constexpr FindingTemplate kScheduleEmpty{"OW10", "No PHIABANDON values found in file {schedule}."};

// ---- SV: the optional sections' dispatch, SVD and LSQR -----------------------

inline constexpr FindingTemplate kAutomaticUserIntervention{
    "SV01", "VORN_MX does not allow an \"automatic user intervention\" section in the VORN control file."};
// The legal values are listed in the text. Allowing a further SVDMODE means changing this message
// together with the check.
inline constexpr FindingTemplate kSvdmodeRange{"SV02",
                                               "SVDMODE must be \"0\", \"1\" or \"2\" at line {line} of file {file}."};
// Has no {line}, because the clash is between two settings and neither line is wrong by itself.
inline constexpr FindingTemplate kSvdWithLsqr{
    "SV03", "LSQR must not be activated if singular value decomposition is also activated."};
inline constexpr FindingTemplate kEigthreshTooLarge{
    "SV04", "EIGTHRESH must be (significantly) less than 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kLsqrmodeRange{"SV05", "LSQRMODE must be \"0\" or \"1\" at line {line} of file {file}."};
// Zero is refused as well as negative values. The alternative value of the same variable has its
// own entry, kAltLsqrItnlimNotPositive, so that the code shows which of the two is meant.
inline constexpr FindingTemplate kLsqrItnlimNotPositive{"SV06",
                                                        "LSQR_ITNLIM must be positive at line {line} of file {file}."};
// The fifth entry is optional: four entries satisfy this rule, and a fifth has to be the keyword.
// What follows the keyword is covered by kAltLsqrUnreadable.
inline constexpr FindingTemplate kFifthEntryNotAltRegwt{
    "SV07", "The fifth entry on line {line} of file {file} must be \"alt_regwt\" or nothing."};
inline constexpr FindingTemplate kAltLsqrUnreadable{
    "SV08",
    "Error reading alternative LSQR settings following \"alt_regwt\" keyword on line {line} of file {file}."};
inline constexpr FindingTemplate kAltLsqrItnlimNotPositive{
    "SV09", "Alternative LSQR_ITNLIM must be positive at line {line} of file {file}."};

// ---- RJ: randomised Jacobian section -----------------------------------------

inline constexpr FindingTemplate kNrandsetstartNotPositive{
    "RJ01", "NRANDSETSTART must be greater than zero at line {line} of file {file}."};
// States the same condition as kMustNotBeNegative (RJ13), zero being accepted by both. The wording
// and the codes differ, so the two are not merged.
inline constexpr FindingTemplate kMustBeZeroOrGreater{"RJ02",
                                                      "{name} must be zero or greater at line {line} of file {file}."};
// Equal values pass: a start of 50 with a finish of 50 is accepted, a finish of 40 is not.
inline constexpr FindingTemplate kNrandsetfinBelowStart{
    "RJ03", "NRANDSETFIN must not be less than NRANDSETSTART at line {line} of file {file}."};
// Both ends are included, so 0 and 0.2 pass and 0.21 does not.
inline constexpr FindingTemplate kPhiredrandincRange{
    "RJ04", "PHIREDRANDINC must not be less than zero nor greater than 0.2 at line {line} of file {file}."};
// Reads "on line" where kRandincfacNotPositive (RJ21) reads "at line". They are two messages with
// two codes for the same variable, so a check has to keep to the one it already uses.
inline constexpr FindingTemplate kRandincfacNotPositiveOnLine{
    "RJ05", "RANDINCFAC must be greater than zero on line {line} of file {file}."};
inline constexpr FindingTemplate kAutolocRange{"RJ06", "AUTOLOC must be 0, 1 or 2 at line {line} of file {file}."};
// The minimum depends on AUTOLOC: a line of three entries breaks this rule when AUTOLOC is 1 or 2,
// but not when it is 0.
inline constexpr FindingTemplate kAutolocTooFewEntries{
    "RJ07", "If AUTOLOC is nonzero, then line {line} of file {file} must contain a minimum of 4 entries."};
inline constexpr FindingTemplate kAutothreshNotPositive{
    "RJ08", "AUTOTHRESH must be greater than zero at line {line} of file {file}."};
// Concerns the name only. Whether the file is there is the subject of kLocjcofileMissing, so a
// wrong extension and an absent file give different codes.
inline constexpr FindingTemplate kLocjcofileExtension{
    "RJ09", "LOCJCOFILE must have an extension of \".jco\" at line {line} of file {file}."};
// {name} is the file that was looked for and {file} the one that cites it. Swapping the two still
// gives a fluent sentence, but a false one.
inline constexpr FindingTemplate kLocjcofileMissing{"RJ10",
                                                    "File {name} cited at line {line} of file {file} does not exist."};
inline constexpr FindingTemplate kNumincschedNegative{
    "RJ11", "NUMINCSCHED must not be negative at line {line} of file {file}."};
// The bound comes in as {limit}, so the message follows the check when the bound changes. A
// negative count has its own entry, kNumincschedNegative.
inline constexpr FindingTemplate kNumincschedTooLarge{
    "RJ12", "NUMINCSCHED cannot be greater than {limit} at line {line} of file {file}."};
inline constexpr FindingTemplate kMustNotBeNegative{"RJ13",
                                                    "{name} must not be negative at line {line} of file {file}."};
// The two variables are zero together or nonzero together: 0 with 0 passes, 0 with 5 and 5 with 0
// do not.
inline constexpr FindingTemplate kRandscheditnOnlyOneZero{
    "RJ14",
    "If one of RANDSCHEDITN1 or RANDSCHEDITN2 is zero, then the other must be zero at line {line} of file {file}."};
// The order is strict, so 5 with 5 is refused and 3 with 4 passes. A pair of zeros, which
// kRandscheditnOnlyOneZero allows, would break this rule, so it can only be meant for a nonzero
// pair.
inline constexpr FindingTemplate kRandscheditn2NotAbove1{
    "RJ15", "RANDSCHEDITN2 must be greater than RANDSCHEDITN1 at line {line} of file {file}."};
// A NUMINCSCHED of 1 is therefore acceptable only while RANDSCHEDITN1 is not greater than zero.
inline constexpr FindingTemplate kNumincschedOneWithItn{
    "RJ16",
    "If RANDSCHEDITN1 is greater than zero, then NUMINCSCHED must be greater than one at line {line} of file {file}."};
inline constexpr FindingTemplate kNumitnNotPositive{"RJ17",
                                                    "NUMITN must be greater than zero at line {line} of file {file}."};
// Both ends are excluded: 0.0 and 1.0 are refused. This concerns one value by itself; the next
// entry concerns the order of several.
inline constexpr FindingTemplate kFracorigphiRange{
    "RJ18", "FRACORIGPHI must be greater than 0.0 and less than 1.0 at line {line} of file {file}."};
// 0.8, 0.5, 0.3 is in order; 0.5, 0.8 breaks this rule even though each value is within its range.
inline constexpr FindingTemplate kFracorigphiOrder{
    "RJ19",
    "Values for FRACORIGPHI are not provided in order of decreasing magnitude at line {line} of file {file}."};
// The extension is ".jcb" here and ".jco" in kLocjcofileExtension. They differ by one letter, so
// the two are easily confused when either text is edited.
inline constexpr FindingTemplate kIncjcbfileExtension{
    "RJ20", "INCJCBFILE must have an extension of \".jcb\" at line {line} of file {file}."};
inline constexpr FindingTemplate kRandincfacNotPositive{
    "RJ21", "RANDINCFAC must be greater than zero at line {line} of file {file}."};
// Both ends are included: 0 and 1 are accepted, 1.1 and -0.1 are not.
inline constexpr FindingTemplate kRandjacretainRange{
    "RJ22", "RANDJACRETAIN must not be negative or greater than one at line {line} of file {file}."};

// ---- RS: RSI section ---------------------------------------------------------

inline constexpr FindingTemplate kRandomseedDisagrees{
    "RS01",
    "If a value is supplied twice for RANDOMSEED the two values must agree. This is violated at line {line} of file "
    "{file}."};
inline constexpr FindingTemplate kLoseIfNoImpNegative{
    "RS02", "LOSE_IF_NO_IMP must not be negative at line {line} of file {file}."};
// Both ends are excluded, so a quantile of exactly 0 or 1 is refused.
inline constexpr FindingTemplate kLosePhiQuantileRange{
    "RS03", "LOSE_PHI_QUANTILE must be greater than zero and less than one at line {line} of file {file}."};
inline constexpr FindingTemplate kReadObsEnsembleRange{
    "RS04", "READ_OBS_ENSEMBLE must be -1, 0 or 1 at line {line} of file {file}."};
// Ties together two variables that can each be legal alone. With NMDA at 1, a READ_OBS_ENSEMBLE of
// 0 passes kReadObsEnsembleRange and still breaks this rule.
inline constexpr FindingTemplate kNmdaWithoutObsEnsemble{
    "RS05", "If NMDA is greater than 0, READ_OBS_ENSEMBLE must be set to -1."};
inline constexpr FindingTemplate kRsiRelparmaxNotPositive{
    "RS06", "RSI_RELPARMAX must be greater than zero at line {line} of file {file}."};
// The bound is one, not zero as for RSI_RELPARMAX just above: 0.5 satisfies that rule but not this
// one, and exactly 1 is refused too.
inline constexpr FindingTemplate kRsiFacparmaxNotAboveOne{
    "RS07", "RSI_FACPARMAX must be greater than one at line {line} of file {file}."};
inline constexpr FindingTemplate kSupparmaxNotPositive{
    "RS08", "SUPPARMAX must be greater than zero at line {line} of file {file}."};
inline constexpr FindingTemplate kIboundoptRange{"RS09", "IBOUNDOPT must be 0, 1, 2 or 3 at line {line} of file {file}."};
inline constexpr FindingTemplate kRejectUpdateRange{"RS10",
                                                    "REJECT_UPDATE must be 0 or 1 at line {line} of file {file}."};
// 1.0 itself is accepted, unlike the strict bound in kRsiFacparmaxNotAboveOne.
inline constexpr FindingTemplate kRejectThresholdTooSmall{
    "RS11", "REJECT_THRESHOLD must be 1.0 or greater at line {line} of file {file}."};
inline constexpr FindingTemplate kNumreallamNotPositive{
    "RS12", "NUMREALLAM must be greater than 0 at line {line} of file {file}."};
inline constexpr FindingTemplate kNumlamtestNotPositive{
    "RS13", "NUMLAMTEST must greater than 0 at line {line} of file {file}."};
inline constexpr FindingTemplate kReallamselectRange{"RS14",
                                                     "REALLAMSELECT must be 1 or 2 at line {line} of file {file}."};
inline constexpr FindingTemplate kRegdiverseRange{"RS15", "REGDIVERSE must be 0, 1 or 2 at line {line} of file {file}."};
// A REGDIVERSE of 1 satisfies kRegdiverseRange and is refused only because of the mode. That is
// why this entry has a code of its own and lists just 0 and 2.
inline constexpr FindingTemplate kRegdiverseInRegularisation{
    "RS16", "If VORNMODE is set to \"regularisation\" then REGDIVERSE must be set to 0 or 2."};
inline constexpr FindingTemplate kRegdivfracRange{
    "RS17", "REGDIVFRAC must be greater than 0 and less than 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kMinregwtfacNotPositive{
    "RS18", "MINREGWTFAC must be greater than 0 at line {line} of file {file}."};
inline constexpr FindingTemplate kPhiredtypeRange{"RS19", "PHIREDTYPE must be 1, 2 or 3 at line {line} of file {file}."};
// Both ends are excluded, as for REGDIVFRAC in kRegdivfracRange.
inline constexpr FindingTemplate kRelphiredRange{
    "RS20", "RELPHIRED must be greater than 0 and less than 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kNphiredTooSmall{"RS21", "NPHIRED must be 1 or greater at line {line} of file {file}."};
inline constexpr FindingTemplate kNrealsecNegative{"RS22", "NREALSEC must be 0 or greater at line {line} of file {file}."};
inline constexpr FindingTemplate kAsymsecRange{"RS23", "ASYMSEC must be -1, 0 or 1 at line {line} of file {file}."};
// Conditional on NREALSEC: when that is 0, a NUMSECITER of 0 does not break this rule.
inline constexpr FindingTemplate kNumseciterNotPositive{
    "RS24",
    "If NREALSEC is greater than 0 then NUMSECITER must be greater than 0 at line {line} of file {file}."};
// {limit} is the greatest number accepted, not the first one refused: with a limit of 10, the
// value 10 passes and 11 does not.
inline constexpr FindingTemplate kNumseciterTooLarge{"RS25",
                                                     "NUMSECITER must be {limit} or less at line {line} of file {file}."};
inline constexpr FindingTemplate kSeciterNotPositive{
    "RS26",
    "Iteration number for use of secondary realizations must be greater than zero at line {line} of file {file}."};
// Concerns the iteration numbers as a list: 3, 5, 3 is refused although each number is positive
// and so satisfies kSeciterNotPositive.
inline constexpr FindingTemplate kSeciterRepeated{
    "RS27", "Iteration number for secondary iterations is repeated at line {line} of file {file}."};
// Leaves a gap at 1: 0 and 2 are accepted, while 1 and negative values are not.
inline constexpr FindingTemplate kUsesupintRange{
    "RS28", " USESUPINT must be 0 or greater than 1 at line {line} of file {file}."};
// Either feature is allowed alone. The text names VEV_UD rather than VORN_MX and has no
// placeholders.
inline constexpr FindingTemplate kSecondaryWithSupplementary{
    "RS29",
    "VEV_UD does not permit the use of secondary realizations and supplementary realizations at the same time."};
// With USESUPINT at 4, a MAXSUPITN of 4 passes and 3 does not. With USESUPINT at 0 the rule asks
// nothing of MAXSUPITN.
inline constexpr FindingTemplate kMaxsupitnBelowUsesupint{
    "RS30",
    "If USESUPINT is greater than 0, then MAXSUPITN must be equal to or greater than USESUPINT at line {line} of "
    "file {file}."};
inline constexpr FindingTemplate kSupreplaceRange{"RS31", "SUPREPLACE must be 0 or 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kSupthreshvalNotPositive{
    "RS32", "SUPTHRESHVAL must be greater than 0.0 at line {line} of file {file}."};
inline constexpr FindingTemplate kSupfracNotPositive{
    "RS33", "SUPTHRESVAL must be greater than 0.0 at line {line} of file {file}."};
inline constexpr FindingTemplate kTempRejectThresholdNotPositive{
    "RS34", "TEMP_REJECT_THRESHOLD must be greater than 0.0 at line {line} of file {file}."};
// {what} is a noun phrase placed straight after "a", so it has to begin with a consonant sound and
// carry no article of its own.
inline constexpr FindingTemplate kEnsembleFileNameExpected{
    "RS35", "The name of a {what} is expected on line {line} of file {file}."};
// {name} stands before the word "filename" and says which filename is meant. In
// kEnsembleFileMissing {name} is instead the file itself, so the same value does not suit both.
inline constexpr FindingTemplate kEnsembleFileExtension{
    "RS36", "The {name} filename on line {line} of file {file} must have an extension of \".jcb\"."};
// {kind} fits between "the" and "parameter ensemble file", so it should be a bare qualifier.
// Neither the filename nor a line is shown.
inline constexpr FindingTemplate kEnsembleFileSameAsParensfile{
    "RS37",
    "The name of the {kind} parameter ensemble file must not be the same as that of the parameter ensemble file."};
inline constexpr FindingTemplate kEnsembleFileMissing{"RS38", "Cannot find {kind} parameter ensemble file {name}."};

// ---- SA: SVD-assist section --------------------------------------------------

inline constexpr FindingTemplate kSvdAssistWithRrfsave{
    "SA01",
    "VORN_MX cannot write a run results file recording base parameters if it is estimating super parameters using "
    "SVD assist. Remove the \"rrfsave\" setting in the \"control data\" section of the VORN control file."};
// Clashing features, not a wrong entry, are reported here, so there is no line to name.
inline constexpr FindingTemplate kSvdAssistWithRandomJacobian{
    "SA02", "VORN_MX cannot undertake SVD-assisted inversion if random Jacobian matrix calculation is activated."};
// Two things may stand at this place, the next section's header or the SVDA variables, and the
// message has to offer both. Where only the header may come, kParameterGroupsHeaderExpected
// applies.
inline constexpr FindingTemplate kGroupsHeaderOrSvdaVariablesExpected{
    "SA03", "\"Parameter groups\" header or SVDA control variables expected at line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaMulbpaRange{
    "SA04", "Value of SVDA_MULBPA variable must be \"0\" or \"1\" at line {line} of file {file}."};
// SVDA_SCALADJ, SVDA_EXTSUPER, SVDA_SUPDERCALC and SVDA_PAR_EXCL each have a pair of entries: one
// for a value that cannot be read, then one for a value that was read but is not allowed.
inline constexpr FindingTemplate kSvdaScaladjUnreadable{
    "SA05", "Cannot read value for SVDA_SCALADJ variable from line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaScaladjRange{
    "SA06", "Absolute Value of SVDA_SCALADJ variable must be less four or less at line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaExtsuperUnreadable{
    "SA07", "Cannot read value for SVDA_EXTSUPER variable from line {line} of file {file}."};
// The legal values form a set and not an interval: -1 lies between -2 and 3 and is still refused.
// A simple comparison against two bounds would not match this message.
inline constexpr FindingTemplate kSvdaExtsuperRange{
    "SA08", "SVDA_EXTSUPER variable must be supplied as 0, 1, 2, -2 or 3 at line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaSupdercalcUnreadable{
    "SA09", "Cannot read value for SVDA_SUPDERCALC variable from line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaSupdercalcRange{
    "SA10", "SVDA_SUPDERCALC variable must be supplied as 0 or 1 at line {line} of file {file}."};
// Only an SVDA_EXTSUPER of 1 triggers the rule. With 2 or 3 this entry asks nothing of
// SVDA_SUPDERCALC.
inline constexpr FindingTemplate kSvdaSupdercalcWithExtsuper{
    "SA11",
    "If SVDA_EXTSUPER is supplied as 1 on line {line} of file {file} then SVDA_SUPDERCALC must be supplied as 0."};
inline constexpr FindingTemplate kSvdaParExclUnreadable{
    "SA12", "Cannot read value for SVDA_PAR_EXCL variable from line {line} of file {file}."};
inline constexpr FindingTemplate kSvdaParExclRange{
    "SA13", "SVDA_PAR_EXCL variable must be supplied as 0, 1 or -1 at line {line} of file {file}."};
// An SVDA_PAR_EXCL of 0 is accepted in any mode, while 1 and -1 need pareto mode.
inline constexpr FindingTemplate kSvdaParExclOutsidePareto{
    "SA14",
    "SVDA_PAR_EXCL must not be set to 1 or -1 at line {line} of file {file} unless VORN is run in \"pareto\" mode."};
// Applies as well as the rule above: in pareto mode an SVDA_PAR_EXCL of -1 passes
// kSvdaParExclOutsidePareto, yet it is still refused when SVDA_EXTSUPER is 1.
inline constexpr FindingTemplate kSvdaParExclWithExtsuper{
    "SA15", "SVDA_PAR_EXCL must not be set to 1 or -1 at line {line} of file {file} if SVDA_EXTSUPER is set to 1."};

// ---- SI: simultaneous increments and sensitivity reuse sections --------------

inline constexpr FindingTemplate kBlankjcoRange{"SI01", "BLANKJCO must be -1,1 or 0 at line {line} of file {file}."};
// The rule runs one way: SIMINC at 1 with BLANKJCO at 0 or -1 is refused, but BLANKJCO at 1 with
// SIMINC at 0 is not refused here.
inline constexpr FindingTemplate kSimincWithoutBlankjco{
    "SI02", "If SIMINC is set to 1 then BLANKJCO must also be set to 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kBlankingFileNameMissing{
    "SI03", "If BLANKJCO is one, then a name must be supplied for the blanking file at line {line} of file {file}."};
// The blanking file's name has three separate rules: it has to be given, it has to end in ".jcz",
// and its base has to differ from the control file's.
inline constexpr FindingTemplate kBlankingFileExtension{
    "SI04", "The JCO blanking file must have an extension of \".jcz\" at line {line} of file {file}."};
// A control file case.vcf with a blanking file case.jcz breaks this rule, since both have the base
// "case"; blank.jcz would pass.
inline constexpr FindingTemplate kBlankingFileBase{
    "SI05",
    "Filename base supplied of JCO blanking file must not be the same as that of VORN control file at line {line} of "
    "file {file}."};
// Applies to any nonzero SIMINC, whereas kBlankingFileNameMissing is tied to a BLANKJCO of exactly
// one.
inline constexpr FindingTemplate kSiFileNameMissing{
    "SI06",
    "If SIMINC is nonzero, then a name must be supplied for the simultaneous increment file at line {line} of file "
    "{file}."};
inline constexpr FindingTemplate kSiFileReservedName{
    "SI07", "Simultaneous increment file uses a reserved name at line {line} of file {file}."};
inline constexpr FindingTemplate kSiminccalcRange{"SI08",
                                                  "SIMINCCALC must be set to 0 or 1 at line {line} of file {file}."};
inline constexpr FindingTemplate kSiminccalcWithJcoblank{"SI09", "If JCOBLANK is -1, then SIMINCCALC must be 0."};
// {name} lets one entry serve each fraction. Both ends are included; kFractionsZero adds a
// stricter demand in certain cases.
inline constexpr FindingTemplate kFractionRange{
    "SI10", "{name} must be between zero and one (inclusive) at line {line} of file {file}."};
inline constexpr FindingTemplate kFulljcoitnTooSmall{"SI11",
                                                     "FULLJCOITN must be greater than one at line {line} of file {file}."};
// Raises the bound of the entry above when SIMINCACCEL is 1: a FULLJCOITN of 2 satisfies
// kFulljcoitnTooSmall but not this one, and 3 satisfies both.
inline constexpr FindingTemplate kFulljcoitnWithSimincaccel{
    "SI12", "FULLJCOITN must be greater than 2 if SIMINCACCEL is set to 1 at line {line} of file {file}."};
// One positive fraction is enough: FRACOBS at 0 with FRACPAR at 0.3 passes, both at 0 do not.
// Without either condition in the text, two zeros are acceptable.
inline constexpr FindingTemplate kFractionsZero{
    "SI13", "If BLANKJCO is -1 or if SIMINCCALC is 1 then FRACOBS and/or FRACPAR must be greater than zero."};

// ---- PG: parameter groups section --------------------------------------------

inline constexpr FindingTemplate kUnrecognizedSectionHeader{
    "PG01", "Unrecognized section header at line {line} of file {file}."};
// Says which header was due at this line, while kUnrecognizedSectionHeader only says that the one
// found is unknown.
inline constexpr FindingTemplate kParameterGroupsHeaderExpected{
    "PG02", "\"Parameter groups\" header expected at line {line} of file {file}."};
// Goes together with kAdjustableInGroupNone (PD05): the group may be named by fixed and tied
// parameters, but is never described in this section.
inline constexpr FindingTemplate kGroupNoneReserved{
    "PG03",
    "Parameter group \"none\" is reserved for some fixed and tied parameters. No information must be provided for "
    "this group in the \"parameter groups\" section of the VORN control file."};
// FORCEN decides which list of DERMTHD values applies, and the lists in this entry and the next
// share no value. switch_5 with parabolic breaks this rule; switch with minvar breaks the next.
// Both take {line} only.
inline constexpr FindingTemplate kFivePointDermthd{
    "PG04",
    "If FORCEN is suplied as \"switch_5\" or \"always_5\" than DERMTHD must be \"minvar\" or \"maxprec\" in "
    "\"parameter groups\" section of VORN control file at line {line}."};
inline constexpr FindingTemplate kThreePointDermthd{
    "PG05",
    "If FORCEN is supplied as \"always_2\", \"always_3\" or \"switch\", then DERMTHD must be \"best_fit\" "
    "\"outside_pts\" or \"parabolic\" in \"parameter groups\" section of VORN control file at line {line}."};
// 8 or 9 entries are refused as well: the last three entries are given together or left out
// together. No line number is shown.
inline constexpr FindingTemplate kSevenOrTenEntries{
    "PG06",
    "Each line in the \"parameter groups\" section of a VORN control file must have either 7 or 10 entries."};
// Only a SPLITTHRESH above zero clashes with these two FORCEN settings; at zero they are allowed.
inline constexpr FindingTemplate kSplitthreshWithFivePoint{
    "PG07",
    "If SPLITTHRESH is set greater than zero in the \"parameter groups\" section of a VORN control file, FORCEN for "
    "same group must not be set to \"switch_5\" or \"always_5\". Error at line {line}."};

// ---- PD: parameter data section ----------------------------------------------

inline constexpr FindingTemplate kAbsoluteIndexUnreadable{
    "PD01", "Cannot read absolute change index at line {line} of file {file}."};
// An absolute change index can fail in three steps: it cannot be read (PD01), it is outside the
// range (this entry), or it is in range but was never given a value (PD03).
inline constexpr FindingTemplate kAbsoluteIndexRange{
    "PD02", "Absolute change index out of range at line {line} of file {file}."};
// The placeholder is a capital {N}, unlike the lower-case names elsewhere in the table, so the
// value has to be supplied under that spelling. An index of 4 shows as (4).
inline constexpr FindingTemplate kAbsoluteIndexUnassigned{
    "PD03", "Absolute change index ({N}) not assigned a value, yet referenced at line {line} of file {file}."};
inline constexpr FindingTemplate kAbsoluteLimitOnLog{
    "PD04", "Absolute change limit must not be assigned to log-transformed parameter at line {line} of file {file}."};
// The reverse side of kGroupNoneReserved: the group has no settings of its own, so an adjustable
// parameter cannot belong to it.
inline constexpr FindingTemplate kAdjustableInGroupNone{
    "PD05",
    "Only fixed and tied parameters can be assigned to the parameter group \"none\"; error at line {line} of file "
    "{file}."};
inline constexpr FindingTemplate kUnknownParameterGroup{
    "PD06", "Unknown parameter group \"{group}\" at line {line} of file {file}."};
// Only zero is refused by this wording; a negative scale is not covered.
inline constexpr FindingTemplate kScaleZero{"PD07", "Parameter assigned a scale of zero at line {line} of file {file}."};
inline constexpr FindingTemplate kDercomRange{
    "PD08", "Value of DERCOM out of range at line {line} of VORN control file {file}."};
inline constexpr FindingTemplate kImproperEquationSyntax{"PD09",
                                                         "Improper equation syntax at line {line} of file {file}."};
// {items} is a plural noun, as in "Number of parameters exceeds". kCountShort (PD16) is the
// opposite case and uses {items} in the same way, so one phrase can serve both.
inline constexpr FindingTemplate kCountExceeded{"PD10", "Number of {items} exceeds {limit} in file {file}."};
inline constexpr FindingTemplate kEquationTextsTooLong{
    "PD11", "Equations texts are too long in \"parameter data\" section of VORN control file."};
// For a line that treats a parameter as tied when it is not. The reverse, a tied parameter that no
// line gives a parent, is kTiedWithoutParent.
inline constexpr FindingTemplate kNotTiedParameter{
    "PD12", "Parameter \"{name}\" is not a tied parameter at line {line} of file {file}."};
inline constexpr FindingTemplate kTiedToItself{"PD13",
                                               "Parameter cannot be tied to itself at line {line} of file {file}."};
// Rules out chains: if p2 is tied to p1, then p3 cannot be tied to p2 but can be tied to p1,
// provided p1 is neither fixed nor tied.
inline constexpr FindingTemplate kTiedToFixedOrTied{
    "PD14", "Parameter is tied to fixed or tied parameter at line {line} of file {file}."};
// Something absent has no line to point at, so the message names the parameter instead. That can
// be decided only once the lines that give parents have been read.
inline constexpr FindingTemplate kTiedWithoutParent{
    "PD15",
    "Tied parameter \"{name}\" has not been assigned a parent parameter in \"parameter data\" section of VORN control "
    "file."};
inline constexpr FindingTemplate kCountShort{"PD16",
                                             "Insufficient {items} found in \"parameter data\" section of file {file}."};
inline constexpr FindingTemplate kSecondaryWithSvdAssist{
    "PD17", "Secondary parameters cannot be used if VORN_MX is undertaking SVD-assisted inversion."};
// Covers a file whose parameters are all fixed or tied, which leaves nothing to estimate.
inline constexpr FindingTemplate kNoAdjustableParameters{"PD18", "There are no adjustable parameters in file {file}."};
inline constexpr FindingTemplate kRandomJacobianWithSimultaneous{
    "PD19",
    "If a randomized Jacobian is calculated then simultaneous increments cannot be employed. However a blanking file "
    "can optionally be read."};
// The filename goes in {blankfile} here and in {sifile} in the next entry. A value passed as
// {file} or {name} would match neither.
inline constexpr FindingTemplate kBlankingFileMissing{"PD20", "Cannot find blanking file {blankfile}."};
inline constexpr FindingTemplate kSiFileMissing{"PD21", "Cannot find simultaneous increment file {sifile}."};

// ---- OB: observation groups and observation data sections --------------------

inline constexpr FindingTemplate kTargetOutsideRegularisation{
    "OB01",
    "A group-specific target measurement objective function cannot be supplied to observation group \"{group}\" "
    "unless VORN is run in \"regularisation\" mode."};
// Has no {group}, unlike its neighbours kTargetOutsideRegularisation and kTargetNotPositive, so
// the user is not told which group it was.
inline constexpr FindingTemplate kTargetForRegularisationGroup{
    "OB02",
    "A group-specific target measurement objective function must not be supplied to a regularisation group."};
inline constexpr FindingTemplate kTargetNotPositive{
    "OB03", "Target measurement objective function for group \"{group}\" has been supplied as zero or negative."};
// All or none: of three non-regularisation groups, targets for zero or three pass and targets for
// one or two do not. Regularisation groups do not count, since kTargetForRegularisationGroup bars
// them from having a target.
inline constexpr FindingTemplate kTargetsForSomeGroups{
    "OB04",
    "A group-specific target measurement objective function must be supplied for all non-regularisation observation "
    "groups or for none of them."};
// With just one such group, a target for it satisfies the all-or-none rule above, so this case
// needs a rule of its own.
inline constexpr FindingTemplate kTargetForOneGroup{
    "OB05",
    "Individual target measurement objective functions can only be supplied if there is more than one "
    "non-regularisation observation group."};
inline constexpr FindingTemplate kObservationDataMissing{"OB06",
                                                         "Cannot find \"observation data\" section in file {file}."};
inline constexpr FindingTemplate kObservationFileCannotOpen{"OB07", "Cannot open observation data file {name}"};
// {file} is the file whose first line is being checked, so it must not be filled with the control
// file's name out of habit. The order of the headers matters as well as their presence.
inline constexpr FindingTemplate kExternalFileHeaders{
    "OB08",
    "First line of file {file} must contain OBSNME OBSVAL WEIGHT OGBNME STANDARD_DEVIATION headers in that order."};
inline constexpr FindingTemplate kObservationFileNotVof{"OB09",
                                                        "First line of VORN observation data file must be \"vof\"."};
inline constexpr FindingTemplate kStandardDeviationUnreadable{
    "OB10", "Cannot read observation standard deviation from line {line} of file {file}."};
// Only negative values belong here; a standard deviation of zero is not refused by this wording.
inline constexpr FindingTemplate kStandardDeviationNegative{
    "OB11", "Negative observation standard deviation supplied at line {line} of file {file}."};
inline constexpr FindingTemplate kUnknownObservationSection{"OB12",
                                                            "Unknown section in VORN control file: \"{header}\""};

// ---- MI: model command line and model input/output sections ------------------

inline constexpr FindingTemplate kModelInputMissing{
    "MI01", "Cannot find \"* model input(/output)\" section in file {file}."};
// Carries a {line} because the header was due at a known place. kModelInputMissing reports a
// section that was not found at all and so can name only the file.
inline constexpr FindingTemplate kModelOutputHeaderExpected{
    "MI02", "\"* model output\" section header expected at line {line} of file {file}."};

// ---- PI: prior information section -------------------------------------------

inline constexpr FindingTemplate kPriorUnexpectedEnd{
    "PI01", "Unexpected end encountered to file {file} while reading prior information."};
inline constexpr FindingTemplate kPriorUnreadable{"PI02",
                                                  "Error reading prior information from line {line} of file {file}"};
// One entry covers two causes: an unknown name and broken syntax can look alike, as a misplaced
// symbol may be taken for part of a name.
inline constexpr FindingTemplate kPriorParameterUnknown{
    "PI03", "Incorrect parameter name or improper syntax in prior information: line {line} of file {file}"};
inline constexpr FindingTemplate kPriorParameterFixedOrTied{
    "PI04",
    "Parameter cited in prior information is fixed or tied: parameter \"{name}\" on line {line} of file {file}"};
// This entry and the next mirror each other: the way an equation cites a parameter has to agree
// with that parameter's transformation. Citing the log of an untransformed parameter belongs here,
// citing a log-transformed one plainly belongs to the next.
inline constexpr FindingTemplate kPriorLogOfUntransformed{
    "PI05",
    "Untransformed parameter referenced as log-transformed in prior information: parameter \"{name}\" on line {line} "
    "of file {file}"};
inline constexpr FindingTemplate kPriorUntransformedOfLog{
    "PI06",
    "Log transformed parameter referenced as untransformed in prior information: parameter \"{name}\" on line {line} "
    "of file {file}"};
inline constexpr FindingTemplate kPriorGroupUnknown{
    "PI07", "Unrecognised observation group (\"{group}\") on line {line} of file {file}"};
// Says "on or near" because the line number is only approximate for compressed prior information.
// The next two entries are equally cautious, and more exact wording would promise too much.
inline constexpr FindingTemplate kCompressedPriorUnreadable{
    "PI08", "Error reading compressed prior information on or near line {line} of file {file}"};
inline constexpr FindingTemplate kPriorColumnRange{
    "PI09", "Adjustable parameter index out of range at or near line {line} of file {file}."};
// The row counterpart of kPriorColumnRange, which concerns the index of an adjustable parameter.
inline constexpr FindingTemplate kPriorRowRange{"PI10",
                                                "Row index out of range at or near line {line} of file {file}."};

// ---- RG: regularisation section ----------------------------------------------

inline constexpr FindingTemplate kReg2measratTooLarge{
    "RG01", "REG2MEASRAT must be less than 1.0 at line {line} of file {file}."};
inline constexpr FindingTemplate kLambdaForRegRange{
    "RG02", "LAMBDA_FOR_REG must be set to 0 or 1 at line {line} of file {file}."};
// Depends on LSQRMODE, which belongs to another section, so no single line is at fault and none is
// named.
inline constexpr FindingTemplate kLambdaForRegWithoutLsqr{
    "RG03", "As presently programmed, LAMBDA_FOR_REG cannot be set to 1 unless LSQRMODE is set to 1."};
// Either an explicit 0 or leaving REG2MEASRAT out satisfies this rule; it matters only when
// LAMBDA_FOR_REG is 1.
inline constexpr FindingTemplate kLambdaForRegWithReg2measrat{
    "RG04",
    "If LAMBDA_FOR_REG is set to 1, then REG2MEASRAT must be set to 0 or ommitted from \"regularisation\" section of "
    "VORN control file."};
inline constexpr FindingTemplate kFracphimTooLarge{"RG05",
                                                   "FRACPHIM must be less than one at line {line} of file {file}."};
inline constexpr FindingTemplate kMemsave{"RG06", "VORN_MX does not support \"memsave\" at line {line} of file {file}."};
inline constexpr FindingTemplate kCgSolver{
    "RG07", "Use of the CG solver is no longer supported by VORN: error occurs at line {line} of file {file}."};
// One message covers both variables and does not say which of them is at fault.
inline constexpr FindingTemplate kPhimlimNotPositive{
    "RG08", "PHIMLIM and PHIMACCEPT must be positive on line {line} of file {file}."};
// With PHIMLIM at 100, PHIMACCEPT has to be above 100 and at most 105; 100 and 110 are both
// refused.
inline constexpr FindingTemplate kPhimacceptRange{
    "RG09",
    "PHIMACCEPT must be slightly greater (no more than 5 percent) than PHIMLIM at line {line} of file {file}."};
inline constexpr FindingTemplate kIregadjRange{"RG10",
                                               "IREGADJ must be 0, 1, 2, 3, 4 or 5 at line {line} of file {file}."};
// The number of entries that must follow depends on IREGADJ: two for 4, and three for 5 in the
// next entry. Each has its own code, so the code alone shows how many are needed.
inline constexpr FindingTemplate kIregadjFourEntries{
    "RG11", "If IREGADJ is set to 4, two entries must follow its value on line {line} of file {file}."};
inline constexpr FindingTemplate kIregadjFiveEntries{
    "RG12", "If IREGADJ is set to 5, three entries must follow its value on line {line} of file {file}."};
inline constexpr FindingTemplate kNoptregadjNotPositive{
    "RG13", "NOPTREGADJ must be greater than zero at line {line} of file {file}."};
inline constexpr FindingTemplate kRegweightratRange{
    "RG14", "Illegal value supplied for REGWEIGHTRAT regularisation control variable."};
inline constexpr FindingTemplate kRegsingthreshRange{
    "RG15", "Illegal value supplied for REGSINGTHRESH at line {line} of file {file}."};

// ---- PA: Pareto section ------------------------------------------------------

inline constexpr FindingTemplate kParetoSwitchingForcen{
    "PA01",
    "Parameter group \"{group}\" has a FORCEN setting of \"{forcen}\". Derivative increment switching is not allowed "
    "when VORN is run in PARETO mode."};
// For a group with no members at all. A group that has members, all with zero weight, is the next
// entry's case.
inline constexpr FindingTemplate kParetoGroupWithoutMembers{
    "PA02",
    "Observation group \"{group}\" cited at line {line} of file {file} has no members. It must not be used for Pareto "
    "weights adjustment."};
// A group of five observations that all have zero weight belongs here: it has members, but no
// weights that an adjustment could change.
inline constexpr FindingTemplate kParetoGroupWithoutWeights{
    "PA03",
    "Observation group \"{group}\" cited at line {line} of file {file} has no non-zero-weighted members. It must not "
    "be used for Pareto weights adjustment."};
// {item} may be an observation or a prior information item, so the message names both kinds and
// does not guess which was meant.
inline constexpr FindingTemplate kUnknownItem{
    "PA04", "Unknown observation/prior information item \"{item}\" at line {line} of file {file}."};

// ---- CV: observation covariance matrix checks --------------------------------

inline constexpr FindingTemplate kSenreuseWithCovariance{
    "CV01",
    "Sensitivity re-use functionality must not be activated if observation covariance matrices are assigned in VORN "
    "control file to observation groups which are not exclusively prior information."};
// Names the group but no line or file. A covariance matrix needs members to apply to, so an empty
// group cannot take one.
inline constexpr FindingTemplate kCovarianceGroupWithoutMembers{
    "CV02",
    "Observation group \"{group}\" cannot be assigned a covariance matrix if it does not have any members."};
// Matrices used only for prior information do not break this rule; one matrix on an observation
// group is enough to break it.
inline constexpr FindingTemplate kSiminccalcWithCovariance{
    "CV03",
    "SIMINCCALC must be set to zero if a covariance matrix is assigned to any observations. However a covariance "
    "matrix is permitted for prior information equations."};

// ---- DF: distribution files section ------------------------------------------

inline constexpr FindingTemplate kMoreThanOneCommand{
    "DF01", "More than one command is supplied in the \"distribution files\" section of the VORN control file."};
// Takes {line} only. The message calls the file simply "VORN control file", so a {file} value
// would have no place to go.
inline constexpr FindingTemplate kCommandWithoutEquals{
    "DF02", "The \"=\" character must follow \"command\" at line {line} of VORN control file."};
inline constexpr FindingTemplate kCommandUnbalancedQuotes{
    "DF03",
    "Unbalanced quotes supplied with command line in \"distribution files\" section of VORN control file."};
// {limit} is the greatest number allowed, so exactly that many files pass.
inline constexpr FindingTemplate kTooManyDistributionFiles{
    "DF04",
    "Too many files in \"distribute files\" section of VORN control file. As presently programmed only {limit} are "
    "allowed."};
inline constexpr FindingTemplate kDistribTypeUnreadable{
    "DF05", "Cannot read file distribution type at line {line} of VORN_MX control file."};
// For a type that was read but is not a legal one; a type that cannot be read at all is
// kDistribTypeUnreadable.
inline constexpr FindingTemplate kDistribTypeIllegal{"DF06",
                                                     "Illegal DISTRIB_TYPE value at line {line} of VORN control file."};
// The narrower of the two "/f" rules: it concerns only the system command, while the next entry
// refuses the distribution files as a whole.
inline constexpr FindingTemplate kDistributionCommandWithFSwitch{
    "DF07",
    "A distribution files system command cannot be supplied if VORN_MX is started with the \"/f\" switch."};
inline constexpr FindingTemplate kDistributionFilesWithFSwitch{
    "DF08", "Distribution files functionality cannot be activated if VORN_MX is started with the \"/f\" switch."};
// {label} stands just before "filename" and says which kind of name is repeated; {name} is the
// name itself, already quoted by the text.
inline constexpr FindingTemplate kDuplicateTargetFile{
    "DF09", "Duplicate {label} filename \"{name}\" in \"distribution files\" section of VORN control file."};

// ---- EQ: the equation engine -------------------------------------------------

// Printed before the equation engine's message on the line it refuses; see above.
inline constexpr std::string_view kEquationLinePrefix = "[Line {line} of VORN control file] ";
// The letters shared by the codes EQ01 to EQ06. This is not a code itself, so by_code("EQ") gives
// nullptr.
inline constexpr std::string_view kEquationGroup = "EQ";

inline constexpr FindingTemplate kEquationEmpty{"EQ01", "Error in equation: equation is empty."};
// Concerns a single equation. The combined length of the equations in the section is a different
// fault, kEquationTextsTooLong (PD11).
inline constexpr FindingTemplate kEquationTooLong{"EQ02", "Error in equation: equation is too long."};
inline constexpr FindingTemplate kEquationUnbalanced{"EQ03", "Error in equation: unbalanced parantheses."};
inline constexpr FindingTemplate kEquationSyntax{"EQ04", "Error in equation: illegal equation syntax."};
inline constexpr FindingTemplate kEquationTooManyItems{"EQ05", "Error in equation: to many items in expression."};
// The only EQ message with a placeholder: {name} has to be filled here as well as {line} in the
// prefix.
inline constexpr FindingTemplate kEquationFunctionName{"EQ06", "Error in equation: illegal function name  \"{name}\"."};

// ---- the whole table, in the order above -------------------------------------

// ---- WC, WD: warnings (the format does not reject them) --------------------

inline constexpr FindingTemplate kCountNotBorneOut{"WC01", "{name} is {value} on line {line}; {where} holds {count}."};
// For a count that was left out, where {value} is what it is then taken to be. kCountNotBorneOut
// is for one that was written; keeping them apart avoids telling the user about a number that is
// not on the line.
inline constexpr FindingTemplate kCountNotGiven{
    "WC02", "{name} is not given on line {line}, so it is {value}; {where} holds {count}."};
inline constexpr FindingTemplate kParameterNameGivenAgain{
    "WD01", "Parameter name \"{name}\" on line {line} of file {file} is given again on line {other}."};
inline constexpr FindingTemplate kParameterNameGivenBefore{
    "WD02", "Parameter name \"{name}\" on line {line} of file {file} was given before, on line {other}."};
// Observation names have their own pair of codes, worked in the same way as the parameter pair:
// {line} is the place reported on and {other} the place it is compared with.
inline constexpr FindingTemplate kObservationNameGivenAgain{
    "WD03", "Observation name \"{name}\" on line {line} of file {file} is given again on line {other}."};
inline constexpr FindingTemplate kObservationNameGivenBefore{
    "WD04", "Observation name \"{name}\" on line {line} of file {file} was given before, on line {other}."};

// The element type and the length are deduced from the list, so adding an entry needs no count to
// be updated. It holds addresses and not copies, so a pointer taken from here equals the address
// of the named constant in every source file. Nothing forces a new constant to be listed: leaving
// one out still compiles.
inline constexpr std::array kAll{
    &kCannotOpenControlFile, &kFirstLineNotVcf, &kSectionHeaderMissing, &kReadError, &kUnexpectedEnd,
    &kInsufficientEntries, &kIllegalEntry, &kIllegalEntryPlain, &kContradictoryEntries, &kNoMemory,
    &kUnrecognisedParameter, &kMustBe0Or1, &kUnknownObservationGroup,

    &kPredictionMode, &kNobsgpMissing, &kTooManyParameters, &kMaxcompdimNotZero, &kDerzerolimNotZero,
    &kParetoTooFewGroups, &kExternalDerivatives, &kMessageFiles, &kOrrNotFirstWithCommands, &kJacupdateNegative,
    &kNonAbsparmaxEntriesShort, &kDoauiNotNoaui, &kPhistopthreshInPareto, &kLastrunOne, &kLastrunNot0Or1,

    &kKeywordValueUnreadable, &kKeywordFilenameUnreadable, &kKeywordTwice, &kKeywordCountNegative,
    &kNequationNparsecOnlyOne, &kNparsecExceedsNequation, &kNparfileWithoutFile, &kFileparfileWithoutNparfile,
    &kRunSlowFacTooSmall, &kRunAbandonFacTooSmall, &kUptestlimRange, &kUptestminRange, &kUptestminAboveUptestlim,
    &kAbsparmaxMalformed, &kAbsparmaxIndexRange, &kAbsparmaxIndexTwice, &kAbsparmaxValueUnreadable,
    &kAbsparmaxNotPositive, &kJcowarnthreshNegative, &kJcozerothreshNegative, &kJcoThresholdsOrder,
    &kZerosenvalUnreadable, &kZerosenvalTooLarge, &kZerosenvalNotUsed, &kStophoursUnreadable, &kStophoursNotPositive,
    &kBothStophours,

    &kObsrerefContradictory, &kObsrerefPauseUnreadable, &kObsrerefPauseNotPositive, &kOrrNotFirstWithoutObsreref,
    &kNolamforgive, &kPhiabandonInPareto, &kScheduleInPareto, &kScheduleCannotOpen, &kScheduleUnreadable,
    &kScheduleEmpty,

    &kAutomaticUserIntervention, &kSvdmodeRange, &kSvdWithLsqr, &kEigthreshTooLarge, &kLsqrmodeRange,
    &kLsqrItnlimNotPositive, &kFifthEntryNotAltRegwt, &kAltLsqrUnreadable, &kAltLsqrItnlimNotPositive,

    &kNrandsetstartNotPositive, &kMustBeZeroOrGreater, &kNrandsetfinBelowStart, &kPhiredrandincRange,
    &kRandincfacNotPositiveOnLine, &kAutolocRange, &kAutolocTooFewEntries, &kAutothreshNotPositive,
    &kLocjcofileExtension, &kLocjcofileMissing, &kNumincschedNegative, &kNumincschedTooLarge, &kMustNotBeNegative,
    &kRandscheditnOnlyOneZero, &kRandscheditn2NotAbove1, &kNumincschedOneWithItn, &kNumitnNotPositive,
    &kFracorigphiRange, &kFracorigphiOrder, &kIncjcbfileExtension, &kRandincfacNotPositive, &kRandjacretainRange,

    &kRandomseedDisagrees, &kLoseIfNoImpNegative, &kLosePhiQuantileRange, &kReadObsEnsembleRange,
    &kNmdaWithoutObsEnsemble, &kRsiRelparmaxNotPositive, &kRsiFacparmaxNotAboveOne, &kSupparmaxNotPositive,
    &kIboundoptRange, &kRejectUpdateRange, &kRejectThresholdTooSmall, &kNumreallamNotPositive,
    &kNumlamtestNotPositive, &kReallamselectRange, &kRegdiverseRange, &kRegdiverseInRegularisation,
    &kRegdivfracRange, &kMinregwtfacNotPositive, &kPhiredtypeRange, &kRelphiredRange, &kNphiredTooSmall,
    &kNrealsecNegative, &kAsymsecRange, &kNumseciterNotPositive, &kNumseciterTooLarge, &kSeciterNotPositive,
    &kSeciterRepeated, &kUsesupintRange, &kSecondaryWithSupplementary, &kMaxsupitnBelowUsesupint, &kSupreplaceRange,
    &kSupthreshvalNotPositive, &kSupfracNotPositive, &kTempRejectThresholdNotPositive, &kEnsembleFileNameExpected,
    &kEnsembleFileExtension, &kEnsembleFileSameAsParensfile, &kEnsembleFileMissing,

    &kSvdAssistWithRrfsave, &kSvdAssistWithRandomJacobian, &kGroupsHeaderOrSvdaVariablesExpected, &kSvdaMulbpaRange,
    &kSvdaScaladjUnreadable, &kSvdaScaladjRange, &kSvdaExtsuperUnreadable, &kSvdaExtsuperRange,
    &kSvdaSupdercalcUnreadable, &kSvdaSupdercalcRange, &kSvdaSupdercalcWithExtsuper, &kSvdaParExclUnreadable,
    &kSvdaParExclRange, &kSvdaParExclOutsidePareto, &kSvdaParExclWithExtsuper,

    &kBlankjcoRange, &kSimincWithoutBlankjco, &kBlankingFileNameMissing, &kBlankingFileExtension, &kBlankingFileBase,
    &kSiFileNameMissing, &kSiFileReservedName, &kSiminccalcRange, &kSiminccalcWithJcoblank, &kFractionRange,
    &kFulljcoitnTooSmall, &kFulljcoitnWithSimincaccel, &kFractionsZero,

    &kUnrecognizedSectionHeader, &kParameterGroupsHeaderExpected, &kGroupNoneReserved, &kFivePointDermthd,
    &kThreePointDermthd, &kSevenOrTenEntries, &kSplitthreshWithFivePoint,

    &kAbsoluteIndexUnreadable, &kAbsoluteIndexRange, &kAbsoluteIndexUnassigned, &kAbsoluteLimitOnLog,
    &kAdjustableInGroupNone, &kUnknownParameterGroup, &kScaleZero, &kDercomRange, &kImproperEquationSyntax,
    &kCountExceeded, &kEquationTextsTooLong, &kNotTiedParameter, &kTiedToItself, &kTiedToFixedOrTied,
    &kTiedWithoutParent, &kCountShort, &kSecondaryWithSvdAssist, &kNoAdjustableParameters,
    &kRandomJacobianWithSimultaneous, &kBlankingFileMissing, &kSiFileMissing,

    &kTargetOutsideRegularisation, &kTargetForRegularisationGroup, &kTargetNotPositive, &kTargetsForSomeGroups,
    &kTargetForOneGroup, &kObservationDataMissing, &kObservationFileCannotOpen, &kExternalFileHeaders,
    &kObservationFileNotVof, &kStandardDeviationUnreadable, &kStandardDeviationNegative, &kUnknownObservationSection,

    &kModelInputMissing, &kModelOutputHeaderExpected,

    &kPriorUnexpectedEnd, &kPriorUnreadable, &kPriorParameterUnknown, &kPriorParameterFixedOrTied,
    &kPriorLogOfUntransformed, &kPriorUntransformedOfLog, &kPriorGroupUnknown, &kCompressedPriorUnreadable,
    &kPriorColumnRange, &kPriorRowRange,

    &kReg2measratTooLarge, &kLambdaForRegRange, &kLambdaForRegWithoutLsqr, &kLambdaForRegWithReg2measrat,
    &kFracphimTooLarge, &kMemsave, &kCgSolver, &kPhimlimNotPositive, &kPhimacceptRange, &kIregadjRange,
    &kIregadjFourEntries, &kIregadjFiveEntries, &kNoptregadjNotPositive, &kRegweightratRange, &kRegsingthreshRange,

    &kParetoSwitchingForcen, &kParetoGroupWithoutMembers, &kParetoGroupWithoutWeights, &kUnknownItem,

    &kSenreuseWithCovariance, &kCovarianceGroupWithoutMembers, &kSiminccalcWithCovariance,

    &kMoreThanOneCommand, &kCommandWithoutEquals, &kCommandUnbalancedQuotes, &kTooManyDistributionFiles,
    &kDistribTypeUnreadable, &kDistribTypeIllegal, &kDistributionCommandWithFSwitch, &kDistributionFilesWithFSwitch,
    &kDuplicateTargetFile,

    &kEquationEmpty, &kEquationTooLong, &kEquationUnbalanced, &kEquationSyntax, &kEquationTooManyItems,
    &kEquationFunctionName,

    &kCountNotBorneOut, &kCountNotGiven, &kParameterNameGivenAgain, &kParameterNameGivenBefore,
    &kObservationNameGivenAgain, &kObservationNameGivenBefore,
};

// The entry of `code`; nullptr when there is none.
constexpr const FindingTemplate* by_code(std::string_view code) {
  // A plain scan from the front, usable in constant expressions as well as at run time. If two
  // entries ever shared a code, the earlier one would be returned and the later one could not be
  // reached. No null test is needed, since each element is the address of a constant.
  for (const FindingTemplate* f : kAll) {
    // The whole code has to match, letter case included: "FR06" finds kInsufficientEntries, while
    // "fr06", "FR6" and "FR06 " find nothing. The pointer returned refers to a constant, so the
    // caller must not free it and may keep it.
    if (f->code == code) return f;
  }
  // An unknown or empty code ends here, so a caller has to test the result before it reads the
  // text.
  return nullptr;
}

}  // namespace vcost::finding
