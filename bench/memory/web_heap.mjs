// The browser build's wasm memory through levels 1-5: one autoplayed page a level, each to its
// end, in Debian's chromium (headless, a phone's shape). Prints the size of the wasm heap at
// the level's end: wasm memory only grows, so it is the level's peak.
// Usage: node bench/memory/web_heap.mjs [--site build/web/site] [--levels 1,2,3,4,5]
// (after scripts/web build, and `npm ci` in web/test for playwright-core).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const { chromium } = createRequire(join(root, 'web', 'test', 'package.json'))('playwright-core');
const { values } = parseArgs({
  options: {
    site: { type: 'string', default: join(root, 'build', 'web', 'site') },
    levels: { type: 'string', default: '1,2,3,4,5' },
    chromium: { type: 'string', default: process.env.KESTRUNE_CHROMIUM || '/usr/bin/chromium' },
  },
});
const PHONE = { viewport: { width: 540, height: 1170 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function serve(site) {
  return new Promise((resolveAddress, reject) => {
    const server = spawn('python3', [join(root, 'web', 'serve.py'), resolve(site), '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolveAddress({ server, address: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

const mb = (bytes) => (bytes / 1048576).toFixed(1) + ' MiB';
const { server, address } = await serve(values.site);
const browser = await chromium.launch({
  executablePath: values.chromium,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  for (const level of values.levels.split(',').map(Number)) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const prefix = 'kestrune-report: ';
    const ended = new Promise((resolveEnd) => page.on('console', (m) => {
      if (m.text().startsWith(prefix)) resolveEnd(JSON.parse(m.text().slice(prefix.length)));
    }));
    await page.goto(address + `?level=${level}&autoplay&until-end&fps=60&seed=1&mute=all&windowed`);
    const report = await Promise.race([ended, page.waitForTimeout(600000).then(() => null)]);
    const size = await page.evaluate(() => (window.kestrune && window.kestrune.HEAP8 ? window.kestrune.HEAP8.length : 0));
    const result = report ? (report.level && report.level.result) || 'ended' : 'no report in 600 s';
    console.log(`browser level ${level}: wasm heap ${mb(size)} (${result}, ${report ? report.frames : 0} frames)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
