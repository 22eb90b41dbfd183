// Native and wasm (under node) give the same report on every autoplayed level.
//   node node_reports_test.mjs --native BIN --wasm KESTRUNE.JS --content DIR [--jobs N] [--levels 1,2,5]
import { parseArgs } from 'node:util';
import { cpus } from 'node:os';
import { firstDifference, headlessReport, normalise, parallel } from './reports.mjs';
import { KNOWN_DIFFERENT } from './known_different.mjs';

const { values } = parseArgs({
  options: {
    native: { type: 'string' }, wasm: { type: 'string' }, content: { type: 'string' },
    jobs: { type: 'string' }, levels: { type: 'string' },
  },
});
if (!values.native || !values.wasm || !values.content) {
  console.error('usage: node node_reports_test.mjs --native BIN --wasm KESTRUNE.JS --content DIR');
  process.exit(2);
}
const levels = values.levels ? values.levels.split(',').map(Number)
                             : Array.from({ length: 24 }, (_, i) => i + 1);
const jobs = Number(values.jobs || Math.max(1, Math.floor(cpus().length / 2)));

const results = await parallel(levels, jobs, async (level) => {
  const [native, wasm] = await Promise.all([
    headlessReport(values.native, [], values.content, level),
    headlessReport(process.execPath, ['--no-experimental-fetch', values.wasm], values.content, level),
  ]);
  return { level, difference: firstDifference(normalise(native), normalise(wasm)) };
});

let failed = 0;
for (const { level, difference } of results) {
  const known = KNOWN_DIFFERENT.includes(level);
  if (!difference) {
    console.log(`level ${level}: same report${known ? ' (listed as different: take it off the list)' : ''}`);
    if (known) failed++;
  } else {
    console.log(`level ${level}: ${known ? 'differs, as listed' : 'DIFFERS'}: ${difference}`);
    if (!known) failed++;
  }
}
const same = results.filter((r) => !r.difference).length;
console.log(`node reports: ${same} of ${results.length} levels give the native report`);
process.exit(failed ? 1 : 0);
