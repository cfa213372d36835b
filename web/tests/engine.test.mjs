// The module's answer to which names are control files', the one the page
// goes by: a name ending in ".vrn" in any letter case is, and stands on the
// command line for its name without the extension.
//
//   node web/tests/engine.test.mjs <site folder>

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { caseNameOf } from '../src/engine.js';

const [siteDir] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const createVcost = require(path.resolve(siteDir, 'vcost_web.js'));
const mod = await createVcost({ wasmBinary: readFileSync(path.join(siteDir, 'vcost_web.wasm')) });

const CASES = [
  ['case.vrn', 'case'],
  ['CASE.VRN', 'CASE'],
  ['a b.vRN', 'a b'],
  ['calib/run 1.vrn', 'calib/run 1'],
  ['José.vrn', 'José'],
  ['.vrn', ''],
  ['case.vrn.vrn', 'case.vrn'],
  ['external_obs.csv', null],
  ['case.vrnx', null],
  ['case.vrn ', null],
  ['vrn', null],
  ['', null],
];

let failed = 0;
for (const [name, want] of CASES) {
  const got = caseNameOf(mod, name);
  if (got !== want) {
    ++failed;
    console.error(`${JSON.stringify(name)}: case name ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
  }
}
console.log(`${CASES.length - failed} of ${CASES.length} names read as control files' or not as the tool reads them`);
process.exit(failed === 0 ? 0 : 1);
