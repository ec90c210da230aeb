#!/usr/bin/env node
// Reports what the game page's music costs in memory: the resident memory (VmRSS, and its
// private part RssAnon) of the browser's renderer processes, read from /proc, with the page
// drawn and the music off, the highest seen while the track is fetched and decoded after the
// first tap, and once it plays (after a garbage collection, and again 5 s later). The renderer
// is found through the browser's own process list (CDP SystemInfo.getProcessInfo), in Debian's
// chromium, headless. Needs the native build (the content server) and the web build:
//   node bench/web_music_memory.mjs [BUILD_DIR] [SITE_DIR]   (default build, build-web/site)
// playwright-core comes from tests/web (tests/web/run installs it).
import {spawn} from "node:child_process";
import {readFileSync} from "node:fs";
import {createRequire} from "node:module";
import path from "node:path";
import {createInterface} from "node:readline";
import {fileURLToPath} from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const {chromium} = createRequire(path.join(root, "tests", "web", "package.json"))("playwright-core");
const build = path.resolve(process.argv[2] || path.join(root, "build"));
const site = path.resolve(process.argv[3] || path.join(root, "build-web", "site"));

function serve() {
  const server = spawn(path.join(build, "bin", "nook-content-server"), ["serve", site, "--port", "0"],
                       {stdio: ["ignore", "pipe", "inherit"]});
  return new Promise((resolve, reject) => {
    server.once("exit", (code) => reject(new Error(`the content server ended with ${code}`)));
    createInterface({input: server.stdout}).on("line", (line) => {
      const found = line.match(/on (http:\/\/[^/\s]+)/);
      if (found) resolve({origin: found[1], stop: () => server.kill()});
    });
  });
}

// kB of a /proc/<pid>/status field.
function statusKb(pid, field) {
  const found = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`^${field}:\\s+(\\d+) kB`, "m"));
  return found ? Number(found[1]) : 0;
}

async function renderers(cdp) {
  const {processInfo} = await cdp.send("SystemInfo.getProcessInfo");
  return processInfo.filter((process) => process.type === "renderer").map((process) => process.id);
}

// The renderers' memory in MB, summed (one page open: its renderer, and at most a spare one).
async function memory(cdp) {
  let rss = 0, anon = 0;
  for (const pid of await renderers(cdp)) {
    try {
      rss += statusKb(pid, "VmRSS");
      anon += statusKb(pid, "RssAnon");
    } catch (e) {}  // a spare renderer that has gone
  }
  return {rss: rss / 1024, anon: anon / 1024};
}

const show = (name, {rss, anon}) => console.log(`${name.padEnd(40)}${rss.toFixed(1).padStart(9)}${anon.toFixed(1).padStart(11)}`);

const server = await serve();
const args = ["--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({executablePath: process.env.NOOK_CHROMIUM || "/usr/lib/chromium/chromium",
                                       headless: true, args});
try {
  const cdp = await browser.newBrowserCDPSession();
  const page = await (await browser.newContext({viewport: {width: 1000, height: 600}})).newPage();
  const pageCdp = await page.context().newCDPSession(page);
  const collect = () => pageCdp.send("HeapProfiler.collectGarbage");
  await page.goto(`${server.origin}/game/`);
  await page.waitForFunction(() => window.nook !== undefined);
  await page.evaluate(() => window.nook.next("rendered", {}, 0));
  await page.waitForTimeout(3000);
  await collect();
  console.log(`${"renderer memory, MB".padEnd(40)}${"VmRSS".padStart(9)}${"RssAnon".padStart(11)}`);
  const before = await memory(cdp);
  show("page drawn, music off", before);

  await page.mouse.click(500, 200);
  let highest = before;
  const started = Date.now();
  for (;;) {
    const now = await memory(cdp);
    if (now.rss > highest.rss) highest = now;
    const report = await page.evaluate(() => nookPage.music.report());
    if (report.decoded && report.peak > 0) break;
    if (Date.now() - started > 60_000) throw new Error(`the music did not start: ${JSON.stringify(report)}`);
    await page.waitForTimeout(50);
  }
  const decodedAfter = (Date.now() - started) / 1000;
  show("highest while fetching and decoding", highest);
  await page.waitForTimeout(1000);
  await collect();
  const playing = await memory(cdp);
  show("playing, after a garbage collection", playing);
  await page.waitForTimeout(5000);
  const later = await memory(cdp);
  show("playing, 5 s later", later);
  console.log(`the music played ${decodedAfter.toFixed(1)} s after the tap; the context's rate: ` +
              `${await page.evaluate(() => nookPage.music.rate())} Hz`);
  console.log(`playing minus music off: ${(playing.rss - before.rss).toFixed(1)} MB resident, ` +
              `${(playing.anon - before.anon).toFixed(1)} MB private`);
} finally {
  await browser.close();
  server.stop();
}
