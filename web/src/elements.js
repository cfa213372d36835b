// The page's elements that the script reads or fills, by role.

const $ = (selector) => document.querySelector(selector);

export const ui = {
  form: $('#form'),
  drop: $('#drop'),
  filesInput: $('#files'),
  folderInput: $('#folder'),
  fileListWrap: $('#file-list-wrap'),
  fileList: $('#file-list'),
  control: $('#control'),
  clearFiles: $('#clear-files'),
  runtime: $('#runtime'),
  agents: $('#agents'),
  rate: $('#rate'),
  itn: $('#itn'),
  planFrom: $('#plan-from'),
  planTo: $('#plan-to'),
  estimate: $('#estimate'),
  status: $('#status'),
  results: $('#results'),
  command: $('#command'),
  usage: $('#usage'),
  usageProblem: $('#usage-problem'),
  notCosted: $('#not-costed'),
  notCostedMessage: $('#not-costed-message'),
  findings: $('#findings'),
  faultsBlock: $('#faults-block'),
  faultsHeading: $('#faults-heading'),
  faults: $('#faults'),
  warningsBlock: $('#warnings-block'),
  warningsHeading: $('#warnings-heading'),
  warnings: $('#warnings'),
  fileViews: $('#file-views'),
  report: $('#report'),
  planningBlock: $('#planning-block'),
  marks: $('#marks'),
  chart: $('#chart'),
  planningBody: $('#planning tbody'),
  saveJson: $('#save-json'),
};

// The form's fields by their keys in FIELD_RULES (fields.js): each input and
// the element beside it that says what is wrong with it.
export const FORM_FIELDS = Object.fromEntries(
  [
    ['runtime', 'runtime'],
    ['agents', 'agents'],
    ['rate', 'rate'],
    ['itn', 'itn'],
    ['planFrom', 'plan-from'],
    ['planTo', 'plan-to'],
  ].map(([key, id]) => [key, { input: $(`#${id}`), error: $(`#${id}-error`) }]),
);

// The form's field of each argument a usage outcome may name.
export const FIELDS = {
  runtime: ui.runtime,
  agents: ui.agents,
  rate: ui.rate,
  itn_override: ui.itn,
  '--agents': ui.planFrom,
};
