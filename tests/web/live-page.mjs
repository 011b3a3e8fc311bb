// The page as a player meets it, with no script: the real clock, a mouse
// click on the canvas, the canvas scaled to the window. Prints one fact a line
// ("<key> <value>") for the suite to check:
//   scale S / rendering R   the canvas's whole scale and its image-rendering
//   shotDifferences N       pixels of the canvas, after a click on the intro at
//                           the scripted tap's point, unlike the desktop's shot
//   zoomDifferences N       pixels of the window's picture of the canvas unlike
//                           the canvas picture scaled up by whole pixels
//   framesPerSecond F, firstFrameMs T, smallerScale S
//
//   node live-page.mjs --site DIR --expect SHOT.png --tap X Y
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { chromium } from 'playwright-core';

const options = {};
for (let i = 2; i < process.argv.length; i++) {
  const name = process.argv[i].replace(/^--/, '');
  options[name] = name === 'tap' ? [+process.argv[++i], +process.argv[++i]] : process.argv[++i];
}
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.ogg': 'audio/ogg' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  let file = url.pathname === '/expect.png' ? options.expect
    : path.join(options.site, path.normalize(url.pathname).replace(/^\/+/, '') || 'index.html');
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'beamset-live-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 960, height: 720 }, deviceScaleFactor: 1,
});
const facts = [];
try {
  const page = browser.pages()[0] || await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.Module && Module.beamsetWeb && Module.beamsetWeb.frames > 10, null, { polling: 20 });
  facts.push(`firstFrameMs ${Math.round(await page.evaluate(() => Module.beamsetWeb.firstFrameAt))}`);
  const canvas = await page.$('#screen');
  const look = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return { width: c.getBoundingClientRect().width, rendering: getComputedStyle(c).imageRendering };
  });
  facts.push(`scale ${look.width / 320}`, `rendering ${look.rendering}`);

  // A click where the script taps: the middle of the picture point.
  const box = await canvas.boundingBox();
  const scale = box.width / 320;
  await page.mouse.click(box.x + (options.tap[0] + 0.5) * scale, box.y + (options.tap[1] + 0.5) * scale);
  await page.waitForTimeout(1000);

  const zoomed = (await canvas.screenshot()).toString('base64');
  const counts = await page.evaluate(async (zoomedBase64) => {
    const load = (src) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = src;
    });
    const pixelsOf = (image) => {
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const context = c.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const game = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240);
    const expect = pixelsOf(await load('/expect.png'));
    const window = pixelsOf(await load('data:image/png;base64,' + zoomedBase64));
    let shot = 0, zoom = 0;
    for (let i = 0; i < 320 * 240; i++) {
      for (let k = 0; k < 3; k++) if (game.data[i * 4 + k] !== expect.data[i * 4 + k]) { shot++; break; }
    }
    const s = window.width / 320;
    for (let y = 0; y < window.height; y++) {
      for (let x = 0; x < window.width; x++) {
        const from = (Math.floor(y / s) * 320 + Math.floor(x / s)) * 4, to = (y * window.width + x) * 4;
        for (let k = 0; k < 3; k++) if (game.data[from + k] !== window.data[to + k]) { zoom++; break; }
      }
    }
    return { shot, zoom };
  }, zoomed);
  facts.push(`shotDifferences ${counts.shot}`, `zoomDifferences ${counts.zoom}`);

  const before = await page.evaluate(() => Module.beamsetWeb.frames);
  await page.waitForTimeout(2000);
  const after = await page.evaluate(() => Module.beamsetWeb.frames);
  facts.push(`framesPerSecond ${(after - before) / 2}`);

  await page.setViewportSize({ width: 700, height: 500 });
  await page.waitForTimeout(200);
  facts.push(`smallerScale ${await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 320)}`);
} catch (e) {
  facts.push(`error ${String(e).split('\n')[0]}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(facts.join('\n'));
