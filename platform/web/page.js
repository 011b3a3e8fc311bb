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
    refitWhenMoved();
    followLanguage();
  };

  // ---- The page around the picture, on any screen from a desktop to a phone:
  // the picture at whole device pixels, centred; a fullscreen button; a hint
  // to turn a phone held upright; one finger at a time as the stylus.
  let fullscreenButton = null, turnHint = null, turnText = null;
  let resolutionQuery = null;
  web.scale = 1;              // device pixels a game pixel spans
  web.fitted = null;          // innerWidth, innerHeight, devicePixelRatio of the last fit
  web.language = -1;          // the game's language the page's own texts are in
  web.turnHintText = null;
  const kTurnHintTextId = 9260;   // files/TextIds.h kTextTurnPhoneHint

  // The largest N with 320N x 240N device pixels inside the viewport, never
  // below 1. Whole device pixels keep every game pixel the same size and
  // sharp whatever the devicePixelRatio; the canvas keeps its 320 x 240
  // store and the browser enlarges it without smoothing, so a frame costs
  // the same at any size and the canvas's pixels stay the game's.
  function wholeScale(deviceWidth, deviceHeight) {
    return Math.max(1, Math.floor(Math.min(deviceWidth / kWidth, deviceHeight / kHeight)));
  }

  function viewportInDevicePixels() {
    const ratio = window.devicePixelRatio || 1;
    // innerWidth is whole CSS pixels; the guard keeps 1.1 x 1000 from reading as 1099.
    return [Math.floor(window.innerWidth * ratio + 1e-6), Math.floor(window.innerHeight * ratio + 1e-6), ratio];
  }

  function fit() {
    if (!canvas) return;
    web.fitted = [window.innerWidth, window.innerHeight, window.devicePixelRatio];
    const [width, height, ratio] = viewportInDevicePixels();
    const n = wholeScale(width, height);
    web.scale = n;
    // Centred, its corner on a whole device pixel so no column is resampled.
    const left = Math.max(0, Math.floor((width - kWidth * n) / 2));
    const top = Math.max(0, Math.floor((height - kHeight * n) / 2));
    // A transform rather than a CSS size: layout rounds lengths to 1/64 of a
    // CSS pixel, which leaves 1280/3 px a hair short of 1280 device pixels
    // and resamples a column in every few; a transform's scale is exact.
    canvas.style.transform = 'matrix(' + n / ratio + ',0,0,' + n / ratio + ',' + left / ratio + ',' + top / ratio + ')';
    const picture = { left: left / ratio, top: top / ratio, right: (left + kWidth * n) / ratio, bottom: (top + kHeight * n) / ratio };
    placeFullscreenButton(picture);
    placeTurnHint(picture, width, height, n);
  }

  // Browsers tell a new size or pixel ratio at different moments (some only
  // with the next frame they draw, some after rotating): every frame shown
  // checks as well.
  function refitWhenMoved() {
    const f = web.fitted;
    if (f && (f[0] !== window.innerWidth || f[1] !== window.innerHeight || f[2] !== window.devicePixelRatio)) fit();
  }

  function isTouchScreen() {
    return (navigator.maxTouchPoints || 0) > 0 || window.matchMedia('(pointer: coarse)').matches;
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  // In a corner of the page, only where the picture leaves room for it.
  function placeFullscreenButton(picture) {
    if (!fullscreenButton) return;
    const enabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    let show = !!enabled && !fullscreenElement();
    if (show) {
      fullscreenButton.hidden = false;
      const b = fullscreenButton.getBoundingClientRect();
      show = b.right <= picture.left || b.left >= picture.right || b.bottom <= picture.top || b.top >= picture.bottom;
    }
    fullscreenButton.hidden = !show;
  }

  // A phone held upright shows the picture at a fraction of what it would be
  // sideways: a line under the picture (over it when there is no room below)
  // says so, and the game plays on as it is.
  function placeTurnHint(picture, width, height, n) {
    if (!turnHint) return;
    const upright = height > width;
    const biggerSideways = wholeScale(height, width) > n;
    turnHint.hidden = !(upright && (biggerSideways || isTouchScreen()));
    if (turnHint.hidden) return;
    followLanguage();
    const room = turnHint.offsetHeight + 24;
    const below = window.innerHeight - picture.bottom >= room;
    turnHint.style.top = (below ? picture.bottom + 12 : Math.max(0, picture.top - room + 12)) + 'px';
  }

  function latin1At(pointer) {
    let text = '';
    for (let i = pointer; HEAPU8[i]; i++) text += String.fromCharCode(HEAPU8[i]);
    return text;
  }

  // The hint speaks the game's language, asked again whenever the player
  // picks another one.
  function followLanguage() {
    // Only while the game runs: before its first frame and after its end
    // there is no game to ask.
    if (!turnText || !web.frames || web.finished || typeof Module._beamset_language !== 'function') return;
    const language = Module._beamset_language();
    if (language === web.language && web.turnHintText !== null) return;
    const pointer = Module._beamset_text(kTurnHintTextId);
    const text = pointer ? latin1At(pointer) : null;
    web.language = language;
    if (text === web.turnHintText) return;
    web.turnHintText = text;
    turnText.textContent = text || '';
    // Another language's line may wrap otherwise: placed again.
    if (!turnHint.hidden) fit();
  }

  function goFullscreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    fullscreenButton.blur();
    if (!request) return;
    let asked;
    try { asked = request.call(root, { navigationUI: 'hide' }); } catch (e) { return; }
    Promise.resolve(asked).then(function () {
      // A phone turns to the picture's shape where the browser lets it.
      if (!isTouchScreen() || !screen.orientation || !screen.orientation.lock) return;
      try { screen.orientation.lock('landscape').catch(function () {}); } catch (e) { /* not offered */ }
    }, function () { /* refused: the page stays as it is */ });
  }

  // The device pixel ratio changes when the page moves to another screen or
  // is zoomed: a query on the present ratio says when it stops being true.
  function watchResolution() {
    if (resolutionQuery) {
      if (resolutionQuery.removeEventListener) resolutionQuery.removeEventListener('change', resolutionChanged);
      else resolutionQuery.removeListener(resolutionChanged);
    }
    resolutionQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    if (resolutionQuery.addEventListener) resolutionQuery.addEventListener('change', resolutionChanged);
    else resolutionQuery.addListener(resolutionChanged);
  }
  function resolutionChanged() {
    watchResolution();
    fit();
  }

  // One pointer at a time is the stylus: while it is down, every other
  // pointer's events (a second finger, a palm) stop here, before the
  // canvas's own listeners see them.
  function keepOneStylusPointer() {
    let stylusPointer = null;
    window.addEventListener('pointerdown', function (e) {
      if (stylusPointer !== null && e.pointerId !== stylusPointer) {
        e.stopImmediatePropagation();
        e.preventDefault();
        return;
      }
      if (e.target === canvas && e.button === 0 && !web.stylusHeld) stylusPointer = e.pointerId;
    }, true);
    for (const type of ['pointermove', 'pointerup', 'pointercancel']) {
      window.addEventListener(type, function (e) {
        if (stylusPointer === null) return;
        if (e.pointerId !== stylusPointer) {
          e.stopImmediatePropagation();
          return;
        }
        if (type !== 'pointermove') stylusPointer = null;
      }, true);
    }
  }

  function setUpScreenPage() {
    fullscreenButton = document.getElementById('fullscreen');
    turnHint = document.getElementById('turn');
    turnText = document.getElementById('turn-text');
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener('change', fit);
    document.addEventListener('fullscreenchange', fit);
    document.addEventListener('webkitfullscreenchange', fit);
    watchResolution();
    if (fullscreenButton) fullscreenButton.addEventListener('click', goFullscreen);
    // A long press on the page around the picture opens no menu either.
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    keepOneStylusPointer();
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
    setUpScreenPage();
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
