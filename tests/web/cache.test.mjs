// The page's content cache in IndexedDB: an update served by our server is staged there and
// started again from there after a reload; a cache that is corrupt or cannot be opened leaves the built-in bundle.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {createHash} from "node:crypto";
import {cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";
import {after, describe, test} from "node:test";

import {booted, call, limit, nativeBuild, openPage, siteAndBrowser, siteDir} from "./support.mjs";

const updateVersion = "1.0.9";
let folder;
let changedFile;

// A newer bundle: the built-in one with game.json written out again with indentation (the same
// game, a different file), published with our server's publish command beside the web build.
function publishUpdate() {
  const bundle = path.join(folder, "bundle");
  cpSync(path.join(nativeBuild, "asset-root", "bundle"), bundle, {recursive: true});
  const manifest = JSON.parse(readFileSync(path.join(bundle, "manifest.json"), "utf8"));
  const entry = manifest.files.find((file) => file.path === manifest.entry);
  const text = JSON.stringify(JSON.parse(readFileSync(path.join(bundle, entry.sha256), "utf8")), null, 2);
  entry.sha256 = createHash("sha256").update(text).digest("hex");
  entry.size = Buffer.byteLength(text);
  writeFileSync(path.join(bundle, entry.sha256), text);
  manifest.version = updateVersion;
  manifest.createdAt = "2026-01-01T00:00:00.000Z";
  writeFileSync(path.join(bundle, "manifest.json"), JSON.stringify(manifest));
  const served = path.join(folder, "site");
  execFileSync(path.join(nativeBuild, "bin", "nook-content-server"), ["publish", bundle, served]);
  symlinkSync(path.join(siteDir, "game"), path.join(served, "game"));
  return {served, sha256: entry.sha256};
}

const shared = siteAndBrowser(() => {
  folder = mkdtempSync(path.join(tmpdir(), "nook-web-cache-"));
  const published = publishUpdate();
  changedFile = published.sha256;
  return published.served;
});
after(() => folder && rmSync(folder, {recursive: true, force: true}));

async function stagedUpdate(context) {
  const page = await openPage(shared.browser, `${shared.origin}/game/`, {context});
  await booted(page);
  // The check has up to 10 s before the first start, so this start may already use the update.
  const update = await call(page, "next", "update", {}, 0);
  assert.equal(update.signal.version, updateVersion);
  await page.evaluate(() => nookPage.flushed());
  return page;
}

describe("the page's content cache", () => {
  test("stages an update from the server and starts it after a reload", limit, async () => {
    const context = await shared.browser.newContext({viewport: {width: 1000, height: 600}});
    try {
      const page = await stagedUpdate(context);
      await page.reload();
      await booted(page);
      const state = await call(page, "state");
      assert.deepEqual([state.source, state.version], ["cache", updateVersion]);
    } finally {
      await context.close();
    }
  });

  const corruptions = [
    ["a staged file whose bytes changed", (sha) => new Promise((resolve, reject) => {
      const request = indexedDB.open("tern-nook", 1);
      request.onsuccess = () => {
        const tx = request.result.transaction("files", "readwrite");
        tx.objectStore("files").put(new TextEncoder().encode("{ not the game"), sha);
        tx.oncomplete = () => { request.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      request.onerror = () => reject(request.error);
    })],
    ["a database of another version that cannot be opened", () => new Promise((resolve, reject) => {
      const request = indexedDB.open("tern-nook", 7);
      request.onupgradeneeded = () => {
        for (const name of Array.from(request.result.objectStoreNames)) request.result.deleteObjectStore(name);
      };
      request.onsuccess = () => { request.result.close(); resolve(); };
      request.onerror = () => reject(request.error);
    })],
  ];
  for (const [name, corrupt] of corruptions) {
    test(`falls back to the built-in bundle over ${name}`, limit, async () => {
      const context = await shared.browser.newContext({viewport: {width: 1000, height: 600}});
      try {
        const page = await stagedUpdate(context);
        // The page itself must not hold the database open while it changes under it.
        await page.goto(`${shared.origin}/game/boot-watch.js`);
        await page.evaluate(corrupt, changedFile);
        await page.goto(`${shared.origin}/game/`);
        await booted(page);
        const state = await call(page, "state");
        assert.deepEqual([state.phase, state.source, state.version], ["ready", "bundle", "1.0.2"]);
      } finally {
        await context.close();
      }
    });
  }
});
