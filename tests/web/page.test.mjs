// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page in real browsers, each engine in turn (Chromium, Firefox ESR and
// WebKitGTK from Debian's packages, through browsers.mjs; SIGILERO_WEB_ENGINES
// picks some): a user's message, key and clone enciphered and compared with
// sigilero-cli, deciphered back; documents opened, dropped and saved under
// names for what they hold; a key book the desktop saved opened, edited,
// saved and read back by sigilero-cli; the print, on paper as each browser
// prints it by default; the page at phone sizes; and no request leaves the
// page, nothing is stored and the console stays silent, from file:// and
// over http. A step an engine's driver cannot do is said in the test's
// output and checked in the engines that can.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { chosenEngines, launch } from './browsers.mjs';
import { cliPath, oraclePath, pagePath, randomSource, toBytes, webDir } from './common.mjs';

const pageUrl = pathToFileURL(pagePath).href;
const shots = join(webDir, 'screenshots');
let home;

before(() => {
  home = mkdtempSync(join(tmpdir(), 'sigilero-page-test-'));
  mkdirSync(shots, { recursive: true });
});
after(() => {
  rmSync(home, { recursive: true, force: true });
});

// A file dropped on `selector` as a user drags it from the file manager:
// the drag events with a DataTransfer that holds it. Gives whether the page
// took the drop from the browser (which would otherwise open the file).
// (No driver drags a file from the desktop: the page says so in the test's output.)
function dropFile(page, selector, name, bytes) {
  return dropFiles(page, selector, [{ name, bytes }]);
}

// Files dropped together, as a user drags a selection of them.
function dropFiles(page, selector, files) {
  page.cannot('drag');
  return page.evaluate(
    ({ selector, files }) => {
      const transfer = new DataTransfer();
      for (const { name, bytes } of files) {
        transfer.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
      }
      const target = document.querySelector(selector);
      let taken = true;
      for (const type of ['dragenter', 'dragover', 'drop']) {
        const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer });
        target.dispatchEvent(event);
        if (type !== 'dragenter') taken &&= event.defaultPrevented;
      }
      return taken;
    },
    { selector, files: files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })) },
  );
}

// The key book as the key-book window saves it, from the core's own calls:
// entries of [page, name, clone, key, remark].
function desktopBook(key, entries) {
  const lines = entries.map((e) => e.join('\t')).join('\n');
  const input = Buffer.concat([
    Buffer.from('B'), Buffer.from([entries.length, 0, 0, 0]),
    ...[Buffer.from(key), Buffer.from('5172093846'), Buffer.from(lines)].flatMap((s) => {
      const size = Buffer.alloc(4);
      size.writeUInt32LE(s.length);
      return [size, s];
    }),
  ]);
  const made = spawnSync(oraclePath, { input }).stdout;
  return made.subarray(4, 4 + made.readUInt32LE(0));
}

// A key-book file whose book text is `text` (CR LF lines) as it stands,
// enciphered under `key` and the book clone by the core's encipher pass:
// how a book cut short reads once deciphered.
function bookOfText(key, text) {
  const input = Buffer.concat([
    Buffer.from('E'), Buffer.from([2, 0, 0, 0]),
    ...[Buffer.from(text, 'latin1'), Buffer.from(key), Buffer.from('5172093846')].flatMap((s) => {
      const size = Buffer.alloc(4);
      size.writeUInt32LE(s.length);
      return [size, s];
    }),
  ]);
  const answer = spawnSync(oraclePath, { input }).stdout;
  const strings = [];
  for (let at = 0; at < answer.length && strings.length < 5;) {
    const size = answer.readUInt32LE(at);
    strings.push(answer.subarray(at + 4, at + 4 + size));
    at += 4 + size;
  }
  assert.equal(strings[0].toString(), 'done', strings[1]?.toString());
  return strings[3];
}

const bookMessage = (page) => page.$eval('#libro-aviso', (e) => e.value);
const RIGHT_KEY = '                    _Clave Correcta !!!';
const WITHOUT_CHECK = 'Este libro no tiene archivo de comprobación: no se puede saber si ha cambiado fuera de Sigilero.';
const CHANGED = 'El libro de claves ha cambiado fuera de Sigilero o está dañado.';
// A check file as another tool writes one: sha256sum's line.
const checkOf = (bytes) => Buffer.from(`${createHash('sha256').update(bytes).digest('hex')}  Safety_Copy.txt\n`);

// The book and its check file that a save downloads (a click on
// `selector`): the check file holds the book's digest and a line break.
async function savedBook(page, selector = '#guardar-libro') {
  const files = await page.downloadsOf(selector, 2);
  assert.deepEqual(files.map((f) => f.name).sort(), ['Safety_Copy.txt', 'Safety_Copy.txt.sha256']);
  const book = files.find((f) => f.name === 'Safety_Copy.txt');
  const check = files.find((f) => f.name === 'Safety_Copy.txt.sha256');
  assert.equal(check.bytes.toString(), `${createHash('sha256').update(book.bytes).digest('hex')}\n`);
  return { name: book.name, bytes: book.bytes, check: check.bytes };
}
const bookError = (page) => page.$eval('#libro-error', (e) => (e.hidden ? '' : e.textContent));
const shownEntries = (page) => page.$$eval('#entradas .entry', (list) => list.map((e) => e.textContent));
async function fillEntry(page, [name, clone, key, remark]) {
  await page.fill('#nombre', name);
  await page.fill('#clon-entrada', clone);
  await page.fill('#clave-entrada', key);
  await page.fill('#observ', remark);
}

const cli = (args, input, env = {}) => {
  const run = spawnSync(cliPath, args, {
    input,
    env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, ...env },
    maxBuffer: 1 << 26,
  });
  assert.equal(run.status, 0, `sigilero-cli ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
};

// The text area's text as the core has it: CR LF line breaks.
const memoBytes = async (page) => toBytes((await page.inputValue('#memo')).replace(/\n/g, '\r\n'));
const status = (page) => page.$eval('#avisos', (e) => e.value);

// Every request is the page's own file: nothing goes to the network.
async function expectNoNetwork(page) {
  const others = (await page.requestList()).filter((url) => url !== page.url && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepEqual(others, []);
}

// The words of each sheet of a PDF, where they stand (in points from the
// sheet's top left), as poppler's pdftotext finds them.
function sheetsOf(pdf) {
  const file = join(home, 'printed.pdf');
  writeFileSync(file, pdf);
  const run = spawnSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const sheets = [];
  for (const [, tag, attributes, text] of run.stdout.matchAll(/<(page|word)([^>]*)>([^<]*)/g)) {
    const number = (name) => Number(attributes.match(new RegExp(`${name}="([^"]+)"`))[1]);
    if (tag === 'page') sheets.push({ width: number('width'), height: number('height'), words: [] });
    else {
      sheets.at(-1).words.push({
        text: text.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"'),
        xMin: number('xMin'), yMin: number('yMin'), xMax: number('xMax'), yMax: number('yMax'),
      });
    }
  }
  return sheets;
}

// The page served over http from this machine, as from any static server.
async function serve(bytes) {
  const server = createServer((request, response) => {
    if (request.url === '/sigilero.html') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(bytes);
    } else {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/sigilero.html`, close: () => server.close() };
}

for (const engine of chosenEngines()) {
  describe(engine, () => {
    let browser;
    before(async () => {
      browser = await launch(engine);
    });
    after(async () => {
      await browser?.close();
    });

    // A test of the page: `open(viewport, url)` opens a fresh page (and
    // profile) that records every request it makes, every uncaught error
    // and every console message (its policy's reports included). Each page
    // is closed at the end, and what its driver could not do is said.
    const pageTest = (name, body) =>
      test(name, async (t) => {
        const pages = [];
        const open = async ({ touch = false, ...viewport } = { width: 1000, height: 1100 }, url = pageUrl) => {
          const page = await browser.newPage({ viewport, url, touch });
          pages.push(page);
          return page;
        };
        try {
          await body(open, t);
        } finally {
          for (const page of pages) {
            for (const note of page.notes) t.diagnostic(note);
            await page.close().catch(() => {});
          }
        }
      });

    pageTest('a message enciphered in the page is what sigilero-cli makes, and comes back', async (open) => {
      const page = await open();
      assert.equal(await page.inputValue('#clon'), '6038172945');

      await page.click('#memo');
      await page.keyboard.type('Nos vemos mañana\ten la estación.');
      await page.keyboard.press('Enter');
      await page.keyboard.type('¿A las 9? ¡Sí! 😀');
      assert.equal(await page.inputValue('#memo'), 'Nos vemos mañana\ten la estación.\n¿A las 9? ¡Sí! ?');
      await page.fill('#clave', 'Ab3dE');
      await page.fill('#clon', '');
      await page.click('#clon');
      await page.keyboard.type('12x');
      assert.equal(await status(page), ' Solo caracteres numéricos !!! ');
      await page.keyboard.type('34567890');
      assert.equal(await page.inputValue('#clon'), '1234567890');

      const message = await memoBytes(page);
      await page.click('#cifrar');
      // Asked first about the tab: left out, as sigilero-cli leaves it.
      await page.clickButton(/^Cifrar sin ellos$/);
      await page.waitForFunction(() => document.querySelector('#avisos').value !== '');
      assert.equal(await status(page), ' _MENSAJE_CIFRADO_  !!! ');
      assert.equal(await page.inputValue('#clave'), 'Ab3dE');
      const cipher = await memoBytes(page);
      const expected = cli(['encipher'], message, { SIGILERO_KEY: 'Ab3dE', SIGILERO_CLONE: '1234567890' });
      assert.deepEqual(cipher, expected);

      await page.click('#cifrar');
      assert.equal(await status(page), ' Está ya -CIFRADO- el mensaje !!! ');
      await page.click('#descifrar');
      assert.equal(await status(page), ' _MENSAJE_DESCIFRADO_  !!! ');
      // The pass leaves out tabs, as it leaves out every control but the line break.
      assert.deepEqual(await memoBytes(page), toBytes('Nos vemos mañanaen la estación.\r\n¿A las 9? ¡Sí! ?\r\n'));

      await page.click('#filtrar');
      // The filter shows its working message for one paint first; on a busy
      // machine that paint may not have passed yet when the click returns.
      await page.waitForFunction(() => !document.querySelector('#avisos').value.startsWith(' Filtrando'));
      assert.equal(await status(page), ' Ya se ha Filtrado Texto ASCII !!! ');
      assert.equal(await page.inputValue('#memo'), 'Nos vemos mananaen la estacion.\nA las 9? Si! ?\n');

      await page.click('#borrar');
      assert.deepEqual(
        [await page.inputValue('#memo'), await status(page), await page.inputValue('#clave'), await page.inputValue('#clon')],
        ['', '', '  ?', '6038172945'],
      );
      await page.click('#cifrar');
      assert.equal(await status(page), ' No hay Texto a procesar !!! ');

      // Storage and connections: nothing kept, and the policy stops a fetch
      // before it leaves (and says so on the console, as it would say of any
      // fetch the page tried itself).
      assert.deepEqual(page.errors, []);
      const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
      assert.deepEqual(kept, ['', 0, 0]);
      const fetched = await page.evaluate(() =>
        fetch('http://127.0.0.1:9/').then(() => 'fetched', (error) => `refused: ${error.name}`));
      assert.equal(fetched, 'refused: TypeError');
      await expectNoNetwork(page);
      // Each engine says it in its own words, but only of that address.
      // (The message may come a moment after the refusal.)
      const end = Date.now() + 5000;
      while (page.errors.length === 0 && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
      await page.evaluate(() => 0);
      const said = page.errors;
      if (engine === 'chromium') assert.equal(said.length, 2);
      assert.ok(said.length >= 1, 'the refusal is said on the console');
      assert.deepEqual(said.filter((e) => !e.includes('http://127.0.0.1:9/')), []);
      });

    pageTest('documents open as the window reads them and save as Windows-1252 with CR LF', async (open) => {
      const page = await open();
      await page.setInputFiles('#abrir-documento', {
        name: 'carta.txt', mimeType: 'text/plain', buffer: Buffer.from('Querida Ñusta:\nte espero → allí.\r\nAdiós', 'utf8'),
      });
      await page.waitForFunction(() => document.querySelector('#memo').value !== '');
      assert.equal(await page.inputValue('#memo'), 'Querida Ñusta:\nte espero ? allí.\nAdiós');
      assert.equal(await status(page), ' Leído como UTF-8: 1 caracteres cambiados por ? ');
      assert.equal(await page.inputValue('#clave'), '  ?');

      const download = await page.downloadOf('#guardar');
      assert.equal(download.name, 'carta.txt');
      assert.deepEqual(download.bytes, toBytes('Querida Ñusta:\r\nte espero ? allí.\r\nAdiós'));
      assert.equal(await status(page), ' Recordar no olvidar la clave!!! ');
      await expectNoNetwork(page);
      });

    pageTest('a 1 MiB document opened and enciphered in the page is what sigilero-cli makes, and deciphers alike', async (open) => {
      const page = await open();
      // A long letter with every kind of line break, tabs and the accents that
      // the cipher always gives back, in Windows-1252, ending in a letter (so
      // that nothing is trimmed off).
      const rnd = randomSource(31);
      const words = ['Querida', 'mañana', 'estación', 'café', 'Ñandú', '¿Qué?', '¡Vale!', 'pingüino',
        'Árbol', 'a', 'las', '9.30', 'él', 'tú', '€', 'ÉXITO', 'calle 7', '\t'];
      const breaks = ['\r\n', '\n', '\r', '\r\n\r\n', '\n\r'];
      let letter = '';
      while (letter.length < 1 << 20) letter += rnd.pick(words) + (rnd.int(9) === 0 ? rnd.pick(breaks) : ' ');
      const file = toBytes(`${letter.slice(0, (1 << 20) - 1)}z`);
      await page.setInputFiles('#abrir-documento', { name: 'larga.txt', mimeType: 'text/plain', buffer: file });
      await page.waitForFunction(() => document.querySelector('#memo').value !== '');
      await page.fill('#clave', 'Ab3dE');
      const key = { SIGILERO_KEY: 'Ab3dE', SIGILERO_CLONE: '6038172945' };

      await page.click('#cifrar');
      // Asked first about the tabs: left out, as sigilero-cli leaves them.
      await page.clickButton(/^Cifrar sin ellos$/);
      await page.waitForFunction(() => document.querySelector('#avisos').value === ' _MENSAJE_CIFRADO_  !!! ');
      const cipher = cli(['encipher'], file, key);
      assert.ok((await memoBytes(page)).equals(cipher), 'the page\'s cipher text is sigilero-cli\'s');

      await page.click('#descifrar');
      await page.waitForFunction(() => document.querySelector('#avisos').value === ' _MENSAJE_DESCIFRADO_  !!! ');
      assert.ok((await memoBytes(page)).equals(cli(['decipher'], cipher, key)), 'the page deciphers as sigilero-cli');
      });

    pageTest('a key book saved by the desktop opens, and an entry goes to the message in two steps', async (open) => {
      const book = desktopBook('K3Y9Z', [
        [1, 'Ana', '6210889350', 'C1VhE', 'Madrid, martes'],
        [3, 'Zoe', '0123456789', '47213', 'x'],
      ]);
      assert.ok(book.length > 50);

      const page = await open({ width: 360, height: 780 });
      await page.click('#abrir-libro');
      assert.equal(await bookMessage(page), 'Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno.');
      await page.setInputFiles('#archivo-libro', { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: book });
      assert.equal(await page.textContent('#archivo-libro-nombre'), 'Safety_Copy.txt');
      await page.click('#clave-acceso');
      await page.keyboard.type('k3y9a');
      assert.equal(await page.inputValue('#clave-acceso'), 'K3Y9A');
      await page.click('#abrir-libro');
      await page.waitForFunction(() => document.querySelector('#libro-aviso').value.includes('Clave'));
      assert.equal(await bookMessage(page), '                   _Clave Incorrecta !!!');
      assert.equal(await page.isHidden('#libro'), true);
      // A book clone the cipher cannot convert is an error, told once: in the
      // error line, as the window's error report; the message line keeps its text.
      await page.fill('#clon-libro', '0000000000');
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('#libro-error:not([hidden])');
      assert.equal(await bookError(page),
        "El clon «0000000000» no sirve para el cifrado ('' is not a valid integer value).");
      assert.equal(await bookMessage(page), '                   _Clave Incorrecta !!!');
      assert.equal(await page.isHidden('#libro'), true);
      await page.fill('#clon-libro', '5172093846');

      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('.entry');
      // A correspondent's book, without its check file: said once.
      assert.equal(await bookMessage(page), WITHOUT_CHECK);
      assert.deepEqual(await page.$$eval('[role="tab"]', (tabs) => tabs.map((t) => t.textContent)), [
        ' 001', ' 002', ' 003', ' 004', ' 005', ' 006', ' 007',
      ]);
      assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid, martes']);
      // The arrow keys go round the pages, as the window's notebook does.
      await page.focus('#pestana-1');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await page.getAttribute('#pestana-7', 'aria-selected'), 'true');
      await page.click('#pestana-3');
      await page.clickButton(/^Zoe: clon 0123456789, clave 47213/);
      assert.deepEqual(
        await Promise.all(['#nombre', '#clon-entrada', '#clave-entrada', '#observ'].map((f) => page.inputValue(f))),
        ['Zoe', '0123456789', '47213', 'x'],
      );
      // Nothing goes to the message before the confirm.
      await page.click('#enviar');
      assert.equal(await page.textContent('#entrar'), 'Clon y Clave al Sigilero');
      assert.deepEqual([await page.inputValue('#nombre'), await page.inputValue('#observ')], ['', '']);
      assert.equal(await page.inputValue('#clon'), '6038172945');
      await page.click('#entrar');
      assert.deepEqual([await page.inputValue('#clon'), await page.inputValue('#clave')], ['0123456789', '47213']);
      assert.equal(await page.isDisabled('#entrar'), true);

      // A phone's width: nothing wider than the screen.
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 360, `the page is ${width} px wide on a 360 px screen`);
      await page.screenshot(join(shots, `phone-${engine}.png`));
      await expectNoNetwork(page);
      assert.deepEqual(page.errors, []);
      });

    pageTest('a key book kept in the page: added, changed, deleted, saved and read back', async (open) => {
      const page = await open({ width: 390, height: 844 });
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#nueva-lista');
      assert.equal(await page.getAttribute('#pestana-1', 'aria-selected'), 'true');
      assert.deepEqual(await page.$$eval('#entradas li', (l) => l.map((e) => e.textContent)), ['(vacía)']);

      // An add: the fields show the book's form (accents made plain) once armed,
      // and the line goes to the end of the page, out of order.
      await page.click('#anadir');
      await fillEntry(page, ['Zoe', '0123456789', '47213', 'x']);
      assert.equal(await page.textContent('#entrar'), 'Añadir Datos');
      await page.click('#entrar');
      await fillEntry(page, ['Ñandú', '1234567890', 'Ab3dÉ', 'Mañana, señal']);
      await page.click('#anadir');
      assert.deepEqual(
        await Promise.all(['#nombre', '#clave-entrada', '#observ'].map((f) => page.inputValue(f))),
        ['Nandu', 'Ab3dE', 'Manana, senal'],
      );
      await page.click('#entrar');
      assert.deepEqual(await shownEntries(page), [
        'Zoe        0123456789 47213 x', 'Nandu      1234567890 Ab3dE Manana, senal',
      ]);
      // The fields' lengths are the entry line's columns.
      assert.deepEqual(
        await Promise.all(['#nombre', '#clon-entrada', '#clave-entrada', '#observ'].map((f) =>
          page.$eval(f, (e) => e.maxLength))),
        [10, 10, 5, 22],
      );

      // What the book could not give back is refused, with the window's words.
      await page.click('#anadir');
      await fillEntry(page, ['¿Quién?', '', '', '']);
      await page.click('#entrar');
      assert.equal(await bookError(page),
        'El libro no puede guardar esta entrada: no admite «¿». Guarda las letras con acento, ' +
        'diéresis, tilde o cedilla sin ellos, y de los demás caracteres solo los ASCII.');
      assert.equal((await shownEntries(page)).length, 2);
      await page.click('#reset');

      // A change keeps the line's place; a delete with none chosen says so.
      await page.clickButton(/^Zoe:/);
      await page.click('#cambiar');
      await page.fill('#observ', 'prima');
      await page.click('#entrar');
      assert.deepEqual(await shownEntries(page), [
        'Zoe        0123456789 47213 prima', 'Nandu      1234567890 Ab3dE Manana, senal',
      ]);
      // A page picked keeps its chosen entry, as the window's lists do; on a
      // page with none, a delete says so at once and arms nothing.
      await page.click('#pestana-2');
      await page.click('#pestana-1');
      assert.equal(await page.getAttribute('.entry[aria-pressed="true"]', 'aria-label'),
        'Zoe: clon 0123456789, clave 47213, prima');
      await page.click('#pestana-2');
      await fillEntry(page, ['x', '', '', '']);
      await page.click('#borrar-entrada');
      assert.equal(await bookMessage(page),
        'Elija en la lista la entrada que quiere cambiar o borrar: en esta página no hay ninguna elegida.');
      assert.equal(await page.isDisabled('#entrar'), true);
      await page.click('#pestana-1');
      assert.equal(await bookMessage(page), '');
      await page.clickButton(/^Nandu:/);
      await page.click('#borrar-entrada');
      await page.click('#entrar');
      assert.deepEqual(await shownEntries(page), ['Zoe        0123456789 47213 prima']);
      await page.click('#pestana-7');
      await page.click('#anadir');
      await fillEntry(page, ['Ana', '6210889350', 'C1VhE', 'Madrid']);
      await page.click('#entrar');

      // Leaving asks while the changes are only in the page (the question
      // arrives on its own; a page that never asks fails here).
      assert.equal(await page.leave(), true);

      const saved = await savedBook(page);
      const path = join(home, 'page-book.txt');
      writeFileSync(path, saved.bytes);
      assert.equal(
        cli(['book', 'list', '--access-key', 'K3Y9Z', '--file', path]).toString(),
        '1\tZoe\t0123456789\t47213\tprima\n7\tAna\t6210889350\tC1VhE\tMadrid\n',
      );

      // A new access key: the same checks as the access button, and the
      // window's question before the book is sealed under it.
      await page.fill('#clave-acceso', 'NUEV0');
      await page.click('#abrir-libro');
      assert.equal(await bookMessage(page), '                    _Cambio de clave !!!');
      const { asked: questions, result: renewed } = await page.answering(true, () => savedBook(page));
      assert.deepEqual(questions, [
        'El libro se cifrará con la nueva clave de acceso «NUEV0». Sin ella no podrá volver a abrirlo. ¿Salvar el libro?',
      ]);
      writeFileSync(path, renewed.bytes);
      assert.match(cli(['book', 'list', '--access-key', 'NUEV0', '--file', path]).toString(), /^1\tZoe/);
      // Saved: leaving asks nothing now, and nothing was kept in the browser.
      const kept = await page.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
      assert.deepEqual(kept, ['', 0, 0]);
      // The page closes without asking first.
      assert.equal(await page.leave(), false);
      const errors = page.errors;

      // The saved book opens again in a fresh page, each page sorted.
      const again = await open();
      await again.setInputFiles('#archivo-libro', [
        { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: renewed.bytes },
        { name: 'Safety_Copy.txt.sha256', mimeType: 'text/plain', buffer: renewed.check },
      ]);
      await again.fill('#clave-acceso', 'NUEV0');
      await again.click('#abrir-libro');
      await again.waitForSelector('.entry');
      assert.equal(await bookMessage(again), RIGHT_KEY);
      assert.deepEqual(await shownEntries(again), ['Zoe        0123456789 47213 prima']);
      await expectNoNetwork(again);
      assert.deepEqual([...errors, ...again.errors], []);
      });

    pageTest('files dropped on the page open in the page', async (open) => {
      const page = await open();
      // A letter written on Windows: Windows-1252, CR LF and a tab.
      const letter = toBytes('Querida Ñusta:\r\n\tnos vemos mañana en la estación.\r\n');
      assert.equal(await dropFile(page, '#memo', 'carta.txt', letter), true);
      await page.waitForFunction(() => document.querySelector('#memo').value !== '');
      assert.equal(await page.inputValue('#memo'), 'Querida Ñusta:\n\tnos vemos mañana en la estación.\n');
      assert.equal(await page.inputValue('#clave'), '  ?');

      // Typed text is not lost without a question: Cancelar keeps it.
      await page.click('#memo');
      await page.keyboard.press('End');
      await page.keyboard.type('Un abrazo.');
      const typed = await page.inputValue('#memo');
      const second = Buffer.from('Segunda carta\nen UTF-8: ¡olé!', 'utf8');
      await dropFile(page, '#memo', 'l2.txt', second);
      await page.waitForSelector('#pregunta[open]');
      assert.equal(await page.textContent('#pregunta-texto'), '¿Salvar el texto actual antes de traer otro?');
      await page.click('#pregunta button[value="cancelar"]');
      assert.equal(await page.inputValue('#memo'), typed);
      await dropFile(page, '#memo', 'l2.txt', second);
      await page.waitForSelector('#pregunta[open]');
      await page.keyboard.press('Escape');
      await page.waitForSelector('#pregunta:not([open])', { state: 'attached' });
      assert.equal(await page.inputValue('#memo'), typed);
      // Salvar downloads the text, then opens the new file.
      await dropFile(page, '#memo', 'l2.txt', second);
      await page.waitForSelector('#pregunta[open]');
      const download = await page.downloadOf('#pregunta button[value="salvar"]');
      assert.equal(download.name, 'carta.txt');
      assert.deepEqual(download.bytes, toBytes(typed.replace(/\n/g, '\r\n')));
      await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Segunda'));
      assert.equal(await status(page), ' Leído como UTF-8 ');
      // Text that came from a file asks nothing.
      await dropFile(page, '#memo', 'carta.txt', letter);
      await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Querida'));
      assert.equal(await page.isVisible('#pregunta'), false);

      // Anywhere else a dropped file does nothing, and the browser does not
      // open it either.
      const before = await page.inputValue('#memo');
      assert.equal(await dropFile(page, 'h1', 'otra.txt', second), true);
      assert.equal(await dropFile(page, '#clave', 'otra.txt', second), true);
      assert.equal(await page.inputValue('#memo'), before);
      assert.equal(await page.inputValue('#clave'), '  ?');

      // A key-book file dropped on the key book opens as "Abrir libro de claves".
      const book = desktopBook('K3Y9Z', [[2, 'Ana', '6210889350', 'C1VhE', 'Madrid']]);
      await page.fill('#clave-acceso', 'K3Y9Z');
      assert.equal(await dropFile(page, '#titulo-libro', 'Safety_Copy.txt', book), true);
      await page.waitForFunction(() => document.querySelector('#libro-aviso').value !== '');
      assert.equal(await bookMessage(page), WITHOUT_CHECK);
      await page.click('#pestana-2');
      assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid']);
      assert.equal(await page.pageCount(), 1);
      assert.deepEqual(page.errors, []);
      });

    pageTest('a key book cut short says it is damaged and shows what could be read', async (open) => {
      const sound = 'K3Y9Z\r\n~~~\r\nAna        6210889350 C1VhE Madrid\r\nZoe        0123456789 47213 x\r\n'
        + '~~~\r\nNico       1111111111 zzzzz\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^';
      const cases = [
        { name: 'end line gone', text: sound.slice(0, sound.lastIndexOf('\r\n^^^^')), page2: ['Nico       1111111111 zzzzz'] },
        { name: 'page cut mid-line', text: sound.slice(0, sound.indexOf('Nico') + 13), page2: ['Nico       11'] },
      ];
      const page = await open();
      for (const c of cases) {
        await page.reload();
        await page.waitForSelector('html[data-ready="true"]');
        await page.setInputFiles('#archivo-libro', {
          name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: bookOfText('K3Y9Z', c.text),
        });
        await page.fill('#clave-acceso', 'K3Y9Z');
        await page.click('#abrir-libro');
        await page.waitForSelector('.entry');
        assert.equal(await bookMessage(page), 'El libro de claves está dañado.', c.name);
        assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid', 'Zoe        0123456789 47213 x'], c.name);
        await page.click('#pestana-2');
        assert.deepEqual(await shownEntries(page), c.page2, c.name);
      }
      // The sound book still opens as sound.
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      await page.setInputFiles('#archivo-libro', {
        name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: bookOfText('K3Y9Z', sound),
      });
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('.entry');
      assert.equal(await bookMessage(page), WITHOUT_CHECK);
      assert.deepEqual(page.errors, []);
      });

    pageTest('a key book chosen or dropped with its check file is told sound or changed', async (open) => {
      const book = desktopBook('K3Y9Z', [[1, 'Ana', '6210889350', 'C1VhE', 'Madrid'], [2, 'Inigo', '1234567890', 'ZX9Y8', 'Bilbao']]);
      const changed = Buffer.from(book);
      changed[changed.length >> 1] ^= 0x20;
      const file = (name, buffer) => ({ name, mimeType: 'text/plain', buffer });
      const page = await open();
      const cases = [
        { name: 'its check file', files: [file('Safety_Copy.txt', book), file('Safety_Copy.txt.sha256', checkOf(book))], message: RIGHT_KEY },
        // Downloaded twice, as browsers rename the second copies.
        { name: 'renamed by the browser', files: [file('Safety_Copy.txt(1).sha256', checkOf(book)), file('Safety_Copy(1).txt', book)], message: RIGHT_KEY },
        { name: 'a byte changed', files: [file('Safety_Copy.txt', changed), file('Safety_Copy.txt.sha256', checkOf(book))], message: CHANGED },
        { name: 'another book\'s check file', files: [file('Safety_Copy.txt', book), file('Safety_Copy.txt.sha256', checkOf(changed))], message: CHANGED },
      ];
      for (const c of cases) {
        await page.reload();
        await page.ready();
        await page.setInputFiles('#archivo-libro', c.files);
        // The names shown once the input tells the page of the choice.
        await page.waitForFunction((names) => document.querySelector('#archivo-libro-nombre').textContent === names,
          c.files.map((f) => f.name).join(', '));
        await page.fill('#clave-acceso', 'K3Y9Z');
        await page.click('#abrir-libro');
        await page.waitForFunction(() => document.querySelector('#libro-aviso').value !== '');
        assert.equal(await bookMessage(page), c.message, c.name);
      }
      // Dropped together on the key book: the same.
      await page.reload();
      await page.ready();
      await page.fill('#clave-acceso', 'K3Y9Z');
      assert.equal(await dropFiles(page, '#titulo-libro', [
        { name: 'Safety_Copy.txt', bytes: changed }, { name: 'Safety_Copy.txt.sha256', bytes: checkOf(book) },
      ]), true);
      await page.waitForFunction(() => document.querySelector('#libro-aviso').value !== '');
      assert.equal(await bookMessage(page), CHANGED);
      // A check file alone opens nothing.
      await page.reload();
      await page.ready();
      await page.setInputFiles('#archivo-libro', file('Safety_Copy.txt.sha256', checkOf(book)));
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      assert.equal(await bookMessage(page), 'Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno.');
      assert.equal(await page.isHidden('#libro'), true);

      // What the page saves, with its check file, is what sigilero-cli reads
      // as sound, and changed when it is.
      await page.reload();
      await page.ready();
      await page.setInputFiles('#archivo-libro', cases[0].files);
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('.entry');
      await page.click('#anadir');
      await fillEntry(page, ['Zoe', '0123456789', '47213', 'x']);
      await page.click('#entrar');
      const saved = await savedBook(page);
      const folder = mkdtempSync(join(home, `check-${engine}-`));
      const path = join(folder, 'Safety_Copy.txt');
      writeFileSync(path, saved.bytes);
      writeFileSync(`${path}.sha256`, saved.check);
      assert.equal(cli(['book', 'list', '--access-key', 'K3Y9Z', '--file', path]).toString(),
        '1\tAna\t6210889350\tC1VhE\tMadrid\n1\tZoe\t0123456789\t47213\tx\n2\tInigo\t1234567890\tZX9Y8\tBilbao\n');
      writeFileSync(`${path}.sha256`, checkOf(changed));
      const refused = spawnSync(cliPath, ['book', 'list', '--access-key', 'K3Y9Z', '--file', path],
        { env: { PATH: process.env.PATH, HOME: home, XDG_CONFIG_HOME: home, LANG: 'C' } });
      assert.equal(refused.status, 65, refused.stderr.toString());
      assert.deepEqual(page.errors, []);
    });

    pageTest('a message typed and not saved is not lost to a closed page without a question', async (open) => {
      const page = await open();
      await page.click('#memo');
      await page.keyboard.type('Nos vemos mañana en la estación.');
      assert.equal(await page.leave(), true);
      // Enciphered and not saved: still only in the page.
      await page.fill('#clave', 'Ab3dE');
      await page.click('#cifrar');
      assert.equal(await status(page), ' _MENSAJE_CIFRADO_  !!! ');
      assert.equal(await page.leave(), true);
      // Saved: the download holds it, and the page closes without asking.
      await page.downloadOf('#guardar');
      assert.deepEqual(page.errors, []);
      assert.equal(await page.leave(), false);
      });

    pageTest('blanks and line breaks around a saved text lose nothing, as in the window', async (open) => {
      const page = await open();
      await page.click('#memo');
      await page.keyboard.type('Nos vemos mañana.');
      await page.downloadOf('#guardar');
      await page.focus('#memo');
      await page.keyboard.press('ControlOrMeta+End');
      await page.keyboard.press('Enter');
      await page.keyboard.type('  ');
      assert.equal(await page.inputValue('#memo'), 'Nos vemos mañana.\n  ');
      assert.equal(await page.leave(), false);
      const changed = await open();
      await changed.click('#memo');
      await changed.keyboard.type('Nos vemos mañana.');
      await changed.downloadOf('#guardar');
      await changed.focus('#memo');
      await changed.keyboard.press('ControlOrMeta+End');
      await changed.keyboard.type(' x');
      assert.equal(await changed.inputValue('#memo'), 'Nos vemos mañana. x');
      assert.equal(await changed.leave(), true);
      });

    pageTest('downloads are named for what they hold', async (open) => {
      const page = await open();
      await page.fill('#memo', 'Nos vemos mañana en la estación.');
      await page.fill('#clave', 'Ab3dE');
      await page.click('#cifrar');
      assert.equal((await page.downloadOf('#guardar')).name, 'mensaje-cifrado.txt');

      await page.setInputFiles('#abrir-documento', {
        name: 'l2.txt', mimeType: 'text/plain', buffer: toBytes('Hola, ¿qué tal?\r\nBien.'),
      });
      await page.waitForFunction(() => document.querySelector('#memo').value.startsWith('Hola'));
      assert.equal((await page.downloadOf('#guardar')).name, 'l2.txt');
      await page.fill('#clave', 'Ab3dE');
      await page.click('#cifrar');
      const cipher = await page.downloadOf('#guardar');
      assert.equal(cipher.name, 'l2-cifrado.txt');
      assert.deepEqual(cipher.bytes, await memoBytes(page));
      await page.click('#descifrar');
      assert.equal((await page.downloadOf('#guardar')).name, 'l2-descifrado.txt');
      await page.click('#memo');
      await page.keyboard.type('x');
      assert.equal((await page.downloadOf('#guardar')).name, 'l2.txt');
      assert.deepEqual(page.errors, []);
      });

    pageTest('a clean start under the policy, and Spanish file choosers', async (open) => {
      const page = await open({ width: 390, height: 844 });
      assert.deepEqual(await page.consoleAtStart(), []);
      const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
      assert.match(policy, /default-src 'none'/);
      assert.match(policy, /connect-src 'none'/);
      assert.doesNotMatch(policy, /unsafe-inline/);
      // data: addresses only for images (the page's icon), never for code.
      const directives = policy.split(';').map((d) => d.trim());
      assert.deepEqual(directives.filter((d) => d.includes('data:')), ['img-src data:']);
      assert.match(await page.getAttribute('link[rel="icon"]', 'href'), /^data:image\/svg\+xml;base64,/);

      // The choosers are Spanish buttons over the browser's own chooser.
      for (const [input, caption] of [['#abrir-documento', 'Abrir documento'], ['#archivo-libro', 'Elegir archivo…']]) {
        const button = `label.file-button[for="${input.slice(1)}"]`;
        assert.equal(await page.textContent(button), caption);
        assert.equal(await page.isVisible(button), true);
        const box = await page.$eval(input, (e) => e.getBoundingClientRect().toJSON());
        assert.ok(box.width <= 1 && box.height <= 1, `${input} shows the native button`);
        // The Spanish button opens the browser's chooser.
        assert.notEqual(await page.chooserOpens(button), false);
      }
      const names = await page.$$eval('input[type="file"]', (inputs) =>
        inputs.map((i) => [...i.labels].map((l) => l.textContent.trim()).join(' ')));
      assert.deepEqual(names, ['Abrir documento', 'Archivo del libro Elegir archivo…']);
      const labelled = await page.$$eval('input[type="file"]', (inputs) =>
        inputs.find((i) => [...i.labels].some((l) => l.textContent.trim() === 'Archivo del libro')).id);
      await page.setInputFiles(`#${labelled}`, { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
      assert.equal(await page.textContent('#archivo-libro-nombre'), 'Safety_Copy.txt');
      assert.deepEqual(page.errors, []);
      });

    pageTest('the print has the window\'s lines and blocks, through the browser\'s print', async (open) => {
      const page = await open();
      await page.evaluate(() => {
        window.printed = 0;
        window.testPrint = window.print;
        window.print = () => ++window.printed;
      });
      await page.fill('#memo', '  \n\t ');
      await page.click('#imprimir');
      assert.equal(await status(page), ' No hay texto para Imprimir !!! ');
      assert.equal(await page.evaluate(() => window.printed), 0);

      const lines = Array.from({ length: 61 }, (_, i) => `Línea ${i + 1} del mensaje, señal ${i % 7}`);
      await page.fill('#memo', `${lines.join('\n')}\n`);
      await page.click('#imprimir');
      assert.equal(await page.evaluate(() => window.printed), 1);
      const printed = (await page.textContent('#impresion')).split('\n');
      const margin = ' '.repeat(12);
      assert.deepEqual(printed, [
        ...Array(9).fill(''), ...lines.slice(0, 59).map((l) => margin + l), ...Array(4).fill(''),
        ...lines.slice(59).map((l) => margin + l), '',
      ]);
      // On paper only the printed lines show, in pages the browser fills.
      if (await page.printMedia(true)) {
        assert.deepEqual(
          [await page.isVisible('#impresion'), await page.isVisible('main'), await page.isVisible('header')],
          [true, false, false],
        );
        await page.printMedia(false);
      }
      // The paper as the browser prints it with its default settings: the
      // text's lines alone (no title, address, date or page number of the
      // browser's own), inside a margin on every sheet; a line longer than the
      // paper is wide goes on below, not off its edge.
      const long = `${'Una línea más larga que el papel, '.repeat(5)}fin`;
      await page.fill('#memo', `${lines.join('\n')}\n${long}\n`);
      await page.click('#imprimir');
      const paper = await page.printed();
      if (paper) {
        const sheets = sheetsOf(paper);
        assert.ok(sheets.length >= 2, `${sheets.length} sheet(s)`);
        assert.deepEqual(
          sheets.flatMap((s) => s.words.map((w) => w.text)),
          [...lines, long].flatMap((l) => l.split(' ')),
        );
        for (const [n, sheet] of sheets.entries()) {
          const edge = (w) => Math.min(w.xMin, w.yMin, sheet.width - w.xMax, sheet.height - w.yMax);
          const nearest = Math.min(...sheet.words.map(edge));
          assert.ok(nearest >= page.sheetMargin, `sheet ${n + 1}: a word ${nearest.toFixed(1)} pt from the edge`);
        }
      }
      assert.deepEqual(page.errors, []);
      });

    pageTest('every control has a label, and the page as a user sees it', async (open) => {
      const page = await open();
      const unlabelled = await page.$$eval('input, textarea', (controls) =>
        controls.filter((c) => c.labels.length === 0).map((c) => c.id));
      assert.deepEqual(unlabelled, []);
      await page.fill('#memo', 'Hola, mañana a las 9.\n¿Quién? ¡Ñandú!');
      await page.fill('#clave', 'Ab3dE');
      await page.click('#cifrar');
      await page.screenshot(join(shots, `desktop-${engine}.png`));
      });

    pageTest('a long text shows the processing message while it is enciphered', async (open) => {
      const page = await open();
      // Long enough to be shown as being worked on (as if pasted).
      await page.$eval('#memo', (memo) => {
        memo.value = 'Una línea larga de un mensaje largo.\n'.repeat(600);
      });
      await page.fill('#clave', 'Ab3dE');
      await page.evaluate(() => {
        window.shown = [];
        const avisos = document.querySelector('#avisos');
        new MutationObserver(() => window.shown.push(avisos.value)).observe(avisos, {
          childList: true, characterData: true, subtree: true,
        });
      });
      await page.click('#cifrar');
      await page.waitForFunction(() => window.shown.includes(' _MENSAJE_CIFRADO_  !!! '));
      const shown = await page.evaluate(() => window.shown.filter((m) => m !== ''));
      assert.deepEqual(shown, [' Procesando bits con el Polarizandor Cuántico++!!! ', ' _MENSAJE_CIFRADO_  !!! ']);
      });

    pageTest('a paste that changed characters says how many in the message line', async (open) => {
      const page = await open();
      const status = (p) => p.$eval('#avisos', (avisos) => avisos.value);
      // As the browser pastes: the text goes in at the caret, then the input
      // event that names it a paste.
      const paste = (text) =>
        page.$eval(
          '#memo',
          (memo, pasted) => {
            memo.focus();
            memo.setRangeText(pasted, memo.selectionStart, memo.selectionEnd, 'end');
            memo.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', bubbles: true }));
          },
          text,
        );
      await paste('Hola Łukasz 😀 → fin');
      assert.equal(await page.inputValue('#memo'), 'Hola ?ukasz ? ? fin');
      assert.equal(await status(page), ' Pegado: 3 caracteres cambiados por ? ');
      await paste(' ¿Qué? ✓');
      assert.equal(await page.inputValue('#memo'), 'Hola ?ukasz ? ? fin ¿Qué? ?');
      assert.equal(await status(page), ' Pegado: 1 caracteres cambiados por ? ');
      // A paste the cipher carries whole, and typing, say nothing.
      await paste(' mañana');
      assert.equal(await status(page), '');
      await page.type('#memo', ' ok');
      assert.equal(await status(page), '');
      assert.deepEqual(page.errors, []);
      });
    pageTest('at phone sizes every control is on the screen, big enough, and the text readable', async (open) => {
      for (const viewport of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
        const page = await open({ ...viewport, touch: true });
        const at = `${viewport.width}x${viewport.height}`;
        assert.deepEqual(await page.layoutFaults(), [], `${at}, at the start`);
        // With a message enciphered, a book open, its entries and editor.
        await page.click('#memo');
        await page.keyboard.type('Nos vemos mañana en la estación.');
        await page.fill('#clave', 'Ab3dE');
        // A finger's tap, where the engine's driver has touch.
        await page.tap('#cifrar');
        assert.equal(await status(page), ' _MENSAJE_CIFRADO_  !!! ');
        await page.fill('#clave-acceso', 'K3Y9Z');
        await page.click('#nueva-lista');
        await page.click('#anadir');
        await fillEntry(page, ['Ana', '6210889350', 'C1VhE', 'Madrid, martes']);
        await page.click('#entrar');
        await page.waitForSelector('.entry');
        assert.deepEqual(await page.layoutFaults(), [], `${at}, with a book open`);
        await page.screenshot(join(shots, `phone-${at}-${engine}.png`));
        // The question before a document replaces the typed text.
        await dropFile(page, '#memo', 'otra.txt', Buffer.from('Otra carta'));
        await page.waitForSelector('#pregunta[open]');
        assert.deepEqual(await page.layoutFaults(), [], `${at}, asking`);
        assert.deepEqual(page.errors, []);
      }
    });

    pageTest('served over http the page asks for nothing else and the console stays silent', async (open) => {
      const server = await serve(readFileSync(pagePath));
      try {
        const page = await open({ width: 1000, height: 800 }, server.url);
        await page.click('#memo');
        await page.keyboard.type('Hola, mañana.');
        // A browser asks for the site's icon once the page has loaded.
        await new Promise((resolve) => setTimeout(resolve, 1500));
        assert.deepEqual(page.errors, []);
        assert.deepEqual(await page.consoleAtStart(), []);
        await expectNoNetwork(page);
      } finally {
        server.close();
      }
    });
    pageTest('a character refused in the clone leaves it as it was, selection and caret included', async (open) => {
      const page = await open();
      const status = () => page.$eval('#avisos', (avisos) => avisos.value);
      const clone = () =>
        page.$eval('#clon', (field) => [field.value, field.selectionStart, field.selectionEnd]);
      // "12", Left, "a", "3": the refused letter keeps the caret where it was.
      await page.fill('#clon', '');
      await page.type('#clon', '12');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.type('a');
      assert.deepEqual(await clone(), ['12', 1, 1]);
      assert.equal(await status(), ' Solo caracteres numéricos !!! ');
      await page.keyboard.type('3');
      assert.deepEqual(await clone(), ['132', 2, 2]);
      assert.equal(await status(), '');
      // A letter over the whole clone, or over a part of it, keeps it and its
      // selection.
      await page.fill('#clon', '2718281828');
      await page.keyboard.press('ControlOrMeta+a');
      await page.keyboard.type('o');
      assert.deepEqual(await clone(), ['2718281828', 0, 10]);
      await page.keyboard.press('End');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('Shift+ArrowLeft');
      await page.keyboard.type('x');
      assert.deepEqual(await clone(), ['2718281828', 6, 7]);
      await page.keyboard.type('5');
      assert.deepEqual(await clone(), ['2718285828', 7, 7]);
      // The fields hold what the cipher reads: five characters of key, ten
      // digits of clone.
      await page.fill('#clon', '');
      await page.type('#clon', '12345678901');
      await page.fill('#clave', '');
      await page.type('#clave', 'Ab3dEx');
      assert.deepEqual([await page.inputValue('#clon'), await page.inputValue('#clave')], ['1234567890', 'Ab3dE']);
      assert.deepEqual(page.errors, []);
    });

    pageTest('characters typed that Windows-1252 lacks are counted as a paste\'s are', async (open) => {
      const page = await open();
      await page.type('#memo', 'Saludos de ');
      await page.keyboard.type('łódź');
      assert.equal(await page.inputValue('#memo'), 'Saludos de ?ód?');
      assert.equal(await page.$eval('#avisos', (avisos) => avisos.value),
        ' Pegado: 1 caracteres cambiados por ? ');
      // Each key is counted as it comes; the caret stays after what was typed.
      await page.keyboard.type('!');
      assert.equal(await page.inputValue('#memo'), 'Saludos de ?ód?!');
      assert.deepEqual(page.errors, []);
    });

    // The key book's entry editor does in the page what it does in the
    // window: an entry armed and typed keeps the page from closing unasked,
    // Enter confirms it, a name pasted too long is cut with the window's
    // notice, and a character a field refuses leaves it as it was.
    pageTest('an entry armed and typed is not lost to a closed page, and Enter confirms it', async (open) => {
      const page = await open();
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#nueva-lista');
      await page.click('#anadir');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'nombre');
      await page.keyboard.type('Dolores');
      await page.keyboard.press('Tab');
      await page.keyboard.type('44444x55555');
      await page.keyboard.press('Tab');
      await page.keyboard.type('Lince');
      assert.equal(await page.inputValue('#clon-entrada'), '4444455555');
      // Leaving asks, though the book has nothing a download would keep.
      assert.equal(await page.leave(), true);

      await page.keyboard.press('Enter');
      assert.deepEqual(await shownEntries(page), ['Dolores    4444455555 Lince']);
      assert.equal(await page.isDisabled('#entrar'), true);

      // A name pasted longer than the field (as the browser pastes: the
      // text offered first, then put in): what fits, and the window's notice.
      await page.click('#anadir');
      const paste = (selector, text) =>
        page.evaluate(({ selector, text }) => {
          const field = document.querySelector(selector);
          field.focus();
          const offered = new InputEvent('beforeinput', {
            inputType: 'insertFromPaste', data: text, bubbles: true, cancelable: true,
          });
          if (!field.dispatchEvent(offered)) return;
          field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
          field.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: text, bubbles: true }));
        }, { selector, text });
      await paste('#nombre', 'Maximiliano Fernández');
      assert.equal(await page.inputValue('#nombre'), 'Maximilian');
      assert.equal(await bookMessage(page), ' Cortado: el campo admite 10 caracteres ');
      // The notice goes once the editor moves on.
      await page.click('#reset');
      assert.equal(await bookMessage(page), '');

      // A letter over the clone's selection keeps the clone and its selection.
      await page.click('#anadir');
      await page.fill('#clon-entrada', '2718281828');
      await page.press('ControlOrMeta+a');
      await page.keyboard.type('o');
      assert.deepEqual(await page.$eval('#clon-entrada', (f) => [f.value, f.selectionStart, f.selectionEnd]),
        ['2718281828', 0, 10]);
      assert.deepEqual(page.errors, []);
    });

    pageTest('another book file chosen opens in place of the open book, asking first for its changes', async (open) => {
      const first = desktopBook('K3Y9Z', [[1, 'Ana', '6210889350', 'C1VhE', 'Madrid']]);
      const second = desktopBook('K3Y9Z', [[1, 'Beto', '0123456789', '47213', 'Lugo']]);
      const page = await open();
      const choose = (name, buffer) => page.setInputFiles('#archivo-libro', { name, mimeType: 'text/plain', buffer });
      const opened = (name) =>
        page.waitForFunction((start) => document.querySelector('.entry')?.textContent.startsWith(start), name);
      await page.fill('#clave-acceso', 'K3Y9Z');
      await choose('primero.txt', first);
      await page.click('#abrir-libro');
      await opened('Ana');
      // The same button with no other file chosen is the access key's change.
      await page.click('#abrir-libro');
      assert.equal(await bookMessage(page), '                    _Cambio de clave !!!');
      await choose('segundo.txt', second);
      await page.click('#abrir-libro');
      await opened('Beto');
      assert.equal(await bookMessage(page), WITHOUT_CHECK);

      // Changes no download keeps: asked first; Cancelar keeps them.
      await page.click('#anadir');
      await fillEntry(page, ['Celia', '', '', '']);
      await page.click('#entrar');
      await choose('primero.txt', first);
      await page.click('#abrir-libro');
      await page.waitForSelector('#pregunta[open]');
      assert.equal(await page.textContent('#pregunta-texto'),
        'El libro de claves abierto tiene cambios que no ha descargado. ¿Guardarlo antes de abrir el otro?');
      await page.click('#pregunta button[value="cancelar"]');
      assert.equal((await shownEntries(page)).length, 2);
      // A file that does not open with the key leaves the open book as it was.
      await page.fill('#clave-acceso', 'OTRA7');
      await page.click('#abrir-libro');
      await page.waitForSelector('#pregunta[open]');
      await page.click('#pregunta button[value="no-salvar"]');
      await page.waitForFunction(() => document.querySelector('#libro-aviso').value.includes('Incorrecta'));
      assert.equal((await shownEntries(page)).length, 2);
      // "Salvar" downloads the open book, then opens the other.
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('#pregunta[open]');
      const saved = await savedBook(page, '#pregunta button[value="salvar"]');
      const path = join(home, `segundo-guardado-${engine}.txt`);
      writeFileSync(path, saved.bytes);
      assert.equal(cli(['book', 'list', '--access-key', 'K3Y9Z', '--file', path]).toString(),
        '1\tBeto\t0123456789\t47213\tLugo\n1\tCelia\t\t\t\n');
      await opened('Ana');
      assert.deepEqual(await shownEntries(page), ['Ana        6210889350 C1VhE Madrid']);
      assert.deepEqual(page.errors, []);
    });

    pageTest('leaving after only the access key changed asks first, and not once the book is saved', async (open) => {
      const book = desktopBook('K3Y9Z', [[1, 'Ana', '6210889350', 'C1VhE', 'Madrid']]);
      const page = await open();
      await page.setInputFiles('#archivo-libro', { name: 'Safety_Copy.txt', mimeType: 'text/plain', buffer: book });
      await page.fill('#clave-acceso', 'K3Y9Z');
      await page.click('#abrir-libro');
      await page.waitForSelector('.entry');
      // No entry touched: only the access key, typed over the old one.
      await page.click('#clave-acceso');
      await page.keyboard.press('ControlOrMeta+a');
      await page.keyboard.type('nuev0');
      assert.equal(await page.inputValue('#clave-acceso'), 'NUEV0');
      assert.equal(await page.leave(), true);
      const { asked, result: saved } = await page.answering(true, () => savedBook(page));
      assert.equal(asked.length, 1);
      const path = join(home, 'new-key-book.txt');
      writeFileSync(path, saved.bytes);
      assert.equal(cli(['book', 'list', '--access-key', 'NUEV0', '--file', path]).toString(), '1\tAna\t6210889350\tC1VhE\tMadrid\n');
      assert.deepEqual(page.errors, []);
      assert.equal(await page.leave(), false);
    });

    pageTest('Ctrl+Z in the text area brings the text back after Borrar', async (open) => {
      const page = await open();
      await page.click('#memo');
      await page.keyboard.type('Querida Ana:');
      await page.keyboard.press('Enter');
      await page.keyboard.type('llego el lunes por la tarde.');
      await page.fill('#clave', 'Ab3dE');
      await page.click('#cifrar');
      await page.waitForFunction(() => document.querySelector('#avisos').value.includes('CIFRADO'));
      const cipher = await page.inputValue('#memo');
      await page.click('#borrar');
      assert.equal(await page.inputValue('#memo'), '');
      assert.equal(await page.inputValue('#clave'), '  ?');
      await page.focus('#memo');
      if (page.cannot('undoKey')) {
        await page.run(() => document.execCommand('undo'));
      } else {
        await page.keyboard.press('ControlOrMeta+z');
      }
      assert.equal(await page.inputValue('#memo'), cipher);
      assert.deepEqual(page.errors, []);
    });

    pageTest('Cifrar asks before it leaves out tabs, as the window does', async (open) => {
      const page = await open();
      const question =
        'El texto tiene 2 caracteres que el cifrado no conserva (tabuladores u otros de control). ' +
        '¿Cambiarlos por blancos antes de cifrar?';
      const typed = 'Saludos\tcordiales,\nAna\u0001Luz';
      const buttons = () => page.$$eval('#pregunta button', (list) => list.map((b) => b.textContent));
      const cases = [
        ['Escape', null],
        ['Cancelar', null],
        ['Cambiar por blancos', 'Saludos cordiales,\nAna Luz\n'],
        ['Cifrar sin ellos', 'Saludoscordiales,\nAnaLuz\n'],
      ];
      for (const [answer, deciphered] of cases) {
        await page.click('#borrar');
        await page.fill('#memo', typed);
        await page.fill('#clave', 'Ab3dE');
        await page.click('#cifrar');
        await page.waitForSelector('#pregunta[open]');
        assert.equal(await page.textContent('#pregunta-texto'), question);
        assert.deepEqual(await buttons(), ['Cambiar por blancos', 'Cifrar sin ellos', 'Cancelar']);
        // The first answer is the default.
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cambiar por blancos');
        if (answer === 'Escape') {
          await page.keyboard.press('Escape');
        } else {
          const at = ['Cambiar por blancos', 'Cifrar sin ellos', 'Cancelar'].indexOf(answer) + 1;
          await page.click(`#pregunta button:nth-child(${at})`);
        }
        await page.waitForSelector('#pregunta:not([open])', { state: 'attached' });
        if (deciphered === null) {
          assert.equal(await page.inputValue('#memo'), typed, answer);
          continue;
        }
        await page.waitForFunction(() => document.querySelector('#avisos').value.includes('CIFRADO'));
        await page.click('#descifrar');
        await page.waitForFunction(() => document.querySelector('#avisos').value.includes('DESCIFRADO'));
        assert.equal(await page.inputValue('#memo'), deciphered, answer);
      }
      // The document question keeps its own buttons.
      await page.fill('#memo', 'Texto sin guardar');
      await page.setInputFiles('#abrir-documento', { name: 'otro.txt', mimeType: 'text/plain', buffer: Buffer.from('otro') });
      await page.waitForSelector('#pregunta[open]');
      assert.deepEqual(await buttons(), ['Salvar', 'No salvar', 'Cancelar']);
      await page.keyboard.press('Escape');
      assert.deepEqual(page.errors, []);
    });
  });
}
