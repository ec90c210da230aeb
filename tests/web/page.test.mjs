// The web build in a real browser: boot, the pictures against the desktop program's, a lamp
// kept across a reload, and the boot watchdog.
import assert from "node:assert/strict";
import {describe, test} from "node:test";

import {booted, call, desktopProgram, limit, openPage, pngPixels, siteAndBrowser} from "./support.mjs";

const shared = siteAndBrowser();

// Frozen scenes: no time passing, no cat, a fixed instant, season, weather and wind, as the
// desktop's picture checks freeze them; the lamp scene comes last, as its lamp stays on.
const frozen = [["setTimeScale", 0], ["showCat", false]];
const frozenScenes = [
  ["a clear summer evening", [["setClock", "2024-06-21T17:00Z"], ["setSeason", "summer"], ["setWeather", "clear"],
                              ["setWind", 0, 200]]],
  ["a foggy spring dawn", [["setClock", "2024-04-20T06:10Z"], ["setSeason", "spring"], ["setWeather", "foggy"],
                           ["setWind", 0, 90]]],
  ["a cloudy winter night by the floor lamp", [["setClock", "2024-12-21T21:00Z"], ["setSeason", "winter"],
                                               ["setWeather", "cloudy"], ["setWind", 0, 200], ["setLight", "floor", true]]],
];

describe("the game page", () => {
  test("boots from the built-in bundle and draws the room under the bar", limit, async () => {
    const page = await openPage(shared.browser, `${shared.origin}/game/`);
    try {
      await booted(page);
      const state = await call(page, "state");
      assert.equal(state.phase, "ready");
      assert.equal(state.source, "bundle");
      const picture = pngPixels(await call(page, "pixels"));
      assert.ok(picture.width >= 160 && picture.height >= 144, `picture ${picture.width}x${picture.height}`);
      const colours = new Set();
      for (let i = 0; i < picture.rgba.length; i += 4) colours.add(picture.rgba.readUInt32BE(i));
      assert.ok(colours.size > 8, `only ${colours.size} colours: nothing drawn`);
      // The HTML boot screen gave way and the canvas fills the page.
      await page.waitForSelector("[data-boot]", {state: "detached"});
      const box = await page.locator("#screen").boundingBox();
      assert.deepEqual([box.width, box.height], [1000, 600]);
    } finally {
      await page.close();
    }
  });

  test("draws frozen scenes as the desktop program does", limit, async () => {
    const page = await openPage(shared.browser, `${shared.origin}/game/`);
    const desktop = desktopProgram();
    try {
      await booted(page);
      await desktop.call("next", "rendered", {}, 0);
      const both = async (calls) => {
        for (const [name, ...args] of calls) {
          await call(page, name, ...args);
          await desktop.call(name, ...args);
        }
      };
      await both(frozen);
      for (const [name, calls] of frozenScenes) {
        await both(calls);
        const web = pngPixels(await call(page, "pixels"));
        const native = pngPixels(await desktop.call("pixels"));
        assert.deepEqual([web.width, web.height], [native.width, native.height], name);
        // The palette pass quantises every pixel to a palette colour, so a pixel either matches
        // exactly or takes another entry where the two GPUs (llvmpipe, SwiftShader) compute
        // differently: the room's two vertical corners and a few edges rasterise one pixel
        // apart, light that lands on the edge between two palette entries or dither steps
        // takes the other one, and the lit windows and clouds across the street come from a
        // sin() hash of large arguments, whose precision GLSL leaves to the implementation.
        // Measured: 1.2% (evening), 1.3% (dawn), 2.0% (night, most windows lit) of the pixels;
        // allowed: 3%, so a missing object, a wrong light or a shifted view fails.
        let differing = 0;
        for (let i = 0; i < web.rgba.length; i += 4)
          if (web.rgba.readUInt32BE(i) !== native.rgba.readUInt32BE(i)) ++differing;
        const share = differing / (web.width * web.height);
        console.log(`${name}: ${differing} of ${web.width * web.height} pixels differ (${(share * 100).toFixed(3)}%)`);
        assert.ok(share <= 0.03, `${name}: ${(share * 100).toFixed(2)}% of the pixels differ`);
      }
    } finally {
      desktop.close();
      await page.close();
    }
  });

  test("wraps Japanese text between words as the desktop program does", limit, async () => {
    // The third tip in a narrow window: Japanese has no spaces, so only breaks between its
    // words fit it on the card. Both programs are driven alike through their automation.
    const narrow = {width: 360, height: 640};
    const context = await shared.browser.newContext({viewport: narrow, deviceScaleFactor: 1});
    const page = await openPage(shared.browser, `${shared.origin}/game/?locale=ja`, {context});
    const desktop = desktopProgram({language: "ja"});
    const programs = [(name, ...args) => call(page, name, ...args), (name, ...args) => desktop.call(name, ...args)];
    const tipCard = async (ask, tip) => {
      for (;;) {
        const state = await ask("state");
        if (state.tip === tip && state.tipBox) return state.tipBox;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    };
    try {
      await booted(page);
      await desktop.call("next", "rendered", {}, 0);
      await desktop.call("resize", narrow.width, narrow.height);
      // Looking around retires the first tip; the second one's button dismisses it.
      for (const ask of programs) {
        await tipCard(ask, "look");
        await ask("input", {type: "pointerdown", x: 100, y: 250});
        for (let step = 1; step <= 4; ++step) await ask("input", {type: "pointermove", x: 100 + 40 * step, y: 250});
        await ask("input", {type: "pointerup", x: 260, y: 250});
        const walk = await tipCard(ask, "walk");
        await ask("input", [{type: "pointerdown", x: walk.x + walk.width - 50, y: walk.y + walk.height / 2},
                            {type: "pointerup", x: walk.x + walk.width - 50, y: walk.y + walk.height / 2}]);
      }
      const [web, native] = await Promise.all(programs.map((ask) => tipCard(ask, "sit")));
      // The card's lines are 1.35 text lines high whatever the face, and the button beside
      // them is as high as two: its height counts the lines from the third on.
      const lines = (box) => Math.round((box.height - 24) / (14 * 1.35));
      assert.equal(web.width, native.width);
      assert.ok(lines(native) >= 3, `the desktop's tip is ${native.height} px high`);
      // The page breaks between words, the desktop between characters: a line more at most.
      assert.ok(Math.abs(lines(web) - lines(native)) <= 1,
                `page ${web.height} px (${lines(web)} lines), desktop ${native.height} px (${lines(native)} lines)`);
    } finally {
      desktop.close();
      await context.close();
    }
  });

  test("keeps a lamp switched by a double tap across a reload", limit, async () => {
    const context = await shared.browser.newContext({viewport: {width: 1000, height: 600}, deviceScaleFactor: 1});
    const page = await openPage(shared.browser, `${shared.origin}/game/`, {context});
    try {
      await booted(page);
      const before = (await call(page, "state")).env.lights.desk;
      const point = await call(page, "pointOf", "lamp");
      assert.ok(point, "the desk lamp is on screen");
      const seq = await call(page, "seq");
      // Both taps go to the canvas in one task, so they reach the program in the same frame
      // however slowly a loaded machine draws (two clicks could fall two frames apart).
      await page.evaluate(({x, y}) => {
        const canvas = document.querySelector("#screen");
        for (let tap = 0; tap < 2; ++tap)
          for (const type of ["pointerdown", "pointerup"])
            canvas.dispatchEvent(new PointerEvent(type, {clientX: x, clientY: y, pointerId: 1, pointerType: "mouse",
                                                         isPrimary: true, bubbles: true}));
      }, point);
      await call(page, "next", "env", {}, seq);
      assert.equal((await call(page, "state")).env.lights.desk, !before);
      await page.reload();
      await booted(page);
      assert.equal((await call(page, "state")).env.lights.desk, !before);
    } finally {
      await context.close();
    }
  });

  test("offers a reload 30 seconds after a program that never mounts", limit, async () => {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    try {
      await page.clock.install();
      await page.route("**/game/nook.js", (route) =>
        route.fulfill({contentType: "text/javascript", body: 'throw new Error("the program is broken");'}));
      await page.goto(`${shared.origin}/game/`);
      await page.clock.runFor(29000);
      assert.equal(await page.locator(".boot-reload").count(), 0);
      await page.clock.runFor(1500);
      await page.locator(".boot-reload").waitFor();
      assert.equal(await page.locator(".boot-reload").textContent(), "Reload");
      assert.ok(await page.locator("[data-boot]").evaluate((boot) => boot.classList.contains("boot-failed")));
    } finally {
      await context.close();
    }
  });
});
