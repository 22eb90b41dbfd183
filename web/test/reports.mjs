// Reports of autoplayed levels, native and wasm, in the form they are compared in: the same
// JSON as --report without what measures the machine (frame times, wall clock) and without the
// log lines (which name the renderer and the platform).
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

// The flags of an autoplayed run that gives the same report everywhere.
export function autoplayFlags(level) {
  return ['--level', String(level), '--autoplay', '--until-end', '--seed', '1', '--mute', 'all'];
}
// The same run from the page's query string (fps=60: the headless binaries' fixed frame).
export function autoplayQuery(level) {
  return `?level=${level}&autoplay&until-end&fps=60&seed=1&mute=all&windowed`;
}

export function normalise(report) {
  const r = structuredClone(report);
  delete r.frameMs;
  delete r.wallSeconds;
  delete r.render;
  r.events = r.events.filter((e) => e.kind !== 'log');
  return r;
}

// The first difference between two normalised reports, as a short line; null when equal.
export function firstDifference(a, b, path = '') {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
    return `${path || '.'}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  if (a && typeof a === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) {
      const d = firstDifference(a[k], b[k], `${path}${Array.isArray(a) ? `[${k}]` : `.${k}`}`);
      if (d) return d;
    }
    return null;
  }
  return a === b ? null : `${path}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
}

// One headless run of a game binary (`command` + `prefix` args: the native binary, or node
// with the wasm one); its report, parsed.
export async function headlessReport(command, prefix, content, level) {
  const dir = mkdtempSync(join(tmpdir(), 'kestrune-report-'));
  try {
    const report = join(dir, 'report.json');
    await run(command, [...prefix, '--headless', ...autoplayFlags(level), '--content', content,
                        '--report', report, '--save', join(dir, 'save.db')],
              { maxBuffer: 64 << 20 });
    return JSON.parse(readFileSync(report, 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Runs `work` over `items` with at most `jobs` at once, in order of the results.
export async function parallel(items, jobs, work) {
  const results = new Array(items.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(jobs, items.length) }, async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await work(items[i], i);
    }
  }));
  return results;
}
