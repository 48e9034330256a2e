// The save folder on the browser's storage (see WebSaveFolder.h). Runs before the game: the folder
// is mounted on IDBFS and read back from storage, and the game starts only once that is done.
// Linked in with --pre-js.
Module['duskfallSaves'] = (function() {
  var saves = {
    folder: Module['saveFolder'] || '/saves',
    kept: false,      // the browser keeps the folder
    loaded: false,    // what storage held is in the folder
    problem: '',      // why storage is not kept, or why the last flush failed
    flushes: 0,       // flushes that reached storage
    running: false,
    again: false,
  };
  saves.flush = function() {
    if (!saves.kept) return;
    if (saves.running) {
      saves.again = true;
      return;
    }
    saves.running = true;
    FS.syncfs(false, function(error) {
      saves.running = false;
      var problem = error ? String(error.message || error.name || error.errno || error) : '';
      if (error) {
        saves.problem = problem;
      } else {
        saves.flushes += 1;
      }
      var stack = stackSave();
      _duskfall_saves_flushed(error ? 0 : 1, allocateUTF8OnStack(problem));
      stackRestore(stack);
      if (saves.again) {
        saves.again = false;
        saves.flush();
      }
    });
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdirTree(saves.folder);
    var storage = null;
    try {
      storage = window.indexedDB;
    } catch (e) {}
    if (!storage) {
      saves.problem = 'this browser keeps no storage for the page';
      saves.loaded = true;
      return;
    }
    FS.mount(IDBFS, {}, saves.folder);
    addRunDependency('duskfall-saves');
    FS.syncfs(true, function(error) {
      if (error) {
        saves.problem = String(error.message || error.name || error);
      } else {
        saves.kept = true;
      }
      saves.loaded = true;
      removeRunDependency('duskfall-saves');
    });
  });
  return saves;
})();
