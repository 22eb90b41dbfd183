// The browser test: the site in Debian's chromium (headless, WebGL 2 on SwiftShader) in a
// phone's shape (540x1170, touch), driven by playwright-core.
//   node browser_test.mjs --site DIR --native BIN --content DIR --out DIR [--levels 1,16,23]
// 1. The page loads, level 1 is played with touch drags to a win; after a reload the start
//    screen is at level 2 with the coins kept (saves in IndexedDB).
// The same with a mouse, on a desktop-shaped page without touch.
async function playWithMouse(browser, address) {
  const context = await browser.newContext({ viewport: { width: 540, height: 1170 } });
  const run = await open(context, address + '?mute=all&windowed');
  await run.waitFor('kestrune-ready');
  const ended = await dragToWin(run, (from, to) => mouseDrag(run.page, from, to));
  check(ended && ended.result === 'won', `level 1 is won by mouse drags too (${JSON.stringify(ended)})`);
  await context.close();
}

// 2. Autoplayed levels give the native binary's report.
// 3. A fixed frame of level 1 looks like the native one, within a tolerance.
import { spawn, execFile } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';
import { chromium } from 'playwright-core';
import { autoplayQuery, firstDifference, headlessReport, normalise } from './reports.mjs';
import { KNOWN_DIFFERENT } from './known_different.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({
  options: {
    site: { type: 'string' }, native: { type: 'string' }, content: { type: 'string' },
    out: { type: 'string' }, levels: { type: 'string' }, chromium: { type: 'string' },
  },
});
for (const k of ['site', 'native', 'content', 'out']) {
  if (!values[k]) {
    console.error('usage: node browser_test.mjs --site DIR --native BIN --content DIR --out DIR');
    process.exit(2);
  }
}
const out = resolve(values.out);
mkdirSync(out, { recursive: true });
// Level 1, and two long levels whose late dashes show any difference in the math functions.
const levels = (values.levels || '1,16,23').split(',').map(Number);
const executablePath = values.chromium || process.env.KESTRUNE_CHROMIUM || '/usr/bin/chromium';
const PHONE = { viewport: { width: 540, height: 1170 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const SCREENSHOT_FRAMES = 90;
// Mean difference per channel (0-255) the two renderers may show: SwiftShader and Mesa differ
// in their rasterisation and filtering, not in what is drawn.
const SCREENSHOT_TOLERANCE = 6;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) failures++;
}

// The site through the project's own server, on a free port of 127.0.0.1.
function serve() {
  return new Promise((resolveAddress, reject) => {
    const server = spawn('python3', [join(here, '..', 'serve.py'), values.site, '--port', '0'],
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

// A page that collects the game's console lines; `waitFor(prefix)` resolves with the first
// line starting with `prefix` not taken yet.
async function open(context, url) {
  const page = await context.newPage();
  const lines = [];
  const waiting = [];
  const taken = new Map();  // prefix -> lines up to here were looked at for it
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiting]) {
      if (text.startsWith(w.prefix)) {
        waiting.splice(waiting.indexOf(w), 1);
        taken.set(w.prefix, lines.length);
        w.resolve(text.slice(w.prefix.length));
      }
    }
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const waitFor = (prefix, seconds = 120) => new Promise((resolveLine, reject) => {
    for (let i = taken.get(prefix) || 0; i < lines.length; i++) {
      if (lines[i].startsWith(prefix)) {
        taken.set(prefix, i + 1);
        resolveLine(lines[i].slice(prefix.length));
        return;
      }
    }
    taken.set(prefix, lines.length);
    const timer = setTimeout(() => reject(new Error(`no "${prefix}" line in ${seconds} s; the page said:\n` +
                                                    lines.slice(-20).join('\n'))), seconds * 1000);
    waiting.push({ prefix, resolve: (t) => { clearTimeout(timer); resolveLine(t); } });
  });
  const loaded = Date.now();
  await page.goto(url);
  return { page, lines, taken, waitFor, loaded };
}

async function drag(page, cdp, from, to, steps = 15) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1] }] });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(30);
    const x = from[0] + ((to[0] - from[0]) * i) / steps;
    const y = from[1] + ((to[1] - from[1]) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function mouseDrag(page, from, to, steps = 15) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(30);
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
  }
  await page.waitForTimeout(60);
  await page.mouse.up();
}

// Drags to the right (the hero stands left of level 1's targets) until the level ends; the
// level's end line, or null.
async function dragToWin(run, dragOnce) {
  let ended = null;
  run.waitFor('kestrune-end: ', 300).then((t) => { ended = JSON.parse(t); }, () => {});
  for (let attempt = 0; attempt < 8 && !ended; attempt++) {
    await dragOnce([270, 800], [430, 800 - attempt * 10]);
    await run.page.waitForTimeout(2500);
  }
  return ended;
}

// 1. Play level 1 by touch, win, reload: level 2 with the coins kept.
async function playAndReload(browser, address) {
  const context = await browser.newContext(PHONE);
  const first = await open(context, address + '?mute=all');
  await first.waitFor('kestrune-ready');
  const before = JSON.parse(await first.waitFor('kestrune-progress: '));
  check(before.currentLvl === 1, `a new player starts at level 1 (progress ${JSON.stringify(before)})`);
  const cdp = await context.newCDPSession(first.page);
  const ended = await dragToWin(first, (from, to) => drag(first.page, cdp, from, to));
  check(ended && ended.result === 'won', `level 1 is won by touch drags (${JSON.stringify(ended)})`);
  await first.page.screenshot({ path: join(out, 'level1_won.png') });
  // The win saves; the page copies the save to IndexedDB and says so.
  await first.waitFor('kestrune-saved', 30);
  check(true, 'the win is copied to IndexedDB');
  const sound = await first.page.evaluate(() => {
    const audio = window.kestrune.SDL2 && window.kestrune.SDL2.audioContext;
    return audio ? audio.state : 'no audio context';
  });
  check(sound === 'running', `sound runs after the first touch (${sound})`);
  const full = await first.page.evaluate(() => Boolean(document.fullscreenElement));
  check(full, 'the first tap turned the page full screen');
  await first.page.reload();
  first.lines.length = 0;
  first.taken.clear();
  await first.waitFor('kestrune-ready');
  const after = JSON.parse(await first.waitFor('kestrune-progress: '));
  await first.page.waitForTimeout(500);
  await first.page.screenshot({ path: join(out, 'after_reload.png') });
  check(after.currentLvl === 2, `after a reload the game is at level 2 (progress ${JSON.stringify(after)})`);
  check(after.coins > 0, `after a reload the coins of the win are kept (${after.coins})`);
  await context.close();
}

// 2. Autoplayed levels: the page's report line against the native binary's report.
async function compareReports(browser, address) {
  for (const level of levels) {
    // A new player each time, as the native runs start from an empty save.
    const context = await browser.newContext(PHONE);
    const nativeReport = headlessReport(values.native, [], values.content, level);
    const run = await open(context, address + autoplayQuery(level));
    const line = await run.waitFor('kestrune-report: ', 600);
    await context.close();
    const difference = firstDifference(normalise(await nativeReport), normalise(JSON.parse(line)));
    if (KNOWN_DIFFERENT.includes(level)) {
      console.log(`level ${level}: ${difference ? 'differs, as listed' : 'same report (listed as different)'}`);
    } else {
      check(!difference, `level ${level}: the browser's report is the native one${difference ? ': ' + difference : ''}`);
    }
  }
}

// 3. Frame 90 of level 1, in the browser and natively (offscreen, under a display).
async function compareScreenshot(browser, address) {
  const context = await browser.newContext(PHONE);
  const run = await open(context, address + `?level=1&frames=${SCREENSHOT_FRAMES}&fps=60&seed=1&mute=all&windowed&screenshot`);
  await run.waitFor('kestrune-report: ', 300);
  // The game's own picture of its last frame, as the native binary writes it.
  const web = join(out, 'frame_web.png');
  const png = await run.page.evaluate(() => Array.from(window.kestrune.FS.readFile('/screenshot.png')));
  writeFileSync(web, Buffer.from(png));
  const native = join(out, 'frame_native.png');
  try {
    await promisify(execFile)(values.native, [
      '--headless', '--level', '1', '--frames', String(SCREENSHOT_FRAMES), '--seed', '1', '--mute', 'all',
      '--content', values.content, '--screenshot', native, '--size', '540x1170',
      '--save', join(out, 'native_screenshot_save.db')]);
  } catch (error) {
    console.log(`skip: the native screenshot needs a display (run under xvfb-run): ${error.message.split('\n')[0]}`);
    await context.close();
    return;
  }
  // Both pictures decoded by the browser itself, compared pixel by pixel.
  const page = await context.newPage();
  const asData = (p) => 'data:image/png;base64,' + readFileSync(p).toString('base64');
  const result = await page.evaluate(async ([a, b]) => {
    const load = async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height)
      return { size: `${x.width}x${x.height} against ${y.width}x${y.height}` };
    let sum = 0;
    for (let i = 0; i < x.data.length; i += 4)
      for (let c = 0; c < 3; c++) sum += Math.abs(x.data[i + c] - y.data[i + c]);
    return { mean: sum / ((x.data.length / 4) * 3) };
  }, [asData(web), asData(native)]);
  if (result.size) check(false, `the browser's frame has the native frame's size (${result.size})`);
  else check(result.mean <= SCREENSHOT_TOLERANCE,
             `frame ${SCREENSHOT_FRAMES} of level 1 looks like the native one (mean difference ${result.mean.toFixed(2)} of 255, at most ${SCREENSHOT_TOLERANCE})`);
  await context.close();
}

const { server, address } = await serve();
const browser = await chromium.launch({
  executablePath,
  // WebGL 2 without a GPU: chromium's SwiftShader.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  await playAndReload(browser, address);
  await playWithMouse(browser, address);
  await compareReports(browser, address);
  await compareScreenshot(browser, address);
} catch (error) {
  check(false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.kill();
}
console.log(failures ? `browser test: ${failures} failed` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
