// The page's half of WebView: the canvas's pixels, and the page's pointers, keys and gamepads
// handed to the game. Linked in with --js-library; the page sets Module.canvas.
mergeInto(LibraryManager.library, {
  $duskfallView: {
    canvas: null,
    context: null,
    image: null,
    listeners: [],
    pads: {},
    // Frames and rectangles shown so far: what a test reads from the page.
    presents: 0,
    rectangles: 0,
    // Key names as the engine knows them: letters and digits as themselves, the rest by the
    // physical key.
    keyNames: {
      Space: 'space', Enter: 'return', NumpadEnter: 'enter', Escape: 'escape', Backspace: 'backspace',
      Tab: 'tab', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
      ShiftLeft: 'lshift', ShiftRight: 'rshift', ControlLeft: 'lctrl', ControlRight: 'rctrl',
      AltLeft: 'lalt', AltRight: 'ralt', Delete: 'delete', Home: 'home', End: 'end',
      PageUp: 'pageup', PageDown: 'pagedown',
    },
    keyName: function(event) {
      if (event.key && event.key.length === 1 && /[a-z0-9]/i.test(event.key)) return event.key.toLowerCase();
      if (/^F([1-9]|1[0-2])$/.test(event.code)) return event.code.toLowerCase();
      if (/^Key[A-Z]$/.test(event.code)) return event.code.charAt(3).toLowerCase();
      if (/^Digit[0-9]$/.test(event.code)) return event.code.charAt(5);
      return duskfallView.keyNames[event.code] || '';
    },
    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      duskfallView.listeners.push([target, type, handler, options]);
    },
  },

  duskfall_view_attach__deps: ['$duskfallView'],
  duskfall_view_attach: function(width, height) {
    var view = duskfallView;
    var canvas = Module['canvas'];
    if (!canvas) throw new Error('the page has no canvas for the game');
    canvas.width = width;
    canvas.height = height;
    view.canvas = canvas;
    view.context = canvas.getContext('2d', {alpha: false});
    view.image = null;
    Module['duskfallView'] = view;

    var phases = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
    var onPointer = function(event) {
      var phase = phases[event.type];
      if (phase === 1 && event.buttons === 0 && event.pointerType === 'mouse') return;  // hovering
      var box = canvas.getBoundingClientRect();
      if (!(box.width > 0 && box.height > 0)) return;
      var x = (event.clientX - box.left) * canvas.width / box.width;
      var y = (event.clientY - box.top) * canvas.height / box.height;
      if (phase === 0) {
        // The finger keeps its events when it slides off the canvas, as on the desktop.
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
      }
      event.preventDefault();
      _duskfall_view_pointer(phase, event.pointerId, x, y);
    };
    for (var type in phases) view.listen(canvas, type, onPointer, {passive: false});

    var onKey = function(event) {
      // Keys with Ctrl, Alt or Meta belong to the browser (reload, tabs, zoom).
      if (event.ctrlKey || event.metaKey || (event.altKey && event.code !== 'Enter')) return;
      if (event.repeat) {
        event.preventDefault();
        return;
      }
      var name = view.keyName(event);
      if (!name || /^f([1-9]|1[0-2])$/.test(name)) return;  // F keys stay the browser's
      event.preventDefault();  // no scrolling on Space or the arrows, no focus moving on Tab
      var down = event.type === 'keydown' ? 1 : 0;
      var stack = stackSave();
      _duskfall_view_key(allocateUTF8OnStack(name), down);
      stackRestore(stack);
    };
    view.listen(window, 'keydown', onKey, false);
    view.listen(window, 'keyup', onKey, false);
    // Shown again after being hidden: the canvas may have lost what it showed.
    view.listen(document, 'visibilitychange', function() {
      if (!document.hidden) _duskfall_view_repaint();
    }, false);
  },

  duskfall_view_detach__deps: ['$duskfallView'],
  duskfall_view_detach: function() {
    duskfallView.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    duskfallView.listeners = [];
  },

  duskfall_view_present__deps: ['$duskfallView'],
  duskfall_view_present: function(pixels, width, height, rects, count) {
    var view = duskfallView;
    if (!view.context) return;
    // The image looks straight into the wasm memory; it is made again when the memory grows.
    if (!view.image || view.image.data.buffer !== HEAPU8.buffer || view.imagePixels !== pixels ||
        view.image.width !== width || view.image.height !== height) {
      view.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      view.imagePixels = pixels;
    }
    for (var i = 0; i < count; ++i) {
      var r = (rects >> 2) + 4 * i;
      view.context.putImageData(view.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    view.presents += 1;
    view.rectangles += count;
  },

  duskfall_view_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // Gamepads are read once a frame; each change is sent once.
  duskfall_view_poll_gamepads__deps: ['$duskfallView'],
  duskfall_view_poll_gamepads: function() {
    if (!navigator.getGamepads) return;
    var pads = navigator.getGamepads();
    for (var p = 0; p < pads.length; ++p) {
      var pad = pads[p];
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      var last = duskfallView.pads[pad.index] || (duskfallView.pads[pad.index] = {buttons: [], axes: []});
      for (var b = 0; b < pad.buttons.length; ++b) {
        var pressed = pad.buttons[b].pressed ? 1 : 0;
        if ((last.buttons[b] || 0) !== pressed) {
          last.buttons[b] = pressed;
          _duskfall_view_controller(0, pad.index, b, pressed);
        }
      }
      for (var a = 0; a < pad.axes.length && a < 4; ++a) {
        var value = Math.round(pad.axes[a] * 100) / 100;
        if ((last.axes[a] || 0) !== value) {
          last.axes[a] = value;
          _duskfall_view_controller(1, pad.index, a, value);
        }
      }
    }
  },
});
