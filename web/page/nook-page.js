// The page side of the program: what the C++ front end asks of the browser (text, storage,
// fetch, the IndexedDB cache, the clipboard and share sheet, the wake lock), the DOM events it
// is given, the hand-over from the page's boot screen to the canvas, and, under automated
// control only, the inspection object `nook`. Loaded before nook.js, which reads `Module`.
"use strict";

const nookPage = (() => {
  // This script's own address, in the folder of the game's files: the page's relative addresses
  // are read against it, as the page itself may be opened at /game as well as /game/.
  const scriptAddress = document.currentScript ? document.currentScript.src : location.href;
  const gameFile = (name) => new URL(name, scriptAddress).href;
  const encoder = new TextEncoder();
  let textCanvas = null;
  let glyphCanvas = null;
  let wakeLock = null;
  let wakeWanted = false;
  // The IndexedDB content cache, read whole before the program starts.
  const cache = {open: false, db: null, files: new Map(), meta: new Map(), writes: Promise.resolve()};

  function text(value) {
    const bytes = encoder.encode(String(value));
    const pointer = Module._malloc(bytes.length + 1);
    HEAPU8.set(bytes, pointer);
    HEAPU8[pointer + bytes.length] = 0;
    return pointer;
  }

  function font(weight, size) { return `${weight} ${size}px sans-serif`; }

  // Where lines may break (text_wrap_web.cpp fills the lines): between the words the browser's
  // segmenter finds, which in Japanese lie between the words of a sentence without spaces.
  // Punctuation stays with the word before it, so "。" or "," never starts a line, even after a
  // space ("NookHush :" or "Bonjour »"); opening brackets stay with the word after, and so does
  // an opening or straight quotation mark after a space. Symbols hold on to the words they
  // touch. Answers the pieces as [first byte, end byte, spaces followed] in the text's UTF-8
  // bytes; without a segmenter the lines break at spaces only.
  const wordSegmenter =
    typeof Intl === "object" && Intl.Segmenter ? new Intl.Segmenter(undefined, {granularity: "word"}) : null;
  function lineBreaks(value) {
    const segments = wordSegmenter ? wordSegmenter.segment(value)
      : value.split(/( +)/).filter((part) => part !== "").map((part) => ({segment: part, isWordLike: part[0] !== " "}));
    const pieces = [];
    let at = 0;
    let afterSpace = true;  // at the start or after spaces
    let opening = -1;  // where the opening punctuation waiting for the next word begins
    let glued = false;  // the last piece ended in a symbol that holds on to what follows
    for (const {segment, isWordLike} of segments) {
      const start = at;
      at += encoder.encode(segment).length;
      const last = pieces[pieces.length - 1];
      if (/^ +$/.test(segment)) {
        if (last && opening < 0) last[2] = 1;
        afterSpace = true;
        continue;
      }
      const punctuation = !isWordLike && /^\p{P}/u.test(segment);
      const opens = /^\p{Ps}/u.test(segment) || (/^[\p{Pi}"']/u.test(segment) && afterSpace);
      if (punctuation && (opens || !last)) {
        if (opening < 0) opening = start;
      } else if (punctuation && opening < 0) {
        last[1] = at;
        last[2] = 0;
        glued = false;
      } else if (opening < 0 && last && !afterSpace && (glued || !isWordLike)) {
        last[1] = at;
        glued = !isWordLike;
      } else {
        pieces.push([opening < 0 ? start : opening, at, 0]);
        opening = -1;
        glued = !isWordLike;
      }
      afterSpace = false;
    }
    if (opening >= 0) pieces.push([opening, at, 0]);
    return pieces;
  }

  function requestWakeLock() {
    if (!wakeWanted || wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then((lock) => {
      wakeLock = lock;
      lock.addEventListener("release", () => { wakeLock = null; });
    }).catch(() => {});
  }
  document.addEventListener("visibilitychange", requestWakeLock);

  function copy(value) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch((e) => console.warn("clipboard:", e));
      return true;
    }
    const area = document.createElement("textarea");
    area.value = value;
    document.body.appendChild(area);
    area.select();
    let done = false;
    try { done = document.execCommand("copy"); } catch (e) { done = false; }
    area.remove();
    return done;
  }

  // Each change goes to the database after the ones before it; a failed write only costs the
  // record (the cache's copy in memory is what this page run reads).
  function store(work) {
    if (!cache.db) return;
    cache.writes = cache.writes.then(() => new Promise((resolve) => {
      try {
        const tx = cache.db.transaction(["files", "meta"], "readwrite");
        work(tx);
        tx.oncomplete = tx.onerror = tx.onabort = () => resolve();
      } catch (e) { resolve(); }
    }));
  }

  function readAll(db, name) {
    return new Promise((resolve, reject) => {
      const entries = [];
      const request = db.transaction(name, "readonly").objectStore(name).openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return resolve(entries);
        entries.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    });
  }

  // Opens "tern-nook" and reads its records; any failure leaves the cache unavailable.
  function openCache() {
    return new Promise((resolve) => {
      let request;
      try { request = indexedDB.open("tern-nook", 1); } catch (e) { return resolve(); }
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains("files")) db.createObjectStore("files");
        if (!db.objectStoreNames.contains("meta")) db.createObjectStore("meta");
      };
      request.onerror = request.onblocked = () => resolve();
      request.onsuccess = async () => {
        const db = request.result;
        try {
          const files = await readAll(db, "files");
          const meta = await readAll(db, "meta");
          for (const [key, value] of files) {
            if (typeof key !== "string") continue;
            if (value instanceof Uint8Array) cache.files.set(key, value);
            else if (value instanceof ArrayBuffer) cache.files.set(key, new Uint8Array(value));
          }
          for (const [key, value] of meta) if (typeof key === "string" && typeof value === "string") cache.meta.set(key, value);
          cache.db = db;
          cache.open = true;
        } catch (e) {
          console.warn("content cache:", e);
        }
        resolve();
      };
    });
  }

  // The music's Web Audio side (music_web.cpp drives it): one audio context, made at the first
  // gesture (browsers start sound only from one), the track fetched and decoded by the browser,
  // and a script processor that pulls the program's samples. Every refusal leaves silence.
  const music = (() => {
    const Context = window.AudioContext || window.webkitAudioContext;
    let context = null;
    let node = null;
    let buffer = 0;  // the program's memory the samples are rendered into
    // The decoded track as interleaved 16-bit stereo frames: half the memory of the browser's
    // 32-bit float buffer, which is let go as soon as it is copied, and finer than an MP3 can
    // tell apart. The whole track stays decoded so that the loop joins without a gap.
    let track = null;
    let position = 0;  // the next frame
    let loads = 0;  // the loads begun: what comes of an earlier one is let go
    let wanted = false;
    let ended = false;  // the program has let go of its sound for good
    // The context has been started inside a gesture, after which the browser lets the program
    // start it from its frame (a context made anew has not).
    let allowed = false;
    const activation = navigator.userActivation;  // whether the page has had a gesture, where told
    let peak = 0;  // the loudest sample of the last block sent to the speakers
    function ensure() {
      if (!context && Context) {
        try { context = new Context(); } catch (e) { console.warn("music:", e); }
      }
      return context;
    }
    function warn(e) { console.warn("music:", e && e.message || e); }
    // Copies the browser's buffer some 40 ms of work at a time, so the page's frames go on
    // meanwhile: the whole track takes about half a second on a slow machine. (Each pause costs
    // a frame, so the slices are as long as a hitch nobody notices, not shorter.) Answers null
    // when `wanted` says the track is no longer wanted.
    async function interleaved(decoded, wanted) {
      const left = decoded.getChannelData(0);
      const right = decoded.numberOfChannels > 1 ? decoded.getChannelData(1) : left;
      const frames = new Int16Array(decoded.length * 2);
      const sample = (x) => Math.round(Math.max(-1, Math.min(1, x)) * 32767);
      let i = 0;
      while (i < decoded.length) {
        if (i > 0) await new Promise((resolve) => setTimeout(resolve));
        if (!wanted()) return null;
        const until = performance.now() + 40;
        do {
          const end = Math.min(decoded.length, i + 65536);
          for (; i < end; ++i) {
            frames[2 * i] = sample(left[i]);
            frames[2 * i + 1] = sample(right[i]);
          }
        } while (i < decoded.length && performance.now() < until);
      }
      return frames;
    }
    return {
      available() { return !!Context; },
      // Called inside each press, and as a touch or a pen lifts (browsers count those as
      // gestures only then): the context is made, and started once while the browser allows it
      // so that the program may start it later, and waits suspended until the program wants the
      // music; wanted, it is woken here, which also starts it where the program's own start was
      // refused.
      unlock() {
        if (!Context || ended || !ensure()) return;
        if (wanted) {
          context.resume().catch(warn);
        } else if (!allowed) {
          context.resume().catch(warn);
          context.suspend().catch(warn);
        }
        if (!activation || activation.isActive) allowed = true;
      },
      // A hidden page gets no frames, so the program hears of it only when it is shown again:
      // the sound stops here at once, and the program starts it again once it is back.
      hidden() { if (context && context.state === "running") context.suspend().catch(warn); },
      rate() { return ensure() ? context.sampleRate : 0; },
      // The program's track (music_web.cpp, PageTrack): `address` is relative to the game's
      // files. The program is told when the track cannot be had.
      load(address) {
        if (!ensure()) return;
        const url = gameFile(address);
        const load = ++loads;
        const target = context;
        let reached = false;  // the server answered, and whatever it sent came whole
        fetch(url).then((response) => {
          reached = !response.ok;
          if (!response.ok) throw new Error(`${url}: ${response.status}`);
          return response.arrayBuffer();
        }).then((bytes) => new Promise((resolve, reject) => {
          reached = true;
          // Older browsers answer only the callbacks; newer ones reject the promise as well,
          // which the callbacks have already reported.
          const decoding = target.decodeAudioData(bytes, resolve, reject);
          if (decoding) decoding.catch(() => {});
        }))
          .then((decoded) => {
            if (decoded.length === 0) throw new Error(`${url}: no samples`);
            return interleaved(decoded, () => load === loads);
          })
          .then((frames) => {
            if (!frames || load !== loads) return;
            track = frames;
            position = 0;
          }).catch((e) => {
            if (load !== loads) return;
            warn(e);
            Module._nook_music_failed(reached ? 0 : 1);
          });
      },
      // The program let go of its track: the decoded frames go, and a load under way is
      // forgotten.
      unload() {
        ++loads;
        track = null;
        position = 0;
      },
      // Interleaved stereo frames of the track into the program's memory, round and round;
      // silence until the track is decoded.
      read(pointer, frames) {
        const out = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + frames * 2);
        if (!track) { out.fill(0); return; }
        const scale = 1 / 32767;
        for (let i = 0; i < frames; ++i) {
          out[2 * i] = track[2 * position] * scale;
          out[2 * i + 1] = track[2 * position + 1] * scale;
          if (++position * 2 === track.length) position = 0;
        }
      },
      open(frames) {
        if (node || !ensure()) return false;
        try { node = context.createScriptProcessor(frames, 0, 2); } catch (e) { warn(e); return false; }
        buffer = Module._malloc(frames * 8);
        node.onaudioprocess = (event) => {
          const output = event.outputBuffer;
          const count = Math.min(output.length, frames);
          Module._nook_music_render(buffer, count);
          const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + count * 2);
          const left = output.getChannelData(0);
          const right = output.getChannelData(1);
          let loudest = 0;
          for (let i = 0; i < count; ++i) {
            left[i] = samples[2 * i];
            right[i] = samples[2 * i + 1];
            loudest = Math.max(loudest, Math.abs(left[i]), Math.abs(right[i]));
          }
          peak = loudest;
        };
        node.connect(context.destination);
        return true;
      },
      // False when the sound may not start yet: the page has had no gesture the browser counts
      // (a touch counts only as it lifts), and the program tries again at the next one.
      play(on) {
        if (!context || (on && activation && !activation.hasBeenActive)) {
          wanted = false;
          return false;
        }
        wanted = on;
        (on ? context.resume() : context.suspend()).catch(warn);
        return true;
      },
      close() {
        wanted = false;
        if (node) { node.onaudioprocess = null; node.disconnect(); node = null; }
        if (buffer) { Module._free(buffer); buffer = 0; }
        if (context) { context.close().catch(warn); context = null; }
        allowed = false;
      },
      // The program has let go of its sound for good: the context goes, and no gesture makes
      // another.
      end() {
        ended = true;
        this.close();
      },
      // What the browser tests look at; `frames` is the decoded track's length and `frameBytes`
      // what a frame of it takes.
      report() {
        return {context: context ? context.state : "none", decoded: !!track, peak,
                frames: track ? track.length / 2 : 0, frameBytes: track ? 2 * track.BYTES_PER_ELEMENT : 0};
      },
    };
  })();

  function mountCanvas() {
    const canvas = document.createElement("canvas");
    canvas.id = "screen";
    canvas.className = "screen";
    canvas.tabIndex = 0;
    document.getElementById("app").appendChild(canvas);
    const position = (event) => {
      const box = canvas.getBoundingClientRect();
      return [event.clientX - box.left, event.clientY - box.top];
    };
    const pointer = (phase) => (event) => {
      const [x, y] = position(event);
      if (phase === 0) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        canvas.focus();
        music.unlock();
      }
      if (phase === 2 && event.pointerType !== "mouse") music.unlock();
      Module._nook_pointer(phase, x, y, event.pointerType === "mouse" ? 0 : 1, event.pointerId);
    };
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(3));
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    canvas.addEventListener("wheel", (event) => {
      event.preventDefault();
      const [x, y] = position(event);
      const scale = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? canvas.clientHeight : 1;
      Module._nook_wheel(x, y, event.deltaY * scale);
    }, {passive: false});
    window.addEventListener("keydown", (event) => {
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      music.unlock();
      const key = text(event.key);
      Module._nook_key(key, event.shiftKey ? 1 : 0);
      Module._free(key);
      // F11 goes to the program, which asks for full screen through the Fullscreen API (the
      // browser's own would leave the page unaware of it).
      if (event.key === "Tab" || event.key === " " || event.key === "F11") event.preventDefault();
    });
    new ResizeObserver(() => Module._nook_resize(canvas.clientWidth, canvas.clientHeight)).observe(canvas);
    document.addEventListener("visibilitychange", () => {
      const visible = document.visibilityState === "visible";
      if (!visible) music.hidden();
      Module._nook_visibility(visible ? 1 : 0);
    });
    document.addEventListener("fullscreenchange", () => Module._nook_fullscreen(document.fullscreenElement ? 1 : 0));
  }

  // The inspection object, only under automated control: the desktop automation's members, each
  // answering a promise.
  const waiting = new Map();
  let lastRequest = 0;
  let markReady = null;
  const ready = new Promise((resolve) => { markReady = resolve; });
  function request(call, args) {
    return ready.then(() => new Promise((resolve, reject) => {
      const id = ++lastRequest;
      waiting.set(id, {resolve, reject});
      const line = text(JSON.stringify({id, call, args}));
      Module._nook_inspect(line);
      Module._free(line);
    }));
  }
  if (navigator.webdriver) {
    const members = ["state", "seq", "since", "next", "setLamp", "focus", "setLight", "setEye", "walkTo", "setSeason",
      "setWind", "setWeather", "placeCat", "setTimeScale", "resetCat", "request", "advance", "advanceUntil", "showCat",
      "pointOf", "pixels", "look", "setClock", "freezeCat", "input", "resize", "setOptics", "screen", "frameTimes"];
    const inspection = {};
    for (const name of members) inspection[name] = (...args) => request(name, args);
    window.nook = Object.freeze(inspection);
  }

  return {
    cache,
    text,
    font,
    lineBreaks,
    textCanvas() {
      if (!textCanvas) textCanvas = document.createElement("canvas");
      return textCanvas;
    },
    glyphCanvas(side) {
      if (!glyphCanvas) glyphCanvas = document.createElement("canvas");
      if (glyphCanvas.width < side || glyphCanvas.height < side) glyphCanvas.width = glyphCanvas.height = side;
      return glyphCanvas;
    },
    wakeLock(on) {
      wakeWanted = on;
      if (on) requestWakeLock();
      else if (wakeLock) wakeLock.release().catch(() => {});
    },
    copy,
    pngDataUrl(width, height, rgba) {
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext("2d");
      const image = context.createImageData(width, height);
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      return canvas.toDataURL("image/png");
    },
    share(value) {
      if (navigator.share) {
        navigator.share({text: value}).catch((e) => { if (e && e.name !== "AbortError") copy(value); });
        return "shared";
      }
      return copy(value) ? "copied" : "failed";
    },
    appearance(scheme) {
      const background = getComputedStyle(document.documentElement).getPropertyValue("--tern-bg").trim();
      const schemeMeta = document.querySelector('meta[name="color-scheme"]');
      if (schemeMeta) schemeMeta.content = scheme;
      const themeMeta = document.querySelector('meta[name="theme-color"]');
      if (themeMeta && background) themeMeta.content = background;
    },
    cacheWriteFile(key, bytes) {
      cache.files.set(key, bytes);
      store((tx) => tx.objectStore("files").put(bytes, key));
    },
    cacheKeepOnly(keys) {
      const keep = new Set(keys);
      const gone = Array.from(cache.files.keys()).filter((key) => !keep.has(key));
      for (const key of gone) cache.files.delete(key);
      store((tx) => { for (const key of gone) tx.objectStore("files").delete(key); });
    },
    cacheWriteMeta(key, value) {
      if (value === null) cache.meta.delete(key); else cache.meta.set(key, value);
      store((tx) => { if (value === null) tx.objectStore("meta").delete(key); else tx.objectStore("meta").put(value, key); });
    },
    // Settles once every change made so far is in the database (tests wait on it).
    flushed() { return cache.writes; },
    fetchBytes(id, url, timeoutMs, maxBytes) {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), timeoutMs);
      const finish = (ok, bytes) => {
        clearTimeout(timer);
        const pointer = Module._malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, pointer);
        Module._nook_fetch_done(id, ok ? 1 : 0, pointer, bytes.length);
      };
      const failure = (message) => finish(false, encoder.encode(`${url}: ${message}`));
      fetch(url, {signal: controller.signal, cache: "no-store"}).then(async (response) => {
        if (!response.ok) return failure(String(response.status));
        const body = new Uint8Array(await response.arrayBuffer());
        if (maxBytes > 0 && body.length > maxBytes) return failure(`answer is larger than ${maxBytes} bytes`);
        finish(true, body);
      }).catch((e) => failure(controller.signal.aborted ? `timed out after ${timeoutMs} ms` : String(e && e.message || e)));
    },
    // The view is mounted and draws its own boot screen: the page's gives way after two frames.
    mounted() {
      markReady();
      const boot = document.querySelector("[data-boot]");
      if (!boot) return;
      requestAnimationFrame(() => requestAnimationFrame(() => {
        boot.classList.add("boot-done");
        setTimeout(() => boot.remove(), 500);
      }));
    },
    answer(line) {
      const message = JSON.parse(line);
      const pending = waiting.get(message.id);
      if (!pending) return;
      waiting.delete(message.id);
      if (message.ok) pending.resolve(message.value); else pending.reject(new Error(message.error));
    },
    openCache,
    mountCanvas,
    music,
    gameFile,
  };
})();
var Module = {
  // The program's files (its WebAssembly and the built-in bundle's package) lie beside this
  // script; the bundle's package would otherwise be asked for beside the page.
  locateFile: (name) => nookPage.gameFile(name),
  preRun: [() => {
    nookPage.mountCanvas();
    addRunDependency("tern-nook");
    nookPage.openCache().then(() => removeRunDependency("tern-nook"));
  }],
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
};
