// The outcome as text: the command line it is the outcome of, the output
// block (the text vcost_mx prints, shown as it is), and above it what the
// page says of a command line the tool did not accept or of a configuration
// it cannot cost.

import { FIELDS, ui } from './elements.js';

function shellWord(word) {
  return /^[A-Za-z0-9_.:,\/+-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;
}

// `o`: the outcome's JSON object; `text`: what vcost_mx prints for it,
// without a planning table; `args`: the command line after the program's name.
export function renderReport(o, text, args) {
  ui.command.textContent = ['vcost_mx', ...args].map(shellWord).join(' ');
  ui.report.textContent = text;
  ui.usage.hidden = o.outcome !== 'usage';
  ui.notCosted.hidden = o.outcome !== 'not_costed';
  if (o.outcome === 'usage') renderUsage(o.usage);
  if (o.outcome === 'not_costed') ui.notCostedMessage.textContent = o.error.message;
}

// Marks the field of the argument at fault and says which it is.
function renderUsage(usage) {
  const input = FIELDS[usage.argument];
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    if (usage.argument === '--agents') ui.planTo.setAttribute('aria-invalid', 'true');
  }
  const label = input ? input.labels[0].textContent : null;
  const value = usage.value === null ? '' : ` (“${usage.value}”)`;
  ui.usageProblem.textContent = label
    ? `The value of ${usage.argument === '--agents' ? 'Plan agents from … to' : label}${value} is not accepted; the text below says what the tool takes.`
    : 'The command line is not accepted; the text below says what the tool takes.';
}
