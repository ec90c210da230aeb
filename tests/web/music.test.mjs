// The page's music: the shared music player over Web Audio, the track fetched beside the page
// at the first tap and decoded by the browser; a track that cannot be had leaves silence.
import assert from "node:assert/strict";
import {describe, test} from "node:test";

import {booted, call, limit, openPage, siteAndBrowser} from "./support.mjs";

const shared = siteAndBrowser();

// The page's audio as its Web Audio side reports it: the context's state, whether the track is
// decoded, and the loudest sample of the last block sent to the speakers.
const audio = (page) => page.evaluate(() => nookPage.music.report());
const untilAudio = (page, check) =>
  page.waitForFunction(check, undefined, {polling: 100, timeout: 60_000}).then(() => audio(page));

// A tap on the room, where no control lies: the first gesture.
const tapRoom = (page) => page.mouse.click(500, 200);

describe("the page's music", () => {
  test("starts at the first tap with the track fetched then, pauses while hidden and at volume 0", limit, async () => {
    const page = await openPage(shared.browser, null);
    const tracks = [];
    page.on("request", (request) => { if (request.url().endsWith("/lofi.mp3")) tracks.push(request.url()); });
    try {
      await page.goto(`${shared.origin}/game/`);
      await booted(page);
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: false});
      assert.equal((await audio(page)).context, "none");
      assert.deepEqual(tracks, [], "the track is not part of the page's first download");

      await tapRoom(page);
      const playing = await untilAudio(page, () => {
        const report = nookPage.music.report();
        return report.context === "running" && report.decoded && report.peak > 0;
      });
      assert.ok(playing.peak < 0.5, `gain 0.25 at the default volume, yet a peak of ${playing.peak}`);
      // The whole five-minute track stays decoded for the seamless loop, as 16-bit stereo.
      const rate = await page.evaluate(() => nookPage.music.rate());
      assert.ok(Math.abs(playing.frames / rate - 300) < 0.1, `${playing.frames} frames at ${rate} Hz`);
      assert.equal(playing.frameBytes, 4);
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: true});
      assert.equal(tracks.length, 1);

      // A hidden page gets no frames: the sound stops without the program's help, and starts
      // again once the page is shown and drawing.
      await page.evaluate(() => {
        window.heldFrames = [];
        window.drawFrame = window.requestAnimationFrame;
        window.requestAnimationFrame = (frame) => window.heldFrames.push(frame);
      });
      await page.waitForFunction(() => window.heldFrames.length > 0);  // the frame asked for before
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", {value: "hidden", configurable: true});
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await untilAudio(page, () => nookPage.music.report().context === "suspended");
      await page.evaluate(() => {
        window.requestAnimationFrame = window.drawFrame;
        Object.defineProperty(document, "visibilityState", {value: "visible", configurable: true});
        document.dispatchEvent(new Event("visibilitychange"));
        for (const frame of window.heldFrames) window.requestAnimationFrame(frame);
      });
      await untilAudio(page, () => nookPage.music.report().context === "running");
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: true});

      // The settings' music slider pulled to its left end.
      const bar = (await call(page, "state")).bar.settings.box;
      await page.mouse.click(bar.x + bar.width / 2, bar.y + bar.height / 2);
      await page.waitForFunction(() => window.nook.state().then((state) => state.sheet === "settings"));
      await page.waitForTimeout(600);  // the sheet slides in
      const slider = (await call(page, "state")).sheetControls.music;
      const sliderY = slider.y + slider.height / 2;
      await page.mouse.move(slider.x + slider.width / 2, sliderY);
      await page.mouse.down();
      await page.mouse.move(slider.x, sliderY, {steps: 8});
      await page.mouse.up();
      const state = await call(page, "state");
      assert.equal(state.settings.music, 0);
      // Volume 0 is a gain target of 0: the player pauses and the browser's audio is suspended.
      assert.deepEqual(state.music, {volume: 0, playing: false});
      assert.equal((await untilAudio(page, () => nookPage.music.report().context === "suspended")).context, "suspended");
      assert.equal(tracks.length, 1);
    } finally {
      await page.close();
    }
  });

  // A phone's browser as the page sees it: sound starts only from inside a gesture, a touch is
  // one only as it lifts, and the page is told it has had none until then. (The test's browser
  // counts a touch at its press and starts sound without a gesture, so the page is given a
  // phone's rules here.)
  const phoneRules = () => {
    let gesture = false;
    let active = false;
    const mark = () => {
      gesture = active = true;
      setTimeout(() => { gesture = false; });
    };
    window.addEventListener("pointerup", (event) => { if (event.pointerType !== "mouse") mark(); }, true);
    window.addEventListener("keydown", mark, true);
    Object.defineProperty(navigator, "userActivation",
                          {value: {get hasBeenActive() { return active; }, get isActive() { return gesture; }}});
    const started = new WeakSet();  // contexts started inside a gesture, which may start later
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function () {
      if (gesture) started.add(this);
      return started.has(this) ? resume.call(this) : new Promise(() => {});
    };
    window.AudioContext = class extends AudioContext {
      constructor(...args) {
        super(...args);
        if (gesture) started.add(this); else this.suspend();
      }
    };
  };

  test("starts as the first touch lifts on a phone, and says it is not playing before", limit, async () => {
    const context = await shared.browser.newContext({viewport: {width: 1000, height: 600}, hasTouch: true});
    try {
      await context.addInitScript(phoneRules);
      const page = await openPage(shared.browser, `${shared.origin}/game/`, {context});
      await booted(page);
      const cdp = await context.newCDPSession(page);
      const touch = (type) => cdp.send("Input.dispatchTouchEvent",
                                       {type, touchPoints: type === "touchEnd" ? [] : [{x: 500, y: 200}]});
      await touch("touchStart");
      await page.waitForTimeout(1000);  // the press reaches the program at its next frame
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: false});
      assert.notEqual((await audio(page)).context, "running");
      await touch("touchEnd");
      await untilAudio(page, () => {
        const report = nookPage.music.report();
        return report.context === "running" && report.decoded && report.peak > 0;
      });
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: true});
    } finally {
      await context.close();
    }
  });

  // The content server answers /game with the page itself, without a redirect to /game/.
  for (const address of ["/game", "/game?locale=de"]) {
    test(`fetches the track beside the game's files when the page is opened at ${address}`, limit, async () => {
      const page = await openPage(shared.browser, null);
      const tracks = [];
      page.on("request", (request) => { if (request.url().endsWith("lofi.mp3")) tracks.push(request.url()); });
      try {
        await page.goto(`${shared.origin}${address}`);
        assert.equal(new URL(page.url()).pathname, "/game");
        await booted(page);
        await tapRoom(page);
        await untilAudio(page, () => {
          const report = nookPage.music.report();
          return report.context === "running" && report.decoded && report.peak > 0;
        });
        assert.deepEqual(tracks, [`${shared.origin}/game/lofi.mp3`]);
        assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: true});
      } finally {
        await page.close();
      }
    });
  }

  // Each refusal with the fetches it costs: a failed connection is tried once more at the next
  // tap, a track that is not there or no music never again.
  const refusals = [
    ["a track the server does not have", (route) => route.fulfill({status: 404, body: "not here"}), 1],
    ["bytes that are no music", (route) => route.fulfill({status: 200, contentType: "audio/mpeg", body: "x".repeat(4096)}), 1],
    ["a failed connection", (route) => route.abort(), 2],
  ];
  for (const [name, answer, fetches] of refusals) {
    test(`stays silent and working with ${name}, and says it is not playing`, limit, async () => {
      const page = await openPage(shared.browser, null);
      let fetched = 0;
      try {
        await page.route("**/lofi.mp3", (route) => {
          ++fetched;
          return answer(route);
        });
        await page.goto(`${shared.origin}/game/`);
        await booted(page);
        const warnings = () => page.consoleLines.filter((line) => line.startsWith("music:")).length;
        // A tap, then the player lets go of the sound and the page of its audio context.
        const failedAgain = async () => {
          const before = warnings();
          await tapRoom(page);
          for (let i = 0; i < 100 && warnings() === before; ++i) await page.waitForTimeout(100);
          assert.ok(warnings() > before, page.consoleLines.join("\n"));
          await page.waitForFunction(() => window.nook.state().then((state) => !state.music.playing), undefined,
                                     {polling: 100, timeout: 10_000});
          assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: false});
          await untilAudio(page, () => nookPage.music.report().context === "none");
          const report = await audio(page);
          assert.deepEqual([report.decoded, report.peak], [false, 0]);
        };
        for (let i = 0; i < fetches; ++i) await failedAgain();
        // And does not try again at the next tap, nor make an audio context for it.
        await tapRoom(page);
        await page.waitForTimeout(1000);  // the press reaches the program at its next frame
        assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: false});
        const report = await audio(page);
        assert.deepEqual([report.context, report.decoded], ["none", false]);
        assert.equal(fetched, fetches);
        // The page goes on: it answers, draws its picture, and nothing was thrown.
        assert.equal((await call(page, "state")).phase, "ready");
        assert.match(await call(page, "pixels"), /^data:image\/png;base64,/);
        assert.deepEqual(page.consoleLines.filter((line) => /Error|exception/i.test(line) && !line.startsWith("music:")), []);
      } finally {
        await page.close();
      }
    });
  }

  test("plays at the next tap when the connection failed to bring the track at the first", limit, async () => {
    const page = await openPage(shared.browser, null);
    let fetched = 0;
    try {
      await page.route("**/lofi.mp3", (route) => (++fetched === 1 ? route.abort() : route.continue()));
      await page.goto(`${shared.origin}/game/`);
      await booted(page);
      await tapRoom(page);
      const warned = () => page.consoleLines.some((line) => line.startsWith("music:"));
      for (let i = 0; i < 100 && !warned(); ++i) await page.waitForTimeout(100);
      assert.ok(warned(), page.consoleLines.join("\n"));
      await untilAudio(page, () => nookPage.music.report().context === "none");
      await tapRoom(page);
      await untilAudio(page, () => {
        const report = nookPage.music.report();
        return report.context === "running" && report.decoded && report.peak > 0;
      });
      assert.deepEqual((await call(page, "state")).music, {volume: 0.5, playing: true});
      assert.equal(fetched, 2);
    } finally {
      await page.close();
    }
  });
});
