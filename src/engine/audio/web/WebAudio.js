// The page's half of WebAudio: one piece of music at a time, read from the game's file system,
// decoded by the browser and looped. The audio context starts suspended and is resumed on the
// first touch or key, as browsers require. Linked in with --js-library.
mergeInto(LibraryManager.library, {
  $duskfallAudio: {
    context: null,
    gain: null,    // every piece plays through it, so the volume holds from one piece to the next
    volume: 1,
    source: null,
    piece: 0,
    ended: {},
    // What a test reads from the page: the file, and "decoding", "playing", "ended" or "failed".
    file: '',
    state: 'stopped',
    start: function() {
      if (duskfallAudio.context) return duskfallAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      var context = new Context();
      duskfallAudio.context = context;
      duskfallAudio.gain = context.createGain();
      duskfallAudio.gain.gain.value = duskfallAudio.volume;
      duskfallAudio.gain.connect(context.destination);
      var unlock = function() {
        if (context.state !== 'suspended') return;
        context.resume().then(function() {
          ['pointerdown', 'keydown', 'touchend'].forEach(function(type) { window.removeEventListener(type, unlock, true); });
        });
      };
      ['pointerdown', 'keydown', 'touchend'].forEach(function(type) { window.addEventListener(type, unlock, true); });
      unlock();
      return context;
    },
  },

  duskfall_audio_play__deps: ['$duskfallAudio'],
  duskfall_audio_play: function(fullPath, loop, piece) {
    var audio = duskfallAudio;
    var path = UTF8ToString(fullPath);
    Module['duskfallAudio'] = audio;
    audio.piece = piece;
    audio.file = path;
    audio.state = 'decoding';
    var failed = function(why) {
      if (audio.piece !== piece) return;
      audio.state = 'failed';
      err('music ' + path + ': ' + why);
      _duskfall_audio_failed(piece);
    };
    var context = audio.start();
    if (!context) return failed('this browser has no Web Audio');
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return failed('cannot be read');
    }
    // decodeAudioData takes the buffer over, so it gets a copy of the file's bytes.
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    context.decodeAudioData(copy, function(buffer) {
      if (audio.piece !== piece) return;  // stopped or replaced while decoding
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.connect(audio.gain);
      source.onended = function() {
        audio.ended[piece] = true;
        if (audio.piece === piece) audio.state = 'ended';
      };
      source.start();
      audio.source = source;
      audio.state = 'playing';
    }, function(e) {
      failed('the browser cannot decode it' + (e && e.message ? ' (' + e.message + ')' : ''));
    });
  },

  duskfall_audio_stop__deps: ['$duskfallAudio'],
  duskfall_audio_stop: function() {
    var audio = duskfallAudio;
    audio.piece = -1;
    audio.file = '';
    audio.state = 'stopped';
    audio.ended = {};
    if (audio.source) {
      audio.source.onended = null;
      try { audio.source.stop(); } catch (e) {}
      audio.source.disconnect();
      audio.source = null;
    }
  },

  duskfall_audio_volume__deps: ['$duskfallAudio'],
  duskfall_audio_volume: function(percent) {
    duskfallAudio.volume = percent / 100;
    if (duskfallAudio.gain) duskfallAudio.gain.gain.value = duskfallAudio.volume;
  },

  duskfall_audio_ended__deps: ['$duskfallAudio'],
  duskfall_audio_ended: function(piece) {
    return duskfallAudio.ended[piece] ? 1 : 0;
  },
});
