// The page on a phone, emulated in Chromium (device metrics, touch): no
// script, the real clock, taps by finger or by mouse. Prints one fact a line
// for the suite to check:
//   route NAME differences D     canvas pixels unlike the desktop's shot
//                                NAME after the route's tap
//   fit WxH@R scale N css W H height P hint H button B zoomDifferences Z
//                                per viewport: whole device pixels a game
//                                pixel spans, the canvas's CSS size, its share
//                                of the viewport's height (%), the turn hint
//                                and the fullscreen button (shown, hidden, or
//                                over the picture) and the screenshot's pixels
//                                unlike the canvas enlarged N times
//   hint WxH@R TEXT              the turn hint's text
//   exact R X Y first|last GX GY where a tap on the first or last device
//                                pixel of game pixel (X, Y) landed
//   drag KIND X Y; ...           the stylus messages the game took for a drag
//   secondFinger KIND X Y; ...   the same while a second finger came and went
//   fullscreen entered E buttonHidden H left L buttonBack B
//
//   node live-phone.mjs --site DIR --expect DIR --route FILE --input touch|mouse
//        [--checks] [--sizes WxH@R[m],...] [--drag X,Y X,Y ...] [--shots DIR]
// The route file has a line "NAME X Y" per tap, NAME.png in the expect
// directory; sizes ending in m are a phone's (mobile, touch). --checks adds
// the fits, the exact taps, the second finger and the fullscreen button.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { chromium } from 'playwright-core';

const options = { sizes: '', drag: '' };
for (let i = 2; i < process.argv.length; i++) {
  const name = process.argv[i].replace(/^--/, '');
  options[name] = name === 'checks' ? true : process.argv[++i];
}
const route = fs.readFileSync(options.route, 'utf8').trim().split('\n').map((line) => {
  const [name, x, y] = line.trim().split(/\s+/);
  return { name, x: +x, y: +y };
});
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.ogg': 'audio/ogg' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const expect = url.pathname.match(/^\/expect\/([A-Za-z0-9_-]+\.png)$/);
  const file = expect ? path.join(options.expect, expect[1])
    : path.join(options.site, path.normalize(url.pathname).replace(/^\/+/, '') || 'index.html');
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'beamset-phone-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: null,
});
const facts = [];
const touch = options.input === 'touch';
let page, cdp;

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function emulate(width, height, ratio, mobile) {
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: mobile, maxTouchPoints: mobile ? 5 : 1 });
  // Until the page has fitted the picture to these metrics.
  await page.waitForFunction(([w, h, r]) => {
    const f = Module.beamsetWeb.fitted;
    return innerWidth === w && innerHeight === h && devicePixelRatio === r && f && f[0] === w && f[1] === h && f[2] === r;
  }, [width, height, ratio], { polling: 20, timeout: 5000 });
  await sleep(50);
}

// The canvas's place in CSS pixels.
function pictureBox() {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, ratio: devicePixelRatio, scale: Module.beamsetWeb.scale };
  });
}

// The middle of game pixel (x, y) in CSS pixels.
async function pixelMiddle(x, y) {
  const b = await pictureBox();
  return [b.left + (x + 0.5) * b.width / 320, b.top + (y + 0.5) * b.height / 240];
}

async function press(kind, x, y) {
  if (touch) {
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[kind];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: kind === 'up' ? [] : [{ x, y, id: 1 }] });
  } else {
    const type = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' }[kind];
    await cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: kind === 'up' ? 0 : 1, clickCount: 1 });
  }
}

// The stylus messages the game takes, as the page queued them.
async function watchTaken() {
  await page.evaluate(() => {
    const web = Module.beamsetWeb;
    const take = web.takeEvent;
    window.beamsetTaken = [];
    web.takeEvent = function (out) {
      const e = web.queue[0];
      const took = take(out);
      if (took && e && e[0] >= 7 && e[0] <= 9) window.beamsetTaken.push(e.slice(0, 3));
      return took;
    };
  });
}
async function takenSince(count, lifts) {
  await page.waitForFunction(([n, k]) => window.beamsetTaken.slice(n).filter((e) => e[0] === 9).length >= k,
                             [count, lifts], { polling: 20, timeout: 5000 });
  return page.evaluate((n) => window.beamsetTaken.slice(n), count);
}
const takenCount = () => page.evaluate(() => window.beamsetTaken.length);
const kindNames = { 7: 'down', 8: 'move', 9: 'up' };
const describe = (events) => events.map((e) => `${kindNames[e[0]]} ${e[1]} ${e[2]}`).join('; ');

async function tapPixel(x, y) {
  const [cx, cy] = await pixelMiddle(x, y);
  const before = await takenCount();
  await press('down', cx, cy);
  await press('up', cx, cy);
  await takenSince(before, 1);
}

// Canvas pixels unlike the shot, once the picture has settled (or 5 s).
async function differencesFrom(name) {
  return page.evaluate(async (shot) => {
    const image = await new Promise((resolve, reject) => {
      const i = new Image();
      i.onload = () => resolve(i);
      i.onerror = reject;
      i.src = '/expect/' + shot;
    });
    const c = document.createElement('canvas');
    c.width = 320;
    c.height = 240;
    c.getContext('2d').drawImage(image, 0, 0);
    const expect = c.getContext('2d').getImageData(0, 0, 320, 240).data;
    const count = () => {
      const game = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
      let n = 0;
      for (let i = 0; i < 320 * 240; i++) {
        for (let k = 0; k < 3; k++) if (game[i * 4 + k] !== expect[i * 4 + k]) { n++; break; }
      }
      return n;
    };
    const until = performance.now() + 5000;
    let n = count();
    while (n && performance.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      n = count();
    }
    return n;
  }, name + '.png');
}

// Screenshot pixels of the picture unlike the canvas enlarged N times.
async function zoomDifferences(base64) {
  return page.evaluate(async (data) => {
    const image = await new Promise((resolve, reject) => {
      const i = new Image();
      i.onload = () => resolve(i);
      i.onerror = reject;
      i.src = 'data:image/png;base64,' + data;
    });
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    c.getContext('2d').drawImage(image, 0, 0);
    const shot = c.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    const screen = document.getElementById('screen');
    const game = screen.getContext('2d').getImageData(0, 0, 320, 240).data;
    const r = screen.getBoundingClientRect();
    const left = Math.round(r.left * devicePixelRatio), top = Math.round(r.top * devicePixelRatio);
    const n = Module.beamsetWeb.scale;
    let differences = 0;
    for (let y = 0; y < 240 * n; y++) {
      for (let x = 0; x < 320 * n; x++) {
        const from = (Math.floor(y / n) * 320 + Math.floor(x / n)) * 4, to = ((top + y) * image.width + left + x) * 4;
        if (top + y >= image.height || left + x >= image.width) { differences++; continue; }
        for (let k = 0; k < 3; k++) if (game[from + k] !== shot[to + k]) { differences++; break; }
      }
    }
    return differences;
  }, base64);
}

async function fitFacts(size) {
  const [, w, h, r, m] = size.match(/^(\d+)x(\d+)@([\d.]+)(m?)$/);
  await emulate(+w, +h, +r, m === 'm');
  const look = await page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const hint = document.getElementById('turn');
    const button = document.getElementById('fullscreen');
    const b = button.getBoundingClientRect();
    const over = !(b.right <= c.left || b.left >= c.right || b.bottom <= c.top || b.top >= c.bottom);
    const hintBox = hint.getBoundingClientRect();
    const hintOver = !(hintBox.bottom <= c.top || hintBox.top >= c.bottom);
    return {
      width: c.width, height: c.height, share: Math.floor(100 * c.height / innerHeight), scale: Module.beamsetWeb.scale,
      hint: hint.hidden ? 'hidden' : hintOver ? 'over' : 'shown', text: document.getElementById('turn-text').textContent,
      button: button.hidden ? 'hidden' : over ? 'over' : 'shown',
    };
  });
  const shot = (await cdp.send('Page.captureScreenshot', { format: 'png' })).data;
  if (options.shots && +r === 3 && m) {
    fs.writeFileSync(path.join(options.shots, `phone-${+w > +h ? 'sideways' : 'upright'}-${w}x${h}-dpr3.png`),
                     Buffer.from(shot, 'base64'));
  }
  const round = (v) => Math.round(v * 1000) / 1000;
  facts.push(`fit ${w}x${h}@${r} scale ${look.scale} css ${round(look.width)} ${round(look.height)} height ${look.share}` +
             ` hint ${look.hint} button ${look.button} zoomDifferences ${await zoomDifferences(shot)}`);
  if (look.hint !== 'hidden') facts.push(`hint ${w}x${h}@${r} ${look.text}`);
}

// Taps on the first and the last device pixel of game pixels: where they land.
async function exactTaps(ratio) {
  await emulate(844, 390, ratio, true);
  for (const [x, y] of [[0, 0], [319, 239], [1, 238], [318, 1], [13, 200]]) {
    for (const end of ['first', 'last']) {
      const b = await pictureBox();
      const n = b.scale;
      const left = Math.round(b.left * ratio), top = Math.round(b.top * ratio);
      const offset = end === 'first' ? 0.5 : n - 0.5;
      const cx = (left + x * n + offset) / ratio, cy = (top + y * n + offset) / ratio;
      const before = await takenCount();
      await press('down', cx, cy);
      await press('up', cx, cy);
      const events = await takenSince(before, 1);
      facts.push(`exact ${ratio} ${x} ${y} ${end} ${events[0][1]} ${events[0][2]}`);
    }
  }
}

// A finger held and moved while a second comes, moves and lifts, then the
// first lifts while the second is still down and moves: only the first is
// the stylus. Each touch event lists the fingers down after it.
async function secondFinger() {
  await emulate(844, 390, 3, true);
  const at = async (x, y, id) => { const [cx, cy] = await pixelMiddle(x, y); return { x: cx, y: cy, id }; };
  const send = async (type, ...touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const before = await takenCount();
  await send('touchStart', await at(10, 200, 1));
  await send('touchStart', await at(10, 200, 1), await at(300, 20, 2));
  await send('touchMove', await at(14, 205, 1), await at(290, 30, 2));
  await send('touchMove', await at(14, 205, 1));
  await send('touchMove', await at(18, 210, 1));
  await send('touchStart', await at(18, 210, 1), await at(300, 20, 2));
  await send('touchMove', await at(18, 210, 1), await at(280, 40, 2));
  await send('touchMove', await at(280, 40, 2));
  await send('touchMove', await at(270, 50, 2));
  await send('touchEnd');
  await sleep(300);
  facts.push(`secondFinger ${describe(await takenSince(before, 1))}`);
}

async function fullscreen() {
  await emulate(844, 390, 3, true);
  const box = await page.evaluate(() => {
    const b = document.getElementById('fullscreen').getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: box[0], y: box[1], id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const entered = await page.waitForFunction(() => document.fullscreenElement !== null, null, { polling: 20, timeout: 3000 })
    .then(() => true, () => false);
  await sleep(200);
  const hidden = await page.evaluate(() => document.getElementById('fullscreen').hidden);
  const left = await page.evaluate(() => document.exitFullscreen().then(() => true, () => false));
  await sleep(300);
  const back = await page.evaluate(() => !document.getElementById('fullscreen').hidden);
  facts.push(`fullscreen entered ${entered} buttonHidden ${hidden} left ${left} buttonBack ${back}`);
}

try {
  page = browser.pages()[0] || await browser.newPage();
  cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: touch });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: 5 });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.Module && Module.beamsetWeb && Module.beamsetWeb.frames > 10, null, { polling: 20 });
  await watchTaken();
  await emulate(844, 390, 3, touch);
  for (let step = 0; step < route.length; step++) {
    const { name, x, y } = route[step];
    await tapPixel(x, y);
    facts.push(`route ${name} differences ${await differencesFrom(name)}`);
    // On the first screen that stands still: the picture as a phone shows it.
    if (step === 0 && options.checks) {
      for (const size of options.sizes.split(',').filter(Boolean)) await fitFacts(size);
      await exactTaps(2);
      await exactTaps(3);
      await secondFinger();
      await emulate(844, 390, 3, touch);
    }
  }
  if (options.checks) {
    // The hint now speaks the language the route chose.
    await emulate(390, 844, 3, true);
    facts.push(`hint after ${await page.evaluate(() => document.getElementById('turn').hidden ? '(hidden)' : document.getElementById('turn-text').textContent)}`);
    await emulate(844, 390, 3, touch);
  }
  if (options.drag) {
    const points = options.drag.split(' ').map((p) => p.split(',').map(Number));
    const before = await takenCount();
    for (let i = 0; i < points.length; i++) {
      const [cx, cy] = await pixelMiddle(points[i][0], points[i][1]);
      await press(i === 0 ? 'down' : 'move', cx, cy);
      await sleep(40);
    }
    const [lx, ly] = await pixelMiddle(points[points.length - 1][0], points[points.length - 1][1]);
    await press('up', lx, ly);
    facts.push(`drag ${describe(await takenSince(before, 1))}`);
  }
  if (options.checks) await fullscreen();
} catch (e) {
  facts.push(`error ${String(e).split('\n')[0]}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(facts.join('\n'));
