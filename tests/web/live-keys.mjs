// The live page (no script: the real clock) in a level, played from the
// keyboard: a route of the steps tests/window-run.sh plays (click X Y,
// key NAME, look NAME.png, quit), once for each layout named, on a fresh
// load of the page each time. key NAME presses the key a US keyboard has for
// the script's key name (space, left, right, home, or one character) by its
// KeyboardEvent.code; what it types is the layout's:
//   us      Playwright's keyboard (its US layout)
//   azerty  the browser's own input (DevTools protocol) with what a French
//           AZERTY keyboard types at that place: " for Digit3, : for Period
// A look writes the canvas's picture to OUT/<layout>/NAME.png. Prints one
// line a fact: "seen <layout> <code> <key>" for each key the page saw, and
// "error <text>" for what failed.
//
//   node live-keys.mjs --site DIR --query Q --route FILE --out DIR --layouts us,azerty
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { chromium } from 'playwright-core';

const options = {};
for (let i = 2; i < process.argv.length; i++) options[process.argv[i].replace(/^--/, '')] = process.argv[++i];
const route = fs.readFileSync(options.route, 'utf8').split('\n').map((line) => line.trim().split(/\s+/))
  .filter((words) => words[0]);

// The code of a script's key name on a US keyboard.
function codeOf(name) {
  const named = { space: 'Space', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home', '.': 'Period', ',': 'Comma' };
  if (named[name]) return named[name];
  if (/^[0-9]$/.test(name)) return 'Digit' + name;
  if (/^[a-z]$/.test(name)) return 'Key' + name.toUpperCase();
  return null;
}
// What a French AZERTY keyboard types at those places, without Shift.
const kAzerty = { Digit0: '\u00e0', Digit1: '&', Digit2: '\u00e9', Digit3: '"', Digit4: "'", Period: ':', Comma: ';',
                  KeyM: ',', Space: ' ', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', Home: 'Home' };
// Windows' virtual key codes of the places, which the browser's input wants.
const kVirtualKeys = { Digit0: 48, Digit1: 49, Digit2: 50, Digit3: 51, Digit4: 52, Period: 190, Comma: 188, KeyM: 77,
                       Space: 32, ArrowLeft: 37, ArrowRight: 39, Home: 36 };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const file = path.join(options.site, path.normalize(url.pathname).replace(/^\/+/, '') || 'index.html');
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'beamset-keys-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 960, height: 720 }, deviceScaleFactor: 1,
});
const facts = [];
try {
  const page = browser.pages()[0] || await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  // Waits until the game has drawn n more frames.
  const frames = async (n) => {
    const from = await page.evaluate(() => Module.beamsetWeb.frames);
    await page.waitForFunction((until) => Module.beamsetWeb.frames >= until, from + n, { polling: 10 });
  };
  for (const layout of options.layouts.split(',')) {
    const out = path.join(options.out, layout);
    fs.mkdirSync(out, { recursive: true });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?${options.query}`);
    await page.waitForFunction(() => window.Module && Module.beamsetWeb && Module.beamsetWeb.frames > 10, null,
                               { polling: 20 });
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener('keydown', (e) => window.keysSeen.push(e.code + ' ' + e.key), true);
    });
    const box = await (await page.$('#screen')).boundingBox();
    const scale = box.width / 320;
    for (const [verb, a, b] of route) {
      if (verb === 'click') {
        await page.mouse.click(box.x + (+a + 0.5) * scale, box.y + (+b + 0.5) * scale);
        await frames(24);   // as the window's 0.8 seconds
      } else if (verb === 'key') {
        const code = codeOf(a);
        if (!code) throw new Error(`no key for ${a}`);
        if (layout === 'us') {
          await page.keyboard.press(code);
        } else if (layout === 'azerty') {
          const key = kAzerty[code], text = key.length === 1 ? key : undefined;
          const common = { code, key, windowsVirtualKeyCode: kVirtualKeys[code] };
          await cdp.send('Input.dispatchKeyEvent', { ...common, type: text ? 'keyDown' : 'rawKeyDown', text });
          await cdp.send('Input.dispatchKeyEvent', { ...common, type: 'keyUp' });
        } else {
          throw new Error(`no layout ${layout}`);
        }
        await frames(3);
      } else if (verb === 'look') {
        const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
        fs.writeFileSync(path.join(out, a), Buffer.from(url.split(',')[1], 'base64'));
      } else if (verb !== 'quit') {
        throw new Error(`bad route line: ${verb}`);
      }
    }
    for (const seen of new Set(await page.evaluate(() => window.keysSeen))) facts.push(`seen ${layout} ${seen}`);
  }
} catch (e) {
  facts.push(`error ${String(e).split('\n')[0]}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(facts.join('\n'));
