// The page around the game: checks what the browser must have, shows a loading bar while the
// game's data arrives, keeps every touch for the game (no scrolling, zooming or text selection),
// then starts the game's program on the canvas. window.duskfallPage tells a test where it is.
(function() {
  'use strict';
  var page = window.duskfallPage = {phase: 'checking', message: '', loaded: 0, total: 0};
  var canvas = document.getElementById('game');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var statusLine = loading.querySelector('.status');

  function stop(text) {
    page.phase = 'failed';
    page.message = text;
    loading.hidden = true;
    var box = document.getElementById('message');
    box.querySelector('.text').textContent = text;
    box.hidden = false;
  }

  function notice(text) {
    var band = document.getElementById('notice');
    band.textContent = text;
    band.hidden = false;
    page.notice = text;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    stop('This browser cannot run the game: it has no WebAssembly, or it is turned off.\n' +
         'Please open the page in a current Chrome, Edge, Firefox or Safari.\n\n' +
         '此浏览器无法运行游戏：它不支持 WebAssembly，或者已将其关闭。\n' +
         '请用新版的 Chrome、Edge、Firefox 或 Safari 打开本页。');
    return;
  }
  var storage = null;
  try {
    storage = window.indexedDB;
  } catch (e) {}
  if (!storage) {
    notice('This browser keeps no storage for this page: saves last only while it is open. ' +
           '此浏览器不为本页保存数据：存档只在页面打开时有效。');
  }

  // Every touch belongs to the game: no scrolling, no pinch or double-tap zoom, no menus.
  var keep = function(event) { event.preventDefault(); };
  document.addEventListener('touchmove', keep, {passive: false});
  document.addEventListener('touchstart', function(event) {
    if (event.touches.length > 1) event.preventDefault();
  }, {passive: false});
  document.addEventListener('gesturestart', keep, {passive: false});
  document.addEventListener('dblclick', keep, {passive: false});
  document.addEventListener('contextmenu', keep);
  document.addEventListener('wheel', function(event) {
    if (event.ctrlKey) event.preventDefault();  // pinch on a touchpad
  }, {passive: false});
  canvas.addEventListener('pointerdown', function() { canvas.focus(); });

  function progress(loaded, total) {
    page.loaded = loaded;
    page.total = total;
    var share = total > 0 ? Math.min(1, loaded / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    var mb = function(bytes) { return (bytes / 1048576).toFixed(1); };
    statusLine.textContent = total > 0 ? 'Loading… 正在载入… ' + mb(loaded) + ' / ' + mb(total) + ' MB'
                                       : 'Loading… 正在载入…';
  }

  // The game's first frame on the canvas ends the loading screen.
  function watchFirstFrame() {
    var view = Module['duskfallView'];
    if (view && view.presents > 0) {
      loading.hidden = true;
      page.phase = 'running';
      page.firstFrameMs = performance.now();
      return;
    }
    if (page.phase !== 'failed') requestAnimationFrame(watchFirstFrame);
  }

  var Module = window.Module = {
    canvas: canvas,
    saveFolder: '/saves',
    setStatus: function(text) {
      // The data loader reports "Downloading data... (loaded/total)".
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(Number(m[1]), Number(m[2]));
    },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onAbort: function(what) {
      stop('The game stopped: ' + what + '\nReload the page to start again.\n\n' +
           '游戏出错停止了。请重新载入本页。');
    },
    postRun: [function() {
      var saves = Module['duskfallSaves'];
      if (saves && !saves.kept && storage) {
        notice('The browser refused to keep saves for this page (' + saves.problem + '): they last only ' +
               'while it is open. 浏览器拒绝为本页保存存档，存档只在页面打开时有效。');
      }
      watchFirstFrame();
    }],
  };
  page.phase = 'loading';

  function load(src, then) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onload = then || null;
    script.onerror = function() {
      stop('Part of the game could not be loaded (' + src + '). Check the connection and reload the page.\n\n' +
           '游戏的一部分未能载入，请检查网络后重新载入本页。');
    };
    document.body.appendChild(script);
  }
  // The data's loader first (it fills the file system), then the program.
  load('duskfall-data.js', function() { load('duskfall.js'); });
})();
