// The browser keeps the game's data directory (settings, achievements) in IndexedDB. It is read back
// before the game starts, so the game finds its files where it always does, and written out after each
// save, so a reload or a closed tab keeps them.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var home = '/data';
  var directory = home + '/wordhold';
  FS.mkdir(home);
  FS.mkdir(directory);
  FS.mount(IDBFS, {}, directory);
  ENV['XDG_DATA_HOME'] = home;
  // The device's language, in the form an environment gives it ("pt-BR" becomes "pt_BR.UTF-8").
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV['LANG'] = String(language).replace('-', '_') + '.UTF-8';

  addRunDependency('wordhold-storage');
  FS.syncfs(true, function (error) {
    if (error) err('storage: cannot read the saved game from the browser (' + error + '); starting from defaults');
    removeRunDependency('wordhold-storage');
  });
});

// One write to IndexedDB at a time; saves that come while one runs are folded into one more.
var wordholdStorage = { running: false, again: false, written: 0, failed: false };

Module['wordholdPersist'] = function () {
  if (wordholdStorage.running) {
    wordholdStorage.again = true;
    return;
  }
  wordholdStorage.running = true;
  FS.syncfs(false, function (error) {
    wordholdStorage.running = false;
    wordholdStorage.written++;
    if (error && !wordholdStorage.failed) {
      wordholdStorage.failed = true;
      err('storage: cannot write the saved game to the browser (' + error + '); it is kept until the page closes');
    }
    if (wordholdStorage.again) {
      wordholdStorage.again = false;
      Module['wordholdPersist']();
    }
  });
};

// True while saved data is still on its way to IndexedDB (tests wait for it before a reload).
Module['wordholdStorageBusy'] = function () {
  return wordholdStorage.running || wordholdStorage.again;
};
