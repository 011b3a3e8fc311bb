// Runs the browser build in headless Chromium: serves the page on 127.0.0.1,
// opens it with a script, waits for the game to end, and writes what it
// made (the script's shots, the player's files) and a report.
//
//   node run-page.mjs --site DIR --out DIR [--script FILE] [--query Q]
//                     [--then-script FILE] [--then-query Q] [--no-storage]
//                     [--no-audio] [--timeout SECONDS]
//
// --then-script reloads the page in the same browser profile and runs a
// second script, so what the first run stored must survive the reload.
// The report (OUT/report.json) has, per run: exitStatus, notices, errors,
// bytes (every byte the server sent for the page), firstFrameMs (from the
// start of navigation to the first picture), frames, audio, and the files
// in the player's directory (OUT/<run>/player/*).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { chromium } from 'playwright-core';

function parse(argv) {
  const options = { timeout: 120 };
  for (let i = 2; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, '');
    if (['no-storage', 'no-audio'].includes(name)) { options[name] = true; continue; }
    options[name] = argv[++i];
  }
  if (!options.site || !options.out) {
    console.error('usage: run-page.mjs --site DIR --out DIR [--script FILE] [--query Q] [--then-script FILE] [--then-query Q]');
    process.exit(2);
  }
  return options;
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.txt': 'text/plain', '.ogg': 'audio/ogg' };

// The site, plus the scripts under /scripts/. Counts the bytes it sends.
function serve(site, scripts) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file;
    if (url.pathname.startsWith('/scripts/')) {
      file = scripts[decodeURIComponent(url.pathname.slice(9))];
    } else {
      const name = path.normalize(decodeURIComponent(url.pathname)).replace(/^\/+/, '') || 'index.html';
      file = path.join(site, name);
      if (!file.startsWith(path.resolve(site) + path.sep)) file = null;
    }
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    server.bytes += body.length;
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-store' });
    response.end(body);
  });
  server.bytes = 0;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function runOnce(page, server, options, scriptKey, query, outDir) {
  server.bytes = 0;
  const parts = [];
  if (scriptKey) parts.push('script=scripts/' + scriptKey);
  if (query) parts.push(query);
  const address = `http://127.0.0.1:${server.address().port}/index.html${parts.length ? '?' + parts.join('&') : ''}`;
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.beamsetWeb && Module.beamsetWeb.finished,
                             null, { timeout: options.timeout * 1000, polling: 50 });
  // What the game wrote last must reach the browser's storage before a reload.
  await page.waitForFunction(() => !Module.beamsetWeb.pendingWrites(), null, { timeout: 10000, polling: 50 });
  const result = await page.evaluate(() => {
    const web = Module.beamsetWeb;
    const files = {};
    const read = (dir, into) => {
      let names = [];
      try { names = FS.readdir(dir); } catch (e) { return; }
      for (const name of names) {
        if (name === '.' || name === '..') continue;
        const full = (dir === '/' ? '' : dir) + '/' + name;
        if (FS.isFile(FS.stat(full).mode)) {
          const bytes = FS.readFile(full);
          let text = '';
          for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
          into[name] = btoa(text);
        }
      }
    };
    read('/player', files);
    const shots = {};
    read('/', shots);
    return {
      exitStatus: web.exitStatus, notices: web.notices, errors: web.errors, frames: web.frames,
      firstFrameMs: web.firstFrameAt, storage: web.storage,
      audio: Module.beamsetAudio ? JSON.parse(JSON.stringify(Module.beamsetAudio)) : null,
      files, shots,
    };
  });
  result.bytes = server.bytes;
  fs.mkdirSync(path.join(outDir, 'player'), { recursive: true });
  for (const [name, data] of Object.entries(result.files)) {
    fs.writeFileSync(path.join(outDir, 'player', name), Buffer.from(data, 'base64'));
  }
  for (const [name, data] of Object.entries(result.shots)) {
    if (name.endsWith('.png')) fs.writeFileSync(path.join(outDir, name), Buffer.from(data, 'base64'));
  }
  result.files = Object.keys(result.files);
  result.shots = Object.keys(result.shots).filter((n) => n.endsWith('.png'));
  return result;
}

const options = parse(process.argv);
fs.mkdirSync(options.out, { recursive: true });
const scripts = {};
if (options.script) scripts['first.txt'] = path.resolve(options.script);
if (options['then-script']) scripts['then.txt'] = path.resolve(options['then-script']);
const server = await serve(path.resolve(options.site), scripts);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'beamset-chromium-'));
const args = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--autoplay-policy=no-user-gesture-required'];
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
  viewport: { width: 960, height: 720 },
});
const report = { runs: [] };
let failed = false;
try {
  const page = browser.pages()[0] || await browser.newPage();
  page.on('console', (m) => { if (process.env.BEAMSET_WEB_CONSOLE) console.error('page: ' + m.text()); });
  page.on('pageerror', (e) => { report.pageErrors = (report.pageErrors || []).concat(String(e)); });
  if (options['no-storage']) {
    await page.addInitScript(() => {
      const refuse = () => { throw new DOMException('refused', 'SecurityError'); };
      Object.defineProperty(window, 'indexedDB', { get: refuse, configurable: true });
    });
  }
  if (options['no-audio']) {
    await page.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  }
  const first = path.join(options.out, 'first');
  report.runs.push(await runOnce(page, server, options, options.script ? 'first.txt' : null, options.query, first));
  if (options['then-script'] || options['then-query']) {
    const then = path.join(options.out, 'then');
    report.runs.push(await runOnce(page, server, options, options['then-script'] ? 'then.txt' : null,
                                   options['then-query'], then));
  }
} catch (e) {
  report.error = String(e);
  failed = true;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
fs.writeFileSync(path.join(options.out, 'report.json'), JSON.stringify(report, null, 2));
// The same facts a line each ("<run> <key> <value>"), for readers without JSON.
const lines = [];
report.runs.forEach((run, i) => {
  const name = i === 0 ? 'first' : 'then';
  for (const key of ['exitStatus', 'bytes', 'firstFrameMs', 'frames', 'storage']) lines.push(`${name} ${key} ${run[key]}`);
  for (const text of run.notices) lines.push(`${name} notice ${text}`);
  for (const text of run.errors) lines.push(`${name} error ${text}`);
  if (run.audio) lines.push(`${name} audio ${JSON.stringify(run.audio)}`);
});
for (const text of report.pageErrors || []) lines.push(`page error ${text}`);
fs.writeFileSync(path.join(options.out, 'summary.txt'), lines.join('\n') + '\n');
if (failed) {
  console.error(report.error);
  process.exit(1);
}
