// The page around the game: checks for WebGL 2, downloads the game and its content with a
// progress bar, keeps the saves in IndexedDB, turns the query string into the command line,
// and hands the game its pause when the page is hidden or closed.
//
// Saves: the game writes its save folder in memory; after every save and at every pause the
// page copies the folder's files to IndexedDB in one transaction, issued at once (no read
// first), so a tab closed right after a win still keeps it. At start the files come back.
'use strict';

(function () {
  const SAVE_DIR = '/home/web_user/.local/share/kestrune';  // the game's default save folder
  const CONTENT_DIR = '/content';
  const SCREENSHOT = '/screenshot.png';  // where ?screenshot has the game write its last frame
  const DB_NAME = 'kestrune';
  const DB_FILES = 'saves';  // object store: path in the save folder -> file bytes
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const status = loading.querySelector('.status');
  const message = document.getElementById('message');

  function fail(title, text) {
    loading.hidden = true;
    message.hidden = false;
    message.replaceChildren();
    const strong = document.createElement('strong');
    strong.textContent = title;
    message.append(strong, document.createTextNode(text));
    console.error('kestrune-error: ' + title + ': ' + text);
  }

  // Query-string flags the browser build takes: name -> takes a value. Each becomes the
  // command-line flag of the same name, so the game's own parser checks the values.
  const FLAGS = {
    level: true, frames: true, seconds: true, fps: true, seed: true, mute: true,
    'render-scale': true, 'log-level': true, size: true,
    autoplay: false, 'until-end': false,
  };
  // Page-only switches: `windowed` keeps the first tap from asking for full screen;
  // `screenshot` has the game write its last frame at the end of a run (for tests).
  const PAGE_FLAGS = new Set(['windowed', 'screenshot']);

  function commandLine(search) {
    const args = ['--content', CONTENT_DIR];
    for (const [key, value] of new URLSearchParams(search)) {
      if (key === 'screenshot') args.push('--screenshot', SCREENSHOT);
      if (PAGE_FLAGS.has(key)) continue;
      if (!(key in FLAGS)) {
        console.warn('kestrune: the query string flag "' + key + '" is not one of the game\'s; ignored');
        continue;
      }
      args.push('--' + key);
      if (FLAGS[key]) args.push(value);
    }
    return args;
  }

  // The game needs WebGL 2 (OpenGL ES 3.0); without it there is nothing to draw with.
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This game needs WebGL 2',
         'This browser or device does not offer WebGL 2. Open the page in a current Chrome, ' +
         'Firefox or Safari, and check that hardware acceleration is on.');
    return;
  }

  const query = new URLSearchParams(location.search);

  // One download with its progress, in bytes as the page receives them (after the transport's
  // own decompression, so the sizes come from files.json, not from Content-Length).
  async function download(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes;
  }

  // content.tar (ustar, written by scripts/web) into the game's file system.
  function unpack(FS, tar, root) {
    const text = (at, length) => {
      let end = at;
      while (end < at + length && tar[end] !== 0) end++;
      return new TextDecoder().decode(tar.subarray(at, end));
    };
    let files = 0;
    for (let at = 0; at + 512 <= tar.length;) {
      const name = text(at, 100);
      if (!name) break;
      const size = parseInt(text(at + 124, 12).trim() || '0', 8);
      const type = String.fromCharCode(tar[at + 156] || 48);
      const prefix = text(at + 345, 155);
      const path = root + '/' + (prefix ? prefix + '/' : '') + name;
      const body = at + 512;
      if (type === '5') {
        FS.mkdirTree(path.replace(/\/$/, ''));
      } else if (type === '0') {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, tar.subarray(body, body + size));
        files++;
      }
      at = body + Math.ceil(size / 512) * 512;
    }
    return files;
  }

  let game = null;
  let db = null;  // null: no IndexedDB here (saves last as long as the page)

  function openSaves() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(DB_FILES);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    }).then((opened) => {
      if (!opened) console.warn('kestrune: no IndexedDB: progress lasts only while the page is open');
      return opened;
    });
  }

  // Every file of the save folder, as [path relative to it, bytes].
  function saveFiles(FS, dir = SAVE_DIR, prefix = '') {
    const files = [];
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) files.push(...saveFiles(FS, path, prefix + name + '/'));
      else if (FS.isFile(mode)) files.push([prefix + name, FS.readFile(path)]);
    }
    return files;
  }

  function readSaves() {
    if (!db) return Promise.resolve([]);
    return new Promise((resolve) => {
      const store = db.transaction(DB_FILES, 'readonly').objectStore(DB_FILES);
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => resolve(keys.result.map((k, i) => [k, values.result[i]]));
      values.onerror = () => resolve([]);
    });
  }

  // The save folder replaces what IndexedDB held, in one transaction issued now.
  function persist() {
    if (!db || !game || !game.FS) return;
    let files;
    try {
      files = saveFiles(game.FS);
    } catch (error) {
      console.warn('kestrune: the save folder could not be read:', error);
      return;
    }
    const transaction = db.transaction(DB_FILES, 'readwrite');
    const store = transaction.objectStore(DB_FILES);
    store.clear();
    for (const [path, bytes] of files) store.put(bytes, path);
    transaction.oncomplete = () => console.log('kestrune-saved');
    transaction.onerror = () => console.warn('kestrune: the saves could not be written to IndexedDB:', transaction.error);
    if (transaction.commit) transaction.commit();  // nothing more comes: do not wait for it
  }

  // The first touch or click: sound may start (browsers hold audio until a gesture) and the
  // page asks for full screen in portrait where the browser allows it. A touch counts as a
  // gesture when the finger lifts, a mouse button when it goes down.
  const GESTURES = ['touchend', 'mousedown', 'keydown'];
  function firstGesture() {
    const audio = game && game.SDL2 && game.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (audio && audio.state === 'running') {
      for (const g of GESTURES) window.removeEventListener(g, firstGesture, true);
    }
    const standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    const root = document.documentElement;
    if (!query.has('windowed') && !standalone && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    }
  }
  for (const g of GESTURES) window.addEventListener(g, firstGesture, true);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // A hidden page (another app, the tab switcher, a closing tab) is the game's pause: it saves
  // then, and the saves go to IndexedDB at once.
  function setPaused(paused) {
    if (game && game._kestrune_set_paused) game._kestrune_set_paused(paused ? 1 : 0);
  }
  document.addEventListener('visibilitychange', () => setPaused(document.hidden));
  window.addEventListener('pagehide', () => setPaused(true));
  window.addEventListener('pageshow', (e) => { if (e.persisted) setPaused(false); });

  async function start() {
    const sizes = await (await fetch('files.json')).json();
    const total = sizes['kestrune.wasm'] + sizes['content.tar'];
    let received = 0;
    const progress = (n) => {
      received += n;
      const percent = Math.min(100, Math.round((100 * received) / total));
      fill.style.width = percent + '%';
      loading.setAttribute('aria-valuenow', String(percent));
      status.textContent = 'Loading… ' + percent + '%';
    };
    db = await openSaves();
    const [wasm, content, saved] = await Promise.all([
      download('kestrune.wasm', progress), download('content.tar', progress), readSaves()]);
    status.textContent = 'Starting…';

    const args = commandLine(location.search);
    const config = {
      canvas,
      wasmBinary: wasm.buffer,
      arguments: args,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      kestrunePersist: persist,
      preRun: [(module) => {
        const FS = module.FS;
        FS.mkdirTree(SAVE_DIR);
        for (const [path, bytes] of saved) {
          const full = SAVE_DIR + '/' + path;
          FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
          FS.writeFile(full, bytes);
        }
        unpack(FS, content, CONTENT_DIR);
      }],
      onAbort: (what) => fail('The game stopped', String(what)),
    };
    game = config;
    window.kestrune = config;  // the running game's module, for the console and tests
    await createKestrune(config);
    loading.hidden = true;
    canvas.focus();
  }

  start().catch((error) => fail('The game could not be loaded', String(error && error.message || error)));
})();
