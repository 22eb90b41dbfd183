// The browser build's figures: the game's median work per frame natively, in wasm under node
// and in wasm in headless chromium (autoplayed levels), the page's load time to its first drawn
// frame, its frames per second at 540x1170, and the site's download size gzipped.
//   node bench.mjs --site DIR --native BIN --wasm KESTRUNE.JS --content DIR [--levels 1,8,20] [--runs 3]
import { spawn } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { autoplayQuery, headlessReport } from './reports.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string' }, native: { type: 'string' }, wasm: { type: 'string' },
    content: { type: 'string' }, levels: { type: 'string' }, runs: { type: 'string' },
  },
});
const levels = (values.levels || '1,8,20').split(',').map(Number);
const runs = Number(values.runs || 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [new URL('../serve.py', import.meta.url).pathname, values.site, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (t) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(t);
      if (m) resolve({ server, address: m[0] });
    });
    server.on('error', reject);
  });
}

const gz = readdirSync(values.site).filter((f) => f.endsWith('.gz'))
  .reduce((sum, f) => sum + statSync(join(values.site, f)).size, 0);
console.log(`download, gzipped: ${(gz / 1024 / 1024).toFixed(2)} MB (every file of the site)`);

const { server, address } = await serve();
const browser = await chromium.launch({
  executablePath: process.env.KESTRUNE_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const phone = { viewport: { width: 540, height: 1170 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

async function inBrowser(level) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const start = Date.now();
  let ready = null;
  const report = new Promise((resolve) => page.on('console', (m) => {
    const t = m.text();
    if (t === 'kestrune-ready' && ready === null) ready = Date.now() - start;
    if (t.startsWith('kestrune-report: ')) resolve(JSON.parse(t.slice(17)));
  }));
  await page.goto(address + autoplayQuery(level));
  const r = await report;
  await context.close();
  return { frameMs: r.frameMs.median, fps: r.frames / r.wallSeconds, readyMs: ready };
}

try {
  console.log('level | native ms | node ms | browser ms | node/native | browser/native | page fps | load to first frame');
  for (const level of levels) {
    const native = [], node = [], web = [];
    for (let i = 0; i < runs; i++) {
      native.push((await headlessReport(values.native, [], values.content, level)).frameMs.median);
      node.push((await headlessReport(process.execPath, ['--no-experimental-fetch', values.wasm],
                                      values.content, level)).frameMs.median);
      web.push(await inBrowser(level));
    }
    const n = median(native), w = median(node), b = median(web.map((x) => x.frameMs));
    console.log(`${level} | ${n.toFixed(3)} | ${w.toFixed(3)} | ${b.toFixed(3)} | ${(w / n).toFixed(2)} | ` +
                `${(b / n).toFixed(2)} | ${median(web.map((x) => x.fps)).toFixed(1)} | ` +
                `${median(web.map((x) => x.readyMs))} ms`);
  }
} finally {
  await browser.close();
  server.kill();
}
