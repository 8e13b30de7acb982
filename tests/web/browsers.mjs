// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in each browser engine, behind one small driver, so that every
// page test runs alike in Chromium (playwright-core over its DevTools
// protocol), Firefox ESR (puppeteer-core over WebDriver BiDi) and WebKitGTK
// (WebKitWebDriver, classic WebDriver, under an Xvfb display of its own):
// all three from Debian's packages, none downloaded.
//
// A test asks the driver for what a user does (click, type, press a key,
// choose or drop a file, download, leave, print) and reads the page through
// scripts run in it. Where an engine's driver cannot do a step, the driver
// says so (`cannot(step)` and a note in the test's output) and the test
// checks that step another way or leaves it to the engines that can.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// The engines that SIGILERO_WEB_ENGINES names (comma-separated; all when unset).
export function chosenEngines() {
  const named = (process.env.SIGILERO_WEB_ENGINES ?? '').split(',').map((e) => e.trim()).filter(Boolean);
  const unknown = named.filter((e) => !ENGINES.includes(e));
  if (unknown.length) throw new Error(`SIGILERO_WEB_ENGINES: no engine ${unknown.join(', ')} (${ENGINES.join(', ')})`);
  return named.length ? named : ENGINES;
}

const CHROMIUM = process.env.SIGILERO_CHROMIUM ?? '/usr/bin/chromium';
const FIREFOX = process.env.SIGILERO_FIREFOX ?? '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.SIGILERO_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.SIGILERO_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const isRoot = () => typeof process.getuid === 'function' && process.getuid() === 0;

// Waits until `probe` gives something other than undefined or false.
async function until(probe, what, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value !== undefined && value !== false) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

// ---- What every engine's page offers, built on a few primitives ------------

// The primitives an engine gives (each class below): run(fn, arg) runs a
// function in the page and gives its JSON result; click(selector) and
// tap(selector) are the pointer's; type(text) and press(key) the keyboard's
// on the focused element; setInputFiles(selector, files); screenshot(path);
// downloads(action, count); leave() closes the page, answering a leave question
// with "stay" (gives whether one came); dialogs(answer) answers the page's
// questions; pdf(options); close().
class Page {
  constructor(engine) {
    this.engine = engine;
    this.errors = [];
    this.requests = [];
    this.notes = [];
    this.keyboard = { type: (text) => this.type(text), press: (key) => this.press(key) };
  }

  // The engine's driver cannot do `step` (one of the names in the engine's
  // `missing` set): noted once for the test's output.
  cannot(step) {
    if (!this.missing.has(step)) return false;
    const note = `${this.engine}: ${this.missing.get(step)}`;
    if (!this.notes.includes(note)) this.notes.push(note);
    return true;
  }

  // Runs the function `fn` in the page on `arg` (JSON), through the
  // driver's own script call, which the page's policy does not stop.
  run(fn, arg) {
    return this.runSource(fn.toString(), arg);
  }

  evaluate(fn, arg) {
    return this.run(fn, arg);
  }

  $eval(selector, fn, arg) {
    return this.runSource(
      `({ selector, arg }) => {
        const element = document.querySelector(selector);
        if (!element) throw new Error('no element ' + selector);
        return (${fn})(element, arg);
      }`,
      { selector, arg },
    );
  }

  $$eval(selector, fn, arg) {
    return this.runSource(`({ selector, arg }) => (${fn})([...document.querySelectorAll(selector)], arg)`, { selector, arg });
  }

  inputValue(selector) {
    return this.$eval(selector, (e) => e.value);
  }

  textContent(selector) {
    return this.$eval(selector, (e) => e.textContent);
  }

  getAttribute(selector, name) {
    return this.$eval(selector, (e, name) => e.getAttribute(name), name);
  }

  isDisabled(selector) {
    return this.$eval(selector, (e) => e.disabled);
  }

  isVisible(selector) {
    return this.run((selector) => {
      const element = document.querySelector(selector);
      if (!element) return false;
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    }, selector);
  }

  async isHidden(selector) {
    return !(await this.isVisible(selector));
  }

  focus(selector) {
    return this.$eval(selector, (e) => e.focus());
  }

  // Puts `text` in place of a field's value as an edit would (one input
  // event), the way a test fills a form without caring how it was typed.
  fill(selector, text) {
    return this.$eval(
      selector,
      (e, text) => {
        e.focus();
        e.select();
        if (!document.execCommand(text === '' ? 'delete' : 'insertText', false, text)) {
          e.value = text;
          e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: text }));
        }
      },
      text,
    );
  }

  async type(selectorOrText, maybeText) {
    if (maybeText === undefined) return this.typeKeys(selectorOrText);
    await this.click(selectorOrText);
    await this.run(
      (selector) => {
        const e = document.querySelector(selector);
        if (typeof e.setSelectionRange === 'function') e.setSelectionRange(e.value.length, e.value.length);
      },
      selectorOrText,
    );
    return this.typeKeys(maybeText);
  }

  // Waits until `fn(arg)` is true in the page.
  async waitForFunction(fn, arg, { timeout = 15000 } = {}) {
    const source = fn.toString();
    return until(() => this.runSource(`(arg) => (${source})(arg) || false`, arg), source, timeout);
  }

  // Waits for an element to be there (visible), or merely attached.
  waitForSelector(selector, { state = 'visible', timeout } = {}) {
    return this.waitForFunction(
      ({ selector, state }) => {
        const element = document.querySelector(selector);
        if (!element) return false;
        if (state === 'attached') return true;
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.height > 0;
      },
      { selector, state },
      { timeout },
    );
  }

  // The least margin each sheet of the page's print keeps: the page's own
  // 20 mm, less what the engine's rounding may take (15 mm, in points).
  sheetMargin = (15 / 25.4) * 72;

  // Every console message of the page from its start (the engines whose
  // driver gives the console have kept them all).
  async consoleAtStart() {
    return this.errors;
  }

  // Every address the page asked for.
  async requestList() {
    return this.requests;
  }

  async chooserOpens() {
    this.cannot('chooser');
    return null;
  }

  async ready() {
    await this.waitForSelector('html[data-ready="true"]', { state: 'attached' });
  }

  // The button whose accessible name (its label, else its text) matches.
  async clickButton(name) {
    const id = await this.run((source) => {
      const pattern = new RegExp(source);
      const button = [...document.querySelectorAll('button')].find((b) =>
        pattern.test(b.getAttribute('aria-label') ?? b.textContent));
      if (!button) return null;
      button.dataset.testTarget = 'picked';
      return true;
    }, name.source);
    if (!id) throw new Error(`no button named ${name}`);
    await this.click('[data-test-target="picked"]');
    await this.run(() => document.querySelector('[data-test-target="picked"]')?.removeAttribute('data-test-target'));
  }

  // A download started by `action` (say, a click): its name and bytes.
  async download(action) {
    const [started] = await this.downloads(action, 1);
    return started;
  }

  async downloadOf(selector) {
    return this.download(() => this.click(selector));
  }

  // The downloads a click on `selector` starts, `count` of them at least,
  // each { name, bytes }, in no set order.
  async downloadsOf(selector, count) {
    return this.downloads(() => this.click(selector), count);
  }

  // Answers each question the page asks (confirm, alert) with accept
  // (true) or dismiss (false) while `action` runs; gives their texts.
  async answering(accept, action) {
    const asked = [];
    const result = await this.withDialogs(accept, asked, action);
    return { asked, result };
  }

  // What the page shows as a user of a phone would meet it: every control
  // inside the screen's width, big enough to hit, not covered, and its text
  // large enough to read.
  layoutFaults() {
    return this.run(() => {
      const faults = [];
      const width = document.documentElement.clientWidth;
      if (document.documentElement.scrollWidth > width) {
        faults.push(`the page is ${document.documentElement.scrollWidth} px wide on a ${width} px screen`);
      }
      const shown = (e) => {
        const style = getComputedStyle(e);
        const box = e.getBoundingClientRect();
        return style.visibility !== 'hidden' && style.display !== 'none' && box.width > 1 && box.height > 1 &&
          !e.closest('[hidden], .visually-hidden, [aria-hidden="true"]');
      };
      const name = (e) => `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}${e.className ? `.${String(e.className).split(' ')[0]}` : ''}` +
        ` «${(e.getAttribute('aria-label') ?? e.textContent).trim().slice(0, 20)}»`;
      // While a question is open, only its controls can be reached.
      const scope = document.querySelector('dialog[open]') ?? document.body;
      const controls = [...scope.querySelectorAll('button, input, textarea, select, a[href], label.file-button, [role="tab"]')]
        .filter(shown);
      for (const control of controls) {
        control.scrollIntoView({ block: 'center', inline: 'nearest' });
        const box = control.getBoundingClientRect();
        if (box.left < -0.5 || box.right > width + 0.5) faults.push(`${name(control)} is off the screen (${Math.round(box.left)} to ${Math.round(box.right)})`);
        if (box.width < 24 || box.height < 24) faults.push(`${name(control)} is ${Math.round(box.width)} x ${Math.round(box.height)} px`);
        const x = Math.min(Math.max(box.left + box.width / 2, 0), width - 1);
        const y = box.top + box.height / 2;
        const hit = document.elementFromPoint(x, y);
        const label = control.tagName === 'LABEL' ? document.getElementById(control.htmlFor) : null;
        if (!hit || !(control.contains(hit) || hit.contains(control) || hit === label || hit.closest('label') === control)) {
          faults.push(`${name(control)} is covered by ${hit ? name(hit) : 'nothing'}`);
        }
      }
      // Text that shows, wherever it is: at least 16 px.
      const walker = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
      const seen = new Set();
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const element = node.parentElement;
        if (!node.textContent.trim() || seen.has(element) || !shown(element)) continue;
        seen.add(element);
        const size = parseFloat(getComputedStyle(element).fontSize);
        if (size < 16) faults.push(`${name(element)}: text of ${size} px`);
      }
      for (const field of scope.querySelectorAll('input:not([type="file"]), textarea')) {
        if (!shown(field)) continue;
        const size = parseFloat(getComputedStyle(field).fontSize);
        if (size < 16) faults.push(`${name(field)}: text of ${size} px`);
      }
      window.scrollTo(0, 0);
      return faults;
    });
  }
}

// The engine's own names for the keys the tests press.
const WEBDRIVER_KEYS = {
  Enter: '\uE006', NumpadEnter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Backspace: '\uE003',
  Delete: '\uE017', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Shift: '\uE008', Control: '\uE009',
};

// A file chosen in a file input: written to a folder, as a user's file is.
function writeChosen(folder, files) {
  return (Array.isArray(files) ? files : [files]).map((file) => {
    const dir = mkdtempSync(join(folder, 'chosen-'));
    const path = join(dir, file.name);
    writeFileSync(path, file.buffer);
    return path;
  });
}

// In the page: every download link the page clicks is kept, with its blob,
// for the engines whose driver cannot read the browser's downloads.
function keepDownloadLinks() {
  if (window.testDownloads) return;
  window.testDownloads = [];
  const blobs = new Map();
  const create = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    const url = create(blob);
    blobs.set(url, blob);
    return url;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function clickLink() {
    const blob = blobs.get(this.href);
    if (this.download && blob) {
      const entry = { name: this.download, bytes: null };
      window.testDownloads.push(entry);
      blob.arrayBuffer().then((buffer) => {
        entry.bytes = [...new Uint8Array(buffer)];
      });
      return undefined;
    }
    return click.call(this);
  };
}

// In the page: console messages, uncaught errors and the policy's refusals
// from now on, for the engine whose driver gives no console.
function keepConsole() {
  if (window.testConsole) return;
  window.testConsole = [];
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      window.testConsole.push(`${type}: ${args.map(String).join(' ').slice(0, 200)}`);
      original(...args);
    };
  }
  window.addEventListener('error', (e) => window.testConsole.push(`pageerror: ${e.message}`));
  window.addEventListener('unhandledrejection', (e) => window.testConsole.push(`pageerror: ${e.reason}`));
  document.addEventListener('securitypolicyviolation', (e) =>
    window.testConsole.push(`error: refused ${e.blockedURI} (${e.effectiveDirective})`));
}

// ---- What playwright-core and puppeteer-core pages do alike ----------------

// Both libraries' page objects take these calls the same way; `this.page`
// is the library's page.
class DriverPage extends Page {
  // The page's errors and console messages, kept for the tests to read.
  watch() {
    this.page.on('pageerror', (error) => this.errors.push(error.message));
    this.page.on('console', (message) => this.errors.push(`${message.type()}: ${message.text().slice(0, 200)}`));
  }

  runSource(source, arg) {
    return this.page.evaluate(`(${source})(${JSON.stringify(arg ?? null)})`);
  }

  click(selector) {
    return this.page.click(selector);
  }

  tap(selector) {
    return this.page.tap(selector);
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  screenshot(path) {
    return this.page.screenshot({ path, fullPage: true });
  }

  async withDialogs(accept, asked, action) {
    const handler = async (dialog) => {
      asked.push(dialog.message());
      await (accept ? dialog.accept() : dialog.dismiss());
    };
    this.page.on('dialog', handler);
    try {
      return await action();
    } finally {
      this.page.off('dialog', handler);
    }
  }
}

// ---- Chromium, through playwright-core ---------------------------------------

class ChromiumPage extends DriverPage {
  missing = new Map([
    ['drag', 'its driver cannot drag a file from the desktop; the drag\'s events are made in the page'],
  ]);

  static async launch() {
    const { chromium } = await import('playwright-core');
    const browser = await chromium.launch({
      executablePath: CHROMIUM,
      args: [
        // As root, Chromium refuses to start with its sandbox.
        ...(isRoot() ? ['--no-sandbox'] : []),
        '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--lang=es',
      ],
    });
    return {
      browser,
      newPage: (options) => new ChromiumPage('chromium').open(browser, options),
      close: () => browser.close(),
    };
  }

  async open(browser, { viewport, url, touch = false }) {
    this.context = await browser.newContext({ viewport, acceptDownloads: true, hasTouch: touch, isMobile: false });
    this.context.on('request', (request) => this.requests.push(request.url()));
    this.page = await this.context.newPage();
    this.watch();
    this.url = url;
    await this.page.goto(url);
    await this.ready();
    return this;
  }

  typeKeys(text) {
    return this.page.keyboard.type(text);
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  setInputFiles(selector, files) {
    return this.page.setInputFiles(selector, files);
  }

  async downloads(action, count) {
    const started = [];
    const keep = (download) => started.push(download);
    this.page.on('download', keep);
    try {
      await action();
      await until(() => started.length >= count, `${count} download(s)`);
    } finally {
      this.page.off('download', keep);
    }
    return Promise.all(started.map(async (download) => ({
      name: download.suggestedFilename(), bytes: readFileSync(await download.path()),
    })));
  }

  // Closes the page as a user closes its tab; a leave question is answered
  // "stay". Gives whether the question came.
  async leave() {
    const closed = Promise.race([
      this.page.waitForEvent('close').then(() => false),
      this.page.waitForEvent('dialog').then(async (dialog) => {
        await dialog.dismiss();
        return dialog.type() === 'beforeunload';
      }),
    ]);
    await this.page.close({ runBeforeUnload: true });
    return closed;
  }

  async chooserOpens(selector) {
    const [chooser] = await Promise.all([this.page.waitForEvent('filechooser'), this.page.click(selector)]);
    return chooser.element() !== null;
  }

  async pageCount() {
    return this.context.pages().length;
  }

  async printMedia(on) {
    await this.page.emulateMedia({ media: on ? 'print' : null });
    return true;
  }

  // The print as the browser's own print gives it with its default
  // settings (its header and footer on), as PDF bytes.
  async printed() {
    const cdp = await this.context.newCDPSession(this.page);
    const { data } = await cdp.send('Page.printToPDF', { displayHeaderFooter: true });
    await cdp.detach();
    return Buffer.from(data, 'base64');
  }

  close() {
    return this.context.close();
  }
}

// ---- Firefox ESR, through puppeteer-core over WebDriver BiDi -----------------

class FirefoxPage extends DriverPage {
  missing = new Map([
    ['drag', 'its driver cannot drag a file from the desktop; the drag\'s events are made in the page'],
    ['astral', 'its driver types a character outside the BMP as two halves; it goes in as one edit, as an emoji picker puts it'],
    ['printMedia', 'its driver cannot switch the page to print media (a CDP call); the printed PDF is read instead'],
    ['chooser', 'its driver cannot show the file chooser; the file is given to the input'],
  ]);

  static async launch() {
    const { default: puppeteer } = await import('puppeteer-core');
    const folder = mkdtempSync(join(tmpdir(), 'sigilero-firefox-'));
    const downloads = join(folder, 'downloads');
    const printed = join(folder, 'printed.pdf');
    mkdirSync(downloads);
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: true,
      userDataDir: join(folder, 'profile'),
      extraPrefsFirefox: {
        // Downloads go to a folder of the test's own, without a question.
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.alwaysOpenPanel': false,
        'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
        // The print dialog's default settings (its header and footer), with
        // the paper written to a file in place of a printer.
        'print.always_print_silent': true,
        'print.show_print_progress': false,
        print_printer: 'Mozilla Save to PDF',
        'print.printer_Mozilla_Save_to_PDF.print_to_file': true,
        'print.printer_Mozilla_Save_to_PDF.print_to_filename': printed,
        'intl.accept_languages': 'es',
      },
    });
    return {
      browser,
      newPage: (options) => new FirefoxPage('firefox').open(browser, { ...options, downloadFolder: downloads, printed }),
      close: async () => {
        await browser.close();
        rmSync(folder, { recursive: true, force: true });
      },
    };
  }

  async open(browser, { viewport, url, touch = false, downloadFolder, printed }) {
    this.downloadFolder = downloadFolder;
    this.printedPath = printed;
    this.files = mkdtempSync(join(tmpdir(), 'sigilero-firefox-files-'));
    this.context = await browser.createBrowserContext();
    this.page = await this.context.newPage();
    this.page.on('request', (request) => {
      this.requests.push(request.url());
      request.continue?.().catch(() => {});
    });
    this.watch();
    await this.page.setViewport({ ...viewport, hasTouch: touch });
    this.url = url;
    await this.page.goto(url);
    await this.ready();
    return this;
  }

  async typeKeys(text) {
    for (const run of text.match(/[\u{10000}-\u{10FFFF}]+|[^\u{10000}-\u{10FFFF}]+/gu) ?? []) {
      if (run.codePointAt(0) < 0x10000) {
        await this.page.keyboard.type(run);
      } else {
        this.cannot('astral');
        await this.run((text) => document.execCommand('insertText', false, text), run);
      }
    }
  }

  // A key, or a chord such as "Shift+ArrowLeft".
  async press(chord) {
    const keys = chord.split('+').map((k) => (k === 'ControlOrMeta' ? 'Control' : k));
    const key = keys.pop();
    for (const modifier of keys) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of keys.reverse()) await this.page.keyboard.up(modifier);
  }

  async setInputFiles(selector, files) {
    const input = await this.page.$(selector);
    await input.uploadFile(...writeChosen(this.files, files));
  }

  // The browser's downloads, from its download folder: `count` files, whole.
  async downloads(action, count) {
    for (const name of readdirSync(this.downloadFolder)) rmSync(join(this.downloadFolder, name), { force: true });
    await action();
    const names = await until(() => {
      const all = readdirSync(this.downloadFolder);
      const whole = all.filter((n) => !n.endsWith('.part'));
      return all.length === whole.length && whole.length >= count ? whole.sort() : undefined;
    }, `${count} download(s)`);
    // Firefox writes each file, then renames its .part over it: read them
    // once no .part is left and their sizes stay.
    let sizes = '';
    await until(() => {
      const now = names.map((name) => statSync(join(this.downloadFolder, name)).size).join();
      const same = now === sizes;
      sizes = now;
      return same;
    }, 'the downloads to end');
    return names.map((name) => ({ name, bytes: readFileSync(join(this.downloadFolder, name)) }));
  }

  async leave() {
    const page = this.page;
    const outcome = new Promise((resolve) => {
      page.once('close', () => resolve(false));
      page.once('dialog', async (dialog) => {
        const asks = dialog.type() === 'beforeunload';
        await dialog.dismiss();
        resolve(asks);
      });
    });
    const closing = page.close({ runBeforeUnload: true }).catch(() => {});
    const asked = await Promise.race([outcome, sleep(10000).then(() => 'no answer')]);
    if (asked === false) await closing;
    return asked === 'no answer' ? false : asked;
  }

  async pageCount() {
    return (await this.context.pages()).length;
  }

  async printMedia() {
    this.cannot('printMedia');
    return false;
  }

  // The print as Firefox's own print gives it with its default settings:
  // window.print() printed silently to a file.
  async printed() {
    rmSync(this.printedPath, { force: true });
    await this.run(() => (window.testPrint ?? window.print).call(window));
    await until(() => existsSync(this.printedPath) && statSync(this.printedPath).size > 0, 'the printed PDF');
    let size = -1;
    await until(() => {
      const now = statSync(this.printedPath).size;
      const same = now === size && readFileSync(this.printedPath).includes('%%EOF');
      size = now;
      return same;
    }, 'the printed PDF to end');
    return readFileSync(this.printedPath);
  }

  async close() {
    await this.context.close();
    rmSync(this.files, { recursive: true, force: true });
  }
}

// ---- WebKitGTK, through WebKitWebDriver ------------------------------------------

// A free port on the loopback interface.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X display of the engine's own (WebKitGTK draws on one even when no
// one looks): Xvfb picks a free number and says it on a pipe.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1600x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let said = '';
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve(`:${said.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
    xvfb.on('error', reject);
  });
  return { display, stop: () => xvfb.kill() };
}

class WebKitPage extends Page {
  missing = new Map([
    ['drag', 'its driver cannot drag a file from the desktop; the drag\'s events are made in the page'],
    ['downloads', 'WebKitWebDriver cannot read the browser\'s downloads; the name and bytes are those of the link the page clicks'],
    ['leave', 'classic WebDriver always lets a page go (it shows no leave question); the page\'s answer to beforeunload is read instead'],
    ['console', 'WebKitWebDriver gives no console; what the page\'s console says once it is ready is kept in the page, and from its start read in a web view of the test\'s own (webkit_view.py)'],
    ['requests', 'WebKitWebDriver lists no requests; the page\'s resource timing is read instead'],
    ['print', 'WebKitWebDriver cannot print (no Print command); WebKitGTK prints the same text in a web view of the test\'s own (webkit_view.py), whose sheets keep GTK\'s default margins, not the page\'s'],
    ['printMedia', 'WebKitWebDriver cannot switch the page to print media'],
    ['chooser', 'its driver cannot show the file chooser; the file is given to the input'],
    ['viewport', 'MiniBrowser\'s window is at least 447 px wide; narrower screens are frames of that size in a page of the test\'s own'],
    ['touch', 'WebKitWebDriver has no touch input; the pointer taps instead'],
    ['tab', 'its Tab key leaves the field (as a user\'s does); a tab goes in as one edit'],
    ['undoKey', 'its Ctrl+Z reaches the page but not the editor, which undoes nothing (not even typing); the browser\'s undo command runs instead'],
  ]);

  static async launch() {
    const display = await startDisplay();
    const folder = mkdtempSync(join(tmpdir(), 'sigilero-webkit-'));
    return {
      newPage: (options) => new WebKitPage('webkit').open({ ...options, display: display.display, folder }),
      close: async () => {
        display.stop();
        // (A browser that was just told to quit may still write its caches.)
        rmSync(folder, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });
      },
    };
  }

  async open({ viewport, url, display, folder }) {
    this.url = url;
    this.display = display;
    this.files = mkdtempSync(join(folder, 'page-'));
    const port = await freePort();
    this.driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], {
      stdio: 'ignore',
      env: { ...process.env, DISPLAY: display, HOME: this.files, XDG_CONFIG_HOME: this.files, XDG_DATA_HOME: this.files,
        XDG_CACHE_HOME: this.files, GTK_A11Y: 'none', NO_AT_BRIDGE: '1', LANG: 'es_ES.UTF-8',
        // No shader cache left behind by the browser's processes.
        MESA_SHADER_CACHE_DISABLE: 'true', GSETTINGS_BACKEND: 'memory' },
    });
    this.base = `http://127.0.0.1:${port}`;
    await until(() => fetch(`${this.base}/status`).then((r) => r.ok, () => false), 'WebKitWebDriver');
    const session = await this.command('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          unhandledPromptBehavior: 'ignore',
          'webkitgtk:browserOptions': {
            binary: MINIBROWSER,
            args: ['--automation'],
          },
        },
      },
    });
    this.session = `/session/${session.sessionId}`;
    await this.command('POST', `${this.session}/window/rect`, { width: viewport.width, height: viewport.height + 38 });
    const inner = await this.command('POST', `${this.session}/execute/sync`, { script: 'return innerWidth', args: [] });
    this.framed = inner !== viewport.width;
    if (this.framed) {
      // A frame of the screen's size, in a page of the test's own.
      this.cannot('viewport');
      const holder = join(this.files, 'screen.html');
      writeFileSync(holder, `<!DOCTYPE html><html><body style="margin:0"><iframe id="screen" src="${url}" ` +
        `style="border:0;width:${viewport.width}px;height:${viewport.height}px"></iframe></body></html>`);
      await this.command('POST', `${this.session}/window/rect`, {
        width: Math.max(viewport.width + 60, 500), height: viewport.height + 80,
      });
      await this.goto(`file://${holder}`);
    } else {
      await this.goto(url);
    }
    await this.ready();
    await this.keep();
    return this;
  }

  async keep() {
    this.cannot('console');
    this.console = [];
    await this.run(keepConsole);
    await this.run(keepDownloadLinks);
  }

  async goto(url) {
    await this.command('POST', `${this.session}/url`, { url });
    if (this.framed) {
      const frame = await this.command('POST', `${this.session}/element`, { using: 'css selector', value: '#screen' });
      await this.command('POST', `${this.session}/frame`, { id: frame });
    }
  }

  async command(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const error = new Error(`WebKitWebDriver ${path.replace(/^\/session\/[^/]+/, '')}: ${answer.value?.error}: ${answer.value?.message}`);
      error.code = answer.value?.error;
      throw error;
    }
    return answer.value;
  }

  async element(selector) {
    const found = await this.command('POST', `${this.session}/element`, { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  async runSource(source, arg) {
    for (;;) {
      try {
        return await this.runOnce(source, arg);
      } catch (error) {
        // While a question is open and being answered, the page waits.
        if (error.code !== 'unexpected alert open' || !this.answeringDialogs) throw error;
        await sleep(25);
      }
    }
  }

  async runOnce(source, arg) {
    const answer = await this.command('POST', `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${source})(arguments[0]))
          .then((value) => done({ value: value === undefined ? null : value, console: window.testConsole }),
            (error) => done({ error: String(error && error.stack || error) }));`,
      args: [arg === undefined ? null : arg],
    });
    if (answer.error) throw new Error(answer.error);
    if (answer.console) this.console = answer.console;
    return answer.value === null ? undefined : answer.value;
  }

  // What the page's console said since it was ready (kept by the page, read
  // after each script the test runs).
  get errors() {
    return this.console ?? [];
  }

  set errors(_) {}

  async click(selector) {
    const element = await this.element(selector);
    await this.command('POST', `${this.session}/element/${element}/click`, {});
  }

  async tap(selector) {
    this.cannot('touch');
    return this.click(selector);
  }

  // Each character a key press; a tab, which the Tab key would take out of
  // the field, goes in as one edit, as a paste of it would.
  async typeKeys(text) {
    for (const run of text.match(/\t+|[^\t]+/g) ?? []) {
      if (run[0] === '\t') {
        this.cannot('tab');
        // (Not by execCommand: WebKit would wrap the tab in a styled span,
        // which the page's policy refuses.)
        await this.run((text) => {
          const field = document.activeElement;
          field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
          field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: text }));
        }, run);
        continue;
      }
      const actions = [];
      for (const c of run) {
        const value = c === '\n' ? WEBDRIVER_KEYS.Enter : c;
        actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
      }
      await this.command('POST', `${this.session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }
  }

  // A key, or a chord such as "Shift+ArrowLeft".
  async press(chord) {
    const values = chord.split('+').map((k) => WEBDRIVER_KEYS[k === 'ControlOrMeta' ? 'Control' : k] ?? k);
    const actions = [...values.map((value) => ({ type: 'keyDown', value })),
      ...values.reverse().map((value) => ({ type: 'keyUp', value }))];
    await this.command('POST', `${this.session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async setInputFiles(selector, files) {
    const element = await this.element(selector);
    const paths = writeChosen(this.files, files);
    // WebDriver adds the files to those a multiple input holds; a user's
    // choice replaces them.
    await this.run((chosen) => {
      document.querySelector(chosen).value = '';
    }, selector);
    await this.command('POST', `${this.session}/element/${element}/value`, { text: paths.join('\n') });
  }

  async reload() {
    await this.command('POST', `${this.session}/refresh`, {});
    if (this.framed) await this.goto(`file://${join(this.files, 'screen.html')}`);
    await this.ready();
    this.console = [];
    await this.run(keepConsole);
    await this.run(keepDownloadLinks);
  }

  async screenshot(path) {
    writeFileSync(path, Buffer.from(await this.command('GET', `${this.session}/screenshot`), 'base64'));
  }

  // The links the page clicked, and their blobs' bytes.
  async downloads(action, count) {
    this.cannot('downloads');
    const before = await this.run(() => window.testDownloads.length);
    await action();
    const entries = await until(() => this.run(([from, n]) => {
      const started = window.testDownloads.slice(from);
      return started.length >= n && started.every((e) => e.bytes) ? started : undefined;
    }, [before, count]), `${count} download(s)`);
    return entries.map((entry) => ({ name: entry.name, bytes: Buffer.from(entry.bytes) }));
  }

  // Runs `action` and answers the questions it brings (confirm, alert) as
  // they come.
  async withDialogs(accept, asked, action) {
    let running = true;
    this.answeringDialogs = true;
    const answer = async () => {
      while (running) {
        try {
          asked.push(await this.command('GET', `${this.session}/alert/text`));
          await this.command('POST', `${this.session}/alert/${accept ? 'accept' : 'dismiss'}`, {});
        } catch (error) {
          if (error.code !== 'no such alert') throw error;
          await sleep(25);
        }
      }
    };
    const answering = answer();
    try {
      const result = await action();
      // A question the action brings may come a moment after it returns.
      await sleep(300);
      return result;
    } finally {
      running = false;
      await answering;
      this.answeringDialogs = false;
    }
  }

  // Classic WebDriver shows no leave question: the page's own answer to a
  // beforeunload event tells whether the browser would ask.
  async leave() {
    this.cannot('leave');
    return this.run(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
  }

  async pageCount() {
    return (await this.command('GET', `${this.session}/window/handles`)).length;
  }

  async requestList() {
    this.cannot('requests');
    return [this.url, ...await this.run(() => performance.getEntriesByType('resource').map((e) => e.name))];
  }

  async printMedia() {
    this.cannot('printMedia');
    return false;
  }

  // The print as WebKitGTK makes it with GTK's default settings, of the
  // text area's text, from a web view of the test's own.
  async printed() {
    this.cannot('print');
    const text = join(this.files, 'printed.txt');
    const pdf = join(this.files, 'printed.pdf');
    writeFileSync(text, await this.inputValue('#memo'));
    await this.view(['print', this.url, text, pdf]);
    return readFileSync(pdf);
  }

  // The page's console from its very start, in a web view of the test's own
  // (this page's console is kept only from the moment it is ready).
  async consoleAtStart() {
    const said = await this.view(['console', this.url]);
    return said.split('\n').filter((line) => line.includes('CONSOLE'));
  }

  // Runs webkit_view.py; gives all it wrote.
  async view(args) {
    const run = spawn('/usr/bin/python3', [fileURLToPath(new URL('webkit_view.py', import.meta.url)), ...args], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, DISPLAY: this.display, HOME: this.files, XDG_CACHE_HOME: this.files,
        MESA_SHADER_CACHE_DISABLE: 'true', GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1' },
    });
    let out = '';
    let said = '';
    run.stdout.on('data', (chunk) => {
      out += chunk;
    });
    run.stderr.on('data', (chunk) => {
      said += chunk;
    });
    const code = await new Promise((resolve) => run.on('close', resolve));
    if (code !== 0) throw new Error(`webkit_view.py ${args[0]} ended with ${code}: ${said.slice(-500)}`);
    // (WebKitGTK writes the console's lines on standard error.)
    return out + said;
  }

  // GTK's default margins, which WebKitGTK's print keeps in place of the page's.
  sheetMargin = (5 / 25.4) * 72;

  async close() {
    if (!this.driver || this.driver.exitCode !== null) return;
    const ended = new Promise((resolve) => this.driver.once('exit', resolve));
    try {
      await this.command('DELETE', this.session);
    } finally {
      this.driver.kill();
      await ended;
    }
  }
}

const LAUNCHERS = { chromium: ChromiumPage, firefox: FirefoxPage, webkit: WebKitPage };

// Starts `engine`'s browser; newPage({ viewport, url }) opens a fresh page
// (a profile of its own) and waits until the page says it is ready.
export function launch(engine) {
  return LAUNCHERS[engine].launch();
}
