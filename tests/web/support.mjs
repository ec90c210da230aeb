// What the browser tests share: the served site, Debian's chromium through playwright-core
// (never a downloaded browser), the desktop program's automation, and PNG pixels.
import {spawn} from "node:child_process";
import {createInterface} from "node:readline";
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";
import {after, before} from "node:test";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";
import {chromium} from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const nativeBuild = process.env.NOOK_BUILD_DIR || path.join(root, "build");
export const siteDir = process.env.NOOK_SITE_DIR || path.join(root, "build-web", "site");
const browserPath = process.env.NOOK_CHROMIUM || "/usr/lib/chromium/chromium";
// Each test's time limit: a page that never answers fails its test instead of holding the run.
export const limit = {timeout: 180_000};

// Serves `site` with our content server on a free port; answers {origin, stop}.
async function serveSite(site = siteDir) {
  const server = spawn(path.join(nativeBuild, "bin", "nook-content-server"), ["serve", site, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = createInterface({input: server.stdout});
  const origin = await new Promise((resolve, reject) => {
    server.once("exit", (code) => reject(new Error(`the content server ended with ${code}`)));
    lines.on("line", (line) => {
      const found = line.match(/on (http:\/\/[^/\s]+)/);
      if (found) resolve(found[1]);
    });
  });
  return {origin, stop: () => server.kill()};
}

async function launchBrowser() {
  const args = ["--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({executablePath: browserPath, headless: true, args});
}

// The served site and the browser a test file's tests share: started before the first test and
// stopped after the last. `site` answers the folder to serve (it may prepare one first). Answers
// an object whose `origin` and `browser` are set once the tests run.
export function siteAndBrowser(site = () => siteDir) {
  const shared = {origin: null, browser: null};
  let server = null;
  before(async () => {
    server = await serveSite(await site());
    shared.origin = server.origin;
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    server?.stop();
  });
  return shared;
}

// A page the size of the desktop's headless window, its console kept for failure reports.
export async function openPage(browser, url, {context} = {}) {
  const owner = context || (await browser.newContext({viewport: {width: 1000, height: 600}, deviceScaleFactor: 1}));
  const page = await owner.newPage();
  page.consoleLines = [];
  page.on("console", (message) => page.consoleLines.push(message.text()));
  page.on("pageerror", (error) => page.consoleLines.push(String(error)));
  if (url) await page.goto(url);
  return page;
}

// Waits for the inspection object and the first drawn frame.
export async function booted(page) {
  await page.waitForFunction(() => window.nook !== undefined);
  return page.evaluate(() => window.nook.next("rendered", {}, 0));
}

export function call(page, name, ...args) {
  return page.evaluate(([member, list]) => window.nook[member](...list), [name, args]);
}

// The desktop program headless with automation: answers a `call` function and a `close`. With
// `language` ("ja"), the desktop's language is that one.
export function desktopProgram({language} = {}) {
  const data = mkdtempSync(path.join(tmpdir(), "nook-web-test-"));
  const env = {...process.env};
  if (language) {
    for (const name of ["LC_ALL", "LC_MESSAGES", "LANG"]) delete env[name];
    env.LANGUAGE = language;
  }
  const program = spawn(path.join(nativeBuild, "bin", "nook"),
                        ["--headless", "--automation", "--size", "1000x600", "--data-dir", data,
                         "--api-base", "http://127.0.0.1:9/api"],
                        {stdio: ["pipe", "pipe", "ignore"], env});
  const waiting = new Map();
  createInterface({input: program.stdout}).on("line", (line) => {
    const answer = JSON.parse(line);
    const pending = waiting.get(answer.id);
    if (!pending) return;
    waiting.delete(answer.id);
    if (answer.ok) pending.resolve(answer.value); else pending.reject(new Error(answer.error));
  });
  let last = 0;
  return {
    call(name, ...args) {
      const id = ++last;
      program.stdin.write(JSON.stringify({id, call: name, args}) + "\n");
      return new Promise((resolve, reject) => waiting.set(id, {resolve, reject}));
    },
    close() {
      program.stdin.end();
      program.kill();
      rmSync(data, {recursive: true, force: true});
    },
  };
}

// RGBA pixels of an 8-bit RGBA PNG data address.
export function pngPixels(dataUrl) {
  const bytes = Buffer.from(dataUrl.slice(dataUrl.indexOf(",") + 1), "base64");
  let at = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || (colourType !== 6 && colourType !== 2)) throw new Error("not an 8-bit RGB(A) PNG");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const input = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (input + predicted) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return {width, height, rgba};
}
