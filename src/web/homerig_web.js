// The browser side of the browser host: the store in IndexedDB, fetch, the phone's keyboard, the
// page's lifecycle (hidden, Back), the first gesture that lets sound play, and the studio's page in
// a new tab. Linked into game.js by emcc (--js-library); the C++ side is src/web/*.cpp.
//
// The store is read whole before main() runs (a run dependency of the module), so the game starts
// with every value in memory as the desktop does; each frame's batch is then one IndexedDB
// transaction, which the browser commits whole or not at all, in the order they were made.

mergeInto(LibraryManager.library, {
  // SDL2's audio asks for this helper of later emscripten releases, which resumes the audio on
  // the first gesture. Here the page does that itself (homerig_page_setup), and only while the
  // game has something to play (homerig_audio_running).
  $autoResumeAudioContext: function () {},
  $HomerigWeb__postset: 'HomerigWeb.start();',
  $HomerigWeb: {
    rows: [],
    secret: '',
    db: null,
    batch: null,
    error: '',
    pending: 0,
    fetches: new Map(),
    input: null,
    gestured: false,
    timer: null,
    frame: null,
    // The game's loop: a pass now, the next one when it asks (a timer, or the next animation
    // frame while it has something to draw).
    pass: function () {
      HomerigWeb.timer = null;
      HomerigWeb.frame = null;
      const wait = Module['_homerig_pass']();
      if (wait < 0) HomerigWeb.frame = requestAnimationFrame(HomerigWeb.pass);
      else HomerigWeb.timer = setTimeout(HomerigWeb.pass, wait);
    },
    // Input arrived: a pass at once instead of at the end of a wait.
    wake: function () {
      if (HomerigWeb.timer === null) return;
      clearTimeout(HomerigWeb.timer);
      HomerigWeb.timer = setTimeout(HomerigWeb.pass, 0);
    },
    audioWanted: true,
    audioContext: function () {
      const sdl = Module['SDL2'];
      return sdl && sdl.audioContext ? sdl.audioContext : null;
    },
    start: function () {
      // One game at a time plays the browser's profile, as on the desktop: a second tab of the
      // site waits for none and says why, instead of writing the same store.
      if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
        addRunDependency('homerig-profile');
        navigator.locks.request('homerig-profile', { ifAvailable: true }, (lock) => {
          if (!lock) {
            const message = 'homerig is already running in another tab or window of this browser';
            if (Module['onGameError']) Module['onGameError'](message);
            return null;
          }
          removeRunDependency('homerig-profile');
          return new Promise(() => {});  // held until the page goes
        });
      }
      if (typeof indexedDB === 'undefined') return;
      addRunDependency('homerig-store');
      const done = () => removeRunDependency('homerig-store');
      let request;
      try {
        request = indexedDB.open('homerig', 1);
      } catch (e) {
        HomerigWeb.error = 'IndexedDB: ' + e;
        done();
        return;
      }
      request.onupgradeneeded = () => {
        // prefs: key -> [kind, value] (0 int, 1 float, 2 text); profile: the install secret.
        request.result.createObjectStore('prefs');
        request.result.createObjectStore('profile');
      };
      request.onerror = () => {
        HomerigWeb.error = 'IndexedDB: ' + (request.error && request.error.message);
        done();
      };
      request.onsuccess = () => {
        const db = request.result;
        HomerigWeb.db = db;
        const tx = db.transaction(['prefs', 'profile'], 'readwrite');
        const prefs = tx.objectStore('prefs');
        const cursor = prefs.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          HomerigWeb.rows.push([String(c.key), c.value[0], c.value[1]]);
          c.continue();
        };
        const profile = tx.objectStore('profile');
        const secret = profile.get('install_secret');
        secret.onsuccess = () => {
          if (typeof secret.result === 'string' && secret.result.length > 0) {
            HomerigWeb.secret = secret.result;
            return;
          }
          const bytes = new Uint8Array(32);
          crypto.getRandomValues(bytes);
          HomerigWeb.secret = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
          profile.put(HomerigWeb.secret, 'install_secret');
        };
        tx.oncomplete = done;
        tx.onerror = () => {
          HomerigWeb.error = 'IndexedDB: ' + (tx.error && tx.error.message);
          done();
        };
      };
      // Kept through storage pressure where the browser allows it.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    },
    text: function (s) {
      const n = lengthBytesUTF8(s) + 1;
      const p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
  },

  homerig_store_rows__deps: ['$HomerigWeb'],
  homerig_store_rows: function () { return HomerigWeb.rows.length; },
  homerig_store_key__deps: ['$HomerigWeb'],
  homerig_store_key: function (i) { return HomerigWeb.text(HomerigWeb.rows[i][0]); },
  homerig_store_kind: function (i) { return HomerigWeb.rows[i][1] | 0; },
  homerig_store_number: function (i) { return +HomerigWeb.rows[i][2]; },
  homerig_store_text__deps: ['$HomerigWeb'],
  homerig_store_text: function (i) { return HomerigWeb.text(String(HomerigWeb.rows[i][2])); },
  homerig_store_forget: function () { HomerigWeb.rows = []; },
  homerig_store_secret__deps: ['$HomerigWeb'],
  homerig_store_secret: function () { return HomerigWeb.text(HomerigWeb.secret); },

  homerig_store_begin: function () { HomerigWeb.batch = []; },
  homerig_store_put: function (key, kind, number, text) {
    HomerigWeb.batch.push([UTF8ToString(key), kind, kind === 2 ? UTF8ToString(text) : number]);
  },
  homerig_store_commit: function () {
    const batch = HomerigWeb.batch;
    HomerigWeb.batch = null;
    if (!HomerigWeb.db || !batch || batch.length === 0) return;
    let tx;
    try {
      tx = HomerigWeb.db.transaction('prefs', 'readwrite');
    } catch (e) {
      HomerigWeb.error = 'IndexedDB: ' + e;
      return;
    }
    const prefs = tx.objectStore('prefs');
    // (No destructuring here: emcc's optimizer of this release mangles it in a for-of.)
    for (let i = 0; i < batch.length; ++i) prefs.put([batch[i][1], batch[i][2]], batch[i][0]);
    HomerigWeb.pending++;
    tx.oncomplete = () => { HomerigWeb.pending--; HomerigWeb.error = ''; };
    tx.onerror = tx.onabort = () => {
      HomerigWeb.pending--;
      HomerigWeb.error = 'IndexedDB: ' + (tx.error ? tx.error.message : 'aborted');
    };
  },
  homerig_store_error__deps: ['$HomerigWeb'],
  homerig_store_error: function () {
    return HomerigWeb.error ? HomerigWeb.text(HomerigWeb.error) : 0;
  },
  homerig_store_pending: function () { return HomerigWeb.pending; },

  // One request; its answer comes back through homerig_fetch_done(id, ...) from the event loop.
  homerig_fetch: function (id, method, url, body, headers) {
    const init = {
      method: UTF8ToString(method),
      headers: JSON.parse(UTF8ToString(headers)),
      cache: 'no-store',
      credentials: 'same-origin',
      redirect: 'manual',
    };
    if (init.method !== 'GET') init.body = UTF8ToString(body);
    const controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (controller) {
      init.signal = controller.signal;
      setTimeout(() => controller.abort(), 120000);
    }
    const finish = (status, reason, text, error) => {
      const t = HomerigWeb.text(text);
      const r = HomerigWeb.text(reason);
      const e = HomerigWeb.text(error);
      Module['_homerig_fetch_done'](id, status, r, t, e);
      _free(t); _free(r); _free(e);
    };
    fetch(UTF8ToString(url), init)
      .then((response) => response.text().then((text) => finish(response.status,
        response.statusText || '', text, '')))
      .catch((e) => finish(0, '', '', String(e && e.message ? e.message : e) || 'network error'));
  },

  homerig_open_tab: function (url) {
    const w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    if (w) w.opener = null;
  },

  homerig_language__deps: ['$HomerigWeb'],
  homerig_language: function () {
    return HomerigWeb.text((navigator.languages && navigator.languages[0]) || navigator.language || '');
  },

  // The settings index.html carries, as the JSON text of the desktop's config file.
  homerig_settings_json__deps: ['$HomerigWeb'],
  homerig_settings_json: function () {
    return HomerigWeb.text(JSON.stringify(Module['homerigSettings'] || {}));
  },

  homerig_page_origin__deps: ['$HomerigWeb'],
  homerig_page_origin: function () { return HomerigWeb.text(location.origin); },

  homerig_game_error: function (message) {
    if (Module['onGameError']) Module['onGameError'](UTF8ToString(message));
  },

  homerig_now_seconds: function () { return performance.now() / 1000; },

  // The phone's keyboard: a hidden input element focused while a text field of the game takes
  // typing. What is typed into it goes to the game as SDL text and keys, and it is emptied again,
  // so it never holds the field's text (the game's field does).
  homerig_keyboard__deps: ['$HomerigWeb'],
  homerig_keyboard: function (wanted, numeric) {
    const input = HomerigWeb.input;
    if (!input) return;
    input.setAttribute('inputmode', numeric ? 'numeric' : 'text');
    if (wanted && document.activeElement !== input) input.focus({ preventScroll: true });
    if (!wanted && document.activeElement === input) input.blur();
  },

  // SDL2's audio calls the first two from its own JavaScript.
  homerig_page_setup__deps: ['$autoResumeAudioContext', '$dynCall', '$HomerigWeb'],
  homerig_page_setup: function () {
    const canvas = Module['canvas'];
    // The hidden input of the phone's keyboard.
    const input = document.createElement('input');
    input.id = 'homerig-keyboard';
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('enterkeyhint', 'done');
    input.setAttribute('aria-label', 'text of the field being typed in');
    input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
      'border:0;padding:0;font-size:16px;pointer-events:none;';
    document.body.appendChild(input);
    HomerigWeb.input = input;
    const keys = { Backspace: 8, Enter: 13, Delete: 127, ArrowLeft: 1073741904,
      ArrowRight: 1073741903, Home: 1073741898, End: 1073741901, Escape: 27, Tab: 9 };
    // Keys pressed in the hidden input are the game's: SDL's own listeners on the window must not
    // see them a second time.
    input.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key in keys) {
        e.preventDefault();
        Module['_homerig_key'](keys[e.key]);
        HomerigWeb.wake();
      }
    });
    input.addEventListener('keyup', (e) => e.stopPropagation());
    input.addEventListener('keypress', (e) => e.stopPropagation());
    input.addEventListener('input', (e) => {
      const type = e.inputType || 'insertText';
      if (type === 'deleteContentBackward') Module['_homerig_key'](8);
      else if (type === 'deleteContentForward') Module['_homerig_key'](127);
      else if (type === 'insertLineBreak') Module['_homerig_key'](13);
      else if (input.value) {
        const t = HomerigWeb.text(input.value);
        Module['_homerig_text'](t);
        _free(t);
      }
      input.value = '';
    });
    // Tapping where a text field is opens the keyboard in the tap itself: a phone opens it only
    // for a focus inside a user gesture.
    const tapped = (x, y) => {
      const rect = canvas.getBoundingClientRect();
      const kind = Module['_homerig_field_at'](x - rect.left, y - rect.top, rect.width, rect.height);
      if (kind > 0) {
        input.setAttribute('inputmode', kind === 2 ? 'numeric' : 'text');
        input.focus({ preventScroll: true });
      }
    };
    canvas.addEventListener('touchend', (e) => {
      const t = e.changedTouches[0];
      if (t) tapped(t.clientX, t.clientY);
    }, { passive: true });
    canvas.addEventListener('mouseup', (e) => tapped(e.clientX, e.clientY));
    // No long-press menu, no page scroll, no pull-to-refresh on the game.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('touchmove', (e) => { if (e.target === canvas) e.preventDefault(); },
      { passive: false });
    // Sound may start only after a gesture: the first one resumes SDL's audio context.
    const unlock = () => {
      HomerigWeb.gestured = true;
      const ctx = HomerigWeb.audioContext();
      if (ctx && HomerigWeb.audioWanted && ctx.state !== 'running') ctx.resume().catch(() => {});
    };
    for (const type of ['touchend', 'mouseup', 'keydown']) {
      window.addEventListener(type, unlock, { capture: true, passive: true });
    }
    // SDL's own listeners queue the input; the game's loop takes it now.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'mousedown', 'mousemove', 'mouseup',
      'keydown', 'keyup', 'wheel', 'input', 'resize']) {
      window.addEventListener(type, () => setTimeout(HomerigWeb.wake, 0), { passive: true });
    }
    // Leaving the page saves at once; coming back is the game's own business (the time away is
    // credited by its rules).
    const hidden = () => Module['_homerig_page_hidden']();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') hidden();
      Module['_homerig_page_visible'](document.visibilityState === 'visible' ? 1 : 0);
      HomerigWeb.wake();
    });
    window.addEventListener('pagehide', hidden);
    // The phone's Back gesture is the game's Escape: one history entry of our own is kept on top,
    // and each Back spends it and puts it back.
    history.replaceState({ homerig: 'base' }, '');
    history.pushState({ homerig: 'top' }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ homerig: 'top' }, '');
      Module['_homerig_key'](27);
      HomerigWeb.wake();
    });
    // SDL reads the canvas's size from its CSS box on a resize; the first one sizes it now.
    window.addEventListener('orientationchange', () => window.dispatchEvent(new Event('resize')));
    setTimeout(() => window.dispatchEvent(new Event('resize')), 0);
  },

  homerig_audio_running__deps: ['$HomerigWeb'],
  homerig_audio_running: function (running) {
    HomerigWeb.audioWanted = !!running;
    const ctx = HomerigWeb.audioContext();
    if (!ctx) return;
    if (running && HomerigWeb.gestured && ctx.state === 'suspended') ctx.resume().catch(() => {});
    if (!running && ctx.state === 'running') ctx.suspend().catch(() => {});
  },

  homerig_first_draw: function () {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('homerig-first-draw');
  },

  // Module.homerigProbe: readings of the running game for page scripts (page_probe.h).
  homerig_started__deps: ['$HomerigWeb'],
  homerig_started: function () {
    const taken = (p) => {
      if (!p) return null;
      const s = UTF8ToString(p);
      _free(p);
      return s;
    };
    const call = (name, ...args) => Module['_homerig_probe_' + name](...args);
    const withText = (text, f) => {
      const p = HomerigWeb.text(text);
      try { return f(p); } finally { _free(p); }
    };
    Module['homerigProbe'] = {
      screen: () => call('screen'),
      text: (id) => withText(id, (p) => taken(call('text', p))),
      rect: (id) => withText(id, (p) => {
        const box = Module['canvas'].getBoundingClientRect();
        const out = _malloc(16);
        try {
          if (!call('rect', p, box.width, box.height, out)) return null;
          const f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
          return { x: box.left + f[0], y: box.top + f[1], width: f[2], height: f[3] };
        } finally { _free(out); }
      }),
      store: (key, kind) => withText(key, (p) => taken(call('store', p,
        { int: 0, float: 1, text: 2 }[kind]))),
      draws: () => Module['_homerig_probe_draws'](),
      // Whether every batch the game handed over has been committed by IndexedDB.
      committed: () => HomerigWeb.pending === 0 && HomerigWeb.batch === null,
      // The ad over the screen: null when none is up, else { button: null or its place }.
      overlay: () => {
        const box = Module['canvas'].getBoundingClientRect();
        const out = _malloc(16);
        try {
          const kind = call('overlay', box.width, box.height, out);
          if (kind === 0) return null;
          if (kind === 1) return { button: null };
          const f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
          return { button: { x: box.left + f[0], y: box.top + f[1], width: f[2], height: f[3] } };
        } finally { _free(out); }
      },
      // For the figures of bench/web: milliseconds per full frame of the open screen.
      timeFrames: (n) => Module['_homerig_bench_frames'](n),
    };
    document.documentElement.setAttribute('data-homerig', 'running');
    // From here on taps reach the game.
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('homerig-interactive');
    if (Module['onGameStarted']) Module['onGameStarted']();
    HomerigWeb.pass();
  },
});
