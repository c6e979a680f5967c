// The page's side of the game in a browser (linked in front of jiedai.js).
//
// It starts the program with the resources and the font where the build preloaded them and the
// save on the browser's own storage (IDBFS at /save), and gives the C++ side what only a page
// has: the save's sync to that storage, the <video> element for the clips, the elements a
// screen reader reads, and window.jiedai.control() for automation. The game above the host
// knows none of this.
'use strict';

Module.arguments = ['--resources', '/jiedai/resources', '--font', '/jiedai/font.otf', '--data-dir', '/save'];
Module.canvas = document.getElementById('canvas');

Module.jiedaiPage = (function () {
  const SAVE = '/save';
  const notices = [];
  const page = { notices: notices, owner: true, syncs: 0, syncFailures: 0, frameTimes: [] };

  page.takeNotice = function () {
    return notices.length ? notices.shift() : null;
  };

  // --- the save: SQLite writes into /save in memory; every change reaches IndexedDB after the
  // task that made it (a transaction is always whole by then), and again when the page is hidden.
  let syncing = false;
  let syncAgain = false;
  let syncQueued = false;
  page.sync = function () {
    syncQueued = false;
    if (!page.owner) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      page.syncs++;
      if (error) {
        page.syncFailures++;
        notices.push('無法儲存進度');
      }
      if (syncAgain) {
        syncAgain = false;
        page.sync();
      }
    });
  };
  function changed(path) {
    if (typeof path !== 'string' || !path.startsWith(SAVE + '/') || syncQueued) return;
    syncQueued = true;
    setTimeout(page.sync, 0);
  }
  function watchSaveWrites() {
    const write = FS.write;
    FS.write = function (stream) {
      const written = write.apply(FS, arguments);
      changed(stream && stream.path);
      return written;
    };
    for (const name of ['unlink', 'truncate']) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(FS, arguments);
        changed(path);
        return result;
      };
    }
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(FS, arguments);
      changed(to);
      return result;
    };
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') page.sync();
  });
  window.addEventListener('pagehide', page.sync);

  // Only one tab writes the save: a second one plays on, told that this run is not kept (the
  // desktop's rule for a second window on the same folder). The lock is waited for a moment,
  // since a page being reloaded lets go of it only as it goes.
  const kLockWait = 3000;
  function takeSaveLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (resolve) {
      const gaveUp = new AbortController();
      const timer = setTimeout(function () { gaveUp.abort(); }, kLockWait);
      navigator.locks.request('jiedai-save', { signal: gaveUp.signal }, function () {
        clearTimeout(timer);
        resolve();
        return new Promise(function () {});  // held while the page lives
      }).catch(function () {
        page.owner = false;
        notices.push('另一個遊戲視窗正在使用這個存檔，這次的進度不會儲存');
        resolve();
      });
    });
  }

  function mountSave() {
    FS.mkdir(SAVE);
    FS.mount(IDBFS, {}, SAVE);
    addRunDependency('jiedai-save');
    takeSaveLock().then(function () {
      FS.syncfs(true, function (error) {
        if (error) notices.push('無法讀取存檔，這次的進度不會儲存');
        watchSaveWrites();
        removeRunDependency('jiedai-save');
      });
    });
  }
  // The file packager's own step (the preloaded resources) is already on the list.
  (Module.preRun = Module.preRun || []).push(mountSave);

  // --- the clips, played by the page's <video> element (page_video.cpp) ---------------------
  const videos = new Map();
  let nextVideo = 1;
  page.video = {
    open: function (path) {
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return 0;
      }
      const element = document.createElement('video');
      element.muted = true;
      element.playsInline = true;
      element.preload = 'auto';
      element.src = URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' }));
      const canvas = document.createElement('canvas');
      const id = nextVideo++;
      videos.set(id, { element: element, canvas: canvas, context: canvas.getContext('2d', { willReadFrequently: true }), shown: -1 });
      element.play().catch(function () {});
      return id;
    },
    size: function (id, which) {
      const v = videos.get(id);
      if (!v || v.element.readyState < 1) return 0;
      return which === 0 ? v.element.videoWidth : v.element.videoHeight;
    },
    frame: function (id, t, pixels, width, height) {
      const v = videos.get(id);
      if (!v) return 0;
      const e = v.element;
      if (e.paused && !e.ended) e.play().catch(function () {});
      if (e.readyState < 2) return 0;
      // The game's clock leads: a clip far from it (paused, skipped, a hidden tab) is moved.
      if (Math.abs(e.currentTime - t) > 0.5 && t < e.duration) e.currentTime = t;
      if (e.currentTime === v.shown) return 0;
      v.shown = e.currentTime;
      if (v.canvas.width !== width || v.canvas.height !== height) {
        v.canvas.width = width;
        v.canvas.height = height;
      }
      v.context.drawImage(e, 0, 0, width, height);
      HEAPU8.set(v.context.getImageData(0, 0, width, height).data, pixels);
      return 1;
    },
    close: function (id) {
      const v = videos.get(id);
      if (!v) return;
      v.element.pause();
      URL.revokeObjectURL(v.element.src);
      videos.delete(id);
    },
  };

  // --- the screen reader's copy of the canvas (page_mirror.cpp) -----------------------------
  let ticking = [];
  page.mirror = {
    show: function (data) {
      const texts = document.getElementById('jiedai-texts');
      const buttons = document.getElementById('jiedai-buttons');
      if (!texts || !buttons) return;
      replaceChildren(texts, data.texts.map(function (text) {
        const p = document.createElement('p');
        p.textContent = text;
        return p;
      }));
      // Buttons that stay are kept, so that the reader's place and the focus stay on them.
      const old = new Map();
      for (const b of buttons.children) old.set(b.dataset.key, b);
      replaceChildren(buttons, data.buttons.map(function (item) {
        const key = item.index + ':' + item.generation;
        let b = old.get(key);
        if (!b) {
          b = document.createElement('button');
          b.type = 'button';
          b.dataset.key = key;
          b.addEventListener('click', function () {
            Module.ccall('jiedai_page_press', null, ['number', 'number'], [item.index, item.generation]);
          });
        }
        if (b.textContent !== item.label) b.textContent = item.label;
        return b;
      }));
      ticking = data.ticking || [];
      if (data.spoken && data.spoken.length) say(data.spoken.join('。'));
    },
  };
  function replaceChildren(parent, children) {
    const focused = document.activeElement;
    while (parent.firstChild && children.indexOf(parent.firstChild) < 0) parent.removeChild(parent.firstChild);
    children.forEach(function (child, i) {
      if (parent.children[i] !== child) parent.insertBefore(child, parent.children[i] || null);
    });
    while (parent.children.length > children.length) parent.removeChild(parent.lastChild);
    if (focused && focused.isConnected && focused !== document.activeElement) focused.focus();
  }
  // Each announcement is a new line of the log (a reader reads what is added); the last few stay.
  function say(text) {
    const live = document.getElementById('jiedai-live');
    if (!live) return;
    const line = document.createElement('p');
    line.textContent = text;
    live.appendChild(line);
    while (live.children.length > 5) live.removeChild(live.firstChild);
  }
  page.sayCountdown = function () {
    say(ticking.length ? '剩餘時間 ' + ticking.join(' ') : '這一頁沒有倒數');
  };

  // --- the frame loop's ends (page_display.cpp), for the benchmark's frame times -------------
  let frameStart = 0;
  page.frameStart = function () {
    frameStart = performance.now();
  };
  page.frameDone = function () {
    if (!frameStart) return;
    const times = page.frameTimes;
    times.push(performance.now() - frameStart);
    if (times.length > 600) times.shift();
    frameStart = 0;
  };
  page.ended = function () {
    const status = document.getElementById('status');
    if (status) status.textContent = '遊戲已結束，重新整理頁面即可再玩';
    document.body.classList.add('ended');
  };

  // --- automation: one line of the control protocol, resolved to its JSON answer line --------
  let started;
  const ready = new Promise(function (resolve) {
    started = resolve;
  });
  (Module.postRun = Module.postRun || []).push(function () {
    document.body.classList.add('running');
    started();
  });
  window.jiedai = {
    ready: ready,
    page: page,
    control: function (line) {
      return ready.then(function () {
        return UTF8ToString(Module.ccall('jiedai_page_control', 'number', ['string'], [String(line)]));
      });
    },
  };
  return page;
})();
