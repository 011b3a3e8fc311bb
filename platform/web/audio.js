// The browser's audio device (an emscripten JS library, linked with
// --js-library): effects decoded from their WAV bytes on the spot, the music
// fetched as the page's rendering of the module, both mixed by Web Audio.
//
// Levels and headroom are the desktop device's: a sample at the top level
// plays at half scale, and while n > 2 effects sound each is scaled by 2 / n,
// so the effects together stay at or below 0.5 of full scale; the music is
// rendered to peak below 0.4. Nothing clips however many beams crack.
//
// No call throws: a failure inside writes one console line and leaves that
// sound silent. Module.beamsetAudio records what the game asked for, for the
// page's tests.

mergeInto(LibraryManager.library, {
  $BeamsetAudio: {
    voiceLimit: 16,
    topLevel: 64,
    sampleScale: 0.5,
    ctx: null,
    effectsGain: null,
    musicGain: null,
    samples: [],   // slot -> {buffer, gain}
    voices: [],    // {source, share, slot}
    music: null,
    decoded: null, // {file, promise}: the last rendering fetched and decoded, kept for a replay
    unlock: null,
    complained: {},

    record: function () {
      if (!Module.beamsetAudio) {
        Module.beamsetAudio = {
          open: false,
          samplesLoaded: 0,
          plays: [],
          dropped: 0,
          musicState: 'none',
          musicLoop: false,
          musicLevel: 64,
          effectsLevel: 64,
          musicFile: null,
          musicReady: false,   // the rendering has been decoded
        };
      }
      return Module.beamsetAudio;
    },

    // One console line per kind of failure, so a broken call repeated every
    // frame does not flood the console.
    complain: function (what, error) {
      if (BeamsetAudio.complained[what]) return;
      BeamsetAudio.complained[what] = true;
      console.warn('beamset: sound: ' + what + (error ? ': ' + error : ''));
    },

    guard: function (what, body) {
      try {
        return body();
      } catch (e) {
        BeamsetAudio.complain(what, e);
        return 0;
      }
    },

    // An AudioBuffer from RIFF/WAVE bytes, or null when they are not a whole
    // PCM or float file. Nothing in the header is trusted.
    parseWav: function (bytes) {
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var size = bytes.byteLength;
      function tag(at) {
        return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
      }
      if (size < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') return null;
      var format = null, data = null;
      for (var at = 12; at + 8 <= size;) {
        var length = view.getUint32(at + 4, true);
        if (at + 8 + length > size) return null;
        var id = tag(at);
        if (id === 'fmt ' && length >= 16) {
          format = {
            code: view.getUint16(at + 8, true),
            channels: view.getUint16(at + 10, true),
            rate: view.getUint32(at + 12, true),
            blockAlign: view.getUint16(at + 20, true),
            bits: view.getUint16(at + 22, true),
          };
          // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format.
          if (format.code === 0xFFFE && length >= 26) format.code = view.getUint16(at + 32, true);
        } else if (id === 'data') {
          data = {at: at + 8, length: length};
        }
        at += 8 + length + (length & 1);
      }
      if (!format || !data) return null;
      var bytesPerSample = format.bits >> 3;
      var pcm = format.code === 1 && (format.bits === 8 || format.bits === 16 || format.bits === 24 || format.bits === 32);
      var float = format.code === 3 && format.bits === 32;
      if (!pcm && !float) return null;
      if (format.channels < 1 || format.channels > 8) return null;
      if (format.blockAlign !== format.channels * bytesPerSample) return null;
      if (format.rate < 3000 || format.rate > 384000) return null;
      var frames = Math.floor(data.length / format.blockAlign);
      // A file with no frames is a sample that plays nothing.
      if (frames === 0) return {empty: true};
      var buffer = BeamsetAudio.ctx.createBuffer(format.channels, frames, format.rate);
      for (var c = 0; c < format.channels; c++) {
        var out = buffer.getChannelData(c);
        var p = data.at + c * bytesPerSample;
        for (var i = 0; i < frames; i++, p += format.blockAlign) {
          var v;
          if (float) v = view.getFloat32(p, true);
          else if (format.bits === 8) v = (bytes[p] - 128) / 128;
          else if (format.bits === 16) v = view.getInt16(p, true) / 32768;
          else if (format.bits === 24) v = ((bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16) << 8 >> 8) / 8388608;
          else v = view.getInt32(p, true) / 2147483648;
          out[i] = v;
        }
      }
      return buffer;
    },

    shareHeadroom: function () {
      var n = BeamsetAudio.voices.length;
      var share = n <= 2 ? 1 : 2 / n;
      for (var i = 0; i < n; i++) BeamsetAudio.voices[i].share.gain.value = share;
      BeamsetAudio.record().sounding = n;
    },

    stopVoice: function (voice) {
      var i = BeamsetAudio.voices.indexOf(voice);
      if (i < 0) return;
      BeamsetAudio.voices.splice(i, 1);
      voice.source.onended = null;
      try { voice.source.stop(); } catch (e) {}
      voice.source.disconnect();
      voice.share.disconnect();
      BeamsetAudio.shareHeadroom();
    },

    // The music as asked (m.wanted, m.loop, the level) made real with what has
    // arrived so far (m.buffer). Called after every request and when the
    // rendering is decoded, so the order they come in does not matter.
    applyMusic: function () {
      var m = BeamsetAudio.music, rec = BeamsetAudio.record();
      if (!m) return;
      var audible = m.wanted && rec.musicLevel > 0;
      if (m.source && !audible) {
        m.offset = BeamsetAudio.musicPosition();
        BeamsetAudio.dropMusicSource();
      }
      if (audible && m.buffer && !m.source) {
        var source = BeamsetAudio.ctx.createBufferSource();
        source.buffer = m.buffer;
        source.loop = m.loop;
        source.connect(BeamsetAudio.musicGain);
        source.onended = function () {
          // A module played once has finished; a stopped source is not news.
          if (m.source !== source) return;
          BeamsetAudio.dropMusicSource();
          m.wanted = false;
          m.offset = 0;
          BeamsetAudio.applyMusic();
        };
        source.start(0, m.offset);
        m.source = source;
        m.startedAt = BeamsetAudio.ctx.currentTime;
      }
      if (m.source) m.source.loop = m.loop;
      if (m.failed) rec.musicState = 'none';
      else if (!m.wanted) rec.musicState = 'stopped';
      else if (rec.musicLevel === 0) rec.musicState = 'paused';
      else rec.musicState = m.buffer ? 'playing' : 'loading';
    },

    musicPosition: function () {
      var m = BeamsetAudio.music;
      if (!m.source) return m.offset;
      var at = m.offset + BeamsetAudio.ctx.currentTime - m.startedAt;
      var length = m.buffer.duration;
      return m.loop ? at % length : Math.min(at, length);
    },

    dropMusicSource: function () {
      var m = BeamsetAudio.music;
      if (!m || !m.source) return;
      var source = m.source;
      m.source = null;
      source.onended = null;
      try { source.stop(); } catch (e) {}
      source.disconnect();
    },

    decode: function (arrayBuffer) {
      // The callback form also serves browsers whose decodeAudioData returns
      // no promise.
      return new Promise(function (resolve, reject) {
        var promise = BeamsetAudio.ctx.decodeAudioData(arrayBuffer, resolve, reject);
        if (promise && promise.catch) promise.catch(reject);
      });
    },

    // One fetch and one decoding per rendering, shared by every LoadMusic of
    // the same module, even one that was stopped before its music arrived.
    loadRendering: function (file) {
      var cached = BeamsetAudio.decoded;
      if (cached && cached.file === file) return cached.promise;
      var promise = fetch(file).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        return BeamsetAudio.decode(bytes);
      });
      BeamsetAudio.decoded = {file: file, promise: promise};
      promise.catch(function () {
        if (BeamsetAudio.decoded && BeamsetAudio.decoded.promise === promise) BeamsetAudio.decoded = null;
      });
      return promise;
    },

    fetchMusic: function (m) {
      BeamsetAudio.loadRendering(m.file).then(function (buffer) {
        if (BeamsetAudio.music !== m) return;
        m.buffer = buffer;
        BeamsetAudio.record().musicReady = true;
        BeamsetAudio.guard('music start', BeamsetAudio.applyMusic);
      }).catch(function (e) {
        // A module the build rendered no file for stays silent.
        console.warn('beamset: no playable rendering of the music (' + m.file + ': ' + e + '); the music stays silent');
        if (BeamsetAudio.music !== m) return;
        m.failed = true;
        BeamsetAudio.guard('music state', BeamsetAudio.applyMusic);
      });
    },

    addUnlock: function () {
      // Browsers start a context suspended until the player does something.
      var events = ['pointerdown', 'mousedown', 'keydown', 'touchstart', 'touchend'];
      var unlock = function () {
        var ctx = BeamsetAudio.ctx;
        if (!ctx) return;
        if (ctx.state === 'running') {
          BeamsetAudio.removeUnlock();
          return;
        }
        try {
          var resumed = ctx.resume();
          if (resumed && resumed.catch) resumed.catch(function () {});
        } catch (e) {}
      };
      BeamsetAudio.unlock = {events: events, handler: unlock};
      if (typeof window === 'undefined') return;
      for (var i = 0; i < events.length; i++) window.addEventListener(events[i], unlock, true);
    },

    removeUnlock: function () {
      var u = BeamsetAudio.unlock;
      BeamsetAudio.unlock = null;
      if (!u || typeof window === 'undefined') return;
      for (var i = 0; i < u.events.length; i++) window.removeEventListener(u.events[i], u.handler, true);
    },
  },

  beamset_audio_open__deps: ['$BeamsetAudio'],
  beamset_audio_open: function () {
    var rec = BeamsetAudio.record();
    if (BeamsetAudio.ctx) return 1;
    var Context = (typeof AudioContext !== 'undefined' && AudioContext) ||
                  (typeof webkitAudioContext !== 'undefined' && webkitAudioContext);
    var ctx = null;
    try {
      if (Context) ctx = new Context();
    } catch (e) {
      ctx = null;
      console.warn('beamset: sound: no audio context: ' + e);
    }
    if (!ctx) {
      if (!BeamsetAudio.noticeGiven && typeof Module.beamsetNotice === 'function') {
        BeamsetAudio.noticeGiven = true;
        try { Module.beamsetNotice('Sound is off: this browser has no Web Audio.'); } catch (e) {}
      }
      rec.open = false;
      return 0;
    }
    return BeamsetAudio.guard('open', function () {
      BeamsetAudio.ctx = ctx;
      BeamsetAudio.effectsGain = ctx.createGain();
      BeamsetAudio.effectsGain.gain.value = rec.effectsLevel / BeamsetAudio.topLevel;
      BeamsetAudio.effectsGain.connect(ctx.destination);
      BeamsetAudio.musicGain = ctx.createGain();
      BeamsetAudio.musicGain.gain.value = rec.musicLevel / BeamsetAudio.topLevel;
      BeamsetAudio.musicGain.connect(ctx.destination);
      BeamsetAudio.addUnlock();
      rec.open = true;
      return 1;
    });
  },

  beamset_audio_close__deps: ['$BeamsetAudio'],
  beamset_audio_close: function () {
    BeamsetAudio.guard('close', function () {
      var ctx = BeamsetAudio.ctx;
      if (!ctx) return;
      BeamsetAudio.removeUnlock();
      while (BeamsetAudio.voices.length) BeamsetAudio.stopVoice(BeamsetAudio.voices[0]);
      BeamsetAudio.dropMusicSource();
      BeamsetAudio.music = null;
      BeamsetAudio.samples = [];
      BeamsetAudio.decoded = null;
      BeamsetAudio.ctx = null;
      var closed = ctx.close && ctx.close();
      if (closed && closed.catch) closed.catch(function () {});
      var rec = BeamsetAudio.record();
      rec.open = false;
      rec.musicState = 'none';
      rec.musicFile = null;
    });
  },

  beamset_audio_load_sample__deps: ['$BeamsetAudio'],
  beamset_audio_load_sample: function (slot, data, size) {
    return BeamsetAudio.guard('sample load', function () {
      if (!BeamsetAudio.ctx) return 0;
      var buffer = BeamsetAudio.parseWav(HEAPU8.subarray(data, data + size));
      if (!buffer) return 0;
      var gain = BeamsetAudio.ctx.createGain();
      gain.gain.value = BeamsetAudio.sampleScale;
      gain.connect(BeamsetAudio.effectsGain);
      BeamsetAudio.samples[slot] = {buffer: buffer.empty ? null : buffer, gain: gain};
      BeamsetAudio.record().samplesLoaded++;
      return 1;
    });
  },

  beamset_audio_free_sample__deps: ['$BeamsetAudio'],
  beamset_audio_free_sample: function (slot) {
    BeamsetAudio.guard('sample free', function () {
      var sample = BeamsetAudio.samples[slot];
      if (!sample) return;
      var voices = BeamsetAudio.voices.slice();
      for (var i = 0; i < voices.length; i++) {
        if (voices[i].slot === slot) BeamsetAudio.stopVoice(voices[i]);
      }
      sample.gain.disconnect();
      BeamsetAudio.samples[slot] = null;
    });
  },

  beamset_audio_sample_volume__deps: ['$BeamsetAudio'],
  beamset_audio_sample_volume: function (slot, level) {
    BeamsetAudio.guard('sample volume', function () {
      var sample = BeamsetAudio.samples[slot];
      if (sample) sample.gain.gain.value = BeamsetAudio.sampleScale * level / BeamsetAudio.topLevel;
    });
  },

  beamset_audio_play_sample__deps: ['$BeamsetAudio'],
  beamset_audio_play_sample: function (slot) {
    BeamsetAudio.guard('sample play', function () {
      var rec = BeamsetAudio.record();
      // A long session keeps its first plays, not all.
      if (rec.plays.length < 10000) rec.plays.push(slot);
      var sample = BeamsetAudio.samples[slot];
      if (!sample || !sample.buffer) return;
      if (BeamsetAudio.voices.length >= BeamsetAudio.voiceLimit) {
        rec.dropped++;   // every voice busy: this one is not heard
        return;
      }
      var ctx = BeamsetAudio.ctx;
      var voice = {slot: slot, source: ctx.createBufferSource(), share: ctx.createGain()};
      voice.source.buffer = sample.buffer;
      voice.source.connect(voice.share);
      voice.share.connect(sample.gain);
      voice.source.onended = function () { BeamsetAudio.stopVoice(voice); };
      BeamsetAudio.voices.push(voice);
      BeamsetAudio.shareHeadroom();
      voice.source.start();
    });
  },

  beamset_audio_load_music__deps: ['$BeamsetAudio'],
  beamset_audio_load_music: function (hash) {
    BeamsetAudio.guard('music load', function () {
      if (!BeamsetAudio.ctx) return;
      var file = 'music-' + ('0000000' + (hash >>> 0).toString(16)).slice(-8) + '.ogg';
      var m = {file: file, buffer: null, failed: false, wanted: false, loop: false,
               source: null, offset: 0, startedAt: 0};
      BeamsetAudio.dropMusicSource();
      BeamsetAudio.music = m;
      var rec = BeamsetAudio.record();
      rec.musicFile = file;
      rec.musicReady = false;
      // Fetched at once, so that the title does not wait for it when it plays.
      BeamsetAudio.fetchMusic(m);
      BeamsetAudio.applyMusic();
    });
  },

  beamset_audio_play_music__deps: ['$BeamsetAudio'],
  beamset_audio_play_music: function (loop) {
    BeamsetAudio.guard('music play', function () {
      var m = BeamsetAudio.music;
      if (!m) return;
      m.wanted = true;
      m.loop = !!loop;
      BeamsetAudio.record().musicLoop = m.loop;
      BeamsetAudio.applyMusic();
    });
  },

  beamset_audio_stop_music__deps: ['$BeamsetAudio'],
  beamset_audio_stop_music: function () {
    BeamsetAudio.guard('music stop', function () {
      BeamsetAudio.dropMusicSource();
      BeamsetAudio.music = null;
      var rec = BeamsetAudio.record();
      rec.musicState = 'stopped';
      rec.musicFile = null;
      rec.musicReady = false;
    });
  },

  beamset_audio_music_volume__deps: ['$BeamsetAudio'],
  beamset_audio_music_volume: function (level) {
    BeamsetAudio.guard('music volume', function () {
      BeamsetAudio.record().musicLevel = level;
      if (BeamsetAudio.musicGain) BeamsetAudio.musicGain.gain.value = level / BeamsetAudio.topLevel;
      BeamsetAudio.applyMusic();
    });
  },

  beamset_audio_effects_volume__deps: ['$BeamsetAudio'],
  beamset_audio_effects_volume: function (level) {
    BeamsetAudio.guard('effects volume', function () {
      BeamsetAudio.record().effectsLevel = level;
      if (BeamsetAudio.effectsGain) BeamsetAudio.effectsGain.gain.value = level / BeamsetAudio.topLevel;
    });
  },
});
