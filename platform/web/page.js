// The page side of the browser backend, run before the game module starts:
// the canvas and its scale, pointer, key and wheel events queued for the game,
// the frame waits, the player's files in IndexedDB, and notices on the page.
// Query options: ?script=FILE (a script beside the page, run on the virtual
// clock as headless runs are), &pack=NAME&level=N, &frames=N.
Module.beamsetWeb = (function () {
  'use strict';
  const kWidth = 320, kHeight = 240;
  // The game's message kinds and key codes (platform/Backend.h, platform/Keys.h).
  const kActivate = 3, kDeactivate = 4, kKeyDown = 5, kKeyUp = 6;
  const kStylusDown = 7, kStylusMove = 8, kStylusUp = 9, kWheel = 10, kHover = 11, kHoverEnd = 12;
  const kKeyCtrl = 0x10000;
  const kPlayerDir = '/player';

  const web = {
    queue: [],
    inputWaiter: null,
    stylusHeld: false,
    firstFrameAt: 0,
    frames: 0,
    notices: [],
    storage: 'none',     // 'none' until mounted, then 'kept' or 'off'
    syncs: 0,            // writes to the browser's storage finished
    syncing: false,
    syncAgain: false,
    finished: false,
    exitStatus: null,
    errors: [],
  };

  let canvas = null, context = null, statusLine = null;

  web.notice = function (text) {
    if (web.notices.indexOf(text) >= 0) return;
    web.notices.push(text);
    if (statusLine) {
      const line = document.createElement('div');
      line.textContent = text;
      statusLine.appendChild(line);
    }
  };
  Module.beamsetNotice = web.notice;

  function push(kind, x, y, key, repeat, position) {
    web.queue.push([kind, x | 0, y | 0, key | 0, repeat ? 1 : 0, position | 0]);
    if (web.inputWaiter) {
      const wake = web.inputWaiter;
      web.inputWaiter = null;
      wake();
    }
  }

  web.takeEvent = function (out) {
    const e = web.queue.shift();
    if (!e) return 0;
    for (let i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  };

  web.waitForInput = function () {
    if (web.queue.length) return Promise.resolve();
    return new Promise(function (resolve) { web.inputWaiter = resolve; });
  };

  web.waitOnAnimationFrames = function (ms) {
    const until = performance.now() + ms - 8;
    return new Promise(function (resolve) {
      function frame(now) {
        if (now >= until) resolve(); else requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    });
  };

  // A message to ourselves runs sooner than a timeout, which browsers clamp.
  const channel = new MessageChannel();
  let yielded = null;
  channel.port1.onmessage = function () { const r = yielded; yielded = null; if (r) r(); };
  web.yieldToPage = function () {
    return new Promise(function (resolve) { yielded = resolve; channel.port2.postMessage(0); });
  };

  web.show = function (pointer, width, height) {
    if (!context) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
    web.frames++;
    if (!web.firstFrameAt) web.firstFrameAt = performance.now();
  };

  // The largest whole scale that fits the page, never below 1.
  function fit() {
    if (!canvas) return;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / kWidth, window.innerHeight / kHeight)));
    canvas.style.width = kWidth * scale + 'px';
    canvas.style.height = kHeight * scale + 'px';
  }

  function picturePoint(event) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - r.left) * kWidth / r.width);
    const y = Math.floor((event.clientY - r.top) * kHeight / r.height);
    return [Math.min(kWidth - 1, Math.max(0, x)), Math.min(kHeight - 1, Math.max(0, y))];
  }

  // The key as the game numbers it; 0 for keys it has no use for (F11 and
  // F12 stay the browser's).
  function gameKey(event) {
    const ctrl = event.ctrlKey ? kKeyCtrl : 0;
    switch (event.key) {
      case 'Escape': return 27 | ctrl;
      case 'Backspace': return 8 | ctrl;
      case 'Enter': return 13 | ctrl;
    }
    if (event.key.length !== 1) return 0;
    const c = event.key.charCodeAt(0);
    if (c < 32 || c >= 127) return 0;
    if (ctrl && c >= 65 && c <= 90) return (c + 32) | ctrl;
    return c | ctrl;
  }

  // The key's place on the keyboard, whatever the layout types there, as
  // platform/KeyPositions.h numbers it; the game decides which to use.
  const kPositions = {
    Space: 1, Period: 2, Comma: 3, Digit0: 4, Digit1: 5, Digit2: 6, Digit3: 7, Digit4: 8,
    ArrowLeft: 9, ArrowRight: 10, Home: 11,
  };
  function keyPosition(event) {
    return kPositions[event.code] || 0;
  }
  // What a key that types nothing carries: Ctrl alone, when held.
  function keyAndPosition(event) {
    const position = keyPosition(event);
    const key = gameKey(event) || (position && event.ctrlKey ? kKeyCtrl : 0);
    return [key, position];
  }

  function listen() {
    canvas = document.getElementById('screen');
    statusLine = document.getElementById('status');
    if (!canvas) return;
    context = canvas.getContext('2d', { alpha: false });
    for (const text of web.notices) {
      const line = document.createElement('div');
      line.textContent = text;
      statusLine.appendChild(line);
    }
    fit();
    window.addEventListener('resize', fit);
    canvas.addEventListener('pointerdown', function (e) {
      if (e.button !== 0 || web.stylusHeld) return;
      web.stylusHeld = true;
      canvas.setPointerCapture(e.pointerId);
      const p = picturePoint(e);
      push(kStylusDown, p[0], p[1]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (!web.stylusHeld) {
        // Only a mouse with no button held hovers; a finger never does.
        if (e.pointerType === 'mouse' && e.buttons === 0) {
          const p = picturePoint(e);
          push(kHover, p[0], p[1]);
        }
        return;
      }
      const p = picturePoint(e);
      push(kStylusMove, p[0], p[1]);
    });
    canvas.addEventListener('pointerleave', function (e) {
      if (e.pointerType === 'mouse' && !web.stylusHeld) push(kHoverEnd);
    });
    function lift(e) {
      if (!web.stylusHeld) return;
      web.stylusHeld = false;
      const p = picturePoint(e);
      push(kStylusUp, p[0], p[1]);
    }
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('wheel', function (e) {
      if (e.deltaY === 0) return;
      push(kWheel, 0, e.deltaY < 0 ? 1 : -1);
      e.preventDefault();
    }, { passive: false });
    window.addEventListener('keydown', function (e) {
      const [key, position] = keyAndPosition(e);
      if (!key && !position) return;
      push(kKeyDown, 0, 0, key, e.repeat, position);
      e.preventDefault();
    });
    window.addEventListener('keyup', function (e) {
      const [key, position] = keyAndPosition(e);
      if (key || position) push(kKeyUp, 0, 0, key, 0, position);
    });
    document.addEventListener('visibilitychange', function () {
      push(document.hidden ? kDeactivate : kActivate);
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listen); else listen();

  // The player's files: kept in IndexedDB, read back before the game starts,
  // written out after each file is replaced (the game writes a temporary file
  // and renames it over the old one).
  function persist() {
    if (web.storage !== 'kept') return;
    if (web.syncing) { web.syncAgain = true; return; }
    web.syncing = true;
    FS.syncfs(false, function (error) {
      web.syncing = false;
      if (error) {
        web.storage = 'off';
        web.notice('Saving is off: this browser refused to keep the game\'s files, so options and saved games last only until the page closes.');
        return;
      }
      web.syncs++;
      if (web.syncAgain) { web.syncAgain = false; persist(); }
    });
  }
  web.pendingWrites = function () { return web.syncing || web.syncAgain; };

  function mountPlayerFiles() {
    FS.mkdir(kPlayerDir);
    const refused = 'Saving is off: this browser keeps no storage for this page (private mode?), so options and saved games last only until the page closes.';
    let idb = null;
    try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
    if (!idb) { web.storage = 'off'; web.notice(refused); return; }
    try {
      FS.mount(IDBFS, {}, kPlayerDir);
    } catch (e) {
      web.storage = 'off'; web.notice(refused); return;
    }
    addRunDependency('beamset-player-files');
    FS.syncfs(true, function (error) {
      if (error) {
        web.storage = 'off';
        web.notice(refused);
      } else {
        web.storage = 'kept';
      }
      removeRunDependency('beamset-player-files');
    });
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(FS, arguments);
      if (String(to).indexOf(kPlayerDir + '/') === 0) persist();
      return result;
    };
  }

  // Only plain names of files beside the page: a query never reaches another site.
  function sameOriginUrl(name) {
    if (!/^[A-Za-z0-9_.\-\/]+$/.test(name) || name.indexOf('..') >= 0 || name.indexOf('//') >= 0) return null;
    const url = new URL(name, document.baseURI);
    return url.origin === location.origin ? url.href : null;
  }

  // The command line from the query; runs before the module reads its arguments.
  let scriptUrl = null, scriptName = null;
  function readQuery() {
    const query = new URLSearchParams(location.search);
    const args = [];
    const script = query.get('script');
    if (script !== null) {
      scriptName = script;
      scriptUrl = sameOriginUrl(script);
      // The game names the script as it was given, as the desktop does.
      args.push('--script', script);
    }
    for (const name of ['pack', 'level', 'frames']) {
      const value = query.get(name);
      if (value !== null) args.push('--' + name, value);
    }
    Module.arguments = args;
  }

  function fetchScript() {
    if (scriptName === null) return;
    addRunDependency('beamset-script');
    if (!scriptUrl) {
      web.fail('beamset: --script: \'' + scriptName + '\' is not a file beside the page');
      return;
    }
    fetch(scriptUrl).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).then(function (text) {
      const slash = scriptName.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree('/' + scriptName.slice(0, slash));
      FS.writeFile('/' + scriptName, text);
      removeRunDependency('beamset-script');
    }).catch(function (e) {
      web.fail('beamset: cannot read \'' + scriptName + '\' (' + e.message + ')');
    });
  }

  web.fail = function (text) {
    web.errors.push(text);
    web.notice(text);
    web.finished = true;
    web.exitStatus = 2;
  };

  Module.preRun = Module.preRun || [];
  readQuery();
  Module.preRun.push(function () {
    fetchScript();
    mountPlayerFiles();
  });
  Module.printErr = function (text) {
    console.warn(text);
    if (/^beamset: /.test(text)) {
      web.errors.push(text);
      web.notice(text);
    }
  };
  // The end of the program unwinds the module with this value; it is no fault.
  function isExit(value) { return value && value.name === 'ExitStatus'; }
  window.addEventListener('error', function (e) { if (isExit(e.error)) e.preventDefault(); });
  window.addEventListener('unhandledrejection', function (e) { if (isExit(e.reason)) e.preventDefault(); });
  Module.onExit = function (status) {
    web.finished = true;
    web.exitStatus = status;
    if (status === 0) web.notice('The game has ended. Reload the page to play again.');
  };
  return web;
})();
