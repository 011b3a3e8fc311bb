// The browser audio device in headless Chromium, through the harness page:
// what the game asked for (Module.beamsetAudio), what Web Audio made of it
// (rendered offline and measured), the music's rendering and the browsers
// that have no Web Audio.
//
//   node --test audio.test.mjs      with BEAMSET_AUDIO_SITE=DIR (the built
//   harness with Wad.dat and the music renderings beside it)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const site = process.env.BEAMSET_AUDIO_SITE;
if (!site) throw new Error('set BEAMSET_AUDIO_SITE to the built harness directory');
const rate = 48000;

// ---- the archive and its files, read here independently of the harness ----

function readWad(bytes) {
  const files = new Map();
  const count = bytes.readUInt32LE(0);
  let at = 4;
  const entries = [];
  for (let i = 0; i < count; i++) {
    const length = bytes.readUInt32LE(at);
    const name = bytes.toString('latin1', at + 4, at + 4 + length - 1);
    at += 4 + length;
    entries.push({ name, size: bytes.readUInt32LE(at), offset: bytes.readUInt32LE(at + 4) });
    at += 8;
  }
  for (const e of entries) files.set(e.name, bytes.subarray(at + e.offset, at + e.offset + e.size));
  return files;
}

const wad = readWad(fs.readFileSync(path.join(site, 'Wad.dat')));
const module = wad.get('music\\Title.mod');

function fnv1a(bytes) {
  let hash = 2166136261;
  for (const b of bytes) hash = Math.imul(hash ^ b, 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}
const musicFile = `music-${fnv1a(module)}.ogg`;

// Peak of a 16-bit PCM WAV and the time it falls at.
function wavPeak(bytes) {
  const rate = bytes.readUInt32LE(24);
  let at = 12;
  while (bytes.toString('latin1', at, at + 4) !== 'data') at += 8 + bytes.readUInt32LE(at + 4);
  const length = bytes.readUInt32LE(at + 4);
  let peak = 0, where = 0;
  for (let i = 0; i * 2 < length; i++) {
    const v = Math.abs(bytes.readInt16LE(at + 8 + i * 2)) / 32768;
    if (v > peak) { peak = v; where = i / rate; }
  }
  return { peak, time: where };
}
const crack = wavPeak(wad.get('sounds\\crack.wav'));

// Frames in one pass of a 4-channel module at `rate`, counted row by row
// with its speed, tempo, position jumps and pattern breaks.
function onePassFrames(mod) {
  const songLength = mod[950];
  let speed = 6, tempo = 125, position = 0, row = 0, frames = 0;
  const seen = new Set();
  while (position < songLength && !seen.has(position * 64 + row)) {
    seen.add(position * 64 + row);
    const pattern = mod[952 + position];
    let jump = -1, breakRow = -1;
    for (let c = 0; c < 4; c++) {
      const cell = 1084 + pattern * 1024 + row * 16 + c * 4;
      const effect = mod[cell + 2] & 15, parameter = mod[cell + 3];
      if (effect === 0xF && parameter > 0) { if (parameter < 32) speed = parameter; else tempo = parameter; }
      if (effect === 0xB) jump = parameter;
      if (effect === 0xD) breakRow = (parameter >> 4) * 10 + (parameter & 15);
    }
    frames += speed * Math.round(rate * 2.5 / tempo);
    if (jump >= 0 || breakRow >= 0) {
      position = jump >= 0 ? jump : position + 1;
      row = breakRow >= 0 ? breakRow : 0;
      // A jump back is where the song starts again: one pass is over.
      if (jump >= 0 && jump <= seen.size) break;
    } else if (++row === 64) {
      row = 0;
      position++;
    }
  }
  return frames;
}

// A WAV file from interleaved sample values already in the format's integers.
function makeWav({ code = 1, channels = 1, bits = 16, sampleRate = rate, values, blockAlign, extensible = false }) {
  const bytesPerSample = bits >> 3;
  const data = Buffer.alloc(values.length * bytesPerSample);
  values.forEach((v, i) => {
    const at = i * bytesPerSample;
    if (code === 3) data.writeFloatLE(v, at);
    else if (bits === 8) data.writeUInt8(v, at);
    else if (bits === 16) data.writeInt16LE(v, at);
    else if (bits === 24) data.writeIntLE(v, at, 3);
    else data.writeInt32LE(v, at);
  });
  const fmt = Buffer.alloc(extensible ? 40 : 16);
  fmt.writeUInt16LE(extensible ? 0xFFFE : code, 0);
  fmt.writeUInt16LE(channels, 2);
  fmt.writeUInt32LE(sampleRate, 4);
  fmt.writeUInt32LE(sampleRate * channels * bytesPerSample, 8);
  fmt.writeUInt16LE(blockAlign ?? channels * bytesPerSample, 12);
  fmt.writeUInt16LE(bits, 14);
  if (extensible) {
    fmt.writeUInt16LE(22, 16);
    fmt.writeUInt16LE(bits, 18);
    fmt.writeUInt16LE(code, 24);   // the sub-format GUID starts with the format code
  }
  const chunk = (id, body) => Buffer.concat([Buffer.from(id, 'latin1'), u32(body.length), body]);
  const u32 = (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v); return b; };
  const body = Buffer.concat([Buffer.from('WAVE', 'latin1'), chunk('fmt ', fmt), chunk('data', data)]);
  return Buffer.concat([Buffer.from('RIFF', 'latin1'), u32(body.length), body]);
}

// ---- the page ----

// One browser and one tab serve every test: each test navigates the tab to
// the harness afresh, so it starts with a new document, a new module and a
// new device, as a new tab would, without a tab's start-up every time. The
// server forbids caching, so nothing one test fetched is served to another.
let server, browser, origin, page;
let seen = { errors: [], console: [] };   // the current document's

before(async () => {
  server = http.createServer((request, response) => {
    const name = path.basename(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = path.join(site, name);
    if (!name || !fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg' };
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launch();
  page = await browser.newPage();
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('console', (m) => seen.console.push(m.text()));
  await page.addInitScript(contextScript);
});

after(async () => {
  await browser?.close();
  server?.close();
});

function launch() {
  const args = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required'];
  return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

// Installed before the harness starts, from the page's query
// (?context=KIND&seconds=S): which AudioContext the page has.
//   offline: each context is an OfflineAudioContext of `seconds`, kept in
//            window.contexts, so that what was played can be rendered.
//   real:    the browser's own, kept in window.contexts; held: suspended.
//   none:    no Web Audio at all.   throws: its constructor throws.
function contextScript() {
  const query = new URLSearchParams(location.search);
  if (!query.has('context')) return;
  const kind = query.get('context'), seconds = Number(query.get('seconds'));
  window.contexts = [];
  if (kind === 'offline') {
    window.AudioContext = function () {
      const context = new OfflineAudioContext(2, Math.round(48000 * seconds), 48000);
      window.contexts.push(context);
      return context;
    };
  } else if (kind === 'real' || kind === 'held') {
    const Real = window.AudioContext;
    window.AudioContext = function () {
      const c = new Real();
      if (kind === 'held') c.suspend();
      window.contexts.push(c);
      return c;
    };
  } else {
    delete window.AudioContext;
    delete window.webkitAudioContext;
    if (kind === 'throws') window.AudioContext = function () { throw new Error('refused'); };
  }
}

// The harness started in a new document: Wad.dat handed over, the device
// opened and everything loaded. `errors` collects this document's uncaught
// exceptions, `console` its console's lines.
// holdMusic: the rendering's response waits until release() is called, so
// what the game does before it arrives is seen however fast the machine is.
async function openHarness({ kind, seconds }, { openAndLoad = true, holdMusic = false } = {}) {
  // A hold left by the test before goes with its document.
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  const errors = [], console = [];
  seen = { errors, console };
  let release = () => {};
  if (holdMusic) {
    const held = new Promise((resolve) => { release = resolve; });
    await page.route(`**/${musicFile}`, async (route) => { await held; await route.continue(); });
  }
  const query = new URLSearchParams({ context: kind, ...(seconds === undefined ? {} : { seconds }) });
  await page.goto(`${origin}/harness.html?${query}`);
  await page.waitForFunction(() => window.harnessReady === true);
  const result = await page.evaluate(async (openAndLoad) => {
    const bytes = new Uint8Array(await (await fetch('Wad.dat')).arrayBuffer());
    const at = Module.ccall('harness_wad_buffer', 'number', ['number'], [bytes.length]);
    HEAPU8.set(bytes, at);
    if (!openAndLoad) return {};
    return { opened: Module._harness_open(), loaded: Module._harness_load() };
  }, openAndLoad);
  return { page, errors, console, release, ...result };
}

// Renders the offline context the harness opened; peak (over both channels),
// its time, and each channel's value at that moment.
function renderOffline(page) {
  return page.evaluate(async () => {
    const out = await window.contexts[window.contexts.length - 1].startRendering();
    let peak = 0, where = 0;
    for (let c = 0; c < out.numberOfChannels; c++) {
      const data = out.getChannelData(c);
      for (let i = 0; i < data.length; i++) {
        if (Math.abs(data[i]) > peak) { peak = Math.abs(data[i]); where = i; }
      }
    }
    return { peak, time: where / out.sampleRate, left: out.getChannelData(0)[where], right: out.getChannelData(1)[where] };
  });
}

const slot = (page, name) => page.evaluate((n) => Module.ccall('harness_slot', 'number', ['string'], [n]), name);
const record = (page) => page.evaluate(() => JSON.parse(JSON.stringify(Module.beamsetAudio)));

// ---- the tests ----

test('the harness loads every effect and names the music by its module', async () => {
  const { page, errors, opened, loaded } = await openHarness({ kind: 'offline', seconds: 1 });
  const effects = [...wad.keys()].filter((n) => n.startsWith('sounds\\')).length;
  assert.equal(opened, 1);
  assert.equal(loaded, effects);
  const r = await record(page);
  assert.equal(r.open, true);
  assert.equal(r.samplesLoaded, effects);
  assert.equal(r.musicFile, musicFile);
  assert.equal(r.musicState, 'stopped');
  assert.ok(fs.existsSync(path.join(site, musicFile)), `${musicFile} was rendered`);
  assert.deepEqual(errors, []);
});

// The crack peaks at `crack.peak` (half scale); at the top levels one voice
// plays at half that, and n > 2 voices share two voices' worth.
const effectCases = [
  { name: 'one crack at the top levels', plays: 1, expect: crack.peak * 0.5 },
  { name: 'effects volume 32 halves it', plays: 1, effects: 32, expect: crack.peak * 0.25 },
  { name: 'the sample level 16 quarters it', plays: 1, sampleLevel: 16, expect: crack.peak * 0.125 },
  { name: 'two cracks add up', plays: 2, expect: crack.peak },
  { name: 'sixteen cracks share the headroom, the seventeenth is dropped', plays: 17, expect: crack.peak, dropped: 1 },
  { name: 'effects volume 0 is silent', plays: 1, effects: 0, expect: 0 },
  { name: 'a freed sample plays nothing', plays: 1, free: true, expect: 0 },
];

for (const c of effectCases) {
  test(`effects: ${c.name}`, async () => {
    const { page, errors } = await openHarness({ kind: 'offline', seconds: 1.5 });
    const s = await slot(page, 'sounds\\crack.wav');
    await page.evaluate(({ s, c }) => {
      if (c.effects !== undefined) Module._harness_effects_volume(c.effects);
      if (c.sampleLevel !== undefined) Module._harness_sample_volume(s, c.sampleLevel);
      if (c.free) Module._harness_free(s);
      for (let i = 0; i < c.plays; i++) Module._harness_play(s);
    }, { s, c });
    const r = await record(page);
    // A freed sample is no longer the device's to play, so it is not recorded.
    assert.equal(r.plays.length, c.free ? 0 : c.plays);
    assert.equal(r.dropped, c.dropped ?? 0);
    const out = await renderOffline(page);
    assert.ok(Math.abs(out.peak - c.expect) <= 0.02 * crack.peak + 1e-6, `peak ${out.peak}, expected ${c.expect}`);
    if (c.expect > 0) {
      assert.ok(Math.abs(out.time - crack.time) < 0.002, `peak at ${out.time} s, the sample's at ${crack.time} s`);
      assert.ok(Math.abs(out.left - out.right) < 1e-6, 'a mono effect sounds the same on both sides');
    }
    assert.deepEqual(errors, []);
  });
}

test('effects: every effect at once, and more cracks, stay within half scale', async () => {
  const { page } = await openHarness({ kind: 'offline', seconds: 3 });
  await page.evaluate(() => {
    for (let s = 0; s < 14; s++) Module._harness_play(s);
    for (let i = 0; i < 8; i++) Module._harness_play(Module.ccall('harness_slot', 'number', ['string'], ['sounds\\crack.wav']));
  });
  const out = await renderOffline(page);
  assert.ok(out.peak > 0.1 && out.peak <= 0.5 + 1e-3, `peak ${out.peak}`);
});

// Each file holds 0.5 of full scale (and -0.5 on the right of the stereo one).
const formatCases = [
  { name: '8-bit unsigned', wav: { bits: 8, values: Array(4800).fill(192) } },
  { name: '16-bit at 22050 Hz', wav: { bits: 16, sampleRate: 22050, values: Array(2205).fill(16384) } },
  { name: '24-bit stereo', wav: { bits: 24, channels: 2, values: Array(4800).fill(0).map((_, i) => (i & 1 ? -1 : 1) * 0x400000) }, stereo: true },
  { name: '32-bit float', wav: { code: 3, bits: 32, values: Array(4800).fill(0.5) } },
  { name: 'extensible 16-bit', wav: { bits: 16, extensible: true, values: Array(4800).fill(16384) } },
  { name: 'ADPCM', wav: { code: 2, bits: 16, values: Array(100).fill(0) }, refused: true },
  { name: 'a block size that does not fit', wav: { bits: 16, blockAlign: 3, values: Array(100).fill(0) }, refused: true },
  { name: 'a data chunk cut short', wav: { bits: 16, values: Array(100).fill(0) }, cut: 10, refused: true },
  { name: 'no RIFF header', bytes: Buffer.from('not a sound at all, just text'), refused: true },
];

// One document for every file: the device is closed and opened again for
// each, so each plays alone into a context of its own.
test('effects: the WAV forms a sample may take, and the refused ones', async () => {
  const { page, errors } = await openHarness({ kind: 'offline', seconds: 0.2 }, { openAndLoad: false });
  for (const c of formatCases) {
    let bytes = c.bytes ?? makeWav(c.wav);
    if (c.cut) bytes = bytes.subarray(0, bytes.length - c.cut);
    const { opened, s } = await page.evaluate((bytes) => {
      Module._harness_close();
      const opened = Module._harness_open();
      const at = Module._malloc(bytes.length);
      HEAPU8.set(bytes, at);
      const s = Module._harness_load_bytes(at, bytes.length);
      Module._free(at);
      if (s >= 0) Module._harness_play(s);
      return { opened, s };
    }, [...bytes]);
    assert.equal(opened, 1, `${c.name}: the device opened again`);
    if (c.refused) {
      assert.equal(s, -1, `${c.name} is refused`);
    } else {
      assert.ok(s >= 0, `${c.name} loads`);
      const out = await renderOffline(page);
      assert.ok(Math.abs(out.peak - 0.25) < 0.01, `${c.name}: peak ${out.peak}`);
      if (c.stereo) assert.ok(out.left * out.right < 0, `${c.name}: the channels keep their sides`);
    }
    assert.deepEqual(errors, [], c.name);
  }
});

test('music: the rendering is one pass of the module, loops without a step and keeps its headroom', async () => {
  const { page } = await openHarness({ kind: 'offline', seconds: 0.1 }, { openAndLoad: false });
  const m = await page.evaluate(async (file) => {
    const bytes = await (await fetch(file)).arrayBuffer();
    const size = bytes.byteLength;   // decoding takes the bytes away
    const buffer = await new OfflineAudioContext(2, 1, 48000).decodeAudioData(bytes);
    let peak = 0, largestStep = 0, wrapStep = 0;
    for (let c = 0; c < buffer.numberOfChannels; c++) {
      const d = buffer.getChannelData(c);
      for (let i = 0; i < d.length; i++) {
        peak = Math.max(peak, Math.abs(d[i]));
        if (i > 0) largestStep = Math.max(largestStep, Math.abs(d[i] - d[i - 1]));
      }
      wrapStep = Math.max(wrapStep, Math.abs(d[0] - d[d.length - 1]));
    }
    return { length: buffer.length, rate: buffer.sampleRate, peak, largestStep, wrapStep, bytes: size };
  }, musicFile);
  const pass = onePassFrames(module);
  console.log(`music: ${m.length} frames decoded, one pass of the module ${pass}; peak ${m.peak.toFixed(3)}; ` +
              `step at the wrap ${m.wrapStep.toFixed(4)}, largest step inside ${m.largestStep.toFixed(4)}; ${m.bytes} bytes`);
  assert.equal(m.length, pass);
  assert.ok(m.wrapStep <= m.largestStep * 0.5, 'the wrap is no larger a step than the music takes itself');
  assert.ok(m.peak > 0.1 && m.peak < 0.4, `peak ${m.peak}`);
});

// Calls the game may make before the rendering has arrived, and what must
// hold once it has: the state, and whether anything is heard.
const musicCases = [
  { name: 'played, then silenced', steps: ['play', 'volume 0'], state: 'paused', heard: false },
  { name: 'silenced, played, then turned up', steps: ['volume 0', 'play', 'volume 40'], state: 'playing', heard: true },
  { name: 'played, then stopped', steps: ['play', 'stop'], state: 'stopped', heard: false },
  { name: 'stopped, loaded again and played once', steps: ['play', 'stop', 'load', 'play once'], state: 'playing', heard: true, loop: false },
];

for (const c of musicCases) {
  test(`music: ${c.name} before it arrived`, async () => {
    const { page, errors, release } = await openHarness({ kind: 'offline', seconds: 1 }, { holdMusic: true });
    await page.evaluate((steps) => {
      for (const step of steps) {
        if (step === 'play') Module._harness_play_music(1);
        else if (step === 'play once') Module._harness_play_music(0);
        else if (step === 'stop') Module._harness_stop_music();
        else if (step === 'load') Module._harness_load_title_music();
        else Module._harness_music_volume(Number(step.split(' ')[1]));
      }
    }, c.steps);
    const early = await record(page);
    if (c.state === 'playing') assert.equal(early.musicState, 'loading');
    release();
    // A stopped module is forgotten, so its decoding may end unseen: wait on the clock then.
    if (c.state === 'stopped') await page.waitForTimeout(1500);
    else await page.waitForFunction(() => Module.beamsetAudio.musicReady);
    const r = await record(page);
    assert.equal(r.musicState, c.state);
    if (c.loop !== undefined) assert.equal(r.musicLoop, c.loop);
    if (c.state === 'stopped') assert.equal(r.musicFile, null);
    const out = await renderOffline(page);
    if (c.heard) assert.ok(out.peak > 0.05, `peak ${out.peak}`);
    else assert.equal(out.peak, 0);
    assert.deepEqual(errors, []);
  });
}

test('music: a module with no rendering stays silent with one console line', async () => {
  const { page, errors, console } = await openHarness({ kind: 'offline', seconds: 0.5 });
  await page.evaluate(() => { Module._harness_load_other_music(); Module._harness_play_music(1); });
  await page.waitForFunction(() => Module.beamsetAudio.musicState === 'none');
  const r = await record(page);
  assert.notEqual(r.musicFile, musicFile);
  assert.equal(console.filter((l) => l.includes('no playable rendering')).length, 1);
  assert.equal((await renderOffline(page)).peak, 0);
  assert.deepEqual(errors.filter((e) => !e.includes('404')), []);
});

test('music: plays through a real context, paused at volume 0 and resumed', async () => {
  const { page, errors } = await openHarness({ kind: 'real' });
  await page.evaluate(() => Module._harness_play_music(1));
  await page.waitForFunction(() => Module.beamsetAudio.musicState === 'playing');
  assert.equal(await page.evaluate(() => window.contexts[0].state), 'running');
  await page.evaluate(() => Module._harness_music_volume(0));
  assert.equal((await record(page)).musicState, 'paused');
  await page.evaluate(() => Module._harness_music_volume(64));
  assert.equal((await record(page)).musicState, 'playing');
  await page.evaluate(() => Module._harness_close());
  assert.equal((await record(page)).open, false);
  assert.deepEqual(errors, []);
});

// Headless Chromium never holds a context back, so the page suspends it as a
// browser would before the player has done anything.
test('a context held back starts on the first tap', async () => {
  const { page, errors } = await openHarness({ kind: 'held' });
  await page.waitForFunction(() => window.contexts[0].state === 'suspended');
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => window.contexts[0].state), 'suspended');
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => window.contexts[0].state === 'running');
  assert.deepEqual(errors, []);
});

for (const kind of ['none', 'throws']) {
  test(`no Web Audio (${kind}): Open fails with one notice and nothing throws`, async () => {
    const { page, errors } = await openHarness({ kind }, { openAndLoad: false });
    const result = await page.evaluate(() => {
      const opened = [Module._harness_open(), Module._harness_open()];
      const loaded = Module._harness_load();
      Module._harness_play(0);
      Module._harness_play_music(1);
      Module._harness_music_volume(10);
      Module._harness_effects_volume(10);
      Module._harness_stop_music();
      Module._harness_close();
      return { opened, loaded, notices: Module.beamsetNotices, open: Module.beamsetAudio.open };
    });
    assert.deepEqual(result.opened, [0, 0]);
    assert.equal(result.loaded, 0);
    assert.equal(result.open, false);
    assert.deepEqual(result.notices, ['Sound is off: this browser has no Web Audio.']);
    assert.deepEqual(errors, []);
  });
}
